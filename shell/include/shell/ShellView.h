#pragma once

#include <array>
#include <string>

#include "shell/ProgramTreeModel.h"
#include "shell/WindowFit.h"
#include "shellapi/Screen.h"
#include "simulation/ShellServices.h"

class QWidget;

namespace vesk::shell {

// What the shell presenter has shown, area by area. The main window implements all of them and
// keeps nothing of its own: every text, mark and current node it paints comes from here, and
// every change the user makes goes back to the presenter.

// The window itself: caption, status bar, visibility, placement.
class ShellWindowView {
public:
    virtual ~ShellWindowView() = default;
    virtual void showCaption(const std::string& caption) = 0;
    // The status bar's two panels.
    virtual void showStatus(const std::string& location, const std::string& status) = 0;
    // Shows the window (the first screen is in front).
    virtual void showWindow() = 0;
    virtual bool windowVisible() const = 0;
    // Where the window is now, in twips, for the settings file.
    virtual WindowPlacement windowPlacement() const = 0;
    // Parent for dialogs the screens open.
    virtual QWidget* dialogParent() = 0;
    // Asks the window to close (File > Exit); the close request comes back to the presenter.
    virtual void closeWindow() = 0;
    // Ends the process at once (start-up out of memory).
    virtual void endProgramNow(int status) = 0;
    // The screen the window is on: its free area, the frame around the window, pixels per twip
    // and what the window's contents need at least (stored placement left empty).
    virtual WindowFitInput screenArea() const = 0;
    virtual void placeWindow(const WindowFit& fit) = 0;
};

// The toolbar: which button shows pressed, whether captions show, whether it takes clicks.
class ShellToolbarView {
public:
    virtual ~ShellToolbarView() = default;
    // key "" releases every button.
    virtual void showPressedButton(const std::string& key) = 0;
    virtual void showToolbarCaptions(bool shown) = 0;
    virtual void enableToolbar(bool enabled) = 0;
};

// One menu item as the File, View and Options menus show it; item names are the menu's
// ("mnuUnits", "mnuTree", "mnuAutoSave", ... and "mnuFile", "mnuView", "mnuOptions" for whole menus).
struct MenuItemState {
    std::string text;  // empty: the item's own caption
    bool checked = false;
    bool enabled = true;
};

// One entry of the recent-files submenu.
struct RecentFileEntry {
    std::string path;
    bool visible = true;
};
using RecentFileEntries = std::array<RecentFileEntry, 10>;

class ShellMenuView {
public:
    virtual ~ShellMenuView() = default;
    virtual void showMenuItem(const std::string& item, const MenuItemState& state) = 0;
    virtual void showRecentFiles(const RecentFileEntries& entries) = 0;
};

// The program tree pane.
class ShellTreeView {
public:
    virtual ~ShellTreeView() = default;
    virtual void showTreePane(bool shown) = 0;
    virtual void enableTree(bool enabled) = 0;
    // Every node anew (an empty root: no nodes).
    virtual void showTreeNodes(const TreeNode& root) = 0;
    virtual void insertTreeNode(const TreeNodeRef& parent, int index, const TreeNode& node) = 0;
    virtual void removeTreeNode(const TreeNodeRef& ref) = 0;
    // The node that was ref, now node (a rename, or a setting's new text).
    virtual void updateTreeNode(const TreeNodeRef& ref, const TreeNode& node) = 0;
    virtual void expandTreeNode(const TreeNodeRef& ref, bool expanded) = 0;
    // The highlighted node; nullptr: none.
    virtual void showCurrentTreeNode(const TreeNodeRef* ref) = 0;
};

// The screen area and the all-inputs window.
class ShellScreenView {
public:
    virtual ~ShellScreenView() = default;
    // Brings a screen to the front of the screen area.
    virtual void showScreen(Screen& screen) = 0;
    // Gives the screen's first control the keyboard focus.
    virtual void focusScreen(Screen& screen) = 0;
    // Gives the program tree the keyboard focus (while it is shown).
    virtual void focusTree() = 0;
    // The all-inputs window: shown as a window of its own, modal to the whole program.
    virtual void openInputsWindow(Screen& inputs) = 0;
    // Returns when the window has closed, or the program is quitting.
    virtual void waitForInputsWindow(Screen& inputs) = 0;
    virtual void closeInputsWindow(Screen& inputs) = 0;
};

class ShellView : public ShellWindowView,
                  public ShellToolbarView,
                  public ShellMenuView,
                  public ShellTreeView,
                  public ShellScreenView {};

// Where the recent-files list is kept between runs: keys "RecentFile1" to "RecentFile10" of the
// section "Recent Files", newest first.
class RecentFilesStore {
public:
    virtual ~RecentFilesStore() = default;
    // The value under "RecentFile<number>", empty when missing.
    virtual std::string value(int number) const = 0;
    virtual bool contains(int number) const = 0;
    virtual void setValue(int number, const std::string& path) = 0;
    // Deletes the whole section.
    virtual void clear() = 0;
};

}  // namespace vesk::shell
