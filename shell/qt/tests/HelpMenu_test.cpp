// The Help menu and the toolbar's Help button naming a document that nothing opens.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "basic/LineFile.h"
#include "shell/DocumentOpener.h"
#include "shell/ShellText.h"
#include "shell/qt/ShellWindows.h"

namespace {

using vesk::shell::testing::queuedWorkRan;

// Every "Menu > Item" the help documents and the README name is an item of that menu, as it reads.
TEST(HelpMenu, TheDocumentsNameTheMenuItemsThereAre) {
    vesk::shell::testing::ShellWorld world;
    world.registry.hooks.splash = nullptr;
    world.registry.hooks.updateCheck = nullptr;
    world.start();
    std::map<std::string, std::vector<std::string>> items;
    const auto plain = [](QString text) { return text.remove('&').toStdString(); };
    for (QAction* title : world.window->menuBar()->actions()) {
        if (title->menu() == nullptr) continue;
        auto& captions = items[plain(title->text())];
        for (QAction* item : title->menu()->actions())
            if (!item->isSeparator()) captions.push_back(plain(item->text()));
    }
    ASSERT_EQ(items.count("File"), 1u);
    ASSERT_EQ(items.count("Help"), 1u);

    const std::regex reference(R"(\b(File|View|Options|Help) > )");
    size_t references = 0;
    for (const char* path : {"help/Vesk_help.md", "help/Pelto_manual.md", "../README.md"}) {
        // One line, without the emphasis and quotes that set an item off.
        std::string text = std::regex_replace(vesk::basic::readFileBytes(path), std::regex(R"(\s+)"), " ");
        ASSERT_GT(text.size(), 1000u) << path << " not found or empty";
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '*' || c == '"'; }), text.end());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
            ++references;
            const std::string rest = text.substr(static_cast<size_t>(it->position() + it->length()));
            const auto& captions = items[(*it)[1].str()];
            const bool named = std::any_of(captions.begin(), captions.end(), [&](const std::string& caption) {
                return rest.rfind(caption, 0) == 0 &&
                       (rest.size() == caption.size() || !std::isalnum(static_cast<unsigned char>(rest[caption.size()])));
            });
            EXPECT_TRUE(named) << path << ": \"" << it->str() << rest.substr(0, 40) << "...\" names no item of the menu";
        }
    }
    EXPECT_GT(references, 5u);
}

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !world.prompts.messages().empty(); }, 120000));
        ASSERT_TRUE(queuedWorkRan(world));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.prompts.messages().empty(); }, 120000));
    ASSERT_TRUE(queuedWorkRan(world));
    ASSERT_EQ(world.prompts.messages().size(), 1u);
    EXPECT_EQ(world.prompts.lastMessage().text, vesk::shell::screens::DocumentOpener::addressNotOpenedText(
                                                    vesk::shell::makerWebPage(world.program->state.settings())));
    world.program->systemFolder.setOpener("true");

    // The toolbar's Help button, clicked in the window.
    world.prompts.clearRecord();
    QWidget* button = w.toolbar()->widgetForAction(w.toolbarAction("Help"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, button->mapTo(&w, button->rect().center()));
    ASSERT_TRUE(queuedWorkRan(world));
    ASSERT_EQ(world.prompts.messages().size(), 1u);
    EXPECT_EQ(world.prompts.lastMessage().text, missing("Vesk_help.pdf"));
}

}  // namespace
