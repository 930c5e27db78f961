#pragma once

// Groups with hand-set model results for the whole-herd tests: a lactating dairy group, a
// growing group and a lactating beef group of different sizes and feeding periods. Their herd
// figures are worked out in tests/data/herd_expected.py.

#include <initializer_list>
#include <memory>

#include "simulation/AnimalGroupClass.h"
#include "simulation/Simulation.h"

namespace vesk::reports::testing::herd {

struct Minerals {
    float p, k;
};

// The results a model run would leave, set by hand. Mineral pairs are elements 1 (P) and 3 (K).
struct GroupSpec {
    const char* name;
    const char* type;
    int16_t head, days;
    float milk, lwg, sbw, meDiff, meReq;
    float purchased, homeGrown, dmFed, cost;
    float nFeed, nPurchased, pFeed, pPurchased, kFeed, kPurchased;
    float nExcreted, nFecal, nUrinary, nRetained, nMaintRetained, nLactRetained, pManure, kExcreted;
    Minerals fecal, feedFecal, urinary, excessUrinary, pregnancy, lactation, growth;
    float manure, feces, urine;
};

inline const GroupSpec kDairy{"Dairy",  "Lactating Dairy Cow",
                              100,      300,
                              30,       0.2f,
                              600,      2,
                              40,       1500,
                              900,      2400,
                              500,      600,
                              400,      0.08f,
                              0.05f,    0.3f,
                              0.1f,     400,
                              150,      250,
                              200,      20,
                              150,      50,
                              250,      {30, 40},
                              {15, 20}, {3, 150},
                              {2, 40},  {1, 1},
                              {28, 45}, {2, 2},
                              60,       40,
                              20};
inline const GroupSpec kGrowing{"Steers", "Growing/Finishing",
                                50,       150,
                                0,        1.2f,
                                400,      -1,
                                20,       250,
                                150,      400,
                                100,      200,
                                100,      0.03f,
                                0.03f,    0.1f,
                                0.02f,    150,
                                70,       80,
                                40,       10,
                                0,        20,
                                90,       {12, 15},
                                {5, 5},   {2, 60},
                                {1, 10},  {0, 0},
                                {0, 0},   {6, 2},
                                25,       15,
                                10};
inline const GroupSpec kBeef{"Beef cows", "Lactating Beef Cow",
                             40,          200,
                             8,           0,
                             550,         0.5f,
                             25,          200,
                             400,         600,
                             80,          300,
                             50,          0.04f,
                             0.01f,       0.2f,
                             0.05f,       220,
                             100,         120,
                             70,          10,
                             40,          30,
                             180,         {20, 30},
                             {8, 10},     {1, 100},
                             {1, 40},     {2, 1},
                             {6, 12},     {0, 0},
                             35,          25,
                             10};

inline basic::BoundedArray<float> minerals(Minerals m) {
    basic::BoundedArray<float> a(0, 16);
    a[1] = m.p;
    a[3] = m.k;
    return a;
}

inline std::shared_ptr<AnimalGroupClass> makeGroup(const GroupSpec& s) {
    auto g = std::make_shared<AnimalGroupClass>();
    g->Name = s.name;
    g->AnimalType = s.type;
    g->NumberInGroup = s.head;
    g->DaysToFeed = s.days;
    g->MilkProduction = s.milk;
    g->LWG = s.lwg;
    g->SBW = s.sbw;
    g->MEDiff_x.redim(0, 5);
    g->MEDiff_x[0] = s.meDiff;
    g->MEReq_x.redim(0, 5);
    g->MEReq_x[0] = s.meReq;
    g->TotalGroupPurchasedFeed = s.purchased;
    g->TotalGroupHomeGrownFeed = s.homeGrown;
    g->TotalGroupDMFed = s.dmFed;
    g->TotalRationCost = s.cost;
    g->GroupRationCost = s.cost;
    g->N_Feed_Total = s.nFeed;
    g->Purchased_N_Feed_Total = s.nPurchased;
    g->P_Feed_Total = s.pFeed;
    g->Purchased_P_Feed_Total = s.pPurchased;
    g->K_Feed_Total = s.kFeed;
    g->Purchased_K_Feed_Total = s.kPurchased;
    g->Total_N_Excretion = s.nExcreted;
    g->Total_Fecal_N = s.nFecal;
    g->Total_Urinary_N = s.nUrinary;
    g->Total_N_Retained = s.nRetained;
    g->Maintenance_N_Retained = s.nMaintRetained;
    g->Lactation_N_Retained = s.nLactRetained;
    g->P_Manure = s.pManure;
    g->MinExcretion_x = minerals({0, s.kExcreted});
    g->MinFecal_x = minerals(s.fecal);
    g->MinFeedFecal_x = minerals(s.feedFecal);
    g->MinUrinary_x = minerals(s.urinary);
    g->MinExcessUrinary_x = minerals(s.excessUrinary);
    g->MinPregnancy_x = minerals(s.pregnancy);
    g->MinLactation_x = minerals(s.lactation);
    g->MinGrowth_x = minerals(s.growth);
    g->TotalManure = s.manure;
    g->TotalFecalOutput = s.feces;
    g->TotalUrineOutput = s.urine;
    return g;
}

inline AnimalGroupCollection herdOf(std::initializer_list<GroupSpec> specs) {
    AnimalGroupCollection c;
    for (const auto& s : specs) c.add(makeGroup(s), s.name);
    return c;
}

}  // namespace vesk::reports::testing::herd
