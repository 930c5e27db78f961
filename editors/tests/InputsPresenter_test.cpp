// The all-inputs window's presenter: both grids filled from the records, written back, and edited
// by their rules. Expected figures are worked out by hand from the factors the screen shows with.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <sstream>

#include "../../reports/tests/ReportFixtures.h"
#include "editors/FeedsGrid.h"
#include "editors/FeedsRules.h"
#include "editors/GroupPages.h"
#include "editors/InputsPresenter.h"
#include "grid/EntryRefusals.h"
#include "TypedNumberCases.h"
#include "basic/NumberText.h"
#include "simulation/Units.h"

namespace vesk::editors {
namespace {

class InputsWorld : public reports::testing::ReportWorld {
public:
    int refreshes = 0;
    InputsPresenter p{sim, settings, prompts, engine, metrics, [this] { ++refreshes; }};

    grid::Grid& gg() { return p.groups(); }
    grid::Grid& fg() { return p.feeds(); }

    int groupRow(const std::string& name) {
        for (int r = 1; r < gg().rows(); ++r)
            if (gg().text(r, 0) == name) return r;
        return -1;
    }
    int feedRow(const std::string& name) {
        for (int r = 1; r < fg().rows(); ++r)
            if (fg().text(r, 0) == name) return r;
        return -1;
    }
    int feedCol(const std::string& name) {
        for (int c = kInputsFirstFeedCol; c < gg().cols(); ++c)
            if (gg().text(0, c).starts_with(name + " (")) return c;
        return -1;
    }
    // Exactly n feeds: the first ones kept, then copies of the last.
    void setFeedCount(int n) {
        while (sim.FeedsCollection.count() > std::max(n, 1))
            sim.removeFeed(sim.FeedsCollection.item(sim.FeedsCollection.count())->FeedName);
        growFeeds(n);
    }
    // Adds copies of the last feed until the simulation holds n feeds.
    void growFeeds(int n) {
        const FeedClass model = *sim.FeedsCollection.item(sim.FeedsCollection.count());
        for (int i = sim.FeedsCollection.count() + 1; i <= n; ++i) {
            auto f = std::make_shared<FeedClass>(model);
            f->FeedName = "Copy " + std::to_string(i);
            f->Co = 0.004f * static_cast<float>(i);
            sim.addFeed(f);
        }
    }
};

// One whole edit as the user makes it: the editor opens, takes the text and is ended.
// "refused" when no editor opened, "kept" when the entry was refused, else "taken".
std::string edit(grid::Grid& g, int row, int col, const std::string& text) {
    g.setCurrent(row, col);
    if (!g.beginEdit()) return "refused";
    g.setEditText(text);
    const grid::Verdict v = g.commitEdit();
    if (v != grid::Verdict::Accept) {
        g.cancelEdit();
        return "kept";
    }
    return "taken";
}

// Every input of every group, every ration entry and every feed value, floats by their bits.
std::string snapshot(const Simulation& sim) {
    std::ostringstream out;
    auto put = [&](const auto& table, const auto& record) {
        for (const auto& f : table) {
            if (f.name == "TotalDMFed") continue;  // refreshed by the current group's run
            out << f.name << '=';
            switch (f.kind()) {
                case FieldKind::Single: out << std::bit_cast<uint32_t>(f.single(record)); break;
                case FieldKind::String: out << f.text(record); break;
                default: out << f.number(record); break;
            }
            out << ';';
        }
        out << '\n';
    };
    for (const auto& g : sim.AnimalGroupsCollection) {
        put(animalGroupInputFields(), *g);
        for (int i = 1; i <= g->QtyFed.count(); ++i)
            out << g->QtyFed.keyAt(i) << ':' << std::bit_cast<uint32_t>(g->QtyFed.item(i)) << ';';
        out << '\n';
    }
    for (const auto& f : sim.FeedsCollection) put(feedFields(), *f);
    return out.str();
}

// ---------------------------------------------------------------- group grid fill

TEST(InputsGroupGrid, HeadersFollowTheUnitSystem) {
    struct Case {
        int col;
        const char* metric;
        const char* english;
    };
    const Case cases[] = {
        {0, "Group Name", "Group Name"},
        {6, "Shrunk Body Weight (kg)", "Shrunk Body Weight (lb)"},
        {14, "CBW (kg)", "CBW (lb)"},
        {18, "Rolling Herd Average (kg/yr)", "Rolling Herd Average (lb/yr)"},
        {19, "Milk Production (kg/d)", "Milk Production (lb/d)"},
        {22, "Milk Price ($/L)", "Milk Price ($/cwt)"},
        {31, "Prev. Temp. (deg C)", "Prev. Temp. (deg F)"},
        {37, "Hair Depth (cm)", "Hair Depth (in)"},
        {42, "Minimum Night Temperature (deg C)", "Minimum Night Temperature (deg F)"},
        {46, "Flat Distance (m)", "Flat Distance (ft)"},
        {47, "Sloped Distance (m)", "Sloped Distance (ft)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inputsGroupHeader(c.col, true), c.metric);
        EXPECT_EQ(inputsGroupHeader(c.col, false), c.english);
    }
    InputsWorld w;
    w.sim.MetricUnits = false;
    w.p.open();
    EXPECT_EQ(w.gg().cols(), w.sim.FeedsCollection.count() + 49);
    EXPECT_EQ(w.gg().text(0, 48), "");
    EXPECT_EQ(w.gg().text(0, 49), w.sim.FeedsCollection.item(1)->FeedName + " (lb/d)");
}

TEST(InputsGroupGrid, NotApplicableCellsByAnimalType) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    w.addGroupOfEachType();
    w.group("Growing/Finishing").Grade = "25% Body Fat";
    w.group("Replacement Heifer").LactationNumber = 3;
    w.p.open();
    // "-" marks a column showing "N/A".
    const std::map<std::string, std::string> expected = {
        // columns 10..22
        {"Growing/Finishing", "------gx-----"},
        {"Lactating Dairy Cow", "vvvvvv-xvvvvv"},
        {"Lactating Beef Cow", "vvvvvv-x-v---"},
        {"Dry Cow", "vvvvvv-x-----"},
        {"Replacement Heifer", "vvvvvv-x-vvvv"},
    };
    for (const auto& [type, pattern] : expected) {
        const int r = w.groupRow(type);
        ASSERT_GT(r, 0) << type;
        for (int c = 10; c <= 22; ++c) {
            const char mark = pattern[static_cast<size_t>(c - 10)];
            if (mark == 'x') continue;  // MW always applies
            EXPECT_EQ(w.gg().text(r, c) == "N/A", mark == '-') << type << " column " << c;
        }
    }
    EXPECT_EQ(w.gg().text(w.groupRow("Growing/Finishing"), 16), "Traces of Marbling, 25% Body Fat");
    EXPECT_EQ(w.gg().text(w.groupRow("Replacement Heifer"), 12), "0");
}

TEST(InputsGroupGrid, ParentBreedsByBreedingSystem) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    w.addGroup("S").BreedingSystem = "Straightbred";
    w.addGroup("Two").BreedingSystem = "2-Way Cross";
    w.addGroup("Three").BreedingSystem = "3-Way Cross";
    w.p.open();
    const std::map<std::string, std::string> expected = {{"S", "----"}, {"Two", "vv--"}, {"Three", "v-vv"}};
    for (const auto& [name, pattern] : expected)
        for (int c = 25; c <= 28; ++c)
            EXPECT_EQ(w.gg().text(w.groupRow(name), c) == "N/A", pattern[static_cast<size_t>(c - 25)] == '-')
                << name << " column " << c;
}

TEST(InputsGroupGrid, ValuesInEnglishUnitsAsFedAndWithDecimalComma) {
    InputsWorld w;
    auto& g = w.group(w.sim.CurrentGroupName);
    g.SBW = 500;
    g.Temp = 20;
    g.MilkPrice = 0.5f;
    g.AnimalType = "Lactating Dairy Cow";
    auto& feed = *w.sim.FeedsCollection.item(1);
    feed.DM = 50;
    w.feed(g, {{feed.FeedName.c_str(), 5}});
    w.sim.MetricUnits = false;
    w.sim.DryMatterBasis = false;
    w.p.open();
    const int r = w.groupRow(g.Name);
    // A number the column's format would round shows with every decimal it has, as its box shows
    // it: the cell shows the number the group holds.
    EXPECT_EQ(w.gg().text(r, 6), "1102.31");   // 500 x 2.20462
    EXPECT_EQ(w.gg().text(r, 33), "68.0");     // 20 C
    EXPECT_EQ(w.gg().text(r, 22), "22.6796");  // 0.5 x 45.3592
    EXPECT_EQ(w.gg().text(r, 49), "22.05");  // 5 / 0.5 = 10 kg as fed = 22.0462 lb

    w.sim.MetricUnits = true;
    w.settings.EuropeSettings = 1;
    g.Temp = 20.5f;
    w.p.open();
    EXPECT_EQ(w.gg().text(r, 49), "10,00");
    EXPECT_EQ(w.gg().text(r, 33), "20,5");

    // A feed without dry matter has no as-fed quantity: not shown, not editable.
    feed.DM = 0;
    w.p.open();
    EXPECT_EQ(w.gg().text(r, 49), "N/A");
    EXPECT_EQ(edit(w.gg(), r, 49, "1"), "refused");
}

TEST(InputsGroupGrid, BeefCowRelativeMilkOutsideOneToNineBecomesFive) {
    for (float stored : {0.0f, 12.0f}) {
        InputsWorld w;
        auto& g = w.addGroup("Beef", "Lactating Beef Cow");
        g.RelativeMilkProduction = stored;
        w.p.open();
        EXPECT_EQ(w.gg().text(w.groupRow("Beef"), 19), "5");
        EXPECT_EQ(g.RelativeMilkProduction, 5.0f);
    }
}

// ---------------------------------------------------------------- group retrieval

TEST(InputsGroupRetrieval, EditedCellsComeBackConverted) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    auto& dairy = w.addGroup("Dairy", "Lactating Dairy Cow");
    auto& beef = w.addGroup("Beef", "Lactating Beef Cow");
    auto& grow = w.addGroup("Grow", "Growing/Finishing");
    w.sim.CurrentGroupName = "Dairy";
    const float beefMilk = beef.MilkProduction;
    const int16_t growPregnant = grow.DaysPregnant;
    w.sim.MetricUnits = false;
    w.p.open();
    auto& gg = w.gg();
    const int d = w.groupRow("Dairy"), b = w.groupRow("Beef"), g = w.groupRow("Grow");
    gg.setText(d, 6, "1102");
    gg.setText(d, 33, "68.0");
    gg.setText(d, 10, "2.5");
    gg.setText(d, 11, "3.5");
    gg.setText(b, 19, "7");
    gg.setText(g, 16, "Traces of Marbling, 25% Body Fat");
    w.p.returnPressed();
    EXPECT_NEAR(dairy.SBW, 1102 / 2.20462, 1e-3);
    EXPECT_LT(dairy.SBW, 500.0f);
    EXPECT_FLOAT_EQ(dairy.Temp, 20.0f);
    EXPECT_EQ(dairy.DaysPregnant, 2);     // halves to the even neighbour
    EXPECT_EQ(dairy.DaysSinceCalving, 4);
    EXPECT_EQ(beef.RelativeMilkProduction, 7.0f);
    EXPECT_EQ(beef.MilkProduction, beefMilk);
    EXPECT_EQ(grow.Grade, "25% Body Fat");
    EXPECT_EQ(grow.DaysPregnant, growPregnant);
    EXPECT_TRUE(w.p.lastNotTaken().empty());
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_TRUE(w.p.exitConfirmed());
}

// A shrunk weight typed into the table brings the full weight with it, as the group screen's does:
// the engine reads the full weight for a lactating cow's intake and for activity.
TEST(InputsGroupRetrieval, AShrunkWeightTypedSetsTheFullWeightWithIt) {
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "kg" : "lb");
        InputsWorld w;
        w.sim.AnimalGroupsCollection.clear();
        auto& typed = w.addGroup("Typed", "Lactating Dairy Cow");
        auto& twin = w.addGroup("Twin", "Lactating Dairy Cow");
        auto& other = w.addGroup("Other", "Growing/Finishing");
        typed.SBW = twin.SBW = 650;
        typed.FBW = twin.FBW = 650 / 0.96f;
        const float otherFull = other.FBW;
        w.sim.CurrentGroupName = "Other";
        w.sim.MetricUnits = metric;
        w.p.open();
        w.gg().setText(w.groupRow("Typed"), 6, metric ? "700" : "1543");
        w.p.returnPressed();
        ASSERT_TRUE(w.p.lastNotTaken().empty());
        const float sbw = metric ? 700.0f : static_cast<float>(1543 / 2.20462);
        EXPECT_EQ(typed.SBW, sbw);
        EXPECT_EQ(typed.FBW, static_cast<float>(static_cast<double>(sbw) / 0.96));
        EXPECT_EQ(other.FBW, otherFull);  // a group whose weight was not typed keeps its own

        // The run gives what the same cow with both weights set (as the group screen sets them) gives.
        twin.SBW = sbw;
        twin.FBW = static_cast<float>(static_cast<double>(sbw) / 0.96);
        ASSERT_EQ(w.run("Typed"), "OK");
        ASSERT_EQ(w.run("Twin"), "OK");
        EXPECT_EQ(typed.PredDMI, twin.PredDMI);
        EXPECT_EQ(typed.ACT, twin.ACT);
        EXPECT_EQ(typed.KpForage, twin.KpForage);
    }
}

TEST(InputsGroupRetrieval, AsFedQuantityAndDecimalComma) {
    InputsWorld w;
    auto& g = w.group(w.sim.CurrentGroupName);
    auto& feed = *w.sim.FeedsCollection.item(1);
    feed.DM = 50;
    w.sim.DryMatterBasis = false;
    w.settings.EuropeSettings = 1;
    w.p.open();
    const int r = w.groupRow(g.Name);
    w.gg().setText(r, 49, "10,00");
    w.gg().setText(r, 31, "20,5");
    w.p.returnPressed();
    EXPECT_FLOAT_EQ(g.QtyFed.item(feed.FeedName), 5.0f);
    EXPECT_FLOAT_EQ(g.PrevTemp, 20.5f);
    // The ration keeps the feeds' order.
    for (int i = 1; i <= w.sim.FeedsCollection.count(); ++i)
        EXPECT_EQ(g.QtyFed.keyAt(i), w.sim.FeedsCollection.item(i)->FeedName);
}

TEST(InputsGroupRetrieval, ParentBreedsOnlyWhereTheSystemUsesThem) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    auto& s = w.addGroup("S");
    auto& two = w.addGroup("Two");
    two.BreedingSystem = "2-Way Cross";
    auto& three = w.addGroup("Three");
    three.BreedingSystem = "3-Way Cross";
    w.sim.CurrentGroupName = "S";
    w.p.open();
    for (const char* name : {"S", "Two", "Three"})
        for (int c = 25; c <= 28; ++c) w.gg().setText(w.groupRow(name), c, "Angus");
    w.p.returnPressed();
    EXPECT_EQ(s.SireBreed + s.DamBreed + s.GrandsireBreed + s.GranddamBreed, "HolsteinHolsteinHolsteinHolstein");
    EXPECT_EQ(two.SireBreed + two.DamBreed + two.GrandsireBreed + two.GranddamBreed, "AngusAngusHolsteinHolstein");
    EXPECT_EQ(three.SireBreed + three.DamBreed + three.GrandsireBreed + three.GranddamBreed,
              "AngusHolsteinAngusAngus");
}

TEST(InputsGroupRetrieval, UnreadableCellKeepsItsValueAndIsNamed) {
    InputsWorld w;
    auto& g = w.group(w.sim.CurrentGroupName);
    g.Age = 40;
    w.p.open();
    const int r = w.groupRow(g.Name);
    w.gg().setText(r, 4, "forty");
    w.gg().setText(r, 30, "maybe");
    w.gg().setText(r, 2, "12");
    w.p.returnPressed();
    EXPECT_EQ(g.Age, 40.0f);
    EXPECT_EQ(g.DaysToFeed, 12);
    ASSERT_EQ(w.p.lastNotTaken().size(), 2u);
    EXPECT_EQ(w.p.lastNotTaken()[0].header, "Age (mon)");
    EXPECT_EQ(w.p.lastNotTaken()[1].header, "Added Fat?");
    const auto msg = w.prompts.lastMessage();
    EXPECT_NE(msg.text.find("Age (mon): \"forty\""), std::string::npos) << msg.text;
    EXPECT_NE(msg.text.find("Added Fat?: \"maybe\""), std::string::npos) << msg.text;
}

// ---------------------------------------------------------------- open, then Return

struct RoundTrip {
    bool metric, dryMatter;
    int16_t europe;
    int feeds;
};

class InputsRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(InputsRoundTrip, ReturnWithoutEditsChangesNothing) {
    const RoundTrip c = GetParam();
    InputsWorld w;
    w.addGroupOfEachType();
    w.setFeedCount(c.feeds);
    // Values the display rounds: none of them may move.
    for (const auto& g : w.sim.AnimalGroupsCollection) {
        g->SBW = 523.37f;
        g->Temp = 21.37f;
        g->MilkPrice = 0.3719f;
        g->HairDepth = 0.641f;
        g->FlatDistanceWalked = 1234.5f;
        int k = 0;
        for (auto& q : g->QtyFed) q = 0.1234f * static_cast<float>(++k % 7);
    }
    for (const auto& f : w.sim.FeedsCollection) {
        f->Co = 0.004f;
        f->Se = 1.0f / 3.0f;
        f->Cost = 200;
        f->VitA = 2.2f;
    }
    w.sim.MetricUnits = c.metric;
    w.sim.DryMatterBasis = c.dryMatter;
    w.settings.EuropeSettings = c.europe;
    // The current group's run changes results only, which the snapshot leaves out.
    const std::string before = snapshot(w.sim);
    w.p.open();
    EXPECT_EQ(w.fg().rows(), std::min(c.feeds, 75) + 1);
    w.p.returnPressed();
    EXPECT_EQ(snapshot(w.sim), before);
    EXPECT_TRUE(w.p.lastNotTaken().empty());
}

INSTANTIATE_TEST_SUITE_P(UnitsBasesAndFeeds, InputsRoundTrip,
                         ::testing::Values(RoundTrip{true, true, 0, 1}, RoundTrip{false, true, 0, 20},
                                           RoundTrip{false, false, 0, 100}, RoundTrip{true, false, 1, 20},
                                           RoundTrip{false, false, 1, 100}, RoundTrip{true, true, 1, 100}));

// ---------------------------------------------------------------- feed grid

TEST(InputsFeedGrid, SeventyFiveFeedsAtMostWithANoticeBeyond) {
    for (int n : {1, 20, 75, 76, 100}) {
        InputsWorld w;
        w.setFeedCount(n);
        w.p.open();
        EXPECT_EQ(w.fg().rows(), std::min(n, 75) + 1) << n;
        EXPECT_EQ(w.fg().cols(), 89);
        const bool noticed = !w.prompts.messages().empty() && w.prompts.lastMessage().title == "Memory Limitation";
        EXPECT_EQ(noticed, n > 75) << n;
        // The group grid has no such limit.
        EXPECT_EQ(w.gg().cols(), n + 49);
    }
}

TEST(InputsFeedGrid, FeedsBeyondTheLimitKeepTheirValuesWhateverIsTyped) {
    InputsWorld w;
    w.growFeeds(80);
    w.sim.MetricUnits = false;
    w.p.open();
    FeedClass& last = *w.sim.FeedsCollection.item(80);
    const float co = last.Co;
    const float co76 = w.sim.FeedsCollection.item(76)->Co;
    for (int r = 1; r < w.fg().rows(); ++r) EXPECT_EQ(edit(w.fg(), r, 55, "9"), "taken");
    w.p.returnPressed();
    EXPECT_EQ(w.sim.FeedsCollection.item(75)->Co, 9.0f);
    EXPECT_EQ(w.sim.FeedsCollection.item(76)->Co, co76);
    EXPECT_EQ(last.Co, co);
}

TEST(InputsFeedGrid, CellsAndUnits) {
    InputsWorld w;
    FeedClass& f = *w.sim.FeedsCollection.item(1);
    f.Cost = 200;
    f.IntRefNum = "";
    f.Se = 1.0f / 3.0f;
    f.VitA = 2.5f;
    f.Ash = 1234;
    f.CaBio = 0.6f;
    f.Starch_DM = 22.5f;
    w.p.open();
    const int r = w.feedRow(f.FeedName);
    EXPECT_EQ(w.fg().text(0, 3), "Cost ($/Metric Ton)");
    EXPECT_EQ(w.fg().text(r, 3), "200.00");
    EXPECT_EQ(w.fg().text(r, 2), "None");
    EXPECT_EQ(w.fg().text(r, 60), "0.33");
    EXPECT_EQ(w.fg().text(r, 16), "1234.00");
    EXPECT_EQ(w.fg().text(0, 65), "Ca - Bioavailability (g/g)");
    EXPECT_EQ(w.fg().text(r, 65), "0.60");
    EXPECT_EQ(w.fg().text(0, 82), "Starch (%DM)");
    EXPECT_EQ(w.fg().text(r, 82), "22.50");
    EXPECT_EQ(w.fg().text(0, 88), "IsoButyric (%DM)");

    w.sim.MetricUnits = false;
    w.settings.EuropeSettings = 1;
    w.p.open();
    EXPECT_EQ(w.fg().text(0, 3), "Cost ($/English Ton)");
    EXPECT_EQ(w.fg().text(r, 3), "181,44");  // 200 x 0.90718 = 181.436
    EXPECT_EQ(w.fg().text(0, 62), "Vitamin A (1000 IU/kg)");
    EXPECT_EQ(w.fg().text(r, 62), "2,50");
    EXPECT_EQ(w.fg().text(r, 16), "1234,00");
}

TEST(InputsFeedGrid, EnglishCostComesBackThroughTheExactInverse) {
    InputsWorld w;
    FeedClass& f = *w.sim.FeedsCollection.item(1);
    w.sim.MetricUnits = false;
    w.p.open();
    EXPECT_EQ(edit(w.fg(), w.feedRow(f.FeedName), 3, "907.18"), "taken");
    w.p.returnPressed();
    EXPECT_EQ(f.Cost, 1000.0f);  // x 1.1023 would give 999.984
}

// ---------------------------------------------------------------- group edit rules

TEST(InputsGroupRules, CellsThatOpenNoEditor) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    w.addGroup("Dairy");
    w.addGroup("Grow", "Growing/Finishing");
    auto part = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item("Ground Corn"));
    part->FeedName = "Mix - Ground Corn (M)";
    part->MixName = "Mix";
    part->MixFeed = true;
    w.sim.addFeed(part);
    w.p.open();
    const int d = w.groupRow("Dairy"), g = w.groupRow("Grow");
    struct Case {
        int row, col;
        const char* why;
    };
    const Case cases[] = {
        {0, 3, "header"},   {d, 0, "group name"},   {g, 10, "N/A"},       {g, 22, "N/A"},
        {d, 16, "grade of a cow"}, {d, 26, "dam breed of a straightbred"}, {d, 48, "spacer"},
    };
    for (const Case& c : cases) EXPECT_EQ(edit(w.gg(), c.row, c.col, "1"), "refused") << c.why;
    EXPECT_TRUE(w.prompts.messages().empty());
    const int mixCol = w.feedCol("Mix - Ground Corn (M)");
    ASSERT_GT(mixCol, 0);
    EXPECT_EQ(edit(w.gg(), d, mixCol, "1"), "refused");
    EXPECT_EQ(w.prompts.lastMessage().title, "Cannot Edit Mix Feeds Here");
    EXPECT_EQ(w.prompts.lastMessage().text,
              "This mix feed cannot be edited on this screen.\r\n"
              "Mix feeds can only be edited, individually, on the Mix Feeds screen.");
}

TEST(InputsGroupRules, ChoiceLists) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    w.addGroupOfEachType();
    w.group("Dry Cow").BreedType = "Dairy";
    w.group("Replacement Heifer").BreedType = "Dairy";
    w.group("Growing/Finishing").BreedType = "Beef";
    w.p.open();
    struct Case {
        const char* group;
        int col;
        const char* list;
    };
    const Case cases[] = {
        {"Dry Cow", 3, "Lactating Beef Cow|Growing/Finishing|Lactating Dairy Cow|Dry Cow|Replacement Heifer"},
        {"Growing/Finishing", 5, "Bull|Steer|Heifer"},
        {"Replacement Heifer", 5, "Heifer"},
        {"Dry Cow", 5, "Cow"},
        {"Lactating Beef Cow", 7, "Beef|Beef x Dairy"},
        {"Dry Cow", 7, "Beef|Beef x Dairy|Dairy"},
        {"Dry Cow", 9, "Straightbred|2-Way Cross|3-Way Cross"},
        {"Growing/Finishing", 16,
         "Devoid of Marbling, 22% Body Fat|Traces of Marbling, 25% Body Fat|Slight Marbling, 27% Body Fat|"
         "Small Marbling, 28% Body Fat|Replacement Heifer"},
        {"Dry Cow", 29, "None"},
        {"Replacement Heifer", 29, "None|Ionophore|Implant|Implant + Ionophore"},
        {"Dry Cow", 30, "True|False"},
        {"Dry Cow", 36, "True|False"},
        {"Dry Cow", 39, "Thin|Average|Thick"},
        {"Dry Cow", 40, "No Mud|Some Mud on Lower Body|Mud on Lower Body and Sides|Heavily Covered with Mud"},
        {"Dry Cow", 41, "None|Rapid/Shallow|Open Mouth"},
        {"Dry Cow", 43,
         "Tie-Stall Barns|Small Free-Stalls (< 200 Cows)|Large Free-Stalls, Close Parlor|Large Free-Stalls, Far "
         "Parlor|Dry Lots|Intensive Grazing|Continuous Grazing"},
        {"Growing/Finishing", 43,
         "Confinement Barn|Conventional Barn, 30-50 sq.ft/hd|Dry Lot, 50-100 sq.ft/hd|Dry Lot, 100-200 "
         "sq.ft/hd|Dry Lot, > 200 sq.ft/hd|Intensive Grazing|Continuous Grazing"},
        {"Dry Cow", 6, ""},
        {"Dry Cow", 50, ""},
    };
    for (const Case& c : cases) {
        w.gg().setCurrent(w.groupRow(c.group), c.col);
        ASSERT_TRUE(w.gg().beginEdit()) << c.group << " " << c.col;
        EXPECT_EQ(w.gg().choiceList(), c.list) << c.group << " " << c.col;
        w.gg().cancelEdit();
    }
    w.gg().setCurrent(w.groupRow("Dry Cow"), 8);
    ASSERT_TRUE(w.gg().beginEdit());
    EXPECT_EQ(w.gg().choices().size(), 29u);
    EXPECT_EQ(w.gg().choices()[1], "Brown Swiss");
}

// Each column takes what the box of its field takes (the group screen's, Simulation Parameters'),
// checked on the number kept: a whole field's number rounded first, as the box rounds it.
TEST(InputsGroupRules, EachColumnTakesTheRangeOfItsBox) {
    struct Case {
        bool metric;
        int col;  // 0 for the first feed column
        const char* typed;
        bool taken;
        const char* type = "Lactating Dairy Cow";
    };
    const Case cases[] = {
        {true, 0, "22.68", true},   {true, 0, "23", false},     {false, 0, "50", true},   {false, 0, "50.1", false},
        {true, 0, "abc", false},    {true, 0, "-0.1", false},   {true, 35, "18", true},   {true, 35, "18.1", false},
        {false, 35, "18", true},    {true, 6, "1500", true},    {true, 6, "1501", false}, {true, 6, "0.5", false},
        {false, 6, "3306.93", true}, {false, 6, "3307", false}, {true, 17, "1500", true}, {true, 17, "1600", false},
        {true, 33, "-30", true},    {true, 33, "-31", false},   {false, 33, "104", true}, {false, 33, "-22.5", false},
        {true, 22, "5", true},      {false, 22, "226.8", true}, {true, 23, "5.1", false}, {true, 23, "0.5", false},
        {true, 23, "1", true},      {true, 24, "9", true},      {true, 24, "0", false},   {true, 11, "800", true},
        {true, 11, "800.4", true},  {true, 11, "801", false},   {true, 10, "300.4", true}, {true, 10, "300.5", true},
        {true, 10, "300.6", false}, {true, 1, "5000", true},    {true, 1, "5001", false}, {true, 1, "0", false},
        {true, 1, "0.6", true},     {true, 1, "0.5", false},    {true, 2, "0", false},    {true, 2, "365.4", true},
        {false, 46, "16405", true}, {false, 46, "16406", false}, {true, 12, "10", true},  {true, 12, "11", false},
        {true, 4, "150", true},     {true, 4, "151", false},    {true, 4, "48", true, "Growing/Finishing"},
        {true, 4, "49", false, "Growing/Finishing"},            {true, 4, "31", false, "Replacement Heifer"},
        {true, 19, "9", true, "Lactating Beef Cow"},            {true, 19, "10", false, "Lactating Beef Cow"},
        {true, 19, "0.5", false, "Lactating Beef Cow"},         {true, 19, "150", true},
        {true, 3, "Dry Cow", true}, {true, 3, "anything", true},
    };
    for (const Case& c : cases) {
        InputsWorld w;
        w.sim.MetricUnits = c.metric;
        w.group(w.sim.CurrentGroupName).AnimalType = c.type;
        w.p.open();
        const int r = w.groupRow(w.sim.CurrentGroupName);
        const int col = c.col == 0 ? kInputsFirstFeedCol : c.col;
        const std::string before = w.gg().text(r, col);
        const std::string got = edit(w.gg(), r, col, c.typed);
        EXPECT_EQ(got, c.taken ? "taken" : "kept") << w.gg().text(0, col) << " " << c.typed << " " << c.type;
        if (!c.taken) {
            EXPECT_EQ(w.gg().text(r, col), before);
        }
    }
}

// Whatever a column takes, the box of its field shows as the number held, never its bound: each
// column's least and most, in both unit systems, for every animal type the column applies to, on
// both bases of the boxes that show another (full weight, crude protein, the 1-9 score).
TEST(InputsGroupRules, EveryBoxShowsWhatItsColumnTook) {
    const std::vector<std::pair<int, const char*>> columns = {
        {4, "txtAge"}, {6, "txtBodyWeight"}, {10, "txtDaysPregnant"}, {11, "txtDaysSinceCalving"},
        {12, "txtLactationNumber"}, {13, "txtCalvingInterval"}, {14, "txtExpectedCBW"},
        {15, "txtAgeAtFirstCalving"}, {17, "txtMW"}, {18, "txtRollingHerdAverage"}, {19, nullptr},
        {20, "txtMilkFat"}, {21, "txtMilkProtein"}, {22, "txtMilkPrice"}, {23, "txtCS"}, {24, "txtCS"},
        {31, "txtPrevTemp"}, {32, "txtPrevRH"}, {33, "txtTemp"}, {34, "txtRH"}, {35, "txtHoursOfSunlight"},
        {37, "txtHairDepth"}, {38, "txtMudDepth"}, {42, "txtMinNightTemp"}, {44, "txtTimeStanding"},
        {45, "txtBodyPositionChanges"}, {46, "txtFlatDistance"}, {47, "txtSlopedDistance"},
    };
    int checked = 0;
    for (const bool metric : {true, false}) {
        for (const bool otherBasis : {false, true}) {
            for (const char* type : kAnimalTypes) {
                for (const auto& [col, boxName] : columns) {
                    for (const bool most : {false, true}) {
                        InputsWorld w;
                        w.sim.MetricUnits = metric;
                        AnimalGroupClass& g = w.group(w.sim.CurrentGroupName);
                        g.AnimalType = type;
                        w.p.open();
                        const int r = w.groupRow(g.Name);
                        if (w.gg().text(r, col) == "N/A") continue;
                        const InputsRange range = inputsGroupRange(col, metric, type);
                        const float typed = most ? range.highest : range.lowest;
                        SCOPED_TRACE(std::string(metric ? "metric, " : "English, ") + (otherBasis ? "other basis, " : "") +
                                     type + ", " + w.gg().text(0, col) + " " + basic::textForm(typed));
                        ASSERT_EQ(edit(w.gg(), r, col, basic::textForm(typed)), "taken") << w.gg().refusal();
                        ASSERT_TRUE(w.p.returnPressed());

                        GroupPages pages(PageContext{w.sim, w.settings, w.prompts});
                        pages.controls.optFBW = otherBasis;
                        pages.controls.optMilkCrudeProtein = otherBasis;
                        pages.SetInputUnits();
                        pages.FillDescriptionInput(g);
                        pages.FillProductionInput(g);
                        pages.FillManagementInput(g);
                        const char* name = boxName ? boxName
                                           : g.AnimalType == kLactatingBeefCow ? "txtRelativeMilkProduction"
                                                                               : "txtMilkProduction";
                        const NumericField& box = *pages.controls.numeric(name);
                        // A box the page hides or holds fixed for this type shows no field.
                        if (!box.visible || !box.enabled) continue;
                        double shown = typed;
                        if (otherBasis && (col == 6 || col == 17)) shown = typed / units::kShrink;
                        if (otherBasis && col == 21) shown = typed / 0.93;
                        // The score's box shows the scale the page chose, the other score following.
                        if (col == 23 || col == 24) shown = pages.controls.optCS9 ? g.CS9 : g.CS5;
                        const auto value = box.value();
                        ASSERT_TRUE(value.has_value()) << box.text;
                        EXPECT_NEAR(*value, shown, std::max(1e-4, std::abs(shown) * 1e-6)) << box.text;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(InputsGroupRules, AnimalTypeRewritesItsDependents) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    auto& cow = w.addGroup("Cow", "Lactating Dairy Cow");
    cow.Age = 60;
    cow.Sex = "Cow";
    cow.Grade = "22% Body Fat";
    cow.DaysPregnant = 120;
    cow.MilkFat = 3.7f;
    cow.RelativeMilkProduction = 6;
    w.p.open();
    auto& gg = w.gg();
    const int r = w.groupRow("Cow");
    gg.setText(r, 20, "4.4");  // typed before: the restore takes the record's value
    EXPECT_EQ(edit(gg, r, 3, "Growing/Finishing"), "taken");
    EXPECT_EQ(gg.text(r, 4), "48");
    EXPECT_EQ(gg.text(r, 5), "Heifer");
    for (int c : {10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22}) EXPECT_EQ(gg.text(r, c), "N/A") << c;
    EXPECT_EQ(gg.text(r, 16), "Devoid of Marbling, 22% Body Fat");

    EXPECT_EQ(edit(gg, r, 3, "Lactating Dairy Cow"), "taken");
    EXPECT_EQ(gg.text(r, 5), "Cow");
    EXPECT_EQ(gg.text(r, 10), "120");
    EXPECT_EQ(gg.text(r, 16), "N/A");
    EXPECT_EQ(gg.text(r, 20), "3.7");
    EXPECT_NE(gg.text(r, 18), "N/A");

    EXPECT_EQ(edit(gg, r, 3, "Replacement Heifer"), "taken");
    EXPECT_EQ(gg.text(r, 4), "30");
    EXPECT_EQ(gg.text(r, 5), "Heifer");
    EXPECT_EQ(gg.text(r, 11), "0");
    EXPECT_EQ(gg.text(r, 12), "0");
    EXPECT_EQ(gg.text(r, 18), "N/A");

    gg.setText(r, 7, "Dairy");
    EXPECT_EQ(edit(gg, r, 3, "Lactating Beef Cow"), "taken");
    EXPECT_EQ(gg.text(r, 7), "Beef");
    EXPECT_EQ(gg.text(r, 20), "3.7");
    EXPECT_EQ(gg.text(r, 19), "6");

    EXPECT_EQ(edit(gg, r, 3, "Dry Cow"), "taken");
    for (int c : {18, 19, 20, 21, 22}) EXPECT_EQ(gg.text(r, c), "N/A") << c;

    // The new type reaches the record only with Return, and its N/A cells are no complaint.
    w.addGroup("Other");
    w.sim.CurrentGroupName = "Other";
    w.p.returnPressed();
    EXPECT_EQ(cow.AnimalType, "Dry Cow");
    EXPECT_EQ(cow.MilkFat, 3.7f);
    EXPECT_TRUE(w.p.lastNotTaken().empty());
}

TEST(InputsGroupRules, DairyBreedTypeSetsTheAdditiveOfCowsOnly) {
    InputsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    w.addGroup("Dry", "Dry Cow").BreedType = "Beef";
    w.addGroup("Heifer", "Replacement Heifer").BreedType = "Beef";
    w.group("Dry").Additive = "Ionophore";
    w.group("Heifer").Additive = "Ionophore";
    w.p.open();
    EXPECT_EQ(edit(w.gg(), w.groupRow("Dry"), 7, "Dairy"), "taken");
    EXPECT_EQ(w.gg().text(w.groupRow("Dry"), 29), "None");
    EXPECT_EQ(edit(w.gg(), w.groupRow("Heifer"), 7, "Dairy"), "taken");
    EXPECT_EQ(w.gg().text(w.groupRow("Heifer"), 29), "Ionophore");
}

TEST(InputsGroupRules, ActivityFillsItsFourValues) {
    struct Case {
        bool metric;
        int16_t europe;
        const char* activity;
        const char* values;
        float flatMetres;  // what the record gets
    };
    const Case cases[] = {
        {false, 0, "Dry Lot, 50-100 sq.ft/hd", "15|9|3,281|3", 1000.05f},  // 3281 / 3.280839
        {false, 1, "Dry Lot, 50-100 sq.ft/hd", "15|9|3281|3", 1000.05f},
        {true, 0, "Continuous Grazing", "18|6|2,000|0", 2000},
        {true, 1, "Continuous Grazing", "18|6|2000|0", 2000},
        {true, 0, "Confinement Barn", "12|6|0|0", 0},
    };
    for (const Case& c : cases) {
        InputsWorld w;
        auto& g = w.group(w.sim.CurrentGroupName);
        g.BreedType = "Beef";
        g.AnimalType = "Growing/Finishing";
        w.sim.MetricUnits = c.metric;
        w.settings.EuropeSettings = c.europe;
        w.p.open();
        const int r = w.groupRow(g.Name);
        EXPECT_EQ(edit(w.gg(), r, 43, c.activity), "taken");
        const std::string got = w.gg().text(r, 44) + "|" + w.gg().text(r, 45) + "|" + w.gg().text(r, 46) + "|" +
                                w.gg().text(r, 47);
        EXPECT_EQ(got, c.values) << c.activity;
        // What the cells say is what the record gets.
        w.p.returnPressed();
        EXPECT_NEAR(g.FlatDistanceWalked, c.flatMetres, 0.01) << c.activity;
    }
}

TEST(InputsGroupRules, ConditionScoresFollowEachOther) {
    InputsWorld w;
    w.p.open();
    const int r = w.groupRow(w.sim.CurrentGroupName);
    EXPECT_EQ(edit(w.gg(), r, 23, "3"), "taken");
    EXPECT_EQ(w.gg().text(r, 24), "5.0");
    EXPECT_EQ(edit(w.gg(), r, 24, "7"), "taken");
    EXPECT_EQ(w.gg().text(r, 23), "4.0");
}

TEST(InputsGroupRules, CrossCopiesTheBreedIntoTheParents) {
    InputsWorld w;
    auto& g = w.group(w.sim.CurrentGroupName);
    g.Breed = "Hereford";
    g.DamBreed = "Jersey";
    w.p.open();
    const int r = w.groupRow(g.Name);
    EXPECT_EQ(edit(w.gg(), r, 9, "Straightbred"), "taken");
    EXPECT_EQ(w.gg().text(r, 25), "N/A");
    EXPECT_EQ(edit(w.gg(), r, 9, "3-Way Cross"), "taken");
    EXPECT_EQ(w.gg().text(r, 25) + "," + w.gg().text(r, 26) + "," + w.gg().text(r, 27) + "," + w.gg().text(r, 28),
              "Hereford,N/A,Hereford,Hereford");
    w.p.returnPressed();
    EXPECT_EQ(g.GrandsireBreed, "Hereford");
    EXPECT_EQ(g.DamBreed, "Jersey");
}

// ---------------------------------------------------------------- feed edit rules

TEST(InputsFeedRules, RangesListsAndTheConcentrateForagePair) {
    struct Case {
        int col;
        const char* typed;
        bool taken;
    };
    const Case cases[] = {
        {8, "1", true},        {8, "100", true},       {8, "0.5", false},     {8, "100.5", false},
        {11, "300", true},     {11, "626", false},     {9, "300", false},     {65, "1.2", false},
        {65, "1", true},       {55, "-1", false},      {55, "", false},       {55, "abc", false},
        {25, "1000000", true}, {28, "30", true},       {28, "31", false},     {3, "30000", true},
        {3, "30000.01", false}, {62, "500000", true},  {64, "500001", false}, {1, "Tropical Feed", true},
        {2, "12-3", true},
    };
    for (bool metric : {true, false})
        for (const Case& c : cases) {
            InputsWorld w;
            w.sim.MetricUnits = metric;
            w.p.open();
            EXPECT_EQ(edit(w.fg(), 1, c.col, c.typed), c.taken ? "taken" : "kept")
                << w.fg().text(0, c.col) << " " << c.typed;
        }
    InputsWorld w;
    w.p.open();
    auto& fg = w.fg();
    const std::string forage = fg.text(1, 5);
    EXPECT_EQ(edit(fg, 1, 4, "101"), "kept");
    EXPECT_EQ(fg.text(1, 5), forage);
    EXPECT_EQ(edit(fg, 1, 4, "70"), "taken");
    EXPECT_EQ(fg.text(1, 4) + " " + fg.text(1, 5), "70.00 30.00");
    EXPECT_EQ(edit(fg, 1, 5, "25"), "taken");
    EXPECT_EQ(fg.text(1, 4) + " " + fg.text(1, 5), "75.00 25.00");
    EXPECT_EQ(edit(fg, 1, 2, "12"), "taken");
    EXPECT_EQ(fg.text(1, 2), "12.00");
    EXPECT_EQ(edit(fg, 0, 3, "1"), "refused");
    EXPECT_EQ(edit(fg, 1, 0, "x"), "refused");

    fg.setCurrent(1, 1);
    ASSERT_TRUE(fg.beginEdit());
    EXPECT_EQ(fg.choices().size(), 9u);
    EXPECT_EQ(fg.choices()[6], "Tropical Feed");
    fg.cancelEdit();
    fg.setCurrent(1, 7);
    ASSERT_TRUE(fg.beginEdit());
    EXPECT_EQ(fg.choiceList(), "True|False");
    fg.cancelEdit();

    w.p.returnPressed();
    FeedClass& f = *w.sim.FeedsCollection.item(1);
    EXPECT_EQ(f.Conc, 75.0f);
    EXPECT_EQ(f.Forage, 25.0f);
    EXPECT_EQ(f.IntRefNum, "12.00");
}

// ---------------------------------------------------------------- the window's commands

TEST(InputsWindow, CancelAsksAndKeepsTheRecords) {
    InputsWorld w;
    const std::string before = snapshot(w.sim);
    w.p.open();
    const int r = w.groupRow(w.sim.CurrentGroupName);
    EXPECT_EQ(edit(w.gg(), r, 4, "33"), "taken");
    w.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(w.p.cancelPressed());
    EXPECT_EQ(w.prompts.lastMessage().text, "Exit without saving changes?");
    EXPECT_EQ(w.prompts.lastMessage().title, "Cancel Changes?");
    w.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(w.p.queryClose());
    EXPECT_EQ(snapshot(w.sim), before);
    EXPECT_EQ(w.refreshes, 0);
}

TEST(InputsWindow, ARequestWhileOpenKeepsTheEditsAndAfterClosingFillsAgain) {
    InputsWorld w;
    ASSERT_TRUE(w.p.request());
    const int r = w.groupRow(w.sim.CurrentGroupName);
    EXPECT_EQ(edit(w.gg(), r, 4, "33"), "taken");
    EXPECT_FALSE(w.p.request());
    EXPECT_EQ(w.gg().text(r, 4), "33");
    w.prompts.queueAnswer(ui::Answer::OK);
    ASSERT_TRUE(w.p.cancelPressed());
    EXPECT_TRUE(w.p.request());
    EXPECT_NE(w.gg().text(r, 4), "33");
}

TEST(InputsWindow, FontSizeChangeStoresTheEditsFirst) {
    InputsWorld w;
    auto& g = w.group(w.sim.CurrentGroupName);
    w.p.open();
    const int r = w.groupRow(g.Name);
    EXPECT_EQ(edit(w.gg(), r, 4, "33"), "taken");
    w.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(w.p.changeFontSize(14));
    EXPECT_EQ(w.gg().fontSize(), 10);
    EXPECT_EQ(w.gg().text(r, 4), "33");
    w.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(w.p.changeFontSize(14));
    EXPECT_EQ(w.prompts.lastMessage().text,
              "Warning :  The simulation data must be updated before changing the font size.  Continue?");
    EXPECT_EQ(w.gg().fontSize(), 14);
    EXPECT_EQ(w.fg().fontSize(), 14);
    EXPECT_EQ(g.Age, 33.0f);
    w.prompts.queueAnswer(ui::Answer::OK);
    EXPECT_TRUE(w.p.cancelPressed());
    EXPECT_EQ(g.Age, 33.0f);
}

TEST(InputsWindow, ReturnWaitsWhileAnOpenEditHoldsARefusedValue) {
    InputsWorld w;
    auto& g = w.group(w.sim.CurrentGroupName);
    const float age = g.Age;
    w.p.open();
    const int r = w.groupRow(g.Name);
    EXPECT_EQ(edit(w.gg(), r, 6, "600"), "taken");
    w.gg().setCurrent(r, 4);
    ASSERT_TRUE(w.gg().beginEdit());
    w.gg().setEditText("151");
    EXPECT_FALSE(w.p.returnPressed());
    EXPECT_TRUE(w.gg().editing());
    EXPECT_EQ(w.gg().editText(), "151");
    EXPECT_EQ(w.gg().refusal(), w.gg().text(0, 4) + " 151 is above 150, the most it may be.");
    // A font size asks nothing while the entry stands refused.
    const size_t asked = w.prompts.messages().size();
    EXPECT_FALSE(w.p.changeFontSize(14));
    EXPECT_EQ(w.prompts.messages().size(), asked);
    EXPECT_TRUE(w.gg().editing());
    EXPECT_EQ(g.Age, age);
    EXPECT_NE(g.SBW, 600.0f);
    EXPECT_EQ(w.refreshes, 0);
    w.gg().setEditText("15");
    EXPECT_TRUE(w.p.returnPressed());
    EXPECT_EQ(g.Age, 15.0f);
    EXPECT_EQ(g.SBW, 600.0f);
}

// Each refusal says why: the value, its column and the limit it crosses, or that it is no number.
TEST(InputsWindow, RefusalsSayWhy) {
    InputsWorld w;
    w.p.open();
    const int r = w.groupRow(w.sim.CurrentGroupName);
    const struct {
        grid::Grid& g;
        int row, col;
        const char* typed;
        std::string why;
    } cases[] = {
        {w.gg(), r, 1, "99999", w.gg().text(0, 1) + " 99999 is above 5000, the most it may be."},
        {w.gg(), r, 1, "lots", w.gg().text(0, 1) + " \"lots\" is not a number."},
        {w.gg(), r, 33, "-31", w.gg().text(0, 33) + " -31 is below -30, the least it may be."},
        {w.fg(), 1, 3, "abc", w.fg().text(0, 3) + " \"abc\" is not a number."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        k.g.setCurrent(k.row, k.col);
        ASSERT_TRUE(k.g.beginEdit(k.typed));
        EXPECT_NE(k.g.commitEdit(), grid::Verdict::Accept);
        EXPECT_EQ(k.g.refusal(), k.why);
        k.g.cancelEdit();
    }
}

// The texts every grid and box reads alike, with the decimal-comma option off and on: a feed's
// Cost, and a group's Flat Distance (shown without decimals, so a number it would round shows
// whole, as it is kept).
TEST(InputsWindow, TypedNumbersAreReadAsEveryGridReadsThem) {
    for (const bool europe : {false, true}) {
        for (const auto& c : vesk::editors::testing::kTypedCosts) {
            SCOPED_TRACE(std::string(c.typed) + (europe ? " option on" : " option off"));
            InputsWorld w;
            w.sim.MetricUnits = true;
            w.settings.EuropeSettings = europe ? 1 : 0;
            w.p.open();
            int cost = 1;
            while (cost < w.fg().cols() && w.fg().text(0, cost) != "Cost ($/Metric Ton)") ++cost;
            ASSERT_LT(cost, w.fg().cols());
            FeedClass& feed = *w.sim.findFeed(w.fg().text(1, 0));
            feed.Cost = 100;
            const char* shown = europe ? c.on : c.off;
            w.fg().setCurrent(1, cost);
            ASSERT_TRUE(w.fg().beginEdit(c.typed));
            if (!shown) {
                EXPECT_NE(w.fg().commitEdit(), grid::Verdict::Accept);
                EXPECT_EQ(w.fg().refusal(), vesk::editors::testing::separatorRefusal(c.typed, europe));
                w.fg().cancelEdit();
                continue;
            }
            ASSERT_EQ(w.fg().commitEdit(), grid::Verdict::Accept);
            EXPECT_EQ(w.fg().text(1, cost), shown);
            ASSERT_TRUE(w.p.returnPressed());
            EXPECT_EQ(feed.Cost, europe ? c.onValue : c.offValue);
        }
    }
    for (const bool europe : {false, true}) {
        InputsWorld w;
        w.sim.MetricUnits = true;
        w.settings.EuropeSettings = europe ? 1 : 0;
        w.p.open();
        auto& g = w.group(w.sim.CurrentGroupName);
        const int r = w.groupRow(g.Name);
        ASSERT_EQ(w.gg().text(0, 46), "Flat Distance (m)");
        EXPECT_EQ(edit(w.gg(), r, 46, "1.250"), "taken");
        EXPECT_EQ(w.gg().text(r, 46), europe ? "1250" : "1.25");
        EXPECT_EQ(edit(w.gg(), r, 46, "1 200"), "taken");
        EXPECT_EQ(w.gg().text(r, 46), "1200");
        EXPECT_EQ(edit(w.gg(), r, 46, "1,200"), "taken");
        EXPECT_EQ(w.gg().text(r, 46), europe ? "1,2" : "1200");
        w.gg().setCurrent(r, 46);
        ASSERT_TRUE(w.gg().beginEdit("1 20"));
        EXPECT_NE(w.gg().commitEdit(), grid::Verdict::Accept);
        EXPECT_EQ(w.gg().refusal(), vesk::editors::testing::separatorRefusal("1 20", europe));
        w.gg().cancelEdit();
        EXPECT_EQ(edit(w.gg(), r, 46, "2,5"), europe ? "taken" : "kept");
        ASSERT_TRUE(w.p.returnPressed());
        EXPECT_FLOAT_EQ(g.FlatDistanceWalked, europe ? 2.5f : 1200);
    }
}

// Return reads each cell in the units the window shows, whatever the View menu says by then.
TEST(InputsWindow, ReturnReadsTheUnitsTheWindowWasFilledIn) {
    InputsWorld w;
    w.sim.MetricUnits = true;
    FeedClass& feed = *w.sim.FeedsCollection.item(1);
    w.p.open();
    ASSERT_EQ(edit(w.fg(), 1, kCostRow, "250"), "taken");
    w.sim.MetricUnits = false;
    ASSERT_TRUE(w.p.returnPressed());
    EXPECT_FLOAT_EQ(feed.Cost, 250) << "read in the $/metric ton the window shows";
}

// An edit goes into the group or feed its row or column was filled from, under whatever name it has
// by Return; typed for a record the simulation no longer holds (removed, or its simulation replaced
// by another file's, even one naming its records alike), it goes into no other record and is told.
TEST(InputsWindow, AnEditGoesIntoTheRecordItWasTypedForOrIsTold) {
    enum Meanwhile { Nothing, GroupRenamed, GroupReplacedByNamesake, FeedRenamed, FeedRemoved, SimulationReplaced };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        std::vector<std::string> told;  // the records the message names as gone
    } cases[] = {
        {"nothing", Nothing, {}},
        {"the group renamed", GroupRenamed, {}},
        {"the group deleted, another of its name made", GroupReplacedByNamesake, {"Lact"}},
        {"the feed renamed", FeedRenamed, {}},
        {"the feed removed", FeedRemoved, {"Lact", "Pit Silage"}},
        {"another simulation loaded", SimulationReplaced, {"Lact", "Pit Silage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputsWorld w;
        w.sim.MetricUnits = true;
        w.sim.DryMatterBasis = true;
        AnimalGroupClass& lact = w.addGroup("Lact");
        AnimalGroupClass& other = w.addGroup("Other");
        lact.Temp = 12;
        other.Temp = 12;
        FeedClass& silage = *w.sim.FeedsCollection.item(1);
        silage.FeedName = "Pit Silage";
        w.sim.FeedsCollection = [&] {
            FeedCollection feeds;
            for (const auto& f : w.sim.FeedsCollection) feeds.add(f, f->FeedName);
            return feeds;
        }();
        for (const auto& g : w.sim.AnimalGroupsCollection) w.sim.alignRation(*g);
        silage.Cost = 100;
        w.p.open();
        const int row = w.groupRow("Lact");
        ASSERT_EQ(w.gg().text(0, 33), "Current Temp. (deg C)");
        ASSERT_EQ(edit(w.gg(), row, 33, "21.37"), "taken");
        const int qty = w.feedCol("Pit Silage");
        ASSERT_GT(qty, 0);
        ASSERT_EQ(edit(w.gg(), row, qty, "3.5"), "taken");
        ASSERT_EQ(edit(w.fg(), w.feedRow("Pit Silage"), kCostRow, "123"), "taken");

        std::shared_ptr<AnimalGroupClass> kept = *w.sim.AnimalGroupsCollection.find("Lact");
        std::shared_ptr<FeedClass> keptFeed = *w.sim.FeedsCollection.find("Pit Silage");
        switch (c.meanwhile) {
            case Nothing: break;
            case GroupRenamed:
                w.sim.AnimalGroupsCollection.remove("Lact");
                kept->Name = "Lactating";
                w.sim.AnimalGroupsCollection.add(kept, kept->Name);
                break;
            case GroupReplacedByNamesake: {
                w.sim.AnimalGroupsCollection.remove("Lact");
                auto twin = std::make_shared<AnimalGroupClass>(*kept);
                w.sim.AnimalGroupsCollection.add(twin, twin->Name);
                break;
            }
            case FeedRenamed: RenameFeed(w.sim, "Pit Silage", "Bunker Silage"); break;
            case FeedRemoved: w.sim.removeFeed("Pit Silage"); break;
            case SimulationReplaced: {
                // As a file read: records of the same names, none of them the ones shown.
                AnimalGroupCollection groups;
                for (const auto& g : w.sim.AnimalGroupsCollection) groups.add(std::make_shared<AnimalGroupClass>(*g), g->Name);
                FeedCollection feeds;
                for (const auto& f : w.sim.FeedsCollection) feeds.add(std::make_shared<FeedClass>(*f), f->FeedName);
                w.sim.AnimalGroupsCollection = std::move(groups);
                w.sim.FeedsCollection = std::move(feeds);
                break;
            }
        }
        const std::string before = snapshot(w.sim);
        w.prompts.clearRecord();
        ASSERT_TRUE(w.p.returnPressed());

        // What the simulation now holds: each edit in its own record, or nowhere.
        AnimalGroupClass* lactNow = c.meanwhile == GroupRenamed ? w.sim.findGroup("Lactating") : w.sim.findGroup("Lact");
        ASSERT_NE(lactNow, nullptr);
        FeedClass* feedNow = w.sim.findFeed(c.meanwhile == FeedRenamed ? "Bunker Silage" : "Pit Silage");
        const bool groupGone = c.meanwhile == GroupReplacedByNamesake || c.meanwhile == SimulationReplaced;
        const bool feedGone = c.meanwhile == FeedRemoved || c.meanwhile == SimulationReplaced;
        EXPECT_FLOAT_EQ(lactNow->Temp, groupGone ? 12 : 21.37f);
        EXPECT_FLOAT_EQ(w.sim.findGroup("Other")->Temp, 12);
        if (feedNow) {
            EXPECT_FLOAT_EQ(feedNow->Cost, feedGone ? 100 : 123);
            const float* q = lactNow->QtyFed.find(feedNow->FeedName);
            ASSERT_NE(q, nullptr);
            EXPECT_FLOAT_EQ(*q, groupGone || feedGone ? 0 : 3.5f);
        }
        if (groupGone) {
            EXPECT_FLOAT_EQ(kept->Temp, 12) << "the record shown is out of the simulation: nothing to write";
        }
        if (c.meanwhile == Nothing) {
            EXPECT_NE(snapshot(w.sim), before);
        }

        std::vector<std::string> told;
        for (const NotTaken& n : w.p.lastNotTaken()) {
            EXPECT_TRUE(n.gone) << n.record << " " << n.header;
            told.push_back(n.record);
        }
        EXPECT_EQ(told, c.told);
        if (c.told.empty()) {
            EXPECT_TRUE(w.prompts.messages().empty()) << w.prompts.lastMessage().text;
        } else {
            ASSERT_EQ(w.prompts.messages().size(), 1u);
            const std::string& said = w.prompts.lastMessage().text;
            EXPECT_NE(said.find("no longer in the simulation"), std::string::npos) << said;
            for (const std::string& name : c.told) EXPECT_NE(said.find(name), std::string::npos) << said;
        }
    }
}

TEST(InputsWindow, ReturnRunsTheCurrentGroupOnly) {
    InputsWorld w;
    auto& current = w.group(w.sim.CurrentGroupName);
    auto& other = w.addGroup("Other");
    current.TotalDMFed = -1;
    other.TotalDMFed = -1;
    w.feed(current, w.standardRation());
    w.p.open();
    w.p.returnPressed();
    EXPECT_GT(current.TotalDMFed, 0);
    EXPECT_EQ(other.TotalDMFed, -1);
    EXPECT_EQ(w.refreshes, 1);
}

}  // namespace
}  // namespace vesk::editors
