// New, Load, Save and Save As, and the recent-files list.
#include <filesystem>

#include "shell/ShellPresenter.h"
#include "shell/ShellText.h"
#include "shell/Trap.h"
#include "simulation/DataFiles.h"
#include "simulation/Defaults.h"
#include "simulation/Helpers.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {

namespace fs = std::filesystem;

namespace {

constexpr int kRecentCount = 10;

// The name of a path without its ".vsks" (letter case ignored).
std::string withoutExtension(const std::string& name) {
    const std::string ext = kSimulationExtension;
    if (withSimulationExtension(name) == name && name.size() >= ext.size()) return name.substr(0, name.size() - ext.size());
    return name;
}

std::string errorText(int number, const std::string& description) {
    return "Error Number :  " + std::string(number < 0 ? "" : " ") + std::to_string(number) +
           "\rError Description :  " + description + "\r";
}

std::string fileCaption(const Simulation& sim) { return "Vesk - " + sim.SimulationFileName; }

}  // namespace

bool ShellPresenter::saveToPath(const std::string& path) { return General::SaveSimulationDataFile(state_.context, path); }

void ShellPresenter::saveSimulation() {
    trapErrors(state_.errorTrap(), "frmVesk", "mnuSave_Click", [&] {
        Simulation& sim = state_.simulation();
        // The file holds what the screen shows: an entry it refuses stops the save.
        if (!endEntries()) return;
        RetrieveCurrentInputs();
        if (sim.SimulationFileName == kDefaultSimulationFileName) {
            if (saveToPath(defaultSimulationFilePath(state_.shellState().AppDataFolder).string())) markSaved();
            return;
        }
        const std::string fileName = withSimulationExtension(sim.SimulationFileName);
        const std::string path = (fs::path(sim.SimulationFolder) / fileName).string();
        if (!saveToPath(path)) return;
        // The file written is the simulation's file from now on.
        if (fileName != sim.SimulationFileName) {
            sim.SimulationFileName = fileName;
            sim.SimulationName = fileName;
        }
        markSaved();
        setCaption(fileCaption(sim));
        UpdateFileMenu(path);
    });
}

void ShellPresenter::saveSimulationAs() {
    Simulation& sim = state_.simulation();
    try {
        if (!endEntries()) return;
        RetrieveCurrentInputs();
        ui::FileDialogOptions options;
        options.filter = kSaveFilter;
        options.filterIndex = 2;
        options.initialFolder = sim.SimulationFolder;
        options.fileName = sim.SimulationFileName;
        std::string path = state_.prompts().saveFileDialog(options);
        if (path.empty()) {
            setCaption(fileCaption(sim));
            SetUpTree();
            return;
        }
        path = withSimulationExtension(path);
        const std::string keptName = sim.SimulationName;
        sim.SimulationName = withoutExtension(General::FileNameOfPath(path));
        if (!saveToPath(path)) {
            sim.SimulationName = keptName;
            return;
        }
        state_.prompts().messageBox("Simulation Data File Saved", "Save File", ui::Buttons::OK, ui::Icon::Information);
        sim.SimulationFolder = General::FolderOfPath(path);
        sim.SimulationFileName = General::FileNameOfPath(path);
        sim.SimulationName = sim.SimulationFileName;
        markSaved();
        setCaption(fileCaption(sim));
        UpdateFileMenu(path);
        if (state_.settings().TreeVisible) SetUpTree();
    } catch (const basic::VbError& e) {
        state_.prompts().messageBox(errorText(e.number(), e.description()), "Error Saving Input File",
                                    ui::Buttons::OK, ui::Icon::Critical);
    }
}

void ShellPresenter::newSimulation() {
    trapErrors(state_.errorTrap(), "frmVesk", "mnuNewSimulation_Click", [&] {
        Simulation& sim = state_.simulation();
        ui::Prompts& prompts = state_.prompts();
        if (!state_.shellState().ParametersScreenActive) {
            toolbarButtonClick("Parameters");
            prompts.pumpEvents();
            if (!state_.shellState().ParametersScreenActive) return;  // an entry refused kept the user there
        }
        const ui::Answer answer = prompts.messageBox(
            "Creating a new simulation will totally replace the current simulation data!\r\rDo you wish to save the "
            "current simulation first?",
            "Create New Simulation?", ui::Buttons::YesNoCancel, ui::Icon::Question);
        if (answer == ui::Answer::Cancel) return;
        if (answer == ui::Answer::Yes) {
            ui::FileDialogOptions options;
            options.filter = kSaveFilter;
            options.filterIndex = 2;
            options.initialFolder = (fs::path(state_.shellState().DocumentsFolder) / "Kelmor" / "Vesk Files" /
                                     "Simulations").string() + "/";
            options.fileName = sim.SimulationFileName;
            std::string path = prompts.saveFileDialog(options);
            if (path.empty()) return;
            path = withSimulationExtension(path);
            // The current simulation is replaced only once it is safely written.
            if (!saveToPath(path)) return;
            prompts.messageBox(
                "Your current simulation has been saved.  You will now be prompted to save your new simulation.",
                "Simulation Saved", ui::Buttons::OK, ui::Icon::Information);
            sim.SimulationFolder = General::FolderOfPath(path);
            sim.SimulationFileName = General::FileNameOfPath(path);
            sim.SimulationName = sim.SimulationFileName;
        }
        General::CreateDefaultSimulation(state_.context);
        savedFingerprint_.reset();
        SimParametersSetUp();
        SetViewMenuCaptions();
        sim.SimulationFileName = kDefaultSimulationFileName;
        sim.SimulationName = kDefaultSimulationFileName;

        ui::FileDialogOptions options;
        options.filter = kSaveFilter;
        options.filterIndex = 2;
        options.initialFolder = sim.SimulationFolder;
        options.fileName = kDefaultSimulationFileName;
        std::string path = prompts.saveFileDialog(options);
        if (!path.empty()) {
            path = withSimulationExtension(path);
            sim.SimulationName = withoutExtension(General::FileNameOfPath(path));
            if (saveToPath(path)) {
                sim.SimulationFolder = General::FolderOfPath(path);
                sim.SimulationFileName = General::FileNameOfPath(path);
                markSaved();
            } else {
                sim.SimulationFileName = kDefaultSimulationFileName;
            }
            sim.SimulationName = sim.SimulationFileName;
        } else {
            SimParametersSetUp();
        }
        setCaption(fileCaption(sim));
        if (state_.settings().TreeVisible) SetUpTree();
    });
}

void ShellPresenter::loadSimulation(const std::string& fileToOpen) {
    Simulation& sim = state_.simulation();
    if (!endEntries()) return;
    try {
        std::string path;
        if (!fileToOpen.empty()) {
            path = fileToOpen;
            sim.SimulationFolder = General::FolderOfPath(path);
            sim.SimulationFileName = General::FileNameOfPath(path);
        } else {
            ui::FileDialogOptions options;
            options.filter = kOpenFilter;
            options.filterIndex = 2;
            options.initialFolder = sim.SimulationFolder;
            path = state_.prompts().openFileDialog(options);
            if (path.empty()) return;
            sim.SimulationFileName = General::FileNameOfPath(path);
            sim.SimulationFolder = General::FolderOfPath(path);
        }
        sim.SimulationName = sim.SimulationFileName;
        UpdateFileMenu(path);
        fs::path file = path;
        General::LoadSimulationDataFile(state_.context, file);
        // What was loaded (or the fallback the loader chose) is what its file holds.
        markSaved();
        SetViewMenuCaptions();
        setCaption(fileCaption(sim));
    } catch (const basic::VbError& e) {
        state_.prompts().messageBox(errorText(e.number(), e.description()), "Error Loading Input File",
                                    ui::Buttons::OK, ui::Icon::Critical);
    }
}

// --- Recent files ---

void ShellPresenter::GetRecentFiles() {
    if (recentStore_.value(1).empty()) return;
    int k = 0;
    for (int n = 1; n <= kRecentCount && k < kRecentCount; ++n) {
        if (!recentStore_.contains(n)) continue;
        recent_[static_cast<size_t>(k)] = {recentStore_.value(n), true};
        ++k;
    }
    recent_[0].visible = true;
    view_.showRecentFiles(recent_);
}

void ShellPresenter::WriteRecentFiles(const std::string& path) {
    for (int n = kRecentCount - 1; n >= 1; --n) {
        const std::string value = recentStore_.value(n);
        if (!value.empty()) recentStore_.setValue(n + 1, value);
    }
    recentStore_.setValue(1, path);
}

bool ShellPresenter::OnRecentFilesList(const std::string& path) const {
    for (const RecentFileEntry& entry : recent_) {
        if (entry.path == path) return true;
    }
    return false;
}

void ShellPresenter::UpdateFileMenu(const std::string& path) {
    if (!OnRecentFilesList(path)) WriteRecentFiles(path);
    GetRecentFiles();
}

void ShellPresenter::recentFileChosen(int index) {
    if (index < 0 || index >= kRecentCount) return;
    const std::string path = recent_[static_cast<size_t>(index)].path;
    if (path.empty()) return;
    std::string error;
    if (General::FileExists(path, error)) {
        loadSimulation(path);
    } else {
        state_.prompts().messageBox("File '" + path + "' not found!", "Vesk", ui::Buttons::OK, ui::Icon::Critical);
    }
}

void ShellPresenter::clearRecentFiles() {
    try {
        recentStore_.clear();
    } catch (...) {
        // Clearing passes over every failure of the store.
    }
    for (int i = 0; i < kRecentCount; ++i) recent_[static_cast<size_t>(i)] = {std::string(), i == 0};
    view_.showRecentFiles(recent_);
}

}  // namespace vesk::shell
