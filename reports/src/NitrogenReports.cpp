// The ration and rumen reports of one group: carbohydrate and protein fractions, bacterial
// nitrogen and nitrogen excretion. Per-feed results are read at the feed's position among the
// simulation's feeds, never at its row in a table.

#include <string>
#include <vector>

#include "ReportLines.h"
#include "reports/Report.h"
#include "reports/RequirementReports.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::CellColSpan;
using document::CellFontBold;
using document::CellFontItalic;
using document::CellRowHeight;
using document::ReportDocument;
using lines::cell;
using lines::fitSamples;
using lines::fmt;

// The positions (1-based) of the feeds the group is fed, in the simulation's order.
std::vector<int> fedFeeds(const ReportContext& ctx, const AnimalGroupClass& g) {
    std::vector<int> fed;
    const FeedCollection& feeds = ctx.simulation.FeedsCollection;
    for (int i = 1; i <= feeds.count(); ++i)
        if (g.QtyFed.item(feeds.item(i)->FeedName) > 0) fed.push_back(i);
    return fed;
}

const std::string& feedName(const ReportContext& ctx, int i) {
    return ctx.simulation.FeedsCollection.item(i)->FeedName;
}

void boldRange(ReportDocument& vp, int r1, int c1, int r2, int c2) {
    vp.TableCell(CellFontBold, r1, c1, r2, c2) = true;
}

}  // namespace

// ---------------------------------------------------------------- Ration CHO and Protein Fractions

void RationAnalysisReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("RationAnalysisReport", [&] {
        const bool metric = ctx.simulation.MetricUnits;
        const std::vector<int> fed = fedFeeds(ctx, g);
        const int n = static_cast<int>(fed.size());
        const std::string u = metric ? "kg/d" : "lb/d";
        const float mass = metric ? 1.0f : kPoundsPerKg;

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, n + 15, nullptr, true);
        ReportTitle(ctx, vp, "Ration Carbohydrate and Protein Fractions");
        lines::heading(vp, "NDF, Physically Effective NDF and Forage Analyses");

        // The fibre table, added in one call; its widths are replaced by measured ones.
        std::vector<std::string> samples = {"Feed Name", "Qty. Fed (" + u + ")", "NDF (" + u + ")",
                                            "peNDF (" + u + ")", "Forage (" + u + ")"};
        std::vector<std::vector<std::string>> body;
        // The name column fits the longest fed name and five blanks. (Measuring each name
        // against the sample with its blanks would leave a name up to five characters longer
        // than an earlier one wrapped in its cell.)
        std::string longestName = samples[0];
        for (int i : fed) {
            const std::string& name = feedName(ctx, i);
            std::vector<std::string> row = {name, fmt(ctx, g.QtyFed.item(name) * mass, "0.00"),
                                            fmt(ctx, resultAt(g.NDF_x, i) * mass, "0.00"),
                                            fmt(ctx, resultAt(g.eNDF_x, i) * mass, "0.00"),
                                            fmt(ctx, resultAt(g.Forage_x, i) * mass, "0.00")};
            if (characterCount(name) > characterCount(longestName)) {
                longestName = name;
                samples[0] = name + blanks(5);
            }
            for (size_t c = 1; c < 5; ++c)
                if (characterCount(row[c]) > characterCount(samples[c])) samples[c] = row[c];
            body.push_back(std::move(row));
        }
        body.push_back({"Totals", fmt(ctx, g.TotalDMFed * mass, "0.00"), fmt(ctx, g.TotalNDF * mass, "0.00"),
                        fmt(ctx, g.TotaleNDF * mass, "0.00"), fmt(ctx, g.TotalForage * mass, "0.00")});
        fitSamples(ctx, vp, samples);
        vp.StartTable();
        vp.setTableBorder(7);
        vp.AddTable("^+1.5in|^+1.5in|^+1.5in|^+1.5in|^+1.5in",
                    "Feed Name|Qty. Fed (" + u + ")|NDF (" + u + ")|peNDF (" + u + ")|Forage (" + u + ")",
                    body);
        // Each column as wide as its widest text, heads included, with the cell margins and air
        // beside them, so no head runs into its rules or its neighbour; the heads repeat on any
        // page the table continues on.
        vp.setTableHeaderRows(1);
        fitColumnsToTexts(vp, kColumnAir);
        vp.EndTable();

        vp.setFontSize(ctx.settings.BodyFontSize);
        vp.AddParagraph(lineBreaks(1) +
                        "Forage Concentration in Ration :  " + fmt(ctx, g.ForageConc, "00.0%"));
        vp.AddParagraph(lineBreaks(1) + "NDF Concentration in Ration :  " + fmt(ctx, g.NDFConc, "00.0%"));
        vp.AddParagraph(lineBreaks(1) + "peNDF Concentration in Ration :  " + fmt(ctx, g.eNDFConc, "00.0%"));
        vp.AddParagraph(lineBreaks(1) +
                        "peNDF to NDF Concentration in Ration :  " + fmt(ctx, g.eNDF_to_NDF_Conc, "00.0%"));
        vp.AddParagraph(lineBreaks(4));

        // The two fractions tables: per feed, % of its DM or g/d.
        struct Fraction {
            const basic::BoundedArray<float>* percent;
            const basic::BoundedArray<float>* grams;
        };
        const Fraction fractions[] = {
            {&g.pCHO_x, &g.CHO_x}, {&g.pCA_x, &g.CA_x},   {&g.pCB1_x, &g.CB1_x},
            {&g.pCB2_x, &g.CB2_x}, {&g.pCC_x, &g.CC_x},   {&g.pNFC_x, &g.NFC_x},
            {&g.pPA_x, &g.PA_x},   {&g.pPB1_x, &g.PB1_x}, {&g.pPB2_x, &g.PB2_x},
            {&g.pPB3_x, &g.PB3_x}, {&g.pPC_x, &g.PC_x},   {&g.pProtein_x, &g.Protein_x}};
        const char* subHeaders[] = {"Total", "A",  "B1", "B2", "C", "NFC",
                                    "A",     "B1", "B2", "B3", "C", "Total"};
        const auto fractionsTable = [&](const std::string& carbohydrates, const std::string& proteins,
                                        bool percent, const std::vector<std::string>& tableSamples) {
            fitSamples(ctx, vp, tableSamples);
            startTable(vp, 13, n + 2, 7);
            vp.setTableHeaderRows(2);
            cell(vp, 1, 1, "Feed Name");
            cell(vp, 1, 2, carbohydrates);
            vp.TableCell(CellColSpan, 1, 2) = 6;
            cell(vp, 1, 8, proteins);
            vp.TableCell(CellColSpan, 1, 8) = 6;
            cell(vp, 2, 1, "");
            for (int c = 0; c < 12; ++c) cell(vp, 2, c + 2, subHeaders[c]);
            int r = 3;
            for (int i : fed) {
                cell(vp, r, 1, feedName(ctx, i));
                for (int c = 0; c < 12; ++c) {
                    const Fraction& f = fractions[c];
                    cell(vp, r, c + 2,
                         percent ? fmt(ctx, resultAt(*f.percent, i), "0.0")
                                 : fmt(ctx, resultAt(*f.grams, i) * 1.0f, "0"));
                }
                ++r;
            }
            lines::align(vp, n + 2, 13, 7);
            endTable(vp, tableSamples);
        };

        CheckSpace(ctx, vp, n + 7, nullptr, false);
        lines::heading(vp, "Carbohydrate and Protein Composition - Percentage Basis");
        vp.setFontSize(ctx.settings.BodyFontSize);
        std::vector<std::string> fractionSamples = {samples[0] + blanks(5)};
        for (int c = 2; c <= 12; ++c) fractionSamples.push_back("100.00 ");
        fractionSamples.push_back("Protein    ");
        fractionsTable("Carbohydrate Fractions (%DM)", "Protein Fractions (%DM)", true, fractionSamples);
        vp.AddParagraph(lineBreaks(5));

        lines::section(ctx, vp, n + 10, "Carbohydrate and Protein Composition - Dry Matter Basis");
        vp.setFontSize(ctx.settings.BodyFontSize);
        std::vector<std::string> gramSamples = {fractionSamples[0] + blanks(5), "100000.00  "};
        for (int c = 3; c <= 12; ++c) gramSamples.push_back("1000.00  ");
        gramSamples.push_back("Protein    ");
        fractionsTable("Carbohydrate Fractions (g/d)", "Protein Fractions (g/d)", false, gramSamples);
        vp.setFontSize(ctx.settings.BodyFontSize);
        vp.AddParagraph(lineBreaks(1) + "Total Protein Content in Ration :  " +
                        fmt(ctx, g.TotalProtein * 1.0f, "0") + " (g/d)");
        vp.AddParagraph(lineBreaks(1) + "Percent Protein in Ration :  " + fmt(ctx, g.pTotalProtein, "0.0") +
                        "%");
        vp.AddParagraph(lineBreaks(3));

        lines::section(ctx, vp, n + 5, "Ration Costs");
        vp.setFontSize(ctx.settings.BodyFontSize);
        const std::string u2 = u;
        const std::vector<std::string> costSamples = {gramSamples[0] + blanks(10), "Cost ($/English Ton)",
                                                      "Qty. Fed (" + u2 + ")", "Ind. Cost ($/d)",
                                                      "Group Cost ($/d)"};
        fitSamples(ctx, vp, costSamples);
        startTable(vp, 5, n + 3, 7);
        vp.setTableHeaderRows(1);
        cell(vp, 1, 1, "Feed Name");
        cell(vp, 1, 2, metric ? "Cost\r\n($/Metric Ton)" : "Cost\r\n($/English Ton)");
        cell(vp, 1, 3, "Qty. Fed - DM (" + u2 + ")");
        cell(vp, 1, 4, "Per Head ($/d)");
        cell(vp, 1, 5, "Per Group ($/d)");
        int r = 2;
        for (int i : fed) {
            const FeedClass& feed = *ctx.simulation.FeedsCollection.item(i);
            const float cost = metric ? feed.Cost : times(feed.Cost, units::kShortTonsPerMetricTon);
            cell(vp, r, 1, feed.FeedName);
            cell(vp, r, 2, "$" + fmt(ctx, cost, "0.00"));
            cell(vp, r, 3, fmt(ctx, g.QtyFed.item(feed.FeedName) * mass, "0.0"));
            cell(vp, r, 4, "$" + fmt(ctx, resultAt(g.IndFeedCost_x, i), "0.00"));
            cell(vp, r, 5, "$" + fmt(ctx, resultAt(g.GrpFeedCost_x, i), "0.00"));
            ++r;
        }
        cell(vp, n + 3, 1, "Totals");
        cell(vp, n + 3, 4, fmt(ctx, g.TotalIndFeedCost, "Currency"));
        cell(vp, n + 3, 5, fmt(ctx, g.TotalGrpFeedCost, "Currency"));
        lines::align(vp, n + 3, 5, 7);
        endTable(vp, costSamples);
    });
}

// ---------------------------------------------------------------- Bacterial Nitrogen

namespace {

struct Labelled {
    const char* label;
    float value;
};

// The six bacterial nitrogen excretion figures both nitrogen reports print.
std::vector<Labelled> bacterialExcretion(const AnimalGroupClass& g) {
    return {{"Total Bacterial Nitrogen :  ", g.Bact_N_Total},
            {"Total Absorbed Bacterial Nitrogen :  ", g.Total_Absorbed_Bact_N},
            {"Bacterial Nitrogen Utilized (Post-Absorption) :  ", g.Total_Absorbed_Bact_N - g.Total_BNA_N},
            {"Bacterial Nucleic Acids (Urinary) :  ", g.Total_BNA_N},
            {"Bacterial Excess Nitrogen (Urinary) :  ", g.Bact_Urinary_N_Excess},
            {"Fecal Bacterial Nitrogen :  ", g.Total_Fecal_Bact_N}};
}

std::string gramsText(const ReportContext& ctx, const Labelled& x) {
    return x.label + fmt(ctx, x.value, "0") + " (g/d)";
}

}  // namespace

void BacterialNitrogenReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("BacterialNitrogenReport", [&] {
        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 11, nullptr, true);
        ReportTitle(ctx, vp, "Bacterial Nitrogen");
        lines::heading(vp, "Rumen Flow");

        std::vector<std::string> samples = {blanks(75), blanks(75)};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 6);
        const auto flow = [&](int r, int c, const char* label, float v, const char* pattern,
                              const char* unit) { cell(vp, r, c, label + fmt(ctx, v, pattern) + unit); };
        flow(1, 1, "Liquid Passage Rate :  ", g.LiqPsg * 100, "0.0", " (%/hr)");
        flow(1, 2, "Liquid Survival Rate :  ", g.LiqSurvival, "0.0", " (1/hr)");
        flow(2, 1, "Liquid Growth Rate :  ", g.LiqGrowth, "0.0", " (1/hr)");
        flow(4, 1, "Uptake Coefficient :  ", g.UptakeCoef, "0.0", " (1/hr)");
        flow(4, 2, "NSC Bacterial Peptide Uptake :  ", g.NSC_Bact_Peptide_Uptake, "0", " (g/hr)");
        flow(5, 1, "Peptide Degradation Rate :  ", g.HourlyRDPEP, "0", " (g/hr)");
        flow(5, 2, "Liquid Disappearance Rate :  ", g.DisappTime, "0.0", " (hr)");
        flow(6, 1, "Peptide Uptake Rate :  ", g.PepUptake, "0", " (g/d)");
        flow(6, 2, "Peptide Passage Rate :  ", g.PepPassage, "0", " (g/d)");
        endTable(vp, samples, 3);

        CheckSpace(ctx, vp, 20, nullptr, false);
        lines::heading(vp, "Bacterial Nitrogen Balances");
        samples = {};
        for (const char* s :
             {"Available", "Peptides", "Bacterial NH3 (g N/d)", "Diet NH3", "Recycled NH3", "Ruminal NH3"})
            samples.push_back(s + blanks(5));
        fitSamples(ctx, vp, samples);
        vp.setFontUnderline(true);
        vp.AddParagraph("NSC Bacterial Nitrogen Balance" + lineBreaks(2));
        vp.setFontUnderline(false);
        startTable(vp, 6, 4, 7);
        const auto g0 = [&](float v) { return fmt(ctx, v, "0"); };
        const char* nscHeader[] = {"",         "Peptides",     "Bacterial NH3 (g N/d)",
                                   "Diet NH3", "Recycled NH3", "Ruminal NH3"};
        for (int c = 1; c <= 6; ++c) cell(vp, 1, c, nscHeader[c - 1]);
        cell(vp, 2, 1, "Available");
        cell(vp, 2, 2, g0(g.NSC_Bact_Pep_N_Avail));
        cell(vp, 2, 3, g0(g.NSC_Bact_NH3));
        cell(vp, 2, 4, g0(g.NSC_Diet_NH3));
        cell(vp, 2, 5, g0(g.RecycledN));
        cell(vp, 2, 6, g0(g.NSC_Rum_Avail_NH3));
        cell(vp, 3, 1, "Required");
        cell(vp, 3, 2, g0(g.NSC_Bact_Pep_N_Req));
        cell(vp, 3, 6, g0(g.NSC_Rum_Req_NH3));
        cell(vp, 4, 1, "Balance");
        cell(vp, 4, 2, g0(g.NSC_Bact_Pep_N_Diff));
        cell(vp, 4, 6, g0(g.NSC_Rum_Diff_NH3));
        lines::align(vp, 4, 6, 7);
        endTable(vp, samples, 3);

        samples = {"Available" + blanks(5), "Ruminal NH3" + blanks(5), blanks(15), "Available" + blanks(5),
                   "Total Bacterial N Balance" + blanks(5)};
        fitSamples(ctx, vp, samples);
        vp.setFontUnderline(true);
        vp.AddParagraph("SC Bacterial Nitrogen Balance" + lineBreaks(2));
        vp.setFontUnderline(false);
        startTable(vp, 5, 4, 7);
        cell(vp, 1, 2, "Ruminal NH3");
        cell(vp, 1, 5, "Total Bacterial N Balance");
        const char* labels[] = {"Available", "Required", "Balance"};
        const float sc[] = {g.SC_Rum_Avail_NH3, g.SC_Rum_Req_NH3, g.SC_Rum_Diff_NH3};
        const float total[] = {g.Total_Bact_N_Avail, g.Total_Bact_N_Req, g.Total_Bact_N_Diff};
        for (int k = 0; k < 3; ++k) {
            cell(vp, k + 2, 1, labels[k]);
            cell(vp, k + 2, 2, g0(sc[k]));
            cell(vp, k + 2, 4, labels[k]);
            cell(vp, k + 2, 5, g0(total[k]));
        }
        lines::align(vp, 4, 5, 7);
        endTable(vp, samples, 3);

        lines::heading(vp, "Bacterial Nitrogen Excretion");
        for (const auto& x : bacterialExcretion(g)) vp.AddParagraph(gramsText(ctx, x) + lineBreaks(1));
        vp.AddParagraph(lineBreaks(4));
    });
}

// ---------------------------------------------------------------- Nitrogen Excretion

void NitrogenExcretionReport(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    Guarded("NitrogenExcretionReport", [&] {
        const std::string nameSample = widestFeedName(ctx.simulation);
        const std::vector<int> fed = fedFeeds(ctx, g);
        const int n = static_cast<int>(fed.size());
        const auto g0 = [&](float v) { return fmt(ctx, v, "0"); };
        const auto withBlanks = [](std::initializer_list<std::string> texts, size_t count) {
            std::vector<std::string> s;
            for (const auto& t : texts) s.push_back(t + blanks(count));
            return s;
        };

        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 31, nullptr, true);
        ReportTitle(ctx, vp, "Nitrogen Excretion");

        lines::section(ctx, vp, n + 8, "Feed Nitrogen Influx");
        std::vector<std::string> samples = {nameSample};
        for (const char* s :
             {"Feed-N", "Fecal-N", "N-Utilized", "Pur. Feed-N", "Pur. Fecal-N", "Pur. N-Utilized"})
            samples.push_back(s + blanks(5));
        fitSamples(ctx, vp, samples);
        startTable(vp, 7, n + 4, 7);
        vp.setTableHeaderRows(2);
        const char* influxHeader[] = {"Feed Name",
                                      "Feed-N",
                                      "Fecal-N",
                                      "N-Utilized",
                                      "Purchased\r\nFeed-N",
                                      "Purchased\r\nFecal-N",
                                      "Purchased\r\nN-Utilized"};
        for (int c = 1; c <= 7; ++c) cell(vp, 1, c, influxHeader[c - 1]);
        cell(vp, 2, 2, "(g/d)");
        vp.TableCell(CellColSpan, 2, 2) = 6;
        int r = 3;
        for (int i : fed) {
            cell(vp, r, 1, feedName(ctx, i));
            cell(vp, r, 2, g0(resultAt(g.N_Feed_x, i)));
            cell(vp, r, 3, g0(resultAt(g.N_Feed_Fecal_x, i)));
            cell(vp, r, 4, g0(resultAt(g.N_Feed_Absorbed_x, i)));
            cell(vp, r, 5, g0(resultAt(g.Purchased_N_Feed_x, i)));
            cell(vp, r, 6, g0(resultAt(g.Purchased_N_Feed_Fecal_x, i)));
            cell(vp, r, 7, g0(resultAt(g.Purchased_N_Feed_Absorbed_x, i)));
            ++r;
        }
        const float totals[] = {
            g.N_Feed_Total,           g.N_Feed_Fecal_Total,           g.N_Feed_Absorbed_Total,
            g.Purchased_N_Feed_Total, g.Purchased_N_Feed_Fecal_Total, g.Purchased_N_Feed_Absorbed_Total};
        cell(vp, n + 4, 1, "Totals");
        for (int c = 0; c < 6; ++c) cell(vp, n + 4, c + 2, g0(totals[c]));
        lines::align(vp, n + 4, 7, 7);
        boldRange(vp, 1, 1, 1, 7);
        endTable(vp, samples, 3);

        lines::section(ctx, vp, 18, "Animal Nitrogen Requirements");
        samples = withBlanks(
            {"Maintenance", "True Protein (NPN not included)", "Metabolizable", "Net", "Urinary"}, 10);
        fitSamples(ctx, vp, samples);
        startTable(vp, 5, 14, 7);
        cell(vp, 1, 3, "Metabolizable");
        cell(vp, 1, 4, "Net");
        cell(vp, 1, 5, "Urinary");
        const struct {
            int row;
            const char* function;
            const char* part;
            float metabolizable, net;
            const float* urinary;
        } requirements[] = {
            {3, "Maintenance", "Scurf", g.Scurf_N, g.Scurf_N, nullptr},
            {4, "", "Tissue", g.Tissue_N, g.Tissue_N, nullptr},
            {5, "", "Metabolic Fecal", g.MFN_N, g.MFN_N, nullptr},
            {6, "", "Total", g.Maintenance_N, g.Maintenance_N_Retained, &g.Metabolic_Maintenance_Urinary_N},
            {8, "Pregnancy", "", g.Pregnancy_N, g.Pregnancy_N_Retained, &g.Metabolic_Pregnancy_Urinary_N},
            {10, "Lactation", "True Protein (NPN not included)", g.Lactation_N, g.Lactation_N_Retained,
             &g.Metabolic_Lactation_Urinary_N},
            {12, "Growth", "", g.Growth_N, g.Growth_N_Retained, &g.Metabolic_Growth_Urinary_N},
            {14, "Total", "", g.Total_N, g.Total_N_Retained, &g.Metabolic_Total_Urinary_N},
        };
        for (const auto& x : requirements) {
            cell(vp, x.row, 1, x.function);
            cell(vp, x.row, 2, x.part);
            cell(vp, x.row, 3, g0(x.metabolizable));
            cell(vp, x.row, 4, g0(x.net));
            cell(vp, x.row, 5, x.urinary ? g0(*x.urinary) : std::string());
        }
        lines::align(vp, 14, 5, 7);
        boldRange(vp, 1, 1, 14, 1);
        boldRange(vp, 1, 1, 1, 5);
        vp.TableCell(CellFontItalic, 1, 2, 14, 2) = true;
        endTable(vp, samples, 3);

        // Straight on, in the font the last table left.
        lines::heading(vp, "Bacterial Nitrogen Flow");
        samples = {blanks(110), blanks(100)};
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 3);
        const auto bacteria = bacterialExcretion(g);
        const int placement[][2] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
        for (size_t k = 0; k < bacteria.size(); ++k)
            cell(vp, placement[k][0], placement[k][1], gramsText(ctx, bacteria[k]));
        endTable(vp, samples, 3);

        lines::section(ctx, vp, 18, "Nitrogen Excretion");
        samples = withBlanks({"Metabolic Fecal Nitrogen", "Fecal (g/d)", "", "Tissue Turnover (Maintenance)",
                              "Excess MP Nitrogen"},
                             10);
        fitSamples(ctx, vp, samples);
        startTable(vp, 5, 8, 8);
        cell(vp, 1, 2, "Fecal (g/d)");
        cell(vp, 1, 5, "Urinary (g/d)");
        const struct {
            int row;
            const char* fecal;
            const float* fecalValue;
            const char* urinary;
            float urinaryValue;
        } excretion[] = {
            {2, "Feed", &g.N_Feed_Fecal_Total, "Bacterial Excess Nitrogen", g.Bact_Urinary_N_Excess},
            {3, "Bacterial", &g.Total_Fecal_Bact_N, "Bacterial Nucleic Acids", g.Total_BNA_N},
            {4, "Metabolic Fecal Nitrogen", &g.MFN_N, "Met. to Net Supply", g.Metabolic_Total_Urinary_N},
            {5, "", nullptr, "Tissue Turnover (Maintenance)", g.Tissue_N},
            {6, "", nullptr, "Excess MP Nitrogen", g.ExcessMP_N},
            {8, "Total", &g.Total_Fecal_N, "Total", g.Total_Urinary_N},
        };
        for (const auto& x : excretion) {
            cell(vp, x.row, 1, x.fecal);
            if (x.fecalValue) cell(vp, x.row, 2, g0(*x.fecalValue));
            cell(vp, x.row, 4, x.urinary);
            cell(vp, x.row, 5, g0(x.urinaryValue));
        }
        lines::align(vp, 8, 5, 7);
        boldRange(vp, 1, 1, 1, 5);
        vp.TableCell(CellFontItalic, 2, 1, 8, 1) = true;
        vp.TableCell(CellFontItalic, 2, 4, 8, 4) = true;
        vp.TableCell(CellRowHeight, 1) = 325;
        endTable(vp, samples, 3);

        lines::section(ctx, vp, 18, "Total Nitrogen Excretion");
        samples = withBlanks({"Urinary", "XXX (g/d)"}, 10);
        fitSamples(ctx, vp, samples);
        startTable(vp, 2, 4);
        cell(vp, 1, 1, "Fecal");
        cell(vp, 1, 2, g0(g.Total_Fecal_N) + " (g/d)");
        cell(vp, 2, 1, "Urinary");
        cell(vp, 2, 2, g0(g.Total_Urinary_N) + " (g/d)");
        cell(vp, 4, 1, "Total");
        cell(vp, 4, 2, g0(g.Total_N_Excretion) + " (g/d)");
        endTable(vp, samples, 3);

        // Shares of the nitrogen eaten; a ration without nitrogen shows 0.0% throughout.
        const auto percent = [&](float numerator, float divisor) {
            if (!(divisor > 0)) return std::string("0.0%");
            return fmt(ctx, numerator / divisor * 100, "0.0") + "%";
        };
        lines::section(ctx, vp, 0, "Nitrogen Distribution (% of Total Nitrogen Intake)");
        const Labelled distribution[] = {{"Fecal :  ", g.Total_Fecal_N},
                                         {"Urine :  ", g.Total_Urinary_N},
                                         {"Manure :  ", g.Total_N_Excretion},
                                         {"Milk :  ", g.Lactation_N_Retained},
                                         {"Growth :  ", g.Growth_N_Retained},
                                         {"Pregnancy :  ", g.Pregnancy_N_Retained},
                                         {"Maintenance :  ", g.Maintenance_N_Retained}};
        for (const auto& x : distribution)
            vp.AddParagraph(x.label + percent(x.value, g.N_Feed_Total) + lineBreaks(1));
        vp.AddParagraph(lineBreaks(3));

        lines::section(ctx, vp, 0, "Digestibility of Nitrogen");
        const float homeAbsorbed = g.N_Feed_Absorbed_Total - g.Purchased_N_Feed_Absorbed_Total;
        const float homeFed = g.N_Feed_Total - g.Purchased_N_Feed_Total;
        vp.AddParagraph("Total Ration Nitrogen :  " + percent(g.N_Feed_Absorbed_Total, g.N_Feed_Total) +
                        lineBreaks(1));
        vp.AddParagraph("Purchased Nitrogen :  " +
                        percent(g.Purchased_N_Feed_Absorbed_Total, g.Purchased_N_Feed_Total) + lineBreaks(1));
        vp.AddParagraph("Home Grown Nitrogen :  " + percent(homeAbsorbed, homeFed) + lineBreaks(1));
        vp.AddParagraph(lineBreaks(4));
    });
}

// ---------------------------------------------------------------- the catalogue

}  // namespace vesk::reports::Report
