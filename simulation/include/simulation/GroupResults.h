#pragma once

#include <cstdint>
#include <string>

#include "basic/BoundedArray.h"

namespace vesk {

// The kinds of value a model result holds, as the result catalogue names them.
namespace result_kind {
using Single = float;
using PerFeed = basic::BoundedArray<float>;
using CondScore = basic::BoundedArray<float>;
using AminoAcid = basic::BoundedArray<float>;
using Function = basic::BoundedArray<float>;
using Long = int32_t;
using Boolean = bool;
using Text = std::string;
}  // namespace result_kind

// The model-result fields of an animal group, one per result key, filled in by the group output
// computation after every successful run. A field keeps its value until a run that publishes its
// key copies a new one; arrays stay empty until the group's first run.
struct GroupResults {
#define VESK_RESULT(key, name, field, kind, level, publisher) result_kind::kind field{};
#define VESK_RESULT_AGAIN(key, name, field, kind, level, publisher)
#include "simulation/GroupResultFields.def"

    // The mineral and vitamin results, each indexed 0..16 by nutrient (Ca, P, ... VitE).
    basic::BoundedArray<std::string> MinUnits_x;
#define VESK_MINERAL_ITEM(index, item, member, field, kind) VESK_MINERAL_FIELD_##kind(field)
#define VESK_MINERAL_FIELD_Text(field)
#define VESK_MINERAL_FIELD_Single(field) basic::BoundedArray<float> field;
#include "simulation/GroupResultFields.def"
#undef VESK_MINERAL_FIELD_Text
#undef VESK_MINERAL_FIELD_Single
};

}  // namespace vesk
