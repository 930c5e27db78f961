// New, Load, Save, Save As and the recent-files list on real files in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>

#include <QAction>
#include <QSettings>
#include <QStandardPaths>

#include "ShellTestSupport.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;
namespace fs = std::filesystem;

struct FileCommands : ::testing::Test {
    FileCommands() {
        world.start();
        w = world.window.get();
        folder = world.home->root() / "sims";
        fs::create_directories(folder);
        world.prompts.clearRecord();
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::string nameLine(const std::string& file) const {
        SimulationFileReader reader;
        SimulationFileContent content;
        EXPECT_TRUE(reader.read(file, content)) << file;
        return content.name;
    }
    std::vector<std::string> recent() const {
        std::vector<std::string> out;
        for (int i = 0; i < 10; ++i)
            if (w->recentFileAction(i)->isVisible() && !w->recentFileAction(i)->text().isEmpty())
                out.push_back(w->recentFileAction(i)->text().toStdString());
        return out;
    }
    // Saves the simulation as name, as a user would through Save As.
    void saveAs(const std::string& name) {
        world.prompts.queueFile(path(name));
        w->saveSimulationAs();
    }

    ShellWorld world;
    MainWindow* w = nullptr;
    fs::path folder;
};

TEST_F(FileCommands, SaveAsAppendsTheExtensionAndNamesTheSimulation) {
    saveAs("herd");
    EXPECT_TRUE(fs::exists(path("herd.vsks")));
    EXPECT_EQ(nameLine(path("herd.vsks")), "herd");
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - herd.vsks");
    EXPECT_EQ(world.sim().SimulationFileName, "herd.vsks");
    EXPECT_EQ(world.sim().SimulationName, "herd.vsks");
    EXPECT_EQ(world.sim().SimulationFolder, folder.string() + "/");
    EXPECT_EQ(world.prompts.lastMessage().text, "Simulation Data File Saved");
    EXPECT_EQ(world.prompts.lastMessage().title, "Save File");
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});
    EXPECT_EQ(w->tree()->topLevelItem(0)->text(0).toStdString(), "herd.vsks");
    const auto dialog = world.prompts.fileDialogs().back();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.options.filterIndex, 2);
    EXPECT_EQ(dialog.options.filter, "All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks");
}

TEST_F(FileCommands, AnUpperCaseExtensionCountsAsTheExtension) {
    saveAs("HERD.VSKS");
    EXPECT_TRUE(fs::exists(path("HERD.VSKS")));
    EXPECT_FALSE(fs::exists(path("HERD.VSKS.vsks")));
    EXPECT_EQ(nameLine(path("HERD.VSKS")), "HERD");
    EXPECT_EQ(withSimulationExtension("a/b.Vsks"), "a/b.Vsks");
    EXPECT_EQ(withSimulationExtension("a/b.wbs"), "a/b.wbs.vsks");
}

TEST_F(FileCommands, CancelledSaveAsChangesNothing) {
    saveAs("herd");
    world.prompts.queueFile("");
    w->saveSimulationAs();
    EXPECT_EQ(world.sim().SimulationFileName, "herd.vsks");
    EXPECT_EQ(recent().size(), 1u);
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - herd.vsks");
}

TEST_F(FileCommands, AFailedSaveIsNeverReportedAsSaved) {
    saveAs("herd");
    world.prompts.clearRecord();
    // A folder that does not exist: the retry question, answered Cancel.
    world.prompts.queueFile((folder / "gone" / "other").string());
    world.prompts.queueAnswer(ui::Answer::Cancel);
    w->saveSimulationAs();
    EXPECT_EQ(world.prompts.lastMessage().title, "Path Not Found");
    for (const auto& m : world.prompts.messages()) EXPECT_NE(m.text, "Simulation Data File Saved");
    EXPECT_EQ(world.sim().SimulationFileName, "herd.vsks");
    EXPECT_EQ(world.sim().SimulationName, "herd.vsks");
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - herd.vsks");

    // Save to a folder that went away: nothing changes either.
    fs::remove_all(folder);
    world.prompts.queueAnswer(ui::Answer::Cancel);
    w->saveSimulation();
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(FileCommands, SaveWritesTheSimulationsOwnFile) {
    saveAs("herd");
    world.sim().SimulationComments = "second version";
    world.prompts.clearRecord();
    w->saveSimulation();
    EXPECT_TRUE(world.prompts.messages().empty());
    SimulationFileReader reader;
    SimulationFileContent content;
    ASSERT_TRUE(reader.read(path("herd.vsks"), content));
    EXPECT_EQ(content.comments, "second version");
}

TEST_F(FileCommands, SaveOfAnOlderFileWritesTheVsksFileAndMakesItCurrent) {
    ASSERT_TRUE(SimulationFileWriter().write(path("old.wbs"), world.sim()));
    const auto before = fs::file_size(path("old.wbs"));
    world.prompts.queueFile(path("old.wbs"));
    w->loadSimulation();
    EXPECT_EQ(world.sim().SimulationFileName, "old.wbs");
    w->saveSimulation();
    EXPECT_TRUE(fs::exists(path("old.wbs.vsks")));
    EXPECT_EQ(fs::file_size(path("old.wbs")), before);
    EXPECT_EQ(world.sim().SimulationFileName, "old.wbs.vsks");
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - old.wbs.vsks");
    EXPECT_EQ(recent(), (std::vector<std::string>{path("old.wbs.vsks"), path("old.wbs")}));
}

TEST_F(FileCommands, SaveOfTheDefaultSimulationWritesOnlyTheDefaultFile) {
    world.sim().SimulationComments = "default state";
    w->saveSimulation();
    EXPECT_TRUE(fs::exists(world.home->defaultSimulation()));
    EXPECT_TRUE(world.prompts.messages().empty());
    EXPECT_TRUE(recent().empty());
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk -  Vesk Default Simulation Data File.vsks");
}

TEST_F(FileCommands, LoadReplacesTheSimulationAndRecordsTheFile) {
    world.sim().SimulationComments = "from file";
    world.sim().MetricUnits = false;
    saveAs("herd");
    world.sim().SimulationComments = "changed";
    world.sim().MetricUnits = true;
    w->MoveTo("Groups");
    world.prompts.queueFile(path("herd.vsks"));
    w->loadSimulation();
    EXPECT_EQ(world.sim().SimulationComments, "from file");
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    EXPECT_EQ(w->menuAction("mnuUnits")->text().toStdString(), "English Units");
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - herd.vsks");
    EXPECT_EQ(world.prompts.fileDialogs().back().options.filter,
              "All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks|Pelto Simulation Files (*.wbs)|*.wbs");
    EXPECT_EQ(recent(), std::vector<std::string>{path("herd.vsks")});

    // A file that does not load still enters the list; the default simulation follows.
    std::ofstream(path("junk.vsks")) << "not a simulation\r\n";
    world.prompts.queueFile(path("junk.vsks"));
    w->loadSimulation();
    EXPECT_FALSE(world.prompts.messages().empty());
    EXPECT_EQ(world.sim().SimulationFileName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(recent(), (std::vector<std::string>{path("junk.vsks"), path("herd.vsks")}));
    // A listed file keeps its place.
    world.prompts.queueFile(path("herd.vsks"));
    w->loadSimulation();
    EXPECT_EQ(recent(), (std::vector<std::string>{path("junk.vsks"), path("herd.vsks")}));
}

TEST_F(FileCommands, NewSimulationSavesTheOldOneFirstWhenAsked) {
    world.sim().SimulationComments = "old work";
    w->MoveTo("Feeds");
    world.prompts.queueAnswer(ui::Answer::Yes);
    world.prompts.queueFile(path("old work"));
    world.prompts.queueFile(path("fresh"));
    w->newSimulation();
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    EXPECT_EQ(nameLine(path("old work.vsks")), "Vesk Default Simulation Data File.vsks");
    SimulationFileReader reader;
    SimulationFileContent content;
    ASSERT_TRUE(reader.read(path("old work.vsks"), content));
    EXPECT_EQ(content.comments, "old work");
    EXPECT_EQ(nameLine(path("fresh.vsks")), "fresh");
    EXPECT_EQ(world.sim().SimulationFileName, "fresh.vsks");
    EXPECT_TRUE(world.sim().SimulationComments.empty());
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - fresh.vsks");
    EXPECT_TRUE(recent().empty());
    const auto& dialogs = world.prompts.fileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].options.fileName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(dialogs[1].options.initialFolder, folder.string() + "/");
}

TEST_F(FileCommands, NewSimulationAnsweredNoThenCancelledKeepsTheDefaultSimulation) {
    saveAs("herd");
    world.prompts.queueAnswer(ui::Answer::No);
    world.prompts.queueFile("");
    w->newSimulation();
    EXPECT_EQ(world.sim().SimulationFileName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(w->windowTitle().toStdString(), "Vesk - Vesk Default Simulation Data File.vsks");
    // Cancel at the first question: nothing happens.
    world.sim().SimulationComments = "kept";
    world.prompts.queueAnswer(ui::Answer::Cancel);
    w->newSimulation();
    EXPECT_EQ(world.sim().SimulationComments, "kept");
    // Yes, then a failing first save: the current simulation stays.
    world.prompts.queueAnswer(ui::Answer::Yes);
    world.prompts.queueFile((folder / "gone" / "x").string());
    world.prompts.queueAnswer(ui::Answer::Cancel);
    w->newSimulation();
    EXPECT_EQ(world.sim().SimulationComments, "kept");
    for (const auto& m : world.prompts.messages()) EXPECT_NE(m.title, "Simulation Saved");
}

TEST_F(FileCommands, RecentListKeepsTheTenNewest) {
    for (int i = 1; i <= 11; ++i) saveAs("sim" + std::to_string(i));
    const auto list = recent();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), path("sim11.vsks"));
    EXPECT_EQ(list.back(), path("sim2.vsks"));
    // Paths differing in letter case are two entries.
    saveAs("SIM11");
    EXPECT_EQ(recent().front(), path("SIM11.vsks"));

    w->clearRecentFiles();
    EXPECT_TRUE(w->recentFileAction(0)->isVisible());
    EXPECT_FALSE(w->recentFileAction(1)->isVisible());
    EXPECT_TRUE(recent().empty());
    world.prompts.queueFile(path("sim3.vsks"));
    w->loadSimulation();
    EXPECT_EQ(recent(), std::vector<std::string>{path("sim3.vsks")});

    // An entry whose file is gone: the message, no load, the list unchanged.
    fs::remove(path("sim3.vsks"));
    world.prompts.clearRecord();
    w->recentFileAction(0)->trigger();
    EXPECT_EQ(world.prompts.lastMessage().text, "File '" + path("sim3.vsks") + "' not found!");
    EXPECT_EQ(world.prompts.lastMessage().title, "Vesk");
    EXPECT_EQ(recent(), std::vector<std::string>{path("sim3.vsks")});
    // An empty entry does nothing.
    w->clearRecentFiles();
    world.prompts.clearRecord();
    w->recentFileAction(0)->trigger();
    EXPECT_TRUE(world.prompts.messages().empty());
}

TEST_F(FileCommands, RecentEntryLoadsItsFile) {
    world.sim().SimulationComments = "listed";
    saveAs("herd");
    world.sim().SimulationComments = "other";
    w->recentFileAction(0)->trigger();
    EXPECT_EQ(world.sim().SimulationComments, "listed");
    EXPECT_TRUE(world.prompts.fileDialogs().size() == 1);  // only the Save As dialog
}

TEST(RecentStore, ANumberTwoWithoutANumberOneShowsNothing) {
    ShellWorld world;
    {
        QSettings store(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Kelmor/Vesk.conf",
                        QSettings::IniFormat);
        store.setValue("Recent Files/RecentFile2", "/somewhere/x.vsks");
    }
    MainWindow& w = world.start();
    EXPECT_EQ(w.recentFileAction(0)->text().toStdString(), "");
    EXPECT_FALSE(w.OnRecentFilesList("/somewhere/x.vsks"));
}

TEST(CommandLine, TheFileNamedIsLoadedAndRecorded) {
    ShellWorld first;
    first.start();
    const std::string file = (first.home->root() / "cli herd.vsks").string();
    first.sim().SimulationComments = "from the command line";
    ASSERT_TRUE(SimulationFileWriter().write(file, first.sim()));
    first.prompts.queueAnswer(ui::Answer::OK);
    first.window->close();

    ShellWorld second(first.home);
    StartOptions options;
    options.fileToOpen = file;
    MainWindow& w = second.start(options);
    EXPECT_EQ(second.sim().SimulationComments, "from the command line");
    EXPECT_EQ(w.windowTitle().toStdString(), "Vesk - cli herd.vsks");
    EXPECT_TRUE(w.OnRecentFilesList(file));
}

}  // namespace
}  // namespace vesk::shell
