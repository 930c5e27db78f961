// The real program, started as a user starts it, on an X display of its own: it opens a
// simulation, every screen is visited with keys sent to its window, and it is closed through
// the window. It must end with status 0 and, in a sanitizer build, with nothing reported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "shell/qt/ShellWindows.h"

// Last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#include "ProgramDisplay.h"

namespace vesk::shell {
namespace {

QImage shot(Window w) { return QGuiApplication::primaryScreen()->grabWindow(static_cast<WId>(w)).toImage(); }

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureApp();
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (scripts/xvfb-exec)";
        ASSERT_TRUE(x.open());
        ASSERT_TRUE(home.isValid());
        const QString root = home.path();
        // A runtime folder open to others is refused, and the program would share /tmp's with a
        // program another test starts: the second would find the first running.
        QDir().mkpath(root + "/run");
        ASSERT_TRUE(QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        file = root + "/Herd.vsks";
        ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_SOURCE_DIR "/simulation/tests/data/default_simulation.vsks"), file));
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root);
        env.insert("XDG_DATA_HOME", root + "/.local/share");
        env.insert("XDG_CONFIG_HOME", root + "/.config");
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert(screens::kNoSplashVariable, "1");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("QT_SCALE_FACTOR");
        program.setWorkingDirectory(root);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        launch();
    }

    // Starts the program on the simulation file, without its splash unless asked for.
    void launch(bool splash = false) {
        QProcessEnvironment e = env;
        if (splash) e.remove(screens::kNoSplashVariable);
        program.setProcessEnvironment(e);
        program.start(QStringLiteral(VESK_PROGRAM), {file});
        ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
    }

    // Waits for the main window, with the simulation's name in its title; 0 when none comes.
    Window waitForMain() {
        Window found = 0;
        (void)QTest::qWaitFor(
            [&] {
                for (Window w : windows())
                    if (x.title(w).find("Herd.vsks") != std::string::npos) found = w;
                return found != 0 || program.state() == QProcess::NotRunning;
            },
            120000);
        return found;
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(30000);
        }
    }

    std::vector<Window> windows() const { return x.windowsOf(program.processId()); }

    // Waits until the program shows a window other than those given; none when it does not.
    std::optional<Window> newWindow(const std::vector<Window>& known, int ms) {
        std::optional<Window> found;
        (void)QTest::qWaitFor(
            [&] {
                for (Window w : windows())
                    if (std::find(known.begin(), known.end(), w) == known.end()) found = w;
                return found.has_value() || program.state() == QProcess::NotRunning;
            },
            ms);
        return found;
    }

    void save(const QImage& image, const std::string& name) {
        QDir().mkpath(VESK_SCREENSHOTS);
        EXPECT_TRUE(image.save(QString::fromStdString(std::string(VESK_SCREENSHOTS "/") + name)));
    }

    // Closes a window through its close button, answering each question that comes with the
    // default button (Enter), until the window is gone (or, for the main window, the program).
    void closeAnswering(Window w, const std::string& name) {
        std::vector<Window> known = windows();
        x.close(w);
        for (int answered = 0; answered < 4; ++answered) {
            std::optional<Window> prompt = newWindow(known, 3000);
            if (!prompt) break;
            QTest::qWait(300);
            save(shot(*prompt), "program-" + name + "-question-" + std::to_string(answered + 1) + ".png");
            x.focus(*prompt);
            x.key(*prompt, XK_Return);
            known = windows();
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto now = windows();
                return std::find(now.begin(), now.end(), w) == now.end();
            },
            30000))
            << name << " did not close";
    }

    // A menu command by its keys (Alt and the menu's letter, then the item's keys); then waits
    // for the main window to change or another window of the program to open, which is
    // photographed and closed.
    void command(const char* name, KeySym menu, const std::vector<KeySym>& item) {
        SCOPED_TRACE(name);
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before " << name;
        const QImage before = shot(main);
        const std::vector<Window> known = windows();
        x.focus(main);
        x.key(main, menu, Mod1Mask);
        QTest::qWait(300);  // the menu opens as a popup that takes the keys that follow
        for (KeySym k : item) x.key(main, k);
        std::optional<Window> other = newWindow(known, 1500);
        if (other) {
            QTest::qWait(500);
            save(shot(*other), std::string("program-") + name + ".png");
            closeAnswering(*other, name);
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return shot(main) != before; }, 30000)) << name << " changed nothing";
        QTest::qWait(300);
        save(shot(main), std::string("program-") + name + ".png");
    }

    ProgramDisplay x;
    QTemporaryDir home;
    QProcessEnvironment env;
    QString file;
    QProcess program;
    Window main = 0;
};

TEST_F(ProgramRun, OpensASimulationVisitsEveryScreenAndExitsThroughTheWindow) {
    // The main window comes up with the simulation's name in its title.
    main = waitForMain();
    ASSERT_NE(main, 0u) << program.readAllStandardError().toStdString();
    EXPECT_EQ(x.title(main), "Vesk - Herd.vsks");
    QTest::qWait(500);

    // View: Feeds, Groups, Optimizer, All Inputs and back to Parameters; File: Reports;
    // Options: its first page.
    command("feeds", XK_v, {XK_f});
    command("groups", XK_v, {XK_g});
    command("optimizer", XK_v, {XK_o});
    command("all-inputs", XK_v, {XK_a});
    command("parameters", XK_v, {XK_p});
    command("reports", XK_f, {XK_r});
    command("options", XK_o, {XK_Return});

    // Closed through the window, its questions answered with their default buttons.
    closeAnswering(main, "exit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 120000))
        << "the program did not end";
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), 0) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// Closed and started again, without the splash or with it, the window opens where it closed.
TEST_F(ProgramRun, TheWindowReopensWhereItClosed) {
    if (!qEnvironmentVariableIsSet("VESK_XVFB_WM")) GTEST_SKIP() << "needs a window manager's frame";
    std::vector<std::pair<int, int>> places;
    for (const bool splash : {false, false, false, true, true}) {
        SCOPED_TRACE("start " + std::to_string(places.size() + 1) + (splash ? " with the splash" : ""));
        if (!places.empty()) launch(splash);
        if (splash) {
            // The splash shows over the main window; a key closes it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return windows().size() >= 2; }, 120000));
            QTest::qWait(300);
            const Window splashWindow = windows().back();
            x.focus(splashWindow);
            x.key(splashWindow, XK_space);
        }
        main = waitForMain();
        ASSERT_NE(main, 0u) << program.readAllStandardError().toStdString();
        QTest::qWait(1000);  // the window manager's last move
        places.push_back(x.position(main));
        closeAnswering(main, "placement");
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 120000));
        if (places.size() > 1) {
            EXPECT_EQ(places.back().first, places.front().first);
            EXPECT_EQ(places.back().second, places.front().second);
        }
    }
}

}  // namespace
}  // namespace vesk::shell
