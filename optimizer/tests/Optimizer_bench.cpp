// Speed of the optimizers with the engine: one linear optimization of a lactating dairy cow on
// twelve feeds, and a step search of 5 feeds x 11 amounts (177,155 model runs) on one thread and
// on every core.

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
    int iterations = 0;
    for (auto _ : state) {
        LinearOptimizer opt(w.sim, w.settings, cow.Name);
        const LinearResult r = opt.Run(a);
        if (r.outcome != LinearOutcome::Found) return state.SkipWithError(r.Msg.c_str());
        iterations = r.Iterations;
    }
    state.counters["resolves"] = iterations;
}

void BM_StepSearchFiveFeedsElevenLevels(benchmark::State& state) {
    vesk::testing::EngineWorld w;
    AnimalGroupClass& cow = vesk::testing::addDairyCowOnTenFeeds(w);
    w.sim.CurrentGroupName = cow.Name;
    if (w.run(cow.Name, false) != "OK") return state.SkipWithError("no base run");
    std::vector<BFFeedRange> ranges;
    for (int i = 1; i <= w.sim.FeedsCollection.count(); ++i) {
        BFFeedRange r;
        r.FeedName = w.sim.FeedsCollection.item(i)->FeedName;
        r.Min = r.Max = cow.QtyFed.item(i);
        ranges.push_back(r);
    }
    // Five feeds from about half to one and a half times their amount, 11 amounts each.
    for (int i : {0, 1, 3, 4, 5}) {
        BFFeedRange& r = ranges[static_cast<size_t>(i)];
        const float q = r.Min;
        r.Min = 0.5f * q;
        r.Step = 0.1f * q;
        r.Max = r.Min + 10 * r.Step;
    }
    std::vector<BFConstraint> constraints(2);
    constraints[0].Name = "MEI", constraints[0].Min = cow.MEI * 0.95f, constraints[0].Max = cow.MEI * 1.1f;
    constraints[1].Name = "Milk Yield", constraints[1].Min = cow.MilkYield * 0.95f;
    constraints[1].Max = cow.MilkYield * 2;
    const int threads = state.range(0) == 0 ? static_cast<int>(std::thread::hardware_concurrency()) : 1;
    StepSearch search(w.sim, w.settings, cow.Name, ranges, constraints);
    if (search.plan().NumEvaluations != 177155) return state.SkipWithError("unexpected plan");
    for (auto _ : state) {
        const SearchResult r = search.Run(threads);
        if (r.outcome == SearchOutcome::Failed) return state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r.BestCost);
    }
    state.counters["threads"] = threads;
    state.counters["runs"] = search.plan().NumEvaluations;
}

BENCHMARK(BM_LinearDairyCowTwelveFeeds)->Unit(benchmark::kMillisecond);
// Argument 1: one thread; 0: every core.
BENCHMARK(BM_StepSearchFiveFeedsElevenLevels)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vesk::Optimization
