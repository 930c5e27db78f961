#pragma once

// Reading exported reports back as text: the command-line tools' output, squeezed to words.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace vesk::reports::testing {

// Standard output of "<command> <file> <tail>"; the path is quoted, never interpreted.
inline std::string readBack(const std::string& command, const std::filesystem::path& file,
                     const std::string& tail = {}) {
    std::string quoted = "'";
    for (char c : file.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    std::string out;
    FILE* p = popen((command + " " + quoted + " " + tail + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// unrtf writes its text in Latin-1.
inline std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// pdftotext and unrtf break lines where the page does; the checks look at words, not layout.
inline std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vesk::reports::testing
