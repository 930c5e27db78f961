#include "grid/EntryRefusals.h"

#include <cmath>
#include <cstdio>

#include "basic/Format.h"
#include "basic/NumberText.h"

namespace vesk::grid {

namespace {

std::string shown(std::string_view typed) { return std::string(basic::trimBlanks(typed)); }

}  // namespace

TypedNumber readTypedSingle(std::string_view text, float& value) {
    if (!basic::isNumericText(text)) return TypedNumber::NotANumber;
    float v = 0;
    const int error = basic::tryToSingle(text, v);
    if (error == 0 && std::isfinite(v)) {
        value = v;
        return TypedNumber::Number;
    }
    return error == 0 || error == 6 ? TypedNumber::TooLarge : TypedNumber::NotANumber;
}

std::string notANumberText(std::string_view what, std::string_view typed, TypedNumber fault) {
    const std::string t = shown(typed);
    if (fault == TypedNumber::TooLarge) return std::string(what) + " " + t + " is too large a number to keep.";
    if (t.empty()) return std::string(what) + " needs a number.";
    return std::string(what) + " \"" + t + "\" is not a number.";
}

std::string belowLeastText(std::string_view what, std::string_view typed, std::string_view least) {
    return std::string(what) + " " + shown(typed) + " is below " + std::string(least) + ", the least it may be.";
}

std::string aboveMostText(std::string_view what, std::string_view typed, std::string_view most) {
    return std::string(what) + " " + shown(typed) + " is above " + std::string(most) + ", the most it may be.";
}

std::string crossesText(std::string_view what, std::string_view typed, std::string_view other,
                        std::string_view otherValue, bool typedIsMin) {
    return std::string(what) + " " + shown(typed) + (typedIsMin ? " is above" : " is below") + " this row's " +
           std::string(other) + " " + std::string(otherValue) + ": " + (typedIsMin ? "raise the " : "lower the ") +
           std::string(other) + " first.";
}

std::string limitText(double limit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", limit);
    return buf;
}

}  // namespace vesk::grid
