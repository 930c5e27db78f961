// What the screen reader Orca says of the lists whose entries the user ticks (the Reports screen's
// groups and report components, Options > Reports' default components) while the program is
// driven by keys alone: an entry is said as a check box with its state as the keys reach it, a
// tick or untick by Space is said, Where Am I (the keypad's Enter) says the entry with its state,
// and entries ticked by Select All or Clear All are said with their new state. Orca runs on the
// test's own buses with its speech logged (OrcaSpeech); each step waits for the line Orca must
// say. CTest runs it under scripts/a11y-exec.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include <utility>

#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "simulation/Defaults.h"

namespace vesk::shell {
namespace {

struct TicksSpokenByOrca : testing::OrcaShellTest {
    // An entry of `list` as Orca reads it: its caption, a check box, its state.
    static QRegularExpression entrySaid(QListWidget* list, int row) {
        const QListWidgetItem* item = list->item(row);
        return QRegularExpression("^" + QRegularExpression::escape(item->text()) + " check box " + stateOf(item));
    }
    static QString stateOf(const QListWidgetItem* item) {
        return item->checkState() == Qt::Checked ? "checked" : "not checked";
    }

    void expectSaid(const QRegularExpression& pattern, int mark) {
        EXPECT_GE(orca->waitFor(pattern, mark), 0) << "not said: " << pattern.pattern().toStdString()
                                                   << "\nsaid: " << orca->said(mark);
    }

    // Down to the entry after the current one and Up back, each said with its state.
    void expectNextAndBackSaid(QListWidget* list) {
        const int from = list->currentRow();
        ASSERT_LT(from + 1, list->count());
        for (const auto& [row, key] : {std::pair{from + 1, Qt::Key_Down}, std::pair{from, Qt::Key_Up}}) {
            const int m = orca->mark();
            press(key);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->currentRow() == row; }));
            expectSaid(entrySaid(list, row), m);
        }
    }

    // `list`, reached by its label's access key: its current entry is said with its state; the
    // next (or the one before, at the end) by an arrow; Space ticks or unticks it and the new state
    // is said, as Where Am I says it; Space again puts it back, said too.
    void expectTicksSaid(QListWidget* list, Qt::Key accessKey) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GE(list->count(), 2);
        int m = orca->mark();
        press(accessKey, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
        ASSERT_GE(list->currentRow(), 0);
        expectSaid(entrySaid(list, list->currentRow()), m);

        const int row = list->currentRow() + 1 < list->count() ? list->currentRow() + 1 : list->currentRow() - 1;
        m = orca->mark();
        press(row > list->currentRow() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->currentRow() == row; }));
        expectSaid(entrySaid(list, row), m);

        QListWidgetItem* item = list->item(row);
        const Qt::CheckState was = item->checkState();
        for (const Qt::CheckState now : {was == Qt::Checked ? Qt::Unchecked : Qt::Checked, was}) {
            m = orca->mark();
            press(Qt::Key_Space);
            ASSERT_TRUE(QTest::qWaitFor([&] { return item->checkState() == now; }));
            expectSaid(QRegularExpression("^" + stateOf(item) + "\\.?$"), m);
            m = orca->mark();
            press(Qt::Key_Enter, Qt::KeypadModifier);
            expectSaid(entrySaid(list, row), m);
        }
    }
};

TEST_F(TicksSpokenByOrca, TheReportsScreensEntriesAreSaidWithTheirTicks) {
    // A second group, so each list has two entries to move between.
    auto dry = General::DefaultAnimalGroup(world.sim());
    dry->Name = "Dry Cows";
    General::SetDefaultsByAnimalType(*dry, "Dry Cow");
    world.sim().AnimalGroupsCollection.add(dry, dry->Name);
    world.sim().alignRation(*dry);
    for (int i = 1; i <= dry->QtyFed.count(); ++i) dry->QtyFed.item(i) = 5.0f;
    w->SetUpTree();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_F, Qt::Key_R));
    QWidget* screen = w->shownScreen();
    ASSERT_EQ(screen->objectName(), "Reports");
    const struct {
        const char* list;
        Qt::Key accessKey;
    } lists[] = {{"lstGrpReportComp", Qt::Key_I}, {"lstHerdReportComp", Qt::Key_M}, {"lstGroups", Qt::Key_A}};
    for (const auto& l : lists) {
        auto* list = screen->findChild<QListWidget*>(l.list);
        ASSERT_NE(list, nullptr) << l.list;
        ASSERT_NO_FATAL_FAILURE(expectTicksSaid(list, l.accessKey));
    }
}

// Entries Orca has read, then ticked or unticked all at once by Select All or Clear All (Space on
// the button after the list), are said with their new state as Shift+Tab brings the keys back.
TEST_F(TicksSpokenByOrca, EntriesTickedByTheirButtonsAreSaidWithTheirNewState) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_F, Qt::Key_R));
    QWidget* screen = w->shownScreen();
    auto* list = screen->findChild<QListWidget*>("lstGrpReportComp");
    ASSERT_NE(list, nullptr);
    int m = orca->mark();
    press(Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus() && list->currentRow() >= 0; }));
    expectSaid(entrySaid(list, list->currentRow()), m);
    const struct {
        const char* button;
        int tabs;
        Qt::CheckState all;
    } cases[] = {{"cmdGrpSelectAll", 1, Qt::Checked}, {"cmdGrpClearAll", 2, Qt::Unchecked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The entries read as they stand.
        ASSERT_NO_FATAL_FAILURE(expectNextAndBackSaid(list));
        auto* button = screen->findChild<QWidget*>(c.button);
        ASSERT_NE(button, nullptr);
        m = orca->mark();
        for (int i = 0; i < c.tabs; ++i) press(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
        expectSaid(testing::saying(testing::accessibleName(button)), m);
        press(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->checkState() != c.all) return false;
            return true;
        }));
        m = orca->mark();
        for (int i = 0; i < c.tabs; ++i) press(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus() && list->currentRow() >= 0; }));
        expectSaid(entrySaid(list, list->currentRow()), m);
        ASSERT_NO_FATAL_FAILURE(expectNextAndBackSaid(list));
    }
}

TEST_F(TicksSpokenByOrca, TheDefaultReportComponentsAreSaidWithTheirTicks) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_O, Qt::Key_R));
    QWidget* screen = w->shownScreen();
    const struct {
        const char* list;
        Qt::Key accessKey;
    } lists[] = {{"lstGroupReportComp", Qt::Key_G}, {"lstHerdReportComp", Qt::Key_E}};
    for (const auto& l : lists) {
        auto* list = screen->findChild<QListWidget*>(l.list);
        ASSERT_NE(list, nullptr) << l.list;
        ASSERT_NO_FATAL_FAILURE(expectTicksSaid(list, l.accessKey));
    }
}

}  // namespace
}  // namespace vesk::shell
