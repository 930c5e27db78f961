// The update check and the download window against servers on the loopback interface: a
// Python HTTP/1.0 server over a folder, a port nobody listens on, a server that never answers
// and one that stops sending half-way; the server named by the settings store; and the program
// quitting while the check waits, run as a child process.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <QSettings>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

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

// Runs the event loop until done() or a limit (a hang guard only); whether done() holds.
template <class F>
bool pumpUntil(F done, int maxMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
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

// Announces a 100 KiB file, sends its first 10 KiB and then waits until the test ends or the
// client closes the connection.
class StallingServer {
public:
    StallingServer() {
        thread_ = std::thread([this] {
            const int fd = ::accept(listen_.fd(), nullptr, nullptr);
            if (fd < 0) return;
            testsupport::readHeader(fd);
            testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 102400\r\n\r\n" + std::string(10240, 'x'));
            while (!stop_) {
                pollfd p{fd, POLLIN, 0};
                char byte;
                if (::poll(&p, 1, 10) > 0 && ::read(fd, &byte, 1) <= 0) {
                    clientClosed_ = true;
                    break;
                }
            }
            ::close(fd);
        });
    }
    ~StallingServer() {
        stop_ = true;
        ::shutdown(listen_.fd(), SHUT_RDWR);
        thread_.join();
    }
    uint16_t port() const { return listen_.port(); }
    bool clientClosed() const { return clientClosed_; }

private:
    SilentServer listen_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> clientClosed_{false};
    std::thread thread_;
};

// Writes one value of the settings store's "Update" group.
void storeUpdateSetting(const char* key, const QString& value) {
    QSettings store(settingsStorePath(), QSettings::IniFormat);
    store.beginGroup(kUpdateGroup);
    store.setValue(key, value);
    store.sync();
}

struct UpdateWorld : ShellWorld {
    UpdateWorld() {
        start();
        program->systemFolder.setOpener("true");
        storeUpdateSetting(kUpdateHostKey, "127.0.0.1");
        flags().DocumentsFolder = home->root().string();
    }
    void usePort(uint16_t port) { storeUpdateSetting(kUpdatePortKey, QString::number(port)); }
    fs::path site() const { return home->root() / "site"; }
    fs::path updateFolder() const { return home->root() / "Kelmor" / "Vesk Files" / "Update"; }
};

TEST(UpdateCheck, MessagesFromALoopbackServer) {
    UpdateWorld w;
    testsupport::PythonHttpServer server(w.site().string());
    w.usePort(server.port());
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
        {"overflowing version", "VESK,1E39.0.0;", UpdateEntry::HelpMenu,
         "Could not retrieve update information from the web server"},
        {"negative version", "VESK,2.-1.6;", UpdateEntry::About,
         "Could not retrieve update information from the web server"},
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

    // The start-up check says nothing when it finds nothing, nor when the file is damaged, and
    // the next check is heard.
    w.prompts.clearRecord();
    UpdateChecker quiet(UpdateCheckOptions{5000, {}});
    quiet.run(w.program->state, w.window.get(), UpdateEntry::StartUp);
    writeFile(w.site() / "download" / "update.txt", "VESK,1E39.0.0;");
    quiet.run(w.program->state, w.window.get(), UpdateEntry::StartUp);
    EXPECT_TRUE(w.prompts.messages().empty());
    EXPECT_FALSE(quiet.busy());
    writeFile(w.site() / "download" / "update.txt", "VESK,1.0.0X");
    quiet.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu);
    EXPECT_EQ(w.prompts.lastMessage().text, "There is no newer version available");
}

TEST(UpdateSettings, TheStoreNamesTheServerAndDamagedValuesFallBackWithALogLine) {
    UpdateWorld w;
    const fs::path log = w.program->errorTrap.logFile();
    auto logText = [&] { return readFile(log); };

    // Nothing stored but the test's host: the other values are the defaults.
    UpdateServer s = readUpdateServer(w.program->state);
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 80);
    EXPECT_EQ(s.informationPath, "/download/update.txt");
    EXPECT_EQ(s.archivePath, "/download/vesk_setup.zip");
    EXPECT_EQ(logText().find("Update setting"), std::string::npos);

    // Changed values are the ones asked for.
    writeFile(w.site() / "mirror" / "vesk.txt", "VESK,1.0.0X\r\n");
    testsupport::PythonHttpServer server(w.site().string());
    w.usePort(server.port());
    storeUpdateSetting(kUpdateInformationKey, "/mirror/vesk.txt");
    storeUpdateSetting(kUpdateArchiveKey, "/mirror/setup.zip");
    UpdateChecker checker(UpdateCheckOptions{5000, {}});
    checker.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu);
    EXPECT_EQ(w.prompts.lastMessage().text, "There is no newer version available");
    EXPECT_EQ(w.settings().UpdatePort, server.port());
    EXPECT_EQ(w.settings().UpdateArchivePath, "/mirror/setup.zip");

    // Damaged values: the defaults, one log line each; an empty host is no host, and no line.
    storeUpdateSetting(kUpdateHostKey, "");
    storeUpdateSetting(kUpdatePortKey, "70000");
    storeUpdateSetting(kUpdateInformationKey, "download/update.txt");
    s = readUpdateServer(w.program->state);
    EXPECT_EQ(s.host, "");
    EXPECT_EQ(s.port, 80);
    EXPECT_EQ(s.informationPath, "/download/update.txt");
    EXPECT_EQ(s.archivePath, "/mirror/setup.zip");
    const std::string text = logText();
    EXPECT_EQ(text.find("Update setting Host"), std::string::npos) << text;
    for (const char* line : {"Update setting Port \"70000\" is not valid; the default \"80\" is used",
                             "Update setting InformationFile \"download/update.txt\" is not valid; the default "
                             "\"/download/update.txt\" is used"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    storeUpdateSetting(kUpdatePortKey, "0");
    EXPECT_EQ(readUpdateServer(w.program->state).port, 80);
    EXPECT_NE(logText().find("Update setting Port \"0\" is not valid"), std::string::npos);
}

TEST(UpdateSettings, ALoggedSettingStaysOnOneLineAndAListIsQuotedAsTheFileHoldsIt) {
    UpdateWorld w;
    const fs::path log = w.program->errorTrap.logFile();
    // A CR LF inside a setting, as the store writes it back.
    storeUpdateSetting(kUpdateInformationKey, "/download/update.txt\r\n[12:00:00] Update check of x");
    readUpdateServer(w.program->state);
    // An unquoted value with a comma, as a person types it into the file.
    {
        std::string conf = readFile(settingsStorePath().toStdString());
        const size_t at = conf.find("Host=127.0.0.1");
        ASSERT_NE(at, std::string::npos) << conf;
        conf.replace(at, std::string("Host=127.0.0.1").size(), "Host=a,b");
        writeFile(settingsStorePath().toStdString(), conf);
    }
    EXPECT_EQ(readUpdateServer(w.program->state).host, "");
    const std::string text = readFile(log);
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    std::vector<std::string> settingLines;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        if (line.find("Update setting") != std::string::npos) settingLines.push_back(line);
    }
    ASSERT_EQ(settingLines.size(), 3u) << text;  // the path twice (both reads), the host once
    EXPECT_NE(settingLines[0].find(
                  "] Update setting InformationFile \"/download/update.txt\\r\\n[12:00:00] Update check of x\" is "
                  "not valid; the default \"/download/update.txt\" is used"),
              std::string::npos)
        << settingLines[0];
    EXPECT_NE(settingLines[1].find("] Update setting Host \"a,b\" is not valid; no update server is used"),
              std::string::npos)
        << settingLines[1];
}

TEST(UpdateCheck, RefusedPortAndASilentServerStayResponsive) {
    UpdateWorld w;
    w.usePort(testsupport::freePort());  // nobody listens
    UpdateChecker checker(UpdateCheckOptions{5000, {}});
    checker.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu);
    EXPECT_EQ(w.prompts.lastMessage().text, "Could not retrieve update information from the web server");

    SilentServer silent;
    w.usePort(silent.port());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer took;
    took.start();
    UpdateChecker patient(UpdateCheckOptions{1500, {}});
    // A second check asked for once the first one's connection waits on the server: the listening
    // socket is readable while a connection waits to be accepted.
    bool secondAsked = false, secondRefused = false;
    QSocketNotifier waiting(silent.fd(), QSocketNotifier::Read);
    QObject::connect(&waiting, &QSocketNotifier::activated, [&] {
        waiting.setEnabled(false);
        secondAsked = true;
        secondRefused =
            patient.busy() && patient.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu) == nullptr;
    });
    patient.run(w.program->state, w.window.get(), UpdateEntry::HelpMenu);
    EXPECT_GE(took.elapsed(), 1500);
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_GE(ticks, 10);  // the event loop ran all the while
    EXPECT_TRUE(secondAsked);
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
    w.usePort(server.port());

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
                                   // The connection's close frees Start.
                                   pumpUntil([&] { return p.startEnabled; });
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
    // The last word, also after the connection's close.
    EXPECT_EQ(statuses.back(), "Download Complete");
    EXPECT_EQ(w.prompts.lastMessage().text,
              "Download complete!\r\n\r\nThe file was saved at '" + w.updateFolder().string() + "'");
    EXPECT_EQ(readFile(w.updateFolder() / "vesk_setup.zip"), archive);
    EXPECT_FALSE(fs::exists(w.updateFolder() / "vesk_setup.zip.part"));

    // A published checksum that does not match: nothing is offered and nothing kept.
    std::string endStatus;
    fs::remove(w.updateFolder() / "vesk_setup.zip");
    writeFile(w.site() / "download" / "update.txt", "VESK,1.2.0," + std::string(64, 'a') + "X\r\n");
    UpdateChecker again(UpdateCheckOptions{5000, [&](QDialog& d) {
                                               auto& win = static_cast<frmWebUpdate&>(d);
                                               win.show();
                                               QTest::mouseClick(win.cmdStart, Qt::LeftButton);
                                               pumpUntil([&] { return !win.presenter().downloading; });
                                               pumpUntil([&] { return win.presenter().startEnabled; });
                                               endStatus = win.lblStatus->text().toStdString();
                                               return 0;
                                           }});
    w.prompts.clearRecord();
    again.run(w.program->state, w.window.get(), UpdateEntry::About);
    EXPECT_EQ(w.prompts.lastMessage().text,
              "The downloaded file does not match its published checksum and has been deleted.");
    EXPECT_EQ(endStatus, "Download Failed");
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
        // The connection is closed, and whatever the pump held for it has run (a mark handed over
        // now runs after it): nothing more can reach the archive.
        bool marked = false;
        w.program->eventPump.workPoster()([&marked] { marked = true; });
        ASSERT_TRUE(pumpUntil([&] { return marked && stalling.clientClosed(); }))
            << "mark run: " << marked << ", connection closed: " << stalling.clientClosed();
        EXPECT_TRUE(fs::is_empty(w.updateFolder())) << fs::directory_iterator(w.updateFolder())->path();
    }
}

// Quitting while the check waits on a silent server ---------------------------------------------

// The descriptor on which the test tells its child that the check has reached the server.
constexpr int kReachedFd = 3;

// The child's side: the program's windows and its start-up and event loop as main runs them, with
// the update check pointed at a server that never answers; the main window is closed, as the
// window manager closes it, once the test has seen the check's connection arrive. Run only by the
// tests below, as a child.
TEST(UpdateQuitChild, DISABLED_QuitsWhileTheCheckWaits) {
    const char* mode = std::getenv("VESK_QUIT_MODE");
    const char* port = std::getenv("VESK_QUIT_PORT");
    ASSERT_TRUE(mode && port);
    const bool atStartUp = std::string(mode) == "startup";
    qputenv("VESK_NO_SPLASH", "1");
    ShellWorld w;
    installShellWindows(w.registry.hooks);
    storeUpdateSetting(kUpdateHostKey, "127.0.0.1");
    // From the Help menu: the start-up check meets a refused port and is over at once.
    storeUpdateSetting(kUpdatePortKey, atStartUp ? QString(port) : QString::number(testsupport::freePort()));
    if (!atStartUp) {
        // Once the start-up check is over, the Help-menu check, from the program's own loop.
        auto check = w.registry.hooks.updateCheck;
        w.registry.hooks.updateCheck = [check, &w, port](AppState& state, QWidget* main, bool atStart) {
            check(state, main, atStart);
            if (!atStart) return;
            QTimer::singleShot(0, main, [&w, port] {
                storeUpdateSetting(kUpdatePortKey, port);
                w.window->menuAction("mnuCheckUpdate")->trigger();
            });
        };
    }
    w.window = std::make_unique<MainWindow>(w.program->state, w.registry);
    MainWindow& window = *w.window;
    // Wherever the check waits, the word from the test is heard in its loop.
    QSocketNotifier reached(kReachedFd, QSocketNotifier::Read);
    QObject::connect(&reached, &QSocketNotifier::activated, &window, [&window, &reached] {
        reached.setEnabled(false);
        if (QWindow* handle = window.windowHandle())
            handle->close();
        else
            window.close();
    });
    EXPECT_EQ(runProgram(window, {}), 0);
    // The quit question is the last word: the check said nothing after it.
    EXPECT_EQ(w.prompts.lastMessage().text, "Are you sure you wish to quit?");
}

struct ChildEnd {
    bool reached = false;  // the check's connection came to the server while the child ran
    bool exited = false;   // and the child ended within the limit after its window was closed
    int status = -1;
    long maxRssKiB = 0;
    std::string output;
};

// Runs the child against the silent server; as soon as the check's connection waits on the server,
// tells the child to close its window, and waits at most limitMs for it to end.
ChildEnd runQuitChild(const char* mode, const SilentServer& silent, int limitMs) {
    ChildEnd end;
    const fs::path out = fs::temp_directory_path() / ("vesk-quit-child-" + std::to_string(::getpid()) + ".txt");
    std::vector<std::string> env = {std::string("VESK_QUIT_MODE=") + mode,
                                    "VESK_QUIT_PORT=" + std::to_string(silent.port())};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string all = "--gtest_also_run_disabled_tests";
    std::string filter = "--gtest_filter=UpdateQuitChild.DISABLED_QuitsWhileTheCheckWaits";
    char* argv[] = {self.data(), all.data(), filter.data(), nullptr};
    int word[2];
    if (::pipe2(word, O_CLOEXEC) != 0) return end;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, word[0], kReachedFd);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(word[0]);
    if (rc != 0) {
        ::close(word[1]);
        return end;
    }
    // Waits without polling: the listening socket becomes readable when a connection waits on it
    // (it is accepted only later), the child's pidfd when the child ends.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p[2] = {{silent.fd(), POLLIN, 0}, {pidfd, POLLIN, 0}};
        // Only a guard against a child that hangs before the check connects.
        end.reached = ::poll(p, 2, 120000) > 0 && (p[0].revents & POLLIN) != 0;
        if (end.reached) {
            [[maybe_unused]] const ssize_t n = ::write(word[1], "q", 1);
            pollfd child{pidfd, POLLIN, 0};
            end.exited = ::poll(&child, 1, limitMs) == 1;
        }
        ::close(pidfd);
    }
    ::close(word[1]);
    if (!end.exited) ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end.maxRssKiB = usage.ru_maxrss;
    end.output = readFile(out);
    fs::remove(out);
    return end;
}

// Quitting at any moment of a check ends the process at once: the start-up check (before the
// application's own loop runs) and the Help-menu check, each waiting on a server that accepts
// the connection and never answers. The check would wait 120 s; the child, told to quit once its
// check has reached the server, must be gone within half that, having used a bounded amount of
// memory.
TEST(UpdateCheckQuit, TheProcessEndsQuicklyWhileACheckWaits) {
    for (const char* mode : {"startup", "help"}) {
        SCOPED_TRACE(mode);
        SilentServer silent;
        const ChildEnd end = runQuitChild(mode, silent, 60000);
        ASSERT_TRUE(end.reached) << end.output;
        EXPECT_TRUE(end.exited) << end.output;
        EXPECT_EQ(end.status, 0) << end.output;
        EXPECT_LT(end.maxRssKiB, 400 * 1024) << end.output;
    }
}

}  // namespace
}  // namespace vesk::shell::screens
