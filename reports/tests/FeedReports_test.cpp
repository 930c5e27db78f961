// The Feeds Summary, the Mix Feeds report and the Min/Vit Feed report read back from the
// document journal, and all five diet and feed reports rendered together through the screen's
// renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DietReportWorld.h"
#include "DietSampleWorld.h"
#include "document/ReportDocument.h"
#include "reports/DietReports.h"
#include "reports/Report.h"
#include "reports/ReportRenderer.h"
#include "simulation/Defaults.h"

namespace vesk::reports {
namespace {

using testing::DietReportWorld;
using testing::kDietReports;
using testing::kUnitCases;
using testing::UnitCase;
using testing::fixed;

using Texts = std::vector<std::vector<std::string>>;
using Row = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Feeds Summary

struct FeedsCase {
    DietReportWorld w;
    AnimalGroupClass* g = nullptr;

    FeedsCase() {
        FeedClass& silage = w.addFeed("Corn Silage", 35);
        silage.Category = "Forages";
        silage.IntRefNum = "3-02-822";
        silage.Cost = 50;
        silage.NDF = 45;
        silage.CP = 8;
        silage.CHO_A = 5;
        silage.ID_Ash = 50;
        silage.Ca = 0.7f;
        silage.Se = 0.3f;
        silage.VitE = 15;
        silage.CaBio = 1;
        silage.VitEBio = 0.5f;
        FeedClass& part = w.addFeed("Pellet", 90, true, 1);
        part.Category = "Concentrates";
        w.addMix("Mix", {"Pellet"});
        g = &w.handGroup();
        g->QtyFed.item("Corn Silage") = 7;
        g->DiscTDN_x[1] = 68.456f;
        g->Frac_TDN_App_x[1] = 0.75f;
        g->DIP_x[1] = 0.5f;
        g->MEng_Conc_x[1] = 2.5f;
        g->NEl_Conc_x[1] = 1.5f;
    }
    const document::Journal& render(const UnitCase& u = {true, true, false}, bool levelOne = false) {
        return w.render(&Report::FeedsSummaryReport, *g, u, levelOne);
    }
};

TEST(FeedsSummary, FiveTablesOfEveryFeedInLandscape) {
    for (const UnitCase& u : kUnitCases) {
        for (bool levelOne : {false, true}) {
            SCOPED_TRACE(u.name() + (levelOne ? " L1" : " L2"));
            FeedsCase c;
            const auto& j = c.render(u, levelOne);
            ASSERT_EQ(j.tables().size(), 5u);
            EXPECT_EQ(j.paragraphTexts().front(), "Feeds Collection - Composition Report\r\n\r\n");
            // Every page is landscape; the empty portrait document was restarted, not left behind.
            for (const auto& page : j.pages()) EXPECT_EQ(page.orientation, 1) << page.number;
            EXPECT_EQ(j.pageBreaks().front().orientation, 1);
            EXPECT_TRUE(c.w.ctx.OrientationChanged);

            const auto general = j.tables()[0].texts();
            EXPECT_EQ(general[0][3], u.metric ? "Cost ($/Metric Ton)" : "Cost ($/English Ton)");
            EXPECT_EQ(general[1], (Row{"Corn Silage", "Forages", "3-02-822", "$" + fixed(u.metric ? 50 : 50 * 0.90718, 2, u.comma),
                                       fixed(0, 2, u.comma), fixed(0, 2, u.comma), fixed(35, 2, u.comma),
                                       fixed(45, 2, u.comma), fixed(0, 2, u.comma), fixed(0, 2, u.comma),
                                       fixed(0, 2, u.comma), fixed(0, 2, u.comma), fixed(0, 2, u.comma)}));
            EXPECT_EQ(general[2][0], "Pellet");

            const auto energy = j.tables()[1].texts();
            const std::string unit = u.calories ? " (Mcal/kg)" : " (MJ/kg)";
            EXPECT_EQ(energy[0][6], "ME" + unit);
            EXPECT_EQ(energy[0][9], "NEg" + unit);
            EXPECT_EQ(energy[1][2], levelOne ? fixed(68.456, 2, u.comma) : "75%");
            EXPECT_EQ(energy[1][3], fixed(50, 2, u.comma));
            EXPECT_EQ(energy[1][6], u.calories ? fixed(2.5, 2, u.comma) : fixed(2.5 * 4.1868, 1, u.comma));
            // The feed nobody eats shows the zeros its results hold.
            EXPECT_EQ(energy[2][2], levelOne ? fixed(0, 2, u.comma) : "0%");

            const auto& degradation = j.tables()[2];
            EXPECT_EQ(degradation.rows, 5);
            EXPECT_EQ(degradation.cell(1, 2).text, "Degradation Rates (%/hr)");
            EXPECT_EQ(degradation.cell(1, 2).colSpan, 6);
            EXPECT_EQ(degradation.cell(1, 8).colSpan, 9);
            EXPECT_EQ(degradation.cell(2, 11).colSpan, 4);
            EXPECT_EQ(degradation.cell(2, 15).colSpan, 2);
            EXPECT_EQ(degradation.texts()[2], (Row{"", "A", "B1", "B2", "B1", "B2", "B3", "A", "B1", "B2", "A", "B1",
                                                   "B2", "B3", "Fat (%)", "Ash (%)"}));
            EXPECT_EQ(degradation.cell(4, 2).text, fixed(5, 2, u.comma));
            EXPECT_EQ(degradation.cell(4, 16).text, fixed(50, 2, u.comma));

            const auto& minerals = j.tables()[3];
            EXPECT_EQ(minerals.texts()[0], (Row{"Feed Name", "Ca", "P", "Mg", "Cl", "K", "Na", "S", "Co", "Cu", "I",
                                                "Fe", "Mn", "Se", "Zn", "Vit-A", "Vit-D", "Vit-E"}));
            EXPECT_EQ(minerals.cell(2, 2).text, "(%)");
            EXPECT_EQ(minerals.cell(2, 9).text, "(mg/kg)");
            EXPECT_EQ(minerals.cell(2, 16).colSpan, 2);
            EXPECT_EQ(minerals.cell(2, 18).text, "(IU/kg)");
            EXPECT_EQ(minerals.cell(3, 2).text, fixed(0.7, 2, u.comma));
            EXPECT_EQ(minerals.cell(3, 14).text, fixed(0.3, 2, u.comma));
            EXPECT_EQ(minerals.cell(3, 18).text, fixed(15, 2, u.comma));
            const auto& bio = j.tables()[4];
            EXPECT_EQ(bio.rows, 3);
            EXPECT_EQ(bio.cell(2, 2).text, fixed(1, 2, u.comma));
            EXPECT_EQ(bio.cell(2, 18).text, fixed(0.5, 2, u.comma));
            // Degradation, minerals and bioavailabilities each begin a page of their own.
            EXPECT_EQ(degradation.page, 2);
            EXPECT_EQ(minerals.page, 3);
            EXPECT_EQ(bio.page, 4);
        }
    }
}

// Columns as wide as what they print (titles may wrap between words), with the cell margins:
// no text wraps, and no column is padded out with blanks.
TEST(FeedsSummary, ColumnsAreAsWideAsWhatTheyPrint) {
    FeedsCase c;
    const auto& j = c.render();
    const document::FixedMetrics metrics;
    const int headerRows[] = {1, 1, 3, 2, 1};
    ASSERT_EQ(j.tables().size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const auto& t = j.tables()[k];
        double total = 0;
        for (double w : t.colWidths) total += w;
        EXPECT_LT(total, 15840 - 2 * 720);  // narrower than the landscape text width
        for (int col = 1; col <= t.cols; ++col) {
            double widest = 0;
            for (int row = headerRows[k] + 1; row <= t.rows; ++row) {
                const auto& cell = t.cell(row, col);
                if (cell.covered || cell.colSpan > 1) continue;
                widest = std::max(widest, metrics.textWidth(cell.font, cell.text));
            }
            const double w = t.colWidths[static_cast<size_t>(col - 1)];
            EXPECT_GE(w, widest + 2 * document::kCellMargin) << col;
            if (widest > 0 && headerRows[k] == 1) {
                // The title's longest word may be wider than the figures, never more.
                double word = 0;
                std::string title = t.cell(1, col).text + " ";
                std::string part;
                for (char ch : title) {
                    if (ch == ' ') {
                        word = std::max(word, metrics.textWidth(t.cell(1, col).font, part));
                        part.clear();
                    } else {
                        part += ch;
                    }
                }
                EXPECT_LE(w, std::max(widest, word) + 2 * document::kCellMargin + 121) << col;
            }
        }
        EXPECT_GE(t.cell(t.rows, 1).font.size, 6);
    }
}

TEST(FeedsSummary, OrientationAtTheStartOfEachKindOfPage) {
    struct Case {
        const char* name;
        int saved;
        bool written;
        bool laterPage;
        int firstTablePage;
        int firstTableOrientation;
        bool changedAtEnd;
    };
    const Case cases[] = {
        {"empty portrait document restarts in landscape", 0, false, false, 1, 1, true},
        {"written portrait page: a landscape page follows", 0, true, false, 2, 1, true},
        {"empty landscape document stays", 1, false, false, 1, 1, false},
        {"written landscape page: a new page", 1, true, false, 2, 1, false},
        {"top of a later portrait page keeps its orientation", 0, true, true, 2, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FeedsCase c;
        c.w.units({true, true, false});
        c.w.begin(false, k.saved);
        if (k.written) c.w.vp.AddParagraph("before");
        if (k.laterPage) c.w.vp.NewPage();
        Report::FeedsSummaryReport(c.w.ctx, *c.g, c.w.vp);
        const auto& j = c.w.finish();
        EXPECT_EQ(j.tables()[0].page, k.firstTablePage);
        EXPECT_EQ(j.page(k.firstTablePage).orientation, k.firstTableOrientation);
        EXPECT_EQ(c.w.ctx.OrientationChanged, k.changedAtEnd);
    }
}

TEST(FeedsSummary, WithoutFeedsOnlyTheHeaders) {
    DietReportWorld w;
    w.removeAllFeeds();
    auto& g = w.handGroup();
    w.begin();
    Report::FeedsSummaryReport(w.ctx, g, w.vp);
    const auto& j = w.finish();
    const int rows[] = {1, 1, 3, 2, 1};
    ASSERT_EQ(j.tables().size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(j.tables()[static_cast<size_t>(k)].rows, rows[k]) << k;
}

TEST(FeedsSummary, LandscapeBetweenPortraitReportsInOneDocument) {
    DietReportWorld w;
    DietReportWorld::feed(w.group(General::kDefaultGroupName),
                          {{General::kDefaultFeedName, 9}, {"Soybean Meal 48", 1.5f}, {"Ground Corn", 3}});
    w.runAll(false);
    document::ReportDocument& vp = w.vp;
    ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
    renderer.selection.groups.push_back({General::kDefaultGroupName, true});
    for (const auto& caption : renderer.catalogue().groupCaptions(false)) {
        bool chosen = false;
        for (const auto& r : kDietReports) chosen = chosen || caption == r.caption;
        renderer.selection.groupComponents.push_back({caption, chosen});
    }
    ASSERT_TRUE(renderer.CreateDoc(false, false, ""));
    const auto& j = vp.journal();
    // List order: Mix Feeds, Min/Vit, Diet Evaluation, Diet Summary, Feeds Summary. Add a portrait
    // report after the landscape one by rendering the list again with the Feeds Summary first.
    const int feedsPage = j.pageOf("Feeds Collection - Composition Report");
    ASSERT_GT(feedsPage, 1);
    EXPECT_EQ(j.page(feedsPage - 1).orientation, 0);
    for (int p = feedsPage; p <= static_cast<int>(j.pages().size()); ++p) EXPECT_EQ(j.page(p).orientation, 1) << p;

    // A portrait report after it turns the document back on a new page.
    w.begin();
    Report::DietSummaryReport(w.ctx, w.group(General::kDefaultGroupName), vp);
    Report::FeedsSummaryReport(w.ctx, w.group(General::kDefaultGroupName), vp);
    Report::MinVitFeedReport(w.ctx, w.group(General::kDefaultGroupName), vp);
    const auto& k = w.finish();
    const int landscapeFrom = k.pageOf("Feeds Collection - Composition Report");
    const int backFrom = k.pageOf("Min/Vit Feed Report");
    EXPECT_EQ(k.page(landscapeFrom - 1).orientation, 0);
    EXPECT_EQ(k.page(landscapeFrom).orientation, 1);
    EXPECT_EQ(k.page(backFrom - 1).orientation, 1);
    EXPECT_EQ(k.page(backFrom).orientation, 0);
    EXPECT_FALSE(w.ctx.OrientationChanged);
}

// ---------------------------------------------------------------------------------------------
// Mix Feeds report

// Components A (DM 50 %), B (DM 80 %) and C (DM 40 %) in the mix "Trio"; costs per ton 100,
// 200 and 400.
struct MixCase {
    DietReportWorld w;
    AnimalGroupClass* g = nullptr;

    MixCase(float a, float b, float cc) {
        w.addFeed("Hay", 88);
        const float dm[] = {50, 80, 40}, cost[] = {100, 200, 400};
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            FeedClass& f = w.addFeed(names[i], dm[i], true, 1.0f / 3);
            f.Cost = cost[i];
            f.CP = 10.0f * static_cast<float>(i + 1);
            f.VitA = 4;
        }
        w.addMix("Trio", {"A", "B", "C"});
        g = &w.handGroup("Steers", "Growing/Finishing");
        g->QtyFed.item("Hay") = 4;
        g->QtyFed.item("A") = a;
        g->QtyFed.item("B") = b;
        g->QtyFed.item("C") = cc;
        DietReportWorld::total(*g);
        for (int i = 0; i < 3; ++i) {
            const float q = g->QtyFed.item(names[i]);
            g->IndFeedCost_x[i + 2] = q / (dm[i] / 100) * cost[i] / 1000;
            g->NEl_Conc_x[i + 2] = 1.0f + static_cast<float>(i);
            g->DiscTDN_x[i + 2] = 50.0f + 10.0f * static_cast<float>(i);
            g->TDN_True_x[i + 2] = q * 1000 * (0.6f + 0.1f * static_cast<float>(i));
            g->NFC_x[i + 2] = q * 1000 * 0.3f;
        }
    }
    const document::Journal& render(const UnitCase& u = {true, true, false}, bool levelOne = false) {
        return w.render(&Report::MixReport, *g, u, levelOne);
    }
};

TEST(MixFeeds, RowsByDecreasingDryMatterInTheExchangeOrder) {
    struct Case {
        float a, b, c;
        std::vector<std::string> order;
    };
    const Case cases[] = {{2, 2, 1, {"B", "A", "C"}}, {0, 0, 3, {"C", "B", "A"}}, {1, 2, 3, {"C", "B", "A"}}};
    for (const Case& k : cases) {
        MixCase c(k.a, k.b, k.c);
        const auto t = c.render().tables().at(0).texts();
        std::vector<std::string> names;
        for (int r = 1; r <= 3; ++r) names.push_back(t[static_cast<size_t>(r)][0]);
        EXPECT_EQ(names, k.order);
    }
}

TEST(MixFeeds, IngredientTableAndTotalInBothUnitSystems) {
    for (const UnitCase& u : kUnitCases) {
        SCOPED_TRACE(u.name());
        MixCase c(2, 2, 1);  // as fed 4, 2.5, 2.5 kg of 9; diet 9 of 9 + 4 kg
        const auto& j = c.render(u);
        EXPECT_EQ(j.paragraphTexts()[0], "Mix Feeds Report\r\n");
        EXPECT_EQ(j.paragraphTexts()[2], "Animal Group Name :  Steers\r\n");
        EXPECT_EQ(j.paragraphTexts()[3], "Date :  3/6/2026");
        const auto& t = j.tables().at(0);
        const bool m = u.metric;
        const double q = m ? 1 : 2.20462;
        const double amount = m ? 1 : 2;
        const double perTon = m ? 1 : 2000 / 2204.62;
        const auto n = [&](double v, int d) { return fixed(v, d, u.comma); };
        const std::string w = m ? "kg" : "lb";
        // B: 2 kg DM, 2.5 kg AF, cost 0.5 $; per ton 0.5 / 2.5 × 277.78 = 55.56 $.
        const Texts want = {
            {"Feed Name", w + " DM", w + " AF", "% of Diet\r\n(DM)", "$/cow", "% of Mix\r\n(As-Fed)",
             m ? "kg AF\r\n(per 1000 kg)" : "lb AF\r\n(per 2000 lb)", " $/ton *"},
            {"B", n(2 * q, 3), n(2.5 * q, 3), n(200.0 / 9, 2) + "%", "$ " + n(0.5, 2), n(2.5 / 9 * 100, 2) + "%",
             n(2.5 / 9 * 1000 * amount, 2), "$ " + n(200 * 2.5 / 9 * perTon, 2)},
            {"A", n(2 * q, 3), n(4 * q, 3), n(200.0 / 9, 2) + "%", "$ " + n(0.4, 2), n(4.0 / 9 * 100, 2) + "%",
             n(4.0 / 9 * 1000 * amount, 2), "$ " + n(100 * 4.0 / 9 * perTon, 2)},
            {"C", n(1 * q, 3), n(2.5 * q, 3), n(100.0 / 9, 2) + "%", "$ " + n(1, 2), n(2.5 / 9 * 100, 2) + "%",
             n(2.5 / 9 * 1000 * amount, 2), "$ " + n(400 * 2.5 / 9 * perTon, 2)},
            {"Total Mix", n(5 * q, 3), n(9 * q, 3), n(500.0 / 9, 2) + "%", "$ " + n(1.9, 2), "100.00%",
             n(1000 * amount, 3), "$ " + n(1900.0 / 9 * perTon, 2)}};
        EXPECT_EQ(t.texts(), want);
        EXPECT_TRUE(std::find(j.paragraphTexts().begin(), j.paragraphTexts().end(),
                              "* Note: Cost per Ton does not include mixing, delivery, or other charges.") !=
                    j.paragraphTexts().end());
        const auto s = j.tables().at(1).texts();
        // DM-weighted means: CP (2 × 10 + 2 × 20 + 1 × 30) / 5 = 18.
        EXPECT_EQ(s[1][0], "Crude Protein (%DM) :  " + n(18, 2));
        const std::string eu = std::string(u.calories ? " (Mcal/" : " (MJ/") + (m ? "kg)" : "lb)");
        const double ef = (u.calories ? 1 : 4.1868) / (m ? 1 : 2.20462);
        EXPECT_EQ(s[3][0], "NEl " + eu + " :  " + n((2 * 1 + 2 * 2 + 1 * 3) / 5.0 * ef, 2));
        EXPECT_EQ(s[0][3], std::string("Vit-A (KIU") + (m ? "/kg)" : "/lb)") + " :  " + n(4 / q, 2));
        // Level Two TDN: the amounts over the mix's dry matter.
        EXPECT_EQ(s[7][0], "TDN (%DM) :  " + n((2 * 0.6 + 2 * 0.7 + 1 * 0.8) / 5 * 100, 0) + "%");
        EXPECT_EQ(s[1][1], "NFC (%DM) :  30%");
        EXPECT_EQ(s[8][0], "");
    }
}

TEST(MixFeeds, LevelOneTdnIsTheDryMatterWeightedMean) {
    MixCase c(2, 2, 1);
    const auto s = c.render({true, true, false}, true).tables().at(1).texts();
    // (2 × 50 + 2 × 60 + 1 × 70) / 5 = 58.
    EXPECT_EQ(s[7][0], "TDN (%DM) :  58%");
}

TEST(MixFeeds, UnfedMixesAndEmptyCollections) {
    {
        SCOPED_TRACE("an unfed mix writes nothing, the fed one after it is reported");
        MixCase c(0, 0, 0);
        c.w.addFeed("D", 50, true, 1);
        c.w.addMix("Solo", {"D"});
        c.w.sim.alignRation(*c.g);
        c.g->QtyFed.item("D") = 1;
        c.g->IndFeedCost_x.redimPreserve(1, 5);
        const auto& j = c.render();
        ASSERT_EQ(j.tables().size(), 2u);
        EXPECT_EQ(j.tables()[0].cell(2, 1).text, "D");
        EXPECT_EQ(j.pageOf("Trio"), 0);
        EXPECT_EQ(c.w.pumps, 7 + 1 + 20);  // the opening's check and one mix's, line by line
    }
    {
        SCOPED_TRACE("a mix without components is not fed: nothing of it, here or in the diet summary");
        MixCase c(2, 2, 1);
        auto empty = std::make_shared<MixClass>();
        empty->MixName = "Empty";
        c.w.sim.MixesCollection.add(empty, "Empty");
        const auto& j = c.render();
        EXPECT_EQ(j.tables().size(), 2u);
        EXPECT_EQ(j.pageOf("Empty"), 0);
        const auto& summary = c.w.render(&Report::DietSummaryReport, *c.g, {true, true, false});
        EXPECT_EQ(summary.pageOf("Empty"), 0);
        EXPECT_EQ(summary.tables().at(0).rows, 2 + 1 + 1 + 2);  // Hay, Trio, the empty and totals rows
    }
    {
        SCOPED_TRACE("no mixes: the title lines only");
        DietReportWorld w;
        w.addFeed("Hay", 88);
        auto& g = w.handGroup();
        w.begin();
        Report::MixReport(w.ctx, g, w.vp);
        const auto& j = w.finish();
        EXPECT_TRUE(j.tables().empty());
        EXPECT_EQ(j.paragraphTexts().size(), 5u);
    }
    {
        SCOPED_TRACE("no feeds: nothing at all, the flag as it was");
        DietReportWorld w;
        w.removeAllFeeds();
        auto& g = w.handGroup();
        w.begin();
        w.ctx.OrientationChanged = true;
        Report::MixReport(w.ctx, g, w.vp);
        EXPECT_TRUE(w.finish().entries().empty());
        EXPECT_TRUE(w.ctx.OrientationChanged);
    }
}

TEST(MixFeeds, ZeroDivisorsPrintNotAvailable) {
    MixCase c(2, 2, 1);
    c.w.sim.FeedsCollection.item("C")->DM = 0;
    c.g->TotalDMFed = 0;
    const auto& j = c.render();
    const auto t = j.tables().at(0).texts();
    EXPECT_EQ(t[3][0], "C");
    EXPECT_EQ(t[3][2], "N/A");
    EXPECT_EQ(t[1][3], "N/A");  // no dry matter fed: no share of the diet
    EXPECT_EQ(t[1][5], "N/A");  // the mix has no as-fed total
    EXPECT_EQ(t[4][2], "N/A");
    EXPECT_EQ(j.tables().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Min/Vit Feed report

struct MinVitCase {
    DietReportWorld w;
    AnimalGroupClass* g = nullptr;

    MinVitCase() {
        w.addFeed("Hay", 88);
        FeedClass& mv = w.addFeed("Cows Min/Vit", 95);
        mv.Ca = 18.5f;
        mv.i = 25;
        mv.Zn = 3200.4f;
        mv.VitA = 220.5f;
        mv.VitE = 1500;
        g = &w.handGroup("Cows", "Lactating Dairy Cow");
        g->QtyFed.item("Cows Min/Vit") = 0.25f;
    }
    const document::Journal& render(const UnitCase& u = {true, true, false}) {
        return w.render(&Report::MinVitFeedReport, *g, u);
    }
};

TEST(MinVitFeed, FeedDataInEachUnitSystem) {
    for (const UnitCase& u : kUnitCases) {
        SCOPED_TRACE(u.name());
        MinVitCase c;
        const auto& j = c.render(u);
        const double perLb = u.metric ? 1 : 1 / 2.20462;
        const std::string per = u.metric ? "/kg" : "/lb";
        const std::vector<std::string> paragraphs = {
            "Min/Vit Feed Report\r\n\r\n",
            "Date:  3/6/2026\r\n\r\n",
            "Simulation Name:  " + c.w.sim.SimulationName + "\r\n",
            "Group Name:  Cows\r\n",
            "Feed Name:  Cows Min/Vit\r\n",
            // The inclusion rate keeps the point whatever the decimal-comma option says.
            "Feed Inclusion Rate:  " + fixed(u.metric ? 0.25 : 0.25 * 2.20462, 2) + (u.metric ? " kg/d" : " lb/d") +
                "\r\n",
            "\r\n\r\n",
            "Vitamin/Mineral Data\r\n\r\n",
            "\r\n\r\n\r\n",
            "NB:  The validity of these values assumes that the Feed Inclusion Rate is unchanged from the value "
            "assigned to it at its creation and that the animal's ration has not changed since the Min/Vit Feed "
            "was created.\r\n\r\n",
            "If either of these assumptions is false, please re-create the Min/Vit Feed."};
        EXPECT_EQ(j.paragraphTexts(), paragraphs);
        EXPECT_TRUE(j.paragraphs()[7].font.underline);
        const auto& t = j.tables().at(0);
        EXPECT_EQ(t.rows, 7);
        EXPECT_EQ(t.cols, 8);
        EXPECT_EQ(t.texts()[0], (Row{"Ca", fixed(18.5, 2, u.comma) + " (%)", "", "Co", "0 ppm", "", "Vit-A",
                                     fixed(220.5 * perLb, 2, u.comma) + " KIU" + per}));
        EXPECT_EQ(t.texts()[2], (Row{"Mg", fixed(0, 2, u.comma) + " (%)", "", "I", "25 ppm", "", "Vit-E",
                                     fixed(1500 * perLb, 0, u.comma) + " IU" + per}));
        EXPECT_EQ(t.texts()[6], (Row{"S", fixed(0, 2, u.comma) + " (%)", "", "Zn",
                                     "3200 ppm", "", "", ""}));
    }
}

TEST(MinVitFeed, NoticeWhenTheGroupHasNoMinVitFeed) {
    {
        SCOPED_TRACE("a name differing in letter case only");
        MinVitCase c;
        c.g->Name = "COWS";
        const auto& j = c.render();
        EXPECT_EQ(j.paragraphTexts().back(), "This group, \"COWS\", does not have a Min/Vit Feed created for it.");
        EXPECT_TRUE(j.tables().empty());
    }
    {
        SCOPED_TRACE("no feeds at all: title and notice");
        DietReportWorld w;
        w.removeAllFeeds();
        auto& g = w.handGroup("Heifers");
        w.begin();
        Report::MinVitFeedReport(w.ctx, g, w.vp);
        EXPECT_EQ(w.finish().paragraphTexts(),
                  (std::vector<std::string>{"Min/Vit Feed Report\r\n\r\n",
                                            "This group, \"Heifers\", does not have a Min/Vit Feed created for it."}));
    }
}

TEST(MinVitFeed, InclusionRateReadByNameNotPosition) {
    MinVitCase c;
    // A ration whose entries were built in another order still gives the feed's own quantity.
    c.g->QtyFed.clear();
    c.g->QtyFed.add(0.25f, "Cows Min/Vit");
    c.g->QtyFed.add(9, "Hay");
    const auto& j = c.render();
    EXPECT_EQ(j.paragraphTexts()[5], "Feed Inclusion Rate:  0.25 kg/d\r\n");
}

// ---------------------------------------------------------------------------------------------
// All five together

TEST(DietAndFeedReports, AGroupThatNeverRanGetsEveryReportWithZeros) {
    for (const auto& report : kDietReports) {
        SCOPED_TRACE(report.caption);
        DietReportWorld w;
        auto& g = w.addGroup("Never run", "Dry Cow", true);
        // A feed added after the group's results, without dry matter.
        auto extra = std::make_shared<FeedClass>();
        extra->FeedName = "Extra";
        extra->MixFeed = true;
        extra->MixPercent = 1;
        w.sim.addFeed(extra);
        w.addMix("Late", {"Extra"});
        w.sim.alignRation(g);
        w.begin();
        EXPECT_NO_THROW(report.procedure(w.ctx, g, w.vp));
        EXPECT_TRUE(w.vp.building());
    }
}

TEST(DietAndFeedReports, NamesReachTheDocumentAsPlainText) {
    const std::string odd = "{\\b Bold} <i>x</i> | %d & \"q\"";
    DietReportWorld w;
    auto& g = w.addGroup(odd, "Lactating Dairy Cow");
    w.runAll(false);
    w.sim.FeedsCollection.item("Corn Silage")->Category = odd;
    for (const auto& report : kDietReports) {
        SCOPED_TRACE(report.caption);
        w.begin();
        report.procedure(w.ctx, g, w.vp);
        const auto& j = w.finish();
        bool found = false;
        for (const auto& p : j.paragraphTexts()) found = found || p.find(odd) != std::string::npos;
        for (const auto& t : j.tables())
            for (const auto& row : t.texts())
                for (const auto& text : row) found = found || text.find(odd) != std::string::npos;
        EXPECT_TRUE(found);
        const std::string rtf = w.vp.toRtf();
        EXPECT_EQ(rtf.find("{\\b Bold}"), std::string::npos);
        EXPECT_NE(rtf.find("\\{\\\\b Bold\\}"), std::string::npos);
    }
}

TEST(DietAndFeedReports, FeedReportsForEveryTypeLevelAndUnit) {
    for (bool levelOne : {false, true}) {
        DietReportWorld w;
        testing::addSampleHerd(w);
        w.runAll(levelOne);
        for (const UnitCase& u : kUnitCases) {
            for (const auto& g : w.sim.AnimalGroupsCollection) {
                SCOPED_TRACE(g->Name + (levelOne ? " L1 " : " L2 ") + u.name());
                const bool herd = g->Name == testing::kMixedHerd;
                const auto& feeds = w.render(&Report::FeedsSummaryReport, *g, u, levelOne);
                ASSERT_EQ(feeds.tables().size(), 5u);
                EXPECT_EQ(feeds.tables()[1].rows, w.sim.FeedsCollection.count() + 1);
                // TDN at Level Two is a whole percentage with its sign.
                EXPECT_EQ(feeds.tables()[1].cell(2, 3).text.ends_with("%"), !levelOne);

                const auto& mix = w.render(&Report::MixReport, *g, u, levelOne);
                EXPECT_EQ(mix.tables().size(), herd ? 2u : 0u);
                if (herd) {
                    const auto& t = mix.tables()[0];
                    EXPECT_EQ(t.cell(4, 1).text, "Total Mix");
                    EXPECT_EQ(t.cell(4, 6).text, "100.00%");
                    EXPECT_EQ(t.cell(4, 7).text, fixed(u.metric ? 1000 : 2000, 3, u.comma));
                    const std::string tdn = mix.tables()[1].cell(8, 1).text;
                    EXPECT_TRUE(tdn.starts_with("TDN (%DM) :  ")) << tdn;
                    // Corn and soybean meal: most of their dry matter is digestible either way.
                    const int percent = std::stoi(tdn.substr(13));
                    EXPECT_GT(percent, 60) << tdn;
                    EXPECT_LT(percent, 100) << tdn;
                }

                const auto& minVit = w.render(&Report::MinVitFeedReport, *g, u, levelOne);
                EXPECT_EQ(minVit.tables().size(), herd ? 1u : 0u);
                if (herd) {
                    EXPECT_EQ(minVit.paragraphTexts()[5],
                              "Feed Inclusion Rate:  " + fixed(u.metric ? 0.2 : 0.2 * 2.20462, 2) +
                                  (u.metric ? " kg/d\r\n" : " lb/d\r\n"));
                }
            }
        }
    }
}

TEST(DietSummaryReport, SpaceChecksCountTheFedFeedsAndMixes) {
    // Eight fed feeds, two of them the components of one mix: the opening asks room for 8 + 11
    // lines, the group ration summary for 8 + 8, the ration costs for 6 + 1 + 6; the nutrient
    // profile 15, the predictions 11. The check lets the interface breathe once a line.
    DietReportWorld w;
    for (int i = 1; i <= 6; ++i) w.addFeed("Feed " + std::to_string(i), 50);
    w.addFeed("Part A", 50, true, 0.5f);
    w.addFeed("Part B", 50, true, 0.5f);
    w.addMix("Both", {"Part A", "Part B"});
    auto& g = w.handGroup("Cow", "Dry Cow");
    for (const auto& f : w.sim.FeedsCollection) g.QtyFed.item(f->FeedName) = 1;
    DietReportWorld::total(g);
    w.begin();
    w.pumps = 0;
    Report::DietSummaryReport(w.ctx, g, w.vp);
    EXPECT_EQ(w.pumps, 19 + 15 + 11 + 16 + 13);
}

}  // namespace
}  // namespace vesk::reports
