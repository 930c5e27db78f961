#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "basic/BoundedArray.h"
#include "basic/TextCase.h"
#include "basic/VbError.h"
#include "simulation/AnimalGroupClass.h"

namespace vesk::engine {

// A value stored as a Single.
inline float sng(double v) {
    return static_cast<float>(v);
}

// Net energy for maintenance and for gain (Mcal/kg DM) from an ME concentration.
inline double netEnergyMaintenance(double me) {
    return 1.37 * me - 0.138 * std::pow(me, 2) + 0.0105 * std::pow(me, 3) - 1.12;
}
inline double netEnergyGain(double me) {
    return 1.42 * me - 0.174 * std::pow(me, 2) + 0.0122 * std::pow(me, 3) - 1.65;
}

// The group's quantity fed of the feed at a position of the feeds (kg DM/d). The ration keeps its
// entries in the feeds' order, so the entry at that position is tried first and the name is looked
// up only when it differs.
inline float rationQuantity(const AnimalGroupClass& group, const std::string& feedName, int index) {
    const auto& ration = group.QtyFed;
    const bool inPlace = index <= ration.count() && (ration.keyAt(index) == feedName ||
                                                     basic::equalsNoCase(ration.keyAt(index), feedName));
    return inPlace ? ration.item(index) : ration.item(feedName);
}

// A breed table's value for the group's breeding system: the breed's own, the mean of sire and dam
// for a two-way cross, half the sire's and a quarter of each grandparent's for a three-way cross,
// and 0 for any other system.
template <class Table>
double crossbredValue(const AnimalGroupClass& group, Table table) {
    const std::string& system = group.BreedingSystem;
    if (system == "Straightbred") return table(group.Breed);
    if (system == "2-Way Cross")
        return (static_cast<double>(table(group.SireBreed)) + table(group.DamBreed)) / 2.0;
    if (system == "3-Way Cross")
        return (static_cast<double>(table(group.GrandsireBreed)) + table(group.GranddamBreed)) / 4.0 +
               table(group.SireBreed) / 2.0;
    return 0.0;
}

// A per-feed array for this run, 1..NumFeeds, every element 0.
inline void redimFeeds(basic::BoundedArray<float>& a, int numFeeds) {
    a.redim(1, numFeeds);
}

// The stored value, replaced by 0 when it is negative.
inline float clampNegative(float v) {
    return v < 0.0f ? 0.0f : v;
}

// A whole number as an Integer: nearest, halves to even; out of range is an overflow.
inline int16_t roundToInteger(double x) {
    const double r = std::nearbyint(x);
    if (!(r >= -32768.0 && r <= 32767.0)) basic::raiseVbError(basic::vberr::kOverflow, "Pelto");
    return static_cast<int16_t>(r);
}

}  // namespace vesk::engine
