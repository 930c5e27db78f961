// Where the nitrogen and phosphorus a group eats go, over generated groups of every animal type:
// faeces, urine, product (milk, conceptus, gain) and scurf, against what was eaten.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

const char* const kTypes[] = {"Lactating Dairy Cow", "Dry Cow", "Replacement Heifer", "Lactating Beef Cow",
                              "Growing/Finishing"};

// Runs `check` on `count` groups: a random part of the fixture feeds, inputs moved round each
// type's typical ones.
template <typename Check>
void overGeneratedGroups(int count, bool levelOne, bool advancedUrinaryN, Check check) {
    std::mt19937 gen(2026);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    int ran = 0;
    for (int k = 0; k < count; ++k) {
        testing::EngineWorld w;
        w.settings.AdvancedUrinaryN = advancedUrinaryN;
        w.useFeeds();
        const char* type = kTypes[k % 5];
        AnimalGroupClass& g = w.addGroup("G", type);
        for (int f = 1; f <= g.QtyFed.count(); ++f) {
            const bool mineral = f >= g.QtyFed.count() - 1;
            g.QtyFed.item(f) = uniform(0, 1) < 0.6 ? static_cast<float>(mineral ? uniform(0, 0.3) : uniform(0, 8)) : 0.0f;
        }
        g.QtyFed.item(1) = static_cast<float>(uniform(0.5, 9));
        g.SBW = static_cast<float>(g.SBW * uniform(0.8, 1.2));
        g.FBW = static_cast<float>(g.SBW / 0.96);
        if (std::string(type) != "Growing/Finishing")
            g.DaysPregnant = static_cast<int16_t>(uniform(0, 1) < 0.5 ? 0 : uniform(1, 283));
        if (g.MilkProduction > 0) g.MilkProduction = static_cast<float>(g.MilkProduction * uniform(0.6, 1.4));
        std::string message;
        if (w.run("G", levelOne, &message) != "OK") continue;
        ++ran;
        SCOPED_TRACE(std::string(type) + " #" + std::to_string(k));
        check(w.engine.s, g);
    }
    EXPECT_GT(ran, count * 9 / 10);
}

// N that leaves the animal or stays in its product: faeces, urine, milk, conceptus and gain
// (what the excretion analysis counts as product), and scurf.
double nitrogenOut(const PeltoState& s) {
    return static_cast<double>(s.Total_Fecal_N) + s.Total_Urinary_N +
           (static_cast<double>(s.Total_N_Retained) - s.Maintenance_N_Retained) + s.Scurf_N;
}

// What the model lets the animal draw on beside its feed: urea recycled to the rumen beyond the
// rumen's own ammonia surplus, and the protein its requirements take beyond the MP supplied.
double nitrogenDrawn(const PeltoState& s) {
    const double recycled = std::max(0.0, static_cast<double>(s.RecycledN) - std::max(0.0f, s.Total_Bact_N_Diff));
    const double body = std::max(0.0, static_cast<double>(s.MPTotal) - s.TotalDietMP) * 0.16;
    return recycled + body;
}

TEST(NitrogenBalance, UrineByPartsTakesNoNitrogenFromNowhere) {
    // Level 2 follows the nitrogen from the feed through the rumen and the gut. What leaves is
    // what was eaten and what the model draws from the body, less a little that goes unaccounted
    // (undigested escape protein outside the faeces, the bacteria's nitrogen requirement a shade
    // above their content, milk protein nitrogen at 6.38 against MP at 6.25).
    overGeneratedGroups(300, false, false, [](const PeltoState& s, const AnimalGroupClass&) {
        const double in = s.N_Feed_Total + nitrogenDrawn(s);
        const double unaccounted = in - nitrogenOut(s);
        EXPECT_GE(unaccounted, -1e-4 * in) << "N eaten " << s.N_Feed_Total << ", out " << nitrogenOut(s);
        EXPECT_LE(unaccounted, 0.035 * in) << "N eaten " << s.N_Feed_Total << ", out " << nitrogenOut(s);
    });
}

TEST(NitrogenBalance, UrineAsTheBalanceClosesIt) {
    // Urinary N as what is eaten less all else: only the milk's nitrogen beyond its true
    // protein (which the product leaves out) is not in the sum.
    overGeneratedGroups(300, false, true, [](const PeltoState& s, const AnimalGroupClass& g) {
        const double eaten = s.N_Feed_Total;
        const double milkBeyondProtein = g.MilkProduction > 0 ? 0.12 * s.MilkProtein_N : 0.0;
        const double unaccounted = eaten - nitrogenOut(s);
        EXPECT_GE(unaccounted, -1e-4 * eaten) << "N eaten " << eaten << ", out " << nitrogenOut(s);
        EXPECT_LE(unaccounted, 1e-4 * eaten + milkBeyondProtein) << "N eaten " << eaten << ", out " << nitrogenOut(s);
    });
}

TEST(PhosphorusBalance, ManureAndProductAddUpToWhatIsEaten) {
    for (bool levelOne : {false, true}) {
        overGeneratedGroups(200, levelOne, false, [](const PeltoState&, const AnimalGroupClass& g) {
            const double eaten = g.P_Feed_Total * 1000.0;
            const double product = static_cast<double>(g.MinPregnancy_x[1]) + g.MinLactation_x[1] + g.MinGrowth_x[1];
            EXPECT_NEAR(g.P_Manure + product, eaten, 1e-5 * eaten);
            // Dairy groups that absorb what they need: faeces and urine are the manure.
            if (g.BreedType != "Dairy" || g.MinIntake_x[1] * g.MinTAC_x[1] < g.MinNetReq_x[1]) return;
            const double urine = static_cast<double>(g.MinUrinary_x[1]) + g.MinExcessUrinary_x[1];
            const double faeces = static_cast<double>(g.MinFecal_x[1]) + g.MinFeedFecal_x[1];
            EXPECT_NEAR(urine + faeces + product, eaten, 1e-4 * eaten);
        });
    }
}

}  // namespace
}  // namespace vesk
