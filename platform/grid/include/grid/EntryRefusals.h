#pragma once
// The one reading of a number the user typed, on every grid and box, and the words a grid's
// refusal of a typed number is said in, alike on every screen. A number the program keeps as a
// Single is read as one: a number that type cannot hold is refused as a text that is no number
// is, so what a cell shows is what is later read.
//
// With the decimal-comma option off, "." is the decimal point and a comma only groups thousands
// in the whole part ("1,200", "-12,345.5"), as the program shows whole numbers; any other comma
// ("2,5", "1,20") is refused. With it on, "," is the decimal point, "." is still taken as one,
// and a text holding both, or two commas, is refused. Blanks around the number, a sign and an
// exponent (E or D) are taken on both.
//
// `what` names the value as the user knows it ("Max", "Dry Matter (% As-Fed)"); `typed` is the
// entry as typed; bounds are given as their cells or limits show them.

#include <string>
#include <string_view>

namespace vesk::grid {

enum class TypedNumber {
    Number,
    NotANumber,
    TooLarge,
    StrayComma,       // option off: a comma that groups no thousands
    MixedSeparators,  // option on: a point and a comma, or two commas
};

// Reads `text` as a finite Double, or as a Single, into `value` (left alone unless Number).
// `decimalComma` is the decimal-comma option.
TypedNumber readTypedNumber(std::string_view text, bool decimalComma, double& value);
TypedNumber readTypedSingle(std::string_view text, bool decimalComma, float& value);

// Why a comma made `typed` no number, in the same words on every grid and box:
// `"2,5" is not a number: a comma only separates thousands, as in 1,200. Type the decimal point as ".".`
// `"1.200,5" is not a number: type one decimal comma and no thousands separator, as in 1200,5.`
std::string commaText(std::string_view typed, TypedNumber fault);

// `Max "abc" is not a number.`, `Max 1e39 is too large a number to keep.` (for a reading that
// failed); a comma's fault in the words of commaText.
std::string notANumberText(std::string_view what, std::string_view typed, TypedNumber fault = TypedNumber::NotANumber);
// `Min -2 is below 0, the least it may be.` and `Max 150 is above 100, the most it may be.`
std::string belowLeastText(std::string_view what, std::string_view typed, std::string_view least);
std::string aboveMostText(std::string_view what, std::string_view typed, std::string_view most);
// `Max 5 is below this row's Min 30.01: lower the Min first.` and `Min 80 is above this row's
// Max 76.00: raise the Max first.`
std::string crossesText(std::string_view what, std::string_view typed, std::string_view other,
                        std::string_view otherValue, bool typedIsMin);
// A limit as a refusal names it: at most seven significant digits, no trailing zeros ("100",
// "0.5", "1E+07").
std::string limitText(double limit);

}  // namespace vesk::grid
