#include "model/PeltoState.h"

namespace vesk {
namespace {

void resetPerFeed(basic::BoundedArray<float>& a) {
    a.erase();
}
void resetFunction(basic::BoundedArray<float>& a) {
    a.erase();
}
void resetCondScore(basic::BoundedArray<float>& a) {
    if (a.dimensioned() && a.lbound() == 1 && a.ubound() == 9)
        a.fill(0.0f);
    else
        a.redim(1, 9);
}
void resetAminoAcid(basic::BoundedArray<float>& a) {
    if (a.dimensioned() && a.lbound() == 0 && a.ubound() == 9)
        a.fill(0.0f);
    else
        a.redim(0, 9);
}

}  // namespace

void PeltoState::reset() {
#define VESK_RESET_Single(name) name = 0.0f;
#define VESK_RESET_Long(name) name = 0;
#define VESK_RESET_Boolean(name) name = false;
#define VESK_RESET_Text(name) name.clear();
#define VESK_RESET_PerFeed(name) resetPerFeed(name);
#define VESK_RESET_Function(name) resetFunction(name);
#define VESK_RESET_CondScore(name) resetCondScore(name);
#define VESK_RESET_AminoAcid(name) resetAminoAcid(name);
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
