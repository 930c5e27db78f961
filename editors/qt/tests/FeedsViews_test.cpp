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
#include "editors/FeedsGrid.h"
#include "editors/FeedTemplates.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/FeedLibrariesPage.h"
#include "editors/qt/FeedsScreen.h"
#include "feeddb/BaseLibraries.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;
using Keys = std::vector<std::string>;
using ui::Answer;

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

    void SetUp() override {
        app();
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
    views::FeedsScreen screen(sim, settings, prompts, host, dir.str());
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

TEST_F(ViewsFixture, PersonalLibrarySaveReplaceRemove) {
    views::FeedsScreen screen(sim, settings, prompts, host, dir.str());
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
