#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "optimizer/ModelRun.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::Optimization {

// One feed's range in the step search, kg of dry matter per head per day. A feed whose Step is
// not above 0 is not searched and stays at its Min.
struct BFFeedRange {
    std::string FeedName;
    float Min = 0;
    float Max = 0;
    float Step = 0;
    float Current = 0;
};

// One chosen constraint: a model result that must lie within [Min, Max].
struct BFConstraint {
    std::string Name;
    std::string Units;
    float Min = 0;
    float Max = 0;
    std::string Final;
};

// The 29 constraints that can be chosen, in list order, with their units.
struct ConstraintEntry {
    std::string_view name;
    std::string_view units;
};
std::span<const ConstraintEntry> ConstraintVocabulary();
// The units of a named constraint; empty for a name outside the vocabulary.
std::string_view ConstraintUnits(std::string_view name);
// The constraint's value among the group's present results (or a run's); 0 for a name outside the
// vocabulary.
float ConstraintValue(const AnimalGroupClass& group, const BFConstraint& constraint);
float ConstraintValue(const RunResults& results, const BFConstraint& constraint);
// Every constraint's value within its bounds (both ends included; a value that does not compare
// fails).
bool ConstraintsMet(const AnimalGroupClass& group, std::span<const BFConstraint> constraints);

// The estimate question's time text: "1 seconds", "1.5 minutes", ...
std::string EstimateText(double milliseconds);

// The amounts of the search and their count: feed d takes Min + k x Step, k = 0..levels - 1,
// the last level being the last such amount not above Max.
struct SearchPlan {
    std::vector<int> searched;     // 0-based feed positions with a Step above 0, in feed order
    std::vector<int> levelCounts;  // amounts of each searched feed
    double NumEvaluations = 0;     // L1 + L1 L2 + ... + L1 L2 ... Lk
    // L1 L2 ... Lk: the rations the ranges span, each once. The model runs after every change of
    // an amount, so some rations are evaluated more than once.
    double NumRations = 0;
    std::string error;             // a range that cannot be searched, or empty
};
SearchPlan PlanSearch(std::span<const BFFeedRange> ranges);
// The amount of a searched feed at level k.
float LevelAmount(const BFFeedRange& range, int k);

enum class SearchOutcome { Found, NotFound, Cancelled, Failed };

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NotFound;
    std::vector<float> BestRation;  // Found: the amount of every feed, feed order
    std::vector<float> BestValues;  // Found: each constraint's value in the evaluation that accepted
                                    // BestRation, constraint order
    float BestCost = 1e8f;
    int64_t evaluations = 0;  // model runs made
    int64_t skipped = 0;      // model runs a pruned search did not make, knowing they cannot win
    // The rations of the plan (NumRations, once each, when the search ran to its end): those the
    // model ran at least once, and those it never ran as they cannot win.
    int64_t rationsRun = 0;
    int64_t rationsSkipped = 0;
    std::string message;      // Failed: why
};

// The exhaustive step search over feed amounts. It copies the group and the feed list when it is
// made and works only on copies, one per thread, so the user's ration and results stay as they
// are whatever the outcome. Every evaluation starts from the group as it stood when the search was
// made, so its results depend only on the amounts tried.
class StepSearch {
public:
    StepSearch(const Simulation& simulation, const ProgramSettings& settings, std::string groupName,
               std::vector<BFFeedRange> ranges, std::vector<BFConstraint> constraints, ModelFactory models = {});

    const SearchPlan& plan() const { return plan_; }
    // Why the search cannot run (a fed feed without dry matter, a range that cannot be searched,
    // no feed to search), or empty.
    std::string Check() const;

    // Milliseconds of one evaluation, measured on a work copy (the average of a few runs).
    double BenchMark();

    // Searches with the given number of threads (1: the recursive sweep in visit order). Of rations
    // of equal cost the one first in visit order wins, whatever the thread count. done, when
    // given, counts evaluations as they finish (and, pruned, those skipped, so that it reaches
    // plan().NumEvaluations); cancel is read after every evaluation.
    SearchResult Run(int threads, const std::atomic<bool>* cancel = nullptr, std::atomic<int64_t>* done = nullptr);

    // Pruning: the search then skips every ration that cannot win, since it costs more than the
    // best found (below a node no ration costs less than the node's feeds at their amounts and the
    // later searched feeds at their Min). The ration, cost and tie-break are those of the full
    // search; the plan's count becomes an upper bound of the model runs. Off by default; with any
    // price below 0 the search runs in full.
    void setPruning(bool on) { pruning_ = on; }
    bool pruning() const { return pruning_; }
    // True when no feed has a price below 0, so pruning can take effect.
    bool CanPrune() const;

    // The cost of a ration (kg DM per feed, feed order) at the price of a kg of dry matter.
    float RationCost(std::span<const float> ration) const;

private:
    struct Worker;
    // A constraint as an evaluation tests it: its row of the vocabulary (-1: none, the value is 0).
    struct Test {
        int row;
        float Min, Max;
    };
    SearchResult runSequential(bool prune, const std::atomic<bool>* cancel, std::atomic<int64_t>* done);
    SearchResult runParallel(int threads, bool prune, const std::atomic<bool>* cancel,
                             std::atomic<int64_t>* done);
    // The least cost of any ration at or below a node whose searched feeds up to depth (0-based)
    // have the given amounts.
    float CostBound(std::span<const float> amounts, int depth) const;

    Simulation base_;
    std::string groupName_;
    std::vector<BFFeedRange> ranges_;
    std::vector<BFConstraint> constraints_;
    ModelFactory models_;
    SearchPlan plan_;
    std::vector<float> prices_;
    std::vector<Test> tests_;         // the constraints as each evaluation tests them
    std::vector<int> firstAfter_;     // per feed: its depth among the searched feeds, -1 if not searched
    std::vector<int64_t> sweepSize_;  // per depth: evaluations of one whole sweep from it on
    std::vector<int64_t> rationsFrom_;  // per depth: the rations one node's subtree spans (1 below the last)
    bool pruning_ = false;
};

}  // namespace vesk::Optimization
