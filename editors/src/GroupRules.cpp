#include "editors/GroupRules.h"

#include <cmath>

#include "basic/NumberText.h"
#include "simulation/Helpers.h"

namespace vesk::editors {

const std::array<const char*, 29> kBreedNames = {
    "Angus",       "Brown Swiss", "Brahman",         "Brangus",  "Charolais", "Chianina",    "Friesian",
    "Galloway",    "Gelbvieh",    "Gir",             "Guzerat",  "Hereford",  "Holstein",    "Jersey",
    "Limousin",    "Longhorn",    "Maine Anjou",     "Nellore",  "Piedmontese", "Pinzgauer", "Polled Hereford",
    "Red Poll",    "S. Gertudis", "Sahiwal",         "Salers",   "Shorthorn", "Simmental",   "South Devon",
    "Tarentaise"};

const std::array<const char*, 7> kDairyActivities = {
    "Tie-Stall Barns",   "Small Free-Stalls (< 200 Cows)", "Large Free-Stalls, Close Parlor",
    "Large Free-Stalls, Far Parlor", "Dry Lots", "Intensive Grazing", "Continuous Grazing"};
const std::array<const char*, 7> kBeefActivities = {
    "Confinement Barn", "Conventional Barn, 30-50 sq.ft/hd", "Dry Lot, 50-100 sq.ft/hd",
    "Dry Lot, 100-200 sq.ft/hd", "Dry Lot, > 200 sq.ft/hd", "Intensive Grazing", "Continuous Grazing"};

namespace {
constexpr std::array<ActivityDefaults, 7> kActivityDefaults = {{{12, 6, 0, 0},
                                                                 {12, 9, 500, 1},
                                                                 {15, 9, 1000, 1},
                                                                 {15, 9, 1500, 1},
                                                                 {18, 6, 1500, 1},
                                                                 {16, 6, 1000, 0},
                                                                 {18, 6, 2000, 0}}};

const std::array<UnitRange, 16> kUnitRanges = {{
    {"txtBodyWeight", "kg", 1, 1500, "lb", 2.20462f, 3306.93f},
    {"txtExpectedCBW", "kg", 0, 100, "lb", 0, 220.46f},
    {"txtMW", "kg", 0, 1500, "lb", 0, 3306.93f},
    {"txtMilkProduction", "kg/d", 0, 150, "lb/d", 0, 330},
    {"txtRelativeMilkProduction", "", 1, 9, "", 1, 9},
    {"txtMilkPrice", "$/L", 0, 5, "$/cwt", 0, 226.8f},
    {"txtRollingHerdAverage", "kg/yr", 0, 250000, "lb/yr", 0, 551155.7f},
    {"txtWindSpeed", "kph", 0, 50, "mph", 0, 31.07f},
    {"txtPrevTemp", "\u00B0C", -30, 40, "\u00B0F", -22, 104},
    {"txtTemp", "\u00B0C", -30, 40, "\u00B0F", -22, 104},
    {"txtMinNightTemp", "\u00B0C", -30, 40, "\u00B0F", -22, 104},
    {"txtHairDepth", "cm", 0, 100, "in", 0, 39.37f},
    {"txtMudDepth", "cm", 0, 100, "in", 0, 39.37f},
    {"txtFlatDistance", "m", 0, 5000, "ft", 0, 16405},
    {"txtSlopedDistance", "m", 0, 5000, "ft", 0, 16405},
    {"txtPredIntake", "kg/d", 0, 150, "lb/d", 0, 330.69f},
}};
}  // namespace

int gradePosition(std::string_view grade) {
    // The type defaults store the long texts; they mean the same grade.
    for (size_t i = 0; i < kGradeShort.size(); ++i)
        if (grade == kGradeShort[i] || grade == kGradeLong[i]) return static_cast<int>(i);
    return 0;
}

AnimalTypeRules rulesForAnimalType(std::string_view type) {
    AnimalTypeRules r;
    const std::vector<std::string> allBreedTypes = {"Beef", "Beef x Dairy", "Dairy"};
    if (type == kGrowingFinishing) {
        r.sexes = {"Bull", "Steer", "Heifer"};
        r.breedTypes = allBreedTypes;
        r.maxAge = 48;
        r.reproductiveShown = false;
    } else if (type == kReplacementHeifer) {
        r.sexes = {"Heifer"};
        r.breedTypes = allBreedTypes;
        r.maxAge = 30;
        r.calvingEnabled = false;
    } else if (type == kLactatingBeefCow) {
        r.sexes = {"Cow"};
        r.breedTypes = {"Beef", "Beef x Dairy"};
    } else if (type == kLactatingDairyCow) {
        r.sexes = {"Cow"};
        r.breedTypes = {"Beef x Dairy", "Dairy"};
    } else {
        r.sexes = {"Cow"};
        r.breedTypes = allBreedTypes;
    }
    return r;
}

void applyAnimalTypeCorrections(AnimalGroupClass& g) {
    const auto& type = g.AnimalType;
    if (type == kGrowingFinishing) {
        if (g.Sex == "Cow") g.Sex = "Heifer";
        if (g.Age > 48) g.Age = 48;
    } else if (type == kReplacementHeifer) {
        g.Sex = "Heifer";
        if (g.Age > 30) g.Age = 30;
        g.DaysSinceCalving = 0;
        g.LactationNumber = 0;
    } else {
        g.Sex = "Cow";
        if (type == kLactatingBeefCow && g.BreedType == "Dairy") g.BreedType = "Beef";
        if (type == kLactatingDairyCow && g.BreedType == "Beef") g.BreedType = "Dairy";
    }
}

void applyProductionCorrections(AnimalGroupClass& g) {
    if (g.RelativeMilkProduction < 1 || g.RelativeMilkProduction > 9) g.RelativeMilkProduction = 5;
    if (g.AnimalType == kReplacementHeifer) {
        g.MilkFat = 0;
        g.MilkProduction = 0;
        g.MilkProtein = 0;
        g.MilkPrice = 0;
        g.RollingHerdAverage = 0;
    }
    if (g.AnimalType == kGrowingFinishing && g.Grade == "Replacement Heifer") g.Grade = "28% Body Fat";
}

std::vector<std::string> additivesFor(std::string_view type, bool ionoForAll) {
    if (type == kGrowingFinishing) return {"None", "Ionophore", "Implant", "Implant + Ionophore"};
    if (type == kReplacementHeifer || ionoForAll) return {"None", "Ionophore"};
    return {"None"};
}

int activityPosition(std::string_view activity) {
    for (size_t i = 0; i < 7; ++i)
        if (activity == kDairyActivities[i] || activity == kBeefActivities[i]) return static_cast<int>(i);
    return 0;
}

bool usesDairyActivities(const AnimalGroupClass& g) {
    return g.BreedType == "Dairy" && g.AnimalType != kGrowingFinishing;
}

std::span<const char* const> activityList(const AnimalGroupClass& g) {
    if (usesDairyActivities(g)) return kDairyActivities;
    return kBeefActivities;
}

ActivityDefaults activityDefaults(int position) {
    if (position < 0 || position > 6) return {};
    return kActivityDefaults[static_cast<size_t>(position)];
}

std::optional<std::array<BreedListSlot, 3>> breedListsFor(std::string_view system) {
    using A = AnimalGroupClass;
    if (system == "Straightbred") return std::array<BreedListSlot, 3>{{{"Breed", &A::Breed}, {}, {}}};
    if (system == "2-Way Cross")
        return std::array<BreedListSlot, 3>{{{"Dam Breed", &A::DamBreed}, {"Sire Breed", &A::SireBreed}, {}}};
    if (system == "3-Way Cross")
        return std::array<BreedListSlot, 3>{{{"Sire Breed", &A::SireBreed},
                                             {"Grandsire Breed", &A::GrandsireBreed},
                                             {"Granddam Breed", &A::GranddamBreed}}};
    return std::nullopt;
}

float cs9FromCs5(float cs5) {
    return (cs5 - 1.0f) * 2.0f + 1.0f;
}
float cs5FromCs9(float cs9) {
    return (cs9 - 1.0f) / 2.0f + 1.0f;
}

bool showsBeefScale(const AnimalGroupClass& g) {
    return g.BreedType != "Dairy" || g.AnimalType == kGrowingFinishing;
}

std::string nightCoolingFor(float minNightTempC) {
    return General::CelsiusToFahrenheit(minNightTempC) >= 68.0f ? "None" : "Yes";
}

float ExpMilkProduction(int16_t L, int32_t& R, int16_t D, int16_t P, bool metric) {
    if (metric) R = basic::CLng(static_cast<double>(R) * static_cast<double>(kLbPerKg));
    float A;
    float k, c, e;
    if (L == 1) {
        A = static_cast<float>((0.01 * R - 20.0) / 2.96);
        k = 0.08f, c = -0.002f, e = -0.001f;
    } else if (L == 2) {
        A = static_cast<float>((0.01 * R + 14.0) / 2.96);
        k = 0.12f, c = -0.004f, e = -0.002f;
    } else {
        A = static_cast<float>((0.01 * R + 14.0) / 2.96);
        k = 0.16f, c = -0.005f, e = -0.002f;
    }
    float yield = 0;
    if (D > 0) {
        double y = std::pow(static_cast<double>(D), static_cast<double>(k)) * A *
                   std::exp(static_cast<double>(c) * D);
        if (P != 0) y *= std::exp(static_cast<double>(e) * P);
        yield = static_cast<float>(y);
    }
    if (metric) yield = static_cast<float>(yield * kKgPerLb);
    return yield;
}

std::span<const UnitRange> unitRanges() {
    return kUnitRanges;
}

const UnitRange* unitRangeOf(std::string_view box) {
    for (const auto& r : kUnitRanges)
        if (box == r.box) return &r;
    return nullptr;
}

}  // namespace vesk::editors
