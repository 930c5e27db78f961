#include <gtest/gtest.h>

#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::StageBench;

TEST(PregnancyRequirements, ByDaysPregnantAndBreedType) {
    struct Case {
        const char* breedType;
        int16_t days;
        float cbw;
        float adg, cw, me, mp;
    } cases[] = {
        {"Dairy", 0, 43, 0, 0, 0, 0},
        {"Beef", 0, 43, 0, 0, 0, 0},
        // Up to day 190 the beef equations, for dairy groups too.
        {"Dairy", 100, 43, 0, 0, 0.30953879f, 10.593484f},
        {"Beef", 100, 43, 0, 0, 0.30953879f, 10.593484f},
        {"Dairy", 191, 45, 665, 18.665f, 4.087f, 189.66667f},
        {"Beef", 250, 40, 570.50706f, 44.397437f, 6.0095675f, 198.18402f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.breedType) + " day " + std::to_string(c.days));
        StageBench b({});
        b.group->BreedType = c.breedType;
        b.group->DaysPregnant = c.days;
        b.group->CBW = c.cbw;
        auto& s = b.prepare();
        b.engine().PregnancyRequirements(*b.group);
        EXPECT_NEAR(s.ADGPreg, c.adg, 1e-5 * (1 + c.adg));
        EXPECT_NEAR(s.CW, c.cw, 1e-5 * (1 + c.cw));
        if (c.me >= 0) {
            EXPECT_NEAR(s.MEPreg, c.me, 1e-5 * (1 + c.me));
        }
        if (c.mp >= 0) {
            EXPECT_NEAR(s.MPPreg, c.mp, 1e-5 * (1 + c.mp));
        }
        EXPECT_EQ(b.engine().Results().count(), 4);
    }
}

TEST(LactationRequirements, PeakMilkOfBreedsAndCrosses) {
    struct Case {
        const char* system;
        const char *breed, *dam, *sire, *granddam, *grandsire;
        float relative;
        float pkyd, pkydAdj;
    } cases[] = {
        {"Straightbred", "Holstein", "", "", "", "", 5, 43, 43},
        {"Straightbred", "Jersey", "", "", "", "", 9, 34, 34 * 1.5f},
        {"2-Way Cross", "", "Angus", "Hereford", "", "", 5, 7.5f, 7.5f},
        {"3-Way Cross", "", "", "Simmental", "Hereford", "Angus", 5, 9.75f, 9.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.breed + c.sire);
        StageBench b({});
        auto& g = *b.group;
        g.BreedingSystem = c.system;
        g.Breed = c.breed, g.DamBreed = c.dam, g.SireBreed = c.sire;
        g.GranddamBreed = c.granddam, g.GrandsireBreed = c.grandsire;
        g.RelativeMilkProduction = c.relative;
        auto& s = b.prepare();
        b.engine().LactationRequirements(g);
        EXPECT_FLOAT_EQ(s.PKYD, c.pkyd);
        EXPECT_FLOAT_EQ(s.PKYDAdj, c.pkydAdj);
    }
}

TEST(LactationRequirements, MilkByAnimal) {
    struct Case {
        const char* name;
        const char* sex;
        const char* animalType;
        int16_t daysSinceCalving;
        float age;
        // expected
        float milk;  // < 0: about PKYDAdj
        float fat, protein;
    } cases[] = {
        {"dairy cow keeps its figures", "Cow", "Lactating Dairy Cow", 100, 60, 30, 3.5f, 3.1f},
        {"beef cow at the peak", "Cow", "Lactating Beef Cow", 60, 60, -1, 4.0f, 3.8f},
        {"beef cow just calved", "Cow", "Lactating Beef Cow", 0, 60, 0, 4.0f, 3.8f},
        {"dry cow", "Cow", "Dry Cow", 300, 60, 0, 4.0f, 3.8f},
        {"steer", "Steer", "Growing/Finishing", 0, 10, 0, 3.5f, 3.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageBench b({}, "Lactating Beef Cow");  // Angus, relative milk 5
        auto& g = *b.group;
        g.Sex = c.sex;
        g.AnimalType = c.animalType;
        g.DaysSinceCalving = c.daysSinceCalving;
        g.Age = c.age;
        g.MilkProduction = 30;
        g.MilkFat = 3.5f;
        g.MilkProtein = 3.1f;
        auto& s = b.prepare();
        b.engine().LactationRequirements(g);
        if (c.milk < 0)
            EXPECT_NEAR(g.MilkProduction, s.PKYDAdj, 1e-3 * s.PKYDAdj);
        else
            EXPECT_FLOAT_EQ(g.MilkProduction, c.milk);
        EXPECT_EQ(s.MilkYield, g.MilkProduction);
        EXPECT_FLOAT_EQ(g.MilkFat, c.fat);
        EXPECT_FLOAT_EQ(g.MilkProtein, c.protein);
        if (g.MilkProduction == 0) {
            EXPECT_EQ(s.MELact, 0);
            EXPECT_EQ(s.MPLact, 0);
            EXPECT_EQ(s.PCM, 0);
        }
    }
}

TEST(LactationRequirements, EnergyAndProteinForMilk) {
    StageBench b({});
    auto& g = *b.group;
    g.MilkProduction = 30, g.MilkFat = 3.5f, g.MilkProtein = 3.1f;
    auto& s = b.prepare();
    b.engine().LactationRequirements(g);
    EXPECT_NEAR(s.MELact, 32.564829f, 1e-4);
    EXPECT_NEAR(s.MPLact, 1430.7692f, 1e-2);
    EXPECT_NEAR(s.PCM, 30.30303f, 1e-4);
    EXPECT_EQ(b.engine().Results().keyAt(4), "PKYDAdj");
}

// Without a peak (breed or breeding system unknown to the tables, relative milk -3) the curve is
// left out: nothing fails, a predicted cow gives no milk and takes the tables' 0 fat and protein.
TEST(LactationRequirements, NoPeakMilkRunsWithoutTheCurve) {
    struct Case {
        const char* name;
        const char *sex, *animalType, *breed, *system;
        float relative;
        float milk, fat, protein;
    } cases[] = {
        {"steer of an unlisted system", "Steer", "Growing/Finishing", "Angus", "Rotational", 5, 0, 3.5f,
         3.1f},
        {"beef cow of an unlisted system", "Cow", "Lactating Beef Cow", "Angus", "Rotational", 5, 0, 0, 0},
        {"beef cow of an unknown breed", "Cow", "Lactating Beef Cow", "angus", "Straightbred", 5, 0, 0, 0},
        {"beef cow of relative milk -3", "Cow", "Lactating Beef Cow", "Angus", "Straightbred", -3, 0, 4.0f,
         3.8f},
        {"dairy cow of an unlisted system", "Cow", "Lactating Dairy Cow", "Holstein", "Rotational", 5, 30,
         3.5f, 3.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageBench b({}, c.animalType);
        auto& g = *b.group;
        g.Sex = c.sex;
        g.Breed = c.breed;
        g.BreedingSystem = c.system;
        g.RelativeMilkProduction = c.relative;
        g.DaysSinceCalving = 60;
        g.Age = 60;
        g.MilkProduction = 30, g.MilkFat = 3.5f, g.MilkProtein = 3.1f;
        auto& s = b.prepare();
        ASSERT_NO_THROW(b.engine().LactationRequirements(g));
        EXPECT_EQ(s.PKYDAdj, 0);
        EXPECT_EQ(g.MilkProduction, c.milk);
        EXPECT_EQ(s.MilkYield, c.milk);
        EXPECT_FLOAT_EQ(g.MilkFat, c.fat);
        EXPECT_FLOAT_EQ(g.MilkProtein, c.protein);
        EXPECT_EQ(b.engine().Results().count(), 6);
    }
}

TEST(BreedTables, ExactNamesOnly) {
    EXPECT_EQ(Pelto::BreedPeakMilk("Gelbvieh"), 11.5f);
    EXPECT_EQ(Pelto::BreedMilkFat("Jersey"), 5.2f);
    EXPECT_EQ(Pelto::BreedMilkProtein("Ayrshire"), 3.4f);
    EXPECT_EQ(Pelto::BreedPeakMilk("Holstein "), 0);
    EXPECT_EQ(Pelto::BreedMilkFat("JERSEY"), 0);
}

}  // namespace
}  // namespace vesk
