#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixtures.h"
#include "basic/VbError.h"
#include "model/GroupOutput.h"
#include "model/ResultCatalogue.h"

namespace vesk {
namespace {

using testing::EngineWorld;

// The result fields of two groups compared (all of them, or those a run at one level publishes);
// the first difference is named.
std::string firstDifference(const GroupResults& a, const GroupResults& b, int onlyLevelOne = -1) {
    std::vector<bool> compare(catalogue::kNamedKeys, onlyLevelOne < 0);
    if (onlyLevelOne >= 0)
        for (int id : catalogue::keysAtLevel(onlyLevelOne == 1))
            if (id < catalogue::kNamedKeys) compare[static_cast<size_t>(id)] = true;
    for (int id = 0; id < catalogue::kNamedKeys; ++id) {
        if (!compare[static_cast<size_t>(id)]) continue;
        const auto& f = General::groupResultField(id);
        bool same = true;
        switch (f.kind) {
            case ResultKind::Single:
                same = a.*f.single == b.*f.single;
                break;
            case ResultKind::Long:
                same = a.*f.integer == b.*f.integer;
                break;
            case ResultKind::Boolean:
                same = a.*f.boolean == b.*f.boolean;
                break;
            case ResultKind::Text:
                same = a.*f.text == b.*f.text;
                break;
            default:
                same = a.*f.array == b.*f.array;
                break;
        }
        if (!same) return std::string(f.name);
    }
    for (auto field :
         {&GroupResults::MinIntake_x, &GroupResults::MinRequired_x, &GroupResults::MinExcretion_x})
        if (!(a.*field == b.*field)) return "mineral arrays";
    if (!(a.MinUnits_x == b.MinUnits_x)) return "MinUnits_x";
    return {};
}

// The first result field holding a value that is not finite.
std::string firstNonFinite(const GroupResults& g) {
    for (int id = 0; id < catalogue::kNamedKeys; ++id) {
        const auto& f = General::groupResultField(id);
        if (f.kind == ResultKind::Single && !std::isfinite(g.*f.single)) return std::string(f.name);
        if (f.kind != ResultKind::Single && f.kind != ResultKind::Long && f.kind != ResultKind::Boolean &&
            f.kind != ResultKind::Text)
            for (float v : g.*f.array)
                if (!std::isfinite(v)) return std::string(f.name);
    }
    return {};
}

TEST(DefaultSimulation, GroupWithoutRationIsRefusedThenRunsOnceFed) {
    EngineWorld w;
    General::DefaultFeed(w.sim);
    auto group = General::DefaultAnimalGroup(w.sim);
    w.sim.AnimalGroupsCollection.add(group, group->Name);
    const std::string name = group->Name;

    std::string message;
    EXPECT_EQ(w.run(name, false, &message), "Error");
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(group->TotalDMFed, 0);
    EXPECT_TRUE(group->NDF_x.empty()) << "a group never run has no results";

    group->QtyFed.item(General::kDefaultFeedName) = 20;
    for (bool levelOne : {false, true}) {
        ASSERT_EQ(w.run(name, levelOne, &message), "OK") << message;
        EXPECT_EQ(group->TotalDMFed, 20);
        EXPECT_EQ(firstNonFinite(*group), "");
        EXPECT_EQ(group->NDF_x.ubound(), 1);
        EXPECT_FLOAT_EQ(group->TotalNDF, 9.0f);  // 45 % NDF of 20 kg
        EXPECT_GT(group->MEI, 0);
        EXPECT_GT(group->TotalDietMP, 0);
        EXPECT_GT(group->PredDMI, 0);
        // A lactating dairy cow keeps its own milk figures.
        EXPECT_FLOAT_EQ(group->MilkProduction, 31);
        EXPECT_FLOAT_EQ(group->MilkFat, 3.7f);
    }
}

struct AnimalCase {
    const char* type;
    std::function<void(const AnimalGroupClass&)> check;
};

class AnimalTypes : public ::testing::TestWithParam<std::tuple<int, bool>> {};

const AnimalCase kAnimals[] = {
    {"Lactating Dairy Cow",
     [](const AnimalGroupClass& g) {
         EXPECT_FLOAT_EQ(g.MilkProduction, 37.65f);
         EXPECT_FLOAT_EQ(g.MilkYield, 37.65f);
         EXPECT_GT(g.MELact, 0);
     }},
    {"Dry Cow",
     [](const AnimalGroupClass& g) {
         EXPECT_EQ(g.MilkProduction, 0);
         EXPECT_EQ(g.MELact, 0);
         EXPECT_FLOAT_EQ(g.MilkFat, 3.5f);  // the breed's, Holstein
         EXPECT_GT(g.MEPreg, 0);
     }},
    {"Replacement Heifer",
     [](const AnimalGroupClass& g) {
         EXPECT_EQ(g.MilkProduction, 0);
         EXPECT_EQ(g.ADG, g.ADG1stBred);  // pregnant heifer
     }},
    {"Lactating Beef Cow",
     [](const AnimalGroupClass& g) {
         EXPECT_FLOAT_EQ(g.PKYD, 8);  // Angus
         EXPECT_GT(g.MilkProduction, 0);
         EXPECT_LT(g.MilkProduction, 8);
         EXPECT_FLOAT_EQ(g.MilkFat, 4.0f);
         EXPECT_FLOAT_EQ(g.MilkProtein, 3.8f);
     }},
    {"Growing/Finishing",
     [](const AnimalGroupClass& g) {
         EXPECT_EQ(g.MilkProduction, 0);
         EXPECT_EQ(g.MEPreg, 0);
         EXPECT_GT(g.EBW, 0);
     }},
};

TEST_P(AnimalTypes, RunsAndPublishesEveryResult) {
    const auto& animal = kAnimals[std::get<0>(GetParam())];
    const bool levelOne = std::get<1>(GetParam());
    EngineWorld w;
    w.useFeeds({"Corn Silage", "Alfalfa Haylage", "Ground Corn", "Soybean Meal 48", "Mineral Premix"});
    auto& g = w.addGroup("G", animal.type);
    EngineWorld::feed(g, {{"Corn Silage", 6},
                          {"Alfalfa Haylage", 3},
                          {"Ground Corn", 2},
                          {"Soybean Meal 48", 1},
                          {"Mineral Premix", 0.1f}});
    std::string message;
    ASSERT_EQ(w.run("G", levelOne, &message), "OK") << message;
    EXPECT_EQ(w.engine.Results().count(), levelOne ? 824 : 826);
    EXPECT_EQ(firstNonFinite(g), "");
    EXPECT_FLOAT_EQ(g.TotalDMFed, 12.1f);
    EXPECT_EQ(g.NDF_x.ubound(), 5);
    animal.check(g);
}

INSTANTIATE_TEST_SUITE_P(FiveTypesTwoLevels, AnimalTypes,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Bool()), [](const auto& info) {
                             std::string n = kAnimals[std::get<0>(info.param)].type;
                             for (auto& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n + (std::get<1>(info.param) ? "_Level1" : "_Level2");
                         });

TEST(EngineRun, ResultsDoNotDependOnTheGroupRunBefore) {
    for (bool levelOne : {false, true}) {
        EngineWorld alone;
        auto& a1 = testing::addDairyCowOnTenFeeds(alone, "A");
        ASSERT_EQ(alone.run("A", levelOne), "OK");

        EngineWorld after;
        testing::addDairyCowOnTenFeeds(after, "A");
        auto& b = after.addGroup("B", "Growing/Finishing");
        EngineWorld::feed(b, {{"Grass Hay", 3}, {"Ground Corn", 5}});
        ASSERT_EQ(after.run("B", levelOne), "OK");
        const GroupResults bAfterItsRun = b;
        const float bDMFed = b.TotalDMFed, bMilk = b.MilkProduction, bSBW = b.SBW;
        ASSERT_EQ(after.run("A", levelOne), "OK");
        EXPECT_EQ(firstDifference(a1, *after.sim.findGroup("A")), "") << "level one " << levelOne;
        // Running A leaves the other group as it was.
        EXPECT_EQ(firstDifference(bAfterItsRun, b), "") << "level one " << levelOne;
        EXPECT_EQ(b.TotalDMFed, bDMFed);
        EXPECT_EQ(b.MilkProduction, bMilk);
        EXPECT_EQ(b.SBW, bSBW);

        // Running it again in the same engine changes nothing either.
        const GroupResults first = a1;
        ASSERT_EQ(alone.run("A", levelOne), "OK");
        EXPECT_EQ(firstDifference(first, a1), "");
    }
}

// Values a stage leaves unset in some runs are not carried over from the previous group's run.
TEST(EngineRun, NothingCarriesOverFromTheRunBefore) {
    EngineWorld w;
    w.useFeeds();
    auto& starved = w.addGroup("Starved", "Growing/Finishing");
    EngineWorld::feed(starved, {{"Ground Corn", 8}});
    auto& rich = w.addGroup("Rich", "Growing/Finishing");
    EngineWorld::feed(rich, {{"Soybean Meal 48", 4}, {"Alfalfa Haylage", 4}});
    auto& odd = w.addGroup("Odd", "Growing/Finishing");
    odd.BreedingSystem = "Rotational";  // no breed values: no peak milk
    EngineWorld::feed(odd, {{"Ground Corn", 8}});

    ASSERT_EQ(w.run("Starved", false), "OK");
    ASSERT_GT(starved.TotalNAllowableBact, 0) << "the shortage cut the bacteria";
    ASSERT_EQ(w.run("Rich", false), "OK");
    EXPECT_GE(rich.Total_Bact_N_Diff, 0);
    EXPECT_EQ(rich.TotalNAllowableBact, 0);

    // Without breed values the peak milk of an earlier group is not borrowed.
    auto& cow = w.addGroup("Cow", "Lactating Beef Cow");
    EngineWorld::feed(cow, {{"Grass Hay", 8}, {"Ground Corn", 2}});
    std::string message;
    ASSERT_EQ(w.run("Cow", false, &message), "OK") << message;
    ASSERT_GT(cow.PKYD, 0);
    ASSERT_EQ(w.run("Odd", false, &message), "OK") << message;
    EXPECT_EQ(odd.PKYD, 0);
    EXPECT_EQ(odd.PKYDAdj, 0);
}

// Groups without a peak milk from the breed tables, and a cow due to calve today, run: those
// inputs only reach values that no later stage uses for them.
TEST(EngineRun, GroupsWithoutPeakMilkOrDueTodayRun) {
    struct Case {
        const char* name;
        const char* animalType;
        std::function<void(AnimalGroupClass&)> set;
        std::function<void(const AnimalGroupClass&)> check;
    } cases[] = {
        {"steer of an unlisted breeding system", "Growing/Finishing",
         [](AnimalGroupClass& g) { g.BreedingSystem = "Rotational"; },
         [](const AnimalGroupClass& g) {
             EXPECT_EQ(g.MilkProduction, 0);
             EXPECT_GT(g.ADG, 0);
         }},
        {"beef cow of an unlisted breeding system", "Lactating Beef Cow",
         [](AnimalGroupClass& g) { g.BreedingSystem = "Rotational"; },
         [](const AnimalGroupClass& g) {
             EXPECT_EQ(g.MilkYield, 0);
             EXPECT_EQ(g.MilkProduction, 0);
             EXPECT_EQ(g.MELact, 0);
             EXPECT_EQ(g.PCM, 0);
         }},
        {"dairy cow of relative milk -3", "Lactating Dairy Cow",
         [](AnimalGroupClass& g) { g.RelativeMilkProduction = -3; },
         [](const AnimalGroupClass& g) {
             EXPECT_EQ(g.PKYDAdj, 0);
             EXPECT_GT(g.MilkProduction, 0) << "the entered milk stays";
             EXPECT_GT(g.MELact, 0);
         }},
        {"dry cow 280 days pregnant", "Dry Cow", [](AnimalGroupClass& g) { g.DaysPregnant = 280; },
         [](const AnimalGroupClass& g) {
             EXPECT_EQ(g.ADG1stBred, 0);
             EXPECT_GT(g.MEPreg, 0);
         }},
        {"heifer 280 days pregnant", "Replacement Heifer", [](AnimalGroupClass& g) { g.DaysPregnant = 280; },
         [](const AnimalGroupClass& g) { EXPECT_EQ(g.ADG, 0); }},
    };
    for (bool levelOne : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (levelOne ? " level 1" : " level 2"));
            EngineWorld w;
            w.useFeeds(
                {"Corn Silage", "Alfalfa Haylage", "Ground Corn", "Soybean Meal 48", "Mineral Premix"});
            auto& g = w.addGroup("G", c.animalType);
            EngineWorld::feed(g, {{"Corn Silage", 6},
                                  {"Alfalfa Haylage", 3},
                                  {"Ground Corn", 2},
                                  {"Soybean Meal 48", 1},
                                  {"Mineral Premix", 0.1f}});
            c.set(g);
            std::string message;
            ASSERT_EQ(w.run("G", levelOne, &message), "OK") << message;
            EXPECT_EQ(firstNonFinite(g), "");
            c.check(g);
        }
    }
}

// Level 1: maintenance intake and Level 1 energy are iterated three times from 1.2 kg, and the
// maintenance results published are those of the third round.
TEST(EngineRun, LevelOneIteratesMaintenanceThreeTimes) {
    EngineWorld w;
    auto& g = testing::addDairyCowOnTenFeeds(w);
    ASSERT_EQ(w.run("Cow", true), "OK");
    const float published = w.engine.Results().single("Im");

    const auto imAfter = [&](int rounds) {
        EngineWorld m;
        auto& group = testing::addDairyCowOnTenFeeds(m);
        group.TotalDMFed = g.TotalDMFed;
        const ModelOptions options = General::BuildModelOptions(m.settings, true);
        const ModelEnvironment environment = General::BuildModelEnvironment(group);
        Pelto& e = m.engine;
        e.PrepareRun(group, m.sim.FeedsCollection, options, m.settings);
        e.RunStage1(group, m.sim.FeedsCollection);
        e.RunStage2(group, m.sim.FeedsCollection);
        e.RunStage3(group, m.sim.FeedsCollection);
        e.RunStage4(group, m.sim.FeedsCollection);
        e.EnergyLevel2(group, m.sim.FeedsCollection);
        e.s.Im = 1.2f;
        for (int i = 1; i <= rounds; ++i) {
            e.EnergyLevel1(group, m.sim.FeedsCollection, true);
            e.MaintenanceRequirements(group, m.sim.FeedsCollection, environment, true);
        }
        return e.s.Im;
    };
    EXPECT_EQ(published, imAfter(3));
    EXPECT_NE(published, imAfter(2));
}

TEST(EngineRun, SwitchingLevelRefreshesOnlyThatLevelsFields) {
    EngineWorld w;
    auto& g = testing::addDairyCowOnTenFeeds(w);
    ASSERT_EQ(w.run("Cow", false), "OK");
    const auto tdnApp = g.TDN_App_x;
    const float level2MEI = g.MEI;
    EXPECT_TRUE(g.TDN_x.empty());
    ASSERT_EQ(w.run("Cow", true), "OK");
    EXPECT_EQ(g.TDN_App_x, tdnApp) << "Level 2 energy fields keep their last Level 2 values";
    EXPECT_FALSE(g.TDN_x.empty());
    EXPECT_NE(g.MEI, level2MEI) << "a field both levels publish takes the new level's value";
}

TEST(EngineRun, WritesBackOnlyTheBodyWeightAndMilkItSets) {
    struct Case {
        float sbw;
        float expected;
        float ebw;  // stage 1 works with the weight as entered
    } cases[] = {{0, 1, 0}, {-5, 1, -5 * 0.891f}, {500, 500, 500 * 0.891f}};
    for (const auto& c : cases) {
        EngineWorld w;
        w.useFeeds({"Corn Silage", "Soybean Meal 48"});
        auto& g = w.addGroup("G", "Growing/Finishing");
        g.SBW = c.sbw;
        g.FBW = 420;
        EngineWorld::feed(g, {{"Corn Silage", 7}, {"Soybean Meal 48", 1}});
        std::string message;
        ASSERT_EQ(w.run("G", false, &message), "OK") << c.sbw << ": " << message;
        EXPECT_EQ(g.SBW, c.expected);
        EXPECT_EQ(g.FBW, 420);
        EXPECT_FLOAT_EQ(g.EBW, c.ebw);
    }
}

// Inputs on which the arithmetic fails: the run is refused, the group keeps its previous results
// and inputs, and nothing that is not a number is stored.
TEST(EngineRun, ArithmeticFailuresLeaveThePreviousResults) {
    struct Case {
        const char* name;
        std::function<void(EngineWorld&, AnimalGroupClass&)> spoil;
    } cases[] = {
        {"feed with 0 % dry matter",
         [](EngineWorld& w, AnimalGroupClass&) { w.sim.findFeed("Beet Pulp")->DM = 0; }},
        {"full body weight 0", [](EngineWorld&, AnimalGroupClass& g) { g.FBW = 0; }},
        {"negative full body weight", [](EngineWorld&, AnimalGroupClass& g) { g.FBW = -10; }},
        {"no milk protein efficiency",
         [](EngineWorld& w, AnimalGroupClass&) { w.settings.MPUtilMilkFactor = 0; }},
        {"age at first breeding",
         [](EngineWorld&, AnimalGroupClass& g) { g.Age = 22.0f - static_cast<float>(280.0 / 30.4); }},
        {"condition score 0", [](EngineWorld&, AnimalGroupClass& g) { g.CS9 = 0; }},
        {"huge quantity", [](EngineWorld&, AnimalGroupClass& g) { g.QtyFed.item("Ground Corn") = 3e38f; }},
    };
    for (const auto& c : cases) {
        EngineWorld w;
        auto& g = testing::addDairyCowOnTenFeeds(w);
        ASSERT_EQ(w.run("Cow", false), "OK");
        const GroupResults before = g;
        const float sbw = g.SBW, milk = g.MilkProduction, fat = g.MilkFat, protein = g.MilkProtein;
        c.spoil(w, g);
        std::string message;
        EXPECT_EQ(w.run("Cow", false, &message), "Error") << c.name;
        EXPECT_FALSE(message.empty()) << c.name;
        EXPECT_EQ(firstDifference(before, g), "") << c.name;
        EXPECT_EQ(firstNonFinite(g), "") << c.name;
        EXPECT_EQ(g.SBW, sbw) << c.name;
        EXPECT_EQ(g.MilkProduction, milk) << c.name;
        EXPECT_EQ(g.MilkFat, fat) << c.name;
        EXPECT_EQ(g.MilkProtein, protein) << c.name;
    }
}

// A feed still without dry matter stops no group that does not eat it; a group that eats it is
// refused with the feed's name and keeps its previous results.
TEST(EngineRun, FeedWithoutDryMatterCountsOnlyWhereItIsFed) {
    for (const bool levelOne : {false, true}) {
        for (const float dm : {0.0f, -5.0f}) {
            EngineWorld w;
            auto& g = testing::addDairyCowOnTenFeeds(w);
            g.QtyFed.item("Beet Pulp") = 0;
            ASSERT_EQ(w.run("Cow", levelOne), "OK");
            const GroupResults withDryMatter = g;
            w.sim.findFeed("Beet Pulp")->DM = dm;
            std::string message;
            EXPECT_EQ(w.run("Cow", levelOne, &message), "OK") << message;
            EXPECT_EQ(firstDifference(withDryMatter, g), "") << "level one " << levelOne << ", DM " << dm;

            g.QtyFed.item("Beet Pulp") = 0.8f;
            message.clear();
            EXPECT_EQ(w.run("Cow", levelOne, &message), "Error");
            EXPECT_NE(message.find("\"Beet Pulp\""), std::string::npos) << message;
            EXPECT_EQ(firstDifference(withDryMatter, g), "") << "level one " << levelOne << ", DM " << dm;
        }
    }
}

TEST(EngineRun, NegativeMatureWeightFailsOnceTheGroupGains) {
    EngineWorld w;
    w.useFeeds({"Corn Silage", "Soybean Meal 48"});
    auto& g = w.addGroup("Heifer", "Replacement Heifer");
    EngineWorld::feed(g, {{"Corn Silage", 7}, {"Soybean Meal 48", 1}});
    ASSERT_EQ(w.run("Heifer", false), "OK");
    ASSERT_GT(g.SWG, 0);
    const GroupResults before = g;
    g.MW = -600;  // the mineral stage takes a power of it with the last run's gain
    std::string message;
    EXPECT_EQ(w.run("Heifer", false, &message), "Error");
    EXPECT_EQ(firstDifference(before, g), "");
}

TEST(EngineRun, RationOfZeroIsRefusedWithoutRunning) {
    EngineWorld w;
    auto& g = testing::addDairyCowOnTenFeeds(w);
    ASSERT_EQ(w.run("Cow", false), "OK");
    const GroupResults before = g;
    // Quantities that cancel out add up to exactly 0.
    EngineWorld::feed(g, {{"Corn Silage", 2}, {"Grass Hay", -2}});
    std::string message;
    EXPECT_EQ(w.run("Cow", false, &message), "Error");
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(g.TotalDMFed, 0);
    EXPECT_EQ(firstDifference(before, g), "");

    // A small positive total does run.
    EngineWorld::feed(g, {{"Corn Silage", 0.001f}});
    EXPECT_EQ(w.run("Cow", false, &message), "OK") << message;

    // So does a ration with a negative entry, as long as the total is not exactly 0; the total is
    // the sum in the feeds' order.
    EngineWorld::feed(g, {{"Corn Silage", 8}, {"Grass Hay", -1}, {"Ground Corn", 0.1f}});
    EXPECT_EQ(w.run("Cow", false, &message), "OK") << message;
    EXPECT_EQ(g.TotalDMFed, (8.0f + -1.0f) + 0.1f);
    EXPECT_FLOAT_EQ(g.TotalGroupDMFed, g.TotalDMFed * g.NumberInGroup);
}

TEST(GroupOutput, EnvironmentAndOptionsAsTheEngineReadsThem) {
    AnimalGroupClass g;
    g.WindSpeed = 1, g.PrevTemp = 2, g.Temp = 3, g.PrevRH = 4, g.RH = 5;
    const ModelEnvironment env = General::BuildModelEnvironment(g);
    ASSERT_EQ(env.count(), 5);
    const char* keys[] = {"WindSpeed", "PrevTemp", "Temp", "PrevRH", "RH"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(env.keyAt(i), keys[i - 1]);
        EXPECT_EQ(env.item(i), static_cast<float>(i));
    }

    ProgramSettings settings;
    settings.NegRumBalAdj = true, settings.PrtB3Adjust = false, settings.AdjPepDegEscp = true;
    const ModelOptions options = General::BuildModelOptions(settings, false);
    ASSERT_EQ(options.count(), 4);
    const std::pair<const char*, bool> expected[] = {
        {"NegRumBalAdj", true}, {"PrtB3Adjust", false}, {"AdjPepDegEscp", true}, {"LevelOne", false}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(options.keyAt(i), expected[i - 1].first);
        EXPECT_EQ(options.item(i), expected[i - 1].second);
    }
}

TEST(EngineRun, UnknownGroupIsRaised) {
    EngineWorld w;
    testing::addDairyCowOnTenFeeds(w);
    EXPECT_THROW(w.run("Nobody", false), basic::VbError);
    EXPECT_EQ(w.run("cow", false), "OK") << "names match without regard to case";
}

// Growing cattle and heifers balance their energy by construction; in these groups the balance
// lands a few single-precision steps off zero. The message the group screen and the reports show
// is that of a zero balance, not a day count in the hundreds of millions.
TEST(EngineRun, EnergyBalanceOfSingleRoundingResidueGivesNoConditionDays) {
    struct Case {
        const char* type;
        std::vector<std::pair<const char*, float>> ration;
    } cases[] = {
        {"Growing/Finishing", {{"Alfalfa Haylage", 2.1f}}},
        {"Growing/Finishing", {{"Alfalfa Haylage", 0.8f}}},
        {"Growing/Finishing", {{"Grass Hay", 2.9f}}},
        {"Replacement Heifer", {{"Grass Hay", 3.5f}}},
        {"Replacement Heifer", {{"Soybean Meal 48", 2.2f}}},
        {"Replacement Heifer", {{"Grass Hay", 3.3f}, {"Soybean Meal 48", 0.9f}}},
        {"Replacement Heifer", {{"Ground Corn", 1.3f}, {"Whole Cottonseed", 0.5f}}},
    };
    for (const auto& c : cases) {
        EngineWorld w;
        w.useFeeds();
        AnimalGroupClass& g = w.addGroup("G", c.type);
        for (auto& q : g.QtyFed) q = 0;
        for (const auto& [feed, qty] : c.ration) g.QtyFed.item(feed) = qty;
        SCOPED_TRACE(std::string(c.type) + " on " + c.ration.front().first);
        ASSERT_EQ(w.run("G", false), "OK");
        const float balance = w.engine.s.MEDiff_x[0];
        ASSERT_NE(balance, 0.0f) << "the group no longer shows the residue";
        ASSERT_LT(std::fabs(balance), 1e-5f);
        EXPECT_EQ(g.CondScoreMsg, "Days to Gain 1 Condition Score :  0") << balance;
    }
}

TEST(EngineRun, TwoEnginesOnTwoThreads) {
    // Expected results, one run after another.
    std::vector<GroupResults> expected;
    for (bool levelOne : {false, true}) {
        EngineWorld w;
        auto& g = testing::addDairyCowOnTenFeeds(w);
        ASSERT_EQ(w.run("Cow", levelOne), "OK");
        expected.push_back(g);
    }
    std::string failures[2];
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            EngineWorld w;
            auto& g = testing::addDairyCowOnTenFeeds(w);
            if (t == 1) w.sim.findFeed("Beet Pulp")->DM = 0;  // failures on one thread stay there
            for (int i = 0; i < 200 && failures[t].empty(); ++i) {
                const bool levelOne = i % 2 == 1;
                if (t == 1) {
                    w.sim.findFeed("Beet Pulp")->DM = i % 4 == 0 ? 0.0f : 91.0f;
                    const std::string status = w.run("Cow", levelOne);
                    if (status != (i % 4 == 0 ? "Error" : "OK")) failures[t] = "status " + status;
                    if (i % 4 == 0) continue;
                } else if (w.run("Cow", levelOne) != "OK") {
                    failures[t] = "run failed";
                }
                const std::string d = firstDifference(expected[levelOne ? 1 : 0], g, levelOne ? 1 : 0);
                if (!d.empty()) failures[t] = "differs in " + d;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
}

}  // namespace
}  // namespace vesk
