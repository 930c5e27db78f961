// The input pages of the animal group screen: fill and retrieval of each page for each animal
// type, in both unit systems and with the decimal comma, and the rules they share.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <variant>

#include "GroupsFixture.h"
#include "editors/GroupRules.h"

namespace vesk::editors {
namespace {

using testing::GroupsWorld;

// ---- Shared rules ----

TEST(GroupRules, BreedAndTypeListsKeepTheirOrder) {
    EXPECT_EQ(kBreedNames.size(), 29u);
    EXPECT_STREQ(kBreedNames[1], "Brown Swiss");
    EXPECT_STREQ(kBreedNames[2], "Brahman");
    EXPECT_STREQ(kBreedNames[28], "Tarentaise");
    EXPECT_STREQ(kAnimalTypes[0], "Lactating Beef Cow");
    EXPECT_STREQ(kAnimalTypes[4], "Replacement Heifer");
}

TEST(GroupRules, LactationCurve) {
    // English display: the curve works in pounds as given.
    int32_t R = 10000;
    EXPECT_NEAR(ExpMilkProduction(2, R, 100, 0, false), 44.8637, 1e-3);  // 100^0.12 x 114/2.96 x e^-0.4
    EXPECT_EQ(R, 10000);
    EXPECT_EQ(ExpMilkProduction(2, R, 0, 0, false), 0.0f);
    R = 1000;
    EXPECT_LT(ExpMilkProduction(1, R, 50, 0, false), 0.0f);  // A = (10 - 20) / 2.96
    // Pregnancy: first lactation e^-0.05 at 50 days, later lactations e^-0.1.
    R = 20000;
    const float open1 = ExpMilkProduction(1, R, 100, 0, false);
    EXPECT_NEAR(ExpMilkProduction(1, R, 100, 50, false) / open1, std::exp(-0.05), 1e-5);
    const float open3 = ExpMilkProduction(3, R, 100, 0, false);
    EXPECT_NEAR(ExpMilkProduction(3, R, 100, 50, false) / open3, std::exp(-0.1), 1e-5);
    // Metric: the herd average becomes whole pounds first, and the yield comes back in kg.
    R = 4536;
    const float kg = ExpMilkProduction(3, R, 150, 50, true);
    EXPECT_EQ(R, 10000);
    EXPECT_NEAR(kg, 36.6976 / 2.20462, 1e-3);
}

TEST(GroupRules, ActivityPositionsAndDefaults) {
    EXPECT_EQ(activityPosition("Large Free-Stalls, Far Parlor"), 3);
    EXPECT_EQ(activityPosition("Dry Lot, 100-200 sq.ft/hd"), 3);
    EXPECT_EQ(activityPosition("Walking on the moon"), 0);
    const auto d = activityDefaults(3);
    EXPECT_EQ(d.timeStanding, 15);
    EXPECT_EQ(d.positionChanges, 9);
    EXPECT_EQ(d.flatDistance, 1500);
    EXPECT_EQ(d.slopedDistance, 1);
    EXPECT_EQ(activityDefaults(7).flatDistance, 0);
}

TEST(NumericField, RangeAndWholeNumbersOnSet) {
    NumericField box;
    box.natural = true;
    box.maxValue = 24;
    box.setText("15 hours");
    box.setText("12.5 hours");  // refused by a whole-number box
    EXPECT_EQ(box.text, "15 hours");
    box.natural = false;
    box.minValue = -30;
    box.maxValue = 40;
    box.setText("45.0 C");
    EXPECT_EQ(box.text, "40");
    box.minValue = 1;
    box.setText("");
    EXPECT_EQ(box.text, "1");
}

TEST(NumericField, ValueReadsGroupingOrDecimalComma) {
    NumericField box;
    box.text = "1,500 m";
    EXPECT_EQ(box.value(), 1500.0);
    box.europe = 1;
    box.text = "1500 m";
    EXPECT_EQ(box.value(), 1500.0);
    box.text = "6,2 mph";
    EXPECT_NEAR(*box.value(), 6.2, 1e-9);
    box.text = "abc";
    EXPECT_FALSE(box.value().has_value());
    box.text = "";
    EXPECT_FALSE(box.value().has_value());
    // The texts every grid and box reads alike, before the unit: a comma that groups no thousands
    // is no number without the decimal comma, a point that groups none beside a decimal comma none
    // with it, and a blank before a digit is inside the number, grouping thousands or refused.
    const struct {
        const char* text;
        std::optional<double> off, on;
    } texts[] = {
        {"1,200 kg", 1200, 1.2}, {"2,5 kg", std::nullopt, 2.5},       {"3,5 kg", std::nullopt, 3.5},
        {"1.5 kg", 1.5, 1.5},    {"12,345.5 kg", 12345.5, std::nullopt}, {"1,20 kg", std::nullopt, 1.2},
        {"1.200,5 kg", std::nullopt, 1200.5}, {"1.250 kg", 1.25, 1250},     {"1 200 kg", 1200, 1200},
        {"1.250.000 kg/yr", std::nullopt, 1250000}, {"1 20 kg", std::nullopt, std::nullopt},
        {"3.20 (%)", 3.2, 3.2},            {"12abc", std::nullopt, std::nullopt},
    };
    for (const auto& t : texts) {
        for (const int16_t europe : {0, 1}) {
            box.europe = europe;
            box.text = t.text;
            EXPECT_EQ(box.value(), europe ? t.on : t.off) << t.text << " option " << europe;
        }
    }
}

// ---- Description ----

TEST(DescriptionPage, AnimalTypeCorrectionsOnFill) {
    GroupsWorld w;
    auto& growing = w.addGroup("Steers", "Growing/Finishing");
    growing.Sex = "Cow";
    growing.Age = 60;
    auto& heifer = w.addGroup("Heifers", "Replacement Heifer");
    heifer.DaysSinceCalving = 120;
    heifer.LactationNumber = 2;
    auto& dairy = w.addGroup("Cows", "Lactating Dairy Cow");
    dairy.BreedType = "Beef";
    auto& beef = w.addGroup("Beef Cows", "Lactating Beef Cow");
    beef.BreedType = "Dairy";
    auto& dry = w.addGroup("Dry", "Dry Cow");
    dry.BreedType = "Beef";

    w.showGroup("Steers");
    // The type defaults' long grade text means 28 %.
    EXPECT_EQ(growing.Grade, "Small Marbling, 28% Body Fat");
    EXPECT_EQ(growing.Sex, "Heifer");
    EXPECT_EQ(growing.Age, 48);
    EXPECT_EQ(w.c().cboSex.text, "Heifer");
    EXPECT_EQ(w.c().txtAge.text, "48.00 months");
    EXPECT_FALSE(w.c().txtDaysPregnant.visible);
    EXPECT_EQ(w.c().lblMatureWt, "Expected at 28% Body Fat");

    w.showGroup("Heifers");
    EXPECT_EQ(heifer.DaysSinceCalving, 0);
    EXPECT_EQ(heifer.LactationNumber, 0);
    EXPECT_EQ(w.c().txtDaysSinceCalving.text, "0 days");
    EXPECT_FALSE(w.c().txtDaysSinceCalving.enabled);
    EXPECT_FALSE(w.c().txtLactationNumber.enabled);
    EXPECT_TRUE(w.c().txtCalvingInterval.enabled);
    EXPECT_EQ(w.c().lblMatureWt, "Mature");

    w.showGroup("Cows");
    EXPECT_EQ(dairy.BreedType, "Dairy");
    EXPECT_EQ(w.c().cboBreedType.entries, (std::vector<std::string>{"Beef x Dairy", "Dairy"}));
    w.showGroup("Beef Cows");
    EXPECT_EQ(beef.BreedType, "Beef");
    w.showGroup("Dry");
    EXPECT_EQ(dry.BreedType, "Beef");
}

TEST(DescriptionPage, WeightsInPoundsAndOnTheFullBasis) {
    GroupsWorld w;
    w.setMetric(false);
    auto& g = w.showGroup("Cows");
    g.SBW = 500;
    w.pages().SetInputUnits();
    w.pages().FillDescriptionInput(g);
    // 500 kg is no whole number of pounds: the box shows the pounds the group holds.
    EXPECT_EQ(w.c().txtBodyWeight.text, "1102.31 lb");
    EXPECT_EQ(w.c().txtBodyWeight.minValue, 2.20462f);
    EXPECT_EQ(w.c().txtBodyWeight.maxValue, 3306.93f);
    // Looking rounds nothing; a weight typed in pounds is stored in kilograms.
    ASSERT_TRUE(w.pages().RetrieveDescription(g));
    EXPECT_EQ(g.SBW, 500);
    w.c().txtBodyWeight.type("1100 lb");
    ASSERT_TRUE(w.pages().RetrieveDescription(g));
    EXPECT_FLOAT_EQ(g.SBW, 1100 * static_cast<float>(1 / 2.20462));
    // Shown again, the pounds typed are the pounds shown.
    w.pages().FillDescriptionInput(g);
    EXPECT_EQ(w.c().txtBodyWeight.text, "1100 lb");

    w.setMetric(true);
    g.SBW = 576;
    g.MW = 576;
    w.pages().SetInputUnits();
    w.pages().optFBW_Click(true);
    w.pages().FillDescriptionInput(g);
    EXPECT_EQ(w.c().txtBodyWeight.text, "600 kg");
    EXPECT_EQ(w.c().txtMW.text, "600 kg");
    w.c().txtBodyWeight.type("625 kg");
    ASSERT_TRUE(w.pages().RetrieveDescription(g));
    EXPECT_FLOAT_EQ(g.FBW, 625);
    EXPECT_FLOAT_EQ(g.SBW, 600);
    EXPECT_FLOAT_EQ(g.MW, 576);
    // Back to shrunk weight: only the shown texts change.
    w.pages().optFBW_Click(false);
    EXPECT_EQ(w.c().txtBodyWeight.text, "600 kg");
}

// The option buttons only change how a value is shown: switching them back and forth and
// leaving the page writes nothing, in either unit system.
TEST(Pages, DisplayOptionsAloneWriteNothing) {
    for (const bool metric : {true, false}) {
        GroupsWorld w;
        w.setMetric(metric);
        auto& g = w.addGroup("Cows");
        g.SBW = 612.37f;
        g.FBW = 637.9f;
        g.MW = 588.8f;
        g.CS5 = 2.77f;
        g.CS9 = 5.31f;
        g.MilkProtein = 3.07f;
        w.showGroup("Cows");
        const AnimalGroupClass before = g;
        w.pages().optFBW_Click(true);
        ASSERT_TRUE(w.pages().RetrieveDescription(g));
        w.pages().optFBW_Click(false);
        w.pages().optFBW_Click(true);
        ASSERT_TRUE(w.pages().RetrieveDescription(g));
        for (bool on : {true, false, true}) {
            w.pages().optCS_Click(on);
            w.pages().optMilkProtein_Click(on);
            ASSERT_TRUE(w.pages().RetrieveProduction(g));
        }
        EXPECT_EQ(g.SBW, before.SBW) << metric;
        EXPECT_EQ(g.FBW, before.FBW) << metric;
        EXPECT_EQ(g.MW, before.MW) << metric;
        EXPECT_EQ(g.CS5, before.CS5) << metric;
        EXPECT_EQ(g.CS9, before.CS9) << metric;
        EXPECT_EQ(g.MilkProtein, before.MilkProtein) << metric;
        EXPECT_EQ(g.Grade, before.Grade) << metric;
    }
}

TEST(DescriptionPage, SteerLosesItsCalvingFieldsAndABadBoxStopsTheRetrieval) {
    GroupsWorld w;
    auto& g = w.showGroup("Steers", "Growing/Finishing");
    w.c().txtDaysPregnant.type("120 days");
    w.c().txtCalvingInterval.type("12.5 months");
    ASSERT_TRUE(w.pages().RetrieveDescription(g));
    EXPECT_EQ(g.DaysPregnant, 0);
    EXPECT_EQ(g.CalvingInterval, 0);

    const float sbw = g.SBW;
    w.c().cboSex.text = "Bull";
    w.c().txtAge.type("abc");
    EXPECT_FALSE(w.pages().RetrieveDescription(g));
    EXPECT_EQ(g.SBW, sbw);     // after the bad box: not written
    EXPECT_EQ(g.Sex, "Steer"); // nor the sex, which comes later
}

TEST(DescriptionPage, AnimalTypeChangeAsksFirst) {
    GroupsWorld w;
    auto& g = w.showGroup("Cows");
    // The type it has: no question.
    EXPECT_FALSE(w.pages().cboAnimalType_Click(g));
    EXPECT_TRUE(w.prompts.messages().empty());

    w.c().cboAnimalType.text = "Growing/Finishing";
    w.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(w.pages().cboAnimalType_Click(g));
    EXPECT_EQ(w.c().cboAnimalType.text, "Lactating Dairy Cow");
    EXPECT_EQ(g.AnimalType, "Lactating Dairy Cow");
    EXPECT_EQ(w.prompts.lastMessage().title, "Replace Current Settings?");
    EXPECT_EQ(w.prompts.lastMessage().text,
              "Selecting a new Animal Type will replace your current settings with defaults based on the type you "
              "select.\rDo you wish to continue?");

    w.c().cboAnimalType.text = "Growing/Finishing";
    w.prompts.queueAnswer(ui::Answer::OK);
    ASSERT_TRUE(w.pages().cboAnimalType_Click(g));
    EXPECT_EQ(g.AnimalType, "Growing/Finishing");
    EXPECT_EQ(g.SBW, 400);
    EXPECT_EQ(g.Breed, "Angus");
    EXPECT_EQ(g.QtyFed.item("Corn Silage"), 6);  // the ration stays
}

// ---- Production ----

TEST(ProductionPage, ConditionScoreScales) {
    GroupsWorld w;
    auto& g = w.showGroup("Cows");
    EXPECT_FALSE(w.c().optCS9);
    EXPECT_EQ(w.c().txtCS.maxValue, 5);
    w.c().txtCS.type("3");
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_EQ(g.CS5, 3);
    EXPECT_EQ(g.CS9, 5);

    w.c().txtCS.setText("3.00");
    w.pages().optCS_Click(true);
    EXPECT_EQ(w.c().txtCS.text, "5.0");
    w.pages().optCS_Click(false);
    EXPECT_EQ(w.c().txtCS.text, "3.0");

    auto& beef = w.showGroup("Beef", "Lactating Beef Cow");
    EXPECT_TRUE(w.c().optCS9);
    w.c().txtCS.type("4");
    ASSERT_TRUE(w.pages().RetrieveProduction(beef));
    EXPECT_EQ(beef.CS5, 2.5f);
}

TEST(ProductionPage, CorrectionsOnFillAndGradeOnRetrieval) {
    GroupsWorld w;
    auto& beef = w.addGroup("Beef", "Lactating Beef Cow");
    beef.RelativeMilkProduction = 12;
    w.showGroup("Beef");
    EXPECT_EQ(beef.RelativeMilkProduction, 5);
    EXPECT_TRUE(w.c().txtRelativeMilkProduction.visible);
    EXPECT_FALSE(w.c().txtMilkProduction.visible);
    EXPECT_EQ(w.c().lblMilkProduction, "Relative Milk Production\r\n(1 = Low, 9 = High)");
    beef.RelativeMilkProduction = 9;
    w.pages().FillProductionInput(beef);
    EXPECT_EQ(beef.RelativeMilkProduction, 9);

    auto& heifer = w.addGroup("Heifer", "Replacement Heifer");
    heifer.MilkProduction = 30;
    heifer.MilkPrice = 0.3f;
    w.showGroup("Heifer");
    EXPECT_EQ(heifer.MilkProduction, 0);
    EXPECT_EQ(heifer.MilkPrice, 0);
    EXPECT_FALSE(w.c().txtMilkProduction.enabled);

    auto& steer = w.addGroup("Steers", "Growing/Finishing");
    steer.Grade = "Replacement Heifer";
    w.showGroup("Steers");
    EXPECT_EQ(steer.Grade, "28% Body Fat");
    EXPECT_EQ(w.c().cboGrade.text, "Small Marbling, 28% Body Fat");
    // Leaving the page without an edit keeps the grade; storing an edited page writes the grade
    // the list shows, in its short form.
    struct Case {
        const char* stored;
        const char* typedScore;  // other than the one shown
        const char* afterEdit;
    };
    for (const Case& k : {Case{"Slight Marbling, 27% Body Fat", "6", "27% Body Fat"},
                          Case{"Prime", "7", "22% Body Fat"}}) {
        steer.Grade = k.stored;
        w.pages().FillProductionInput(steer);
        ASSERT_TRUE(w.pages().RetrieveProduction(steer));
        EXPECT_EQ(steer.Grade, k.stored);
        w.c().txtCS.type(k.typedScore);
        ASSERT_TRUE(w.pages().RetrieveProduction(steer));
        EXPECT_EQ(steer.Grade, k.afterEdit) << k.stored;
    }

    // Another type: an edited page stores "N/A" (each case types a score other than the one shown).
    struct Other {
        const char* grade;
        const char* typedScore;
    };
    for (const Other& k : {Other{"", "4"}, Other{"28% Body Fat", "3"}}) {
        const std::string grade = k.grade;
        beef.Grade = grade;
        w.pages().FillProductionInput(beef);
        ASSERT_TRUE(w.pages().RetrieveProduction(beef));
        EXPECT_EQ(beef.Grade, grade);
        w.c().txtCS.type(k.typedScore);
        ASSERT_TRUE(w.pages().RetrieveProduction(beef));
        EXPECT_EQ(beef.Grade, "N/A") << grade;
    }
}

TEST(ProductionPage, MilkInEnglishUnitsAndCrudeProtein) {
    GroupsWorld w;
    w.setMetric(false);
    auto& g = w.addGroup("Cows");
    g.MilkPrice = 0.35f;
    g.RollingHerdAverage = 10000;
    g.MilkProtein = 3.10f;
    w.showGroup("Cows");
    // What the group holds, in the units shown, with the decimals that takes.
    EXPECT_EQ(w.c().txtMilkPrice.text, "15.87572 $/cwt");
    EXPECT_EQ(w.c().txtRollingHerdAverage.text, "22046.2 lb/yr");
    w.pages().optMilkProtein_Click(true);
    EXPECT_EQ(w.c().txtMilkProtein.text, "3.333333 (%)");
    // Showing crude protein is no edit; a crude value typed is stored as true protein, and the
    // herd average the page stores with it is the one the group holds, not the pounds shown.
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_EQ(g.MilkProtein, 3.10f);
    EXPECT_EQ(g.RollingHerdAverage, 10000);
    w.c().txtMilkProtein.type("3.40 (%)");
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_FLOAT_EQ(g.MilkProtein, 3.40f * 0.93f);
    EXPECT_EQ(g.RollingHerdAverage, 10000);
    // A herd average typed is read back from pounds.
    w.c().txtRollingHerdAverage.type("22,000 lb/yr");
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_FLOAT_EQ(g.RollingHerdAverage, static_cast<float>(22000 / 2.20462));

    // A price beyond the box's limit shows the limit; the page stored after an edit of another box
    // keeps the price the group holds, as the page only looked at does.
    g.MilkPrice = 6;
    w.pages().FillProductionInput(g);
    EXPECT_EQ(w.c().txtMilkPrice.text, "226.8");
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_EQ(g.MilkPrice, 6);
    w.c().txtMilkFat.type("3.5 (%)");
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_EQ(g.MilkPrice, 6);
}

TEST(ProductionPage, HerdAverageWithDecimalCommaKeepsItsValue) {
    GroupsWorld w;
    w.setDecimalComma(true);
    auto& g = w.addGroup("Cows");
    g.RollingHerdAverage = 9979;
    g.MilkFat = 3.9f;
    w.showGroup("Cows");
    EXPECT_EQ(w.c().txtRollingHerdAverage.text, "9979 kg/yr");
    EXPECT_EQ(w.c().txtMilkFat.text, "3,90 (%)");
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_EQ(g.RollingHerdAverage, 9979);
    EXPECT_FLOAT_EQ(g.MilkFat, 3.9f);
    // The estimate reads the herd average the same way.
    g.LactationNumber = 2;
    g.DaysSinceCalving = 100;
    g.DaysPregnant = 0;
    w.pages().cmdEstMilkProd_Click(g);
    int32_t R = 9979;
    const float expected = ExpMilkProduction(2, R, 100, 0, true);
    EXPECT_EQ(w.c().txtMilkProduction.text, General::FormatValue(expected, "0.0", w.settings) + " kg/d");
}

TEST(ProductionPage, EstimateInEnglishUnits) {
    GroupsWorld w;
    w.setMetric(false);
    auto& g = w.showGroup("Cows");
    g.LactationNumber = 2;
    g.DaysSinceCalving = 100;
    g.DaysPregnant = 0;
    w.c().txtRollingHerdAverage.type("10,000 lb/yr");
    w.pages().cmdEstMilkProd_Click(g);
    EXPECT_EQ(w.c().txtMilkProduction.text, "44.9 lb/d");
}

TEST(ProductionPage, CrossBreedListsFillEmptyFields) {
    GroupsWorld w;
    auto& g = w.addGroup("Cross", "Lactating Beef Cow");
    g.BreedingSystem = "2-Way Cross";
    g.Breed = "Angus";
    g.DamBreed = "";
    g.SireBreed = "Hereford";
    w.showGroup("Cross");
    EXPECT_EQ(g.DamBreed, "Angus");
    EXPECT_EQ(w.c().lblBreedList[0], "Dam Breed");
    EXPECT_EQ(w.c().cboBreedList[1].text, "Hereford");
    EXPECT_FALSE(w.c().cboBreedList[2].visible);
    w.c().cboBreedingSystem.text = "3-Way Cross";
    w.pages().cboBreedingSystem_Click(g);
    EXPECT_EQ(w.c().lblBreedList[2], "Granddam Breed");
    EXPECT_TRUE(w.c().cboBreedList[2].visible);
    w.c().cboBreedList[2].text = "Jersey";
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    EXPECT_EQ(g.BreedingSystem, "3-Way Cross");
    EXPECT_EQ(g.GranddamBreed, "Jersey");
}

// ---- Management and environment ----

TEST(ManagementPage, NightCoolingFromTheMinimumNightTemperature) {
    struct Case {
        bool metric;
        const char* shown;
        const char* cooling;
    };
    for (const Case& k : {Case{true, "20.0", "None"}, Case{true, "19.9", "Yes"}, Case{false, "68.0", "None"},
                          Case{false, "67.9", "Yes"}}) {
        GroupsWorld w;
        w.setMetric(k.metric);
        auto& g = w.showGroup("Cows");
        EXPECT_EQ(g.NightCooling, "Night Cooling");  // the fill never writes it
        w.c().txtMinNightTemp.type(k.shown);
        ASSERT_TRUE(w.pages().RetrieveManagement(g));
        EXPECT_EQ(g.NightCooling, k.cooling) << k.shown;
    }
}

TEST(ManagementPage, AdditivesByTypeAndSetting) {
    GroupsWorld w;
    auto& g = w.addGroup("Cows");
    g.Additive = "Ionophore";
    w.showGroup("Cows");
    EXPECT_EQ(w.c().cboAdditive.entries, std::vector<std::string>{"None"});
    EXPECT_EQ(g.Additive, "None");
    w.settings.IonoForAll = true;
    g.Additive = "Ionophore";
    w.pages().FillManagementInput(g);
    EXPECT_EQ(w.c().cboAdditive.entries, (std::vector<std::string>{"None", "Ionophore"}));
    EXPECT_EQ(w.c().cboAdditive.text, "Ionophore");
    // A text outside the list is neither refused nor changed.
    auto& steer = w.addGroup("Steers", "Replacement Heifer");
    steer.Additive = "Implant";
    w.showGroup("Steers");
    ASSERT_TRUE(w.pages().RetrieveManagement(steer));
    EXPECT_EQ(steer.Additive, "Implant");
}

TEST(ManagementPage, ActivityListsAndDefaults) {
    GroupsWorld w;
    auto& g = w.addGroup("Cows");
    g.Activity = "Conventional Barn, 30-50 sq.ft/hd";
    w.showGroup("Cows");
    EXPECT_EQ(w.c().cboActivity.text, "Small Free-Stalls (< 200 Cows)");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.Activity, "Conventional Barn, 30-50 sq.ft/hd");
    w.c().txtRH.type("55 (%)");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.Activity, "Small Free-Stalls (< 200 Cows)");
    // The fill shows the record's distances, grouped.
    g.FlatDistanceWalked = 1500;
    w.pages().FillManagementInput(g);
    EXPECT_EQ(w.c().txtFlatDistance.text, "1,500 m");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.FlatDistanceWalked, 1500);

    auto& steer = w.addGroup("Steers", "Growing/Finishing");
    steer.BreedType = "Dairy";
    steer.Activity = "Something else";
    w.setMetric(false);
    w.showGroup("Steers");
    EXPECT_EQ(w.c().cboActivity.entries.front(), "Confinement Barn");
    EXPECT_EQ(w.c().cboActivity.text, "Confinement Barn");
    w.c().cboActivity.text = "Dry Lot, 100-200 sq.ft/hd";
    w.pages().cboActivity_Click();
    EXPECT_EQ(w.c().txtTimeStanding.text, "15 hours");
    EXPECT_EQ(w.c().txtBodyPositionChanges.text, "9  per day");
    EXPECT_EQ(w.c().txtFlatDistance.text, "4921 ft");
    EXPECT_EQ(w.c().txtSlopedDistance.text, "3 ft");
    ASSERT_TRUE(w.pages().RetrieveManagement(steer));
    EXPECT_FLOAT_EQ(steer.FlatDistanceWalked, static_cast<float>(4921 / 3.280839));
    EXPECT_FLOAT_EQ(steer.SlopedDistanceWalked, static_cast<float>(3 / 3.280839));
}

// A fraction the group holds in a field of fractions shows as held, never the activity's default
// the box showed before; a whole field's box keeps a fraction typed rounded half to even, as the
// all-inputs table keeps it. A number beyond a box's range shows the limit and is kept as held
// unless the user types it.
TEST(ManagementPage, BoxesShowTheirFieldsAndRoundWholeFields) {
    GroupsWorld w;
    auto& g = w.addGroup("Cows");
    g.TimeStanding = 12.5f;
    g.Temp = 45;
    g.Activity = "Large Free-Stalls, Close Parlor";
    w.showGroup("Cows");
    EXPECT_EQ(w.c().txtTimeStanding.text, "12.5 hours");
    EXPECT_EQ(w.c().txtTemp.text, "40");
    EXPECT_TRUE(w.c().txtBodyPositionChanges.natural);
    EXPECT_EQ(w.c().txtBodyPositionChanges.decFormat, "0");
    for (const char* fractions : {"txtTimeStanding", "txtFlatDistance", "txtSlopedDistance"})
        EXPECT_FALSE(w.c().numeric(fractions)->natural) << fractions;
    w.c().txtBodyPositionChanges.type("6.5");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.TimeStanding, 12.5f);
    EXPECT_EQ(g.Temp, 45);
    EXPECT_EQ(g.BodyPositionChanges, 6);
    w.c().txtBodyPositionChanges.type("7.5");
    w.c().txtTimeStanding.type("13.4 hours");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.BodyPositionChanges, 8);
    EXPECT_EQ(g.TimeStanding, 13.4f);
}

TEST(ManagementPage, EnglishDisplayConvertsBack) {
    GroupsWorld w;
    w.setMetric(false);
    auto& g = w.addGroup("Cows");
    g.WindSpeed = 10;
    g.HairDepth = 1;
    w.showGroup("Cows");
    EXPECT_EQ(w.c().txtWindSpeed.text, "6.2137 mph");
    EXPECT_EQ(w.c().txtHairDepth.text, "0.3937 in");
    EXPECT_EQ(w.c().txtTemp.text, "60.008 \u00B0F");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.WindSpeed, 10);
    EXPECT_EQ(g.HairDepth, 1);
    // The boxes left alone keep what the group holds; a number typed is read back from miles, and
    // shown again as typed.
    w.c().txtRH.type("55 (%)");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.WindSpeed, 10);
    EXPECT_EQ(g.HairDepth, 1);
    w.c().txtWindSpeed.type("6.2 mph");
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_FLOAT_EQ(g.WindSpeed, static_cast<float>(6.2 / 0.62137));
    EXPECT_EQ(g.HairDepth, 1);
    w.pages().FillManagementInput(g);
    EXPECT_EQ(w.c().txtWindSpeed.text, "6.2 mph");
}

// The boxes show every decimal their number has, with the separator the option names: under the
// decimal comma, 65.125 % is "65,125", never "65.125", which the boxes read as 65125 and so as
// their maximum, 100; distances are grouped where whole. A store after an edit elsewhere on the
// page keeps each as held, and a distance typed is kept as typed.
TEST(ManagementPage, NumbersShownWithAllTheirDecimalsFollowTheDecimalComma) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
        GroupsWorld w;
        w.setDecimalComma(comma);
        auto& g = w.addGroup("Cows");
        g.RH = 65.125f;
        g.PrevRH = 70.375f;
        g.HoursOfSunlight = 10.125f;
        g.FlatDistanceWalked = 1500;
        g.SlopedDistanceWalked = 1234.5f;
        g.WindSpeed = 1.61f;
        w.showGroup("Cows");
        const auto sep = [&](std::string text) { return comma ? General::SwapDecimalSeparators(text) : text; };
        EXPECT_EQ(w.c().txtRH.text, sep("65.125 (%)"));
        EXPECT_EQ(w.c().txtPrevRH.text, sep("70.375 (%)"));
        EXPECT_EQ(w.c().txtHoursOfSunlight.text, sep("10.125 hours"));
        EXPECT_EQ(w.c().txtFlatDistance.text, comma ? "1500 m" : "1,500 m");
        EXPECT_EQ(w.c().txtSlopedDistance.text, sep("1234.5 m"));
        EXPECT_EQ(w.c().txtWindSpeed.text, sep("1.61 kph"));
        w.c().txtTemp.type(sep("2.5"));
        ASSERT_TRUE(w.pages().RetrieveManagement(g));
        EXPECT_EQ(g.RH, 65.125f);
        EXPECT_EQ(g.PrevRH, 70.375f);
        EXPECT_EQ(g.HoursOfSunlight, 10.125f);
        EXPECT_EQ(g.FlatDistanceWalked, 1500);
        EXPECT_EQ(g.SlopedDistanceWalked, 1234.5f);
        EXPECT_EQ(g.WindSpeed, 1.61f);
        w.c().txtSlopedDistance.type(sep("12.25 m"));
        ASSERT_TRUE(w.pages().RetrieveManagement(g));
        EXPECT_EQ(g.SlopedDistanceWalked, 12.25f);
    }
}

// The names of the fields of the group's inputs that differ between two groups.
std::set<std::string> changedFields(const AnimalGroupClass& a, const AnimalGroupClass& b) {
    std::set<std::string> out;
    for (const auto& f : animalGroupInputFields()) {
        const bool same = std::visit([&](auto m) { return a.*m == b.*m; }, f.member);
        if (!same) out.insert(std::string(f.name));
    }
    return out;
}

// Each box of the three pages edited alone, with every field holding more decimals than its box
// shows: the store changes the fields of that box and nothing else, in either unit system and
// under either option.
TEST(Pages, AnEditOfOneBoxStoresThatBoxAlone) {
    struct Box {
        const char* name;
        int page;
        std::set<std::string> fields;
    };
    const Box boxes[] = {
        {"txtAge", 0, {"Age"}},
        {"txtBodyWeight", 0, {"SBW", "FBW"}},
        {"txtMW", 0, {"MW"}},
        {"txtDaysPregnant", 0, {"DaysPregnant"}},
        {"txtDaysSinceCalving", 0, {"DaysSinceCalving"}},
        {"txtLactationNumber", 0, {"LactationNumber"}},
        {"txtCalvingInterval", 0, {"CalvingInterval"}},
        {"txtExpectedCBW", 0, {"CBW"}},
        {"txtAgeAtFirstCalving", 0, {"AgeAtFirstCalving"}},
        {"txtRollingHerdAverage", 1, {"RollingHerdAverage"}},
        {"txtMilkProduction", 1, {"MilkProduction"}},
        {"txtMilkFat", 1, {"MilkFat"}},
        {"txtMilkProtein", 1, {"MilkProtein"}},
        {"txtMilkPrice", 1, {"MilkPrice"}},
        {"txtCS", 1, {"CS5", "CS9"}},
        {"txtWindSpeed", 2, {"WindSpeed"}},
        {"txtPrevTemp", 2, {"PrevTemp"}},
        {"txtPrevRH", 2, {"PrevRH"}},
        {"txtTemp", 2, {"Temp"}},
        {"txtRH", 2, {"RH"}},
        {"txtHoursOfSunlight", 2, {"HoursOfSunlight"}},
        {"txtHairDepth", 2, {"HairDepth"}},
        {"txtMudDepth", 2, {"MudDepth"}},
        {"txtMinNightTemp", 2, {"MinNightTemp", "NightCooling"}},
        {"txtTimeStanding", 2, {"TimeStanding"}},
        {"txtBodyPositionChanges", 2, {"BodyPositionChanges"}},
        {"txtFlatDistance", 2, {"FlatDistanceWalked"}},
        {"txtSlopedDistance", 2, {"SlopedDistanceWalked"}},
    };
    for (const bool metric : {true, false}) {
        for (const bool comma : {false, true}) {
            SCOPED_TRACE(std::string(metric ? "metric" : "English") + (comma ? ", decimal comma" : ""));
            GroupsWorld w;
            w.setMetric(metric);
            w.setDecimalComma(comma);
            auto& g = w.addGroup("Cows");
            testing::holdFractions(g);
            // The fill's own corrections of the record come first.
            w.showGroup("Cows");
            const AnimalGroupClass held = g;
            for (const Box& box : boxes) {
                SCOPED_TRACE(box.name);
                g = held;
                w.pages().FillDescriptionInput(g);
                w.pages().FillProductionInput(g);
                w.pages().FillManagementInput(g);
                w.c().numeric(box.name)->type("3");
                ASSERT_TRUE(w.pages().RetrieveDescription(g));
                ASSERT_TRUE(w.pages().RetrieveProduction(g));
                ASSERT_TRUE(w.pages().RetrieveManagement(g));
                std::set<std::string> changed = changedFields(held, g);
                // A field already 3 in its units would not change; none is.
                EXPECT_EQ(changed, box.fields);
                // Stored again without an edit, nothing moves.
                const AnimalGroupClass stored = g;
                ASSERT_TRUE(w.pages().RetrieveDescription(g));
                ASSERT_TRUE(w.pages().RetrieveProduction(g));
                ASSERT_TRUE(w.pages().RetrieveManagement(g));
                EXPECT_TRUE(changedFields(stored, g).empty());
            }
        }
    }
}

TEST(Pages, RecordTextsOutsideTheListsStayAsTheyAre) {
    GroupsWorld w;
    auto& g = w.addGroup("Old", "Dry Cow");
    g.Hide = "Leathery";
    g.HairCoat = "Shaggy";
    g.HeatStress = "Sweating";
    g.BreedingSystem = "Rotational";
    g.Breed = "Aurochs";
    w.showGroup("Old");
    ASSERT_TRUE(w.pages().RetrieveDescription(g));
    ASSERT_TRUE(w.pages().RetrieveProduction(g));
    ASSERT_TRUE(w.pages().RetrieveManagement(g));
    EXPECT_EQ(g.Hide, "Leathery");
    EXPECT_EQ(g.HairCoat, "Shaggy");
    EXPECT_EQ(g.HeatStress, "Sweating");
    EXPECT_EQ(g.BreedingSystem, "Rotational");
    EXPECT_EQ(g.Breed, "Aurochs");
}

}  // namespace
}  // namespace vesk::editors
