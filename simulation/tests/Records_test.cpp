#include <gtest/gtest.h>

#include <set>
#include <string>

#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

using namespace vesk;

TEST(Records, NewRecordsAreEmpty) {
    AnimalGroupClass g;
    EXPECT_EQ(g.SBW, 0.0f);
    EXPECT_EQ(g.NumberInGroup, 0);
    EXPECT_TRUE(g.Name.empty());
    EXPECT_FALSE(g.StormExposure);
    EXPECT_TRUE(g.QtyFed.empty());
    EXPECT_FALSE(g.Bat_FeedsList_x.dimensioned());
    FeedClass f;
    for (const auto& field : feedFields()) EXPECT_EQ(field.number(f), 0.0) << field.name;
}

TEST(Records, FieldTablesNameEveryFieldOnceAndPointAtIt) {
    struct Table {
        const char* what;
        size_t size;
        size_t expected;
    };
    const Table tables[] = {{"group inputs", animalGroupInputFields().size(), 77},
                            {"batch", animalGroupBatchFields().size(), 16},
                            {"bounds", animalGroupBoundFields().size(), 22},
                            {"feed", feedFields().size(), 103}};
    for (const auto& t : tables) EXPECT_EQ(t.size, t.expected) << t.what;

    std::set<std::string> names;
    for (const auto& f : animalGroupInputFields())
        EXPECT_TRUE(names.insert(std::string(f.name)).second) << f.name;
    names.clear();
    for (const auto& f : feedFields()) EXPECT_TRUE(names.insert(std::string(f.name)).second) << f.name;

    EXPECT_EQ(feedFields().front().name, "FeedName");
    EXPECT_EQ(feedFields().back().name, "IsoButyric");
    EXPECT_EQ(animalGroupInputFields().front().name, "Name");
    EXPECT_EQ(animalGroupInputFields()[51].name, "SlopedDistanceWalked");
}

TEST(Records, FieldTableReadsAndWritesTheNamedMemberWithItsKind) {
    AnimalGroupClass g;
    const auto* sbw = findField(animalGroupInputFields(), "sbw");
    ASSERT_NE(sbw, nullptr);
    EXPECT_EQ(sbw->kind(), FieldKind::Single);
    sbw->single(g) = 635;
    EXPECT_EQ(g.SBW, 635.0f);

    const auto* days = findField(animalGroupInputFields(), "DaysPregnant");
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->kind(), FieldKind::Integer);
    const auto* storm = findField(animalGroupInputFields(), "StormExposure");
    EXPECT_EQ(storm->kind(), FieldKind::Boolean);
    storm->boolean(g) = true;
    EXPECT_EQ(storm->number(g), -1.0);
    EXPECT_EQ(findField(animalGroupBatchFields(), "Bat_BatchSize")->kind(), FieldKind::Long);
    EXPECT_EQ(findField(feedFields(), "s")->kind(), FieldKind::Single);
    EXPECT_EQ(findField(feedFields(), "Nope"), nullptr);

    FeedClass a, b;
    a.FeedName = "Hay";
    a.VitEBio = 0.5f;
    a.HomeGrown = true;
    copyFields(feedFields(), a, b);
    EXPECT_EQ(b.FeedName, "Hay");
    EXPECT_EQ(b.VitEBio, 0.5f);
    EXPECT_TRUE(b.HomeGrown);
}

TEST(Records, MixComponentsAreTheFeedsOfTheSimulation) {
    Simulation sim;
    auto hay = std::make_shared<FeedClass>();
    hay->FeedName = "Hay";
    sim.FeedsCollection.add(hay, hay->FeedName);
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "TMR";
    mix->MixFeeds.add(hay, hay->FeedName);
    sim.MixesCollection.add(mix, mix->MixName);
    sim.findMix("tmr")->MixFeeds.item("HAY")->DM = 87;
    EXPECT_EQ(sim.findFeed("hay")->DM, 87.0f);
    EXPECT_EQ(sim.findGroup("x"), nullptr);
}

TEST(ProgramSettingsDefaults, StandardValues) {
    ProgramSettings s;
    s.ShowAdvancedOptions = true;
    s.MainWindowWidth = 14000;
    applyStandardSettings(s, "/home/u/Documents");
    EXPECT_TRUE(s.AutoSaveOnExit);
    EXPECT_EQ(s.CurrentScreenName, "Parameters");
    EXPECT_EQ(s.ReservedSetting1, "N/A");
    EXPECT_EQ(s.SummaryResultItems[5], "Predicted Dry Matter Intake");
    EXPECT_EQ(s.SummaryResultItems[4], "");
    EXPECT_EQ(s.FooterChoices[1], "Disclaimer");
    EXPECT_EQ(s.NumFeedLibraries, 4);
    ASSERT_EQ(s.FeedLibraries.size(), 4u);
    EXPECT_EQ(s.FeedLibraries[2].LibraryFileName, "Pelto - Osk Feed Library.sqlite");
    EXPECT_EQ(s.FeedLibraries[3].LibraryFilePath, "/home/u/Documents/Kelmor/Vesk Files/Feed Libraries");
    for (const auto& row : s.FeedLibraries) EXPECT_TRUE(row.LibraryPassword.empty());
    EXPECT_EQ(s.CurrentFeedLibrary.LibraryName, "Pelto Feed Library");
    EXPECT_EQ(s.YG_FC, 0.4f);
    EXPECT_TRUE(s.NegRumBalAdj);
    EXPECT_FALSE(s.PrtB3Adjust);
    // Left as they were.
    EXPECT_TRUE(s.ShowAdvancedOptions);
    EXPECT_EQ(s.MainWindowWidth, 14000);
    EXPECT_EQ(standardSimulationFolder("/d"), "/d/Kelmor/Vesk Files/Simulations");
}

namespace {
std::shared_ptr<FeedClass> makeFeed(const std::string& name, bool mixComponent = false) {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    f->MixFeed = mixComponent;
    return f;
}
std::vector<std::string> keys(const basic::KeyedCollection<float>& c) {
    std::vector<std::string> out;
    for (int i = 1; i <= c.count(); ++i) out.push_back(c.keyAt(i));
    return out;
}
}  // namespace

TEST(SimulationFeeds, OrdinaryFeedsStayBeforeMixComponentsAndRationsFollow) {
    Simulation sim;
    auto g = std::make_shared<AnimalGroupClass>();
    g->Name = "Cows";
    sim.AnimalGroupsCollection.add(g, "Cows");
    sim.addFeed(makeFeed("Hay"));
    sim.addFeed(makeFeed("Premix A", true));
    g->QtyFed.item("Premix A") = 0.5f;
    sim.addFeed(makeFeed("Corn"));
    sim.addFeed(makeFeed("Premix B", true));
    std::vector<std::string> feedOrder;
    for (const auto& f : sim.FeedsCollection) feedOrder.push_back(f->FeedName);
    const std::vector<std::string> expected{"Hay", "Corn", "Premix A", "Premix B"};
    EXPECT_EQ(feedOrder, expected);
    EXPECT_EQ(keys(g->QtyFed), expected);
    EXPECT_EQ(g->QtyFed.item("premix a"), 0.5f);
    EXPECT_EQ(g->QtyFed.item("Corn"), 0.0f);

    EXPECT_THROW(sim.addFeed(makeFeed("HAY")), basic::VbError);
    EXPECT_EQ(sim.FeedsCollection.count(), 4);
    EXPECT_EQ(g->QtyFed.count(), 4);

    sim.removeFeed("corn");
    EXPECT_EQ(keys(g->QtyFed), (std::vector<std::string>{"Hay", "Premix A", "Premix B"}));
    EXPECT_THROW(sim.removeFeed("Corn"), basic::VbError);

    // Named by the feed's own record, whose name goes with it: every ration still loses it.
    sim.removeFeed(sim.FeedsCollection.item(1)->FeedName);
    EXPECT_EQ(keys(g->QtyFed), (std::vector<std::string>{"Premix A", "Premix B"}));
}

TEST(SimulationFeeds, AlignRationKeepsKnownQuantitiesInFeedOrder) {
    Simulation sim;
    sim.addFeed(makeFeed("Hay"));
    sim.addFeed(makeFeed("Corn"));
    AnimalGroupClass g;
    g.QtyFed.add(3.0f, "corn");
    g.QtyFed.add(1.0f, "Straw");
    sim.alignRation(g);
    EXPECT_EQ(keys(g.QtyFed), (std::vector<std::string>{"Hay", "Corn"}));
    EXPECT_EQ(g.QtyFed.item("Hay"), 0.0f);
    EXPECT_EQ(g.QtyFed.item("Corn"), 3.0f);
}

TEST(Records, ResultArraysAreEmptyUntilTheFirstRun) {
    AnimalGroupClass g;
    EXPECT_FALSE(g.MinIntake_x.dimensioned());
    EXPECT_FALSE(g.MinUnits_x.dimensioned());
}
