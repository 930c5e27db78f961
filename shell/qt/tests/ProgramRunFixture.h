#pragma once
// The real program, started as a user starts it by a test, on the test's X display: its windows
// seen and driven through X, and, for ProgramInSession, in a desktop session whose session manager
// is the test's own.
// Include it last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.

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

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SessionManagerPeer.h"
#include "ShellTestSupport.h"
#include "shell/qt/ShellWindows.h"
#include "simulation/SimulationFile.h"

#include "ProgramDisplay.h"

namespace vesk::shell::testing {

inline QImage shot(Window w) { return QGuiApplication::primaryScreen()->grabWindow(static_cast<WId>(w)).toImage(); }

// How long a wait may take before the test counts the program as hung: a guard only, never the
// answer to whether something happened.
constexpr int kHang = 120000;

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        prepare();
        if (IsSkipped() || HasFatalFailure()) return;
        launch();
    }

    // An X display and a home of the test's own, with the simulation file in it.
    void prepare() {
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
            kHang);
        return found;
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(30000);
        }
    }

    std::vector<Window> windows() const { return x.windowsOf(program.processId()); }

    // A window the program shows that is not among those given.
    std::optional<Window> newWindow(const std::vector<Window>& known) const {
        for (Window w : windows())
            if (std::find(known.begin(), known.end(), w) == known.end()) return w;
        return std::nullopt;
    }
    bool shows(Window w) const {
        const auto now = windows();
        return std::find(now.begin(), now.end(), w) != now.end();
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
        for (int answered = 0;; ++answered) {
            std::optional<Window> prompt;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    prompt = newWindow(known);
                    return prompt || !shows(w) || program.state() == QProcess::NotRunning;
                },
                kHang))
                << name << " neither closed nor asked";
            if (!prompt) break;
            ASSERT_LT(answered, 4) << name << " asks without end";
            ASSERT_TRUE(x.caughtUp(*prompt));
            save(shot(*prompt), "program-" + name + "-question-" + std::to_string(answered + 1) + ".png");
            x.focus(*prompt);
            x.key(*prompt, XK_Return);
            known = windows();
        }
    }

    enum class Shows { Screen, Window };

    // A menu item by its keys: Alt and the menu's letter, then the item's keys.
    void menuItem(KeySym menu, const std::vector<KeySym>& item) {
        x.focus(main);
        x.key(main, menu, Mod1Mask);
        // The menu opens as a pop-up that takes the keys that follow.
        const qint64 pid = program.processId();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !x.popupsOf(pid).empty(); }, kHang)) << "no menu opened";
        for (KeySym k : item) x.key(main, k);
        ASSERT_TRUE(QTest::qWaitFor([&] { return x.popupsOf(pid).empty(); }, kHang)) << "the menu stayed open";
    }

    // A menu command by its keys; then waits for the main window to change, or for the window of
    // its own that the command opens, which is photographed and closed.
    void command(const char* name, KeySym menu, const std::vector<KeySym>& item, Shows what) {
        SCOPED_TRACE(name);
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before " << name;
        const QImage before = shot(main);
        const std::vector<Window> known = windows();
        ASSERT_NO_FATAL_FAILURE(menuItem(menu, item));
        if (what == Shows::Window) {
            std::optional<Window> other;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (other = newWindow(known)).has_value(); }, kHang))
                << name << " opened no window";
            ASSERT_TRUE(x.caughtUp(*other));
            save(shot(*other), std::string("program-") + name + ".png");
            closeAnswering(*other, name);
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return shot(main) != before; }, kHang)) << name << " changed nothing";
        EXPECT_FALSE(newWindow(known).has_value()) << name << " opened a window";
        ASSERT_TRUE(x.caughtUp(main));
        save(shot(main), std::string("program-") + name + ".png");
    }

    ProgramDisplay x;
    QTemporaryDir home;
    QProcessEnvironment env;
    QString file;
    QProcess program;
    Window main = 0;
};

// The program started in a desktop session: its session manager is the test's.
class ProgramInSession : public ProgramRun {
protected:
    void SetUp() override {
        prepare();
        if (IsSkipped() || HasFatalFailure()) return;
        // It listens through the application's event loop.
        sessionPeer = std::make_unique<testsupport::SessionManagerPeer>();
        ASSERT_FALSE(session().address().empty()) << session().error();
        env.insert("SESSION_MANAGER", QString::fromStdString(session().address()));
        launch();
    }

    // The window the program opens next, over those it shows now.
    Window nextWindow(const std::vector<Window>& known) {
        std::optional<Window> w;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (w = newWindow(known)) || program.state() == QProcess::NotRunning; },
                                    kHang));
        return w.value_or(0);
    }

    testsupport::SessionManagerPeer& session() { return *sessionPeer; }
    std::unique_ptr<testsupport::SessionManagerPeer> sessionPeer;

    // The main window up and the program in the session, the file's first group as it was.
    void ready() {
        main = waitForMain();
        ASSERT_NE(main, 0u) << program.readAllStandardError().toStdString();
        ASSERT_TRUE(x.caughtUp(main));
        ASSERT_TRUE(QTest::qWaitFor([&] { return session().ready(); }, kHang)) << "the program never joined the session";
        ASSERT_NE(numberInGroup(file), 137);
    }

    // View > All Inputs, with the keys typed into the first group's Number In Group (the cell the
    // window opens on) and ended there by Return; the window stays open.
    Window typeIntoAllInputs(const std::vector<KeySym>& keys) {
        const std::vector<Window> known = windows();
        menuItem(XK_v, {XK_a});
        const Window inputs = nextWindow(known);
        EXPECT_NE(inputs, 0u);
        if (inputs == 0) return 0;
        EXPECT_EQ(x.title(inputs), "Edit Inputs");
        EXPECT_TRUE(x.caughtUp(inputs));
        x.focus(inputs);
        for (KeySym k : keys) x.key(inputs, k);
        x.key(inputs, XK_Return);
        EXPECT_TRUE(x.caughtUp(inputs));
        return inputs;
    }

    // 137 head in the first group, taken by the all-inputs window's Return.
    void typeNumberInGroup() {
        const Window inputs = typeIntoAllInputs({XK_1, XK_3, XK_7});
        ASSERT_NE(inputs, 0u);
        x.key(inputs, XK_r, Mod1Mask);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(inputs); }, kHang)) << "Return left the window open";
        ASSERT_TRUE(x.caughtUp(main));
    }

    // The first group's Number In Group as a simulation file holds it (-1: not read).
    static int numberInGroup(const QString& path) {
        SimulationFileContent content;
        if (!SimulationFileReader().read(path.toStdString(), content) || content.groups.count() < 1) return -1;
        return content.groups.item(1)->NumberInGroup;
    }
    QString defaultSimulation() const {
        return home.path() + "/.local/share/Kelmor/Vesk Files/Vesk Default Simulation Data File.vsks";
    }

    // The program started again as on a first day: the file as the test put it, no settings or
    // copy of a simulation from the start before.
    void startAfresh() {
        ASSERT_EQ(program.state(), QProcess::NotRunning);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_SOURCE_DIR "/simulation/tests/data/default_simulation.vsks"), file));
        ASSERT_TRUE(QDir(home.path() + "/.local/share/Kelmor/Vesk Files").removeRecursively());
        launch();
    }

    // The program ended on its own, cleanly.
    void endedCleanly() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kHang))
            << "the program did not end";
        // What it sent before it ended is read to its end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return session().clientGone(); }, kHang));
        const std::string errors = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(program.exitCode(), 0) << errors;
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }
};

}  // namespace vesk::shell::testing
