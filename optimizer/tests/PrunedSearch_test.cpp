// The pruned step search against the full one on generated problems, and the optimizers reading
// a run's results from its block against reading them from the group's fields.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "OptimizerFixtures.h"
#include "optimizer/LinearOptimizer.h"
#include "optimizer/StepSearch.h"

namespace vesk::Optimization {
namespace {

using optimizer_testing::plainFeed;
using optimizer_testing::pricedFeeds;

BFFeedRange range(float min, float max, float step, const std::string& name) {
    BFFeedRange r;
    r.FeedName = name;
    r.Min = min, r.Max = max, r.Step = step;
    return r;
}

using Rations = std::vector<std::vector<float>>;

// The weighted-gain model; tried, when given, collects the rations run (one thread only).
ModelFactory weightedModel(std::vector<float> weights, std::shared_ptr<Rations> tried = {}) {
    return optimizer_testing::weightedGainModel(std::move(weights), [tried](const AnimalGroupClass& g) {
        if (!tried) return;
        tried->emplace_back();
        for (int i = 1; i <= g.QtyFed.count(); ++i) tried->back().push_back(g.QtyFed.item(i));
    });
}

std::vector<BFConstraint> between(const char* name, float lo, float hi) {
    std::vector<BFConstraint> c(1);
    c[0].Name = name, c[0].Min = lo, c[0].Max = hi;
    return c;
}

// True when every ration of part appears in whole, in the same order.
bool isSubsequence(const Rations& part, const Rations& whole) {
    size_t at = 0;
    for (const auto& ration : part) {
        while (at < whole.size() && whole[at] != ration) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

SearchResult runSearch(StepSearch& search, bool pruned, int threads) {
    search.setPruning(pruned);
    return search.Run(threads);
}

void expectSameAnswer(const SearchResult& full, const SearchResult& pruned) {
    EXPECT_EQ(pruned.outcome, full.outcome);
    EXPECT_EQ(pruned.BestRation, full.BestRation);
    EXPECT_EQ(pruned.BestCost, full.BestCost);
}

TEST(PrunedSearch, FindsTheFullSearchsRationOnGeneratedProblems) {
    std::mt19937 rng(2868);
    const auto pick = [&](std::initializer_list<float> values) {
        return *(values.begin() +
                 std::uniform_int_distribution<int>(0, static_cast<int>(values.size()) - 1)(rng));
    };
    int found = 0, prunedProblems = 0, wonAfterASkip = 0;
    int64_t skippedInAll = 0;
    for (int problem = 0; problem < 400; ++problem) {
        SCOPED_TRACE(problem);
        const int n = std::uniform_int_distribution<int>(2, 5)(rng);
        std::vector<float> prices, weights;
        std::vector<BFFeedRange> ranges;
        for (int i = 0; i < n; ++i) {
            // Free feeds and repeated prices make rations of equal cost, where visit order decides.
            prices.push_back(pick({0, 0, 0.5f, 1, 1, 2, 3}));
            weights.push_back(pick({0, 0.5f, 1, 2}));
            const float min = pick({0, 0, 0.5f}), step = pick({0, 0.5f, 1, 1});
            const int levels = std::uniform_int_distribution<int>(1, 5)(rng);
            ranges.push_back(
                range(min, min + step * static_cast<float>(levels - 1), step, "F" + std::to_string(i + 1)));
        }
        if (!(ranges[0].Step > 0)) ranges[0].Step = 1, ranges[0].Max = ranges[0].Min + 2;
        const float lo = pick({0, 0.5f, 1, 2, 3, 4}), hi = lo + pick({0, 0.5f, 1, 2, 5});
        Simulation sim = pricedFeeds(prices);
        auto tried = std::make_shared<Rations>();
        StepSearch logged(sim, ProgramSettings{}, "G", ranges, between("ADG", lo, hi),
                          weightedModel(weights, tried));
        const SearchResult full = runSearch(logged, false, 1);
        ASSERT_NE(full.outcome, SearchOutcome::Failed) << full.message;
        ASSERT_EQ(full.skipped, 0);
        // One thread runs the rations the full sweep runs at the same nodes, in the same order: the
        // amounts a skipped sweep leaves behind are those the full sweep leaves.
        const Rations all = std::move(*tried);
        tried->clear();
        runSearch(logged, true, 1);
        EXPECT_TRUE(isSubsequence(*tried, all));
        StepSearch search(sim, ProgramSettings{}, "G", ranges, between("ADG", lo, hi),
                          weightedModel(weights));
        for (int threads : {1, 3}) {
            SCOPED_TRACE(threads);
            const SearchResult pruned = runSearch(search, true, threads);
            expectSameAnswer(full, pruned);
            // Every node is either run or skipped, never both.
            EXPECT_EQ(pruned.evaluations + pruned.skipped,
                      static_cast<int64_t>(search.plan().NumEvaluations));
            if (threads == 1) {
                skippedInAll += pruned.skipped;
                prunedProblems += pruned.skipped > 0;
                wonAfterASkip += pruned.skipped > 0 && pruned.outcome == SearchOutcome::Found;
            }
        }
        found += full.outcome == SearchOutcome::Found;
    }
    // The table exercises what it is meant to: found rations, and skips before the winner.
    EXPECT_GE(found, 200);
    EXPECT_GE(prunedProblems, 150);
    EXPECT_GE(wonAfterASkip, 100);
    EXPECT_GT(skippedInAll, 0);
}

// The rations a search counts are those its ranges span, each once: the model runs after every
// change of an amount and so meets some rations at more than one node of the sweep. A ration counts
// as run when the model ran on it anywhere, else as skipped, whatever the thread count.
TEST(PrunedSearch, CountsEachRationOfTheRangesOnceAsRunOrSkipped) {
    struct Tried {
        std::mutex lock;
        std::set<std::vector<float>> rations;
    };
    const auto model = [](const std::vector<float>& weights, const std::shared_ptr<Tried>& tried) {
        return optimizer_testing::weightedGainModel(weights, [tried](const AnimalGroupClass& g) {
            std::vector<float> ration;
            for (int i = 1; i <= g.QtyFed.count(); ++i) ration.push_back(g.QtyFed.item(i));
            const std::lock_guard<std::mutex> hold(tried->lock);
            tried->rations.insert(ration);
        });
    };
    {
        // Three feeds of three amounts: 27 rations, met at 3 + 9 + 27 nodes.
        Simulation sim = pricedFeeds({1, 2, 3});
        const std::vector<BFFeedRange> ranges{range(0, 2, 1, "F1"), range(0, 2, 1, "F2"), range(0, 2, 1, "F3")};
        for (int threads : {1, 4}) {
            SCOPED_TRACE(threads);
            auto tried = std::make_shared<Tried>();
            StepSearch search(sim, ProgramSettings{}, "G", ranges, between("ADG", 0, 100), model({1, 1, 1}, tried));
            EXPECT_EQ(search.plan().NumRations, 27);
            const SearchResult full = runSearch(search, false, threads);
            EXPECT_EQ(full.evaluations, 39);
            EXPECT_EQ(full.rationsRun, 27);
            EXPECT_EQ(full.rationsSkipped, 0);
            const SearchResult pruned = runSearch(search, true, threads);
            EXPECT_EQ(pruned.rationsRun + pruned.rationsSkipped, 27);
            EXPECT_GT(pruned.rationsSkipped, 0);
            EXPECT_LT(pruned.rationsRun, pruned.evaluations);
        }
    }
    std::mt19937 rng(5113);
    const auto pick = [&](std::initializer_list<float> values) {
        return *(values.begin() +
                 std::uniform_int_distribution<int>(0, static_cast<int>(values.size()) - 1)(rng));
    };
    int64_t skippedInAll = 0;
    for (int problem = 0; problem < 150; ++problem) {
        SCOPED_TRACE(problem);
        const int n = std::uniform_int_distribution<int>(1, 5)(rng);
        std::vector<float> prices, weights;
        std::vector<BFFeedRange> ranges;
        double rations = 1;
        for (int i = 0; i < n; ++i) {
            prices.push_back(pick({0, 0.5f, 1, 2, 3}));
            weights.push_back(pick({0, 0.5f, 1, 2}));
            const float min = pick({0, 0, 0.5f}), step = pick({0, 1, 1});
            const int levels = std::uniform_int_distribution<int>(1, 5)(rng);
            ranges.push_back(
                range(min, min + step * static_cast<float>(levels - 1), step, "F" + std::to_string(i + 1)));
            if (step > 0) rations *= levels;
        }
        if (!(ranges[0].Step > 0)) ranges[0].Step = 1, ranges[0].Max = ranges[0].Min + 2, rations *= 3;
        const float lo = pick({0, 1, 2, 3}), hi = lo + pick({0, 1, 2, 5});
        Simulation sim = pricedFeeds(prices);
        for (int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(threads);
            auto tried = std::make_shared<Tried>();
            StepSearch search(sim, ProgramSettings{}, "G", ranges, between("ADG", lo, hi), model(weights, tried));
            ASSERT_EQ(search.plan().NumRations, rations);
            const SearchResult r = runSearch(search, true, threads);
            ASSERT_NE(r.outcome, SearchOutcome::Failed) << r.message;
            EXPECT_EQ(r.rationsRun, static_cast<int64_t>(tried->rations.size()));
            EXPECT_EQ(r.rationsRun + r.rationsSkipped, static_cast<int64_t>(rations));
            skippedInAll += r.rationsSkipped;
        }
    }
    EXPECT_GT(skippedInAll, 0);
}

TEST(PrunedSearch, KeepsTheFirstOfEqualCostsWithTheAmountsASweepLeft) {
    // F2 and F3 are free; the ration is fit once F2 is at 1 kg. The node that first moves F2 to 1
    // holds F3 at the last amount of its earlier sweep (2 kg); it must still win when the rest is
    // skipped.
    Simulation sim = pricedFeeds({1, 0, 0});
    const std::vector<BFFeedRange> ranges{range(0, 1, 1, "F1"), range(0, 1, 1, "F2"), range(0, 2, 1, "F3")};
    StepSearch search(sim, ProgramSettings{}, "G", ranges, between("ADG", 1, 100), weightedModel({0, 1, 0}));
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        const SearchResult r = runSearch(search, true, threads);
        ASSERT_EQ(r.outcome, SearchOutcome::Found);
        EXPECT_EQ(r.BestRation, (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(r.BestCost, 0);
        EXPECT_GT(r.skipped, 0);
    }
}

TEST(PrunedSearch, WithAPriceBelowZeroSearchesInFull) {
    Simulation sim = pricedFeeds({1, -0.5f, 2});
    const std::vector<BFFeedRange> ranges{range(0, 3, 1, "F1"), range(0, 3, 1, "F2"), range(0, 3, 1, "F3")};
    StepSearch search(sim, ProgramSettings{}, "G", ranges, between("ADG", 2, 4), weightedModel({1, 1, 1}));
    EXPECT_FALSE(search.CanPrune());
    const SearchResult full = runSearch(search, false, 1);
    for (int threads : {1, 4}) {
        const SearchResult pruned = runSearch(search, true, threads);
        expectSameAnswer(full, pruned);
        EXPECT_EQ(pruned.skipped, 0);
        EXPECT_EQ(pruned.evaluations, static_cast<int64_t>(search.plan().NumEvaluations));
    }
}

TEST(PrunedSearch, ProgressCountsSkippedRationsAndCancelStillStops) {
    Simulation sim = pricedFeeds({1, 1, 1});
    const std::vector<BFFeedRange> ranges{range(0, 9, 1, "F1"), range(0, 9, 1, "F2"), range(0, 9, 1, "F3")};
    StepSearch search(sim, ProgramSettings{}, "G", ranges, between("ADG", 3, 100), weightedModel({1, 1, 1}));
    search.setPruning(true);
    std::atomic<int64_t> done{0};
    const SearchResult r = search.Run(1, nullptr, &done);
    ASSERT_EQ(r.outcome, SearchOutcome::Found);
    EXPECT_EQ(done.load(), static_cast<int64_t>(search.plan().NumEvaluations));
    EXPECT_LT(r.evaluations, r.skipped);
    std::atomic<bool> cancel{true};
    EXPECT_EQ(search.Run(1, &cancel).outcome, SearchOutcome::Cancelled);
    EXPECT_EQ(search.Run(4, &cancel).outcome, SearchOutcome::Cancelled);
}

// --- With the engine: the run's block against the group's fields ---

// The engine through the group output computation only, so the optimizers read the group's fields.
ModelFactory engineThroughTheRecord(const ProgramSettings& settings) {
    return [settings] {
        const ModelRun engine = EngineModelRun(settings);
        return ModelRun([engine](Simulation& s, const std::string& group, std::string* m) {
            return engine(s, group, m);
        });
    };
}

struct EngineCase {
    const char* name;
    bool levelOne;
    const char* constraint;
    float lo, hi;  // times the cow's present value
};

class PrunedEngineSearch : public ::testing::TestWithParam<EngineCase> {};

TEST_P(PrunedEngineSearch, EqualsTheFullSearchAndTheRecordsReading) {
    const EngineCase& c = GetParam();
    vesk::testing::EngineWorld w;
    AnimalGroupClass& cow = vesk::testing::addDairyCowOnTenFeeds(w);
    w.sim.CurrentGroupName = cow.Name;
    ASSERT_EQ(w.run(cow.Name, c.levelOne), "OK");
    std::vector<BFFeedRange> ranges;
    for (int i = 1; i <= w.sim.FeedsCollection.count(); ++i) {
        const float q = cow.QtyFed.item(i);
        ranges.push_back(range(q, q, 0, w.sim.FeedsCollection.item(i)->FeedName));
    }
    ranges[0] = range(6, 9, 1, "Corn Silage");
    ranges[3] = range(3, 6, 1, "Ground Corn");
    ranges[4] = range(1.4f, 2.6f, 0.4f, "Soybean Meal 48");
    std::vector<BFConstraint> constraints(2);
    constraints[0].Name = c.constraint;
    const float value = ConstraintValue(cow, constraints[0]);
    constraints[0].Min = value * c.lo, constraints[0].Max = value * c.hi;
    constraints[1].Name = "MEI", constraints[1].Min = cow.MEI * 0.9f, constraints[1].Max = cow.MEI * 1.2f;

    StepSearch viaBlock(w.sim, w.settings, cow.Name, ranges, constraints, EngineModelFactory(w.settings));
    StepSearch viaRecord(w.sim, w.settings, cow.Name, ranges, constraints,
                         engineThroughTheRecord(w.settings));
    const SearchResult full = runSearch(viaRecord, false, 1);
    ASSERT_EQ(full.outcome, SearchOutcome::Found) << full.message;
    expectSameAnswer(full, runSearch(viaBlock, false, 1));
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const SearchResult pruned = runSearch(viaBlock, true, threads);
        expectSameAnswer(full, pruned);
        EXPECT_EQ(pruned.evaluations + pruned.skipped, 84);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrunedEngineSearch,
    ::testing::Values(EngineCase{"ProteinLevel2", false, "Total Dietary MP", 0.97f, 1.2f},
                      EngineCase{"ProteinLevel1", true, "Total Dietary MP", 0.97f, 1.2f},
                      EngineCase{"MilkLevel2", false, "Milk Yield", 1.0f, 1.1f},
                      EngineCase{"ExcretedPLevel1", true, "Excreted Phosphorus", 0.9f, 1.05f},
                      EngineCase{"ExcessKLevel2", false, "Excess Potassium", 0.8f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockReading, EveryConstraintReadsAsFromTheGroupAtBothLevels) {
    for (bool levelOne : {false, true}) {
        SCOPED_TRACE(levelOne);
        vesk::testing::EngineWorld w;
        AnimalGroupClass& cow = vesk::testing::addDairyCowOnTenFeeds(w);
        ASSERT_EQ(w.run(cow.Name, levelOne), "OK");
        const RunResults block(cow, &w.engine.Results());
        for (const ConstraintEntry& e : ConstraintVocabulary()) {
            BFConstraint c;
            c.Name = std::string(e.name);
            EXPECT_EQ(ConstraintValue(block, c), ConstraintValue(cow, c)) << e.name;
        }
    }
}

TEST(BlockReading, TheLinearOptimizerGivesWhatItGivesReadingTheGroup) {
    for (bool levelOne : {false, true}) {
        SCOPED_TRACE(levelOne);
        vesk::testing::EngineWorld w;
        AnimalGroupClass& cow = optimizer_testing::addDairyCowOnTwelveFeeds(w);
        w.sim.CurrentGroupName = cow.Name;
        ASSERT_EQ(w.run(cow.Name, levelOne), "OK");
        LinearArguments a;
        for (int k = 0; k < 11; ++k) a.Factors[2 * k] = 0.9f, a.Factors[2 * k + 1] = 1.5f;
        a.Factors[LowRNR] = 0, a.Factors[UpRNR] = 99.99f, a.Factors[LowRPR] = 0, a.Factors[UpRPR] = 99.99f;
        a.FeedMin.assign(12, 0.0f);
        a.FeedMax.assign(12, 15.0f);
        LinearOptimizer viaBlock(w.sim, w.settings, cow.Name);
        LinearOptimizer viaRecord(w.sim, w.settings, cow.Name, engineThroughTheRecord(w.settings)());
        const LinearResult r = viaRecord.Run(a);
        ASSERT_EQ(r.outcome, LinearOutcome::Found) << r.Msg;
        EXPECT_GT(r.Iterations, 1);
        const LinearResult b = viaBlock.Run(a);
        EXPECT_EQ(b.Solution, r.Solution);
        EXPECT_EQ(b.Iterations, r.Iterations);
        EXPECT_EQ(b.LPMatrixText, r.LPMatrixText);
        EXPECT_EQ(viaBlock.coefficients().FeedMET, viaRecord.coefficients().FeedMET);
        EXPECT_EQ(viaBlock.requirements().ReqCa, viaRecord.requirements().ReqCa);
        // Without its text the run finds the same ration.
        a.RunText = false;
        const LinearResult quiet = viaBlock.Run(a);
        EXPECT_EQ(quiet.Solution, r.Solution);
        EXPECT_EQ(quiet.LPMatrixText, "");
    }
}

}  // namespace
}  // namespace vesk::Optimization
