// The group screen's ration grid read as assistive tools read it, on an X display: the
// accessibility tree holds the cells the screen shows, with the feeds as row headers.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTabWidget>

#include <array>
#include <functional>

#include "../../tests/GroupsFixture.h"
#include "../../../platform/document/qt/tests/ScreenTestSupport.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"

namespace vesk::editors::views {
namespace {

QString name(QAccessibleInterface* i) {
    return i ? i->text(QAccessible::Name) : QStringLiteral("<none>");
}

// The interface of `object` found by walking down the tree from `from`.
QAccessibleInterface* findInTree(QAccessibleInterface* from, QObject* object, int depth = 0) {
    if (!from || depth > 40) return nullptr;
    if (from->object() == object) return from;
    for (int i = 0; i < from->childCount(); ++i) {
        QAccessibleInterface* child = from->child(i);
        if (!child || !child->object()) continue;  // cells and the like hold no widgets
        if (QAccessibleInterface* found = findInTree(child, object, depth + 1)) return found;
    }
    return nullptr;
}

struct AccessibleWorld : testing::GroupsWorld {
    document::ReportDocument qvp{std::make_shared<document::qt::QtTextMetrics>()};
    GroupsScreen qscreen{GroupsScreenContext{sim, settings, prompts, engine, groupsShell, ctx, qvp},
                         std::make_shared<document::qt::QtTextMetrics>()};
};

TEST(GroupsAccessible, TheRationGridReadsAsTheScreenShowsIt) {
    std::filesystem::current_path(VESK_BUILD_DIR);  // where the shared fixtures find their data
    document::qt::testing::ensureApp();
    AccessibleWorld w;
    w.addGroup("Early Lactation", "Lactating Dairy Cow");
    w.sim.CurrentGroupName = "Early Lactation";
    w.settings.CurrentInputsTab = 3;
    w.qscreen.SetUpInputs();
    GroupsView view(w.qscreen, w.qvp);
    view.showState();
    ASSERT_TRUE(document::qt::testing::showWindow(view, {1366, 768}));
    ASSERT_EQ(view.tabs()->currentIndex(), 3);
    grid::qt::GridWidget* gridView = view.rationGrid();
    const RationGrid& shown = w.qscreen.grid;

    // The grid is in the window's tree, as a table.
    QAccessibleInterface* table = findInTree(QAccessible::queryAccessibleInterface(&view), gridView);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Ration List");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    const grid::Grid& g = gridView->grid();
    ASSERT_EQ(cells->rowCount(), shown.rows() - g.fixedRows());
    // The feed names are a column of row headers, so a row read whole says whose it is.
    ASSERT_EQ(cells->columnCount(), 3);

    // Every cell as the presenter filled it, each row under its feed; the empty row above the
    // totals is called blank by its header.
    int fed = 0, blank = 0;
    for (int r = 0; r < cells->rowCount(); ++r) {
        const int row = r + g.fixedRows();
        EXPECT_EQ(cells->rowDescription(r).toStdString(), shown.text(row, 0)) << row;
        const bool empty = shown.row(row) == std::array<std::string, 3>{};
        blank += empty;
        for (int c = 0; c < cells->columnCount(); ++c) {
            const int col = c;
            QAccessibleInterface* cell = cells->cellAt(r, c);
            ASSERT_NE(cell, nullptr) << row << "," << col;
            EXPECT_EQ(name(cell).toStdString(), empty && col == 0 ? "blank" : shown.text(row, col))
                << row << "," << col;
            ASSERT_EQ(cell->tableCellInterface()->rowHeaderCells().size(), 1);
            EXPECT_EQ(name(cell->tableCellInterface()->rowHeaderCells()[0]).toStdString(),
                      empty ? "blank" : shown.text(row, 0));
        }
        if (shown.text(row, 0) == "Corn Silage") {
            EXPECT_NE(shown.text(row, 1), "0.000");
            ++fed;
        }
    }
    EXPECT_EQ(fed, 1);
    EXPECT_EQ(blank, 1);
    for (int c = 0; c < cells->columnCount(); ++c)
        EXPECT_EQ(cells->columnDescription(c).toStdString(), shown.text(0, c)) << c;

    // The current cell, and what is typed into it, as the screen shows them.
    int silage = -1;
    for (int r = 1; r < shown.rows(); ++r)
        if (shown.text(r, 0) == "Corn Silage") silage = r;
    ASSERT_GT(silage, 0);
    // A click on the first quantity, then down the column with the keyboard.
    document::qt::testing::click(gridView->viewport(), gridView->cellRect(g.fixedRows(), 1).center());
    while (g.row() < silage) {
        const int before = g.row();
        document::qt::testing::key(gridView, Qt::Key_Down);
        ASSERT_GT(g.row(), before);
    }
    ASSERT_EQ(g.row(), silage);
    ASSERT_EQ(g.col(), 1);
    QAccessibleInterface* current = table->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, cells->cellAt(silage - g.fixedRows(), 1));
    EXPECT_TRUE(current->state().focused);
    EXPECT_EQ(name(current).toStdString(), shown.text(silage, 1));
    document::qt::testing::type(gridView, "7");
    ASSERT_TRUE(g.editing());
    EXPECT_EQ(name(table->focusChild()), "7");
    document::qt::testing::key(gridView->editor(), Qt::Key_Return);
    EXPECT_FALSE(g.editing());
    EXPECT_FLOAT_EQ(w.current().QtyFed.item("Corn Silage"), 7);
    EXPECT_EQ(name(cells->cellAt(silage - g.fixedRows(), 1)).toStdString(), shown.text(silage, 1));
    EXPECT_EQ(shown.text(silage, 1).substr(0, 1), "7");
}

}  // namespace
}  // namespace vesk::editors::views
