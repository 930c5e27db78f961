#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "basic/Format.h"
#include "reports/Report.h"
#include "simulation/Helpers.h"

namespace vesk::reports {

namespace {

std::tm localTime(const ReportContext& ctx) {
    const std::time_t t = std::chrono::system_clock::to_time_t(ctx.now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

size_t characterCount(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string lineBreaks(int count) {
    std::string breaks;
    for (int i = 0; i < count; ++i) breaks += "\r\n";
    return breaks;
}

float resultAt(const basic::BoundedArray<float>& values, int index) {
    return values.inBounds(index) ? values[index] : 0.0f;
}

std::string dailyMassText(const ReportContext& ctx, float kilograms, std::string_view pattern) {
    const bool metric = ctx.simulation.MetricUnits;
    return General::FormatValue(times(kilograms, massFactor(metric)), pattern, ctx.settings) + dailyMassUnit(metric);
}

std::string plainFormat(float value, std::string_view pattern) {
    if (!std::isfinite(value)) return basic::format(value, pattern);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return basic::formatText(buf, pattern);
}

void startTable(document::ReportDocument& vp, int cols, int rows, int border) {
    vp.StartTable();
    vp.setTableBorder(border);
    vp.TableCell(document::CellCols) = cols;
    vp.TableCell(document::CellRows) = rows;
}

void setColumnWidths(document::ReportDocument& vp, std::span<const std::string> samples) {
    for (size_t c = 0; c < samples.size(); ++c)
        vp.TableCell(document::CellColWidth, 0, static_cast<int>(c) + 1) = vp.TextWidth(samples[c]);
}

void fitColumnsToTexts(document::ReportDocument& vp, double extra, int headerRows) {
    const double room = vp.PageWidth() - vp.MarginLeft() - vp.MarginRight();
    const int cols = std::stoi(vp.TableCell(document::CellCols).text());
    for (;;) {
        std::vector<double> widths = vp.TableTextWidths(headerRows + 1);
        // Column titles may wrap between words: their longest word counts.
        for (int r = 1; r <= headerRows; ++r)
            for (int c = 1; c <= cols; ++c) {
                if (vp.TableCell(document::CellColSpan, r, c).text() != "1") continue;
                std::string word;
                for (char ch : vp.TableCell(document::CellText, r, c).text() + " ") {
                    if (ch == ' ' || ch == '\r' || ch == '\n') {
                        widths[static_cast<size_t>(c - 1)] =
                            std::max(widths[static_cast<size_t>(c - 1)], vp.TextWidth(word));
                        word.clear();
                    } else {
                        word += ch;
                    }
                }
            }
        for (double& w : widths) w = wholeTwips(w + 2 * document::kCellMargin + extra);
        double total = 0;
        for (double w : widths) total += w;
        if (total <= room || vp.FontSize() - 1 < kSmallestFontSize) {
            for (size_t c = 0; c < widths.size(); ++c)
                vp.TableCell(document::CellColWidth, 0, static_cast<int>(c) + 1) = widths[c];
            return;
        }
        vp.setFontSize(vp.FontSize() - 1);
    }
}

void endTable(document::ReportDocument& vp, std::span<const std::string> samples, int breakCount) {
    setColumnWidths(vp, samples);
    vp.EndTable();
    if (breakCount > 0) vp.AddParagraph(lineBreaks(breakCount));
}

std::string longestFeedName(const Simulation& sim) {
    const std::string* kept = nullptr;
    size_t keptLength = 0;
    for (const auto& feed : sim.FeedsCollection) {
        const size_t length = characterCount(feed->FeedName);
        if (kept == nullptr || length > keptLength) {
            kept = &feed->FeedName;
            keptLength = length;
        }
    }
    return kept ? *kept : std::string();
}

std::string widestFeedName(const Simulation& sim) {
    return longestFeedName(sim) + blanks(5);
}

std::string titleSimulationName(const std::string& name) {
    static constexpr std::string_view kExtension = ".vsks";
    if (name.size() >= kExtension.size() &&
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
        return name.substr(0, name.size() - kExtension.size());
    return name;
}

std::string todayShortDate(const ReportContext& ctx) {
    const std::tm local = localTime(ctx);
    return basic::formatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, "Short Date");
}

void onePageHeading(document::ReportDocument& vp, const std::string& heading) {
    vp.setFontBold(true);
    vp.setFontUnderline(true);
    vp.AddParagraph(heading);
    vp.setFontBold(false);
    vp.setFontUnderline(false);
    vp.setFontSize(8);
    vp.AddParagraph("\r\n");
}

namespace Report {

namespace {

// US English forms of the date and time items.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

std::string shortDate(const std::tm& tm) {
    return std::to_string(tm.tm_mon + 1) + "/" + std::to_string(tm.tm_mday) + "/" +
           std::to_string(tm.tm_year + 1900);
}

std::string longDate(const std::tm& tm) {
    return std::string(kDayNames.at(tm.tm_wday)) + ", " + kMonthNames.at(tm.tm_mon) + " " +
           std::to_string(tm.tm_mday) + ", " + std::to_string(tm.tm_year + 1900);
}

std::string mediumDate(const std::tm& tm) {
    return twoDigits(tm.tm_mday) + "-" + std::string(kMonthNames.at(tm.tm_mon)).substr(0, 3) + "-" +
           twoDigits(tm.tm_year);
}

int hour12(const std::tm& tm) {
    const int h = tm.tm_hour % 12;
    return h == 0 ? 12 : h;
}

const char* amPm(const std::tm& tm) {
    return tm.tm_hour < 12 ? "AM" : "PM";
}

std::string longTime(const std::tm& tm) {
    return std::to_string(hour12(tm)) + ":" + twoDigits(tm.tm_min) + ":" + twoDigits(tm.tm_sec) + " " +
           amPm(tm);
}

std::string mediumTime(const std::tm& tm) {
    return std::to_string(hour12(tm)) + ":" + twoDigits(tm.tm_min) + " " + amPm(tm);
}

std::string shortTime(const std::tm& tm) {
    return twoDigits(tm.tm_hour) + ":" + twoDigits(tm.tm_min);
}

std::string generalDate(const std::tm& tm) {
    if (tm.tm_hour == 0 && tm.tm_min == 0 && tm.tm_sec == 0) return shortDate(tm);
    return shortDate(tm) + " " + longTime(tm);
}

std::string disclaimer(const ProgramVersion& v) {
    return "*** The Vesk v. " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.revision) + " was used in this evaluation ***";
}

}  // namespace

void SetUpDoc(ReportContext& ctx, document::ReportDocument& vp) {
    Guarded("SetUpDoc", [&] {
        ctx.EnergyFormat = ctx.simulation.CalorieUnits ? "0.00" : "0.0";
        vp.setDocumentName("Vesk Report");
        vp.BodyFont().setName(ctx.settings.BodyFontName);
        vp.BodyFont().setSize(ctx.settings.BodyFontSize);
        vp.setMarginLeft(720);
        vp.setMarginRight(720);
        vp.setMarginTop(720);
        vp.setMarginBottom(720);
        vp.setMarginHeader(360);
        vp.setMarginFooter(360);
        vp.setHeaderText("Non-Empty");
        vp.setFooterText("Non-Empty");
        vp.HeaderFont().setName(ctx.settings.HeaderFontName);
        vp.HeaderFont().setSize(ctx.settings.HeaderFontSize);
        vp.StartDocument();
    });
}

std::string HeadFootPart(const ReportContext& ctx, const AnimalGroupClass& group, const std::string& choice,
                         bool wholeHerd, bool footer) {
    if (choice == "Group Name")
        return wholeHerd ? std::string("Whole Herd Report") : "Group Name :  " + group.Name;
    if (choice == "Page Number") return "Page %d";
    if (choice == "Simulation Name") return ctx.simulation.SimulationName;
    if (choice == "General Date (1/1/99 3:27:16 PM)") return generalDate(localTime(ctx));
    if (choice == "Long Date (Friday, January 1, 1999)") return longDate(localTime(ctx));
    if (choice == "Medium Date (01-Jan-99)") return mediumDate(localTime(ctx));
    if (choice == "Short Date (1/1/99)") return shortDate(localTime(ctx));
    if (choice == "Long Time (3:27:16 PM)") return longTime(localTime(ctx));
    if (choice == "Short Time (3:27 PM)") return mediumTime(localTime(ctx));
    if (choice == "24 Hr Time (15:27)") return shortTime(localTime(ctx));
    if (footer && choice == "Disclaimer") return disclaimer(ctx.version);
    return choice;
}

void SetUpHeadandFoot(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp,
                      bool wholeHerd) {
    Guarded("SetUpHeadandFoot", [&] {
        std::array<std::string, 3> head, foot;
        for (size_t i = 0; i < 3; ++i)
            head[i] = HeadFootPart(ctx, group, ctx.settings.HeaderChoices[i], wholeHerd, false);
        for (size_t i = 0; i < 3; ++i)
            foot[i] = HeadFootPart(ctx, group, ctx.settings.FooterChoices[i], wholeHerd, true);
        vp.setHeaderText(head[0] + "|" + head[1] + "|" + head[2]);
        vp.setFooterText(foot[0] + "|" + foot[1] + "|" + foot[2]);
    });
}

void CheckSpace(ReportContext& ctx, document::ReportDocument& vp, int lines,
                const std::vector<std::string>* samples, bool newReport) {
    Guarded("CheckSpace", [&] {
        if (samples != nullptr) {
            // Never below the smallest readable size: a table still too wide there is narrowed
            // by the document and wraps, or the report continues it.
            while (vp.FontSize() - 1 >= kSmallestFontSize) {
                double total = 0;
                for (const auto& s : *samples) total = wholeTwips(total + vp.TextWidth(s));
                if (total <= vp.PageWidth() - vp.MarginLeft() - vp.MarginRight()) break;
                vp.setFontSize(vp.FontSize() - 1);
            }
        }
        if (lines <= 0) return;
        const double line = vp.TextHeight("A");
        // Held wide: a block counted from hundreds of feeds is taller than any 16-bit length.
        double block = 0;
        for (int i = 0; i < lines; ++i) {
            if (ctx.pumpEvents) ctx.pumpEvents();
            block = wholeTwips(block + line);
        }
        const double need = wholeTwips(block + 5 * line);
        const double y = vp.CurrentY();
        if (y > vp.PageHeight() - need) {
            // A fresh page gains nothing from another one: a block taller than the paper would
            // only leave a blank page behind.
            if (y > vp.MarginTop()) vp.NewPage();
        } else if (newReport && y > vp.MarginTop()) {
            // Back to the top only over empty lines; anything printed there stays readable.
            if (y < vp.MarginTop() + 5 * line && !vp.CurrentPageHasInk()) {
                vp.setCurrentY(vp.MarginTop());
            } else {
                vp.NewPage();
            }
        }
    });
}

std::optional<float> Quotient(double numerator, double denominator) {
    if (denominator == 0) return std::nullopt;
    const float q = static_cast<float>(numerator / denominator);
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

std::string FormatOrNA(std::optional<float> value, std::string_view pattern,
                       const ProgramSettings& settings) {
    if (!value) return "N/A";
    return General::FormatValue(*value, pattern, settings);
}

namespace {
// A single-precision quotient of two record values; "N/A" unless the divisor is positive and
// the result finite.
std::string ratioText(const char* label, float numerator, float denominator, std::string_view pattern,
                      const ProgramSettings& settings) {
    std::optional<float> q;
    if (denominator > 0) {
        const float v = numerator / denominator;
        if (std::isfinite(v)) q = v;
    }
    return std::string(label) + FormatOrNA(q, pattern, settings);
}
}  // namespace

std::string FeedGainText(const ReportContext& ctx, const AnimalGroupClass& group) {
    return ratioText("Feed/Gain:  ", group.TotalDMFed, group.SWG, "0.00", ctx.settings);
}

std::string GainFeedText(const ReportContext& ctx, const AnimalGroupClass& group) {
    return ratioText("Gain/Feed:  ", group.SWG, group.TotalDMFed, "0.00", ctx.settings);
}

std::string MilkFeedText(const ReportContext& ctx, const AnimalGroupClass& group) {
    return ratioText("Milk/Feed:  ", group.MilkProduction, group.TotalDMFed, "0.0", ctx.settings);
}

std::string AminoAcidName(int index) {
    static constexpr std::array<const char*, 10> kNames = {
        "Methionine", "Lysine", "Arginine",  "Threonine",     "Leucine",
        "Isoleucine", "Valine", "Histidine", "Phenylalanine", "Tryptophan"};
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(index)];
}

void RestoreOrientation(ReportContext& ctx, document::ReportDocument& vp) {
    if (!ctx.OrientationChanged) return;
    vp.setOrientation(ctx.SavedOrientation);
    vp.NewPage();
    ctx.OrientationChanged = false;
}

void TurnToLandscape(ReportContext& ctx, document::ReportDocument& vp) {
    if (ctx.SavedOrientation != 0) return;
    if (vp.PageCount() == 1 && vp.CurrentY() == vp.MarginTop()) {
        // Nothing written yet: page 1 itself becomes landscape, no empty portrait page.
        vp.DiscardDocument();
        vp.setOrientation(1);
        vp.StartDocument();
    } else {
        vp.setOrientation(1);
        vp.NewPage();
    }
}

void EndLandscapeReport(ReportContext& ctx) {
    if (ctx.SavedOrientation != 1) ctx.OrientationChanged = true;
}

void ReportTitle(const ReportContext& ctx, document::ReportDocument& vp, const std::string& title) {
    vp.setFontBold(true);
    vp.setFontSize(ctx.settings.BodyFontSize + 4);
    vp.AddParagraph(title + "\r\n\r\n");
    vp.setFontBold(false);
    vp.setFontSize(ctx.settings.BodyFontSize);
}

}  // namespace Report

}  // namespace vesk::reports
