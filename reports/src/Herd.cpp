// The whole-herd computations. Sums and members are single precision, like the group results they
// add up, so a herd figure matches the group figures it came from; head and animal-day counts are
// wide enough for any herd the inputs allow.

#include "reports/Herd.h"

#include <cstdint>
#include <memory>

#include "reports/Report.h"

namespace vesk::reports::Herd {

namespace {

constexpr const char* kObject = "WholeHerdComputations";

constexpr int kP = 1;
constexpr int kK = 3;

// A lactating beef cow's milk goes to her calf, which is no product of the farm: her milk's N,
// P and K are left out of the product, in the herd totals and in the group rows alike, so the
// rows add up to the herd.
bool milkIsProduct(const AnimalGroupClass& g) {
    return g.AnimalType != "Lactating Beef Cow";
}
// N retained in product (g/d): all but maintenance, less the milk's share where milk is no product.
float productN(const AnimalGroupClass& g) {
    if (milkIsProduct(g)) return g.Total_N_Retained - g.Maintenance_N_Retained;
    return g.Total_N_Retained - g.Maintenance_N_Retained - g.Lactation_N_Retained;
}
// Element i of the pregnancy, lactation and growth arrays, added in that order; lactation only
// where milk is a product.
float productMineral(const AnimalGroupClass& g, int i) {
    if (!milkIsProduct(g)) return resultAt(g.MinPregnancy_x, i) + resultAt(g.MinGrowth_x, i);
    return resultAt(g.MinPregnancy_x, i) + resultAt(g.MinLactation_x, i) + resultAt(g.MinGrowth_x, i);
}
float fecalMineral(const AnimalGroupClass& g, int i) {
    return resultAt(g.MinFecal_x, i) + resultAt(g.MinFeedFecal_x, i);
}
float urinaryMineral(const AnimalGroupClass& g, int i) {
    return resultAt(g.MinUrinary_x, i) + resultAt(g.MinExcessUrinary_x, i);
}

// a / b when b is positive, else 0.
float guarded(float a, float b) {
    return b > 0 ? a / b : 0.0f;
}

}  // namespace

HerdAnalysisTotals WholeHerdAnalysis(const AnimalGroupCollection& groups) {
    HerdAnalysisTotals t;
    Report::GuardedAs(kObject, "WholeHerdAnalysis", [&] {
        // 1. Herd and milk, for every group whatever its type.
        for (const auto& gp : groups) {
            const AnimalGroupClass& g = *gp;
            const float n = g.NumberInGroup;
            t.HerdNumberOfCattle += n;
            t.HerdDailyMilk += n * g.MilkProduction;
            t.HerdAnnualMilk += n * g.MilkProduction * static_cast<float>(g.DaysToFeed);
        }

        // 2. Classes, gain, weight and energy.
        int64_t lactatingHead = 0, growingHead = 0;
        int64_t lactatingDays = 0, allDays = 0;
        float lactatingBalance = 0, lactatingReq = 0, growingGain = 0;
        float weight = 0, allBalance = 0, allReq = 0;
        for (const auto& gp : groups) {
            const AnimalGroupClass& g = *gp;
            const float n = g.NumberInGroup;
            const float d = g.DaysToFeed;
            const int64_t animalDays = static_cast<int64_t>(g.NumberInGroup) * g.DaysToFeed;
            if (isLactating(g.AnimalType)) {
                lactatingHead += g.NumberInGroup;
                lactatingBalance += resultAt(g.MEDiff_x, 0) * n * d;
                lactatingReq += resultAt(g.MEReq_x, 0) * n * d;
                lactatingDays += animalDays;
            }
            if (isGrowing(g.AnimalType)) {
                growingHead += g.NumberInGroup;
                growingGain += n * g.LWG;
            }
            weight += n * g.SBW;
            allBalance += resultAt(g.MEDiff_x, 0) * n * d;
            allReq += resultAt(g.MEReq_x, 0) * n * d;
            allDays += animalDays;
        }
        if (lactatingHead > 0) {
            t.HerdAvgMilkLactating = t.HerdDailyMilk / static_cast<float>(lactatingHead);
            t.HerdAvgMEBalanceLactating = guarded(lactatingBalance, static_cast<float>(lactatingDays));
            t.HerdAvgMEReqLactating = guarded(lactatingReq, static_cast<float>(lactatingDays));
        }
        if (growingHead > 0) t.HerdAvgGainGrowing = growingGain / static_cast<float>(growingHead);
        t.HerdAvgSBW = guarded(weight, t.HerdNumberOfCattle);
        // A selection without animal-days (impossible through the input screens) has no average.
        t.HerdAvgMEBalanceAll = guarded(allBalance, static_cast<float>(allDays));
        t.HerdAvgMEReqAll = guarded(allReq, static_cast<float>(allDays));

        // 3. Feed and cost; the group figures are whole-group values already.
        for (const auto& gp : groups) {
            const AnimalGroupClass& g = *gp;
            t.HerdPurchasedFeed += g.TotalGroupPurchasedFeed;
            t.HerdHomeGrownFeed += g.TotalGroupHomeGrownFeed;
            t.HerdDMFed += g.TotalGroupDMFed;
            t.HerdRationCost += g.TotalRationCost;
            t.HerdAnnualRationCost += g.TotalRationCost * static_cast<float>(g.DaysToFeed);
        }
        t.HerdHomeGrownFeedFraction = guarded(t.HerdHomeGrownFeed, t.HerdDMFed);
        t.HerdPurchasedFeedFraction = guarded(t.HerdPurchasedFeed, t.HerdDMFed);
        t.HerdCostPerKgMilk = guarded(t.HerdRationCost, t.HerdDailyMilk);
        t.HerdCostPerKgGain = guarded(t.HerdRationCost, growingGain);

        // 4. Nutrient flows over the feeding period.
        float purchasedN = 0, purchasedP = 0, purchasedK = 0;
        for (const auto& gp : groups) {
            const AnimalGroupClass& g = *gp;
            const float n = g.NumberInGroup;
            const float d = g.DaysToFeed;
            purchasedN += g.Purchased_N_Feed_Total * d * n;
            purchasedP += g.Purchased_P_Feed_Total * d * n;
            purchasedK += g.Purchased_K_Feed_Total * d * n;
            t.HerdNFeed += g.N_Feed_Total * d * n;
            t.HerdPFeed += g.P_Feed_Total * d * n;
            t.HerdKFeed += g.K_Feed_Total * d * n;

            t.HerdExcretedNKg += g.Total_N_Excretion * d * n / 1000;
            t.HerdExcretedPKg += g.P_Manure * d * n / 1000;
            t.HerdExcretedKKg += resultAt(g.MinExcretion_x, kK) * d * n / 1000;
            t.HerdFecesNKg += g.Total_Fecal_N * d * n / 1000;
            t.HerdFecesPKg += fecalMineral(g, kP) * d * n / 1000;
            t.HerdFecesKKg += fecalMineral(g, kK) * d * n / 1000;
            t.HerdUrineNKg += g.Total_Urinary_N * d * n / 1000;
            t.HerdUrinePKg += urinaryMineral(g, kP) * d * n / 1000;
            t.HerdUrineKKg += urinaryMineral(g, kK) * d * n / 1000;
            t.HerdProductNKg += productN(g) * d * n / 1000;
            t.HerdProductPKg += productMineral(g, kP) * d * n / 1000;
            t.HerdProductKKg += productMineral(g, kK) * d * n / 1000;
        }
        t.HerdPurchasedNFraction = guarded(purchasedN, t.HerdNFeed);
        t.HerdPurchasedPFraction = guarded(purchasedP, t.HerdPFeed);
        t.HerdPurchasedKFraction = guarded(purchasedK, t.HerdKFeed);
        t.HerdNEfficiency = guarded(t.HerdProductNKg, t.HerdProductNKg + t.HerdExcretedNKg);
        t.HerdPEfficiency = guarded(t.HerdProductPKg, t.HerdProductPKg + t.HerdExcretedPKg);
        t.HerdKEfficiency = guarded(t.HerdProductKKg, t.HerdProductKKg + t.HerdExcretedKKg);

        // 5. Farm-produced nutrients and manure (P and K are in kg already).
        for (const auto& gp : groups) {
            const AnimalGroupClass& g = *gp;
            const float n = g.NumberInGroup;
            const float d = g.DaysToFeed;
            t.HerdHomeGrownNKg += (g.N_Feed_Total - g.Purchased_N_Feed_Total) / 1000 * d * n;
            t.HerdHomeGrownPKg += (g.P_Feed_Total - g.Purchased_P_Feed_Total) * d * n;
            t.HerdHomeGrownKKg += (g.K_Feed_Total - g.Purchased_K_Feed_Total) * d * n;
            t.HerdTotalManureKg += g.TotalManure * d * n;
            t.HerdFecalOutputKg += g.TotalFecalOutput * d * n;
            t.HerdUrineOutputKg += g.TotalUrineOutput * d * n;
        }
        t.HerdNetExcretedNKg = t.HerdExcretedNKg - t.HerdHomeGrownNKg;
        t.HerdNetExcretedPKg = t.HerdExcretedPKg - t.HerdHomeGrownPKg;
        t.HerdNetExcretedKKg = t.HerdExcretedKKg - t.HerdHomeGrownKKg;
    });
    return t;
}

HerdFeedTonnes FeedRequirements(const AnimalGroupCollection& groups, const FeedCollection& feeds) {
    HerdFeedTonnes r;
    Report::GuardedAs(kObject, "FeedRequirements", [&] {
        const size_t G = static_cast<size_t>(groups.count());
        const size_t F = static_cast<size_t>(feeds.count());
        r.GroupFeedTonnes.assign(G, std::vector<float>(F, 0.0f));
        r.GroupTonnes.assign(G, 0.0f);
        r.FeedTonnes.assign(F, 0.0f);
        for (size_t g = 0; g < G; ++g) {
            const AnimalGroupClass& group = *groups.item(static_cast<int>(g) + 1);
            for (size_t f = 0; f < F; ++f) {
                const FeedClass& feed = *feeds.item(static_cast<int>(f) + 1);
                // Read for every feed, fed or not: a ration without the feed is a broken record.
                const float q = group.QtyFed.item(feed.FeedName);
                float tonnes = 0;
                if (feed.DM > 0) {
                    tonnes = 1.0f / (feed.DM / 100.0f) * (static_cast<float>(group.NumberInGroup) * q) /
                             1000.0f * static_cast<float>(group.DaysToFeed);
                }
                r.GroupFeedTonnes[g][f] = tonnes;
                r.GroupTonnes[g] += tonnes;
            }
        }
        for (size_t f = 0; f < F; ++f) {
            for (size_t g = 0; g < G; ++g) r.FeedTonnes[f] += r.GroupFeedTonnes[g][f];
            r.HerdTonnes += r.FeedTonnes[f];
        }
    });
    return r;
}

GroupExcretionArrays GroupExcretionAnalysis(const AnimalGroupCollection& groups) {
    GroupExcretionArrays out;
    Report::GuardedAs(kObject, "GroupExcretionAnalysis", [&] {
        out.reserve(static_cast<size_t>(groups.count()));
        for (const auto& gp : groups) {
            const AnimalGroupClass& g = *gp;
            const float head = g.NumberInGroup;
            const float days = g.DaysToFeed;
            const float kExcreted = resultAt(g.MinExcretion_x, kK);
            const float nProduct = productN(g);
            GroupExcretionFigures x;
            if (g.MilkProduction > 0 && head > 0)
                x.CostPerKgMilk = g.GroupRationCost / (head * g.MilkProduction);
            // A weight loss gives a negative cost of gain, never a division by 0.
            if (isGrowing(g.AnimalType) && g.LWG != 0 && head > 0)
                x.CostPerKgGain = g.GroupRationCost / (head * g.LWG);
            x.PurchasedFeedFraction = guarded(g.TotalGroupPurchasedFeed, g.TotalGroupDMFed);
            x.HomeGrownFeedFraction = guarded(g.TotalGroupHomeGrownFeed, g.TotalGroupDMFed);
            x.PurchasedNFraction = guarded(g.Purchased_N_Feed_Total, g.N_Feed_Total);
            x.PurchasedPFraction = guarded(g.Purchased_P_Feed_Total, g.P_Feed_Total);
            x.PurchasedKFraction = guarded(g.Purchased_K_Feed_Total, g.K_Feed_Total);
            x.HomeGrownNKg = (g.N_Feed_Total - g.Purchased_N_Feed_Total) / 1000 * days * head;
            x.HomeGrownPKg = (g.P_Feed_Total - g.Purchased_P_Feed_Total) * days * head;
            x.HomeGrownKKg = (g.K_Feed_Total - g.Purchased_K_Feed_Total) * days * head;
            x.ManureNFraction = guarded(g.Total_N_Excretion, g.N_Feed_Total);
            if (g.P_Feed_Total > 0) x.ManurePFraction = g.P_Manure / (g.P_Feed_Total * 1000);
            if (g.K_Feed_Total > 0) x.ManureKFraction = kExcreted / (g.K_Feed_Total * 1000);
            x.ExcretedNPerKgMilk = guarded(g.Total_N_Excretion, g.MilkProduction);
            x.ExcretedPPerKgMilk = guarded(g.P_Manure, g.MilkProduction);
            x.ExcretedKPerKgMilk = guarded(kExcreted, g.MilkProduction);
            x.ExcretedNPerKgGain = guarded(g.Total_N_Excretion, g.LWG);
            x.ExcretedPPerKgGain = guarded(g.P_Manure, g.LWG);
            x.ExcretedKPerKgGain = guarded(kExcreted, g.LWG);
            x.ProductToExcretedN = guarded(nProduct, g.Total_N_Excretion);
            x.ProductToExcretedP = guarded(productMineral(g, kP), g.P_Manure);
            x.ProductToExcretedK = guarded(productMineral(g, kK), kExcreted);
            x.ExcretedNKg = head * g.Total_N_Excretion * days / 1000;
            x.UrineNKg = head * g.Total_Urinary_N * days / 1000;
            x.FecesNKg = head * g.Total_Fecal_N * days / 1000;
            x.ProductNKg = nProduct * head * days / 1000;
            x.ExcretedPKg = head * g.P_Manure * days / 1000;
            x.UrinePKg = urinaryMineral(g, kP) * head * days / 1000;
            x.FecesPKg = fecalMineral(g, kP) * head * days / 1000;
            x.ProductPKg = productMineral(g, kP) * head * days / 1000;
            x.ExcretedKKg = kExcreted * head * days / 1000;
            x.UrineKKg = urinaryMineral(g, kK) * head * days / 1000;
            x.FecesKKg = fecalMineral(g, kK) * head * days / 1000;
            x.ProductKKg = productMineral(g, kK) * head * days / 1000;
            x.TotalManureKg = head * g.TotalManure * days;
            x.FecalOutputKg = head * g.TotalFecalOutput * days;
            x.UrineOutputKg = head * g.TotalUrineOutput * days;
            out.push_back(x);
        }
    });
    return out;
}

WholeHerdResults WholeHerdComp(const AnimalGroupCollection& groups, const FeedCollection& feeds) {
    WholeHerdResults r;
    r.totals = WholeHerdAnalysis(groups);
    r.tonnes = FeedRequirements(groups, feeds);
    r.excretion = GroupExcretionAnalysis(groups);
    return r;
}

namespace {
std::vector<const AnimalGroupClass*> identities(const AnimalGroupCollection& groups) {
    std::vector<const AnimalGroupClass*> ids;
    for (const auto& g : groups) ids.push_back(g.get());
    return ids;
}
}  // namespace

void computeInto(ReportContext& ctx, const AnimalGroupCollection& groups, const FeedCollection& feeds) {
    ctx.wholeHerd = std::make_shared<const WholeHerdResults>(WholeHerdComp(groups, feeds));
    ctx.wholeHerdGroups = identities(groups);
}

const WholeHerdResults& resultsFor(ReportContext& ctx, const AnimalGroupCollection& groups) {
    if (!ctx.wholeHerd || ctx.wholeHerdGroups != identities(groups))
        computeInto(ctx, groups, ctx.simulation.FeedsCollection);
    return *ctx.wholeHerd;
}

}  // namespace vesk::reports::Herd
