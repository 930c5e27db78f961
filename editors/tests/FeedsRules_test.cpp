#include <gtest/gtest.h>

#include "FeedLibrarySupport.h"
#include "FolderHolder.h"
#include "editors/FeedTemplates.h"
#include "editors/FeedsRules.h"
#include "ui/ScriptedPrompts.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;
using Keys = std::vector<std::string>;

TEST(FeedMoves, StayOnTheirSideOfTheMixBorderAndCarryTheirQuantities) {
    struct Case {
        const char* feed;
        bool up;
        bool moved;
        Keys order;
    };
    const Case cases[] = {
        {"A", true, false, {"A", "B", "C (M)", "D (M)"}},   // first entry
        {"D (M)", false, false, {"A", "B", "C (M)", "D (M)"}},  // last entry
        {"B", false, false, {"A", "B", "C (M)", "D (M)"}},  // onto a component
        {"C (M)", true, false, {"A", "B", "C (M)", "D (M)"}},  // onto an ordinary feed
        {"A", false, true, {"B", "A", "C (M)", "D (M)"}},
        {"D (M)", true, true, {"A", "B", "D (M)", "C (M)"}},
    };
    for (const auto& c : cases) {
        Simulation sim;
        buildSimulation(sim);
        EXPECT_EQ(MoveFeed(sim, c.feed, c.up), c.moved) << c.feed;
        EXPECT_EQ(feedKeys(sim), c.order) << c.feed;
        for (auto& g : sim.AnimalGroupsCollection) EXPECT_EQ(rationKeys(*g), c.order) << c.feed;
        // Every quantity stays with its feed: group 1 fed A 1, B 2, C 3, D 4.
        const auto& q = sim.AnimalGroupsCollection.item(1)->QtyFed;
        EXPECT_EQ(q.item("A"), 1.0f);
        EXPECT_EQ(q.item("D (M)"), 4.0f);
    }
}

TEST(FeedRename, KeepsEveryPlaceAndQuantity) {
    Simulation sim;
    buildSimulation(sim);
    RenameFeed(sim, "A", "Hay");
    EXPECT_EQ(feedKeys(sim), (Keys{"Hay", "B", "C (M)", "D (M)"}));
    EXPECT_EQ(rationKeys(*sim.AnimalGroupsCollection.item(2)), (Keys{"Hay", "B", "C (M)", "D (M)"}))
        << "a ration keeps its entries in feed order";
    EXPECT_EQ(sim.AnimalGroupsCollection.item(2)->QtyFed.item("Hay"), 10.0f);
    EXPECT_EQ(sim.CurrentFeedName, "Hay");

    RenameFeed(sim, "C (M)", "Silage A (M)");
    const MixClass* mix = sim.findMix("Mix 1");
    ASSERT_EQ(mix->MixFeeds.count(), 2);
    EXPECT_EQ(mix->MixFeeds.keyAt(1), "Silage A (M)");
    EXPECT_EQ(mix->MixFeeds.item(1).get(), sim.FeedsCollection.item(3).get()) << "still the same record";
    EXPECT_EQ(sim.AnimalGroupsCollection.item(1)->QtyFed.item(3), 3.0f);

    RenameFeed(sim, "B", "b");  // letters only: the same key in other case
    EXPECT_EQ(feedKeys(sim), (Keys{"Hay", "b", "Silage A (M)", "D (M)"}));
}

TEST(FeedNameRules, Table) {
    Simulation sim;
    buildSimulation(sim);
    const FeedClass& a = *sim.FeedsCollection.item("A");
    const FeedClass& c = *sim.FeedsCollection.item("C (M)");
    struct Case {
        const FeedClass* feed;
        std::string typed, present;
        bool accept, rename;
        std::string newName, title;
    };
    const std::string forty(40, 'x');
    const Case cases[] = {
        {&a, "123", "A", false, false, "", "Non-Numeric Feed Name Required"},
        {&a, "123a", "A", true, true, "123a", ""},
        {&a, "   ", "A", false, false, "", "Non-Numeric Feed Name Required"},
        {&a, "Group 1 Min/Vit", "A", false, false, "", "Invalid Feed Name"},
        {&a, "group 1 min/vit", "A", true, true, "group 1 min/vit", ""},
        {&a, "b", "A", false, false, "", "Duplicate Feed Name Assigned"},
        {&a, "a", "A", true, true, "a", ""},  // itself in other letters
        {&a, forty, "A", true, true, forty, ""},
        {&a, forty + "x", "A", false, false, "", "Feed Name Too Long"},
        {&a, forty + "x", forty + "x", true, false, forty + "x", ""},  // unchanged names pass
        {&c, "Silage B", "C", true, true, "Silage B (M)", ""},
        {&c, "Silage B (M)", "C", true, true, "Silage B (M)", ""},
        {&c, "d", "C", false, false, "", "Duplicate Feed Name Assigned"},
    };
    for (const auto& k : cases) {
        const NameCheck check = CheckFeedName(sim, *k.feed, k.typed, k.present);
        EXPECT_EQ(check.accept, k.accept) << k.typed;
        EXPECT_EQ(check.rename, k.rename) << k.typed;
        if (k.accept) {
            EXPECT_EQ(check.newName, k.newName) << k.typed;
        }
        EXPECT_EQ(check.title, k.title) << k.typed;
    }
}

TEST(FeedCommands, DefaultBioavailabilitiesAndCollectionPaths) {
    Simulation sim;
    buildSimulation(sim);
    sim.FeedsCollection.item("A")->Category = "Legume Forage";
    sim.FeedsCollection.item("B")->Category = "Mineral";
    sim.FeedsCollection.item("C (M)")->Category = "";
    SetDefaultBioavailabilities(sim);
    EXPECT_EQ(sim.FeedsCollection.item("A")->CaBio, 0.3f);
    EXPECT_EQ(sim.FeedsCollection.item("A")->PBio, 0.64f);
    EXPECT_EQ(sim.FeedsCollection.item("B")->CaBio, 0.6f);
    EXPECT_EQ(sim.FeedsCollection.item("B")->PBio, 0.7f);
    EXPECT_EQ(sim.FeedsCollection.item("C (M)")->CaBio, 0.6f);
    for (const auto& f : sim.FeedsCollection) EXPECT_EQ(f->MnBio, 0.0075f);

    EXPECT_EQ(CollectionFilePath("herd"), "herd.vskf");
    EXPECT_EQ(CollectionFilePath("herd.VSKF"), "herd.VSKF.vskf");
    EXPECT_EQ(CollectionFilePath("/x/herd.vskf"), "/x/herd.vskf");
}

TEST(FeedTemplates, CompositionsNamesAndPlace) {
    const FeedClass legume = CreateFeedTemplate("Legume Forage");
    EXPECT_EQ(legume.FeedName, "Default Legume Forage");
    EXPECT_EQ(legume.CP, 23.4f);
    EXPECT_EQ(legume.Ca, 1.5f);
    EXPECT_EQ(legume.Fe, 240.0f);
    EXPECT_EQ(legume.Forage, 100.0f);
    const FeedClass mineral = CreateFeedTemplate("Mineral");
    EXPECT_EQ(mineral.DM, 100.0f);
    EXPECT_EQ(mineral.Ash, 100.0f);
    EXPECT_EQ(mineral.Conc, 100.0f);
    EXPECT_EQ(mineral.CP, 0.0f);
    EXPECT_EQ(mineral.Protein_A, 100000.0f);
    EXPECT_EQ(mineral.VitEBio, 1.0f);
    EXPECT_EQ(mineral.IntRefNum, "None");

    Simulation sim;
    buildSimulation(sim);
    EXPECT_EQ(CreateFeed(sim, "Grass Forage"), "Default Grass Forage");
    EXPECT_EQ(CreateFeed(sim, "Grass Forage"), "Default Grass Forage #2");
    EXPECT_EQ(CreateFeed(sim, "Grass Forage"), "Default Grass Forage #3");
    EXPECT_EQ(feedKeys(sim), (Keys{"A", "B", "Default Grass Forage", "Default Grass Forage #2",
                                   "Default Grass Forage #3", "C (M)", "D (M)"}));
    EXPECT_EQ(rationKeys(*sim.AnimalGroupsCollection.item(1)), feedKeys(sim));
    EXPECT_EQ(sim.CurrentFeedName, "Default Grass Forage #3");

    TempFolder docs;
    feeddb::LibraryError error;
    ui::ScriptedPrompts prompts;
    ASSERT_TRUE(EnsureBaseFeedLibraries(docs.str(), prompts)) << prompts.lastMessage().text;
    EXPECT_TRUE(prompts.messages().empty()) << "a first start has nothing to tell";
    feeddb::LibraryTable table;
    ASSERT_TRUE(feeddb::readLibraryFile(docs.path() / "Kelmor/Vesk Files/Feed Libraries/Pelto Feed Library.sqlite",
                                        table, error));
    EXPECT_EQ(table.rows.size(), 7u);
    EXPECT_TRUE(feeddb::recordIsReadOnly(table, 0));

    const auto standard = standardLibraryFeeds();
    ASSERT_EQ(standard.size(), 7u);
    EXPECT_EQ(standard[0].FeedName, "Corn Sil. 40% GR - Medium grnd (308)");
    EXPECT_EQ(standard[6].FeedName, "Default Mineral");
}

TEST(BaseFeedLibraries, ThePersonalLibrarySetAsideOrAFolderInItsPlaceIsToldToTheUser) {
    const std::string personal = feeddb::kPersonalLibraryFile;
    const struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::vector<std::string> told;  // parts of the message
        bool setAside;
    } cases[] = {
        {"a library lacking a column",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             writeLibrary(f, {});
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "ALTER TABLE \"Feed Library\" DROP COLUMN \"Sugar\"", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         {"'" + personal + "' is not a feed library (it has no column 'Sugar')", "It was set aside as '",
          "(set aside ", "a new, empty library took its place"},
         true},
        {"a folder",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directories(f / "notes");
         },
         {"is a folder, not a library file", "Move or rename it"},
         false},
        {"a letter", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << "Dear farmer,"; },
         {"The feed library file '" + personal +
              "' is not a feed library (it is not a database that Vesk reads). It was set aside as '"},
         true},
        {"a link to nothing",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             std::filesystem::create_symlink("gone.sqlite", f);
         },
         {"is a link to the missing file 'gone.sqlite', not a library file", "Move or rename it"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder docs;
        ui::ScriptedPrompts prompts;
        std::vector<std::string> log;
        ASSERT_TRUE(EnsureBaseFeedLibraries(docs.str(), prompts));
        const auto folder = docs.path() / "Kelmor/Vesk Files/Feed Libraries";
        c.spoil(folder / personal);
        EnsureBaseFeedLibraries(docs.str(), prompts, [&](const std::string& line) { log.push_back(line); });
        ASSERT_EQ(prompts.messages().size(), 1u);
        const auto& m = prompts.lastMessage();
        EXPECT_EQ(m.title, "Feed Libraries");
        for (const auto& part : c.told) EXPECT_NE(m.text.find(part), std::string::npos) << part << "\n" << m.text;
        EXPECT_EQ(m.text.find(".)."), std::string::npos) << m.text;
        EXPECT_EQ(log.size(), 1u);
        if (c.setAside) {
            EXPECT_NE(m.text.find("in the folder '" + folder.string() + "'"), std::string::npos) << m.text;
            size_t files = 0;
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                const std::string leaf = e.path().filename().string();
                if (leaf.find("(set aside ") == std::string::npos) continue;
                ++files;
                EXPECT_NE(m.text.find("'" + leaf + "'"), std::string::npos) << "the message names " << leaf;
            }
            EXPECT_EQ(files, 1u);
        } else {
            EXPECT_NE(m.text.find("'" + (folder / personal).string() + "'"), std::string::npos) << m.text;
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / personal)))
                << "what is there is left as it was";
        }
    }
}

TEST(BaseFeedLibraries, AFolderAnotherProgramHoldsIsWaitedForInViewOnlyWhenALibraryMustBeMended) {
    for (const bool spoiled : {false, true}) {
        SCOPED_TRACE(spoiled ? "a spoiled library" : "whole libraries");
        TempFolder docs;
        ui::ScriptedPrompts prompts;
        ASSERT_TRUE(EnsureBaseFeedLibraries(docs.str(), prompts));
        const auto folder = docs.path() / "Kelmor/Vesk Files/Feed Libraries";
        if (spoiled) std::ofstream(folder / feeddb::kStandardLibraryFile, std::ios::trunc) << "Dear farmer,";
        feeddb::testing::ProcessHolder holder(folder, false);
        prompts.queueWait(ui::ScriptedPrompts::WaitAnswer::Stop);

        EXPECT_EQ(EnsureBaseFeedLibraries(docs.str(), prompts), !spoiled);
        const std::string holds = "Another program holds the feed library folder '" + folder.string() + "'";
        if (!spoiled) {
            EXPECT_TRUE(prompts.waits().empty()) << "whole libraries wait for no one";
            EXPECT_TRUE(prompts.messages().empty());
            continue;
        }
        ASSERT_EQ(prompts.waits().size(), 1u);
        EXPECT_EQ(prompts.waits()[0].title, "Feed Libraries");
        EXPECT_NE(prompts.waits()[0].text.find(holds), std::string::npos) << prompts.waits()[0].text;
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.lastMessage().title, "Feed Libraries");
        EXPECT_EQ(prompts.lastMessage().text.rfind("The feed library '" +
                                                       std::string(feeddb::kStandardLibraryFile) +
                                                       "' could not be mended.\r\n\r\n" + holds,
                                                   0),
                  0u)
            << prompts.lastMessage().text;
    }
}

namespace {

// What a first start showed and logged.
struct StartSaid {
    bool made = false;
    std::string message;
    std::vector<std::string> log;
};

// A first start by an account that may not write in locked (runUnableToWrite).
StartSaid firstStartUnableToWrite(const std::string& documents, const std::filesystem::path& locked) {
    namespace fs = std::filesystem;
    const bool superuser = geteuid() == 0;
    // "nobody" has no home of its own: it keeps its lock in one the test gives it.
    const fs::path home = fs::path(documents) / "home of nobody";
    if (superuser) {
        fs::create_directories(home);
        fs::permissions(home, fs::perms::owner_all);
        EXPECT_EQ(chown(home.c_str(), 65534, 65534), 0);
    }
    const std::string all = runUnableToWrite(locked, [&] {
        ui::ScriptedPrompts prompts;
        std::string out;
        const bool made =
            EnsureBaseFeedLibraries(documents, prompts, [&](const std::string& line) { out += line + '\0'; },
                                    superuser ? home : fs::path());
        return std::string(made ? "1" : "0") + '\0' + prompts.lastMessage().text + '\0' + out;
    });
    std::vector<std::string> parts;
    for (size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
        parts.push_back(all.substr(at, end - at));
    StartSaid s;
    if (parts.size() < 2) return s;
    s.made = parts[0] == "1";
    s.message = parts[1];
    s.log.assign(parts.begin() + 2, parts.end());
    return s;
}

}  // namespace

TEST(BaseFeedLibraries, AFirstStartThatCannotWriteNamesTheLibraryTheFolderAndTheCause) {
    const struct Case {
        const char* name;
        const char* lockedBelowDocuments;  // the folder the start may not write in
        const char* made;                  // what could not be made, below the documents folder
        bool library;
    } cases[] = {
        {"the libraries' folder is read-only", "Kelmor/Vesk Files/Feed Libraries",
         "Kelmor/Vesk Files/Feed Libraries/Pelto Feed Library.sqlite", true},
        {"the documents folder is read-only", "", "Kelmor/Vesk Files/Feed Libraries", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder docs;
        const auto locked = docs.path() / c.lockedBelowDocuments;
        std::filesystem::create_directories(locked);
        const StartSaid said = firstStartUnableToWrite(docs.str(), locked);
        EXPECT_FALSE(said.made);
        const auto target = docs.path() / c.made;
        const std::string names =
            c.library ? "The feed library 'Pelto Feed Library.sqlite' could not be made in the folder '" +
                            target.parent_path().string() + "'"
                      : "The folder '" + target.string() + "' of the feed libraries could not be made";
        EXPECT_EQ(said.message, "The base feed libraries could not be made.\r\n\r\n" + names +
                                    ": there is no permission to write there.");
        if (c.library) {
            ASSERT_EQ(said.log.size(), 1u);
            EXPECT_NE(said.log[0].find("System error 13 (Permission denied) while making the library '" +
                                       target.string() + ".part"),
                      std::string::npos)
                << "the system's own words are kept for the log: " << said.log[0];
        }
    }
}
