// New, Load, Save and Save As, the recent-files list, and shut-down.
#include <filesystem>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "ShellText.h"
#include "Trap.h"
#include "shell/qt/MainWindow.h"
#include "simulation/Defaults.h"
#include "simulation/Helpers.h"
#include "simulation/SettingsFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {

namespace fs = std::filesystem;

namespace {

constexpr int kRecentCount = 10;

QString recentKey(int number) { return QString("RecentFile%1").arg(number); }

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

}  // namespace

// --- Saving ---

bool MainWindow::saveToPath(const std::string& path) { return General::SaveSimulationDataFile(state_.context, path); }

void MainWindow::saveSimulation() {
    trapErrors(state_.errorTrap(), "frmVesk", "mnuSave_Click", [&] {
        Simulation& sim = state_.simulation();
        RetrieveCurrentInputs();
        if (sim.SimulationFileName == kDefaultSimulationFileName) {
            saveToPath(defaultSimulationFilePath(state_.shellState().AppDataFolder).string());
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
        setCaption("Vesk - " + sim.SimulationFileName);
        UpdateFileMenu(path);
    });
}

void MainWindow::saveSimulationAs() {
    Simulation& sim = state_.simulation();
    try {
        RetrieveCurrentInputs();
        ui::FileDialogOptions options;
        options.filter = kSaveFilter;
        options.filterIndex = 2;
        options.initialFolder = sim.SimulationFolder;
        options.fileName = sim.SimulationFileName;
        std::string path = state_.prompts().saveFileDialog(options);
        if (path.empty()) {
            setCaption("Vesk - " + sim.SimulationFileName);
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
        setCaption("Vesk - " + sim.SimulationFileName);
        UpdateFileMenu(path);
        if (state_.settings().TreeVisible) SetUpTree();
    } catch (const basic::VbError& e) {
        state_.prompts().messageBox(errorText(e.number(), e.description()), "Error Saving Input File",
                                    ui::Buttons::OK, ui::Icon::Critical);
    }
}

void MainWindow::newSimulation() {
    trapErrors(state_.errorTrap(), "frmVesk", "mnuNewSimulation_Click", [&] {
        Simulation& sim = state_.simulation();
        ui::Prompts& prompts = state_.prompts();
        if (!state_.shellState().ParametersScreenActive) {
            toolbarButtonClick("Parameters");
            prompts.pumpEvents();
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
            } else {
                sim.SimulationFileName = kDefaultSimulationFileName;
            }
            sim.SimulationName = sim.SimulationFileName;
        } else {
            SimParametersSetUp();
        }
        setCaption("Vesk - " + sim.SimulationFileName);
        if (state_.settings().TreeVisible) SetUpTree();
    });
}

void MainWindow::loadSimulation(const std::string& fileToOpen) {
    Simulation& sim = state_.simulation();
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
        SetViewMenuCaptions();
        setCaption("Vesk - " + sim.SimulationFileName);
    } catch (const basic::VbError& e) {
        state_.prompts().messageBox(errorText(e.number(), e.description()), "Error Loading Input File",
                                    ui::Buttons::OK, ui::Icon::Critical);
    }
}

// --- Recent files ---

std::unique_ptr<QSettings> MainWindow::recentStore() const {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    auto store = std::make_unique<QSettings>(config + "/Kelmor/Vesk.conf", QSettings::IniFormat);
    store->beginGroup("Recent Files");
    return store;
}

void MainWindow::GetRecentFiles() {
    auto store = recentStore();
    if (store->value(recentKey(1)).toString().isEmpty()) return;
    int k = 0;
    for (int n = 1; n <= kRecentCount && k < kRecentCount; ++n) {
        if (!store->contains(recentKey(n))) continue;
        recentActions_[k]->setText(store->value(recentKey(n)).toString());
        recentActions_[k]->setVisible(true);
        ++k;
    }
    recentActions_[0]->setVisible(true);
}

void MainWindow::WriteRecentFiles(const std::string& path) {
    auto store = recentStore();
    for (int n = kRecentCount - 1; n >= 1; --n) {
        const QString value = store->value(recentKey(n)).toString();
        if (!value.isEmpty()) store->setValue(recentKey(n + 1), value);
    }
    store->setValue(recentKey(1), QString::fromStdString(path));
    store->sync();
}

bool MainWindow::OnRecentFilesList(const std::string& path) const {
    const QString wanted = QString::fromStdString(path);
    for (const QAction* entry : recentActions_) {
        if (entry->text() == wanted) return true;
    }
    return false;
}

void MainWindow::UpdateFileMenu(const std::string& path) {
    if (!OnRecentFilesList(path)) WriteRecentFiles(path);
    GetRecentFiles();
}

void MainWindow::openRecentFile(int index) {
    const std::string path = recentActions_[index]->text().toStdString();
    if (path.empty()) return;
    std::string error;
    if (General::FileExists(path, error)) {
        loadSimulation(path);
    } else {
        state_.prompts().messageBox("File '" + path + "' not found!", "Vesk", ui::Buttons::OK, ui::Icon::Critical);
    }
}

void MainWindow::clearRecentFiles() {
    {
        auto store = recentStore();
        store->remove("");
        store->sync();
    }
    for (int i = 0; i < kRecentCount; ++i) {
        recentActions_[i]->setText(QString());
        recentActions_[i]->setVisible(i == 0);
    }
}

// --- Shut-down ---

bool MainWindow::ExitProgram() {
    bool mayEnd = false;
    trapErrors(state_.errorTrap(), "General", "ExitProgram", [&] {
        Simulation& sim = state_.simulation();
        ProgramContext& ctx = state_.context;
        ui::Prompts& prompts = state_.prompts();
        // Every screen's pending edits, options and optimizer bounds included, go in before the
        // settings and the default simulation are written.
        if (state_.shellState().FeedsScreenActive && mixEditorOpen_) {
            if (Screen* mix = screen(ScreenKind::MixFeeds)) mix->store();
        } else if (Screen* s = current()) {
            s->store();
        }
        General::SaveDefaultDataFile(ctx);
        General::SaveDefaultSimulation(ctx);

        if (sim.SimulationFileName == kDefaultSimulationFileName) {
            mayEnd = prompts.messageBox("Are you sure you wish to quit?", "Confirm Exit", ui::Buttons::OKCancel,
                                        ui::Icon::Question) == ui::Answer::OK;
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
        const std::string fileName = withSimulationExtension(sim.SimulationFileName);
        // A save that failed, its retry declined, keeps the program open.
        if (!saveToPath((fs::path(sim.SimulationFolder) / fileName).string())) return;
        if (fileName != sim.SimulationFileName) {
            // The next start opens the file just written, not the one it was loaded from.
            sim.SimulationFileName = fileName;
            sim.SimulationName = fileName;
            General::SaveDefaultDataFile(ctx);
        }
        mayEnd = true;
    });
    return mayEnd;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closingAtStart_ || exiting_) {
        event->accept();
        return;
    }
    if (!ExitProgram()) {
        event->ignore();
        return;
    }
    exiting_ = true;
    if (Screen* inputs = screen(ScreenKind::Inputs); inputs && inputs->widget()) inputs->widget()->hide();
    event->accept();
    emit exitGranted();
}

}  // namespace vesk::shell
