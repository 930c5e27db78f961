#pragma once

// The rules of an animal group's inputs that both group editors share: the fixed lists, the
// corrections a record gets when it is shown, the activity defaults, the lactation curve and
// the display conversions. Headless; the screens only show what these say.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/AnimalGroupClass.h"

namespace vesk::editors {

// The five animal types, in the order of every list.
inline constexpr std::array<const char*, 5> kAnimalTypes = {
    "Lactating Beef Cow", "Growing/Finishing", "Lactating Dairy Cow", "Dry Cow", "Replacement Heifer"};
inline constexpr const char* kLactatingBeefCow = "Lactating Beef Cow";
inline constexpr const char* kGrowingFinishing = "Growing/Finishing";
inline constexpr const char* kLactatingDairyCow = "Lactating Dairy Cow";
inline constexpr const char* kDryCow = "Dry Cow";
inline constexpr const char* kReplacementHeifer = "Replacement Heifer";

// The 29 breed names in list order ("Brown Swiss" before "Brahman").
extern const std::array<const char*, 29> kBreedNames;

inline constexpr std::array<const char*, 3> kBreedingSystems = {"Straightbred", "2-Way Cross", "3-Way Cross"};

// Grades: the stored short texts and the marbling texts shown for them, by position.
inline constexpr std::array<const char*, 4> kGradeShort = {"22% Body Fat", "25% Body Fat", "27% Body Fat",
                                                           "28% Body Fat"};
inline constexpr std::array<const char*, 4> kGradeLong = {
    "Devoid of Marbling, 22% Body Fat", "Traces of Marbling, 25% Body Fat", "Slight Marbling, 27% Body Fat",
    "Small Marbling, 28% Body Fat"};
// The position of a stored grade, short or long text (0 for any other text).
int gradePosition(std::string_view grade);

inline constexpr std::array<const char*, 3> kHides = {"Thin", "Average", "Thick"};
inline constexpr std::array<const char*, 4> kHairCoats = {"No Mud", "Some Mud on Lower Body",
                                                          "Mud on Lower Body and Sides", "Heavily Covered with Mud"};
inline constexpr std::array<const char*, 3> kHeatStress = {"None", "Rapid/Shallow", "Open Mouth"};

// What the description page shows and corrects for an animal type.
struct AnimalTypeRules {
    std::vector<std::string> sexes;
    std::vector<std::string> breedTypes;
    float maxAge = 150;
    bool reproductiveShown = true;
    // Days since calving and lactation number take input.
    bool calvingEnabled = true;
};
AnimalTypeRules rulesForAnimalType(std::string_view animalType);

// Brings a record into line with its type as the description page does when it shows it: the
// sex, the age limit, the breed type and a replacement heifer's calving fields.
void applyAnimalTypeCorrections(AnimalGroupClass& group);

// The production page's corrections: relative milk production outside 1..9 becomes 5; a
// replacement heifer has no milk; a growing group graded "Replacement Heifer" becomes 28 %.
void applyProductionCorrections(AnimalGroupClass& group);

// Additive entries of a type; with the last row of the table (no ionophore) the record's
// additive becomes "None".
std::vector<std::string> additivesFor(std::string_view animalType, bool ionoForAll);

// Activities: two parallel lists of seven; a text in neither list is position 0.
extern const std::array<const char*, 7> kDairyActivities;
extern const std::array<const char*, 7> kBeefActivities;
struct ActivityDefaults {
    float timeStanding = 0;
    float positionChanges = 0;
    float flatDistance = 0;    // m
    float slopedDistance = 0;  // m
};
int activityPosition(std::string_view activity);
bool usesDairyActivities(const AnimalGroupClass& group);
std::span<const char* const> activityList(const AnimalGroupClass& group);
// Position outside 0..6: all 0.
ActivityDefaults activityDefaults(int position);

// The breed lists a breeding system shows: caption and the field each shows (nullptr unused).
struct BreedListSlot {
    const char* caption = nullptr;
    std::string AnimalGroupClass::* field = nullptr;
};
// nullopt for a text that is no breeding system.
std::optional<std::array<BreedListSlot, 3>> breedListsFor(std::string_view breedingSystem);

// Condition scores: the record keeps both scales in step.
float cs9FromCs5(float cs5);
float cs5FromCs9(float cs9);
// The beef (1-9) scale is shown unless the group is of dairy breed and not growing.
bool showsBeefScale(const AnimalGroupClass& group);

// "None" when the minimum night temperature is 68 F or warmer, else "Yes".
std::string nightCoolingFor(float minNightTempC);

// Expected daily milk from the lactation curve (Wood's form, in pounds). In metric display the
// rolling herd average is first turned into whole pounds, in place, and the yield returned in kg.
float ExpMilkProduction(int16_t lactationNumber, int32_t& rollingHerdAverage, int16_t daysSinceCalving,
                        int16_t daysPregnant, bool metricUnits);

// Display factors held in single precision, and their double-precision reciprocals.
inline constexpr float kLbPerKg = 2.20462f;
inline constexpr float kCwtFactor = 45.3592f;
inline constexpr float kMphPerKph = 0.62137f;
inline constexpr float kInPerCm = 0.3937f;
inline constexpr float kFtPerM = 3.280839f;
inline constexpr double kKgPerLb = 1.0 / 2.20462;
inline constexpr double kKphPerMph = 1.0 / 0.62137;
inline constexpr double kCmPerIn = 1.0 / 0.3937;
inline constexpr double kMPerFt = 1.0 / 3.280839;
inline constexpr double kLitrePriceFactor = 1.0 / 45.3592;

// Units and range of the sixteen boxes that follow the unit system.
struct UnitRange {
    const char* box;
    const char* metricUnit;
    float metricMin, metricMax;
    const char* englishUnit;
    float englishMin, englishMax;
};
std::span<const UnitRange> unitRanges();
const UnitRange* unitRangeOf(std::string_view box);

// The inclusive range a number is checked against, in the units it is shown in.
struct FieldRange {
    float lowest, highest;
};
// A group's head count and days on feed, on Simulation Parameters and in the all-inputs table alike:
// a group has at least one head and one day on feed.
inline constexpr FieldRange kNumberInGroupRange{1, 5000};
inline constexpr FieldRange kDaysToFeedRange{1, 365};

}  // namespace vesk::editors
