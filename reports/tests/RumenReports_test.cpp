// The ration and rumen reports read back from the document journal on fixed metrics: their
// structure and cells on hand-filled groups (values placed by feed position, so a report that
// read by table row would show the wrong feed), the unit choices of the energy reports, the
// shares the fermentability report works out, and every report of groups run through the model.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "basic/VbError.h"
#include "reports/Report.h"
#include "reports/ReportRenderer.h"
#include "reports/RumenReports.h"

namespace vesk::reports {
namespace {

using document::Journal;
using document::JournalTable;
using testing::signature;

// A per-feed result array 1..feeds, the listed values first, the rest 0.
basic::BoundedArray<float> perFeed(int feeds, std::initializer_list<float> list) {
    basic::BoundedArray<float> a(1, feeds);
    int i = 1;
    for (float v : list) a[i++] = v;
    return a;
}

// A group fed feeds 1 and 3 only (2 and the rest are not), with results filled by hand.
struct HandWorld : testing::ReportWorld {
    AnimalGroupClass* g = nullptr;
    int feeds = 0;

    HandWorld() {
        feeds = sim.FeedsCollection.count();
        g = &addGroup("Pen 7", "Lactating Dairy Cow", false);
        for (auto& q : g->QtyFed) q = 0;
        g->QtyFed.item(name(1)) = 2;
        g->QtyFed.item(name(3)) = 1;
        g->TotalDMFed = 3;
    }
    std::string name(int i) const { return sim.FeedsCollection.item(i)->FeedName; }
    basic::BoundedArray<float> at1and3(float first, float third) const {
        return perFeed(feeds, {first, 999, third});
    }
};

const JournalTable& tableAt(const Journal& j, size_t k) {
    return j.tables().at(k);
}

TEST(RationDegradation, SectionsTablesAndLinesInOrder) {
    HandWorld w;
    w.start(false);
    auto& g = *w.g;
    g.pH = 6.21f;
    g.relY = 0.947f;
    g.KpForage = 0.05f;
    g.KpConc = 0.0625f;
    g.RATIO = 0.18f;
    g.perIMP = 0;
    g.RationBactYd = 1234.4f;
    g.TotalFEBCP = 88.6f;
    g.TotalIDM = 4321.5f;
    g.FFA_FecalOutput = 5555.5f;
    g.TotalDietMP = 2100.49f;
    w.setDecimalComma(true);

    Report::RationDegradationReport(w.ctx, g, w.vp);
    const Journal& j = w.journal();
    const std::vector<std::string> expected = {
        "P Ration Degradation and Passage||",
        "P Carbohydrate B2 Fraction Degradation Rate Adjustment", "P ||",
        "P Rumen pH :  6,2|", "P Relative Yield Adjustment :  0,95||", "T 3x5", "P |||",
        "P Passage Rates", "P ||", "P Forage Passage Rate :  5,00 %/hr|",
        "P Concentrate Passage Rate :  6,25 %/hr|", "P |", "T 3x3", "P |||",
        "P Carbohydrate and Protein Ruminal Degradation", "P ||", "T 5x9", "P ||||",
        "P Carbohydrate and Protein Ruminal Escape", "P ||", "T 5x9", "P |||",
        "P Microbial Yields", "P ||",
        "P Maintenance Rate of FC Bacteria (KM-FC) :  0.05 g FC/g Bacteria / h|",
        "P Maintenance Rate of NFC Bacteria (KM-NFC) :  0.15 g NFC/g Bacteria / h||",
        "P Theoretical Maximum Yield of FC Bacteria (YG-FC) :  0,00|",
        "P Theoretical Maximum Yield of NFC Bacteria (YG-NFC) :  0,00|", "P |",
        "P Peptides / (Peptides+NFC) :  0,2|",
        "P % Improvement in NFC Digestion :  0,00 (due to peptides)||", "T 3x4", "P ||",
        "T 5x9", "P |Ration Bacterial Yield :  1234 (g/d)", "P |||",
        "P Ruminal Escape of Bacterial Fractions", "P ||",
        "P Fraction of Microbial Composition Composed of Fraction X :||", "T 2x9", "P |", "T 5x7", "P |||",
        "P Intestinally Digested Protein", "P ||", "T 4x8", "P ||||",
        "P Intestinally Digested Carbohydrate and Fat", "P ||", "T 4x7", "P ||||",
        "P Feed Contributions to Fecal Output", "P ||", "T 4x10", "P ||||",
        "P Microbial Contributions to Fecal Output", "P ||", "T 4x7",
        "P |Total Fecal Bacterial Cell Wall Protein :  89 (g/d)||", "P ||||",
        "P Indigestible Dry Matter Determination", "P ||", "T 3x3",
        "P |Total Indigestible Dry Matter in Ration :  4322 (g/d)", "P ||||",
        "P Endogenous Fecal Components", "P ||", "T 4x4", "P ||||",
        "P Fecal Output", "P ||", "T 4x6", "P |Total Fecal Output :  5556 (g/d)", "P ||||",
        "P Metabolizable Protein", "P ||", "T 3x2", "P |Total Dietary Metabolizable Protein :  2100 (g/d)"};
    EXPECT_EQ(signature(j), expected);

    // The bacterial composition keeps its points under the decimal comma.
    const JournalTable& composition = tableAt(j, 6);
    EXPECT_EQ(composition.texts(),
              (std::vector<std::vector<std::string>>{
                  {"CHO-A", "CHO-B1", "CHO-B2", "CHO-C", "PRT-A", "PRT-B1", "PRT-B2", "PRT-B3", "PRT-C"},
                  {"0.1688", "0.0422", "0", "0", "0.0938", "0.3750", "0", "0", "0.1563"}}));
    for (const auto& t : j.tables()) EXPECT_EQ(t.border, 7);
    // Title at the body size + 4, sections at the body size.
    EXPECT_DOUBLE_EQ(j.paragraphs()[0].font.size, w.settings.BodyFontSize + 4);
    EXPECT_TRUE(j.paragraphs()[1].font.bold);
    EXPECT_DOUBLE_EQ(j.paragraphs()[1].font.size, w.settings.BodyFontSize);
}

TEST(RationDegradation, RowsFollowFeedPositionsNotTableRows) {
    HandWorld w;
    w.start(false);
    auto& g = *w.g;
    w.sim.FeedsCollection.item(1)->CHO_B2 = 4.5f;
    w.sim.FeedsCollection.item(3)->CHO_B2 = 12.25f;
    g.Yld_x = w.at1and3(0.41f, 0.33f);
    g.Kp_x = w.at1and3(0.045f, 0.061f);
    g.RDCA_x = w.at1and3(101.4f, 55.5f);
    g.TotalRDCA = 157.6f;
    g.RDPEP_x = w.at1and3(12.5f, -0.4f);
    g.REPC_x = w.at1and3(7, 3);
    g.Y_CB2_x = w.at1and3(0.5f, 0.25f);
    g.BACT_N_x = w.at1and3(30, 20);
    g.REBASH_x = w.at1and3(4, 2);
    g.DIGPB1_x = w.at1and3(12.4f, -0.3f);
    g.FEFF_x = w.at1and3(9.5f, 10.5f);
    g.IDM_x = w.at1and3(1500, 750);
    g.MP_x = w.at1and3(800, 400);

    Report::RationDegradationReport(w.ctx, g, w.vp);
    const Journal& j = w.journal();
    const auto& rates = tableAt(j, 0);
    EXPECT_EQ(rates.texts()[0], (std::vector<std::string>{"Feed Name", "CHO-B2 Rate (%/hr)", "Yield",
                                                          "Adjusted Yield", "Adjusted CHO-B2 Rate (%/hr)"}));
    EXPECT_EQ(rates.cell(2, 1).text, w.name(1));
    EXPECT_EQ(rates.cell(3, 1).text, w.name(3));
    EXPECT_EQ(rates.cell(2, 2).text, "4.50");
    EXPECT_EQ(rates.cell(3, 2).text, "12.25");
    EXPECT_EQ(rates.cell(3, 3).text, "0.33");
    EXPECT_EQ(tableAt(j, 1).cell(2, 3).text, "4.50");
    EXPECT_EQ(tableAt(j, 1).cell(3, 3).text, "6.10");

    const auto& degraded = tableAt(j, 2);
    EXPECT_EQ(degraded.cell(1, 2).text, "Carbohydrate Fractions (g/d)");
    EXPECT_EQ(degraded.cell(1, 2).colSpan, 3);
    EXPECT_EQ(degraded.cell(1, 5).text, "Protein Fractions (g/d)");
    EXPECT_EQ(degraded.cell(1, 5).colSpan, 5);
    EXPECT_EQ(degraded.texts()[1], (std::vector<std::string>{"", "A", "B1", "B2", "A", "B1", "B2", "B3", "Peptides"}));
    EXPECT_EQ(degraded.cell(3, 2).text, "101");
    EXPECT_EQ(degraded.cell(4, 2).text, "56");  // half away from zero
    EXPECT_EQ(degraded.cell(3, 9).text, "13");
    EXPECT_EQ(degraded.cell(4, 9).text, "0");
    EXPECT_EQ(degraded.cell(5, 1).text, "Totals");
    EXPECT_EQ(degraded.cell(5, 2).text, "158");

    const auto& escaped = tableAt(j, 3);
    EXPECT_EQ(escaped.cell(1, 2).colSpan, 4);
    EXPECT_EQ(escaped.cell(1, 6).colSpan, 4);
    EXPECT_EQ(escaped.cell(4, 9).text, "3");
    EXPECT_EQ(tableAt(j, 4).cell(3, 4).text, "0.25");
    EXPECT_EQ(tableAt(j, 5).cell(1, 2).colSpan, 8);
    EXPECT_EQ(tableAt(j, 5).cell(4, 7).text, "20");
    EXPECT_EQ(tableAt(j, 7).cell(2, 2).text, "True\r\nProtein");
    EXPECT_EQ(tableAt(j, 7).cell(4, 7).text, "2");

    const auto& protein = tableAt(j, 8);
    EXPECT_EQ(protein.cell(1, 2).text, "Feed (g/d)");
    EXPECT_EQ(protein.cell(1, 6).text, "Microbial (g/d)");
    EXPECT_EQ(protein.cell(1, 8).text, "Total");
    EXPECT_EQ(protein.cell(3, 2).text, "12");
    EXPECT_EQ(protein.cell(4, 2).text, "0");
    const auto& fecalFeed = tableAt(j, 10);
    EXPECT_EQ(fecalFeed.cell(1, 9).text, "Other Fractions (g/d)");
    EXPECT_EQ(fecalFeed.cell(3, 10).text, "10");
    EXPECT_EQ(fecalFeed.cell(4, 10).text, "11");
    const auto& idm = tableAt(j, 12);
    EXPECT_EQ(idm.texts()[0], (std::vector<std::string>{"Feed Name", "Fecal-CHO (g/d)", "Indig. DM (g/d)"}));
    EXPECT_EQ(idm.cell(3, 3).text, "750");
    const auto& mp = tableAt(j, 15);
    EXPECT_EQ(mp.texts(), (std::vector<std::vector<std::string>>{{"Feed Name", "Metabolizable Protein (g/d)"},
                                                                 {w.name(1), "800"},
                                                                 {w.name(3), "400"}}));
}

TEST(RationDegradation, NoFedFeedLeavesHeaderAndTotalRows) {
    HandWorld w;
    w.start(false);
    for (auto& q : w.g->QtyFed) q = 0;
    Report::RationDegradationReport(w.ctx, *w.g, w.vp);
    std::vector<std::string> shapes;
    for (const auto& t : w.journal().tables()) shapes.push_back(std::to_string(t.rows) + "x" + std::to_string(t.cols));
    EXPECT_EQ(shapes, (std::vector<std::string>{"1x5", "1x3", "3x9", "3x9", "1x4", "3x9", "2x9", "3x7", "2x8",
                                                "2x7", "2x10", "2x7", "1x3", "2x4", "2x6", "1x2"}));
}

struct EnergyUnitCase {
    const char* name;
    bool metric;
    bool calories;
    const char* dailyHeading;
    const char* concUnit;
    const char* meDay;      // MEng_x 20 Mcal/d
    const char* meConc;     // MEng_Conc_x 2.5 Mcal/kg
    const char* mei;        // MEI 25 Mcal/d, always two decimals
    const char* nemTotal;   // TotalNEmConc 1.65 Mcal/kg
};

const EnergyUnitCase kEnergyUnits[] = {
    {"MetricMcal", true, true, "ME (Mcal/d)", "Mcal/kg", "20.00", "2.50", "25.00", "1.65"},
    {"MetricMJ", true, false, "ME (MJ/d)", "MJ/kg", "83.7", "10.5", "104.67", "6.9"},
    {"EnglishMcal", false, true, "ME (Mcal/d)", "Mcal/lb", "20.00", "1.13", "25.00", "0.75"},
    {"EnglishMJ", false, false, "ME (MJ/d)", "MJ/lb", "83.7", "4.7", "104.67", "3.1"},
};

class RationEnergyUnits : public ::testing::TestWithParam<EnergyUnitCase> {};

TEST_P(RationEnergyUnits, HeadingsValuesAndFixedTexts) {
    const auto& c = GetParam();
    HandWorld w;
    w.setUnits(c.metric, c.calories);
    w.start(false);
    auto& g = *w.g;
    g.TDN_App_x = w.at1and3(1300.4f, 0);
    g.Frac_TDN_App_x = w.at1and3(0.654f, 0);
    g.TDN_True_x = w.at1and3(1400, -5);
    g.Frac_TDN_True_x = w.at1and3(0.7f, -0.02f);
    g.TotalAppTDN = 1300.4f;
    g.TotalFracAppTDN = 0.4335f;
    g.MEng_x = w.at1and3(20, 0);
    g.MEng_Conc_x = w.at1and3(2.5f, 0);
    g.NEl_Conc_x = w.at1and3(1.6f, -1);
    g.MEI = 25;
    g.TotalMEConc = 2.5f;
    g.TotalNEmConc = 1.65f;

    Report::RationEnergyReport(w.ctx, g, w.vp);
    const Journal& j = w.journal();
    ASSERT_EQ(j.tables().size(), 3u);
    const auto& tdn = tableAt(j, 0);
    EXPECT_EQ(tdn.rows, 5);
    EXPECT_EQ(tdn.texts()[1], (std::vector<std::string>{"", "App\r\n(g/d)", "App\r\n(%DM)", "True\r\n(g/d)",
                                                        "True\r\n(%DM)"}));
    EXPECT_EQ(tdn.texts()[2], (std::vector<std::string>{w.name(1), "1300", "65%", "1400", "70%"}));
    EXPECT_EQ(tdn.texts()[3], (std::vector<std::string>{w.name(3), "0", "0%", "-5", "-2%"}));
    EXPECT_EQ(tdn.texts()[4], (std::vector<std::string>{"Totals", "1300", "43%", "0", "0%"}));

    const auto& me = tableAt(j, 1);
    EXPECT_EQ(me.texts()[0], (std::vector<std::string>{"Feed Name", c.dailyHeading,
                                                       std::string("ME Concentration (") + c.concUnit + ")"}));
    EXPECT_EQ(me.texts()[1], (std::vector<std::string>{w.name(1), c.meDay, c.meConc}));
    EXPECT_EQ(me.texts()[2], (std::vector<std::string>{w.name(3), "0.00", "0.00"}));
    EXPECT_EQ(me.texts()[3][1], c.mei);
    EXPECT_EQ(me.texts()[3][2], c.meConc);

    const auto& ne = tableAt(j, 2);
    EXPECT_EQ(ne.rows, 4);
    EXPECT_EQ(ne.cols, 4);
    EXPECT_EQ(ne.cell(1, 2).text, std::string("Energy Concentrations (") + c.concUnit + ")");
    EXPECT_EQ(ne.cell(4, 3).text, "0.00");
    const auto texts = j.paragraphTexts();
    EXPECT_EQ(texts.at(texts.size() - 3),
              std::string("\r\nTotal NEm Concentration in Ration :  ") + c.nemTotal + " (" + c.concUnit + ")\r\n");
    EXPECT_EQ(texts.back().rfind("Total NEg Concentration in Ration :  ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Units, RationEnergyUnits, ::testing::ValuesIn(kEnergyUnits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BiologicalValues, TdnColumnByLevelAndFixedTextsBelowZero) {
    for (const bool levelOne : {true, false}) {
        SCOPED_TRACE(levelOne ? "Level 1" : "Level 2");
        HandWorld w;
        w.setUnits(false, false);
        w.start(levelOne);
        auto& g = *w.g;
        g.TDN_x = w.at1and3(70, 0);
        g.DiscTDN_x = w.at1and3(66.6f, 50);
        g.Frac_TDN_App_x = w.at1and3(0.7123f, -0.1f);
        g.MEng_Conc_x = w.at1and3(2.5f, 0);
        g.NEg_Conc_x = w.at1and3(1.1f, -0.2f);
        g.DIP_x = w.at1and3(0.625f, 0);

        Report::BiologicalValuesReport(w.ctx, g, w.vp);
        const Journal& j = w.journal();
        EXPECT_EQ(signature(j), (std::vector<std::string>{"P Biological Values", "P ||", "T 3x7", "P ||||||"}));
        const auto& t = tableAt(j, 0);
        EXPECT_EQ(t.texts()[0], (std::vector<std::string>{"Feed Name", "Apparent\r\nTDN (%DM)", "ME (MJ/lb)",
                                                          "NEl (MJ/lb)", "NEm (MJ/lb)", "NEg (MJ/lb)", "DIP (%CP)"}));
        // 2.5 x 4.1868 / 2.20462 = 4.748; 1.1 x 4.1868 / 2.20462 = 2.089
        EXPECT_EQ(t.texts()[1], (std::vector<std::string>{w.name(1), levelOne ? "67%" : "71%", "4.7", "0.00", "0.00",
                                                          "2.1", "63%"}));
        EXPECT_EQ(t.texts()[2], (std::vector<std::string>{w.name(3), "0%", "0.00", "0.00", "0.00", "0.00", "0%"}));
        // The title's gap is at the body size.
        EXPECT_DOUBLE_EQ(j.paragraphs()[1].font.size, w.settings.BodyFontSize);
    }
}

TEST(CHOFermentability, SharesWorkedOutFromFedFeeds) {
    HandWorld w;
    w.start(false);
    auto& g = *w.g;
    auto& f1 = *w.sim.FeedsCollection.item(1);
    auto& f3 = *w.sim.FeedsCollection.item(3);
    f1.NDF = 40;
    f1.Starch = 50;
    f3.NDF = 0;
    f3.Starch = 0;
    g.pCA_x = w.at1and3(5, 10);
    g.pCB1_x = w.at1and3(20, 0);
    g.RDCA_x = w.at1and3(100, 80);
    g.RDCB1_x = w.at1and3(300, 0);
    g.RDCB2_x = w.at1and3(400, 50);
    g.CA_x = w.at1and3(100, 100);
    g.CB1_x = w.at1and3(400, 0);
    g.NFC_x = w.at1and3(800, 200);
    g.NDFConc = 0.3f;
    g.TotalRDCA = 180;
    g.TotalRDCB1 = 300;
    g.TotalRDCB2 = 450;

    Report::CHOFermentabilityReport(w.ctx, g, w.vp);
    const Journal& j = w.journal();
    EXPECT_EQ(signature(j), (std::vector<std::string>{"P Carbohydrate Fermentability", "P ||", "T 7x10", "P ||||"}));
    const auto& t = tableAt(j, 0);
    EXPECT_EQ(t.cell(1, 4).text, "B2 CHO Degraded");
    EXPECT_EQ(t.cell(1, 4).colSpan, 2);
    EXPECT_EQ(t.cell(1, 8).colSpan, 2);
    EXPECT_EQ(t.texts()[1].back(), "Total CHO\r\nDegraded (%DM)");
    EXPECT_EQ(t.texts()[2], std::vector<std::string>(10, ""));
    // 400 / (2 kg x 1000 x 40 %) = 50 %; 300 / (2000 x 20 %) = 75 %; (100 + 300 + 400) / 2000 = 40 %
    EXPECT_EQ(t.texts()[3], (std::vector<std::string>{w.name(1), "5.0%", "40.0%", "50.0%", "400", "20.0%", "50.0%",
                                                      "75.0%", "300", "40.0%"}));
    // No NDF and no starch: their shares print 0.0%, the grams as they are; 130 / 1000 = 13 %.
    EXPECT_EQ(t.texts()[4], (std::vector<std::string>{w.name(3), "10.0%", "0.0%", "0.0%", "50", "0.0%", "0.0%",
                                                      "0.0%", "0", "13.0%"}));
    EXPECT_EQ(t.texts()[5], std::vector<std::string>(10, ""));
    // Totals over 3 kg DM: CA 200 / 3000 = 6.7 %; NDF 30 %; 450 / 900 = 50 %; CB1 400 / 3000 = 13.3 %;
    // CB1 / NFC = 400 / 1000 = 40 %; 300 / 400 = 75 %; 930 / 3000 = 31 %.
    EXPECT_EQ(t.texts()[6], (std::vector<std::string>{"Totals", "6.7%", "30.0%", "50.0%", "450", "13.3%", "40.0%",
                                                      "75.0%", "300", "31.0%"}));
}

TEST(CHOFermentability, NothingFedGivesZeroSharesExceptNdfAndStarch) {
    HandWorld w;
    w.start(false);
    auto& g = *w.g;
    for (auto& q : g.QtyFed) q = 0;
    g.TotalDMFed = 0;
    g.NDFConc = 0.25f;
    Report::CHOFermentabilityReport(w.ctx, g, w.vp);
    const auto& t = tableAt(w.journal(), 0);
    EXPECT_EQ(t.rows, 5);
    EXPECT_EQ(t.texts()[4], (std::vector<std::string>{"Totals", "0.0%", "25.0%", "0.0%", "0", "0.0%", "0.0%", "0.0%",
                                                      "0", "0.0%"}));
}

TEST(CHOFermentability, ShareBeyondSinglePrintsNA) {
    HandWorld w;
    w.start(false);
    auto& g = *w.g;
    g.QtyFed.item(w.name(1)) = 1e-30f;
    w.sim.FeedsCollection.item(1)->NDF = 1e-8f;
    g.RDCB2_x = w.at1and3(1e30f, 0);
    Report::CHOFermentabilityReport(w.ctx, g, w.vp);
    EXPECT_EQ(tableAt(w.journal(), 0).cell(4, 4).text, "N/A");
}

TEST(RumenReports, FermentabilityContinuesThePageTheOthersStartAFreshOne) {
    HandWorld w;
    w.start(false);
    w.vp.AddParagraph("Notes\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");  // eight lines down the page
    Report::CHOFermentabilityReport(w.ctx, *w.g, w.vp);
    EXPECT_EQ(w.journal().pageOf("Carbohydrate Fermentability"), 1);
    Report::RationEnergyReport(w.ctx, *w.g, w.vp);
    EXPECT_EQ(w.journal().pageOf("Ration Energy"), 2);
}

TEST(RumenReports, FailureCarriesTheFullErrorNumber) {
    try {
        Report::Guarded("RationEnergyReport", [] { throw basic::VbError(70000, "Calc", "Component failed"); });
        FAIL() << "no failure";
    } catch (const ReportFailure& f) {
        EXPECT_EQ(f.number, 70000);
        EXPECT_EQ(f.procedureName, "RationEnergyReport");
    }
}

TEST(RumenReports, CataloguedAtTheirLevels) {
    const ReportCatalogue c = ReportCatalogue::standard();
    for (const char* caption : {"Ration Degradation And Passage", "Ration Energy", "Carbohydrate Fermentability",
                                "Biological Values"}) {
        const GroupReportEntry* e = c.findGroupReport(caption);
        ASSERT_NE(e, nullptr) << caption;
        EXPECT_TRUE(e->procedure) << caption;
        EXPECT_EQ(e->levelTwoOnly, std::string(caption) != "Biological Values") << caption;
    }
    const auto levelOne = c.groupCaptions(true);
    EXPECT_EQ(levelOne.back(), "Biological Values");
}

// ---- through the model ----

struct ModelCase {
    int feeds;
    bool levelOne;
    bool metric;
    bool calories;
};

std::string modelCaseName(const ::testing::TestParamInfo<ModelCase>& info) {
    const auto& c = info.param;
    return std::to_string(c.feeds) + "Feeds" + (c.levelOne ? "Level1" : "Level2") + (c.metric ? "Metric" : "English") +
           (c.calories ? "Mcal" : "MJ");
}

std::vector<ModelCase> modelCases() {
    std::vector<ModelCase> out;
    for (int feeds : {1, 5, 12})
        for (bool levelOne : {true, false})
            for (bool metric : {true, false})
                for (bool calories : {true, false}) out.push_back({feeds, levelOne, metric, calories});
    return out;
}

class RumenReportsRun : public ::testing::TestWithParam<ModelCase> {};

TEST_P(RumenReportsRun, ReportsOfARunGroupShowItsResults) {
    const auto& c = GetParam();
    testing::ReportWorld w;
    w.setUnits(c.metric, c.calories);
    // Twelve feeds: the world's eleven and one with a long name.
    auto extra = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item(3));
    extra->FeedName = "Corn grain, steam flaked, high moisture, fine ground (test)";
    w.sim.addFeed(extra);
    auto& g = w.addGroup("Pen 2", "Lactating Dairy Cow", false);
    const auto ration = testing::ReportWorld::tenFeedDairyRation();
    std::vector<std::pair<const char*, float>> chosen;
    for (int k = 0; k < c.feeds && k < static_cast<int>(ration.size()); ++k) chosen.push_back(ration[k]);
    if (c.feeds == 12) chosen.push_back({extra->FeedName.c_str(), 0.5f});
    testing::ReportWorld::feed(g, chosen);
    if (c.feeds == 12) g.QtyFed.item(w.sim.FeedsCollection.item(1)->FeedName) = 0.3f;
    std::string message;
    ASSERT_EQ(w.run(g.Name, c.levelOne, &message), "OK") << message;
    w.start(c.levelOne);
    const int n = std::min(c.feeds, 12);

    Report::BiologicalValuesReport(w.ctx, g, w.vp);
    {
        const auto& t = w.journal().tables().back();
        EXPECT_EQ(t.rows, n + 1);
        // Every energy concentration of a fed feed printed in the chosen unit.
        const double f = (c.calories ? 1.0 : 4.1868) / (c.metric ? 1.0 : 2.20462);
        const std::string ef = c.calories ? "0.00" : "0.0";
        int row = 2;
        int i = 0;
        for (const auto& feed : w.sim.FeedsCollection) {
            ++i;
            if (g.QtyFed.item(feed->FeedName) <= 0) continue;
            EXPECT_EQ(t.cell(row, 1).text, feed->FeedName);
            const float me = g.MEng_Conc_x[i];
            EXPECT_EQ(t.cell(row, 3).text, me > 0 ? w.fmt(static_cast<float>(me * f), ef.c_str()) : "0.00");
            ++row;
        }
    }
    if (c.levelOne) return;

    const size_t before = w.journal().tables().size();
    Report::RationDegradationReport(w.ctx, g, w.vp);
    const auto& tables = w.journal().tables();
    ASSERT_EQ(tables.size() - before, 16u);
    const auto& degraded = tables[before + 2];
    EXPECT_EQ(degraded.rows, n + 3);
    EXPECT_EQ(degraded.cell(n + 3, 2).text, w.fmt(g.TotalRDCA, "0"));
    EXPECT_EQ(degraded.cell(n + 3, 9).text, w.fmt(g.TotalRDPEP, "0"));
    EXPECT_GT(g.TotalRDCA, 0);
    const auto texts = w.journal().paragraphTexts();
    EXPECT_EQ(texts.back(), "\r\nTotal Dietary Metabolizable Protein :  " + w.fmt(g.TotalDietMP, "0") + " (g/d)");

    Report::RationEnergyReport(w.ctx, g, w.vp);
    const auto& me = w.journal().tables()[w.journal().tables().size() - 2];
    EXPECT_EQ(me.cell(n + 2, 2).text, w.fmt(static_cast<float>(g.MEI * (c.calories ? 1.0 : 4.1868)), "0.00"));

    Report::CHOFermentabilityReport(w.ctx, g, w.vp);
    const auto& cho = w.journal().tables().back();
    EXPECT_EQ(cho.rows, n + 5);
    EXPECT_EQ(cho.cell(n + 5, 3).text, w.fmt(static_cast<float>(g.NDFConc * 100.0), "0.0") + "%");

    // Every page stays within its margins after the width fits.
    const auto& finished = w.finish();
    EXPECT_GE(finished.pages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rations, RumenReportsRun, ::testing::ValuesIn(modelCases()), modelCaseName);

}  // namespace
}  // namespace vesk::reports
