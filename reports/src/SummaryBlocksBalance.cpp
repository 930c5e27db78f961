// The nutrient balance table of the two group summary reports.

#include <span>
#include <string>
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

constexpr int kRows = 11;
constexpr int kFirstValueRow = 4;

// The eight value rows (4 to 11) of one column, already converted for display.
using ColumnValues = std::vector<float>;

ColumnValues functionColumn(const basic::BoundedArray<float>& req, const basic::BoundedArray<float>& avail,
                            const basic::BoundedArray<float>& diff, double factor) {
    const auto shown = [factor](float v) { return static_cast<float>(static_cast<double>(v) * factor); };
    // The requirement has no separate net figure: both summary rows show the total.
    return {shown(req[1]), shown(req[2]), shown(req[3]),   shown(req[4]),
            shown(req[0]), shown(req[0]), shown(avail[0]), shown(diff[0])};
}

ColumnValues aminoAcidColumn(const AnimalGroupClass& g, int a) {
    const float balance = static_cast<float>(static_cast<double>(g.AAA_x[a]) - g.AAReq_x[a]);
    return {g.MPAA_x[a],  g.PPAA_x[a],  g.LPAA_x[a], g.GPAA_x[a],
            g.AAReq_x[a], g.AAReq_x[a], g.AAA_x[a],  balance};
}

ColumnValues mineralColumn(const AnimalGroupClass& g, int m) {
    // The engine keeps the maintenance need in Maint for beef and in its fecal and urinary parts
    // for dairy; the sum shows it whichever way it was computed.
    const float maintenance =
        static_cast<float>(static_cast<double>(g.MinMaint_x[m]) + g.MinFecal_x[m] + g.MinUrinary_x[m]);
    return {maintenance,      g.MinPregnancy_x[m], g.MinLactation_x[m], g.MinGrowth_x[m],
            g.MinNetReq_x[m], g.MinRequired_x[m],  g.MinSupplied_x[m],  g.MinExcess_x[m]};
}

}  // namespace

void PrintNutrientBalanceTable(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp,
                               bool OnePage) {
    const ProgramSettings& settings = ctx.settings;
    const bool levelOne = ctx.simulation.LevelOneSolution;
    const bool calories = ctx.simulation.CalorieUnits;
    const double energy = calories ? 1.0 : units::kMegajoulesPerMegacalorie;

    // Eight columns are reserved even at Level One, so both levels print in the same size.
    std::vector<std::string> samples(8, blanks(25));
    samples[0] = "Total Required" + blanks(OnePage ? 7 : 10);
    CheckSpace(ctx, vp, 0, &samples, false);

    if (OnePage) {
        vp.setFontSize(10);
        onePageHeading(vp, "Diet Nutrient Balances");
    }

    const int cols = levelOne ? 6 : 8;
    startTable(vp, cols, kRows);

    struct Column {
        std::string name, unit, format;
        ColumnValues values;
    };
    std::vector<Column> columns;
    columns.push_back({"ME", calories ? "(Mcal/d)" : "(MJ/d)", ctx.EnergyFormat,
                       functionColumn(Group.MEReq_x, Group.MEAvail_x, Group.MEDiff_x, energy)});
    columns.push_back(
        {"MP", "(g/d)", "0", functionColumn(Group.MPReq_x, Group.MPAvail_x, Group.MPDiff_x, 1.0)});
    if (!levelOne) {
        columns.push_back({"MET", "(g/d)", "0", aminoAcidColumn(Group, 0)});
        columns.push_back({"LYS", "(g/d)", "0", aminoAcidColumn(Group, 1)});
    }
    columns.push_back({"Ca", "(g/d)", "0", mineralColumn(Group, 0)});
    columns.push_back({"P", "(g/d)", "0", mineralColumn(Group, 1)});
    columns.push_back({"K", "(g/d)", "0", mineralColumn(Group, 3)});

    vp.TableCell(document::CellText, 1, 1) = "";
    vp.TableCell(document::CellText, 2, 1) = "Requirements";
    for (int c = 2; c <= cols; ++c) {
        vp.TableCell(document::CellText, 1, c) = columns[static_cast<size_t>(c - 2)].name;
        vp.TableCell(document::CellText, 2, c) = columns[static_cast<size_t>(c - 2)].unit;
    }
    vp.TableCell(document::CellFontBold, 1, 1, 2, cols) = true;

    const std::string growth = !OnePage && isGrowing(Group.AnimalType) ? "Allowable Growth" : "Growth";
    const std::string labels[] = {"Maintenance",  "Pregnancy",      "Lactation",      growth,
                                  "Net Required", "Total Required", "Total Supplied", "Balance"};
    for (int r = kFirstValueRow; r <= kRows; ++r)
        vp.TableCell(document::CellText, r, 1) = labels[r - kFirstValueRow];
    vp.TableCell(document::CellFontBold, 8, 1, 11, 1) = true;

    for (int c = 2; c <= cols; ++c) {
        const Column& col = columns[static_cast<size_t>(c - 2)];
        for (int r = kFirstValueRow; r <= kRows; ++r)
            vp.TableCell(document::CellText, r, c) = General::FormatValue(
                col.values[static_cast<size_t>(r - kFirstValueRow)], col.format, settings);
    }

    vp.TableCell(document::CellAlign, 1, 1, kRows, cols) = 7;
    endTable(vp, std::span(samples).first(static_cast<size_t>(cols)), 3);
}

}  // namespace vesk::reports::Report
