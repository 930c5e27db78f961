// New, Load, Save, Save As and the recent-files list on real files in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "PresenterWorld.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

using headless::PresenterWorld;
namespace fs = std::filesystem;

struct FileCommands : ::testing::Test {
    FileCommands() : p(world.start()) {
        folder = world.home->path() / "sims";
        fs::create_directories(folder);
        world.prompts.clearRecord();
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    SimulationFileContent read(const std::string& file) const {
        SimulationFileReader reader;
        SimulationFileContent content;
        EXPECT_TRUE(reader.read(file, content)) << file;
        return content;
    }
    std::vector<std::string> recent() const {
        std::vector<std::string> out;
        for (const auto& entry : world.view.recent)
            if (entry.visible && !entry.path.empty()) out.push_back(entry.path);
        return out;
    }
    // Saves the simulation as name, as a user would through Save As.
    void saveAs(const std::string& name) {
        world.prompts.queueFile(path(name));
        p.menuCommand("mnuSaveAs");
    }

    PresenterWorld world;
    ShellPresenter& p;
    fs::path folder;
};

TEST_F(FileCommands, SaveAsAppendsTheExtensionAndNamesTheSimulation) {
    saveAs("herd");
    EXPECT_TRUE(fs::exists(path("herd.vsks")));
    EXPECT_EQ(read(path("herd.vsks")).name, "herd");
    EXPECT_EQ(world.view.caption, "Vesk - herd.vsks");
    EXPECT_EQ(world.simulation.SimulationFileName, "herd.vsks");
    EXPECT_EQ(world.simulation.SimulationName, "herd.vsks");
    EXPECT_EQ(world.simulation.SimulationFolder, folder.string() + "/");
    EXPECT_EQ(world.prompts.lastMessage().text, "Simulation Data File Saved");
    EXPECT_EQ(world.prompts.lastMessage().title, "Save File");
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});
    EXPECT_EQ(world.view.tree.text, "herd.vsks");
    const auto dialog = world.prompts.fileDialogs().back();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.options.filterIndex, 2);
    EXPECT_EQ(dialog.options.filter, "All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks");
}

TEST_F(FileCommands, TheExtensionTestIgnoresLetterCase) {
    saveAs("HERD.VSKS");
    EXPECT_TRUE(fs::exists(path("HERD.VSKS")));
    EXPECT_FALSE(fs::exists(path("HERD.VSKS.vsks")));
    EXPECT_EQ(read(path("HERD.VSKS")).name, "HERD");
    EXPECT_EQ(withSimulationExtension("a/b.Vsks"), "a/b.Vsks");
    EXPECT_EQ(withSimulationExtension("a/b.wbs"), "a/b.wbs.vsks");
    EXPECT_EQ(withSimulationExtension("vsks"), "vsks.vsks");
}

TEST_F(FileCommands, CancelledSaveAsChangesNothing) {
    saveAs("herd");
    world.prompts.queueFile("");
    p.saveSimulationAs();
    EXPECT_EQ(world.simulation.SimulationFileName, "herd.vsks");
    EXPECT_EQ(recent().size(), 1u);
    EXPECT_EQ(world.view.caption, "Vesk - herd.vsks");
}

TEST_F(FileCommands, AFailedSaveIsNeverReportedAsSaved) {
    saveAs("herd");
    world.prompts.clearRecord();
    // A folder that does not exist: the retry question, answered Cancel.
    world.prompts.queueFile((folder / "gone" / "other").string());
    world.prompts.queueAnswer(ui::Answer::Cancel);
    p.saveSimulationAs();
    EXPECT_EQ(world.prompts.lastMessage().title, "Path Not Found");
    for (const auto& m : world.prompts.messages()) EXPECT_NE(m.text, "Simulation Data File Saved");
    EXPECT_EQ(world.simulation.SimulationFileName, "herd.vsks");
    EXPECT_EQ(world.simulation.SimulationName, "herd.vsks");
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});
    EXPECT_EQ(world.view.caption, "Vesk - herd.vsks");

    // Save to a folder that went away: nothing changes either, and the simulation still counts
    // as changed.
    world.simulation.SimulationComments = "not saved";
    fs::remove_all(folder);
    world.prompts.queueAnswer(ui::Answer::Cancel);
    p.saveSimulation();
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});
    EXPECT_TRUE(p.changedSinceSaved());
    EXPECT_EQ(world.trapped, 0);
}

// A mix whose total no Single holds cannot be written: the save names the mix and how to mend it,
// writes nothing, and saves once the mix is mended.
TEST_F(FileCommands, AMixTooLargeToKeepIsNamedAndTheSaveWaitsForItsMend) {
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Barley Mix";
    mix->MixTotal = std::numeric_limits<float>::infinity();
    world.simulation.MixesCollection.add(mix, mix->MixName);
    saveAs("herd");
    EXPECT_FALSE(fs::exists(path("herd.vsks")));
    EXPECT_EQ(world.prompts.lastMessage().title, "Error");
    EXPECT_EQ(world.prompts.lastMessage().text,
              "The simulation data file could not be saved.\r\n\r\nThe total of the mix \"Barley Mix\" is too large "
              "to keep. Open it in the mix editor, lower its amounts and save again.");
    for (const auto& m : world.prompts.messages()) EXPECT_EQ(m.text.find("Overflow"), std::string::npos) << m.text;
    EXPECT_TRUE(p.changedSinceSaved());
    mix->MixTotal = 6;
    saveAs("herd");
    ASSERT_TRUE(fs::exists(path("herd.vsks")));
    EXPECT_EQ(read(path("herd.vsks")).mixes.item("Barley Mix")->MixTotal, 6.0f);
}

TEST_F(FileCommands, SaveWritesTheSimulationsOwnFileWithoutAWord) {
    saveAs("herd");
    world.simulation.SimulationComments = "second version";
    world.prompts.clearRecord();
    p.toolbarButtonClick("Save");
    EXPECT_TRUE(world.prompts.messages().empty());
    EXPECT_EQ(read(path("herd.vsks")).comments, "second version");
}

TEST_F(FileCommands, SaveOfAnOlderFileWritesTheVsksFileAndMakesItCurrent) {
    ASSERT_TRUE(SimulationFileWriter().write(path("old.wbs"), world.simulation));
    const auto before = fs::file_size(path("old.wbs"));
    world.prompts.queueFile(path("old.wbs"));
    p.loadSimulation();
    EXPECT_EQ(world.simulation.SimulationFileName, "old.wbs");
    p.saveSimulation();
    EXPECT_TRUE(fs::exists(path("old.wbs.vsks")));
    EXPECT_EQ(fs::file_size(path("old.wbs")), before);
    EXPECT_EQ(world.simulation.SimulationFileName, "old.wbs.vsks");
    EXPECT_EQ(world.view.caption, "Vesk - old.wbs.vsks");
    EXPECT_EQ(recent(), (std::vector<std::string>{path("old.wbs.vsks"), path("old.wbs")}));
}

TEST_F(FileCommands, SaveOfTheDefaultSimulationWritesOnlyTheDefaultFile) {
    world.simulation.SimulationComments = "default state";
    p.saveSimulation();
    EXPECT_EQ(read(world.defaultSimulation().string()).comments, "default state");
    EXPECT_TRUE(world.prompts.messages().empty());
    EXPECT_TRUE(recent().empty());
    EXPECT_EQ(world.view.caption, "Vesk - Vesk Default Simulation Data File.vsks");
}

TEST_F(FileCommands, LoadReplacesTheSimulationAndRecordsTheFile) {
    world.simulation.SimulationComments = "from file";
    world.simulation.MetricUnits = false;
    saveAs("herd");
    world.simulation.SimulationComments = "changed";
    world.simulation.MetricUnits = true;
    p.MoveTo("Groups");
    world.prompts.queueFile(path("herd.vsks"));
    p.toolbarButtonClick("Open");
    EXPECT_EQ(world.simulation.SimulationComments, "from file");
    EXPECT_TRUE(world.shellState.ParametersScreenActive);
    EXPECT_EQ(world.view.menu["mnuUnits"].text, "English Units");
    EXPECT_EQ(world.view.caption, "Vesk - herd.vsks");
    EXPECT_EQ(world.prompts.fileDialogs().back().options.filter,
              "All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks|Pelto Simulation Files (*.wbs)|*.wbs");
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});
    EXPECT_FALSE(p.changedSinceSaved());

    // A file that does not load still enters the list; the default simulation follows.
    std::ofstream(path("junk.vsks")) << "not a simulation\r\n";
    world.prompts.queueFile(path("junk.vsks"));
    p.loadSimulation();
    EXPECT_FALSE(world.prompts.messages().empty());
    EXPECT_EQ(world.simulation.SimulationFileName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(world.view.caption, "Vesk - Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(recent(), (std::vector<std::string>{path("junk.vsks"), path("herd.vsks")}));
    // A listed file keeps its place.
    world.prompts.queueFile(path("herd.vsks"));
    p.loadSimulation();
    EXPECT_EQ(recent(), (std::vector<std::string>{path("junk.vsks"), path("herd.vsks")}));
}

TEST_F(FileCommands, NewSimulationSavesTheOldOneFirstWhenAsked) {
    world.simulation.SimulationComments = "old work";
    p.MoveTo("Feeds");
    world.prompts.queueAnswer(ui::Answer::Yes);
    world.prompts.queueFile(path("old work"));
    world.prompts.queueFile(path("fresh"));
    p.menuCommand("mnuNewSimulation");
    EXPECT_TRUE(world.shellState.ParametersScreenActive);
    EXPECT_EQ(world.view.pressed, "Parameters");
    const SimulationFileContent old = read(path("old work.vsks"));
    EXPECT_EQ(old.name, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(old.comments, "old work");
    EXPECT_EQ(read(path("fresh.vsks")).name, "fresh");
    EXPECT_EQ(world.simulation.SimulationFileName, "fresh.vsks");
    EXPECT_TRUE(world.simulation.SimulationComments.empty());
    EXPECT_EQ(world.view.caption, "Vesk - fresh.vsks");
    EXPECT_TRUE(recent().empty());
    EXPECT_FALSE(p.changedSinceSaved());
    const auto& dialogs = world.prompts.fileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].options.initialFolder, world.documents().string() + "/Simulations/");
    EXPECT_EQ(dialogs[1].options.fileName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(dialogs[1].options.initialFolder, folder.string() + "/");
}

TEST_F(FileCommands, NewSimulationAnsweredNoThenCancelledKeepsTheDefaultSimulation) {
    saveAs("herd");
    world.prompts.queueAnswer(ui::Answer::No);
    world.prompts.queueFile("");
    p.newSimulation();
    EXPECT_EQ(world.simulation.SimulationFileName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(world.view.caption, "Vesk - Vesk Default Simulation Data File.vsks");
    // Cancel at the first question: nothing happens.
    world.simulation.SimulationComments = "kept";
    world.prompts.queueAnswer(ui::Answer::Cancel);
    p.newSimulation();
    EXPECT_EQ(world.simulation.SimulationComments, "kept");
    // Yes, then a failing first save: the current simulation stays.
    world.prompts.queueAnswer(ui::Answer::Yes);
    world.prompts.queueFile((folder / "gone" / "x").string());
    world.prompts.queueAnswer(ui::Answer::Cancel);
    p.newSimulation();
    EXPECT_EQ(world.simulation.SimulationComments, "kept");
    for (const auto& m : world.prompts.messages()) EXPECT_NE(m.title, "Simulation Saved");
}

TEST_F(FileCommands, RecentListKeepsTheTenNewest) {
    for (int i = 1; i <= 11; ++i) saveAs("sim" + std::to_string(i));
    const auto list = recent();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), path("sim11.vsks"));
    EXPECT_EQ(list.back(), path("sim2.vsks"));
    EXPECT_EQ(world.recentStore.value(1), path("sim11.vsks"));
    EXPECT_EQ(world.recentStore.value(10), path("sim2.vsks"));
    // Paths differing in letter case are two entries.
    saveAs("SIM11");
    EXPECT_EQ(recent().front(), path("SIM11.vsks"));

    p.menuCommand("mnuClearRecent");
    EXPECT_TRUE(world.view.recent[0].visible);
    EXPECT_FALSE(world.view.recent[1].visible);
    EXPECT_TRUE(recent().empty());
    EXPECT_TRUE(world.recentStore.values.empty());
    world.prompts.queueFile(path("sim3.vsks"));
    p.loadSimulation();
    EXPECT_EQ(recent(), std::vector<std::string>{path("sim3.vsks")});

    // An entry whose file is gone: the message, no load, the list unchanged.
    fs::remove(path("sim3.vsks"));
    world.prompts.clearRecord();
    p.recentFileChosen(0);
    EXPECT_EQ(world.prompts.lastMessage().text, "File '" + path("sim3.vsks") + "' not found!");
    EXPECT_EQ(world.prompts.lastMessage().title, "Vesk");
    EXPECT_EQ(recent(), std::vector<std::string>{path("sim3.vsks")});
    // An empty entry does nothing.
    p.clearRecentFiles();
    world.prompts.clearRecord();
    p.recentFileChosen(0);
    p.recentFileChosen(9);
    EXPECT_TRUE(world.prompts.messages().empty());
}

TEST_F(FileCommands, RecentEntryLoadsItsFile) {
    world.simulation.SimulationComments = "listed";
    saveAs("herd");
    world.simulation.SimulationComments = "other";
    p.recentFileChosen(0);
    EXPECT_EQ(world.simulation.SimulationComments, "listed");
    EXPECT_EQ(world.prompts.fileDialogs().size(), 1u);  // only the Save As dialog
}

TEST(RecentStore, ANumberTwoWithoutANumberOneShowsNothing) {
    PresenterWorld world;
    world.recentStore.values[2] = "/somewhere/x.vsks";
    world.start();
    EXPECT_EQ(world.view.recent[0].path, "");
    EXPECT_FALSE(world.presenter->OnRecentFilesList("/somewhere/x.vsks"));
}

TEST(CommandLine, TheFileNamedIsLoadedAndRecorded) {
    PresenterWorld maker;
    maker.start();
    maker.simulation.SimulationComments = "from the command line";
    PresenterWorld world;
    const std::string file = (world.home->path() / "cli herd.vsks").string();
    ASSERT_TRUE(SimulationFileWriter().write(file, maker.simulation));
    world.start(file);
    EXPECT_EQ(world.simulation.SimulationComments, "from the command line");
    EXPECT_EQ(world.view.caption, "Vesk - cli herd.vsks");
    EXPECT_TRUE(world.presenter->OnRecentFilesList(file));
    EXPECT_FALSE(world.presenter->changedSinceSaved());
}

}  // namespace
}  // namespace vesk::shell
