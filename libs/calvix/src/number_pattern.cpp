// Number-pattern formatter for the text outputs (digit placeholders 0 and #, grouping and scaling commas,
// percent, scientific E+/E-, quoted and escaped literals, positive;negative;zero sections).
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "Internal.h"

namespace calvix::detail {
namespace {

struct Token {
    enum Kind { Literal, Zero, Hash, Point, Comma, Percent, Exp } kind;
    std::string text;  // Literal text, or for Exp: "E+", "E-", "e+", "e-"
    int expDigits = 0;  // Exp: minimum digits of the exponent
};

std::vector<Token> tokenize(std::string_view p) {
    std::vector<Token> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char ch = p[i];
        if (ch == '"') {
            std::size_t end = p.find('"', i + 1);
            if (end == std::string_view::npos) end = p.size();
            out.push_back({Token::Literal, std::string(p.substr(i + 1, end - i - 1))});
            i = end;
        } else if (ch == '\\' && i + 1 < p.size()) {
            out.push_back({Token::Literal, std::string(1, p[++i])});
        } else if (ch == '0') {
            out.push_back({Token::Zero, {}});
        } else if (ch == '#') {
            out.push_back({Token::Hash, {}});
        } else if (ch == '.') {
            out.push_back({Token::Point, {}});
        } else if (ch == ',') {
            out.push_back({Token::Comma, {}});
        } else if (ch == '%') {
            out.push_back({Token::Percent, {}});
        } else if ((ch == 'E' || ch == 'e') && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
            Token t{Token::Exp, std::string{ch, p[i + 1]}};
            i += 2;
            while (i < p.size() && (p[i] == '0' || p[i] == '#')) {
                if (p[i] == '0') ++t.expDigits;
                ++i;
            }
            --i;
            out.push_back(t);
        } else {
            out.push_back({Token::Literal, std::string(1, ch)});
        }
    }
    return out;
}

std::vector<std::string> splitSections(std::string_view p) {
    std::vector<std::string> s(1);
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char ch = p[i];
        if (ch == '"') quoted = !quoted;
        if (ch == '\\' && i + 1 < p.size()) {
            s.back() += ch;
            s.back() += p[++i];
            continue;
        }
        if (ch == ';' && !quoted) {
            s.emplace_back();
            continue;
        }
        s.back() += ch;
    }
    return s;
}

// Digits of |v| rounded half away from zero at `decimals` places, from its shortest decimal form.
// Returns integer digits (no leading zeros, possibly empty) and exactly `decimals` fraction digits.
void roundDecimal(double v, int decimals, std::string& intDigits, std::string& fracDigits) {
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    std::string s = ec == std::errc() ? std::string(buf, ptr) : std::string("0");
    std::size_t dot = s.find('.');
    std::string ip = dot == std::string::npos ? s : s.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    bool up = static_cast<int>(fp.size()) > decimals && fp[decimals] >= '5';
    fp.resize(decimals, '0');
    std::string all = ip + fp;
    if (up) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9') all[i--] = '0';
        if (i < 0)
            all = "1" + all;
        else
            ++all[i];
    }
    intDigits = all.substr(0, all.size() - decimals);
    fracDigits = all.substr(all.size() - decimals);
    std::size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

std::string formatSection(double v, const std::vector<Token>& toks, bool& allZero) {
    // Layout of the section.
    int pointAt = -1, expAt = -1;
    for (int i = 0; i < static_cast<int>(toks.size()); ++i) {
        if (toks[i].kind == Token::Point && pointAt < 0) pointAt = i;
        if (toks[i].kind == Token::Exp && expAt < 0) expAt = i;
    }
    int mantEnd = expAt >= 0 ? expAt : static_cast<int>(toks.size());
    int intEnd = pointAt >= 0 && pointAt < mantEnd ? pointAt : mantEnd;
    bool percent = false;
    int intPlaceholders = 0, firstPh = -1, lastIntPh = -1;
    for (int i = 0; i < static_cast<int>(toks.size()); ++i) {
        auto k = toks[i].kind;
        if (k == Token::Percent) percent = true;
        if ((k == Token::Zero || k == Token::Hash) && i < intEnd) {
            ++intPlaceholders;
            if (firstPh < 0) firstPh = i;
            lastIntPh = i;
        }
    }
    // Commas: grouping when between integer placeholders, scaling when right of the last one.
    bool grouping = false;
    int scale = 0;
    for (int i = 0; i < intEnd; ++i) {
        if (toks[i].kind != Token::Comma) continue;
        if (i > firstPh && i < lastIntPh && firstPh >= 0)
            grouping = true;
        else if (i > lastIntPh && lastIntPh >= 0)
            ++scale;
    }
    std::vector<char> frac;  // fraction placeholders in order
    if (pointAt >= 0 && pointAt < mantEnd)
        for (int i = pointAt + 1; i < mantEnd; ++i)
            if (toks[i].kind == Token::Zero || toks[i].kind == Token::Hash)
                frac.push_back(toks[i].kind == Token::Zero ? '0' : '#');
    int maxDec = static_cast<int>(frac.size());
    int minDec = 0;
    for (int i = 0; i < maxDec; ++i)
        if (frac[i] == '0') minDec = i + 1;

    double a = std::fabs(v);
    if (percent) a *= 100.0;
    for (int i = 0; i < scale; ++i) a /= 1000.0;

    int exponent = 0;
    if (expAt >= 0 && a != 0.0 && std::isfinite(a)) {
        int lead = intPlaceholders > 0 ? intPlaceholders : 1;
        exponent = static_cast<int>(std::floor(std::log10(a))) - (lead - 1);
        double m = a / std::pow(10.0, exponent);
        std::string ip, fp;
        roundDecimal(m, maxDec, ip, fp);
        if (static_cast<int>(ip.size()) > lead) {  // rounding carried into a new digit
            ++exponent;
            m = a / std::pow(10.0, exponent);
        }
        a = m;
    }

    std::string intDigits, fracDigits;
    roundDecimal(a, maxDec, intDigits, fracDigits);
    allZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
    // Trailing zeros beyond the required decimals are dropped.
    int keep = maxDec;
    while (keep > minDec && fracDigits[keep - 1] == '0') --keep;

    // Integer part: fill placeholders from the right; the leftmost takes every remaining digit.
    // Built reversed, then turned round once.
    std::string rev;
    rev.reserve(intDigits.size() + 8);
    {
        int d = static_cast<int>(intDigits.size()) - 1;
        int groupCount = 0;
        auto place = [&](char digit) {
            if (grouping && groupCount > 0 && groupCount % 3 == 0) rev += ',';
            rev += digit;
            ++groupCount;
        };
        for (int i = intEnd - 1; i >= 0; --i) {
            const Token& t = toks[i];
            if (t.kind == Token::Zero || t.kind == Token::Hash) {
                if (i == firstPh) {
                    while (d >= 0) place(intDigits[d--]);
                    if (t.kind == Token::Zero && groupCount == 0) place('0');
                } else if (d >= 0) {
                    place(intDigits[d--]);
                } else if (t.kind == Token::Zero) {
                    place('0');
                }
            } else if (t.kind == Token::Literal) {
                rev.append(t.text.rbegin(), t.text.rend());
            } else if (t.kind == Token::Percent) {
                rev += '%';
            }
        }
        if (firstPh < 0) rev.append(intDigits.rbegin(), intDigits.rend());
    }
    std::string intOut(rev.rbegin(), rev.rend());

    std::string out = intOut;
    if (pointAt >= 0 && pointAt < mantEnd) {
        out += '.';
        int f = 0;
        for (int i = pointAt + 1; i < mantEnd; ++i) {
            const Token& t = toks[i];
            if (t.kind == Token::Zero || t.kind == Token::Hash) {
                if (f < keep) out += fracDigits[f];
                ++f;
            } else if (t.kind == Token::Literal) {
                out += t.text;
            } else if (t.kind == Token::Percent) {
                out += '%';
            }
        }
    }
    if (expAt >= 0) {
        const Token& e = toks[expAt];
        out += e.text[0];
        if (exponent < 0)
            out += '-';
        else if (e.text[1] == '+')
            out += '+';
        std::string ed = std::to_string(std::abs(exponent));
        if (static_cast<int>(ed.size()) < e.expDigits) ed = std::string(e.expDigits - ed.size(), '0') + ed;
        out += ed;
        for (int i = expAt + 1; i < static_cast<int>(toks.size()); ++i) {
            if (toks[i].kind == Token::Literal) out += toks[i].text;
            if (toks[i].kind == Token::Percent) out += '%';
        }
    }
    return out;
}

}  // namespace

std::string formatNumber(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    if (pattern.empty()) {
        char buf[64];
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return ec == std::errc() ? std::string(buf, ptr) : std::string();
    }
    // Patterns repeat (a report formats many values with one pattern): parse each once per thread.
    thread_local std::unordered_map<std::string, std::vector<std::vector<Token>>> cache;
    auto it = cache.find(std::string(pattern));
    if (it == cache.end()) {
        if (cache.size() > 256) cache.clear();
        std::vector<std::vector<Token>> parsed;
        for (const auto& section : splitSections(pattern)) parsed.push_back(tokenize(section));
        it = cache.emplace(std::string(pattern), std::move(parsed)).first;
    }
    const auto& sections = it->second;
    bool allZero = false;
    if (value == 0.0 && sections.size() >= 3 && !sections[2].empty()) return formatSection(0.0, sections[2], allZero);
    if (value < 0.0 && sections.size() >= 2 && !sections[1].empty()) return formatSection(value, sections[1], allZero);
    std::string body = formatSection(value, sections[0], allZero);
    // A negative value that rounds to zero is shown without its sign.
    if (value < 0.0 && !allZero) body = "-" + body;
    return body;
}

}  // namespace calvix::detail
