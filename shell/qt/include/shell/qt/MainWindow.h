#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "shellapi/AppState.h"
#include "shell/qt/ProgramTree.h"
#include "shellapi/ScreenHost.h"
#include "shellapi/ScreenRegistry.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSettings;
class QStackedWidget;
class QToolBar;

namespace vesk::shell {

// The program's version: major.minor.revision.
ProgramVersion programVersion();
// "Vesk v. 1.0.0"
std::string startUpCaption();

inline constexpr const char* kSimulationExtension = ".vsks";
// The path with ".vsks" appended unless its name already ends in it (letter case ignored).
std::string withSimulationExtension(const std::string& path);

// What start-up is told from outside.
struct StartOptions {
    // The command-line text: one simulation file path, taken unchanged.
    std::string fileToOpen;
    // Another instance runs and the user chose to go on: no splash window.
    bool secondInstance = false;
};

// The main window: toolbar, menus, program tree, screen area and status bar; the screen manager
// and the file commands. It is the shell services of the data routines and the host of every
// screen.
class MainWindow : public QMainWindow, public ScreenHost {
    Q_OBJECT
public:
    // Builds the window and every screen of the registry (frames for missing kinds), hidden.
    MainWindow(AppState& state, const ScreenRegistry& registry, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence after the instance check: caption, splash, data folders, program
    // initialisation, window placement, recent files, the command-line file, the update check.
    void startUp(const StartOptions& options = {});
    // Program initialisation: settings, feed libraries, the last or the default simulation, the
    // first screen. Never leaves ProgramLoading set.
    void InitializeProgram();
    // The close request's work: pull edits, write settings and the default simulation, ask.
    // True when the program may end.
    bool ExitProgram();

    // --- ShellServices ---
    void SetStatusBar(const std::string& location, const std::string& status) override;
    void RetrieveCurrentInputs() override;
    std::string MoveTo(const std::string& target) override;
    void SimParametersSetUp() override;
    void SetUpTree() override;
    void RemoveGroupFromTree(const std::string& name) override;
    void StartUp() override;
    bool MainWindowVisible() const override { return isVisible(); }
    WindowPlacement MainWindowPlacement() const override;
    void SetAutoSaveChecked(bool checked) override;

    // --- ScreenHost ---
    Screen* screen(ScreenKind kind) override;
    QWidget* mainWindow() override { return this; }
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
    void showInputs(bool modal) override;

    // --- Commands ---
    void toolbarButtonClick(const std::string& key);
    void newSimulation();
    // Opens fileToOpen when it is not empty, else asks with the open dialog.
    void loadSimulation(const std::string& fileToOpen = {});
    void saveSimulation();
    void saveSimulationAs();
    void openRecentFile(int index);
    void clearRecentFiles();
    void treeNodeClicked(const TreeNodeRef& ref);
    // Places the window from the stored placement (state 1 or 2 maximised; any value outside
    // 0..2 counts as 0).
    void applyStoredPlacement();

    // --- Recent files (QSettings "Recent Files", RecentFile1..10, newest first) ---
    void GetRecentFiles();
    void WriteRecentFiles(const std::string& path);
    void UpdateFileMenu(const std::string& path);
    bool OnRecentFilesList(const std::string& path) const;

    // --- For tests and the screens' own tests ---
    AppState& state() { return state_; }
    ProgramTree* tree() const { return tree_; }
    QToolBar* toolbar() const { return toolbar_; }
    // A toolbar button's action by key ("New", ..., "Help").
    QAction* toolbarAction(const std::string& key) const;
    // A menu item by its name ("mnuSave", "mnuUnits", ...), or a menu ("mnuFile").
    QAction* menuAction(const std::string& name) const;
    QMenu* menu(const std::string& name) const;
    // Entry i (0..9) of the recent-files submenu.
    QAction* recentFileAction(int index) const;
    QString statusLocation() const;
    QString statusText() const;
    // The screen in front of the screen area (or nullptr).
    QWidget* shownScreen() const;
    bool closingAtStart() const { return closingAtStart_; }
    void setClosingAtStart(bool closing) { closingAtStart_ = closing; }

signals:
    // The close request was granted: the program ends.
    void exitGranted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildScreens(const ScreenRegistry& registry);
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                         const QKeySequence& shortcut = {});
    void setCaption(const std::string& caption);
    void setTreeShown(bool shown);
    void screenSwitch(ScreenKind target);
    void viewToggle(ViewSetting setting);
    void viewMenuToggle(ViewSetting setting);
    void optionsMenu(int page);
    void openProgramDocument(const char* fileName);
    void showFeedFromTree(const std::string& feedName, bool setCaptions);
    void treeFailed();
    void createDataFolders();
    bool saveToPath(const std::string& path);
    std::unique_ptr<QSettings> recentStore() const;
    Screen* current() const;

    AppState& state_;
    const ShellHooks hooks_;
    std::map<ScreenKind, std::unique_ptr<Screen>> screens_;
    ProgramTree* tree_ = nullptr;
    QStackedWidget* screenArea_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* locationPanel_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    std::map<std::string, QAction*> toolbarActions_;
    std::vector<std::string> toolbarKeys_;
    std::map<std::string, QAction*> menuActions_;
    std::vector<QAction*> recentActions_;
    bool mixEditorOpen_ = false;
    bool closingAtStart_ = false;
    bool exiting_ = false;
};

}  // namespace vesk::shell
