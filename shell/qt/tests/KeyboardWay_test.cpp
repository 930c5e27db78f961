// The program's window driven by the keyboard alone, keys sent to the top-level window as X
// delivers them and the focus read back: one access key per letter on each screen together with
// its menu bar, an access key on every menu item, the page keys from any control of a tabbed
// screen, Tab in the drawn order, names for assistive tools, a click on a report's name ticking
// it, the step search's Reset asking first, and the update download window keeping its keys, its
// boxes above it and the keys given back to it after them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <map>
#include <set>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <xcb/xcb.h>

#include "../../../libs/harlo/tests/support/python_http.h"
#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "document/qt/PreviewWidget.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/frmOptimizer.h"
#include "quillet/Quillet.h"
#include "reports/qt/frmReports.h"
#include "shell/qt/ShellWindows.h"
#include "shell/qt/frmOptions.h"
#include "simulation/Defaults.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

namespace input = vesk::ui::qt::testing;
using ::testing::IsEmpty;

// The access key a caption marks (the letter after a single "&"), upper case; none: a null char.
QChar accessKey(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// One place of the program: a screen and the page its tab control shows (-1: no tabs).
struct Place {
    const char* screen;
    int page;
};

std::string describe(const Place& p) {
    return std::string(p.screen) + (p.page >= 0 ? " page " + std::to_string(p.page) : "");
}

struct KeyboardWay : ::testing::Test {
    testing::ShellWorld world;
    MainWindow* w = nullptr;

    void SetUp() override {
        w = testing::startOnRealScreens(world);
        ASSERT_NE(w, nullptr);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        input::key(w, k, mods);
        QApplication::processEvents();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    std::string focusName() const {
        QWidget* f = focus();
        if (f == nullptr) return "(none)";
        // A number box's inner box reports the box.
        if (auto* box = qobject_cast<quillet::Quillet*>(f->parentWidget())) return box->objectName().toStdString();
        return f->objectName().toStdString();
    }
    QWidget* shown() const { return w->shownScreen(); }
    QTabWidget* tabsOf(QWidget* screen) const { return screen->findChild<QTabWidget*>(); }

    void open(const Place& p) {
        if (std::string(p.screen) == "MixFeeds") {
            // The mix editor opens from the feeds screen, and holds the window until it returns.
            ASSERT_EQ(w->MoveTo("Feeds"), "OK");
            auto* go = shown()->findChild<QPushButton*>("goToMixes");
            ASSERT_NE(go, nullptr);
            go->click();
            QApplication::processEvents();
            ASSERT_EQ(shown()->objectName().toStdString(), "frmMixFeeds");
            return;
        }
        // Back from the mix editor first.
        if (auto* back = shown()->findChild<QPushButton*>("cmdReturn"); back && shown()->objectName() == "frmMixFeeds")
            back->click();
        ASSERT_EQ(w->MoveTo(p.screen), "OK") << describe(p);
        if (p.page >= 0) {
            QTabWidget* tabs = tabsOf(shown());
            ASSERT_NE(tabs, nullptr) << describe(p);
            tabs->setCurrentIndex(p.page);
        }
        QApplication::processEvents();
        if (p.page >= 0) {
            ASSERT_EQ(tabsOf(shown())->currentIndex(), p.page) << describe(p);
        }
    }

    // Every access key in force now: the menu bar's titles and the captions of the controls
    // shown (buttons, labels that name a box, framed groups, tabs), each with its caption.
    std::multimap<QChar, QString> accessKeys() const {
        std::multimap<QChar, QString> keys;
        const auto note = [&](const QString& text) {
            if (QChar k = accessKey(text); !k.isNull()) keys.emplace(k, text);
        };
        for (QAction* a : w->menuBar()->actions()) note(a->text());
        for (QWidget* c : shown()->findChildren<QWidget*>()) {
            if (!c->isVisible()) continue;
            if (auto* b = qobject_cast<QAbstractButton*>(c)) note(b->text());
            if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) note(l->text());
            if (auto* g = qobject_cast<QGroupBox*>(c)) note(g->title());
            if (auto* t = qobject_cast<QTabBar*>(c))
                for (int i = 0; i < t->count(); ++i)
                    if (t->isTabVisible(i)) note(t->tabText(i));
        }
        return keys;
    }
};

// The mix editor last: while it is open the rest of the window waits.
const Place kPlaces[] = {{"Parameters", -1}, {"Feeds", -1},  {"Groups", 0},    {"Groups", 1},    {"Groups", 2},
                         {"Groups", 3},      {"Options", 0}, {"Options", 1},   {"Options", 2},   {"Options", 3},
                         {"Optimizer", 0},   {"Optimizer", 1}, {"Reports", -1}, {"MixFeeds", -1}};

TEST_F(KeyboardWay, EachScreenHasOneAccessKeyPerLetterWithItsMenuBar) {
    for (const Place& p : kPlaces) {
        open(p);
        const auto keys = accessKeys();
        std::vector<std::string> clashes;
        for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first)) {
            if (keys.count(it->first) < 2) continue;
            std::string all;
            for (auto [k, text] = keys.equal_range(it->first); k != text; ++k) all += " \"" + k->second.toStdString() + "\"";
            clashes.push_back(QString(it->first).toStdString() + ":" + all);
        }
        EXPECT_THAT(clashes, IsEmpty()) << describe(p);
        // A label with an access key names a box; without one its "&" would show as it stands.
        std::vector<std::string> loose;
        for (QLabel* l : shown()->findChildren<QLabel*>())
            if (l->isVisible() && !l->buddy() && !accessKey(l->text()).isNull()) loose.push_back(l->text().toStdString());
        EXPECT_THAT(loose, IsEmpty()) << describe(p);
    }
}

TEST_F(KeyboardWay, EveryMenuItemHasItsOwnAccessKey) {
    const auto check = [&](const std::string& when) {
        for (QAction* title : w->menuBar()->actions()) {
            QMenu* menu = title->menu();
            ASSERT_NE(menu, nullptr);
            std::map<QChar, QString> seen;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible()) continue;
                const QChar k = accessKey(a->text());
                EXPECT_FALSE(k.isNull()) << a->text().toStdString() << " " << when;
                if (k.isNull()) continue;
                EXPECT_FALSE(seen.count(k)) << a->text().toStdString() << " and " << seen[k].toStdString() << " "
                                            << when;
                seen[k] = a->text();
            }
        }
    };
    check("at start");
    // The View toggles name the other setting once switched; their access keys stay.
    for (const char* toggle : {"mnuUnits", "mnuBasis", "mnuLevel", "mnuEnergyUnits"}) w->menuAction(toggle)->trigger();
    EXPECT_EQ(w->menuAction("mnuUnits")->text().toStdString(), "English &Units");
    EXPECT_EQ(w->menuAction("mnuEnergyUnits")->text().toStdString(), "Joul&es Units");
    check("after the toggles");
}

TEST_F(KeyboardWay, AltVFOpensFeedsFromTheReportsScreen) {
    open({"Reports", -1});
    key(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->menu("mnuView")->isVisible(); }, 2000));
    key(Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return world.flags().FeedsScreenActive; }, 2000));
    EXPECT_FALSE(w->menu("mnuView")->isVisible());
}

// The page keys from a list box: the page turns, the box keeps its entry.
TEST_F(KeyboardWay, PageKeysTurnThePageFromAListBox) {
    struct Case {
        Place place;
        Qt::Key accessKey;  // with Alt: the list box's label
        const char* box;
    };
    for (const Case& c : {Case{{"Groups", 0}, Qt::Key_T, "cboAnimalType"}, Case{{"Options", 1}, Qt::Key_M, "cboZoomMode"}}) {
        open(c.place);
        key(c.accessKey, Qt::AltModifier);
        auto* box = shown()->findChild<QComboBox*>(c.box);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(focus(), box) << describe(c.place) << " focus on " << focusName();
        const QString entry = box->currentText();
        QTabWidget* tabs = tabsOf(shown());
        const int first = c.place.page;
        key(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), first + 1) << describe(c.place);
        EXPECT_EQ(box->currentText(), entry) << describe(c.place);
        key(Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), first) << describe(c.place);
        key(c.accessKey, Qt::AltModifier);
        ASSERT_EQ(focus(), box);
        key(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), first + 1) << describe(c.place);
        key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(tabs->currentIndex(), first) << describe(c.place);
        EXPECT_EQ(box->currentText(), entry) << describe(c.place);
    }
    EXPECT_EQ(world.sim().currentGroup()->AnimalType, "Lactating Dairy Cow");

    // In the ration grid Ctrl+Tab is the grid's own; Ctrl+PgUp still turns the page.
    open({"Groups", 3});
    auto* view = dynamic_cast<editors::views::GroupsView*>(shown());
    ASSERT_NE(view, nullptr);
    grid::qt::GridWidget* grid = view->rationGrid();
    input::click(grid->viewport(), grid->cellRect(1, 1).center());
    QApplication::processEvents();
    ASSERT_TRUE(focus() == grid || grid->isAncestorOf(focus())) << focusName();
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(view->tabs()->currentIndex(), 3);
    input::click(grid->viewport(), grid->cellRect(1, 1).center());
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(view->tabs()->currentIndex(), 2);
}

TEST_F(KeyboardWay, TabFollowsTheDrawnOrder) {
    struct Case {
        Place place;
        Qt::Key accessKey;
        std::vector<std::string> order;  // where the access key and each Tab after it land
    };
    open({"Groups", 0});
    auto* view = dynamic_cast<editors::views::GroupsView*>(shown());
    ASSERT_NE(view, nullptr);
    // A pair is entered at its checked button, whichever it is.
    const std::string checkedWeight =
        view->findChild<QRadioButton*>("optSBW")->isChecked() ? "optSBW" : "optFBW";
    const Case cases[] = {
        {{"Groups", 0}, Qt::Key_S, {"cboSex", "cboBreedType", "txtBodyWeight", "txtMW", checkedWeight, "txtDaysPregnant"}},
        {{"Groups", 1}, Qt::Key_M, {"txtMilkProduction", "cmdEstMilkProd", "txtMilkFat"}},
        {{"Reports", -1},
         Qt::Key_A,
         {"lstGroups", "cmdSelectAll", "cmdClearAll", "lstGrpReportComp", "cmdGrpSelectAll", "cmdGrpClearAll",
          "lstHerdReportComp", "cmdHerdSelectAll", "cmdHerdClearAll", "cmdPrintPreview", "cmdPrint", "cmdPageSetup"}},
    };
    for (const Case& c : cases) {
        open(c.place);
        key(c.accessKey, Qt::AltModifier);
        std::vector<std::string> landed{focusName()};
        for (size_t i = 1; i < c.order.size(); ++i) {
            key(Qt::Key_Tab);
            landed.push_back(focusName());
        }
        EXPECT_EQ(landed, c.order) << describe(c.place);
        // Back again with Shift+Tab.
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focusName(), c.order[c.order.size() - 2]) << describe(c.place);
    }
    // The milk estimate has its access key too.
    open({"Groups", 1});
    EXPECT_EQ(accessKey(view->button("cmdEstMilkProd")->text()), QChar('E'));
}

// A framed group's access key goes to the box its caption names, even from the group's own option
// buttons; the feeds screen's buttons each have an access key of their own.
TEST_F(KeyboardWay, AccessKeysLandOnTheBoxTheirCaptionNames) {
    struct Case {
        Place place;
        const char* from;  // where the focus is before
        Qt::Key accessKey;
        const char* box;
    };
    const Case cases[] = {
        {{"Groups", 1}, "optMilkTrueProtein", Qt::Key_T, "txtMilkProtein"},
        {{"Groups", 1}, "optCS5", Qt::Key_C, "txtCS"},
        {{"Groups", 3}, "cmdQuickView", Qt::Key_Q, "cboQuickPrint"},
    };
    for (const Case& c : cases) {
        open(c.place);
        auto* from = shown()->findChild<QWidget*>(c.from);
        ASSERT_NE(from, nullptr) << c.from;
        from->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(focusName(), c.from);
        key(c.accessKey, Qt::AltModifier);
        EXPECT_EQ(focusName(), c.box) << describe(c.place) << " from " << c.from;
        // Once more from elsewhere on the page.
        shown()->findChild<QTabWidget*>()->setFocus(Qt::TabFocusReason);
        key(c.accessKey, Qt::AltModifier);
        EXPECT_EQ(focusName(), c.box) << describe(c.place);
    }
    open({"Feeds", -1});
    for (const char* name : {"saveCollection", "goToMixes", "defaultBV"}) {
        auto* b = shown()->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(accessKey(b->text()).isNull()) << name << " \"" << b->text().toStdString() << "\"";
    }
}

TEST_F(KeyboardWay, ControlsHaveNamesForAssistiveTools) {
    for (const Place& p : kPlaces) {
        open(p);
        std::vector<std::string> unnamed;
        for (QWidget* c : shown()->findChildren<QWidget*>()) {
            if (!c->isVisible()) continue;
            QWidget* named = nullptr;
            if (auto* box = qobject_cast<quillet::Quillet*>(c))
                named = box->focusProxy();  // where the focus and the screen reader go
            else if (qobject_cast<QComboBox*>(c) || qobject_cast<QListWidget*>(c) || qobject_cast<QTreeWidget*>(c) ||
                     qobject_cast<QPlainTextEdit*>(c))
                named = c;
            else if (auto* b = qobject_cast<QToolButton*>(c); b && b->text().isEmpty())
                named = c;
            if (named && accessibleName(named).trimmed().isEmpty())
                unnamed.push_back(c->metaObject()->className() + std::string(" ") + c->objectName().toStdString());
        }
        EXPECT_THAT(unnamed, IsEmpty()) << describe(p);
    }
    EXPECT_FALSE(accessibleName(w->tree()).isEmpty());
    // A number box takes its label's caption, without the access key's mark.
    open({"Groups", 0});
    auto* view = dynamic_cast<editors::views::GroupsView*>(shown());
    EXPECT_EQ(accessibleName(view->numericBox("txtDaysPregnant")->focusProxy()).toStdString(), "Days Pregnant");
    // The Reports screen's three Select All / Clear All pairs name their lists.
    open({"Reports", -1});
    auto* reports = dynamic_cast<reports::ui::frmReports*>(shown());
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(accessibleName(reports->cmdHerdSelectAll).toStdString(), "Select All Herd Reports");
    EXPECT_EQ(accessibleName(reports->cmdGrpClearAll).toStdString(), "Clear All Group Reports");
    EXPECT_EQ(accessibleName(reports->cmdSelectAll).toStdString(), "Select All Groups");
    EXPECT_FALSE(accessibleName(reports->preview()).isEmpty());
    EXPECT_FALSE(accessibleName(view->findChild<document::qt::PreviewWidget*>()).isEmpty());
    // The arrows beside the Parameters group list.
    open({"Parameters", -1});
    EXPECT_EQ(accessibleName(shown()->findChild<QToolButton*>("cmdMoveUp")).toStdString(), "Move Group Up");
}

TEST_F(KeyboardWay, AClickOnAReportsNameTicksItAsSpaceDoes) {
    open({"Reports", -1});
    auto* reports = dynamic_cast<reports::ui::frmReports*>(shown());
    ASSERT_NE(reports, nullptr);
    QListWidget* list = reports->lstGrpReportComp;
    ASSERT_GT(list->count(), 1);
    const auto ticked = [&] { return reports->presenter().entries(reports::ui::ReportsPresenter::List::GroupComponents)[1].selected; };
    const bool before = ticked();
    // On the name, well right of the tick box.
    const QRect item = list->visualItemRect(list->item(1));
    input::click(list->viewport(), QPoint(item.left() + item.width() * 2 / 3, item.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(ticked(), !before);
    EXPECT_EQ(list->item(1)->checkState(), before ? Qt::Unchecked : Qt::Checked);
    ASSERT_EQ(focus(), list);
    key(Qt::Key_Space);
    EXPECT_EQ(ticked(), before);
}

TEST_F(KeyboardWay, TheStepSearchsResetAsksBeforeReplacingTheTable) {
    open({"Optimizer", 1});
    auto* view = dynamic_cast<optimizer_ui::qt::frmOptimizer*>(shown());
    ASSERT_NE(view, nullptr);
    grid::Grid& table = view->grdFeeds->grid();
    ASSERT_GT(table.rows(), 1);
    // A Min, Max and Step of the user's.
    table.setText(1, 2, "3.00");
    table.setText(1, 3, "12.00");
    table.setText(1, 4, "0.5");
    const auto texts = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < table.rows(); ++r)
            for (int c = 0; c < table.cols(); ++c) out.push_back(table.text(r, c));
        return out;
    };
    const auto before = texts();
    world.prompts.queueAnswer(ui::Answer::No);
    key(Qt::Key_T, Qt::AltModifier);
    // The access key presses the button as a click would, a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.prompts.messages().empty(); }, 2000));
    EXPECT_EQ(world.prompts.lastMessage().title, "Reset");
    EXPECT_EQ(world.prompts.lastMessage().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(texts(), before);  // No keeps the table
    world.prompts.queueAnswer(ui::Answer::Yes);
    key(Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.prompts.messages().size() == 2; }, 2000));
    EXPECT_EQ(table.text(1, 4), "0.0");
}

// Points the update check at a server on the loopback interface; the archive goes into the test's
// home and its folder is "opened" by a program that does nothing.
void useUpdateServer(testing::ShellWorld& world, uint16_t port) {
    {
        QSettings store(screens::settingsStorePath(), QSettings::IniFormat);
        store.beginGroup(screens::kUpdateGroup);
        store.setValue(screens::kUpdateHostKey, "127.0.0.1");
        store.setValue(screens::kUpdatePortKey, port);
    }
    world.program->systemFolder.setOpener("true");
    world.flags().DocumentsFolder = world.home->root().string();
}

std::vector<screens::frmWebUpdate*> downloadWindows() {
    std::vector<screens::frmWebUpdate*> open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<screens::frmWebUpdate*>(top); d && d->isVisible()) open.push_back(d);
    return open;
}

// Keys go where X sends them: to the window that has the keyboard.
void press(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QWindow* focused = QGuiApplication::focusWindow();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, k, mods);
}

// Help > Check for update, by keys.
void checkForUpdate(MainWindow* w) {
    press(Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->menu("mnuHelp")->isVisible(); }, 5000));
    press(Qt::Key_C);
}

// X as the window manager leaves it: the windows bottom to top (the manager's list of its clients,
// or without one the root's children), and the window a window is a transient for; and a window
// picked in the taskbar.
class XStacking {
public:
    XStacking() {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) c_ = x11->connection();
    }
    bool open() const { return c_ != nullptr; }

    // The user picks the window in the taskbar. The window manager takes that as the user's
    // choice, where it may refuse the program's own request as a window stealing the focus from
    // the one the user is in; without a window manager the program's request sets the focus.
    void pickInTaskbar(QWidget& window) const {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        if (windows(root, atom("_NET_SUPPORTING_WM_CHECK"), 1).empty()) {
            window.activateWindow();
            return;
        }
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window.winId());
        event.type = atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2;  // from a pager or taskbar
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }

    std::vector<xcb_window_t> bottomToTop() const {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        std::vector<xcb_window_t> out = windows(root, atom("_NET_CLIENT_LIST_STACKING"), 4096);
        if (!out.empty()) return out;
        if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            out.assign(children, children + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return out;
    }
    // Whether `upper` is stacked above `lower`.
    bool above(WId upper, WId lower) const {
        const std::vector<xcb_window_t> order = bottomToTop();
        const auto u = std::find(order.begin(), order.end(), upper);
        const auto l = std::find(order.begin(), order.end(), lower);
        return u != order.end() && l != order.end() && u > l;
    }
    WId transientFor(WId w) const {
        const std::vector<xcb_window_t> v = windows(static_cast<xcb_window_t>(w), XCB_ATOM_WM_TRANSIENT_FOR, 1);
        return v.empty() ? 0 : v.front();
    }

private:
    xcb_atom_t atom(const char* name) const {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, static_cast<uint16_t>(std::strlen(name)), name),
                                        nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    std::vector<xcb_window_t> windows(xcb_window_t w, xcb_atom_t property, uint32_t most) const {
        std::vector<xcb_window_t> out;
        if (property == XCB_ATOM_NONE) return out;
        auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, XCB_ATOM_WINDOW, 0, most), nullptr);
        if (r == nullptr) return out;
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        out.assign(ids, ids + xcb_get_property_value_length(r) / 4);
        std::free(r);
        return out;
    }

    xcb_connection_t* c_ = nullptr;
};

// The update download window is a window of its own: it takes the keyboard as it opens, its
// buttons' access keys act on it and none of the main window's do, and Help > Check for update
// while it is open brings it forward instead of opening another.
TEST(DownloadWindowKeys, TheWindowTakesTheKeysAndOpensOnce) {
    testing::ShellWorld world;
    ShellHooks windows;
    screens::installShellWindows(windows);
    // The update check alone: no splash, and no host yet, so the start-up check asks nothing.
    ShellHooks hooks;
    hooks.updateCheck = windows.updateCheck;
    MainWindow* w = testing::startOnRealScreens(world, hooks);
    ASSERT_NE(w, nullptr);

    const std::filesystem::path site = world.home->root() / "site";
    std::filesystem::create_directories(site / "download");
    std::ofstream(site / "download" / "update.txt", std::ios::binary) << "VESK,1.2.0X\r\n";
    std::ofstream(site / "download" / "vesk_setup.zip", std::ios::binary) << std::string(4096, 'z');
    testsupport::PythonHttpServer server(site.string());
    useUpdateServer(world, server.port());

    const auto completed = [&] {
        int n = 0;
        for (const auto& m : world.prompts.messages()) n += m.text.rfind("Download complete!", 0) == 0;
        return n;
    };
    const auto groups = [&] { return world.sim().AnimalGroupsCollection.count(); };

    // In the main window Alt+C copies the current group.
    ASSERT_EQ(w->MoveTo("Parameters"), "OK");
    const int before = groups();
    press(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups() == before + 1; }, 5000));

    checkForUpdate(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloadWindows().size() == 1u; }, 20000));
    QPointer<screens::frmWebUpdate> download = downloadWindows().front();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == download; }, 5000));
    EXPECT_TRUE(download->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return completed() == 1 && !download->presenter().downloading; }, 20000));

    // Its buttons' access keys, one letter each.
    std::set<QChar> letters;
    for (QPushButton* b : {download->cmdStart, download->cmdCancel, download->Command1}) {
        EXPECT_FALSE(accessKey(b->text()).isNull()) << b->objectName().toStdString();
        letters.insert(accessKey(b->text()));
    }
    EXPECT_EQ(letters.size(), 3u);

    // Alt+C here is no key of this window: nothing is copied. Alt+S starts the download again;
    // the buttons press a moment after their keys, in the order the keys came.
    ASSERT_EQ(QGuiApplication::focusWindow(), download->windowHandle());
    press(Qt::Key_C, Qt::AltModifier);
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return completed() == 2 && !download->presenter().downloading; }, 20000));
    EXPECT_EQ(groups(), before + 1);

    // Back in the main window, a second check brings this window forward; no other opens.
    // Waiting for "active" is not enough: Qt counts the main window active while its download
    // window has the keyboard, and the keys would go there.
    XStacking x;
    ASSERT_TRUE(x.open());
    x.pickInTaskbar(*w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 5000));
    const std::size_t messages = world.prompts.messages().size();
    checkForUpdate(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == download; }, 5000));
    EXPECT_EQ(downloadWindows().size(), 1u);
    EXPECT_EQ(world.prompts.messages().size(), messages);

    // Alt+R returns from this window; the main window's Rename does not ask for a name.
    ASSERT_EQ(QGuiApplication::focusWindow(), download->windowHandle());
    press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.isNull(); }, 5000));
    EXPECT_TRUE(world.prompts.inputs().empty());
    EXPECT_EQ(groups(), before + 1);
}


// The download window stays on top, so its boxes open over it, modal to it, even while the user is
// in the main window; after a box the keyboard is the window's again, so Alt+R is its Return and
// not the main window's Rename.
TEST(DownloadWindowBoxes, ABoxOpensAboveTheWindowAndGivesItBackTheKeyboard) {
    ui::QtPrompts boxes;
    testing::ShellWorld world{{}, &boxes};
    ShellHooks windows;
    screens::installShellWindows(windows);
    ShellHooks hooks;
    hooks.updateCheck = windows.updateCheck;
    MainWindow* w = testing::startOnRealScreens(world, hooks);
    ASSERT_NE(w, nullptr);
    boxes.setParent(w);
    XStacking x;
    ASSERT_TRUE(x.open());

    // The archive's second half comes once the user is back in the main window.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    const auto letGo = [&] {
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    };
    testsupport::LoopbackServer server([&](int fd) {
        const std::string request = testsupport::readHeader(fd);
        if (request.find("update.txt") != std::string::npos) {
            testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nVESK,1.2.0X\r\n");
            return;
        }
        testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 8192\r\n\r\n" + std::string(4096, 'z'));
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        testsupport::sendAll(fd, std::string(4096, 'z'));
    });
    // Never leave the server waiting, whatever fails.
    struct Release {
        std::function<void()> go;
        ~Release() { go(); }
    } guard{letGo};
    useUpdateServer(world, server.port());
    const std::string groupName = world.sim().CurrentGroupName;

    checkForUpdate(w);
    QPointer<screens::frmWebUpdate> download;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!download && downloadWindows().size() == 1u) download = downloadWindows().front();
            return download && download->presenter().progress > 0;
        },
        20000));
    // The window takes the keyboard as it opens; only then does the user go back to the main
    // window, or the window manager's focusing of the new window would come after.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == download->windowHandle(); }, 30000));

    x.pickInTaskbar(*w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 30000));
    // A box runs its own loop, so it is met from inside that loop: each box is looked at as it
    // shows, then answered with Return where the keyboard is.
    struct Box {
        std::string text;
        QWidget* parent = nullptr;
        WId transientFor = 0;
        bool above = false;
        bool hasTheKeyboard = false;
    };
    std::vector<Box> shown;
    QPointer<QMessageBox> met;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == met || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        met = box;
        Box b{box->text().toStdString(), box->parentWidget(), x.transientFor(box->winId())};
        b.above = QTest::qWaitFor([&] { return download && x.above(box->winId(), download->winId()); }, 30000);
        b.hasTheKeyboard =
            QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }, 30000);
        shown.push_back(b);
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    look.start(20);
    letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 20000));
    const Box& box = shown.front();
    EXPECT_EQ(box.text.rfind("Download complete!", 0), 0u) << box.text;
    EXPECT_EQ(box.parent, download.data());
    EXPECT_EQ(box.transientFor, download->winId());
    EXPECT_TRUE(box.above);
    EXPECT_TRUE(box.hasTheKeyboard);

    // That was the one box: the connection's close after it frees Start, and the status line
    // still says how the download ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return download->presenter().startEnabled; }, 20000));
    EXPECT_EQ(download->presenter().status, "Download Complete");
    look.stop();
    EXPECT_EQ(shown.size(), 1u) << shown.back().text;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == download->windowHandle(); }, 30000));
    EXPECT_EQ(QApplication::activeWindow(), download.data());
    EXPECT_TRUE(download->isAncestorOf(QApplication::focusWidget()));

    // Were the keys the main window's, Rename Group would ask for a name: that box is closed
    // unanswered and noted.
    bool renameAsked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            renameAsked = true;
            ask->reject();
        }
    });
    watch.start(20);
    press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.isNull(); }, 30000));
    EXPECT_FALSE(renameAsked);
    EXPECT_EQ(world.sim().CurrentGroupName, groupName);
}

}  // namespace
}  // namespace vesk::shell