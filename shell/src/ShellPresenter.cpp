// The shell presenter: screens, status bar, caption, toolbar and menu states, and whether the
// simulation changed since it was saved.
#include "shell/ShellPresenter.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "basic/VbError.h"
#include "shell/ShellText.h"
#include "shell/Trap.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {

ProgramVersion programVersion() { return {VESK_VERSION_MAJOR, VESK_VERSION_MINOR, VESK_VERSION_PATCH}; }

std::string startUpCaption() {
    const ProgramVersion v = programVersion();
    return "Vesk v. " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

std::string withSimulationExtension(const std::string& path) {
    const std::string ext = kSimulationExtension;
    if (path.size() >= ext.size() &&
        std::equal(ext.begin(), ext.end(), path.end() - static_cast<std::ptrdiff_t>(ext.size()),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b)); }))
        return path;
    return path + ext;
}

namespace {

// The twelve toolbar keys.
constexpr const char* kToolbarKeys[] = {"New",     "Open",    "Save",      "SaveAs",  "Parameters", "Feeds",
                                        "Groups",  "Inputs",  "Reports",   "Optimizer", "Options",  "Help"};

bool isToolbarKey(const std::string& name) {
    return std::any_of(std::begin(kToolbarKeys), std::end(kToolbarKeys), [&](const char* k) { return name == k; });
}

}  // namespace

ShellPresenter::ShellPresenter(AppState& state, ShellView& view, RecentFilesStore& recent, std::string programFolder,
                               ShellHooks hooks)
    : state_(state),
      view_(view),
      recentStore_(recent),
      programFolder_(std::move(programFolder)),
      hooks_(std::move(hooks)),
      caption_("Vesk") {
    menu_["mnuAutoSave"].checked = true;
    menu_["mnuTree"].checked = true;
    menu_["mnuUnits"].text = "Metric Units";
    menu_["mnuBasis"].text = "Dry Matter Basis";
    menu_["mnuLevel"].text = "Level 2 Solution";
    menu_["mnuEnergyUnits"].text = "Calorie Units";
}

ShellPresenter::~ShellPresenter() = default;

void ShellPresenter::addScreen(std::unique_ptr<Screen> screen) {
    const ScreenKind kind = screen->kind();
    screens_[kind] = std::move(screen);
}

void ShellPresenter::releaseScreens() {
    shown_ = nullptr;
    screens_.clear();
}

std::vector<Screen*> ShellPresenter::screens() const {
    std::vector<Screen*> out;
    for (const auto& [kind, screen] : screens_) out.push_back(screen.get());
    return out;
}

Screen* ShellPresenter::screen(ScreenKind kind) {
    auto it = screens_.find(kind);
    return it == screens_.end() ? nullptr : it->second.get();
}

bool ShellPresenter::endEntries() {
    Screen* s = state_.shellState().FeedsScreenActive && mixEditorOpen_ ? screen(ScreenKind::MixFeeds) : current();
    if (s == nullptr || s->endEntries()) return true;
    // A move in the tree that the entry stopped: the tree shows where the user still is.
    SelectCurrentTreeNode();
    return false;
}

Screen* ShellPresenter::current() const {
    for (ScreenKind kind : kMainScreens) {
        if (screenTarget(kind) != state_.shellState().activeScreen()) continue;
        auto it = screens_.find(kind);
        return it == screens_.end() ? nullptr : it->second.get();
    }
    return nullptr;
}

void ShellPresenter::showInFront(Screen& screen) {
    shown_ = &screen;
    view_.showScreen(screen);
}

// --- Caption, status bar, toolbar, menus ---

void ShellPresenter::setCaption(const std::string& caption) {
    caption_ = caption;
    view_.showCaption(caption_);
}

void ShellPresenter::SetStatusBar(const std::string& location, const std::string& status) {
    statusLocation_ = location.empty() ? CurrentLocation() : location;
    statusText_ = status.empty() ? "Ready" : status;
    view_.showStatus(statusLocation_, statusText_);
    state_.prompts().setStatusPanel(ui::StatusPanel::Location, statusLocation_);
    state_.prompts().setStatusPanel(ui::StatusPanel::Status, statusText_);
}

std::string ShellPresenter::CurrentLocation() const {
    const ShellState& flags = state_.shellState();
    if (flags.ParametersScreenActive) return "Simulation Parameters";
    if (flags.FeedsScreenActive) return "Feeds";
    if (flags.GroupsScreenActive) {
        static constexpr const char* kPages[] = {" - Description Inputs", " - Production Inputs",
                                                 " - Management & Environment Inputs", " - Ration Inputs"};
        auto it = screens_.find(ScreenKind::Groups);
        const int page = it == screens_.end() ? -1 : it->second->currentPage();
        const std::string& group = state_.simulation().CurrentGroupName;
        return page >= 0 && page < 4 ? group + kPages[page] : group;
    }
    if (flags.OptionsScreenActive) return "Options";
    if (flags.OptimizerScreenActive) return "Optimizer";
    if (flags.ReportsScreenActive) return "Reports";
    return {};
}

void ShellPresenter::SetUpButtons(const std::string& name) {
    if (name == "Tree") return;
    pressed_ = isToolbarKey(name) ? name : std::string();
    view_.showPressedButton(pressed_);
}

void ShellPresenter::SetToolbarText(bool show) {
    toolbarCaptions_ = show;
    view_.showToolbarCaptions(show);
}

MenuItemState ShellPresenter::menuItem(const std::string& item) const {
    auto it = menu_.find(item);
    return it == menu_.end() ? MenuItemState{} : it->second;
}

void ShellPresenter::setMenuItem(const std::string& item, MenuItemState state) {
    menu_[item] = state;
    view_.showMenuItem(item, state);
}

void ShellPresenter::setMenuChecked(const std::string& item, bool checked) {
    MenuItemState state = menuItem(item);
    state.checked = checked;
    setMenuItem(item, state);
}

void ShellPresenter::SetAutoSaveChecked(bool checked) { setMenuChecked("mnuAutoSave", checked); }

void ShellPresenter::SetViewMenuCaptions() {
    const Simulation& sim = state_.simulation();
    const std::pair<const char*, std::string> captions[] = {
        {"mnuUnits", ProgramTreeModel::unitsText(sim.MetricUnits)},
        {"mnuBasis", ProgramTreeModel::basisText(sim.DryMatterBasis)},
        {"mnuLevel", ProgramTreeModel::levelText(sim.LevelOneSolution)},
        {"mnuEnergyUnits", ProgramTreeModel::energyText(sim.CalorieUnits)},
    };
    for (const auto& [item, text] : captions) {
        MenuItemState state = menuItem(item);
        state.text = text;
        setMenuItem(item, state);
    }
}

void ShellPresenter::showAll() {
    view_.showCaption(caption_);
    view_.showStatus(statusLocation_, statusText_);
    view_.showPressedButton(pressed_);
    view_.showToolbarCaptions(toolbarCaptions_);
    for (const auto& [item, state] : menu_) view_.showMenuItem(item, state);
    view_.showRecentFiles(recent_);
    view_.showTreePane(treeShown_);
    view_.showTreeNodes(tree_.root());
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::windowRestored() {
    // Restored or maximised: the current screen's button and the status panels again.
    if (state_.shellState().ProgramLoading || !view_.windowVisible()) return;
    SetUpButtons(state_.shellState().activeScreen());
    SetStatusBar("", "");
}

// --- Changed since saved ---

// The simulation's file as it would be written now, without its name line: a save under another
// name or a load's renaming is no change of the simulation.
std::string ShellPresenter::fingerprint() const {
    std::string bytes;
    try {
        bytes = SimulationFileWriter::compose(state_.simulation()).bytes();
    } catch (const basic::VbError&) {
        // No file can hold it (a mix's total too large to keep), so no file saved holds it.
        return "unwritable";
    }
    size_t start = 0;
    for (int line = 0; line < 2 && start != std::string::npos; ++line) {
        start = bytes.find("\r\n", start);
        if (start != std::string::npos) start += 2;
    }
    if (start == std::string::npos) return std::to_string(std::hash<std::string>{}(bytes));
    const size_t end = bytes.find("\r\n", start);
    std::string rest = bytes.substr(0, start);
    if (end != std::string::npos) rest += bytes.substr(end + 2);
    return std::to_string(std::hash<std::string>{}(rest)) + ":" + std::to_string(rest.size());
}

std::string ShellPresenter::simulationFile() const {
    const Simulation& sim = state_.simulation();
    return sim.SimulationFolder + "\n" + sim.SimulationFileName;
}

void ShellPresenter::markSaved() {
    savedFile_ = simulationFile();
    savedFingerprint_ = fingerprint();
}

// A simulation that now belongs to another file than the one it was saved to counts as changed:
// that file does not hold it.
bool ShellPresenter::changedSinceSaved() const {
    return !savedFingerprint_ || savedFile_ != simulationFile() || *savedFingerprint_ != fingerprint();
}

}  // namespace vesk::shell
