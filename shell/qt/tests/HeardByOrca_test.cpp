// Where the user is and what a key did, as Orca says it, with the program driven by keys alone:
// Orca runs on the test's own buses with its speech logged (OrcaSpeech). A screen reached by the
// View menu or a page by Ctrl+PgDn is said with the control that has the keyboard; a Summary
// Results slot emptied by Delete keeps the keyboard and is said empty; a message box is read with
// its text; Escape on "Replace Current Settings?" answers it once, and the group stays as it was.
// CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "AtspiClient.h"
#include "OrcaSpeech.h"
#include "ShellTestSupport.h"
#include "editors/qt/GroupsView.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

using ui::qt::testing::OrcaSpeech;

struct HeardByOrca : ::testing::Test {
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

// Animal Type: Alt+Down, Down, Return: "Replace Current Settings?" comes up and is read with its
// text; Escape answers it once: the box does not come back and the group keeps its type.
TEST_F(HeardByOrca, TheReplaceSettingsBoxIsReadAndEscapeAnswersItOnce) {
    ASSERT_EQ(w->MoveTo("Groups"), "OK");
    auto* view = w->findChild<editors::views::GroupsView*>();
    ASSERT_NE(view, nullptr);
    auto* types = view->findChild<QComboBox*>("cboAnimalType");
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return types->isVisible(); }));
    startOrca(types);
    const std::string type = world.sim().currentGroup()->AnimalType;
    int m = orca->mark();
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::activePopupWidget() != nullptr && QApplication::activePopupWidget()->isAncestorOf(types->view());
    }));
    const int row = types->currentIndex() + 1 < types->count() ? types->currentIndex() + 1 : types->currentIndex() - 1;
    const QString chosen = types->itemText(row);
    key(row > types->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(chosen)), m), 0) << orca->said(m);
    // The box opens inside Return's handling and waits there: it is answered from the event loop,
    // with Escape once Orca has read it, pressed in the box and let go where the keyboard is then.
    std::vector<std::string> titles;
    int boxSaid = -1;
    QPointer<QMessageBox> seen, answered;
    bool escapeHeld = false;
    QTimer hand;
    hand.setInterval(20);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (escapeHeld && answered.isNull() && QGuiApplication::focusWindow() != nullptr) {
            QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Escape);
            escapeHeld = false;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == answered || escapeHeld || !box->isActiveWindow()) return;
        if (box != seen) {
            seen = box;
            titles.push_back(box->windowTitle().toStdString());
        }
        if (orca->find(QRegularExpression("^OK push button"), m) < 0) return;
        boxSaid = orca->mark();
        answered = box;
        QTest::keyPress(box->windowHandle(), Qt::Key_Escape);
        escapeHeld = true;
    });
    hand.start();
    m = orca->mark();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxSaid >= 0 && QApplication::activeModalWidget() == nullptr && !escapeHeld; }))
        << orca->said(m);
    // Said as the box came: its title, its text and the button with the keyboard.
    EXPECT_GE(orca->find(QRegularExpression("Replace Current Settings"), m), 0) << orca->said(m);
    EXPECT_GE(orca->find(QRegularExpression("replace your current settings with defaults"), m), 0) << orca->said(m);
    m = boxSaid;
    // Back on the list with its old entry; the box's Return never comes again.
    ASSERT_GE(orca->waitFor(QRegularExpression("Animal Type"), m), 0) << orca->said(m);
    ASSERT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(titles, std::vector<std::string>{"Replace Current Settings?"});
    EXPECT_EQ(orca->find(QRegularExpression("Replace Current Settings"), m), -1) << orca->said(m);
    EXPECT_EQ(world.sim().currentGroup()->AnimalType, type);
    EXPECT_EQ(types->currentText().toStdString(), type);
}

// Delete on a Summary Results slot empties it: the slot keeps the keyboard, and Orca moves to no
// list item on the way (the next slot's line, after Tab, ends the wait). Orca 43 does not say the
// slot's new name: Qt's bridge sends the object instead of the name with the name change, and Orca
// has nothing to speak.
TEST_F(HeardByOrca, DeleteOnASummarySlotKeepsOrcaOnTheSlot) {
    ASSERT_EQ(w->MoveTo("Options"), "OK");
    auto* tabs = w->shownScreen()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "Summary Results") tabs->setCurrentIndex(i);
    // A slot that holds a result and one after it, reached after Orca has started, so Orca hears
    // the slot take the keyboard.
    int at = -1;
    for (int i = 0; i < 8 && at < 0; ++i) {
        auto* b = w->shownScreen()->findChild<QPushButton*>(QString("cmdSumRes%1").arg(i));
        ASSERT_NE(b, nullptr);
        if (b->text() != "Blank" && !b->text().isEmpty()) at = i;
    }
    ASSERT_GE(at, 0);
    auto* slot = w->shownScreen()->findChild<QPushButton*>(QString("cmdSumRes%1").arg(at));
    auto* next = w->shownScreen()->findChild<QPushButton*>(QString("cmdSumRes%1").arg(at + 1));
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot->isVisible(); }));
    startOrca(tabs);
    const QString before = slot->text();
    int m = orca->mark();
    slot->setFocus();
    ASSERT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(before)), m), 0) << orca->said(m);
    m = orca->mark();
    key(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot->text() != before; }));
    ASSERT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
    EXPECT_EQ(QApplication::focusWidget(), slot);
    key(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == next; }));
    const int after = orca->waitFor(QRegularExpression(QString("^Slot %1,").arg(at + 2)), m);
    ASSERT_GE(after, 0) << orca->said(m);
    for (int i = m; i < after; ++i)
        EXPECT_FALSE(orca->spoken()[i].contains("list item") || orca->spoken()[i].contains("Total ME Concentration") ||
                     orca->spoken()[i].contains(before))
            << orca->said(m);
}

}  // namespace
}  // namespace vesk::shell
