// The linear optimizer's run on fake models: base rations, re-solves and their convergence test,
// captions, failures, cancel, and the user's group left as it was.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "OptimizerFixtures.h"
#include "optimizer/LinearOptimizer.h"

namespace vesk::Optimization {
namespace {

using optimizer_testing::fakeLinearModel;
using optimizer_testing::LinearFeedValues;
using optimizer_testing::plainFeed;
using optimizer_testing::plainSimulation;

LinearArguments argumentsFor(const Simulation& sim, bool singleRun = false, float max = 50) {
    LinearArguments a;
    a.Factors = FactorsOf(*sim.currentGroup());
    const int n = sim.FeedsCollection.count();
    a.FeedMin.assign(static_cast<size_t>(n), 0.0f);
    a.FeedMax.assign(static_cast<size_t>(n), max);
    a.SingleRun = singleRun;
    return a;
}

struct Captions {
    std::vector<std::string> seen;
    LinearHooks hooks() {
        LinearHooks h;
        h.progress = [this](const std::string& c) { seen.push_back(c); };
        return h;
    }
};

std::vector<float> rationOf(const AnimalGroupClass& g) {
    std::vector<float> r;
    for (int i = 1; i <= g.QtyFed.count(); ++i) r.push_back(g.QtyFed.item(i));
    return r;
}

// Three feeds at 0.1, 0.2 and 0.3 a kg of dry matter, each 2.5 Mcal ME a kg; 25 Mcal needed.
Simulation threeFeeds(std::vector<float> ration = {4, 0, 2.5f}) {
    return plainSimulation({{"A", 100}, {"B", 200}, {"C", 300}}, ration);
}

LinearFeedValues plain(int, const AnimalGroupClass&, int) {
    return {};
}

TEST(LinearRun, SettlesAfterOneResolveWhenTheModelIsLinear) {
    Simulation sim = threeFeeds();
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel(plain));
    Captions captions;
    const LinearResult r = opt.Run(argumentsFor(sim), captions.hooks());
    ASSERT_EQ(r.outcome, LinearOutcome::Found) << r.Msg;
    EXPECT_EQ(r.Iterations, 1);
    ASSERT_EQ(r.Solution.size(), 3u);
    EXPECT_NEAR(r.Solution[0], 10, 1e-9);
    EXPECT_EQ(r.Solution[1], 0);
    EXPECT_EQ(r.Solution[2], 0);
    EXPECT_EQ(captions.seen, (std::vector<std::string>{"Analyzing Current Diet", "Computing Feed Biological Values",
                                                       "Running Initial Optimizer", "Running 1st Iteration"}));
    // The base ration raises the absent feed to 0.01; each re-solve run raises one absent feed.
    const auto& runs = opt.modelRations();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (std::vector<float>{4, 0.01f, 2.5f}));
    EXPECT_EQ(runs[1], (std::vector<float>{10, 0, 0}));
    EXPECT_EQ(runs[2], (std::vector<float>{10, 0.01f, 0}));
    EXPECT_EQ(runs[3], (std::vector<float>{10, 0, 0.01f}));
    EXPECT_EQ(r.LPMatrixText.rfind("First Optimizer\r\n\r\n[ME]    2.50, 2.50, 2.50 <= ", 0), 0u);
    EXPECT_NE(r.LPMatrixText.find("ObjFunc:  0.10, 0.20, 0.30\r\n\r\nFeed 1 :  10.00\r\nFeed 2 :  0.00\r\n"
                                  "Feed 3 :  0.00\r\n\r\n\r\nRunning 1st Iteration\r\n\r\n\r\n\r\n[ME]"),
              std::string::npos);
    // After a re-solve the solution lines end the text with no further breaks.
    EXPECT_EQ(r.LPMatrixText.substr(r.LPMatrixText.size() - 16), "Feed 3 :  0.00\r\n");
}

// The optimizer works on the feeds as they were when it was made: the program may edit its own
// meanwhile (here A's price, which would make B the cheapest) without the run seeing it.
TEST(LinearRun, RunsOnTheFeedsAsTheyWereWhenItWasMade) {
    Simulation sim = threeFeeds();
    const LinearArguments a = argumentsFor(sim);
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel(plain));
    sim.findFeed("A")->Cost = 1000;
    sim.findFeed("B")->DM = 50;
    const LinearResult r = opt.Run(a);
    ASSERT_EQ(r.outcome, LinearOutcome::Found) << r.Msg;
    ASSERT_EQ(r.Solution.size(), 3u);
    EXPECT_NEAR(r.Solution[0], 10, 1e-9);
    EXPECT_EQ(r.Solution[1], 0);
    EXPECT_NE(r.LPMatrixText.find("ObjFunc:  0.10, 0.20, 0.30"), std::string::npos);
    EXPECT_EQ(r.LPMatrixText.find("ObjFunc:  1.00"), std::string::npos);
}

TEST(LinearRun, ASingleRunMakesNoResolve) {
    Simulation sim = threeFeeds();
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel(plain));
    Captions captions;
    const LinearResult r = opt.Run(argumentsFor(sim, true), captions.hooks());
    ASSERT_EQ(r.outcome, LinearOutcome::Found);
    EXPECT_EQ(r.Iterations, 0);
    EXPECT_TRUE(r.Settled);
    EXPECT_EQ(opt.modelRations().size(), 1u);
    EXPECT_EQ(captions.seen.back(), "Running Optimizer");
    EXPECT_EQ(r.LPMatrixText.substr(r.LPMatrixText.size() - 20), "Feed 3 :  0.00\r\n\r\n\r\n");
}

// Feed A's energy falls when it makes up most of the ration, so the cheapest feed flips at every
// re-solve: A (3 Mcal at 0.1) against B (2 Mcal at 0.15).
LinearFeedValues flipping(int feed, const AnimalGroupClass& g, int) {
    LinearFeedValues v;
    v.ME = feed == 1 ? (g.QtyFed.item(1) > 5 ? 1.0f : 3.0f) : 2.0f;
    return v;
}

TEST(LinearRun, ARunThatNeverSettlesEndsOnTheEleventhResolve) {
    Simulation sim = plainSimulation({{"A", 100}, {"B", 150}}, {4, 0});
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel(flipping));
    Captions captions;
    const LinearResult r = opt.Run(argumentsFor(sim), captions.hooks());
    ASSERT_EQ(r.outcome, LinearOutcome::Found) << r.Msg;
    EXPECT_EQ(r.Iterations, 11);
    EXPECT_FALSE(r.Settled);
    EXPECT_EQ(captions.seen.back(), "Running  11th Iteration");
    EXPECT_EQ(captions.seen.size(), 3u + 11u);
    EXPECT_EQ(captions.seen[3 + 3], "Running  4th Iteration");
    // Odd re-solves see A heavy and choose B: the eleventh solution is returned.
    EXPECT_EQ(r.Solution[0], 0);
    EXPECT_NEAR(r.Solution[1], 12.5, 1e-9);
    EXPECT_EQ(opt.modelRations().size(), 1u + 11u * 2u);
}

TEST(LinearRun, AFailureInTheThirdResolveGivesTheSolversTextAndLeavesTheGroup) {
    Simulation sim = plainSimulation({{"A", 100}, {"B", 150}}, {4, 0});
    AnimalGroupClass& user = *sim.currentGroup();
    user.ADG = 1.23f;
    user.TotalDMFed = 4;
    // Runs 1 (base), 2-3 and 4-5 (re-solves 1 and 2) are sound; from run 6 no feed has energy.
    auto model = fakeLinearModel([](int feed, const AnimalGroupClass& g, int run) {
        LinearFeedValues v = flipping(feed, g, run);
        if (run >= 6) v.ME = 0;
        return v;
    });
    LinearOptimizer opt(sim, ProgramSettings{}, "G", model);
    const LinearResult r = opt.Run(argumentsFor(sim));
    EXPECT_EQ(r.outcome, LinearOutcome::Failed);
    EXPECT_EQ(r.Msg, "No feasible solution");
    EXPECT_EQ(r.Iterations, 2);
    EXPECT_NE(r.LPMatrixText.find("Running 3rd Iteration"), std::string::npos);
    EXPECT_EQ(r.LPMatrixText.find("Running  4th Iteration"), std::string::npos);
    EXPECT_EQ(r.LPMatrixText.substr(r.LPMatrixText.size() - 20), "ObjFunc:  0.10, 0.15");
    // The user's group kept its ration and results.
    EXPECT_EQ(rationOf(user), (std::vector<float>{4, 0}));
    EXPECT_EQ(user.ADG, 1.23f);
    EXPECT_EQ(user.TotalDMFed, 4);
    EXPECT_FALSE(user.MEng_Conc_x.dimensioned());
}

struct ConvergenceCase {
    const char* name;
    float secondAmount;  // what the re-solves find after a first 10 kg
    int sensitivity;
    int iterations;
};

void PrintTo(const ConvergenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Convergence : public ::testing::TestWithParam<ConvergenceCase> {};

TEST_P(Convergence, ComparesTheChangeWithTheNewAmount) {
    const ConvergenceCase& c = GetParam();
    Simulation sim = plainSimulation({{"A", 100}}, {4});
    // 25 Mcal: 10 kg at 2.5 Mcal first, then the amount the case names.
    const float later = c.secondAmount == 20 ? 1.25f : static_cast<float>(25.0 / c.secondAmount);
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel([later](int, const AnimalGroupClass&, int run) {
                            LinearFeedValues v;
                            v.ME = run == 1 ? 2.5f : later;
                            return v;
                        }));
    LinearArguments a = argumentsFor(sim);
    a.Sensitivity = c.sensitivity;
    const LinearResult r = opt.Run(a);
    ASSERT_EQ(r.outcome, LinearOutcome::Found);
    EXPECT_EQ(r.Iterations, c.iterations);
    EXPECT_TRUE(r.Settled);
    EXPECT_NEAR(r.Solution[0], c.secondAmount, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, Convergence,
                         ::testing::Values(ConvergenceCase{"Up4PercentSettles", 10.4f, 5, 1},
                                           ConvergenceCase{"Up6PercentGoesOn", 10.6f, 5, 2},
                                           ConvergenceCase{"DownToNineAndAHalfGoesOn", 9.5f, 5, 2},
                                           ConvergenceCase{"ExactlyTheToleranceSettles", 20, 50, 1},
                                           ConvergenceCase{"JustAboveTheToleranceGoesOn", 20, 49, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinearRun, StandardDietRunsOnTwoForagesInATemporaryFeedList) {
    Simulation sim = threeFeeds({1, 2, 3});
    // A feed of the user's bears the name of the first standard forage.
    sim.FeedsCollection.remove("C");
    sim.FeedsCollection.add(plainFeed("Standard Alfalfa Silage", 300), "Standard Alfalfa Silage");
    AnimalGroupClass& user = *sim.currentGroup();
    user.QtyFed.remove("C");
    user.QtyFed.add(3, "Standard Alfalfa Silage");
    std::vector<std::string> names;
    auto inner = fakeLinearModel(plain);
    auto model = [&](Simulation& s, const std::string& group, std::string* m) {
        if (names.empty())
            for (auto it = s.FeedsCollection.begin(); it != s.FeedsCollection.end(); ++it) names.push_back(it.key());
        return inner(s, group, m);
    };
    LinearOptimizer opt(sim, ProgramSettings{}, "G", model);
    LinearArguments a = argumentsFor(sim, true);
    a.CurrentDiet = false;
    Captions captions;
    const LinearResult r = opt.Run(a, captions.hooks());
    ASSERT_EQ(r.outcome, LinearOutcome::Found) << r.Msg;
    EXPECT_EQ(captions.seen.front(), "Initializing Standard Diet");
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Standard Alfalfa Silage", "Standard Alfalfa Silage 2",
                                               "Standard Orchardgrass Hay"}));
    EXPECT_EQ(opt.modelRations()[0], (std::vector<float>{0.01f, 0.01f, 0.01f, 10, 10}));
    // Current DMI of the base ration: 20 kg of forage and 0.01 kg of each listed feed.
    EXPECT_FLOAT_EQ(opt.requirements().TargetDMI, 20.03f);
    EXPECT_EQ(opt.scratch().FeedsCollection.count(), 3);
    EXPECT_EQ(rationOf(*opt.scratch().currentGroup()), (std::vector<float>{0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(sim.FeedsCollection.count(), 3);
    EXPECT_EQ(rationOf(user), (std::vector<float>{1, 2, 3}));
}

TEST(LinearRun, AFedFeedWithoutDryMatterIsRefused) {
    Simulation sim = threeFeeds();
    sim.FeedsCollection.item("B")->DM = 0;
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel(plain));
    LinearArguments a = argumentsFor(sim);
    LinearResult r = opt.Run(a);
    EXPECT_EQ(r.outcome, LinearOutcome::Failed);
    EXPECT_EQ(r.Msg, NoDryMatterMessage(*sim.FeedsCollection.item("B")));
    EXPECT_TRUE(opt.modelRations().empty());
    // Kept out of the ration, it costs nothing and the run goes ahead.
    a.FeedMax[1] = 0;
    r = opt.Run(a);
    ASSERT_EQ(r.outcome, LinearOutcome::Found) << r.Msg;
    EXPECT_EQ(r.Solution[1], 0);
}

TEST(LinearRun, ANegativeCalciumLimitIsAFailureNotAnOptimum) {
    Simulation sim = threeFeeds();
    AnimalGroupClass& g = *sim.currentGroup();
    g.AnimalType = "Growing/Finishing";
    g.SBW = 1400;  // calcium absorption below 0
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel(plain));
    const LinearResult r = opt.Run(argumentsFor(sim));
    EXPECT_EQ(r.outcome, LinearOutcome::Failed);
    EXPECT_NE(r.Msg.find("The calcium limit works out below 0"), std::string::npos) << r.Msg;
}

TEST(LinearRun, AModelRunThatFailsEndsTheRunWithItsMessage) {
    Simulation sim = threeFeeds();
    LinearOptimizer opt(sim, ProgramSettings{}, "G", [](Simulation&, const std::string&, std::string* m) {
        *m = "The model could not be run for \"G\": Division by zero.";
        return std::string("Error");
    });
    const LinearResult r = opt.Run(argumentsFor(sim));
    EXPECT_EQ(r.outcome, LinearOutcome::Failed);
    EXPECT_EQ(r.Msg, "The model could not be run for \"G\": Division by zero.");
}

TEST(LinearRun, CancelStopsAfterTheModelRunInProgress) {
    Simulation sim = plainSimulation({{"A", 100}, {"B", 150}}, {4, 0});
    std::atomic<bool> cancel{false};
    auto inner = fakeLinearModel(flipping);
    int runs = 0;
    LinearOptimizer opt(sim, ProgramSettings{}, "G", [&](Simulation& s, const std::string& g, std::string* m) {
        if (++runs == 4) cancel = true;
        return inner(s, g, m);
    });
    LinearHooks hooks;
    hooks.cancel = &cancel;
    const LinearResult r = opt.Run(argumentsFor(sim), hooks);
    EXPECT_EQ(r.outcome, LinearOutcome::Cancelled);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(rationOf(*sim.currentGroup()), (std::vector<float>{4, 0}));
}

TEST(LinearRun, AFeedWithAMinimumAboveItsMaximumIsInfeasible) {
    Simulation sim = threeFeeds();
    LinearOptimizer opt(sim, ProgramSettings{}, "G", fakeLinearModel(plain));
    LinearArguments a = argumentsFor(sim, true);
    a.FeedMin[2] = 6;
    a.FeedMax[2] = 5;
    const LinearResult r = opt.Run(a);
    EXPECT_EQ(r.outcome, LinearOutcome::Failed);
    EXPECT_EQ(r.Msg, "No feasible solution");
}

TEST(LinearRun, WithTheEngineADairyCowGetsARationWithinItsLimits) {
    vesk::testing::EngineWorld w;
    AnimalGroupClass& cow = optimizer_testing::addDairyCowOnTwelveFeeds(w);
    w.sim.CurrentGroupName = cow.Name;
    ASSERT_EQ(w.run(cow.Name, false), "OK");
    const std::vector<float> before = rationOf(cow);
    const float adgBefore = cow.ADG;
    LinearArguments a = argumentsFor(w.sim, false, 15);
    // Wide margins: the engine's response is not linear.
    for (int k = 0; k < 11; ++k) a.Factors[2 * k] = 0.9f, a.Factors[2 * k + 1] = 1.5f;
    a.Factors[LowRNR] = 0, a.Factors[UpRNR] = 99.99f, a.Factors[LowRPR] = 0, a.Factors[UpRPR] = 99.99f;
    LinearOptimizer opt(w.sim, w.settings, cow.Name);
    const LinearResult r = opt.Run(a);
    ASSERT_EQ(r.outcome, LinearOutcome::Found) << r.Msg;
    double total = 0;
    for (double x : r.Solution) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 15 + 1e-9);
        total += x;
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(rationOf(cow), before);
    EXPECT_EQ(cow.ADG, adgBefore);
}

}  // namespace
}  // namespace vesk::Optimization
