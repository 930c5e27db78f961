// First and second start in an empty home: folders, window texts, files written at exit.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include "ShellTestSupport.h"
#include "ui/qt/WindowFrame.h"
#include "simulation/SettingsFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;
namespace fs = std::filesystem;

std::vector<std::string> childTexts(const QTreeWidgetItem* item) {
    std::vector<std::string> out;
    for (int i = 0; i < item->childCount(); ++i) out.push_back(item->child(i)->text(0).toStdString());
    return out;
}

TEST(FirstStart, CreatesFoldersAndShowsTheMainWindowTexts) {
    ShellWorld world;
    MainWindow& w = world.start();

    for (const char* sub : {"", "Simulations", "Feed Libraries", "Feed Collections", "Feed Mixes"})
        EXPECT_TRUE(fs::is_directory(world.home->documents() / sub)) << sub;
    EXPECT_TRUE(fs::is_directory(world.home->veskData()));

    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle().toStdString(), "Vesk - Vesk Default Simulation Data File.vsks");
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
    EXPECT_EQ(w.statusLocation().toStdString(), "Simulation Parameters");
    EXPECT_EQ(w.statusText().toStdString(), "Ready");
    EXPECT_FALSE(world.flags().ProgramLoading);
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    EXPECT_EQ(w.shownScreen(), world.screen(ScreenKind::Parameters).widget());

    // Toolbar: twelve buttons with their captions, Parameters pressed.
    std::vector<std::string> captions;
    for (QAction* a : w.toolbar()->actions())
        if (!a->isSeparator()) captions.push_back(a->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"New", "Open", "Save", "Save as", "Parameters", "Feeds", "Groups",
                                                  "Inputs", "Reports", "Optimizer", "Options", "Help"}));
    EXPECT_EQ(w.toolbar()->actions().size(), 18);
    for (const char* key : {"New", "Open", "Save", "SaveAs", "Parameters", "Feeds", "Groups", "Inputs", "Reports",
                            "Optimizer", "Options", "Help"})
        EXPECT_EQ(w.toolbarAction(key)->isChecked(), std::string(key) == "Parameters") << key;

    // Tree of the default simulation.
    ASSERT_FALSE(w.tree()->isHidden());
    const QTreeWidgetItem* root = w.tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0).toStdString(), "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(childTexts(root), (std::vector<std::string>{"Parameters", "Feeds", "Mixes", "Groups"}));
    EXPECT_EQ(childTexts(root->child(0)),
              (std::vector<std::string>{"Metric Units", "Dry Matter Basis", "Level 2 Solution", "Calorie Units"}));
    EXPECT_EQ(childTexts(root->child(1)), (std::vector<std::string>{"Corn Sil. 40% GR - Medium grnd (308)"}));
    EXPECT_EQ(childTexts(root->child(3)), (std::vector<std::string>{"Default Animal Group"}));
    EXPECT_EQ(childTexts(root->child(3)->child(0)),
              (std::vector<std::string>{"Description", "Production", "Management & Environment", "Ration"}));
    EXPECT_TRUE(w.tree()->currentItem() == root->child(0));

    // Menus: the View toggles name the settings in force; the check marks.
    EXPECT_EQ(w.menuAction("mnuUnits")->text().toStdString(), "Metric &Units");
    EXPECT_EQ(w.menuAction("mnuLevel")->text().toStdString(), "&Level 2 Solution");
    EXPECT_TRUE(w.menuAction("mnuTree")->isChecked());
    EXPECT_TRUE(w.menuAction("mnuAutoSave")->isChecked());

    // Base feed libraries, standard options.
    ASSERT_EQ(world.settings().NumFeedLibraries, 4);
    EXPECT_EQ(world.settings().FeedLibraries[0].LibraryName, "Pelto Feed Library");
    EXPECT_EQ(world.settings().CurrentFeedLibrary.LibraryName, "Pelto Feed Library");
    EXPECT_FLOAT_EQ(world.settings().MPUtilMilkFactor, 0.65f);

    // Exit: the quit question, then settings and default simulation are on disk.
    EXPECT_FALSE(fs::exists(world.home->settingsFile()));
    world.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(world.prompts.lastMessage().text, "Are you sure you wish to quit?");
    EXPECT_EQ(world.prompts.lastMessage().title, "Confirm Exit");
    EXPECT_TRUE(fs::exists(world.home->settingsFile()));
    EXPECT_TRUE(fs::exists(world.home->defaultSimulation()));
    EXPECT_EQ(world.trapped, 0);
}

// The log lies beside the settings, in the application-data folder the start-up finds, whatever
// folder the program starts from: an XDG_DATA_HOME that is not an absolute path names no folder,
// so nothing goes below the working folder.
TEST(FirstStart, TheLogLiesBesideTheSettingsWhereverTheProgramStarts) {
    QTemporaryDir startedFrom;
    ASSERT_TRUE(startedFrom.isValid());
    const testing::WorkingFolder cd(startedFrom.path());
    auto home = std::make_shared<testing::TempHome>();
    qputenv("XDG_DATA_HOME", "share");
    {
        ShellWorld world(home);
        MainWindow& w = world.start();
        EXPECT_EQ(fs::path(world.flags().AppDataFolder), home->appData());
        ASSERT_TRUE(world.program->errorTrap.LogEvent("Error 53 in a test"));
        EXPECT_TRUE(fs::exists(logFilePath(home->appData())));
        world.prompts.queueAnswer(ui::Answer::OK);
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(fs::exists(home->settingsFile()));
    }
    home->activate();
    EXPECT_TRUE(fs::is_empty(startedFrom.path().toStdString()));
}

TEST(SecondStart, ReloadsSettingsAndTheDefaultSimulation) {
    std::shared_ptr<testing::TempHome> home;
    {
        ShellWorld first;
        home = first.home;
        first.start();
        // Changes that must survive: a view setting, a setting, a comment.
        first.window->MoveTo("Units");
        first.settings().ShowToolbarText = false;
        first.sim().SimulationComments = "kept across runs";
        first.prompts.queueAnswer(ui::Answer::OK);
        ASSERT_TRUE(first.window->close());
    }
    ShellWorld second(home);
    MainWindow& w = second.start();
    EXPECT_TRUE(second.prompts.messages().empty()) << second.prompts.lastMessage().text;
    EXPECT_FALSE(second.sim().MetricUnits);
    EXPECT_EQ(second.sim().SimulationComments, "kept across runs");
    EXPECT_FALSE(second.settings().ShowToolbarText);
    EXPECT_EQ(w.toolbarAction("SaveAs")->text().toStdString(), "");
    EXPECT_EQ(w.menuAction("mnuUnits")->text().toStdString(), "English &Units");
    EXPECT_EQ(w.tree()->topLevelItem(0)->child(0)->child(0)->text(0).toStdString(), "English Units");
    EXPECT_EQ(w.windowTitle().toStdString(), "Vesk - Vesk Default Simulation Data File.vsks");
}

}  // namespace
}  // namespace vesk::shell

namespace vesk::shell {
namespace {

// The stored placement, fitted to the screen by the presenter, is where the window goes.
TEST(WindowPlacement, TheFittedPlacementIsApplied) {
    ShellWorld world;
    MainWindow& w = world.start();
    struct Case {
        int32_t state, left, top, width, height;
    };
    const Case cases[] = {
        {0, 300, 450, 13000, 9000}, {0, 0, -5, 0, -1}, {7, 300, 450, 13000, 9000},
        {0, 600, 300, 90000, 60000},  // larger than any screen
        {1, 300, 450, 13000, 9000},   {2, 300, 450, 13000, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        w.showNormal();
        ProgramSettings& s = world.settings();
        s.MainWindowState = c.state;
        s.MainWindowLeft = c.left;
        s.MainWindowTop = c.top;
        s.MainWindowWidth = c.width;
        s.MainWindowHeight = c.height;
        WindowFitInput in = w.screenArea();
        in.stored = {c.state, double(c.left), double(c.top), double(c.width), double(c.height)};
        const WindowFit fit = fitMainWindow(in);
        w.presenter().applyStoredPlacement();
        EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), fit.maximized);
        EXPECT_EQ(w.minimumSize(), QSize(fit.minimum.width, fit.minimum.height));
        if (!fit.maximized) {
            EXPECT_EQ(w.geometry(), QRect(fit.x + fit.frame.left, fit.y + fit.frame.top, fit.size.width,
                                          fit.size.height));
        }
    }
    EXPECT_EQ(world.trapped, 0);
}

TEST(WindowPlacement, ThePlacementWrittenAtExitIsReadBack) {
    std::shared_ptr<testing::TempHome> home;
    WindowFit expected;
    {
        ShellWorld first;
        home = first.home;
        MainWindow& w = first.start();
        w.resize(w.minimumSize() + QSize(3, 2));
        w.move(20, 30);
        // What the next start makes of the placement written at exit, on this screen.
        WindowFitInput in = w.screenArea();
        in.stored = w.windowPlacement();
        expected = fitMainWindow(in);
        first.prompts.queueAnswer(ui::Answer::OK);
        ASSERT_TRUE(w.close());
    }
    ShellWorld second(home);
    MainWindow& w = second.start();
    // Placed before it shows, the frame's corner goes where the fit put it.
    EXPECT_EQ(ui::qt::framedGeometry(w).topLeft(), QPoint(expected.x, expected.y));
    // The offscreen platform's screen is narrower than the window's least width and frame.
    if (QGuiApplication::platformName() == "xcb") {
        EXPECT_EQ(w.size(), QSize(expected.size.width, expected.size.height));
    }
}

// A screen that fails as it is first shown.
class FailingScreen : public testing::RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    void enter() override { throw basic::VbError(basic::vberr::kInvalidProcedureCall); }
};

TEST(Initialisation, AnErrorIsLoggedAndNeverLeavesTheProgramLoading) {
    ShellWorld world;
    world.registry.add(ScreenKind::Parameters, [&](AppState& state, ScreenHost&) -> std::unique_ptr<Screen> {
        return std::make_unique<FailingScreen>(ScreenKind::Parameters, state, world.log);
    });
    MainWindow& w = world.start();
    EXPECT_GE(world.trapped, 1);
    EXPECT_FALSE(world.flags().ProgramLoading);
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    EXPECT_TRUE(w.isVisible());
    std::ifstream log(world.home->veskData() / "Vesk.LOG");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("frmVesk.StartUp"), std::string::npos) << text.str();
}

TEST(Initialisation, SettingsListingSixLibrariesKeepRowsFiveAndSix) {
    std::shared_ptr<testing::TempHome> home;
    {
        ShellWorld first;
        home = first.home;
        first.start();
        auto& libs = first.settings().FeedLibraries;
        libs[0].LibraryName = "Renamed";
        libs.push_back({"Fifth", "fifth.db", "/data/libs", "secret"});
        libs.push_back({"Sixth", "sixth.db", "/data/libs", ""});
        first.settings().NumFeedLibraries = 6;
        first.settings().MPUtilMilkFactor = 0.7f;
        first.prompts.queueAnswer(ui::Answer::OK);
        ASSERT_TRUE(first.window->close());
    }
    ShellWorld second(home);
    second.start();
    const auto& libs = second.settings().FeedLibraries;
    ASSERT_EQ(second.settings().NumFeedLibraries, 6);
    ASSERT_EQ(libs.size(), 6u);
    EXPECT_EQ(libs[0].LibraryName, "Pelto Feed Library");
    EXPECT_EQ(libs[3].LibraryName, "User-Created Feeds Library");
    EXPECT_EQ(libs[4].LibraryName, "Fifth");
    EXPECT_EQ(libs[4].LibraryPassword, "");
    EXPECT_EQ(libs[5].LibraryFileName, "sixth.db");
    EXPECT_FLOAT_EQ(second.settings().MPUtilMilkFactor, 0.65f);
}

TEST(Initialisation, ADamagedSettingsFileGivesTheMessageAndAFirstStart) {
    testing::ensureApp();
    auto home = std::make_shared<testing::TempHome>();
    std::filesystem::create_directories(home->veskData());
    std::ofstream(home->settingsFile()) << "garbage\r\n";
    ShellWorld world(home);
    MainWindow& w = world.start();
    EXPECT_EQ(world.prompts.lastMessage().title, "Cannot Load Default Settings Data File");
    EXPECT_EQ(w.windowTitle().toStdString(), "Vesk - Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(world.settings().NumFeedLibraries, 4);
    EXPECT_TRUE(world.settings().AutoSaveOnExit);
}

}  // namespace
}  // namespace vesk::shell
