// A run's work copy of the simulation, and which of its records the simulation no longer holds as
// they were when the run ends.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "OptimizerFixtures.h"
#include "optimizer/ModelRun.h"

namespace vesk::Optimization {
namespace {

using optimizer_testing::plainSimulation;

// Feeds A, B and C, group "G" eating A and B, and the mix "M" made of B and C.
Simulation withMix() {
    Simulation sim = plainSimulation({{"A", 100}, {"B", 200}, {"C", 300}}, {4, 2, 0});
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "M";
    mix->MixTotal = 3;
    mix->NumMixFds = 2;
    for (const char* name : {"B", "C"}) mix->MixFeeds.add(*sim.FeedsCollection.find(name), name);
    sim.MixesCollection.add(mix, mix->MixName);
    sim.NumMixes = 1;
    return sim;
}

TEST(ScratchSimulation, SharesNoRecordAndItsMixesAreMadeOfItsOwnFeeds) {
    Simulation sim = withMix();
    sim.findFeed("A")->CP = std::numeric_limits<float>::quiet_NaN();
    const Simulation copy = ScratchSimulation(sim, "G");
    ASSERT_EQ(copy.FeedsCollection.count(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(copy.FeedsCollection.item(i), sim.FeedsCollection.item(i)) << i;
        EXPECT_EQ(copy.FeedsCollection.keyAt(i), sim.FeedsCollection.keyAt(i));
    }
    EXPECT_NE(copy.findGroup("G"), sim.findGroup("G"));
    ASSERT_NE(copy.findMix("M"), nullptr);
    EXPECT_NE(copy.findMix("M"), sim.findMix("M"));
    EXPECT_EQ(copy.findMix("M")->MixFeeds.item("B"), *copy.FeedsCollection.find("B"));
    EXPECT_EQ(copy.findMix("M")->MixFeeds.item("C"), *copy.FeedsCollection.find("C"));
    EXPECT_TRUE(ChangedRecords(copy, sim, "G").empty());

    // Edits of the user's records after the copy was taken do not reach it.
    sim.findFeed("B")->DM = 50;
    sim.findGroup("G")->QtyFed.item("A") = 9;
    sim.findMix("M")->MixTotal = 7;
    EXPECT_EQ(copy.findFeed("B")->DM, 100.0f);
    EXPECT_EQ(copy.findMix("M")->MixFeeds.item("B")->DM, 100.0f);
    EXPECT_EQ(copy.findGroup("G")->QtyFed.item("A"), 4.0f);
    EXPECT_EQ(copy.findMix("M")->MixTotal, 3.0f);
}

TEST(ChangedRecords, NamesEveryRecordThatNoLongerHoldsWhatTheCopyHolds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Simulation&)> change;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"nothing", [](Simulation&) {}, {}},
        {"a feed's composition", [](Simulation& s) { s.findFeed("B")->CP = 18; }, {"the feed \"B\""}},
        {"a feed's text", [](Simulation& s) { s.findFeed("A")->Category = "Grain"; }, {"the feed \"A\""}},
        {"a feed's flag", [](Simulation& s) { s.findFeed("C")->Pasture = true; }, {"the feed \"C\""}},
        {"a value put back", [](Simulation& s) { s.findFeed("B")->CP = 18, s.findFeed("B")->CP = 0; }, {}},
        {"a NaN kept", [nan](Simulation& s) { s.findFeed("A")->Fat = nan; }, {}},
        {"0 made -0", [](Simulation& s) { s.findFeed("C")->Ash = -0.0f; }, {"the feed \"C\""}},
        {"a group input", [](Simulation& s) { s.findGroup("G")->SBW = 610; }, {"the group \"G\""}},
        {"a bound factor", [](Simulation& s) { s.findGroup("G")->Up_ME = 1.2f; }, {"the group \"G\""}},
        {"an amount fed", [](Simulation& s) { s.findGroup("G")->QtyFed.item("B") = 2.5f; }, {"the group \"G\""}},
        {"a batch setting", [](Simulation& s) { s.findGroup("G")->Bat_StepSize = 3; }, {"the group \"G\""}},
        // A model run rewrites the results whatever else changed; they are not what a run reads.
        {"a result", [](Simulation& s) { s.findGroup("G")->ADG = 1.3f; }, {}},
        {"a mix", [](Simulation& s) { s.findMix("M")->MixTotal = 4; }, {"the mix \"M\""}},
        {"a mix component", [](Simulation& s) { s.findMix("M")->MixFeeds.item("C")->NDF = 30; },
         {"the feed \"C\""}},
        {"a group and two feeds",
         [](Simulation& s) { s.findFeed("C")->DM = 90, s.findFeed("A")->DM = 90, s.findGroup("G")->Age = 400; },
         {"the group \"G\"", "the feed \"A\"", "the feed \"C\""}},
        {"a feed removed", [](Simulation& s) { s.removeFeed("A"); }, {"the group \"G\"", "the feed \"A\""}},
        {"a feed added", [](Simulation& s) { s.addFeed(optimizer_testing::plainFeed("D", 50)); },
         {"the group \"G\"", "the feed \"D\""}},
        {"the group removed", [](Simulation& s) { s.AnimalGroupsCollection.remove("G"); }, {"the group \"G\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Simulation sim = withMix();
        sim.findFeed("A")->Fat = nan;
        const Simulation copy = ScratchSimulation(sim, "G");
        c.change(sim);
        EXPECT_EQ(ChangedRecords(copy, sim, "G"), c.named);
    }
}

}  // namespace
}  // namespace vesk::Optimization
