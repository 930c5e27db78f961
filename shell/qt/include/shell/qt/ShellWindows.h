#pragma once
// The shell's own windows: splash, About, the update check and its download window.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shellapi/ScreenRegistry.h"
#include "shell/AboutPresenter.h"
#include "shell/DocumentOpener.h"
#include "shell/UpdateCheck.h"
#include "shell/UpdateInfo.h"
#include "shell/WebUpdatePresenter.h"
#include "ui/qt/QtPrompts.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vesk::shell::screens {

// The splash countdown without its widgets: 20 seconds from loading or from the last click on
// the bar, measured by a monotonic clock (never the time of day).
class SplashPresenter {
public:
    // Milliseconds since an arbitrary start; a QElapsedTimer unless a test gives its own.
    explicit SplashPresenter(std::function<int64_t()> clock = {});
    static constexpr int kCountdown = 20;
    // The countdown tick: the bar's value; true when the window must close.
    bool tick();
    void restart();
    int barValue() const { return bar_; }

private:
    std::function<int64_t()> clock_;
    int64_t start_ = 0;
    int bar_ = kCountdown;
};

// The platform box: the system's name, "version " and its kernel version, and the word size.
std::string platformText();

class frmSplash : public QDialog {
public:
    frmSplash(const std::string& disclaimer, std::function<int64_t()> clock = {}, QWidget* parent = nullptr);
    SplashPresenter& presenter() { return presenter_; }
    QProgressBar* ProgressBar1;
    QLabel *lblVersion, *Label2, *lblDisclaimer;
    void tick();

protected:
    void keyPressEvent(QKeyEvent*) override { accept(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SplashPresenter presenter_;
};

// Set in the environment, it skips the splash (tests and scripted runs).
inline constexpr const char* kNoSplashVariable = "VESK_NO_SPLASH";

// The program's disclaimer paragraph, shown by the splash and the About box.
const char* disclaimerText();

// How the update check waits and shows its windows; tests shorten the wait and answer dialogs.
struct UpdateCheckOptions {
    int waitMs = UpdateCheck::kWaitMs;
    std::function<int(QDialog&)> runModal;  // empty: exec()
};

// The program's per-user settings store (recent files, update server): "Kelmor/Vesk.conf" in the
// user's configuration folder.
QString settingsStorePath();

// The update server the settings store names (no host where it names none); each damaged value
// falls back to its default with a line in the log. The program's settings take
// the values, so the web page follows the same host.
UpdateServer readUpdateServer(AppState& state);

// Waits on the Qt event loop until the fetch ends, the time limit passes or the program quits
// (the main window above `context` grants its exit, or the application quits), whichever comes
// first.
WaitEnd waitOnEventLoop(UpdateFetch& fetch, int limitMs, QObject* context);

class frmWebUpdate : public QDialog {
public:
    frmWebUpdate(std::unique_ptr<WebUpdatePresenter> presenter, QWidget* parent = nullptr);
    WebUpdatePresenter& presenter() { return *presenter_; }
    void showState();
    QLabel *lblRemoteFile, *Label8, *Label6, *lblFileLength, *lblStatus;
    QProgressBar* ProgressBar1;
    QPushButton *cmdStart, *cmdCancel, *Command1;

private:
    // Its own boxes, which outlive the presenter that shows them.
    std::unique_ptr<ui::QtPrompts> boxes_;
    std::unique_ptr<WebUpdatePresenter> presenter_;
};

// Runs one update check as the entry point does, waiting on the event loop; returns the download
// window the Help-menu check left open (nullptr otherwise). A check asked for while another waits
// does nothing; one asked for while its download window is open brings that window forward and
// asks the server nothing. Nothing it meets escapes it.
class UpdateChecker {
public:
    explicit UpdateChecker(UpdateCheckOptions options = {})
        : options_(std::move(options)), check_(options_.waitMs, settingsStorePath().toStdString()) {}
    frmWebUpdate* run(AppState& state, QWidget* parent, UpdateEntry entry);
    bool busy() const { return check_.busy(); }

private:
    UpdateCheckOptions options_;
    UpdateCheck check_;
    QPointer<frmWebUpdate> open_;
};

// The About box; its Update button runs the About check through the checker, its other buttons
// go to its presenter.
class frmAbout : public QDialog {
public:
    frmAbout(AppState& state, UpdateChecker& checker, DocumentOpener& opener, QWidget* parent = nullptr);
    AboutPresenter& presenter() { return presenter_; }
    QLabel *lblVersion, *lblDescription;
    QPushButton *Command1, *Command2, *cmdSysInfo, *Command3, *cmdOK;

private:
    AboutPresenter presenter_;
};

// The hooks of the registry: splash (over the main window, which is shown first), About, the
// update check and the program's documents.
void installShellWindows(ShellHooks& hooks);

}  // namespace vesk::shell::screens
