// What a screen reader hears of the program: its screens and dialogs read over AT-SPI on the
// accessibility bus (scripts/a11y-exec starts one), as a listener reads them, not from the
// interfaces the program hands Qt. Every control shown that can take the focus is named, and not
// by its value; a combo box's entry is heard (its text, and the selected entry of its list) and a
// new entry is announced; the focus event after each Tab names the control that took the focus.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>

#include <QAccessible>
#include <QComboBox>
#include <QFileDialog>
#include <QRadioButton>

#include "AtspiClient.h"
#include "ProgramPlaces.h"
#include "quillet/Quillet.h"
#include "shell/qt/ProgramTree.h"
#include "ui/qt/QtPrompts.h"

namespace vesk::shell {
namespace {

namespace input = vesk::ui::qt::testing;
using ::testing::IsEmpty;
using ui::qt::testing::AtspiClient;
using ui::qt::testing::AtspiEvent;
using ui::qt::testing::AtspiRef;
using ui::qt::testing::AtspiState;

// A key to the window, and the wait until it has done what it should. With a listener on the
// bus, Qt's bridge first offers each key to the listeners and hands it on once they have answered.
bool press(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods, const std::function<bool()>& done) {
    input::key(w, k, mods);
    return QTest::qWaitFor(done, 5000);
}

struct AccessibleBus : testing::ProgramPlaces {
    std::unique_ptr<AtspiClient> bus;

    void SetUp() override {
        testing::ensureApp();
        // The bridge turns accessibility on once it has reached the bus.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
            << "no accessibility bus: run under scripts/a11y-exec";
        bus = std::make_unique<AtspiClient>();
        ASSERT_TRUE(bus->error().isEmpty()) << bus->error().toStdString();
        ProgramPlaces::SetUp();
        ASSERT_TRUE(bus->application().valid()) << "the program is not on the accessibility bus";
    }
    void TearDown() override {
        if (w != nullptr) {
            EXPECT_TRUE(ui::qt::testing::letHeldKeysThrough(w->windowHandle()));
        }
        ProgramPlaces::TearDown();
    }

    // What the bus says wrongly of the controls shown below `root`: each focusable one unnamed or
    // named by its value, and each combo box whose entry is not heard.
    // (`controls`: whether the window has any to take the focus.)
    std::vector<std::string> unheard(const AtspiRef& root, bool controls = true) {
        std::vector<std::string> out;
        std::set<QString> seen;
        read = 0;
        walk(root, seen, out, "", 0);
        if (controls && read == 0) out.push_back("no focusable control shown");
        return out;
    }
    int read = 0;  // focusable controls the last walk read
    void walk(const AtspiRef& o, std::set<QString>& seen, std::vector<std::string>& out, const QString& where,
              int depth) {
        if (!o.valid() || depth > 60 || !seen.insert(o.path).second) return;
        const quint64 states = bus->states(o);
        const auto has = [&](AtspiState s) { return (states >> int(s)) & 1U; };
        if (!has(AtspiState::Showing)) return;  // a hidden page, a closed list
        const QString role = bus->roleName(o);
        const QString name = bus->name(o).trimmed();
        const QString here = where + " > " + role + (name.isEmpty() ? QString() : " \"" + name + "\"");
        if (has(AtspiState::Focusable) && role != "table cell" && role != "list item" &&
            role != "tree item") {
            const QString text = bus->text(o).trimmed();
            ++read;
            if (name.isEmpty())
                out.push_back(here.toStdString() + ": no name");
            else if (role != "label" && !text.isEmpty() && name == text)
                out.push_back(here.toStdString() + ": named by its value");
        }
        if (role == "combo box" && !comboHeard(o))
            out.push_back(here.toStdString() + ": its entry is not heard");
        // A table's, list's or tree's items are read as the control's, not as Tab stops.
        if (role == "table" || role == "list" || role == "tree" || role == "tree table") return;
        for (const AtspiRef& c : bus->children(o)) walk(c, seen, out, here, depth + 1);
    }
    // A combo box's entry as heard: its text, which its list's selected entry must match.
    QString comboEntry(const AtspiRef& combo) {
        const QString text = bus->text(combo);
        const std::vector<AtspiRef> kids = bus->children(combo);
        if (kids.empty()) return {};
        const std::vector<int> rows = bus->selectedRows(kids.front());
        if (rows.size() != 1) return {};
        for (const AtspiRef& item : bus->children(kids.front()))
            if (bus->has(item, AtspiState::Selected)) return bus->name(item) == text ? text : QString();
        return {};
    }
    // Whether a combo box's entry is heard: an editable one's as its text and its text box's, a
    // list's as its text and its list's selected entry; a combo showing nothing has nothing to be
    // heard.
    bool comboHeard(const AtspiRef& combo) {
        const std::vector<AtspiRef> kids = bus->children(combo);
        if (bus->has(combo, AtspiState::Editable))
            return kids.size() == 2 && bus->text(kids[1]) == bus->text(combo);
        if (!comboEntry(combo).isEmpty()) return true;
        return bus->text(combo).isEmpty() && (kids.empty() || bus->selectedRows(kids.front()).empty());
    }

    // Presses Tab `steps` times in the active window: after each, the focus event heard names
    // the control that has the focus (the cell, in a grid). What went wrong, step by step.
    std::vector<std::string> tabWalk(int steps) {
        std::vector<std::string> out;
        for (int i = 0; i < steps; ++i) {
            QWidget* from = QApplication::focusWidget();
            if (from == nullptr) {
                out.push_back("no focus before step " + std::to_string(i));
                break;
            }
            bus->clearEvents();
            // The focus event heard last names the control with the focus, or its item or cell
            // that has it.
            AtspiRef control, item;
            std::string what;
            const auto focusedHere = [&] {
                QWidget* to = QApplication::focusWidget();
                if (to == nullptr) return false;
                QAccessibleInterface* i_to = QAccessible::queryAccessibleInterface(to);
                control = bus->refFor(i_to);
                item = bus->refFor(i_to ? i_to->focusChild() : nullptr);
                what = std::string(to->metaObject()->className()) + " " + to->objectName().toStdString();
                const AtspiEvent* e = bus->last("StateChanged", "focused", 1);
                return e != nullptr && (e->source == control || (item.valid() && e->source == item));
            };
            if (!press(from, Qt::Key_Tab, {}, focusedHere)) {
                const AtspiEvent* e = bus->last("StateChanged", "focused", 1);
                out.push_back("step " + std::to_string(i) + " to " + what + ": focus event " +
                              (e ? "names " + bus->roleName(e->source).toStdString() + " \"" +
                                       bus->name(e->source).toStdString() + "\""
                                 : std::string("not heard")));
                continue;
            }
            // A cell or item may be blank; the control holding it is named.
            if (bus->name(control).trimmed().isEmpty())
                out.push_back("step " + std::to_string(i) + " to " + what + ": no name");
        }
        return out;
    }
};

TEST_F(AccessibleBus, EveryScreenAndDialogIsHeardByNameAndTheFocusFollowsTab) {
    int total = 0;
    visitScreens([&](const std::string& what, QWidget* window, bool) {
        EXPECT_THAT(unheard(bus->refFor(window)), IsEmpty()) << what;
        total += read;
        window->activateWindow();
        EXPECT_THAT(tabWalk(12), IsEmpty()) << what;
    });
    std::cout << "[ READ     ] " << total << " focusable controls on the screens\n";
    visitDialogs([&](const std::string& what, QWidget* window, bool controls) {
        EXPECT_THAT(unheard(bus->refFor(window), controls), IsEmpty()) << what;
        // A window without a title bar is named all the same.
        EXPECT_FALSE(bus->name(bus->refFor(window)).isEmpty()) << what;
    });
    {
        // The save dialog (Save As, Save Collection, Save Mix, print to a PDF file).
        QFileDialog dialog(w);
        ui::FileDialogOptions options;
        options.title = "Save As";
        options.filter = "Vesk Simulation Files (*.vsks)|*.vsks|All Files (*.*)|*.*";
        options.initialFolder = world.home->root().string();
        ui::QtPrompts::setUpFileDialog(dialog, options, true);
        showWindow(dialog);
        EXPECT_EQ(bus->name(bus->refFor(dialog.findChild<QComboBox*>("lookInCombo"))).toStdString(),
                  "Look in");
        EXPECT_EQ(bus->name(bus->refFor(dialog.findChild<QComboBox*>("fileTypeCombo"))).toStdString(),
                  "Files of type");
        EXPECT_THAT(unheard(bus->refFor(&dialog)), IsEmpty()) << "Save As";
        dialog.reject();
    }
}

// A combo box is heard as a screen reader reads one: its label as its name, then its entry as its
// text and as its list's selected entry; a new entry chosen by key is announced as the new text.
TEST_F(AccessibleBus, AComboBoxsEntryIsHeardAndItsChangeAnnounced) {
    struct Case {
        const char* screen;
        int page;
        const char* combo;
        const char* name;
    };
    const Case cases[] = {
        {"Groups", 0, "cboAnimalType", "Animal Type"},
        {"Groups", 0, "cboAnimalGroup", "Animal Group"},
        {"Groups", 3, "cboQuickPrint", "Quick Report"},
        {"Groups", 3, "cboIntakeScalar", "Intake Scalar"},
        {"Options", 1, "cboBodyFontSize", "Body Font Size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        open(c.screen, c.page);
        auto* combo = shown()->findChild<QComboBox*>(c.combo);
        ASSERT_NE(combo, nullptr) << c.combo;
        const AtspiRef ref = bus->refFor(combo);
        EXPECT_EQ(bus->roleName(ref).toStdString(), "combo box") << c.combo;
        EXPECT_EQ(bus->name(ref).toStdString(), c.name) << c.combo;
        EXPECT_EQ(bus->text(ref), combo->currentText()) << c.combo;
        EXPECT_EQ(comboEntry(ref), combo->currentText()) << c.combo;

        // A new entry by key: the combo's text changes to it, and the bus hears the new text.
        // (A new animal type asks first, and the scripted answer keeps the old one; the one group
        // has no other entry.)
        if (std::string(c.combo) == "cboAnimalType" || combo->count() < 2) continue;
        combo->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), combo);
        const int before = combo->currentIndex();
        bus->clearEvents();
        ASSERT_TRUE(press(combo, before + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up, {},
                          [&] { return combo->currentIndex() != before; }));
        const QString entry = combo->currentText();
        const bool announced = bus->waitFor([&] {
            for (const AtspiEvent& e : bus->events())
                if (e.source == ref && e.member == "TextChanged" && e.kind == "insert" &&
                    e.data.toString() == entry)
                    return true;
            return false;
        });
        EXPECT_TRUE(announced) << c.combo << ": the new entry \"" << entry.toStdString()
                               << "\" is not announced";
        EXPECT_EQ(bus->text(ref), entry) << c.combo;
        EXPECT_EQ(comboEntry(ref), entry) << c.combo;
        EXPECT_EQ(bus->name(ref).toStdString(), c.name) << c.combo;
    }
}

// Showing a screen or page sends assistive tools none of its number boxes' text or caret events:
// filling them is the program's doing, no edit, and a screen reader working through a flood of
// them does not say where the keyboard went. What the user types in a box is heard.
TEST_F(AccessibleBus, ShowingAScreenSendsNoTextEventsOfItsNumberBoxes) {
    struct Case {
        const char* from;
        int fromPage;
        const char* screen;
        int page;
    };
    const Case cases[] = {
        {"Feeds", -1, "Parameters", -1}, {"Feeds", -1, "Groups", 0},     {"Groups", 0, "Groups", 1},
        {"Groups", 1, "Groups", 2},      {"Groups", 2, "Groups", 3},     {"Parameters", -1, "Groups", 1},
        {"Groups", 1, "Parameters", -1}, {"Feeds", -1, "Options", 0},    {"Options", 0, "Options", 3},
    };
    const AtspiRef app = bus->application();
    // Every event sent so far has come in: the program answers only after what it sent before.
    const auto sync = [&] {
        ASSERT_TRUE(bus->answers(app));
        QApplication::processEvents();
    };
    // The text and caret events heard from the main window's number boxes.
    const auto boxEvents = [&] {
        std::map<QString, QString> boxes;
        for (quillet::Quillet* q : w->findChildren<quillet::Quillet*>())
            boxes[AtspiClient::pathOf(QAccessible::queryAccessibleInterface(q->txtValue()))] = q->objectName();
        std::vector<std::string> out;
        for (const AtspiEvent& e : bus->events()) {
            auto it = boxes.find(e.source.path);
            if (it == boxes.end() || (e.member != "TextChanged" && e.member != "TextCaretMoved")) continue;
            out.push_back(it->second.toStdString() + ": " + e.member.toStdString() + " " + e.kind.toStdString() +
                          " \"" + e.data.toString().toStdString() + "\"");
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.screen + " " + std::to_string(c.page));
        open(c.from, c.fromPage);
        sync();
        bus->clearEvents();
        open(c.screen, c.page);
        sync();
        EXPECT_THAT(boxEvents(), IsEmpty());
    }

    // A number typed is heard.
    open("Parameters");
    auto* days = shown()->findChild<quillet::Quillet*>("txtDaysToFeed");
    ASSERT_NE(days, nullptr);
    days->txtValue()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return days->txtValue()->hasFocus(); }));
    bus->clearEvents();
    ASSERT_TRUE(press(days->txtValue(), Qt::Key_7, {}, [&] { return days->Text() == "7"; }));
    const AtspiRef box = bus->refFor(days->txtValue());
    EXPECT_TRUE(bus->waitFor([&] {
        for (const AtspiEvent& e : bus->events())
            if (e.source == box && e.member == "TextChanged" && e.kind == "insert" && e.data.toString() == "7")
                return true;
        return false;
    })) << "typing is not heard";
}

// The ration grid's rows chosen for a mix (Shift+Space) are its selected rows on the bus, and the
// cell under the cursor is selected only when its row is chosen.
TEST_F(AccessibleBus, TheRationGridsChosenRowsAreItsSelectedRows) {
    open("Groups", 3);
    auto* groups = view<editors::views::GroupsView>();
    grid::qt::GridWidget* grid = groups->rationGrid();
    world.prompts.queueAnswer(ui::Answer::OK);  // "Highlight the feeds you wish to comprise your mix"
    groups->button("cmdCreateMix")->click();
    QApplication::processEvents();
    input::click(grid->viewport(), grid->cellRect(1, 1).center());
    ASSERT_EQ(grid->grid().row(), 1);
    const AtspiRef table = bus->refFor(grid);
    const auto cell = [&] {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(grid);
        return bus->refFor(i->child(grid->grid().row() * grid->grid().cols() + grid->grid().col()));
    };
    EXPECT_FALSE(bus->has(cell(), AtspiState::Selected)) << "not chosen";
    EXPECT_TRUE(bus->has(cell(), AtspiState::Focused));
    EXPECT_THAT(bus->selectedRows(table), IsEmpty());
    bus->clearEvents();
    const int row = grid->grid().row();
    ASSERT_TRUE(press(grid, Qt::Key_Space, Qt::ShiftModifier, [&] { return grid->grid().rowChosen(row); }));
    EXPECT_TRUE(bus->has(cell(), AtspiState::Selected)) << "chosen";
    const int tableRow = grid->grid().row() - grid->grid().fixedRows();
    EXPECT_EQ(bus->selectedRows(table), std::vector<int>{tableRow});
    EXPECT_TRUE(bus->waitFor([&] {
        const AtspiEvent* e = bus->last("StateChanged", "selected", 1);
        return e != nullptr && e->source == cell();
    })) << "the choice is announced";
    ASSERT_TRUE(press(grid, Qt::Key_Space, Qt::ShiftModifier, [&] { return !grid->grid().rowChosen(row); }));
    EXPECT_FALSE(bus->has(cell(), AtspiState::Selected)) << "given up";
    EXPECT_THAT(bus->selectedRows(table), IsEmpty());
}

// The Linear tab's "Use?" tick boxes are cells of their column that toggle, and a tick by Space is
// announced.
TEST_F(AccessibleBus, TheLinearTabsUseBoxesToggleAndTheirTickIsAnnounced) {
    open("Optimizer", 0);
    auto* optimizer = view<optimizer_ui::qt::frmOptimizer>();
    ASSERT_NE(optimizer, nullptr);
    optimizer->lpTabs->setCurrentIndex(1);
    QApplication::processEvents();
    grid::qt::GridWidget* constraints = nullptr;
    for (auto* g : optimizer->findChildren<grid::qt::GridWidget*>())
        if (g->isVisible() && g->grid().cols() == 6 && g->grid().text(0, 0) == "Use?") constraints = g;
    ASSERT_NE(constraints, nullptr);
    input::click(constraints->viewport(), constraints->cellRect(1, 1).center());
    ASSERT_TRUE(press(constraints, Qt::Key_Home, {}, [&] { return constraints->grid().col() == 0; }));
    const int row = constraints->grid().row();
    const auto cellRef = [&] {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(constraints);
        return bus->refFor(i->child(row * constraints->grid().cols()));
    };
    // Its column names it ("Use?"): a name of its own would be read beside the column's.
    EXPECT_EQ(bus->name(cellRef()).toStdString(), "");
    EXPECT_TRUE(bus->interfaces(cellRef()).contains("org.a11y.atspi.Action"));
    const bool was = bus->has(cellRef(), AtspiState::Checked);
    bus->clearEvents();
    ASSERT_TRUE(
        press(constraints, Qt::Key_Space, {}, [&] { return constraints->grid().checked(row, 0) != was; }));
    EXPECT_TRUE(bus->waitFor([&] {
        const AtspiEvent* e = bus->last("StateChanged", "checked", was ? 0 : 1);
        return e != nullptr && e->source == cellRef();
    })) << "the tick is announced";
    EXPECT_EQ(bus->has(cellRef(), AtspiState::Checked), !was);
}

// The program tree on the bus: after its header (not shown), one item per row shown, in the tree's
// order, named by its node and saying whether it opens and is open. Its current item is focused
// only while the tree has the keyboard (and the tree itself is not), and a move by arrow is
// announced on the item moved to.
TEST_F(AccessibleBus, TheTreesItemsAreItsRowsAndItsCurrentOneIsFocusedOnlyWithTheKeyboard) {
    open("Parameters");
    ProgramTree* tree = w->tree();
    const AtspiRef treeRef = bus->refFor(tree);
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItem* i = tree->topLevelItem(0); i != nullptr; i = tree->itemBelow(i)) rows.push_back(i);
    ASSERT_GT(rows.size(), 3U);
    const std::vector<AtspiRef> kids = bus->children(treeRef);
    ASSERT_EQ(kids.size(), rows.size() + 1) << "the header, then each row's item";
    EXPECT_FALSE(bus->has(kids[0], AtspiState::Showing)) << "the header is hidden";
    for (size_t r = 0; r < rows.size(); ++r) {
        const AtspiRef& item = kids[r + 1];
        const std::string text = rows[r]->text(0).toStdString();
        EXPECT_EQ(bus->name(item).toStdString(), text) << "row " << r;
        EXPECT_EQ(bus->roleName(item).toStdString(), "tree item") << text;
        EXPECT_EQ(bus->has(item, AtspiState::Expandable), rows[r]->childCount() > 0) << text;
        EXPECT_EQ(bus->has(item, AtspiState::Expanded), rows[r]->isExpanded()) << text;
    }

    auto* days = shown()->findChild<QWidget*>("txtDaysToFeed");
    ASSERT_NE(days, nullptr);
    struct Where {
        const char* name;
        QWidget* focus;
        bool inTree;
    };
    for (const Where& c : {Where{"keyboard in the tree", tree, true}, Where{"keyboard in a box", days, false},
                           Where{"keyboard back in the tree", tree, true}}) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.focus->hasFocus(); }));
        std::vector<std::string> focused;
        for (const AtspiRef& k : bus->children(treeRef))
            if (bus->has(k, AtspiState::Focused)) focused.push_back(bus->name(k).toStdString());
        const std::vector<std::string> expected =
            c.inTree ? std::vector<std::string>{tree->currentItem()->text(0).toStdString()} : std::vector<std::string>{};
        EXPECT_EQ(focused, expected);
        EXPECT_FALSE(bus->has(treeRef, AtspiState::Focused)) << "the item has the focus, not the tree";
    }

    bus->clearEvents();
    QTreeWidgetItem* before = tree->currentItem();
    ASSERT_TRUE(press(tree, Qt::Key_Down, {}, [&] { return tree->currentItem() != before && tree->hasFocus(); }));
    const std::string now = tree->currentItem()->text(0).toStdString();
    EXPECT_TRUE(bus->waitFor([&] {
        for (const AtspiEvent& e : bus->events())
            if (e.member == "StateChanged" && e.kind == "focused" && e.detail1 == 1 &&
                bus->name(e.source).toStdString() == now)
                return true;
        return false;
    })) << "the move to \"" << now << "\" is not announced on its item";
}

// A branch of the program tree opened or closed by a key is announced on its item (on the bus the
// screen reader hears), open or closed as it now is, and the item's state says the same.
TEST_F(AccessibleBus, TheTreesBranchOpenedOrClosedByAKeyIsAnnouncedOnItsItem) {
    open("Parameters");
    ProgramTree* tree = w->tree();
    QTreeWidgetItem* branch = nullptr;
    for (QTreeWidgetItem* i = tree->topLevelItem(0); i != nullptr && branch == nullptr; i = tree->itemBelow(i))
        if (i->childCount() > 0) branch = i;
    ASSERT_NE(branch, nullptr);
    tree->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }));
    tree->setCurrentItem(branch);
    const auto itemRef = [&] {
        int row = 0;
        for (QTreeWidgetItem* i = tree->topLevelItem(0); i != branch; i = tree->itemBelow(i)) ++row;
        return bus->refFor(QAccessible::queryAccessibleInterface(tree)->tableInterface()->cellAt(row, 0));
    };
    struct Case {
        const char* name;
        Qt::Key key;
        bool open;
    };
    for (const Case& c : {Case{"Left", Qt::Key_Left, false}, Case{"Right", Qt::Key_Right, true},
                          Case{"Minus", Qt::Key_Minus, false}, Case{"Plus", Qt::Key_Plus, true}}) {
        SCOPED_TRACE(c.name);
        if (branch->isExpanded() == c.open) {
            branch->setExpanded(!c.open);
            // Its own announcement is let through before listening for the key's.
            ASSERT_TRUE(bus->waitFor([&] { return bus->last("StateChanged", "expanded", c.open ? 0 : 1) != nullptr; }));
        }
        ASSERT_EQ(tree->currentItem(), branch);
        bus->clearEvents();
        ASSERT_TRUE(press(tree, c.key, {}, [&] { return branch->isExpanded() == c.open; }));
        const AtspiRef item = itemRef();
        EXPECT_TRUE(bus->waitFor([&] {
            const AtspiEvent* e = bus->last("StateChanged", "expanded", c.open ? 1 : 0);
            return e != nullptr && e->source == item;
        })) << "not announced on \"" << branch->text(0).toStdString() << "\"";
        // Once the program has answered, all it sent for the key is here: one announcement, this way.
        ASSERT_TRUE(bus->answers(item));
        int told = 0;
        for (const AtspiEvent& e : bus->events())
            if (e.member == "StateChanged" && e.kind == "expanded") {
                ++told;
                EXPECT_EQ(e.detail1, c.open ? 1 : 0) << "the other way announced";
            }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(bus->has(item, AtspiState::Expanded), c.open);
    }
}

// Controls that are no Tab stops are not called focusable, option buttons carry no access key of
// the box beside them, and the preview is a pane, not a filler.
TEST_F(AccessibleBus, FocusAndKeysAreToldOfTheControlsThatHaveThem) {
    open("Groups", 1);
    for (const char* option : {"optMilkCrudeProtein", "optMilkTrueProtein", "optCS9", "optCS5"}) {
        auto* button = shown()->findChild<QRadioButton*>(option);
        ASSERT_NE(button, nullptr) << option;
        EXPECT_EQ(bus->keyBinding(bus->refFor(button)).toStdString(), "") << option;
    }
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
        EXPECT_FALSE(bus->has(bus->refFor(tabs), AtspiState::Focusable)) << tabs->objectName().toStdString();
    open("Groups", 3);
    auto* groups = view<editors::views::GroupsView>();
    groups->button("cmdQuickView")->click();
    QApplication::processEvents();
    ASSERT_TRUE(groups->previewShowing());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const AtspiRef heard = bus->refFor(focus);
    EXPECT_NE(bus->roleName(heard).toStdString(), "filler") << focus->metaObject()->className();
    EXPECT_FALSE(bus->name(heard).isEmpty()) << focus->metaObject()->className();
}

}  // namespace
}  // namespace vesk::shell
