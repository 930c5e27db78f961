// Ruminal nitrogen results published from the rumen stage, and the MP, ruminal N, peptide and
// bacterial N balances with the urea cost.
#include <algorithm>
#include <string>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;

TEST(RuminalNitrogen, PublishesItsBlockOnceInsideTheRumenStageAtBothLevels) {
    const std::vector<std::string> block{"LiqPsg",
                                         "NSC_Rumen_Bact",
                                         "LiqSurvival",
                                         "LiqGrowth",
                                         "UptakeCoeff",
                                         "NSC_Bact_Peptide_Uptake",
                                         "HourlyRDPEP",
                                         "DisappTime",
                                         "PepUptake",
                                         "PepPassage",
                                         "NSC_Bact_Pep_N_Avail",
                                         "NSC_Bact_Pep_N_Req",
                                         "NSC_Bact_Pep_n_Diff",
                                         "NSC_Diet_NH3",
                                         "NSC_Bact_NH3",
                                         "RecycledN",
                                         "NSC_Rum_Avail_NH3",
                                         "NSC_Rum_Req_NH3",
                                         "NSC_Rum_Diff_NH3",
                                         "SC_Rum_Avail_NH3",
                                         "SC_Rum_Req_NH3",
                                         "SC_Rum_Diff_NH3",
                                         "Total_Bact_N_Avail",
                                         "Total_Bact_N_Req",
                                         "Total_Bact_N_Diff",
                                         "Bact_Urinary_N_Excess",
                                         "TotalNAllowableBact",
                                         "EFCBACT_Ratio(x)",
                                         "EBACT_Ratio(x)",
                                         "NAllowableBact(x)",
                                         "BactRed(x)",
                                         "FCBactRed(x)",
                                         "FCRed(x)",
                                         "PRT_B3_Undegraded(x)",
                                         "FC_RED_Ratio"};
    for (bool levelOne : {false, true}) {
        Bench b("stage_ration.txt", "Dairy Cow");
        Pelto& e = b.prepare(levelOne);
        e.RunStage1(b.group, b.fx.feeds);
        e.RumenFermentation(b.group, b.fx.feeds, true);
        const std::vector<std::string> keys = keysOf(e.Results());
        const auto at = std::find(keys.begin(), keys.end(), "LiqPsg");
        ASSERT_NE(at, keys.end());
        ASSERT_GE(keys.end() - at, 35);
        EXPECT_EQ(std::vector<std::string>(at, at + 35), block);
        // Values are those the balance left at that moment; the peptide difference is found in
        // either spelling.
        EXPECT_EQ(e.Results().single("NSC_Bact_Pep_N_Diff"), e.Results().single("NSC_Bact_Pep_n_Diff"));
        EXPECT_EQ(e.Results().array("FCRed(x)").size(), 3);
        // Without the negative-balance adjustment no yield is reduced.
        for (const char* key : {"EFCBACT_Ratio(x)", "EBACT_Ratio(x)", "BactRed(x)", "FCBactRed(x)",
                                "FCRed(x)", "PRT_B3_Undegraded(x)"})
            for (float v : stage_test::arrayOf(e.Results(), key)) EXPECT_EQ(v, 0.0f) << key;
        EXPECT_EQ(e.Results().single("FC_RED_Ratio"), 0.0f);
    }
}

struct BalanceCase {
    const char* name;
    bool levelOne;
    float mpSupply;     // TotalDietMP
    float ruminalNBal;  // Level 1 balance
    float bactNDiff;    // Level 2 balance
    float recycled;
    double excessMPN;
    double urea;
};

TEST(MPAndRumenBalances, BalancesAndUreaCost) {
    // MP required: lactation 900 + pregnancy 100 + maintenance 400 + growth 100 = 1500 g/d.
    const BalanceCase cases[] = {
        {"MP deficit, rumen surplus", false, 1400, 0, 30, 10, 0, 0.0073 * 20},
        {"MP deficit, rumen balance not above recycled N", false, 1400, 0, 10, 10, 0, 0},
        {"both surpluses", false, 1625, 0, 30, 10, 20, 0.0073 * (30 - 10 + 20)},
        {"MP surplus only", false, 1625, 0, -5, 10, 20, 0.0073 * 20},
        {"Level 1 takes its own balance", true, 1400, 25, -50, 5, 0, 0.0073 * 20},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");
        Pelto& e = b.prepare(c.levelOne);
        PeltoState& s = b.s();
        s.MPLact = 900;
        s.MPPreg = 100;
        s.MPMaint = 400;
        s.MPGrowth = 100;
        s.TotalDietMP = c.mpSupply;
        s.RuminalNBal = c.ruminalNBal;
        s.Total_Bact_N_Diff = c.bactNDiff;
        s.RecycledN = c.recycled;
        s.PepUptake = 625;
        s.Total_NFCBACT_N = 60;
        s.TotalRDPA = 312.5f;
        s.Total_BACT_N = 170;
        s.MEm_WO_Urea = 12;
        e.MPAndRumenBalances(b.group, b.fx.feeds, b.env, false);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.MPTotal, 1500.0f);
        EXPECT_EQ(s.MPTotalDiff, c.mpSupply - 1500);
        EXPECT_TRUE(near(s.ExcessMP_N, c.excessMPN));
        EXPECT_EQ(s.RumenNBal, c.levelOne ? c.ruminalNBal : c.bactNDiff);
        EXPECT_TRUE(near(s.PEPBAL, 625 / 6.25 - 2.0 / 3.0 * 60));
        EXPECT_TRUE(near(s.BACTBAL_N, (312.5 + 625) / 6.25 + c.recycled - 170));
        EXPECT_TRUE(near(s.UREA, c.urea));
        EXPECT_GE(s.UREA, 0.0f);
        EXPECT_TRUE(near(s.MEm, 12 + c.urea));
        EXPECT_EQ(e.Results().single("RumenNBal"), s.RumenNBal);
    }
}

TEST(MPAndRumenBalances, PublishesEightKeysAndSilentCallsLeaveTheSameValues) {
    const std::vector<std::string> expected{"MPTotal", "MPTotalDiff", "ExcessMP_N", "RumenNBal",
                                            "PEPBAL",  "BACTBAL_N",   "UREA",       "MEm"};
    for (bool levelOne : {false, true}) {
        Bench silent("stage_ration.txt", "Steer");
        Bench loud("stage_ration.txt", "Steer");
        for (Bench* b : {&silent, &loud}) {
            b->prepare(levelOne);
            b->s().TotalDietMP = 900;
            b->s().MPMaint = 400;
            b->s().RuminalNBal = 12;
            b->s().Total_Bact_N_Diff = 40;
            b->s().RecycledN = 7;
            b->s().MEm_WO_Urea = 9;
        }
        silent.engine.MPAndRumenBalances(silent.group, silent.fx.feeds, silent.env, true);
        loud.engine.MPAndRumenBalances(loud.group, loud.fx.feeds, loud.env, false);
        EXPECT_EQ(keysOf(loud.engine.Results()), expected);
        stage_test::expectSameAsPublished(silent.engine, loud.engine, ResultPublisher::MPAndRumenBalances);
    }
}

}  // namespace
}  // namespace vesk
