// The screen manager reached from menu, toolbar and tree; the View toggles; the tree's clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>

#include "ShellTestSupport.h"
#include "simulation/Defaults.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;

std::shared_ptr<FeedClass> feed(const std::string& name, bool mixFeed = false, float percent = 0) {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    f->MixFeed = mixFeed;
    f->MixPercent = percent;
    return f;
}

void addGroup(Simulation& sim, const std::string& name) {
    auto group = General::DefaultAnimalGroup(sim);
    group->Name = name;
    sim.AnimalGroupsCollection.add(group, name);
}

// A simulation whose names look like the tree's own nodes: a feed "Parameters", a feed
// "Corn Basis", a group "Level A", a mix "Groups" with a component "Hay".
void addLookAlikes(Simulation& sim) {
    sim.addFeed(feed("Parameters"));
    sim.addFeed(feed("Corn Basis"));
    auto hay = feed("Hay", true, 0.453f);
    sim.addFeed(hay);
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Groups";
    mix->MixFeeds.add(hay, "Hay");
    sim.MixesCollection.add(mix, "Groups");
    addGroup(sim, "Level A");
    addGroup(sim, "Ration");
}

struct Navigation : ::testing::Test {
    Navigation() {
        world.start();
        w = world.window.get();
        world.log.clear();
    }
    QTreeWidgetItem* node(TreeNodeKind kind, const std::string& name = {}, int page = -1) {
        return w->tree()->node(kind, name, page);
    }
    void click(QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        emit w->tree()->itemClicked(item, 0);
    }
    std::vector<std::string> pressed() const {
        std::vector<std::string> out;
        for (const char* key : {"New", "Open", "Save", "SaveAs", "Parameters", "Feeds", "Groups", "Inputs",
                                "Reports", "Optimizer", "Options", "Help"})
            if (w->toolbarAction(key)->isChecked()) out.push_back(key);
        return out;
    }

    ShellWorld world;
    MainWindow* w = nullptr;
};

// Menu, toolbar and tree reach the same screen, and the screen left stores its edits.
TEST_F(Navigation, MenuToolbarAndTreeReachTheSameScreenAndStoreTheEditsLeft) {
    struct Way {
        const char* name;
        std::function<void(Navigation&)> go;
    };
    const Way ways[] = {
        {"menu", [](Navigation& t) { t.w->menuAction("mnuGroups")->trigger(); }},
        {"toolbar", [](Navigation& t) { t.w->toolbarAction("Groups")->trigger(); }},
        {"tree", [](Navigation& t) { t.click(t.node(TreeNodeKind::Groups)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        w->MoveTo("Parameters");
        world.screen(ScreenKind::Parameters).edit()->setText(QString("typed before ") + way.name);
        world.log.clear();
        way.go(*this);
        EXPECT_TRUE(world.flags().GroupsScreenActive);
        EXPECT_FALSE(world.flags().ParametersScreenActive);
        EXPECT_EQ(w->shownScreen(), world.screen(ScreenKind::Groups).widget());
        EXPECT_EQ(pressed(), std::vector<std::string>{"Groups"});
        EXPECT_EQ(world.sim().SimulationComments, std::string("typed before ") + way.name);
        const std::vector<std::string> expected{"Parameters.leave", "Parameters.store", "Groups.refill",
                                                "Groups.enter"};
        const auto calls = world.calls();
        ASSERT_GE(calls.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), expected);
        EXPECT_EQ(w->statusText().toStdString(), "Ready");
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
        EXPECT_EQ(w->MoveTo(c.target), "OK");
        const auto calls = world.calls(std::string(c.target) + ".");
        const bool refilled = std::find(calls.begin(), calls.end(), std::string(c.target) + ".refill") != calls.end();
        EXPECT_EQ(refilled, c.refilled) << c.target;
        EXPECT_EQ(world.flags().activeScreen(), c.target);
    }
    // The current screen again: nothing happens to it.
    world.log.clear();
    EXPECT_EQ(w->MoveTo("Parameters"), "OK");
    EXPECT_TRUE(world.calls().empty());
    EXPECT_EQ(w->statusLocation().toStdString(), "Simulation Parameters");
}

TEST_F(Navigation, ToolbarButtonStates) {
    w->toolbarButtonClick("Feeds");
    EXPECT_EQ(pressed(), std::vector<std::string>{"Feeds"});
    w->toolbarButtonClick("Feeds");
    EXPECT_EQ(pressed(), std::vector<std::string>{"Feeds"});
    // Help: nothing opens here, the Feeds button stays pressed.
    w->toolbarButtonClick("Help");
    EXPECT_EQ(pressed(), std::vector<std::string>{"Feeds"});
    // Inputs: shown modally; its Return closes it; the current button is pressed again.
    QTimer::singleShot(0, [&] { world.screen(ScreenKind::Inputs).widget()->hide(); });
    w->toolbarButtonClick("Inputs");
    EXPECT_EQ(pressed(), std::vector<std::string>{"Feeds"});
    EXPECT_TRUE(world.flags().FeedsScreenActive);
    w->SetUpButtons("Tree");
    EXPECT_EQ(pressed(), std::vector<std::string>{"Feeds"});
    w->SetUpButtons("nothing");
    EXPECT_TRUE(pressed().empty());
    // Captions off and on again.
    w->SetToolbarText(false);
    EXPECT_EQ(w->toolbarAction("SaveAs")->text().toStdString(), "");
    w->SetToolbarText(true);
    EXPECT_EQ(w->toolbarAction("SaveAs")->text().toStdString(), "Save as");
}

TEST_F(Navigation, MoveToResults) {
    EXPECT_EQ(w->MoveTo("New"), "NEW");
    EXPECT_EQ(w->MoveTo("Open"), "OPEN");
    EXPECT_EQ(w->MoveTo("Save"), "SAVE");
    EXPECT_EQ(w->MoveTo("SaveAs"), "SAVEAS");
    EXPECT_EQ(w->MoveTo("Help"), "Parameters");
    EXPECT_EQ(w->MoveTo("feeds"), "OK");  // letter case counts: nothing happens
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    QTimer::singleShot(0, [&] { world.screen(ScreenKind::Inputs).widget()->hide(); });
    EXPECT_EQ(w->MoveTo("Inputs"), "Parameters");
    EXPECT_EQ(world.calls("Inputs.").front(), "Inputs.refill");
    EXPECT_EQ(world.calls("Parameters.").front(), "Parameters.store");
}

TEST_F(Navigation, MixEditorOpenRefusesSwitcherToolbarAndTree) {
    w->MoveTo("Feeds");
    w->setMixEditorOpen(true);
    EXPECT_EQ(w->shownScreen(), world.screen(ScreenKind::MixFeeds).widget());
    EXPECT_FALSE(w->toolbar()->isEnabled());
    EXPECT_FALSE(w->menu("mnuFile")->menuAction()->isEnabled());
    EXPECT_TRUE(w->menu("mnuHelp")->menuAction()->isEnabled());
    world.prompts.clearRecord();
    EXPECT_EQ(w->MoveTo("Groups"), "");
    EXPECT_EQ(world.prompts.lastMessage().text, "The Toolbar and Tree are not accessible from the Mix Feeds screen.");
    w->toolbarButtonClick("Groups");
    EXPECT_EQ(world.prompts.lastMessage().title, "Cannot Access Toolbar");
    w->treeNodeClicked(TreeNodeRef{TreeNodeKind::Groups, "", -1});
    EXPECT_EQ(world.prompts.lastMessage().text, "The Program Tree is not accessible from the Mix Feeds screen.");
    EXPECT_TRUE(world.flags().FeedsScreenActive);
    w->setMixEditorOpen(false);
    EXPECT_TRUE(w->toolbar()->isEnabled());
    EXPECT_EQ(w->shownScreen(), world.screen(ScreenKind::Feeds).widget());
}

TEST_F(Navigation, ViewTogglesFlipTheFlagNodeAndCaption) {
    w->menuAction("mnuUnits")->trigger();
    EXPECT_FALSE(world.sim().MetricUnits);
    EXPECT_EQ(w->menuAction("mnuUnits")->text().toStdString(), "English Units");
    EXPECT_EQ(node(TreeNodeKind::Units)->text(0).toStdString(), "English Units");
    EXPECT_EQ(world.calls("Parameters."),
              (std::vector<std::string>{"Parameters.beforeViewChange", "Parameters.store", "Parameters.viewChanged"}));

    world.settings().DefaultGroupReportComponents = 5;
    w->menuAction("mnuEnergyUnits")->trigger();
    EXPECT_FALSE(world.sim().CalorieUnits);
    EXPECT_EQ(world.settings().DefaultGroupReportComponents, 0);
    EXPECT_EQ(w->menuAction("mnuEnergyUnits")->text().toStdString(), "Joules Units");

    // On the optimizer: units and basis refused, level carried out without a refill.
    w->MoveTo("Optimizer");
    world.log.clear();
    w->menuAction("mnuBasis")->trigger();
    EXPECT_TRUE(world.sim().DryMatterBasis);
    EXPECT_EQ(world.prompts.lastMessage().title, "Cannot Change Basis");
    EXPECT_EQ(w->menuAction("mnuBasis")->text().toStdString(), "Dry Matter Basis");
    w->menuAction("mnuLevel")->trigger();
    EXPECT_TRUE(world.sim().LevelOneSolution);
    EXPECT_TRUE(world.calls().empty());

    // A screen that keeps the setting (the ration-page warning answered Cancel).
    w->MoveTo("Groups");
    world.screen(ScreenKind::Groups).allowViewChange = false;
    w->MoveTo("Units");
    EXPECT_FALSE(world.sim().MetricUnits);
    EXPECT_EQ(world.calls("Groups.viewChanged").size(), 0u);

    // Hidden tree: the toggles leave no node behind; showing it builds the nodes from the flags.
    w->MoveTo("Tree");
    EXPECT_TRUE(w->tree()->isHidden());
    EXPECT_FALSE(w->menuAction("mnuTree")->isChecked());
    world.screen(ScreenKind::Groups).allowViewChange = true;
    w->MoveTo("Units");
    EXPECT_EQ(w->tree()->topLevelItemCount(), 0);
    w->menuAction("mnuTree")->trigger();
    EXPECT_FALSE(w->tree()->isHidden());
    EXPECT_EQ(node(TreeNodeKind::Units)->text(0).toStdString(), "Metric Units");
    EXPECT_EQ(node(TreeNodeKind::Level)->text(0).toStdString(), "Level 1 Solution");
}

TEST_F(Navigation, TreeClicksGoByNodeKindNeverByText) {
    addLookAlikes(world.sim());
    w->SetUpTree();
    const bool metric = world.sim().MetricUnits, dm = world.sim().DryMatterBasis;
    const bool level1 = world.sim().LevelOneSolution;

    click(node(TreeNodeKind::Feed, "Parameters"));
    EXPECT_TRUE(world.flags().FeedsScreenActive);
    EXPECT_EQ(world.sim().CurrentFeedName, "Parameters");
    click(node(TreeNodeKind::Feed, "Corn Basis"));
    EXPECT_EQ(world.sim().CurrentFeedName, "Corn Basis");
    EXPECT_EQ(world.calls("Feeds.store").size(), 1u);  // the feed left is stored first
    EXPECT_EQ(world.sim().DryMatterBasis, dm);

    // Component "Hay" of the mix named "Groups".
    ASSERT_NE(node(TreeNodeKind::MixComponent, "Hay"), nullptr);
    EXPECT_EQ(node(TreeNodeKind::MixComponent, "Hay")->text(0).toStdString(), "Hay  -  45%");
    click(node(TreeNodeKind::MixComponent, "Hay"));
    EXPECT_EQ(world.sim().CurrentFeedName, "Hay");
    EXPECT_TRUE(world.flags().FeedsScreenActive);
    click(node(TreeNodeKind::Mix, "Groups"));
    EXPECT_TRUE(world.flags().FeedsScreenActive);

    // The group "Level A" is a group, its "Ration" page a page; the group "Ration" a group.
    click(node(TreeNodeKind::Group, "Level A"));
    EXPECT_TRUE(world.flags().GroupsScreenActive);
    EXPECT_EQ(world.sim().CurrentGroupName, "Level A");
    EXPECT_EQ(world.settings().CurrentInputsTab, 0);
    EXPECT_EQ(world.sim().LevelOneSolution, level1);
    click(node(TreeNodeKind::GroupPage, "Ration", 3));
    EXPECT_EQ(world.sim().CurrentGroupName, "Ration");
    EXPECT_EQ(world.screen(ScreenKind::Groups).page, 3);
    click(node(TreeNodeKind::Group, "Level A"));
    EXPECT_EQ(world.sim().CurrentGroupName, "Level A");
    EXPECT_EQ(world.screen(ScreenKind::Groups).page, 3);  // the page shown stays
    w->SetStatusBar("", "");  // as the group editor does after its group changed
    EXPECT_EQ(w->statusLocation().toStdString(), "Level A - Ration Inputs");
    EXPECT_EQ(world.sim().MetricUnits, metric);

    // From another screen a page click sets group and page first.
    w->MoveTo("Parameters");
    world.log.clear();
    click(node(TreeNodeKind::GroupPage, "Level A", 1));
    EXPECT_TRUE(world.flags().GroupsScreenActive);
    EXPECT_EQ(world.settings().CurrentInputsTab, 1);

    // Setting nodes toggle and keep the View menu in step.
    click(node(TreeNodeKind::Level));
    EXPECT_EQ(world.sim().LevelOneSolution, !level1);
    EXPECT_EQ(w->menuAction("mnuLevel")->text(), node(TreeNodeKind::Level)->text(0));

    // The root and "Mixes" do nothing.
    world.log.clear();
    click(node(TreeNodeKind::Root));
    click(node(TreeNodeKind::Mixes));
    EXPECT_TRUE(world.calls().empty());
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(Navigation, TreeUpkeepByRecordName) {
    addLookAlikes(world.sim());
    w->SetUpTree();
    QTreeWidgetItem* feeds = node(TreeNodeKind::Feeds);
    const int before = feeds->childCount();
    w->AddFeedToTree("Barley", "", "Parameters");
    EXPECT_EQ(feeds->child(feeds->indexOfChild(node(TreeNodeKind::Feed, "Parameters")) - 1)->text(0), "Barley");
    w->RenameFeedInTree("Barley", "Feeds");
    EXPECT_NE(node(TreeNodeKind::Feed, "Feeds"), nullptr);
    w->RemoveFeedFromTree("Feeds");
    EXPECT_EQ(feeds->childCount(), before);
    w->RenameGroupInTree("Level A", "Level B");
    QTreeWidgetItem* renamed = node(TreeNodeKind::Group, "Level B");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(TreeNodeRef(ProgramTree::refOf(renamed->child(2))).name, "Level B");
    // An unknown neighbour rebuilds the tree from the simulation instead of failing.
    w->AddGroupToTree("Ghost", "nobody", "");
    EXPECT_EQ(node(TreeNodeKind::Group, "Ghost"), nullptr);
    EXPECT_NE(node(TreeNodeKind::Group, "Level A"), nullptr);
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(Navigation, OptionsMenuPagesAndOptimizerTab) {
    w->menuAction("mnuFeedLibraries")->trigger();
    EXPECT_TRUE(world.flags().OptionsScreenActive);
    EXPECT_EQ(world.screen(ScreenKind::Options).page, 2);
    EXPECT_EQ(pressed(), std::vector<std::string>{"Options"});
    w->menuAction("mnuLP")->trigger();
    EXPECT_TRUE(world.flags().OptimizerScreenActive);
    EXPECT_EQ(world.screen(ScreenKind::Optimizer).page, 0);
    // Refilling the current screen from the optimizer goes back to the parameters.
    w->SetUpCurrentScreen();
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    EXPECT_EQ(pressed(), std::vector<std::string>{"Parameters"});
    EXPECT_EQ(w->statusLocation().toStdString(), "Simulation Parameters");
}

}  // namespace
}  // namespace vesk::shell
