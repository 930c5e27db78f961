// The Optimizer screen driven as a user drives it: clicks and keys sent to the top-level window,
// as X delivers them, so the window routes them to the control under the pointer or with the
// focus. A linear run, a failed run, the constraint grid's editing, step searches stopped with
// Cancel, Escape and the window's close, constraints chosen by dragging and by the keyboard, the
// constraint list's current row kept by the presenter.
// Screenshots go into the build tree at 1366x768 and at 200 %.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "document/qt/QtTextMetrics.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/frmOptimizer.h"
#include "optimizer/ModelRun.h"
#include "simulation/Helpers.h"

namespace vesk::optimizer_ui::qt {
namespace {

using grid::qt::GridWidget;

// One application for the run, never destroyed (Qt's globals go first at exit); offscreen unless
// the run gives a display (the Xvfb runs).
void ensureApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "optimizer_view_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class OptimizerViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void SetUp() override {
        view = std::make_unique<frmOptimizer>(*s.f);
        view->resize(1366, 768);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    void TearDown() override { view.reset(); }

    QWindow* window() const { return view->windowHandle(); }
    // A click at a point of a control, sent to the window it lies in.
    void clickAt(QWidget* w, QPoint p) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, w->mapTo(view.get(), p));
    }
    void click(QWidget* w) { clickAt(w, w->rect().center()); }
    void click(GridWidget* g, int row, int col) { clickAt(g->viewport(), g->cellRect(row, col).center()); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(window(), k, m); }
    void typeKeys(const QString& text) {
        for (QChar ch : text) QTest::keyClick(window(), ch.toLatin1());
    }
    void type(GridWidget* g, int row, int col, const QString& text) {
        click(g, row, col);
        // A press on the current cell opens its editor on the old text: type over all of it.
        if (g->lineEditor() != nullptr) key(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
        key(Qt::Key_Return);
    }
    // QTest's QTRY macros report to QTest, not to this test: wait with qWaitFor and check here.
    void waitForRun() { ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning(); }, 60000)); }
    void shoot(const char* name) {
        QDir().mkpath(VESK_SCREENSHOTS);
        view->grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
        // The same screen at 200 %: half the room in logical pixels, drawn at twice the density.
        const QSize normal = view->size();
        view->resize(normal / 2);
        QCoreApplication::processEvents();
        QPixmap doubled(view->size() * 2);
        doubled.setDevicePixelRatio(2);
        doubled.fill(Qt::white);
        view->render(&doubled);
        doubled.save(QString(VESK_SCREENSHOTS) + "/" + name + "-200.png");
        view->resize(normal);
        QCoreApplication::processEvents();
    }
    std::vector<float> ration() const { return s.ration(); }

    // A constraint chosen by dropping it from the list on the grid.
    void dropConstraint(const char* name) {
        QMimeData mime;
        mime.setText(QString("constraint-list:") + name);
        QWidget* port = view->grdConstraints->viewport();
        QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(port, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(port, &drop);
    }
    // A search of five feeds over eleven amounts each: far longer than any test waits.
    void startLongSearch() {
        clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(1).center());
        ASSERT_EQ(s.f->currentTab(), 1);
        s.f->searchThreads = 4;
        dropConstraint("MEI");
        ASSERT_EQ(s.f->numBFConstraints(), 1);
        // Five feeds over eleven amounts, too little of them for the intake asked, so that no
        // ration is found and the search skips nothing.
        GridWidget* g = view->grdFeeds;
        for (int row : {1, 2, 4, 5, 6}) {
            type(g, row, 2, "0");
            type(g, row, 3, "1");
            type(g, row, 4, "0.1");
        }
        ASSERT_EQ(s.f->grdFeeds.text(6, 3), "1.00");
        s.prompts.queueAnswer(ui::Answer::OK);
        click(view->cmdOptimize);
        ASSERT_TRUE(view->jobRunning());
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.f->progressFraction() > 0; }, 10000));
    }
    // The run stops long before its end and says it was cancelled (the limit only guards a hang).
    void expectStopped() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->jobRunning(); }, 60000));
        EXPECT_EQ(s.prompts.lastMessage().text, "Optimizer Cancelled.");
        EXPECT_LT(s.f->progressFraction(), 0.5);
    }

    testing::ScreenWorld s{true, std::make_shared<document::qt::QtTextMetrics>()};
    std::unique_ptr<frmOptimizer> view;
};

TEST_F(OptimizerViewTest, ARunFromTheButtonAppliesTheRation) {
    const std::vector<float> before = ration();
    shoot("optimizer-linear-before");
    click(view->cmdLPOptimize);
    waitForRun();
    ASSERT_FALSE(s.prompts.messages().empty());
    EXPECT_EQ(s.prompts.messages()[0].title, "Optimizer Successful");
    EXPECT_NE(ration(), before);
    EXPECT_EQ(s.f->grdLPFeeds.text(13, 0), "Total");
    EXPECT_TRUE(view->cmdLPOptimize->isEnabled());
    EXPECT_FALSE(view->cmdLPCancel->isVisible());
    shoot("optimizer-linear-ration-found");
    clickAt(view->lpTabs->tabBar(), view->lpTabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(s.f->lpSubTab(), 1);
    shoot("optimizer-linear-constraints");
}

TEST_F(OptimizerViewTest, WhileALinearRunWorksOnlyItsCancelTakesInput) {
    // The run's state, held: the presenter has started it and the view shows it.
    auto job = s.f->cmdLPOptimize_Click();
    ASSERT_TRUE(job.has_value());
    view->refresh();
    EXPECT_TRUE(view->cmdLPCancel->isVisible());
    EXPECT_TRUE(view->cmdLPCancel->isEnabled());
    const std::vector<QWidget*> others{view->cmdLPOptimize, view->cmdLPReset,       view->cmdEditRation,
                                       view->grdLPFeeds,    view->grdLPConstraints, view->cboLPAnimalGroup,
                                       view->optSingleRun,  view->optCurrentDiet,   view->cboFeedVariation,
                                       view->optTabs->tabBar(), view->lpTabs->tabBar()};
    for (QWidget* w : others)
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // A click on the Single Run option changes nothing.
    const bool single = s.f->singleRun();
    click(view->optSingleRun);
    EXPECT_EQ(s.f->singleRun(), single);
    click(view->cmdLPCancel);
    job->work();
    job->finish();
    EXPECT_EQ(s.prompts.lastMessage().text, "Optimizer Cancelled.");
    view->refresh();
    EXPECT_TRUE(view->cmdLPOptimize->isEnabled());
    EXPECT_TRUE(view->grdLPFeeds->isEnabled());
}

TEST_F(OptimizerViewTest, AFailedRunSaysSoAndKeepsTheRation) {
    const std::vector<float> before = ration();
    type(view->grdLPFeeds, 1, 2, "40");
    type(view->grdLPFeeds, 3, 2, "40 kg");
    ASSERT_EQ(s.f->grdLPFeeds.text(3, 2), "40.00");
    click(view->cmdLPOptimize);
    waitForRun();
    EXPECT_EQ(s.prompts.lastMessage().title, "No Feasible Solution");
    EXPECT_EQ(ration(), before);
    shoot("optimizer-linear-no-solution");
}

TEST_F(OptimizerViewTest, EditingTheConstraintGridWithMouseAndKeys) {
    clickAt(view->lpTabs->tabBar(), view->lpTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(view->lpTabs->currentIndex(), 1);
    GridWidget* g = view->grdLPConstraints;
    type(g, 2, 4, "120");
    EXPECT_EQ(s.f->grdLPConstraints.text(2, 4), "120%");
    // An upper factor below the lower one is refused with its message; Escape drops it.
    type(g, 2, 4, "50");
    EXPECT_EQ(s.prompts.lastMessage().title, "Invalid Upper Factor");
    key(Qt::Key_Escape);
    EXPECT_EQ(s.f->grdLPConstraints.text(2, 4), "120%");
    // The calcium row's box, ticked with the mouse and with Space: out of use and back.
    click(g, 10, 0);
    if (s.f->grdLPConstraints.checked(10, 0)) key(Qt::Key_Space);
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 3), "0%");
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 4), "9999%");
    shoot("optimizer-linear-constraints-edited");
    key(Qt::Key_Space);
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 3), "90%");
    EXPECT_EQ(s.f->grdLPConstraints.text(10, 4), "150%");
}

TEST_F(OptimizerViewTest, CancelClickedOnTheWindowStopsARunningSearch) {
    const std::vector<float> before = ration();
    startLongSearch();
    EXPECT_TRUE(view->cmdCancel->isVisible());
    EXPECT_TRUE(view->optimizationProgress->isVisible());
    shoot("optimizer-search-running");
    // The other controls take no input meanwhile: the tab bar stays, the grids are off.
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(0).center());
    EXPECT_EQ(s.f->currentTab(), 1);
    EXPECT_FALSE(view->grdFeeds->isEnabled());
    EXPECT_FALSE(view->lstConstraints->isEnabled());
    EXPECT_FALSE(view->cboAnimalGroup->isEnabled());
    click(view->cmdCancel);
    expectStopped();
    EXPECT_EQ(ration(), before);
    EXPECT_FALSE(view->cmdCancel->isVisible());
    EXPECT_TRUE(view->cmdOptimize->isVisible());
    EXPECT_TRUE(view->grdFeeds->isEnabled());
}

TEST_F(OptimizerViewTest, EscapeStopsARunningSearch) {
    startLongSearch();
    key(Qt::Key_Escape);
    expectStopped();
}

TEST_F(OptimizerViewTest, ClosingTheWindowStopsARunningSearch) {
    startLongSearch();
    // As the window manager asks: the close reaches the window.
    window()->close();
    EXPECT_FALSE(view->isVisible());
    expectStopped();
}

TEST_F(OptimizerViewTest, LeavingTheScreenStopsARunningSearch) {
    startLongSearch();
    view->stopJob();
    EXPECT_FALSE(view->jobRunning());
    EXPECT_FALSE(s.f->running());
    EXPECT_EQ(s.prompts.lastMessage().text, "Optimizer Cancelled.");
}

TEST_F(OptimizerViewTest, AStepSearchFindsARationWithTheKeyboardChosenConstraint) {
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(s.f->currentTab(), 1);
    // "MEI" chosen from the list with the keyboard: Home, then Down to it, then Return.
    click(view->lstConstraints);
    key(Qt::Key_Home);
    for (int i = 0; i < 22; ++i) key(Qt::Key_Down);
    ASSERT_EQ(view->lstConstraints->currentItem()->text(), "MEI");
    key(Qt::Key_Return);
    ASSERT_EQ(s.f->numBFConstraints(), 1);
    GridWidget* g = view->grdFeeds;
    type(g, 4, 2, "4");
    type(g, 4, 4, "0.5");
    EXPECT_EQ(s.f->grdFeeds.text(4, 2), "4.00");
    s.prompts.queueAnswer(ui::Answer::OK);
    click(view->cmdOptimize);
    waitForRun();
    // The Final column holds the best ration's own value, its feed amount the amount found.
    EXPECT_EQ(s.f->grdConstraints.text(1, 4), General::FormatValue(s.cow->MEI, "0.00", s.w.settings));
    EXPECT_EQ(s.f->grdFeeds.text(4, 1), General::FormatValue(s.cow->QtyFed.item(4), "0.00", s.w.settings));
    shoot("optimizer-search-found");
}

// A chosen constraint's Min and Max are typed as the feed grid's are: typing replaces the text, F2
// and a double click edit it in place, Return stores it with two decimals, Escape leaves the cell
// as it was; a non-number, a Min above the Max and a Max below the Min are refused with the cell
// keeping its text; Name, Units, Final and the empty row open no editor. The bounds typed stay
// through the Linear tab and back.
TEST_F(OptimizerViewTest, ConstraintBoundsAreTypedAsTheFeedGridsAre) {
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(s.f->currentTab(), 1);
    dropConstraint("MEI");
    ASSERT_EQ(s.f->numBFConstraints(), 1);
    GridWidget* g = view->grdConstraints;
    const grid::Grid& c = s.f->grdConstraints;
    const auto dclick = [&](int row, int col) {
        QTest::mouseDClick(window(), Qt::LeftButton, {}, g->viewport()->mapTo(view.get(), g->cellRect(row, col).center()));
    };

    // Typing replaces the Min; Return stores it.
    click(g, 1, 2);
    typeKeys("45");
    ASSERT_NE(g->lineEditor(), nullptr);
    EXPECT_EQ(g->lineEditor()->text(), "45");
    key(Qt::Key_Return);
    EXPECT_EQ(g->editor(), nullptr);
    EXPECT_EQ(c.text(1, 2), "45.00");
    // F2 edits the Max in place: the end of its text kept, a digit added before its decimals.
    click(g, 1, 3);
    const std::string max = c.text(1, 3);
    key(Qt::Key_F2);
    ASSERT_NE(g->lineEditor(), nullptr);
    EXPECT_EQ(g->lineEditor()->text().toStdString(), max);
    key(Qt::Key_Home);
    typeKeys("1");
    key(Qt::Key_Return);
    EXPECT_EQ(c.text(1, 3), "1" + max);
    // A double click edits in place too.
    click(g, 1, 3);
    dclick(1, 3);
    ASSERT_NE(g->lineEditor(), nullptr);
    key(Qt::Key_A, Qt::ControlModifier);
    typeKeys("90.5");
    key(Qt::Key_Return);
    EXPECT_EQ(c.text(1, 3), "90.50");

    // Refusals keep the editor open on the typed text and the cell as it was; Escape ends them.
    const struct {
        const char* what;
        int col;
        const char* typed;
    } refused[] = {{"not a number", 3, "high"}, {"a Min above the Max", 2, "91"}, {"a Max below the Min", 3, "44"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        click(g, 1, r.col);
        const std::string before = c.text(1, r.col);
        typeKeys(r.typed);
        key(Qt::Key_Return);
        ASSERT_NE(g->lineEditor(), nullptr);
        EXPECT_EQ(g->lineEditor()->text(), r.typed);
        EXPECT_EQ(c.text(1, r.col), before);
        EXPECT_EQ(c.row(), 1);
        key(Qt::Key_Escape);
        EXPECT_EQ(g->editor(), nullptr);
        EXPECT_EQ(c.text(1, r.col), before);
    }
    // Escape from an entry the grid would take.
    click(g, 1, 2);
    typeKeys("50");
    key(Qt::Key_Escape);
    EXPECT_EQ(c.text(1, 2), "45.00");
    shoot("optimizer-search-constraint-typed");

    // The program's cells: the row's Name, Units and Final, and the empty row.
    for (const auto& [row, col] : {std::pair{1, 0}, {1, 1}, {1, 4}, {2, 2}, {2, 3}}) {
        SCOPED_TRACE(::testing::Message() << "cell " << row << "," << col);
        const std::string before = c.text(row, col);
        click(g, row, col);
        typeKeys("5");
        EXPECT_EQ(g->editor(), nullptr);
        key(Qt::Key_F2);
        EXPECT_EQ(g->editor(), nullptr);
        dclick(row, col);
        EXPECT_EQ(g->editor(), nullptr);
        EXPECT_EQ(c.text(row, col), before);
    }

    // The Linear tab and back: the bounds typed are there still.
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(0).center());
    ASSERT_EQ(s.f->currentTab(), 0);
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(s.f->currentTab(), 1);
    EXPECT_EQ(c.text(1, 2), "45.00");
    EXPECT_EQ(c.text(1, 3), "90.50");

    // Delete in a Min empties the cell for a new entry, as in every grid, and keeps the constraint;
    // on the row's name it gives the constraint back to the list.
    click(g, 1, 2);
    key(Qt::Key_Delete);
    ASSERT_NE(g->lineEditor(), nullptr);
    EXPECT_EQ(g->lineEditor()->text(), "");
    key(Qt::Key_Escape);
    EXPECT_EQ(c.text(1, 2), "45.00");
    EXPECT_EQ(s.f->numBFConstraints(), 1);
    click(g, 1, 0);
    key(Qt::Key_Delete);
    EXPECT_EQ(s.f->numBFConstraints(), 0);
    EXPECT_EQ(s.f->lstConstraints().back(), "MEI");
}

// Bounds typed by keys are what the search keeps its result within: here a MEI above what the
// present ration gives by more than the 10 % the program fills in, so the search feeds more ground
// corn than the cheapest ration, which the filled-in bounds would have taken.
TEST_F(OptimizerViewTest, TheRunKeepsTheResultWithinTheTypedBounds) {
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(s.f->currentTab(), 1);
    dropConstraint("MEI");
    ASSERT_EQ(s.f->numBFConstraints(), 1);
    const grid::Grid& c = s.f->grdConstraints;
    const int corn = 4;
    ASSERT_EQ(s.f->grdFeeds.text(corn, 0), "Ground Corn");
    ASSERT_EQ(s.f->grdFeeds.text(corn, 2), "5.00");
    const auto read = [&](const std::string& text) { return std::stod(text); };
    const double filledMin = read(c.text(1, 2)), filledMax = read(c.text(1, 3));

    // The MEI of each amount of ground corn searched, 5 to 9 kg.
    std::vector<float> mei;
    for (int kg = 5; kg <= 9; ++kg) {
        Simulation copy = Optimization::ScratchSimulation(s.w.sim, s.cow->Name);
        copy.findGroup(s.cow->Name)->QtyFed.item(corn) = static_cast<float>(kg);
        ASSERT_EQ(General::GroupOutputComputations(copy, s.w.settings, s.w.engine, s.cow->Name, ""), "OK");
        mei.push_back(copy.findGroup(s.cow->Name)->MEI);
    }
    ASSERT_GE(mei[0], filledMin);
    ASSERT_LE(mei[0], filledMax) << "the filled-in bounds take the present ration, the cheapest";
    // A Min between the first amount above the filled-in Max and the one before it.
    size_t first = 1;
    while (first < mei.size() && mei[first] <= filledMax) ++first;
    ASSERT_LT(first, mei.size()) << "no amount gives a MEI above the filled-in Max";
    const double low = std::max<double>(mei[first - 1], filledMax);
    const std::string typedMin = General::FormatValue((low + mei[first]) / 2, "0.00", s.w.settings);
    ASSERT_GT(read(typedMin), low);
    ASSERT_LT(read(typedMin), mei[first]);

    GridWidget* r = view->grdFeeds;
    type(r, corn, 3, "9");
    type(r, corn, 4, "1");
    ASSERT_EQ(s.f->grdFeeds.text(corn, 4), "1.0");
    GridWidget* g = view->grdConstraints;
    type(g, 1, 3, "999");
    type(g, 1, 2, QString::fromStdString(typedMin));
    ASSERT_EQ(c.text(1, 2), typedMin);
    ASSERT_EQ(c.text(1, 3), "999.00");
    s.prompts.queueAnswer(ui::Answer::OK);
    click(view->cmdOptimize);
    waitForRun();
    ASSERT_EQ(s.prompts.messages().size(), 1u) << s.prompts.lastMessage().text;
    EXPECT_EQ(s.cow->QtyFed.item(corn), 5.0f + static_cast<float>(first));
    EXPECT_GE(s.cow->MEI, read(typedMin));
    EXPECT_GT(s.cow->MEI, filledMax) << "outside the bounds the program filled in";
    EXPECT_GE(read(c.text(1, 4)), read(typedMin));
    EXPECT_LE(read(c.text(1, 4)), 999.0);
    EXPECT_EQ(c.text(1, 2), typedMin);
    shoot("optimizer-search-typed-bounds-found");
}

// The search's outcome, which the status bar shows, is in the screen too, for a screen reader to
// read (what it hears is checked under an accessibility bus, in OptimizerStatusAccessible_test).
TEST_F(OptimizerViewTest, TheSearchsOutcomeIsShownInTheScreen) {
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(s.f->currentTab(), 1);
    dropConstraint("MEI");
    type(view->grdFeeds, 4, 2, "4");
    type(view->grdFeeds, 4, 4, "0.5");
    s.prompts.queueAnswer(ui::Answer::OK);
    click(view->cmdOptimize);
    waitForRun();
    const QString status = QString::fromStdString(s.shell.status);
    ASSERT_TRUE(status.startsWith("Step search: ")) << status.toStdString();
    EXPECT_TRUE(status.contains("$/d per head")) << status.toStdString();
    EXPECT_EQ(view->lblStatus->text(), status);
    EXPECT_TRUE(view->lblStatus->isVisible());
    shoot("optimizer-search-status");
}

// The constraint list's current row is the presenter's whichever way it moves (keys, clicks,
// a constraint chosen, a run, a change of the list from code), and Enter takes that row.
TEST_F(OptimizerViewTest, TheConstraintListShowsThePresentersRow) {
    clickAt(view->optTabs->tabBar(), view->optTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(s.f->currentTab(), 1);
    QListWidget* list = view->lstConstraints;
    const auto shows = [&](int row) {
        EXPECT_EQ(s.f->constraintListRow(), row);
        EXPECT_EQ(list->currentRow(), row);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text().toStdString(), s.f->listedConstraint());
    };
    clickAt(list->viewport(), list->visualItemRect(list->item(2)).center());
    shows(2);
    const int last = list->count() - 1;
    // A page key moves by as many rows as the list shows: where to depends on the list's height.
    const int page = -1;
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Home, 0},      {Qt::Key_Down, 1},       {Qt::Key_End, last}, {Qt::Key_Up, last - 1},
                 {Qt::Key_PageUp, page}, {Qt::Key_PageDown, page}, {Qt::Key_Home, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        const int before = s.f->constraintListRow();
        key(step.key);
        if (step.row != page) {
            shows(step.row);
        } else {
            shows(list->currentRow());
            EXPECT_NE(s.f->constraintListRow(), before);
        }
    }
    // "MEI" chosen by the keys: the row then holds the constraint after it.
    const auto& names = s.f->lstConstraints();
    const int mei = static_cast<int>(std::find(names.begin(), names.end(), "MEI") - names.begin());
    for (int i = 0; i < mei; ++i) key(Qt::Key_Down);
    shows(mei);
    const std::string next = names[static_cast<size_t>(mei) + 1];
    key(Qt::Key_Return);
    ASSERT_EQ(s.f->numBFConstraints(), 1);
    EXPECT_EQ(s.f->bfConstraints()[0].Name, "MEI");
    shows(mei);
    EXPECT_EQ(s.f->listedConstraint(), next);
    key(Qt::Key_Down);
    shows(mei + 1);

    // A run redraws the screen: the row is still the presenter's.
    GridWidget* g = view->grdFeeds;
    type(g, 4, 2, "4");
    type(g, 4, 4, "0.5");
    s.prompts.queueAnswer(ui::Answer::OK);
    click(view->cmdOptimize);
    waitForRun();
    EXPECT_EQ(s.f->grdConstraints.text(1, 4), General::FormatValue(s.cow->MEI, "0.00", s.w.settings));
    shows(mei + 1);
    // The list changed from code: the constraint given back goes last, the row stays.
    s.f->DropOnConstraintList(1);
    ASSERT_EQ(s.f->lstConstraints().back(), "MEI");
    shows(mei + 1);
    s.f->setConstraintListRow(0);
    view->refresh();
    shows(0);
    // Back into the list on its current row, which the click keeps; the keys go on from there.
    clickAt(list->viewport(), list->visualItemRect(list->currentItem()).center());
    shows(0);
    key(Qt::Key_Down);
    shows(1);
}

}  // namespace
}  // namespace vesk::optimizer_ui::qt
