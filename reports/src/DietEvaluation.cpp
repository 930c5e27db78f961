// The Diet Evaluation of one group: supply against requirements, predictions, concentrations
// and rumen balances, then costs, excretion, amino-acid ratios and the diet summary.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/ReportDocument.h"
#include "reports/DietReports.h"
#include "reports/DietTables.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "reports/SummaryBlocks.h"
#include "reports/SummaryReports.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Helpers.h"
#include "simulation/Simulation.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::ReportDocument;
using enum document::CellSetting;

// A section heading in the body size, bold, over an empty 10-point line.
void sectionHeading(const ReportContext& ctx, ReportDocument& vp, const std::string& heading) {
    vp.setFontSize(ctx.settings.BodyFontSize);
    vp.setFontBold(true);
    vp.AddParagraph(heading);
    vp.setFontBold(false);
    vp.setFontSize(10);
    vp.AddParagraph("\r\n");
    vp.setFontSize(ctx.settings.BodyFontSize);
}

// Two columns of label-and-value lines, each as wide as 100 blanks.
const std::vector<std::string>& lineColumns() {
    static const std::vector<std::string> samples(2, blanks(100));
    return samples;
}

void fitLineColumns(ReportContext& ctx, ReportDocument& vp) {
    CheckSpace(ctx, vp, 0, &lineColumns(), false);
}

void cell(ReportDocument& vp, int row, int col, const std::string& text) {
    vp.TableCell(CellText, row, col) = text;
}

// ---- supply and requirements ----

void nutrientsSuppliedAndRequired(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const ProgramSettings& settings = ctx.settings;
    vp.setFontBold(true);
    vp.AddParagraph("Ration Nutrients Supplied and Required");
    vp.setFontBold(false);
    vp.AddParagraph("\r\n");

    const std::vector<std::string> samples{"Percent Difference    ", "ME Available  ", "ME Required  ",
                                           "ME Balance  ",           "MP Available  ", "MP Required  ",
                                           "MP Balance  "};
    CheckSpace(ctx, vp, 0, &samples, false);
    const bool calories = ctx.simulation.CalorieUnits;
    const float energy = energyFactor(calories);

    startTable(vp, 7, 9, 7);
    const char* const headers[] = {"", "ME Available", "ME Required", "ME Balance",
                                   "MP Available", "MP Required", "MP Balance"};
    for (int c = 1; c <= 7; ++c) cell(vp, 1, c, headers[c - 1]);
    cell(vp, 2, 2, calories ? "(Mcal/d)" : "(MJ/d)");
    vp.TableCell(CellColSpan, 2, 2) = 3;
    cell(vp, 2, 5, "(g/d)");
    vp.TableCell(CellColSpan, 2, 5) = 3;

    const std::string gain = isGrowing(g.AnimalType) ? "Allowable Gain" : "Gain";
    const std::string labels[] = {"Total", "Percent Difference", "Maintenance", "Pregnancy",
                                  "Lactation", gain, "Reserves"};
    for (int r = 3; r <= 9; ++r) cell(vp, r, 1, labels[r - 3]);

    // Rows 3 and 5 to 9 hold elements 0 to 5; row 4 the percent differences.
    const basic::BoundedArray<float>* const columns[] = {&g.MEAvail_x, &g.MEReq_x, &g.MEDiff_x,
                                                         &g.MPAvail_x, &g.MPReq_x, &g.MPDiff_x};
    for (int c = 2; c <= 7; ++c) {
        const bool me = c <= 4;
        const auto& values = *columns[c - 2];
        for (int r = 3; r <= 9; ++r) {
            if (r == 4) {
                cell(vp, r, c, "");
                continue;
            }
            const int element = r == 3 ? 0 : r - 4;
            const float v = resultAt(values, element);
            cell(vp, r, c,
                 me ? General::FormatValue(times(v, energy), ctx.EnergyFormat, settings)
                    : General::FormatValue(v, "0", settings));
        }
    }
    cell(vp, 4, 4, General::FormatValue(g.perMEDiffTotal, "0.00", settings) + "%");
    cell(vp, 4, 7, General::FormatValue(g.perMPDiffTotal, "0", settings) + "%");

    vp.TableCell(CellAlign, 1, 1, 9, 7) = 7;
    endTable(vp, samples, 2);
}

// ---- intake and performance ----

void intakeAndPerformance(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    CheckSpace(ctx, vp, 14, nullptr, false);
    sectionHeading(ctx, vp, "Intake and Performance Predictions");
    fitLineColumns(ctx, vp);

    const auto mass = [&](float v, const char* format) { return dailyMassText(ctx, v, format); };
    const std::string& type = g.AnimalType;
    const bool lactating = type.find("Lactating") != std::string::npos;
    const bool growing = isGrowing(type);
    const bool pregnantTarget = g.DaysPregnant > 0;
    const bool pregnant = g.DaysPregnant != 0;
    const std::string with = pregnant ? " (with Conceptus)" : "";

    startTable(vp, 2, 10, 0);
    const bool milk = PrintIntakeRows(ctx, g, vp);
    cell(vp, 4, 1,
         std::string(pregnantTarget ? "Target ADG (with Conceptus) :  " : "Target ADG :  ") +
             mass(g.TargetADGwConceptus, "0.00"));
    if (!milk) cell(vp, 4, 2, growing ? FeedGainText(ctx, g) : std::string());
    cell(vp, 5, 1, "ME Allowable Gain" + with + " :  " + mass(g.MEAllowableGain, "0.00"));
    if (lactating)
        cell(vp, 5, 2, "ME Allowable Milk :  " + mass(g.MEAllowableMilk, "0.0"));
    else if (growing)
        cell(vp, 5, 2, GainFeedText(ctx, g));
    else
        cell(vp, 5, 2, "");
    cell(vp, 6, 1, "MP Allowable Gain" + with + " :  " + mass(g.MPAllowableGain, "0.00"));
    cell(vp, 6, 2, lactating ? "MP Allowable Milk :  " + mass(g.MPAllowableMilk, "0.0") : std::string());
    if (type == "Replacement Heifer" && g.DaysPregnant > 0) {
        cell(vp, 5, 2, "ME Allowable Gain (w/o Conceptus) :  " + mass(g.SWG, "0.00"));
        // The conceptus gain is held in grams per day.
        const float withoutConceptus = static_cast<float>(static_cast<double>(g.MPAllowableGain) -
                                                          static_cast<double>(g.ADGPreg) / 1000.0);
        cell(vp, 6, 2, "MP Allowable Gain (w/o Conceptus) :  " + mass(withoutConceptus, "0.00"));
    }
    cell(vp, 7, 1, "MET Allowable Gain" + with + " :  " + mass(resultAt(g.AAGainAllowed_x, 0), "0.00"));
    cell(vp, 8, 1, "LYS Allowable Gain" + with + " :  " + mass(resultAt(g.AAGainAllowed_x, 1), "0.00"));
    cell(vp, 7, 2,
         lactating ? "MET Allowable Milk :  " + mass(resultAt(g.AALactAllowed_x, 0), "0.0") : std::string());
    if (lactating) {
        cell(vp, 8, 2, "LYS Allowable Milk :  " + mass(resultAt(g.AALactAllowed_x, 1), "0.0"));
        cell(vp, 10, 1, MilkFeedText(ctx, g));
    }
    if (!growing) {
        cell(vp, 9, 1, g.CondScoreMsg);
        cell(vp, 9, 2, "Daily Weight Change due to Reserves:  " + mass(g.Reserves_WG, "0.0"));
    }
    endTable(vp, lineColumns(), 2);
}

// ---- concentrations and rumen balances ----

// "Lysine Balance :  -12 (g/d)" and "Lysine :  95% of Required" of a limiting amino acid.
void limitingAminoAcid(const ReportContext& ctx, ReportDocument& vp, int row, int32_t number, float balance,
                       float share) {
    // The number is a 16-bit Integer where the name is looked up.
    const std::string name = AminoAcidName(static_cast<int16_t>(number));
    cell(vp, row, 1, name + " Balance :  " + General::FormatValue(balance, "0", ctx.settings) + " (g/d)");
    cell(vp, row, 2,
         name + " :  " + General::FormatValue(times(share, 100), "0", ctx.settings) + "%" + " of Required");
}

void concentrationsAndRumen(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp,
                            const ConcentrationTexts& t) {
    CheckSpace(ctx, vp, 20, nullptr, false);
    sectionHeading(ctx, vp, "Diet Concentrations and Rumen Balances");
    fitLineColumns(ctx, vp);

    const bool metric = ctx.simulation.MetricUnits;
    const float w = massFactor(metric);
    const std::string unit = dailyMassUnit(metric);
    const auto mass = [&](float v) { return valueText(ctx, times(v, w), "0.0", unit); };
    const auto percent = [&](float fraction, const char* format, const char* suffix) {
        return valueText(ctx, times(fraction, 100), format, suffix);
    };

    startTable(vp, 2, 16, 0);
    cell(vp, 1, 1, "Physically Effective NDF Req. :  " + mass(g.eNDFReq));
    cell(vp, 1, 2, "MP From Bacteria:  " + t.mpFromBact + ", " + blanks(3) + t.mpBactShare);
    cell(vp, 2, 1, "Physically Effective NDF Sup. :  " + mass(g.eNDFSupp));
    cell(vp, 2, 2, "MP From Undeg. Feed :  " + t.mpFromUndeg + ", " + blanks(3) + t.mpUndegShare);
    cell(vp, 3, 1, "Physically Effective NDF Bal. :  " + mass(g.eNDFDiff));
    cell(vp, 3, 2, "Diet CP :  " + t.CP);
    cell(vp, 4, 1, "peNDF :  " + t.peNDF);
    cell(vp, 4, 2, "Ration Dry Matter :  " + t.rationDM);
    cell(vp, 5, 1, "NDF in Ration :  " + t.NDF);
    cell(vp, 5, 2, "NDF :  " + valueText(ctx, percentOf(g.TotalNDF, g.SBW), "0.0", " (% Body Weight)"));
    cell(vp, 6, 1, "");
    cell(vp, 6, 2, "");
    cell(vp, 7, 1, "Diet ME :  " + t.dietME);
    cell(vp, 7, 2, "Total DIP :  " + percent(g.TotalDIP, "0.0", " (% CP)"));
    cell(vp, 8, 1, "Diet NEl :  " + t.dietNEl);
    cell(vp, 8, 2, "Soluble Protein :  " + percent(g.SolProtein, "0.0", " (% CP)"));
    cell(vp, 9, 1, "Diet NEm :  " + t.dietNEm);
    cell(vp, 9, 2, "Total NFC in Ration :  " + percent(g.TotalNFCinRation, "0.0", " (% DM)"));
    cell(vp, 10, 1, "Diet NEg :  " + t.dietNEg);
    cell(vp, 10, 2, "Total Fat in Ration :  " + percent(g.TotalFatinRation, "0.0", " (% DM)"));
    cell(vp, 11, 1, "");
    cell(vp, 11, 2, "");
    cell(vp, 12, 1, "Ruminal N Balance :  " + t.ruminalNBal);
    cell(vp, 12, 2, "Ruminal N Balance :  " + t.ruminalNBalShare);
    cell(vp, 13, 1, "Peptide Balance :  " + t.peptideBal);
    cell(vp, 13, 2, "Peptide Balance :  " + t.peptideBalShare);
    limitingAminoAcid(ctx, vp, 14, g.FirstLimitAANum, g.FirstLimitAA, g.perFirstLimitAA);
    limitingAminoAcid(ctx, vp, 15, g.SecondLimitAANum, g.SecondLimitAA, g.perSecondLimitAA);
    endTable(vp, lineColumns());
    vp.NewPage();
}

void concentrationsContinued(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp,
                             const ConcentrationTexts& t) {
    CheckSpace(ctx, vp, 20, nullptr, false);
    sectionHeading(ctx, vp, "Diet Concentrations (continued)");
    fitLineColumns(ctx, vp);

    startTable(vp, 2, 12, 0);
    cell(vp, 1, 1, "Predicted Ruminal pH :  " + t.ruminalPH);
    cell(vp, 1, 2,
         std::string(g.AnimalType == "Lactating Dairy Cow" ? "Predicted MUN :  " : "Predicted PUN :  ") + t.PUN);
    cell(vp, 2, 1, "Excess N Excreted :  " + t.excessN);
    cell(vp, 2, 2, "Urea Cost :  " + t.ureaCost);
    cell(vp, 3, 1, "DMI/Maintenance DMI :  " + valueText(ctx, g.DMIvsDMIMaint, "0.0", " x Maintenance"));
    cell(vp, 3, 2, "Total Forage in Ration :  " + t.forage);
    cell(vp, 4, 1, "DCAB1 (Simple) :  " + t.DCAB1);
    cell(vp, 4, 2, "DCAB2 (Complex) :  " + t.DCAB2);
    cell(vp, 6, 1, "Dietary Lignin (%DM):  " + t.ligninDM);
    cell(vp, 6, 2, "Forage NDF Intake (%BW):  " + t.forageNDFIntake);
    cell(vp, 7, 1, "Dietary Lignin (%NDF):  " + t.ligninNDF);
    cell(vp, 7, 2, "");
    cell(vp, 9, 1, "Starch:  " + t.starch);
    cell(vp, 9, 2, "Sugar:  " + t.sugar);
    cell(vp, 10, 1, "Lactic:  " + t.lactic);
    cell(vp, 10, 2, "Acetic:  " + t.acetic);
    cell(vp, 11, 1, "Propionic:  " + t.propionic);
    cell(vp, 11, 2, "Butyric:  " + t.butyric);
    cell(vp, 12, 1, "IsoButyric:  " + t.isoButyric);
    endTable(vp, lineColumns(), 2);
}

// ---- costs and excretion ----

void feedCosts(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp,
               std::optional<float> rationAsFed) {
    const ProgramSettings& settings = ctx.settings;
    const bool metric = ctx.simulation.MetricUnits;
    const float w = massFactor(metric);
    // Dollars per metric tonne to dollars per short ton.
    const float ton = metric ? 1.0f : static_cast<float>(2000.0 / 2204.62);
    const std::string& type = g.AnimalType;
    const FeedCostTexts costs = feedCostTexts(ctx, g);

    const float lesserGain = g.MEAllowableGain < g.MPAllowableGain ? g.MEAllowableGain : g.MPAllowableGain;
    std::string closing;
    if (type == "Growing/Finishing") {
        const auto perGain = Quotient(g.TotalIndFeedCost, static_cast<double>(w) * lesserGain);
        closing = perGain ? "$" + General::FormatValue(*perGain, "0.000", settings) + (metric ? " per kg" : " per lb")
                          : std::string("N/A");
    }

    CheckSpace(ctx, vp, 13, nullptr, false);
    vp.setFontSize(ctx.settings.BodyFontSize);
    vp.setFontBold(true);
    vp.AddParagraph("Feed Costs");
    vp.setFontBold(false);
    vp.AddParagraph("\r\n");
    fitLineColumns(ctx, vp);

    const bool milkType = type == "Lactating Beef Cow" || type == "Lactating Dairy Cow";
    const bool gainType = type != "Dry Cow" && type != "Lactating Dairy Cow";
    startTable(vp, 2, 6);
    cell(vp, 1, 1, costs.perAnimal);
    if (milkType) {
        cell(vp, 1, 2, costs.milk);
        cell(vp, 2, 1, costs.meMilk);
        cell(vp, 2, 2, costs.mpMilk);
        cell(vp, 3, 1, costs.aaMilk);
    }
    if (gainType) {
        cell(vp, 3, 2, costs.meGain);
        cell(vp, 4, 1, costs.mpGain);
        cell(vp, 4, 2, costs.aaGain);
    }
    if (type != "Growing/Finishing")
        cell(vp, 5, 1, "\r\n" + costs.income);
    else
        cell(vp, 5, 2, "\r\nCost Per Unit Gain:  " + closing);
    cell(vp, 6, 1,
         "Cost per Ton DM:  $" + General::FormatValue(times(g.TotalFeedCostPerTon, ton), "0.00", settings));
    std::optional<float> perTonAsFed;
    if (rationAsFed) {
        if (const auto dmShare = Quotient(g.TotalDMFed, *rationAsFed))
            perTonAsFed = static_cast<float>(static_cast<double>(*dmShare) * g.TotalFeedCostPerTon * ton);
    }
    cell(vp, 6, 2, "Cost per Ton AF:  " + (perTonAsFed ? "$" + General::FormatValue(*perTonAsFed, "0.00", settings)
                                                        : std::string("N/A")));
    endTable(vp, lineColumns(), 2);
}

void predictedExcretion(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const ProgramSettings& settings = ctx.settings;
    CheckSpace(ctx, vp, 13, nullptr, false);
    vp.setFontSize(ctx.settings.BodyFontSize);
    vp.setFontBold(true);
    vp.AddParagraph("Predicted Excretion (per cow)");
    vp.setFontBold(false);
    vp.AddParagraph("\r\n");
    fitLineColumns(ctx, vp);

    const auto mass = [&](float v) { return dailyMassText(ctx, v, "0.0"); };
    startTable(vp, 2, 5);
    cell(vp, 1, 1, "Predicted Fecal Dry Matter :  " + mass(g.FecalDryMatter));
    cell(vp, 2, 1, "Predicted Urine Output :  " + mass(g.TotalUrineOutput));
    cell(vp, 3, 1, "Predicted Fecal Ouput :  " + mass(g.TotalFecalOutput));
    cell(vp, 5, 1, "Predicted Total Manure :  " + mass(g.TotalManure));
    endTable(vp, lineColumns(), 1);

    const auto grams = [&](float v) { return General::FormatValue(v, "0", settings); };
    const bool beef = g.BreedType == "Beef";
    const auto sum = [](float a, float b) { return static_cast<float>(static_cast<double>(a) + b); };
    startTable(vp, 6, 3, 7);
    cell(vp, 1, 1, "Nitrogen Excretion (g/d)");
    vp.TableCell(CellColSpan, 1, 1) = 3;
    cell(vp, 1, 4, "Phosphorus Excretion (g/d)");
    vp.TableCell(CellColSpan, 1, 4) = 3;
    const char* const parts[] = {"Fecal", "Urinary", "Total"};
    for (int c = 1; c <= 6; ++c) cell(vp, 2, c, parts[(c - 1) % 3]);
    cell(vp, 3, 1, grams(g.Total_Fecal_N));
    cell(vp, 3, 2, grams(g.Total_Urinary_N));
    cell(vp, 3, 3, grams(g.Total_N_Excretion));
    cell(vp, 3, 4, beef ? "N/A" : grams(sum(resultAt(g.MinFecal_x, 1), resultAt(g.MinFeedFecal_x, 1))));
    cell(vp, 3, 5, beef ? "N/A" : grams(sum(resultAt(g.MinUrinary_x, 1), resultAt(g.MinExcessUrinary_x, 1))));
    cell(vp, 3, 6, grams(g.P_Manure));
    vp.TableCell(CellColWidth) = vp.TextWidth(blanks(35));
    vp.TableCell(CellAlign, 1, 1, 3, 6) = 7;
    vp.EndTable();
    vp.AddParagraph(lineBreaks(3));
}

void aminoAcidRatios(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    CheckSpace(ctx, vp, 7, nullptr, false);
    vp.setFontSize(ctx.settings.BodyFontSize);
    vp.setFontBold(true);
    vp.AddParagraph("Amino Acid Ratios");
    vp.setFontBold(false);
    vp.AddParagraph("\r\n");
    PrintAminoAcidRatioTable(ctx, g, vp);
    vp.NewPage();
}

}  // namespace

bool PrintIntakeRows(const ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const auto line = [&](int row, int col, const char* label, float kilograms) {
        cell(vp, row, col, label + dailyMassText(ctx, kilograms, "0.0"));
    };
    line(1, 1, "Predicted Dry Matter Intake :  ", g.PredictedDMI);
    line(1, 2, "Predicted Maximum Forage Intake :  ", g.PredMaxForageIntake);
    line(2, 1, "Actual Dry Matter Intake :  ", g.ActualDMI);
    line(2, 2, "Entered Forage Intake :  ", g.ActualForageIntake);
    cell(vp, 3, 1, "");
    cell(vp, 3, 2, "");
    // The beef cow's milk is the model's prediction, the dairy cow's the user's entry.
    if (g.AnimalType == "Lactating Dairy Cow") {
        line(4, 2, "Entered Milk Production :  ", g.MilkProduction);
        return true;
    }
    if (g.AnimalType == "Lactating Beef Cow") {
        line(4, 2, "Predicted Milk Production :  ", g.MilkProduction);
        return true;
    }
    return false;
}

void DietEvaluationReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("DietEvaluationReport", [&] {
        const Simulation& sim = ctx.simulation;
        const std::string feedNameSample = widestFeedName(sim);
        const std::string simulationName = titleSimulationName(sim.SimulationName);

        RestoreOrientation(ctx, vp);
        if (vp.CurrentY() > vp.MarginTop()) vp.NewPage();
        CheckSpace(ctx, vp, 40, nullptr, true);

        vp.setFontUnderline(false);
        vp.setFontBold(true);
        vp.setFontSize(ctx.settings.BodyFontSize + 4);
        vp.AddParagraph("Diet Evaluation (" + Group.Name + ", " + simulationName + ", " + todayShortDate(ctx) +
                        ")");
        vp.setFontBold(false);
        vp.setFontSize(ctx.settings.BodyFontSize);
        vp.AddParagraph("\r\n\r\n");

        const ConcentrationTexts texts = buildConcentrationTexts(ctx, Group, false);
        nutrientsSuppliedAndRequired(ctx, Group, vp);
        intakeAndPerformance(ctx, Group, vp);
        concentrationsAndRumen(ctx, Group, vp, texts);
        concentrationsContinued(ctx, Group, vp, texts);
        feedCosts(ctx, Group, vp, asFedTotal(ctx, Group));
        predictedExcretion(ctx, Group, vp);
        aminoAcidRatios(ctx, Group, vp);
        PrintDietSummary(ctx, Group, vp, false, feedNameSample);
    });
}

}  // namespace vesk::reports::Report
