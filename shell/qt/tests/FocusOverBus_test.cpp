// What a screen reader hears of the keyboard focus, read on the accessibility bus by a listening
// tool while the program's window is driven by keys: after each step the last focus event names
// the control that has the keyboard and no other object is left announced as focused; a screen
// switch announces no tree node on its way, and no list without the keyboard is announced as
// focused when its entries change; a message box opened by an access key gives the keys
// back to the screen, not the menu bar; a menu opened by its letter right after a question stays
// open for its item's letter. CTest runs it under scripts/a11y-exec, which starts the buses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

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
        boxes.setParent(w);
        ASSERT_TRUE(listener->waitUntilHeard()) << "the program sends no focus events";
    }
    void TearDown() override {
        if (w != nullptr) {
            EXPECT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
        }
        listener.reset();
    }

    // A key to the main window, as X delivers it; with a listener the program hands it to the
    // registry first and takes it back later, so a step waits for what the key does.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWindow() ? QApplication::focusWindow() : w->windowHandle(), k,
                        modifiers);
    }

    // The Parameters screen's group list, given the focus.
    QListWidget* groupList() {
        w->presenter().toolbarButtonClick("Parameters");
        auto* list = w->findChild<QListWidget*>("lstAnimalGroup");
        if (list != nullptr) list->setFocus();
        return list;
    }

    // Enter on the current group's page in the tree: the group screen, or nullptr.
    editors::views::GroupsView* enterGroupPage(int page) {
        w->tree()->setFocus();
        w->tree()->setCurrentItem(
            w->tree()->node(TreeNodeKind::GroupPage, world.sim().CurrentGroupName, page));
        key(Qt::Key_Return);
        return w->findChild<editors::views::GroupsView*>();
    }

    // The last focus event names the control with the keyboard, and nothing else is left focused.
    void expectHeardAsFocused(const std::string& step) {
        ASSERT_TRUE(listener->sync()) << step;
        QWidget* focus = QApplication::focusWidget();
        const Listener::Heard* last = listener->last();
        ASSERT_NE(last, nullptr) << step;
        EXPECT_TRUE(Listener::names(*last, focus))
            << step << ": heard " << Listener::describe(last).toStdString() << ", focus on " << nameOf(focus);
        // Heard with a name and in the role the control has. The name was read as the event came
        // and may have changed since with what the step did (a slot emptied by Delete).
        if (last->path == Listener::pathOf(focus)) {
            const Listener::Heard control = listener->ask(Listener::pathOf(focus));
            EXPECT_TRUE(control.answered) << step;
            EXPECT_EQ(last->role.toStdString(), control.role.toStdString()) << step;
            EXPECT_FALSE(last->name.isEmpty()) << step << ": " << nameOf(focus) << " has no name";
        }
        for (const QString& path : listener->focusedPaths())
            EXPECT_EQ(path, last->path) << step << ": still focused: " << nameOf(Listener::widgetOf(path));
    }

    ui::QtPrompts boxes;
    testing::ShellWorld world{{}, &boxes};
    MainWindow* w = nullptr;
    std::unique_ptr<Listener> listener;
};

TEST_F(FocusOverBus, TheLastFocusEventNamesTheFocusedControl) {
    // A second group, by Alt+C in the Parameters' group list.
    QListWidget* list = groupList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }));
    key(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }));
    expectHeardAsFocused("Alt+C in the group list");

    // Into the group's first page from the tree, and on through its pages.
    const std::string group = world.sim().CurrentGroupName;
    editors::views::GroupsView* view = enterGroupPage(0);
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

// A list without the keyboard is never heard as focused, however its current entry changes: the
// Options screen's lists filled as the Options menu shows its Summary Results page from the Groups
// screen (the Feed Libraries page's list among them, on a page not shown), the Summary Results
// list refilled by Delete on a slot reached from it by Tab, the feeds list behind the mix editor as
// it opens. Each step ends with the control that has the keyboard heard last.
TEST_F(FocusOverBus, NoListWithoutTheKeyboardIsHeardAsFocused) {
    editors::views::GroupsView* view = enterGroupPage(0);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isAncestorOf(QApplication::focusWidget()); }));
    const auto expectNoListHeard = [&](const std::string& step) {
        for (const auto& h : listener->heard()) {
            QWidget* source = Listener::widgetOf(h.path);
            EXPECT_FALSE(qobject_cast<QAbstractItemView*>(source) && source != QApplication::focusWidget())
                << step << ": heard " << Listener::describe(&h).toStdString() << ", focus on "
                << nameOf(QApplication::focusWidget());
        }
    };
    const auto menu = [&](Qt::Key title, Qt::Key item) {
        key(title, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        key(item);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    };
    const auto tabTo = [&](QWidget* target) {
        for (int i = 0; i < 12 && !target->hasFocus(); ++i) {
            QWidget* was = QApplication::focusWidget();
            key(Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != was; }));
        }
        ASSERT_TRUE(target->hasFocus()) << "focus on " << nameOf(QApplication::focusWidget());
    };

    listener->clear();
    ASSERT_NO_FATAL_FAILURE(menu(Qt::Key_O, Qt::Key_S));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return world.flags().OptionsScreenActive && w->shownScreen()->isAncestorOf(QApplication::focusWidget());
    }));
    expectHeardAsFocused("Options > Summary Results");
    expectNoListHeard("Options > Summary Results");

    auto* list = w->shownScreen()->findChild<QListWidget*>("lstSR");
    auto* slot = w->shownScreen()->findChild<QPushButton*>("cmdSumRes0");
    ASSERT_TRUE(list != nullptr && slot != nullptr);
    ASSERT_NO_FATAL_FAILURE(tabTo(list));
    ASSERT_NO_FATAL_FAILURE(tabTo(slot));
    const QString before = slot->text();
    listener->clear();
    key(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot->text() != before; }));
    expectHeardAsFocused("Delete on a Summary Results slot");
    expectNoListHeard("Delete on a Summary Results slot");

    ASSERT_NO_FATAL_FAILURE(menu(Qt::Key_V, Qt::Key_F));
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.flags().FeedsScreenActive; }));
    auto* mixes = w->shownScreen()->findChild<QPushButton*>("goToMixes");
    ASSERT_NE(mixes, nullptr);
    ASSERT_NO_FATAL_FAILURE(tabTo(mixes));
    listener->clear();
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* mixName = w->findChild<QComboBox*>("cboMixName");
        return mixName != nullptr && mixName->hasFocus();
    }));
    expectHeardAsFocused("the mix editor opened");
    expectNoListHeard("the mix editor opened");
}

// Answers the program's message boxes by keys sent to the box, as a hand does: once the box is up,
// each step in turn (letting go of the keys still held from what opened it, waiting for
// something), then Return. Return is let go once the box has gone, into the window that has the
// keyboard then, as X delivers it. (A release sent to the box itself may still be held by Qt's
// bridge when the box goes, and the bridge then never frees its copy of the event.)
class BoxByHand {
public:
    using Step = std::function<bool(QWindow* box)>;  // true once done
    explicit BoxByHand(std::vector<Step> steps = {}) : steps_(std::move(steps)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (returnHeld_ && answered_.isNull() && QGuiApplication::focusWindow() != nullptr) {
                QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Return);
                returnHeld_ = false;
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == answered_ || !box->windowHandle() ||
                !box->windowHandle()->isExposed() || !box->isActiveWindow())
                return;
            if (box != current_) {
                current_ = box;
                next_ = 0;
                titles.push_back(box->windowTitle().toStdString());
            }
            while (next_ < steps_.size() && steps_[next_](box->windowHandle())) ++next_;
            if (next_ < steps_.size()) return;
            answered_ = box;
            QTest::keyPress(box->windowHandle(), Qt::Key_Return);
            returnHeld_ = true;
        });
        timer_.start();
    }
    std::vector<std::string> titles;
    bool returnLetGo() const { return !returnHeld_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    QTimer timer_;
    QPointer<QMessageBox> current_, answered_;
    bool returnHeld_ = false;
};

// A slow listening tool: the window's Alt presses, which the program gets back from the tool, are
// held until the test lets them go. A tool often answers after the program's own short wait, so
// the press comes late (here once a box is up).
class SlowTool : public QObject {
public:
    explicit SlowTool(QWindow* window) : window_(window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e == lettingGo_) {
            lettingGo_ = nullptr;
            ++delivered;
            return false;
        }
        if (e->type() != QEvent::KeyPress || e->spontaneous() ||
            static_cast<QKeyEvent*>(e)->key() != Qt::Key_Alt)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The modifiers as stored, not as a modifier key's event reports them.
        held_ = std::make_unique<QKeyEvent>(QEvent::KeyPress, k->key(),
                                            static_cast<QInputEvent*>(k)->modifiers(), k->nativeScanCode(),
                                            k->nativeVirtualKey(), k->nativeModifiers(), k->text());
        return true;
    }
    bool holds() const { return held_ != nullptr; }
    void letGo() {
        lettingGo_ = held_.release();
        QCoreApplication::postEvent(window_, lettingGo_);
    }
    int delivered = 0;

private:
    QWindow* window_;
    std::unique_ptr<QKeyEvent> held_;
    QEvent* lettingGo_ = nullptr;
};

TEST_F(FocusOverBus, ABoxOpenedByAnAccessKeyGivesTheKeysBackToTheScreen) {
    editors::views::GroupsView* view = enterGroupPage(3);  // the ration
    ASSERT_NE(view, nullptr);
    grid::qt::GridWidget* grid = view->rationGrid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isVisible(); }));
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
    // Alt+M (Define Mix): the box comes up while M and Alt are still held. M is let go and the box
    // answered at once; the tool hands the Alt press back only once the window is back, and Alt is
    // let go after it.
    SlowTool tool(w->windowHandle());
    BoxByHand hand({[](QWindow* box) {
        QTest::keyRelease(box, Qt::Key_M);
        return true;
    }});
    QTest::keyPress(w->windowHandle(), Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !hand.titles.empty() && QApplication::activeModalWidget() == nullptr && hand.returnLetGo();
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    ASSERT_TRUE(tool.holds());
    tool.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.delivered > 0; }));
    QTest::keyRelease(w->windowHandle(), Qt::Key_Alt);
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
    QListWidget* list = groupList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }));
    const std::string first = world.sim().CurrentGroupName;
    // A copy, so "c" in the list would choose it; the way there takes no Alt key.
    auto* copy = w->findChild<QPushButton*>("cmdCopyAnimalGroup");
    ASSERT_NE(copy, nullptr);
    copy->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }));
    list->setFocus();
    key(Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.sim().CurrentGroupName == first; }));
    // View > All Inputs, chosen from the menu; the window waits for its close there.
    QTimer::singleShot(0, w, [this] { w->menuAction("mnuEditSimulation")->trigger(); });
    QWidget* inputs = w->screen(ScreenKind::Inputs)->widget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == inputs; }));
    BoxByHand hand;
    QTest::keyClick(inputs->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !hand.titles.empty() && !inputs->isVisible() && hand.returnLetGo(); }));
    EXPECT_EQ(hand.titles.front(), "Cancel Changes?");
    bool checked = false;
    QObject::connect(w->menuAction("mnuCheckUpdate"), &QAction::triggered, [&] { checked = true; });
    // The tool hands the Alt press back once the menu is open, before C comes.
    SlowTool tool(w->windowHandle());
    QTest::keyClick(w->windowHandle(), Qt::Key_H, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), w->menu("mnuHelp"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.holds(); }));
    tool.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.delivered > 0; }));
    QTest::keyClick(w->windowHandle(), Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([&] { return checked || world.sim().CurrentGroupName != first; }));
    EXPECT_TRUE(checked) << "the Help menu did not take C";
    EXPECT_EQ(world.sim().CurrentGroupName, first) << "C chose a group in the list";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
}


// Answers every message box that comes up with Escape, pressed in the box and let go where the
// keyboard is once the box has gone; counts the boxes by their titles.
class EscapeEveryBox {
public:
    EscapeEveryBox() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (escapeHeld_ && answered_.isNull() && QGuiApplication::focusWindow() != nullptr) {
                QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Escape);
                escapeHeld_ = false;
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == answered_ || escapeHeld_ || !box->windowHandle() ||
                !box->windowHandle()->isExposed() || !box->isActiveWindow())
                return;
            titles.push_back(box->windowTitle().toStdString());
            answered_ = box;
            QTest::keyPress(box->windowHandle(), Qt::Key_Escape);
            escapeHeld_ = true;
        });
        timer_.start();
    }
    std::vector<std::string> titles;
    bool escapeLetGo() const { return !escapeHeld_; }

private:
    QTimer timer_;
    QPointer<QMessageBox> answered_;
    bool escapeHeld_ = false;
};

// Animal Type: Alt+Down, Down, Return, then Escape on "Replace Current Settings?". The Return that
// chose the type is handed back by the bridge once; the box goes and stays gone, and the group
// keeps its type and settings.
TEST_F(FocusOverBus, EscapeOnTheReplaceSettingsBoxKeepsTheGroup) {
    editors::views::GroupsView* view = enterGroupPage(0);
    ASSERT_NE(view, nullptr);
    auto* types = view->findChild<QComboBox*>("cboAnimalType");
    ASSERT_NE(types, nullptr);
    // The page entered and every key of the way there through, so the focus stays where it is put.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isAncestorOf(QApplication::focusWidget()); }));
    ASSERT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
    types->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == types; }));
    const std::string type = world.sim().currentGroup()->AnimalType;
    EscapeEveryBox hand;
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::activePopupWidget() != nullptr && QApplication::activePopupWidget()->isAncestorOf(types->view());
    }));
    const int row = types->currentIndex() + 1 < types->count() ? types->currentIndex() + 1 : types->currentIndex() - 1;
    key(row > types->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return types->view()->currentIndex().row() == row; }));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !hand.titles.empty() && QApplication::activeModalWidget() == nullptr && hand.escapeLetGo();
    }));
    ASSERT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr && hand.escapeLetGo(); }));
    EXPECT_EQ(hand.titles, std::vector<std::string>{"Replace Current Settings?"});
    EXPECT_EQ(world.sim().currentGroup()->AnimalType, type);
    EXPECT_EQ(types->currentText().toStdString(), type);
}

}  // namespace
}  // namespace vesk::shell
