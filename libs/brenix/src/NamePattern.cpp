#include <optional>
#include <utility>
#include <vector>

#include "Internal.h"
#include "brenix/SystemFolder.h"

namespace brenix {

namespace {

// UTF-8 to code points; a byte that is not part of a valid sequence stands for itself in a
// private range, so odd file names still compare byte for byte.
std::u32string decode(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok) {
            out += cp;
            i += len;
        } else {
            out += static_cast<char32_t>(0xDC00 + c);
            ++i;
        }
    }
    return out;
}

// Case folding for the letters file names commonly hold: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals.
char32_t fold(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddPairs ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

struct Token {
    enum Kind { Char, Any, Star, Digit, Set };
    Token(Kind k, char32_t c = 0) : kind(k), ch(c) {}
    Kind kind;
    char32_t ch;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    bool negate = false;

    bool matches(char32_t c) const {
        switch (kind) {
            case Char:
                return c == ch;
            case Any:
                return true;
            case Digit:
                return c >= U'0' && c <= U'9';
            case Set: {
                bool in = false;
                for (auto& [lo, hi] : ranges) in = in || (c >= lo && c <= hi);
                return in != negate;
            }
            case Star:
                break;
        }
        return false;
    }
};

std::optional<std::vector<Token>> parse(const std::u32string& p) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        if (c == U'*') {
            if (tokens.empty() || tokens.back().kind != Token::Star) tokens.push_back({Token::Star});
        } else if (c == U'?') {
            tokens.push_back({Token::Any});
        } else if (c == U'#') {
            tokens.push_back({Token::Digit});
        } else if (c == U'[') {
            size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) return std::nullopt;
            std::u32string list = p.substr(i + 1, close - i - 1);
            i = close;
            if (list.empty()) continue;  // "[]" matches the empty text
            Token t{Token::Set};
            size_t k = 0;
            if (list[0] == U'!') {
                t.negate = true;
                k = 1;
            }
            while (k < list.size()) {
                char32_t lo = list[k];
                if (k + 2 < list.size() && list[k + 1] == U'-') {
                    char32_t hi = list[k + 2];
                    if (hi < lo) return std::nullopt;
                    t.ranges.emplace_back(lo, hi);
                    k += 3;
                } else {
                    t.ranges.emplace_back(lo, lo);
                    ++k;
                }
            }
            tokens.push_back(std::move(t));
        } else {
            tokens.push_back({Token::Char, c});
        }
    }
    return tokens;
}

}  // namespace

bool NameMatches(std::string_view name, std::string_view pattern) {
    std::u32string n = decode(name), p = decode(pattern);
    for (auto& c : n) c = fold(c);
    for (auto& c : p) c = fold(c);
    auto tokens = parse(p);
    if (!tokens) return false;

    // Greedy match that backs up to the last star; every other token takes one character.
    const auto& t = *tokens;
    size_t ti = 0, ni = 0;
    std::optional<size_t> starToken;
    size_t starName = 0;
    while (ni < n.size()) {
        if (ti < t.size() && t[ti].kind == Token::Star) {
            starToken = ti++;
            starName = ni;
        } else if (ti < t.size() && t[ti].matches(n[ni])) {
            ++ti;
            ++ni;
        } else if (starToken) {
            ti = *starToken + 1;
            ni = ++starName;
        } else {
            return false;
        }
    }
    while (ti < t.size() && t[ti].kind == Token::Star) ++ti;
    return ti == t.size();
}

namespace detail {

bool NamesEqual(std::string_view a, std::string_view b) {
    std::u32string x = decode(a), y = decode(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (fold(x[i]) != fold(y[i])) return false;
    return true;
}

}  // namespace detail

}  // namespace brenix
