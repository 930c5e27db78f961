// The feeds screen inside the main window: reached through the switcher, filled from the
// simulation, and the base libraries made when it is first shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QTest>
#include <filesystem>

#include "ShellTestSupport.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/GroupsView.h"
#include "editors/qt/FeedsShellScreen.h"
#include "editors/qt/InputsWindow.h"
#include "editors/qt/MixFeedsScreen.h"
#include "editors/qt/MixFeedsShellScreen.h"
#include "grid/qt/GridWidget.h"
#include "WindowInput.h"
#include <QPushButton>
#include "shell/qt/MainWindow.h"
#include "simulation/SimulationFile.h"
#include "editors/FeedsGrid.h"
#include "reports/qt/frmReports.h"
#include "ui/qt/QtPrompts.h"
#include "BoxAnswers.h"
#include <QTimer>

namespace vesk::shell {
namespace {

TEST(FeedsInTheShell, TheSwitcherShowsTheFeedsScreen) {
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Feeds, editors::views::makeFeedsScreen);
    MainWindow& w = world.start();
    w.resize(1100, 720);
    w.MoveTo("Feeds");
    const auto folder =
        std::filesystem::path(world.flags().DocumentsFolder) / "Kelmor/Vesk Files/Feed Libraries";
    for (const char* file : {"Pelto Feed Library.sqlite", "Pelto Tropical Feed Library.sqlite",
                             "Pelto - Osk Feed Library.sqlite", "Pelto User-Created Feeds Library.sqlite"})
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;

    QApplication::processEvents();
    auto* view = w.findChild<editors::views::FeedsScreen*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->feedList()->count(), world.sim().FeedsCollection.count());
    EXPECT_EQ(view->grid().text(0, 1), world.sim().CurrentFeedName);
    EXPECT_EQ(world.settings().CurrentScreenName, "Feeds");

    // An edit on the screen reaches the feed when the user moves on.
    grid::Grid& grid = view->grid();
    grid.setCurrent(11, 1);
    ASSERT_TRUE(grid.beginEdit());
    grid.setEditText("15");
    EXPECT_EQ(grid.commitEdit(), grid::Verdict::Accept);
    EXPECT_EQ(grid.text(11, 1), "15.00");
    w.MoveTo("Groups");
    EXPECT_EQ(world.sim().findFeed(world.sim().CurrentFeedName)->CP, 15.0f);
    w.MoveTo("Feeds");
    QApplication::processEvents();
    QDir().mkpath(VESK_SCREENSHOTS);
    EXPECT_TRUE(w.grab().save(QString(VESK_SCREENSHOTS) + "/shell-feeds-screen.png"));
}

// An amount typed into the mix editor and not yet ended (no Enter, the cursor still in the cell)
// is kept when the program exits, as its Enter would keep it.
TEST(FeedsInTheShell, AMixAmountStillBeingTypedIsKeptAtExit) {
    namespace input = vesk::ui::qt::testing;
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Feeds, editors::views::makeFeedsScreen);
    world.registry.add(ScreenKind::MixFeeds, editors::views::makeMixFeedsScreen);
    MainWindow& w = world.start();
    w.resize(1100, 720);
    Simulation& sim = world.sim();
    testing::addMixOfFirstFeeds(sim, "Grain Mix", {0.75f, 0.25f}, 4);
    sim.CurrentMixName = "Grain Mix";

    w.MoveTo("Feeds");
    auto* feeds = w.findChild<editors::views::FeedsScreen*>();
    ASSERT_NE(feeds, nullptr);
    ASSERT_TRUE(input::showActive(&w));
    input::click(feeds->button("goToMixes"));
    auto* mixes = w.findChild<editors::views::MixFeedsScreen*>();
    ASSERT_NE(mixes, nullptr);
    ASSERT_TRUE(mixes->isVisible());
    ASSERT_TRUE(w.presenter().mixEditorOpen());
    // The first component's kilograms: typed over, not ended.
    grid::qt::GridWidget* qty = mixes->quantitiesView();
    ASSERT_EQ(qty->grid().text(2, 0), sim.FeedsCollection.item(1)->FeedName);  // shown without " (M)"
    input::click(qty->viewport(), qty->cellRect(2, 1).center());
    input::type(qty, "9");
    ASSERT_NE(qty->lineEditor(), nullptr) << "the entry is still open";
    w.screen(ScreenKind::MixFeeds)->store();
    EXPECT_FLOAT_EQ(sim.findMix("Grain Mix")->MixTotal, 10.0f);  // 9 kg and the second's 1 kg
    EXPECT_FLOAT_EQ(sim.findMix("Grain Mix")->MixFeeds.item(1)->MixPercent, 0.9f);
}

// A feed's Cost typed by keys in the main window, on the Feeds screen and in Edit Inputs, with the
// decimal-comma option off and on: both read it as the number the cell then shows, in the cell's
// format ("1.250" is the thousands a comma country means), and Save As writes that number.
TEST(FeedsInTheShell, ATypedCostIsTheNumberTheCellShowsAndTheFileHolds) {
    namespace input = vesk::ui::qt::testing;
    const struct {
        bool europe;
        const char* typed;
        const char* shown;
        float cost;
    } cases[] = {{false, "1,200", "1200.00", 1200}, {true, "1,200", "1,20", 1.2f}, {true, "1.250", "1250,00", 1250},
                 {false, "1 200", "1200.00", 1200}, {true, "1 200", "1200,00", 1200}};
    for (const bool inInputs : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(inInputs ? "Edit Inputs: " : "Feeds: ") + c.typed +
                         (c.europe ? ", option on" : ", option off"));
            testing::ShellWorld world;
            world.registry.add(ScreenKind::Feeds, editors::views::makeFeedsScreen);
            world.registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
            MainWindow& w = world.start();
            world.settings().EuropeSettings = c.europe ? 1 : 0;
            world.sim().MetricUnits = true;
            w.resize(1100, 720);
            ASSERT_TRUE(input::showActive(&w));
            std::string feed;
            if (!inInputs) {
                ASSERT_EQ(w.MoveTo("Feeds"), "OK");
                auto* view = w.findChild<editors::views::FeedsScreen*>();
                ASSERT_NE(view, nullptr);
                grid::qt::GridWidget* g = view->gridWidget();
                ASSERT_EQ(view->grid().text(editors::kCostRow, 0), "Cost ($/Metric Ton)");
                feed = view->grid().text(0, 1);
                input::click(g->viewport(), g->cellRect(editors::kCostRow, 1).center());
                ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
                input::type(&w, c.typed);
                input::key(&w, Qt::Key_Return);
                ASSERT_TRUE(QTest::qWaitFor([&] { return g->lineEditor() == nullptr; }));
                EXPECT_EQ(view->grid().text(editors::kCostRow, 1), c.shown);
            } else {
                w.menuAction("mnuEditSimulation")->trigger();
                auto* window = dynamic_cast<editors::views::InputsWindow*>(w.screen(ScreenKind::Inputs)->widget());
                ASSERT_NE(window, nullptr);
                ASSERT_TRUE(input::showActive(window));
                grid::qt::GridWidget* g = window->feedGrid();
                int cost = 1;
                while (cost < g->grid().cols() && g->grid().text(0, cost) != "Cost ($/Metric Ton)") ++cost;
                ASSERT_LT(cost, g->grid().cols());
                feed = g->grid().text(1, 0);
                g->setFocus();
                ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
                g->grid().setCurrent(1, cost);
                input::type(window, c.typed);
                input::key(window, Qt::Key_Return);
                ASSERT_TRUE(QTest::qWaitFor([&] { return g->lineEditor() == nullptr; }));
                EXPECT_EQ(g->grid().text(1, cost), c.shown);
                input::click(window->returnButton());
                ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
            }

            const auto file = world.home->root() / "costs.vsks";
            world.prompts.queueFile(file.string());
            w.menuAction("mnuSaveAs")->trigger();
            ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }));
            EXPECT_EQ(world.sim().findFeed(feed)->Cost, c.cost);
            SimulationFileReader reader;
            SimulationFileContent content;
            ASSERT_TRUE(reader.read(file, content));
            EXPECT_EQ(content.feeds.item(feed)->Cost, c.cost);
        }
    }
}

// The Add Feeds dialog stays open beside the main window. Its Add first takes what is being typed
// where the user is (a cost in the Feeds screen's grid, an amount in the group's ration) and stores
// it into the feed or group it was typed for, never the feed the add makes current; the group's
// ration then lists the new feed, and an amount typed for it is kept. Save As holds them.
TEST(FeedsInTheShell, AddFeedsBesideTheScreensTakesWhatIsTypedFirst) {
    namespace input = vesk::ui::qt::testing;
    for (const bool onGroups : {false, true}) {
        SCOPED_TRACE(onGroups ? "the group's ration page shown" : "the Feeds screen shown");
        testing::ShellWorld world;
        MainWindow* shown = testing::startOnRealScreens(world);
        ASSERT_NE(shown, nullptr);
        MainWindow& w = *shown;
        Simulation& sim = world.sim();
        ASSERT_EQ(w.MoveTo("Feeds"), "OK");
        auto* feeds = w.findChild<editors::views::FeedsScreen*>();
        ASSERT_NE(feeds, nullptr);
        const std::string first = sim.CurrentFeedName;
        editors::views::AddFeedsDialog* dialog =
            testing::addFeedsWithLegumeChosen(feeds->button("addFeed"), [&] { return feeds->addFeedsDialog(); });
        ASSERT_NE(dialog, nullptr) << world.prompts.lastMessage().text;

        // Back in the main window, a number typed and left open.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 120000));
        const std::string group = sim.CurrentGroupName;
        grid::qt::GridWidget* typedIn = nullptr;
        if (onGroups) {
            ASSERT_EQ(w.MoveTo("Groups"), "OK");
            w.screen(ScreenKind::Groups)->showPage(3);
            typedIn = w.findChild<editors::views::GroupsView*>("frmGroups")->rationGrid();
            ASSERT_EQ(typedIn->grid().text(1, 0), first);
            input::click(typedIn->viewport(), typedIn->cellRect(1, 1).center());
            input::type(&w, "23");
        } else {
            typedIn = feeds->gridWidget();
            input::click(typedIn->viewport(), typedIn->cellRect(editors::kCostRow, 1).center());
            input::type(&w, "321");
        }
        ASSERT_TRUE(typedIn->grid().editing());
        const int rows = typedIn->grid().rows();

        input::click(dialog->addButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
        EXPECT_FALSE(typedIn->grid().editing());
        ASSERT_NE(sim.findFeed("Default Legume Forage"), nullptr);
        if (onGroups) {
            EXPECT_EQ(typedIn->grid().rows(), rows + 1) << "the ration lists the new feed";
            int found = 0;
            for (int r = 1; r < typedIn->grid().rows(); ++r)
                if (typedIn->grid().text(r, 0) == "Default Legume Forage") found = r;
            ASSERT_GT(found, 0);
            // An amount typed for it afterwards is kept as any other.
            input::click(typedIn->viewport(), typedIn->cellRect(found, 1).center());
            input::type(&w, "3");
            input::key(&w, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !typedIn->grid().editing(); }));
        }
        const auto saved = testing::savedAs(world, world.home->root() / "added.vsks");
        ASSERT_TRUE(saved.has_value());
        if (onGroups) {
            EXPECT_FLOAT_EQ(saved->groups.item(group)->QtyFed.item(first), 23);
            EXPECT_FLOAT_EQ(saved->groups.item(group)->QtyFed.item("Default Legume Forage"), 3);
        } else {
            EXPECT_FLOAT_EQ(saved->feeds.item(first)->Cost, 321);
            EXPECT_NE(saved->feeds.item("Default Legume Forage")->Cost, 321);
        }
        EXPECT_EQ(world.trapped, 0);
    }
}

// A report is made through the event pump, so the Add Feeds dialog beside the main window can be
// clicked meanwhile: its Add says the simulation is in use and adds nothing until the report is
// made, so no report reads the feeds as they change under it.
TEST(FeedsInTheShell, AddFeedsWaitsWhileAReportIsMade) {
    namespace input = vesk::ui::qt::testing;
    // The program's own boxes and event pump, which the build runs.
    ui::QtPrompts boxes;
    testing::ShellWorld world({}, &boxes);
    MainWindow* shown = testing::startOnRealScreens(world);
    ASSERT_NE(shown, nullptr);
    MainWindow& w = *shown;
    boxes.setParent(&w);
    world.settings().ShowReportOptions = false;
    ASSERT_EQ(w.MoveTo("Feeds"), "OK");
    auto* feeds = w.findChild<editors::views::FeedsScreen*>();
    ASSERT_NE(feeds, nullptr);
    editors::views::AddFeedsDialog* dialog =
        testing::addFeedsWithLegumeChosen(feeds->button("addFeed"), [&] { return feeds->addFeedsDialog(); });
    ASSERT_NE(dialog, nullptr) << world.prompts.lastMessage().text;
    ASSERT_EQ(w.MoveTo("Reports"), "OK");
    auto* reports = dynamic_cast<reports::ui::frmReports*>(w.screen(ScreenKind::Reports)->widget());
    ASSERT_NE(reports, nullptr);
    using List = reports::ui::ReportsPresenter::List;
    for (List list : {List::Groups, List::GroupComponents, List::HerdComponents}) reports->presenter().selectAll(list);
    const int feedCount = world.sim().FeedsCollection.count();

    // Clicked while the report is made: the click waits in the event queue until the build lets it run.
    bool clickedWhileMaking = false;
    QTimer::singleShot(0, [&] {
        clickedWhileMaking = reports->presenter().renderer().building();
        input::click(dialog->addButton());
    });
    input::BoxAnswers answers;
    reports->presenter().ViewReport();
    ASSERT_TRUE(clickedWhileMaking);
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Simulation In Use");
    EXPECT_EQ(answers.texts[0],
              "A report is being made from this simulation.\n\nTry again to add the feeds once it has ended.");
    EXPECT_EQ(world.sim().FeedsCollection.count(), feedCount);
    EXPECT_TRUE(dialog->isVisible());

    // Made, the report leaves the simulation free.
    input::click(dialog->addButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_NE(world.sim().findFeed("Default Legume Forage"), nullptr);
    EXPECT_EQ(world.trapped, 0);
}

}  // namespace
}  // namespace vesk::shell
