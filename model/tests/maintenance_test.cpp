// Maintenance requirements: breed tables, the worked steer and bull, stress terms, guards and
// publishing.
#include <string>
#include <vector>

#include "basic/VbError.h"
#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;

void setDiet(PeltoState& s, float idm, float mei, float me, float nem, float neg) {
    s.TotalIDM = idm;
    s.MEI = mei;
    s.TotalMEConc = me;
    s.TotalNEmConc = nem;
    s.TotalNEgConc = neg;
}

TEST(MaintenanceBreedTables, CoefficientsByBreedName) {
    struct Case {
        const char* breed;
        float dry, lact;
    } cases[] = {
        {"Angus", 0.070f, 0.084f},
        {"Tarentaise", 0.070f, 0.084f},
        {"Ayrshire", 0.073f, 0.073f},
        {"Holstein", 0.073f, 0.073f},
        {"S. Gertudis", 0.067f, 0.080f},
        {"Nellore", 0.064f, 0.077f},
        {"Simmental", 0.084f, 0.084f},
        {"Gelbvieh", 0.074f, 0.089f},
        {"angus", 0, 0},
        {"Wagyu", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pelto::BreedDryNEmMult(c.breed), c.dry) << c.breed;
        EXPECT_EQ(Pelto::BreedLactNEmMult(c.breed), c.lact) << c.breed;
    }
}

TEST(MaintenanceRequirements, WorkedGrowingSteerAtLevelTwo) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
    e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, false);
    const PeltoState& s = b.s();
    EXPECT_TRUE(near(s.UPA, 82.08955223880596));
    EXPECT_TRUE(near(s.SPA, 10.869040018066151));
    EXPECT_TRUE(near(s.FPN, 225.0));
    EXPECT_TRUE(near(s.MPMaint, 317.9585922568721));
    EXPECT_TRUE(near(s.a1, 0.07));
    EXPECT_TRUE(near(s.a2, 0.002261, 1e-4));
    EXPECT_TRUE(near(s.ACT, 0.86877));
    EXPECT_TRUE(near(s.NEm_NS, 7.331990324884494));
    EXPECT_EQ(s.NEmAdditive, 1.12f);
    EXPECT_TRUE(near(s.Im_NS, 4.091512458082864));
    EXPECT_TRUE(near(s.NEFP, 3.908487541917136));
    EXPECT_TRUE(near(s.SA, 4.984512662788695));
    EXPECT_TRUE(near(s.HE, 3.2283020521167893, 1e-5));
    EXPECT_TRUE(near(s.EI, 9.1185));
    EXPECT_EQ(s.TI, 9.0f);  // 14 months = 426 days: 5.25 + 0.75 × CS9
    EXPECT_TRUE(near(s.LCT, -10.718192121586341, 1e-5));
    EXPECT_EQ(s.MEcs, 0.0f);  // 15 °C is above the lower critical temperature
    EXPECT_EQ(s.NEmhs, 1.0f);
    EXPECT_FALSE(s.BosIndicus);
    EXPECT_TRUE(near(s.NEMaint, 7.331990324884494));
    EXPECT_TRUE(near(s.Im, 4.091512458082864));
    EXPECT_EQ(s.Ip, 0.0f);
    EXPECT_TRUE(near(s.RE, 3.908487541917136, 1e-5));
    EXPECT_TRUE(near(s.km, 0.64));
    EXPECT_TRUE(near(s.MEm_WO_Urea, 11.456234882632021));
}

TEST(MaintenanceRequirements, WorkedMuddyBullInTheColdNeedsEnergyForColdStress) {
    Bench b("stage_ration.txt", "Bull");
    Pelto& e = b.prepare();
    setDiet(b.s(), 2000, 14, 2.6f, 1.7f, 1.1f);
    e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, false);
    const PeltoState& s = b.s();
    EXPECT_TRUE(near(s.a1, 0.084));
    EXPECT_EQ(s.MudAdj, 0.8f);
    EXPECT_EQ(s.HideAdj, 1.2f);
    EXPECT_TRUE(near(s.EI, 6.672));
    EXPECT_TRUE(near(s.TI, 6.75));  // 8 months = 243 days: 5.1875 + 0.3125 × CS9
    EXPECT_TRUE(near(s.LCT, 8.054451656189642, 1e-5));
    EXPECT_TRUE(near(s.MEcs, 3.998113785629293, 1e-5));
    EXPECT_TRUE(near(s.NEmcs, 2.6141513213729994, 1e-5));
    EXPECT_TRUE(near(s.NEMaint, 10.109641781529692, 1e-5));
    EXPECT_TRUE(near(s.Im, 5.946848106782173, 1e-5));
    EXPECT_TRUE(near(s.RE, 1.1584670825396102, 1e-4));
    EXPECT_TRUE(near(s.MEm_WO_Urea, 15.461805077633647, 1e-5));
}

TEST(MaintenanceRequirements, CrossbredCoefficients) {
    struct Case {
        const char* system;
        const char* breed;
        const char* dam;
        const char* sire;
        const char* granddam;
        const char* grandsire;
        double dry, lact;
    } cases[] = {
        {"3-Way Cross", "", "", "Holstein", "Angus", "Brahman", (0.064 + 0.070) / 4 + 0.073 / 2,
         (0.077 + 0.084) / 4 + 0.073 / 2},
        {"2-Way Cross", "", "Angus", "Brahman", "", "", (0.070 + 0.064) / 2, (0.084 + 0.077) / 2},
        {"Straightbred", "Gelbvieh", "Angus", "Angus", "", "", 0.074, 0.089},
        {"Rotational", "Angus", "Angus", "Angus", "Angus", "Angus", 0, 0},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dry Cow");
        b.group.BreedingSystem = c.system;
        b.group.Breed = c.breed;
        b.group.DamBreed = c.dam;
        b.group.SireBreed = c.sire;
        b.group.GranddamBreed = c.granddam;
        b.group.GrandsireBreed = c.grandsire;
        Pelto& e = b.prepare();
        setDiet(b.s(), 2000, 20, 2.5f, 1.6f, 1.0f);
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
        EXPECT_TRUE(near(b.s().DryNEmMult, c.dry)) << c.system;
        EXPECT_TRUE(near(b.s().LactNEmMult, c.lact)) << c.system;
        EXPECT_EQ(b.s().a1, b.s().DryNEmMult) << "a dry cow uses the dry coefficient as it is";
    }
}

TEST(MaintenanceRequirements, BasalCoefficientByAnimalTypeAndCondition) {
    struct Case {
        const char* type;
        const char* breedType;
        float cs9;
        double a1;
    } cases[] = {
        {"Growing/Finishing", "Beef x Dairy", 5, 0.073 * 1.0 * 1.034},
        {"Growing/Finishing", "Beef x Dairy", 1, 0.073 * 0.8 * 1.034},
        {"Replacement Heifer", "Dairy", 9, 0.073 * 1.2 * 1.068},
        {"Growing/Finishing", "Beef", 5, 0.073},
        {"Lactating Dairy Cow", "Dairy", 2, 0.073},
        {"Dry Cow", "Dairy", 9, 0.073},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dairy Cow");  // a straightbred Holstein
        b.group.AnimalType = c.type;
        b.group.BreedType = c.breedType;
        b.group.CS9 = c.cs9;
        Pelto& e = b.prepare();
        setDiet(b.s(), 2000, 20, 2.5f, 1.6f, 1.0f);
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
        EXPECT_TRUE(near(b.s().a1, c.a1)) << c.type << " " << c.breedType << " CS9 " << c.cs9;
    }
}

TEST(MaintenanceRequirements, UnlistedBreedLeavesOnlyAcclimatisationAndActivity) {
    Bench b("stage_ration.txt", "Steer");
    b.group.Breed = "Wagyu";
    Pelto& e = b.prepare();
    setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
    e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
    const PeltoState& s = b.s();
    EXPECT_EQ(s.a1, 0.0f);
    EXPECT_TRUE(near(s.NEm_NS, std::pow(400.0, 0.75) * s.a2 + s.ACT));
}

TEST(MaintenanceRequirements, AcclimatisationAndInsulationByAge) {
    struct Case {
        float prevTemp;
        float age;
        double a2;
        double ti;  // CS9 5
    } cases[] = {
        {20, 1, (88.426 - 15.7 + 4.64 - 77) / 1000, 2.5},                // 30 days
        {10, 6, (88.426 - 7.85 + 1.16 - 77) / 1000, 6.5},                // 182 days
        {-10, 12, (88.426 + 7.85 + 1.16 - 77) / 1000, 5.25 + 0.75 * 5},  // 365 days
        {0, 11.9f, (88.426 - 77) / 1000, 5.1875 + 0.3125 * 5},           // 362 days
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.PrevTemp = c.prevTemp;
        b.group.Age = c.age;
        Pelto& e = b.prepare();
        setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
        EXPECT_EQ(b.s().TpAdj, c.prevTemp);
        EXPECT_TRUE(near(b.s().a2, c.a2, 1e-5)) << c.prevTemp;
        EXPECT_TRUE(near(b.s().TI, c.ti)) << c.age;
    }
}

TEST(MaintenanceRequirements, WarmPreviousMonthUsesTheEffectiveTemperature) {
    Bench b("stage_ration.txt", "Dairy Cow");  // previous month 22 °C, 60 %, 3 km/h, 12 h of sun
    Pelto& e = b.prepare();
    setDiet(b.s(), 2500, 50, 2.6f, 1.7f, 1.1f);
    e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
    const double w = 3.0 * 1000 / 3600;
    const double t = 22, h = 60;
    const double eti = 27.88 - 0.456 * t + 0.010754 * t * t - 0.4905 * h + 0.00088 * h * h + 1.1507 * w -
                       0.126447 * w * w + 0.019876 * t * h - 0.046313 * t * w + 0.4167 * 12;
    EXPECT_TRUE(near(b.s().TpAdj, eti, 1e-5));
}

TEST(MaintenanceRequirements, ProteinMethodByLevelAndSetting) {
    struct Case {
        bool levelOne;
        bool beefNrc;
        const char* breedType;
        bool threeTerms;
    } cases[] = {
        {true, false, "Beef", false},  {true, false, "Dairy", true}, {false, false, "Beef", true},
        {false, true, "Dairy", false}, {true, true, "Dairy", false},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.BreedType = c.breedType;
        b.settings.UseBeefNRC = c.beefNrc;
        Pelto& e = b.prepare(c.levelOne);
        setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, false);
        const PeltoState& s = b.s();
        if (c.threeTerms) {
            EXPECT_TRUE(near(s.MPMaint, 317.9585922568721)) << c.breedType << c.levelOne;
            EXPECT_EQ(e.Results().single("FPN"), 225.0f);
        } else {
            EXPECT_TRUE(near(s.MPMaint, 3.8 * std::pow(400.0, 0.75))) << c.breedType << c.levelOne;
            EXPECT_EQ(e.Results().single("UPA"), 0.0f);
            EXPECT_EQ(e.Results().single("SPA"), 0.0f);
            EXPECT_EQ(e.Results().single("FPN"), 0.0f);
        }
    }
}

TEST(MaintenanceRequirements, HeatStressMultiplier) {
    struct Case {
        const char* breed;
        const char* panting;
        float temp;
        double nemhs;  // negative: the formula of the effective temperature index
    } cases[] = {
        {"Brahman", "Open Mouth", 20, 1.18}, {"Brahman", "Rapid/Shallow", 30, 1.07},
        {"Brahman", "None", 30, 1.0},        {"Brahman", "Open Mouth", 19.9f, 1.0},
        {"Angus", "Open Mouth", 20, 1.0},    {"Angus", "Open Mouth", 30, -1},
        {"Brahman", "Heavy", 30, 0.0},  // an unlisted text keeps the value of a fresh run
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.Breed = c.breed;
        b.group.HeatStress = c.panting;
        b.group.Temp = c.temp;
        Pelto& e = b.prepare();
        setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
        const PeltoState& s = b.s();
        EXPECT_EQ(s.BosIndicus, std::string(c.breed) == "Brahman");
        const double ceti = s.CETI;
        const double expected = c.nemhs >= 0 ? c.nemhs : 1.09857 - 0.01343 * ceti + 0.000457 * ceti * ceti;
        EXPECT_TRUE(near(s.NEmhs, expected)) << c.breed << " " << c.panting << " " << c.temp;
    }
}

TEST(MaintenanceRequirements, BosIndicusFromTheBreedsThatCountForTheSystem) {
    struct Case {
        const char* system;
        const char* breed;
        const char* dam;
        const char* sire;
        const char* granddam;
        const char* grandsire;
        bool indicus;
    } cases[] = {
        {"Straightbred", "Nellore", "", "", "", "", true},
        {"Straightbred", "Angus", "Brahman", "Brahman", "", "", false},
        {"2-Way Cross", "Angus", "Angus", "Gir", "", "", true},
        {"3-Way Cross", "Angus", "Brahman", "Angus", "Angus", "Angus", false},  // the dam does not count
        {"3-Way Cross", "Angus", "", "Angus", "", "Sahiwal", true},
        {"Other", "Brahman", "Brahman", "Brahman", "Brahman", "Brahman", false},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.BreedingSystem = c.system;
        b.group.Breed = c.breed;
        b.group.DamBreed = c.dam;
        b.group.SireBreed = c.sire;
        b.group.GranddamBreed = c.granddam;
        b.group.GrandsireBreed = c.grandsire;
        Pelto& e = b.prepare();
        setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
        EXPECT_EQ(b.s().BosIndicus, c.indicus) << c.system << " " << c.breed;
    }
}

TEST(MaintenanceRequirements, AdditiveAndPregnancyAdjustments) {
    struct Case {
        const char* additive;
        bool addedFat;
        const char* breedType;
        int16_t daysPregnant;
        float nemAdditive;
        double reShare;
    } cases[] = {
        {"Ionophore", false, "Dairy", 191, 1.12f, 0.14},
        {"Ionophore", true, "Dairy", 190, 1.0f, 0.13},
        {"Implant", false, "Beef", 250, 1.0f, 0.13},
        {"Implant + Ionophore", false, "Beef", 0, 1.12f, 0.13},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dry Cow");
        b.group.Additive = c.additive;
        b.group.AddedFat = c.addedFat;
        b.group.BreedType = c.breedType;
        b.group.DaysPregnant = c.daysPregnant;
        Pelto& e = b.prepare();
        setDiet(b.s(), 2000, 25, 2.5f, 1.6f, 1.0f);
        b.s().MEPreg = 3;
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
        const PeltoState& s = b.s();
        EXPECT_EQ(s.NEmAdditive, c.nemAdditive) << c.additive;
        EXPECT_TRUE(near(s.Im, s.NEMaint / (1.6 * c.nemAdditive))) << c.additive;
        EXPECT_TRUE(near(s.Ip, 3 / 2.5));
        EXPECT_TRUE(near(s.RE, (11 - static_cast<double>(s.Im) - s.Ip) * 1.0 - 3 * c.reShare, 1e-5))
            << c.daysPregnant;
    }
}

TEST(MaintenanceRequirements, GuardsOfAnEmptyDiet) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    setDiet(b.s(), 0, 0, 0, 0, 0);
    b.s().MEPreg = -2;
    e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
    const PeltoState& s = b.s();
    EXPECT_EQ(s.Im_NS, 0.0f);
    EXPECT_EQ(s.Im, 0.0f);
    EXPECT_EQ(s.km, 0.0f);
    EXPECT_EQ(s.NEmcs, 0.0f);
    EXPECT_EQ(s.Ip, 0.0f);
    EXPECT_EQ(s.MEm_WO_Urea, 0.0f);
    EXPECT_TRUE(std::isfinite(s.RE));
}

TEST(MaintenanceRequirements, ZeroBodyWeightBecomesOneAfterTheProteinTerms) {
    Bench b("stage_ration.txt", "Steer");
    b.group.SBW = 0;
    Pelto& e = b.prepare();
    setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
    e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
    EXPECT_EQ(b.group.SBW, 1.0f);
    EXPECT_EQ(b.s().UPA, 0.0f);  // computed with the weight as read
    EXPECT_TRUE(near(b.s().SA, 0.09));
}

TEST(MaintenanceRequirements, AnAgeBeyondTheDayCountIsAnOverflow) {
    Bench b("stage_ration.txt", "Steer");
    b.group.Age = 1100;
    Pelto& e = b.prepare();
    setDiet(b.s(), 2500, 20, 2.5f, 1.6f, 1.0f);
    try {
        e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true);
        FAIL() << "no error";
    } catch (const basic::VbError& err) {
        EXPECT_EQ(err.number(), basic::vberr::kOverflow);
    }
}

TEST(MaintenanceRequirements, MissingEnvironmentEntryIsAnError) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    b.env.remove("PrevRH");
    EXPECT_THROW(e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, true), basic::VbError);
}

TEST(MaintenanceRequirements, PublishesFortyOneKeysInThreeBlocks) {
    const std::vector<std::string> expected{
        "UPA",         "SPA",     "FPN",         "MPMaint",      "DryNEmMult",
        "LactNEmMult", "a1",      "L",           "COMP",         "TpAdj",
        "a2",          "STAND",   "PSCHANGE",    "FLATDISTANCE", "SLOPEDDISTANCE",
        "ACT",         "NEm_NS",  "NEmAdditive", "NEm_CS",       "NEma",
        "Im_NS",       "NEga",    "NEFP",        "SA",           "HE",
        "MudAdj",      "HideAdj", "EI",          "TI",           "INSUL",
        "LCT",         "MEcs",    "km",          "NEmcs",        "CETI",
        "BosIndicus",  "NEmhs",   "NEMaint",     "Im",           "Ip",
        "MEm_WO_Urea"};
    Bench b("stage_ration.txt", "Bull");
    Pelto& e = b.prepare();
    setDiet(b.s(), 2000, 14, 2.6f, 1.7f, 1.1f);
    e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, false);
    EXPECT_EQ(keysOf(e.Results()), expected);
    EXPECT_EQ(e.Results().boolean("BosIndicus"), false);
}

TEST(MaintenanceRequirements, SilentCallLeavesWhatAPublishingCallPublishes) {
    for (const char* name : {"Steer", "Bull", "Dairy Cow", "Dry Cow", "Beef Cow"}) {
        Bench silent("stage_ration.txt", name);
        Bench loud("stage_ration.txt", name);
        for (Bench* b : {&silent, &loud}) {
            b->prepare();
            setDiet(b->s(), 2000, 20, 2.5f, 1.6f, 1.0f);
            b->s().MEPreg = 1.5f;
        }
        silent.engine.MaintenanceRequirements(silent.group, silent.fx.feeds, silent.env, true);
        loud.engine.MaintenanceRequirements(loud.group, loud.fx.feeds, loud.env, false);
        SCOPED_TRACE(name);
        stage_test::expectSameAsPublished(silent.engine, loud.engine,
                                            ResultPublisher::MaintenanceRequirements);
        EXPECT_EQ(silent.s().RE, loud.s().RE);
    }
}

}  // namespace
}  // namespace vesk
