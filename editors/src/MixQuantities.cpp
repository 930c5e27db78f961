#include "editors/MixQuantities.h"

namespace vesk::editors {

std::array<std::optional<float>, 11> ComputeMixAverages(const MixClass& mix) {
    // Summed in double: a total near the largest Single would overflow a Single's sums, while
    // the averages do not depend on the total.
    const std::vector<double> asFedAmounts = MixAsFedAmounts(mix);
    double asFed = 0, dryMatter = 0, protein = 0;
    std::array<double, 11> sums{};
    for (int i = 1; i <= mix.MixFeeds.count(); ++i) {
        const auto& c = mix.MixFeeds.item(i);
        if (!(c->DM > 0)) {
            // Its as-fed weight dilutes the mix's dry matter; it brings nothing else.
            asFed += asFedAmounts[static_cast<size_t>(i - 1)];
            continue;
        }
        const double dm = static_cast<double>(c->MixPercent) * mix.MixTotal;
        const double af = dm / (c->DM / 100.0);
        const double cp = dm * c->CP / 100.0;
        asFed += af;
        dryMatter += dm;
        protein += cp;
        sums[0] += c->DM * af;
        sums[3] += c->SolP * cp;
        const float perDm[] = {c->Fat, c->CP, c->NDF, c->Ca, c->P, c->K, c->Mg, c->Na, c->Cl};
        const int cols[] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
        for (int k = 0; k < 9; ++k) sums[static_cast<size_t>(cols[k])] += perDm[k] * dm;
    }
    std::array<std::optional<float>, 11> out{};
    if (!(asFed > 0)) return out;
    for (size_t k = 0; k < out.size(); ++k) {
        const double w = k == 0 ? asFed : k == 3 ? protein : dryMatter;
        if (w > 0) out[k] = static_cast<float>(sums[k] / w);
    }
    return out;
}

std::vector<double> MixAsFedAmounts(const MixClass& mix) {
    std::vector<double> out;
    double known = 0, knownShare = 0;
    for (const auto& c : mix.MixFeeds) {
        double af = 0;
        if (c->DM > 0) {
            af = static_cast<double>(c->MixPercent) * static_cast<double>(mix.MixTotal) /
                 (static_cast<double>(c->DM) / 100.0);
            known += af;
            knownShare += c->MixAFPercent;
        }
        out.push_back(af);
    }
    const double asFedWeight = known > 0 && knownShare > 0 ? known / knownShare : 0.0;
    for (int i = 1; i <= mix.MixFeeds.count(); ++i) {
        const auto& c = mix.MixFeeds.item(i);
        if (!(c->DM > 0)) out[static_cast<size_t>(i - 1)] = static_cast<double>(c->MixAFPercent) * asFedWeight;
    }
    return out;
}

void SpreadMixQuantities(Simulation& sim, const MixClass& mix) {
    float shares = 0;
    for (const auto& c : mix.MixFeeds) shares += c->MixPercent;
    if (!(shares > 0)) return;
    for (auto& group : sim.AnimalGroupsCollection) {
        // A ration missing an entry of the mix is put back in step before it is spread.
        bool complete = true;
        for (const auto& c : mix.MixFeeds) complete = complete && group->QtyFed.contains(c->FeedName);
        if (!complete) sim.alignRation(*group);
        float total = 0;
        for (const auto& c : mix.MixFeeds) {
            if (const float* q = group->QtyFed.find(c->FeedName)) total += *q;
        }
        for (const auto& c : mix.MixFeeds) {
            if (float* q = group->QtyFed.find(c->FeedName)) *q = c->MixPercent / shares * total;
        }
    }
}

}  // namespace vesk::editors
