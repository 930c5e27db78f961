// The step search: its vocabulary and constraint test, the plan and estimate, the search against
// brute force, visit-order ties, threads against one thread, cancel and refusals.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OptimizerFixtures.h"
#include "optimizer/StepSearch.h"

namespace vesk::Optimization {
namespace {

using optimizer_testing::plainFeed;
using optimizer_testing::pricedFeeds;

// --- Vocabulary and constraint test ---

TEST(Vocabulary, TwentyNineConstraintsInListOrderWithFixedUnits) {
    const auto v = ConstraintVocabulary();
    ASSERT_EQ(v.size(), 29u);
    EXPECT_EQ(v[0].name, "ADG");
    EXPECT_EQ(v[4].name, "Total pef");
    EXPECT_EQ(v[4].units, "kg/d");
    EXPECT_EQ(v[7].units, "Fraction");
    EXPECT_EQ(v[11].units, "N/A");
    EXPECT_EQ(v[27].name, "pef Balance");
    EXPECT_EQ(v[28].name, "Predicted Ruminal pH");
    EXPECT_EQ(ConstraintUnits("MEI"), "Mcal/d");
    EXPECT_EQ(ConstraintUnits("mei"), "");
}

// The units shown beside a constraint are the units of the value it is tested on, so the bounds a
// user types mean what they say.
TEST(Vocabulary, UnitsAreThoseOfTheValueRead) {
    vesk::testing::EngineWorld w;
    const AnimalGroupClass& g = vesk::testing::addDairyCowOnTenFeeds(w);
    ASSERT_EQ(w.run("Cow", false), "OK");
    double cpKg = 0, pKg = 0, kKg = 0;
    for (int i = 1; i <= g.QtyFed.count(); ++i) {
        const FeedClass& f = *w.sim.FeedsCollection.item(i);
        const double q = g.QtyFed.item(i);
        cpKg += f.CP / 100.0 * q, pKg += f.P / 100.0 * q, kKg += f.K / 100.0 * q;
    }
    const struct {
        const char* name;
        const char* units;
        double expected;
    } cases[] = {
        {"Total CP", "kg/d", cpKg},
        {"Total Feed Phosphorus", "kg/d", pKg},
        {"Total Feed Potassium", "kg/d", kKg},
        {"Total Nitrogen Excretion", "g/d", g.Total_Urinary_N + g.Total_Fecal_N},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConstraintUnits(c.name), std::string(c.units)) << c.name;
        BFConstraint constraint;
        constraint.Name = c.name;
        EXPECT_NEAR(ConstraintValue(g, constraint), c.expected, 1e-3 * c.expected) << c.name;
    }
}

TEST(Vocabulary, ValuesComeFromTheirFields) {
    AnimalGroupClass g;
    g.MinExcess_x.redim(0, 16);
    g.MinExcretion_x.redim(0, 16);
    g.MinExcess_x[0] = 1, g.MinExcess_x[1] = 2, g.MinExcess_x[3] = 4;
    g.MinExcretion_x[0] = 10, g.MinExcretion_x[1] = 20, g.MinExcretion_x[3] = 40;
    g.P_Manure = 99, g.TotaleNDF = 3.5f, g.eNDFDiff = -0.5f, g.PredRuminalpH = 6.1f;
    const auto value = [&](const char* name) {
        BFConstraint c;
        c.Name = name;
        return ConstraintValue(g, c);
    };
    EXPECT_EQ(value("Excess Calcium"), 1);
    EXPECT_EQ(value("Excess Phosphorus"), 2);
    EXPECT_EQ(value("Excess Potassium"), 4);
    EXPECT_EQ(value("Excreted Calcium"), 10);
    EXPECT_EQ(value("Excreted Phosphorus"), 99);
    EXPECT_EQ(value("Excreted Potassium"), 40);
    EXPECT_EQ(value("Total pef"), 3.5f);
    EXPECT_EQ(value("pef Balance"), -0.5f);
    EXPECT_EQ(value("Predicted Ruminal pH"), 6.1f);
    EXPECT_EQ(value("Unknown"), 0);
}

TEST(ConstraintTest, BoundsAreInclusiveAndANonNumberFails) {
    AnimalGroupClass g;
    g.ADG = 1.5f;
    const auto met = [&](float lo, float hi) {
        std::vector<BFConstraint> c(1);
        c[0].Name = "ADG", c[0].Min = lo, c[0].Max = hi;
        return ConstraintsMet(g, c);
    };
    EXPECT_TRUE(met(1.5f, 2));
    EXPECT_TRUE(met(1, 1.5f));
    EXPECT_FALSE(met(1.6f, 2));
    EXPECT_FALSE(met(1, 1.4f));
    EXPECT_FALSE(met(2, 1));  // a Min above the Max
    g.ADG = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(met(-1e30f, 1e30f));
    // A name outside the vocabulary is 0: it passes only when 0 lies within its bounds.
    std::vector<BFConstraint> unknown(1);
    unknown[0].Name = "Nothing", unknown[0].Min = -1, unknown[0].Max = 1;
    EXPECT_TRUE(ConstraintsMet(g, unknown));
    unknown[0].Min = 0.5f;
    EXPECT_FALSE(ConstraintsMet(g, unknown));
}

// --- Plan and estimate ---

TEST(Estimate, UnitsByMagnitude) {
    EXPECT_EQ(EstimateText(0), "0 milliseconds");
    EXPECT_EQ(EstimateText(999), "999 milliseconds");
    EXPECT_EQ(EstimateText(1200), "1 seconds");
    EXPECT_EQ(EstimateText(90000), "1.5 minutes");
    EXPECT_EQ(EstimateText(3600000 * 2.25), "2.3 hours");
    EXPECT_EQ(EstimateText(86400000.0 * 3), "3.0 days");
}

BFFeedRange range(float min, float max, float step, const char* name = "F") {
    BFFeedRange r;
    r.FeedName = name;
    r.Min = min, r.Max = max, r.Step = step;
    return r;
}

TEST(Plan, CountsEveryNodeOfTheSearchTree) {
    const std::vector<BFFeedRange> r{range(0, 2, 1), range(5, 5, 0), range(0, 1.5f, 0.5f)};
    const SearchPlan p = PlanSearch(r);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.searched, (std::vector<int>{0, 2}));
    EXPECT_EQ(p.levelCounts, (std::vector<int>{3, 4}));
    EXPECT_EQ(p.NumEvaluations, 15);
}

TEST(Plan, StepsReachTheMaxByWholeSteps) {
    const BFFeedRange tenths = range(0, 1, 0.1f);
    const SearchPlan p = PlanSearch(std::vector<BFFeedRange>{tenths});
    EXPECT_EQ(p.levelCounts, (std::vector<int>{11}));
    EXPECT_EQ(LevelAmount(tenths, 10), 1.0f);
    EXPECT_EQ(LevelAmount(tenths, 3), 0.3f);
    // A Max between two steps: the last amount below it.
    EXPECT_EQ(PlanSearch(std::vector<BFFeedRange>{range(0, 1, 0.4f)}).levelCounts, (std::vector<int>{3}));
}

// A range as the feed grid holds it: texts in the screen's unit, read as singles and, for
// pounds, converted to kilograms as the screen does.
BFFeedRange typed(const std::string& min, const std::string& max, const std::string& step, bool pounds) {
    constexpr double kPoundsToKg = 0.45359290943563974;
    const auto read = [&](const std::string& text) {
        const float v = std::stof(text);
        return pounds ? static_cast<float>(v * kPoundsToKg) : v;
    };
    return range(read(min), read(max), read(step));
}

TEST(Plan, TypedRangesKeepTheirMaxInKilogramsAndPounds) {
    struct Case {
        const char* min;
        const char* max;
        const char* step;
        int levels;  // the typed range's own count: whole steps from Min not above Max
    };
    const Case cases[] = {
        {"8.13", "8.23", "0.1", 2},  {"0", "1", "0.1", 11},       {"0.7", "2.8", "0.3", 8},
        {"1.1", "9.9", "0.1", 89},   {"0", "1", "0.3", 4},        {"0", "0.99", "0.1", 10},
        {"2.5", "2.5", "0.5", 1},    {"12.34", "56.78", "0.01", 4445}, {"0", "100", "0.01", 10001},
        {"45.6", "45.69", "0.01", 10}, {"3", "7", "4", 2},          {"0.05", "0.95", "0.15", 7},
    };
    for (bool pounds : {false, true}) {
        for (const Case& c : cases) {
            const BFFeedRange r = typed(c.min, c.max, c.step, pounds);
            const SearchPlan p = PlanSearch(std::vector<BFFeedRange>{r});
            const std::string what = std::string(c.min) + " to " + c.max + " by " + c.step + (pounds ? " lb" : " kg");
            ASSERT_EQ(p.error, "") << what;
            EXPECT_EQ(p.levelCounts, (std::vector<int>{c.levels})) << what;
            EXPECT_LE(LevelAmount(r, c.levels - 1), r.Max) << what;
        }
    }
}

TEST(Plan, ManyTypedRangesKeepTheirMax) {
    // Ranges typed with two decimals: the count in exact hundredths against the plan's.
    std::mt19937 gen(8108);
    std::uniform_int_distribution<int> hundredths(0, 5000), stepHundredths(1, 200);
    const auto text = [](int h) { return std::to_string(h / 100) + "." + (h % 100 < 10 ? "0" : "") + std::to_string(h % 100); };
    int checked = 0;
    for (int k = 0; k < 20000; ++k) {
        int a = hundredths(gen), b = hundredths(gen);
        if (a > b) std::swap(a, b);
        const int c = stepHundredths(gen);
        const int levels = (b - a) / c + 1;
        if (levels > 32767) continue;
        for (bool pounds : {false, true}) {
            const BFFeedRange r = typed(text(a), text(b), text(c), pounds);
            const SearchPlan p = PlanSearch(std::vector<BFFeedRange>{r});
            ASSERT_EQ(p.levelCounts, (std::vector<int>{levels}))
                << text(a) << " to " << text(b) << " by " << text(c) << (pounds ? " lb" : " kg");
            ASSERT_LE(LevelAmount(r, levels - 1), r.Max);
            ++checked;
        }
    }
    EXPECT_GT(checked, 30000);
}

TEST(Plan, RefusesRangesItCannotSearch) {
    EXPECT_NE(PlanSearch(std::vector<BFFeedRange>{range(0, 100, 0.001f, "Hay")}).error.find("32,767"),
              std::string::npos);
    EXPECT_EQ(PlanSearch(std::vector<BFFeedRange>{range(0, 3276.6f, 0.1f)}).error, "");
    EXPECT_EQ(PlanSearch(std::vector<BFFeedRange>{range(2, 1, 0.5f, "Hay")}).error,
              "The Max of \"Hay\" is below its Min.");
    std::vector<BFFeedRange> huge(80, range(0, 32000, 1));
    EXPECT_NE(PlanSearch(huge).error, "");
}

// --- The search on a fake model ---

// The weighted-gain model, counting its runs and telling onCall of each.
ModelFactory fakeSearchModel(std::vector<float> weights, std::shared_ptr<std::atomic<int>> calls = {},
                             std::function<void(int)> onCall = {}) {
    return optimizer_testing::weightedGainModel(std::move(weights), [calls, onCall](const AnimalGroupClass&) {
        if (calls) ++*calls;
        if (onCall) onCall(calls ? calls->load() : 0);
    });
}

std::vector<BFConstraint> adgBetween(float lo, float hi) {
    std::vector<BFConstraint> c(1);
    c[0].Name = "ADG", c[0].Units = "kg/d", c[0].Min = lo, c[0].Max = hi;
    return c;
}

// Every combination of the grid, each from the group as it stands: the cheapest cost that meets
// the constraints (1e8 when none does).
float bruteForceCost(const Simulation& sim, const std::vector<BFFeedRange>& ranges,
                     const std::vector<BFConstraint>& constraints, const ModelFactory& models,
                     const std::string& group = "G") {
    const SearchPlan plan = PlanSearch(ranges);
    Simulation s = ScratchSimulation(sim, group);
    AnimalGroupClass& g = *s.currentGroup();
    const RunStartFields start = RunStartFields::of(g);
    ModelRun model = models();
    std::vector<int> level(plan.searched.size(), 0);
    float best = 1e8f;
    for (;;) {
        std::vector<float> amounts;
        for (const auto& r : ranges) amounts.push_back(r.Min);
        for (size_t t = 0; t < plan.searched.size(); ++t)
            amounts[static_cast<size_t>(plan.searched[t])] = LevelAmount(ranges[static_cast<size_t>(plan.searched[t])], level[t]);
        for (size_t i = 0; i < amounts.size(); ++i) g.QtyFed.item(static_cast<int>(i) + 1) = amounts[i];
        start.restore(g);
        if (model(s, group, nullptr) == "OK" && ConstraintsMet(g, constraints)) {
            float cost = 0;
            for (size_t i = 0; i < amounts.size(); ++i) cost += amounts[i] * PricePerKgDM(*s.FeedsCollection.item(static_cast<int>(i) + 1));
            best = std::min(best, cost);
        }
        size_t t = 0;
        while (t < level.size() && ++level[t] == plan.levelCounts[t]) level[t++] = 0;
        if (t == level.size()) break;
    }
    return best;
}

TEST(StepSearchRun, CountsItsEvaluationsAndFindsTheCheapestRationOfTheGrid) {
    Simulation sim = pricedFeeds({0.3f, 5, 0.2f});
    const std::vector<BFFeedRange> ranges{range(0, 2, 1, "F1"), range(1, 1, 0, "F2"), range(0, 1.5f, 0.5f, "F3")};
    const auto constraints = adgBetween(2.5f, 4);
    const auto model = fakeSearchModel({1, 1, 2});
    StepSearch search(sim, ProgramSettings{}, "G", ranges, constraints, model);
    const SearchResult r = search.Run(1);
    ASSERT_EQ(r.outcome, SearchOutcome::Found);
    EXPECT_EQ(r.evaluations, 15);
    // F2 stays at 1 kg (ADG 1): F3 at 1 kg brings ADG to 3 for 0.2, cheaper than F1 and F3 mixes.
    EXPECT_EQ(r.BestRation, (std::vector<float>{0, 1, 1}));
    EXPECT_FLOAT_EQ(r.BestCost, 5.2f);
    EXPECT_FLOAT_EQ(r.BestCost, bruteForceCost(sim, ranges, constraints, model));
}

TEST(StepSearchRun, OfEqualCostsTheFirstInVisitOrderWins) {
    // F2 and F3 are free; the ration is fit once F2 is at 1 kg. The node that first moves F2 to 1
    // still holds F3 at the last amount of its earlier sweep (2 kg): that ration is found first.
    Simulation sim = pricedFeeds({1, 0, 0});
    const std::vector<BFFeedRange> ranges{range(0, 1, 1, "F1"), range(0, 1, 1, "F2"), range(0, 2, 1, "F3")};
    const auto constraints = adgBetween(1, 100);
    const auto model = fakeSearchModel({0, 1, 0});
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        StepSearch search(sim, ProgramSettings{}, "G", ranges, constraints, model);
        const SearchResult r = search.Run(threads);
        ASSERT_EQ(r.outcome, SearchOutcome::Found);
        EXPECT_EQ(r.BestRation, (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(r.BestCost, 0);
    }
}

TEST(StepSearchRun, ThreadsFindTheSameRationAsOneThreadOnRandomProblems) {
    std::mt19937 rng(4242);
    const auto pick = [&](std::initializer_list<float> values) {
        return *(values.begin() + std::uniform_int_distribution<int>(0, static_cast<int>(values.size()) - 1)(rng));
    };
    int found = 0;
    for (int problem = 0; problem < 120; ++problem) {
        SCOPED_TRACE(problem);
        const int n = std::uniform_int_distribution<int>(2, 4)(rng);
        std::vector<float> prices, weights;
        std::vector<BFFeedRange> ranges;
        for (int i = 0; i < n; ++i) {
            prices.push_back(pick({0, 0.5f, 1, 1, 2}));
            weights.push_back(pick({0, 0.5f, 1, 2}));
            const float min = pick({0, 0, 0.5f}), step = pick({0, 0.5f, 1, 1});
            const int levels = std::uniform_int_distribution<int>(1, 5)(rng);
            ranges.push_back(range(min, min + step * (levels - 1), step, "F"));
        }
        if (!(ranges[0].Step > 0)) ranges[0].Step = 1, ranges[0].Max = ranges[0].Min + 2;
        const float lo = pick({0, 0.5f, 1, 2, 3}), hi = lo + pick({0, 0.5f, 1, 2, 5});
        Simulation sim = pricedFeeds(prices);
        const auto constraints = adgBetween(lo, hi);
        const auto model = fakeSearchModel(weights);
        StepSearch search(sim, ProgramSettings{}, "G", ranges, constraints, model);
        const SearchResult one = search.Run(1);
        ASSERT_NE(one.outcome, SearchOutcome::Failed) << one.message;
        EXPECT_EQ(one.evaluations, static_cast<int64_t>(search.plan().NumEvaluations));
        for (int threads : {3, 8}) {
            const SearchResult many = search.Run(threads);
            EXPECT_EQ(many.outcome, one.outcome);
            EXPECT_EQ(many.BestRation, one.BestRation);
            EXPECT_EQ(many.BestCost, one.BestCost);
            EXPECT_EQ(many.evaluations, one.evaluations);
        }
        if (one.outcome == SearchOutcome::Found) {
            ++found;
            EXPECT_EQ(one.BestCost, bruteForceCost(sim, ranges, constraints, model));
        } else {
            EXPECT_EQ(bruteForceCost(sim, ranges, constraints, model), 1e8f);
        }
    }
    EXPECT_GE(found, 60);
}

TEST(StepSearchRun, CancelIsHonouredAfterTheEvaluationInProgress) {
    Simulation sim = pricedFeeds({1, 1, 1});
    const std::vector<BFFeedRange> ranges{range(0, 9, 1), range(0, 9, 1), range(0, 9, 1)};
    std::atomic<bool> cancel{false};
    auto calls = std::make_shared<std::atomic<int>>(0);
    const auto model = fakeSearchModel({1, 1, 1}, calls, [&](int call) {
        if (call == 50) cancel = true;
    });
    StepSearch search(sim, ProgramSettings{}, "G", ranges, adgBetween(0, 100), model);
    std::atomic<int64_t> done{0};
    SearchResult r = search.Run(1, &cancel, &done);
    EXPECT_EQ(r.outcome, SearchOutcome::Cancelled);
    EXPECT_TRUE(r.BestRation.empty());
    EXPECT_EQ(r.evaluations, 50);
    EXPECT_EQ(done.load(), 50);
    // Already cancelled: every thread stops after its first evaluation.
    r = search.Run(8, &cancel);
    EXPECT_EQ(r.outcome, SearchOutcome::Cancelled);
    EXPECT_LE(r.evaluations, 8);
}

TEST(StepSearchRun, RefusesFedFeedsWithoutDryMatterAndRangesItCannotSearch) {
    Simulation sim = pricedFeeds({1, 1});
    sim.FeedsCollection.item(2)->DM = 0;
    const auto model = fakeSearchModel({1, 1});
    SearchResult r = StepSearch(sim, ProgramSettings{}, "G", {range(0, 2, 1), range(0, 1, 1)}, adgBetween(0, 9), model).Run(1);
    EXPECT_EQ(r.outcome, SearchOutcome::Failed);
    EXPECT_EQ(r.message, NoDryMatterMessage(*sim.FeedsCollection.item(2)));
    // Kept at 0 it is not fed.
    r = StepSearch(sim, ProgramSettings{}, "G", {range(0, 2, 1), range(0, 0, 0)}, adgBetween(0, 9), model).Run(1);
    EXPECT_EQ(r.outcome, SearchOutcome::Found);
    r = StepSearch(sim, ProgramSettings{}, "G", {range(0, 2, 0), range(0, 0, 0)}, adgBetween(0, 9), model).Run(1);
    EXPECT_EQ(r.message, "You must have a non-zero step size for at least one feed to run an interative Optimizer.");
}

TEST(StepSearchRun, LeavesTheUsersGroupAsItWas) {
    Simulation sim = pricedFeeds({1, 2});
    AnimalGroupClass& g = *sim.currentGroup();
    g.ADG = 0.42f;
    StepSearch search(sim, ProgramSettings{}, "G", {range(0, 2, 1), range(0, 2, 1)}, adgBetween(1, 9),
                      fakeSearchModel({1, 1}));
    EXPECT_GE(search.BenchMark(), 0);
    ASSERT_EQ(search.Run(8).outcome, SearchOutcome::Found);
    EXPECT_EQ(g.QtyFed.item(1), 1);
    EXPECT_EQ(g.QtyFed.item(2), 1);
    EXPECT_EQ(g.ADG, 0.42f);
    EXPECT_EQ(g.SWG, 0.7f);
}

// The search and each of its threads work on the feeds as they were when it was made; the program
// may edit its own meanwhile. The model's gain per kg is each feed's CP, as the engine reads the
// feeds of the simulation it runs.
TEST(StepSearchRun, SearchesTheFeedsAsTheyWereWhenItWasMade) {
    const ModelFactory proteinGain = [] {
        return ModelRun([](Simulation& sim, const std::string& name, std::string*) {
            AnimalGroupClass& g = *sim.findGroup(name);
            float adg = 0;
            for (int i = 1; i <= g.QtyFed.count(); ++i) adg += sim.FeedsCollection.item(i)->CP * g.QtyFed.item(i);
            g.ADG = adg;
            return std::string("OK");
        });
    };
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        Simulation sim = pricedFeeds({1, 2});
        for (int i = 1; i <= 2; ++i) sim.FeedsCollection.item(i)->CP = 1;
        StepSearch search(sim, ProgramSettings{}, "G", {range(0, 1, 1, "F1"), range(0, 1, 1, "F2")},
                          adgBetween(1, 9), proteinGain);
        // Without protein in F1 only the dearer F2 would meet the gain.
        sim.FeedsCollection.item(1)->CP = 0;
        const SearchResult r = search.Run(threads);
        ASSERT_EQ(r.outcome, SearchOutcome::Found);
        EXPECT_EQ(r.BestRation, (std::vector<float>{1, 0}));
        EXPECT_EQ(r.BestCost, 1);
    }
}

// --- The search with the engine ---

TEST(StepSearchEngine, EqualsBruteForceOnThreeFeeds) {
    vesk::testing::EngineWorld w;
    AnimalGroupClass& cow = vesk::testing::addDairyCowOnTenFeeds(w);
    w.sim.CurrentGroupName = cow.Name;
    ASSERT_EQ(w.run(cow.Name, false), "OK");
    std::vector<BFFeedRange> ranges;
    for (int i = 1; i <= w.sim.FeedsCollection.count(); ++i) {
        const float q = cow.QtyFed.item(i);
        ranges.push_back(range(q, q, 0, w.sim.FeedsCollection.item(i)->FeedName.c_str()));
    }
    ranges[0] = range(6, 9, 1, "Corn Silage");
    ranges[3] = range(3, 6, 1, "Ground Corn");
    ranges[4] = range(1.4f, 2.6f, 0.4f, "Soybean Meal 48");
    std::vector<BFConstraint> constraints(2);
    constraints[0].Name = "MEI", constraints[0].Min = cow.MEI * 0.97f, constraints[0].Max = cow.MEI * 1.1f;
    constraints[1].Name = "Total Dietary MP", constraints[1].Min = cow.TotalDietMP * 0.97f;
    constraints[1].Max = cow.TotalDietMP * 1.2f;
    const ModelFactory engine = EngineModelFactory(w.settings);
    StepSearch search(w.sim, w.settings, cow.Name, ranges, constraints, engine);
    const SearchResult one = search.Run(1);
    ASSERT_EQ(one.outcome, SearchOutcome::Found) << one.message;
    EXPECT_EQ(one.evaluations, 4 + 16 + 64);
    EXPECT_EQ(one.BestCost, bruteForceCost(w.sim, ranges, constraints, engine, cow.Name));
    const SearchResult many = search.Run(4);
    EXPECT_EQ(many.BestRation, one.BestRation);
    EXPECT_EQ(many.BestCost, one.BestCost);
}

// "ADG" and "Milk Yield" read the group's target gain and the milk the model works with, which
// come from the group's inputs: every ration has the same, so a bound on them keeps no gain or
// milk. What a ration allows (ME allowable gain and milk) is another figure, not among the 29.
TEST(StepSearchEngine, TheGainAndMilkConstraintsReadTargetsNoRationChanges) {
    const struct {
        const char* type;
        bool allowsGain;  // compare the allowable gain, else the allowable milk
    } groups[] = {{"Growing/Finishing", true}, {"Replacement Heifer", true}, {"Lactating Dairy Cow", false},
                  {"Lactating Beef Cow", false}};
    for (const auto& k : groups) {
        SCOPED_TRACE(k.type);
        vesk::testing::EngineWorld w;
        w.useFeeds();
        AnimalGroupClass& g = w.addGroup("G", k.type);
        vesk::testing::EngineWorld::feed(g, {{"Corn Silage", 6}, {"Soybean Meal 48", 1}});
        const auto valuesOf = [&] {
            EXPECT_EQ(w.run("G", false), "OK");
            BFConstraint adg, milk;
            adg.Name = "ADG", milk.Name = "Milk Yield";
            return std::array<float, 3>{ConstraintValue(g, adg), ConstraintValue(g, milk),
                                        k.allowsGain ? g.MEAllowableGain : g.MEAllowableMilk};
        };
        const auto lean = valuesOf();
        g.QtyFed.item("Ground Corn") = 4;
        g.QtyFed.item("Corn Silage") = 9;
        const auto rich = valuesOf();
        EXPECT_EQ(rich[0], lean[0]) << "ADG";
        EXPECT_EQ(rich[1], lean[1]) << "Milk Yield";
        EXPECT_EQ(lean[0], g.TargetADGwoConceptus);
        EXPECT_EQ(lean[1], g.MilkProduction);
        EXPECT_GT(rich[2], lean[2] + 0.1f) << "what the ration allows";
    }
}

}  // namespace
}  // namespace vesk::Optimization
