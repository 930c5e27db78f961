#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "basic/BoundedArray.h"
#include "basic/Format.h"
#include "basic/KeyedCollection.h"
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

// A value of a small keyed collection whose members usually stand in a known order: the member at
// that 1-based position when its key is the one asked for, else the member under the key.
template <class T>
const T& keyedValue(const basic::KeyedCollection<T>& c, int position, std::string_view key) {
    if (position <= c.count() && c.keyAt(position) == key) return c.item(position);
    return c.item(key);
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

// A Single as the pattern "0" shows it (half away from zero, no sign when it rounds to 0), without
// printf for the sizes a run meets: below 1e9 a Single is never close enough to a half for the
// pattern's 15-digit rounding to decide otherwise.
inline void appendWholeNumber(std::string& out, float value) {
    const double x = value;
    if (!(std::fabs(x) < 1e9)) {
        out += basic::format(x, "0");
        return;
    }
    const double rounded = std::round(x);
    if (rounded < 0) out += '-';
    auto digits = static_cast<uint32_t>(std::fabs(rounded));
    char text[10];
    int n = 0;
    do {
        text[n++] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    while (n > 0) out += text[--n];
}

// A whole number as an Integer: nearest, halves to even; out of range is an overflow.
inline int16_t roundToInteger(double x) {
    const double r = std::nearbyint(x);
    if (!(r >= -32768.0 && r <= 32767.0)) basic::raiseVbError(basic::vberr::kOverflow, "Pelto");
    return static_cast<int16_t>(r);
}

}  // namespace vesk::engine
