#include "optimizer/StepSearch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "basic/Format.h"

namespace vesk::Optimization {
namespace {

using Value = float (*)(const RunResults&);

struct VocabularyRow {
    ConstraintEntry entry;
    Value value;
};

// Mineral nutrients (Ca 0, P 1, K 3) and items (".Excess" 13, ".Excretion" 16). The units are
// those of the value read: the engine keeps nitrogen excretion in grams and crude protein, feed
// phosphorus and feed potassium in kilograms.
constexpr int kCa = 0, kP = 1, kK = 3, kExcess = 13, kExcretion = 16;

constexpr VocabularyRow kVocabulary[] = {
    {{"ADG", "kg/d"}, [](const RunResults& r) { return r.single("ADG"); }},
    {{"Predicted DMI", "kg/d"}, [](const RunResults& r) { return r.single("PredDMI"); }},
    {{"Total Nitrogen Excretion", "g/d"}, [](const RunResults& r) { return r.single("Total_N_Excretion"); }},
    {{"Total NDF", "kg/d"}, [](const RunResults& r) { return r.single("TotalNDF"); }},
    {{"Total pef", "kg/d"}, [](const RunResults& r) { return r.single("TotaleNDF"); }},
    {{"Total Forage", "kg/d"}, [](const RunResults& r) { return r.single("TotalForage"); }},
    {{"Total CP", "kg/d"}, [](const RunResults& r) { return r.single("TotalCP"); }},
    {{"Forage Concentration", "Fraction"}, [](const RunResults& r) { return r.single("ForageConc"); }},
    {{"Total Protein", "g/d"}, [](const RunResults& r) { return r.single("TotalProtein"); }},
    {{"Percent Protein", "%"}, [](const RunResults& r) { return r.single("pTotalProtein"); }},
    {{"Milk Yield", "kg/d"}, [](const RunResults& r) { return r.single("MilkYield"); }},
    {{"pH", "N/A"}, [](const RunResults& r) { return r.single("pH"); }},
    {{"Excess Calcium", "g/d"}, [](const RunResults& r) { return r.mineral(kCa, kExcess); }},
    {{"Excess Phosphorus", "g/d"}, [](const RunResults& r) { return r.mineral(kP, kExcess); }},
    {{"Excess Potassium", "g/d"}, [](const RunResults& r) { return r.mineral(kK, kExcess); }},
    {{"Excreted Calcium", "g/d"}, [](const RunResults& r) { return r.mineral(kCa, kExcretion); }},
    {{"Excreted Phosphorus", "g/d"}, [](const RunResults& r) { return r.single("P_Manure"); }},
    {{"Excreted Potassium", "g/d"}, [](const RunResults& r) { return r.mineral(kK, kExcretion); }},
    {{"Total Feed Phosphorus", "kg/d"}, [](const RunResults& r) { return r.single("P_Feed_Total"); }},
    {{"Total Feed Potassium", "kg/d"}, [](const RunResults& r) { return r.single("K_Feed_Total"); }},
    {{"Total Indigestible Dry Matter", "g/d"}, [](const RunResults& r) { return r.single("TotalIDM"); }},
    {{"Total Dietary MP", "g/d"}, [](const RunResults& r) { return r.single("TotalDietMP"); }},
    {{"MEI", "Mcal/d"}, [](const RunResults& r) { return r.single("MEI"); }},
    {{"Total ME Concentration", "Mcal/kg"}, [](const RunResults& r) { return r.single("TotalMEConc"); }},
    {{"Total NEm Concentration", "Mcal/kg"}, [](const RunResults& r) { return r.single("TotalNEmConc"); }},
    {{"Total NEg Concentration", "Mcal/kg"}, [](const RunResults& r) { return r.single("TotalNEgConc"); }},
    {{"Total NEl Concentration", "Mcal/kg"}, [](const RunResults& r) { return r.single("TotalNElConc"); }},
    {{"pef Balance", "kg/d"}, [](const RunResults& r) { return r.single("eNDFDiff"); }},
    {{"Predicted Ruminal pH", "N/A"}, [](const RunResults& r) { return r.single("PredRuminalpH"); }},
};

const ConstraintEntry* vocabularyEntries() {
    static const auto entries = [] {
        std::array<ConstraintEntry, std::size(kVocabulary)> e{};
        for (size_t i = 0; i < e.size(); ++i) e[i] = kVocabulary[i].entry;
        return e;
    }();
    return entries.data();
}

const VocabularyRow* findRow(std::string_view name) {
    for (const auto& row : kVocabulary)
        if (row.entry.name == name) return &row;
    return nullptr;
}

// A node of the search tree: the levels of the searched feeds 1..d.
using Path = std::vector<int>;

// Rations of equal cost: the one whose node comes first in visit order (depth first, each node
// before its children, levels in rising order) wins; a node comes before its own children.
bool better(float cost, const Path& path, float bestCost, const Path& bestPath) {
    if (cost != bestCost) return cost < bestCost;
    return std::lexicographical_compare(path.begin(), path.end(), bestPath.begin(), bestPath.end());
}

}  // namespace

std::span<const ConstraintEntry> ConstraintVocabulary() {
    return {vocabularyEntries(), std::size(kVocabulary)};
}

std::string_view ConstraintUnits(std::string_view name) {
    const VocabularyRow* row = findRow(name);
    return row ? row->entry.units : std::string_view();
}

float ConstraintValue(const RunResults& results, const BFConstraint& constraint) {
    const VocabularyRow* row = findRow(constraint.Name);
    return row ? row->value(results) : 0.0f;
}

float ConstraintValue(const AnimalGroupClass& group, const BFConstraint& constraint) {
    return ConstraintValue(RunResults(group), constraint);
}

bool ConstraintsMet(const AnimalGroupClass& group, std::span<const BFConstraint> constraints) {
    for (const BFConstraint& c : constraints) {
        const float v = ConstraintValue(group, c);
        if (!(v >= c.Min) || v > c.Max) return false;
    }
    return true;
}

std::string EstimateText(double ms) {
    if (ms < 1000) return basic::format(ms, "0") + " milliseconds";
    if (ms < 60000) return basic::format(ms / 1000, "0") + " seconds";
    if (ms < 3600000) return basic::format(ms / 60000, "0.0") + " minutes";
    if (ms < 86400000) return basic::format(ms / 3600000, "0.0") + " hours";
    return basic::format(ms / 86400000, "0.0") + " days";
}

float LevelAmount(const BFFeedRange& range, int k) {
    const float amount = static_cast<float>(static_cast<double>(range.Min) + k * static_cast<double>(range.Step));
    // The count may take a Max that whole steps miss by a rounding: the last amount is then Max.
    return std::min(amount, range.Max);
}

SearchPlan PlanSearch(std::span<const BFFeedRange> ranges) {
    SearchPlan plan;
    double product = 1;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const BFFeedRange& r = ranges[i];
        if (!(r.Step > 0)) continue;
        if (!std::isfinite(r.Min) || !std::isfinite(r.Max) || !std::isfinite(r.Step)) {
            plan.error = "The range of \"" + r.FeedName + "\" is not a number.";
            return plan;
        }
        if (r.Max < r.Min) {
            plan.error = "The Max of \"" + r.FeedName + "\" is below its Min.";
            return plan;
        }
        // Every amount Min + k x Step up to Max, Max included. Typed amounts reach us as singles,
        // in pounds also through a conversion, so a Max that whole steps reach may come out a few
        // single-precision units short of it: a step count that close to a whole number is that
        // number. The margin grows with the amounts' size against the step, as their rounding does.
        const double q = (static_cast<double>(r.Max) - r.Min) / r.Step;
        const double nearest = std::round(q);
        const double margin = 1e-4 + 1e-6 * (std::fabs(static_cast<double>(r.Min)) + std::fabs(r.Max)) / r.Step;
        const double steps = std::fabs(q - nearest) <= margin ? nearest : std::floor(q);
        if (steps + 1 > 32767) {
            plan.error = "\"" + r.FeedName + "\" would take more than 32,767 amounts from its Min to its Max. "
                         "Choose a larger step.";
            return plan;
        }
        plan.searched.push_back(static_cast<int>(i));
        plan.levelCounts.push_back(static_cast<int>(steps) + 1);
        product *= plan.levelCounts.back();
        plan.NumEvaluations += product;
    }
    plan.NumRations = plan.searched.empty() ? 0 : product;
    if (!std::isfinite(plan.NumEvaluations) || plan.NumEvaluations > 9.0e18)
        plan.error = "This search would try too many rations to be estimated. Choose fewer feeds or larger steps.";
    return plan;
}

// One thread's share: its own copy of the group, its own engine, its own best ration.
struct StepSearch::Worker {
    Simulation sim;
    AnimalGroupClass* group = nullptr;
    ModelRun model;
    RunResults results;
    RunStartFields start;
    const StepSearch* search = nullptr;
    std::vector<float> amounts;
    float bestCost = 1e8f;
    Path bestPath;
    std::vector<float> bestRation;
    std::vector<float> bestValues;  // the constraints' values in the evaluation of bestRation
    int64_t evaluations = 0;
    int64_t skipped = 0;
    int64_t rationsRun = 0;
    int64_t rationsSkipped = 0;

    Worker(const StepSearch& s, ModelRun m)
        : sim(ScratchSimulation(s.base_, s.groupName_)),
          group(sim.findGroup(s.groupName_)),
          model(std::move(m)),
          results(*group),
          search(&s) {
        start = RunStartFields::of(*group);
        for (const BFFeedRange& r : s.ranges_) amounts.push_back(r.Min);
        apply();
    }
    void apply() {
        for (int i = 1; i <= group->QtyFed.count(); ++i) group->QtyFed.item(i) = amounts[static_cast<size_t>(i - 1)];
    }
    void setAmount(int feed, float amount) {
        amounts[static_cast<size_t>(feed)] = amount;
        group->QtyFed.item(feed + 1) = amount;
    }
    float value(const Test& t) const { return t.row >= 0 ? kVocabulary[t.row].value(results) : 0.0f; }
    bool constraintsMet() const {
        for (const Test& t : search->tests_) {
            const float v = value(t);
            if (!(v >= t.Min) || v > t.Max) return false;
        }
        return true;
    }
    // One evaluation of the ration in the work copy; keeps it when it meets the constraints and
    // beats the best so far.
    void evaluate(const Path& path) {
        start.restore(*group);
        ++evaluations;
        std::string message;
        if (model.evaluate(sim, *group, &message, results) != "OK") return;
        if (!constraintsMet()) return;
        const float cost = search->RationCost(amounts);
        if (!(cost < 1e8f)) return;
        if (bestRation.empty() || better(cost, path, bestCost, bestPath)) {
            bestCost = cost;
            bestPath = path;
            bestRation = amounts;
            bestValues.clear();
            for (const Test& t : search->tests_) bestValues.push_back(value(t));
        }
    }
};

StepSearch::StepSearch(const Simulation& simulation, const ProgramSettings& settings, std::string groupName,
                       std::vector<BFFeedRange> ranges, std::vector<BFConstraint> constraints, ModelFactory models)
    : base_(ScratchSimulation(simulation, groupName)),
      groupName_(std::move(groupName)),
      ranges_(std::move(ranges)),
      constraints_(std::move(constraints)),
      models_(models ? std::move(models) : EngineModelFactory(settings)),
      plan_(PlanSearch(ranges_)) {
    for (const auto& feed : base_.FeedsCollection) prices_.push_back(PricePerKgDM(*feed));
    for (const BFConstraint& c : constraints_) {
        const VocabularyRow* row = findRow(c.Name);
        tests_.push_back({row ? static_cast<int>(row - kVocabulary) : -1, c.Min, c.Max});
    }
    // Each feed's place among the searched ones: the depth from which it is still to be swept
    // (a feed that is not searched never is).
    firstAfter_.assign(ranges_.size(), -1);
    for (size_t t = 0; t < plan_.searched.size(); ++t)
        if (static_cast<size_t>(plan_.searched[t]) < firstAfter_.size())
            firstAfter_[static_cast<size_t>(plan_.searched[t])] = static_cast<int>(t);
    // The evaluations of a whole sweep of the searched feeds from each depth on, and the rations
    // below a node of each depth; a plan refused as too large is never searched, and its counts
    // would not fit.
    if (!plan_.error.empty()) return;
    const size_t k = plan_.levelCounts.size();
    sweepSize_.assign(k + 1, 0);
    rationsFrom_.assign(k + 1, 1);
    for (size_t t = k; t-- > 0;) {
        sweepSize_[t] = plan_.levelCounts[t] * (1 + sweepSize_[t + 1]);
        rationsFrom_[t] = plan_.levelCounts[t] * rationsFrom_[t + 1];
    }
}

float StepSearch::RationCost(std::span<const float> ration) const {
    float cost = 0;
    for (size_t i = 0; i < ration.size() && i < prices_.size(); ++i) cost += ration[i] * prices_[i];
    return cost;
}

bool StepSearch::CanPrune() const {
    return std::none_of(prices_.begin(), prices_.end(), [](float p) { return p < 0; });
}

// The least any ration below a node can cost: the node's own feeds at their amounts, the searched
// feeds after it at their Min. Summed as RationCost sums, term by term in feed order; with no
// price below 0 each term and each partial sum can only grow with an amount, so no ration below
// the node costs less, in the same arithmetic.
float StepSearch::CostBound(std::span<const float> amounts, int depth) const {
    float cost = 0;
    for (size_t i = 0; i < amounts.size() && i < prices_.size(); ++i) {
        const bool later = firstAfter_[i] > depth;
        cost += (later ? ranges_[i].Min : amounts[i]) * prices_[i];
    }
    return cost;
}

std::string StepSearch::Check() const {
    const AnimalGroupClass* group = base_.findGroup(groupName_);
    const int n = base_.FeedsCollection.count();
    if (group == nullptr || n == 0 || static_cast<int>(ranges_.size()) != n || group->QtyFed.count() != n)
        return "The step search needs a group with one amount and one range per feed.";
    for (int i = 1; i <= n; ++i) {
        const BFFeedRange& r = ranges_[static_cast<size_t>(i - 1)];
        const bool fed = r.Min > 0 || (r.Step > 0 && r.Max > 0);
        if (fed && !(base_.FeedsCollection.item(i)->DM > 0)) return NoDryMatterMessage(*base_.FeedsCollection.item(i));
    }
    if (!plan_.error.empty()) return plan_.error;
    if (plan_.searched.empty())
        return "You must have a non-zero step size for at least one feed to run an interative Optimizer.";
    return {};
}

double StepSearch::BenchMark() {
    const AnimalGroupClass* group = base_.findGroup(groupName_);
    if (group == nullptr || group->QtyFed.count() != base_.FeedsCollection.count() ||
        static_cast<int>(ranges_.size()) != base_.FeedsCollection.count())
        return 0;
    // The group's own ration with feed 1 at 1 kg, as a search would try it.
    Worker w(*this, models_());
    for (int i = 0; i < group->QtyFed.count(); ++i) w.setAmount(i, group->QtyFed.item(i + 1));
    if (!w.amounts.empty()) w.setAmount(0, 1.0f);
    // Several runs: one run takes well under the clock's useful resolution.
    constexpr int kRuns = 5;
    const Path none;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kRuns; ++k) w.evaluate(none);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / kRuns;
}

SearchResult StepSearch::Run(int threads, const std::atomic<bool>* cancel, std::atomic<int64_t>* done) {
    if (const std::string problem = Check(); !problem.empty()) {
        SearchResult r;
        r.outcome = SearchOutcome::Failed;
        r.message = problem;
        return r;
    }
    // Skipping is sound only while no price is below 0.
    const bool prune = pruning_ && CanPrune();
    try {
        return threads <= 1 ? runSequential(prune, cancel, done) : runParallel(threads, prune, cancel, done);
    } catch (const std::exception& e) {
        SearchResult r;
        r.outcome = SearchOutcome::Failed;
        r.message = e.what();
        return r;
    }
}

namespace {

// The counts of a search, model runs and rations.
struct Counts {
    int64_t evaluations = 0, skipped = 0, rationsRun = 0, rationsSkipped = 0;
};

SearchResult finish(float bestCost, std::vector<float> bestRation, std::vector<float> bestValues, const Counts& counts,
                    bool stopped) {
    SearchResult r;
    r.evaluations = counts.evaluations;
    r.skipped = counts.skipped;
    r.rationsRun = counts.rationsRun;
    r.rationsSkipped = counts.rationsSkipped;
    if (stopped) {
        r.outcome = SearchOutcome::Cancelled;
        return r;
    }
    if (bestRation.empty() || std::none_of(bestRation.begin(), bestRation.end(), [](float a) { return a > 0; })) {
        r.outcome = SearchOutcome::NotFound;
        return r;
    }
    r.outcome = SearchOutcome::Found;
    r.BestCost = bestCost;
    r.BestRation = std::move(bestRation);
    r.BestValues = std::move(bestValues);
    return r;
}

bool stopRequested(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

void count(std::atomic<int64_t>* done, int64_t n) {
    if (done) done->fetch_add(n, std::memory_order_relaxed);
}

// Which rations were run. A node's ration is its own amounts with the feeds below it where the
// sweep left them: at their first amount on the first descent (every level above 0), at their last
// after that. So a node shares its ration with its child at that level, and that child with its
// own, down to one ration of the grid: the ration was run when any node of that chain was.
// Along the path walked, ran[d] says so of the node at depth d (the root, depth 0, has no ration).
class RationTally {
public:
    RationTally(const std::vector<int>& levels, const std::vector<int64_t>& rationsFrom)
        : levels_(levels), rationsFrom_(rationsFrom), ran_(levels.size() + 1, 0), first_(levels.size() + 1, 1),
          start_(levels.size() + 1, 0) {}

    // A walk that starts at a node of depth d (first: its levels are all 0), run or not. Nothing is
    // known here of the nodes above it: startRationRun() tells whether the ration it carries down
    // was run at it or below it.
    void startAt(size_t d, bool first, bool run) {
        ran_[d] = run;
        first_[d] = first;
        start_[d] = 1;
        startRationRun_ = false;
        counted(d);
    }
    // The node at depth t + 1 took `level` of feed t and was run or not.
    void node(int t, int level, bool run) {
        const size_t d = static_cast<size_t>(t) + 1;
        const bool carried = level == carriedLevel(t);
        first_[d] = first_[d - 1] && level == 0;
        ran_[d] = run || (ran_[d - 1] && carried);
        start_[d] = start_[d - 1] && carried;
        counted(d);
    }
    // The rest of feed t's sweep, from `level` on, was skipped with every node below: of its
    // rations, only the one the node above carries down can have been run.
    void skipFrom(int t, int level) {
        const size_t d = static_cast<size_t>(t);
        const int64_t n = (levels_[d] - level) * rationsFrom_[d + 1];
        const bool inside = carriedLevel(t) >= level;
        const bool carried = inside && ran_[d];
        rationsRun += carried;
        rationsSkipped += n - carried;
        if (inside && start_[d]) startRationRun_ = carried;
    }
    bool startRationRun() const { return startRationRun_; }

    int64_t rationsRun = 0, rationsSkipped = 0;

private:
    // A node of the last depth is a ration of the grid.
    void counted(size_t d) {
        if (d < levels_.size()) return;
        ++(ran_[d] ? rationsRun : rationsSkipped);
        if (start_[d]) startRationRun_ = ran_[d];
    }
    // The level of feed t at which a node carries down the ration of the node above (depth t).
    int carriedLevel(int t) const {
        return first_[static_cast<size_t>(t)] ? 0 : levels_[static_cast<size_t>(t)] - 1;
    }
    const std::vector<int>& levels_;
    const std::vector<int64_t>& rationsFrom_;
    std::vector<char> ran_, first_;
    std::vector<char> start_;  // the node carries the ration of the node the walk started at
    bool startRationRun_ = false;
};

}  // namespace

// The sweep in visit order: feed d takes each of its amounts in turn, the model runs after every
// change, and the feeds after it are swept again from each amount. They keep the amounts of their
// last sweep meanwhile.
//
// Pruning skips what cannot win. A node whose ration costs more than the best found is not run
// (its children still are). Once the least cost below a node is above the best, so is every later
// amount of the same feed: the rest of that feed's sweep is skipped, and the feeds from it on are
// left at their last amounts, where the whole sweep would have left them.
SearchResult StepSearch::runSequential(bool prune, const std::atomic<bool>* cancel,
                                       std::atomic<int64_t>* done) {
    Worker w(*this, models_());
    RationTally rations(plan_.levelCounts, rationsFrom_);
    bool stopped = false;
    Path path;
    const int k = static_cast<int>(plan_.searched.size());
    const auto sweep = [&](auto& self, int t) -> void {
        const int feed = plan_.searched[static_cast<size_t>(t)];
        const BFFeedRange& range = ranges_[static_cast<size_t>(feed)];
        const int levels = plan_.levelCounts[static_cast<size_t>(t)];
        path.push_back(0);
        for (int level = 0; level < levels; ++level) {
            path.back() = level;
            w.setAmount(feed, LevelAmount(range, level));
            if (prune && CostBound(w.amounts, t) > w.bestCost) {
                for (int u = t; u < k; ++u) {
                    const int f = plan_.searched[static_cast<size_t>(u)];
                    w.setAmount(f, LevelAmount(ranges_[static_cast<size_t>(f)],
                                               plan_.levelCounts[static_cast<size_t>(u)] - 1));
                }
                const int64_t n =
                    static_cast<int64_t>(levels - level) * (1 + sweepSize_[static_cast<size_t>(t) + 1]);
                w.skipped += n;
                rations.skipFrom(t, level);
                count(done, n);
                break;
            }
            const bool run = !(prune && RationCost(w.amounts) > w.bestCost);
            if (run) {
                w.evaluate(path);
                if (stopRequested(cancel)) stopped = true;
            } else {
                ++w.skipped;
            }
            rations.node(t, level, run);
            count(done, 1);
            if (stopped) return;
            if (t + 1 < k) {
                self(self, t + 1);
                if (stopped) return;
            }
        }
        path.pop_back();
    };
    sweep(sweep, 0);
    return finish(w.bestCost, std::move(w.bestRation), std::move(w.bestValues),
                  {w.evaluations, w.skipped, rations.rationsRun, rations.rationsSkipped}, stopped);
}

// The same nodes split across threads. The ration a node evaluates follows from its place in the
// tree: its own feeds at their levels, unsearched feeds at their Min, and deeper feeds at their
// first amount while every level above is the first (they have not been swept yet), else at
// their last amount (the last sweep left them there). Pruned, the threads share the least cost
// found by any of them: a ration that costs more than that cannot win.
SearchResult StepSearch::runParallel(int threads, bool prune, const std::atomic<bool>* cancel,
                                     std::atomic<int64_t>* done) {
    const int k = static_cast<int>(plan_.searched.size());
    const auto& levels = plan_.levelCounts;
    // Split where the tree has plenty of subtrees for every thread.
    int splitDepth = 1;
    double width = levels[0];
    while (splitDepth < k && width < 64.0 * threads) width *= levels[static_cast<size_t>(splitDepth++)];

    // Tasks: each node at the split depth with its subtree, then each node above it on its own.
    struct Task {
        Path path;
        bool subtree;
    };
    std::vector<Task> tasks;
    Path p;
    const auto enumerate = [&](auto& self, int t) -> void {
        for (int level = 0; level < levels[static_cast<size_t>(t)]; ++level) {
            p.push_back(level);
            if (t + 1 == splitDepth)
                tasks.push_back({p, true});
            else {
                tasks.push_back({p, false});
                self(self, t + 1);
            }
            p.pop_back();
        }
    };
    enumerate(enumerate, 0);
    std::stable_partition(tasks.begin(), tasks.end(), [](const Task& t) { return t.subtree; });

    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::atomic<float> shared{1e8f};
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(*this, models_()));

    const auto bestSoFar = [&](const Worker& w) {
        return std::min(w.bestCost, shared.load(std::memory_order_relaxed));
    };
    const auto share = [&](float cost) {
        float seen = shared.load(std::memory_order_relaxed);
        while (cost < seen && !shared.compare_exchange_weak(seen, cost, std::memory_order_relaxed)) {
        }
    };
    // Whether every level of the node is its feed's first: the feeds below it are not swept yet.
    const auto allFirst = [](const Path& node) {
        return std::all_of(node.begin(), node.end(), [](int l) { return l == 0; });
    };
    // The amounts of a node's ration, as the sweep would have them.
    const auto place = [&](Worker& w, const Path& node) {
        const bool firstDescent = allFirst(node);
        for (int t = 0; t < k; ++t) {
            const int feed = plan_.searched[static_cast<size_t>(t)];
            const int level = t < static_cast<int>(node.size()) ? node[static_cast<size_t>(t)]
                              : firstDescent                     ? 0
                                                                 : levels[static_cast<size_t>(t)] - 1;
            w.setAmount(feed, LevelAmount(ranges_[static_cast<size_t>(feed)], level));
        }
    };
    // Whether the node was run.
    const auto evaluateNode = [&](Worker& w, const Path& node) {
        place(w, node);
        const bool run = !(prune && RationCost(w.amounts) > bestSoFar(w));
        if (run) {
            w.evaluate(node);
            if (prune && !w.bestRation.empty()) share(w.bestCost);
            if (stopRequested(cancel)) stop = true;
        } else {
            ++w.skipped;
        }
        count(done, 1);
        return run;
    };
    // True when nothing at or below the node can win; its evaluations are then counted as skipped.
    const auto skipBelow = [&](Worker& w, const Path& node, int64_t n) {
        if (!prune) return false;
        place(w, node);
        if (!(CostBound(w.amounts, static_cast<int>(node.size()) - 1) > bestSoFar(w))) return false;
        w.skipped += n;
        count(done, n);
        return true;
    };
    // Per task: whether the node was run (a node on its own), or whether the ration its node
    // carries down was run within its subtree (a subtree). Each is written by one thread.
    std::vector<char> ranAt(tasks.size(), 0);
    const auto work = [&](int index) {
        Worker& w = *workers[static_cast<size_t>(index)];
        RationTally rations(levels, rationsFrom_);
        try {
            for (size_t i = next++; i < tasks.size() && !stop; i = next++) {
                Path node = tasks[i].path;
                if (!tasks[i].subtree) {
                    ranAt[i] = evaluateNode(w, node);
                    continue;
                }
                const auto descend = [&](auto& self) -> void {
                    const bool run = evaluateNode(w, node);
                    const int t = static_cast<int>(node.size());
                    if (t == splitDepth)
                        rations.startAt(static_cast<size_t>(t), allFirst(node), run);
                    else
                        rations.node(t - 1, node.back(), run);
                    if (stop || t == k) return;
                    const int64_t below = 1 + sweepSize_[static_cast<size_t>(t) + 1];
                    node.push_back(0);
                    for (int level = 0; level < levels[static_cast<size_t>(t)] && !stop; ++level) {
                        node.back() = level;
                        // Later amounts of the feed cost no less: the rest of the sweep goes too.
                        if (skipBelow(w, node, (levels[static_cast<size_t>(t)] - level) * below)) {
                            rations.skipFrom(t, level);
                            break;
                        }
                        self(self);
                    }
                    node.pop_back();
                };
                const int64_t whole = 1 + sweepSize_[node.size()];
                if (skipBelow(w, node, whole)) {
                    rations.rationsSkipped += rationsFrom_[node.size()];
                } else {
                    descend(descend);
                    ranAt[i] = rations.startRationRun();
                }
            }
            w.rationsRun += rations.rationsRun;
            w.rationsSkipped += rations.rationsSkipped;
        } catch (...) {
            errors[static_cast<size_t>(index)] = std::current_exception();
            stop = true;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (auto& th : pool) th.join();
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);

    float bestCost = 1e8f;
    Path bestPath;
    std::vector<float> bestRation, bestValues;
    Counts counts;
    for (auto& w : workers) {
        counts.evaluations += w->evaluations;
        counts.skipped += w->skipped;
        counts.rationsRun += w->rationsRun;
        counts.rationsSkipped += w->rationsSkipped;
        if (!w->bestRation.empty() && (bestRation.empty() || better(w->bestCost, w->bestPath, bestCost, bestPath))) {
            bestCost = w->bestCost;
            bestPath = w->bestPath;
            bestRation = w->bestRation;
            bestValues = w->bestValues;
        }
    }
    // A subtree's ration that the nodes above it carry down, run on its own by a node above.
    std::map<Path, size_t> single;
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!tasks[i].subtree) single.emplace(tasks[i].path, i);
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!tasks[i].subtree || ranAt[i]) continue;
        Path node = tasks[i].path;
        for (size_t d = node.size() - 1; d >= 1; --d) {
            const int level = node[d];
            node.pop_back();
            if (level != (allFirst(node) ? 0 : levels[d] - 1)) break;  // carries another ration
            const auto it = single.find(node);
            if (it != single.end() && ranAt[it->second]) {
                ++counts.rationsRun;
                --counts.rationsSkipped;
                break;
            }
        }
    }
    return finish(bestCost, std::move(bestRation), std::move(bestValues), counts, stopRequested(cancel) && stop);
}

}  // namespace vesk::Optimization
