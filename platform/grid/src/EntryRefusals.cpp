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

size_t digitsFrom(std::string_view t, size_t i) {
    while (i < t.size() && isDigit(t[i])) ++i;
    return i;
}

// The typed text with "." as its only separator: the marks that group thousands dropped and the
// decimal comma (option on) made a point.
TypedNumber plainNumber(std::string_view text, bool decimalComma, std::string& out) {
    const std::string_view t = basic::trimBlanks(text);
    const char group = decimalComma ? '.' : ',';
    const auto commas = std::count(t.begin(), t.end(), ',');
    // With the decimal comma, a point alone in a text without a comma may be the decimal point.
    const bool pointMayBeDecimal = decimalComma && commas == 0 && std::count(t.begin(), t.end(), '.') == 1;
    size_t i = !t.empty() && (t.front() == '+' || t.front() == '-') ? 1 : 0;
    const size_t first = i;
    i = digitsFrom(t, i);
    out.assign(t.substr(0, i));
    // Thousands follow only a lead of 1 to 3 digits not led by a 0.
    const bool lead = i - first >= 1 && i - first <= 3 && t[first] != '0';
    char mark = 0;
    while (i + 1 < t.size() && (t[i] == group || t[i] == ' ') && isDigit(t[i + 1])) {
        const size_t end = digitsFrom(t, i + 1);
        if (!lead || end - i != 4) {
            if (t[i] == ' ') return TypedNumber::StrayBlank;
            if (!decimalComma) return TypedNumber::StrayComma;
            if (pointMayBeDecimal) break;  // "2.5", "0.250"
            return TypedNumber::MixedSeparators;
        }
        if (mark != 0 && t[i] != mark) return TypedNumber::MixedGrouping;
        mark = t[i];
        out.append(t.substr(i + 1, 3));
        i = end;
    }
    const std::string_view rest = t.substr(i);
    if (decimalComma) {
        if (commas > 1 || (rest.find('.') != std::string_view::npos && !pointMayBeDecimal))
            return TypedNumber::MixedSeparators;
    } else if (rest.find(',') != std::string_view::npos) {
        return TypedNumber::StrayComma;
    }
    for (size_t b = rest.find(' '); b != std::string_view::npos; b = rest.find(' ', b + 1)) {
        const size_t next = rest.find_first_not_of(' ', b);
        if (isDigit(t[i + b - 1]) && next != std::string_view::npos && isDigit(rest[next]))
            return TypedNumber::StrayBlank;
    }
    out.append(rest);
    if (decimalComma) std::replace(out.begin(), out.end(), ',', '.');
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

bool separatorFault(TypedNumber read) {
    return read == TypedNumber::StrayComma || read == TypedNumber::MixedSeparators ||
           read == TypedNumber::StrayBlank || read == TypedNumber::MixedGrouping;
}

std::string_view numberBeforeUnit(std::string_view text) {
    const std::string_view t = basic::trimBlanks(text);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%') return basic::trimBlanks(t.substr(0, i));
        if (t[i] != ' ') continue;
        const size_t next = t.find_first_not_of(' ', i);
        if (!isDigit(t[next])) return t.substr(0, i);
        i = next - 1;
    }
    return t;
}

std::string separatorText(std::string_view typed, TypedNumber fault) {
    const std::string t = "\"" + shown(typed) + "\" is not a number: ";
    switch (fault) {
        case TypedNumber::MixedSeparators:
            return t + "type the decimal comma once, and a point only between thousands, as in 1.250,5.";
        case TypedNumber::StrayBlank:
            return t + "a blank only separates thousands, as in 1 200.";
        case TypedNumber::MixedGrouping:
            return t + "separate its thousands all with one mark, as in 1 200 500.";
        default:
            return t + "a comma only separates thousands, as in 1,200. Type the decimal point as \".\".";
    }
}

std::string notANumberText(std::string_view what, std::string_view typed, TypedNumber fault) {
    if (separatorFault(fault)) return separatorText(typed, fault);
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
