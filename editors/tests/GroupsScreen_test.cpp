// The animal group screen as the shell drives it: set-up, group and page switches, Run
// Computations, quick reports and the create-group dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GroupsFixture.h"
#include "basic/NumberText.h"
#include "editors/CreateGroupDialog.h"

namespace vesk::editors {
namespace {

using testing::GroupsWorld;

TEST(GroupsScreen, SetUpShowsTheCurrentGroupOnItsLastPage) {
    GroupsWorld w;
    w.addGroup("Cows");
    w.addGroup("Steers", "Growing/Finishing");
    w.sim.CurrentGroupName = "Steers";
    w.settings.CurrentInputsTab = 2;
    w.screen.SetUpInputs();
    EXPECT_EQ(w.screen.cboAnimalGroup.entries,
              (std::vector<std::string>{"Default Animal Group", "Cows", "Steers"}));
    EXPECT_EQ(w.screen.cboAnimalGroup.text, "Steers");
    EXPECT_EQ(w.screen.currentPage, 2);
    EXPECT_EQ(w.c().cboAnimalType.text, "Growing/Finishing");
    EXPECT_FALSE(w.screen.StartUp);
    // The set-up runs the model once, from the ration page's fill.
    EXPECT_GT(w.group("Steers").PredictedDMI, 0);
    EXPECT_EQ(w.screen.currentLocation(), "Steers - Management & Environment Inputs");
}

TEST(GroupsScreen, GroupSwitchWritesTheOldPageAndRunsTheNewGroup) {
    GroupsWorld w;
    auto& cows = w.addGroup("Cows");
    auto& steers = w.addGroup("Steers", "Growing/Finishing");
    w.sim.CurrentGroupName = "Cows";
    w.settings.CurrentInputsTab = 0;
    w.screen.SetUpInputs();
    w.c().txtAge.type("50");
    steers.PredictedDMI = 0;
    w.groupsShell.calls.clear();
    w.screen.selectGroup("Steers");
    EXPECT_EQ(cows.Age, 50);
    EXPECT_EQ(w.sim.CurrentGroupName, "Steers");
    EXPECT_GT(steers.PredictedDMI, 0);
    EXPECT_EQ(w.c().cboAnimalType.text, "Growing/Finishing");
    EXPECT_EQ(w.groupsShell.calls,
              (std::vector<std::string>{"SelectCurrentTreeNode()", "SetStatusBar(|)", "SetViewMenuCaptions()"}));
}

// An amount still being typed on the ration page goes into the group it was typed for before
// another group is shown; one refused keeps that group, and the list names it again.
TEST(GroupsScreen, AGroupSwitchEndsTheAmountBeingTypedFirst) {
    GroupsWorld w;
    auto& cows = w.addGroup("Cows");
    auto& steers = w.addGroup("Steers", "Growing/Finishing");
    w.sim.CurrentGroupName = "Cows";
    w.settings.CurrentInputsTab = 3;
    w.screen.SetUpInputs();
    const std::string feed = w.sim.FeedsCollection.item(1)->FeedName;
    const float steersHad = steers.QtyFed.item(feed);
    grid::Grid& g = w.screen.grid.model();
    g.setCurrent(1, 1);
    ASSERT_TRUE(g.beginEdit("7"));
    w.screen.selectGroup("Steers");
    EXPECT_FLOAT_EQ(cows.QtyFed.item(feed), 7);
    EXPECT_FLOAT_EQ(steers.QtyFed.item(feed), steersHad);
    EXPECT_EQ(w.sim.CurrentGroupName, "Steers");

    g.setCurrent(1, 1);
    ASSERT_TRUE(g.beginEdit("7x"));
    w.screen.selectGroup("Cows");
    EXPECT_EQ(w.prompts.lastMessage().text, "You can only enter numbers and a decimal point.");
    EXPECT_EQ(w.sim.CurrentGroupName, "Steers");
    EXPECT_EQ(w.screen.cboAnimalGroup.text, "Steers");
    EXPECT_FLOAT_EQ(steers.QtyFed.item(feed), steersHad);
    EXPECT_FLOAT_EQ(cows.QtyFed.item(feed), 7);
}

TEST(GroupsScreen, PageSwitchWritesThePageLeftFirst) {
    GroupsWorld w;
    auto& g = w.showGroup("Cows");
    ASSERT_EQ(w.settings.CurrentInputsTab, 0);
    w.c().txtAge.type("52");
    w.groupsShell.calls.clear();
    w.screen.InputsTabs_Click(1);
    EXPECT_EQ(g.Age, 52);
    EXPECT_EQ(w.settings.CurrentInputsTab, 1);
    EXPECT_EQ(w.groupsShell.calls.front(), "SetStatusBar(|Working...)");
    EXPECT_EQ(w.groupsShell.calls.back(), "SetStatusBar(|)");
    // Hidden: nothing is written.
    w.c().txtMilkFat.type("4.5");
    w.screen.visible = false;
    w.screen.RetrieveInputs(g);
    EXPECT_FLOAT_EQ(g.MilkFat, 3.9f);
    w.screen.visible = true;
    w.screen.RetrieveInputs(g);
    EXPECT_FLOAT_EQ(g.MilkFat, 4.5f);
}

// A units or basis switch asks first on the ration page, where it would reset the Predicted
// Intake; elsewhere it stores the page and goes on without a question.
TEST(GroupsScreen, UnitsAndBasisSwitchesAskOnTheRationPage) {
    struct Case {
        int page;
        GroupsScreen::ViewSwitch what;
        ui::Answer answer;
        const char* asked;  // "" when no question
        bool goesOn;
    };
    const std::string tail = "the current specified intake.\r\rDo you wish to continue?";
    const Case cases[] = {
        {3, GroupsScreen::ViewSwitch::Units, ui::Answer::OK,
         "Switching the program's units now will reset the Predicted Intake to ", true},
        {3, GroupsScreen::ViewSwitch::Units, ui::Answer::Cancel,
         "Switching the program's units now will reset the Predicted Intake to ", false},
        {3, GroupsScreen::ViewSwitch::Basis, ui::Answer::Cancel,
         "Changing the Ration Basis now will reset the Predicted Intake to ", false},
        {1, GroupsScreen::ViewSwitch::Units, ui::Answer::Cancel, "", true},
        {0, GroupsScreen::ViewSwitch::Basis, ui::Answer::Cancel, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.asked);
        GroupsWorld w;
        auto& g = w.showGroup("Cows");
        w.screen.InputsTabs_Click(c.page);
        const float age = g.Age, milk = g.MilkProduction;
        if (c.page == 3) w.c().txtPredIntake.type("23.5 kg/d");
        if (c.page == 1) w.c().txtMilkProduction.type("41.0 kg/d");
        if (c.page == 0) w.c().txtAge.type("63");
        const size_t before = w.prompts.messages().size();
        w.prompts.queueAnswer(c.answer);
        EXPECT_EQ(w.screen.BeforeViewSwitch(c.what), c.goesOn);
        if (*c.asked) {
            ASSERT_EQ(w.prompts.messages().size(), before + 1);
            EXPECT_EQ(w.prompts.lastMessage().text, c.asked + tail);
            EXPECT_EQ(w.prompts.lastMessage().title, "Warning");
        } else {
            EXPECT_EQ(w.prompts.messages().size(), before);
        }
        // Stored when it goes on, left alone when the user declined.
        EXPECT_EQ(g.Age, c.page == 0 ? 63.0f : age);
        EXPECT_EQ(g.MilkProduction, c.page == 1 ? 41.0f : milk);
        if (c.page == 3 && !c.goesOn) {
            EXPECT_EQ(w.c().txtPredIntake.text, "23.5 kg/d");
        }
    }
}

TEST(GroupsScreen, RunComputationsOnAnEmptyRation) {
    GroupsWorld w;
    auto& g = w.showGroup("Empty", "Lactating Dairy Cow", false);
    g.TotalDMFed = 5;  // stale
    w.screen.cmdCompute_Click();
    EXPECT_EQ(g.TotalDMFed, 0);
    EXPECT_EQ(w.screen.summary.captions[3], "No Ration Specified");
}

TEST(GroupsScreen, OptimizerButtonFollowsTheShellsAnswer) {
    GroupsWorld w;
    w.showGroup("Cows");
    w.groupsShell.moveToResult = "Groups";
    w.groupsShell.calls.clear();
    w.screen.cmdGoToLPOptimizer_Click();
    EXPECT_EQ(w.groupsShell.calls[0], "MoveTo(Optimizer)");
    EXPECT_EQ(w.groupsShell.calls[1], "SetUpButtons(Groups)");
}

// ---- Quick reports ----

TEST(QuickReports, ListByLevelAndNoRationRefusal) {
    GroupsWorld w;
    w.sim.LevelOneSolution = true;
    w.showGroup("Empty", "Lactating Dairy Cow", false);
    ASSERT_EQ(w.screen.cboQuickPrint.entries.size(), 15u);
    EXPECT_EQ(w.screen.cboQuickPrint.entries[0], "One Page Summary");
    EXPECT_EQ(w.screen.cboQuickPrint.entries[4], "Diet Summary");
    EXPECT_EQ(w.screen.cboQuickPrint.text, "Summary Report");
    w.screen.cmdQuickView_Click();
    EXPECT_EQ(w.prompts.lastMessage().text, "Reports cannot be generated for an animal group without a ration.");
    EXPECT_EQ(w.prompts.lastMessage().title, "No Ration Defined");
    EXPECT_FALSE(w.screen.previewShowing);
    w.sim.LevelOneSolution = false;
    w.screen.FillRationInput(w.current());
    EXPECT_EQ(w.screen.cboQuickPrint.entries.size(), 24u);
}

TEST(QuickReports, ViewBuildsTheReportAndReturnGoesBack) {
    GroupsWorld w;
    w.showGroup("Cows");
    w.screen.cboQuickPrint.text = "One Page Summary";
    w.screen.cmdQuickView_Click();
    EXPECT_TRUE(w.screen.previewShowing);
    ASSERT_TRUE(w.vp.finished());
    EXPECT_GT(w.vp.journal().pages().size(), 0u);
    w.screen.cmdCancel_Click();
    EXPECT_FALSE(w.screen.previewShowing);
    EXPECT_EQ(w.vp.Orientation(), 0);
}

TEST(QuickReports, ExportAddsTheExtensionAndAsksBeforeReplacing) {
    GroupsWorld w;
    w.showGroup("Cows");
    const auto folder = std::filesystem::temp_directory_path() / "vesk-groups-export";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<ui::FileDialogOptions> asked;
    std::string answer = (folder / "cows").string();
    w.screen.saveDialog = [&](const ui::FileDialogOptions& o) {
        asked.push_back(o);
        return answer;
    };
    w.screen.documentsFolder = "/home/someone/Documents";
    w.screen.cmdExportReport_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filterIndex, 2);
    EXPECT_EQ(asked[0].initialFolder, "/home/someone/Documents/Kelmor/Vesk Files");
    EXPECT_TRUE(std::filesystem::exists(folder / "cows.rtf"));
    EXPECT_EQ(w.prompts.lastMessage().text, "Report Saved in RTF Format");

    // The same name again: asked, and "No" keeps the file.
    std::ofstream(folder / "cows.rtf") << "keep";
    w.prompts.queueAnswer(ui::Answer::No);
    w.screen.cmdExportReport_Click();
    EXPECT_EQ(w.prompts.lastMessage().buttons, ui::Buttons::YesNo);
    std::ifstream in(folder / "cows.rtf");
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "keep");

    // A cancelled dialog says nothing.
    const size_t messages = w.prompts.messages().size();
    answer.clear();
    w.screen.cmdExportReport_Click();
    EXPECT_EQ(w.prompts.messages().size(), messages);
    std::filesystem::remove_all(folder);
}

// ---- Create-group dialog ----

TEST(CreateGroup, NewGroupsOfTheChosenTypeWithUniqueNames) {
    GroupsWorld w;
    std::vector<std::string> calls;
    CreateGroupHooks hooks;
    hooks.retrieveParameters = [&] { calls.push_back("RetrieveData"); };
    hooks.addGroupToTree = [&](const std::string& n) { calls.push_back("AddGroupToTree " + n); };
    hooks.setViewMenuCaptions = [&] { calls.push_back("SetViewMenuCaptions"); };
    hooks.renameCurrentGroup = [&] { calls.push_back("Rename " + w.sim.CurrentGroupName); };
    hooks.setUpParameters = [&] { calls.push_back("SetUp"); };

    CreateGroupDialog dialog;
    EXPECT_EQ(dialog.cmdCreateGroup_Click(w.sim, hooks), "Default Animal Group #2");
    EXPECT_EQ(w.sim.findGroup("Default Animal Group #2")->AnimalType, "Lactating Dairy Cow");
    EXPECT_EQ(calls, (std::vector<std::string>{"RetrieveData", "AddGroupToTree Default Animal Group #2",
                                               "SetViewMenuCaptions", "Rename Default Animal Group #2", "SetUp"}));
    dialog.selected = 4;
    EXPECT_EQ(dialog.cmdCreateGroup_Click(w.sim, hooks), "Default Animal Group #3");
    const AnimalGroupClass& g = *w.sim.findGroup("Default Animal Group #3");
    EXPECT_EQ(g.AnimalType, "Growing/Finishing");
    EXPECT_EQ(g.SBW, 400);
    EXPECT_EQ(w.sim.CurrentGroupName, "Default Animal Group #3");
    EXPECT_EQ(w.sim.AnimalGroupsCollection.item(w.sim.AnimalGroupsCollection.count())->Name, g.Name);
    EXPECT_EQ(g.QtyFed.count(), w.sim.FeedsCollection.count());
    for (float q : g.QtyFed) EXPECT_EQ(q, 0);
    EXPECT_EQ(g.IntakeScalar, 1);
}

// A group made by Create Group carries its type's full weight, not the default group's 661.5 kg: a
// run straight after (its Description page never stored) gives what the group screen's weights give.
TEST(CreateGroup, EachTypeSetsItsFullWeightWithItsShrunkWeight) {
    for (int type = 0; type < 5; ++type) {
        GroupsWorld w;
        CreateGroupDialog dialog;
        dialog.selected = type;
        const std::string name = dialog.cmdCreateGroup_Click(w.sim, {});
        AnimalGroupClass& made = *w.sim.findGroup(name);
        SCOPED_TRACE(made.AnimalType);
        EXPECT_EQ(made.FBW, static_cast<float>(static_cast<double>(made.SBW) / 0.96));

        // The same group given its weight on the group screen: another weight and the default
        // group's full weight before, the made group's shrunk weight typed on its Description page.
        auto twin = std::make_shared<AnimalGroupClass>(made);
        twin->Name = "Twin";
        twin->SBW = made.SBW + 10;
        twin->FBW = 661.5f;
        w.sim.AnimalGroupsCollection.add(twin, twin->Name);
        w.showGroup("Twin");
        ASSERT_FALSE(w.c().optFBW);
        w.c().txtBodyWeight.type(basic::textForm(made.SBW));
        ASSERT_TRUE(w.pages().RetrieveDescription(*twin));
        ASSERT_EQ(twin->SBW, made.SBW);
        EXPECT_EQ(twin->FBW, made.FBW);
        w.feed(made, w.standardRation());
        w.feed(*twin, w.standardRation());
        ASSERT_EQ(w.run(name), "OK");
        ASSERT_EQ(w.run("Twin"), "OK");
        EXPECT_EQ(made.ACT, twin->ACT);
        EXPECT_EQ(made.NEm_NS, twin->NEm_NS);
        EXPECT_EQ(made.PredDMI, twin->PredDMI);
    }
}

}  // namespace
}  // namespace vesk::editors
