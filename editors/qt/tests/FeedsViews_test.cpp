#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include "grid/qt/GridWidget.h"
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "../../tests/FeedLibrarySupport.h"
#include "ViewsSupport.h"
#include "WindowInput.h"
#include "editors/FeedTemplates.h"
#include "editors/FeedsGrid.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/FeedLibrariesPage.h"
#include "editors/qt/FeedsScreen.h"
#include "feeddb/BaseLibraries.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;
using Keys = std::vector<std::string>;
using ui::Answer;
namespace input = vesk::ui::qt::testing;

namespace {

// The program around the screens: the feeds screen is refilled when the dialog adds.
class ShellStandIn : public RecordingHost {
public:
    views::FeedsScreen* screen = nullptr;
    void SetUpFeeds(const std::string& name) override {
        RecordingHost::SetUpFeeds(name);
        if (screen) screen->setUpFeeds(name);
    }
};

struct ViewsFixture : ::testing::Test {
    TempFolder dir;
    Simulation sim;
    ProgramSettings settings;
    ui::ScriptedPrompts prompts;
    ShellStandIn host;
    ShellState shell;

    void SetUp() override {
        app();
        shell.DocumentsFolder = dir.str();
        buildSimulation(sim);
        applyStandardSettings(settings, dir.str());
        settings.TreeVisible = false;
        feeddb::LibraryError error;
        ASSERT_TRUE(feeddb::ensureBaseLibraries(settings.FeedLibraries[0].LibraryFilePath, standardLibraryFeeds(), error))
            << error.description;
    }

    void clickEntry(QListWidget* list, const QString& text) {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        const QRect r = list->visualItemRect(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Moves to a value cell with the keyboard, types over it and ends with Enter.
    void typeIntoCell(views::FeedsScreen& screen, int row, const QString& text) {
        auto* view = screen.gridWidget();
        view->setFocus();
        screen.grid().setCurrent(row, 1);
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* edit = view->lineEditor();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

}  // namespace

TEST_F(ViewsFixture, FeedLibrariesPageAddsAndRemovesALibrary) {
    FeedLibraryListPresenter presenter(settings, prompts);
    views::FeedLibrariesPage page(presenter);
    page.resize(640, 380);
    page.show();
    ASSERT_EQ(page.libraryList()->count(), 4);
    EXPECT_FALSE(page.updateButton()->isVisible());
    shoot(&page, "options-feed-libraries.png");

    const auto farm = dir.path() / "Farm Feeds.sqlite";
    writeLibrary(farm, {});
    prompts.queueFile(farm.string());
    QTest::mouseClick(page.addButton(), Qt::LeftButton);
    ASSERT_TRUE(page.updateButton()->isVisible()) << prompts.lastMessage().text;
    EXPECT_FALSE(page.addButton()->isVisible());
    QTest::keyClicks(page.nameEdit(), "Farm Feeds");
    shoot(&page, "options-feed-libraries-adding.png");
    QTest::mouseClick(page.updateButton(), Qt::LeftButton);
    ASSERT_EQ(page.libraryList()->count(), 5);
    EXPECT_EQ(page.libraryList()->currentRow(), 4);
    EXPECT_EQ(settings.FeedLibraries.back().LibraryName, "Farm Feeds");

    page.libraryList()->setCurrentRow(3);
    QTest::mouseClick(page.removeButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage().title, "Cannot Remove Pelto Feed Library");
    page.libraryList()->setCurrentRow(4);
    QTest::mouseClick(page.removeButton(), Qt::LeftButton);
    EXPECT_EQ(page.libraryList()->count(), 4);
}

TEST_F(ViewsFixture, FeedsScreenEditsAndAddsFeedsInFeedsAndMixMode) {
    views::FeedsScreen screen(sim, settings, prompts, host, shell);
    host.screen = &screen;
    screen.resize(900, 680);
    screen.show();
    screen.activate();
    ASSERT_EQ(screen.feedList()->count(), 4);
    EXPECT_EQ(screen.grid().text(0, 1), "A");

    // Keyboard edits: Concentrate takes Forage along; a value out of range is not taken.
    typeIntoCell(screen, 4, "30");
    EXPECT_EQ(screen.grid().text(4, 1), "30.00");
    EXPECT_EQ(screen.grid().text(5, 1), "70.00");
    typeIntoCell(screen, 11, "700");
    EXPECT_EQ(screen.grid().text(11, 1), "12.35");
    clickEntry(screen.feedList(), "B");
    EXPECT_EQ(sim.FeedsCollection.item("A")->Conc, 30.0f);
    EXPECT_EQ(sim.FeedsCollection.item("A")->CP, 12.3456f) << "viewing never rounds";

    // Moving B down is refused at the mix border; up it goes.
    QTest::mouseClick(screen.moveDownButton(), Qt::LeftButton);
    EXPECT_EQ(feedKeys(sim), (Keys{"A", "B", "C (M)", "D (M)"}));
    QTest::mouseClick(screen.moveUpButton(), Qt::LeftButton);
    EXPECT_EQ(feedKeys(sim), (Keys{"B", "A", "C (M)", "D (M)"}));
    EXPECT_EQ(screen.feedList()->currentItem()->text(), "B");
    shoot(&screen, "feeds-screen.png");

    // Add Feeds, feeds mode.
    QTest::mouseClick(screen.button("addFeed"), Qt::LeftButton);
    views::AddFeedsDialog* dialog = screen.addFeedsDialog();
    ASSERT_NE(dialog, nullptr) << prompts.lastMessage().text;
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->noFeedsLabel()->isVisible());
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    clickEntry(dialog->categoryList(2), "Corn Sil. 40% GR - Medium grnd (308)");
    clickEntry(dialog->categoryList(1), "Default Legume Forage");
    EXPECT_EQ(dialog->addButton()->text(), "&Add Feeds");
    EXPECT_TRUE(dialog->previewView()->isVisible());
    EXPECT_EQ(dialog->preview().rows(), 3);
    EXPECT_EQ(dialog->preview().text(1, 0), "Default Legume Forage");
    EXPECT_EQ(dialog->preview().text(0, 3), "Cost ($/Metric Ton AF)");
    shoot(dialog, "add-feeds-dialog.png");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(feedKeys(sim), (Keys{"B", "A", "Default Legume Forage", "Corn Sil. 40% GR - Medium grnd (308)", "C (M)",
                                   "D (M)"}));
    EXPECT_EQ(screen.feedList()->currentItem()->text(), "Corn Sil. 40% GR - Medium grnd (308)");
    EXPECT_EQ(screen.grid().text(0, 1), "Corn Sil. 40% GR - Medium grnd (308)");
    shoot(&screen, "feeds-screen-after-add.png");

    // A duplicate, alone in the selection: the message, and the dialog stays.
    QTest::mouseClick(screen.button("addFeed"), Qt::LeftButton);
    dialog = screen.addFeedsDialog();
    clickEntry(dialog->categoryList(1), "Default Legume Forage");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage().text, "'Default Legume Forage'  is already in the feeds collection.");
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    // Mix mode: the feed joins the mix being edited, after its components.
    host.mixEditorOpen = true;
    sim.CurrentMixName = "Mix 1";
    QTest::mouseClick(screen.button("addFeed"), Qt::LeftButton);
    dialog = screen.addFeedsDialog();
    clickEntry(dialog->categoryList(6), "Default Mineral");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    EXPECT_EQ(sim.FeedsCollection.keyAt(sim.FeedsCollection.count()), "Default Mineral (M)");
    EXPECT_EQ(sim.findMix("Mix 1")->NumMixFds, 3);
    EXPECT_EQ(host.calls.back(), "SetUpMixFeedsList(Mix 1)");
    for (auto& g : sim.AnimalGroupsCollection) EXPECT_EQ(rationKeys(*g), feedKeys(sim));
}

// The lists' selection is the presenter's, whether made by keys or clicks: Add, its caption
// and the preview always agree with what the lists show.
TEST_F(ViewsFixture, AddFeedsSelectionByKeysAndClicksIsThePresenters) {
    AddFeedsPresenter presenter(sim, settings, prompts, host);
    views::AddFeedsDialog dialog(presenter, true);
    ASSERT_TRUE(input::showActive(&dialog));
    QListWidget* list = dialog.categoryList(2);
    ASSERT_GE(list->count(), 2);
    const QString first = list->item(0)->text();
    const auto agrees = [&](bool selected, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(presenter.isSelected(2, 0), selected);
        EXPECT_EQ(list->item(0)->isSelected(), selected);
        EXPECT_EQ(dialog.addButton()->isEnabled(), selected);
        EXPECT_EQ(dialog.noFeedsLabel()->isVisible(), !selected);
        EXPECT_EQ(dialog.previewView()->isVisible(), selected);
        if (selected) {
            EXPECT_EQ(dialog.preview().text(1, 0), first.toStdString());
        }
    };
    list->setFocus();
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    agrees(false, "focus");
    input::key(&dialog, Qt::Key_Space);
    agrees(true, "Space");
    input::click(list->viewport(), list->visualItemRect(list->item(0)).center());
    agrees(false, "a click on the entry Space selected");
    input::key(&dialog, Qt::Key_Space);
    agrees(true, "Space again");
    input::key(&dialog, Qt::Key_Down);
    input::key(&dialog, Qt::Key_Up);
    agrees(true, "arrows move without changing the selection");
    input::click(dialog.addButton());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(sim.FeedsCollection.contains(first.toStdString()));
}

// The feed list and the feed-library list: keys move the presenter's current entry as clicks
// do, and the grid or the fields follow.
TEST_F(ViewsFixture, KeysMoveTheCurrentFeedAndLibraryAsClicksDo) {
    views::FeedsScreen screen(sim, settings, prompts, host, shell);
    screen.resize(900, 680);
    ASSERT_TRUE(input::showActive(&screen));
    screen.activate();
    expectKeysMoveAsClicks(screen.feedList(), [&] { return screen.presenter().selectedIndex(); });
    screen.feedList()->setFocus();
    input::key(&screen, Qt::Key_Down);
    EXPECT_EQ(screen.grid().text(0, 1), screen.feedList()->currentItem()->text().toStdString());

    FeedLibraryListPresenter presenter(settings, prompts);
    views::FeedLibrariesPage page(presenter);
    page.resize(640, 380);
    ASSERT_TRUE(input::showActive(&page));
    expectKeysMoveAsClicks(page.libraryList(), [&] { return presenter.selectedLibrary() - 1; });
}

// The composition grid keeps one font and one row height from feed to feed, so a row is where
// the user saw it; a long name shows its beginning instead of shrinking the grid.
TEST_F(ViewsFixture, FeedGridRowsStayPutFromFeedToFeed) {
    sim.FeedsCollection.item("B")->FeedName = "B";
    auto longName = std::make_shared<FeedClass>(*sim.FeedsCollection.item("A"));
    longName->FeedName = "Corn Silage, Processed, 35% DM, Mid-Season Harvest - Bunker 3 (North Farm)";
    longName->Protein_A = 1000000;
    sim.addFeed(longName);
    views::FeedsScreen screen(sim, settings, prompts, host, shell);
    screen.resize(900, 680);
    ASSERT_TRUE(input::showActive(&screen));
    screen.activate();
    const double size = screen.grid().fontSize();
    const QRect cp = screen.gridWidget()->cellRect(11, 1);
    for (int row = 0; row < screen.feedList()->count(); ++row) {
        SCOPED_TRACE(screen.feedList()->item(row)->text().toStdString());
        input::click(screen.feedList()->viewport(),
                     screen.feedList()->visualItemRect(screen.feedList()->item(row)).center());
        EXPECT_EQ(screen.grid().fontSize(), size);
        EXPECT_EQ(screen.gridWidget()->cellRect(11, 1), cp);
    }
}

TEST_F(ViewsFixture, PersonalLibrarySaveReplaceRemove) {
    views::FeedsScreen screen(sim, settings, prompts, host, shell);
    host.screen = &screen;
    screen.resize(900, 680);
    screen.show();
    screen.activate();
    const auto personal = feeddb::libraryPath(*feeddb::personalLibrary(settings));
    auto records = [&] {
        feeddb::LibraryTable t;
        feeddb::LibraryError e;
        EXPECT_TRUE(feeddb::readLibraryFile(personal, t, e));
        return t;
    };

    // Save takes the grid's pending edit with it.
    typeIntoCell(screen, 3, "250");
    prompts.queueAnswer(Answer::Yes);
    QTest::mouseClick(screen.button("saveFeed"), Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage().title, "Create New Feed?");
    ASSERT_EQ(records().rows.size(), 1u);
    EXPECT_EQ(feeddb::feedFromRecord(records(), 0).Cost, 250.0f);

    typeIntoCell(screen, 3, "300");
    prompts.queueAnswer(Answer::Yes);
    QTest::mouseClick(screen.button("saveFeed"), Qt::LeftButton);
    EXPECT_EQ(prompts.lastMessage().title, "Replace Feed Record?");
    ASSERT_EQ(records().rows.size(), 1u);
    EXPECT_EQ(feeddb::feedFromRecord(records(), 0).Cost, 300.0f);

    prompts.queueAnswer(Answer::OK);
    prompts.queueAnswer(Answer::Yes);
    QTest::mouseClick(screen.button("removeFromLibrary"), Qt::LeftButton);
    EXPECT_TRUE(records().rows.empty());
    EXPECT_FALSE(sim.FeedsCollection.contains("A")) << "Yes removes the feed from the simulation too";
    EXPECT_EQ(screen.feedList()->count(), 3);
    EXPECT_EQ(screen.grid().text(0, 1), "B");
}

// A number typed into the grid and not yet ended (no Enter, the focus still in the cell) is
// stored by whatever stores the screen without taking the focus: the menu's Save, the exit, a
// click on another feed in the tree.
TEST_F(ViewsFixture, AnEntryStillBeingTypedIsStored) {
    views::FeedsScreen screen(sim, settings, prompts, host, shell);
    screen.resize(900, 680);
    ASSERT_TRUE(input::showActive(&screen));
    screen.activate();
    auto* view = screen.gridWidget();
    input::click(view->viewport(), view->cellRect(4, 1).center());
    input::type(view, "30");
    ASSERT_NE(view->lineEditor(), nullptr) << "the entry is still open";
    screen.retrieve();
    EXPECT_EQ(sim.FeedsCollection.item("A")->Conc, 30.0f);
    EXPECT_EQ(screen.grid().text(4, 1), "30.00");
}

// A value the composition grid refuses is dropped, the cell showing its value again, and why is
// said under the grid until the next entry or move.
TEST_F(ViewsFixture, ARefusedValueSaysWhy) {
    views::FeedsScreen screen(sim, settings, prompts, host, shell);
    screen.resize(900, 680);
    ASSERT_TRUE(input::showActive(&screen));
    screen.activate();
    auto* view = screen.gridWidget();
    const grid::Grid& g = view->grid();
    int dm = -1;
    for (int r = 0; r < g.rows(); ++r)
        if (g.text(r, 0) == "Dry Matter (% As-Fed)") dm = r;
    ASSERT_GE(dm, 0);
    const std::string shown = g.text(dm, 1);
    for (const auto& [typed, why] : {std::pair<const char*, const char*>{"abc", "Dry Matter (% As-Fed) \"abc\" is not a number."},
                                     {"250", "Dry Matter (% As-Fed) 250 is above 100, the most it may be."},
                                     {"1e39", "Dry Matter (% As-Fed) 1e39 is above 100, the most it may be."}}) {
        SCOPED_TRACE(typed);
        input::click(view->viewport(), view->cellRect(dm, 1).center());
        input::type(view, typed);
        input::key(view, Qt::Key_Return);
        EXPECT_FALSE(g.editing());
        EXPECT_EQ(g.text(dm, 1), shown);
        EXPECT_TRUE(view->refusalLine()->isVisible());
        EXPECT_EQ(view->refusalLine()->text().toStdString(), why);
    }
    input::key(view, Qt::Key_Down);
    EXPECT_FALSE(view->refusalLine()->isVisible());
}
