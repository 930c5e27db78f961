#pragma once
// The shell presenter on its own: the program's state in a temporary home, screens that record
// what the presenter asks of them, a view that records what it was told to show, and the recent
// files in memory.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../feeddb/tests/ForgetLocks.h"
#include "brenix/SystemFolder.h"
#include "lumet/event_pump.h"
#include "model/Pelto.h"
#include "shell/ShellPresenter.h"
#include "shell/ShellRelay.h"
#include "simulation/DataFiles.h"
#include "simulation/ErrorTrap.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::shell::headless {

namespace fs = std::filesystem;

// A fresh folder that is removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vesk-shell-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        feeddb::testing::forgetLocksBelow(path_);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

using CallLog = std::vector<std::string>;

// A screen without widgets. Its edit, when set, is what store() writes into the simulation's
// comments, so a test sees whether the presenter stored a screen's edits at the right moment.
class RecordingScreen : public Screen {
public:
    RecordingScreen(ScreenKind kind, AppState& state, CallLog& log) : kind_(kind), state_(state), log_(log) {}
    ScreenKind kind() const override { return kind_; }
    QWidget* widget() override { return nullptr; }
    void refill() override { note("refill"); }
    void store() override {
        note("store");
        if (edit) state_.simulation().SimulationComments = *edit;
    }
    void enter() override { note("enter"); }
    void leave() override {
        note("leave");
        store();
    }
    bool beforeViewChange(ViewSetting) override {
        note("beforeViewChange");
        store();
        return allowViewChange;
    }
    void viewChanged(ViewSetting) override { note("viewChanged"); }
    int currentPage() const override { return page; }
    void showPage(int p) override {
        note("showPage " + std::to_string(p));
        page = p;
    }
    void showRecord(const std::string& name) override {
        note("showRecord " + name);
        state_.simulation().CurrentGroupName = name;
    }
    // An entry of the screen refused as it is ended keeps the user there.
    bool endEntries() override { return !entryRefused; }

    std::optional<std::string> edit;
    bool entryRefused = false;
    bool allowViewChange = true;
    int page = -1;

private:
    void note(const std::string& what) { log_.push_back(std::string(screenTarget(kind_)) + "." + what); }

    ScreenKind kind_;
    AppState& state_;
    CallLog& log_;
};

// A view that keeps what it was last told to show.
class RecordingView : public ShellView {
public:
    void showCaption(const std::string& c) override { caption = c; }
    void showStatus(const std::string& l, const std::string& s) override {
        location = l;
        status = s;
    }
    void showWindow() override { visible = true; }
    bool windowVisible() const override { return visible; }
    WindowPlacement windowPlacement() const override { return placement; }
    QWidget* dialogParent() override { return nullptr; }
    void closeWindow() override { ++closeRequests; }
    void endProgramNow(int status) override { ended = status; }
    WindowFitInput screenArea() const override { return area; }
    void placeWindow(const WindowFit& fit) override { placed = fit; }
    void showPressedButton(const std::string& key) override { pressed = key; }
    void showToolbarCaptions(bool shown) override { toolbarCaptions = shown; }
    void enableToolbar(bool enabled) override { toolbarEnabled = enabled; }
    void showMenuItem(const std::string& item, const MenuItemState& state) override { menu[item] = state; }
    void showRecentFiles(const RecentFileEntries& entries) override { recent = entries; }
    void showTreePane(bool shown) override { treeShown = shown; }
    void enableTree(bool enabled) override { treeEnabled = enabled; }
    void showTreeNodes(const TreeNode& root) override {
        tree = root;
        ++treeRebuilds;
    }
    void insertTreeNode(const TreeNodeRef& parent, int index, const TreeNode& node) override {
        if (TreeNode* p = find(tree, parent)) p->children.insert(p->children.begin() + index, node);
    }
    void removeTreeNode(const TreeNodeRef& ref) override { erase(tree, ref); }
    void updateTreeNode(const TreeNodeRef& ref, const TreeNode& node) override {
        if (TreeNode* n = find(tree, ref)) {
            const auto children = n->children;
            *n = node;
            if (node.children.empty()) n->children = children;
        }
    }
    void expandTreeNode(const TreeNodeRef& ref, bool expanded) override {
        if (TreeNode* n = find(tree, ref)) n->expanded = expanded;
    }
    void showCurrentTreeNode(const TreeNodeRef* ref) override {
        if (ref)
            currentNode = *ref;
        else
            currentNode.reset();
    }
    void showScreen(Screen& screen) override { shownScreen = &screen; }
    void focusScreen(Screen& screen) override { focused = &screen; }
    void focusTree() override { focused = nullptr; ++treeFocused; }
    void openInputsWindow(Screen&) override { inputsOpen = true; }
    void waitForInputsWindow(Screen&) override {
        inputsWaited = true;
        if (whileInputsOpen) whileInputsOpen();
        inputsOpen = false;
    }
    void closeInputsWindow(Screen&) override { inputsOpen = false; }

    // The node shown for ref in the painted tree, or nullptr.
    static TreeNode* find(TreeNode& node, const TreeNodeRef& ref) {
        if (node.ref == ref) return &node;
        for (auto& c : node.children)
            if (TreeNode* f = find(c, ref)) return f;
        return nullptr;
    }
    static bool erase(TreeNode& node, const TreeNodeRef& ref) {
        for (auto it = node.children.begin(); it != node.children.end(); ++it) {
            if (it->ref == ref) {
                node.children.erase(it);
                return true;
            }
            if (erase(*it, ref)) return true;
        }
        return false;
    }
    // Texts of the children of the painted node ref.
    std::vector<std::string> childTexts(const TreeNodeRef& ref) {
        std::vector<std::string> out;
        if (TreeNode* n = find(tree, ref))
            for (const auto& c : n->children) out.push_back(c.text);
        return out;
    }

    std::string caption, location, status, pressed;
    bool visible = false, toolbarCaptions = true, toolbarEnabled = true, treeShown = false, treeEnabled = true;
    bool inputsOpen = false, inputsWaited = false;
    int closeRequests = 0, treeRebuilds = 0;
    // The screen last given the keyboard focus (nullptr once the tree has it), and how often the
    // tree was given it.
    Screen* focused = nullptr;
    int treeFocused = 0;
    std::optional<int> ended;
    WindowPlacement placement;
    WindowFitInput area{{}, 96.0 / 1440.0, {0, 0, 1600, 1000}, {}, kMainWindowMinimum};
    std::optional<WindowFit> placed;
    std::map<std::string, MenuItemState> menu;
    RecentFileEntries recent{};
    TreeNode tree;
    std::optional<TreeNodeRef> currentNode;
    Screen* shownScreen = nullptr;
    std::function<void()> whileInputsOpen;
};

class MemoryRecentStore : public RecentFilesStore {
public:
    std::string value(int n) const override {
        auto it = values.find(n);
        return it == values.end() ? std::string() : it->second;
    }
    bool contains(int n) const override { return values.count(n) > 0; }
    void setValue(int n, const std::string& path) override { values[n] = path; }
    void clear() override { values.clear(); }
    std::map<int, std::string> values;
};

// The program's state and a presenter over recording screens, in a fresh home folder.
struct PresenterWorld {
    // A world in a fresh home, or in the home of an earlier world (a second start).
    explicit PresenterWorld(std::shared_ptr<TempFolder> sharedHome = {})
        : home(sharedHome ? std::move(sharedHome) : std::make_shared<TempFolder>()),
          systemFolder([this](const std::string& name) -> std::optional<std::string> {
              if (name == "HOME") return home->path().string();
              if (name == "XDG_DATA_HOME") return (home->path() / ".local/share").string();
              if (name == "XDG_CONFIG_HOME") return (home->path() / ".config").string();
              return std::nullopt;
          }, "true"),
          errorTrap(prompts, logFilePath(home->path() / ".local/share"), kProgramVersion, [this](int) { ++trapped; }),
          context{simulation, settings, shellState, relay, prompts, errorTrap},
          state{context, engine, systemFolder, eventPump} {
        presenter = std::make_unique<ShellPresenter>(state, view, recentStore, "/nowhere");
        relay.setTarget(presenter.get());
        for (ScreenKind kind : {ScreenKind::Parameters, ScreenKind::Feeds, ScreenKind::Groups, ScreenKind::Options,
                                ScreenKind::Optimizer, ScreenKind::Reports, ScreenKind::MixFeeds, ScreenKind::Inputs}) {
            auto screen = std::make_unique<RecordingScreen>(kind, state, log);
            screens[int(kind)] = screen.get();
            presenter->addScreen(std::move(screen));
        }
    }
    ~PresenterWorld() { relay.setTarget(nullptr); }

    // The start-up's program loading (no command-line file unless given).
    ShellPresenter& start(const std::string& fileToOpen = {}) {
        presenter->loadProgram(fileToOpen);
        log.clear();
        return *presenter;
    }
    RecordingScreen& screen(ScreenKind kind) { return *screens[int(kind)]; }
    fs::path documents() const { return home->path() / "Kelmor" / "Vesk Files"; }
    fs::path veskData() const { return home->path() / ".local/share" / "Kelmor" / "Vesk Files"; }
    fs::path settingsFile() const { return veskData() / "Vesk Default Settings File.def"; }
    fs::path defaultSimulation() const { return veskData() / "Vesk Default Simulation Data File.vsks"; }
    std::vector<std::string> calls(const std::string& prefix = {}) const {
        std::vector<std::string> out;
        for (const auto& c : log)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    std::shared_ptr<TempFolder> home;
    ui::ScriptedPrompts prompts;
    Simulation simulation;
    ProgramSettings settings;
    ShellState shellState;
    ShellRelay relay;
    brenix::SystemFolder systemFolder;
    ErrorTrap errorTrap;
    ProgramContext context;
    Pelto engine;
    lumet::EventPump eventPump;
    AppState state;
    RecordingView view;
    MemoryRecentStore recentStore;
    std::unique_ptr<ShellPresenter> presenter;
    RecordingScreen* screens[8] = {};
    CallLog log;
    int trapped = 0;
};

}  // namespace vesk::shell::headless
