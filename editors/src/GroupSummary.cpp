#include "editors/GroupSummary.h"

#include <span>

#include "basic/BoundedArray.h"
#include "reports/Report.h"
#include "simulation/Helpers.h"

namespace vesk::editors {

namespace {

constexpr std::array<const char*, 9> kLactatingItems = {
    "Entered Milk",          "ME Allowable Milk",      "MP Allowable Milk",
    "AA Allowable Milk",     "Condition Score Change", "Rumen Nitrogen Balance",
    "Peptide Balance",       "Physically Effective NDF Bal.", "Predicted Dry Matter Intake"};
constexpr std::array<const char*, 8> kDryCowItems = {
    "ME Balance",      "MP Balance",     "First Limiting AA", "Condition Score Change", "Rumen Nitrogen Balance",
    "Peptide Balance", "Physically Effective NDF Bal.", "Predicted Dry Matter Intake"};
constexpr std::array<const char*, 9> kHeiferItems = {
    "Target ADG",        "ME Allowable Gain",      "MP Allowable Gain",
    "AA Allowable Gain", "First Limiting AA",      "Rumen Nitrogen Balance",
    "Peptide Balance",   "Physically Effective NDF Bal.", "Predicted Dry Matter Intake"};
constexpr std::array<const char*, 9> kGrowingItems = {
    "ME Allowable Gain",      "MP Allowable Gain", "AA Allowable Gain",
    "First Limiting AA",      "Rumen Nitrogen Balance", "Peptide Balance",
    "Physically Effective NDF Bal.", "Diet NEg",  "Predicted Dry Matter Intake"};

// Element i of a result array; 0 before the group's first run.
float element(const basic::BoundedArray<float>& a, int i) {
    return a.inBounds(i) ? a[i] : 0.0f;
}

}  // namespace

std::span<const char* const> defaultSummaryItems(std::string_view type) {
    if (type == "Lactating Dairy Cow" || type == "Lactating Beef Cow") return kLactatingItems;
    if (type == "Dry Cow") return kDryCowItems;
    if (type == "Replacement Heifer") return kHeiferItems;
    if (type == "Growing/Finishing") return kGrowingItems;
    return {};
}

std::string SumResStr(std::string_view item, const AnimalGroupClass& g, const ProgramSettings& settings, bool metric,
                      bool level1) {
    const float M = metric ? 1.0f : 2.20462f;
    const float E = metric ? 1.0f : static_cast<float>(1 / 2.20462);
    const std::string massUnit = metric ? " (kg/d)" : " (lb/d)";
    const std::string energyConc = metric ? " (Mcal/kg)" : " (Mcal/lb)";
    const std::string energyDM = metric ? " Mcal/kg DM" : " Mcal/lb DM";
    const bool pregnant = g.DaysPregnant > 0;
    const auto line = [&](const std::string& label, float value, const char* format, const std::string& unit) {
        return label + General::FormatValue(value, format, settings) + unit;
    };
    const int aa = static_cast<int>(g.FirstLimitAANum);

    if (item == "Total ME Concentration") return line("Total ME Concentration :  ", g.TotalMEConc * E, "0.00", energyConc);
    if (item == "Total NEm Concentration") return line("Total NEm Concentration :  ", g.TotalNEmConc * E, "0.00", energyConc);
    if (item == "Total NEl Concentration") return line("Total NEl Concentration :  ", g.TotalNElConc * E, "0.00", energyConc);
    if (item == "Total NEg Concentration") return line("Total NEg Concentration :  ", g.TotalNEgConc * E, "0.00", energyConc);
    if (item == "Diet ME") return line("Diet ME :  ", g.DietME * E, "0.00", energyDM);
    if (item == "Diet NEm") return line("Diet NEm :  ", g.DietNEm * E, "0.00", energyDM);
    if (item == "Diet NEl") return line("Diet NEl :  ", g.DietNEl * E, "0.00", energyDM);
    if (item == "Diet NEg") return line("Diet NEg :  ", g.DietNEg * E, "0.00", energyDM);
    if (item == "Target ADG")
        return line(pregnant ? "Target ADG (w/Preg.) :  " : "Target ADG :  ", g.TargetADGwConceptus * M, "0.00", massUnit);
    if (item == "ME Balance") return line("ME Balance :  ", element(g.MEDiff_x, 0), "0.0", " (Mcal/d)");
    if (item == "MP Balance") return line("MP Balance :  ", element(g.MPDiff_x, 0), "0", " (g/d)");
    if (item == "Physically Effective NDF Bal.") return line("pef Balance :  ", g.eNDFDiff * M, "0.0", massUnit);
    if (item == "Entered Milk") return line("Entered Milk :  ", g.MilkProduction * M, "0.0", massUnit);
    if (item == "ME Allowable Milk") return line("ME Allowable Milk :  ", g.MEAllowableMilk * M, "0.0", massUnit);
    if (item == "MP Allowable Milk") return line("MP Allowable Milk :  ", g.MPAllowableMilk * M, "0.0", massUnit);
    if (item == "AA Allowable Milk") {
        if (aa != 0 && aa != 1) return "";
        const std::string name = aa == 0 ? "MET" : "LYS";
        if (level1) return name + " Allowable Milk :  N/A";
        return line(name + " Allowable Milk :  ", g.AAAllowableMilk * M, "0.0", massUnit);
    }
    if (item == "Average Daily Gain") {
        if (g.AnimalType == "Growing/Finishing") return "";
        return line("Target Average Daily Gain :  ", g.ADG * M, "0.00", massUnit);
    }
    if (item == "ME Allowable Gain")
        return line(pregnant ? "ME Allow. Gain (w/Preg.) :  " : "ME Allowable Gain :  ", g.MEAllowableGain * M, "0.00",
                    massUnit);
    if (item == "MP Allowable Gain")
        return line(pregnant ? "MP Allow. Gain (w/Preg.) :  " : "MP Allowable Gain :  ", g.MPAllowableGain * M, "0.00",
                    massUnit);
    if (item == "AA Allowable Gain") {
        if (aa != 0 && aa != 1) return "";
        const std::string name = aa == 0 ? "MET" : "LYS";
        if (level1) return name + (pregnant ? " Allow. Gain (w/Preg) :  N/A" : " Allowable Gain :  N/A");
        return line(name + (pregnant ? " Allow. Gain (w/Preg.) :  " : " Allowable Gain :  "), g.AAAllowableGain * M,
                    "0.00", massUnit);
    }
    if (item == "First Limiting AA") {
        if (level1) return "No Amino Acid Output For Level 1";
        return line(reports::Report::AminoAcidName(aa) + " Balance :  ", g.FirstLimitAA, "0", " (g/d)");
    }
    if (item == "Second Limiting AA") {
        if (level1) return "No Amino Acid Output For Level 1";
        return line(reports::Report::AminoAcidName(static_cast<int>(g.SecondLimitAANum)) + " Balance :  ", g.SecondLimitAA, "0",
                    " (g/d)");
    }
    if (item == "Predicted Dry Matter Intake") return line("Pred. DMI :  ", g.PredictedDMI * M, "0.00", massUnit);
    if (item == "Actual Dry Matter Intake") return line("Actual DMI :  ", g.ActualDMI * M, "0.00", massUnit);
    if (item == "Condition Score Change") return g.CondScoreMsg;
    if (item == "DMI/Maintenance DMI") return line("", g.DMIvsDMIMaint, "0.0", " x Maintenance");
    if (item == "Predicted Ruminal pH") return line("Rumen pH :  ", g.PredRuminalpH, "0.00", "");
    if (item == "Peptide Balance") {
        if (level1) return "Peptide Balance :  N/A";
        return line("Peptide Balance :  ", g.PeptideBal, "0", " (g/d)");
    }
    if (item == "Rumen Nitrogen Balance") return line("Rumen N Balance :  ", g.RuminalNBal, "0", " (g/d)");
    if (item == "Nitrogen Balance") return line("Nitrogen Balance :  ", g.TotalNBalance, "0", " (g/d)");
    if (item == "DIP") return line("Total DIP :  ", g.TotalDIP * 100, "0.0", " (% CP)");
    if (item == "Soluble Protein") return line("Soluble Protein :  ", g.SolProtein * 100, "0.0", " (% CP)");
    if (item == "Total NFC") return line("Total NFC in Ration :  ", g.TotalNFCinRation * 100, "0.0", " (% DM)");
    if (item == "Total Fat") return line("Total Fat in Ration :  ", g.TotalFatinRation * 100, "0.0", " (% DM)");
    if (item == "Net Methionine Requirement" || item == "Net Lysine Requirement") {
        const int i = item == "Net Methionine Requirement" ? 0 : 1;
        const std::string label = i == 0 ? "Net Methionine Requirement :  " : "Net Lysine Requirement :  ";
        const float req = element(g.AAReq_x, i);
        if (level1 || !(req > 0)) return label + "N/A";
        const float value = 100 * (1 + (element(g.AAA_x, i) - req) / req);
        return line(label, value, "0", "%");
    }
    if (item == "Individual Ration Cost") return line("Ration Cost :  ", g.TotalIndFeedCost, "Currency", " ($/hd/d)");
    if (item == "Group Ration Cost") return line("Group Ration Cost :  ", g.TotalGrpFeedCost, "Currency", " ($/d)");
    if (item == "Fecal Output") return line("Fecal Output :  ", g.TotalFecalOutput * M, "0.00", massUnit);
    if (item == "Urine Output") return line("Urine Output :  ", g.TotalUrineOutput * M, "0.00", massUnit);
    if (item == "Total Manure Output") return line("Total Manure :  ", g.TotalManure * M, "0.00", massUnit);
    if (item == "Total Nitrogen Excretion") return line("Total N Excretion :  ", g.Total_N_Excretion, "0", " (g/d)");
    if (item == "Total Phosphorus Excretion") return line("Total P Excretion :  ", g.P_Manure, "0", " (g/d)");
    return "";
}

void FillSummaryResults(SummaryLines& lines, float totalDMFed, const AnimalGroupClass& g, ProgramSettings& settings,
                        bool metric, bool level1) {
    if (settings.DefaultSummaryByAnimalType) {
        const auto items = defaultSummaryItems(g.AnimalType);
        for (size_t i = 0; i < items.size(); ++i) settings.SummaryResultItems[i] = items[i];
    }
    lines.centred.fill(false);
    if (totalDMFed != 0) {
        for (size_t i = 0; i < 9; ++i)
            lines.captions[i] = SumResStr(settings.SummaryResultItems[i], g, settings, metric, level1);
    } else {
        lines.captions.fill("");
        lines.captions[3] = "No Ration Specified";
        lines.captions[4] = "Cannot Run Computations";
        lines.centred[3] = lines.centred[4] = true;
    }
}

}  // namespace vesk::editors
