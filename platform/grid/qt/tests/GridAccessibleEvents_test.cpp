// What the grid tells a listening assistive tool, on an X display with an accessibility bus of its
// own: the current cell as keys and clicks move it, changed cells, an open edit, and rows that come
// and go. CTest runs it under scripts/a11y-exec, which starts the buses.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SampleGrid.h"
#include "ScreenTestSupport.h"
#include "WindowInput.h"
#include "grid/qt/GridAccessible.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/PageKeys.h"

namespace vesk::grid::qt {
namespace {

using document::qt::testing::click;
using document::qt::testing::key;
using document::qt::testing::type;

struct Heard {
    QAccessible::Event type;
    int child;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard>* heard = nullptr;

// Takes the place of the bridge to the bus while a test listens.
void listen(QAccessibleEvent* event) {
    if (heard != nullptr && qobject_cast<GridWidget*>(event->object()) != nullptr)
        heard->push_back({event->type(), event->child()});
}

class GridAccessibleEvents : public ::testing::Test {
protected:
    static void SetUpTestSuite() { document::qt::testing::ensureApp(); }
    void SetUp() override {
        // The bridge turns accessibility on once it has reached the bus.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
            << "no accessibility bus: run under scripts/a11y-exec";
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel("Feeds"));
        view = new GridWidget(sample.grid);
        layout->addWidget(view);
        ASSERT_TRUE(document::qt::testing::showWindow(window, {900, 150}));
        QAccessible::queryAccessibleInterface(view);
        heard = &events;
        QAccessible::installUpdateHandler(listen);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        heard = nullptr;
    }
    int index(int row, int col) const { return row * sample.grid.cols() + col; }
    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(view); }
    bool heardOf(QAccessible::Event type, int child = -1) const {
        for (const Heard& h : events)
            if (h.type == type && h.child == child) return true;
        return false;
    }

    testing::SampleGrid sample;
    QWidget window;
    GridWidget* view = nullptr;
    std::vector<Heard> events;
};

TEST_F(GridAccessibleEvents, TheCurrentCellIsAnnouncedAsKeysAndClicksMoveIt) {
    click(view->viewport(), view->cellRect(2, 3).center());
    EXPECT_TRUE(heardOf(QAccessible::Focus, index(2, 3)));
    struct Step {
        Qt::Key key;
        int row, col;
    } steps[] = {{Qt::Key_Down, 3, 3}, {Qt::Key_Right, 3, 4}, {Qt::Key_Home, 3, 1}, {Qt::Key_Up, 2, 1}};
    for (const Step& s : steps) {
        events.clear();
        key(view, s.key);
        ASSERT_EQ(sample.grid.row(), s.row);
        ASSERT_EQ(sample.grid.col(), s.col);
        EXPECT_TRUE(heardOf(QAccessible::Focus, index(s.row, s.col))) << s.key;
        // Moving is not choosing: the cell reached is not announced as selected.
        EXPECT_FALSE(heardOf(QAccessible::SelectionAdd, index(s.row, s.col))) << s.key;
    }
    // A grid without the keyboard does not move the tool's focus.
    view->clearFocus();
    events.clear();
    sample.grid.setCurrent(4, 3);
    EXPECT_FALSE(heardOf(QAccessible::Focus, index(4, 3)));
}

// A row chosen or given up is announced on its cell in the cursor's column, once.
TEST_F(GridAccessibleEvents, ARowChosenOrGivenUpIsAnnounced) {
    click(view->viewport(), view->cellRect(2, 3).center());
    events.clear();
    sample.grid.setRowChosen(4, true);
    EXPECT_TRUE(heardOf(QAccessible::SelectionAdd, index(4, 3)));
    events.clear();
    sample.grid.setRowChosen(4, true);
    EXPECT_FALSE(heardOf(QAccessible::SelectionAdd, index(4, 3))) << "chosen already";
    sample.grid.setRowChosen(4, false);
    EXPECT_TRUE(heardOf(QAccessible::SelectionRemove, index(4, 3)));
}

// A tick box alone in its cell is a checkable cell of its column that toggles, and ticking it
// with Space is announced.
TEST_F(GridAccessibleEvents, ATickBoxCellIsCheckableAndItsTickAnnounced) {
    sample.grid.setText(3, 2, "");
    sample.grid.setCellCheck(3, 2, Check::Unchecked);
    click(view->viewport(), view->cellRect(3, 3).center());
    key(view, Qt::Key_Left);
    ASSERT_EQ(sample.grid.col(), 2);
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(view)->child(index(3, 2));
    ASSERT_NE(cell, nullptr);
    // Its column names it; a name of its own would be read again beside the column's.
    EXPECT_EQ(cell->text(QAccessible::Name), "");
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    ASSERT_EQ(cell->tableCellInterface()->columnHeaderCells().size(), 1);
    EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells()[0]->text(QAccessible::Name), "Pasture Feed?");
    EXPECT_TRUE(cell->state().checkable);
    EXPECT_FALSE(cell->state().checked);
    // Screen readers know a tick box in a cell by its action, named as AT-SPI names it.
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_EQ(cell->actionInterface()->actionNames(), QStringList{"toggle"});
    EXPECT_TRUE(table()->child(index(3, 3))->actionInterface()->actionNames().isEmpty());
    events.clear();
    key(view, Qt::Key_Space);
    ASSERT_EQ(sample.grid.cellCheck(3, 2), Check::Checked);
    EXPECT_TRUE(heardOf(QAccessible::StateChanged, index(3, 2)));
    EXPECT_TRUE(cell->state().checked);
    events.clear();
    key(view, Qt::Key_Down);
    EXPECT_FALSE(heardOf(QAccessible::StateChanged, index(4, 2))) << "moving ticks nothing";
    // The tool's own toggle goes through the grid as Space does, from any cell.
    events.clear();
    cell->actionInterface()->doAction("toggle");
    EXPECT_EQ(sample.grid.cellCheck(3, 2), Check::Unchecked);
    EXPECT_EQ(sample.grid.row(), 3);
    EXPECT_TRUE(heardOf(QAccessible::StateChanged, index(3, 2)));
}

// The grid taking the keyboard (entered by Tab, or back after a box closes) tells the tool its
// current cell has the focus, after Qt has told it of the grid itself.
TEST_F(GridAccessibleEvents, TheCurrentCellIsAnnouncedWhenTheGridTakesTheKeyboard) {
    click(view->viewport(), view->cellRect(2, 3).center());
    auto* before = new QLineEdit(&window);
    window.layout()->addWidget(before);
    before->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }));
    events.clear();
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heardOf(QAccessible::Focus, index(2, 3)); }));
    // The grid's own focus comes first: the cell's is the one a screen reader lands on.
    const auto last = std::find_if(events.rbegin(), events.rend(),
                                   [](const Heard& h) { return h.type == QAccessible::Focus; });
    EXPECT_EQ(last->child, index(2, 3));
}

// The cell a grid is entered at is described by what a screen reader does not say as it lands
// there: it reads the whole row, with its name, coming from anything but a table cell in the same
// row, and names a new column only of a cell it reads alone. From another control or another
// row, the column is told; from another grid's cell in the same row, the row's name, and the
// column too from the same column. The description is told before the cell's focus and goes as
// the cursor moves.
TEST_F(GridAccessibleEvents, TheCellAGridIsEnteredAtIsDescribedByWhatAReaderDoesNotSay) {
    testing::SampleGrid otherSample;
    auto* other = new GridWidget(otherSample.grid);
    auto* box = new QLineEdit(&window);
    window.layout()->addWidget(other);
    window.layout()->addWidget(box);
    const QString row2 = "Alfalfa Hay, Mid Bloom", column3 = "Dry Matter (% As-Fed) column";
    const struct {
        const char* name;
        QWidget* from;
        int fromRow, fromCol;
        QString description;
    } cases[] = {{"from a box", box, 0, 0, column3},
                 {"from a grid's other row", other, 4, 3, column3},
                 {"from a grid's same row, other column", other, 2, 1, row2},
                 {"from a grid's same cell", other, 2, 3, row2 + ", " + column3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sample.grid.setCurrent(2, 3);
        if (c.from == other) otherSample.grid.setCurrent(c.fromRow, c.fromCol);
        c.from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.from->hasFocus(); }));
        events.clear();
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return heardOf(QAccessible::Focus, index(2, 3)); }));
        EXPECT_EQ(table()->child(index(2, 3))->text(QAccessible::Description), c.description);
        const auto told = std::find(events.begin(), events.end(), Heard{QAccessible::DescriptionChanged, index(2, 3)});
        const auto focused = std::find(events.begin(), events.end(), Heard{QAccessible::Focus, index(2, 3)});
        EXPECT_LT(told, focused) << "the description is told before the cell's focus";
        events.clear();
        key(view, Qt::Key_Down);
        EXPECT_TRUE(table()->child(index(2, 3))->text(QAccessible::Description).isEmpty());
        EXPECT_TRUE(table()->child(index(3, 3))->text(QAccessible::Description).isEmpty());
        EXPECT_TRUE(heardOf(QAccessible::DescriptionChanged, index(2, 3)));
    }
    // The keyboard leaving takes the description away.
    const auto enter = [&] {
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        events.clear();
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return heardOf(QAccessible::Focus, index(3, 3)); }));
        ASSERT_EQ(table()->child(index(3, 3))->text(QAccessible::Description), column3);
    };
    ASSERT_NO_FATAL_FAILURE(enter());
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    EXPECT_TRUE(table()->child(index(3, 3))->text(QAccessible::Description).isEmpty());
    // The keyboard back from the grid's own editor enters nothing: the cell is told undescribed.
    ASSERT_NO_FATAL_FAILURE(enter());
    type(view, "5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->editor() != nullptr && view->editor()->hasFocus(); }));
    events.clear();
    key(view->editor(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus() && heardOf(QAccessible::Focus, index(3, 3)); }));
    EXPECT_TRUE(table()->child(index(3, 3))->text(QAccessible::Description).isEmpty());
}

// A row with nothing in it is named "blank" by its header cell, so a reader that reads whole
// rows says so; rows with anything in them, and grids without names, keep their texts.
TEST_F(GridAccessibleEvents, ABlankRowIsNamedSo) {
    for (int c = 0; c < sample.grid.cols(); ++c) sample.grid.setText(5, c, "");
    QAccessibleInterface* t = table();
    EXPECT_EQ(t->child(index(5, 0))->text(QAccessible::Name), "blank");
    EXPECT_EQ(t->child(index(5, 1))->text(QAccessible::Name), "");
    EXPECT_EQ(t->child(index(4, 0))->text(QAccessible::Name), "Soybean Meal, 48%");
    sample.grid.setText(5, 3, "1.00");
    EXPECT_EQ(t->child(index(5, 0))->text(QAccessible::Name), "");
    sample.grid.setText(5, 3, "");
    sample.grid.setCellCheck(5, 2, Check::Unchecked);
    EXPECT_EQ(t->child(index(5, 0))->text(QAccessible::Name), "") << "a tick box is something";
    sample.grid.setCellCheck(5, 2, Check::None);
    sample.grid.setFixedCols(0);
    EXPECT_EQ(table()->child(index(5, 0))->text(QAccessible::Name), "");
}

TEST_F(GridAccessibleEvents, ChangedCellsAndAnOpenEditAreAnnounced) {
    click(view->viewport(), view->cellRect(3, 3).center());
    events.clear();
    type(view, "7");
    EXPECT_TRUE(heardOf(QAccessible::VisibleDataChanged));
    events.clear();
    key(view, Qt::Key_Escape);
    EXPECT_TRUE(heardOf(QAccessible::VisibleDataChanged));
    events.clear();
    sample.grid.setText(5, 4, "1.25");
    EXPECT_TRUE(heardOf(QAccessible::VisibleDataChanged));
}

// While a refused entry stands, the keyboard coming back to its editor from a menu, another window
// or another page brings assistive tools back to its cell, where the value and the refusal are
// told (Qt tells them of the editor alone); the keyboard's coming back to an entry without a
// refusal leaves them on the editor.
TEST_F(GridAccessibleEvents, TheKeyboardBackOnARefusedEntryIsAnnouncedOnItsCell) {
    // The grid on a page of its own, beside another one.
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(view);
    tabs->addTab(page, "Grid");
    auto* otherPage = new QLineEdit;
    tabs->addTab(otherPage, "Other");
    window.layout()->addWidget(tabs);
    ui::qt::addPageKeys(&window);
    window.resize(900, 260);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible() && !view->cellRect(2, 3).isEmpty(); }));
    QMenu menu(&window);
    menu.addAction("Open");
    QWidget other;
    other.resize(200, 100);
    QLineEdit* entry = nullptr;
    const auto backOnTheEntry = [&] {
        return QTest::qWaitFor([&] { return entry != nullptr && entry->hasFocus(); }) &&
               ui::qt::testing::runQueued();
    };
    const struct {
        const char* where;
        std::function<void()> there, back;
    } visits[] = {
        {"a menu",
         [&] {
             menu.popup(window.mapToGlobal(QPoint(10, 10)));
             ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
         },
         [&] {
             key(&menu, Qt::Key_Escape);
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
         }},
        {"another window", [&] { ASSERT_TRUE(document::qt::testing::showWindow(other, {200, 100})); },
         [&] {
             window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
         }},
        {"another page",
         [&] {
             key(view, Qt::Key_PageDown, Qt::ControlModifier);
             ASSERT_TRUE(QTest::qWaitFor([&] { return otherPage->hasFocus(); }));
         },
         [&] { key(otherPage, Qt::Key_PageUp, Qt::ControlModifier); }},
    };
    sample.rules.onValidate = [](Grid& g, int, int, Verdict& v) {
        v = Verdict::RefuseKeepEditing;
        g.refuse("Not now.");
    };
    click(view->viewport(), view->cellRect(2, 3).center());
    type(view, "7");
    key(view, Qt::Key_Return);
    entry = view->lineEditor();
    ASSERT_NE(entry, nullptr);
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.where);
        ASSERT_NO_FATAL_FAILURE(visit.there());
        events.clear();
        ASSERT_NO_FATAL_FAILURE(visit.back());
        ASSERT_TRUE(backOnTheEntry());
        EXPECT_TRUE(heardOf(QAccessible::Focus, index(2, 3)));
        EXPECT_EQ(entry->text(), "7");
        EXPECT_FALSE(sample.grid.refusal().empty());
    }
    key(view, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sample.grid.editing(); }));

    // An entry no refusal stands on, back from the menu, which leaves it open.
    type(view, "7");
    entry = view->lineEditor();
    ASSERT_NE(entry, nullptr);
    ASSERT_NO_FATAL_FAILURE(visits[0].there());
    events.clear();
    ASSERT_NO_FATAL_FAILURE(visits[0].back());
    ASSERT_TRUE(backOnTheEntry());
    EXPECT_FALSE(heardOf(QAccessible::Focus, index(2, 3)));
}

TEST_F(GridAccessibleEvents, RowsThatComeAndGoResetTheTable) {
    sample.grid.setRows(9);
    EXPECT_TRUE(heardOf(QAccessible::TableModelChanged));
    events.clear();
    sample.grid.setRows(3);
    EXPECT_TRUE(heardOf(QAccessible::TableModelChanged));
}

}  // namespace
}  // namespace vesk::grid::qt
