// The program tree in the shell: it follows the current screen and record, and the user's moves
// in it go where a click goes.
#include <gtest/gtest.h>

#include "PresenterWorld.h"
#include "TreeFixtures.h"
#include "simulation/Defaults.h"

namespace vesk::shell {
namespace {

using headless::PresenterWorld;
using headless::RecordingView;

using testing::addGroup;
using testing::addLookAlikes;
using testing::feed;

TreeNodeRef node(TreeNodeKind kind, const std::string& name = {}, int page = -1) { return {kind, name, page}; }

struct Tree : ::testing::Test {
    Tree() : p(world.start()) {
        addLookAlikes(world.simulation);
        p.SetUpTree();
        world.log.clear();
    }
    // The highlighted node as the view shows it, and as the presenter has it.
    std::optional<TreeNodeRef> shown() {
        EXPECT_EQ(world.view.currentNode, p.currentTreeNode());
        return world.view.currentNode;
    }
    PresenterWorld world;
    ShellPresenter& p;
};

TEST_F(Tree, FollowsTheCurrentScreenWhateverTookTheUserThere) {
    world.simulation.CurrentFeedName = "Corn Basis";
    world.simulation.CurrentGroupName = "Level A";
    const struct {
        const char* target;
        int groupPage;
        std::optional<TreeNodeRef> highlighted;
    } cases[] = {
        {"Options", -1, node(TreeNodeKind::Root)},
        {"Parameters", -1, node(TreeNodeKind::Parameters)},
        {"Feeds", -1, node(TreeNodeKind::Feed, "Corn Basis")},
        {"Reports", -1, node(TreeNodeKind::Root)},
        {"Groups", 2, node(TreeNodeKind::GroupPage, "Level A", 2)},
        {"Optimizer", -1, node(TreeNodeKind::Root)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        world.screen(ScreenKind::Groups).page = c.groupPage;
        p.toolbarButtonClick(c.target);
        EXPECT_EQ(shown(), c.highlighted);
    }
    // A mix component shown on the Feeds screen has no feed node: nothing is highlighted there.
    world.simulation.CurrentFeedName = "Hay";
    p.MoveTo("Feeds");
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_TRUE(RecordingView::find(world.view.tree, node(TreeNodeKind::Feeds))->expanded);
}

// A screen reached by toolbar or menu takes the keyboard focus; one reached by moving in the tree
// leaves it in the tree until Enter (on a node that is no setting) or Tab.
TEST_F(Tree, TheFocusStaysInTheTreeUntilTheUserEntersTheScreen) {
    RecordingView& v = world.view;
    p.toolbarButtonClick("Feeds");
    EXPECT_EQ(v.focused, p.screen(ScreenKind::Feeds));
    const int before = v.treeFocused;
    p.treeCurrentChanged(node(TreeNodeKind::GroupPage, "Level A", 1));
    ASSERT_TRUE(world.shellState.GroupsScreenActive);
    EXPECT_EQ(v.focused, nullptr);
    EXPECT_EQ(v.treeFocused, before + 1);
    p.treeNodeEntered(node(TreeNodeKind::GroupPage, "Level A", 1));
    EXPECT_EQ(v.focused, p.screen(ScreenKind::Groups));
    p.treeCurrentChanged(node(TreeNodeKind::Parameters));
    EXPECT_EQ(v.focused, nullptr);
    p.enterCurrentScreen();
    EXPECT_EQ(v.focused, p.screen(ScreenKind::Parameters));
    // Enter on a setting switches it and leaves the focus where it is.
    const bool metric = world.simulation.MetricUnits;
    p.treeNodeEntered(node(TreeNodeKind::Units));
    EXPECT_NE(world.simulation.MetricUnits, metric);
    EXPECT_EQ(v.focused, p.screen(ScreenKind::Parameters));
}

TEST_F(Tree, FollowsTheRecordAScreenChoosesThroughTheHost) {
    p.MoveTo("Feeds");
    // As the Feeds screen does when the user chooses another feed in its list.
    world.simulation.CurrentFeedName = "Parameters";
    static_cast<ScreenHost&>(p).SelectCurrentTreeNode();
    EXPECT_EQ(shown(), node(TreeNodeKind::Feed, "Parameters"));
    // And the group screen with its group list and pages.
    p.MoveTo("Groups");
    world.simulation.CurrentGroupName = "Ration";
    world.screen(ScreenKind::Groups).page = 1;
    static_cast<ScreenHost&>(p).SelectCurrentTreeNode();
    EXPECT_EQ(shown(), node(TreeNodeKind::GroupPage, "Ration", 1));
    EXPECT_TRUE(RecordingView::find(world.view.tree, node(TreeNodeKind::Group, "Ration"))->expanded);
}

TEST_F(Tree, NodesGoByKindNeverByText) {
    const bool metric = world.simulation.MetricUnits, dm = world.simulation.DryMatterBasis;
    const bool level1 = world.simulation.LevelOneSolution;

    p.treeNodeClicked(node(TreeNodeKind::Feed, "Parameters"));
    EXPECT_TRUE(world.shellState.FeedsScreenActive);
    EXPECT_EQ(world.simulation.CurrentFeedName, "Parameters");
    p.treeNodeClicked(node(TreeNodeKind::Feed, "Corn Basis"));
    EXPECT_EQ(world.simulation.CurrentFeedName, "Corn Basis");
    EXPECT_EQ(world.calls("Feeds.store").size(), 1u);  // the feed left is stored first
    EXPECT_EQ(world.simulation.DryMatterBasis, dm);

    // Component "Hay" of the mix named "Groups".
    p.treeNodeClicked(node(TreeNodeKind::MixComponent, "Hay"));
    EXPECT_EQ(world.simulation.CurrentFeedName, "Hay");
    EXPECT_TRUE(world.shellState.FeedsScreenActive);
    p.treeNodeClicked(node(TreeNodeKind::Mix, "Groups"));
    EXPECT_TRUE(world.shellState.FeedsScreenActive);

    // The group "Level A" is a group, its "Ration" page a page; the group "Ration" a group.
    p.treeNodeClicked(node(TreeNodeKind::Group, "Level A"));
    EXPECT_TRUE(world.shellState.GroupsScreenActive);
    EXPECT_EQ(world.simulation.CurrentGroupName, "Level A");
    EXPECT_EQ(world.settings.CurrentInputsTab, 0);
    EXPECT_EQ(world.simulation.LevelOneSolution, level1);
    p.treeNodeClicked(node(TreeNodeKind::GroupPage, "Ration", 3));
    EXPECT_EQ(world.simulation.CurrentGroupName, "Ration");
    EXPECT_EQ(world.screen(ScreenKind::Groups).page, 3);
    p.treeNodeClicked(node(TreeNodeKind::Group, "Level A"));
    EXPECT_EQ(world.simulation.CurrentGroupName, "Level A");
    EXPECT_EQ(world.screen(ScreenKind::Groups).page, 3);  // the page shown stays
    p.SetStatusBar("", "");                                // as the group editor does after its group changed
    EXPECT_EQ(world.view.location, "Level A - Ration Inputs");
    EXPECT_EQ(world.simulation.MetricUnits, metric);

    // From another screen a page sets group and page first.
    p.MoveTo("Parameters");
    p.treeNodeClicked(node(TreeNodeKind::GroupPage, "Level A", 1));
    EXPECT_TRUE(world.shellState.GroupsScreenActive);
    EXPECT_EQ(world.settings.CurrentInputsTab, 1);

    // Setting nodes toggle and keep the View menu in step.
    p.treeNodeClicked(node(TreeNodeKind::Level));
    EXPECT_EQ(world.simulation.LevelOneSolution, !level1);
    EXPECT_EQ(world.view.menu["mnuLevel"].text, RecordingView::find(world.view.tree, node(TreeNodeKind::Level))->text);

    // The root and "Mixes" do nothing.
    world.log.clear();
    p.treeNodeClicked(node(TreeNodeKind::Root));
    p.treeNodeClicked(node(TreeNodeKind::Mixes));
    EXPECT_TRUE(world.calls().empty());
    EXPECT_EQ(world.trapped, 0);
}

// The keyboard moves the current node one step at a time; each step does what a click on that
// node does, except that passing over a setting flips nothing: a setting acts when it is clicked
// or Enter is pressed on it.
TEST_F(Tree, MovingOverTheNodesGoesWhereAClickGoes) {
    const bool metric = world.simulation.MetricUnits;
    const TreeNodeRef steps[] = {node(TreeNodeKind::Parameters), node(TreeNodeKind::Units), node(TreeNodeKind::Basis),
                                 node(TreeNodeKind::Level),      node(TreeNodeKind::Energy), node(TreeNodeKind::Feeds)};
    for (const TreeNodeRef& step : steps) p.treeCurrentChanged(step);
    EXPECT_EQ(world.simulation.MetricUnits, metric);
    EXPECT_TRUE(world.shellState.FeedsScreenActive);
    // "Feeds" shows the first feed; the node the user is on stays highlighted, so the next step
    // down goes on from there.
    EXPECT_EQ(world.simulation.CurrentFeedName, world.simulation.FeedsCollection.item(1)->FeedName);
    EXPECT_EQ(shown(), node(TreeNodeKind::Feeds));
    p.treeCurrentChanged(node(TreeNodeKind::Feed, "Corn Basis"));
    EXPECT_EQ(world.simulation.CurrentFeedName, "Corn Basis");
    EXPECT_EQ(shown(), node(TreeNodeKind::Feed, "Corn Basis"));

    // The same node again (the view telling back what it was shown) does nothing.
    world.log.clear();
    p.treeCurrentChanged(node(TreeNodeKind::Feed, "Corn Basis"));
    EXPECT_TRUE(world.calls().empty());

    // Enter on a setting node toggles it; its text and the View menu follow.
    p.treeCurrentChanged(node(TreeNodeKind::Units));
    EXPECT_EQ(world.simulation.MetricUnits, metric);
    p.treeNodeActivated(node(TreeNodeKind::Units));
    EXPECT_EQ(world.simulation.MetricUnits, !metric);
    EXPECT_EQ(world.view.menu["mnuUnits"].text, ProgramTreeModel::unitsText(!metric));
    EXPECT_EQ(shown(), node(TreeNodeKind::Units));
    // Activating a navigation node adds nothing to its current change.
    world.log.clear();
    p.treeNodeActivated(node(TreeNodeKind::Groups));
    EXPECT_TRUE(world.calls().empty());

    p.treeCurrentChanged(node(TreeNodeKind::Groups));
    EXPECT_TRUE(world.shellState.GroupsScreenActive);
    EXPECT_EQ(world.screen(ScreenKind::Groups).page, 0);
    EXPECT_EQ(shown(), node(TreeNodeKind::Groups));
}

// A move an entry of the screen stops changes nothing, whatever asked for it: not the screen, the
// current group or feed, the page to open, a view setting, nor the tree's highlight, which stays on
// where the user is.
TEST_F(Tree, AMoveARefusedEntryStopsChangesNothing) {
    Simulation& sim = world.simulation;
    const struct {
        const char* name;
        std::function<void()> ask;
    } ways[] = {
        {"group node", [&] { p.treeNodeClicked(node(TreeNodeKind::Group, "Level A")); }},
        {"group page node", [&] { p.treeCurrentChanged(node(TreeNodeKind::GroupPage, "Level A", 2)); }},
        {"groups node", [&] { p.treeCurrentChanged(node(TreeNodeKind::Groups)); }},
        {"feed node", [&] { p.treeNodeClicked(node(TreeNodeKind::Feed, "Corn Basis")); }},
        {"mix component node", [&] { p.treeNodeClicked(node(TreeNodeKind::MixComponent, "Hay")); }},
        {"feeds node", [&] { p.treeCurrentChanged(node(TreeNodeKind::Feeds)); }},
        {"parameters node", [&] { p.treeCurrentChanged(node(TreeNodeKind::Parameters)); }},
        {"units node", [&] { p.treeNodeClicked(node(TreeNodeKind::Units)); }},
        {"level node by Enter", [&] { p.treeNodeActivated(node(TreeNodeKind::Level)); }},
        {"toolbar", [&] { p.toolbarButtonClick("Groups"); }},
        {"Groups menu", [&] { p.menuCommand("mnuGroups"); }},
        {"Linear Optimizer menu", [&] { p.menuCommand("mnuLP"); }},
        {"Report Options menu", [&] { p.menuCommand("mnuReportOptions"); }},
        {"Units menu", [&] { p.menuCommand("mnuUnits"); }},
    };
    for (const auto& from : {"Optimizer", "Feeds"}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(from) + ", " + way.name);
            ASSERT_EQ(p.MoveTo(from), "OK");
            sim.CurrentGroupName = "Ration";
            sim.CurrentFeedName = "Parameters";
            world.settings.CurrentInputsTab = 3;
            world.screen(ScreenKind::Optimizer).page = 1;
            p.SelectCurrentTreeNode();
            const std::optional<TreeNodeRef> before = shown();
            const bool metric = sim.MetricUnits, level1 = sim.LevelOneSolution;
            world.screen(std::string(from) == "Feeds" ? ScreenKind::Feeds : ScreenKind::Optimizer).entryRefused = true;
            world.log.clear();

            way.ask();

            EXPECT_EQ(world.shellState.activeScreen(), from);
            EXPECT_EQ(sim.CurrentGroupName, "Ration");
            EXPECT_EQ(sim.CurrentFeedName, "Parameters");
            EXPECT_EQ(world.settings.CurrentInputsTab, 3);
            EXPECT_EQ(world.screen(ScreenKind::Optimizer).page, 1);
            EXPECT_EQ(sim.MetricUnits, metric);
            EXPECT_EQ(sim.LevelOneSolution, level1);
            EXPECT_EQ(shown(), before);
            EXPECT_TRUE(world.calls().empty()) << world.calls().front();
            world.screen(ScreenKind::Feeds).entryRefused = world.screen(ScreenKind::Optimizer).entryRefused = false;
        }
    }
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(Tree, UpkeepByRecordNameKeepsTheHighlight) {
    p.treeNodeClicked(node(TreeNodeKind::Group, "Level A"));
    world.screen(ScreenKind::Groups).page = 2;
    static_cast<ScreenHost&>(p).SelectCurrentTreeNode();
    EXPECT_EQ(shown(), node(TreeNodeKind::GroupPage, "Level A", 2));

    p.AddFeedToTree("Barley", "", "Parameters");
    EXPECT_EQ(world.view.childTexts(node(TreeNodeKind::Feeds))[1], "Barley");
    p.RenameFeedInTree("Barley", "Feeds");
    EXPECT_NE(RecordingView::find(world.view.tree, node(TreeNodeKind::Feed, "Feeds")), nullptr);
    p.RemoveFeedFromTree("Feeds");
    EXPECT_EQ(world.view.childTexts(node(TreeNodeKind::Feeds)), (std::vector<std::string>{
                                                                     world.simulation.FeedsCollection.item(1)->FeedName,
                                                                     "Parameters", "Corn Basis"}));
    // Renaming the group shown moves the highlight with it.
    p.RenameGroupInTree("Level A", "Level B");
    EXPECT_EQ(shown(), node(TreeNodeKind::GroupPage, "Level B", 2));
    EXPECT_NE(RecordingView::find(world.view.tree, node(TreeNodeKind::GroupPage, "Level B", 3)), nullptr);
    p.AddGroupToTree("Heifers", "Level B", "");
    EXPECT_EQ(world.view.childTexts(node(TreeNodeKind::Groups)),
              (std::vector<std::string>{"Default Animal Group", "Level B", "Heifers", "Ration"}));
    p.RemoveGroupFromTree("Level B");
    EXPECT_EQ(shown(), std::nullopt);

    // An unknown neighbour rebuilds the tree from the simulation instead of failing.
    const int rebuilds = world.view.treeRebuilds;
    p.AddGroupToTree("Ghost", "nobody", "");
    EXPECT_EQ(world.view.treeRebuilds, rebuilds + 1);
    EXPECT_EQ(RecordingView::find(world.view.tree, node(TreeNodeKind::Group, "Ghost")), nullptr);
    EXPECT_NE(RecordingView::find(world.view.tree, node(TreeNodeKind::Group, "Level A")), nullptr);
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(Tree, HiddenTreeChangesNothingAndLoadingSelectsNothing) {
    p.MoveTo("Tree");
    EXPECT_FALSE(world.view.treeShown);
    EXPECT_TRUE(world.view.tree.children.empty());
    p.AddFeedToTree("Barley", "", "");
    p.RemoveGroupFromTree("Level A");
    world.simulation.CurrentFeedName = "Corn Basis";
    p.MoveTo("Feeds");
    EXPECT_TRUE(world.view.tree.children.empty());
    EXPECT_EQ(shown(), std::nullopt);
    p.MoveTo("Tree");
    EXPECT_EQ(shown(), node(TreeNodeKind::Feed, "Corn Basis"));
    world.shellState.ProgramLoading = true;
    p.MoveTo("Options");
    EXPECT_EQ(shown(), node(TreeNodeKind::Feed, "Corn Basis"));
    world.shellState.ProgramLoading = false;
}

}  // namespace
}  // namespace vesk::shell
