#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

// A feed of the given fibre and rates; the rest is a plain concentrate composition.
FeedClass feed(const std::string& name, float ndf, float endf, float forage, float choB2,
               std::initializer_list<std::pair<const char*, float>> more = {}) {
    FeedClass f =
        makeFeed(name, {{"DM", 90},           {"NDF", ndf},        {"eNDF", endf},    {"Forage", forage},
                        {"CP", 16},           {"Fat", 3},          {"Ash", 6},        {"SolP", 30},
                        {"NPN", 40},          {"NDFIP", 10},       {"ADFIP", 3},      {"Lignin", 5},
                        {"Starch", 60},       {"CHO_A", 200},      {"CHO_B1", 25},    {"CHO_B2", choB2},
                        {"Protein_A", 10000}, {"Protein_B1", 150}, {"Protein_B2", 8}, {"Protein_B3", 0.2f}});
    for (const auto& [field, value] : more) findField(feedFields(), field)->single(f) = value;
    return f;
}

// Stage 1's ration composition, then the rumen.
PeltoState& rumen(StageBench& b, std::initializer_list<float> qty) {
    b.feed(qty);
    auto& s = b.prepare();
    b.engine().RationComposition(*b.group, b.feeds());
    b.engine().RumenFermentation(*b.group, b.feeds(), true);
    return s;
}

TEST(RumenFermentation, PhAndRelativeYieldFromEffectiveFibre) {
    struct Case {
        const char* name;
        float ndf, endf;
        float pH, relY;
    } cases[] = {
        {"eNDF at half of DM", 50, 100, 6.46f, 0.99067392f},
        {"eNDF at 24.5 % of DM", 49, 50, 6.46f, 0.99067392f},
        {"no eNDF", 30, 0, 5.425f, 1},
        {"eNDF at 5 % of DM, below pH 5.7", 10, 50, 5.425f + 4.229f * 0.05f, 1},
        {"eNDF at 10 % of DM", 20, 50, 5.8479f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageBench b({feed("F", c.ndf, c.endf, 0, 6)});
        auto& s = rumen(b, {10});
        EXPECT_NEAR(s.pH, c.pH, 1e-5);
        if (c.relY >= 0) {
            EXPECT_NEAR(s.relY, c.relY, 1e-6);
        }
        if (s.pH < 5.7f) {
            // Below pH 5.7 no fibre is fermented: all carbohydrate B2 escapes.
            EXPECT_EQ(s.Kd_Adj_x[1], 0);
            EXPECT_EQ(s.RDCB2_x[1], 0);
            EXPECT_EQ(s.Y_CB2_x[1], 0);
            EXPECT_EQ(s.FCBACT_x[1], 0);
        }
    }
}

TEST(RumenFermentation, MaximumYieldsOfTheRun) {
    struct Case {
        const char* name;
        float settingFC, settingNFC;
        bool phOption;
        float endf;  // % of the feed's NDF of 50
        float fc, nfc;
    } cases[] = {
        {"settings at the bounds are kept", 0.3f, 0.6f, false, 100, 0.3f, 0.6f},
        {"settings outside are replaced by 0.4", 0.29f, 0.61f, false, 100, 0.4f, 0.4f},
        {"pH option at pH 6.46", 0.4f, 0.4f, true, 100, 0.0752f * 6.46f - 0.1058f, 0.4f},
        {"pH option below pH 5.7", 0.4f, 0.4f, true, 0, 0, 0.4f * 0.5f},
        {"eNDF at 10 % of DM", 0.4f, 0.4f, false, 20, 0.4f * 0.75f, 0.4f * 0.75f},
        {"no eNDF", 0.4f, 0.4f, false, 0, 0.4f * 0.5f, 0.4f * 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageBench b({feed("F", 50, c.endf, 0, 6)});
        b.w.settings.YG_FC = c.settingFC;
        b.w.settings.YG_NFC = c.settingNFC;
        b.w.settings.pHYldAdjFC = c.phOption;
        auto& s = rumen(b, {10});
        EXPECT_NEAR(s.YG_FC, c.fc, 1e-6);
        EXPECT_NEAR(s.YG_NFC, c.nfc, 1e-6);
        EXPECT_EQ(b.w.settings.YG_FC, c.settingFC) << "the setting itself stays";
    }
}

TEST(RumenFermentation, FibreYieldAndAdjustedRatePerFeed) {
    StageBench b({feed("B2 at 5", 50, 100, 100, 5), feed("B2 at 1.5", 50, 100, 100, 1.5f),
                  feed("no B2", 50, 100, 0, 0), feed("fast B2", 50, 100, 0, 40)});
    auto& s = rumen(b, {4, 3, 2, 1});
    EXPECT_FLOAT_EQ(s.Yld_x[1], 0.24f);
    EXPECT_EQ(s.Yld_x[2], 0);
    EXPECT_EQ(s.Yld_Adj_x[2], 0);
    EXPECT_EQ(s.Yld_x[3], 0);
    EXPECT_EQ(s.Kd_Adj_x[3], 0);
    for (int i = 1; i <= 4; ++i) EXPECT_LE(s.Kd_Adj_x[i], b.w.sim.FeedsCollection.item(i)->CHO_B2) << i;
    // Only the NFC yields carry the peptide improvement.
    for (int i = 1; i <= 4; ++i) {
        const float kd = s.Kd_Adj_x[i];
        const float expected =
            kd != 0 ? static_cast<float>(1.0 / (0.05 / (kd / 100.0) + 1.0 / s.YG_FC)) : 0.0f;
        EXPECT_FLOAT_EQ(s.Y_CB2_x[i], expected) << i;
    }
    const float ycb1 = 1.0 / (0.15 / 0.25 + 1.0 / s.YG_NFC);
    EXPECT_FLOAT_EQ(s.Y_CB1_x[1], static_cast<float>(ycb1 * (1 + 0.01 * s.perIMP)));
}

TEST(RumenFermentation, PassageAdjustmentOfForageAndConcentrate) {
    StageBench b({feed("forage without NDF", 0, 0, 100, 6), feed("concentrate without NDF", 0, 0, 0, 6),
                  feed("forage", 40, 80, 100, 6), feed("concentrate", 40, 80, 0, 6)});
    auto& s = rumen(b, {5, 5, 0, 0});
    EXPECT_FLOAT_EQ(s.Adj_Fact_x[1], 1 / 0.7f);
    EXPECT_FLOAT_EQ(s.Adj_Fact_x[2], 1 / 0.9f);
    EXPECT_FLOAT_EQ(s.Adj_Fact_x[3], static_cast<float>(1 / (0.4 * 0.8 + 0.7)));
    EXPECT_FLOAT_EQ(s.Kp_x[3], s.Adj_Fact_x[3] * s.KpForage);
    EXPECT_FLOAT_EQ(s.Kp_x[4], s.Adj_Fact_x[4] * s.KpConc);
    EXPECT_FLOAT_EQ(s.KpConc, (1.45f * 100 * s.KpForage - 0.424f) / 100);
    // Feeds not fed have rates and yields but no amounts.
    EXPECT_GT(s.Kp_x[3], 0);
    EXPECT_GT(s.Y_CB1_x[3], 0);
    EXPECT_EQ(s.RDPB1_x[3], 0);
    EXPECT_EQ(s.BACT_x[3], 0);
}

TEST(RumenFermentation, PeptideImprovement) {
    struct Case {
        const char* name;
        FeedClass f;
        float ratio, perIMP;
    } cases[] = {
        {"peptide share above 0.18",
         feed("protein", 10, 100, 0, 6, {{"CP", 70}, {"Starch", 0}, {"CHO_A", 0}, {"CHO_B1", 0}}), 0.18f,
         22.414548f},
        {"no degraded peptides", feed("no protein", 10, 100, 0, 6, {{"CP", 0}}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageBench b({c.f});
        auto& s = rumen(b, {10});
        EXPECT_FLOAT_EQ(s.RATIO, c.ratio);
        EXPECT_NEAR(s.perIMP, c.perIMP, 1e-4);
    }
}

TEST(RumenFermentation, ProteinB3AtTheCarbohydrateRateWhenAsked) {
    for (bool useCB2 : {false, true}) {
        StageBench b({feed("F", 40, 80, 0, 6)});
        b.w.settings.UseCB2ForPB3 = useCB2;
        b.w.settings.NegRumBalAdj = false;
        b.w.settings.AdjPepDegEscp = false;
        auto& s = rumen(b, {10});
        const double k = useCB2 ? 6 : 0.2;
        EXPECT_FLOAT_EQ(s.RDPB3_x[1], static_cast<float>(k / (100.0 * s.Kp_x[1] + k) * s.PB3_x[1])) << useCB2;
    }
}

TEST(RumenFermentation, BodyWeightOfZeroBecomesOne) {
    StageBench b({feed("F", 40, 80, 0, 6)});
    b.group->SBW = 0;
    rumen(b, {10});
    EXPECT_EQ(b.group->SBW, 1);
}

TEST(RumenFermentation, BacteriaAfterANitrogenShortage) {
    // A ration low in protein: the nitrogen balance cuts the bacteria.
    StageBench b({feed("starchy", 10, 100, 0, 6, {{"CP", 3}, {"Starch", 90}, {"CHO_A", 300}})});
    b.w.settings.NegRumBalAdj = true;
    auto& s = rumen(b, {10});
    ASSERT_LT(s.Total_Bact_N_Diff, 0);
    // NFCBACT_N keeps the value before the cut; FCBACT_N and BACT_N follow the reduced bacteria.
    EXPECT_LT(s.NFCBACT_x[1] * 0.1f, s.NFCBACT_N_x[1]);
    EXPECT_FLOAT_EQ(s.FCBACT_N_x[1], 0.1f * s.FCBACT_x[1]);
    EXPECT_FLOAT_EQ(s.BACT_x[1], s.FCBACT_x[1] + s.NFCBACT_x[1]);
    EXPECT_EQ(s.NAllowableBact_x[1], s.BACT_x[1]);
    EXPECT_FLOAT_EQ(s.REBTP_x[1], 0.375f * s.BACT_x[1]);
    EXPECT_FLOAT_EQ(s.REBCW_x[1], 0.15625f * s.BACT_x[1]);
    EXPECT_EQ(b.engine().Results().count(), 67 + 35 + 70);
    EXPECT_EQ(b.engine().Results().keyAt(67 + 1), "LiqPsg");
    EXPECT_EQ(b.engine().Results().keyAt(67 + 36), "pH");
}

}  // namespace
}  // namespace vesk
