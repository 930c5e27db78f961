// The requirement reports of one group: lactation, maintenance, pregnancy, target weights,
// growth, body reserves, amino acids, minerals, mineral balances and predicted intake.

#include "reports/RequirementReports.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "basic/NumberText.h"
#include "ReportLines.h"
#include "reports/Report.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::CellColSpan;
using document::CellForeColor;
using document::ReportDocument;
using lines::cell;
using lines::fitSamples;
using lines::fmt;

// A unit factor held as a single, like the record values it converts, so a converted figure
// rounds the same in every report.
float single(double v) {
    return static_cast<float>(v);
}

// Energy per kg of dry matter in Mcal or MJ, per kg or per lb, and its unit word.
float energyDensityFactor(const ReportContext& ctx) {
    const double e = ctx.simulation.CalorieUnits ? 1.0 : units::kMegajoulesPerMegacalorie;
    return single(ctx.simulation.MetricUnits ? e : e / units::kPoundsPerKilogram);
}
std::string energyDensityWord(const ReportContext& ctx) {
    return std::string(ctx.simulation.CalorieUnits ? "Mcal" : "MJ") +
           (ctx.simulation.MetricUnits ? "/kg" : "/lb");
}

// The paragraph label & value & unit & the line ends.
void line(ReportDocument& vp, const std::string& label, const std::string& value, const std::string& unit,
          int breaks) {
    vp.AddParagraph(label + value + unit + lineBreaks(breaks));
}

// The plain decimal text a value is joined to its label with: a blank before a number that is
// not negative, no 0 before the point.
std::string plain(float v) {
    return lines::plainNumber(v);
}

// A landscape report that follows another one stays landscape on a new page: turning back to
// the saved orientation first would leave an empty page of the other kind between the two.
void openLandscape(ReportContext& ctx, ReportDocument& vp) {
    if (ctx.OrientationChanged) {
        vp.NewPage();
        ctx.OrientationChanged = false;
        return;
    }
    TurnToLandscape(ctx, vp);
}

}  // namespace

// ---------------------------------------------------------------- Lactation Requirements

void LactationReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("LactationReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const bool mcal = ctx.simulation.CalorieUnits;
        const float mass = massFactor(metric);
        const double yieldFactor = metric ? 1.0 : units::kPoundsPerKilogram;
        const std::string yieldUnit = metric ? "kg/d" : "lb/d";
        const float energy = energyFactor(mcal);
        const std::string energyUnit = mcal ? " Mcal/d" : " MJ/d";
        const std::string me =
            "ME Requirement for Lactation :  " + fmt(ctx, g.MELact * energy, ctx.EnergyFormat) + energyUnit;
        const std::string mp = "MP Requirement for Lactation :  " + fmt(ctx, g.MPLact, "0") + " g/d";
        const std::string peak =
            "Peak Milk Yield :  " + fmt(ctx, times(g.PKYD, yieldFactor), "0.0") + " " + yieldUnit;
        const std::string adjusted =
            "Adjusted Peak Milk Yield :  " + fmt(ctx, times(g.PKYDAdj, yieldFactor), "0.0") + " " + yieldUnit;
        const std::string milk =
            "Milk Yield :  " + fmt(ctx, times(g.MilkYield, yieldFactor), "0.0") + "  " + yieldUnit;

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 18, nullptr, true);
        ReportTitle(ctx, vp, "Lactation Requirements");
        lines::heading(vp, "Major Inputs Used to Compute Lactation Requirements");
        line(vp, "Milk Production :  ", fmt(ctx, g.MilkProduction * mass, "0.0"), metric ? " (kg)" : " (lb)", 1);
        line(vp, "Milk Fat :  ", fmt(ctx, g.MilkFat, "0.00"), "%", 1);
        line(vp, "Milk Protein :  ", fmt(ctx, g.MilkProtein, "0.00"), "%", 0);
        vp.AddParagraph(lineBreaks(3));
        vp.setFontSize(ctx.settings.BodyFontSize);
        lines::heading(vp, "Calculation of Lactation Requirements");
        startTable(vp, 2, 3);
        lines::widthText(vp, 1, "3.5in");
        lines::widthText(vp, 2, "3.5in");
        cell(vp, 1, 1, me);
        cell(vp, 1, 2, peak);
        cell(vp, 2, 1, mp);
        cell(vp, 2, 2, adjusted);
        cell(vp, 3, 1, milk);
        vp.EndTable();
        vp.AddParagraph(lineBreaks(4));
    });
}

// ---------------------------------------------------------------- Maintenance Requirements

void MaintenanceReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("MaintenanceReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const bool mcal = ctx.simulation.CalorieUnits;
        const float energy = energyFactor(mcal);
        const float mass = massFactor(metric);
        const float energyDensity = energyDensityFactor(ctx);
        const float area = metric ? 1.0f : single(units::kFeetPerMetre * units::kFeetPerMetre);
        const float insulationFactor = mcal ? 1.0f : single(1.0 / units::kMegajoulesPerMegacalorie);
        const std::string perDay = mcal ? " (Mcal/d)" : " (MJ/d)";
        const std::string basalUnit = mcal ? " (Mcal/d/kg/SBW^0.75)" : " (MJ/d/kg/SBW^0.75)";
        const std::string density = " (" + energyDensityWord(ctx) + ")";
        const std::string insulation = mcal ? " (deg C/Mcal/m^2/d)" : " (deg C/MJ/m^2/d)";
        const std::string& ef = ctx.EnergyFormat;

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 17, nullptr, true);
        ReportTitle(ctx, vp, "Maintenance Requirements");
        lines::heading(vp, "Metabolizable Protein Requirements");

        const std::string fpn = fmt(ctx, g.FPN, "0");
        const std::string upa = fmt(ctx, g.UPA, "0");
        std::vector<std::string> samples = {"Metabolic Fecal Protein :       " + fpn + " (g/d)",
                                            "Urinary Protein :      " + upa + " (g/d)"};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 2);
        cell(vp, 1, 1, "Scurf Protein :  " + fmt(ctx, g.SPA, "0") + " (g/d)");
        cell(vp, 1, 2, "Urinary Protein :  " + upa + " (g/d)");
        cell(vp, 2, 1, "Metabolic Fecal Protein :  " + fpn + " (g/d)");
        endTable(vp, samples);
        vp.AddParagraph(lineBreaks(1));

        samples = {"Pregnancy      ", "Lactation      ", "Maintenance    ", "Growth         ",
                   "Total          "};
        fitSamples(ctx, vp, samples);
        startTable(vp, 5, 3, 7);
        cell(vp, 1, 1, "Metabolizable Protein Requirements (g/d)");
        vp.TableCell(CellColSpan, 1, 1) = 5;
        const char* functions[] = {"Pregnancy", "Lactation", "Maintenance", "Growth", "Total"};
        const float mpValues[] = {g.MPPreg, g.MPLact, g.MPMaint, g.MPGrowth, g.MPTotal};
        for (int k = 0; k < 5; ++k) {
            cell(vp, 2, k + 1, functions[k]);
            cell(vp, 3, k + 1, fmt(ctx, mpValues[k], "0"));
        }
        lines::align(vp, 3, 5, 7);
        endTable(vp, samples, 1);
        vp.AddParagraph("(Supplied - Required) MP  :  " + fmt(ctx, g.MPTotalDiff, "0") + " (g/d)");
        vp.AddParagraph(lineBreaks(4));

        lines::section(ctx, vp, 18, "Computations for Net Energy for Maintenance (Without Stress)");
        line(vp, "     Basal Metabolism Requirement :  ", fmt(ctx, g.a1 * energy, mcal ? "0.0000" : "0.0"),
             basalUnit, 1);
        line(vp, "     Previous Month's Adjusted (for Humidity and Sunlight) Average Temperature :  ",
             fmt(ctx, g.TpAdj, "0.0"), " (deg. C)", 1);
        line(vp,
             "     Maintenance Adjustment for Previous Temperature Effect :  ", fmt(ctx, g.a2 * energy, "0.000"),
             basalUnit, 1);
        line(vp, "     Energy Spent Standing :  ", fmt(ctx, g.STAND, "0.0"), " (kcal/d)", 1);
        line(vp, "     Energy Spent Changing Position :  ", fmt(ctx, g.PSCHANGE, "0.0"), " (kcal/d)", 1);
        line(vp, "     Energy Spent Walking on Flat Ground :  ", fmt(ctx, g.FLATDISTANCE, "0.0"), " (kcal/d)",
             1);
        line(vp, "     Energy Spent Walking on Sloped Ground :  ", fmt(ctx, g.SLOPEDDISTANCE, "0.0"),
             " (kcal/d)", 1);
        line(vp, "     Activity Requirement for Standing, Changing Position and Walking :  ",
             fmt(ctx, g.ACT, "0.00"), " (Mcal/d)", 2);
        vp.setFontItalic(true);
        line(vp, "Net Energy for Maintenance Requirement (With Activity, Without Stress) :  ",
             fmt(ctx, g.NEm_NS * energy, mcal ? "0.00" : "0.0"), perDay, 1);
        vp.setFontItalic(false);
        vp.AddParagraph(lineBreaks(4));

        lines::section(ctx, vp, 11, "Computations for Net Energy for Maintenance (With Stress)");
        line(vp, "     Additive Effect on NEm Multiplier :  ", fmt(ctx, g.NEmAdditive, "0.0"), "", 1);
        line(vp, "     Condition Score Effect on NEm Multiplier :  ", fmt(ctx, g.NEm_CS, "0.0"), "", 1);
        line(vp, "     Net Energy Value of Diet for Maintenance :  ", fmt(ctx, g.NEma * energyDensity, ef), density, 1);
        line(vp,
             "     Dry Matter Intake Required for Maintenance (No Stress) :  ", fmt(ctx, g.Im_NS * mass, "0.00"),
             metric ? " (kg/d)" : " (lb/d)", 1);
        line(vp, "     Diet Net Energy Concentration for Gain :  ", fmt(ctx, g.NEga * energyDensity, ef), density, 1);
        line(vp, "     Net Energy Available for Production :  ", fmt(ctx, g.NEFP * energy, ef), perDay, 1);
        vp.AddParagraph(lineBreaks(3));

        lines::section(ctx, vp, 18, "Environmental Stress Calculations");
        line(vp, "     Surface Area :  ", fmt(ctx, g.SA * area, "0.00"), metric ? " (m^2)" : " (ft^2)", 1);
        line(vp, "     Heat Production :  ", fmt(ctx, g.HE * energy, ef), mcal ? " (Mcal/m^2/d)" : " (MJ/m^2/d)",
             1);
        line(vp, "     Mud Adjustment Factor for External Insulation :  ", fmt(ctx, g.MudAdj, "0.00"), "", 1);
        line(vp, "     Hide Adjustment Factor for External Insulation :  ", fmt(ctx, g.HideAdj, "0.00"), "",
             1);
        line(vp, "     External Insulation :  ", fmt(ctx, g.EI * insulationFactor, "0.00"), insulation, 1);
        line(vp, "     Tissue (Internal) Insulation :  ", fmt(ctx, g.TI * insulationFactor, "0.00"), insulation, 1);
        line(vp, "     Total Insulation :  ", fmt(ctx, g.INSUL * insulationFactor, "0.00"), insulation, 1);
        line(vp, "     Lower Critical Temperature :  ", fmt(ctx, g.LCT, "0.0"), " (deg C)", 1);
        line(vp, "     Metabolizable Energy Required for Cold Stress :  ", fmt(ctx, g.MEcs * energy, ef), perDay,
             1);
        line(vp, "     Net Energy Required for Cold Stress :  ", fmt(ctx, g.NEmcs * energy, ef), perDay, 1);
        line(vp, "     Heat Stress Multiplier :  ", fmt(ctx, g.NEmhs, "0.00"), "", 2);
        vp.setFontItalic(true);
        line(vp, "Net Energy Required for Maintenance (With Stress) :  ", fmt(ctx, g.NEMaint * energy, ef), perDay,
             1);
        line(vp, "Metabolizable Energy Required for Maintenance, With Stress (No Urea Cost) :  ",
             fmt(ctx, g.MEm_WO_Urea * energy, ef), perDay, 2);
        vp.setFontItalic(false);
        vp.AddParagraph(lineBreaks(3));

        lines::section(ctx, vp, 13, "Adjustment for Dietary Protein");
        line(vp, "Excess MP Nitrogen :  ", fmt(ctx, g.ExcessMP_N, "0.00"), " (g/d)", 1);
        // A ration without nitrogen has no share to show.
        const std::optional<float> recycledShare =
            g.N_Feed_Total != 0 ? Quotient(static_cast<double>(g.RecycledN * 100), g.N_Feed_Total)
                                : std::nullopt;
        line(vp, "Recycled Urea Nitrogen :  ", fmt(ctx, g.RecycledN, "0.0"),
             " g/d (" + (recycledShare ? fmt(ctx, *recycledShare, "0.0") + "%" : std::string("N/A")) +
                 " of N intake)",
             1);
        line(vp, "Rumen N Balance :  ", fmt(ctx, g.RuminalNBal, "0.00"), " (g/d)", 1);
        line(vp, "Peptide Balance :  ", fmt(ctx, g.PEPBAL, "0.00"), " (g/d)", 1);
        line(vp, "ME Urea Cost :  ", fmt(ctx, g.UREA * energy, ef), perDay, 2);
        vp.setFontItalic(true);
        line(vp, "Total ME Required for Maintenance with Urea cost:  ", fmt(ctx, g.MEm * energy, ef), perDay, 0);
        vp.setFontItalic(false);
        vp.AddParagraph(lineBreaks(4));

        lines::section(ctx, vp, 6, "Miscellaneous Factors");
        line(vp, "Dry Matter Intake Required for Maintenance :  ", fmt(ctx, g.Im * mass, "0.00"),
             metric ? " (kg/d)" : " (lb/d)", 1);
        line(vp, "Net Energy Content of Diet Available for Gain :  ", fmt(ctx, g.RE * energy, ef), perDay, 1);
    });
}

// ---------------------------------------------------------------- Pregnancy Requirements

void PregnancyReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("PregnancyReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const bool mcal = ctx.simulation.CalorieUnits;
        const float mass = massFactor(metric);
        const float energy = energyFactor(mcal);

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 20, nullptr, true);
        ReportTitle(ctx, vp, "Pregnancy Requirements");
        lines::heading(vp, "Major Inputs Used to Compute Pregnancy Requirements");
        line(vp, "Days Pregnant :  ", fmt(ctx, static_cast<float>(g.DaysPregnant), "0"), " (days)", 1);
        line(vp, "Expected Calf Birth Weight :  ", fmt(ctx, g.CBW * mass, "0.00"), metric ? " (kg)" : " (lb)",
             1);
        line(vp, "Breed :  ", g.Breed, "", 0);
        vp.AddParagraph(lineBreaks(3));
        vp.setFontSize(ctx.settings.BodyFontSize);
        lines::heading(vp, "Calculation of Pregnancy Requirements");
        startTable(vp, 2, 2);
        lines::widthText(vp, 1, "3.5in");
        lines::widthText(vp, 2, "3.5in");
        cell(vp, 1, 1, "Average Daily Gain for Pregnancy :  " + fmt(ctx, g.ADGPreg, "0") + " g/d");
        cell(vp, 1, 2,
             "ME Requirement for Pregnancy :  " + fmt(ctx, g.MEPreg * energy, ctx.EnergyFormat) +
                 (mcal ? " Mcal/d" : " MJ/d"));
        cell(vp, 2, 1,
             "Conceptus and Tissue Weight :  " + fmt(ctx, g.CW * mass, "0") + (metric ? " kg" : " lb"));
        cell(vp, 2, 2, "MP Requirement for Pregnancy :  " + fmt(ctx, g.MPPreg, "0") + " g/d");
        vp.EndTable();
        vp.AddParagraph(lineBreaks(3));
    });
}

// ---------------------------------------------------------------- Target Weights

void TargetWeightsReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("TargetWeightsReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const float mass = massFactor(metric);
        const std::string unit = metric ? " (kg)" : " (lb)";

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 32, nullptr, true);
        ReportTitle(ctx, vp, "Target Weights and Target Average Daily Gain");
        lines::heading(vp, "Inputs Used to Compute Target Weights");
        const std::vector<std::string> samples = {blanks(75), blanks(75)};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 4);
        cell(vp, 1, 1, "Animal Type :  " + g.AnimalType);
        cell(vp, 2, 1, "Age :  " + plain(g.Age) + " (months)");
        cell(vp, 3, 1, "Body Weight :  " + fmt(ctx, g.SBW * mass, "0") + unit);
        cell(vp, 4, 1, "Mature Weight :  " + fmt(ctx, g.MW * mass, "0") + unit);
        cell(vp, 1, 2, "Days Pregnant :  " + basic::Str(g.DaysPregnant) + " (days)");
        cell(vp, 2, 2, "Calving Interval :  " + plain(g.CalvingInterval) + " (months)");
        cell(vp, 3, 2, "Age at First Calving :  " + plain(g.AgeAtFirstCalving) + " (months)");
        lines::align(vp, 4, 2, 6);
        endTable(vp, samples, 2);

        if (g.AnimalType == "Growing/Finishing") {
            vp.AddParagraph("Target Weights output not applicable for Growing/Finishing animals.");
            return;
        }

        lines::section(ctx, vp, 0, "Calculation of Target Weight and Age");
        startTable(vp, 3, 6, 7);
        cell(vp, 1, 1, "Reproductive Status");
        cell(vp, 1, 2, "Age (mon)");
        cell(vp, 1, 3, std::string("Target Weight (") + (metric ? "kg" : "lb") + ")");
        const struct {
            const char* label;
            float age, weight;
        } targets[] = {{"1st Lactation", g.Age1stCalf, g.TW1stCalf},
                       {"2nd Lactation", g.Age2ndCalf, g.TW2ndCalf},
                       {"3rd Lactation", g.Age3rdCalf, g.TW3rdCalf},
                       {"4th Lactation", g.Age4thCalf, g.TW4thCalf},
                       {"1st Breeding", g.Age1stBred, g.TW1stBred}};
        int r = 2;
        for (const auto& t : targets) {
            cell(vp, r, 1, t.label);
            cell(vp, r, 2, fmt(ctx, t.age, "0.00"));
            cell(vp, r, 3, fmt(ctx, t.weight * mass, "0"));
            ++r;
        }
        lines::align(vp, 6, 3, 7);
        for (int c = 1; c <= 3; ++c) vp.TableCell(document::CellColWidth, 0, c) = 3000;
        vp.EndTable();
        vp.AddParagraph(lineBreaks(3));

        lines::section(ctx, vp, 0, "Calculation of Target Daily Gain");
        startTable(vp, 2, 6, 7);
        cell(vp, 1, 1, "Period");
        cell(vp, 1, 2, std::string("Target Daily Gain (") + (metric ? "kg/d" : "lb/d") + ")");
        const struct {
            const char* label;
            float gain;
        } gains[] = {{"Pre-Breeding", g.ADGPreBred},
                     {"Post-Breeding", g.ADG1stBred},
                     {"1st Lactation", g.ADG1stCalf},
                     {"2nd Lactation", g.ADG2ndCalf},
                     {"3rd Lactation", g.ADG3rdCalf}};
        r = 2;
        for (const auto& x : gains) {
            cell(vp, r, 1, x.label);
            cell(vp, r, 2, fmt(ctx, x.gain * mass, "0.00"));
            ++r;
        }
        lines::align(vp, 6, 2, 7);
        for (int c = 1; c <= 2; ++c) vp.TableCell(document::CellColWidth, 0, c) = 3000;
        vp.EndTable();
        vp.AddParagraph(lineBreaks(2));
    });
}

// ---------------------------------------------------------------- Growth Requirements

void GrowthReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("GrowthReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const bool mcal = ctx.simulation.CalorieUnits;
        const float mass = massFactor(metric);
        const std::string weightUnit = metric ? " (kg)" : " (lb)";
        const std::string dailyUnit = metric ? " (kg/d)" : " (lb/d)";
        const float energyDensity = energyDensityFactor(ctx);
        const std::string density = " (" + energyDensityWord(ctx) + ")";
        // Daily energies: the field in Mcal, or times 4.1868 in MJ with one decimal.
        const auto energy = [&](float mcalValue, const char* mcalPattern) {
            return mcal ? fmt(ctx, mcalValue, mcalPattern) + " (Mcal/d)"
                        : fmt(ctx, mcalValue * kMJPerMcal, "0.0") + " (MJ/d)";
        };

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 29, nullptr, true);
        ReportTitle(ctx, vp, "Growth Requirements");
        lines::heading(vp, "Major Inputs Affecting Calculation of Growth Requirements");
        const std::vector<std::string> samples = {blanks(75), blanks(75), ""};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 4);
        cell(vp, 1, 1, "Animal Type :  " + g.AnimalType);
        cell(vp, 2, 1, "Age :  " + plain(g.Age) + " (months)");
        cell(vp, 3, 1, "Body Weight :  " + fmt(ctx, g.SBW * mass, "0") + weightUnit);
        cell(vp, 4, 1, "Mature Weight :  " + fmt(ctx, g.MW * mass, "0") + weightUnit);
        cell(vp, 1, 2, "Dry Matter Intake :  " + fmt(ctx, g.TotalDMFed * mass, "0.00") + weightUnit);
        cell(vp, 2, 2, "Diet ME :  " + fmt(ctx, g.TotalMEConc * energyDensity, ctx.EnergyFormat) + density);
        cell(vp, 3, 2, "Diet NEm :  " + fmt(ctx, g.TotalNEmConc * energyDensity, ctx.EnergyFormat) + density);
        cell(vp, 4, 2, "Diet NEg :  " + fmt(ctx, g.TotalNEgConc * energyDensity, ctx.EnergyFormat) + density);
        lines::align(vp, 4, 2, 6);
        setColumnWidths(vp, std::span(samples).first(2));
        vp.EndTable();

        vp.AddParagraph(lineBreaks(3));
        lines::section(ctx, vp, 0, "Calculation of Growth Requirements");
        line(vp, "EQSBW :  ", fmt(ctx, g.EQSBW * mass, "0"), weightUnit, 1);
        if (!isGrowing(g.AnimalType)) {
            line(vp, "EQEBW : ", fmt(ctx, g.EQEBW * mass, "0"), weightUnit, 1);
            line(vp, "Target ADG w/o Conceptus :  ", fmt(ctx, g.TargetADGwoConceptus * mass, "0.00"), dailyUnit,
                 1);
            line(vp, "EBG :  ", fmt(ctx, g.EBG * mass, "0.00"), dailyUnit, 1);
        }
        vp.AddParagraph(lineBreaks(1));
        line(vp, "NE Required for Maintenance :  ", energy(g.NEMaint, "0.00"), "", 1);
        line(vp, "ME Required for Maintenance :  ", energy(g.MEm, "0.00"), "", 2);
        line(vp, "Dry Matter Intake Required for Maintenance :  ", fmt(ctx, g.Im * mass, "0.00"), dailyUnit, 1);
        line(vp, "Dry Matter Available for Growth :  ", fmt(ctx, (g.TotalDMFed - g.Im - g.Ip) * mass, "0.00"),
             dailyUnit, 2);
        line(vp, "Net Energy Available for Growth :  ", energy(g.RE, "0.00"), "", 1);
        line(vp, "Metabolizable Energy Required for Growth  :  ", energy(g.MEGrowth, "0.00"), "", 2);
        line(vp, "ME Allowable Gain (w/o Pregnancy) :  ", fmt(ctx, g.SWG * mass, "0.00"), dailyUnit, 1);
        line(vp, "ME Allowable Gain (with Pregnancy) :  ", fmt(ctx, g.MEAllowableGain * mass, "0.00"), dailyUnit,
             1);
        line(vp, "ME Mammogenesis :  ", energy(g.MEMammogenesis, "0.0"), "", 1);
        line(vp, "(Maintenance + Growth) ME Requirement  :  ", energy(g.MEm + g.MEGrowth, "0.0"), "", 2);
        line(vp, "Protein in Gain :  ", fmt(ctx, g.MPGrowth * g.ProteinInGainToMPg, "0"), " (g/d)", 1);
        line(vp, "Efficiency of MP for Growth :  ", fmt(ctx, g.ProteinInGainToMPg * 100, "0.0"), "%", 1);
        line(vp, "Metabolizable Protein Required for Growth  :  ", fmt(ctx, g.MPGrowth, "0"), " (g/d)", 1);
        line(vp, "MP Mammogenesis :  ", fmt(ctx, g.MPMammogenesis, "0"), " (g/d)", 1);
        line(vp, "Metabolizable Protein Required for Maintenance :  ", fmt(ctx, g.MPMaint, "0"), " (g/d)", 1);
        line(vp, "(Maintenance + Growth) MP Requirement  :  ", fmt(ctx, g.MPMaint + g.MPGrowth, "0"),
             " (g/d)", 0);
    });
}

// ---------------------------------------------------------------- Body Reserves

void BodyReservesReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("BodyReservesReport", [&] {
        static constexpr std::array<const char*, 9> kFactors = {"0.726", "0.794", "0.863", "0.931", "1.000",
                                                                "1.069", "1.137", "1.206", "1.274"};
        const bool metric = ctx.simulation.MetricUnits;
        const bool mcal = ctx.simulation.CalorieUnits;
        const float mass = massFactor(metric);
        const std::string u = metric ? "kg" : "lb";
        const float energy = energyFactor(mcal);
        const std::string t = mcal ? " (Mcal)" : " (MJ)";

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 38, nullptr, true);
        ReportTitle(ctx, vp, "Body Reserves");
        lines::heading(vp, "Inputs Used to Compute Body Reserves");
        vp.AddParagraph("Shrunk Body Weight :  " + fmt(ctx, g.SBW * mass, "0") + " (" + u + ")" + lineBreaks(1));
        vp.AddParagraph("Condition Score :  " + fmt(ctx, g.BreedType == "Beef" ? g.CS9 : g.CS5, "0.0") +
                        lineBreaks(1));
        vp.AddParagraph(lineBreaks(2));
        lines::section(ctx, vp, 0, "Calculation of Body Reserves Changes");

        const std::vector<std::string> headers = {"Condition Score    ",
                                                  "CS Factor    ",
                                                  "EBW (" + u + ")    ",
                                                  "AF   ",
                                                  "AP   ",
                                                  "TF (" + u + ")    ",
                                                  "TP (" + u + ")    ",
                                                  "TE" + t,
                                                  ""};
        fitSamples(ctx, vp, headers);
        startTable(vp, 8, 10, 7);
        for (int c = 1; c <= 8; ++c) {
            vp.TableCell(document::CellColWidth, 0, c) =
                vp.TextWidth(headers[static_cast<size_t>(c - 1)] + blanks(4));
            cell(vp, 1, c, headers[static_cast<size_t>(c - 1)]);
        }
        const bool dairy = g.BreedType == "Dairy";
        for (int i = 1; i <= 9; ++i) {
            const int r = i + 1;
            cell(vp, r, 1, fmt(ctx, dairy ? i / 2.0f + 0.5f : static_cast<float>(i), "0.0"));
            cell(vp, r, 2, kFactors[static_cast<size_t>(i - 1)]);
            cell(vp, r, 3, fmt(ctx, resultAt(g.EBW_CS_x, i) * mass, "0.0"));
            cell(vp, r, 4, fmt(ctx, resultAt(g.AF_CS_x, i), "0.0"));
            cell(vp, r, 5, fmt(ctx, resultAt(g.AP_CS_x, i), "0.0"));
            cell(vp, r, 6, fmt(ctx, resultAt(g.TF_CS_x, i) * mass, "0.0"));
            cell(vp, r, 7, fmt(ctx, resultAt(g.TP_CS_x, i) * mass, "0.0"));
            cell(vp, r, 8, fmt(ctx, resultAt(g.TE_CS_x, i) * energy, "0.0"));
        }
        lines::align(vp, 10, 8, 7);
        vp.EndTable();
        vp.AddParagraph(lineBreaks(2));

        const auto weight = [&](float v) { return fmt(ctx, v * mass, "0.0") + "  " + u; };
        startTable(vp, 2, 9);
        lines::widthText(vp, 1, "3.5in");
        lines::widthText(vp, 2, "3.5in");
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 2; ++c) cell(vp, r, c, "");
        cell(vp, 1, 1, "Empty Body Weight :  " + weight(g.EBW));
        cell(vp, 1, 2, "EBW at an Average Condition Score :  " + weight(g.CS5EBW));
        cell(vp, 3, 1, "Proportion of Empty Body Fat (AF) :  " + fmt(ctx, g.AF, "0.00"));
        cell(vp, 3, 2, "Total Body Fat (TF) :  " + weight(g.TF));
        cell(vp, 4, 1, "Proportion of Empty Body Protein (AP) :  " + fmt(ctx, g.AP, "0.00"));
        cell(vp, 4, 2, "Total Body Protein (TP) :  " + weight(g.TP));
        cell(vp, 6, 1, "Total Energy Reserves (TE) :  " + fmt(ctx, g.TE * energy, ctx.EnergyFormat) + t);
        cell(vp, 8, 1, "Energy to Lose 1 CS :  " + fmt(ctx, g.Lose1CS * energy, "0") + t);
        cell(vp, 9, 1, "Energy to Gain 1 CS :  " + fmt(ctx, g.Gain1CS * energy, "0") + t);
        vp.setTableBorder(0);
        vp.EndTable();
        vp.AddParagraph(lineBreaks(4));
    });
}

// ---------------------------------------------------------------- Amino Acid Supply and Requirements

void AminoAcidsReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("AminoAcidsReport", [&] {
        const float small = ctx.settings.BodyFontSize - 2;
        const auto subheading = [&](const std::string& text) {
            vp.setFontUnderline(true);
            vp.AddParagraph(text + lineBreaks(1));
            vp.setFontUnderline(false);
            vp.AddParagraph(lineBreaks(1));
            vp.setFontSize(small);
        };
        const auto g0 = [&](float v) { return fmt(ctx, v, "0"); };
        const std::string name = "Phenylalanine" + blanks(7);
        // The ten amino acids from row `first`: the name, then each array's element.
        const auto aminoAcidRows = [&](int first,
                                       std::initializer_list<const basic::BoundedArray<float>*> arrays) {
            for (int i = 0; i <= 9; ++i) {
                cell(vp, first + i, 1, AminoAcidName(i));
                int c = 2;
                for (const auto* a : arrays) cell(vp, first + i, c++, g0(resultAt(*a, i)));
            }
        };

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 35, nullptr, true);
        ReportTitle(ctx, vp, "Amino Acid Supply and Requirements");

        subheading("Supply (g/d)");
        std::vector<std::string> samples = {name,
                                            "Escape       ",
                                            "Absorbed     ",
                                            "Escape       ",
                                            "Absorbed     ",
                                            "Escape       ",
                                            "Absorbed     ",
                                            ""};
        fitSamples(ctx, vp, samples);
        startTable(vp, 7, 12, 7);
        cell(vp, 1, 1, "Amino Acid");
        cell(vp, 1, 2, "Bacterial");
        cell(vp, 1, 4, "Feed");
        cell(vp, 1, 6, "Total Supplied ");
        for (int c : {2, 4, 6}) vp.TableCell(CellColSpan, 1, c) = 2;
        for (int c : {3, 5, 7}) cell(vp, 1, c, "");
        cell(vp, 2, 1, "");
        for (int c = 2; c <= 7; ++c) cell(vp, 2, c, c % 2 == 0 ? "Escape" : "Absorbed");
        aminoAcidRows(3, {&g.REBAA_x, &g.DIGBAA_x, &g.REFAA_x, &g.DIGFAA_x, &g.REAA_x, &g.AAA_x});
        lines::align(vp, 12, 7, 7);
        endTable(vp, samples, 3);

        vp.setFontSize(ctx.settings.BodyFontSize);
        subheading("Requirements (g/d)");
        samples = {name,         "Maintenance    ",     "Pregnancy    ",       "Milk     ",
                   "Growth    ", "Total Required     ", "Total Supplied     ", ""};
        fitSamples(ctx, vp, samples);
        startTable(vp, 7, 11, 7);
        const char* reqHeaders[] = {"Amino Acid", "Maintenance",    "Pregnancy",     "Milk",
                                    "Growth",     "Total Required", "Total Supplied"};
        for (int c = 1; c <= 7; ++c) cell(vp, 1, c, reqHeaders[c - 1]);
        aminoAcidRows(2, {&g.MPAA_x, &g.PPAA_x, &g.LPAA_x, &g.GPAA_x, &g.AAReq_x, &g.AAA_x});
        lines::align(vp, 11, 7, 7);
        endTable(vp, samples, 3);

        vp.setFontSize(ctx.settings.BodyFontSize);
        subheading("Net Requirements (Supplied - Required)");
        samples = {name,
                   "Total Supplied (g/d)" + blanks(5),
                   "Total Required (g/d)" + blanks(5),
                   "Balance (g/d)" + blanks(5),
                   "Balance (%)" + blanks(5),
                   ""};
        fitSamples(ctx, vp, samples);
        startTable(vp, 5, 11, 7);
        const char* balanceHeaders[] = {"Amino Acid", "Total Supplied (g/d)", "Total Required (g/d)",
                                        "Balance (g/d)", "Balance (%)"};
        for (int c = 1; c <= 5; ++c) cell(vp, 1, c, balanceHeaders[c - 1]);
        for (int i = 0; i <= 9; ++i) {
            const int r = i + 2;
            const float s = resultAt(g.AAA_x, i);
            const float req = resultAt(g.AAReq_x, i);
            const float balance = s - req;
            cell(vp, r, 1, AminoAcidName(i));
            cell(vp, r, 2, g0(s));
            cell(vp, r, 3, g0(req));
            cell(vp, r, 4, g0(balance));
            // Without a requirement there is no share of it to show.
            const std::optional<float> share = Quotient(balance, req);
            cell(vp, r, 5, share ? g0(100 * (1 + *share)) + "%" : std::string("N/A"));
        }
        lines::align(vp, 11, 5, 7);
        endTable(vp, samples, 3);
    });
}

// ---------------------------------------------------------------- Mineral Requirements

namespace {

constexpr std::array<const char*, 17> kNutrients = {"Ca", "P",  "Mg", "K",  "Na", "Cl",   "S",    "Co",  "Cu",
                                                    "I",  "Fe", "Mn", "Se", "Zn", "VitA", "VitD", "VitE"};

// Row 1: the names from column `first`; row 2: the four unit texts over their groups.
void nutrientHeader(ReportDocument& vp, int first, const std::array<std::string, 4>& unitTexts) {
    for (int i = 0; i < 17; ++i) cell(vp, 1, first + i, kNutrients[static_cast<size_t>(i)]);
    const int starts[] = {0, 7, 14, 16};
    const int spans[] = {7, 7, 2, 1};
    for (int k = 0; k < 4; ++k) {
        cell(vp, 2, first + starts[k], unitTexts[static_cast<size_t>(k)]);
        if (spans[k] > 1) vp.TableCell(CellColSpan, 2, first + starts[k]) = spans[k];
    }
}

const std::array<std::string, 4> kPerDayUnits = {"(g/d)", "(mg/d)", "(1000 IU/d)", "(IU/d)"};

std::array<std::string, 4> concentrationUnits(bool metric) {
    return {"(%)", "(ppm)", metric ? "(1000 IU/kg)" : "(1000 IU/lb)", metric ? "(IU/kg)" : "(IU/lb)"};
}

// Vitamins are given per kg of dry matter; English units show them per lb.
float concentration(const AnimalGroupClass& g, int i, bool metric) {
    const float v = resultAt(g.MinDietConc_x, i);
    return i >= 14 && !metric ? v / kPoundsPerKg : v;
}

}  // namespace

void MineralsReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("MineralsReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const bool dairy = g.BreedType == "Dairy";
        const bool growing = g.AnimalType == "Growing/Finishing";
        std::vector<std::string> samples = {"Dietary Concentration" + blanks(7)};
        for (int i = 1; i <= 14; ++i) samples.push_back("10000.00  ");
        samples.push_back("10000.00   ");
        samples.push_back("10000.00   ");
        samples.push_back("10000.00      ");
        samples.push_back("");

        // The frame of the three tables; rows 3.. are filled by `rows`.
        const auto table = [&](int R, const std::array<std::string, 4>& unitTexts, auto rows) {
            fitSamples(ctx, vp, samples);
            startTable(vp, 18, R, 7);
            cell(vp, 1, 1, "");
            nutrientHeader(vp, 2, unitTexts);
            rows();
            lines::align(vp, R, 18, 7);
            setColumnWidths(vp, std::span(samples).first(18));
            vp.EndTable();
            vp.AddParagraph(lineBreaks(3));
        };
        const auto valueRow = [&](int r, const std::string& label, const basic::BoundedArray<float>& values,
                                  bool (*shown)(int), std::string_view pattern) {
            cell(vp, r, 1, label);
            for (int i = 0; i < 17; ++i)
                cell(vp, r, i + 2, shown(i) ? fmt(ctx, resultAt(values, i), pattern) : "N/A");
        };
        constexpr auto all = [](int) { return true; };
        constexpr auto caAndP = [](int i) { return i <= 1; };
        // The dairy requirements are known for these nutrients only.
        constexpr auto dairyKnown = [](int i) { return !(i == 6 || i == 7 || i == 9 || i == 12 || i >= 14); };

        openLandscape(ctx, vp);
        CheckSpace(ctx, vp, 11, nullptr, true);
        ReportTitle(ctx, vp, "Mineral Requirements");
        lines::heading(vp, "Intake", 1);
        // A beef or growing group has no absorbed-intake row: the table ends before it.
        const int intakeRows = dairy && !growing ? 4 : 3;
        table(intakeRows, kPerDayUnits, [&] {
            valueRow(3, "Dietary Intake", g.MinIntake_x, all, "0");
            if (intakeRows == 4) valueRow(4, "Absorbed Intake", g.MinSupplied_x, all, "0");
        });

        lines::section(ctx, vp, 15, "Dietary Concentration", 1);
        table(3, concentrationUnits(metric), [&] {
            cell(vp, 3, 1, "Dietary Concentration");
            for (int i = 0; i < 17; ++i) cell(vp, 3, i + 2, fmt(ctx, concentration(g, i, metric), "0.00"));
        });

        lines::section(ctx, vp, 15, "Requirements", 1);
        if (dairy) {
            table(9, kPerDayUnits, [&] {
                valueRow(3, "Fecal", g.MinFecal_x, dairyKnown, "0");
                valueRow(4, "Urinary", g.MinUrinary_x, dairyKnown, "0");
                valueRow(5, "Lactation", g.MinLactation_x, dairyKnown, "0");
                valueRow(6, "Growth", g.MinGrowth_x, dairyKnown, "0");
                valueRow(7, "Pregnancy", g.MinPregnancy_x, dairyKnown, "0");
                valueRow(8, "Total Requirement", g.MinRequired_x, all, "0");
                valueRow(9, growing ? "Balance" : "Absorbed Balance", g.MinExcess_x, all, "0");
            });
        } else {
            table(8, kPerDayUnits, [&] {
                valueRow(3, "Maintenance", g.MinMaint_x, caAndP, "0");
                valueRow(4, "Lactation", g.MinLactation_x, caAndP, "0");
                valueRow(5, "Growth", g.MinGrowth_x, caAndP, "0");
                valueRow(6, "Pregnancy", g.MinPregnancy_x, caAndP, "0");
                valueRow(7, "Total Requirement", g.MinRequired_x, all, "0");
                valueRow(8, "Balance", g.MinExcess_x, all, "0");
            });
        }
        EndLandscapeReport(ctx);
    });
}

// ---------------------------------------------------------------- Mineral Balances

// No error handler of its own: a failure goes to the render's.
void MineralBalancesReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const bool metric = ctx.simulation.MetricUnits;
    const auto sizeColumns = [&](int first, int last, const std::string& sample) {
        for (int c = first; c <= last; ++c) vp.TableCell(document::CellColWidth, 0, c) = vp.TextWidth(sample);
    };

    openLandscape(ctx, vp);
    ReportTitle(ctx, vp, "Mineral Balances Report");
    lines::heading(vp, "Balances", 1);
    startTable(vp, 17, 3, 7);
    nutrientHeader(vp, 1, kPerDayUnits);
    for (int i = 0; i < 17; ++i) {
        const float v = resultAt(g.MinExcess_x, i);
        cell(vp, 3, i + 1, fmt(ctx, v, "0"));
        vp.TableCell(CellForeColor, 3, i + 1) = v < 0 ? 255 : 0;
    }
    lines::align(vp, 3, 17, 7);
    sizeColumns(1, 14, blanks(13));
    sizeColumns(15, 16, blanks(17));
    sizeColumns(17, 17, "IU/d" + blanks(9));
    vp.EndTable();
    vp.AddParagraph(lineBreaks(3));

    vp.setFontSize(ctx.settings.BodyFontSize);
    lines::heading(vp, "Dietary Concentrations", 1);
    startTable(vp, 17, 3, 7);
    nutrientHeader(vp, 1, concentrationUnits(metric));
    for (int i = 0; i < 17; ++i) cell(vp, 3, i + 1, fmt(ctx, concentration(g, i, metric), "0.00"));
    lines::align(vp, 3, 17, 7);
    sizeColumns(1, 7, blanks(12));
    sizeColumns(8, 16, blanks(15));
    sizeColumns(17, 17, "IU/d" + blanks(7));
    vp.EndTable();
    EndLandscapeReport(ctx);
}

// ---------------------------------------------------------------- Predicted Dry Matter Intake

void PredictedDMIReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("PredictedDMIReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const float mass = massFactor(metric);
        const std::string intake = "Predicted Dry Matter Intake :  " + fmt(ctx, g.PredDMI * mass, "0.0") + " (" +
                                   (metric ? "kg/d" : "lb/d") + ")";
        const std::string lag = "Lag Factor for Lactation :  " + fmt(ctx, g.lag, "0.0");

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 12, nullptr, true);
        ReportTitle(ctx, vp, "Predicted Dry Matter Intake");
        const std::vector<std::string> samples = {intake + blanks(7), lag + blanks(9), ""};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 5);
        cell(vp, 1, 1, "Empty Body Fat Effect (BFAF) :  " + fmt(ctx, g.BFAF, "0.0"));
        cell(vp, 1, 2, "Breed Type Effect (BI) :  " + fmt(ctx, g.BI, "0.0"));
        cell(vp, 2, 1, "Additive Effect (ADTV) :  " + fmt(ctx, g.ADTV, "0.0"));
        cell(vp, 2, 2, "Mud Depth Effect :  " + fmt(ctx, g.MUD, "0.0"));
        cell(vp, 3, 1, "Temperature Effect :  " + fmt(ctx, g.TEMP1, "0.0"));
        cell(vp, 3, 2, lag);
        cell(vp, 5, 1, intake);
        setColumnWidths(vp, std::span(samples).first(2));
        vp.EndTable();
        vp.AddParagraph(lineBreaks(3));
    });
}

}  // namespace vesk::reports::Report
