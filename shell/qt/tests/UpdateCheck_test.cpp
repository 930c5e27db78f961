// The update check and the download window against servers on the loopback interface: a
// Python HTTP/1.0 server over a folder, a port nobody listens on, a server that never answers
// and one that stops sending half-way.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

#include "../../../libs/harlo/tests/support/python_http.h"
#include "ShellTestSupport.h"
#include "shell/qt/ShellWindows.h"

namespace vesk::shell::screens {
namespace {

using shell::testing::ShellWorld;
namespace fs = std::filesystem;

void screenshot(QWidget& w, const char* name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    w.grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
}

void writeFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the event loop until done() or a limit.
template <class F>
void pumpUntil(F done, int maxMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// A listening socket on the loopback interface that accepts nothing and answers nothing.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(fd_, 4);
        socklen_t len = sizeof sa;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    int fd() const { return fd_; }
    uint16_t port() const { return port_; }

private:
    int fd_;
    uint16_t port_;
};

// Announces a 100 KiB file, sends its first 10 KiB and then waits until the test ends.
class StallingServer {
public:
    StallingServer() {
        thread_ = std::thread([this] {
            const int fd = ::accept(listen_.fd(), nullptr, nullptr);
            if (fd < 0) return;
            testsupport::readHeader(fd);
            testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 102400\r\n\r\n" + std::string(10240, 'x'));
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::close(fd);
        });
    }
    ~StallingServer() {
        stop_ = true;
        ::shutdown(listen_.fd(), SHUT_RDWR);
        thread_.join();
    }
    uint16_t port() const { return listen_.port(); }

private:
    SilentServer listen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct UpdateWorld : ShellWorld {
    UpdateWorld() {
        start();
        program->systemFolder.setOpener("true");
        settings().UpdateHost = "127.0.0.1";
        flags().DocumentsFolder = home->root().string();
    }
    fs::path site() const { return home->root() / "site"; }
    fs::path updateFolder() const { return home->root() / "Kelmor" / "Vesk Files" / "Update"; }
};

TEST(UpdateFile, VersionsKeysAndDamage) {
    struct Case {
        const char* name;
        std::string content;
        UpdateAnswer answer;
        const char* webVersion;
    };
    const Case cases[] = {
        {"newer", "VESK,1.0.1X\r\n", UpdateAnswer::Newer, "1.0.1"},
        {"same", "VESK,1.0.0X\r\n", UpdateAnswer::NotNewer, "1.0.0"},
        {"older", "VESK,0.9.9X\r\n", UpdateAnswer::NotNewer, "0.9.9"},
        {"two parts, lower-case key", "vesk,1.1X\r\n", UpdateAnswer::Newer, "1.1.0"},
        {"leading zeros", "VESK,1.05.0X\r", UpdateAnswer::Newer, "1.5.0"},
        {"other keys first", "OTHER,9.9.9X\r\nVESK,1.0.2X\r\n", UpdateAnswer::Newer, "1.0.2"},
        {"no final character", "VESK,1.0.16\r\n", UpdateAnswer::Newer, "1.0.1"},
        {"missing key", "OTHER,2.0.0X\r\n", UpdateAnswer::NotNewer, ""},
        {"empty file", "", UpdateAnswer::NotNewer, ""},
        {"malformed version", "VESK,abcX\r\n", UpdateAnswer::Unreadable, ""},
        {"ends early", "VESK,1.", UpdateAnswer::Unreadable, ""},
        {"key without a comma", "VESKX\r\n", UpdateAnswer::Unreadable, ""},
        {"bad checksum field", "VESK,1.0.1,nothexX\r\n", UpdateAnswer::Unreadable, ""},
        {"too large", "VESK,1.0.1X\r\n" + std::string(kMaxUpdateFileSize, '#'), UpdateAnswer::Unreadable, ""},
    };
    ShellWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = w.home->root() / "update.txt";
        writeFile(file, c.content);
        const UpdateFileResult r = CheckForNewerVersion(file, "VESK", ProgramVersion{1, 0, 0});
        EXPECT_EQ(r.answer, c.answer);
        if (*c.webVersion) EXPECT_EQ(r.webVersion, c.webVersion);
    }
    EXPECT_EQ(CheckForNewerVersion(w.home->root() / "none.txt", "VESK").answer, UpdateAnswer::Unreadable);

    std::vector<std::string> parts = {"kept"};
    EXPECT_EQ(SplitText("a,,b", ",", parts), 3);
    EXPECT_EQ(parts, (std::vector<std::string>{"", "a", "", "b"}));
    EXPECT_EQ(SplitText("a,b,", ",", parts), 3);
    EXPECT_EQ(parts[3], "");
    parts = {"kept"};
    EXPECT_EQ(SplitText("1", ".", parts), 0);
    EXPECT_EQ(parts, std::vector<std::string>{"kept"});
}

TEST(UpdateCheck, MessagesFromALoopbackServer) {
    UpdateWorld w;
    testsupport::PythonHttpServer server(w.site().string());
    w.settings().UpdatePort = server.port();
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file on the server (404)
        UpdateEntry entry;
        const char* message;
    };
    const Case cases[] = {
        {"newer at start-up", "VESK,1.0.1X\r\n", UpdateEntry::StartUp,
         "Newer version 1.0.1 available. Click on 'Help/About' to download it."},
        {"two-part newer", "VESK,1.1X\r\n", UpdateEntry::StartUp,
         "Newer version 1.1.0 available. Click on 'Help/About' to download it."},
        {"same", "VESK,1.0.0X\r\n", UpdateEntry::HelpMenu, "There is no newer version available"},
        {"older", "VESK,0.9.1X\r\n", UpdateEntry::HelpMenu, "There is no newer version available"},
        {"missing key", "PELTO,9.0.0X\r\n", UpdateEntry::HelpMenu, "There is no newer version available"},
        {"malformed", "VESK,one.twoX\r\n", UpdateEntry::HelpMenu,
         "Could not retrieve update information from the web server"},
        {"truncated", "VESK,1.", UpdateEntry::About, "Could not retrieve update information from the web server"},
        {"404", nullptr, UpdateEntry::HelpMenu, "Could not retrieve update information from the web server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(w.site());
        fs::create_directories(w.site());
        if (c.content) writeFile(w.site() / "download" / "update.txt", c.content);
        w.prompts.clearRecord();
        UpdateChecker checker(UpdateCheckOptions{5000, {}});
        EXPECT_EQ(checker.run(w.program->state, w.window.get(), c.entry), nullptr);
        ASSERT_EQ(w.prompts.messages().size(), 1u);
        EXPECT_EQ(w.prompts.lastMessage().text, c.message);
    }
    // Nothing is left where the update file went.
    EXPECT_FALSE(fs::exists(w.updateFolder() / "update.txt"));

    // The start-up check says nothing when it finds nothing.
    w.prompts.clearRecord();
    UpdateChecker quiet(UpdateCheckOptions{5000, {}});
    quiet.run(w.program->state, w.window.get(), UpdateEntry::StartUp);
    EXPECT_TRUE(w.prompts.messages().empty());
}

TEST(UpdateCheck, RefusedPortAndASilentServerStayResponsive) {
    UpdateWorld w;
    w.settings().UpdatePort = testsupport::freePort();  // nobody listens
    UpdateChecker checker(UpdateCheckOptions{5000, {}});
    checker.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu);
    EXPECT_EQ(w.prompts.lastMessage().text, "Could not retrieve update information from the web server");

    SilentServer silent;
    w.settings().UpdatePort = silent.port();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer took;
    took.start();
    UpdateChecker patient(UpdateCheckOptions{1500, {}});
    bool secondRefused = false;
    QTimer::singleShot(200, [&] { secondRefused = patient.busy() && patient.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu) == nullptr; });
    patient.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu);
    EXPECT_GE(took.elapsed(), 1500);
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_GE(ticks, 10);  // the event loop ran all the while
    EXPECT_TRUE(secondRefused);
    EXPECT_EQ(w.prompts.lastMessage().text, "Could not retrieve update information from the web server");
}

TEST(DownloadWindow, DownloadsA100KiBArchiveThatMatchesItsChecksum) {
    UpdateWorld w;
    std::string archive(100 * 1024, '\0');
    std::mt19937 random(7);
    for (char& c : archive) c = static_cast<char>(random());
    const std::string sha =
        QCryptographicHash::hash(QByteArray::fromStdString(archive), QCryptographicHash::Sha256).toHex().toStdString();
    writeFile(w.site() / "download" / "vesk_setup.zip", archive);
    writeFile(w.site() / "download" / "update.txt", "VESK,1.2.0," + sha + "X\r\n");
    testsupport::PythonHttpServer server(w.site().string());
    w.settings().UpdatePort = server.port();

    std::vector<std::string> statuses;
    bool startDisabledWhileRunning = false;
    std::string lengthShown;
    UpdateCheckOptions options{5000, [&](QDialog& d) {
                                   auto& win = static_cast<frmWebUpdate&>(d);
                                   WebUpdatePresenter& p = win.presenter();
                                   pumpUntil([&] { return !p.fileLength.empty(); });
                                   lengthShown = win.lblFileLength->text().toStdString();
                                   auto shown = p.changed;
                                   p.changed = [&, shown] {
                                       shown();
                                       if (statuses.empty() || statuses.back() != p.status) statuses.push_back(p.status);
                                   };
                                   win.show();
                                   QTest::mouseClick(win.cmdStart, Qt::LeftButton);
                                   startDisabledWhileRunning = !win.cmdStart->isEnabled();
                                   pumpUntil([&] { return !p.downloading; });
                                   pumpUntil([&] { return p.status == "Disconnected"; }, 2000);
                                   screenshot(win, "download_window");
                                   return 0;
                               }};
    UpdateChecker checker(options);
    checker.run(w.program->state, w.window.get(), UpdateEntry::About);

    EXPECT_EQ(lengthShown, "100.00 Kb");
    EXPECT_TRUE(startDisabledWhileRunning);
    ASSERT_FALSE(statuses.empty());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Contacting Server..."), statuses.end());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Downloading Data...100.00Kb / 100.00Kb (100.0%)"),
              statuses.end());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Download Complete"), statuses.end());
    EXPECT_EQ(w.prompts.lastMessage().text,
              "Download complete!\r\n\r\nThe file was saved at '" + w.updateFolder().string() + "'");
    EXPECT_EQ(readFile(w.updateFolder() / "vesk_setup.zip"), archive);
    EXPECT_FALSE(fs::exists(w.updateFolder() / "vesk_setup.zip.part"));

    // A published checksum that does not match: nothing is offered and nothing kept.
    fs::remove(w.updateFolder() / "vesk_setup.zip");
    writeFile(w.site() / "download" / "update.txt", "VESK,1.2.0," + std::string(64, 'a') + "X\r\n");
    UpdateChecker again(UpdateCheckOptions{5000, [&](QDialog& d) {
                                               auto& win = static_cast<frmWebUpdate&>(d);
                                               win.show();
                                               QTest::mouseClick(win.cmdStart, Qt::LeftButton);
                                               pumpUntil([&] { return !win.presenter().downloading; });
                                               return 0;
                                           }});
    w.prompts.clearRecord();
    again.run(w.program->state, w.window.get(), UpdateEntry::About);
    EXPECT_EQ(w.prompts.lastMessage().text,
              "The downloaded file does not match its published checksum and has been deleted.");
    EXPECT_TRUE(fs::is_empty(w.updateFolder()));
}

TEST(DownloadWindow, StopAndReturnLeaveNoPartialArchive) {
    UpdateWorld w;
    for (const char* how : {"Stop", "Return"}) {
        SCOPED_TRACE(how);
        StallingServer stalling;
        WebUpdateTarget target{"127.0.0.1", stalling.port(), "/download/vesk_setup.zip", w.updateFolder().string(),
                               "2.0.0", "1.0.0", ""};
        fs::create_directories(w.updateFolder());
        frmWebUpdate win(std::make_unique<WebUpdatePresenter>(w.program->eventPump, w.prompts,
                                                              w.program->systemFolder, target));
        win.show();
        win.presenter().Activate(true);
        EXPECT_FALSE(win.cmdStart->isEnabled());
        pumpUntil([&] { return win.presenter().progress > 0; });
        EXPECT_TRUE(win.ProgressBar1->isVisible());
        EXPECT_EQ(win.presenter().status, "Downloading Data...10.00Kb / 100.00Kb (10.0%)");
        if (std::string(how) == "Stop") {
            QTest::mouseClick(win.cmdCancel, Qt::LeftButton);
            EXPECT_TRUE(win.cmdStart->isEnabled());
            EXPECT_FALSE(win.ProgressBar1->isVisible());
        } else {
            QTest::mouseClick(win.Command1, Qt::LeftButton);
        }
        pumpUntil([] { return false; }, 100);
        EXPECT_TRUE(fs::is_empty(w.updateFolder())) << fs::directory_iterator(w.updateFolder())->path();
    }
}

}  // namespace
}  // namespace vesk::shell::screens
