#include "ItemViewAccessible.h"

#include "BusEvents.h"
#include "Guarded.h"

#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vesk::ui::qt {

namespace {

// The rows a tree shows, top to bottom: hidden rows and the children of collapsed items are not
// among them.
QModelIndex firstShown(const QTreeView* t) {
    const QAbstractItemModel* m = t->model();
    if (m == nullptr) return {};
    const QModelIndex root = t->rootIndex();
    for (int r = 0; r < m->rowCount(root); ++r)
        if (!t->isRowHidden(r, root)) return m->index(r, 0, root);
    return {};
}

int shownRowOf(const QTreeView* t, const QModelIndex& index) {
    if (!index.isValid() || index.model() != t->model()) return -1;
    const QModelIndex wanted = index.siblingAtColumn(0);
    int row = 0;
    for (QModelIndex i = firstShown(t); i.isValid(); i = t->indexBelow(i), ++row)
        if (i == wanted) return row;
    return -1;
}

QModelIndex shownAt(const QTreeView* t, int row, int column) {
    if (row < 0 || column < 0) return {};
    QModelIndex i = firstShown(t);
    for (; i.isValid() && row > 0; --row) i = t->indexBelow(i);
    if (!i.isValid() || column >= t->model()->columnCount(i.parent())) return {};
    return i.siblingAtColumn(column);
}

int shownRows(const QTreeView* t) {
    int n = 0;
    for (QModelIndex i = firstShown(t); i.isValid(); i = t->indexBelow(i)) ++n;
    return n;
}

// An item the user ticks and unticks (Space, a click). Assistive tools are told it as a check box:
// Qt's bridge (6.4) drops the checkable state, so a list item would be said "checked" when ticked
// and with nothing at all when not, never as something that can be ticked.
bool tickable(const QModelIndex& index) {
    return (index.flags() & Qt::ItemIsUserCheckable) && index.data(Qt::CheckStateRole).isValid();
}

// A part of a view with no object and no children of its own: the view is its parent.
template <class View>
class ViewPartAccessible : public QAccessibleInterface {
public:
    explicit ViewPartAccessible(View* v) : view_(v) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

protected:
    Guarded<View> view_;
};

// A column's header. The tree's header is counted among its children whether or not it is shown,
// as Qt's tree view counts it when it names an item in an event.
class TreeHeaderAccessible : public ViewPartAccessible<QTreeView> {
public:
    TreeHeaderAccessible(QTreeView* t, int section) : ViewPartAccessible(t), section_(section) {}

    int section() const { return section_; }

    bool isValid() const override {
        return view_ && view_->model() && section_ < view_->model()->columnCount(view_->rootIndex());
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const QAbstractItemModel* m = view_->model();
        if (t == QAccessible::Name) {
            const QString s = m->headerData(section_, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            return s.isEmpty() ? m->headerData(section_, Qt::Horizontal, Qt::DisplayRole).toString() : s;
        }
        if (t == QAccessible::Description)
            return m->headerData(section_, Qt::Horizontal, Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || !view_->header()->isVisible()) return {};
        const QHeaderView* h = view_->header();
        const QPoint at = h->mapToGlobal(QPoint(h->sectionViewportPosition(section_), 0));
        return {at, QSize(h->sectionSize(section_), h->height())};
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !view_->header()->isVisible();
        s.disabled = !view_->header()->isEnabled();
        return s;
    }

private:
    int section_;
};

// One item of a list or tree; it reads the view each time it is asked.
class ViewItemAccessible : public ViewPartAccessible<QAbstractItemView>,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    ViewItemAccessible(QAbstractItemView* v, const QModelIndex& index)
        : ViewPartAccessible(v), tree_(qobject_cast<QTreeView*>(v)), index_(index) {}

    QModelIndex index() const { return index_; }

    bool isValid() const override { return view_ && view_->model() && index_.isValid(); }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) {
            const QString s = index_.data(Qt::AccessibleTextRole).toString();
            return s.isEmpty() ? index_.data(Qt::DisplayRole).toString() : s;
        }
        if (t == QAccessible::Description) return index_.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}  // the lists and trees are not edited in place

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view_->visualRect(index_);
        if (r.isEmpty()) return {};
        return {view_->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        if (isValid() && tickable(index_)) return QAccessible::CheckBox;
        return tree_ ? QAccessible::TreeItem : QAccessible::ListItem;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QRect shown(view_->mapToGlobal(QPoint(0, 0)), view_->size());
        if (!shown.intersects(rect())) s.invisible = true;
        const QItemSelectionModel* selection = view_->selectionModel();
        if (selection && selection->isSelected(index_)) s.selected = true;
        // The item the keys act on is focused only while the view has the keyboard: Qt's own
        // calls it focused whenever it is current, and a screen reader that starts (or looks for
        // the focus) while the keys are elsewhere would speak it instead of the control there.
        if (selection && selection->currentIndex() == index_ && view_->hasFocus()) s.focused = true;
        const Qt::ItemFlags flags = index_.flags();
        if (tickable(index_)) s.checkable = true;
        if (index_.data(Qt::CheckStateRole).toInt() == Qt::Checked) s.checked = true;
        if (flags & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = view_->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        if (tree_) {
            // A row opens and closes as a whole; every item of it says so.
            const QModelIndex row = QModelIndex(index_).siblingAtColumn(0);
            if (tree_->model()->hasChildren(row)) s.expandable = true;
            if (tree_->isExpanded(row)) s.expanded = true;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleActionInterface: toggle ticks or unticks a tickable item, as Space does; any
    // other item it selects or gives up.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& action) override {
        if (action != toggleAction() || !isValid()) return;
        if (!tickable(index_)) {
            select(!isSelected());
        } else if (index_.flags() & Qt::ItemIsEnabled) {
            const bool ticked = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            view_->model()->setData(index_, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Selects the item (and, in a tree that selects rows, its row) or gives it up, as the tree's
    // selection mode allows.
    bool select(bool on) {
        if (!isValid() || view_->selectionModel() == nullptr) return false;
        const QAbstractItemView::SelectionMode mode = view_->selectionMode();
        if (mode == QAbstractItemView::NoSelection) return false;
        const bool several = mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
        // One item alone selected stays so: the user cannot have none in such a tree either.
        if (!on && !several) return false;
        QItemSelectionModel::SelectionFlags how = on ? (several ? QItemSelectionModel::Select
                                                                : QItemSelectionModel::ClearAndSelect)
                                                     : QItemSelectionModel::Deselect;
        if (view_->selectionBehavior() == QAbstractItemView::SelectRows) how |= QItemSelectionModel::Rows;
        view_->selectionModel()->select(index_, how);
        return true;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        return isValid() && view_->selectionModel() && view_->selectionModel()->isSelected(index_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* t = parent();
        QAccessibleInterface* h = t && tree_ && isValid() ? t->child(index_.column()) : nullptr;
        return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return !isValid() ? -1 : tree_ ? index_.column() : 0; }
    int rowIndex() const override {
        auto* v = isValid() ? dynamic_cast<ItemViewAccessible*>(parent()) : nullptr;
        return v ? v->rowOf(index_) : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QTreeView* tree_;  // the view, when it is a tree
    QPersistentModelIndex index_;
};

// Tells listeners on the accessibility bus that `state` of `item` changed: Qt's bridge (6.4) passes
// on a change of checked, active or disabled only, and a screen reader hears a branch opened or
// closed only from this event on the item it is at.
void tellBusOfState(QAccessibleInterface* item, const QString& state, bool on) {
    sendObjectEvent(item, QStringLiteral("StateChanged"), state, int(on), 0);
}

}  // namespace

ItemViewAccessible::ItemViewAccessible(QAbstractItemView* view)
    : QAccessibleWidget(view, qobject_cast<QTreeView*>(view) ? QAccessible::Tree : QAccessible::List) {
    if (QTreeView* t = tree()) {
        expanded_ = QObject::connect(t, &QTreeView::expanded, t, [this](const QModelIndex& i) { tellExpanded(i, true); });
        collapsed_ =
            QObject::connect(t, &QTreeView::collapsed, t, [this](const QModelIndex& i) { tellExpanded(i, false); });
    }
    // A list or tree widget keeps its model for life.
    if (QAbstractItemModel* m = view->model())
        ticked_ = QObject::connect(m, &QAbstractItemModel::dataChanged, view,
                                   [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                          const QList<int>& roles) { tellTicked(topLeft, bottomRight, roles); });
}

ItemViewAccessible::~ItemViewAccessible() {
    QObject::disconnect(expanded_);
    QObject::disconnect(collapsed_);
    QObject::disconnect(ticked_);
    for (QAccessible::Id id : std::as_const(items_)) QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(headers_)) QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView* ItemViewAccessible::view() const { return static_cast<QAbstractItemView*>(widget()); }
QTreeView* ItemViewAccessible::tree() const { return qobject_cast<QTreeView*>(widget()); }

// Qt may make the view a second interface (one asked for while the view was still being built is
// not the one it hands out after).
bool ItemViewAccessible::speaks() const {
    return QAccessible::isActive() && QAccessible::queryAccessibleInterface(view()) == this;
}

void ItemViewAccessible::tellExpanded(const QModelIndex& index, bool expanded) {
    if (!speaks() || rowOf(index) < 0) return;
    QAccessible::State changed;
    changed.expanded = true;
    for (int column = 0; column < columnCount(); ++column) {
        QAccessibleInterface* item = itemOf(index.siblingAtColumn(column));
        if (item == nullptr) continue;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
        tellBusOfState(item, QStringLiteral("expanded"), expanded);
    }
}

// Each item a tool may have read (its interface made), wherever the keys are: assistive tools may
// keep the states they read of an object (Qt's bridge marks only list and tree items as to be read
// afresh), so a check box ticked untold (Select All, Clear All) could be read with its old state.
// Items not read yet (a list being filled) tell nothing. Qt's views tell nothing of a tick.
void ItemViewAccessible::tellTicked(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles) {
    if ((!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)) || !speaks()) return;
    QAccessible::State changed;
    changed.checked = true;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            const QModelIndex index = topLeft.siblingAtRow(row).siblingAtColumn(column);
            QAccessibleInterface* item = QAccessible::accessibleInterface(items_.value(index, 0));
            if (item == nullptr || !tickable(index)) continue;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        }
}

void* ItemViewAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* ItemViewAccessible::focusChild() const {
    return view()->hasFocus() ? itemOf(view()->currentIndex()) : nullptr;
}

// While an item has the focus the view itself does not: a screen reader that starts by looking for
// the first focused object finds the item the keys act on, not the view around it.
QAccessible::State ItemViewAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (s.focused && focusChild() != nullptr) s.focused = false;
    return s;
}

// A tree's columns, or a list's one.
int ItemViewAccessible::columnCount() const {
    const QAbstractItemModel* m = view()->model();
    if (m == nullptr) return 0;
    const int columns = m->columnCount(view()->rootIndex());
    return tree() ? columns : std::min(columns, 1);
}

int ItemViewAccessible::rowCount() const {
    if (view()->model() == nullptr) return 0;
    return tree() ? shownRows(tree()) : view()->model()->rowCount(view()->rootIndex());
}

// A tree's header is counted among its children whether or not it is shown.
int ItemViewAccessible::headerRows() const { return tree() ? 1 : 0; }

QModelIndex ItemViewAccessible::indexAt(int row, int column) const {
    if (tree()) return shownAt(tree(), row, column);
    const auto* list = qobject_cast<const QListView*>(view());
    if (view()->model() == nullptr || column != 0 || row < 0) return {};
    return view()->model()->index(row, list ? list->modelColumn() : 0, view()->rootIndex());
}

int ItemViewAccessible::rowOf(const QModelIndex& index) const {
    if (tree()) return shownRowOf(tree(), index);
    const auto* list = qobject_cast<const QListView*>(view());
    if (!index.isValid() || index.model() != view()->model() || index.parent() != view()->rootIndex() ||
        index.column() != (list ? list->modelColumn() : 0))
        return -1;
    return index.row();
}

// The header's items first, then each row shown, item by item: the numbers Qt's views give the
// items in the events they send (a move, a selection, a branch opened).
int ItemViewAccessible::childCount() const { return (rowCount() + headerRows()) * columnCount(); }

int ItemViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (auto* item = dynamic_cast<const ViewItemAccessible*>(child)) {
        const int row = rowOf(item->index());
        return row < 0 ? -1 : (row + headerRows()) * columnCount() + (tree() ? item->index().column() : 0);
    }
    if (auto* header = dynamic_cast<const TreeHeaderAccessible*>(child))
        return header->section() < columnCount() ? header->section() : -1;
    return -1;
}

QAccessibleInterface* ItemViewAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns == 0) return nullptr;
    if (index >= headerRows() * columns) return itemOf(indexAt(index / columns - headerRows(), index % columns));
    if (QAccessibleInterface* made = QAccessible::accessibleInterface(headers_.value(index, 0))) return made;
    QAccessibleInterface* header = new TreeHeaderAccessible(tree(), index);
    headers_.insert(index, QAccessible::registerAccessibleInterface(header));
    return header;
}

QAccessibleInterface* ItemViewAccessible::itemOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != view()->model()) return nullptr;
    const QPersistentModelIndex key(index);
    if (QAccessibleInterface* made = QAccessible::accessibleInterface(items_.value(key, 0))) return made;
    // The view tells of rows gone only while an assistive tool listens: items are given up here too.
    forgetGoneItems();
    QAccessibleInterface* item = new ViewItemAccessible(view(), index);
    items_.insert(key, QAccessible::registerAccessibleInterface(item));
    return item;
}

QAccessibleInterface* ItemViewAccessible::childAt(int x, int y) const {
    return itemOf(view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y))));
}

QAccessibleInterface* ItemViewAccessible::cellAt(int row, int column) const { return itemOf(indexAt(row, column)); }

QList<QAccessibleInterface*> ItemViewAccessible::selectedCells() const {
    QList<QAccessibleInterface*> out;
    if (view()->selectionModel() == nullptr) return out;
    for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
        if (QAccessibleInterface* item = rowOf(index) >= 0 ? itemOf(index) : nullptr) out << item;
    return out;
}

QString ItemViewAccessible::columnDescription(int column) const {
    return tree() && tree()->model() ? tree()->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QList<int> ItemViewAccessible::selectedRows() const {
    QList<int> out;
    if (view()->selectionModel() == nullptr) return out;
    for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
        if (const int row = rowOf(index); row >= 0 && !out.contains(row)) out << row;
    return out;
}

bool ItemViewAccessible::isRowSelected(int row) const {
    const QModelIndex index = indexAt(row, 0);
    return index.isValid() && view()->selectionModel() && view()->selectionModel()->isSelected(index);
}

bool ItemViewAccessible::selectRow(int row) {
    auto* item = dynamic_cast<ViewItemAccessible*>(cellAt(row, 0));
    return item && item->select(true);
}

bool ItemViewAccessible::unselectRow(int row) {
    auto* item = dynamic_cast<ViewItemAccessible*>(cellAt(row, 0));
    return item && item->select(false);
}

// Items are kept by their model index, which follows rows moved: after a change only the items
// whose rows went are given up.
void ItemViewAccessible::modelChange(QAccessibleTableModelChangeEvent*) { forgetGoneItems(); }

void ItemViewAccessible::forgetGoneItems() const {
    for (auto it = items_.begin(); it != items_.end();) {
        if (it.key().isValid()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = items_.erase(it);
    }
    const int columns = headerRows() * columnCount();
    for (auto it = headers_.begin(); it != headers_.end();) {
        if (it.key() < columns) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = headers_.erase(it);
    }
}

}  // namespace vesk::ui::qt
