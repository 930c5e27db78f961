// The two group summary reports: the Summary Report and the One Page Summary frames, with the
// sections only they print (amino-acid ratios, input summaries, one-page animal inputs and the
// mineral column).

#include "reports/SummaryReports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basic/Format.h"
#include "basic/NumberText.h"
#include "document/ReportDocument.h"
#include "reports/DietTables.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "reports/SummaryBlocks.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Helpers.h"
#include "simulation/Simulation.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::CellAlign;
using document::CellColSpan;
using document::CellFontBold;
using document::CellRows;
using document::CellRowSpan;
using document::CellText;
using document::ReportDocument;

const float kMphPerKph = static_cast<float>(units::kMphPerKph);

// Met or Lys supplied as a percentage of the MP supplied; 0 when no MP is supplied.
std::optional<float> shareOfMP(const AnimalGroupClass& g, int aminoAcid) {
    const float mp = resultAt(g.MPAvail_x, 0);
    const float aa = resultAt(g.AAA_x, aminoAcid);
    if (!(mp > 0)) return 0.0f;
    const double share = static_cast<double>(aa) / static_cast<double>(mp) * 100.0;
    if (!std::isfinite(share) || std::fabs(share) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(share);
}

std::string shareText(std::optional<float> share, const ProgramSettings& settings) {
    return share ? General::FormatValue(*share, "0.00", settings) + " %" : "N/A";
}

}  // namespace

void SummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("SummaryReport", [&] {
        const Simulation& sim = ctx.simulation;
        const std::string widest = widestFeedName(sim);
        const std::string levelText =
            sim.LevelOneSolution ? "  (Level One Solution - " : "  (Level Two Solution - ";
        const std::string simulationName = titleSimulationName(sim.SimulationName);
        const double body = ctx.settings.BodyFontSize;

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 24, nullptr, true);

        vp.setFontBold(true);
        vp.setFontSize(body + 4);
        vp.AddParagraph("Summary Report");
        vp.setFontSize(body + 2);
        vp.AddParagraph(levelText + Group.Name + ", " + simulationName + ", " + todayShortDate(ctx) + ")" +
                        "\r\n\r\n");
        vp.setFontBold(false);
        vp.setFontSize(body);

        PrintNutrientBalanceTable(ctx, Group, vp, false);
        PrintAnimalPerformance(ctx, Group, vp, false);
        PrintDietConcentrations(ctx, Group, vp, false);

        vp.NewPage();

        if (!sim.LevelOneSolution) PrintAminoAcidRatios(ctx, Group, vp);
        PrintInputSummaries(ctx, Group, vp);
        PrintDietSummary(ctx, Group, vp, false, widest);
    });
}

void PrintAminoAcidRatios(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    CheckSpace(ctx, vp, 10, nullptr, false);

    vp.setFontBold(true);
    vp.AddParagraph("Amino Acid Ratios");
    vp.setFontBold(false);
    vp.AddParagraph("\r\n\r\n");

    PrintAminoAcidRatioTable(ctx, Group, vp);
    vp.AddParagraph(lineBreaks(3));
}

void PrintAminoAcidRatioTable(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    const std::vector<std::string> samples = {"Methionine" + blanks(10), "Supplied" + blanks(10),
                                              "Required" + blanks(10), "2001 NRC Ideal" + blanks(10),
                                              "2001 NRC Acceptable" + blanks(10)};
    const auto met = shareOfMP(Group, 0);
    const auto lys = shareOfMP(Group, 1);

    startTable(vp, 5, 4, 7);

    vp.TableCell(CellText, 1, 1) = "";
    vp.TableCell(CellText, 1, 2) = "Marolt";
    vp.TableCell(CellColSpan, 1, 2) = 2;
    vp.TableCell(CellText, 1, 4) = "2001 NRC Ideal\r\nRequired";
    vp.TableCell(CellText, 1, 5) = "2001 NRC Acceptable\r\nRequired";

    vp.TableCell(CellText, 2, 1) = "";
    vp.TableCell(CellText, 2, 2) = "Supplied";
    vp.TableCell(CellText, 2, 3) = "Required";

    vp.TableCell(CellText, 3, 1) = "Methionine";
    vp.TableCell(CellText, 3, 2) = shareText(met, ctx.settings);
    vp.TableCell(CellText, 3, 3) = "2.50 %";
    vp.TableCell(CellText, 3, 4) = "2.40 %";
    vp.TableCell(CellText, 3, 5) = "> 2.10 %";

    vp.TableCell(CellText, 4, 1) = "Lysine";
    vp.TableCell(CellText, 4, 2) = shareText(lys, ctx.settings);
    vp.TableCell(CellText, 4, 3) = "7.30 %";
    vp.TableCell(CellText, 4, 4) = "7.20 %";
    vp.TableCell(CellText, 4, 5) = "> 7.00 %";

    vp.TableCell(CellRowSpan, 1, 4, 1, 5) = 2;
    vp.TableCell(CellAlign, 1, 1, 4, 5) = 7;
    endTable(vp, samples);
}

void PrintInputSummaries(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    const ProgramSettings& settings = ctx.settings;
    const bool metric = ctx.simulation.MetricUnits;

    CheckSpace(ctx, vp, 12, nullptr, false);

    const std::vector<std::string> samples = {blanks(85), blanks(85)};
    const bool lactating = isLactating(Group.AnimalType);

    startTable(vp, 2, lactating ? 11 : 8);

    vp.TableCell(CellText, 1, 1) = "Summary of Animal Inputs";
    vp.TableCell(CellText, 1, 2) = "Summary of Environmental Inputs";
    vp.TableCell(CellFontBold, 1, 1, 1, 2) = true;
    vp.TableCell(CellText, 2, 1) = "";
    vp.TableCell(CellText, 2, 2) = "";

    const float w = massFactor(metric);
    const std::string weightUnit = metric ? " (kg)" : " (lb)";
    const float s = metric ? 1.0f : kMphPerKph;
    const std::string speedUnit = metric ? " (kph)" : " (mph)";

    vp.TableCell(CellText, 3, 1) = "Animal Type :  " + Group.AnimalType;
    vp.TableCell(CellText, 4, 1) = "Age :  " + basic::Str(Group.Age) + " months";
    vp.TableCell(CellText, 5, 1) =
        "Shrunk Body Weight :  " + General::FormatValue(times(Group.SBW, w), "0", settings) + weightUnit;
    vp.TableCell(CellText, 6, 1) =
        "Mature Weight :  " + General::FormatValue(times(Group.MW, w), "0", settings) + weightUnit;
    if (Group.BreedType == "Dairy")
        vp.TableCell(CellText, 7, 1) =
            "Condition Score (1-5) :  " + General::FormatValue(Group.CS5, "0.0", settings);
    else
        vp.TableCell(CellText, 7, 1) =
            "Condition Score (1-9) :  " + General::FormatValue(Group.CS9, "0.0", settings);

    if (lactating) {
        vp.TableCell(CellText, 8, 1) =
            "Milk Production :  " + General::FormatValue(times(Group.MilkYield, w), "0.0", settings) +
            dailyMassUnit(metric);
        vp.TableCell(CellText, 9, 1) = "Days Pregnant :  " + basic::Str(Group.DaysPregnant);
        vp.TableCell(CellText, 10, 1) = "Lacatation Number :  " + basic::Str(Group.LactationNumber);
        vp.TableCell(CellText, 11, 1) = "Days in Milk :  " + basic::Str(Group.DaysSinceCalving);
    } else if (Group.AnimalType == "Dry Cow" || Group.AnimalType == "Replacement Heifer") {
        vp.TableCell(CellText, 8, 1) = "Days Pregnant :  " + basic::Str(Group.DaysPregnant);
    }

    const auto temperature = [&](float celsius) {
        const float shown = metric ? celsius : General::CelsiusToFahrenheit(celsius);
        return General::FormatValue(shown, "0.0", settings) + (metric ? " deg C" : " deg F");
    };
    vp.TableCell(CellText, 3, 2) = "Previous Temperature :  " + temperature(Group.PrevTemp);
    vp.TableCell(CellText, 4, 2) = "Current Temperature :  " + temperature(Group.Temp);
    vp.TableCell(CellText, 5, 2) = "Humidity :  " + General::FormatValue(Group.RH, "0", settings) + "%";
    vp.TableCell(CellText, 6, 2) =
        "Wind Speed :  " + General::FormatValue(times(Group.WindSpeed, s), "0.00", settings) + " " +
        speedUnit;
    vp.TableCell(CellText, 7, 2) = "Coat Condition :  " + Group.HairCoat;
    vp.TableCell(CellText, 8, 2) = "Housing Type :  " + Group.Activity;

    endTable(vp, samples, 3);
}

namespace {

// Lines a text takes when wrapped greedily at whole words within `width` in the current type, as
// the document wraps a cell; a word wider than the line is broken.
int wrappedLineCount(const ReportDocument& vp, const std::string& text, double width) {
    if (text.empty() || vp.TextWidth(text) <= width) return 1;
    int count = 0;
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        ++count;
        size_t best = std::string::npos, end = start;
        for (;;) {
            size_t e = end;
            while (e < n && text[e] == ' ') ++e;
            while (e < n && text[e] != ' ') ++e;
            if (e == end || vp.TextWidth(text.substr(start, e - start)) > width) break;
            best = end = e;
            if (e == n) break;
        }
        if (best == std::string::npos) {
            best = start + 1;
            while (best < n && text[best] != ' ' &&
                   vp.TextWidth(text.substr(start, best + 1 - start)) <= width)
                ++best;
        }
        start = best;
        while (start < n && text[start] == ' ') ++start;
    }
    return count;
}

// How many diet lines from `from` on fit in `room` twips under the table's heading rows, in the
// current type. With the diet parameters, rows 5 to 24 hold them beside the lines, so the lines
// shown leave room for the parameter rows below them; nullopt where not even those rows fit.
std::optional<size_t> linesThatFit(ReportDocument& vp, const std::vector<DietLine>& lines, size_t from,
                                   double room, bool withParameters) {
    const double size = vp.FontSize();
    const double line = vp.TextHeight("A");
    vp.setFontSize(10);  // the heading row is in 10-point type
    double used = std::max(line, vp.TextHeight("A")) + 3 * line;
    vp.setFontSize(size);
    // The name column as the document lays it out: narrowed with the others where the table's
    // columns together are wider than the text width.
    const auto samples = onePageDietTableSamples();
    double wide = 0;
    for (const auto& sample : samples) wide += vp.TextWidth(sample);
    const double across = vp.PageWidth() - vp.MarginLeft() - vp.MarginRight();
    const double nameWidth = vp.TextWidth(samples.front()) * (wide > across ? across / wide : 1.0);
    // A name keeps the cell's left margin, so it wraps short of it.
    const double nameRoom = nameWidth - document::kCellMargin;
    const size_t least = withParameters ? 20 : 0;  // rows 5 to 24 hold the parameters
    auto parameterRowsBelow = [&](size_t shown) {
        return shown < least ? static_cast<double>(least - shown) * line : 0.0;
    };
    if (used + parameterRowsBelow(0) > room) return std::nullopt;
    size_t fit = 0;
    for (size_t k = from; k < lines.size(); ++k) {
        const double h = wrappedLineCount(vp, lines[k].name, nameRoom) * line;
        if (used + h + parameterRowsBelow(fit + 1) > room) break;
        used += h;
        ++fit;
    }
    return fit;
}

// The least number of lines a continued diet table shows, as the document keeps of a split table.
constexpr size_t kLeastContinuedLines = 3;

// The type size of the one-page diet table (set on the document) and how many of its lines go
// into it: the largest size, down to kSmallestFontSize, at which all of them fit the room; at
// that size as many as fit (long names wrapped), the rest, at least kLeastContinuedLines of them,
// continuing on later pages.
size_t fitOnePageDietTable(ReportDocument& vp, const std::vector<DietLine>& lines, double room) {
    for (double size = vp.FontSize();; size -= 1) {
        vp.setFontSize(std::max(size, kSmallestFontSize));
        const std::optional<size_t> fit = linesThatFit(vp, lines, 0, room, true);
        if (fit && *fit >= lines.size()) return lines.size();
        if (size <= kSmallestFontSize) {
            // Where not even the parameters' rows and a few lines fit, the table goes whole to
            // the next page.
            const size_t shown =
                fit ? std::min(*fit, lines.size() - std::min(lines.size(), kLeastContinuedLines)) : 0;
            return shown == 0 ? lines.size() : shown;
        }
    }
}

}  // namespace

void OnePageSummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("OnePageSummaryReport", [&] {
        const std::string simulationName = titleSimulationName(ctx.simulation.SimulationName);

        RestoreOrientation(ctx, vp);
        // The summary takes a page of its own: anything written on this one sends it to the next.
        if (vp.CurrentY() > vp.MarginTop()) vp.NewPage();
        CheckSpace(ctx, vp, 40, nullptr, true);

        vp.setFontBold(true);
        vp.setFontUnderline(false);
        vp.setFontSize(static_cast<double>(ctx.settings.BodyFontSize) + 4);
        vp.AddParagraph("One Page Summary (" + Group.Name + ", " + simulationName + ", " +
                        todayShortDate(ctx) + ")" + "\r\n");
        vp.setFontBold(false);
        vp.setFontSize(10);

        PrintOnePageAnimalInputs(ctx, Group, vp);
        PrintNutrientBalanceTable(ctx, Group, vp, true);
        PrintAnimalPerformance(ctx, Group, vp, true);

        // The diet table takes smaller type until it fits the rest of the page; lines that still
        // do not fit continue on the next pages under the table's headings.
        const std::vector<DietLine> lines = OnePageDietLines(ctx, Group);
        const size_t first =
            fitOnePageDietTable(vp, lines, vp.PageHeight() - vp.MarginBottom() - vp.CurrentY());
        const double tableSize = vp.FontSize();
        PrintOnePageDietSummary(ctx, Group, vp, first);
        PrintDietConcentrations(ctx, Group, vp, true);
        FillMineralColumn(ctx, Group, vp);

        // Closing the seven-column table the diet summary opened.
        const int rows = std::stoi(vp.TableCell(CellRows).text());
        vp.TableCell(CellAlign, 2, 2, rows + 4, 3) = 7;
        vp.setFontSize(tableSize);
        endTable(vp, onePageDietTableSamples());
        for (size_t from = first; from < lines.size();) {
            vp.NewPage();
            vp.setFontSize(tableSize);
            const double room = vp.PageHeight() - vp.MarginBottom() - vp.CurrentY();
            size_t count = std::clamp<size_t>(linesThatFit(vp, lines, from, room, false).value_or(1), 1,
                                              lines.size() - from);
            // A few lines left over go on together with some of these.
            const size_t rest = lines.size() - from - count;
            if (rest > 0 && rest < kLeastContinuedLines && count > kLeastContinuedLines)
                count -= std::min(kLeastContinuedLines - rest, count - kLeastContinuedLines);
            PrintOnePageDietContinuation(ctx, Group, vp, from, count);
            from += count;
        }
    });
}

void PrintOnePageAnimalInputs(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    const bool metric = ctx.simulation.MetricUnits;

    onePageHeading(vp, "Animal Inputs");

    const std::vector<std::string> samples = {blanks(95), blanks(5), blanks(75), blanks(10), blanks(75)};
    CheckSpace(ctx, vp, 0, &samples, false);

    startTable(vp, 5, 6);

    const float w = massFactor(metric);
    const std::string degree = "\u00B0";
    const auto temperature = [&](float celsius) {
        const float shown = metric ? celsius : General::CelsiusToFahrenheit(celsius);
        return plainFormat(shown, "0") + " " + degree + (metric ? "C" : "F");
    };

    std::string breed;
    if (Group.BreedingSystem == "Straightbred")
        breed = Group.Breed;
    else if (Group.BreedingSystem == "2-Way Cross")
        breed = Group.DamBreed + " / " + Group.SireBreed + " (D/S)";
    else if (Group.BreedingSystem == "3-Way Cross")
        breed = Group.SireBreed + " / " + Group.GrandsireBreed + " / " + Group.GranddamBreed + " (S/GS/GD)";

    const float conditionScore = Group.BreedType == "Dairy" ? Group.CS5 : Group.CS9;

    vp.TableCell(CellText, 1, 1) = "Animal Type:  " + Group.AnimalType;
    vp.TableCell(CellText, 2, 1) = "Breed:  " + breed;
    vp.TableCell(CellText, 3, 1) = "Age:  " + plainFormat(Group.Age, "0") + " months";
    vp.TableCell(CellText, 4, 1) =
        "Shrunk Body Weight:  " + plainFormat(times(Group.SBW, w), "0") + (metric ? " kg" : " lb");
    vp.TableCell(CellText, 5, 1) = "Days Pregnant:  " + plainFormat(Group.DaysPregnant, "0") + " days";
    vp.TableCell(CellText, 6, 1) = "Condition Score:  " + plainFormat(conditionScore, "0.00");

    vp.TableCell(CellText, 1, 3) =
        "Age at First Calving:  " + plainFormat(Group.AgeAtFirstCalving, "0") + " months";
    vp.TableCell(CellText, 2, 3) =
        "Calving Interval:  " + plainFormat(Group.CalvingInterval, "0") + " months";
    vp.TableCell(CellText, 3, 3) = "Milk Production:  " + plainFormat(times(Group.MilkProduction, w), "0") +
                                   (metric ? " kg/d" : " lb/d");
    vp.TableCell(CellText, 4, 3) = "Milk Fat:  " + plainFormat(Group.MilkFat, "0.0") + " (%)";
    vp.TableCell(CellText, 5, 3) = "Milk True Protein:  " + plainFormat(Group.MilkProtein, "0.0") + " (%)";
    vp.TableCell(CellText, 6, 3) = "Days In Milk:  " + plainFormat(Group.DaysSinceCalving, "0") + " days";

    vp.TableCell(CellText, 1, 5) = "Previous Temp:  " + temperature(Group.PrevTemp);
    vp.TableCell(CellText, 2, 5) = "Current Temp:  " + temperature(Group.Temp);
    vp.TableCell(CellText, 3, 5) = "Activity:  " + Group.Activity;
    vp.TableCell(CellText, 4, 5) = "";
    vp.TableCell(CellText, 5, 5) = "";
    vp.TableCell(CellText, 6, 5) = "";

    endTable(vp, samples, 3);
}

void FillMineralColumn(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    struct Line {
        int row;
        const char* label;
        bool intake;  // MinIntake_x rather than MinDietConc_x
        int element;
        const char* format;
        const char* unit;
    };
    static constexpr Line kLines[] = {
        {3, "Calcium:  ", false, 0, "0.00", "% DM"},     {4, "Phosphorus:  ", false, 1, "0.00", "% DM"},
        {5, "Magnesium:  ", false, 2, "0.00", "% DM"},   {6, "Potassium:  ", false, 3, "0.00", "% DM"},
        {7, "Sodium:  ", false, 4, "0.00", "% DM"},      {8, "Chlorine:  ", false, 5, "0.00", "% DM"},
        {9, "Sulfur:  ", false, 6, "0.00", "% DM"},      {11, "Cobalt :  ", false, 7, "0.00", " ppm"},
        {12, "Copper :  ", false, 8, "0.00", " ppm"},    {13, "Iodine :  ", false, 9, "0.00", " ppm"},
        {14, "Iron :  ", false, 10, "0.00", " ppm"},     {15, "Manganese :  ", false, 11, "0.00", " ppm"},
        {16, "Selenium :  ", false, 12, "0.00", " ppm"}, {17, "Zinc :  ", false, 13, "0.00", " ppm"},
        {18, "Vitamin A :  ", true, 14, "0", " KIU/d"},  {19, "Vitamin D :  ", true, 15, "0", " KIU/d"},
        {20, "Vitamin E :  ", true, 16, "0", " IU/d"},
    };
    for (const Line& line : kLines) {
        const float value = line.intake ? Group.MinIntake_x[line.element] : Group.MinDietConc_x[line.element];
        vp.TableCell(CellText, line.row, 7) =
            std::string(line.label) + General::FormatValue(value, line.format, ctx.settings) + line.unit;
    }
    vp.TableCell(CellText, 10, 7) = "";
}

}  // namespace vesk::reports::Report
