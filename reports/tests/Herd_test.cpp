// The whole-herd computations on hand-set group results. The expected figures were worked out
// from the written formulas by tests/data/herd_expected.py, never from the program.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HerdFixture.h"
#include "reports/Herd.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "simulation/Simulation.h"

namespace vesk::reports {
namespace {

using Herd::HerdAnalysisTotals;
using namespace testing::herd;

// Every member by name, so a table of expected figures can check them all.
std::map<std::string, float> membersOf(const HerdAnalysisTotals& t) {
    return {
        {"HerdNumberOfCattle", t.HerdNumberOfCattle},
        {"HerdDailyMilk", t.HerdDailyMilk},
        {"HerdAnnualMilk", t.HerdAnnualMilk},
        {"HerdAvgMilkLactating", t.HerdAvgMilkLactating},
        {"HerdAvgMEBalanceLactating", t.HerdAvgMEBalanceLactating},
        {"HerdAvgMEReqLactating", t.HerdAvgMEReqLactating},
        {"HerdAvgGainGrowing", t.HerdAvgGainGrowing},
        {"HerdAvgSBW", t.HerdAvgSBW},
        {"HerdAvgMEBalanceAll", t.HerdAvgMEBalanceAll},
        {"HerdAvgMEReqAll", t.HerdAvgMEReqAll},
        {"HerdPurchasedFeed", t.HerdPurchasedFeed},
        {"HerdHomeGrownFeed", t.HerdHomeGrownFeed},
        {"HerdDMFed", t.HerdDMFed},
        {"HerdHomeGrownFeedFraction", t.HerdHomeGrownFeedFraction},
        {"HerdPurchasedFeedFraction", t.HerdPurchasedFeedFraction},
        {"HerdRationCost", t.HerdRationCost},
        {"HerdAnnualRationCost", t.HerdAnnualRationCost},
        {"HerdCostPerKgMilk", t.HerdCostPerKgMilk},
        {"HerdCostPerKgGain", t.HerdCostPerKgGain},
        {"HerdPurchasedNFraction", t.HerdPurchasedNFraction},
        {"HerdPurchasedPFraction", t.HerdPurchasedPFraction},
        {"HerdPurchasedKFraction", t.HerdPurchasedKFraction},
        {"HerdExcretedNKg", t.HerdExcretedNKg},
        {"HerdExcretedPKg", t.HerdExcretedPKg},
        {"HerdExcretedKKg", t.HerdExcretedKKg},
        {"HerdFecesNKg", t.HerdFecesNKg},
        {"HerdFecesPKg", t.HerdFecesPKg},
        {"HerdFecesKKg", t.HerdFecesKKg},
        {"HerdUrineNKg", t.HerdUrineNKg},
        {"HerdUrinePKg", t.HerdUrinePKg},
        {"HerdUrineKKg", t.HerdUrineKKg},
        {"HerdProductNKg", t.HerdProductNKg},
        {"HerdProductPKg", t.HerdProductPKg},
        {"HerdProductKKg", t.HerdProductKKg},
        {"HerdNEfficiency", t.HerdNEfficiency},
        {"HerdPEfficiency", t.HerdPEfficiency},
        {"HerdKEfficiency", t.HerdKEfficiency},
        {"HerdHomeGrownNKg", t.HerdHomeGrownNKg},
        {"HerdHomeGrownPKg", t.HerdHomeGrownPKg},
        {"HerdHomeGrownKKg", t.HerdHomeGrownKKg},
        {"HerdNetExcretedNKg", t.HerdNetExcretedNKg},
        {"HerdNetExcretedPKg", t.HerdNetExcretedPKg},
        {"HerdNetExcretedKKg", t.HerdNetExcretedKKg},
        {"HerdTotalManureKg", t.HerdTotalManureKg},
        {"HerdFecalOutputKg", t.HerdFecalOutputKg},
        {"HerdUrineOutputKg", t.HerdUrineOutputKg},
    };
}

void expectClose(float actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 2e-6 * std::max(1.0, std::fabs(expected))) << what;
}

void expectMembers(const HerdAnalysisTotals& t, const std::vector<std::pair<const char*, double>>& expected) {
    const auto members = membersOf(t);
    ASSERT_EQ(members.size(), expected.size());
    for (const auto& [name, value] : expected) {
        ASSERT_TRUE(members.count(name)) << name;
        expectClose(members.at(name), value, name);
    }
}

TEST(WholeHerdAnalysis, DairyAndGrowingGroupsOfDifferentSizesAndDays) {
    const auto herd = herdOf({kDairy, kGrowing});
    expectMembers(Herd::WholeHerdAnalysis(herd), {{"HerdNumberOfCattle", 150},
                                                  {"HerdDailyMilk", 3000},
                                                  {"HerdAnnualMilk", 900000},
                                                  {"HerdAvgMilkLactating", 30},
                                                  {"HerdAvgMEBalanceLactating", 2},
                                                  {"HerdAvgMEReqLactating", 40},
                                                  {"HerdAvgGainGrowing", 1.2},
                                                  {"HerdAvgSBW", 533.333333},
                                                  {"HerdAvgMEBalanceAll", 1.4},
                                                  {"HerdAvgMEReqAll", 36},
                                                  {"HerdPurchasedFeed", 1750},
                                                  {"HerdHomeGrownFeed", 1050},
                                                  {"HerdDMFed", 2800},
                                                  {"HerdHomeGrownFeedFraction", 0.375},
                                                  {"HerdPurchasedFeedFraction", 0.625},
                                                  {"HerdRationCost", 600},
                                                  {"HerdAnnualRationCost", 165000},
                                                  {"HerdCostPerKgMilk", 0.2},
                                                  {"HerdCostPerKgGain", 10},
                                                  {"HerdPurchasedNFraction", 0.653846154},
                                                  {"HerdPurchasedPFraction", 0.657142857},
                                                  {"HerdPurchasedKFraction", 0.323076923},
                                                  {"HerdExcretedNKg", 13125},
                                                  {"HerdExcretedPKg", 1650},
                                                  {"HerdExcretedKKg", 8175},
                                                  {"HerdFecesNKg", 5025},
                                                  {"HerdFecesPKg", 1477.5},
                                                  {"HerdFecesKKg", 1950},
                                                  {"HerdUrineNKg", 8100},
                                                  {"HerdUrinePKg", 172.5},
                                                  {"HerdUrineKKg", 6225},
                                                  {"HerdProductNKg", 5625},
                                                  {"HerdProductPKg", 975},
                                                  {"HerdProductKKg", 1455},
                                                  {"HerdNEfficiency", 0.3},
                                                  {"HerdPEfficiency", 0.371428571},
                                                  {"HerdKEfficiency", 0.151090343},
                                                  {"HerdHomeGrownNKg", 6750},
                                                  {"HerdHomeGrownPKg", 900},
                                                  {"HerdHomeGrownKKg", 6600},
                                                  {"HerdNetExcretedNKg", 6375},
                                                  {"HerdNetExcretedPKg", 750},
                                                  {"HerdNetExcretedKKg", 1575},
                                                  {"HerdTotalManureKg", 1987500},
                                                  {"HerdFecalOutputKg", 1312500},
                                                  {"HerdUrineOutputKg", 675000}});
}

TEST(WholeHerdAnalysis, LactatingBeefGroupAddsNoMilkProduct) {
    const auto herd = herdOf({kDairy, kGrowing, kBeef});
    expectMembers(Herd::WholeHerdAnalysis(herd), {{"HerdNumberOfCattle", 190},
                                                  {"HerdDailyMilk", 3320},
                                                  {"HerdAnnualMilk", 964000},
                                                  {"HerdAvgMilkLactating", 23.7142857},
                                                  {"HerdAvgMEBalanceLactating", 1.68421053},
                                                  {"HerdAvgMEReqLactating", 36.8421053},
                                                  {"HerdAvgGainGrowing", 1.2},
                                                  {"HerdAvgSBW", 536.842105},
                                                  {"HerdAvgMEBalanceAll", 1.24175824},
                                                  {"HerdAvgMEReqAll", 34.0659341},
                                                  {"HerdPurchasedFeed", 1950},
                                                  {"HerdHomeGrownFeed", 1450},
                                                  {"HerdDMFed", 3400},
                                                  {"HerdHomeGrownFeedFraction", 0.426470588},
                                                  {"HerdPurchasedFeedFraction", 0.573529412},
                                                  {"HerdRationCost", 680},
                                                  {"HerdAnnualRationCost", 181000},
                                                  {"HerdCostPerKgMilk", 0.204819277},
                                                  {"HerdCostPerKgGain", 11.3333333},
                                                  {"HerdPurchasedNFraction", 0.600456621},
                                                  {"HerdPurchasedPFraction", 0.612903226},
                                                  {"HerdPurchasedKFraction", 0.31277533},
                                                  {"HerdExcretedNKg", 14885},
                                                  {"HerdExcretedPKg", 1890},
                                                  {"HerdExcretedKKg", 9615},
                                                  {"HerdFecesNKg", 5825},
                                                  {"HerdFecesPKg", 1701.5},
                                                  {"HerdFecesKKg", 2270},
                                                  {"HerdUrineNKg", 9060},
                                                  {"HerdUrinePKg", 188.5},
                                                  {"HerdUrineKKg", 7345},
                                                  {"HerdProductNKg", 5785},
                                                  {"HerdProductPKg", 991},
                                                  {"HerdProductKKg", 1463},
                                                  {"HerdNEfficiency", 0.279874214},
                                                  {"HerdPEfficiency", 0.343977785},
                                                  {"HerdKEfficiency", 0.132063549},
                                                  {"HerdHomeGrownNKg", 8750},
                                                  {"HerdHomeGrownPKg", 1140},
                                                  {"HerdHomeGrownKKg", 7800},
                                                  {"HerdNetExcretedNKg", 6135},
                                                  {"HerdNetExcretedPKg", 750},
                                                  {"HerdNetExcretedKKg", 1815},
                                                  {"HerdTotalManureKg", 2267500},
                                                  {"HerdFecalOutputKg", 1512500},
                                                  {"HerdUrineOutputKg", 755000}});
}

GroupSpec plain(const char* name, const char* type, int16_t head, int16_t days) {
    GroupSpec s{};
    s.name = name;
    s.type = type;
    s.head = head;
    s.days = days;
    return s;
}

TEST(WholeHerdAnalysis, WrittenExamples) {
    // Two groups of 10 head fed 100 and 300 days with ME balances of +1 and -1.
    GroupSpec a = plain("a", "Dry Cow", 10, 100), b = plain("b", "Dry Cow", 10, 300);
    a.meDiff = 1;
    b.meDiff = -1;
    EXPECT_FLOAT_EQ(Herd::WholeHerdAnalysis(herdOf({a, b})).HerdAvgMEBalanceAll, -0.5f);

    // Every growing head counts in the divisor of the average gain.
    GroupSpec still = plain("still", "Growing/Finishing", 50, 100),
              gaining = plain("gaining", "Growing/Finishing", 50, 100);
    gaining.lwg = 1.2f;
    EXPECT_FLOAT_EQ(Herd::WholeHerdAnalysis(herdOf({still, gaining})).HerdAvgGainGrowing, 0.6f);

    // 400 of 500 g purchased: 0.8 for groups of equal size and days.
    GroupSpec n1 = plain("n1", "Dry Cow", 20, 100), n2 = plain("n2", "Dry Cow", 20, 100);
    n1.nFeed = 400;
    n1.nPurchased = 400;
    n2.nFeed = 100;
    EXPECT_FLOAT_EQ(Herd::WholeHerdAnalysis(herdOf({n1, n2})).HerdPurchasedNFraction, 0.8f);
    // Weighted by head x days: 10 head x 100 days buying all, 30 head x 100 days buying none.
    n1.head = 10;
    n2.head = 30;
    // (400 x 1000) / (400 x 1000 + 100 x 3000) = 4 / 7
    EXPECT_FLOAT_EQ(Herd::WholeHerdAnalysis(herdOf({n1, n2})).HerdPurchasedNFraction, 4.0f / 7.0f);
}

TEST(WholeHerdAnalysis, DryHerdHasNoLactatingOrGrowingFigures) {
    GroupSpec dry = kDairy;
    dry.type = "Dry Cow";
    dry.milk = 0;
    const auto t = Herd::WholeHerdAnalysis(herdOf({dry}));
    EXPECT_EQ(t.HerdNumberOfCattle, 100);
    EXPECT_EQ(t.HerdAvgSBW, 600);
    EXPECT_EQ(t.HerdAvgMEBalanceAll, 2);
    EXPECT_EQ(t.HerdAvgMilkLactating, 0);
    EXPECT_EQ(t.HerdAvgMEBalanceLactating, 0);
    EXPECT_EQ(t.HerdAvgMEReqLactating, 0);
    EXPECT_EQ(t.HerdAvgGainGrowing, 0);
    EXPECT_EQ(t.HerdCostPerKgGain, 0);
    EXPECT_EQ(t.HerdCostPerKgMilk, 0);
}

TEST(WholeHerdAnalysis, SevenGroupsOfFiveThousandHeadDoNotOverflow) {
    // 35,000 lactating and 35,000 growing head: more than a 16-bit count holds.
    AnimalGroupCollection herd;
    for (int i = 0; i < 14; ++i) {
        const bool lactating = i < 7;
        GroupSpec s = plain("", lactating ? "Lactating Dairy Cow" : "Growing/Finishing", 5000, 365);
        s.meReq = 30;
        s.milk = lactating ? 20 : 0;
        s.lwg = lactating ? 0 : 1;
        herd.add(makeGroup(s), "g" + std::to_string(i));
    }
    const auto t = Herd::WholeHerdAnalysis(herd);
    EXPECT_EQ(t.HerdNumberOfCattle, 70000);
    EXPECT_FLOAT_EQ(t.HerdAvgMilkLactating, 20.0f);
    EXPECT_FLOAT_EQ(t.HerdAvgGainGrowing, 1.0f);
    EXPECT_FLOAT_EQ(t.HerdAvgMEReqLactating, 30.0f);
    EXPECT_FLOAT_EQ(t.HerdAvgMEReqAll, 30.0f);
    EXPECT_FLOAT_EQ(t.HerdCostPerKgGain, 0.0f);
}

TEST(WholeHerdAnalysis, EveryMemberIsAssignedAnew) {
    // A rendering with lactating groups, then one without: nothing of the first stays.
    const auto first = Herd::WholeHerdAnalysis(herdOf({kDairy}));
    EXPECT_GT(first.HerdAvgMilkLactating, 0);
    const auto second = Herd::WholeHerdAnalysis(herdOf({kGrowing}));
    EXPECT_EQ(second.HerdAvgMilkLactating, 0);
    EXPECT_EQ(second.HerdAvgMEBalanceLactating, 0);
}

TEST(WholeHerdAnalysis, GroupWithoutResultsReadsZero) {
    AnimalGroupCollection herd;
    auto g = std::make_shared<AnimalGroupClass>();
    g->AnimalType = "Dry Cow";
    g->NumberInGroup = 5;
    g->DaysToFeed = 10;
    herd.add(g, "never run");
    const auto t = Herd::WholeHerdAnalysis(herd);
    EXPECT_EQ(t.HerdNumberOfCattle, 5);
    EXPECT_EQ(t.HerdAvgMEReqAll, 0);
    EXPECT_EQ(t.HerdExcretedKKg, 0);
}

// The 37 figures of each fixture group, in their fixed order.
std::vector<float> figuresOf(const Herd::GroupExcretionFigures& x) {
    return {x.CostPerKgMilk,      x.CostPerKgGain,      x.PurchasedFeedFraction, x.HomeGrownFeedFraction,
            x.PurchasedNFraction, x.PurchasedPFraction, x.PurchasedKFraction,    x.HomeGrownNKg,
            x.HomeGrownPKg,       x.HomeGrownKKg,       x.ManureNFraction,       x.ManurePFraction,
            x.ManureKFraction,    x.ExcretedNPerKgMilk, x.ExcretedPPerKgMilk,    x.ExcretedKPerKgMilk,
            x.ExcretedNPerKgGain, x.ExcretedPPerKgGain, x.ExcretedKPerKgGain,    x.ProductToExcretedN,
            x.ProductToExcretedP, x.ProductToExcretedK, x.ExcretedNKg,           x.UrineNKg,
            x.FecesNKg,           x.ProductNKg,         x.ExcretedPKg,           x.UrinePKg,
            x.FecesPKg,           x.ProductPKg,         x.ExcretedKKg,           x.UrineKKg,
            x.FecesKKg,           x.ProductKKg,         x.TotalManureKg,         x.FecalOutputKg,
            x.UrineOutputKg};
}

TEST(GroupExcretionAnalysis, FiguresOfEachGroup) {
    const auto arrays = Herd::GroupExcretionAnalysis(herdOf({kDairy, kGrowing, kBeef}));
    ASSERT_EQ(arrays.size(), 3u);
    const std::vector<std::vector<double>> expected = {
        {0.166666667, 0,     0.625,       0.375,      0.666666667, 0.625,      0.333333333, 6000, 900,  6000,
         0.666666667, 0.625, 0.833333333, 13.3333333, 1.66666667,  8.33333333, 2000,        250,  1250, 0.45,
         0.62,        0.192, 12000,       7500,       4500,        5400,       1500,        150,  1350, 930,
         7500,        5700,  1800,        1440,       1800000,     1200000,    600000},
        {0,    1.66666667,   0.625, 0.375, 0.5,    1,      0.2,  750,        0,     600,
         0.75, 0.666666667,  0.9,   0,     0,      0,      125,  16.6666667, 75,    0.2,
         0.3,  0.0222222222, 1125,  600,   525,    225,    150,  22.5,       127.5, 45,
         675,  525,          150,   15,    187500, 112500, 75000},
        // The beef cows' milk goes to their calves: no product.
        {0.25,
         0,
         0.333333333,
         0.666666667,
         0.166666667,
         0.25,
         0.25,
         2000,
         240,
         1200,
         0.733333333,
         0.75,
         0.9,
         27.5,
         3.75,
         22.5,
         0,
         0,
         0,
         0.0909090909,
         0.0666666667,
         0.00555555556,
         1760,
         960,
         800,
         160,
         240,
         16,
         224,
         16,
         1440,
         1120,
         320,
         8,
         280000,
         200000,
         80000},
    };
    for (size_t g = 0; g < 3; ++g) {
        const auto actual = figuresOf(arrays[g]);
        ASSERT_EQ(actual.size(), 37u);
        for (size_t k = 0; k < 37; ++k)
            expectClose(actual[k], expected[g][k],
                        "group " + std::to_string(g + 1) + " figure " + std::to_string(k + 1));
    }
}

TEST(GroupExcretionAnalysis, ProductRowsAddUpToTheHerdProduct) {
    const auto herd = herdOf({kDairy, kGrowing, kBeef});
    const auto t = Herd::WholeHerdAnalysis(herd);
    const auto x = Herd::GroupExcretionAnalysis(herd);
    double n = 0, p = 0, k = 0;
    for (const auto& g : x) {
        n += g.ProductNKg;
        p += g.ProductPKg;
        k += g.ProductKKg;
    }
    EXPECT_NEAR(n, t.HerdProductNKg, 0.5);
    EXPECT_NEAR(p, t.HerdProductPKg, 0.5);
    EXPECT_NEAR(k, t.HerdProductKKg, 0.5);
}

TEST(GroupExcretionAnalysis, GuardsAndSigns) {
    // A steer that loses weight: a negative cost of gain, no excretion per kg of gain.
    GroupSpec losing = kGrowing;
    losing.lwg = -0.5f;
    // A group without head: amounts over the period 0, fractions from the per-head values.
    GroupSpec empty = kDairy;
    empty.head = 0;
    // No K excreted.
    GroupSpec noK = kGrowing;
    noK.name = "No K";
    noK.kExcreted = 0;
    const auto x = Herd::GroupExcretionAnalysis(herdOf({losing, empty, noK}));
    EXPECT_FLOAT_EQ(x[0].CostPerKgGain, 100.0f / (50 * -0.5f));
    EXPECT_EQ(x[0].ExcretedNPerKgGain, 0);
    EXPECT_EQ(x[1].CostPerKgMilk, 0);
    EXPECT_EQ(x[1].ExcretedNKg, 0);
    EXPECT_EQ(x[1].TotalManureKg, 0);
    EXPECT_FLOAT_EQ(x[1].ManureNFraction, 400.0f / 600);
    EXPECT_EQ(x[2].ProductToExcretedK, 0);
    EXPECT_EQ(x[2].ManureKFraction, 0);
}

TEST(FeedRequirements, TonnesAsFedOverEachFeedingPeriod) {
    FeedCollection feeds;
    const std::pair<const char*, float> kFeeds[] = {
        {"Silage", 50}, {"Water only", 0}, {"Corn", 90}, {"Unfed", 88}};
    for (const auto& [name, dm] : kFeeds) {
        auto f = std::make_shared<FeedClass>();
        f->FeedName = name;
        f->DM = dm;
        feeds.add(f, name);
    }
    AnimalGroupCollection groups;
    const struct {
        const char* name;
        int16_t head, days;
        float silage, water, corn;
    } kGroups[] = {{"Ten", 10, 100, 2, 1, 0.9f}, {"Twenty", 20, 50, 2, 0, 1.8f}, {"Nobody", 0, 100, 5, 0, 5}};
    for (const auto& s : kGroups) {
        auto g = std::make_shared<AnimalGroupClass>();
        g->Name = s.name;
        g->NumberInGroup = s.head;
        g->DaysToFeed = s.days;
        g->QtyFed.add(s.silage, "Silage");
        g->QtyFed.add(s.water, "Water only");
        g->QtyFed.add(s.corn, "Corn");
        g->QtyFed.add(0, "Unfed");
        groups.add(g, s.name);
    }
    const auto t = Herd::FeedRequirements(groups, feeds);
    // 2 kg DM of a 50 % DM feed, 10 head, 100 days: 4.0 t as fed.
    EXPECT_FLOAT_EQ(t.GroupFeedTonnes[0][0], 4.0f);
    EXPECT_FLOAT_EQ(t.GroupFeedTonnes[1][0], 4.0f);  // twice the head, half the days
    EXPECT_EQ(t.GroupFeedTonnes[0][1], 0);           // a feed of 0 % DM gives nothing
    EXPECT_FLOAT_EQ(t.GroupFeedTonnes[0][2], 1.0f);  // 0.9 / 0.9 x 10 / 1000 x 100
    EXPECT_FLOAT_EQ(t.GroupFeedTonnes[1][2], 2.0f);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(t.GroupFeedTonnes[2][f], 0) << f;
    EXPECT_EQ(t.FeedTonnes[3], 0);
    EXPECT_FLOAT_EQ(t.GroupTonnes[0], 5.0f);
    EXPECT_FLOAT_EQ(t.GroupTonnes[1], 6.0f);
    EXPECT_FLOAT_EQ(t.FeedTonnes[0], 8.0f);
    EXPECT_FLOAT_EQ(t.FeedTonnes[2], 3.0f);
    EXPECT_FLOAT_EQ(t.HerdTonnes, 11.0f);

    // A ration that lacks a feed of the simulation is a broken record: a failure, not a guess.
    groups.item(1)->QtyFed.remove("Corn");
    try {
        Herd::FeedRequirements(groups, feeds);
        FAIL() << "no failure";
    } catch (const ReportFailure& f) {
        EXPECT_EQ(f.objectName, "WholeHerdComputations");
        EXPECT_EQ(f.procedureName, "FeedRequirements");
    }
}

}  // namespace
}  // namespace vesk::reports
