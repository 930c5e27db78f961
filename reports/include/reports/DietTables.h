#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {
struct AnimalGroupClass;
struct FeedClass;
struct MixClass;
}
namespace vesk::document {
class ReportDocument;
}

namespace vesk::reports {
struct ReportContext;
}

namespace vesk::reports::Report {

// What one group is fed per head per day: each listed feed and each fed mix with its dry-matter
// and as-fed quantity. OnePage false: the "Diet Summary" table and, when a mix is fed, the mix
// table, both ended here; FeedNameSample (the longest feed name and five blanks) sizes the name
// column. OnePage true: opens the seven-column table at the foot of the one-page summary, fills
// columns 1 to 3 and leaves the table open for the diet parameters and the mineral column; the
// caller closes it with onePageDietTableSamples() as column widths. FeedNameSample is not read then.
void PrintDietSummary(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                      bool OnePage, const std::string& FeedNameSample);

// The ration's concentrations and rumen results after a model run. OnePage false: its own
// five-column table ("Diet Concentrations", "Rumen Values"), page-checked and ended here.
// OnePage true: "Diet Parameters" into column 5 of the open seven-column table, rows 1 to 24.
void PrintDietConcentrations(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                             bool OnePage);

// Column-width samples of the one-page seven-column table (columns 1 to 7), for its closing.
std::vector<std::string> onePageDietTableSamples();

// A line of the one-page diet table: a listed feed or a fed mix with its quantities as printed.
struct DietLine {
    std::string name, dryMatter, asFed;
};
// The lines of the one-page diet table: the listed feeds, then the fed mixes.
std::vector<DietLine> OnePageDietLines(const ReportContext& ctx, const AnimalGroupClass& Group);
// PrintDietSummary with OnePage true, showing only the first LineCount lines; the others follow
// in PrintOnePageDietContinuation tables.
void PrintOnePageDietSummary(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                             size_t LineCount);
// The one-page diet table continued: its headings again, as "Diet Summary (continued)", and the
// lines From to From + Count - 1 in columns 1 to 3; closed here on the same column widths.
void PrintOnePageDietContinuation(ReportContext& ctx, const AnimalGroupClass& Group,
                                  document::ReportDocument& vp, size_t From, size_t Count);

// Rows 1 to 3 of the intake and performance tables of the diet evaluation and the diet summary
// (predicted and entered intakes, then an empty row) and, for a lactating cow, her milk in cell
// (4, 2); true when that cell was written.
bool PrintIntakeRows(const ReportContext& ctx, const AnimalGroupClass& g, document::ReportDocument& vp);

// ---- the ration as the diet tables count it ----

// An ordinary feed (not a mix component) with a positive entry in the group's ration.
bool isListedFeed(const FeedClass& feed, const AnimalGroupClass& group);
int countListedFeeds(const ReportContext& ctx, const AnimalGroupClass& group);
// Mixes whose components' entries add up to more than 0.
int countFedMixes(const ReportContext& ctx, const AnimalGroupClass& group);
// The sum of the components' own ration entries.
float mixDryMatter(const MixClass& mix, const AnimalGroupClass& group);
// The mix's dry matter spread over its components by their shares; a component without dry
// matter has no as-fed weight, so the whole mix has none.
std::optional<float> mixAsFed(const MixClass& mix, float dryMatter);
// The as-fed weight of the whole ration: every feed's entry over its dry-matter share. A feed
// not fed weighs nothing whatever its dry matter; a fed feed without dry matter leaves the
// total undefined.
std::optional<float> asFedTotal(const ReportContext& ctx, const AnimalGroupClass& group);

// total + numerator / denominator, the sum held as a Single; nullopt where the quotient is.
std::optional<float> addQuotient(float total, double numerator, double denominator);

// A value text: the number as FormatValue gives it and its unit; a value that cannot be
// computed shows "N/A" alone.
std::string valueText(const ReportContext& ctx, std::optional<float> value, std::string_view format,
                      std::string_view unit);
std::string valueText(const ReportContext& ctx, float value, std::string_view format, std::string_view unit);
// part / whole × 100; nullopt when whole is 0.
std::optional<float> percentOf(double part, double whole);

// The ration's concentration and rumen values as the diet tables print them (number and unit,
// or "N/A"), for the summary layouts (onePage false: the summary report and diet evaluation).
struct ConcentrationTexts {
    std::string rationDM, apparentTDN, trueTDN, ME, NEm, NEl, NEg, netEnergyGainOrLactation, CP, solubleProtein,
        DIP, NDF, peNDF, peNDFBalance, forage, NFC, Ca, P, DCAB1, DCAB2, ligninDM, ligninNDF, forageNDFIntake,
        starch, sugar, lactic, acetic, propionic, butyric, isoButyric, mpFromBact, mpFromUndeg, mpBactShare,
        mpUndegShare, metShare, lysShare, peptideBal, peptideBalShare, ruminalNBal, ruminalNBalShare,
        fcReduction, ruminalPH, excessN, PUN, ureaCost, feedCost;
    // The Diet Evaluation's energy densities: two decimals in Mcal and in MJ alike, since a
    // tenth of a megajoule per kilogram is too coarse to compare rations by.
    std::string dietME, dietNEm, dietNEl, dietNEg;
};
ConcentrationTexts buildConcentrationTexts(const ReportContext& ctx, const AnimalGroupClass& g, bool onePage);

}  // namespace vesk::reports::Report
