// Shut-down: the prompts, what is written, and the pending edits of the current screen.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "simulation/SettingsFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;
namespace fs = std::filesystem;

std::string commentsOf(const fs::path& file) {
    SimulationFileReader reader;
    SimulationFileContent content;
    if (!reader.read(file, content)) return "<unreadable>";
    return content.comments;
}

struct Exit : ::testing::Test {
    Exit() {
        world.start();
        w = world.window.get();
    }
    // Makes the simulation a named one, saved in the home folder.
    std::string name(const std::string& fileName) {
        world.sim().SimulationFolder = world.home->root().string() + "/";
        world.sim().SimulationFileName = fileName;
        world.sim().SimulationName = fileName;
        return (world.home->root() / fileName).string();
    }
    void clearFiles() {
        fs::remove(world.home->settingsFile());
        fs::remove(world.home->defaultSimulation());
    }

    ShellWorld world;
    MainWindow* w = nullptr;
};

TEST_F(Exit, Matrix) {
    struct Case {
        const char* name;
        bool named;
        bool autoSave;
        ui::Answer answer;
        bool ends;
        bool ownFileWritten;
        const char* title;
    };
    const Case cases[] = {
        {"default, OK", false, true, ui::Answer::OK, true, false, "Confirm Exit"},
        {"default, Cancel", false, false, ui::Answer::Cancel, false, false, "Confirm Exit"},
        {"auto-save, OK", true, true, ui::Answer::OK, true, true, "Confirm Exit"},
        {"auto-save, Cancel", true, true, ui::Answer::Cancel, false, false, "Confirm Exit"},
        {"ask, Yes", true, false, ui::Answer::Yes, true, true, "Save Simulation Before Exiting?"},
        {"ask, No", true, false, ui::Answer::No, true, false, "Save Simulation Before Exiting?"},
        {"ask, Cancel", true, false, ui::Answer::Cancel, false, false, "Save Simulation Before Exiting?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFiles();
        const std::string own = c.named ? name("herd.vsks") : std::string();
        if (!own.empty()) fs::remove(own);
        if (!c.named) name("Vesk Default Simulation Data File.vsks");
        world.settings().AutoSaveOnExit = c.autoSave;
        world.sim().SimulationComments = c.name;
        world.prompts.clearRecord();
        world.prompts.queueAnswer(c.answer);
        EXPECT_EQ(w->ExitProgram(), c.ends);
        EXPECT_EQ(world.prompts.lastMessage().title, c.title);
        EXPECT_EQ(world.prompts.lastMessage().icon, ui::Icon::Question);
        // Written at every exit, also when the user cancels.
        EXPECT_TRUE(fs::exists(world.home->settingsFile()));
        EXPECT_EQ(commentsOf(world.home->defaultSimulation()), c.name);
        if (c.named) {
            EXPECT_EQ(fs::exists(own), c.ownFileWritten);
        }
    }
    name("herd.vsks");
    world.settings().AutoSaveOnExit = false;
    world.prompts.clearRecord();
    world.prompts.queueAnswer(ui::Answer::No);
    w->ExitProgram();
    EXPECT_EQ(world.prompts.lastMessage().text, "Do you wish to save \"herd.vsks\" before exiting the program?");
    EXPECT_EQ(world.prompts.lastMessage().buttons, ui::Buttons::YesNoCancel);
}

TEST_F(Exit, CancelKeepsTheProgramOpenOnTheSameScreen) {
    w->MoveTo("Feeds");
    world.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(world.flags().FeedsScreenActive);
    world.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(w->close());
}

TEST_F(Exit, AFailingSaveWithTheRetryDeclinedDoesNotQuit) {
    const std::string own = name("herd.vsks");
    world.sim().SimulationFolder = (world.home->root() / "gone").string() + "/";
    world.settings().AutoSaveOnExit = false;
    world.prompts.queueAnswer(ui::Answer::Yes);
    world.prompts.queueAnswer(ui::Answer::Cancel);  // "Path Not Found": do not try again
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(world.prompts.lastMessage().title, "Path Not Found");
    // The auto-save variant likewise.
    world.settings().AutoSaveOnExit = true;
    world.prompts.queueAnswer(ui::Answer::OK);
    world.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(w->ExitProgram());
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(Exit, TheExtensionTestIgnoresLetterCase) {
    const std::string own = name("Herd.VSKS");
    world.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(w->ExitProgram());
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(fs::exists(own + ".vsks"));
}

TEST_F(Exit, AnAppendedExtensionIsWhatTheNextStartOpens) {
    name("old.wbs");
    world.sim().SimulationComments = "saved at exit";
    world.prompts.queueAnswer(ui::Answer::OK);
    ASSERT_TRUE(w->close());
    ASSERT_TRUE(fs::exists(world.home->root() / "old.wbs.vsks"));

    ShellWorld next(world.home);
    next.start();
    EXPECT_EQ(next.sim().SimulationFileName, "old.wbs.vsks");
    EXPECT_EQ(next.sim().SimulationComments, "saved at exit");
}

TEST_F(Exit, EditsOfTheCurrentScreenAreStoredBeforeTheFilesAreWritten) {
    for (ScreenKind kind : {ScreenKind::Parameters, ScreenKind::Feeds, ScreenKind::Groups, ScreenKind::Options,
                            ScreenKind::Optimizer, ScreenKind::Reports}) {
        const std::string target(screenTarget(kind));
        SCOPED_TRACE(target);
        w->MoveTo(target);
        world.screen(kind).edit()->setText(QString::fromStdString("typed on " + target));
        world.prompts.queueAnswer(ui::Answer::Cancel);
        EXPECT_FALSE(w->ExitProgram());
        EXPECT_EQ(commentsOf(world.home->defaultSimulation()), "typed on " + target);
        world.screen(kind).edit()->clear();
    }
    // With the mix editor open its own store runs instead of the feeds screen's.
    w->MoveTo("Feeds");
    w->setMixEditorOpen(true);
    world.screen(ScreenKind::MixFeeds).edit()->setText("mix quantities");
    world.prompts.queueAnswer(ui::Answer::Cancel);
    w->ExitProgram();
    EXPECT_EQ(commentsOf(world.home->defaultSimulation()), "mix quantities");
}

TEST_F(Exit, ASecondInstanceRefusedAtStartClosesWithoutPromptOrFile) {
    clearFiles();
    w->setClosingAtStart(true);
    world.prompts.clearRecord();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(world.prompts.messages().empty());
    EXPECT_FALSE(fs::exists(world.home->settingsFile()));
}

}  // namespace
}  // namespace vesk::shell
