#include "grid/qt/GridAccessible.h"

#include <QApplication>

#include <algorithm>
#include <mutex>
#include <utility>

#include "grid/qt/GridWidget.h"

namespace vesk::grid::qt {

namespace {

const QString kToggle = QStringLiteral("toggle");

bool rowBlank(const Grid& g, int row) {
    for (int c = 0; c < g.cols(); ++c)
        if (!g.text(row, c).empty() || g.cellCheck(row, c) != Check::None) return false;
    return true;
}

// One cell of the grid; it reads the grid each time it is asked, so it never goes stale.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    GridCellAccessible(GridWidget* widget, int row, int col) : widget_(widget), row_(row), col_(col) {}

    bool isValid() const override {
        return widget_ && row_ < widget_->grid().rows() && col_ < widget_->grid().cols();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (isValid() && t == QAccessible::Description) {
            GridAccessible* table = tableOf();
            QStringList parts;
            if (table) parts << table->enteredDescription(row_, col_);
            // A refusal that stands is the cursor's cell's; read-only is said where none does.
            const Grid& g = widget_->grid();
            const bool refused = row_ == g.row() && col_ == g.col() && !g.refusal().empty();
            if (refused) parts << widget_->refusalText();
            else if (g.cellReadOnly(row_, col_) && !g.isFixed(row_, col_)) parts << QStringLiteral("read only");
            parts.removeAll(QString());
            return parts.join(QStringLiteral(", "));
        }
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return QString();
        const Grid& g = widget_->grid();
        // An open edit shows what is being typed, as the screen does.
        if (g.editing() && g.editRow() == row_ && g.editCol() == col_) return QString::fromStdString(g.editText());
        const QString shown = QString::fromStdString(g.text(row_, col_));
        // A row with nothing in it is named so by its header, as a screen reader calls an empty
        // cell: one that reads the whole row as the cursor enters it reads no empty cell.
        // (A tick box alone in its cell stays unnamed: its column and its state say what it is.)
        if (shown.isEmpty() && t == QAccessible::Name && col_ == 0 && row_ >= g.fixedRows() &&
            g.fixedCols() > 0 && rowBlank(g, row_))
            return QStringLiteral("blank");
        return shown;
    }
    void setText(QAccessible::Text, const QString&) override {}  // edits go through the grid's editor

    // The cell on screen; empty while it is scrolled away or below the grid's window.
    QRect shown() const {
        const QRect r = widget_->cellRect(row_, col_);
        return r.intersects(widget_->viewport()->rect()) ? r : QRect();
    }

    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = shown();
        if (r.isEmpty()) return QRect();
        return QRect(widget_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        if (!isValid()) return QAccessible::Cell;
        const Grid& g = widget_->grid();
        if (row_ < g.fixedRows()) return QAccessible::ColumnHeader;
        if (col_ < g.fixedCols()) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const Grid& g = widget_->grid();
        if (shown().isEmpty()) {
            s.offscreen = true;
            s.invisible = !widget_->isVisible();
        }
        if (g.isFixed(row_, col_)) {
            s.readOnly = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        if (!g.editable() || g.cellReadOnly(row_, col_)) s.readOnly = true;
        // Selected are the rows a screen chose (Shift+Space), not the cell under the cursor.
        if (g.rowChosen(row_)) s.selected = true;
        const bool current = row_ == g.row() && col_ == g.col();
        if (current) {
            s.active = true;
            const QWidget* focus = QApplication::focusWidget();
            if (focus && (focus == widget_ || widget_->isAncestorOf(focus))) s.focused = true;
        }
        if (g.editing() && g.editRow() == row_ && g.editCol() == col_) s.editable = true;
        const Check check = g.cellCheck(row_, col_);
        if (check != Check::None) {
            s.checkable = true;
            s.checked = check == Check::Checked;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Column headers are not cells of the table's rows; a row's name is (see GridAccessible.h).
        if (type == QAccessible::TableCellInterface && isValid() && row_ >= widget_->grid().fixedRows())
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleActionInterface: a tick box toggles, through the grid as Space would. The bridge
    // hands the name over as it is, and screen readers know a cell's tick box by the AT-SPI name
    // "toggle", not by Qt's "Toggle".
    QStringList actionNames() const override {
        if (!isValid() || widget_->grid().cellCheck(row_, col_) == Check::None) return {};
        return {kToggle};
    }
    void doAction(const QString& action) override {
        if ((action != kToggle && action != toggleAction()) || actionNames().isEmpty()) return;
        Grid& g = widget_->grid();
        if ((g.row() != row_ || g.col() != col_) && !g.moveTo(row_, col_)) return;
        g.toggleCheck();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QList<QAccessibleInterface*> out;
        if (auto* table = tableOf())
            for (int r = 0; r < widget_->grid().fixedRows(); ++r) out << table->gridCell(r, col_);
        return out;
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        QList<QAccessibleInterface*> out;
        if (auto* table = tableOf())
            for (int c = 0; c < widget_->grid().fixedCols(); ++c) out << table->gridCell(row_, c);
        return out;
    }
    int columnIndex() const override { return widget_ ? col_ : -1; }
    int rowIndex() const override { return widget_ ? row_ - widget_->grid().fixedRows() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    GridAccessible* tableOf() const {
        return isValid() ? static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(widget_)) : nullptr;
    }

    QPointer<GridWidget> widget_;
    int row_, col_;
};

QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(GridWidget::staticMetaObject.className()) && object && object->isWidgetType())
        return new GridAccessible(static_cast<GridWidget*>(object));
    return nullptr;
}

}  // namespace

void installGridAccessibility() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(gridFactory); });
}

void notifyGridAccessibility(GridWidget& widget, unsigned changes) {
    if (!QAccessible::isActive()) return;  // no assistive tool listens
    if (changes & GridListener::Layout) {
        // Rows or columns may have come or gone: the cells are looked up afresh.
        QAccessibleTableModelChangeEvent reset(&widget, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
    if (changes & (GridListener::Cells | GridListener::Editor)) {
        QAccessibleEvent shown(&widget, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&shown);
    }
    const Grid& g = widget.grid();
    auto* table = static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(&widget));
    if (changes & (GridListener::Cells | GridListener::Layout)) {
        // A row chosen or given up: its cell in the cursor's column (else its first) says so.
        const int col = g.col() >= g.fixedCols() ? g.col() : g.fixedCols();
        for (const auto& [row, chosen] : table->takeChosenChanges()) {
            if (col >= g.cols()) break;
            QAccessibleEvent selection(&widget,
                                       chosen ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            selection.setChild(row * g.cols() + col);
            QAccessible::updateAccessibility(&selection);
        }
    }
    // The cell the grid was entered at is described only until the user acts.
    if (changes & (GridListener::Current | GridListener::Editor | GridListener::Layout)) table->forgetEntered();
    // Asked on every change, so the cell it compares with is the current one.
    const bool ticked = table->takeCurrentCheckChange();
    if ((changes & GridListener::Cells) && ticked) {
        // The current cell's tick box ticked or cleared (Space, a click).
        QAccessible::State check;
        check.checked = true;
        QAccessibleStateChangeEvent event(&widget, check);
        event.setChild(g.row() * g.cols() + g.col());
        QAccessible::updateAccessibility(&event);
    }
    if (changes & (GridListener::Current | GridListener::Editor)) announceCurrentCell(widget);
}

void announceCurrentCell(GridWidget& widget) {
    if (!QAccessible::isActive()) return;
    const Grid& g = widget.grid();
    if (g.row() < 0) return;
    // Only a grid that has the keyboard moves the assistive tool's focus.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !(focus == &widget || widget.isAncestorOf(focus))) return;
    QAccessibleEvent focused(&widget, QAccessible::Focus);
    focused.setChild(g.row() * g.cols() + g.col());
    QAccessible::updateAccessibility(&focused);
}

void announceGridEntered(GridWidget& widget, std::optional<TableCell> from) {
    if (!QAccessible::isActive()) return;
    const Grid& g = widget.grid();
    const QWidget* focus = QApplication::focusWidget();
    if (g.row() < g.fixedRows() || !focus || !(focus == &widget || widget.isAncestorOf(focus))) return;
    auto* table = static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(&widget));
    const TableCell at{g.row() - g.fixedRows(), g.col()};
    const bool rowRead = !from || from->row != at.row;
    QStringList parts;
    if (!rowRead) parts << table->rowDescription(at.row);
    if (rowRead || from->col == at.col) {
        const QString header = table->columnDescription(at.col);
        if (!header.isEmpty()) parts << header + QStringLiteral(" column");
    }
    parts.removeAll(QString());
    // Told before the focus, so a screen reader has it as it speaks of the cell.
    table->setEntered(g.row(), g.col(), parts.join(QStringLiteral(", ")));
    announceCurrentCell(widget);
}

void forgetGridEntered(GridWidget& widget) {
    if (!QAccessible::isActive()) return;
    static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(&widget))->forgetEntered();
}

GridAccessible::GridAccessible(GridWidget* widget) : QAccessibleWidget(widget, QAccessible::Table) {
    cachedColumns_ = widget->grid().cols();
    takeChosenChanges();
    takeCurrentCheckChange();
}

std::vector<std::pair<int, bool>> GridAccessible::takeChosenChanges() {
    const Grid& g = grid()->grid();
    std::vector<std::pair<int, bool>> changed;
    std::vector<bool> now(std::size_t(std::max(0, g.rows())), false);
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        now[std::size_t(r)] = g.rowChosen(r);
        const bool was = std::size_t(r) < chosen_.size() && chosen_[std::size_t(r)];
        if (was != now[std::size_t(r)]) changed.emplace_back(r, now[std::size_t(r)]);
    }
    chosen_ = std::move(now);
    return changed;
}

bool GridAccessible::takeCurrentCheckChange() {
    const Grid& g = grid()->grid();
    const CurrentCheck now{g.row(), g.col(), g.row() >= 0 ? int(g.cellCheck(g.row(), g.col())) : -1};
    const bool toggled = now.row == currentCheck_.row && now.col == currentCheck_.col &&
                         now.check != currentCheck_.check && now.check != int(Check::None) &&
                         currentCheck_.check != int(Check::None);
    currentCheck_ = now;
    return toggled;
}

QString GridAccessible::enteredDescription(int row, int col) const {
    return row == entered_.row && col == entered_.col ? entered_.description : QString();
}

void GridAccessible::setEntered(int row, int col, const QString& description) {
    forgetEntered();
    if (description.isEmpty()) return;
    entered_ = {row, col, description};
    tellDescription(row, col);
}

void GridAccessible::forgetEntered() {
    if (entered_.row < 0) return;
    const Entered was = std::exchange(entered_, Entered{});
    tellDescription(was.row, was.col);
}

void GridAccessible::tellDescription(int row, int col) {
    const Grid& g = grid()->grid();
    if (!QAccessible::isActive() || row >= g.rows() || col >= g.cols()) return;
    QAccessibleEvent changed(grid(), QAccessible::DescriptionChanged);
    changed.setChild(row * g.cols() + col);
    QAccessible::updateAccessibility(&changed);
}

GridAccessible::~GridAccessible() {
    forgetCells();
}

GridWidget* GridAccessible::grid() const {
    return static_cast<GridWidget*>(widget());
}

void GridAccessible::forgetCells() {
    for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

QAccessibleInterface* GridAccessible::gridCell(int row, int col) const {
    const Grid& g = grid()->grid();
    if (row < 0 || col < 0 || row >= g.rows() || col >= g.cols()) return nullptr;
    if (g.cols() != cachedColumns_) {
        // Child indices moved with the columns.
        const_cast<GridAccessible*>(this)->forgetCells();
        const_cast<GridAccessible*>(this)->cachedColumns_ = g.cols();
    }
    const int index = row * g.cols() + col;
    auto it = cells_.constFind(index);
    if (it != cells_.constEnd()) {
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it)) return cell;
    }
    auto* cell = new GridCellAccessible(grid(), row, col);
    cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessible::Role GridAccessible::role() const {
    return QAccessible::Table;
}

QAccessibleInterface* GridAccessible::editorChild() const {
    QWidget* editor = grid()->editor();
    return editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
}

int GridAccessible::childCount() const {
    const Grid& g = grid()->grid();
    return g.rows() * g.cols() + (grid()->editor() ? 1 : 0);
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const Grid& g = grid()->grid();
    const int cols = g.cols();
    if (index < 0 || cols == 0) return nullptr;
    if (index == g.rows() * cols) return editorChild();
    return gridCell(index / cols, index % cols);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    const Grid& g = grid()->grid();
    if (QWidget* editor = grid()->editor(); editor && child->object() == editor) return g.rows() * g.cols();
    for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key() < g.rows() * g.cols() ? it.key() : -1;
    return -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const auto [row, col] = grid()->cellAt(at);
    return row < 0 ? nullptr : gridCell(row, col);
}

QAccessibleInterface* GridAccessible::focusChild() const {
    const Grid& g = grid()->grid();
    const QWidget* focus = QApplication::focusWidget();
    if (g.row() < 0 || !focus || !(focus == grid() || grid()->isAncestorOf(focus))) return nullptr;
    return gridCell(g.row(), g.col());
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    const Grid& g = grid()->grid();
    if (row < 0 || column < 0) return nullptr;
    return gridCell(row + g.fixedRows(), column);
}

int GridAccessible::selectedCellCount() const {
    return selectedCells().size();
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    const Grid& g = grid()->grid();
    QList<QAccessibleInterface*> out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        for (int c = g.fixedCols(); c < g.cols(); ++c)
            if (g.rowChosen(r)) out << gridCell(r, c);
    return out;
}

QList<int> GridAccessible::selectedRows() const {
    const Grid& g = grid()->grid();
    QList<int> out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.rowChosen(r)) out << r - g.fixedRows();
    return out;
}

bool GridAccessible::isRowSelected(int row) const {
    const Grid& g = grid()->grid();
    const int r = row + g.fixedRows();
    return row >= 0 && r < g.rows() && g.rowChosen(r);
}

QString GridAccessible::columnDescription(int column) const {
    const Grid& g = grid()->grid();
    QStringList parts;
    const int col = column;
    if (column < 0 || col >= g.cols()) return QString();
    for (int r = 0; r < g.fixedRows(); ++r)
        if (!g.text(r, col).empty()) parts << QString::fromStdString(g.text(r, col));
    return parts.join(QLatin1Char(' '));
}

QString GridAccessible::rowDescription(int row) const {
    const Grid& g = grid()->grid();
    QStringList parts;
    const int r = row + g.fixedRows();
    if (row < 0 || r >= g.rows()) return QString();
    for (int c = 0; c < g.fixedCols(); ++c)
        if (!g.text(r, c).empty()) parts << QString::fromStdString(g.text(r, c));
    return parts.join(QLatin1Char(' '));
}

int GridAccessible::columnCount() const {
    return grid()->grid().cols();
}

int GridAccessible::rowCount() const {
    const Grid& g = grid()->grid();
    return std::max(0, g.rows() - g.fixedRows());
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    forgetCells();
    cachedColumns_ = grid()->grid().cols();
}

}  // namespace vesk::grid::qt
