#include <gtest/gtest.h>

#include <bit>
#include <fstream>

#include "editors/FeedsGrid.h"
#include "editors/FeedsRules.h"
#include "editors/FeedsScreenPresenter.h"
#include "grid/EntryRefusals.h"
#include "TypedNumberCases.h"
#include "FeedLibrarySupport.h"
#include "simulation/FeedsFile.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;
using Keys = std::vector<std::string>;
using ui::Answer;

namespace {

struct ScreenFixture : ::testing::Test {
    TempFolder dir;
    Simulation sim;
    ProgramSettings settings;
    ui::ScriptedPrompts prompts;
    RecordingHost host;
    ShellState shell;
    std::unique_ptr<FeedsScreenPresenter> screen;

    void SetUp() override {
        shell.DocumentsFolder = dir.str();
        buildSimulation(sim);
        applyStandardSettings(settings, dir.str());
        settings.TreeVisible = false;
        screen = std::make_unique<FeedsScreenPresenter>(sim, settings, prompts, host, shell);
        screen->activate();
    }
    int row(std::string_view label) {
        for (int r = 0; r < kFeedGridRows; ++r)
            if (screen->labels()[static_cast<size_t>(r)] == label) return r;
        return -1;
    }
};

}  // namespace

TEST_F(ScreenFixture, ViewingAFeedNeverRoundsIt) {
    EXPECT_EQ(screen->listEntries(), (Keys{"A", "B", "C (M)", "D (M)"}));
    EXPECT_EQ(screen->selectedIndex(), 0);
    EXPECT_EQ(screen->cellText(0), "A");
    EXPECT_EQ(screen->cellText(row("CP (%DM)")), "12.35");
    screen->selectEntry(1);
    screen->selectEntry(0);
    screen->leave();
    EXPECT_EQ(sim.FeedsCollection.item("A")->CP, 12.3456f);
    EXPECT_EQ(sim.FeedsCollection.item("A")->P, 0.0123f);
    EXPECT_EQ(settings.CurrentScreenName, "Feeds");
}

// The program tree follows the feed chosen in the list (while the tree is shown).
TEST_F(ScreenFixture, ChoosingAFeedMovesTheTreeToIt) {
    const auto selections = [&] { return std::count(host.calls.begin(), host.calls.end(), "SelectCurrentTreeNode()"); };
    screen->selectEntry(1);
    EXPECT_EQ(selections(), 0);
    settings.TreeVisible = true;
    screen->selectEntry(3);
    EXPECT_EQ(sim.CurrentFeedName, "D (M)");
    EXPECT_EQ(selections(), 1);
}

TEST_F(ScreenFixture, EditsReachTheFeedWhenItIsLeft) {
    EXPECT_TRUE(screen->editCell(row("Concentrate (%DM)"), "30"));
    EXPECT_EQ(screen->cellText(row("Concentrate (%DM)")), "30.00");
    EXPECT_EQ(screen->cellText(row("Forage (%DM)")), "70.00");
    EXPECT_FALSE(screen->editCell(row("CP (%DM)"), "626"));
    EXPECT_EQ(screen->cellText(row("CP (%DM)")), "12.35");
    EXPECT_TRUE(screen->editCell(1, "Mineral"));
    EXPECT_FALSE(screen->editCell(-0 + 8, "0")) << "dry matter of 0 is refused";
    screen->selectEntry(1);
    const FeedClass& a = *sim.FeedsCollection.item("A");
    EXPECT_EQ(a.Conc, 30.0f);
    EXPECT_EQ(a.Forage, 70.0f);
    EXPECT_EQ(a.Category, "Mineral");
    EXPECT_EQ(a.CP, 12.3456f);
}

// The texts every grid and box reads alike, typed as a feed's Cost with the decimal-comma option
// off and on: taken, the cell shows the number used in its own format ("0.00"), and the feed and
// the file saved hold it; refused, the cell and the feed keep what they had and the refusal says
// why in the words every screen uses.
TEST_F(ScreenFixture, ACostIsReadAsEveryTypedNumberIs) {
    const int cost = row("Cost ($/Metric Ton)");
    ASSERT_GT(cost, 0);
    for (const bool europe : {false, true}) {
        settings.EuropeSettings = europe ? 1 : 0;
        for (const auto& c : vesk::editors::testing::kTypedCosts) {
            SCOPED_TRACE(std::string(c.typed) + (europe ? " option on" : " option off"));
            screen->selectEntry(1);
            screen->selectEntry(0);
            sim.FeedsCollection.item("A")->Cost = 100;
            screen->selectEntry(1);
            screen->selectEntry(0);
            const char* shown = europe ? c.on : c.off;
            EXPECT_EQ(screen->editCell(cost, c.typed), shown != nullptr);
            if (!shown) {
                EXPECT_EQ(screen->refusal(), vesk::editors::testing::separatorRefusal(c.typed, europe));
                EXPECT_EQ(screen->cellText(cost), europe ? "100,00" : "100.00");
                screen->selectEntry(1);
                EXPECT_EQ(sim.FeedsCollection.item("A")->Cost, 100.0f);
                continue;
            }
            EXPECT_EQ(screen->cellText(cost), shown);
            const float value = europe ? c.onValue : c.offValue;
            // The file holds the number the cell shows.
            const std::string file = (dir.path() / "cost").string();
            prompts.queueFile(file);
            screen->saveCollection();
            ASSERT_EQ(prompts.lastMessage().text, "Data File Saved");
            EXPECT_EQ(sim.FeedsCollection.item("A")->Cost, value);
            sim.FeedsCollection.item("A")->Cost = 0;
            prompts.queueFile(file + ".vskf");
            screen->loadCollection();
            EXPECT_EQ(sim.FeedsCollection.item("A")->Cost, value);
            EXPECT_EQ(screen->cellText(cost), shown);
        }
    }
}

TEST_F(ScreenFixture, RenameThroughTheNameCell) {
    screen->selectEntry(2);  // C (M)
    const auto start = screen->beforeEdit(0, 1);
    EXPECT_EQ(start.editorText, "C");
    EXPECT_TRUE(screen->validateEdit(0, 1, "Silage A"));
    screen->afterEdit(0, 1, "Silage A");
    EXPECT_EQ(screen->cellText(0), "Silage A (M)");
    EXPECT_EQ(screen->listEntries(), (Keys{"A", "B", "Silage A (M)", "D (M)"}));
    EXPECT_EQ(screen->selectedIndex(), 2);
    EXPECT_EQ(sim.findMix("Mix 1")->MixFeeds.keyAt(1), "Silage A (M)");
    EXPECT_EQ(rationKeys(*sim.AnimalGroupsCollection.item(1)), (Keys{"A", "B", "Silage A (M)", "D (M)"}));

    // Leaving the cell mid-edit puts the suffix back.
    screen->beforeEdit(0, 1);
    EXPECT_EQ(screen->cellText(0), "Silage A");
    screen->leaveCell(0, 1);
    EXPECT_EQ(screen->cellText(0), "Silage A (M)");

    screen->selectEntry(0);
    EXPECT_FALSE(screen->editCell(0, "b"));
    EXPECT_EQ(prompts.lastMessage().title, "Duplicate Feed Name Assigned");
    EXPECT_TRUE(screen->editCell(0, "Hay"));
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "RenameFeedInTree(A,Hay)"), host.calls.end());
}

TEST_F(ScreenFixture, MovesKeepPendingEditsAndRemoveChoosesTheNext) {
    screen->editCell(row("Fat (%DM)"), "7");
    screen->moveDown();
    EXPECT_EQ(screen->listEntries(), (Keys{"B", "A", "C (M)", "D (M)"}));
    EXPECT_EQ(screen->selectedIndex(), 1);
    EXPECT_EQ(sim.FeedsCollection.item("A")->Fat, 7.0f);
    screen->moveDown();  // onto the mix border: refused
    EXPECT_EQ(screen->listEntries(), (Keys{"B", "A", "C (M)", "D (M)"}));

    screen->selectEntry(2);
    screen->removeFeed();
    EXPECT_EQ(prompts.lastMessage().title, "Cannot Remove Mix Feed");
    screen->selectEntry(1);
    screen->removeFeed();
    EXPECT_EQ(sim.CurrentFeedName, "C (M)") << "the feed that followed";
    EXPECT_EQ(rationKeys(*sim.AnimalGroupsCollection.item(2)), (Keys{"B", "C (M)", "D (M)"}));
}

TEST_F(ScreenFixture, RemovingTheOnlyFeedBringsTheDefaultFeed) {
    Simulation single;
    single.AnimalGroupsCollection.add(std::make_shared<AnimalGroupClass>(), "G");
    single.addFeed(makeFeed("Only"));
    single.CurrentFeedName = "Only";
    FeedsScreenPresenter s(single, settings, prompts, host, shell);
    s.activate();
    prompts.queueAnswer(Answer::Cancel);
    s.removeFeed();
    EXPECT_TRUE(single.FeedsCollection.contains("Only"));
    prompts.queueAnswer(Answer::OK);
    s.removeFeed();
    EXPECT_EQ(feedKeys(single), Keys{"Corn Sil. 40% GR - Medium grnd (308)"});
    EXPECT_EQ(prompts.lastMessage().title, "Default Feed Created");
    EXPECT_EQ(single.AnimalGroupsCollection.item(1)->QtyFed.count(), 1);
}

TEST_F(ScreenFixture, SaveAndLoadACollection) {
    screen->editCell(row("Ash (%DM)"), "8.5");  // pending: Save takes it first
    prompts.queueFile((dir.path() / "herd").string());
    screen->saveCollection();
    EXPECT_EQ(prompts.lastMessage().text, "Data File Saved");
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "herd.vskf"));
    EXPECT_EQ(prompts.fileDialogs().back().options.initialFolder, dir.str() + "/Kelmor/Vesk Files/Feed Collections");

    sim.FeedsCollection.item("A")->Ash = 1;
    prompts.queueFile((dir.path() / "herd.vskf").string());
    screen->loadCollection();
    EXPECT_EQ(sim.FeedsCollection.item("A")->Ash, 8.5f);
    EXPECT_EQ(sim.CurrentFeedName, "A");
    EXPECT_EQ(sim.findMix("Mix 1")->MixFeeds.item(1).get(), sim.FeedsCollection.item("C (M)").get())
        << "the mix holds the loaded component";
    EXPECT_EQ(sim.AnimalGroupsCollection.item(1)->QtyFed.item("B"), 0.0f);

    // A file with a value that does not convert is told, and nothing changes.
    std::ofstream(dir.path() / "bad.vskf") << "Vesk Feeds Collection Data File\r\nmany\r\n";
    prompts.queueFile((dir.path() / "bad.vskf").string());
    screen->loadCollection();
    EXPECT_EQ(prompts.lastMessage().title, "Error Loading Data File");
    EXPECT_EQ(sim.FeedsCollection.count(), 4);
}

TEST_F(ScreenFixture, DefaultBioavailabilitiesKeepTheirExactValues) {
    prompts.queueAnswer(Answer::Cancel);
    screen->setDefaultBioavailabilities();
    EXPECT_EQ(sim.FeedsCollection.item("A")->MnBio, 0.0f);
    prompts.queueAnswer(Answer::OK);
    screen->setDefaultBioavailabilities();
    screen->selectEntry(1);
    EXPECT_EQ(sim.FeedsCollection.item("A")->MnBio, 0.0075f) << "the grid's 0.01 is not written back";
    EXPECT_EQ(sim.FeedsCollection.item("A")->CaBio, 0.3f);
}

// The screen refilled from outside (the Add Feeds dialog's Add, the all-inputs window's Return, a
// load) first stores what its grid shows into the feed it shows, never into another that became
// current meanwhile; a feed removed, or of a simulation replaced by another's, takes nothing.
TEST_F(ScreenFixture, ARefillStoresTheGridIntoTheFeedItShows) {
    enum Meanwhile { Nothing, AnotherMadeCurrent, FeedRenamed, FeedRemoved, SimulationReplaced };
    for (const Meanwhile meanwhile : {Nothing, AnotherMadeCurrent, FeedRenamed, FeedRemoved, SimulationReplaced}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        sim = Simulation{};
        buildSimulation(sim);
        screen = std::make_unique<FeedsScreenPresenter>(sim, settings, prompts, host, shell);
        screen->activate();
        ASSERT_EQ(screen->cellText(kFeedNameRow), "A");
        const int cost = kCostRow;
        ASSERT_TRUE(screen->editCell(cost, "123"));
        const std::shared_ptr<FeedClass> a = *sim.FeedsCollection.find("A");
        const std::shared_ptr<FeedClass> b = *sim.FeedsCollection.find("B");
        switch (meanwhile) {
            case Nothing: break;
            case AnotherMadeCurrent: sim.CurrentFeedName = "B"; break;
            case FeedRenamed: RenameFeed(sim, "A", "Hay"); break;
            case FeedRemoved: sim.removeFeed("A"); break;
            case SimulationReplaced: {
                FeedCollection copies;
                for (const auto& f : sim.FeedsCollection) copies.add(std::make_shared<FeedClass>(*f), f->FeedName);
                sim.FeedsCollection = std::move(copies);
                break;
            }
        }
        if (meanwhile == FeedRemoved || meanwhile == SimulationReplaced) sim.CurrentFeedName = "B";
        screen->SetUpFeeds(sim.CurrentFeedName);
        EXPECT_FLOAT_EQ(a->Cost, meanwhile == FeedRemoved || meanwhile == SimulationReplaced ? 100 : 123);
        EXPECT_FLOAT_EQ(b->Cost, 100);
        EXPECT_FLOAT_EQ(sim.findFeed("B")->Cost, 100);
        EXPECT_EQ(screen->cellText(kFeedNameRow), sim.CurrentFeedName);
        EXPECT_EQ(screen->cellText(cost), meanwhile == Nothing || meanwhile == FeedRenamed ? "123.00" : "100.00");
    }
}
