// What a screen reader hears of the keyboard focus, read on the accessibility bus by a listening
// tool while the program's window is driven by keys: after each step the last focus event names
// the control that has the keyboard and no other object is left announced as focused; a screen
// switch announces no tree node on its way; a message box opened by an access key gives the keys
// back to the screen, not the menu bar; a menu opened by its letter right after a question stays
// open for its item's letter. CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "AtspiFocusListener.h"
#include "ShellTestSupport.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

using Listener = ui::qt::testing::AtspiFocusListener;

std::string nameOf(const QWidget* w) {
    if (w == nullptr) return "no widget";
    return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
}

struct FocusOverBus : ::testing::Test {
    void SetUp() override {
        testing::ensureApp();
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
            << "no accessibility bus: run under scripts/a11y-exec";
        listener = std::make_unique<Listener>();
        ASSERT_TRUE(listener->error().isEmpty()) << listener->error().toStdString();
        w = testing::startOnRealScreens(world);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(listener->waitUntilHeard()) << "the program sends no focus events";
    }
    void TearDown() override { listener.reset(); }

    // A key to the main window, as X delivers it; with a listener the program hands it to the
    // registry first and takes it back later, so a step waits for what the key does.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWindow() ? QApplication::focusWindow() : w->windowHandle(), k,
                        modifiers);
    }

    // The last focus event names the control with the keyboard, and nothing else is left focused.
    void expectHeardAsFocused(const std::string& step) {
        ASSERT_TRUE(listener->sync()) << step;
        QWidget* focus = QApplication::focusWidget();
        const Listener::Heard* last = listener->last();
        ASSERT_NE(last, nullptr) << step;
        EXPECT_TRUE(Listener::names(*last, focus))
            << step << ": heard " << Listener::describe(last).toStdString() << ", focus on " << nameOf(focus);
        for (const QString& path : listener->focusedPaths())
            EXPECT_EQ(path, last->path) << step << ": still focused: " << nameOf(Listener::widgetOf(path));
    }

    ui::QtPrompts boxes;
    testing::ShellWorld world{{}, &boxes};
    MainWindow* w = nullptr;
    std::unique_ptr<Listener> listener;
};

TEST_F(FocusOverBus, TheLastFocusEventNamesTheFocusedControl) {
    boxes.setParent(w);
    // A second group, by Alt+C in the Parameters' group list.
    w->presenter().toolbarButtonClick("Parameters");
    auto* list = w->findChild<QListWidget*>("lstAnimalGroup");
    ASSERT_NE(list, nullptr);
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }));
    key(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }));
    expectHeardAsFocused("Alt+C in the group list");

    // Into the group's first page from the tree, and on through its pages.
    const std::string group = world.sim().CurrentGroupName;
    w->tree()->setFocus();
    w->tree()->setCurrentItem(w->tree()->node(TreeNodeKind::GroupPage, group, 0));
    key(Qt::Key_Return);
    auto* view = w->findChild<editors::views::GroupsView*>();
    ASSERT_NE(view, nullptr);
    auto* tabs = view->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isAncestorOf(QApplication::focusWidget()); }))
        << nameOf(QApplication::focusWidget());
    expectHeardAsFocused("Enter on the group's page");
    const int page = tabs->currentIndex();
    key(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() != page; }));
    expectHeardAsFocused("Ctrl+PgDn");

    // Another group in the Animal Group box.
    auto* groups = view->findChild<QComboBox*>("cboAnimalGroup");
    ASSERT_NE(groups, nullptr);
    groups->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == groups; }));
    key(groups->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.sim().CurrentGroupName != group; }));
    expectHeardAsFocused("a new Animal Group");

    // A screen switch by the menu announces no tree node on its way.
    listener->clear();
    key(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        << "focus on " << nameOf(QApplication::focusWidget()) << " window "
        << (QApplication::focusWindow() ? QApplication::focusWindow()->objectName().toStdString() : "none");
    key(Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().FeedsScreenActive; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->shownScreen()->isAncestorOf(QApplication::focusWidget()); }));
    expectHeardAsFocused("View > Feeds");
    for (const auto& h : listener->heard())
        EXPECT_NE(Listener::widgetOf(h.path), w->tree())
            << "View > Feeds: heard " << Listener::describe(&h).toStdString();

    // Delete on a Summary Results slot.
    ASSERT_EQ(w->MoveTo("Options"), "OK");
    auto* optionTabs = w->shownScreen()->findChild<QTabWidget*>();
    ASSERT_NE(optionTabs, nullptr);
    for (int i = 0; i < optionTabs->count(); ++i)
        if (optionTabs->tabText(i) == "Summary Results") optionTabs->setCurrentIndex(i);
    auto* slot = w->shownScreen()->findChild<QPushButton*>("cmdSumRes2");
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot->isVisible(); }));
    slot->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == slot; }));
    const QString before = slot->text();
    key(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot->text() != before; }));
    expectHeardAsFocused("Delete on a Summary Results slot");
}

// Answers the program's message boxes by keys sent to the box, as a hand does: first it lets go of
// the keys still held from what opened it (given as a key and its modifiers), then presses Return.
class BoxByHand {
public:
    explicit BoxByHand(Qt::Key held = Qt::Key_unknown, Qt::KeyboardModifiers heldModifiers = {}) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, held, heldModifiers] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == answered_ || !box->windowHandle() ||
                !box->windowHandle()->isExposed() || !box->isActiveWindow())
                return;
            answered_ = box;
            titles.push_back(box->windowTitle().toStdString());
            if (held != Qt::Key_unknown) QTest::keyRelease(box->windowHandle(), held, heldModifiers);
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        timer_.start();
    }
    std::vector<std::string> titles;

private:
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

TEST_F(FocusOverBus, ABoxOpenedByAnAccessKeyGivesTheKeysBackToTheScreen) {
    boxes.setParent(w);
    const std::string group = world.sim().CurrentGroupName;
    w->tree()->setFocus();
    w->tree()->setCurrentItem(w->tree()->node(TreeNodeKind::GroupPage, group, 3));
    key(Qt::Key_Return);
    auto* view = w->findChild<editors::views::GroupsView*>();
    ASSERT_NE(view, nullptr);
    grid::qt::GridWidget* grid = view->rationGrid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isVisible(); }));
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
    // Alt+M (Define Mix): the box comes up while M and Alt are still held.
    BoxByHand hand(Qt::Key_M, Qt::AltModifier);
    QTest::keyPress(w->windowHandle(), Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !hand.titles.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(hand.titles.front(), "Define New Mix");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    // Tab moves the grid's current cell, or leaves the grid; in the menu bar it walks the titles.
    QWidget* before = QApplication::focusWidget();
    const int col = grid->grid().col(), row = grid->grid().row();
    key(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::focusWidget() != before || w->menuBar()->activeAction() != nullptr ||
               grid->grid().col() != col || grid->grid().row() != row;
    })) << "Tab did nothing; focus on "
        << nameOf(QApplication::focusWidget());
    EXPECT_EQ(w->menuBar()->activeAction(), nullptr) << "Tab walks the menu bar";
    EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()))
        << "focus on " << nameOf(QApplication::focusWidget());
}

// Edit Inputs, Esc, Return on "Cancel Changes?", then Alt+H C at once: the Help menu stays open
// and takes its item's letter, which never reaches the group list behind it.
TEST_F(FocusOverBus, AMenuOpenedByItsLetterAfterAQuestionTakesItsItemsLetter) {
    boxes.setParent(w);
    w->presenter().toolbarButtonClick("Parameters");
    auto* list = w->findChild<QListWidget*>("lstAnimalGroup");
    ASSERT_NE(list, nullptr);
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }));
    const std::string first = world.sim().CurrentGroupName;
    key(Qt::Key_C, Qt::AltModifier);  // a copy, so "c" in the list would choose it
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }));
    key(Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.sim().CurrentGroupName == first; }))
        << world.sim().CurrentGroupName << " focus on " << nameOf(QApplication::focusWidget()) << " row "
        << list->currentRow();
    key(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    key(Qt::Key_A);
    QWidget* inputs = w->screen(ScreenKind::Inputs)->widget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == inputs; }));
    BoxByHand hand;
    QTest::keyClick(inputs->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hand.titles.empty() && !inputs->isVisible(); }));
    EXPECT_EQ(hand.titles.front(), "Cancel Changes?");
    bool checked = false;
    QObject::connect(w->menuAction("mnuCheckUpdate"), &QAction::triggered, [&] { checked = true; });
    QTest::keyClick(w->windowHandle(), Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w->menu("mnuHelp"); }));
    QTest::keyClick(w->windowHandle(), Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([&] { return checked || world.sim().CurrentGroupName != first; }));
    EXPECT_TRUE(checked) << "the Help menu did not take C";
    EXPECT_EQ(world.sim().CurrentGroupName, first) << "C chose a group in the list";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
}

}  // namespace
}  // namespace vesk::shell
