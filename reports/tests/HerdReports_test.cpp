// The herd reports read back from the document journal, on groups with hand-set results whose
// herd figures are worked out in tests/data/herd_expected.py.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HerdFixture.h"
#include "ReportFixtures.h"
#include "reports/Herd.h"
#include "reports/HerdReports.h"
#include "reports/Report.h"
#include "reports/ReportRenderer.h"

namespace vesk::reports {
namespace {

using namespace testing::herd;
using Texts = std::vector<std::vector<std::string>>;

struct HerdWorld : testing::ReportWorld {
    HerdWorld() {
        settings.BodyFontName = "Arial";
        settings.BodyFontSize = 10;
        setUnits(true, true);
        setUpDoc();
    }
    // The cells of the journal's table k.
    Texts texts(size_t k) const { return journal().tableTexts(k); }
    // The hand-set groups carry no rations: the rendering's computation runs over no feeds.
    const AnimalGroupCollection& prepared(const AnimalGroupCollection& herd) {
        Herd::computeInto(ctx, herd, FeedCollection{});
        return herd;
    }
    bool hasParagraph(const std::string& text) const {
        for (const auto& p : journal().paragraphTexts())
            if (p == text) return true;
        return false;
    }
};

// ------------------------------------------------------------ Whole Herd Analysis

TEST(HerdAnalysisReport, MilkingLayoutOfDairyAndGrowingGroups) {
    HerdWorld w;
    const auto herd = herdOf({kDairy, kGrowing});
    Report::HerdAnalysisReport(w.ctx, w.vp, w.prepared(herd));
    const Texts analysis = w.texts(0);
    // 150 head written plainly: three blanks between the colon and the number.
    EXPECT_EQ(analysis[0][0], "Number of Cattle in Herd :   150");
    EXPECT_EQ(analysis[0][1], "Daily Milk Production :  3,000 kg/d");
    EXPECT_EQ(analysis[1][0], "Annual Milk Production :  900,000 kg/yr");
    EXPECT_EQ(analysis[1][1], "Average Milk Production of Lactating Cattle :  30.0 kg/d");
    EXPECT_EQ(analysis[2][0], "Average Gain of Growing Cattle :  1.20 kg/d");
    EXPECT_EQ(analysis[2][1], "Average Shrunk Body Weight of All Cattle :  533 kg");
    EXPECT_EQ(analysis[3][0], "ME Balance (All Groups) :  1.40 Mcal/cow/d");
    EXPECT_EQ(analysis[3][1], "ME Balance (Lactating Groups) :  2.00 Mcal/cow/d");
    EXPECT_EQ(analysis[4][0], "ME Required (All Groups) :  36.00 Mcal/cow/d");
    EXPECT_EQ(analysis[4][1], "ME Required (Lactating Groups) :  40.00 Mcal/cow/d");

    const Texts rations = w.texts(1);
    EXPECT_EQ(rations[0][0], "Percentage of Home Grown Feeds :  37.5 %");
    EXPECT_EQ(rations[0][1], "Percentage of Purchased Feeds :  62.5 %");
    // 0.20 $/kg of milk is 0.2061 $/L: a litre weighs more than a kilogram.
    EXPECT_EQ(rations[1][0], "Average Ration Cost for Milk Production :  0.21 $/L");
    EXPECT_EQ(rations[1][1], "Average Ration Cost for Gain :  10.00 $/kg");
    EXPECT_EQ(rations[2][0], "Total Ration Cost of Herd :  600.00 $/d");
    EXPECT_EQ(rations[2][1], "Total Ration Cost of Herd :  165,000 $/yr");

    const Texts nutrients = w.texts(2);
    EXPECT_EQ(nutrients[0], (std::vector<std::string>{"", "Nitrogen", "Phosphorus", "Potassium"}));
    EXPECT_EQ(nutrients[1], (std::vector<std::string>{"Average Percent Purchased", "65 %", "66 %", "32 %"}));
    EXPECT_EQ(nutrients[2], (std::vector<std::string>{"Excreted (kg/yr)", "13,125", "1,650", "8,175"}));
    // (Halves such as 172.5 kg are left out: a single may hold them a hair either side.)
    EXPECT_EQ(nutrients[3][0], "Urinary (kg/yr)");
    EXPECT_EQ(nutrients[3][1], "8,100");
    EXPECT_EQ(nutrients[3][3], "6,225");
    EXPECT_EQ(nutrients[4][0], "Fecal (kg/yr)");
    EXPECT_EQ(nutrients[4][1], "5,025");
    EXPECT_EQ(nutrients[4][3], "1,950");
    EXPECT_EQ(nutrients[5], (std::vector<std::string>{"Product (kg/yr)", "5,625", "975", "1,455"}));
    EXPECT_EQ(nutrients[6], (std::vector<std::string>{"Efficiency of Nutrient Use", "30 %", "37 %", "15 %"}));
    EXPECT_EQ(w.table(2).border, 7);

    const Texts farm = w.texts(3);
    EXPECT_EQ(farm[0][1], "Nitrogen (Metric Tons/yr)");
    EXPECT_EQ(farm[1][0], "Farm Produced Feeds");
    EXPECT_EQ(farm[1][2], "0.9");
    EXPECT_EQ(farm[1][3], "6.6");
    EXPECT_EQ(farm[2][0], "Excreted - Farm Produced");
    EXPECT_EQ(farm[2][1], "6.4");
    EXPECT_EQ(farm[2][3], "1.6");

    EXPECT_TRUE(w.hasParagraph("Predicted Urine Output :  675 Metric Tons/yr"));
}

TEST(HerdAnalysisReport, EnglishUnitsAndMegajoules) {
    HerdWorld w;
    w.setUnits(false, false);
    w.setUpDoc();
    Report::HerdAnalysisReport(w.ctx, w.vp, w.prepared(herdOf({kDairy, kGrowing})));
    const Texts analysis = w.texts(0);
    // 533.33 kg x 2.20462 = 1175.8 lb; 1.4 Mcal x 4.1868 = 5.86 MJ in "0.0".
    EXPECT_EQ(analysis[2][1], "Average Shrunk Body Weight of All Cattle :  1176 lb");
    EXPECT_EQ(analysis[3][0], "ME Balance (All Groups) :  5.9 MJ/cow/d");
    EXPECT_EQ(analysis[1][0], "Annual Milk Production :  1,984,158 lb/yr");
    // 0.20 $/kg x 100 / 2.20462 = 9.07 $/cwt; 10 $/kg / 2.20462 = 4.54 $/lb.
    EXPECT_EQ(w.texts(1)[1][0], "Average Ration Cost for Milk Production :  9.07 $/cwt");
    EXPECT_EQ(w.texts(1)[1][1], "Average Ration Cost for Gain :  4.54 $/lb");
    // 13,125 kg of N x 2.20462 = 28,936 lb.
    EXPECT_EQ(w.texts(2)[2][1], "28,936");
    EXPECT_EQ(w.texts(3)[0][1], "Nitrogen (Short Tons/yr)");
    // 1,312,500, 1,987,500 and 675,000 kg x 2.20462 / 2000 short tons.
    EXPECT_TRUE(w.hasParagraph("Predicted Fecal Output :  1447 Short Tons/yr"));
    EXPECT_TRUE(w.hasParagraph("Predicted Total Manure :  2191 Short Tons/yr\r\n"));
    EXPECT_TRUE(w.hasParagraph("Predicted Urine Output :  744 Short Tons/yr"));
}

TEST(HerdAnalysisReport, EnglishAnnualMilkOfALargeHerdKeepsEveryDigit) {
    HerdWorld w;
    w.setUnits(false, true);
    w.setUpDoc();
    GroupSpec big = kDairy;
    big.head = 2000;
    big.milk = 45.5f;
    big.days = 365;
    Report::HerdAnalysisReport(w.ctx, w.vp, w.prepared(herdOf({big})));
    // 33,215,000 kg x 2.20462 = 73,226,453.3 lb; a single holds it as 73,226,456.
    EXPECT_EQ(w.texts(0)[1][0], "Annual Milk Production :  73,226,453 lb/yr");
}

// The herd's kilograms are a single and print with its seven digits; only the pounds, converted
// in double, keep every digit.
TEST(HerdAnalysisReport, AnnualMilkOfALargeHerdInEachUnit) {
    GroupSpec big = kDairy;
    big.head = 2000;
    big.milk = 46.249f;
    big.days = 365;
    // 2000 x 46.249 x 365 held as a single is 33,761,768 kg; 33,761,768 x 2.20462 = 74,431,869.0 lb.
    const struct {
        bool metric;
        const char* expected;
    } cases[] = {
        {true, "Annual Milk Production :  33,761,770 kg/yr"},
        {false, "Annual Milk Production :  74,431,869 lb/yr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        HerdWorld w;
        w.setUnits(c.metric, true);
        w.setUpDoc();
        Report::HerdAnalysisReport(w.ctx, w.vp, w.prepared(herdOf({big})));
        EXPECT_EQ(w.texts(0)[1][0], c.expected);
    }
}

TEST(HerdAnalysisReport, BeefLayoutKeepsTwoDecimalsOfEnergy) {
    HerdWorld w;
    w.setUnits(true, false);
    w.setUpDoc();
    Report::HerdAnalysisReport(w.ctx, w.vp, w.prepared(herdOf({kDairy, kGrowing, kBeef})));
    const Texts analysis = w.texts(0);
    EXPECT_EQ(analysis[0][0], "Annual Milk Production :  964,000 kg/yr");
    EXPECT_EQ(analysis[0][1], "Average Milk Production of Lactating Cattle :  23.7 kg/d");
    // 1.24175824 Mcal x 4.1868 = 5.20 MJ, two decimals even in MJ.
    EXPECT_EQ(analysis[2][0], "ME Balance (All Groups) :  5.20 MJ/cow/d");
    EXPECT_EQ(analysis[4], (std::vector<std::string>{"", ""}));
    const Texts rations = w.texts(1);
    EXPECT_EQ(rations[1][0], "Average Ration Cost for Gain :  11.33 $/kg");
    EXPECT_EQ(rations[1][1], "Total Ration Cost of Herd :  181,000 $/yr");
    EXPECT_EQ(rations[2], (std::vector<std::string>{"", ""}));
    for (const auto& row : analysis)
        for (const auto& text : row) EXPECT_EQ(text.find("Number of Cattle"), std::string::npos);
}

TEST(HerdAnalysisReport, DryLayout) {
    HerdWorld w;
    GroupSpec dry = kDairy;
    dry.type = "Dry Cow";
    dry.milk = 0;
    Report::HerdAnalysisReport(w.ctx, w.vp, w.prepared(herdOf({dry, kGrowing})));
    const Texts analysis = w.texts(0);
    EXPECT_EQ(analysis[0], (std::vector<std::string>{"Number of Cattle in Herd :  150", ""}));
    EXPECT_EQ(analysis[1][0], "ME Balance (All Groups) :  1.40 Mcal/cow/d");
    EXPECT_EQ(analysis[1][1], "ME Required (All Groups) :  36.00 Mcal/cow/d");
    EXPECT_EQ(analysis[2][1], "Average Gain of Growing Cattle :  1.20 kg/d");
    EXPECT_EQ(w.texts(1)[1][0], "Total Ration Cost of Herd :  165,000 $/yr");
    EXPECT_EQ(w.texts(1)[2][1], "");
}

TEST(HerdAnalysisReport, MilkCostPerLitreAndDecimalComma) {
    HerdWorld w;
    w.setDecimalComma(true);
    GroupSpec cows = kDairy;
    cows.cost = 0.30f * 30 * 100;  // 0.30 per kg of milk
    Report::HerdAnalysisReport(w.ctx, w.vp, w.prepared(herdOf({cows})));
    // A litre weighs 1.0306 kg: 0.30 $/kg is 0.31 $/L.
    EXPECT_EQ(w.texts(1)[1][0], "Average Ration Cost for Milk Production :  0,31 $/L");
    EXPECT_EQ(w.texts(0)[0][1], "Daily Milk Production :  3.000 kg/d");
}

// ------------------------------------------------------------ Feed Requirements

// Groups on the world's feeds with hand-set rations; feed 2 is given 0 % DM.
struct FeedWorld : HerdWorld {
    AnimalGroupCollection groups;
    FeedWorld() {
        sim.FeedsCollection.item(2)->DM = 0;
        const struct {
            const char* name;
            int16_t head, days;
        } kGroups[] = {{"Ten head", 10, 100}, {"Twenty head", 20, 50}};
        for (const auto& s : kGroups) {
            auto& g = addGroup(s.name, "Growing/Finishing", false);
            g.NumberInGroup = s.head;
            g.DaysToFeed = s.days;
            for (auto& q : g.QtyFed) q = 0;
            g.QtyFed.item(1) = 2;
            g.QtyFed.item(2) = 3;
            g.QtyFed.item(3) = 1;
            groups.add(sim.AnimalGroupsCollection.item(s.name), s.name);
        }
    }
};

TEST(FeedRequirementsReport, ShapeTotalsAndUnits) {
    FeedWorld w;
    const int F = w.sim.FeedsCollection.count();
    const float dm1 = w.sim.FeedsCollection.item(1)->DM, dm3 = w.sim.FeedsCollection.item(3)->DM;
    Report::FeedRequirementsReport(w.ctx, w.vp, w.groups);
    const auto& t = w.table(0);
    ASSERT_EQ(t.rows, F + 2);
    ASSERT_EQ(t.cols, 4);
    const Texts x = w.texts(0);
    EXPECT_EQ(x[0], (std::vector<std::string>{"Feed Name", "Ten head", "Twenty head", "Group Total"}));
    // 2 kg DM / (DM / 100) x 10 head / 1000 x 100 days; the same for 20 head and 50 days.
    const double feed1 = 2 / (dm1 / 100.0) * 10 / 1000 * 100;
    const double feed3 = 1 / (dm3 / 100.0) * 10 / 1000 * 100;
    EXPECT_EQ(x[1][1], w.fmt(static_cast<float>(feed1), "0.0"));
    EXPECT_EQ(x[1][2], x[1][1]);
    EXPECT_EQ(x[1][3], w.fmt(static_cast<float>(2 * feed1), "0.0"));
    EXPECT_EQ(x[2], (std::vector<std::string>{w.sim.FeedsCollection.item(2)->FeedName, "0.0", "0.0", "0.0"}));
    // The corner is the sum of the feed totals.
    EXPECT_EQ(x[F + 1][0], "Totals");
    EXPECT_EQ(x[F + 1][3], w.fmt(static_cast<float>(2 * (feed1 + feed3)), "0.0"));
    // Unfed feeds have rows of 0.0.
    EXPECT_EQ(x[5][1], "0.0");
    // The group columns share the width between the label and total columns equally, and the
    // table fills the width between the margins.
    EXPECT_EQ(t.colWidths[1], t.colWidths[2]);
    double total = 0;
    for (double c : t.colWidths) total += c;
    EXPECT_NEAR(total, w.vp.PageWidth() - w.vp.MarginLeft() - w.vp.MarginRight(), 2);
    EXPECT_TRUE(w.hasParagraph("Note :  These values do not include shrinkage or feeding losses."));
    EXPECT_EQ(w.journal().paragraphs().front().text,
              "Whole Herd Feed Requirements  (Metric Tons, As-Fed/yr)\r\n\r\n");
    // The empty portrait document was begun again in landscape.
    EXPECT_GT(w.vp.PageWidth(), w.vp.PageHeight());
}

TEST(FeedRequirementsReport, EnglishShortTons) {
    FeedWorld w;
    w.setMetric(false);
    const float dm1 = w.sim.FeedsCollection.item(1)->DM;
    Report::FeedRequirementsReport(w.ctx, w.vp, w.groups);
    const double metric = 2 / (dm1 / 100.0) * 10 / 1000 * 100;
    EXPECT_EQ(w.texts(0)[1][1], w.fmt(static_cast<float>(metric * 1000 * 2.20462 / 2000), "0.0"));
    EXPECT_EQ(w.journal().paragraphs().front().text,
              "Whole Herd Feed Requirements  (Short Tons, As-Fed/yr)\r\n\r\n");
}

// ------------------------------------------------------------ Group Excretion Analysis

constexpr const char* kBeefMilkNote =
    "\r\nNote :  A lactating beef cow's milk goes to her calf: its N, P and K are not counted in Product.";

TEST(GroupExcretionReport, RowsByGroupsPlusOneColumnsOfEqualWidth) {
    HerdWorld w;
    Report::GroupExcretionReport(w.ctx, w.vp, w.prepared(herdOf({kDairy, kGrowing, kBeef})));
    const auto& t = w.table(0);
    ASSERT_EQ(t.rows, 40);
    ASSERT_EQ(t.cols, 4);
    EXPECT_EQ(t.colWidths[1], t.colWidths[2]);
    EXPECT_EQ(t.colWidths[2], t.colWidths[3]);
    const Texts x = w.texts(0);
    EXPECT_EQ(x[0], (std::vector<std::string>{"", "Dairy", "Steers", "Beef cows"}));
    EXPECT_EQ(x[1], (std::vector<std::string>{"Number In Group", "100", "50", "40"}));
    EXPECT_EQ(x[2], (std::vector<std::string>{"Ration Cost ($/d)", "500.00", "100.00", "80.00"}));
    // 0.1667 $/kg x 1.0306 = 0.17 $/L; 0.25 x 1.0306 = 0.26.
    EXPECT_EQ(x[3], (std::vector<std::string>{"Cost/L Milk", "0.17", "0.00", "0.26"}));
    EXPECT_EQ(x[4], (std::vector<std::string>{"Cost/kg Gain", "0.00", "1.67", "0.00"}));
    EXPECT_EQ(x[7], (std::vector<std::string>{"Percent of Ration N Purchased", "67 %", "50 %", "17 %"}));
    EXPECT_EQ(x[12], (std::vector<std::string>{"Farm Produced Feed-K (tons/yr)", "6.0", "0.6", "1.2"}));
    // 13.33 g N per kg of milk x 1.0306 = 13.7 g per litre.
    EXPECT_EQ(x[16], (std::vector<std::string>{"g Excreted-N/L Milk", "14", "0", "28"}));
    EXPECT_EQ(x[19], (std::vector<std::string>{"g Excreted-N/kg Gain", "2000", "125", "0"}));
    // The beef cows' milk goes to their calves: 60 - 10 - 40 g N/d of product, not 60 - 10.
    EXPECT_EQ(x[22], (std::vector<std::string>{"Nitrogen Produced/Excreted", "45 %", "20 %", "9 %"}));
    EXPECT_EQ(x[25], (std::vector<std::string>{"N-Excreted (kg/group/yr)", "12000", "1125", "1760"}));
    EXPECT_EQ(x[28], (std::vector<std::string>{"N in Product (kg/group/yr)", "5400", "225", "160"}));
    EXPECT_EQ(x[32], (std::vector<std::string>{"P in Product (kg/group/yr)", "930", "45", "16"}));
    EXPECT_EQ(x[36], (std::vector<std::string>{"K in Product (kg/group/yr)", "1440", "15", "8"}));
    EXPECT_TRUE(w.hasParagraph(kBeefMilkNote));
    EXPECT_EQ(x[39], (std::vector<std::string>{"Pred. Urine Output (tons/group/yr)", "600", "75", "80"}));
}

TEST(GroupExcretionReport, APageItContinuesOnNamesTheGroupsAgain) {
    HerdWorld w;
    Report::GroupExcretionReport(w.ctx, w.vp, w.prepared(herdOf({kDairy, kGrowing, kBeef})));
    w.finish();
    const auto& t = w.table(0);
    ASSERT_GT(t.endPage, t.page);
    EXPECT_EQ(t.headerRows, 1);
    const auto pages = w.vp.pages().pages;
    for (int p = t.page + 1; p <= t.endPage; ++p) {
        SCOPED_TRACE(p);
        const auto& texts = pages.at(static_cast<size_t>(p - 1)).texts;
        ASSERT_GE(texts.size(), 3u);
        // The first texts of the page are the group names, above every figure.
        EXPECT_EQ(texts[0].text, "Dairy");
        EXPECT_EQ(texts[1].text, "Steers");
        EXPECT_EQ(texts[2].text, "Beef cows");
        for (size_t k = 3; k < texts.size(); ++k) EXPECT_GT(texts[k].y, texts[0].y);
    }
}

TEST(GroupExcretionReport, MilkPerLitreAndDecimalComma) {
    HerdWorld w;
    // No beef cows: no note on their milk.
    Report::GroupExcretionReport(w.ctx, w.vp, w.prepared(herdOf({kDairy})));
    EXPECT_FALSE(w.hasParagraph(kBeefMilkNote));
    w.setUpDoc();
    w.setDecimalComma(true);
    GroupSpec one = kDairy;
    one.cost = 0.2f * 100 * 30;  // 0.20 per kg of milk
    Report::GroupExcretionReport(w.ctx, w.vp, w.prepared(herdOf({one})));
    const Texts x = w.texts(0);
    EXPECT_EQ(x[3], (std::vector<std::string>{"Cost/L Milk", "0,21"}));
    EXPECT_EQ(x[12], (std::vector<std::string>{"Farm Produced Feed-K (tons/yr)", "6,0"}));
}

TEST(GroupExcretionReport, EnglishLabelsAndFactors) {
    HerdWorld w;
    w.setMetric(false);
    GroupSpec one = kDairy;
    one.cost = 0.2f * 100 * 30;  // 0.20 per kg of milk
    Report::GroupExcretionReport(w.ctx, w.vp, w.prepared(herdOf({one})));
    const Texts x = w.texts(0);
    ASSERT_EQ(w.table(0).cols, 2);
    // One group: its column takes everything right of the label column.
    EXPECT_NEAR(w.table(0).colWidths[0] + w.table(0).colWidths[1],
                w.vp.PageWidth() - w.vp.MarginLeft() - w.vp.MarginRight(), 1);
    EXPECT_EQ(x[3], (std::vector<std::string>{"Cost/cwt Milk", "9.07"}));
    // 12,000 kg of N x 2.20462 = 26,455 lb.
    EXPECT_EQ(x[25], (std::vector<std::string>{"N-Excreted (lbs/group/yr)", "26455"}));
    EXPECT_EQ(x[19][0], "g Excreted-N/lb Gain");
}

TEST(GroupExcretionReport, ManyLongNamedGroupsLowerTheFontAndStayWithinTheMargins) {
    HerdWorld w;
    AnimalGroupCollection herd;
    for (int i = 0; i < 12; ++i) {
        GroupSpec s = kGrowing;
        const std::string name = "Finishing steers, pen " + std::to_string(i + 1);
        s.name = name.c_str();
        herd.add(makeGroup(s), name);
    }
    Report::GroupExcretionReport(w.ctx, w.vp, w.prepared(herd));
    const auto& t = w.table(0);
    EXPECT_EQ(t.cols, 13);
    EXPECT_LT(t.cells[0][1].font.size, w.settings.BodyFontSize);
    double total = 0;
    for (double c : t.colWidths) total += c;
    EXPECT_LE(total, w.vp.PageWidth() - w.vp.MarginLeft() - w.vp.MarginRight() + 1);
}

// ------------------------------------------------------------ Simulation Comments

TEST(SimulationCommentsReport, CommentsLineForLine) {
    HerdWorld w;
    w.sim.SimulationComments = "First line\r\n\r\nThird line";
    Report::SimulationCommentsReport(w.ctx, w.vp);
    const auto paragraphs = w.journal().paragraphTexts();
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0], "Simulation Comments\r\n\r\n");
    EXPECT_EQ(paragraphs[1], "First line\r\n\r\nThird line");
    EXPECT_EQ(w.vp.PageCount(), 1);
}

TEST(SimulationCommentsReport, LandscapeFirstPageBegunAgainInPortrait) {
    HerdWorld w;
    w.vp.DiscardDocument();
    w.vp.setOrientation(1);
    w.vp.StartDocument();
    w.ctx.SavedOrientation = 1;
    w.vp.setOrientation(0);  // what the render sets for this report
    Report::SimulationCommentsReport(w.ctx, w.vp);
    EXPECT_LT(w.vp.PageWidth(), w.vp.PageHeight());
    EXPECT_EQ(w.vp.PageCount(), 1);
}

// ------------------------------------------------------------ Inputs Summary

TEST(InputsSummaryReport, ThreeTablesOneRowPerGroup) {
    HerdWorld w;
    auto& a = w.addGroup("Straight", "Lactating Dairy Cow", false);
    a.BreedingSystem = "Straightbred";
    a.Age = 14.5f;
    a.Temp = 20;
    auto& b = w.addGroup("Two-way", "Growing/Finishing", false);
    b.BreedingSystem = "2-Way Cross";
    b.DamBreed = "Angus";
    b.SireBreed = "Hereford";
    b.WindSpeed = 10;
    AnimalGroupCollection groups;
    groups.add(w.sim.AnimalGroupsCollection.item("Straight"), "Straight");
    groups.add(w.sim.AnimalGroupsCollection.item("Two-way"), "Two-way");
    w.setMetric(false);
    Report::InputsSummaryReport(w.ctx, w.vp, groups);
    ASSERT_EQ(w.journal().tables().size(), 3u);
    EXPECT_EQ(w.table(0).rows, 3);
    EXPECT_EQ(w.table(0).cols, 11);
    EXPECT_EQ(w.table(1).cols, 16);
    EXPECT_EQ(w.table(2).cols, 21);
    const Texts description = w.texts(0);
    EXPECT_EQ(description[0][3], "SBW (lb)");
    EXPECT_EQ(description[1][1], "14.5");
    const Texts production = w.texts(1);
    EXPECT_EQ(production[1][12], "N/A");
    EXPECT_EQ(production[2][12], "Angus");
    EXPECT_EQ(production[2][14], "N/A");
    const Texts management = w.texts(2);
    EXPECT_EQ(management[1][6], "68.00 deg F");
    EXPECT_EQ(management[2][3], "6.2 mph");
    // The management table always starts a page of its own.
    EXPECT_GT(w.table(2).page, w.table(1).page);
    EXPECT_TRUE(w.ctx.OrientationChanged);
    // Every column as wide as what it prints with the cell margins (titles may wrap between
    // words), in readable type: the last column is no catch-all for what the others leave. A
    // table still too wide at the smallest type is narrowed evenly to the margins.
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& t = w.table(k);
        std::vector<double> asked;
        for (int col = 1; col <= t.cols; ++col) {
            double widest = 0;
            for (int row = 1; row <= t.rows; ++row) {
                const auto& cell = t.cell(row, col);
                const std::string& text = cell.text;
                if (row > 1) {
                    widest = std::max(widest, w.metrics->textWidth(cell.font, text));
                    continue;
                }
                std::string word;
                for (char ch : text + " ") {
                    if (ch == ' ' || ch == '\r' || ch == '\n') {
                        widest = std::max(widest, w.metrics->textWidth(cell.font, word));
                        word.clear();
                    } else {
                        word += ch;
                    }
                }
            }
            asked.push_back(std::nearbyint(widest + 2 * document::kCellMargin + 120));
        }
        const auto laid = testing::laidOutWidths(w.vp, asked);
        for (size_t c = 0; c < laid.size(); ++c) EXPECT_NEAR(t.colWidths[c], laid[c], 1e-6) << c;
        EXPECT_GE(t.cell(2, 1).font.size, kSmallestFontSize);
    }
}

// ------------------------------------------------------------ The render connects the herd computation

TEST(WholeHerdRender, HerdReportsPrintTheRenderingsComputation) {
    HerdWorld w;
    w.addGroup("Cows", "Lactating Dairy Cow");
    w.addGroup("Steers", "Growing/Finishing");
    ReportRenderer renderer(w.ctx, w.vp, w.engine, w.prompts);
    renderer.selection.groups = {{"Cows", true}, {"Steers", true}};
    for (const auto& c : renderer.catalogue().herdCaptions())
        renderer.selection.herdComponents.push_back({c, true});
    ASSERT_TRUE(renderer.CreateDoc(false, false, ""));
    ASSERT_TRUE(w.ctx.wholeHerd);
    ASSERT_EQ(w.ctx.wholeHerdGroups.size(), 2u);
    const auto& g = *w.sim.AnimalGroupsCollection.item("Cows");
    EXPECT_EQ(w.ctx.wholeHerd->totals.HerdNumberOfCattle,
              g.NumberInGroup + w.sim.AnimalGroupsCollection.item("Steers")->NumberInGroup);
    for (const char* title : {"Animal Group Inputs - Summary Report\r\n\r\n", "Whole Herd Analysis\r\n\r\n",
                              "Group Excretion Analysis\r\n\r\n", "Simulation Comments\r\n\r\n"})
        EXPECT_TRUE(w.hasParagraph(title)) << title;
}

}  // namespace
}  // namespace vesk::reports
