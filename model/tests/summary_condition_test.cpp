// Summary results after the balances: condition, fibre, diet, rumen and manure values, DCAB, and the
// maintenance intake and retained energy recomputed for the next pass.
#include <string>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;
using stage_test::setSummaryInputs;

TEST(SummaryCondition, DaysToChangeConditionScore) {
    struct Case {
        const char* group;
        const char* breedType;
        float cs9;
        float mei;  // the requirements are 10 for maintenance, plus 20 for lactation in lactating cows
        const char* message;
        double reserveFactor;
        double meDiff;
    } cases[] = {
        {"Dairy Cow", "Dairy", 5, 25, "Days to Lose 1 Condition Score :  102", 0.644 / 0.82, -5},
        {"Dairy Cow", "Dairy", 2.5f, 25, "Days to Reach Condition Score 1 :  102", 0.644 / 0.82, -5},
        {"Dairy Cow", "Dairy", 5, 35, "Days to Gain 1 Condition Score :  93", 0.75, 5},
        {"Dairy Cow", "Dairy", 7.5f, 35, "Days to Reach Condition Score 5 :  93", 0.75, 5},
        {"Beef Cow", "Beef", 5, 30, "Days to Gain 1 Condition Score :  0", 0.6, 0},
        {"Beef Cow", "Beef", 8.5f, 30, "Days to Reach Condition Score 9 :  0", 0.6, 0},
        {"Beef Cow", "Beef", 2, 25, "Days to Lose 1 Condition Score :  133", 0.6, -5},
        {"Beef Cow", "Beef", 1.5f, 25, "Days to Reach Condition Score 1 :  133", 0.6, -5},
        {"Dry Cow", "Dairy", 7.5f, 15, "Days to Reach Condition Score 5 :  117", 0.6, 5},
        {"Dry Cow", "Dairy", 7, 15, "Days to Gain 1 Condition Score :  117", 0.6, 5},
        {"Dry Cow", "Dairy", 2.9f, 5, "Days to Reach Condition Score 1 :  133", 0.6, -5},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", c.group);
        b.group.BreedType = c.breedType;
        b.group.CS9 = c.cs9;
        Pelto& e = b.prepare();
        PeltoState& s = b.s();
        setSummaryInputs(s);
        s.MEI = c.mei;
        s.MELact = std::string(c.group) == "Dry Cow" ? 0.0f : 20.0f;
        e.SummaryResults(b.group, b.fx.feeds, true);
        SCOPED_TRACE(c.message);
        ASSERT_EQ(s.MEDiff_x[0], c.meDiff);
        EXPECT_EQ(s.CondScoreMsg, c.message);
        const double csEnergy = c.cs9 * 0.5381 + 3.2855;
        EXPECT_TRUE(near(s.Reserves_WG, c.reserveFactor * c.meDiff / csEnergy, 1e-5));
    }
}

// A balance within a thousandth of a Mcal/d of zero is zero to the message; beyond it the days
// are counted. The beef cow's requirements are 30: 10 for maintenance and 20 for lactation.
TEST(SummaryCondition, BalanceWithinAThousandthOfZeroGivesNoDays) {
    struct Case {
        float mei;
        const char* message;  // the whole message, or how it starts when the days are counted
        bool counted;
    } cases[] = {
        {30.0005f, "Days to Gain 1 Condition Score :  0", false},
        {29.9995f, "Days to Gain 1 Condition Score :  0", false},
        {30.002f, "Days to Gain 1 Condition Score :  ", true},
        {29.998f, "Days to Lose 1 Condition Score :  ", true},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Beef Cow");
        b.group.CS9 = 5;
        Pelto& e = b.prepare();
        PeltoState& s = b.s();
        setSummaryInputs(s);
        s.MEI = c.mei;
        s.MELact = 20;
        e.SummaryResults(b.group, b.fx.feeds, true);
        SCOPED_TRACE(c.mei);
        ASSERT_NE(s.MEDiff_x[0], 0.0f);
        if (!c.counted) {
            EXPECT_EQ(s.CondScoreMsg, c.message);
            continue;
        }
        ASSERT_TRUE(s.CondScoreMsg.starts_with(c.message)) << s.CondScoreMsg;
        // 350 or 400 Mcal over 0.002 Mcal/d at 0.6: some 300,000 days.
        const double days = std::stod(s.CondScoreMsg.substr(std::string(c.message).size()));
        EXPECT_GT(days, 250000) << s.CondScoreMsg;
        EXPECT_LT(days, 350000) << s.CondScoreMsg;
    }
}

TEST(SummaryCondition, FibreRequirementsByAnimalType) {
    struct Case {
        const char* group;
        double eNDFReq;
        double ndfReq;
    } cases[] = {
        {"Steer", 8 * 0.1, 4.0 / 6 / 0.8},  // eNDF over NDF over the eNDF requirement
        {"Dry Cow", 11 * 0.23, 11 * 0.35},
        {"Dairy Cow", 20 * 0.23, 20 * 0.28},
        {"Beef Cow", 11 * 0.23, 11 * 0.28},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", c.group);
        Pelto& e = b.prepare();
        setSummaryInputs(b.s());
        e.SummaryResults(b.group, b.fx.feeds, true);
        const PeltoState& s = b.s();
        SCOPED_TRACE(c.group);
        EXPECT_TRUE(near(s.eNDFReq, c.eNDFReq));
        EXPECT_TRUE(near(s.NDFReq, c.ndfReq));
        EXPECT_EQ(s.eNDFSupp, 4.0f);
        EXPECT_TRUE(near(s.eNDFDiff, 4 - c.eNDFReq));
        EXPECT_TRUE(near(s.NDFinRation, 6 / b.group.TotalDMFed));
    }
    Bench heifer("stage_ration.txt", "Steer");
    heifer.group.AnimalType = "Replacement Heifer";
    heifer.prepare();
    setSummaryInputs(heifer.s());
    heifer.engine.SummaryResults(heifer.group, heifer.fx.feeds, true);
    EXPECT_TRUE(near(heifer.s().NDFReq, 8 * 0.25));

    Bench noFibre("stage_ration.txt", "Steer");
    noFibre.prepare();
    setSummaryInputs(noFibre.s());
    noFibre.s().TotalNDF = 0;
    noFibre.engine.SummaryResults(noFibre.group, noFibre.fx.feeds, true);
    EXPECT_EQ(noFibre.s().NDFReq, 0.0f);
}

TEST(SummaryCondition, RuminalPhFromTheEffectiveFibreShare) {
    struct Case {
        float eNDF;  // of 8 kg eaten
        double pH;
    } cases[] = {{1.6f, 5.425 + 4.229 * 0.2}, {1.96f, 6.46}, {2.4f, 6.46}, {0, 5.425}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        Pelto& e = b.prepare();
        setSummaryInputs(b.s());
        b.s().TotaleNDF = c.eNDF;
        e.SummaryResults(b.group, b.fx.feeds, true);
        EXPECT_TRUE(near(b.s().PredRuminalpH, c.pH)) << c.eNDF;
    }
}

TEST(SummaryCondition, ProteinAndRumenValuesByLevel) {
    for (bool levelOne : {false, true}) {
        Bench b("stage_ration.txt", "Steer");
        Pelto& e = b.prepare(levelOne);
        PeltoState& s = b.s();
        setSummaryInputs(s);
        s.MPFromBact = 123;  // as Level 1 energy left them
        s.MPFromUndigFeed = 45;
        s.TotalDIP = 0.6f;
        s.RuminalNBal = 7;
        s.perRuminalNBal = 1.1f;
        s.TotalRDPEP = 1200;
        s.TotalRDPA = 600;
        s.Total_Bact_N_Diff = -12;
        s.Total_Bact_N_Req = 240;
        s.NSC_Bact_Pep_n_Diff = 15;
        s.NSC_Bact_Pep_N_Req = 60;
        s.UREA = 0.2f;
        s.Predicted_PUN = 14;
        e.SummaryResults(b.group, b.fx.feeds, false);
        SCOPED_TRACE(levelOne ? "Level 1" : "Level 2");
        if (levelOne) {
            EXPECT_EQ(s.MPFromBact, 123.0f);
            EXPECT_EQ(s.MPFromUndigFeed, 45.0f);
            EXPECT_EQ(s.TotalDIP, 0.6f);
            EXPECT_EQ(s.RuminalNBal, 7.0f);
            EXPECT_EQ(s.perRuminalNBal, 1.1f);
            for (const char* key : {"TotalDIP", "RuminalNBal", "perRuminalNBal"})
                EXPECT_FALSE(e.Results().contains(key)) << key;
        } else {
            EXPECT_EQ(s.MPFromBact, 300.0f);  // digested bacterial true protein of the three feeds
            EXPECT_EQ(s.MPFromUndigFeed, 300.0f);
            EXPECT_TRUE(near(s.TotalDIP, 1800.0 / 3000));
            EXPECT_EQ(s.RuminalNBal, -12.0f);
            EXPECT_TRUE(near(s.perRuminalNBal, -12.0 / 240 + 1));
            EXPECT_EQ(e.Results().single("TotalDIP"), s.TotalDIP);
        }
        EXPECT_EQ(s.DietCP, 15.0f);
        EXPECT_TRUE(near(s.SolProtein, 600.0 / 3000));
        EXPECT_TRUE(near(s.TotalNFCinRation, 600.0 / 8000));
        EXPECT_TRUE(near(s.TotalFatinRation, 300.0 / 8000));
        EXPECT_EQ(s.PeptideBal, 15.0f);
        EXPECT_TRUE(near(s.perPeptideBal, 15.0 / 60 + 1));
        EXPECT_EQ(s.UreaCost, 0.2f);
        EXPECT_TRUE(near(s.DMIvsDMIMaint, 8.0 / 5));  // the maintenance intake before this call
        EXPECT_TRUE(near(s.perForageinRation, 4.0 / 8));
        EXPECT_EQ(s.PredictedPUN, 14.0f);
        EXPECT_EQ(s.DietME, 2.5f);
        EXPECT_EQ(s.DietNEl, 1.61f);
        EXPECT_EQ(s.DietNEm, 1.6f);
        EXPECT_EQ(s.DietNEg, 1.0f);
    }
}

TEST(SummaryCondition, GuardedRatiosWithoutRequirements) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    setSummaryInputs(s);
    s.Total_Bact_N_Req = 0;
    s.NSC_Bact_Pep_N_Req = 0;
    s.TotalProtein = 0;
    s.Im = 0;
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_EQ(s.perRuminalNBal, 0.0f);
    EXPECT_EQ(s.perPeptideBal, 0.0f);
    EXPECT_EQ(s.SolProtein, 0.0f);
    EXPECT_EQ(s.TotalDIP, 0.0f);
    EXPECT_EQ(s.DMIvsDMIMaint, 0.0f);
}

TEST(SummaryCondition, TotalNitrogenBalance) {
    struct Case {
        float mpSupply;  // against 400 g required
        double balance;
    } cases[] = {{462.5f, 6}, {400, -4}, {300, -4}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        Pelto& e = b.prepare();
        setSummaryInputs(b.s());
        b.s().TotalDietMP = c.mpSupply;
        b.s().RumenNBal = -4;
        e.SummaryResults(b.group, b.fx.feeds, true);
        EXPECT_TRUE(near(b.s().TotalNBalance, c.balance)) << c.mpSupply;
    }
}

TEST(SummaryCondition, ManureOfALactatingCow) {
    struct Case {
        float milk;
        double fraction;
    } cases[] = {{30, (21.487 - 30 * 0.102) / 100}, {45.4f, 0.1685}, {50, 0.1685}, {0, 0.21487}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");  // SBW 600, 20 kg eaten
        b.group.MilkProduction = c.milk;
        Pelto& e = b.prepare();
        PeltoState& s = b.s();
        setSummaryInputs(s);
        s.TotalCP = 3.4f;
        s.Total_Fecal_N = 200;
        s.FFA_FecalOutput = 6000;
        for (int k = 0; k <= 6; ++k) s.MinVit[static_cast<size_t>(k)].Fecal = k == 6 ? 500.0f : k + 1.0f;
        e.SummaryResults(b.group, b.fx.feeds, true);
        SCOPED_TRACE(c.milk);
        EXPECT_EQ(s.FecalMinerals, 21.0f);  // sulphur stays out
        EXPECT_TRUE(near(s.FecalDryMatter, 6.221));
        EXPECT_TRUE(near(s.FecalDMFraction, c.fraction));
        EXPECT_TRUE(near(s.TotalFecalOutput, 6.221 / c.fraction, 1e-5));
        const double urine =
            (600 * 2.20462 / 454) *
            (20.0 / 600 * 454 * 0.16 + 3.55 + 3.4 / 600 * 454 * 6.73 - c.milk / 600 * 454 * 0.35) *
            0.45359290943563974;
        EXPECT_TRUE(near(s.TotalUrineOutput, urine, 1e-5));
        EXPECT_TRUE(near(s.TotalManure, urine + 6.221 / c.fraction, 1e-5));
        if (c.milk == 30) {
            EXPECT_TRUE(near(s.TotalUrineOutput, 20.273629955947136, 1e-5));
        }
    }
}

TEST(SummaryCondition, ZeroBodyWeightIsWrittenBackAsOne) {
    Bench b("stage_ration.txt", "Steer");
    b.group.SBW = 0;
    Pelto& e = b.prepare();
    setSummaryInputs(b.s());
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_EQ(b.group.SBW, 1.0f);
    EXPECT_TRUE(std::isfinite(b.s().TotalUrineOutput));
}

TEST(SummaryCondition, CationAnionDifference) {
    Bench b("stage_ration.txt", "Dairy Cow");  // 20 kg eaten
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    setSummaryInputs(s);
    // Percentages of the diet: Ca 0.8, P 0.4, Mg 0.3, K 1.2, Na 0.2, Cl 0.3, S 0.2.
    const float intake[7] = {160, 80, 60, 240, 40, 60, 40};
    for (int k = 0; k < 7; ++k) s.MinVit[static_cast<size_t>(k)].Intake = intake[k];
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_TRUE(near(s.DCAB1, 184.8, 1e-5));
    EXPECT_TRUE(near(s.DCAB2, 181.835, 1e-5));
}

// Each percentage of the diet is stored as a single before it enters DCAB, whatever the compiler
// makes of the block. With 20 kg eaten: K 219.2 g is 1.096 % (1.0959999561309814 as a single),
// Na 102.4 g 0.512 % (0.5120000243186951), Cl 303.8 g 1.519 % (1.5189999341964722), Ca 173.3 g
// 0.8665 % (0.8665000200271606), Mg 55.1 g 0.2755 % (0.27549999952316284). DCAB1 and DCAB2 are
// the formulas in double over those singles, then stored; leaving K and Na unrounded moves
// each result to its neighbouring single.
TEST(SummaryCondition, CationAnionDifferenceUsesEachPercentageAsStored) {
    const struct {
        float phosphorus, sulphur;  // g/d
        float dcab1, dcab2;
    } cases[] = {
        // P 0.4585 % (0.4584999978542328), S 0.11505 % (0.11505000293254852)
        {91.7f, 23.01f, 3.1468160152435303f, -65.9258041381836f},
        // P 0.2811 % (0.28110000491142273), S 0.2365 % (0.23649999499320984)
        {56.22f, 47.3f, -72.63797760009766f, 0.9895927309989929f},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");  // 20 kg eaten
        Pelto& e = b.prepare();
        PeltoState& s = b.s();
        setSummaryInputs(s);
        const float intake[7] = {173.3f, c.phosphorus, 55.1f, 219.2f, 102.4f, 303.8f, c.sulphur};
        for (int k = 0; k < 7; ++k) s.MinVit[static_cast<size_t>(k)].Intake = intake[k];
        e.SummaryResults(b.group, b.fx.feeds, true);
        EXPECT_EQ(s.DCAB1, c.dcab1) << c.sulphur;
        EXPECT_EQ(s.DCAB2, c.dcab2) << c.phosphorus;
    }
}

TEST(SummaryCondition, MaintenanceIntakeAndRetainedEnergyForTheNextPass) {
    struct Case {
        const char* breedType;
        int16_t daysPregnant;
        double re;  // before the adjustments: (20 - 4 - 1) × 0.2 = 3
    } cases[] = {
        {"Dairy", 260, 3 - 1 - 0.14 * 5}, {"Dairy", 259, 3 - 0.14 * 5},    {"Dairy", 190, 3 - 0.13 * 5},
        {"Beef", 259, 3 - 0.13 * 5},      {"Beef", 300, 3 - 1 - 0.13 * 5},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");  // 20 kg eaten
        b.group.BreedType = c.breedType;
        b.group.DaysPregnant = c.daysPregnant;
        Pelto& e = b.prepare();
        PeltoState& s = b.s();
        setSummaryInputs(s);
        s.km = 0.6f;
        s.MEm = 10;
        s.NEmAdditive = 1;
        s.TotalNEmConc = 1.5f;
        s.Ip = 1;
        s.TotalNEgConc = 0.2f;
        s.MEPreg = 5;
        e.SummaryResults(b.group, b.fx.feeds, false);
        SCOPED_TRACE(std::string(c.breedType) + " " + std::to_string(c.daysPregnant));
        EXPECT_TRUE(near(s.Im, 4));
        EXPECT_TRUE(near(s.RE, c.re, 1e-5));
        EXPECT_EQ(e.Results().single("RE"), s.RE);
        EXPECT_EQ(keysOf(e.Results()).back(), "RE");
    }
    // A retained energy of 1 or less is not reduced by the late-pregnancy step.
    Bench b("stage_ration.txt", "Dairy Cow");
    b.group.DaysPregnant = 270;
    Pelto& e = b.prepare();
    setSummaryInputs(b.s());
    b.s().km = 0.6f;
    b.s().MEm = 10;
    b.s().TotalNEmConc = 1.5f;
    b.s().Ip = 1;
    b.s().TotalNEgConc = 1.0f / 15;
    b.s().MEPreg = 0;
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_TRUE(near(b.s().RE, 1.0, 1e-5));
}

TEST(SummaryCondition, WithoutDietEnergyTheMaintenanceIntakeIsZero) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    setSummaryInputs(b.s());
    b.s().TotalNEmConc = -0.2f;
    e.SummaryResults(b.group, b.fx.feeds, true);
    EXPECT_EQ(b.s().Im, 0.0f);
}

TEST(SummaryCondition, PublishesConditionToRetainedEnergyKeysInOrder) {
    const std::vector<std::string> levelTwo{"CondScoreMsg",
                                            "Reserves_WG",
                                            "eNDFReq",
                                            "eNDFSupp",
                                            "eNDFDiff",
                                            "NDFReq",
                                            "NDFinRation",
                                            "DietME",
                                            "DietNEl",
                                            "DietNEm",
                                            "DietNEg",
                                            "PredRuminalpH",
                                            "MPFromBact",
                                            "MPFromUndigFeed",
                                            "DietCP",
                                            "TotalDIP",
                                            "SolProtein",
                                            "TotalNFCinRation",
                                            "TotalFatinRation",
                                            "RuminalNBal",
                                            "perRuminalNBal",
                                            "PeptideBal",
                                            "perPeptideBal",
                                            "UreaCost",
                                            "DMIvsDMIMaint",
                                            "perForageinRation",
                                            "PredictedPUN",
                                            "TotalNBalance",
                                            "FecalDryMatter",
                                            "TotalFecalOutput",
                                            "TotalUrineOutput",
                                            "TotalManure",
                                            "DCAB1",
                                            "DCAB2",
                                            "RE"};
    for (bool levelOne : {false, true}) {
        Bench b("stage_ration.txt", "Beef Cow");
        Pelto& e = b.prepare(levelOne);
        setSummaryInputs(b.s());
        e.SummaryResults(b.group, b.fx.feeds, false);
        const std::vector<std::string> keys = keysOf(e.Results());
        std::vector<std::string> expected = levelTwo;
        if (levelOne)
            std::erase_if(expected, [](const std::string& k) {
                return k == "TotalDIP" || k == "RuminalNBal" || k == "perRuminalNBal";
            });
        ASSERT_GE(keys.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<long>(expected.size()), keys.end()),
                  expected);
        EXPECT_EQ(e.Results().text("CondScoreMsg"), b.s().CondScoreMsg);
    }
}

}  // namespace
}  // namespace vesk
