// A list or tree shows whether it has the keyboard: its current item's highlight changes as the
// focus comes and goes, on a real display with the keys sent to the window.

#include "ui/qt/FocusHighlight.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "WindowInput.h"

namespace vesk::ui::qt {
namespace {

// The colour at the right end of the item, past its text, where only its highlight is drawn.
QColor itemColour(QAbstractItemView* view, const QModelIndex& index) {
    const QRect r = view->visualRect(index);
    return view->viewport()->grab().toImage().pixelColor(r.right() - 3, r.center().y());
}

// How far apart two colours look, the largest difference of their channels.
int distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST(FocusHighlight, TheCurrentItemShowsWhetherItsListHasTheKeys) {
    testing::testApplication();
    useFocusHighlight();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    for (const char* text : {"Parameters", "Groups", "Feeds"}) tree->addTopLevelItem(new QTreeWidgetItem({text}));
    auto* list = new QListWidget;
    list->addItems({"Summary Report", "Diet Evaluation"});
    auto* box = new QLineEdit;
    layout->addWidget(tree);
    layout->addWidget(list);
    layout->addWidget(box);
    window.resize(300, 300);
    ASSERT_TRUE(testing::showActive(&window));
    tree->setCurrentItem(tree->topLevelItem(1));
    list->setCurrentRow(0);

    tree->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }));
    const QColor treeFocused = itemColour(tree, tree->model()->index(1, 0));
    testing::key(&window, Qt::Key_Tab);  // to the list
    ASSERT_TRUE(list->hasFocus());
    const QColor treeUnfocused = itemColour(tree, tree->model()->index(1, 0));
    const QColor listFocused = itemColour(list, list->model()->index(0, 0));
    testing::key(&window, Qt::Key_Tab);  // to the box
    ASSERT_TRUE(box->hasFocus());
    const QColor listUnfocused = itemColour(list, list->model()->index(0, 0));

    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // The style shades the highlight a little; without the focus it is another colour.
    EXPECT_LT(distance(treeFocused, highlight), 24) << treeFocused.name().toStdString();
    EXPECT_LT(distance(listFocused, highlight), 24) << listFocused.name().toStdString();
    EXPECT_GT(distance(treeUnfocused, highlight), 60) << treeUnfocused.name().toStdString();
    EXPECT_GT(distance(listUnfocused, highlight), 60) << listUnfocused.name().toStdString();
    EXPECT_GT(distance(treeUnfocused, QApplication::palette().color(QPalette::Base)), 30) << "still marked, in grey";
}

}  // namespace
}  // namespace vesk::ui::qt
