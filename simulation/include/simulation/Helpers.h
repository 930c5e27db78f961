#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/ProgramSettings.h"

namespace vesk::General {

// Every number shown to the user: the value as text (7 significant digits for a Single, 15 for a
// Double), formatted with the pattern ("0.00", "#,##0", "00.0%", "Currency", ...); with the
// decimal-comma option on, the decimal point and the thousands separators trade places. A text
// that is not a number comes back unchanged (after its first comma became a point, option on).
std::string FormatValue(double value, std::string_view pattern, const ProgramSettings& settings);
std::string FormatValue(float value, std::string_view pattern, const ProgramSettings& settings);
std::string FormatValue(int value, std::string_view pattern, const ProgramSettings& settings);
std::string FormatValue(int64_t value, std::string_view pattern, const ProgramSettings& settings);
std::string FormatValue(std::string_view text, std::string_view pattern, const ProgramSettings& settings);
inline std::string FormatValue(const char* text, std::string_view pattern, const ProgramSettings& settings) {
    return FormatValue(std::string_view(text), pattern, settings);
}
inline std::string FormatValue(const std::string& text, std::string_view pattern,
                               const ProgramSettings& settings) {
    return FormatValue(std::string_view(text), pattern, settings);
}

// A number text FormatValue wrote with the decimal-comma option one way, as it writes it the other:
// the decimal point and the thousands separators trade places ("1,200.50" and "1.200,50").
std::string SwapDecimalSeparators(std::string_view text);

float FahrenheitToCelsius(float fahrenheit);
float CelsiusToFahrenheit(float celsius);

// Paths use "/" as separator.
// The part after the last "/" ("" when there is none or the path ends in one).
std::string FileNameOfPath(std::string_view path);
// The part up to and including the last "/"; a path without one gets one appended.
std::string FolderOfPath(std::string_view path);

// True when the path names a regular, non-hidden file; "*" and "?" in the file name match as
// wildcards. When the test itself fails, false with the reason written into errorText (which is
// left untouched otherwise).
bool FileExists(std::string_view path, std::string& errorText);

}  // namespace vesk::General
