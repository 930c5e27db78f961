#include "brenix/SystemFolder.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

#include "support/started_programs.h"

namespace fs = std::filesystem;
using brenix::SystemFolder;
using brenix::SystemFolderCode;
using namespace std::chrono;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "brenix-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void writeFile(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

SystemFolder withEnvironment(std::map<std::string, std::string> vars) {
    return SystemFolder([vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Special folders

TEST(BrenixFindSystemFolder, FallbacksUnderHomeWithoutUserDirsFile) {
    TempDir home;
    const std::string h = home.path();
    auto sf = withEnvironment({{"HOME", h + "/"}});
    const std::pair<SystemFolderCode, std::string> cases[] = {
        {SystemFolderCode::Desktop, h + "/Desktop"},
        {SystemFolderCode::Windows_Desktop, h + "/Desktop"},
        {SystemFolderCode::My_Documents, h},
        {SystemFolderCode::ShellNew, h},
        {SystemFolderCode::ApplicationData, h + "/.local/share"},
        {SystemFolderCode::StartMenu_Programs, h + "/.local/share/applications"},
        {SystemFolderCode::Start_Menu, h + "/.local/share/applications"},
        {SystemFolderCode::Fonts, h + "/.local/share/fonts"},
        {SystemFolderCode::Startup, h + "/.config/autostart"},
        {SystemFolderCode::TemporaryInternetFiles, h + "/.cache"},
        {SystemFolderCode::Program_Files, "/opt"},
        {SystemFolderCode::Favorites, ""},
        {SystemFolderCode::Recent, ""},
        {SystemFolderCode::SentTo, ""},
        {SystemFolderCode::Network_Neighborhood, ""},
        {SystemFolderCode::AllUsers_Desktop, ""},
        {SystemFolderCode::Printhood, ""},
        {SystemFolderCode::Cookies, ""},
        {SystemFolderCode::History, ""},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(sf.FindSystemFolder(code), expected) << "code " << static_cast<int>(code);
    EXPECT_EQ(sf.FindSystemFolder(99), "");
    EXPECT_EQ(sf.FindSystemFolder(-1), "");
}

TEST(BrenixFindSystemFolder, BaseVariablesMustBeAbsolute) {
    TempDir home;
    auto sf = withEnvironment({{"HOME", home.path()},
                               {"XDG_DATA_HOME", "/data/home/"},
                               {"XDG_CACHE_HOME", "relative/cache"},
                               {"XDG_CONFIG_HOME", ""}});
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::ApplicationData), "/data/home");
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::Fonts), "/data/home/fonts");
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::TemporaryInternetFiles), home.path() + "/.cache");
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::Startup), home.path() + "/.config/autostart");
}

TEST(BrenixFindSystemFolder, UserDirsFileGivesTheUserFolders) {
    TempDir home;
    const std::string h = home.path();
    writeFile(h + "/.config/user-dirs.dirs",
              "# written by the desktop\n"
              "XDG_DESKTOP_DIR=\"/srv/desk/\"\r\n"
              "  XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\"\"\n"
              "XDG_TEMPLATES_DIR=\"relative/tpl\"\n"
              "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    auto sf = withEnvironment({{"HOME", h}, {"XDG_DESKTOP_DIR", "/ignored/because/file/has/it"}});
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::Desktop), "/srv/desk");
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::My_Documents), h + "/My \"Papers\"");
    // A relative entry is not valid in that file: the fallback applies.
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::ShellNew), h);
}

TEST(BrenixFindSystemFolder, EnvironmentUserDirWhenFileLacksIt) {
    TempDir home;
    writeFile(home.path() + "/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    auto sf = withEnvironment({{"HOME", home.path()}, {"XDG_DOCUMENTS_DIR", "/papers"}});
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::My_Documents), "/papers");
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::Desktop), home.path() + "/Desktop");
}

TEST(BrenixFindSystemFolder, UserDirsFileFollowsConfigHome) {
    TempDir home, config;
    writeFile(config.path() + "/user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    writeFile(home.path() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/not/this/one\"\n");
    auto sf = withEnvironment({{"HOME", home.path()}, {"XDG_CONFIG_HOME", config.path()}});
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::Desktop), home.path() + "/Bureau");
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::My_Documents), home.path());
    EXPECT_EQ(sf.FindSystemFolder(SystemFolderCode::Startup), config.path() + "/autostart");
}

TEST(BrenixFindSystemFolder, ReadsTheProcessEnvironmentByDefault) {
    TempDir home;
    writeFile(home.path() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"};
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved[n] = v ? std::optional<std::string>(v) : std::nullopt;
        unsetenv(n);
    }
    setenv("HOME", home.path().c_str(), 1);
    SystemFolder sf;
    const std::string documents = sf.FindSystemFolder(SystemFolderCode::My_Documents);
    const std::string data = sf.FindSystemFolder(SystemFolderCode::ApplicationData);
    for (const auto& [n, v] : saved) {
        if (v)
            setenv(n.c_str(), v->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
    EXPECT_EQ(documents, home.path() + "/Documents");
    EXPECT_EQ(data, home.path() + "/.local/share");
}

// ---------------------------------------------------------------------------------------
// Folder and file tests

TEST(BrenixDirExists, FoldersFilesAndMissingPaths) {
    TempDir dir;
    writeFile(dir.path() + "/file.txt");
    fs::create_directory(dir.path() + "/sub folder");
    SystemFolder sf;
    const std::pair<std::string, bool> cases[] = {
        {dir.path(), true},
        {dir.path() + "/", true},
        {dir.path() + "/sub folder", true},
        {dir.path() + "/sub folder/", true},
        {dir.path() + "/file.txt", false},
        {dir.path() + "/file.txt/", false},
        {dir.path() + "/missing", false},
        {"", false},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(sf.DirExists(path), expected) << path;
}

// ---------------------------------------------------------------------------------------
// Pattern rules and file search

TEST(BrenixNameMatches, PatternRules) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"Report.TXT", "*.txt", true},
        {"report.txt", "REPORT.*", true},
        {"report.txt", "*.tx", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"é.txt", "?.txt", true},  // one character, two bytes
        {"ÉTÉ.pdf", "été.pdf", true},
        {"file7.dat", "file#.dat", true},
        {"fileX.dat", "file#.dat", false},
        {"b.txt", "[abc].txt", true},
        {"B.txt", "[a-c].txt", true},
        {"d.txt", "[a-c].txt", false},
        {"d.txt", "[!a-c].txt", true},
        {"a.txt", "[!a-c].txt", false},
        {"*.txt", "[*].txt", true},
        {"x.txt", "[*].txt", false},
        {"ab", "a[]b", true},
        {"abc", "a*b*c*", true},
        {"aXbYc", "a*b*c", true},
        {"abcb", "*b", true},
        {"abc", "*b", false},
        {"", "*", true},
        {"", "?", false},
        {"a.txt", "[a.txt", false},     // unclosed list: matches nothing
        {"b.txt", "[c-a].txt", false},  // descending range
    };
    for (const auto& c : cases)
        EXPECT_EQ(brenix::NameMatches(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

class BrenixFileSearchTree : public ::testing::Test {
protected:
    void SetUp() override {
        r = dir.path() + "/root";
        writeFile(r + "/b.txt");
        writeFile(r + "/A.TXT");
        writeFile(r + "/c.dat");
        writeFile(r + "/sub1/d.Txt");
        writeFile(r + "/sub1/deep/e.txt");
        writeFile(r + "/sub2/f.txt");
        writeFile(r + "/Sub0/g.dat");
        fs::create_directory_symlink(r, r + "/loop");                   // would never end if followed
        fs::create_directory_symlink(r + "/sub2", r + "/dirlink.txt");  // a folder, not a file
        fs::create_symlink(r + "/b.txt", r + "/link.txt");              // a file like any other
    }
    TempDir dir;
    std::string r;
    SystemFolder sf;
};

TEST_F(BrenixFileSearchTree, DepthFirstCaseInsensitiveWithoutFollowingLinks) {
    std::vector<std::string> found;
    EXPECT_EQ(sf.FileSearch(found, r, "*.txt"), 6);
    const std::vector<std::string> expected = {
        r + "/A.TXT",      r + "/b.txt",           r + "/link.txt",
        r + "/sub1/d.Txt", r + "/sub1/deep/e.txt", r + "/sub2/f.txt",
    };
    EXPECT_EQ(found, expected);
}

TEST_F(BrenixFileSearchTree, RootWithTrailingSlashGivesTheSamePaths) {
    std::vector<std::string> found;
    EXPECT_EQ(sf.FileSearch(found, r + "/", "?.dat"), 2);
    EXPECT_EQ(found, (std::vector<std::string>{r + "/c.dat", r + "/Sub0/g.dat"}));
}

TEST_F(BrenixFileSearchTree, NonRecursiveListsOnlyTheRootsFiles) {
    std::vector<std::string> found;
    EXPECT_EQ(sf.FileSearch(found, r, "*.TXT", false), 3);
    EXPECT_EQ(found, (std::vector<std::string>{r + "/A.TXT", r + "/b.txt", r + "/link.txt"}));
}

TEST_F(BrenixFileSearchTree, MissingRootOrNoMatchEmptiesTheList) {
    std::vector<std::string> found = {"left over"};
    EXPECT_EQ(sf.FileSearch(found, r + "/missing", "*"), 0);
    EXPECT_TRUE(found.empty());
    found = {"left over"};
    EXPECT_EQ(sf.FileSearch(found, r, "*.pdf"), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(sf.FileSearch(found, "", "*"), 0);
}

// The superuser reads every folder: as root, the search runs in a child that has become the
// unprivileged account "nobody", to whom the tree is open but for the one folder, and that sends
// back what it found.
TEST_F(BrenixFileSearchTree, UnreadableFolderIsSkipped) {
    const auto search = [&] {
        std::vector<std::string> found;
        const int count = sf.FileSearch(found, r, "*.txt");
        std::string report = std::to_string(count) + "\n";
        for (const auto& f : found) report += f + "\n";
        return report;
    };
    std::string report;
    if (geteuid() == 0) {
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (!e.is_symlink())
                fs::permissions(e.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(r + "/sub1", fs::perms::none);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(out[0]);
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            if (access(r.c_str(), R_OK | X_OK) != 0) _exit(3);
            std::string text;
            try {
                text = search();
            } catch (...) {
                _exit(4);
            }
            const bool sent = write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            _exit(sent ? 0 : 5);
        }
        close(out[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
        close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "the child could not become nobody";
        ASSERT_NE(WEXITSTATUS(status), 3) << "nobody cannot reach " << r;
        ASSERT_EQ(WEXITSTATUS(status), 0);
    } else {
        fs::permissions(r + "/sub1", fs::perms::none);
        report = search();
    }
    fs::permissions(r + "/sub1", fs::perms::owner_all);
    EXPECT_EQ(report, "4\n" + r + "/A.TXT\n" + r + "/b.txt\n" + r + "/link.txt\n" + r + "/sub2/f.txt\n");
}

TEST_F(BrenixFileSearchTree, FileExistsInDirTreeFindsTheFirstDepthFirst) {
    std::string where = "stale";
    EXPECT_TRUE(sf.FileExistsInDirTree(r, "E.TXT", where));
    EXPECT_EQ(where, r + "/sub1/deep/e.txt");
    EXPECT_TRUE(sf.FileExistsInDirTree(r + "/", "deep/E.txt", where));
    EXPECT_EQ(where, r + "/sub1/deep/e.txt");
    writeFile(r + "/sub1/e.txt");
    EXPECT_TRUE(sf.FileExistsInDirTree(r, "e.txt", where));
    EXPECT_EQ(where, r + "/sub1/e.txt");
    EXPECT_FALSE(sf.FileExistsInDirTree(r, "sub2", where));  // folders are not files
    EXPECT_EQ(where, "");
    EXPECT_FALSE(sf.FileExistsInDirTree(r + "/missing", "e.txt", where));
    EXPECT_EQ(where, "");
}

// ---------------------------------------------------------------------------------------
// Elapsed time

TEST(BrenixElapsedTime, TextFromTheRealDifference) {
    using TP = SystemFolder::TimePoint;
    const TP day1 = sys_days{2024y / March / 9};
    const TP day2 = sys_days{2024y / March / 10};
    struct Case {
        const char* what;
        TP start, stop;
        bool days, time;
        const char* text;
    };
    const Case cases[] = {
        {"consecutive days", day1 + 10h, day2 + 12h + 5s, true, true, "1 d 2 hr 5 sec"},
        {"no flags", day1 + 10h, day2 + 12h + 5s, false, false, ""},
        {"time only drops days", day1 + 10h, day2 + 12h + 5s, false, true, "2 hr 5 sec"},
        {"days only", day1, day1 + 72h + 59min, true, false, "3 d"},
        {"over midnight", day1 + 23h, day2 + 1h, true, true, "2 hr"},
        {"thirty seconds", day1 + 8h, day1 + 8h + 30s, false, true, "30 sec"},
        {"every part", day1, day1 + 24h + 1h + 1min + 1s, true, true, "1 d 1 hr 1 min 1 sec"},
        {"part seconds round down", day1, day1 + 1900ms, false, true, "1 sec"},
        {"stop before start", day2, day1, true, true, ""},
    };
    SystemFolder sf;
    for (const auto& c : cases) EXPECT_EQ(sf.ElapsedTime(c.start, c.stop, c.days, c.time), c.text) << c.what;
    EXPECT_EQ(sf.ElapsedTime(day1, day2), "");  // both flags default to off
    EXPECT_EQ(sf.ElapsedTime(TP::min(), TP::max(), true, true), "Error in elapsed time calculation");
    EXPECT_EQ(sf.ElapsedTime(TP::max(), TP::min(), true, true), "Error in elapsed time calculation");
}

// ---------------------------------------------------------------------------------------
// Opening documents and locations

class BrenixOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        opener = dir.path() + "/stand-in opener";
        std::ofstream(opener)
            << "#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/call-$$\"\n"
               "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } "
               "> \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        sf.setOpener(opener);
    }

    std::vector<fs::path> calls() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("call-", 0) == 0 && e.path().extension() != ".tmp")
                out.push_back(e.path());
        return out;
    }

    // The arguments of the one call the stand-in recorded, read once every program the test
    // started has ended: a second call would have left its record by then.
    std::vector<std::string> recordedArguments() {
        EXPECT_TRUE(testsupport::waitEnded(testsupport::startedPrograms()));
        auto c = calls();
        if (c.size() != 1) {
            ADD_FAILURE() << c.size() << " recorded calls";
            return {};
        }
        std::ifstream in(c[0], std::ios::binary);
        std::string count;
        std::getline(in, count);
        std::vector<std::string> args;
        std::string a;
        while (std::getline(in, a, '\0')) args.push_back(a);
        EXPECT_EQ(std::to_string(args.size()), count);
        return args;
    }

    TempDir dir;
    std::string opener;
    SystemFolder sf;
};

TEST_F(BrenixOpenerTest, WebAddressArrivesAsOneArgument) {
    const std::string url = "https://www.example.org/vesk.html?a=1&b=two words;$(id)";
    EXPECT_GT(sf.OpenLocation(url, 1), 32);
    EXPECT_EQ(recordedArguments(), std::vector<std::string>{url});
}

TEST_F(BrenixOpenerTest, LeadingDashIsNeverTakenForAnOption) {
    EXPECT_GT(sf.OpenLocation("-name with blank", 1), 32);
    EXPECT_EQ(recordedArguments(), std::vector<std::string>{"./-name with blank"});
}

TEST_F(BrenixOpenerTest, OpenFileGivesTheAbsolutePathOfAnAwkwardName) {
    const std::string name = "-odd name 'single' \"double\" $HOME `x`.pdf";
    writeFile(dir.path() + "/docs/" + name);
    const auto previous = fs::current_path();
    fs::current_path(dir.path() + "/docs");
    int32_t result = -7;
    sf.OpenFile(name, result);
    fs::current_path(previous);
    EXPECT_GT(result, 32);
    EXPECT_EQ(recordedArguments(), std::vector<std::string>{dir.path() + "/docs/" + name});
}

TEST_F(BrenixOpenerTest, NothingStartsForAMissingFileOrAnEmptyName) {
    int32_t result = -7;
    sf.OpenFile(dir.path() + "/missing.pdf", result);
    EXPECT_EQ(result, -7);
    sf.OpenFile("", result);
    EXPECT_EQ(result, -7);
    EXPECT_EQ(sf.OpenLocation("", 1), brenix::kOpenerNotFound);
    // A real call afterwards is the only one the stand-in ever saw.
    sf.OpenFile(opener, result);
    EXPECT_EQ(recordedArguments(), std::vector<std::string>{opener});
}

TEST_F(BrenixOpenerTest, MissingOpenerIsReported) {
    sf.setOpener(dir.path() + "/no such opener");
    EXPECT_EQ(sf.OpenLocation("https://example.org", 1), brenix::kOpenerNotFound);
    int32_t result = -7;
    sf.OpenFile(opener, result);
    EXPECT_EQ(result, brenix::kOpenerNotFound);
    sf.setOpener("vesk-opener-that-is-not-on-the-path");
    EXPECT_EQ(sf.OpenLocation("https://example.org", 1), brenix::kOpenerNotFound);
}

// How an opener ended reaches the caller, so a caller can tell that nothing opened its file.
TEST_F(BrenixOpenerTest, TheOpenersExitStatusReachesTheHandler) {
    struct Case {
        const char* name;
        const char* script;  // body of the stand-in opener
        int status;
    };
    const Case cases[] = {
        {"opened", "exit 0", 0},
        {"no program for this kind of file", "exit 3", 3},
        {"killed", "kill -9 $$", 128 + 9},
    };
    writeFile(dir.path() + "/doc.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stand = dir.path() + "/opener-" + std::to_string(c.status);
        std::ofstream(stand) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(stand, fs::perms::owner_all);
        sf.setOpener(stand);
        for (bool location : {false, true}) {
            auto ended = std::make_shared<std::promise<int>>();
            auto handler = [ended](int status) { ended->set_value(status); };
            int32_t result = -7;
            if (location)
                result = sf.OpenLocation("https://example.org", 1, handler);
            else
                sf.OpenFile(dir.path() + "/doc.pdf", result, handler);
            EXPECT_EQ(result, brenix::kOpenStarted);
            auto status = ended->get_future();
            ASSERT_EQ(status.wait_for(20s), std::future_status::ready);
            EXPECT_EQ(status.get(), c.status);
        }
    }
}

TEST_F(BrenixOpenerTest, FindProgramLooksInPathsAbsoluteFoldersForAnExecutableFile) {
    writeFile(dir.path() + "/a/tool");  // not executable
    writeFile(dir.path() + "/b/tool");
    fs::permissions(dir.path() + "/b/tool", fs::perms::owner_all);
    fs::create_directories(dir.path() + "/c/tool");  // a folder of that name
    writeFile(dir.path() + "/here/tool");
    fs::permissions(dir.path() + "/here/tool", fs::perms::owner_all);
    struct Case {
        const char* name;
        std::string path;  // PATH, or "-" for none
        std::string program;
        std::string found;
    };
    const std::string d = dir.path();
    const Case cases[] = {
        {"first executable wins", d + "/c:" + d + "/a:" + d + "/b", "tool", d + "/b/tool"},
        {"relative folders are never searched", "here:" + d + "/a", "tool", ""},
        {"not on the path", d + "/a:" + d + "/b", "other", ""},
        {"no PATH", "-", "tool", ""},
        {"a path is taken as it stands", "-", d + "/b/tool", d + "/b/tool"},
        {"a path to a file that cannot run", "-", d + "/a/tool", ""},
        {"an empty name", d + "/b", "", ""},
    };
    const auto previous = fs::current_path();
    fs::current_path(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> vars;
        if (c.path != "-") vars["PATH"] = c.path;
        EXPECT_EQ(withEnvironment(vars).FindProgram(c.program), c.found);
    }
    fs::current_path(previous);
}

TEST_F(BrenixOpenerTest, StartProgramPassesEachArgumentAsItIs) {
    fs::create_directories(dir.path() + "/bin");
    std::ofstream(dir.path() + "/bin/sysinfo-tool") << "#!/bin/sh\nexec \"" << opener << "\" \"$@\"\n";
    fs::permissions(dir.path() + "/bin/sysinfo-tool", fs::perms::owner_all);
    SystemFolder onPath = withEnvironment({{"PATH", dir.path() + "/bin"}});
    const std::vector<std::string> args = {"two words", "$(id);", "-x"};
    auto ended = std::make_shared<std::promise<int>>();
    EXPECT_EQ(onPath.StartProgram("sysinfo-tool", args, [ended](int status) { ended->set_value(status); }),
              brenix::kOpenStarted);
    EXPECT_EQ(recordedArguments(), args);
    auto status = ended->get_future();
    ASSERT_EQ(status.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(status.get(), 0);

    bool called = false;
    EXPECT_EQ(onPath.StartProgram("no-such-tool", {}, [&](int) { called = true; }), brenix::kOpenerNotFound);
    EXPECT_EQ(withEnvironment({}).StartProgram("sysinfo-tool"), brenix::kOpenerNotFound);
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------------------------------
// 64-bit tests

TEST(BrenixSixtyFourBit, AnswersForThisSystem) {
    SystemFolder sf;
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    const bool kernel64 = std::string(u.machine).find("64") != std::string::npos;
    EXPECT_FALSE(sf.IsOS64Bit_1(false));
    EXPECT_EQ(sf.IsOS64Bit_1(true), kernel64);
    EXPECT_EQ(sf.IsOS64bit_2(), sizeof(void*) == 8 || kernel64);
}
