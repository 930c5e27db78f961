// What an assistive tool hears of the program's screens and dialogs, read from the accessibility
// tree of the running views: every control that takes the focus has a name, and its name is not
// its value (a combo box is called by its label, never by the entry it shows); controls are
// told in the role they play (the Summary Results slots are buttons, Edit Inputs is a window of
// its own); the rows chosen for a mix read as selected.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ProgramPlaces.h"
#include "WindowInput.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/frmOptimizer.h"
#include "shell/qt/frmOptions.h"
#include "simulation/Defaults.h"
#include "ui/qt/Labels.h"

namespace vesk::shell {
namespace {

namespace input = vesk::ui::qt::testing;
using ::testing::IsEmpty;

std::string describe(QObject* o) {
    std::string what = o->metaObject()->className();
    if (!o->objectName().isEmpty()) return what + " " + o->objectName().toStdString();
    // An unnamed control is told by the nearest named control holding it.
    for (QObject* p = o->parent(); p != nullptr; p = p->parent())
        if (!p->objectName().isEmpty()) return what + " in " + p->objectName().toStdString();
    return what;
}

// Each focusable control of the tree below `i` (and of `extra`) that is unnamed or named by its
// value, once each.
void listUnheard(QAccessibleInterface* i, std::set<QObject*>& seen, std::vector<std::string>& out, int depth = 0) {
    if (i == nullptr || !i->isValid() || depth > 60) return;
    const QAccessible::State state = i->state();
    if (state.invisible) return;  // a hidden page, a closed list
    QObject* o = i->object();
    if (o != nullptr && !seen.insert(o).second) return;
    // A control that hands its focus on (a tab control to its tabs) is never the one heard.
    auto* w = qobject_cast<QWidget*>(o);
    if (w != nullptr && state.focusable && w->focusProxy() == nullptr) {
        const QString name = i->text(QAccessible::Name).trimmed();
        const QString value = i->text(QAccessible::Value).trimmed();
        // Qt gives a list, tree or table its name for every text it is asked.
        const QAccessible::Role role = i->role();
        const bool hasValue = role != QAccessible::List && role != QAccessible::Tree && role != QAccessible::Table;
        if (name.isEmpty())
            out.push_back(describe(o) + ": no name");
        else if (hasValue && name == value)
            out.push_back(describe(o) + ": named by its value \"" + value.toStdString() + "\"");
    }
    // A grid's cells are not controls of their own: they are read as the table's.
    if (i->role() == QAccessible::Table) return;
    for (int c = 0; c < i->childCount(); ++c) listUnheard(i->child(c), seen, out, depth + 1);
}

std::vector<std::string> unheard(QWidget* window) {
    std::vector<std::string> out;
    std::set<QObject*> seen;
    listUnheard(QAccessible::queryAccessibleInterface(window), seen, out);
    // The controls the tree leaves out (an open grid editor) are read when they take the focus.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || seen.count(w)) continue;
        listUnheard(QAccessible::queryAccessibleInterface(w), seen, out, 60);
    }
    return out;
}

using AccessibleNames = testing::ProgramPlaces;

TEST_F(AccessibleNames, EveryFocusableControlHasANameThatIsNotItsValue) {
    const auto read = [](const std::string& what, QWidget* window, bool) {
        EXPECT_THAT(unheard(window), IsEmpty()) << what;
    };
    visitScreens(read);
    visitDialogs(read);
}

// What a screen reader calls the control of `i`: the labels that name it and do not hold it (a
// buddy label, not the frame it sits in), else its own name.
QString heardName(QAccessibleInterface* i) {
    QStringList labels;
    for (const auto& [label, relation] : i->relations(QAccessible::Label)) {
        bool holds = false;
        for (QAccessibleInterface* p = i->parent(); p != nullptr && !holds; p = p->parent())
            holds = p->object() == label->object();
        if (!holds) labels << label->text(QAccessible::Name);
    }
    return (labels.isEmpty() ? i->text(QAccessible::Name) : labels.join(' ')).simplified();
}

// The name a screen reader gives the option group of the radio button `i`: the label that names
// it, else the name of the nearest frame or pane holding it that has one.
QString heardGroup(QAccessibleInterface* i) {
    const auto labels = i->relations(QAccessible::Label);
    if (!labels.isEmpty()) return labels.front().first->text(QAccessible::Name).simplified();
    for (QAccessibleInterface* p = i->parent(); p != nullptr; p = p->parent()) {
        const QAccessible::Role role = p->role();
        if (role != QAccessible::Grouping && role != QAccessible::Pane && role != QAccessible::Client) continue;
        const QString name = heardName(p);
        if (!name.isEmpty()) return name;
    }
    return {};
}

// The focusable controls shown under `i` (a grid's cells are the table's), each once.
void listFocusable(QAccessibleInterface* i, std::set<QObject*>& seen, std::vector<QAccessibleInterface*>& out,
                   int depth = 0) {
    if (i == nullptr || !i->isValid() || depth > 60 || i->state().invisible) return;
    QObject* o = i->object();
    if (o != nullptr && !seen.insert(o).second) return;
    auto* w = qobject_cast<QWidget*>(o);
    if (w != nullptr && i->state().focusable && w->focusProxy() == nullptr) out.push_back(i);
    if (i->role() == QAccessible::Table) return;
    for (int c = 0; c < i->childCount(); ++c) listFocusable(i->child(c), seen, out, depth + 1);
}

// Controls of `window` that a screen reader calls by the same name, option buttons it says with no
// group, and captioned frames it calls by another caption than their own (Qt names a frame inside
// another by the outer one's caption).
std::vector<std::string> heardAlike(QWidget* window) {
    std::vector<QAccessibleInterface*> controls;
    std::set<QObject*> seen;
    listFocusable(QAccessible::queryAccessibleInterface(window), seen, controls);
    std::map<QString, std::vector<std::string>> byName;
    std::vector<std::string> out;
    for (QAccessibleInterface* i : controls) {
        // A tab bar is heard by the tab it is on, not by its name.
        if (i->role() != QAccessible::PageTabList) byName[heardName(i)].push_back(describe(i->object()));
        if (i->role() == QAccessible::RadioButton && heardGroup(i).isEmpty())
            out.push_back(describe(i->object()) + ": option group without a name");
    }
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        const QString caption = vesk::ui::qt::captionText(frame->title());
        if (!frame->isVisible() || caption.isEmpty()) continue;
        const QString heard = heardName(QAccessible::queryAccessibleInterface(frame));
        if (heard != caption)
            out.push_back(describe(frame) + " \"" + caption.toStdString() + "\": heard \"" + heard.toStdString() + "\"");
    }
    for (const auto& [name, alike] : byName) {
        if (alike.size() < 2) continue;
        std::string line = "\"" + name.toStdString() + "\":";
        for (const std::string& d : alike) line += " " + d + ";";
        out.push_back(line);
    }
    return out;
}

TEST_F(AccessibleNames, ControlsOptionGroupsAndFramesAreHeardByTheirOwnNames) {
    const auto read = [](const std::string& what, QWidget* window, bool) {
        EXPECT_THAT(heardAlike(window), IsEmpty()) << what;
    };
    visitScreens(read);
    visitDialogs(read);
}

// A combo box says what it is for as its name and the entry it shows as its value, also where
// its label is a caption of the screen and where it is edited in a text box of its own.
TEST_F(AccessibleNames, AComboIsCalledByItsLabelAndShowsItsEntryAsItsValue) {
    struct Case {
        const char* screen;
        int page;
        const char* combo;
        const char* name;
    };
    const Case cases[] = {
        {"Groups", 0, "cboAnimalGroup", "Animal Group"},
        {"Groups", 0, "cboAnimalType", "Animal Type"},
        {"Groups", 3, "cboIntakeScalar", "Intake Scalar"},
        {"Groups", 3, "cboQuickPrint", "Quick Report"},
        {"Options", 1, "cboHeaderFontSize", "Header / Footer Font Size"},
        {"Options", 1, "cboBodyFontSize", "Body Font Size"},
        {"Options", 1, "cboHeaderFont", "Header / Footer"},
    };
    for (const Case& c : cases) {
        open(c.screen, c.page);
        auto* combo = shown()->findChild<QComboBox*>(c.combo);
        ASSERT_NE(combo, nullptr) << c.combo;
        ASSERT_FALSE(combo->currentText().isEmpty()) << c.combo;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(combo);
        EXPECT_EQ(i->role(), QAccessible::ComboBox) << c.combo;
        EXPECT_EQ(i->text(QAccessible::Name).toStdString(), c.name) << c.combo;
        EXPECT_EQ(i->text(QAccessible::Value), combo->currentText()) << c.combo;
        // The entries are its first child, the text box (if any) its second, as Qt gives them.
        ASSERT_GE(i->childCount(), 1) << c.combo;
        EXPECT_EQ(i->child(0)->object(), combo->view()) << c.combo;
        if (QLineEdit* box = combo->lineEdit()) {
            ASSERT_EQ(i->childCount(), 2) << c.combo;
            EXPECT_EQ(i->child(1)->object(), box) << c.combo;
            EXPECT_EQ(i->indexOfChild(i->child(1)), 1) << c.combo;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name).toStdString(), c.name)
                << c.combo;
        }
    }
}

TEST_F(AccessibleNames, ControlsAreToldInTheRoleTheyPlay) {
    // The Summary Results slots are buttons; the current one is held down, not ticked.
    open("Options", 0);
    auto* options = view<screens::frmOptions>();
    ASSERT_NE(options, nullptr);
    int current = -1;
    for (int i = 0; i < 9; ++i) {
        QAccessibleInterface* slot = QAccessible::queryAccessibleInterface(options->cmdSumRes[i]);
        EXPECT_EQ(slot->role(), QAccessible::Button) << i;
        EXPECT_FALSE(slot->state().checkable) << i;
        EXPECT_TRUE(slot->text(QAccessible::Name).startsWith(QString("Slot %1, ").arg(i + 1)))
            << slot->text(QAccessible::Name).toStdString();
        if (slot->state().pressed) current = i;
        EXPECT_EQ(slot->state().pressed, options->cmdSumRes[i]->isChecked()) << i;
    }
    EXPECT_GE(current, 0);

    // Edit Inputs is a window of its own, named by its title.
    Screen* inputs = w->screen(ScreenKind::Inputs);
    inputs->refill();
    showWindow(*inputs->widget());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(inputs->widget());
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), "Edit Inputs");
    world.prompts.queueAnswer(ui::Answer::OK);
    inputs->widget()->close();

    // The step search's status line is read from the main window's status bar: the screen's
    // copy of it is kept aside. The progress bars are named.
    open("Optimizer", 1);
    auto* optimizer = view<optimizer_ui::qt::frmOptimizer>();
    ASSERT_NE(optimizer, nullptr);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(optimizer->lblStatus);
    optimizer->lblStatus->setText("Step search: 12 rations run, 3 skipped");
    EXPECT_TRUE(status->state().invisible);
    EXPECT_EQ(status->text(QAccessible::Name), "Optimizer status");
    for (QProgressBar* bar : optimizer->findChildren<QProgressBar*>())
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name).isEmpty());
}

// Rows chosen for a new mix (Shift+Space on the ration grid) read as selected, and no longer
// once chosen again.
TEST_F(AccessibleNames, RowsChosenForAMixReadAsSelected) {
    open("Groups", 3);
    auto* groups = view<editors::views::GroupsView>();
    grid::qt::GridWidget* grid = groups->rationGrid();
    world.prompts.queueAnswer(ui::Answer::OK);  // "Highlight the feeds you wish to comprise your mix"
    groups->button("cmdCreateMix")->click();
    QApplication::processEvents();
    input::click(grid->viewport(), grid->cellRect(1, 1).center());
    ASSERT_EQ(grid->grid().row(), 1);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    const int cols = grid->grid().cols();
    const auto selected = [&](int row, int col) { return table->child(row * cols + col)->state().selected; };
    EXPECT_FALSE(selected(1, 2));
    input::key(grid, Qt::Key_Space, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(selected(1, 2)) << "chosen";
    EXPECT_EQ(table->tableInterface()->selectedCellCount(), cols - 1);
    input::key(grid, Qt::Key_Space, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_FALSE(selected(1, 2)) << "given up";
}

}  // namespace
}  // namespace vesk::shell
