#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include "editors/AddFeedsPresenter.h"
#include "../../feeddb/tests/LibraryTestSupport.h"
#include "FeedLibrarySupport.h"
#include "feeddb/BaseLibraries.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;
using Keys = std::vector<std::string>;

namespace {

FeedClass libraryFeed(const std::string& name, const std::string& category, float cost = 200) {
    FeedClass f = *makeFeed(name, cost);
    f.Category = category;
    f.ReadOnly = true;
    return f;
}

struct AddFixture : ::testing::Test {
    TempFolder dir;
    Simulation sim;
    ProgramSettings settings;
    ui::ScriptedPrompts prompts;
    RecordingHost host;

    void SetUp() override {
        buildSimulation(sim);
        applyStandardSettings(settings, dir.str());
        const std::filesystem::path folder = settings.FeedLibraries[0].LibraryFilePath;
        std::filesystem::create_directories(folder);
        writeLibrary(folder / "Pelto Feed Library.sqlite",
                     {libraryFeed("Zinc Block", "Mineral"), libraryFeed("alfalfa", "Legume Forage"),
                      libraryFeed("Brome", "Grass Forage"), libraryFeed("A", "Grass Forage"),
                      libraryFeed("Cassava", "Tropical Feed"), libraryFeed("Salt", "Mineral "),
                      libraryFeed("Barley", "By-Product Feed"), libraryFeed("Brome", "Grass Forage", 5),
                      libraryFeed("C", "Energy Concentrate"), libraryFeed("b", "Commercial Feed")});
        writeLibrary(folder / "Pelto Tropical Feed Library.sqlite", {});
    }
    // Selects a name in whichever list holds it.
    void pick(AddFeedsPresenter& p, const std::string& name) {
        for (int l = 0; l < 8; ++l)
            for (size_t e = 0; e < p.categoryList(l).size(); ++e)
                if (p.categoryList(l)[e] == name && !p.isSelected(l, static_cast<int>(e))) {
                    p.toggle(l, static_cast<int>(e));
                    return;
                }
        FAIL() << name << " is not listed";
    }
};

}  // namespace

TEST_F(AddFixture, ListsSelectionAndPreview) {
    AddFeedsPresenter p(sim, settings, prompts, host);
    p.load();
    EXPECT_EQ(p.libraryNames().size(), 4u);
    EXPECT_EQ(p.currentLibrary(), 1);
    EXPECT_EQ(p.categoryList(0), (Keys{"A", "Brome", "Brome"}));
    EXPECT_EQ(p.categoryList(1), Keys{"alfalfa"});
    EXPECT_EQ(p.categoryList(5), Keys{"Barley"}) << "listed under By Product Feeds";
    EXPECT_EQ(p.categoryList(6), Keys{"Zinc Block"}) << "\"Mineral \" and \"Tropical Feed\" are listed nowhere";
    EXPECT_FALSE(p.addEnabled());
    EXPECT_FALSE(p.preview(true).visible);

    pick(p, "Zinc Block");
    EXPECT_EQ(p.addCaption(), "&Add Feed");
    pick(p, "Brome");
    EXPECT_EQ(p.addCaption(), "&Add Feeds");
    EXPECT_EQ(p.selectedNames(), (Keys{"Brome", "Zinc Block"})) << "list order, not click order";

    const FeedPreview metric = p.preview(true);
    ASSERT_TRUE(metric.visible);
    ASSERT_EQ(metric.cells.size(), 3u);
    ASSERT_EQ(metric.cells[0].size(), 87u);
    EXPECT_EQ(metric.cells[0][3], "Cost ($/Metric Ton AF)");
    EXPECT_EQ(metric.cells[1][3], "200.00") << "the first Brome in stored order";
    EXPECT_EQ(metric.cells[1][0], "Brome");
    EXPECT_EQ(metric.cells[1][1], "Grass Forage");
    EXPECT_EQ(metric.cells[1][2], "1-01-001");
    EXPECT_EQ(metric.cells[0][84], "Propionic (%DM)");
    const FeedPreview english = p.preview(false);
    EXPECT_EQ(english.cells[0][3], "Cost ($/English Ton AF)");
    EXPECT_EQ(english.cells[1][3], "181.44");

    p.toggle(0, 1);
    p.toggle(6, 0);
    EXPECT_FALSE(p.addEnabled());
    EXPECT_EQ(p.addCaption(), "&Add Feed") << "the caption stays as it was";

    // Another library forgets the selection; an empty one lists nothing and says nothing.
    pick(p, "Brome");
    p.chooseLibrary(2);
    EXPECT_TRUE(p.selectedNames().empty());
    for (int l = 0; l < 8; ++l) EXPECT_TRUE(p.categoryList(l).empty());
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_TRUE(p.librariesEnabled());

    // A library file that is gone leaves only Cancel.
    p.chooseLibrary(3);
    EXPECT_EQ(prompts.lastMessage().text, "Error :  This database has been either moved or corrupted.");
    EXPECT_FALSE(p.librariesEnabled());
    EXPECT_FALSE(p.listsEnabled());
}

TEST_F(AddFixture, FeedsModeAddsBeforeTheMixComponents) {
    AddFeedsPresenter p(sim, settings, prompts, host);
    p.load();
    pick(p, "Brome");
    pick(p, "alfalfa");
    EXPECT_TRUE(p.add());
    EXPECT_TRUE(p.closed());
    EXPECT_EQ(feedKeys(sim), (Keys{"A", "B", "Brome", "alfalfa", "C (M)", "D (M)"}));
    for (auto& g : sim.AnimalGroupsCollection) EXPECT_EQ(rationKeys(*g), feedKeys(sim));
    EXPECT_EQ(sim.AnimalGroupsCollection.item(1)->QtyFed.item("Brome"), 0.0f);
    EXPECT_EQ(sim.AnimalGroupsCollection.item(1)->QtyFed.item("C (M)"), 3.0f) << "quantities stay with their feeds";
    EXPECT_EQ(sim.CurrentFeedName, "alfalfa");
    // An entry still open where the feeds go is taken first.
    EXPECT_EQ(host.calls,
              (Keys{"endEntriesBeforeAdding()", "AddFeedToTree(Brome)", "AddFeedToTree(alfalfa)", "SetUpFeeds(alfalfa)"}));
    const FeedClass& brome = *sim.FeedsCollection.item("Brome");
    EXPECT_TRUE(brome.ReadOnly);
    EXPECT_EQ(brome.Cost, 200.0f);
    EXPECT_FALSE(brome.MixFeed);
}

// An entry the feeds screen or the mix editor refuses stops the add before anything is added: the
// dialog stays open with its selection, and the user is back at the entry.
TEST_F(AddFixture, AnEntryRefusedWhereTheFeedsGoStopsTheAdd) {
    for (const bool mixMode : {false, true}) {
        SCOPED_TRACE(mixMode ? "mix mode" : "feeds mode");
        host.mixEditorOpen = mixMode;
        sim.CurrentMixName = "Mix 1";
        host.entryRefused = true;
        host.calls.clear();
        const Keys feeds = feedKeys(sim);
        AddFeedsPresenter p(sim, settings, prompts, host);
        p.load();
        pick(p, "Brome");
        EXPECT_FALSE(p.add());
        EXPECT_FALSE(p.closed());
        EXPECT_EQ(host.calls, (Keys{"endEntriesBeforeAdding()"}));
        EXPECT_EQ(feedKeys(sim), feeds);
        EXPECT_EQ(p.selectedNames(), (Keys{"Brome"}));
        host.entryRefused = false;
        EXPECT_TRUE(p.add());
        EXPECT_NE(feedKeys(sim), feeds);
    }
}

TEST_F(AddFixture, FeedsModeDuplicates) {
    // A duplicate last in the selection keeps the dialog open; what was added stays. Names are
    // keys without regard to letter case, so "b" is the feed "B".
    AddFeedsPresenter p(sim, settings, prompts, host);
    p.load();
    pick(p, "Brome");
    pick(p, "C");  // "C" is not a duplicate of the component "C (M)"
    pick(p, "b");
    EXPECT_EQ(p.selectedNames(), (Keys{"Brome", "C", "b"}));
    EXPECT_FALSE(p.add());
    EXPECT_FALSE(p.closed());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "'B'  is already in the feeds collection.");
    EXPECT_EQ(prompts.messages()[0].title, "Feed Already Selected");
    EXPECT_EQ(feedKeys(sim), (Keys{"A", "B", "Brome", "C", "C (M)", "D (M)"}));
    EXPECT_EQ(host.calls.back(), "SetUpFeeds(C)") << "the feeds screen shows the current feed at once";

    // A duplicate before the last is skipped and the rest added.
    AddFeedsPresenter q(sim, settings, prompts, host);
    q.load();
    pick(q, "A");
    pick(q, "Barley");
    EXPECT_TRUE(q.add());
    EXPECT_EQ(prompts.lastMessage().text, "'A'  is already in the feeds collection.");
    EXPECT_TRUE(sim.FeedsCollection.contains("Barley"));
}

TEST_F(AddFixture, MixModeAppendsToTheMixBeingEdited) {
    auto mix2 = std::make_shared<MixClass>();
    mix2->MixName = "Mix 2";
    sim.MixesCollection.add(mix2, "Mix 2");
    host.mixEditorOpen = true;
    sim.CurrentMixName = "Mix 1";
    AddFeedsPresenter p(sim, settings, prompts, host);
    p.load();
    pick(p, "Brome");
    pick(p, "alfalfa");
    EXPECT_TRUE(p.add());
    EXPECT_EQ(feedKeys(sim), (Keys{"A", "B", "C (M)", "D (M)", "Brome (M)", "alfalfa (M)"}));
    const MixClass& mix = *sim.findMix("Mix 1");
    EXPECT_EQ(mix.NumMixFds, 4);
    EXPECT_EQ(mix.MixFeeds.keyAt(4), "alfalfa (M)");
    EXPECT_EQ(mix.MixFeeds.item(3).get(), sim.FeedsCollection.item("Brome (M)").get());
    const FeedClass& brome = *sim.FeedsCollection.item("Brome (M)");
    EXPECT_TRUE(brome.MixFeed);
    EXPECT_EQ(brome.MixName, "Mix 1");
    for (auto& g : sim.AnimalGroupsCollection) EXPECT_EQ(rationKeys(*g), feedKeys(sim));
    EXPECT_EQ(host.calls.back(), "SetUpMixFeedsList(Mix 1)");
    EXPECT_EQ(sim.CurrentFeedName, "A") << "mix mode leaves the current feed alone";

    // Into the empty Mix 2: a feed already in Mix 1 is refused naming that mix.
    sim.CurrentMixName = "Mix 2";
    AddFeedsPresenter q(sim, settings, prompts, host);
    q.load();
    pick(q, "Brome");
    pick(q, "Zinc Block");
    EXPECT_TRUE(q.add());
    EXPECT_EQ(prompts.lastMessage().text,
              "'Brome (M)'  is already in Mix 1.\r\n\r\nTo circumvent this problem, simply rename 'Brome (M)', either "
              "in Mix 1 or within the feed library.");
    EXPECT_EQ(sim.FeedsCollection.keyAt(sim.FeedsCollection.count()), "Zinc Block (M)");
    EXPECT_EQ(sim.findMix("Mix 2")->NumMixFds, 1);
}

TEST_F(AddFixture, MixModeAfterTheMixWasDeleted) {
    host.mixEditorOpen = true;
    sim.CurrentMixName = "Gone";
    AddFeedsPresenter p(sim, settings, prompts, host);
    p.load();
    pick(p, "Brome");
    EXPECT_FALSE(p.add());
    EXPECT_EQ(prompts.lastMessage().title, "Mix Not Found");
    EXPECT_EQ(sim.FeedsCollection.count(), 4);
}

TEST_F(AddFixture, PresenceCheckOfTheDefaultLibrary) {
    EXPECT_TRUE(CheckDefaultLibrary(settings, prompts));
    std::filesystem::remove(std::filesystem::path(settings.FeedLibraries[0].LibraryFilePath) / "Pelto Feed Library.sqlite");
    EXPECT_FALSE(CheckDefaultLibrary(settings, prompts));
    EXPECT_EQ(prompts.lastMessage().title, "Cannot Find Feed Library");
    EXPECT_NE(prompts.lastMessage().text.find("rename it to :  Pelto Feed Library.sqlite"), std::string::npos);
    // A damaged file is told as such, not trapped.
    std::ofstream(std::filesystem::path(settings.FeedLibraries[0].LibraryFilePath) / "Pelto Feed Library.sqlite")
        << std::string(2048, 'z');
    EXPECT_FALSE(CheckDefaultLibrary(settings, prompts));
    EXPECT_NE(prompts.lastMessage().text.find("Unrecognized database format"), std::string::npos);
}

// The personal library is listed only as Save Feed opens it: where another account may put a file
// in its folder, or has put a journal beside it, nothing of it is read (a journal would be rolled
// back into it by the read), and the box says why; elsewhere its feeds are listed.
TEST_F(AddFixture, ThePersonalLibraryIsListedOnlyWhereNothingOfAnotherAccountsCanStandBesideIt) {
    namespace fs = std::filesystem;
    const fs::path library = feeddb::libraryPath(*feeddb::personalLibrary(settings));
    const fs::path folder = library.parent_path();
    const passwd* colleague = geteuid() == 0 ? getpwnam("daemon") : nullptr;
    const struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string told;  // the start of the box; none: the feeds are listed
    } cases[] = {
        {"its folder closed to others", [] {}, ""},
        {"its folder others may write in", [&] { fs::permissions(folder, fs::perms::all); },
         "Error :  Vesk reads and writes the personal feed library '" + library.string() +
             "' only where no other account may add, remove or replace a file in its folder or on the way to it, "
             "and other accounts may write in the folder '" +
             folder.string() + "'"},
        {"a hot journal of another account's beside it",
         [&] {
             const fs::path copy = dir.path() / "copy.sqlite";
             fs::copy_file(library, copy, fs::copy_options::overwrite_existing);
             feeddb::testing::exitStatus(feeddb::testing::spawn([&] {
                 feeddb::testing::leaveHotJournal(copy);
                 return 0;
             }));
             fs::rename(copy.string() + "-journal", library.string() + "-journal");
             if (colleague) {
                 ASSERT_EQ(chown((library.string() + "-journal").c_str(), colleague->pw_uid, colleague->pw_gid), 0);
             }
         },
         colleague ? "Error :  The feed library '" + library.string() + "' is not opened: '" + library.string() +
                         "-journal' belongs to the account '" + colleague->pw_name + "'"
                   : ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(folder, fs::perms(0755));
        fs::remove(library.string() + "-journal");
        fs::remove(library);
        writeLibrary(library, {libraryFeed("Mine", "Grass Forage")});
        c.prepare();
        const std::string bytes = feeddb::testing::fileBytes(library);
        prompts.clearRecord();
        AddFeedsPresenter p(sim, settings, prompts, host);
        p.load();
        p.chooseLibrary(4);
        if (c.told.empty()) {
            EXPECT_EQ(p.categoryList(0), Keys{"Mine"});
            EXPECT_TRUE(prompts.messages().empty());
            continue;
        }
        EXPECT_EQ(p.categoryList(0), Keys{}) << "nothing of it is listed";
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.lastMessage().text.substr(0, c.told.size()), c.told);
        EXPECT_TRUE(feeddb::testing::fileBytes(library) == bytes) << "nothing is rolled back into it";
    }
}
