#include <gtest/gtest.h>

#include <fstream>

#include <sqlite3.h>

#include "../../feeddb/tests/OtherAccounts.h"
#include "AccessFileWriter.h"
#include "editors/FeedLibraryListPresenter.h"
#include "feeddb/AccessLibrary.h"
#include "feeddb/BaseLibraries.h"
#include "feeddb/LibraryColumns.h"
#include "FeedLibrarySupport.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;

namespace {

struct OptionsFixture : ::testing::Test {
    TempFolder dir;
    ProgramSettings settings;
    ui::ScriptedPrompts prompts;
    void SetUp() override { applyStandardSettings(settings, dir.str()); }
    std::string library(const std::string& name, bool full = true) {
        const auto path = dir.path() / name;
        if (full) {
            writeLibrary(path, {});
        } else {
            feeddb::LibraryTable t;
            for (const auto& c : feeddb::libraryColumns())
                if (c.name != "Ca-Bio" && c.name != "Zn-Bio") t.columns.emplace_back(c.name);
            // Built column by column through SQL of our own, the way another program might.
            std::string sql = "CREATE TABLE \"Feed Library\" (";
            for (size_t k = 0; k < t.columns.size(); ++k) sql += (k ? ", " : "") + feeddb::quotedIdentifier(t.columns[k]);
            sql += ")";
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        return path.string();
    }
};

}  // namespace

TEST_F(OptionsFixture, AddAnEmptyLibraryUnderANameOfTheUsers) {
    FeedLibraryListPresenter page(settings, prompts);
    page.setUp();
    EXPECT_EQ(page.listEntries().size(), 4u);
    EXPECT_EQ(page.nameText(), "Pelto Feed Library");
    EXPECT_FALSE(page.nameEnabled());

    prompts.queueFile(library("farm.sqlite"));
    page.addLibrary();
    ASSERT_TRUE(page.entryEditing()) << prompts.lastMessage().text;
    EXPECT_TRUE(page.nameEnabled());
    EXPECT_EQ(page.fileText(), "farm.sqlite");
    EXPECT_EQ(page.folderText(), dir.str() + "/");

    page.updateLibrary();
    EXPECT_EQ(prompts.lastMessage().title, "No Library Name Given");
    EXPECT_TRUE(page.entryEditing());
    page.setNameText("Pelto Feed Library");
    page.updateLibrary();
    EXPECT_EQ(prompts.lastMessage().title, "Library Name Already Assigned");
    page.setNameText("pelto feed library");
    page.updateLibrary();
    EXPECT_FALSE(page.entryEditing());
    ASSERT_EQ(settings.FeedLibraries.size(), 5u);
    EXPECT_EQ(settings.NumFeedLibraries, 5);
    EXPECT_EQ(settings.FeedLibraries[4].LibraryFileName, "farm.sqlite");
    EXPECT_EQ(page.selectedLibrary(), 5);
    EXPECT_EQ(settings.FeedLibraries[4].LibraryPassword, "");

    // The same file name from anywhere is already listed.
    prompts.queueFile((dir.path() / "elsewhere" / "farm.sqlite").string());
    page.addLibrary();
    EXPECT_EQ(prompts.lastMessage().title, "Feed Library Already Loaded");
    EXPECT_FALSE(page.entryEditing());
}

TEST_F(OptionsFixture, RefusedFiles) {
    FeedLibraryListPresenter page(settings, prompts);
    page.setUp();
    page.addLibrary();  // cancelled
    EXPECT_TRUE(prompts.messages().empty());

    prompts.queueFile(library("upper.SQLITE"));
    page.addLibrary();
    EXPECT_EQ(prompts.lastMessage().title, "Invalid File");

    const auto junk = dir.path() / "junk.sqlite";
    std::ofstream(junk) << std::string(3000, 'j');
    prompts.queueFile(junk.string());
    page.addLibrary();
    EXPECT_EQ(prompts.lastMessage().title, "Error Adding Library");
    EXPECT_FALSE(page.entryEditing());
    EXPECT_EQ(page.fileText(), "junk.sqlite") << "the chosen file stays in the fields";

    // A legacy Access file is read only to be imported; one that is no database is told as such.
    const auto mdb = dir.path() / "legacy.mdb";
    std::ofstream(mdb) << std::string(8192, '\0');
    prompts.queueFile(mdb.string());
    page.addLibrary();
    EXPECT_EQ(prompts.lastMessage().title, "Error Adding Library");
    EXPECT_FALSE(page.entryEditing());

    const auto legacy = dir.path() / "old.sqlite";
    {
        sqlite3* db = nullptr;
        sqlite3_open(legacy.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE \"Feed Library\" (\"Feed Name\" TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    prompts.queueFile(legacy.string());
    page.addLibrary();
    EXPECT_EQ(prompts.lastMessage().title, "Invalid Feed Library File");

    prompts.queueFile(library("partial.sqlite", false));
    page.addLibrary();
    ASSERT_TRUE(page.entryEditing());
    page.setNameText("Partial");
    page.updateLibrary();
    EXPECT_EQ(prompts.lastMessage().text,
              "This database does not have the Ca-Bio feed component, so does not qualify as a feed library.");
    EXPECT_FALSE(page.entryEditing());
    EXPECT_EQ(settings.FeedLibraries.size(), 4u);
    EXPECT_EQ(page.nameText(), "Pelto Feed Library");
}

TEST_F(OptionsFixture, RemoveKeepsTheBaseRows) {
    settings.FeedLibraries.push_back({"Extra 1", "e1.sqlite", "/x/", ""});
    settings.FeedLibraries.push_back({"Extra 2", "e2.sqlite", "/x/", ""});
    FeedLibraryListPresenter page(settings, prompts);
    page.setUp();
    for (int entry : {0, 1, 2, 3}) {
        page.clickEntry(entry);
        page.removeLibrary();
        EXPECT_EQ(prompts.lastMessage().title, "Cannot Remove Pelto Feed Library") << entry;
    }
    EXPECT_EQ(settings.FeedLibraries.size(), 6u);
    page.clickEntry(4);
    page.removeLibrary();
    EXPECT_EQ(page.nameText(), "Extra 2") << "the row that moved into its place";
    page.removeLibrary();
    EXPECT_EQ(page.selectedLibrary(), 4);
    EXPECT_EQ(page.nameText(), "User-Created Feeds Library");
    EXPECT_EQ(settings.NumFeedLibraries, 4);
}

TEST_F(OptionsFixture, ALegacyLibraryAddedAgainOffersToUseOrReplaceItsCopy) {
    namespace fs = std::filesystem;
    fs::create_directories(settings.FeedLibraries[0].LibraryFilePath);
    const fs::path mdb = dir.path() / "Old Feeds.mdb";
    const fs::path copy = fs::path(settings.FeedLibraries[0].LibraryFilePath) / "Old Feeds.sqlite";
    auto legacyWith = [&](std::vector<std::string> feedNames) {
        std::vector<FeedClass> feeds;
        for (auto& n : feedNames) feeds.push_back(*makeFeed(n));
        feeddb::testing::writeJet3File(mdb, {feeddb::testing::feedLibraryTable(feeds)});
    };
    auto copyNames = [&] {
        feeddb::LibraryTable t;
        feeddb::LibraryError e;
        EXPECT_TRUE(feeddb::readLibraryFile(copy, t, e)) << e.description;
        std::vector<std::string> out;
        for (size_t r = 0; r < t.rows.size(); ++r) out.push_back(feeddb::valueText(*t.value(r, "Feed Name")));
        return out;
    };
    FeedLibraryListPresenter page(settings, prompts);
    page.setUp();
    auto add = [&](const std::string& name) {
        prompts.queueFile(mdb.string());
        page.addLibrary();
        ASSERT_TRUE(page.entryEditing()) << prompts.lastMessage().text;
        page.setNameText(name);
        page.updateLibrary();
    };
    auto removeLast = [&] {
        page.clickEntry(static_cast<int>(settings.FeedLibraries.size()) - 1);
        page.removeLibrary();
        ASSERT_EQ(settings.FeedLibraries.size(), 4u);
    };

    legacyWith({"Oats", "Barley"});
    add("Old");
    ASSERT_EQ(settings.FeedLibraries.size(), 5u) << prompts.lastMessage().text;
    EXPECT_EQ(settings.FeedLibraries[4].LibraryFileName, "Old Feeds.sqlite");
    EXPECT_EQ(copyNames(), (std::vector<std::string>{"Oats", "Barley"}));
    removeLast();
    legacyWith({"Oats", "Barley", "Rye"});

    // Cancel: nothing is added and the page stays in entry editing.
    prompts.queueAnswer(ui::Answer::Cancel);
    add("Old again");
    EXPECT_EQ(prompts.lastMessage().title, "Feed Library Copy Exists");
    EXPECT_EQ(prompts.lastMessage().buttons, ui::Buttons::YesNoCancel);
    EXPECT_NE(prompts.lastMessage().text.find("Old Feeds.sqlite"), std::string::npos) << prompts.lastMessage().text;
    EXPECT_TRUE(page.entryEditing());
    EXPECT_EQ(settings.FeedLibraries.size(), 4u);

    // Yes: the copy as it stands joins the list.
    prompts.queueAnswer(ui::Answer::Yes);
    page.updateLibrary();
    ASSERT_EQ(settings.FeedLibraries.size(), 5u) << prompts.lastMessage().text;
    EXPECT_EQ(settings.FeedLibraries[4].LibraryName, "Old again");
    EXPECT_EQ(copyNames(), (std::vector<std::string>{"Oats", "Barley"}));
    removeLast();

    // No: a new copy of the legacy file replaces it.
    prompts.queueAnswer(ui::Answer::No);
    add("Old once more");
    ASSERT_EQ(settings.FeedLibraries.size(), 5u) << prompts.lastMessage().text;
    EXPECT_EQ(copyNames(), (std::vector<std::string>{"Oats", "Barley", "Rye"}));
    EXPECT_EQ(prompts.pendingAnswers(), 0u);
}

// A library set aside by the command a message gave ("<name>.sqlite.old", ".old.2"), and another
// account's file that the program made (beside the base libraries, or one of their names from
// another folder), join the list as a copy of the user's own beside the base libraries; a copy's
// place held by another account's file is neither used nor replaced. Another account's library
// of another name from elsewhere (a colleague's shared on purpose) is read where it stands.
TEST_F(OptionsFixture, ALibrarySetAsideOrNotTheUsersJoinsTheListAsACopyOfTheUsersOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to other accounts";
    namespace fs = std::filesystem;
    const fs::path libraries = settings.FeedLibraries[0].LibraryFilePath, elsewhere = dir.path() / "elsewhere";
    fs::create_directories(libraries);
    fs::create_directories(elsewhere);
    const uid_t gone = feeddb::testing::uidWithoutAccount();
    const auto make = [&](const fs::path& p, const std::string& feed, bool theirs) {
        writeLibrary(p, {*makeFeed(feed)});
        if (theirs) {
            ASSERT_EQ(chown(p.c_str(), gone, gone), 0) << p;
        }
    };
    const struct Case {
        const char* name;
        fs::path chosen;
        bool theirs;
        std::string listedFile;  // empty: refused
        fs::path listedFolder;
    } cases[] = {
        {"set aside", elsewhere / "Farm.sqlite.old", false, "Farm (old).sqlite", libraries},
        {"set aside again", elsewhere / "Farm.sqlite.old.2", true, "Farm (old 2).sqlite", libraries},
        {"another account's beside the base libraries", libraries / "Old Feeds.sqlite", true,
         "Old Feeds (copy).sqlite", libraries},
        {"another account's personal library from another folder", elsewhere / feeddb::kPersonalLibraryFile, true,
         "Pelto User-Created Feeds Library (copy).sqlite", libraries},
        {"a colleague's shared library", elsewhere / "Shared.sqlite", true, "Shared.sqlite", elsewhere},
        {"no name a command gives", elsewhere / "Farm.sqlite.older", false, "", {}},
    };
    FeedLibraryListPresenter page(settings, prompts);
    page.setUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.chosen, c.name, c.theirs);
        const std::string bytes = feeddb::testing::fileBytes(c.chosen);
        const size_t rows = settings.FeedLibraries.size();
        prompts.queueFile(c.chosen.string());
        page.addLibrary();
        if (c.listedFile.empty()) {
            EXPECT_EQ(prompts.lastMessage().title, "Invalid File");
            EXPECT_EQ(settings.FeedLibraries.size(), rows);
            continue;
        }
        ASSERT_TRUE(page.entryEditing()) << prompts.lastMessage().text;
        page.setNameText(c.name);
        page.updateLibrary();
        ASSERT_EQ(settings.FeedLibraries.size(), rows + 1) << prompts.lastMessage().text;
        const auto& row = settings.FeedLibraries.back();
        EXPECT_EQ(feeddb::libraryPath(row), c.listedFolder / c.listedFile);
        feeddb::LibraryTable t;
        feeddb::LibraryError e;
        ASSERT_TRUE(feeddb::readLibraryFile(feeddb::libraryPath(row), t, e)) << e.description;
        EXPECT_EQ(feeddb::valueText(*t.value(0, "Feed Name")), c.name);
        EXPECT_TRUE(feeddb::testing::fileBytes(c.chosen) == bytes) << "the file chosen is as it was";
    }

    // A copy's place held by another account's file: it is named, and nothing is asked or replaced.
    const fs::path theirs = libraries / "Rye (old).sqlite";
    make(theirs, "Theirs", true);
    const std::string bytes = feeddb::testing::fileBytes(theirs);
    make(elsewhere / "Rye.sqlite.old", "Rye", false);
    const size_t rows = settings.FeedLibraries.size();
    prompts.queueFile((elsewhere / "Rye.sqlite.old").string());
    page.addLibrary();
    ASSERT_TRUE(page.entryEditing());
    page.setNameText("Rye");
    prompts.clearRecord();
    page.updateLibrary();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.lastMessage().title, "Error Adding Library");
    EXPECT_EQ(prompts.lastMessage().text.rfind("The feed library '" + theirs.string() + "' is not yours", 0), 0u)
        << prompts.lastMessage().text;
    EXPECT_NE(prompts.lastMessage().text.find("then add the library again.  This command does it:\r\n\r\nmv -n '" +
                                              theirs.string() + "' '" + theirs.string() + ".old'"),
              std::string::npos)
        << prompts.lastMessage().text;
    EXPECT_TRUE(feeddb::testing::fileBytes(theirs) == bytes) << "neither used nor replaced";
    EXPECT_EQ(settings.FeedLibraries.size(), rows);
}
