// First and second start in an empty home: folders, what the window shows, the placement, and
// initialisation that fails.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PresenterWorld.h"
#include "basic/VbError.h"

namespace vesk::shell {
namespace {

using headless::PresenterWorld;
namespace fs = std::filesystem;

TEST(FirstStart, CreatesFoldersAndShowsTheMainWindowTexts) {
    PresenterWorld world;
    world.start();

    for (const char* sub : {"", "Simulations", "Feed Libraries", "Feed Collections", "Feed Mixes"})
        EXPECT_TRUE(fs::is_directory(world.documents() / sub)) << sub;
    EXPECT_TRUE(fs::is_directory(world.veskData()));

    const auto& view = world.view;
    EXPECT_TRUE(view.visible);
    // One blank after the dash, as every file command writes it.
    EXPECT_EQ(view.caption, "Vesk - Vesk Default Simulation Data File.vsks");
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
    EXPECT_EQ(view.location, "Simulation Parameters");
    EXPECT_EQ(view.status, "Ready");
    EXPECT_FALSE(world.shellState.ProgramLoading);
    EXPECT_TRUE(world.shellState.ParametersScreenActive);
    EXPECT_EQ(view.shownScreen, &world.screen(ScreenKind::Parameters));
    EXPECT_EQ(view.pressed, "Parameters");
    EXPECT_TRUE(view.toolbarCaptions);

    // The tree of the default simulation, its Parameters node highlighted.
    ASSERT_TRUE(view.treeShown);
    EXPECT_EQ(view.tree.text, "Vesk Default Simulation Data File.vsks");
    auto& v = world.view;
    EXPECT_EQ(v.childTexts({TreeNodeKind::Root, {}, -1}), (std::vector<std::string>{"Parameters", "Feeds", "Mixes", "Groups"}));
    EXPECT_EQ(v.childTexts({TreeNodeKind::Parameters, {}, -1}),
              (std::vector<std::string>{"Metric Units", "Dry Matter Basis", "Level 2 Solution", "Calorie Units"}));
    EXPECT_EQ(v.childTexts({TreeNodeKind::Feeds, {}, -1}),
              (std::vector<std::string>{"Corn Sil. 40% GR - Medium grnd (308)"}));
    EXPECT_EQ(v.childTexts({TreeNodeKind::Groups, {}, -1}), (std::vector<std::string>{"Default Animal Group"}));
    EXPECT_EQ(view.currentNode, (TreeNodeRef{TreeNodeKind::Parameters, {}, -1}));

    // Menus: the View toggles name the settings in force; the check marks.
    EXPECT_EQ(v.menu["mnuUnits"].text, "Metric Units");
    EXPECT_EQ(v.menu["mnuLevel"].text, "Level 2 Solution");
    EXPECT_TRUE(v.menu["mnuTree"].checked);
    EXPECT_TRUE(v.menu["mnuAutoSave"].checked);

    // Base feed libraries, standard options.
    ASSERT_EQ(world.settings.NumFeedLibraries, 4);
    EXPECT_EQ(world.settings.FeedLibraries[0].LibraryName, "Pelto Feed Library");
    EXPECT_EQ(world.settings.CurrentFeedLibrary.LibraryName, "Pelto Feed Library");
    EXPECT_FLOAT_EQ(world.settings.MPUtilMilkFactor, 0.65f);

    // Nothing stored: the standard size, fitted to the screen.
    ASSERT_TRUE(view.placed);
    EXPECT_FALSE(view.placed->maximized);
    EXPECT_EQ(view.placed->size, (PixelSize{933, 700}));

    // Exit: the quit question, then settings and default simulation are on disk.
    EXPECT_FALSE(fs::exists(world.settingsFile()));
    world.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(world.presenter->closeRequested());
    EXPECT_EQ(world.prompts.lastMessage().text, "Are you sure you wish to quit?");
    EXPECT_EQ(world.prompts.lastMessage().title, "Confirm Exit");
    EXPECT_TRUE(fs::exists(world.settingsFile()));
    EXPECT_TRUE(fs::exists(world.defaultSimulation()));
    EXPECT_EQ(world.trapped, 0);
}

TEST(SecondStart, ReloadsSettingsTheDefaultSimulationAndThePlacement) {
    std::shared_ptr<headless::TempFolder> home;
    {
        PresenterWorld first;
        home = first.home;
        first.start();
        // Changes that must survive: a view setting, a setting, a comment, the window's place.
        first.presenter->MoveTo("Units");
        first.settings.ShowToolbarText = false;
        first.simulation.SimulationComments = "kept across runs";
        first.view.placement = {0, 3000, 1500, 15000, 9000};
        first.prompts.queueAnswer(ui::Answer::OK);
        ASSERT_TRUE(first.presenter->closeRequested());
    }
    PresenterWorld second(home);
    second.start();
    EXPECT_TRUE(second.prompts.messages().empty()) << second.prompts.lastMessage().text;
    EXPECT_FALSE(second.simulation.MetricUnits);
    EXPECT_EQ(second.simulation.SimulationComments, "kept across runs");
    EXPECT_FALSE(second.settings.ShowToolbarText);
    EXPECT_FALSE(second.view.toolbarCaptions);
    EXPECT_EQ(second.view.menu["mnuUnits"].text, "English Units");
    EXPECT_EQ(headless::RecordingView::find(second.view.tree, {TreeNodeKind::Units, {}, -1})->text, "English Units");
    EXPECT_EQ(second.view.caption, "Vesk - Vesk Default Simulation Data File.vsks");
    ASSERT_TRUE(second.view.placed);
    EXPECT_EQ(second.view.placed->x, 200);
    EXPECT_EQ(second.view.placed->y, 100);
    EXPECT_EQ(second.view.placed->size, (PixelSize{1000, 600}));
}

// A screen that fails as it is first shown.
class FailingScreen : public headless::RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    void enter() override { throw basic::VbError(basic::vberr::kInvalidProcedureCall); }
};

TEST(Initialisation, AnErrorIsLoggedAndNeverLeavesTheProgramLoading) {
    PresenterWorld world;
    world.presenter->addScreen(std::make_unique<FailingScreen>(ScreenKind::Parameters, world.state, world.log));
    world.start();
    EXPECT_GE(world.trapped, 1);
    EXPECT_FALSE(world.shellState.ProgramLoading);
    EXPECT_TRUE(world.shellState.ParametersScreenActive);
    EXPECT_TRUE(world.view.visible);
    std::ifstream log(world.veskData() / "Vesk.LOG");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("frmVesk.StartUp"), std::string::npos) << text.str();
}

TEST(Initialisation, SettingsListingSixLibrariesKeepRowsFiveAndSix) {
    std::shared_ptr<headless::TempFolder> home;
    {
        PresenterWorld first;
        home = first.home;
        first.start();
        auto& libs = first.settings.FeedLibraries;
        libs[0].LibraryName = "Renamed";
        libs.push_back({"Fifth", "fifth.db", "/data/libs", "secret"});
        libs.push_back({"Sixth", "sixth.db", "/data/libs", ""});
        first.settings.NumFeedLibraries = 6;
        first.settings.MPUtilMilkFactor = 0.7f;
        first.prompts.queueAnswer(ui::Answer::OK);
        ASSERT_TRUE(first.presenter->closeRequested());
    }
    PresenterWorld second(home);
    second.start();
    const auto& libs = second.settings.FeedLibraries;
    ASSERT_EQ(second.settings.NumFeedLibraries, 6);
    ASSERT_EQ(libs.size(), 6u);
    EXPECT_EQ(libs[0].LibraryName, "Pelto Feed Library");
    EXPECT_EQ(libs[3].LibraryName, "User-Created Feeds Library");
    EXPECT_EQ(libs[4].LibraryName, "Fifth");
    EXPECT_EQ(libs[4].LibraryPassword, "");
    EXPECT_EQ(libs[5].LibraryFileName, "sixth.db");
    EXPECT_FLOAT_EQ(second.settings.MPUtilMilkFactor, 0.65f);
}

TEST(Initialisation, ADamagedSettingsFileGivesTheMessageAndAFirstStart) {
    auto home = std::make_shared<headless::TempFolder>();
    PresenterWorld world(home);
    fs::create_directories(world.veskData());
    std::ofstream(world.settingsFile()) << "garbage\r\n";
    world.start();
    EXPECT_EQ(world.prompts.lastMessage().title, "Cannot Load Default Settings Data File");
    EXPECT_EQ(world.view.caption, "Vesk - Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(world.settings.NumFeedLibraries, 4);
    EXPECT_TRUE(world.settings.AutoSaveOnExit);
}

}  // namespace
}  // namespace vesk::shell
