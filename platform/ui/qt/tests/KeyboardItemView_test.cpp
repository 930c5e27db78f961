// The program's lists and trees tell assistive tools of a new current item as focused only while
// they have the keyboard: a current item set by code while the keys are in a box, or on a view
// that is not shown, is told nothing of; one moved while the view has the keyboard is. Qt's
// accessibility is on only with a bus: CTest runs it under scripts/a11y-exec.

#include "ui/qt/KeyboardItemView.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "WindowInput.h"

namespace vesk::ui::qt {
namespace {

// The focus events assistive tools are told of while a test listens, by the view they name.
std::vector<QObject*>* told = nullptr;

void listen(QAccessibleEvent* event) {
    if (told != nullptr && event->type() == QAccessible::Focus) told->push_back(event->object());
}

// A window with a list, a tree, a box that takes the keyboard, and a list that is never shown.
struct KeyboardItemViewTest : ::testing::Test {
    QApplication& application = testing::testApplication();
    QWidget window;
    ListWidget* list = new ListWidget;
    KeyboardItemView<QTreeWidget>* tree = new KeyboardItemView<QTreeWidget>;
    QLineEdit* box = new QLineEdit;
    ListWidget* hidden = new ListWidget;
    std::vector<QObject*> events;

    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
            << "no accessibility bus: run under scripts/a11y-exec";
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(tree);
        layout->addWidget(box);
        layout->addWidget(hidden);
        hidden->hide();
        for (ListWidget* l : {list, hidden}) l->addItems({"Summary", "Ration", "Herd"});
        for (const char* name : {"Feeds", "Groups", "Mixes"}) new QTreeWidgetItem(tree, {name});
        ASSERT_TRUE(testing::showActive(&window));
        told = &events;
        QAccessible::installUpdateHandler(listen);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        told = nullptr;
    }
    bool toldOf(QObject* view) const { return std::find(events.begin(), events.end(), view) != events.end(); }
};

TEST_F(KeyboardItemViewTest, ACurrentItemIsToldAsFocusedOnlyWhileItsViewHasTheKeyboard) {
    const struct {
        const char* what;
        QAbstractItemView* view;
        std::function<void()> move;
    } cases[] = {
        {"list", list, [&] { list->setCurrentRow(list->currentRow() == 1 ? 2 : 1); }},
        {"tree", tree,
         [&] { tree->setCurrentItem(tree->topLevelItem(tree->currentItem() == tree->topLevelItem(1) ? 2 : 1)); }},
        {"list not shown", hidden, [&] { hidden->setCurrentRow(hidden->currentRow() == 1 ? 2 : 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        events.clear();
        const QModelIndex was = c.view->currentIndex();
        c.move();
        ASSERT_NE(c.view->currentIndex(), was);
        EXPECT_FALSE(toldOf(c.view)) << "told while the keys are in the box";
        if (!c.view->isVisible()) continue;
        c.view->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.view->hasFocus(); }));
        events.clear();
        c.move();
        EXPECT_TRUE(toldOf(c.view)) << "not told with the keyboard on the view";
    }
}

}  // namespace
}  // namespace vesk::ui::qt
