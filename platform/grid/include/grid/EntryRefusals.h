#pragma once
// The one reading of a number the user typed, on every grid and box, and the words a grid's
// refusal of a typed number is said in, alike on every screen. A number the program keeps as a
// Single is read as one: a number that type cannot hold is refused as a text that is no number
// is, so what a cell shows is what is later read.
//
// The whole part of a number may group its thousands: 1 to 3 digits not led by 0, then groups of
// exactly three digits, each after the same mark: "," with the decimal-comma option off, "." with
// it on, or a blank under both ("1,200", "1.250.000", "1 200"); the marks are dropped. With the
// option off "." is the decimal point and any other comma ("2,5", "1,20") is refused. With it on
// "," is the decimal point (once), and a single point that cannot group thousands in a text with
// no comma ("2.5", "0.250") is still taken as one; any other point ("1.25,5", "1.2.3") is
// refused. A blank between digits that groups no thousands ("1 20") is refused, as is a number
// grouped with two marks ("1,200 500"). Blanks around the number, a sign and an exponent (E or D)
// are taken on both.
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
    MixedSeparators,  // option on: two commas, or a point that groups no thousands and is no decimal point
    StrayBlank,       // a blank between digits that groups no thousands
    MixedGrouping,    // thousands grouped with two marks
};

// Whether the reading failed on a separator (a comma, a point or a blank where the number can
// have none), which separatorText says how to type.
bool separatorFault(TypedNumber read);

// Reads `text` as a finite Double, or as a Single, into `value` (left alone unless Number).
// `decimalComma` is the decimal-comma option.
TypedNumber readTypedNumber(std::string_view text, bool decimalComma, double& value);
TypedNumber readTypedSingle(std::string_view text, bool decimalComma, float& value);

// The number at the start of a cell or box text that may end in a unit ("120%", "7 kg",
// "1 200 kg", "1.250.000 kg/d"): a blank followed by a digit is inside the number, any other
// blank or a "%" ends it. Blanks around it are dropped; "12abc" stays whole, as it is no number.
std::string_view numberBeforeUnit(std::string_view text);

// Why a separator made `typed` no number, in the same words on every grid and box:
// `"2,5" is not a number: a comma only separates thousands, as in 1,200. Type the decimal point as ".".`
// `"1.25,5" is not a number: type the decimal comma once, and a point only between thousands, as in 1.250,5.`
// `"1 20" is not a number: a blank only separates thousands, as in 1 200.`
// `"1,200 500" is not a number: separate its thousands all with one mark, as in 1 200 500.`
std::string separatorText(std::string_view typed, TypedNumber fault);

// `Max "abc" is not a number.`, `Max 1e39 is too large a number to keep.` (for a reading that
// failed); a separator's fault in the words of separatorText.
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
