// Target weights and gains of a breeding cow, and body reserves by condition score.
#include <array>
#include <string_view>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {
namespace {

struct BreedFraction {
    std::string_view breed;
    float fraction;
};

constexpr BreedFraction kFirstBreeding[] = {
    {"Angus", 0.6f},        {"Charolais", 0.6f},       {"Chianina", 0.6f},    {"Galloway", 0.6f},
    {"Hereford", 0.6f},     {"Longhorn", 0.6f},        {"Maine Anjou", 0.6f}, {"Piedmontese", 0.6f},
    {"Pinzgauer", 0.6f},    {"Polled Hereford", 0.6f}, {"Red Poll", 0.6f},    {"Salers", 0.6f},
    {"Shorthorn", 0.6f},    {"South Devon", 0.6f},     {"Tarentaise", 0.6f},  {"Limousin", 0.6f},
    {"Ayrshire", 0.55f},    {"Brown Swiss", 0.55f},    {"Friesian", 0.55f},   {"Holstein", 0.55f},
    {"Jersey", 0.55f},      {"Braford", 0.62f},        {"Brahman", 0.62f},    {"Brangus", 0.62f},
    {"S. Gertudis", 0.62f}, {"Canchin", 0.65f},        {"Gir", 0.65f},        {"Guzerat", 0.65f},
    {"Nellore", 0.65f},     {"Sahiwal", 0.65f},        {"Braunvieh", 0.57f},  {"Gelbvieh", 0.57f},
    {"Simmental", 0.57f},
};

constexpr std::array<float, 9> kConditionScoreFactor = {0.726f, 0.794f, 0.863f, 0.931f, 1.0f,
                                                        1.069f, 1.137f, 1.206f, 1.274f};

}  // namespace

float Pelto::BreedFirstBreedingFraction(std::string_view BreedName) {
    for (const auto& b : kFirstBreeding)
        if (b.breed == BreedName) return b.fraction;
    return 0.0f;
}

void Pelto::TargetWeights(AnimalGroupClass& Group) {
    const double interval = Group.CalvingInterval;
    s.Age1stCalf = Group.AgeAtFirstCalving;
    s.Age2ndCalf = s.Age1stCalf + interval;
    s.Age3rdCalf = s.Age2ndCalf + interval;
    s.Age4thCalf = s.Age3rdCalf + interval;
    s.Age1stBred = s.Age1stCalf - 280.0 / 30.4;
    s.AgeNonBred = s.Age1stBred;

    const double mw = Group.MW;
    s.TW1stCalf = Group.BreedType == "Dairy" ? mw * 0.85 : mw * 0.8;
    s.TW2ndCalf = mw * 0.92;
    s.TW3rdCalf = mw * 0.96;
    s.TW4thCalf = mw;

    const auto& system = Group.BreedingSystem;
    if (system == "Straightbred") {
        s.TPWBreedFact = BreedFirstBreedingFraction(Group.Breed);
    } else if (system == "2-Way Cross") {
        s.TPWBreedFact1 = BreedFirstBreedingFraction(Group.DamBreed);
        s.TPWBreedFact2 = BreedFirstBreedingFraction(Group.SireBreed);
        s.TPWBreedFact = (static_cast<double>(s.TPWBreedFact2) + s.TPWBreedFact1) / 2.0;
    } else if (system == "3-Way Cross") {
        s.TPWBreedFact1 = BreedFirstBreedingFraction(Group.SireBreed);
        s.TPWBreedFact2 = BreedFirstBreedingFraction(Group.GranddamBreed);
        s.TPWBreedFact3 = BreedFirstBreedingFraction(Group.GrandsireBreed);
        s.TPWBreedFact =
            (static_cast<double>(s.TPWBreedFact3) + s.TPWBreedFact2) / 4.0 + s.TPWBreedFact1 / 2.0;
    }
    s.TW1stBred = s.TPWBreedFact * mw;
    s.TWNonBred = s.TW1stBred;

    const double sbw = Group.SBW, age = Group.Age;
    s.ADGPreBred =
        (static_cast<double>(s.TW1stBred) - sbw) / ((static_cast<double>(s.Age1stBred) - age) * 30.4);
    // At 280 days pregnant the calving is due today: no gain is left to plan for, so the gain is 0
    // (as for a lighter animal past 280 days) rather than a failed run for every group.
    const int16_t daysToCalving = engine::roundToInteger(280.0 - Group.DaysPregnant);
    s.ADG1stBred = daysToCalving == 0
                       ? 0.0
                       : (static_cast<double>(s.TW1stCalf) - sbw) / static_cast<double>(daysToCalving);
    if (interval > 0) {
        s.ADG1stCalf = (static_cast<double>(s.TW2ndCalf) - s.TW1stCalf) / (interval * 30.4);
        s.ADG2ndCalf = (static_cast<double>(s.TW3rdCalf) - s.TW2ndCalf) / (interval * 30.4);
        s.ADG4thCalf = 0;
        s.ADG3rdCalf = (static_cast<double>(s.TW4thCalf) - s.TW3rdCalf) / (interval * 30.4);
    }
    for (float* v : {&s.ADG1stCalf, &s.ADG2ndCalf, &s.ADG3rdCalf, &s.ADG1stBred})
        *v = engine::clampNegative(*v);

    const bool heifer = Group.AnimalType == "Replacement Heifer";
    if (heifer && age < s.AgeNonBred)
        s.ADGNonBred =
            (static_cast<double>(s.TWNonBred) - sbw) / ((static_cast<double>(s.AgeNonBred) - age) * 30.4);

    if (heifer) {
        s.ADG = Group.DaysPregnant <= 0 ? s.ADGNonBred : s.ADG1stBred;
    } else {
        float tw = 0, ageTarget = 0;
        bool target = true;
        if (sbw <= s.TW2ndCalf) {
            tw = s.TW2ndCalf, ageTarget = s.Age2ndCalf;
        } else if (sbw <= s.TW3rdCalf) {
            tw = s.TW3rdCalf, ageTarget = s.Age3rdCalf;
        } else if (sbw <= s.TW4thCalf) {
            tw = s.TW4thCalf, ageTarget = s.Age4thCalf;
        } else {
            target = false;
        }
        s.ADG = 0;
        if (target) {
            const double d = (static_cast<double>(ageTarget) - age) * 30.4;
            if (d != 0) s.ADG = (static_cast<double>(tw) - sbw) / d;
        }
        s.ADG = engine::clampNegative(s.ADG);
    }
    Publish(ResultPublisher::TargetWeights);
}

void Pelto::BodyReserves(AnimalGroupClass& Group) {
    for (int k = 1; k <= 9; ++k) s.CS_F_x[k] = kConditionScoreFactor[static_cast<size_t>(k - 1)];
    const double cs = Group.CS9;
    s.AF = cs * 0.037683;
    s.AP = 0.200886 - cs * 0.0066762;
    const bool growing = Group.AnimalType == "Replacement Heifer" || Group.AnimalType == "Growing/Finishing";
    s.EBW = Group.SBW * (growing ? 0.891 : 0.851);
    s.TF = static_cast<double>(s.AF) * s.EBW;
    s.TP = static_cast<double>(s.AP) * s.EBW;
    s.TE = s.TP * 5.7 + s.TF * 9.4;
    // A condition score outside 1..9 has no factor: the lookup refuses it (error 9).
    const int n = engine::roundToInteger(cs);
    s.CS5EBW = s.EBW / static_cast<double>(s.CS_F_x[n]);
    for (int k = 1; k <= 9; ++k) {
        s.FeedIndex = static_cast<int16_t>(k);
        s.EBW_CS_x[k] = static_cast<double>(s.CS5EBW) * s.CS_F_x[k];
        s.AF_CS_x[k] = k * 0.037683;
        s.AP_CS_x[k] = 0.200886 - k * 0.0066762;
        s.TF_CS_x[k] = static_cast<double>(s.AF_CS_x[k]) * s.EBW_CS_x[k];
        s.TP_CS_x[k] = static_cast<double>(s.AP_CS_x[k]) * s.EBW_CS_x[k];
        s.TE_CS_x[k] = s.TP_CS_x[k] * 5.7 + s.TF_CS_x[k] * 9.4;
    }
    s.FeedIndex = 10;
    // One condition score is two steps of the 1-9 scale for dairy cattle.
    const bool dairy = Group.BreedType == "Dairy";
    const double step = dairy ? 2 : 1, lower = dairy ? 3 : 2, upper = dairy ? 7 : 8;
    s.Lose1CS = cs >= lower ? static_cast<double>(s.TE_CS_x[n]) - s.TE_CS_x[engine::roundToInteger(cs - step)]
                            : static_cast<double>(s.TE_CS_x[n]) - s.TE_CS_x[1];
    s.Gain1cs = cs <= upper ? static_cast<double>(s.TE_CS_x[engine::roundToInteger(cs + step)]) - s.TE_CS_x[n]
                            : static_cast<double>(s.TE_CS_x[9]) - s.TE_CS_x[n];
    Publish(ResultPublisher::BodyReserves);
}

}  // namespace vesk
