#pragma once

#include <functional>
#include <string>
#include <vector>

#include "brenix/SystemFolder.h"
#include "editors/CreateGroupDialog.h"
#include "shell/DocumentOpener.h"
#include "simulation/ErrorTrap.h"
#include "simulation/ProgramSettings.h"
#include "simulation/ShellServices.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::shell::screens {

// The program tree and View menu as the parameters screen keeps them in step.
class GroupTreeSync {
public:
    virtual ~GroupTreeSync() = default;
    virtual void SetUpTree() = 0;
    virtual void AddGroupToTree(const std::string& name, const std::string& after, const std::string& before) = 0;
    virtual void RemoveGroupFromTree(const std::string& name) = 0;
    virtual void RenameGroupInTree(const std::string& oldName, const std::string& newName) = 0;
    virtual void SelectCurrentTreeNode() = 0;
    virtual void SetViewMenuCaptions() = 0;
};

struct SimParametersServices {
    Simulation& simulation;
    ProgramSettings& settings;
    ShellState& shellState;
    ui::Prompts& prompts;
    ErrorTrap& errorTrap;
    brenix::SystemFolder& systemFolder;
    GroupTreeSync& tree;
    // How the comments editor's failure reaches the GUI thread (empty: only failures to start it
    // are reported).
    DocumentOpener::Post post = {};
};

// The simulation parameters screen without its widgets. The view shows the fields below after
// `changed`, writes the user's edits into them and forwards the clicks.
class SimParametersPresenter {
public:
    explicit SimParametersPresenter(SimParametersServices services)
        : s_(services), opener_(s_.systemFolder, s_.prompts, s_.post) {}

    // What the controls show.
    bool optMetric = true, optDryMatter = true, optLevelOne = false, optMcal = true;
    std::string txtComments;
    std::string txtNumberInGroup = "1", txtDaysToFeed = "1";
    std::vector<std::string> groups;
    int selectedGroup = -1;
    // The boxes read and write numbers as the decimal-comma option says.
    bool decimalComma() const { return s_.settings.europe(); }

    // Shows the group editor's create-group dialog over createGroupHooks(). Empty: nothing.
    std::function<void()> showCreateGroupDialog;
    // The view refreshes from the fields.
    std::function<void()> changed;
    // The numeric boxes' own range rule for a text put into them (1..5000 and 1..365).
    static std::string clampedText(int value, int minValue, int maxValue);

    void SetUp();
    void RetrieveData();
    bool settingUp() const { return settingUp_; }

    // Option buttons; the flag is set at once, the tree rebuilt unless SetUp runs.
    void setMetric(bool metric);
    void setDryMatter(bool dryMatter);
    void setLevelOne(bool levelOne);
    void setCalories(bool calories) { optMcal = calories; }

    void selectGroup(int index);  // a click on the list
    void CreateAnimalGroup();
    // The create-group dialog's calls back into this screen and the shell.
    editors::CreateGroupHooks createGroupHooks();
    Simulation& simulation() { return s_.simulation; }
    void CopyAnimalGroup();
    void RenameAnimalGroup();
    void DeleteAnimalGroup();
    void MoveUp() { move(-1); }
    void MoveDown() { move(+1); }
    // Writes the comments into the simulation's comments file and opens it in the desktop's
    // editor; returns the file's path ("" when it could not be written). The simulation's first
    // click takes the first free "Comments NNNN.TXT", later clicks for it write that file again.
    // A file that cannot be written or opened is reported with its path.
    std::string EditComments();

private:
    template <class F>
    void guarded(const char* procedure, F&& body);
    void fillGroupNumbers();
    void move(int direction);
    void notify() {
        if (changed) changed();
    }

    SimParametersServices s_;
    DocumentOpener opener_;
    // The comments file and the simulation (folder and file name) it belongs to.
    std::string commentsFile_, commentsOwner_;
    // The boxes as last shown: with none of them changed the group keeps its numbers, so a number
    // shown within the box's range is not stored by a look.
    std::string shownNumberInGroup_, shownDaysToFeed_, shownComments_;
    bool settingUp_ = false;
};

}  // namespace vesk::shell::screens
