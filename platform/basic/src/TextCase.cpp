#include "basic/TextCase.h"

namespace vesk::basic {

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c + 32));
            continue;
        }
        if (i + 1 < text.size()) {
            const auto d = static_cast<unsigned char>(text[i + 1]);
            // U+00C0..U+00DE except U+00D7 (multiplication sign): C3 80..C3 9E -> C3 A0..C3 BE
            if (c == 0xC3 && d >= 0x80 && d <= 0x9E && d != 0x97) {
                out.push_back(static_cast<char>(c));
                out.push_back(static_cast<char>(d + 0x20));
                ++i;
                continue;
            }
            // U+0152 Œ, U+0160 Š -> next code point (C5 92 -> C5 93, C5 A0 -> C5 A1), U+017D Ž -> U+017E
            if (c == 0xC5 && (d == 0x92 || d == 0xA0 || d == 0xBD)) {
                out.push_back(static_cast<char>(c));
                out.push_back(static_cast<char>(d + 1));
                ++i;
                continue;
            }
            // U+0178 Ÿ -> U+00FF ÿ
            if (c == 0xC5 && d == 0xB8) {
                out.push_back(static_cast<char>(0xC3));
                out.push_back(static_cast<char>(0xBF));
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return foldCase(a) == foldCase(b);
}

}  // namespace vesk::basic
