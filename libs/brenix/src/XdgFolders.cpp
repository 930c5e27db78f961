#include "Internal.h"

namespace brenix::detail {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// One value between double quotes with shell backslash escapes; nullopt when unterminated.
bool readQuoted(std::string_view line, size_t& i, std::string& out) {
    while (i < line.size()) {
        char c = line[i++];
        if (c == '"') return true;
        if (c == '\\' && i < line.size()) c = line[i++];
        out += c;
    }
    return false;
}

}  // namespace

std::map<std::string, std::string> ParseUserDirs(std::string_view text, const std::string& home) {
    std::map<std::string, std::string> dirs;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        size_t i = 0;
        while (i < line.size() && isBlank(line[i])) ++i;
        if (line.substr(i, 4) != "XDG_") continue;
        size_t eq = line.find('=', i);
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(i + 4, eq - i - 4);
        while (!key.empty() && isBlank(key.back())) key.remove_suffix(1);
        if (key.size() <= 4 || key.substr(key.size() - 4) != "_DIR") continue;
        std::string name(key.substr(0, key.size() - 4));

        i = eq + 1;
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size() || line[i] != '"') continue;
        ++i;
        std::string value;
        if (!readQuoted(line, i, value)) continue;

        std::string path;
        if (value.rfind("$HOME", 0) == 0 && home.empty()) {
            continue;  // nothing to resolve it against
        } else if (value == "$HOME") {
            path = home;
        } else if (value.rfind("$HOME/", 0) == 0) {
            path = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            path = value;
        } else {
            continue;  // relative paths are not allowed by the format
        }
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        dirs[name] = path;
    }
    return dirs;
}

}  // namespace brenix::detail
