#include "editors/GroupsScreen.h"

#include "model/GroupOutput.h"
#include "simulation/Helpers.h"

namespace vesk::editors {

// The grid's edit events, handed to the screen's handlers.
class GroupsScreen::GridEvents : public grid::GridHandler {
public:
    explicit GridEvents(GroupsScreen& screen) : s_(screen) {}
    void beforeEdit(grid::Grid& g, int row, int col, bool& cancel) override {
        cancel = !s_.grdRation_BeforeEdit(row, col);
        // A share of a total intake of 0 cannot be set; the other cells say nothing to type over.
        if (cancel && col == 2 && row >= 1 && row <= s_.feedRows() + s_.mixRows())
            g.refuse("The Total Intake is 0: type the Total Intake first, or the feed's amount.");
        done();
    }
    void validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) override {
        if (!s_.grdRation_ValidateEdit(row, col, g.editText())) verdict = grid::Verdict::RefuseDropEntry;
    }
    void afterEdit(grid::Grid&, int row, int col) override {
        s_.grdRation_AfterEdit(row, col);
        done();
    }
    void leaveCell(grid::Grid& g) override {
        s_.grdRation_LeaveCell(g.row(), g.col());
        done();
    }
    void mouseUp(grid::Grid&, grid::MouseButton button, int row, int col) override {
        s_.grdRation_MouseUp(row, col, button == grid::MouseButton::Left);
        done();
    }
    void selectRow(grid::Grid&, int row, grid::RowSelect how) override {
        s_.grdRation_SelectRow(row, how == grid::RowSelect::Toggle);
        done();
    }

private:
    void done() {
        if (s_.onGridEvent) s_.onGridEvent();
    }

    GroupsScreen& s_;
};

GroupsScreen::GroupsScreen(GroupsScreenContext context, std::shared_ptr<const document::TextMetrics> gridMetrics)
    : pages(PageContext{context.simulation, context.settings, context.prompts}),
      grid(gridMetrics ? std::move(gridMetrics) : std::make_shared<document::FixedMetrics>()),
      ctx_(context),
      renderer_(context.reportContext, context.vp, context.engine, context.prompts),
      gridEvents_(std::make_unique<GridEvents>(*this)) {
    grid.model().setHandler(gridEvents_.get());
    grid.model().setDecimalComma([this] { return ctx_.settings.europe(); });
    if (ErrorTrap* trap = context.errorTrap)
        renderer_.logEvent = [trap](const std::string& line) { trap->LogEvent(line); };
}

GroupsScreen::~GroupsScreen() {
    grid.model().setHandler(nullptr);
}

AnimalGroupClass* GroupsScreen::current() const {
    return ctx_.simulation.currentGroup();
}

void GroupsScreen::runCurrent(const char* caller) {
    lastRunMessage.clear();
    if (current() == nullptr) return;
    General::GroupOutputComputations(ctx_.simulation, ctx_.settings, ctx_.engine, ctx_.simulation.CurrentGroupName,
                                     caller, &lastRunMessage);
}

std::string GroupsScreen::currentLocation() const {
    static constexpr const char* kSuffix[] = {" - Description Inputs", " - Production Inputs",
                                              " - Management & Environment Inputs", " - Ration Inputs"};
    const int page = currentPage >= 0 && currentPage <= 3 ? currentPage : 0;
    return ctx_.simulation.CurrentGroupName + kSuffix[page];
}

void GroupsScreen::SetUpInputs() {
    StartUp = true;
    std::vector<std::string> names;
    for (const auto& g : ctx_.simulation.AnimalGroupsCollection) names.push_back(g->Name);
    cboAnimalGroup.setEntries(std::move(names));
    cboAnimalGroup.text = ctx_.simulation.CurrentGroupName;
    cboAnimalGroup_Click();
    if (currentPage != ctx_.settings.CurrentInputsTab) InputsTabs_Click(ctx_.settings.CurrentInputsTab);
    StartUp = false;
}

void GroupsScreen::selectGroup(const std::string& name) {
    if (cboAnimalGroup.selectedIndex() >= 0 && cboAnimalGroup.text == name) return;
    cboAnimalGroup.text = name;
    cboAnimalGroup_Click();
}

void GroupsScreen::cboAnimalGroup_Click() {
    if (SwitchingGroup) return;
    // The pages are refilled for the group chosen: an amount refused keeps the group shown.
    if (!StartUp && !grid.model().endEntry()) {
        cboAnimalGroup.text = ctx_.simulation.CurrentGroupName;
        return;
    }
    SwitchingGroup = true;
    if (!StartUp) {
        if (AnimalGroupClass* old = current()) RetrieveInputs(*old);
    }
    ctx_.simulation.CurrentGroupName = cboAnimalGroup.text;
    if (!StartUp) runCurrent("");
    if (AnimalGroupClass* g = current()) FillInputs(*g);
    ctx_.shell.SelectCurrentTreeNode();
    ctx_.shell.SetStatusBar("", "");
    ctx_.shell.SetViewMenuCaptions();
    SwitchingGroup = false;
}

bool GroupsScreen::BeforeViewSwitch(ViewSwitch what) {
    if (currentPage == 3) {
        const std::string text =
            std::string(what == ViewSwitch::Units
                            ? "Switching the program's units now will reset the Predicted Intake to "
                            : "Changing the Ration Basis now will reset the Predicted Intake to ") +
            "the current specified intake.\r\rDo you wish to continue?";
        if (ctx_.prompts.messageBox(text, "Warning", vesk::ui::Buttons::OKCancel, vesk::ui::Icon::Question) !=
            vesk::ui::Answer::OK)
            return false;
    }
    if (AnimalGroupClass* g = current()) RetrieveInputs(*g);
    return true;
}

void GroupsScreen::openedPageFocus(int page) {
    static const std::vector<std::string> kTabOrder[3] = {
        {"cboAnimalType", "txtAge", "cboSex", "cboBreedType", "txtBodyWeight", "txtMW", "optSBW", "optFBW",
         "cboBreedingSystem", "txtDaysPregnant", "txtDaysSinceCalving", "txtLactationNumber",
         "txtCalvingInterval", "txtExpectedCBW", "txtAgeAtFirstCalving"},
        {"cboGrade", "txtRollingHerdAverage", "txtMilkProduction", "txtRelativeMilkProduction", "cmdEstMilkProd",
         "txtMilkFat", "txtMilkProtein",
         "optMilkCrudeProtein", "optMilkTrueProtein", "txtMilkPrice", "txtCS", "optCS9", "optCS5",
         "cboBreedingSystem", "cboBreedList1", "cboBreedList2", "cboBreedList3"},
        {"cboAdditive",     "chkAddedFat",        "txtWindSpeed",
         "txtPrevTemp",     "txtPrevRH",          "txtTemp",
         "txtRH",           "txtHoursOfSunlight", "chkStormExposure",
         "txtHairDepth",    "txtMudDepth",        "cboHide",
         "cboHairCoat",     "cboCattlePanting",   "txtMinNightTemp",
         "cboActivity",     "txtTimeStanding",    "txtBodyPositionChanges",
         "txtFlatDistance", "txtSlopedDistance"}};
    // The ration page keeps the order it has and takes no focus.
    if (page == 3) return;
    tabOrder = kTabOrder[page];
    GroupPageControls& c = controls();
    if (page == 0) {
        c.cboAnimalType.visible = true;
        focusRequest_ = "cboAnimalType";
    } else if (page == 1) {
        if (!c.cboGrade.visible) tabOrder.erase(tabOrder.begin());
        focusRequest_ = c.cboGrade.visible ? "cboGrade" : "";
    } else {
        focusRequest_ = c.cboAdditive.visible ? "cboAdditive" : "";
    }
}

void GroupsScreen::InputsTabs_Click(int page) {
    currentPage = page;
    ctx_.shell.SetStatusBar("", "Working...");
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    // The page last opened holds the pending edits.
    bool ok = true;
    switch (ctx_.settings.CurrentInputsTab) {
        case 0: ok = pages.RetrieveDescription(*g); break;
        case 1: ok = pages.RetrieveProduction(*g); break;
        case 2: ok = pages.RetrieveManagement(*g); break;
        case 3: RetrieveRation(*g); break;
        default: break;
    }
    // A box without a number keeps the user on the page that holds it (the retrieval has said
    // which box), so nothing is filled and the page does not change.
    if (!ok) return;
    ctx_.prompts.pumpEvents();
    ctx_.prompts.pumpEvents();
    if (page >= 0 && page <= 3) {
        switch (page) {
            case 0: pages.FillDescriptionInput(*g); break;
            case 1: pages.FillProductionInput(*g); break;
            case 2: pages.FillManagementInput(*g); break;
            case 3: FillRationInput(*g); break;
        }
        ctx_.settings.CurrentInputsTab = static_cast<int16_t>(page);
        openedPageFocus(page);
    }
    ctx_.shell.SelectCurrentTreeNode();
    ctx_.shell.SetStatusBar("", "");
}

void GroupsScreen::FillInputs(AnimalGroupClass& g) {
    pages.applyEuropeSettings();
    pages.ClearInputs();
    pages.SetInputUnits();
    pages.FillDescriptionInput(g);
    pages.FillProductionInput(g);
    pages.FillManagementInput(g);
    FillRationInput(g);
    ctx_.prompts.pumpEvents();
}

void GroupsScreen::RetrieveInputs(AnimalGroupClass& g) {
    if (!visible) return;
    switch (ctx_.settings.CurrentInputsTab) {
        case 0: pages.RetrieveDescription(g); break;
        case 1: pages.RetrieveProduction(g); break;
        case 2: pages.RetrieveManagement(g); break;
        case 3: RetrieveRation(g); break;
        default: break;
    }
}

void GroupsScreen::Form_Deactivate(bool /*groupsScreenStillActive*/) {
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    switch (ctx_.settings.CurrentInputsTab) {
        case 0: pages.RetrieveDescription(*g); break;
        case 1: pages.RetrieveProduction(*g); break;
        case 2: pages.RetrieveManagement(*g); break;
        case 3:
            RetrieveRation(*g);
            if (previewShowing) cmdCancel_Click();
            break;
        default: break;
    }
}

void GroupsScreen::cmdCompute_Click() {
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    float total = 0;
    for (const auto& feed : ctx_.simulation.FeedsCollection)
        if (const float* q = g->QtyFed.find(feed->FeedName)) total += *q;
    g->TotalDMFed = total;
    if (g->TotalDMFed != 0) runCurrent("frmGroups.cmdCompute");
    FillSummaryResults();
}

void GroupsScreen::cmdGoToLPOptimizer_Click() {
    if (AnimalGroupClass* g = current()) RetrieveInputs(*g);
    const std::string r = ctx_.shell.MoveTo("Optimizer");
    ctx_.shell.SetUpButtons(r == "OK" ? "Optimizer" : r);
    if (ctx_.settings.TreeVisible) ctx_.shell.SelectCurrentTreeNode();
}

void GroupsScreen::FillSummaryResults() {
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    editors::FillSummaryResults(summary, g->TotalDMFed, *g, ctx_.settings, ctx_.simulation.MetricUnits,
                                ctx_.simulation.LevelOneSolution);
}

}  // namespace vesk::editors
