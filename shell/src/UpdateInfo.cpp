#include "shell/UpdateInfo.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>

namespace vesk::shell::screens {

int SplitText(const std::string& text, const std::string& delimiter, std::vector<std::string>& parts) {
    if (text.empty() || delimiter.empty() || delimiter.size() >= text.size()) return 0;
    std::vector<std::string> out(1);
    size_t from = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, from)) {
        out.push_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
    out.push_back(text.substr(from));
    parts = std::move(out);
    return static_cast<int>(parts.size()) - 1;
}

std::string versionText(ProgramVersion v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One number of a version: digits only, and small enough for its field; anything else (a sign,
// a blank, an exponent, an empty part) is damage.
bool versionNumber(const std::string& text, int& value) {
    if (text.empty()) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int>::max()) return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool isSha256(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

UpdateFileResult CheckForNewerVersion(const std::filesystem::path& file, const std::string& key, ProgramVersion program) {
    UpdateFileResult result;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxUpdateFileSize) return result;
    std::ifstream in(file, std::ios::binary);
    if (!in) return result;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Lines end at CR, CR LF or LF.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);

    for (std::string l : lines) {
        if (l.empty()) continue;
        l.pop_back();  // the final character every line carries
        std::vector<std::string> fields;
        if (SplitText(l, ",", fields) < 2) {
            // A line without a comma cannot be the key's; one that starts with the key is damaged.
            if (upper(l) == upper(key)) return result;
            continue;
        }
        if (upper(fields[1]) != upper(key)) continue;
        std::vector<std::string> parts;
        const int n = SplitText(fields[2], ".", parts);
        if (n == 0) return result;
        int numbers[3] = {0, 0, 0};
        for (int i = 1; i <= n && i <= 3; ++i) {
            if (!versionNumber(parts[i], numbers[i - 1])) return result;
        }
        const int major = numbers[0], minor = numbers[1], revision = numbers[2];
        const bool newer = major > program.major ||
                           (major == program.major &&
                            (minor > program.minor || (minor == program.minor && revision > program.revision)));
        result.answer = newer ? UpdateAnswer::Newer : UpdateAnswer::NotNewer;
        result.webVersion = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
        if (fields.size() > 3) {
            std::string sum = fields[3];
            if (!isSha256(sum)) return UpdateFileResult{};  // a checksum field that is not one is damage
            for (char& c : sum) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            result.sha256 = sum;
        }
        return result;
    }
    result.answer = UpdateAnswer::NotNewer;  // no line for the key
    return result;
}

}  // namespace vesk::shell::screens
