#include <array>
#include <cmath>

#include "basic/NumberText.h"
#include "editors/GroupPages.h"
#include "editors/GroupRules.h"
#include "editors/InputsPresenter.h"
#include "grid/EntryRefusals.h"
#include "InputsInternal.h"
#include "simulation/Helpers.h"
#include "simulation/Units.h"

namespace vesk::editors {

namespace {

using G = AnimalGroupClass;

enum class Unit { None, Weight, Daily, Yearly, MilkPrice, Depth, Distance, Temp };
enum class Kind { Text, Integer, Number, Whole, Boolean, Special };

struct GroupCol {
    const char* name;
    Unit unit;
    Kind kind;
    const char* format;
    float G::*number = nullptr;
    int16_t G::*whole = nullptr;
    std::string G::*text = nullptr;
    bool G::*flag = nullptr;
    // The group screen's box of the same field, whose range the column takes.
    const char* box = nullptr;
};

constexpr GroupCol T(const char* n, std::string G::*f) { return {n, Unit::None, Kind::Text, "", nullptr, nullptr, f}; }
constexpr GroupCol N(const char* n, Unit u, const char* fmt, float G::*f) { return {n, u, Kind::Number, fmt, f}; }
constexpr GroupCol W(const char* n, int16_t G::*f) { return {n, Unit::None, Kind::Whole, "0", nullptr, f}; }
constexpr GroupCol I(const char* n, int16_t G::*f) { return {n, Unit::None, Kind::Integer, "", nullptr, f}; }
constexpr GroupCol B(const char* n, bool G::*f) { return {n, Unit::None, Kind::Boolean, "", nullptr, nullptr, nullptr, f}; }
constexpr GroupCol S(const char* n, Unit u) { return {n, u, Kind::Special, ""}; }
constexpr GroupCol boxed(GroupCol c, const char* box) {
    c.box = box;
    return c;
}

constexpr std::array<GroupCol, kInputsGroupCols> kGroupCols{{
    T("Group Name", &G::Name),
    I("Number In Group", &G::NumberInGroup),
    I("Days to Feed", &G::DaysToFeed),
    T("Animal Type", &G::AnimalType),
    N("Age (mon)", Unit::None, "0", &G::Age),
    T("Sex", &G::Sex),
    boxed(N("Shrunk Body Weight", Unit::Weight, "0", &G::SBW), "txtBodyWeight"),
    T("Breed Type", &G::BreedType),
    T("Breed", &G::Breed),
    T("Breeding System", &G::BreedingSystem),
    boxed(W("Days Pregnant", &G::DaysPregnant), "txtDaysPregnant"),
    boxed(W("Days Since Calving", &G::DaysSinceCalving), "txtDaysSinceCalving"),
    boxed(N("Lactation #", Unit::None, "0", &G::LactationNumber), "txtLactationNumber"),
    boxed(N("Calving Interval (mon)", Unit::None, "0.00", &G::CalvingInterval), "txtCalvingInterval"),
    boxed(N("CBW", Unit::Weight, "0", &G::CBW), "txtExpectedCBW"),
    boxed(N("Age At First Calving (mon)", Unit::None, "0", &G::AgeAtFirstCalving), "txtAgeAtFirstCalving"),
    S("Grading System", Unit::None),
    boxed(N("MW", Unit::Weight, "0", &G::MW), "txtMW"),
    boxed(N("Rolling Herd Average", Unit::Yearly, "0", &G::RollingHerdAverage), "txtRollingHerdAverage"),
    S("Milk Production", Unit::Daily),
    boxed(N("Milk Fat (%)", Unit::None, "0.0", &G::MilkFat), "txtMilkFat"),
    boxed(N("Milk True Protein (%)", Unit::None, "0.0", &G::MilkProtein), "txtMilkProtein"),
    boxed(N("Milk Price", Unit::MilkPrice, "0.00", &G::MilkPrice), "txtMilkPrice"),
    N("C. Score (1-5)", Unit::None, "0.0", &G::CS5),
    N("C. Score (1-9)", Unit::None, "0.0", &G::CS9),
    T("Sire Breed", &G::SireBreed),
    T("Dam Breed", &G::DamBreed),
    T("Grandsire Breed", &G::GrandsireBreed),
    T("Granddam Breed", &G::GranddamBreed),
    T("Additive", &G::Additive),
    B("Added Fat?", &G::AddedFat),
    boxed(N("Prev. Temp.", Unit::Temp, "0.0", &G::PrevTemp), "txtPrevTemp"),
    boxed(N("Prev. Rel. Humidity (%)", Unit::None, "0.0", &G::PrevRH), "txtPrevRH"),
    boxed(N("Current Temp.", Unit::Temp, "0.0", &G::Temp), "txtTemp"),
    boxed(N("Current Rel. Humidity (%)", Unit::None, "0.0", &G::RH), "txtRH"),
    boxed(N("Hours In Sunlight", Unit::None, "0", &G::HoursOfSunlight), "txtHoursOfSunlight"),
    B("Storm Exposure", &G::StormExposure),
    boxed(N("Hair Depth", Unit::Depth, "0.00", &G::HairDepth), "txtHairDepth"),
    boxed(N("Mud Depth", Unit::Depth, "0.00", &G::MudDepth), "txtMudDepth"),
    T("Hide", &G::Hide),
    T("Hair Coat", &G::HairCoat),
    T("Cattle Panting", &G::HeatStress),
    boxed(N("Minimum Night Temperature", Unit::Temp, "0.0", &G::MinNightTemp), "txtMinNightTemp"),
    T("Activity", &G::Activity),
    boxed(N("Time Standing (Hours)", Unit::None, "0", &G::TimeStanding), "txtTimeStanding"),
    boxed(W("Num. Body Pos. Changes", &G::BodyPositionChanges), "txtBodyPositionChanges"),
    boxed(N("Flat Distance", Unit::Distance, "0", &G::FlatDistanceWalked), "txtFlatDistance"),
    boxed(N("Sloped Distance", Unit::Distance, "0", &G::SlopedDistanceWalked), "txtSlopedDistance"),
}};

const char* suffix(Unit u, bool metric) {
    switch (u) {
        case Unit::None: return "";
        case Unit::Weight: return metric ? " (kg)" : " (lb)";
        case Unit::Daily: return metric ? " (kg/d)" : " (lb/d)";
        case Unit::Yearly: return metric ? " (kg/yr)" : " (lb/yr)";
        case Unit::MilkPrice: return metric ? " ($/L)" : " ($/cwt)";
        case Unit::Depth: return metric ? " (cm)" : " (in)";
        case Unit::Distance: return metric ? " (m)" : " (ft)";
        case Unit::Temp: return metric ? " (deg C)" : " (deg F)";
    }
    return "";
}

// Stored value -> shown value, in single precision so the box shows the figure the reports print.
float toShown(Unit u, float v, bool metric) {
    if (metric) return v;
    switch (u) {
        case Unit::Weight:
        case Unit::Daily:
        case Unit::Yearly: return v * kLbPerKg;
        case Unit::MilkPrice: return v * kCwtFactor;
        case Unit::Depth: return v * kInPerCm;
        case Unit::Distance: return v * kFtPerM;
        case Unit::Temp: return General::CelsiusToFahrenheit(v);
        case Unit::None: break;
    }
    return v;
}

// Shown value -> stored value through the exact reciprocals.
float fromShown(Unit u, double x, bool metric) {
    if (metric) return static_cast<float>(x);
    switch (u) {
        case Unit::Weight:
        case Unit::Daily:
        case Unit::Yearly: return static_cast<float>(x * kKgPerLb);
        case Unit::MilkPrice: return static_cast<float>(x * kLitrePriceFactor);
        case Unit::Depth: return static_cast<float>(x * kCmPerIn);
        case Unit::Distance: return static_cast<float>(x * kMPerFt);
        case Unit::Temp: return General::FahrenheitToCelsius(static_cast<float>(x));
        case Unit::None: break;
    }
    return static_cast<float>(x);
}

bool isCross(const std::string& system) { return system == "2-Way Cross" || system == "3-Way Cross"; }

// Whether a column does not apply to a group ("N/A" shown).
bool notApplicable(int col, const G& g) {
    const std::string& t = g.AnimalType;
    const std::string& b = g.BreedingSystem;
    const bool dairyMilk = t == kLactatingDairyCow || t == kReplacementHeifer;
    switch (col) {
        case 10: case 11: case 12: case 13: case 14: case 15: return t == kGrowingFinishing;
        case 16: return t != kGrowingFinishing;
        case 18: return t != kLactatingDairyCow;
        case 19: return !dairyMilk && t != kLactatingBeefCow;
        case 20: case 21: case 22: return !dairyMilk;
        case 25: return !isCross(b);
        case 26: return b != "2-Way Cross";
        case 27: case 28: return b != "3-Way Cross";
        default: return false;
    }
}

// The long grade text of a stored grade (a record holding the long text already shows it);
// nullopt for a grade outside the table.
std::optional<std::string> longGrade(const std::string& grade) {
    for (size_t i = 0; i < kGradeShort.size(); ++i)
        if (grade == kGradeShort[i] || grade == kGradeLong[i]) return std::string(kGradeLong[i]);
    if (grade == kReplacementHeifer) return grade;
    return std::nullopt;
}

std::string fmt(float v, const char* pattern, const ProgramSettings& s) { return General::FormatValue(v, pattern, s); }

// A number the group holds, in the units shown: in the column's format where that is the number held
// (read back into the group's units as a cell typed is), else with every decimal it has, as the
// group screen's box shows it.
std::string heldText(float held, Unit unit, const char* format, bool metric, const ProgramSettings& s) {
    const float shown = toShown(unit, held, metric);
    const std::string text = fmt(shown, format, s);
    const auto back = readInputsNumber(text, s);
    return back && fromShown(unit, *back, metric) == held ? text : fmt(shown, "", s);
}

}  // namespace

std::optional<double> readInputsNumber(std::string_view text, const ProgramSettings& settings) {
    double v = 0;
    if (grid::readTypedNumber(text, settings.europe(), v) != grid::TypedNumber::Number) return std::nullopt;
    return v;
}

std::optional<std::string> groupCellShown(int col, double x, std::string_view animalType, const ProgramSettings& s) {
    const char* format = "0.00";  // a feed's quantity
    if (col == 19) {
        format = animalType == kLactatingBeefCow ? "0" : "0.0";
    } else if (col < kInputsGroupCols) {
        const GroupCol& c = kGroupCols.at(static_cast<size_t>(col));
        if (c.kind == Kind::Integer || c.kind == Kind::Whole) {
            // Rounded as it is kept.
            if (!(std::abs(x) < 32767.5)) return std::nullopt;
            return General::FormatValue(static_cast<int>(basic::CInt(x)), "0", s);
        }
        if (c.kind != Kind::Number) return std::nullopt;
        format = c.format;
    }
    // The write-back reads the cell: where the format would round the number, it shows whole.
    const std::string shown = General::FormatValue(x, format, s);
    const auto back = readInputsNumber(shown, s);
    return back && static_cast<float>(*back) == static_cast<float>(x) ? shown : General::FormatValue(x, "", s);
}

std::string inputsGroupHeader(int col, bool metric) {
    const GroupCol& c = kGroupCols.at(static_cast<size_t>(col));
    return std::string(c.name) + suffix(c.unit, metric);
}

// The text of one group cell 0-47 as the fill writes it; nullopt leaves the cell as it was.
std::optional<std::string> groupCellText(int col, const G& g, bool metric, const ProgramSettings& s) {
    if (notApplicable(col, g)) return std::string(kNotApplicable);
    const GroupCol& c = kGroupCols.at(static_cast<size_t>(col));
    switch (col) {
        case 12:
            if (g.AnimalType == kReplacementHeifer) return std::string("0");
            break;
        case 16: return longGrade(g.Grade);
        case 19:
            if (g.AnimalType == kLactatingBeefCow) return heldText(g.RelativeMilkProduction, Unit::None, "0", metric, s);
            return heldText(g.MilkProduction, Unit::Daily, "0.0", metric, s);
        default: break;
    }
    switch (c.kind) {
        case Kind::Text: return g.*c.text;
        case Kind::Integer: return std::to_string(g.*c.whole);
        case Kind::Whole: return fmt(static_cast<float>(g.*c.whole), c.format, s);
        case Kind::Number: return heldText(g.*c.number, c.unit, c.format, metric, s);
        case Kind::Boolean: return std::string(basic::flagText(g.*c.flag));
        case Kind::Special: break;
    }
    return std::nullopt;
}

std::string groupQuantityText(const G& g, const FeedClass& feed, bool metric, bool dryMatter,
                              const ProgramSettings& s) {
    const float* q = g.QtyFed.find(feed.FeedName);
    const float dm = q ? *q : 0.0f;
    float shown = dm;
    if (!dryMatter) {
        // A feed without dry matter has no as-fed quantity to show or to type.
        if (feed.DM <= 0) return kNotApplicable;
        shown = dm / (feed.DM / 100.0f);
    }
    return fmt(toShown(Unit::Daily, shown, metric), "0.00", s);
}

bool takeGroupCell(int col, G& g, const std::string& text, bool metric, const ProgramSettings& s) {
    const GroupCol& c = kGroupCols.at(static_cast<size_t>(col));
    if (col == 16) {
        if (g.AnimalType != kGrowingFinishing) {
            g.Grade = text;
            return true;
        }
        for (const char* pct : {"22%", "25%", "27%", "28%"})
            if (text.find(pct) != std::string::npos) {
                g.Grade = std::string(pct) + " Body Fat";
                return true;
            }
        g.Grade = kReplacementHeifer;
        return true;
    }
    if (col >= 25 && col <= 28) {
        if (notApplicable(col, g)) return true;  // the breeding system keeps this breed out
        g.*c.text = text;
        return true;
    }
    if (c.kind == Kind::Text) {
        g.*c.text = text;
        return true;
    }
    if (c.kind == Kind::Boolean) {
        if (text != "True" && text != "False") return false;
        g.*c.flag = text == "True";
        return true;
    }
    const auto x = readInputsNumber(text, s);
    if (!x) return false;
    if (col == 19) {
        if (g.AnimalType == kLactatingBeefCow)
            g.RelativeMilkProduction = static_cast<float>(*x);
        else
            g.MilkProduction = fromShown(Unit::Daily, *x, metric);
        return true;
    }
    if (c.kind == Kind::Integer || c.kind == Kind::Whole) {
        if (!(std::abs(*x) < 32767.5)) return false;
        g.*c.whole = basic::CInt(*x);
        return true;
    }
    g.*c.number = fromShown(c.unit, *x, metric);
    if (c.number == &G::SBW) g.FBW = units::fullBodyWeight(g.SBW);
    return true;
}

InputsRange inputsGroupRange(int col, bool metric, std::string_view animalType) {
    // The feed quantities, 22.68 kg/d or 50 lb/d.
    if (col >= kInputsGroupCols) return {0, metric ? 22.68f : 50.0f};
    // Every other column takes what the box of its field takes, so a box shows whatever its column
    // took.
    switch (col) {
        case 1: return kNumberInGroupRange;
        case 2: return kDaysToFeedRange;
        case 4: return {0, rulesForAnimalType(animalType).maxAge};
        case 19:
            return groupBoxRange(
                animalType == kLactatingBeefCow ? "txtRelativeMilkProduction" : "txtMilkProduction", metric);
        case 23: return {1, 5};
        case 24: return {1, 9};
        default: break;
    }
    const char* box = kGroupCols.at(static_cast<size_t>(col)).box;
    return box != nullptr ? groupBoxRange(box, metric) : InputsRange{0, 0};
}

bool inputsWholeColumn(int col) {
    if (col < 0 || col >= kInputsGroupCols) return false;
    const Kind k = kGroupCols.at(static_cast<size_t>(col)).kind;
    return k == Kind::Integer || k == Kind::Whole;
}

}  // namespace vesk::editors
