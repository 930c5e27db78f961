// The mix editor's presenter: the quantities grid and its write-back into every ration, the
// averages, and the commands on mixes and components.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "basic/NumberText.h"
#include "document/Output.h"
#include "editors/MixQuantities.h"
#include "editors/MixFeedsPresenter.h"
#include "grid/EntryRefusals.h"
#include "FeedLibrarySupport.h"
#include "TypedNumberCases.h"
#include "simulation/MixesFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::editors {
namespace {

using testing::feedKeys;
using testing::makeFeed;
using testing::rationKeys;
using testing::RecordingHost;
using testing::TempFolder;

struct MixWorld {
    Simulation sim;
    ProgramSettings settings;
    ui::ScriptedPrompts prompts;
    RecordingHost host;
    ShellState shell;
    MixFeedsPresenter mixes;

    explicit MixWorld(std::string documents = "/nonexistent")
        : mixes(sim, settings, prompts, host, std::make_shared<document::FixedMetrics>(), shell) {
        shell.DocumentsFolder = std::move(documents);
        sim.MetricUnits = true;
        for (const char* g : {"Group 1", "Group 2"}) {
            auto group = std::make_shared<AnimalGroupClass>();
            group->Name = g;
            sim.AnimalGroupsCollection.add(group, g);
        }
        for (const char* n : {"Hay", "Corn"}) sim.addFeed(makeFeed(n));
        sim.CurrentFeedName = "Hay";
    }

    // A mix whose components have the DM given and the stored dry-matter shares given.
    MixClass& addMix(const std::string& name, const std::vector<std::pair<float, float>>& dmAndShare,
                     float total = 100) {
        auto mix = std::make_shared<MixClass>();
        mix->MixName = name;
        mix->MixTotal = total;
        int k = 1;
        for (const auto& [dm, share] : dmAndShare) {
            auto c = makeFeed(name + " part " + std::to_string(k++) + " (M)");
            c->DM = dm;
            c->MixFeed = true;
            c->MixName = name;
            c->MixPercent = share;
            sim.addFeed(c);
            mix->MixFeeds.add(c, c->FeedName);
        }
        mix->NumMixFds = static_cast<int16_t>(mix->MixFeeds.count());
        sim.MixesCollection.add(mix, name);
        sim.NumMixes = static_cast<int16_t>(sim.MixesCollection.count());
        return *mix;
    }
    // Gives a group the quantities of a mix's components, in mix order.
    void feed(const std::string& group, const MixClass& mix, const std::vector<float>& kg) {
        auto& g = *sim.findGroup(group);
        for (int i = 1; i <= mix.MixFeeds.count(); ++i)
            g.QtyFed[mix.MixFeeds.item(i)->FeedName] = kg[static_cast<size_t>(i - 1)];
    }
    float qty(const std::string& group, const std::string& feed) { return sim.findGroup(group)->QtyFed[feed]; }
    float mixTotalFed(const std::string& group, const MixClass& mix) {
        float s = 0;
        for (const auto& c : mix.MixFeeds) s += qty(group, c->FeedName);
        return s;
    }
    // Decision: every ration keeps one entry per feed, in feed order.
    void expectRationsInStep() {
        for (const auto& g : sim.AnimalGroupsCollection) EXPECT_EQ(rationKeys(*g), feedKeys(sim)) << g->Name;
    }
    grid::Grid& g() { return mixes.quantities(); }
};

TEST(MixQuantities, MixWithoutComponentsHidesTheGridsAndWritesNothing) {
    MixWorld w;
    MixClass& mix = w.addMix("Empty", {});
    w.mixes.MixesSetUp();
    EXPECT_EQ(w.sim.CurrentMixName, "Empty");
    EXPECT_FALSE(w.mixes.quantitiesVisible());
    EXPECT_FALSE(w.mixes.averagesVisible());
    EXPECT_FALSE(w.mixes.MixOK("Empty"));
    w.mixes.RetrieveMixQtys("Empty");
    EXPECT_EQ(mix.MixTotal, 100);
    w.expectRationsInStep();
}

TEST(MixQuantities, LayoutOfThreeComponents) {
    MixWorld w;
    w.addMix("Three", {{40, 0.5f}, {100, 0.25f}, {0, 0.25f}}, 8);
    w.mixes.MixesSetUp();
    ASSERT_TRUE(w.mixes.quantitiesVisible());
    auto& g = w.g();
    ASSERT_EQ(g.rows(), 7);
    EXPECT_EQ(g.text(0, 1), "kg (DM)");
    EXPECT_EQ(g.text(2, 0), "Three part 1");
    EXPECT_EQ(g.text(2, 1), "4.0000");
    EXPECT_EQ(g.text(2, 2), "10.0000");  // 4 kg DM at 40 % DM
    EXPECT_EQ(g.text(4, 2), "0.0000");   // DM 0 has no as-fed amount
    EXPECT_EQ(g.text(2, 4), "83.3333%");  // 10 of 12 kg as fed
    EXPECT_EQ(g.text(6, 0), "Totals");
    EXPECT_EQ(g.text(6, 3), "100.0000%");
    EXPECT_TRUE(g.text(1, 1).empty());
    EXPECT_TRUE(g.text(5, 1).empty());
    // Only the amounts of the component rows can be edited.
    for (auto [r, c] : std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {2, 3}, {2, 4}, {5, 1}, {6, 1}, {6, 2}})
        EXPECT_FALSE(w.mixes.editCell(r, c, "1")) << r << "," << c;
}

// The grid opens on the first feed's dry-matter amount, not on the empty row under the heads, and
// an entry leaves the user on the cell he typed into.
TEST(MixQuantities, TheCurrentCellIsAnAmountOfAFeed) {
    MixWorld w;
    w.addMix("Three", {{40, 0.5f}, {100, 0.25f}, {90, 0.25f}}, 8);
    w.mixes.MixesSetUp();
    auto& g = w.g();
    EXPECT_EQ(std::make_pair(g.row(), g.col()), std::make_pair(2, 1));
    ASSERT_TRUE(w.mixes.editCell(3, 2, "5"));
    EXPECT_EQ(std::make_pair(g.row(), g.col()), std::make_pair(3, 2));
    ASSERT_TRUE(g.beginEdit());
}

TEST(MixQuantities, OneComponentTakesTheWholeMixAndTheRationKeepsItsTotal) {
    MixWorld w;
    MixClass& mix = w.addMix("Solo", {{50, 0}}, 0);
    w.feed("Group 1", mix, {7});
    w.mixes.MixesSetUp();
    EXPECT_FALSE(w.mixes.MixOK("Solo"));
    // Shares adding to 0: the write-back leaves the ration as it is.
    w.mixes.RetrieveMixQtys("Solo");
    EXPECT_FLOAT_EQ(w.qty("Group 1", "Solo part 1 (M)"), 7);

    ASSERT_TRUE(w.mixes.editCell(2, 1, "10"));
    EXPECT_EQ(w.g().text(2, 2), "20.0000");
    EXPECT_EQ(w.g().text(2, 3), "100.0000%");
    EXPECT_EQ(w.g().text(2, 4), "100.0000%");
    EXPECT_EQ(w.g().text(4, 3), "100.0000%");
    EXPECT_TRUE(w.mixes.MixOK("Solo"));
    EXPECT_FLOAT_EQ(mix.MixTotal, 10);
    EXPECT_FLOAT_EQ(mix.MixFeeds.item(1)->MixPercent, 1);
    EXPECT_FLOAT_EQ(w.qty("Group 1", "Solo part 1 (M)"), 7);
    EXPECT_FLOAT_EQ(w.qty("Group 2", "Solo part 1 (M)"), 0);
    w.expectRationsInStep();
}

TEST(MixQuantities, FiveComponentsSpreadEveryGroupsTotalByTheTypedShares) {
    MixWorld w;
    MixClass& mix = w.addMix("Five", {{50, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 0}}, 0);
    w.sim.findGroup("Group 1")->QtyFed["Hay"] = 3;
    w.feed("Group 1", mix, {0, 0, 20, 0, 0});
    w.feed("Group 2", mix, {1, 1, 1, 1, 1});
    w.mixes.MixesSetUp();
    // New components: all 0, the rations untouched by the write-backs while shares add to 0.
    EXPECT_EQ(w.g().text(3, 1), "0.0000");
    EXPECT_EQ(w.g().text(3, 3), "0.0000%");
    const std::vector<std::string> typed = {"10", "20", "30", "40", "0"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(w.mixes.editCell(i + 2, 1, typed[static_cast<size_t>(i)]));
        // The total a group feeds of the mix never changes with the split.
        EXPECT_NEAR(w.mixTotalFed("Group 1", mix), 20, 1e-4);
        EXPECT_NEAR(w.mixTotalFed("Group 2", mix), 5, 1e-4);
        w.expectRationsInStep();
    }
    EXPECT_TRUE(w.mixes.MixOK("Five"));
    EXPECT_FLOAT_EQ(mix.MixTotal, 100);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0};
    for (int i = 1; i <= 5; ++i) {
        const auto& c = mix.MixFeeds.item(i);
        EXPECT_NEAR(c->MixPercent, expected[i - 1], 1e-6);
        EXPECT_NEAR(w.qty("Group 1", c->FeedName), 20 * expected[i - 1], 1e-4);
        EXPECT_NEAR(w.qty("Group 2", c->FeedName), 5 * expected[i - 1], 1e-4);
    }
    EXPECT_FLOAT_EQ(w.qty("Group 1", "Hay"), 3);
    EXPECT_EQ(w.g().text(8, 1), "100.0000");
    EXPECT_EQ(w.g().text(8, 3), "100.0000%");
}

TEST(MixQuantities, StoredSharesShortOf100KeepTheGroupsTotals) {
    MixWorld w;
    MixClass& mix = w.addMix("Short", {{50, 0.6f}, {50, 0.3f}}, 10);
    w.feed("Group 1", mix, {5, 5});
    w.mixes.MixesSetUp();
    EXPECT_EQ(w.g().text(5, 3), "90.0000%");
    EXPECT_FALSE(w.mixes.MixOK("Short"));
    // Viewing changes nothing: the stored shares and every ration stay as they were.
    w.mixes.RetrieveMixQtys("Short");
    EXPECT_FLOAT_EQ(mix.MixFeeds.item(1)->MixPercent, 0.6f);
    EXPECT_EQ(w.qty("Group 1", "Short part 1 (M)"), 5);
    EXPECT_EQ(w.qty("Group 1", "Short part 2 (M)"), 5);
    // Spread by those shares, each group's total of the mix is kept.
    SpreadMixQuantities(w.sim, mix);
    EXPECT_NEAR(w.qty("Group 1", "Short part 1 (M)"), 10 * 0.6 / 0.9, 1e-4);
    EXPECT_NEAR(w.qty("Group 1", "Short part 2 (M)"), 10 * 0.3 / 0.9, 1e-4);
    EXPECT_FLOAT_EQ(w.qty("Group 2", "Short part 1 (M)"), 0);
    w.expectRationsInStep();
}

TEST(MixQuantities, AsFedEntryAndPoundsAndRefusedEntries) {
    MixWorld w;
    MixClass& mix = w.addMix("Wet", {{40, 0}, {100, 0}}, 0);
    w.mixes.MixesSetUp();
    ASSERT_TRUE(w.mixes.editCell(2, 2, "25"));
    EXPECT_EQ(w.g().text(2, 1), "10.0000");
    for (const char* bad : {"abc", "-1"}) {
        EXPECT_FALSE(w.mixes.editCell(3, 1, bad));
        EXPECT_EQ(w.g().text(3, 1), "0.0000");
    }
    ASSERT_EQ(w.prompts.messages().size(), 2u);
    EXPECT_EQ(w.prompts.messages()[0].text, "You can only enter numbers and a decimal point.");
    EXPECT_EQ(w.prompts.messages()[1].text, "This value cannot be negative.");
    EXPECT_EQ(w.prompts.messages()[1].title, "Error");

    w.sim.MetricUnits = false;
    w.mixes.MixesSetUp();
    EXPECT_EQ(w.g().text(0, 1), "lb (DM)");
    ASSERT_TRUE(w.mixes.editCell(2, 1, "10"));
    EXPECT_NEAR(mix.MixTotal, 10 * 0.4535929, 1e-5);
    w.mixes.MixesSetUp();
    EXPECT_EQ(w.g().text(2, 1), "10.0000");

    w.settings.EuropeSettings = 1;
    w.sim.MetricUnits = true;
    w.mixes.MixesSetUp();
    ASSERT_TRUE(w.mixes.editCell(3, 1, "2,5"));
    EXPECT_EQ(w.g().text(3, 1), "2,5000");
}

// The texts every grid and box reads alike: a number (shown in the cell's own format), or a
// separator refused in the words every screen uses.
TEST(MixQuantities, ATypedAmountIsReadAsEveryTypedNumberIs) {
    struct Case {
        const char* typed;
        const char* off;  // the cell's text once taken, or nullptr: refused for a separator
        const char* on;
    } cases[] = {
        {"1,200", "1200.0000", "1,2000"}, {"2,5", nullptr, "2,5000"},       {"3,5", nullptr, "3,5000"},
        {"1.5", "1.5000", "1,5000"},      {"12,345.5", "12345.5000", nullptr}, {"1,20", nullptr, "1,2000"},
        {"1.200,5", nullptr, "1200,5000"}, {"1.250", "1.2500", "1250,0000"},   {"1 200", "1200.0000", "1200,0000"},
        {"1 20", nullptr, nullptr},       {"1.25,5", nullptr, nullptr},
    };
    for (const bool europe : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (europe ? " option on" : " option off"));
            MixWorld w;
            w.settings.EuropeSettings = europe ? 1 : 0;
            MixClass& mix = w.addMix("Dry", {{100, 0.5f}, {100, 0.5f}}, 2);
            w.mixes.MixesSetUp();
            const char* shown = europe ? c.on : c.off;
            EXPECT_EQ(w.mixes.editCell(2, 1, c.typed), shown != nullptr);
            if (shown) {
                EXPECT_EQ(w.g().text(2, 1), shown);
                EXPECT_TRUE(w.prompts.messages().empty());
                double v = 0;
                ASSERT_EQ(grid::readTypedNumber(shown, europe, v), grid::TypedNumber::Number);
                EXPECT_FLOAT_EQ(mix.MixTotal, static_cast<float>(v + 1));
            } else {
                EXPECT_EQ(w.g().text(2, 1), europe ? "1,0000" : "1.0000");
                ASSERT_EQ(w.prompts.messages().size(), 1u);
                EXPECT_EQ(w.prompts.lastMessage().text,
                          vesk::editors::testing::separatorRefusal(c.typed, europe));
                EXPECT_EQ(w.prompts.lastMessage().title, "Error");
                EXPECT_FLOAT_EQ(mix.MixTotal, 2);
            }
        }
    }
}

// Each amount fits a Single, but their sum would not: the amount that would make a total too
// large is refused with its reason, and the mix and the simulation stay as a file can hold them.
TEST(MixQuantities, AnAmountThatWouldMakeATotalTooLargeIsRefused) {
    TempFolder tmp;
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "kg" : "lb");
        MixWorld w(tmp.str());
        w.sim.MetricUnits = metric;
        MixClass& mix = w.addMix("Big", {{100, 0}, {100, 0}, {100, 0}}, 0);
        w.mixes.MixesSetUp();
        ASSERT_TRUE(w.mixes.editCell(2, 1, "3e38"));
        EXPECT_FALSE(w.mixes.editCell(3, 1, "3e38"));
        ASSERT_EQ(w.prompts.messages().size(), 1u);
        EXPECT_EQ(w.prompts.lastMessage().text,
                  "This amount would make the mix's total too large to keep. Lower this amount or another one.");
        EXPECT_EQ(w.prompts.lastMessage().title, "Error");
        EXPECT_EQ(w.g().text(3, 1), "0.0000");
        EXPECT_TRUE(std::isfinite(mix.MixTotal));
        EXPECT_EQ(w.g().text(6, 0), "Totals");
        EXPECT_EQ(w.g().text(6, 1).find("Infinity"), std::string::npos) << w.g().text(6, 1);
        // The averages do not depend on how large the total is.
        for (int k = 0; k < 11; ++k) EXPECT_EQ(w.mixes.averages().text(1, k).find("NaN"), std::string::npos) << k;
        // A small amount beside it is taken, and a lower one always is.
        ASSERT_TRUE(w.mixes.editCell(4, 1, "1"));
        ASSERT_TRUE(w.mixes.editCell(2, 1, "2"));
        EXPECT_TRUE(w.mixes.MixOK("Big"));
        // As-fed amounts are totals too: a 100 % DM feed's as-fed amount is its DM amount.
        ASSERT_TRUE(w.mixes.editCell(3, 2, "3e38"));
        EXPECT_FALSE(w.mixes.editCell(4, 2, "3e38"));
        SimulationFileWriter writer;
        EXPECT_TRUE(writer.write(tmp.path() / (metric ? "kg.vsks" : "lb.vsks"), w.sim)) << writer.errorString();
    }
}

// Shares come from the amounts as entered, not from the amounts shown to four decimals: as-fed
// entries of 4.5 and 5.5 of two 91.37 % DM feeds are 4.111650 and 5.025350 kg DM, shown as
// 4.1117 and 5.0254, and are still 45 and 55 % of the mix; the file stores those shares.
TEST(MixQuantities, SharesOfTheEntriesAreExactOnScreenAndInTheFile) {
    struct Case {
        const char* name;
        bool metric;
        int column;  // 1 dry matter, 2 as fed
        float dm;
    };
    const Case cases[] = {{"as fed, kg", true, 2, 91.37f},
                          {"as fed, lb", false, 2, 91.37f},
                          {"dry matter, lb", false, 1, 91.37f},
                          {"as fed, different DM", true, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        MixWorld w(tmp.str());
        w.sim.MetricUnits = c.metric;
        // With different DMs the as-fed entries are chosen so the dry-matter shares are 45 / 55.
        const float dm2 = c.dm > 0 ? c.dm : 35.21f;
        const float dm1 = c.dm > 0 ? c.dm : 88.37f;
        MixClass& mix = w.addMix("Even", {{dm1, 0}, {dm2, 0}}, 0);
        w.feed("Group 1", mix, {2, 2});
        w.mixes.MixesSetUp();
        std::string second = "5.5";
        if (c.dm == 0) second = basic::trimBlanks(basic::Str(5.5 * dm1 / dm2));
        ASSERT_TRUE(w.mixes.editCell(2, c.column, "4.5"));
        ASSERT_TRUE(w.mixes.editCell(3, c.column, second)) << second;
        EXPECT_EQ(w.g().text(2, 3), "45.0000%");
        EXPECT_EQ(w.g().text(3, 3), "55.0000%");
        EXPECT_EQ(w.g().text(5, 3), "100.0000%");
        if (c.dm > 0) {
            EXPECT_EQ(w.g().text(2, 4), "45.0000%");
            EXPECT_EQ(w.g().text(3, 4), "55.0000%");
        }
        EXPECT_EQ(mix.MixFeeds.item(1)->MixPercent, 0.45f);
        EXPECT_EQ(mix.MixFeeds.item(2)->MixPercent, 0.55f);
        EXPECT_NEAR(w.qty("Group 1", "Even part 1 (M)"), 1.8, 1e-6);

        // Shown again from the records, the shares stay.
        w.mixes.MixesSetUp();
        EXPECT_EQ(w.g().text(2, 3), "45.0000%");
        EXPECT_EQ(w.g().text(3, 3), "55.0000%");

        const std::string path = (tmp.path() / "Even.vskx").string();
        w.prompts.queueFile(path);
        w.mixes.saveMix();
        ASSERT_EQ(w.prompts.messages().back().text, "Data File Saved");
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        // A component's name, two flags and the mix's name come before its shares.
        for (const auto& [name, stored] :
             {std::pair{"Even part 1 (M)", "0.45"}, {"Even part 2 (M)", "0.55"}}) {
            const auto at = std::find(lines.begin(), lines.end(), name);
            ASSERT_LT(at + 4, lines.end()) << name;
            EXPECT_EQ(*(at + 4), stored) << name;
            if (c.dm > 0) {
                EXPECT_EQ(*(at + 5), stored) << name;
            }
        }
    }
}

// A component without dry matter has only the as-fed amount typed for it: it keeps that amount
// and its as-fed share through entries in other rows, on screen and in the record.
TEST(MixQuantities, AnAsFedAmountWithoutDryMatterStaysThroughOtherEntries) {
    MixWorld w;
    MixClass& mix = w.addMix("Wet", {{0, 0}, {50, 0}}, 0);
    w.mixes.MixesSetUp();
    ASSERT_TRUE(w.mixes.editCell(2, 2, "10"));
    ASSERT_TRUE(w.mixes.editCell(3, 1, "5"));
    EXPECT_EQ(w.g().text(2, 1), "0.0000");
    EXPECT_EQ(w.g().text(2, 2), "10.0000");
    EXPECT_EQ(w.g().text(3, 2), "10.0000");
    EXPECT_EQ(w.g().text(2, 4), "50.0000%");
    EXPECT_EQ(w.g().text(3, 4), "50.0000%");
    EXPECT_EQ(w.g().text(2, 3), "0.0000%");
    EXPECT_EQ(mix.MixFeeds.item(1)->MixAFPercent, 0.5f);
    EXPECT_EQ(mix.MixFeeds.item(2)->MixPercent, 1.0f);
}

// The as-fed amount typed for a component without dry matter is all the mix knows of it: it
// survives the mix shown again, the next entry, Save Mix and a simulation file read back, in
// either unit. Its as-fed weight dilutes the mix's dry matter: 5 kg of 20 kg as fed.
TEST(MixQuantities, AnAsFedAmountWithoutDryMatterSurvivesShowingAndTheFiles) {
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "kg" : "lb");
        TempFolder tmp;
        MixWorld w(tmp.str());
        w.sim.MetricUnits = metric;
        MixClass& mix = w.addMix("Wet", {{0, 0}, {50, 0}}, 0);
        mix.MixFeeds.item(1)->CP = 99;
        w.feed("Group 1", mix, {2, 4});
        w.mixes.MixesSetUp();
        ASSERT_TRUE(w.mixes.editCell(2, 2, "10"));
        ASSERT_TRUE(w.mixes.editCell(3, 2, "10"));
        // Wet A: 10 as fed and no dry matter; Wet B: 10 as fed at 50 % DM.
        const auto expectShown = [](MixFeedsPresenter& mixes) {
            grid::Grid& g = mixes.quantities();
            const std::vector<std::vector<std::string>> rows = {
                {"Wet part 1", "0.0000", "10.0000", "0.0000%", "50.0000%"},
                {"Wet part 2", "5.0000", "10.0000", "100.0000%", "50.0000%"},
                {},
                {"Totals", "5.0000", "20.0000", "100.0000%", "100.0000%"}};
            ASSERT_EQ(g.rows(), 6);
            for (size_t r = 0; r < rows.size(); ++r)
                for (size_t c = 0; c < rows[r].size(); ++c)
                    EXPECT_EQ(g.text(static_cast<int>(r) + 2, static_cast<int>(c)), rows[r][c]) << r + 2 << "," << c;
            EXPECT_TRUE(mixes.MixOK("Wet"));
            EXPECT_EQ(mixes.averages().text(1, 0), "25.00 (%)");
            EXPECT_EQ(mixes.averages().text(1, 2), "12.35 (%)");  // Wet B's CP alone
        };
        expectShown(w.mixes);

        // Shown again after Return to Feeds, and after an entry in the other row.
        ASSERT_TRUE(w.mixes.returnToFeeds());
        w.mixes.MixesSetUp();
        expectShown(w.mixes);
        ASSERT_TRUE(w.mixes.editCell(3, 1, "5"));
        expectShown(w.mixes);
        EXPECT_EQ(mix.MixFeeds.item(1)->MixAFPercent, 0.5f);
        EXPECT_EQ(mix.MixFeeds.item(1)->MixPercent, 0.0f);
        // The groups' dry matter of the mix all goes to the component that has some.
        EXPECT_FLOAT_EQ(w.qty("Group 1", "Wet part 1 (M)"), 0);
        EXPECT_FLOAT_EQ(w.qty("Group 1", "Wet part 2 (M)"), 6);

        // Save Mix, then the file loaded into another simulation.
        const std::string path = (tmp.path() / "Wet.vskx").string();
        w.prompts.queueFile(path);
        w.mixes.saveMix();
        ASSERT_EQ(w.prompts.lastMessage().text, "Data File Saved");
        expectShown(w.mixes);
        MixWorld loaded(tmp.str());
        loaded.sim.MetricUnits = metric;
        loaded.mixes.MixesSetUp();
        loaded.prompts.queueFile(path);
        loaded.mixes.loadMix();
        ASSERT_EQ(loaded.sim.CurrentMixName, "Wet");
        expectShown(loaded.mixes);

        // The simulation saved and read again, as a new start reads it.
        const auto simulationFile = tmp.path() / "Wet.vsks";
        ASSERT_TRUE(SimulationFileWriter().write(simulationFile, w.sim));
        SimulationFileContent content;
        SimulationFileReader reader;
        ASSERT_TRUE(reader.read(simulationFile, content)) << reader.errorDescription();
        MixWorld restarted(tmp.str());
        installSimulation(restarted.sim, std::move(content));
        restarted.mixes.MixesSetUp();
        expectShown(restarted.mixes);
    }
}

// Without a component with dry matter there is no as-fed weight to take a share of: every
// component's as-fed amount is 0, never a division by 0.
TEST(MixQuantities, AsFedAmountsOfAMixWithoutDryMatterWeight) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> dmAndAsFedShare;
        float total;
        std::vector<double> asFed;
    };
    const Case cases[] = {
        {"all without dry matter", {{0, 0.5f}, {0, 0.5f}}, 0, {0, 0}},
        {"the one with dry matter has none in the mix", {{0, 1}, {50, 0}}, 0, {0, 0}},
        {"no stored as-fed shares", {{0, 0}, {50, 0}}, 10, {0, 20}},
        {"a quarter of the as-fed weight", {{0, 0.25f}, {40, 0.75f}}, 12, {10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixWorld w;
        MixClass& mix = w.addMix("Mix", {}, c.total);
        for (size_t i = 0; i < c.dmAndAsFedShare.size(); ++i) {
            auto part = makeFeed("Part " + std::to_string(i + 1) + " (M)");
            part->DM = c.dmAndAsFedShare[i].first;
            part->MixAFPercent = c.dmAndAsFedShare[i].second;
            part->MixPercent = part->DM > 0 ? 1.0f : 0.0f;
            mix.MixFeeds.add(part, part->FeedName);
        }
        const std::vector<double> asFed = MixAsFedAmounts(mix);
        ASSERT_EQ(asFed.size(), c.asFed.size());
        for (size_t i = 0; i < asFed.size(); ++i) EXPECT_NEAR(asFed[i], c.asFed[i], 1e-5) << i;
    }
}

TEST(MixQuantities, ShareBoundsOfTheCompletenessTest) {
    MixWorld w;
    w.addMix("Edge", {{50, 0.9999f}, {50, 0}}, 10);
    w.mixes.MixesSetUp();
    EXPECT_FALSE(w.mixes.MixOK("Edge"));  // 99.99 % is outside
    w.addMix("Inside", {{50, 0.99995f}, {50, 0.00001f}}, 10);
    w.mixes.selectMix("Inside");
    EXPECT_EQ(w.sim.CurrentMixName, "Edge");  // refused: the shown mix is incomplete
    EXPECT_EQ(w.prompts.messages().back().title, "Mix Improperly Defined");
}

TEST(MixAverages, ThePartsExamplesAndAllZero) {
    MixWorld w;
    MixClass& mix = w.addMix("Two", {{25, 0.5f}, {100, 0.5f}}, 2);
    mix.MixFeeds.item(1)->CP = 20;
    mix.MixFeeds.item(2)->CP = 10;
    mix.MixFeeds.item(1)->SolP = 30;
    mix.MixFeeds.item(2)->SolP = 60;
    const auto a = ComputeMixAverages(mix);
    EXPECT_NEAR(*a[0], 40, 1e-4);  // DM: 200 / 5 kg as fed
    EXPECT_NEAR(*a[2], 15, 1e-4);  // CP by dry matter
    EXPECT_NEAR(*a[3], 40, 1e-4);  // Sol-P by CP: (0.2*30 + 0.1*60) / 0.3
    w.mixes.MixesSetUp();
    EXPECT_EQ(w.mixes.averages().text(0, 0), "DM");
    EXPECT_EQ(w.mixes.averages().text(1, 0), "40.00 (%)");
    EXPECT_EQ(w.mixes.averages().text(1, 2), "15.00 (%)");

    // A DM 0 component counts in no average.
    MixClass& dry = w.addMix("Dry", {{0, 0.5f}, {80, 0.5f}}, 2);
    dry.MixFeeds.item(1)->CP = 99;
    dry.MixFeeds.item(2)->CP = 12;
    EXPECT_NEAR(*ComputeMixAverages(dry)[2], 12, 1e-4);
    EXPECT_NEAR(*ComputeMixAverages(dry)[0], 80, 1e-4);

    w.addMix("Zero", {{50, 0}, {60, 0}}, 0);
    w.mixes.selectMix("Zero");
    for (int k = 0; k < 11; ++k) EXPECT_EQ(w.mixes.averages().text(1, k), "N/A");
}

TEST(MixCommands, CreateNamesUniquelyAndRefusesNumbers) {
    MixWorld w;
    w.addMix("Default Mix", {});
    w.addMix("Default Mix #2", {});
    w.prompts.queueInput("123");
    w.prompts.queueInput("Default Mix");
    w.mixes.createMix();
    EXPECT_EQ(w.sim.CurrentMixName, "Default Mix #3");
    EXPECT_EQ(w.mixes.comboText(), "Default Mix #3");
    EXPECT_EQ(w.sim.NumMixes, 3);
    ASSERT_GE(w.prompts.messages().size(), 2u);
    EXPECT_EQ(w.prompts.messages()[0].text, "Your mix name must contain at least one non-numeric character.");
    EXPECT_EQ(w.prompts.messages()[0].title, "Invalid Mix Name");
    // No Add Feeds dialog in this world: said so, the new mix stays.
    EXPECT_EQ(w.prompts.messages()[1].title, "Add Feed(s)");

    // The new mix has no feeds: another may not be created before it is complete.
    w.mixes.createMix();
    EXPECT_EQ(w.prompts.messages().back().title, "Mix Improperly Defined");
    EXPECT_EQ(w.prompts.inputs().size(), 2u);

    // Blanks end the command silently.
    w.sim.CurrentMixName.clear();
    w.prompts.queueInput("   ");
    w.mixes.createMix();
    EXPECT_EQ(w.sim.MixesCollection.count(), 3);
}

// A name that reads as a number is refused here as the groups screen's Create Mix refuses it: by
// the reading every typed number gets, with the decimal-comma option off and on.
TEST(MixCommands, ANameIsANumberAsEveryTypedNumberIs) {
    const struct {
        const char* name;
        bool off, on;  // refused with the option off, on
    } cases[] = {{"1,200", true, true},   {"2,5", false, true},      {"1.5", true, true},
                 {"1e3", true, true},     {"1.200,5", false, true},  {"12 Head", false, false},
                 {"1 200", true, true},   {"1 20", false, false}};
    for (const bool europe : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (europe ? " option on" : " option off"));
            MixWorld w;
            w.settings.EuropeSettings = europe ? 1 : 0;
            w.prompts.queueInput(c.name);
            w.prompts.queueInput("TMR");
            w.mixes.createMix();
            const bool refused = !w.prompts.messages().empty() && w.prompts.messages()[0].title == "Invalid Mix Name";
            EXPECT_EQ(refused, europe ? c.on : c.off);
            EXPECT_EQ(w.sim.CurrentMixName, refused ? "TMR" : c.name);
        }
    }
}

TEST(MixCommands, RenameKeepsComponentsAndRefusesAnotherMixsName) {
    MixWorld w;
    MixClass& a = w.addMix("Alpha", {{50, 1}}, 10);
    w.addMix("Beta", {{50, 1}}, 10);
    w.feed("Group 1", a, {4});
    w.mixes.MixesSetUp();
    w.prompts.queueInput("beta");
    w.prompts.queueInput("Gamma");
    w.mixes.renameMix();
    EXPECT_EQ(w.prompts.messages().at(0).text, "A mix with this name already exists in the simulation.");
    EXPECT_EQ(w.sim.CurrentMixName, "Gamma");
    EXPECT_EQ(w.mixes.mixNames(), (std::vector<std::string>{"Beta", "Gamma"}));
    EXPECT_EQ(a.MixFeeds.item(1)->MixName, "Gamma");
    EXPECT_EQ(a.MixFeeds.item(1)->FeedName, "Alpha part 1 (M)");
    EXPECT_FLOAT_EQ(w.qty("Group 1", "Alpha part 1 (M)"), 4);
    w.prompts.queueInput("Gamma");
    w.mixes.renameMix();
    EXPECT_EQ(w.sim.CurrentMixName, "Gamma #2");
    w.expectRationsInStep();
}

TEST(MixCommands, DeleteTakesComponentsOutOfFeedsAndRations) {
    MixWorld w;
    MixClass& a = w.addMix("Alpha", {{50, 0.5f}, {50, 0.5f}}, 10);
    w.addMix("Beta", {{50, 1}}, 10);
    w.feed("Group 1", a, {4, 4});
    w.sim.findGroup("Group 1")->QtyFed["Hay"] = 2;
    w.sim.CurrentFeedName = "Alpha part 2 (M)";
    w.mixes.MixesSetUp();
    w.prompts.queueAnswer(ui::Answer::Cancel);
    w.mixes.deleteMix();
    EXPECT_EQ(w.sim.MixesCollection.count(), 2);
    w.mixes.deleteMix();
    EXPECT_EQ(w.sim.MixesCollection.count(), 1);
    EXPECT_EQ(w.sim.NumMixes, 1);
    EXPECT_EQ(w.sim.CurrentMixName, "Beta");
    EXPECT_FALSE(w.sim.FeedsCollection.contains("Alpha part 1 (M)"));
    EXPECT_EQ(w.sim.CurrentFeedName, "Hay");
    EXPECT_FLOAT_EQ(w.qty("Group 1", "Hay"), 2);
    w.expectRationsInStep();
}

TEST(MixCommands, SaveAndLoadRoundTripAndRefusals) {
    TempFolder tmp;
    MixWorld w(tmp.str());
    MixClass& a = w.addMix("Alpha", {{40, 0.25f}, {90, 0.75f}}, 12);
    w.mixes.MixesSetUp();
    const std::string path = (tmp.path() / "Alpha").string();
    w.prompts.queueFile(path);
    w.mixes.saveMix();
    ASSERT_EQ(w.prompts.messages().back().text, "Data File Saved");
    EXPECT_EQ(w.prompts.fileDialogs().back().options.fileName, "Alpha");
    EXPECT_EQ(w.prompts.fileDialogs().back().options.filterIndex, 2);
    ASSERT_TRUE(std::filesystem::exists(path + ".vskx"));

    // Loading the same mix again is refused by the reader, then the screen's message follows.
    w.prompts.queueFile(path + ".vskx");
    w.mixes.loadMix();
    EXPECT_EQ(w.prompts.messages().back().title, "Load Mix Aborted");
    EXPECT_EQ(w.sim.MixesCollection.count(), 1);

    // Saved under a new title: the mix takes that name.
    w.prompts.queueFile((tmp.path() / "Renamed.vskx").string());
    w.mixes.saveMix();
    EXPECT_EQ(a.MixName, "Renamed");
    EXPECT_EQ(w.sim.CurrentMixName, "Renamed");

    // The first file now loads as a second mix? Its components' names are taken: refused.
    w.prompts.queueFile(path + ".vskx");
    w.mixes.loadMix();
    EXPECT_EQ(w.prompts.messages().back().title, "Load Mix Aborted");

    // A fresh simulation loads it whole.
    MixWorld fresh(tmp.str());
    fresh.mixes.MixesSetUp();
    fresh.prompts.queueFile(path + ".vskx");
    fresh.mixes.loadMix();
    ASSERT_EQ(fresh.sim.CurrentMixName, "Alpha");
    EXPECT_TRUE(fresh.mixes.MixOK("Alpha"));
    EXPECT_FLOAT_EQ(fresh.sim.findMix("Alpha")->MixTotal, 12);
    fresh.expectRationsInStep();

    // A damaged file (a bad number) is refused with the screen's message and adds nothing.
    std::ofstream(tmp.path() / "bad.vskx") << "Vesk Feeds-Mix Data File\r\nBad\r\nx\r\n";
    fresh.prompts.queueFile((tmp.path() / "bad.vskx").string());
    fresh.mixes.loadMix();
    EXPECT_EQ(fresh.prompts.messages().back().text,
              "The file you selected is either not a mix file, or has been corrupted.");
    EXPECT_EQ(fresh.sim.MixesCollection.count(), 1);
}

// A mix file made elsewhere whose component names lack the mix ending: the names show whole, a
// typed amount is taken, formatted and the shares follow, and the saved file reads back as it was
// left, names unchanged.
TEST(MixCommands, AMixFileWhoseComponentsLackTheMixEndingIsEditedAndSavedWhole) {
    TempFolder tmp;
    MixWorld w(tmp.str());
    w.mixes.MixesSetUp();
    w.prompts.queueFile("tests/data/mix_without_suffix.vskx");
    w.mixes.loadMix();
    ASSERT_EQ(w.sim.CurrentMixName, "Outside Mix");
    MixClass& mix = *w.sim.findMix("Outside Mix");
    w.feed("Group 1", mix, {3, 2});
    auto& g = w.g();
    ASSERT_EQ(g.rows(), 6);
    EXPECT_EQ(g.text(2, 0), "Barley");
    EXPECT_EQ(g.text(3, 0), "Haylage");
    EXPECT_EQ(g.text(2, 1), "6.0000");

    ASSERT_TRUE(w.mixes.editCell(2, 1, "9"));
    EXPECT_EQ(g.text(2, 1), "9.0000");
    EXPECT_EQ(g.text(2, 2), "10.2273");  // 9 kg DM at 88 % DM
    EXPECT_EQ(g.text(5, 1), "13.0000");
    EXPECT_EQ(g.text(2, 3), "69.2308%");
    EXPECT_EQ(g.text(3, 3), "30.7692%");
    EXPECT_EQ(g.text(2, 4), "50.5618%");  // 10.227273 of 20.227273 kg as fed, not the rounded amounts
    EXPECT_EQ(g.text(5, 3), "100.0000%");
    // The entry is in the mix and in every ration at once; the ration keeps its total.
    EXPECT_FLOAT_EQ(mix.MixTotal, 13);
    EXPECT_NEAR(mix.MixFeeds.item("Barley")->MixPercent, 9.0f / 13, 1e-6);
    EXPECT_NEAR(w.qty("Group 1", "Barley"), 5 * 9.0f / 13, 1e-5);
    EXPECT_NEAR(w.mixTotalFed("Group 1", mix), 5, 1e-5);

    ASSERT_TRUE(w.mixes.editCell(3, 2, "12.5"));  // as fed
    EXPECT_EQ(g.text(3, 2), "12.5000");
    EXPECT_EQ(g.text(3, 1), "5.0000");
    EXPECT_EQ(g.text(5, 1), "14.0000");
    EXPECT_TRUE(w.mixes.returnToFeeds());
    EXPECT_FLOAT_EQ(mix.MixTotal, 14);
    w.expectRationsInStep();

    const std::string path = (tmp.path() / "Outside Mix.vskx").string();
    w.prompts.queueFile(path);
    w.mixes.MixesSetUp();
    w.mixes.saveMix();
    ASSERT_EQ(w.prompts.messages().back().text, "Data File Saved");
    MixWorld fresh(tmp.str());
    fresh.mixes.MixesSetUp();
    fresh.prompts.queueFile(path);
    fresh.mixes.loadMix();
    ASSERT_EQ(fresh.sim.CurrentMixName, "Outside Mix");
    const MixClass& back = *fresh.sim.findMix("Outside Mix");
    EXPECT_FLOAT_EQ(back.MixTotal, 14);
    ASSERT_EQ(back.MixFeeds.count(), 2);
    for (int i = 1; i <= 2; ++i) {
        const FeedClass& was = *mix.MixFeeds.item(i);
        const FeedClass& is = *back.MixFeeds.item(i);
        EXPECT_EQ(is.FeedName, was.FeedName);
        EXPECT_EQ(is.MixPercent, was.MixPercent) << is.FeedName;
        EXPECT_EQ(is.MixAFPercent, was.MixAFPercent) << is.FeedName;
        EXPECT_EQ(is.DM, was.DM) << is.FeedName;
    }
    EXPECT_TRUE(fresh.mixes.MixOK("Outside Mix"));
    EXPECT_EQ(fresh.g().text(2, 0), "Barley");
}

// Save Mix proposes the mix's name as the file's; accepted, the mix keeps its name, even where
// the proposal had to spell a "/" or a double quote otherwise. Another title renames the mix.
TEST(MixCommands, SaveMixRenamesTheMixOnlyToAnotherTitle) {
    struct Case {
        const char* mix;
        const char* proposed;
        const char* chosen;  // file name chosen in the dialog
        const char* file;    // the file written
        const char* name;    // the mix's name after the save
    };
    const Case cases[] = {
        {"Wet", "Wet", "Wet", "Wet.vskx", "Wet"},
        {"Wet", "Wet", "Wet.vskx", "Wet.vskx", "Wet"},
        {"50/50 Mix", "50-50 Mix", "50-50 Mix", "50-50 Mix.vskx", "50/50 Mix"},
        {"Mix \"A\"", "Mix 'A'", "Mix 'A'.vskx", "Mix 'A'.vskx", "Mix \"A\""},
        {"Wet", "Wet", "Dry Mix", "Dry Mix.vskx", "Dry Mix"},
        {"Wet", "Wet", "Dry Mix.vskx", "Dry Mix.vskx", "Dry Mix"},
        {"Wet", "Wet", "wet", "wet.vskx", "wet"},
        {"Wet", "Wet", "Wet.VSKX", "Wet.VSKX.vskx", "Wet.VSKX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mix) + " saved as " + c.chosen);
        TempFolder tmp;
        MixWorld w(tmp.str());
        MixClass& mix = w.addMix(c.mix, {{40, 1}}, 12);
        w.mixes.MixesSetUp();
        w.prompts.queueFile((tmp.path() / c.chosen).string());
        w.mixes.saveMix();
        EXPECT_EQ(w.prompts.fileDialogs().back().options.fileName, c.proposed);
        ASSERT_EQ(w.prompts.lastMessage().text, "Data File Saved");
        EXPECT_TRUE(std::filesystem::exists(tmp.path() / c.file));
        EXPECT_EQ(mix.MixName, c.name);
        EXPECT_EQ(w.sim.CurrentMixName, c.name);
        EXPECT_EQ(w.mixes.comboText(), c.name);
        EXPECT_EQ(mix.MixFeeds.item(1)->MixName, c.name);
        // The file holds the mix under the name it has now.
        std::ifstream in(tmp.path() / c.file, std::ios::binary);
        std::string header, name;
        std::getline(in, header);
        std::getline(in, name);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        EXPECT_EQ(name, c.name);
    }
}

TEST(MixCommands, ASaveThatFailsSaysSoWithItsErrorNumber) {
    TempFolder tmp;
    MixWorld w(tmp.str());
    w.addMix("Alpha", {{40, 0.25f}, {90, 0.75f}}, 12);
    w.mixes.MixesSetUp();
    w.prompts.queueFile((tmp.path() / "no such folder" / "Alpha.vskx").string());
    w.mixes.saveMix();
    const auto message = w.prompts.messages().back();
    EXPECT_EQ(message.title, "Error Saving Data File");
    EXPECT_EQ(message.text.rfind("Error Number :   75\rError Description :  ", 0), 0u) << message.text;
    EXPECT_TRUE(message.text.ends_with("\r\rCannot Save Feeds-Mix Data File.")) << message.text;
}

TEST(MixCommands, SaveRefusesAnIncompleteMixAndAnotherMixsName) {
    TempFolder tmp;
    MixWorld w(tmp.str());
    w.addMix("Alpha", {{40, 1}}, 12);
    w.addMix("Beta", {{40, 0.5f}}, 12);
    w.mixes.MixesSetUp();
    w.prompts.queueFile((tmp.path() / "Beta.vskx").string());
    w.mixes.saveMix();
    EXPECT_EQ(w.prompts.messages().back().title, "Mix Name Already Exists");
    EXPECT_EQ(w.sim.CurrentMixName, "Alpha");
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Beta.vskx"));
    w.mixes.selectMix("Beta");
    w.mixes.saveMix();
    EXPECT_EQ(w.prompts.messages().back().title, "Invalid Mix - Save Canceled");
}

TEST(MixCommands, RemoveRebuildsFromRecordsAndMovesOnlyReorderTheMix) {
    MixWorld w;
    MixClass& m = w.addMix("Three", {{50, 0.2f}, {50, 0.3f}, {50, 0.5f}}, 10);
    w.feed("Group 1", m, {2, 3, 5});
    w.mixes.MixesSetUp();
    const auto feedsBefore = feedKeys(w.sim);
    w.mixes.selectComponent(0);
    w.mixes.moveUp();  // first: nothing
    EXPECT_EQ(w.mixes.componentList().front(), "Three part 1 (M)");
    w.mixes.moveDown();
    EXPECT_EQ(w.mixes.componentList(),
              (std::vector<std::string>{"Three part 2 (M)", "Three part 1 (M)", "Three part 3 (M)"}));
    EXPECT_EQ(w.mixes.selectedComponent(), 1);
    EXPECT_EQ(feedKeys(w.sim), feedsBefore);
    EXPECT_EQ(w.g().text(2, 0), "Three part 2");

    w.mixes.selectComponent(2);
    w.mixes.removeFeed();
    EXPECT_FALSE(w.sim.FeedsCollection.contains("Three part 3 (M)"));
    EXPECT_EQ(m.NumMixFds, 2);
    // The grid shows the records: amounts in the amount columns, the remaining shares as stored.
    EXPECT_EQ(w.g().rows(), 6);
    EXPECT_EQ(w.g().text(2, 1), "3.0000");
    EXPECT_EQ(w.g().text(2, 2), "6.0000");
    EXPECT_EQ(w.g().text(5, 3), "50.0000%");
    EXPECT_FALSE(w.mixes.MixOK("Three"));
    EXPECT_NEAR(w.qty("Group 1", "Three part 1 (M)"), 2, 1e-5);
    w.expectRationsInStep();
}

// Remove Feed asks "Are you sure you wish to remove this feed?" only when a component is selected:
// with no mix shown or a mix without components there is nothing to remove and nothing to ask.
TEST(MixCommands, RemoveAsksOnlyWhenThereIsAComponentToRemove) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> components;  // none: no mix at all
        bool mix;
        bool asked;
    };
    const Case cases[] = {
        {"no mix", {}, false, false},
        {"a mix without components", {}, true, false},
        {"a mix with a component, Cancel", {{50, 1}}, true, true},
    };
    for (const Case& c : cases) {
        MixWorld w;
        if (c.mix) w.addMix("Mix", c.components, 10);
        w.mixes.MixesSetUp();
        const auto feedsBefore = feedKeys(w.sim);
        w.prompts.queueAnswer(ui::Answer::Cancel);
        w.mixes.removeFeed();
        EXPECT_EQ(w.prompts.messages().size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked) {
            EXPECT_EQ(w.prompts.lastMessage().text, "Are you sure you wish to remove this feed?") << c.what;
        }
        EXPECT_EQ(feedKeys(w.sim), feedsBefore) << c.what;
    }
}

TEST(MixScreen, ReturnRefusesAnIncompleteMixAndOffersToDeleteAnEmptyOne) {
    MixWorld w;
    w.addMix("Bad", {{50, 0.5f}}, 10);
    w.mixes.MixesSetUp();
    EXPECT_FALSE(w.mixes.returnToFeeds());
    EXPECT_EQ(w.prompts.messages().back().text,
              "Your mix must contain at least one feed and have its feed percentages (DM and As-Fed) sum to 100%");
    EXPECT_EQ(w.sim.CurrentFeedName, "Hay");

    MixWorld e;
    e.addMix("Empty", {});
    e.mixes.MixesSetUp();
    e.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(e.mixes.returnToFeeds());
    EXPECT_EQ(e.sim.MixesCollection.count(), 1);
    EXPECT_TRUE(e.mixes.returnToFeeds());
    EXPECT_TRUE(e.sim.MixesCollection.empty());
    EXPECT_EQ(e.sim.CurrentMixName, "");
}

TEST(MixScreen, PrintHandsTheGridOverUnderTheDocumentName) {
    MixWorld w;
    w.sim.SimulationFileName = "Herd.vsks";
    w.addMix("Alpha", {{40, 1}}, 12);
    std::string printed;
    int rows = 0;
    w.mixes.setActions({{}, [&](const grid::Grid& g, const std::string& name, std::string&) {
                            printed = name;
                            rows = g.rows();
                            return true;
                        }});
    w.mixes.printMix();  // nothing shown: nothing printed
    EXPECT_TRUE(printed.empty());
    w.mixes.MixesSetUp();
    w.mixes.printMix();
    EXPECT_EQ(printed, "Herd.vsks - Alpha");
    EXPECT_EQ(rows, 5);
}

}  // namespace
}  // namespace vesk::editors
