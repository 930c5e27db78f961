#include "shell/qt/ShellWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "ShellText.h"
#include "harlo/download.h"
#include "ui/qt/WindowFrame.h"
#include "shell/qt/MainWindow.h"

namespace vesk::shell::screens {

namespace {

constexpr const char* kUpdateTitle = "Vesk WebUpdate";

QString versionCaption() { return QString::fromStdString("Version " + versionText(kProgramVersion)); }

QFont arial(double points, bool bold = false) {
    QFont f("Arial");
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

std::function<int64_t()> monotonicClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

std::string sha256Of(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return hash.result().toHex().toStdString();
}

// The smallest size of a window whose texts wrap: its narrowest width, and the height its texts
// take at that width (a window's own minimum leaves wrapped lines out).
QSize smallestKeepingWrappedText(QWidget* w) {
    const int width = w->minimumSizeHint().width();
    return {width, w->layout()->totalMinimumHeightForWidth(width)};
}

// A window opens at its preferred size where the screen has room for it, frame included.
void openAtMost(QWidget* w, QSize preferred, QWidget* parent) {
    QSize room = (parent ? parent->screen() : w->screen())->availableGeometry().size();
    if (parent != nullptr && parent->window()->isVisible()) {
        const QMargins frame = ui::qt::knownFrame(*parent->window());
        room -= QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    w->resize(preferred.boundedTo(room).expandedTo(w->minimumSize()));
}

// Brings a window of the program in front of the others, with the keyboard.
void bringForward(QWidget* window) {
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace

const char* disclaimerText() {
    return "Vesk is the property of Kelmor. It is licensed to you for evaluating and formulating rations; its "
           "results are estimates from a nutrition model and do not replace the judgement of a qualified "
           "nutritionist. The program is provided as is, without warranty of any kind.";
}

// Splash -------------------------------------------------------------------------------------

SplashPresenter::SplashPresenter(std::function<int64_t()> clock)
    : clock_(clock ? std::move(clock) : monotonicClock()) {
    start_ = clock_();
}

bool SplashPresenter::tick() {
    const int64_t seconds = (clock_() - start_) / 1000;
    bar_ = static_cast<int>(std::max<int64_t>(0, kCountdown - seconds));
    return seconds >= kCountdown;
}

void SplashPresenter::restart() { start_ = clock_(); }

std::string platformText() {
    std::string text = QSysInfo::prettyProductName().toStdString();
    text += "\r\nversion " + QSysInfo::kernelVersion().toStdString();
    text += QSysInfo::WordSize == 64 || QSysInfo::currentCpuArchitecture().contains("64") ? "\r\n64 bit processor"
                                                                                          : "\r\n32 bit processor";
    return text;
}

frmSplash::frmSplash(const std::string& disclaimer, std::function<int64_t()> clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), presenter_(std::move(clock)) {
    setObjectName("frmSplash");
    setAccessibleName("Vesk");  // it has no title bar to be named by
    setStyleSheet("QDialog { background: #E0E0E0; }");
    auto* l = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(64, 64));
    top->addWidget(icon);
    auto* banner = new QLabel("Vesk");
    banner->setToolTip("Vesk");
    banner->setFont(arial(28, true));
    top->addWidget(banner, 1, Qt::AlignCenter);
    l->addLayout(top);
    lblVersion = new QLabel(versionCaption());
    lblVersion->setFont(arial(12, true));
    lblVersion->setAlignment(Qt::AlignCenter);
    l->addWidget(lblVersion);
    Label2 = new QLabel(QString::fromStdString(platformText()).replace("\r\n", "\n"));
    Label2->setObjectName("Label2");
    Label2->setToolTip("Platform");
    Label2->setFont(QFont("Courier New", 8));
    Label2->setStyleSheet("QLabel { background: white; border: 1px solid black; padding: 4px; }");
    l->addWidget(Label2, 0, Qt::AlignRight);
    lblDisclaimer = new QLabel(QString::fromStdString(disclaimer));
    lblDisclaimer->setToolTip("Disclaimer");
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setFont(arial(8.25));
    l->addWidget(lblDisclaimer);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, SplashPresenter::kCountdown);
    ProgressBar1->setValue(SplashPresenter::kCountdown);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName("Time Left");
    ProgressBar1->setFixedHeight(10);
    l->addWidget(ProgressBar1);
    setFixedSize(607, l->totalHeightForWidth(607));
    for (QWidget* w : std::initializer_list<QWidget*>{icon, banner, lblVersion, Label2, lblDisclaimer, ProgressBar1})
        w->installEventFilter(this);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { tick(); });
    timer->start(500);
}

void frmSplash::tick() {
    const bool done = presenter_.tick();
    ProgressBar1->setValue(presenter_.barValue());
    if (done) accept();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ProgressBar1) {
            presenter_.restart();
        } else {
            accept();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Download window ----------------------------------------------------------------------------

// A dialog, not a tool window: Qt lets the keys of an active tool window fire its parent's
// shortcuts, so the main window's access keys would act from here.
frmWebUpdate::frmWebUpdate(std::unique_ptr<WebUpdatePresenter> presenter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      presenter_(std::move(presenter)) {
    setObjectName("frmWebUpdate");
    setWindowTitle(kUpdateTitle);
    const QFont bold = [] {
        QFont f("Arial");
        f.setPointSizeF(8.25);
        f.setBold(true);
        return f;
    }();
    auto value = [&](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(name);
        l->setFont(bold);
        return l;
    };
    lblRemoteFile = value("lblRemoteFile");
    Label8 = value("Label8");
    Label6 = value("Label6");
    lblFileLength = value("lblFileLength");
    lblStatus = value("lblStatus");
    lblStatus->setStyleSheet("QLabel { color: red; }");
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Remote File:"), 0, 0);
    g->addWidget(lblRemoteFile, 0, 1, 1, 5);
    g->addWidget(new QLabel("Installed version:"), 1, 0);
    g->addWidget(Label8, 1, 1);
    g->addWidget(new QLabel("Web version:"), 1, 2);
    g->addWidget(Label6, 1, 3);
    g->addWidget(new QLabel("File Length:"), 1, 4);
    g->addWidget(lblFileLength, 1, 5);
    g->addWidget(new QLabel("Status:"), 2, 0);
    g->addWidget(lblStatus, 2, 1, 1, 5);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setAccessibleName("Download Progress");
    g->addWidget(ProgressBar1, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, const char* tip, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), caption);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setMinimumSize(72, 40);
        buttons->addWidget(b);
        return b;
    };
    cmdStart = button("cmdStart", "&Start", "Start download", QStyle::SP_ArrowDown);
    cmdCancel = button("cmdCancel", "S&top", "Stop download", QStyle::SP_BrowserStop);
    Command1 = button("Command1", "&Return", "Return", QStyle::SP_DialogCloseButton);
    g->addLayout(buttons, 3, 3, 1, 3, Qt::AlignRight);
    g->setColumnStretch(5, 1);
    resize(560, 170);

    presenter_->fileSha256 = sha256Of;
    presenter_->changed = [this] { showState(); };
    // Its boxes open over it, whichever window the user is in: it stays on top, and a box under it
    // would hold the keyboard unseen. (A test's scripted prompts stay as they are.)
    if (dynamic_cast<ui::QtPrompts*>(&presenter_->prompts()) != nullptr) {
        boxes_ = std::make_unique<ui::QtPrompts>(this);
        boxes_->setOwner(this);
        presenter_->setPrompts(*boxes_);
    }
    connect(cmdStart, &QPushButton::clicked, this, [this] { presenter_->Start(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { presenter_->Stop(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        presenter_->Return();
        accept();
    });
    Label6->setText(QString::fromStdString(presenter_->target().webVersion));
    Label8->setText(QString::fromStdString(presenter_->target().installedVersion));
    showState();
}

void frmWebUpdate::showState() {
    const WebUpdatePresenter& p = *presenter_;
    lblRemoteFile->setText(QString::fromStdString(p.remoteFile));
    lblFileLength->setText(QString::fromStdString(p.fileLength));
    lblStatus->setText(QString::fromStdString(p.status));
    // A screen reader reads a window's loose labels only when they hold three words or more, so
    // the version and status lines ("1.0.0", "Connected") would go unread: the window's
    // description carries them, read as the window opens (also when its button has the focus first).
    QStringList lines;
    const auto line = [&](const char* caption, const QLabel* value) {
        if (!value->text().isEmpty()) lines << QStringLiteral("%1 %2.").arg(QLatin1String(caption), value->text());
    };
    line("Installed version:", Label8);
    line("Web version:", Label6);
    line("File Length:", lblFileLength);
    line("Status:", lblStatus);
    setAccessibleDescription(lines.join(QLatin1Char(' ')));
    lblStatus->repaint();
    ProgressBar1->setValue(p.progress);
    ProgressBar1->setVisible(p.progressVisible);
    cmdStart->setEnabled(p.startEnabled);
}

// Update check -------------------------------------------------------------------------------

QString settingsStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Kelmor/Vesk.conf";
}

UpdateServer readUpdateServer(AppState& state) {
    StoredUpdateSettings stored;
    {
        QSettings store(settingsStorePath(), QSettings::IniFormat);
        store.beginGroup(kUpdateGroup);
        auto text = [&](const char* key) -> std::optional<std::string> {
            if (!store.contains(key)) return std::nullopt;
            const QVariant value = store.value(key);
            // An unquoted value with commas reads as a list: it is the text the file holds.
            if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',').toStdString();
            return value.toString().toStdString();
        };
        stored.host = text(kUpdateHostKey);
        stored.port = text(kUpdatePortKey);
        stored.informationPath = text(kUpdateInformationKey);
        stored.archivePath = text(kUpdateArchiveKey);
    }
    const UpdateServer server =
        updateServerFrom(stored, [&](const std::string& line) { state.errorTrap().LogEvent(line); });
    ProgramSettings& settings = state.settings();
    settings.UpdateHost = server.host;
    settings.UpdatePort = server.port;
    settings.UpdateInfoPath = server.informationPath;
    settings.UpdateArchivePath = server.archivePath;
    return server;
}

WaitEnd waitOnEventLoop(UpdateFetch& fetch, int limitMs, QObject* context) {
    // Exit codes of our own; the application's quit ends every loop with 0 (or -1 once it has).
    enum { kAnswer = 1, kTimeLimit = 2 };
    if (fetch.ended()) return WaitEnd::Answer;
    QEventLoop loop;
    fetch.onEnded = [&loop] { loop.exit(kAnswer); };
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);  // never before the limit
    QObject::connect(&limit, &QTimer::timeout, &loop, [&loop] { loop.exit(kTimeLimit); });
    // Before the application's own loop runs (the start-up check) its quit does nothing, so the
    // main window's granted exit ends the wait itself.
    for (QObject* o = context; o; o = o->parent()) {
        if (auto* main = qobject_cast<MainWindow*>(o)) {
            QObject::connect(main, &MainWindow::exitGranted, &loop, [&loop] { loop.exit(0); });
            break;
        }
    }
    limit.start(std::max(0, limitMs));
    const int code = loop.exec();
    fetch.onEnded = nullptr;
    if (code == kAnswer) return WaitEnd::Answer;
    if (code == kTimeLimit) return WaitEnd::TimeLimit;
    return WaitEnd::Quit;
}

frmWebUpdate* UpdateChecker::run(AppState& state, QWidget* parent, UpdateEntry entry) {
    try {
        if (check_.busy()) return nullptr;
        // One download window at a time: two would write the same archive. (A closed one is only
        // waiting to be deleted.)
        if (open_ && open_->isVisible()) {
            bringForward(open_);
            return entry == UpdateEntry::HelpMenu ? open_.data() : nullptr;
        }
        const UpdateServer server = readUpdateServer(state);
        const std::string archiveFolder =
            (std::filesystem::path(state.shellState().DocumentsFolder) / "Kelmor" / "Vesk Files" / "Update").string();
        const std::optional<WebUpdateTarget> target = check_.run(
            state.eventPump, state.prompts(), entry, server, archiveFolder,
            [parent](UpdateFetch& fetch, int limitMs) { return waitOnEventLoop(fetch, limitMs, parent); },
            [&state](const std::string& line) { state.errorTrap().LogEvent(line); });
        if (!target) return nullptr;

        auto presenter = std::make_unique<WebUpdatePresenter>(state.eventPump, state.prompts(), state.systemFolder, *target);
        if (entry == UpdateEntry::HelpMenu) {
            auto* window = new frmWebUpdate(std::move(presenter), parent);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setWindowFlag(Qt::WindowStaysOnTopHint);
            open_ = window;
            window->show();
            // Its keys are meant for it: it takes the focus as it opens.
            bringForward(window);
            window->presenter().Activate(true);
            return window;
        }
        frmWebUpdate window(std::move(presenter), parent);
        open_ = &window;
        window.presenter().Activate(false);
        if (options_.runModal)
            options_.runModal(window);
        else
            window.exec();
        window.presenter().Return();
    } catch (...) {
        // Nothing of the update check may end the program.
    }
    return nullptr;
}

// About --------------------------------------------------------------------------------------

frmAbout::frmAbout(AppState& state, UpdateChecker& checker, DocumentOpener& opener, QWidget* parent)
    : QDialog(parent), presenter_(state.systemFolder, state.prompts(), opener) {
    setObjectName("frmAbout");
    setWindowTitle("Vesk");
    setStyleSheet("QDialog { background: #E0E0E0; }");
    auto* l = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
    top->addWidget(icon);
    lblDescription = new QLabel(
        "The Vesk is a computer program for evaluating rations for beef and dairy cattle using the Pelto model "
        "version 5.0.40 engine.");
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignCenter);
    top->addWidget(lblDescription, 1);
    lblVersion = new QLabel(versionCaption());
    lblVersion->setFont(arial(8.25, true));
    top->addWidget(lblVersion);
    l->addLayout(top);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    l->addWidget(line);
    auto* disclaimer = new QPlainTextEdit(disclaimerText());
    disclaimer->setObjectName("lblDisclaimer");
    disclaimer->setReadOnly(true);
    disclaimer->setAccessibleName("Disclaimer");
    l->addWidget(disclaimer, 1);
    auto* notice = new QLabel(
        "Warning: this program is protected by copyright law. Copying or distributing it, or any part of it, "
        "without permission may result in civil and criminal penalties.");
    notice->setWordWrap(true);
    l->addWidget(notice);
    auto* row = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, const char* tip, QStyle::StandardPixmap pixmap) {
        auto* b = new QPushButton(style()->standardIcon(pixmap), caption);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setMinimumHeight(48);
        row->addWidget(b);
        return b;
    };
    Command1 = button("Command1", "Update", "Download newer version", QStyle::SP_ArrowDown);
    Command2 = button("Command2", "Web", "Vesk web page", QStyle::SP_DriveNetIcon);
    row->addStretch(1);
    cmdSysInfo = button("cmdSysInfo", "Sysinfo", "System information", QStyle::SP_ComputerIcon);
    Command3 = button("Command3", "Help", "Help", QStyle::SP_DialogHelpButton);
    cmdOK = button("cmdOK", "Return", "Return", QStyle::SP_DialogCloseButton);
    cmdOK->setDefault(true);
    l->addLayout(row);
    setMinimumSize(smallestKeepingWrappedText(this));
    openAtMost(this, QSize(440, 520), parent);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1, &QPushButton::clicked, this, [this, &state, &checker] { checker.run(state, this, UpdateEntry::About); });
    connect(Command2, &QPushButton::clicked, this,
            [this, &state] { presenter_.openWebPage(makerWebPage(state.settings())); });
    connect(Command3, &QPushButton::clicked, this,
            [this] { presenter_.openHelp(QCoreApplication::applicationDirPath().toStdString()); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { presenter_.StartSysInfo(); });
}

// Hooks ----------------------------------------------------------------------------------------

void installShellWindows(ShellHooks& hooks) {
    // What the hooks share for the program's life: one checker (a check asked for while another
    // waits does nothing) and one document opener (its late reports need it alive).
    struct Shared {
        UpdateChecker checker;
        std::unique_ptr<DocumentOpener> opener;
        DocumentOpener& openerFor(AppState& state) {
            // The opener's thread hands its late report to the event pump, which the GUI thread drives.
            if (!opener)
                opener = std::make_unique<DocumentOpener>(state.systemFolder, state.prompts(),
                                                          state.eventPump.workPoster());
            return *opener;
        }
    };
    auto shared = std::make_shared<Shared>();
    hooks.splash = [](AppState&, QWidget* mainWindow) {
        if (!qEnvironmentVariableIsEmpty(kNoSplashVariable)) return;
        // The main window comes first, the splash over it.
        if (mainWindow) {
            mainWindow->show();
            QCoreApplication::processEvents();
        }
        frmSplash splash(disclaimerText(), {}, mainWindow);
        splash.exec();
    };
    hooks.about = [shared](AppState& state, QWidget* mainWindow) {
        frmAbout about(state, shared->checker, shared->openerFor(state), mainWindow);
        about.exec();
    };
    hooks.updateCheck = [shared](AppState& state, QWidget* mainWindow, bool atStartUp) {
        // A window already closed during start-up has ended the program: nothing more to ask.
        if (atStartUp && mainWindow && !mainWindow->isVisible()) return;
        shared->checker.run(state, mainWindow, atStartUp ? UpdateEntry::StartUp : UpdateEntry::HelpMenu);
    };
    hooks.openDocument = [shared](AppState& state, QWidget*, const std::string& fileName) {
        const std::string folder = QCoreApplication::applicationDirPath().toStdString();
        shared->openerFor(state).open((std::filesystem::path(folder) / fileName).string());
    };
    hooks.openAddress = [shared](AppState& state, QWidget*, const std::string& address) {
        shared->openerFor(state).openAddress(address);
    };
}

}  // namespace vesk::shell::screens
