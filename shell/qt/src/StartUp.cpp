// Start-up: the main window's load sequence around the shell presenter's program loading.
#include <QGuiApplication>
#include <QScreen>

#include "shell/Trap.h"
#include "shell/qt/MainWindow.h"

namespace vesk::shell {

void MainWindow::startUp(const StartOptions& options) {
    // The window first takes the whole screen; the stored placement follows initialisation.
    if (const QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    showCaption(startUpCaption());
    if (!options.secondInstance && hooks_.splash) hooks_.splash(state_, this);

    trapErrors(state_.errorTrap(), "frmVesk", "MDIForm_Load", [&] { presenter_->loadProgram(options.fileToOpen); });

    if (hooks_.updateCheck) {
        try {
            hooks_.updateCheck(state_, this, true);
        } catch (...) {
            // The start-up check passes over every failure.
        }
    }
}

}  // namespace vesk::shell
