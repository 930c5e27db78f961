// The ration and rumen reports read back from the journal: a hand-set group fed feeds 1 and 3
// of the simulation (not 2), whose per-feed figures are read at the feed's position, then
// groups run through the model at Level 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "reports/Report.h"
#include "reports/RequirementReports.h"

namespace vesk::reports {
namespace {

using Texts = std::vector<std::vector<std::string>>;

struct NitrogenWorld : testing::ReportWorld {
    NitrogenWorld() {
        settings.BodyFontName = "Arial";
        settings.BodyFontSize = 10;
        setUnits(true, true);
        setUpDoc();
    }
    Texts texts(size_t k) const { return journal().tableTexts(k); }
    bool has(const std::string& text) const {
        for (const auto& p : journal().paragraphTexts())
            if (p == text) return true;
        return false;
    }
    std::string feedName(int i) const { return sim.FeedsCollection.item(i)->FeedName; }
    int feedCount() const { return sim.FeedsCollection.count(); }
};

// A per-feed array whose element i is base + i.
basic::BoundedArray<float> perFeed(int feeds, float base) {
    basic::BoundedArray<float> a(1, feeds);
    for (int i = 1; i <= feeds; ++i) a[i] = base + static_cast<float>(i);
    return a;
}

// Fed feeds 1 (2 kg DM) and 3 (1.5 kg DM); feed 2 listed at 0.
AnimalGroupClass& feedsOneAndThree(NitrogenWorld& w) {
    auto& g = w.addGroup("Hand", "Lactating Dairy Cow", false);
    for (auto& q : g.QtyFed) q = 0;
    g.QtyFed.item(1) = 2;
    g.QtyFed.item(3) = 1.5f;
    const int F = w.feedCount();
    g.N_Feed_x = perFeed(F, 100);
    g.N_Feed_Fecal_x = perFeed(F, 200);
    g.N_Feed_Absorbed_x = perFeed(F, 300);
    g.Purchased_N_Feed_x = perFeed(F, 400);
    g.Purchased_N_Feed_Fecal_x = perFeed(F, 500);
    g.Purchased_N_Feed_Absorbed_x = perFeed(F, 600);
    g.NDF_x = perFeed(F, 10);
    g.eNDF_x = perFeed(F, 20);
    g.Forage_x = perFeed(F, 30);
    for (auto* a : {&g.pCHO_x, &g.pCA_x, &g.pCB1_x, &g.pCB2_x, &g.pCC_x, &g.pNFC_x, &g.pPA_x, &g.pPB1_x,
                    &g.pPB2_x, &g.pPB3_x, &g.pPC_x, &g.pProtein_x})
        *a = perFeed(F, 40);
    for (auto* a : {&g.CHO_x, &g.CA_x, &g.CB1_x, &g.CB2_x, &g.CC_x, &g.NFC_x, &g.PA_x, &g.PB1_x, &g.PB2_x,
                    &g.PB3_x, &g.PC_x, &g.Protein_x})
        *a = perFeed(F, 1000);
    g.IndFeedCost_x = perFeed(F, 0.5f);
    g.GrpFeedCost_x = perFeed(F, 50);
    g.N_Feed_Total = 500;
    g.Purchased_N_Feed_Total = 200;
    g.N_Feed_Absorbed_Total = 350;
    g.Purchased_N_Feed_Absorbed_Total = 150;
    g.Total_Fecal_N = 150;
    g.Total_Urinary_N = 200;
    g.Total_N_Excretion = 350;
    g.Lactation_N_Retained = 100;
    return g;
}

TEST(NitrogenExcretionReport, FeedsOneAndThreeReadByPosition) {
    NitrogenWorld w;
    const AnimalGroupClass& g = feedsOneAndThree(w);
    Report::NitrogenExcretionReport(w.ctx, g, w.vp);
    const auto& influx = w.table(0);
    ASSERT_EQ(influx.rows, 2 + 4);
    const Texts x = w.texts(0);
    EXPECT_EQ(x[0][4], "Purchased\r\nFeed-N");
    EXPECT_EQ(x[1][1], "(g/d)");
    EXPECT_EQ(influx.cell(2, 2).colSpan, 6);
    EXPECT_EQ(x[2], (std::vector<std::string>{w.feedName(1), "101", "201", "301", "401", "501", "601"}));
    EXPECT_EQ(x[3], (std::vector<std::string>{w.feedName(3), "103", "203", "303", "403", "503", "603"}));
    EXPECT_EQ(x[5][0], "Totals");
    EXPECT_EQ(x[5][1], "500");
    EXPECT_TRUE(influx.cell(1, 1).font.bold);

    // 150 / 500 = 30.0 %; 100 / 500 = 20.0 %; absorbed 350 / 500, purchased 150 / 200, home
    // grown (350 - 150) / (500 - 200).
    EXPECT_TRUE(w.has("Fecal :  30.0%\r\n"));
    EXPECT_TRUE(w.has("Manure :  70.0%\r\n"));
    EXPECT_TRUE(w.has("Milk :  20.0%\r\n"));
    EXPECT_TRUE(w.has("Total Ration Nitrogen :  70.0%\r\n"));
    EXPECT_TRUE(w.has("Purchased Nitrogen :  75.0%\r\n"));
    EXPECT_TRUE(w.has("Home Grown Nitrogen :  66.7%\r\n"));
    // Tables: influx, requirements, bacterial flow, excretion, total excretion.
    ASSERT_EQ(w.journal().tables().size(), 5u);
    EXPECT_EQ(w.table(3).border, 8);
    EXPECT_EQ(w.texts(4)[3], (std::vector<std::string>{"Total", "350 (g/d)"}));
}

TEST(NitrogenExcretionReport, NoNitrogenAndNoFedFeed) {
    NitrogenWorld w;
    w.setDecimalComma(true);
    auto& g = w.addGroup("Unfed", "Dry Cow", false);
    for (auto& q : g.QtyFed) q = 0;
    Report::NitrogenExcretionReport(w.ctx, g, w.vp);
    EXPECT_EQ(w.table(0).rows, 4);
    // Fixed texts keep their point even with the decimal comma.
    EXPECT_TRUE(w.has("Fecal :  0.0%\r\n"));
    EXPECT_TRUE(w.has("Total Ration Nitrogen :  0.0%\r\n"));
    EXPECT_TRUE(w.has("Home Grown Nitrogen :  0.0%\r\n"));
}

TEST(RationAnalysisReport, FeedsOneAndThreeReadByPosition) {
    NitrogenWorld w;
    const AnimalGroupClass& g = feedsOneAndThree(w);
    Report::RationAnalysisReport(w.ctx, g, w.vp);
    ASSERT_EQ(w.journal().tables().size(), 4u);
    const Texts fibre = w.texts(0);
    EXPECT_EQ(fibre[0], (std::vector<std::string>{"Feed Name", "Qty. Fed (kg/d)", "NDF (kg/d)",
                                                  "peNDF (kg/d)", "Forage (kg/d)"}));
    EXPECT_EQ(fibre[1], (std::vector<std::string>{w.feedName(1), "2.00", "11.00", "21.00", "31.00"}));
    EXPECT_EQ(fibre[2], (std::vector<std::string>{w.feedName(3), "1.50", "13.00", "23.00", "33.00"}));
    EXPECT_EQ(fibre[3][0], "Totals");
    const Texts percent = w.texts(1);
    ASSERT_EQ(percent.size(), 4u);
    EXPECT_EQ(percent[0][1], "Carbohydrate Fractions (%DM)");
    EXPECT_EQ(w.table(1).cell(1, 2).colSpan, 6);
    EXPECT_EQ(percent[3][1], "43.0");
    EXPECT_EQ(w.texts(2)[3][12], "1003");
    const Texts costs = w.texts(3);
    ASSERT_EQ(costs.size(), 2u + 3u);
    EXPECT_EQ(costs[2][0], w.feedName(3));
    EXPECT_EQ(costs[2][3], "$3.50");
    EXPECT_EQ(costs[2][4], "$53.00");
    EXPECT_EQ(costs[3], (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_EQ(costs[4][0], "Totals");
}

TEST(RationAnalysisReport, NameColumnFitsTheLongestFedName) {
    NitrogenWorld w;
    auto& g = feedsOneAndThree(w);
    // Feeds 2 and 3 fed: the second name is a few characters longer than the first and still
    // gets a column of its own width.
    g.QtyFed.item(1) = 0;
    g.QtyFed.item(2) = 1;
    ASSERT_LT(w.feedName(2).size(), w.feedName(3).size());
    ASSERT_LE(w.feedName(3).size(), w.feedName(2).size() + 5);
    Report::RationAnalysisReport(w.ctx, g, w.vp);
    EXPECT_GE(w.table(0).colWidths[0], w.vp.TextWidth(w.feedName(3)));
}

// Every head of the fibre table stands inside its column, the cell margins clear of the rules, so
// no two heads run together; with long feed names, English units and a large type alike. The
// heads repeat where the table continues.
TEST(RationAnalysisReport, FibreTableHeadsKeepClearOfTheirRules) {
    const struct {
        const char* name;
        bool metric;
        int fontSize;
        bool longName;
    } cases[] = {
        {"metric", true, 10, false},
        {"English units", false, 10, false},
        {"long fed name", true, 10, true},
        {"large type", true, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NitrogenWorld w;
        w.setMetric(c.metric);
        w.settings.BodyFontSize = static_cast<int16_t>(c.fontSize);
        const std::string longName(60, 'W');
        if (c.longName) {
            auto feed = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item(1));
            feed->FeedName = longName;
            w.sim.addFeed(feed);
        }
        auto& g = feedsOneAndThree(w);
        if (c.longName) g.QtyFed.item(longName) = 1;
        Report::RationAnalysisReport(w.ctx, g, w.vp);
        const document::JournalTable& fibre = w.table(0);
        ASSERT_EQ(fibre.cell(1, 2).text.substr(0, 8), "Qty. Fed");
        EXPECT_EQ(fibre.headerRows, 1);
        const auto doc = w.vp.pages();
        const auto& page = doc.pages.at(static_cast<size_t>(fibre.rowPages[0] - 1));
        std::vector<double> rule = {w.vp.MarginLeft()};
        for (double width : fibre.colWidths) rule.push_back(rule.back() + width);
        int heads = 0;
        for (const auto& t : page.texts) {
            if (t.y < fibre.rowY[0] || t.y >= fibre.rowY[0] + fibre.rowHeights[0]) continue;
            ++heads;
            const auto col = std::upper_bound(rule.begin(), rule.end(), t.x) - rule.begin() - 1;
            ASSERT_GE(col, 0) << t.text;
            ASSERT_LT(col, static_cast<long>(fibre.cols)) << t.text;
            EXPECT_GE(t.x, rule[static_cast<size_t>(col)] + document::kCellMargin - 1e-6) << t.text;
            EXPECT_LE(t.x + t.width, rule[static_cast<size_t>(col) + 1] - document::kCellMargin + 1e-6)
                << t.text;
        }
        EXPECT_GE(heads, 5);
    }
}

TEST(RationAnalysisReport, EnglishUnits) {
    NitrogenWorld w;
    w.setMetric(false);
    const AnimalGroupClass& g = feedsOneAndThree(w);
    w.sim.FeedsCollection.item(1)->Cost = 100;
    Report::RationAnalysisReport(w.ctx, g, w.vp);
    const Texts fibre = w.texts(0);
    EXPECT_EQ(fibre[0][1], "Qty. Fed (lb/d)");
    EXPECT_EQ(fibre[1][1], "4.41");  // 2 kg x 2.20462
    const Texts costs = w.texts(3);
    EXPECT_EQ(costs[0][1], "Cost\r\n($/English Ton)");
    EXPECT_EQ(costs[1][1], "$90.72");  // 100 x 0.90718
    EXPECT_EQ(costs[1][2], "4.4");
    // The fractions do not change with the units.
    EXPECT_EQ(w.texts(1)[2][1], "41.0");
}

TEST(BacterialNitrogenReport, LayoutAndPassageRate) {
    NitrogenWorld w;
    w.setDecimalComma(true);
    AnimalGroupClass g;
    g.LiqPsg = 0.06f;
    g.NSC_Rum_Diff_NH3 = -12.4f;
    g.Total_Absorbed_Bact_N = 300;
    g.Total_BNA_N = 60;
    Report::BacterialNitrogenReport(w.ctx, g, w.vp);
    ASSERT_EQ(w.journal().tables().size(), 3u);
    EXPECT_EQ(w.texts(0)[0][0], "Liquid Passage Rate :  6,0 (%/hr)");
    EXPECT_EQ(w.texts(0)[2], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(w.texts(1)[3][5], "-12");
    EXPECT_EQ(w.texts(2)[0][4], "Total Bacterial N Balance");
    EXPECT_TRUE(w.has("Bacterial Nitrogen Utilized (Post-Absorption) :  240 (g/d)\r\n"));
}

TEST(NitrogenReports, RunGroupsOfEveryTypeAtLevelTwo) {
    for (const char* type : testing::kAnimalTypes) {
        for (auto* p : {Report::RationAnalysisReport, Report::BacterialNitrogenReport,
                        Report::NitrogenExcretionReport}) {
            NitrogenWorld r;
            r.addGroupOfEachType();
            r.runAll(false);
            EXPECT_NO_THROW(p(r.ctx, r.group(type), r.vp)) << type;
            EXPECT_FALSE(r.journal().tables().empty());
        }
    }
}

}  // namespace
}  // namespace vesk::reports
