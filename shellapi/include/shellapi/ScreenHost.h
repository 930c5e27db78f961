#pragma once

#include <string>

#include "shellapi/Screen.h"
#include "simulation/ShellServices.h"

class QWidget;

namespace vesk::shell {

// What a screen may ask of the shell. The main window implements it; ShellServices (the part the
// data routines use) is included, so AppState::context.shell is the same object.
class ScreenHost : public ShellServices {
public:
    // The other screens; nullptr for a kind that has none.
    virtual Screen* screen(ScreenKind kind) = 0;
    // The main screen shown; nullptr before the first is.
    virtual Screen* currentScreen() = 0;
    // Parent for dialogs.
    virtual QWidget* mainWindow() = 0;

    // Presses the toolbar button of a key and releases the others ("Tree" changes nothing).
    virtual void SetUpButtons(const std::string& name) = 0;
    virtual void SetToolbarText(bool show) = 0;
    virtual void SetViewMenuCaptions() = 0;
    // Refills the current screen (after the all-inputs screen's Return).
    virtual void SetUpCurrentScreen() = 0;
    // The location text of the status bar for the current screen.
    virtual std::string CurrentLocation() const = 0;

    // The program tree; every call does nothing while the tree is hidden.
    virtual void AddFeedToTree(const std::string& name, const std::string& after,
                               const std::string& before) = 0;
    virtual void RemoveFeedFromTree(const std::string& name) = 0;
    virtual void RenameFeedInTree(const std::string& oldName, const std::string& newName) = 0;
    virtual void AddGroupToTree(const std::string& name, const std::string& after,
                                const std::string& before) = 0;
    virtual void RenameGroupInTree(const std::string& oldName, const std::string& newName) = 0;
    virtual void SelectCurrentTreeNode() = 0;

    // Opens (true) or closes the mix editor: while open it lies over the screen area in place of
    // the Feeds screen, and menus File/View/Options, the toolbar and the tree refuse or are off.
    virtual void setMixEditorOpen(bool open) = 0;
    virtual bool mixEditorOpen() const = 0;
    // The all-inputs window, modal to the whole program: nothing else can be typed or chosen while
    // it is open. From the toolbar the request waits until it closes; from View > All Inputs not.
    // It does not open while a screen's job works on the simulation (see simulationFree).
    virtual void showInputs(bool wait) = 0;

    // Whether something outside the screens may change the simulation now (`action` says what:
    // "add the feeds"): false, after a box naming the job and what to do, while a screen's job
    // works on the simulation (an optimizer run, a report being made).
    virtual bool simulationFree(const std::string& action) = 0;
    // After such a change: the screen shown (the current main screen) shows the records again.
    virtual void recordsChangedBeside() = 0;
    // A screen's job (a report being made) has ended: what waited for it goes on.
    virtual void jobEnded() {}
};

}  // namespace vesk::shell
