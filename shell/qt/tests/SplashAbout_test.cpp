// The splash countdown on a clock the test moves, its closing by key and click, the platform box,
// and the About box's buttons.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

#include "ShellTestSupport.h"
#include "shell/qt/ShellWindows.h"

namespace vesk::shell::screens {
namespace {

void screenshot(QWidget& w, const char* name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    w.grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
}

TEST(Splash, CountsDownTwentySecondsAndAClickOnTheBarStartsAgain) {
    shell::testing::ensureApp();
    int64_t now = 0;
    frmSplash splash("Disclaimer text", [&] { return now; });
    splash.show();
    screenshot(splash, "splash");
    EXPECT_EQ(splash.lblVersion->text().toStdString(), "Version 1.0.0");
    splash.tick();
    EXPECT_EQ(splash.ProgressBar1->value(), 20);
    now = 15'000;
    splash.tick();
    EXPECT_EQ(splash.ProgressBar1->value(), 5);
    QTest::mouseClick(splash.ProgressBar1, Qt::LeftButton);  // 20 seconds from here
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
    byKey.show();
    QTest::keyClick(&byKey, Qt::Key_Space);
    EXPECT_FALSE(byKey.isVisible());
    frmSplash byClick("Disclaimer text");
    byClick.show();
    QTest::mouseClick(byClick.lblDisclaimer, Qt::LeftButton);
    EXPECT_FALSE(byClick.isVisible());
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

TEST(About, ButtonsOpenThePageAndTheGuideAndReturnCloses) {
    shell::testing::ShellWorld world;
    world.start();
    auto& folders = world.program->systemFolder;
    folders.setOpener("true");
    UpdateChecker checker;
    frmAbout about(world.program->state, checker, world.window.get());
    about.show();
    screenshot(about, "about");
    EXPECT_EQ(about.lblVersion->text().toStdString(), "Version 1.0.0");
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    EXPECT_EQ(world.prompts.lastMessage().text, "System Information is unavailable at this time");
    QTest::mouseClick(about.Command3, Qt::LeftButton);  // no guide next to the test: nothing happens
    QTest::mouseClick(about.Command2, Qt::LeftButton);
    EXPECT_EQ(world.prompts.messages().size(), 1u);
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace vesk::shell::screens
