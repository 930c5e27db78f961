#pragma once

#include <QString>
#include <optional>

// Number reading, number text and pattern formatting as the entry control uses them. All of
// them use "." as the decimal separator whatever the process locale says.
namespace quillet {

// The number at the start of a text: blanks, tabs and line feeds are skipped wherever they
// stand; a sign, digits with at most one ".", and an exponent ("E" or "D") make the number;
// anything else ends it. A text without a number at its start reads as 0.
double LeadingNumber(const QString& text);

// A double narrowed to single precision; magnitudes beyond its range become infinite.
float ToSingle(double v);

// Number text: at most 7 significant digits for a single, 15 for a double, no trailing
// zeros, exponent form ("1.234568E+08") for very large and very small magnitudes.
QString NumberText(float v);
QString NumberText(double v);

// The whole text is one number (surrounding blanks allowed); an empty text is not.
bool IsNumber(const QString& text);
std::optional<double> ToDouble(const QString& text);

// Formats v by a number pattern: "0" and "#" digit places, "." the decimal point, "," the
// thousands separator (or, right before the point, a division by 1000), "%" percent,
// "\x" and "..." literal text, ";" between the positive, negative and zero sections.
// Rounds half away from zero at the decimals shown. An empty pattern gives NumberText.
QString FormatNumber(double v, const QString& pattern);

}  // namespace quillet
