// The window driven as a user drives it, with input sent to the top-level window the way X
// delivers it: mouse clicks on toolbar, tree and menus, keys in the tree.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "ShellTestSupport.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;

// Input reaches the presenter once the widget has handled it: one pass of the event loop.
void settle() { QCoreApplication::processEvents(); }

void clickIn(QWidget* top, QWidget* target, QPoint at) {
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top->window(), at));
    settle();
}

void clickToolbar(MainWindow& w, const std::string& key) {
    QWidget* button = w.toolbar()->widgetForAction(w.toolbarAction(key));
    ASSERT_NE(button, nullptr) << key;
    clickIn(&w, button, button->rect().center());
}

void clickNode(MainWindow& w, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    w.tree()->scrollToItem(item);
    clickIn(&w, w.tree()->viewport(), w.tree()->visualItemRect(item).center());
}

// A menu command chosen with the mouse: the menu's title in the menu bar, then its item.
void chooseMenu(MainWindow& w, const char* menuName, const char* itemName) {
    QMenu* menu = w.menu(menuName);
    ASSERT_NE(menu, nullptr);
    clickIn(&w, w.menuBar(), w.menuBar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* item = w.menuAction(itemName);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
    settle();
}

// Text typed into the focused widget of the window.
void type(MainWindow& w, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(w.windowHandle(), *c);
    settle();
}

void key(MainWindow& w, int k, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(w.windowHandle(), Qt::Key(k), modifiers);
    settle();
}

MainWindow& startShown(ShellWorld& world) {
    MainWindow& w = world.start();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
}

TEST(UserDrive, ToolbarTreeAndMenuByMouse) {
    ShellWorld world;
    MainWindow& w = startShown(world);

    clickToolbar(w, "Feeds");
    EXPECT_TRUE(world.flags().FeedsScreenActive);
    EXPECT_TRUE(w.toolbarAction("Feeds")->isChecked());
    EXPECT_FALSE(w.toolbarAction("Parameters")->isChecked());

    // Typed on the feeds screen, stored when the tree takes the user elsewhere.
    world.screen(ScreenKind::Feeds).editBox()->setFocus();
    type(w, "dry matter 35");
    clickNode(w, w.tree()->node(TreeNodeKind::Group, "Default Animal Group"));
    EXPECT_TRUE(world.flags().GroupsScreenActive);
    EXPECT_EQ(world.sim().SimulationComments, "dry matter 35");
    EXPECT_TRUE(w.toolbarAction("Groups")->isChecked());

    clickNode(w, w.tree()->node(TreeNodeKind::Units));
    EXPECT_FALSE(world.sim().MetricUnits);
    EXPECT_EQ(w.tree()->node(TreeNodeKind::Units)->text(0).toStdString(), "English Units");
    EXPECT_EQ(w.menuAction("mnuUnits")->text().toStdString(), "English &Units");

    clickNode(w, w.tree()->node(TreeNodeKind::Parameters));
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    EXPECT_EQ(w.statusLocation().toStdString(), "Simulation Parameters");
    EXPECT_EQ(w.statusText().toStdString(), "Ready");

    // Save as from the toolbar, through the scripted dialog.
    const auto file = world.home->root() / "by mouse.vsks";
    world.prompts.queueFile(file.string());
    clickToolbar(w, "SaveAs");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(w.toolbarAction("Parameters")->isChecked());
    EXPECT_FALSE(w.toolbarAction("SaveAs")->isChecked());
    EXPECT_EQ(w.windowTitle().toStdString(), "Vesk - by mouse.vsks");

    // The View menu's Tree item hides the tree, and shows it again.
    chooseMenu(w, "mnuView", "mnuTree");
    EXPECT_TRUE(w.tree()->isHidden());
    EXPECT_FALSE(w.menuAction("mnuTree")->isChecked());
    chooseMenu(w, "mnuView", "mnuTree");
    EXPECT_FALSE(w.tree()->isHidden());
    EXPECT_TRUE(w.menuAction("mnuTree")->isChecked());
    // The toggles' captions follow the setting in force.
    chooseMenu(w, "mnuView", "mnuBasis");
    EXPECT_FALSE(world.sim().DryMatterBasis);
    EXPECT_EQ(w.menuAction("mnuBasis")->text().toStdString(), "As-Fed &Basis");
    EXPECT_EQ(world.trapped, 0);
}

TEST(UserDrive, ShortcutSavesTheSimulation) {
    ShellWorld world;
    MainWindow& w = startShown(world);
    world.sim().SimulationComments = "saved by Ctrl+S";
    key(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(world.home->defaultSimulation()));
}

// Where the user is after each step: screen, record, page and settings, and the node highlighted.
std::string whereAmI(ShellWorld& world, MainWindow& w) {
    const Simulation& sim = world.sim();
    std::string where = world.flags().activeScreen();
    if (world.flags().FeedsScreenActive) where += " feed=" + sim.CurrentFeedName;
    if (world.flags().GroupsScreenActive)
        where += " group=" + sim.CurrentGroupName + " page=" + std::to_string(world.screen(ScreenKind::Groups).page);
    where += std::string(sim.MetricUnits ? " metric" : " english") + (sim.DryMatterBasis ? " dm" : " as-fed");
    const QTreeWidgetItem* current = w.tree()->currentItem();
    where += " @" + (current ? current->text(0).toStdString() : std::string("none"));
    return where;
}

// Arrows, Home and End take the user through the whole tree; every step leaves the program where
// a click on the same node leaves it.
TEST(UserDrive, KeyboardOnlyTreeNavigationDoesWhatClicksDo) {
    std::vector<TreeNodeRef> path;
    std::vector<std::string> byKeyboard;
    {
        ShellWorld world;
        MainWindow& w = startShown(world);
        w.tree()->setFocus();
        key(w, Qt::Key_Home);
        for (int step = 0; step < 40; ++step) {
            const TreeNodeRef at = ProgramTree::refOf(w.tree()->currentItem());
            // The presenter and the widget agree on the node.
            ASSERT_TRUE(w.presenter().currentTreeNode());
            EXPECT_EQ(*w.presenter().currentTreeNode(), at);
            path.push_back(at);
            byKeyboard.push_back(whereAmI(world, w));
            key(w, Qt::Key_Down);
            if (ProgramTree::refOf(w.tree()->currentItem()) == at) break;  // the last node
        }
        // End goes to the last node, as the arrows did.
        key(w, Qt::Key_Home);
        key(w, Qt::Key_End);
        EXPECT_EQ(ProgramTree::refOf(w.tree()->currentItem()), path.back());
        EXPECT_EQ(world.trapped, 0);
    }
    // The walk went through the screens, records and pages.
    const auto visited = [&](const std::string& part) {
        return std::any_of(byKeyboard.begin(), byKeyboard.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(visited("Feeds feed=Corn Sil. 40% GR - Medium grnd (308)"));
    EXPECT_TRUE(visited("Groups group=Default Animal Group page=3"));
    EXPECT_TRUE(visited("@Metric Units"));
    // Passing over the settings switched none of them.
    EXPECT_TRUE(std::all_of(byKeyboard.begin(), byKeyboard.end(),
                            [](const std::string& s) { return s.find(" metric dm") != std::string::npos; }));

    ShellWorld world;
    MainWindow& w = startShown(world);
    std::vector<std::string> byMouse;
    for (const TreeNodeRef& ref : path) {
        QTreeWidgetItem* item = w.tree()->item(ref);
        ASSERT_NE(item, nullptr) << (int)ref.kind << ref.name;
        // A click on a setting switches it; the keyboard only passed over it.
        if (isSettingNode(ref.kind)) {
            w.tree()->setCurrentItem(item);
            settle();
        } else {
            clickNode(w, item);
        }
        byMouse.push_back(whereAmI(world, w));
    }
    EXPECT_EQ(byKeyboard, byMouse);
}

TEST(UserDrive, TypedLettersEnterAndSpaceInTheTree) {
    ShellWorld world;
    MainWindow& w = startShown(world);
    w.tree()->setFocus();
    key(w, Qt::Key_Home);
    // Typed letters go to the next node that begins with them, as a click there would.
    type(w, "gr");
    EXPECT_EQ(w.tree()->currentItem()->text(0).toStdString(), "Groups");
    EXPECT_TRUE(world.flags().GroupsScreenActive);
    EXPECT_EQ(world.screen(ScreenKind::Groups).page, 0);

    // Enter on a setting switches it, Space switches it back; a click does the same.
    key(w, Qt::Key_Home);
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Down);
    ASSERT_EQ(ProgramTree::refOf(w.tree()->currentItem()).kind, TreeNodeKind::Units);
    EXPECT_TRUE(world.sim().MetricUnits);
    key(w, Qt::Key_Return);
    EXPECT_FALSE(world.sim().MetricUnits);
    EXPECT_EQ(w.tree()->currentItem()->text(0).toStdString(), "English Units");
    EXPECT_EQ(w.menuAction("mnuUnits")->text().toStdString(), "English &Units");
    key(w, Qt::Key_Space);
    EXPECT_TRUE(world.sim().MetricUnits);
    clickNode(w, w.tree()->node(TreeNodeKind::Basis));
    EXPECT_FALSE(world.sim().DryMatterBasis);
}

// The tree shows where the user is, whatever took them there.
TEST(UserDrive, TheTreeFollowsTheScreenChosenOnTheToolbar) {
    ShellWorld world;
    MainWindow& w = startShown(world);
    const struct {
        const char* button;
        TreeNodeKind highlighted;
    } cases[] = {{"Options", TreeNodeKind::Root},  {"Feeds", TreeNodeKind::Feed},
                 {"Reports", TreeNodeKind::Root},  {"Parameters", TreeNodeKind::Parameters},
                 {"Optimizer", TreeNodeKind::Root}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        clickToolbar(w, c.button);
        ASSERT_NE(w.tree()->currentItem(), nullptr);
        EXPECT_EQ(ProgramTree::refOf(w.tree()->currentItem()).kind, c.highlighted);
        EXPECT_TRUE(w.tree()->currentItem()->isSelected());
    }
}

// With the program's own screens: the feed chosen in the Feeds screen's list is the feed the tree
// highlights, by mouse and by keyboard alike.
TEST(UserDrive, TheTreeFollowsTheFeedChosenInTheFeedsList) {
    ShellWorld world;
    world.registry = ScreenRegistry();
    registerScreens(world.registry);
    world.registry.hooks = {};
    MainWindow& w = startShown(world);
    for (const char* name : {"Alfalfa Hay - Mid Maturity", "Soybean Meal 48%"}) {
        auto f = std::make_shared<FeedClass>(*world.sim().FeedsCollection.item(1));
        f->FeedName = name;
        world.sim().addFeed(f);
    }
    clickToolbar(w, "Feeds");
    auto* list = w.screen(ScreenKind::Feeds)->widget()->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    clickIn(&w, list->viewport(), list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(world.sim().CurrentFeedName, "Soybean Meal 48%");
    ASSERT_NE(w.tree()->currentItem(), nullptr);
    EXPECT_EQ(w.tree()->currentItem()->text(0).toStdString(), "Soybean Meal 48%");
    list->setFocus();
    key(w, Qt::Key_Up);
    EXPECT_EQ(world.sim().CurrentFeedName, "Alfalfa Hay - Mid Maturity");
    EXPECT_EQ(w.tree()->currentItem()->text(0).toStdString(), "Alfalfa Hay - Mid Maturity");
    EXPECT_EQ(world.trapped, 0);
}

// With the program's own screens: after a save, going through every screen and closing the
// window asks nothing; an edit afterwards makes it ask.
TEST(UserDrive, ExitRightAfterSaveAsksNothing) {
    ShellWorld world;
    world.registry = ScreenRegistry();
    registerScreens(world.registry);
    world.registry.hooks = {};
    MainWindow& w = startShown(world);
    world.settings().AutoSaveOnExit = false;
    world.prompts.queueFile((world.home->root() / "herd.vsks").string());
    clickToolbar(w, "SaveAs");
    ASSERT_EQ(w.windowTitle().toStdString(), "Vesk - herd.vsks");
    for (const char* button : {"Feeds", "Groups", "Reports", "Options", "Parameters"}) clickToolbar(w, button);
    world.prompts.clearRecord();
    world.prompts.queueAnswer(ui::Answer::Cancel);
    key(w, Qt::Key_S, Qt::ControlModifier);
    w.close();
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
    EXPECT_FALSE(w.isVisible());
}

TEST(UserDrive, AnEditAfterTheSaveMakesExitAsk) {
    ShellWorld world;
    MainWindow& w = startShown(world);
    world.settings().AutoSaveOnExit = false;
    world.prompts.queueFile((world.home->root() / "herd.vsks").string());
    clickToolbar(w, "SaveAs");
    world.screen(ScreenKind::Parameters).editBox()->setFocus();
    type(w, "pen 4");
    world.prompts.clearRecord();
    world.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(world.prompts.lastMessage().title, "Save Simulation Before Exiting?");
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace vesk::shell
