// Lists and trees read through the program's interface: a tree's children are its header's items,
// then the items of each row shown, a list's its entries, numbered as Qt's views number them in
// their events; the current item is focused only while its view has the keyboard; an item stays
// the same object while it lives; an entry the user ticks is a check box whose tick is told. On a
// real display, for the keyboard focus, with an accessibility bus (scripts/a11y-exec), for what is
// told.

#include "ui/qt/AccessibleRoles.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WindowInput.h"

namespace vesk::ui::qt {
namespace {

// A window with a two-column tree (Root > Feeds > Hay, Corn; Root > Groups > Cows; Root > Mixes,
// hidden), a list and a box to take the keyboard.
struct ItemViewAccessible : ::testing::Test {
    QApplication& application = testing::testApplication();
    QWidget window;
    QTreeWidget* tree = new QTreeWidget;
    QListWidget* list = new QListWidget;
    QLineEdit* box = new QLineEdit;
    QTreeWidgetItem *root, *feeds, *hay, *corn, *groups, *cows, *mixes;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tree);
        layout->addWidget(list);
        layout->addWidget(box);
        installAccessibleInterfaces();
        list->addItems({"Summary", "Ration", "Herd"});
        tree->setColumnCount(2);
        tree->setHeaderHidden(true);
        root = new QTreeWidgetItem(tree, {"Root", "r"});
        feeds = new QTreeWidgetItem(root, {"Feeds", "f"});
        hay = new QTreeWidgetItem(feeds, {"Hay", "h"});
        corn = new QTreeWidgetItem(feeds, {"Corn", "c"});
        groups = new QTreeWidgetItem(root, {"Groups", "g"});
        cows = new QTreeWidgetItem(groups, {"Cows", "k"});
        mixes = new QTreeWidgetItem(root, {"Mixes", "m"});
        root->setExpanded(true);
        feeds->setExpanded(true);
        mixes->setHidden(true);
        window.resize(300, 400);
        ASSERT_TRUE(testing::showActive(&window));
    }

    QAccessibleInterface* iface(QWidget* view = nullptr) const {
        return QAccessible::queryAccessibleInterface(view ? view : tree);
    }

    // The first-column names of the children, after the header's.
    std::vector<std::string> rowsRead() const {
        std::vector<std::string> out;
        QAccessibleInterface* t = iface();
        for (int i = t->tableInterface()->columnCount(); i < t->childCount(); i += 2)
            out.push_back(t->child(i) ? t->child(i)->text(QAccessible::Name).toStdString() : "(none)");
        return out;
    }
    // The children of `view` that say they are focused.
    std::vector<std::string> focusedRead(QWidget* view = nullptr) const {
        std::vector<std::string> out;
        QAccessibleInterface* t = iface(view);
        for (int i = 0; i < t->childCount(); ++i)
            if (t->child(i) && t->child(i)->state().focused) out.push_back(t->child(i)->text(QAccessible::Name).toStdString());
        return out;
    }
};

// Rows shown, in order, each numbered (row + 1) × columns + column, as the view's events number
// them; collapsed branches and hidden rows are left out.
TEST_F(ItemViewAccessible, ChildrenAreTheRowsShownNumberedAsTheViewsEvents) {
    struct Case {
        const char* name;
        std::function<void(ItemViewAccessible&)> change;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"as built", [](ItemViewAccessible&) {}, {"Root", "Feeds", "Hay", "Corn", "Groups"}},
        {"Groups opened", [](ItemViewAccessible& t) { t.groups->setExpanded(true); },
         {"Root", "Feeds", "Hay", "Corn", "Groups", "Cows"}},
        {"Feeds closed", [](ItemViewAccessible& t) { t.feeds->setExpanded(false); }, {"Root", "Feeds", "Groups", "Cows"}},
        {"Mixes shown", [](ItemViewAccessible& t) { t.mixes->setHidden(false); },
         {"Root", "Feeds", "Groups", "Cows", "Mixes"}},
        {"Corn taken out", [](ItemViewAccessible& t) {
             t.feeds->setExpanded(true);
             delete t.corn;
         },
         {"Root", "Feeds", "Hay", "Groups", "Cows", "Mixes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        QAccessibleInterface* t = iface();
        ASSERT_NE(t->tableInterface(), nullptr);
        EXPECT_EQ(t->role(), QAccessible::Tree);
        EXPECT_EQ(t->tableInterface()->rowCount(), int(c.rows.size()));
        EXPECT_EQ(t->childCount(), int(c.rows.size() + 1) * 2);
        EXPECT_EQ(rowsRead(), c.rows);
        // The header comes first, not shown.
        EXPECT_EQ(t->child(0)->role(), QAccessible::ColumnHeader);
        EXPECT_TRUE(t->child(0)->state().invisible);
        int row = 0;
        for (QTreeWidgetItem* i = tree->topLevelItem(0); i != nullptr; i = tree->itemBelow(i), ++row) {
            for (int column = 0; column < 2; ++column) {
                const int number = (row + 1) * 2 + column;
                QAccessibleInterface* item = t->child(number);
                ASSERT_NE(item, nullptr) << number;
                EXPECT_EQ(item->text(QAccessible::Name), i->text(column));
                EXPECT_EQ(item->role(), QAccessible::TreeItem);
                EXPECT_EQ(t->indexOfChild(item), number);
                EXPECT_EQ(item->parent(), t);
                EXPECT_EQ(t->tableInterface()->cellAt(row, column), item);
                ASSERT_NE(item->tableCellInterface(), nullptr);
                EXPECT_EQ(item->tableCellInterface()->rowIndex(), row);
                EXPECT_EQ(item->tableCellInterface()->columnIndex(), column);
                EXPECT_EQ(item->state().expandable, i->childCount() > 0) << i->text(0).toStdString();
                EXPECT_EQ(item->state().expanded, i->isExpanded()) << i->text(0).toStdString();
            }
        }
        EXPECT_EQ(t->child(t->childCount()), nullptr);
    }
}

// A list's children are its entries, numbered by row, as its events number them.
TEST_F(ItemViewAccessible, AListsChildrenAreItsEntries) {
    QAccessibleInterface* l = iface(list);
    ASSERT_NE(l->tableInterface(), nullptr);
    EXPECT_EQ(l->role(), QAccessible::List);
    EXPECT_EQ(l->childCount(), 3);
    EXPECT_EQ(l->tableInterface()->rowCount(), 3);
    EXPECT_EQ(l->tableInterface()->columnCount(), 1);
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface* entry = l->child(row);
        ASSERT_NE(entry, nullptr) << row;
        EXPECT_EQ(entry->text(QAccessible::Name), list->item(row)->text());
        EXPECT_EQ(entry->role(), QAccessible::ListItem);
        EXPECT_EQ(l->indexOfChild(entry), row);
        EXPECT_EQ(l->tableInterface()->cellAt(row, 0), entry);
        EXPECT_EQ(entry->tableCellInterface()->rowIndex(), row);
        EXPECT_EQ(entry->tableCellInterface()->columnIndex(), 0);
        EXPECT_FALSE(entry->state().expandable);
    }
    EXPECT_EQ(l->child(3), nullptr);
    list->setCurrentRow(1);
    EXPECT_EQ(l->tableInterface()->selectedRows(), QList<int>{1});
    EXPECT_TRUE(l->child(1)->state().selected);
}

// The current item is focused, and its view's focus child, only while the view has the keyboard;
// the view itself is focused only while it has the keyboard and no current item, so the first
// focused object in the window is the item the keys act on.
TEST_F(ItemViewAccessible, TheCurrentItemIsFocusedOnlyWhileItsViewHasTheKeyboard) {
    tree->setCurrentItem(hay);
    list->setCurrentRow(2);
    struct Case {
        const char* name;
        QWidget* keyboard;
        std::vector<std::string> treeFocused, listFocused;
    };
    for (const Case& c : {Case{"in the box", box, {}, {}}, Case{"in the tree", tree, {"Hay"}, {}},
                          Case{"in the list", list, {}, {"Herd"}}, Case{"back in the box", box, {}, {}}}) {
        SCOPED_TRACE(c.name);
        c.keyboard->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.keyboard->hasFocus(); }));
        for (const auto& [view, focused] : {std::pair<QWidget*, std::vector<std::string>>{tree, c.treeFocused},
                                           std::pair<QWidget*, std::vector<std::string>>{list, c.listFocused}}) {
            SCOPED_TRACE(view->metaObject()->className());
            EXPECT_EQ(focusedRead(view), focused);
            EXPECT_FALSE(iface(view)->state().focused);
            QAccessibleInterface* f = iface(view)->focusChild();
            EXPECT_EQ(f ? f->text(QAccessible::Name).toStdString() : "", focused.empty() ? "" : focused.front());
        }
    }
    // A current item moved while the keys are elsewhere is not focused either.
    tree->setCurrentItem(groups);
    EXPECT_TRUE(focusedRead().empty());
    tree->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }));
    EXPECT_EQ(focusedRead(), std::vector<std::string>{"Groups"});
    EXPECT_FALSE(iface(tree)->state().focused);
    tree->setCurrentItem(nullptr);
    EXPECT_TRUE(focusedRead().empty());
    EXPECT_TRUE(iface(tree)->state().focused);
}

// An item is the same object while it lives, wherever its row moves; one whose node is gone is
// given up, and the tree rebuilt reads its new nodes.
TEST_F(ItemViewAccessible, AnItemStaysTheSameObjectWhileItsNodeLives) {
    QAccessibleInterface* t = iface();
    QAccessibleInterface* groupsItem = t->child((4 + 1) * 2);
    ASSERT_NE(groupsItem, nullptr);
    ASSERT_EQ(groupsItem->text(QAccessible::Name), "Groups");
    const QAccessible::Id groupsId = QAccessible::uniqueId(groupsItem);
    const QAccessible::Id hayId = QAccessible::uniqueId(t->child((2 + 1) * 2));
    feeds->setExpanded(false);  // Groups moves up two rows
    EXPECT_EQ(t->child((2 + 1) * 2), groupsItem);
    EXPECT_EQ(t->indexOfChild(groupsItem), (2 + 1) * 2);
    tree->clear();
    EXPECT_EQ(t->childCount(), 2);
    new QTreeWidgetItem(tree, {"Again", "a"});
    EXPECT_EQ(rowsRead(), std::vector<std::string>{"Again"});
    EXPECT_EQ(QAccessible::accessibleInterface(groupsId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(hayId), nullptr);
}

// The state changes assistive tools are told of while a test listens.
std::vector<std::pair<QAccessibleInterface*, QAccessible::State>>* stateChanges = nullptr;

void listenForStateChanges(QAccessibleEvent* event) {
    if (stateChanges != nullptr && event->type() == QAccessible::StateChanged)
        stateChanges->emplace_back(event->accessibleInterface(),
                                   static_cast<QAccessibleStateChangeEvent*>(event)->changedStates());
}

// An entry the user ticks is a check box with its state, in a list as in a tree; a tick the user
// cannot change (no Qt::ItemIsUserCheckable) leaves an entry a list item, read as checked.
TEST_F(ItemViewAccessible, AnEntryTheUserTicksIsACheckBoxWithItsState) {
    const struct {
        const char* name;
        Qt::ItemFlags flags;
        QVariant check;
        QAccessible::Role role;
        bool checkable, checked;
    } cases[] = {
        {"tickable, not ticked", Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable, Qt::Unchecked,
         QAccessible::CheckBox, true, false},
        {"tickable, ticked", Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable, Qt::Checked,
         QAccessible::CheckBox, true, true},
        {"tickable, unavailable", Qt::ItemIsSelectable | Qt::ItemIsUserCheckable, Qt::Checked, QAccessible::CheckBox,
         true, true},
        {"tickable without a tick", Qt::ItemIsEnabled | Qt::ItemIsUserCheckable, QVariant(), QAccessible::ListItem,
         false, false},
        {"ticked by the program alone", Qt::ItemIsEnabled | Qt::ItemIsSelectable, Qt::Checked, QAccessible::ListItem,
         false, true},
        {"plain", Qt::ItemIsEnabled | Qt::ItemIsSelectable, QVariant(), QAccessible::ListItem, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QListWidgetItem* item = list->item(1);
        item->setFlags(c.flags);
        item->setData(Qt::CheckStateRole, c.check);
        QAccessibleInterface* entry = iface(list)->child(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->role(), c.role);
        EXPECT_EQ(entry->state().checkable, c.checkable);
        EXPECT_EQ(entry->state().checked, c.checked);
        EXPECT_EQ(entry->text(QAccessible::Name), "Ration");
    }
    hay->setFlags(hay->flags() | Qt::ItemIsUserCheckable);
    hay->setCheckState(1, Qt::Checked);  // the second column's box: the first column is not ticked
    QAccessibleInterface* t = iface();
    EXPECT_EQ(t->child((2 + 1) * 2)->role(), QAccessible::TreeItem);
    QAccessibleInterface* ticked = t->child((2 + 1) * 2 + 1);
    EXPECT_EQ(ticked->role(), QAccessible::CheckBox);
    EXPECT_TRUE(ticked->state().checked);
}

// An assistive tool's toggle ticks or unticks a tickable entry as Space does (the list hears of it
// as of the user's tick) and leaves its selection; one that is unavailable stays as it is; any
// other entry it selects.
TEST_F(ItemViewAccessible, ToggleTicksAnEntryTheUserTicksAndSelectsAnyOther) {
    for (int row : {0, 1}) list->item(row)->setCheckState(Qt::Unchecked);
    list->item(1)->setFlags(list->item(1)->flags() & ~Qt::ItemIsEnabled);
    int heard = 0;
    QObject::connect(list, &QListWidget::itemChanged, list, [&] { ++heard; });
    QAccessibleInterface* l = iface(list);
    const QString toggle = QAccessibleActionInterface::toggleAction();
    for (Qt::CheckState now : {Qt::Checked, Qt::Unchecked}) {
        l->child(0)->actionInterface()->doAction(toggle);
        EXPECT_EQ(list->item(0)->checkState(), now);
        EXPECT_FALSE(list->item(0)->isSelected());
    }
    EXPECT_EQ(heard, 2);
    l->child(1)->actionInterface()->doAction(toggle);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    l->child(2)->actionInterface()->doAction(toggle);
    EXPECT_TRUE(list->item(2)->isSelected());
    EXPECT_EQ(list->item(2)->data(Qt::CheckStateRole), QVariant());
}

// A tick or untick of an entry is told of each entry an assistive tool may have read (its
// interface made), wherever the keys are: a tool keeps what it read of a check box. Entries no
// tool has read yet (a list being filled) and changes of anything but the tick tell nothing.
TEST_F(ItemViewAccessible, ATickIsToldOfEachEntryAToolMayHaveRead) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
        << "no accessibility bus: run under scripts/a11y-exec";
    for (int row = 0; row < 3; ++row) list->item(row)->setCheckState(Qt::Unchecked);
    QAccessibleInterface* l = iface(list);
    QAccessibleInterface* read[] = {l->child(0), l->child(1)};
    std::vector<std::pair<QAccessibleInterface*, QAccessible::State>> told;
    stateChanges = &told;
    QAccessible::installUpdateHandler(listenForStateChanges);
    list->item(0)->setCheckState(Qt::Checked);
    list->item(0)->setText("Summary Report");
    list->item(1)->setCheckState(Qt::Checked);
    list->item(1)->setCheckState(Qt::Checked);  // no change
    list->item(2)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Unchecked);
    QAccessible::installUpdateHandler(nullptr);
    stateChanges = nullptr;
    ASSERT_EQ(told.size(), 3u);
    const QAccessibleInterface* expected[] = {read[0], read[1], read[0]};
    for (size_t i = 0; i < told.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(told[i].first, expected[i]);
        EXPECT_TRUE(told[i].second.checked);
    }
    EXPECT_FALSE(read[0]->state().checked);
    EXPECT_TRUE(read[1]->state().checked);
}

}  // namespace
}  // namespace vesk::ui::qt
