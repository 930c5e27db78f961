#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

enum { Ca, P, Mg, K, Na, Cl, S, Co, Cu, I, Fe, Mn, Se, Zn, VitA, VitD, VitE };

FeedClass mineralFeed() {
    FeedClass f = makeFeed("M", {{"DM", 90},
                                 {"Ca", 1},
                                 {"P", 0.5f},
                                 {"Mg", 0.3f},
                                 {"K", 1.5f},
                                 {"Na", 0.2f},
                                 {"Cl", 0.4f},
                                 {"s", 0.25f},
                                 {"Co", 0.5f},
                                 {"Cu", 10},
                                 {"i", 0.8f},
                                 {"Fe", 100},
                                 {"Mn", 40},
                                 {"Se", 0.3f},
                                 {"Zn", 50},
                                 {"VitA", 5},
                                 {"VitD", 1},
                                 {"VitE", 30}});
    f.CaBio = 0.5f, f.PBio = 0.7f, f.MgBio = f.KBio = f.NaBio = f.ClBio = f.SBio = 1;
    f.CoBio = f.CuBio = f.IBio = f.FeBio = f.MnBio = f.SeBio = f.ZnBio = 1;
    f.VitABio = f.VitDBio = 1, f.VitEBio = 0;  // a coefficient of 0 leaves the feed out of the supply only
    return f;
}

struct Minerals {
    StageBench b{{mineralFeed()}};
    explicit Minerals(const char* animalType = "Lactating Dairy Cow") {
        b.group->AnimalType = animalType;
        b.group->SBW = 600;
        b.group->MilkProduction = 30;
        b.group->DaysPregnant = 0;
        b.group->DaysSinceCalving = 100;
        b.group->Temp = 20;
        b.group->SWG = 0;
        b.group->Activity = "Tie-Stall Barns";
    }
    PeltoState& run(float qty = 10) {
        b.feed({qty});
        auto& s = b.prepare();
        b.engine().MineralRequirements(*b.group, b.feeds());
        return s;
    }
    const MinVitRecord& m(int n) { return b.s().MinVit[static_cast<size_t>(n)]; }
};

TEST(MineralRequirements, SupplyAndConcentration) {
    Minerals t;
    auto& s = t.run(10);
    EXPECT_FLOAT_EQ(t.m(Ca).Intake, 100);
    EXPECT_FLOAT_EQ(t.m(Ca).Supplied, 50);
    EXPECT_FLOAT_EQ(t.m(Ca).DietConc, 1);
    EXPECT_FLOAT_EQ(t.m(Cu).Intake, 100);
    EXPECT_FLOAT_EQ(t.m(Cu).DietConc, 10);
    EXPECT_FLOAT_EQ(t.m(VitE).Intake, 300);
    EXPECT_FLOAT_EQ(t.m(VitE).DietConc, 30);
    EXPECT_EQ(t.m(VitE).Supplied, 0);
    EXPECT_EQ(t.m(Ca).Units, "(g/d)");
    EXPECT_EQ(t.m(Co).Units, "(mg/d)");
    EXPECT_EQ(t.m(VitA).Units, "(1000 IU/d)");
    EXPECT_EQ(t.m(VitE).Units, "(IU/kg)");
    const auto& r = t.b.engine().Results();
    ASSERT_EQ(r.count(), 307);
    EXPECT_EQ(r.keyAt(1), "Ca.Units");
    EXPECT_EQ(r.keyAt(2), "Ca.Intake");
    EXPECT_EQ(r.keyAt(306), "VitE.MaxTol");
    EXPECT_EQ(r.keyAt(307), "P_Manure");
    EXPECT_FLOAT_EQ(r.single("Zn.Intake"), t.m(Zn).Intake);
    EXPECT_FLOAT_EQ(s.P_Manure, t.m(P).Intake - t.m(P).Lactation - t.m(P).Pregnancy - t.m(P).Growth);
}

TEST(MineralRequirements, DairyFactorialRequirements) {
    Minerals t;
    t.b.group->Breed = "Jersey";
    t.b.group->SWG = 1;
    t.b.group->MW = 600;
    t.run(10);
    const auto& ca = t.m(Ca);
    EXPECT_FLOAT_EQ(ca.Fecal, 6 * 3.1f);
    EXPECT_FLOAT_EQ(ca.Urinary, 6 * 0.08f);
    EXPECT_FLOAT_EQ(ca.Lactation, 30 * 1.45f);
    EXPECT_FLOAT_EQ(ca.Growth, 9.83f / 0.96f);  // MW equal to SBW
    EXPECT_EQ(ca.Maint, 0);
    EXPECT_FLOAT_EQ(ca.NetReq, ca.Fecal + ca.Urinary + ca.Pregnancy + ca.Lactation + ca.Growth);
    EXPECT_FLOAT_EQ(ca.Required, ca.NetReq);
    EXPECT_FLOAT_EQ(ca.Excess, ca.Supplied - ca.Required)
        << "a dairy cow's balance is on the absorbed supply";
    EXPECT_FLOAT_EQ(t.m(P).Fecal, 10);  // the animal type contains "Cow"
    EXPECT_FLOAT_EQ(t.m(K).Fecal, 61) << "a lactating dairy cow counts as a lactating cow";
    EXPECT_FLOAT_EQ(t.m(Na).Fecal, 0.38f);
    EXPECT_FLOAT_EQ(t.m(S).NetReq, 20);
    EXPECT_FLOAT_EQ(t.m(I).NetReq, 6 * 1.5f);
    EXPECT_FLOAT_EQ(t.m(VitA).NetReq, 600 * 0.11f);
    EXPECT_FLOAT_EQ(t.m(VitE).NetReq, 600 * 0.8f);
    EXPECT_EQ(t.m(Mg).MaxTol, 0);
    EXPECT_EQ(t.m(VitE).MaxTol, 1984.5f);
}

TEST(MineralRequirements, OtherAnimalsOnTheDairySide) {
    Minerals t("Dry Cow");
    t.b.group->Activity = "Intensive Grazing";
    t.run(10);
    EXPECT_FLOAT_EQ(t.m(K).Fecal, 26);
    EXPECT_FLOAT_EQ(t.m(Na).Fecal, 0.15f);
    EXPECT_FLOAT_EQ(t.m(VitE).NetReq, 300);  // a grazing dry cow
}

TEST(MineralRequirements, BalanceAgainstSupplyOrIntake) {
    struct Case {
        const char* breedType;
        const char* animalType;
        bool onSupply;
    } cases[] = {{"Dairy", "Lactating Dairy Cow", true},
                 {"Dairy", "Replacement Heifer", true},
                 {"Dairy", "Growing/Finishing", false},
                 {"Beef x Dairy", "Lactating Dairy Cow", false},
                 {"Beef", "Lactating Beef Cow", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.breedType) + " " + c.animalType);
        Minerals t(c.animalType);
        t.b.group->BreedType = c.breedType;
        t.run(10);
        for (int n : {Ca, P, Zn}) {
            const auto& m = t.m(n);
            EXPECT_FLOAT_EQ(m.Excess, (c.onSupply ? m.Supplied : m.Intake) - m.Required) << n;
        }
    }
}

TEST(MineralRequirements, ExcretionOfCalciumByBreedType) {
    for (const char* breedType : {"Dairy", "Beef x Dairy", "Beef"}) {
        SCOPED_TRACE(breedType);
        Minerals t("Lactating Dairy Cow");
        t.b.group->BreedType = breedType;
        t.b.group->MilkProduction = 0;
        t.run(30);  // plenty of calcium: a surplus
        const auto& ca = t.m(Ca);
        const float surplus = ca.Intake - ca.NetReq;
        ASSERT_GT(surplus, 0);
        EXPECT_FLOAT_EQ(ca.FeedFecal, 0.9f * surplus);
        EXPECT_FLOAT_EQ(ca.ExcessUrinary, 0.1f * surplus);
        const float base = std::string(breedType) == "Dairy" ? ca.Urinary + ca.Fecal : ca.Maint;
        EXPECT_FLOAT_EQ(ca.Excretion, base + ca.FeedFecal + ca.ExcessUrinary);
        const auto& k = t.m(K);
        EXPECT_FLOAT_EQ(k.ExcessUrinary, std::max(0.0f, k.Intake - k.NetReq));
        EXPECT_FLOAT_EQ(t.m(Zn).Excretion, t.m(Zn).Excess);
    }
}

TEST(MineralRequirements, BeefSide) {
    Minerals t("Growing/Finishing");
    auto& g = *t.b.group;
    g.BreedType = "Beef";
    g.SWG = 1.2f;
    g.ProteinInGain = 15;
    g.MilkProduction = 0;
    t.run(10);
    const auto& ca = t.m(Ca);
    EXPECT_FLOAT_EQ(ca.Maint, 600 * 0.0154f / 0.5f);
    EXPECT_FLOAT_EQ(ca.Growth, 1.2f * 1000 * 0.15f * 0.071f / 0.5f);
    EXPECT_EQ(ca.Fecal, 0);
    EXPECT_FLOAT_EQ(t.m(P).Maint, 600 * 0.016f / 0.68f);
    EXPECT_EQ(t.m(K).NetReq, 60.0f) << "0.6 % of 10 kg, not a hair more";
    EXPECT_EQ(t.m(S).NetReq, 15.0f);
    EXPECT_FLOAT_EQ(t.m(Mn).NetReq, 20 * 10);
    EXPECT_FLOAT_EQ(t.m(VitA).NetReq, 2.2f * 10);
    EXPECT_FLOAT_EQ(t.m(Mg).MaxTol, 0.4f);
    // No chloride requirement: the whole intake is surplus and leaves in the feces.
    const auto& cl = t.m(Cl);
    EXPECT_EQ(cl.Required, 0);
    EXPECT_EQ(cl.NetReq, 0);
    EXPECT_EQ(cl.TAC, 0);
    EXPECT_EQ(cl.Excess, cl.Intake);
    EXPECT_EQ(cl.FeedFecal, cl.Intake);
    EXPECT_EQ(cl.ExcessUrinary, 0);
    EXPECT_EQ(cl.Excretion, cl.Intake);
}

TEST(MineralRequirements, BeefClassesOfAnimal) {
    struct Case {
        const char* name;
        const char* animalType;
        int16_t daysPregnant, daysSinceCalving;
        float mnFactor;
    } cases[] = {{"growing", "Growing/Finishing", 0, 0, 20},
                 {"pregnant", "Lactating Beef Cow", 100, 50, 40},
                 {"lactating", "Lactating Beef Cow", 0, 50, 40},
                 {"open and dry", "Dry Cow", 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Minerals t(c.animalType);
        t.b.group->BreedType = "Beef";
        t.b.group->DaysPregnant = c.daysPregnant;
        t.b.group->DaysSinceCalving = c.daysSinceCalving;
        t.run(10);
        EXPECT_FLOAT_EQ(t.m(Mn).NetReq, c.mnFactor * 10);
        if (c.mnFactor == 0) {
            for (int n = Mg; n <= VitD; ++n) {
                EXPECT_EQ(t.m(n).NetReq, 0) << n;
                EXPECT_EQ(t.m(n).Excess, t.m(n).Intake) << n;
            }
            EXPECT_GT(t.m(Ca).NetReq, 0);
            EXPECT_GT(t.m(VitE).NetReq, 0);
        }
    }
}

TEST(MineralRequirements, PregnancyTermsStartOnTheirDay) {
    struct Case {
        const char* breedType;
        int16_t day;
        bool caTerm, pTerm;
        float cu;
    } cases[] = {
        {"Beef", 187, false, false, 0},     {"Beef", 188, true, true, 0},
        {"Dairy", 0, false, false, 0},      {"Dairy", 1, false, false, 0.5f},
        {"Dairy", 99, false, false, 0.5f},  {"Dairy", 100, false, false, 1.5f},
        {"Dairy", 189, false, false, 1.5f}, {"Dairy", 190, false, true, 1.5f},
        {"Dairy", 191, true, true, 1.5f},   {"Dairy", 225, true, true, 1.5f},
        {"Dairy", 226, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.breedType) + " day " + std::to_string(c.day));
        Minerals t("Lactating Dairy Cow");
        t.b.group->BreedType = c.breedType;
        t.b.group->DaysPregnant = c.day;
        t.b.group->CBW = 40;
        t.run(10);
        EXPECT_EQ(t.m(Ca).Pregnancy > 0, c.caTerm);
        EXPECT_EQ(t.m(P).Pregnancy > 0, c.pTerm);
        if (std::string(c.breedType) == "Dairy") {
            EXPECT_FLOAT_EQ(t.m(Cu).Pregnancy, c.cu);
            EXPECT_EQ(t.m(Zn).Pregnancy, c.day >= 191 ? 12.0f : 0.0f);
        } else if (c.caTerm) {
            EXPECT_FLOAT_EQ(t.m(Ca).Pregnancy, 13.7f / 90 * 40 / 0.5f);
        }
    }
}

TEST(MineralRequirements, HeiferVitaminA) {
    for (int16_t day : {259, 260}) {
        Minerals t("Replacement Heifer");
        t.b.group->DaysPregnant = day;
        t.run(10);
        EXPECT_FLOAT_EQ(t.m(VitA).NetReq, 600 * (day <= 259 ? 0.08f : 0.11f)) << day;
    }
}

TEST(MineralRequirements, UrinaryPotassiumAndSodiumInTheHeat) {
    struct Case {
        float temp, k, na;
    } cases[] = {{24.9f, 600 * 0.038f, 0},
                 {25, 600 * 0.038f + 6 * 0.04f, 6 * 0.1f},
                 {30, 600 * 0.038f + 6 * 0.04f, 6 * 0.1f},
                 {30.1f, 600 * 0.038f + 6 * 0.4f, 6 * 0.5f}};
    for (const auto& c : cases) {
        Minerals t;
        t.b.group->Temp = c.temp;
        t.run(10);
        EXPECT_FLOAT_EQ(t.m(K).Urinary, c.k) << c.temp;
        EXPECT_FLOAT_EQ(t.m(Na).Urinary, c.na) << c.temp;
    }
}

TEST(MineralRequirements, LactationTermsAtCalving) {
    struct Case {
        int16_t days;
        bool ca, mn, k;
    } cases[] = {{0, false, false, true}, {-1, true, false, true}, {1, true, true, true}};
    for (const auto& c : cases) {
        Minerals t;
        t.b.group->DaysSinceCalving = c.days;
        t.run(10);
        EXPECT_EQ(t.m(Ca).Lactation > 0, c.ca) << c.days;
        EXPECT_EQ(t.m(P).Lactation > 0, c.ca) << c.days;
        EXPECT_EQ(t.m(Mg).Lactation > 0, c.ca) << c.days;
        EXPECT_EQ(t.m(Mn).Lactation > 0, c.mn) << c.days;
        EXPECT_EQ(t.m(K).Lactation > 0, c.k) << c.days;
    }
}

TEST(MineralRequirements, ZeroInputsCauseNoFailure) {
    Minerals t;
    auto& g = *t.b.group;
    g.MW = 0;
    g.SWG = 0.96f;
    g.CBW = 0;
    g.MilkProduction = 0;
    auto& s = t.run(10);
    EXPECT_EQ(t.m(Ca).Growth, 0);
    EXPECT_FLOAT_EQ(t.m(P).Growth, 1.2f);
    EXPECT_LT(s.P_Manure, t.m(P).Intake);
    g.SWG = 10;  // more phosphorus in gain than in the ration
    auto& s2 = t.run(1);
    EXPECT_LT(s2.P_Manure, 0);
}

}  // namespace
}  // namespace vesk
