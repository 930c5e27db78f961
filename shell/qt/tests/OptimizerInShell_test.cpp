// The Optimizer screen inside the main window: reached through the switcher, set up on entry,
// a run from its button, where the user is after its message, and its factors stored when the
// user moves on.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "BoxAnswers.h"
#include "OptimizerFixtures.h"
#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/OptimizerScreen.h"
#include "optimizer/qt/frmOptimizer.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/InputsWindow.h"
#include "simulation/SimulationFile.h"
#include "shell/qt/frmOptions.h"
#include "shell/qt/ProgramTree.h"
#include "simulation/DataFiles.h"
#include "simulation/Defaults.h"
#include "basic/NumberText.h"
#include "simulation/Helpers.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::optimizer_ui::qt {
namespace {

using shell::ScreenKind;

// What has the focus, for a failure's message.
const char* focusedClass() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget";
}

// A lactating dairy cow on the engine tests' feeds, the current group of the world.
AnimalGroupClass& addCow(shell::testing::ShellWorld& world) {
    Simulation& sim = world.sim();
    sim.MetricUnits = true;
    sim.DryMatterBasis = true;
    FeedCollection feeds = vesk::testing::loadFeeds();
    for (auto it = feeds.begin(); it != feeds.end(); ++it) sim.addFeed(*it);
    auto cow = General::DefaultAnimalGroup(sim);
    cow->Name = "Cow";
    General::SetDefaultsByAnimalType(*cow, "Lactating Dairy Cow");
    cow->FBW = cow->SBW / 0.96f;
    cow->QtyFed.item("Corn Silage") = 8, cow->QtyFed.item("Alfalfa Haylage") = 4;
    cow->QtyFed.item("Ground Corn") = 5, cow->QtyFed.item("Soybean Meal 48") = 2.2f;
    cow->QtyFed.item("Limestone") = 0.15f;
    for (float* low : {&cow->Low_ME, &cow->Low_MP, &cow->Low_eNDF, &cow->Low_Ca, &cow->Low_P, &cow->Low_DMI})
        *low = 0.9f;
    for (float* up : {&cow->Up_ME, &cow->Up_MP, &cow->Up_eNDF, &cow->Up_Ca, &cow->Up_P, &cow->Up_DMI}) *up = 1.5f;
    cow->Low_RNR = cow->Low_RPR = cow->Low_NDF = cow->Low_MET = cow->Low_LYS = 0;
    cow->Up_RNR = cow->Up_RPR = cow->Up_NDF = cow->Up_MET = cow->Up_LYS = 99.99f;
    sim.AnimalGroupsCollection.add(cow, "Cow");
    sim.CurrentGroupName = "Cow";
    EXPECT_EQ(General::GroupOutputComputations(sim, world.settings(), world.program->state.engine, "Cow", ""), "OK");
    return *cow;
}

// A started window over the optimizer's real screen, 1280 x 860, shown and active; null where it
// could not be made active.
shell::MainWindow* startShownOnTheOptimizer(shell::testing::ShellWorld& world) {
    world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
    shell::MainWindow& window = world.start();
    window.resize(1280, 860);
    return ui::qt::testing::showActive(&window) ? &window : nullptr;
}

// An entry into a cell through the grid's edit protocol, as the window's keys make it.
void enter(grid::Grid& g, int row, int col, const char* text) {
    g.setCurrent(row, col);
    ASSERT_TRUE(g.beginEdit(text));
    ASSERT_EQ(g.commitEdit(), grid::Verdict::Accept) << g.refusal();
}

// The step search's set-up of the refusal cases: MEI the one constraint, ground corn searched
// from 4 kg/d in steps of 0.5.
void searchCornForMEI(OptimizerPresenter& f) {
    f.DropOnConstraintGrid("MEI");
    grid::Grid& feeds = f.grdFeeds;
    for (int i = 1; i < feeds.rows(); ++i)
        if (feeds.text(i, 0) == "Ground Corn") enter(feeds, i, 2, "4"), enter(feeds, i, 4, "0.5");
}

// The cow's Optimizer screen in a started window, with the step search's tab, which the settings
// show; `prepare`, where given, changes the cow and the simulation first.
frmOptimizer* openOnTheCow(shell::testing::ShellWorld& world, shell::MainWindow& window,
                           const std::function<void(AnimalGroupClass&)>& prepare = {}) {
    AnimalGroupClass& cow = addCow(world);
    world.settings().ShowIterativeOptimizer = true;
    if (prepare) prepare(cow);
    EXPECT_EQ(window.MoveTo("Optimizer"), "OK");
    return window.findChild<frmOptimizer*>();
}

// The same, turned to the step search's tab; the search runs on `threads` threads (0: every core).
frmOptimizer* openStepSearch(shell::testing::ShellWorld& world, shell::MainWindow& window, int threads = 0,
                             const std::function<void(AnimalGroupClass&)>& prepare = {}) {
    auto* view = openOnTheCow(world, window, prepare);
    if (view == nullptr) return nullptr;
    view->presenter().searchThreads = threads;
    QTabBar* tabs = view->optTabs->tabBar();
    ui::qt::testing::click(tabs, tabs->tabRect(1).center());
    EXPECT_EQ(view->presenter().currentTab(), 1);
    return view;
}

TEST(OptimizerInShell, TheSwitcherShowsTheScreenAndARunWorksThere) {
    shell::testing::ShellWorld world;
    world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
    shell::MainWindow& window = world.start();
    window.resize(1280, 860);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    AnimalGroupClass* cow = &addCow(world);

    EXPECT_EQ(window.MoveTo("Optimizer"), "OK");
    EXPECT_TRUE(world.flags().OptimizerScreenActive);
    auto* view = window.findChild<frmOptimizer*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    QTest::mouseClick(view->cmdLPOptimize, Qt::LeftButton);
    // QTRY_* reports to QTest, not to GoogleTest: wait, then assert.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning(); }, 60000));
    ASSERT_FALSE(world.prompts.messages().empty());
    EXPECT_EQ(world.prompts.messages().front().title, "Optimizer Successful");
    QDir().mkpath(VESK_SCREENSHOTS);
    window.grab().save(QString(VESK_SCREENSHOTS) + "/optimizer-in-main-window.png");

    // Leaving stores the constraint grid's factors in the group.
    EXPECT_EQ(window.MoveTo("Parameters"), "OK");
    EXPECT_FLOAT_EQ(cow->Up_ME, 1.5f);
    EXPECT_FLOAT_EQ(cow->Low_NDF, 0);
    EXPECT_FLOAT_EQ(cow->Up_NDF, 99.99f);
}

// Run Optimization by keys: after the result's message the user is back on the button, not
// wherever the Cancel button, hidden as the run ended, passed the focus.
TEST(OptimizerInShell, AfterARunsMessageTheUserIsBackOnRunOptimization) {
    ui::QtPrompts boxes;
    shell::testing::ShellWorld world({}, &boxes);
    world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
    shell::MainWindow& window = world.start();
    boxes.setParent(&window);
    window.resize(1280, 860);
    ASSERT_TRUE(ui::qt::testing::showActive(&window));
    addCow(world);
    ASSERT_EQ(window.MoveTo("Optimizer"), "OK");
    auto* view = window.findChild<frmOptimizer*>();
    ASSERT_NE(view, nullptr);
    view->cmdLPOptimize->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->cmdLPOptimize->hasFocus(); }));
    ui::qt::testing::BoxAnswers answers;
    ui::qt::testing::key(&window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning() && !answers.titles.empty(); }, 60000));
    EXPECT_EQ(answers.titles.front(), "Optimizer Successful");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view->cmdLPOptimize; }))
        << "focus on " << focusedClass();
}

// Ctrl+A in a step-search constraint cell, on the cell or while a bound is typed, saves nothing and
// leaves the window on its file: the key is the grid's, never the main window's Save Simulation As
// (which once saved the simulation as "1.5.vsks", the bound being typed, and went on in that file).
TEST(OptimizerInShell, CtrlAInAConstraintCellSavesNothing) {
    shell::testing::ShellWorld world;
    world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
    shell::MainWindow& window = world.start();
    window.resize(1280, 860);
    ASSERT_TRUE(ui::qt::testing::showActive(&window));
    frmOptimizer* view = openStepSearch(world, window);
    ASSERT_NE(view, nullptr);
    view->presenter().DropOnConstraintGrid("MEI");
    grid::qt::GridWidget* g = view->grdConstraints;
    const grid::Grid& c = g->grid();
    ASSERT_EQ(c.text(1, 0), "MEI");
    // Where Save As would have written, had its dialog been answered.
    const std::filesystem::path saved = world.home->documents() / "1.5.vsks";
    world.prompts.queueFile(saved.string());
    const std::string fileName = world.sim().SimulationFileName;
    const QString caption = window.windowTitle();
    const std::string min = c.text(1, 2);

    ui::qt::testing::click(g->viewport(), g->cellRect(1, 2).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
    ui::qt::testing::type(&window, "1.5");
    ASSERT_NE(g->lineEditor(), nullptr);
    ui::qt::testing::key(&window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g->lineEditor()->selectedText(), "1.5");
    ui::qt::testing::key(&window, Qt::Key_Escape);
    ASSERT_EQ(g->editor(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
    ui::qt::testing::key(&window, Qt::Key_A, Qt::ControlModifier);
    ui::qt::testing::key(&window, Qt::Key_Right);
    ui::qt::testing::key(&window, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(ui::qt::testing::runQueued());

    EXPECT_TRUE(world.prompts.fileDialogs().empty());
    EXPECT_EQ(world.prompts.pendingAnswers(), 1u);
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(world.sim().SimulationFileName, fileName);
    EXPECT_EQ(window.windowTitle(), caption);
    EXPECT_EQ(c.text(1, 2), min);
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().title;
}

// A step search bound typed by keys as the user's country writes it is the number its cell shows
// and the search reads: with the decimal comma, a Total Dietary MP Min of "2.466" is 2466 g, not
// 2.466; "1 200" is 1200 with the option off and on.
TEST(OptimizerInShell, ABoundIsReadAsTheUsersCountryWritesIt) {
    const struct {
        bool europe;
        const char* typed;
        const char* shown;
        float min;
    } cases[] = {{true, "2.466", "2466,00", 2466}, {false, "1 200", "1200.00", 1200}, {true, "1 200", "1200,00", 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.europe ? ", option on" : ", option off"));
        shell::testing::ShellWorld world;
        world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
        shell::MainWindow& window = world.start();
        window.resize(1280, 860);
        world.settings().EuropeSettings = c.europe ? 1 : 0;
        ASSERT_TRUE(ui::qt::testing::showActive(&window));
        frmOptimizer* view = openStepSearch(world, window);
        ASSERT_NE(view, nullptr);
        OptimizerPresenter& f = view->presenter();
        f.DropOnConstraintGrid("Total Dietary MP");
        grid::qt::GridWidget* g = view->grdConstraints;
        const grid::Grid& cells = g->grid();
        ASSERT_EQ(cells.text(1, 0), "Total Dietary MP");
        // The Max first, above any Min typed here.
        for (const auto& [col, typed] : {std::pair{3, "9999"}, std::pair{2, c.typed}}) {
            ui::qt::testing::click(g->viewport(), g->cellRect(1, col).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus() && cells.col() == col; }));
            ui::qt::testing::type(&window, typed);
            ui::qt::testing::key(&window, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return g->lineEditor() == nullptr; }))
                << g->refusalLine()->text().toStdString();
        }
        EXPECT_EQ(cells.text(1, 2), c.shown);
        ASSERT_EQ(f.bfConstraints().size(), 1u);
        EXPECT_EQ(f.bfConstraints()[0].Min, c.min);
    }
}

// A bound refused stops whatever would use the grid, by any way it is given, until it is set right:
// "at most" typed below the filled Min and ended by Return is refused, saying why under the grid;
// a click on Run Optimization, its access key and Save As then ask nothing, write nothing and bring
// the user back to the entry; a click on another cell keeps the keys there; Escape puts the bound
// back. Typed in the order the rule asks (the Min lowered first), the bounds are what the run uses,
// the Max ended by the click on Run itself, and the ration found meets them.
TEST(OptimizerInShell, ARefusedBoundStopsTheRunAndTheSaveUntilItIsSet) {
    shell::testing::ShellWorld world;
    world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
    shell::MainWindow& window = world.start();
    window.resize(1280, 860);
    ASSERT_TRUE(ui::qt::testing::showActive(&window));
    frmOptimizer* view = openStepSearch(world, window);
    ASSERT_NE(view, nullptr);
    AnimalGroupClass& cow = *world.sim().currentGroup();
    OptimizerPresenter& f = view->presenter();
    searchCornForMEI(f);
    grid::qt::GridWidget* g = view->grdConstraints;
    const grid::Grid& c = g->grid();
    const auto text = [&](double v) { return General::FormatValue(static_cast<float>(v), "0.00", world.settings()); };
    const std::string min = c.text(1, 2), max = c.text(1, 3);
    const std::string atMost = text(cow.MEI * 0.8), atLeast = text(cow.MEI * 0.5), upTo = text(cow.MEI * 1.5);
    std::vector<float> before;
    for (int i = 1; i <= cow.QtyFed.count(); ++i) before.push_back(cow.QtyFed.item(i));
    const auto ration = [&] {
        std::vector<float> r;
        for (int i = 1; i <= cow.QtyFed.count(); ++i) r.push_back(cow.QtyFed.item(i));
        return r;
    };
    const std::filesystem::path saved = world.home->documents() / "refused.vsks";
    world.prompts.queueFile(saved.string());
    const std::string why = "Max " + atMost + " is below this row's Min " + min + ": lower the Min first.";
    const auto stillRefused = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(c.editing());
        ASSERT_NE(g->lineEditor(), nullptr);
        EXPECT_EQ(g->lineEditor()->text().toStdString(), atMost);
        EXPECT_TRUE(g->refusalLine()->isVisible());
        EXPECT_EQ(g->refusalLine()->text().toStdString(), why + " Escape puts back " + max + ".");
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->lineEditor() && g->lineEditor()->hasFocus(); }))
            << "the keys are back on the entry";
        EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().title;
        EXPECT_TRUE(world.prompts.fileDialogs().empty());
        EXPECT_FALSE(view->jobRunning());
        EXPECT_EQ(ration(), before);
        EXPECT_EQ(c.text(1, 3), max);
    };

    ui::qt::testing::click(g->viewport(), g->cellRect(1, 3).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
    ui::qt::testing::type(&window, QString::fromStdString(atMost));
    ui::qt::testing::key(&window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(stillRefused("Return"));
    QDir().mkpath(VESK_SCREENSHOTS);
    window.grab().save(QString(VESK_SCREENSHOTS) + "/optimizer-refused-bound.png");
    ui::qt::testing::click(view->cmdOptimize);
    ASSERT_NO_FATAL_FAILURE(stillRefused("a click on Run Optimization"));
    // The access key presses the button at once and lets it go, clicking it, a moment later.
    ui::qt::testing::key(&window, Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->cmdOptimize->isDown(); }));
    ASSERT_NO_FATAL_FAILURE(stillRefused("Alt+R"));
    window.menuAction("mnuSaveAs")->trigger();
    ASSERT_NO_FATAL_FAILURE(stillRefused("Save As"));
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(window.MoveTo("Parameters"), "Optimizer");
    ASSERT_NO_FATAL_FAILURE(stillRefused("another screen"));
    ui::qt::testing::click(g->viewport(), g->cellRect(1, 2).center());
    ASSERT_NO_FATAL_FAILURE(stillRefused("a click on the Min"));
    EXPECT_EQ(c.col(), 3);
    ui::qt::testing::key(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->editor() == nullptr; }));
    EXPECT_EQ(c.text(1, 3), max);
    EXPECT_FALSE(g->refusalLine()->isVisible());

    // The Min lowered first, then the Max, which the click on Run ends.
    ui::qt::testing::click(g->viewport(), g->cellRect(1, 2).center());
    ui::qt::testing::type(&window, QString::fromStdString(atLeast));
    ui::qt::testing::key(&window, Qt::Key_Return);
    ui::qt::testing::click(g->viewport(), g->cellRect(1, 3).center());
    ui::qt::testing::type(&window, QString::fromStdString(upTo));
    ASSERT_TRUE(c.editing());
    world.prompts.queueAnswer(ui::Answer::OK);
    ui::qt::testing::click(view->cmdOptimize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning() && !world.prompts.messages().empty(); }, 60000));
    EXPECT_EQ(world.prompts.messages()[0].title, "Begin Optimizer?");
    EXPECT_FALSE(c.editing());
    EXPECT_EQ(c.text(1, 2), atLeast);
    EXPECT_EQ(c.text(1, 3), upTo);
    EXPECT_FALSE(g->refusalLine()->isVisible());
    const double finalValue = basic::Val(c.text(1, 4));
    EXPECT_GE(finalValue, basic::Val(atLeast)) << c.text(1, 4);
    EXPECT_LE(finalValue, basic::Val(upTo)) << c.text(1, 4);
    EXPECT_EQ(c.text(1, 4), text(cow.MEI)) << "the group holds the ration the grid reports";
}

// The Linear tab's grids stop a run and a save the same way: a feed's Max typed below its Min, and a
// factor beyond 10000 %; once set right, Save As writes the factor the grid shows.
TEST(OptimizerInShell, TheLinearTabsRefusalsStopItsRunAndTheSave) {
    shell::testing::ShellWorld world;
    shell::MainWindow* shown = startShownOnTheOptimizer(world);
    ASSERT_NE(shown, nullptr);
    shell::MainWindow& window = *shown;
    AnimalGroupClass& cow = addCow(world);
    ASSERT_EQ(window.MoveTo("Optimizer"), "OK");
    auto* view = window.findChild<frmOptimizer*>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->presenter().currentTab(), 0);
    const std::vector<float> before = [&] {
        std::vector<float> r;
        for (int i = 1; i <= cow.QtyFed.count(); ++i) r.push_back(cow.QtyFed.item(i));
        return r;
    }();
    const auto typeInto = [&](grid::qt::GridWidget* g, int row, int col, const char* typed) {
        ui::qt::testing::click(g->viewport(), g->cellRect(row, col).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->hasFocus() || g->editor() != nullptr; }));
        ui::qt::testing::type(&window, typed);
        ui::qt::testing::key(&window, Qt::Key_Return);
    };

    grid::qt::GridWidget* feeds = view->grdLPFeeds;
    int silage = 0;
    for (int i = 1; i < feeds->grid().rows(); ++i)
        if (feeds->grid().text(i, 0) == "Corn Silage") silage = i;
    ASSERT_GT(silage, 0);
    typeInto(feeds, silage, 2, "3");
    ASSERT_EQ(feeds->grid().text(silage, 2), "3.00");
    typeInto(feeds, silage, 3, "2");
    ASSERT_TRUE(feeds->grid().editing());
    EXPECT_EQ(feeds->refusalLine()->text().toStdString(),
              "Max 2 is below this row's Min 3.00: lower the Min first. Escape puts back " +
                  feeds->grid().text(silage, 3) + ".");
    ui::qt::testing::click(view->cmdLPOptimize);
    ASSERT_TRUE(ui::qt::testing::runQueued());
    EXPECT_FALSE(view->jobRunning());
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().title;
    std::vector<float> after;
    for (int i = 1; i <= cow.QtyFed.count(); ++i) after.push_back(cow.QtyFed.item(i));
    EXPECT_EQ(after, before);
    ui::qt::testing::key(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feeds->editor() == nullptr; }));

    // Dry Matter Intake's Upper Factor: 20000 refused; Save As asks for no file.
    grid::qt::GridWidget* factors = view->grdLPConstraints;
    QTabBar* pages = view->lpTabs->tabBar();
    ui::qt::testing::click(pages, pages->tabRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return factors->isVisible(); }));
    const float up = cow.Up_DMI;
    typeInto(factors, OptimizerPresenter::DMIRow, 4, "20000");
    ASSERT_TRUE(factors->grid().editing());
    EXPECT_EQ(factors->grid().refusal(), "Upper Factor 20000 is above 10000%, the most it may be.");
    const std::filesystem::path saved = world.home->documents() / "factor.vsks";
    world.prompts.queueFile(saved.string());
    window.menuAction("mnuSaveAs")->trigger();
    EXPECT_TRUE(world.prompts.fileDialogs().empty());
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_FLOAT_EQ(cow.Up_DMI, up);
    // Set right in the editor, and saved without Return: the file holds 120 %.
    ASSERT_NE(factors->lineEditor(), nullptr);
    ui::qt::testing::key(&window, Qt::Key_A, Qt::ControlModifier);
    ui::qt::testing::type(&window, "120");
    window.menuAction("mnuSaveAs")->trigger();
    EXPECT_EQ(world.prompts.fileDialogs().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(factors->grid().text(OptimizerPresenter::DMIRow, 4), "120%");
    EXPECT_FLOAT_EQ(cow.Up_DMI, 1.2f);
}

// The Linear tab opened with the decimal comma and a Max typed the comma's way, the option turned
// off on Options > Miscellaneous, the Optimizer again: the bounds it kept show with a point, and Run
// gives the ration the same bounds give where the option was never ticked.
TEST(OptimizerInShell, BoundsKeptAcrossTheDecimalCommaShowAndRunTheNewWay) {
    const struct {
        bool ticked;
        const char* typed;
    } cases[] = {{true, "12,5"}, {false, "12.5"}};
    std::vector<std::vector<float>> rations;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        shell::testing::ShellWorld world;
        world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
        world.registry.add(ScreenKind::Options, shell::screens::makeOptionsScreen);
        shell::MainWindow& window = world.start();
        window.resize(1280, 860);
        ASSERT_TRUE(ui::qt::testing::showActive(&window));
        AnimalGroupClass& cow = addCow(world);
        world.settings().EuropeSettings = c.ticked ? 1 : 0;
        window.menuAction("mnuLP")->trigger();
        auto* view = window.findChild<frmOptimizer*>();
        ASSERT_NE(view, nullptr);
        grid::qt::GridWidget* feeds = view->grdLPFeeds;
        const grid::Grid& fg = feeds->grid();
        int silage = 0, corn = 0;
        for (int i = 1; i < fg.rows(); ++i) {
            if (fg.text(i, 0) == "Corn Silage") silage = i;
            if (fg.text(i, 0) == "Ground Corn") corn = i;
        }
        ASSERT_GT(silage, 0);
        ASSERT_GT(corn, 0);
        ASSERT_EQ(fg.text(silage, 3), c.ticked ? "50,00" : "50.00");
        ui::qt::testing::click(feeds->viewport(), feeds->cellRect(silage, 3).center());
        ui::qt::testing::type(&window, c.typed);
        ui::qt::testing::key(&window, Qt::Key_Return);
        ASSERT_FALSE(fg.editing());

        if (c.ticked) {
            window.menuAction("mnuMiscellaneousOptions")->trigger();
            auto* options = dynamic_cast<shell::screens::frmOptions*>(window.screen(ScreenKind::Options)->widget());
            ASSERT_NE(options, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return options->chkEuropeSettings->isVisible(); }));
            ui::qt::testing::click(options->chkEuropeSettings);
            ASSERT_EQ(world.settings().EuropeSettings, 0);
            window.menuAction("mnuLP")->trigger();
            ASSERT_TRUE(world.flags().OptimizerScreenActive);
        }
        EXPECT_EQ(fg.text(silage, 3), "12.50");
        EXPECT_EQ(fg.text(corn, 3), "50.00");
        EXPECT_EQ(fg.text(corn, 2), "0.00");
        ui::qt::testing::click(view->cmdLPOptimize);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning() && !world.prompts.messages().empty(); }, 60000));
        EXPECT_EQ(world.prompts.messages().front().title, "Optimizer Successful");
        std::vector<float> ration;
        for (int i = 1; i <= cow.QtyFed.count(); ++i) ration.push_back(cow.QtyFed.item(i));
        rations.push_back(ration);
    }
    ASSERT_EQ(rations.size(), 2u);
    EXPECT_EQ(rations[0], rations[1]);
}

// Two groups for the moves between them: the cow of addCow, current, and a heifer on another
// ration, both run, both in the tree.
struct TwoGroups {
    explicit TwoGroups(shell::testing::ShellWorld& world) : cow(addCow(world)) {
        Simulation& sim = world.sim();
        auto other = std::make_shared<AnimalGroupClass>(cow);
        other->Name = "Heifer";
        other->QtyFed.item("Corn Silage") = 6, other->QtyFed.item("Alfalfa Haylage") = 2;
        other->QtyFed.item("Ground Corn") = 2, other->QtyFed.item("Soybean Meal 48") = 0.6f;
        sim.AnimalGroupsCollection.add(other, "Heifer");
        EXPECT_EQ(General::GroupOutputComputations(sim, world.settings(), world.program->state.engine, "Heifer", ""),
                  "OK");
        heifer = other.get();
        heiferRation = ration(*heifer);
        world.window->presenter().SetUpTree();
    }
    static std::vector<float> ration(const AnimalGroupClass& g) {
        std::vector<float> r;
        for (int i = 1; i <= g.QtyFed.count(); ++i) r.push_back(g.QtyFed.item(i));
        return r;
    }
    AnimalGroupClass& cow;
    AnimalGroupClass* heifer = nullptr;
    std::vector<float> heiferRation;
};

// The Optimizer screen of a started window holding TwoGroups, the cow current; the step search's tab
// is shown where `stepSearch` asks for it.
struct TwoGroupsOnTheOptimizer : ::testing::Test {
    shell::testing::ShellWorld world;
    shell::MainWindow* window = nullptr;
    std::optional<TwoGroups> groups;
    frmOptimizer* view = nullptr;

    void open(bool stepSearch) {
        world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
        window = &world.start();
        window->resize(1280, 860);
        ASSERT_TRUE(ui::qt::testing::showActive(window));
        groups.emplace(world);
        world.settings().ShowIterativeOptimizer = stepSearch;
        ASSERT_EQ(window->MoveTo("Optimizer"), "OK");
        view = window->findChild<frmOptimizer*>();
        ASSERT_NE(view, nullptr);
    }
};

// A click on a tree node, as the user gives it.
void clickNode(shell::MainWindow& window, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    window.tree()->scrollToItem(item);
    ui::qt::testing::click(window.tree()->viewport(), window.tree()->visualItemRect(item).center());
    ASSERT_TRUE(ui::qt::testing::runQueued());
}

// A group chosen in the tab's Animal Group list by keys: its access key, then Down.
void chooseNextGroupByKeys(shell::MainWindow& window, QComboBox* list) {
    ui::qt::testing::key(&window, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); })) << "focus on " << focusedClass();
    ui::qt::testing::key(&window, Qt::Key_Down);
    ASSERT_TRUE(ui::qt::testing::runQueued());
}

// A bound refused on the step search stops every move to the other group, by the tree or the tab's
// Animal Group list: the group, the tree and both lists stay on the cow, whose grids the screen
// shows, the entry still open with its reason. After Escape the run's ration goes into the cow,
// and the heifer keeps hers.
TEST_F(TwoGroupsOnTheOptimizer, AMoveARefusedBoundStopsLeavesTheGroupTheScreenShows) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    shell::MainWindow& window = *this->window;
    AnimalGroupClass& cow = groups->cow;
    QTabBar* tabs = view->optTabs->tabBar();
    ui::qt::testing::click(tabs, tabs->tabRect(1).center());
    OptimizerPresenter& f = view->presenter();
    ASSERT_EQ(f.currentTab(), 1);
    searchCornForMEI(f);
    grid::qt::GridWidget* g = view->grdConstraints;
    const grid::Grid& c = g->grid();
    const std::string min = c.text(1, 2), max = c.text(1, 3);
    const std::string atMost =
        General::FormatValue(static_cast<float>(basic::Val(min) * 0.8), "0.00", world.settings());
    const std::string why = "Max " + atMost + " is below this row's Min " + min + ": lower the Min first.";
    const auto stayed = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(world.sim().CurrentGroupName, "Cow");
        EXPECT_TRUE(world.flags().OptimizerScreenActive);
        ASSERT_NE(window.tree()->currentItem(), nullptr);
        EXPECT_EQ(shell::ProgramTree::refOf(window.tree()->currentItem()).kind, shell::TreeNodeKind::Root)
            << "the tree shows the Optimizer screen, where the user is";
        EXPECT_EQ(view->cboAnimalGroup->currentText(), "Cow");
        EXPECT_EQ(view->cboLPAnimalGroup->currentText(), "Cow");
        EXPECT_EQ(c.text(1, 2), min);
        EXPECT_EQ(c.text(1, 3), max);
        EXPECT_TRUE(c.editing());
        ASSERT_NE(g->lineEditor(), nullptr);
        EXPECT_EQ(g->lineEditor()->text().toStdString(), atMost);
        EXPECT_EQ(g->refusalLine()->text().toStdString(), why + " Escape puts back " + max + ".");
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->lineEditor() && g->lineEditor()->hasFocus(); }))
            << "focus on " << focusedClass();
        EXPECT_EQ(TwoGroups::ration(*groups->heifer), groups->heiferRation);
    };

    ui::qt::testing::click(g->viewport(), g->cellRect(1, 3).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
    ui::qt::testing::type(&window, QString::fromStdString(atMost));
    ui::qt::testing::key(&window, Qt::Key_Return);
    ASSERT_TRUE(c.editing());
    clickNode(window, window.tree()->node(shell::TreeNodeKind::Group, "Heifer"));
    ASSERT_NO_FATAL_FAILURE(stayed("a click on the heifer in the tree"));
    clickNode(window, window.tree()->node(shell::TreeNodeKind::GroupPage, "Heifer", 3));
    ASSERT_NO_FATAL_FAILURE(stayed("a click on the heifer's ration page in the tree"));
    EXPECT_NE(world.settings().CurrentInputsTab, 3);
    chooseNextGroupByKeys(window, view->cboAnimalGroup);
    ASSERT_NO_FATAL_FAILURE(stayed("the heifer chosen in the Animal Group list"));

    ui::qt::testing::key(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->editor() == nullptr; }));
    world.prompts.queueAnswer(ui::Answer::OK);
    ui::qt::testing::click(view->cmdOptimize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning() && !world.prompts.messages().empty(); }, 60000));
    EXPECT_EQ(world.prompts.messages()[0].title, "Begin Optimizer?");
    EXPECT_EQ(world.sim().CurrentGroupName, "Cow");
    EXPECT_EQ(TwoGroups::ration(*groups->heifer), groups->heiferRation);
    EXPECT_EQ(c.text(1, 4), General::FormatValue(cow.MEI, "0.00", world.settings()))
        << "the cow holds the ration the grid reports";
}

// The same on the Linear tab: a factor refused stops the tree's move, and once set right Save As
// writes it into the cow, the group the screen shows.
TEST_F(TwoGroupsOnTheOptimizer, AFactorRefusedStopsTheTreesMoveAndIsSavedIntoTheGroupShown) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    shell::MainWindow& window = *this->window;
    grid::qt::GridWidget* factors = view->grdLPConstraints;
    QTabBar* pages = view->lpTabs->tabBar();
    ui::qt::testing::click(pages, pages->tabRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return factors->isVisible(); }));
    const float cowUp = groups->cow.Up_DMI, heiferUp = groups->heifer->Up_DMI;
    ui::qt::testing::click(factors->viewport(), factors->cellRect(OptimizerPresenter::DMIRow, 4).center());
    ui::qt::testing::type(&window, "20000");
    ui::qt::testing::key(&window, Qt::Key_Return);
    ASSERT_TRUE(factors->grid().editing());

    clickNode(window, window.tree()->node(shell::TreeNodeKind::Group, "Heifer"));
    EXPECT_EQ(world.sim().CurrentGroupName, "Cow");
    EXPECT_TRUE(world.flags().OptimizerScreenActive);
    EXPECT_EQ(shell::ProgramTree::refOf(window.tree()->currentItem()).kind, shell::TreeNodeKind::Root);
    EXPECT_EQ(factors->grid().refusal(), "Upper Factor 20000 is above 10000%, the most it may be.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return factors->lineEditor() && factors->lineEditor()->hasFocus(); }));
    EXPECT_FLOAT_EQ(groups->cow.Up_DMI, cowUp);

    ui::qt::testing::key(&window, Qt::Key_A, Qt::ControlModifier);
    ui::qt::testing::type(&window, "120");
    const std::filesystem::path saved = world.home->documents() / "two-groups.vsks";
    world.prompts.queueFile(saved.string());
    window.menuAction("mnuSaveAs")->trigger();
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FLOAT_EQ(groups->cow.Up_DMI, 1.2f);
    EXPECT_FLOAT_EQ(groups->heifer->Up_DMI, heiferUp);
    EXPECT_EQ(world.sim().CurrentGroupName, "Cow");
}

// A factor typed for the cow, ended by Return or left in its editor, goes into the cow whatever
// takes the user to the heifer next (her node or her ration page in the tree, or the tab's Animal
// Group list): Save As writes it into the cow and leaves the heifer's as it was.
TEST_F(TwoGroupsOnTheOptimizer, AFactorTypedGoesIntoTheGroupShownWhateverShowsAnother) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    shell::MainWindow& window = *this->window;
    const float heiferUp = groups->heifer->Up_DMI;
    const struct {
        const char* name;
        bool enter;
        std::function<void()> move;
    } cases[] = {
        {"the heifer's node", true, [&] { clickNode(window, window.tree()->node(shell::TreeNodeKind::Group, "Heifer")); }},
        {"the heifer's node, the entry open", false,
         [&] { clickNode(window, window.tree()->node(shell::TreeNodeKind::Group, "Heifer")); }},
        {"the heifer's ration page, the entry open", false,
         [&] { clickNode(window, window.tree()->node(shell::TreeNodeKind::GroupPage, "Heifer", 3)); }},
        {"the Animal Group list", true, [&] { chooseNextGroupByKeys(window, view->cboLPAnimalGroup); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.sim().CurrentGroupName = "Cow";
        groups->cow.Up_DMI = groups->heifer->Up_DMI = heiferUp;
        ASSERT_EQ(window.MoveTo("Parameters"), "OK");
        ASSERT_EQ(window.MoveTo("Optimizer"), "OK");
        grid::qt::GridWidget* factors = view->grdLPConstraints;
        QTabBar* pages = view->lpTabs->tabBar();
        ui::qt::testing::click(pages, pages->tabRect(1).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return factors->isVisible(); }));
        ui::qt::testing::click(factors->viewport(), factors->cellRect(OptimizerPresenter::DMIRow, 4).center());
        ui::qt::testing::type(&window, "130");
        if (c.enter) ui::qt::testing::key(&window, Qt::Key_Return);
        c.move();
        EXPECT_EQ(world.sim().CurrentGroupName, "Heifer");
        const auto saved = shell::testing::savedAs(world, world.home->documents() / "factor.vsks");
        ASSERT_TRUE(saved.has_value());
        EXPECT_FLOAT_EQ(saved->groups.item("Cow")->Up_DMI, 1.3f);
        EXPECT_FLOAT_EQ(saved->groups.item("Heifer")->Up_DMI, heiferUp);
    }
}

// A factor refused with a box (a Lower Factor above the Upper) stops a click on any node of the tree,
// or on either tab strip, with one box, not two, and keeps the user on the cow and the tab; the inner
// tabs stop at a refused bound of the Ration Values tab too, which stays in front with its entry.
TEST_F(TwoGroupsOnTheOptimizer, OneClickUnderARefusedEntryGivesOneBoxAndMovesNothing) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    shell::MainWindow& window = *this->window;
    grid::qt::GridWidget* factors = view->grdLPConstraints;
    QTabBar* pages = view->lpTabs->tabBar();
    ui::qt::testing::click(pages, pages->tabRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return factors->isVisible(); }));
    ui::qt::testing::click(factors->viewport(), factors->cellRect(OptimizerPresenter::DMIRow, 3).center());
    ui::qt::testing::type(&window, "200");
    ui::qt::testing::key(&window, Qt::Key_Return);
    ASSERT_EQ(world.prompts.messages().size(), 1u);
    ASSERT_EQ(world.prompts.messages()[0].title, "Invalid Lower Factor");
    const auto boxesFor = [&](const std::function<void()>& click) {
        const size_t before = world.prompts.messages().size();
        click();
        EXPECT_TRUE(ui::qt::testing::runQueued());
        return world.prompts.messages().size() - before;
    };
    shell::ProgramTree* tree = window.tree();
    for (QTreeWidgetItem* node :
         {tree->node(shell::TreeNodeKind::Group, "Heifer"), tree->node(shell::TreeNodeKind::GroupPage, "Heifer", 3),
          tree->node(shell::TreeNodeKind::Parameters), tree->node(shell::TreeNodeKind::Feeds)}) {
        ASSERT_NE(node, nullptr);
        SCOPED_TRACE(node->text(0).toStdString());
        EXPECT_EQ(boxesFor([&] { clickNode(window, node); }), 1u);
        EXPECT_EQ(world.sim().CurrentGroupName, "Cow");
        EXPECT_TRUE(world.flags().OptimizerScreenActive);
        EXPECT_TRUE(factors->grid().editing());
    }
    QTabBar* tabs = view->optTabs->tabBar();
    for (auto [bar, tab] : {std::pair{pages, 0}, std::pair{tabs, 1}}) {
        EXPECT_EQ(boxesFor([&] { ui::qt::testing::click(bar, bar->tabRect(tab).center()); }), 1u);
        EXPECT_EQ(view->optTabs->currentIndex(), 0);
        EXPECT_EQ(view->lpTabs->currentIndex(), 1);
        EXPECT_TRUE(factors->isVisible());
    }
    ui::qt::testing::key(&window, Qt::Key_Escape);
    ASSERT_FALSE(factors->grid().editing());

    // A Min above its Max on the Ration Values tab, then the Constraints tab.
    ui::qt::testing::click(pages, pages->tabRect(0).center());
    grid::qt::GridWidget* feeds = view->grdLPFeeds;
    ASSERT_TRUE(QTest::qWaitFor([&] { return feeds->isVisible(); }));
    ui::qt::testing::click(feeds->viewport(), feeds->cellRect(1, 2).center());
    ui::qt::testing::type(&window, "90");
    ui::qt::testing::key(&window, Qt::Key_Return);
    ASSERT_TRUE(feeds->grid().editing());
    ui::qt::testing::click(pages, pages->tabRect(1).center());
    ASSERT_TRUE(ui::qt::testing::runQueued());
    EXPECT_EQ(view->lpTabs->currentIndex(), 0);
    EXPECT_TRUE(feeds->isVisible());
    EXPECT_TRUE(feeds->grid().editing());
    EXPECT_EQ(feeds->refusalLine()->text().toStdString(),
              "Min 90 is above this row's Max " + feeds->grid().text(1, 3) + ": raise the Max first. Escape puts back " +
                  feeds->grid().text(1, 2) + ".");
    EXPECT_TRUE(QTest::qWaitFor([&] { return feeds->lineEditor() && feeds->lineEditor()->hasFocus(); }))
        << "focus on " << focusedClass();
}

// A refill never leaves an entry open over values it does not describe: a refused bound stops the
// Animal Group list's refill (the list goes back, the entry and its reason stay true), and Reset,
// which puts every bound back, puts back the one being typed too, so the run uses the bounds shown.
TEST_F(TwoGroupsOnTheOptimizer, ARefillEndsTheOpenEntryFirst) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    shell::MainWindow& window = *this->window;
    grid::qt::GridWidget* feeds = view->grdLPFeeds;
    const grid::Grid& fg = feeds->grid();
    int silage = 0;
    for (int i = 1; i < fg.rows(); ++i)
        if (fg.text(i, 0) == "Corn Silage") silage = i;
    ASSERT_GT(silage, 0);
    const std::string defaultMax = fg.text(silage, 3);
    const auto typeInto = [&](int col, const char* typed) {
        ui::qt::testing::click(feeds->viewport(), feeds->cellRect(silage, col).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return feeds->hasFocus() || feeds->editor() != nullptr; }));
        ui::qt::testing::type(&window, typed);
        ui::qt::testing::key(&window, Qt::Key_Return);
    };
    typeInto(2, "3");
    typeInto(3, "2");
    ASSERT_TRUE(fg.editing());
    const std::string why = fg.refusal();
    ASSERT_EQ(why, "Max 2 is below this row's Min 3.00: lower the Min first.");

    chooseNextGroupByKeys(window, view->cboLPAnimalGroup);
    EXPECT_EQ(world.sim().CurrentGroupName, "Cow");
    EXPECT_EQ(view->cboLPAnimalGroup->currentText(), "Cow");
    EXPECT_EQ(fg.text(silage, 2), "3.00");
    EXPECT_TRUE(fg.editing());
    ASSERT_NE(feeds->lineEditor(), nullptr);
    EXPECT_EQ(feeds->lineEditor()->text(), "2");
    EXPECT_EQ(fg.refusal(), why);
    EXPECT_EQ(feeds->refusalLine()->text().toStdString(), why + " Escape puts back " + defaultMax + ".");
    ASSERT_TRUE(QTest::qWaitFor([&] { return feeds->lineEditor() && feeds->lineEditor()->hasFocus(); }));

    ui::qt::testing::click(view->cmdLPReset);
    ASSERT_TRUE(ui::qt::testing::runQueued());
    EXPECT_FALSE(fg.editing());
    EXPECT_TRUE(fg.refusal().empty());
    EXPECT_FALSE(feeds->refusalLine()->isVisible());
    EXPECT_EQ(fg.text(silage, 2), "0.00");
    EXPECT_EQ(fg.text(silage, 3), defaultMax);
    ui::qt::testing::click(view->cmdLPOptimize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning() && !world.prompts.messages().empty(); }, 60000));
    EXPECT_EQ(world.prompts.messages().front().title, "Optimizer Successful");
    EXPECT_EQ(fg.text(silage, 3), defaultMax) << "the run used the Max shown, not the 2 Reset put back";
    EXPECT_EQ(TwoGroups::ration(*groups->heifer), groups->heiferRation);
}

// The main window on a 1366 x 768 screen, at 100 % and at 200 % (half the room in logical
// pixels, drawn at twice the density), with the screen scrolled to a control as the program
// scrolls to it at that size.
void shootBothScales(QWidget& window, QWidget* inView, const char* name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    auto* scroll = window.findChild<QScrollArea*>("ScreenScroll");
    const QSize before = window.size();
    window.resize(1366, 768);
    QCoreApplication::processEvents();
    scroll->ensureWidgetVisible(inView, 0, 0);
    window.grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
    window.resize(683, 384);
    QCoreApplication::processEvents();
    scroll->ensureWidgetVisible(inView, 0, 0);
    QPixmap doubled(window.size() * 2);
    doubled.setDevicePixelRatio(2);
    doubled.fill(Qt::white);
    window.render(&doubled);
    doubled.save(QString(VESK_SCREENSHOTS) + "/" + name + "-200.png");
    window.resize(before);
    QCoreApplication::processEvents();
}

// A step search too long to wait for, started by keys in a window of the first start's size, with
// the program's own boxes: once its question is answered the keys are on Cancel, the progress bar
// is in view and the status line says a run is going rather than what the search before found;
// Escape stops it, the status line says so and the user is back on Run Optimization.
// The View menu by its access key, then one of its entries by its own.
void viewMenu(shell::MainWindow& window, Qt::Key entry) {
    ui::qt::testing::key(&window, Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.menu("mnuView")->isVisible(); }, 5000));
    ui::qt::testing::key(&window, entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.menu("mnuView")->isVisible(); }, 5000));
    ASSERT_TRUE(ui::qt::testing::runQueued());
}

// A Max of limestone typed on the Linear tab in pounds of dry matter: 0.5 lb, which is 0.23 kg
// written with two decimals, and 0.51 lb were that read back. Then the Parameters screen, metric
// units from the View menu, the as-fed basis from the tree's Basis node, and the Optimizer again:
// the cell shows the same limestone in kilograms as fed. The same ways back: the cell shows what was
// typed, and Run caps the limestone where a run straight after typing caps it.
TEST(OptimizerInShell, ABoundKeptThroughUnitsAndBasisRunsAtTheAmountTyped) {
    std::vector<std::vector<float>> rations;
    for (const bool roundTrip : {false, true}) {
        SCOPED_TRACE(roundTrip ? "round trip" : "run at once");
        shell::testing::ShellWorld world;
        shell::MainWindow* shown = startShownOnTheOptimizer(world);
        ASSERT_NE(shown, nullptr);
        shell::MainWindow& window = *shown;
        AnimalGroupClass& cow = addCow(world);
        world.sim().MetricUnits = false;
        window.presenter().SetUpTree();
        viewMenu(window, Qt::Key_O);
        ASSERT_TRUE(world.flags().OptimizerScreenActive);
        auto* view = window.findChild<frmOptimizer*>();
        ASSERT_NE(view, nullptr);
        grid::qt::GridWidget* feeds = view->grdLPFeeds;
        const grid::Grid& fg = feeds->grid();
        int lime = 0;
        for (int i = 1; i < fg.rows(); ++i)
            if (fg.text(i, 0) == "Limestone") lime = i;
        ASSERT_GT(lime, 0);
        ASSERT_EQ(fg.text(0, 3), "Max (lb/d)");
        ui::qt::testing::click(feeds->viewport(), feeds->cellRect(lime, 3).center());
        ui::qt::testing::type(&window, "0.5");
        ui::qt::testing::key(&window, Qt::Key_Return);
        ASSERT_FALSE(fg.editing());
        ASSERT_EQ(fg.text(lime, 3), "0.50");

        if (roundTrip) {
            const float dm = world.sim().findFeed("Limestone")->DM;
            const std::string asFedKg = General::FormatValue(
                static_cast<double>(0.50f) * 0.45359290943563974 / (dm / 100.0), "0.00", world.settings());
            QTreeWidgetItem* basis = window.tree()->node(shell::TreeNodeKind::Basis);
            for (const bool there : {true, false}) {
                viewMenu(window, Qt::Key_P);
                ASSERT_FALSE(world.flags().OptimizerScreenActive);
                viewMenu(window, Qt::Key_U);
                ASSERT_EQ(world.sim().MetricUnits, there);
                clickNode(window, basis);
                ASSERT_EQ(world.sim().DryMatterBasis, !there);
                viewMenu(window, Qt::Key_O);
                ASSERT_TRUE(world.flags().OptimizerScreenActive);
                EXPECT_EQ(fg.text(0, 3), there ? "Max (kg/d)" : "Max (lb/d)");
                EXPECT_EQ(fg.text(lime, 3), there ? asFedKg : "0.50");
            }
        }
        ui::qt::testing::click(view->cmdLPOptimize);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning() && !world.prompts.messages().empty(); }, 60000));
        ASSERT_EQ(world.prompts.messages().back().title, "Optimizer Successful");
        // The cap holds the limestone: a cap read back from a rounded text would hold it elsewhere.
        EXPECT_FLOAT_EQ(cow.QtyFed.item("Limestone"), static_cast<float>(0.50f * 0.45359290943563974));
        rations.push_back(TwoGroups::ration(cow));
    }
    ASSERT_EQ(rations.size(), 2u);
    EXPECT_EQ(rations[0], rations[1]);
}

TEST(OptimizerInShell, ALongSearchHasCancelProgressAndStatusInHand) {
    ui::QtPrompts boxes;
    shell::testing::ShellWorld world({}, &boxes);
    world.registry.add(ScreenKind::Optimizer, makeOptimizerScreen);
    shell::MainWindow& window = world.start();
    boxes.setParent(&window);
    window.resize(933, 700);
    ASSERT_TRUE(ui::qt::testing::showActive(&window));
    frmOptimizer* view = openStepSearch(world, window, 2);
    ASSERT_NE(view, nullptr);
    OptimizerPresenter& f = view->presenter();
    f.DropOnConstraintGrid("MEI");
    ASSERT_EQ(f.numBFConstraints(), 1);
    grid::Grid& feeds = f.grdFeeds;
    const auto row = [&](const char* name) {
        for (int i = 1; i < feeds.rows(); ++i)
            if (feeds.text(i, 0) == name) return i;
        ADD_FAILURE() << "no feed row " << name;
        return 0;
    };
    ui::qt::testing::BoxAnswers answers;
    const auto runByKeys = [&] {
        view->cmdOptimize->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->cmdOptimize->hasFocus(); }));
        ui::qt::testing::key(&window, Qt::Key_Space);
    };
    const auto settled = [&] {
        return QApplication::activeModalWidget() == nullptr && window.isActiveWindow();
    };
    auto* status = window.findChild<QLabel*>("Status");
    ASSERT_NE(status, nullptr);

    // A short search first, whose outcome the status line then shows.
    enter(feeds, row("Ground Corn"), 2, "4");
    enter(feeds, row("Ground Corn"), 4, "0.5");
    runByKeys();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !view->jobRunning() && !answers.titles.empty() && settled(); }, 60000));
    const QString found = status->text();
    ASSERT_TRUE(found.startsWith("Step search: ")) << found.toStdString();

    // Six feeds over eleven amounts each (nearly two million rations), too little of them for the
    // cow's needs.
    for (int i = 1; i < feeds.rows(); ++i) {
        if (feeds.text(i, 0) == "Limestone") continue;  // held at its 0.15
        for (int col = 2; col <= 4; ++col) enter(feeds, i, col, "0");
    }
    for (const char* name : {"Corn Silage", "Alfalfa Haylage", "Grass Hay", "Ground Corn", "Soybean Meal 48",
                             "Whole Cottonseed"}) {
        enter(feeds, row(name), 3, "1");
        enter(feeds, row(name), 4, "0.1");
    }
    const size_t asked = answers.titles.size();
    runByKeys();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.titles.size() > asked && settled(); }, 60000));
    EXPECT_EQ(answers.titles[asked], "Begin Optimizer?");
    ASSERT_TRUE(view->jobRunning());
    EXPECT_EQ(QApplication::focusWidget(), view->cmdCancel) << "focus on " << focusedClass();
    auto* scroll = window.findChild<QScrollArea*>("ScreenScroll");
    ASSERT_NE(scroll, nullptr);
    for (QWidget* w :
         {static_cast<QWidget*>(view->optimizationProgress), static_cast<QWidget*>(view->cmdCancel)}) {
        SCOPED_TRACE(w->metaObject()->className());
        const QRect inView(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
            << "at " << inView.x() << "," << inView.y() << " " << inView.width() << "x" << inView.height()
            << " in a view of " << scroll->viewport()->width() << "x" << scroll->viewport()->height();
    }
    EXPECT_EQ(status->text(), "Running Optimizer...");
    EXPECT_EQ(view->lblStatus->text(), "Running Optimizer...");
    shootBothScales(window, view->optimizationProgress, "optimizer-search-running-in-main-window");

    ui::qt::testing::key(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !view->jobRunning() && answers.texts.size() > asked + 1 && settled(); }, 10000))
        << "running " << view->jobRunning() << ", boxes " << answers.texts.size() - asked << ", modal "
        << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none")
        << ", active " << window.isActiveWindow() << ", focus on " << focusedClass() << ", status "
        << status->text().toStdString();
    EXPECT_EQ(answers.texts.back(), "Optimizer Cancelled.");
    EXPECT_EQ(status->text(), "Optimizer Cancelled.");
    EXPECT_EQ(view->lblStatus->text(), "Optimizer Cancelled.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view->cmdOptimize; }))
        << "focus on " << focusedClass();
}

// A group's ration by feed name: in memory, or as a saved file holds it.
using RationByFeed = std::map<std::string, float>;
RationByFeed rationOf(const FeedCollection& feeds, const AnimalGroupClass& group) {
    RationByFeed r;
    for (int i = 1; i <= feeds.count(); ++i) r[feeds.item(i)->FeedName] = group.QtyFed.item(feeds.item(i)->FeedName);
    return r;
}

// The cow's ration in the simulation saved as `name` (Save As), as the file holds it.
std::optional<RationByFeed> savedRation(shell::testing::ShellWorld& world, const std::string& name) {
    const auto content = shell::testing::savedAs(world, world.home->root() / name);
    if (!content) return std::nullopt;
    const auto* group = content->groups.find("Cow");
    if (group == nullptr) return std::nullopt;
    return rationOf(content->feeds, **group);
}

// The row of a feed in one of the screen's ration tables (0: none).
int rowOf(const grid::Grid& g, const std::string& feed) {
    for (int i = 1; i < g.rows(); ++i)
        if (g.text(i, 0) == feed) return i;
    return 0;
}

// A number typed into a cell as the user types it: a click on the cell, the keys into the window,
// Return; false where the entry did not end.
bool typeInto(QWidget& window, grid::qt::GridWidget* g, int row, int col, const char* text) {
    ui::qt::testing::click(g->viewport(), g->cellRect(row, col).center());
    ui::qt::testing::type(&window, text);
    ui::qt::testing::key(&window, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !g->grid().editing(); });
}

// A step search of minutes, started by its button from the screen's tab: MEI the one constraint,
// six feeds over eleven amounts each, typed into their cells.
void startLongSearch(shell::testing::ShellWorld& world, QWidget& window, frmOptimizer& view) {
    OptimizerPresenter& f = view.presenter();
    f.DropOnConstraintGrid("MEI");
    for (const char* name : {"Corn Silage", "Alfalfa Haylage", "Grass Hay", "Ground Corn", "Soybean Meal 48",
                             "Whole Cottonseed"}) {
        const int row = rowOf(f.grdFeeds, name);
        ASSERT_GT(row, 0) << name;
        for (const auto& [col, text] : {std::pair{2, "0"}, std::pair{3, "1"}, std::pair{4, "0.1"}})
            ASSERT_TRUE(typeInto(window, view.grdFeeds, row, col, text)) << name;
    }
    world.prompts.queueAnswer(ui::Answer::OK);
    ui::qt::testing::click(view.cmdOptimize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.jobRunning(); }));
}

// The cow on the Optimizer of a program on its real screens, with the Add Feeds dialog open beside
// the main window (opened from the Feeds screen, "Default Legume Forage" chosen) and, where asked, a
// mix whose component the cow eats 0.2 kg of: Add Feeds adds a plain feed before the component.
struct OptimizerBesideAddFeeds {
    static constexpr const char* kAdded = "Default Legume Forage";
    shell::testing::ShellWorld world;
    shell::MainWindow* window = nullptr;
    AnimalGroupClass* cow = nullptr;
    editors::views::AddFeedsDialog* dialog = nullptr;
    frmOptimizer* view = nullptr;
    std::string component;

    // False (with the failure said) where the set-up did not come about.
    bool start(bool withMix, int tab) {
        window = shell::testing::startOnRealScreens(world);
        if (window == nullptr) return false;
        cow = &addCow(world);
        Simulation& sim = world.sim();
        if (withMix) {
            shell::testing::addMixOfFirstFeeds(sim, "Premix", {1.0f}, 0.2f);
            component = sim.FeedsCollection.item(sim.FeedsCollection.count())->FeedName;
            cow->QtyFed.item(component) = 0.2f;
        }
        if (window->MoveTo("Feeds") != "OK") return false;
        auto* feeds = window->findChild<editors::views::FeedsScreen*>();
        dialog = shell::testing::addFeedsWithLegumeChosen(feeds->button("addFeed"), [&] { return feeds->addFeedsDialog(); });
        if (dialog == nullptr) return false;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 120000)) return false;
        if (window->MoveTo("Optimizer") != "OK") return false;
        view = window->findChild<frmOptimizer*>();
        if (view == nullptr) return false;
        view->presenter().searchThreads = 2;
        if (tab == 1) {
            QTabBar* tabs = view->optTabs->tabBar();
            ui::qt::testing::click(tabs, tabs->tabRect(1).center());
            if (view->presenter().currentTab() != 1) return false;
        }
        return true;
    }
    // The dialog's Add, clicked as the user clicks it.
    bool add() {
        ui::qt::testing::click(dialog->addButton());
        return QTest::qWaitFor([&] { return !dialog->isVisible(); }) && world.sim().findFeed(kAdded) != nullptr;
    }
    std::optional<RationByFeed> saved(const std::string& name) { return savedRation(world, name); }
};

// The Add Feeds dialog beside each Optimizer tab, with a mix in the simulation and without one: the
// tab lists the feed added at once, and Run, Reset and a step search write each amount on its own
// feed. A Reset puts back the ration from before the add, feed by feed, the new feed at nothing; a
// run's amounts are each feed's as its own row shows them, the component held at its 0.2 kg.
TEST(OptimizerInShell, AddFeedsBesideTheOptimizerKeepsEveryAmountOnItsOwnFeed) {
    namespace input = ui::qt::testing;
    for (const int tab : {0, 1}) {
        for (const bool withMix : {true, false}) {
            for (const bool reset : {false, true}) {
                SCOPED_TRACE(std::string(tab == 0 ? "Linear" : "step search") + (withMix ? ", a mix" : ", no mix") +
                             (reset ? ", Reset" : ", Run"));
                OptimizerBesideAddFeeds b;
                ASSERT_TRUE(b.start(withMix, tab)) << b.world.prompts.lastMessage().text;
                OptimizerPresenter& f = b.view->presenter();
                grid::Grid& g = tab == 0 ? f.grdLPFeeds : f.grdFeeds;
                if (tab == 1) {
                    f.DropOnConstraintGrid("MEI");
                    const int corn = rowOf(g, "Ground Corn");
                    ASSERT_TRUE(typeInto(*b.window, b.view->grdFeeds, corn, 2, "4"));
                    ASSERT_TRUE(typeInto(*b.window, b.view->grdFeeds, corn, 4, "0.5"));
                    ASSERT_EQ(g.text(corn, 2), "4.00");
                }
                if (withMix) {
                    ASSERT_EQ(g.text(rowOf(g, b.component), 3), "0.20");
                }
                const RationByFeed before = rationOf(b.world.sim().FeedsCollection, *b.cow);
                const int rows = g.rows();

                ASSERT_TRUE(b.add());
                ASSERT_EQ(g.rows(), rows + 1) << "the table lists the feed added";
                const int added = rowOf(g, OptimizerBesideAddFeeds::kAdded);
                ASSERT_GT(added, 0);
                if (withMix) {
                    EXPECT_EQ(rowOf(g, b.component), rows);
                    EXPECT_EQ(g.text(rowOf(g, b.component), 3), "0.20");
                    if (!reset) {
                        QDir().mkpath(VESK_SCREENSHOTS);
                        b.window->grab().save(QString(VESK_SCREENSHOTS) + "/optimizer-feed-added-beside-" +
                                              (tab == 0 ? "linear" : "search") + ".png");
                    }
                }

                const size_t asked = b.world.prompts.messages().size();
                if (reset) {
                    if (tab == 1) b.world.prompts.queueAnswer(ui::Answer::Yes);
                    input::click(tab == 0 ? b.view->cmdLPReset : b.view->cmdReset);
                } else {
                    if (tab == 1) b.world.prompts.queueAnswer(ui::Answer::OK);
                    input::click(tab == 0 ? b.view->cmdLPOptimize : b.view->cmdOptimize);
                    ASSERT_TRUE(QTest::qWaitFor(
                        [&] { return !b.view->jobRunning() && b.world.prompts.messages().size() > asked; }, 60000));
                    EXPECT_EQ(b.world.prompts.messages()[asked].title,
                              tab == 0 ? "Optimizer Successful" : "Begin Optimizer?");
                    if (tab == 1) {
                        EXPECT_EQ(b.world.prompts.messages().size(), asked + 1) << b.world.prompts.lastMessage().text;
                    }
                }
                const auto saved = b.saved("ration.vsks");
                ASSERT_TRUE(saved.has_value());
                ASSERT_EQ(saved->size(), before.size() + 1);
                for (const auto& [feed, amount] : *saved) {
                    SCOPED_TRACE(feed);
                    if (reset) {
                        EXPECT_EQ(amount, feed == OptimizerBesideAddFeeds::kAdded ? 0.0f : before.at(feed));
                        continue;
                    }
                    const int row = rowOf(g, feed);
                    ASSERT_GT(row, 0);
                    EXPECT_EQ(General::FormatValue(amount, "0.00", b.world.settings()), g.text(row, 1));
                }
                if (!reset && withMix) {
                    EXPECT_EQ(saved->at(b.component), 0.2f);
                }
                if (!reset && tab == 1) {
                    EXPECT_EQ(saved->at(OptimizerBesideAddFeeds::kAdded), 0.0f);
                }
                EXPECT_EQ(b.world.trapped, 0);
            }
        }
    }
}

// While a step search works on the simulation nothing outside the Optimizer changes it: the
// toolbar's Inputs, View > All Inputs and Add Feeds' Add each say so and wait, the search going on.
// Once the search has applied its ration, the all-inputs window shows that ration and its Return
// saves it, with the one amount typed there.
TEST(OptimizerInShell, AStepSearchAtWorkKeepsTheAllInputsWindowAndAddFeedsWaiting) {
    namespace input = ui::qt::testing;
    OptimizerBesideAddFeeds b;
    ASSERT_TRUE(b.start(false, 1)) << b.world.prompts.lastMessage().text;
    shell::MainWindow& w = *b.window;
    grid::Grid& feeds = b.view->presenter().grdFeeds;
    // Cancelled below.
    ASSERT_NO_FATAL_FAILURE(startLongSearch(b.world, w, *b.view));
    const int feedCount = b.world.sim().FeedsCollection.count();

    auto* inputs = dynamic_cast<editors::views::InputsWindow*>(w.screen(ScreenKind::Inputs)->widget());
    ASSERT_NE(inputs, nullptr);
    auto* toolbarInputs =
        qobject_cast<QToolButton*>(w.findChild<QToolBar*>("Toolbar")->widgetForAction(w.toolbarAction("Inputs")));
    ASSERT_NE(toolbarInputs, nullptr);
    const struct {
        const char* name;
        std::function<void()> act;
        const char* action;
    } tries[] = {
        {"the toolbar's Inputs", [&] { input::click(toolbarInputs); }, "open All Inputs"},
        {"View > All Inputs", [&] { w.menuAction("mnuEditSimulation")->trigger(); }, "open All Inputs"},
        {"Add Feeds' Add", [&] { input::click(b.dialog->addButton()); }, "add the feeds"},
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(t.name);
        const size_t asked = b.world.prompts.messages().size();
        t.act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.world.prompts.messages().size() > asked; }));
        const auto& box = b.world.prompts.messages()[asked];
        EXPECT_EQ(box.title, "Simulation In Use");
        EXPECT_EQ(box.text.rfind("The optimizer is running on this simulation.", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(std::string("Try again to ") + t.action + " once it has ended."), std::string::npos)
            << box.text;
        EXPECT_FALSE(inputs->isVisible());
        EXPECT_TRUE(b.view->jobRunning());
    }
    EXPECT_TRUE(b.dialog->isVisible());
    EXPECT_EQ(b.world.sim().FeedsCollection.count(), feedCount);

    input::click(b.view->cmdCancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.view->jobRunning(); }, 60000));
    EXPECT_EQ(b.world.prompts.lastMessage().text, "Optimizer Cancelled.");

    // A short search that applies its ration, from the table put back by Reset; then the window
    // shows it.
    b.world.prompts.queueAnswer(ui::Answer::Yes);
    input::click(b.view->cmdReset);
    const int corn = rowOf(feeds, "Ground Corn");
    ASSERT_TRUE(typeInto(w, b.view->grdFeeds, corn, 2, "4"));
    ASSERT_TRUE(typeInto(w, b.view->grdFeeds, corn, 4, "0.5"));
    b.world.prompts.queueAnswer(ui::Answer::OK);
    const size_t asked = b.world.prompts.messages().size();
    input::click(b.view->cmdOptimize);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !b.view->jobRunning() && b.world.prompts.messages().size() > asked; }, 60000));
    ASSERT_EQ(b.world.prompts.messages().size(), asked + 1) << b.world.prompts.lastMessage().text;
    const RationByFeed found = rationOf(b.world.sim().FeedsCollection, *b.cow);
    EXPECT_GE(found.at("Ground Corn"), 4.0f);

    w.menuAction("mnuEditSimulation")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputs->isVisible(); }));
    grid::Grid& groups = inputs->groupGrid()->grid();
    int cowRow = 0;
    for (int r = 1; r < groups.rows(); ++r)
        if (groups.text(r, 0) == "Cow") cowRow = r;
    ASSERT_GT(cowRow, 0);
    int cornCol = 0, silageCol = 0;
    for (int c = editors::kInputsFirstFeedCol; c < groups.cols(); ++c) {
        if (groups.text(0, c).rfind("Ground Corn", 0) == 0) cornCol = c;
        if (groups.text(0, c).rfind("Corn Silage", 0) == 0) silageCol = c;
    }
    ASSERT_GT(cornCol, 0);
    ASSERT_GT(silageCol, 0);
    EXPECT_EQ(groups.text(cowRow, cornCol), General::FormatValue(found.at("Ground Corn"), "0.00", b.world.settings()));
    groups.setCurrent(cowRow, silageCol);
    ASSERT_TRUE(groups.beginEdit("7.5"));
    ASSERT_EQ(groups.commitEdit(), grid::Verdict::Accept);
    input::click(inputs->returnButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inputs->isVisible(); }));

    const auto saved = b.saved("after-search.vsks");
    ASSERT_TRUE(saved.has_value());
    for (const auto& [feed, amount] : *saved) {
        SCOPED_TRACE(feed);
        EXPECT_EQ(amount, feed == "Corn Silage" ? 7.5f : found.at(feed));
    }
    EXPECT_EQ(b.world.trapped, 0);
}

// While a step search works on the simulation nothing changes what it reads: View > Level 2
// Solution and Calorie Units, from the menu and from the tree, each say so and change nothing, the
// search going on. File > Exit then stops the search first, as leaving the screen does ("Optimizer
// Cancelled."), so no ration comes in under the question: the table shows none found, and the file
// written at the exit holds the group's ration.
TEST(OptimizerInShell, AStepSearchAtWorkKeepsTheModelsSettingsAndExitStopsItFirst) {
    shell::testing::ShellWorld world;
    shell::MainWindow* w = startShownOnTheOptimizer(world);
    ASSERT_NE(w, nullptr);
    frmOptimizer* view = openStepSearch(world, *w);
    ASSERT_NE(view, nullptr);
    grid::Grid& feeds = view->presenter().grdFeeds;
    Simulation& sim = world.sim();
    const AnimalGroupClass& cow = *sim.findGroup("Cow");
    const RationByFeed before = rationOf(sim.FeedsCollection, cow);
    ASSERT_NO_FATAL_FAILURE(startLongSearch(world, *w, *view));

    const bool level = sim.LevelOneSolution, calories = sim.CalorieUnits;
    const struct {
        const char* name;
        std::function<void()> act;
        const char* action;
    } tries[] = {
        {"View > Level", [&] { w->menuAction("mnuLevel")->trigger(); }, "change the solution level"},
        {"View > Energy", [&] { w->menuAction("mnuEnergyUnits")->trigger(); }, "change the energy units"},
        {"the tree's Level", [&] { w->presenter().treeNodeClicked({shell::TreeNodeKind::Level, {}, -1}); },
         "change the solution level"},
        {"the tree's Energy", [&] { w->presenter().treeNodeClicked({shell::TreeNodeKind::Energy, {}, -1}); },
         "change the energy units"},
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(t.name);
        const size_t asked = world.prompts.messages().size();
        t.act();
        ASSERT_EQ(world.prompts.messages().size(), asked + 1);
        const auto& box = world.prompts.messages()[asked];
        EXPECT_EQ(box.title, "Simulation In Use");
        EXPECT_EQ(box.text.rfind("The optimizer is running on this simulation.", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(std::string("Try again to ") + t.action + " once it has ended."), std::string::npos)
            << box.text;
        EXPECT_EQ(sim.LevelOneSolution, level);
        EXPECT_EQ(sim.CalorieUnits, calories);
        EXPECT_TRUE(view->jobRunning());
    }
    EXPECT_EQ(w->presenter().menuItem("mnuLevel").text, shell::ProgramTreeModel::levelText(level));

    // File > Exit: the search stops before anything is written or asked.
    std::vector<std::string> asked;
    bool runningAtQuestion = true;
    world.prompts.onMessage = [&](const ui::ScriptedPrompts::Message& m) {
        asked.push_back(m.title.empty() ? m.text : m.title);
        if (m.title == "Confirm Exit") runningAtQuestion = view->jobRunning();
    };
    world.prompts.queueAnswer(ui::Answer::OK);
    w->menuAction("mnuExit")->trigger();
    world.prompts.onMessage = nullptr;
    EXPECT_EQ(asked, (std::vector<std::string>{"Optimizer Cancelled.", "Confirm Exit"}));
    EXPECT_FALSE(runningAtQuestion);
    EXPECT_TRUE(w->presenter().exiting());
    EXPECT_EQ(rationOf(sim.FeedsCollection, cow), before);
    // The table shows no ration found, and the group keeps its own.
    for (const auto& [feed, amount] : before) {
        SCOPED_TRACE(feed);
        EXPECT_EQ(feeds.text(rowOf(feeds, feed), 1), "N/A");
    }
    SimulationFileContent written;
    ASSERT_TRUE(SimulationFileReader().read(defaultSimulationFilePath(world.flags().AppDataFolder), written));
    const auto* saved = written.groups.find("Cow");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(rationOf(written.feeds, **saved), before);
    EXPECT_EQ(world.trapped, 0);
}

// File > Load Simulation while a step search works: once the file is chosen the search stops, as
// leaving the screen stops it ("Optimizer Cancelled."), while the simulation it worked on is still
// the one loaded before; then the file comes in, and nothing of the search reaches it.
TEST(OptimizerInShell, AStepSearchAtWorkStopsBeforeAFileIsOpened) {
    shell::testing::ShellWorld world;
    shell::MainWindow* w = startShownOnTheOptimizer(world);
    ASSERT_NE(w, nullptr);
    frmOptimizer* view = openStepSearch(world, *w);
    ASSERT_NE(view, nullptr);
    const auto saved = shell::testing::savedAs(world, world.home->root() / "herd.vsks");
    ASSERT_TRUE(saved.has_value());
    ASSERT_NO_FATAL_FAILURE(startLongSearch(world, *w, *view));

    const AnimalGroupClass* searched = world.sim().findGroup("Cow");
    bool stoppedOnItsOwnSimulation = false;
    std::vector<std::string> asked;
    world.prompts.onMessage = [&](const ui::ScriptedPrompts::Message& m) {
        asked.push_back(m.title.empty() ? m.text : m.title);
        if (m.text == "Optimizer Cancelled.") stoppedOnItsOwnSimulation = world.sim().findGroup("Cow") == searched;
    };
    world.prompts.queueFile((world.home->root() / "herd.vsks").string());
    w->menuAction("mnuLoadSimulation")->trigger();
    world.prompts.onMessage = nullptr;
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "Optimizer Cancelled.");
    EXPECT_EQ(asked.size(), 1u) << asked.back();
    EXPECT_TRUE(stoppedOnItsOwnSimulation);
    EXPECT_FALSE(view->jobRunning());
    const AnimalGroupClass* loaded = world.sim().findGroup("Cow");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(rationOf(world.sim().FeedsCollection, *loaded), rationOf(saved->feeds, **saved->groups.find("Cow")));
    EXPECT_EQ(world.trapped, 0);
}


// A step search in lb over a ration holding 0.125 lb of limestone and a premix split 0.125 + 0.375
// lb, ground corn ranged alone: the file saved holds every other feed's amount as it was, not the
// two decimals the table shows of it.
TEST(OptimizerInShell, AStepSearchSavesEveryFeedNotRangedAtItsOwnAmount) {
    namespace input = ui::qt::testing;
    shell::testing::ShellWorld world;
    shell::MainWindow* window = startShownOnTheOptimizer(world);
    ASSERT_NE(window, nullptr);
    const auto kg = [](double lb) { return static_cast<float>(lb * 0.45359290943563974); };
    RationByFeed before;
    frmOptimizer* view = openStepSearch(world, *window, 0, [&](AnimalGroupClass& cow) {
        Simulation& sim = world.sim();
        shell::testing::addMixOfFirstFeeds(sim, "Premix", {0.25f, 0.75f}, kg(0.5));
        const int n = sim.FeedsCollection.count();
        cow.QtyFed.item(n - 1) = kg(0.125);
        cow.QtyFed.item(n) = kg(0.375);
        cow.QtyFed.item("Limestone") = kg(0.125);
        sim.MetricUnits = false;
        before = rationOf(sim.FeedsCollection, cow);
    });
    ASSERT_NE(view, nullptr);
    OptimizerPresenter& f = view->presenter();
    f.DropOnConstraintGrid("MEI");
    const int corn = rowOf(f.grdFeeds, "Ground Corn"), limestone = rowOf(f.grdFeeds, "Limestone");
    EXPECT_EQ(f.grdFeeds.text(limestone, 2), "0.12");  // what the table shows of it
    ASSERT_TRUE(typeInto(*window, view->grdFeeds, corn, 2, "9"));
    ASSERT_TRUE(typeInto(*window, view->grdFeeds, corn, 4, "1"));
    world.prompts.queueAnswer(ui::Answer::OK);
    const size_t asked = world.prompts.messages().size();
    input::click(view->cmdOptimize);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !view->jobRunning() && world.prompts.messages().size() > asked; }, 60000));
    ASSERT_EQ(world.prompts.messages().size(), asked + 1) << world.prompts.lastMessage().text;
    ASSERT_NE(f.grdFeeds.text(corn, 1), "N/A");

    const auto after = savedRation(world, "search.vsks");
    ASSERT_TRUE(after.has_value());
    ASSERT_EQ(after->size(), before.size());
    for (const auto& [feed, amount] : *after) {
        SCOPED_TRACE(feed);
        if (feed != "Ground Corn") {
            EXPECT_EQ(amount, before.at(feed));
        }
    }
    EXPECT_EQ(world.trapped, 0);
}

// The texts of every cell of a table.
std::vector<std::string> cellTexts(const grid::Grid& g) {
    std::vector<std::string> t;
    for (int row = 0; row < g.rows(); ++row)
        for (int col = 0; col < g.cols(); ++col) t.push_back(g.text(row, col));
    return t;
}

// Run, then Reset, on the Linear tab: the tab shows the ration put back as its set-up showed it and
// as the set-up of a later visit shows it: no run's Total, and the Required and Current columns of
// that ration.
TEST(OptimizerInShell, RunThenResetShowsTheTabAsASetUpShowsIt) {
    namespace input = ui::qt::testing;
    shell::testing::ShellWorld world;
    shell::MainWindow* window = startShownOnTheOptimizer(world);
    ASSERT_NE(window, nullptr);
    frmOptimizer* view = openOnTheCow(world, *window);
    ASSERT_NE(view, nullptr);
    AnimalGroupClass& cow = *world.sim().currentGroup();
    OptimizerPresenter& f = view->presenter();
    const RationByFeed before = rationOf(world.sim().FeedsCollection, cow);
    const auto setUpFeeds = cellTexts(f.grdLPFeeds), setUpConstraints = cellTexts(f.grdLPConstraints);
    input::click(view->cmdLPOptimize);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !view->jobRunning() && !world.prompts.messages().empty(); }, 60000));
    ASSERT_EQ(world.prompts.messages().front().title, "Optimizer Successful");
    ASSERT_EQ(f.grdLPFeeds.text(f.grdLPFeeds.rows() - 1, 0), "Total");

    input::click(view->cmdLPReset);
    EXPECT_EQ(rationOf(world.sim().FeedsCollection, cow), before);
    EXPECT_EQ(cellTexts(f.grdLPFeeds), setUpFeeds);
    EXPECT_EQ(cellTexts(f.grdLPConstraints), setUpConstraints);
    ASSERT_EQ(window->MoveTo("Parameters"), "OK");
    ASSERT_EQ(window->MoveTo("Optimizer"), "OK");
    EXPECT_EQ(cellTexts(f.grdLPFeeds), setUpFeeds);
    EXPECT_EQ(cellTexts(f.grdLPConstraints), setUpConstraints);
    EXPECT_EQ(world.trapped, 0);
}

// pef and NDF both in use in the group: the Linear tab shows NDF out of use beside pef. The user
// unticks pef for a run on the other requirements; a refill (Add Feeds' Add beside the tab, or the
// Optimizer left and entered again) still shows NDF unticked, and the run then saves the ration the
// same run saves without the refill.
TEST(OptimizerInShell, ARefillPutsNoRequirementBackIntoUse) {
    namespace input = ui::qt::testing;
    // The saved ration of a run after pef is unticked, with the refill before or after the untick.
    const auto run = [](bool addFeeds, bool refillAfterUntick) -> std::optional<RationByFeed> {
        OptimizerBesideAddFeeds b;
        if (!b.start(false, 0)) {
            ADD_FAILURE() << b.world.prompts.lastMessage().text;
            return std::nullopt;
        }
        // NDF in use at a share (250 % of 28 % of the intake) the ration found without it does not reach.
        b.cow->Low_NDF = 2.5f, b.cow->Up_NDF = 10;
        OptimizerPresenter& f = b.view->presenter();
        grid::Grid& c = f.grdLPConstraints;
        const auto refill = [&] {
            if (addFeeds) return b.add();
            return b.window->MoveTo("Parameters") == "OK" && b.window->MoveTo("Optimizer") == "OK";
        };
        const auto untickPef = [&] {
            QTabBar* pages = b.view->lpTabs->tabBar();
            input::click(pages, pages->tabRect(1).center());
            if (!QTest::qWaitFor([&] { return b.view->grdLPConstraints->isVisible(); })) return false;
            // A click on the box, or Space on it where the click only made it current.
            const QRect box = b.view->grdLPConstraints->cellRect(OptimizerPresenter::PefRow, 0);
            input::click(b.view->grdLPConstraints->viewport(), box.center());
            if (c.checked(OptimizerPresenter::PefRow, 0)) input::key(b.window, Qt::Key_Space);
            return QTest::qWaitFor([&] { return !c.checked(OptimizerPresenter::PefRow, 0); });
        };
        // A visit that shows the group's factors: NDF out of use beside pef.
        EXPECT_TRUE(b.window->MoveTo("Parameters") == "OK" && b.window->MoveTo("Optimizer") == "OK");
        EXPECT_TRUE(c.checked(OptimizerPresenter::PefRow, 0));
        EXPECT_FALSE(c.checked(OptimizerPresenter::NDFRow, 0));
        // The refill where the run without it has one: Add Feeds' Add before pef is unticked.
        if (!refillAfterUntick && addFeeds) {
            EXPECT_TRUE(refill());
        }
        EXPECT_TRUE(untickPef());
        if (refillAfterUntick) {
            EXPECT_TRUE(refill());
        }
        EXPECT_FALSE(c.checked(OptimizerPresenter::PefRow, 0));
        EXPECT_FALSE(c.checked(OptimizerPresenter::NDFRow, 0));
        EXPECT_EQ(c.text(OptimizerPresenter::NDFRow, 3), "0%");
        EXPECT_EQ(c.text(OptimizerPresenter::NDFRow, 4), "9999%");
        const size_t asked = b.world.prompts.messages().size();
        input::click(b.view->cmdLPOptimize);
        if (!QTest::qWaitFor(
                [&] { return !b.view->jobRunning() && b.world.prompts.messages().size() > asked; }, 60000))
            return std::nullopt;
        EXPECT_EQ(b.world.prompts.messages()[asked].title, "Optimizer Successful");
        EXPECT_EQ(b.world.trapped, 0);
        return b.saved("ration.vsks");
    };
    for (const bool addFeeds : {true, false}) {
        SCOPED_TRACE(addFeeds ? "Add Feeds' Add" : "the Optimizer left and entered again");
        const auto without = run(addFeeds, false);
        const auto with = run(addFeeds, true);
        ASSERT_TRUE(without.has_value());
        ASSERT_TRUE(with.has_value());
        EXPECT_EQ(*with, *without);
    }
}

}  // namespace
}  // namespace vesk::optimizer_ui::qt
