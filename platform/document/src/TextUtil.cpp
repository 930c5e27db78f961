#include "TextUtil.h"

namespace vesk::document::detail {

namespace {
// Length and first-byte payload of a sequence starting with byte b; 0 when b cannot start one.
int sequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Decodes one code point at pos; returns its length (1 and U+FFFD when malformed).
size_t decodeAt(const std::string& s, size_t pos, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    const int len = sequenceLength(b0);
    if (len == 1) {
        cp = b0;
        return 1;
    }
    if (len == 0 || pos + len > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    uint32_t v = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        v = (v << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
        (v >= 0xD800 && v <= 0xDFFF)) {
        cp = 0xFFFD;
        return 1;
    }
    cp = v;
    return static_cast<size_t>(len);
}
}  // namespace

size_t nextCodePoint(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    uint32_t cp;
    return pos + decodeAt(s, pos, cp);
}

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        uint32_t cp;
        pos += decodeAt(s, pos, cp);
        out.push_back(cp);
    }
    return out;
}

size_t codePointCount(const std::string& s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); pos = nextCodePoint(s, pos)) ++n;
    return n;
}

std::vector<std::string> splitHardLines(const std::string& s) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(cur));
            cur.clear();
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    lines.push_back(std::move(cur));
    return lines;
}

std::string replacePageNumber(const std::string& part, int page) {
    std::string out;
    const std::string number = std::to_string(page);
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '%' && i + 1 < part.size() && part[i + 1] == 'd') {
            out += number;
            ++i;
        } else {
            out += part[i];
        }
    }
    return out;
}

std::vector<std::string> splitBars(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t bar = s.find('|', start);
        out.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

void splitThreeParts(const std::string& text, std::string (&parts)[3]) {
    const std::vector<std::string> all = splitBars(text);
    for (size_t i = 0; i < 3; ++i) parts[i] = i < all.size() ? all[i] : std::string();
}

}  // namespace vesk::document::detail
