// What the screen reader Orca says while the program is driven by keys alone: Orca runs on the
// test's own buses with its speech logged (OrcaSpeech), and each step waits for the line it must
// say. CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "AtspiClient.h"
#include "OrcaSpeech.h"
#include "ShellTestSupport.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

using ui::qt::testing::OrcaSpeech;

struct SpokenByOrca : ::testing::Test {
    void SetUp() override {
        testing::ensureApp();
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
            << "no accessibility bus: run under scripts/a11y-exec";
        w = testing::startOnRealScreens(world);
        ASSERT_NE(w, nullptr);
        boxes.setParent(w);
    }
    void TearDown() override {
        if (w != nullptr) {
            EXPECT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
        }
        orca.reset();
    }

    // Starts Orca with the keyboard on `focus`.
    void startOrca(QWidget* focus) {
        w->activateWindow();
        focus->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }));
        orca = std::make_unique<OrcaSpeech>();
        ASSERT_TRUE(orca->start()) << orca->error().toStdString();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWindow() ? QApplication::focusWindow() : w->windowHandle(), k,
                        modifiers);
    }

    ui::QtPrompts boxes;
    testing::ShellWorld world{{}, &boxes};
    MainWindow* w = nullptr;
    std::unique_ptr<OrcaSpeech> orca;
};

TEST_F(SpokenByOrca, TabToAButtonSaysItsName) {
    w->presenter().toolbarButtonClick("Parameters");
    auto* days = w->findChild<QWidget*>("txtDaysToFeed");
    auto* create = w->findChild<QPushButton*>("cmdCreateAnimalGroup");
    ASSERT_NE(days, nullptr);
    ASSERT_NE(create, nullptr);
    startOrca(days);
    const int m = orca->mark();
    key(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == create; }));
    EXPECT_GE(orca->waitFor(QRegularExpression("Create Animal Group"), m), 0) << orca->said(m);
}

}  // namespace
}  // namespace vesk::shell
