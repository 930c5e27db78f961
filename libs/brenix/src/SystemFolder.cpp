#include "brenix/SystemFolder.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Internal.h"

namespace fs = std::filesystem;

namespace brenix {

namespace {

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::string withoutTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string asciiLower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

struct Entry {
    std::string name;
    std::string sortKey;     // the name in lower case, worked out once for the sort
    bool directory = false;  // a real directory, never a link to one
    bool linkToDirectory = false;
};

// The entries of one folder in a fixed order (case-insensitive name order), so results do
// not depend on the file system's own listing order. Unreadable folders list nothing.
std::vector<Entry> listFolder(const std::string& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        Entry e;
        e.name = it->path().filename().string();
        e.sortKey = asciiLower(e.name);
        std::error_code sec;
        auto st = it->symlink_status(sec);
        if (sec) continue;
        if (fs::is_directory(st)) {
            e.directory = true;
        } else if (fs::is_symlink(st)) {
            std::error_code tec;
            e.linkToDirectory = fs::is_directory(fs::status(it->path(), tec));
        }
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.name < b.name;
    });
    return entries;
}

std::string asFolder(std::string root) {
    if (root.back() != '/') root += '/';
    return root;
}

void searchFolder(std::vector<std::string>& matches, const std::string& root, const std::string& pattern,
                  bool recursive) {
    std::vector<std::string> subFolders;
    for (const auto& e : listFolder(root)) {
        if (e.directory) {
            subFolders.push_back(root + e.name + "/");
        } else if (!e.linkToDirectory && NameMatches(e.name, pattern)) {
            matches.push_back(root + e.name);
        }
    }
    if (!recursive) return;
    for (const auto& sub : subFolders) searchFolder(matches, sub, pattern, recursive);
}

std::optional<std::string> findInTree(const std::string& root, const std::string& fileName) {
    // A partial path ("docs/a.pdf") has to match the end of the path found.
    const bool partial = fileName.find('/') != std::string::npos;
    const std::string tail = "/" + fileName;
    std::vector<std::string> subFolders;
    for (const auto& e : listFolder(root)) {
        if (e.directory) {
            subFolders.push_back(root + e.name + "/");
            continue;
        }
        if (e.linkToDirectory) continue;
        std::string path = root + e.name;
        if (!partial) {
            if (detail::NamesEqual(e.name, fileName)) return path;
        } else if (path.size() >= tail.size() &&
                   detail::NamesEqual(std::string_view(path).substr(path.size() - tail.size()), tail)) {
            return path;
        }
    }
    for (const auto& sub : subFolders)
        if (auto found = findInTree(sub, fileName)) return found;
    return std::nullopt;
}

bool machineIs64Bit() {
    utsname u{};
    if (uname(&u) != 0) return false;
    std::string m = u.machine;
    return m.find("64") != std::string::npos || m == "s390x" || m == "alpha";
}

}  // namespace

SystemFolder::SystemFolder() : SystemFolder(processEnvironment) {}

SystemFolder::SystemFolder(EnvironmentReader environment, std::string opener)
    : environment_(environment ? std::move(environment) : EnvironmentReader(processEnvironment)),
      opener_(std::move(opener)) {}

std::optional<std::string> SystemFolder::env(const std::string& name) const {
    auto v = environment_(name);
    if (v && v->empty()) return std::nullopt;
    return v;
}

std::string SystemFolder::FindSystemFolder(SystemFolderCode lngNum) const {
    return FindSystemFolder(static_cast<int32_t>(lngNum));
}

std::string SystemFolder::FindSystemFolder(int32_t lngNum) const {
    std::string home;
    if (auto h = env("HOME")) {
        home = *h;
    } else {
        passwd pw{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && pw.pw_dir)
            home = pw.pw_dir;
    }
    home = withoutTrailingSlash(home);

    // Base folders: an absolute $XDG_* value, else the usual place under the home folder.
    auto base = [&](const char* var, const char* fallback) {
        auto v = env(var);
        if (v && (*v)[0] == '/') return withoutTrailingSlash(*v);
        return home.empty() ? std::string() : home + fallback;
    };
    // A folder under a base folder, or "" when there is no base to put it under.
    auto under = [](const std::string& root, const char* sub) { return root.empty() ? root : root + sub; };
    // User folders: user-dirs.dirs first (as the desktop's own tools read it), then an
    // absolute $XDG_<NAME>_DIR, then the fallback.
    auto userDir = [&](const std::string& name, const std::string& fallback) {
        std::string config = base("XDG_CONFIG_HOME", "/.config");
        std::ifstream in(config.empty() ? std::string() : config + "/user-dirs.dirs", std::ios::binary);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            auto dirs = detail::ParseUserDirs(ss.str(), home);
            if (auto it = dirs.find(name); it != dirs.end()) return it->second;
        }
        auto v = env("XDG_" + name + "_DIR");
        if (v && (*v)[0] == '/') return withoutTrailingSlash(*v);
        return fallback;
    };

    switch (static_cast<SystemFolderCode>(lngNum)) {
        case SystemFolderCode::Desktop:
        case SystemFolderCode::Windows_Desktop:
            return userDir("DESKTOP", under(home, "/Desktop"));
        case SystemFolderCode::My_Documents:
            return userDir("DOCUMENTS", home);
        case SystemFolderCode::ShellNew:
            return userDir("TEMPLATES", home);
        case SystemFolderCode::StartMenu_Programs:
        case SystemFolderCode::Start_Menu:
            return under(base("XDG_DATA_HOME", "/.local/share"), "/applications");
        case SystemFolderCode::Startup:
            return under(base("XDG_CONFIG_HOME", "/.config"), "/autostart");
        case SystemFolderCode::Fonts:
            return under(base("XDG_DATA_HOME", "/.local/share"), "/fonts");
        case SystemFolderCode::ApplicationData:
            return base("XDG_DATA_HOME", "/.local/share");
        case SystemFolderCode::TemporaryInternetFiles:
            return base("XDG_CACHE_HOME", "/.cache");
        case SystemFolderCode::Program_Files:
            return "/opt";
        default:
            return {};  // no counterpart here (favourites, recent, cookies, ...) or unknown
    }
}

bool SystemFolder::DirExists(const std::string& DName) const {
    if (DName.empty()) return false;
    std::error_code ec;
    return fs::is_directory(asFolder(DName), ec);
}

bool SystemFolder::FileExistsInDirTree(const std::string& DirName, const std::string& FileName,
                                       std::string& DirLocation) const {
    DirLocation.clear();
    if (DirName.empty() || FileName.empty()) return false;
    auto found = findInTree(asFolder(DirName), FileName);
    if (!found) return false;
    DirLocation = *found;
    return true;
}

int32_t SystemFolder::OpenLocation(const std::string& URL, int32_t WindowState) const {
    return OpenLocation(URL, WindowState, {});
}

int32_t SystemFolder::OpenLocation(const std::string& URL, int32_t /*WindowState*/, ExitHandler onExit) const {
    if (URL.empty()) return kOpenerNotFound;
    // The opener would read a leading "-" as one of its options.
    std::string target = URL[0] == '-' ? "./" + URL : URL;
    return detail::StartDetached(opener_, {target}, onExit);
}

std::string SystemFolder::ElapsedTime(TimePoint tStart, TimePoint tStop, bool ShowDays, bool ShowTime) const {
    // Instants too far apart for the clock's own arithmetic give the error text, not a wrapped
    // difference.
    TimePoint::rep ticks = 0;
    if (__builtin_sub_overflow(tStop.time_since_epoch().count(), tStart.time_since_epoch().count(), &ticks))
        return "Error in elapsed time calculation";
    const long long d = std::chrono::floor<std::chrono::seconds>(TimePoint::duration(ticks)).count();
    std::string text;
    if (ShowDays && d / 86400 > 0) text += std::to_string(d / 86400) + " d ";
    if (ShowTime) {
        long long h = (d / 3600) % 24, m = (d / 60) % 60, s = d % 60;
        if (h > 0) text += std::to_string(h) + " hr ";
        if (m > 0) text += std::to_string(m) + " min ";
        if (s > 0) text += std::to_string(s) + " sec";
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void SystemFolder::OpenFile(const std::string& strFileName, int32_t& lngReturn) const {
    OpenFile(strFileName, lngReturn, {});
}

void SystemFolder::OpenFile(const std::string& strFileName, int32_t& lngReturn, ExitHandler onExit) const {
    if (strFileName.empty()) return;
    std::error_code ec;
    if (!fs::exists(strFileName, ec)) return;
    // An absolute path can never be taken for one of the opener's options.
    fs::path target = fs::absolute(strFileName, ec);
    if (ec) return;
    lngReturn = detail::StartDetached(opener_, {target.string()}, onExit);
}

std::string SystemFolder::FindProgram(const std::string& name) const {
    auto runnable = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
    };
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
    const std::string path = env("PATH").value_or("");
    size_t from = 0;
    while (from <= path.size()) {
        size_t to = path.find(':', from);
        if (to == std::string::npos) to = path.size();
        const std::string folder = path.substr(from, to - from);
        // An empty entry means the current folder, which a program is never taken from.
        if (!folder.empty() && folder[0] == '/') {
            const fs::path candidate = fs::path(folder) / name;
            if (runnable(candidate)) return candidate.string();
        }
        from = to + 1;
    }
    return {};
}

int32_t SystemFolder::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                   ExitHandler onExit) const {
    const std::string path = FindProgram(program);
    if (path.empty()) return kOpenerNotFound;
    return detail::StartDetached(path, arguments, onExit);
}

bool SystemFolder::IsOS64Bit_1(bool IsWinXP) const {
    return IsWinXP && machineIs64Bit();
}

bool SystemFolder::IsOS64bit_2() const {
    return sizeof(void*) == 8 || machineIs64Bit();
}

int32_t SystemFolder::FileSearch(std::vector<std::string>& asMatchingFiles, const std::string& sRootPath,
                                 const std::string& sSearchFor, bool bRecursiveSearch) const {
    asMatchingFiles.clear();
    if (sRootPath.empty()) return 0;
    searchFolder(asMatchingFiles, asFolder(sRootPath), sSearchFor, bRecursiveSearch);
    return static_cast<int32_t>(asMatchingFiles.size());
}

}  // namespace brenix
