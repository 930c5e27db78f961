// The screen manager reached from menu, toolbar and tree; the View toggles; the status bar.
#include <gtest/gtest.h>

#include <functional>

#include "PresenterWorld.h"

namespace vesk::shell {
namespace {

using headless::PresenterWorld;

struct Navigation : ::testing::Test {
    Navigation() : p(world.start()) {}
    PresenterWorld world;
    ShellPresenter& p;
};

// Menu, toolbar and tree reach the same screen, and the screen left stores its edits.
TEST_F(Navigation, MenuToolbarAndTreeReachTheSameScreenAndStoreTheEditsLeft) {
    struct Way {
        const char* name;
        std::function<void(ShellPresenter&)> go;
    };
    const Way ways[] = {
        {"menu", [](ShellPresenter& p) { p.menuCommand("mnuGroups"); }},
        {"toolbar", [](ShellPresenter& p) { p.toolbarButtonClick("Groups"); }},
        {"tree", [](ShellPresenter& p) { p.treeCurrentChanged({TreeNodeKind::Groups, {}, -1}); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        p.MoveTo("Parameters");
        world.screen(ScreenKind::Parameters).edit = std::string("typed before ") + way.name;
        world.log.clear();
        way.go(p);
        world.screen(ScreenKind::Parameters).edit.reset();
        EXPECT_TRUE(world.shellState.GroupsScreenActive);
        EXPECT_FALSE(world.shellState.ParametersScreenActive);
        EXPECT_EQ(world.view.shownScreen, &world.screen(ScreenKind::Groups));
        EXPECT_EQ(world.view.pressed, "Groups");
        EXPECT_EQ(world.simulation.SimulationComments, std::string("typed before ") + way.name);
        const std::vector<std::string> expected{"Parameters.leave", "Parameters.store", "Groups.refill",
                                                "Groups.enter"};
        const auto calls = world.calls();
        ASSERT_GE(calls.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), expected);
        EXPECT_EQ(world.view.status, "Ready");
    }
}

TEST_F(Navigation, SwitchRefillsOnlyTheScreensTheSwitcherRefills) {
    const struct {
        const char* target;
        bool refilled;
    } cases[] = {{"Feeds", true}, {"Options", true}, {"Optimizer", false}, {"Reports", false},
                 {"Groups", true}, {"Parameters", false}};
    for (const auto& c : cases) {
        world.log.clear();
        EXPECT_EQ(p.MoveTo(c.target), "OK");
        const auto calls = world.calls(std::string(c.target) + ".");
        const bool refilled = std::find(calls.begin(), calls.end(), std::string(c.target) + ".refill") != calls.end();
        EXPECT_EQ(refilled, c.refilled) << c.target;
        EXPECT_EQ(world.shellState.activeScreen(), c.target);
    }
    // The current screen again: nothing happens to it.
    world.log.clear();
    EXPECT_EQ(p.MoveTo("Parameters"), "OK");
    EXPECT_TRUE(world.calls().empty());
    EXPECT_EQ(world.view.location, "Simulation Parameters");
}

TEST_F(Navigation, ToolbarButtonStates) {
    p.toolbarButtonClick("Feeds");
    EXPECT_EQ(world.view.pressed, "Feeds");
    p.toolbarButtonClick("Feeds");
    EXPECT_EQ(world.view.pressed, "Feeds");
    // Help: the Feeds button stays pressed.
    p.toolbarButtonClick("Help");
    EXPECT_EQ(world.view.pressed, "Feeds");
    // Inputs: waited for; the current button is pressed again.
    p.toolbarButtonClick("Inputs");
    EXPECT_TRUE(world.view.inputsWaited);
    EXPECT_FALSE(world.view.inputsOpen);
    EXPECT_EQ(world.view.pressed, "Feeds");
    EXPECT_TRUE(world.shellState.FeedsScreenActive);
    // The file buttons press nothing.
    world.prompts.queueFile("");
    p.toolbarButtonClick("Open");
    EXPECT_EQ(world.view.pressed, "Feeds");
    p.SetUpButtons("Tree");
    EXPECT_EQ(world.view.pressed, "Feeds");
    p.SetUpButtons("nothing");
    EXPECT_EQ(world.view.pressed, "");
    p.SetToolbarText(false);
    EXPECT_FALSE(world.view.toolbarCaptions);
}

TEST_F(Navigation, MoveToResults) {
    EXPECT_EQ(p.MoveTo("New"), "NEW");
    EXPECT_EQ(p.MoveTo("Open"), "OPEN");
    EXPECT_EQ(p.MoveTo("Save"), "SAVE");
    EXPECT_EQ(p.MoveTo("SaveAs"), "SAVEAS");
    EXPECT_EQ(p.MoveTo("Help"), "Parameters");
    EXPECT_EQ(p.MoveTo("feeds"), "OK");  // letter case counts: nothing happens
    EXPECT_TRUE(world.shellState.ParametersScreenActive);
    world.log.clear();
    EXPECT_EQ(p.MoveTo("Inputs"), "Parameters");
    EXPECT_EQ(world.calls("Inputs."), (std::vector<std::string>{"Inputs.refill", "Inputs.enter"}));
    EXPECT_EQ(world.calls("Parameters.").front(), "Parameters.store");
}

TEST_F(Navigation, TheInputsWindowsReturnMaySwitchScreensWhileTheRequestWaits) {
    p.MoveTo("Optimizer");
    world.view.whileInputsOpen = [&] { p.SetUpCurrentScreen(); };
    EXPECT_EQ(p.MoveTo("Inputs"), "Parameters");
    EXPECT_TRUE(world.shellState.ParametersScreenActive);
    EXPECT_EQ(world.view.pressed, "Parameters");
    EXPECT_EQ(world.view.location, "Simulation Parameters");
    // View > All Inputs: stored, shown (modal too), not waited for.
    world.view.whileInputsOpen = {};
    world.view.inputsWaited = false;
    p.menuCommand("mnuEditSimulation");
    EXPECT_TRUE(world.view.inputsOpen);
    EXPECT_FALSE(world.view.inputsWaited);
}

TEST_F(Navigation, MixEditorOpenRefusesSwitcherToolbarAndTree) {
    p.MoveTo("Feeds");
    p.setMixEditorOpen(true);
    EXPECT_EQ(world.view.shownScreen, &world.screen(ScreenKind::MixFeeds));
    EXPECT_FALSE(world.view.toolbarEnabled);
    EXPECT_FALSE(world.view.treeEnabled);
    EXPECT_FALSE(world.view.menu["mnuFile"].enabled);
    EXPECT_EQ(world.view.menu.count("mnuHelp"), 0u);
    world.prompts.clearRecord();
    EXPECT_EQ(p.MoveTo("Groups"), "");
    EXPECT_EQ(world.prompts.lastMessage().text, "The Toolbar and Tree are not accessible from the Mix Feeds screen.");
    p.toolbarButtonClick("Groups");
    EXPECT_EQ(world.prompts.lastMessage().title, "Cannot Access Toolbar");
    p.treeCurrentChanged({TreeNodeKind::Groups, {}, -1});
    EXPECT_EQ(world.prompts.lastMessage().text, "The Program Tree is not accessible from the Mix Feeds screen.");
    EXPECT_TRUE(world.shellState.FeedsScreenActive);
    EXPECT_EQ(world.view.pressed, "Feeds");
    p.setMixEditorOpen(false);
    EXPECT_TRUE(world.view.toolbarEnabled);
    EXPECT_TRUE(world.view.menu["mnuFile"].enabled);
    EXPECT_EQ(world.view.shownScreen, &world.screen(ScreenKind::Feeds));
}

TEST_F(Navigation, ViewTogglesFlipTheFlagNodeAndCaption) {
    const TreeNodeRef units{TreeNodeKind::Units, {}, -1};
    p.menuCommand("mnuUnits");
    EXPECT_FALSE(world.simulation.MetricUnits);
    EXPECT_EQ(world.view.menu["mnuUnits"].text, "English Units");
    EXPECT_EQ(headless::RecordingView::find(world.view.tree, units)->text, "English Units");
    EXPECT_EQ(world.calls("Parameters."),
              (std::vector<std::string>{"Parameters.beforeViewChange", "Parameters.store", "Parameters.viewChanged"}));

    world.settings.DefaultGroupReportComponents = 5;
    p.menuCommand("mnuEnergyUnits");
    EXPECT_FALSE(world.simulation.CalorieUnits);
    EXPECT_EQ(world.settings.DefaultGroupReportComponents, 0);
    EXPECT_EQ(world.view.menu["mnuEnergyUnits"].text, "Joules Units");

    // On the optimizer: units and basis refused, level carried out without a refill.
    p.MoveTo("Optimizer");
    world.log.clear();
    p.menuCommand("mnuBasis");
    EXPECT_TRUE(world.simulation.DryMatterBasis);
    EXPECT_EQ(world.prompts.lastMessage().title, "Cannot Change Basis");
    EXPECT_EQ(world.view.menu["mnuBasis"].text, "Dry Matter Basis");
    p.menuCommand("mnuLevel");
    EXPECT_TRUE(world.simulation.LevelOneSolution);
    EXPECT_TRUE(world.calls().empty());

    // A screen that keeps the setting (the ration-page warning answered Cancel).
    p.MoveTo("Groups");
    world.screen(ScreenKind::Groups).allowViewChange = false;
    p.MoveTo("Units");
    EXPECT_FALSE(world.simulation.MetricUnits);
    EXPECT_TRUE(world.calls("Groups.viewChanged").empty());

    // Hidden tree: the toggles leave no node behind; showing it builds the nodes from the flags.
    p.menuCommand("mnuTree");
    EXPECT_FALSE(world.view.treeShown);
    EXPECT_FALSE(world.view.menu["mnuTree"].checked);
    world.screen(ScreenKind::Groups).allowViewChange = true;
    p.MoveTo("Units");
    EXPECT_TRUE(world.view.tree.children.empty());
    p.menuCommand("mnuTree");
    EXPECT_TRUE(world.view.treeShown);
    EXPECT_TRUE(world.view.menu["mnuTree"].checked);
    EXPECT_EQ(headless::RecordingView::find(world.view.tree, units)->text, "Metric Units");
    EXPECT_EQ(headless::RecordingView::find(world.view.tree, {TreeNodeKind::Level, {}, -1})->text, "Level 1 Solution");
}

TEST_F(Navigation, OptionsMenuPagesAndOptimizerTab) {
    p.menuCommand("mnuFeedLibraries");
    EXPECT_TRUE(world.shellState.OptionsScreenActive);
    EXPECT_EQ(world.screen(ScreenKind::Options).page, 2);
    EXPECT_EQ(world.view.pressed, "Options");
    p.menuCommand("mnuLP");
    EXPECT_TRUE(world.shellState.OptimizerScreenActive);
    EXPECT_EQ(world.screen(ScreenKind::Optimizer).page, 0);
    // Refilling the current screen from the optimizer goes back to the parameters.
    p.SetUpCurrentScreen();
    EXPECT_TRUE(world.shellState.ParametersScreenActive);
    EXPECT_EQ(world.view.pressed, "Parameters");
    EXPECT_EQ(world.view.location, "Simulation Parameters");
}

TEST_F(Navigation, StatusBarLocationFollowsScreenAndPage) {
    const struct {
        const char* target;
        int page;
        const char* location;
    } cases[] = {
        {"Feeds", -1, "Feeds"},
        {"Groups", 3, "Default Animal Group - Ration Inputs"},
        {"Groups", 7, "Default Animal Group"},
        {"Options", -1, "Options"},
        {"Optimizer", -1, "Optimizer"},
        {"Reports", -1, "Reports"},
    };
    for (const auto& c : cases) {
        world.screen(ScreenKind::Groups).page = c.page;
        p.MoveTo(c.target);
        p.SetStatusBar("", "");
        EXPECT_EQ(world.view.location, c.location);
        EXPECT_EQ(world.view.status, "Ready");
    }
    p.SetStatusBar("Reports", "Generating Report...");
    EXPECT_EQ(world.view.location, "Reports");
    EXPECT_EQ(world.view.status, "Generating Report...");
}

TEST_F(Navigation, MenuChecksAndAutoSave) {
    EXPECT_TRUE(world.view.menu["mnuAutoSave"].checked);
    p.menuCommand("mnuAutoSave");
    EXPECT_FALSE(world.settings.AutoSaveOnExit);
    EXPECT_FALSE(world.view.menu["mnuAutoSave"].checked);
    p.menuCommand("mnuAutoSave");
    EXPECT_TRUE(world.settings.AutoSaveOnExit);
    EXPECT_TRUE(world.view.menu["mnuAutoSave"].checked);
    p.menuCommand("mnuExit");
    EXPECT_EQ(world.view.closeRequests, 1);
}

}  // namespace
}  // namespace vesk::shell
