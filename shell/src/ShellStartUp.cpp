// Start-up (data folders, program initialisation, the window's place) and shut-down.
#include <filesystem>
#include <utility>

#include "basic/VbError.h"
#include "brenix/SystemFolder.h"
#include "shell/ShellPresenter.h"
#include "shell/Trap.h"
#include "simulation/DataFiles.h"
#include "simulation/Defaults.h"
#include "simulation/SettingsFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {

namespace fs = std::filesystem;

void ShellPresenter::createDataFolders() {
    const ShellState& st = state_.shellState();
    std::error_code ec;
    if (!st.DocumentsFolder.empty()) {
        const fs::path vesk = fs::path(st.DocumentsFolder) / "Kelmor" / "Vesk Files";
        for (const char* sub : {"", "Simulations", "Feed Libraries", "Feed Collections", "Feed Mixes"})
            fs::create_directories(*sub ? vesk / sub : vesk, ec);
    }
    if (!st.AppDataFolder.empty()) makePrivateFolders(veskFilesFolder(st.AppDataFolder), ec);
}

void ShellPresenter::loadProgram(const std::string& fileToOpen) {
    ShellState& st = state_.shellState();
    st.DocumentsFolder = state_.systemFolder.FindSystemFolder(brenix::SystemFolderCode::My_Documents);
    st.AppDataFolder = state_.systemFolder.FindSystemFolder(brenix::SystemFolderCode::ApplicationData);
    createDataFolders();
    InitializeProgram();
    // A window that initialisation showed was placed before it showed; one shown before that
    // (under the splash) is placed now.
    if (!std::exchange(placedBeforeShown_, false)) applyStoredPlacement();
    GetRecentFiles();
    if (!fileToOpen.empty()) loadSimulation(fileToOpen);
}

void ShellPresenter::applyStoredPlacement() {
    const ProgramSettings& s = state_.settings();
    WindowFitInput input = view_.screenArea();
    input.stored = {s.MainWindowState, double(s.MainWindowLeft), double(s.MainWindowTop), double(s.MainWindowWidth),
                    double(s.MainWindowHeight)};
    view_.placeWindow(fitMainWindow(input));
}

void ShellPresenter::InitializeProgram() {
    ShellState& st = state_.shellState();
    ProgramSettings& set = state_.settings();
    Simulation& sim = state_.simulation();
    st.ProgramLoading = true;
    set.MPUtilMilkFactor = 0.65f;

    // Each step runs on its own: "file not found" skips it, "out of memory" ends the program, and
    // any other error is logged and ends initialisation early.
    bool stopped = false;
    auto step = [&](const char* what, auto&& work) {
        if (stopped) return;
        try {
            work();
        } catch (const basic::VbError& e) {
            if (e.number() == basic::vberr::kFileNotFound) return;
            if (e.number() == basic::vberr::kOutOfMemory) {
                state_.prompts().messageBox(
                    "Your system is low on memory.\r\nConsequently, this program cannot run effectively and must be "
                    "shut down.\r\n\r\nPlease exit any unnecessary programs currently running, then start up this "
                    "program again.",
                    "Out of Memory", ui::Buttons::OK, ui::Icon::Critical);
                view_.endProgramNow(1);
                stopped = true;
                return;
            }
            state_.errorTrap().LogEvent(std::string("Error ") + std::to_string(e.number()) + " in " + what + ": " +
                                        e.description());
            stopped = true;
        } catch (const std::exception& e) {
            state_.errorTrap().LogEvent(std::string("Error in ") + what + ": " + e.what());
            stopped = true;
        }
    };

    step("General.LoadDefaultDataFile", [&] {
        if (General::LoadDefaultDataFile(state_.context)) return;
        set.AutoSaveOnExit = true;
        SetAutoSaveChecked(true);
        set.TreeVisible = true;
        set.CurrentScreenName = "Parameters";
        st.setActiveScreen("Parameters");
        set.CurrentInputsTab = 0;
        set.RunCompOnChange = true;
        set.DefaultSummaryByAnimalType = true;
        set.ShowToolbarText = true;
        set.NumFeedLibraries = 0;
        set.FeedLibraries.clear();
        // The folder keeps its standard value (the Simulations folder): emptied, the next start
        // would build a new default simulation instead of reading the one saved at exit.
        sim.SimulationFileName.clear();
        sim.SimulationName.clear();
    });
    step("feed libraries", [&] {
        const std::vector<FeedLibraryEntry> base = standardFeedLibraries(st.DocumentsFolder);
        if (set.NumFeedLibraries < 5 || set.FeedLibraries.size() < 5) set.FeedLibraries.assign(base.size(), {});
        for (size_t row = 0; row < base.size(); ++row) set.FeedLibraries[row] = base[row];
        set.NumFeedLibraries = static_cast<int16_t>(set.FeedLibraries.size());
        const FeedLibraryEntry& first = set.FeedLibraries.front();
        set.CurrentFeedLibrary = {first.LibraryName, first.LibraryFilePath, first.LibraryFileName,
                                  first.LibraryPassword};
    });
    step("simulation", [&] {
        if (!sim.SimulationFileName.empty() && !sim.SimulationFolder.empty())
            General::LoadDefaultSimulation(state_.context);
        else
            General::CreateDefaultSimulation(state_.context);
        markSaved();
    });
    step("General.SetViewMenuCaptions", [&] { SetViewMenuCaptions(); });
    step("frmVesk.StartUp", [&] { StartUp(); });
    step("events", [&] { state_.prompts().pumpEvents(); });
    step("caption", [&] { setCaption("Vesk - " + sim.SimulationFileName); });

    // Whatever happened above, the program leaves its loading state with a current screen and its
    // window shown.
    st.ProgramLoading = false;
    if (st.activeScreen().empty()) st.setActiveScreen("Parameters");
    if (stopped && !view_.windowVisible()) StartUp();
    SetStatusBar("", "");
    if (set.TreeVisible) setTreeShown(true);
}

void ShellPresenter::StartUp() {
    trapErrors(state_.errorTrap(), "frmVesk", "StartUp", [&] {
        SetStatusBar("Program Start-Up", "Working...");
        setMenuChecked("mnuTree", state_.settings().TreeVisible);
        SetUpButtons(state_.shellState().activeScreen());
        Screen* s = current();
        if (s) showInFront(*s);
        // Placed while hidden, the window manager frames the window where the frame was: a
        // window placed once shown but not yet framed could only guess its frame.
        if (state_.shellState().ProgramLoading && !view_.windowVisible()) {
            applyStoredPlacement();
            placedBeforeShown_ = true;
        }
        view_.showWindow();
        if (s) s->enter();
        SetToolbarText(state_.settings().ShowToolbarText);
        SetStatusBar("", "");
    });
}

bool ShellPresenter::ExitProgram() {
    bool mayEnd = false;
    trapErrors(state_.errorTrap(), "General", "ExitProgram", [&] {
        Simulation& sim = state_.simulation();
        ProgramContext& ctx = state_.context;
        ui::Prompts& prompts = state_.prompts();
        // A run at work would apply its ration under the question, after the simulation is written.
        for (Screen* s : screens()) s->stopJob();
        // Every screen's pending edits, options and optimizer bounds included, go in before the
        // settings and the default simulation are written; an entry the screen refuses keeps the
        // program open, with nothing written.
        if (!endEntries()) return;
        storeShown();
        General::SaveDefaultDataFile(ctx);
        General::SaveDefaultSimulation(ctx);

        if (sim.SimulationFileName == kDefaultSimulationFileName) {
            mayEnd = prompts.messageBox("Are you sure you wish to quit?", "Confirm Exit", ui::Buttons::OKCancel,
                                        ui::Icon::Question) == ui::Answer::OK;
            return;
        }
        // The simulation's own file already holds all of it: nothing to ask, nothing to save.
        if (!changedSinceSaved()) {
            mayEnd = true;
            return;
        }
        bool save = false;
        if (state_.settings().AutoSaveOnExit) {
            if (prompts.messageBox("Are you sure you wish to quit?", "Confirm Exit", ui::Buttons::OKCancel,
                                   ui::Icon::Question) != ui::Answer::OK)
                return;
            save = true;
        } else {
            const ui::Answer answer =
                prompts.messageBox("Do you wish to save \"" + sim.SimulationFileName + "\" before exiting the program?",
                                   "Save Simulation Before Exiting?", ui::Buttons::YesNoCancel, ui::Icon::Question);
            if (answer == ui::Answer::Cancel) return;
            save = answer == ui::Answer::Yes;
        }
        if (!save) {
            mayEnd = true;
            return;
        }
        // A save that failed, its retry declined, keeps the program open.
        mayEnd = saveOwnFileAtExit();
    });
    return mayEnd;
}

bool ShellPresenter::closeRequested() {
    if (closingAtStart_ || exiting_) return true;
    if (!endingUnasked_) {
        exitUnderWay_ = true;
        const bool ends = ExitProgram();
        exitUnderWay_ = false;
        if (!ends) return false;
    }
    exiting_ = true;
    if (Screen* inputs = screen(ScreenKind::Inputs)) view_.closeInputsWindow(*inputs);
    return true;
}

void ShellPresenter::storeShown() {
    if (state_.shellState().FeedsScreenActive && mixEditorOpen_) {
        if (Screen* mix = screen(ScreenKind::MixFeeds)) mix->store();
    } else if (Screen* s = current()) {
        s->store();
    }
}

bool ShellPresenter::saveOwnFileAtExit() {
    Simulation& sim = state_.simulation();
    const std::string fileName = withSimulationExtension(sim.SimulationFileName);
    if (!saveToPath((fs::path(sim.SimulationFolder) / fileName).string())) return false;
    if (fileName != sim.SimulationFileName) {
        // The next start opens the file just written, not the one it was loaded from.
        sim.SimulationFileName = fileName;
        sim.SimulationName = fileName;
        General::SaveDefaultDataFile(state_.context);
    }
    markSaved();
    return true;
}

void ShellPresenter::keepUnasked() {
    ui::Prompts& prompts = state_.prompts();
    {
        ui::Prompts::Silence nobody(prompts);
        trapErrors(state_.errorTrap(), "General", "ExitProgram", [&] {
            Simulation& sim = state_.simulation();
            ProgramContext& ctx = state_.context;
            for (Screen* s : screens()) s->stopJob();
            // An entry its screen refuses stays on the screen, as typed: nobody can be told why.
            endEntries();
            storeShown();
            if (Screen* inputs = screen(ScreenKind::Inputs)) inputs->store();
            General::SaveDefaultDataFile(ctx);
            General::SaveDefaultSimulation(ctx);
            // The user's own file is written only as the user's setting says; without it, the copy
            // just written holds everything and the next start opens it.
            if (sim.SimulationFileName != kDefaultSimulationFileName && state_.settings().AutoSaveOnExit &&
                changedSinceSaved())
                saveOwnFileAtExit();
        });
    }
    for (const std::string& line : prompts.takeUnshown())
        state_.errorTrap().LogEvent("Not asked, the desktop's session ending: " + line);
}

}  // namespace vesk::shell
