// The diet summary and the diet concentrations / rumen values / diet parameters, read back from
// the document journal. Quantities and concentrations are checked against values worked out
// here from the records (numbers parsed back from the cells), not through the report code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DietReportWorld.h"
#include "ReportFixtures.h"
#include "document/ReportDocument.h"
#include "reports/DietTables.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "simulation/Defaults.h"

namespace vesk::reports {
namespace {

using document::JournalTable;
using namespace document;  // cell settings

constexpr double kLb = 2.20462;
constexpr double kMJ = 4.1868;

using testing::UnitCase;
const std::vector<UnitCase>& kAllUnits = testing::kUnitCases;

// The diet reports' world, with the bare hand-made group these blocks need.
struct DietWorld : testing::DietReportWorld {
    AnimalGroupClass& handGroup(const std::string& name = "Hand") {
        auto g = std::make_shared<AnimalGroupClass>();
        g->Name = name;
        sim.AnimalGroupsCollection.add(g, name);
        sim.alignRation(*g);
        return *g;
    }
    void closeOnePageTable() {
        vp.TableCell(CellAlign, 2, 2, 24 + 4, 3) = 7;
        endTable(vp, Report::onePageDietTableSamples());
    }
};

// ---- reading numbers back ----

// What a cell must hold: label, then the number (to `decimals` places) and the unit; no value:
// label and "N/A".
struct Expect {
    std::string label;
    std::optional<double> value;
    int decimals = 0;
    std::string unit;
};

void expectLine(const std::string& cell, const Expect& e, bool comma, const std::string& where) {
    SCOPED_TRACE(where + ": \"" + cell + "\"");
    ASSERT_EQ(cell.substr(0, e.label.size()), e.label);
    const std::string rest = cell.substr(e.label.size());
    if (!e.value) {
        EXPECT_EQ(rest, "N/A");
        return;
    }
    ASSERT_GE(rest.size(), e.unit.size());
    ASSERT_EQ(rest.substr(rest.size() - e.unit.size()), e.unit);
    std::string number = rest.substr(0, rest.size() - e.unit.size());
    ASSERT_FALSE(number.empty());
    if (e.decimals > 0) {
        ASSERT_GT(number.size(), static_cast<size_t>(e.decimals));
        EXPECT_EQ(number[number.size() - e.decimals - 1], comma ? ',' : '.');
        number[number.size() - e.decimals - 1] = '.';
    }
    // No other separator anywhere in the number.
    EXPECT_EQ(number.find(','), std::string::npos);
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), e.decimals > 0 ? 1 : 0);
    char* end = nullptr;
    const double shown = std::strtod(number.c_str(), &end);
    ASSERT_EQ(*end, '\0') << "not a number: " << number;
    const double half = 0.5 * std::pow(10.0, -e.decimals);
    EXPECT_LE(std::fabs(shown - *e.value), half * (1 + 1e-6) + 1e-6 * std::fabs(*e.value))
        << "expected about " << *e.value;
}

using testing::fixed;

// ---- the diet summary ----

// Feeds: one listed, one not fed, one below zero, a mix of two fed components, a mix fed below
// zero, a component that belongs to no mix.
struct SummaryRation {
    DietWorld d;
    AnimalGroupClass* g = nullptr;

    explicit SummaryRation(bool withMixes = true, bool withFeeds = true) {
        d.addFeed("Silage", 35);
        d.addFeed("Hay", 88);
        d.addFeed("Barley", 90);
        d.addFeed("Wet Gluten", 50, true, 0.6f);
        d.addFeed("Dry Pellet", 90, true, 0.4f);
        d.addFeed("Spare Part", 80, true, 1);
        d.addFeed("Orphan", 70, true, 1);
        d.addMix("Blend", {"Wet Gluten", "Dry Pellet"});
        d.addMix("Unused", {"Spare Part"});
        g = &d.handGroup();
        if (withFeeds) {
            g->QtyFed.item("Silage") = 7;
            g->QtyFed.item("Barley") = -1;
        }
        if (withMixes) {
            g->QtyFed.item("Wet Gluten") = 3;
            g->QtyFed.item("Dry Pellet") = 2;
        }
        g->QtyFed.item("Orphan") = 1;
        // A mix whose entries add up to less than nothing is not fed either.
        g->QtyFed.item("Spare Part") = -0.5f;
    }
};

TEST(DietSummary, SummaryLayoutListsFedFeedsThenFedMixesInEveryUnit) {
    for (const UnitCase& u : kAllUnits) {
        SCOPED_TRACE(u.name());
        SummaryRation r;
        r.d.units(u);
        r.d.start(false);
        const std::string sample = "Silage" + std::string(5, ' ');
        Report::PrintDietSummary(r.d.ctx, *r.g, r.d.vp, false, sample);

        const double mass = u.metric ? 1 : kLb;
        const std::string unit = u.metric ? " (kg/d)" : " (lb/d)";
        ASSERT_EQ(r.d.journal().tables().size(), 2u);

        const JournalTable& feeds = r.d.table(0);
        EXPECT_EQ(feeds.cols, 3);
        EXPECT_EQ(feeds.rows, 5);
        EXPECT_EQ(feeds.border, 0);
        const std::vector<std::vector<std::string>> feedTexts = {
            {"Diet Summary", "", ""},
            {"", "", ""},
            {"Feed Name", "DM" + unit, "As-Fed" + unit},
            {"", "", ""},
            {"Silage", fixed(7 * mass, 3, u.comma), fixed(20 * mass, 3, u.comma)}};
        EXPECT_EQ(feeds.texts(), feedTexts);
        EXPECT_TRUE(feeds.cell(1, 1).font.bold);
        EXPECT_FALSE(feeds.cell(3, 1).font.bold);
        for (int c = 1; c <= 3; ++c) EXPECT_TRUE(feeds.cell(3, c).font.underline) << c;
        EXPECT_FALSE(feeds.cell(5, 1).font.underline);
        // The quantity columns are aligned from the heading down; the names are not.
        for (int row = 3; row <= 5; ++row) {
            EXPECT_EQ(feeds.cell(row, 1).align, 0) << row;
            EXPECT_EQ(feeds.cell(row, 2).align, 7) << row;
            EXPECT_EQ(feeds.cell(row, 3).align, 7) << row;
        }
        EXPECT_EQ(feeds.cell(1, 2).align, 0);
        // FixedMetrics at 10 points: 100 twips a character.
        EXPECT_EQ(feeds.colWidths, (std::vector<double>{1100, 4000, 4000}));

        // Two empty lines between the tables.
        const auto& entries = r.d.journal().entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[1].kind, JournalEntry::Paragraph);
        EXPECT_EQ(r.d.journal().paragraphs().at(entries[1].index).text, "\r\n\r\n");

        const JournalTable& mixes = r.d.table(1);
        EXPECT_EQ(mixes.cols, 3);
        EXPECT_EQ(mixes.rows, 3);
        EXPECT_EQ(mixes.border, 0);
        const double mixAsFed = 0.6 * 5 / 0.5 + 0.4 * 5 / 0.9;
        const std::vector<std::vector<std::string>> mixTexts = {
            {"Mix Name", "DM" + unit, "As-Fed" + unit},
            {"", "", ""},
            {"Blend", fixed(5 * mass, 3, u.comma), fixed(mixAsFed * mass, 3, u.comma)}};
        EXPECT_EQ(mixes.texts(), mixTexts);
        for (int c = 1; c <= 3; ++c) {
            EXPECT_TRUE(mixes.cell(1, c).font.underline) << c;
            EXPECT_FALSE(mixes.cell(1, c).font.bold) << c;
        }
        EXPECT_EQ(mixes.cell(3, 2).align, 7);
        EXPECT_EQ(mixes.cell(1, 3).align, 7);
        EXPECT_EQ(mixes.cell(3, 1).align, 0);
        EXPECT_EQ(mixes.colWidths, (std::vector<double>{1100, 4000, 4000}));
    }
}

TEST(DietSummary, SummaryLayoutWithoutFedMixOrWithoutFeeds) {
    {
        SCOPED_TRACE("no mix fed: one table and the two line breaks");
        SummaryRation r(false, true);
        r.d.start(false);
        Report::PrintDietSummary(r.d.ctx, *r.g, r.d.vp, false, "Silage     ");
        ASSERT_EQ(r.d.journal().tables().size(), 1u);
        EXPECT_EQ(r.d.table(0).rows, 5);
        ASSERT_EQ(r.d.journal().entries().size(), 2u);
        EXPECT_EQ(r.d.journal().entries().back().kind, JournalEntry::Paragraph);
        EXPECT_EQ(r.d.journal().paragraphTexts().back(), "\r\n\r\n");
    }
    {
        SCOPED_TRACE("mixes only: a four-row feed table without feed lines, then the mixes");
        SummaryRation r(true, false);
        r.d.start(false);
        Report::PrintDietSummary(r.d.ctx, *r.g, r.d.vp, false, "Silage     ");
        ASSERT_EQ(r.d.journal().tables().size(), 2u);
        EXPECT_EQ(r.d.table(0).rows, 4);
        EXPECT_EQ(r.d.table(0).texts()[2][0], "Feed Name");
        EXPECT_EQ(r.d.table(1).texts()[2][0], "Blend");
    }
    {
        SCOPED_TRACE("no mixes in the simulation at all");
        DietWorld d;
        d.addFeed("Silage", 35);
        auto& g = d.handGroup();
        g.QtyFed.item("Silage") = 7;
        d.start(false);
        Report::PrintDietSummary(d.ctx, g, d.vp, false, "");
        EXPECT_EQ(d.journal().tables().size(), 1u);
        EXPECT_EQ(d.table(0).texts()[4][2], "20.000");
    }
}

TEST(DietSummary, OnePageLayoutListsFeedsAndMixesInOneList) {
    for (const UnitCase& u : kAllUnits) {
        SCOPED_TRACE(u.name());
        SummaryRation r;
        r.d.units(u);
        r.d.start(false);
        Report::PrintDietSummary(r.d.ctx, *r.g, r.d.vp, true, "ignored in this layout");
        // The table stays open for the diet parameters and the mineral column.
        EXPECT_TRUE(r.d.journal().tables().empty());
        r.d.closeOnePageTable();
        ASSERT_EQ(r.d.journal().tables().size(), 1u);

        const double mass = u.metric ? 1 : kLb;
        const std::string unit = u.metric ? " (kg/d)" : " (lb/d)";
        const JournalTable& t = r.d.table(0);
        EXPECT_EQ(t.cols, 7);
        EXPECT_EQ(t.rows, 24);
        EXPECT_EQ(t.border, 0);
        const auto texts = t.texts();
        const std::vector<std::vector<std::string>> firstColumns = {
            {"Diet Summary", "", ""},
            {"", "DM", "As-Fed"},
            {"Feed/Mix Name", unit, unit},
            {"", "", ""},
            {"Silage", fixed(7 * mass, 3, u.comma), fixed(20 * mass, 3, u.comma)},
            {"Blend", fixed(5 * mass, 3, u.comma),
             fixed((0.6 * 5 / 0.5 + 0.4 * 5 / 0.9) * mass, 3, u.comma)}};
        for (int row = 0; row < 24; ++row)
            for (int c = 0; c < 7; ++c) {
                const std::string want =
                    row < static_cast<int>(firstColumns.size()) && c < 3 ? firstColumns[row][c] : "";
                EXPECT_EQ(texts[row][c], want) << "row " << row + 1 << " col " << c + 1;
            }
        const auto& title = t.cell(1, 1).font;
        EXPECT_TRUE(title.bold);
        EXPECT_TRUE(title.underline);
        EXPECT_EQ(title.size, 10);
        for (int c = 1; c <= 3; ++c) EXPECT_TRUE(t.cell(3, c).font.underline) << c;
        EXPECT_FALSE(t.cell(2, 2).font.underline);
        EXPECT_FALSE(t.cell(5, 1).font.bold);
    }
}

TEST(DietSummary, OnePageTableGrowsPastTwentyListedLines) {
    for (int lines : {20, 21}) {
        SCOPED_TRACE(lines);
        DietWorld d;
        for (int i = 1; i <= lines; ++i) d.addFeed("Feed " + std::to_string(i), 50);
        auto& g = d.handGroup();
        for (int i = 1; i <= lines; ++i) g.QtyFed.item("Feed " + std::to_string(i)) = 1;
        d.start(false);
        Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
        d.closeOnePageTable();
        const JournalTable& t = d.table(0);
        EXPECT_EQ(t.rows, lines == 20 ? 24 : 25);
        EXPECT_EQ(t.cell(4 + lines, 1).text, "Feed " + std::to_string(lines));
        EXPECT_EQ(t.cell(4 + lines, 3).text, "2.000");
    }
}

// The mix's as-fed weight spreads the mix's dry matter over its components by their shares,
// whatever the components' own entries are; only entries in the mix's proportions give the
// same figure as the components' own as-fed weights.
TEST(DietSummary, MixAsFedSpreadsTheMixDryMatterByShares) {
    struct Case {
        float wet, dry;  // entries of the 60 % (DM 50) and 40 % (DM 90) components
        const char *metricDM, *metricAsFed, *englishDM, *englishAsFed;
    };
    // 0.6 x 5 / 0.5 + 0.4 x 5 / 0.9 = 8.222 kg; x 2.20462 = 18.127 lb.
    const std::vector<Case> cases = {{3, 2, "5.000", "8.222", "11.023", "18.127"},
                                     {4, 1, "5.000", "8.222", "11.023", "18.127"},
                                     {5, 0, "5.000", "8.222", "11.023", "18.127"},
                                     {1, 0, "1.000", "1.644", "2.205", "3.625"}};
    for (const Case& c : cases) {
        for (bool metric : {true, false}) {
            SCOPED_TRACE(std::to_string(c.wet) + " + " + std::to_string(c.dry) + (metric ? " kg" : " lb"));
            DietWorld d;
            d.addFeed("Wet Gluten", 50, true, 0.6f);
            d.addFeed("Dry Pellet", 90, true, 0.4f);
            d.addMix("Blend", {"Wet Gluten", "Dry Pellet"});
            auto& g = d.handGroup();
            g.QtyFed.item("Wet Gluten") = c.wet;
            g.QtyFed.item("Dry Pellet") = c.dry;
            d.units({metric, true, false});
            d.start(false);
            Report::PrintDietSummary(d.ctx, g, d.vp, false, "");
            ASSERT_EQ(d.journal().tables().size(), 2u);
            const std::vector<std::string> want = {"Blend", metric ? c.metricDM : c.englishDM,
                                                   metric ? c.metricAsFed : c.englishAsFed};
            EXPECT_EQ(d.table(1).texts().at(2), want);

            Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
            d.closeOnePageTable();
            const auto onePage = d.table(2).texts();
            EXPECT_EQ(std::vector<std::string>(onePage.at(4).begin(), onePage.at(4).begin() + 3), want);
        }
    }
}

TEST(DietSummary, FeedWithoutDryMatterShowsNoAsFedQuantity) {
    DietWorld d;
    d.addFeed("Water", 0);
    d.addFeed("Unfed Water", 0);
    d.addFeed("Silage", 35);
    d.addFeed("Syrup", 0, true, 0.5f);
    d.addFeed("Meal", 90, true, 0.5f);
    d.addMix("Wet Mix", {"Syrup", "Meal"});
    auto& g = d.handGroup();
    g.QtyFed.item("Water") = 2;
    g.QtyFed.item("Silage") = 7;
    g.QtyFed.item("Syrup") = 1;
    g.QtyFed.item("Meal") = 1;
    d.start(false);
    Report::PrintDietSummary(d.ctx, g, d.vp, false, "");
    const auto feeds = d.table(0).texts();
    ASSERT_EQ(feeds.size(), 6u);
    EXPECT_EQ(feeds[4], (std::vector<std::string>{"Water", "2.000", "N/A"}));
    EXPECT_EQ(feeds[5], (std::vector<std::string>{"Silage", "7.000", "20.000"}));
    EXPECT_EQ(d.table(1).texts()[2], (std::vector<std::string>{"Wet Mix", "2.000", "N/A"}));
}

// ---- diet concentrations ----

struct LineSet {
    std::map<int, Expect> column1, column3, column5;
};

struct Factors {
    double mass, energy, density;
    int energyDecimals;
    std::string massUnit, energyUnit, densityUnit;
};

Factors factorsFor(const Simulation& sim) {
    Factors f;
    f.mass = sim.MetricUnits ? 1 : kLb;
    f.massUnit = sim.MetricUnits ? " (kg/d)" : " (lb/d)";
    f.energy = sim.CalorieUnits ? 1 : kMJ;
    f.energyUnit = sim.CalorieUnits ? " (Mcal/d)" : " (MJ/d)";
    f.energyDecimals = sim.CalorieUnits ? 2 : 1;
    f.density = f.energy / f.mass;
    f.densityUnit =
        std::string(sim.CalorieUnits ? " (Mcal/" : " (MJ/") + (sim.MetricUnits ? "kg DM)" : "lb DM)");
    return f;
}

std::optional<double> ratio(double num, double den) {
    if (den == 0) return std::nullopt;
    return num / den;
}
std::optional<double> pct(double num, double den) {
    auto r = ratio(num, den);
    if (r) *r *= 100;
    return r;
}

std::optional<double> rationDryMatter(const Simulation& sim, const AnimalGroupClass& g) {
    double asFed = 0;
    for (const auto& f : sim.FeedsCollection) {
        const double q = g.QtyFed.item(f->FeedName);
        if (q == 0) continue;
        if (f->DM == 0) return std::nullopt;
        asFed += q / (f->DM / 100.0);
    }
    return pct(g.TotalDMFed, asFed);
}

bool gainType(const AnimalGroupClass& g) {
    return g.AnimalType == "Replacement Heifer" || g.AnimalType == "Growing/Finishing";
}

// The lines the Summary Report layout must show, worked out from the record.
LineSet summaryLines(const Simulation& sim, const AnimalGroupClass& g) {
    const Factors f = factorsFor(sim);
    const double dm = g.TotalDMFed;
    const double mp = g.MPAvail_x[0];
    const int ed = f.energyDecimals;
    LineSet s;
    s.column1 = {
        {3, {"Ration Dry Matter :  ", rationDryMatter(sim, g), 0, "%"}},
        {4,
         {"Apparent TDN :  ",
          sim.LevelOneSolution ? std::optional<double>(g.TotalDiscTDN) : pct(g.TotalAppTDN, dm * 1000), 0,
          " (%DM)"}},
        {5, {"ME :  ", g.DietME * f.density, ed, f.densityUnit}},
        {6, {"NEm :  ", g.DietNEm * f.density, ed, f.densityUnit}},
        {7, gainType(g) ? Expect{"NEg :  ", g.DietNEg * f.density, ed, f.densityUnit}
                        : Expect{"NEl :  ", g.DietNEl * f.density, ed, f.densityUnit}},
        {8, {"CP :  ", g.DietCP, 1, " (%DM)"}},
        {9, {"Soluble Protein :  ", g.SolProtein * 100.0, 0, "%"}},
        {10, {"DIP :  ", g.TotalDIP * 100.0, 0, "%"}},
        {11, {"NDF :  ", g.NDFinRation * 100.0, 1, " (%DM)"}},
        {12, {"peNDF :  ", pct(g.TotaleNDF, dm), 0, " (%DM)"}},
        {13, {"Physically Effective NDF Bal. :  ", g.eNDFDiff * f.mass, 1, f.massUnit}},
        {14, {"Total Forage in Ration :  ", g.perForageinRation * 100.0, 0, " (%DM)"}},
        {15, {"Total NFC :  ", g.TotalNFCinRation * 100.0, 0, "%"}},
        {16, {"Ca :  ", g.MinDietConc_x[0], 2, " (%)"}},
        {17, {"P :  ", g.MinDietConc_x[1], 2, " (%)"}},
        {18, {"DCAB1 (Simple) :  ", g.DCAB1, 0, " meq/kg"}},
        {19, {"DCAB2 (Complex) :  ", g.DCAB2, 0, " meq/kg"}},
    };
    s.column3 = {
        {3, {"Dietary Lignin (%DM):  ", g.TotalLigninDM, 2, ""}},
        {4, {"Dietary Lignin (%NDF):  ", g.TotalLigninNDF, 2, ""}},
        {5, {"Forage NDF Intake (%BW):  ", g.TotalForageNDF_BW, 2, ""}},
        {7, {"Starch:  ", pct(g.TotalStarchDM, dm), 2, " (%DM)"}},
        {8, {"Propionic:  ", pct(g.TotalPropionic, dm), 2, " (%DM)"}},
        {9, {"Sugar:  ", pct(g.TotalSugar, dm), 2, " (%DM)"}},
        {10, {"Butyric:  ", pct(g.TotalButyric, dm), 2, " (%DM)"}},
        {11, {"Lactic:  ", pct(g.TotalLactic, dm), 2, " (%DM)"}},
        {12, {"IsoButyric:  ", pct(g.TotalIsoButyric, dm), 2, " (%DM)"}},
        {13, {"Acetic:  ", pct(g.TotalAcetic, dm), 2, " (%DM)"}},
    };
    s.column5 = {
        {3, {"MP From Bact. :  ", g.MPFromBact, 0, " (g/d)"}},
        {4, {"MP From Undeg. Feed :  ", g.MPFromUndigFeed, 0, " (g/d)"}},
        {5, {"MP From Bact. :  ", pct(g.MPFromBact, mp), 0, " (% MP Sup.)"}},
        {6, {"MP From Undeg. Feed :  ", pct(g.MPFromUndigFeed, mp), 0, " (% MP Sup.)"}},
    };
    const Expect ruminalN{"Ruminal N Balance :  ", g.RuminalNBal, 0, " (g/d)"};
    const Expect ruminalNShare{"% Ruminal N Balance :  ", g.perRuminalNBal * 100.0, 0, " (% of Req.)"};
    const Expect pH{"Predicted Ruminal pH :  ", g.PredRuminalpH, 2, ""};
    if (sim.LevelOneSolution) {
        s.column5[7] = ruminalN;
        s.column5[8] = ruminalNShare;
        s.column5[9] = pH;
    } else {
        s.column5[7] = {"Peptide Balance :  ", g.PeptideBal, 0, " (g/d)"};
        s.column5[8] = {"% Peptide Balance :  ", g.perPeptideBal * 100.0, 0, " (% of Req.)"};
        s.column5[9] = ruminalN;
        s.column5[10] = ruminalNShare;
        s.column5[11] = {"% Reduction in FC Digestion :  ", g.FC_RED_Ratio, 0, " (%)"};
        s.column5[12] = pH;
        s.column5[13] = {"Excess N Excreted :  ", g.TotalNBalance, 0, " (g/d)"};
        s.column5[14] = {g.AnimalType == "Lactating Dairy Cow" ? "Predicted MUN :  " : "Predicted PUN :  ",
                         g.PredictedPUN, 0, " (mg/dl)"};
        s.column5[15] = {"Urea Cost :  ", g.UreaCost * f.energy, ed, f.energyUnit};
    }
    return s;
}

// The one-page "Diet Parameters" lines, rows 3 to 24 of column 5 (empty rows left out).
std::map<int, Expect> onePageLines(const Simulation& sim, const AnimalGroupClass& g) {
    const Factors f = factorsFor(sim);
    const double dm = g.TotalDMFed;
    const double mp = g.MPAvail_x[0];
    const int ed = f.energyDecimals;
    // At Level One the run's own diet TDN, not a true TDN an earlier Level Two run left.
    const std::optional<double> tdn =
        sim.LevelOneSolution ? std::optional<double>(g.TotalTDN) : pct(g.TotalTrueTDN, dm * 1000);
    return {
        {3, {"MP From Bacteria:  ", g.MPFromBact, 0, " (g/d)"}},
        {4, {"MP From Undeg. Feed:  ", g.MPFromUndigFeed, 0, " (g/d)"}},
        {5, {"MP% - Bacterial:  ", pct(g.MPFromBact, mp), 2, " (%)"}},
        {7, {"Methionine (%MP):  ", pct(g.AAA_x[0], mp), 2, " (%)"}},
        {8, {"Lysine (%MP):  ", pct(g.AAA_x[1], mp), 2, " (%)"}},
        {10, {"Ruminal N Balance:  ", g.RuminalNBal, 0, " (g/d)"}},
        {11, {"Peptide Balance:  ", g.PeptideBal, 0, " (g/d)"}},
        {12, {"Urea Cost:  ", g.UreaCost * f.energy, ed, f.energyUnit}},
        {14, {"Dry Matter:  ", rationDryMatter(sim, g), 0, "%"}},
        {15, {"Crude Protein:  ", g.DietCP, 1, " (%DM)"}},
        {16, {"TDN :  ", tdn, 0, " (%DM)"}},
        {17, {"ME:  ", g.DietME * f.density, ed, f.densityUnit}},
        {18, {"NEm:  ", g.DietNEm * f.density, ed, f.densityUnit}},
        {19, gainType(g) ? Expect{"NEg:  ", g.DietNEg * f.density, ed, f.densityUnit}
                         : Expect{"NEl:  ", g.DietNEl * f.density, ed, f.densityUnit}},
        {20, {"DIP:  ", g.TotalDIP * 100.0, 0, "%"}},
        {21, {"peNDF:  ", pct(g.TotaleNDF, dm), 0, " (%DM)"}},
        {22, {"Total Forage in Ration:  ", g.perForageinRation * 100.0, 0, " (%DM)"}},
        {23, {"Total NFC:  ", g.TotalNFCinRation * 100.0, 0, "%"}},
        {24, {"Cost per Animal/d :  $ ", g.TotalIndFeedCost, 2, ""}},
    };
}

// Checks the Summary Report layout's table: shape, headings, every line, the empty cells.
void checkSummaryTable(const JournalTable& t, const Simulation& sim, const AnimalGroupClass& g, bool comma) {
    ASSERT_EQ(t.rows, 21);
    ASSERT_EQ(t.cols, 5);
    EXPECT_EQ(t.border, 0);
    EXPECT_EQ(t.cell(1, 1).text, "Diet Concentrations");
    EXPECT_EQ(t.cell(1, 5).text, "Rumen Values");
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(t.cell(1, c).font.bold) << c;
    EXPECT_FALSE(t.cell(3, 1).font.bold);
    // FixedMetrics at 10 points: 100 twips a blank; the 25000 twips asked are narrowed to the
    // 10800-twip text width.
    constexpr double k = 10800.0 / 25000;
    EXPECT_EQ(t.colWidths, (std::vector<double>{8000 * k, 500 * k, 6000 * k, 1000 * k, 9500 * k}));

    const LineSet want = summaryLines(sim, g);
    const std::map<int, const std::map<int, Expect>*> columns = {
        {1, &want.column1}, {3, &want.column3}, {5, &want.column5}};
    for (int row = 2; row <= 21; ++row) {
        for (int c = 1; c <= 5; ++c) {
            const std::string where = "row " + std::to_string(row) + " col " + std::to_string(c);
            const auto col = columns.find(c);
            if (col != columns.end() && col->second->count(row)) {
                expectLine(t.cell(row, c).text, col->second->at(row), comma, where);
            } else {
                EXPECT_EQ(t.cell(row, c).text, "") << where;
            }
        }
    }
}

void checkOnePageColumn(const JournalTable& t, const Simulation& sim, const AnimalGroupClass& g, bool comma) {
    ASSERT_GE(t.rows, 24);
    EXPECT_EQ(t.cell(1, 5).text, "Diet Parameters");
    EXPECT_TRUE(t.cell(1, 5).font.bold);
    EXPECT_TRUE(t.cell(1, 5).font.underline);
    EXPECT_EQ(t.cell(1, 5).font.size, 10);
    EXPECT_EQ(t.cell(2, 5).text, "");
    const auto want = onePageLines(sim, g);
    for (int row = 3; row <= t.rows; ++row) {
        const std::string where = "row " + std::to_string(row);
        if (want.count(row))
            expectLine(t.cell(row, 5).text, want.at(row), comma, where);
        else
            EXPECT_EQ(t.cell(row, 5).text, "") << where;
    }
}

struct ModelGroup {
    const char* name;
    AnimalGroupClass& (*make)(DietWorld&);
};

// The default simulation's group, fed its default feed.
AnimalGroupClass& defaultGroup(DietWorld& d) {
    auto& g = d.group(General::kDefaultGroupName);
    testing::ReportWorld::feed(g, {{General::kDefaultFeedName, 20}});
    return g;
}

AnimalGroupClass& dairyCow(DietWorld& d) {
    auto& g = d.addGroup("Cow", "Lactating Dairy Cow", false);
    testing::ReportWorld::feed(g, testing::ReportWorld::tenFeedDairyRation());
    return g;
}

AnimalGroupClass& beefSteer(DietWorld& d) {
    auto& g = d.addGroup("Steers", "Growing/Finishing", false);
    testing::ReportWorld::feed(g, {{"Corn Silage", 2.5f},
                                   {"Grass Hay", 0.8f},
                                   {"Ground Corn", 5.2f},
                                   {"Soybean Meal 48", 0.6f},
                                   {"Distillers Grains", 0.9f},
                                   {"Limestone", 0.08f}});
    return g;
}

const std::vector<ModelGroup> kModelGroups = {
    {"default group", defaultGroup}, {"lactating dairy cow", dairyCow}, {"growing beef steer", beefSteer}};

// Runs every model group at both levels, then calls check on a fresh document in every unit
// choice.
template <class Check>
void inEveryModelRunAndUnit(Check check) {
    for (const auto& mg : kModelGroups) {
        for (bool levelOne : {false, true}) {
            DietWorld d;
            AnimalGroupClass& g = mg.make(d);
            ASSERT_EQ(d.run(g.Name, levelOne), "OK") << mg.name;
            for (const UnitCase& u : kAllUnits) {
                SCOPED_TRACE(std::string(mg.name) + (levelOne ? " L1 " : " L2 ") + u.name());
                d.units(u);
                d.start(levelOne);
                check(d, g, u);
            }
        }
    }
}

TEST(DietConcentrations, SummaryLayoutAfterModelRunsInEveryUnit) {
    inEveryModelRunAndUnit([](DietWorld& d, const AnimalGroupClass& g, const UnitCase& u) {
        Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
        ASSERT_EQ(d.journal().tables().size(), 1u);
        checkSummaryTable(d.table(0), d.sim, g, u.comma);
    });
}

TEST(DietConcentrations, OnePageParametersAfterModelRunsInEveryUnit) {
    inEveryModelRunAndUnit([](DietWorld& d, const AnimalGroupClass& g, const UnitCase& u) {
        Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
        Report::PrintDietConcentrations(d.ctx, g, d.vp, true);
        d.closeOnePageTable();
        ASSERT_EQ(d.journal().tables().size(), 1u);
        const JournalTable& t = d.table(0);
        checkOnePageColumn(t, d.sim, g, u.comma);
        // The diet summary keeps columns 1 to 3; the spacers stay empty.
        EXPECT_EQ(t.cell(1, 1).text, "Diet Summary");
        for (int row = 1; row <= t.rows; ++row) {
            EXPECT_EQ(t.cell(row, 4).text, "") << row;
            EXPECT_EQ(t.cell(row, 6).text, "") << row;
        }
    });
}

TEST(DietConcentrations, RumenColumnLengthByLevel) {
    DietWorld d;
    AnimalGroupClass& g = dairyCow(d);
    for (bool levelOne : {true, false}) {
        ASSERT_EQ(d.run(g.Name, levelOne), "OK");
        d.start(levelOne);
        Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
        const JournalTable& t = d.table(0);
        const int last = levelOne ? 9 : 15;
        EXPECT_EQ(t.cell(last, 5).text.substr(0, levelOne ? 24 : 13),
                  levelOne ? "Predicted Ruminal pH :  " : "Urea Cost :  ");
        EXPECT_EQ(t.cell(last + 1, 5).text, "");
        for (int row = 3; row <= last; ++row) EXPECT_NE(t.cell(row, 5).text, "") << row;
    }
}

// A record filled by hand, so the labels that depend on the animal type and the unguarded
// divisions can be driven directly.
AnimalGroupClass& handFilled(DietWorld& d, const std::string& animalType) {
    d.addFeed("Silage", 40);
    d.addFeed("Grain", 90);
    auto& g = d.handGroup();
    g.AnimalType = animalType;
    g.QtyFed.item("Silage") = 10;
    g.QtyFed.item("Grain") = 10;
    g.TotalDMFed = 20;
    g.DietME = 2.6f;
    g.DietNEm = 1.7f;
    g.DietNEl = 1.62f;
    g.DietNEg = 1.05f;
    g.DietCP = 17.5f;
    g.SolProtein = 0.3f;
    g.TotalDIP = 0.64f;
    g.NDFinRation = 0.312f;
    g.TotaleNDF = 4.6f;
    g.eNDFDiff = -0.55f;
    g.perForageinRation = 0.52f;
    g.TotalNFCinRation = 0.41f;
    g.TotalAppTDN = 14000;
    g.TotalTrueTDN = 15200;
    g.TotalTDN = 71.3f;
    g.TotalDiscTDN = 68.4f;
    g.TotalStarchDM = 5.1f;
    g.TotalSugar = 0.9f;
    g.TotalLactic = 0.4f;
    g.TotalAcetic = 0.3f;
    g.TotalPropionic = 0.05f;
    g.TotalButyric = 0.02f;
    g.TotalIsoButyric = 0.01f;
    g.TotalLigninDM = 3.21f;
    g.TotalLigninNDF = 10.3f;
    g.TotalForageNDF_BW = 0.93f;
    g.MinDietConc_x.redim(0, 16);
    g.MinDietConc_x[0] = 0.81f;
    g.MinDietConc_x[1] = 0.42f;
    g.DCAB1 = 231.4f;
    g.DCAB2 = 140.6f;
    g.MPFromBact = 1400.4f;
    g.MPFromUndigFeed = 1100.2f;
    g.MPAvail_x.redim(0, 5);
    g.MPAvail_x[0] = 2500.6f;
    g.AAA_x.redim(0, 9);
    g.AAA_x[0] = 52.3f;
    g.AAA_x[1] = 170.8f;
    g.PeptideBal = -123.4f;
    g.perPeptideBal = -0.12f;
    g.RuminalNBal = -45.6f;
    g.perRuminalNBal = -0.08f;
    g.FC_RED_Ratio = 3.4f;
    g.PredRuminalpH = 6.12f;
    g.TotalNBalance = 210.3f;
    g.PredictedPUN = 14.6f;
    g.UreaCost = 0.35f;
    g.TotalIndFeedCost = 4.56f;
    return g;
}

TEST(DietConcentrations, LabelsByAnimalType) {
    struct Case {
        const char* type;
        bool gain;
        bool mun;
    };
    for (const Case& c : {Case{"Replacement Heifer", true, false}, Case{"Growing/Finishing", true, false},
                          Case{"Dry Cow", false, false}, Case{"Lactating Dairy Cow", false, true},
                          Case{"Lactating Beef Cow", false, false}, Case{"Calf", false, false}}) {
        SCOPED_TRACE(c.type);
        DietWorld d;
        auto& g = handFilled(d, c.type);
        d.start(false);
        Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
        const JournalTable& summary = d.table(0);
        EXPECT_EQ(summary.cell(7, 1).text, c.gain ? "NEg :  1.05 (Mcal/kg DM)" : "NEl :  1.62 (Mcal/kg DM)");
        EXPECT_EQ(summary.cell(14, 5).text,
                  std::string(c.mun ? "Predicted MUN" : "Predicted PUN") + " :  15 (mg/dl)");

        Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
        Report::PrintDietConcentrations(d.ctx, g, d.vp, true);
        d.closeOnePageTable();
        EXPECT_EQ(d.table(1).cell(19, 5).text,
                  c.gain ? "NEg:  1.05 (Mcal/kg DM)" : "NEl:  1.62 (Mcal/kg DM)");
    }
}

TEST(DietConcentrations, HandFilledTextsInEnglishJoulesWithDecimalComma) {
    DietWorld d;
    auto& g = handFilled(d, "Lactating Dairy Cow");
    d.units({false, false, true});
    d.start(false);
    Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
    const JournalTable& t = d.table(0);
    // 2.6 Mcal/kg is 2.6 x 4.1868 / 2.20462 = 4.94 MJ/lb.
    EXPECT_EQ(t.cell(5, 1).text, "ME :  4,9 (MJ/lb DM)");
    // 10 kg at 40 % and 10 kg at 90 % dry matter: 20 / 36.11 = 55 %.
    EXPECT_EQ(t.cell(3, 1).text, "Ration Dry Matter :  55%");
    EXPECT_EQ(t.cell(4, 1).text, "Apparent TDN :  70 (%DM)");
    EXPECT_EQ(t.cell(9, 1).text, "Soluble Protein :  30%");
    EXPECT_EQ(t.cell(8, 1).text, "CP :  17,5 (%DM)");
    EXPECT_EQ(t.cell(16, 1).text, "Ca :  0,81 (%)");
    // Negative balances keep their sign and the ordinary colour.
    EXPECT_EQ(t.cell(13, 1).text, "Physically Effective NDF Bal. :  -1,2 (lb/d)");
    EXPECT_EQ(t.cell(7, 5).text, "Peptide Balance :  -123 (g/d)");
    EXPECT_EQ(t.cell(8, 5).text, "% Peptide Balance :  -12 (% of Req.)");
    EXPECT_EQ(t.cell(7, 5).color, 0u);
    EXPECT_EQ(t.cell(15, 5).text, "Urea Cost :  1,5 (MJ/d)");
    EXPECT_EQ(t.cell(5, 5).text, "MP From Bact. :  56 (% MP Sup.)");
    EXPECT_EQ(t.cell(7, 3).text, "Starch:  25,50 (%DM)");
    EXPECT_EQ(t.cell(3, 3).text, "Dietary Lignin (%DM):  3,21");
}

// Every line of both layouts for a record filled by hand, metric and Mcal, with the figures
// worked out by hand: each cell must show its own field, so a row fed by the wrong field
// (several of the model's acids are 0) shows here.
TEST(DietConcentrations, HandFilledRecordEveryLineAtBothLevels) {
    // 10 kg at 40 % and 10 kg at 90 %: 20 / 36.11 = 55 %; shares of 20 kg; MP supply 2500.6 g.
    const std::map<int, std::string> column1 = {{3, "Ration Dry Matter :  55%"},
                                                {5, "ME :  2.60 (Mcal/kg DM)"},
                                                {6, "NEm :  1.70 (Mcal/kg DM)"},
                                                {7, "NEl :  1.62 (Mcal/kg DM)"},
                                                {8, "CP :  17.5 (%DM)"},
                                                {9, "Soluble Protein :  30%"},
                                                {10, "DIP :  64%"},
                                                {11, "NDF :  31.2 (%DM)"},
                                                {12, "peNDF :  23 (%DM)"},
                                                {13, "Physically Effective NDF Bal. :  -0.6 (kg/d)"},
                                                {14, "Total Forage in Ration :  52 (%DM)"},
                                                {15, "Total NFC :  41%"},
                                                {16, "Ca :  0.81 (%)"},
                                                {17, "P :  0.42 (%)"},
                                                {18, "DCAB1 (Simple) :  231 meq/kg"},
                                                {19, "DCAB2 (Complex) :  141 meq/kg"}};
    const std::map<int, std::string> column3 = {
        {3, "Dietary Lignin (%DM):  3.21"},    {4, "Dietary Lignin (%NDF):  10.30"},
        {5, "Forage NDF Intake (%BW):  0.93"}, {7, "Starch:  25.50 (%DM)"},
        {8, "Propionic:  0.25 (%DM)"},         {9, "Sugar:  4.50 (%DM)"},
        {10, "Butyric:  0.10 (%DM)"},          {11, "Lactic:  2.00 (%DM)"},
        {12, "IsoButyric:  0.05 (%DM)"},       {13, "Acetic:  1.50 (%DM)"}};
    const std::map<int, std::string> rumenTop = {{3, "MP From Bact. :  1400 (g/d)"},
                                                 {4, "MP From Undeg. Feed :  1100 (g/d)"},
                                                 {5, "MP From Bact. :  56 (% MP Sup.)"},
                                                 {6, "MP From Undeg. Feed :  44 (% MP Sup.)"}};
    const std::map<int, std::string> rumenOne = {{7, "Ruminal N Balance :  -46 (g/d)"},
                                                 {8, "% Ruminal N Balance :  -8 (% of Req.)"},
                                                 {9, "Predicted Ruminal pH :  6.12"}};
    const std::map<int, std::string> rumenTwo = {{7, "Peptide Balance :  -123 (g/d)"},
                                                 {8, "% Peptide Balance :  -12 (% of Req.)"},
                                                 {9, "Ruminal N Balance :  -46 (g/d)"},
                                                 {10, "% Ruminal N Balance :  -8 (% of Req.)"},
                                                 {11, "% Reduction in FC Digestion :  3 (%)"},
                                                 {12, "Predicted Ruminal pH :  6.12"},
                                                 {13, "Excess N Excreted :  210 (g/d)"},
                                                 {14, "Predicted PUN :  15 (mg/dl)"},
                                                 {15, "Urea Cost :  0.35 (Mcal/d)"}};
    const std::map<int, std::string> parameters = {{3, "MP From Bacteria:  1400 (g/d)"},
                                                   {4, "MP From Undeg. Feed:  1100 (g/d)"},
                                                   {5, "MP% - Bacterial:  56.00 (%)"},
                                                   {7, "Methionine (%MP):  2.09 (%)"},
                                                   {8, "Lysine (%MP):  6.83 (%)"},
                                                   {10, "Ruminal N Balance:  -46 (g/d)"},
                                                   {11, "Peptide Balance:  -123 (g/d)"},
                                                   {12, "Urea Cost:  0.35 (Mcal/d)"},
                                                   {14, "Dry Matter:  55%"},
                                                   {15, "Crude Protein:  17.5 (%DM)"},
                                                   {17, "ME:  2.60 (Mcal/kg DM)"},
                                                   {18, "NEm:  1.70 (Mcal/kg DM)"},
                                                   {19, "NEl:  1.62 (Mcal/kg DM)"},
                                                   {20, "DIP:  64%"},
                                                   {21, "peNDF:  23 (%DM)"},
                                                   {22, "Total Forage in Ration:  52 (%DM)"},
                                                   {23, "Total NFC:  41%"},
                                                   {24, "Cost per Animal/d :  $ 4.56"}};
    struct Level {
        bool one;
        const char *apparentTDN, *onePageTDN;  // Level One: the discounted and the diet TDN
    };
    for (const Level& level : {Level{false, "Apparent TDN :  70 (%DM)", "TDN :  76 (%DM)"},
                               Level{true, "Apparent TDN :  68 (%DM)", "TDN :  71 (%DM)"}}) {
        SCOPED_TRACE(level.one ? "Level One" : "Level Two");
        DietWorld d;
        auto& g = handFilled(d, "Dry Cow");
        d.start(level.one);
        Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
        const JournalTable& t = d.table(0);
        std::map<int, std::string> first = column1;
        first[4] = level.apparentTDN;
        std::map<int, std::string> rumen = rumenTop;
        for (const auto& [row, text] : level.one ? rumenOne : rumenTwo) rumen[row] = text;
        const std::map<int, const std::map<int, std::string>*> columns = {
            {1, &first}, {3, &column3}, {5, &rumen}};
        for (const auto& [col, lines] : columns)
            for (int row = 3; row <= 21; ++row) {
                const auto line = lines->find(row);
                EXPECT_EQ(t.cell(row, col).text, line == lines->end() ? "" : line->second)
                    << "row " << row << " col " << col;
            }

        Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
        Report::PrintDietConcentrations(d.ctx, g, d.vp, true);
        d.closeOnePageTable();
        const JournalTable& one = d.table(1);
        std::map<int, std::string> column5 = parameters;
        column5[16] = level.onePageTDN;
        for (int row = 2; row <= 24; ++row) {
            const auto line = column5.find(row);
            EXPECT_EQ(one.cell(row, 5).text, line == column5.end() ? "" : line->second) << "row " << row;
        }
    }
}

TEST(DietConcentrations, ZeroDivisorsShowNotAvailable) {
    struct Case {
        const char* name;
        void (*spoil)(AnimalGroupClass&, DietWorld&);
        std::vector<std::pair<int, int>> summaryNA;  // (row, column)
        std::vector<int> onePageNA;                  // rows of column 5
    };
    const std::vector<Case> cases = {
        {"no dry matter fed",
         [](AnimalGroupClass& g, DietWorld&) {
             for (auto& q : g.QtyFed) q = 0;
             g.TotalDMFed = 0;
         },
         {{3, 1}, {4, 1}, {12, 1}, {7, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 3}, {13, 3}},
         {14, 16, 21}},
        {"no metabolizable protein supplied",
         [](AnimalGroupClass& g, DietWorld&) { g.MPAvail_x[0] = 0; },
         {{5, 5}, {6, 5}},
         {5, 7, 8}},
        {"a fed feed without dry matter",
         [](AnimalGroupClass& g, DietWorld& d) {
             d.sim.FeedsCollection.item("Silage")->DM = 0;
             (void)g;
         },
         {{3, 1}},
         {14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DietWorld d;
        auto& g = handFilled(d, "Dry Cow");
        c.spoil(g, d);
        d.start(false);
        Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
        const JournalTable& t = d.table(0);
        int na = 0;
        for (int row = 1; row <= t.rows; ++row)
            for (int col = 1; col <= t.cols; ++col)
                if (t.cell(row, col).text.ends_with(":  N/A")) ++na;
        EXPECT_EQ(na, static_cast<int>(c.summaryNA.size()));
        for (const auto& [row, col] : c.summaryNA)
            EXPECT_TRUE(t.cell(row, col).text.ends_with(":  N/A"))
                << row << "," << col << " " << t.cell(row, col).text;

        Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
        Report::PrintDietConcentrations(d.ctx, g, d.vp, true);
        d.closeOnePageTable();
        const JournalTable& one = d.table(1);
        for (int row = 3; row <= 24; ++row) {
            const bool expectNA = std::find(c.onePageNA.begin(), c.onePageNA.end(), row) != c.onePageNA.end();
            EXPECT_EQ(one.cell(row, 5).text.ends_with(":  N/A"), expectNA)
                << row << " " << one.cell(row, 5).text;
        }
    }
}

TEST(DietConcentrations, UnfedFeedWithoutDryMatterDoesNotSpoilTheRationDryMatter) {
    DietWorld d;
    auto& g = handFilled(d, "Dry Cow");
    d.addFeed("Water", 0);
    d.start(false);
    Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
    EXPECT_EQ(d.table(0).cell(3, 1).text, "Ration Dry Matter :  55%");
}

TEST(DietConcentrations, OnePageTdnAtLevelOneIsThisRunsDietTdn) {
    DietWorld d;
    AnimalGroupClass& g = dairyCow(d);
    ASSERT_EQ(d.run(g.Name, false), "OK");
    const float staleTrue = g.TotalTrueTDN;
    ASSERT_EQ(d.run(g.Name, true), "OK");
    ASSERT_EQ(g.TotalTrueTDN, staleTrue);  // a Level One run leaves it alone
    d.start(true);
    Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
    Report::PrintDietConcentrations(d.ctx, g, d.vp, true);
    d.closeOnePageTable();
    expectLine(d.table(0).cell(16, 5).text, {"TDN :  ", g.TotalTDN, 0, " (%DM)"}, false, "TDN");
}

TEST(DietConcentrations, SummaryTableStartsANewPageWhenTwentyLinesDoNotFit) {
    for (bool nearBottom : {false, true}) {
        SCOPED_TRACE(nearBottom);
        DietWorld d;
        auto& g = handFilled(d, "Dry Cow");
        d.start(false);
        // 10-point lines are 240 twips: 20 lines and the five-line allowance need 6000 twips.
        const double y = nearBottom ? d.vp.PageHeight() - 5000 : 2000;
        d.vp.AddParagraph("earlier text");
        d.vp.setCurrentY(y);
        Report::PrintDietConcentrations(d.ctx, g, d.vp, false);
        const JournalTable& t = d.table(0);
        EXPECT_EQ(t.page, nearBottom ? 2 : 1);
        EXPECT_EQ(t.startY, nearBottom ? d.vp.MarginTop() : y);
        EXPECT_EQ(d.vp.FontSize(), 10);
    }
}

TEST(DietConcentrations, GroupNeverRunReadsItsMissingResultsAsZero) {
    // A record without results has empty arrays: their values read as 0, and the shares of a
    // zero MP supply cannot be formed.
    for (bool onePage : {false, true}) {
        SCOPED_TRACE(onePage);
        DietWorld d;
        auto& g = d.addGroup("Unrun");
        d.start(false);
        if (onePage) {
            Report::PrintDietSummary(d.ctx, g, d.vp, true, "");
            EXPECT_NO_THROW(Report::PrintDietConcentrations(d.ctx, g, d.vp, true));
            d.closeOnePageTable();
            EXPECT_EQ(d.table(0).cell(5, 5).text, "MP% - Bacterial:  N/A");
            EXPECT_EQ(d.table(0).cell(7, 5).text, "Methionine (%MP):  N/A");
        } else {
            EXPECT_NO_THROW(Report::PrintDietConcentrations(d.ctx, g, d.vp, false));
            const auto texts = d.table(0).texts();
            EXPECT_EQ(texts[15][0], "Ca :  0.00 (%)");
            EXPECT_EQ(texts[4][4], "MP From Bact. :  N/A");
        }
    }
}

}  // namespace
}  // namespace vesk::reports
