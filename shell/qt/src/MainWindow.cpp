#include "shell/qt/MainWindow.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWindow>

#include "EndFromOutside.h"
#include "shell/ShellRelay.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/Labels.h"
#include "ui/qt/Focus.h"
#include "ui/qt/HeldKeyGuard.h"
#include "ui/qt/WindowFrame.h"

namespace vesk::shell {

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

// The recent-files list in the user's settings: section "Recent Files" of Kelmor/Vesk.conf.
class QtRecentFilesStore : public RecentFilesStore {
public:
    std::string value(int number) const override { return open()->value(key(number)).toString().toStdString(); }
    bool contains(int number) const override { return open()->contains(key(number)); }
    void setValue(int number, const std::string& path) override {
        auto store = open();
        store->setValue(key(number), QString::fromStdString(path));
        store->sync();
    }
    void clear() override {
        auto store = open();
        store->remove("");
        store->sync();
    }

private:
    static QString key(int number) { return QString("RecentFile%1").arg(number); }
    static std::unique_ptr<QSettings> open() {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        auto store = std::make_unique<QSettings>(config + "/Kelmor/Vesk.conf", QSettings::IniFormat);
        store->beginGroup("Recent Files");
        return store;
    }
};

// A screen's name as the menus, the toolbar and the program tree give it.
QString screenName(ScreenKind kind) {
    if (kind == ScreenKind::MixFeeds) return "Mix Feeds";
    const std::string_view target = screenTarget(kind);
    return QString::fromUtf8(target.data(), qsizetype(target.size()));
}

// Ends a wait when the watched window hides.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* watched, QEventLoop& loop) : watched_(watched), loop_(loop) { watched_->installEventFilter(this); }
    ~HideWatcher() override {
        if (watched_) watched_->removeEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::Hide) loop_.quit();
        return false;
    }

private:
    QPointer<QWidget> watched_;
    QEventLoop& loop_;
};

}  // namespace

MainWindow::MainWindow(AppState& state, const ScreenRegistry& registry, QWidget* parent)
    : QMainWindow(parent), state_(state), hooks_(registry.hooks) {
    setObjectName("frmVesk");
    setWindowTitle("Vesk");
    // Before any control is read, so every combo box is named by its label.
    vesk::ui::qt::installAccessibleInterfaces();
    recentStore_ = std::make_unique<QtRecentFilesStore>();
    presenter_ = std::make_unique<ShellPresenter>(state_, *this, *recentStore_,
                                                  QCoreApplication::applicationDirPath().toStdString(), registry.hooks);
    buildMenus();
    // Every window's keys act once, also with an assistive tool listening.
    new vesk::ui::qt::HeldKeyGuard(this);
    buildToolbar();

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    tree_ = new ProgramTree;
    tree_->setAccessibleName("Simulation Tree");
    screenArea_ = new QStackedWidget;
    screenArea_->setObjectName("ScreenArea");
    // A screen larger than the window scrolls, so the window fits any screen at any scaling.
    screenScroll_ = new QScrollArea;
    screenScroll_->setObjectName("ScreenScroll");
    screenScroll_->setFrameShape(QFrame::NoFrame);
    screenScroll_->setWidgetResizable(true);
    screenScroll_->setWidget(screenArea_);
    // Only a frame for the screens: the controls in them take the keys, never the frame itself.
    screenScroll_->setFocusPolicy(Qt::NoFocus);
    // The tree pane takes 27 % of the window's width; the screens the rest.
    layout->addWidget(tree_, 27);
    layout->addWidget(screenScroll_, 73);
    setCentralWidget(central);
    tree_->hide();
    // Every move of the tree's current node, by mouse or keyboard, reaches the presenter once the
    // tree has finished handling the input (the presenter may rebuild the nodes).
    connect(tree_, &ProgramTree::currentNodeChanged, this, [this](const TreeNodeRef& ref) {
        QMetaObject::invokeMethod(this, [this, ref] { presenter_->treeCurrentChanged(ref); }, Qt::QueuedConnection);
    });
    connect(tree_, &ProgramTree::nodeActivated, this, [this](const TreeNodeRef& ref) {
        QMetaObject::invokeMethod(this, [this, ref] { presenter_->treeNodeActivated(ref); }, Qt::QueuedConnection);
    });
    connect(tree_, &ProgramTree::nodeEntered, this, [this](const TreeNodeRef& ref) {
        QMetaObject::invokeMethod(this, [this, ref] { presenter_->treeNodeEntered(ref); }, Qt::QueuedConnection);
    });
    connect(tree_, &ProgramTree::screenEntered, this, [this] {
        QMetaObject::invokeMethod(this, [this] { presenter_->enterCurrentScreen(); }, Qt::QueuedConnection);
    });
    connect(tree_, &ProgramTree::nodeExpanded, this,
            [this](const TreeNodeRef& ref, bool expanded) { presenter_->treeNodeExpanded(ref, expanded); });

    locationPanel_ = new QLabel;
    locationPanel_->setObjectName("Location");
    statusPanel_ = new QLabel;
    statusPanel_->setObjectName("Status");
    statusBar()->addWidget(locationPanel_, 3);
    statusBar()->addWidget(statusPanel_, 1);

    end_ = new EndFromOutside(*this, *presenter_);
    presenter_->onJobEnded = [this] { end_->jobEnded(); };

    // The data routines reach the shell through the context's relay.
    if (auto* relay = dynamic_cast<ShellRelay*>(&state_.context.shell)) relay->setTarget(presenter_.get());
    buildScreens(registry);
    presenter_->showAll();
}

MainWindow::~MainWindow() {
    disconnect(tree_, nullptr, this, nullptr);
    if (auto* relay = dynamic_cast<ShellRelay*>(&state_.context.shell); relay && relay->target() == presenter_.get())
        relay->setTarget(nullptr);
    // Screens own their widgets; they go before the window's own children.
    for (Screen* screen : presenter_->screens()) {
        if (QWidget* w = screen->widget()) w->hide();
    }
    presenter_->releaseScreens();
}

void MainWindow::buildScreens(const ScreenRegistry& registry) {
    for (ScreenKind kind : {ScreenKind::Parameters, ScreenKind::Feeds, ScreenKind::Groups, ScreenKind::Options,
                            ScreenKind::Optimizer, ScreenKind::Reports, ScreenKind::MixFeeds, ScreenKind::Inputs}) {
        const ScreenFactory* factory = registry.find(kind);
        std::unique_ptr<Screen> screen =
            factory && *factory ? (*factory)(state_, *presenter_) : frameFactory(kind)(state_, *presenter_);
        if (QWidget* w = screen->widget()) {
            if (kind == ScreenKind::Inputs) {
                w->setParent(this, Qt::Window);
                w->hide();
            } else {
                screenArea_->addWidget(w);
                // Said by its name as the keyboard comes into it.
                ui::qt::nameAsPage(w, screenName(kind));
            }
        }
        presenter_->addScreen(std::move(screen));
    }
}

QAction* MainWindow::addMenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    const std::string item = name;
    connect(action, &QAction::triggered, this, [this, item] { presenter_->menuCommand(item); });
    menuActions_[name] = action;
    return action;
}

void MainWindow::buildMenus() {
    // The mix editor makes File, View and Options unavailable while it is open.
    ui::qt::tellUnavailableMenus(menuBar());
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    addMenuItem(file, "mnuNewSimulation", "&New Simulation", QKeySequence("Ctrl+N"));
    addMenuItem(file, "mnuLoadSimulation", "&Load Simulation...", QKeySequence("Ctrl+L"));
    file->addSeparator();
    addMenuItem(file, "mnuSave", "&Save Simulation", QKeySequence("Ctrl+S"));
    addMenuItem(file, "mnuSaveAs", "Save Simulation &As...", QKeySequence("Ctrl+A"));
    file->addSeparator();
    addMenuItem(file, "mnuAutoSave", "A&uto-Save Simulation on Exit")->setCheckable(true);
    file->addSeparator();
    addMenuItem(file, "mnuReport", "&Reports");
    file->addSeparator();
    addMenuItem(file, "mnuClearRecent", "&Clear recent");
    QMenu* recent = file->addMenu("Recent &files");
    recent->setObjectName("mnuRecentFiles");
    menuActions_["mnuRecentFiles"] = recent->menuAction();
    for (int i = 0; i < 10; ++i) {
        QAction* entry = recent->addAction(QString());
        entry->setObjectName(QString("mnuRecentFileName%1").arg(i));
        connect(entry, &QAction::triggered, this, [this, i] { presenter_->recentFileChosen(i); });
        recentActions_.push_back(entry);
    }
    file->addSeparator();
    addMenuItem(file, "mnuExit", "E&xit");

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("mnuView");
    addMenuItem(view, "mnuTree", "&Tree")->setCheckable(true);
    addMenuItem(view, "mnuParameters", "&Parameters");
    addMenuItem(view, "mnuFeeds", "&Feeds");
    addMenuItem(view, "mnuGroups", "&Groups");
    addMenuItem(view, "mnuLP", "&Optimizer");
    view->addSeparator();
    addMenuItem(view, "mnuEditSimulation", "&All Inputs");
    view->addSeparator();
    addMenuItem(view, "mnuUnits", "Metric &Units");
    addMenuItem(view, "mnuBasis", "Dry Matter &Basis");
    addMenuItem(view, "mnuLevel", "&Level 2 Solution");
    addMenuItem(view, "mnuEnergyUnits", "Calori&e Units");

    QMenu* options = menuBar()->addMenu("&Options");
    options->setObjectName("mnuOptions");
    addMenuItem(options, "mnuSummaryResultOptions", "&Summary Results");
    addMenuItem(options, "mnuReportOptions", "&Reports");
    addMenuItem(options, "mnuFeedLibraries", "&Feed Libraries");
    addMenuItem(options, "mnuMiscellaneousOptions", "&Miscellaneous");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    addMenuItem(help, "mnuOpenHelp", "&Vesk quick guide");
    addMenuItem(help, "mnuGoToWebPage", "Vesk &website");
    help->addSeparator();
    addMenuItem(help, "mnuPelto", "&Pelto 5.0 manual");
    help->addSeparator();
    addMenuItem(help, "mnuCheckUpdate", "&Check for update");
    addMenuItem(help, "mnuAbout", "&About Vesk");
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
        // The pressed state shows the current screen, as the presenter says.
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, key] { presenter_->toolbarButtonClick(key); });
        toolbarActions_[key] = action;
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

QMenu* MainWindow::menu(const std::string& name) const { return findChild<QMenu*>(QString::fromStdString(name)); }

QAction* MainWindow::recentFileAction(int index) const {
    return index >= 0 && index < int(recentActions_.size()) ? recentActions_[size_t(index)] : nullptr;
}

QString MainWindow::statusLocation() const { return locationPanel_->text(); }
QString MainWindow::statusText() const { return statusPanel_->text(); }
QWidget* MainWindow::shownScreen() const { return screenArea_->currentWidget(); }

// --- Window ---

void MainWindow::showCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void MainWindow::showStatus(const std::string& location, const std::string& status) {
    locationPanel_->setText(QString::fromStdString(location));
    statusPanel_->setText(QString::fromStdString(status));
}

void MainWindow::endProgramNow(int status) {
    QCoreApplication::exit(status);
    std::exit(status);
}

double MainWindow::pixelsPerTwip() const {
    const QScreen* s = QWidget::screen() ? QWidget::screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return dpi / 1440.0;
}

WindowPlacement MainWindow::windowPlacement() const {
    WindowPlacement p;
    p.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const double twips = 1.0 / pixelsPerTwip();
    // Minimised or maximised: the normal placement is what the next start restores. The frame's
    // corner and the inside's size, as the start-up places them.
    const QRect inside = p.state == 0 ? geometry() : normalGeometry();
    const QMargins frame = ui::qt::knownFrame(*this);
    p.left = (inside.x() - frame.left()) * twips;
    p.top = (inside.y() - frame.top()) * twips;
    p.width = inside.width() * twips;
    p.height = inside.height() * twips;
    return p;
}

WindowFitInput MainWindow::screenArea() const {
    WindowFitInput in;
    const QScreen* s = QWidget::screen() ? QWidget::screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    in.available = {area.x(), area.y(), area.width(), area.height()};
    in.pixelsPerTwip = pixelsPerTwip();
    QMargins frame = ui::qt::knownFrame(*this);
    // Before the window manager has framed the window its frame is not known: room for a title
    // bar and a bottom handle keeps the whole window on the screen all the same.
    const bool framed = !frame.isNull() || QGuiApplication::platformName() != "xcb";
    if (!framed) frame = QMargins(2, 2 * fontMetrics().height() + 4, 2, 8);
    in.frame = {frame.left(), frame.top(), frame.right(), frame.bottom()};
    in.minimum = kMainWindowMinimum;
    return in;
}

void MainWindow::placeWindow(const WindowFit& fit) {
    setMinimumSize(fit.minimum.width, fit.minimum.height);
    if (isMaximized() && !fit.maximized) showNormal();
    resize(fit.size.width, fit.size.height);
    const QMargins frame = ui::qt::knownFrame(*this);
    if (!isVisible()) {
        // The frame's corner goes where the fit put it and the window manager draws its frame
        // from there, whatever its size, so the window reopens where it was saved.
        move(fit.x, fit.y);
    } else {
        // A shown window's inside is placed inside its frame, or inside the frame the fit allowed
        // for while the window manager has not framed it yet.
        const QPoint corner = frame.isNull() ? QPoint(fit.frame.left, fit.frame.top) : QPoint(frame.left(), frame.top());
        setGeometry(fit.x + corner.x(), fit.y + corner.y(), fit.size.width, fit.size.height);
    }
    if (fit.maximized)
        showMaximized();
    else
        showNormal();
}

void MainWindow::endFromOutside(std::function<void(bool ends)> answer) { end_->ask(std::move(answer)); }

void MainWindow::endFromOutsideDropped() { end_->drop(); }

void MainWindow::keepUnasked() { presenter_->keepUnasked(); }

void MainWindow::endUnasked() {
    end_->drop();
    presenter_->keepUnasked();
    presenter_->endUnasked();
    close();
    // Boxes still up answer as their close does, and their commands end with nothing more done.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const bool ending = presenter_->exiting() || presenter_->closingAtStart();
    const bool granted = presenter_->closeRequested();
    // An end asked from outside meanwhile hears the answer before the program goes.
    if (end_->pending()) end_->closeAnswered(granted);
    if (!granted) {
        event->ignore();
        return;
    }
    event->accept();
    if (!ending) emit exitGranted();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) presenter_->windowRestored();
}

// --- Toolbar and menus ---

void MainWindow::showPressedButton(const std::string& key) {
    for (auto& [k, action] : toolbarActions_) action->setChecked(k == key);
}

void MainWindow::showToolbarCaptions(bool shown) {
    for (auto& [key, action] : toolbarActions_) action->setText(shown ? action->toolTip() : QString());
    toolbar_->setToolButtonStyle(shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void MainWindow::enableToolbar(bool enabled) { toolbar_->setEnabled(enabled); }

void MainWindow::showMenuItem(const std::string& item, const MenuItemState& state) {
    QAction* action = menuAction(item);
    if (!action) return;
    // The View toggles name the setting in force; their access key stays the same either way.
    static const std::map<std::string, QChar> kToggleKeys = {
        {"mnuUnits", 'U'}, {"mnuBasis", 'B'}, {"mnuLevel", 'L'}, {"mnuEnergyUnits", 'e'}};
    if (!state.text.empty()) {
        const QString text = QString::fromStdString(state.text);
        const auto key = kToggleKeys.find(item);
        action->setText(key == kToggleKeys.end() ? text : ui::qt::withMnemonic(text, key->second));
    }
    if (action->isCheckable()) action->setChecked(state.checked);
    action->setEnabled(state.enabled);
}

void MainWindow::showRecentFiles(const RecentFileEntries& entries) {
    // An entry shows its file's path ("&" in it stays literal); an entry without one is not shown,
    // and with none the submenu is unavailable rather than empty.
    bool any = false;
    for (size_t i = 0; i < entries.size() && i < recentActions_.size(); ++i) {
        QString path = QString::fromStdString(entries[i].path);
        recentActions_[i]->setText(path.replace("&", "&&"));
        const bool shown = entries[i].visible && !entries[i].path.empty();
        recentActions_[i]->setVisible(shown);
        any = any || shown;
    }
    if (QMenu* recent = menu("mnuRecentFiles")) recent->menuAction()->setEnabled(any);
}

// --- Tree ---

void MainWindow::showTreePane(bool shown) {
    tree_->setVisible(shown);
    fitScreenArea();
}
void MainWindow::enableTree(bool enabled) { tree_->setEnabled(enabled); }
void MainWindow::showTreeNodes(const TreeNode& root) { tree_->paint(root); }
void MainWindow::insertTreeNode(const TreeNodeRef& parent, int index, const TreeNode& node) {
    tree_->insert(parent, index, node);
}
void MainWindow::removeTreeNode(const TreeNodeRef& ref) { tree_->remove(ref); }
void MainWindow::updateTreeNode(const TreeNodeRef& ref, const TreeNode& node) { tree_->update(ref, node); }
void MainWindow::expandTreeNode(const TreeNodeRef& ref, bool expanded) { tree_->expand(ref, expanded); }
void MainWindow::showCurrentTreeNode(const TreeNodeRef* ref) { tree_->setCurrent(ref); }

// --- Screens ---

void MainWindow::showScreen(Screen& screen) {
    QWidget* w = screen.widget();
    if (w == nullptr || screenArea_->indexOf(w) < 0) {
        fitScreenArea();
        return;
    }
    // The screen that goes would hand the focus to the next control in the window, the tree,
    // which assistive tools would announce on the way to the screen that comes. The focus leaves
    // it quietly and goes straight to the screen that comes.
    QWidget* outgoing = screenArea_->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    const bool leaving =
        outgoing != nullptr && outgoing != w && focus != nullptr && outgoing->isAncestorOf(focus);
    if (leaving) focus->clearFocus();
    screenArea_->setCurrentWidget(w);
    if (leaving && QApplication::focusWidget() == nullptr && !ui::qt::focusFirstControl(*w)) focusTree();
    fitScreenArea();
}

void MainWindow::fitScreenArea() {
    // The screens take the width they need from the tree pane, down to a tree of about sixteen
    // characters, before they scroll sideways.
    const int treeLeast = tree_->isVisibleTo(this) ? 16 * tree_->fontMetrics().averageCharWidth() : 0;
    const int room = centralWidget()->width() - treeLeast - centralWidget()->layout()->spacing();
    int need = screenArea_->minimumSizeHint().width();
    // A screen whose pages scroll inside it needs the width of those pages as well, with what
    // lies around them.
    if (QWidget* shown = screenArea_->currentWidget()) {
        for (QScrollArea* pages : shown->findChildren<QScrollArea*>()) {
            if (!pages->widgetResizable() || pages->widget() == nullptr || !pages->isVisibleTo(shown)) continue;
            const int around = shown->width() - pages->viewport()->width();
            need = std::max(need, pages->widget()->minimumSizeHint().width() + around);
        }
    }
    need += screenScroll_->verticalScrollBar()->sizeHint().width() + 2 * screenScroll_->frameWidth();
    const int least = std::max(0, std::min(need, room));
    if (screenScroll_->minimumWidth() != least) screenScroll_->setMinimumWidth(least);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitScreenArea();
}

void MainWindow::focusScreen(Screen& screen) {
    if (QWidget* w = screen.widget()) ui::qt::focusFirstControl(*w);
}

void MainWindow::focusTree() {
    if (tree_->isVisibleTo(this) && tree_->isEnabled()) tree_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::openInputsWindow(Screen& inputs) {
    QWidget* w = inputs.widget();
    if (!w) return;
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    // Brought forward, it takes the keys too.
    w->raise();
    w->activateWindow();
}

void MainWindow::waitForInputsWindow(Screen& inputs) {
    QWidget* w = inputs.widget();
    if (!w) return;
    if (w->isVisible()) {
        // An event-loop wait that ends when the window hides or the program quits.
        QEventLoop loop;
        HideWatcher watcher(w, loop);
        connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void MainWindow::closeInputsWindow(Screen& inputs) {
    if (QWidget* w = inputs.widget()) w->hide();
}

}  // namespace vesk::shell
