#pragma once
// The program's accessible interface for its lists and trees (see AccessibleRoles.h).

#include <QAccessibleWidget>
#include <QHash>
#include <QMetaObject>
#include <QPersistentModelIndex>

class QAbstractItemView;
class QTreeView;

namespace vesk::ui::qt {

// A list or tree as assistive tools read it: a flat run of items, a tree's header's items first,
// then each row shown, numbered as Qt's views number them in the events they send. The current
// item is focused only while the view has the keyboard, and the view only while it has no
// current item. An item the user ticks is a check box, and a tick or untick is told.
class ItemViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ItemViewAccessible(QAbstractItemView* view);
    ~ItemViewAccessible() override;

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessibleInterface* focusChild() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface: rows are the rows shown.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    QAbstractItemView* view() const;
    // The row `index` is shown in, or -1.
    int rowOf(const QModelIndex& index) const;
    // The item of `index` (the same interface each time while the item lives), or nullptr.
    QAccessibleInterface* itemOf(const QModelIndex& index) const;

private:
    QTreeView* tree() const;
    // Tells of a row opened or closed on each of its items.
    void tellExpanded(const QModelIndex& index, bool expanded);
    // Tells of the items ticked or unticked in the changed range.
    void tellTicked(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    // Whether this is the interface Qt hands out for the view: only that one speaks.
    bool speaks() const;
    int headerRows() const;
    QModelIndex indexAt(int row, int column) const;
    void forgetGoneItems() const;

    mutable QHash<QPersistentModelIndex, QAccessible::Id> items_;
    mutable QHash<int, QAccessible::Id> headers_;
    QMetaObject::Connection expanded_, collapsed_, ticked_;
};

}  // namespace vesk::ui::qt
