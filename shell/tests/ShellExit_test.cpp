// Shut-down: the prompts, what is written, the pending edits of the current screen, and no
// question when the simulation's own file already holds everything.
#include <gtest/gtest.h>

#include "PresenterWorld.h"
#include "basic/LineFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

using headless::PresenterWorld;
namespace fs = std::filesystem;

std::string commentsOf(const fs::path& file) {
    SimulationFileReader reader;
    SimulationFileContent content;
    if (!reader.read(file, content)) return "<unreadable>";
    return content.comments;
}

struct Exit : ::testing::Test {
    Exit() : p(world.start()) {}
    // Makes the simulation a named one, not yet saved, in the home folder.
    std::string name(const std::string& fileName) {
        world.simulation.SimulationFolder = world.home->path().string() + "/";
        world.simulation.SimulationFileName = fileName;
        world.simulation.SimulationName = fileName;
        return (world.home->path() / fileName).string();
    }
    void clearFiles() {
        fs::remove(world.settingsFile());
        fs::remove(world.defaultSimulation());
    }

    PresenterWorld world;
    ShellPresenter& p;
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
        world.settings.AutoSaveOnExit = c.autoSave;
        world.simulation.SimulationComments = c.name;
        world.prompts.clearRecord();
        world.prompts.queueAnswer(c.answer);
        EXPECT_EQ(p.ExitProgram(), c.ends);
        ASSERT_EQ(world.prompts.messages().size(), 1u);
        EXPECT_EQ(world.prompts.lastMessage().title, c.title);
        EXPECT_EQ(world.prompts.lastMessage().icon, ui::Icon::Question);
        // Written at every exit, also when the user cancels.
        EXPECT_TRUE(fs::exists(world.settingsFile()));
        EXPECT_EQ(commentsOf(world.defaultSimulation()), c.name);
        if (c.named) {
            EXPECT_EQ(fs::exists(own), c.ownFileWritten);
        }
    }
    name("herd.vsks");
    world.settings.AutoSaveOnExit = false;
    world.prompts.clearRecord();
    world.prompts.queueAnswer(ui::Answer::No);
    p.ExitProgram();
    EXPECT_EQ(world.prompts.lastMessage().text, "Do you wish to save \"herd.vsks\" before exiting the program?");
    EXPECT_EQ(world.prompts.lastMessage().buttons, ui::Buttons::YesNoCancel);
}

// Exit right after a save asks nothing; any edit makes it ask again.
TEST_F(Exit, AfterASaveNothingIsAskedUntilTheNextEdit) {
    const fs::path folder = world.home->path() / "sims";
    fs::create_directories(folder);
    for (bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave ? "auto-save" : "ask");
        world.settings.AutoSaveOnExit = autoSave;
        world.prompts.queueFile((folder / "herd").string());
        p.saveSimulationAs();
        world.prompts.clearRecord();
        EXPECT_TRUE(p.ExitProgram());
        EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;

        // An edit on a screen, stored as the exit pulls the pending edits: asked again.
        p.MoveTo("Feeds");
        world.screen(ScreenKind::Feeds).edit = autoSave ? "typed after the second save" : "typed after the save";
        world.prompts.queueAnswer(ui::Answer::Cancel);
        EXPECT_FALSE(p.ExitProgram());
        EXPECT_EQ(world.prompts.messages().size(), 1u);
        world.screen(ScreenKind::Feeds).edit.reset();

        // Saved again (toolbar): nothing asked; an edit elsewhere in the simulation: asked.
        p.toolbarButtonClick("Save");
        world.prompts.clearRecord();
        EXPECT_TRUE(p.ExitProgram());
        EXPECT_TRUE(world.prompts.messages().empty());
        world.simulation.MetricUnits = !world.simulation.MetricUnits;
        world.prompts.queueAnswer(ui::Answer::Cancel);
        EXPECT_FALSE(p.ExitProgram());
        EXPECT_EQ(world.prompts.messages().size(), 1u);
        // Saving under another name is no edit.
        world.prompts.queueFile((folder / "herd copy").string());
        p.saveSimulationAs();
        world.prompts.clearRecord();
        EXPECT_TRUE(p.ExitProgram());
        EXPECT_TRUE(world.prompts.messages().empty());
        p.MoveTo("Parameters");
    }
    // A simulation just loaded from its file asks nothing either.
    world.simulation.SimulationComments = "loaded";
    p.saveSimulation();
    world.simulation.SimulationComments = "changed, then reloaded";
    world.prompts.queueFile((folder / "herd copy.vsks").string());
    p.loadSimulation();
    world.prompts.clearRecord();
    EXPECT_TRUE(p.ExitProgram());
    EXPECT_TRUE(world.prompts.messages().empty());
}

TEST_F(Exit, CloseRequestsAndTheProgramsEnd) {
    p.MoveTo("Feeds");
    world.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(p.closeRequested());
    EXPECT_FALSE(p.exiting());
    EXPECT_TRUE(world.shellState.FeedsScreenActive);
    p.menuCommand("mnuEditSimulation");
    EXPECT_TRUE(world.view.inputsOpen);
    world.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(p.closeRequested());
    EXPECT_TRUE(p.exiting());
    EXPECT_FALSE(world.view.inputsOpen);
    // A second request while ending passes without a question.
    world.prompts.clearRecord();
    EXPECT_TRUE(p.closeRequested());
    EXPECT_TRUE(world.prompts.messages().empty());
}

TEST_F(Exit, AFailingSaveWithTheRetryDeclinedDoesNotQuit) {
    name("herd.vsks");
    world.simulation.SimulationFolder = (world.home->path() / "gone").string() + "/";
    world.settings.AutoSaveOnExit = false;
    world.prompts.queueAnswer(ui::Answer::Yes);
    world.prompts.queueAnswer(ui::Answer::Cancel);  // "Path Not Found": do not try again
    EXPECT_FALSE(p.closeRequested());
    EXPECT_EQ(world.prompts.lastMessage().title, "Path Not Found");
    // The auto-save variant likewise.
    world.settings.AutoSaveOnExit = true;
    world.prompts.queueAnswer(ui::Answer::OK);
    world.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(p.ExitProgram());
    EXPECT_EQ(world.trapped, 0);
}

TEST_F(Exit, TheExtensionTestIgnoresLetterCase) {
    const std::string own = name("Herd.VSKS");
    world.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(p.ExitProgram());
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(fs::exists(own + ".vsks"));
}

TEST_F(Exit, AnAppendedExtensionIsWhatTheNextStartOpens) {
    name("old.wbs");
    world.simulation.SimulationComments = "saved at exit";
    world.prompts.queueAnswer(ui::Answer::OK);
    ASSERT_TRUE(p.ExitProgram());
    ASSERT_TRUE(fs::exists(world.home->path() / "old.wbs.vsks"));
    EXPECT_EQ(world.simulation.SimulationFileName, "old.wbs.vsks");
    // The settings written last name the file just written.
    EXPECT_NE(basic::readFileBytes(world.settingsFile()).find("old.wbs.vsks"), std::string::npos);
}

TEST_F(Exit, EditsOfTheCurrentScreenAreStoredBeforeTheFilesAreWritten) {
    for (ScreenKind kind : {ScreenKind::Parameters, ScreenKind::Feeds, ScreenKind::Groups, ScreenKind::Options,
                            ScreenKind::Optimizer, ScreenKind::Reports}) {
        const std::string target(screenTarget(kind));
        SCOPED_TRACE(target);
        p.MoveTo(target);
        world.screen(kind).edit = "typed on " + target;
        world.prompts.queueAnswer(ui::Answer::Cancel);
        EXPECT_FALSE(p.ExitProgram());
        EXPECT_EQ(commentsOf(world.defaultSimulation()), "typed on " + target);
        world.screen(kind).edit.reset();
    }
    // With the mix editor open its own store runs instead of the feeds screen's.
    p.MoveTo("Feeds");
    p.setMixEditorOpen(true);
    world.screen(ScreenKind::MixFeeds).edit = "mix quantities";
    world.prompts.queueAnswer(ui::Answer::Cancel);
    p.ExitProgram();
    EXPECT_EQ(commentsOf(world.defaultSimulation()), "mix quantities");
}

TEST_F(Exit, ASecondInstanceRefusedAtStartClosesWithoutPromptOrFile) {
    clearFiles();
    p.setClosingAtStart(true);
    world.prompts.clearRecord();
    EXPECT_TRUE(p.closeRequested());
    EXPECT_TRUE(world.prompts.messages().empty());
    EXPECT_FALSE(fs::exists(world.settingsFile()));
}

}  // namespace
}  // namespace vesk::shell
