// The Help menu and the toolbar's Help button naming a document that nothing opens.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "shell/DocumentOpener.h"
#include "shell/ShellText.h"
#include "shell/qt/ShellWindows.h"

namespace {

// Help > "Pelto 5.0 manual", Help > "Vesk quick guide" and the toolbar's Help button, with no
// document beside the test program: each says so, naming the file's full path.
TEST(HelpMenu, ADocumentThatIsNotThereIsNamed) {
    vesk::shell::testing::ShellWorld world;
    vesk::shell::screens::installShellWindows(world.registry.hooks);
    world.registry.hooks.splash = nullptr;
    world.registry.hooks.updateCheck = nullptr;
    world.start();
    world.program->systemFolder.setOpener("true");
    vesk::shell::MainWindow& w = *world.window;
    // Wide enough for every toolbar button (the offscreen screen fits the window to 800 pixels).
    w.resize(1100, 720);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
    auto missing = [&](const char* name) {
        return "The file \"" + (folder / name).string() + "\" does not exist.";
    };

    // The keyboard opens the Help menu on its first item, the quick guide, which Return takes; the
    // manual is picked by its access key.
    struct Case {
        std::vector<Qt::Key> keys;
        const char* file;
    };
    for (const Case& c : {Case{{Qt::Key_P}, "Pelto_manual.pdf"}, Case{{Qt::Key_Return}, "Vesk_help.pdf"}}) {
        SCOPED_TRACE(c.file);
        world.prompts.clearRecord();
        QTest::keyClick(w.windowHandle(), Qt::Key_H, Qt::AltModifier);
        QMenu* help = w.menu("mnuHelp");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        for (Qt::Key key : c.keys) QTest::keyClick(help->windowHandle(), key);
        // The menu runs its item once it has closed.
        for (int i = 0; i < 200 && world.prompts.messages().empty(); ++i) QTest::qWait(10);
        ASSERT_EQ(world.prompts.messages().size(), 1u);
        EXPECT_EQ(world.prompts.lastMessage().text, missing(c.file));
    }

    // Help > Vesk website with no browser to start: the message names the address (the page is
    // on the update server, so one is set).
    world.program->state.settings().UpdateHost = "updates.example.org";
    world.program->systemFolder.setOpener("/nonexistent/vesk-no-browser");
    world.prompts.clearRecord();
    QTest::keyClick(w.windowHandle(), Qt::Key_H, Qt::AltModifier);
    QMenu* help = w.menu("mnuHelp");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // The website is the item below the quick guide, which the menu opens on.
    QTest::keyClick(help->windowHandle(), Qt::Key_Down);
    QTest::keyClick(help->windowHandle(), Qt::Key_Return);
    for (int i = 0; i < 200 && world.prompts.messages().empty(); ++i) QTest::qWait(10);
    ASSERT_EQ(world.prompts.messages().size(), 1u);
    EXPECT_EQ(world.prompts.lastMessage().text, vesk::shell::screens::DocumentOpener::addressNotOpenedText(
                                                    vesk::shell::makerWebPage(world.program->state.settings())));
    world.program->systemFolder.setOpener("true");

    // The toolbar's Help button, clicked in the window.
    world.prompts.clearRecord();
    QWidget* button = w.toolbar()->widgetForAction(w.toolbarAction("Help"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, button->mapTo(&w, button->rect().center()));
    ASSERT_EQ(world.prompts.messages().size(), 1u);
    EXPECT_EQ(world.prompts.lastMessage().text, missing("Vesk_help.pdf"));
}

}  // namespace
