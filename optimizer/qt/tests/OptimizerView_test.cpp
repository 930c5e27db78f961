// The Optimizer screen driven as a user drives it, with real clicks and keys: a linear run, a
// failed run, a cancelled step search, the constraint grid's editing, and constraints chosen by
// dragging. Screenshots go into the build tree.

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "QtTestSupport.h"
#include "ScreenWorld.h"
#include "document/qt/QtTextMetrics.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/OptimizerView.h"
#include "simulation/Helpers.h"

namespace vesk::optimizer_ui::qt {
namespace {

using grid::qt::GridWidget;

class OptimizerViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { document::qt::testing::ensureApp(); }
    void SetUp() override {
        view = std::make_unique<OptimizerView>(*s.f);
        view->resize(1100, 760);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override { view.reset(); }

    void click(GridWidget* g, int row, int col) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
    }
    // Keys go where the user's keys would: the open editor, else the grid.
    static QWidget* keys(GridWidget* g) { return g->editor() ? g->editor() : static_cast<QWidget*>(g); }
    void type(GridWidget* g, int row, int col, const QString& text) {
        click(g, row, col);
        // A press on the current cell opens its editor on the old text: type over all of it.
        if (g->lineEditor() != nullptr) g->lineEditor()->selectAll();
        for (QChar ch : text) QTest::keyClicks(keys(g), QString(ch));
        QTest::keyClick(keys(g), Qt::Key_Return);
    }
    void waitForRun() {
        QTRY_VERIFY_WITH_TIMEOUT(!view->jobRunning(), 60000);
    }
    void shoot(const char* name) {
        QDir().mkpath(VESK_SCREENSHOTS);
        view->grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
    }
    std::vector<float> ration() const { return s.ration(); }

    testing::ScreenWorld s{true, std::make_shared<document::qt::QtTextMetrics>()};
    std::unique_ptr<OptimizerView> view;
};

TEST_F(OptimizerViewTest, ARunFromTheButtonAppliesTheRation) {
    const std::vector<float> before = ration();
    shoot("optimizer-linear-before");
    QTest::mouseClick(view->cmdLPOptimize, Qt::LeftButton);
    waitForRun();
    ASSERT_FALSE(s.prompts.messages().empty());
    EXPECT_EQ(s.prompts.messages()[0].title, "Optimizer Successful");
    EXPECT_NE(ration(), before);
    EXPECT_EQ(s.f->grdLPFeeds.text(13, 0), "Total");
    EXPECT_TRUE(view->cmdLPOptimize->isEnabled());
    EXPECT_FALSE(view->cmdLPCancel->isVisible());
    shoot("optimizer-linear-ration-found");
    view->lpTabs->setCurrentIndex(1);
    shoot("optimizer-linear-constraints");
}

TEST_F(OptimizerViewTest, AFailedRunSaysSoAndKeepsTheRation) {
    const std::vector<float> before = ration();
    type(view->grdLPFeeds, 1, 2, "40");
    type(view->grdLPFeeds, 3, 2, "40");
    ASSERT_EQ(s.f->grdLPFeeds.text(3, 2), "40.00");
    QTest::mouseClick(view->cmdLPOptimize, Qt::LeftButton);
    waitForRun();
    EXPECT_EQ(s.prompts.lastMessage().title, "No Feasible Solution");
    EXPECT_EQ(ration(), before);
    shoot("optimizer-linear-no-solution");
}

TEST_F(OptimizerViewTest, EditingTheConstraintGridWithMouseAndKeys) {
    view->lpTabs->setCurrentIndex(1);
    GridWidget* g = view->grdLPConstraints;
    type(g, 2, 4, "120");
    EXPECT_EQ(s.f->grdLPConstraints.text(2, 4), "120%");
    // An upper factor below the lower one is refused with its message; Escape drops it.
    type(g, 2, 4, "50");
    EXPECT_EQ(s.prompts.lastMessage().title, "Invalid Upper Factor");
    QTest::keyClick(keys(g), Qt::Key_Escape);
    EXPECT_EQ(s.f->grdLPConstraints.text(2, 4), "120%");
    // The calcium row's box, ticked with the mouse and with Space: out of use and back.
    click(g, 10, 0);
    if (s.f->grdLPConstraints.checked(10, 0)) QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 3), "0%");
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 4), "9999%");
    shoot("optimizer-linear-constraints-edited");
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 3), "90%");
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 4), "150%");
}

TEST_F(OptimizerViewTest, AStepSearchCanBeCancelledAndHoldsOtherInputMeanwhile) {
    view->optTabs->setCurrentIndex(1);
    ASSERT_EQ(s.f->currentTab(), 1);
    s.f->searchThreads = 2;
    // Choose a constraint by dropping it from the list on the grid.
    QMimeData mime;
    mime.setText("constraint-list:MEI");
    QWidget* port = view->grdConstraints->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(port, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(port, &drop);
    ASSERT_EQ(s.f->numBFConstraints(), 1);
    EXPECT_EQ(view->lstConstraints->count(), 28);
    // Five feeds over eleven amounts, too little of them for the intake asked, so that no ration
    // is found and the search skips nothing: long enough to cancel.
    GridWidget* g = view->grdFeeds;
    for (int row : {1, 2, 4, 5, 6}) {
        type(g, row, 2, "0");
        type(g, row, 3, "1");
        type(g, row, 4, "0.1");
    }
    const std::vector<float> before = ration();
    s.prompts.queueAnswer(ui::Answer::OK);
    QTest::mouseClick(view->cmdOptimize, Qt::LeftButton);
    ASSERT_TRUE(view->jobRunning());
    EXPECT_TRUE(view->cmdCancel->isVisible());
    EXPECT_TRUE(view->optimizationProgress->isVisible());
    QTest::qWait(300);
    shoot("optimizer-search-running");
    // Other controls take no input while the search runs.
    QTest::mouseClick(view->optTabs->tabBar(), Qt::LeftButton, {}, view->optTabs->tabBar()->tabRect(0).center());
    EXPECT_EQ(s.f->currentTab(), 1);
    QTest::mouseClick(view->cmdCancel, Qt::LeftButton);
    waitForRun();
    EXPECT_EQ(s.prompts.lastMessage().text, "Optimizer Cancelled.");
    EXPECT_EQ(ration(), before);
    EXPECT_FALSE(view->cmdCancel->isVisible());
    EXPECT_TRUE(view->cmdOptimize->isVisible());
}

TEST_F(OptimizerViewTest, AStepSearchFindsARationWithTheKeyboardChosenConstraint) {
    view->optTabs->setCurrentIndex(1);
    view->lstConstraints->setFocus();
    view->lstConstraints->setCurrentRow(22);  // "MEI"
    ASSERT_EQ(view->lstConstraints->currentItem()->text(), "MEI");
    QTest::keyClick(view->lstConstraints, Qt::Key_Return);
    ASSERT_EQ(s.f->numBFConstraints(), 1);
    GridWidget* g = view->grdFeeds;
    type(g, 4, 2, "4");
    type(g, 4, 4, "0.5");
    s.prompts.queueAnswer(ui::Answer::OK);
    QTest::mouseClick(view->cmdOptimize, Qt::LeftButton);
    waitForRun();
    EXPECT_NE(s.f->grdConstraints.text(1, 4), "N/A");
    EXPECT_NE(s.f->grdFeeds.text(4, 1), "N/A");
    shoot("optimizer-search-found");
}

}  // namespace
}  // namespace vesk::optimizer_ui::qt
