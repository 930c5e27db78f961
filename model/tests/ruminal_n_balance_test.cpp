#include <gtest/gtest.h>

#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

// Two fed feeds and the rumen values the balance reads, set by hand.
struct Balance {
    StageBench b{{makeFeed("A", {{"DM", 90}}), makeFeed("B", {{"DM", 90}})}};

    PeltoState& setUp(float totalProtein, bool negRumBalAdj, bool prtB3Adjust, bool adjPepDegEscp) {
        b.w.settings.NegRumBalAdj = negRumBalAdj;
        b.w.settings.PrtB3Adjust = prtB3Adjust;
        b.w.settings.AdjPepDegEscp = adjPepDegEscp;
        b.feed({5, 5});
        b.group->SBW = 500;
        auto& s = b.prepare();
        const auto set = [](basic::BoundedArray<float>& a, float v1, float v2) {
            a.redim(1, 2);
            a[1] = v1, a[2] = v2;
        };
        set(s.BACT_x, 1000, 500);
        set(s.FCBACT_x, 400, 100);
        set(s.NFCBACT_x, 600, 400);
        set(s.NAllowableBact_x, 1000, 500);
        set(s.Y_CB2_x, 0.3f, 0.2f);
        set(s.RDCB2_x, 2000, 800);
        set(s.RDPB1_x, 100, 50);
        set(s.RDPB2_x, 200, 100);
        set(s.RDPB3_x, 30, 1);
        set(s.PB3_x, 60, 400);
        s.Total_BACT = 1500, s.Total_FCBACT = 500, s.Total_NFCBACT = 1000;
        s.TotalRDCB2 = 2800;
        s.TotalRDPA = 100, s.TotalRDPB1 = 150, s.TotalRDPB2 = 300, s.TotalRDPB3 = 31, s.TotalRDPEP = 481;
        s.KpForage = 0.05f;
        s.pTotalProtein = 5;
        s.TotalProtein = totalProtein;
        return s;
    }
    void run() { b.engine().RuminalNitrogenBalance(*b.group, b.feeds()); }
};

TEST(RuminalNitrogenBalance, PeptideUptakeCoefficientByAdditive) {
    struct Case {
        const char* additive;
        float coefficient;
    } cases[] = {{"None", 7},
                 {"Ionophore", 2.0f / 3 * 7},
                 {"Implant + Ionophore", 2.0f / 3 * 7},
                 {"ionophore", 7},
                 {"Implant", 7}};
    for (const auto& c : cases) {
        Balance t;
        auto& s = t.setUp(200, false, false, false);
        t.b.group->Additive = c.additive;
        t.run();
        EXPECT_FLOAT_EQ(s.UptakeCoeff, c.coefficient) << c.additive;
        EXPECT_FLOAT_EQ(s.NSC_Bact_Peptide_Uptake, 0.01f * s.UptakeCoeff * s.NSC_Rumen_Bact);
    }
}

TEST(RuminalNitrogenBalance, PassageRecyclingAndTheBalance) {
    Balance t;
    auto& s = t.setUp(200, false, false, false);
    t.run();
    EXPECT_FLOAT_EQ(s.LiqPsg, (0.191f * 1000 * 10 / 500 + 4.413f) / 100);
    EXPECT_FLOAT_EQ(s.LiqGrowth, 1 / (1 - s.LiqPsg));
    EXPECT_FLOAT_EQ(s.NSC_Rumen_Bact, 1000 / (24 * 0.05f));
    EXPECT_FLOAT_EQ(s.HourlyRDPEP, 481 / 24.0f);
    EXPECT_NEAR(s.PepUptake + s.PepPassage, 481, 1e-3);
    EXPECT_FLOAT_EQ(s.RecycledN, static_cast<float>((121.7 - 12.01 * 5 + 0.3235 * 25) / 100 * 200 / 6.25));
    EXPECT_FLOAT_EQ(s.Total_Bact_N_Req, 0.34f * 100 + 2.0f / 3 * 100 + 50);
    EXPECT_FLOAT_EQ(s.Total_Bact_N_Diff, s.Total_Bact_N_Avail - s.Total_Bact_N_Req);
    EXPECT_EQ(s.Bact_Urinary_N_Excess, 0);
    EXPECT_EQ(s.TotalNAllowableBact, 0) << "no reduction in this run";
}

TEST(RuminalNitrogenBalance, TwelvePercentProteinRecyclesAQuarterOfTheNitrogen) {
    Balance t;
    auto& s = t.setUp(1000, false, false, false);
    s.pTotalProtein = 12;
    t.run();
    EXPECT_NEAR(s.RecycledN, 0.24164 * 1000 / 6.25, 1e-3);
}

TEST(RuminalNitrogenBalance, NoPeptidesNoUptake) {
    Balance t;
    auto& s = t.setUp(200, false, false, false);
    s.TotalRDPEP = 0;
    t.run();
    EXPECT_EQ(s.HourlyRDPEP, 0);
    EXPECT_EQ(s.DisappTime, 0);
    EXPECT_EQ(s.PepUptake, 0);
    EXPECT_EQ(s.PepPassage, 0);
}

TEST(RuminalNitrogenBalance, ShortageCutsEachFeedsBacteriaByItsShare) {
    for (bool prtB3 : {false, true}) {
        SCOPED_TRACE(prtB3 ? "with B3 adjustment" : "without B3 adjustment");
        Balance t;
        auto& s = t.setUp(200, true, prtB3, false);
        t.run();
        ASSERT_LT(s.Total_Bact_N_Diff, 0);
        EXPECT_FLOAT_EQ(s.TotalNAllowableBact, 10 * s.Total_Bact_N_Avail);
        EXPECT_NEAR(s.NAllowableBact_x[1] + s.NAllowableBact_x[2], s.TotalNAllowableBact, 1e-2);
        EXPECT_FLOAT_EQ(s.NAllowableBact_x[1] / s.NAllowableBact_x[2], 2);  // shares 1000 : 500
        double fcRed = 0;
        const float fc[] = {400, 100}, bact[] = {1000, 500}, ycb2[] = {0.3f, 0.2f}, rdcb2[] = {2000, 800};
        for (int i = 1; i <= 2; ++i) {
            const float share = fc[i - 1] / bact[i - 1];
            EXPECT_FLOAT_EQ(s.EFCBACT_Ratio_x[i], share);
            EXPECT_FLOAT_EQ(s.BactRed_x[i], bact[i - 1] - s.NAllowableBact_x[i]);
            EXPECT_FLOAT_EQ(s.FCBactRed_x[i], share * s.BactRed_x[i]);
            EXPECT_FLOAT_EQ(s.FCBACT_x[i], fc[i - 1] - s.FCBactRed_x[i]);
            EXPECT_FLOAT_EQ(s.FCRed_x[i], s.FCBactRed_x[i] / ycb2[i - 1]);
            EXPECT_FLOAT_EQ(s.RDCB2_x[i], rdcb2[i - 1] - s.FCRed_x[i]);
            fcRed += s.FCRed_x[i];
        }
        EXPECT_FLOAT_EQ(s.TotalRDCB2, s.RDCB2_x[1] + s.RDCB2_x[2]);
        EXPECT_FLOAT_EQ(s.Total_NFCBACT, s.NFCBACT_x[1] + s.NFCBACT_x[2]);
        EXPECT_FLOAT_EQ(s.FC_RED_Ratio, static_cast<float>(100 * fcRed / 2800));
        if (prtB3) {
            EXPECT_FLOAT_EQ(s.PRT_B3_Undegraded_x[1], 60 / 5000.0f * s.FCRed_x[1]);
            EXPECT_FLOAT_EQ(s.RDPB3_x[1], 30 - s.PRT_B3_Undegraded_x[1]);
            EXPECT_EQ(s.RDPB3_x[2], 0) << "never below 0";
            EXPECT_FLOAT_EQ(s.TotalRDPB3, s.RDPB3_x[1]);
        } else {
            EXPECT_EQ(s.PRT_B3_Undegraded_x[1], 0);
            EXPECT_EQ(s.RDPB3_x[1], 30);
            EXPECT_EQ(s.TotalRDPB3, 31);
        }
    }
}

TEST(RuminalNitrogenBalance, NoReductionWithoutTheOptionOrTheShortage) {
    struct Case {
        const char* name;
        float totalProtein;
        bool negRumBalAdj;
    } cases[] = {{"shortage, option off", 200, false}, {"no shortage", 5000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Balance t;
        auto& s = t.setUp(c.totalProtein, c.negRumBalAdj, true, false);
        t.run();
        EXPECT_EQ(s.FC_RED_Ratio, 0);
        EXPECT_EQ(s.FCBACT_x[1], 400);
        EXPECT_EQ(s.RDCB2_x[2], 800);
        EXPECT_EQ(s.NAllowableBact_x[1], 1000);
        EXPECT_EQ(s.FCRed_x[1], 0);
        EXPECT_EQ(s.TotalRDPB3, 31);
        EXPECT_EQ(s.Total_NFCBACT, 1000);
    }
}

TEST(RuminalNitrogenBalance, EscapingPeptidesLowerTheDegradedProtein) {
    Balance t;
    auto& s = t.setUp(5000, false, false, true);
    t.run();
    ASSERT_GT(s.PepPassage, 0);
    const float lost = (150 + 300 + 31) - (s.TotalRDPB1 + s.TotalRDPB2 + s.TotalRDPB3);
    EXPECT_NEAR(lost, s.PepPassage, 1e-3);
    EXPECT_FLOAT_EQ(s.RDPB2_x[1], 200 - 200 / 481.0f * s.PepPassage);
    EXPECT_EQ(s.TotalRDPEP, 481) << "the degraded peptides stay";
}

}  // namespace
}  // namespace vesk
