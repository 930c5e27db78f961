// Whole runs: the mineral stage takes the gain from the group's previous run, and it gives the
// same figures at both solution levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::EngineWorld;

enum { Ca = 0, P = 1, Na = 4 };

TEST(MineralRun, GrowthTermsUseThePreviousRunsGain) {
    struct Case {
        const char* animalType;
        const char* breedType;
    } cases[] = {{"Growing/Finishing", "Beef"}, {"Replacement Heifer", "Dairy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animalType);
        EngineWorld w;
        w.useFeeds({"Corn Silage", "Soybean Meal 48", "Ground Corn"});
        auto& g = w.addGroup("G", c.animalType);
        g.BreedType = c.breedType;
        EngineWorld::feed(g, {{"Corn Silage", 5}, {"Soybean Meal 48", 0.8f}, {"Ground Corn", 2}});
        ASSERT_EQ(w.run("G", false), "OK");
        // A group that has never run has no gain yet.
        EXPECT_EQ(g.MinGrowth_x[Ca], 0);
        EXPECT_EQ(g.MinGrowth_x[Na], 0);
        const double swg = g.SWG, pig = g.ProteinInGain, sbw = g.SBW, mw = g.MW;
        ASSERT_GT(swg, 0);

        ASSERT_EQ(w.run("G", false), "OK");
        if (std::string(c.breedType) == "Beef") {
            EXPECT_EQ(g.MinGrowth_x[Ca], static_cast<float>(swg * 1000 * (pig / 100) * 0.071 / 0.5));
            EXPECT_EQ(g.MinGrowth_x[P], static_cast<float>(swg * 1000 * (pig / 100) * 0.045 / 0.68));
            EXPECT_EQ(g.MinGrowth_x[Na], 0) << "a concentration rule has no growth term";
        } else {
            const double power = std::pow(mw, 0.22) * std::pow(sbw, -0.22);
            EXPECT_FLOAT_EQ(g.MinGrowth_x[Ca], static_cast<float>(9.83 * power * swg / 0.96));
            EXPECT_FLOAT_EQ(g.MinGrowth_x[P], static_cast<float>((1.2 + 4.635 * power) * swg / 0.96));
            EXPECT_EQ(g.MinGrowth_x[Na], static_cast<float>(swg / 0.96 * 1.4));
        }
        EXPECT_EQ(g.P_Manure, static_cast<float>(static_cast<double>(g.MinIntake_x[P]) - g.MinLactation_x[P] -
                                                 g.MinPregnancy_x[P] - g.MinGrowth_x[P]));
    }
}

TEST(MineralRun, SameFiguresAtBothLevels) {
    EngineWorld w;
    auto& g = testing::addDairyCowOnTenFeeds(w);
    g.DaysPregnant = 200;
    g.SWG = 0.3f;  // as a previous run would have left it
    ASSERT_EQ(w.run("Cow", true), "OK");
    const auto levelOne = g.MinNetReq_x, excessOne = g.MinExcess_x;
    const float manureOne = g.P_Manure;
    g.SWG = 0.3f;
    ASSERT_EQ(w.run("Cow", false), "OK");
    for (int n = 0; n <= 16; ++n) {
        EXPECT_EQ(g.MinNetReq_x[n], levelOne[n]) << n;
        EXPECT_EQ(g.MinExcess_x[n], excessOne[n]) << n;
    }
    EXPECT_EQ(g.P_Manure, manureOne);
}

}  // namespace
}  // namespace vesk
