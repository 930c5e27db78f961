// What the screen reader Orca says of the grids while the program is driven by keys alone: the
// ration grid's cells with their feed, column and value (on entering the grid, on a move, after a
// box closes), its empty row, and the Linear tab's "Use?" tick boxes with their state and its
// change by Space. Orca runs on the test's own buses with its speech logged (OrcaSpeech); each
// step waits for the line Orca must say. CTest runs it under scripts/a11y-exec.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "AtspiClient.h"
#include "BoxAnswers.h"
#include "OptimizerFixtures.h"
#include "OrcaShellTest.h"
#include "OrcaSpeech.h"
#include "ScreenTestSupport.h"
#include "ShellTestSupport.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/frmOptimizer.h"
#include "ui/qt/QtPrompts.h"
// Last: Xlib's macros would clash with Qt's names.
#include "ProgramDisplay.h"

namespace vesk::shell {
namespace {

using ui::qt::testing::OrcaSpeech;
using ui::qt::testing::xKey;

// An utterance that is exactly `text` (Orca ends a phrase with a full stop).
QRegularExpression line(const std::string& text) {
    return QRegularExpression("^" + QRegularExpression::escape(QString::fromStdString(text)) + "\\.?$");
}

struct GridsSpokenByOrca : testing::OrcaShellTest {
    void SetUp() override {
        OrcaShellTest::SetUp();
        if (HasFatalFailure()) return;
        // Three feeds, two of them fed, for the ration grid to list.
        FeedCollection feeds = vesk::testing::loadFeeds();
        for (int i = 1; i <= 3; ++i) world.sim().addFeed(feeds.item(i));
        AnimalGroupClass* g = world.sim().currentGroup();
        ASSERT_NE(g, nullptr);
        g->QtyFed.item(1) = 8;
        g->QtyFed.item(2) = 4.5f;
    }

    QWidget* open(const char* screen, int page) {
        EXPECT_EQ(w->MoveTo(screen), "OK") << screen;
        auto* tabs = w->shownScreen()->findChild<QTabWidget*>();
        EXPECT_NE(tabs, nullptr) << screen;
        if (tabs) tabs->setCurrentIndex(page);
        QApplication::processEvents();
        return w->shownScreen();
    }
    // The control Tab leaves for `grid`: the one before it in the focus chain that takes Tab.
    static QWidget* before(QWidget* grid) {
        for (QWidget* p = grid->previousInFocusChain(); p != grid; p = p->previousInFocusChain())
            if (p->isVisible() && p->isEnabled() && (p->focusPolicy() & Qt::TabFocus)) return p;
        return nullptr;
    }
    // The step search with MEI chosen, Orca started before its ration grid and the keys brought
    // into that grid by Tab.
    optimizer_ui::qt::frmOptimizer* stepSearchWithMEI() {
        world.settings().ShowIterativeOptimizer = true;
        open("Optimizer", 1);
        auto* optimizer = w->shownScreen()->findChild<optimizer_ui::qt::frmOptimizer*>();
        if (optimizer == nullptr) optimizer = dynamic_cast<optimizer_ui::qt::frmOptimizer*>(w->shownScreen());
        EXPECT_NE(optimizer, nullptr);
        if (optimizer == nullptr) return nullptr;
        optimizer->presenter().DropOnConstraintGrid("MEI");
        QApplication::processEvents();
        QWidget* from = before(optimizer->grdFeeds);
        EXPECT_NE(from, nullptr);
        if (from == nullptr) return nullptr;
        startOrca(from);
        press(Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return optimizer->grdFeeds->hasFocus(); }));
        return optimizer;
    }
    // The step search with MEI chosen (stepSearchWithMEI) and the keyboard brought to the first
    // row's Max of its constraints by Ctrl+Tab and arrows; `why` is what a Max of 0 typed there is
    // refused with.
    void onTheFirstMax(optimizer_ui::qt::frmOptimizer*& optimizer, QRegularExpression& why) {
        ASSERT_NO_FATAL_FAILURE(optimizer = stepSearchWithMEI());
        ASSERT_NE(optimizer, nullptr);
        grid::qt::GridWidget* grid = optimizer->grdConstraints;
        const grid::Grid& g = grid->grid();
        for (int k = 0; k < 10 && !grid->hasFocus(); ++k) press(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(grid->hasFocus());
        while (g.col() < 3) press(Qt::Key_Right);
        ASSERT_EQ(g.row(), 1);
        why = QRegularExpression(QRegularExpression::escape(QString::fromStdString(
            "Max 0 is below this row's Min " + g.text(1, 2) + ": lower the Min first. Escape puts back " + g.text(1, 3))));
    }
    // Waits for each of `lines`, in order, after `mark`.
    void expectSaid(const std::vector<QRegularExpression>& lines, int mark) {
        int at = mark;
        for (const QRegularExpression& l : lines) {
            const int i = orca->waitFor(l, at);
            ASSERT_GE(i, 0) << "not said: " << l.pattern().toStdString() << "\nsaid: " << orca->said(mark);
            at = i + 1;
        }
    }

};

// The ration grid: entering it reads the current row with its feed; a move down reads the next
// feed's row; a move across reads the column with the value; after the box about a refused
// quantity closes, the current cell's row is read again; the empty row above the totals is read
// as blank.
TEST_F(GridsSpokenByOrca, TheRationGridSaysTheFeedTheColumnAndTheValue) {
    open("Groups", 3);
    grid::qt::GridWidget* grid = dynamic_cast<editors::views::GroupsView*>(w->shownScreen())->rationGrid();
    ASSERT_NE(grid, nullptr);
    const grid::Grid& g = grid->grid();
    QWidget* from = before(grid);
    ASSERT_NE(from, nullptr);
    ASSERT_EQ(g.row(), 1);
    ASSERT_EQ(g.col(), 1);
    startOrca(from);

    int m = orca->mark();
    press(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }));
    expectSaid({line(g.text(1, 0)), line(g.text(1, 1)), line(g.text(1, 2))}, m);

    m = orca->mark();
    press(Qt::Key_Down);
    ASSERT_EQ(g.row(), 2);
    expectSaid({line(g.text(2, 0)), line(g.text(2, 1))}, m);

    m = orca->mark();
    press(Qt::Key_Right);
    ASSERT_EQ(g.col(), 2);
    expectSaid({QRegularExpression("^" + QRegularExpression::escape(QString::fromStdString(g.text(0, 2))) +
                                   " column header " +
                                   QRegularExpression::escape(QString::fromStdString(g.text(2, 2))))},
               m);

    // A quantity the screen refuses: its box is answered, and once it has closed the keyboard is
    // back on the refused cell (Return does not move on), whose row is read again with its feed.
    press(Qt::Key_Left);
    ASSERT_EQ(g.col(), 1);
    const int refused = g.row();
    ui::qt::testing::BoxAnswers answers;
    m = orca->mark();
    for (Qt::Key k : {Qt::Key_9, Qt::Key_9, Qt::Key_9}) press(k);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.texts.size() == 1 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(answers.texts.front(), "No more than 100 kg/d of a feed can be fed.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()); }));
    ASSERT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
    EXPECT_EQ(g.row(), refused);
    EXPECT_EQ(g.col(), 1);
    expectSaid({QRegularExpression("^Ration List"), line(g.text(refused, 0)), line(g.text(refused, 1))}, m);

    // Down to the empty row above the totals, which is read as blank.
    if (g.editing()) press(Qt::Key_Escape);
    ASSERT_FALSE(g.editing());
    int blank = -1;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.text(r, 0).empty() && g.text(r, 1).empty()) blank = r;
    ASSERT_GT(blank, g.row());
    while (g.row() < blank - 1) press(Qt::Key_Down);
    m = orca->mark();
    press(Qt::Key_Down);
    ASSERT_EQ(g.row(), blank);
    expectSaid({QRegularExpression("^blank\\.?$")}, m);
}

// The Linear tab's "Use?" boxes: a box is read as a check box of its column with its state, and
// Space is answered with the new state.
TEST_F(GridsSpokenByOrca, TheUseBoxesSayTheirStateAndItsChange) {
    open("Optimizer", 0);
    auto* optimizer = w->shownScreen()->findChild<optimizer_ui::qt::frmOptimizer*>();
    if (optimizer == nullptr) optimizer = dynamic_cast<optimizer_ui::qt::frmOptimizer*>(w->shownScreen());
    ASSERT_NE(optimizer, nullptr);
    optimizer->lpTabs->setCurrentIndex(1);
    QApplication::processEvents();
    grid::qt::GridWidget* constraints = optimizer->grdLPConstraints;
    ASSERT_NE(constraints, nullptr);
    ASSERT_TRUE(constraints->isVisible());
    const grid::Grid& g = constraints->grid();
    ASSERT_EQ(g.text(0, 0), "Use?");
    QWidget* from = before(constraints);
    ASSERT_NE(from, nullptr);
    startOrca(from);
    press(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return constraints->hasFocus(); }));
    const int row = g.row();
    ASSERT_GE(row, 1);
    ASSERT_EQ(g.col(), 0);
    const bool was = g.checked(row, 0);
    const QString state = was ? "checked" : "not checked";

    // Entering lands on the box, read with its state.
    int m = orca->mark();
    expectSaid({QRegularExpression("check box " + state + "\\.?$")}, m);

    // Across to the variable and back: the box is read by its column, with its state.
    m = orca->mark();
    press(Qt::Key_Right);
    expectSaid({QRegularExpression("^Variable column header " + QRegularExpression::escape(
                                                                      QString::fromStdString(g.text(row, 1))))},
               m);
    m = orca->mark();
    press(Qt::Key_Home);
    ASSERT_EQ(g.col(), 0);
    expectSaid({QRegularExpression("^Use\\? column header check box " + state)}, m);

    m = orca->mark();
    press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.checked(row, 0) != was; }));
    expectSaid({QRegularExpression(was ? "^not checked\\.?$" : "^checked\\.?$")}, m);

    m = orca->mark();
    press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.checked(row, 0) == was; }));
    expectSaid({QRegularExpression(was ? "^checked\\.?$" : "^not checked\\.?$")}, m);
}

// The ration grid, reached as its page is turned to by Ctrl+Page Down from the Animal Group box,
// reads the row it is entered at and names the column.
TEST_F(GridsSpokenByOrca, TheRationGridSaysItsColumnAsItIsEntered) {
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_G));
    auto* view = dynamic_cast<editors::views::GroupsView*>(w->shownScreen());
    ASSERT_NE(view, nullptr);
    grid::qt::GridWidget* grid = view->rationGrid();
    auto* tabs = view->findChild<QTabWidget*>("InputsTabs");
    ASSERT_TRUE(grid != nullptr && tabs != nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isAncestorOf(QApplication::focusWidget()); }));
    startOrca(QApplication::focusWidget());
    for (int page = tabs->currentIndex() + 1; page < 3; ++page) {
        press(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == page; }));
    }
    const int m = orca->mark();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == 3 && grid->hasFocus(); }));
    const grid::Grid& g = grid->grid();
    ASSERT_GE(g.row(), g.fixedRows());
    expectSaid({line(g.text(g.row(), 0)), line(g.text(g.row(), g.col())), line(g.text(0, g.col()) + " column")}, m);
}

// Edit Inputs' Feed Data grid, reached by Ctrl+Tab from the group grid, where Orca last spoke of a
// cell in the same row and column, names the feed of the row it is entered at (Orca reads only
// the cell there), and reads each row Down moves to with its feed.
TEST_F(GridsSpokenByOrca, TheFeedDataGridSaysTheFeedOfARow) {
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_F));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
    startOrca(QApplication::focusWidget());
    int m = orca->mark();
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_V, Qt::Key_A));
    auto* groups = w->findChild<grid::qt::GridWidget*>("grdGroups");
    auto* feeds = w->findChild<grid::qt::GridWidget*>("grdFeeds");
    ASSERT_TRUE(groups != nullptr && feeds != nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups->hasFocus(); }));
    const grid::Grid& gg = groups->grid();
    const grid::Grid& g = feeds->grid();
    expectSaid({QRegularExpression("^Group Data"), line(gg.text(gg.row(), 0))}, m);
    // Orca hears the group grid's cursor moved across and back to where the feed grid's is.
    ASSERT_EQ(gg.row(), g.row());
    ASSERT_EQ(gg.col(), g.col());
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left}) {
        const int moved = orca->mark();
        press(k);
        expectSaid({QRegularExpression("^" + QRegularExpression::escape(QString::fromStdString(gg.text(0, gg.col()))) +
                                       " column header")},
                   moved);
    }
    m = orca->mark();
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feeds->hasFocus(); }));
    ASSERT_EQ(g.row(), 1);
    expectSaid({line(g.text(1, g.col())), line(g.text(1, 0) + ", " + g.text(0, g.col()) + " column")}, m);
    for (int row = 2; row < g.rows(); ++row) {
        m = orca->mark();
        press(Qt::Key_Down);
        ASSERT_EQ(g.row(), row);
        expectSaid({line(g.text(row, 0))}, m);
    }
}

// A bound typed into a chosen step-search constraint is heard as an amount typed into the step
// search's ration grid is: the grids reached by Tab and Ctrl+Tab, the cell by arrows, the digits
// typed, Return stores the value with two decimals and moves down, and the cell read again (Up)
// says the value stored.
TEST_F(GridsSpokenByOrca, AConstraintBoundTypedIsSaidAsARationAmountIs) {
    optimizer_ui::qt::frmOptimizer* optimizer = nullptr;
    ASSERT_NO_FATAL_FAILURE(optimizer = stepSearchWithMEI());
    ASSERT_NE(optimizer, nullptr);
    for (grid::qt::GridWidget* grid : {optimizer->grdFeeds, optimizer->grdConstraints}) {
        SCOPED_TRACE(testing::accessibleName(grid).toStdString());
        // The constraints grid lies after the ration grid: Ctrl+Tab leaves a grid for the next control.
        for (int k = 0; k < 10 && !grid->hasFocus(); ++k) press(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(grid->hasFocus());
        const grid::Grid& g = grid->grid();
        ASSERT_EQ(g.text(0, 3).rfind("Max", 0), 0u);
        while (g.row() > 1) press(Qt::Key_Up);
        while (g.col() < 3) press(Qt::Key_Right);
        while (g.col() > 3) press(Qt::Key_Left);
        ASSERT_EQ(g.row(), 1);
        ASSERT_EQ(g.col(), 3);
        for (Qt::Key k : {Qt::Key_9, Qt::Key_9}) press(k);
        ASSERT_NE(grid->lineEditor(), nullptr);
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !g.editing() && g.row() == 2; }));
        ASSERT_EQ(g.text(1, 3), "99.00");
        const int m = orca->mark();
        press(Qt::Key_Up);
        expectSaid({line("99.00")}, m);
    }
}

// A bound refused is heard with why, and again on each key that meets it (Tab, an arrow, Alt+R's
// run, which asks nothing); Where Am I says it; Escape says the value it puts back. A read-only
// cell is heard as read only, and a key typed there with why nothing was taken.
TEST_F(GridsSpokenByOrca, ARefusedBoundIsHeardWithWhyAndEscapeSaysTheValuePutBack) {
    optimizer_ui::qt::frmOptimizer* optimizer = nullptr;
    QRegularExpression why;
    ASSERT_NO_FATAL_FAILURE(onTheFirstMax(optimizer, why));
    grid::qt::GridWidget* grid = optimizer->grdConstraints;
    const grid::Grid& g = grid->grid();
    const std::string max = g.text(1, 3);

    // Each key that meets the refusal has it said once more: the k-th saying is awaited after the
    // one before (the same words each time), and at the end no key was answered twice.
    const int start = orca->mark();
    int at = start;
    const auto saidOnceMore = [&] {
        const int i = orca->waitFor(why, at);
        ASSERT_GE(i, 0) << "not said again: " << orca->said(at);
        at = i + 1;
    };
    press(Qt::Key_0);
    press(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(saidOnceMore());
    ASSERT_TRUE(g.editing());
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Tab, {}}, {Qt::Key_Up, {}}, {Qt::Key_Tab, Qt::ControlModifier}, {Qt::Key_R, Qt::AltModifier}};
    for (const auto& [k, mods] : keys) {
        SCOPED_TRACE(k);
        press(k, mods);
        ASSERT_NO_FATAL_FAILURE(saidOnceMore());
        EXPECT_TRUE(g.editing());
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), 3);
    }
    EXPECT_FALSE(optimizer->jobRunning());
    // Where Am I tells the cell with the refusal; what came before it was said once a key.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    const int whereAmI = orca->waitFor(QRegularExpression("^column 4 of 5 row 1 of 2"), at);
    ASSERT_GE(whereAmI, 0) << orca->said(at);
    EXPECT_EQ(orca->spokenSince(start).mid(0, whereAmI - start).filter(why).size(), int(std::size(keys)) + 1)
        << orca->said(start);
    at = whereAmI;
    ASSERT_NO_FATAL_FAILURE(saidOnceMore());

    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g.editing(); }));
    ASSERT_GE(orca->waitFor(line(max), at), 0) << orca->said(at);

    // Final, the search's: read only, and a key typed there is refused so.
    int m = orca->mark();
    press(Qt::Key_Right);
    ASSERT_EQ(g.col(), 4);
    expectSaid({QRegularExpression("read only")}, m);
    m = orca->mark();
    press(Qt::Key_5);
    expectSaid({QRegularExpression("^This cell is read-only")}, m);
    EXPECT_FALSE(g.editing());
    EXPECT_EQ(g.text(1, 4), "N/A");
}

// Wherever the keyboard went meanwhile, a menu looked at or another window, it comes back to the
// refused bound with the screen reader on its cell: the value and why it was refused are heard as
// it comes back, again on Return, Tab and Up, and in Where Am I.
TEST_F(GridsSpokenByOrca, ARefusedBoundIsHeardAgainWhenTheKeyboardComesBack) {
    optimizer_ui::qt::frmOptimizer* optimizer = nullptr;
    QRegularExpression why;
    ASSERT_NO_FATAL_FAILURE(onTheFirstMax(optimizer, why));
    grid::qt::GridWidget* grid = optimizer->grdConstraints;
    const grid::Grid& g = grid->grid();
    int m = orca->mark();
    press(Qt::Key_0);
    press(Qt::Key_Return);
    ASSERT_GE(orca->waitFor(why, m), 0) << orca->said(m);
    ASSERT_TRUE(g.editing());
    QLineEdit* entry = grid->lineEditor();
    ASSERT_NE(entry, nullptr);
    // (A menu open leaves the entry the application's focus widget, the menu having the keys.)
    const auto backOnTheEntry = [&] {
        return QApplication::activePopupWidget() == nullptr && QApplication::focusWidget() == entry;
    };

    // Another program's window, with a box to type in, given the keyboard by the window system
    // (as a click on it or the window manager's Alt+Tab would) and back.
    ProgramDisplay x;
    ASSERT_TRUE(x.open());
    QDialog other;
    other.setWindowTitle("Notes");
    (new QVBoxLayout(&other))->addWidget(new QLineEdit(&other));
    other.resize(300, 120);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    const struct {
        const char* where;
        std::function<void()> there, back;
    } visits[] = {
        {"a menu",
         [&] {
             const int opened = orca->mark();
             press(Qt::Key_F, Qt::AltModifier);
             QMenu* menu = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
             ASSERT_NE(menu->activeAction(), nullptr);
             // Heard before it is left, as a user hears it.
             ASSERT_GE(orca->waitFor(testing::saying(menu->activeAction()->text().remove('&')), opened), 0) << orca->said(opened);
         },
         [&] {
             for (int k = 0; k < 3 && !backOnTheEntry(); ++k) press(Qt::Key_Escape);
         }},
        {"another window",
         [&] {
             const int left = orca->mark();
             x.focus(static_cast<Window>(other.winId()));
             ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
             ASSERT_GE(orca->waitFor(testing::saying("Notes"), left), 0) << orca->said(left);
         },
         [&] { x.focus(static_cast<Window>(w->winId())); }},
    };
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.where);
        ASSERT_NO_FATAL_FAILURE(visit.there());
        m = orca->mark();
        ASSERT_NO_FATAL_FAILURE(visit.back());
        ASSERT_TRUE(QTest::qWaitFor(backOnTheEntry));
        EXPECT_EQ(entry->text(), "0");
        expectSaid({line("0"), why}, m);
        for (const auto& [k, mods] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
                 {Qt::Key_Return, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Up, {}}}) {
            SCOPED_TRACE(k);
            m = orca->mark();
            press(k, mods);
            ASSERT_GE(orca->waitFor(why, m), 0) << orca->said(m);
            EXPECT_TRUE(g.editing());
            EXPECT_EQ(g.row(), 1);
            EXPECT_EQ(g.col(), 3);
        }
        m = orca->mark();
        press(Qt::Key_Enter, Qt::KeypadModifier);
        expectSaid({QRegularExpression("^column 4 of 5 row 1 of 2"), why}, m);
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g.editing(); }));
}

}  // namespace
}  // namespace vesk::shell
