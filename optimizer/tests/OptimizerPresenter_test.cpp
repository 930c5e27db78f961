// The Optimizer screen's presenter: set-ups, the constraint grid's editing, runs that find a
// ration, fail or are cancelled, and the step-search tab.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ScreenWorld.h"
#include "basic/Format.h"
#include "basic/NumberText.h"
#include "grid/EntryRefusals.h"
#include "simulation/Helpers.h"

namespace vesk::optimizer_ui {
namespace {

using testing::ScreenWorld;

// Types text into a cell as the user would: move there, edit, end the edit; then Escape where the
// editor stayed open. `why` gets what the user was told of a refusal.
grid::Verdict type(grid::Grid& g, int row, int col, const std::string& text, std::string* why = nullptr) {
    g.setCurrent(row, col);
    if (!g.beginEdit()) {
        if (why) *why = g.refusal();
        return grid::Verdict::RefuseDropEntry;
    }
    g.setEditText(text);
    const grid::Verdict v = g.commitEdit();
    if (why) *why = g.refusal();
    if (g.editing()) g.cancelEdit();
    return v;
}

void toggle(grid::Grid& g, int row) {
    g.setCurrent(row, 0);
    ASSERT_TRUE(g.toggleCheck());
}

TEST(OptimizerSetUp, ANewGroupsFactorsAndTheNdfRowOutOfUse) {
    ScreenWorld s(false);
    grid::Grid& c = s.f->grdLPConstraints;
    EXPECT_EQ(c.text(0, 0), "Use?");
    EXPECT_EQ(c.text(4, 1), "pef Req.");
    EXPECT_EQ(c.text(4, 3), "100%");
    EXPECT_EQ(c.text(4, 4), "1000%");
    EXPECT_EQ(c.text(6, 3), "80%");
    EXPECT_EQ(c.text(6, 4), "110%");
    // pef and NDF both in use: NDF is taken out.
    EXPECT_EQ(c.text(5, 3), "0%");
    EXPECT_EQ(c.text(5, 4), "9999%");
    EXPECT_FALSE(c.checked(5, 0));
    EXPECT_TRUE(c.checked(4, 0));
    // Balances of the present ration.
    EXPECT_NE(c.text(2, 2).find(" Mcal"), std::string::npos);
    EXPECT_NE(c.text(2, 5).find("%"), std::string::npos);
    grid::Grid& r = s.f->grdLPFeeds;
    EXPECT_EQ(r.rows(), 13);
    EXPECT_EQ(r.text(0, 1), "Value (kg/d)");
    EXPECT_EQ(r.text(1, 0), "Corn Silage");
    EXPECT_EQ(r.text(1, 1), "8.00");
    EXPECT_EQ(r.text(1, 2), "0.00");
    EXPECT_EQ(r.text(1, 3), "50.00");
}

TEST(OptimizerSetUp, StoredZeroFactorsShowTheirDefaults) {
    ScreenWorld s(false);
    for (const auto& f : animalGroupBoundFields()) f.single(*s.cow) = 0;
    s.f->LPSetUp();
    grid::Grid& c = s.f->grdLPConstraints;
    for (int row = 1; row <= 11; ++row) EXPECT_EQ(c.text(row, 3), row == 5 ? "0%" : "100%") << row;
    EXPECT_EQ(c.text(1, 4), "110%");
    EXPECT_EQ(c.text(4, 4), "1000%");
    EXPECT_EQ(c.text(10, 4), "110%");
}

TEST(OptimizerConstraintGrid, FactorEditsFollowTheirRules) {
    ScreenWorld s(false);
    grid::Grid& c = s.f->grdLPConstraints;
    EXPECT_EQ(type(c, 2, 4, "120"), grid::Verdict::Accept);
    EXPECT_EQ(c.text(2, 4), "120%");
    EXPECT_EQ(type(c, 2, 4, "110 %"), grid::Verdict::Accept);
    EXPECT_EQ(c.text(2, 4), "110%");
    // Equal to the other factor is accepted from either side.
    EXPECT_EQ(type(c, 2, 3, "110"), grid::Verdict::Accept);
    EXPECT_EQ(type(c, 2, 3, "100"), grid::Verdict::Accept);
    EXPECT_TRUE(s.prompts.messages().empty());
    // Out of range, or not a number the run can hold: refused without a box, saying why.
    const struct {
        int col;
        const char* typed;
        const char* why;
    } refused[] = {
        {4, "20000", "Upper Factor 20000 is above 10000%, the most it may be."},
        {3, "-5", "Lower Factor -5 is below 0%, the least it may be."},
        {3, "abc", "Lower Factor \"abc\" is not a number."},
        {4, "1e39", "Upper Factor 1e39 is too large a number to keep."},
    };
    for (const auto& k : refused) {
        std::string why;
        EXPECT_EQ(type(c, 2, k.col, k.typed, &why), grid::Verdict::RefuseKeepEditing) << k.typed;
        EXPECT_EQ(why, k.why);
    }
    EXPECT_TRUE(s.prompts.messages().empty());
    // An upper below the lower is refused with its message.
    EXPECT_EQ(type(c, 2, 4, "90"), grid::Verdict::RefuseKeepEditing);
    EXPECT_EQ(s.prompts.lastMessage().title, "Invalid Upper Factor");
    EXPECT_EQ(c.text(2, 4), "110%");
    // Required and Current columns are read-only; the factors of a row out of use wait for its tick.
    std::string why;
    EXPECT_EQ(type(c, 2, 2, "5", &why), grid::Verdict::RefuseDropEntry);
    EXPECT_EQ(why, "This cell is read-only.");
    EXPECT_TRUE(c.cellReadOnly(2, 5));
    EXPECT_EQ(type(c, 5, 3, "50", &why), grid::Verdict::RefuseDropEntry);
    EXPECT_EQ(why, "This constraint is not in use: tick its Use? box to set its factors.");
}

TEST(OptimizerConstraintGrid, TickBoxesTakeRowsOutOfUseAndBack) {
    ScreenWorld s(false);
    grid::Grid& c = s.f->grdLPConstraints;
    toggle(c, 10);  // Calcium: 100% / 100% stored for a new group
    EXPECT_EQ(c.text(10, 3), "0%");
    EXPECT_EQ(c.text(10, 4), "9999%");
    toggle(c, 10);
    EXPECT_EQ(c.text(10, 3), "100%");
    EXPECT_EQ(c.text(10, 4), "100%");
    // NDF ticked while pef is in use: pef goes out, keeping its factors for later.
    toggle(c, 5);
    EXPECT_TRUE(c.checked(5, 0));
    EXPECT_FALSE(c.checked(4, 0));
    EXPECT_EQ(c.text(4, 3), "0%");
    EXPECT_EQ(c.text(4, 4), "9999%");
    // NDF was never cleared on this screen: it comes back with the texts of stored zeros.
    EXPECT_EQ(c.text(5, 3), "100%");
    EXPECT_EQ(c.text(5, 4), "1000%");
    toggle(c, 4);
    EXPECT_EQ(c.text(4, 3), "100%");
    EXPECT_EQ(c.text(4, 4), "1000%");
    EXPECT_FALSE(c.checked(5, 0));
    // Leaving the screen stores the factors the user changed; rows ticked out and back show what
    // they showed before and keep the group's factors.
    EXPECT_EQ(type(c, 2, 4, "120"), grid::Verdict::Accept);
    const float lowNdf = s.cow->Low_NDF, upNdf = s.cow->Up_NDF;
    s.f->Form_Deactivate();
    EXPECT_FLOAT_EQ(s.cow->Up_ME, 1.2f);
    EXPECT_EQ(s.cow->Low_NDF, lowNdf);
    EXPECT_EQ(s.cow->Up_NDF, upNdf);
    EXPECT_FLOAT_EQ(s.cow->Up_Ca, 1.0f);
}

// Factors are the group's own until the user changes them: looking at the tab stores none of them,
// and a run takes them whole (a factor with decimals shows them) or, for stored zeros, as shown.
TEST(OptimizerConstraintGrid, LookingStoresNoFactor) {
    ScreenWorld s(false);
    s.cow->Low_ME = 0.956f;   // shown as 95.6%
    s.cow->Up_P = 0;          // shown as 110%
    s.cow->Low_NDF = 0.85f;   // out of use while pef is in use
    const std::vector<float> before = [&] {
        std::vector<float> v;
        for (const auto& f : animalGroupBoundFields()) v.push_back(f.single(*s.cow));
        return v;
    }();
    s.f->LPSetUp();
    EXPECT_EQ(s.f->grdLPConstraints.text(2, 3), "95.6%");
    for (int look = 0; look < 2; ++look) {
        s.f->Form_Deactivate();
        s.f->Form_Activate();
    }
    s.f->StoreFactors();
    size_t i = 0;
    for (const auto& f : animalGroupBoundFields()) EXPECT_EQ(f.single(*s.cow), before[i++]) << f.name;

    s.f->StoreFactors(true);
    EXPECT_EQ(s.cow->Low_ME, 0.956f);
    EXPECT_FLOAT_EQ(s.cow->Up_P, 1.1f);
}

TEST(OptimizerRationGrid, LimitsAreCheckedAndFormatted) {
    ScreenWorld s;
    grid::Grid& r = s.f->grdLPFeeds;
    EXPECT_EQ(type(r, 1, 2, "7"), grid::Verdict::Accept);
    EXPECT_EQ(r.text(1, 2), "7.00");
    const struct {
        int col;
        const char* typed;
        const char* why;
    } refused[] = {
        {2, "60", "Min 60 is above this row's Max 50.00: raise the Max first."},
        {3, "6", "Max 6 is below this row's Min 7.00: lower the Min first."},
        {3, "101", "Max 101 is above 100, the most it may be."},
        {2, "-1", "Min -1 is below 0, the least it may be."},
        {3, "1e39", "Max 1e39 is too large a number to keep."},
        {1, "3", "This cell is read-only."},
        // What follows the number is a unit only after a blank: no number is cut out of a text.
        {3, "7.5.1", "Max \"7.5.1\" is not a number."},
        {3, "12abc", "Max \"12abc\" is not a number."},
        {3, "1 20 kg", "\"1 20 kg\" is not a number: a blank only separates thousands, as in 1 200."},
    };
    for (const auto& k : refused) {
        std::string why;
        EXPECT_NE(type(r, 1, k.col, k.typed, &why), grid::Verdict::Accept) << k.typed;
        EXPECT_EQ(why, k.why);
    }
    EXPECT_EQ(r.text(1, 3), "50.00");
    // More decimals than the table shows: taken, and shown, as typed.
    EXPECT_EQ(type(r, 1, 2, "7.125"), grid::Verdict::Accept);
    EXPECT_EQ(r.text(1, 2), "7.125");
    EXPECT_EQ(s.f->feedLimits(1)[0], 7.125f);
}

// A mix component a file made elsewhere named without the " (M)" ending is still held at its amount.
TEST(OptimizerRationGrid, AMixComponentNamedWithoutTheMixEndingIsHeldAtItsAmount) {
    ScreenWorld s;
    FeedClass& component = *s.w.sim.FeedsCollection.item(2);
    ASSERT_EQ(component.FeedName.find("(M)"), std::string::npos);
    component.MixFeed = true;
    s.f->LPSetUp();
    grid::Grid& r = s.f->grdLPFeeds;
    EXPECT_EQ(r.text(2, 2), r.text(2, 1));
    EXPECT_EQ(r.text(2, 3), r.text(2, 1));
    EXPECT_EQ(type(r, 2, 2, "0"), grid::Verdict::RefuseDropEntry);
    EXPECT_EQ(s.prompts.lastMessage().title, "Mix Feed Quantity Set");
    EXPECT_EQ(r.text(2, 2), r.text(2, 1));
}

TEST(OptimizerRationGrid, ALimitWithTextAfterTheNumberKeepsTheNumber) {
    ScreenWorld s;
    grid::Grid& r = s.f->grdLPFeeds;
    const struct {
        const char* typed;
        int col;
        const char* stored;
    } cases[] = {{"7 kg", 3, "7.00"}, {"7%", 3, "7.00"}, {"7.5 kg", 3, "7.50"}, {"2 kg/d", 2, "2.00"},
                 {" 3.25 ", 2, "3.25"}};
    for (const auto& c : cases) {
        EXPECT_EQ(type(r, 2, c.col, c.typed), grid::Verdict::Accept) << c.typed;
        EXPECT_EQ(r.text(2, c.col), c.stored) << c.typed;
    }
    // The decimal comma is read as the check reads it.
    s.w.settings.EuropeSettings = 1;
    EXPECT_EQ(type(r, 3, 3, "12,5 kg"), grid::Verdict::Accept);
    EXPECT_EQ(r.text(3, 3), "12,50");
}

// The run's programme as the Linear tab's Run gives it (what Copy LP Matrices puts on the clipboard).
std::string linearProgramme(ScreenWorld& s) {
    std::string text;
    s.f->setClipboard = [&text](const std::string& t) { text = t; };
    s.w.settings.CopyLPMatrix = true;
    s.f->optSingleRun_Click(true);
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    s.f->setClipboard = nullptr;
    return text;
}

// Limits the Linear tab keeps from one visit to the next are shown at the next the way numbers
// are written then, as the same amount of feed, and a run reads them so: after the decimal comma
// was turned off or on, the programme is the one the limits typed that way give; after the units
// and the basis changed, they still bound the same kilograms of dry matter.
TEST(OptimizerRationGrid, KeptLimitsAreShownAndReadTheWayNumbersAreWrittenNow) {
    const struct {
        bool commaBefore;
        const char *max, *min;  // typed before
        bool commaAfter;
        const char *maxAfter, *minAfter;  // typed the way the second visit writes numbers
    } commas[] = {{true, "12,5", "1,5", false, "12.5", "1.5"}, {false, "12.5", "1.5", true, "12,5", "1,5"}};
    for (const auto& c : commas) {
        SCOPED_TRACE(c.max);
        ScreenWorld s;
        s.w.settings.EuropeSettings = c.commaBefore;
        s.f->LPSetUp();
        grid::Grid& r = s.f->grdLPFeeds;
        ASSERT_EQ(type(r, 1, 3, c.max), grid::Verdict::Accept);
        ASSERT_EQ(type(r, 2, 2, c.min), grid::Verdict::Accept);
        s.f->Form_Deactivate();
        s.w.settings.EuropeSettings = c.commaAfter;
        s.f->Form_Activate();
        EXPECT_EQ(r.text(1, 3), General::FormatValue(12.5, "0.00", s.w.settings));
        EXPECT_EQ(r.text(2, 2), General::FormatValue(1.5, "0.00", s.w.settings));
        EXPECT_EQ(r.text(3, 3), General::FormatValue(50.0, "0.00", s.w.settings));

        ScreenWorld typed;
        typed.w.settings.EuropeSettings = c.commaAfter;
        typed.f->LPSetUp();
        ASSERT_EQ(type(typed.f->grdLPFeeds, 1, 3, c.maxAfter), grid::Verdict::Accept);
        ASSERT_EQ(type(typed.f->grdLPFeeds, 2, 2, c.minAfter), grid::Verdict::Accept);
        const std::string programme = linearProgramme(s);
        EXPECT_NE(programme.find("<= 12.50"), std::string::npos);
        EXPECT_EQ(programme, linearProgramme(typed));
    }

    ScreenWorld s;
    grid::Grid& r = s.f->grdLPFeeds;
    ASSERT_EQ(type(r, 1, 3, "12.5"), grid::Verdict::Accept);
    s.f->Form_Deactivate();
    s.w.sim.MetricUnits = false;
    s.w.sim.DryMatterBasis = false;
    s.f->Form_Activate();
    const double silageDM = s.w.sim.FeedsCollection.item(1)->DM / 100.0;
    EXPECT_EQ(r.text(1, 3), General::FormatValue(12.5 * 2.20462 / silageDM, "0.00", s.w.settings));
    EXPECT_NE(linearProgramme(s).find(" <= 12.50\r\n"), std::string::npos);
}

// The row of the named feed in the Linear tab's ration grid (0: none).
int feedRow(const grid::Grid& g, const std::string& name) {
    for (int i = 1; i < g.rows(); ++i)
        if (g.text(i, 0) == name) return i;
    return 0;
}

// How the screen writes amounts: units, basis and separator.
struct Shown {
    bool metric, dryMatter, comma = false;
};

// The screen left, its units, basis and separator set elsewhere, and the screen entered again.
void visit(ScreenWorld& s, const Shown& v) {
    s.f->Form_Deactivate();
    s.w.sim.MetricUnits = v.metric;
    s.w.sim.DryMatterBasis = v.dryMatter;
    s.w.settings.EuropeSettings = v.comma;
    s.f->Form_Activate();
}

// A bound the Linear tab keeps is an amount: each visit shows it in the units, basis and separator
// then in force, and a run after any round trip takes the limit it took when the bound was typed,
// not one read back from a rounded text. A feed without dry matter keeps its bounds as fed too,
// where no amount of it can show them.
TEST(OptimizerRationGrid, KeptBoundsHoldTheAmountTypedThroughUnitsAndBasis) {
    const Shown kgDM{true, true}, lbDM{false, true}, kgAsFed{true, false}, lbAsFed{false, false};
    const Shown kgDMComma{true, true, true};
    // Corn silage is 33 % dry matter.
    const struct {
        const char* feed;
        int col;
        Shown typedIn;
        const char* typed;
        std::vector<std::pair<Shown, std::string>> visits;  // each later visit, and what the cell shows
    } cases[] = {
        {"Mineral Premix", 3, lbDM, "0.05", {{kgDM, "0.02"}, {lbDM, "0.05"}}},
        {"Mineral Premix", 3, kgDM, "0.05", {{lbDM, "0.11"}, {kgDMComma, "0,05"}, {lbDM, "0.11"}}},
        {"Corn Silage", 3, kgDM, "0.01", {{lbDM, "0.02"}, {kgAsFed, "0.03"}, {lbAsFed, "0.07"}, {kgDM, "0.01"}}},
        {"Corn Silage", 3, kgDM, "12.5", {{lbDM, "27.56"}, {lbAsFed, "83.51"}, {kgDM, "12.50"}}},
        {"Corn Silage", 2, lbAsFed, "12.5", {{kgDM, "1.87"}, {lbDM, "4.13"}, {lbAsFed, "12.50"}}},
        {"No Dry Matter", 2, kgDM, "0.2", {{kgAsFed, "N/A"}, {kgDM, "0.20"}}},
        {"No Dry Matter", 3, kgDM, "0.5", {{lbAsFed, "N/A"}, {lbDM, "1.10"}, {kgAsFed, "N/A"}, {kgDM, "0.50"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feed) + " " + c.typed);
        ScreenWorld s;
        auto dry = std::make_shared<FeedClass>(*s.w.sim.FeedsCollection.item("Ground Corn"));
        dry->FeedName = "No Dry Matter";
        dry->DM = 0;
        s.w.sim.addFeed(dry);
        visit(s, c.typedIn);
        grid::Grid& r = s.f->grdLPFeeds;
        const int row = feedRow(r, c.feed);
        ASSERT_GT(row, 0);
        ASSERT_EQ(type(r, row, c.col, c.typed), grid::Verdict::Accept);
        // The limit a run takes of what was typed: pounds to kilograms, as fed to dry matter.
        float typed = std::stof(c.typed);
        if (!c.typedIn.metric) typed = static_cast<float>(typed * 0.45359290943563974);
        if (!c.typedIn.dryMatter) typed *= s.w.sim.FeedsCollection.item(row)->DM / 100;
        const std::array<float, 2> limits = s.f->feedLimits(row);
        EXPECT_EQ(limits[static_cast<size_t>(c.col - 2)], typed);
        for (const auto& [shown, text] : c.visits) {
            visit(s, shown);
            EXPECT_EQ(r.text(row, c.col), text);
            // The bound left as it was filled holds its amount too.
            EXPECT_EQ(s.f->feedLimits(row), limits);
        }
    }

    // A Max kept from kilograms shows 27.56 lb (12.5 kg is 27.5578 lb): a Min typed at what it shows
    // takes the Max as shown, so the run's Min is not above its Max.
    ScreenWorld s;
    grid::Grid& r = s.f->grdLPFeeds;
    ASSERT_EQ(type(r, 1, 3, "12.5"), grid::Verdict::Accept);
    visit(s, lbDM);
    ASSERT_EQ(r.text(1, 3), "27.56");
    ASSERT_EQ(type(r, 1, 2, "27.56"), grid::Verdict::Accept);
    const std::array<float, 2> pinned = s.f->feedLimits(1);
    EXPECT_EQ(pinned[0], pinned[1]);
    EXPECT_EQ(pinned[0], static_cast<float>(27.56f * 0.45359290943563974));
    // Typed and shown in the same units, a bound is what was typed, and the cell shows it so.
    ASSERT_EQ(type(r, 2, 3, "0.054"), grid::Verdict::Accept);
    EXPECT_EQ(r.text(2, 3), "0.054");
    EXPECT_EQ(s.f->feedLimits(2)[1], static_cast<float>(0.054f * 0.45359290943563974));
}

// A mix component is held at the ration's own amount, never at the two decimals shown: 0.004 kg
// shows 0.00 and 0.123 kg shows 0.27 lb, and a run holds the component at 0.004 kg and 0.123 kg.
TEST(OptimizerRationGrid, AMixComponentIsHeldAtTheAmountNotItsShownText) {
    ScreenWorld s;
    s.w.sim.FeedsCollection.item(2)->MixFeed = true;
    grid::Grid& r = s.f->grdLPFeeds;
    for (const float amount : {0.004f, 0.123f}) {
        for (const bool metric : {true, false}) {
            SCOPED_TRACE(std::to_string(amount) + (metric ? " kg" : " lb"));
            s.cow->QtyFed.item(2) = amount;
            visit(s, {metric, true});
            EXPECT_EQ(s.f->feedLimits(2), (std::array<float, 2>{amount, amount}));
            EXPECT_EQ(r.text(2, 2), r.text(2, 1));
            s.f->cmdLPReset_Click();
            EXPECT_EQ(s.f->feedLimits(2), (std::array<float, 2>{amount, amount}));
        }
    }
}

// A bound kept between visits stays with its feed: another feed removed or added meanwhile moves
// the rows, and each feed shows and runs with its own bounds, a new one with the fresh ones.
TEST(OptimizerRationGrid, KeptBoundsFollowTheirFeedWhenTheFeedListChanges) {
    const Shown kgDM{true, true};
    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "a feed above removed" : "a feed added");
        ScreenWorld s;
        visit(s, kgDM);
        grid::Grid& r = s.f->grdLPFeeds;
        const int premix = feedRow(r, "Mineral Premix");
        ASSERT_GT(premix, 1);
        ASSERT_EQ(type(r, premix, 3, "0.05"), grid::Verdict::Accept);
        const std::array<float, 2> limits = s.f->feedLimits(premix);
        s.f->Form_Deactivate();
        if (remove) {
            s.w.sim.removeFeed(s.w.sim.FeedsCollection.item(1)->FeedName);
        } else {
            auto extra = std::make_shared<FeedClass>(*s.w.sim.FeedsCollection.item("Ground Corn"));
            extra->FeedName = "Another Corn";
            s.w.sim.addFeed(extra);
        }
        s.f->Form_Activate();
        const int now = feedRow(r, "Mineral Premix");
        ASSERT_GT(now, 0);
        EXPECT_EQ(r.text(now, 3), "0.05");
        EXPECT_EQ(s.f->feedLimits(now), limits);
        // Whatever feed stands where the premix stood has its own bounds, not the premix's.
        if (premix != now) {
            EXPECT_EQ(r.text(premix, 3), "50.00");
        }
        if (!remove) {
            EXPECT_EQ(r.text(feedRow(r, "Another Corn"), 3), "50.00");
        }
    }
}

// The texts every grid and box reads alike, typed as a Max (an Upper Factor on the Linear tab's
// constraints) on each of the four grids, with the decimal-comma option off and on: a number,
// shown in the cell's format (or refused for a limit, which shows it was read as that number),
// or a separator refused in the words every screen uses.
TEST(OptimizerRefusals, EveryGridReadsATypedNumberTheSameWay) {
    using V = grid::Verdict;
    const struct {
        const char* typed;
        double off, on;  // the number read; -1: refused for a separator
    } texts[] = {
        {"1,200", 1200, 1.2},  {"2,5", -1, 2.5},       {"3,5", -1, 3.5},   {"1.5", 1.5, 1.5},
        {"12,345.5", 12345.5, -1}, {"1,20", -1, 1.2}, {"1.200,5", -1, 1200.5}, {"1.250", 1.25, 1250},
        {"1 200", 1200, 1200}, {"1 200,5", -1, 1200.5}, {"1 20", -1, -1},     {"1.25,5", -1, -1},
    };
    const struct {
        const char* name;
        int tab;
        grid::Grid OptimizerPresenter::*g;
        int row, minCol, maxCol;
        const char* format;  // the cell's own
        const char* suffix;
        double most;  // above it a Max is refused for its limit
    } grids[] = {
        {"linear constraints", 0, &OptimizerPresenter::grdLPConstraints, 2, 3, 4, "0", "%", 10000},
        {"linear feeds", 0, &OptimizerPresenter::grdLPFeeds, 1, 2, 3, "0.00", "", 100},
        {"step search feeds", 1, &OptimizerPresenter::grdFeeds, 1, 2, 3, "0.00", "", 1e30},
        {"step search constraints", 1, &OptimizerPresenter::grdConstraints, 1, 2, 3, "0.00", "", 1e30},
    };
    for (const auto& k : grids) {
        for (const bool europe : {false, true}) {
            ScreenWorld s;
            s.w.settings.EuropeSettings = europe ? 1 : 0;
            s.f->OptTabs_Click(k.tab);
            if (k.tab == 1) s.f->DropOnConstraintGrid("MEI");
            grid::Grid& g = (*s.f).*k.g;
            ASSERT_EQ(type(g, k.row, k.minCol, "0"), V::Accept) << k.name;
            for (const auto& t : texts) {
                SCOPED_TRACE(std::string(k.name) + ": " + t.typed + (europe ? ", option on" : ", option off"));
                const double read = europe ? t.on : t.off;
                const std::string before = g.text(k.row, k.maxCol);
                std::string why;
                const V verdict = type(g, k.row, k.maxCol, t.typed, &why);
                if (read < 0) {
                    EXPECT_EQ(verdict, V::RefuseKeepEditing);
                    double v = 0;
                    const grid::TypedNumber fault = grid::readTypedNumber(t.typed, europe, v);
                    ASSERT_TRUE(grid::separatorFault(fault));
                    EXPECT_EQ(why, grid::separatorText(t.typed, fault));
                    EXPECT_EQ(g.text(k.row, k.maxCol), before);
                } else if (read > k.most) {
                    EXPECT_EQ(verdict, V::RefuseKeepEditing);
                    EXPECT_NE(why.find(" is above "), std::string::npos) << why;
                } else {
                    EXPECT_EQ(verdict, V::Accept) << why;
                    EXPECT_EQ(g.text(k.row, k.maxCol),
                              General::FormatValue(static_cast<float>(read), k.format, s.w.settings) + k.suffix);
                }
            }
        }
    }
}

// The result message names exactly the rows in use whose Current share (as shown, to a tenth)
// is below their lower factor, under "Still short", and above their upper, under "Above the
// upper factor", each at the share its Current cell shows (there to a whole per cent).
void expectMissesNamed(ScreenWorld& s, const std::string& text) {
    const auto section = [&](const std::string& head) {
        const size_t at = text.find(head);
        if (at == std::string::npos) return std::string();
        const size_t end = text.find("\r\n", at);
        return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    const std::string low = section("Still short: "), high = section("Above the upper factor: ");
    grid::Grid& c = s.f->grdLPConstraints;
    for (int row = OptimizerPresenter::kFirstLPRow; row <= OptimizerPresenter::kLastLPRow; ++row) {
        const std::string name = c.text(row, 1) + " at ";
        if (!c.checked(row, 0)) {
            EXPECT_EQ((low + high).find(name), std::string::npos) << name;
            continue;
        }
        const size_t named = low.find(name), over = high.find(name);
        const std::string shown = (named != std::string::npos ? low : high);
        const size_t at = named != std::string::npos ? named : over;
        if (at == std::string::npos) {
            // Not named: its Current cell (whole per cent) lies within the factors.
            EXPECT_GE(std::stod(c.text(row, 5)) + 0.5, std::stod(c.text(row, 3))) << name;
            EXPECT_LE(std::stod(c.text(row, 5)) - 0.5, std::stod(c.text(row, 4))) << name;
            continue;
        }
        const double value = std::stod(shown.substr(at + name.size()));
        EXPECT_NEAR(value, std::stod(c.text(row, 5)), 0.55) << name;
        if (named != std::string::npos) {
            EXPECT_LT(value, std::stod(c.text(row, 3))) << name;
        }
        if (over != std::string::npos) {
            EXPECT_GT(value, std::stod(c.text(row, 4))) << name;
        }
    }
}

TEST(OptimizerLinearRun, FindsARationAndAppliesIt) {
    ScreenWorld s;
    const std::vector<float> before = s.ration();
    auto job = s.f->cmdLPOptimize_Click();
    EXPECT_TRUE(s.f->running());
    ScreenWorld::runJob(std::move(job));
    EXPECT_FALSE(s.f->running());
    ASSERT_FALSE(s.prompts.messages().empty());
    EXPECT_EQ(s.prompts.messages()[0].title, "Optimizer Successful");
    EXPECT_EQ(s.prompts.messages()[0].text.rfind("Ration Found\r\n\r\nElapsed Time :  ", 0), 0u);
    EXPECT_EQ(s.prompts.messages()[0].text.find("settled"), std::string::npos);
    EXPECT_NE(s.ration(), before);
    grid::Grid& r = s.f->grdLPFeeds;
    ASSERT_EQ(r.rows(), 14);
    EXPECT_EQ(r.text(13, 0), "Total");
    EXPECT_EQ(r.text(13, 1), General::FormatValue(s.cow->TotalDMFed, "0.00", s.w.settings));
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(r.text(i, 1), General::FormatValue(s.cow->QtyFed.item(i), "0.00", s.w.settings));
}

TEST(OptimizerLinearRun, ARunThatDidNotSettleSaysSoAndNamesTheRequirementsStillShort) {
    ScreenWorld s;
    // Factors under which the model and the programme keep disagreeing over the cow's ration.
    s.cow->Low_ME = 1.0f, s.cow->Up_ME = 1.1f, s.cow->Low_MP = 1.01f, s.cow->Up_MP = 1.29f;
    s.cow->Low_Ca = 0.85f, s.cow->Up_Ca = 1.09f, s.cow->Low_P = 0.93f, s.cow->Up_P = 1.17f;
    s.cow->Low_DMI = 1.02f, s.cow->Up_DMI = 1.06f;
    s.f->LPSetUp();
    s.f->optCurrentDMI_Click(false);
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    ASSERT_FALSE(s.prompts.messages().empty());
    const auto& m = s.prompts.messages()[0];
    EXPECT_EQ(m.title, "Optimizer Successful");
    EXPECT_EQ(m.text.rfind("Ration Found\r\n\r\nElapsed Time", 0), 0u);
    const size_t line = m.text.find("\r\n\r\nThe ration has not settled: after 11 re-solves");
    ASSERT_NE(line, std::string::npos) << m.text;
    expectMissesNamed(s, m.text);
    EXPECT_NE(m.text.find("Still short: "), std::string::npos) << m.text;
}

TEST(OptimizerLinearRun, AFailureLeavesTheRationAndResultsAsTheyWere) {
    ScreenWorld s;
    const std::vector<float> before = s.ration();
    const float adg = s.cow->ADG, mei = s.cow->MEI;
    grid::Grid& r = s.f->grdLPFeeds;
    // Grass Hay at least 40 kg and Corn Silage at least 40 kg: more than the intake allows.
    ASSERT_EQ(type(r, 1, 2, "40"), grid::Verdict::Accept);
    ASSERT_EQ(type(r, 3, 2, "40"), grid::Verdict::Accept);
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    ASSERT_EQ(s.prompts.messages().size(), 1u);
    EXPECT_EQ(s.prompts.lastMessage().title, "No Feasible Solution");
    EXPECT_EQ(s.prompts.lastMessage().text, "No ration meeting the specified constraints has been found.");
    EXPECT_EQ(s.ration(), before);
    EXPECT_EQ(s.cow->ADG, adg);
    EXPECT_EQ(s.cow->MEI, mei);
    EXPECT_EQ(r.rows(), 13);
}

TEST(OptimizerLinearRun, CancelLeavesTheRationAsItWas) {
    ScreenWorld s;
    const std::vector<float> before = s.ration();
    auto job = s.f->cmdLPOptimize_Click();
    ASSERT_TRUE(job.has_value());
    s.f->cmdCancel_Click();
    job->work();
    job->finish();
    EXPECT_EQ(s.prompts.lastMessage().text, "Optimizer Cancelled.");
    EXPECT_EQ(s.ration(), before);
    EXPECT_FALSE(s.f->running());
}

TEST(OptimizerLinearRun, ARationOfNothingIsRefused) {
    ScreenWorld s;
    for (auto& q : s.cow->QtyFed) q = 0;
    s.cow->TotalDMFed = 0;
    EXPECT_FALSE(s.f->cmdLPOptimize_Click().has_value());
    EXPECT_EQ(s.prompts.lastMessage().text, "The optimizer requires the group to have a starting ration.");
    s.f->FillConstraintBalances();
    EXPECT_EQ(s.f->grdLPConstraints.text(3, 2), "N/A");
    EXPECT_EQ(s.f->grdLPConstraints.text(3, 5), "N/A");
}

TEST(OptimizerLinearRun, TheRunTextGoesToTheClipboardWhenAsked) {
    ScreenWorld s;
    std::vector<std::string> clipboard;
    s.f->setClipboard = [&](const std::string& text) { clipboard.push_back(text); };
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    EXPECT_TRUE(clipboard.empty());
    s.w.settings.CopyLPMatrix = true;
    s.f->optSingleRun_Click(true);
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    ASSERT_EQ(clipboard.size(), 2u);
    EXPECT_EQ(clipboard[0], "");
    EXPECT_EQ(clipboard[1].rfind("First Optimizer\r\n\r\n[ME]    ", 0), 0u);
    EXPECT_EQ(clipboard[1].find("Running 1st Iteration"), std::string::npos);
}

TEST(OptimizerLinearRun, LimitsInPoundsAsFedReachTheProgrammeInKilogramsOfDryMatter) {
    ScreenWorld s;
    s.w.sim.MetricUnits = false;
    s.w.sim.DryMatterBasis = false;
    s.f->LPSetUp();
    // A limit kept from the other units and basis is the same amount of feed in these (50 kg of
    // dry matter of a 33 % silage); Reset gives the defaults of these.
    EXPECT_EQ(s.f->grdLPFeeds.text(1, 3), General::FormatValue(50 * 2.20462 / 0.33, "0.00", s.w.settings));
    s.f->cmdLPReset_Click();
    grid::Grid& r = s.f->grdLPFeeds;
    EXPECT_EQ(r.text(0, 3), "Max (lb/d)");
    EXPECT_EQ(r.text(1, 3), "100.00");
    // 8 kg of dry matter of a 33 % silage, in pounds as fed.
    EXPECT_EQ(r.text(1, 1), General::FormatValue(8 * (100.0f / 33) * 2.20462, "0.00", s.w.settings));
    ASSERT_EQ(type(r, 2, 2, "10"), grid::Verdict::Accept);
    std::string text;
    s.f->setClipboard = [&](const std::string& t) { text = t; };
    s.w.settings.CopyLPMatrix = true;
    s.f->optSingleRun_Click(true);
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    // 100 lb as fed of a 33 % silage: 100 x 0.4535929 x 0.33 = 14.97 kg of dry matter.
    EXPECT_NE(text.find("\r\n[Fd 1]  1.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00 <= 14.97\r\n"),
              std::string::npos);
    // A minimum of 10 lb as fed of a 40 % haylage: 1.81 kg of dry matter.
    const float haylageDM = s.w.sim.FeedsCollection.item(2)->DM;
    const double expected = static_cast<float>(10 * 0.45359290943563974) * (haylageDM / 100);
    EXPECT_NE(text.find(" >= " + basic::format(expected, "##0.00") + "\r\n"), std::string::npos) << haylageDM;
}

TEST(OptimizerGroups, AGroupWithoutARationCannotBeChosen) {
    ScreenWorld s;
    AnimalGroupClass& empty = s.w.addGroup("Empty", "Dry Cow");
    ASSERT_EQ(empty.QtyFed.count(), 12);
    s.f->LPSetUp();
    EXPECT_EQ(s.f->groupNames(), (std::vector<std::string>{"Cow", "Empty"}));
    s.f->cboLPAnimalGroup_Click("Empty");
    EXPECT_EQ(s.prompts.lastMessage().title, "Error - No Ration Assigned");
    EXPECT_EQ(s.f->currentGroupName(), "Cow");
    // Fed, it becomes the current group and the tab shows it.
    empty.QtyFed.item("Grass Hay") = 9;
    s.f->cboLPAnimalGroup_Click("Empty");
    EXPECT_EQ(s.f->currentGroupName(), "Empty");
    EXPECT_EQ(s.f->grdLPFeeds.text(3, 1), "9.00");
}

// A refused entry stops what would refill its grid for another group or tab: the group, the tab,
// the cells and the entry with its reason stay as they are. Reset puts every bound back, the one
// being typed as well, but only on the user's word.
TEST(OptimizerRefills, ARefusedEntryStopsTheRefillsAndResetPutsItBack) {
    ScreenWorld s;
    AnimalGroupClass& other = s.w.addGroup("Other", "Dry Cow");
    other.QtyFed.item("Grass Hay") = 9;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    grid::Grid& c = s.f->grdConstraints;
    grid::Grid& f = s.f->grdFeeds;
    grid::Grid& lp = s.f->grdLPFeeds;
    const struct {
        const char* name;
        int tab;
        grid::Grid* g;
        int row, col;
        std::function<void()> refill;
    } cases[] = {
        {"step search's list", 1, &c, 1, 3, [&] { s.f->cboAnimalGroup_Click("Other"); }},
        {"linear tab's list", 1, &c, 1, 3, [&] { s.f->cboLPAnimalGroup_Click("Other"); }},
        {"the other tab", 1, &f, 2, 3, [&] { s.f->OptTabs_Click(0); }},
        {"step search's list, linear entry", 0, &lp, 2, 3, [&] { s.f->cboAnimalGroup_Click("Other"); }},
        {"the other tab, linear entry", 0, &lp, 2, 3, [&] { s.f->OptTabs_Click(1); }},
        {"the linear tab's inner tab", 0, &lp, 2, 3, [&] { s.f->LPTabs_Click(1); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (s.f->currentTab() != k.tab) s.f->OptTabs_Click(k.tab);
        ASSERT_EQ(s.f->currentTab(), k.tab);
        grid::Grid& g = *k.g;
        const std::string shown = g.text(k.row, k.col);
        g.setCurrent(k.row, k.col);
        ASSERT_TRUE(g.beginEdit("-5"));
        ASSERT_FALSE(g.endEntry());
        const std::string why = g.refusal();
        ASSERT_FALSE(why.empty());
        k.refill();
        EXPECT_EQ(s.f->currentGroupName(), "Cow");
        EXPECT_EQ(s.f->currentTab(), k.tab);
        EXPECT_EQ(s.f->lpSubTab(), 0);
        EXPECT_TRUE(g.editing());
        EXPECT_EQ(g.editText(), "-5");
        EXPECT_EQ(g.refusal(), why);
        EXPECT_EQ(g.text(k.row, k.col), shown);
        g.cancelEdit();
    }

    // Reset: not without the user's word; then the entry goes back with every bound.
    s.f->OptTabs_Click(1);
    const std::string max = f.text(2, 3);
    ASSERT_EQ(type(f, 2, 3, "60"), grid::Verdict::Accept);
    f.setCurrent(2, 2);
    ASSERT_TRUE(f.beginEdit("abc"));
    ASSERT_FALSE(f.endEntry());
    s.prompts.queueAnswer(ui::Answer::No);
    s.f->cmdReset_Click();
    EXPECT_TRUE(f.editing());
    EXPECT_FALSE(f.refusal().empty());
    s.prompts.queueAnswer(ui::Answer::Yes);
    s.f->cmdReset_Click();
    EXPECT_FALSE(f.editing());
    EXPECT_TRUE(f.refusal().empty());
    EXPECT_EQ(f.text(2, 3), max);
    s.f->OptTabs_Click(0);
    lp.setCurrent(2, 3);
    ASSERT_TRUE(lp.beginEdit("abc"));
    ASSERT_FALSE(lp.endEntry());
    s.f->cmdLPReset_Click();
    EXPECT_FALSE(lp.editing());
    EXPECT_TRUE(lp.refusal().empty());
    EXPECT_EQ(lp.text(2, 3), s.w.sim.MetricUnits ? "50.00" : "100.00");
    // Nothing stands in the way now: the list takes the other group.
    s.f->cboLPAnimalGroup_Click("Other");
    EXPECT_EQ(s.f->currentGroupName(), "Other");
}

// Below a minute the seconds have at most seven significant digits, trailing zeros and point
// dropped, in plain decimals; then whole minutes and seconds (rounded half to even), then whole
// hours, minutes and seconds (rounded down).
TEST(OptimizerElapsedTime, ThreeForms) {
    const struct {
        float t;
        const char* text;
    } cases[] = {
        {0.0f, "Elapsed Time :  0 Seconds"},
        {0.108820945f, "Elapsed Time :  0.1088209 Seconds"},
        {0.001f, "Elapsed Time :  0.001 Seconds"},
        {0.0000123456789f, "Elapsed Time :  0.00001234568 Seconds"},
        {1.23456789f, "Elapsed Time :  1.234568 Seconds"},
        {12.5f, "Elapsed Time :  12.5 Seconds"},
        {20.0f, "Elapsed Time :  20 Seconds"},
        {59.99f, "Elapsed Time :  59.99 Seconds"},
        {59.9999962f, "Elapsed Time :  60 Seconds"},  // the largest Single below 60, to seven digits
        {60.0f, "Elapsed Time:  1 Minutes and 0 Seconds"},
        {75.4f, "Elapsed Time:  1 Minutes and 15 Seconds"},
        {118.5f, "Elapsed Time:  1 Minutes and 58 Seconds"},
        {119.5f, "Elapsed Time:  1 Minutes and 0 Seconds"},
        {3599.9f, "Elapsed Time:  59 Minutes and 0 Seconds"},
        {3600.0f, "Elapsed Time:  1 Hours, 0 Minutes and 0 Seconds"},
        {3725.0f, "Elapsed Time:  1 Hours, 2 Minutes and 5 Seconds"},
        {7384.9f, "Elapsed Time:  2 Hours, 3 Minutes and 4 Seconds"},
    };
    for (const auto& c : cases) EXPECT_EQ(OptimizerPresenter::ElapsedTimeText(c.t), c.text) << c.t;
}

// A run that gives no ration: the solver's own two outcomes name the box; any other reason is
// given below the box's sentence, and a ration left unconfirmed is said to be found, meeting every
// constraint, but not applied.
TEST(OptimizerLinearRun, ARunWithoutARationSaysWhy) {
    const std::string none = "No ration meeting the specified constraints has been found.";
    const struct {
        const char* msg;
        const char* title;
        std::string text;
    } cases[] = {
        {"No feasible solution", "No Feasible Solution", none},
        {"Unlimited solution", "Unlimited Solution", none},
        {"Optimal solution not confirmed", "No Solution Found",
         "A ration meeting the specified constraints has been found, but it could not be proven the least-cost "
         "one, so it has not been applied and the group keeps its ration.\r\n\r\nOptimal solution not confirmed"},
        {"Iteration limit reached", "No Solution Found", none + "\r\n\r\nIteration limit reached"},
        {"", "No Solution Found", none},
    };
    for (const auto& c : cases) {
        const OptimizerPresenter::NoRationBox box = OptimizerPresenter::NoRationMessage(c.msg);
        EXPECT_EQ(box.title, c.title) << c.msg;
        EXPECT_EQ(box.text, c.text) << c.msg;
    }
}

TEST(OptimizerStepSearch, ConstraintsMoveBetweenListAndGrid) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    EXPECT_EQ(s.f->lstConstraints().size(), 29u);
    EXPECT_EQ(s.f->grdConstraints.rows(), 2);
    s.f->DropOnConstraintGrid("MEI");
    s.f->DropOnConstraintGrid("ADG");
    s.f->DropOnConstraintGrid("Milk Yield");
    EXPECT_EQ(s.f->numBFConstraints(), 3);
    EXPECT_EQ(s.f->lstConstraints().size(), 26u);
    grid::Grid& c = s.f->grdConstraints;
    EXPECT_EQ(c.rows(), 5);
    EXPECT_EQ(c.text(1, 0), "MEI");
    EXPECT_EQ(c.text(1, 1), "Mcal/d");
    EXPECT_EQ(c.text(1, 2), General::FormatValue(static_cast<float>(s.cow->MEI * 0.9), "0.00", s.w.settings));
    EXPECT_EQ(c.text(1, 4), "N/A");
    s.f->DropOnConstraintList(2);
    EXPECT_EQ(c.rows(), 4);
    EXPECT_EQ(c.text(2, 0), "Milk Yield");
    EXPECT_EQ(s.f->lstConstraints().back(), "ADG");
    EXPECT_EQ(s.f->bfConstraints()[1].Name, "Milk Yield");
    // The feed grid: Min = Max = the present amount, Step 0.0; name and value are not edited.
    grid::Grid& f = s.f->grdFeeds;
    EXPECT_EQ(f.text(1, 2), "8.00");
    EXPECT_EQ(f.text(1, 3), "8.00");
    EXPECT_EQ(f.text(1, 4), "0.0");
    EXPECT_EQ(type(f, 1, 4, "0.5"), grid::Verdict::RefuseKeepEditing);  // above Max - Min
    EXPECT_EQ(type(f, 1, 2, "6"), grid::Verdict::Accept);
    EXPECT_EQ(type(f, 1, 4, "2"), grid::Verdict::Accept);
    // Typed amounts are shown as the set-up shows them; a step keeps its second decimal.
    EXPECT_EQ(f.text(1, 2), "6.00");
    EXPECT_EQ(f.text(1, 4), "2.0");
    EXPECT_EQ(type(f, 1, 4, "0.25"), grid::Verdict::Accept);
    EXPECT_EQ(f.text(1, 4), "0.25");
    EXPECT_EQ(type(f, 1, 3, "9"), grid::Verdict::Accept);
    EXPECT_EQ(f.text(1, 3), "9.00");
    EXPECT_EQ(type(f, 1, 1, "2"), grid::Verdict::RefuseDropEntry);
}

// A chosen constraint's Min and Max are typed by the feed grid's rules: a number, the Min not above
// the Max, the Max not below the Min, shown with two decimals or as typed; a refusal keeps the cell's text. A
// bound may be negative (a balance), a feed's amount may not. Name, Units, Final and the empty
// last row are the program's.
TEST(OptimizerStepSearch, ConstraintBoundsAreTypedByTheFeedGridsRules) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    s.f->DropOnConstraintGrid("pef Balance");
    grid::Grid& c = s.f->grdConstraints;
    grid::Grid& f = s.f->grdFeeds;
    using V = grid::Verdict;
    const char* readOnly = "This cell is read-only.";
    const struct {
        const char* what;
        grid::Grid* g;
        int row, col;
        const char* typed;
        V verdict;
        const char* shown;  // the cell's text after the entry
        const char* why;    // what the user is told of a refusal
    } cases[] = {
        {"a Min", &c, 1, 2, "45", V::Accept, "45.00", ""},
        {"a Max", &c, 1, 3, "70.5", V::Accept, "70.50", ""},
        {"not a number", &c, 1, 3, "high", V::RefuseKeepEditing, "70.50", "Max \"high\" is not a number."},
        {"nothing", &c, 1, 2, "", V::RefuseKeepEditing, "45.00", "Min needs a number."},
        {"a Min above the Max", &c, 1, 2, "70.51", V::RefuseKeepEditing, "45.00",
         "Min 70.51 is above this row's Max 70.50: raise the Max first."},
        {"a Max below the Min", &c, 1, 3, "44.99", V::RefuseKeepEditing, "70.50",
         "Max 44.99 is below this row's Min 45.00: lower the Min first."},
        {"a number a Single cannot hold", &c, 1, 3, "1e39", V::RefuseKeepEditing, "70.50",
         "Max 1e39 is too large a number to keep."},
        {"a negative one it cannot hold", &c, 1, 2, "-1e39", V::RefuseKeepEditing, "45.00",
         "Min -1e39 is too large a number to keep."},
        {"a Min equal to the Max", &c, 1, 2, "70.5", V::Accept, "70.50", ""},
        {"more decimals than shown", &c, 1, 2, "50.126", V::Accept, "50.126", ""},
        {"a balance's Max", &c, 2, 3, "0.5", V::Accept, "0.50", ""},
        {"a negative Min of a balance", &c, 2, 2, "-1.25", V::Accept, "-1.25", ""},
        {"a feed's negative Min", &f, 1, 2, "-1", V::RefuseKeepEditing, "8.00", "Min -1 is below 0, the least it may be."},
        {"a Step above Max - Min", &f, 1, 4, "3", V::RefuseKeepEditing, "0.0", "Step 3 is above this row's Max - Min, 0.00: widen the range first."},
        {"the name", &c, 1, 0, "ADG", V::RefuseDropEntry, "MEI", readOnly},
        {"the units", &c, 1, 1, "g/d", V::RefuseDropEntry, "Mcal/d", readOnly},
        {"the final value", &c, 1, 4, "1", V::RefuseDropEntry, "N/A", readOnly},
        {"the empty row's Min", &c, 3, 2, "1", V::RefuseDropEntry, "", readOnly},
        {"the empty row's Max", &c, 3, 3, "1", V::RefuseDropEntry, "", readOnly},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::string why;
        EXPECT_EQ(type(*k.g, k.row, k.col, k.typed, &why), k.verdict);
        EXPECT_EQ(k.g->text(k.row, k.col), k.shown);
        EXPECT_EQ(why, k.why);
    }
    // Only the chosen rows' Min and Max show as the user's, white; the rest is shaded and read-only.
    for (int row = 1; row < c.rows(); ++row)
        for (int col = 0; col < c.cols(); ++col) {
            const bool users = row <= 2 && (col == 2 || col == 3);
            EXPECT_EQ(c.shownBackColour(row, col) == c.backColour(), users) << row << "," << col;
            EXPECT_EQ(c.cellReadOnly(row, col), !users) << row << "," << col;
        }
    // The records hold what was typed, as the cells show it, and the rows are the user's from now on.
    EXPECT_EQ(s.f->bfConstraints()[0].Min, 50.126f);
    EXPECT_EQ(s.f->bfConstraints()[0].Max, 70.5f);
    EXPECT_EQ(s.f->bfConstraints()[1].Min, -1.25f);
    EXPECT_TRUE(s.f->boundsTyped("MEI"));
    // The decimal comma of the settings, read and shown: the tab shown again, as a visit after the
    // option was changed shows it, the bounds typed stay as typed.
    s.w.settings.EuropeSettings = 1;
    s.f->OptTabs_Click(1);
    EXPECT_EQ(c.text(1, 2), "50,126");
    EXPECT_EQ(type(c, 1, 3, "80,25"), V::Accept);
    EXPECT_EQ(c.text(1, 3), "80,25");
    EXPECT_EQ(type(c, 1, 2, "80,5"), V::RefuseKeepEditing);
    EXPECT_EQ(s.f->bfConstraints()[0].Max, 80.25f);
}

// A chosen constraint starts within 10 % of the group's present value either way, so the present
// ration meets it; a negative value (a balance, an excess short of the requirement) too.
TEST(OptimizerStepSearch, FilledBoundsHoldThePresentValueWhateverItsSign) {
    ScreenWorld s;
    // Little forage: the pef balance falls short.
    for (const char* forage : {"Corn Silage", "Alfalfa Haylage", "Grass Hay"}) s.cow->QtyFed.item(forage) = 0.5f;
    s.cow->QtyFed.item("Ground Corn") = 12;
    s.f->OptTabs_Click(1);
    const std::vector<std::string> names = s.f->lstConstraints();
    for (const std::string& name : names) s.f->DropOnConstraintGrid(name);
    ASSERT_EQ(s.f->numBFConstraints(), 29);
    int negative = 0;
    for (const auto& c : s.f->bfConstraints()) {
        SCOPED_TRACE(c.Name);
        const float value = Optimization::ConstraintValue(*s.cow, c);
        if (value < 0) ++negative;
        EXPECT_LE(c.Min, value);
        EXPECT_GE(c.Max, value);
        EXPECT_EQ(std::min(c.Min, c.Max), static_cast<float>(std::min(value * 0.9, value * 1.1)));
    }
    EXPECT_GT(negative, 0) << "the fixture shows no negative value";
    EXPECT_TRUE(Optimization::ConstraintsMet(*s.cow, s.f->bfConstraints()));
}

// Typed bounds stay through the tab's set-ups for the same group (the Linear tab and back), while
// the bounds the program filled follow the group's present value; another group, a constraint given
// back and chosen again, or the screen left and entered again start from the group's values.
TEST(OptimizerStepSearch, TypedBoundsStayForTheSameGroup) {
    ScreenWorld s;
    AnimalGroupClass& heifer = s.w.addGroup("Heifer", "Replacement Heifer");
    vesk::testing::EngineWorld::feed(heifer, {{"Corn Silage", 7}, {"Soybean Meal 48", 1}});
    ASSERT_EQ(s.w.run("Heifer", false), "OK");
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    s.f->DropOnConstraintGrid("Total NDF");
    grid::Grid& c = s.f->grdConstraints;
    ASSERT_EQ(type(c, 1, 3, "80"), grid::Verdict::Accept);
    ASSERT_EQ(type(c, 1, 2, "40"), grid::Verdict::Accept);
    const auto filled = [&](float value, int row) {
        EXPECT_EQ(c.text(row, 2), General::FormatValue(static_cast<float>(value * 0.9), "0.00", s.w.settings));
        EXPECT_EQ(c.text(row, 3), General::FormatValue(static_cast<float>(value * 1.1), "0.00", s.w.settings));
    };

    // The Linear tab and back, the ration changed meanwhile (as a linear run changes it).
    s.f->OptTabs_Click(0);
    s.cow->QtyFed.item("Grass Hay") += 2;
    s.f->OptTabs_Click(1);
    EXPECT_EQ(c.text(1, 2), "40.00");
    EXPECT_EQ(c.text(1, 3), "80.00");
    EXPECT_EQ(c.text(1, 4), "N/A");
    EXPECT_EQ(s.f->bfConstraints()[0].Min, 40.0f);
    filled(s.cow->TotalNDF, 2);
    EXPECT_EQ(c.text(2, 0), "Total NDF");

    // Another group: its own values, and none typed when the cow is chosen again.
    s.f->cboAnimalGroup_Click("Heifer");
    ASSERT_EQ(s.f->currentGroupName(), "Heifer");
    filled(heifer.MEI, 1);
    EXPECT_FALSE(s.f->boundsTyped("MEI"));
    s.f->cboAnimalGroup_Click("Cow");
    filled(s.cow->MEI, 1);

    // Given back and chosen again.
    ASSERT_EQ(type(c, 1, 2, "41"), grid::Verdict::Accept);
    s.f->DropOnConstraintList(1);
    EXPECT_NE(c.shownBackColour(2, 2), c.backColour()) << "the empty row is shaded again";
    s.f->DropOnConstraintGrid("MEI");
    ASSERT_EQ(c.text(2, 0), "MEI");
    filled(s.cow->MEI, 2);
    EXPECT_EQ(c.shownBackColour(2, 2), c.backColour());

    // The screen left and entered again: nothing chosen.
    ASSERT_EQ(type(c, 2, 2, "41"), grid::Verdict::Accept);
    s.f->Form_Deactivate();
    s.f->Form_Activate();
    s.f->OptTabs_Click(1);
    EXPECT_EQ(s.f->numBFConstraints(), 0);
    EXPECT_EQ(c.rows(), 2);
    EXPECT_FALSE(s.f->boundsTyped("MEI"));
}

// The list's current row is the presenter's: Enter takes that row's constraint, and every change
// of the list keeps the row on a constraint where there is one left.
TEST(OptimizerStepSearch, TheConstraintListsCurrentRowFollowsItsChanges) {
    std::vector<std::string> names;
    for (const auto& e : Optimization::ConstraintVocabulary()) names.emplace_back(e.name);
    const int last = static_cast<int>(names.size()) - 1;
    struct Case {
        const char* what;
        int row;
        std::function<void(OptimizerPresenter&)> change;
        int rowAfter;
        std::string onGrid;  // the constraints the grid then holds
    };
    const auto choose = [](OptimizerPresenter& f) { f.chooseListedConstraint(); };
    const auto drop = [](const std::string& name) { return [name](OptimizerPresenter& f) { f.DropOnConstraintGrid(name); }; };
    const Case cases[] = {
        {"the current one chosen: the next takes its row", 3, choose, 3, names[3]},
        {"the last one chosen: the one before it", last, choose, last - 1, names[static_cast<size_t>(last)]},
        {"one above dropped: the row follows its constraint", 5, drop(names[1]), 4, names[1]},
        {"one below dropped: the row stays", 5, drop(names[9]), 5, names[9]},
        {"a row given back goes last: the row stays", 2,
         [&](OptimizerPresenter& f) {
             f.DropOnConstraintGrid(names[9]);
             f.DropOnConstraintList(1);
         },
         2, ""},
        {"none current: Enter chooses nothing", -1, choose, -1, ""},
        {"the screen set up again", 7, [](OptimizerPresenter& f) { f.BFSetUp(); }, 7, ""},
        {"a row past the end is none", last + 1, choose, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenWorld s;
        s.f->OptTabs_Click(1);
        ASSERT_EQ(s.f->lstConstraints(), names);
        EXPECT_EQ(s.f->constraintListRow(), -1);
        s.f->setConstraintListRow(c.row);
        c.change(*s.f);
        EXPECT_EQ(s.f->constraintListRow(), c.rowAfter);
        EXPECT_EQ(s.f->listedConstraint(),
                  c.rowAfter >= 0 ? s.f->lstConstraints()[static_cast<size_t>(c.rowAfter)] : std::string());
        std::string onGrid;
        for (const auto& k : s.f->bfConstraints()) onGrid += k.Name;
        EXPECT_EQ(onGrid, c.onGrid);
    }
}

TEST(OptimizerStepSearch, ARunAppliesTheCheapestRationAndShowsFinalValues) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    grid::Grid& f = s.f->grdFeeds;
    ASSERT_EQ(type(f, 4, 2, "4"), grid::Verdict::Accept);  // Ground Corn 4..5 by 0.5
    ASSERT_EQ(type(f, 4, 4, "0.5"), grid::Verdict::Accept);
    ASSERT_EQ(type(f, 5, 2, "2"), grid::Verdict::Accept);  // Soybean Meal 2..2.2 by 0.2
    ASSERT_EQ(type(f, 5, 4, "0.2"), grid::Verdict::Accept);
    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    ASSERT_EQ(s.prompts.messages().size(), 1u);
    EXPECT_EQ(s.prompts.messages()[0].title, "Begin Optimizer?");
    EXPECT_EQ(s.prompts.messages()[0].text.find("This Optimizer will take "), 0u);
    EXPECT_EQ(s.f->grdConstraints.text(1, 4), General::FormatValue(s.cow->MEI, "0.00", s.w.settings));
    EXPECT_NE(f.text(4, 1), "N/A");
    EXPECT_LE(s.cow->QtyFed.item(4), 5.0f);
}

// A run reads what the grids show: an entry still open is ended first, and one refused stops the
// run before anything is asked or written, the editor left on the typed text; once the user has
// set the bounds in an order they take, the run goes on with them.
TEST(OptimizerStepSearch, ARefusedEntryStopsTheRunUntilTheBoundsAreSet) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    grid::Grid& f = s.f->grdFeeds;
    grid::Grid& c = s.f->grdConstraints;
    ASSERT_EQ(type(f, 4, 2, "4"), grid::Verdict::Accept);
    ASSERT_EQ(type(f, 4, 4, "0.5"), grid::Verdict::Accept);
    const std::vector<float> before = s.ration();
    const std::string min = c.text(1, 2);
    const auto text = [&](double v) { return General::FormatValue(static_cast<float>(v), "0.00", s.w.settings); };
    const std::string atMost = text(s.cow->MEI * 0.85), atLeast = text(s.cow->MEI * 0.5), upTo = text(s.cow->MEI * 1.5);
    // "At most" below the filled Min (90 % of the present value), ended by the Run itself.
    c.setCurrent(1, 3);
    ASSERT_TRUE(c.beginEdit(atMost));
    EXPECT_FALSE(s.f->cmdOptimize_Click().has_value());
    EXPECT_TRUE(s.prompts.messages().empty()) << "no question asked";
    EXPECT_EQ(s.ration(), before);
    EXPECT_TRUE(c.editing());
    EXPECT_EQ(c.editText(), atMost);
    EXPECT_EQ(c.refusal(), "Max " + atMost + " is below this row's Min " + min + ": lower the Min first.");
    // The linear run stops at its own grids' refused entry the same way.
    c.cancelEdit();
    grid::Grid& lp = s.f->grdLPFeeds;
    lp.setCurrent(1, 3);
    ASSERT_TRUE(lp.beginEdit("abc"));
    EXPECT_FALSE(s.f->cmdLPOptimize_Click().has_value());
    EXPECT_TRUE(s.prompts.messages().empty());
    EXPECT_EQ(lp.refusal(), "Max \"abc\" is not a number.");
    lp.cancelEdit();
    // Min first, then Max: the run uses what the cells show, and its ration meets them.
    ASSERT_EQ(type(c, 1, 2, atLeast), grid::Verdict::Accept);
    c.setCurrent(1, 3);
    ASSERT_TRUE(c.beginEdit(upTo));
    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    EXPECT_FALSE(c.editing());
    EXPECT_EQ(c.text(1, 3), upTo);
    ASSERT_FALSE(s.prompts.messages().empty());
    EXPECT_EQ(s.prompts.messages()[0].title, "Begin Optimizer?");
    const double finalValue = basic::Val(c.text(1, 4));
    EXPECT_GE(finalValue, basic::Val(atLeast)) << c.text(1, 4);
    EXPECT_LE(finalValue, basic::Val(upTo)) << c.text(1, 4);
    EXPECT_FLOAT_EQ(static_cast<float>(finalValue), static_cast<float>(basic::Val(text(s.cow->MEI))));
}

// The status line holds the outcome of a search only while it stands: a new run says it is
// going, and a run stopped with Cancel says so rather than what the run before found.
TEST(OptimizerStepSearch, TheStatusLineSaysARunIsGoingAndThatItWasCancelled) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    ASSERT_EQ(type(s.f->grdFeeds, 4, 2, "4"), grid::Verdict::Accept);
    ASSERT_EQ(type(s.f->grdFeeds, 4, 4, "0.5"), grid::Verdict::Accept);
    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    ASSERT_EQ(s.f->statusText().rfind("Step search: ", 0), 0u) << s.f->statusText();

    s.prompts.queueAnswer(ui::Answer::OK);
    auto job = s.f->cmdOptimize_Click();
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(s.f->statusText(), "Running Optimizer...");
    EXPECT_EQ(s.shell.status, "Running Optimizer...");
    s.f->cmdCancel_Click();
    job->work();
    job->finish();
    EXPECT_EQ(s.prompts.lastMessage().text, "Optimizer Cancelled.");
    EXPECT_EQ(s.f->statusText(), "Optimizer Cancelled.");
    EXPECT_EQ(s.shell.status, "Optimizer Cancelled.");
}

TEST(OptimizerStepSearch, ARationMeetingNoConstraintIsReportedAndChangesNothing) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("ADG");
    // Bounds no ration meets.
    ASSERT_EQ(type(s.f->grdConstraints, 1, 3, "60"), grid::Verdict::Accept);
    ASSERT_EQ(type(s.f->grdConstraints, 1, 2, "50"), grid::Verdict::Accept);
    ASSERT_EQ(type(s.f->grdFeeds, 1, 2, "6"), grid::Verdict::Accept);
    ASSERT_EQ(type(s.f->grdFeeds, 1, 4, "1"), grid::Verdict::Accept);
    const std::vector<float> before = s.ration();
    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    EXPECT_EQ(s.prompts.lastMessage().title, "No Optimal Ration Found");
    EXPECT_EQ(s.prompts.lastMessage().text, "No ration meeting the specified constraints has been found.");
    EXPECT_EQ(s.ration(), before);
    EXPECT_EQ(s.f->grdFeeds.text(1, 1), "N/A");
}

// The cow's last feed made a mix component held at 0.2 kg, and a plain feed added as Add Feeds adds
// it: before the mix's components, so the component's row moves down one.
struct FeedAddedBeside {
    ScreenWorld s;
    std::vector<std::pair<std::string, float>> before;  // each feed's amount before the add

    FeedAddedBeside() {
        FeedClass& canola = *s.w.sim.FeedsCollection.item("Canola Meal");
        canola.MixFeed = true;
        canola.MixName = "Premix";
        s.cow->QtyFed.item("Canola Meal") = 0.2f;
        s.f->Form_Deactivate();
        s.f->Form_Activate();
    }
    void add() {
        for (int i = 1; i <= s.w.sim.FeedsCollection.count(); ++i)
            before.emplace_back(s.w.sim.FeedsCollection.item(i)->FeedName, s.cow->QtyFed.item(i));
        auto oats = std::make_shared<FeedClass>(*s.w.sim.FeedsCollection.item("Barley Grain"));
        oats->FeedName = "Oats";
        s.w.sim.addFeed(oats);
    }
    float amount(const std::string& feed) const { return s.cow->QtyFed.item(feed); }
    // Each feed that was there has its amount from before the add, the new one none.
    void expectRationBeforeTheAdd() const {
        for (const auto& [feed, q] : before) EXPECT_EQ(amount(feed), q) << feed;
        EXPECT_EQ(amount("Oats"), 0.0f);
    }
};

// Feeds added beside the Linear tab (the Add Feeds dialog's Add): the tab lists them at once, each
// bound, the component's hold and the ration kept for Reset staying with its own feed, the options
// and the inner tab as the user left them; a run limits each feed by its own bounds, and Reset puts
// each feed's own amount back.
TEST(OptimizerFeedsAddedBeside, TheLinearTabListsThemAndRunAndResetGoByFeed) {
    FeedAddedBeside a;
    ScreenWorld& s = a.s;
    grid::Grid& r = s.f->grdLPFeeds;
    ASSERT_EQ(r.text(feedRow(r, "Canola Meal"), 3), "0.20");
    ASSERT_EQ(type(r, feedRow(r, "Ground Corn"), 3, "6"), grid::Verdict::Accept);
    s.f->optSingleRun_Click(true);
    s.f->cboFeedVariation_Click(3);
    s.f->LPTabs_Click(1);
    a.add();
    s.f->refillShown();

    ASSERT_EQ(r.rows(), 14);
    const int oats = feedRow(r, "Oats"), canola = feedRow(r, "Canola Meal"), corn = feedRow(r, "Ground Corn");
    ASSERT_EQ(oats, 12);
    ASSERT_EQ(canola, 13);
    EXPECT_EQ(r.text(oats, 2), "0.00");
    EXPECT_EQ(r.text(oats, 3), "50.00");
    EXPECT_EQ(r.text(canola, 2), "0.20");
    EXPECT_EQ(r.text(canola, 3), "0.20");
    EXPECT_EQ(r.text(corn, 3), "6.00");
    EXPECT_EQ(s.f->feedLimits(oats), (std::array<float, 2>{0, 50}));
    EXPECT_EQ(s.f->feedLimits(canola), (std::array<float, 2>{0.2f, 0.2f}));
    EXPECT_EQ(s.f->feedLimits(corn)[1], 6.0f);
    EXPECT_TRUE(s.f->singleRun());
    EXPECT_EQ(s.f->sensitivity(), 3);
    EXPECT_EQ(s.f->lpSubTab(), 1);

    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    ASSERT_FALSE(s.prompts.messages().empty());
    EXPECT_EQ(s.prompts.messages()[0].title, "Optimizer Successful");
    EXPECT_EQ(a.amount("Canola Meal"), 0.2f);
    EXPECT_LE(a.amount("Ground Corn"), 6.0f);
    EXPECT_EQ(r.text(canola, 1), "0.20");

    s.f->cmdLPReset_Click();
    a.expectRationBeforeTheAdd();
    EXPECT_EQ(r.text(canola, 2), "0.20");
    EXPECT_EQ(r.text(oats, 1), "0.00");
}

// The same beside the step search: each feed keeps the Min, Max and Step typed for it and the
// chosen constraints stay; the search reads each feed's own range, and Reset puts each feed's own
// amount back.
TEST(OptimizerFeedsAddedBeside, TheStepSearchListsThemAndSearchAndResetGoByFeed) {
    FeedAddedBeside a;
    ScreenWorld& s = a.s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    grid::Grid& f = s.f->grdFeeds;
    const int corn = feedRow(f, "Ground Corn");
    ASSERT_EQ(type(f, corn, 2, "4"), grid::Verdict::Accept);
    ASSERT_EQ(type(f, corn, 3, "5"), grid::Verdict::Accept);
    ASSERT_EQ(type(f, corn, 4, "0.5"), grid::Verdict::Accept);
    const int canolaBefore = feedRow(f, "Canola Meal");
    const std::array<std::string, 3> canolaRange = {f.text(canolaBefore, 2), f.text(canolaBefore, 3),
                                                    f.text(canolaBefore, 4)};
    a.add();
    s.f->refillShown();

    ASSERT_EQ(f.rows(), 14);
    const int oats = feedRow(f, "Oats"), canola = feedRow(f, "Canola Meal");
    ASSERT_EQ(oats, 12);
    ASSERT_EQ(canola, 13);
    EXPECT_EQ(feedRow(f, "Ground Corn"), corn);
    EXPECT_EQ(f.text(corn, 2), "4.00");
    EXPECT_EQ(f.text(corn, 3), "5.00");
    EXPECT_EQ(f.text(corn, 4), "0.5");
    EXPECT_EQ((std::array<std::string, 3>{f.text(canola, 2), f.text(canola, 3), f.text(canola, 4)}), canolaRange);
    EXPECT_EQ(f.text(oats, 2), "0.00");
    EXPECT_EQ(f.text(oats, 4), "0.0");
    ASSERT_EQ(s.f->numBFConstraints(), 1);
    EXPECT_EQ(s.f->grdConstraints.text(1, 0), "MEI");

    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    ASSERT_EQ(s.prompts.messages().size(), 1u) << s.prompts.lastMessage().text;
    EXPECT_EQ(s.prompts.messages()[0].title, "Begin Optimizer?");
    EXPECT_EQ(a.amount("Canola Meal"), 0.2f);
    EXPECT_EQ(a.amount("Oats"), 0.0f);
    EXPECT_GE(a.amount("Ground Corn"), 4.0f);
    EXPECT_LE(a.amount("Ground Corn"), 5.0f);
    EXPECT_EQ(f.text(oats, 1), "0.00");

    s.prompts.queueAnswer(ui::Answer::Yes);
    s.f->cmdReset_Click();
    a.expectRationBeforeTheAdd();
    EXPECT_EQ(f.text(canola, 2), "0.20");
    EXPECT_EQ(f.text(corn, 2), General::FormatValue(a.amount("Ground Corn"), "0.00", s.w.settings));
}

// A table not yet showing a feed added elsewhere is never acted on by its rows: Run, Reset and the
// step search's Run show every feed first, each with its own bounds, say so and do nothing more.
TEST(OptimizerFeedsAddedBeside, AnActionOnATableThatMissesAFeedShowsItFirst) {
    const struct {
        const char* name;
        int tab;
        std::function<void(ScreenWorld&)> act;
    } cases[] = {
        {"Run", 0, [](ScreenWorld& s) { EXPECT_FALSE(s.f->cmdLPOptimize_Click().has_value()); }},
        {"Reset", 0, [](ScreenWorld& s) { s.f->cmdLPReset_Click(); }},
        {"the step search's Run", 1, [](ScreenWorld& s) { EXPECT_FALSE(s.f->cmdOptimize_Click().has_value()); }},
        {"the step search's Reset", 1, [](ScreenWorld& s) {
             s.prompts.queueAnswer(ui::Answer::Yes);
             s.f->cmdReset_Click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeedAddedBeside a;
        ScreenWorld& s = a.s;
        if (c.tab == 1) {
            s.f->OptTabs_Click(1);
            s.f->DropOnConstraintGrid("MEI");
        }
        grid::Grid& g = c.tab == 0 ? s.f->grdLPFeeds : s.f->grdFeeds;
        const int corn = feedRow(g, "Ground Corn");
        ASSERT_EQ(type(g, corn, 3, "7"), grid::Verdict::Accept);
        a.add();
        c.act(s);
        ASSERT_FALSE(s.prompts.messages().empty());
        EXPECT_EQ(s.prompts.lastMessage().title, "Optimizer");
        EXPECT_NE(s.prompts.lastMessage().text.find("feeds changed"), std::string::npos);
        EXPECT_EQ(feedRow(g, "Oats"), 12);
        EXPECT_EQ(feedRow(g, "Canola Meal"), 13);
        EXPECT_EQ(g.text(corn, 3), "7.00");
        EXPECT_EQ(g.text(13, 3), "0.20");
        for (const auto& [feed, q] : a.before) EXPECT_EQ(a.amount(feed), q) << feed;
    }
}

// The step search leaves every feed it does not range at the group's own amount, whatever the two
// decimals its table shows (a premix split 0.125 + 0.375, 0.125 of limestone), and takes what is
// typed as typed, shown so; in kg and in lb.
TEST(OptimizerStepSearch, FeedsNotRangedKeepTheirAmountsAndTypedOnesAreTakenAsTyped) {
    constexpr double kKgPerLb = 0.45359290943563974;
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "kg" : "lb");
        ScreenWorld s;
        s.w.sim.MetricUnits = metric;
        const auto kg = [&](float shown) { return metric ? shown : static_cast<float>(shown * kKgPerLb); };
        for (const char* component : {"Barley Grain", "Canola Meal"}) {
            s.w.sim.FeedsCollection.item(component)->MixFeed = true;
            s.w.sim.FeedsCollection.item(component)->MixName = "Premix";
        }
        s.cow->QtyFed.item("Barley Grain") = kg(0.125f);
        s.cow->QtyFed.item("Canola Meal") = kg(0.375f);
        s.cow->QtyFed.item("Limestone") = kg(0.125f);
        const std::vector<float> before = s.ration();
        s.f->OptTabs_Click(1);
        s.f->DropOnConstraintGrid("MEI");
        grid::Grid& f = s.f->grdFeeds;
        // Ground corn about its present amount, from and to amounts with more decimals than shown.
        const int corn = feedRow(f, "Ground Corn");
        const std::array<const char*, 3> range = metric
                                                     ? std::array<const char*, 3>{"4.125", "5.125", "0.5"}
                                                     : std::array<const char*, 3>{"9.125", "11.125", "1.0"};
        for (int col = 2; col <= 4; ++col) {
            ASSERT_EQ(type(f, corn, col, range[static_cast<size_t>(col - 2)]), grid::Verdict::Accept);
            EXPECT_EQ(f.text(corn, col), range[static_cast<size_t>(col - 2)]);
        }
        s.prompts.queueAnswer(ui::Answer::OK);
        ScreenWorld::runJob(s.f->cmdOptimize_Click());
        ASSERT_EQ(s.prompts.messages().size(), 1u) << s.prompts.lastMessage().text;
        const std::vector<float> after = s.ration();
        for (int i = 1; i <= static_cast<int>(before.size()); ++i) {
            const size_t k = static_cast<size_t>(i - 1);
            if (i != corn) {
                EXPECT_EQ(after[k], before[k]) << f.text(i, 0);
            }
        }
        // The amount found is one of the typed range's.
        const float min = kg(4.125f + (metric ? 0 : 5)), step = kg(metric ? 0.5f : 1);
        std::vector<float> levels;
        for (int k = 0; k < 3; ++k)
            levels.push_back(static_cast<float>(static_cast<double>(min) + k * static_cast<double>(step)));
        EXPECT_NE(std::find(levels.begin(), levels.end(), after[static_cast<size_t>(corn - 1)]), levels.end())
            << after[static_cast<size_t>(corn - 1)];
    }
}

// A run takes each chosen constraint's bounds as held: those the program filled whole, however many
// decimals they have beyond the two shown, and one typed as typed.
TEST(OptimizerStepSearch, ARunTakesEachConstraintBoundAsHeld) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("Forage Concentration");
    s.f->DropOnConstraintGrid("MEI");
    grid::Grid& c = s.f->grdConstraints;
    const std::string filledMax = c.text(2, 3);
    const float mei = s.f->bfConstraints()[1].Max;
    ASSERT_EQ(type(c, 2, 2, General::FormatValue(s.f->bfConstraints()[1].Min + 0.0005f, "", s.w.settings)),
              grid::Verdict::Accept);
    const float typed = s.f->bfConstraints()[1].Min;
    EXPECT_EQ(c.text(2, 2), General::FormatValue(typed, "", s.w.settings));
    const std::vector<Optimization::BFConstraint> held = s.f->bfConstraints();
    ASSERT_EQ(type(s.f->grdFeeds, 4, 2, "4"), grid::Verdict::Accept);
    ASSERT_EQ(type(s.f->grdFeeds, 4, 4, "0.5"), grid::Verdict::Accept);
    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    ASSERT_FALSE(s.prompts.messages().empty());
    for (size_t k = 0; k < held.size(); ++k) {
        SCOPED_TRACE(held[k].Name);
        EXPECT_EQ(s.f->bfConstraints()[k].Min, held[k].Min);
        EXPECT_EQ(s.f->bfConstraints()[k].Max, held[k].Max);
    }
    EXPECT_EQ(s.f->bfConstraints()[1].Max, mei);
    EXPECT_EQ(c.text(2, 3), filledMax);
    EXPECT_EQ(c.text(2, 2), General::FormatValue(typed, "", s.w.settings));
}

// Reset leaves each tab showing what the group then holds, as a fresh set-up of that ration shows
// it: on the Linear tab no run's Total and the Required and Current columns of the ration put back;
// on the step search's, no amount or Final value found and no status of the run.
TEST(OptimizerResets, EachTabThenShowsTheRationAsAFreshSetUpShowsIt) {
    ScreenWorld s;
    const auto texts = [](const grid::Grid& g) {
        std::vector<std::string> t;
        for (int row = 0; row < g.rows(); ++row)
            for (int col = 0; col < g.cols(); ++col) t.push_back(g.text(row, col));
        return t;
    };
    const std::vector<float> before = s.ration();
    const auto setUpFeeds = texts(s.f->grdLPFeeds), setUpConstraints = texts(s.f->grdLPConstraints);
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    ASSERT_EQ(s.prompts.messages()[0].title, "Optimizer Successful");
    ASSERT_NE(s.ration(), before);
    ASSERT_EQ(s.f->grdLPFeeds.text(s.f->grdLPFeeds.rows() - 1, 0), "Total");
    ASSERT_NE(texts(s.f->grdLPConstraints), setUpConstraints);
    s.f->cmdLPReset_Click();
    EXPECT_EQ(s.ration(), before);
    EXPECT_EQ(texts(s.f->grdLPFeeds), setUpFeeds);
    EXPECT_EQ(texts(s.f->grdLPConstraints), setUpConstraints);
    const auto resetFeeds = texts(s.f->grdLPFeeds), resetConstraints = texts(s.f->grdLPConstraints);
    s.f->LPSetUp();
    EXPECT_EQ(texts(s.f->grdLPFeeds), resetFeeds);
    EXPECT_EQ(texts(s.f->grdLPConstraints), resetConstraints);

    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    const auto searchFeeds = texts(s.f->grdFeeds), searchConstraints = texts(s.f->grdConstraints);
    ASSERT_EQ(type(s.f->grdFeeds, 4, 2, "4"), grid::Verdict::Accept);
    ASSERT_EQ(type(s.f->grdFeeds, 4, 4, "0.5"), grid::Verdict::Accept);
    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    ASSERT_NE(s.f->grdConstraints.text(1, 4), "N/A");
    ASSERT_FALSE(s.f->statusText().empty());
    // Chosen now, its bounds are filled from the ration found.
    s.f->DropOnConstraintGrid("Total NDF");
    s.prompts.queueAnswer(ui::Answer::Yes);
    s.f->cmdReset_Click();
    EXPECT_EQ(s.ration(), before);
    EXPECT_EQ(texts(s.f->grdFeeds), searchFeeds);
    const auto searchReset = texts(s.f->grdConstraints);
    // The heads and MEI's row as before the run, its Final value gone.
    ASSERT_EQ(searchReset.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(searchReset.begin(), searchReset.begin() + 10),
              std::vector<std::string>(searchConstraints.begin(), searchConstraints.begin() + 10));
    EXPECT_EQ(s.f->statusText(), "");
    EXPECT_EQ(s.shell.status.rfind("Step search", 0), std::string::npos) << s.shell.status;
    s.f->OptTabs_Click(0);
    s.f->OptTabs_Click(1);
    EXPECT_EQ(texts(s.f->grdFeeds), searchFeeds);
    EXPECT_EQ(texts(s.f->grdConstraints), searchReset);
}

// A refill of the Linear tab shows each requirement's use and bounds as the user last saw them:
// after Add Feeds' Add beside it, after the screen was left and entered again, after another group
// and this one again. A rule that shows a row otherwise than the group holds it (NDF out of use
// beside pef in use; stored zeros as their defaults) stores what it shows once the user changes the
// row, so nothing comes into use unasked.
TEST(OptimizerRefills, EachRequirementKeepsItsUseAndBoundsAsLastSeen) {
    const struct {
        const char* name;
        std::function<void(ScreenWorld&)> refill;
    } refills[] = {
        {"Add Feeds' Add",
         [](ScreenWorld& s) {
             auto oats = std::make_shared<FeedClass>(*s.w.sim.FeedsCollection.item("Barley Grain"));
             oats->FeedName = "Oats";
             s.w.sim.addFeed(oats);
             s.f->refillShown();
         }},
        {"the screen left and entered again",
         [](ScreenWorld& s) {
             s.f->Form_Deactivate();
             s.f->Form_Activate();
         }},
        {"another group and this one again",
         [](ScreenWorld& s) {
             AnimalGroupClass& heifer = s.w.addGroup("Heifer", "Replacement Heifer");
             vesk::testing::EngineWorld::feed(heifer, {{"Corn Silage", 7}, {"Soybean Meal 48", 1}});
             s.f->cboLPAnimalGroup_Click("Heifer");
             ASSERT_EQ(s.f->currentGroupName(), "Heifer");
             s.f->cboLPAnimalGroup_Click("Cow");
         }},
    };
    const struct {
        const char* name;
        std::function<void(grid::Grid&)> edit;
    } edits[] = {
        {"pef unticked beside NDF shown out of use",
         [](grid::Grid& c) { toggle(c, OptimizerPresenter::PefRow); }},
        {"NDF ticked, pef going out", [](grid::Grid& c) { toggle(c, OptimizerPresenter::NDFRow); }},
        {"the upper factor typed beside a lower shown for a stored zero",
         [](grid::Grid& c) {
             ASSERT_EQ(type(c, OptimizerPresenter::MERow, 4, "120"), grid::Verdict::Accept);
         }},
    };
    for (const auto& r : refills) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(r.name) + ", " + e.name);
            ScreenWorld s(false);  // a new group's factors: pef and NDF both in use, NDF shown out of use
            s.cow->Low_ME = s.cow->Up_ME = 0;
            s.f->LPSetUp();
            grid::Grid& c = s.f->grdLPConstraints;
            ASSERT_FALSE(c.checked(OptimizerPresenter::NDFRow, 0));
            e.edit(c);
            const auto shown = [&] {
                std::vector<std::string> t;
                for (int row = 1; row <= 11; ++row)
                    t.push_back((c.checked(row, 0) ? "ticked " : "unticked ") + c.text(row, 3) + " " +
                                c.text(row, 4));
                return t;
            };
            const auto seen = shown();
            r.refill(s);
            EXPECT_EQ(shown(), seen);
        }
    }
}

TEST(OptimizerRuns, ARationFoundForRecordsThatHaveGoneIsNotApplied) {
    // The program stays usable while a run works: another file opened (the group replaced by a
    // record of the same name), or a feed removed, before the ration comes back.
    const auto reopenGroup = [](ScreenWorld& s) {
        auto copy = std::make_shared<AnimalGroupClass>(*s.cow);
        s.w.sim.AnimalGroupsCollection.remove(s.cow->Name);
        s.w.sim.AnimalGroupsCollection.add(copy, copy->Name);
        s.cow = copy.get();
    };
    const auto removeFeed = [](ScreenWorld& s) {
        const FeedCollection& feeds = s.w.sim.FeedsCollection;
        s.w.sim.removeFeed(feeds.item(feeds.count())->FeedName);
    };
    for (const auto& change : {std::function<void(ScreenWorld&)>(reopenGroup), std::function<void(ScreenWorld&)>(removeFeed)}) {
        ScreenWorld s;
        auto job = s.f->cmdLPOptimize_Click();
        ASSERT_TRUE(job.has_value());
        job->work();
        change(s);
        const std::vector<float> before = s.ration();
        job->finish();
        EXPECT_FALSE(s.f->running());
        EXPECT_EQ(s.prompts.lastMessage().text.rfind("The ration found was not applied", 0), 0u);
        EXPECT_EQ(s.ration(), before);

        s.f->OptTabs_Click(1);
        s.f->DropOnConstraintGrid("MEI");
        ASSERT_EQ(type(s.f->grdFeeds, 4, 2, "4"), grid::Verdict::Accept);
        ASSERT_EQ(type(s.f->grdFeeds, 4, 4, "0.5"), grid::Verdict::Accept);
        s.prompts.queueAnswer(ui::Answer::OK);
        auto search = s.f->cmdOptimize_Click();
        ASSERT_TRUE(search.has_value());
        search->work();
        change(s);
        const std::vector<float> beforeSearch = s.ration();
        search->finish();
        EXPECT_EQ(s.prompts.lastMessage().text.rfind("The ration found was not applied", 0), 0u);
        EXPECT_EQ(s.ration(), beforeSearch);
    }
}

// Another window (the inputs window, the feeds grid) edits records while a run works on its own
// copies of them: the run's answer is that of the records as they were, and it is not applied to
// records that no longer hold what it was found for. An edit put back before the run ends changes
// nothing. The edits are made while the run works on another thread, as the program makes them.
TEST(OptimizerRuns, ARationFoundForRecordsEditedMeanwhileIsNotApplied) {
    struct Case {
        const char* what;
        std::function<void(ScreenWorld&)> edit;
        const char* refusal;  // nullptr: the ration is applied
    };
    const Case cases[] = {
        {"a feed", [](ScreenWorld& s) { s.w.sim.findFeed("Ground Corn")->CP += 1; },
         "The ration found was not applied: the feed \"Ground Corn\" changed while the optimizer worked."},
        {"the group and a feed",
         [](ScreenWorld& s) { s.cow->SBW += 40, s.w.sim.findFeed("Canola Meal")->DM -= 5; },
         "The ration found was not applied: the group \"Cow\" and the feed \"Canola Meal\" changed while the "
         "optimizer worked."},
        {"a feed edited and put back",
         [](ScreenWorld& s) {
             FeedClass& corn = *s.w.sim.findFeed("Ground Corn");
             const float cp = corn.CP;
             corn.CP += 1;
             corn.CP = cp;
         },
         nullptr},
    };
    const auto runWhileEditing = [](ScreenWorld& s, std::optional<BackgroundJob> job, const Case& c) {
        ASSERT_TRUE(job.has_value());
        std::thread worker(job->work);
        c.edit(s);
        worker.join();
        const std::vector<float> before = s.ration();
        const size_t shown = s.prompts.messages().size();
        job->finish();
        EXPECT_FALSE(s.f->running());
        const auto& m = s.prompts.messages();
        if (c.refusal != nullptr) {
            ASSERT_GT(m.size(), shown);
            EXPECT_EQ(m[shown].text, c.refusal);
            EXPECT_EQ(s.ration(), before);
        }
        for (size_t k = shown; k < m.size() && c.refusal == nullptr; ++k)
            EXPECT_NE(m[k].text.rfind("The ration found was not applied", 0), 0u) << m[k].text;
    };
    // The run text of a run on records nobody touched.
    std::string untouched;
    {
        ScreenWorld s;
        s.w.settings.CopyLPMatrix = true;
        s.f->setClipboard = [&](const std::string& text) { untouched = text; };
        ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
        ASSERT_EQ(s.prompts.lastMessage().title, "Optimizer Successful");
    }
    ASSERT_FALSE(untouched.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenWorld s;
        s.w.settings.CopyLPMatrix = true;
        std::string text;
        s.f->setClipboard = [&](const std::string& t) { text = t; };
        runWhileEditing(s, s.f->cmdLPOptimize_Click(), c);
        if (c.refusal == nullptr) {
            EXPECT_EQ(s.prompts.lastMessage().title, "Optimizer Successful");
        }
        EXPECT_EQ(text, untouched);

        s.f->OptTabs_Click(1);
        s.f->DropOnConstraintGrid("MEI");
        ASSERT_EQ(type(s.f->grdFeeds, 4, 3, "5"), grid::Verdict::Accept);
        ASSERT_EQ(type(s.f->grdFeeds, 4, 2, "4"), grid::Verdict::Accept);
        ASSERT_EQ(type(s.f->grdFeeds, 4, 4, "0.5"), grid::Verdict::Accept);
        s.prompts.queueAnswer(ui::Answer::OK);
        runWhileEditing(s, s.f->cmdOptimize_Click(), c);
    }
}

TEST(OptimizerStepSearch, DecliningTheEstimateChangesNothing) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("ADG");
    const std::vector<float> before = s.ration();
    grid::Grid& f = s.f->grdFeeds;
    ASSERT_EQ(type(f, 1, 2, "6"), grid::Verdict::Accept);
    ASSERT_EQ(type(f, 1, 4, "1"), grid::Verdict::Accept);
    s.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(s.f->cmdOptimize_Click().has_value());
    EXPECT_EQ(s.ration(), before);
    EXPECT_FALSE(s.f->running());
}

// A heifer's excess calcium depends on the previous run's results, which a run reads back from
// the record: a re-run after the search would drift from the evaluation that accepted the ration.
// The Final column and the group's results are those of that evaluation, and the status line
// gives the ration's cost.
TEST(OptimizerStepSearch, FinalValuesAreThoseOfTheEvaluationThatAcceptedTheRation) {
    ScreenWorld s;
    AnimalGroupClass& h = s.w.addGroup("Heifer", "Replacement Heifer");
    vesk::testing::EngineWorld::feed(h, {{"Corn Silage", 7}, {"Soybean Meal 48", 1}});
    ASSERT_EQ(s.w.run("Heifer", false), "OK");
    // The accepted evaluation: Corn Silage 4, Ground Corn 3, Soybean Meal 1, from the record as it is.
    Simulation copy = Optimization::ScratchSimulation(s.w.sim, "Heifer");
    copy.findGroup("Heifer")->QtyFed.item("Corn Silage") = 4;
    copy.findGroup("Heifer")->QtyFed.item("Ground Corn") = 3;
    ASSERT_EQ(General::GroupOutputComputations(copy, s.w.settings, s.w.engine, "Heifer", ""), "OK");
    Optimization::BFConstraint excess;
    excess.Name = "Excess Calcium";
    const float accepted = Optimization::ConstraintValue(*copy.findGroup("Heifer"), excess);

    s.f->OptTabs_Click(1);
    s.f->cboAnimalGroup_Click("Heifer");
    ASSERT_EQ(s.f->currentGroupName(), "Heifer");
    s.f->DropOnConstraintGrid("Excess Calcium");
    grid::Grid& c = s.f->grdConstraints;
    // Typed wide first, so neither bound stands in the way of the other.
    ASSERT_EQ(type(c, 1, 3, "1000"), grid::Verdict::Accept);
    ASSERT_EQ(type(c, 1, 2, General::FormatValue(accepted - 0.01, "0.00", s.w.settings)),
              grid::Verdict::Accept);
    ASSERT_EQ(type(c, 1, 3, General::FormatValue(accepted + 0.01, "0.00", s.w.settings)),
              grid::Verdict::Accept);
    grid::Grid& f = s.f->grdFeeds;
    ASSERT_EQ(type(f, 1, 2, "4"), grid::Verdict::Accept);  // Corn Silage 4
    ASSERT_EQ(type(f, 1, 3, "4"), grid::Verdict::Accept);
    ASSERT_EQ(type(f, 4, 3, "3.5"), grid::Verdict::Accept);  // Ground Corn 3 or 3.5, the cheaper wins
    ASSERT_EQ(type(f, 4, 2, "3"), grid::Verdict::Accept);
    ASSERT_EQ(type(f, 4, 4, "0.5"), grid::Verdict::Accept);
    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    ASSERT_EQ(s.prompts.messages().size(), 1u) << s.prompts.lastMessage().text;
    AnimalGroupClass& g = *s.w.sim.findGroup("Heifer");
    ASSERT_EQ(g.QtyFed.item("Ground Corn"), 3.0f);
    EXPECT_EQ(c.text(1, 4), General::FormatValue(accepted, "0.00", s.w.settings));
    EXPECT_EQ(Optimization::ConstraintValue(g, excess), accepted);
    float cost = 0;
    for (int i = 1; i <= g.QtyFed.count(); ++i)
        cost += g.QtyFed.item(i) * Optimization::PricePerKgDM(*s.w.sim.FeedsCollection.item(i));
    const std::string status = s.shell.status;
    EXPECT_NE(status.find("; the ration found costs " + General::FormatValue(cost, "#,##0.00", s.w.settings) +
                          " $/d per head"),
              std::string::npos)
        << status;
    EXPECT_EQ(s.f->statusText(), status);
}

// The intake row measures the ration found against the intake its run was formulated for (the
// present intake when the run used it), in the Required cell as in the Current one; a run that
// settled still names the requirements its ration misses, above and below.
TEST(OptimizerLinearRun, ResultsUseTheRunsIntakeAndNameEveryMiss) {
    for (const bool currentDMI : {true, false}) {
        SCOPED_TRACE(currentDMI ? "current intake" : "predicted intake");
        ScreenWorld s;
        // Tight factors a single solve of the linearised model does not meet when the model runs.
        s.cow->Low_ME = 1.0f, s.cow->Up_ME = 1.1f, s.cow->Low_MP = 1.01f, s.cow->Up_MP = 1.29f;
        s.cow->Low_Ca = 0.85f, s.cow->Up_Ca = 1.09f, s.cow->Low_P = 0.93f, s.cow->Up_P = 1.17f;
        s.cow->Low_DMI = 1.02f, s.cow->Up_DMI = 1.06f;
        s.cow->Low_RPR = 1.0f, s.cow->Up_RPR = 1.05f;
        s.f->LPSetUp();
        const float intakeBefore = s.cow->TotalDMFed, predictedBefore = s.cow->PredDMI;
        s.f->optCurrentDMI_Click(currentDMI);
        s.f->optSingleRun_Click(true);
        ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
        ASSERT_FALSE(s.prompts.messages().empty());
        const auto& m = s.prompts.messages()[0];
        ASSERT_EQ(m.title, "Optimizer Successful") << m.text;
        EXPECT_EQ(m.text.find("settled"), std::string::npos);
        grid::Grid& c = s.f->grdLPConstraints;
        const int row = OptimizerPresenter::DMIRow;
        const double target = currentDMI ? intakeBefore : predictedBefore;
        EXPECT_EQ(c.text(row, 2), General::FormatValue(target, "0.0", s.w.settings) + " kg/d");
        EXPECT_EQ(c.text(row, 5), General::FormatValue(s.cow->TotalDMFed / target * 100, "0", s.w.settings) + "%");
        EXPECT_TRUE(m.text.find("Still short: ") != std::string::npos ||
                    m.text.find("Above the upper factor: ") != std::string::npos)
            << m.text;
        expectMissesNamed(s, m.text);
    }
}

// A growing steer's calcium requirement follows the gain of the run before (read back from the
// record), so a second run of the ration found moves it: the message and the grid after a run
// both come from the one run made of the ration found.
TEST(OptimizerLinearRun, TheMessageAndTheGridShowTheSameRunOfAGrowingAnimal) {
    ScreenWorld s;
    AnimalGroupClass& steer = s.w.addGroup("Steer", "Growing/Finishing");
    vesk::testing::EngineWorld::feed(steer, {{"Corn Silage", 7}, {"Soybean Meal 48", 1}});
    for (float* low : {&steer.Low_ME, &steer.Low_MP, &steer.Low_eNDF, &steer.Low_Ca, &steer.Low_P, &steer.Low_DMI,
                       &steer.Low_MET, &steer.Low_LYS})
        *low = 0.9f;
    for (float* up : {&steer.Up_ME, &steer.Up_MP, &steer.Up_eNDF, &steer.Up_Ca, &steer.Up_P, &steer.Up_DMI,
                      &steer.Up_MET, &steer.Up_LYS})
        *up = 1.5f;
    steer.Low_RNR = steer.Low_RPR = steer.Low_NDF = 0;
    steer.Up_RNR = steer.Up_RPR = steer.Up_NDF = 99.99f;
    ASSERT_EQ(s.w.run("Steer", false), "OK");
    s.f->cboLPAnimalGroup_Click("Steer");
    ASSERT_EQ(s.f->currentGroupName(), "Steer");
    ScreenWorld::runJob(s.f->cmdLPOptimize_Click());
    ASSERT_FALSE(s.prompts.messages().empty());
    const auto& m = s.prompts.messages()[0];
    ASSERT_EQ(m.title, "Optimizer Successful") << m.text;
    EXPECT_NE(m.text.find("Calcium Req. at "), std::string::npos) << m.text;
    expectMissesNamed(s, m.text);
    // The group's results are those the grid shows; a second run would show others.
    grid::Grid& c = s.f->grdLPConstraints;
    const std::string calcium = c.text(OptimizerPresenter::CaRow, 2);
    EXPECT_EQ(calcium, General::FormatValue(steer.MinRequired_x[0], "0", s.w.settings) + " g/d");
    ASSERT_EQ(s.w.run("Steer", false), "OK");
    EXPECT_NE(General::FormatValue(steer.MinRequired_x[0], "0", s.w.settings) + " g/d", calcium);
}

// A fed feed without dry matter is refused with its dry matter as a whole number where it is one.
TEST(OptimizerRefusals, DryMatterIsWrittenAsAPercentage) {
    struct Case {
        float dm;
        const char* text;
    };
    for (const Case& c : {Case{0, "has a dry matter of 0 %, so"}, Case{-3, "has a dry matter of -3 %, so"},
                          Case{12.5f, "has a dry matter of 12.5 %, so"}}) {
        FeedClass feed;
        feed.FeedName = "Wet Gluten";
        feed.DM = c.dm;
        EXPECT_NE(Optimization::NoDryMatterMessage(feed).find(c.text), std::string::npos)
            << Optimization::NoDryMatterMessage(feed);
    }
    // The model's own refusal of a group that eats such a feed.
    ScreenWorld s;
    s.w.sim.FeedsCollection.item(1)->DM = 0;
    std::string message;
    EXPECT_EQ(s.w.run(s.cow->Name, false, &message), "Error");
    EXPECT_NE(message.find("has a dry matter of 0 %. Enter"), std::string::npos) << message;
}

}  // namespace
}  // namespace vesk::optimizer_ui
