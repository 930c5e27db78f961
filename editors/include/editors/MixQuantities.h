#pragma once

#include <array>
#include <optional>
#include <vector>

#include "simulation/MixClass.h"
#include "simulation/Simulation.h"

namespace vesk::editors {

// The eleven composition values the averages grid shows, in its column order.
inline constexpr std::array<const char*, 11> kMixAverageHeaders = {"DM", "Fat", "CP", "Sol-P", "NDF", "Ca",
                                                                   "P",  "K",   "Mg", "Na",    "Cl"};

// A mix's averages; an empty value where its weights add up to 0. Dry matter is weighted by the
// components' as-fed amounts (it is a share of the as-fed weight), soluble protein by their
// amounts of crude protein (it is a share of CP), every other value by their dry-matter amounts.
// A component whose DM is not above 0 counts only by its as-fed amount in the dry matter's
// weight, so the mix's DM agrees with its totals of dry matter and as-fed weight.
std::array<std::optional<float>, 11> ComputeMixAverages(const MixClass& mix);

// Each component's as-fed amount in kilograms, in mix order. A component with dry matter has its
// dry-matter amount / DM. One without has no dry-matter amount to divide: it has its stored as-fed
// share of the mix's as-fed weight, which the components with dry matter and their shares give
// (none when they give no weight).
std::vector<double> MixAsFedAmounts(const MixClass& mix);

// Spreads every group's total of the mix's components over them by MixPercent / sum of the
// MixPercent values. Shares that add up to 0 leave the groups' quantities as they are, so a
// write-back never wipes a ration. The entries keep their places in the rations.
void SpreadMixQuantities(Simulation& sim, const MixClass& mix);

}  // namespace vesk::editors
