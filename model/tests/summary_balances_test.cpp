// Summary balances: ME and MP by function, allowable gain and milk, forage intake and the
// limiting amino acids.
#include <string>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;
using stage_test::setSummaryInputs;

std::vector<float> values(const basic::BoundedArray<float>& a) {
    return a.values();
}

TEST(SummaryBalances, GrowingAnimalPutsAllEnergyLeftIntoGain) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    setSummaryInputs(s);
    s.MEI = 20;
    s.MEm = 8;
    s.MEGrowth = 5;
    s.MPGrowth = 300;
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_EQ(values(s.MEAvail_x), (std::vector<float>{20, 20, 12, 12, 12, 0}));
    EXPECT_EQ(values(s.MEReq_x), (std::vector<float>{20, 8, 0, 0, 12, 0}));
    EXPECT_EQ(values(s.MEDiff_x), (std::vector<float>{0, 12, 12, 12, 0, 0}));
    EXPECT_EQ(s.perMEDiffTotal, 100.0f);
    // Protein is not treated so: the growth requirement stands and what is left goes to element 5.
    EXPECT_EQ(values(s.MPAvail_x), (std::vector<float>{1000, 1000, 600, 600, 600, 300}));
    EXPECT_EQ(values(s.MPReq_x), (std::vector<float>{700, 400, 0, 0, 300, 0}));
    EXPECT_EQ(values(s.MPDiff_x), (std::vector<float>{300, 600, 600, 600, 300, 300}));
    EXPECT_TRUE(near(s.perMPDiffTotal, 1000.0 / 700 * 100));
}

TEST(SummaryBalances, LactatingCowShortOfEnergy) {
    Bench b("stage_ration.txt", "Dairy Cow");  // 30 kg of milk
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    setSummaryInputs(s);
    s.MEI = 30;
    s.MEm = 10;
    s.MEPreg = 1;
    s.MELact = 20;
    s.MEGrowth = 2;
    s.MPLact = 500;
    s.TotalDietMP = 850;
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_EQ(values(s.MEAvail_x), (std::vector<float>{30, 30, 20, 19, -1, 0}));
    EXPECT_EQ(values(s.MEReq_x), (std::vector<float>{33, 10, 1, 20, 2, 3}));
    EXPECT_EQ(values(s.MEDiff_x), (std::vector<float>{-3, 20, 19, -1, -3, -3}));
    EXPECT_TRUE(near(s.perMEDiffTotal, 30.0 / 33 * 100));
    // Milk the energy allows: 30 kg less the 3 Mcal shortfall at 20/30 Mcal per kg.
    EXPECT_TRUE(near(s.MEAllowableMilk, -3 / (20.0 / 30) + 30));
    // Protein: 850 - 400 - 500 = -50 after lactation.
    EXPECT_TRUE(near(s.MPAllowableMilk, (-50.0 + 500) / 500 * 30));
}

TEST(SummaryBalances, IntakeBelowMaintenancePassesTheShortfallOn) {
    Bench b("stage_ration.txt", "Dry Cow");
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    setSummaryInputs(s);
    s.MEI = 6;
    s.MEm = 10;
    s.MEPreg = 2;
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_EQ(s.MEAvail_x[2], -4.0f);
    EXPECT_EQ(s.MEDiff_x[2], -6.0f);
    EXPECT_EQ(s.MEAvail_x[4], -6.0f);
    EXPECT_EQ(s.MEReq_x[5], 6.0f);
}

TEST(SummaryBalances, SupplyAsAPercentageOfTheRequirement) {
    struct Case {
        float mei, mem;
        float percent;
    } cases[] = {{30, 25, 120}, {30, 0, 0}, {0, 10, 0}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dry Cow");
        b.group.DaysPregnant = 0;
        Pelto& e = b.prepare();
        setSummaryInputs(b.s());
        b.s().MEI = c.mei;
        b.s().MEm = c.mem;
        e.SummaryResults(b.group, b.fx.feeds, true);
        EXPECT_TRUE(near(b.s().perMEDiffTotal, c.percent)) << c.mei << " " << c.mem;
    }
}

TEST(SummaryBalances, AllowableGain) {
    struct Case {
        const char* name;
        float proteinInGain, efficiency, mammogenesis;
        double mpGain;
    } cases[] = {
        {"no protein in gain", 0, 0.5f, 0, 0.4},
        {"growing", 15, 0.5f, 0, (600.0 / 1000) / (0.15 / 0.5) + 0.4},
        {"mammogenesis comes off the protein left", 15, 0.5f, 100, (500.0 / 1000) / (0.15 / 0.5) + 0.4},
        {"no efficiency", 15, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        Pelto& e = b.prepare();
        PeltoState& s = b.s();
        setSummaryInputs(s);
        s.ProteinInGain = c.proteinInGain;
        s.ProteinInGainToMPg = c.efficiency;
        s.MPMammogenesis = c.mammogenesis;
        s.ADGPreg = 400;
        s.ADG = 1.1f;
        s.SWG = 0.9f;
        e.SummaryResults(b.group, b.fx.feeds, true);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(near(s.MPAllowableGain, c.mpGain));
        EXPECT_TRUE(near(s.MEAllowableGain, 1.3));
        EXPECT_TRUE(near(s.TargetADGwConceptus, 1.5));
        EXPECT_EQ(s.TargetADGwoConceptus, 1.1f);
        if (c.proteinInGain == 0) {
            EXPECT_EQ(s.AAGainAllowed_x[0], 0.0f);
            EXPECT_EQ(s.AAGainAllowed_x[1], 0.0f);
            EXPECT_EQ(s.AAAllowableGain, 0.0f);
        }
    }
}

TEST(SummaryBalances, DryCowIsAllowedNoMilk) {
    Bench b("stage_ration.txt", "Dry Cow");
    Pelto& e = b.prepare();
    setSummaryInputs(b.s());
    b.s().MELact = 0;
    b.s().MPLact = 0;
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_EQ(b.s().MEAllowableMilk, 0.0f);
    EXPECT_EQ(b.s().MPAllowableMilk, 0.0f);
    EXPECT_EQ(b.s().PredictedDMI, b.s().PredDMI);
    EXPECT_EQ(b.s().ActualDMI, 11.0f);
}

TEST(SummaryBalances, ForageEatenAgainstForageTheAnimalCanEat) {
    Bench b("stage_ration.txt", "Steer");
    b.fx.feeds.item(1)->NDF = 40;  // silage, all forage
    b.group.SBW = 600;
    b.group.QtyFed.item(1) = 8;
    b.group.QtyFed.item(2) = 4;  // corn: no forage
    Pelto& e = b.prepare();
    setSummaryInputs(b.s());
    e.SummaryResults(b.group, b.fx.feeds, true);
    const PeltoState& s = b.s();
    EXPECT_EQ(s.ForageSum, 8.0f);
    EXPECT_EQ(s.ForageFraction[1], 1.0f);
    EXPECT_EQ(s.ForageFraction[2], 0.0f);
    EXPECT_TRUE(near(s.MaxForageFed[1], 15));
    EXPECT_EQ(s.MaxForageFed[2], 0.0f);
    EXPECT_TRUE(near(s.MaxForageSum, 15));
    EXPECT_EQ(s.ActualForageIntake, s.ForageSum);
    EXPECT_EQ(s.PredMaxForageIntake, s.MaxForageSum);
}

TEST(SummaryBalances, LimitingAminoAcids) {
    struct Case {
        const char* name;
        float metSupply, lysSupply;  // requirement 100 each, unless zero requirements
        bool noRequirement;
        int first, second;
        double perFirst, perSecond;
    } cases[] = {
        {"methionine first", 90, 110, false, 0, 1, 0.9, 1.1},
        {"lysine first", 110, 80, false, 1, 0, 0.8, 1.1},
        {"equal ratios keep methionine first", 95, 95, false, 0, 1, 0.95, 0.95},
        {"no requirements", 50, 60, true, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");
        Pelto& e = b.prepare();
        PeltoState& s = b.s();
        setSummaryInputs(s);
        s.AAA_x[0] = c.metSupply;
        s.AAA_x[1] = c.lysSupply;
        s.AAReq_x[0] = s.AAReq_x[1] = c.noRequirement ? 0.0f : 100.0f;
        e.SummaryResults(b.group, b.fx.feeds, true);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.FirstLimitAANum, c.first);
        EXPECT_EQ(s.SecondLimitAANum, c.second);
        EXPECT_TRUE(near(s.perFirstLimitAA, c.perFirst));
        EXPECT_TRUE(near(s.perSecondLimitAA, c.perSecond));
        // The limit values are the balances, absorbed less required.
        EXPECT_EQ(s.FirstLimitAA, s.AABalance[c.first]);
        EXPECT_EQ(s.SecondLimitAA, s.AABalance[c.second]);
        for (int i = 2; i <= 9; ++i) {
            EXPECT_EQ(s.AAGainAllowed_x[i], 0.0f);
            EXPECT_EQ(s.AALactAllowed_x[i], 0.0f);
        }
    }
}

TEST(SummaryBalances, GainAndMilkTheAminoAcidsAllow) {
    Bench b("stage_ration.txt", "Dairy Cow");  // milk protein 3.1 %
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    setSummaryInputs(s);
    s.ProteinInGain = 15;
    s.ProteinInGainToMPg = 0.5f;
    s.ADGPreg = 0;
    s.MPLact = 1000;
    s.AAA_x[0] = 45;  // methionine balance 5, lysine 10
    s.AAReq_x[0] = 40;
    s.AAA_x[1] = 60;
    s.AAReq_x[1] = 50;
    e.SummaryResults(b.group, b.fx.feeds, true);
    // Growth: (requirement 5 + balance) / ((6 / 0.5) × (15 / 100 × 10)).
    EXPECT_TRUE(near(s.AAGainAllowed_x[0], 10 / (12 * 1.5)));
    EXPECT_TRUE(near(s.AAGainAllowed_x[1], 15 / (12 * 1.5)));
    EXPECT_EQ(s.AAAllowableGain, s.AAGainAllowed_x[0]);
    // Milk: (0.65 × 1000 × 7 % / 0.8 + balance) / ((7 / 100 / 0.8) × (3.1 × 10)).
    const double req = 0.65 * 1000 * 7 * 0.01 / 0.8;
    EXPECT_TRUE(near(s.AALactAllowed_x[0], (req + 5) / (0.07 / 0.8 * 31), 1e-5));
    EXPECT_TRUE(near(s.AALactAllowed_x[1], (req + 10) / (0.07 / 0.8 * 31), 1e-5));
    EXPECT_EQ(s.AAAllowableMilk, s.AALactAllowed_x[0]);
}

TEST(SummaryBalances, PublishesItsBlocksInOrderAtEachLevel) {
    const std::vector<std::string> balanceKeys{
        "MEAvail(x)",       "MEReq(x)",         "MEDiff(x)",           "perMEDiffTotal",
        "MPAvail(x)",       "MPReq(x)",         "MPDiff(x)",           "perMPDiffTotal",
        "PredictedDMI",     "ActualDMI",        "TargetADGwConceptus", "TargetADGwoConceptus",
        "MEAllowableGain",  "MPAllowableGain",  "MEAllowableMilk",     "MPAllowableMilk",
        "ForageSum",        "MaxForageSum",     "ActualForageIntake",  "PredMaxForageIntake",
        "FirstLimitAANum",  "FirstLimitAA",     "perFirstLimitAA",     "SecondLimitAANum",
        "SecondLimitAA",    "perSecondLimitAA", "AAAllowableGain",     "AAAllowableMilk",
        "AAGainAllowed(x)", "AALactAllowed(x)"};
    for (bool levelOne : {false, true}) {
        Bench silent("stage_ration.txt", "Dairy Cow");
        Bench loud("stage_ration.txt", "Dairy Cow");
        for (Bench* b : {&silent, &loud}) {
            b->prepare(levelOne);
            setSummaryInputs(b->s());
        }
        silent.engine.SummaryResults(silent.group, silent.fx.feeds, true);
        loud.engine.SummaryResults(loud.group, loud.fx.feeds, false);
        const std::vector<std::string> keys = keysOf(loud.engine.Results());
        ASSERT_EQ(keys.size(), levelOne ? 62u : 65u);
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 30), balanceKeys);
        EXPECT_EQ(loud.engine.Results().array("MEAvail(x)").size(), 6);
        EXPECT_EQ(loud.engine.Results().array("AAGainAllowed(x)").lbound, 0);
        EXPECT_EQ(loud.engine.Results().longValue("SecondLimitAANum"), loud.s().SecondLimitAANum);
        stage_test::expectSameAsPublished(silent.engine, loud.engine, ResultPublisher::SummaryResults);
    }
}

}  // namespace
}  // namespace vesk
