// Mixes defined from and decomposed into the ration, and the group's Min/Vit feed: the feeds,
// every group's ration and the refusals.

#include <gtest/gtest.h>

#include <cmath>

#include "GroupsFixture.h"

namespace vesk::editors {
namespace {

using testing::GroupsWorld;

struct MixWorld : GroupsWorld {
    AnimalGroupClass* cows = nullptr;
    AnimalGroupClass* others = nullptr;
    MixWorld() {
        others = &addGroup("Others");
        feed(*others, {{"Corn Silage", 5}, {"Ground Corn", 1}});
        cows = &addGroup("Cows");
        feed(*cows, {{"Corn Silage", 6}, {"Ground Corn", 4}, {"Soybean Meal 48", 1}});
        sim.CurrentGroupName = "Cows";
        settings.CurrentInputsTab = 3;
        screen.SetUpInputs();
    }
    void highlight(const char* name) { screen.grdRation_MouseUp(rowOf(name), 0); }
    // Define Mix over the named rows with the given name answer(s).
    void defineMix(std::initializer_list<const char*> rows, std::initializer_list<const char*> answers) {
        screen.cmdCreateMix_Click();
        for (const char* r : rows) highlight(r);
        for (const char* a : answers) prompts.queueInput(std::string(a));
        screen.cmdCreateMix_Click();
    }
};

TEST(DefineMix, MovesTheHighlightedFeedsOntoANewMix) {
    MixWorld w;
    w.screen.cmdCreateMix_Click();
    EXPECT_EQ(w.prompts.lastMessage().text,
              "Highlight the feeds you wish to comprise your mix, then click this button again.");
    EXPECT_EQ(w.screen.cmdCreateMixCaption, "Create Mix");
    EXPECT_FALSE(w.screen.cmdDecomposeMixVisible);
    w.highlight("Corn Silage");
    w.highlight("Ground Corn");
    w.highlight("Grass Hay");
    w.highlight("Grass Hay");  // toggled off again
    w.prompts.queueInput(std::string("TMR"));
    w.screen.cmdCreateMix_Click();

    const MixClass* mix = w.sim.findMix("TMR");
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->NumMixFds, 2);
    EXPECT_FLOAT_EQ(mix->MixTotal, 10);
    const FeedClass* silage = w.sim.findFeed("TMR - Corn Silage (M)");
    ASSERT_NE(silage, nullptr);
    EXPECT_TRUE(silage->MixFeed);
    EXPECT_EQ(silage->MixName, "TMR");
    EXPECT_FLOAT_EQ(silage->MixPercent, 0.6f);
    // As fed: 6 / 0.33 and 4 / 0.88 of the as-fed total.
    const double a1 = 6 / 0.33, a2 = 4 / 0.88;
    EXPECT_NEAR(silage->MixAFPercent, a1 / (a1 + a2), 1e-5);
    EXPECT_EQ(silage->DM, 33);
    EXPECT_EQ(w.cows->QtyFed.item("Corn Silage"), 0);
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("TMR - Corn Silage (M)"), 6);
    EXPECT_EQ(w.others->QtyFed.item("TMR - Corn Silage (M)"), 0);
    EXPECT_EQ(w.others->QtyFed.item("Corn Silage"), 5);
    EXPECT_TRUE(w.rationsAligned());
    EXPECT_EQ(w.screen.grid.text(w.rowOf("TMR"), 1), "10.000");
    EXPECT_FLOAT_EQ(w.cows->TotalDMFed, 11);
    EXPECT_EQ(w.screen.cmdCreateMixCaption, "Define Mix");
    EXPECT_FALSE(w.screen.grid.highlighted(w.rowOf("Corn Silage")));
}

// Rows chosen by keys (Shift+Space toggles the current row, Shift+Down adds the row left and the
// row reached) are the highlights a click on the names makes; only feed rows take them, and
// only while a mix is being defined.
TEST(DefineMix, RowsChosenByKeysAreTheHighlightedFeeds) {
    MixWorld w;
    grid::Grid& g = w.screen.grid.model();
    g.setCurrent(w.rowOf("Corn Silage"), 1);
    g.selectCurrentRow();
    EXPECT_FALSE(w.screen.grid.highlighted(w.rowOf("Corn Silage"))) << "not defining a mix";
    w.screen.cmdCreateMix_Click();
    g.setCurrent(w.rowOf("Grass Hay"), 1);
    g.selectCurrentRow();
    g.selectCurrentRow();  // toggled off again
    g.setCurrent(w.rowOf("Corn Silage"), 1);
    g.selectCurrentRow();
    g.setCurrent(w.rowOf("Ground Corn"), 1);
    ASSERT_EQ(w.rowOf("Soybean Meal 48"), w.rowOf("Ground Corn") + 1);
    g.extendRowSelection(grid::Move::Down);
    g.extendRowSelection(grid::Move::Up);  // adds, never clears
    for (const char* name : {"Corn Silage", "Ground Corn", "Soybean Meal 48"})
        EXPECT_TRUE(w.screen.grid.highlighted(w.rowOf(name))) << name;
    EXPECT_FALSE(w.screen.grid.highlighted(w.rowOf("Grass Hay")));
    g.setCurrent(w.rowOf("Totals"), 1);
    g.selectCurrentRow();
    EXPECT_FALSE(w.screen.grid.highlighted(w.rowOf("Totals")));
    w.prompts.queueInput(std::string("TMR"));
    w.screen.cmdCreateMix_Click();
    const MixClass* mix = w.sim.findMix("TMR");
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->NumMixFds, 3);
    EXPECT_FLOAT_EQ(mix->MixTotal, 11);
}

TEST(DefineMix, NamesAreAskedAgainOrMadeUnique) {
    MixWorld w;
    w.defineMix({"Corn Silage"}, {"12", "1.5", "TMR"});
    EXPECT_EQ(w.prompts.lastMessage().title, "Invalid Mix Name");
    ASSERT_NE(w.sim.findMix("TMR"), nullptr);
    EXPECT_FLOAT_EQ(w.sim.findFeed("TMR - Corn Silage (M)")->MixPercent, 1);
    EXPECT_FLOAT_EQ(w.sim.findFeed("TMR - Corn Silage (M)")->MixAFPercent, 1);
    w.defineMix({"Ground Corn"}, {"TMR"});
    ASSERT_NE(w.sim.findMix("TMR #2"), nullptr);
    w.defineMix({"Soybean Meal 48"}, {"TMR"});
    ASSERT_NE(w.sim.findMix("TMR #3"), nullptr);
    EXPECT_TRUE(w.rationsAligned());
}

TEST(DefineMix, Refusals) {
    MixWorld w;
    w.defineMix({}, {});
    EXPECT_EQ(w.prompts.lastMessage().text, "No feeds were selected to comprise the mix.");
    w.defineMix({"Grass Hay", "Beet Pulp"}, {"Zero"});
    EXPECT_EQ(w.prompts.lastMessage().title, "Mix Feeds Total Zero");
    EXPECT_EQ(w.sim.findMix("Zero"), nullptr);
    w.defineMix({"Corn Silage"}, {""});  // cancelled
    EXPECT_EQ(w.sim.MixesCollection.count(), 0);

    // A feed that joined a mix through the feed library carries only " (M)".
    w.addMix("Old", {{"Ground Corn", 1}});
    w.sim.FeedsCollection.remove("Old - Ground Corn (M)");
    auto c = std::make_shared<FeedClass>(*w.sim.findFeed("Ground Corn"));
    c->FeedName = "Ground Corn (M)";
    c->MixFeed = true;
    w.sim.findMix("Old")->MixFeeds.clear();
    w.sim.findMix("Old")->MixFeeds.add(c, c->FeedName);
    w.sim.addFeed(c);
    for (const auto& g : w.sim.AnimalGroupsCollection) w.sim.alignRation(*g);
    w.screen.FillRationInput(*w.cows);
    w.defineMix({"Ground Corn"}, {"New"});
    EXPECT_EQ(w.prompts.lastMessage().title, "Create Mix Canceled");
    EXPECT_EQ(w.prompts.lastMessage().text, "'Ground Corn' is already in 'Old'");
    EXPECT_EQ(w.sim.findMix("New"), nullptr);
}

TEST(DefineMix, EnglishAsFedAmounts) {
    MixWorld w;
    w.setMetric(false);
    w.sim.DryMatterBasis = false;
    w.screen.FillRationInput(*w.cows);
    w.screen.editCell(w.rowOf("Alfalfa Haylage"), 1, "10");  // 10 lb as fed, 40 % DM
    w.screen.editCell(w.rowOf("Ground Corn"), 1, "0");
    w.defineMix({"Alfalfa Haylage"}, {"Hay"});
    const MixClass* mix = w.sim.findMix("Hay");
    ASSERT_NE(mix, nullptr);
    EXPECT_NEAR(mix->MixTotal, 4 / 2.20462, 1e-4);
}

TEST(DecomposeMix, QuantitiesGoBackToTheirFeedsInEveryGroup) {
    MixWorld w;
    w.defineMix({"Corn Silage", "Ground Corn"}, {"TMR"});
    // The other group eats the mix too.
    w.others->QtyFed.item("TMR - Corn Silage (M)") = 3;
    w.others->QtyFed.item("TMR - Ground Corn (M)") = 2;

    w.screen.cmdDecomposeMix_Click();
    EXPECT_EQ(w.prompts.lastMessage().title, "Decompose Mix");
    EXPECT_FALSE(w.screen.cmdCreateMixVisible);
    const int mixRow = w.rowOf("TMR");
    w.screen.grdRation_MouseUp(mixRow, 1);        // quantity column: nothing
    w.screen.grdRation_MouseUp(mixRow, 0, false);  // right button: nothing
    EXPECT_FALSE(w.screen.grid.highlighted(mixRow));
    w.screen.grdRation_MouseUp(mixRow, 0);
    EXPECT_TRUE(w.screen.MixRowHighlighted);
    w.screen.cmdDecomposeMix_Click();

    EXPECT_EQ(w.sim.MixesCollection.count(), 0);
    EXPECT_EQ(w.sim.findFeed("TMR - Corn Silage (M)"), nullptr);
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("Corn Silage"), 6);
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("Ground Corn"), 4);
    EXPECT_FLOAT_EQ(w.others->QtyFed.item("Corn Silage"), 8);
    EXPECT_FLOAT_EQ(w.others->QtyFed.item("Ground Corn"), 3);
    EXPECT_TRUE(w.rationsAligned());
    EXPECT_TRUE(w.screen.cmdCreateMixVisible);
}

TEST(DecomposeMix, ComponentWithoutItsFeedBecomesAnOrdinaryFeed) {
    MixWorld w;
    w.addMix("TMR", {{"Grass Hay", 0.5f}, {"Beet Pulp", 0.5f}});
    w.sim.removeFeed("Grass Hay");
    w.sim.removeFeed("Beet Pulp");
    w.others->QtyFed.item("TMR - Grass Hay (M)") = 2;
    w.screen.FillRationInput(*w.cows);
    w.screen.cmdDecomposeMix_Click();
    w.screen.grdRation_MouseUp(w.rowOf("TMR"), 0);
    w.screen.cmdDecomposeMix_Click();
    const FeedClass* hay = w.sim.findFeed("Grass Hay");
    ASSERT_NE(hay, nullptr);
    EXPECT_FALSE(hay->MixFeed);
    // After the last ordinary feed, the second after the first.
    const int n = w.sim.FeedsCollection.count();
    EXPECT_EQ(w.sim.FeedsCollection.item(n - 1)->FeedName, "Grass Hay");
    EXPECT_EQ(w.sim.FeedsCollection.item(n)->FeedName, "Beet Pulp");
    EXPECT_FLOAT_EQ(w.others->QtyFed.item("Grass Hay"), 2);
    EXPECT_TRUE(w.rationsAligned());
}

// A mix file made elsewhere may name its components without the " (M)" ending: taken back into the
// ration they keep their whole names.
TEST(DecomposeMix, ComponentsNamedWithoutTheMixEndingKeepTheirNames) {
    MixWorld w;
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "TMR";
    for (const char* name : {"Grass Hay", "Beet Pulp"}) {
        auto c = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item(name));
        w.sim.removeFeed(name);
        c->MixName = "TMR";
        c->MixFeed = true;
        c->MixPercent = c->MixAFPercent = 0.5f;
        w.sim.addFeed(c);
        mix->MixFeeds.add(c, c->FeedName);
        ++mix->NumMixFds;
    }
    w.sim.MixesCollection.add(mix, "TMR");
    w.sim.NumMixes = 1;
    w.others->QtyFed.item("Grass Hay") = 2;
    w.screen.FillRationInput(*w.cows);
    w.screen.cmdDecomposeMix_Click();
    w.screen.grdRation_MouseUp(w.rowOf("TMR"), 0);
    w.screen.cmdDecomposeMix_Click();
    for (const char* name : {"Grass Hay", "Beet Pulp"}) {
        const FeedClass* feed = w.sim.findFeed(name);
        ASSERT_NE(feed, nullptr) << name;
        EXPECT_FALSE(feed->MixFeed) << name;
    }
    EXPECT_EQ(w.sim.findFeed("Grass"), nullptr);
    EXPECT_FLOAT_EQ(w.others->QtyFed.item("Grass Hay"), 2);
    EXPECT_TRUE(w.rationsAligned());
}

TEST(DecomposeMix, MixOfTheOnlyFeedsGoesToTheFrontAndMergesCaseBlind) {
    GroupsWorld w;
    w.sim.AnimalGroupsCollection.clear();
    w.removeAllFeeds();
    const FeedCollection all = vesk::testing::loadFeeds();
    w.sim.addFeed(all.item("Corn Silage"));
    w.sim.addFeed(all.item("Ground Corn"));
    auto& g = w.addGroup("Cows", "Lactating Dairy Cow", false);
    w.addMix("TMR", {{"Corn Silage", 0.5f}, {"Ground Corn", 0.5f}});
    w.sim.findFeed("TMR - Ground Corn (M)")->FeedName = "TMR - ground corn (M)";
    // The feeds the mix was made of are gone but for one, spelt otherwise.
    w.sim.removeFeed("Corn Silage");
    for (const auto& grp : w.sim.AnimalGroupsCollection) w.sim.alignRation(*grp);
    w.sim.CurrentGroupName = "Cows";
    w.settings.CurrentInputsTab = 3;
    w.screen.SetUpInputs();
    ASSERT_EQ(w.screen.feedRows(), 1);
    w.screen.editCell(w.rowOf("TMR"), 1, "10");
    w.screen.editCell(w.rowOf("Ground Corn"), 1, "1");
    w.screen.cmdDecomposeMix_Click();
    w.screen.grdRation_MouseUp(w.rowOf("TMR"), 0);
    w.screen.cmdDecomposeMix_Click();
    EXPECT_FLOAT_EQ(g.QtyFed.item("Ground Corn"), 6);
    EXPECT_FLOAT_EQ(g.QtyFed.item("Corn Silage"), 5);
    EXPECT_EQ(w.sim.FeedsCollection.count(), 2);
    EXPECT_TRUE(w.rationsAligned());
}

TEST(DecomposeMix, NothingToDecompose) {
    MixWorld w;
    w.screen.cmdDecomposeMix_Click();
    EXPECT_EQ(w.prompts.lastMessage().text, "There are no mixes in this ration to decompose.");
    EXPECT_FALSE(w.screen.DecomposingMix);
}

// ---- Min/Vit feed ----

TEST(MinVitFeed, CoversTheShortfallsAtTheAmountGiven) {
    MixWorld w;
    w.cows->AnimalType = "Lactating Beef Cow";
    w.cows->BreedType = "Beef";
    w.prompts.queueInput(std::string("abc"));
    w.prompts.queueInput(std::string("0"));
    w.prompts.queueInput(std::string("0.3"));
    w.screen.cmdMinVit_Click();
    ASSERT_GE(w.prompts.messages().size(), 2u);
    EXPECT_EQ(w.prompts.messages()[0].text, "You entered a non-numeric value.  Please try again.");
    EXPECT_EQ(w.prompts.messages()[1].text, "This value must be greater than zero.  Please try again.");
    EXPECT_EQ(w.prompts.inputs().front().title, "Create Min/Vit Feed");
    EXPECT_EQ(w.prompts.inputs().front().prompt,
              "This will create a Min/Vit feed which will be used to balance the minerals and vitamins of the Cows "
              "ration.\r\n\r\nHow many kg of this feed do you intend to include in the ration?");

    const FeedClass* mv = w.sim.findFeed("Cows Min/Vit");
    ASSERT_NE(mv, nullptr);
    EXPECT_EQ(mv->Category, "Mineral");
    EXPECT_EQ(mv->DM, 100);
    EXPECT_EQ(mv->CaBio, 1);
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("Cows Min/Vit"), 0.3f);
    EXPECT_EQ(w.others->QtyFed.item("Cows Min/Vit"), 0);
    EXPECT_EQ(w.sim.FeedsCollection.item(w.screen.feedRows())->FeedName, "Cows Min/Vit");
    EXPECT_TRUE(w.rationsAligned());
    EXPECT_EQ(w.sim.CurrentFeedName, "Cows Min/Vit");
    // Fed at that amount, no mineral or vitamin falls short any more (within 2 %).
    ASSERT_EQ(w.run("Cows"), "OK");
    for (int i = 0; i < 17; ++i)
        EXPECT_GE(w.cows->MinExcess_x[i], -0.02f * std::fabs(w.cows->MinRequired_x[i]) - 1e-3f) << i;
}

TEST(MinVitFeed, ImpossibleAmountIsAskedAgainAndCancelChangesNothing) {
    MixWorld w;
    // A first Min/Vit feed, then an attempt to replace it that is cancelled.
    w.prompts.queueInput(std::string("0.3"));
    w.screen.cmdMinVit_Click();
    const FeedClass before = *w.sim.findFeed("Cows Min/Vit");
    const auto feedsBefore = w.sim.FeedsCollection.count();
    const float silage = w.cows->QtyFed.item("Corn Silage");

    w.prompts.queueInput(std::string("0.0001"));
    w.prompts.queueInput(std::nullopt);
    w.screen.cmdMinVit_Click();
    EXPECT_EQ(w.prompts.lastMessage().title, "Invalid Feed Amount");
    EXPECT_NE(w.prompts.lastMessage().text.find("It is impossible to balance for "), std::string::npos);
    const FeedClass* after = w.sim.findFeed("Cows Min/Vit");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Ca, before.Ca);
    EXPECT_EQ(after->CaBio, 1);
    EXPECT_EQ(w.sim.FeedsCollection.count(), feedsBefore);
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("Cows Min/Vit"), 0.3f);
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("Corn Silage"), silage);
    EXPECT_TRUE(w.rationsAligned());
}

TEST(MinVitFeed, EnglishPoundsAndDecimalComma) {
    MixWorld w;
    w.setMetric(false);
    w.setDecimalComma(true);
    w.screen.FillInputs(*w.cows);
    w.prompts.queueInput(std::string("1,5"));
    w.screen.cmdMinVit_Click();
    ASSERT_NE(w.sim.findFeed("Cows Min/Vit"), nullptr);
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("Cows Min/Vit"), static_cast<float>(1.5f * 0.45359290943563974));
}

TEST(MinVitFeed, WithMixesTheFeedStaysAheadOfTheComponents) {
    MixWorld w;
    w.defineMix({"Corn Silage"}, {"TMR"});
    w.prompts.queueInput(std::string("0.3"));
    w.screen.cmdMinVit_Click();
    ASSERT_NE(w.sim.findFeed("Cows Min/Vit"), nullptr);
    EXPECT_EQ(w.sim.FeedsCollection.item(w.screen.feedRows())->FeedName, "Cows Min/Vit");
    EXPECT_TRUE(w.sim.FeedsCollection.item(w.sim.FeedsCollection.count())->MixFeed);
    EXPECT_TRUE(w.rationsAligned());
    EXPECT_FLOAT_EQ(w.cows->QtyFed.item("TMR - Corn Silage (M)"), 6);
}

}  // namespace
}  // namespace vesk::editors
