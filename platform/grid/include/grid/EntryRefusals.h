#pragma once
// The words a grid's refusal of a typed number is said in, alike on every screen, and the reading
// of a typed number in the type the program keeps it in (Single): a number that type cannot hold is
// refused as a text that is no number is, so what a cell shows is what is later read.
//
// `what` names the value as the user knows it ("Max", "Dry Matter (% As-Fed)"); `typed` is the
// entry as typed; bounds are given as their cells or limits show them.

#include <string>
#include <string_view>

namespace vesk::grid {

enum class TypedNumber { Number, NotANumber, TooLarge };

// Reads `text` (its decimal comma already a point) as a Single into `value`.
TypedNumber readTypedSingle(std::string_view text, float& value);

// `Max "abc" is not a number.`, `Max 1e39 is too large a number to keep.` (for a reading that failed).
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
