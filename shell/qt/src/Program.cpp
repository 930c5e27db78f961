#include "shell/qt/Program.h"

#include <clocale>

#include <QCoreApplication>

#include "shell/qt/MainWindow.h"
#include "simulation/DataFiles.h"

namespace vesk::shell {

LumetQtDriver::LumetQtDriver(lumet::EventPump& pump, QObject* parent)
    : QObject(parent), pump_(pump), notifier_(pump.fd(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { pump_.processEvents(0); });
}

Program::Program(ui::Prompts& prompts, ErrorTrap::ExitFunction exit)
    : errorTrap(prompts, logFilePath(systemFolder.FindSystemFolder(brenix::SystemFolderCode::ApplicationData)),
                kProgramVersion, std::move(exit)),
      context{simulation, settings, shellState, shell, prompts, errorTrap},
      state{context, engine, systemFolder, eventPump},
      pumpDriver(eventPump) {}

int runProgram(MainWindow& window, const StartOptions& options) {
    bool exitGranted = false;
    // QCoreApplication::quit does nothing before exec() runs, so the flag carries an exit granted
    // during start-up.
    const QMetaObject::Connection granted =
        QObject::connect(&window, &MainWindow::exitGranted, &window, [&exitGranted] {
            exitGranted = true;
            QCoreApplication::quit();
        });
    window.startUp(options);
    const int status = exitGranted ? 0 : QCoreApplication::exec();
    QObject::disconnect(granted);
    return status;
}

void useCNumberFormat() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace vesk::shell
