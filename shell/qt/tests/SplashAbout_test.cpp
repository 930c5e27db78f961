// The splash countdown on a clock the test moves, its closing by key and click, the splash over
// the main window at start-up, the platform box, and the About box's buttons: the help document,
// the web page and System Information found on PATH. Input goes to the top-level windows.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "../../../libs/brenix/tests/support/started_programs.h"
#include "ShellTestSupport.h"
#include "shell/ShellText.h"
#include "shell/qt/ShellWindows.h"
#include "ui/qt/WindowFrame.h"

namespace vesk::shell::screens {
namespace {

namespace fs = std::filesystem;

void screenshot(const QPixmap& p, const char* name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    p.save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
}

// Shows a top-level window and waits until it can take input.
void showWindow(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

// A click on a widget, delivered to its top-level window as X delivers it.
void click(QWidget* target) {
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
}

TEST(Splash, CountsDownTwentySecondsAndAClickOnTheBarStartsAgain) {
    shell::testing::ensureApp();
    int64_t now = 0;
    frmSplash splash("Disclaimer text", [&] { return now; });
    showWindow(splash);
    screenshot(splash.grab(), "splash");
    EXPECT_EQ(splash.lblVersion->text().toStdString(), "Version 1.0.0");
    splash.tick();
    EXPECT_EQ(splash.ProgressBar1->value(), 20);
    now = 15'000;
    splash.tick();
    EXPECT_EQ(splash.ProgressBar1->value(), 5);
    click(splash.ProgressBar1);  // 20 seconds from here
    now = 34'500;
    splash.tick();
    EXPECT_EQ(splash.ProgressBar1->value(), 1);
    EXPECT_TRUE(splash.isVisible());
    now = 35'000;
    splash.tick();
    EXPECT_EQ(splash.ProgressBar1->value(), 0);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST(Splash, AnyKeyOrAClickOnTheTextCloses) {
    shell::testing::ensureApp();
    frmSplash byKey("Disclaimer text");
    showWindow(byKey);
    QTest::keyClick(byKey.windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(byKey.isVisible());
    frmSplash byClick("Disclaimer text");
    showWindow(byClick);
    click(byClick.lblDisclaimer);
    EXPECT_FALSE(byClick.isVisible());
}

// At start-up the main window comes first and the splash lies over it, in front, until a key.
TEST(Splash, TheMainWindowIsShownFirstAndTheSplashOverIt) {
    qunsetenv(kNoSplashVariable);
    shell::testing::ShellWorld world;
    installShellWindows(world.registry.hooks);
    world.registry.hooks.updateCheck = nullptr;  // no network here
    bool seen = false, mainVisible = false, overMain = false, inFront = false;
    // Looks at the splash once it has the keyboard, while start-up waits on it.
    QObject watch;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &watch, [&] {
        auto* splash = dynamic_cast<frmSplash*>(QApplication::activeModalWidget());
        if (!splash || seen) return;
        seen = true;
        QWidget* main = world.window.get();
        mainVisible = main->isVisible();
        overMain = splash->parentWidget() == main && ui::qt::framedGeometry(*main).contains(splash->geometry().center()) &&
                   splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // What the screen shows where the splash is: the splash, not the window under it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(splash));
        QScreen* screen = splash->screen();
        const QRect r = splash->geometry();
        const QImage own = splash->grab().toImage();
        const QPoint at = splash->lblVersion->mapTo(splash, splash->lblVersion->rect().center());
        inFront = QTest::qWaitFor(
            [&] {
                const QImage shown = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
                return !shown.isNull() && shown.pixel(at) == own.pixel(at);
            },
            120000);
        const QRect view = QRect(0, 0, 1366, 768).translated(r.center() - QPoint(683, 384)).intersected(screen->geometry());
        screenshot(screen->grabWindow(0, view.x(), view.y(), view.width(), view.height()), "splash_over_main_window");
        QTest::keyClick(splash->windowHandle(), Qt::Key_Space);
    });
    world.start();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(mainVisible);
    EXPECT_TRUE(overMain);
    EXPECT_TRUE(inFront);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(world.window->isVisible());
}

TEST(Splash, PlatformBoxNamesTheSystemItsKernelAndWordSize) {
    shell::testing::ensureApp();
    const std::string text = platformText();
    EXPECT_EQ(text.rfind(QSysInfo::prettyProductName().toStdString() + "\r\nversion " +
                             QSysInfo::kernelVersion().toStdString() + "\r\n",
                         0),
              0u);
    EXPECT_TRUE(text.ends_with(" bit processor"));
}

struct AboutTest : ::testing::Test {
    AboutTest() {
        world.start();
        world.program->systemFolder.setOpener("true");
    }
    shell::testing::ShellWorld world;
    UpdateChecker checker;
    DocumentOpener opener{world.program->systemFolder, world.prompts, world.program->eventPump.workPoster()};
};

TEST_F(AboutTest, HelpNamesAMissingGuideTheWebButtonNeedsAServerAndReturnCloses) {
    frmAbout about(world.program->state, checker, opener, world.window.get());
    showWindow(about);
    screenshot(about.grab(), "about");
    EXPECT_EQ(about.lblVersion->text().toStdString(), "Version 1.0.0");
    click(about.Command3);  // no guide beside the test program
    const std::string guide = (fs::path(QCoreApplication::applicationDirPath().toStdString()) / "Vesk_help.pdf").string();
    EXPECT_EQ(world.prompts.lastMessage().text, "The file \"" + guide + "\" does not exist.");
    // The web page is on the update server: without one the box says where to set it.
    world.program->state.settings().UpdateHost.clear();
    click(about.Command2);
    ASSERT_EQ(world.prompts.messages().size(), 2u);
    EXPECT_EQ(world.prompts.lastMessage().text, kNoWebPageText);
    // With one, the page is handed to the opener without a word, even once the opener has ended.
    world.program->systemFolder.setOpener("true");
    world.program->state.settings().UpdateHost = "updates.example.org";
    const std::vector<pid_t> before = testsupport::startedPrograms();
    click(about.Command2);
    ASSERT_TRUE(shell::testing::startedProgramsEnded(world, before));
    EXPECT_EQ(world.prompts.messages().size(), 2u);
    QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

// Web with no browser to start: the message names the address, as Help > Vesk website does.
TEST_F(AboutTest, TheWebButtonNamesTheAddressWhenNoBrowserStarts) {
    world.program->state.settings().UpdateHost = "updates.example.org";
    world.program->systemFolder.setOpener("/nonexistent/vesk-no-browser");
    frmAbout about(world.program->state, checker, opener, world.window.get());
    showWindow(about);
    world.prompts.clearRecord();
    click(about.Command2);
    ASSERT_EQ(world.prompts.messages().size(), 1u);
    EXPECT_EQ(world.prompts.lastMessage().text,
              DocumentOpener::addressNotOpenedText(makerWebPage(world.program->state.settings())));
}

// System Information starts the first of the common programs found on PATH, without a shell;
// with none there, the box says that it is unavailable.
TEST_F(AboutTest, SystemInformationStartsAProgramFoundOnPathOrSaysItIsUnavailable) {
    QTemporaryDir bin;
    const fs::path folder = bin.path().toStdString();
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char* name;
        std::vector<std::string> installed;  // fake programs on PATH
        const char* started;                  // the one that must run, or nullptr
    };
    const Case cases[] = {
        {"none installed", {}, nullptr},
        {"one desktop's monitor", {"xfce4-taskmanager"}, "xfce4-taskmanager"},
        {"the system-information program before a monitor", {"gnome-system-monitor", "hardinfo"}, "hardinfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string& name : c.installed) {
            const fs::path program = folder / name;
            const std::string ran = (folder / ("ran-" + name)).string();
            std::ofstream(program) << "#!/bin/sh\nPATH=/usr/bin:/bin\necho \"$#\" > \"" << ran << ".tmp\" && mv \"" << ran << ".tmp\" \"" << ran
                                   << "\"\n";
            fs::permissions(program, fs::perms::owner_all);
        }
        qputenv("PATH", QByteArray::fromStdString(folder.string()));
        world.prompts.clearRecord();
        std::vector<pid_t> started;
        {
            frmAbout about(world.program->state, checker, opener, world.window.get());
            showWindow(about);
            click(about.cmdSysInfo);
            started = testsupport::startedPrograms();
        }
        qputenv("PATH", path);
        // Every program the click started has ended, so none ran that left no record.
        ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::waitEnded(started, 0); }, 120000));
        if (!c.started) {
            EXPECT_EQ(world.prompts.lastMessage().text, "System Information is unavailable at this time");
            EXPECT_EQ(world.prompts.lastMessage().title, "");
            continue;
        }
        EXPECT_TRUE(world.prompts.messages().empty());
        const fs::path ran = folder / (std::string("ran-") + c.started);
        ASSERT_TRUE(fs::exists(ran)) << c.started << " did not run";
        std::ifstream in(ran);
        std::string arguments;
        std::getline(in, arguments);
        EXPECT_EQ(arguments, "0");
        for (const std::string& name : c.installed)
            if (name != c.started) {
                EXPECT_FALSE(fs::exists(folder / ("ran-" + name))) << name;
            }
    }
}

}  // namespace
}  // namespace vesk::shell::screens
