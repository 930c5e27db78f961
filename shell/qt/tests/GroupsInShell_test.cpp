// The animal group screen inside the program's main window: reached through the shell's
// switcher, fed a ration, run, and left with its edits stored.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "quillet/Quillet.h"
#include "shell/qt/ProgramTree.h"

namespace vesk::editors::views {
namespace {

TEST(GroupsInShell, SwitchEditRunAndStore) {
    shell::testing::ensureApp();
    shell::testing::TempHome home;
    vesk::ui::ScriptedPrompts prompts;
    int trapped = 0;
    shell::Program program(prompts, [&](int) { ++trapped; });
    shell::ScreenRegistry registry;
    shell::registerScreens(registry);
    auto window = std::make_unique<shell::MainWindow>(program.state, registry);
    window->startUp();
    window->resize(1280, 860);
    window->show();

    ASSERT_EQ(window->MoveTo("Groups"), "OK");
    QApplication::processEvents();
    auto* view = window->findChild<GroupsView*>("frmGroups");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    Simulation& sim = program.simulation;
    AnimalGroupClass& g = *sim.currentGroup();
    EXPECT_EQ(view->groupList()->currentText().toStdString(), g.Name);

    // The shell's tree and menus turn the page; the ration is typed into the grid.
    shell::Screen* screen = window->screen(shell::ScreenKind::Groups);
    screen->showPage(3);
    QApplication::processEvents();
    EXPECT_EQ(screen->currentPage(), 3);
    auto* grid = view->rationGrid();
    const std::string feed = sim.FeedsCollection.item(1)->FeedName;
    grid->setFocus();
    ASSERT_TRUE(grid->grid().moveTo(1, 1));
    QTest::keyClicks(grid, "2");
    QTest::keyClicks(grid->lineEditor(), "0");
    QTest::keyClick(grid->lineEditor(), Qt::Key_Return);
    ASSERT_TRUE(ui::qt::testing::runQueued());  // the page shows the entry's results
    EXPECT_FLOAT_EQ(g.QtyFed.item(feed), 20);
    EXPECT_FLOAT_EQ(g.TotalDMFed, 20);
    EXPECT_FALSE(view->summaryLine(0)->text().isEmpty());
    QDir().mkpath(VESK_SCREENSHOTS);
    window->grab().save(QString(VESK_SCREENSHOTS) + "/groups_in_main_window.png");

    // An edit on the description page is stored when the shell leaves the screen.
    screen->showPage(0);
    QApplication::processEvents();
    view->numericBox("txtAge")->setText("40");
    ASSERT_EQ(window->MoveTo("Feeds"), "OK");
    EXPECT_EQ(g.Age, 40);
    EXPECT_EQ(trapped, 0);
    window.reset();
}

// What is typed on the group screen for one group (a box on the description page, an amount in the
// ration grid, ended or still open) stays with that group when the tree shows another: Save As
// writes it there and leaves the other group as it was.
TEST(GroupsInShell, WhatIsTypedStaysWithTheGroupShownWhenTheTreeShowsAnother) {
    namespace input = vesk::ui::qt::testing;
    shell::testing::ShellWorld world;
    shell::MainWindow* window = shell::testing::startOnRealScreens(world);
    ASSERT_NE(window, nullptr);
    Simulation& sim = world.sim();
    AnimalGroupClass& cow = *sim.currentGroup();
    auto heifer = std::make_shared<AnimalGroupClass>(cow);
    heifer->Name = "Heifers";
    sim.AnimalGroupsCollection.add(heifer, heifer->Name);
    window->SetUpTree();
    const std::string feed = sim.FeedsCollection.item(1)->FeedName;
    const struct {
        const char* name;
        int page;
        bool enter;
    } cases[] = {{"Age", 0, false}, {"an amount ended", 3, true}, {"an amount still open", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.CurrentGroupName = cow.Name;
        for (AnimalGroupClass* g : {&cow, heifer.get()}) g->Age = 20, g->QtyFed.item(feed) = 10;
        ASSERT_EQ(window->MoveTo("Parameters"), "OK");
        ASSERT_EQ(window->MoveTo("Groups"), "OK");
        shell::Screen* screen = window->screen(shell::ScreenKind::Groups);
        screen->showPage(c.page);
        auto* view = window->findChild<GroupsView*>("frmGroups");
        ASSERT_NE(view, nullptr);
        if (c.page == 0) {
            input::click(view->numericBox("txtAge")->txtValue());
            input::type(window, "40");
        } else {
            grid::qt::GridWidget* grid = view->rationGrid();
            input::click(grid->viewport(), grid->cellRect(1, 1).center());
            input::type(window, "20");
            if (c.enter) input::key(window, Qt::Key_Return);
        }
        QTreeWidgetItem* node = window->tree()->node(shell::TreeNodeKind::GroupPage, "Heifers", c.page);
        ASSERT_NE(node, nullptr);
        window->tree()->scrollToItem(node);
        input::click(window->tree()->viewport(), window->tree()->visualItemRect(node).center());
        ASSERT_TRUE(input::runQueued());
        EXPECT_EQ(sim.CurrentGroupName, "Heifers");
        const auto saved = shell::testing::savedAs(world, world.home->root() / "typed.vsks");
        ASSERT_TRUE(saved.has_value());
        const AnimalGroupClass& typed = *saved->groups.item(cow.Name);
        const AnimalGroupClass& other = *saved->groups.item("Heifers");
        EXPECT_FLOAT_EQ(typed.Age, c.page == 0 ? 40 : 20);
        EXPECT_FLOAT_EQ(typed.QtyFed.item(feed), c.page == 0 ? 10 : 20);
        EXPECT_FLOAT_EQ(other.Age, 20);
        EXPECT_FLOAT_EQ(other.QtyFed.item(feed), 10);
    }
    EXPECT_EQ(world.trapped, 0);
}

// The units and basis switches ask on the ration page and act on the answer.
TEST(GroupsInShell, UnitsSwitchOnTheRationPageAsksFirst) {
    shell::testing::ensureApp();
    shell::testing::TempHome home;
    vesk::ui::ScriptedPrompts prompts;
    shell::Program program(prompts, [](int) {});
    shell::ScreenRegistry registry;
    shell::registerScreens(registry);
    auto window = std::make_unique<shell::MainWindow>(program.state, registry);
    shell::StartOptions quick;
    quick.secondInstance = true;  // no splash window
    window->startUp(quick);
    window->show();
    ASSERT_EQ(window->MoveTo("Groups"), "OK");
    shell::Screen* screen = window->screen(shell::ScreenKind::Groups);
    screen->showPage(3);
    auto* view = window->findChild<GroupsView*>("frmGroups");
    Simulation& sim = program.simulation;
    ASSERT_TRUE(sim.MetricUnits);

    view->numericBox("txtPredIntake")->setText("23.779 kg/d");
    prompts.queueAnswer(ui::Answer::Cancel);
    window->MoveTo("Units");
    EXPECT_EQ(prompts.lastMessage().title, "Warning");
    EXPECT_EQ(prompts.lastMessage().text,
              "Switching the program's units now will reset the Predicted Intake to the current specified "
              "intake.\r\rDo you wish to continue?");
    EXPECT_TRUE(sim.MetricUnits) << "Cancel switches nothing";
    EXPECT_EQ(view->numericBox("txtPredIntake")->Text().toStdString(), "23.779 kg/d");

    prompts.queueAnswer(ui::Answer::Cancel);
    window->MoveTo("Basis");
    EXPECT_TRUE(sim.DryMatterBasis);
    EXPECT_EQ(prompts.lastMessage().text,
              "Changing the Ration Basis now will reset the Predicted Intake to the current specified "
              "intake.\r\rDo you wish to continue?");

    prompts.queueAnswer(ui::Answer::OK);
    window->MoveTo("Units");
    EXPECT_FALSE(sim.MetricUnits);
    EXPECT_TRUE(view->numericBox("txtPredIntake")->Text().endsWith("lb/d"));

    // Elsewhere the switch asks nothing.
    screen->showPage(0);
    const size_t asked = prompts.messages().size();
    window->MoveTo("Units");
    EXPECT_TRUE(sim.MetricUnits);
    EXPECT_EQ(prompts.messages().size(), asked);
    window.reset();
}

}  // namespace
}  // namespace vesk::editors::views
