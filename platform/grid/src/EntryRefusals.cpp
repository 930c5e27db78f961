#include "grid/EntryRefusals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "basic/Format.h"
#include "basic/NumberText.h"

namespace vesk::grid {

namespace {

std::string shown(std::string_view typed) { return std::string(basic::trimBlanks(typed)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The typed text with "." as its only separator: grouping commas dropped (option off) or the
// decimal comma made a point (option on).
TypedNumber plainNumber(std::string_view text, bool decimalComma, std::string& out) {
    const std::string_view t = basic::trimBlanks(text);
    out.assign(t);
    const size_t commas = static_cast<size_t>(std::count(t.begin(), t.end(), ','));
    if (commas == 0) return TypedNumber::Number;
    if (decimalComma) {
        if (commas > 1 || t.find('.') != std::string_view::npos) return TypedNumber::MixedSeparators;
        out[out.find(',')] = '.';
        return TypedNumber::Number;
    }
    // A sign, one to three digits (not led by a 0), then groups of exactly three after each comma.
    size_t i = t.front() == '+' || t.front() == '-' ? 1 : 0;
    const size_t first = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == first || i - first > 3 || t[first] == '0') return TypedNumber::StrayComma;
    out.assign(t.substr(0, i));
    while (i < t.size() && t[i] == ',') {
        const size_t group = ++i;
        while (i < t.size() && isDigit(t[i])) ++i;
        if (i - group != 3) return TypedNumber::StrayComma;
        out.append(t.substr(group, 3));
    }
    const std::string_view rest = t.substr(i);
    if (rest.find(',') != std::string_view::npos) return TypedNumber::StrayComma;
    out.append(rest);
    return TypedNumber::Number;
}

int tryTo(std::string_view text, float& v) { return basic::tryToSingle(text, v); }
int tryTo(std::string_view text, double& v) { return basic::tryToDouble(text, v); }

template <class T>
TypedNumber readTyped(std::string_view text, bool decimalComma, T& value) {
    std::string plain;
    if (const TypedNumber fault = plainNumber(text, decimalComma, plain); fault != TypedNumber::Number) return fault;
    if (!basic::isNumericText(plain)) return TypedNumber::NotANumber;
    T v = 0;
    const int error = tryTo(plain, v);
    if (error == 0 && std::isfinite(v)) {
        value = v;
        return TypedNumber::Number;
    }
    return error == 0 || error == 6 ? TypedNumber::TooLarge : TypedNumber::NotANumber;
}

}  // namespace

TypedNumber readTypedNumber(std::string_view text, bool decimalComma, double& value) {
    return readTyped(text, decimalComma, value);
}

TypedNumber readTypedSingle(std::string_view text, bool decimalComma, float& value) {
    return readTyped(text, decimalComma, value);
}

std::string commaText(std::string_view typed, TypedNumber fault) {
    const std::string t = "\"" + shown(typed) + "\" is not a number: ";
    if (fault == TypedNumber::MixedSeparators)
        return t + "type one decimal comma and no thousands separator, as in 1200,5.";
    return t + "a comma only separates thousands, as in 1,200. Type the decimal point as \".\".";
}

std::string notANumberText(std::string_view what, std::string_view typed, TypedNumber fault) {
    if (fault == TypedNumber::StrayComma || fault == TypedNumber::MixedSeparators) return commaText(typed, fault);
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
