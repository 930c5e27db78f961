// The Options screen reached by its menu from the Groups screen, as a screen reader meets it. The
// screen's fill from the settings goes over the accessibility bus untold: none of its controls' texts,
// entries or names, on the first visit after a start as on a later one, so a screen reader has no
// more to work through before it says the screen than for a later visit (OptionsVisit_bench counts
// all the events). A quick next key, Tab pressed as soon as the screen has the keyboard, is said
// after the screen, in order. CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QSet>
#include <QTabBar>
#include <QTest>

#include "AtspiClient.h"
#include "OrcaShellTest.h"
#include "OrcaSpeech.h"

namespace vesk::shell {
namespace {

using testing::accessibleName;
using testing::saying;
using ui::qt::testing::AtspiClient;
using ui::qt::testing::AtspiEvent;

struct OptionsVisitHeardByOrca : testing::OrcaShellTest {
    // Options > Summary Results by its access keys, until the screen's tabs have the keyboard; the
    // mark choose() gives.
    int visitOptions() {
        const int m = choose(Qt::Key_O, Qt::Key_S);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return world.flags().OptionsScreenActive && qobject_cast<QTabBar*>(QApplication::focusWidget()) != nullptr;
        }));
        return m;
    }
};

// A change a screen's fill would make: a text, a drop-down list's entry, a name.
bool fillsIn(const AtspiEvent& e) {
    return e.member == "TextChanged" || e.member == "TextCaretMoved" || e.member == "TextSelectionChanged" ||
           e.member == "SelectionChanged" || (e.member == "PropertyChange" && e.kind == "accessible-name");
}

// Twice from the Groups screen to Options and back, by keys: nothing of the Options screen's
// controls but their being shown and the keyboard's arrival goes over the bus.
TEST_F(OptionsVisitHeardByOrca, TheScreensFillIsNotTold) {
    AtspiClient bus;
    ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_G));
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().GroupsScreenActive; }));
    QWidget* screen = w->screen(ScreenKind::Options)->widget();
    QSet<QString> controls;
    for (QWidget* c : screen->findChildren<QWidget*>())
        if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c)) controls.insert(AtspiClient::pathOf(i));
    ASSERT_FALSE(controls.isEmpty());
    for (const char* visit : {"first", "later"}) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(bus.answers(bus.application()));
        bus.clearEvents();
        visitOptions();
        // Every event the program sent has come in once it answers a question asked now.
        ASSERT_TRUE(bus.answers(bus.application()));
        int told = 0;
        for (const AtspiEvent& e : bus.events()) {
            if (!controls.contains(e.source.path) || !fillsIn(e)) continue;
            ++told;
            ADD_FAILURE() << e.member.toStdString() << " " << e.kind.toStdString() << " of "
                          << bus.name(e.source).toStdString();
        }
        EXPECT_EQ(told, 0);
        ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_G));
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().GroupsScreenActive; }));
    }
}

// Orca on the Groups screen; Options > Summary Results, and Tab as soon as the screen's tabs have the
// keyboard: Orca says the screen and its page once, then the Summary Results list and its entry,
// and nothing of the screen after the list.
TEST_F(OptionsVisitHeardByOrca, AQuickNextKeyIsSaidAfterTheScreen) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(Qt::Key_V, Qt::Key_G));
    const int m = visitOptions();
    auto* list = w->shownScreen()->findChild<QListWidget*>("lstSR");
    ASSERT_NE(list, nullptr);
    press(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    ASSERT_NE(list->currentItem(), nullptr);
    const QString entry = list->currentItem()->text();
    // The list said by its name alone (the page tab bears the same name).
    const int listSaid =
        orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(accessibleName(list)) + "\\.?$"), m);
    ASSERT_GE(listSaid, 0) << orca->said(m);
    ASSERT_GE(orca->waitFor(saying(entry), listSaid), 0) << orca->said(m);
    // The list's description ends what Orca says of it.
    ASSERT_GE(orca->waitFor(saying(list->accessibleDescription()), listSaid), 0) << orca->said(m);
    const QRegularExpression screenSaid("^Options page tab\\.?$");
    const QRegularExpression pageSaid("^Summary Results page tab( list)?\\.?$");
    int screens = 0, pages = 0;
    for (int i = m; i < orca->mark(); ++i) {
        const QString& s = orca->spoken()[i];
        if (screenSaid.match(s).hasMatch()) {
            ++screens;
            EXPECT_LT(i, listSaid) << "the screen said after the list: " << orca->said(m);
        }
        if (pageSaid.match(s).hasMatch()) {
            ++pages;
            EXPECT_LT(i, listSaid) << "the page said after the list: " << orca->said(m);
        }
    }
    EXPECT_EQ(screens, 1) << orca->said(m);
    EXPECT_EQ(pages, 1) << orca->said(m);
}

}  // namespace
}  // namespace vesk::shell
