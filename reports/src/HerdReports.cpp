// The herd reports: inputs summary, whole herd analysis, feed requirements, group excretion
// analysis and simulation comments.

#include "reports/HerdReports.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "basic/NumberText.h"
#include "ReportLines.h"
#include "reports/Herd.h"
#include "reports/Report.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::CellColSpan;
using document::CellColWidth;
using document::ReportDocument;
using lines::cell;
using lines::fitSamples;
using lines::fmt;
using lines::fmtPlain;
using lines::unitAfter;

bool emptyFirstPage(ReportDocument& vp) {
    return vp.PageCount() == 1 && vp.CurrentY() == vp.MarginTop();
}

// A herd report that still finds the document empty begins it afresh in its own orientation
// when the render began in portrait, so page 1 is not a blank page of the other kind.
void restartEmptyDocument(ReportContext& ctx, ReportDocument& vp, int orientation) {
    if (emptyFirstPage(vp) && ctx.SavedOrientation == 0) {
        vp.DiscardDocument();
        vp.setOrientation(orientation);
        vp.StartDocument();
    }
}

bool landscapePage(const ReportDocument& vp) {
    return vp.PageWidth() > vp.PageHeight();
}

// A herd table with a column per group (columns 2 to groups + 1) under a row of group names:
// every column as wide as what it prints (names wrap between words only), in the body size or
// smaller down to the smallest type, then the group columns share what is left of the width.
void sizeGroupColumns(const ReportContext& ctx, ReportDocument& vp, int groups) {
    vp.setFontSize(ctx.settings.BodyFontSize);
    fitColumnsToTexts(vp, kColumnAir, 1);
    const int cols = std::stoi(vp.TableCell(document::CellCols).text());
    if (groups <= 0) return;
    // Group columns of one width, the widest group's, and all the room that is left.
    double others = 0, widest = 0;
    for (int c = 1; c <= cols; ++c) {
        const double w = std::stod(vp.TableCell(CellColWidth, 0, c).text());
        if (c >= 2 && c <= groups + 1)
            widest = std::max(widest, w);
        else
            others += w;
    }
    const double room = vp.PageWidth() - vp.MarginLeft() - vp.MarginRight() - others;
    if (widest * groups > room) return;
    const double each = std::floor(room / groups);
    for (int g = 1; g <= groups; ++g) vp.TableCell(CellColWidth, 0, g + 1) = each;
}

const float kTonnesPerKg = 1.0f / 1000.0f;
const float kShortTonsPerKg = static_cast<float>(units::kPoundsPerKilogram / 2000.0);
const float kMilkPerLitre = static_cast<float>(Herd::kKilogramsPerLitreOfMilk);
const float kPerCwt = static_cast<float>(1.0 / units::kPoundsPerKilogram * 100.0);
const float kPerPound = static_cast<float>(1.0 / units::kPoundsPerKilogram);

}  // namespace

// ---------------------------------------------------------------- Whole Herd Analysis

void HerdAnalysisReport(ReportContext& ctx, ReportDocument& vp, const AnimalGroupCollection& groups) {
    Guarded("HerdAnalysisReport", [&] {
        const Herd::HerdAnalysisTotals& t = Herd::resultsFor(ctx, groups).totals;
        const bool metric = ctx.simulation.MetricUnits;
        const bool mcal = ctx.simulation.CalorieUnits;
        bool beef = false, milking = false;
        for (const auto& g : groups) {
            if (g->AnimalType == "Lactating Beef Cow") {
                beef = true;
                break;
            }
        }
        for (const auto& g : groups) {
            if (g->MilkProduction > 0) {
                milking = true;
                break;
            }
        }
        enum class Layout {
            Beef,
            Milking,
            Dry
        } layout = beef      ? Layout::Beef
                   : milking ? Layout::Milking
                             : Layout::Dry;

        const float mass = metric ? 1.0f : kPoundsPerKg;
        const std::string rate = metric ? "kg/d" : "lb/d";
        const std::string massUnit = metric ? "kg" : "lb";
        const float energy = mcal ? 1.0f : kMJPerMcal;
        const std::string energyUnit = mcal ? " Mcal/cow/d" : " MJ/cow/d";
        // Pounds of a large herd's year run past a single's seven digits: converted in double.
        // The kilograms are the herd's single and print as one.
        const std::string annualMilk =
            metric ? fmt(ctx, t.HerdAnnualMilk, "#,##0")
                   : fmt(ctx, static_cast<double>(t.HerdAnnualMilk) * units::kPoundsPerKilogram, "#,##0");
        const std::string annualMilkUnit = metric ? " kg/yr" : " lb/yr";
        const float milkCost = metric ? kMilkPerLitre : static_cast<float>(100.0 / units::kPoundsPerKilogram);
        const std::string milkCostUnit = metric ? "$/L" : "$/cwt";
        const float gainCost = metric ? 1.0f : kPerPound;
        const std::string gainCostUnit = metric ? "$/kg" : "$/lb";
        const float nutrient = metric ? 1.0f : kPoundsPerKg;
        const std::string nutrientUnit = metric ? "kg/yr" : "lb/yr";
        const float tonnage = metric ? kTonnesPerKg : kShortTonsPerKg;
        const std::string tonnageUnit = metric ? "Metric Tons/yr" : "Short Tons/yr";

        const auto text = [&](const std::string& label, float value, std::string_view pattern,
                              const std::string& unit) {
            return label + fmt(ctx, value, pattern) + unitAfter(unit);
        };
        const std::string energyPattern = layout == Layout::Beef ? "0.00" : ctx.EnergyFormat;

        CheckSpace(ctx, vp, 13, nullptr, true);
        ReportTitle(ctx, vp, "Whole Herd Analysis");
        lines::heading(vp, "Herd Analysis");

        const std::string annualMilkText =
            "Annual Milk Production :  " + annualMilk + annualMilkUnit;
        const std::string avgMilkText = text(
            "Average Milk Production of Lactating Cattle :  ", t.HerdAvgMilkLactating * mass, "0.0", rate);
        const std::string gainText =
            text("Average Gain of Growing Cattle :  ", t.HerdAvgGainGrowing * mass, "0.00", rate);
        const std::string sbwText =
            text("Average Shrunk Body Weight of All Cattle :  ", t.HerdAvgSBW * mass, "0", massUnit);
        const std::string balanceAll =
            text("ME Balance (All Groups) :  ", t.HerdAvgMEBalanceAll * energy, energyPattern, energyUnit);
        const std::string balanceLact =
            text("ME Balance (Lactating Groups) :  ", t.HerdAvgMEBalanceLactating * energy, energyPattern,
                 energyUnit);
        const std::string reqAll =
            text("ME Required (All Groups) :  ", t.HerdAvgMEReqAll * energy, energyPattern, energyUnit);
        const std::string reqLact =
            text("ME Required (Lactating Groups) :  ", t.HerdAvgMEReqLactating * energy, energyPattern,
                 energyUnit);
        const std::string poundsMilk =
            fmt(ctx, static_cast<double>(t.HerdAnnualMilk) * units::kPoundsPerKilogram, "#,##0");

        std::vector<std::string> samples = {
            "Average Gain of Growing Cattle :  " + fmt(ctx, t.HerdAvgGainGrowing * mass, "0.00") + " " +
                rate + blanks(15),
            "Average Milk Production of Lactating Cattle :  " + poundsMilk + " lb/yr" + blanks(15)};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 5);
        // Milk, gain, weight and energy, two to a row; the milking layout puts its head count
        // and daily milk above them.
        const auto milkBlock = [&](int first) {
            const std::string* texts[] = {&annualMilkText, &avgMilkText, &gainText, &sbwText,
                                          &balanceAll,     &balanceLact, &reqAll,   &reqLact};
            for (int k = 0; k < 8; ++k) cell(vp, first + k / 2, 1 + k % 2, *texts[k]);
        };
        switch (layout) {
            case Layout::Beef:
                milkBlock(1);
                break;
            case Layout::Milking:
                cell(vp, 1, 1,
                     "Number of Cattle in Herd :  " + basic::Str(static_cast<int64_t>(t.HerdNumberOfCattle)));
                cell(vp, 1, 2, text("Daily Milk Production :  ", t.HerdDailyMilk * mass, "#,##0", rate));
                milkBlock(2);
                break;
            case Layout::Dry:
                cell(vp, 1, 1, text("Number of Cattle in Herd :  ", t.HerdNumberOfCattle, "#,##0", ""));
                cell(vp, 2, 1, balanceAll);
                cell(vp, 2, 2, reqAll);
                cell(vp, 3, 1, sbwText);
                cell(vp, 3, 2, gainText);
                break;
        }
        endTable(vp, samples, 3);

        lines::section(ctx, vp, 9, "Rations");
        samples = {"Average Ration Cost for Milk Production :  " +
                       fmt(ctx, t.HerdCostPerKgMilk * mass, "#,##0.00") + " " + massUnit + blanks(20),
                   "Average Milk Production of Lactating Cattle :  " + poundsMilk + " lb/yr" + blanks(10)};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 3);
        cell(vp, 1, 1,
             text("Percentage of Home Grown Feeds :  ", t.HerdHomeGrownFeedFraction * 100, "0.0", " %"));
        cell(vp, 1, 2,
             text("Percentage of Purchased Feeds :  ", t.HerdPurchasedFeedFraction * 100, "0.0", " %"));
        const std::string gainCostText = text(
            "Average Ration Cost for Gain :  ", t.HerdCostPerKgGain * gainCost, "#,##0.00", gainCostUnit);
        const std::string dailyCost =
            text("Total Ration Cost of Herd :  ", t.HerdRationCost, "#,##0.00", " $/d");
        const std::string annualCost =
            text("Total Ration Cost of Herd :  ", t.HerdAnnualRationCost, "#,##0", " $/yr");
        switch (layout) {
            case Layout::Beef:
                cell(vp, 2, 1, gainCostText);
                cell(vp, 2, 2, annualCost);
                break;
            case Layout::Milking:
                cell(vp, 2, 1,
                     text("Average Ration Cost for Milk Production :  ", t.HerdCostPerKgMilk * milkCost,
                          "#,##0.00", milkCostUnit));
                cell(vp, 2, 2, gainCostText);
                cell(vp, 3, 1, dailyCost);
                cell(vp, 3, 2, annualCost);
                break;
            case Layout::Dry:
                cell(vp, 2, 1, annualCost);
                cell(vp, 2, 2, gainCostText);
                cell(vp, 3, 1, dailyCost);
                break;
        }
        endTable(vp, samples, 3);

        lines::section(ctx, vp, 13, "Nutrients");
        samples = {"Average Percent Purchased       ", "Nitrogen             ", "Phosphorus          ",
                   "Potassium            "};
        fitSamples(ctx, vp, samples);
        startTable(vp, 4, 7, 7);
        const auto row = [&](int r, const std::string& label, float n, float p, float k,
                             std::string_view pattern, const char* after) {
            cell(vp, r, 1, label);
            cell(vp, r, 2, fmt(ctx, n, pattern) + after);
            cell(vp, r, 3, fmt(ctx, p, pattern) + after);
            cell(vp, r, 4, fmt(ctx, k, pattern) + after);
        };
        cell(vp, 1, 1, "");
        cell(vp, 1, 2, "Nitrogen");
        cell(vp, 1, 3, "Phosphorus");
        cell(vp, 1, 4, "Potassium");
        row(2, "Average Percent Purchased", t.HerdPurchasedNFraction * 100, t.HerdPurchasedPFraction * 100,
            t.HerdPurchasedKFraction * 100, "#,##0", " %");
        row(3, "Excreted (" + nutrientUnit + ")", t.HerdExcretedNKg * nutrient, t.HerdExcretedPKg * nutrient,
            t.HerdExcretedKKg * nutrient, "#,##0", "");
        row(4, "Urinary (" + nutrientUnit + ")", t.HerdUrineNKg * nutrient, t.HerdUrinePKg * nutrient,
            t.HerdUrineKKg * nutrient, "#,##0", "");
        row(5, "Fecal (" + nutrientUnit + ")", t.HerdFecesNKg * nutrient, t.HerdFecesPKg * nutrient,
            t.HerdFecesKKg * nutrient, "#,##0", "");
        row(6, "Product (" + nutrientUnit + ")", t.HerdProductNKg * nutrient, t.HerdProductPKg * nutrient,
            t.HerdProductKKg * nutrient, "#,##0", "");
        row(7, "Efficiency of Nutrient Use", t.HerdNEfficiency * 100, t.HerdPEfficiency * 100,
            t.HerdKEfficiency * 100, "0", " %");
        lines::align(vp, 7, 4, 7);
        endTable(vp, samples, 3);

        lines::section(ctx, vp, 7, "N, P and K Content of Farm Produced Feeds");
        const std::vector<std::string> headings = {"Nitrogen (" + tonnageUnit + ")",
                                                   "Phosphorus (" + tonnageUnit + ")",
                                                   "Potassium (" + tonnageUnit + ")"};
        samples = {"Excreted - Farm Produced   "};
        for (const auto& h : headings) samples.push_back(h + blanks(3));
        fitSamples(ctx, vp, samples);
        startTable(vp, 4, 3, 7);
        cell(vp, 1, 1, "");
        for (int c = 0; c < 3; ++c) cell(vp, 1, c + 2, headings[static_cast<size_t>(c)]);
        row(2, "Farm Produced Feeds", t.HerdHomeGrownNKg * tonnage, t.HerdHomeGrownPKg * tonnage,
            t.HerdHomeGrownKKg * tonnage, "0.0", "");
        row(3, "Excreted - Farm Produced", t.HerdNetExcretedNKg * tonnage, t.HerdNetExcretedPKg * tonnage,
            t.HerdNetExcretedKKg * tonnage, "0.0", "");
        lines::align(vp, 3, 4, 7);
        endTable(vp, samples, 4);

        lines::section(ctx, vp, 2, "Manure (Wet)");
        const std::string tons = " " + tonnageUnit;
        vp.AddParagraph("Predicted Fecal Output :  " + fmt(ctx, t.HerdFecalOutputKg * tonnage, "0") + tons);
        vp.AddParagraph("Predicted Total Manure :  " + fmt(ctx, t.HerdTotalManureKg * tonnage, "0") + tons +
                        lineBreaks(1));
        vp.AddParagraph("Predicted Urine Output :  " + fmt(ctx, t.HerdUrineOutputKg * tonnage, "0") + tons);
    });
}

// ---------------------------------------------------------------- Feed Requirements

void FeedRequirementsReport(ReportContext& ctx, ReportDocument& vp, const AnimalGroupCollection& groups) {
    Guarded("FeedRequirementsReport", [&] {
        const Herd::HerdFeedTonnes& t = Herd::resultsFor(ctx, groups).tonnes;
        const FeedCollection& feeds = ctx.simulation.FeedsCollection;
        const bool metric = ctx.simulation.MetricUnits;
        const int F = feeds.count();
        const int G = groups.count();

        restartEmptyDocument(ctx, vp, 1);
        CheckSpace(ctx, vp, F + 9, nullptr, true);
        ReportTitle(ctx, vp,
                    std::string("Whole Herd Feed Requirements  (") +
                        (metric ? "Metric Tons, As-Fed/yr" : "Short Tons, As-Fed/yr") + ")");

        const auto tonnes = [&](float v) {
            return fmtPlain(
                ctx,
                metric ? v
                       : static_cast<float>(static_cast<double>(v) * 1000 * units::kPoundsPerKilogram / 2000),
                "0.0");
        };
        startTable(vp, G + 2, F + 2, 7);
        vp.setTableHeaderRows(1);
        cell(vp, 1, 1, "Feed Name");
        for (int g = 1; g <= G; ++g) cell(vp, 1, g + 1, groups.item(g)->Name);
        cell(vp, 1, G + 2, "Group Total");
        for (int f = 1; f <= F; ++f) {
            cell(vp, f + 1, 1, feeds.item(f)->FeedName);
            for (int g = 1; g <= G; ++g)
                cell(vp, f + 1, g + 1,
                     tonnes(t.GroupFeedTonnes[static_cast<size_t>(g - 1)][static_cast<size_t>(f - 1)]));
            cell(vp, f + 1, G + 2, tonnes(t.FeedTonnes[static_cast<size_t>(f - 1)]));
        }
        cell(vp, F + 2, 1, "Totals");
        for (int g = 1; g <= G; ++g)
            cell(vp, F + 2, g + 1, tonnes(t.GroupTonnes[static_cast<size_t>(g - 1)]));
        cell(vp, F + 2, G + 2, tonnes(t.HerdTonnes));
        lines::align(vp, F + 2, G + 2, 7);
        sizeGroupColumns(ctx, vp, G);
        vp.EndTable();

        vp.setFontSize(ctx.settings.BodyFontSize);
        vp.AddParagraph(lineBreaks(2));
        vp.AddParagraph("Note :  These values do not include shrinkage or feeding losses.");
    });
}

// ---------------------------------------------------------------- Group Excretion Analysis

namespace {

struct ExcretionRow {
    const char* metricLabel;
    const char* englishLabel;  // nullptr: the metric label
    float Herd::GroupExcretionFigures::*figure;
    float metricFactor, englishFactor;
    const char* pattern;
    bool percent;
};

}  // namespace

void GroupExcretionReport(ReportContext& ctx, ReportDocument& vp, const AnimalGroupCollection& groups) {
    Guarded("GroupExcretionReport", [&] {
        const Herd::GroupExcretionArrays& x = Herd::resultsFor(ctx, groups).excretion;
        const bool metric = ctx.simulation.MetricUnits;
        const int G = groups.count();
        using F = Herd::GroupExcretionFigures;
        const float L = kMilkPerLitre, C = kPerCwt, P = kPerPound, Q = kPoundsPerKg, T = kTonnesPerKg,
                    S = kShortTonsPerKg;
        const ExcretionRow rows[] = {
            {"Cost/L Milk", "Cost/cwt Milk", &F::CostPerKgMilk, L, C, "0.00", false},
            {"Cost/kg Gain", "Cost/lb Gain", &F::CostPerKgGain, 1, P, "0.00", false},
            {"Percent of Ration Purchased", nullptr, &F::PurchasedFeedFraction, 100, 100, "0", true},
            {"Percent of Ration Homegrown", nullptr, &F::HomeGrownFeedFraction, 100, 100, "0", true},
            {"Percent of Ration N Purchased", nullptr, &F::PurchasedNFraction, 100, 100, "0", true},
            {"Percent of Ration P Purchased", nullptr, &F::PurchasedPFraction, 100, 100, "0", true},
            {"Percent of Ration K Purchased", nullptr, &F::PurchasedKFraction, 100, 100, "0", true},
            {"Farm Produced Feed-N (tons/yr)", nullptr, &F::HomeGrownNKg, T, S, "0.0", false},
            {"Farm Produced Feed-P (tons/yr)", nullptr, &F::HomeGrownPKg, T, S, "0.0", false},
            {"Farm Produced Feed-K (tons/yr)", nullptr, &F::HomeGrownKKg, T, S, "0.0", false},
            {"%N in Manure (% Total N Intake)", nullptr, &F::ManureNFraction, 100, 100, "0", true},
            {"%P in Manure (% Total P Intake)", nullptr, &F::ManurePFraction, 100, 100, "0", true},
            {"%K in Manure (% Total K Intake)", nullptr, &F::ManureKFraction, 100, 100, "0", true},
            {"g Excreted-N/L Milk", "g Excreted-N/cwt Milk", &F::ExcretedNPerKgMilk, L, C, "0", false},
            {"g Excreted-P/L Milk", "g Excreted-P/cwt Milk", &F::ExcretedPPerKgMilk, L, C, "0", false},
            {"g Excreted-K/L Milk", "g Excreted-K/cwt Milk", &F::ExcretedKPerKgMilk, L, C, "0", false},
            {"g Excreted-N/kg Gain", "g Excreted-N/lb Gain", &F::ExcretedNPerKgGain, 1, P, "0", false},
            {"g Excreted-P/kg Gain", "g Excreted-P/lb Gain", &F::ExcretedPPerKgGain, 1, P, "0", false},
            {"g Excreted-K/kg Gain", "g Excreted-K/lb Gain", &F::ExcretedKPerKgGain, 1, P, "0", false},
            {"Nitrogen Produced/Excreted", nullptr, &F::ProductToExcretedN, 100, 100, "0", true},
            {"Phosphorus Produced/Excreted", nullptr, &F::ProductToExcretedP, 100, 100, "0", true},
            {"Potassium Produced/Excreted", nullptr, &F::ProductToExcretedK, 100, 100, "0", true},
            {"N-Excreted (kg/group/yr)", "N-Excreted (lbs/group/yr)", &F::ExcretedNKg, 1, Q, "0", false},
            {"N in Urine (kg/group/yr)", "N in Urine (lbs/group/yr)", &F::UrineNKg, 1, Q, "0", false},
            {"N in Feces (kg/group/yr)", "N in Feces (lbs/group/yr)", &F::FecesNKg, 1, Q, "0", false},
            {"N in Product (kg/group/yr)", "N in Product (lbs/group/yr)", &F::ProductNKg, 1, Q, "0", false},
            {"P-Excreted (kg/group/yr)", "P-Excreted (lbs/group/yr)", &F::ExcretedPKg, 1, Q, "0", false},
            {"P in Urine (kg/group/yr)", "P in Urine (lbs/group/yr)", &F::UrinePKg, 1, Q, "0", false},
            {"P in Feces (kg/group/yr)", "P in Feces (lbs/group/yr)", &F::FecesPKg, 1, Q, "0", false},
            {"P in Product (kg/group/yr)", "P in Product (lbs/group/yr)", &F::ProductPKg, 1, Q, "0", false},
            {"K-Excreted (kg/group/yr)", "K-Excreted (lbs/group/yr)", &F::ExcretedKKg, 1, Q, "0", false},
            {"K in Urine (kg/group/yr)", "K in Urine (lbs/group/yr)", &F::UrineKKg, 1, Q, "0", false},
            {"K in Feces (kg/group/yr)", "K in Feces (lbs/group/yr)", &F::FecesKKg, 1, Q, "0", false},
            {"K in Product (kg/group/yr)", "K in Product (lbs/group/yr)", &F::ProductKKg, 1, Q, "0", false},
            {"Pred. Total Manure (tons/group/yr)", nullptr, &F::TotalManureKg, T, S, "0", false},
            {"Pred. Fecal Output (tons/group/yr)", nullptr, &F::FecalOutputKg, T, S, "0", false},
            {"Pred. Urine Output (tons/group/yr)", nullptr, &F::UrineOutputKg, T, S, "0", false},
        };

        restartEmptyDocument(ctx, vp, 1);
        ReportTitle(ctx, vp, "Group Excretion Analysis");

        startTable(vp, G + 1, 40, 7);
        vp.setTableHeaderRows(1);
        cell(vp, 1, 1, "");
        for (int g = 1; g <= G; ++g) {
            const AnimalGroupClass& group = *groups.item(g);
            cell(vp, 1, g + 1, group.Name);
            cell(vp, 2, g + 1, fmtPlain(ctx, static_cast<float>(group.NumberInGroup), "0"));
            cell(vp, 3, g + 1, fmtPlain(ctx, group.GroupRationCost, "0.00"));
        }
        cell(vp, 2, 1, "Number In Group");
        cell(vp, 3, 1, "Ration Cost ($/d)");
        int r = 4;
        for (const auto& row : rows) {
            cell(vp, r, 1, metric || row.englishLabel == nullptr ? row.metricLabel : row.englishLabel);
            const float factor = metric ? row.metricFactor : row.englishFactor;
            for (int g = 1; g <= G; ++g) {
                const float v = factor * (x[static_cast<size_t>(g - 1)].*row.figure);
                cell(vp, r, g + 1, fmtPlain(ctx, v, row.pattern) + (row.percent ? " %" : ""));
            }
            ++r;
        }
        lines::align(vp, 40, G + 1, 7);
        sizeGroupColumns(ctx, vp, G);
        vp.EndTable();
        bool beefCows = false;
        for (const auto& g : groups) beefCows = beefCows || g->AnimalType == "Lactating Beef Cow";
        if (beefCows)
            vp.AddParagraph(
                "\r\nNote :  A lactating beef cow's milk goes to her calf: its N, P and K are not counted in "
                "Product.");
    });
}

// ---------------------------------------------------------------- Simulation Comments

void SimulationCommentsReport(ReportContext& ctx, ReportDocument& vp) {
    Guarded("SimulationCommentsReport", [&] {
        // An empty first page begun in landscape is begun again in portrait as well: comments
        // read on portrait pages wherever the render began.
        if (emptyFirstPage(vp) && (ctx.SavedOrientation == 0 || landscapePage(vp))) {
            vp.DiscardDocument();
            vp.setOrientation(0);
            vp.StartDocument();
        }
        ReportTitle(ctx, vp, "Simulation Comments");
        vp.AddParagraph(ctx.simulation.SimulationComments);
    });
}

// ---------------------------------------------------------------- Inputs Summary

namespace {

// One inputs table: heading, header row (repeated on every page), a row per group, each
// column as wide as what it prints, in the body size or as much smaller as the page needs.
template <class Fill>
void inputsTable(ReportContext& ctx, ReportDocument& vp, const AnimalGroupCollection& groups,
                 const std::string& title, const std::vector<std::string>& headers, Fill fill) {
    lines::heading(vp, title);
    vp.setFontSize(ctx.settings.BodyFontSize);
    const int cols = static_cast<int>(headers.size());
    const int rows = groups.count() + 1;
    startTable(vp, cols, rows, 7);
    vp.setTableHeaderRows(1);
    for (int c = 1; c <= cols; ++c) cell(vp, 1, c, headers[static_cast<size_t>(c - 1)]);
    for (int r = 1; r < rows; ++r) fill(r + 1, *groups.item(r));
    lines::align(vp, rows, cols, 7);
    fitColumnsToTexts(vp, kColumnAir, 1);
    vp.EndTable();
}

}  // namespace

void InputsSummaryReport(ReportContext& ctx, ReportDocument& vp, const AnimalGroupCollection& groups) {
    Guarded("InputsSummaryReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const int N = groups.count();
        const float w = metric ? 1.0f : kPoundsPerKg;
        const float price = metric ? 1.0f : static_cast<float>(1.0 / units::kMilkPriceCwtDivisor);
        const float wind = metric ? 1.0f : static_cast<float>(units::kMphPerKph);
        const float depth = metric ? 1.0f : static_cast<float>(units::kInchesPerCentimetre);
        const float distance = metric ? 1.0f : static_cast<float>(units::kFeetPerMetre);
        const auto temperature = [&](float c) { return metric ? c : General::CelsiusToFahrenheit(c); };
        const std::string massUnit = metric ? " (kg)" : " (lb)";
        const auto f = [&](float v, std::string_view pattern) { return fmt(ctx, v, pattern); };

        restartEmptyDocument(ctx, vp, 1);
        CheckSpace(ctx, vp, N + 6, nullptr, true);
        ReportTitle(ctx, vp, "Animal Group Inputs - Summary Report");

        inputsTable(ctx, vp, groups, "Animal Description Input",
                    {"Group Name", "Age (months)", "Sex", "SBW" + massUnit, "Breed Type", "Days Pregnant",
                     "Days Since Calving", "Lactation Number", "Calving Interval", "CBW" + massUnit,
                     "Age At First Calving"},
                    [&](int r, const AnimalGroupClass& g) {
                        cell(vp, r, 1, g.Name);
                        vp.TableCell(document::CellText, r, 2) = g.Age;
                        cell(vp, r, 3, g.Sex);
                        cell(vp, r, 4, f(g.SBW * w, "0.00"));
                        cell(vp, r, 5, g.BreedType);
                        cell(vp, r, 6, fmt(ctx, static_cast<float>(g.DaysPregnant), "0"));
                        cell(vp, r, 7, fmt(ctx, static_cast<float>(g.DaysSinceCalving), "0"));
                        cell(vp, r, 8, f(g.LactationNumber, "0"));
                        cell(vp, r, 9, f(g.CalvingInterval, "0.0"));
                        cell(vp, r, 10, f(g.CBW * w, "0.00"));
                        cell(vp, r, 11, f(g.AgeAtFirstCalving, "0.0"));
                    });
        vp.AddParagraph(lineBreaks(5));

        CheckSpace(ctx, vp, N + 9, nullptr, false);
        vp.setFontSize(ctx.settings.BodyFontSize);
        const auto cross = [](const AnimalGroupClass& g, const char* system, const std::string& breed) {
            return g.BreedingSystem == system ? breed : std::string("N/A");
        };
        inputsTable(ctx, vp, groups, "Animal Production Input",
                    {"Group Name", "Grade", "Shrunk\r\nMW" + massUnit,
                     "Rolling Herd Average" + std::string(metric ? " (kg/yr)" : " (lb/yr)"),
                     "Milk Production" + std::string(metric ? " (kg/d)" : " (lb/d)"), "Milk Fat (%)",
                     "Milk Protein (%)", "Milk Price" + std::string(metric ? " ($/L)" : " ($/cwt)"),
                     "CS (1-5)", "CS (1-9)", "Breeding System", "Breed", "Dam Breed", "Sire Breed",
                     "Granddam Breed", "Grandsire Breed"},
                    [&](int r, const AnimalGroupClass& g) {
                        cell(vp, r, 1, g.Name);
                        cell(vp, r, 2, g.Grade);
                        cell(vp, r, 3, f(g.MW * w, "0"));
                        cell(vp, r, 4, f(g.RollingHerdAverage * w, "0"));
                        cell(vp, r, 5, f(g.MilkProduction * w, "0.00"));
                        cell(vp, r, 6, f(g.MilkFat, "0.0"));
                        cell(vp, r, 7, f(g.MilkProtein, "0.0"));
                        cell(vp, r, 8, f(g.MilkPrice * price, "0.00"));
                        cell(vp, r, 9, f(g.CS5, "0.00"));
                        cell(vp, r, 10, f(g.CS9, "0.00"));
                        cell(vp, r, 11, g.BreedingSystem);
                        cell(vp, r, 12, g.Breed);
                        cell(vp, r, 13, cross(g, "2-Way Cross", g.DamBreed));
                        cell(vp, r, 14, cross(g, "2-Way Cross", g.SireBreed));
                        cell(vp, r, 15, cross(g, "3-Way Cross", g.GranddamBreed));
                        cell(vp, r, 16, cross(g, "3-Way Cross", g.GrandsireBreed));
                    });
        vp.AddParagraph(lineBreaks(3));

        vp.NewPage();
        vp.setFontSize(ctx.settings.BodyFontSize);
        const std::string temperatureUnit = metric ? " deg C" : " deg F";
        inputsTable(
            ctx, vp, groups, "Management & Environment Input",
            {"Group Name",
             "Additive",
             "Added Fat",
             "Wind Speed",
             "Previous Temp",
             "Previous RH",
             "Current Temp",
             "Current RH",
             "Sunlight Exposure",
             "Storm Exposure",
             "Hair Depth",
             "Mud Depth",
             "Hide",
             "Hair Coat",
             "Heat Stress",
             "Min Night Temp",
             "Activity",
             "Time Standing",
             "Body Position Changes",
             "Flat Distance",
             "Sloped Distance"},
            [&](int r, const AnimalGroupClass& g) {
                cell(vp, r, 1, g.Name);
                cell(vp, r, 2, g.Additive);
                vp.TableCell(document::CellText, r, 3) = g.AddedFat;
                cell(vp, r, 4, f(g.WindSpeed * wind, "0.0") + (metric ? " kph" : " mph"));
                cell(vp, r, 5, f(temperature(g.PrevTemp), "0.00") + temperatureUnit);
                cell(vp, r, 6, f(g.PrevRH, "0") + "%");
                cell(vp, r, 7, f(temperature(g.Temp), "0.00") + temperatureUnit);
                cell(vp, r, 8, f(g.RH, "0") + "%");
                cell(vp, r, 9, f(g.HoursOfSunlight, "0") + " hrs/d");
                cell(vp, r, 10, g.StormExposure ? "True" : "False");
                cell(vp, r, 11, f(g.HairDepth * depth, "0.0") + (metric ? " cm" : " in"));
                cell(vp, r, 12, f(g.MudDepth * depth, "0.0") + (metric ? " cm" : " in"));
                cell(vp, r, 13, g.Hide);
                cell(vp, r, 14, g.HairCoat);
                cell(vp, r, 15, g.HeatStress);
                cell(vp, r, 16, f(temperature(g.MinNightTemp), "0.00") + temperatureUnit);
                cell(vp, r, 17, g.Activity);
                cell(vp, r, 18, f(g.TimeStanding, "0") + " hrs/d");
                cell(vp, r, 19, fmt(ctx, static_cast<float>(g.BodyPositionChanges), "0") + " per day");
                cell(vp, r, 20, f(g.FlatDistanceWalked * distance, "0.0") + (metric ? " m" : " ft"));
                cell(vp, r, 21, f(g.SlopedDistanceWalked * distance, "0.0") + (metric ? " m" : " ft"));
            });
        vp.AddParagraph(lineBreaks(3));
        EndLandscapeReport(ctx);
    });
}

}  // namespace vesk::reports::Report
