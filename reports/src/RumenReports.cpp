// The ration and rumen reports that list every fed feed of one group: degradation and passage,
// ration energy, biological values and carbohydrate fermentability. They print the group's last
// model run as it stands; the few shares they work out themselves are guarded against 0.

#include "reports/RumenReports.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "basic/BoundedArray.h"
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
using PerFeed = basic::BoundedArray<float>;

// The degradation report shows every flow in g/d as the model gives it.
constexpr double kMassFactor = 1;
const std::string kMassUnit = "g/d";

// A per-feed result at the feed's position; an array the run never filled reads 0.
float at(const PerFeed& a, int i) {
    return a.inBounds(i) ? a[i] : 0.0f;
}

// The fed feeds of one group (positions in FeedsCollection, in order) and the longest name of
// all feeds, fed or not, which sizes the name column.
struct Ration {
    const ReportContext& ctx;
    const AnimalGroupClass& group;
    std::vector<int> fed;
    std::string longest;

    int n() const { return static_cast<int>(fed.size()); }
    const FeedClass& feed(int i) const { return *ctx.simulation.FeedsCollection.item(i); }
    std::string fmt(double v, std::string_view pattern) const {
        return General::FormatValue(static_cast<float>(v), pattern, ctx.settings);
    }
};

Ration rationOf(const ReportContext& ctx, const AnimalGroupClass& group) {
    Ration r{ctx, group, {}, longestFeedName(ctx.simulation)};
    int i = 0;
    for (const auto& feed : ctx.simulation.FeedsCollection) {
        ++i;
        if (group.QtyFed.item(feed->FeedName) > 0) r.fed.push_back(i);
    }
    return r;
}

// The text of one value column for the feed at position i.
using Column = std::function<std::string(int i)>;

struct HeaderCell {
    int row;
    int col;
    std::string text;
    int span = 1;
};

// Header texts of one row from column `first` on.
std::vector<HeaderCell> headerRow(int row, int first, std::initializer_list<const char*> texts) {
    std::vector<HeaderCell> cells;
    int col = first;
    for (const char* t : texts) cells.push_back({row, col++, t});
    return cells;
}

struct FeedTable {
    int headerRows = 1;
    std::vector<HeaderCell> headers;
    std::vector<Column> columns;      // columns 2 to c
    std::vector<std::string> totals;  // texts of columns 2 to c; empty: no totals row
    int rowsBeforeTotals = 0;         // empty rows between the last feed and the totals
    std::vector<std::string> widths;  // width sample of every column, at least c
    int breaksAfter = 0;
};

// One row per fed feed below the header rows, then the totals; the table's font, border and
// widths follow the rumen reports' table shape.
void writeFeedTable(ReportDocument& vp, const Ration& r, const FeedTable& t) {
    const int cols = static_cast<int>(t.columns.size()) + 1;
    const int rows = r.n() + t.headerRows + (t.totals.empty() ? 0 : 1 + t.rowsBeforeTotals);
    startTable(vp, cols, rows, 7);
    vp.setTableHeaderRows(t.headerRows);
    for (const auto& h : t.headers) {
        vp.TableCell(CellText, h.row, h.col) = h.text;
        if (h.span > 1) vp.TableCell(CellColSpan, h.row, h.col) = h.span;
    }
    int row = t.headerRows + 1;
    for (int i : r.fed) {
        vp.TableCell(CellText, row, 1) = r.feed(i).FeedName;
        for (size_t c = 0; c < t.columns.size(); ++c)
            vp.TableCell(CellText, row, static_cast<int>(c) + 2) = t.columns[c](i);
        ++row;
    }
    if (!t.totals.empty()) {
        vp.TableCell(CellText, rows, 1) = "Totals";
        for (size_t c = 0; c < t.totals.size(); ++c)
            vp.TableCell(CellText, rows, static_cast<int>(c) + 2) = t.totals[c];
    }
    vp.TableCell(CellAlign, 1, 1, rows, cols) = 7;
    endTable(vp, std::span(t.widths).first(static_cast<size_t>(cols)), t.breaksAfter);
}

// Lowers the font until the samples fit side by side between the margins.
void fitWidth(ReportContext& ctx, ReportDocument& vp, const std::vector<std::string>& samples) {
    CheckSpace(ctx, vp, 0, &samples, false);
}

// entry0 then count copies of sample, then an empty entry where asked.
std::vector<std::string> samplesOf(std::string entry0, const std::string& sample, int count, bool emptyLast) {
    std::vector<std::string> s{std::move(entry0)};
    s.insert(s.end(), static_cast<size_t>(count), sample);
    if (emptyLast) s.emplace_back();
    return s;
}

// A bold section title followed by two empty lines.
void sectionTitle(ReportDocument& vp, const std::string& title) {
    vp.setFontBold(true);
    vp.AddParagraph(title);
    vp.setFontBold(false);
    vp.AddParagraph(lineBreaks(2));
}

// A report title at the body size + 4 with the empty lines below it at the body size.
void titleWithBodyGap(const ReportContext& ctx, ReportDocument& vp, const std::string& title) {
    vp.setFontBold(true);
    vp.setFontSize(ctx.settings.BodyFontSize + 4);
    vp.AddParagraph(title);
    vp.setFontBold(false);
    vp.setFontSize(ctx.settings.BodyFontSize);
    vp.AddParagraph(lineBreaks(2));
}

void bodySize(const ReportContext& ctx, ReportDocument& vp) {
    vp.setFontSize(ctx.settings.BodyFontSize);
}

std::string heading(const std::string& leadIn) {
    return leadIn + kMassUnit + ")";
}

// Whole grams per day as text.
std::string grams(const Ration& r, float v) {
    return r.fmt(times(v, kMassFactor), "0");
}

Column gramsColumn(const Ration& r, const PerFeed& field) {
    return [&r, &field](int i) { return grams(r, at(field, i)); };
}

std::vector<Column> gramsColumns(const Ration& r, std::initializer_list<const PerFeed*> fields) {
    std::vector<Column> columns;
    for (const PerFeed* f : fields) columns.push_back(gramsColumn(r, *f));
    return columns;
}

std::vector<std::string> gramsTexts(const Ration& r, std::initializer_list<float> values) {
    std::vector<std::string> texts;
    for (float v : values) texts.push_back(grams(r, v));
    return texts;
}

// A line of the form label, whole grams and the unit, opened by a line break.
std::string totalLine(const Ration& r, const std::string& label, float value) {
    return "\r\n" + label + " :  " + grams(r, value) + " (" + kMassUnit + ")";
}

// ---- Ration Degradation and Passage ----

void degradationRateAdjustment(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    bodySize(ctx, vp);
    sectionTitle(vp, "Carbohydrate B2 Fraction Degradation Rate Adjustment");
    vp.AddParagraph("Rumen pH :  " + r.fmt(g.pH, "0.0") + lineBreaks(1));
    vp.AddParagraph("Relative Yield Adjustment :  " + r.fmt(g.relY, "0.00") + lineBreaks(2));

    FeedTable t;
    t.headers = headerRow(1, 1, {"Feed Name", "CHO-B2 Rate (%/hr)", "Yield", "Adjusted Yield",
                                 "Adjusted CHO-B2 Rate (%/hr)"});
    t.columns = {[&r](int i) { return r.fmt(r.feed(i).CHO_B2, "0.00"); },
                 [&r, &g](int i) { return r.fmt(at(g.Yld_x, i), "0.00"); },
                 [&r, &g](int i) { return r.fmt(at(g.Yld_Adj_x, i), "0.00"); },
                 [&r, &g](int i) { return r.fmt(at(g.Kd_Adj_x, i), "0.00"); }};
    t.widths = {r.longest + blanks(8), "CHO-B2        ", "Yield" + blanks(3), "Adjusted    ",
                "Adjusted CHO-B2   "};
    t.breaksAfter = 3;
    writeFeedTable(vp, r, t);
}

void passageRates(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 9, nullptr, false);
    bodySize(ctx, vp);
    sectionTitle(vp, "Passage Rates");
    vp.AddParagraph("Forage Passage Rate :  " + r.fmt(times(g.KpForage, 100), "0.00") + " %/hr" + lineBreaks(1));
    vp.AddParagraph("Concentrate Passage Rate :  " + r.fmt(times(g.KpConc, 100), "0.00") + " %/hr" +
                    lineBreaks(1));
    vp.AddParagraph(lineBreaks(1));

    FeedTable t;
    t.headers = headerRow(1, 1, {"Feed Name", "Adjustment Factor", "Passage Rate (%/hr)"});
    t.columns = {[&r, &g](int i) { return r.fmt(at(g.Adj_Fact_x, i), "0.00"); },
                 [&r, &g](int i) { return r.fmt(times(at(g.Kp_x, i), 100), "0.00"); }};
    t.widths = {r.longest + blanks(8), "Adjustment Factor" + blanks(3), "Passage Rate (%/hr)" + blanks(3)};
    t.breaksAfter = 3;
    writeFeedTable(vp, r, t);
}

void ruminalDegradation(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 9, nullptr, false);
    sectionTitle(vp, "Carbohydrate and Protein Ruminal Degradation");

    FeedTable t;
    // The first three entries spell the carbohydrate heading over its columns; only measured.
    t.widths = {r.longest + blanks(6), "Carbohydrat ",   "e Fractions ",   " (kg/d)   ", "100.00      ",
                "100.00      ",        "100.00      ",   "100.00      ",   "Peptides    ", ""};
    fitWidth(ctx, vp, t.widths);
    t.headerRows = 2;
    t.headers = {{1, 1, "Feed Name"},
                 {1, 2, heading("Carbohydrate Fractions ("), 3},
                 {1, 5, heading("Protein Fractions ("), 5}};
    for (auto& h : headerRow(2, 2, {"A", "B1", "B2", "A", "B1", "B2", "B3", "Peptides"})) t.headers.push_back(h);
    t.columns = gramsColumns(r, {&g.RDCA_x, &g.RDCB1_x, &g.RDCB2_x, &g.RDPA_x, &g.RDPB1_x, &g.RDPB2_x,
                                 &g.RDPB3_x, &g.RDPEP_x});
    t.totals = gramsTexts(r, {g.TotalRDCA, g.TotalRDCB1, g.TotalRDCB2, g.TotalRDPA, g.TotalRDPB1, g.TotalRDPB2,
                              g.TotalRDPB3, g.TotalRDPEP});
    t.breaksAfter = 4;
    writeFeedTable(vp, r, t);
}

void ruminalEscape(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 8, nullptr, false);
    bodySize(ctx, vp);
    sectionTitle(vp, "Carbohydrate and Protein Ruminal Escape");

    FeedTable t;
    t.widths = samplesOf(r.longest + blanks(6), "100.00" + blanks(7), 4, false);
    t.widths.insert(t.widths.end(), 4, "100.00" + blanks(9));
    t.widths.emplace_back();
    fitWidth(ctx, vp, t.widths);
    t.headerRows = 2;
    t.headers = {{1, 1, "Feed Name"},
                 {1, 2, heading("Carbohydrate Fractions ("), 4},
                 {1, 6, heading("Protein Fractions ("), 4}};
    for (auto& h : headerRow(2, 2, {"A", "B1", "B2", "C", "B1", "B2", "B3", "C"})) t.headers.push_back(h);
    t.columns = gramsColumns(r, {&g.RECA_x, &g.RECB1_x, &g.RECB2_x, &g.RECC_x, &g.REPB1_x, &g.REPB2_x,
                                 &g.REPB3_x, &g.REPC_x});
    t.totals = gramsTexts(r, {g.TotalRECA, g.TotalRECB1, g.TotalRECB2, g.TotalRECC, g.TotalREPB1, g.TotalREPB2,
                              g.TotalREPB3, g.TotalREPC});
    t.breaksAfter = 3;
    writeFeedTable(vp, r, t);
}

void microbialYields(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 16, nullptr, false);
    bodySize(ctx, vp);
    sectionTitle(vp, "Microbial Yields");
    // The maintenance rates are the model's own constants, printed as fixed text.
    vp.AddParagraph("Maintenance Rate of FC Bacteria (KM-FC) :  0.05 g FC/g Bacteria / h" + lineBreaks(1));
    vp.AddParagraph("Maintenance Rate of NFC Bacteria (KM-NFC) :  0.15 g NFC/g Bacteria / h" + lineBreaks(2));
    vp.AddParagraph("Theoretical Maximum Yield of FC Bacteria (YG-FC) :  " + r.fmt(g.YG_FC, "0.00") + lineBreaks(1));
    vp.AddParagraph("Theoretical Maximum Yield of NFC Bacteria (YG-NFC) :  " + r.fmt(g.YG_NFC, "0.00") +
                    lineBreaks(1));
    vp.AddParagraph(lineBreaks(1));
    vp.AddParagraph("Peptides / (Peptides+NFC) :  " + r.fmt(g.RATIO, "0.0") + lineBreaks(1));
    vp.AddParagraph("% Improvement in NFC Digestion :  " + r.fmt(g.perIMP, "0.00") + " (due to peptides)" +
                    lineBreaks(2));

    fitWidth(ctx, vp, {r.longest + blanks(6), "CHO-A Yield   ", "CHO-B1 Yield   ", "CHO-B2 Yield   ", ""});
    FeedTable t;
    t.headers = headerRow(1, 1, {"Feed Name", "CHO-A Yield", "CHO-B1 Yield", "CHO-B2 Yield"});
    t.columns = {[&r, &g](int i) { return r.fmt(at(g.Y_CA_x, i), "0.00"); },
                 [&r, &g](int i) { return r.fmt(at(g.Y_CB1_x, i), "0.00"); },
                 [&r, &g](int i) { return r.fmt(at(g.Y_CB2_x, i), "0.00"); }};
    t.widths = {r.longest + blanks(8), "CHO-A     ", "CHO-B1    ", "CHO-B2    "};
    t.breaksAfter = 2;
    writeFeedTable(vp, r, t);
}

void bacterialYieldFractions(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 8, nullptr, false);

    FeedTable t;
    t.widths = samplesOf(r.longest + blanks(6), "100.00" + blanks(8), 8, true);
    fitWidth(ctx, vp, t.widths);
    t.headerRows = 2;
    t.headers = {{1, 1, "Feed Name"}, {1, 2, "Bacterial Yield Fractions (g Microbial DM)", 8}};
    for (auto& h : headerRow(2, 2, {"NFC", "NFC-N", "FC", "FC-N", "Total", "Total-N", "PEP", "PEP-N"}))
        t.headers.push_back(h);
    t.columns = gramsColumns(r, {&g.NFCBACT_x, &g.NFCBACT_N_x, &g.FCBACT_x, &g.FCBACT_N_x, &g.BACT_x,
                                 &g.BACT_N_x, &g.PEPUP_x, &g.PEPUP_N_x});
    t.totals = gramsTexts(r, {g.Total_NFCBACT, g.Total_NFCBACT_N, g.Total_FCBACT, g.Total_FCBACT_N, g.Total_BACT,
                              g.Total_BACT_N, g.Total_PEPUP, g.Total_PEPUP_N});
    writeFeedTable(vp, r, t);

    bodySize(ctx, vp);
    vp.AddParagraph(totalLine(r, "Ration Bacterial Yield", g.RationBactYd));
    vp.AddParagraph(lineBreaks(3));
}

void bacterialEscape(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 13, nullptr, false);
    sectionTitle(vp, "Ruminal Escape of Bacterial Fractions");
    vp.AddParagraph("Fraction of Microbial Composition Composed of Fraction X :" + lineBreaks(2));

    // The model's bacterial composition, printed as fixed texts (no decimal comma).
    static const char* const kNames[] = {"CHO-A", "CHO-B1", "CHO-B2", "CHO-C", "PRT-A",
                                         "PRT-B1", "PRT-B2", "PRT-B3", "PRT-C"};
    static const char* const kShares[] = {"0.1688", "0.0422", "0", "0", "0.0938", "0.3750", "0", "0", "0.1563"};
    startTable(vp, 9, 2, 7);
    for (int c = 0; c < 9; ++c) {
        vp.TableCell(CellText, 1, c + 1) = kNames[c];
        vp.TableCell(CellText, 2, c + 1) = kShares[c];
    }
    vp.TableCell(CellAlign, 1, 1, 2, 9) = 7;
    endTable(vp, std::vector<std::string>(9, "PRT-B3" + blanks(5)), 1);

    FeedTable t;
    t.widths = samplesOf(r.longest + blanks(8), "100.00" + blanks(5), 6, true);
    fitWidth(ctx, vp, t.widths);
    t.headerRows = 2;
    t.headers = {{1, 1, "Feed Name"}, {1, 2, heading("Ruminal Escape Fractions ("), 6}};
    for (auto& h : headerRow(2, 2, {"True\r\nProtein", "Cell\r\nWall", "Nucleic\r\nAcids", "CHO", "Fat", "Ash"}))
        t.headers.push_back(h);
    t.columns = gramsColumns(r, {&g.REBTP_x, &g.REBCW_x, &g.REBNA_x, &g.REBCHO_x, &g.REBFAT_x, &g.REBASH_x});
    t.totals = gramsTexts(r, {g.TotalREBTP, g.TotalREBCW, g.TotalREBNA, g.TotalREBCHO, g.TotalREBFAT,
                              g.TotalREBASH});
    t.breaksAfter = 3;
    writeFeedTable(vp, r, t);
}

// One section of the intestinal and fecal part: page request at the size the previous section
// left, then the title, a table fitted to the width and whole-gram cells.
struct DigestionSection {
    const char* title;
    int k;
    bool setsFont;
    std::vector<std::string> samples;  // columns 2 to c
    int headerRows;
    std::vector<HeaderCell> headers;
    std::vector<Column> columns;
};

void writeDigestionSection(ReportContext& ctx, ReportDocument& vp, const Ration& r, DigestionSection s) {
    CheckSpace(ctx, vp, r.n() + s.k, nullptr, false);
    if (s.setsFont) bodySize(ctx, vp);
    sectionTitle(vp, s.title);

    FeedTable t;
    t.widths = {r.longest + blanks(8)};
    t.widths.insert(t.widths.end(), s.samples.begin(), s.samples.end());
    fitWidth(ctx, vp, t.widths);
    t.headerRows = s.headerRows;
    t.headers = {{1, 1, "Feed Name"}};
    t.headers.insert(t.headers.end(), s.headers.begin(), s.headers.end());
    t.columns = std::move(s.columns);
    writeFeedTable(vp, r, t);
}

std::vector<std::string> repeated(const std::string& sample, int count) {
    return std::vector<std::string>(static_cast<size_t>(count), sample);
}

std::vector<HeaderCell> withRow2(std::vector<HeaderCell> row1, std::initializer_list<const char*> row2) {
    for (auto& h : headerRow(2, 2, row2)) row1.push_back(h);
    return row1;
}

void intestinalAndFecal(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    const std::string four = lineBreaks(4);

    writeDigestionSection(ctx, vp, r,
                          {"Intestinally Digested Protein", 8, true, repeated("100.00" + blanks(5), 7), 2,
                           withRow2({{1, 2, heading("Feed ("), 4}, {1, 6, heading("Microbial ("), 2}, {1, 8, "Total"}},
                                    {"B1", "B2", "B3", "Feed", "TP", "NA", ""}),
                           gramsColumns(r, {&g.DIGPB1_x, &g.DIGPB2_x, &g.DIGPB3_x, &g.DIGFP_x, &g.DIGBTP_x,
                                                  &g.DIGBNA_x, &g.DIGP_x})});
    vp.AddParagraph(four);

    writeDigestionSection(
        ctx, vp, r,
        {"Intestinally Digested Carbohydrate and Fat", 8, true, repeated("100.00" + blanks(7), 6), 2,
         withRow2({{1, 2, heading("Carbohydrate Fractions ("), 3}, {1, 5, heading("Fat Fractions ("), 3}},
                  {"Feed", "BACT", "Total", "Feed", "BACT", "Total"}),
         gramsColumns(r, {&g.DIGFC_x, &g.DIGBC_x, &g.DIGC_x, &g.DIGFF_x, &g.DIGBF_x, &g.DIGF_x})});
    vp.AddParagraph(four);

    std::vector<std::string> feedFecalSamples = repeated("100.00" + blanks(6), 7);
    feedFecalSamples.insert(feedFecalSamples.end(), 2, "100.00" + blanks(9));
    writeDigestionSection(ctx, vp, r,
                          {"Feed Contributions to Fecal Output", 8, true, feedFecalSamples, 2,
                           withRow2({{1, 2, heading("Protein Fractions ("), 3},
                                     {1, 5, heading("Carbohydrate Fractions ("), 4},
                                     {1, 9, heading("Other Fractions ("), 2}},
                                    {"B3", "C", "Feed", "B1", "B2", "C", "Feed", "Ash", "Fat"}),
                           gramsColumns(r, {&g.FEPB3_x, &g.FEPC_x, &g.FEFP_x, &g.FECB1_x, &g.FECB2_x,
                                                  &g.FECC_x, &g.FEFC_x, &g.FEFA_x, &g.FEFF_x})});
    vp.AddParagraph(four);

    writeDigestionSection(ctx, vp, r,
                          {"Microbial Contributions to Fecal Output", 9, true, repeated("100.00" + blanks(3), 6), 2,
                           withRow2({{1, 2, heading("Bacterial Fractions ("), 6}},
                                    {"CW", "CP", "CHO", "Fat", "Ash", "Total"}),
                           gramsColumns(r, {&g.FEBCW_x, &g.FEBCP_x, &g.FEBC_x, &g.FEBF_x, &g.FEBASH_x,
                                                  &g.FEBACT_x})});
    bodySize(ctx, vp);
    vp.AddParagraph(totalLine(r, "Total Fecal Bacterial Cell Wall Protein", g.TotalFEBCP) + lineBreaks(2));
    vp.AddParagraph(four);

    writeDigestionSection(ctx, vp, r,
                          {"Indigestible Dry Matter Determination", 9, false, repeated("100.00" + blanks(23), 2), 1,
                           {{1, 2, heading("Fecal-CHO (")}, {1, 3, heading("Indig. DM (")}},
                           gramsColumns(r, {&g.FECHO_x, &g.IDM_x})});
    bodySize(ctx, vp);
    vp.AddParagraph(totalLine(r, "Total Indigestible Dry Matter in Ration", g.TotalIDM));
    vp.AddParagraph(four);

    writeDigestionSection(ctx, vp, r,
                          {"Endogenous Fecal Components", 8, false, repeated("100.00" + blanks(23), 3), 2,
                           withRow2({{1, 2, heading("Endogenous Fecal Component ("), 3}}, {"Protein", "Fat", "Ash"}),
                           gramsColumns(r, {&g.FEENGP_x, &g.FEENGF_x, &g.FEENGA_x})});
    vp.AddParagraph(four);

    writeDigestionSection(ctx, vp, r,
                          {"Fecal Output", 10, true, repeated("100.00" + blanks(14), 5), 2,
                           withRow2({{1, 2, heading("Fecal Component ("), 5}},
                                    {"Protein", "Carbohydrate", "Fat", "Ash", "Output"}),
                           gramsColumns(r, {&g.FEPROT_x, &g.FECHO_x, &g.FEFAT_x, &g.FEASH_x, &g.FETOTAL_x})});
    bodySize(ctx, vp);
    vp.AddParagraph(totalLine(r, "Total Fecal Output", g.FFA_FecalOutput));
    vp.AddParagraph(four);

    const std::string mpHeading = heading("Metabolizable Protein (");
    writeDigestionSection(ctx, vp, r,
                          {"Metabolizable Protein", 6, true, {mpHeading + blanks(7)}, 1, {{1, 2, mpHeading}},
                           gramsColumns(r, {&g.MP_x})});
    // Written at the size the table was fitted to.
    vp.AddParagraph(totalLine(r, "Total Dietary Metabolizable Protein", g.TotalDietMP));
}

// ---- energy units of the energy reports ----

// Concentrations in Mcal or MJ per kg or per lb, the factor from Mcal/kg held as a Single.
struct ConcentrationUnits {
    std::string unit;
    float factor;
};

ConcentrationUnits concentrationUnits(const Simulation& sim) {
    double factor = sim.CalorieUnits ? 1.0 : units::kMegajoulesPerMegacalorie;
    if (!sim.MetricUnits) factor /= units::kPoundsPerKilogram;
    return {std::string(sim.CalorieUnits ? "Mcal" : "MJ") + (sim.MetricUnits ? "/kg" : "/lb"),
            static_cast<float>(factor)};
}

// The value in the report's format when the model value is above 0, else the fixed text.
std::string ifAbove0(const Ration& r, float tested, float shown, std::string_view pattern, const char* suffix,
                     const char* otherwise) {
    return tested > 0 ? r.fmt(shown, pattern) + suffix : std::string(otherwise);
}

void tdnFractions(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    bodySize(ctx, vp);
    sectionTitle(vp, "TDN Fractions");

    FeedTable t;
    t.widths = samplesOf(blanks(6) + r.longest, "100.00" + blanks(12), 4, true);
    fitWidth(ctx, vp, t.widths);
    t.headerRows = 2;
    t.headers = withRow2({{1, 1, "Feed Name"}, {1, 2, "TDN Fractions", 4}},
                         {"App\r\n(g/d)", "App\r\n(%DM)", "True\r\n(g/d)", "True\r\n(%DM)"});
    t.columns = {
        [&r, &g](int i) { return ifAbove0(r, at(g.TDN_App_x, i), at(g.TDN_App_x, i), "0", "", "0"); },
        [&r, &g](int i) {
            const float f = at(g.Frac_TDN_App_x, i);
            return ifAbove0(r, f, times(f, 100), "0", "%", "0%");
        },
        [&r, &g](int i) { return r.fmt(at(g.TDN_True_x, i), "0"); },
        [&r, &g](int i) { return r.fmt(times(at(g.Frac_TDN_True_x, i), 100), "0") + "%"; }};
    t.totals = {r.fmt(g.TotalAppTDN, "0"), r.fmt(times(g.TotalFracAppTDN, 100), "0") + "%",
                r.fmt(g.TotalTrueTDN, "0"), r.fmt(times(g.TotalFracTrueTDN, 100), "0") + "%"};
    t.breaksAfter = 4;
    writeFeedTable(vp, r, t);
}

void metabolizableEnergy(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 8, nullptr, false);
    bodySize(ctx, vp);
    sectionTitle(vp, "Metabolizable Energy");

    const ConcentrationUnits conc = concentrationUnits(ctx.simulation);
    const float daily = energyFactor(ctx.simulation.CalorieUnits);
    const std::string& ef = ctx.EnergyFormat;
    const std::string concHeading = "ME Concentration (" + conc.unit + ")";

    FeedTable t;
    // The ME per day sample stays in Mcal whatever the unit.
    t.widths = {blanks(6) + r.longest, "ME (Mcal/d)" + blanks(5), concHeading + blanks(5), ""};
    fitWidth(ctx, vp, t.widths);
    t.headers = {{1, 1, "Feed Name"},
                 {1, 2, ctx.simulation.CalorieUnits ? "ME (Mcal/d)" : "ME (MJ/d)"},
                 {1, 3, concHeading}};
    t.columns = {[&r, &g, daily, ef](int i) {
                     const float me = at(g.MEng_x, i);
                     return ifAbove0(r, me, times(me, daily), ef, "", "0.00");
                 },
                 [&r, &g, conc, ef](int i) {
                     const float me = at(g.MEng_Conc_x, i);
                     return ifAbove0(r, me, times(me, conc.factor), ef, "", "0.00");
                 }};
    t.totals = {r.fmt(times(g.MEI, daily), "0.00"), r.fmt(times(g.TotalMEConc, conc.factor), ef)};
    t.breaksAfter = 4;
    writeFeedTable(vp, r, t);
}

void netEnergy(ReportContext& ctx, ReportDocument& vp, const Ration& r) {
    const AnimalGroupClass& g = r.group;
    CheckSpace(ctx, vp, r.n() + 10, nullptr, false);
    bodySize(ctx, vp);
    sectionTitle(vp, "Net Energy (Maintenance, Growth & Lactation)");

    const ConcentrationUnits conc = concentrationUnits(ctx.simulation);
    const std::string& ef = ctx.EnergyFormat;
    const auto column = [&r, conc, ef](const PerFeed& field) -> Column {
        return [&r, &field, conc, ef](int i) {
            const float v = at(field, i);
            return ifAbove0(r, v, times(v, conc.factor), ef, "", "0.00");
        };
    };

    FeedTable t;
    // Room for seven columns is measured although the table has four.
    t.widths = samplesOf(blanks(6) + r.longest, "100.00" + blanks(8), 6, true);
    fitWidth(ctx, vp, t.widths);
    t.headerRows = 2;
    t.headers = withRow2({{1, 1, "Feed Name"}, {1, 2, "Energy Concentrations (" + conc.unit + ")", 3}},
                         {"NEm", "NEl", "NEg"});
    t.columns = {column(g.NEm_Conc_x), column(g.NEl_Conc_x), column(g.NEg_Conc_x)};
    writeFeedTable(vp, r, t);

    bodySize(ctx, vp);
    const std::string unit = " (" + conc.unit + ")";
    const auto total = [&](const char* label, float v) {
        return std::string(label) + " :  " + r.fmt(times(v, conc.factor), ef) + unit + "\r\n";
    };
    vp.AddParagraph("\r\n" + total("Total NEm Concentration in Ration", g.TotalNEmConc));
    vp.AddParagraph(total("Total NEl Concentration in Ration", g.TotalNElConc));
    vp.AddParagraph(total("Total NEg Concentration in Ration", g.TotalNEgConc));
}

// ---- carbohydrate fermentability ----

// A share in percent with one decimal: "0.0%" when its condition does not hold, "N/A" when the
// quotient is no finite number.
std::string shareText(const Ration& r, bool condition, double numerator, double denominator) {
    if (!condition) return "0.0%";
    const auto q = Quotient(numerator * 100.0, denominator);
    return q ? r.fmt(*q, "0.0") + "%" : std::string("N/A");
}

std::string percentText(const Ration& r, float v) {
    return r.fmt(v, "0.0") + "%";
}

}  // namespace

void RationDegradationReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("RationDegradationReport", [&] {
        const Ration r = rationOf(ctx, Group);
        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, r.n() + 10, nullptr, true);
        ReportTitle(ctx, vp, "Ration Degradation and Passage");

        degradationRateAdjustment(ctx, vp, r);
        passageRates(ctx, vp, r);
        ruminalDegradation(ctx, vp, r);
        ruminalEscape(ctx, vp, r);
        microbialYields(ctx, vp, r);
        bacterialYieldFractions(ctx, vp, r);
        bacterialEscape(ctx, vp, r);
        intestinalAndFecal(ctx, vp, r);
    });
}

void RationEnergyReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("RationEnergyReport", [&] {
        const Ration r = rationOf(ctx, Group);
        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, r.n() + 12, nullptr, true);
        ReportTitle(ctx, vp, "Ration Energy");

        tdnFractions(ctx, vp, r);
        metabolizableEnergy(ctx, vp, r);
        netEnergy(ctx, vp, r);
    });
}

void BiologicalValuesReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("BiologicalValuesReport", [&] {
        const AnimalGroupClass& g = Group;
        const Ration r = rationOf(ctx, Group);
        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, r.n() + 8, nullptr, true);
        titleWithBodyGap(ctx, vp, "Biological Values");

        const ConcentrationUnits conc = concentrationUnits(ctx.simulation);
        const std::string suffix = " (" + conc.unit + ")";
        const std::string& ef = ctx.EnergyFormat;
        const bool levelOne = ctx.simulation.LevelOneSolution;
        const auto energy = [&r, conc, ef](const PerFeed& field) -> Column {
            return [&r, &field, conc, ef](int i) {
                const float v = at(field, i);
                return ifAbove0(r, v, times(v, conc.factor), ef, "", "0.00");
            };
        };
        FeedTable t;
        t.headers = {{1, 1, "Feed Name"}, {1, 2, "Apparent\r\nTDN (%DM)"}, {1, 3, "ME" + suffix},
                     {1, 4, "NEl" + suffix},  {1, 5, "NEm" + suffix},               {1, 6, "NEg" + suffix},
                     {1, 7, "DIP (%CP)"}};
        t.columns = {[&r, &g, levelOne](int i) {
                         // Level 1 prints the discounted TDN, already a percentage.
                         if (levelOne) return ifAbove0(r, at(g.TDN_x, i), at(g.DiscTDN_x, i), "0", "%", "0%");
                         const float f = at(g.Frac_TDN_App_x, i);
                         return ifAbove0(r, f, times(f, 100), "0", "%", "0%");
                     },
                     energy(g.MEng_Conc_x), energy(g.NEl_Conc_x), energy(g.NEm_Conc_x), energy(g.NEg_Conc_x),
                     [&r, &g](int i) {
                         const float dip = at(g.DIP_x, i);
                         return ifAbove0(r, dip, times(dip, 100), "0", "%", "0%");
                     }};
        const std::string gap = blanks(5);
        t.widths = {blanks(6) + r.longest, "TDN (%DM)" + gap, "ME" + suffix + gap, "NEl" + suffix + gap,
                    "NEm" + suffix + gap,  "NEg" + suffix + gap, "DIP (%CP)" + gap, ""};
        fitWidth(ctx, vp, t.widths);
        t.breaksAfter = 6;
        writeFeedTable(vp, r, t);
    });
}

void CHOFermentabilityReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("CHOFermentabilityReport", [&] {
        const AnimalGroupClass& g = Group;
        const Ration r = rationOf(ctx, Group);
        RestoreOrientation(ctx, vp);
        // It follows the previous report on its page when 31 lines fit.
        CheckSpace(ctx, vp, 31, nullptr, false);
        titleWithBodyGap(ctx, vp, "Carbohydrate Fermentability");
        CheckSpace(ctx, vp, r.n() + 8, nullptr, false);

        static const char* const kHeads[] = {"A (%DM)",  "NDF (%DM)", "% of NDF", "g/d",           "B1 (%DM)",
                                             "B1 (%NSC)", "% of B1",  "g/d",      "Degraded (%DM)"};
        FeedTable t;
        t.widths = {r.longest + blanks(8)};
        for (const char* h : kHeads) t.widths.push_back(h + blanks(8));
        t.widths.emplace_back();
        fitWidth(ctx, vp, t.widths);

        t.headerRows = 3;  // row 3 stays empty
        t.headers = {{1, 4, "B2 CHO Degraded", 2}, {1, 8, "B1 CHO Degraded", 2}};
        for (auto& h : headerRow(2, 1, {"Feed Name", "A (%DM)", "NDF (%DM)", "% of NDF", "g/d", "B1 (%DM)",
                                        "B1 (%NSC)", "% of B1", "g/d", "Total CHO\r\nDegraded (%DM)"}))
            t.headers.push_back(h);

        const auto qf = [&r, &g](int i) { return g.QtyFed.item(r.feed(i).FeedName); };
        t.columns = {
            [&r, &g](int i) { return percentText(r, at(g.pCA_x, i)); },
            [&r](int i) { return percentText(r, r.feed(i).NDF); },
            [&r, &g, qf](int i) {
                const float q = qf(i), ndf = r.feed(i).NDF;
                return shareText(r, q > 0 && ndf > 0, at(g.RDCB2_x, i), q * 1000.0 * ndf / 100.0);
            },
            [&r, &g](int i) { return r.fmt(at(g.RDCB2_x, i), "0"); },
            [&r, &g](int i) { return percentText(r, at(g.pCB1_x, i)); },
            [&r](int i) { return percentText(r, r.feed(i).Starch); },
            [&r, &g, qf](int i) {
                const float q = qf(i), b1 = at(g.pCB1_x, i);
                return shareText(r, q > 0 && b1 > 0, at(g.RDCB1_x, i), q * 1000.0 * b1 / 100.0);
            },
            [&r, &g](int i) { return r.fmt(at(g.RDCB1_x, i), "0"); },
            [&r, &g, qf](int i) {
                const float q = qf(i);
                const double degraded =
                    static_cast<double>(at(g.RDCA_x, i)) + at(g.RDCB1_x, i) + at(g.RDCB2_x, i);
                return shareText(r, q > 0, degraded, 1000.0 * q);
            }};

        // The sums run over the fed feeds, in Single like the rows they come from.
        float sumCA = 0, sumCB1 = 0, sumNFC = 0;
        for (int i : r.fed) {
            sumCA += at(g.CA_x, i);
            sumCB1 += at(g.CB1_x, i);
            sumNFC += at(g.NFC_x, i);
        }
        const double td = g.TotalDMFed;
        const bool fed = td > 0;
        t.rowsBeforeTotals = 1;
        t.totals = {shareText(r, fed, sumCA, td * 1000.0),
                    percentText(r, times(g.NDFConc, 100)),
                    shareText(r, fed && g.NDFConc > 0, g.TotalRDCB2, td * 1000.0 * g.NDFConc),
                    r.fmt(g.TotalRDCB2, "0"),
                    shareText(r, fed, sumCB1, td * 1000.0),
                    shareText(r, sumNFC > 0, sumCB1, sumNFC),
                    shareText(r, fed && sumCB1 > 0, g.TotalRDCB1, sumCB1),
                    r.fmt(g.TotalRDCB1, "0"),
                    shareText(r, fed,
                              static_cast<double>(g.TotalRDCA) + g.TotalRDCB1 + g.TotalRDCB2, td * 1000.0)};
        t.breaksAfter = 4;
        writeFeedTable(vp, r, t);
    });
}

}  // namespace vesk::reports::Report
