// The nutrient balance table, the animal performance block and the feed costs block, read back
// from the document journal: first on a hand-filled group whose texts are known, then on groups
// run through the model, checked against their record fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "document/ReportDocument.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "reports/SummaryBlocks.h"
#include "simulation/Helpers.h"

namespace vesk::reports {
namespace {

using document::JournalTable;
using Texts = std::vector<std::vector<std::string>>;

constexpr float kLb = 2.20462f;
constexpr double kMJ = 4.1868;

// The shared report world (default simulation, fixed metrics, fixed clock) with the 10-point
// body font the expected widths below are worked out for.
struct BlocksWorld : testing::ReportWorld {
    BlocksWorld() {
        settings.BodyFontName = "Arial";
        settings.BodyFontSize = 10;
        setUnits(true, true);
    }
};

using testing::values;

// A group with every field the three blocks read set by hand.
AnimalGroupClass handGroup(const std::string& animalType) {
    AnimalGroupClass g;
    g.Name = "Hand";
    g.AnimalType = animalType;
    g.MEReq_x = values({38.3f, 14.2f, 3.1f, 19.6f, 1.4f, 0}, 5);
    g.MEAvail_x = values({36.8f}, 5);
    g.MEDiff_x = values({-1.5f}, 5);
    g.MPReq_x = values({2510.4f, 800.2f, 150.6f, 1450.3f, 109.3f, 0}, 5);
    g.MPAvail_x = values({2400.7f}, 5);
    g.MPDiff_x = values({-109.7f}, 5);
    g.MPAA_x = values({20.4f, 60.6f}, 9);
    g.PPAA_x = values({1.2f, 3.4f}, 9);
    g.LPAA_x = values({30.3f, 90.8f}, 9);
    g.GPAA_x = values({2.2f, 6.6f}, 9);
    g.AAReq_x = values({54.1f, 161.4f}, 9);
    g.AAA_x = values({50.2f, 170.6f}, 9);
    // Dairy-style maintenance: fecal and urinary parts, no Maint.
    g.MinMaint_x = values({0, 0, 0, 0}, 16);
    g.MinFecal_x = values({20.2f, 18.1f, 5.0f, 60.3f}, 16);
    g.MinUrinary_x = values({1.1f, 1.2f, 0, 25.4f}, 16);
    g.MinPregnancy_x = values({0.4f, 0.2f, 0, 0}, 16);
    g.MinLactation_x = values({40.6f, 30.2f, 0, 45.1f}, 16);
    g.MinGrowth_x = values({1.3f, 0.8f, 0, 0.2f}, 16);
    g.MinNetReq_x = values({63.6f, 50.5f, 0, 131.0f}, 16);
    g.MinRequired_x = values({110.7f, 75.3f, 0, 145.6f}, 16);
    g.MinSupplied_x = values({120.2f, 70.1f, 0, 300.4f}, 16);
    g.MinExcess_x = values({9.4f, -5.2f, 0, 154.8f}, 16);

    g.ActualDMI = 22.5f;
    g.PredictedDMI = 23.14f;
    g.TotalDMFed = 22.4f;
    g.MilkProduction = 35;
    g.MEAllowableMilk = 33.28f;
    g.MPAllowableMilk = 36.04f;
    g.AAAllowableMilk = 31.12f;
    g.AALactAllowed_x = values({31.12f, 38.96f}, 9);
    g.Reserves_WG = -0.42f;
    g.CondScoreMsg = "Body condition is stable";
    g.TargetADGwConceptus = 0.84f;
    g.TargetADGwoConceptus = 0.71f;
    g.MEAllowableGain = 0.93f;
    g.SWG = 0.8f;
    g.MPAllowableGain = 1.02f;
    g.ADGPreg = 130;
    g.AAAllowableGain = 0.97f;
    g.AAGainAllowed_x = values({1.11f, 0.97f}, 9);
    g.TotalIndFeedCost = 6.4f;
    g.MilkPrice = 0.35f;
    return g;
}

std::vector<std::string> column(const Texts& t, int col) {
    std::vector<std::string> out;
    for (const auto& row : t) out.push_back(row.at(static_cast<size_t>(col - 1)));
    return out;
}

// ---------------------------------------------------------------- nutrient balance table

TEST(NutrientBalanceTable, LevelTwoSummaryLayoutOnAHandFilledDairyCow) {
    BlocksWorld b;
    b.start(false);
    const AnimalGroupClass g = handGroup("Lactating Dairy Cow");
    Report::PrintNutrientBalanceTable(b.ctx, g, b.vp, false);

    ASSERT_EQ(b.journal().tables().size(), 1u);
    const JournalTable& t = b.table(0);
    EXPECT_EQ(t.rows, 11);
    EXPECT_EQ(t.cols, 8);
    EXPECT_EQ(t.border, 0);
    const Texts expected = {
        {"", "ME", "MP", "MET", "LYS", "Ca", "P", "K"},
        {"Requirements", "(Mcal/d)", "(g/d)", "(g/d)", "(g/d)", "(g/d)", "(g/d)", "(g/d)"},
        {"", "", "", "", "", "", "", ""},
        {"Maintenance", "14.20", "800", "20", "61", "21", "19", "86"},
        {"Pregnancy", "3.10", "151", "1", "3", "0", "0", "0"},
        {"Lactation", "19.60", "1450", "30", "91", "41", "30", "45"},
        {"Growth", "1.40", "109", "2", "7", "1", "1", "0"},
        {"Net Required", "38.30", "2510", "54", "161", "64", "51", "131"},
        {"Total Required", "38.30", "2510", "54", "161", "111", "75", "146"},
        {"Total Supplied", "36.80", "2401", "50", "171", "120", "70", "300"},
        {"Balance", "-1.50", "-110", "-4", "9", "9", "-5", "155"},
    };
    EXPECT_EQ(t.texts(), expected);
    // Nothing in the table is coloured, negatives included.
    EXPECT_EQ(t.cell(11, 2).color, 0u);
    EXPECT_EQ(t.cell(11, 4).color, 0u);
    // The paragraph after the table leaves three line breaks.
    EXPECT_EQ(b.journal().paragraphTexts(), std::vector<std::string>{"\r\n\r\n\r\n"});
}

TEST(NutrientBalanceTable, LevelOneDropsTheAminoAcidColumns) {
    BlocksWorld b;
    b.start(true);
    AnimalGroupClass g = handGroup("Lactating Dairy Cow");
    // Level One reads no amino-acid arrays at all.
    g.MPAA_x = g.PPAA_x = g.LPAA_x = g.GPAA_x = g.AAReq_x = g.AAA_x = {};
    Report::PrintNutrientBalanceTable(b.ctx, g, b.vp, false);
    const JournalTable& t = b.table(0);
    EXPECT_EQ(t.cols, 6);
    const Texts texts = t.texts();
    EXPECT_EQ(texts[0], (std::vector<std::string>{"", "ME", "MP", "Ca", "P", "K"}));
    EXPECT_EQ(texts[3], (std::vector<std::string>{"Maintenance", "14.20", "800", "21", "19", "86"}));
    EXPECT_EQ(texts[10], (std::vector<std::string>{"Balance", "-1.50", "-110", "9", "-5", "155"}));
}

TEST(NutrientBalanceTable, EnergyUnitsAndDecimalComma) {
    struct Case {
        const char* name;
        bool calories, comma;
        const char* unit;
        std::vector<std::string> me;  // rows 4 to 11
    };
    const Case cases[] = {
        {"megacalories",
         true,
         false,
         "(Mcal/d)",
         {"14.20", "3.10", "19.60", "1.40", "38.30", "38.30", "36.80", "-1.50"}},
        {"megajoules",
         false,
         false,
         "(MJ/d)",
         {"59.5", "13.0", "82.1", "5.9", "160.4", "160.4", "154.1", "-6.3"}},
        {"megajoules with comma",
         false,
         true,
         "(MJ/d)",
         {"59,5", "13,0", "82,1", "5,9", "160,4", "160,4", "154,1", "-6,3"}},
        {"megacalories with comma",
         true,
         true,
         "(Mcal/d)",
         {"14,20", "3,10", "19,60", "1,40", "38,30", "38,30", "36,80", "-1,50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlocksWorld b;
        b.setUnits(true, c.calories, c.comma);
        b.start(false);
        Report::PrintNutrientBalanceTable(b.ctx, handGroup("Dry Cow"), b.vp, false);
        const std::vector<std::string> me = column(b.table(0).texts(), 2);
        EXPECT_EQ(me[1], c.unit);
        EXPECT_EQ(std::vector<std::string>(me.begin() + 3, me.end()), c.me);
        // Mass units never touch the table.
        b.setUnits(false, c.calories, c.comma);
        Report::PrintNutrientBalanceTable(b.ctx, handGroup("Dry Cow"), b.vp, false);
        EXPECT_EQ(b.table(1).texts(), b.table(0).texts());
    }
}

TEST(NutrientBalanceTable, GrowthLabelByAnimalTypeAndLayout) {
    struct Case {
        const char* type;
        const char* summary;
        const char* onePage;
    };
    const Case cases[] = {
        {"Replacement Heifer", "Allowable Growth", "Growth"},
        {"Growing/Finishing", "Allowable Growth", "Growth"},
        {"Dry Cow", "Growth", "Growth"},
        {"Lactating Dairy Cow", "Growth", "Growth"},
        {"Lactating Beef Cow", "Growth", "Growth"},
        {"growing/finishing", "Growth", "Growth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BlocksWorld b;
        b.start(false);
        Report::PrintNutrientBalanceTable(b.ctx, handGroup(c.type), b.vp, false);
        Report::PrintNutrientBalanceTable(b.ctx, handGroup(c.type), b.vp, true);
        EXPECT_EQ(b.table(0).cell(7, 1).text, c.summary);
        EXPECT_EQ(b.table(1).cell(7, 1).text, c.onePage);
    }
}

TEST(NutrientBalanceTable, MineralMaintenanceAddsMaintFecalAndUrinaryInBothLayoutsAndLevels) {
    // Beef groups carry the maintenance need in Maint, dairy groups in the fecal and urinary
    // parts; each layout shows it either way.
    AnimalGroupClass beef = handGroup("Growing/Finishing");
    beef.MinMaint_x = values({10.4f, 8.3f, 0, 0}, 16);
    beef.MinFecal_x = values({0, 0, 0, 0}, 16);
    beef.MinUrinary_x = values({0, 0, 0, 0}, 16);
    const AnimalGroupClass dairy = handGroup("Lactating Dairy Cow");
    for (bool levelOne : {true, false}) {
        for (bool onePage : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "levelOne " << levelOne << " onePage " << onePage);
            BlocksWorld b;
            b.start(levelOne);
            Report::PrintNutrientBalanceTable(b.ctx, beef, b.vp, onePage);
            Report::PrintNutrientBalanceTable(b.ctx, dairy, b.vp, onePage);
            const int ca = levelOne ? 4 : 6;
            EXPECT_EQ(b.table(0).cell(4, ca).text, "10");
            EXPECT_EQ(b.table(0).cell(4, ca + 1).text, "8");
            EXPECT_EQ(b.table(0).cell(4, ca + 2).text, "0");
            EXPECT_EQ(b.table(1).cell(4, ca).text, "21");
            EXPECT_EQ(b.table(1).cell(4, ca + 1).text, "19");
            EXPECT_EQ(b.table(1).cell(4, ca + 2).text, "86");
        }
    }
}

TEST(NutrientBalanceTable, StylesAlignmentAndColumnWidths) {
    for (bool levelOne : {true, false}) {
        for (bool onePage : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "levelOne " << levelOne << " onePage " << onePage);
            BlocksWorld b;
            b.start(levelOne);
            Report::PrintNutrientBalanceTable(b.ctx, handGroup("Dry Cow"), b.vp, onePage);
            const JournalTable& t = b.table(0);
            const int cols = levelOne ? 6 : 8;
            ASSERT_EQ(t.cols, cols);
            for (int r = 1; r <= 11; ++r) {
                for (int c = 1; c <= cols; ++c) {
                    const bool bold = r <= 2 || (r >= 8 && c == 1);
                    EXPECT_EQ(t.cell(r, c).font.bold, bold) << r << "," << c;
                    EXPECT_EQ(t.cell(r, c).align, 7) << r << "," << c;
                }
            }
            // Eight samples of 25 characters (the first 24 or 21) at 10 points do not fit
            // the 10800-twip text width: the summary layout shrinks, but never below 6 points,
            // where the document narrows the columns; the one-page layout prints in 8 points
            // whatever the check did.
            const double size = onePage ? 8 : 6;
            EXPECT_DOUBLE_EQ(t.cell(4, 2).font.size, size);
            const double perChar = size * 20 * 0.5;
            // The one-page samples are wider than the text width: the document narrows them.
            std::vector<double> asked(static_cast<size_t>(cols), 25 * perChar);
            asked[0] = (onePage ? 21 : 24) * perChar;
            EXPECT_EQ(t.colWidths, testing::laidOutWidths(b.vp, asked));
        }
    }
}

TEST(NutrientBalanceTable, OnePageHeadingPrecedesTheTable) {
    BlocksWorld b;
    b.start(false);
    Report::PrintNutrientBalanceTable(b.ctx, handGroup("Dry Cow"), b.vp, true);
    const auto& paras = b.journal().paragraphs();
    ASSERT_EQ(paras.size(), 3u);
    EXPECT_EQ(paras[0].text, "Diet Nutrient Balances");
    EXPECT_DOUBLE_EQ(paras[0].font.size, 10);
    EXPECT_TRUE(paras[0].font.bold);
    EXPECT_TRUE(paras[0].font.underline);
    EXPECT_EQ(paras[1].text, "\r\n");
    EXPECT_DOUBLE_EQ(paras[1].font.size, 8);
    EXPECT_FALSE(paras[1].font.bold);
    EXPECT_FALSE(paras[1].font.underline);
    EXPECT_EQ(paras[2].text, "\r\n\r\n\r\n");
    const auto& entries = b.journal().entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].kind, document::JournalEntry::Table);
    // The summary layout writes no heading.
    BlocksWorld s;
    s.start(false);
    Report::PrintNutrientBalanceTable(s.ctx, handGroup("Dry Cow"), s.vp, false);
    EXPECT_EQ(s.journal().paragraphTexts(), std::vector<std::string>{"\r\n\r\n\r\n"});
}

TEST(NutrientBalanceTable, AGroupWithoutResultsFailsInsteadOfPrintingGarbage) {
    BlocksWorld b;
    b.start(false);
    AnimalGroupClass g;
    g.AnimalType = "Dry Cow";
    EXPECT_THROW(Report::PrintNutrientBalanceTable(b.ctx, g, b.vp, false), std::exception);
}

// ---------------------------------------------------------------- animal performance

TEST(AnimalPerformance, SummaryLayoutLinesByAnimalTypeAndLevel) {
    struct Case {
        const char* type;
        bool levelOne;
        std::vector<std::string> lines;  // column 2 from row 5
    };
    const std::string milk = "Inputted Milk Production :  35.0 (kg/d)";
    const std::string meMilk = "ME Allowable Milk :  33.3 (kg/d)";
    const std::string mpMilk = "MP Allowable Milk :  36.0 (kg/d)";
    const std::string metMilk = "MET Allowable Milk :  31.1 (kg/d)";
    const std::string lysMilk = "LYS Allowable Milk :  39.0 (kg/d)";
    const std::string cond = "Body condition is stable";
    const std::string reserves = "Daily Weight Change due to Reserves:  -0.4 (kg/d)";
    const std::string milkFeed = "Milk/Feed:  1.6";
    const std::string tgw = "Target ADG with Conceptus :  0.84 (kg/d)";
    const std::string tgwo = "Target ADG w/o Conceptus :  0.71 (kg/d)";
    const std::string meGain = "ME Allowable Gain :  0.93 (kg/d)";
    const std::string meGainWo = "ME Allowable Gain (w/o Conceptus) :  0.80 (kg/d)";
    const std::string mpGain = "MP Allowable Gain :  1.02 (kg/d)";
    const std::string mpGainWo = "MP Allowable Gain (w/o Conceptus) :  0.89 (kg/d)";
    const std::string metGain = "MET Allowable Gain :  1.11 (kg/d)";
    const std::string lysGain = "LYS Allowable Gain :  0.97 (kg/d)";
    const std::string feedGain = "Feed/Gain:  28.00";
    const std::string gainFeed = "Gain/Feed:  0.04";
    const std::string meBal = "ME Balance :  -1.50 (Mcal/d)";
    const std::string mpBal = "MP Balance :  -109.7 (g/d)";
    const Case cases[] = {
        {"Lactating Dairy Cow", true, {milk, meMilk, mpMilk, cond, reserves, milkFeed}},
        {"Lactating Beef Cow", true, {milk, meMilk, mpMilk, cond, reserves, milkFeed}},
        {"Lactating Dairy Cow", false, {milk, meMilk, mpMilk, metMilk, lysMilk, cond, reserves, milkFeed}},
        {"Dry Cow", true, {meBal, mpBal, cond, reserves}},
        {"Dry Cow", false, {meBal, mpBal, cond, reserves}},
        {"Replacement Heifer", true, {tgw, tgwo, meGain, meGainWo, mpGain, mpGainWo, feedGain, gainFeed}},
        {"Replacement Heifer",
         false,
         {tgw, tgwo, meGain, meGainWo, mpGain, mpGainWo, metGain, lysGain, feedGain, gainFeed}},
        {"Growing/Finishing", true, {meGain, mpGain, feedGain, gainFeed}},
        {"Growing/Finishing", false, {meGain, mpGain, metGain, lysGain, feedGain, gainFeed}},
        {"Bull", false, {}},
        {"dry cow", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " levelOne " << c.levelOne);
        BlocksWorld b;
        b.start(c.levelOne);
        Report::PrintAnimalPerformance(b.ctx, handGroup(c.type), b.vp, false);
        ASSERT_EQ(b.journal().tables().size(), 1u);
        const JournalTable& t = b.table(0);
        EXPECT_EQ(t.rows, 14);
        EXPECT_EQ(t.cols, 2);
        EXPECT_EQ(t.border, 0);
        std::vector<std::string> expected{"Animal Performance", "", "DMI - Actual :  22.5 (kg/d)",
                                          "DMI - Predicted :  23.1 (kg/d)"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.resize(14);
        EXPECT_EQ(column(t.texts(), 2), expected);
        EXPECT_TRUE(t.cell(1, 2).font.bold);
        EXPECT_FALSE(t.cell(3, 2).font.bold);
        EXPECT_EQ(b.journal().paragraphTexts(), std::vector<std::string>{"\r\n\r\n"});
    }
}

TEST(AnimalPerformance, OnePageLayoutCellsByAnimalTypeAndLevel) {
    struct Case {
        const char* type;
        bool levelOne;
        Texts cells;  // 7 rows x 3 columns
    };
    const std::string actual = "DMI - Actual:  22.5 (kg/d)", predicted = "DMI - Predicted:  23.1 (kg/d)";
    const std::string milk = "Inputted Milk Production:  35.0 (kg/d)";
    const std::string meMilk = "ME Allowable Milk:  33.3 (kg/d)";
    const std::string mpMilk = "MP Allowable Milk:  36.0 (kg/d)";
    const std::string metMilk = "MET Allowable Milk:  31.1 (kg/d)";
    const std::string lysMilk = "LYS Allowable Milk:  39.0 (kg/d)";
    const std::string cond = "Body condition is stable";
    const std::string reserves = "Daily Weight Change due to Reserves:  -0.4 (kg/d)";
    const std::string milkFeed = "Milk/Feed:  1.6";
    const std::string tgw = "Target ADG with Conceptus:  0.84 (kg/d)";
    const std::string tgwo = "Target ADG w/o Conceptus:  0.71 (kg/d)";
    const std::string meGainHeifer = "ME Allowable Gain:  0.93 (kg/d)";
    const std::string meGainGrowing = "ME Allowable Gain :  0.93 (kg/d)";
    const std::string meGainWo = "ME Allowable Gain (w/o Conceptus):  0.80 (kg/d)";
    const std::string mpGain = "MP Allowable Gain:  1.02 (kg/d)";
    const std::string mpGainWo = "MP Allowable Gain (w/o Conceptus):  0.89 (kg/d)";
    const std::string metGain = "MET Allowable Gain:  1.11 (kg/d)";
    const std::string lysGain = "LYS Allowable Gain:  0.97 (kg/d)";
    const std::string feedGain = "Feed/Gain:  28.00", gainFeed = "Gain/Feed:  0.04";
    const std::string meBal = "ME Balance:  -1.50 (Mcal/d)", mpBal = "MP Balance:  -109.7 (g/d)";
    const Case cases[] = {
        {"Lactating Dairy Cow",
         true,
         {{actual, "", reserves},
          {predicted, "", cond},
          {milk, "", milkFeed},
          {meMilk, "", ""},
          {mpMilk, "", ""},
          {"", "", ""},
          {"", "", ""}}},
        {"Lactating Beef Cow",
         false,
         {{actual, "", metMilk},
          {predicted, "", lysMilk},
          {milk, "", reserves},
          {meMilk, "", cond},
          {mpMilk, "", milkFeed},
          {"", "", ""},
          {"", "", ""}}},
        {"Dry Cow",
         false,
         {{actual, "", cond},
          {predicted, "", ""},
          {meBal, "", ""},
          {mpBal, "", ""},
          {reserves, "", ""},
          {"", "", ""},
          {"", "", ""}}},
        {"Replacement Heifer",
         true,
         {{actual, "", meGainWo},
          {predicted, "", mpGain},
          {tgw, "", mpGainWo},
          {tgwo, "", feedGain},
          {meGainHeifer, "", gainFeed},
          {"", "", ""},
          {"", "", ""}}},
        {"Replacement Heifer",
         false,
         {{actual, "", meGainWo},
          {predicted, "", mpGain},
          {tgw, "", mpGainWo},
          {tgwo, "", metGain},
          {meGainHeifer, "", lysGain},
          {"", "", feedGain},
          {"", "", gainFeed}}},
        {"Growing/Finishing",
         true,
         {{actual, "", feedGain},
          {predicted, "", gainFeed},
          {meGainGrowing, "", ""},
          {mpGain, "", ""},
          {"", "", ""},
          {"", "", ""},
          {"", "", ""}}},
        {"Growing/Finishing",
         false,
         {{actual, "", lysGain},
          {predicted, "", ""},
          {meGainGrowing, "", feedGain},
          {mpGain, "", gainFeed},
          {metGain, "", ""},
          {"", "", ""},
          {"", "", ""}}},
        {"Calf",
         true,
         {{actual, "", ""},
          {predicted, "", ""},
          {"", "", ""},
          {"", "", ""},
          {"", "", ""},
          {"", "", ""},
          {"", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " levelOne " << c.levelOne);
        BlocksWorld b;
        b.start(c.levelOne);
        Report::PrintAnimalPerformance(b.ctx, handGroup(c.type), b.vp, true);
        ASSERT_EQ(b.journal().tables().size(), 1u);
        const JournalTable& t = b.table(0);
        EXPECT_EQ(t.rows, 7);
        EXPECT_EQ(t.cols, 3);
        EXPECT_EQ(t.border, 0);
        EXPECT_EQ(t.texts(), c.cells);
        EXPECT_DOUBLE_EQ(t.cell(1, 1).font.size, 8);
        const auto paras = b.journal().paragraphs();
        ASSERT_EQ(paras.size(), 3u);
        EXPECT_EQ(paras[0].text, "Animal Performance");
        EXPECT_DOUBLE_EQ(paras[0].font.size, 10);
        EXPECT_TRUE(paras[0].font.bold && paras[0].font.underline);
        EXPECT_EQ(paras[1].text, "\r\n");
        EXPECT_DOUBLE_EQ(paras[1].font.size, 8);
        EXPECT_EQ(paras[2].text, "\r\n\r\n\r\n");
        EXPECT_DOUBLE_EQ(b.vp.FontSize(), 8);
        // Widths of 100, 10 and 100 blanks in 8 points, narrowed to the text width.
        EXPECT_EQ(t.colWidths, testing::laidOutWidths(b.vp, {8000, 800, 8000}));
    }
}

TEST(AnimalPerformance, EnglishUnitsJoulesAndDecimalComma) {
    struct Case {
        const char* name;
        bool metric, calories, comma;
        const char* type;
        std::vector<std::string> lines;  // column 2 from row 3
    };
    const Case cases[] = {
        {"dry cow, English, joules",
         false,
         false,
         false,
         "Dry Cow",
         {"DMI - Actual :  49.6 (lb/d)", "DMI - Predicted :  51.0 (lb/d)", "ME Balance :  -6.3 (MJ/d)",
          "MP Balance :  -109.7 (g/d)", "Body condition is stable",
          "Daily Weight Change due to Reserves:  -0.9 (lb/d)"}},
        {"dry cow, metric, joules, comma",
         true,
         false,
         true,
         "Dry Cow",
         {"DMI - Actual :  22,5 (kg/d)", "DMI - Predicted :  23,1 (kg/d)", "ME Balance :  -6,3 (MJ/d)",
          "MP Balance :  -109,7 (g/d)", "Body condition is stable",
          "Daily Weight Change due to Reserves:  -0,4 (kg/d)"}},
        {"heifer, English",
         false,
         true,
         false,
         "Replacement Heifer",
         {"DMI - Actual :  49.6 (lb/d)", "DMI - Predicted :  51.0 (lb/d)",
          "Target ADG with Conceptus :  1.85 (lb/d)", "Target ADG w/o Conceptus :  1.57 (lb/d)",
          "ME Allowable Gain :  2.05 (lb/d)", "ME Allowable Gain (w/o Conceptus) :  1.76 (lb/d)",
          "MP Allowable Gain :  2.25 (lb/d)", "MP Allowable Gain (w/o Conceptus) :  1.96 (lb/d)",
          "MET Allowable Gain :  2.45 (lb/d)", "LYS Allowable Gain :  2.14 (lb/d)",
          // The ratios are kilograms over kilograms whatever the units.
          "Feed/Gain:  28.00", "Gain/Feed:  0.04"}},
        {"dairy cow, English, comma",
         false,
         true,
         true,
         "Lactating Dairy Cow",
         {"DMI - Actual :  49,6 (lb/d)", "DMI - Predicted :  51,0 (lb/d)",
          "Inputted Milk Production :  77,2 (lb/d)", "ME Allowable Milk :  73,4 (lb/d)",
          "MP Allowable Milk :  79,5 (lb/d)", "MET Allowable Milk :  68,6 (lb/d)",
          "LYS Allowable Milk :  85,9 (lb/d)", "Body condition is stable",
          "Daily Weight Change due to Reserves:  -0,9 (lb/d)", "Milk/Feed:  1,6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlocksWorld b;
        b.setUnits(c.metric, c.calories, c.comma);
        b.start(false);
        Report::PrintAnimalPerformance(b.ctx, handGroup(c.type), b.vp, false);
        std::vector<std::string> col = column(b.table(0).texts(), 2);
        std::vector<std::string> expected = c.lines;
        expected.resize(12);
        EXPECT_EQ(std::vector<std::string>(col.begin() + 2, col.end()), expected);
    }
}

TEST(AnimalPerformance, ZeroAndNegativeValuesStillPrintAndRatiosShowNA) {
    BlocksWorld b;
    b.start(true);
    AnimalGroupClass g = handGroup("Growing/Finishing");
    g.SWG = 0;
    g.MEAllowableGain = -0.25f;
    Report::PrintAnimalPerformance(b.ctx, g, b.vp, false);
    AnimalGroupClass cow = handGroup("Lactating Dairy Cow");
    cow.TotalDMFed = 0;
    cow.MilkProduction = 0;
    Report::PrintAnimalPerformance(b.ctx, cow, b.vp, true);
    const Texts grow = b.table(0).texts();
    EXPECT_EQ(grow[4][1], "ME Allowable Gain :  -0.25 (kg/d)");
    EXPECT_EQ(grow[6][1], "Feed/Gain:  N/A");
    EXPECT_EQ(grow[7][1], "Gain/Feed:  0.00");
    EXPECT_EQ(b.table(0).cell(5, 2).color, 0u);
    const Texts milk = b.table(1).texts();
    EXPECT_EQ(milk[2][0], "Inputted Milk Production:  0.0 (kg/d)");
    EXPECT_EQ(milk[2][2], "Milk/Feed:  N/A");
}

TEST(AnimalPerformance, MPGainWithoutConceptusEqualsMPGainWhenNotPregnant) {
    BlocksWorld b;
    b.start(true);
    AnimalGroupClass g = handGroup("Replacement Heifer");
    g.ADGPreg = 0;
    Report::PrintAnimalPerformance(b.ctx, g, b.vp, false);
    EXPECT_EQ(b.table(0).cell(9, 2).text, "MP Allowable Gain :  1.02 (kg/d)");
    EXPECT_EQ(b.table(0).cell(10, 2).text, "MP Allowable Gain (w/o Conceptus) :  1.02 (kg/d)");
}

TEST(AnimalPerformance, SummaryTableMovesToANewPageWhenFourteenLinesDoNotFit) {
    BlocksWorld b;
    b.start(true);
    const double line = b.vp.TextHeight("A");  // 240 at 10 points
    // 14 lines and the 5-line reserve need 19 lines; leave room for 18.
    b.vp.AddParagraph("earlier text");
    b.vp.setCurrentY(b.vp.PageHeight() - 18 * line);
    Report::PrintAnimalPerformance(b.ctx, handGroup("Dry Cow"), b.vp, false);
    EXPECT_EQ(b.table(0).page, 2);
    EXPECT_DOUBLE_EQ(b.table(0).startY, b.vp.MarginTop());
    EXPECT_EQ(b.table(0).colWidths, testing::laidOutWidths(b.vp, {10000, 10000}));

    BlocksWorld fits;
    fits.start(true);
    fits.vp.setCurrentY(fits.vp.PageHeight() - 19 * line - 1);
    Report::PrintAnimalPerformance(fits.ctx, handGroup("Dry Cow"), fits.vp, false);
    EXPECT_EQ(fits.table(0).page, 1);
}

TEST(AnimalPerformance, OnePageTableChecksForEightLinesAfterItsHeading) {
    BlocksWorld b;
    b.start(true);
    b.vp.setFontSize(8);
    const double line = b.vp.TextHeight("A");  // 192 at 8 points
    // Room for the heading (10-point line and an 8-point break) but not for 13 more lines.
    b.vp.setCurrentY(b.vp.PageHeight() - 240 - 192 - 12 * line);
    Report::PrintAnimalPerformance(b.ctx, handGroup("Dry Cow"), b.vp, true);
    EXPECT_EQ(b.journal().paragraphs().at(0).page, 1);
    EXPECT_EQ(b.table(0).page, 2);
}

TEST(AnimalPerformance, LevelOneReadsNoAminoAcidResults) {
    // A Level One run leaves the amino-acid arrays as an earlier run left them, or empty.
    for (const char* type : {"Lactating Dairy Cow", "Lactating Beef Cow", "Dry Cow", "Replacement Heifer",
                             "Growing/Finishing"}) {
        SCOPED_TRACE(type);
        BlocksWorld b;
        b.start(true);
        AnimalGroupClass g = handGroup(type);
        g.AALactAllowed_x = {};
        g.AAGainAllowed_x = {};
        g.AAAllowableMilk = 1e-30f;  // would print N/A if it were read
        g.AAAllowableGain = 1e-30f;
        g.TotalIndFeedCost = 3e8f;
        EXPECT_NO_THROW(Report::PrintAnimalPerformance(b.ctx, g, b.vp, false));
        EXPECT_NO_THROW(Report::PrintAnimalPerformance(b.ctx, g, b.vp, true));
        for (const JournalTable& t : b.journal().tables())
            for (const auto& row : t.texts())
                for (const auto& text : row) {
                    EXPECT_EQ(text.find("MET "), std::string::npos) << text;
                    EXPECT_EQ(text.find("AA Allowable"), std::string::npos) << text;
                }
    }
}

// ---------------------------------------------------------------- feed costs

TEST(FeedCosts, ColumnOneByAnimalTypeUnitsAndLevel) {
    struct Case {
        const char* name;
        const char* type;
        bool metric, levelOne, comma;
        std::vector<std::string> lines;  // column 1, rows 1 to 14
    };
    const Case cases[] = {
        {"dairy cow level two",
         "Lactating Dairy Cow",
         true,
         false,
         false,
         {"Feed Costs", "", "Cost per Animal/d :  $ 6.40", "Cost per 100 kg Milk/d :  $ 18.29",
          "Cost per 100 kg ME Allowable Milk/d :  $ 19.23", "Cost per 100 kg MP Allowable Milk/d :  $ 17.76",
          "Cost per 100 kg AA Allowable Milk/d :  $ 20.57", "Income Over Feed Cost :  $5.25 (per head/d)"}},
        {"dairy cow level one",
         "Lactating Dairy Cow",
         true,
         true,
         false,
         {"Feed Costs", "", "Cost per Animal/d :  $ 6.40", "Cost per 100 kg Milk/d :  $ 18.29",
          "Cost per 100 kg ME Allowable Milk/d :  $ 19.23", "Cost per 100 kg MP Allowable Milk/d :  $ 17.76",
          "Income Over Feed Cost :  $5.25 (per head/d)"}},
        {"dairy cow English with comma",
         "Lactating Dairy Cow",
         false,
         false,
         true,
         {"Feed Costs", "", "Cost per Animal/d :  $ 6,40", "Cost per 100 lb Milk/d :  $ 8,29",
          "Cost per 100 lb ME Allowable Milk/d :  $ 8,72", "Cost per 100 lb MP Allowable Milk/d :  $ 8,05",
          "Cost per 100 lb AA Allowable Milk/d :  $ 9,33", "Income Over Feed Cost :  $5,25 (per head/d)"}},
        {"dry cow", "Dry Cow", true, false, false, {"Feed Costs", "", "Cost per Animal/d :  $ 6.40"}},
        {"growing level two",
         "Growing/Finishing",
         true,
         false,
         false,
         {"Feed Costs", "", "Cost per Animal/d :  $ 6.40", "Cost per kg ME Allowable Gain/d :  $ 6.88",
          "Cost per kg MP Allowable Gain/d :  $ 6.27", "Cost per kg AA Allowable Gain/d :  $ 6.60"}},
        {"heifer English level one",
         "Replacement Heifer",
         false,
         true,
         false,
         {"Feed Costs", "", "Cost per Animal/d :  $ 6.40", "Cost per lb ME Allowable Gain/d :  $ 3.12",
          "Cost per lb MP Allowable Gain/d :  $ 2.85"}},
        {"other type",
         "Stocker",
         true,
         true,
         false,
         {"Feed Costs", "", "Cost per Animal/d :  $ 6.40", "Cost per kg ME Allowable Gain/d :  $ 6.88",
          "Cost per kg MP Allowable Gain/d :  $ 6.27"}},
        // Both sets of lines, neither overwriting the other.
        {"lactating beef cow level two",
         "Lactating Beef Cow",
         true,
         false,
         false,
         {"Feed Costs", "", "Cost per Animal/d :  $ 6.40", "Cost per 100 kg Milk/d :  $ 18.29",
          "Cost per 100 kg ME Allowable Milk/d :  $ 19.23", "Cost per 100 kg MP Allowable Milk/d :  $ 17.76",
          "Cost per 100 kg AA Allowable Milk/d :  $ 20.57", "Income Over Feed Cost :  $5.25 (per head/d)",
          "Cost per kg ME Allowable Gain/d :  $ 6.88", "Cost per kg MP Allowable Gain/d :  $ 6.27",
          "Cost per kg AA Allowable Gain/d :  $ 6.60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlocksWorld b;
        b.setUnits(c.metric, true, c.comma);
        b.start(c.levelOne);
        Report::PrintAnimalPerformance(b.ctx, handGroup(c.type), b.vp, false);
        std::vector<std::string> expected = c.lines;
        expected.resize(14);
        EXPECT_EQ(column(b.table(0).texts(), 1), expected);
        EXPECT_TRUE(b.table(0).cell(1, 1).font.bold);
        EXPECT_FALSE(b.table(0).cell(3, 1).font.bold);
    }
}

TEST(FeedCosts, MissingAmountsLeaveTheirRowsEmptyAndIncomeFollowsTheSmallerAllowableMilk) {
    struct Case {
        const char* name;
        float milk, meMilk, mpMilk, aaMilk;
        bool levelOne;
        std::vector<std::string> lines;  // rows 4 to 8
    };
    const Case cases[] = {
        {"no milk",
         0,
         33.28f,
         36.04f,
         31.12f,
         false,
         {"", "Cost per 100 kg ME Allowable Milk/d :  $ 19.23",
          "Cost per 100 kg MP Allowable Milk/d :  $ 17.76", "Cost per 100 kg AA Allowable Milk/d :  $ 20.57",
          "Income Over Feed Cost :  $5.25 (per head/d)"}},
        // MP the smaller: 0.35 x 45.3592 x 30 x 2.20462 / 100 - 6.40 = 4.10.
        {"MP smaller",
         35,
         33.28f,
         30,
         0,
         false,
         {"Cost per 100 kg Milk/d :  $ 18.29", "Cost per 100 kg ME Allowable Milk/d :  $ 19.23",
          "Cost per 100 kg MP Allowable Milk/d :  $ 21.33", "",
          "Income Over Feed Cost :  $4.10 (per head/d)"}},
        {"no allowable milk",
         35,
         0,
         0,
         0,
         true,
         {"Cost per 100 kg Milk/d :  $ 18.29", "", "", "Income Over Feed Cost :  $-6.40 (per head/d)", ""}},
        {"negative allowable milk",
         35,
         -2,
         5,
         0,
         true,
         {"Cost per 100 kg Milk/d :  $ 18.29", "", "Cost per 100 kg MP Allowable Milk/d :  $ 128.00",
          "Income Over Feed Cost :  $-7.10 (per head/d)", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlocksWorld b;
        b.start(c.levelOne);
        AnimalGroupClass g = handGroup("Lactating Dairy Cow");
        g.MilkProduction = c.milk;
        g.MEAllowableMilk = c.meMilk;
        g.MPAllowableMilk = c.mpMilk;
        g.AAAllowableMilk = c.aaMilk;
        Report::PrintAnimalPerformance(b.ctx, g, b.vp, false);
        const std::vector<std::string> col = column(b.table(0).texts(), 1);
        EXPECT_EQ(std::vector<std::string>(col.begin() + 3, col.begin() + 8), c.lines);
    }
}

TEST(FeedCosts, GainRowsAreSkippedIndividually) {
    BlocksWorld b;
    b.start(false);
    AnimalGroupClass g = handGroup("Growing/Finishing");
    g.MEAllowableGain = 0;
    g.AAAllowableGain = -0.1f;
    Report::PrintAnimalPerformance(b.ctx, g, b.vp, false);
    const std::vector<std::string> col = column(b.table(0).texts(), 1);
    EXPECT_EQ(col[3], "");
    EXPECT_EQ(col[4], "Cost per kg MP Allowable Gain/d :  $ 6.27");
    EXPECT_EQ(col[5], "");
}

TEST(FeedCosts, AQuotientThatIsNotFinitePrintsNA) {
    BlocksWorld b;
    b.start(true);
    AnimalGroupClass g = handGroup("Lactating Dairy Cow");
    g.TotalIndFeedCost = 3e38f;
    g.MilkProduction = 1e-30f;  // above 0, yet the cost per 100 kg overflows
    g.MPAllowableGain = 1e-30f;
    g.AnimalType = "Lactating Dairy Cow";
    Report::PrintAnimalPerformance(b.ctx, g, b.vp, false);
    EXPECT_EQ(b.table(0).cell(4, 1).text, "Cost per 100 kg Milk/d :  $ N/A");
    g.AnimalType = "Growing/Finishing";
    Report::PrintAnimalPerformance(b.ctx, g, b.vp, false);
    EXPECT_EQ(b.table(1).cell(5, 1).text, "Cost per kg MP Allowable Gain/d :  $ N/A");
}

// ---------------------------------------------------------------- groups run through the model

struct ModelCase {
    const char* name;
    const char* animalType;  // "" for the default group
    bool levelOne;
    bool metric, calories, comma;
};

void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

class BlocksOnModelRuns : public ::testing::TestWithParam<ModelCase> {};

// The default simulation's own group, or a group of the animal type, on a ration it can run on.
AnimalGroupClass& addRunnableGroup(testing::ReportWorld& w, const std::string& type) {
    if (type.empty()) {
        AnimalGroupClass& g = *w.sim.AnimalGroupsCollection.item(1);
        testing::ReportWorld::feed(g, testing::ReportWorld::standardRation());
        return g;
    }
    AnimalGroupClass& g = w.addGroup("G", type);
    if (type == "Growing/Finishing")
        testing::ReportWorld::feed(g, {{"Corn Silage", 2},
                                       {"Ground Corn", 5},
                                       {"Soybean Meal 48", 0.8f},
                                       {"Grass Hay", 0.6f},
                                       {"Limestone", 0.05f}});
    return g;
}

TEST_P(BlocksOnModelRuns, CellsFollowTheGroupRecord) {
    const ModelCase& c = GetParam();
    BlocksWorld b;
    AnimalGroupClass& g = addRunnableGroup(b, c.animalType);
    ASSERT_EQ(b.run(g.Name, c.levelOne), "OK");
    b.setUnits(c.metric, c.calories, c.comma);
    b.start(c.levelOne);
    Report::PrintNutrientBalanceTable(b.ctx, g, b.vp, false);
    Report::PrintAnimalPerformance(b.ctx, g, b.vp, false);
    Report::PrintNutrientBalanceTable(b.ctx, g, b.vp, true);
    Report::PrintAnimalPerformance(b.ctx, g, b.vp, true);
    ASSERT_EQ(b.journal().tables().size(), 4u);

    const double f = c.calories ? 1.0 : kMJ;
    const char* ef = c.calories ? "0.00" : "0.0";
    const auto energy = [&](float v) { return b.fmt(static_cast<float>(v * f), ef); };
    const auto whole = [&](float v) { return b.fmt(v, "0"); };
    for (size_t k : {size_t{0}, size_t{2}}) {
        const JournalTable& t = b.table(k);
        ASSERT_EQ(t.cols, c.levelOne ? 6 : 8);
        // ME and MP by function, then the totals, supply and balance.
        for (int r = 4; r <= 7; ++r) {
            EXPECT_EQ(t.cell(r, 2).text, energy(g.MEReq_x[r - 3])) << r;
            EXPECT_EQ(t.cell(r, 3).text, whole(g.MPReq_x[r - 3])) << r;
        }
        EXPECT_EQ(t.cell(8, 2).text, energy(g.MEReq_x[0]));
        EXPECT_EQ(t.cell(9, 2).text, t.cell(8, 2).text);
        EXPECT_EQ(t.cell(10, 2).text, energy(g.MEAvail_x[0]));
        EXPECT_EQ(t.cell(11, 2).text, energy(g.MEDiff_x[0]));
        EXPECT_EQ(t.cell(8, 3).text, whole(g.MPReq_x[0]));
        EXPECT_EQ(t.cell(9, 3).text, whole(g.MPReq_x[0]));
        EXPECT_EQ(t.cell(10, 3).text, whole(g.MPAvail_x[0]));
        EXPECT_EQ(t.cell(11, 3).text, whole(g.MPDiff_x[0]));
        if (!c.levelOne) {
            for (int a : {0, 1}) {
                const int col = 4 + a;
                const float byRow[] = {g.MPAA_x[a],  g.PPAA_x[a],  g.LPAA_x[a], g.GPAA_x[a],
                                       g.AAReq_x[a], g.AAReq_x[a], g.AAA_x[a],  g.AAA_x[a] - g.AAReq_x[a]};
                for (int r = 4; r <= 11; ++r)
                    EXPECT_EQ(t.cell(r, col).text, whole(byRow[r - 4])) << a << "," << r;
            }
        }
        const int firstMineral = c.levelOne ? 4 : 6;
        const int minerals[] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            const int m = minerals[i], col = firstMineral + i;
            const float byRow[] = {g.MinMaint_x[m] + g.MinFecal_x[m] + g.MinUrinary_x[m],
                                   g.MinPregnancy_x[m],
                                   g.MinLactation_x[m],
                                   g.MinGrowth_x[m],
                                   g.MinNetReq_x[m],
                                   g.MinRequired_x[m],
                                   g.MinSupplied_x[m],
                                   g.MinExcess_x[m]};
            for (int r = 4; r <= 11; ++r)
                EXPECT_EQ(t.cell(r, col).text, whole(byRow[r - 4])) << m << "," << r;
        }
    }
    // The maintenance requirement the engine computed shows (it is never all zero for Ca).
    EXPECT_NE(b.table(0).cell(4, c.levelOne ? 4 : 6).text, "0");

    const float mass = c.metric ? 1.0f : kLb;
    const char* mu = c.metric ? " (kg/d)" : " (lb/d)";
    const auto massText = [&](float v, const char* p) { return b.fmt(static_cast<float>(v * mass), p) + mu; };
    const JournalTable& perf = b.table(1);
    EXPECT_EQ(perf.cell(3, 2).text, "DMI - Actual :  " + massText(g.ActualDMI, "0.0"));
    EXPECT_EQ(perf.cell(4, 2).text, "DMI - Predicted :  " + massText(g.PredictedDMI, "0.0"));
    const JournalTable& onePerf = b.table(3);
    EXPECT_EQ(onePerf.cell(1, 1).text, "DMI - Actual:  " + massText(g.ActualDMI, "0.0"));
    const std::string type = g.AnimalType;
    if (type == "Lactating Dairy Cow" || type == "Lactating Beef Cow") {
        EXPECT_EQ(perf.cell(6, 2).text, "ME Allowable Milk :  " + massText(g.MEAllowableMilk, "0.0"));
        EXPECT_EQ(onePerf.cell(5, 1).text, "MP Allowable Milk:  " + massText(g.MPAllowableMilk, "0.0"));
        const float income = static_cast<float>(
            static_cast<float>(g.MilkPrice * 45.3592 *
                               (std::min(g.MEAllowableMilk, g.MPAllowableMilk) * 2.20462) / 100.0) -
            static_cast<double>(g.TotalIndFeedCost));
        EXPECT_EQ(perf.cell(c.levelOne ? 7 : 8, 1).text,
                  "Income Over Feed Cost :  $" + b.fmt(income, "0.00") + " (per head/d)");
        ASSERT_GT(g.MilkProduction, 0);
        EXPECT_EQ(perf.cell(4, 1).text,
                  std::string("Cost per 100 ") + (c.metric ? "kg" : "lb") + " Milk/d :  $ " +
                      b.fmt(static_cast<float>(g.TotalIndFeedCost /
                                               (static_cast<double>(g.MilkProduction) * mass / 100.0)),
                            "0.00"));
    } else if (type == "Dry Cow") {
        const std::string balance =
            b.fmt(static_cast<float>(g.MEDiff_x[0] * (c.calories ? 1.0f : 4.1868f)), ef) +
            (c.calories ? " (Mcal/d)" : " (MJ/d)");
        EXPECT_EQ(perf.cell(5, 2).text, "ME Balance :  " + balance);
        EXPECT_EQ(onePerf.cell(3, 1).text, "ME Balance:  " + balance);
        EXPECT_EQ(perf.cell(6, 2).text, "MP Balance :  " + b.fmt(g.MPDiff_x[0], "0.0") + " (g/d)");
    } else if (type == "Replacement Heifer") {
        const float withoutConceptus = static_cast<float>((g.MPAllowableGain - g.ADGPreg / 1000.0) * mass);
        EXPECT_EQ(perf.cell(10, 2).text,
                  "MP Allowable Gain (w/o Conceptus) :  " + b.fmt(withoutConceptus, "0.00") + mu);
        EXPECT_EQ(onePerf.cell(3, 3).text,
                  "MP Allowable Gain (w/o Conceptus):  " + b.fmt(withoutConceptus, "0.00") + mu);
    } else if (type == "Growing/Finishing") {
        EXPECT_EQ(perf.cell(5, 2).text, "ME Allowable Gain :  " + massText(g.MEAllowableGain, "0.00"));
        EXPECT_EQ(perf.cell(6, 2).text, "MP Allowable Gain :  " + massText(g.MPAllowableGain, "0.00"));
        EXPECT_EQ(onePerf.cell(3, 1).text, "ME Allowable Gain :  " + massText(g.MEAllowableGain, "0.00"));
        ASSERT_GT(g.MEAllowableGain, 0);
        EXPECT_EQ(perf.cell(4, 1).text,
                  std::string("Cost per ") + (c.metric ? "kg" : "lb") + " ME Allowable Gain/d :  $ " +
                      b.fmt(static_cast<float>(g.TotalIndFeedCost /
                                               (static_cast<double>(g.MEAllowableGain) * mass)),
                            "0.00"));
    }
    EXPECT_EQ(perf.cell(3, 1).text, "Cost per Animal/d :  $ " + b.fmt(g.TotalIndFeedCost, "0.00"));
}

const ModelCase kModelCases[] = {
    {"DefaultGroupLevelOneMetric", "", true, true, true, false},
    {"DefaultGroupLevelTwoEnglishJoules", "", false, false, false, false},
    {"DairyCowLevelOne", "Lactating Dairy Cow", true, true, true, false},
    {"DairyCowLevelTwoJoulesComma", "Lactating Dairy Cow", false, true, false, true},
    {"DairyCowLevelTwoEnglish", "Lactating Dairy Cow", false, false, true, false},
    {"GrowingLevelOneEnglishComma", "Growing/Finishing", true, false, true, true},
    {"GrowingLevelTwoMetric", "Growing/Finishing", false, true, true, false},
    {"DryCowLevelTwoJoules", "Dry Cow", false, true, false, false},
    {"HeiferLevelOneEnglish", "Replacement Heifer", true, false, true, false},
    {"BeefCowLevelTwoMetric", "Lactating Beef Cow", false, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Groups, BlocksOnModelRuns, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::reports
