#include "simulation/MixesFile.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "basic/NumberText.h"
#include "simulation/FeedsFile.h"

using namespace vesk;
using namespace vesk::testing;

namespace {

std::vector<std::string> sectionLines(const MixCollection& mixes) {
    basic::LineWriter out;
    writeMixesSection(out, mixes);
    return crlfLines(out.bytes());
}

ReadError readSection(const std::vector<std::string>& lines, MixCollection& mixes) {
    auto in = basic::LineReader::fromBytes(joinCrlf(lines));
    return readMixesSection(in, mixes);
}

// The simulation's feeds, mixes and rations as text, to see that a refusal changed nothing.
std::string snapshot(const Simulation& sim) {
    basic::LineWriter out;
    writeFeedsSection(out, sim.FeedsCollection);
    writeMixesSection(out, sim.MixesCollection);
    out.writeLine(basic::textForm(sim.NumMixes));
    for (const auto& g : sim.AnimalGroupsCollection)
        for (auto it = g->QtyFed.begin(); it != g->QtyFed.end(); ++it) out.writeLine(it.key());
    return out.bytes();
}

// A mix file holding one mix of the given components, made in a simulation of its own.
void writeMixFile(const fs::path& path, const std::string& mixName,
                  const std::vector<std::string>& components) {
    Simulation other;
    RecordFiller fill(17);
    auto mix = std::make_shared<MixClass>();
    mix->MixName = mixName;
    mix->MixTotal = 250.5f;
    for (const auto& name : components) mix->MixFeeds.add(makeFeed(fill, name, true, mixName), name);
    mix->NumMixFds = static_cast<int16_t>(components.size());
    other.MixesCollection.add(mix, mixName);
    MixFile file;
    ASSERT_TRUE(file.save(path, other, mixName)) << file.errorString();
}

}  // namespace

TEST(MixesSection, EmptySectionIsThreeLines) {
    const auto lines = sectionLines(MixCollection{});
    EXPECT_EQ(lines, (std::vector<std::string>{"Vesk Mixes Collection Data File", " 0 ",
                                               "End of Vesk Mixes Collection Data File"}));
    MixCollection mixes;
    ASSERT_TRUE(readSection(lines, mixes).ok());
    EXPECT_TRUE(mixes.empty());
}

TEST(MixesSection, ThreeComponentsReadBackWithoutTheFermentationFields) {
    RecordFiller fill(5);
    MixCollection mixes;
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Dairy TMR";
    mix->MixTotal = 1234.5678f;
    for (int k = 1; k <= 3; ++k) {
        auto f = makeFeed(fill, "Part " + std::to_string(k) + " (M)", true, "Dairy TMR");
        f->Sugar = 4;
        mix->MixFeeds.add(f, f->FeedName);
    }
    mix->NumMixFds = 3;
    mixes.add(mix, mix->MixName);
    auto empty = std::make_shared<MixClass>();
    empty->MixName = "Nothing yet";
    empty->MixTotal = -2;
    mixes.add(empty, empty->MixName);

    const auto lines = sectionLines(mixes);
    ASSERT_EQ(lines.size(), 2u + 3u + 3u * 87u + 3u + 1u);
    EXPECT_EQ(lines[1], " 2 ");
    EXPECT_EQ(lines[2], "Dairy TMR");
    EXPECT_EQ(lines[3], " 3 ");
    EXPECT_EQ(lines[4], basic::printForm(1234.5678f));
    EXPECT_EQ(lines[5 + 3 * 87], "Nothing yet");
    EXPECT_EQ(lines[6 + 3 * 87], " 0 ");
    EXPECT_EQ(lines[7 + 3 * 87], "-2 ");

    MixCollection back;
    ASSERT_TRUE(readSection(lines, back).ok());
    ASSERT_EQ(back.count(), 2);
    const auto& m = *back.item(1);
    EXPECT_EQ(m.NumMixFds, 3);
    EXPECT_EQ(m.MixTotal, 1234.5678f);
    for (int k = 1; k <= 3; ++k) {
        expectSameFields(*m.MixFeeds.item(k), *mix->MixFeeds.item(k), feedFields(),
                         unstoredComponentFields());
        EXPECT_EQ(m.MixFeeds.item(k)->Sugar, 0.0f);
        EXPECT_NE(m.MixFeeds.item(k).get(), mix->MixFeeds.item(k).get()) << "components of their own";
    }
    EXPECT_EQ(back.item(2)->NumMixFds, 0);
    EXPECT_TRUE(back.item(2)->MixFeeds.empty());
}

TEST(MixesSection, CountsAndRefusals) {
    RecordFiller fill(6);
    MixCollection mixes;
    for (int m = 1; m <= 2; ++m) {
        auto mix = std::make_shared<MixClass>();
        mix->MixName = "Mix " + std::to_string(m);
        for (int k = 1; k <= 3; ++k) {
            auto f = makeFeed(fill, mix->MixName + " part " + std::to_string(k), true, mix->MixName);
            mix->MixFeeds.add(f, f->FeedName);
        }
        mix->NumMixFds = 3;
        mixes.add(mix, mix->MixName);
    }
    const auto lines = sectionLines(mixes);
    const size_t firstCount = 3, secondName = 5 + 3 * 87;
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void(Lines&)> change;
        ReadStatus status;
    } cases[] = {
        {"older header", [](Lines& l) { l[0] = "Pelto Mixes Collection Data File"; }, ReadStatus::Ok},
        {"older end line", [](Lines& l) { l.back() = "End of Pelto Mixes Collection Data File"; },
         ReadStatus::Ok},
        {"wrong header", [](Lines& l) { l[0] = "Vesk Mixes"; }, ReadStatus::WrongHeader},
        {"empty section", [](Lines& l) { l.clear(); }, ReadStatus::WrongHeader},
        {"wrong end line", [](Lines& l) { l.back() = "End of Vesk Feeds-Mix Data File"; },
         ReadStatus::WrongEndLine},
        {"mix count one short", [](Lines& l) { l[1] = " 1 "; }, ReadStatus::WrongEndLine},
        {"negative mix count", [](Lines& l) { l[1] = "-1"; }, ReadStatus::Damaged},
        {"letters in a count", [&](Lines& l) { l[firstCount] = "three"; }, ReadStatus::BadValue},
        {"letters in a component", [&](Lines& l) { l[firstCount + 2 + 13] = "x"; }, ReadStatus::BadValue},
        {"mix names differing in case", [&](Lines& l) { l[secondName] = "MIX 1"; }, ReadStatus::Damaged},
        {"component names differing in case", [&](Lines& l) { l[firstCount + 2 + 87] = "mix 1 PART 1"; },
         ReadStatus::Damaged},
        {"truncated", [](Lines& l) { l.resize(100); }, ReadStatus::Damaged},
        {"too large a count", [&](Lines& l) { l[firstCount] = " 1E+6 "; }, ReadStatus::Damaged},
    };
    for (const auto& c : cases) {
        auto changed = lines;
        c.change(changed);
        MixCollection read;
        read.add(std::make_shared<MixClass>(), "kept");
        EXPECT_EQ(readSection(changed, read).status, c.status) << c.what;
        if (c.status == ReadStatus::Ok) {
            EXPECT_EQ(read.count(), 2) << c.what;
        } else {
            EXPECT_TRUE(read.contains("kept")) << c.what << ": a refused section leaves the mixes alone";
        }
    }

    // A component count of 2.7 reads two components (the count is cut down, not rounded).
    auto twoOfThree = lines;
    twoOfThree[firstCount] = " 2.7 ";
    twoOfThree.erase(twoOfThree.begin() + static_cast<std::ptrdiff_t>(firstCount + 2 + 2 * 87),
                     twoOfThree.begin() + static_cast<std::ptrdiff_t>(firstCount + 2 + 3 * 87));
    MixCollection read;
    ASSERT_TRUE(readSection(twoOfThree, read).ok());
    EXPECT_EQ(read.item(1)->NumMixFds, 2);
    EXPECT_EQ(read.item(1)->MixFeeds.count(), 2);
}

TEST(MixFileTest, LoadingAddsTheMixItsFeedsAndZeroRations) {
    TestProgram p;
    generateSimulation(p.sim, 4, 0, 2);
    const auto path = p.folder / "tmr.vskx";
    writeMixFile(path, "TMR", {"Silage (M)", "Meal (M)"});
    const auto lines = crlfLines(readBytes(path));
    EXPECT_EQ(lines.front(), "Vesk Feeds-Mix Data File");
    EXPECT_EQ(lines.back(), "End of Vesk Feeds-Mix Data File");
    EXPECT_EQ(lines.size(), 2u + 3u + 2u * 87u);

    MixFile file;
    ASSERT_TRUE(file.load(path, p.sim, p.prompts)) << file.errorString();
    EXPECT_TRUE(p.prompts.messages().empty());
    ASSERT_EQ(p.sim.FeedsCollection.count(), 6);
    EXPECT_EQ(p.sim.FeedsCollection.keyAt(5), "Silage (M)");
    EXPECT_EQ(p.sim.FeedsCollection.keyAt(6), "Meal (M)");
    EXPECT_EQ(p.sim.NumMixes, 1);
    const auto& mix = *p.sim.MixesCollection.item("TMR");
    EXPECT_EQ(mix.MixTotal, 250.5f);
    // One record seen through both collections.
    EXPECT_EQ(mix.MixFeeds.item(1).get(), p.sim.FeedsCollection.item(5).get());
    mix.MixFeeds.item(2)->CP = 44;
    EXPECT_EQ(p.sim.FeedsCollection.item("Meal (M)")->CP, 44.0f);
    for (const auto& g : p.sim.AnimalGroupsCollection) {
        ASSERT_EQ(g->QtyFed.count(), 6);
        EXPECT_EQ(g->QtyFed.keyAt(5), "Silage (M)");
        EXPECT_EQ(g->QtyFed.item(5), 0.0f);
        EXPECT_EQ(g->QtyFed.item(6), 0.0f);
    }
}

TEST(MixFileTest, NamesTheSimulationUsesAreRefusedBeforeAnythingChanges) {
    const struct {
        const char* what;
        const char* mixName;
        std::vector<std::string> components;
        const char* title;
        const char* text;
    } cases[] = {
        {"same mix name",
         "TMR",
         {"Other (M)"},
         "Mix Name Already Exists",
         "A mix with this name already exists in the simulation.\r\nIf you still wish to load this mix, "
         "please "
         "rename 'TMR' and try again."},
        {"mix name in other case", "tmr", {"Other (M)"}, "Mix Name Already Exists", "rename 'tmr'"},
        {"second component in a mix",
         "New",
         {"Fresh (M)", "Meal (M)"},
         "Mix Feed Already In Simulation",
         "The feed :  'Meal (M)' in this mix already exists in the 'TMR' mix in this simulation.\r\nIf you "
         "wish "
         "you load this mix, you will first need to remove this feed from 'TMR', then try again."},
        {"component in other case", "New", {"MEAL (m)"}, "Mix Feed Already In Simulation", "'TMR' mix"},
        {"component named like an ordinary feed",
         "New",
         {"feed 2"},
         "Mix Feed Already In Simulation",
         "The feed :  'feed 2' in this mix already exists in this simulation."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p;
        generateSimulation(p.sim, 3, 0, 2);
        writeMixFile(p.folder / "first.vskx", "TMR", {"Silage (M)", "Meal (M)"});
        MixFile file;
        ASSERT_TRUE(file.load(p.folder / "first.vskx", p.sim, p.prompts));
        const std::string before = snapshot(p.sim);

        writeMixFile(p.folder / "second.vskx", c.mixName, c.components);
        EXPECT_FALSE(file.load(p.folder / "second.vskx", p.sim, p.prompts));
        EXPECT_EQ(p.prompts.lastMessage().title, c.title);
        EXPECT_EQ(p.prompts.lastMessage().icon, ui::Icon::Information);
        EXPECT_NE(p.prompts.lastMessage().text.find(c.text), std::string::npos)
            << p.prompts.lastMessage().text;
        EXPECT_EQ(snapshot(p.sim), before);
    }
}

TEST(MixFileTest, HeadersEndLinesAndDamage) {
    TestProgram p;
    generateSimulation(p.sim, 2, 0, 1);
    writeMixFile(p.folder / "m.vskx", "TMR", {"Silage (M)", "Meal (M)"});
    const auto lines = crlfLines(readBytes(p.folder / "m.vskx"));
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void(Lines&)> change;
        bool loads;
        const char* title;  // nullptr: no message
    } cases[] = {
        {"older header", [](Lines& l) { l[0] = "Pelto Feeds-Mix Data File"; }, true, nullptr},
        {"older header and end line",
         [](Lines& l) { l[0] = "Pelto Feeds-Mix Data File", l.back() = "End of Pelto Feeds-Mix Data File"; },
         true, nullptr},
        {"section end line", [](Lines& l) { l.back() = "End of Vesk Mixes Collection Data File"; }, false,
         "Error Loading Input File"},
        {"not a mix file", [](Lines& l) { l[0] = "Vesk Feeds Collection Data File"; }, false, nullptr},
        {"empty file", [](Lines& l) { l.clear(); }, false, nullptr},
        {"letters in the total", [](Lines& l) { l[3] = "much"; }, false, nullptr},
        {"truncated", [](Lines& l) { l.resize(50); }, false, "Error Loading Input File"},
        {"components differing in case", [](Lines& l) { l[4 + 87] = "SILAGE (M)"; }, false,
         "Error Loading Input File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram q;
        generateSimulation(q.sim, 2, 0, 1);
        const std::string before = snapshot(q.sim);
        auto changed = lines;
        c.change(changed);
        writeBytes(q.folder / "x.vskx", joinCrlf(changed));
        MixFile file;
        EXPECT_EQ(file.load(q.folder / "x.vskx", q.sim, q.prompts), c.loads);
        if (c.title) {
            EXPECT_EQ(q.titles(), std::vector<std::string>{c.title});
        } else {
            EXPECT_TRUE(q.prompts.messages().empty());
        }
        if (!c.loads) {
            EXPECT_EQ(snapshot(q.sim), before);
            EXPECT_FALSE(file.errorString().empty());
        }
    }
    MixFile file;
    EXPECT_FALSE(file.save(p.folder / "y.vskx", p.sim, "No such mix"));
    EXPECT_FALSE(fs::exists(p.folder / "y.vskx"));
}
