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
#include <QStyle>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

#include "ShellText.h"
#include "harlo/download.h"

namespace vesk::shell::screens {

namespace {

constexpr const char* kProgramKey = "VESK";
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

std::string updateHost(const ProgramSettings& s) { return s.UpdateHost.empty() ? kMakerHost : s.UpdateHost; }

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
    ProgressBar1->setFixedHeight(10);
    l->addWidget(ProgressBar1);
    setFixedWidth(607);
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

frmWebUpdate::frmWebUpdate(std::unique_ptr<WebUpdatePresenter> presenter, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), presenter_(std::move(presenter)) {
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
    cmdStart = button("cmdStart", "Start", "Start download", QStyle::SP_ArrowDown);
    cmdCancel = button("cmdCancel", "Stop", "Stop download", QStyle::SP_BrowserStop);
    Command1 = button("Command1", "Return", "Return", QStyle::SP_DialogCloseButton);
    g->addLayout(buttons, 3, 3, 1, 3, Qt::AlignRight);
    g->setColumnStretch(5, 1);
    resize(560, 170);

    presenter_->fileSha256 = sha256Of;
    presenter_->changed = [this] { showState(); };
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
    lblStatus->repaint();
    ProgressBar1->setValue(p.progress);
    ProgressBar1->setVisible(p.progressVisible);
    cmdStart->setEnabled(p.startEnabled);
}

// Update check -------------------------------------------------------------------------------

frmWebUpdate* UpdateChecker::run(AppState& state, QWidget* parent, UpdateEntry entry) {
    if (busy_) return nullptr;
    busy_ = true;
    const ProgramSettings& settings = state.settings();
    ui::Prompts& prompts = state.prompts();

    // The update information goes to a folder of this check's own, removed with it.
    QTemporaryDir folder;
    UpdateFileResult result;
    bool fetched = false;
    if (folder.isValid()) {
        harlo::Download download(state.eventPump);
        download.setRemoteHost(updateHost(settings));
        download.setRemotePort(settings.UpdatePort);
        download.setRemoteFile(settings.UpdateInfoPath);
        download.setLocalPath(folder.path().toStdString());
        download.StartDownload();
        QElapsedTimer waited;
        waited.start();
        // The window goes on working while the check waits.
        while (!download.Finished() && waited.elapsed() < options_.waitMs) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // A transfer still running is abandoned; its unfinished file goes with it.
        if (!download.Finished()) download.Cancel();
        QCoreApplication::processEvents();
        const std::filesystem::path local =
            std::filesystem::path(folder.path().toStdString()) / harlo::Download::GetHostFilename(settings.UpdateInfoPath);
        std::error_code ec;
        fetched = std::filesystem::exists(local, ec);
        if (fetched) result = CheckForNewerVersion(local, kProgramKey);
    }
    busy_ = false;

    const bool retrieved = fetched && result.answer != UpdateAnswer::Unreadable;
    if (entry == UpdateEntry::StartUp) {
        if (retrieved && result.answer == UpdateAnswer::Newer)
            prompts.messageBox("Newer version " + result.webVersion + " available. Click on 'Help/About' to download it.",
                               "Vesk", ui::Buttons::OK, ui::Icon::None);
        return nullptr;
    }
    if (!retrieved) {
        prompts.messageBox("Could not retrieve update information from the web server", kUpdateTitle, ui::Buttons::OK,
                           ui::Icon::Critical);
        return nullptr;
    }
    if (result.answer != UpdateAnswer::Newer) {
        prompts.messageBox("There is no newer version available", kUpdateTitle, ui::Buttons::OK,
                           ui::Icon::Information);
        return nullptr;
    }

    WebUpdateTarget target;
    target.host = updateHost(settings);
    target.port = settings.UpdatePort;
    target.remoteFile = settings.UpdateArchivePath;
    target.localFolder = (std::filesystem::path(state.shellState().DocumentsFolder) / "Kelmor" / "Vesk Files" / "Update").string();
    target.webVersion = result.webVersion;
    target.installedVersion = versionText(kProgramVersion);
    target.sha256 = result.sha256;
    std::error_code ec;
    std::filesystem::create_directories(target.localFolder, ec);
    auto presenter = std::make_unique<WebUpdatePresenter>(state.eventPump, prompts, state.systemFolder, target);
    if (entry == UpdateEntry::HelpMenu) {
        auto* window = new frmWebUpdate(std::move(presenter), parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlag(Qt::WindowStaysOnTopHint);
        window->show();
        window->presenter().Activate(true);
        return window;
    }
    frmWebUpdate window(std::move(presenter), parent);
    window.presenter().Activate(false);
    if (options_.runModal)
        options_.runModal(window);
    else
        window.exec();
    window.presenter().Return();
    return nullptr;
}

// About --------------------------------------------------------------------------------------

frmAbout::frmAbout(AppState& state, UpdateChecker& checker, QWidget* parent) : QDialog(parent) {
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
        b->setMinimumSize(64, 48);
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
    resize(400, 520);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1, &QPushButton::clicked, this, [this, &state, &checker] { checker.run(state, this, UpdateEntry::About); });
    connect(Command2, &QPushButton::clicked, this, [&state] { state.systemFolder.OpenLocation(makerWebPage(state.settings()), 1); });
    connect(Command3, &QPushButton::clicked, this, [&state] {
        int32_t result = 0;
        const std::string path =
            (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / kHelpDocument).string();
        state.systemFolder.OpenFile(path, result);
    });
    // This system keeps no System Information program to start.
    connect(cmdSysInfo, &QPushButton::clicked, this, [&state] {
        state.prompts().messageBox("System Information is unavailable at this time", "", ui::Buttons::OK, ui::Icon::None);
    });
}

// Hooks ----------------------------------------------------------------------------------------

void installShellWindows(ShellHooks& hooks) {
    auto checker = std::make_shared<UpdateChecker>();
    hooks.splash = [](AppState&, QWidget* mainWindow) {
        if (!qEnvironmentVariableIsEmpty(kNoSplashVariable)) return;
        frmSplash splash(disclaimerText(), {}, mainWindow);
        splash.exec();
    };
    hooks.about = [checker](AppState& state, QWidget* mainWindow) {
        frmAbout about(state, *checker, mainWindow);
        about.exec();
    };
    hooks.updateCheck = [checker](AppState& state, QWidget* mainWindow, bool atStartUp) {
        checker->run(state, mainWindow, atStartUp ? UpdateEntry::StartUp : UpdateEntry::HelpMenu);
    };
}

}  // namespace vesk::shell::screens
