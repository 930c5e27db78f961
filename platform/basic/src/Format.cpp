#include "basic/Format.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "basic/NumberText.h"
#include "basic/TextCase.h"

namespace vesk::basic {

namespace {

// A decimal number: digits d1..dn (no leading zeros, empty for zero) with `point` digits before
// the decimal point, so the value is d1..dn x 10^(point - n).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }

    void normalize() {
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        point -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) point = 0;
    }

    // Keeps `decimals` digits after the point, rounding half away from zero.
    void roundTo(int decimals) {
        const int keep = point + decimals;
        const int n = static_cast<int>(digits.size());
        if (keep >= n) return;
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        normalize();
    }

    // The digits before the point, without leading zeros ("" for a value below 1).
    std::string integerDigits() const {
        if (point <= 0 || digits.empty()) return {};
        std::string s =
            digits.substr(0, static_cast<size_t>(std::min<int>(point, static_cast<int>(digits.size()))));
        s.append(static_cast<size_t>(point) - s.size(), '0');
        return s;
    }

    // `count` digits after the point.
    std::string fractionDigits(int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) {
            const int pos = point + i;
            s.push_back(pos >= 0 && pos < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(pos)]
                                                                          : '0');
        }
        return s;
    }
};

Decimal fromDouble(double value) {
    Decimal d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string_view s(buf);
    size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    d.digits.push_back(s[i++]);
    if (s[i] == '.') ++i;
    while (i < s.size() && s[i] != 'e') d.digits.push_back(s[i++]);
    const int exponent = std::atoi(buf + i + 1);
    d.point = exponent + 1;
    d.normalize();
    return d;
}

std::optional<Decimal> parseDecimal(std::string_view text) {
    text = trimBlanks(text);
    Decimal d;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
    bool anyDigit = false, seenPoint = false;
    int point = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            d.digits.push_back(c);
            if (!seenPoint) ++point;
            anyDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) expNegative = text[i++] == '-';
        if (i >= text.size()) return std::nullopt;
        int exponent = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        point += expNegative ? -exponent : exponent;
    }
    if (i != text.size()) return std::nullopt;
    d.point = point;
    d.normalize();
    if (d.isZero()) d.negative = false;
    return d;
}

// One section of a pattern, taken apart.
struct Layout {
    std::string prefix, suffix;
    int intPlaceholders = 0;  // 0 and # before the point
    int intZeros = 0;         // minimum integer digits
    bool grouping = false;
    int scaleThousands = 0;  // commas right before the point / the end of the number
    bool hasPoint = false;
    int fracMax = 0, fracMin = 0;
    int percents = 0;
    bool scientific = false;
    char expSign = '+';
    char expLetter = 'E';
    int expZeros = 0;
};

Layout parseLayout(std::string_view section) {
    Layout l;
    enum { Before, Integer, Fraction, Exponent, After } state = Before;
    int pendingCommas = 0;
    auto literal = [&](std::string_view text) {
        if (state == Before) {
            l.prefix += text;
        } else {
            if (state == Integer) l.scaleThousands += pendingCommas;
            pendingCommas = 0;
            state = After;
            l.suffix += text;
        }
    };
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        const bool inNumber = state == Before || state == Integer || state == Fraction;
        if ((c == '0' || c == '#') && inNumber) {
            if (state == Before) state = Integer;
            if (state == Integer) {
                if (pendingCommas > 0 && l.intPlaceholders > 0) l.grouping = true;
                pendingCommas = 0;
                ++l.intPlaceholders;
                if (c == '0') ++l.intZeros;
            } else {
                ++l.fracMax;
                if (c == '0') l.fracMin = l.fracMax;
            }
        } else if (c == '0' && state == Exponent) {
            ++l.expZeros;
        } else if (c == '.' && (state == Before || state == Integer)) {
            l.scaleThousands += pendingCommas;
            pendingCommas = 0;
            l.hasPoint = true;
            state = Fraction;
        } else if (c == ',' && (state == Integer || state == Before)) {
            if (state == Integer)
                ++pendingCommas;
            else
                l.prefix += c;
        } else if ((c == 'E' || c == 'e') && (state == Integer || state == Fraction) &&
                   i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
            if (state == Integer) l.scaleThousands += pendingCommas;
            pendingCommas = 0;
            l.scientific = true;
            l.expLetter = c;
            l.expSign = section[i + 1];
            ++i;
            state = Exponent;
        } else if (c == '%') {
            ++l.percents;
            literal("%");
        } else if (c == '\\' && i + 1 < section.size()) {
            literal(section.substr(i + 1, 1));
            ++i;
        } else if (c == '"') {
            const size_t end = section.find('"', i + 1);
            const size_t stop = end == std::string_view::npos ? section.size() : end;
            literal(section.substr(i + 1, stop - i - 1));
            i = stop;
        } else {
            if (state == Exponent) state = After;
            literal(std::string_view(&section[i], 1));
        }
    }
    if (state == Integer) l.scaleThousands += pendingCommas;
    return l;
}

// Zeros in front up to width digits.
std::string padZeros(std::string digits, int width) {
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// The digits of a value already rounded to the layout: at least intZeros before the point, and
// the fraction's trailing zeros dropped down to fracMin.
std::string digitsOf(const Decimal& d, const Layout& l, bool grouping) {
    std::string intPart = padZeros(d.integerDigits(), l.intZeros);
    if (grouping) intPart = groupThousands(intPart);
    if (!l.hasPoint) return intPart;
    std::string frac = d.fractionDigits(l.fracMax);
    while (static_cast<int>(frac.size()) > l.fracMin && frac.back() == '0') frac.pop_back();
    return intPart + "." + frac;
}

// Formats a non-negative value with one layout; `roundedZero` tells whether the shown value is 0.
std::string applyLayout(Decimal d, const Layout& l, bool& roundedZero) {
    d.negative = false;
    if (!d.isZero()) d.point += 2 * l.percents - 3 * l.scaleThousands;
    std::string body;
    if (l.scientific) {
        int exponent = 0;
        const int intDigits = std::max(1, l.intPlaceholders);
        if (!d.isZero()) {
            exponent = d.point - intDigits;
            d.point = intDigits;
            d.roundTo(l.fracMax);
            if (d.point > intDigits) {
                exponent += d.point - intDigits;
                d.point = intDigits;
            }
        }
        roundedZero = d.isZero();
        body = digitsOf(d, l, false);
        body.push_back(l.expLetter);
        if (exponent < 0)
            body.push_back('-');
        else if (l.expSign == '+')
            body.push_back('+');
        body += padZeros(std::to_string(std::abs(exponent)), l.expZeros);
    } else {
        d.roundTo(l.fracMax);
        roundedZero = d.isZero();
        body = digitsOf(d, l, l.grouping);
    }
    return l.prefix + body + l.suffix;
}

std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '"')
            quoted = !quoted;
        else if (pattern[i] == '\\' && !quoted)
            ++i;
        else if (pattern[i] == ';' && !quoted) {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pattern.substr(start));
    return out;
}

std::string generalNumber(const Decimal& d) {
    if (d.isZero()) return "0";
    const int n = static_cast<int>(d.digits.size());
    std::string s;
    if (d.point > 15 || d.point < -4) {
        s = d.digits.substr(0, 1);
        if (n > 1) s += "." + d.digits.substr(1);
        const int e = d.point - 1;
        s += e < 0 ? "E-" : "E+";
        s += padZeros(std::to_string(std::abs(e)), 2);
    } else {
        s = d.integerDigits();
        if (s.empty()) s = "0";
        if (n > d.point) s += "." + d.fractionDigits(n - d.point);
    }
    return (d.negative ? "-" : "") + s;
}

std::string formatDecimal(const Decimal& value, std::string_view pattern) {
    const std::string name = foldCase(pattern);
    if (name.empty() || name == "general number") return generalNumber(value);
    if (name == "currency") return formatDecimal(value, "$#,##0.00;($#,##0.00)");
    if (name == "fixed") return formatDecimal(value, "0.00");
    if (name == "standard") return formatDecimal(value, "#,##0.00");
    if (name == "percent") return formatDecimal(value, "0.00%");
    if (name == "scientific") return formatDecimal(value, "0.00E+00");
    if (name == "yes/no") return value.isZero() ? "No" : "Yes";
    if (name == "true/false") return value.isZero() ? "False" : "True";
    if (name == "on/off") return value.isZero() ? "Off" : "On";

    const auto sections = splitSections(pattern);
    std::string_view section = sections[0];
    bool showSign = value.negative;
    if (value.negative && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        showSign = false;
    } else if (value.isZero() && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    }
    bool roundedZero = false;
    std::string out = applyLayout(value, parseLayout(section), roundedZero);
    if (showSign && !roundedZero) out.insert(0, "-");
    return out;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

int dayOfWeek(int y, int m, int d) {  // 0 = Sunday (Sakamoto)
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}

std::string twoDigits(int v) {
    return padZeros(std::to_string(v), 2);
}

}  // namespace

std::string format(double value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return formatDecimal(fromDouble(value), pattern);
}

bool isNumericText(std::string_view text) {
    return parseDecimal(text).has_value();
}

std::string formatText(std::string_view text, std::string_view pattern) {
    const auto d = parseDecimal(text);
    if (!d) return std::string(text);
    return formatDecimal(*d, pattern);
}

std::string formatDate(int year, int month, int day, std::string_view pattern, int hour, int minute,
                       int second) {
    const std::string name = foldCase(pattern);
    if (name == "short date") return formatDate(year, month, day, "m/d/yyyy", hour, minute, second);
    if (name == "medium date") return formatDate(year, month, day, "dd-mmm-yy", hour, minute, second);
    if (name == "long date") return formatDate(year, month, day, "dddd, mmmm d, yyyy", hour, minute, second);
    const int monthIndex = (month >= 1 && month <= 12) ? month - 1 : 0;
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < pattern.size();) {
        const char c = static_cast<char>(pattern[i] | 0x20);
        size_t run = 1;
        while (i + run < pattern.size() && static_cast<char>(pattern[i + run] | 0x20) == c &&
               pattern[i] != '/' && pattern[i] != ' ')
            ++run;
        if (c == 'd') {
            if (run == 1)
                out += std::to_string(day);
            else if (run == 2)
                out += twoDigits(day);
            else if (run == 3)
                out += std::string(kDays[dayOfWeek(year, month, day)]).substr(0, 3);
            else
                out += kDays[dayOfWeek(year, month, day)];
        } else if (c == 'm' && afterHour && run <= 2) {
            out += run == 1 ? std::to_string(minute) : twoDigits(minute);
        } else if (c == 'm') {
            if (run == 1)
                out += std::to_string(month);
            else if (run == 2)
                out += twoDigits(month);
            else if (run == 3)
                out += std::string(kMonths[monthIndex]).substr(0, 3);
            else
                out += kMonths[monthIndex];
        } else if (c == 'y') {
            out += run <= 2 ? twoDigits(year % 100) : std::to_string(year);
        } else if (c == 'h') {
            out += run == 1 ? std::to_string(hour) : twoDigits(hour);
            afterHour = true;
            i += run;
            continue;
        } else if (c == 'n') {
            out += run == 1 ? std::to_string(minute) : twoDigits(minute);
        } else if (c == 's') {
            out += run == 1 ? std::to_string(second) : twoDigits(second);
        } else {
            out.append(pattern.substr(i, run));
            if (pattern[i] != ':') afterHour = false;
            i += run;
            continue;
        }
        afterHour = false;
        i += run;
    }
    return out;
}

}  // namespace vesk::basic
