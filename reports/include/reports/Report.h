#pragma once

#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "basic/BoundedArray.h"
#include "basic/VbError.h"
#include "document/ReportDocument.h"
#include "reports/ReportContext.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "simulation/Units.h"

namespace vesk::reports {

// A report that failed: its rendering stops and the error is shown; the program and the
// simulation stay as they are.
struct ReportFailure : std::runtime_error {
    ReportFailure(int number, std::string description, std::string objectName, std::string procedureName)
        : std::runtime_error(objectName + "." + procedureName + ": " + description),
          number(number),
          description(std::move(description)),
          objectName(std::move(objectName)),
          procedureName(std::move(procedureName)) {}

    int number;
    std::string description, objectName, procedureName;
};

// Display factors are held in single precision, like the record values they convert.
inline const float kPoundsPerKg = static_cast<float>(units::kPoundsPerKilogram);
inline const float kMJPerMcal = static_cast<float>(units::kMegajoulesPerMegacalorie);

// The value times the factor, worked in double and held as a Single.
inline float times(float value, double factor) {
    return static_cast<float>(static_cast<double>(value) * factor);
}

// Mass per day shown in kilograms or pounds: the factor from kg and the unit " (kg/d)" or " (lb/d)".
inline float massFactor(bool metric) {
    return metric ? 1.0f : kPoundsPerKg;
}
inline std::string dailyMassUnit(bool metric) {
    return metric ? " (kg/d)" : " (lb/d)";
}
// Energy per day shown in Mcal or MJ: the factor from Mcal and the unit " (Mcal/d)" or " (MJ/d)".
inline float energyFactor(bool calories) {
    return calories ? 1.0f : kMJPerMcal;
}
inline std::string dailyEnergyUnit(bool calories) {
    return calories ? " (Mcal/d)" : " (MJ/d)";
}

// A mass per day as the reports print it: the kilograms, or pounds in English units, in the
// pattern, then " (kg/d)" or " (lb/d)".
std::string dailyMassText(const ReportContext& ctx, float kilograms, std::string_view pattern);

inline bool isLactating(const std::string& animalType) {
    return animalType == "Lactating Dairy Cow" || animalType == "Lactating Beef Cow";
}
// The types whose reports show gain rather than lactation.
inline bool isGrowing(const std::string& animalType) {
    return animalType == "Replacement Heifer" || animalType == "Growing/Finishing";
}

inline std::string blanks(size_t n) {
    return std::string(n, ' ');
}

// Opens a table of cols columns and rows rows in a border style (0: none).
void startTable(document::ReportDocument& vp, int cols, int rows, int border = 0);

// Sizes columns 1, 2, ... of the open table on the widths of the samples in the current font.
void setColumnWidths(document::ReportDocument& vp, std::span<const std::string> samples);
// Sizes the columns on the samples, ends the table, then adds a paragraph of lineBreaks CR LF
// pairs (none for 0), the space a report leaves below a table.
void endTable(document::ReportDocument& vp, std::span<const std::string> samples, int breakCount = 0);

// Page arithmetic in whole twips, as the page itself counts; halves go to the even neighbour
// so sums of many widths do not drift one way.
inline double wholeTwips(double v) {
    return std::nearbyint(v);
}

// The smallest type a report prints: tables that would need less are continued instead.
inline constexpr double kSmallestFontSize = 6;

// Room beyond the cell margins of a fitted column, so neighbouring figures do not read as one.
inline constexpr double kColumnAir = 120;

// Sizes every column of the open table on the widest text it prints, with the cell margins and
// `extra` twips more, lowering the font a point at a time (not below kSmallestFontSize) until
// the table fits between the margins. The first `headerRows` rows are column titles, which
// may wrap between words.
void fitColumnsToTexts(document::ReportDocument& vp, double extra = 0, int headerRows = 0);

// count CR LF pairs, the text of a paragraph of empty lines.
std::string lineBreaks(int count);

// Characters, not bytes: names are UTF-8 in memory.
size_t characterCount(std::string_view text);

// A result array's element, 0 where the array has none: a group that never ran, or ran before
// feeds were added, has shorter or empty arrays.
float resultAt(const basic::BoundedArray<float>& values, int index);

// The platform's own number formatting of a single, without the decimal-comma swap, for the
// few values the reports never passed through the program's formatter.
std::string plainFormat(float value, std::string_view pattern);

// The longest feed name of the simulation in characters; among names of equal length the
// first one stays.
std::string longestFeedName(const Simulation& sim);
// The longest feed name of the simulation (in characters) and five blanks, the sample that
// sizes a feed name column; among names of equal length the first one stays.
std::string widestFeedName(const Simulation& sim);

// The simulation name as report titles print it, without the ".vsks" extension.
std::string titleSimulationName(const std::string& name);

// Today's date as the report titles print it (Short Date, e.g. "3/6/2026").
std::string todayShortDate(const ReportContext& ctx);

// A one-page summary section's heading, bold and underlined in the current size, then an
// empty line in the 8-point type the section is printed in.
void onePageHeading(document::ReportDocument& vp, const std::string& heading);

}  // namespace vesk::reports

namespace vesk::reports::Report {

// Runs body and turns any error it raises into a ReportFailure of that object and procedure;
// a ReportFailure raised deeper passes unchanged, so it keeps the names of where it arose.
template <class F>
void GuardedAs(std::string_view objectName, std::string_view procedureName, F&& body) {
    const auto failure = [&](int number, std::string description) {
        return ReportFailure(number, std::move(description), std::string(objectName),
                             std::string(procedureName));
    };
    try {
        std::forward<F>(body)();
    } catch (const ReportFailure&) {
        throw;
    } catch (const basic::VbError& e) {
        throw failure(e.number(), e.description().empty() ? std::string(e.what()) : e.description());
    } catch (const std::bad_alloc&) {
        throw failure(basic::vberr::kOutOfMemory, basic::vbErrorDescription(basic::vberr::kOutOfMemory));
    } catch (const std::out_of_range& e) {
        throw failure(basic::vberr::kSubscriptOutOfRange, e.what());
    } catch (const std::exception& e) {
        throw failure(basic::vberr::kInternalError, e.what());
    }
}

// Every report procedure runs its body through this, under the object "ReportsCode".
template <class F>
void Guarded(std::string_view procedureName, F&& body) {
    GuardedAs("ReportsCode", procedureName, std::forward<F>(body));
}

// Prepares the document for a new report run and starts it: energy format, document name,
// fonts, margins, placeholder header and footer. The orientation is left as it is.
void SetUpDoc(ReportContext& ctx, document::ReportDocument& vp);

// The page header and footer from the header and footer choices; wholeHerd prints
// "Whole Herd Report" for the group name item.
void SetUpHeadandFoot(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp,
                      bool wholeHerd);
// The printed text of one header (footer false) or footer (footer true) choice.
std::string HeadFootPart(const ReportContext& ctx, const AnimalGroupClass& group, const std::string& choice,
                         bool wholeHerd, bool footer);

// Shrinks the font until the samples fit side by side between the margins (samples nullptr:
// no fitting), then starts a new page when `lines` lines and an allowance for the footer do
// not fit below CurrentY; newReport lets a report that would begin a few lines down the page
// start at the top margin instead, or on a new page.
void CheckSpace(ReportContext& ctx, document::ReportDocument& vp, int lines,
                const std::vector<std::string>* samples, bool newReport);

// "Feed/Gain:  12.50", "Gain/Feed:  0.08", "Milk/Feed:  1.5"; "N/A" in place of the number
// when the divisor is not positive.
std::string FeedGainText(const ReportContext& ctx, const AnimalGroupClass& group);
std::string GainFeedText(const ReportContext& ctx, const AnimalGroupClass& group);
std::string MilkFeedText(const ReportContext& ctx, const AnimalGroupClass& group);

// Methionine, Lysine, ... Tryptophan for 0..9; "" for any other index.
std::string AminoAcidName(int index);

// A report's quotient: nullopt when the divisor is 0 or the result is no finite single.
std::optional<float> Quotient(double numerator, double denominator);
// "N/A" for nullopt, else the value as General::FormatValue formats it.
std::string FormatOrNA(std::optional<float> value, std::string_view pattern, const ProgramSettings& settings);

// The opening steps every report shares.
// A portrait report first undoes a landscape predecessor: back to the saved orientation on
// a new page.
void RestoreOrientation(ReportContext& ctx, document::ReportDocument& vp);
// A landscape group report turns the document when the render began in portrait: a still
// empty document is restarted in landscape, a written one continues on a landscape page.
void TurnToLandscape(ReportContext& ctx, document::ReportDocument& vp);
// At a landscape report's end: the next report turns the document back.
void EndLandscapeReport(ReportContext& ctx);
// The bold title at the body size + 4, followed by two empty lines; back to the body font.
void ReportTitle(const ReportContext& ctx, document::ReportDocument& vp, const std::string& title);

}  // namespace vesk::reports::Report
