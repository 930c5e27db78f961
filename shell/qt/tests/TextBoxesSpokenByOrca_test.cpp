// Text boxes as Orca says them, reached by keys alone. A read-only box (Options > Feed Libraries'
// File Path) says its name and its whole text once, with nothing selected on the way in or out. A
// number box (Parameters' Days To Feed) says its number selected each time it is entered and the
// selections the user makes with Shift and the arrows, and nothing of the selection it drops as it
// is left. CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "quillet/Quillet.h"

namespace vesk::shell {
namespace {

using testing::accessibleName;
using testing::line;
using testing::saying;
using ui::qt::testing::OrcaSpeech;

struct TextBoxesSpokenByOrca : testing::OrcaShellTest {
    // Tab until `target` has the keyboard, each control said before the next key; the index of the
    // utterance that names `target`.
    int tabTo(QWidget* target) {
        for (int i = 0; i < 12 && !target->hasFocus(); ++i) {
            QWidget* was = QApplication::focusWidget();
            const int m = orca->mark();
            press(Qt::Key_Tab);
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() != was; })) break;
            const int said = orca->waitFor(saying(accessibleName(QApplication::focusWidget())), m);
            if (said < 0) {
                ADD_FAILURE() << accessibleName(QApplication::focusWidget()).toStdString()
                              << " not said: " << orca->said(m);
                return -1;
            }
            if (target->hasFocus()) return said;
        }
        ADD_FAILURE() << accessibleName(target).toStdString() << " not reached by Tab";
        return -1;
    }
};

// File Path, reached by Tab, by Shift+Tab and by its access key: its name and its path, whole, once,
// and nothing of a selection, in the box or as the next control is reached.
TEST_F(TextBoxesSpokenByOrca, AReadOnlyBoxSaysItsNameAndItsWholeTextOnce) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_O, Qt::Key_F));
    QLineEdit* folder = nullptr;
    for (QLineEdit* box : w->shownScreen()->findChildren<QLineEdit*>())
        if (box->isVisible() && accessibleName(box) == "File Path") folder = box;
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(folder->isReadOnly());
    const QString path = folder->text();
    ASSERT_FALSE(path.isEmpty());
    // The first way in is Tab from the page's first control, the others from the control after
    // the box; each time the box is left by Tab.
    const struct {
        const char* way;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Tab", Qt::Key_Tab, {}},
                {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier},
                {"Alt+P", Qt::Key_P, Qt::AltModifier}};
    QWidget* next = nullptr;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const int m = orca->mark();
        if (next == nullptr) {
            ASSERT_GE(tabTo(folder), 0);
        } else {
            press(way.key, way.modifiers);
            ASSERT_TRUE(QTest::qWaitFor([&] { return folder->hasFocus(); }));
        }
        ASSERT_GE(orca->waitFor(QRegularExpression("^File Path read only text"), m), 0) << orca->said(m);
        const int left = orca->mark();
        press(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !folder->hasFocus(); }));
        next = QApplication::focusWidget();
        const int nextSaid = orca->waitFor(saying(accessibleName(next)), left);
        ASSERT_GE(nextSaid, 0) << orca->said(left);
        int times = 0;
        for (int i = m; i <= nextSaid; ++i) {
            const QString& s = orca->spoken()[i];
            times += line(path).match(s).hasMatch() ? 1 : 0;
            EXPECT_FALSE(s.contains("selected")) << orca->said(m);
        }
        EXPECT_EQ(times, 1) << orca->said(m);
    }
}

// Days To Feed, reached by Tab: its number said selected, then the box; Shift+Left and Shift+End
// say what they unselect and select; Tab leaves with nothing said of the selection dropped, and
// Shift+Tab back says the number selected again.
TEST_F(TextBoxesSpokenByOrca, ANumberBoxSaysItsSelection) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_V, Qt::Key_P));
    auto* days = w->shownScreen()->findChild<quillet::Quillet*>("txtDaysToFeed");
    ASSERT_NE(days, nullptr);
    QLineEdit* box = days->txtValue();
    int m = orca->mark();
    const int named = tabTo(box);
    ASSERT_GE(named, 0);
    const QString number = box->text();
    ASSERT_GE(number.size(), 3) << number.toStdString();
    ASSERT_EQ(box->selectedText(), number);
    const auto selectedSaid = [&](int from, const QString& text, const char* how) {
        const int at = orca->waitFor(line(text), from);
        EXPECT_GE(at, 0) << how << ": " << orca->said(from);
        if (at < 0) return -1;
        const int word = orca->waitFor(QRegularExpression(QString("^%1\\.?$").arg(how)), at);
        EXPECT_EQ(word, at + 1) << how << ": " << orca->said(from);
        return word;
    };
    selectedSaid(m, number, "selected");

    const struct {
        Qt::Key key;
        QString said;
        const char* how;
    } steps[] = {{Qt::Key_Left, number.right(1), "unselected"},
                 {Qt::Key_Left, number.mid(number.size() - 2, 1), "unselected"},
                 {Qt::Key_End, number.right(2), "selected"}};
    for (const auto& s : steps) {
        m = orca->mark();
        press(s.key, Qt::ShiftModifier);
        selectedSaid(m, s.said, s.how);
    }

    m = orca->mark();
    press(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }));
    QWidget* next = QApplication::focusWidget();
    const int nextSaid = orca->waitFor(saying(accessibleName(next)), m);
    ASSERT_GE(nextSaid, 0) << orca->said(m);
    for (int i = m; i < nextSaid; ++i)
        EXPECT_FALSE(orca->spoken()[i].contains("selected")) << "on leaving: " << orca->said(m);

    m = orca->mark();
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    selectedSaid(m, box->text(), "selected");
    EXPECT_GE(orca->waitFor(QRegularExpression("^Days To Feed"), m), 0) << orca->said(m);
}

}  // namespace
}  // namespace vesk::shell
