#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <functional>
#include <vector>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

FeedClass workedFeed() {
    FeedClass f =
        makeFeed("Worked", {{"NDF", 40},          {"eNDF", 50},     {"Forage", 100},      {"CP", 20},
                            {"Fat", 5},           {"Ash", 10},      {"Lignin", 10},       {"NDFIP", 20},
                            {"ADFIP", 5},         {"SolP", 30},     {"NPN", 50},          {"Starch", 60},
                            {"DM", 50},           {"Cost", 200},    {"Starch_DM", 17.4f}, {"Sugar", 2},
                            {"Lactic", 1},        {"Acetic", 0.5f}, {"Propionic", 0.25f}, {"Butyric", 0.1f},
                            {"IsoButyric", 0.05f}});
    return f;
}

TEST(RationComposition, WorkedExampleOfOneFeed) {
    StageBench b({workedFeed()});
    b.group->SBW = 500;
    b.group->NumberInGroup = 10;
    b.feed({10});
    auto& s = b.prepare();
    b.engine().RationComposition(*b.group, b.feeds());

    struct Value {
        const char* name;
        float actual, expected;
    } values[] = {
        {"NDF(1)", s.NDF_x[1], 4},
        {"eNDF(1)", s.eNDF_x[1], 2},
        {"Forage(1)", s.Forage_x[1], 10},
        {"CP(1)", s.CP_x[1], 2},
        {"Sugar(1)", s.Sugar_x[1], 0.2f},
        {"IsoButyric(1)", s.IsoButyric_x[1], 0.005f},
        {"TotalLigninDM", s.TotalLigninDM, 4},
        {"TotalLigninNDF", s.TotalLigninNDF, 10},
        {"TotalForageNDF_BW", s.TotalForageNDF_BW, 0.8f},
        {"ForageConc", s.ForageConc, 1},
        {"NDFConc", s.NDFConc, 0.4f},
        {"eNDFConc", s.eNDFConc, 0.2f},
        {"eNDF_to_NDF_Conc", s.eNDF_to_NDF_Conc, 0.5f},
        {"pCHO", s.pCHO_x[1], 65},
        {"pCC", s.pCC_x[1], 9.6f},
        {"pCB2", s.pCB2_x[1], 26.4f},
        {"pNFC", s.pNFC_x[1], 29},
        {"pCB1", s.pCB1_x[1], 17.4f},
        {"pCA", s.pCA_x[1], 11.6f},
        {"CHO", s.CHO_x[1], 6500},
        {"CB2", s.CB2_x[1], 2640},
        {"CC", s.CC_x[1], 960},
        {"pPA", s.pPA_x[1], 3},
        {"pPB1", s.pPB1_x[1], 3},
        {"pPC", s.pPC_x[1], 1},
        {"pPB3", s.pPB3_x[1], 3},
        {"pPB2", s.pPB2_x[1], 10},
        {"pProtein", s.pProtein_x[1], 20},
        {"PA", s.PA_x[1], 300},
        {"PB2", s.PB2_x[1], 1000},
        {"Protein", s.Protein_x[1], 2000},
        {"Fat", s.Fat_x[1], 500},
        {"Ash", s.Ash_x[1], 1000},
        {"TotalProtein", s.TotalProtein, 2000},
        {"pTotalProtein", s.pTotalProtein, 20},
        {"TotalCHO", s.TotalCHO, 6500},
        {"TotalFat", s.TotalFat, 500},
        {"IndFeedCost", s.IndFeedCost_x[1], 4},
        {"GrpFeedCost", s.GrpFeedCost_x[1], 40},
        {"TotalFeedCostPerTon", s.TotalFeedCostPerTon, 400},
        {"TotalRationCost", s.TotalRationCost, 40},
        {"GroupRationCost", s.GroupRationCost, 40},
        {"TotalGroupPurchasedFeed", s.TotalGroupPurchasedFeed, 100},
        {"TotalGroupHomeGrownFeed", s.TotalGroupHomeGrownFeed, 0},
        {"TotalGroupDMFed", s.TotalGroupDMFed, 100},
    };
    for (const auto& v : values)
        EXPECT_NEAR(v.actual, v.expected, 1e-4 * (1 + std::abs(v.expected))) << v.name;
    EXPECT_EQ(b.engine().Results().count(), 67);
    EXPECT_EQ(b.engine().Results().keyAt(30), "pCHO(x)");
}

// Guards and clamps, each shown by a one- or two-feed ration.
TEST(RationComposition, GuardsAndClamps) {
    struct Case {
        const char* name;
        std::vector<FeedClass> feeds;
        std::vector<float> qty;
        float sbw;
        std::function<void(const PeltoState&)> check;
    };
    const FeedClass base = workedFeed();
    auto with = [&](std::initializer_list<std::pair<const char*, float>> changes, const char* name = "F") {
        FeedClass f = base;
        f.FeedName = name;
        for (const auto& [field, value] : changes) findField(feedFields(), field)->single(f) = value;
        return f;
    };
    auto homeGrown = [](FeedClass f) {
        f.HomeGrown = true;
        return f;
    };
    const Case cases[] = {
        {"a feed not fed keeps its percentages",
         {base, with({}, "G")},
         {5, 0},
         500,
         [](const PeltoState& s) {
             EXPECT_EQ(s.NDF_x[2], 0);
             EXPECT_EQ(s.CHO_x[2], 0);
             EXPECT_EQ(s.IndFeedCost_x[2], 0);
             EXPECT_FLOAT_EQ(s.pCHO_x[2], 65);
             EXPECT_FLOAT_EQ(s.TotalForageNDF_BW, 2.0f / 500 * 100);
         }},
        {"a fed feed without forage adds no forage NDF",
         {base, with({{"Forage", 0}}, "G")},
         {5, 5},
         500,
         [](const PeltoState& s) { EXPECT_FLOAT_EQ(s.TotalForageNDF_BW, 0.4f); }},
        {"no body weight", {base}, {5}, 0, [](const PeltoState& s) { EXPECT_EQ(s.TotalForageNDF_BW, 0); }},
        {"a ration without NDF",
         {with({{"NDF", 0}})},
         {5},
         500,
         [](const PeltoState& s) {
             EXPECT_EQ(s.TotalLigninNDF, 0);
             EXPECT_EQ(s.eNDF_to_NDF_Conc, 0);
         }},
        {"CP, fat and ash above 100",
         {with({{"CP", 60}, {"Fat", 30}, {"Ash", 20}})},
         {5},
         500,
         [](const PeltoState& s) {
             EXPECT_EQ(s.pCHO_x[1], 0);
             EXPECT_EQ(s.pNFC_x[1], 0);
             EXPECT_EQ(s.pCB1_x[1], 0);
             EXPECT_EQ(s.pCA_x[1], 0);
         }},
        {"insoluble protein and lignin above NDF",
         {with({{"NDF", 5}, {"NDFIP", 50}})},
         {5},
         500,
         [](const PeltoState& s) { EXPECT_EQ(s.pCB2_x[1], 0); }},
        {"ADFIP above NDFIP",
         {with({{"ADFIP", 30}})},
         {5},
         500,
         [](const PeltoState& s) { EXPECT_EQ(s.pPB3_x[1], 0); }},
        {"NPN above 100",
         {with({{"NPN", 150}})},
         {5},
         500,
         [](const PeltoState& s) {
             EXPECT_EQ(s.pPB1_x[1], 0);
             EXPECT_FLOAT_EQ(s.pPA_x[1], 9);  // not clamped: above the soluble protein
         }},
        {"a negative quantity",
         {base, with({}, "G")},
         {5, -1},
         500,
         [](const PeltoState& s) {
             EXPECT_FLOAT_EQ(s.CHO_x[2], -650);
             EXPECT_FLOAT_EQ(s.CB2_x[2], -264);
             EXPECT_EQ(s.PA_x[2], 0);
             EXPECT_EQ(s.Protein_x[2], 0);
             EXPECT_EQ(s.Fat_x[2], 0);
             EXPECT_EQ(s.Ash_x[2], 0);
         }},
        {"two cost totals agree",
         {base, homeGrown(with({{"Cost", 333.3f}, {"DM", 87}}, "G"))},
         {7.3f, 2.9f},
         500,
         [](const PeltoState& s) {
             EXPECT_NEAR(s.TotalRationCost, s.TotalGrpFeedCost, 1e-6 * s.TotalRationCost);
             EXPECT_EQ(s.GroupRationCost, s.TotalRationCost);
             EXPECT_FLOAT_EQ(s.TotalGroupHomeGrownFeed, 29.0f);
             EXPECT_FLOAT_EQ(s.TotalGroupPurchasedFeed, 73.0f);
             EXPECT_FLOAT_EQ(s.TotalGroupDMFed, 102.0f);
             EXPECT_FLOAT_EQ(s.IndFeedCost_x[1], 2.92f);
             EXPECT_FLOAT_EQ(s.IndFeedCost_x[2], 1.111f);
             EXPECT_FLOAT_EQ(s.GrpFeedCost_x[2], 11.11f);
             EXPECT_FLOAT_EQ(s.TotalIndFeedCost, 4.031f);
             EXPECT_FLOAT_EQ(s.TotalRationCost, 40.31f);
             // Each feed's share of a tonne of ration dry matter.
             EXPECT_FLOAT_EQ(s.TotalFeedCostPerTon, 395.19608f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageBench b({});
        for (const auto& f : c.feeds) {
            b.w.sim.FeedsCollection.add(std::make_shared<FeedClass>(f), f.FeedName);
            b.group->QtyFed.add(0.0f, f.FeedName);
        }
        for (size_t i = 0; i < c.qty.size(); ++i) b.group->QtyFed.item(static_cast<int>(i + 1)) = c.qty[i];
        b.group->SBW = c.sbw;
        b.group->NumberInGroup = 10;
        auto& s = b.prepare();
        b.engine().RationComposition(*b.group, b.feeds());
        c.check(s);
    }
}


// Every published figure of a run, bit for bit, by key; a per-feed array up to `feeds` elements.
std::map<std::string, std::vector<uint32_t>> figures(const ModelResults& r, int feeds) {
    std::map<std::string, std::vector<uint32_t>> out;
    for (int i = 1; i <= r.count(); ++i) {
        const std::string key(r.keyAt(i));
        auto& bits = out[key];
        switch (r.kindAt(i)) {
            case ResultKind::Single:
                bits.push_back(std::bit_cast<uint32_t>(r.single(key)));
                break;
            case ResultKind::Long:
                bits.push_back(static_cast<uint32_t>(r.longValue(key)));
                break;
            case ResultKind::Boolean:
                bits.push_back(r.boolean(key) ? 1u : 0u);
                break;
            case ResultKind::Text:
                for (char c : r.text(key)) bits.push_back(static_cast<unsigned char>(c));
                break;
            default: {
                const auto a = r.array(key);
                const int last = r.kindAt(i) == ResultKind::PerFeed ? std::min(a.ubound, feeds) : a.ubound;
                for (int k = a.lbound; k <= last; ++k) bits.push_back(std::bit_cast<uint32_t>(a[k]));
            }
        }
    }
    return out;
}

// Feeds still being entered: every field 0, or a real feed whose dry matter is not filled in yet.
std::vector<std::shared_ptr<FeedClass>> unfinishedFeeds(const FeedCollection& fixture) {
    auto blank = std::make_shared<FeedClass>();
    blank->FeedName = "New Feed";
    auto noDM = std::make_shared<FeedClass>(*fixture.item("Ground Corn"));
    noDM->FeedName = "Ground Corn, DM to come";
    noDM->DM = 0;
    auto negativeDM = std::make_shared<FeedClass>(*fixture.item("Soybean Meal 48"));
    negativeDM->FeedName = "Soybean Meal, DM mistyped";
    negativeDM->DM = -5;
    return {blank, noDM, negativeDM};
}

TEST(RationComposition, AFeedNoGroupEatsTakesNoPartInTheRun) {
    const char* const types[] = {"Lactating Dairy Cow", "Dry Cow", "Replacement Heifer", "Lactating Beef Cow",
                                 "Growing/Finishing"};
    for (const char* type : types) {
        for (bool levelOne : {false, true}) {
            testing::EngineWorld plain;
            testing::addDairyCowOnTenFeeds(plain, "G");
            General::SetDefaultsByAnimalType(*plain.sim.findGroup("G"), type);
            ASSERT_EQ(plain.run("G", levelOne), "OK") << type;
            const int n = plain.sim.FeedsCollection.count();
            const auto expected = figures(plain.engine.Results(), n);

            testing::EngineWorld unfinished;
            testing::addDairyCowOnTenFeeds(unfinished, "G");
            General::SetDefaultsByAnimalType(*unfinished.sim.findGroup("G"), type);
            for (const auto& feed : unfinishedFeeds(unfinished.sim.FeedsCollection)) unfinished.sim.addFeed(feed);
            std::string message;
            ASSERT_EQ(unfinished.run("G", levelOne, &message), "OK") << type << ": " << message;
            EXPECT_TRUE(figures(unfinished.engine.Results(), n) == expected) << type << (levelOne ? " level 1" : " level 2");
        }
    }
}

}  // namespace
}  // namespace vesk
