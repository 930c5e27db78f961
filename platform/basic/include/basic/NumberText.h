#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::basic {

// Numbers as text, the way the data files and the user's entries hold them.
//
// Writing always uses "." as decimal separator and never a thousands separator. Floats are written
// with the fewest digits that read back to the very same value, so a file round trip never moves
// a number (seven significant digits would lose the last bits).
// Reading accepts "." or "," as decimal separator, blanks around the number, a leading sign and an
// exponent written with E or D. A text that is not a number is error 13 (Type mismatch); a number
// too large for the target type is error 6 (Overflow). Both are raised as VbError.

// "Text form": the number alone ("12.5", "-3", "1.5E-07").
std::string textForm(float value);
std::string textForm(double value);
std::string textForm(int64_t value);
inline std::string textForm(int32_t value) {
    return textForm(static_cast<int64_t>(value));
}
inline std::string textForm(int16_t value) {
    return textForm(static_cast<int64_t>(value));
}

// Str(): a blank in front of a number that is not negative (" 91", "-2.5").
std::string Str(float value);
std::string Str(double value);
std::string Str(int64_t value);
inline std::string Str(int32_t value) {
    return Str(static_cast<int64_t>(value));
}
inline std::string Str(int16_t value) {
    return Str(static_cast<int64_t>(value));
}

// "Print form": Str() followed by one blank (" 2 ", "-0.5 ").
std::string printForm(float value);
std::string printForm(double value);
std::string printForm(int64_t value);
inline std::string printForm(int32_t value) {
    return printForm(static_cast<int64_t>(value));
}
inline std::string printForm(int16_t value) {
    return printForm(static_cast<int64_t>(value));
}

// Val(): the number at the start of the text, blanks skipped, 0 when there is none; never fails.
// Only "." counts as decimal point here, whatever the decimal-comma option says.
double Val(std::string_view text);

// Rounding to whole numbers, halves to the even neighbour; out of range is Overflow.
int16_t CInt(double value);
int32_t CLng(double value);

// Conversions of a text; they raise VbError 13 or 6 as described above.
float toSingle(std::string_view text);
double toDouble(std::string_view text);
int16_t toInteger(std::string_view text);  // rounded half to even
int32_t toLong(std::string_view text);     // rounded half to even
// "True"/"False" in any letter case, or a number: 0 is False, any other True.
bool toBoolean(std::string_view text);

// The text without the blanks and tabs around it, as a number is read.
std::string_view trimBlanks(std::string_view text);

// Non-raising forms: return 0 on success, else the error number (13 or 6); out is set on success.
int tryToSingle(std::string_view text, float& out);
int tryToDouble(std::string_view text, double& out);

// The text of a flag as the files hold it.
inline const char* flagText(bool value) {
    return value ? "True" : "False";
}

}  // namespace vesk::basic
