#pragma once

// The animal group screen without its widgets: the four input pages, the ration grid with its
// totals, summary lines, intake controls, mixes, the Min/Vit feed and the quick reports. The
// shell drives it through SetUpInputs, FillInputs and RetrieveInputs; the Qt view shows its
// state and forwards the user's actions to it.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/Output.h"
#include "document/ReportDocument.h"
#include "editors/GroupFields.h"
#include "editors/GroupPages.h"
#include "editors/GroupSummary.h"
#include "grid/Grid.h"
#include "model/Pelto.h"
#include "reports/ReportContext.h"
#include "reports/ReportRenderer.h"
#include "simulation/ErrorTrap.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// What the screen asks of the application shell (tree, status bar, menus, screen moves).
class GroupsShell {
public:
    virtual ~GroupsShell() = default;
    // Empty texts: the current location and "Ready".
    virtual void SetStatusBar(const std::string& location, const std::string& status) = 0;
    virtual void SelectCurrentTreeNode() = 0;
    virtual void SetViewMenuCaptions() = 0;
    virtual void SetUpTree() = 0;
    virtual void AddFeedToTree(const std::string& name) = 0;
    virtual void RemoveTreeNode(const std::string& key) = 0;
    // "OK", or the name of the screen that stays current.
    virtual std::string MoveTo(const std::string& target) = 0;
    virtual void SetUpButtons(const std::string& screen) = 0;
};

// The ration grid: the grid layer's table of texts (row 0 the header, column 0 the names),
// with the row highlights of the mix commands as the yellow background of a name cell.
class RationGrid {
public:
    static constexpr grid::Colour kHighlight = grid::rgb(255, 255, 0);

    explicit RationGrid(std::shared_ptr<const document::TextMetrics> metrics) : g_(std::move(metrics), 2, 3, 1, 1) {}

    grid::Grid& model() { return g_; }
    int rows() const { return g_.rows(); }
    // Empties the grid and gives it n rows of three columns.
    void resize(int n) {
        g_.setRows(n);
        g_.setCols(3);
        g_.clear();
    }
    const std::string& text(int r, int c) const { return g_.text(r, c); }
    void set(int r, int c, const std::string& t) { g_.setText(r, c, t); }
    void setRow(int r, const std::array<std::string, 3>& texts) {
        for (int c = 0; c < 3; ++c) g_.setText(r, c, texts[static_cast<size_t>(c)]);
    }
    std::array<std::string, 3> row(int r) const { return {g_.text(r, 0), g_.text(r, 1), g_.text(r, 2)}; }
    // A row chosen for a mix: marked yellow, and chosen in the grid, so assistive tools read it
    // as selected.
    bool highlighted(int r) const { return g_.rowChosen(r); }
    void setHighlighted(int r, bool on) {
        g_.setCellBackColour(r, 0, on ? kHighlight : 0);
        g_.setRowChosen(r, on);
    }
    // The cell's text differs from what the last fill showed.
    bool changed(int r, int c) const { return g_.changed(r, c); }

private:
    grid::Grid g_;
};

// Everything the screen works with; the program builds one, tests their own.
struct GroupsScreenContext {
    Simulation& simulation;
    ProgramSettings& settings;
    vesk::ui::Prompts& prompts;
    Pelto& engine;
    GroupsShell& shell;
    reports::ReportContext& reportContext;
    document::ReportDocument& vp;
    // Where a quick report's failure is logged; none in tests that do not look.
    ErrorTrap* errorTrap = nullptr;
};

class GroupsScreen {
public:
    // The grid measures its texts with gridMetrics (fixed widths unless a view gives its own).
    explicit GroupsScreen(GroupsScreenContext context,
                          std::shared_ptr<const document::TextMetrics> gridMetrics = nullptr);
    ~GroupsScreen();
    GroupsScreen(const GroupsScreen&) = delete;
    GroupsScreen& operator=(const GroupsScreen&) = delete;

    // ---- Screen ----
    bool StartUp = false;
    bool visible = true;
    // The page the tabs show (0..3).
    int currentPage = 0;
    // The controls of the page last opened, first in the screen's tab order.
    std::vector<std::string> tabOrder;
    // The control the page just opened gives the focus to, once ("" none).
    std::string takeFocusRequest() { return std::exchange(focusRequest_, std::string()); }
    ChoiceField cboAnimalGroup;

    void SetUpInputs();
    // The group list was set to a new group.
    void cboAnimalGroup_Click();
    // Selects a group as the tree does: sets the list's text and runs the switch.
    void selectGroup(const std::string& name);
    // The tab control's page became `page` (by a click or from code).
    void InputsTabs_Click(int page);
    void FillInputs(AnimalGroupClass& group);
    void RetrieveInputs(AnimalGroupClass& group);
    // A switch of the program's units (or of the ration basis) is about to be made while this
    // screen is current. On the ration page the user is told that the Predicted Intake will be
    // reset and asked to go on; false (nothing stored) when the answer is Cancel. Otherwise the
    // page's edits are stored in the current group.
    enum class ViewSwitch { Units, Basis };
    bool BeforeViewSwitch(ViewSwitch what);
    // Another window took over: the page last opened goes into the group.
    void Form_Deactivate(bool groupsScreenStillActive);
    void cmdCompute_Click();
    void cmdGoToLPOptimizer_Click();
    // "Group name - Ration Inputs" and so on.
    std::string currentLocation() const;

    GroupPages pages;
    GroupPageControls& controls() { return pages.controls; }
    vesk::ui::Prompts& prompts() { return ctx_.prompts; }
    // The group the screen shows, or nullptr.
    AnimalGroupClass* shownGroup() const { return current(); }

    // ---- Ration page ----
    RationGrid grid;
    std::string lblBasisLabel;
    std::string cboIntakeScalar = "100%";
    bool cmdComputeVisible = true;
    SummaryLines summary;
    // Define and decompose mix: the waiting states and the buttons they change.
    bool DefiningMix = false, DecomposingMix = false, MixRowHighlighted = false;
    std::string cmdCreateMixCaption = "Define Mix";
    bool cmdCreateMixVisible = true, cmdDecomposeMixVisible = true;
    // Quick reports.
    ChoiceField cboQuickPrint;
    bool previewShowing = false;

    int feedRows() const;  // F: the ordinary feeds
    int mixRows() const;   // M: the mixes
    void FillRationInput(AnimalGroupClass& group);
    // The width, in twips, the grid shows its cells in. A name too long for it is cut (its
    // tooltip shows it whole) so the quantity and share columns stay in view.
    void setRationRoom(double twips);
    void GetTotals();
    void RetrieveRation(AnimalGroupClass& group);
    void FillSummaryResults();

    // Grid events. beforeEdit may rewrite the cell (a percentage loses its " %").
    bool grdRation_BeforeEdit(int row, int col);
    // False (after the message) when the typed text is refused.
    bool grdRation_ValidateEdit(int row, int col, const std::string& typed);
    void grdRation_AfterEdit(int row, int col);
    void grdRation_LeaveCell(int row, int col);
    // The whole edit as a user makes it: open, validate, take the text, recompute. False when
    // the cell cannot be edited or the text was refused.
    bool editCell(int row, int col, const std::string& typed);
    // A left-button release over a name cell while a mix is defined or decomposed.
    void grdRation_MouseUp(int row, int col, bool leftButton = true);
    // A row chosen for Define Mix / Decompose Mix, by a click on its name (toggle) or by keys
    // (Shift+Space toggles, Shift+Up/Down add).
    void grdRation_SelectRow(int row, bool toggle);

    // Intake scalar and Total Intake.
    void cboIntakeScalar_Focus();
    // A key typed into the scalar box: digits, ".", Backspace (8), Enter (13), Esc (27).
    // False when the key was refused (a beep).
    bool cboIntakeScalar_KeyPress(char key);
    void cboIntakeScalar_Click(const std::string& entry);
    void GetScalar();
    void ImplementScalar(float oldScalar, float newScalar);
    void cmdResetScalar_Click();
    void txtPredIntake_GotFocus();
    void txtPredIntake_LostFocus();
    void PredIntakeChanged();
    void cmdResetIntake_Click();
    void cmdEstIntake_Click();
    // The 57 entries of the scalar list.
    static std::vector<std::string> intakeScalarEntries();

    // Mixes and the Min/Vit feed.
    void cmdCreateMix_Click();
    void cmdDecomposeMix_Click();
    void cmdMinVit_Click();

    // Quick reports.
    void fillQuickPrint();
    void cmdQuickView_Click();
    // Shows the preview at the stored zoom (ZoomPercent, ZoomMode).
    void SetUpQuickView();
    void cmdQuickPrint_Click();
    void cmdQuickPageSetup_Click();
    void cmdPPPrint_Click();
    void cmdPPPageSetup_Click();
    void cmdExportReport_Click();
    void cmdCancel_Click();
    // Builds the chosen report for the current group into the document; false when it failed.
    bool CreateDoc(bool printing, bool exportFile, const std::string& fileName);
    // A quick report being built (the build lets the program's other windows run), as the shell's
    // box says it; empty otherwise.
    std::string reportAtWork() const { return renderer_.jobAtWork(); }
    // Called when a quick report's build has ended; may be empty.
    void setReportEnded(std::function<void()> ended) { renderer_.ended = std::move(ended); }
    // Shown modally before a report while ShowReportOptions is on; may be empty.
    std::function<void()> showReportOptions;
    // Asks for the RTF file; defaults to the prompts' save dialog.
    std::function<std::string(const vesk::ui::FileDialogOptions&)> saveDialog;

    // The user's documents folder, where exported reports go by default.
    std::string documentsFolder;
    // Called after every event of the ration grid has been handled (the view redraws).
    std::function<void()> onGridEvent;
    // The model run of the current group; its message when it failed.
    std::string lastRunMessage;

private:
    AnimalGroupClass* current() const;
    void runCurrent(const char* caller);
    // Tab order and first focus of the page just opened.
    void openedPageFocus(int page);
    bool readyForReport();
    // Quantity shown for a feed row or a mix row.
    std::string feedQuantityText(const FeedClass& feed, float dryMatter) const;
    std::string mixQuantityText(const MixClass& mix, const AnimalGroupClass& group) const;
    std::optional<float> cellNumber(int row, int col) const;
    float totalIntakeBox() const;
    // A share of the ration in the % Total column's format.
    std::string percentText(float percent) const;
    std::string percentText(float quantity, float total) const;
    std::string unitText() const;
    void fitRationNames();
    void endMixSelection(bool clearHighlights);
    void alignAllRations();
    std::shared_ptr<FeedClass> makeMinVitFeed(const std::string& name, const std::array<float, 17>& conc,
                                              const AnimalGroupClass& group, bool trial) const;
    void placeOrdinaryFeed(std::shared_ptr<FeedClass> feed, float amount);
    void removeFeedEverywhere(const std::string& name);

    class GridEvents;
    std::string focusRequest_;
    GroupsScreenContext ctx_;
    reports::ReportRenderer renderer_;
    std::unique_ptr<GridEvents> gridEvents_;
    bool SwitchingGroup = false;
    double rationRoom_ = 0;
};

}  // namespace vesk::editors
