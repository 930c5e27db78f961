// The real program, started as a user starts it, on an X display of its own: it opens a
// simulation, every screen is visited with keys sent to its window, and it is closed through
// the window. It must end with status 0 and, in a sanitizer build, with nothing reported. Its
// windows' places are read from X: the main window's on a new start, the download window's
// error box over that window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "../../../libs/harlo/tests/support/python_http.h"
#include "shell/qt/ShellWindows.h"
#include "simulation/SimulationFile.h"

// Last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#include "ProgramRunFixture.h"

namespace vesk::shell {
namespace {

using testing::kHang;
using testing::ProgramInSession;
using testing::ProgramRun;
using testing::shot;

TEST_F(ProgramRun, OpensASimulationVisitsEveryScreenAndExitsThroughTheWindow) {
    // The main window comes up with the simulation's name in its title.
    main = waitForMain();
    ASSERT_NE(main, 0u) << program.readAllStandardError().toStdString();
    EXPECT_EQ(x.title(main), "Vesk - Herd.vsks");
    ASSERT_TRUE(x.caughtUp(main));

    // View: Feeds, Groups, Optimizer, All Inputs (a window of its own) and back to Parameters;
    // File: Reports; Options: its first page.
    command("feeds", XK_v, {XK_f}, Shows::Screen);
    command("groups", XK_v, {XK_g}, Shows::Screen);
    command("optimizer", XK_v, {XK_o}, Shows::Screen);
    command("all-inputs", XK_v, {XK_a}, Shows::Window);
    command("parameters", XK_v, {XK_p}, Shows::Screen);
    command("reports", XK_f, {XK_r}, Shows::Screen);
    command("options", XK_o, {XK_Return}, Shows::Screen);

    // Closed through the window, its questions answered with their default buttons.
    closeAnswering(main, "exit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kHang))
        << "the program did not end";
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), 0) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// Closed and started again, without the splash or with it, the window opens where it closed.
TEST_F(ProgramRun, TheWindowReopensWhereItClosed) {
    ASSERT_TRUE(qEnvironmentVariableIsSet("VESK_XVFB_WM"))
        << "needs a window manager's frame: run it as CTest does, with VESK_XVFB_WM=openbox scripts/xvfb-exec";
    std::vector<std::pair<int, int>> places;
    for (const bool splash : {false, false, false, true, true}) {
        SCOPED_TRACE("start " + std::to_string(places.size() + 1) + (splash ? " with the splash" : ""));
        if (!places.empty()) launch(splash);
        if (splash) {
            // The splash shows over the main window, as its dialog; a key closes it.
            Window splashWindow = 0;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    for (Window w : windows())
                        if (x.transientFor(w) != 0) splashWindow = w;
                    return splashWindow != 0;
                },
                kHang));
            ASSERT_TRUE(x.caughtUp(splashWindow));
            x.focus(splashWindow);
            x.key(splashWindow, XK_space);
        }
        main = waitForMain();
        ASSERT_NE(main, 0u) << program.readAllStandardError().toStdString();
        places.push_back(x.settledPosition(main));
        ASSERT_NE(places.back().first, -1) << "the program or the window manager hangs";
        closeAnswering(main, "placement");
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kHang));
        if (places.size() > 1) {
            EXPECT_EQ(places.back().first, places.front().first);
            EXPECT_EQ(places.back().second, places.front().second);
        }
    }
}

// Help > Check for update against a server that lists a newer version but has no archive, round
// after round: the download window's error box opens over that window every time, also while the
// window manager is still placing the window, and after the box the window says the download
// failed.
TEST_F(ProgramRun, TheDownloadWindowsErrorBoxOpensOverIt) {
    main = waitForMain();
    ASSERT_NE(main, 0u) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(x.caughtUp(main));
    const QString site = home.path() + "/site";
    ASSERT_TRUE(QDir().mkpath(site + "/download"));
    {
        QFile list(site + "/download/update.txt");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("VESK,1.2.0X\r\n");
    }
    testsupport::PythonHttpServer server(site.toStdString());
    // The server is read from the settings store at each check.
    {
        QSettings store(home.path() + "/.config/Kelmor/Vesk.conf", QSettings::IniFormat);
        store.beginGroup(screens::kUpdateGroup);
        store.setValue(screens::kUpdateHostKey, "127.0.0.1");
        store.setValue(screens::kUpdatePortKey, server.port());
    }
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(program.state(), QProcess::Running);
        ASSERT_NO_FATAL_FAILURE(menuItem(XK_h, {XK_c}));
        // The download window is the main window's dialog, the box the download window's.
        Window download = 0, box = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (Window w : windows())
                    if (x.transientFor(w) == main) download = w;
                for (Window w : windows())
                    if (download != 0 && x.transientFor(w) == download) box = w;
                return box != 0 || program.state() == QProcess::NotRunning;
            },
            kHang))
            << "no error box";
        ASSERT_NE(box, 0u) << program.readAllStandardError().toStdString();
        const auto [windowX, windowY] = x.settledPosition(download);
        const auto [boxX, boxY] = x.settledPosition(box);
        ASSERT_NE(windowX, -1) << "the program or the window manager hangs";
        ASSERT_NE(boxX, -1) << "the program or the window manager hangs";
        const auto [windowWidth, windowHeight] = x.size(download);
        const auto [boxWidth, boxHeight] = x.size(box);
        // Over the window: the box's middle lies on it.
        const int middleX = boxX + boxWidth / 2, middleY = boxY + boxHeight / 2;
        EXPECT_TRUE(middleX >= windowX && middleX < windowX + windowWidth && middleY >= windowY &&
                    middleY < windowY + windowHeight)
            << "box " << boxWidth << "x" << boxHeight << " at " << boxX << "," << boxY << ", window " << windowWidth
            << "x" << windowHeight << " at " << windowX << "," << windowY;
        if (round == 1) save(shot(box), "program-download-404-box.png");
        x.focus(box);
        x.key(box, XK_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(box); }, kHang)) << "the box stayed open";
        if (round == 1) {
            ASSERT_TRUE(x.caughtUp(download));
            save(shot(download), "program-download-404.png");
        }
        // Return closes the window.
        x.focus(download);
        x.key(download, XK_r, Mod1Mask);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(download); }, kHang)) << "the download window stayed open";
    }
}

// The desktop's log-off (interaction allowed) while the all-inputs window is open with a cell
// changed: the window asks as its Cancel asks, "Exit without saving changes?", and Cancel there
// keeps the program, the window and its edit, and cancels the log-off. Taken by the window's
// Return, the edit is in the file the next log-off saves (Auto Save on Exit).
TEST_F(ProgramInSession, ALogOffNeverDropsWhatTheAllInputsWindowHolds) {
    main = waitForMain();
    ASSERT_NE(main, 0u) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(x.caughtUp(main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().ready(); }, kHang)) << "the program never joined the session";
    SimulationFileContent before;
    ASSERT_TRUE(SimulationFileReader().read(file.toStdString(), before));
    ASSERT_GE(before.groups.count(), 1);
    ASSERT_NE(before.groups.item(1)->NumberInGroup, 37);

    // View > All Inputs: the group grid opens on the first group's Number In Group.
    std::vector<Window> known = windows();
    ASSERT_NO_FATAL_FAILURE(menuItem(XK_v, {XK_a}));
    const Window inputs = nextWindow(known);
    ASSERT_NE(inputs, 0u);
    EXPECT_EQ(x.title(inputs), "Edit Inputs");
    ASSERT_TRUE(x.caughtUp(inputs));
    x.focus(inputs);
    for (KeySym k : {XK_3, XK_7, XK_Return}) x.key(inputs, k);
    ASSERT_TRUE(x.caughtUp(inputs));

    // Log-off: the window's own question, answered Cancel.
    known = windows();
    session().askLogOff();
    const Window question = nextWindow(known);
    ASSERT_NE(question, 0u) << "the log-off asked nothing";
    EXPECT_EQ(x.transientFor(question), inputs);
    EXPECT_EQ(x.title(question), "Cancel Changes?");
    ASSERT_TRUE(x.caughtUp(question));
    save(shot(question), "program-logoff-inputs-question.png");
    x.focus(question);
    x.key(question, XK_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().answer() != testsupport::SessionManagerPeer::Answer::Pending; },
                                kHang));
    EXPECT_EQ(session().answer(), testsupport::SessionManagerPeer::Answer::Cancelled);
    EXPECT_GE(session().interactions(), 1);
    ASSERT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(shows(inputs)) << "the window and its edit went";
    EXPECT_FALSE(shows(question));

    // The window's Return takes the edit; the next log-off asks to save the simulation.
    ASSERT_TRUE(x.caughtUp(inputs));
    x.focus(inputs);
    x.key(inputs, XK_r, Mod1Mask);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(inputs); }, kHang)) << "Return left the window open";
    ASSERT_TRUE(x.caughtUp(main));
    known = windows();
    session().askLogOff();
    const Window saveQuestion = nextWindow(known);
    ASSERT_NE(saveQuestion, 0u);
    // "Auto Save on Exit" is on in a new home: the program only asks whether to quit, and saves.
    EXPECT_EQ(x.title(saveQuestion), "Confirm Exit");
    ASSERT_TRUE(x.caughtUp(saveQuestion));
    x.focus(saveQuestion);
    x.key(saveQuestion, XK_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kHang))
        << "the program did not end";
    // What it sent before it ended is read to its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().clientGone(); }, kHang));
    EXPECT_EQ(session().answer(), testsupport::SessionManagerPeer::Answer::Agreed);
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), 0) << errors;

    SimulationFileContent after;
    ASSERT_TRUE(SimulationFileReader().read(file.toStdString(), after));
    EXPECT_EQ(after.groups.item(1)->NumberInGroup, 37);
}

// File > Exit asks its question, and the desktop's log-off comes before the user answers: the
// program tells the desktop nothing until the user has. Cancel there cancels the log-off and keeps
// the program and the number typed; at the next File > Exit with a log-off coming under it, OK (or
// Yes) saves the number into the user's file and the program ends, the log-off agreed. With Auto-Save
// on Exit the question is "Confirm Exit"; without it, "Save Simulation Before Exiting?".
TEST_F(ProgramInSession, ALogOffWhileTheQuitQuestionIsUpWaitsForTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(ready());
    for (const bool withAutoSave : {true, false}) {
        SCOPED_TRACE(withAutoSave ? "Auto-Save on Exit" : "without Auto-Save");
        if (!withAutoSave) {
            // The first round ended the program: a new start, Auto-Save switched off from the File menu.
            ASSERT_NO_FATAL_FAILURE(startAfresh());
            ASSERT_NO_FATAL_FAILURE(ready());
            ASSERT_NO_FATAL_FAILURE(menuItem(XK_f, {XK_u}));
        }
        ASSERT_NO_FATAL_FAILURE(typeNumberInGroup());
        const char* title = withAutoSave ? "Confirm Exit" : "Save Simulation Before Exiting?";
        for (const KeySym answer : {XK_Escape, XK_Return}) {
            SCOPED_TRACE(answer == XK_Escape ? "Cancel" : "OK or Yes");
            std::vector<Window> known = windows();
            ASSERT_NO_FATAL_FAILURE(menuItem(XK_f, {XK_x}));
            const Window question = nextWindow(known);
            ASSERT_NE(question, 0u) << "File > Exit asked nothing";
            EXPECT_EQ(x.title(question), title);
            ASSERT_TRUE(x.caughtUp(question));

            // The log-off, under the question: the program asks to be let interact, and waits.
            known = windows();
            session().askLogOff();
            ASSERT_TRUE(QTest::qWaitFor([&] { return session().interactions() >= 1; }, kHang))
                << "the program never asked to interact";
            ASSERT_TRUE(x.caughtUp(question));
            ASSERT_TRUE(x.caughtUp(main));
            EXPECT_EQ(session().answer(), testsupport::SessionManagerPeer::Answer::Pending)
                << "the program answered the log-off before the user answered its question";
            EXPECT_FALSE(newWindow(known).has_value()) << "a second question came";
            ASSERT_EQ(program.state(), QProcess::Running);

            x.focus(question);
            x.key(question, answer);
            if (answer == XK_Escape) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return session().answer() != testsupport::SessionManagerPeer::Answer::Pending; }, kHang));
                EXPECT_EQ(session().answer(), testsupport::SessionManagerPeer::Answer::Cancelled);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(question); }, kHang));
                ASSERT_TRUE(x.caughtUp(main));
                EXPECT_EQ(program.state(), QProcess::Running);
                EXPECT_FALSE(newWindow(known).has_value()) << "the program asked again";
                EXPECT_NE(numberInGroup(file), 137);
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(endedCleanly());
            EXPECT_EQ(session().answer(), testsupport::SessionManagerPeer::Answer::Agreed);
            EXPECT_EQ(numberInGroup(file), 137);
        }
    }
}

// A log-off that lets nobody hold it up (no interaction): the program asks nothing, keeps
// everything and ends when told. The all-inputs window open with 37 typed and not taken: the 37 goes
// into the program's own copy of the simulation (which the next start opens), and into the user's
// file where Auto-Save on Exit is on; without it the user's file stays as it was. With File > Exit's
// question up when the log-off comes, the question goes unanswered and the typed number is kept all
// the same.
TEST_F(ProgramInSession, ALogOffThatLetsNobodyAskKeepsEverythingUnasked) {
    enum class Up { AllInputs, QuitQuestion };
    const struct {
        const char* name;
        bool autoSave;
        Up up;
    } cases[] = {
        {"the all-inputs window, Auto-Save on Exit", true, Up::AllInputs},
        {"the all-inputs window, without Auto-Save", false, Up::AllInputs},
        {"File > Exit's question", true, Up::QuitQuestion},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            ASSERT_NO_FATAL_FAILURE(startAfresh());
        }
        first = false;
        ASSERT_NO_FATAL_FAILURE(ready());
        if (!c.autoSave) {
            ASSERT_NO_FATAL_FAILURE(menuItem(XK_f, {XK_u}));
        }
        if (c.up == Up::AllInputs) {
            ASSERT_NE(typeIntoAllInputs({XK_3, XK_7}), 0u);
        } else {
            const Window inputs = typeIntoAllInputs({XK_3, XK_7});
            ASSERT_NE(inputs, 0u);
            x.key(inputs, XK_r, Mod1Mask);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(inputs); }, kHang));
            const std::vector<Window> before = windows();
            ASSERT_NO_FATAL_FAILURE(menuItem(XK_f, {XK_x}));
            const Window question = nextWindow(before);
            ASSERT_NE(question, 0u);
            EXPECT_EQ(x.title(question), "Confirm Exit");
        }
        const std::vector<Window> known = windows();
        session().askLogOff(false);
        // Nothing comes up while the program keeps what it holds and ends.
        bool asked = false;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                asked = asked || newWindow(known).has_value();
                return program.state() == QProcess::NotRunning;
            },
            kHang))
            << "the program did not end";
        EXPECT_FALSE(asked) << "the program asked something after the desktop had let it go";
        ASSERT_NO_FATAL_FAILURE(endedCleanly());
        EXPECT_EQ(session().answer(), testsupport::SessionManagerPeer::Answer::Agreed);
        EXPECT_EQ(session().interactions(), 0);
        EXPECT_EQ(numberInGroup(defaultSimulation()), 37);
        if (c.autoSave) {
            EXPECT_EQ(numberInGroup(file), 37);
        } else {
            EXPECT_NE(numberInGroup(file), 37);
        }
    }
}

}  // namespace
}  // namespace vesk::shell
