#pragma once

#include <string>
#include <string_view>

namespace vesk::basic {

// Number formatting with Format patterns, always with "." as decimal point and ","
// as thousands separator (the decimal-comma option is applied by the caller).
//
// Pattern elements: "0" a digit always shown, "#" a digit shown only when significant, "." the
// decimal point, "," thousands grouping (commas right at the decimal point divide by 1000), "%"
// multiplies by 100 and is shown, "E+0"/"E-0" scientific notation; "\x" and "quoted text" are
// literals, any other character stands for itself. Up to three sections separated by ";" give the
// layouts of positive, negative (shown without a sign) and zero values.
// Named formats: "General Number", "Currency" ($#,##0.00;($#,##0.00)), "Fixed" (0.00),
// "Standard" (#,##0.00), "Percent" (0.00%), "Scientific" (0.00E+00), "Yes/No", "True/False",
// "On/Off"; an empty pattern is "General Number".
//
// A value is rounded half away from zero on its decimal digits (15 significant digits of the
// double, so the decimal the user sees is what is rounded), so 1.005 with "0.00" gives "1.01". A value that rounds to
// zero shows no minus sign. The pattern is interpreted here, never passed to printf.
std::string format(double value, std::string_view pattern);

// A number given as text ("12.5", "-3", "1.5E-07", blanks around it allowed) formatted exactly as
// written, without going through a double. A text that is not such a number comes back as it is.
std::string formatText(std::string_view text, std::string_view pattern);

// True when text reads as a number for formatText.
bool isNumericText(std::string_view text);

// Dates: "Short Date" (m/d/yyyy), "Medium Date" (dd-mmm-yy), "Long Date" (dddd, mmmm d, yyyy) or
// a custom pattern of d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss and
// literals ("m" right after "h" means minutes).
std::string formatDate(int year, int month, int day, std::string_view pattern, int hour = 0, int minute = 0,
                       int second = 0);

}  // namespace vesk::basic
