#pragma once

// Small writing steps the requirement, herd and nitrogen reports share: formatted values,
// bold headings and sections, fitted samples and table cells.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "basic/BoundedArray.h"
#include "document/ReportDocument.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "simulation/Helpers.h"

namespace vesk::reports::lines {

using document::ReportDocument;

inline std::string fmt(const ReportContext& ctx, double value, std::string_view pattern) {
    return General::FormatValue(value, pattern, ctx.settings);
}
inline std::string fmt(const ReportContext& ctx, float value, std::string_view pattern) {
    return General::FormatValue(value, pattern, ctx.settings);
}

// A single formatted through its decimal text of at most seven significant digits, as the
// herd tables hand their numbers over.
inline std::string fmtPlain(const ReportContext& ctx, float value, std::string_view pattern) {
    if (!std::isfinite(value)) return fmt(ctx, value, pattern);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return General::FormatValue(std::string_view(buf), pattern, ctx.settings);
}

// The plain decimal text of a single: at most seven significant digits, a point whatever the
// decimal-comma option, no 0 before the point, a blank before a number that is not negative.
inline std::string plainNumber(float value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    std::string s = buf;
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s.front() == '-' ? s : " " + s;
}

// A bold paragraph at the current size, then a paragraph of `breaks` CR LF pairs.
inline void heading(ReportDocument& vp, const std::string& text, int breaks = 2) {
    vp.setFontBold(true);
    vp.AddParagraph(text);
    vp.setFontBold(false);
    if (breaks > 0) vp.AddParagraph(lineBreaks(breaks));
}

// A section opening: room for `lines` lines, the body size, a bold heading and `breaks` empty
// lines (two unless told).
inline void section(ReportContext& ctx, ReportDocument& vp, int lines, const std::string& text,
                    int breaks = 2) {
    if (lines > 0) Report::CheckSpace(ctx, vp, lines, nullptr, false);
    vp.setFontSize(ctx.settings.BodyFontSize);
    heading(vp, text, breaks);
}

// Lowers the font until the samples fit side by side between the margins.
inline void fitSamples(ReportContext& ctx, ReportDocument& vp, const std::vector<std::string>& samples) {
    Report::CheckSpace(ctx, vp, 0, &samples, false);
}

inline void cell(ReportDocument& vp, int row, int col, const std::string& text) {
    vp.TableCell(document::CellText, row, col) = text;
}

// Alignment over rows 1..rows, columns 1..cols.
inline void align(ReportDocument& vp, int rows, int cols, int code) {
    vp.TableCell(document::CellAlign, 1, 1, rows, cols) = code;
}

inline void widthText(ReportDocument& vp, int col, const std::string& length) {
    vp.TableCell(document::CellColWidth, 0, col) = length;
}

// The unit after a value: texts that do not begin with a blank get one.
inline std::string unitAfter(const std::string& unit) {
    if (unit.empty() || unit.front() == ' ') return unit;
    return " " + unit;
}

}  // namespace vesk::reports::lines
