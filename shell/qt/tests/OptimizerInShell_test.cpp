// The Optimizer screen inside the main window: reached through the switcher, set up on entry,
// a run from its button, where the user is after its message, and its factors stored when the
// user moves on.

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "BoxAnswers.h"
#include "OptimizerFixtures.h"
#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "optimizer/qt/OptimizerScreen.h"
#include "optimizer/qt/frmOptimizer.h"
#include "simulation/Defaults.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::optimizer_ui::qt {
namespace {

using shell::ScreenKind;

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
        << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
}

}  // namespace
}  // namespace vesk::optimizer_ui::qt
