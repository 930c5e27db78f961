#include "shell/qt/ProgramTree.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/QtText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

namespace vesk::shell {

namespace {

constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
constexpr int kPageRole = Qt::UserRole + 3;

using vesk::ui::qt::q;

}  // namespace

ProgramTree::ProgramTree(QWidget* parent) : KeyboardItemView(parent) {
    setObjectName("Tree");
    setHeaderHidden(true);
    setColumnCount(1);
    setFont(QFont("Arial", 9));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long feed and group names scroll sideways rather than being cut short.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Orca says only the tree as it takes the keyboard, not the node the keys act on.
    ui::qt::announceCurrentEntryOnEntry(this);
    // A node's command ends the screen's open entries before it acts.
    grid::qt::GridWidget::endsEntriesItself(this);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (item) emit currentNodeChanged(refOf(item));
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { emit nodeActivated(refOf(item)); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { emit nodeExpanded(refOf(item), true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { emit nodeExpanded(refOf(item), false); });
}

void ProgramTree::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space && currentItem()) {
        emit nodeActivated(refOf(currentItem()));
        event->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentItem()) {
        emit nodeEntered(refOf(currentItem()));
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool ProgramTree::focusNextPrevChild(bool next) {
    if (next && hasFocus()) {
        emit screenEntered();
        return true;
    }
    return QTreeWidget::focusNextPrevChild(next);
}

TreeNodeRef ProgramTree::refOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    return {static_cast<TreeNodeKind>(item->data(0, kKindRole).toInt()),
            item->data(0, kNameRole).toString().toStdString(), item->data(0, kPageRole).toInt()};
}

void ProgramTree::setItem(QTreeWidgetItem* item, const TreeNode& node) {
    item->setText(0, q(node.text));
    item->setToolTip(0, q(node.text));  // a long name cut at the pane's edge reads whole here
    item->setData(0, kKindRole, static_cast<int>(node.ref.kind));
    item->setData(0, kNameRole, q(node.ref.name));
    item->setData(0, kPageRole, node.ref.page);
}

QTreeWidgetItem* ProgramTree::makeItem(const TreeNode& node) const {
    auto* item = new QTreeWidgetItem;
    setItem(item, node);
    QList<QTreeWidgetItem*> children;
    for (const TreeNode& child : node.children) children << makeItem(child);
    item->addChildren(children);
    return item;
}

// Expansion can only be set once an item is in the tree.
void ProgramTree::applyExpansion(QTreeWidgetItem* item, const TreeNode& node) {
    item->setExpanded(node.expanded);
    for (int i = 0; i < item->childCount() && i < int(node.children.size()); ++i)
        applyExpansion(item->child(i), node.children[size_t(i)]);
}

void ProgramTree::paint(const TreeNode& root) {
    const QSignalBlocker quiet(this);
    const bool shown = isVisible();
    // Hidden while it is rebuilt, so a large simulation does not repaint node by node.
    if (shown) setUpdatesEnabled(false);
    clear();
    // A built tree always has its four branches; a root without them is no tree.
    if (!root.children.empty()) {
        QTreeWidgetItem* top = makeItem(root);
        addTopLevelItem(top);
        applyExpansion(top, root);
    }
    if (shown) setUpdatesEnabled(true);
}

QTreeWidgetItem* ProgramTree::item(const TreeNodeRef& ref) const {
    for (QTreeWidgetItemIterator it(const_cast<ProgramTree*>(this)); *it; ++it) {
        if (refOf(*it) == ref) return *it;
    }
    return nullptr;
}

void ProgramTree::insert(const TreeNodeRef& parent, int index, const TreeNode& node) {
    const QSignalBlocker quiet(this);
    QTreeWidgetItem* p = item(parent);
    if (!p) return;
    QTreeWidgetItem* child = makeItem(node);
    p->insertChild(index, child);
    applyExpansion(child, node);
}

void ProgramTree::remove(const TreeNodeRef& ref) {
    const QSignalBlocker quiet(this);
    delete item(ref);
}

void ProgramTree::update(const TreeNodeRef& ref, const TreeNode& node) {
    const QSignalBlocker quiet(this);
    QTreeWidgetItem* it = item(ref);
    if (!it) return;
    setItem(it, node);
    for (int i = 0; i < it->childCount() && i < int(node.children.size()); ++i) setItem(it->child(i), node.children[size_t(i)]);
}

void ProgramTree::expand(const TreeNodeRef& ref, bool expanded) {
    const QSignalBlocker quiet(this);
    if (QTreeWidgetItem* it = item(ref)) it->setExpanded(expanded);
}

void ProgramTree::setCurrent(const TreeNodeRef* ref) {
    const QSignalBlocker quiet(this);
    QTreeWidgetItem* it = ref ? item(*ref) : nullptr;
    if (it) {
        setCurrentItem(it);
        scrollToItem(it);
    } else {
        setCurrentItem(nullptr);
    }
}

QTreeWidgetItem* ProgramTree::node(TreeNodeKind kind, std::string_view name, int page) const {
    const QString wanted = QString::fromUtf8(name.data(), int(name.size()));
    for (QTreeWidgetItemIterator it(const_cast<ProgramTree*>(this)); *it; ++it) {
        const TreeNodeRef ref = refOf(*it);
        if (ref.kind == kind && (name.empty() || (*it)->data(0, kNameRole).toString() == wanted) &&
            (page < 0 || ref.page == page))
            return *it;
    }
    return nullptr;
}

}  // namespace vesk::shell
