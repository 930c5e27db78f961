#include "simulation/GroupFile.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "basic/NumberText.h"
#include "simulation/FeedsFile.h"

using namespace vesk;
using namespace vesk::testing;

namespace {

std::vector<std::string> sectionLines(const AnimalGroupClass& g) {
    basic::LineWriter out;
    writeGroupSection(out, g);
    return crlfLines(out.bytes());
}

ReadError readSection(const std::vector<std::string>& lines, AnimalGroupClass& g) {
    auto in = basic::LineReader::fromBytes(joinCrlf(lines));
    return readGroupSection(in, g);
}

}  // namespace

TEST(GroupSection, LayoutOfTheSection) {
    TestProgram p;
    General::CreateDefaultSimulation(p.ctx);
    auto& g = *p.sim.AnimalGroupsCollection.item(1);
    g.HoursOfSunlight = 5.5f;
    g.Bat_NumFeeds = 2;
    g.Bat_FeedsList_x.redim(1, 2, 1, 2);
    g.Bat_FeedsList_x(1, 1) = "Hay";
    g.Bat_FeedsList_x(2, 1) = "True";
    g.Bat_FeedsList_x(1, 2) = "Corn";
    g.Bat_FeedsList_x(2, 2) = "False";
    const auto lines = sectionLines(g);
    ASSERT_EQ(lines.size(), 94u + 4u);
    EXPECT_EQ(lines[2], " 1 ") << "NumberInGroup in print form";
    EXPECT_EQ(lines[3], " 365 ");
    EXPECT_EQ(lines[6], "661.4583") << "FBW in text form";
    EXPECT_EQ(lines[41], " 5.5 ") << "HoursOfSunlight in print form";
    EXPECT_EQ(lines[53], " 0 ") << "TotalDMFed";
    EXPECT_EQ(lines[54], " 1 ") << "IntakeScalar";
    // Bound factors: the NDF pair follows the eNDF pair, the DMI pair precedes MET.
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 55, lines.begin() + 77),
        (std::vector<std::string>{"1",   "1.1", "1",   "1.1", "1",  "10", "1", "10", "1",   "1", "1",
                                  "1.1", "0.8", "1.1", "1",   "10", "1",  "1", "1",  "1.1", "1", "1.1"}));
    EXPECT_EQ(lines[77], "2");
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 78, lines.begin() + 82)),
              (std::vector<std::string>{"Hay", "True", "Corn", "False"}));
    EXPECT_EQ(lines.back(), "End of Vesk Animal Group Data File");
}

TEST(GroupSection, EveryStoredValueComesBackBitForBit) {
    RecordFiller fill(31);
    FeedCollection feeds;
    for (int batch : {0, 1, 7}) {
        auto g = makeGroup(fill, "Heifers", feeds, batch);
        AnimalGroupClass back;
        ASSERT_TRUE(readSection(sectionLines(*g), back).ok());
        expectSameFields(back, *g, animalGroupInputFields(), {"PredIntake"});
        expectSameFields(back, *g, animalGroupBatchFields());
        expectSameBatchList(back, *g);
        EXPECT_EQ(back.PredIntake, 0.0f) << "not part of the section";
        EXPECT_TRUE(back.QtyFed.empty());
    }
}

TEST(GroupSection, OlderWordsPairFlagsAndRefusals) {
    RecordFiller fill(8);
    auto g = makeGroup(fill, "Steers", FeedCollection{}, 2);
    const auto lines = sectionLines(*g);
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void(Lines&)> change;
        ReadStatus status;
    } cases[] = {
        {"older header and end line",
         [](Lines& l) {
             l[0] = "Pelto Animal Group Data File", l.back() = "End of Pelto Animal Group Data File";
         },
         ReadStatus::Ok},
        {"pair flag written as a number", [](Lines& l) { l[79] = "1", l[81] = "0"; }, ReadStatus::Ok},
        {"wrong header", [](Lines& l) { l[0] = "Vesk Feeds Collection Data File"; }, ReadStatus::WrongHeader},
        {"empty", [](Lines& l) { l.clear(); }, ReadStatus::WrongHeader},
        {"wrong end line", [](Lines& l) { l.back() = "End of Vesk Simulation Data File"; },
         ReadStatus::WrongEndLine},
        {"one pair short", [](Lines& l) { l[77] = "1"; }, ReadStatus::BadValue},
        {"letters in a weight", [](Lines& l) { l[7] = "heavy"; }, ReadStatus::BadValue},
        {"fraction in an Integer", [](Lines& l) { l[12] = "122.5"; }, ReadStatus::Ok},
        {"Integer out of range", [](Lines& l) { l[12] = "40000"; }, ReadStatus::Damaged},
        {"truncated", [](Lines& l) { l.resize(40); }, ReadStatus::Damaged},
    };
    for (const auto& c : cases) {
        auto changed = lines;
        c.change(changed);
        AnimalGroupClass back;
        back.Name = "untouched";
        EXPECT_EQ(readSection(changed, back).status, c.status) << c.what;
        if (c.status != ReadStatus::Ok) {
            EXPECT_EQ(back.Name, "untouched") << c.what;
        }
    }
    auto numeric = lines;
    numeric[79] = "1";
    numeric[81] = "0";
    numeric[12] = "122.5";
    AnimalGroupClass back;
    ASSERT_TRUE(readSection(numeric, back).ok());
    EXPECT_EQ(back.Bat_FeedsList_x(2, 1), "True");
    EXPECT_EQ(back.Bat_FeedsList_x(2, 2), "False");
    EXPECT_EQ(back.DaysPregnant, 122) << "halves round to even";
    // Written back, the current words are used.
    auto older = lines;
    older[0] = "Pelto Animal Group Data File";
    ASSERT_TRUE(readSection(older, back).ok());
    EXPECT_EQ(sectionLines(back).front(), "Vesk Animal Group Data File");
}

TEST(AnimalGroupFileTest, LoadsIntoTheSimulationWithAZeroRationAndAFreeName) {
    TestProgram p;
    generateSimulation(p.sim, 3, 0, 1);
    auto& source = *p.sim.AnimalGroupsCollection.item(1);
    source.TotalDMFed = 21.25f;
    const auto path = p.folder / "group.vskg";
    AnimalGroupFile file;
    ASSERT_TRUE(file.save(path, p.sim, "group 1")) << "found without regard to letter case";

    // Loaded into the same simulation three times: "Group 1 #2", then "Group 1 #3".
    for (const char* expected : {"Group 1 #2", "Group 1 #3"}) {
        p.prompts.clearRecord();
        ASSERT_TRUE(file.load(path, p.sim, p.prompts));
        EXPECT_EQ(p.sim.CurrentGroupName, expected);
        ASSERT_EQ(p.prompts.messages().size(), 1u);
        EXPECT_EQ(p.prompts.lastMessage().title, "Duplicate Animal Group Name");
        EXPECT_EQ(
            p.prompts.lastMessage().text,
            "This Animal Group's name has been incremented to differentiate it from one\rthat has already "
            "been loaded.");
    }
    const auto& loaded = *p.sim.AnimalGroupsCollection.item("Group 1 #3");
    EXPECT_EQ(loaded.Name, "Group 1 #3");
    EXPECT_EQ(loaded.TotalDMFed, 21.25f);
    expectSameFields(loaded, source, animalGroupInputFields(), {"Name", "PredIntake"});
    ASSERT_EQ(loaded.QtyFed.count(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(loaded.QtyFed.keyAt(k), p.sim.FeedsCollection.keyAt(k));
        EXPECT_EQ(loaded.QtyFed.item(k), 0.0f);
    }

    // A name of its own is kept, without a message.
    TestProgram q;
    generateSimulation(q.sim, 2, 0, 1, 77);
    auto other = q.sim.AnimalGroupsCollection.item(1);
    q.sim.AnimalGroupsCollection.remove(1);
    other->Name = "Other";
    q.sim.AnimalGroupsCollection.add(other, other->Name);
    ASSERT_TRUE(file.load(path, q.sim, q.prompts)) << file.errorString();
    EXPECT_TRUE(q.prompts.messages().empty());
    EXPECT_EQ(q.sim.CurrentGroupName, "Group 1");
}

TEST(AnimalGroupFileTest, RefusedFilesAddNothing) {
    TestProgram p;
    generateSimulation(p.sim, 2, 0, 1);
    ASSERT_TRUE(AnimalGroupFile().save(p.folder / "g.vskg", p.sim, "Group 1"));
    const auto lines = crlfLines(readBytes(p.folder / "g.vskg"));
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void(Lines&)> change;
        const char* title;
        ui::Icon icon;
    } cases[] = {
        {"wrong header", [](Lines& l) { l[0] = "Vesk Simulation Data File"; }, "Incorrect File Format",
         ui::Icon::None},
        {"wrong end line", [](Lines& l) { l.back() = "End"; }, "Error Loading Input File",
         ui::Icon::Critical},
        {"letters in a number", [](Lines& l) { l[5] = "old"; }, "Error Loading Input File",
         ui::Icon::Critical},
        {"truncated", [](Lines& l) { l.resize(60); }, "Error Loading Input File", ui::Icon::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.prompts.clearRecord();
        auto changed = lines;
        c.change(changed);
        writeBytes(p.folder / "bad.vskg", joinCrlf(changed));
        AnimalGroupFile file;
        EXPECT_FALSE(file.load(p.folder / "bad.vskg", p.sim, p.prompts));
        EXPECT_EQ(p.sim.AnimalGroupsCollection.count(), 1);
        EXPECT_EQ(p.sim.CurrentGroupName, "Group 1");
        ASSERT_EQ(p.prompts.messages().size(), 1u);
        EXPECT_EQ(p.prompts.lastMessage().title, c.title);
        EXPECT_EQ(p.prompts.lastMessage().icon, c.icon);
        EXPECT_TRUE(p.exits.empty());
    }
    EXPECT_EQ(p.prompts.lastMessage().text, "This data file has been corrupted.  Loading Default Data file.");
    EXPECT_FALSE(AnimalGroupFile().save(p.folder / "none.vskg", p.sim, "No such group"));
}
