// Phosphorus, potassium and nitrogen eaten, fecal nitrogen, the partition of nitrogen by
// function and the total nitrogen excreted.
#include <string>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;

void setArray(basic::BoundedArray<float>& a, std::vector<float> v) {
    a.redim(1, static_cast<int>(v.size()));
    for (int i = 1; i <= a.ubound(); ++i) a[i] = v[static_cast<size_t>(i - 1)];
}

TEST(FeedPhosphorusPotassium, HomeGrownFeedsStayOutOfThePurchasedAmounts) {
    Bench b("stage_ration.txt", "Steer");  // 4 kg home-grown silage, 4 kg bought corn, no hulls
    Pelto& e = b.prepare();
    e.FeedPhosphorusPotassium(b.group, b.fx.feeds);
    const PeltoState& s = b.s();
    EXPECT_TRUE(near(s.P_Feed_x[1], 0.0104));
    EXPECT_TRUE(near(s.P_Feed_x[2], 0.012));
    EXPECT_EQ(s.P_Feed_x[3], 0.0f);
    EXPECT_TRUE(near(s.K_Feed_x[1], 0.048));
    EXPECT_EQ(s.Purchased_P_Feed_x[1], 0.0f);
    EXPECT_EQ(s.Purchased_K_Feed_x[1], 0.0f);
    EXPECT_EQ(s.Purchased_P_Feed_x[2], s.P_Feed_x[2]);
    EXPECT_TRUE(near(s.P_Feed_Total, 0.0224));
    EXPECT_TRUE(near(s.K_Feed_Total, 0.048 + 0.0168));
    EXPECT_TRUE(near(s.Purchased_P_Feed_Total, 0.012));
    EXPECT_TRUE(near(s.Purchased_K_Feed_Total, 0.0168));
    const std::vector<std::string> expected{
        "P_Feed(x)",    "K_Feed(x)",    "Purchased_P_Feed(x)",    "Purchased_K_Feed(x)",
        "P_Feed_Total", "K_Feed_Total", "Purchased_P_Feed_Total", "Purchased_K_Feed_Total"};
    EXPECT_EQ(keysOf(e.Results()), expected);
}

TEST(FeedPhosphorusPotassium, TenKilogramsOfAHomeGrownFeed) {
    Bench b("stage_ration.txt", "Steer");
    b.fx.feeds.item(1)->P = 0.4f;
    b.group.QtyFed.item(1) = 10;
    Pelto& e = b.prepare();
    e.FeedPhosphorusPotassium(b.group, b.fx.feeds);
    EXPECT_TRUE(near(b.s().P_Feed_x[1], 0.04));
    EXPECT_TRUE(near(b.s().P_Feed_Total, 0.04 + 0.012));
    EXPECT_TRUE(near(b.s().Purchased_P_Feed_Total, 0.012));
}

TEST(FeedNitrogen, NitrogenEatenFecalAndAbsorbed) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    setArray(s.PA_x, {100, 50, 0});
    setArray(s.PB1_x, {20, 30, 0});
    setArray(s.PB2_x, {150, 200, 0});
    setArray(s.PB3_x, {60, 40, 0});
    setArray(s.PC_x, {20, 10, 0});
    setArray(s.FEPB3_x, {10, 5, 0});
    setArray(s.FEPC_x, {20, 10, 0});
    s.TotalREBTP = 900;
    s.TotalREBNA = 100;
    s.TotalREBCW = 150;
    s.TotalFEBCP = 250;
    s.TotalIDM = 2500;
    e.FeedNitrogen(b.group, b.fx.feeds);
    EXPECT_TRUE(near(s.N_Feed_x[1], 350 * 0.16));
    EXPECT_TRUE(near(s.N_Feed_x[2], 330 * 0.16));
    EXPECT_TRUE(near(s.N_Feed_Fecal_x[1], 30 * 0.16));
    EXPECT_TRUE(near(s.N_Feed_Absorbed_x[2], 315 * 0.16));
    EXPECT_TRUE(near(s.N_Feed_Total, 680 * 0.16));
    EXPECT_TRUE(near(s.N_Feed_Fecal_Total, 45 * 0.16));
    EXPECT_TRUE(near(s.N_Feed_Absorbed_Total, 635 * 0.16));
    // The silage is home-grown.
    EXPECT_EQ(s.Purchased_N_Feed_x[1], 0.0f);
    EXPECT_EQ(s.Purchased_N_Feed_Fecal_x[1], 0.0f);
    EXPECT_EQ(s.Purchased_N_Feed_Absorbed_x[2], s.N_Feed_Absorbed_x[2]);
    EXPECT_TRUE(near(s.Purchased_N_Feed_Total, 330 * 0.16));
    EXPECT_TRUE(near(s.Bact_N_Total, 1150 * 0.16));
    EXPECT_TRUE(near(s.Total_Fecal_Bact_N, 40));
    EXPECT_TRUE(near(s.Total_Absorbed_Bact_N, 184 - 40));
    EXPECT_TRUE(near(s.Endogenous_Fecal_N, 36));
    EXPECT_TRUE(near(s.Total_Fecal_N, 40 + 7.2 + 36));
    EXPECT_TRUE(near(s.Feces_N_Over_Total_N, 83.2 / 108.8));
    EXPECT_EQ(e.Results().count(), 18);
    EXPECT_EQ(keysOf(e.Results()).back(), "Feces_N_Over_Total_N");
}

TEST(FeedNitrogen, NoNitrogenEatenGivesNoFecalShare) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    for (auto* a : {&s.PA_x, &s.PB1_x, &s.PB2_x, &s.PB3_x, &s.PC_x, &s.FEPB3_x, &s.FEPC_x})
        setArray(*a, {0, 0, 0});
    s.TotalIDM = 2000;
    e.FeedNitrogen(b.group, b.fx.feeds);
    EXPECT_EQ(s.Feces_N_Over_Total_N, 0.0f);
    EXPECT_GT(s.Total_Fecal_N, 0.0f);
}

void setPartition(Bench& b, float scRumDiff, int16_t daysPregnant) {
    PeltoState& s = b.s();
    s.SPA = 10;
    s.UPA = 80;
    s.TotalIDM = 2500;
    s.MPPreg = 100;
    s.MPLact = 900;
    s.SC_Rum_Diff_NH3 = scRumDiff;
    setArray(s.DIGFP_x, {500, 700, 0});
    s.ProteinInGain = 15;
    s.SWG = 1.2f;
    s.MPGrowth = 200;
    s.EQSBW = 400;
    s.TotalREBNA = 100;
    s.Bact_Urinary_N_Excess = 5;
    s.ExcessMP_N = 4;
    s.N_Feed_Total = 600;
    s.N_Feed_Fecal_Total = 150;
    s.Total_Fecal_Bact_N = 40;
    s.Total_Fecal_N = 230;
    b.group.DaysPregnant = daysPregnant;
}

TEST(NitrogenPartition, WorkedLactatingCow) {
    Bench b("stage_ration.txt", "Dairy Cow");  // 30 kg of milk with 3.1 % protein
    Pelto& e = b.prepare();
    setPartition(b, -2, 191);
    e.NitrogenPartition(b.group, b.fx.feeds, false);
    const PeltoState& s = b.s();
    EXPECT_TRUE(near(s.Total_BNA_N, 16));
    EXPECT_TRUE(near(s.Maintenance_N, 50.4));
    EXPECT_TRUE(near(s.MilkProtein_N, 141.06583072100312));
    EXPECT_TRUE(near(s.Bact_N_Balance_Correction, 2 * 6.25 * 0.375));
    EXPECT_TRUE(near(s.MPSupply_Corrected, 1195.3125));
    EXPECT_EQ(s.PregEff, 0.5f);
    EXPECT_TRUE(near(s.Total_NP, 138.38));
    EXPECT_TRUE(near(s.Predicted_PUN, 10.66931175397));
    EXPECT_TRUE(near(s.Milk_NonProtein_N, 12.532791451987649));
    EXPECT_EQ(s.Lactation_N, s.MilkProtein_N);
    EXPECT_TRUE(near(s.Total_N, 239.46583072100313));
    EXPECT_TRUE(near(s.Total_N_Retained, 162.18878996865203));
    EXPECT_EQ(s.Metabolic_Maintenance_Urinary_N, 0.0f);
    EXPECT_TRUE(near(s.Metabolic_Total_Urinary_N, 77.27704075235108));
    EXPECT_TRUE(near(s.Total_Urinary_N, 115.07704075235108));
    EXPECT_EQ(s.Milk_NonProtein_N_Retained, s.Milk_NonProtein_N);
    for (float v : stage_test::arrayOf(e.Results(), "BNA_N(x)")) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(e.Results().array("BNA_N(x)").size(), 3);
}

TEST(NitrogenPartition, BoundariesOfPregnancyCorrectionAndMilk) {
    struct Case {
        float scRumDiff;
        int16_t daysPregnant;
        float milk;
        double correction;
        float pregEff;
    } cases[] = {{-2, 190, 30, 4.6875, 0.33f}, {0, 191, 30, 0, 0.5f}, {3, 0, 0, 0, 0.33f}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");
        b.group.MilkProduction = c.milk;
        Pelto& e = b.prepare();
        setPartition(b, c.scRumDiff, c.daysPregnant);
        e.NitrogenPartition(b.group, b.fx.feeds, true);
        const PeltoState& s = b.s();
        SCOPED_TRACE(std::to_string(c.scRumDiff) + " " + std::to_string(c.daysPregnant));
        EXPECT_TRUE(near(s.Bact_N_Balance_Correction, c.correction));
        EXPECT_EQ(s.PregEff, c.pregEff);
        EXPECT_TRUE(near(s.Pregnancy_NP, c.pregEff * 100.0));
        if (c.milk == 0) {
            EXPECT_EQ(s.Lactation_NP, 0.0f);
            EXPECT_EQ(s.Milk_NonProtein_N, 0.0f);
        }
    }
}

TEST(NitrogenPartition, AdvancedUrinaryNitrogenIsWhatIsEatenLessWhatLeavesOtherwise) {
    Bench b("stage_ration.txt", "Dairy Cow");
    b.settings.AdvancedUrinaryN = true;
    Pelto& e = b.prepare();
    setPartition(b, -2, 191);
    e.NitrogenPartition(b.group, b.fx.feeds, true);
    // 600 eaten less milk 160, scurf 1.6, faeces 150 + 40 and metabolic faecal 36, and what the
    // conceptus (8 of 16) and the gain (12.096 of 32) retain.
    EXPECT_TRUE(near(b.s().Total_Urinary_N, 192.304, 1e-5));

    // Nothing keeps it from going below zero.
    b.prepare();
    setPartition(b, -2, 191);
    b.s().N_Feed_Total = 100;
    e.NitrogenPartition(b.group, b.fx.feeds, true);
    EXPECT_TRUE(near(b.s().Total_Urinary_N, 192.304 - 500, 1e-5));
}

TEST(TotalNitrogenExcretion, UrinaryPlusFecal) {
    Bench b("stage_ration.txt", "Dairy Cow");
    Pelto& e = b.prepare();
    b.s().Total_Urinary_N = 115.077f;
    b.s().Total_Fecal_N = 230.3f;
    e.TotalNitrogenExcretion(true);
    EXPECT_EQ(b.s().Total_N_Excretion, 115.077f + 230.3f);
    EXPECT_EQ(e.Results().count(), 0);
    e.TotalNitrogenExcretion(false);
    EXPECT_EQ(keysOf(e.Results()), std::vector<std::string>{"Total_N_Excretion"});
}

TEST(NitrogenPartition, PublishesThirtyFourKeysAndSilentCallsLeaveTheSameValues) {
    for (bool advanced : {false, true}) {
        Bench silent("stage_ration.txt", "Dairy Cow");
        Bench loud("stage_ration.txt", "Dairy Cow");
        for (Bench* b : {&silent, &loud}) {
            b->settings.AdvancedUrinaryN = advanced;
            b->prepare();
            setPartition(*b, -1, 200);
        }
        silent.engine.NitrogenPartition(silent.group, silent.fx.feeds, true);
        loud.engine.NitrogenPartition(loud.group, loud.fx.feeds, false);
        const std::vector<std::string> keys = keysOf(loud.engine.Results());
        ASSERT_EQ(keys.size(), 34u);
        EXPECT_EQ(keys.front(), "BNA_N(x)");
        EXPECT_EQ(keys[16], "Predicted_PUN");
        EXPECT_EQ(keys[24], "Milk_NonProtein_N_Retained");
        EXPECT_EQ(keys.back(), "Total_Urinary_N");
        stage_test::expectSameAsPublished(silent.engine, loud.engine, ResultPublisher::NitrogenPartition);
    }
}

}  // namespace
}  // namespace vesk
