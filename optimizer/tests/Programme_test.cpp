// The least-cost programme: rows, senses, labels, right-hand sides and text; the requirement
// values and per-feed coefficients it is built from.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "optimizer/LinearOptimizer.h"

namespace vesk::Optimization {
namespace {

FeedCoefficients coefficientsFor(int n) {
    FeedCoefficients c;
    c.resize(n);
    for (int j = 0; j < n; ++j) {
        c.FeedME[j] = 2.0f + 0.25f * j;
        c.FeedMP[j] = 100.0f + j;
        c.FeedPef[j] = 0.5f;
        c.FeedNDF[j] = 0.25f;
        c.FeedCa[j] = 5;
        c.FeedP[j] = 4;
        c.FeedMET[j] = 1.5f;
        c.FeedLYS[j] = 4.5f;
        c.FeedRNReq[j] = 40;
        c.FeedRNSupply[j] = 50;
        c.FeedPepReq[j] = 20;
        c.FeedPepSupply[j] = 30;
        c.FeedCost[j] = 0.125f * j;
    }
    return c;
}

Requirements requirements() {
    Requirements r;
    r.TargetDMI = 20, r.ReqME = 50, r.ReqMP = 2000, r.ReqPef = 4, r.ReqNDF = 5.6f;
    r.ReqCa = 100, r.ReqP = 60, r.ReqMET = 40, r.ReqLYS = 120;
    return r;
}

FactorArray factors() {
    FactorArray f{};
    for (int k = 0; k < 11; ++k) {
        f[2 * k] = 1.0f;
        f[2 * k + 1] = 1.5f;
    }
    f[LowRNR] = 0.75f, f[UpRNR] = 1.25f, f[LowRPR] = 1.0f, f[UpRPR] = 2.0f;
    return f;
}

TEST(Programme, FiveFeedsWithOneMinimumHaveTheRowsSensesAndLabelsOfTheLayout) {
    const int n = 5;
    const std::vector<float> feedMin{0, 0, 2.5f, 0, 0}, feedMax{10, 11, 12, 13, 14};
    const Programme p = BuildProgramme(coefficientsFor(n), requirements(), factors(), feedMin, feedMax);
    ASSERT_EQ(p.rows(), n + 22 + 1);
    EXPECT_EQ(p.MD(1), n + 9);
    EXPECT_EQ(p.MD(2), 0);
    EXPECT_EQ(p.MD(3), 1 + 13);
    EXPECT_EQ(p.MinFeedIndex, (std::vector<int>{3}));

    const char* nutrientLabels[9] = {"[ME]    ", "[MP]    ", "[pef]  ",  "[NDF]   ", "[DMI]   ",
                                     "[Ca]    ", "[P]     ", "[MET]   ", "[LYS]   "};
    const double required[9] = {50, 2000, 4, 5.6f, 20, 100, 60, 40, 120};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(nutrientLabels[k]);
        EXPECT_EQ(p.Labels[k], nutrientLabels[k]);
        EXPECT_EQ(p.Labels[n + 9 + k], nutrientLabels[k]);
        EXPECT_DOUBLE_EQ(p.RHS(1 + k), required[k] * 1.5);
        EXPECT_DOUBLE_EQ(p.RHS(n + 10 + k), required[k] * 1.0);
    }
    // ME coefficients per feed in both rows; DMI is all ones.
    for (int j = 1; j <= n; ++j) {
        EXPECT_DOUBLE_EQ(p.Coefficients(1, j), 2.0 + 0.25 * (j - 1));
        EXPECT_DOUBLE_EQ(p.Coefficients(n + 10, j), 2.0 + 0.25 * (j - 1));
        EXPECT_DOUBLE_EQ(p.Coefficients(5, j), 1.0);
    }
    // Feed maximum rows 10..14: the unit column and FeedMax.
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(p.Labels[9 + i - 1], "[Fd " + std::to_string(i) + "]  ");
        EXPECT_DOUBLE_EQ(p.RHS(9 + i), feedMax[i - 1]);
        for (int j = 1; j <= n; ++j) EXPECT_DOUBLE_EQ(p.Coefficients(9 + i, j), i == j ? 1.0 : 0.0);
    }
    // Balances: 50 - 0.75 x 40 = 20; 1.25 x 40 - 50 = 0; 30 - 20 = 10; 2 x 20 - 30 = 10.
    EXPECT_EQ(p.Labels[n + 18], "[RNR]   ");
    EXPECT_EQ(p.Labels[n + 19], "[RNR]   ");
    EXPECT_EQ(p.Labels[n + 20], "[RPR]   ");
    EXPECT_EQ(p.Labels[n + 21], "[RPR]   ");
    EXPECT_DOUBLE_EQ(p.Coefficients(n + 19, 2), 20);
    EXPECT_DOUBLE_EQ(p.Coefficients(n + 20, 2), 0);
    EXPECT_DOUBLE_EQ(p.Coefficients(n + 21, 2), 10);
    EXPECT_DOUBLE_EQ(p.Coefficients(n + 22, 2), 10);
    for (int r = n + 19; r <= n + 22; ++r) EXPECT_DOUBLE_EQ(p.RHS(r), 0);
    // The minimum row carries its place in the minimum list, the feed's column and its minimum.
    EXPECT_EQ(p.Labels[n + 22], "[Fd 1]  ");
    EXPECT_DOUBLE_EQ(p.RHS(n + 23), 2.5);
    for (int j = 1; j <= n; ++j) EXPECT_DOUBLE_EQ(p.Coefficients(n + 23, j), j == 3 ? 1.0 : 0.0);
    for (int j = 1; j <= n; ++j) EXPECT_DOUBLE_EQ(p.Objectives(j), 0.125 * (j - 1));
    EXPECT_EQ(CheckProgramme(p), "");
}

TEST(Programme, WithoutMinimaHasNPlus22RowsAndThirteenGreaterRows) {
    const Programme p = BuildProgramme(coefficientsFor(3), requirements(), factors(), {0, 0, 0}, {5, 5, 5});
    EXPECT_EQ(p.rows(), 25);
    EXPECT_EQ(p.MD(1), 12);
    EXPECT_EQ(p.MD(3), 13);
    EXPECT_TRUE(p.MinFeedIndex.empty());
}

TEST(Programme, RightHandSidesAreExactProductsOfTwoSingles) {
    Requirements r = requirements();
    r.ReqME = 33.3f;
    FactorArray f = factors();
    f[UpME] = 1.1f;
    const Programme p = BuildProgramme(coefficientsFor(2), r, f, {0, 0}, {5, 5});
    EXPECT_EQ(p.RHS(1), static_cast<double>(33.3f) * static_cast<double>(1.1f));
}

TEST(Programme, AConstraintOutOfUseKeepsItsRowsWithZeroAndTheLargeFactor) {
    FactorArray f = factors();
    f[LowCa] = 0;
    f[UpCa] = 99.99f;
    const Programme p = BuildProgramme(coefficientsFor(2), requirements(), f, {0, 0}, {5, 5});
    EXPECT_DOUBLE_EQ(p.RHS(6), 100.0 * static_cast<double>(99.99f));
    EXPECT_DOUBLE_EQ(p.RHS(2 + 10 + 5), 0);
}

TEST(Programme, TextHasTheRowsTheirSensesAndTheCosts) {
    const Programme p = BuildProgramme(coefficientsFor(2), requirements(), factors(), {1.25f, 0}, {10, 7.5f});
    const std::string text = ProgrammeText(p);
    EXPECT_EQ(text.rfind("\r\n\r\n[ME]    2.00, 2.25 <= 75.00\r\n[MP]    100.00, 101.00 <= 3000.00\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n[pef]  0.50, 0.50 <= 6.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[Fd 2]  0.00, 1.00 <= 7.50\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[P]     4.00, 4.00 >= 60.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[RNR]   20.00, 20.00 >= 0.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[Fd 1]  1.00, 0.00 >= 1.25\r\n\r\n\r\nObjFunc:  "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 22), "\r\nObjFunc:  0.00, 0.13");
    // 2 leading breaks, 25 rows, 2 breaks before the costs.
    size_t lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 2u + 25u + 2u);
}

TEST(Programme, NegativeOrUnknownRightHandSidesAreRefusedWithAText) {
    Requirements r = requirements();
    r.ReqCa = -41.4f;
    const Programme negative = BuildProgramme(coefficientsFor(2), r, factors(), {0, 0}, {5, 5});
    EXPECT_EQ(CheckProgramme(negative),
              "The calcium limit works out below 0 (-62.10) for this group, so no ration can be formulated.");
    r.ReqCa = std::numeric_limits<float>::infinity();
    const Programme infinite = BuildProgramme(coefficientsFor(2), r, factors(), {0, 0}, {5, 5});
    EXPECT_EQ(CheckProgramme(infinite),
              "The calcium limit cannot be worked out for this group, so no ration can be formulated.");
}

TEST(Programme, IterationCaptions) {
    EXPECT_EQ(IterationCaption(1), "Running 1st Iteration");
    EXPECT_EQ(IterationCaption(2), "Running 2nd Iteration");
    EXPECT_EQ(IterationCaption(3), "Running 3rd Iteration");
    EXPECT_EQ(IterationCaption(4), "Running  4th Iteration");
    EXPECT_EQ(IterationCaption(11), "Running  11th Iteration");
}

// --- Requirement values ---

struct CalciumCase {
    const char* name;
    const char* type;
    float sbw, swg, adg, milk, milkProtein;
    int16_t daysPregnant, daysSinceCalving;
    float targetDMI;
    double expected;
};

void PrintTo(const CalciumCase& c, std::ostream* os) {
    *os << c.name;
}

class Calcium : public ::testing::TestWithParam<CalciumCase> {};

TEST_P(Calcium, FollowsTheFactorialSum) {
    const CalciumCase& c = GetParam();
    AnimalGroupClass g;
    g.AnimalType = c.type;
    g.SBW = c.sbw, g.SWG = c.swg, g.ADG = c.adg, g.MilkProduction = c.milk, g.MilkProtein = c.milkProtein;
    g.DaysPregnant = c.daysPregnant, g.DaysSinceCalving = c.daysSinceCalving;
    g.TotalDMFed = c.targetDMI;
    EXPECT_NEAR(DeriveRequirements(g, true).ReqCa, c.expected, 1e-4 * std::max(1.0, std::fabs(c.expected)));
}

// Worked by hand: (fecal + urinary + pregnancy + lactation + growth) / absorption.
INSTANTIATE_TEST_SUITE_P(
    Cases, Calcium,
    ::testing::Values(
        // 4.5 + 0.6 + 15.6 = 20.7 at 0.5
        CalciumCase{"GrowingSteer", "Growing/Finishing", 300, 1.2f, 0.9f, 0, 0, 0, 0, 8, 41.4},
        // 2.985 + 0.398 + 15.6 = 18.983 at 0.7
        CalciumCase{"Below200kg", "Growing/Finishing", 199, 1.2f, 0, 0, 0, 0, 0, 5, 18.983 / 0.7},
        // 3 + 0.4 + 15.6 = 19 at 0.55
        CalciumCase{"At200kg", "Growing/Finishing", 200, 1.2f, 0, 0, 0, 0, 0, 5, 19.0 / 0.55},
        // heifer grows on SWG: 6 + 0.8 + 0 + 0 + 13 x 0.8 = 17.2 at 0.45; pregnant 187 days adds nothing
        CalciumCase{"Heifer187", "Replacement Heifer", 400, 0.8f, 5, 0, 0, 187, 0, 9, 17.2 / 0.45},
        CalciumCase{"Heifer188", "Replacement Heifer", 400, 0.8f, 5, 0, 0, 188, 0, 9, 23.2 / 0.45},
        // dry cow at any weight 0.325, grows on ADG: 9.75 + 1.3 + 6 + 13 x 0.2 = 19.65
        CalciumCase{"DryCow", "Dry Cow", 650, 3, 0.2f, 0, 0, 200, 0, 12, 19.65 / 0.325},
        // lactating: fecal (22 + 5) x 0.6 = 16.2, urinary 1.2, lactation 3.2/100/0.93 x 35/0.033 x 1.2
        CalciumCase{"DairyCow", "Lactating Dairy Cow", 600, 0, 0, 35, 3.2f, 0, 60, 22,
                    (16.2 + 1.2 + 3.2 / 100 / 0.93 * 35 / 0.033 * 1.2) / 0.325},
        // no lactation calcium before calving, fecal still counts the intake
        CalciumCase{"DairyCowDay0", "Lactating Dairy Cow", 600, 0, 0, 35, 3.2f, 0, 0, 22, 17.4 / 0.325}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Requirements, PefAndNdfByAnimalType) {
    AnimalGroupClass g;
    g.TotalDMFed = 20;
    g.PredDMI = 18;
    g.SBW = 500;
    g.AnimalType = "Growing/Finishing";
    g.TotalNDF = 4, g.TotaleNDF = 3;
    Requirements r = DeriveRequirements(g, true);
    EXPECT_FLOAT_EQ(r.TargetDMI, 20);
    EXPECT_FLOAT_EQ(r.ReqPef, 2);
    EXPECT_FLOAT_EQ(r.ReqNDF, 0.75f / 2);
    g.AnimalType = "Lactating Dairy Cow";
    r = DeriveRequirements(g, false);
    EXPECT_FLOAT_EQ(r.TargetDMI, 18);
    EXPECT_FLOAT_EQ(r.ReqPef, 3.6f);
    EXPECT_FLOAT_EQ(r.ReqNDF, 18 * 0.28f);
    g.AnimalType = "Dry Cow";
    EXPECT_FLOAT_EQ(DeriveRequirements(g, true).ReqNDF, 7);
    g.AnimalType = "Replacement Heifer";
    EXPECT_FLOAT_EQ(DeriveRequirements(g, true).ReqNDF, 5);
    g.AnimalType = "Growing/Finishing";
    g.TotalNDF = 0;
    EXPECT_FLOAT_EQ(DeriveRequirements(g, true).ReqNDF, 0);
}

TEST(Requirements, ReadTheModelsSupplyOfMethionineAndLysineAndItsPhosphorus) {
    AnimalGroupClass g;
    g.AAA_x.redim(0, 9);
    g.AAA_x[0] = 42, g.AAA_x[1] = 130;
    g.MinRequired_x.redim(0, 16);
    g.MinRequired_x[0] = 99, g.MinRequired_x[1] = 61;
    g.MEReq_x.redim(0, 5);
    g.MEReq_x[0] = 55;
    g.MPReq_x.redim(0, 5);
    g.MPReq_x[0] = 2100;
    const Requirements r = DeriveRequirements(g, true);
    EXPECT_FLOAT_EQ(r.ReqMET, 42);
    EXPECT_FLOAT_EQ(r.ReqLYS, 130);
    EXPECT_FLOAT_EQ(r.ReqP, 61);
    EXPECT_FLOAT_EQ(r.ReqME, 55);
    EXPECT_FLOAT_EQ(r.ReqMP, 2100);
}

// --- Feed coefficients ---

AnimalGroupClass groupWithOneFeed(float amount) {
    AnimalGroupClass g;
    for (auto* a : {&g.MEng_Conc_x, &g.MP_x, &g.eNDF_x, &g.NDF_x, &g.Y_CA_x, &g.Y_CB1_x, &g.Y_CB2_x, &g.Kp_x, &g.CA_x,
                    &g.CB1_x, &g.CB2_x, &g.PA_x, &g.PB1_x, &g.PB2_x, &g.PB3_x, &g.REPB1_x, &g.REPB2_x, &g.REPB3_x,
                    &g.DIGBTP_x})
        a->redim(1, 1);
    g.MEng_Conc_x[1] = 2.6f;
    g.MP_x[1] = 200 * amount;
    g.eNDF_x[1] = 0.3f * amount;
    g.NDF_x[1] = 0.4f * amount;
    g.Kp_x[1] = 0.05f;
    g.CA_x[1] = 50 * amount;
    g.CB1_x[1] = 100 * amount;
    g.PA_x[1] = 20 * amount;
    g.PB1_x[1] = 30 * amount;
    g.Y_CA_x[1] = 0.4f, g.Y_CB1_x[1] = 0.5f, g.Y_CB2_x[1] = 0.2f;
    g.REPB1_x[1] = 10 * amount, g.REPB2_x[1] = 20 * amount, g.REPB3_x[1] = 5 * amount;
    g.DIGBTP_x[1] = 100 * amount;
    return g;
}

TEST(FeedCoefficientsDerivation, PerKilogramValuesOfAFeedInTheRun) {
    FeedClass feed;
    feed.CHO_A = 300, feed.CHO_B1 = 20, feed.Protein_B1 = 100, feed.Met = 2, feed.Lys = 6;
    feed.Ca = 0.8f, feed.P = 0.45f, feed.Cost = 180, feed.DM = 90;
    const AnimalGroupClass g = groupWithOneFeed(2);
    FeedCoefficients c;
    c.resize(1);
    DeriveFeedCoefficients(g, feed, 1, 2, false, c);
    EXPECT_FLOAT_EQ(c.FeedME[0], 2.6f);
    EXPECT_FLOAT_EQ(c.FeedMP[0], 200);
    EXPECT_FLOAT_EQ(c.FeedPef[0], 0.3f);
    EXPECT_FLOAT_EQ(c.FeedCa[0], 8);
    EXPECT_FLOAT_EQ(c.FeedP[0], 4.5f);
    // 50 g/kg of CA at kd 3.0 against Kp 0.05: 50 x 3.0 / 3.05
    EXPECT_NEAR(c.FeedDegCA[0], 50 * 3.0 / 3.05, 1e-4);
    EXPECT_NEAR(c.FeedDegCB1[0], 100 * 0.2 / 0.25, 1e-4);
    EXPECT_FLOAT_EQ(c.FeedDegPA[0], 20);
    EXPECT_NEAR(c.FeedDegPB1[0], 30 * 1.0 / 1.05, 1e-4);
    // escape 10 + 20 + 0.8 x 5 = 34 g/kg: Met 34 x 0.02 + 0.0268 x 100, Lys 34 x 0.06 + 0.082 x 100
    EXPECT_NEAR(c.FeedMET[0], 0.68 + 2.68, 1e-5);
    EXPECT_NEAR(c.FeedLYS[0], 2.04 + 8.2, 1e-5);
    const double ca = 50 * 3.0 / 3.05, cb1 = 80;
    EXPECT_NEAR(c.FeedRNReq[0], 0.625 * (cb1 * 0.5 + ca * 0.4), 1e-3);
    EXPECT_NEAR(c.FeedPepReq[0], 0.4125 * (cb1 * 0.5 + ca * 0.4), 1e-3);
    EXPECT_NEAR(c.FeedRNSupply[0], 20 + 30 / 1.05, 1e-4);
    EXPECT_NEAR(c.FeedPepSupply[0], 30 / 1.05, 1e-4);
    // A kg of dry matter at 180 a tonne as fed and 90 % DM: 0.18 x 100 / 90.
    EXPECT_FLOAT_EQ(c.FeedCost[0], 0.2f);
}

TEST(FeedCoefficientsDerivation, AnAbsentFeedHasNoShareUnlessTheRunDividesAnyway) {
    FeedClass feed;
    feed.CHO_A = 300, feed.DM = 90;
    AnimalGroupClass g = groupWithOneFeed(0);
    g.CA_x[1] = 1;  // a share the first derivation must not divide by a zero amount
    FeedCoefficients c;
    c.resize(1);
    DeriveFeedCoefficients(g, feed, 1, 0, false, c);
    EXPECT_EQ(c.FeedMP[0], 0);
    EXPECT_EQ(c.FeedPef[0], 0);
    EXPECT_EQ(c.FeedDegCA[0], 0);
    EXPECT_EQ(c.FeedRNReq[0], 0);
    DeriveFeedCoefficients(g, feed, 1, 0, true, c);
    EXPECT_EQ(c.FeedMP[0], 0);
    EXPECT_TRUE(std::isinf(c.FeedDegCA[0]));
}

TEST(FactorOrder, FollowsTheOptimizersOrderNotTheRecords) {
    AnimalGroupClass g;
    g.Low_ME = 1, g.Up_ME = 2, g.Low_NDF = 3, g.Up_NDF = 4, g.Low_Ca = 5, g.Low_DMI = 6, g.Up_LYS = 7;
    const FactorArray f = FactorsOf(g);
    EXPECT_EQ(f[LowME], 1);
    EXPECT_EQ(f[UpME], 2);
    EXPECT_EQ(f[6], 3);
    EXPECT_EQ(f[7], 4);
    EXPECT_EQ(f[8], 5);
    EXPECT_EQ(f[16], 6);
    EXPECT_EQ(f[21], 7);
}

}  // namespace
}  // namespace vesk::Optimization
