// The screen manager: MoveTo, the View toggles, the toolbar and menu commands.
#include <optional>

#include "shell/ShellPresenter.h"
#include "shell/ShellText.h"
#include "shell/Trap.h"

namespace vesk::shell {

namespace {

// The screens a View toggle refills while they are current.
bool toggleRefills(ViewSetting setting, ScreenKind kind) {
    switch (setting) {
        case ViewSetting::Units:
            return kind == ScreenKind::Parameters || kind == ScreenKind::Feeds || kind == ScreenKind::Groups;
        case ViewSetting::Basis: return kind == ScreenKind::Parameters || kind == ScreenKind::Groups;
        case ViewSetting::SolutionLevel:
        case ViewSetting::EnergyUnits:
            return kind == ScreenKind::Parameters || kind == ScreenKind::Groups || kind == ScreenKind::Reports;
    }
    return false;
}

std::optional<ScreenKind> kindOfTarget(const std::string& target) {
    for (ScreenKind kind : kMainScreens) {
        if (target == screenTarget(kind)) return kind;
    }
    return std::nullopt;
}

}  // namespace

std::string ShellPresenter::MoveTo(const std::string& target) { return moveArriving(target, {}); }

std::string ShellPresenter::moveArriving(const std::string& target, const std::function<void()>& arrive) {
    if (mixEditorOpen_) {
        state_.prompts().messageBox(kMixEditorSwitchText, kMixEditorTreeTitle, ui::Buttons::OK,
                                    ui::Icon::Information);
        return {};
    }
    const bool command = target == "New" || target == "Open" || target == "Save" || target == "SaveAs" || target == "Help";
    // The screen is stored or left only with what it shows: an entry it refuses keeps the user there.
    if (!command && !endEntries()) return state_.shellState().activeScreen();
    SetStatusBar("", "Working...");
    std::string result = "OK";
    if (target == "New") {
        result = "NEW";
    } else if (target == "Open") {
        result = "OPEN";
    } else if (target == "Save") {
        result = "SAVE";
    } else if (target == "SaveAs") {
        result = "SAVEAS";
    } else if (target == "Help") {
        // A missing document or opener is passed over.
        try {
            openProgramDocument(kHelpDocument);
        } catch (...) {
        }
        result = state_.shellState().activeScreen();
    } else {
        trapErrors(state_.errorTrap(), "General", "MoveTo", [&] {
            if (target == "Tree") {
                setTreeShown(!state_.settings().TreeVisible);
            } else if (const auto kind = kindOfTarget(target)) {
                screenSwitch(*kind, arrive);
            } else if (target == "Units") {
                viewToggle(ViewSetting::Units);
            } else if (target == "Basis") {
                viewToggle(ViewSetting::Basis);
            } else if (target == "Solution Level") {
                viewToggle(ViewSetting::SolutionLevel);
            } else if (target == "EnergyUnits") {
                viewToggle(ViewSetting::EnergyUnits);
            } else if (target == "Inputs") {
                RetrieveCurrentInputs();
                showInputs(true);
                result = state_.shellState().activeScreen();
            }
        });
    }
    SetStatusBar("", "");
    return result;
}

void ShellPresenter::screenSwitch(ScreenKind target, const std::function<void()>& arrive) {
    ShellState& flags = state_.shellState();
    const std::string name(screenTarget(target));
    if (flags.activeScreen() == name) return;
    // What the screen left shows goes into the group or feed it showed, before another is current.
    if (Screen* left = current()) left->leave();
    if (arrive) arrive();
    flags.setActiveScreen("");
    flags.setActiveScreen(name);
    Screen* s = screen(target);
    if (!s) return;
    if (target == ScreenKind::Feeds || target == ScreenKind::Groups || target == ScreenKind::Options) s->refill();
    showInFront(*s);
    s->enter();
    SetUpButtons(name);
    // The tree shows where the user is, whatever took them there.
    SelectCurrentTreeNode();
    // A screen reached from the tree leaves the user in the tree; any other way takes them in.
    if (treeDriven_ == 0) view_.focusScreen(*s);
}

void ShellPresenter::viewToggle(ViewSetting setting) {
    Simulation& sim = state_.simulation();
    ShellState& flags = state_.shellState();
    if (flags.OptimizerScreenActive && (setting == ViewSetting::Units || setting == ViewSetting::Basis)) {
        const bool units = setting == ViewSetting::Units;
        state_.prompts().messageBox(units ? "Units cannot be changed while you are on the Optimizer Screen."
                                          : "Feed Basis cannot be changed while you are on the Optimizer Screen.",
                                    units ? "Cannot Change Units" : "Cannot Change Basis", ui::Buttons::OK,
                                    ui::Icon::Information);
        return;
    }
    // A job at work reads these as it goes (an optimizer run, the model level above all).
    static constexpr const char* kChanges[] = {"change the units", "change the feed basis",
                                               "change the solution level", "change the energy units"};
    if (!simulationFree(kChanges[static_cast<int>(setting)])) return;
    Screen* shown = current();
    const bool refills = shown && toggleRefills(setting, shown->kind());
    if (refills && !shown->beforeViewChange(setting)) return;

    TreeNodeKind node = TreeNodeKind::Units;
    std::string text;
    switch (setting) {
        case ViewSetting::Units:
            sim.MetricUnits = !sim.MetricUnits;
            text = ProgramTreeModel::unitsText(sim.MetricUnits);
            break;
        case ViewSetting::Basis:
            sim.DryMatterBasis = !sim.DryMatterBasis;
            node = TreeNodeKind::Basis;
            text = ProgramTreeModel::basisText(sim.DryMatterBasis);
            break;
        case ViewSetting::SolutionLevel:
            sim.LevelOneSolution = !sim.LevelOneSolution;
            state_.settings().DefaultGroupReportComponents = 0;
            node = TreeNodeKind::Level;
            text = ProgramTreeModel::levelText(sim.LevelOneSolution);
            break;
        case ViewSetting::EnergyUnits:
            sim.CalorieUnits = !sim.CalorieUnits;
            state_.settings().DefaultGroupReportComponents = 0;
            node = TreeNodeKind::Energy;
            text = ProgramTreeModel::energyText(sim.CalorieUnits);
            break;
    }
    const TreeNodeRef ref{node, {}, -1};
    if (state_.settings().TreeVisible && tree_.setText(ref, text)) view_.updateTreeNode(ref, *tree_.find(ref));
    if (refills) shown->viewChanged(setting);
}

void ShellPresenter::viewMenuToggle(ViewSetting setting) {
    static constexpr const char* kTargets[] = {"Units", "Basis", "Solution Level", "EnergyUnits"};
    MoveTo(kTargets[static_cast<int>(setting)]);
    SetViewMenuCaptions();
}

void ShellPresenter::optionsMenu(int page) {
    if (MoveTo("Options") != "OK") return;
    if (page != 0) state_.prompts().pumpEvents();
    if (Screen* options = screen(ScreenKind::Options)) options->showPage(page);
}

void ShellPresenter::RetrieveCurrentInputs() {
    trapErrors(state_.errorTrap(), "General", "RetrieveCurrentInputs", [&] {
        if (Screen* s = current()) s->store();
    });
}

void ShellPresenter::SimParametersSetUp() {
    if (Screen* s = screen(ScreenKind::Parameters)) s->refill();
}

void ShellPresenter::SetUpCurrentScreen() {
    trapErrors(state_.errorTrap(), "General", "SetUpCurrentScreen", [&] {
        if (state_.settings().TreeVisible) SetUpTree();
        Screen* s = current();
        if (!s) return;
        if (s->kind() == ScreenKind::Optimizer) {
            MoveTo("Parameters");
        } else {
            s->refill();
        }
        state_.prompts().pumpEvents();
    });
}

void ShellPresenter::toolbarButtonClick(const std::string& key) {
    if (mixEditorOpen_) {
        state_.prompts().messageBox(kMixEditorToolbarText, kMixEditorToolbarTitle, ui::Buttons::OK,
                                    ui::Icon::Information);
        view_.showPressedButton(pressed_);
        return;
    }
    const std::string r = MoveTo(key);
    if (r == "OK") {
        SetUpButtons(key);
    } else if (r == "OPEN") {
        loadSimulation();
    } else if (r == "SAVE") {
        saveSimulation();
    } else if (r == "SAVEAS") {
        saveSimulationAs();
    } else if (r == "NEW") {
        newSimulation();
    } else {
        SetUpButtons(r);
    }
    // A button the click pressed that is not the current screen's shows released again.
    view_.showPressedButton(pressed_);
}

void ShellPresenter::menuCommand(const std::string& item) {
    const auto goTo = [this](const std::string& target) {
        const std::string r = MoveTo(target);
        SetUpButtons(r == "OK" ? target : r);
    };
    if (item == "mnuNewSimulation") {
        newSimulation();
    } else if (item == "mnuLoadSimulation") {
        loadSimulation();
    } else if (item == "mnuSave") {
        saveSimulation();
    } else if (item == "mnuSaveAs") {
        saveSimulationAs();
    } else if (item == "mnuAutoSave") {
        ProgramSettings& settings = state_.settings();
        settings.AutoSaveOnExit = !settings.AutoSaveOnExit;
        SetAutoSaveChecked(settings.AutoSaveOnExit);
    } else if (item == "mnuReport") {
        MoveTo("Reports");
    } else if (item == "mnuClearRecent") {
        clearRecentFiles();
    } else if (item == "mnuExit") {
        view_.closeWindow();
    } else if (item == "mnuTree") {
        goTo("Tree");
    } else if (item == "mnuParameters") {
        goTo("Parameters");
    } else if (item == "mnuFeeds") {
        goTo("Feeds");
    } else if (item == "mnuGroups") {
        goTo("Groups");
    } else if (item == "mnuLP") {
        if (MoveTo("Optimizer") != "OK") return;
        if (Screen* optimizer = screen(ScreenKind::Optimizer)) optimizer->showPage(0);
    } else if (item == "mnuEditSimulation") {
        if (!endEntries()) return;
        RetrieveCurrentInputs();
        showInputs(false);
    } else if (item == "mnuUnits") {
        viewMenuToggle(ViewSetting::Units);
    } else if (item == "mnuBasis") {
        viewMenuToggle(ViewSetting::Basis);
    } else if (item == "mnuLevel") {
        viewMenuToggle(ViewSetting::SolutionLevel);
    } else if (item == "mnuEnergyUnits") {
        viewMenuToggle(ViewSetting::EnergyUnits);
    } else if (item == "mnuSummaryResultOptions") {
        optionsMenu(0);
    } else if (item == "mnuReportOptions") {
        optionsMenu(1);
    } else if (item == "mnuFeedLibraries") {
        optionsMenu(2);
    } else if (item == "mnuMiscellaneousOptions") {
        optionsMenu(3);
    } else if (item == "mnuOpenHelp") {
        openProgramDocument(kHelpDocument);
    } else if (item == "mnuPelto") {
        openProgramDocument(kModelManual);
    } else if (item == "mnuGoToWebPage") {
        const std::string address = makerWebPage(state_.settings());
        if (address.empty())
            state_.prompts().messageBox(kNoWebPageText, "Vesk", ui::Buttons::OK, ui::Icon::Information);
        else if (hooks_.openAddress)
            hooks_.openAddress(state_, view_.dialogParent(), address);
        else
            state_.systemFolder.OpenLocation(address, 1);
    } else if (item == "mnuCheckUpdate") {
        if (hooks_.updateCheck) hooks_.updateCheck(state_, view_.dialogParent(), false);
    } else if (item == "mnuAbout") {
        if (hooks_.about) hooks_.about(state_, view_.dialogParent());
    }
    // Check marks the click may have set by itself show the presenter's state again.
    for (const char* checkable : {"mnuTree", "mnuAutoSave"}) view_.showMenuItem(checkable, menuItem(checkable));
}

void ShellPresenter::setMixEditorOpen(bool open) {
    mixEditorOpen_ = open;
    for (const char* name : {"mnuFile", "mnuView", "mnuOptions"}) {
        MenuItemState state = menuItem(name);
        state.enabled = !open;
        setMenuItem(name, state);
    }
    view_.enableToolbar(!open);
    view_.enableTree(!open);
    Screen* shown = screen(open ? ScreenKind::MixFeeds : ScreenKind::Feeds);
    if (shown) {
        showInFront(*shown);
        shown->enter();
    }
    if (!open && state_.settings().TreeVisible) SetUpTree();
}

std::string ShellPresenter::jobAtWork() const {
    for (const auto& [kind, s] : screens_) {
        if (std::string job = s->jobAtWork(); !job.empty()) return job;
    }
    return {};
}

bool ShellPresenter::simulationFree(const std::string& action) {
    const std::string job = jobAtWork();
    if (job.empty()) return true;
    state_.prompts().messageBox(job + "\r\n\r\nTry again to " + action + " once it has ended.",
                                "Simulation In Use", ui::Buttons::OK, ui::Icon::Information);
    return false;
}

void ShellPresenter::recordsChangedBeside() {
    if (Screen* shown = current()) shown->recordsChangedBeside();
}

void ShellPresenter::showInputs(bool wait) {
    Screen* inputs = screen(ScreenKind::Inputs);
    if (!inputs) return;
    // Its Return writes into the records a job works on, and what the job applies meanwhile would
    // not show in its grids.
    if (!simulationFree("open All Inputs")) return;
    inputs->refill();
    // Modal either way: with nothing else open to typing, its Return writes and refills over no
    // entry of the main window's, and no other simulation can be loaded under it.
    view_.openInputsWindow(*inputs);
    inputs->enter();
    // The request waits until the window is closed; its Return may switch screens meanwhile.
    if (wait) view_.waitForInputsWindow(*inputs);
}

void ShellPresenter::openProgramDocument(const char* fileName) {
    if (hooks_.openDocument) {
        hooks_.openDocument(state_, view_.dialogParent(), fileName);
        return;
    }
    int32_t result = 0;
    state_.systemFolder.OpenFile(programFolder_ + "/" + fileName, result);
}

}  // namespace vesk::shell
