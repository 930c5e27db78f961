// The editors' screens and dialogs in the program's window: the group pages of each animal type,
// the feeds and mix screens, Create Group, Create Feed, Add Feeds and Edit Inputs. Every text
// shows whole at 1366 x 768, at the size of the program's first start and at the window's smallest
// size, and no grid hides rows it cannot scroll to; a picture of each goes to the build tree,
// named after the scale. CTest runs it on a large display and on a 1366 x 768 display at 100 %
// and at 200 %.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include "ScreenFit.h"
#include "ShellTestSupport.h"
#include "TextFit.h"
#include "WindowInput.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/CreateFeedDialog.h"
#include "editors/qt/CreateGroupView.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/GroupsView.h"
#include "editors/qt/InputsWindow.h"
#include "editors/qt/MixFeedsScreen.h"
#include "grid/qt/GridWidget.h"
#include "quillet/Quillet.h"
#include "shell/qt/ProgramTree.h"
#include "simulation/Defaults.h"

namespace vesk::shell {
namespace {

namespace input = vesk::ui::qt::testing;
using ::testing::IsEmpty;

// "fit-name-100.png", or "fit-name-200.png" when the run is scaled.
QString shotPath(QWidget* w, const QString& name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    return QString("%1/fit-%2-%3.png").arg(VESK_SCREENSHOTS, name).arg(qRound(w->devicePixelRatioF() * 100));
}

std::shared_ptr<FeedClass> feed(const char* name, const char* category, float dm) {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    f->Category = category;
    f->DM = dm;
    f->CP = 12;
    f->NDF = 40;
    f->Cost = 150;
    return f;
}

// Grids whose rows are cut off with no scroll bar to reach them.
std::vector<std::string> squashedGrids(QWidget* window) {
    std::vector<std::string> out;
    for (auto* g : window->findChildren<grid::qt::GridWidget*>()) {
        if (!g->isVisible()) continue;
        const int rows = g->cellsHeight();
        if (!g->verticalScrollBar()->isVisible() && g->viewport()->height() < rows)
            out.push_back(g->objectName().toStdString() + " shows " +
                          std::to_string(g->viewport()->height()) + " px of its " + std::to_string(rows));
    }
    return out;
}

// Grids that assistive tools could not name.
std::vector<std::string> unnamedGrids(QWidget* window) {
    std::vector<std::string> out;
    for (auto* g : window->findChildren<grid::qt::GridWidget*>())
        if (QAccessible::queryAccessibleInterface(g)->text(QAccessible::Name).isEmpty())
            out.push_back(g->objectName().toStdString());
    return out;
}

// A feed of the simulation that is a component of the mix, with its share of dry matter and as fed.
void addComponent(Simulation& sim, MixClass& mix, std::shared_ptr<FeedClass> f, float share) {
    f->MixFeed = true;
    f->MixName = mix.MixName;
    f->MixPercent = share;
    f->MixAFPercent = share;
    sim.addFeed(f);
    mix.MixFeeds.add(f, f->FeedName);
}

struct EditorsFit : ::testing::Test {
    testing::ShellWorld world;
    MainWindow* w = nullptr;

    void SetUp() override {
        world.registry = ScreenRegistry();
        registerScreens(world.registry);
        world.registry.hooks = {};  // no splash, no network
        w = &world.start();
        Simulation& sim = world.sim();
        for (auto [name, category, dm] : {std::tuple{"Alfalfa Haylage - Mid Maturity", "Legume Forage", 40.f},
                                          std::tuple{"Corn Grain - Ground Fine", "Energy Concentrate", 88.f},
                                          std::tuple{"Soybean Meal 48%", "Protein Concentrate", 89.f}})
            sim.addFeed(feed(name, category, dm));
        auto mix = std::make_shared<MixClass>();
        mix->MixName = "Lactation Premix";
        for (auto [name, share] :
             {std::pair{"Limestone (M)", 0.2f}, std::pair{"Salt (M)", 0.1f},
              std::pair{"Dicalcium Phosphate (M)", 0.1f}, std::pair{"Magnesium Oxide (M)", 0.1f},
              std::pair{"Sodium Bicarbonate (M)", 0.1f}, std::pair{"Trace Mineral Premix (M)", 0.1f},
              std::pair{"Vitamin ADE Premix (M)", 0.1f}, std::pair{"Rumen-Protected Fat (M)", 0.1f},
              std::pair{"Yeast Culture (M)", 0.05f}, std::pair{"Monensin Premix (M)", 0.05f}})
            addComponent(sim, *mix, feed(name, "Mineral", 99), share);
        mix->NumMixFds = static_cast<int16_t>(mix->MixFeeds.count());
        mix->MixTotal = 0.5f;  // kg a day, as the groups feed it
        sim.MixesCollection.add(mix, mix->MixName);
        for (auto [name, type] : {std::pair{"Early Lactation Cows", "Lactating Dairy Cow"},
                                  std::pair{"Finishing Steers", "Growing/Finishing"},
                                  std::pair{"Spring Calving Beef Cows", "Lactating Beef Cow"}}) {
            auto g = General::DefaultAnimalGroup(sim);
            General::SetDefaultsByAnimalType(*g, type);
            g->Name = name;
            // A ration a nutritionist would recognise: forages, grain and soybean meal, and half
            // a kilogram of the premix.
            for (auto [feed, kg] : {std::pair{"Alfalfa Haylage - Mid Maturity", 6.0f},
                                    std::pair{"Corn Grain - Ground Fine", 5.0f}, std::pair{"Soybean Meal 48%", 1.5f}})
                g->QtyFed.item(feed) = kg;
            for (auto it = sim.FeedsCollection.begin(); it != sim.FeedsCollection.end(); ++it) {
                float& kg = g->QtyFed.item((*it)->FeedName);
                if ((*it)->MixFeed)
                    kg = 0.05f;
                else if (kg == 0)
                    kg = 8.0f;  // the default simulation's corn silage
            }
            sim.AnimalGroupsCollection.add(g, name);
        }
        sim.CurrentGroupName = "Early Lactation Cows";
        w->SetUpTree();
        w->screen(ScreenKind::Parameters)->refill();
        firstSize = w->size();  // where a first start puts the window
        w->resize(largest());
        ASSERT_TRUE(input::showActive(w));
    }

    // Saves a picture of what the user now sees at 1366 x 768 and checks every text in it,
    // there, at the size of the program's first start and at the window's smallest size. A window
    // is looked at once it is shown, and framed where a window manager runs.
    void look(QWidget* shown, const QString& name) {
        QWidget* window = shown->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        if (qEnvironmentVariableIsSet("VESK_XVFB_WM") && !(window->windowFlags() & Qt::FramelessWindowHint)) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->width() >= window->minimumSizeHint().width(); }));
        QApplication::processEvents();
        EXPECT_TRUE(shown->window()->grab().save(shotPath(shown, name)));
        EXPECT_THAT(input::clippedTexts(shown->window()), IsEmpty()) << name.toStdString();
        EXPECT_THAT(squashedGrids(shown->window()), IsEmpty()) << name.toStdString();
        EXPECT_THAT(unnamedGrids(shown->window()), IsEmpty()) << name.toStdString();
        if (shown->window() != w) return;
        EXPECT_FALSE(sidewaysScroll()) << name.toStdString() << " scrolls sideways";
        w->resize(firstSize);
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(shotPath(shown, name + "-first")));
        EXPECT_FALSE(sidewaysScroll()) << name.toStdString() << " scrolls sideways at the first start's size";
        EXPECT_THAT(input::clippedTexts(w), IsEmpty()) << name.toStdString() << " at the first start's size";
        EXPECT_THAT(squashedGrids(w), IsEmpty()) << name.toStdString() << " at the first start's size";
        w->resize(w->minimumSizeHint());
        QApplication::processEvents();
        EXPECT_THAT(input::clippedTexts(w), IsEmpty()) << name.toStdString() << " at the smallest size";
        EXPECT_THAT(squashedGrids(w), IsEmpty()) << name.toStdString() << " at the smallest size";
        w->resize(largest());
        QApplication::processEvents();
    }
    // Whether the screen shown in the main window, or a page in it, is wider than the room it has
    // there and scrolls sideways.
    bool sidewaysScroll() const {
        for (QScrollArea* area : w->findChildren<QScrollArea*>())
            if (area->isVisible() && area->widgetResizable() && area->horizontalScrollBar()->isVisible()) return true;
        return false;
    }
    // 1366 x 768, or the screen's free area where that is smaller (a 1366 x 768 display at 200 %).
    QSize largest() const {
        const QMargins frame = w->windowHandle()->frameMargins();
        const QSize free = w->windowHandle()->screen()->availableGeometry().size() -
                           QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        return QSize(1366, 768).boundedTo(free);
    }
    // A click on a control the user first brings into view through the scroll areas holding it.
    void press(QWidget* control) {
        ASSERT_FALSE(input::reachableRect(control, w).isEmpty()) << control->objectName().toStdString();
        input::click(control);
    }
    QSize firstSize;
    template <class T>
    T* find(const char* name = nullptr) {
        T* found = name ? w->findChild<T*>(name) : w->findChild<T*>();
        EXPECT_NE(found, nullptr) << (name ? name : "");
        return found;
    }
};

TEST_F(EditorsFit, TheCreateGroupDialog) {
    ASSERT_EQ(w->MoveTo("Parameters"), "OK");
    // The group editor's dialog, opened by the screen's Create button.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<editors::views::CreateGroupView*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        look(dialog, "create-group");
        seen = true;
        dialog->reject();
    });
    press(find<QPushButton>("cmdCreateAnimalGroup"));
    EXPECT_TRUE(seen);
}

TEST_F(EditorsFit, GroupPagesOfEachAnimalType) {
    ASSERT_EQ(w->MoveTo("Groups"), "OK");
    auto* view = find<editors::views::GroupsView>();
    for (const char* group : {"Early Lactation Cows", "Finishing Steers", "Spring Calving Beef Cows"}) {
        w->screen(ScreenKind::Groups)->showRecord(group);
        for (int page = 0; page < 4; ++page) {
            ASSERT_FALSE(input::reachableRect(view->tabs()->tabBar(), w).isEmpty());
            input::click(view->tabs()->tabBar(), view->tabs()->tabBar()->tabRect(page).center());
            if (page == 3) view->numericBox("txtPredIntake")->setText("23.779 kg/d");
            look(view,
                 QString("groups-%1-page%2").arg(QString(group).section(' ', 0, 0).toLower()).arg(page));
        }
    }
}

TEST_F(EditorsFit, FeedsMixesAndTheirDialogs) {
    ASSERT_EQ(w->MoveTo("Feeds"), "OK");
    auto* feeds = find<editors::views::FeedsScreen>();
    look(feeds, "feeds");
    for (int row : {0, feeds->feedList()->count() - 1}) {
        feeds->feedList()->setCurrentRow(row);
        look(feeds, QString("feeds-row%1").arg(row));
    }

    bool seen = false;
    feeds->setCategoryChooser([&]() -> std::optional<std::string> {
        editors::views::CreateFeedDialog dialog(w);
        dialog.show();
        look(&dialog, "create-feed");
        seen = true;
        return std::nullopt;
    });
    press(feeds->button("createFeed"));
    EXPECT_TRUE(seen);

    press(feeds->button("addFeed"));
    ASSERT_NE(feeds->addFeedsDialog(), nullptr) << world.prompts.lastMessage().text;
    look(feeds->addFeedsDialog(), "add-feeds");
    feeds->addFeedsDialog()->close();

    press(feeds->button("goToMixes"));
    auto* mixes = find<editors::views::MixFeedsScreen>();
    ASSERT_TRUE(mixes->isVisible());
    look(mixes, "mix-feeds");
}

// Parts of a grid cut off with no scroll bar to bring them into view, or scroll bars on a grid
// that should show whole.
std::vector<std::string> cutOrScrolled(grid::qt::GridWidget* g) {
    std::vector<std::string> out;
    const std::string name = g->objectName().toStdString();
    const int width = g->cellsWidth(), height = g->cellsHeight();
    if (g->viewport()->width() < width)
        out.push_back(name + " shows " + std::to_string(g->viewport()->width()) + " px of its " +
                      std::to_string(width) + " across");
    if (g->viewport()->height() < height)
        out.push_back(name + " shows " + std::to_string(g->viewport()->height()) + " px of its " +
                      std::to_string(height) + " down");
    if (g->horizontalScrollBar()->isVisible()) out.push_back(name + " scrolls sideways");
    if (g->verticalScrollBar()->isVisible()) out.push_back(name + " scrolls down");
    return out;
}

// A mix of three feeds with their quantities: its averages row reads whole, values and all, and
// Tab reaches it.
TEST_F(EditorsFit, AThreeFeedMixShowsItsAveragesWhole) {
    Simulation& sim = world.sim();
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Dairy Grain Mix";
    for (auto [name, share] : {std::pair{"Corn Grain - Steam Flaked (M)", 0.6f},
                               std::pair{"Soybean Meal 48% Solvent (M)", 0.3f},
                               std::pair{"Wheat Middlings (M)", 0.1f}})
        addComponent(sim, *mix, feed(name, "Energy Concentrate", 89), share);
    mix->NumMixFds = 3;
    mix->MixTotal = 1000;
    sim.MixesCollection.add(mix, mix->MixName);
    ASSERT_EQ(w->MoveTo("Feeds"), "OK");
    // Names cut at the edge of the feed list or the tree read whole in their tooltips.
    auto* feeds = find<editors::views::FeedsScreen>();
    for (int row = 0; row < feeds->feedList()->count(); ++row)
        EXPECT_EQ(feeds->feedList()->item(row)->toolTip(), feeds->feedList()->item(row)->text());
    for (QTreeWidgetItemIterator it(w->tree()); *it; ++it) EXPECT_EQ((*it)->toolTip(0), (*it)->text(0));
    press(feeds->button("goToMixes"));
    auto* mixes = find<editors::views::MixFeedsScreen>();
    ASSERT_TRUE(mixes->isVisible());
    auto* names = find<QComboBox>("cboMixName");
    names->setCurrentIndex(names->findText("Dairy Grain Mix"));
    QApplication::processEvents();
    grid::qt::GridWidget* averages = mixes->averagesView();
    ASSERT_TRUE(averages->isVisible());
    EXPECT_NE(averages->grid().text(1, 0), "N/A");
    auto* components = find<QListWidget>("lstMixFeeds");
    ASSERT_EQ(components->count(), 3);
    for (int row = 0; row < components->count(); ++row)
        EXPECT_EQ(components->item(row)->toolTip(), components->item(row)->text());
    look(mixes, "mix-three-feeds");
    EXPECT_THAT(cutOrScrolled(averages), IsEmpty());
    for (int col = 0; col < averages->grid().cols(); ++col)
        EXPECT_EQ(averages->cutCellText(1, col), "") << averages->grid().text(0, col);
    // In a narrower window its columns may scroll sideways, but both rows always show whole.
    for (int width = w->minimumWidth(); width <= largest().width(); width += 3) {
        w->resize(width, largest().height());
        QApplication::processEvents();
        std::vector<std::string> faults;
        for (const std::string& fault : cutOrScrolled(averages))
            if (fault.find("sideways") == std::string::npos && fault.find("across") == std::string::npos)
                faults.push_back(fault);
        if (!averages->horizontalScrollBar()->isVisible() && averages->viewport()->width() < averages->cellsWidth())
            faults.push_back("columns cut with no scroll bar");
        EXPECT_THAT(faults, IsEmpty()) << "window " << width << " px wide";
    }
    w->resize(largest());
    // Ctrl+Tab leaves the quantities for the averages.
    mixes->quantitiesView()->setFocus();
    input::key(w, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return averages->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

// A feed name of 60 characters in a window of the first start's size: the ration grid cuts it (its
// tooltip shows it whole) and keeps the quantity and share columns in view, so a typed quantity
// goes into a cell the user sees.
TEST_F(EditorsFit, ALongFeedNameLeavesTheRationAmountsInView) {
    Simulation& sim = world.sim();
    const QString name = "Corn Grain, Ground Fine, High Moisture, Ensiled in Bunker 12";
    ASSERT_EQ(name.size(), 60);
    sim.addFeed(
        feed("Corn Grain, Ground Fine, High Moisture, Ensiled in Bunker 12", "Energy Concentrate", 70));
    for (const auto& g : sim.AnimalGroupsCollection) sim.alignRation(*g);
    sim.currentGroup()->QtyFed.item(name.toStdString()) = 2.5f;
    w->SetUpTree();
    ASSERT_EQ(w->MoveTo("Groups"), "OK");
    auto* view = find<editors::views::GroupsView>();
    input::click(view->tabs()->tabBar(), view->tabs()->tabBar()->tabRect(3).center());
    grid::qt::GridWidget* ration = view->rationGrid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ration->isVisible(); }));
    const grid::Grid& cells = ration->grid();
    int row = -1;
    for (int r = 1; r < cells.rows(); ++r)
        if (cells.text(r, 0) == name.toStdString()) row = r;
    ASSERT_GT(row, 0);

    w->resize(firstSize);
    // Across, a cell shows whole, in the grid and in whatever holds it; rows scrolled away
    // downwards are left out.
    const auto inView = [&](int r, int c) {
        const QRect cell = ration->cellRect(r, c);
        const QRect seen = ration->viewport()->visibleRegion().boundingRect();
        return !cell.isEmpty() && cell.left() >= seen.left() && cell.right() <= seen.right();
    };
    const auto amountsInView = [&] {
        for (int r = 0; r < cells.rows(); ++r)
            if (!ration->cellRect(r, 0).isEmpty() && (!inView(r, 1) || !inView(r, 2))) return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(amountsInView))
        << "grid " << ration->viewport()->width() << " px wide, cells " << ration->cellsWidth();
    EXPECT_EQ(ration->cutCellText(row, 0).toStdString(), name.toStdString());
    EXPECT_TRUE(ration->cutCellText(0, 0).isEmpty());  // the heading shows whole

    // A click on the feed's quantity and a number typed: the entry shows where it is typed.
    ration->setFocus();
    input::click(ration->viewport(), ration->cellRect(row, 1).center());
    ASSERT_EQ(std::make_pair(cells.row(), cells.col()), std::make_pair(row, 1));
    input::type(w, "4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ration->editor() != nullptr; }));
    EXPECT_TRUE(ration->viewport()->rect().contains(ration->editor()->geometry()));
    EXPECT_TRUE(ration->grab().save(shotPath(view, "groups-long-name-first")));
    input::key(w, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells.text(row, 1) == "4.000"; })) << cells.text(row, 1);
    EXPECT_TRUE(inView(row, 1));
    EXPECT_TRUE(QTest::qWaitFor(amountsInView));
    const float kilograms = sim.MetricUnits ? 4.0f : 4 * 0.4535929f;
    EXPECT_NEAR(sim.currentGroup()->QtyFed.item(name.toStdString()),
                sim.DryMatterBasis ? kilograms : kilograms * 0.7f, 1e-4);
    EXPECT_TRUE(w->grab().save(shotPath(view, "groups-long-name-window")));

    // With room again the name shows whole.
    w->resize(largest());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ration->cutCellText(row, 0).isEmpty(); }));
    EXPECT_TRUE(amountsInView());
}

TEST_F(EditorsFit, EditInputs) {
    Screen* inputs = w->screen(ScreenKind::Inputs);
    inputs->refill();
    inputs->widget()->show();
    look(inputs->widget(), "inputs");
    world.prompts.queueAnswer(ui::Answer::OK);
    inputs->widget()->close();
}

}  // namespace
}  // namespace vesk::shell
