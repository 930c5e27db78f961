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
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vesk::shell {
namespace {

// The program's windows as X shows them, and keys sent to them as X delivers a key.
class ProgramDisplay {
public:
    ProgramDisplay() : d_(XOpenDisplay(nullptr)) {}
    ~ProgramDisplay() {
        if (d_) XCloseDisplay(d_);
    }
    bool open() const { return d_ != nullptr; }

    // The program's top-level windows that show, bottom to top (a message box is last).
    std::vector<Window> windowsOf(qint64 pid) const {
        std::vector<Window> out;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count)) return out;
        const Atom pidAtom = XInternAtom(d_, "_NET_WM_PID", False);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d_, children[i], &a) || a.map_state != IsViewable || a.override_redirect) continue;
            Atom type = 0;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                                   &data) == Success && data) {
                if (n == 1 && static_cast<qint64>(*reinterpret_cast<unsigned long*>(data)) == pid)
                    out.push_back(children[i]);
                XFree(data);
            }
        }
        if (children) XFree(children);
        return out;
    }

    std::string title(Window w) const {
        const Atom utf8 = XInternAtom(d_, "UTF8_STRING", False);
        const Atom name = XInternAtom(d_, "_NET_WM_NAME", False);
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(d_, w, name, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success &&
            data) {
            out.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
        }
        return out;
    }

    // Gives the window the keyboard, as a click on it would; Qt makes it the active window.
    void focus(Window w) {
        XSetInputFocus(d_, w, RevertToParent, CurrentTime);
        XFlush(d_);
    }

    void key(Window w, KeySym sym, unsigned modifiers = 0) {
        XKeyEvent e{};
        e.display = d_;
        e.window = w;
        e.root = DefaultRootWindow(d_);
        e.time = CurrentTime;
        e.same_screen = True;
        e.keycode = XKeysymToKeycode(d_, sym);
        e.state = modifiers;
        e.type = KeyPress;
        XSendEvent(d_, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
        e.type = KeyRelease;
        XSendEvent(d_, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
        XFlush(d_);
    }

    // The window manager's close button.
    void close(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

private:
    Display* d_;
};

QImage shot(Window w) { return QGuiApplication::primaryScreen()->grabWindow(static_cast<WId>(w)).toImage(); }

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureApp();
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (scripts/xvfb-exec)";
        ASSERT_TRUE(x.open());
        ASSERT_TRUE(home.isValid());
        const QString root = home.path();
        QDir().mkpath(root + "/run");
        file = root + "/Herd.vsks";
        ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_SOURCE_DIR "/simulation/tests/data/default_simulation.vsks"), file));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root);
        env.insert("XDG_DATA_HOME", root + "/.local/share");
        env.insert("XDG_CONFIG_HOME", root + "/.config");
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert(screens::kNoSplashVariable, "1");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("QT_SCALE_FACTOR");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(VESK_PROGRAM), {file});
        ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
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
    QString file;
    QProcess program;
    Window main = 0;
};

TEST_F(ProgramRun, OpensASimulationVisitsEveryScreenAndExitsThroughTheWindow) {
    // The main window comes up with the simulation's name in its title.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (Window w : windows())
                if (x.title(w).find("Herd.vsks") != std::string::npos) main = w;
            return main != 0 || program.state() == QProcess::NotRunning;
        },
        120000));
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

}  // namespace
}  // namespace vesk::shell
