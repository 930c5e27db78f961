// Where the keyboard focus is as a user goes through the program by keyboard, with the program's
// own screens: moving in the tree keeps it in the tree, Enter or Tab takes it into the screen,
// a screen reached by menu or toolbar gives it to its first control, and View > All Inputs hands
// the keys to its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "BoxAnswers.h"
#include "ShellTestSupport.h"
#include "editors/FeedsGrid.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/GroupsView.h"
#include "editors/qt/InputsWindow.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/Focus.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;
using ui::qt::testing::BoxAnswers;

void settle() { QCoreApplication::processEvents(); }

void key(QWidget* window, int k, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window->windowHandle(), Qt::Key(k), modifiers);
    settle();
}

// A menu item chosen by keyboard: Alt and the menu's letter, then the item's letter.
void menuKeys(MainWindow& w, Qt::Key menuLetter, Qt::Key itemLetter) {
    key(&w, menuLetter, Qt::AltModifier);
    // A busy machine may take a while to show the menu: the wait ends as soon as it is up.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000));
    key(QApplication::activePopupWidget(), itemLetter);
    settle();
}

std::string nameOf(const QWidget* w) {
    if (w == nullptr) return "no widget";
    return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
}

// The control with the focus lies in the widget (and is one Tab stops at).
bool focusIn(const QWidget* holder) {
    const QWidget* f = QApplication::focusWidget();
    return f != nullptr && (f == holder || holder->isAncestorOf(f)) && ui::qt::takesTabFocus(*f);
}

struct KeyboardFocus : ::testing::Test {
    KeyboardFocus() {
        world.registry = ScreenRegistry();
        registerScreens(world.registry);
        world.registry.hooks = {};  // no splash, no network
    }
    MainWindow& start() {
        MainWindow& w = world.start();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        settle();
        return w;
    }
    QWidget* screenWidget(ScreenKind kind) { return world.window->screen(kind)->widget(); }
    ShellWorld world;
};

TEST_F(KeyboardFocus, MovingThroughTheTreeLeavesTheFocusInTheTree) {
    MainWindow& w = start();
    ASSERT_TRUE(w.tree()->isVisible());
    const AnimalGroupClass before = *world.sim().currentGroup();
    w.tree()->setFocus();
    key(&w, Qt::Key_Home);
    int groupPages = 0;
    for (int step = 0; step < 60; ++step) {
        const TreeNodeRef at = ProgramTree::refOf(w.tree()->currentItem());
        SCOPED_TRACE("node " + w.tree()->currentItem()->text(0).toStdString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.tree(); }))
            << "focus on " << nameOf(QApplication::focusWidget());
        if (at.kind == TreeNodeKind::GroupPage) ++groupPages;
        key(&w, Qt::Key_Down);
        if (ProgramTree::refOf(w.tree()->currentItem()) == at) break;  // the last node
    }
    EXPECT_EQ(groupPages, 4);
    // Passing over the group's pages changed nothing in it and asked nothing.
    const AnimalGroupClass& after = *world.sim().currentGroup();
    EXPECT_EQ(after.AnimalType, before.AnimalType);
    EXPECT_EQ(after.Age, before.Age);
    EXPECT_EQ(after.DaysPregnant, before.DaysPregnant);
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().title;
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(KeyboardFocus, EnterOrTabTakesTheUserIntoTheScreenShown) {
    MainWindow& w = start();
    const std::string group = world.sim().CurrentGroupName;
    const struct {
        TreeNodeKind node;
        int page;
        Qt::Key key;
        ScreenKind screen;
    } cases[] = {{TreeNodeKind::GroupPage, 1, Qt::Key_Return, ScreenKind::Groups},
                 {TreeNodeKind::Parameters, -1, Qt::Key_Tab, ScreenKind::Parameters},
                 {TreeNodeKind::GroupPage, 0, Qt::Key_Tab, ScreenKind::Groups},
                 {TreeNodeKind::Feeds, -1, Qt::Key_Enter, ScreenKind::Feeds}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(screenTarget(c.screen)) + " by " + QKeySequence(c.key).toString().toStdString());
        QTreeWidgetItem* item = w.tree()->node(c.node, c.page >= 0 ? group : std::string(), c.page);
        ASSERT_NE(item, nullptr);
        w.tree()->setFocus();
        w.tree()->setCurrentItem(item);
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.tree(); }));
        key(&w, c.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(screenWidget(c.screen)); }))
            << "focus on " << nameOf(QApplication::focusWidget());
    }
}

TEST_F(KeyboardFocus, AScreenReachedByMenuOrToolbarGivesItsFirstControlTheFocus) {
    MainWindow& w = start();
    // At start-up the user is on a control of the screen shown, not on a container.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(w.shownScreen()); }))
        << "focus on " << nameOf(QApplication::focusWidget());
    menuKeys(w, Qt::Key_V, Qt::Key_G);
    ASSERT_TRUE(world.flags().GroupsScreenActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(screenWidget(ScreenKind::Groups)); }))
        << "focus on " << nameOf(QApplication::focusWidget());
    // From a group page to the Feeds screen.
    menuKeys(w, Qt::Key_V, Qt::Key_F);
    ASSERT_TRUE(world.flags().FeedsScreenActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(screenWidget(ScreenKind::Feeds)); }))
        << "focus on " << nameOf(QApplication::focusWidget());
    w.presenter().toolbarButtonClick("Parameters");
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(screenWidget(ScreenKind::Parameters)); }))
        << "focus on " << nameOf(QApplication::focusWidget());
}

// Alt+C copies the group chosen in the list and leaves the user in the list, on the copy, so the
// arrows go on choosing groups.
TEST_F(KeyboardFocus, CopyByItsLetterLeavesTheFocusInTheGroupList) {
    MainWindow& w = start();
    w.presenter().toolbarButtonClick("Parameters");
    auto* list = screenWidget(ScreenKind::Parameters)->findChild<QListWidget*>("lstAnimalGroup");
    ASSERT_NE(list, nullptr);
    list->setFocus();
    const std::string first = world.sim().CurrentGroupName;
    key(&w, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }));
    EXPECT_EQ(world.sim().CurrentGroupName, "Copy of " + first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }))
        << "focus on " << nameOf(QApplication::focusWidget());
    key(&w, Qt::Key_Up);
    EXPECT_EQ(world.sim().CurrentGroupName, first);
}

// View > All Inputs opens the window modal and gives it the keys: the main window's menus answer no
// key while it is open. Esc asks as Cancel does; answered OK, the window closes and the user is back
// in the main window.
TEST_F(KeyboardFocus, AllInputsActivatesItsWindow) {
    MainWindow& w = start();
    auto* inputs = qobject_cast<editors::views::InputsWindow*>(screenWidget(ScreenKind::Inputs));
    ASSERT_NE(inputs, nullptr);
    menuKeys(w, Qt::Key_V, Qt::Key_A);
    ASSERT_TRUE(inputs->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == inputs; }))
        << "active: " << nameOf(QApplication::activeWindow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(inputs->groupGrid()); }))
        << "focus on " << nameOf(QApplication::focusWidget());
    key(&w, Qt::Key_V, Qt::AltModifier);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(focusIn(inputs->groupGrid())) << "focus on " << nameOf(QApplication::focusWidget());
    world.prompts.queueAnswer(ui::Answer::OK);
    key(inputs, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !inputs->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }))
        << "active: " << nameOf(QApplication::activeWindow());
}

// A refused grid entry: after its message the user is back in the grid, not in the program tree.
struct FocusAfterBoxes : ::testing::Test {
    FocusAfterBoxes() {
        world.registry = ScreenRegistry();
        registerScreens(world.registry);
        world.registry.hooks = {};
    }
    MainWindow& start() {
        MainWindow& w = world.start();
        boxes.setParent(&w);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        settle();
        return w;
    }
    ui::QtPrompts boxes;
    ShellWorld world{{}, &boxes};
};

TEST_F(FocusAfterBoxes, ARefusedGridEntryLeavesTheUserInTheGrid) {
    MainWindow& w = start();
    const std::string group = world.sim().CurrentGroupName;
    const struct {
        const char* what;
        std::function<grid::qt::GridWidget*()> open;
        int row, col;
        Qt::Key typed;
        const char* title;
    } cases[] = {
        {"ration quantity",
         [&] {
             w.tree()->setFocus();
             w.tree()->setCurrentItem(w.tree()->node(TreeNodeKind::GroupPage, group, 3));
             key(&w, Qt::Key_Return);
             auto* view = w.findChild<editors::views::GroupsView*>();
             return view ? view->rationGrid() : nullptr;
         },
         1, 1, Qt::Key_X, "Error"},
        {"feed name",
         [&] {
             menuKeys(w, Qt::Key_V, Qt::Key_F);
             auto* feeds = w.findChild<editors::views::FeedsScreen*>();
             return feeds ? feeds->gridWidget() : nullptr;
         },
         editors::kFeedNameRow, 1, Qt::Key_7, "Non-Numeric Feed Name Required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid::qt::GridWidget* g = c.open();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return g->isVisible(); }));
        g->setFocus();
        ASSERT_TRUE(g->grid().moveTo(c.row, c.col));
        BoxAnswers answers;
        key(&w, c.typed);
        key(&w, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.titles.empty(); }));
        EXPECT_EQ(answers.titles.front(), c.title);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(g); })) << "focus on " << nameOf(QApplication::focusWidget());
        // Leave no entry open for the next screen.
        if (g->grid().editing()) key(&w, Qt::Key_Escape);
    }
}

}  // namespace
}  // namespace vesk::shell
