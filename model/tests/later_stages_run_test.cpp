// Whole runs: the later stages agree with one another in what a run publishes, at both levels
// and for every animal type, so the silent and publishing passes are taken in the right order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixtures.h"
#include "model/GroupOutput.h"

namespace vesk {
namespace {

using testing::EngineWorld;

struct RunCase {
    const char* type;
    bool levelOne;
};

class LaterStagesInARun : public ::testing::TestWithParam<RunCase> {
protected:
    const ModelResults& run() {
        w.useFeeds({"Corn Silage", "Alfalfa Haylage", "Ground Corn", "Soybean Meal 48"});
        AnimalGroupClass& g = w.addGroup("G", GetParam().type);
        EngineWorld::feed(
            g, {{"Corn Silage", 8}, {"Alfalfa Haylage", 4}, {"Ground Corn", 5}, {"Soybean Meal 48", 1.5f}});
        std::string message;
        EXPECT_EQ(w.run("G", GetParam().levelOne, &message), "OK") << message;
        return w.engine.Results();
    }
    static float sum(const ModelResults& r, const char* key) {
        double t = 0;
        const ResultArrayView v = r.array(key);
        for (int i = v.lbound; i <= v.ubound; ++i) t += v[i];
        return static_cast<float>(t);
    }
    EngineWorld w;
};

TEST_P(LaterStagesInARun, PublishedValuesAgree) {
    const ModelResults& r = run();
    const bool levelOne = GetParam().levelOne;
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); };

    // The ruminal N balance of the run's level.
    EXPECT_EQ(r.single("RumenNBal"), levelOne ? r.single("RuminalNBal") : r.single("Total_Bact_N_Diff"));
    if (!levelOne) {
        EXPECT_EQ(r.single("RuminalNBal"), r.single("Total_Bact_N_Diff"));
    }
    EXPECT_EQ(r.contains("TDN(x)"), levelOne);

    // The summary works with the growth, balance and nitrogen values of the publishing pass.
    EXPECT_TRUE(near(r.single("MEAllowableGain"), (r.single("SWG") * 1000.0 + r.single("ADGPreg")) / 1000));
    EXPECT_EQ(r.array("MEReq(x)")[1], r.single("MEm"));
    EXPECT_EQ(r.array("MEReq(x)")[4], std::string(GetParam().type) == "Growing/Finishing" ||
                                              std::string(GetParam().type) == "Replacement Heifer"
                                          ? r.array("MEAvail(x)")[4]
                                          : r.single("MEGrowth"));
    EXPECT_EQ(r.array("MPReq(x)")[4], r.single("MPGrowth"));
    EXPECT_EQ(r.array("MPAvail(x)")[0], r.single("TotalDietMP"));
    EXPECT_EQ(r.single("MEm"), r.single("MEm_WO_Urea") + r.single("UREA"));
    EXPECT_EQ(r.single("MPTotal"), r.array("MPReq(x)")[0]);
    EXPECT_EQ(r.single("PredictedDMI"), r.single("PredDMI"));
    EXPECT_EQ(r.single("PredictedPUN"), r.single("Predicted_PUN"));
    EXPECT_EQ(r.single("Total_N_Excretion"), r.single("Total_Urinary_N") + r.single("Total_Fecal_N"));
    EXPECT_TRUE(near(r.array("AAReq(x)")[1], r.array("MPAA(x)")[1] + r.array("PPAA(x)")[1] +
                                                 r.array("LPAA(x)")[1] + r.array("GPAA(x)")[1]));
    EXPECT_TRUE(near(r.array("AAA(x)")[0], r.array("DIGFAA(x)")[0] + r.array("DIGBAA(x)")[0]));
    EXPECT_EQ(r.array("EAAG(x)")[3], r.single("ProteinInGainToMPg"));
    EXPECT_TRUE(near(r.single("N_Feed_Total"), sum(r, "N_Feed(x)")));
    EXPECT_TRUE(near(r.single("P_Feed_Total"), sum(r, "P_Feed(x)")));
    EXPECT_EQ(r.single("ActualDMI"), 18.5f);
    EXPECT_FALSE(r.text("CondScoreMsg").empty());

    // Nothing the later stages publish is out of range of a finite number.
    for (int i = 1; i <= r.count(); ++i) {
        if (r.kindAt(i) == ResultKind::Single) {
            EXPECT_TRUE(std::isfinite(r.single(r.keyAt(i)))) << r.keyAt(i);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AnimalTypesAndLevels, LaterStagesInARun,
    ::testing::Values(RunCase{"Lactating Dairy Cow", false}, RunCase{"Lactating Dairy Cow", true},
                      RunCase{"Lactating Beef Cow", false}, RunCase{"Lactating Beef Cow", true},
                      RunCase{"Dry Cow", false}, RunCase{"Dry Cow", true},
                      RunCase{"Replacement Heifer", false}, RunCase{"Replacement Heifer", true},
                      RunCase{"Growing/Finishing", false}, RunCase{"Growing/Finishing", true}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
        std::string name = info.param.type;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name + (info.param.levelOne ? "_Level1" : "_Level2");
    });

TEST(LaterStagesInALevelOneRun, MaintenanceIsPublishedFromTheThirdPass) {
    // The published maintenance intake is the maintenance stage's, not the summary's recomputed
    // one, and the published energy rests on it: repeat the passes by hand and compare.
    EngineWorld w;
    w.useFeeds({"Corn Silage", "Ground Corn", "Soybean Meal 48"});
    AnimalGroupClass& g = w.addGroup("G", "Growing/Finishing");
    EngineWorld::feed(g, {{"Corn Silage", 4}, {"Ground Corn", 3}, {"Soybean Meal 48", 0.8f}});
    ASSERT_EQ(w.run("G", true), "OK");
    const float publishedIm = w.engine.Results().single("Im");

    Pelto hand;
    ModelOptions options = General::BuildModelOptions(w.settings, true);
    const ModelEnvironment env = General::BuildModelEnvironment(g);
    AnimalGroupClass copy = g;
    hand.PrepareRun(copy, w.sim.FeedsCollection, options, w.settings);
    hand.RunStage1(copy, w.sim.FeedsCollection);
    hand.RunStage2(copy, w.sim.FeedsCollection);
    hand.RunStage3(copy, w.sim.FeedsCollection);
    hand.RunStage4(copy, w.sim.FeedsCollection);
    hand.EnergyLevel2(copy, w.sim.FeedsCollection);
    hand.s.Im = 1.2f;
    float ims[3];
    for (int pass = 0; pass < 3; ++pass) {
        hand.EnergyLevel1(copy, w.sim.FeedsCollection, true);
        hand.MaintenanceRequirements(copy, w.sim.FeedsCollection, env, true);
        ims[pass] = hand.s.Im;
    }
    EXPECT_EQ(publishedIm, ims[2]);
    EXPECT_NE(ims[0], ims[2]) << "the passes converge on the maintenance intake; one pass is not enough";
}

}  // namespace
}  // namespace vesk
