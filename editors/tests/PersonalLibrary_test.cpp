#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "../../feeddb/tests/LibraryTestSupport.h"
#include "../../feeddb/tests/OtherAccounts.h"
#include "FeedLibrarySupport.h"
#include "AccessFileWriter.h"
#include "editors/AddFeedsPresenter.h"
#include "editors/FeedLibraryListPresenter.h"
#include "editors/FeedTemplates.h"
#include "editors/PersonalLibrary.h"
#include "feeddb/FeedLibrary.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;
using ui::Answer;

namespace {

// Scripted prompts that let another instance act while a question is on the screen.
class InterleavedPrompts : public ui::ScriptedPrompts {
public:
    std::function<void(const std::string& title)> whileAsking;

protected:
    Answer showMessage(const std::string& text, const std::string& title, ui::Buttons buttons, ui::Icon icon,
                       ui::DefaultButton defaultButton) override {
        if (whileAsking) whileAsking(title);
        return ScriptedPrompts::showMessage(text, title, buttons, icon, defaultButton);
    }
};

struct PersonalFixture : ::testing::Test {
    TempFolder dir;
    Simulation sim;
    ProgramSettings settings;
    InterleavedPrompts prompts;
    std::filesystem::path file;

    void SetUp() override {
        buildSimulation(sim);
        applyStandardSettings(settings, dir.str());
        file = feeddb::libraryPath(*feeddb::personalLibrary(settings));
        std::filesystem::create_directories(file.parent_path());
        FeedClass fixed = *makeFeed("Fixed");
        fixed.ReadOnly = true;
        writeLibrary(file, {fixed});
    }
    feeddb::LibraryTable read() {
        feeddb::LibraryTable t;
        feeddb::LibraryError e;
        EXPECT_TRUE(feeddb::readLibraryFile(file, t, e)) << e.description;
        return t;
    }
};

}  // namespace

TEST_F(PersonalFixture, SaveAsksThenCreatesOrReplaces) {
    sim.FeedsCollection.item("A")->ReadOnly = true;
    prompts.queueAnswer(Answer::No);
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    EXPECT_EQ(prompts.lastMessage().title, "Create New Feed?");
    EXPECT_EQ(read().rows.size(), 1u) << "No leaves the file as it was";

    prompts.queueAnswer(Answer::Yes);
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    auto t = read();
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_FALSE(feeddb::recordIsReadOnly(t, 1));
    EXPECT_FALSE(sim.FeedsCollection.item("A")->ReadOnly) << "a saved feed is the user's own";

    sim.FeedsCollection.item("A")->Cost = 321;
    prompts.queueAnswer(Answer::Yes);
    EXPECT_TRUE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    EXPECT_EQ(prompts.lastMessage().title, "Replace Feed Record?");
    t = read();
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(feeddb::feedFromRecord(t, 1).Cost, 321.0f);

    // Other letters make another record.
    sim.CurrentFeedName = "B";
    sim.FeedsCollection.item("B")->FeedName = "a";
    prompts.queueAnswer(Answer::Yes);
    SaveFeedToPersonalLibrary(sim, settings, prompts);
    EXPECT_EQ(read().rows.size(), 3u);
}

TEST_F(PersonalFixture, ReadOnlyRecordsStay) {
    auto fixed = makeFeed("Fixed");
    fixed->ReadOnly = true;
    sim.addFeed(fixed);
    sim.CurrentFeedName = "Fixed";
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    EXPECT_EQ(prompts.lastMessage().title, "Feed Already Exists");
    EXPECT_TRUE(fixed->ReadOnly);
    EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "");
    EXPECT_EQ(prompts.lastMessage().title, "Cannot Delete Record");
    EXPECT_EQ(read().rows.size(), 1u);
}

TEST_F(PersonalFixture, RemoveAsksAndNamesTheFeedToDrop) {
    EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "");
    EXPECT_EQ(prompts.lastMessage().title, "Record Not Present");

    prompts.queueAnswer(Answer::Yes);
    SaveFeedToPersonalLibrary(sim, settings, prompts);
    prompts.queueAnswer(Answer::Cancel);
    EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "");
    EXPECT_EQ(read().rows.size(), 2u) << "Cancel deletes nothing";

    prompts.queueAnswer(Answer::OK);
    prompts.queueAnswer(Answer::No);
    EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "");
    EXPECT_EQ(read().rows.size(), 1u);
    EXPECT_EQ(prompts.lastMessage().title, "Record Removed");

    prompts.queueAnswer(Answer::Yes);
    SaveFeedToPersonalLibrary(sim, settings, prompts);
    prompts.queueAnswer(Answer::OK);
    prompts.queueAnswer(Answer::Yes);
    EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "A");
}

TEST_F(PersonalFixture, EmptyOrMissingLibrary) {
    std::filesystem::remove(file);
    writeLibrary(file, {});
    EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "");
    EXPECT_EQ(prompts.lastMessage().title, "Feed Not Present");
    prompts.queueAnswer(Answer::Yes);
    SaveFeedToPersonalLibrary(sim, settings, prompts);
    EXPECT_EQ(read().rows.size(), 1u) << "an empty library offers to create the record";

    std::filesystem::remove(file);
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    EXPECT_EQ(prompts.lastMessage().title, "Cannot Find Feed Library");
    EXPECT_NE(prompts.lastMessage().text.find("Pelto User-Created Feeds Library.sqlite"), std::string::npos);
}

TEST_F(PersonalFixture, ANameAnotherInstanceSavesWhileCreateIsAskedIsReplacedOnlyWhenAsked) {
    const struct Case {
        const char* name;
        bool theirsReadOnly;
        Answer replace;
        std::vector<std::string> titles;  // after "Create New Feed?"
        float storedCost;
        bool replaced;
    } cases[] = {
        {"declined", false, Answer::No, {"Replace Feed Record?"}, 77, false},
        {"agreed", false, Answer::Yes, {"Replace Feed Record?"}, 100, true},
        {"their record read-only", true, Answer::Yes, {"Feed Already Exists"}, 77, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        writeLibrary(file, {});
        prompts.clearRecord();
        // Another instance saves "A" while this one's user reads "Create New Feed?".
        prompts.whileAsking = [&](const std::string& title) {
            if (title != "Create New Feed?") return;
            FeedClass theirs = *makeFeed("A", 77);
            theirs.ReadOnly = c.theirsReadOnly;
            std::vector<FeedClass> one{theirs};
            feeddb::FeedLibrary other;
            ASSERT_TRUE(other.open(file, feeddb::FeedLibrary::Access::ReadWrite));
            ASSERT_TRUE(other.insertFeeds(one));
        };
        prompts.queueAnswer(Answer::Yes);
        prompts.queueAnswer(c.replace);
        EXPECT_EQ(SaveFeedToPersonalLibrary(sim, settings, prompts), c.replaced);
        prompts.whileAsking = nullptr;
        std::vector<std::string> titles;
        for (const auto& m : prompts.messages()) titles.push_back(m.title);
        std::vector<std::string> want{"Create New Feed?"};
        want.insert(want.end(), c.titles.begin(), c.titles.end());
        EXPECT_EQ(titles, want);
        const auto t = read();
        ASSERT_EQ(t.rows.size(), 1u) << "one record of the name";
        EXPECT_EQ(feeddb::feedFromRecord(t, 0).Cost, c.storedCost);
    }
}

TEST_F(PersonalFixture, ARecordAnotherInstanceDeletesWhileReplaceIsAskedIsOfferedAsANewFeed) {
    const struct Case {
        const char* name;
        std::vector<Answer> answers;  // from "Replace Feed Record?" on
        bool savedAgainMeanwhile;     // another instance saves the name while "Save As New Feed?" is asked
        std::vector<std::string> titles;
        bool replaced;
        std::optional<float> storedCost;  // of the one record named "A"; none when there is none
    } cases[] = {
        {"saved as new", {Answer::Yes, Answer::Yes}, false, {"Replace Feed Record?", "Save As New Feed?"}, false, 100},
        {"kept to save later", {Answer::Yes, Answer::No}, false, {"Replace Feed Record?", "Save As New Feed?"}, false, {}},
        {"saved again by the other instance",
         {Answer::Yes, Answer::Yes, Answer::Yes},
         true,
         {"Replace Feed Record?", "Save As New Feed?", "Replace Feed Record?"},
         true,
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        writeLibrary(file, {*makeFeed("A", 77)});
        sim.FeedsCollection.item("A")->ReadOnly = true;
        prompts.clearRecord();
        int replaceAsked = 0;
        prompts.whileAsking = [&](const std::string& title) {
            feeddb::FeedLibrary other;
            ASSERT_TRUE(other.open(file, feeddb::FeedLibrary::Access::ReadWrite));
            if (title == "Replace Feed Record?" && replaceAsked++ == 0) {
                int64_t id = 0;
                ASSERT_TRUE(other.findRecord("A", id));
                ASSERT_TRUE(other.deleteRecord(id, "A"));
            } else if (title == "Save As New Feed?" && c.savedAgainMeanwhile) {
                std::vector<FeedClass> one{*makeFeed("A", 55)};
                ASSERT_TRUE(other.insertFeeds(one));
            }
        };
        for (Answer a : c.answers) prompts.queueAnswer(a);
        EXPECT_EQ(SaveFeedToPersonalLibrary(sim, settings, prompts), c.replaced);
        prompts.whileAsking = nullptr;

        std::vector<std::string> titles;
        for (const auto& m : prompts.messages()) titles.push_back(m.title);
        EXPECT_EQ(titles, c.titles) << "no error box: the user is asked what to do";
        const auto& asked = prompts.messages().at(1);
        EXPECT_EQ(asked.text,
                  "This feed's record has been removed from the Library by another program.  Save the feed as a new "
                  "record?");
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(asked.icon, ui::Icon::Question);

        const auto t = read();
        std::vector<float> costs;
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (feeddb::feedFromRecord(t, r).FeedName == "A") costs.push_back(feeddb::feedFromRecord(t, r).Cost);
        EXPECT_EQ(costs, c.storedCost ? std::vector<float>{*c.storedCost} : std::vector<float>{});
        EXPECT_EQ(sim.FeedsCollection.item("A")->Cost, 100.0f) << "the feed keeps its values";
        EXPECT_EQ(sim.FeedsCollection.item("A")->ReadOnly, !c.storedCost) << "a stored feed is the user's own";
    }
}

TEST_F(PersonalFixture, AnAnswerNeverActsOnAnotherFeedThatTookTheRecordsNumber) {
    const struct Case {
        const char* name;
        const char* asked;  // the question during which the other instance acts
        std::vector<Answer> answers;
        std::vector<std::string> titles;
        std::vector<std::string> stored;  // the library's names afterwards, in stored order
    } cases[] = {
        {"delete", "Confirm Delete", {Answer::OK}, {"Confirm Delete", "Record Not Present"}, {"Y"}},
        {"replace, then saved as new",
         "Replace Feed Record?",
         {Answer::Yes, Answer::Yes},
         {"Replace Feed Record?", "Save As New Feed?"},
         {"Y", "A"}},
        {"replace, then kept to save later",
         "Replace Feed Record?",
         {Answer::Yes, Answer::No},
         {"Replace Feed Record?", "Save As New Feed?"},
         {"Y"}},
    };
    const FeedClass theirs = *makeFeed("Y", 42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        writeLibrary(file, {*makeFeed("A", 77)});
        int64_t askedAbout = 0;
        {
            feeddb::FeedLibrary lib;
            ASSERT_TRUE(lib.open(file, feeddb::FeedLibrary::Access::ReadOnly));
            ASSERT_TRUE(lib.findRecord("A", askedAbout));
        }
        prompts.clearRecord();
        // Another process deletes "A" and saves "Y" while the question is open; the table hands
        // "Y" the number "A" had.
        prompts.whileAsking = [&](const std::string& title) {
            if (title != c.asked) return;
            const pid_t other = fork();
            if (other == 0) {
                sqlite3* db = nullptr;
                if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
                    sqlite3_exec(db, "DELETE FROM \"Feed Library\" WHERE \"Feed Name\" = 'A'", nullptr,
                                 nullptr, nullptr) != SQLITE_OK)
                    _exit(1);
                sqlite3_close(db);
                feeddb::FeedLibrary lib;
                std::vector<FeedClass> one{theirs};
                _exit(lib.open(file, feeddb::FeedLibrary::Access::ReadWrite) && lib.insertFeeds(one) ? 0 : 2);
            }
            int status = -1;
            ASSERT_EQ(waitpid(other, &status, 0), other);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            feeddb::FeedLibrary lib;
            int64_t id = 0;
            ASSERT_TRUE(lib.open(file, feeddb::FeedLibrary::Access::ReadOnly));
            ASSERT_TRUE(lib.findRecord("Y", id));
            ASSERT_EQ(id, askedAbout) << "the other feed holds the number of the one asked about";
        };
        for (Answer a : c.answers) prompts.queueAnswer(a);
        const bool deleting = std::string(c.asked) == "Confirm Delete";
        if (deleting) {
            EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "")
                << "no feed leaves the simulation";
        } else {
            EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts)) << "nothing was replaced";
        }
        prompts.whileAsking = nullptr;

        std::vector<std::string> titles;
        for (const auto& m : prompts.messages()) titles.push_back(m.title);
        EXPECT_EQ(titles, c.titles);
        if (deleting) {
            EXPECT_EQ(
                prompts.lastMessage().text,
                "This feed's record has already been removed from the Library by another program.  Nothing "
                "was deleted.");
        }
        const auto t = read();
        std::vector<std::string> stored;
        for (size_t r = 0; r < t.rows.size(); ++r) stored.push_back(feeddb::feedFromRecord(t, r).FeedName);
        EXPECT_EQ(stored, c.stored);
        const int y = t.findRecord("Y");
        if (y < 0) {
            ADD_FAILURE() << "the other feed is gone";
            continue;
        }
        EXPECT_TRUE(t.rows[static_cast<size_t>(y)] == feeddb::recordFromFeed(theirs))
            << "the other feed is whole";
        EXPECT_EQ(sim.FeedsCollection.item("A")->Cost, 100.0f) << "the feed keeps its values";
    }
}

// The library is moved or replaced while a question is open (another instance's start set it aside
// and made a new one, say): the answer writes into neither file, and says so; tried again, the
// question is asked of the library now in its place.
TEST_F(PersonalFixture, AnAnswerWritesNothingWhereTheLibraryWasReplacedWhileItWasAsked) {
    const struct Case {
        const char* asked;
        std::function<void()> answerYes;
    } cases[] = {
        {"Create New Feed?", [&] { SaveFeedToPersonalLibrary(sim, settings, prompts); }},
        {"Confirm Delete", [&] { RemoveFeedFromPersonalLibrary(sim, settings, prompts); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const bool removing = std::string(c.asked) == "Confirm Delete";
        std::filesystem::remove(file);
        writeLibrary(file, removing ? std::vector<FeedClass>{*makeFeed("A")} : std::vector<FeedClass>{});
        const std::filesystem::path aside = file.string() + ".aside";
        prompts.clearRecord();
        prompts.whileAsking = [&](const std::string& title) {
            if (title != c.asked) return;
            std::filesystem::rename(file, aside);
            writeLibrary(file, removing ? std::vector<FeedClass>{*makeFeed("A")} : std::vector<FeedClass>{});
        };
        prompts.queueAnswer(removing ? Answer::OK : Answer::Yes);
        c.answerYes();
        prompts.whileAsking = nullptr;
        EXPECT_EQ(prompts.lastMessage().title, "Cannot Write Feed Library");
        EXPECT_EQ(prompts.lastMessage().text, "The feed library '" + file.string() +
                                                  "' was moved or replaced while you were asked, so nothing was "
                                                  "written: try again.");
        const std::vector<std::string> untouched = removing ? std::vector<std::string>{"A"} : std::vector<std::string>{};
        for (const auto& f : {file, aside}) {
            feeddb::LibraryTable t;
            feeddb::LibraryError e;
            ASSERT_TRUE(feeddb::readLibraryFile(f, t, e)) << e.description;
            EXPECT_EQ(feeddb::testing::names(t), untouched) << f;
        }
        std::filesystem::remove(aside);
        prompts.queueAnswer(removing ? Answer::OK : Answer::Yes);
        if (removing) prompts.queueAnswer(Answer::No);  // the feed stays in the ration
        c.answerYes();
        EXPECT_EQ(read().rows.size(), removing ? 0u : 1u) << "tried again, the library in its place is written";
    }
}

TEST_F(PersonalFixture, SomethingElseInTheLibrarysPlaceIsToldAsTheStartTellsIt) {
    const struct Case {
        const char* name;
        std::function<void()> put;
        const char* told;  // part of the message
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directories(file / "notes"); },
         "is a folder, not a library file"},
        {"a link to nothing",
         [&] { std::filesystem::create_symlink(file.parent_path() / "gone.sqlite", file); },
         "is a link to the missing file '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.put();
        prompts.clearRecord();
        EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
        EXPECT_EQ(RemoveFeedFromPersonalLibrary(sim, settings, prompts), "");
        ASSERT_EQ(prompts.messages().size(), 2u);
        ui::ScriptedPrompts start;
        EnsureBaseFeedLibraries(dir.str(), start);
        ASSERT_EQ(start.messages().size(), 1u);
        for (const auto& m : prompts.messages()) {
            EXPECT_EQ(m.title, "Cannot Find Feed Library");
            EXPECT_EQ(m.text, start.lastMessage().text) << "what the start says";
            EXPECT_NE(m.text.find(c.told), std::string::npos) << m.text;
            if (std::string(c.name) == "a link to nothing") {
                EXPECT_NE(m.text.find((file.parent_path() / "gone.sqlite").string()), std::string::npos)
                    << "where it points: " << m.text;
            }
            EXPECT_NE(m.text.find("Move or rename it"), std::string::npos) << m.text;
            EXPECT_EQ(m.text.find("restart the program"), std::string::npos)
                << "a start makes no library here";
        }
    }
    // A missing library is what a start makes anew.
    std::filesystem::remove_all(file);
    prompts.clearRecord();
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    EXPECT_NE(prompts.lastMessage().text.find("restart the program: it makes a new, empty one"),
              std::string::npos);
}

TEST_F(PersonalFixture, AMissingLibraryIsSaidToBeMadeAnewByARestartOnlyWhereAStartMayWrite) {
    std::filesystem::remove(file);
    const std::string restart = "3.  If the Library has been lost, restart the program: it makes a new, empty one.";
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    EXPECT_NE(prompts.lastMessage().text.find(restart), std::string::npos) << prompts.lastMessage().text;

    // By an account that may not write in the library's folder.
    const std::string text = runUnableToWrite(file.parent_path(), [&] {
        ui::ScriptedPrompts unable;
        SaveFeedToPersonalLibrary(sim, settings, unable);
        return unable.lastMessage().text;
    });
    EXPECT_EQ(text.find(restart), std::string::npos) << "a restart would only say the same: " << text;
    EXPECT_NE(text.find("3.  If the Library has been lost, the program cannot make a new one in its folder (there is "
                        "no permission to write there).  Have that set right, then restart the program"),
              std::string::npos)
        << text;
}

TEST_F(PersonalFixture, AnErrorBoxIsTitledWithTheNameOfTheFault) {
    // Another program writes the library for longer than a save waits.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts));
    sqlite3_close(writer);
    const auto& m = prompts.lastMessage();
    EXPECT_EQ(m.title, "Feed Library in Use");
    EXPECT_EQ(m.text, "Error Number :   3045\rError Description :  The feed library '" + file.string() +
                          "' is in use by another program.  Please try again later.");
}

TEST_F(PersonalFixture, ALibraryThatCannotBeWrittenIsRefusedBeforeAnyQuestionWithHowToSetItRight) {
    // The user's own library, or its folder, made read-only, saved into by the user (an ordinary
    // account: the library and its folder are given to it).
    namespace fs = std::filesystem;
    const fs::path folder = file.parent_path();
    const struct Case {
        const char* name;
        fs::path readOnly;
        fs::perms perms;
        std::string cause;  // why, and how to set it right
    } cases[] = {
        {"a read-only library file", file, fs::perms(0444),
         "the file is read-only.  Make it writable, then try again.  This command does it:\r\n\r\nchmod u+w "
         "'" +
             file.string() + "'"},
        {"a library in a folder the user may not write in", folder, fs::perms(0555),
         "its folder '" + folder.string() +
             "' is read-only.  Make it writable, then try again.  This command does it:\r\n\r\nchmod u+w '" +
             folder.string() + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        }
        fs::permissions(c.readOnly, c.perms);
        const std::string all = runAsOrdinaryAccount([&] {
            std::string out;
            InterleavedPrompts refused;
            SaveFeedToPersonalLibrary(sim, settings, refused);
            for (const auto& m : refused.messages()) out += m.title + '\0' + m.text + '\0';
            // The command given, run as the user would, sets it right: the next save asks to store.
            const std::string text = refused.messages().empty() ? std::string() : refused.lastMessage().text;
            const size_t command = text.find("\r\n\r\n");
            const bool ran =
                command != std::string::npos && std::system(text.substr(command + 4).c_str()) == 0;
            InterleavedPrompts after;
            after.queueAnswer(Answer::No);
            SaveFeedToPersonalLibrary(sim, settings, after);
            return out + (ran ? "ran" : "not run") + '\0' +
                   (after.messages().empty() ? "" : after.lastMessage().title);
        });
        fs::permissions(folder, fs::perms(0755));
        std::vector<std::string> parts;
        for (size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
            parts.push_back(all.substr(at, end - at));
        parts.push_back(all.substr(all.rfind('\0') + 1));
        ASSERT_EQ(parts.size(), 4u) << "one message, before any question: " << all;
        EXPECT_EQ(parts[0], "Cannot Write Feed Library");
        EXPECT_EQ(parts[1], "Error Number :   3027\rError Description :  The feed library '" + file.string() +
                                "' cannot be written: " + c.cause);
        EXPECT_EQ(parts[2], "ran");
        EXPECT_EQ(parts[3], "Create New Feed?") << "writable again";
    }
}

namespace {

// $XDG_CONFIG_HOME set for a test, and put back after.
class ConfigHome {
public:
    explicit ConfigHome(const std::filesystem::path& folder) {
        if (const char* was = std::getenv("XDG_CONFIG_HOME")) old_ = was;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ConfigHome() {
        if (old_)
            setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    std::optional<std::string> old_;
};

// Where a box says the program reads which documents folder it keeps its libraries in.
std::string userDirsNamed() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::string(config) + "/user-dirs.dirs";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] == '/' ? home : "") + "/.config/user-dirs.dirs";
}

// A command paragraph as the boxes give it.
std::string doesIt(const std::string& command) { return "  This command does it:\r\n\r\n" + command; }
std::string doesTheFirstPart(const std::string& command, const std::string& next = "try again") {
    return "  This command does the first part, and Vesk gives the rest when you " + next + ":\r\n\r\n" + command;
}

// Where a box says the feeds of a library file that is not the user's stay, and how the user takes
// them up again: in the file it named, and in movedTo once the box's command has moved it.
std::string yourFeeds(const std::filesystem::path& movedTo = {}) {
    const std::string copied = " in Options > Feed Libraries, which lists a copy of it that is yours.";
    if (movedTo.empty()) return "If that file holds your feeds, they stay in it: to use them again, add it" + copied;
    return "If that file holds your feeds, they stay in it, and once the command below has moved it, in '" +
           movedTo.string() + "': to use them again, add that file" + copied;
}

// The box that refuses the personal library where another account may add, remove or replace a
// file in its folder or on the way to it: why, what the user does, and the command paragraph.
std::string folderRefusal(const std::filesystem::path& file, const std::string& why, const std::string& remedy,
                          const std::string& command = {}, const std::string& next = "try again") {
    return "Vesk reads and writes the personal feed library '" + file.string() +
           "' only where no other account may add, remove or replace a file in its folder or on the way to it, "
           "and " +
           why + ".  " + remedy + ", then " + next +
           "; or keep your personal library in a documents folder of your own: Vesk keeps its feed libraries in "
           "the documents folder that XDG_DOCUMENTS_DIR names in the file '" +
           userDirsNamed() + "', so set it there to a folder of yours, then start Vesk again." + command;
}

// The title and text of the last message a save by an ordinary account gives, a question
// answered No.
std::pair<std::string, std::string> saveAsOrdinaryAccount(Simulation& sim, ProgramSettings& settings,
                                                          const std::filesystem::path& lockHome = {}) {
    const std::string all = runAsOrdinaryAccount([&] {
        InterleavedPrompts prompts;
        prompts.queueAnswer(Answer::No);
        SaveFeedToPersonalLibrary(sim, settings, prompts, lockHome);
        return prompts.messages().empty() ? std::string()
                                          : prompts.lastMessage().title + '\0' + prompts.lastMessage().text;
    });
    const size_t cut = all.find('\0');
    if (cut == std::string::npos) return {all, {}};
    return {all.substr(0, cut), all.substr(cut + 1)};
}

}  // namespace

TEST_F(PersonalFixture, ALibraryOfAnotherAccountIsNeverHandedOverAndTheBoxNamesItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give the library to other accounts";
    namespace fs = std::filesystem;
    // A documents folder shared by a group, where a colleague made the library first; the user
    // ("nobody", of the group 65534) saves. A library of the colleague's is never the user's: it is
    // named, and once the user's command has moved it out of the way the next start makes a new one.
    const passwd* colleague = getpwnam("daemon");
    ASSERT_NE(colleague, nullptr) << "a colleague: an ordinary account the system has";
    const uid_t them = colleague->pw_uid;
    const gid_t theirs = colleague->pw_gid;
    const std::string name = colleague->pw_name;
    const fs::path folder = file.parent_path();
    const auto own = [](const fs::path& p, uid_t uid, gid_t gid, mode_t mode) {
        ASSERT_EQ(chown(p.c_str(), uid, gid), 0) << p;
        ASSERT_EQ(chmod(p.c_str(), mode), 0) << p;
    };
    // Where the program reads which documents folder it keeps its libraries in.
    const ConfigHome config(dir.path() / "config");
    const std::string elsewhere =
        ", then try again; or keep your personal library in a documents folder of your own: Vesk keeps its "
        "feed libraries in the documents folder that XDG_DOCUMENTS_DIR names in the file '" +
        (dir.path() / "config/user-dirs.dirs").string() +
        "', so set it there to a folder of yours, then start Vesk again.";
    const std::string unwritable =
        "Error Number :   3027\rError Description :  The feed library '" + file.string() + "' cannot be written: ";
    const std::string notYours = "The feed library '" + file.string() + "' is not yours, so Vesk neither reads nor writes it: '" +
                                 file.string() + "' belongs to the account '" + name + "'.  " +
                                 yourFeeds(file.string() + ".old") +
                                 "  Move it out of the way, then start Vesk again: it makes a new, empty library in "
                                 "its place.  This command does it:\r\n\r\nmv -n '" +
                                 file.string() + "' '" + file.string() + ".old'";
    const struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string told;  // why, and how to set it right
        // The way out the box gives, taken by the owner it names; none: its command, run by the user
        // (sudo: by the administrator).
        std::function<void()> setRight;
        std::string toldThen{};  // by the save after it, whose command is then run; none: the save goes in
    } cases[] = {
        {"the colleague's library", [&] {
             own(folder, 65534, 65534, 0755);
             own(file, them, theirs, 0644);
         },
         notYours, {}},
        // A folder the colleague owns is one the colleague may add files to whenever it likes: the
        // library is kept there by no permission the colleague gives, only once the folder is the
        // user's.
        {"the colleague's library, writable by the group, in the colleague's folder",
         [&] {
             own(folder, them, theirs, 0755);
             own(file, them, 65534, 0664);
         },
         "Vesk reads and writes the personal feed library '" + file.string() +
             "' only where no other account may add, remove or replace a file in its folder or on the way to "
             "it, and the folder '" +
             folder.string() + "' belongs to the account '" + name +
             "'.  Have the computer's administrator set that right" + elsewhere + "  '" + file.string() +
             "' belongs to the account '" + name + "'.  " + yourFeeds(),
         [&] { own(folder, 65534, 65534, 0755); }, notYours},
        {"a library the superuser made",
         [&] {
             own(folder, 65534, 65534, 0755);
             own(file, 0, 0, 0644);
         },
         unwritable +
             "the file belongs to the account 'root'.  Have the computer's administrator give it to your "
             "account, then try again.  This command does it:\r\n\r\nsudo chown -h nobody '" +
             file.string() + "'",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const auto [title, text] = saveAsOrdinaryAccount(sim, settings);
        EXPECT_EQ(title, "Cannot Write Feed Library");
        EXPECT_EQ(text, c.told);
        // A sudo line is the administrator's, any other the user's.
        const auto runGiven = [&](const std::string& given) {
            const size_t at = given.find("\r\n\r\n");
            ASSERT_NE(at, std::string::npos);
            const std::string command = given.substr(at + 4);
            const auto run = [&] { return std::to_string(std::system(("sudo() { \"$@\"; }; " + command).c_str())); };
            EXPECT_EQ(command.rfind("sudo ", 0) == 0 ? run() : runAsOrdinaryAccount(run), "0") << command;
        };
        if (c.setRight)
            c.setRight();
        else
            runGiven(text);
        if (!c.toldThen.empty()) {
            const auto [titleThen, textThen] = saveAsOrdinaryAccount(sim, settings);
            EXPECT_EQ(titleThen, "Cannot Write Feed Library");
            EXPECT_EQ(textThen, c.toldThen);
            runGiven(textThen);
        }
        if (!fs::exists(file)) {
            // What the next start makes in the place of the library moved away.
            runAsOrdinaryAccount([&] {
                writeLibrary(file, {});
                return std::string();
            });
            EXPECT_TRUE(fs::exists(file.string() + ".old")) << "the colleague's library is kept, moved aside";
        }
        EXPECT_EQ(saveAsOrdinaryAccount(sim, settings).first, "Create New Feed?") << "writable by the user";
        fs::remove(file.string() + ".old");
    }
}

TEST_F(PersonalFixture, AfterAStartThatCouldNotLockSaveSaysWhatToSetRightAsTheStartDid) {
    // The start made the libraries once; the personal one was lost since, and the folder of the
    // lock has become writable by others.
    std::filesystem::remove(file);
    const std::filesystem::path home = dir.path() / "home";
    std::filesystem::create_directories(home / ".local");
    std::filesystem::permissions(home, std::filesystem::perms::owner_all);
    ui::ScriptedPrompts made;
    ASSERT_TRUE(EnsureBaseFeedLibraries(dir.str(), made, {}, home)) << made.lastMessage().text;
    std::filesystem::remove(file);
    std::filesystem::permissions(home / ".local", std::filesystem::perms::all);

    ui::ScriptedPrompts start;
    EXPECT_FALSE(EnsureBaseFeedLibraries(dir.str(), start, {}, home));
    const std::string why = "other accounts may write in the folder '" + (home / ".local").string() + "'";
    const std::string command = "This command does it:\r\n\r\nchmod o-w '" + (home / ".local").string() + "'";
    ASSERT_EQ(start.messages().size(), 1u);
    EXPECT_EQ(start.lastMessage().text,
              "The feed library '" + std::string(feeddb::kPersonalLibraryFile) +
                  "' could not be made.\r\n\r\nVesk could not lock the feed library folder '" +
                  file.parent_path().string() + "' against its other starts: " + why +
                  ".  Take their write permission away, then start Vesk again.  " + command)
        << "nothing was there to mend";
    // The libraries that are there stay listed and open.
    EXPECT_TRUE(CheckDefaultLibrary(settings, prompts)) << prompts.lastMessage().text;

    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts, home));
    EXPECT_EQ(prompts.lastMessage().title, "Cannot Find Feed Library");
    EXPECT_EQ(
        prompts.lastMessage().text,
        "The User-Created Feeds Library ('" + std::string(feeddb::kPersonalLibraryFile) +
            "') is not in its folder '" + file.parent_path().string() +
            "', and the program cannot make a new one: it could not lock the feed library folder against "
            "its other starts: " +
            why +
            ".  Take their write permission away, then restart the program: it makes a new, empty one.  " +
            command)
        << "the start's reason alone: nothing to move back or rename";

    // Set right, a restart makes it, as Save says then.
    std::filesystem::permissions(home / ".local", std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(SaveFeedToPersonalLibrary(sim, settings, prompts, home));
    EXPECT_NE(prompts.lastMessage().text.find(
                  "3.  If the Library has been lost, restart the program: it makes a new, "
                  "empty one."),
              std::string::npos)
        << prompts.lastMessage().text;
    ui::ScriptedPrompts restart;
    EXPECT_TRUE(EnsureBaseFeedLibraries(dir.str(), restart, {}, home)) << restart.lastMessage().text;
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

namespace {

// Adds entries to a folder's access ACL as setfacl -m does, or (empty) removes them all.
void setAcl(const std::filesystem::path& p, const std::string& entries) {
    const std::string command = entries.empty() ? "setfacl -b '" + p.string() + "'"
                                                : "setfacl -m '" + entries + "' '" + p.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Owner, permissions and bytes of a file or folder, not followed where it is a link.
std::string shapeOf(const std::filesystem::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return "missing";
    std::string out = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(p, std::ios::binary);
        out += " " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

}  // namespace

// The set-ups where Save Feed's box could hand over what it does not name. The library is looked
// at without following a link: a link in its place that another account made, or that stands in
// a folder another account may change, or that leads to a file the user may not write, is told
// and set aside, never followed and never handed over; sudo chown -h is given only for a real
// file or folder of the superuser's in a folder closed to other accounts (by its mode and its
// access ACL), on a way from the root that no account but the superuser can change, and the
// user's own chmod only where no other account can change that way. Each command
// is run as given after the swap the user can make before the administrator runs it: nothing it
// does not name changes, and the next save says why.
TEST_F(PersonalFixture, ACommandSaveFeedGivesCannotBeTurnedAndALinkInTheLibrarysPlaceIsSetAside) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give the library to other accounts";
    namespace fs = std::filesystem;
    const passwd* colleague = getpwnam("daemon");
    ASSERT_NE(colleague, nullptr) << "a colleague: an ordinary account the system has";
    const std::string them = colleague->pw_name;
    const uid_t user = 65534;  // the account the saves run as
    const fs::path folder = file.parent_path(), above = folder.parent_path();
    const auto own = [](const fs::path& p, uid_t uid, mode_t mode) {
        ASSERT_EQ(lchown(p.c_str(), uid, uid == 0 ? 0 : 65534), 0) << p;
        if (!fs::is_symlink(p)) {
            ASSERT_EQ(chmod(p.c_str(), mode), 0) << p;
        }
    };
    // What a command or a save could be turned onto: a library and a folder of the system's.
    const fs::path system = dir.path() / "system.sqlite", systemFolder = dir.path() / "system folder";
    writeLibrary(system, {*makeFeed("Theirs")});
    fs::create_directories(systemFolder);
    own(systemFolder, 0, 0755);
    // A library of the user's own elsewhere, which a link of the user's may lead to.
    const fs::path mine = dir.path() / "mine.sqlite";
    writeLibrary(mine, {});
    own(mine, user, 0644);
    const auto linkAs = [&](const fs::path& from, const fs::path& to, uid_t owner) {
        fs::remove(from);
        fs::create_symlink(to, from);
        own(from, owner, 0);
    };
    const std::string rootsFile =
        "Error Number :   3027\rError Description :  The feed library '" + file.string() +
        "' cannot be written: the file belongs to the account 'root'.  Have the computer's "
        "administrator give it to your account, then try again.";
    const std::string rootsFolder = "Error Number :   3027\rError Description :  The feed library '" +
                                    file.string() + "' cannot be written: its folder '" + folder.string() +
                                    "' belongs to the account 'root'.  Have the computer's administrator "
                                    "give it to your account, then try again.";
    const auto setAside = [&](const std::string& what) {
        return "The feed library '" + file.string() + "' is a link to '" + what +
               ", so Vesk does not save through it.  It was set aside as '";
    };
    const std::string restart =
        "' in its folder, and the file it leads to stays as it is.  Restart the program: it makes a new, "
        "empty one.";
    const auto othersWrite = [&](const std::string& who, const fs::path& in, const std::string& bits) {
        return folderRefusal(file, who + " may write in the folder '" + in.string() + "'",
                             "Take their write permission away", doesIt("chmod " + bits + " '" + in.string() + "'"));
    };
    const std::string colleagueWrites = "the account '" + them + "'";
    enum class Then { Stores, SetAside, Refused };
    const struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string told;                 // the box's text; for a link set aside, its beginning
        std::function<void()> swap = {};  // what the user does before the administrator runs the command
        Then then = Then::Refused;        // what the next save does
    } cases[] = {
        // The folder is closed first: nothing in it is used, a link or anything else, until then.
        {"a colleague's link to a library of the superuser's, in a folder an ACL entry opens to the "
         "colleague",
         [&] {
             setAcl(folder, "u:" + them + ":rwx");
             linkAs(file, system, colleague->pw_uid);
         },
         othersWrite(colleagueWrites, folder, "g-w"), {}, Then::SetAside},
        {"the user's link to a library of the superuser's", [&] { linkAs(file, system, user); },
         setAside(system.string() + "', a file this account may not write")},
        {"the user's link to the user's library, in a folder other accounts may write in",
         [&] {
             own(folder, user, 0777);
             linkAs(file, mine, user);
         },
         othersWrite("other accounts", folder, "g-w,o-w"), {}, Then::Stores},
        {"a library the superuser made, swapped by the user for a link to another after the box",
         [&] { own(file, 0, 0644); },
         rootsFile + "  This command does it:\r\n\r\nsudo chown -h nobody '" + file.string() + "'",
         [&] {
             fs::rename(file, file.string() + ".was");
             fs::create_symlink(system, file);
         },
         Then::SetAside},
        {"a library the superuser made, in a folder an ACL entry opens to a colleague",
         [&] {
             own(file, 0, 0644);
             setAcl(folder, "u:" + them + ":rwx");
         },
         othersWrite(colleagueWrites, folder, "g-w")},
        {"a library the superuser made, below a folder of the superuser's an ACL entry opens to a colleague",
         [&] {
             own(file, 0, 0644);
             setAcl(above, "u:" + them + ":rwx");
         },
         folderRefusal(file, colleagueWrites + " may write in the folder '" + above.string() + "'",
                       "Have the computer's administrator take their write permission away")},
        {"a folder of libraries the superuser made, swapped by the user for a link to another after the box",
         [&] {
             own(above, user, 0755);
             own(folder, 0, 0755);
         },
         rootsFolder + "  This command does it:\r\n\r\nsudo chown -h nobody '" + folder.string() + "'",
         [&] {
             fs::rename(folder, folder.string() + ".was");
             fs::create_directory_symlink(systemFolder, folder);
         }},
        {"a folder of libraries the superuser made, in a folder an ACL entry opens to a colleague",
         [&] {
             own(above, user, 0755);
             own(folder, 0, 0755);
             setAcl(above, "u:" + them + ":rwx");
         },
         othersWrite(colleagueWrites, above, "g-w")},
        {"the user's read-only library, in a folder an ACL entry opens to a colleague",
         [&] {
             own(file, user, 0444);
             setAcl(folder, "u:" + them + ":rwx");
         },
         othersWrite(colleagueWrites, folder, "g-w")},
        {"the user's read-only folder of libraries, in a folder an ACL entry opens to a colleague",
         [&] {
             own(above, user, 0755);
             own(folder, user, 0555);
             setAcl(above, "u:" + them + ":rwx");
         },
         othersWrite(colleagueWrites, above, "g-w")},
        {"the user's link to the user's library, in the user's folder closed to others",
         [&] { linkAs(file, mine, user); },
         "",
         {},
         Then::Stores},
    };
    // Where the account's starts keep their lock.
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    own(home, user, 0700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user's folder and library, with nothing set aside.
        for (const auto& entry : fs::directory_iterator(folder.parent_path()))
            if (entry.path() != folder) fs::remove_all(entry.path());
        fs::remove_all(folder);
        fs::create_directories(folder);
        own(above, 0, 0755);
        setAcl(above, "");
        own(folder, user, 0755);
        writeLibrary(file, {});
        own(file, user, 0644);
        c.prepare();
        const std::string systemShape = shapeOf(system), systemFolderShape = shapeOf(systemFolder),
                          mineShape = shapeOf(mine);

        const auto [title, text] = saveAsOrdinaryAccount(sim, settings, home);
        const size_t command = text.find("\r\n\r\n");
        if (c.told.empty()) {
            EXPECT_EQ(title, "Create New Feed?") << text;
        } else if (c.told.rfind("The feed library '", 0) == 0) {
            EXPECT_EQ(title, "Cannot Write Feed Library");
            EXPECT_EQ(text.substr(0, c.told.size()), c.told);
            EXPECT_EQ(text.substr(text.size() - std::min(text.size(), restart.size())), restart) << text;
            EXPECT_FALSE(fs::is_symlink(file)) << "the link is set aside";
            EXPECT_EQ(command, std::string::npos) << "no command";
        } else {
            EXPECT_EQ(title, "Cannot Write Feed Library");
            EXPECT_EQ(text, c.told);
        }
        if (command != std::string::npos) {
            if (c.swap) {
                const std::string swapped = runAsOrdinaryAccount([&] {
                    c.swap();
                    return std::string("swapped");
                });
                ASSERT_EQ(swapped, "swapped");
            }
            EXPECT_EQ(std::system(("sudo() { \"$@\"; }; " + text.substr(command + 4)).c_str()), 0);
            const fs::path named =
                text.substr(command + 4).find(folder.string() + "'") != std::string::npos ? folder : file;
            struct stat st {};
            ASSERT_EQ(lstat(named.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, user) << "what it names is handed over, a link itself";
        }
        EXPECT_EQ(shapeOf(system), systemShape) << "nothing a link leads to is handed over or changed";
        EXPECT_EQ(shapeOf(systemFolder), systemFolderShape);
        EXPECT_EQ(shapeOf(mine), mineShape);
        const auto next = saveAsOrdinaryAccount(sim, settings, home);
        switch (c.then) {
            case Then::Stores:
                EXPECT_EQ(next.first, "Create New Feed?") << next.second;
                break;
            case Then::SetAside:
                EXPECT_NE(next.second.find("so Vesk does not save through it"), std::string::npos)
                    << next.second;
                break;
            case Then::Refused:
                EXPECT_NE(next.first, "Create New Feed?") << "the next save says why";
                break;
        }
    }
    // A link set aside is made anew by the next start, into which the user saves.
    fs::remove_all(folder);
    fs::create_directories(folder);
    own(folder, user, 0755);
    linkAs(file, system, colleague->pw_uid);
    EXPECT_EQ(saveAsOrdinaryAccount(sim, settings, home).first, "Cannot Write Feed Library");
    const std::string started = runAsOrdinaryAccount([&] {
        ui::ScriptedPrompts start;
        return std::string(EnsureBaseFeedLibraries(dir.str(), start, {}, home) ? "made"
                                                                               : start.lastMessage().text);
    });
    EXPECT_EQ(started, "made");
    EXPECT_EQ(saveAsOrdinaryAccount(sim, settings, home).first, "Create New Feed?");
    EXPECT_EQ(shapeOf(system).substr(0, 2), "0 ") << "the superuser's library stays the superuser's";
}

namespace {

// The superuser turning a library's place in the user's own folder: the library is renamed away
// to kept, then the place is emptied and a link to linkTo (kept beside it at link) put there, again
// and again, before the library comes back from wherever it is in the folder (a save may have set
// the link aside meanwhile, and the library with it where the two crossed). Every step is one
// rename, so the place is as often empty as not.
class EmptyThenLink {
public:
    EmptyThenLink(std::filesystem::path place, std::filesystem::path kept, std::filesystem::path link,
                  std::filesystem::path linkTo, const struct stat& library)
        : place_(std::move(place)), kept_(std::move(kept)), link_(std::move(link)), linkTo_(std::move(linkTo)),
          library_(library) {}

    void turn() {
        struct stat st {};
        if (lstat(link_.c_str(), &st) != 0 && lstat(place_.c_str(), &st) != 0) symlink(linkTo_.c_str(), link_.c_str());
        if (isLibrary(place_)) {
            move(place_, kept_);
        } else if (lstat(place_.c_str(), &st) != 0) {
            move(link_, place_);
        } else {
            move(place_, link_);
            if (++links_ % kLinksPerTurn != 0) return;
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(place_.parent_path(), ec)) {
                if (!isLibrary(entry.path())) continue;
                move(entry.path(), place_);
                break;
            }
        }
    }

private:
    static constexpr int kLinksPerTurn = 8;
    // Never over anything: a save may have put something back meanwhile.
    static void move(const std::filesystem::path& from, const std::filesystem::path& to) {
        renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    }
    bool isLibrary(const std::filesystem::path& p) const {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 && st.st_dev == library_.st_dev && st.st_ino == library_.st_ino;
    }
    std::filesystem::path place_, kept_, link_, linkTo_;
    struct stat library_;
    int links_ = 0;
};

}  // namespace

// Save Feed and Remove Feed, feed after feed, while the library's place is turned as fast as it
// can be: by a colleague who may write in the user's folder (an ACL entry), between the user's
// library and a link to a library of a third account's that the team may write; or, in the user's
// own folder closed to others, by the superuser, between the library, nothing (the library renamed
// away) and such a link. No feed is written into, and no record deleted from, any file but the
// user's library. Where the colleague may write, nothing there is used and the box names the
// folder; in the closed folder a look that found nothing opens nothing, and the link's library,
// in a folder the team may write in, is not used either.
TEST_F(PersonalFixture, SaveAndRemoveTouchOnlyTheUsersLibraryWhileItsPlaceIsTurnedOrEmptied) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give the library to other accounts";
    namespace fs = std::filesystem;
    const passwd* colleague = getpwnam("daemon");
    const passwd* third = getpwnam("bin");
    ASSERT_NE(colleague, nullptr) << "a colleague: an ordinary account the system has";
    ASSERT_NE(third, nullptr) << "a third account the system has";
    const uid_t user = 65534;
    const gid_t team = 65534;  // the user's group, which the third account lets write its library
    const fs::path folder = file.parent_path(), other = folder / "turned.sqlite";
    const fs::path theirs = dir.path() / "team/theirs.sqlite";
    constexpr int kMostRounds = 600;
    const auto gone = [](int k) { return "Gone " + std::to_string(k); };
    // Both libraries hold the records the user removes, one a round.
    std::vector<FeedClass> removable;
    for (int k = 0; k < kMostRounds; ++k) removable.push_back(*makeFeed(gone(k)));
    fs::create_directories(theirs.parent_path());
    writeLibrary(theirs, removable);
    for (const fs::path& p : {theirs.parent_path(), theirs}) {
        ASSERT_EQ(chown(p.c_str(), third->pw_uid, team), 0) << p;
        ASSERT_EQ(chmod(p.c_str(), fs::is_directory(p) ? 0775 : 0664), 0) << p;
    }
    using feeddb::testing::fileBytes;
    const std::string theirBytes = fileBytes(theirs);
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    ASSERT_EQ(chown(home.c_str(), user, user), 0);

    const struct Case {
        const char* name;
        const passwd* turner;  // none: the superuser
        bool colleagueWrites;  // an ACL entry lets the colleague write in the folder
        int rounds;            // each a save and a remove; enough to meet the place emptied often
    } cases[] = {
        {"a colleague turns it in the folder the colleague may write in", colleague, true, 200},
        {"the superuser empties it and puts a link there, in the user's closed folder", nullptr, false,
         kMostRounds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeLibrary(file, removable);
        for (const fs::path& p : {folder, file}) ASSERT_EQ(chown(p.c_str(), user, user), 0) << p;
        if (c.colleagueWrites) setAcl(folder, "u:" + std::string(colleague->pw_name) + ":rwx");
        const std::string before = fileBytes(file);
        struct stat library {};
        ASSERT_EQ(lstat(file.c_str(), &library), 0);
        const auto isLibrary = [&](const fs::path& p) {
            struct stat st {};
            return lstat(p.c_str(), &st) == 0 && st.st_dev == library.st_dev && st.st_ino == library.st_ino;
        };

        int stop[2];
        ASSERT_EQ(pipe(stop), 0);
        const pid_t turning = fork();
        if (turning == 0) {
            close(stop[1]);
            if (c.turner && (setgid(c.turner->pw_gid) != 0 || setuid(c.turner->pw_uid) != 0)) _exit(1);
            fcntl(stop[0], F_SETFL, O_NONBLOCK);
            EmptyThenLink emptying(file, other, folder / "link.sqlite", theirs, library);
            for (char byte; ::read(stop[0], &byte, 1) != 0;) {
                if (c.turner)
                    feeddb::testing::turnPlace(file, other, theirs, library);
                else
                    emptying.turn();
            }
            _exit(0);
        }
        close(stop[0]);
        // What each save and remove gave: the feeds stored, the records removed, how many boxes said
        // the folder was refused, any other box that named a folder, and how many looks found the
        // place empty.
        const std::string outcome = runAsOrdinaryAccount([&] {
            std::string stored, removed, refused, unsaid;
            int emptied = 0;
            const std::string told = c.colleagueWrites
                                         ? folderRefusal(file,
                                                         "the account '" + std::string(colleague->pw_name) +
                                                             "' may write in the folder '" + folder.string() + "'",
                                                         "Take their write permission away",
                                                         doesIt("chmod g-w '" + folder.string() + "'"))
                                         : std::string();
            for (int k = 0; k < c.rounds; ++k) {
                const std::string name = "Race " + std::to_string(k);
                sim.FeedsCollection.item("A")->FeedName = name;
                InterleavedPrompts saving;
                saving.queueAnswer(Answer::Yes);
                SaveFeedToPersonalLibrary(sim, settings, saving, home);
                if (saving.messages().size() == 1 && saving.messages()[0].title == "Create New Feed?")
                    stored += name + "\n";
                sim.FeedsCollection.item("A")->FeedName = gone(k);
                InterleavedPrompts removing;
                removing.queueAnswer(Answer::OK);
                removing.queueAnswer(Answer::No);
                RemoveFeedFromPersonalLibrary(sim, settings, removing, home);
                if (!removing.messages().empty() && removing.lastMessage().title == "Record Removed")
                    removed += gone(k) + "\n";
                // Where the link leads, the team may write: that folder is named.
                for (const auto* said : {&saving, &removing}) {
                    if (!said->messages().empty() &&
                        said->lastMessage().text.rfind("The User-Created Feeds Library is not in", 0) == 0)
                        ++emptied;
                    if (said->messages().empty() || said->lastMessage().text.rfind("Vesk reads and writes", 0) != 0)
                        continue;
                    const std::string& text = said->lastMessage().text;
                    if (text == told)
                        refused += "x";
                    else if (c.colleagueWrites ||
                             text.find("the folder '" + theirs.parent_path().string() + "'") == std::string::npos)
                        unsaid += text + "\n";
                }
            }
            return stored + '\0' + removed + '\0' + std::to_string(refused.size()) + '\0' + unsaid + '\0' +
                   std::to_string(emptied);
        });
        close(stop[1]);
        int status = -1;
        ASSERT_EQ(waitpid(turning, &status, 0), turning);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::vector<std::string> parts;
        for (size_t at = 0, end; (end = outcome.find('\0', at)) != std::string::npos; at = end + 1)
            parts.push_back(outcome.substr(at, end - at));
        parts.push_back(outcome.substr(outcome.rfind('\0') + 1));
        ASSERT_EQ(parts.size(), 5u) << outcome;
        EXPECT_EQ(parts[3], "") << "each folder others may write in is named as such";

        // Where the library is now, wherever the turn left it.
        fs::path now;
        for (const auto& entry : fs::directory_iterator(folder))
            if (isLibrary(entry.path())) now = entry.path();
        ASSERT_FALSE(now.empty()) << "the user's library is in its folder";
        EXPECT_TRUE(fileBytes(theirs) == theirBytes) << "the third account's library is as it was";
        for (const auto& entry : fs::directory_iterator(folder))
            if (!isLibrary(entry.path()) && entry.is_regular_file() && !entry.is_symlink())
                ADD_FAILURE() << "a file was made beside the library: " << entry.path();
        if (c.colleagueWrites) {
            EXPECT_EQ(parts[0], "") << "no feed is stored in a folder the colleague may write in";
            EXPECT_EQ(parts[1], "") << "no record is removed there";
            EXPECT_EQ(parts[2], std::to_string(2 * c.rounds)) << "each save and remove names the folder";
            EXPECT_TRUE(fileBytes(now) == before) << "the user's library is untouched";
            continue;
        }
        EXPECT_NE(parts[4], "0") << "looks found the place emptied";
        // Every feed stored is in the user's library once, and every record removed is gone from it.
        feeddb::LibraryTable t;
        feeddb::LibraryError e;
        ASSERT_TRUE(feeddb::readLibraryFile(now, t, e)) << e.description;
        std::multiset<std::string> inLibrary, storedNames, removedNames;
        for (size_t r = 0; r < t.rows.size(); ++r) inLibrary.insert(feeddb::feedFromRecord(t, r).FeedName);
        std::istringstream storedList(parts[0]), removedList(parts[1]);
        for (std::string n; std::getline(storedList, n);) storedNames.insert(n);
        for (std::string n; std::getline(removedList, n);) removedNames.insert(n);
        for (const auto& n : storedNames) EXPECT_EQ(inLibrary.count(n), 1u) << n;
        for (const auto& n : removedNames) EXPECT_EQ(inLibrary.count(n), 0u) << n;
        for (const auto& n : inLibrary) {
            if (n.rfind("Race ", 0) == 0) {
                EXPECT_EQ(storedNames.count(n), 1u) << n << " stored unsaid";
            }
        }
    }
}

namespace {

// A box's command: the paragraph after its text, empty when it gives none.
std::string commandOf(const std::string& text) {
    const size_t at = text.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : text.substr(at + 4);
}

}  // namespace

// The folders the personal library is kept in, as users have them: the common ones keep working
// (the start makes the library and a save goes in); one where another account may add, remove or
// replace a file in the library's folder or on the way to it is refused by the start and by Save
// alike, naming the folder, with the user's own command where the folder is the user's (run as
// given, a round at a time where a chmod must wait for the folder above it to be closed), and
// none where it is not. The other base libraries are made there all the same.
TEST_F(PersonalFixture, ThePersonalLibrarysFolderIsUsedOnlyWhereNoOtherAccountMayPutAFileInIt) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    namespace fs = std::filesystem;
    using feeddb::testing::Accounts;
    using feeddb::testing::makeOwned;
    const Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    // Where a set-up is, and what a box says of it.
    struct Place {
        fs::path home, docs;
        fs::path libraries() const { return docs / "Kelmor/Vesk Files/Feed Libraries"; }
    };
    struct Round {
        std::string why, remedy, command;
        bool firstPart = false;
    };
    using Prepare = std::function<void(const Place&)>;
    using Said = std::function<std::vector<Round>(const Place&)>;
    // A file system of its own mounted on the documents folder: whose its root is, and its mode.
    struct Mounted {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    const auto groupWrites = [&](std::vector<fs::path> folders) {
        std::string named;
        for (size_t i = 0; i < folders.size(); ++i)
            named += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + ("'" + folders[i].string() + "'");
        return "other accounts of the group '" + a.shared + "' may write in the folder" +
               (folders.size() > 1 ? "s " : " ") + named;
    };
    const std::string takeAway = "Take their write permission away";
    const auto plainHome = [&](const fs::path& h) {
        makeOwned(h, 0755, a.uid, a.gid);
        return Place{h, h / "Documents"};
    };
    const struct Case {
        const char* name;
        std::function<Place(const fs::path& area)> place;  // made: the home and where the documents are
        mode_t umask;
        Prepare prepare;
        Said said = {};         // the rounds of the refusal; none: it is used at once
        bool mended = true;                // the commands given set it right
        std::optional<Mounted> mounted{};  // on the documents folder
    } cases[] = {
        {"a plain home", [&](const fs::path& A) { return plainHome(A / "home"); }, 022, {}},
        {"umask 002 with a private group that has no other member",
         [&](const fs::path& A) {
             makeOwned(A / "home", 0775, a.uid, a.gid);
             return Place{A / "home", A / "home/Documents"};
         },
         002,
         [&](const Place& p) {
             for (const fs::path& f : {p.docs, p.docs / "Kelmor", p.docs / "Kelmor/Vesk Files", p.libraries()})
                 makeOwned(f, 0775, a.uid, a.gid);
         }},
        {"a home reached through a link of the superuser's",
         [&](const fs::path& A) {
             makeOwned(A / "real home", 0755, a.uid, a.gid);
             makeOwned(A / "homes", 0755, 0, 0);
             fs::create_directory_symlink(A / "real home", A / "homes/linked");
             return Place{A / "homes/linked", A / "homes/linked/Documents"};
         },
         022, {}},
        {"a home whose parent others may only pass through (0711)",
         [&](const fs::path& A) {
             makeOwned(A / "parent", 0711, 0, 0);
             return plainHome(A / "parent/home");
         },
         022, {}},
        {"a documents folder on a file system of the user's own",
         [&](const fs::path& A) { return plainHome(A / "home"); }, 022, {}, {}, true, Mounted{a.uid, a.gid, 0755}},
        {"a file system of the superuser's that anyone may write in, mounted on the documents folder",
         [&](const fs::path& A) { return plainHome(A / "home"); }, 022, {},
         [&](const Place& p) {
             return std::vector<Round>{{"the folder '" + p.docs.string() +
                                            "' is a mount of a folder of the account 'root' that other accounts may "
                                            "write in",
                                        "Have the computer's administrator set that right", ""}};
         },
         false, Mounted{0, 0, 0777}},
        {"a documents folder that XDG_DOCUMENTS_DIR names out of the home",
         [&](const fs::path& A) {
             plainHome(A / "home");
             makeOwned(A / "elsewhere/Documents", 0755, a.uid, a.gid);
             return Place{A / "home", A / "elsewhere/Documents"};
         },
         022, {}},
        {"the documents folder shared with a group another account belongs to",
         [&](const fs::path& A) { return plainHome(A / "home"); }, 002,
         [&](const Place& p) { makeOwned(p.docs, 02775, a.uid, a.sharedGid); },
         [&](const Place& p) {
             return std::vector<Round>{{groupWrites({p.docs}), takeAway, "chmod g-w '" + p.docs.string() + "'"}};
         }},
        {"a sticky folder of libraries a group with another member may write in",
         [&](const fs::path& A) { return plainHome(A / "home"); }, 022,
         [&](const Place& p) {
             for (const fs::path& f : {p.docs, p.docs / "Kelmor", p.docs / "Kelmor/Vesk Files"})
                 makeOwned(f, 0755, a.uid, a.gid);
             makeOwned(p.libraries(), 01775, a.uid, a.sharedGid);
         },
         [&](const Place& p) {
             return std::vector<Round>{
                 {groupWrites({p.libraries()}), takeAway, "chmod g-w '" + p.libraries().string() + "'"}};
         }},
        {"the documents folder opened to another account by an ACL entry",
         [&](const fs::path& A) { return plainHome(A / "home"); }, 022,
         [&](const Place& p) {
             makeOwned(p.docs, 0755, a.uid, a.gid);
             feeddb::testing::addAcl(p.docs, "u:" + a.other + ":rwx");
         },
         [&](const Place& p) {
             return std::vector<Round>{{"the account '" + a.other + "' may write in the folder '" + p.docs.string() + "'",
                                        takeAway, "chmod g-w '" + p.docs.string() + "'"}};
         }},
        {"a shared documents folder where an earlier start made the library's folders writable by the group",
         [&](const fs::path& A) { return plainHome(A / "home"); }, 002,
         [&](const Place& p) {
             for (const fs::path& f : {p.docs, p.docs / "Kelmor", p.docs / "Kelmor/Vesk Files", p.libraries()})
                 makeOwned(f, 02775, a.uid, a.sharedGid);
         },
         [&](const Place& p) {
             // A chmod reaches a folder only once the one above it is closed.
             const std::vector<fs::path> parts{p.docs, p.docs / "Kelmor", p.docs / "Kelmor/Vesk Files",
                                               p.libraries()};
             std::vector<Round> rounds;
             for (size_t k = 0; k < parts.size(); ++k)
                 rounds.push_back({groupWrites({parts.begin() + static_cast<long>(k), parts.end()}), takeAway,
                                   "chmod g-w '" + parts[k].string() + "'", k + 1 < parts.size()});
             return rounds;
         }},
        {"a documents folder of another account's, shared with the user's group",
         [&](const fs::path& A) { return plainHome(A / "home"); }, 002,
         [&](const Place& p) { makeOwned(p.docs, 02775, a.otherUid, a.sharedGid); },
         [&](const Place& p) {
             return std::vector<Round>{{"the folder '" + p.docs.string() + "' belongs to the account '" + a.other +
                                            "'; " + groupWrites({p.docs}),
                                        "Set them all right", ""}};
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path area = dir.path() / ("set-up " + std::to_string(&c - cases));
        makeOwned(area, 0755, 0, 0);
        const Place p = c.place(area);
        if (c.mounted) {
            // In a mount namespace of this process's own, which its children share and no one else sees.
            makeOwned(p.docs, 0755, a.uid, a.gid);
            ASSERT_EQ(unshare(CLONE_NEWNS), 0);
            ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
            char mode[8];
            std::snprintf(mode, sizeof mode, "%o", c.mounted->mode);
            const std::string options = std::string("mode=") + mode + ",uid=" + std::to_string(c.mounted->uid) +
                                        ",gid=" + std::to_string(c.mounted->gid);
            ASSERT_EQ(mount("tmpfs", p.docs.c_str(), "tmpfs", 0, options.c_str()), 0);
        }
        if (!fs::exists(p.docs)) makeOwned(p.docs, 0755, a.uid, a.gid);
        if (c.prepare) c.prepare(p);
        ProgramSettings placed;
        applyStandardSettings(placed, p.docs.string());
        const fs::path library = feeddb::libraryPath(*feeddb::personalLibrary(placed));
        const auto start = [&] {
            return feeddb::testing::runAs(&a, c.umask, [&] {
                ui::ScriptedPrompts started;
                EnsureBaseFeedLibraries(p.docs.string(), started, {}, p.home);
                std::string out;
                for (const auto& m : started.messages()) out += m.text;
                return out;
            });
        };
        // A save of a new feed as the user, Yes to the question: the last box's title and text.
        const auto save = [&] {
            const std::string all = feeddb::testing::runAs(&a, c.umask, [&] {
                InterleavedPrompts saving;
                saving.queueAnswer(Answer::Yes);
                sim.FeedsCollection.item("A")->FeedName = "Mine";
                SaveFeedToPersonalLibrary(sim, placed, saving, p.home);
                return saving.messages().empty() ? std::string()
                                                 : saving.lastMessage().title + '\0' + saving.lastMessage().text;
            });
            const size_t cut = all.find('\0');
            return std::pair{all.substr(0, cut), cut == std::string::npos ? std::string() : all.substr(cut + 1)};
        };
        const std::vector<Round> rounds = c.said ? c.said(p) : std::vector<Round>{};
        const auto refusal = [&](const Round& r, const std::string& next) {
            return folderRefusal(library, r.why, r.remedy,
                                 r.command.empty() ? std::string()
                                 : r.firstPart    ? doesTheFirstPart(r.command, next)
                                                  : doesIt(r.command),
                                 next);
        };

        const std::string told = start();
        EXPECT_EQ(told, rounds.empty() ? std::string() : refusal(rounds.front(), "start Vesk again"));
        EXPECT_EQ(fs::exists(library), rounds.empty()) << "the library is made only where it is used";
        {
            feeddb::LibraryTable t;
            feeddb::LibraryError e;
            EXPECT_TRUE(feeddb::readLibraryFile(p.libraries() / feeddb::kStandardLibraryFile, t, e))
                << "the base libraries are made all the same: " << e.description;
        }
        for (const Round& r : rounds) {
            const auto [title, text] = save();
            EXPECT_EQ(title, "Cannot Write Feed Library");
            EXPECT_EQ(text, refusal(r, "try again"));
            const std::string command = commandOf(text);
            if (command.empty()) break;
            EXPECT_EQ(feeddb::testing::runAs(&a, 022,
                                              [&] { return std::to_string(feeddb::testing::runCommand(command)); }),
                      "0")
                << command;
        }
        if (c.mended) {
            // A start makes the library it did not make before; a save then goes in.
            EXPECT_EQ(start(), "") << "once set right";
            const auto [title, text] = save();
            EXPECT_EQ(title, "Create New Feed?") << text;
            feeddb::LibraryTable t;
            feeddb::LibraryError e;
            ASSERT_TRUE(feeddb::readLibraryFile(library, t, e)) << e.description;
            EXPECT_GE(t.findRecord("Mine"), 0) << "the feed is stored";
        } else {
            EXPECT_FALSE(fs::exists(library)) << "nothing is made where another account may put files";
        }
        if (c.mounted) {
            EXPECT_EQ(umount2(p.docs.c_str(), MNT_DETACH), 0);
        }
    }
}


// A colleague who may write in the folder of the user's library keeps a copy of it, and later
// plants beside the library what SQLite takes for the library's own: a hot journal made from the
// copy, a write-ahead log with its index, or a link in the journal's place. Nothing is rolled back
// or lost: the start and Save refuse the folder, naming it; once the user has closed it, they name
// what stands beside the library (another account's file, a link named as a link) with the command
// that moves it out of the way; once that has run, the save goes in and the user's feeds are all
// there.
TEST_F(PersonalFixture, WhatAColleaguePlantsBesideTheLibraryIsNeverTakenForItsOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    namespace fs = std::filesystem;
    using feeddb::testing::Accounts;
    using feeddb::testing::fileBytes;
    using feeddb::testing::makeOwned;
    const Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    const struct Case {
        const char* name;
        std::vector<const char*> planted;  // beside the library
        std::function<void(const fs::path& copy)> leave;  // what the colleague leaves of its copy; none: a link
    } cases[] = {
        {"a hot journal", {"-journal"}, feeddb::testing::leaveHotJournal},
        {"a write-ahead log and its index", {"-wal", "-shm"}, feeddb::testing::leaveWriteAheadLog},
        {"a link in the journal's place", {"-journal"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path area = dir.path() / ("planted " + std::to_string(&c - cases));
        makeOwned(area, 0755, 0, 0);
        const fs::path home = area / "home", docs = home / "Documents";
        makeOwned(home, 0755, a.uid, a.gid);
        makeOwned(docs, 0755, a.uid, a.gid);
        ProgramSettings placed;
        applyStandardSettings(placed, docs.string());
        const fs::path library = feeddb::libraryPath(*feeddb::personalLibrary(placed));
        const fs::path folder = library.parent_path();
        // The user's library, as a start made it and saves filled it, of which the colleague kept
        // an older copy while the folder was shared.
        const auto start = [&] {
            return feeddb::testing::runAs(&a, 022, [&] {
                ui::ScriptedPrompts started;
                EnsureBaseFeedLibraries(docs.string(), started, {}, home);
                std::string out;
                for (const auto& m : started.messages()) out += m.text;
                return out;
            });
        };
        ASSERT_EQ(start(), "");
        const fs::path copy = area / "colleague/copy.sqlite";
        makeOwned(copy.parent_path(), 0755, a.otherUid, a.otherGid);
        fs::copy_file(library, copy);
        ASSERT_EQ(chown(copy.c_str(), a.otherUid, a.otherGid), 0);
        {
            feeddb::FeedLibrary lib;
            ASSERT_TRUE(lib.open(library, feeddb::FeedLibrary::Access::ReadWrite));
            std::vector<FeedClass> kept{*makeFeed("Kept 1"), *makeFeed("Kept 2")};
            ASSERT_TRUE(lib.insertFeeds(kept));
        }
        ASSERT_EQ(chown(library.c_str(), a.uid, a.gid), 0);
        makeOwned(folder, 02775, a.uid, a.sharedGid);
        feeddb::testing::runAsOther(a, [&] {
            if (c.leave) {
                const pid_t left = feeddb::testing::spawn([&] {
                    c.leave(copy);
                    return 0;
                });
                feeddb::testing::exitStatus(left);
                for (const char* tail : c.planted) {
                    fs::path from = copy, to = library;
                    from += tail;
                    to += tail;
                    fs::rename(from, to);
                }
            } else {
                fs::create_symlink(copy, library.string() + "-journal");
            }
        });
        std::vector<fs::path> planted;
        for (const char* tail : c.planted) planted.push_back(library.string() + tail);
        for (const auto& p : planted) ASSERT_TRUE(fs::is_symlink(p) || fs::is_regular_file(p)) << p << " is planted";
        // What the planted files would do to the library: read beside a copy of it, the user's
        // feeds are gone.
        if (c.leave) {
            const fs::path scratch = area / "scratch.sqlite";
            fs::copy_file(library, scratch);
            for (size_t k = 0; k < planted.size(); ++k) fs::copy_file(planted[k], scratch.string() + c.planted[k]);
            feeddb::LibraryTable t;
            feeddb::LibraryError e;
            ASSERT_TRUE(feeddb::readLibraryFile(scratch, t, e)) << e.description;
            EXPECT_LT(t.findRecord("Kept 1"), 0) << "the planted files would take the user's feeds away";
        }
        const std::string libraryBytes = fileBytes(library);
        const auto kept = [&] {
            EXPECT_TRUE(fileBytes(library) == libraryBytes) << "nothing rolled back, nothing read over it";
            for (const auto& p : planted) EXPECT_TRUE(fs::is_symlink(p) || fs::is_regular_file(p)) << p << " is left";
        };
        const auto save = [&] {
            const std::string all = feeddb::testing::runAs(&a, 022, [&] {
                InterleavedPrompts saving;
                saving.queueAnswer(Answer::Yes);
                sim.FeedsCollection.item("A")->FeedName = "Mine";
                SaveFeedToPersonalLibrary(sim, placed, saving, home);
                return saving.messages().empty() ? std::string()
                                                 : saving.lastMessage().title + '\0' + saving.lastMessage().text;
            });
            const size_t cut = all.find('\0');
            return std::pair{all.substr(0, cut), cut == std::string::npos ? std::string() : all.substr(cut + 1)};
        };
        const auto run = [&](const std::string& command) {
            EXPECT_EQ(feeddb::testing::runAs(&a, 022,
                                              [&] { return std::to_string(feeddb::testing::runCommand(command)); }),
                      "0")
                << command;
        };

        // The folder the colleague may write in: nothing there is used.
        const std::string why = "other accounts of the group '" + a.shared + "' may write in the folder '" +
                                folder.string() + "'";
        const std::string closing = "chmod g-w '" + folder.string() + "'";
        EXPECT_EQ(start(), folderRefusal(library, why, "Take their write permission away", doesIt(closing),
                                         "start Vesk again"));
        kept();
        auto [title, text] = save();
        EXPECT_EQ(title, "Cannot Write Feed Library");
        EXPECT_EQ(text, folderRefusal(library, why, "Take their write permission away", doesIt(closing)));
        kept();
        run(commandOf(text));

        // Closed: what stands beside the library is named, and moved out of the way by the command.
        std::string named, moves;
        for (const auto& p : planted) {
            const std::string what = fs::is_symlink(p) ? "is a link to '" + copy.string() + "'"
                                                       : "belongs to the account '" + a.other + "'";
            named += (named.empty() ? "" : p == planted.back() ? " and " : ", ") + ("'" + p.string() + "' " + what);
            moves += (moves.empty() ? "" : " && ") + ("mv -n '" + p.string() + "' '" + p.string() + ".old'");
        }
        const std::string beside = named + ", which Vesk would take for the library's own journal.  Move " +
                                   (planted.size() == 1 ? "it" : "them") + " out of the way, then ";
        EXPECT_EQ(start(), "The feed library '" + library.string() + "' was left as it is: " + beside +
                               "start Vesk again.  This command does it:\r\n\r\n" + moves);
        kept();
        std::tie(title, text) = save();
        EXPECT_EQ(title, "Cannot Open Feed Library");
        EXPECT_EQ(text, "Error Number :   3051\rError Description :  The feed library '" + library.string() +
                            "' is not opened: " + beside + "try again.  This command does it:\r\n\r\n" + moves);
        kept();
        run(commandOf(text));

        std::tie(title, text) = save();
        EXPECT_EQ(title, "Create New Feed?") << text;
        feeddb::LibraryTable t;
        feeddb::LibraryError e;
        ASSERT_TRUE(feeddb::readLibraryFile(library, t, e)) << e.description;
        for (const char* feed : {"Kept 1", "Kept 2", "Mine"}) EXPECT_GE(t.findRecord(feed), 0) << feed;
        for (const auto& p : planted) {
            EXPECT_TRUE(fs::is_symlink(p.string() + ".old") || fs::is_regular_file(p.string() + ".old"))
                << "what was planted is kept, moved aside";
        }
    }
}

namespace {

// A box's title and text.
using Box = std::pair<std::string, std::string>;

// Splits what a child process said into a title and a text.
Box boxOf(const std::string& said) {
    const size_t cut = said.find('\0');
    return {said.substr(0, cut), cut == std::string::npos ? std::string() : said.substr(cut + 1)};
}

// The feeds of a library file and their dry matter, "name DM" a line, as the file holds them with
// nothing beside it: read from a copy, so no journal there is rolled into it.
std::string valuesOf(const std::filesystem::path& library, const std::filesystem::path& scratch) {
    std::filesystem::copy_file(library, scratch, std::filesystem::copy_options::overwrite_existing);
    feeddb::LibraryTable t;
    feeddb::LibraryError e;
    EXPECT_TRUE(feeddb::readLibraryFile(scratch, t, e)) << e.description;
    std::filesystem::remove(scratch);
    std::string out;
    for (size_t r = 0; r < t.rows.size(); ++r)
        out += feeddb::valueText(*t.value(r, "Feed Name")) + " " + feeddb::valueText(*t.value(r, "DM (%AF)")) + "\n";
    return out;
}

// What a colleague makes of a library: a copy of it in which every feed's dry matter is 1. Called
// in a process of the colleague's, which it ends when it cannot.
void copyWithDryMatterOne(const std::filesystem::path& library, const std::filesystem::path& copy) {
    std::filesystem::copy_file(library, copy, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open(copy.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "UPDATE \"Feed Library\" SET \"DM (%AF)\" = 1", nullptr, nullptr, nullptr) != SQLITE_OK)
        _exit(1);
    sqlite3_close(db);
}

// A home and documents folder of the throwaway user's own in area, and the user's side of a
// set-up there: each step runs in a process of the user's, as the user runs the program.
class UsersSide {
public:
    UsersSide(const feeddb::testing::Accounts& a, Simulation& sim, const std::filesystem::path& area)
        : a_(a), sim_(sim), home_(area / "home"), docs_(home_ / "Documents") {
        feeddb::testing::makeOwned(home_, 0755, a.uid, a.gid);
        feeddb::testing::makeOwned(docs_, 0755, a.uid, a.gid);
        applyStandardSettings(settings_, docs_.string());
        folder_ = feeddb::libraryPath(*feeddb::personalLibrary(settings_)).parent_path();
        for (const auto& f : {docs_ / "Kelmor", docs_ / "Kelmor/Vesk Files", folder_})
            feeddb::testing::makeOwned(f, 0755, a.uid, a.gid);
    }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path library(const char* file) const { return folder_ / file; }
    const ProgramSettings& settings() const { return settings_; }

    // The user's documents folder becomes docs, a folder of the user's own (the way out the boxes
    // give, XDG_DOCUMENTS_DIR set to it): the base rows name its folder of libraries.
    void useDocuments(const std::filesystem::path& docs) {
        docs_ = docs;
        feeddb::testing::makeOwned(docs_, 0755, a_.uid, a_.gid);
        const auto base = standardFeedLibraries(docs_.string());
        std::copy(base.begin(), base.end(), settings_.FeedLibraries.begin());
        folder_ = feeddb::libraryPath(*feeddb::personalLibrary(settings_)).parent_path();
    }

    // Every box a start shows, one after the other.
    std::string start() {
        return as([&] {
            ui::ScriptedPrompts started;
            EnsureBaseFeedLibraries(docs_.string(), started, {}, home_);
            std::string out;
            for (const auto& m : started.messages()) out += m.text;
            return out;
        });
    }
    // Save Feed of a feed named name, the questions answered as given; whileAsking: what happens
    // while a question is on the screen. The last box.
    Box save(const std::string& name, float cost = 100, std::vector<Answer> answers = {Answer::Yes},
             std::function<void(const std::string&)> whileAsking = {}) {
        return boxOf(as([&] {
            InterleavedPrompts saving;
            saving.whileAsking = whileAsking;
            for (Answer answer : answers) saving.queueAnswer(answer);
            FeedClass* feed = sim_.findFeed(sim_.CurrentFeedName);
            feed->FeedName = name;
            feed->Cost = cost;
            SaveFeedToPersonalLibrary(sim_, settings_, saving, home_);
            return last(saving);
        }));
    }
    // Remove Feed of the feed named name, likewise.
    Box remove(const std::string& name, std::vector<Answer> answers = {Answer::OK, Answer::No},
               std::function<void(const std::string&)> whileAsking = {}) {
        return boxOf(as([&] {
            InterleavedPrompts removing;
            removing.whileAsking = whileAsking;
            for (Answer answer : answers) removing.queueAnswer(answer);
            sim_.findFeed(sim_.CurrentFeedName)->FeedName = name;
            RemoveFeedFromPersonalLibrary(sim_, settings_, removing, home_);
            return last(removing);
        }));
    }
    // Add Feeds shown on the library of row (1-based), as the program opens it: every box it
    // showed, and the feeds it listed with their dry matter ("name DM" a line).
    Box addFeeds(int row) {
        return boxOf(as([&] {
            ui::ScriptedPrompts adding;
            RecordingHost host;
            std::string told, values;
            if (CheckDefaultLibrary(settings_, adding)) {
                AddFeedsPresenter p(sim_, settings_, adding, host);
                p.load();
                p.chooseLibrary(row);
                const auto& t = p.library();
                for (size_t r = 0; r < t.rows.size(); ++r)
                    values += feeddb::valueText(*t.value(r, "Feed Name")) + " " +
                              feeddb::valueText(*t.value(r, "DM (%AF)")) + "\n";
            }
            for (const auto& m : adding.messages()) told += m.text;
            return told + '\0' + values;
        }));
    }
    // Options > Feed Libraries: file added under name as the user adds it (Add, the name typed,
    // Update), the questions answered as given. The last box; the row the list gained joins the
    // user's list.
    Box addLibrary(const std::filesystem::path& file, const std::string& name, std::vector<Answer> answers = {}) {
        const std::string said = as([&] {
            ui::ScriptedPrompts options;
            for (Answer answer : answers) options.queueAnswer(answer);
            options.queueFile(file.string());
            ProgramSettings settings = settings_;
            FeedLibraryListPresenter page(settings, options);
            page.setUp();
            page.addLibrary();
            if (page.entryEditing()) {
                page.setNameText(name);
                page.updateLibrary();
            }
            const bool added = settings.FeedLibraries.size() > settings_.FeedLibraries.size();
            const FeedLibraryEntry row = added ? settings.FeedLibraries.back() : FeedLibraryEntry{};
            const auto told = options.messages().empty() ? ui::ScriptedPrompts::Message{} : options.lastMessage();
            return told.title + '\0' + told.text + '\0' + row.LibraryName + '\0' + row.LibraryFileName + '\0' +
                   row.LibraryFilePath;
        });
        std::vector<std::string> parts;
        for (size_t at = 0, end;; at = end + 1) {
            end = said.find('\0', at);
            parts.push_back(said.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
        }
        EXPECT_EQ(parts.size(), 5u) << said;
        if (parts.size() == 5 && !parts[2].empty()) settings_.FeedLibraries.push_back({parts[2], parts[3], parts[4], ""});
        return parts.size() == 5 ? Box{parts[0], parts[1]} : Box{};
    }
    // Options > Feed Libraries: the row (1-based) removed from the list.
    void removeLibrary(int row) {
        ui::ScriptedPrompts options;
        FeedLibraryListPresenter page(settings_, options);
        page.setUp();
        page.clickEntry(row - 1);
        page.removeLibrary();
        EXPECT_TRUE(options.messages().empty()) << options.lastMessage().text;
    }
    // A command as the user runs it, as given.
    void run(const std::string& command) {
        EXPECT_EQ(as([&] { return std::to_string(feeddb::testing::runCommand(command)); }), "0") << command;
    }

private:
    template <class Work>
    std::string as(Work work) {
        return feeddb::testing::runAs(&a_, 022, work);
    }
    static std::string last(const ui::ScriptedPrompts& prompts) {
        return prompts.messages().empty() ? std::string()
                                          : prompts.lastMessage().title + '\0' + prompts.lastMessage().text;
    }

    const feeddb::testing::Accounts& a_;
    Simulation& sim_;
    std::filesystem::path home_, docs_, folder_;
    ProgramSettings settings_;
};

// What another account's file in a library's place is told as, by a start, Save Feed and Add Feeds.
std::string notYoursBox(const std::filesystem::path& library, const std::string& owner, bool personal) {
    return "The feed library '" + library.string() + "' is not yours, so Vesk neither reads nor writes it: '" +
           library.string() + "' belongs to " + owner + ".  " +
           (personal ? yourFeeds(library.string() + ".old") + "  " : std::string()) +
           "Move it out of the way, then start Vesk again: it makes a new" + (personal ? ", empty" : "") +
           " library in its place.  This command does it:\r\n\r\nmv -n '" + library.string() + "' '" +
           library.string() + ".old'";
}

}  // namespace

// The user's folder was open to a group with a colleague in it, who moved the user's library away
// and put a copy of its own in its place (every feed's dry matter set to 1), open to all or
// read-only; then the user closed the folder with the start's command. The colleague's file is
// neither written nor read, by a start, Save Feed or Add Feeds: each names it with its owner and
// the command that moves it away. Once that has run, the next start makes a library of the user's
// own in its place (the personal one new and empty, a base library afresh) and a save goes in.
TEST_F(PersonalFixture, AnotherAccountsFileInALibrarysPlaceIsNeverReadOrWrittenAsTheUsers) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    namespace fs = std::filesystem;
    using feeddb::testing::fileBytes;
    const feeddb::testing::Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    const struct Case {
        const char* name;
        const char* file;
        mode_t mode;
    } cases[] = {
        {"the personal library, open to all", feeddb::kPersonalLibraryFile, 0666},
        {"the personal library, read-only", feeddb::kPersonalLibraryFile, 0644},
        {"the standard library, open to all", feeddb::kStandardLibraryFile, 0666},
        {"the standard library, read-only", feeddb::kStandardLibraryFile, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path area = dir.path() / ("theirs " + std::to_string(&c - cases));
        feeddb::testing::makeOwned(area, 0755, 0, 0);
        UsersSide user(a, sim, area);
        const bool personal = std::string(c.file) == feeddb::kPersonalLibraryFile;
        const int row = personal ? 4 : 1;
        const fs::path library = user.library(c.file), folder = user.folder(), scratch = area / "scratch.sqlite";
        ASSERT_EQ(user.start(), "");
        EXPECT_EQ(user.save("Mine").first, "Create New Feed?");
        const std::string own = valuesOf(library, scratch);

        // Opened to the colleague's group, the colleague swaps the library for a copy of its own.
        feeddb::testing::makeOwned(folder, 02775, a.uid, a.sharedGid);
        const fs::path theirs = area / "colleague";
        feeddb::testing::makeOwned(theirs, 0755, a.otherUid, a.otherGid);
        feeddb::testing::runAsOther(a, [&] {
            const fs::path copy = theirs / "copy.sqlite";
            copyWithDryMatterOne(library, copy);
            fs::rename(library, theirs / "taken.sqlite");
            fs::rename(copy, library);
            fs::permissions(library, fs::perms(c.mode));
        });
        const std::string theirValues = valuesOf(library, scratch);
        ASSERT_NE(theirValues, own);
        for (size_t at = theirValues.find('\n'); at != std::string::npos; at = theirValues.find('\n', at + 1))
            ASSERT_EQ(theirValues.substr(at - 2, 2), " 1") << "every feed's dry matter is 1: " << theirValues;
        const std::string closing = "chmod g-w '" + folder.string() + "'";
        const std::string told = user.start();
        EXPECT_NE(told.find(doesIt(closing)), std::string::npos) << told;
        user.run(closing);

        // Closed: the colleague's file is named, and neither written nor read.
        const std::string theirBytes = fileBytes(library);
        const std::string named = notYoursBox(library, "the account '" + a.other + "'", personal);
        EXPECT_EQ(user.start(), named);
        const auto [title, text] = user.save("Mine again");
        EXPECT_EQ(title, personal ? "Cannot Write Feed Library" : "Create New Feed?");
        if (personal) {
            EXPECT_EQ(text, named);
        }
        EXPECT_EQ(user.addFeeds(row), (Box{"Error :  " + named, ""})) << "nothing of it is listed";
        EXPECT_TRUE(fileBytes(library) == theirBytes) << "nothing written to it";

        // The command as given moves it away; the next start makes a library of the user's own.
        user.run(commandOf(named));
        EXPECT_TRUE(fileBytes(library.string() + ".old") == theirBytes) << "the colleague's file is kept, moved aside";
        EXPECT_EQ(user.start(), "");
        struct stat st {};
        ASSERT_EQ(lstat(library.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == a.uid) << "a file of the user's own";
        if (personal) {
            EXPECT_EQ(valuesOf(library, scratch), "") << "new and empty";
            EXPECT_EQ(user.save("Mine at last").first, "Create New Feed?");
            EXPECT_EQ(user.addFeeds(row), (Box{"", "Mine at last 90\n"}));
        } else {
            EXPECT_EQ(valuesOf(library, scratch), own) << "made afresh from the program's own feeds";
            EXPECT_EQ(user.addFeeds(row), (Box{"", own}));
        }
    }
}

namespace {

// What the colleague plants: a hot journal that would set every feed's dry matter to 1, made in
// its folder theirs from a copy of the library and kept at staged.
void stageHotJournal(const feeddb::testing::Accounts& a, const std::filesystem::path& library,
                     const std::filesystem::path& theirs, const std::filesystem::path& staged) {
    namespace fs = std::filesystem;
    feeddb::testing::runAsOther(a, [&] {
        const fs::path copy = theirs / "copy.sqlite";
        copyWithDryMatterOne(library, copy);
        feeddb::testing::exitStatus(feeddb::testing::spawn([&] {
            feeddb::testing::leaveHotJournal(copy);
            return 0;
        }));
        // Open to all, as a rollback needs it: SQLite writes the journal it rolls back.
        fs::rename(copy.string() + "-journal", staged);
        fs::permissions(staged, fs::perms(0666));
        fs::remove(copy);
    });
}

// The colleague planting a journal beside a library the moment a program opens it: it watches the
// library's folder, and renames the journal it made (staged) into place at the library's first open
// after it is told to get ready.
class PlantsAtOpen {
public:
    PlantsAtOpen(const feeddb::testing::Accounts& a, const std::filesystem::path& library,
                 const std::filesystem::path& staged) {
        EXPECT_EQ(pipe(ready_), 0);
        EXPECT_EQ(pipe(said_), 0);
        pid_ = feeddb::testing::spawn([&] {
            close(ready_[1]);
            close(said_[0]);
            if (initgroups(a.other.c_str(), a.otherGid) != 0 || setgid(a.otherGid) != 0 || setuid(a.otherUid) != 0)
                return 1;
            const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            if (watch < 0 || inotify_add_watch(watch, library.parent_path().c_str(), IN_OPEN) < 0) return 2;
            const std::string journal = library.string() + "-journal", leaf = library.filename().string();
            alignas(inotify_event) char events[4096];
            for (char byte = 0; read(ready_[0], &byte, 1) == 1;) {
                // Opens before this one are not the one it waits for.
                while (read(watch, events, sizeof events) > 0) {
                }
                if (write(said_[1], "w", 1) != 1) return 3;
                for (bool opened = false; !opened;) {
                    pollfd p{watch, POLLIN, 0};
                    if (poll(&p, 1, -1) != 1) return 4;
                    const ssize_t n = read(watch, events, sizeof events);
                    for (ssize_t at = 0; at < n;) {
                        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                        opened = opened || (e->len > 0 && leaf == e->name);
                        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                    }
                }
                if (rename(staged.c_str(), journal.c_str()) != 0) return 5;
                if (write(said_[1], "p", 1) != 1) return 6;
            }
            return 0;
        });
        close(ready_[0]);
        close(said_[1]);
    }
    ~PlantsAtOpen() {
        close(ready_[1]);
        close(said_[0]);
        EXPECT_EQ(feeddb::testing::exitStatus(pid_), 0);
    }
    PlantsAtOpen(const PlantsAtOpen&) = delete;
    PlantsAtOpen& operator=(const PlantsAtOpen&) = delete;
    // Gets it ready for the next open: true once it watches.
    bool ready() {
        char byte = 0;
        return write(ready_[1], "r", 1) == 1 && read(said_[0], &byte, 1) == 1 && byte == 'w';
    }
    // Waits until it has planted the journal.
    bool planted() {
        char byte = 0;
        return read(said_[0], &byte, 1) == 1 && byte == 'p';
    }

private:
    int ready_[2]{-1, -1}, said_[2]{-1, -1};
    pid_t pid_ = -1;
};

}  // namespace

// In the user's folder of libraries, open to the colleague's group and sticky (the colleague may
// add files but not replace the user's), the colleague plants a hot journal beside the standard
// library, made from a copy of it with every feed's dry matter set to 1: before Add Feeds reads it,
// and the moment a start opens it, start after start. Neither takes it for the library's own: the
// library's values never change, and Add Feeds lists what the file holds.
TEST_F(PersonalFixture, AJournalPlantedBesideABaseLibraryIsNeverRolledIntoIt) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    namespace fs = std::filesystem;
    using feeddb::testing::fileBytes;
    const feeddb::testing::Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    const fs::path area = dir.path() / "sticky";
    feeddb::testing::makeOwned(area, 0755, 0, 0);
    UsersSide user(a, sim, area);
    const fs::path folder = user.folder(), library = user.library(feeddb::kStandardLibraryFile);
    const fs::path journal = library.string() + "-journal", scratch = area / "scratch.sqlite";
    feeddb::testing::makeOwned(folder, 01775, a.uid, a.sharedGid);
    const std::string refusal = user.start();
    ASSERT_NE(refusal.find("Vesk reads and writes the personal feed library"), std::string::npos) << refusal;
    const std::string bytes = fileBytes(library), values = valuesOf(library, scratch);
    ASSERT_NE(values, "");

    const fs::path theirs = area / "colleague", staged = theirs / "journal";
    feeddb::testing::makeOwned(theirs, 0755, a.otherUid, a.otherGid);
    const auto stage = [&] { stageHotJournal(a, library, theirs, staged); };
    stage();
    {
        // What it would do: beside a copy of the library, every feed's dry matter becomes 1.
        const fs::path copy = area / "would.sqlite";
        fs::copy_file(library, copy);
        fs::copy_file(staged, copy.string() + "-journal");
        feeddb::LibraryTable t;
        feeddb::LibraryError e;
        ASSERT_TRUE(feeddb::readLibraryFile(copy, t, e)) << e.description;
        ASSERT_GT(t.rows.size(), 0u);
        for (size_t r = 0; r < t.rows.size(); ++r) ASSERT_EQ(feeddb::valueText(*t.value(r, "DM (%AF)")), "1");
    }

    // Planted before Add Feeds reads the library.
    feeddb::testing::runAsOther(a, [&] { fs::rename(staged, journal); });
    EXPECT_EQ(user.addFeeds(1), (Box{"", values})) << "what the file holds is listed";
    EXPECT_TRUE(fileBytes(library) == bytes) << "nothing rolled back into it";
    // A start that finds it there names it, and leaves the library as it is.
    EXPECT_EQ(user.start(), "The feed library '" + library.string() + "' was left as it is: '" + journal.string() +
                                "' belongs to the account '" + a.other +
                                "', which Vesk would take for the library's own journal.  Move it out of the way, "
                                "then start Vesk again.\r\n\r\n" +
                                refusal);
    EXPECT_TRUE(fileBytes(library) == bytes) << "nothing rolled back into it";
    fs::remove(journal);

    // Planted the moment a start opens the library, after its look beside it.
    PlantsAtOpen colleague(a, library, staged);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        stage();
        ASSERT_TRUE(colleague.ready());
        EXPECT_EQ(user.start(), refusal) << "nothing else is said";
        ASSERT_TRUE(colleague.planted());
        EXPECT_TRUE(fileBytes(library) == bytes) << "nothing rolled back into it";
        EXPECT_TRUE(fs::is_regular_file(journal)) << "what was planted is left as it is";
        fs::remove(journal);
        if (HasFailure()) break;
    }
}

namespace {

// What others do on a call from a process of the user's, while a question is on its screen: work
// runs in a process of the superuser's forked beforehand, and the call returns once it is done.
class OnCall {
public:
    explicit OnCall(const std::function<void()>& work) {
        EXPECT_EQ(pipe(ask_), 0);
        EXPECT_EQ(pipe(done_), 0);
        pid_ = feeddb::testing::spawn([&] {
            close(ask_[1]);
            close(done_[0]);
            for (char byte = 0; read(ask_[0], &byte, 1) == 1;) {
                work();
                if (write(done_[1], "d", 1) != 1) return 1;
            }
            return 0;
        });
        close(ask_[0]);
        close(done_[1]);
    }
    ~OnCall() {
        close(ask_[1]);
        close(done_[0]);
        EXPECT_EQ(feeddb::testing::exitStatus(pid_), 0);
    }
    OnCall(const OnCall&) = delete;
    OnCall& operator=(const OnCall&) = delete;
    void call() const {
        char byte = 0;
        if (write(ask_[1], "c", 1) != 1 || read(done_[0], &byte, 1) != 1) _exit(3);
    }

private:
    int ask_[2]{-1, -1}, done_[2]{-1, -1};
    pid_t pid_ = -1;
};

}  // namespace

// The user's folder of libraries is closed when Save Feed or Remove Feed asks its question; while
// the question is on the screen the folder is opened to the colleague (the user's own chmod, or
// the colleague added to the folder's group) and the colleague plants beside the library a hot
// journal of an older copy of it, or a write-ahead log with its index deleting every record; the
// user answers yes. Nothing is written, nothing rolled back: the folder is named with the command
// that closes it (or, closed again meanwhile, what was planted is named with the command that moves
// it away). Once the commands given have run, the answer goes through and every feed of the user's
// is there.
TEST_F(PersonalFixture, WhatIsPlantedWhileAQuestionIsOpenIsNeverRolledIntoTheLibrary) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    namespace fs = std::filesystem;
    using feeddb::testing::fileBytes;
    const feeddb::testing::Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    struct Question {
        const char* title;
        std::function<Box(UsersSide&, const std::function<void(const std::string&)>&)> answerYes;
        std::vector<std::string> feeds;  // in the library once the answer went through
    };
    const Question questions[] = {
        {"Create New Feed?",
         [](UsersSide& u, const auto& hook) { return u.save("Mine", 100, {Answer::Yes}, hook); },
         {"Kept 1", "Kept 2", "Mine"}},
        {"Replace Feed Record?",
         [](UsersSide& u, const auto& hook) { return u.save("Kept 1", 321, {Answer::Yes}, hook); },
         {"Kept 1", "Kept 2"}},
        {"Confirm Delete",
         [](UsersSide& u, const auto& hook) { return u.remove("Kept 1", {Answer::OK, Answer::No}, hook); },
         {"Kept 2"}},
    };
    struct Plant {
        const char* name;
        std::vector<const char*> tails;
        void (*leave)(const fs::path&);
    };
    const Plant plants[] = {
        {"a hot journal of an older copy", {"-journal"}, feeddb::testing::leaveHotJournal},
        {"a write-ahead log and its index", {"-wal", "-shm"}, feeddb::testing::leaveWriteAheadLog},
    };
    enum class Opening { UsersChmod, ColleagueJoinsTheGroup, OpenedAndClosedAgain };
    const std::pair<Opening, const char*> openings[] = {
        {Opening::UsersChmod, "the user's chmod"},
        {Opening::ColleagueJoinsTheGroup, "the colleague added to the folder's group"},
        {Opening::OpenedAndClosedAgain, "opened and closed again"},
    };
    int round = 0;
    for (const auto& q : questions)
        for (const auto& plant : plants)
            for (const auto& [opening, how] : openings) {
                SCOPED_TRACE(std::string(q.title) + ", " + plant.name + ", " + how);
                const fs::path area = dir.path() / ("asked " + std::to_string(round++));
                feeddb::testing::makeOwned(area, 0755, 0, 0);
                UsersSide user(a, sim, area);
                const fs::path folder = user.folder(), library = user.library(feeddb::kPersonalLibraryFile);
                // The folder's group: one the colleague is in, or the user's own, which it joins.
                const bool joins = opening == Opening::ColleagueJoinsTheGroup;
                feeddb::testing::makeOwned(folder, joins ? 0775 : 0755, a.uid, joins ? a.gid : a.sharedGid);
                ASSERT_EQ(user.start(), "");
                // The colleague's copy is older than the user's last save.
                const fs::path theirs = area / "colleague", copy = theirs / "copy.sqlite";
                feeddb::testing::makeOwned(theirs, 0755, a.otherUid, a.otherGid);
                EXPECT_EQ(user.save("Kept 1").first, "Create New Feed?");
                feeddb::testing::runAsOther(a, [&] { fs::copy_file(library, copy); });
                EXPECT_EQ(user.save("Kept 2").first, "Create New Feed?");
                feeddb::testing::runAsOther(a, [&] {
                    feeddb::testing::exitStatus(feeddb::testing::spawn([&] {
                        plant.leave(copy);
                        return 0;
                    }));
                    for (const char* tail : plant.tails) fs::permissions(copy.string() + tail, fs::perms(0666));
                });
                std::vector<fs::path> planted;
                for (const char* tail : plant.tails) planted.push_back(library.string() + tail);

                const std::string opened = joins ? "usermod -a -G " + a.user + " " + a.other
                                                 : "chmod g+w '" + folder.string() + "'";
                const OnCall colleague([&] {
                    EXPECT_EQ(std::system(opened.c_str()), 0) << opened;
                    feeddb::testing::runAsOther(a, [&] {
                        for (size_t k = 0; k < planted.size(); ++k)
                            fs::rename(copy.string() + plant.tails[k], planted[k]);
                    });
                    if (opening == Opening::OpenedAndClosedAgain) {
                        EXPECT_EQ(std::system(("chmod g-w '" + folder.string() + "'").c_str()), 0);
                    }
                });
                const std::string bytes = fileBytes(library);
                const auto asked = [&](const std::string& title) {
                    if (title == q.title) colleague.call();
                };
                const auto [title, text] = q.answerYes(user, asked);
                EXPECT_EQ(title, "Cannot Write Feed Library");
                EXPECT_TRUE(fileBytes(library) == bytes) << "nothing written, nothing rolled back";
                for (const auto& p : planted) EXPECT_TRUE(fs::is_regular_file(p)) << p << " is left as it is";

                // What stands beside the library, named by the box once the folder is closed again.
                std::string named, moves;
                for (const auto& p : planted) {
                    named += (named.empty() ? "" : " and ") + ("'" + p.string() + "' belongs to the account '" + a.other + "'");
                    moves += (moves.empty() ? "" : " && ") + ("mv -n '" + p.string() + "' '" + p.string() + ".old'");
                }
                const std::string beside = named + ", which Vesk would take for the library's own journal.  Move " +
                                           (planted.size() == 1 ? "it" : "them") +
                                           " out of the way, then try again.  This command does it:\r\n\r\n" + moves;
                if (opening == Opening::OpenedAndClosedAgain) {
                    EXPECT_EQ(text, "The feed library '" + library.string() + "' is not written: " + beside);
                } else {
                    const std::string closing = "chmod g-w '" + folder.string() + "'";
                    EXPECT_EQ(text, folderRefusal(library,
                                                  "other accounts of the group '" + (joins ? a.user : a.shared) +
                                                      "' may write in the folder '" + folder.string() + "'",
                                                  "Take their write permission away", doesIt(closing)));
                    user.run(commandOf(text));
                    // Closed again, the next try names what was planted.
                    const Box again = q.answerYes(user, {});
                    EXPECT_EQ(again, (Box{"Cannot Open Feed Library",
                                          "Error Number :   3051\rError Description :  The feed library '" +
                                              library.string() + "' is not opened: " + beside}));
                    EXPECT_TRUE(fileBytes(library) == bytes) << "nothing written, nothing rolled back";
                }
                user.run(moves);
                // Set right, the answer goes through, and every feed of the user's is there.
                EXPECT_EQ(q.answerYes(user, {}).first, q.title == std::string("Confirm Delete") ? "Record Removed" : q.title);
                feeddb::LibraryTable t;
                feeddb::LibraryError e;
                ASSERT_TRUE(feeddb::readLibraryFile(library, t, e)) << e.description;
                EXPECT_EQ(feeddb::testing::names(t), q.feeds);
                if (joins) {
                    EXPECT_EQ(std::system(("gpasswd -d " + a.other + " " + a.user + " >/dev/null").c_str()), 0);
                }
                if (HasFailure()) return;
            }
}

namespace {

// The commands a box gives, as given: each paragraph that follows one ending in a colon.
std::vector<std::string> commandsIn(const std::string& text) {
    std::vector<std::string> paragraphs, out;
    for (size_t at = 0, end;; at = end + 4) {
        end = text.find("\r\n\r\n", at);
        paragraphs.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
    }
    for (size_t k = 1; k < paragraphs.size(); ++k)
        if (paragraphs[k - 1].ends_with(':')) out.push_back(paragraphs[k]);
    return out;
}

// The bytes of every file below folder, by path.
std::map<std::filesystem::path, std::string> filesBelow(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) out[entry.path()] = feeddb::testing::fileBytes(entry.path());
    return out;
}

const char* const kBaseFiles[] = {feeddb::kStandardLibraryFile, "Pelto Tropical Feed Library.sqlite",
                                  "Pelto - Osk Feed Library.sqlite", feeddb::kPersonalLibraryFile};

}  // namespace

// A home copied from another computer as it was (a restored backup, a copy the superuser made):
// the library files keep the owner they had there, a user ID that no account here has, and in the
// second set-up the whole documents tree does. Every box names that owner as such. Where the
// user's own command can set the files aside, it is given, and the personal library's box says
// where the user's feeds are before and after it; once it has run, the next start makes the
// libraries anew, and adding the file set aside in Options > Feed Libraries brings the user's feeds
// back. Where the tree is not the user's, no command can set them aside: the start says once that
// the program reads its own base libraries instead, Add Feeds offers the standard feeds, and the
// user's feeds come back by the way out the box gives (a documents folder of the user's own) and
// Options > Feed Libraries. Nothing of the old libraries is deleted or changed.
TEST_F(PersonalFixture, ACopiedHomesLibrariesNeverHideTheUsersFeedsOrTheStandardOnes) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give files away";
    namespace fs = std::filesystem;
    using feeddb::testing::fileBytes;
    const feeddb::testing::Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    const uid_t gone = feeddb::testing::uidWithoutAccount();
    const std::string owner = "the user ID " + std::to_string(gone) + ", which has no account on this computer";
    for (const bool wholeTree : {false, true}) {
        SCOPED_TRACE(wholeTree ? "the whole documents tree keeps the old owner" : "the library files keep the old owner");
        const fs::path area = dir.path() / (wholeTree ? "tree" : "files");
        feeddb::testing::makeOwned(area, 0755, 0, 0);
        UsersSide user(a, sim, area);
        const fs::path folder = user.folder(), docs = area / "home/Documents", scratch = area / "scratch.sqlite";
        const fs::path personal = user.library(feeddb::kPersonalLibraryFile);
        const fs::path standard = user.library(feeddb::kStandardLibraryFile);
        ASSERT_EQ(user.start(), "");
        ASSERT_EQ(user.save("Mine").first, "Create New Feed?");
        const std::string standardFeeds = valuesOf(standard, scratch), mine = valuesOf(personal, scratch);
        ASSERT_EQ(mine, "Mine 90\n");

        // Copied: the files, or the tree, keep the old computer's owner.
        std::vector<fs::path> copied;
        if (wholeTree) copied.push_back(docs);
        for (const auto& entry : fs::recursive_directory_iterator(wholeTree ? docs : folder))
            if (wholeTree || entry.is_regular_file()) copied.push_back(entry.path());
        for (const auto& p : copied) ASSERT_EQ(lchown(p.c_str(), gone, gone), 0) << p;
        const auto kept = filesBelow(folder);
        ASSERT_EQ(kept.size(), 4u);

        const std::string told = user.start();
        if (!wholeTree) {
            // Each file is named with its owner and the user's own mv -n; the personal library's box
            // says where the user's feeds are before and after it.
            std::string each;
            for (const char* file : kBaseFiles)
                each += (each.empty() ? "" : "\r\n\r\n") + notYoursBox(user.library(file), owner, file == personal.filename());
            EXPECT_EQ(told, each);
            EXPECT_EQ(user.save("Mine again"), (Box{"Cannot Write Feed Library", notYoursBox(personal, owner, true)}));
            EXPECT_EQ(user.addFeeds(1), (Box{"Error :  " + notYoursBox(standard, owner, false), ""}));
            const auto commands = commandsIn(told);
            EXPECT_EQ(commands.size(), 4u) << told;
            for (const auto& command : commands) user.run(command);
            EXPECT_EQ(user.start(), "") << "what is missing is made";
            EXPECT_EQ(user.addFeeds(1), (Box{"", standardFeeds})) << "the standard feeds, made afresh";
            EXPECT_EQ(user.save("Mine at last").first, "Create New Feed?") << "a new personal library of the user's";
            // What the box said: the feeds are in the file set aside, which Options > Feed Libraries adds.
            EXPECT_EQ(user.addLibrary(personal.string() + ".old", "My old feeds"), (Box{"", ""}));
            for (const auto& [p, bytes] : kept)
                EXPECT_TRUE(fileBytes(p.string() + ".old") == bytes) << p << " is kept, set aside";
        } else {
            // No command of the user's can set them aside: the program's own base libraries are read.
            const std::string base =
                "The feed libraries 'Pelto Feed Library.sqlite', 'Pelto Tropical Feed Library.sqlite' and "
                "'Pelto - Osk Feed Library.sqlite' in the folder '" +
                folder.string() + "' are not yours, and no command of yours can set them aside there: they belong to " +
                owner +
                ".  Vesk neither reads nor writes them, and reads the libraries it would make in their place "
                "instead, so Add Feeds offers the standard feeds.";
            const auto refused = [&](const std::string& next) {
                return folderRefusal(personal,
                                     "the folders '" + docs.string() + "', '" + docs.string() + "/Kelmor', '" +
                                         docs.string() + "/Kelmor/Vesk Files' and '" + folder.string() +
                                         "' belong to " + owner,
                                     "Have the computer's administrator set that right",
                                     "  '" + personal.string() + "' belongs to " + owner + ".  " + yourFeeds(), next);
            };
            EXPECT_EQ(told, base + "\r\n\r\n" + refused("start Vesk again"));
            EXPECT_TRUE(commandsIn(told).empty()) << "no command of the user's sets any of it right";
            EXPECT_EQ(user.save("Mine again"), (Box{"Cannot Write Feed Library", refused("try again")}));
            EXPECT_EQ(user.addFeeds(1), (Box{"", standardFeeds})) << "the program's own standard feeds";
            EXPECT_EQ(user.addFeeds(2), (Box{"", ""}));
            EXPECT_EQ(user.addFeeds(4), (Box{"Error :  " + refused("try again"), ""}));
            // The way out the box gives, then the file it names added in Options > Feed Libraries.
            user.useDocuments(area / "home/My Documents");
            EXPECT_EQ(user.start(), "");
            EXPECT_EQ(user.addLibrary(personal, "My old feeds"), (Box{"", ""}));
            for (const auto& [p, bytes] : kept) EXPECT_TRUE(fileBytes(p) == bytes) << p << " is kept as it was";
        }
        // The user's feeds, in a copy of the user's own beside the base libraries.
        ASSERT_EQ(user.settings().FeedLibraries.size(), 5u);
        const fs::path copy = feeddb::libraryPath(user.settings().FeedLibraries[4]);
        EXPECT_EQ(copy, user.folder() / (wholeTree ? "Pelto User-Created Feeds Library (copy).sqlite"
                                                   : "Pelto User-Created Feeds Library (old).sqlite"));
        struct stat st {};
        ASSERT_EQ(lstat(copy.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == a.uid) << "a file of the user's own";
        EXPECT_EQ(user.addFeeds(5), (Box{"", mine}));
        if (HasFailure()) return;
    }
}

// A legacy library added in Options > Feed Libraries lives beside the base libraries as a copy.
// While that folder was open to the colleague's group, the colleague put a file of its own in the
// copy's place, open to all, in which every feed's dry matter is 1; the user then closed the folder
// as the start told. Add Feeds never reads the colleague's file, nor the colleague's later edit of it
// (dry matter 2): it names it with its owner and the command that moves it away. Once that has run
// and the library is added again as the box says, a copy of the user's own lists what the library
// holds; the colleague's file is kept, moved aside.
TEST_F(PersonalFixture, AnotherAccountsFileInTheCopyOfAnAddedLibrarysPlaceIsNeverRead) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    namespace fs = std::filesystem;
    using feeddb::testing::fileBytes;
    const feeddb::testing::Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    const fs::path area = dir.path() / "added";
    feeddb::testing::makeOwned(area, 0755, 0, 0);
    UsersSide user(a, sim, area);
    const fs::path folder = user.folder(), scratch = area / "scratch.sqlite";
    ASSERT_EQ(user.start(), "");
    const fs::path farm = area / "farm", mdb = farm / "Farm Feeds.mdb", copy = folder / "Farm Feeds.sqlite";
    feeddb::testing::makeOwned(farm, 0755, a.uid, a.gid);
    const std::vector<FeedClass> feeds{*makeFeed("Oats"), *makeFeed("Rye")};
    feeddb::testing::writeJet3File(mdb, {feeddb::testing::feedLibraryTable(feeds)});
    ASSERT_EQ(chown(mdb.c_str(), a.uid, a.gid), 0);
    EXPECT_EQ(user.addLibrary(mdb, "Farm"), (Box{"", ""}));
    ASSERT_EQ(feeddb::libraryPath(user.settings().FeedLibraries.back()), copy);
    const std::string own = "Oats 90\nRye 90\n";
    EXPECT_EQ(user.addFeeds(5), (Box{"", own}));

    // Opened to the colleague's group, the colleague puts a file of its own in the copy's place.
    feeddb::testing::makeOwned(folder, 02775, a.uid, a.sharedGid);
    const fs::path theirs = area / "colleague";
    feeddb::testing::makeOwned(theirs, 0755, a.otherUid, a.otherGid);
    feeddb::testing::runAsOther(a, [&] {
        const fs::path made = theirs / "copy.sqlite";
        copyWithDryMatterOne(copy, made);
        fs::rename(copy, theirs / "taken.sqlite");
        fs::rename(made, copy);
        fs::permissions(copy, fs::perms(0666));
    });
    const std::string closing = "chmod g-w '" + folder.string() + "'";
    const std::string told = user.start();
    EXPECT_NE(told.find(doesIt(closing)), std::string::npos) << told;
    user.run(closing);

    // Closed: the colleague's file is named and never read, its later edit neither.
    const std::string named = "The feed library '" + copy.string() +
                              "' is not yours, so Vesk neither reads nor writes it: '" + copy.string() +
                              "' belongs to the account '" + a.other + "'.  " + yourFeeds(copy.string() + ".old") +
                              "  Move it out of the way, then remove the library from the list in Options > Feed "
                              "Libraries and add it there again.  This command does it:\r\n\r\nmv -n '" +
                              copy.string() + "' '" + copy.string() + ".old'";
    EXPECT_EQ(user.addFeeds(5), (Box{"Error :  " + named, ""})) << "nothing of it is listed";
    feeddb::testing::runAsOther(a, [&] {
        sqlite3* db = nullptr;
        // Its own file, open to all, is the colleague's to write whatever the folder: no journal beside it.
        if (sqlite3_open(copy.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode = MEMORY; UPDATE \"Feed Library\" SET \"DM (%AF)\" = 2", nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            _exit(1);
        sqlite3_close(db);
    });
    ASSERT_EQ(valuesOf(copy, scratch), "Oats 2\nRye 2\n") << "the colleague's edit is in its file";
    EXPECT_EQ(user.addFeeds(5), (Box{"Error :  " + named, ""})) << "nor is its edit read";
    const std::string theirBytes = fileBytes(copy);

    // As the box says: the command, then the library removed from the list and added again.
    user.run(commandOf(named));
    EXPECT_TRUE(fileBytes(copy.string() + ".old") == theirBytes) << "the colleague's file is kept, moved aside";
    user.removeLibrary(5);
    EXPECT_EQ(user.addLibrary(mdb, "Farm"), (Box{"", ""}));
    struct stat st {};
    ASSERT_EQ(lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == a.uid) << "a copy of the user's own";
    EXPECT_EQ(user.addFeeds(5), (Box{"", own}));
}

// The user's folder of libraries was open to the user's own group, which the colleague had joined;
// the folder is closed by taking the colleague out of the group (gpasswd -d) rather than by the
// chmod the start gives. The colleague's process started before keeps the group, and so may still
// put files in the folder: it plants a hot journal (of a copy of the standard library in which
// every feed's dry matter is 1) beside the standard library the moment a start or Add Feeds opens
// it, open after open. The folder is judged closed, yet the library is read as its file holds it:
// its values never change, and Add Feeds lists what the file holds.
TEST_F(PersonalFixture, AJournalPlantedByAColleagueWhoKeptTheGroupIsNeverRolledIntoTheStandardLibrary) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    namespace fs = std::filesystem;
    using feeddb::testing::fileBytes;
    const feeddb::testing::Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    const fs::path area = dir.path() / "kept group";
    feeddb::testing::makeOwned(area, 0755, 0, 0);
    UsersSide user(a, sim, area);
    const fs::path folder = user.folder(), library = user.library(feeddb::kStandardLibraryFile);
    const fs::path journal = library.string() + "-journal", scratch = area / "scratch.sqlite";
    feeddb::testing::makeOwned(folder, 0775, a.uid, a.gid);
    ASSERT_EQ(user.start(), "");
    const std::string bytes = fileBytes(library), values = valuesOf(library, scratch);
    ASSERT_NE(values, "");
    const fs::path theirs = area / "colleague", staged = theirs / "journal";
    feeddb::testing::makeOwned(theirs, 0755, a.otherUid, a.otherGid);
    const auto stage = [&] { stageHotJournal(a, library, theirs, staged); };

    // The colleague joins the user's group and starts its watch; then it is taken out of the group.
    const std::string joined = "usermod -a -G " + a.user + " " + a.other;
    ASSERT_EQ(std::system(joined.c_str()), 0) << joined;
    const std::string opened = user.start();
    ASSERT_NE(opened.find("other accounts of the group '" + a.user + "' may write in the folder"), std::string::npos)
        << opened;
    PlantsAtOpen colleague(a, library, staged);
    const std::string left = "gpasswd -d " + a.other + " " + a.user + " >/dev/null";
    ASSERT_EQ(std::system(left.c_str()), 0) << left;
    ASSERT_EQ(user.start(), "") << "the folder is judged closed";

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        stage();
        ASSERT_TRUE(colleague.ready());
        EXPECT_EQ(user.start(), "") << "nothing is said";
        ASSERT_TRUE(colleague.planted()) << "the colleague kept the group and planted the journal";
        EXPECT_TRUE(fileBytes(library) == bytes) << "nothing rolled back into it";
        fs::remove(journal);
        if (HasFailure()) return;
    }
    stage();
    ASSERT_TRUE(colleague.ready());
    EXPECT_EQ(user.addFeeds(1), (Box{"", values})) << "what the file holds is listed";
    ASSERT_TRUE(colleague.planted());
    EXPECT_TRUE(fileBytes(library) == bytes) << "nothing rolled back into it";
    EXPECT_TRUE(fs::is_regular_file(journal)) << "what was planted is left as it is";
}
