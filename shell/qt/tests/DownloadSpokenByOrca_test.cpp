// What the screen reader Orca says as the update download window opens: its title, its version
// line (installed and web versions) and its status line, before its Start button. Orca runs on
// the test's own buses with its speech logged (OrcaSpeech). CTest runs it under scripts/a11y-exec.
#include <gtest/gtest.h>

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "OrcaSpeech.h"
#include "ShellTestSupport.h"
#include "shell/qt/ShellWindows.h"

namespace vesk::shell {
namespace {

using ui::qt::testing::OrcaSpeech;

TEST(DownloadSpokenByOrca, OpeningTheWindowSaysItsVersionsAndStatus) {
    testing::ShellWorld world;
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
        << "no accessibility bus: run under scripts/a11y-exec";
    QWidget main;
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    OrcaSpeech orca;
    ASSERT_TRUE(orca.start()) << orca.error().toStdString();

    // Two ways a window opens: taking the keyboard itself, or with its Start button given the
    // focus before the window manager makes it active; both are read with their lines.
    for (const bool startFocusedFirst : {false, true}) {
        SCOPED_TRACE(startFocusedFirst ? "Start focused first" : "window first");
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        const int m = orca.mark();
        screens::frmWebUpdate download(testing::testDownload(world), &main);
        download.presenter().status = startFocusedFirst ? "Connected" : "Contacting Server...";
        download.showState();
        download.show();
        if (startFocusedFirst) download.cmdStart->setFocus();
        download.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&download));
        const QString status = QRegularExpression::escape(QString::fromStdString(download.presenter().status));
        const int at = orca.waitFor(QRegularExpression("^Vesk WebUpdate dialog .*Installed version: 1\\.0\\.0\\. "
                                                       "Web version: 1\\.2\\.30\\. .*Status: " + status),
                                    m);
        EXPECT_GE(at, 0) << orca.said(m);
        // Before the window goes, Orca has come to its button: nothing of this window is left to read.
        EXPECT_GE(orca.waitFor(QRegularExpression("^Start push button"), m), 0) << orca.said(m);
    }
}

}  // namespace
}  // namespace vesk::shell
