#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// The shell's state that the data routines read and set.
struct ShellState {
    // True while the program initialisation runs: file routines then skip screen work.
    bool ProgramLoading = false;
    // The user's folders, without a trailing separator.
    std::string AppDataFolder;
    std::string DocumentsFolder;
    // Exactly one is true: the current screen.
    bool ParametersScreenActive = false;
    bool FeedsScreenActive = false;
    bool GroupsScreenActive = false;
    bool OptionsScreenActive = false;
    bool OptimizerScreenActive = false;
    bool ReportsScreenActive = false;

    // Makes the screen of that toolbar name ("Parameters", "Feeds", "Groups", "Options",
    // "Optimizer", "Reports") the only active one; an unknown name clears every flag.
    void setActiveScreen(std::string_view name);
    // The toolbar name of the active screen, or an empty text.
    std::string activeScreen() const;
};

// The main window's placement in twips as the window system reports it.
struct WindowPlacement {
    int32_t state = 0;  // 0 normal, 1 minimised, 2 maximised
    double left = 0, top = 0, width = 0, height = 0;
};

// What the data routines ask of the application shell. The shell implements it; tests use
// RecordingShell (simulation/tests/support).
class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Panel "Location" := location, or the current location's text when empty; panel "Status" :=
    // status, or "Ready" when empty.
    virtual void SetStatusBar(const std::string& location, const std::string& status) = 0;
    // Pulls the current screen's edits into the records.
    virtual void RetrieveCurrentInputs() = 0;
    // The screen switcher; returns a status text.
    virtual std::string MoveTo(const std::string& target) = 0;
    // frmSimParameters.SetUp: refills the simulation parameters screen.
    virtual void SimParametersSetUp() = 0;
    // Rebuilds the program tree from the simulation.
    virtual void SetUpTree() = 0;
    // Removes a group's node from the tree (or rebuilds the tree).
    virtual void RemoveGroupFromTree(const std::string& name) = 0;
    // frmVesk.StartUp: shows the screen chosen in the settings.
    virtual void StartUp() = 0;
    // frmVesk.Visible
    virtual bool MainWindowVisible() const = 0;
    // The main window's current placement, for the settings file.
    virtual WindowPlacement MainWindowPlacement() const = 0;
    // The check mark of the "Auto Save on Exit" menu item.
    virtual void SetAutoSaveChecked(bool checked) = 0;
};

}  // namespace vesk
