// Speed of the optimizers with the engine: one linear optimization of a lactating dairy cow on
// twelve feeds (without and with its run text), one evaluation of a step search, the full step
// search of 5 feeds x 11 amounts (177,155 model runs) on one thread and on every core and of 6
// feeds x 11 amounts (1,948,716) on every core, and that 6-feed search pruned.

#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "OptimizerFixtures.h"
#include "optimizer/LinearOptimizer.h"
#include "optimizer/StepSearch.h"

namespace vesk::Optimization {
namespace {

void BM_LinearDairyCowTwelveFeeds(benchmark::State& state) {
    vesk::testing::EngineWorld w;
    AnimalGroupClass& cow = optimizer_testing::addDairyCowOnTwelveFeeds(w);
    w.sim.CurrentGroupName = cow.Name;
    if (w.run(cow.Name, false) != "OK") return state.SkipWithError("no base run");
    LinearArguments a;
    for (int k = 0; k < 11; ++k) a.Factors[2 * k] = 0.9f, a.Factors[2 * k + 1] = 1.5f;
    a.Factors[LowRNR] = 0, a.Factors[UpRNR] = 99.99f, a.Factors[LowRPR] = 0, a.Factors[UpRPR] = 99.99f;
    a.FeedMin.assign(12, 0.0f);
    a.FeedMax.assign(12, 15.0f);
    // Argument 0: as the screen runs it with the clipboard option off; 1: with the run text.
    a.RunText = state.range(0) == 1;
    int iterations = 0;
    for (auto _ : state) {
        LinearOptimizer opt(w.sim, w.settings, cow.Name);
        const LinearResult r = opt.Run(a);
        if (r.outcome != LinearOutcome::Found) return state.SkipWithError(r.Msg.c_str());
        iterations = r.Iterations;
    }
    state.counters["resolves"] = iterations;
}

// The cow on ten feeds; the feeds at the given positions searched from half to one and a half
// times their amount, 11 amounts each; the others at their amount.
struct SearchProblem {
    vesk::testing::EngineWorld w;
    AnimalGroupClass* cow = nullptr;
    std::vector<BFFeedRange> ranges;
    std::vector<BFConstraint> constraints;

    explicit SearchProblem(std::initializer_list<int> searched) {
        cow = &vesk::testing::addDairyCowOnTenFeeds(w);
        w.sim.CurrentGroupName = cow->Name;
        if (w.run(cow->Name, false) != "OK") return;
        for (int i = 1; i <= w.sim.FeedsCollection.count(); ++i) {
            BFFeedRange r;
            r.FeedName = w.sim.FeedsCollection.item(i)->FeedName;
            r.Min = r.Max = cow->QtyFed.item(i);
            ranges.push_back(r);
        }
        for (int i : searched) {
            BFFeedRange& r = ranges[static_cast<size_t>(i)];
            const float q = r.Min;
            r.Min = 0.5f * q;
            r.Step = 0.1f * q;
            r.Max = r.Min + 10 * r.Step;
        }
        constraints.resize(2);
        constraints[0].Name = "MEI", constraints[0].Min = cow->MEI * 0.95f,
        constraints[0].Max = cow->MEI * 1.1f;
        constraints[1].Name = "Milk Yield", constraints[1].Min = cow->MilkYield * 0.95f;
        constraints[1].Max = cow->MilkYield * 2;
    }
    bool ready() const { return !ranges.empty(); }
};

int allCores() {
    return static_cast<int>(std::thread::hardware_concurrency());
}

void runSearch(benchmark::State& state, StepSearch& search, int threads) {
    SearchResult r;
    for (auto _ : state) {
        r = search.Run(threads);
        if (r.outcome == SearchOutcome::Failed) return state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r.BestCost);
    }
    state.counters["threads"] = threads;
    state.counters["runs"] = static_cast<double>(r.evaluations);
    state.counters["skipped"] = static_cast<double>(r.skipped);
}

// One evaluation as the step search makes it (model run, constraints, cost), timed over a
// one-thread sweep of two feeds x 11 amounts.
void BM_StepSearchEvaluation(benchmark::State& state) {
    SearchProblem p({0, 3});
    if (!p.ready()) return state.SkipWithError("no base run");
    StepSearch search(p.w.sim, p.w.settings, p.cow->Name, p.ranges, p.constraints);
    const double evaluations = search.plan().NumEvaluations;
    for (auto _ : state) {
        const SearchResult r = search.Run(1);
        if (r.outcome == SearchOutcome::Failed) return state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r.BestCost);
    }
    state.counters["per_evaluation"] = benchmark::Counter(
        evaluations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepSearchFiveFeedsElevenLevels(benchmark::State& state) {
    SearchProblem p({0, 1, 3, 4, 5});
    if (!p.ready()) return state.SkipWithError("no base run");
    StepSearch search(p.w.sim, p.w.settings, p.cow->Name, p.ranges, p.constraints);
    if (search.plan().NumEvaluations != 177155) return state.SkipWithError("unexpected plan");
    runSearch(state, search, state.range(0) == 0 ? allCores() : 1);
}

// Argument 0: every ration; 1: pruned.
void BM_StepSearchSixFeedsElevenLevels(benchmark::State& state) {
    SearchProblem p({0, 1, 3, 4, 5, 6});
    if (!p.ready()) return state.SkipWithError("no base run");
    StepSearch search(p.w.sim, p.w.settings, p.cow->Name, p.ranges, p.constraints);
    if (search.plan().NumEvaluations != 1948716) return state.SkipWithError("unexpected plan");
    search.setPruning(state.range(0) == 1);
    runSearch(state, search, allCores());
}

BENCHMARK(BM_LinearDairyCowTwelveFeeds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepSearchEvaluation)->Unit(benchmark::kMillisecond);
// Argument 1: one thread; 0: every core.
BENCHMARK(BM_StepSearchFiveFeedsElevenLevels)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StepSearchSixFeedsElevenLevels)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace vesk::Optimization
