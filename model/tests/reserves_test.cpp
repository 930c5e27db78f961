#include <gtest/gtest.h>

#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::StageBench;

PeltoState& targetWeights(StageBench& b) {
    auto& s = b.prepare();
    b.engine().TargetWeights(*b.group);
    return s;
}

TEST(TargetWeights, WeightsAndAgesOfTheCalvings) {
    struct Case {
        const char* breedType;
        float tw1, tw2, tw3, tw4;
    } cases[] = {
        {"Dairy", 552.5f, 598, 624, 650}, {"Beef", 520, 598, 624, 650}, {"Beef x Dairy", 520, 598, 624, 650}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breedType);
        StageBench b({});
        b.group->BreedType = c.breedType;
        b.group->MW = 650;
        b.group->AgeAtFirstCalving = 24;
        b.group->CalvingInterval = 12.5f;
        auto& s = targetWeights(b);
        EXPECT_FLOAT_EQ(s.TW1stCalf, c.tw1);
        EXPECT_FLOAT_EQ(s.TW2ndCalf, c.tw2);
        EXPECT_FLOAT_EQ(s.TW3rdCalf, c.tw3);
        EXPECT_FLOAT_EQ(s.TW4thCalf, c.tw4);
        EXPECT_FLOAT_EQ(s.Age2ndCalf, 36.5f);
        EXPECT_FLOAT_EQ(s.Age3rdCalf, 49);
        EXPECT_FLOAT_EQ(s.Age4thCalf, 61.5f);
        EXPECT_FLOAT_EQ(s.Age1stBred, 14.789474f);
        EXPECT_EQ(s.AgeNonBred, s.Age1stBred);
        EXPECT_FLOAT_EQ(s.ADG1stCalf, (598 - c.tw1) / (12.5f * 30.4f));
        EXPECT_EQ(s.ADG4thCalf, 0);
    }
}

TEST(TargetWeights, WeightAtFirstBreedingByBreedingSystem) {
    struct Case {
        const char *system, *breed, *dam, *sire, *granddam, *grandsire;
        float fact;
    } cases[] = {
        {"Straightbred", "Holstein", "", "", "", "", 0.55f},
        {"Straightbred", "Guernsey", "", "", "", "", 0},
        {"2-Way Cross", "", "Brahman", "Angus", "", "", 0.61f},
        {"3-Way Cross", "", "", "Simmental", "Gir", "Jersey", (0.65f + 0.55f) / 4 + 0.57f / 2},
        {"Unknown", "Holstein", "", "", "", "", 0},  // not set: the fresh state's 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + c.breed + c.sire);
        StageBench b({}, "Replacement Heifer");
        auto& g = *b.group;
        g.BreedingSystem = c.system;
        g.Breed = c.breed, g.DamBreed = c.dam, g.SireBreed = c.sire;
        g.GranddamBreed = c.granddam, g.GrandsireBreed = c.grandsire;
        g.MW = 650;
        g.Age = 10;
        auto& s = targetWeights(b);
        EXPECT_FLOAT_EQ(s.TPWBreedFact, c.fact);
        EXPECT_FLOAT_EQ(s.TW1stBred, c.fact * 650);
        EXPECT_EQ(s.TWNonBred, s.TW1stBred);
        // Younger than first breeding: ADGPreBred heads for TW1stBred (negative for a fraction of 0).
        EXPECT_FLOAT_EQ(s.ADGPreBred, (c.fact * 650 - g.SBW) / ((s.Age1stBred - 10) * 30.4f));
    }
}

TEST(TargetWeights, TargetGainOfTheGroup) {
    struct Case {
        const char* name;
        const char* animalType;
        float sbw, age;
        int16_t daysPregnant;
        float adg;  // < 0: computed in the test from the stated target
    } cases[] = {
        {"cow below the second-calving weight", "Lactating Dairy Cow", 500, 30, 0,
         (598 - 500) / ((34.5f - 30) * 30.4f)},
        {"cow heavier than mature weight", "Lactating Dairy Cow", 700, 30, 0, 0},
        {"cow at the age of its next target", "Lactating Dairy Cow", 610, 47, 0, 0},
        {"cow past the age of its target", "Lactating Dairy Cow", 500, 40, 0, 0},
        {"pregnant heifer", "Replacement Heifer", 450, 18, 100, (552.5f - 450) / 180},
        {"pregnant heifer heavier than its calving weight", "Replacement Heifer", 560, 18, 100, 0},
        {"heifer more than 280 days pregnant, light", "Replacement Heifer", 450, 18, 290, 0},
        {"heifer more than 280 days pregnant, heavy", "Replacement Heifer", 560, 18, 290,
         (552.5f - 560) / -10},
        // Due to calve today: no days are left to gain in.
        {"heifer 280 days pregnant, light", "Replacement Heifer", 450, 18, 280, 0},
        {"heifer 280 days pregnant, heavy", "Replacement Heifer", 560, 18, 280, 0},
        {"open heifer younger than first breeding", "Replacement Heifer", 300, 10, 0,
         (357.5f - 300) / ((22 - 280 / 30.4f - 10) * 30.4f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageBench b({}, c.animalType);
        auto& g = *b.group;
        g.BreedType = "Dairy";
        g.Breed = "Holstein";
        g.MW = 650;
        g.AgeAtFirstCalving = 22;
        g.CalvingInterval = 12.5f;
        g.SBW = c.sbw;
        g.Age = c.age;
        g.DaysPregnant = c.daysPregnant;
        auto& s = targetWeights(b);
        EXPECT_NEAR(s.ADG, c.adg, 1e-5);
    }
}

TEST(BodyReserves, ReservesAtTheGroupsScore) {
    StageBench b({}, "Lactating Beef Cow");
    b.group->CS9 = 5;
    b.group->SBW = 600;
    auto& s = b.prepare();
    b.engine().BodyReserves(*b.group);
    EXPECT_FLOAT_EQ(s.AF, 0.188415f);
    EXPECT_FLOAT_EQ(s.AP, 0.167505f);
    EXPECT_FLOAT_EQ(s.EBW, 600 * 0.851f);
    EXPECT_EQ(s.CS5EBW, s.EBW);
    EXPECT_FLOAT_EQ(s.TE, s.TP * 5.7f + s.TF * 9.4f);
    EXPECT_FLOAT_EQ(s.CS_F_x[1], 0.726f);
    EXPECT_FLOAT_EQ(s.EBW_CS_x[9], s.EBW * 1.274f);
    EXPECT_EQ(s.TE_CS_x[5], s.TE);
    EXPECT_EQ(b.engine().Results().count(), 16);

    StageBench growing({}, "Growing/Finishing");
    growing.group->SBW = 400;
    auto& g = growing.prepare();
    growing.engine().BodyReserves(*growing.group);
    EXPECT_FLOAT_EQ(g.EBW, 400 * 0.891f);
}

TEST(BodyReserves, ConditionScoreSteps) {
    struct Case {
        const char* breedType;
        float cs;
        int n;               // the rounded score
        int loseTo, gainTo;  // TE_CS indices of one score lower and higher (0: n itself)
    } cases[] = {
        {"Beef", 5, 5, 4, 6},    {"Beef", 2.5f, 2, 2, 4},  // 1.5 rounds to 2, 3.5 to 4
        {"Beef", 3.5f, 4, 2, 4},                           // 2.5 rounds to 2, 4.5 to 4
        {"Beef", 9, 9, 8, 9},    {"Beef", 1, 1, 1, 2},    {"Beef", 4.5f, 4, 4, 6},
        {"Dairy", 8, 8, 6, 9},   {"Dairy", 2, 2, 1, 4},   {"Dairy", 5, 5, 3, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.breedType) + " " + std::to_string(c.cs));
        StageBench b({}, "Lactating Beef Cow");
        b.group->BreedType = c.breedType;
        b.group->CS9 = c.cs;
        auto& s = b.prepare();
        b.engine().BodyReserves(*b.group);
        EXPECT_FLOAT_EQ(s.CS5EBW, s.EBW / s.CS_F_x[c.n]);
        EXPECT_FLOAT_EQ(s.Lose1CS, s.TE_CS_x[c.n] - s.TE_CS_x[c.loseTo]);
        EXPECT_FLOAT_EQ(s.Gain1cs, s.TE_CS_x[c.gainTo] - s.TE_CS_x[c.n]);
    }
}

}  // namespace
}  // namespace vesk
