// The grid as assistive tools read it, on an X display with keys and clicks sent to its
// window: a table of the grid's cells with its headers, the current cell, the open edit.

#include "grid/qt/GridAccessible.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "SampleGrid.h"
#include "ScreenTestSupport.h"
#include "grid/qt/GridWidget.h"

namespace vesk::grid::qt {
namespace {

using document::qt::testing::click;
using document::qt::testing::key;

QString name(QAccessibleInterface* i) {
    return i ? i->text(QAccessible::Name) : QStringLiteral("<none>");
}

class GridAccessibleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        document::qt::testing::ensureApp();
    }
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel("Feeds"));
        view = new GridWidget(sample.grid);
        view->setObjectName("feedGrid");
        layout->addWidget(view);
        ASSERT_TRUE(document::qt::testing::showWindow(window, {900, 150}));
        table = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(table, nullptr);
    }
    QAccessibleTableInterface* cells() const { return table->tableInterface(); }
    const Grid& g() const { return sample.grid; }
    // Clicks the grid's cell in the window.
    void clickCell(int row, int col) { click(view->viewport(), view->cellRect(row, col).center()); }

    testing::SampleGrid sample;
    QWidget window;
    GridWidget* view = nullptr;
    QAccessibleInterface* table = nullptr;
};

TEST_F(GridAccessibleTest, TheTableHoldsTheGridsCellsWithTheirHeaders) {
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_NE(cells(), nullptr);
    EXPECT_EQ(cells()->rowCount(), 6);
    // The names are a column too: a screen reader reading a row reads whose row it is.
    EXPECT_EQ(cells()->columnCount(), 5);
    ASSERT_EQ(table->childCount(), 7 * 5);
    // In the window's tree, where the screen shows it.
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
    const int at = top->indexOfChild(table);
    ASSERT_GE(at, 0);
    EXPECT_EQ(top->child(at), table);
    EXPECT_EQ(table->parent(), top);

    for (int r = 0; r < g().rows(); ++r)
        for (int c = 0; c < g().cols(); ++c) {
            QAccessibleInterface* cell = table->child(r * g().cols() + c);
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(name(cell).toStdString(), g().text(r, c)) << r << "," << c;
            EXPECT_EQ(table->indexOfChild(cell), r * g().cols() + c);
            EXPECT_EQ(cell->parent(), table);
            EXPECT_EQ(cell->role(), r == 0 ? QAccessible::ColumnHeader
                                   : c == 0 ? QAccessible::RowHeader
                                            : QAccessible::Cell)
                << r << "," << c;
            if (r == 0) {
                EXPECT_EQ(cell->tableCellInterface(), nullptr);
                EXPECT_TRUE(cell->state().readOnly);
                continue;
            }
            EXPECT_EQ(cells()->cellAt(r - 1, c), cell);
            EXPECT_EQ(cell->state().readOnly, c == 0) << r << "," << c;
            QAccessibleTableCellInterface* inTable = cell->tableCellInterface();
            ASSERT_NE(inTable, nullptr);
            EXPECT_EQ(inTable->rowIndex(), r - 1);
            EXPECT_EQ(inTable->columnIndex(), c);
            EXPECT_EQ(inTable->table(), table);
            ASSERT_EQ(inTable->rowHeaderCells().size(), 1);
            EXPECT_EQ(name(inTable->rowHeaderCells()[0]).toStdString(), g().text(r, 0));
            ASSERT_EQ(inTable->columnHeaderCells().size(), 1);
            EXPECT_EQ(name(inTable->columnHeaderCells()[0]).toStdString(), g().text(0, c));
        }
    EXPECT_EQ(cells()->columnDescription(3).toStdString(), "Dry Matter (% As-Fed)");
    EXPECT_EQ(cells()->rowDescription(3).toStdString(), "Soybean Meal, 48%");
    EXPECT_EQ(cells()->cellAt(6, 0), nullptr);
    EXPECT_EQ(cells()->cellAt(0, 5), nullptr);
    EXPECT_EQ(table->child(35), nullptr);
}

// The current cell is the focused one, not a selected one: selection is what the screen chose.
TEST_F(GridAccessibleTest, TheCurrentCellIsFocusedAndFollowsTheKeys) {
    clickCell(2, 3);
    ASSERT_EQ(g().row(), 2);
    struct Step {
        Qt::Key key;
        int row, col;
    } steps[] = {{Qt::Key_Down, 3, 3}, {Qt::Key_Right, 3, 4}, {Qt::Key_Up, 2, 4}, {Qt::Key_Home, 2, 1}};
    for (const Step& s : steps) {
        key(view, s.key);
        ASSERT_EQ(g().row(), s.row);
        ASSERT_EQ(g().col(), s.col);
        QAccessibleInterface* current = table->child(s.row * g().cols() + s.col);
        EXPECT_EQ(table->focusChild(), current) << s.key;
        EXPECT_TRUE(current->state().focused);
        EXPECT_FALSE(current->state().selected);
        EXPECT_TRUE(cells()->selectedCells().isEmpty());
        EXPECT_TRUE(cells()->selectedRows().isEmpty());
        EXPECT_FALSE(table->child(1 * g().cols() + 1)->state().focused);
    }
    // A grid without the keyboard has a current cell but no focused one.
    window.setFocus();
    view->clearFocus();
    EXPECT_EQ(table->focusChild(), nullptr);
    EXPECT_TRUE(table->child(2 * g().cols() + 1)->state().active);
    EXPECT_FALSE(table->child(2 * g().cols() + 1)->state().focused);
}

TEST_F(GridAccessibleTest, AnOpenEditIsTheCellsText) {
    clickCell(1, 3);
    QAccessibleInterface* cell = table->child(1 * g().cols() + 3);
    EXPECT_EQ(name(cell), "35.00");
    document::qt::testing::type(view, "4");
    ASSERT_TRUE(g().editing());
    EXPECT_EQ(name(cell), "4");
    EXPECT_TRUE(cell->state().editable);
    EXPECT_TRUE(cell->state().focused);  // the editor is the grid's
    document::qt::testing::type(view->editor(), "2");
    EXPECT_EQ(name(cell), "42");
    key(view->editor(), Qt::Key_Escape);
    EXPECT_FALSE(g().editing());
    EXPECT_EQ(name(cell), "35.00");
    EXPECT_FALSE(cell->state().editable);
}

// The open editor follows the cells; a drop-down is a combo box whose list names the choices.
TEST_F(GridAccessibleTest, TheOpenDropDownIsAListOfItsChoices) {
    view->setAccessibleName("Feeds");
    EXPECT_EQ(name(table), "Feeds");
    clickCell(3, 1);
    key(view, Qt::Key_F4);
    ASSERT_NE(view->choiceEditor(), nullptr);
    ASSERT_EQ(table->childCount(), 7 * 5 + 1);
    QAccessibleInterface* editor = table->child(7 * 5);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->role(), QAccessible::ComboBox);
    EXPECT_EQ(table->indexOfChild(editor), 7 * 5);
    EXPECT_EQ(editor->text(QAccessible::Value), "Energy Concentrate");
    QAccessibleInterface* list = nullptr;
    for (int i = 0; i < editor->childCount() && !list; ++i)
        if (editor->child(i) && editor->child(i)->role() == QAccessible::List) list = editor->child(i);
    ASSERT_NE(list, nullptr) << "the drop-down is a list";
    const std::vector<std::string> items = sample.grid.choices();
    ASSERT_EQ(list->childCount(), static_cast<int>(items.size()));
    for (int i = 0; i < list->childCount(); ++i) {
        EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(name(list->child(i)).toStdString(), items[static_cast<size_t>(i)]) << i;
    }
    key(view->choiceEditor()->view(), Qt::Key_Escape);
    key(view, Qt::Key_Escape);
    EXPECT_EQ(view->editor(), nullptr);
    EXPECT_EQ(table->childCount(), 7 * 5);
    EXPECT_EQ(table->child(7 * 5), nullptr);
}

// Rows the screen chose (for a mix, by Shift+Space) read as selected, cell by cell and as the
// table's selected rows; a row given up, or a grid emptied, no longer does.
TEST_F(GridAccessibleTest, RowsTheScreenChoseReadAsSelected) {
    clickCell(1, 1);
    const auto selected = [&](int row, int col) { return table->child(row * g().cols() + col)->state().selected; };
    sample.grid.setRowChosen(3, true);
    sample.grid.setRowChosen(5, true);
    for (int col = 1; col < g().cols(); ++col) {
        EXPECT_TRUE(selected(3, col)) << col;
        EXPECT_TRUE(selected(5, col)) << col;
        EXPECT_FALSE(selected(4, col)) << col;
    }
    EXPECT_FALSE(selected(3, 0)) << "a row header is not a cell to select";
    EXPECT_FALSE(selected(1, 1)) << "the current cell, its row not chosen";
    EXPECT_EQ(cells()->selectedCellCount(), 2 * (g().cols() - 1));
    EXPECT_FALSE(cells()->selectedCells().contains(table->child(1 * g().cols() + 1)));
    EXPECT_TRUE(cells()->selectedCells().contains(table->child(5 * g().cols() + 4)));
    // Table rows count below the header row.
    EXPECT_EQ(cells()->selectedRows(), (QList<int>{2, 4}));
    EXPECT_EQ(cells()->selectedRowCount(), 2);
    EXPECT_TRUE(cells()->isRowSelected(4));
    EXPECT_FALSE(cells()->isRowSelected(3));
    sample.grid.setRowChosen(3, false);
    EXPECT_FALSE(selected(3, 2));
    EXPECT_TRUE(selected(5, 2));
    EXPECT_EQ(cells()->selectedRows(), QList<int>{4});
    sample.grid.clear();
    EXPECT_FALSE(selected(5, 2));
    EXPECT_EQ(cells()->selectedCellCount(), 0);
    EXPECT_TRUE(cells()->selectedRows().isEmpty());
}

// The open editor has the focus, so it is read on its own: it is called by the grid's name.
TEST_F(GridAccessibleTest, TheOpenEditorHasTheGridsName) {
    view->setAccessibleName("Feeds");
    clickCell(1, 3);
    document::qt::testing::type(view, "4");
    ASSERT_NE(view->lineEditor(), nullptr);
    EXPECT_EQ(name(QAccessible::queryAccessibleInterface(view->lineEditor())), "Feeds");
    key(view->editor(), Qt::Key_Escape);
    clickCell(3, 1);
    key(view, Qt::Key_F4);
    ASSERT_NE(view->choiceEditor(), nullptr);
    EXPECT_EQ(view->choiceEditor()->accessibleName(), "Feeds");
    key(view->choiceEditor()->view(), Qt::Key_Escape);
    key(view, Qt::Key_Escape);
}

TEST_F(GridAccessibleTest, TickBoxesAndReadOnlyGrids) {
    sample.grid.setCellCheck(1, 2, Check::Checked);
    sample.grid.setCellCheck(2, 2, Check::Unchecked);
    EXPECT_TRUE(table->child(1 * 5 + 2)->state().checkable);
    EXPECT_TRUE(table->child(1 * 5 + 2)->state().checked);
    EXPECT_TRUE(table->child(2 * 5 + 2)->state().checkable);
    EXPECT_FALSE(table->child(2 * 5 + 2)->state().checked);
    EXPECT_FALSE(table->child(3 * 5 + 2)->state().checkable);
    EXPECT_FALSE(table->child(3 * 5 + 2)->state().readOnly);
    sample.grid.setEditable(false);
    EXPECT_TRUE(table->child(3 * 5 + 2)->state().readOnly);
}

TEST_F(GridAccessibleTest, CellsHaveTheirPlaceOnScreen) {
    view->setFixedHeight(3 * view->pixelsDown(g().rowHeight(1)) + 2 * view->frameWidth());  // a few rows show
    QCoreApplication::processEvents();
    for (int r = 0; r < g().rows(); ++r) {
        QAccessibleInterface* cell = table->child(r * g().cols() + 1);
        const QRect onScreen = view->cellRect(r, 1);
        if (!onScreen.intersects(view->viewport()->rect())) {  // out of the small window
            EXPECT_TRUE(cell->state().offscreen) << r;
            EXPECT_TRUE(cell->rect().isEmpty()) << r;
            continue;
        }
        EXPECT_FALSE(cell->state().offscreen) << r;
        EXPECT_EQ(cell->rect(), QRect(view->viewport()->mapToGlobal(onScreen.topLeft()), onScreen.size())) << r;
        EXPECT_EQ(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell) << r;
    }
    EXPECT_TRUE(table->child(6 * g().cols() + 1)->state().offscreen);  // the small window shows a few rows
}

TEST_F(GridAccessibleTest, RowsAndColumnsThatComeAndGoAreSeen) {
    sample.grid.setRows(9);
    sample.grid.setText(8, 4, "12.50");
    EXPECT_EQ(cells()->rowCount(), 8);
    EXPECT_EQ(name(cells()->cellAt(7, 4)), "12.50");
    sample.grid.setCols(6);
    sample.grid.setText(0, 5, "Cost ($/t)");
    EXPECT_EQ(table->childCount(), 9 * 6);
    EXPECT_EQ(cells()->columnCount(), 6);
    EXPECT_EQ(name(table->child(8 * 6 + 4)), "12.50");
    EXPECT_EQ(name(table->child(0 * 6 + 5)), "Cost ($/t)");
    EXPECT_EQ(cells()->columnDescription(5), "Cost ($/t)");
    sample.grid.setRows(3);
    EXPECT_EQ(cells()->rowCount(), 2);
    EXPECT_EQ(cells()->cellAt(2, 0), nullptr);
}

}  // namespace
}  // namespace vesk::grid::qt
