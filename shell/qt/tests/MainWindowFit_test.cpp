// The main window on the screen it opens on, with the program's own screens: a placement saved on
// a larger screen is fitted to this one, and the whole window, status bar included, is on it.
// CTest runs this on the default test display, on a 1366 x 768 display at 100 % and on a
// 2560 x 1440 display at 200 % (VESK_XVFB_SCREEN, QT_SCALE_FACTOR), the last two with a window
// manager, which the reopening case needs; the screenshots are named after the screen and scale.
#include <gtest/gtest.h>

#include <QDir>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "ui/qt/WindowFrame.h"

// Last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#include "ProgramDisplay.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;

QString shotName(const QScreen& screen, const char* what) {
    const QSize physical = screen.geometry().size() * screen.devicePixelRatio();
    return QString("%1/main-window-%2-%3x%4-%5.png")
        .arg(VESK_SCREENSHOTS)
        .arg(what)
        .arg(physical.width())
        .arg(physical.height())
        .arg(qRound(screen.devicePixelRatio() * 100));
}

// The whole window, frame and status bar included, lies on the screen's free area.
void expectOnScreen(MainWindow& w) {
    const QRect area = w.QWidget::screen()->availableGeometry();
    const QRect frame = ui::qt::framedGeometry(w);
    EXPECT_GE(frame.top(), area.top());
    EXPECT_GE(frame.left(), area.left());
    EXPECT_LE(frame.bottom(), area.bottom());
    EXPECT_LE(frame.right(), area.right());
    const QRect status(w.statusBar()->mapToGlobal(QPoint(0, 0)), w.statusBar()->size());
    EXPECT_TRUE(area.contains(status)) << "status bar at " << status.y() << "+" << status.height() << " of "
                                       << area.bottom();
    // The smallest window fits too.
    EXPECT_LE(w.minimumWidth(), area.width());
    EXPECT_LE(w.minimumHeight(), area.height());
}

struct MainWindowFit : ::testing::Test {
    MainWindowFit() {
        world.registry = ScreenRegistry();
        registerScreens(world.registry);
        world.registry.hooks = {};  // no splash, no network
        QDir().mkpath(VESK_SCREENSHOTS);
    }
    // The program started with a window of width x height pixels (at 96 dpi) in its settings.
    MainWindow& startWithStoredWindow(int left, int top, int width, int height) {
        MainWindow& w = world.start();
        ProgramSettings& s = world.settings();
        s.MainWindowState = 0;
        s.MainWindowLeft = left * 15;
        s.MainWindowTop = top * 15;
        s.MainWindowWidth = width * 15;
        s.MainWindowHeight = height * 15;
        w.presenter().applyStoredPlacement();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Under a window manager the checks below see its real frame.
        if (qEnvironmentVariableIsSet("VESK_XVFB_WM")) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !ui::qt::knownFrame(w).isNull(); }));
        }
        QCoreApplication::processEvents();
        return w;
    }

    ShellWorld world;
};

TEST_F(MainWindowFit, APlacementFromALargerScreenIsFittedToThisOne) {
    MainWindow& w = startWithStoredWindow(-40, -300, 3196, 1950);
    expectOnScreen(w);
    const QRect area = w.QWidget::screen()->availableGeometry();
    // As large as the screen allows, where the stored window was larger.
    if (area.width() < 3196) {
        EXPECT_GE(ui::qt::framedGeometry(w).width(), area.width() * 98 / 100);
    }
    EXPECT_TRUE(w.grab().save(shotName(*w.QWidget::screen(), "fitted")));
}

TEST_F(MainWindowFit, TheSmallestWindowFitsAndEveryScreenShowsInIt) {
    MainWindow& w = startWithStoredWindow(30, 20, 10, 10);
    expectOnScreen(w);
    EXPECT_EQ(w.size(), w.minimumSize());
    for (const char* button : {"Feeds", "Groups", "Reports", "Optimizer", "Options", "Parameters"}) {
        w.presenter().toolbarButtonClick(button);
        QCoreApplication::processEvents();
        expectOnScreen(w);
        EXPECT_TRUE(w.grab().save(shotName(*w.QWidget::screen(), (std::string("smallest-") + button).c_str())));
    }
    EXPECT_EQ(world.trapped, 0);
}

// Closed and started again, the window opens where it was: its frame's corner and its inside's
// size are what it saved, however large the window manager's frame is.
TEST_F(MainWindowFit, TheWindowReopensWhereItClosed) {
    ASSERT_TRUE(qEnvironmentVariableIsSet("VESK_XVFB_WM"))
        << "needs a window manager's frame: run it as CTest does, with VESK_XVFB_WM=openbox scripts/xvfb-exec";
    ProgramSettings& s = world.settings();
    s.MainWindowState = 0;
    s.MainWindowLeft = 40 * 15;
    s.MainWindowTop = 30 * 15;
    s.MainWindowWidth = 900 * 15;
    s.MainWindowHeight = 600 * 15;
    const WindowPlacement first{0, double(s.MainWindowLeft), double(s.MainWindowTop), double(s.MainWindowWidth),
                                double(s.MainWindowHeight)};
    ProgramDisplay x;
    ASSERT_TRUE(x.open());
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        world.window.reset();
        world.window = std::make_unique<MainWindow>(world.program->state, world.registry);
        MainWindow& w = *world.window;
        // As a start places the window: before it is shown and framed.
        w.presenter().applyStoredPlacement();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ui::qt::knownFrame(w).isNull(); }));
        // The window manager's moves are done once it has answered a request sent after them, and
        // the window has heard of them once it has answered a ping sent after that: round after
        // round, until a round changes the placement no more.
        WindowPlacement saved = w.windowPlacement();
        for (;;) {
            ASSERT_TRUE(x.managerCaughtUp());
            const long mark = x.ping(static_cast<Window>(w.winId()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return x.answered(mark); }, 120000));
            QCoreApplication::processEvents();
            const WindowPlacement now = w.windowPlacement();
            if (now.state == saved.state && now.left == saved.left && now.top == saved.top &&
                now.width == saved.width && now.height == saved.height)
                break;
            saved = now;
        }
        EXPECT_EQ(saved.left / 15, first.left / 15);
        EXPECT_EQ(saved.top / 15, first.top / 15);
        EXPECT_EQ(saved.width / 15, first.width / 15);
        EXPECT_EQ(saved.height / 15, first.height / 15);
        // What the exit writes is what the next start reads.
        s.MainWindowLeft = int32_t(saved.left);
        s.MainWindowTop = int32_t(saved.top);
        s.MainWindowWidth = int32_t(saved.width);
        s.MainWindowHeight = int32_t(saved.height);
    }
}

}  // namespace
}  // namespace vesk::shell
