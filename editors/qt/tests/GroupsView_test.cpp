// The animal group screen driven as a user drives it: create a group, describe it, enter its
// ration, run it and look at a quick report; a picture of every page goes to the build tree.

#include <gtest/gtest.h>

#include <memory>

#include <filesystem>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "../../../platform/document/qt/tests/QtTestSupport.h"
#include "../../tests/GroupsFixture.h"
#include "WindowInput.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/GroupRules.h"
#include "editors/qt/CreateGroupView.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "quillet/Quillet.h"

namespace vesk::editors::views {
namespace {

namespace input = vesk::ui::qt::testing;

void ensureApp() {
    // The shared fixtures find their data relative to where they were compiled from.
    std::filesystem::current_path(VESK_BUILD_DIR);
    document::qt::testing::ensureApp();
}

void save(QWidget& w, const char* name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    ASSERT_TRUE(w.grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png"));
}

// Types into a numeric box and leaves it, as the keyboard does.
void typeInto(quillet::Quillet* box, const QString& text) {
    QLineEdit* edit = box->txtValue();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Moves to a cell of the ration grid, types a quantity and presses Enter, as the keyboard does.
void typeIntoCell(grid::qt::GridWidget* g, int row, int col, const QString& text) {
    g->setFocus();
    ASSERT_TRUE(g->grid().moveTo(row, col));
    QTest::keyClicks(g, text.left(1));
    QApplication::processEvents();
    QLineEdit* editor = g->lineEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(input::runQueued());  // the page shows the entry's results
}

int rowOf(grid::qt::GridWidget* g, const std::string& name) {
    for (int r = 1; r < g->grid().rows(); ++r)
        if (g->grid().text(r, 0) == name) return r;
    return -1;
}

std::string cell(grid::qt::GridWidget* g, int row, int col) {
    return g->grid().text(row, col);
}

struct ViewWorld : testing::GroupsWorld {
    document::ReportDocument qvp{std::make_shared<document::qt::QtTextMetrics>()};
    GroupsScreen qscreen{GroupsScreenContext{sim, settings, prompts, engine, groupsShell, ctx, qvp}};
};

// The group screen on a page of the current group, shown and active as the user meets it.
std::unique_ptr<GroupsView> openOnPage(ViewWorld& w, int page) {
    w.settings.CurrentInputsTab = static_cast<int16_t>(page);
    w.qscreen.SetUpInputs();
    auto view = std::make_unique<GroupsView>(w.qscreen, w.qvp);
    view->resize(1100, 760);
    view->showState();
    EXPECT_TRUE(input::showActive(view.get()));
    return view;
}

TEST(GroupsView, CreateDescribeFeedRunAndReport) {
    ensureApp();
    ViewWorld w;

    // Create a group from the dialog: a growing steer.
    std::vector<std::string> hooks;
    CreateGroupHooks h;
    h.renameCurrentGroup = [&] { hooks.push_back("rename"); };
    CreateGroupView dialog(w.sim, h);
    dialog.show();
    save(dialog, "groups_create_group");
    QTest::mouseClick(dialog.option(4), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCreateGroup"), Qt::LeftButton);
    ASSERT_EQ(dialog.createdName(), "Default Animal Group #2");
    EXPECT_EQ(hooks, std::vector<std::string>{"rename"});
    AnimalGroupClass& g = *w.sim.findGroup("Default Animal Group #2");
    EXPECT_EQ(g.AnimalType, "Growing/Finishing");

    // The screen shows it.
    auto shown = openOnPage(w, 0);
    GroupsView& view = *shown;
    EXPECT_EQ(view.groupList()->currentText(), "Default Animal Group #2");
    EXPECT_EQ(view.choiceBox("cboAnimalType")->currentText(), "Growing/Finishing");
    EXPECT_FALSE(view.numericBox("txtDaysPregnant")->isVisible());

    // Description: body weight and age.
    typeInto(view.numericBox("txtBodyWeight"), "350");
    typeInto(view.numericBox("txtAge"), "11");
    save(view, "groups_description");
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {},
                      view.tabs()->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    EXPECT_EQ(view.tabs()->currentIndex(), 1);
    EXPECT_EQ(g.SBW, 350);
    EXPECT_EQ(g.Age, 11);
    EXPECT_EQ(w.settings.CurrentInputsTab, 1);
    EXPECT_TRUE(view.choiceBox("cboGrade")->isVisible());
    save(view, "groups_production");

    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(2).center());
    QApplication::processEvents();
    EXPECT_EQ(view.choiceBox("cboActivity")->currentText(), "Dry Lot, 50-100 sq.ft/hd");
    save(view, "groups_management");

    // Ration: type three feeds.
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(3).center());
    QApplication::processEvents();
    grid::qt::GridWidget* grid = view.rationGrid();
    EXPECT_EQ(view.summaryLine(3)->text(), "No Ration Specified");
    typeIntoCell(grid, rowOf(grid, "Corn Silage"), 1, "4");
    typeIntoCell(grid, rowOf(grid, "Ground Corn"), 1, "3.5");
    typeIntoCell(grid, rowOf(grid, "Soybean Meal 48"), 1, "0.8");
    EXPECT_FLOAT_EQ(g.QtyFed.item("Corn Silage"), 4);
    EXPECT_FLOAT_EQ(g.QtyFed.item("Ground Corn"), 3.5f);
    EXPECT_FLOAT_EQ(g.TotalDMFed, 8.3f);
    EXPECT_EQ(cell(grid, rowOf(grid, "Totals"), 1), "8.300");
    // Runs on change: the summary lines show the results.
    EXPECT_TRUE(view.summaryLine(0)->text().startsWith("ME Allowable Gain :  "));
    EXPECT_TRUE(view.summaryLine(8)->text().startsWith("Pred. DMI :  "));
    EXPECT_GT(g.PredictedDMI, 0);
    // A refused entry leaves the cell as it was.
    typeIntoCell(grid, rowOf(grid, "Grass Hay"), 1, "x");
    EXPECT_EQ(w.prompts.lastMessage().text, "You can only enter numbers and a decimal point.");
    EXPECT_EQ(cell(grid, rowOf(grid, "Grass Hay"), 1), "0.000");
    save(view, "groups_ration");

    // Run Computations shows with re-runs off.
    w.settings.RunCompOnChange = false;
    w.qscreen.FillRationInput(g);
    view.showState();
    ASSERT_TRUE(view.button("cmdCompute")->isVisible());
    QTest::mouseClick(view.button("cmdCompute"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(g.TotalDMFed, 8.3f);

    // A quick report in the preview, then back.
    view.quickReportList()->setCurrentText("Summary Report");
    QTest::mouseClick(view.button("cmdQuickView"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(view.previewShowing());
    EXPECT_TRUE(w.qvp.finished());
    save(view, "groups_quick_report");
    QTest::mouseClick(view.button("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(view.previewShowing());
}

// A box that shows grouping reads its own grouping back: 10,000 survives the box being entered
// and left by mouse and keys, in both decimal modes and both unit systems, and a box passed
// through shows what it showed.
TEST(GroupsView, AGroupedNumberSurvivesEnteringAndLeavingItsBox) {
    ensureApp();
    struct Case {
        bool metric, comma;
        const char* shown;
    };
    for (const Case& c : {Case{true, false, "10,000 kg/yr"}, Case{false, false, "10,000 lb/yr"},
                          Case{true, true, "10000 kg/yr"}, Case{false, true, "10000 lb/yr"}}) {
        SCOPED_TRACE(c.shown);
        ViewWorld w;
        w.setMetric(c.metric);
        w.setDecimalComma(c.comma);
        AnimalGroupClass& g = w.addGroup("Cows");
        const float stored = c.metric ? 10000.0f : 10000.0f / kLbPerKg;
        g.RollingHerdAverage = stored;
        w.sim.CurrentGroupName = "Cows";
        auto shown = openOnPage(w, 1);
        GroupsView& view = *shown;
        quillet::Quillet* box = view.numericBox("txtRollingHerdAverage");
        ASSERT_EQ(box->Text().toStdString(), c.shown);

        // Edited as shown, grouping and all, which the box reads as it reads a cell.
        const std::string number = std::string(c.shown).substr(0, std::string(c.shown).find(' '));
        input::click(box->txtValue());
        EXPECT_EQ(box->Text().toStdString(), number);
        input::key(&view, Qt::Key_Tab);
        ASSERT_FALSE(box->txtValue()->hasFocus());
        EXPECT_EQ(box->Text().toStdString(), c.shown) << "passed through";
        input::key(&view, Qt::Key_Backtab);
        ASSERT_TRUE(box->txtValue()->hasFocus());
        input::key(&view, Qt::Key_Tab);
        EXPECT_EQ(w.qscreen.controls().txtRollingHerdAverage.value(), 10000.0);

        // Stored when the page is left, and shown so again.
        input::click(view.tabs()->tabBar(), view.tabs()->tabBar()->tabRect(2).center());
        EXPECT_NEAR(g.RollingHerdAverage, stored, 0.01);
        input::click(view.tabs()->tabBar(), view.tabs()->tabBar()->tabRect(1).center());
        EXPECT_EQ(box->Text().toStdString(), c.shown);
    }
}

// The control that holds the focus, under its control name (a numeric box's inner edit counts
// as the box).
std::string focusedControl() {
    QWidget* w = QApplication::focusWidget();
    while (w != nullptr && w->objectName().isEmpty()) w = w->parentWidget();
    if (w != nullptr && qobject_cast<quillet::Quillet*>(w->parentWidget())) w = w->parentWidget();
    return w ? w->objectName().toStdString() : std::string();
}

// A page reached by the page keys or by its tab: the number box that takes the keyboard on it
// (a dairy cow's Production page has no Grading System, so Rolling Herd Average comes first) is
// entered once the page is filled, and shows its number as it is edited, grouped as shown but
// without its unit; it is shown with its unit again when left. From the group list, outside the pages,
// the page keys take the keyboard onto the page too.
TEST(GroupsView, APageReachedGivesItsFirstBoxTheKeyboardAfterItsFill) {
    ensureApp();
    const struct {
        const char* from;  // the control with the keyboard on the Description page
        bool keys;         // Ctrl+PgDn, else a click on the tab
    } cases[] = {{"cboAnimalGroup", true}, {"cboAnimalType", true}, {"cboAnimalType", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.keys ? " Ctrl+PgDn" : " click"));
        ViewWorld w;
        AnimalGroupClass& g = w.addGroup("Cows");
        g.RollingHerdAverage = 10000;
        w.sim.CurrentGroupName = "Cows";
        auto shown = openOnPage(w, 0);
        GroupsView& view = *shown;
        auto* from = view.findChild<QWidget*>(c.from);
        ASSERT_NE(from, nullptr);
        from->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
        if (c.keys)
            input::key(&view, Qt::Key_PageDown, Qt::ControlModifier);
        else
            input::click(view.tabs()->tabBar(), view.tabs()->tabBar()->tabRect(1).center());
        ASSERT_EQ(view.tabs()->currentIndex(), 1);
        ASSERT_TRUE(input::runQueued());
        quillet::Quillet* box = view.numericBox("txtRollingHerdAverage");
        EXPECT_EQ(focusedControl(), "txtRollingHerdAverage");
        if (focusedControl() != "txtRollingHerdAverage") continue;
        EXPECT_EQ(box->Text().toStdString(), "10,000") << "edited as it is shown, without its unit";
        EXPECT_EQ(box->SelText().toStdString(), "10,000");
        EXPECT_EQ(w.qscreen.controls().txtRollingHerdAverage.value(), 10000.0);
        // Typing replaces the number, as on any entry.
        input::type(&view, "12000");
        input::key(&view, Qt::Key_Tab);
        EXPECT_NE(focusedControl(), "txtRollingHerdAverage");
        EXPECT_EQ(box->Text().toStdString(), "12000 kg/yr");
        input::click(view.tabs()->tabBar(), view.tabs()->tabBar()->tabRect(2).center());
        EXPECT_FLOAT_EQ(g.RollingHerdAverage, 12000);
    }
}

// Each page opened puts its controls first in the tab order and gives the focus to the first
// of them; Tab then meets them in the page's order (an option pair at its chosen button).
TEST(GroupsView, PagesOpenWithTheirTabOrderAndFirstFocus) {
    ensureApp();
    ViewWorld w;
    w.addGroup("Cows");
    w.sim.CurrentGroupName = "Cows";
    auto shown = openOnPage(w, 3);
    GroupsView& view = *shown;
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE(page);
        input::click(view.tabs()->tabBar(), view.tabs()->tabBar()->tabRect(page).center());
        ASSERT_EQ(view.tabs()->currentIndex(), page);
        std::vector<std::string> expected;
        QWidget* previous = nullptr;
        for (const auto& name : w.qscreen.tabOrder) {
            auto* control = view.findChild<QWidget*>(QString::fromStdString(name));
            ASSERT_NE(control, nullptr) << name;
            // Tab stops once in a pair of option buttons; the arrow keys move within it.
            const bool pairedOption = qobject_cast<QRadioButton*>(control) &&
                                      qobject_cast<QRadioButton*>(previous) &&
                                      previous->parentWidget() == control->parentWidget();
            std::string stop = name;
            // A pair is entered at its checked button.
            if (qobject_cast<QRadioButton*>(control))
                for (auto* option : control->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                    if (option->isChecked()) stop = option->objectName().toStdString();
            if (control->isVisible() && !pairedOption) expected.push_back(stop);
            if (control->isVisible()) previous = control;
        }
        // The page's first control has the focus; where it is hidden, the user clicks the next.
        if (w.qscreen.tabOrder.front() != expected.front()) {
            EXPECT_EQ(w.qscreen.tabOrder.front(), "cboGrade");
            input::click(
                view.findChild<quillet::Quillet*>(QString::fromStdString(expected.front()))->txtValue());
        }
        std::vector<std::string> met = {focusedControl()};
        while (met.size() < expected.size()) {
            input::key(&view, Qt::Key_Tab);
            met.push_back(focusedControl());
        }
        EXPECT_EQ(met, expected);
    }
}

// The group list's entry is the presenter's current group whichever way it was chosen: keys on
// the closed list, or a click in its open list.
TEST(GroupsView, KeysChooseTheGroupAsAClickInTheListDoes) {
    ensureApp();
    ViewWorld w;
    w.addGroup("Cows");
    w.addGroup("Heifers", "Replacement Heifer");
    w.addGroup("Steers", "Growing/Finishing");
    w.sim.CurrentGroupName = "Cows";
    auto shown = openOnPage(w, 0);
    GroupsView& view = *shown;
    QComboBox* list = view.groupList();
    const std::vector<std::string> names = {"Default Animal Group", "Cows", "Heifers", "Steers"};
    ASSERT_EQ(w.qscreen.cboAnimalGroup.entries, names);
    struct Case {
        Qt::Key key;
        const char* to;
    };
    for (const Case& c : {Case{Qt::Key_Down, "Heifers"}, Case{Qt::Key_End, "Steers"},
                          Case{Qt::Key_Up, "Heifers"}, Case{Qt::Key_Home, "Default Animal Group"},
                          Case{Qt::Key_PageDown, "Cows"}, Case{Qt::Key_S, "Steers"}}) {
        SCOPED_TRACE(c.to);
        list->setFocus();
        input::key(&view, c.key);
        EXPECT_EQ(w.sim.CurrentGroupName, c.to);
        EXPECT_EQ(list->currentText().toStdString(), c.to);
        EXPECT_EQ(view.choiceBox("cboAnimalType")->currentText().toStdString(),
                  w.sim.findGroup(c.to)->AnimalType);
    }
    // The same by mouse: open the list, click an entry.
    input::click(list);
    QAbstractItemView* popup = list->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    input::click(popup->viewport(), popup->visualRect(popup->model()->index(2, 0)).center());
    EXPECT_EQ(w.sim.CurrentGroupName, "Heifers");
    EXPECT_EQ(view.choiceBox("cboAnimalType")->currentText().toStdString(), "Replacement Heifer");

    // Any other list: the presenter holds the entry the keys chose.
    QComboBox* reports = view.quickReportList();
    reports->setFocus();
    input::key(&view, Qt::Key_End);
    EXPECT_EQ(w.qscreen.cboQuickPrint.text, reports->currentText().toStdString());
    EXPECT_EQ(w.qscreen.cboQuickPrint.text, w.qscreen.cboQuickPrint.entries.back());
}

// A click on the ration grid's current cell, then a digit: a new entry, as in a spreadsheet.
TEST(GroupsView, AClickOnTheCurrentQuantityThenADigitStartsANewEntry) {
    ensureApp();
    ViewWorld w;
    AnimalGroupClass& g = w.addGroup("Cows");
    w.sim.CurrentGroupName = "Cows";
    auto shown = openOnPage(w, 3);
    GroupsView& view = *shown;
    grid::qt::GridWidget* grid = view.rationGrid();
    const int row = rowOf(grid, "Grass Hay");
    ASSERT_EQ(cell(grid, row, 1), "0.000");
    input::click(grid->viewport(), grid->cellRect(row, 1).center());  // the cell becomes current
    input::click(grid->viewport(), grid->cellRect(row, 1).center());  // and opens, its text selected
    input::type(&view, "9");
    input::key(&view, Qt::Key_Return);
    EXPECT_FLOAT_EQ(g.QtyFed.item("Grass Hay"), 9);
    EXPECT_EQ(cell(grid, row, 1), "9.000");
}

TEST(GroupsView, DecimalCommaAndEnglishUnits) {
    ensureApp();
    ViewWorld w;
    w.setMetric(false);
    w.setDecimalComma(true);
    w.addGroup("Cows");
    w.sim.CurrentGroupName = "Cows";
    auto shown = openOnPage(w, 3);
    GroupsView& view = *shown;
    grid::qt::GridWidget* grid = view.rationGrid();
    EXPECT_EQ(cell(grid, 0, 1), "lb/d");
    EXPECT_EQ(cell(grid, rowOf(grid, "Corn Silage"), 1), "13,228");
    typeIntoCell(grid, rowOf(grid, "Grass Hay"), 1, "2,5");
    EXPECT_NEAR(w.group("Cows").QtyFed.item("Grass Hay"), 2.5 / 2.20462, 1e-5);
    save(view, "groups_ration_english_comma");
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    // The keyboard comes along from the grid onto the page's first box, which is edited without
    // its unit and shows it again once left.
    quillet::Quillet* herd = view.numericBox("txtRollingHerdAverage");
    ASSERT_EQ(focusedControl(), "txtRollingHerdAverage");
    // The herd average the group holds, in pounds: no whole number of them.
    EXPECT_EQ(herd->Text(), "21999,9");
    input::key(&view, Qt::Key_Tab);
    EXPECT_EQ(herd->Text(), "21999,9 lb/yr");
    save(view, "groups_production_english_comma");
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(2).center());
    QApplication::processEvents();
    save(view, "groups_management_english_comma");
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(0).center());
    QApplication::processEvents();
    save(view, "groups_description_english_comma");
}

// Numbers typed by keys on the group screen, with the decimal-comma option off and on: a number
// box ends with the number every grid reads ("1 200" is 1200; with the decimal comma "1.250" is
// 1250 and "3.8" is 3.8), or refuses the text in the words every grid uses, keeping its number;
// the ration grid reads "1 200" whole (above its limit) and refuses "1 20" in those words.
TEST(GroupsView, ANumberTypedByKeysIsReadAsEveryGridReadsIt) {
    ensureApp();
    const struct {
        bool comma;
        const char* box;
        const char* typed;
        const char* shown;
        float AnimalGroupClass::*field;
        float stored;
        const char* why;  // the refusal, or nullptr
    } boxCases[] = {
        {false, "txtRollingHerdAverage", "1 200", "1200 kg/yr", &AnimalGroupClass::RollingHerdAverage, 1200, nullptr},
        {true, "txtRollingHerdAverage", "1 200", "1200 kg/yr", &AnimalGroupClass::RollingHerdAverage, 1200, nullptr},
        {true, "txtRollingHerdAverage", "1.250", "1250 kg/yr", &AnimalGroupClass::RollingHerdAverage, 1250, nullptr},
        {true, "txtMilkFat", "3.8", "3,80 (%)", &AnimalGroupClass::MilkFat, 3.8f, nullptr},
        {true, "txtMilkFat", "3,8", "3,80 (%)", &AnimalGroupClass::MilkFat, 3.8f, nullptr},
        {false, "txtMilkFat", "3.8", "3.80 (%)", &AnimalGroupClass::MilkFat, 3.8f, nullptr},
        {true, "txtMilkFat", "0.250", "0,25 (%)", &AnimalGroupClass::MilkFat, 0.25f, nullptr},
        {false, "txtMilkFat", "3,8", nullptr, &AnimalGroupClass::MilkFat, 0,
         "\"3,8\" is not a number: a comma only separates thousands, as in 1,200. Type the decimal point as \".\"."},
        {true, "txtMilkFat", "1 20", nullptr, &AnimalGroupClass::MilkFat, 0,
         "\"1 20\" is not a number: a blank only separates thousands, as in 1 200."},
    };
    for (const auto& c : boxCases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed + (c.comma ? ", option on" : ", option off"));
        ViewWorld w;
        w.setMetric(true);
        w.setDecimalComma(c.comma);
        AnimalGroupClass& g = w.addGroup("Cows");
        w.sim.CurrentGroupName = "Cows";
        const float before = g.*c.field;
        auto shown = openOnPage(w, 1);
        GroupsView& view = *shown;
        quillet::Quillet* box = view.numericBox(c.box);
        const QString kept = box->Text();
        input::click(box->txtValue());
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
        input::type(&view, c.typed);
        input::key(&view, Qt::Key_Tab);
        if (c.why != nullptr) {
            EXPECT_EQ(w.prompts.lastMessage().text, c.why);
            EXPECT_TRUE(box->txtValue()->hasFocus());
            input::key(&view, Qt::Key_Tab);
            EXPECT_EQ(box->Text(), kept);
        } else {
            EXPECT_EQ(box->Text().toStdString(), c.shown);
        }
        input::click(view.tabs()->tabBar(), view.tabs()->tabBar()->tabRect(2).center());
        EXPECT_FLOAT_EQ(g.*c.field, c.why != nullptr ? before : c.stored);
    }
    const struct {
        const char* typed;
        const char* why;
    } rationCases[] = {{"1 200", "No more than 100 kg/d of a feed can be fed."},
                       {"1 20", "\"1 20\" is not a number: a blank only separates thousands, as in 1 200."}};
    for (const bool comma : {false, true}) {
        for (const auto& c : rationCases) {
            SCOPED_TRACE(std::string(c.typed) + (comma ? ", option on" : ", option off"));
            ViewWorld w;
            w.setMetric(true);
            w.setDecimalComma(comma);
            AnimalGroupClass& g = w.addGroup("Cows");
            w.sim.CurrentGroupName = "Cows";
            auto shown = openOnPage(w, 3);
            grid::qt::GridWidget* grid = shown->rationGrid();
            const int row = rowOf(grid, "Grass Hay");
            typeIntoCell(grid, row, 1, c.typed);
            EXPECT_EQ(w.prompts.lastMessage().text, c.why);
            EXPECT_FLOAT_EQ(g.QtyFed.item("Grass Hay"), 0);
        }
    }
}

}  // namespace
}  // namespace vesk::editors::views

namespace vesk::editors::views {
namespace {

// Presses `k` until the named control has the focus; false when it never comes.
bool keyUntilFocused(QWidget& view, const std::string& name, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    for (int i = 0; i < 40 && focusedControl() != name; ++i) input::key(&view, k, mods);
    return focusedControl() == name;
}

// Define Mix by keys alone: the button by Tab, the rows by Shift+Space and Shift+Down in the
// grid, which leaves by Ctrl+Tab; the mix is made of the rows chosen.
TEST(GroupsView, MixByKeysAlone) {
    ensureApp();
    ViewWorld w;
    auto& g = w.addGroup("Cows");
    w.feed(g, {{"Corn Silage", 6}, {"Ground Corn", 4}, {"Soybean Meal 48", 1}});
    w.sim.CurrentGroupName = "Cows";
    auto shown = openOnPage(w, 3);
    GroupsView& view = *shown;
    grid::qt::GridWidget* grid = view.rationGrid();
    ASSERT_EQ(rowOf(grid, "Soybean Meal 48"), rowOf(grid, "Ground Corn") + 1);

    ASSERT_TRUE(keyUntilFocused(view, "grdRation", Qt::Key_Tab));
    input::key(&view, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(keyUntilFocused(view, "cmdCreateMix", Qt::Key_Tab));
    input::key(&view, Qt::Key_Space);
    EXPECT_EQ(w.prompts.lastMessage().title, "Define New Mix");
    EXPECT_EQ(view.button("cmdCreateMix")->text(), "Create &Mix");

    ASSERT_TRUE(keyUntilFocused(view, "grdRation", Qt::Key_Backtab, Qt::ShiftModifier));
    input::key(&view, Qt::Key_Home, Qt::ControlModifier);
    const auto downTo = [&](const char* name) {
        while (grid->grid().row() < rowOf(grid, name)) input::key(&view, Qt::Key_Down);
    };
    downTo("Corn Silage");
    input::key(&view, Qt::Key_Space, Qt::ShiftModifier);
    downTo("Ground Corn");
    input::key(&view, Qt::Key_Down, Qt::ShiftModifier);
    for (const char* name : {"Corn Silage", "Ground Corn", "Soybean Meal 48"})
        EXPECT_TRUE(w.qscreen.grid.highlighted(rowOf(grid, name))) << name;
    EXPECT_FALSE(w.qscreen.grid.highlighted(rowOf(grid, "Grass Hay")));
    EXPECT_EQ(grid->editor(), nullptr);
    save(view, "groups_define_mix_by_keys");

    input::key(&view, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(focusedControl(), "grdRation");
    ASSERT_TRUE(keyUntilFocused(view, "cmdCreateMix", Qt::Key_Tab));
    w.prompts.queueInput(std::string("TMR"));
    input::key(&view, Qt::Key_Space);
    QApplication::processEvents();
    const MixClass* mix = w.sim.findMix("TMR");
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->NumMixFds, 3);
    EXPECT_EQ(cell(grid, rowOf(grid, "TMR"), 1), "11.000");
}

TEST(GroupsView, MixByClickingNamesAndScalarFromTheList) {
    ensureApp();
    ViewWorld w;
    auto& g = w.addGroup("Cows");
    w.sim.CurrentGroupName = "Cows";
    auto shown = openOnPage(w, 3);
    GroupsView& view = *shown;
    grid::qt::GridWidget* grid = view.rationGrid();

    QTest::mouseClick(view.button("cmdCreateMix"), Qt::LeftButton);
    EXPECT_EQ(view.button("cmdCreateMix")->text(), "Create &Mix");
    for (const char* name : {"Corn Silage", "Ground Corn"}) {
        const QRect r = grid->cellRect(rowOf(grid, name), 0);
        ASSERT_FALSE(r.isEmpty()) << name;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    EXPECT_TRUE(w.qscreen.grid.highlighted(rowOf(grid, "Corn Silage")));
    save(view, "groups_define_mix_selection");
    w.prompts.queueInput(std::string("TMR"));
    QTest::mouseClick(view.button("cmdCreateMix"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(w.sim.findMix("TMR"), nullptr);
    const int mixRow = rowOf(grid, "TMR");
    ASSERT_GT(mixRow, 0);
    EXPECT_EQ(cell(grid, mixRow, 1), "8.000");
    save(view, "groups_ration_with_mix");

    // 90 % clicked in the scalar list scales every quantity; the Down key then takes 95 %.
    ASSERT_TRUE(input::showActive(&view));
    const float silage = g.QtyFed.item("TMR - Corn Silage (M)");
    QComboBox* scalar = view.intakeScalarBox();
    const int entry = scalar->findText("90%");
    ASSERT_GE(entry, 0);
    input::click(scalar, QPoint(scalar->width() - 6, scalar->height() / 2));
    QAbstractItemView* popup = scalar->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    popup->scrollTo(popup->model()->index(entry, 0));
    input::click(popup->viewport(), popup->visualRect(popup->model()->index(entry, 0)).center());
    EXPECT_FLOAT_EQ(g.IntakeScalar, 0.9f);
    EXPECT_FLOAT_EQ(g.QtyFed.item("TMR - Corn Silage (M)"), silage * 0.9f);
    EXPECT_EQ(scalar->currentText(), "90%");
    input::key(&view, Qt::Key_Down);
    EXPECT_EQ(scalar->currentText(), "95%");
    EXPECT_FLOAT_EQ(g.IntakeScalar, 0.95f);
    EXPECT_EQ(w.qscreen.cboIntakeScalar, "95%");
}

}  // namespace
}  // namespace vesk::editors::views
