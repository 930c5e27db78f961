// The program on the real screens with Orca started on the test's own buses (scripts/a11y-exec):
// what the Orca tests share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include "AtspiClient.h"
#include "OrcaSpeech.h"
#include "ShellTestSupport.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell::testing {

// The name assistive tools are given for `w`.
inline QString accessibleName(QWidget* w) {
    QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return i ? i->text(QAccessible::Name) : QString();
}

// An utterance that holds `text`.
inline QRegularExpression saying(const QString& text) { return QRegularExpression(QRegularExpression::escape(text)); }

// An utterance that is `text` alone.
inline QRegularExpression line(const QString& text) {
    return QRegularExpression("^" + QRegularExpression::escape(text) + "\\.?$");
}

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
            // Edit Inputs left open is modal: put away, the main window takes keys again.
            if (Screen* inputs = w->screen(ScreenKind::Inputs); inputs != nullptr && inputs->widget()->isVisible())
                inputs->widget()->hide();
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

    // Orca started on the control the program starts on, if it is not running yet; then a menu's
    // entry chosen by access keys (Alt+`menuKey`, `entryKey`), until Orca says the control the
    // screen reached gives the keyboard.
    void chooseFromMenu(Qt::Key menuKey, Qt::Key entryKey) {
        if (!orca) {
            QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : w->shownScreen();
            ASSERT_NO_FATAL_FAILURE(startOrca(first));
        }
        const int m = orca->mark();
        ASSERT_NO_FATAL_FAILURE(choose(menuKey, entryKey));
        // A screen shown sends a flood of events that Orca works through first: a longer guard.
        const QString name = accessibleName(QApplication::focusWidget());
        ASSERT_GE(orca->waitFor(saying(name), m, ui::qt::testing::OrcaSpeech::kGuardMs * 2), 0) << orca->said(m);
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
    // has closed. With Orca listening the keys come as X delivers them, and the item's key only
    // once Orca has said the entry the menu opens on (a key pressed before Orca has spoken
    // overtakes what it was about to say); before it starts, through the window system's queue
    // (which takes the access keys without a listener). Returns Orca's mark taken before the
    // item's key (0 without Orca).
    int choose(Qt::Key menu, Qt::Key item) {
        if (QApplication::activeWindow() == nullptr) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << "the main window did not become active";
        }
        const int opened = orca ? orca->mark() : 0;
        if (orca) press(menu, Qt::AltModifier);
        else key(menu, Qt::AltModifier);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr && !QTest::qWaitFor([&] {
                return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr;
            })) {
            ADD_FAILURE() << "no menu opened" << (orca ? "; heard: " + orca->said(opened) : std::string());
            return orca ? orca->mark() : 0;
        }
        if (orca && popup->activeAction() != nullptr) {
            const QString first = popup->activeAction()->text().remove('&');
            EXPECT_GE(orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(first)), opened), 0)
                << orca->said(opened);
        }
        const int chosen = orca ? orca->mark() : 0;
        if (orca) press(item);
        else key(item);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        return chosen;
    }

    ui::QtPrompts boxes;
    ShellWorld world{{}, &boxes};
    MainWindow* w = nullptr;
    std::unique_ptr<ui::qt::testing::OrcaSpeech> orca;
};

}  // namespace vesk::shell::testing
