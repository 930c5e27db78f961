// What the screen reader Orca says while the program is driven by keys alone: Orca runs on the
// test's own buses with its speech logged (OrcaSpeech), and each step waits for the line it must
// say. CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include "AtspiClient.h"
#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "ShellTestSupport.h"
#include "quillet/Quillet.h"
#include "shell/qt/ProgramTree.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

using ui::qt::testing::OrcaSpeech;

struct SpokenByOrca : testing::OrcaShellTest {

    // The screen `screen` with its tab `page` shown.
    QWidget* open(const char* screen, int page = -1) {
        EXPECT_EQ(w->MoveTo(screen), "OK") << screen;
        if (page >= 0) {
            auto* tabs = w->shownScreen()->findChild<QTabWidget*>();
            EXPECT_NE(tabs, nullptr) << screen;
            if (tabs != nullptr) tabs->setCurrentIndex(page);
        }
        QApplication::processEvents();
        return w->shownScreen();
    }

    static bool tabStop(QWidget* x) {
        return x->isVisible() && x->isEnabled() && (x->focusPolicy() & Qt::TabFocus) && x->focusProxy() == nullptr;
    }

    // Reaches `target` by Tab from the control before it, or else by Shift+Tab from the one after
    // it (a grid keeps Tab for its cells); the control left is given the keyboard by code.
    bool tabInto(QWidget* target) {
        QWidget* inner = target->focusProxy() ? target->focusProxy() : target;
        for (bool forward : {true, false}) {
            QWidget* from = forward ? inner->previousInFocusChain() : inner->nextInFocusChain();
            while (from != inner && !tabStop(from)) from = forward ? from->previousInFocusChain() : from->nextInFocusChain();
            if (from == inner) return false;
            const int m = orca ? orca->mark() : 0;
            const bool moved = !from->hasFocus();
            from->setFocus(Qt::OtherFocusReason);
            if (!QTest::qWaitFor([&] { return from->hasFocus(); })) continue;
            // Orca takes events it works through late by the state objects have by then: a caret
            // moved by a refill of the page, heard after the box has the keyboard, would be taken
            // for the box's own. Once Orca has said where the keyboard is, it is past them.
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(from);
            const QString name = i ? i->text(QAccessible::Name) : QString();
            if (orca && moved && !name.isEmpty())
                orca->waitFor([&](const QString& said) { return said.contains(name); }, m, OrcaSpeech::kGuardMs * 4);
            key(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            if (QTest::qWaitFor([&] { return target->hasFocus(); })) return true;
        }
        return false;
    }

    // Each number box of `screen`, reached by Tab, is spoken with its name, then the number it
    // shows, then its unit, all in one utterance.
    void expectBoxesSpokenByName(QWidget* screen, const std::string& where, const QStringList& only = {},
                                 const QStringList& skip = {}) {
        int boxes = 0;
        for (quillet::Quillet* box : screen->findChildren<quillet::Quillet*>()) {
            if (!box->isVisible() || !box->isEnabled()) continue;
            if (skip.contains(box->objectName()) || (!only.isEmpty() && !only.contains(box->objectName()))) continue;
            ++boxes;
            const std::string which = where + " " + box->objectName().toStdString();
            const int m = orca->mark();
            if (!tabInto(box)) {
                ADD_FAILURE() << which << ": not reached by Tab";
                continue;
            }
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(box->txtValue());
            const QString name = i ? i->text(QAccessible::Name) : QString();
            EXPECT_FALSE(name.isEmpty()) << which << " has no name";
            const QString value = box->txtValue()->text().trimmed();
            QString pattern = QRegularExpression::escape(name) + ".*" + QRegularExpression::escape(value);
            if (!box->Units().trimmed().isEmpty()) pattern += ".*" + QRegularExpression::escape(box->Units().trimmed());
            // Name and number in one utterance; the unit in it or in one right after.
            const QRegularExpression nameAndValue(QRegularExpression::escape(name) + ".*" + QRegularExpression::escape(value));
            // Orca works through a page's flood of events slowly (it may hold the keys past the
            // bus's timeout): a longer guard.
            const int at = orca->waitFor(nameAndValue, m, OrcaSpeech::kGuardMs * 4);
            EXPECT_GE(at, 0) << which << ": expected \"" << pattern.toStdString() << "\", heard: " << orca->said(m);
            // A unit the name already says ("Days Pregnant", days) Orca leaves out as said.
            const bool unitInName =
                name.contains(QRegularExpression("\\b" + QRegularExpression::escape(box->Units().trimmed()) + "\\b",
                                                 QRegularExpression::CaseInsensitiveOption));
            if (at >= 0 && !box->Units().trimmed().isEmpty() && !unitInName) {
                const QRegularExpression unit(QRegularExpression::escape(box->Units().trimmed()));
                const int unitAt = orca->waitFor(unit, at);
                EXPECT_TRUE(unitAt == at || unitAt == at + 1)
                    << which << ": expected \"" << pattern.toStdString() << "\", heard: " << orca->said(m);
            }
        }
        if (only.isEmpty()) {
            EXPECT_GT(boxes, 0) << where;
        }
    }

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

// The group pages' boxes whose number is written again as they are entered (the grouped "9,979"
// edited as "9979"). They are walked with the rest, and once more by themselves, each reached
// straight after its page is filled.
const QStringList kFloodedBoxes = {"txtRollingHerdAverage", "txtFlatDistance"};

// Entering a number box is heard as its name, its number and its unit: the box's rewrite of its
// text on entry (the unit taken off) is not what is heard, and no edit is announced where none was
// made; the number it selects on entry is said selected, and nothing is said of the selection it
// drops as it is left.
void walkNumberBoxes(SpokenByOrca& t, const QStringList& only, const QStringList& skip);

TEST_F(SpokenByOrca, NumberBoxesAreSpokenByNameValueAndUnit) { walkNumberBoxes(*this, {}, {}); }

TEST_F(SpokenByOrca, NumberBoxesAfterAPagesFloodAreSpokenByName) { walkNumberBoxes(*this, kFloodedBoxes, {}); }

void walkNumberBoxes(SpokenByOrca& t, const QStringList& only, const QStringList& skip) {
    auto& w = t.w;
    auto& world = t.world;
    auto& orca = t.orca;
    auto key = [&](Qt::Key k) { t.key(k); };
    QWidget* parameters = t.open("Parameters");
    t.startOrca(w->tree());
    t.expectBoxesSpokenByName(parameters, "Parameters", only, skip);
    for (int page = 0; page < 4; ++page) {
        QTreeWidgetItem* node = w->tree()->node(TreeNodeKind::GroupPage, world.sim().CurrentGroupName, page);
        w->tree()->setCurrentItem(node);
        // Orca hears the keyboard reach the tree before Return takes it back to the screen: else it
        // skips the tree, overtaken, and finds the keyboard back on the control where it left it.
        if (!w->tree()->hasFocus()) {
            const int there = orca->mark();
            w->tree()->setFocus();
            QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(w->tree());
            ASSERT_NE(tree, nullptr);
            ASSERT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(tree->text(QAccessible::Name))), there), 0)
                << "page " << page << ": the tree not heard: " << orca->said(there);
        }
        const int m = orca->mark();
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().GroupsScreenActive; }));
        auto* tabs = w->shownScreen()->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == page; }));
        // A page shown sends a flood of events that Orca works through before the next key: its
        // word on where the keyboard went says it is done.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
        QAccessibleInterface* f = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        const QString focusName = f ? f->text(QAccessible::Name) : QString();
        EXPECT_GE(orca->waitFor([&](const QString& s) { return focusName.isEmpty() || s.contains(focusName); }, m,
                                OrcaSpeech::kGuardMs * 4),
                  0)
            << "page " << page << ": " << focusName.toStdString() << " not heard: " << orca->said(m);
        t.expectBoxesSpokenByName(tabs->currentWidget(), "group page " + std::to_string(page), only, skip);
    }
    for (const QString& line : orca->spoken()) {
        EXPECT_FALSE(line.contains("Selection deleted")) << "heard \"" << line.toStdString() << "\" with no edit made";
        EXPECT_FALSE(line.contains(QRegularExpression("^(unselected|Text unselected)\\.?$"))) << "heard \"" << line.toStdString() << "\"";
    }
}

// A combo box's new entry is spoken when Up, Down or Home chooses it.
TEST_F(SpokenByOrca, ACombosNewEntryIsSpoken) {
    QWidget* options = open("Options", 1);
    auto* combo = options->findChild<QComboBox*>("cboBodyFontSize");
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->count(), 3);
    combo->setCurrentIndex(1);
    startOrca(w->tree());
    const int arrived = orca->mark();
    ASSERT_TRUE(tabInto(combo));
    ASSERT_GE(orca->waitFor(QRegularExpression("Body Font Size"), arrived), 0) << orca->said(arrived);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home}) {
        const int before = combo->currentIndex();
        const int m = orca->mark();
        key(k);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->currentIndex() != before; })) << QTest::toString(k);
        const QString entry = combo->currentText();
        EXPECT_GE(orca->waitFor(QRegularExpression("(^|\\s)" + QRegularExpression::escape(entry) + "(\\s|\\.|$)"), m), 0)
            << "after " << QTest::toString(k) << " to \"" << entry.toStdString() << "\", heard: " << orca->said(m);
    }
}

// The Parameters' group list with a second group (by Alt+C), or the Options' Summary Results
// list, shown with its first entry current.
QListWidget* showList(SpokenByOrca& t, const std::string& name) {
    QWidget* screen = t.open(name == "lstAnimalGroup" ? "Parameters" : "Options");
    if (auto* tabs = screen->findChild<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove('&') == "Summary Results") tabs->setCurrentIndex(i);
    }
    auto* list = screen->findChild<QListWidget*>(QString::fromStdString(name));
    if (list == nullptr) return nullptr;
    if (name == "lstAnimalGroup" && list->count() < 2) {
        list->setFocus();
        if (!QTest::qWaitFor([&] { return list->hasFocus(); })) return nullptr;
        t.key(Qt::Key_C, Qt::AltModifier);
        if (!QTest::qWaitFor([&] { return list->count() == 2; })) return nullptr;
    }
    list->setCurrentRow(0);
    return list;
}

// A list's new current entry is spoken when Down or Up moves it.
TEST_F(SpokenByOrca, AListsNewEntryIsSpokenOnAMove) {
    for (const std::string name : {"lstAnimalGroup", "lstSR"}) {
        SCOPED_TRACE(name);
        QListWidget* list = showList(*this, name);
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 2);
        if (!orca) startOrca(w->tree());
        const int arrived = orca->mark();
        ASSERT_TRUE(tabInto(list));
        ASSERT_GE(orca->waitFor(QRegularExpression("List with"), arrived), 0) << orca->said(arrived);
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up}) {
            const int row = list->currentRow();
            const int m = orca->mark();
            key(k);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->currentRow() != row; })) << QTest::toString(k);
            const QString entry = list->currentItem()->text();
            EXPECT_GE(orca->waitFor(QRegularExpression("^" + QRegularExpression::escape(entry)), m), 0)
                << "after " << QTest::toString(k) << ": expected \"" << entry.toStdString() << "\", heard: " << orca->said(m);
        }
    }
}

// A list says its current entry when the keyboard comes to it, after the list.
TEST_F(SpokenByOrca, AListsCurrentEntryIsSpokenOnArrival) {
    for (const std::string name : {"lstAnimalGroup", "lstSR"}) {
        SCOPED_TRACE(name);
        QListWidget* list = showList(*this, name);
        ASSERT_NE(list, nullptr);
        if (!orca) startOrca(w->tree());
        const int m = orca->mark();
        ASSERT_TRUE(tabInto(list));
        const QString entry = list->currentItem()->text();
        EXPECT_GE(orca->waitFor(QRegularExpression(QRegularExpression::escape(entry)), m), 0)
            << "on arrival: expected \"" << entry.toStdString() << "\", heard: " << orca->said(m);
    }
}

// The tree's current item is spoken when the keyboard comes into the tree, and so is each item an
// arrow moves to: its name, and whether it is open or closed when it has nodes under it.
TEST_F(SpokenByOrca, TheTreesItemIsSpokenWithTheKeyboardInTheTree) {
    w->presenter().toolbarButtonClick("Parameters");
    auto* days = w->findChild<quillet::Quillet*>("txtDaysToFeed");
    ASSERT_NE(days, nullptr);
    ProgramTree* tree = w->tree();
    ASSERT_NE(tree->currentItem(), nullptr);
    const auto spokenAs = [](const QTreeWidgetItem* item) {
        QString pattern = "^" + QRegularExpression::escape(item->text(0));
        if (item->childCount() > 0) pattern += item->isExpanded() ? " expanded" : " collapsed";
        return QRegularExpression(pattern + "\\b");
    };
    startOrca(days);
    ASSERT_GE(orca->waitFor(QRegularExpression("Days To Feed"), 0), 0) << orca->said(0);
    const int entered = orca->mark();
    tree->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }));
    const QRegularExpression first = spokenAs(tree->currentItem());
    EXPECT_GE(orca->waitFor(first, entered), 0)
        << "on entry: expected \"" << first.pattern().toStdString() << "\", heard: " << orca->said(entered);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
        QTreeWidgetItem* before = tree->currentItem();
        const int m = orca->mark();
        press(k);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus() && tree->currentItem() != before; }))
            << QTest::toString(k);
        const QRegularExpression expected = spokenAs(tree->currentItem());
        // A move shows the node's screen, whose filling Orca works through first: a longer guard.
        EXPECT_GE(orca->waitFor(expected, m, OrcaSpeech::kGuardMs * 4), 0)
            << "after " << QTest::toString(k) << ": expected \"" << expected.pattern().toStdString()
            << "\", heard: " << orca->said(m);
    }
}

// A branch of the tree opened or closed with the keyboard says so: Left and Minus close it, Right
// and Plus open it.
TEST_F(SpokenByOrca, TheTreesBranchSaysItIsOpenedOrClosedByTheKeyboard) {
    w->presenter().toolbarButtonClick("Parameters");
    auto* days = w->findChild<quillet::Quillet*>("txtDaysToFeed");
    ASSERT_NE(days, nullptr);
    ProgramTree* tree = w->tree();
    QTreeWidgetItem* branch = nullptr;
    for (QTreeWidgetItem* i = tree->topLevelItem(0); i != nullptr && branch == nullptr; i = tree->itemBelow(i))
        if (i->childCount() > 0) branch = i;
    ASSERT_NE(branch, nullptr);
    startOrca(days);
    ASSERT_GE(orca->waitFor(QRegularExpression("Days To Feed"), 0), 0) << orca->said(0);
    tree->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }));
    const int entered = orca->mark();
    tree->setCurrentItem(branch);
    const QRegularExpression arrived("^" + QRegularExpression::escape(branch->text(0)) + "\\b");
    // Reaching the node shows its screen, whose filling Orca works through first: a longer guard.
    ASSERT_GE(orca->waitFor(arrived, entered, OrcaSpeech::kGuardMs * 4), 0) << orca->said(entered);
    struct Case {
        Qt::Key key;
        bool open;
    };
    const bool wasOpen = branch->isExpanded();
    const std::vector<Case> cases = wasOpen ? std::vector<Case>{{Qt::Key_Left, false}, {Qt::Key_Right, true},
                                                                {Qt::Key_Minus, false}, {Qt::Key_Plus, true}}
                                            : std::vector<Case>{{Qt::Key_Right, true}, {Qt::Key_Left, false},
                                                                {Qt::Key_Plus, true}, {Qt::Key_Minus, false}};
    for (const Case& c : cases) {
        const int m = orca->mark();
        press(c.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return branch->isExpanded() == c.open; })) << QTest::toString(c.key);
        const QRegularExpression expected(c.open ? "\\bexpanded\\b" : "\\bcollapsed\\b");
        EXPECT_GE(orca->waitFor(expected, m), 0)
            << "after " << QTest::toString(c.key) << ": expected \"" << expected.pattern().toStdString()
            << "\", heard: " << orca->said(m);
    }
}

// Orca's start presents the control that has the keyboard, and no item of the tree, which does
// not have it: with no focus event yet, Orca takes the first object of the active window whose
// state says focused, and the tree comes first, then the screen's group list.
TEST_F(SpokenByOrca, AtStartNoTreeItemIsSpokenWhileTheKeyboardIsElsewhere) {
    w->presenter().toolbarButtonClick("Parameters");
    auto* days = w->findChild<quillet::Quillet*>("txtDaysToFeed");
    ASSERT_NE(days, nullptr);
    startOrca(days);
    EXPECT_GE(orca->waitFor(QRegularExpression("Days To Feed"), 0), 0) << orca->said(0);
    QStringList nodes;
    for (QTreeWidgetItemIterator it(w->tree()); *it; ++it) nodes << (*it)->text(0);
    // The screen, said by its name as the page the control is on, shares its name with a node.
    QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(w->shownScreen());
    ASSERT_NE(screen, nullptr);
    const QString screenSaid = screen->text(QAccessible::Name) + " page tab.";
    for (const QString& line : orca->spoken()) {
        if (line == screenSaid) continue;
        EXPECT_FALSE(line.contains(QRegularExpression("\\btree\\b"))) << "heard \"" << line.toStdString() << "\"";
        EXPECT_FALSE(line.contains("List with")) << "heard \"" << line.toStdString() << "\"";
        for (const QString& node : nodes)
            EXPECT_FALSE(line.contains(QRegularExpression("^" + QRegularExpression::escape(node) + "\\b")))
                << "heard the tree's \"" << node.toStdString() << "\": \"" << line.toStdString() << "\"";
    }
}

}  // namespace
}  // namespace vesk::shell
