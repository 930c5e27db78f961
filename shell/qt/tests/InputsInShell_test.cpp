// The all-inputs window opened by the main window's "Inputs" request: modal, and the request
// returns once Return has written the edits back.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QTreeWidget>
#include <QTest>
#include <QPushButton>
#include <QTimer>

#include "ShellTestSupport.h"
#include "editors/qt/InputsWindow.h"
#include "grid/qt/GridWidget.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/frmOptions.h"
#include "editors/FeedsGrid.h"
#include "simulation/Helpers.h"
#include "WindowInput.h"
// Last: Xlib's macros clash with Qt's names.
#include "ProgramDisplay.h"

namespace vesk::shell {
namespace {

TEST(InputsInTheShell, TheInputsRequestOpensTheWindowUntilReturn) {
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    MainWindow& w = world.start();
    AnimalGroupClass* group = world.sim().currentGroup();
    ASSERT_NE(group, nullptr);

    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        auto* window = w.findChild<editors::views::InputsWindow*>();
        if (!window) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<editors::views::InputsWindow*>(top)) window = found;
        }
        ASSERT_NE(window, nullptr);
        wasModal = window->isVisible() && window->windowModality() == Qt::ApplicationModal;
        grid::Grid& grid = window->groupGrid()->grid();
        grid.setCurrent(1, 4);
        ASSERT_TRUE(grid.beginEdit());
        grid.setEditText("37");
        EXPECT_EQ(grid.commitEdit(), grid::Verdict::Accept);
        window->returnButton()->click();
    });
    w.MoveTo("Inputs");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(group->Age, 37.0f);
}

// View > All Inputs leaves the window open beside the main window; the toolbar's Inputs then
// brings that window forward with the edit typed into it, and Return stores the edit.
TEST(InputsInTheShell, TheToolbarsInputsKeepsTheEditOfTheWindowAlreadyOpen) {
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    MainWindow& w = world.start();
    AnimalGroupClass* group = world.sim().currentGroup();
    ASSERT_NE(group, nullptr);
    QAction* allInputs = w.menuAction("mnuEditSimulation");
    ASSERT_NE(allInputs, nullptr);
    allInputs->trigger();
    auto* window = dynamic_cast<editors::views::InputsWindow*>(w.screen(ScreenKind::Inputs)->widget());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    grid::Grid& grid = window->groupGrid()->grid();
    grid.setCurrent(1, 4);
    ASSERT_TRUE(grid.beginEdit());
    grid.setEditText("41");
    ASSERT_EQ(grid.commitEdit(), grid::Verdict::Accept);

    std::string seen;
    QTimer::singleShot(0, [&] {
        seen = grid.text(1, 4);
        window->returnButton()->click();
    });
    w.MoveTo("Inputs");
    EXPECT_EQ(seen, "41");
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
    EXPECT_EQ(group->Age, 41.0f);
}

// A started window in metric units over the real Edit Inputs and Options screens, shown and active;
// null where it could not be made active.
MainWindow* startWithInputsAndOptions(testing::ShellWorld& world) {
    world.registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    world.registry.add(ScreenKind::Options, screens::makeOptionsScreen);
    MainWindow& w = world.start();
    world.sim().MetricUnits = true;
    return vesk::ui::qt::testing::showActive(&w) ? &w : nullptr;
}

// View > All Inputs beside the main window: its window, once active (null otherwise).
editors::views::InputsWindow* openAllInputs(MainWindow& w) {
    w.menuAction("mnuEditSimulation")->trigger();
    auto* window = dynamic_cast<editors::views::InputsWindow*>(w.screen(ScreenKind::Inputs)->widget());
    if (window == nullptr || !QTest::qWaitForWindowActive(window)) return nullptr;
    // The window asks for the keyboard as it is shown and again once it is drawn: both are dealt
    // with, by the program and then the window manager, before the test gives the main window the
    // keyboard, which a late one would take back.
    ProgramDisplay x;
    for (int round = 0; round < 2; ++round) {
        const long mark = x.ping(static_cast<Window>(window->winId()));
        if (!QTest::qWaitFor([&] { return x.answered(mark); }, 120000) || !x.managerCaughtUp()) return nullptr;
    }
    QCoreApplication::processEvents();
    return window->isActiveWindow() ? window : nullptr;
}

// Options > Miscellaneous on the main window, and a click on "Use comma as decimal separator".
void clickDecimalComma(MainWindow& w) {
    w.menuAction("mnuMiscellaneousOptions")->trigger();
    auto* options = dynamic_cast<screens::frmOptions*>(w.screen(ScreenKind::Options)->widget());
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return options->chkEuropeSettings->isVisible(); }));
    vesk::ui::qt::testing::click(options->chkEuropeSettings);
}

// View > All Inputs beside the main window, a feed's cost typed there, the decimal comma ticked on
// the main window's Options screen: back in the window, the cost and the other numbers show with
// the comma, and Return takes the cost typed.
TEST(InputsInTheShell, TheWindowLeftOpenFollowsTheDecimalCommaTickedMeanwhile) {
    namespace input = vesk::ui::qt::testing;
    testing::ShellWorld world;
    MainWindow* shown = startWithInputsAndOptions(world);
    ASSERT_NE(shown, nullptr);
    MainWindow& w = *shown;
    auto* window = openAllInputs(w);
    ASSERT_NE(window, nullptr);
    grid::qt::GridWidget* feeds = window->feedGrid();
    const grid::Grid& fg = feeds->grid();
    ASSERT_TRUE(fg.text(0, editors::kCostRow).starts_with("Cost"));
    const std::string dm = fg.text(1, editors::kCostRow + 1);
    input::click(feeds->viewport(), feeds->cellRect(1, editors::kCostRow).center());
    input::type(window, "1.5");
    input::key(window, Qt::Key_Return);
    ASSERT_EQ(fg.text(1, editors::kCostRow), "1.50");

    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clickDecimalComma(w);
    ASSERT_EQ(world.settings().EuropeSettings, 1);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Rewritten as the window takes the activation, which may reach it after it counts as active.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fg.text(1, editors::kCostRow) == "1,50"; }))
        << fg.text(1, editors::kCostRow);
    EXPECT_EQ(fg.text(1, editors::kCostRow + 1), General::SwapDecimalSeparators(dm));
    const std::string feed = fg.text(1, 0);
    input::click(window->returnButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
    EXPECT_FLOAT_EQ(world.sim().findFeed(feed)->Cost, 1.5f);
}

// A feed's cost typed in View > All Inputs as "1.250" with the decimal comma off, the entry left open
// by a click on the main window's tree (which ends entries itself, and this one is not its screen's);
// the option ticked on Options > Miscellaneous, back to the window and Return: the entry is read as it
// was typed, 1.25 shown "1,25", and the window's Return stores 1.25.
TEST(InputsInTheShell, AnEntryLeftOpenWhileTheDecimalCommaTurnsIsReadAsItWasTyped) {
    namespace input = vesk::ui::qt::testing;
    testing::ShellWorld world;
    MainWindow* shown = startWithInputsAndOptions(world);
    ASSERT_NE(shown, nullptr);
    MainWindow& w = *shown;
    ASSERT_EQ(world.settings().EuropeSettings, 0);
    // The tree's first node, which acts on nothing.
    const auto clickTree = [&] {
        QTreeWidgetItem* root = w.tree()->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        input::click(w.tree()->viewport(), w.tree()->visualItemRect(root).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.tree()->hasFocus(); }));
    };
    clickTree();
    auto* window = openAllInputs(w);
    ASSERT_NE(window, nullptr);
    grid::qt::GridWidget* feeds = window->feedGrid();
    const grid::Grid& fg = feeds->grid();
    ASSERT_TRUE(fg.text(0, editors::kCostRow).starts_with("Cost"));
    const std::string feed = fg.text(1, 0);
    input::click(feeds->viewport(), feeds->cellRect(1, editors::kCostRow).center());
    input::type(window, "1.250");
    ASSERT_TRUE(fg.editing());
    // A click on the main window makes it the active one, as the window manager does.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clickTree();
    clickDecimalComma(w);
    ASSERT_EQ(world.settings().EuropeSettings, 1);

    // Return ends the entry, unless the window manager's handing of the keyboard between the two
    // windows has ended it already: either way after the option turned.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    input::key(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fg.editing() && fg.text(1, editors::kCostRow) == "1,25"; }))
        << fg.text(1, editors::kCostRow) << " " << fg.refusal();
    input::click(window->returnButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
    EXPECT_FLOAT_EQ(world.sim().findFeed(feed)->Cost, 1.25f);
}

}  // namespace
}  // namespace vesk::shell
