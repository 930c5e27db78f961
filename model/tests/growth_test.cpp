// Growth requirements: reference and equivalent weights, gain from retained energy, energy and
// protein for gain and mammogenesis.
#include <string>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;

TEST(GrowthRequirements, StandardReferenceWeightByGradeAndType) {
    struct Case {
        const char* type;
        const char* grade;
        float srw;
    } cases[] = {
        {"Growing/Finishing", "28% Body Fat", 478},
        {"Growing/Finishing", "27% Body Fat", 462},
        {"Growing/Finishing", "25% Body Fat", 435},
        {"Growing/Finishing", "22% Body Fat", 400},
        {"Growing/Finishing", "Replacement Heifer", 478},
        {"Growing/Finishing", "Small Marbling, 28% Body Fat", 478},
        {"Growing/Finishing", "N/A", 478},
        {"Replacement Heifer", "22% Body Fat", 478},
        {"Dry Cow", "25% Body Fat", 478},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.AnimalType = c.type;
        b.group.Grade = c.grade;
        Pelto& e = b.prepare();
        e.GrowthRequirements(b.group, true);
        EXPECT_EQ(b.s().SRW, c.srw) << c.type << " / " << c.grade;
    }
}

TEST(GrowthRequirements, WorkedGrowingSteer) {
    Bench b("stage_ration.txt", "Steer");
    b.group.Grade = "22% Body Fat";
    b.group.MW = 500;
    b.group.SBW = 300;
    Pelto& e = b.prepare();
    b.s().RE = 2;
    b.s().TotalMEConc = 2.8f;
    b.s().TotalNEgConc = 1.2f;
    e.GrowthRequirements(b.group, false);
    const PeltoState& s = b.s();
    EXPECT_EQ(s.SRW, 400.0f);
    EXPECT_EQ(s.FSBW, 500.0f);
    EXPECT_EQ(s.EQSBW, 240.0f);
    EXPECT_TRUE(near(s.SWG, 0.6171569841020906));
    EXPECT_EQ(s.LWG, s.SWG);
    EXPECT_TRUE(near(s.EBG, 0.5900020768015987));
    EXPECT_TRUE(near(s.EQEBW, 213.84));
    EXPECT_TRUE(near(s.NEGrowth, 1.9905210211904918, 1e-5));
    EXPECT_TRUE(near(s.MEGrowth, 4.644549049444481, 1e-5));
    EXPECT_TRUE(near(s.ProteinInGain, 17.3175960848691, 1e-5));
    EXPECT_TRUE(near(s.ProteinInGainToMPg, 0.5604));
    EXPECT_TRUE(near(s.MPGrowth, 190.7151208357599, 1e-5));
    EXPECT_EQ(s.MEMammogenesis, 0.0f);
    EXPECT_EQ(s.MPMammogenesis, 0.0f);
    EXPECT_EQ(e.Results().single("SWG"), s.SWG);
}

TEST(GrowthRequirements, NoMatureWeightUsesTheBodyWeight) {
    Bench b("stage_ration.txt", "Steer");
    b.group.MW = 0;
    b.group.SBW = 300;
    Pelto& e = b.prepare();
    e.GrowthRequirements(b.group, true);
    EXPECT_EQ(b.s().EQSBW, 300.0f);
}

TEST(GrowthRequirements, NoRetainedEnergyMeansNoGainForGrowingAnimals) {
    for (float re : {0.0f, -1.5f}) {
        for (const char* type : {"Growing/Finishing", "Replacement Heifer"}) {
            Bench b("stage_ration.txt", "Steer");
            b.group.AnimalType = type;
            Pelto& e = b.prepare();
            b.s().RE = re;
            b.s().ADG = 0.8f;
            b.s().TotalMEConc = 2.8f;
            b.s().TotalNEgConc = 1.2f;
            e.GrowthRequirements(b.group, true);
            const PeltoState& s = b.s();
            EXPECT_EQ(s.SWG, 0.0f) << type << " RE " << re;
            EXPECT_EQ(s.EBG, 0.0f);
            EXPECT_EQ(s.NEGrowth, 0.0f);
            EXPECT_EQ(s.MEGrowth, 0.0f);
            EXPECT_EQ(s.ProteinInGain, 0.0f);
            EXPECT_EQ(s.MPGrowth, 0.0f);
        }
    }
}

TEST(GrowthRequirements, CowsTakeTheTargetGainWhateverTheRetainedEnergy) {
    for (const char* name : {"Dairy Cow", "Beef Cow", "Dry Cow"}) {
        Bench b("stage_ration.txt", name);
        b.group.DaysPregnant = 0;
        Pelto& e = b.prepare();
        b.s().RE = -3;
        b.s().ADG = 0.2f;
        b.s().TotalMEConc = 2.6f;
        b.s().TotalNEgConc = 1.1f;
        e.GrowthRequirements(b.group, true);
        EXPECT_EQ(b.s().SWG, 0.2f) << name;
        EXPECT_TRUE(near(b.s().EBG, 0.2 * 0.956)) << name;
        EXPECT_GT(b.s().MPGrowth, 0.0f) << name;
    }
}

TEST(GrowthRequirements, EfficiencyOfProteinUseForGain) {
    struct Case {
        float sbw;  // with MW = SRW = 478 the equivalent weight is the body weight
        double efficiency;
    } cases[] = {
        {478, 0.28908}, {600, 0.28908}, {300, (83.4 - 34.2) / 100}, {477, (83.4 - 0.114 * 477) / 100}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.Grade = "28% Body Fat";
        b.group.MW = 478;
        b.group.SBW = c.sbw;
        Pelto& e = b.prepare();
        e.GrowthRequirements(b.group, true);
        EXPECT_TRUE(near(b.s().ProteinInGainToMPg, c.efficiency)) << c.sbw;
    }
}

TEST(GrowthRequirements, MammogenesisOfLatePregnantDairyCowsAndHeifers) {
    struct Case {
        const char* type;
        const char* breedType;
        int16_t daysPregnant;
        bool mammogenesis;
    } cases[] = {
        {"Dry Cow", "Dairy", 260, true},
        {"Dry Cow", "Dairy", 259, false},
        {"Dry Cow", "Beef", 280, false},
        {"Replacement Heifer", "Dairy", 270, true},
        {"Lactating Dairy Cow", "Dairy", 270, false},
        {"Dry Cow", "Beef x Dairy", 270, false},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dry Cow");
        b.group.AnimalType = c.type;
        b.group.BreedType = c.breedType;
        b.group.DaysPregnant = c.daysPregnant;
        Pelto& e = b.prepare();
        b.s().ADG = 0;
        b.s().RE = 0;
        b.s().TotalMEConc = 2.4f;
        b.s().TotalNEgConc = 0.96f;
        e.GrowthRequirements(b.group, true);
        const PeltoState& s = b.s();
        SCOPED_TRACE(std::string(c.type) + " " + c.breedType + " " + std::to_string(c.daysPregnant));
        if (c.mammogenesis) {
            EXPECT_EQ(s.MPMammogenesis, static_cast<float>(80 / 0.28908));
            EXPECT_TRUE(near(s.MEMammogenesis, 2.4 / 0.96));
            EXPECT_EQ(s.MEGrowth, s.MEMammogenesis);  // no gain: all of it is mammogenesis
            EXPECT_EQ(s.MPGrowth, s.MPMammogenesis);
        } else {
            EXPECT_EQ(s.MPMammogenesis, 0.0f);
            EXPECT_EQ(s.MEMammogenesis, 0.0f);
            EXPECT_EQ(s.MPGrowth, 0.0f);
        }
    }
}

TEST(GrowthRequirements, MammogenesisOnADietWithoutEnergyFailsAsArithmetic) {
    Bench b("stage_ration.txt", "Dry Cow");  // dairy, 260 days pregnant
    Pelto& e = b.prepare();
    b.s().TotalMEConc = 0;
    b.s().TotalNEgConc = 0;
    e.GrowthRequirements(b.group, true);
    EXPECT_FALSE(std::isfinite(b.s().MEMammogenesis));
}

TEST(GrowthRequirements, PublishesFourteenKeysAndSilentCallsLeaveTheSameValues) {
    const std::vector<std::string> expected{
        "SRW",   "FSBW",           "EQSBW",          "SWG",           "EBG",
        "EQEBW", "NEGrowth",       "MEGrowth",       "ProteinInGain", "ProteinInGainToMPg",
        "LWG",   "MEMammogenesis", "MPMammogenesis", "MPGrowth"};
    for (const char* name : {"Steer", "Bull", "Dry Cow", "Dairy Cow"}) {
        Bench silent("stage_ration.txt", name);
        Bench loud("stage_ration.txt", name);
        for (Bench* b : {&silent, &loud}) {
            b->prepare();
            b->s().RE = 1.7f;
            b->s().ADG = 0.3f;
            b->s().TotalMEConc = 2.7f;
            b->s().TotalNEgConc = 1.15f;
        }
        silent.engine.GrowthRequirements(silent.group, true);
        loud.engine.GrowthRequirements(loud.group, false);
        SCOPED_TRACE(name);
        EXPECT_EQ(keysOf(loud.engine.Results()), expected);
        stage_test::expectSameAsPublished(silent.engine, loud.engine, ResultPublisher::GrowthRequirements);
    }
}

}  // namespace
}  // namespace vesk
