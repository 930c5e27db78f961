#include "shell/qt/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include "ShellText.h"
#include "shell/qt/ShellRelay.h"

namespace vesk::shell {

ProgramVersion programVersion() { return {VESK_VERSION_MAJOR, VESK_VERSION_MINOR, VESK_VERSION_PATCH}; }

std::string startUpCaption() {
    const ProgramVersion v = programVersion();
    return "Vesk v. " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

std::string withSimulationExtension(const std::string& path) {
    const std::string ext = kSimulationExtension;
    if (path.size() >= ext.size() &&
        QString::fromStdString(path.substr(path.size() - ext.size())).compare(QString::fromStdString(ext),
                                                                              Qt::CaseInsensitive) == 0)
        return path;
    return path + ext;
}

namespace {

// The twelve toolbar buttons and their pictures; an empty key is a separator.
struct ToolbarButton {
    const char* key;
    const char* caption;
    QStyle::StandardPixmap picture;
};
const ToolbarButton kToolbarButtons[] = {
    {"New", "New", QStyle::SP_FileIcon},
    {"Open", "Open", QStyle::SP_DialogOpenButton},
    {"Save", "Save", QStyle::SP_DialogSaveButton},
    {"SaveAs", "Save as", QStyle::SP_FileLinkIcon},
    {"", "", QStyle::SP_CustomBase},
    {"", "", QStyle::SP_CustomBase},
    {"Parameters", "Parameters", QStyle::SP_FileDialogDetailedView},
    {"Feeds", "Feeds", QStyle::SP_FileDialogListView},
    {"Groups", "Groups", QStyle::SP_DirHomeIcon},
    {"", "", QStyle::SP_CustomBase},
    {"", "", QStyle::SP_CustomBase},
    {"Inputs", "Inputs", QStyle::SP_FileDialogContentsView},
    {"Reports", "Reports", QStyle::SP_FileDialogInfoView},
    {"Optimizer", "Optimizer", QStyle::SP_DialogApplyButton},
    {"Options", "Options", QStyle::SP_DialogResetButton},
    {"", "", QStyle::SP_CustomBase},
    {"", "", QStyle::SP_CustomBase},
    {"Help", "Help", QStyle::SP_DialogHelpButton},
};

double pixelsPerTwip() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi / 1440.0;
}

}  // namespace

MainWindow::MainWindow(AppState& state, const ScreenRegistry& registry, QWidget* parent)
    : QMainWindow(parent), state_(state), hooks_(registry.hooks) {
    setObjectName("frmVesk");
    setWindowTitle("Vesk");
    buildMenus();
    buildToolbar();

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    tree_ = new ProgramTree;
    screenArea_ = new QStackedWidget;
    screenArea_->setObjectName("ScreenArea");
    // The tree pane takes 27 % of the window's width; the screens the rest.
    layout->addWidget(tree_, 27);
    layout->addWidget(screenArea_, 73);
    setCentralWidget(central);
    tree_->hide();
    connect(tree_, &ProgramTree::nodeClicked, this, [this](const TreeNodeRef& ref) { treeNodeClicked(ref); });

    locationPanel_ = new QLabel;
    locationPanel_->setObjectName("Location");
    statusPanel_ = new QLabel;
    statusPanel_->setObjectName("Status");
    statusBar()->addWidget(locationPanel_, 3);
    statusBar()->addWidget(statusPanel_, 1);

    // The data routines reach this window through the context's relay.
    if (auto* relay = dynamic_cast<ShellRelay*>(&state_.context.shell)) relay->setTarget(this);
    buildScreens(registry);
}

MainWindow::~MainWindow() {
    if (auto* relay = dynamic_cast<ShellRelay*>(&state_.context.shell); relay && relay->target() == this)
        relay->setTarget(nullptr);
    // Screens own their widgets; they go before the window's own children.
    for (auto& [kind, screen] : screens_) {
        if (QWidget* w = screen->widget()) w->hide();
    }
    screens_.clear();
}

void MainWindow::buildScreens(const ScreenRegistry& registry) {
    for (ScreenKind kind : {ScreenKind::Parameters, ScreenKind::Feeds, ScreenKind::Groups, ScreenKind::Options,
                            ScreenKind::Optimizer, ScreenKind::Reports, ScreenKind::MixFeeds, ScreenKind::Inputs}) {
        const ScreenFactory* factory = registry.find(kind);
        std::unique_ptr<Screen> screen = factory && *factory ? (*factory)(state_, *this) : frameFactory(kind)(state_, *this);
        if (QWidget* w = screen->widget()) {
            if (kind == ScreenKind::Inputs) {
                w->setParent(this, Qt::Window);
                w->hide();
            } else {
                screenArea_->addWidget(w);
            }
        }
        screens_[kind] = std::move(screen);
    }
}

QAction* MainWindow::addMenuItem(QMenu* menu, const char* name, const QString& caption,
                                 std::function<void()> handler, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    menuActions_[name] = action;
    return action;
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    addMenuItem(file, "mnuNewSimulation", "&New Simulation", [this] { newSimulation(); }, QKeySequence("Ctrl+N"));
    addMenuItem(file, "mnuLoadSimulation", "&Load Simulation...", [this] { loadSimulation(); },
                QKeySequence("Ctrl+L"));
    file->addSeparator();
    addMenuItem(file, "mnuSave", "&Save Simulation", [this] { saveSimulation(); }, QKeySequence("Ctrl+S"));
    addMenuItem(file, "mnuSaveAs", "Save Simulation &As...", [this] { saveSimulationAs(); }, QKeySequence("Ctrl+A"));
    file->addSeparator();
    QAction* autoSave = addMenuItem(file, "mnuAutoSave", "Auto-Save Simulation on Exit", [this] {
        state_.settings().AutoSaveOnExit = !state_.settings().AutoSaveOnExit;
        SetAutoSaveChecked(state_.settings().AutoSaveOnExit);
    });
    autoSave->setCheckable(true);
    autoSave->setChecked(true);
    file->addSeparator();
    addMenuItem(file, "mnuReport", "&Reports", [this] { MoveTo("Reports"); });
    file->addSeparator();
    addMenuItem(file, "mnuClearRecent", "Clear recent", [this] { clearRecentFiles(); });
    QMenu* recent = file->addMenu("Recent files");
    recent->setObjectName("mnuRecentFiles");
    menuActions_["mnuRecentFiles"] = recent->menuAction();
    for (int i = 0; i < 10; ++i) {
        QAction* entry = recent->addAction(QString());
        entry->setObjectName(QString("mnuRecentFileName%1").arg(i));
        connect(entry, &QAction::triggered, this, [this, i] { openRecentFile(i); });
        recentActions_.push_back(entry);
    }
    file->addSeparator();
    addMenuItem(file, "mnuExit", "E&xit", [this] { close(); });

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("mnuView");
    QAction* treeItem = addMenuItem(view, "mnuTree", "&Tree", [this] {
        const std::string r = MoveTo("Tree");
        SetUpButtons(r == "OK" ? "Tree" : r);
    });
    treeItem->setCheckable(true);
    treeItem->setChecked(true);
    struct ScreenItem {
        const char* name;
        const char* caption;
        const char* target;
    };
    for (const ScreenItem& item : {ScreenItem{"mnuParameters", "&Parameters", "Parameters"},
                                   ScreenItem{"mnuFeeds", "&Feeds", "Feeds"},
                                   ScreenItem{"mnuGroups", "&Groups", "Groups"}}) {
        const std::string target = item.target;
        addMenuItem(view, item.name, item.caption, [this, target] {
            const std::string r = MoveTo(target);
            SetUpButtons(r == "OK" ? target : r);
        });
    }
    addMenuItem(view, "mnuLP", "&Optimizer", [this] {
        MoveTo("Optimizer");
        if (Screen* optimizer = screen(ScreenKind::Optimizer)) optimizer->showPage(0);
    });
    view->addSeparator();
    addMenuItem(view, "mnuEditSimulation", "&All Inputs", [this] {
        RetrieveCurrentInputs();
        showInputs(false);
    });
    view->addSeparator();
    addMenuItem(view, "mnuUnits", "Metric Units", [this] { viewMenuToggle(ViewSetting::Units); });
    addMenuItem(view, "mnuBasis", "Dry Matter Basis", [this] { viewMenuToggle(ViewSetting::Basis); });
    addMenuItem(view, "mnuLevel", "Level 2 Solution", [this] { viewMenuToggle(ViewSetting::SolutionLevel); });
    addMenuItem(view, "mnuEnergyUnits", "Calorie Units", [this] { viewMenuToggle(ViewSetting::EnergyUnits); });

    QMenu* options = menuBar()->addMenu("&Options");
    options->setObjectName("mnuOptions");
    addMenuItem(options, "mnuSummaryResultOptions", "Summary Results", [this] { optionsMenu(0); });
    addMenuItem(options, "mnuReportOptions", "Reports", [this] { optionsMenu(1); });
    addMenuItem(options, "mnuFeedLibraries", "Feed Libraries", [this] { optionsMenu(2); });
    addMenuItem(options, "mnuMiscellaneousOptions", "Miscellaneous", [this] { optionsMenu(3); });

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    addMenuItem(help, "mnuOpenHelp", "&Vesk quick guide", [this] { openProgramDocument(kHelpDocument); });
    addMenuItem(help, "mnuGoToWebPage", "&Vesk website", [this] {
        state_.systemFolder.OpenLocation(makerWebPage(state_.settings()), 1);
    });
    help->addSeparator();
    addMenuItem(help, "mnuPelto", "&Pelto 5.0 manual", [this] { openProgramDocument(kModelManual); });
    help->addSeparator();
    addMenuItem(help, "mnuCheckUpdate", "Check for update", [this] {
        if (hooks_.updateCheck) hooks_.updateCheck(state_, this, false);
    });
    addMenuItem(help, "mnuAbout", "&About Vesk", [this] {
        if (hooks_.about) hooks_.about(state_, this);
    });
}

void MainWindow::buildToolbar() {
    toolbar_ = addToolBar("Toolbar");
    toolbar_->setObjectName("Toolbar");
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(48, 48));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolbarButton& b : kToolbarButtons) {
        const std::string key = b.key;
        if (key.empty()) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* action = toolbar_->addAction(style()->standardIcon(b.picture), b.caption);
        action->setObjectName(QString::fromStdString("tb" + key));
        action->setToolTip(b.caption);
        action->setData(QString::fromStdString(key));
        // The pressed state shows the current screen; only SetUpButtons changes it.
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, action, key](bool checked) {
            action->setChecked(!checked);
            toolbarButtonClick(key);
        });
        toolbarActions_[key] = action;
        toolbarKeys_.push_back(key);
    }
}

QAction* MainWindow::toolbarAction(const std::string& key) const {
    auto it = toolbarActions_.find(key);
    return it == toolbarActions_.end() ? nullptr : it->second;
}

QAction* MainWindow::menuAction(const std::string& name) const {
    auto it = menuActions_.find(name);
    if (it != menuActions_.end()) return it->second;
    if (QMenu* m = menu(name)) return m->menuAction();
    return nullptr;
}

QMenu* MainWindow::menu(const std::string& name) const {
    return findChild<QMenu*>(QString::fromStdString(name));
}

QAction* MainWindow::recentFileAction(int index) const {
    return index >= 0 && index < int(recentActions_.size()) ? recentActions_[index] : nullptr;
}

QString MainWindow::statusLocation() const { return locationPanel_->text(); }
QString MainWindow::statusText() const { return statusPanel_->text(); }
QWidget* MainWindow::shownScreen() const { return screenArea_->currentWidget(); }

void MainWindow::setCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void MainWindow::SetStatusBar(const std::string& location, const std::string& status) {
    const std::string where = location.empty() ? CurrentLocation() : location;
    const std::string what = status.empty() ? "Ready" : status;
    locationPanel_->setText(QString::fromStdString(where));
    statusPanel_->setText(QString::fromStdString(what));
    state_.prompts().setStatusPanel(ui::StatusPanel::Location, where);
    state_.prompts().setStatusPanel(ui::StatusPanel::Status, what);
}

void MainWindow::SetAutoSaveChecked(bool checked) {
    if (QAction* a = menuAction("mnuAutoSave")) a->setChecked(checked);
}

void MainWindow::SetUpButtons(const std::string& name) {
    if (name == "Tree") return;
    for (const std::string& key : toolbarKeys_) {
        QAction* action = toolbarActions_[key];
        if (key == name) {
            action->setChecked(true);
        } else {
            action->setChecked(false);
        }
    }
}

void MainWindow::SetToolbarText(bool show) {
    for (const std::string& key : toolbarKeys_) {
        QAction* action = toolbarActions_[key];
        action->setText(show ? action->toolTip() : QString());
    }
    toolbar_->setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

WindowPlacement MainWindow::MainWindowPlacement() const {
    WindowPlacement p;
    p.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const double twips = 1.0 / pixelsPerTwip();
    // Minimised or maximised: the normal placement is what the next start restores.
    const QRect g = p.state == 0 ? geometry() : normalGeometry();
    p.left = g.x() * twips;
    p.top = g.y() * twips;
    p.width = g.width() * twips;
    p.height = g.height() * twips;
    return p;
}

void MainWindow::applyStoredPlacement() {
    const ProgramSettings& s = state_.settings();
    int32_t windowState = s.MainWindowState;
    // A state the window system does not know counts as normal.
    if (windowState < 0 || windowState > 2) windowState = 0;
    if (windowState == 1 || windowState == 2) {
        showMaximized();
        return;
    }
    const double left = s.MainWindowLeft < 1 ? 10 : s.MainWindowLeft;
    const double top = s.MainWindowTop < 1 ? 10 : s.MainWindowTop;
    const double width = s.MainWindowWidth < 1 ? 14000 : s.MainWindowWidth;
    const double height = s.MainWindowHeight < 1 ? 10500 : s.MainWindowHeight;
    const double px = pixelsPerTwip();
    showNormal();
    setGeometry(int(left * px + 0.5), int(top * px + 0.5), int(width * px + 0.5), int(height * px + 0.5));
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Restored or maximised: the current screen's button and the status panels again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && !state_.shellState().ProgramLoading &&
        isVisible()) {
        SetUpButtons(state_.shellState().activeScreen());
        SetStatusBar("", "");
    }
}

}  // namespace vesk::shell
