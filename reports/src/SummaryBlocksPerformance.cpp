// The animal performance and feed costs blocks of the two group summary reports.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/ReportDocument.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "reports/SummaryBlocks.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Helpers.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::ReportDocument;

// Every text the performance block may print, for one layout.
struct PerformanceLines {
    std::string actual, predicted;
    std::string milk, meMilk, mpMilk, metMilk, lysMilk;
    std::string reserves, meBalance, mpBalance, condition;
    std::string targetWith, targetWithout;
    std::string meGain, meGainWithout, mpGain, mpGainWithout, metGain, lysGain;
    std::string feedGain, gainFeed, milkFeed;
};

PerformanceLines performanceLines(const ReportContext& ctx, const AnimalGroupClass& g, bool onePage) {
    const ProgramSettings& settings = ctx.settings;
    const bool metric = ctx.simulation.MetricUnits;
    const bool calories = ctx.simulation.CalorieUnits;
    const bool levelOne = ctx.simulation.LevelOneSolution;
    const float mass = massFactor(metric);
    const std::string massUnit = dailyMassUnit(metric);
    const float energy = energyFactor(calories);
    const std::string energyUnit = dailyEnergyUnit(calories);
    // The summary report puts a blank before the colon, the one-page summary does not.
    const std::string colon = onePage ? ":  " : " :  ";

    const auto line = [&](std::string_view label, std::string_view colonText, float value,
                          std::string_view format, std::string_view unit) {
        std::string text(label);
        text += colonText;
        text += General::FormatValue(value, format, settings);
        text += unit;
        return text;
    };
    const auto massLine = [&](std::string_view label, float value, std::string_view format) {
        return line(label, colon, times(value, mass), format, massUnit);
    };

    PerformanceLines l;
    l.actual = massLine("DMI - Actual", g.ActualDMI, "0.0");
    l.predicted = massLine("DMI - Predicted", g.PredictedDMI, "0.0");
    l.milk = massLine("Inputted Milk Production", g.MilkProduction, "0.0");
    l.meMilk = massLine("ME Allowable Milk", g.MEAllowableMilk, "0.0");
    l.mpMilk = massLine("MP Allowable Milk", g.MPAllowableMilk, "0.0");
    l.reserves =
        line("Daily Weight Change due to Reserves", ":  ", times(g.Reserves_WG, mass), "0.0", massUnit);
    l.meBalance = line("ME Balance", colon, times(g.MEDiff_x[0], energy), ctx.EnergyFormat, energyUnit);
    l.mpBalance = line("MP Balance", colon, g.MPDiff_x[0], "0.0", " (g/d)");
    l.condition = g.CondScoreMsg;
    l.targetWith = massLine("Target ADG with Conceptus", g.TargetADGwConceptus, "0.00");
    l.targetWithout = massLine("Target ADG w/o Conceptus", g.TargetADGwoConceptus, "0.00");
    // In the one-page layout only the growing animal's label keeps the blank before the colon.
    const std::string meGainColon = onePage && g.AnimalType == "Growing/Finishing" ? " :  " : colon;
    l.meGain = line("ME Allowable Gain", meGainColon, times(g.MEAllowableGain, mass), "0.00", massUnit);
    l.meGainWithout = massLine("ME Allowable Gain (w/o Conceptus)", g.SWG, "0.00");
    l.mpGain = massLine("MP Allowable Gain", g.MPAllowableGain, "0.00");
    // The conceptus gain is held in grams per day.
    const float mpWithout = static_cast<float>(
        (static_cast<double>(g.MPAllowableGain) - static_cast<double>(g.ADGPreg) / 1000.0) * mass);
    l.mpGainWithout = line("MP Allowable Gain (w/o Conceptus)", colon, mpWithout, "0.00", massUnit);
    if (!levelOne) {
        l.metMilk = massLine("MET Allowable Milk", g.AALactAllowed_x[0], "0.0");
        l.lysMilk = massLine("LYS Allowable Milk", g.AALactAllowed_x[1], "0.0");
        l.metGain = massLine("MET Allowable Gain", g.AAGainAllowed_x[0], "0.00");
        l.lysGain = massLine("LYS Allowable Gain", g.AAGainAllowed_x[1], "0.00");
    }
    l.feedGain = FeedGainText(ctx, g);
    l.gainFeed = GainFeedText(ctx, g);
    l.milkFeed = MilkFeedText(ctx, g);
    return l;
}

using LineRef = std::string PerformanceLines::*;

// The lines of the summary report's performance column from row 5 on, by animal type and level.
std::vector<LineRef> summaryLines(const std::string& type, bool levelOne) {
    using L = PerformanceLines;
    if (isLactating(type)) {
        if (levelOne) return {&L::milk, &L::meMilk, &L::mpMilk, &L::condition, &L::reserves, &L::milkFeed};
        return {&L::milk,    &L::meMilk,    &L::mpMilk,   &L::metMilk,
                &L::lysMilk, &L::condition, &L::reserves, &L::milkFeed};
    }
    if (type == "Dry Cow") return {&L::meBalance, &L::mpBalance, &L::condition, &L::reserves};
    if (type == "Replacement Heifer") {
        std::vector<LineRef> lines{&L::targetWith,    &L::targetWithout, &L::meGain,
                                   &L::meGainWithout, &L::mpGain,        &L::mpGainWithout};
        if (!levelOne) lines.insert(lines.end(), {&L::metGain, &L::lysGain});
        lines.insert(lines.end(), {&L::feedGain, &L::gainFeed});
        return lines;
    }
    if (type == "Growing/Finishing") {
        if (levelOne) return {&L::meGain, &L::mpGain, &L::feedGain, &L::gainFeed};
        return {&L::meGain, &L::mpGain, &L::metGain, &L::lysGain, &L::feedGain, &L::gainFeed};
    }
    return {};
}

struct Placed {
    int row, col;
    LineRef line;
};

// The cells of the one-page performance table after the two intake lines, by animal type and level.
std::vector<Placed> onePageLines(const std::string& type, bool levelOne) {
    using L = PerformanceLines;
    if (isLactating(type)) {
        if (levelOne)
            return {{3, 1, &L::milk},     {4, 1, &L::meMilk},    {5, 1, &L::mpMilk},
                    {1, 3, &L::reserves}, {2, 3, &L::condition}, {3, 3, &L::milkFeed}};
        return {{3, 1, &L::milk},    {4, 1, &L::meMilk},   {5, 1, &L::mpMilk},    {1, 3, &L::metMilk},
                {2, 3, &L::lysMilk}, {3, 3, &L::reserves}, {4, 3, &L::condition}, {5, 3, &L::milkFeed}};
    }
    if (type == "Dry Cow")
        return {{3, 1, &L::meBalance}, {4, 1, &L::mpBalance}, {5, 1, &L::reserves}, {1, 3, &L::condition}};
    if (type == "Replacement Heifer") {
        std::vector<Placed> cells{{3, 1, &L::targetWith}, {4, 1, &L::targetWithout},
                                  {5, 1, &L::meGain},     {1, 3, &L::meGainWithout},
                                  {2, 3, &L::mpGain},     {3, 3, &L::mpGainWithout}};
        if (levelOne) {
            cells.insert(cells.end(), {{4, 3, &L::feedGain}, {5, 3, &L::gainFeed}});
        } else {
            cells.insert(
                cells.end(),
                {{4, 3, &L::metGain}, {5, 3, &L::lysGain}, {6, 3, &L::feedGain}, {7, 3, &L::gainFeed}});
        }
        return cells;
    }
    if (type == "Growing/Finishing") {
        if (levelOne)
            return {{3, 1, &L::meGain}, {4, 1, &L::mpGain}, {1, 3, &L::feedGain}, {2, 3, &L::gainFeed}};
        return {{3, 1, &L::meGain},  {4, 1, &L::mpGain},   {5, 1, &L::metGain},
                {1, 3, &L::lysGain}, {3, 3, &L::feedGain}, {4, 3, &L::gainFeed}};
    }
    return {};
}

}  // namespace

void PrintAnimalPerformance(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp,
                            bool OnePage) {
    const bool levelOne = ctx.simulation.LevelOneSolution;
    const PerformanceLines lines = performanceLines(ctx, Group, OnePage);

    if (!OnePage) {
        const std::vector<std::string> samples(2, blanks(100));
        startTable(vp, 2, 14);
        CheckSpace(ctx, vp, 14, nullptr, false);
        FillFeedCosts(ctx, Group, vp);
        vp.TableCell(document::CellText, 1, 2) = "Animal Performance";
        vp.TableCell(document::CellFontBold, 1, 2) = true;
        vp.TableCell(document::CellText, 2, 2) = "";
        vp.TableCell(document::CellText, 3, 2) = lines.actual;
        vp.TableCell(document::CellText, 4, 2) = lines.predicted;
        int row = 5;
        for (LineRef line : summaryLines(Group.AnimalType, levelOne))
            vp.TableCell(document::CellText, row++, 2) = lines.*line;
        endTable(vp, samples, 2);
        return;
    }

    vp.setFontSize(10);
    onePageHeading(vp, "Animal Performance");

    // The middle column only keeps the two columns of lines apart.
    const std::vector<std::string> samples{blanks(100), blanks(10), blanks(100)};
    startTable(vp, 3, 7);
    CheckSpace(ctx, vp, 8, nullptr, false);
    vp.TableCell(document::CellText, 1, 1) = lines.actual;
    vp.TableCell(document::CellText, 2, 1) = lines.predicted;
    for (const Placed& p : onePageLines(Group.AnimalType, levelOne))
        vp.TableCell(document::CellText, p.row, p.col) = lines.*(p.line);
    endTable(vp, samples, 3);
}

FeedCostTexts feedCostTexts(const ReportContext& ctx, const AnimalGroupClass& Group) {
    const ProgramSettings& settings = ctx.settings;
    const bool metric = ctx.simulation.MetricUnits;
    const std::string unit = metric ? "kg" : "lb";
    const double mass = massFactor(metric);
    const float cost = Group.TotalIndFeedCost;
    const auto money = [&](std::optional<float> v) { return FormatOrNA(v, "0.00", settings); };

    FeedCostTexts t;
    t.perAnimal = "Cost per Animal/d :  $ " + General::FormatValue(cost, "0.00", settings);
    const auto milkCost = [&](std::string_view what, float milk) -> std::string {
        if (!(milk > 0)) return {};
        return "Cost per 100 " + unit + std::string(what) + " :  $ " +
               money(Quotient(cost, static_cast<double>(milk) * mass / 100.0));
    };
    t.milk = milkCost(" Milk/d", Group.MilkProduction);
    t.meMilk = milkCost(" ME Allowable Milk/d", Group.MEAllowableMilk);
    t.mpMilk = milkCost(" MP Allowable Milk/d", Group.MPAllowableMilk);
    t.aaMilk = milkCost(" AA Allowable Milk/d", Group.AAAllowableMilk);
    const auto gainCost = [&](std::string_view what, float gain) {
        const std::string label = "Cost per " + unit + std::string(what) + " :  ";
        if (!(gain > 0)) return label + "N/A";
        return label + "$ " + money(Quotient(cost, static_cast<double>(gain) * mass));
    };
    t.meGain = gainCost(" ME Allowable Gain/d", Group.MEAllowableGain);
    t.mpGain = gainCost(" MP Allowable Gain/d", Group.MPAllowableGain);
    t.aaGain = gainCost(" AA Allowable Gain/d", Group.AAAllowableGain);

    // Priced on the milk the ration allows, per hundredweight, whatever units are shown.
    const float allowable =
        Group.MEAllowableMilk < Group.MPAllowableMilk ? Group.MEAllowableMilk : Group.MPAllowableMilk;
    const float revenue = static_cast<float>(static_cast<double>(Group.MilkPrice) * 45.3592 *
                                             (static_cast<double>(allowable) * units::kPoundsPerKilogram) / 100.0);
    const float income = static_cast<float>(static_cast<double>(revenue) - cost);
    t.income = "Income Over Feed Cost :  $" + General::FormatValue(income, "0.00", settings) + " (per head/d)";
    return t;
}

void FillFeedCosts(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    const bool levelOne = ctx.simulation.LevelOneSolution;
    const FeedCostTexts t = feedCostTexts(ctx, Group);
    const auto cell = [&](int row, const std::string& text) {
        vp.TableCell(document::CellText, row, 1) = text;
    };
    // A cost whose yield or gain is not positive leaves its row empty here.
    const auto cellIf = [&](int row, const std::string& text, bool shown) {
        if (shown) cell(row, text);
    };

    cell(1, "Feed Costs");
    vp.TableCell(document::CellFontBold, 1, 1) = true;
    cell(2, "");
    cell(3, t.perAnimal);

    const std::string& type = Group.AnimalType;
    if (isLactating(type)) {
        cellIf(4, t.milk, !t.milk.empty());
        cellIf(5, t.meMilk, !t.meMilk.empty());
        cellIf(6, t.mpMilk, !t.mpMilk.empty());
        if (!levelOne) cellIf(7, t.aaMilk, !t.aaMilk.empty());
        cell(levelOne ? 7 : 8, t.income);
    }

    if (type != "Dry Cow" && type != "Lactating Dairy Cow") {
        // A lactating beef cow shows its milk costs too; its gain costs go below them so that
        // neither set hides the other.
        const int first = type == "Lactating Beef Cow" ? 9 : 4;
        cellIf(first, t.meGain, Group.MEAllowableGain > 0);
        cellIf(first + 1, t.mpGain, Group.MPAllowableGain > 0);
        if (!levelOne) cellIf(first + 2, t.aaGain, Group.AAAllowableGain > 0);
    }
}

}  // namespace vesk::reports::Report
