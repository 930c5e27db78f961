// The update check without windows: version texts, the server settings, and whole checks against
// servers on the loopback interface, the event pump driven directly.

#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "../../libs/lumet/tests/support/loopback_server.h"
#include "PresenterWorld.h"
#include "shell/AboutPresenter.h"
#include "shell/ShellText.h"
#include "shell/UpdateCheck.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::shell::screens {
namespace {

namespace fs = std::filesystem;

using headless::TempFolder;

void writeFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// The version field of a key's line, read by a program at 1.0.0.
TEST(UpdateFile, VersionTexts) {
    struct Case {
        const char* version;  // between "VESK," and the final character
        UpdateAnswer answer;
        const char* webVersion;
    };
    const Case cases[] = {
        {"1.0.1", UpdateAnswer::Newer, "1.0.1"},
        {"1.0.0", UpdateAnswer::NotNewer, "1.0.0"},
        {"0.9.9", UpdateAnswer::NotNewer, "0.9.9"},
        {"1.1", UpdateAnswer::Newer, "1.1.0"},
        {"01.05.000", UpdateAnswer::Newer, "1.5.0"},
        {"1.0.0.7", UpdateAnswer::NotNewer, "1.0.0"},  // a fourth number is ignored
        {"2147483647.0.0", UpdateAnswer::Newer, "2147483647.0.0"},
        // Damage: anything but digits in a number, an empty number, a number past its field.
        {"+2.0.0", UpdateAnswer::Unreadable, ""},
        {" 2.0.0", UpdateAnswer::Unreadable, ""},
        {"1.0.6 ", UpdateAnswer::Unreadable, ""},
        {"1e1.0.0", UpdateAnswer::Unreadable, ""},
        {"1E39.0.0", UpdateAnswer::Unreadable, ""},
        {"-0.0.0", UpdateAnswer::Unreadable, ""},
        {"2.-1.6", UpdateAnswer::Unreadable, ""},
        {"2..6", UpdateAnswer::Unreadable, ""},
        {"2.1.", UpdateAnswer::Unreadable, ""},
        {"0x10.0.0", UpdateAnswer::Unreadable, ""},
        {"1,5.0.0", UpdateAnswer::Unreadable, ""},
        {"2147483648.0.0", UpdateAnswer::Unreadable, ""},
        {"1.99999999999999999999.0", UpdateAnswer::Unreadable, ""},
        {"abc", UpdateAnswer::Unreadable, ""},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const fs::path file = dir.path() / "update.txt";
        writeFile(file, std::string("VESK,") + c.version + ";\r\n");
        const UpdateFileResult r = CheckForNewerVersion(file, "VESK", ProgramVersion{1, 0, 0});
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_EQ(r.webVersion, c.webVersion);
    }
}

TEST(UpdateFile, KeysLinesAndSize) {
    struct Case {
        const char* name;
        std::string content;
        UpdateAnswer answer;
        const char* webVersion;
    };
    const Case cases[] = {
        {"lower-case key", "vesk,1.1X\r\n", UpdateAnswer::Newer, "1.1.0"},
        {"lone CR", "VESK,1.05.0X\r", UpdateAnswer::Newer, "1.5.0"},
        {"other keys first", "OTHER,9.9.9X\r\nVESK,1.0.2X\r\n", UpdateAnswer::Newer, "1.0.2"},
        {"no final character", "VESK,1.0.16\r\n", UpdateAnswer::Newer, "1.0.1"},
        {"missing key", "OTHER,2.0.0X\r\n", UpdateAnswer::NotNewer, ""},
        {"empty file", "", UpdateAnswer::NotNewer, ""},
        {"ends early", "VESK,1.", UpdateAnswer::Unreadable, ""},
        {"key without a comma", "VESKX\r\n", UpdateAnswer::Unreadable, ""},
        {"bad checksum field", "VESK,1.0.1,nothexX\r\n", UpdateAnswer::Unreadable, ""},
        {"exactly the limit", "VESK,1.0.1X\r\n" + std::string(kMaxUpdateFileSize - 13, '#'), UpdateAnswer::Newer,
         "1.0.1"},
        {"one byte past the limit", "VESK,1.0.1X\r\n" + std::string(kMaxUpdateFileSize - 12, '#'),
         UpdateAnswer::Unreadable, ""},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path() / "update.txt";
        writeFile(file, c.content);
        const UpdateFileResult r = CheckForNewerVersion(file, "VESK", ProgramVersion{1, 0, 0});
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_EQ(r.webVersion, c.webVersion);
    }
    EXPECT_EQ(CheckForNewerVersion(dir.path() / "none.txt", "VESK").answer, UpdateAnswer::Unreadable);

    std::vector<std::string> parts = {"kept"};
    EXPECT_EQ(SplitText("a,,b", ",", parts), 3);
    EXPECT_EQ(parts, (std::vector<std::string>{"", "a", "", "b"}));
    EXPECT_EQ(SplitText("a,b,", ",", parts), 3);
    EXPECT_EQ(parts[3], "");
    parts = {"kept"};
    EXPECT_EQ(SplitText("1", ".", parts), 0);
    EXPECT_EQ(parts, std::vector<std::string>{"kept"});
}

TEST(UpdateServerSettings, StoredValuesAreUsedAndDamagedOnesFallBackWithALogLine) {
    const UpdateServer defaults;
    EXPECT_EQ(defaults.host, "") << "no server until the settings name one";
    EXPECT_EQ(defaults.port, 80);
    EXPECT_EQ(defaults.informationPath, "/download/update.txt");
    EXPECT_EQ(defaults.archivePath, "/download/vesk_setup.zip");

    std::vector<std::string> log;
    auto read = [&](const StoredUpdateSettings& stored) {
        log.clear();
        return updateServerFrom(stored, [&](const std::string& line) { log.push_back(line); });
    };
    const UpdateServer none = read({});
    EXPECT_EQ(none.host, defaults.host);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(read({"", {}, {}, {}}).host, "") << "an empty host is no host";
    EXPECT_TRUE(log.empty()) << "and nothing to log";
    EXPECT_EQ(read({"[::1]", {}, {}, {}}).host, "[::1]");
    const UpdateServer mirror = read({"mirror.example.org", "8080", "/vesk/info.txt", "/vesk/setup.zip"});
    EXPECT_EQ(mirror.host, "mirror.example.org");
    EXPECT_EQ(mirror.port, 8080);
    EXPECT_EQ(mirror.informationPath, "/vesk/info.txt");
    EXPECT_EQ(mirror.archivePath, "/vesk/setup.zip");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(read({std::nullopt, "65535", std::nullopt, std::nullopt}).port, 65535);
    EXPECT_EQ(read({std::nullopt, "1", std::nullopt, std::nullopt}).port, 1);

    struct Damage {
        const char* name;
        StoredUpdateSettings stored;
        const char* logged;  // what the log line says
    };
    const Damage damage[] = {
        {"host with a blank", {"a b", {}, {}, {}},
         "Update setting Host \"a b\" is not valid; no update server is used"},
        {"host read as a list", {"a,b", {}, {}, {}}, "Update setting Host \"a,b\" is not valid"},
        {"host with CR LF", {"a\r\nb", {}, {}, {}}, "Update setting Host \"a\\r\\nb\" is not valid"},
        {"host with a tab and DEL", {"a\tb\x7f", {}, {}, {}}, "Host \"a\\tb\\x7F\""},
        {"port 0", {{}, "0", {}, {}}, "Update setting Port \"0\" is not valid; the default \"80\" is used"},
        {"port above 65535", {{}, "65536", {}, {}}, "Port \"65536\""},
        {"port far above", {{}, "99999999999", {}, {}}, "Port \"99999999999\""},
        {"port with a sign", {{}, "+80", {}, {}}, "Port \"+80\""},
        {"port not a number", {{}, "http", {}, {}}, "Port \"http\""},
        {"empty port", {{}, "", {}, {}}, "Port \"\""},
        {"path without a leading slash", {{}, {}, "download/update.txt", {}},
         "Update setting InformationFile \"download/update.txt\" is not valid; the default \"/download/update.txt\" "
         "is used"},
        {"path naming no file", {{}, {}, {}, "/download/"}, "SetupArchive \"/download/\""},
        {"archive without a leading slash", {{}, {}, {}, "setup.zip"}, "SetupArchive \"setup.zip\""},
        {"path with CR LF", {{}, {}, "/a\r\n/b.txt", {}}, "InformationFile \"/a\\r\\n/b.txt\""},
    };
    for (const Damage& d : damage) {
        SCOPED_TRACE(d.name);
        const UpdateServer s = read(d.stored);
        EXPECT_EQ(s.host, defaults.host);
        EXPECT_EQ(s.port, defaults.port);
        EXPECT_EQ(s.informationPath, defaults.informationPath);
        EXPECT_EQ(s.archivePath, defaults.archivePath);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(d.logged), std::string::npos) << log[0];
        EXPECT_EQ(log[0].find_first_of("\r\n\t\x7f"), std::string::npos) << "one line: " << log[0];
    }
    // Each damaged value has its own line; the sound ones are kept.
    const UpdateServer mixed = read({"a b", "8080", "info.txt", "/setup.zip"});
    EXPECT_EQ(mixed.port, 8080);
    EXPECT_EQ(mixed.archivePath, "/setup.zip");
    EXPECT_EQ(log.size(), 2u);
}

// A whole check on the pump, the wait being the pump itself.
struct CheckWorld {
    CheckWorld() { server.host = "127.0.0.1"; }

    std::optional<WebUpdateTarget> run(UpdateEntry entry, int waitMs = 20000) {
        UpdateCheck check(waitMs, kSettingsFile);
        how.reset();
        log.clear();
        auto result = check.run(
            pump, prompts, entry, server, (dir.path() / "Update").string(),
            [this](UpdateFetch& fetch, int limitMs) {
                const bool answered = testsupport::pumpUntil(pump, [&] { return fetch.ended(); }, limitMs);
                how = answered ? WaitEnd::Answer : WaitEnd::TimeLimit;
                tooLarge = fetch.tooLarge();
                return *how;
            },
            [this](const std::string& line) { log.push_back(line); });
        EXPECT_FALSE(check.busy());
        return result;
    }
    std::string message() const { return prompts.lastMessage().text; }

    lumet::EventPump pump;
    ui::ScriptedPrompts prompts;
    UpdateServer server;
    TempFolder dir;
    std::optional<WaitEnd> how;
    bool tooLarge = false;
    std::vector<std::string> log;
    static constexpr const char* kSettingsFile = "/home/user/.config/Kelmor/Vesk.conf";
};

// Serves one fixed answer to every request.
testsupport::LoopbackServer::Script answer(std::string text) {
    return [text](int fd) {
        testsupport::readHeader(fd);
        testsupport::sendAll(fd, text);
    };
}

TEST(UpdateCheck, WithoutAHostNothingIsAskedAndTheMenuSaysWhereToSetOne) {
    std::atomic<int> requests{0};
    testsupport::LoopbackServer server([&](int fd) {
        ++requests;
        testsupport::readHeader(fd);
        testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nVESK,2.0.0X\r\n");
    });
    for (UpdateEntry entry : {UpdateEntry::StartUp, UpdateEntry::HelpMenu, UpdateEntry::About}) {
        CheckWorld w;
        w.server = UpdateServer{};
        w.server.port = server.port();
        w.prompts.clearRecord();
        EXPECT_FALSE(w.run(entry));
        EXPECT_FALSE(w.how.has_value()) << "no wait: nothing was fetched";
        EXPECT_TRUE(w.log.empty());
        if (entry == UpdateEntry::StartUp) {
            EXPECT_TRUE(w.prompts.messages().empty()) << "the start-up check is skipped without a word";
            continue;
        }
        ASSERT_EQ(w.prompts.messages().size(), 1u);
        EXPECT_EQ(w.prompts.lastMessage().title, "Vesk WebUpdate");
        EXPECT_EQ(w.message(),
                  "No update server is set, so Vesk cannot look for a newer version.\r\n\r\nTo set one, give its name "
                  "as Host in the [Update] section of the settings file '/home/user/.config/Kelmor/Vesk.conf'.");
    }
    EXPECT_EQ(requests, 0);
}

TEST(UpdateCheck, TheWebPageIsOnTheUpdateServerAndWithoutOneTheAboutBoxSaysSo) {
    ProgramSettings settings;
    EXPECT_EQ(makerWebPage(settings), "");
    settings.UpdateHost = "updates.example.org";
    EXPECT_EQ(makerWebPage(settings), "http://updates.example.org/vesk.html");

    brenix::SystemFolder folders;
    ui::ScriptedPrompts prompts;
    DocumentOpener opener(folders, prompts);
    AboutPresenter about(folders, prompts, opener);
    about.openWebPage("");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.lastMessage().text, kNoWebPageText);
}

TEST(UpdateCheck, AFailedCheckLogsWhy) {
    const std::string ok = "HTTP/1.0 200 OK\r\n\r\n";
    std::string large = "VESK,2.0.0X\r\n";
    large.resize(kMaxUpdateFileSize + 1, '#');
    std::atomic<bool> stop{false};
    struct Case {
        const char* name;
        testsupport::LoopbackServer::Script script;  // empty: nobody listens
        int waitMs;
        std::string logged;  // "" for no line
    } cases[] = {
        {"a version", answer(ok + "VESK,1.0.0X\r\n"), 20000, ""},
        {"not found", answer("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found"), 20000,
         "failed: not found (404)"},
        {"a server error", answer("HTTP/1.1 503 Service Unavailable\r\n\r\n"), 20000,
         "failed: refused by the server (status 503)"},
        {"a chunked answer",
         answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nd\r\nVESK,2.0.0X\r\n\r\n0\r\n\r\n"),
         20000,
         "failed: the answer \"HTTP/1.1 200 OK\" came with Transfer-Encoding \"chunked\", which a client "
         "asking in "
         "HTTP/1.0 cannot read"},
        {"a lower-case status line", answer("http/1.1 200 OK\r\nContent-Length: 13\r\n\r\nVESK,2.0.0X\r\n"),
         20000,
         "failed: the status line \"http/1.1 200 OK\" is not HTTP/1.x: the protocol must be named \"HTTP\" "
         "in capitals"},
        {"an HTTP/2 answer", answer("HTTP/2 200\r\ncontent-length: 13\r\n\r\nVESK,2.0.0X\r\n"), 20000,
         "failed: the server answered in HTTP/2 (status line \"HTTP/2 200\"); HTTP/1.0 was asked for"},
        {"a status line without a code", answer("HTTP/1.0 OK\r\n\r\nVESK,2.0.0X\r\n"), 20000,
         "failed: the status line \"HTTP/1.0 OK\" is not \"HTTP/1.x\", a blank and a three-digit status"},
        {"not HTTP", answer("SSH-2.0-OpenSSH_9.2\r\n\r\n"), 20000,
         "failed: not an HTTP answer: it began \"SSH-2.0-OpenSSH_9.2\""},
        {"a long status line", answer("<html>" + std::string(200, 'x') + "\r\n\r\n"), 20000,
         ("failed: not an HTTP answer: it began \"<html>" + std::string(74, 'x') + "\" (cut short)")},
        {"a length that is no number",
         answer("HTTP/1.0 200 OK\r\nContent-Length: 12ab\r\n\r\nVESK,2.0.0X\r\n"), 20000,
         "failed: refused: error 13 \"Type mismatch.\""},
        {"nobody listens", {}, 20000, "failed: refused: error "},
        {"too large", answer(ok + large), 20000, "failed: too large: the file is larger than 65536 bytes"},
        {"silent",
         [&](int) {
             while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
         },
         300, "failed: timed out: no whole answer within 300 ms"},
        {"no version line", answer(ok + "VESK,one.twoX\r\n"), 20000, "failed: not a version line"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckWorld w;
        std::optional<testsupport::LoopbackServer> server;
        if (c.script) {
            server.emplace(c.script);
            w.server.port = server->port();
        } else {
            w.server.port = testsupport::freePort();
        }
        stop = false;
        w.run(UpdateEntry::HelpMenu, c.waitMs);
        stop = true;  // the silent server lets go
        if (c.logged.empty()) {
            EXPECT_TRUE(w.log.empty()) << w.log.front();
            continue;
        }
        ASSERT_EQ(w.log.size(), 1u);
        const std::string asked = "Update check of \"http://127.0.0.1:" + std::to_string(w.server.port) +
                                  "/download/update.txt\" ";
        EXPECT_EQ(w.log[0].rfind(asked, 0), 0u) << w.log[0];
        EXPECT_EQ(w.log[0].find(c.logged), asked.size()) << w.log[0];
    }
}

TEST(UpdateCheck, EachEntryPointSaysWhatTheServerAnswered) {
    struct Case {
        const char* name;
        std::string response;
        UpdateEntry entry;
        const char* message;  // "" for none
        bool window;
    };
    const std::string ok = "HTTP/1.0 200 OK\r\n\r\n";
    const Case cases[] = {
        {"newer at start-up", ok + "VESK,1.0.1X\r\n", UpdateEntry::StartUp,
         "Newer version 1.0.1 available. Click on 'Help/About' to download it.", false},
        {"not newer at start-up", ok + "VESK,1.0.0X\r\n", UpdateEntry::StartUp, "", false},
        {"damage at start-up", ok + "VESK,1E39.0.0;\r\n", UpdateEntry::StartUp, "", false},
        {"newer from the Help menu", ok + "VESK,2.0.0X\r\n", UpdateEntry::HelpMenu, "", true},
        {"newer from About", ok + "VESK,2.0.0X\r\n", UpdateEntry::About, "", true},
        {"not newer", ok + "VESK,0.9.1X\r\n", UpdateEntry::HelpMenu, "There is no newer version available", false},
        {"no line for the key", ok + "PELTO,9.0.0X\r\n", UpdateEntry::About, "There is no newer version available",
         false},
        {"an overflowing version", ok + "VESK,1E39.0.0;", UpdateEntry::HelpMenu,
         "Could not retrieve update information from the web server", false},
        {"a negative version", ok + "VESK,2.-1.6;", UpdateEntry::About,
         "Could not retrieve update information from the web server", false},
        {"not found", "HTTP/1.0 404 Not Found\r\n\r\n", UpdateEntry::HelpMenu,
         "Could not retrieve update information from the web server", false},
        {"closed before the end", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nVESK,2.0.0X", UpdateEntry::HelpMenu,
         "Could not retrieve update information from the web server", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckWorld w;
        testsupport::LoopbackServer server(answer(c.response));
        w.server.port = server.port();
        const auto target = w.run(c.entry);
        EXPECT_EQ(w.message(), c.message);
        EXPECT_LE(w.prompts.messages().size(), 1u);
        ASSERT_EQ(target.has_value(), c.window);
        if (target) {
            EXPECT_EQ(target->host, "127.0.0.1");
            EXPECT_EQ(target->port, server.port());
            EXPECT_EQ(target->remoteFile, "/download/vesk_setup.zip");
            EXPECT_EQ(target->webVersion, "2.0.0");
            EXPECT_EQ(target->installedVersion, "1.0.0");
            EXPECT_TRUE(fs::is_directory(target->localFolder));
        }
    }
}

TEST(UpdateCheck, AskedForWhatTheSettingsName) {
    CheckWorld w;
    std::string request;
    testsupport::LoopbackServer server([&](int fd) {
        request = testsupport::readHeader(fd);
        testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nVESK,1.0.0X\r\n");
    });
    w.server.port = server.port();
    w.server.informationPath = "/mirror/vesk-info.txt";
    w.run(UpdateEntry::HelpMenu);
    EXPECT_EQ(request.rfind("GET /mirror/vesk-info.txt HTTP/1.0\r\n", 0), 0u) << request;
    EXPECT_EQ(w.message(), "There is no newer version available");
}

// After a failure of any kind the checker is free again and the next check is heard.
TEST(UpdateCheck, DamageLeavesTheCheckerFree) {
    CheckWorld w;
    UpdateCheck check(20000);
    auto pumpWait = [&](UpdateFetch& fetch, int limitMs) {
        return testsupport::pumpUntil(w.pump, [&] { return fetch.ended(); }, limitMs) ? WaitEnd::Answer
                                                                                       : WaitEnd::TimeLimit;
    };
    {
        testsupport::LoopbackServer server(answer("HTTP/1.0 200 OK\r\n\r\nVESK,1E39.0.0;"));
        w.server.port = server.port();
        check.run(w.pump, w.prompts, UpdateEntry::StartUp, w.server, w.dir.path().string(), pumpWait);
    }
    EXPECT_FALSE(check.busy());
    EXPECT_TRUE(w.prompts.messages().empty());
    testsupport::LoopbackServer server(answer("HTTP/1.0 200 OK\r\n\r\nVESK,1.2.0X"));
    w.server.port = server.port();
    check.run(w.pump, w.prompts, UpdateEntry::StartUp, w.server, w.dir.path().string(), pumpWait);
    EXPECT_EQ(w.message(), "Newer version 1.2.0 available. Click on 'Help/About' to download it.");

    // A check asked for while one waits does nothing.
    bool nested = false;
    check.run(w.pump, w.prompts, UpdateEntry::HelpMenu, w.server, w.dir.path().string(), [&](UpdateFetch& fetch, int) {
        nested = !check.run(w.pump, w.prompts, UpdateEntry::HelpMenu, w.server, w.dir.path().string(), pumpWait) &&
                 check.busy();
        return pumpWait(fetch, 20000);
    });
    EXPECT_TRUE(nested);
    EXPECT_FALSE(check.busy());
}

TEST(UpdateCheck, TimeLimitAndQuit) {
    // A server that reads the request, never answers, and ends when the client closes.
    std::atomic<int> requests{0};
    testsupport::LoopbackServer silent([&](int fd) {
        testsupport::readHeader(fd);
        ++requests;
        char c;
        while (testsupport::waitReadable({fd}) && ::recv(fd, &c, 1, 0) > 0) {
        }
    });
    {
        CheckWorld w;
        w.server.port = silent.port();
        EXPECT_FALSE(w.run(UpdateEntry::HelpMenu, 300));
        EXPECT_EQ(w.how, WaitEnd::TimeLimit);
        EXPECT_EQ(w.message(), "Could not retrieve update information from the web server");
        EXPECT_TRUE(silent.waitFinished(1));  // the abandoned transfer closed its connection
    }
    {
        // Quitting while the request waits for its answer ends the check without a word; nothing
        // of the fetch is left, its connection closed.
        CheckWorld w;
        w.server.port = silent.port();
        UpdateCheck check;
        EXPECT_FALSE(check.run(w.pump, w.prompts, UpdateEntry::HelpMenu, w.server, w.dir.path().string(),
                               [&](UpdateFetch& fetch, int) {
                                   EXPECT_TRUE(testsupport::pumpUntil(w.pump, [&] { return requests == 2; }));
                                   EXPECT_FALSE(fetch.ended());
                                   return WaitEnd::Quit;
                               }));
        EXPECT_TRUE(w.prompts.messages().empty());
        EXPECT_FALSE(check.busy());
        EXPECT_TRUE(silent.waitFinished(2));
    }
}

// The size limit is applied while the file arrives: the transfer is cancelled as soon as more
// than 64 KiB have come, whether or not the server announced the length.
TEST(UpdateCheck, AFileLargerThanTheLimitIsCancelledAsItArrives) {
    struct Case {
        const char* name;
        std::string head;
        size_t chunks;  // 32 KiB each, then one byte more; then the server waits
    };
    const Case cases[] = {
        {"announced", "HTTP/1.0 200 OK\r\nContent-Length: 10485760\r\n\r\n", 2},
        {"not announced", "HTTP/1.0 200 OK\r\n\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> closedByClient{false};
        testsupport::LoopbackServer server([&](int fd) {
            testsupport::readHeader(fd);
            std::string body = "VESK,2.0.0X\r\n";
            body.resize(32 * 1024, '#');
            testsupport::sendAll(fd, c.head);
            for (size_t i = 0; i < c.chunks; ++i) {
                if (!testsupport::sendAll(fd, body)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            testsupport::sendAll(fd, "#");
            // The server never ends the file: only the client can close the connection.
            pollfd p{fd, POLLIN, 0};
            char sink[4096];
            while (::poll(&p, 1, 20000) > 0) {
                const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
                if (n <= 0) {
                    closedByClient = true;
                    break;
                }
            }
        });
        CheckWorld w;
        w.server.port = server.port();
        EXPECT_FALSE(w.run(UpdateEntry::HelpMenu, 20000));
        EXPECT_EQ(w.how, WaitEnd::Answer);  // ended by the cancel, not by the time limit
        EXPECT_TRUE(w.tooLarge);
        EXPECT_EQ(w.message(), "Could not retrieve update information from the web server");
        EXPECT_TRUE(testsupport::pumpUntil(w.pump, [&] { return server.finished() == 1; }, 20000));
        EXPECT_TRUE(closedByClient);
    }

    // A file of exactly 64 KiB is read.
    std::string file = "VESK,2.0.0X\r\n";
    file.resize(kMaxUpdateFileSize, '#');
    testsupport::LoopbackServer whole(answer("HTTP/1.0 200 OK\r\n\r\n" + file));
    CheckWorld w;
    w.server.port = whole.port();
    EXPECT_TRUE(w.run(UpdateEntry::About));
    EXPECT_FALSE(w.tooLarge);
}

// A request the downloader refuses (a host that cannot go into a request line) is reported as
// its failures are; nothing is thrown out of the download window's buttons.
TEST(DownloadPresenter, ARefusedRequestIsReportedNotThrown) {
    CheckWorld w;
    brenix::SystemFolder folders;
    WebUpdateTarget target{"bad host", 80, "/download/vesk_setup.zip", w.dir.path().string(), "2.0.0", "1.0.0", ""};
    for (bool autoStart : {true, false}) {
        SCOPED_TRACE(autoStart);
        w.prompts.clearRecord();
        WebUpdatePresenter p(w.pump, w.prompts, folders, target);
        EXPECT_NO_THROW(p.Activate(autoStart));
        EXPECT_EQ(w.message(), "ERROR: 5 - Invalid procedure call or argument.");
        EXPECT_EQ(p.status, "Download Failed");
        EXPECT_FALSE(p.downloading);
        EXPECT_TRUE(p.startEnabled);
        EXPECT_NO_THROW(p.Start());
        EXPECT_NO_THROW(p.Stop());
        EXPECT_NO_THROW(p.Return());
    }
}

// Scripted boxes that run their own loop while they show, as a real box does: the pump, until the
// server's close has come (the pump then holds no socket). `during` runs first, as a click inside
// that loop would.
class LoopingBoxes : public ui::ScriptedPrompts {
public:
    explicit LoopingBoxes(lumet::EventPump& pump) : pump_(pump) {}
    std::function<void()> during;
    bool closeSeen = true;

protected:
    ui::Answer showMessage(const std::string& text, const std::string& title, ui::Buttons buttons, ui::Icon icon,
                           ui::DefaultButton defaultButton) override {
        const ui::Answer answer = ScriptedPrompts::showMessage(text, title, buttons, icon, defaultButton);
        if (during) during();
        if (!testsupport::pumpUntil(pump_, [&] { return pump_.registeredCount() == 0; })) closeSeen = false;
        return answer;
    }

private:
    lumet::EventPump& pump_;
};

// However the server ends a download, and whatever comes while the box that says so shows, the
// window says one thing about it, and the true one: the status says how it ended while the box
// shows and after the connection's close, and File Length shows what the answer told of the file.
TEST(DownloadPresenter, EachDownloadEndsWithOneMessageOfTheRightKind) {
    const std::string body(2048, 'a');
    const std::string complete = "HTTP/1.0 200 OK\r\nContent-Length: 2048\r\n\r\n" + body;
    const std::string refused = "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<p>Not Found</p>";
    struct Case {
        const char* name;
        std::vector<std::string> pieces;  // the answer, a packet each; then the server closes
        bool stopInTheBox;                // the user presses Stop while the box shows
        const char* message;              // how the one message starts
        bool archiveKept;
        const char* status;      // while the box shows, and after it
        const char* fileLength;  // after it
    };
    const Case cases[] = {
        {"complete, then the close", {complete}, false, "Download complete!", true, "Download Complete", "2.00 Kb"},
        {"complete, then bytes past its end and the close", {complete, "world"}, false, "Download complete!", true,
         "Download Complete", "2.00 Kb"},
        {"404", {refused}, false, "ERROR: -2147221504 - Error starting download.", false, "Download Failed", ""},
        {"404 with its length, the body apart", {"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\n", "Not Found"},
         false, "ERROR: -2147221504 - Error starting download.", false, "Download Failed", ""},
        {"closed in the middle of the body",
         {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n", std::string(500, 'x')}, false,
         "ERROR: -2147221504 - The connection closed before the transfer was complete.", false, "Download Failed",
         "0.98 Kb"},
        {"Stop in the completion box", {complete}, true, "Download complete!", true, "Download Complete", "2.00 Kb"},
        {"Stop in the error box", {refused}, true, "ERROR: -2147221504 - Error starting download.", false,
         "Download Failed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LoopbackServer server([&c](int fd) {
            testsupport::readHeader(fd);
            for (std::size_t i = 0; i < c.pieces.size(); ++i) {
                // Apart, so that each arrives on its own.
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(15));
                testsupport::sendAll(fd, c.pieces[i]);
            }
        });
        lumet::EventPump pump;
        LoopingBoxes boxes(pump);
        TempFolder dir;
        const fs::path folder = dir.path() / "Update";
        fs::create_directories(folder);
        brenix::SystemFolder folders;
        folders.setOpener("true");
        WebUpdateTarget target{"127.0.0.1", server.port(), "/download/vesk_setup.zip", folder.string(), "2.0.0",
                               "1.0.0", ""};
        WebUpdatePresenter p(pump, boxes, folders, target);
        std::string statusInTheBox;
        boxes.during = [&] {
            statusInTheBox = p.status;
            if (c.stopInTheBox) p.Stop();
        };
        p.Activate(true);
        ASSERT_TRUE(testsupport::pumpUntil(pump, [&] { return !boxes.messages().empty() && pump.registeredCount() == 0; }));
        EXPECT_TRUE(boxes.closeSeen);
        ASSERT_EQ(boxes.messages().size(), 1u) << boxes.messages().back().text;
        EXPECT_EQ(boxes.lastMessage().text.rfind(c.message, 0), 0u) << boxes.lastMessage().text;
        EXPECT_EQ(statusInTheBox, c.status);
        EXPECT_EQ(p.status, c.status);
        EXPECT_EQ(p.fileLength, c.fileLength);
        EXPECT_FALSE(p.downloading);
        EXPECT_FALSE(p.progressVisible);
        EXPECT_TRUE(p.startEnabled);
        EXPECT_EQ(fs::exists(folder / "vesk_setup.zip"), c.archiveKept);
        EXPECT_FALSE(fs::exists(folder / "vesk_setup.zip.part"));
    }
}

// The length asked for as the About box's window opens is shown until an answer says the server
// has no such file; a request that ends without a box (the length alone, or Stop) ends at
// "Disconnected", whatever the request before it ended with.
TEST(DownloadPresenter, TheLengthShownIsWhatTheLatestAnswerTold) {
    std::atomic<bool> archiveThere{true};
    testsupport::LoopbackServer server([&](int fd) {
        const std::string request = testsupport::readHeader(fd);
        if (!archiveThere) {
            testsupport::sendAll(fd, "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found");
        } else if (request.rfind("HEAD ", 0) == 0) {
            testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 3072\r\n\r\n");
        } else {
            // Half the archive, then a wait for the client's close.
            testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 3072\r\n\r\n" + std::string(1536, 'z'));
            testsupport::readAll(fd);
        }
    });
    lumet::EventPump pump;
    LoopingBoxes boxes(pump);
    TempFolder dir;
    brenix::SystemFolder folders;
    WebUpdateTarget target{"127.0.0.1", server.port(), "/download/vesk_setup.zip", dir.path().string(), "2.0.0",
                           "1.0.0", ""};
    WebUpdatePresenter p(pump, boxes, folders, target);
    const auto closed = [&] { return pump.registeredCount() == 0; };

    p.Activate(false);
    ASSERT_TRUE(testsupport::pumpUntil(pump, [&] { return p.status == "Disconnected" && closed(); }));
    EXPECT_EQ(p.fileLength, "3.00 Kb");

    p.Start();
    ASSERT_TRUE(testsupport::pumpUntil(pump, [&] { return p.progress == 50; }));
    p.Stop();
    EXPECT_EQ(p.status, "Disconnected");
    EXPECT_EQ(p.fileLength, "3.00 Kb");

    archiveThere = false;
    p.Start();
    ASSERT_TRUE(testsupport::pumpUntil(pump, [&] { return !boxes.messages().empty() && closed(); }));
    EXPECT_EQ(boxes.lastMessage().text, "ERROR: -2147221504 - Error starting download.");
    EXPECT_EQ(p.status, "Download Failed");
    EXPECT_EQ(p.fileLength, "");

    // The length asked for again: the server has no such file.
    boxes.clearRecord();
    p.Activate(false);
    ASSERT_TRUE(testsupport::pumpUntil(pump, [&] { return !boxes.messages().empty() && closed(); }));
    EXPECT_EQ(boxes.lastMessage().text, "ERROR: 1 - Not Found");
    EXPECT_EQ(p.status, "Download Failed");

    archiveThere = true;
    p.Activate(false);
    ASSERT_TRUE(testsupport::pumpUntil(pump, [&] { return p.status == "Disconnected" && closed(); }));
    EXPECT_EQ(p.fileLength, "3.00 Kb");
}

}  // namespace
}  // namespace vesk::shell::screens
