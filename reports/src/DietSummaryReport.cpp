// The Diet Summary Sheet of one group: ration summary, nutrient profile, predictions, the
// group's ration and the ration costs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/ReportDocument.h"
#include "reports/DietReports.h"
#include "reports/DietTables.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Helpers.h"
#include "simulation/Simulation.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::ReportDocument;
using enum document::CellSetting;

// Dollars per metric ton to dollars per short ton.
constexpr double kShortTonsPerTonne = 0.90718;

void cell(ReportDocument& vp, int row, int col, const std::string& text) {
    vp.TableCell(CellText, row, col) = text;
}

void heading(const ReportContext& ctx, ReportDocument& vp, const std::string& text) {
    vp.setFontSize(ctx.settings.BodyFontSize);
    vp.setFontBold(true);
    vp.AddParagraph(text);
    vp.setFontBold(false);
    vp.AddParagraph("\r\n");
}

int countAllFed(const ReportContext& ctx, const AnimalGroupClass& g) {
    int n = 0;
    for (const auto& feed : ctx.simulation.FeedsCollection)
        if (g.QtyFed.item(feed->FeedName) > 0) ++n;
    return n;
}

// The opening's counts and the ration's as-fed weight, used by every section.
struct Ration {
    std::string longestName;
    int allFed = 0;
    int fedFeeds = 0;
    int fedMixes = 0;
    std::optional<float> asFed;
};

// A feed's as-fed weight of q kg of dry matter; none without dry matter.
std::optional<float> asFedOf(float q, const FeedClass& feed) {
    return Quotient(q, static_cast<double>(feed.DM) / 100.0);
}

std::optional<float> scaled(std::optional<float> v, double factor) {
    if (!v) return std::nullopt;
    return static_cast<float>(static_cast<double>(*v) * factor);
}

std::string percentText(const ReportContext& ctx, std::optional<float> v) {
    return valueText(ctx, v, "0.00", "%");
}

// ---- Ration Summary ----

void rationSummary(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp, const Ration& r) {
    const bool metric = ctx.simulation.MetricUnits;
    const float w = massFactor(metric);
    heading(ctx, vp, "Ration Summary");

    std::vector<std::string> samples{r.longestName + blanks(6)};
    samples.insert(samples.end(), 4, "100.00" + blanks(18));
    CheckSpace(ctx, vp, 0, &samples, false);

    const int rows = r.fedMixes + r.fedFeeds + 4;
    startTable(vp, 5, rows, 7);
    vp.setTableHeaderRows(2);
    cell(vp, 1, 1, "Feed/Mix Name");
    cell(vp, 1, 2, "Quantities Fed" + dailyMassUnit(metric));
    vp.TableCell(CellColSpan, 1, 2) = 4;
    cell(vp, 2, 2, "Dry Matter");
    cell(vp, 2, 3, "% of Diet DM");
    cell(vp, 2, 4, "As-Fed");
    cell(vp, 2, 5, "% of Diet AF");

    const auto writeRow = [&](int row, const std::string& name, float dm, std::optional<float> dmShare,
                              std::optional<float> asFed) {
        cell(vp, row, 1, name);
        cell(vp, row, 2, valueText(ctx, times(dm, w), "0.000", ""));
        cell(vp, row, 3, percentText(ctx, dmShare));
        cell(vp, row, 4, valueText(ctx, scaled(asFed, w), "0.000", ""));
        std::optional<float> afShare;
        if (asFed && r.asFed) afShare = percentOf(*asFed, *r.asFed);
        cell(vp, row, 5, percentText(ctx, afShare));
    };

    int row = 3;
    for (const auto& feed : ctx.simulation.FeedsCollection) {
        if (!isListedFeed(*feed, g)) continue;
        const float q = g.QtyFed.item(feed->FeedName);
        writeRow(row++, feed->FeedName, q, percentOf(q, g.TotalDMFed), asFedOf(q, *feed));
    }
    for (const auto& mix : ctx.simulation.MixesCollection) {
        const float dm = mixDryMatter(*mix, g);
        if (!(dm > 0)) continue;
        std::optional<float> share = 0.0f;
        for (const auto& component : mix->MixFeeds) {
            if (!share) break;
            share = addQuotient(*share, static_cast<double>(g.QtyFed.item(component->FeedName)) * 100.0,
                                g.TotalDMFed);
        }
        writeRow(row++, mix->MixName, dm, share, mixAsFed(*mix, dm));
    }

    vp.TableCell(CellAlign, 1, 1, 2, 5) = 7;
    vp.TableCell(CellAlign, 3, 1, rows, 1) = 7;
    vp.TableCell(CellAlign, 3, 2, rows, 5) = 7;
    setColumnWidths(vp, samples);
    cell(vp, rows, 1, "Totals");
    cell(vp, rows, 2, valueText(ctx, times(g.TotalDMFed, w), "0.00", ""));
    cell(vp, rows, 3, "");
    cell(vp, rows, 4, valueText(ctx, scaled(r.asFed, w), "0.00", ""));
    cell(vp, rows, 5, "");
    vp.EndTable();
    vp.AddParagraph("\r\n\r\n");
}

// ---- Nutrient Profile ----

struct ProfileLine {
    const char* label;
    std::string value;
};

void nutrientProfile(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp, const Ration& r,
                     const ConcentrationTexts& t) {
    const bool metric = ctx.simulation.MetricUnits;
    const bool calories = ctx.simulation.CalorieUnits;
    const bool levelOne = ctx.simulation.LevelOneSolution;

    CheckSpace(ctx, vp, 15, nullptr, false);
    heading(ctx, vp, "Nutrient Profile");

    std::string densityUnit = calories ? " (Mcal/" : " (MJ/";
    densityUnit += metric ? "kg)" : "lb)";
    double density = calories ? 1.0 : units::kMegajoulesPerMegacalorie;
    if (!metric) density /= units::kPoundsPerKilogram;
    const float densityFactor = static_cast<float>(density);
    const auto energy = [&](float v) { return valueText(ctx, times(v, densityFactor), ctx.EnergyFormat, ""); };

    const std::vector<std::string> samples(3, blanks(65));
    CheckSpace(ctx, vp, 0, &samples, false);

    startTable(vp, 3, 11, 0);
    std::optional<float> rationDM;
    if (r.asFed) rationDM = percentOf(g.TotalDMFed, *r.asFed);
    const std::vector<ProfileLine> first{
        {"Ration Dry Matter :  ", valueText(ctx, rationDM, "0", "%")},
        {"Diet ME :  ", energy(g.TotalMEConc) + " " + densityUnit},
        {"Diet NEl :  ", energy(g.DietNEl) + densityUnit},
        {"Diet NEg :  ", energy(g.DietNEg) + densityUnit},
        {"Diet NEm :  ", energy(g.DietNEm) + densityUnit},
        {"CP :  ", valueText(ctx, g.DietCP, "0.0", " (% DM)")},
        {"DIP :  ", t.DIP},
        {"Soluble Protein :  ", t.solubleProtein},
        {"NDF :  ", t.NDF},
        {"peNDF :  ", t.peNDF},
        {"NFC :  ", valueText(ctx, times(g.TotalNFCinRation, 100), "0.0", " (% DM)")},
    };
    int row = 1;
    for (const auto& line : first) cell(vp, row++, 1, line.label + line.value);

    std::vector<ProfileLine> more{
        {"Ruminal pH :  ", t.ruminalPH},
        {"Total Fat in Ration :  ", valueText(ctx, times(g.TotalFatinRation, 100), "0.0", " (% DM)")},
    };
    if (!levelOne) {
        const auto ofRequired = [&](int aminoAcid) {
            return valueText(ctx, percentOf(resultAt(g.AAA_x, aminoAcid), resultAt(g.AAReq_x, aminoAcid)), "0.0",
                             "% of Required");
        };
        more.push_back({"Methionine :  ", ofRequired(0)});
        more.push_back({"Lysine :  ", ofRequired(1)});
    }
    static constexpr const char* kMinerals[] = {"Calcium :  ",   "Phosphorus :  ", "Magnesium :  ", "Potassium :  ",
                                                "Sodium :  ",    "Chlorine :  ",   "Sulfur :  ",    "Cobalt :  ",
                                                "Copper :  ",    "Iodine :  ",     "Iron :  ",      "Manganese :  ",
                                                "Selenium :  ",  "Zinc :  "};
    for (int m = 0; m < 14; ++m)
        more.push_back({kMinerals[m], valueText(ctx, resultAt(g.MinDietConc_x, m), "0.00", m < 7 ? "% DM" : " ppm")});
    more.push_back({"Vitamin A :  ", valueText(ctx, resultAt(g.MinIntake_x, 14), "0", " KIU/animal/d")});
    more.push_back({"Vitamin D :  ", valueText(ctx, resultAt(g.MinIntake_x, 15), "0", " KIU/animal/d")});
    more.push_back({"Vitamin E :  ", valueText(ctx, resultAt(g.MinIntake_x, 16), "0", " IU/animal/d")});
    // Column 2 fills first, eleven rows, then column 3.
    for (size_t i = 0; i < more.size(); ++i)
        cell(vp, static_cast<int>(i % 11) + 1, static_cast<int>(i / 11) + 2, more[i].label + more[i].value);

    vp.TableCell(CellAlign, 1, 1, 11, 3) = 6;
    endTable(vp, samples);
}

// ---- Intake and Performance Predictions ----

void predictions(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const ProgramSettings& settings = ctx.settings;
    vp.AddParagraph(lineBreaks(3));
    CheckSpace(ctx, vp, 11, nullptr, false);
    heading(ctx, vp, "Intake and Performance Predictions");
    const std::vector<std::string> samples(2, blanks(100));
    CheckSpace(ctx, vp, 0, &samples, false);

    const auto mass = [&](float v, const char* format) { return dailyMassText(ctx, v, format); };
    const std::string& type = g.AnimalType;
    const bool lactating = type.find("Lactating") != std::string::npos;
    const bool pregnant = g.DaysPregnant != 0;
    const bool pregnantHeifer = type == "Replacement Heifer" && g.DaysPregnant > 0;
    const bool growing = isGrowing(type);

    startTable(vp, 2, 11, 0);
    if (!PrintIntakeRows(ctx, g, vp)) cell(vp, 4, 2, "");
    cell(vp, 4, 1, "Target ADG with Conceptus :  " + mass(g.TargetADGwConceptus, "0.00"));
    cell(vp, 5, 1, "");
    cell(vp, 5, 2, "");
    cell(vp, 6, 1,
         std::string(pregnant ? "ME Allowable Gain (with Conceptus) :  " : "ME Allowable Gain :  ") +
             mass(g.MEAllowableGain, "0.00"));
    cell(vp, 7, 1,
         std::string(pregnant ? "MP Allowable Gain (with Conceputs) :  " : "MP Allowable Gain :  ") +
             mass(g.MPAllowableGain, "0.00"));
    if (lactating) {
        cell(vp, 6, 2, "ME Allowable Milk :  " + mass(g.MEAllowableMilk, "0.0"));
        cell(vp, 7, 2, "MP Allowable Milk :  " + mass(g.MPAllowableMilk, "0.0"));
    } else if (pregnantHeifer) {
        cell(vp, 6, 2, "ME Allowable Gain (w/o Conceptus) :  " + mass(g.SWG, "0.00"));
        const float withoutConceptus = g.MPAllowableGain - g.ADGPreg / 1000.0f;
        cell(vp, 7, 2, "MP Allowable Gain (w/o Conceptus) :  " + mass(withoutConceptus, "0.00"));
    } else {
        cell(vp, 6, 2, "");
        cell(vp, 7, 2, "");
    }
    const int32_t limiting = g.FirstLimitAANum;
    if (limiting == 0 || limiting == 1) {
        const std::string aa = limiting == 0 ? "MET" : "LYS";
        cell(vp, 8, 1,
             aa + (pregnant ? " Allowable Gain (with Conceptus) :  " : " Allowable Gain :  ") +
                 mass(g.AAAllowableGain, "0.00"));
        if (lactating) cell(vp, 8, 2, aa + " Allowable Milk :  " + mass(g.AAAllowableMilk, "0.0"));
    }
    cell(vp, 9, 1, "");
    cell(vp, 9, 2, "");
    const int dcabRow = growing ? 10 : 11;
    if (!growing) {
        cell(vp, 10, 1, g.CondScoreMsg);
        cell(vp, 10, 2, "Daily Weight Change due to Reserves:  " + mass(g.Reserves_WG, "0.0"));
    }
    cell(vp, dcabRow, 1, "DCAB1 (Simple) :  " + General::FormatValue(g.DCAB1, "0", settings) + " meq/kg");
    cell(vp, dcabRow, 2, "DCAB2 (Complex) :  " + General::FormatValue(g.DCAB2, "0", settings) + " meq/kg");
    endTable(vp, samples);
}

// ---- Group Ration Summary ----

void groupRationSummary(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp, const Ration& r) {
    CheckSpace(ctx, vp, r.allFed + 8, nullptr, true);
    heading(ctx, vp,
            "Group Ration Summary  (" + General::FormatValue(static_cast<int>(g.NumberInGroup), "0", ctx.settings) +
                " Animals in Group)");
    const bool metric = ctx.simulation.MetricUnits;
    const std::string unit = metric ? "kg/d" : "lb/d";
    const float w = massFactor(metric);
    const std::vector<std::string> samples{r.longestName + blanks(6), blanks(50), blanks(50)};
    CheckSpace(ctx, vp, 0, &samples, false);

    const int rows = r.fedFeeds + r.fedMixes + 3;
    startTable(vp, 3, rows, 7);
    vp.setTableHeaderRows(1);
    cell(vp, 1, 1, "Feed/Mix Name");
    cell(vp, 1, 2, unit + "\r\n(Dry Matter)");
    cell(vp, 1, 3, unit + "\r\n(As-Fed)");

    const float head = g.NumberInGroup;
    float totalDM = 0;
    std::optional<float> totalAsFed = 0.0f;
    const auto writeRow = [&](int row, const std::string& name, float dm, std::optional<float> asFed) {
        cell(vp, row, 1, name);
        cell(vp, row, 2, valueText(ctx, times(dm, w), "0", ""));
        cell(vp, row, 3, valueText(ctx, scaled(asFed, w), "0", ""));
        totalDM += dm;
        if (totalAsFed && asFed)
            *totalAsFed += *asFed;
        else
            totalAsFed.reset();
    };
    int row = 2;
    for (const auto& feed : ctx.simulation.FeedsCollection) {
        if (!isListedFeed(*feed, g)) continue;
        const float dm = head * g.QtyFed.item(feed->FeedName);
        writeRow(row++, feed->FeedName, dm, asFedOf(dm, *feed));
    }
    for (const auto& mix : ctx.simulation.MixesCollection) {
        float dm = 0;
        for (const auto& component : mix->MixFeeds) dm += head * g.QtyFed.item(component->FeedName);
        if (!(dm > 0)) continue;
        writeRow(row++, mix->MixName, dm, mixAsFed(*mix, dm));
    }
    vp.TableCell(CellAlign, 1, 1, rows, 3) = 7;
    setColumnWidths(vp, samples);
    cell(vp, rows, 1, "Totals");
    cell(vp, rows, 2, valueText(ctx, times(totalDM, w), "0", ""));
    cell(vp, rows, 3, valueText(ctx, scaled(totalAsFed, w), "0", ""));
    vp.EndTable();
    vp.AddParagraph(lineBreaks(3));
}

// ---- Ration Costs ----

// The mix's cost per metric ton as fed: its components' as-fed costs over their as-fed weight,
// as the mix report's total row prices it.
std::optional<float> mixCostPerTon(const MixClass& mix, const AnimalGroupClass& g) {
    double cost = 0, weight = 0;
    for (const auto& component : mix.MixFeeds) {
        const auto asFed = asFedOf(g.QtyFed.item(component->FeedName), *component);
        if (!asFed) return std::nullopt;
        cost += static_cast<double>(*asFed) * component->Cost;
        weight += *asFed;
    }
    return Quotient(cost, weight);
}

void rationCosts(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp, const Ration& r) {
    const ProgramSettings& settings = ctx.settings;
    CheckSpace(ctx, vp, r.fedFeeds + r.fedMixes + 6, nullptr, false);
    heading(ctx, vp, "Ration Costs");
    const bool metric = ctx.simulation.MetricUnits;
    const std::string unit = dailyMassUnit(metric);
    const float w = massFactor(metric);
    const double ton = metric ? 1.0 : kShortTonsPerTonne;
    const std::vector<std::string> samples{r.longestName + blanks(16), "Cost ($/English Ton)",
                                           "Qty. Fed (" + unit + ")", "Ind. Cost ($/d)", "Group Cost ($/d)"};
    CheckSpace(ctx, vp, 0, &samples, false);

    const int rows = r.fedFeeds + r.fedMixes + 3;
    startTable(vp, 5, rows, 7);
    vp.setTableHeaderRows(1);
    cell(vp, 1, 1, "Feed/Mix Name");
    cell(vp, 1, 2, std::string("Cost\r\n") + (metric ? "($/Metric Ton)" : "($/English Ton)"));
    cell(vp, 1, 3, "Qty. Fed - DM " + unit);
    cell(vp, 1, 4, "Per Head ($/d)");
    cell(vp, 1, 5, "Per Group ($/d)");
    const auto dollars = [&](std::optional<float> v) { return v ? "$" + General::FormatValue(*v, "0.00", settings) : "N/A"; };

    int row = 2;
    const auto& feeds = ctx.simulation.FeedsCollection;
    for (int i = 1; i <= feeds.count(); ++i) {
        const FeedClass& feed = *feeds.item(i);
        if (!isListedFeed(feed, g)) continue;
        cell(vp, row, 1, feed.FeedName);
        cell(vp, row, 2, dollars(static_cast<float>(feed.Cost * ton)));
        cell(vp, row, 3, General::FormatValue(times(g.QtyFed.item(feed.FeedName), w), "0.000", settings));
        cell(vp, row, 4, dollars(resultAt(g.IndFeedCost_x, i)));
        cell(vp, row, 5, dollars(resultAt(g.GrpFeedCost_x, i)));
        ++row;
    }
    for (const auto& mix : ctx.simulation.MixesCollection) {
        float q = 0, perHead = 0, perGroup = 0;
        for (const auto& component : mix->MixFeeds) {
            q += g.QtyFed.item(component->FeedName);
            for (int i = 1; i <= feeds.count(); ++i) {
                if (feeds.item(i)->FeedName != component->FeedName) continue;
                perHead += resultAt(g.IndFeedCost_x, i);
                perGroup += resultAt(g.GrpFeedCost_x, i);
                break;
            }
        }
        if (!(q > 0)) continue;
        cell(vp, row, 1, mix->MixName);
        cell(vp, row, 2, dollars(scaled(mixCostPerTon(*mix, g), ton)));
        cell(vp, row, 3, General::FormatValue(times(q, w), "0.00", settings));
        cell(vp, row, 4, dollars(perHead));
        cell(vp, row, 5, dollars(perGroup));
        ++row;
    }
    cell(vp, rows, 1, "Totals");
    cell(vp, rows, 2, "");
    cell(vp, rows, 3, General::FormatValue(times(g.TotalDMFed, w), "0.000", settings));
    cell(vp, rows, 4, General::FormatValue(g.TotalIndFeedCost, "Currency", settings));
    cell(vp, rows, 5, General::FormatValue(g.TotalGrpFeedCost, "Currency", settings));
    vp.TableCell(CellAlign, 1, 1, rows, 5) = 7;
    endTable(vp, samples);
}

}  // namespace

void DietSummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("DietSummaryReport", [&] {
        const Simulation& sim = ctx.simulation;
        Ration r;
        r.longestName = longestFeedName(sim);
        r.allFed = countAllFed(ctx, Group);
        r.fedFeeds = countListedFeeds(ctx, Group);
        r.fedMixes = countFedMixes(ctx, Group);
        r.asFed = asFedTotal(ctx, Group);
        const std::string simulationName = titleSimulationName(sim.SimulationName);
        const std::string level = sim.LevelOneSolution ? "  (Level One Solution, " : "  (Level Two Solution, ";

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, r.allFed + 11, nullptr, true);
        vp.setFontBold(true);
        vp.setFontSize(ctx.settings.BodyFontSize + 4);
        vp.AddParagraph("Diet Summary Sheet" + level + Group.Name + ", " + simulationName + ", " +
                        todayShortDate(ctx) + ")" + "\r\n");
        vp.setFontBold(false);
        vp.setFontSize(ctx.settings.BodyFontSize);

        const ConcentrationTexts texts = buildConcentrationTexts(ctx, Group, false);
        rationSummary(ctx, Group, vp, r);
        nutrientProfile(ctx, Group, vp, r, texts);
        predictions(ctx, Group, vp);
        groupRationSummary(ctx, Group, vp, r);
        rationCosts(ctx, Group, vp, r);
    });
}

}  // namespace vesk::reports::Report
