#pragma once
// The grid as assistive tools see it: a table whose cells are the grid's cells. The fixed rows
// are the column headers and the fixed columns the row headers; the current cell is the focused
// one, the rows the screen chose (Shift+Space) are the selected ones, and while an edit is open the
// cell's text is the text being typed.
//
// Children of the table, in this order, are every cell of the grid row by row, fixed ones
// included (child index = row × columns + column), then the open editor, if any: a text box,
// or a combo box whose drop-down is a list of the choices. The table interface counts the rows
// below the fixed ones and every column: its cell (r, c) is the grid's cell (r + fixed rows, c).
// The row's names (the fixed columns) are columns of the table too, as row headers, so a screen
// reader that reads a whole row as the cursor enters it reads which row it is. A tick box cell
// is checkable and toggles.

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

namespace vesk::grid::qt {

class GridWidget;

// Installs the interfaces for every grid widget; done once, by the first grid widget made.
void installGridAccessibility();

// Tells assistive tools what changed on a grid (GridListener changes): the current cell, the
// cells shown, rows and columns come or gone. Nothing is sent while no assistive tool listens.
void notifyGridAccessibility(GridWidget& widget, unsigned changes);
// Tells assistive tools the current cell has the focus, when the grid has the keyboard.
void announceCurrentCell(GridWidget& widget);

// A cell of a grid's table: its row below the fixed rows, and its column.
struct TableCell {
    int row = -1;
    int col = -1;
};

// Tells assistive tools the grid took the keyboard (announceCurrentCell), the current cell
// described, until the cursor moves, an edit opens or the keyboard leaves, by what a screen reader
// does not say of a cell it lands on. Orca reads the whole row, which starts with the row's name,
// when the cell is in another row than the table cell it last spoke of (of whatever table), and
// of a cell in the same row it says the column's header only for another column. `from` is where
// the cursor was in the grid the keyboard came straight from; without one, the row is read.
// So the description names the column where the row is read, and the row's name where it is not.
void announceGridEntered(GridWidget& widget, std::optional<TableCell> from);
// The grid gave up the keyboard: the cell it was entered at is no longer described.
void forgetGridEntered(GridWidget& widget);

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(GridWidget* widget);
    ~GridAccessible() override;

    // QAccessibleInterface
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    // The rows the screen chose (Shift+Space); columns are never selected.
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // Rows and columns are chosen by the screen's keys, not by assistive tools.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    GridWidget* grid() const;
    // The interface of the grid's cell (row, col), made once and kept until the grid's shape
    // changes; nullptr outside the grid.
    QAccessibleInterface* gridCell(int row, int col) const;
    // The rows chosen or given up since last asked, with whether each is now chosen.
    std::vector<std::pair<int, bool>> takeChosenChanges();
    // Whether the current cell's tick box was ticked or cleared since last asked.
    bool takeCurrentCheckChange();
    // The description of the grid's cell (row, col): the one it was entered at carries one.
    QString enteredDescription(int row, int col) const;
    // The cell the grid was entered at, with its description, told to assistive tools; and that
    // cell forgotten, its description taken away.
    void setEntered(int row, int col, const QString& description);
    void forgetEntered();

private:
    QAccessibleInterface* editorChild() const;
    void forgetCells();
    mutable QHash<int, QAccessible::Id> cells_;  // by child index
    int cachedColumns_ = 0;
    std::vector<bool> chosen_;  // by grid row, as last told
    struct CurrentCheck {
        int row = -1, col = -1, check = -1;
    } currentCheck_;  // the current cell's tick box, as last told
    struct Entered {
        int row = -1, col = -1;
        QString description;
    } entered_;  // the cell the grid was entered at, by grid row and column
    void tellDescription(int row, int col);
};

}  // namespace vesk::grid::qt
