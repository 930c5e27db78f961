#include "basic/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "basic/TextCase.h"
#include "basic/VbError.h"

namespace vesk::basic {

namespace {

constexpr const char* kSource = "NumberText";

// Shortest round-trip digits of a finite value: "12345" and the decimal exponent of the first digit.
template <typename T>
void shortestDigits(T value, std::string& digits, int& exponent) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    const size_t e = s.find('e');
    digits.clear();
    for (char c : s.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Plain notation for exponents in [-5, fixedLimit), else mantissa with "E+07" style exponent.
template <typename T>
std::string formatFloat(T value, int fixedLimit) {
    if (!std::isfinite(value)) throw VbError(vberr::kOverflow, kSource);
    std::string out;
    if (std::signbit(value)) out.push_back('-');
    if (value == 0) {
        out.push_back('0');
        return out;
    }
    std::string digits;
    int exp = 0;
    shortestDigits(value, digits, exp);
    const int n = static_cast<int>(digits.size());
    if (exp >= -5 && exp < fixedLimit) {
        if (exp >= 0) {
            if (n <= exp + 1) {
                out += digits;
                out.append(static_cast<size_t>(exp + 1 - n), '0');
            } else {
                out.append(digits, 0, static_cast<size_t>(exp + 1));
                out.push_back('.');
                out.append(digits, static_cast<size_t>(exp + 1));
            }
        } else {
            out += "0.";
            out.append(static_cast<size_t>(-exp - 1), '0');
            out += digits;
        }
        return out;
    }
    out.push_back(digits[0]);
    if (n > 1) {
        out.push_back('.');
        out.append(digits, 1);
    }
    out.push_back('E');
    out.push_back(exp < 0 ? '-' : '+');
    const int a = std::abs(exp);
    if (a < 10) out.push_back('0');
    out += std::to_string(a);
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Checks the shape of a number and rewrites it for from_chars ("-12.5e3"); false when it is not one.
bool normalizeNumber(std::string_view text, std::string& out) {
    std::string_view s = trimBlanks(text);
    out.clear();
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out.push_back('-');
        ++i;
    }
    int digits = 0;
    bool separator = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
            ++digits;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            out.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        out.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
        int expDigits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) out.push_back(s[i]);
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// Whether a number text of the form [-]digits[.digits][e[+-]digits] is 1 or more in magnitude;
// decides between overflow and underflow of a value out of range. Conversions here never use
// the C library's locale-dependent ones, since the program may run under any locale.
bool atLeastOne(const std::string& n) {
    size_t i = n.empty() || n[0] != '-' ? 0 : 1;
    const size_t e = n.find('e');
    const std::string mantissa = n.substr(i, e == std::string::npos ? std::string::npos : e - i);
    long exponent = 0;
    if (e != std::string::npos) {
        size_t k = e + 1;
        const bool negative = k < n.size() && n[k] == '-';
        if (k < n.size() && (n[k] == '-' || n[k] == '+')) ++k;
        for (; k < n.size(); ++k) exponent = std::min(exponent * 10 + (n[k] - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    // The order of magnitude of the first significant digit.
    const size_t point = mantissa.find('.');
    const long intDigits = static_cast<long>(point == std::string::npos ? mantissa.size() : point);
    long position = 0;  // digits passed, not counting the point
    for (char c : mantissa) {
        if (c == '.') continue;
        if (c != '0') return intDigits - 1 - position + exponent >= 0;
        ++position;
    }
    return false;  // zero
}

}  // namespace

std::string textForm(float value) {
    return formatFloat(value, 7);
}
std::string textForm(double value) {
    return formatFloat(value, 15);
}
std::string textForm(int64_t value) {
    return std::to_string(value);
}

namespace {
std::string withBlank(std::string text) {
    if (text.empty() || text.front() != '-') text.insert(text.begin(), ' ');
    return text;
}
}  // namespace

std::string Str(float value) {
    return withBlank(textForm(value));
}
std::string Str(double value) {
    return withBlank(textForm(value));
}
std::string Str(int64_t value) {
    return withBlank(textForm(value));
}
std::string printForm(float value) {
    return Str(value) + ' ';
}
std::string printForm(double value) {
    return Str(value) + ' ';
}
std::string printForm(int64_t value) {
    return Str(value) + ' ';
}

double Val(std::string_view text) {
    // Blanks, tabs and line feeds are skipped anywhere, so a number split by them still reads.
    std::string s;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        s.push_back(c);
    }
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') num.push_back('-');
        ++i;
    }
    bool point = false;
    int digits = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            num.push_back(s[i]);
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
            num.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        const size_t start = exp.size();
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) exp.push_back(s[j]);
        if (exp.size() > start) num += exp;
    }
    double v = 0;
    if (std::from_chars(num.data(), num.data() + num.size(), v).ec == std::errc::result_out_of_range) {
        if (atLeastOne(num)) throw VbError(vberr::kOverflow, kSource);
        return 0.0;
    }
    return v;
}

int16_t CInt(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0)) throw VbError(vberr::kOverflow, kSource);
    return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw VbError(vberr::kOverflow, kSource);
    return static_cast<int32_t>(r);
}

namespace {

template <class T>
int tryToNumber(std::string_view text, T& out) {
    std::string n;
    if (!normalizeNumber(text, n)) return vberr::kTypeMismatch;
    T v = 0;
    auto res = std::from_chars(n.data(), n.data() + n.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large is an overflow; too small underflows to zero, since it has no nearer value.
        if (atLeastOne(n)) return vberr::kOverflow;
        v = std::copysign(T(0), n.front() == '-' ? T(-1) : T(1));
    } else if (res.ec != std::errc() || res.ptr != n.data() + n.size()) {
        return vberr::kTypeMismatch;
    }
    out = v;
    return 0;
}

}  // namespace

int tryToSingle(std::string_view text, float& out) {
    return tryToNumber(text, out);
}

int tryToDouble(std::string_view text, double& out) {
    return tryToNumber(text, out);
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

float toSingle(std::string_view text) {
    float v = 0;
    if (int e = tryToSingle(text, v)) throw VbError(e, kSource);
    return v;
}

double toDouble(std::string_view text) {
    double v = 0;
    if (int e = tryToDouble(text, v)) throw VbError(e, kSource);
    return v;
}

int16_t toInteger(std::string_view text) {
    return CInt(toDouble(text));
}
int32_t toLong(std::string_view text) {
    return CLng(toDouble(text));
}

bool toBoolean(std::string_view text) {
    const std::string_view s = trimBlanks(text);
    if (equalsNoCase(s, "true")) return true;
    if (equalsNoCase(s, "false")) return false;
    double v = 0;
    if (int e = tryToDouble(s, v)) throw VbError(e == vberr::kOverflow ? e : vberr::kTypeMismatch, kSource);
    return v != 0;
}

}  // namespace vesk::basic
