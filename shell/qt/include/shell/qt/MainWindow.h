#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "shell/ShellPresenter.h"
#include "shell/ShellView.h"
#include "shell/qt/ProgramTree.h"
#include "shellapi/AppState.h"
#include "shellapi/ScreenRegistry.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolBar;

namespace vesk::shell {

class EndFromOutside;

// What start-up is told from outside.
struct StartOptions {
    // The command-line text: one simulation file path, taken unchanged.
    std::string fileToOpen;
    // Another instance runs and the user chose to go on: no splash window.
    bool secondInstance = false;
};

// The main window: toolbar, menus, program tree, screen area and status bar. It shows what the
// shell presenter tells it and hands it every command the user gives, by mouse or keyboard; the
// presenter is the host of every screen.
class MainWindow : public QMainWindow, public ShellView {
    Q_OBJECT
public:
    // Builds the window and every screen of the registry (frames for missing kinds), hidden.
    MainWindow(AppState& state, const ScreenRegistry& registry, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence after the instance check: caption, splash, data folders, program
    // initialisation, window placement, recent files, the command-line file, the update check.
    void startUp(const StartOptions& options = {});

    ShellPresenter& presenter() { return *presenter_; }

    // --- For tests and the screens' own tests ---
    std::string MoveTo(const std::string& target) { return presenter_->MoveTo(target); }
    bool ExitProgram() { return presenter_->ExitProgram(); }
    Screen* screen(ScreenKind kind) { return presenter_->screen(kind); }
    void SetUpTree() { presenter_->SetUpTree(); }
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
    void setClosingAtStart(bool closing) { presenter_->setClosingAtStart(closing); }

    // --- The desktop's session ending (log-off, shut-down) ---
    // It lets the program ask: a question already up is answered first, the windows over this one
    // close as their close boxes do, then the exit asks as File > Exit does. `answer` hears once
    // whether the program ends; the program ends right after, when it does.
    void endFromOutside(std::function<void(bool ends)> answer);
    // The desktop no longer ends: nothing more is asked on its behalf.
    void endFromOutsideDropped();
    // It lets nobody be asked: everything the program holds is kept, asking nothing.
    void keepUnasked();
    // ...and it goes: the program keeps everything and ends now, asking nothing.
    void endUnasked();

    // --- ShellView ---
    void showCaption(const std::string& caption) override;
    void showStatus(const std::string& location, const std::string& status) override;
    void showWindow() override { show(); }
    bool windowVisible() const override { return isVisible(); }
    WindowPlacement windowPlacement() const override;
    QWidget* dialogParent() override { return this; }
    void closeWindow() override { close(); }
    void endProgramNow(int status) override;
    WindowFitInput screenArea() const override;
    void placeWindow(const WindowFit& fit) override;
    void showPressedButton(const std::string& key) override;
    void showToolbarCaptions(bool shown) override;
    void enableToolbar(bool enabled) override;
    void showMenuItem(const std::string& item, const MenuItemState& state) override;
    void showRecentFiles(const RecentFileEntries& entries) override;
    void showTreePane(bool shown) override;
    void enableTree(bool enabled) override;
    void showTreeNodes(const TreeNode& root) override;
    void insertTreeNode(const TreeNodeRef& parent, int index, const TreeNode& node) override;
    void removeTreeNode(const TreeNodeRef& ref) override;
    void updateTreeNode(const TreeNodeRef& ref, const TreeNode& node) override;
    void expandTreeNode(const TreeNodeRef& ref, bool expanded) override;
    void showCurrentTreeNode(const TreeNodeRef* ref) override;
    void showScreen(Screen& screen) override;
    void focusScreen(Screen& screen) override;
    void focusTree() override;
    void openInputsWindow(Screen& inputs) override;
    void waitForInputsWindow(Screen& inputs) override;
    void closeInputsWindow(Screen& inputs) override;

signals:
    // The close request was granted: the program ends.
    void exitGranted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildScreens(const ScreenRegistry& registry);
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    double pixelsPerTwip() const;
    // Gives the screen area the width its screens need, as far as the window allows.
    void fitScreenArea();

    AppState& state_;
    const ShellHooks hooks_;
    std::unique_ptr<RecentFilesStore> recentStore_;
    std::unique_ptr<ShellPresenter> presenter_;
    EndFromOutside* end_ = nullptr;
    ProgramTree* tree_ = nullptr;
    QScrollArea* screenScroll_ = nullptr;
    QStackedWidget* screenArea_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* locationPanel_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    std::map<std::string, QAction*> toolbarActions_;
    std::map<std::string, QAction*> menuActions_;
    std::vector<QAction*> recentActions_;
};

}  // namespace vesk::shell
