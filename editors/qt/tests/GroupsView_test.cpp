// The animal group screen driven as a user drives it: create a group, describe it, enter its
// ration, run it and look at a quick report; a picture of every page goes to the build tree.

#include <gtest/gtest.h>

#include <filesystem>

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

#include "../../tests/GroupsFixture.h"
#include "../../../platform/document/qt/tests/QtTestSupport.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/qt/CreateGroupView.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "quillet/Quillet.h"

namespace vesk::editors::views {
namespace {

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
    QTest::qWait(20);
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
    w.settings.CurrentInputsTab = 0;
    w.qscreen.SetUpInputs();
    GroupsView view(w.qscreen, w.qvp);
    view.resize(1100, 760);
    view.show();
    view.showState();
    QApplication::processEvents();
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

TEST(GroupsView, DecimalCommaAndEnglishUnits) {
    ensureApp();
    ViewWorld w;
    w.setMetric(false);
    w.setDecimalComma(true);
    w.addGroup("Cows");
    w.sim.CurrentGroupName = "Cows";
    w.settings.CurrentInputsTab = 3;
    w.qscreen.SetUpInputs();
    GroupsView view(w.qscreen, w.qvp);
    view.resize(1100, 760);
    view.show();
    view.showState();
    QApplication::processEvents();
    grid::qt::GridWidget* grid = view.rationGrid();
    EXPECT_EQ(cell(grid, 0, 1), "lb/d");
    EXPECT_EQ(cell(grid, rowOf(grid, "Corn Silage"), 1), "13,228");
    typeIntoCell(grid, rowOf(grid, "Grass Hay"), 1, "2,5");
    EXPECT_NEAR(w.group("Cows").QtyFed.item("Grass Hay"), 2.5 / 2.20462, 1e-5);
    save(view, "groups_ration_english_comma");
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    EXPECT_EQ(view.numericBox("txtRollingHerdAverage")->Text(), "22000 lb/yr");
    save(view, "groups_production_english_comma");
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(2).center());
    QApplication::processEvents();
    save(view, "groups_management_english_comma");
    QTest::mouseClick(view.tabs()->tabBar(), Qt::LeftButton, {}, view.tabs()->tabBar()->tabRect(0).center());
    QApplication::processEvents();
    save(view, "groups_description_english_comma");
}

}  // namespace
}  // namespace vesk::editors::views

namespace vesk::editors::views {
namespace {

TEST(GroupsView, MixByClickingNamesAndScalarFromTheList) {
    ensureApp();
    ViewWorld w;
    auto& g = w.addGroup("Cows");
    w.sim.CurrentGroupName = "Cows";
    w.settings.CurrentInputsTab = 3;
    w.qscreen.SetUpInputs();
    GroupsView view(w.qscreen, w.qvp);
    view.resize(1100, 760);
    view.show();
    view.showState();
    QApplication::processEvents();
    grid::qt::GridWidget* grid = view.rationGrid();

    QTest::mouseClick(view.button("cmdCreateMix"), Qt::LeftButton);
    EXPECT_EQ(view.button("cmdCreateMix")->text(), "Create Mix");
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

    // 90 % from the scalar list scales every quantity.
    const float silage = g.QtyFed.item("TMR - Corn Silage (M)");
    QComboBox* scalar = view.intakeScalarBox();
    const int entry = scalar->findText("90%");
    ASSERT_GE(entry, 0);
    emit scalar->activated(entry);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(g.IntakeScalar, 0.9f);
    EXPECT_FLOAT_EQ(g.QtyFed.item("TMR - Corn Silage (M)"), silage * 0.9f);
    EXPECT_EQ(scalar->currentText(), "90%");
}

}  // namespace
}  // namespace vesk::editors::views
