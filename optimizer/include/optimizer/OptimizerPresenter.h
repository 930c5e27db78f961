#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "grid/Grid.h"
#include "model/Pelto.h"
#include "optimizer/LinearOptimizer.h"
#include "optimizer/StepSearch.h"
#include "simulation/ProgramContext.h"

namespace vesk::optimizer_ui {

// Work the view runs off the GUI thread (work), then on it (finish).
struct BackgroundJob {
    std::function<void()> work;
    std::function<void()> finish;
};

// The "Optimizer" screen without its widgets: the two tabs' state, their four grids with the
// edit rules, the set-ups, the runs and their results. The view shows this state and forwards
// the user's actions; tests drive it directly.
class OptimizerPresenter {
public:
    // The rows of the linear constraints grid, below its row of headings.
    enum LPRow : int {
        DMIRow = 1, MERow, MPRow, PefRow, NDFRow, RuminalNRow, RuminalPeptideRow, METRow, LYSRow, CaRow, PRow
    };
    static constexpr int kFirstLPRow = DMIRow, kLastLPRow = PRow;
    static constexpr int kLPGridRows = kLastLPRow + 1;
    using LPRowValues = std::array<std::optional<double>, kLPGridRows>;

    OptimizerPresenter(ProgramContext& program, Pelto& engine, std::shared_ptr<const grid::TextMetrics> metrics);
    ~OptimizerPresenter();
    OptimizerPresenter(const OptimizerPresenter&) = delete;
    OptimizerPresenter& operator=(const OptimizerPresenter&) = delete;

    // ---- the frame
    void Form_Activate();    // the screen became current
    void Form_Deactivate();  // the screen is left: the linear tab's factors go into the group
    // The simulation's feeds changed while the screen is shown (a dialog beside the main window
    // added some): the tab shown is set up again, each bound, range and ration kept for a Reset
    // staying with its own feed and a new feed taking its defaults; the factors shown go into the
    // group first. Nothing while a run works (nothing outside may change the records then).
    void refillShown();
    void OptTabs_Click(int tab);
    int currentTab() const { return tab_; }
    bool iterativeTabShown() const;
    bool dryMatterBasis() const { return program_.simulation.DryMatterBasis; }

    // ---- linear tab
    // keep: a refill of the same visit, which keeps the options, the inner tab and the ration
    // kept for Reset (each amount with its feed).
    void LPSetUp(bool keep = false);
    void cboLPAnimalGroup_Click(const std::string& name);
    void LPTabs_Click(int subTab);
    int lpSubTab() const { return lpSubTab_; }
    void optCurrentDMI_Click(bool currentDMI) { currentDMI_ = currentDMI; }
    void optCurrentDiet_Click(bool currentDiet);
    void optSingleRun_Click(bool singleRun) { singleRun_ = singleRun; }
    void cboFeedVariation_Click(int sensitivity) { sensitivity_ = sensitivity; }
    bool currentDMI() const { return currentDMI_; }
    bool currentDiet() const { return currentDiet_; }
    bool singleRun() const { return singleRun_; }
    int sensitivity() const { return sensitivity_; }
    bool sensitivityEnabled() const { return !singleRun_; }
    // The run: refusals answer nullopt; otherwise the job to run.
    std::optional<BackgroundJob> cmdLPOptimize_Click();
    void cmdLPReset_Click();
    // Runs the group and fills the Required and Current columns from that run.
    void FillConstraintBalances();
    // The limits a run gives the feed of row `feed` (1-based, the feed of the same place in the
    // simulation once the rows are checked to be its feeds), Min and Max in kg of dry matter per
    // head per day: the amounts its bounds hold, in the units and basis each was taken in.
    std::array<float, 2> feedLimits(int feed) const;
    // The constraint rows' factors into the group's Low_ and Up_ fields: a row the user changed
    // (the pef and NDF rows as one), so a look at the tab stores nothing; a run (every) stores every
    // row. A cell the user did not change stores the factor it was filled with: the group's own,
    // unrounded, or the one a rule showed in its place (stored zeros shown as their defaults, NDF
    // shown out of use beside pef), so a refill shows what the user last saw.
    void StoreFactors(bool every = false);

    // ---- step-search tab
    // keep: a refill of the same visit, which keeps each feed's Value, Min, Max and Step and the
    // ration kept for Reset with their feed.
    void BFSetUp(bool keep = false);
    void cboAnimalGroup_Click(const std::string& name);
    std::optional<BackgroundJob> cmdOptimize_Click();
    void cmdReset_Click();
    // A name of the list dropped on the constraint grid; a constraint row given back to the list.
    void DropOnConstraintGrid(const std::string& name);
    void DropOnConstraintList(int row);
    // Delete on the constraint grid: the current row goes back to the list, except in a Min or
    // Max, which Delete edits as in every grid. Whether the row went.
    bool deleteOnConstraintGrid();
    const std::vector<std::string>& lstConstraints() const { return constraintList_; }
    // The list's current row (-1: none). The view reports every move of it and shows this one;
    // the list's changes keep it on a constraint where one is left.
    int constraintListRow() const { return listRow_; }
    void setConstraintListRow(int row);
    // The constraint of the current row ("" without one).
    std::string listedConstraint() const;
    // Enter or a double-click on the list: its current constraint goes onto the grid.
    void chooseListedConstraint();
    int numBFConstraints() const { return static_cast<int>(constraints_.size()); }
    // Whether the user typed a Min or Max of the chosen constraint: its bounds then stay through
    // the tab's set-ups for the same group (a group changed, a constraint given back or the screen
    // left fills them afresh).
    bool boundsTyped(const std::string& name) const;
    const std::vector<Optimization::BFConstraint>& bfConstraints() const { return constraints_; }
    double benchMarkMs() const { return benchMarkMs_; }

    // ---- both tabs
    // Ends an open entry of the screen's grids as Return would, before what the grids show is used
    // (a run, a save, the screen left): false, the refusal said and the entry shown, when one is
    // refused. A run ends its own tab's grids itself.
    bool endEntries();
    const std::vector<std::string>& groupNames() const { return groupNames_; }
    const std::string& currentGroupName() const;
    bool running() const { return running_; }
    void cmdCancel_Click();
    // The progress shown while a run works: the linear stage caption, the search's fraction done.
    std::string progressCaption() const;
    double progressFraction() const;
    bool stepSearchRunning() const { return running_ && runningTab_ == 1; }

    // The line the screen last put in the status bar (a run's stage or its outcome), which the
    // screen shows as well so that assistive tools read it.
    const std::string& statusText() const { return statusText_; }

    // The screen's grids.
    grid::Grid grdLPConstraints;
    grid::Grid grdLPFeeds;
    grid::Grid grdFeeds;
    grid::Grid grdConstraints;

    // Called after the state changed so the view redraws; may be empty.
    std::function<void()> changed;
    // After a group list made another group current (the View menu's captions follow it).
    std::function<void()> groupChanged;
    // The system clipboard (the run text when the option asks for it); may be empty.
    std::function<void(const std::string&)> setClipboard;
    // Threads of a step search (0: every core).
    int searchThreads = 0;
    int searchThreadCount() const;

    // Ends the program through the error trap for an error no handler expected.
    void Trap(const std::exception& error, const std::string& procedure);

    // The message of a run's time: "Elapsed Time :  12.5 Seconds" and the longer forms.
    static std::string ElapsedTimeText(float seconds);
    // The box of a linear run that gives no ration, from the optimizer's message.
    struct NoRationBox {
        std::string title, text;
    };
    static NoRationBox NoRationMessage(const std::string& msg);

private:
    // The feed each row of a ration grid shows (row - 1). A set-up fills the rows in the
    // simulation's feed order; an action reads a row for a feed only while the rows are still the
    // simulation's feeds, in its order (see rowsAreTheFeeds).
    using RowFeeds = std::vector<std::weak_ptr<FeedClass>>;
    // A ration kept for a Reset: each amount with its feed.
    using KeptRation = std::vector<std::pair<std::weak_ptr<FeedClass>, float>>;

    class LPConstraintRules;
    class LPFeedRules;
    class BoundsRules;

    AnimalGroupClass& group() const;
    RowFeeds feedRecords() const;
    bool rowsAreTheFeeds(const RowFeeds& rows) const;
    // An action on a tab (0 Linear, 1 step search) whose ration table's rows are not the
    // simulation's feeds (a change from outside not yet shown): the tab is set up again keeping
    // what each feed had, the user is told, and false.
    bool rowsCurrent(int tab);
    // The current group's ration, each amount with its feed.
    KeptRation rationNow() const;
    // A kept ration brought to the simulation's feeds: a feed it holds keeps its amount, a feed new
    // to it takes the group's present amount.
    void followFeeds(KeptRation& ration) const;
    // Writes a kept ration into the current group, feed by feed.
    void putBack(const KeptRation& ration);
    std::string runModel(const std::string& name);
    bool rationRuns();
    std::string fmt(double value, const char* pattern) const;
    float number(const std::string& text) const;  // the number before its unit, read as typed, 0 when none
    bool decimalComma() const { return program_.settings.europe(); }
    // A cell's text read as a typed number is (a Single); `v` is left alone when it is none.
    bool readShown(std::string_view text, float& v) const;
    float massFactor() const;
    float basisFactor(int feed) const;  // kg DM to the display basis
    std::string unitText() const;
    void setAmount(int feed, float amount);
    void writeValueColumn();
    // The Required and Current columns from the group's present results.
    void writeConstraintBalances();
    void notify();
    void setStatus(const std::string& text);
    void endRun();
    // The group and feed records a run starts from, with copies of them (and of the mixes) that the
    // run works on, and whether they are still the simulation's, holding what they held, when it
    // ends: the rest of the program stays usable meanwhile, so a file may be opened, a feed removed
    // or edited before the ration found comes back.
    void noteRunRecords();
    bool runRecordsOpen() const;
    // The refusal of a ration found, naming what changed; empty when it may be applied.
    std::string notAppliedReason() const;
    void tellNotApplied(const std::string& why);
    void finishLinear(const Optimization::LinearResult& result);
    void finishSearch(const Optimization::SearchResult& result);
    void refreshGroupNames();
    // Makes a group with a ration the current one; false (after the refusal) when it is not.
    bool chooseGroup(const std::string& name);
    // Each constraint row's supply as a percentage of its requirement, as its "Current" cell shows
    // it; empty where there is none to show.
    // The intake a found ration is measured against is the one its run used (resultIntake_).
    LPRowValues currentShares() const;
    // The lines a successful run adds: the requirements in use outside their factors, and, when
    // its last re-solve did not settle, that it did not.
    std::string resultNotes(const Optimization::LinearResult& result) const;
    // keepBounds: Min and Max stay as they are (the user typed them).
    void FillConstraintInfo(int index, const std::string& name, bool keepBounds = false);
    // Each chosen constraint from the group's present results, Final "N/A", its typed bounds kept.
    void followGroupValues();
    // A Min or Max (col 2 or 3) of constraint row `row` typed: into its record as typed, kept from
    // then on.
    void boundTyped(int row, int col, float typed);
    void FillConstraintsList();
    void writeConstraintRow(int row);
    // The constraint grid's cells the user cannot type into, read-only.
    void shadeConstraintGrid();
    // An edit asked for while a run works: refused, with why.
    void refuseWhileRunning(grid::Grid& grid, bool& cancel) const;
    std::array<std::string, 2> storedZeroTexts(int row) const;
    // A Linear-tab feed bound as it was taken: the number its cell showed and the units and basis
    // it was shown in. The cell only shows it: a run uses this amount, so a change of units, basis
    // or separator moves no bound.
    struct KeptBound {
        float shown = 0;
        bool metric = true, dryMatter = true;
        bool typed = false;  // the user's: shown with every decimal typed while in its units and basis
    };
    // The number a kept bound stands for in kg of dry matter, for a feed of `dm` % dry matter.
    static float kgOf(const KeptBound& k, float dm);
    // The ration's own amount of a feed (kg of dry matter), never the two decimals a cell shows of it.
    KeptBound rationAmount(int feed) const;
    // A number the program holds, in the pattern where that reads back as it, else with every
    // decimal it has.
    std::string heldText(float v, const char* pattern) const;
    // The bound the cell (row, 2 or 3) shows now, in the units and basis in force; taken, it is kept.
    KeptBound shownBound(int row, int col) const;
    void takeBound(int row, int col);
    void takeTypedBound(int row, int col, float typed);
    // Holds a mix component's row (Min = Max) at the ration's amount of it.
    void pinMixComponent(int row);
    KeptBound keptBound(int row, int col) const;
    // A bound in the units and basis in force, unrounded; not finite where the basis cannot show
    // it (an amount of a feed without dry matter, as fed).
    double boundNow(int row, int col) const;
    std::string boundText(int row, int col) const;
    // The Linear tab's factor texts: a factor as a whole percent where that is the factor, else
    // with its decimals; the factor a cell stands for (as filled, or as the user changed it).
    std::string factorText(float factor) const;
    float factorOf(int row, int col) const;
    // The step search's feed rows: Min, Max and Step of a row as filled (the ration's amount, no
    // step) or typed, what they show and the kg of dry matter a search takes from them.
    void fillSearchRow(int row);
    void showSearchRow(int row);
    float searchKg(int row, int col) const;

    ProgramContext& program_;
    Pelto& engine_;
    std::unique_ptr<LPConstraintRules> lpConstraintRules_;
    std::unique_ptr<LPFeedRules> lpFeedRules_;
    std::unique_ptr<BoundsRules> bfFeedRules_;
    std::unique_ptr<BoundsRules> bfConstraintRules_;

    bool screenSetUp_ = false;
    bool bfFirstSetUp_ = true;
    int tab_ = 0;
    int lpSubTab_ = 0;
    std::vector<std::string> cachedFeedNames_;  // the feed list at the last set-up of the Linear tab
    RowFeeds lpRowFeeds_, bfRowFeeds_;
    std::vector<std::string> groupNames_;
    KeptRation setUpRation_, lastRation_;
    bool freshLPSetUp_ = true;
    bool currentDMI_ = true, currentDiet_ = true, singleRun_ = false;
    int sensitivity_ = 5;
    // Factors of a row kept when its box was cleared: lower, upper; unset until then.
    std::array<std::optional<std::array<float, 2>>, kLPGridRows> savedFactors_{};
    // The intake (kg DM) the last ration found was formulated for, until the next set-up or run.
    std::optional<float> resultIntake_;
    // The Linear tab's feed bounds, Min and Max of each feed row (row - 1); unset until filled.
    std::vector<std::array<std::optional<KeptBound>, 2>> lpBounds_;
    // The factor each Lower and Upper cell of the constraint grid was filled with, by row.
    std::array<std::array<float, 2>, kLPGridRows> filledFactors_{};
    // The step search's Min, Max and Step of each feed row (row - 1).
    std::vector<std::array<KeptBound, 3>> searchRanges_;
    std::string statusText_;

    std::vector<Optimization::BFConstraint> constraints_;
    // The constraints whose Min or Max the user typed (which of the two), by name, and the group
    // record they are for.
    std::map<std::string, std::array<bool, 2>> typedBounds_;
    std::weak_ptr<AnimalGroupClass> boundsGroup_;
    std::vector<std::string> constraintList_;
    int listRow_ = -1;
    double benchMarkMs_ = 0;
    Optimization::RunStartFields searchStart_;  // the group's start fields when the search began

    bool running_ = false;
    int runningTab_ = 0;
    std::weak_ptr<AnimalGroupClass> runGroup_;
    std::vector<std::weak_ptr<FeedClass>> runFeeds_;
    Simulation runStart_;  // the run's copies of its group, feeds and mixes, as it started
    std::atomic<bool> cancel_{false};
    std::atomic<int64_t> done_{0};
    double total_ = 0;
    mutable std::mutex captionMutex_;
    std::string caption_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace vesk::optimizer_ui
