#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenix {

// Special-folder identifiers; callers store the numbers, so each value is fixed.
enum class SystemFolderCode : int32_t {
    Desktop = 0,
    StartMenu_Programs = 2,
    My_Documents = 5,
    Favorites = 6,
    Startup = 7,
    Recent = 8,
    SentTo = 9,
    Start_Menu = 11,
    Windows_Desktop = 16,
    Network_Neighborhood = 19,
    Fonts = 20,
    ShellNew = 21,
    AllUsers_Desktop = 25,
    ApplicationData = 26,
    Printhood = 27,
    TemporaryInternetFiles = 32,
    Cookies = 33,
    History = 34,
    Program_Files = 38,
};

// Result codes of OpenLocation/OpenFile, in the style callers know: above 32 means the
// opener program was started. Whether it then manages to open the target is its own affair.
inline constexpr int32_t kOpenStarted = 42;
inline constexpr int32_t kOpenerNotFound = 2;
inline constexpr int32_t kOpenFailed = 0;

// How a started program ended: its exit status, or 128 plus the number of the signal that ended
// it. Called once, on a thread of its own, whenever the program ends.
using ExitHandler = std::function<void(int status)>;

// True when `name` matches `pattern` without regard to case: "*" any run of characters,
// "?" one character, "#" one digit, "[abc]" / "[a-z]" one character of the list, "[!...]"
// one character not in it. A malformed pattern (an unclosed "[") matches nothing.
bool NameMatches(std::string_view name, std::string_view pattern);

// Folder lookups, file tests, file search, opening documents and web locations.
// Stateless apart from its configuration, so one object may be shared freely.
class SystemFolder {
public:
    // Reads one environment variable; nullopt when it is not set.
    using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;
    using TimePoint = std::chrono::system_clock::time_point;

    // Reads the process environment and opens through "xdg-open".
    SystemFolder();
    explicit SystemFolder(EnvironmentReader environment, std::string opener = "xdg-open");

    // The program that opens documents, folders and web addresses; it gets the target as
    // its one argument. A bare name is looked up in PATH.
    void setOpener(std::string program) { opener_ = std::move(program); }
    const std::string& opener() const { return opener_; }

    // The folder's path without a trailing "/", or "" where this system has no such folder.
    std::string FindSystemFolder(SystemFolderCode lngNum) const;
    std::string FindSystemFolder(int32_t lngNum) const;

    // True for an existing directory, with or without a trailing "/"; false for a file.
    bool DirExists(const std::string& DName) const;

    // Depth-first search under DirName for a file named FileName (case ignored). DirLocation
    // receives the full path found, or "" when there is none.
    bool FileExistsInDirTree(const std::string& DirName, const std::string& FileName,
                             std::string& DirLocation) const;

    // Hands URL (a web address, folder or file) to the opener. WindowState has no meaning
    // here and is accepted for callers' sake. Returns kOpenStarted, kOpenerNotFound or
    // kOpenFailed; an empty URL starts nothing and gives kOpenerNotFound.
    int32_t OpenLocation(const std::string& URL, int32_t WindowState) const;
    // The same; onExit hears how the opener ended (a failing opener: nothing opened URL).
    int32_t OpenLocation(const std::string& URL, int32_t WindowState, ExitHandler onExit) const;

    // Elapsed time between two instants as "1 d 2 hr 5 min 7 sec"; parts that are 0 are
    // left out, days only with ShowDays, the rest only with ShowTime.
    std::string ElapsedTime(TimePoint tStart, TimePoint tStop, bool ShowDays = false,
                            bool ShowTime = false) const;

    // Opens an existing file or folder with the opener and puts the result code into
    // lngReturn; an empty name or a missing path does nothing and leaves lngReturn alone.
    void OpenFile(const std::string& strFileName, int32_t& lngReturn) const;
    // The same; onExit hears how the opener ended. Nothing is called when nothing was started.
    void OpenFile(const std::string& strFileName, int32_t& lngReturn, ExitHandler onExit) const;

    // The full path of the first executable file called `name` in the folders of PATH, or ""
    // when there is none. A name holding a "/" is taken as it stands (when executable).
    std::string FindProgram(const std::string& name) const;

    // Starts a program with its arguments, detached and without a shell; a bare name is looked
    // up with FindProgram. Returns kOpenStarted, kOpenerNotFound or kOpenFailed; onExit (may be
    // empty) hears how it ended.
    int32_t StartProgram(const std::string& program, const std::vector<std::string>& arguments = {},
                         ExitHandler onExit = {}) const;

    // IsWinXP false gives false; otherwise true when the machine runs a 64-bit kernel.
    bool IsOS64Bit_1(bool IsWinXP) const;
    // True when this system is 64-bit: a 64-bit process, or a 32-bit one on a 64-bit kernel.
    bool IsOS64bit_2() const;

    // Collects the paths of files under sRootPath whose names match sSearchFor (see
    // NameMatches): each folder's own matches in name order, then its sub-folders', depth
    // first. Symbolic links to folders are neither followed nor matched. Unreadable folders
    // are skipped. Returns the number of matches.
    int32_t FileSearch(std::vector<std::string>& asMatchingFiles, const std::string& sRootPath,
                       const std::string& sSearchFor, bool bRecursiveSearch = true) const;

private:
    std::optional<std::string> env(const std::string& name) const;

    EnvironmentReader environment_;
    std::string opener_;
};

}  // namespace brenix
