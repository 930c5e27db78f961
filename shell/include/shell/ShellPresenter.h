#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/ProgramTreeModel.h"
#include "shell/ShellView.h"
#include "shell/WindowFit.h"
#include "shellapi/AppState.h"
#include "shellapi/ScreenHost.h"
#include "shellapi/ScreenRegistry.h"

namespace vesk::shell {

// The program's version: major.minor.revision.
ProgramVersion programVersion();
// "Vesk v. 1.0.0"
std::string startUpCaption();

inline constexpr const char* kSimulationExtension = ".vsks";
// The path with ".vsks" appended unless its name already ends in it (letter case ignored).
std::string withSimulationExtension(const std::string& path);

// The program's shell without its widgets: the screen manager (MoveTo and the View toggles), the
// toolbar and menu states, the program tree, the status bar and caption, start-up, the file
// commands with the recent-files list, whether the simulation changed since it was last saved,
// and shut-down. The main window shows what it is told through ShellView and hands every command
// (menu item, toolbar button, tree node, recent file, close request) to it.
class ShellPresenter : public ScreenHost {
public:
    ShellPresenter(AppState& state, ShellView& view, RecentFilesStore& recent, std::string programFolder,
                   ShellHooks hooks = {});
    ~ShellPresenter() override;

    // Takes one screen, built by its factory with this presenter as its host.
    void addScreen(std::unique_ptr<Screen> screen);
    // Deletes the screens (before the window's own widgets go).
    void releaseScreens();
    std::vector<Screen*> screens() const;

    // --- Start-up and shut-down ---
    // Pushes everything shown to the view (its first paint).
    void showAll();
    // Data folders, program initialisation, the window's placement, the recent files and the
    // command-line file (fileToOpen, when not empty).
    void loadProgram(const std::string& fileToOpen);
    // The window placed from the stored placement, fitted to its screen.
    void applyStoredPlacement();
    void createDataFolders();
    // Settings, feed libraries, the last or the default simulation, the first screen. Never
    // leaves ProgramLoading set.
    void InitializeProgram();
    // The close request's work: pull edits, write settings and the default simulation, ask.
    // True when the program may end.
    bool ExitProgram();
    // The main window's close request: true when the window may close (then the program ends).
    bool closeRequested();
    bool exiting() const { return exiting_; }
    // The close request's work is under way, its questions perhaps up: an end asked from outside
    // meanwhile takes the user's answer to them.
    bool exitUnderWay() const { return exitUnderWay_; }
    // The desktop ends without letting anyone be asked: a run at work stops, every screen's edits
    // and the all-inputs window's go into the records, the settings and the program's own copy of
    // the simulation (which the next start opens) are written, and the user's file too where
    // Auto-Save on Exit says so. Nothing shows: what a box would have said goes to the log.
    void keepUnasked();
    // ...and the program goes: the close request asks nothing more.
    void endUnasked() { endingUnasked_ = true; }
    // What a screen's job is doing with the simulation (the start of its box), empty while none.
    std::string jobAtWork() const;
    // Called when a screen's job has ended; may be empty.
    std::function<void()> onJobEnded;
    void setClosingAtStart(bool closing) { closingAtStart_ = closing; }
    bool closingAtStart() const { return closingAtStart_; }

    // --- What the user does (the view forwards it, whatever input caused it) ---
    void toolbarButtonClick(const std::string& key);
    // A menu item by its name ("mnuSave", "mnuUnits", "mnuTree", ...).
    void menuCommand(const std::string& item);
    void recentFileChosen(int index);
    // The tree's current node moved (mouse, arrows, Home/End, a typed letter).
    void treeCurrentChanged(const TreeNodeRef& ref);
    // A node was clicked or Space pressed on it: the setting nodes toggle.
    void treeNodeActivated(const TreeNodeRef& ref);
    // Enter on a node: a setting node toggles; any other takes the user into the screen shown.
    void treeNodeEntered(const TreeNodeRef& ref);
    // Tab in the tree: the keyboard focus goes into the screen shown.
    void enterCurrentScreen();
    void treeNodeExpanded(const TreeNodeRef& ref, bool expanded);
    // The window was restored or maximised.
    void windowRestored();

    // --- Commands ---
    void newSimulation();
    // Opens fileToOpen when it is not empty, else asks with the open dialog.
    void loadSimulation(const std::string& fileToOpen = {});
    void saveSimulation();
    void saveSimulationAs();
    void clearRecentFiles();
    // Runs a tree node as a click on it does (navigation and settings alike).
    void treeNodeClicked(const TreeNodeRef& ref);

    // --- Recent files ---
    void GetRecentFiles();
    void WriteRecentFiles(const std::string& path);
    void UpdateFileMenu(const std::string& path);
    bool OnRecentFilesList(const std::string& path) const;
    const RecentFileEntries& recentFiles() const { return recent_; }

    // --- Whether the simulation differs from the file it was last loaded from or saved to ---
    bool changedSinceSaved() const;
    // The simulation as it stands is what its file holds.
    void markSaved();

    // --- ShellServices ---
    void SetStatusBar(const std::string& location, const std::string& status) override;
    void RetrieveCurrentInputs() override;
    std::string MoveTo(const std::string& target) override;
    void SimParametersSetUp() override;
    void SetUpTree() override;
    void RemoveGroupFromTree(const std::string& name) override;
    void StartUp() override;
    bool MainWindowVisible() const override { return view_.windowVisible(); }
    WindowPlacement MainWindowPlacement() const override { return view_.windowPlacement(); }
    void SetAutoSaveChecked(bool checked) override;

    // --- ScreenHost ---
    Screen* screen(ScreenKind kind) override;
    Screen* currentScreen() override { return current(); }
    QWidget* mainWindow() override { return view_.dialogParent(); }
    void SetUpButtons(const std::string& name) override;
    void SetToolbarText(bool show) override;
    void SetViewMenuCaptions() override;
    void SetUpCurrentScreen() override;
    std::string CurrentLocation() const override;
    void AddFeedToTree(const std::string& name, const std::string& after, const std::string& before) override;
    void RemoveFeedFromTree(const std::string& name) override;
    void RenameFeedInTree(const std::string& oldName, const std::string& newName) override;
    void AddGroupToTree(const std::string& name, const std::string& after, const std::string& before) override;
    void RenameGroupInTree(const std::string& oldName, const std::string& newName) override;
    void SelectCurrentTreeNode() override;
    void setMixEditorOpen(bool open) override;
    bool mixEditorOpen() const override { return mixEditorOpen_; }
    void showInputs(bool wait) override;
    bool simulationFree(const std::string& action) override;
    void recordsChangedBeside() override;
    void jobEnded() override {
        if (onJobEnded) onJobEnded();
    }

    // --- What is shown (for the view's first paint and for tests) ---
    AppState& state() { return state_; }
    const std::string& caption() const { return caption_; }
    const std::string& statusLocation() const { return statusLocation_; }
    const std::string& statusText() const { return statusText_; }
    const std::string& pressedButton() const { return pressed_; }
    bool toolbarCaptionsShown() const { return toolbarCaptions_; }
    const ProgramTreeModel& tree() const { return tree_; }
    bool treePaneShown() const { return treeShown_; }
    // The highlighted tree node, if any.
    const std::optional<TreeNodeRef>& currentTreeNode() const { return treeCurrent_; }
    MenuItemState menuItem(const std::string& item) const;
    // The screen in front of the screen area (nullptr before start-up).
    Screen* shownScreen() const { return shown_; }

private:
    Screen* current() const;
    // An entry still open in the current screen's grids (the mix editor's while it is open) ended
    // as Return would, before the screen is stored or left: false when the screen refused it (it
    // shows the entry and says why); the command then stops.
    bool endEntries();
    // endEntries() before a tree node's command, for a node that acts on anything.
    bool entriesEndedFor(const TreeNodeRef& ref);
    void setCaption(const std::string& caption);
    void setMenuItem(const std::string& item, MenuItemState state);
    void setMenuChecked(const std::string& item, bool checked);
    void setTreeShown(bool shown);
    // MoveTo to a screen that shows another group or feed: `arrive` makes it current once the
    // screen being left has stored what it showed into its own, and only when the move goes on.
    std::string moveArriving(const std::string& target, const std::function<void()>& arrive);
    void screenSwitch(ScreenKind target, const std::function<void()>& arrive = {});
    void showInFront(Screen& screen);
    void viewToggle(ViewSetting setting);
    void viewMenuToggle(ViewSetting setting);
    void optionsMenu(int page);
    void openProgramDocument(const char* fileName);
    void showFeedFromTree(const std::string& feedName, bool setCaptions);
    void dispatchTreeNode(const TreeNodeRef& ref);
    void setTreeCurrent(const TreeNodeRef* ref);
    void treeFailed();
    bool saveToPath(const std::string& path);
    // The screen shown (the mix editor while it is open) stores what it shows.
    void storeShown();
    // The simulation into its own file as the exit saves it; false when the save failed.
    bool saveOwnFileAtExit();
    std::string fingerprint() const;
    std::string simulationFile() const;

    AppState& state_;
    ShellView& view_;
    RecentFilesStore& recentStore_;
    const std::string programFolder_;
    const ShellHooks hooks_;
    std::map<ScreenKind, std::unique_ptr<Screen>> screens_;
    Screen* shown_ = nullptr;

    std::string caption_;
    std::string statusLocation_, statusText_;
    std::string pressed_;
    bool toolbarCaptions_ = true;
    std::map<std::string, MenuItemState> menu_;
    RecentFileEntries recent_{};

    ProgramTreeModel tree_;
    bool treeShown_ = false;
    std::optional<TreeNodeRef> treeCurrent_;
    // While a tree node's own command runs, the node the user went to stays highlighted: the
    // tree follows the screens only when the change came from elsewhere.
    int treeDriven_ = 0;

    // The file the simulation was last loaded from or saved to, and what it held then.
    std::string savedFile_;
    std::optional<std::string> savedFingerprint_;
    bool mixEditorOpen_ = false;
    bool closingAtStart_ = false;
    bool exiting_ = false;
    bool exitUnderWay_ = false;
    bool endingUnasked_ = false;
    // The start-up placed the window before it first showed.
    bool placedBeforeShown_ = false;
};

}  // namespace vesk::shell
