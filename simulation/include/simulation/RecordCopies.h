#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "simulation/AnimalGroupClass.h"
#include "simulation/FeedClass.h"
#include "simulation/FieldTable.h"
#include "simulation/MixClass.h"

namespace vesk {

// Copies of records that share nothing with them, and comparisons by value, for work that must
// not read what the program edits meanwhile and must tell afterwards whether it still holds.

// Copies of feeds that share no record with them: the same feeds, keys and order.
FeedCollection copyFeeds(const FeedCollection& feeds);
// Copies of mixes whose components are the feeds of the same names in feeds (a component feeds
// does not hold gets a copy of its own), so that copied mixes point at copied feeds.
MixCollection copyMixes(const MixCollection& mixes, const FeedCollection& feeds);

// Whether two Singles hold the same value, by their bits: a NaN holds what it held, and 0 and -0,
// which the files keep apart, differ.
inline bool sameSingle(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Whether two records hold the same value in every field of a table (Singles as sameSingle
// compares them).
template <class Record>
bool sameFields(std::span<const FieldInfo<Record>> table, const Record& a, const Record& b) {
    for (const auto& f : table) {
        const bool same = std::visit(
            [&](auto m) {
                if constexpr (std::is_same_v<decltype(m), float Record::*>)
                    return sameSingle(a.*m, b.*m);
                else
                    return a.*m == b.*m;
            },
            f.member);
        if (!same) return false;
    }
    return true;
}

// Whether two groups hold the same inputs: every field of the input and batch tables, the batch
// feed list and the ration (feed names, order and amounts). Results are not compared: every model
// run writes them afresh.
bool sameInputs(const AnimalGroupClass& a, const AnimalGroupClass& b);
// Whether two mixes hold the same name, amounts and components (names, in order); the
// components' own fields are those of the feeds of those names.
bool sameMix(const MixClass& a, const MixClass& b);

}  // namespace vesk
