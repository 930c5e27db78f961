#include "simulation/FeedsFile.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "basic/NumberText.h"
#include "simulation/MixesFile.h"

using namespace vesk;
using namespace vesk::testing;

namespace {

// A simulation of `feeds` feeds and two groups feeding something of each.
void feedsAndGroups(Simulation& sim, int feeds, unsigned seed = 3) {
    generateSimulation(sim, feeds, 0, 2, seed);
}

std::vector<std::string> sectionLines(const FeedCollection& feeds) {
    basic::LineWriter out;
    writeFeedsSection(out, feeds);
    return crlfLines(out.bytes());
}

// The simulation's feeds and rations as text, to see that a refusal changed nothing.
std::string snapshot(const Simulation& sim) {
    basic::LineWriter out;
    writeFeedsSection(out, sim.FeedsCollection);
    for (const auto& g : sim.AnimalGroupsCollection)
        for (auto it = g->QtyFed.begin(); it != g->QtyFed.end(); ++it)
            out.writeLine(it.key() + "=" + basic::textForm(*it));
    for (const auto& m : sim.MixesCollection) writeMixBlock(out, *m);
    return out.bytes() + sim.CurrentFeedName;
}

}  // namespace

TEST(FeedsSection, LayoutOfTheSection) {
    Simulation sim;
    feedsAndGroups(sim, 3);
    const auto lines = sectionLines(sim.FeedsCollection);
    ASSERT_EQ(lines.size(), 3u + 3u * 94u);
    EXPECT_EQ(lines[0], "Vesk Feeds Collection Data File");
    EXPECT_EQ(lines[1], "3") << "the count has no blanks";
    EXPECT_EQ(lines[2], "Feed 1");
    EXPECT_EQ(lines[2 + 94], "Feed 2");
    EXPECT_EQ(lines.back(), "End of Vesk Feeds Collection Data File");
    // ReadOnly is the record's second line, then MixFeed and MixName.
    const auto& f = *sim.FeedsCollection.item(1);
    EXPECT_EQ(lines[3], basic::flagText(f.ReadOnly));
    EXPECT_EQ(lines[4], basic::flagText(f.MixFeed));
    EXPECT_EQ(lines[2 + 13], basic::textForm(f.DM));
    EXPECT_EQ(lines[2 + 93], basic::textForm(f.IsoButyric));
}

TEST(FeedsSection, ALineBreakInsideATextCannotShiftTheLines) {
    Simulation sim;
    feedsAndGroups(sim, 2);
    sim.FeedsCollection.item(1)->Category = "Two\r\nlines";
    sim.FeedsCollection.item(2)->IntRefNum = "lone\nfeed";
    const auto lines = sectionLines(sim.FeedsCollection);
    ASSERT_EQ(lines.size(), 3u + 2u * 94u);
    EXPECT_EQ(lines[2 + 6], "Two  lines");
    FeedCollection back;
    auto in = basic::LineReader::fromBytes(joinCrlf(lines));
    ASSERT_TRUE(readFeedsSection(in, back).ok());
    EXPECT_EQ(back.item(2)->IntRefNum, "lone feed");
}

TEST(FeedsCollectionFileTest, ReadsBackWhatWasWrittenAndResetsTheRations) {
    TestProgram p;
    feedsAndGroups(p.sim, 30);
    Simulation source;
    feedsAndGroups(source, 30, 11);
    // Blanks at both ends and empty texts survive.
    source.FeedsCollection.item(2)->FeedName = "  Padded name  ";
    source.FeedsCollection = [&] {
        FeedCollection c;
        for (const auto& f : source.FeedsCollection) c.add(f, f->FeedName);
        return c;
    }();
    source.FeedsCollection.item(3)->IntRefNum = "";
    source.FeedsCollection.item(3)->MixName = "";
    // A mix component travels as an ordinary member with its mix fields.
    source.FeedsCollection.item(4)->MixFeed = true;
    source.FeedsCollection.item(4)->MixName = "Some mix";

    const auto path = p.folder / "feeds.vskf";
    FeedsCollectionFile file;
    ASSERT_TRUE(file.save(path, source)) << file.errorString();
    ASSERT_TRUE(file.load(path, p.sim, p.prompts)) << file.errorString();
    EXPECT_TRUE(p.prompts.messages().empty());

    ASSERT_EQ(p.sim.FeedsCollection.count(), 30);
    for (int k = 1; k <= 30; ++k) {
        expectSameFields(*p.sim.FeedsCollection.item(k), *source.FeedsCollection.item(k), feedFields(),
                         unstoredFeedFields());
        for (const auto& name : unstoredFeedFields())
            EXPECT_EQ(findField(feedFields(), name)->single(*p.sim.FeedsCollection.item(k)), 0.0f) << name;
    }
    EXPECT_EQ(p.sim.CurrentFeedName, "Feed 1");
    for (const auto& g : p.sim.AnimalGroupsCollection) {
        ASSERT_EQ(g->QtyFed.count(), 30);
        for (int k = 1; k <= 30; ++k) {
            EXPECT_EQ(g->QtyFed.keyAt(k), p.sim.FeedsCollection.item(k)->FeedName);
            EXPECT_EQ(g->QtyFed.item(k), 0.0f);
        }
    }
}

TEST(FeedsCollectionFileTest, OlderHeaderAndEndLineInEitherPairing) {
    Simulation source;
    feedsAndGroups(source, 2);
    const auto lines = sectionLines(source.FeedsCollection);
    const struct {
        const char* header;
        const char* end;
    } pairs[] = {{"Pelto Feeds Collection Data File", "End of Vesk Feeds Collection Data File"},
                 {"Vesk Feeds Collection Data File", "End of Pelto Feeds Collection Data File"},
                 {"Pelto Feeds Collection Data File", "End of Pelto Feeds Collection Data File"}};
    for (const auto& pair : pairs) {
        TestProgram p;
        auto changed = lines;
        changed.front() = pair.header;
        changed.back() = pair.end;
        writeBytes(p.folder / "old.wbf", joinCrlf(changed));
        FeedsCollectionFile file;
        EXPECT_TRUE(file.load(p.folder / "old.wbf", p.sim, p.prompts)) << pair.header << " / " << pair.end;
        EXPECT_EQ(p.sim.FeedsCollection.count(), 2);
    }
}

// A refused file shows the message of its kind and leaves the feeds, the rations and the current
// feed as they were.
TEST(FeedsCollectionFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void(Lines&)> damage;
        const char* title;  // nullptr: no message
        ui::Icon icon;
    } cases[] = {
        {"header in other letter case", [](Lines& l) { l[0] = "vesk feeds collection data file"; },
         "Incorrect File Format", ui::Icon::None},
        {"header with a trailing blank", [](Lines& l) { l[0] += " "; }, "Incorrect File Format",
         ui::Icon::None},
        {"empty file", [](Lines& l) { l.clear(); }, "Incorrect File Format", ui::Icon::None},
        {"count says 2 over 3 records", [](Lines& l) { l[1] = "2"; }, "Error Loading Input File",
         ui::Icon::Critical},
        {"letters in DM", [](Lines& l) { l[2 + 94 + 13] = "thirty"; }, nullptr, ui::Icon::None},
        {"empty number line", [](Lines& l) { l[2 + 20] = ""; }, nullptr, ui::Icon::None},
        {"letters in a flag", [](Lines& l) { l[2 + 11] = "Perhaps"; }, nullptr, ui::Icon::None},
        {"letters in the count", [](Lines& l) { l[1] = "three"; }, nullptr, ui::Icon::None},
        {"truncated", [](Lines& l) { l.resize(150); }, "Error Loading Input File", ui::Icon::Critical},
        {"names differing only in case", [](Lines& l) { l[2 + 94] = "FEED 1"; }, "Error Loading Input File",
         ui::Icon::Critical},
        {"count of zero", [](Lines& l) { l.erase(l.begin() + 2, l.end() - 1), l[1] = "0"; },
         "Error Loading Input File", ui::Icon::Critical},
        {"count too large for its type", [](Lines& l) { l[1] = "40000"; }, "Error Loading Input File",
         ui::Icon::Critical},
        {"wrong end line", [](Lines& l) { l.back() = "End"; }, "Error Loading Input File",
         ui::Icon::Critical},
    };
    Simulation source;
    feedsAndGroups(source, 3, 21);
    const auto lines = sectionLines(source.FeedsCollection);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p;
        feedsAndGroups(p.sim, 5);
        p.sim.CurrentFeedName = "Feed 4";
        const std::string before = snapshot(p.sim);
        auto damaged = lines;
        c.damage(damaged);
        writeBytes(p.folder / "bad.vskf", joinCrlf(damaged));
        FeedsCollectionFile file;
        EXPECT_FALSE(file.load(p.folder / "bad.vskf", p.sim, p.prompts));
        EXPECT_FALSE(file.errorString().empty());
        EXPECT_EQ(snapshot(p.sim), before);
        if (c.title) {
            ASSERT_EQ(p.prompts.messages().size(), 1u);
            EXPECT_EQ(p.prompts.lastMessage().title, c.title);
            EXPECT_EQ(p.prompts.lastMessage().icon, c.icon);
        } else {
            EXPECT_TRUE(p.prompts.messages().empty());
            EXPECT_EQ(file.readError().status, ReadStatus::BadValue);
        }
        EXPECT_TRUE(p.exits.empty());
    }
    TestProgram p;
    FeedsCollectionFile file;
    EXPECT_FALSE(file.load(p.folder / "none.vskf", p.sim, p.prompts));
    EXPECT_EQ(file.errorString(), "File not found");
}

TEST(FeedsCollectionFileTest, MessagesAsTheyStand) {
    EXPECT_STREQ(kNotAFeedsFileText, "This is not a Vesk Feeds Collection Data File.  Load process aborted.");
    EXPECT_STREQ(kCorruptedDataText, "This data file has been corrupted.  Loading Default Data file.");
}

TEST(FeedsCollectionFileTest, MixesKeepTheirComponentsAsTheLoadedFeeds) {
    TestProgram p;
    generateSimulation(p.sim, 2, 1, 1);
    const auto path = p.folder / "with components.vskf";
    FeedsCollectionFile file;
    ASSERT_TRUE(file.save(path, p.sim));
    ASSERT_TRUE(file.load(path, p.sim, p.prompts));
    const auto& mix = *p.sim.MixesCollection.item(1);
    for (auto it = mix.MixFeeds.begin(); it != mix.MixFeeds.end(); ++it)
        EXPECT_EQ(it->get(), p.sim.FeedsCollection.item(it.key()).get());

    // A collection without the mix's components would leave the mix without its feeds.
    Simulation other;
    generateSimulation(other, 3, 0, 1, 5);
    ASSERT_TRUE(file.save(p.folder / "plain.vskf", other));
    const std::string loaded = snapshot(p.sim);
    EXPECT_FALSE(file.load(p.folder / "plain.vskf", p.sim, p.prompts));
    EXPECT_EQ(p.prompts.lastMessage().title, "Feeds Collection Not Loaded");
    EXPECT_NE(p.prompts.lastMessage().text.find("'Mix 1 part 1 (M)'"), std::string::npos);
    EXPECT_EQ(snapshot(p.sim), loaded);
}
