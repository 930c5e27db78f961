#include "model/PeltoState.h"

namespace vesk {
namespace {

// A fixed-bound array dimensioned lower..upper with every element 0, its storage kept.
void zeroFixed(basic::BoundedArray<float>& a, int lower, int upper) {
    if (a.dimensioned() && a.lbound() == lower && a.ubound() == upper)
        a.fill(0.0f);
    else
        a.redim(lower, upper);
}

}  // namespace

void PeltoState::reset() {
#define VESK_RESET_Single(name) name = 0.0f;
#define VESK_RESET_Long(name) name = 0;
#define VESK_RESET_Boolean(name) name = false;
#define VESK_RESET_Text(name) name.clear();
#define VESK_RESET_PerFeed(name) name.erase();
#define VESK_RESET_Function(name) name.erase();
#define VESK_RESET_CondScore(name) zeroFixed(name, 1, 9);
#define VESK_RESET_AminoAcid(name) zeroFixed(name, 0, 9);
#define VESK_RESULT(key, name, field, kind, level, publisher) VESK_RESET_##kind(name)
#define VESK_RESULT_AGAIN(key, name, field, kind, level, publisher)
#include "simulation/GroupResultFields.def"

    static_cast<PeltoLaterStages&>(*this) = PeltoLaterStages{};

    OptNegRumBalAdj = OptPrtB3Adjust = OptAdjPepDegEscp = OptLevelOne = false;
    NumFeeds = 0;
    FeedIndex = 0;
    FeedRec = nullptr;
    FeedQty = 0;
    TotalCHO = 0;
    TotalFat = 0;
    for (auto& m : MinVit) m = MinVitRecord{};
}

}  // namespace vesk
