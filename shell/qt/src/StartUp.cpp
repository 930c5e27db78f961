// Start-up: the main window's load sequence, program initialisation and frmVesk.StartUp.
#include <filesystem>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>

#include "ShellText.h"
#include "Trap.h"
#include "basic/VbError.h"
#include "brenix/SystemFolder.h"
#include "shell/qt/MainWindow.h"
#include "simulation/Defaults.h"
#include "simulation/SettingsFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {

namespace fs = std::filesystem;

void MainWindow::createDataFolders() {
    const ShellState& st = state_.shellState();
    std::error_code ec;
    if (!st.DocumentsFolder.empty()) {
        const fs::path vesk = fs::path(st.DocumentsFolder) / "Kelmor" / "Vesk Files";
        for (const char* sub : {"", "Simulations", "Feed Libraries", "Feed Collections", "Feed Mixes"})
            fs::create_directories(*sub ? vesk / sub : vesk, ec);
    }
    if (!st.AppDataFolder.empty()) fs::create_directories(veskFilesFolder(st.AppDataFolder), ec);
}

void MainWindow::startUp(const StartOptions& options) {
    // The window first takes the whole screen; the stored placement follows initialisation.
    if (const QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    setCaption(startUpCaption());
    if (!options.secondInstance && hooks_.splash) hooks_.splash(state_, this);

    trapErrors(state_.errorTrap(), "frmVesk", "MDIForm_Load", [&] {
        ShellState& st = state_.shellState();
        st.DocumentsFolder = state_.systemFolder.FindSystemFolder(brenix::SystemFolderCode::My_Documents);
        st.AppDataFolder = state_.systemFolder.FindSystemFolder(brenix::SystemFolderCode::ApplicationData);
        createDataFolders();
        InitializeProgram();
        applyStoredPlacement();
        GetRecentFiles();
        if (!options.fileToOpen.empty()) loadSimulation(options.fileToOpen);
    });

    if (hooks_.updateCheck) {
        try {
            hooks_.updateCheck(state_, this, true);
        } catch (...) {
            // The start-up check passes over every failure.
        }
    }
}

void MainWindow::InitializeProgram() {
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
                QCoreApplication::exit(1);
                std::exit(1);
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
    });
    step("General.SetViewMenuCaptions", [&] { SetViewMenuCaptions(); });
    step("frmVesk.StartUp", [&] { StartUp(); });
    step("events", [&] { QCoreApplication::processEvents(); });
    step("caption", [&] { setCaption("Vesk -  " + sim.SimulationFileName); });

    // Whatever happened above, the program leaves its loading state with a current screen and its
    // window shown.
    st.ProgramLoading = false;
    if (st.activeScreen().empty()) st.setActiveScreen("Parameters");
    if (stopped && !isVisible()) StartUp();
    SetStatusBar("", "");
    if (set.TreeVisible) setTreeShown(true);
}

void MainWindow::StartUp() {
    trapErrors(state_.errorTrap(), "frmVesk", "StartUp", [&] {
        SetStatusBar("Program Start-Up", "Working...");
        if (QAction* item = menuAction("mnuTree")) item->setChecked(state_.settings().TreeVisible);
        const std::string key = state_.shellState().activeScreen();
        SetUpButtons(key);
        Screen* s = current();
        if (s && s->widget()) screenArea_->setCurrentWidget(s->widget());
        show();
        if (s) s->enter();
        SetToolbarText(state_.settings().ShowToolbarText);
        SetStatusBar("", "");
    });
}

}  // namespace vesk::shell
