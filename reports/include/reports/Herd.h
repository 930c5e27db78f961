#pragma once

// The whole-herd computations over the groups a rendering selected: herd totals and averages,
// feed tonnages as fed, and per-group excretion figures. Each returns its results as a value;
// the herd reports read them from the report context.

#include <cstdint>
#include <vector>

#include "simulation/MixClass.h"
#include "simulation/Simulation.h"

namespace vesk::reports {
struct ReportContext;
}

namespace vesk::reports::Herd {

// A litre of milk weighs about 1.0306 kg: a cost or an amount per kg of milk times this is
// per litre.
inline constexpr double kKilogramsPerLitreOfMilk = 1.0 / 0.97030854;

// Totals "per feeding period" are summed over each group's DaysToFeed days; the herd reports
// label them per year.
struct HerdAnalysisTotals {
    float HerdNumberOfCattle = 0;
    float HerdDailyMilk = 0;   // kg/d
    float HerdAnnualMilk = 0;  // kg per feeding period
    float HerdAvgMilkLactating = 0;
    float HerdAvgGainGrowing = 0;
    float HerdAvgSBW = 0;
    float HerdAvgMEBalanceAll = 0;  // Mcal/d per head, animal-day weighted
    float HerdAvgMEBalanceLactating = 0;
    float HerdAvgMEReqAll = 0;
    float HerdAvgMEReqLactating = 0;
    float HerdPurchasedFeed = 0;  // kg DM/d
    float HerdHomeGrownFeed = 0;
    float HerdDMFed = 0;
    float HerdHomeGrownFeedFraction = 0;
    float HerdPurchasedFeedFraction = 0;
    float HerdRationCost = 0;        // $/d
    float HerdAnnualRationCost = 0;  // $ per feeding period
    float HerdCostPerKgMilk = 0;
    float HerdCostPerKgGain = 0;
    // Nutrients fed per feeding period, animal-day weighted like every other herd figure (so
    // the purchased fractions weigh a large group more than a small one): N in g, P and K in kg.
    float HerdNFeed = 0, HerdPFeed = 0, HerdKFeed = 0;
    float HerdPurchasedNFraction = 0, HerdPurchasedPFraction = 0, HerdPurchasedKFraction = 0;
    float HerdExcretedNKg = 0, HerdExcretedPKg = 0, HerdExcretedKKg = 0;
    float HerdUrineNKg = 0, HerdUrinePKg = 0, HerdUrineKKg = 0;
    float HerdFecesNKg = 0, HerdFecesPKg = 0, HerdFecesKKg = 0;
    float HerdProductNKg = 0, HerdProductPKg = 0, HerdProductKKg = 0;
    float HerdNEfficiency = 0, HerdPEfficiency = 0, HerdKEfficiency = 0;
    float HerdHomeGrownNKg = 0, HerdHomeGrownPKg = 0, HerdHomeGrownKKg = 0;
    float HerdNetExcretedNKg = 0, HerdNetExcretedPKg = 0, HerdNetExcretedKKg = 0;
    float HerdTotalManureKg = 0;  // kg wet manure per feeding period
    float HerdFecalOutputKg = 0;
    float HerdUrineOutputKg = 0;
};

// Tonnes as fed over each group's feeding period. Indices are 0-based: group g is the
// (g + 1)-th selected group, feed f the (f + 1)-th feed of the simulation.
struct HerdFeedTonnes {
    std::vector<std::vector<float>> GroupFeedTonnes;  // [g][f]
    std::vector<float> GroupTonnes;                   // [g]
    std::vector<float> FeedTonnes;                    // [f]
    float HerdTonnes = 0;
};

// The 37 figures of one group, in their fixed order.
struct GroupExcretionFigures {
    float CostPerKgMilk = 0;
    float CostPerKgGain = 0;
    float PurchasedFeedFraction = 0;
    float HomeGrownFeedFraction = 0;
    float PurchasedNFraction = 0;
    float PurchasedPFraction = 0;
    float PurchasedKFraction = 0;
    float HomeGrownNKg = 0;
    float HomeGrownPKg = 0;
    float HomeGrownKKg = 0;
    float ManureNFraction = 0;
    float ManurePFraction = 0;
    float ManureKFraction = 0;
    float ExcretedNPerKgMilk = 0;
    float ExcretedPPerKgMilk = 0;
    float ExcretedKPerKgMilk = 0;
    float ExcretedNPerKgGain = 0;
    float ExcretedPPerKgGain = 0;
    float ExcretedKPerKgGain = 0;
    float ProductToExcretedN = 0;
    float ProductToExcretedP = 0;
    float ProductToExcretedK = 0;
    float ExcretedNKg = 0;
    float UrineNKg = 0;
    float FecesNKg = 0;
    float ProductNKg = 0;
    float ExcretedPKg = 0;
    float UrinePKg = 0;
    float FecesPKg = 0;
    float ProductPKg = 0;
    float ExcretedKKg = 0;
    float UrineKKg = 0;
    float FecesKKg = 0;
    float ProductKKg = 0;
    float TotalManureKg = 0;
    float FecalOutputKg = 0;
    float UrineOutputKg = 0;
};
// One entry per selected group, in their order.
using GroupExcretionArrays = std::vector<GroupExcretionFigures>;

struct WholeHerdResults {
    HerdAnalysisTotals totals;
    HerdFeedTonnes tonnes;
    GroupExcretionArrays excretion;
};

// Failures raise ReportFailure under "WholeHerdComputations" and the procedure's name.
HerdAnalysisTotals WholeHerdAnalysis(const AnimalGroupCollection& groups);
HerdFeedTonnes FeedRequirements(const AnimalGroupCollection& groups, const FeedCollection& feeds);
GroupExcretionArrays GroupExcretionAnalysis(const AnimalGroupCollection& groups);
// The three above, in that order.
WholeHerdResults WholeHerdComp(const AnimalGroupCollection& groups, const FeedCollection& feeds);

// Computes the results and keeps them in the context for the herd reports of this rendering.
void computeInto(ReportContext& ctx, const AnimalGroupCollection& groups, const FeedCollection& feeds);
// The results the herd reports print: those kept for these very groups, or, when none were
// kept for them, computed now over the simulation's feeds.
const WholeHerdResults& resultsFor(ReportContext& ctx, const AnimalGroupCollection& groups);

}  // namespace vesk::reports::Herd
