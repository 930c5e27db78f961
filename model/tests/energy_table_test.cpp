// Level 2 energy of a four-feed ration (a fed feed, a protein-only feed, a second fed feed and one
// not fed), every published value checked against figures worked out by hand in single precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

struct FeedDigestion {
    float cho, fecho, protein, feprot, fat, fefat, fefp, fefc, feff, pa, pb1, pb2, pb3, pc;
};

// The second feed's protein fractions add up to 101 % of its dry matter.
const FeedDigestion kFeeds[] = {
    {5230.5f, 1480.25f, 1650.75f, 410.5f, 210.3f, 61.7f, 240.2f, 1210.9f, 28.4f, 4.1f, 2.2f, 6.3f, 3.7f,
     1.4f},
    {1310, 260.4f, 2310.2f, 330.8f, 95.5f, 22.1f, 120.6f, 200.3f, 9.9f, 20, 5, 40, 30, 6},
    {6400, 900, 800, 150, 350, 40, 90, 700, 15, 1, 1.5f, 4, 2, 1},
    {3000, 600, 500, 100, 80, 10, 50, 500, 5, 2, 2, 2, 2, 2},
};

struct Expected {
    std::vector<std::pair<std::string, std::vector<double>>> arrays;
    std::vector<std::pair<std::string, double>> totals;
};

void expectClose(double actual, double expected, const std::string& what) {
    EXPECT_LE(std::fabs(actual - expected), 1e-6 * std::max(1.0, std::fabs(expected)))
        << what << ": " << actual << " is not " << expected;
}

void runAndCompare(const char* animalType, const Expected& x) {
    StageBench b{makeFeed("A", {{"DM", 90}}), makeFeed("B", {{"DM", 90}}), makeFeed("C", {{"DM", 90}}),
                 makeFeed("D", {{"DM", 90}})};
    b.group->AnimalType = animalType;
    b.feed({7.35f, 0.42f, 8.1f, 0});
    PeltoState& s = b.prepare();
    for (auto* a : {&s.CHO_x, &s.FECHO_x, &s.Protein_x, &s.FEPROT_x, &s.Fat_x, &s.FEFAT_x, &s.FEFP_x,
                    &s.FEFC_x, &s.FEFF_x, &s.pPA_x, &s.pPB1_x, &s.pPB2_x, &s.pPB3_x, &s.pPC_x})
        a->redim(1, 4);
    for (int i = 1; i <= 4; ++i) {
        const FeedDigestion& f = kFeeds[i - 1];
        s.CHO_x[i] = f.cho, s.FECHO_x[i] = f.fecho, s.Protein_x[i] = f.protein, s.FEPROT_x[i] = f.feprot;
        s.Fat_x[i] = f.fat, s.FEFAT_x[i] = f.fefat, s.FEFP_x[i] = f.fefp, s.FEFC_x[i] = f.fefc;
        s.FEFF_x[i] = f.feff, s.pPA_x[i] = f.pa, s.pPB1_x[i] = f.pb1, s.pPB2_x[i] = f.pb2;
        s.pPB3_x[i] = f.pb3, s.pPC_x[i] = f.pc;
    }
    b.engine().EnergyLevel2(*b.group, b.feeds());
    const ModelResults& r = b.engine().Results();
    ASSERT_EQ(r.count(), 21);
    for (const auto& [key, values] : x.arrays) {
        const ResultArrayView v = r.array(key);
        ASSERT_EQ(v.lbound, 1) << key;
        ASSERT_EQ(v.ubound, 4) << key;
        for (int i = 1; i <= 4; ++i)
            expectClose(v[i], values[static_cast<size_t>(i - 1)], key + " " + std::to_string(i));
    }
    for (const auto& [key, value] : x.totals) expectClose(r.single(key), value, key);
}

TEST(EnergyLevel2Table, FourFeedsForAGrowingAnimal) {
    runAndCompare("Growing/Finishing", {{{"TDN_App(x)", {5324.8501, 0, 6847.5, 0}},
                                         {"Frac_TDN_App(x)", {0.724469423, 0, 0.845370352, 0}},
                                         {"TDN_True(x)", {5839.4248, 0, 7163.75, 0}},
                                         {"Frac_TDN_True(x)", {0.794479549, 0, 0.88441354, 0}},
                                         {"MEng(x)", {19.2513561, 0, 24.7563152, 0}},
                                         {"MEng_Conc(x)", {2.61923218, 0, 3.05633497, 0}},
                                         {"NEl_Conc(x)", {1.68678558, 0, 1.96827972, 0}},
                                         {"NEm_Conc(x)", {1.71028972, 0, 2.07786846, 0}},
                                         {"NEg_Conc(x)", {1.09482491, 0, 1.41293716, 0}},
                                         {"NEl(x)", {12.3978739, 0, 15.9430666, 0}},
                                         {"NEg(x)", {8.04696274, 0, 11.4447918, 0}},
                                         {"NEm(x)", {12.5706291, 0, 16.8307362, 0}}},
                                        {{"TotalAppTDN", 12172.3496},
                                         {"TotalFracAppTDN", 0.767003715},
                                         {"TotalTrueTDN", 13003.1748},
                                         {"TotalFracTrueTDN", 0.819355667},
                                         {"MEI", 44.0076714},
                                         {"TotalMEConc", 2.77301002},
                                         {"TotalNEmConc", 1.84175563},
                                         {"TotalNEgConc", 1.20983076},
                                         {"TotalNElConc", 1.78581846}}});
}

TEST(EnergyLevel2Table, FourFeedsForALactatingDairyCow) {
    runAndCompare("Lactating Dairy Cow", {{{"TDN_App(x)", {5324.8501, 0, 6847.5, 0}},
                                           {"Frac_TDN_True(x)", {0.794479549, 0, 0.88441354, 0}},
                                           {"MEng(x)", {20.4045372, -0.188999996, 26.8475342, 0}},
                                           {"MEng_Conc(x)", {2.77612758, -0.450000018, 3.31451035, 0}},
                                           {"NEl_Conc(x)", {1.78782618, -0.289800018, 2.13454461, 0}},
                                           {"NEm_Conc(x)", {1.78782618, -0.289800018, 2.13454461, 0}},
                                           {"NEg_Conc(x)", {0, 0, 0, 0}},
                                           {"NEl(x)", {13.140522, -0.121716, 17.2898121, 0}},
                                           {"NEg(x)", {0, 0, 0, 0}},
                                           {"NEm(x)", {13.140522, -0.121716, 17.2898121, 0}}},
                                          {{"TotalAppTDN", 12172.3496},
                                           {"MEI", 47.0630722},
                                           {"TotalMEConc", 2.96553683},
                                           {"TotalNEmConc", 1.90980577},
                                           {"TotalNEgConc", 1.34901297},
                                           {"TotalNElConc", 1.90980577}}});
}

}  // namespace
}  // namespace vesk
