// The screen manager: MoveTo, the View toggles, the current screen and its status texts.
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>

#include "ShellText.h"
#include "Trap.h"
#include "shell/qt/MainWindow.h"

namespace vesk::shell {

namespace {

std::string str(std::string_view s) { return std::string(s); }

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

Screen* MainWindow::screen(ScreenKind kind) {
    auto it = screens_.find(kind);
    return it == screens_.end() ? nullptr : it->second.get();
}

Screen* MainWindow::current() const {
    const auto kind = kindOfTarget(state_.shellState().activeScreen());
    if (!kind) return nullptr;
    auto it = screens_.find(*kind);
    return it == screens_.end() ? nullptr : it->second.get();
}

std::string MainWindow::MoveTo(const std::string& target) {
    if (mixEditorOpen_) {
        state_.prompts().messageBox(kMixEditorSwitchText, kMixEditorTreeTitle, ui::Buttons::OK,
                                    ui::Icon::Information);
        return {};
    }
    SetStatusBar("", "Working...");
    std::string result = "OK";
    if (target == "New" || target == "Open" || target == "Save" || target == "SaveAs") {
        result = QString::fromStdString(target).toUpper().toStdString();
    } else if (target == "Help") {
        // A missing document or opener is passed over.
        try {
            openProgramDocument(kHelpDocument);
        } catch (...) {
        }
        if (QAction* help = toolbarAction("Help")) help->setChecked(false);
        result = state_.shellState().activeScreen();
    } else {
        trapErrors(state_.errorTrap(), "General", "MoveTo", [&] {
            if (target == "Tree") {
                setTreeShown(!state_.settings().TreeVisible);
            } else if (const auto kind = kindOfTarget(target)) {
                screenSwitch(*kind);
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

void MainWindow::screenSwitch(ScreenKind target) {
    ShellState& flags = state_.shellState();
    const std::string name = str(screenTarget(target));
    if (flags.activeScreen() == name) return;
    if (Screen* left = current()) left->leave();
    flags.setActiveScreen("");
    flags.setActiveScreen(name);
    Screen* s = screen(target);
    if (target == ScreenKind::Feeds || target == ScreenKind::Groups || target == ScreenKind::Options) s->refill();
    if (QWidget* w = s->widget()) screenArea_->setCurrentWidget(w);
    s->enter();
    SetUpButtons(name);
}

void MainWindow::viewToggle(ViewSetting setting) {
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
    Screen* shown = current();
    const bool refills = shown && toggleRefills(setting, shown->kind());
    if (refills && !shown->beforeViewChange(setting)) return;

    const bool tree = state_.settings().TreeVisible;
    switch (setting) {
        case ViewSetting::Units:
            sim.MetricUnits = !sim.MetricUnits;
            if (tree) tree_->setSettingText(TreeNodeKind::Units, sim.MetricUnits ? "Metric Units" : "English Units");
            break;
        case ViewSetting::Basis:
            sim.DryMatterBasis = !sim.DryMatterBasis;
            if (tree)
                tree_->setSettingText(TreeNodeKind::Basis, sim.DryMatterBasis ? "Dry Matter Basis" : "As-Fed Basis");
            break;
        case ViewSetting::SolutionLevel:
            sim.LevelOneSolution = !sim.LevelOneSolution;
            state_.settings().DefaultGroupReportComponents = 0;
            if (tree)
                tree_->setSettingText(TreeNodeKind::Level,
                                      sim.LevelOneSolution ? "Level 1 Solution" : "Level 2 Solution");
            break;
        case ViewSetting::EnergyUnits:
            sim.CalorieUnits = !sim.CalorieUnits;
            state_.settings().DefaultGroupReportComponents = 0;
            if (tree) tree_->setSettingText(TreeNodeKind::Energy, sim.CalorieUnits ? "Calorie Units" : "Joules Units");
            break;
    }
    if (refills) shown->viewChanged(setting);
}

void MainWindow::viewMenuToggle(ViewSetting setting) {
    static constexpr const char* kTargets[] = {"Units", "Basis", "Solution Level", "EnergyUnits"};
    MoveTo(kTargets[static_cast<int>(setting)]);
    SetViewMenuCaptions();
}

void MainWindow::optionsMenu(int page) {
    MoveTo("Options");
    if (page != 0) QCoreApplication::processEvents();
    if (Screen* options = screen(ScreenKind::Options)) options->showPage(page);
}

void MainWindow::SetViewMenuCaptions() {
    const Simulation& sim = state_.simulation();
    const struct {
        const char* item;
        bool on;
        const char* onText;
        const char* offText;
    } captions[] = {
        {"mnuUnits", sim.MetricUnits, "Metric Units", "English Units"},
        {"mnuBasis", sim.DryMatterBasis, "Dry Matter Basis", "As-Fed Basis"},
        {"mnuLevel", sim.LevelOneSolution, "Level 1 Solution", "Level 2 Solution"},
        {"mnuEnergyUnits", sim.CalorieUnits, "Calorie Units", "Joules Units"},
    };
    for (const auto& c : captions) {
        if (QAction* a = menuAction(c.item)) a->setText(c.on ? c.onText : c.offText);
    }
}

std::string MainWindow::CurrentLocation() const {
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

void MainWindow::RetrieveCurrentInputs() {
    trapErrors(state_.errorTrap(), "General", "RetrieveCurrentInputs", [&] {
        if (Screen* s = current()) s->store();
    });
}

void MainWindow::SimParametersSetUp() {
    if (Screen* s = screen(ScreenKind::Parameters)) s->refill();
}

void MainWindow::SetUpCurrentScreen() {
    trapErrors(state_.errorTrap(), "General", "SetUpCurrentScreen", [&] {
        if (state_.settings().TreeVisible) SetUpTree();
        Screen* s = current();
        if (!s) return;
        if (s->kind() == ScreenKind::Optimizer) {
            MoveTo("Parameters");
        } else {
            s->refill();
        }
        QCoreApplication::processEvents();
    });
}

void MainWindow::toolbarButtonClick(const std::string& key) {
    if (mixEditorOpen_) {
        state_.prompts().messageBox(kMixEditorToolbarText, kMixEditorToolbarTitle, ui::Buttons::OK,
                                    ui::Icon::Information);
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
}

void MainWindow::setMixEditorOpen(bool open) {
    mixEditorOpen_ = open;
    for (const char* name : {"mnuFile", "mnuView", "mnuOptions"}) {
        if (QMenu* m = menu(name)) m->menuAction()->setEnabled(!open);
    }
    toolbar_->setEnabled(!open);
    tree_->setEnabled(!open);
    Screen* shown = screen(open ? ScreenKind::MixFeeds : ScreenKind::Feeds);
    if (shown && shown->widget()) {
        screenArea_->setCurrentWidget(shown->widget());
        shown->enter();
    }
    if (!open && state_.settings().TreeVisible) SetUpTree();
}

void MainWindow::showInputs(bool modal) {
    Screen* inputs = screen(ScreenKind::Inputs);
    if (!inputs || !inputs->widget()) return;
    QWidget* w = inputs->widget();
    inputs->refill();
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    w->show();
    w->raise();
    inputs->enter();
    if (!modal) return;
    // The request waits until the window is closed; its Return may switch screens meanwhile.
    while (w->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w->setWindowModality(Qt::NonModal);
}

void MainWindow::openProgramDocument(const char* fileName) {
    if (hooks_.openDocument) {
        hooks_.openDocument(state_, this, fileName);
        return;
    }
    int32_t result = 0;
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    state_.systemFolder.OpenFile(folder + "/" + fileName, result);
}

}  // namespace vesk::shell
