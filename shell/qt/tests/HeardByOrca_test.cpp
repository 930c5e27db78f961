// Where the user is and what a key did, as Orca says it, with the program driven by keys alone:
// Orca runs on the test's own buses with its speech logged (OrcaSpeech). A Summary Results slot
// emptied by Delete keeps the keyboard and is said emptied; no list without the keyboard is said
// (one on a page not shown, the feeds list behind the mix editor); a message box is read with
// its text; Escape on "Replace Current Settings?" answers it once, and the group stays as it was.
// CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "AtspiClient.h"
#include "AtspiFocusListener.h"
#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "ShellTestSupport.h"
#include "editors/qt/GroupsView.h"
#include "quillet/Quillet.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

using ui::qt::testing::OrcaSpeech;
using ui::qt::testing::xKey;
using testing::accessibleName;
using testing::saying;
using Listener = ui::qt::testing::AtspiFocusListener;

// Lets go of `key` in `window` as the window takes its press back from Qt's bridge, which holds
// each key for the screen reader: the release is then held in turn while the press acts.
class LetGoAsPressed : public QObject {
public:
    LetGoAsPressed(QWindow* window, Qt::Key key) : QObject(window), window_(window), key_(key) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window_ && e->type() == QEvent::KeyPress && !e->spontaneous() &&
            static_cast<QKeyEvent*>(e)->key() == key_) {
            window_->removeEventFilter(this);
            xKey(window_, QEvent::KeyRelease, key_);
        }
        return false;
    }

private:
    QWindow* window_;
    Qt::Key key_;
};

struct HeardByOrca : testing::OrcaShellTest {
    // Presses Tab until `target` has the keyboard, each press once Orca has said the control
    // reached (a key pressed before Orca speaks overtakes what it was about to say).
    bool tabTo(QWidget* target, int most = 12) {
        for (int i = 0; i < most && !target->hasFocus(); ++i) {
            QWidget* was = QApplication::focusWidget();
            const int m = orca->mark();
            press(Qt::Key_Tab);
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() != was; })) return false;
            const QString name = accessibleName(QApplication::focusWidget());
            if (!name.isEmpty() && orca->waitFor(QRegularExpression(QRegularExpression::escape(name)), m) < 0) return false;
        }
        return target->hasFocus();
    }

    // What a list that is not shown would be read as: its name and its entries.
    QStringList listsNotShown() const {
        QStringList out;
        for (QListWidget* list : w->findChildren<QListWidget*>()) {
            if (list->isVisible()) continue;
            out << accessibleName(list);
            for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        }
        out.removeAll(QString());
        return out;
    }

    // Nothing from `from` up to `to` reads a list: neither one of `notShown` nor its entries, nor a
    // list taking the keyboard ("List with"), which stays elsewhere.
    void expectNoListSaid(int from, int to, const QStringList& notShown, const std::string& step) {
        for (int i = from; i < to && i < orca->mark(); ++i) {
            const QString said = orca->spoken()[i];
            QString bare = said;
            if (bare.endsWith('.')) bare.chop(1);
            EXPECT_FALSE(said.contains("List with") || notShown.contains(bare))
                << step << ": heard \"" << said.toStdString() << "\" in: " << orca->said(from);
        }
    }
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
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::activePopupWidget() != nullptr && QApplication::activePopupWidget()->isAncestorOf(types->view());
    }));
    const int row = types->currentIndex() + 1 < types->count() ? types->currentIndex() + 1 : types->currentIndex() - 1;
    const QString chosen = types->itemText(row);
    press(row > types->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(chosen)), m), 0) << orca->said(m);
    // The box opens inside Return's handling and waits there: it is answered from the event loop,
    // with Escape once Orca has read it, pressed in the box and let go there as the box takes the
    // press back from Qt's bridge, as a quick hand does: the bridge still holds the release when
    // the box goes.
    std::vector<std::string> titles;
    int boxSaid = -1;
    QPointer<QMessageBox> seen, answered;
    QTimer hand;
    hand.setInterval(20);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == answered || !box->isActiveWindow()) return;
        if (box != seen) {
            seen = box;
            titles.push_back(box->windowTitle().toStdString());
        }
        if (orca->find(QRegularExpression("^OK push button"), m) < 0) return;
        boxSaid = orca->mark();
        answered = box;
        new LetGoAsPressed(box->windowHandle(), Qt::Key_Escape);
        xKey(box->windowHandle(), QEvent::KeyPress, Qt::Key_Escape);
    });
    hand.start();
    m = orca->mark();
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxSaid >= 0 && QApplication::activeModalWidget() == nullptr; }))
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

// Delete on a Summary Results slot empties it, reached as a user reaches it: Options > Summary
// Results, Tab to the list, Tab to the slot. The slot keeps the keyboard and Orca says what it now
// holds ("Blank"), and moves to no list item on the way (the next slot's line, after Tab, ends the
// wait).
TEST_F(HeardByOrca, DeleteOnASummarySlotKeepsOrcaOnTheSlotAndSaysItEmptied) {
    ASSERT_EQ(w->MoveTo("Parameters"), "OK");
    startOrca(w->tree());
    int m = choose(Qt::Key_O, Qt::Key_S);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().OptionsScreenActive; }));
    auto* list = w->shownScreen()->findChild<QListWidget*>("lstSR");
    auto* slot = w->shownScreen()->findChild<QPushButton*>("cmdSumRes0");
    auto* next = w->shownScreen()->findChild<QPushButton*>("cmdSumRes1");
    ASSERT_TRUE(list != nullptr && slot != nullptr && next != nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    // Each Tab once Orca has said where the keyboard is, as a user listens before the next key.
    for (QWidget* stop : {static_cast<QWidget*>(list), static_cast<QWidget*>(slot)}) {
        ASSERT_TRUE(tabTo(stop)) << "not reached by Tab: " << stop->objectName().toStdString()
                                 << "; heard: " << orca->said(m);
    }
    const QString before = slot->text();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NE(before, "Blank");
    m = orca->mark();
    press(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot->text() != before; }));
    EXPECT_EQ(QApplication::focusWidget(), slot);
    EXPECT_EQ(accessibleName(slot), QString("Slot 1, %1").arg(slot->text()));
    const int said = orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(slot->text()) + "\\.?$"), m);
    EXPECT_GE(said, 0) << orca->said(m);
    press(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == next; }));
    const int after = orca->waitFor(QRegularExpression("^Slot 2,"), m);
    ASSERT_GE(after, 0) << orca->said(m);
    EXPECT_LT(said, after) << orca->said(m);
    for (int i = m; i < after; ++i)
        EXPECT_FALSE(orca->spoken()[i].contains("list item") || orca->spoken()[i].contains("List with") ||
                     orca->spoken()[i].contains(before))
            << orca->said(m);
}

// The View menu's Groups and Parameters, chosen by keys: the control the screen gives the keyboard
// is said by name, and Tab then moves on to the next control, said after it. (Tab waits for the
// name: Orca works through the screen's events before it speaks, and skips a focus that a newer
// one has overtaken, as it does for any key pressed before it has spoken.)
TEST_F(HeardByOrca, TheViewMenuSaysTheScreenReachedWithItsControl) {
    ASSERT_EQ(w->MoveTo("Feeds"), "OK");
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : w->shownScreen();
    startOrca(first);
    const struct {
        Qt::Key item;
        const char* screen;
    } cases[] = {{Qt::Key_G, "Groups"}, {Qt::Key_P, "Parameters"}, {Qt::Key_G, "Groups"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        QWidget* was = w->shownScreen();
        int m = orca->mark();
        press(Qt::Key_V, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; })) << orca->said(m);
        m = orca->mark();
        press(c.item);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QWidget* f = QApplication::focusWidget();
            return QApplication::activePopupWidget() == nullptr && w->shownScreen() != was && f != nullptr &&
                   w->shownScreen()->isAncestorOf(f);
        }));
        QWidget* focus = QApplication::focusWidget();
        const QString name = accessibleName(focus);
        ASSERT_FALSE(name.isEmpty()) << focus->objectName().toStdString();
        const int nameSaid = orca->waitFor(QRegularExpression(QRegularExpression::escape(name)), m);
        ASSERT_GE(nameSaid, 0) << "not said: " << name.toStdString() << "\nsaid: " << orca->said(m);
        press(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != focus; }));
        const QString then = accessibleName(QApplication::focusWidget());
        ASSERT_FALSE(then.isEmpty());
        const int thenSaid = orca->waitFor(QRegularExpression(QRegularExpression::escape(then)), nameSaid + 1);
        EXPECT_GE(thenSaid, 0) << orca->said(m);
    }
}

// The Groups screen on its first page, with its pages and the Animal Group box outside them.
void groupsOnTheFirstPage(MainWindow* w, QTabWidget*& tabs, QComboBox*& group) {
    ASSERT_EQ(w->MoveTo("Groups"), "OK");
    auto* view = w->findChild<editors::views::GroupsView*>();
    ASSERT_NE(view, nullptr);
    tabs = view->findChild<QTabWidget*>("InputsTabs");
    group = view->findChild<QComboBox*>("cboAnimalGroup");
    ASSERT_TRUE(tabs != nullptr && group != nullptr);
    tabs->setCurrentIndex(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->isVisible(); }));
}

// Ctrl+PgDn and Ctrl+PgUp on the Animal Group combo, outside the pages: the page reached takes the
// keyboard on its first control shown (only a growing group has a Grading System, the first of
// Production).
TEST_F(HeardByOrca, PageKeysFromTheGroupComboPutTheKeyboardOnThePagesFirstControl) {
    QTabWidget* tabs = nullptr;
    QComboBox* group = nullptr;
    ASSERT_NO_FATAL_FAILURE(groupsOnTheFirstPage(w, tabs, group));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const struct {
        Qt::Key key;
        int page;
        std::vector<const char*> first;  // the page's order up to its first control always shown
    } cases[] = {{Qt::Key_PageDown, 1, {"cboGrade", "txtRollingHerdAverage"}},
                 {Qt::Key_PageDown, 2, {"cboAdditive", "chkAddedFat"}},
                 {Qt::Key_PageUp, 1, {"cboGrade", "txtRollingHerdAverage"}},
                 {Qt::Key_PageUp, 0, {"cboAnimalType"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        group->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return group->hasFocus(); }));
        key(c.key, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == c.page; }));
        QWidget* page = tabs->widget(c.page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isAncestorOf(QApplication::focusWidget()); }))
            << "the keyboard stayed on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        // The first of the page's order that is shown.
        QWidget* first = nullptr;
        for (const char* name : c.first)
            if (auto* x = page->findChild<QWidget*>(name); first == nullptr && x != nullptr && x->isVisible()) first = x;
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first == QApplication::focusWidget() || first->isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
    }
}

// The same keys with Orca: the page's name (said as the page tab the control is on) and its first
// control are said.
TEST_F(HeardByOrca, PageKeysFromTheGroupComboSayThePageAndItsFirstControl) {
    QTabWidget* tabs = nullptr;
    QComboBox* group = nullptr;
    ASSERT_NO_FATAL_FAILURE(groupsOnTheFirstPage(w, tabs, group));
    startOrca(group);
    const struct {
        Qt::Key key;
        int page;
    } cases[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        if (!group->hasFocus()) {
            const int back = orca->mark();
            group->setFocus(Qt::OtherFocusReason);
            ASSERT_GE(orca->waitFor(QRegularExpression("Animal Group"), back), 0) << orca->said(back);
        }
        const int m = orca->mark();
        press(c.key, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == c.page; }));
        QWidget* page = tabs->widget(c.page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isAncestorOf(QApplication::focusWidget()); }))
            << "the keyboard stayed on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        const QString control = accessibleName(QApplication::focusWidget());
        ASSERT_FALSE(control.isEmpty());
        EXPECT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(control)), m), 0) << orca->said(m);
        EXPECT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(tabs->tabText(c.page))), m), 0)
            << orca->said(m);
    }
}

// An utterance that is the screen's name alone, or with the role Orca gives it.
QRegularExpression screenNamed(const QString& screen) {
    return QRegularExpression("^" + QRegularExpression::escape(screen) + "( [a-z ]+)?\\.?$");
}

// How often `screen` is said alone in `spoken` from `from` up to `to`.
int timesNamed(const QStringList& spoken, const QString& screen, int from, int to) {
    int n = 0;
    for (int i = from; i < to && i < spoken.size(); ++i) n += screenNamed(screen).match(spoken[i]).hasMatch();
    return n;
}

// A screen reached by its menu is said by its name, the one the menus and the program tree give it,
// once and before the control that takes the keyboard there, also where the menu turns it to
// another page than the one it was left on (the tabs are left a page on from where the keyboard
// came: Options > Feed Libraries, then Options > Summary Results); moving along its tabs or Tab on
// inside the screen does not say it again, and nothing on the way is said as a layered pane.
TEST_F(HeardByOrca, AScreenReachedByItsMenuIsSaidByItsNameOnce) {
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_F));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
    startOrca(QApplication::focusWidget());
    const struct {
        Qt::Key menu, item;
        const char* screen;
    } cases[] = {{Qt::Key_V, Qt::Key_G, "Groups"},    {Qt::Key_V, Qt::Key_P, "Parameters"},
                 {Qt::Key_V, Qt::Key_O, "Optimizer"}, {Qt::Key_F, Qt::Key_R, "Reports"},
                 {Qt::Key_V, Qt::Key_F, "Feeds"},     {Qt::Key_V, Qt::Key_G, "Groups"},
                 {Qt::Key_O, Qt::Key_S, "Options"},   {Qt::Key_V, Qt::Key_G, "Groups"},
                 {Qt::Key_O, Qt::Key_F, "Options"},   {Qt::Key_V, Qt::Key_G, "Groups"},
                 {Qt::Key_O, Qt::Key_S, "Options"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        QWidget* was = w->shownScreen();
        // From the entry's key on: the menu's first entry may bear the control's name.
        int m = 0;
        ASSERT_NO_FATAL_FAILURE(m = choose(c.menu, c.item));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QWidget* f = QApplication::focusWidget();
            return w->shownScreen() != was && f != nullptr && w->shownScreen()->isAncestorOf(f);
        }));
        QWidget* focus = QApplication::focusWidget();
        const QString name = accessibleName(focus);
        ASSERT_FALSE(name.isEmpty()) << focus->objectName().toStdString();
        const int controlSaid = orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(name)), m);
        ASSERT_GE(controlSaid, 0) << "not said: " << name.toStdString() << "\nsaid: " << orca->said(m);
        EXPECT_EQ(timesNamed(orca->spoken(), c.screen, m, controlSaid), 1) << orca->said(m);

        // Along a screen's tabs, each tab is said alone.
        if (auto* bar = qobject_cast<QTabBar*>(focus)) {
            const int along = orca->mark();
            const int to = bar->currentIndex() + 1 < bar->count() ? bar->currentIndex() + 1 : bar->currentIndex() - 1;
            press(to > bar->currentIndex() ? Qt::Key_Right : Qt::Key_Left);
            ASSERT_TRUE(QTest::qWaitFor([&] { return bar->currentIndex() == to; }));
            const QString tab = "^" + QRegularExpression::escape(bar->tabText(to).remove('&')) + " page tab\\.?$";
            ASSERT_GE(orca->waitFor(QRegularExpression(tab), along), 0) << orca->said(along);
            EXPECT_EQ(orca->find(screenNamed(c.screen), along), -1) << orca->said(along);
        }

        const int tabbed = orca->mark();
        press(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != focus; }));
        const QString then = accessibleName(QApplication::focusWidget());
        ASSERT_FALSE(then.isEmpty());
        const int thenSaid = orca->waitFor(QRegularExpression(QRegularExpression::escape(then)), tabbed);
        ASSERT_GE(thenSaid, 0) << orca->said(tabbed);
        EXPECT_EQ(orca->find(screenNamed(c.screen), tabbed), -1) << orca->said(tabbed);
    }
    for (const QString& line : orca->spoken())
        EXPECT_FALSE(line.contains("layered pane")) << orca->said(0);
}

// Leaving the program tree into a screen (reached by Shift+Tab, its node by its letter, entered by
// Return) says the screen's name once, and nothing as a layered pane.
TEST_F(HeardByOrca, AScreenEnteredFromTheTreeIsSaidByItsNameOnce) {
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_P));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
    startOrca(QApplication::focusWidget());
    int m = orca->mark();
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->tree()->hasFocus(); }));
    ASSERT_GE(orca->waitFor(QRegularExpression("^Simulation Tree"), m), 0) << orca->said(m);
    m = orca->mark();
    press(Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return w->tree()->currentItem() != nullptr && w->tree()->currentItem()->text(0) == "Groups" &&
               world.flags().GroupsScreenActive;
    }));
    // The node is said as the keyboard stays on it (its screen shown meanwhile).
    ASSERT_GE(orca->waitFor(QRegularExpression("^Groups expanded"), m), 0) << orca->said(m);
    m = orca->mark();
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
    const QString name = accessibleName(QApplication::focusWidget());
    const int controlSaid = orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(name)), m);
    ASSERT_GE(controlSaid, 0) << "not said: " << name.toStdString() << "\nsaid: " << orca->said(m);
    EXPECT_EQ(timesNamed(orca->spoken(), "Groups", m, controlSaid), 1) << orca->said(m);
    for (const QString& line : orca->spoken())
        EXPECT_FALSE(line.contains("layered pane")) << orca->said(0);
}

// Alt+Down opens a combo's drop-down list, which is said with its current entry.
TEST_F(HeardByOrca, ACombosDropDownIsSaidWithItsCurrentEntry) {
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_G));
    auto* types = w->shownScreen()->findChild<QComboBox*>("cboAnimalType");
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
    startOrca(QApplication::focusWidget());
    int m = orca->mark();
    press(Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return types->hasFocus(); }));
    const int named = orca->waitFor(QRegularExpression("^Animal Type"), m);
    ASSERT_GE(named, 0) << orca->said(m);
    const QString entry = types->currentText();
    ASSERT_FALSE(entry.isEmpty());
    // The box's entry is said after its name: the drop-down's must come after that.
    const QRegularExpression entrySaid("^" + QRegularExpression::escape(entry) + "\\.?$");
    const int valueSaid = orca->waitFor(entrySaid, named + 1);
    ASSERT_GE(valueSaid, 0) << orca->said(m);
    m = valueSaid + 1;
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::activePopupWidget() != nullptr && QApplication::activePopupWidget()->isAncestorOf(types->view());
    }));
    ASSERT_GE(orca->waitFor(entrySaid, m), 0) << orca->said(m);
    m = orca->mark();
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr && types->hasFocus(); }));
    EXPECT_GE(orca->waitFor(QRegularExpression("Animal Type"), m), 0) << orca->said(m);
    EXPECT_EQ(types->currentText(), entry);
}

// Orca started while a list has the keyboard says the list's current entry: the Feeds screen's
// feed list and the Parameters screen's group list, each reached by its menu.
TEST_F(HeardByOrca, AtStartTheFocusedListsCurrentEntryIsSaid) {
    const struct {
        Qt::Key item;
        const char* list;
    } cases[] = {{Qt::Key_F, "Feeds Collection List"}, {Qt::Key_P, "Animal Group"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        orca.reset();
        ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, c.item));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
            return list != nullptr && accessibleName(list) == c.list && list->currentItem() != nullptr;
        }));
        const QString entry = qobject_cast<QListWidget*>(QApplication::focusWidget())->currentItem()->text();
        startOrca(QApplication::focusWidget());
        EXPECT_GE(orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(entry) + "\\.?$"), 0), 0)
            << orca->said(0);
    }
}

// From the Groups screen, Options > Summary Results: the keyboard is on the Options screen's tabs,
// and Orca says them, never a list of a page not shown (the Feed Libraries page, filled as the
// screen is shown) nor the Summary Results list, which does not have the keyboard. Back to Groups
// by View > Groups between the rounds, whose first word ends each round's wait.
TEST_F(HeardByOrca, TheOptionsMenuSaysTheTabsAndNoListOfAPageNotShown) {
    QTabWidget* tabs = nullptr;
    QComboBox* group = nullptr;
    ASSERT_NO_FATAL_FAILURE(groupsOnTheFirstPage(w, tabs, group));
    startOrca(group);
    ASSERT_GE(orca->waitFor(QRegularExpression("Animal Group"), 0), 0) << orca->said(0);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const int m = choose(Qt::Key_O, Qt::Key_S);
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().OptionsScreenActive; }));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(qobject_cast<QTabBar*>(focus)) << focus->metaObject()->className();
        const QString name = accessibleName(focus);
        ASSERT_GE(orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(name)), m), 0) << orca->said(m);
        const QStringList notShown = listsNotShown();
        ASSERT_FALSE(notShown.isEmpty());
        const int back = choose(Qt::Key_V, Qt::Key_G);
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().GroupsScreenActive; }));
        expectNoListSaid(m, back, notShown, "Options > Summary Results");
        ASSERT_GE(orca->waitFor(QRegularExpression("Animal Group"), back), 0) << orca->said(back);
    }
}

// Feeds, Tab to Add/Edit/Remove Mixes, Space: the mix editor opens with the keyboard on its Mix
// Name, said after the editor's name, once, and never the feeds list of the screen it replaces;
// Tab to the next control does not say the editor's name again and ends each round's wait. Return
// to Feeds (Alt+T) goes back for the next round, said by the screen's name once.
TEST_F(HeardByOrca, TheMixEditorIsSaidByItsNameAndMixNameAndNotTheFeedsList) {
    ASSERT_EQ(w->MoveTo("Parameters"), "OK");
    startOrca(w->tree());
    const int feeds = choose(Qt::Key_V, Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().FeedsScreenActive; }));
    ASSERT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(accessibleName(QApplication::focusWidget()))), feeds), 0)
        << orca->said(feeds);
    auto* mixes = w->shownScreen()->findChild<QPushButton*>("goToMixes");
    ASSERT_NE(mixes, nullptr);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(tabTo(mixes)) << orca->said(feeds);
        const int m = orca->mark();
        press(Qt::Key_Space);
        QComboBox* mixName = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            mixName = w->findChild<QComboBox*>("cboMixName");
            return mixName != nullptr && mixName->isVisible() && mixName->hasFocus();
        }));
        const int said = orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(accessibleName(mixName))), m);
        ASSERT_GE(said, 0) << orca->said(m);
        EXPECT_EQ(timesNamed(orca->spoken(), "Mix Feeds", m, said), 1) << orca->said(m);
        const QStringList notShown = listsNotShown();
        ASSERT_FALSE(notShown.isEmpty());
        const int tabbed = orca->mark();
        press(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mixName->hasFocus(); }));
        const int next = orca->waitFor(QRegularExpression(QRegularExpression::escape(accessibleName(QApplication::focusWidget()))), m);
        ASSERT_GE(next, 0) << orca->said(m);
        expectNoListSaid(m, next, notShown, "the mix editor opened");
        EXPECT_EQ(timesNamed(orca->spoken(), "Mix Feeds", tabbed, next + 1), 0) << orca->said(tabbed);
        const int back = orca->mark();
        press(Qt::Key_T, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return mixes->isVisible() && w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
        const int backSaid = orca->waitFor(QRegularExpression(QRegularExpression::escape(accessibleName(QApplication::focusWidget()))), back);
        ASSERT_GE(backSaid, 0) << orca->said(back);
        EXPECT_EQ(timesNamed(orca->spoken(), "Feeds", back, backSaid), 1) << orca->said(back);
    }
}

// A text a number box refuses as Tab leaves it: the "Invalid Entry" box is read, and once it is
// answered (Return or Escape) the screen reader is back on the refused box, which has the keyboard:
// the control Tab was heading to is never said, nor told to the bus as focused, so Where Am I reads
// the box. Left by a click elsewhere, the control clicked is told on the way and the box after it.
TEST_F(HeardByOrca, ARefusedNumberBoxKeepsTheScreenReaderInTheBox) {
    struct Case {
        const char* screen;
        const char* box;
        bool decimalComma;
        const char* typed;
        Qt::Key answer;
        const char* next;  // the start of what the control after the box is said as
        const char* clicked = nullptr;  // left by a click on this box rather than by Tab
    };
    const Case cases[] = {
        {"Groups", "txtAge", false, "1.2.3", Qt::Key_Return, "^Sex"},
        {"Groups", "txtAge", false, "1.2.3", Qt::Key_Escape, "^Sex"},
        {"Options", "txtYG_FC", true, "0,7", Qt::Key_Return, "Microbial Yield Coefficient for NFC"},
        {"Options", "txtYG_FC", true, "1.2.3", Qt::Key_Escape, "Microbial Yield Coefficient for NFC"},
        {"Groups", "txtAge", false, "1.2.3", Qt::Key_Return, "^Sex", "txtBodyWeight"},
    };
    world.settings().ShowAdvancedOptions = true;
    std::unique_ptr<Listener> listener;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        world.settings().EuropeSettings = c.decimalComma ? 1 : 0;
        ASSERT_EQ(w->MoveTo(c.screen), "OK");
        if (std::string(c.screen) == "Options") w->screen(ScreenKind::Options)->showPage(3);
        quillet::Quillet* number = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            number = w->shownScreen()->findChild<quillet::Quillet*>(c.box);
            return number != nullptr && number->isVisible();
        }));
        QLineEdit* box = number->txtValue();
        const QString name = accessibleName(box);
        ASSERT_FALSE(name.isEmpty());
        const QString kept = number->Text();
        int m = orca ? orca->mark() : 0;
        if (!orca) {
            ASSERT_NO_FATAL_FAILURE(startOrca(box));
            ASSERT_GE(orca->waitFor(saying(name), m), 0) << orca->said(m);
        } else if (!box->hasFocus()) {
            w->activateWindow();
            box->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
            ASSERT_GE(orca->waitFor(saying(name), m), 0) << orca->said(m);
        }
        if (!listener) {
            listener = std::make_unique<Listener>();
            ASSERT_TRUE(listener->error().isEmpty()) << listener->error().toStdString();
            ASSERT_TRUE(listener->waitUntilHeard());
        }
        Listener& focus = *listener;
        for (const char* k = c.typed; *k; ++k)
            press(*k == '.' ? Qt::Key_Period : *k == ',' ? Qt::Key_Comma : Qt::Key(Qt::Key_0 + (*k - '0')));
        // The box is answered from the event loop once Orca has read it, as a hand does.
        int boxSaid = -1;
        QPointer<QMessageBox> answered;
        QTimer hand;
        hand.setInterval(20);
        m = orca->mark();
        QObject::connect(&hand, &QTimer::timeout, [&] {
            auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (message == nullptr || message == answered || !message->isActiveWindow()) return;
            if (orca->find(QRegularExpression("^OK push button"), m) < 0) return;
            boxSaid = orca->mark();
            answered = message;
            new LetGoAsPressed(message->windowHandle(), c.answer);
            xKey(message->windowHandle(), QEvent::KeyPress, c.answer);
        });
        hand.start();
        ASSERT_TRUE(focus.sync());
        focus.clear();
        if (c.clicked == nullptr) {
            press(Qt::Key_Tab);
        } else {
            QLineEdit* other = w->shownScreen()->findChild<quillet::Quillet*>(c.clicked)->txtValue();
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, other->mapTo(w, other->rect().center()));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxSaid >= 0 && QApplication::activeModalWidget() == nullptr; }))
            << orca->said(m);
        hand.stop();
        EXPECT_GE(orca->find(QRegularExpression("Invalid Entry"), m), 0) << orca->said(m);
        if (c.clicked != nullptr) {
            // The control clicked was told as focused on the way, and the box is told after it: the
            // bus ends on the box, which has the keyboard.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return focus.sync() && focus.last() != nullptr && Listener::names(*focus.last(), box);
            })) << Listener::describe(focus.last()).toStdString();
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(focus.focusedPaths(), std::vector<QString>{Listener::pathOf(box)});
            continue;
        }
        // Back in the box, said by its name, with the number it held.
        ASSERT_GE(orca->waitFor(saying(name), boxSaid), 0) << orca->said(boxSaid);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(number->Text(), QString(kept).remove(QRegularExpression(" .*$")));
        // What the bus told a screen reader from the Tab on: the message's controls, then the box
        // alone, which is what Where Am I reads.
        ASSERT_TRUE(focus.sync());
        for (const auto& h : focus.heard()) {
            const QWidget* source = Listener::widgetOf(h.path);
            EXPECT_TRUE(source == nullptr || Listener::names(h, box) ||
                        qobject_cast<QMessageBox*>(source->window()) != nullptr)
                << "told of " << Listener::describe(&h).toStdString();
        }
        ASSERT_NE(focus.last(), nullptr);
        EXPECT_TRUE(Listener::names(*focus.last(), box)) << Listener::describe(focus.last()).toStdString();
        EXPECT_EQ(focus.focusedPaths(), std::vector<QString>{Listener::pathOf(box)});
        EXPECT_EQ(orca->find(QRegularExpression(c.next), boxSaid), -1) << orca->said(boxSaid);
    }
}

}  // namespace
}  // namespace vesk::shell
