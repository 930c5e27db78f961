// The downloader against small in-test servers whose answers are scripted byte for byte.
#include "harlo/download.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "../../lumet/tests/support/loopback_server.h"
#include "support/download_recorder.h"
#include "support/temp_dir.h"

namespace {

using testsupport::DownloadRecorder;
using testsupport::LoopbackServer;
using testsupport::pumpUntil;
using testsupport::TempDir;
using Events = std::vector<std::string>;

// Answers every request with the given pieces, pausing between them so that each is a packet of
// its own, and then closes.
LoopbackServer::Script answer(std::vector<std::string> pieces, std::string* request = nullptr,
                              std::mutex* m = nullptr) {
    return [pieces = std::move(pieces), request, m](int fd) {
        const std::string r = testsupport::readHeader(fd);
        if (request) {
            std::lock_guard lock(*m);
            *request = r;
        }
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(15));
            testsupport::sendAll(fd, pieces[i]);
        }
    };
}

struct Fixture {
    lumet::EventPump pump;
    DownloadRecorder rec;
    TempDir dir;
    std::unique_ptr<harlo::Download> dl;

    explicit Fixture(uint16_t port, const std::string& file = "/files/update.txt") {
        dl = std::make_unique<harlo::Download>(pump, &rec);
        dl->setRemoteHost("127.0.0.1");
        dl->setRemotePort(port);
        dl->setRemoteFile(file);
        dl->setLocalPath(dir.path());
    }
    bool get() {
        dl->StartDownload();
        return pumpUntil(pump, [&] { return dl && dl->Finished(); });
    }
    bool head() {
        dl->GetFileInformation();
        return pumpUntil(pump, [&] { return rec.has("Disconnected"); });
    }
};

const Events kRequestEvents = {"ContactingServer",     "Connected",    "SendingServerRequest",
                               "SendingServerRequest", "SendProgress", "SendCompleted"};

Events with(Events head, const Events& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(DownloadProperties, PathsAreNormalisedAndFileNamesTakenFromTheRemotePath) {
    lumet::EventPump pump;
    harlo::Download dl(pump);
    const struct {
        const char* in;
        const char* remote;
        const char* local;
    } paths[] = {
        {"download/update.txt", "/download/update.txt", "download/update.txt/"},
        {"/download/", "/download/", "/download/"},
        {"", "/", "/"},
    };
    for (const auto& p : paths) {
        dl.setRemoteFile(p.in);
        dl.setLocalPath(p.in);
        EXPECT_EQ(dl.RemoteFile(), p.remote);
        EXPECT_EQ(dl.LocalPath(), p.local);
    }
    EXPECT_EQ(harlo::Download::GetHostFilename("/download/vesk_setup.zip"), "vesk_setup.zip");
    EXPECT_EQ(harlo::Download::GetHostFilename("update.txt"), "update.txt");
    EXPECT_EQ(harlo::Download::GetHostFilename("/download/"), "");

    harlo::Download fresh(pump);
    EXPECT_TRUE(std::filesystem::is_directory(fresh.LocalPath()));
    EXPECT_EQ(fresh.LocalPath().back(), '/');
    EXPECT_EQ(fresh.RemotePort(), 0);
    EXPECT_FALSE(fresh.Finished());
}

TEST(DownloadProperties, CancelWithoutConnectionOnlyFinishes) {
    lumet::EventPump pump;
    DownloadRecorder rec;
    harlo::Download dl(pump, &rec);
    dl.Cancel();
    EXPECT_TRUE(dl.Finished());
    EXPECT_TRUE(rec.log.empty());
}

TEST(DownloadGet, WholeAnswerInOneArrivalGivesTheFullEventOrder) {
    std::string request;
    std::mutex m;
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, &request, &m));
    Fixture f(server.port());
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.log, with(kRequestEvents, {"FileInfoRetrieved", "DownloadStarted", "DownloadProgress",
                                               "DownloadCompleted", "Disconnected"}));
    EXPECT_EQ(f.rec.progress, (std::vector<std::pair<int64_t, int64_t>>{{5, 0}}));
    EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "hello");
    EXPECT_EQ(f.dir.names(), (std::vector<std::string>{"update.txt"}));
    EXPECT_EQ(f.dl->FileLength(), 5);
    EXPECT_EQ(f.dl->BytesReceived(), 5);
    EXPECT_EQ(f.dl->BytesRemaining(), 0);
    std::lock_guard lock(m);
    EXPECT_EQ(request,
              "GET /files/update.txt HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: blah blah...\r\n\r\n");
}

TEST(DownloadGet, HeaderSplitOverSeveralPackets) {
    LoopbackServer server(
        answer({"HTTP/1.0 200 OK\r\nContent-Le", "ngth: 10\r\nServer: t", "est\r\n\r", "\n0123", "456789"}));
    Fixture f(server.port());
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.folded(),
              with(kRequestEvents, {"FileInfoRetrieved", "DownloadStarted", "DownloadProgress",
                                    "DownloadCompleted", "Disconnected"}));
    EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "0123456789");
    for (const auto& [received, remaining] : f.rec.progress) EXPECT_EQ(received + remaining, 10);
    EXPECT_EQ(f.rec.progress.back(), (std::pair<int64_t, int64_t>{10, 0}));
}

TEST(DownloadGet, BodyWithoutLengthRunsToTheClose) {
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nServer: test\r\n\r\nfirst ", "second"}));
    Fixture f(server.port());
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.folded(),
              with(kRequestEvents, {"FileInfoRetrieved", "DownloadStarted", "DownloadProgress",
                                    "DownloadCompleted", "Disconnected"}));
    EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "first second");
    EXPECT_EQ(f.dl->FileLength(), 0);
    EXPECT_EQ(f.dl->BytesReceived(), 12);
}

TEST(DownloadGet, BytesPastTheAnnouncedLengthAreNotWritten) {
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef"}));
    Fixture f(server.port());
    ASSERT_TRUE(f.get());
    EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "abc");
}

TEST(DownloadGet, EmptyFileWithZeroLengthCompletes) {
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"}));
    Fixture f(server.port());
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.log, with(kRequestEvents,
                              {"FileInfoRetrieved", "DownloadStarted", "DownloadCompleted", "Disconnected"}));
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("update.txt")));
    EXPECT_EQ(std::filesystem::file_size(f.dir.file("update.txt")), 0u);
}

// Failures after the start: an Error event, then Disconnected, and no file of either name.
TEST(DownloadGet, FailuresLeaveNoFileBehind) {
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        int32_t number;
        const char* source;
        const char* description;
        int32_t status;  // the answer's status code, 0 without a status line
    } cases[] = {
        {"early close in the body",
         {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n", std::string(500, 'x')},
         harlo::kErrDownload,
         "Harlo",
         "The connection closed before the transfer was complete.",
         200},
        {"close inside the header",
         {"HTTP/1.0 200 OK\r\nContent-Len"},
         harlo::kErrDownload,
         "Harlo",
         "The connection closed before the transfer was complete.",
         0},
        {"close without an answer",
         {},
         harlo::kErrDownload,
         "Harlo",
         "The connection closed before the transfer was complete.",
         0},
        {"not a 200 answer",
         {"HTTP/1.0 500 Internal Server Error\r\nContent-Length: 2\r\n\r\nno"},
         harlo::kErrDownload,
         "Harlo",
         "Error starting download.",
         500},
        {"a file the server does not have",
         {"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found"},
         harlo::kErrDownload,
         "Harlo",
         "Error starting download.",
         404},
        {"not HTTP at all",
         {"SSH-2.0-OpenSSH\r\n\r\n"},
         harlo::kErrDownload,
         "Harlo",
         "Error starting download.",
         0},
        {"length not a number",
         {"HTTP/1.0 200 OK\r\nContent-Length: 12ab\r\n\r\nxx"},
         harlo::kErrTypeMismatch,
         "Harlo",
         "Type mismatch.",
         200},
        {"two lengths that differ",
         {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\nContent-Length: 200\r\n\r\n" + std::string(200, 'x')},
         harlo::kErrTypeMismatch,
         "Harlo",
         "Type mismatch.",
         200},
        {"a length that is no number before one that is",
         {"HTTP/1.0 200 OK\r\nContent-Length: abc\r\nContent-Length: 5\r\n\r\nhello"},
         harlo::kErrTypeMismatch,
         "Harlo",
         "Type mismatch.",
         200},
        {"a length past 64 bits",
         {"HTTP/1.0 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\nhello"},
         harlo::kErrTypeMismatch,
         "Harlo",
         "Type mismatch.",
         200},
        {"a chunked body this HTTP/1.0 client cannot read",
         {"HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"},
         harlo::kErrDownload,
         "Harlo",
         "Error starting download.",
         200},
        {"a header block past 64 KiB in one piece",
         {"HTTP/1.0 200 OK\r\nX-Pad: " + std::string(100 * 1024, 'p') + "\r\nContent-Length: 2\r\n\r\nok"},
         harlo::kErrDownload,
         "Harlo",
         "Error starting download.",
         0},
        {"a header block past 64 KiB in pieces",
         {"HTTP/1.0 200 OK\r\nX-Pad: " + std::string(50 * 1024, 'p'),
          std::string(50 * 1024, 'p') + "\r\nContent-Length: 2\r\n\r\nok"},
         harlo::kErrDownload,
         "Harlo",
         "Error starting download.",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(answer(c.pieces));
        Fixture f(server.port());
        ASSERT_TRUE(f.get());
        ASSERT_GE(f.rec.log.size(), 2u);
        EXPECT_EQ(Events(f.rec.log.end() - 2, f.rec.log.end()), (Events{"Error", "Disconnected"}));
        EXPECT_FALSE(f.rec.has("DownloadCompleted"));
        EXPECT_EQ(f.rec.errNumber, c.number);
        EXPECT_EQ(f.rec.errSource, c.source);
        EXPECT_EQ(f.rec.errDescription, c.description);
        EXPECT_EQ(f.dl->StatusCode(), c.status);
        EXPECT_TRUE(f.dir.names().empty());
    }
}

// A handler that shows a box runs its own loop while the end of a transfer is being reported, and
// the server's close comes through it: the end is still reported once, as what it was, and the
// connection's close once, after it.
TEST(DownloadEnd, ReportedOnceWhileItsHandlerRunsUntilTheServerHasClosed) {
    const struct {
        const char* name;
        bool head;  // a length request instead of the file
        std::vector<std::string> pieces;
        const char* end;  // DownloadCompleted, Error or FileInfoRetrieved
        const char* description;
        bool fileKept;
    } cases[] = {
        {"complete, then the close", false, {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"},
         "DownloadCompleted", "", true},
        {"complete, bytes past its end, then the close", false,
         {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", "world"}, "DownloadCompleted", "", true},
        {"a body without a length ends with the close", false, {"HTTP/1.0 200 OK\r\n\r\nhello"},
         "DownloadCompleted", "", true},
        {"404 with a body", false, {"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\n", "Not Found"}, "Error",
         "Error starting download.", false},
        {"404 without a length", false, {"HTTP/1.0 404 Not Found\r\n\r\nNot Found"}, "Error",
         "Error starting download.", false},
        {"closed in the middle of the body", false,
         {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n", std::string(500, 'x')}, "Error",
         "The connection closed before the transfer was complete.", false},
        {"length request answered 404", true, {"HTTP/1.0 404 Not Found\r\n\r\nNot Found"}, "Error", "Not Found",
         false},
        {"length request answered", true, {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n"}, "FileInfoRetrieved",
         "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(answer(c.pieces));
        Fixture f(server.port());
        bool closeSeen = false;
        f.rec.after = [&](const std::string& e) {
            if (e != c.end) return;
            // As a box's own loop does, until the server's close has come.
            closeSeen = pumpUntil(f.pump, [&] { return !f.dl->IsConnected(); });
        };
        ASSERT_TRUE(c.head ? f.head() : f.get());
        EXPECT_TRUE(closeSeen);
        // A GET raises FileInfoRetrieved on its way; only a HEAD ends with it.
        const Events ends = {c.head ? "FileInfoRetrieved" : "DownloadCompleted", "Error"};
        Events seen;
        for (const std::string& e : f.rec.log)
            if (std::find(ends.begin(), ends.end(), e) != ends.end()) seen.push_back(e);
        EXPECT_EQ(seen, Events{c.end});
        EXPECT_EQ(f.rec.errDescription, c.description);
        EXPECT_EQ(f.rec.count("Disconnected"), 1);
        EXPECT_EQ(f.rec.log.back(), "Disconnected");
        EXPECT_EQ(f.dir.names(), c.fileKept ? std::vector<std::string>{"update.txt"} : std::vector<std::string>{});
    }
}

// A refused answer leaves what was wrong with it readable: its status line as it came and the
// transfer coding it named; a new transfer starts with neither.
TEST(DownloadGet, ARefusedAnswerKeepsItsStatusLineAndCoding) {
    const struct {
        const char* name;
        std::string answer;
        int32_t status;
        const char* statusLine;
        const char* coding;
    } cases[] = {
        {"chunked HTTP/1.1", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         200, "HTTP/1.1 200 OK", "Chunked"},
        {"gzip then chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 200,
         "HTTP/1.1 200 OK", "gzip, chunked"},
        {"lower-case status line", "http/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 0, "http/1.1 200 OK",
         ""},
        {"HTTP/2", "HTTP/2 200\r\ncontent-length: 5\r\n\r\nhello", 0, "HTTP/2 200", ""},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", 0, "SSH-2.0-OpenSSH_9.2", ""},
        {"a server error", "HTTP/1.0 500 Internal Server Error\r\n\r\n", 500,
         "HTTP/1.0 500 Internal Server Error", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(answer({c.answer}));
        Fixture f(server.port());
        ASSERT_TRUE(f.get());
        EXPECT_EQ(f.rec.errDescription, "Error starting download.");
        EXPECT_EQ(f.dl->StatusCode(), c.status);
        EXPECT_EQ(f.dl->StatusLine(), c.statusLine);
        EXPECT_EQ(f.dl->TransferEncoding(), c.coding);

        // The next transfer's answer replaces them; until its header has come there are none.
        LoopbackServer good(
            answer({"HTTP/1.0 200 OK\r\nTransfer-Encoding: identity\r\nContent-Length: 2\r\n\r\nok"}));
        f.dl->setRemotePort(good.port());
        f.dl->StartDownload();
        EXPECT_EQ(f.dl->StatusLine(), "");
        ASSERT_TRUE(pumpUntil(f.pump, [&] { return f.dl->Finished(); }));
        EXPECT_TRUE(f.rec.has("DownloadCompleted"));
        EXPECT_EQ(f.dl->StatusLine(), "HTTP/1.0 200 OK");
        EXPECT_EQ(f.dl->TransferEncoding(), "");
    }
}

TEST(DownloadGet, LengthsWithLeadingZerosAndIdentityEncodingDownload) {
    const std::string answers[] = {
        "HTTP/1.0 200 OK\r\nContent-Length: 0000000000000000000005\r\n\r\nhello",
        "HTTP/1.0 200 OK\r\nTransfer-Encoding: identity\r\nContent-Length: 5\r\n\r\nhello",
        "HTTP/1.0 200 OK\r\nContent-Length: 5\r\ncontent-length: 005\r\n\r\nhello",
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a);
        LoopbackServer server(answer({a}));
        Fixture f(server.port());
        ASSERT_TRUE(f.get());
        EXPECT_TRUE(f.rec.has("DownloadCompleted"));
        EXPECT_EQ(f.dl->FileLength(), 5);
        EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "hello");
    }
}

TEST(DownloadGet, AnswerItCannotReadLeavesTheOldFile) {
    // A chunked answer is refused before the transfer starts, so the old file stays as it was.
    LoopbackServer server(
        answer({"HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nnew\r\n0\r\n\r\n"}));
    Fixture f(server.port());
    testsupport::writeFile(f.dir.file("update.txt"), "old contents");
    ASSERT_TRUE(f.get());
    EXPECT_TRUE(f.rec.has("Error"));
    EXPECT_FALSE(f.rec.has("DownloadCompleted"));
    EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "old contents");
    EXPECT_EQ(f.dir.names().size(), 1u);
}

TEST(DownloadGet, OldFileIsReplacedOnlyByACompleteOne) {
    {
        // A transfer that starts removes the old file, so a failure cannot leave it looking current.
        LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nnew"}));
        Fixture f(server.port());
        testsupport::writeFile(f.dir.file("update.txt"), "old contents");
        ASSERT_TRUE(f.get());
        EXPECT_TRUE(f.dir.names().empty());
    }
    {
        // A refused answer never starts the transfer and leaves the old file alone.
        LoopbackServer server(answer({"HTTP/1.0 404 Not Found\r\n\r\n"}));
        Fixture f(server.port());
        testsupport::writeFile(f.dir.file("update.txt"), "old contents");
        ASSERT_TRUE(f.get());
        EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "old contents");
    }
    {
        LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nnew"}));
        Fixture f(server.port());
        testsupport::writeFile(f.dir.file("update.txt"), "old contents");
        ASSERT_TRUE(f.get());
        EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "new");
    }
}

TEST(DownloadGet, MissingLocalFolderIsError76) {
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"}));
    Fixture f(server.port());
    f.dl->setLocalPath(f.dir.path() + "missing");
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.errNumber, 76);
    EXPECT_EQ(f.rec.log.back(), "Disconnected");
    EXPECT_TRUE(f.dir.names().empty());
}

TEST(DownloadGet, RefusedPortIsError10061) {
    Fixture f(testsupport::freePort());
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.log, (Events{"ContactingServer", "Error", "Disconnected"}));
    EXPECT_EQ(f.rec.errNumber, 10061);
    EXPECT_EQ(f.rec.errSource, "");
    EXPECT_EQ(f.rec.errDescription, "Connection refused.");
    EXPECT_TRUE(f.dl->Finished());
}

TEST(DownloadGet, HostAndFileThatWouldBreakTheRequestAreRefusedBeforeConnecting) {
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\n\r\n"}));
    const struct {
        const char* host;
        const char* file;
    } cases[] = {
        {"127.0.0.1", "/a file.txt"},
        {"127.0.0.1", "/x HTTP/1.0\r\nX-Injected: 1\r\n\r\nGET /y"},
        {"127.0.0.1\r\nX: y", "/update.txt"},
    };
    for (const auto& c : cases) {
        Fixture f(server.port());
        f.dl->setRemoteHost(c.host);
        f.dl->setRemoteFile(c.file);
        try {
            f.dl->StartDownload();
            ADD_FAILURE() << "accepted " << c.file;
        } catch (const lumet::RaisedError& e) {
            EXPECT_EQ(e.number(), harlo::kErrBadArgument);
            EXPECT_EQ(e.source(), "Download.StartDownload");
        }
        EXPECT_TRUE(f.dl->Finished());
        EXPECT_TRUE(f.rec.log.empty());
    }
    // The server takes connections in the order they came: had a refused request connected, a
    // request that goes through would not be the first.
    Fixture f(server.port());
    ASSERT_TRUE(f.get());
    EXPECT_TRUE(f.rec.has("DownloadCompleted"));
    EXPECT_EQ(server.connections(), 1);
}

TEST(DownloadGet, EmptyHostIsTheSocketsAddressErrorAfterClosing) {
    for (auto request : {&harlo::Download::StartDownload, &harlo::Download::GetFileInformation}) {
        Fixture f(testsupport::freePort());
        f.dl->setRemoteHost("");
        try {
            (f.dl.get()->*request)();
            ADD_FAILURE() << "an empty host was accepted";
        } catch (const lumet::RaisedError& e) {
            EXPECT_EQ(e.number(), 10049);
            EXPECT_EQ(e.source(), "Socket.Socket.Connect");
            EXPECT_EQ(e.description(), "Cannot assign requested address.");
        }
        EXPECT_EQ(f.rec.log, (Events{"ContactingServer", "Disconnected"}));
        EXPECT_TRUE(f.dl->Finished());
        EXPECT_FALSE(f.dl->IsConnected());
    }
}

TEST(DownloadGet, NameIsLookedUpAndSentInTheHostLine) {
    std::string request;
    std::mutex m;
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"}, &request, &m));
    Fixture f(server.port());
    f.pump.setResolver([](const std::string& name) {
        return name == "files.example.test" ? lumet::LookupResult{0, htonl(INADDR_LOOPBACK), name}
                                            : lumet::LookupResult{lumet::kErrHostNotFound, 0, {}};
    });
    f.dl->setRemoteHost("files.example.test");
    ASSERT_TRUE(f.get());
    EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), "ok");
    {
        std::lock_guard lock(m);
        EXPECT_NE(request.find("\r\nHost: files.example.test\r\n"), std::string::npos);
    }
    f.rec.log.clear();
    f.dl->setRemoteHost("nowhere.example.test");
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.log, (Events{"ContactingServer", "Error", "Disconnected"}));
    EXPECT_EQ(f.rec.errNumber, 11001);
}

TEST(DownloadHead, LengthIsReadFromTheHeaderBlock) {
    const struct {
        std::vector<std::string> pieces;
        int64_t length;
    } cases[] = {
        {{"HTTP/1.0 200 OK\r\nContent-Length: 1234\r\n\r\n"}, 1234},
        {{"HTTP/1.0 200 OK\r\ncontent-length:77\r\n\r\n"}, 77},
        {{"HTTP/1.1 200 OK\r\nCONTENT-LENGTH: \t 5 \r\n\r\n"}, 5},
        {{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n"}, 0},
        {{"HTTP/1.0 200 OK\r\nCont", "ent-Length: 42\r", "\n\r\n"}, 42},
        {{"HTTP/1.0 200 OK\r\nX-Note: see Content-Length: 9\r\nContent-Length: 8\r\n\r\n"}, 8},
        {{"HTTP/1.0 200 OK\r\nContent-Length: 7\r\nContent-Length: 7\r\n\r\n"}, 7},
        {{"HTTP/1.0 200 OK\r\nContent-Length: 0000000000000000001234\r\n\r\n"}, 1234},
        {{"HTTP/1.0 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n"}, INT64_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces.front());
        LoopbackServer server(answer(c.pieces));
        Fixture f(server.port());
        ASSERT_TRUE(f.head());
        EXPECT_EQ(f.rec.log, with(kRequestEvents, {"FileInfoRetrieved", "Disconnected"}));
        EXPECT_EQ(f.dl->FileLength(), c.length);
        EXPECT_TRUE(f.dir.names().empty());
    }
}

TEST(DownloadHead, NotFoundAndOtherRefusals) {
    const struct {
        std::string answer;
        int32_t number;
        const char* source;
        const char* description;
    } cases[] = {
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 10\r\n\r\n", 1, "2", "Not Found"},
        {"HTTP/1.0 404 File not found\r\n\r\n", 1, "2", "Not Found"},
        {"HTTP/1.0 500 Oops\r\nContent-Length: 10\r\n\r\n", harlo::kErrDownload, "Harlo",
         "Error retrieving file information."},
        {"HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\n", harlo::kErrTypeMismatch, "Harlo",
         "Type mismatch."},
        // Only a 200 answer describes the file.
        {"HTTP/1.0 204 No Content\r\n\r\n", harlo::kErrDownload, "Harlo",
         "Error retrieving file information."},
        {"HTTP/1.0 206 Partial Content\r\nContent-Length: 10\r\n\r\n", harlo::kErrDownload, "Harlo",
         "Error retrieving file information."},
        {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", harlo::kErrTypeMismatch,
         "Harlo", "Type mismatch."},
        {"HTTP/1.0 200 OK\r\nX-Pad: " + std::string(100 * 1024, 'p') + "\r\nContent-Length: 2\r\n\r\n",
         harlo::kErrDownload, "Harlo", "Error retrieving file information."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::string request;
        std::mutex m;
        LoopbackServer server(answer({c.answer}, &request, &m));
        Fixture f(server.port());
        ASSERT_TRUE(f.head());
        EXPECT_EQ(f.rec.log, with(kRequestEvents, {"Error", "Disconnected"}));
        EXPECT_EQ(f.rec.errNumber, c.number);
        EXPECT_EQ(f.rec.errSource, c.source);
        EXPECT_EQ(f.rec.errDescription, c.description);
        EXPECT_TRUE(f.dl->Finished());
        std::lock_guard lock(m);
        EXPECT_EQ(request,
                  "HEAD /files/update.txt HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: blah blah...\r\n\r\n");
    }
}

// The caller may release the Download from inside any of its events; nothing is left behind.
TEST(DownloadRelease, InsideItsOwnHandlers) {
    const std::string body(300000, 'b');
    LoopbackServer server(answer(
        {"HTTP/1.0 200 OK\r\nContent-Length: 300000\r\n\r\n" + body.substr(0, 1000), body.substr(1000)}));
    const int before = testsupport::openDescriptorCount();
    const char* events[] = {
        "ContactingServer",  "Connected",       "SendingServerRequest", "SendProgress",      "SendCompleted",
        "FileInfoRetrieved", "DownloadStarted", "DownloadProgress",     "DownloadCompleted", "Disconnected"};
    for (const char* which : events) {
        SCOPED_TRACE(which);
        Fixture f(server.port());
        bool released = false;
        f.rec.after = [&](const std::string& e) {
            if (e == which && !released) {
                released = true;
                f.dl.reset();
            }
        };
        try {
            f.dl->StartDownload();
        } catch (const lumet::RaisedError&) {
        }
        ASSERT_TRUE(pumpUntil(f.pump, [&] { return released; }));
        // Whatever was still due for the released Download is delivered (and dropped) first.
        ASSERT_TRUE(testsupport::pumpQueued(f.pump));
        EXPECT_EQ(f.pump.registeredCount(), 0u);
        const auto names = f.dir.names();
        EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"update.txt"});
    }
    for (int i = 0; i < 3000 && server.finished() != server.connections(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(testsupport::openDescriptorCount(), before);
}

TEST(DownloadCancel, MidTransferClosesAndRemovesThePartialFile) {
    const std::string body(100000, 'c');
    LoopbackServer server(answer(
        {"HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + body.substr(0, 100), body.substr(100)}));
    Fixture f(server.port());
    f.rec.after = [&](const std::string& e) {
        if (e == "DownloadProgress") f.dl->Cancel();
    };
    ASSERT_TRUE(f.get());
    EXPECT_EQ(f.rec.log.back(), "Disconnected");
    EXPECT_EQ(f.rec.log[f.rec.log.size() - 2], "DownloadProgress");
    EXPECT_FALSE(f.rec.has("Error"));
    EXPECT_TRUE(f.dir.names().empty());
}

TEST(DownloadRepeat, AThousandDownloadsLeakNoDescriptors) {
    LoopbackServer server(answer({"HTTP/1.0 200 OK\r\nContent-Length: 16\r\n\r\n0123456789abcdef"}));
    lumet::EventPump pump;
    TempDir dir;
    harlo::Download reused(pump);
    reused.setRemoteHost("127.0.0.1");
    reused.setRemotePort(server.port());
    reused.setRemoteFile("/r.bin");
    reused.setLocalPath(dir.path());
    const int before = testsupport::openDescriptorCount();
    int completed = 0;
    for (int i = 0; i < 1000; ++i) {
        DownloadRecorder rec;
        rec.after = [&](const std::string& e) { completed += e == "DownloadCompleted"; };
        if (i % 2 == 0) {
            harlo::Download dl(pump, &rec);
            dl.setRemoteHost("127.0.0.1");
            dl.setRemotePort(server.port());
            dl.setRemoteFile("/n.bin");
            dl.setLocalPath(dir.path());
            dl.StartDownload();
            ASSERT_TRUE(pumpUntil(pump, [&] { return dl.Finished(); })) << i;
        } else {
            reused.setEvents(&rec);
            reused.StartDownload();
            ASSERT_TRUE(pumpUntil(pump, [&] { return reused.Finished(); })) << i;
            reused.setEvents(nullptr);
        }
    }
    EXPECT_EQ(completed, 1000);
    for (int i = 0; i < 3000 && server.finished() != 1000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(testsupport::openDescriptorCount(), before);
    EXPECT_EQ(testsupport::readFile(dir.file("n.bin")), "0123456789abcdef");
    EXPECT_EQ(testsupport::readFile(dir.file("r.bin")), "0123456789abcdef");
}

}  // namespace

namespace {

// HTTP/1.0 answers one request per connection, so a new request ends the transfer that is running.
TEST(DownloadRestart, NewRequestDuringATransferStartsOver) {
    const std::string body(50000, 'r');
    LoopbackServer server(
        answer({"HTTP/1.0 200 OK\r\nContent-Length: 50000\r\n\r\n" + body.substr(0, 100), body.substr(100)}));
    Fixture f(server.port());
    bool restarted = false;
    f.rec.after = [&](const std::string& e) {
        if (e == "DownloadProgress" && !restarted) {
            restarted = true;
            f.dl->StartDownload();
        }
    };
    f.dl->StartDownload();
    ASSERT_TRUE(pumpUntil(f.pump, [&] { return restarted && f.dl->Finished(); }));
    EXPECT_EQ(f.rec.count("ContactingServer"), 2);
    EXPECT_EQ(f.rec.count("DownloadCompleted"), 1);
    EXPECT_FALSE(f.rec.has("Error"));
    EXPECT_EQ(testsupport::readFile(f.dir.file("update.txt")), body);
    EXPECT_EQ(server.connections(), 2);
}

}  // namespace
