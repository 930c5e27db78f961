// The Diet Evaluation and the Diet Summary, read back from the document journal: run groups of
// every animal type in every unit setting, and hand-made groups whose values are worked out here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "DietReportWorld.h"
#include "document/ReportDocument.h"
#include "reports/DietReports.h"
#include "reports/Report.h"
#include "simulation/Defaults.h"

namespace vesk::reports {
namespace {

using document::JournalTable;
using testing::DietReportWorld;
using testing::kUnitCases;
using testing::UnitCase;
using testing::fixed;

using Texts = std::vector<std::vector<std::string>>;

bool hasParagraph(const document::Journal& j, const std::string& text) {
    for (const auto& p : j.paragraphTexts())
        if (p == text) return true;
    return false;
}

const std::regex kNonsense("(^|[^A-Za-z])(nan|inf|infinity)([^A-Za-z]|$)", std::regex::icase);

// No cell anywhere holds a number the formatter could not make sense of.
void expectNoNonsense(const document::Journal& j) {
    for (const auto& t : j.tables())
        for (const auto& row : t.cells)
            for (const auto& c : row) EXPECT_FALSE(std::regex_search(c.text, kNonsense)) << c.text;
}

// ---------------------------------------------------------------------------------------------
// Every report for the default group and one group of each animal type, at each level the
// report is offered at, in every unit setting.

TEST(DietReportsMatrix, DietEvaluationAndSummaryForEveryTypeLevelAndUnit) {
    for (bool levelOne : {false, true}) {
        DietReportWorld w;
        DietReportWorld::feed(w.group(General::kDefaultGroupName), {{General::kDefaultFeedName, 9},
                                                                 {"Soybean Meal 48", 1.5f},
                                                                 {"Ground Corn", 3},
                                                                 {"Mineral Premix", 0.1f}});
        w.addGroupOfEachType();
        w.runAll(levelOne);
        for (const UnitCase& u : kUnitCases) {
            for (const auto& g : w.sim.AnimalGroupsCollection) {
                SCOPED_TRACE(g->Name + (levelOne ? " L1 " : " L2 ") + u.name());
                w.units(u);
                const std::string mass = u.metric ? " (kg/d)" : " (lb/d)";
                const std::string simName = titleSimulationName(w.sim.SimulationName);
                // The Diet Evaluation is offered at Level Two only.
                if (!levelOne) {
                    w.begin(levelOne);
                    Report::DietEvaluationReport(w.ctx, *g, w.vp);
                    const auto& j = w.finish();
                    expectNoNonsense(j);
                    EXPECT_EQ(j.paragraphTexts().front(), "Diet Evaluation (" + g->Name + ", " + simName + ", 3/6/2026)");
                    for (const char* heading :
                         {"Ration Nutrients Supplied and Required", "Intake and Performance Predictions",
                          "Diet Concentrations and Rumen Balances", "Diet Concentrations (continued)", "Feed Costs",
                          "Predicted Excretion (per cow)", "Amino Acid Ratios"})
                        EXPECT_TRUE(hasParagraph(j, heading)) << heading;
                    // ME and MP, intake, two concentration tables, costs, two excretion tables,
                    // amino acids, diet summary.
                    ASSERT_EQ(j.tables().size(), 9u);
                    const auto& balance = j.tables()[0];
                    EXPECT_EQ(balance.rows, 9);
                    EXPECT_EQ(balance.cols, 7);
                    EXPECT_EQ(balance.cell(2, 2).text, u.calories ? "(Mcal/d)" : "(MJ/d)");
                    EXPECT_EQ(j.tables()[1].cell(1, 1).text.substr(0, 31), "Predicted Dry Matter Intake :  ");
                    EXPECT_TRUE(j.tables()[1].cell(1, 1).text.ends_with(mass));
                    const std::string density = std::string(u.calories ? " (Mcal/" : " (MJ/") +
                                                (u.metric ? "kg DM)" : "lb DM)");
                    EXPECT_TRUE(j.tables()[2].cell(7, 1).text.ends_with(density)) << j.tables()[2].cell(7, 1).text;
                    EXPECT_EQ(j.tables()[8].cell(1, 1).text, "Diet Summary");
                    // The second half begins on a new page; the diet summary on one more.
                    EXPECT_EQ(j.pageOf("Diet Concentrations (continued)"), j.pageOf("Ration Nutrients Supplied and Required") + 1);
                    EXPECT_GT(j.pageOf("Diet Summary"), j.pageOf("Amino Acid Ratios"));
                }
                w.begin(levelOne);
                Report::DietSummaryReport(w.ctx, *g, w.vp);
                const auto& j = w.finish();
                expectNoNonsense(j);
                EXPECT_EQ(j.paragraphTexts().front(),
                          std::string("Diet Summary Sheet") +
                              (levelOne ? "  (Level One Solution, " : "  (Level Two Solution, ") + g->Name +
                              ", " + simName + ", 3/6/2026)\r\n");
                ASSERT_EQ(j.tables().size(), 5u);
                EXPECT_EQ(j.tables()[0].cell(1, 2).text, "Quantities Fed" + mass);
                EXPECT_EQ(j.tables()[1].cell(1, 2).text, "Ruminal pH :  " + w.fmt(g->PredRuminalpH, "0.00"));
                EXPECT_EQ(j.tables()[1].cell(5, 2).text.substr(0, 7), levelOne ? "Magnesi" : "Calcium");
                EXPECT_EQ(j.tables()[4].cell(1, 2).text,
                          std::string("Cost\r\n") + (u.metric ? "($/Metric Ton)" : "($/English Ton)"));
                EXPECT_EQ(j.tables()[4].cell(j.tables()[4].rows, 1).text, "Totals");
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Diet Evaluation, hand-made values.

struct EvaluationCase {
    DietReportWorld w;
    AnimalGroupClass* g = nullptr;

    explicit EvaluationCase(const std::string& type = "Lactating Dairy Cow") {
        w.addFeed("Silage", 35);
        w.addFeed("Hay", 88);
        w.addFeed("Wet Gluten", 50, true, 0.6f);
        w.addFeed("Dry Pellet", 90, true, 0.4f);
        w.addMix("Blend", {"Wet Gluten", "Dry Pellet"});
        g = &w.handGroup("Cow", type);
        g->QtyFed.item("Silage") = 7;
        g->QtyFed.item("Wet Gluten") = 3;
        g->QtyFed.item("Dry Pellet") = 2;
        DietReportWorld::total(*g);  // 12 kg DM, 20 + 6 + 2.2222 kg as fed
        const float meAvail[] = {40, 10, 2, 20, 6, 2}, meReq[] = {38, 10, 2, 18, 6, 2};
        for (int i = 0; i <= 5; ++i) {
            g->MEAvail_x[i] = meAvail[i];
            g->MEReq_x[i] = meReq[i];
            g->MEDiff_x[i] = meAvail[i] - meReq[i];
            g->MPAvail_x[i] = 100.0f * static_cast<float>(i + 1);
            g->MPReq_x[i] = 90.0f * static_cast<float>(i + 1);
            g->MPDiff_x[i] = 10.0f * static_cast<float>(i + 1);
        }
        g->perMEDiffTotal = 105.263f;
        g->perMPDiffTotal = 111.1f;
        g->MPFromBact = 60;
        g->MPFromUndigFeed = 40;
        g->TotaleNDF = 3;
        g->TotalNDF = 4.2f;
        g->SBW = 600;
        g->TotalStarchDM = 2.4f;
        g->DietME = 2.5f;
        g->FirstLimitAANum = 1;
        g->FirstLimitAA = -12;
        g->perFirstLimitAA = 0.95f;
        g->SecondLimitAANum = 0;
        g->SecondLimitAA = 3;
        g->perSecondLimitAA = 1.02f;
        g->TotalIndFeedCost = 5;
        g->TotalFeedCostPerTon = 250;
        g->MilkProduction = 40;
        g->MilkPrice = 0.3f;
        g->MEAllowableMilk = 38;
        g->MPAllowableMilk = 42;
        g->AAAllowableMilk = 0;
        g->MEAllowableGain = 0.5f;
        g->MPAllowableGain = 0;
        g->AAAllowableGain = -1;
        g->FecalDryMatter = 8;
        g->Total_Fecal_N = 200;
        g->MinFecal_x[1] = 30;
        g->MinFeedFecal_x[1] = 5;
        g->MinUrinary_x[1] = 1;
        g->MinExcessUrinary_x[1] = 0.4f;
        g->P_Manure = 36.4f;
        g->AAA_x[0] = 2.5f;  // 2.5 % of 100 g MP
        g->AAA_x[1] = 7.0f;
    }
    const document::Journal& render(const UnitCase& u = {true, true, false}) {
        return w.render(&Report::DietEvaluationReport, *g, u);
    }
};

TEST(DietEvaluation, SupplyAgainstRequirementByFunctionInEachEnergyUnit) {
    for (bool calories : {true, false}) {
        EvaluationCase c;
        const auto& t = c.render({true, calories, false}).tables().at(0);
        const double e = calories ? 1 : 4.1868;
        const int d = calories ? 2 : 1;
        const Texts want = {
            {"", "ME Available", "ME Required", "ME Balance", "MP Available", "MP Required", "MP Balance"},
            {"", calories ? "(Mcal/d)" : "(MJ/d)", "", "", "(g/d)", "", ""},
            {"Total", fixed(40 * e, d), fixed(38 * e, d), fixed(2 * e, d), "100", "90", "10"},
            {"Percent Difference", "", "", "105.26%", "", "", "111%"},
            {"Maintenance", fixed(10 * e, d), fixed(10 * e, d), fixed(0, d), "200", "180", "20"},
            {"Pregnancy", fixed(2 * e, d), fixed(2 * e, d), fixed(0, d), "300", "270", "30"},
            {"Lactation", fixed(20 * e, d), fixed(18 * e, d), fixed(2 * e, d), "400", "360", "40"},
            {"Gain", fixed(6 * e, d), fixed(6 * e, d), fixed(0, d), "500", "450", "50"},
            {"Reserves", fixed(2 * e, d), fixed(2 * e, d), fixed(0, d), "600", "540", "60"}};
        EXPECT_EQ(t.texts(), want);
        EXPECT_EQ(t.border, 7);
        EXPECT_EQ(t.cell(2, 2).colSpan, 3);
        EXPECT_EQ(t.cell(2, 5).colSpan, 3);
        EXPECT_EQ(t.cell(9, 7).align, 7);
    }
}

TEST(DietEvaluation, ConcentrationsUnitsAndZeroDivisors) {
    {
        EvaluationCase c;
        const auto t = c.render().tables().at(2).texts();
        EXPECT_EQ(t[0][1], "MP From Bacteria:  60 (g/d),    60 (% MP Sup.)");
        EXPECT_EQ(t[1][1], "MP From Undeg. Feed :  40 (g/d),    40 (% MP Sup.)");
        EXPECT_EQ(t[3][0], "peNDF :  25 (%DM)");
        // 12 kg of dry matter in 28.22 kg as fed.
        EXPECT_EQ(t[3][1], "Ration Dry Matter :  43%");
        EXPECT_EQ(t[4][1], "NDF :  0.7 (% Body Weight)");
        EXPECT_EQ(t[6][0], "Diet ME :  2.50 (Mcal/kg DM)");
        EXPECT_EQ(t[13][0], "Lysine Balance :  -12 (g/d)");
        EXPECT_EQ(t[13][1], "Lysine :  95% of Required");
        EXPECT_EQ(t[14][1], "Methionine :  102% of Required");
        const auto more = c.w.journal().tables().at(3).texts();
        EXPECT_EQ(more[8][0], "Starch:  20.00 (%DM)");
        EXPECT_EQ(more[0][1], "Predicted MUN :  0 (mg/dl)");
    }
    {
        SCOPED_TRACE("English units and megajoules");
        EvaluationCase c;
        c.g->eNDFReq = 10;
        c.g->DietNEl = 1.6f;
        c.g->DietNEm = 1.7f;
        c.g->DietNEg = 1.1f;
        const auto t = c.render({false, false, false}).tables().at(2).texts();
        EXPECT_EQ(t[0][0], "Physically Effective NDF Req. :  22.0 (lb/d)");
        // Two decimals in megajoules as in megacalories.
        EXPECT_EQ(t[6][0], "Diet ME :  " + fixed(2.5 * 4.1868 / 2.20462, 2) + " (MJ/lb DM)");
        EXPECT_EQ(t[7][0], "Diet NEl :  " + fixed(1.6 * 4.1868 / 2.20462, 2) + " (MJ/lb DM)");
        EXPECT_EQ(t[8][0], "Diet NEm :  " + fixed(1.7 * 4.1868 / 2.20462, 2) + " (MJ/lb DM)");
        EXPECT_EQ(t[9][0], "Diet NEg :  " + fixed(1.1 * 4.1868 / 2.20462, 2) + " (MJ/lb DM)");
    }
    {
        SCOPED_TRACE("no MP supplied, no dry matter fed, no body weight: N/A, and the report goes on");
        EvaluationCase c;
        c.g->MPAvail_x[0] = 0;
        c.g->SBW = 0;
        for (auto& q : c.g->QtyFed) q = 0;
        c.g->TotalDMFed = 0;
        const auto& j = c.render();
        const auto t = j.tables().at(2).texts();
        EXPECT_EQ(t[0][1], "MP From Bacteria:  60 (g/d),    N/A");
        EXPECT_EQ(t[3][0], "peNDF :  N/A");
        EXPECT_EQ(t[3][1], "Ration Dry Matter :  N/A");
        EXPECT_EQ(t[4][1], "NDF :  N/A");
        EXPECT_EQ(j.tables().at(3).cell(9, 1).text, "Starch:  N/A");
        EXPECT_EQ(j.tables().at(4).cell(6, 2).text, "Cost per Ton AF:  N/A");
        // The amino-acid shares are 0 without MP.
        EXPECT_EQ(j.tables().at(7).cell(3, 2).text, "0.00 %");
        EXPECT_EQ(j.tables().back().cell(1, 1).text, "Diet Summary");
    }
}

TEST(DietEvaluation, PredictionLinesByAnimalTypeAndPregnancy) {
    struct Case {
        const char* type;
        int daysPregnant;
        std::vector<std::string> column2;  // rows 4 to 8
        bool rowNine;
        bool milkFeed;
    };
    const Case cases[] = {
        {"Lactating Dairy Cow", 0,
         {"Entered Milk Production :  40.0 (kg/d)", "ME Allowable Milk :  38.0 (kg/d)",
          "MP Allowable Milk :  42.0 (kg/d)", "MET Allowable Milk :  0.0 (kg/d)", "LYS Allowable Milk :  0.0 (kg/d)"},
         true, true},
        {"Lactating Beef Cow", 0,
         {"Predicted Milk Production :  40.0 (kg/d)", "ME Allowable Milk :  38.0 (kg/d)",
          "MP Allowable Milk :  42.0 (kg/d)", "MET Allowable Milk :  0.0 (kg/d)", "LYS Allowable Milk :  0.0 (kg/d)"},
         true, true},
        {"Dry Cow", 0, {"", "", "", "", ""}, true, false},
        {"Replacement Heifer", 0, {"Feed/Gain:  N/A", "Gain/Feed:  0.00", "", "", ""}, false, false},
        {"Replacement Heifer", 100,
         {"Feed/Gain:  N/A", "ME Allowable Gain (w/o Conceptus) :  0.00 (kg/d)",
          "MP Allowable Gain (w/o Conceptus) :  -0.25 (kg/d)", "", ""},
         false, false},
        {"Growing/Finishing", 0, {"Feed/Gain:  N/A", "Gain/Feed:  0.00", "", "", ""}, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + std::to_string(k.daysPregnant));
        EvaluationCase c(k.type);
        c.g->DaysPregnant = static_cast<int16_t>(k.daysPregnant);
        c.g->ADGPreg = 250;
        c.g->CondScoreMsg = "Condition is fine";
        const auto t = c.render().tables().at(1).texts();
        for (int r = 4; r <= 8; ++r) EXPECT_EQ(t[r - 1][1], k.column2[r - 4]) << "row " << r;
        EXPECT_EQ(t[3][0], std::string(k.daysPregnant > 0 ? "Target ADG (with Conceptus) :  " : "Target ADG :  ") +
                               "0.00 (kg/d)");
        EXPECT_EQ(t[4][0].substr(0, 20), k.daysPregnant != 0 ? "ME Allowable Gain (w" : "ME Allowable Gain : ");
        EXPECT_EQ(t[8][0], k.rowNine ? "Condition is fine" : "");
        EXPECT_EQ(t[9][0], k.milkFeed ? "Milk/Feed:  3.3" : "");
        EXPECT_EQ(c.w.journal().tables().at(0).cell(8, 1).text,
                  isGrowing(k.type) ? "Allowable Gain" : "Gain");
    }
    {
        SCOPED_TRACE("a negative day count: target without, allowances with the conceptus");
        EvaluationCase c("Dry Cow");
        c.g->DaysPregnant = -3;
        const auto t = c.render().tables().at(1).texts();
        EXPECT_EQ(t[3][0], "Target ADG :  0.00 (kg/d)");
        EXPECT_EQ(t[6][0], "MET Allowable Gain (with Conceptus) :  0.00 (kg/d)");
    }
}

TEST(DietEvaluation, FeedCostsByAnimalType) {
    // 5 $ a day: 12.50 $ per 100 kg of 40 kg milk; per 100 lb: 5 / (40 × 2.20462 / 100) = 5.67.
    struct Case {
        const char* type;
        bool metric;
        Texts want;
    };
    const std::string income = "\r\nIncome Over Feed Cost :  $" + fixed(38 * 2.20462 * 0.3 * 45.3592 / 100 - 5, 2) +
                               " (per head/d)";
    const Case cases[] = {
        {"Lactating Dairy Cow", true,
         {{"Cost per Animal/d :  $ 5.00", "Cost per 100 kg Milk/d :  $ 12.50"},
          {"Cost per 100 kg ME Allowable Milk/d :  $ 13.16", "Cost per 100 kg MP Allowable Milk/d :  $ 11.90"},
          {"", ""},
          {"", ""},
          {income, ""},
          {"Cost per Ton DM:  $250.00", "Cost per Ton AF:  $" + fixed(12 / (20 + 6 + 2 / 0.9) * 250, 2)}}},
        {"Lactating Beef Cow", false,
         {{"Cost per Animal/d :  $ 5.00", "Cost per 100 lb Milk/d :  $ 5.67"},
          {"Cost per 100 lb ME Allowable Milk/d :  $ 5.97", "Cost per 100 lb MP Allowable Milk/d :  $ 5.40"},
          {"", "Cost per lb ME Allowable Gain/d :  $ 4.54"},
          {"Cost per lb MP Allowable Gain/d :  N/A", "Cost per lb AA Allowable Gain/d :  N/A"},
          {income, ""},
          {"Cost per Ton DM:  $226.80",
           "Cost per Ton AF:  $" + fixed(12 / (20 + 6 + 2 / 0.9) * 250 * 2000 / 2204.62, 2)}}},
        {"Dry Cow", true,
         {{"Cost per Animal/d :  $ 5.00", ""}, {"", ""}, {"", ""}, {"", ""}, {income, ""},
          {"Cost per Ton DM:  $250.00", "Cost per Ton AF:  $" + fixed(12 / (20 + 6 + 2 / 0.9) * 250, 2)}}},
        {"Replacement Heifer", true,
         {{"Cost per Animal/d :  $ 5.00", ""},
          {"", ""},
          {"", "Cost per kg ME Allowable Gain/d :  $ 10.00"},
          {"Cost per kg MP Allowable Gain/d :  N/A", "Cost per kg AA Allowable Gain/d :  N/A"},
          {income, ""},
          {"Cost per Ton DM:  $250.00", "Cost per Ton AF:  $" + fixed(12 / (20 + 6 + 2 / 0.9) * 250, 2)}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        EvaluationCase c(k.type);
        const auto& t = c.render({k.metric, true, false}).tables().at(4);
        EXPECT_EQ(t.texts(), k.want);
        EXPECT_EQ(t.border, 0);
    }
    {
        SCOPED_TRACE("growing: cost per unit gain from the lesser allowance; N/A when it is 0");
        EvaluationCase c("Growing/Finishing");
        c.g->MPAllowableGain = 2;  // the lesser is ME, 0.5 kg
        auto t = c.render().tables().at(4).texts();
        EXPECT_EQ(t[4][0], "");
        EXPECT_EQ(t[4][1], "\r\nCost Per Unit Gain:  $10.000 per kg");
        EvaluationCase english("Growing/Finishing");
        english.g->MPAllowableGain = 2;
        t = english.render({false, true, false}).tables().at(4).texts();
        EXPECT_EQ(t[4][1], "\r\nCost Per Unit Gain:  $" + fixed(5 / (0.5 * 2.20462), 3) + " per lb");
        EvaluationCase none("Growing/Finishing");
        none.g->MEAllowableGain = 0;
        t = none.render().tables().at(4).texts();
        EXPECT_EQ(t[4][1], "\r\nCost Per Unit Gain:  N/A");
    }
}

TEST(DietEvaluation, ExcretionTablesAndBeefPhosphorus) {
    for (const char* breed : {"Dairy", "Beef"}) {
        for (bool metric : {true, false}) {
            SCOPED_TRACE(std::string(breed) + (metric ? " metric" : " English"));
            EvaluationCase c;
            c.g->BreedType = breed;
            const auto& j = c.render({metric, true, false});
            const auto masses = j.tables().at(5).texts();
            EXPECT_EQ(masses[0][0], "Predicted Fecal Dry Matter :  " + fixed(metric ? 8 : 8 * 2.20462, 1) +
                                        (metric ? " (kg/d)" : " (lb/d)"));
            EXPECT_EQ(masses[2][0].substr(0, 26), "Predicted Fecal Ouput :  0");
            EXPECT_EQ(masses[3][0], "");
            const auto& np = j.tables().at(6);
            const bool beef = std::string(breed) == "Beef";
            const Texts want = {{"Nitrogen Excretion (g/d)", "", "", "Phosphorus Excretion (g/d)", "", ""},
                                {"Fecal", "Urinary", "Total", "Fecal", "Urinary", "Total"},
                                {"200", "0", "0", beef ? "N/A" : "35", beef ? "N/A" : "1", "36"}};
            EXPECT_EQ(np.texts(), want);
            EXPECT_EQ(np.cell(1, 1).colSpan, 3);
            EXPECT_EQ(np.cell(1, 4).colSpan, 3);
            // Two columns of 100 blanks would need 5 points; at the smallest size, 6 points, the
            // six columns of 35 blanks (2100 twips) are narrowed to share the 10800-twip width.
            EXPECT_EQ(np.colWidths, std::vector<double>(6, 1800));
        }
    }
}

TEST(DietEvaluation, AminoAcidTableIsTheSummaryReportsAndTheDietSummaryClosesOnANewPage) {
    EvaluationCase c;
    const auto& j = c.render();
    const auto& aa = j.tables().at(7);
    EXPECT_EQ(aa.texts()[2], (std::vector<std::string>{"Methionine", "2.50 %", "2.50 %", "2.40 %", "> 2.10 %"}));
    EXPECT_EQ(aa.texts()[3], (std::vector<std::string>{"Lysine", "7.00 %", "7.30 %", "7.20 %", "> 7.00 %"}));
    EXPECT_EQ(aa.cell(1, 4).rowSpan, 2);
    const int aaPage = j.tables().at(7).endPage;
    const auto& feeds = j.tables().at(8);
    EXPECT_EQ(feeds.page, aaPage + 1);
    EXPECT_EQ(feeds.cell(5, 1).text, "Silage");
    EXPECT_EQ(feeds.cell(5, 3).text, "20.000");
    const auto& mixes = j.tables().at(9);
    EXPECT_EQ(mixes.cell(3, 1).text, "Blend");
    EXPECT_EQ(mixes.cell(3, 3).text, fixed(0.6 * 5 / 0.5 + 0.4 * 5 / 0.9, 3));
}

// ---------------------------------------------------------------------------------------------
// Diet Summary, hand-made values.

// Silage 7 kg DM at 35 %, Hay not fed, Barley 1 kg at 90 %, the mix Blend of Wet Gluten (60 %,
// DM 50 %) and Dry Pellet (40 %, DM 90 %) fed 3 and 2 kg, and a mix nobody eats.
struct SummaryCase {
    DietReportWorld w;
    AnimalGroupClass* g = nullptr;

    explicit SummaryCase(const std::string& type = "Lactating Dairy Cow") {
        w.addFeed("Silage", 35).Cost = 40;
        w.addFeed("Hay", 88).Cost = 120;
        w.addFeed("Barley", 90).Cost = 200;
        w.addFeed("Wet Gluten", 50, true, 0.6f).Cost = 100;
        w.addFeed("Dry Pellet", 90, true, 0.4f).Cost = 300;
        w.addFeed("Spare Part", 80, true, 1);
        w.addMix("Blend", {"Wet Gluten", "Dry Pellet"});
        w.addMix("Unused", {"Spare Part"});
        g = &w.handGroup("Cow", type);
        g->NumberInGroup = 10;
        g->QtyFed.item("Silage") = 7;
        g->QtyFed.item("Barley") = 1;
        g->QtyFed.item("Wet Gluten") = 3;
        g->QtyFed.item("Dry Pellet") = 2;
        DietReportWorld::total(*g);  // 13 kg DM
        // Costs per head as the engine forms them: as fed × cost per ton / 1000.
        const float asFed[] = {20, 0, 1 / 0.9f, 6, 2 / 0.9f, 0};
        const float cost[] = {40, 120, 200, 100, 300, 0};
        for (int i = 1; i <= 6; ++i) {
            g->IndFeedCost_x[i] = asFed[i - 1] * cost[i - 1] / 1000;
            g->GrpFeedCost_x[i] = 10 * g->IndFeedCost_x[i];
        }
        g->TotalIndFeedCost = 2;
        g->TotalGrpFeedCost = 1234.5f;
    }
    const document::Journal& render(const UnitCase& u = {true, true, false}, bool levelOne = false) {
        return w.render(&Report::DietSummaryReport, *g, u, levelOne);
    }
};

constexpr double kAsFedTotal = 20 + 1 / 0.9 + 6 + 2 / 0.9;  // every feed's entry over its DM
constexpr double kBlendAsFed = 0.6 * 5 / 0.5 + 0.4 * 5 / 0.9;

TEST(DietSummaryReport, RationSummaryRowsAndTotalsInEveryUnit) {
    for (const UnitCase& u : kUnitCases) {
        SCOPED_TRACE(u.name());
        SummaryCase c;
        const auto& t = c.render(u).tables().at(0);
        const double m = u.metric ? 1 : 2.20462;
        const auto f3 = [&](double v) { return fixed(v * m, 3, u.comma); };
        const auto pc = [&](double v) { return fixed(v, 2, u.comma) + "%"; };
        const Texts want = {
            {"Feed/Mix Name", std::string("Quantities Fed") + (u.metric ? " (kg/d)" : " (lb/d)"), "", "", ""},
            {"", "Dry Matter", "% of Diet DM", "As-Fed", "% of Diet AF"},
            {"Silage", f3(7), pc(7 / 13.0 * 100), f3(20), pc(20 / kAsFedTotal * 100)},
            {"Barley", f3(1), pc(1 / 13.0 * 100), f3(1 / 0.9), pc(1 / 0.9 / kAsFedTotal * 100)},
            {"Blend", f3(5), pc(5 / 13.0 * 100), f3(kBlendAsFed), pc(kBlendAsFed / kAsFedTotal * 100)},
            {"", "", "", "", ""},
            {"Totals", fixed(13 * m, 2, u.comma), "", fixed(kAsFedTotal * m, 2, u.comma), ""}};
        EXPECT_EQ(t.texts(), want);
        EXPECT_EQ(t.cell(1, 2).colSpan, 4);
        EXPECT_EQ(t.border, 7);
    }
}

TEST(DietSummaryReport, NutrientProfileColumnsByLevel) {
    for (bool levelOne : {true, false}) {
        SCOPED_TRACE(levelOne ? "Level One" : "Level Two");
        SummaryCase c;
        c.g->TotalMEConc = 2.6f;
        c.g->DietNEl = 1.6f;
        c.g->AAA_x[0] = 50;
        c.g->AAReq_x[0] = 40;  // methionine 125 %; lysine requirement 0: N/A
        for (int m = 0; m <= 13; ++m) c.g->MinDietConc_x[m] = static_cast<float>(m + 1) / 10;
        c.g->MinIntake_x[14] = 120;
        c.g->MinIntake_x[16] = 800;
        const auto t = c.render({true, true, false}, levelOne).tables().at(1).texts();
        EXPECT_EQ(t[0][0], "Ration Dry Matter :  " + fixed(13 / kAsFedTotal * 100, 0) + "%");
        EXPECT_EQ(t[1][0], "Diet ME :  2.60  (Mcal/kg)");
        EXPECT_EQ(t[2][0], "Diet NEl :  1.60 (Mcal/kg)");
        EXPECT_EQ(t[5][0], "CP :  0.0 (% DM)");
        EXPECT_EQ(t[0][1], "Ruminal pH :  0.00");
        if (levelOne) {
            EXPECT_EQ(t[2][1], "Calcium :  0.10% DM");
            EXPECT_EQ(t[9][1], "Cobalt :  0.80 ppm");
            EXPECT_EQ(t[10][1], "Copper :  0.90 ppm");
            EXPECT_EQ(t[0][2], "Iodine :  1.00 ppm");
            EXPECT_EQ(t[5][2], "Vitamin A :  120 KIU/animal/d");
            EXPECT_EQ(t[7][2], "Vitamin E :  800 IU/animal/d");
            EXPECT_EQ(t[8][2], "");
        } else {
            EXPECT_EQ(t[2][1], "Methionine :  125.0% of Required");
            EXPECT_EQ(t[3][1], "Lysine :  N/A");
            EXPECT_EQ(t[4][1], "Calcium :  0.10% DM");
            EXPECT_EQ(t[10][1], "Sulfur :  0.70% DM");
            EXPECT_EQ(t[0][2], "Cobalt :  0.80 ppm");
            EXPECT_EQ(t[9][2], "Vitamin E :  800 IU/animal/d");
            EXPECT_EQ(t[10][2], "");
        }
        EXPECT_EQ(c.w.journal().tables().at(1).cell(1, 1).align, 6);
    }
    {
        SCOPED_TRACE("English megajoules: per pound");
        SummaryCase c;
        c.g->DietNEg = 1.2f;
        const auto t = c.render({false, false, false}).tables().at(1).texts();
        EXPECT_EQ(t[3][0], "Diet NEg :  " + fixed(1.2 * 4.1868 / 2.20462, 1) + " (MJ/lb)");
    }
}

TEST(DietSummaryReport, PredictionLinesByAnimalType) {
    struct Case {
        const char* type;
        int daysPregnant;
        int32_t limiting;
        Texts rows;  // rows 4, 6, 7, 8, 10, 11
    };
    const Case cases[] = {
        {"Lactating Dairy Cow", 0, 0,
         {{"Target ADG with Conceptus :  0.00 (kg/d)", "Entered Milk Production :  30.0 (kg/d)"},
          {"ME Allowable Gain :  0.00 (kg/d)", "ME Allowable Milk :  28.0 (kg/d)"},
          {"MP Allowable Gain :  0.00 (kg/d)", "MP Allowable Milk :  31.0 (kg/d)"},
          {"MET Allowable Gain :  0.00 (kg/d)", "MET Allowable Milk :  29.0 (kg/d)"},
          {"Fine", "Daily Weight Change due to Reserves:  0.0 (kg/d)"},
          {"DCAB1 (Simple) :  250 meq/kg", "DCAB2 (Complex) :  150 meq/kg"}}},
        {"Lactating Beef Cow", 200, 1,
         {{"Target ADG with Conceptus :  0.00 (kg/d)", "Predicted Milk Production :  30.0 (kg/d)"},
          {"ME Allowable Gain (with Conceptus) :  0.00 (kg/d)", "ME Allowable Milk :  28.0 (kg/d)"},
          {"MP Allowable Gain (with Conceputs) :  0.00 (kg/d)", "MP Allowable Milk :  31.0 (kg/d)"},
          {"LYS Allowable Gain (with Conceptus) :  0.00 (kg/d)", "LYS Allowable Milk :  29.0 (kg/d)"},
          {"Fine", "Daily Weight Change due to Reserves:  0.0 (kg/d)"},
          {"DCAB1 (Simple) :  250 meq/kg", "DCAB2 (Complex) :  150 meq/kg"}}},
        {"Dry Cow", 0, 4,
         {{"Target ADG with Conceptus :  0.00 (kg/d)", ""},
          {"ME Allowable Gain :  0.00 (kg/d)", ""},
          {"MP Allowable Gain :  0.00 (kg/d)", ""},
          {"", ""},
          {"Fine", "Daily Weight Change due to Reserves:  0.0 (kg/d)"},
          {"DCAB1 (Simple) :  250 meq/kg", "DCAB2 (Complex) :  150 meq/kg"}}},
        {"Replacement Heifer", 90, 0,
         {{"Target ADG with Conceptus :  0.00 (kg/d)", ""},
          {"ME Allowable Gain (with Conceptus) :  0.00 (kg/d)", "ME Allowable Gain (w/o Conceptus) :  0.70 (kg/d)"},
          {"MP Allowable Gain (with Conceputs) :  0.00 (kg/d)", "MP Allowable Gain (w/o Conceptus) :  -0.10 (kg/d)"},
          {"MET Allowable Gain (with Conceptus) :  0.00 (kg/d)", ""},
          {"DCAB1 (Simple) :  250 meq/kg", "DCAB2 (Complex) :  150 meq/kg"},
          {"", ""}}},
        {"Growing/Finishing", 0, 0,
         {{"Target ADG with Conceptus :  0.00 (kg/d)", ""},
          {"ME Allowable Gain :  0.00 (kg/d)", ""},
          {"MP Allowable Gain :  0.00 (kg/d)", ""},
          {"MET Allowable Gain :  0.00 (kg/d)", ""},
          {"DCAB1 (Simple) :  250 meq/kg", "DCAB2 (Complex) :  150 meq/kg"},
          {"", ""}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        SummaryCase c(k.type);
        c.g->DaysPregnant = static_cast<int16_t>(k.daysPregnant);
        c.g->FirstLimitAANum = k.limiting;
        c.g->MilkProduction = 30;
        c.g->MEAllowableMilk = 28;
        c.g->MPAllowableMilk = 31;
        c.g->AAAllowableMilk = 29;
        c.g->SWG = 0.7f;
        c.g->ADGPreg = 100;
        c.g->CondScoreMsg = "Fine";
        c.g->DCAB1 = 250;
        c.g->DCAB2 = 150;
        const auto t = c.render().tables().at(2).texts();
        const int rows[] = {4, 6, 7, 8, 10, 11};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(t[rows[i] - 1], k.rows[i]) << "row " << rows[i];
    }
}

TEST(DietSummaryReport, GroupRationForTheGroupAndForNoAnimals) {
    for (int head : {10, 0}) {
        SCOPED_TRACE(std::to_string(head) + " animals");
        SummaryCase c;
        c.g->NumberInGroup = static_cast<int16_t>(head);
        const auto& j = c.render({false, true, false});
        EXPECT_TRUE(hasParagraph(j, "Group Ration Summary  (" + std::to_string(head) + " Animals in Group)"));
        const auto t = j.tables().at(3).texts();
        const double lb = 2.20462 * head;
        Texts want = {{"Feed/Mix Name", "lb/d\r\n(Dry Matter)", "lb/d\r\n(As-Fed)"},
                      {"Silage", fixed(7 * lb, 0), fixed(20 * lb, 0)},
                      {"Barley", fixed(1 * lb, 0), fixed(1 / 0.9 * lb, 0)},
                      {"Blend", fixed(5 * lb, 0), fixed(kBlendAsFed * lb, 0)},
                      {"", "", ""},
                      {"Totals", fixed(13 * lb, 0), fixed((20 + 1 / 0.9 + kBlendAsFed) * lb, 0)}};
        // Without animals the mix has no group dry matter: its row stays empty.
        if (head == 0) want[3] = {"", "", ""};
        EXPECT_EQ(t, want);
    }
}

TEST(DietSummaryReport, RationCostsWithTheMixPricedAsTheMixReportPricesIt) {
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        SummaryCase c;
        const auto t = c.render({metric, true, false}).tables().at(4).texts();
        const double ton = metric ? 1 : 0.90718;
        // Blend: 6 kg as fed of Wet Gluten at 100 $ and 2.22 kg of Dry Pellet at 300 $ a ton.
        const double blendPerTon = (6 * 100 + 2 / 0.9 * 300) / (6 + 2 / 0.9);
        const double m = metric ? 1 : 2.20462;
        const Texts want = {
            {"Feed/Mix Name", std::string("Cost\r\n") + (metric ? "($/Metric Ton)" : "($/English Ton)"),
             std::string("Qty. Fed - DM ") + (metric ? " (kg/d)" : " (lb/d)"), "Per Head ($/d)", "Per Group ($/d)"},
            {"Silage", "$" + fixed(40 * ton, 2), fixed(7 * m, 3), "$0.80", "$8.00"},
            {"Barley", "$" + fixed(200 * ton, 2), fixed(1 * m, 3), "$0.22", "$2.22"},
            {"Blend", "$" + fixed(blendPerTon * ton, 2), fixed(5 * m, 2), "$" + fixed(0.6 + 2 / 0.9 * 0.3, 2),
             "$" + fixed(6 + 2 / 0.9 * 3, 2)},
            {"", "", "", "", ""},
            {"Totals", "", fixed(13 * m, 3), "$2.00", "$1,234.50"}};
        EXPECT_EQ(t, want);
        if (metric) {
            // The mix report's "Total Mix" row prices the same mix the same way.
            c.w.begin();
            Report::MixReport(c.w.ctx, *c.g, c.w.vp);
            const auto& mix = c.w.finish().tables().at(0);
            EXPECT_EQ(mix.cell(mix.rows, 8).text, "$ " + fixed(blendPerTon, 2));
        }
    }
}

TEST(DietSummaryReport, FeedWithoutDryMatterPrintsNotAvailableAndTheReportGoesOn) {
    SummaryCase c;
    c.w.sim.FeedsCollection.item("Barley")->DM = 0;
    c.w.sim.FeedsCollection.item("Dry Pellet")->DM = 0;
    const auto& j = c.render();
    const auto t = j.tables().at(0).texts();
    EXPECT_EQ(t[3][3], "N/A");
    EXPECT_EQ(t[3][4], "N/A");
    EXPECT_EQ(t[4][3], "N/A");
    EXPECT_EQ(t[6][3], "N/A");
    EXPECT_EQ(j.tables().at(1).cell(1, 1).text, "Ration Dry Matter :  N/A");
    EXPECT_EQ(j.tables().at(3).cell(3, 3).text, "N/A");
    EXPECT_EQ(j.tables().at(4).cell(4, 2).text, "N/A");
    EXPECT_EQ(j.tables().size(), 5u);
}

}  // namespace
}  // namespace vesk::reports
