#include "reports/DietTables.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/ReportDocument.h"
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

struct MassUnits {
    float factor;
    std::string text;
};

MassUnits massUnits(bool metric) {
    return {massFactor(metric), dailyMassUnit(metric)};
}

// A quantity shown in the diet summary: converted, held as a Single, three decimals.
std::string quantityText(const ReportContext& ctx, std::optional<float> value) {
    return FormatOrNA(value, "0.000", ctx.settings);
}

std::optional<float> scaled(float factor, std::optional<float> value) {
    if (!value) return std::nullopt;
    return times(*value, factor);
}

}  // namespace

bool isListedFeed(const FeedClass& feed, const AnimalGroupClass& group) {
    return !feed.MixFeed && group.QtyFed.item(feed.FeedName) > 0;
}

// total + numerator / denominator, the sum held as a Single; nullopt where the quotient is.
std::optional<float> addQuotient(float total, double numerator, double denominator) {
    if (!Quotient(numerator, denominator)) return std::nullopt;
    return static_cast<float>(static_cast<double>(total) + numerator / denominator);
}

float mixDryMatter(const MixClass& mix, const AnimalGroupClass& group) {
    float total = 0;
    for (const auto& component : mix.MixFeeds) total += group.QtyFed.item(component->FeedName);
    return total;
}

std::optional<float> mixAsFed(const MixClass& mix, float dryMatter) {
    float total = 0;
    for (const auto& component : mix.MixFeeds) {
        const double share = static_cast<double>(component->MixPercent) * static_cast<double>(dryMatter);
        const auto sum = addQuotient(total, share, static_cast<double>(component->DM) / 100.0);
        if (!sum) return std::nullopt;
        total = *sum;
    }
    return total;
}

namespace {

std::optional<float> asFedOf(const FeedClass& feed, float qty, const MassUnits& mass) {
    // A feed without dry matter has no as-fed quantity.
    const auto multiplier = Quotient(1.0, static_cast<double>(feed.DM) / 100.0);
    if (!multiplier) return std::nullopt;
    return static_cast<float>(static_cast<double>(mass.factor) *
                              (static_cast<double>(*multiplier) * static_cast<double>(qty)));
}

std::vector<DietLine> feedLines(const ReportContext& ctx, const AnimalGroupClass& group,
                                const MassUnits& mass) {
    std::vector<DietLine> lines;
    for (const auto& feed : ctx.simulation.FeedsCollection) {
        if (!isListedFeed(*feed, group)) continue;
        const float qty = group.QtyFed.item(feed->FeedName);
        lines.push_back({feed->FeedName, quantityText(ctx, scaled(mass.factor, qty)),
                         quantityText(ctx, asFedOf(*feed, qty, mass))});
    }
    return lines;
}

std::vector<DietLine> mixLines(const ReportContext& ctx, const AnimalGroupClass& group,
                               const MassUnits& mass) {
    std::vector<DietLine> lines;
    for (const auto& mix : ctx.simulation.MixesCollection) {
        const float dryMatter = mixDryMatter(*mix, group);
        if (!(dryMatter > 0)) continue;
        lines.push_back({mix->MixName, quantityText(ctx, scaled(mass.factor, dryMatter)),
                         quantityText(ctx, scaled(mass.factor, mixAsFed(*mix, dryMatter)))});
    }
    return lines;
}

// Writes lines [from, to) in columns 1 to 3 from row `row` on; returns the next free row.
int writeLines(ReportDocument& vp, const std::vector<DietLine>& lines, size_t from, size_t to, int row) {
    for (size_t k = from; k < std::min(to, lines.size()); ++k, ++row) {
        vp.TableCell(CellText, row, 1) = lines[k].name;
        vp.TableCell(CellText, row, 2) = lines[k].dryMatter;
        vp.TableCell(CellText, row, 3) = lines[k].asFed;
    }
    return row;
}

// Writes the listed feeds from row `row` on; returns the next free row.
int writeFeedLines(const ReportContext& ctx, const AnimalGroupClass& group, ReportDocument& vp, int row,
                   const MassUnits& mass) {
    const auto lines = feedLines(ctx, group, mass);
    return writeLines(vp, lines, 0, lines.size(), row);
}

// Writes the fed mixes from row `row` on; returns the next free row.
int writeMixLines(const ReportContext& ctx, const AnimalGroupClass& group, ReportDocument& vp, int row,
                  const MassUnits& mass) {
    const auto lines = mixLines(ctx, group, mass);
    return writeLines(vp, lines, 0, lines.size(), row);
}

// The One Page Summary's seven-column table. Its columns are sized on blank samples, not on the
// names and values they hold, so a name that fits only by reaching into its cell's margin wraps
// like a longer one instead of starting left of the others; one that would wrap there only by
// breaking a word starts with the others and reaches into the next column's margin instead.
void startOnePageDietTable(ReportDocument& vp, int rows) {
    startTable(vp, 7, rows);
    vp.setTableKeepsLeftMargin(true);
}

// Rows 1 to 3 of the One Page Summary's diet table: its heading and the column titles.
void onePageDietHeadings(ReportDocument& vp, const MassUnits& mass, const std::string& title) {
    vp.TableCell(CellText, 1, 1) = title;
    vp.TableCell(CellFontBold, 1, 1) = true;
    vp.TableCell(CellFontUnderline, 1, 1) = true;
    vp.TableCell(CellFontSize, 1, 1) = 10;
    vp.TableCell(CellText, 2, 1) = "";
    vp.TableCell(CellText, 2, 2) = "DM";
    vp.TableCell(CellText, 2, 3) = "As-Fed";
    vp.TableCell(CellText, 3, 1) = "Feed/Mix Name";
    vp.TableCell(CellText, 3, 2) = mass.text;
    vp.TableCell(CellText, 3, 3) = mass.text;
    vp.TableCell(CellFontUnderline, 3, 1, 3, 3) = true;
}

}  // namespace

std::vector<DietLine> OnePageDietLines(const ReportContext& ctx, const AnimalGroupClass& group) {
    const MassUnits mass = massUnits(ctx.simulation.MetricUnits);
    auto lines = feedLines(ctx, group, mass);
    if (!ctx.simulation.MixesCollection.empty()) {
        const auto mixes = mixLines(ctx, group, mass);
        lines.insert(lines.end(), mixes.begin(), mixes.end());
    }
    return lines;
}

void PrintOnePageDietContinuation(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp,
                                  size_t from, size_t count) {
    const MassUnits mass = massUnits(ctx.simulation.MetricUnits);
    const auto lines = OnePageDietLines(ctx, Group);
    const size_t to = std::min(lines.size(), from + count);
    const int rows = static_cast<int>(to - std::min(from, to)) + 4;
    startOnePageDietTable(vp, rows);
    onePageDietHeadings(vp, mass, "Diet Summary (continued)");
    writeLines(vp, lines, from, to, 5);
    vp.TableCell(CellAlign, 2, 2, rows, 3) = 7;
    endTable(vp, onePageDietTableSamples());
}

int countListedFeeds(const ReportContext& ctx, const AnimalGroupClass& group) {
    int n = 0;
    for (const auto& feed : ctx.simulation.FeedsCollection)
        if (isListedFeed(*feed, group)) ++n;
    return n;
}

int countFedMixes(const ReportContext& ctx, const AnimalGroupClass& group) {
    int m = 0;
    for (const auto& mix : ctx.simulation.MixesCollection)
        if (mixDryMatter(*mix, group) > 0) ++m;
    return m;
}

namespace {

void dietSummaryTables(ReportContext& ctx, const AnimalGroupClass& group, ReportDocument& vp,
                       const std::string& feedNameSample) {
    const MassUnits mass = massUnits(ctx.simulation.MetricUnits);
    const std::vector<std::string> samples{feedNameSample, blanks(40), blanks(40)};

    const int rows = countListedFeeds(ctx, group) + 4;
    startTable(vp, 3, rows);
    vp.setTableHeaderRows(3);
    vp.TableCell(CellText, 1, 1) = "Diet Summary";
    vp.TableCell(CellFontBold, 1, 1) = true;
    vp.TableCell(CellText, 2, 1) = "";
    vp.TableCell(CellText, 3, 1) = "Feed Name";
    vp.TableCell(CellText, 3, 2) = "DM" + mass.text;
    vp.TableCell(CellText, 3, 3) = "As-Fed" + mass.text;
    vp.TableCell(CellFontUnderline, 3, 1, 3, 3) = true;
    writeFeedLines(ctx, group, vp, 5, mass);
    vp.TableCell(CellAlign, 3, 2, rows + 4, 3) = 7;
    endTable(vp, samples, 2);

    const int mixes = countFedMixes(ctx, group);
    if (mixes == 0) return;
    startTable(vp, 3, mixes + 2);
    vp.TableCell(CellText, 1, 1) = "Mix Name";
    vp.TableCell(CellText, 1, 2) = "DM" + mass.text;
    vp.TableCell(CellText, 1, 3) = "As-Fed" + mass.text;
    vp.TableCell(CellFontUnderline, 1, 1, 1, 3) = true;
    writeMixLines(ctx, group, vp, 3, mass);
    vp.TableCell(CellAlign, 1, 2, mixes + 2 + 4, 3) = 7;
    endTable(vp, samples);
}

void dietSummaryOnePage(ReportContext& ctx, const AnimalGroupClass& group, ReportDocument& vp,
                        size_t lineCount) {
    const MassUnits mass = massUnits(ctx.simulation.MetricUnits);
    const auto lines = OnePageDietLines(ctx, group);
    const size_t shown = std::min(lineCount, lines.size());
    // The diet parameters fill column 5 down to row 24.
    startOnePageDietTable(vp, std::max(static_cast<int>(shown) + 4, 24));
    onePageDietHeadings(vp, mass, "Diet Summary");
    writeLines(vp, lines, 0, shown, 5);
}

// ---- diet concentrations ----

struct Line {
    std::string label;
    std::string value;  // number and unit text
};

}  // namespace

std::string valueText(const ReportContext& ctx, std::optional<float> value, std::string_view format,
                      std::string_view unit) {
    if (!value) return "N/A";
    return FormatOrNA(value, format, ctx.settings) + std::string(unit);
}

std::string valueText(const ReportContext& ctx, float value, std::string_view format, std::string_view unit) {
    return valueText(ctx, std::optional<float>(value), format, unit);
}

std::optional<float> percentOf(double part, double whole) {
    return Quotient(part * 100.0, whole);
}

std::optional<float> asFedTotal(const ReportContext& ctx, const AnimalGroupClass& group) {
    float total = 0;
    for (const auto& feed : ctx.simulation.FeedsCollection) {
        const float qty = group.QtyFed.item(feed->FeedName);
        if (qty == 0) continue;
        const auto sum = addQuotient(total, qty, static_cast<double>(feed->DM) / 100.0);
        if (!sum) return std::nullopt;
        total = *sum;
    }
    return total;
}

ConcentrationTexts buildConcentrationTexts(const ReportContext& ctx, const AnimalGroupClass& g,
                                           bool onePage) {
    const bool metric = ctx.simulation.MetricUnits;
    const bool calories = ctx.simulation.CalorieUnits;
    const bool levelOne = ctx.simulation.LevelOneSolution;
    const std::string& energyFormat = ctx.EnergyFormat;

    const MassUnits mass = massUnits(metric);
    const float energy = energyFactor(calories);
    const std::string energyUnit = dailyEnergyUnit(calories);
    float densityFactor = 1.0f;
    std::string densityUnit;
    if (calories && metric) {
        densityUnit = " (Mcal/kg DM)";
    } else if (calories) {
        densityUnit = " (Mcal/lb DM)";
        densityFactor = static_cast<float>(1.0 / units::kPoundsPerKilogram);
    } else if (metric) {
        densityUnit = " (MJ/kg DM)";
        densityFactor = kMJPerMcal;
    } else {
        densityUnit = " (MJ/lb DM)";
        densityFactor = static_cast<float>(units::kMegajoulesPerMegacalorie / units::kPoundsPerKilogram);
    }

    const double dm = g.TotalDMFed;
    const double dmGrams = static_cast<double>(g.TotalDMFed) * 1000.0;
    const double mpSupply = resultAt(g.MPAvail_x, 0);
    auto shareOfDM = [&](float amount) { return percentOf(amount, dm); };

    ConcentrationTexts t;
    const auto asFed = asFedTotal(ctx, g);
    t.rationDM = valueText(ctx, asFed ? percentOf(dm, *asFed) : std::nullopt, "0", "%");
    t.apparentTDN = levelOne ? valueText(ctx, g.TotalDiscTDN, "0", " (%DM)")
                             : valueText(ctx, percentOf(g.TotalAppTDN, dmGrams), "0", " (%DM)");
    // A Level One run leaves the Level Two true TDN of an earlier run in the record; the diet's
    // own TDN of this run stands in for it.
    t.trueTDN = levelOne ? valueText(ctx, g.TotalTDN, "0", " (%DM)")
                         : valueText(ctx, percentOf(g.TotalTrueTDN, dmGrams), "0", " (%DM)");
    t.ME = valueText(ctx, times(g.DietME, densityFactor), energyFormat, densityUnit);
    t.NEm = valueText(ctx, times(g.DietNEm, densityFactor), energyFormat, densityUnit);
    t.NEl = valueText(ctx, times(g.DietNEl, densityFactor), energyFormat, densityUnit);
    t.NEg = valueText(ctx, times(g.DietNEg, densityFactor), energyFormat, densityUnit);
    t.dietME = valueText(ctx, times(g.DietME, densityFactor), "0.00", densityUnit);
    t.dietNEm = valueText(ctx, times(g.DietNEm, densityFactor), "0.00", densityUnit);
    t.dietNEl = valueText(ctx, times(g.DietNEl, densityFactor), "0.00", densityUnit);
    t.dietNEg = valueText(ctx, times(g.DietNEg, densityFactor), "0.00", densityUnit);
    t.netEnergyGainOrLactation =
        valueText(ctx, times(isGrowing(g.AnimalType) ? g.DietNEg : g.DietNEl, densityFactor), energyFormat,
                  densityUnit);
    t.CP = valueText(ctx, g.DietCP, "0.0", " (%DM)");
    t.solubleProtein = valueText(ctx, times(g.SolProtein, 100), "0", "%");
    t.DIP = valueText(ctx, times(g.TotalDIP, 100), "0", "%");
    t.NDF = valueText(ctx, times(g.NDFinRation, 100), "0.0", " (%DM)");
    t.peNDF = valueText(ctx, shareOfDM(g.TotaleNDF), "0", " (%DM)");
    t.peNDFBalance = valueText(ctx, times(g.eNDFDiff, mass.factor), "0.0", mass.text);
    t.forage = valueText(ctx, times(g.perForageinRation, 100), "0", " (%DM)");
    t.NFC = valueText(ctx, times(g.TotalNFCinRation, 100), "0", "%");
    t.Ca = valueText(ctx, resultAt(g.MinDietConc_x, 0), "0.00", " (%)");
    t.P = valueText(ctx, resultAt(g.MinDietConc_x, 1), "0.00", " (%)");
    t.DCAB1 = valueText(ctx, g.DCAB1, "0", " meq/kg");
    t.DCAB2 = valueText(ctx, g.DCAB2, "0", " meq/kg");
    t.ligninDM = valueText(ctx, g.TotalLigninDM, "0.00", "");
    t.ligninNDF = valueText(ctx, g.TotalLigninNDF, "0.00", "");
    t.forageNDFIntake = valueText(ctx, g.TotalForageNDF_BW, "0.00", "");
    t.starch = valueText(ctx, shareOfDM(g.TotalStarchDM), "0.00", " (%DM)");
    t.sugar = valueText(ctx, shareOfDM(g.TotalSugar), "0.00", " (%DM)");
    t.lactic = valueText(ctx, shareOfDM(g.TotalLactic), "0.00", " (%DM)");
    t.acetic = valueText(ctx, shareOfDM(g.TotalAcetic), "0.00", " (%DM)");
    t.propionic = valueText(ctx, shareOfDM(g.TotalPropionic), "0.00", " (%DM)");
    t.butyric = valueText(ctx, shareOfDM(g.TotalButyric), "0.00", " (%DM)");
    t.isoButyric = valueText(ctx, shareOfDM(g.TotalIsoButyric), "0.00", " (%DM)");
    t.mpFromBact = valueText(ctx, g.MPFromBact, "0", " (g/d)");
    t.mpFromUndeg = valueText(ctx, g.MPFromUndigFeed, "0", " (g/d)");
    t.mpBactShare = onePage ? valueText(ctx, percentOf(g.MPFromBact, mpSupply), "0.00", " (%)")
                            : valueText(ctx, percentOf(g.MPFromBact, mpSupply), "0", " (% MP Sup.)");
    t.mpUndegShare = valueText(ctx, percentOf(g.MPFromUndigFeed, mpSupply), "0", " (% MP Sup.)");
    t.metShare = valueText(ctx, percentOf(resultAt(g.AAA_x, 0), mpSupply), "0.00", " (%)");
    t.lysShare = valueText(ctx, percentOf(resultAt(g.AAA_x, 1), mpSupply), "0.00", " (%)");
    t.peptideBal = valueText(ctx, g.PeptideBal, "0", " (g/d)");
    t.peptideBalShare = valueText(ctx, times(g.perPeptideBal, 100), "0", " (% of Req.)");
    t.ruminalNBal = valueText(ctx, g.RuminalNBal, "0", " (g/d)");
    t.ruminalNBalShare = valueText(ctx, times(g.perRuminalNBal, 100), "0", " (% of Req.)");
    t.fcReduction = valueText(ctx, g.FC_RED_Ratio, "0", " (%)");
    t.ruminalPH = valueText(ctx, g.PredRuminalpH, "0.00", "");
    t.excessN = valueText(ctx, g.TotalNBalance, "0", " (g/d)");
    t.PUN = valueText(ctx, g.PredictedPUN, "0", " (mg/dl)");
    t.ureaCost = valueText(ctx, times(g.UreaCost, energy), energyFormat, energyUnit);
    t.feedCost = valueText(ctx, g.TotalIndFeedCost, "0.00", "");
    return t;
}

namespace {

void writeColumn(ReportDocument& vp, int column, int firstRow, const std::vector<Line>& lines) {
    int row = firstRow;
    for (const auto& line : lines) vp.TableCell(CellText, row++, column) = line.label + line.value;
}

void concentrationsTable(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const ConcentrationTexts t = buildConcentrationTexts(ctx, g, false);
    CheckSpace(ctx, vp, 20, nullptr, false);
    const std::vector<std::string> samples{blanks(80), blanks(5), blanks(60), blanks(10), blanks(95)};

    startTable(vp, 5, 21);
    vp.TableCell(CellText, 1, 1) = "Diet Concentrations";
    vp.TableCell(CellFontBold, 1, 1, 1, 5) = true;
    vp.TableCell(CellText, 2, 1) = "";

    const bool gain = isGrowing(g.AnimalType);
    writeColumn(vp, 1, 3,
                {{"Ration Dry Matter :  ", t.rationDM},
                 {"Apparent TDN :  ", t.apparentTDN},
                 {"ME :  ", t.ME},
                 {"NEm :  ", t.NEm},
                 {gain ? "NEg :  " : "NEl :  ", t.netEnergyGainOrLactation},
                 {"CP :  ", t.CP},
                 {"Soluble Protein :  ", t.solubleProtein},
                 {"DIP :  ", t.DIP},
                 {"NDF :  ", t.NDF},
                 {"peNDF :  ", t.peNDF},
                 {"Physically Effective NDF Bal. :  ", t.peNDFBalance},
                 {"Total Forage in Ration :  ", t.forage},
                 {"Total NFC :  ", t.NFC},
                 {"Ca :  ", t.Ca},
                 {"P :  ", t.P},
                 {"DCAB1 (Simple) :  ", t.DCAB1},
                 {"DCAB2 (Complex) :  ", t.DCAB2}});
    writeColumn(vp, 3, 3,
                {{"Dietary Lignin (%DM):  ", t.ligninDM},
                 {"Dietary Lignin (%NDF):  ", t.ligninNDF},
                 {"Forage NDF Intake (%BW):  ", t.forageNDFIntake},
                 {"", ""},
                 {"Starch:  ", t.starch},
                 {"Propionic:  ", t.propionic},
                 {"Sugar:  ", t.sugar},
                 {"Butyric:  ", t.butyric},
                 {"Lactic:  ", t.lactic},
                 {"IsoButyric:  ", t.isoButyric},
                 {"Acetic:  ", t.acetic}});

    vp.TableCell(CellText, 1, 5) = "Rumen Values";
    vp.TableCell(CellText, 2, 5) = "";
    std::vector<Line> rumen{{"MP From Bact. :  ", t.mpFromBact},
                            {"MP From Undeg. Feed :  ", t.mpFromUndeg},
                            {"MP From Bact. :  ", t.mpBactShare},
                            {"MP From Undeg. Feed :  ", t.mpUndegShare}};
    if (ctx.simulation.LevelOneSolution) {
        rumen.insert(rumen.end(), {{"Ruminal N Balance :  ", t.ruminalNBal},
                                   {"% Ruminal N Balance :  ", t.ruminalNBalShare},
                                   {"Predicted Ruminal pH :  ", t.ruminalPH}});
    } else {
        const bool milkUrea = g.AnimalType == "Lactating Dairy Cow";
        rumen.insert(rumen.end(), {{"Peptide Balance :  ", t.peptideBal},
                                   {"% Peptide Balance :  ", t.peptideBalShare},
                                   {"Ruminal N Balance :  ", t.ruminalNBal},
                                   {"% Ruminal N Balance :  ", t.ruminalNBalShare},
                                   {"% Reduction in FC Digestion :  ", t.fcReduction},
                                   {"Predicted Ruminal pH :  ", t.ruminalPH},
                                   {"Excess N Excreted :  ", t.excessN},
                                   {milkUrea ? "Predicted MUN :  " : "Predicted PUN :  ", t.PUN},
                                   {"Urea Cost :  ", t.ureaCost}});
    }
    writeColumn(vp, 5, 3, rumen);

    endTable(vp, samples);
}

void dietParametersColumn(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const ConcentrationTexts t = buildConcentrationTexts(ctx, g, true);
    vp.TableCell(CellText, 1, 5) = "Diet Parameters";
    vp.TableCell(CellFontBold, 1, 5) = true;
    vp.TableCell(CellFontUnderline, 1, 5) = true;
    vp.TableCell(CellFontSize, 1, 5) = 10;
    writeColumn(vp, 5, 3,
                {{"MP From Bacteria:  ", t.mpFromBact},
                 {"MP From Undeg. Feed:  ", t.mpFromUndeg},
                 {"MP% - Bacterial:  ", t.mpBactShare},
                 {"", ""},
                 {"Methionine (%MP):  ", t.metShare},
                 {"Lysine (%MP):  ", t.lysShare},
                 {"", ""},
                 {"Ruminal N Balance:  ", t.ruminalNBal},
                 {"Peptide Balance:  ", t.peptideBal},
                 {"Urea Cost:  ", t.ureaCost},
                 {"", ""},
                 {"Dry Matter:  ", t.rationDM},
                 {"Crude Protein:  ", t.CP},
                 {"TDN :  ", t.trueTDN},
                 {"ME:  ", t.ME},
                 {"NEm:  ", t.NEm},
                 {isGrowing(g.AnimalType) ? "NEg:  " : "NEl:  ", t.netEnergyGainOrLactation},
                 {"DIP:  ", t.DIP},
                 {"peNDF:  ", t.peNDF},
                 {"Total Forage in Ration:  ", t.forage},
                 {"Total NFC:  ", t.NFC},
                 {"Cost per Animal/d :  $ ", t.feedCost}});
}

}  // namespace

std::vector<std::string> onePageDietTableSamples() {
    return {blanks(90), blanks(20), blanks(20), blanks(10), blanks(70), blanks(3), blanks(50)};
}

void PrintOnePageDietSummary(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                             size_t LineCount) {
    dietSummaryOnePage(ctx, Group, vp, LineCount);
}

void PrintDietSummary(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                      bool OnePage, const std::string& FeedNameSample) {
    if (OnePage)
        dietSummaryOnePage(ctx, Group, vp, OnePageDietLines(ctx, Group).size());
    else
        dietSummaryTables(ctx, Group, vp, FeedNameSample);
}

void PrintDietConcentrations(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                             bool OnePage) {
    if (OnePage)
        dietParametersColumn(ctx, Group, vp);
    else
        concentrationsTable(ctx, Group, vp);
}

}  // namespace vesk::reports::Report
