// Predicted dry matter intake: the adjustment factors and the equation of each animal type.
#include <cmath>
#include <string>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;

double growingEquation(double sbw, double cw, double nem, double age) {
    const double c = 0.2435 * nem - 0.0466 * nem * nem - (age > 12 ? 0.0869 : 0.1128);
    return std::pow(sbw - cw, 0.75) * c / (nem <= 1 ? 0.95 : nem);
}

double quadraticTemperature(double t) {
    return 1.0433 - 0.0044 * t + 0.0001 * t * t;
}

TEST(PredictedDMI, BodyFatFactorByEquivalentWeight) {
    struct Case {
        const char* type;
        float eqsbw;
        float bfaf;
    } cases[] = {
        {"Growing/Finishing", 350, 1.0f},  {"Growing/Finishing", 350.5f, 0.97f},
        {"Growing/Finishing", 399, 0.97f}, {"Growing/Finishing", 399.5f, 0.90f},
        {"Growing/Finishing", 449, 0.90f}, {"Growing/Finishing", 450, 0.82f},
        {"Growing/Finishing", 499, 0.82f}, {"Growing/Finishing", 499.5f, 0.73f},
        {"Replacement Heifer", 450, 1.0f},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.AnimalType = c.type;
        Pelto& e = b.prepare();
        b.s().EQSBW = c.eqsbw;
        b.s().TotalNEmConc = 1.8f;
        e.PredictedDMI(b.group, b.env, true);
        EXPECT_EQ(b.s().BFAF, c.bfaf) << c.type << " " << c.eqsbw;
    }
}

TEST(PredictedDMI, HolsteinSteerOnIonophoreWithoutImplant) {
    Bench b("stage_ration.txt", "Steer");  // 14 months, SBW 400, 15 °C, no mud
    b.group.Breed = "Holstein";
    b.group.Additive = "Ionophore";
    Pelto& e = b.prepare();
    b.s().EQSBW = 420;
    b.s().TotalNEmConc = 1.8f;
    e.PredictedDMI(b.group, b.env, false);
    const PeltoState& s = b.s();
    EXPECT_EQ(s.BFAF, 0.90f);
    EXPECT_EQ(s.BI, 1.08f);
    EXPECT_EQ(s.ADTV, 0.94f);
    EXPECT_EQ(s.MUD, 1.0f);
    EXPECT_TRUE(near(s.TEMP1, quadraticTemperature(15)));
    const double expected =
        growingEquation(400, 0, 1.8, 14) * 0.90 * 1.08 * 0.94 * quadraticTemperature(15) * 1.0 * 0.96;
    EXPECT_TRUE(near(s.PredDMI, expected, 1e-5));
    EXPECT_EQ(e.Results().single("PredDMI"), s.PredDMI);
}

TEST(PredictedDMI, AdditiveFactors) {
    struct Case {
        const char* additive;
        float adtv;
        double ionophore;
    } cases[] = {{"Implant", 1.0f, 1.0},
                 {"Implant + Ionophore", 1.0f, 0.96},
                 {"None", 0.94f, 1.0},
                 {"Ionophore", 0.94f, 0.96}};
    for (const auto& c : cases) {
        for (const char* type : {"Growing/Finishing", "Dry Cow"}) {
            Bench b("stage_ration.txt", "Dry Cow");  // 260 days pregnant, 10 °C
            b.group.AnimalType = type;
            b.group.Additive = c.additive;
            b.group.DaysPregnant = 0;
            Pelto& e = b.prepare();
            b.s().EQSBW = 300;
            b.s().TotalNEmConc = 1.5f;
            e.PredictedDMI(b.group, b.env, true);
            const PeltoState& s = b.s();
            const bool growing = std::string(type) == "Growing/Finishing";
            EXPECT_EQ(s.ADTV, growing ? c.adtv : 1.0f) << c.additive << " " << type;
            // A straightbred Holstein: the growing equation carries the breed factor 1.08.
            const double base = growing ? growingEquation(650, 0, 1.5, 60) * 1.08 * c.adtv : 650 * 0.02;
            EXPECT_TRUE(near(s.PredDMI, base * s.TEMP1 * c.ionophore, 1e-5)) << c.additive << " " << type;
        }
    }
}

TEST(PredictedDMI, TemperatureFactor) {
    struct Case {
        bool storm;
        float temp;
        const char* nightCooling;
        double expected;  // negative: from the effective temperature index
    } cases[] = {
        {true, 12, "None", 1.0},
        {false, 12, "None", quadraticTemperature(12)},
        {true, 13, "None", quadraticTemperature(13)},
        {false, -25, "None", 1.16},
        {false, -20, "None", quadraticTemperature(-20)},
        {false, 20, "None", quadraticTemperature(20)},
        {false, 25, "None", -1},
        {false, 25, "Yes", -2},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.StormExposure = c.storm;
        b.group.Temp = c.temp;
        b.group.NightCooling = c.nightCooling;
        Pelto& e = b.prepare();
        b.s().CETI = 24;
        b.s().TotalNEmConc = 1.8f;
        e.PredictedDMI(b.group, b.env, true);
        const double x = (-0.9708 * 24 + 119.62) / 100;
        const double expected = c.expected == -1 ? x : c.expected == -2 ? (1 - x) * 0.75 + x : c.expected;
        EXPECT_TRUE(near(b.s().TEMP1, expected)) << c.storm << " " << c.temp << " " << c.nightCooling;
    }
}

TEST(PredictedDMI, HarwinEquationForLactatingDairyCows) {
    struct Case {
        bool useHarwin;
        bool bosIndicus;
        float milk;
        bool harwin;
        double extra;
    } cases[] = {
        {true, false, 15, true, 0.0},
        {true, false, 15.1f, true, 1.7},
        {false, true, 30, true, 1.7},
        {false, false, 30, false, 0.0},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");  // FBW 640, fat 3.5 %, day 100, 25 °C
        b.settings.UseHarwin = c.useHarwin;
        b.group.BosIndicus = c.bosIndicus;
        b.group.MilkProduction = c.milk;
        b.group.MudDepth = 40;
        Pelto& e = b.prepare();
        b.s().MilkYield = c.milk;
        b.s().TotalNEmConc = 1.7f;
        b.s().CETI = 26;
        e.PredictedDMI(b.group, b.env, true);
        const PeltoState& s = b.s();
        const double milkTerm = (0.15 * 3.5 + 0.4) * 0.305 * c.milk;
        double expected;
        if (c.harwin) {
            // Mud, temperature and lactation stage stay out of this equation.
            expected =
                std::pow(640.0, 0.75) * (0.1462 * 1.7 - 0.0517 * 1.7 * 1.7 - 0.0074) + milkTerm + c.extra;
        } else {
            const double lag = 1 - std::exp(-0.316 * (100 / 7.0 + 2.36));
            EXPECT_TRUE(near(s.lag, lag));
            expected = (milkTerm + 640 * 0.0185) * s.TEMP1 * 0.6 * lag;
        }
        EXPECT_TRUE(near(s.PredDMI, expected, 1e-5)) << c.useHarwin << c.bosIndicus << " " << c.milk;
    }
}

TEST(PredictedDMI, PregnancyAndAgeBoundaries) {
    struct Case {
        const char* type;
        int16_t daysPregnant;
        float age;
        double factor;  // against the unreduced equation
        double coefficient;
    } cases[] = {
        {"Lactating Beef Cow", 258, 60, 1, 0.0384},
        {"Lactating Beef Cow", 259, 60, 1, 0.04631},
        {"Dry Cow", 259, 60, 1, 0},
        {"Dry Cow", 260, 60, 0.8, 0},
        {"Replacement Heifer", 259, 12, 1, 0.1128},
        {"Replacement Heifer", 260, 12.5f, 0.8, 0.0869},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Beef Cow");  // SBW 500, milk yield 8, 30 °C
        b.group.AnimalType = c.type;
        b.group.DaysPregnant = c.daysPregnant;
        b.group.Age = c.age;
        b.group.Temp = 10;
        Pelto& e = b.prepare();
        b.s().MilkYield = 8;
        b.s().EQSBW = 300;
        b.s().TotalNEmConc = 1.4f;
        e.PredictedDMI(b.group, b.env, true);
        const PeltoState& s = b.s();
        const std::string type = c.type;
        const double t1 = quadraticTemperature(10);
        double expected;
        if (type == "Lactating Beef Cow")
            expected = std::pow(500.0, 0.75) * (0.04997 * 1.4 * 1.4 + c.coefficient) / 1.4 * t1 + 8 * 0.2;
        else if (type == "Dry Cow")
            expected = 500 * 0.02 * t1 * c.factor;
        else
            expected = std::pow(500.0, 0.75) * (0.2435 * 1.4 - 0.0466 * 1.4 * 1.4 - c.coefficient) / 1.4 *
                       t1 * c.factor;
        EXPECT_TRUE(near(s.PredDMI, expected, 1e-5)) << c.type << " " << c.daysPregnant << " " << c.age;
    }
}

TEST(PredictedDMI, LowEnergyDietUsesTheFixedDivisor) {
    Bench b("stage_ration.txt", "Bull");  // 8 months, -5 °C, no conceptus
    Pelto& e = b.prepare();
    b.s().EQSBW = 300;
    b.s().TotalNEmConc = 0.9f;
    e.PredictedDMI(b.group, b.env, true);
    EXPECT_EQ(b.s().NEm_F, 0.9f);
    EXPECT_EQ(b.s().NEm_F_D, 0.95f);
    EXPECT_TRUE(near(b.s().PredDMI, growingEquation(300, 0, 0.9, 8) * 0.94 * quadraticTemperature(-5), 1e-5));
}

TEST(PredictedDMI, ConceptusWeightComesFromTheGroupsPreviousRun) {
    Bench b("stage_ration.txt", "Steer");
    b.group.AnimalType = "Replacement Heifer";
    b.group.CW = 40;
    Pelto& e = b.prepare();
    b.s().TotalNEmConc = 1.8f;
    b.s().CW = 0;  // this run's conceptus weight is not what the equation uses
    e.PredictedDMI(b.group, b.env, true);
    EXPECT_TRUE(
        near(b.s().PredDMI, growingEquation(400, 40, 1.8, 14) * quadraticTemperature(15) * 0.96, 1e-5));

    b.group.CW = 500;  // heavier than the animal: no real power, the run fails as arithmetic
    b.prepare();
    b.s().TotalNEmConc = 1.8f;
    e.PredictedDMI(b.group, b.env, true);
    EXPECT_FALSE(std::isfinite(b.s().PredDMI));
}

TEST(PredictedDMI, AnUnknownAnimalTypePredictsNothing) {
    Bench b("stage_ration.txt", "Steer");
    b.group.AnimalType = "Calf";
    Pelto& e = b.prepare();
    b.s().TotalNEmConc = 1.8f;
    e.PredictedDMI(b.group, b.env, true);
    EXPECT_EQ(b.s().PredDMI, 0.0f);
}

TEST(PredictedDMI, PublishesNineKeysAndSilentCallsLeaveTheSameValues) {
    const std::vector<std::string> expected{"BFAF", "BI",    "ADTV",    "MUD",    "TEMP1",
                                            "lag",  "NEm_F", "NEm_F_D", "PredDMI"};
    for (const char* name : {"Steer", "Bull", "Dairy Cow", "Dry Cow", "Beef Cow"}) {
        Bench silent("stage_ration.txt", name);
        Bench loud("stage_ration.txt", name);
        for (Bench* b : {&silent, &loud}) {
            b->prepare();
            b->s().EQSBW = 420;
            b->s().CETI = 25;
            b->s().MilkYield = b->group.MilkProduction;
            b->s().TotalNEmConc = 1.6f;
        }
        silent.engine.PredictedDMI(silent.group, silent.env, true);
        loud.engine.PredictedDMI(loud.group, loud.env, false);
        SCOPED_TRACE(name);
        EXPECT_EQ(keysOf(loud.engine.Results()), expected);
        EXPECT_GT(loud.s().PredDMI, 0.0f);
        stage_test::expectSameAsPublished(silent.engine, loud.engine, ResultPublisher::PredictedDMI);
    }
}

}  // namespace
}  // namespace vesk
