#include <gtest/gtest.h>

#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

// Feeds with the composition and digestion values the energy stage reads, set by hand.
struct Energy {
    StageBench b;
    explicit Energy(int feeds)
        : b(feeds == 1 ? StageBench{makeFeed("A", {{"DM", 90}})}
                       : StageBench{makeFeed("A", {{"DM", 90}}), makeFeed("B", {{"DM", 90}})}) {}

    PeltoState& setUp(const char* animalType, std::initializer_list<float> qty, bool levelOne = false) {
        b.group->AnimalType = animalType;
        b.feed(qty);
        auto& s = b.prepare(levelOne);
        const int n = s.NumFeeds;
        for (auto* a : {&s.CHO_x, &s.FECHO_x, &s.Protein_x, &s.FEPROT_x, &s.Fat_x, &s.FEFAT_x, &s.FEFP_x,
                        &s.FEFC_x, &s.FEFF_x, &s.pPA_x, &s.pPB1_x, &s.pPB2_x, &s.pPB3_x, &s.pPC_x}) {
            a->redim(1, n);
        }
        for (int i = 1; i <= n; ++i) {
            s.CHO_x[i] = 6000, s.FECHO_x[i] = 1000, s.Protein_x[i] = 2000, s.FEPROT_x[i] = 500;
            s.Fat_x[i] = 300, s.FEFAT_x[i] = 50, s.FEFP_x[i] = 300, s.FEFC_x[i] = 800, s.FEFF_x[i] = 20;
            s.pPA_x[i] = 5, s.pPB1_x[i] = 5, s.pPB2_x[i] = 5, s.pPB3_x[i] = 3, s.pPC_x[i] = 2;
        }
        return s;
    }
    void run() { b.engine().EnergyLevel2(*b.group, b.feeds()); }
};

TEST(EnergyLevel2, WorkedExampleOfOneFeed) {
    Energy e(1);
    auto& s = e.setUp("Growing/Finishing", {10});
    e.run();
    EXPECT_FLOAT_EQ(s.TDN_App_x[1], 7062.5f);
    EXPECT_FLOAT_EQ(s.Frac_TDN_App_x[1], 0.70625f);
    EXPECT_FLOAT_EQ(s.TDN_True_x[1], 7530);
    EXPECT_FLOAT_EQ(s.TotalFracTrueTDN, 0.753f);
    EXPECT_NEAR(s.MEng_x[1], 25.533621f, 1e-4);
    EXPECT_NEAR(s.MEI, 25.533621f, 1e-4);
    EXPECT_NEAR(s.TotalMEConc, 2.5533621f, 1e-5);
    EXPECT_NEAR(s.NEm_Conc_x[1], 1.6531873f, 1e-5);
    EXPECT_NEAR(s.NEg_Conc_x[1], 1.0444477f, 1e-5);
    EXPECT_NEAR(s.NEg_x[1], 10.444477f, 1e-4);
    EXPECT_NEAR(s.TotalNEmConc, 1.6531873f, 1e-5);
    EXPECT_NEAR(s.TotalNElConc, 2.5533621f * 0.644f, 1e-5);
    EXPECT_EQ(e.b.engine().Results().count(), 21);
}

TEST(EnergyLevel2, LactatingCowNetEnergy) {
    Energy e(1);
    auto& s = e.setUp("Lactating Dairy Cow", {10});
    e.run();
    EXPECT_NEAR(s.MEng_x[1], (0.70625 * 4.409 * 1.01 - 0.45) * 10, 1e-4);
    EXPECT_EQ(s.NEg_Conc_x[1], 0);
    EXPECT_EQ(s.NEg_x[1], 0);
    EXPECT_EQ(s.NEm_Conc_x[1], s.NEl_Conc_x[1]);
    EXPECT_EQ(s.TotalNEmConc, s.TotalNElConc);
    const double t = s.TotalMEConc;
    EXPECT_NEAR(s.TotalNEgConc, 1.42 * t - 0.174 * t * t + 0.0122 * t * t * t - 1.65, 1e-5);
}

TEST(EnergyLevel2, FeedsNotFedAndFeedsOfProteinOnly) {
    struct Case {
        const char* name;
        const char* animalType;
        float qty2;
        bool allProtein;
        float meng2, mengConc2;
    } cases[] = {
        {"not fed", "Growing/Finishing", 0, false, 0, 0},
        {"not fed, lactating", "Lactating Dairy Cow", 0, false, 0, 0},
        {"protein only", "Growing/Finishing", 4, true, 0, 0},
        {"protein only, lactating", "Lactating Dairy Cow", 4, true, -0.45f * 4, -0.45f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Energy e(2);
        auto& s = e.setUp(c.animalType, {10, c.qty2});
        if (c.allProtein) s.pPB2_x[2] = 90;  // fractions add up to 105 % of DM
        e.run();
        EXPECT_EQ(s.TDN_App_x[2], 0);
        EXPECT_EQ(s.Frac_TDN_App_x[2], 0);
        EXPECT_EQ(s.TDN_True_x[2], 0);
        EXPECT_EQ(s.Frac_TDN_True_x[2], 0);
        EXPECT_FLOAT_EQ(s.MEng_x[2], c.meng2);
        EXPECT_FLOAT_EQ(s.MEng_Conc_x[2], c.mengConc2);
        EXPECT_FLOAT_EQ(s.MEI, s.MEng_x[1] + s.MEng_x[2]);
        if (c.qty2 == 0) {
            EXPECT_EQ(s.NEl_x[2], 0);
            EXPECT_EQ(s.NEm_Conc_x[2], 0);
        }
    }
}

TEST(EnergyLevel2, NoMetabolizableEnergyAtAll) {
    for (const char* type : {"Growing/Finishing", "Lactating Dairy Cow"}) {
        Energy e(1);
        auto& s = e.setUp(type, {10});
        s.pPB2_x[1] = 90;
        e.run();
        if (std::string(type) == "Growing/Finishing") {
            EXPECT_EQ(s.TotalMEConc, 0);
            EXPECT_FLOAT_EQ(s.TotalNEmConc, -1.12f);
            EXPECT_EQ(s.NEm_Conc_x[1], 0);
            EXPECT_EQ(s.NEg_Conc_x[1], 0);
        }
        const double t = s.TotalMEConc;
        EXPECT_NEAR(s.TotalNEgConc, 1.42 * t - 0.174 * t * t + 0.0122 * t * t * t - 1.65, 1e-5) << type;
    }
}

TEST(EnergyLevel2, MicrobialAshKeepsTheDigestionTotals) {
    Energy e(1);
    e.b.w.settings.MicrobialAsh = true;
    auto& s = e.setUp("Growing/Finishing", {10});
    s.TotalAppTDN = 5000;
    s.MEI = 20;
    e.run();
    EXPECT_EQ(s.TotalAppTDN, 5000);
    EXPECT_EQ(s.MEI, 20);
    EXPECT_FLOAT_EQ(s.TotalFracAppTDN, 0.5f);
    EXPECT_FLOAT_EQ(s.TotalMEConc, 2);
    EXPECT_FLOAT_EQ(s.TotalTrueTDN, 7530);
    EXPECT_FLOAT_EQ(s.TDN_App_x[1], 7062.5f) << "per feed still computed";
}

TEST(EnergyLevel2, LevelOnePublishesNothing) {
    Energy e(1);
    auto& s = e.setUp("Growing/Finishing", {10}, true);
    e.run();
    EXPECT_EQ(e.b.engine().Results().count(), 0);
    EXPECT_GT(s.MEI, 0);
}

}  // namespace
}  // namespace vesk
