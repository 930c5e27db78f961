// The program's own screens and windows on a small display: Parameters, every Options page, the
// Reports screen and its preview, both Optimizer pages, and the splash, About, download and report
// headers windows. No label, button, combo or edit box is narrower or shorter than its text; at
// 100 % every control shows without scrolling; at any scale every button can be reached and
// every window lies on the screen. CTest runs this on a 1366 x 768 display at 100 % and a
// 2560 x 1440 display at 200 % (VESK_XVFB_SCREEN, QT_SCALE_FACTOR); the screenshots are named
// after the scale.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "ScreenFit.h"
#include "ShellTestSupport.h"
#include "TextFit.h"
#include "model/GroupOutput.h"
#include "../../../model/tests/EngineFixtures.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/frmOptimizer.h"
#include "quillet/Quillet.h"
#include "reports/qt/frmReports.h"
#include "reports/qt/frmReportText.h"
#include "shell/DocumentOpener.h"
#include "shell/WebUpdatePresenter.h"
#include "shell/qt/ShellWindows.h"
#include "simulation/Defaults.h"
#include "ui/qt/QtPrompts.h"
#include "ui/qt/WindowFrame.h"

namespace vesk::shell {
namespace {

using ui::qt::testing::clippedTexts;
using ui::qt::testing::reachableRect;
using ui::qt::testing::roomFor;
using ui::qt::testing::showLongestItems;
using ui::qt::testing::wholeInView;

double scale() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

QString shot(const QString& what) {
    QDir().mkpath(VESK_SCREENSHOTS);
    return QString("%1/fit-%2-%3.png").arg(VESK_SCREENSHOTS, what).arg(qRound(scale() * 100));
}

// Every button the user may need, in the controls a window shows.
std::vector<QAbstractButton*> buttonsOf(QWidget* root) {
    std::vector<QAbstractButton*> out;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->inherits("QTabBar") || qobject_cast<QTabBar*>(b->parentWidget())) continue;
        // Scroll bar and header buttons belong to their views.
        bool inView = false;
        for (QWidget* p = b->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p)) inView = true;
        if (!inView) out.push_back(b);
    }
    return out;
}

// The controls a user sets: buttons and boxes, combo boxes, number boxes.
std::vector<QWidget*> inputsOf(QWidget* root) {
    std::vector<QWidget*> out;
    for (QAbstractButton* b : buttonsOf(root)) out.push_back(b);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QComboBox*>(w) || qobject_cast<quillet::Quillet*>(w))) continue;
        out.push_back(w);
    }
    return out;
}

// The checks every screen and window passes: texts fit their controls; every button is in view
// without scrolling, and every button, combo and number box can be brought whole into view: none
// is laid out wider or taller than the room it has.
void expectFits(QWidget* controls, QWidget* window, const QString& what) {
    SCOPED_TRACE(what.toStdString());
    QCoreApplication::processEvents();
    for (const std::string& c : clippedTexts(controls)) ADD_FAILURE() << c;
    // The longest choice of each combo box fits as well.
    showLongestItems(controls, {"cboHeaderFont", "cboBodyFont"});
    QCoreApplication::processEvents();
    for (const std::string& c : clippedTexts(controls)) ADD_FAILURE() << "longest item: " << c;
    // The picture as the screen opens: scrolled to its top left.
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->isAncestorOf(controls)) continue;
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
    EXPECT_TRUE(window->grab().save(shot(what)));
    // The part of the window on the screen.
    const QRect area = window->screen()->availableGeometry();
    const QRect onScreen = QRect(window->mapFromGlobal(area.topLeft()), area.size()) & window->rect();
    for (QAbstractButton* b : buttonsOf(controls)) {
        const std::string name = b->objectName().isEmpty() ? b->text().toStdString() : b->objectName().toStdString();
        EXPECT_TRUE(wholeInView(b, window)) << name << " is out of view";
        // A control wider than the room the window has for it is seen as far as that room goes.
        const QRect seen = reachableRect(b, window) & onScreen;
        const QSize room = (roomFor(b, window) & onScreen).size();
        EXPECT_TRUE(seen.size() == b->size().boundedTo(room))
            << name << " cannot be scrolled into view: " << seen.width() << "x" << seen.height() << " of it on the screen";
    }

    for (QWidget* c : inputsOf(controls)) {
        const QRect seen = reachableRect(c, window) & onScreen;
        EXPECT_EQ(seen.size(), c->size()) << c->objectName().toStdString() << " is not seen whole: " << seen.width()
                                          << "x" << seen.height() << " of " << c->width() << "x" << c->height();
    }

    // Made as small as it goes, the window squashes no control below its text either.
    const QSize size = window->size();
    window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
    QCoreApplication::processEvents();
    for (const std::string& c : clippedTexts(controls)) ADD_FAILURE() << "smallest window: " << c;
    EXPECT_TRUE(window->grab().save(shot(what + "-smallest")));
    window->resize(size);
    QCoreApplication::processEvents();
}

bool framed(const QWidget& w) { return !(w.windowFlags() & Qt::FramelessWindowHint); }

// Shows a window and waits until the window manager has placed it in its frame.
void showWindow(QWidget& w) {
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    if (framed(w) && qEnvironmentVariableIsSet("VESK_XVFB_WM")) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ui::qt::knownFrame(w).isNull(); }));
    }
    QCoreApplication::processEvents();
}

// A whole window on the screen's free area.
void expectOnScreen(QWidget* w) {
    const QRect area = w->screen()->availableGeometry();
    const QRect r = ui::qt::framedGeometry(*w);
    EXPECT_TRUE(area.contains(r)) << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                  << r.width() << "x" << r.height() << " on " << area.width() << "x" << area.height();
}

struct ScreenFit : ::testing::Test {
    ScreenFit() {
        world.registry = ScreenRegistry();
        registerScreens(world.registry);
        world.registry.hooks = {};  // no splash, no network
        world.settings().ShowReportOptions = false;
        MainWindow& w = world.start();
        fillSimulation();
        w.SetUpTree();
        // Each test enters its screen afresh, filled from this simulation.
        EXPECT_EQ(w.MoveTo("Feeds"), "OK");
        // A window saved larger than this screen, fitted to it at start.
        ProgramSettings& s = world.settings();
        s.MainWindowState = 0;
        s.MainWindowLeft = s.MainWindowTop = 0;
        s.MainWindowWidth = 3200 * 15;
        s.MainWindowHeight = 2000 * 15;
        w.presenter().applyStoredPlacement();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Under a window manager the checks see its real frame.
        if (qEnvironmentVariableIsSet("VESK_XVFB_WM")) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !ui::qt::knownFrame(w).isNull(); }));
        }
        QCoreApplication::processEvents();
    }

    // Feeds from the engine tests and groups with long names, each fed and evaluated, so lists,
    // combos and grids hold what a user has in them.
    void fillSimulation() {
        Simulation& sim = world.sim();
        sim.MetricUnits = true;
        sim.DryMatterBasis = true;
        FeedCollection feeds = vesk::testing::loadFeeds();
        for (auto it = feeds.begin(); it != feeds.end(); ++it) sim.addFeed(*it);
        for (auto [name, type] : {std::pair{"Early Lactation Holsteins Pen 4", "Lactating Dairy Cow"},
                                  std::pair{"Replacement Heifers 300 kg", "Replacement Heifer"},
                                  std::pair{"Growing/Finishing Steers", "Growing/Finishing"}}) {
            auto g = General::DefaultAnimalGroup(sim);
            g->Name = name;
            General::SetDefaultsByAnimalType(*g, type);
            g->QtyFed.item("Corn Silage") = 8, g->QtyFed.item("Alfalfa Haylage") = 4;
            g->QtyFed.item("Ground Corn") = 4, g->QtyFed.item("Soybean Meal 48") = 1.5f;
            sim.AnimalGroupsCollection.add(g, name);
            General::GroupOutputComputations(sim, world.settings(), world.program->state.engine, name, "");
        }
        sim.CurrentGroupName = "Early Lactation Holsteins Pen 4";
    }

    QWidget* show(const char* screen) {
        MainWindow& w = *world.window;
        EXPECT_EQ(w.MoveTo(screen), "OK");
        QCoreApplication::processEvents();
        QWidget* view = w.findChild<QWidget*>(screen);
        EXPECT_NE(view, nullptr) << screen;
        return view;
    }

    testing::ShellWorld world;
};

TEST_F(ScreenFit, TheWindowAndItsStatusBarAreOnTheScreen) {
    MainWindow& w = *world.window;
    expectOnScreen(&w);
    const QRect status(w.statusBar()->mapTo(&w, QPoint(0, 0)), w.statusBar()->size());
    EXPECT_TRUE(w.rect().contains(status));
}

TEST_F(ScreenFit, Parameters) {
    QWidget* view = show("Parameters");
    ASSERT_NE(view, nullptr);
    expectFits(view, world.window.get(), "parameters");
}

TEST_F(ScreenFit, EveryOptionsPage) {
    QWidget* view = show("Options");
    ASSERT_NE(view, nullptr);
    auto* tabs = view->findChild<QTabWidget*>("OptionTabs");
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        expectFits(view, world.window.get(), QString("options-%1").arg(page + 1));
    }
    // The advanced options of the last page, as a user who asked for them sees them.
    world.settings().ShowAdvancedOptions = true;
    world.window->MoveTo("Parameters");
    view = show("Options");
    tabs->setCurrentIndex(tabs->count() - 1);
    expectFits(view, world.window.get(), "options-advanced");
    // The page scrolled to its lowest tick box, as a user brings it into view.
    auto* ostrel = view->findChild<QWidget*>("chkUseOstrel");
    ASSERT_NE(ostrel, nullptr);
    reachableRect(ostrel, world.window.get());
    EXPECT_TRUE(world.window->grab().save(shot("options-advanced-scrolled")));
}

TEST_F(ScreenFit, ReportsAndThePreview) {
    QWidget* view = show("Reports");
    ASSERT_NE(view, nullptr);
    auto* reports = dynamic_cast<reports::ui::frmReports*>(view);
    ASSERT_NE(reports, nullptr);
    expectFits(view, world.window.get(), "reports");
    // The headers dialog over the main window, then the preview of two reports.
    world.settings().ShowReportOptions = true;
    reports->setReportTextRunner([&](reports::ui::frmReportText& d) {
        showWindow(d);
        expectFits(&d, &d, "report-headers");
        expectOnScreen(&d);
        d.accept();
        return int(QDialog::Accepted);
    });
    reports->lstGrpReportComp->item(0)->setCheckState(Qt::Checked);
    reports->lstGrpReportComp->item(1)->setCheckState(Qt::Checked);
    QWidget* top = world.window.get();
    // Keys and focus go to the active window.
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    const auto clickOn = [top](QWidget* b) {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, b->mapTo(top, b->rect().center()));
    };
    clickOn(reports->cmdPrintPreview);
    ASSERT_TRUE(reports->presenter().previewShown());
    // The user is taken into the preview, and back to View Report by its Return.
    auto* previewPane = reports->findChild<QWidget*>("vp");
    ASSERT_NE(previewPane, nullptr);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus != nullptr && previewPane->parentWidget()->isAncestorOf(focus));
    expectFits(view, world.window.get(), "reports-preview");
    auto* back = reports->findChild<QPushButton*>("cmdCancel");
    ASSERT_NE(back, nullptr);
    clickOn(back);
    ASSERT_FALSE(reports->presenter().previewShown());
    EXPECT_EQ(QApplication::focusWidget(), reports->cmdPrintPreview)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

TEST_F(ScreenFit, BothOptimizerPages) {
    world.settings().ShowIterativeOptimizer = true;
    QWidget* view = show("Optimizer");
    ASSERT_NE(view, nullptr);
    auto* optimizer = view->findChild<optimizer_ui::qt::frmOptimizer*>();
    if (optimizer == nullptr) optimizer = dynamic_cast<optimizer_ui::qt::frmOptimizer*>(view);
    ASSERT_NE(optimizer, nullptr);
    expectFits(view, world.window.get(), "optimizer-linear");
    // Assistive tools name each grid.
    for (auto* g : optimizer->findChildren<grid::qt::GridWidget*>())
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(g)->text(QAccessible::Name).isEmpty());
    optimizer->lpTabs->setCurrentIndex(1);
    expectFits(view, world.window.get(), "optimizer-linear-constraints");
    if (optimizer->optTabs->isTabVisible(1)) {
        optimizer->optTabs->setCurrentIndex(1);
        expectFits(view, world.window.get(), "optimizer-search");
    }
}

// The open and save dialogs as the prompts set them up: on the screen, their buttons in view.
TEST_F(ScreenFit, FileDialogs) {
    for (bool save : {false, true}) {
        QFileDialog dialog(world.window.get());
        ui::FileDialogOptions options;
        options.title = save ? "Save Simulation As" : "Load Simulation";
        options.filter = "Vesk Simulation Files (*.vsks)|*.vsks|All Files (*.*)|*.*";
        options.initialFolder = world.home->root().string();
        ui::QtPrompts::setUpFileDialog(dialog, options, save);
        showWindow(dialog);
        expectOnScreen(&dialog);
        const QString what = save ? "save-dialog" : "open-dialog";
        EXPECT_TRUE(dialog.grab().save(shot(what)));
        for (QAbstractButton* b : buttonsOf(&dialog))
            EXPECT_TRUE(wholeInView(b, &dialog)) << what.toStdString() << " " << b->text().toStdString();
    }
}

TEST_F(ScreenFit, SplashAboutAndDownloadWindows) {
    MainWindow& w = *world.window;
    {
        screens::frmSplash splash(screens::disclaimerText(), {}, &w);
        showWindow(splash);
        expectOnScreen(&splash);
        expectFits(&splash, &splash, "splash");
    }
    {
        screens::UpdateChecker checker;
        screens::DocumentOpener opener(world.program->systemFolder, world.prompts);
        screens::frmAbout about(world.program->state, checker, opener, &w);
        showWindow(about);
        expectOnScreen(&about);
        expectFits(&about, &about, "about");
    }
    {
        screens::frmWebUpdate download(testing::testDownload(world), &w);
        // Half way through a download.
        download.presenter().status = "Downloading Data...12,345.67Kb / 23,456.78 Kb";
        download.presenter().fileLength = "23,456.78 Kb";
        download.presenter().progressVisible = true;
        download.presenter().progress = 52;
        download.showState();
        showWindow(download);
        expectOnScreen(&download);
        expectFits(&download, &download, "download");
    }
}

}  // namespace
}  // namespace vesk::shell
