#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "basic/BoundedArray.h"

namespace vesk {

enum class ResultKind : uint8_t { Single, PerFeed, CondScore, AminoAcid, Function, Long, Boolean, Text };
// The run level at which a publication happens.
enum class ResultLevel : uint8_t { Both, One, Two };

enum class ResultPublisher : uint8_t {
#define VESK_RESULT_PUBLISHER(name) name,
#include "simulation/GroupResultFields.def"
};

// Where a record holds the value of one result: a member of the type its kind stores.
template <class Record>
struct ResultMember {
    ResultKind kind;
    union {
        float Record::*single;
        basic::BoundedArray<float> Record::*array;  // PerFeed, CondScore, AminoAcid, Function
        int32_t Record::*integer;
        bool Record::*boolean;
        std::string Record::*text;
    };

    constexpr ResultMember(ResultKind k, float Record::*m) : kind(k), single(m) {}
    constexpr ResultMember(ResultKind k, basic::BoundedArray<float> Record::*m) : kind(k), array(m) {}
    constexpr ResultMember(ResultKind k, int32_t Record::*m) : kind(k), integer(m) {}
    constexpr ResultMember(ResultKind k, bool Record::*m) : kind(k), boolean(m) {}
    constexpr ResultMember(ResultKind k, std::string Record::*m) : kind(k), text(m) {}
};

// The result keys as the engine publishes them. Every key has an id: the named keys come first
// (0 .. kNamedKeys-1, in the order of their first publication), then the mineral and vitamin keys
// ("Ca.Units" ... "VitE.MaxTol", nutrient by nutrient).
namespace catalogue {

inline constexpr int kNamedKeys = 526;
inline constexpr int kNutrients = 17;
inline constexpr int kMineralItems = 18;
inline constexpr int kMineralKeys = kNutrients * kMineralItems;
inline constexpr int kKeys = kNamedKeys + kMineralKeys;

struct KeyInfo {
    std::string_view key;  // as published, e.g. "Gain1cs", "NDF(x)", "Ca.Intake"
    ResultKind kind;
};

// One publication of the run, in run order. Mineral keys appear once per key, where the mineral
// stage adds them.
struct Publication {
    int keyId;
    ResultLevel level;
    ResultPublisher publisher;
};

// The named keys by id, as published; they let the engine's sources name a key by its text and
// still publish by position.
inline constexpr std::string_view kNamedKeyList[] = {
#define VESK_RESULT(key, name, field, kind, level, publisher) key,
#define VESK_RESULT_AGAIN(key, name, field, kind, level, publisher)
#include "simulation/GroupResultFields.def"
};
static_assert(std::size(kNamedKeyList) == kNamedKeys);

// The id of a named key spelled exactly as published, found while compiling.
consteval int namedKeyId(std::string_view key) {
    for (int id = 0; id < kNamedKeys; ++id)
        if (kNamedKeyList[id] == key) return id;
    throw "not a model result key";
}

// A named key written in the source, e.g. "TotalNDF": its id, resolved while compiling.
struct KeyName {
    int id;
    consteval KeyName(const char* key) : id(namedKeyId(key)) {}
};

const KeyInfo& keyInfo(int id);
// Every key by id.
std::span<const KeyInfo> keyInfos();
// The id of a key, compared without regard to letter case; -1 for a key the engine never publishes.
int findKey(std::string_view key);
constexpr int mineralKeyId(int nutrient, int item) {
    return kNamedKeys + nutrient * kMineralItems + item;
}

// Every publication (544 named plus the 306 mineral keys), in the order a run adds them.
std::span<const Publication> publications();
// The publications of one procedure (they are contiguous in run order).
std::span<const Publication> publicationsOf(ResultPublisher publisher);
// The ids of every key a run at this level publishes, in the order the run adds them.
std::span<const int> keysAtLevel(bool levelOne);
// True when a publication happens in a run at this level (levelOne: a Level 1 run).
constexpr bool publishedAt(ResultLevel level, bool levelOne) {
    return level == ResultLevel::Both || (level == ResultLevel::One) == levelOne;
}

}  // namespace catalogue
}  // namespace vesk
