// The ration grid: its fill from the record, edits and their refusals, totals, the write-back
// into the ration, the summary lines and the intake controls.

#include <gtest/gtest.h>

#include <cmath>

#include "GroupsFixture.h"
#include "TypedNumberCases.h"
#include "grid/EntryRefusals.h"

namespace vesk::editors {
namespace {

using testing::GroupsWorld;

// A dairy cow group eating only the listed feeds.
AnimalGroupClass& cowsOn(GroupsWorld& w, std::vector<std::pair<const char*, float>> ration) {
    auto& g = w.addGroup("Cows");
    GroupsWorld::feed(g, ration);
    w.sim.CurrentGroupName = "Cows";
    w.settings.CurrentInputsTab = 3;
    w.screen.SetUpInputs();
    return g;
}

TEST(RationGrid, ShowsQuantitiesInUnitsAndBasis) {
    struct Case {
        bool metric, dryMatter;
        const char* unit;
        const char* shown;
    };
    // Ground Corn is 88 % dry matter: 8.8 kg DM is 10 kg as fed.
    for (const Case& k : {Case{true, true, "kg/d", "8.800"}, Case{false, true, "lb/d", "19.401"},
                          Case{true, false, "kg/d", "10.000"}}) {
        GroupsWorld w;
        w.setMetric(k.metric);
        w.sim.DryMatterBasis = k.dryMatter;
        cowsOn(w, {{"Ground Corn", 8.8f}});
        const auto& grid = w.screen.grid;
        EXPECT_EQ(grid.text(0, 1), k.unit);
        EXPECT_EQ(grid.text(w.rowOf("Ground Corn"), 1), k.shown);
        EXPECT_EQ(grid.text(w.rowOf("Ground Corn"), 2), "100.00 %");
        EXPECT_EQ(w.c().txtPredIntake.text, std::string(k.shown) + " " + k.unit);
        EXPECT_EQ(w.screen.lblBasisLabel,
                  k.dryMatter ? "Ration List (Dry Matter Basis)" : "Ration List (As-Fed Basis)");
    }
}

TEST(RationGrid, LayoutPercentagesAndTotals) {
    GroupsWorld w;
    auto& g = cowsOn(w, {{"Corn Silage", 6}, {"Ground Corn", 4}});
    const auto& grid = w.screen.grid;
    const int F = w.sim.FeedsCollection.count();
    ASSERT_EQ(grid.rows(), F + 3);
    EXPECT_EQ(grid.row(0), (std::array<std::string, 3>{"Feed Name", "kg/d", "% Total"}));
    EXPECT_EQ(grid.text(w.rowOf("Corn Silage"), 2), "60.00 %");
    EXPECT_EQ(grid.text(w.rowOf("Ground Corn"), 2), "40.00 %");
    EXPECT_EQ(grid.text(w.rowOf("Grass Hay"), 2), "0.00 %");
    EXPECT_EQ(grid.row(F + 1), (std::array<std::string, 3>{"", "", ""}));
    EXPECT_EQ(grid.row(F + 2), (std::array<std::string, 3>{"Totals", "10.000", "100%"}));
    EXPECT_EQ(g.PredIntake, 10);
    EXPECT_EQ(g.TotalDMFed, 10);
    // Percentages typed to sum to 97.5: the totals say so.
    w.screen.grid.set(w.rowOf("Corn Silage"), 2, "57.50 %");
    w.screen.GetTotals();
    EXPECT_EQ(grid.text(F + 2, 2), "97.5%");
}

// A name wider than the grid is cut so the quantity and share columns stay in view; the name
// column keeps its heading's width at least, and takes its whole width again when there is room.
TEST(RationGrid, ALongNameLeavesRoomForTheAmounts) {
    GroupsWorld w;
    const std::string name = "Corn Grain, Ground Fine, High Moisture, Ensiled in Bunker 12";
    ASSERT_EQ(name.size(), 60u);
    auto corn = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item("Ground Corn"));
    corn->FeedName = name;
    w.sim.addFeed(corn);
    auto& g = cowsOn(w, {{name.c_str(), 5}, {"Corn Silage", 5}});
    grid::Grid& grid = w.screen.grid.model();
    const double whole = grid.colWidth(0), quantity = grid.colWidth(1), share = grid.colWidth(2);
    const double heading = std::round(grid.cellTextWidth(0, 0) + 2 * grid::Grid::kPadX + 3 * 80);
    ASSERT_GT(whole, heading + 2000);

    const double room = quantity + share + 2000;
    w.screen.setRationRoom(room);
    EXPECT_EQ(grid.colWidth(0), 2000);
    EXPECT_EQ(grid.colWidth(1), quantity);
    EXPECT_EQ(grid.colWidth(2), share);
    // A refill keeps to the room.
    w.screen.FillRationInput(g);
    EXPECT_EQ(grid.colWidth(0), 2000);
    EXPECT_EQ(grid.totalWidth(), room);
    EXPECT_EQ(grid.text(w.rowOf(name), 0), name);
    // The cut name shows its beginning; the others stay centred.
    EXPECT_EQ(grid.cellAlignment(w.rowOf(name), 0), grid::Align::Left);
    EXPECT_EQ(grid.cellAlignment(w.rowOf("Corn Silage"), 0), grid::Align::Centre);

    w.screen.setRationRoom(100);
    EXPECT_EQ(grid.colWidth(0), heading);
    w.screen.setRationRoom(whole + quantity + share + 500);
    EXPECT_EQ(grid.colWidth(0), whole);
    EXPECT_EQ(grid.colWidth(1), quantity);
    EXPECT_EQ(grid.cellAlignment(w.rowOf(name), 0), grid::Align::Centre);
}

TEST(RationGrid, EmptyRationRunsNothing) {
    GroupsWorld w;
    auto& g = cowsOn(w, {});
    const auto& grid = w.screen.grid;
    const int F = w.sim.FeedsCollection.count();
    EXPECT_EQ(w.c().txtPredIntake.text, "0.000 kg/d");
    EXPECT_EQ(grid.text(1, 2), "N/A");
    EXPECT_EQ(grid.row(F + 2), (std::array<std::string, 3>{"Totals", "0.000", "N/A"}));
    EXPECT_EQ(g.TotalDMFed, 0);
    EXPECT_EQ(w.screen.summary.captions[3], "No Ration Specified");
    EXPECT_EQ(w.screen.summary.captions[4], "Cannot Run Computations");
    EXPECT_TRUE(w.screen.summary.centred[3]);
    EXPECT_EQ(w.screen.summary.captions[0], "");
}

TEST(RationGrid, MixRowShowsItsTotalAndSpreadsIt) {
    GroupsWorld w;
    w.addMix("TMR", {{"Corn Silage", 0.6f}, {"Ground Corn", 0.4f}});
    auto& g = w.addGroup("Cows");
    GroupsWorld::feed(g, {{"TMR - Corn Silage (M)", 3}, {"TMR - Ground Corn (M)", 1}});
    w.sim.CurrentGroupName = "Cows";
    w.screen.SetUpInputs();
    const int row = w.rowOf("TMR");
    ASSERT_EQ(row, w.screen.feedRows() + 1);
    EXPECT_EQ(w.screen.grid.text(row, 1), "4.000");
    // Showing the ration writes nothing back: the components keep their own amounts.
    w.screen.FillRationInput(g);
    EXPECT_FLOAT_EQ(g.QtyFed.item("TMR - Corn Silage (M)"), 3);
    EXPECT_FLOAT_EQ(g.QtyFed.item("TMR - Ground Corn (M)"), 1);
    // Entering 10 kg/d of the mix.
    ASSERT_TRUE(w.screen.editCell(row, 1, "10"));
    EXPECT_FLOAT_EQ(g.QtyFed.item("TMR - Corn Silage (M)"), 6);
    EXPECT_FLOAT_EQ(g.QtyFed.item("TMR - Ground Corn (M)"), 4);
    EXPECT_FLOAT_EQ(g.TotalDMFed, 10);
    EXPECT_TRUE(w.rationsAligned());
}

TEST(RationGrid, TotalAboveTheBoxLimitKeepsTheTrueSum) {
    GroupsWorld w;
    auto& g = cowsOn(w, {{"Corn Silage", 90}, {"Ground Corn", 70}});
    EXPECT_EQ(w.c().txtPredIntake.text, "150");
    EXPECT_EQ(g.PredIntake, 160);
    EXPECT_EQ(w.screen.grid.text(w.screen.grid.rows() - 1, 1), "160.000");
}

TEST(RationGrid, ScalarZeroShowsAsHundredPercent) {
    GroupsWorld w;
    auto& g = w.addGroup("Cows");
    g.IntakeScalar = 0;
    w.sim.CurrentGroupName = "Cows";
    w.screen.SetUpInputs();
    EXPECT_EQ(g.IntakeScalar, 1);
    EXPECT_EQ(w.screen.cboIntakeScalar, "100%");
}

TEST(RationEdit, RefusalsAndLimits) {
    struct Case {
        bool metric;
        int col;
        const char* typed;
        const char* message;  // nullptr: accepted
    };
    const char* notNumber = "You can only enter numbers and a decimal point.";
    const Case cases[] = {
        {true, 1, "100", nullptr},
        {true, 1, "100.5", "No more than 100 kg/d of a feed can be fed."},
        {false, 1, "220", nullptr},
        {false, 1, "221", "No more than 220 lb/d of a feed can be fed."},
        {true, 1, "-1", "This value cannot be negative."},
        {true, 1, "", notNumber},
        {true, 1, "abc", notNumber},
        {true, 2, "150", "No more than 100 kg/d of a feed can be fed."},
        {false, 2, "150", nullptr},
    };
    for (const Case& k : cases) {
        GroupsWorld w;
        w.setMetric(k.metric);
        cowsOn(w, {{"Corn Silage", 6}, {"Ground Corn", 4}});
        const int row = w.rowOf("Grass Hay");
        const bool taken = w.screen.editCell(row, k.col, k.typed);
        EXPECT_EQ(taken, k.message == nullptr) << k.typed;
        if (k.message != nullptr) {
            EXPECT_EQ(w.prompts.lastMessage().text, k.message);
            EXPECT_EQ(w.prompts.lastMessage().title, "Error");
            EXPECT_EQ(w.prompts.lastMessage().icon, ui::Icon::Critical);
        }
    }
}

// The texts every grid and box reads alike, typed as a feed's kg/d with the decimal-comma option
// off and on: a number (above the ration's limit, or kept and shown in the column's "0.000"), or
// a separator refused in the words every screen uses.
TEST(RationEdit, AQuantityIsReadAsEveryTypedNumberIs) {
    struct Case {
        const char* typed;
        const char* off;  // the cell's text once the entry is left; "" over the limit; nullptr: a separator refused
        const char* on;
    } cases[] = {
        {"1,200", "", "1,200"},   {"2,5", nullptr, "2,500"}, {"3,5", nullptr, "3,500"}, {"1.5", "1.500", "1,500"},
        {"12,345.5", "", nullptr}, {"1,20", nullptr, "1,200"}, {"1.200,5", nullptr, ""},  {"1.250", "1.250", ""},
        {"1 200", "", ""},         {"1 20", nullptr, nullptr}, {"1.25,5", nullptr, nullptr},
    };
    for (const bool europe : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (europe ? " option on" : " option off"));
            GroupsWorld w;
            w.setMetric(true);
            w.sim.DryMatterBasis = true;
            w.settings.EuropeSettings = europe ? 1 : 0;
            auto& g = cowsOn(w, {{"Corn Silage", 6}});
            const int row = w.rowOf("Grass Hay");
            const char* shown = europe ? c.on : c.off;
            const bool taken = w.screen.editCell(row, 1, c.typed);
            EXPECT_EQ(taken, shown != nullptr && *shown != 0);
            if (!shown) {
                EXPECT_EQ(w.prompts.lastMessage().text,
                          vesk::editors::testing::separatorRefusal(c.typed, europe));
            } else if (*shown == 0) {
                EXPECT_EQ(w.prompts.lastMessage().text, "No more than 100 kg/d of a feed can be fed.");
            } else {
                w.screen.grdRation_LeaveCell(row, 1);
                EXPECT_EQ(w.screen.grid.text(row, 1), shown);
                double v = 0;
                ASSERT_EQ(grid::readTypedNumber(shown, europe, v), grid::TypedNumber::Number);
                EXPECT_FLOAT_EQ(g.QtyFed.item("Grass Hay"), static_cast<float>(v));
                continue;
            }
            EXPECT_EQ(w.prompts.lastMessage().title, "Error");
            EXPECT_FLOAT_EQ(g.QtyFed.item("Grass Hay"), 0);
        }
    }
}

TEST(RationEdit, CellsThatCannotBeEdited) {
    GroupsWorld w;
    cowsOn(w, {});
    const int rows = w.screen.grid.rows();
    EXPECT_FALSE(w.screen.grdRation_BeforeEdit(rows - 2, 1));  // blank row
    EXPECT_FALSE(w.screen.grdRation_BeforeEdit(rows - 1, 1));  // totals
    EXPECT_FALSE(w.screen.grdRation_BeforeEdit(1, 0));
    // No Total Intake: a percentage cannot be opened, saying why, and a quantity gets "N/A".
    EXPECT_FALSE(w.screen.grdRation_BeforeEdit(1, 2));
    grid::Grid& g = w.screen.grid.model();
    g.setCurrent(1, 2);
    EXPECT_FALSE(g.beginEdit("5"));
    EXPECT_EQ(g.refusal(), "The Total Intake is 0: type the Total Intake first, or the feed's amount.");
    ASSERT_TRUE(w.screen.editCell(1, 1, "5"));
    EXPECT_EQ(w.screen.grid.text(1, 2), "N/A");
}

TEST(RationEdit, PercentageSetsTheQuantityAndTheRecord) {
    GroupsWorld w;
    w.setMetric(false);
    w.sim.DryMatterBasis = false;
    auto& g = cowsOn(w, {{"Limestone", 9.07184f}});  // 20 lb as fed at 100 % DM
    ASSERT_EQ(w.c().txtPredIntake.text, "20.000 lb/d");
    const int row = w.rowOf("Corn Silage");
    ASSERT_TRUE(w.screen.grdRation_BeforeEdit(row, 2));
    EXPECT_EQ(w.screen.grid.text(row, 2), "0.00");  // opened on the bare number
    w.screen.grid.set(row, 2, "0.00 %");
    ASSERT_TRUE(w.screen.editCell(row, 2, "50"));
    // Written in the quantity column's own format.
    EXPECT_EQ(w.screen.grid.text(row, 1), "10.000");
    // 10 lb as fed of a 33 % DM feed.
    EXPECT_NEAR(g.QtyFed.item("Corn Silage"), 10 / 2.20462 * 0.33, 1e-5);
    EXPECT_EQ(w.screen.grid.text(w.screen.grid.rows() - 1, 2), "150.0%");
    // The typed share is shown as the column shows every share, and leaving the cell keeps it.
    EXPECT_EQ(w.screen.grid.text(row, 2), "50.00 %");
    w.screen.grdRation_LeaveCell(row, 2);
    EXPECT_EQ(w.screen.grid.text(row, 2), "50.00 %");
    // A cell opened and left without an entry gets its " %" back, once.
    ASSERT_TRUE(w.screen.grdRation_BeforeEdit(row, 2));
    w.screen.grdRation_LeaveCell(row, 2);
    EXPECT_EQ(w.screen.grid.text(row, 2), "50.00 %");
    w.screen.grdRation_LeaveCell(row, 2);
    EXPECT_EQ(w.screen.grid.text(row, 2), "50.00 %");
}

// A typed share takes the column's two decimals, however it was typed.
TEST(RationEdit, ATypedShareIsShownInTheColumnsFormat) {
    struct Case {
        const char* typed;
        bool decimalComma;
        const char* shown;
    };
    const Case cases[] = {{"4", false, "4.00 %"},
                          {"4.5", false, "4.50 %"},
                          {"0", false, "0.00 %"},
                          {"12.5", false, "12.50 %"},
                          {"4,5", true, "4,50 %"}};
    for (const auto& c : cases) {
        GroupsWorld w;
        w.settings.EuropeSettings = c.decimalComma ? 1 : 0;
        cowsOn(w, {{"Limestone", 20}});
        const int row = w.rowOf("Corn Silage");
        ASSERT_TRUE(w.screen.editCell(row, 2, c.typed)) << c.typed;
        EXPECT_EQ(w.screen.grid.text(row, 2), c.shown) << c.typed;
        w.screen.grdRation_LeaveCell(row, 2);
        EXPECT_EQ(w.screen.grid.text(row, 2), c.shown) << c.typed;
        // The other shares keep the same format.
        EXPECT_EQ(w.screen.grid.text(w.rowOf("Limestone"), 2), c.decimalComma ? "100,00 %" : "100.00 %");
    }
}

TEST(RationEdit, AsFedAndFeedWithoutDryMatter) {
    GroupsWorld w;
    w.sim.DryMatterBasis = false;
    w.sim.findFeed("Beet Pulp")->DM = 0;
    auto& g = cowsOn(w, {{"Beet Pulp", 2}});
    const int beet = w.rowOf("Beet Pulp");
    EXPECT_EQ(w.screen.grid.text(beet, 1), "N/A");
    EXPECT_EQ(g.QtyFed.item("Beet Pulp"), 2);  // shown, not written
    ASSERT_TRUE(w.screen.editCell(beet, 1, "5"));
    EXPECT_EQ(g.QtyFed.item("Beet Pulp"), 0);
    // 20 kg as fed of a 40 % DM feed is 8 kg of dry matter.
    ASSERT_TRUE(w.screen.editCell(w.rowOf("Alfalfa Haylage"), 1, "20"));
    EXPECT_FLOAT_EQ(g.QtyFed.item("Alfalfa Haylage"), 8);
    EXPECT_TRUE(w.rationsAligned());
}

TEST(RationEdit, EditRunsTheModelAndRedrawsTheSummary) {
    GroupsWorld w;
    auto& g = cowsOn(w, {});
    ASSERT_EQ(w.screen.summary.captions[3], "No Ration Specified");
    w.screen.editCell(w.rowOf("Corn Silage"), 1, "8");
    w.screen.editCell(w.rowOf("Alfalfa Haylage"), 1, "5");
    w.screen.editCell(w.rowOf("Ground Corn"), 1, "6");
    w.screen.editCell(w.rowOf("Soybean Meal 48"), 1, "2.5");
    EXPECT_FLOAT_EQ(g.TotalDMFed, 21.5f);
    EXPECT_GT(g.PredictedDMI, 0);
    EXPECT_EQ(w.settings.SummaryResultItems[0], "Entered Milk");
    EXPECT_EQ(w.screen.summary.captions[0], "Entered Milk :  37.7 (kg/d)");
    EXPECT_EQ(w.screen.summary.captions[8].rfind("Pred. DMI :  ", 0), 0u);
    EXPECT_FALSE(w.screen.summary.centred[3]);

    // With re-runs off, Run Computations does it.
    w.settings.RunCompOnChange = false;
    w.screen.FillRationInput(g);
    EXPECT_TRUE(w.screen.cmdComputeVisible);
    const float before = g.PredictedDMI;
    w.screen.editCell(w.rowOf("Corn Silage"), 1, "0");
    EXPECT_EQ(g.PredictedDMI, before);
    w.screen.cmdCompute_Click();
    EXPECT_FLOAT_EQ(g.TotalDMFed, 13.5f);
}

// ---- Intake ----

TEST(IntakeScalar, ListChoiceTypingEscAndReset) {
    GroupsWorld w;
    auto& g = cowsOn(w, {{"Corn Silage", 10}, {"Ground Corn", 5}});
    EXPECT_EQ(GroupsScreen::intakeScalarEntries().size(), 57u);
    w.screen.cboIntakeScalar_Click("90%");
    EXPECT_FLOAT_EQ(g.IntakeScalar, 0.9f);
    EXPECT_FLOAT_EQ(g.QtyFed.item("Corn Silage"), 9);
    EXPECT_EQ(w.screen.cboIntakeScalar, "90%");

    // Typing 110 and Enter: back to 100 %, then 110 %.
    for (char key : {'1', '1', '0'}) EXPECT_TRUE(w.screen.cboIntakeScalar_KeyPress(key));
    EXPECT_TRUE(w.screen.cboIntakeScalar_KeyPress(13));
    EXPECT_FLOAT_EQ(g.IntakeScalar, 1.1f);
    EXPECT_NEAR(g.QtyFed.item("Corn Silage"), 11, 1e-3);

    EXPECT_FALSE(w.screen.cboIntakeScalar_KeyPress('x'));
    EXPECT_EQ(w.screen.cboIntakeScalar, "");  // the "%" text was emptied first
    EXPECT_TRUE(w.screen.cboIntakeScalar_KeyPress(27));
    EXPECT_EQ(w.screen.cboIntakeScalar, "110");
    w.screen.cboIntakeScalar_Focus();
    EXPECT_EQ(w.screen.cboIntakeScalar, "110%");

    w.screen.cmdResetScalar_Click();
    EXPECT_EQ(g.IntakeScalar, 1);
    EXPECT_NEAR(g.QtyFed.item("Corn Silage"), 11, 1e-3);
}

TEST(IntakeScalar, ZeroOrTextIsRefusedAndTheRationStays) {
    GroupsWorld w;
    auto& g = cowsOn(w, {{"Corn Silage", 10}});
    w.screen.cboIntakeScalar_Click("90%");
    for (const char* typed : {"0%", "-5%", "abc%", "%"}) {
        w.screen.cboIntakeScalar = typed;
        w.screen.GetScalar();
        EXPECT_FLOAT_EQ(g.IntakeScalar, 0.9f) << typed;
        EXPECT_FLOAT_EQ(g.QtyFed.item("Corn Silage"), 9) << typed;
        EXPECT_EQ(w.screen.cboIntakeScalar, "90%") << typed;
    }
}

TEST(TotalIntake, NewTotalRescalesTheRation) {
    GroupsWorld w;
    auto& g = cowsOn(w, {{"Corn Silage", 10}, {"Ground Corn", 10}});
    w.c().txtPredIntake.type("24");
    w.screen.txtPredIntake_LostFocus();
    EXPECT_EQ(w.screen.grid.text(w.rowOf("Corn Silage"), 1), "12.000");
    EXPECT_FLOAT_EQ(g.QtyFed.item("Ground Corn"), 12);
    EXPECT_FLOAT_EQ(g.PredIntake, 24);
    EXPECT_FLOAT_EQ(g.TotalDMFed, 24);
}

TEST(TotalIntake, LeavingTheBoxUnchangedKeepsTheRation) {
    GroupsWorld w;
    // Thirds: the shown percentages are rounded, so a rescale would move the quantities.
    auto& g = cowsOn(w, {{"Corn Silage", 1}, {"Ground Corn", 1}, {"Grass Hay", 1}});
    w.screen.txtPredIntake_GotFocus();
    w.screen.txtPredIntake_LostFocus();
    EXPECT_EQ(g.QtyFed.item("Corn Silage"), 1);
    EXPECT_EQ(w.screen.grid.text(w.rowOf("Corn Silage"), 1), "1.000");
}

TEST(TotalIntake, ZeroGivesNoPercentagesUntilFocusedAgain) {
    GroupsWorld w;
    auto& g = cowsOn(w, {{"Corn Silage", 6}, {"Ground Corn", 4}});
    w.c().txtPredIntake.type("0");
    w.screen.txtPredIntake_LostFocus();
    EXPECT_EQ(g.PredIntake, 0);
    EXPECT_EQ(w.screen.grid.text(w.rowOf("Corn Silage"), 2), "N/A");
    EXPECT_EQ(w.screen.grid.text(w.screen.grid.rows() - 1, 2), "N/A");
    EXPECT_EQ(g.QtyFed.item("Corn Silage"), 6);
    w.screen.txtPredIntake_GotFocus();
    EXPECT_EQ(g.PredIntake, 10);
    EXPECT_EQ(w.screen.grid.text(w.rowOf("Corn Silage"), 2), "60.00 %");
    EXPECT_EQ(w.screen.grid.text(w.screen.grid.rows() - 1, 2), "100%");
    // "Set to 100%" after an edit makes the new sum the total.
    w.screen.editCell(w.rowOf("Ground Corn"), 1, "14");
    w.screen.cmdResetIntake_Click();
    EXPECT_EQ(w.c().txtPredIntake.text, "20.000 kg/d");
    EXPECT_EQ(w.screen.grid.text(w.rowOf("Ground Corn"), 2), "70.00 %");
}

TEST(TotalIntake, EstimateSetsThePredictedIntake) {
    for (bool dryMatter : {true, false}) {
        GroupsWorld w;
        w.sim.DryMatterBasis = dryMatter;
        auto& g = cowsOn(w, {{"Corn Silage", 8}, {"Alfalfa Haylage", 5}, {"Ground Corn", 6}, {"Soybean Meal 48", 2.5f}});
        w.screen.cmdEstIntake_Click();
        ASSERT_GT(g.PredDMI, 0);
        EXPECT_NEAR(g.TotalDMFed, g.PredDMI, 0.01) << dryMatter;
        EXPECT_EQ(w.sim.DryMatterBasis, dryMatter);
        EXPECT_NEAR(g.QtyFed.item("Corn Silage") / g.TotalDMFed, 8 / 21.5, 1e-3);
    }
}

// ---- Summary lines ----

TEST(SummaryLines, ItemTexts) {
    GroupsWorld w;
    AnimalGroupClass g;
    g.AnimalType = "Growing/Finishing";
    g.PredictedDMI = 20;
    g.DietME = 2.6f;
    g.FirstLimitAANum = 3;
    g.FirstLimitAA = -12;
    g.DaysPregnant = 120;
    g.MEAllowableGain = 1.25f;
    const auto& s = w.settings;
    EXPECT_EQ(SumResStr("Predicted Dry Matter Intake", g, s, false, false), "Pred. DMI :  44.09 (lb/d)");
    EXPECT_EQ(SumResStr("Diet ME", g, s, false, false), "Diet ME :  1.18 Mcal/lb DM");
    EXPECT_EQ(SumResStr("Diet ME", g, s, true, false), "Diet ME :  2.60 Mcal/kg DM");
    EXPECT_EQ(SumResStr("ME Allowable Gain", g, s, true, false), "ME Allow. Gain (w/Preg.) :  1.25 (kg/d)");
    EXPECT_EQ(SumResStr("Target ADG", g, s, true, false), "Target ADG (w/Preg.) :  0.00 (kg/d)");
    EXPECT_EQ(SumResStr("AA Allowable Gain", g, s, true, false), "");
    EXPECT_EQ(SumResStr("AA Allowable Milk", g, s, true, false), "");
    EXPECT_EQ(SumResStr("First Limiting AA", g, s, true, false), "Threonine Balance :  -12 (g/d)");
    EXPECT_EQ(SumResStr("First Limiting AA", g, s, true, true), "No Amino Acid Output For Level 1");
    EXPECT_EQ(SumResStr("Peptide Balance", g, s, true, true), "Peptide Balance :  N/A");
    EXPECT_EQ(SumResStr("Rumen Nitrogen Balance", g, s, true, true), "Rumen N Balance :  0 (g/d)");
    EXPECT_EQ(SumResStr("Average Daily Gain", g, s, true, false), "");
    EXPECT_EQ(SumResStr("Blank", g, s, true, false), "");
    EXPECT_EQ(SumResStr("", g, s, true, false), "");
    EXPECT_EQ(SumResStr("Net Lysine Requirement", g, s, true, false), "Net Lysine Requirement :  N/A");
    w.setDecimalComma(true);
    EXPECT_EQ(SumResStr("Predicted Dry Matter Intake", g, w.settings, false, false), "Pred. DMI :  44,09 (lb/d)");
}

TEST(SummaryLines, DefaultListsFollowTheType) {
    GroupsWorld w;
    w.showGroup("Cows");
    EXPECT_EQ(w.settings.SummaryResultItems[0], "Entered Milk");
    w.showGroup("Steers", "Growing/Finishing");
    EXPECT_EQ(w.settings.SummaryResultItems[0], "ME Allowable Gain");
    EXPECT_EQ(w.settings.SummaryResultItems[7], "Diet NEg");
    EXPECT_EQ(w.screen.summary.captions[7].rfind("Diet NEg :  ", 0), 0u);
}

}  // namespace
}  // namespace vesk::editors

namespace vesk::editors {
namespace {

TEST(RationGrid, ShowingARationNeverRoundsIt) {
    testing::GroupsWorld w;
    w.setMetric(false);
    w.sim.DryMatterBasis = false;
    auto& g = w.addGroup("Cows");
    testing::GroupsWorld::feed(g, {{"Corn Silage", 6.123456f}, {"Ground Corn", 1.0f / 3}});
    w.sim.CurrentGroupName = "Cows";
    w.settings.CurrentInputsTab = 3;
    w.screen.SetUpInputs();
    // Page switches, refills and leaving the page fill and retrieve the grid.
    w.screen.InputsTabs_Click(0);
    w.screen.InputsTabs_Click(3);
    w.screen.FillRationInput(g);
    w.screen.RetrieveRation(g);
    EXPECT_EQ(g.QtyFed.item("Corn Silage"), 6.123456f);
    EXPECT_EQ(g.QtyFed.item("Ground Corn"), 1.0f / 3);
    // An edited row is written; the others stay exact.
    ASSERT_TRUE(w.screen.editCell(w.rowOf("Grass Hay"), 1, "2.2"));
    EXPECT_EQ(g.QtyFed.item("Corn Silage"), 6.123456f);
    EXPECT_NEAR(g.QtyFed.item("Grass Hay"), 2.2 / 2.20462 * 0.88, 1e-6);
}

}  // namespace
}  // namespace vesk::editors
