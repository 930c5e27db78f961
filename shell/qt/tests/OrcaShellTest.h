// The program on the real screens with Orca started on the test's own buses (scripts/a11y-exec):
// what the Orca tests share.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWindow>

#include "AtspiClient.h"
#include "OrcaSpeech.h"
#include "ShellTestSupport.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell::testing {

struct OrcaShellTest : ::testing::Test {
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
            << "no accessibility bus: run under scripts/a11y-exec";
        w = startOnRealScreens(world);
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
        focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }));
        orca = std::make_unique<ui::qt::testing::OrcaSpeech>();
        ASSERT_TRUE(orca->start()) << orca->error().toStdString();
    }

    QWindow* keyWindow() const { return QApplication::focusWindow() ? QApplication::focusWindow() : w->windowHandle(); }
    // A key as the test sends it (without an X key code).
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(keyWindow(), k, modifiers); }
    // A key as X delivers it, which Orca takes as the user's, and the wait until it has come
    // through (Qt's bridge hands it to Orca first).
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QWindow* to = keyWindow();
        ASSERT_TRUE(ui::qt::testing::xKey(to, k, modifiers)) << "no X key for " << k;
        ASSERT_TRUE(ui::qt::testing::letHeldKeysThrough(to, ui::qt::testing::OrcaSpeech::kGuardMs));
    }

    // A menu's item chosen by its access keys, Alt+`menu` then `item`, and the wait until the menu
    // has closed. With Orca listening the keys come as X delivers them; before it starts, through
    // the window system's queue (which takes the access keys without a listener).
    void choose(Qt::Key menu, Qt::Key item) {
        if (QApplication::activeWindow() == nullptr) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
        const auto type = [this](Qt::Key k, Qt::KeyboardModifiers modifiers) {
            if (orca) press(k, modifiers);
            else key(k, modifiers);
        };
        type(menu, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        type(item, {});
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    ui::QtPrompts boxes;
    ShellWorld world{{}, &boxes};
    MainWindow* w = nullptr;
    std::unique_ptr<ui::qt::testing::OrcaSpeech> orca;
};

}  // namespace vesk::shell::testing
