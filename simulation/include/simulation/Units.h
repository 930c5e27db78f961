#pragma once

namespace vesk::units {

// Records hold metric values on a dry-matter basis; screens and reports convert for display.
inline constexpr double kPoundsPerKilogram = 2.20462;
inline constexpr double kMegajoulesPerMegacalorie = 4.1868;
inline constexpr double kMphPerKph = 0.62137;
inline constexpr double kInchesPerCentimetre = 0.3937;
inline constexpr double kFeetPerMetre = 3.280839;
// A price per metric ton times this is the price per short ton.
inline constexpr double kShortTonsPerMetricTon = 0.90718;
// A milk price per kilogram divided by this is the price per hundredweight.
inline constexpr double kMilkPriceCwtDivisor = 0.022046244201837775;
// Full body weight from shrunk body weight: FBW = SBW / kShrink.
inline constexpr double kShrink = 0.96;
// The full body weight kept with a shrunk one, wherever a shrunk weight is set: the engine reads both.
inline float fullBodyWeight(float sbw) {
    return static_cast<float>(static_cast<double>(sbw) / kShrink);
}

// kg <-> lb when English units are shown.
inline double weightToDisplay(double kg, bool metric) {
    return metric ? kg : kg * kPoundsPerKilogram;
}
inline double weightFromDisplay(double shown, bool metric) {
    return metric ? shown : shown / kPoundsPerKilogram;
}
// Mcal <-> MJ when joules are shown.
inline double energyToDisplay(double mcal, bool calories) {
    return calories ? mcal : mcal * kMegajoulesPerMegacalorie;
}
inline double energyFromDisplay(double shown, bool calories) {
    return calories ? shown : shown / kMegajoulesPerMegacalorie;
}
// km/h <-> mph.
inline double speedToDisplay(double kph, bool metric) {
    return metric ? kph : kph * kMphPerKph;
}
inline double speedFromDisplay(double shown, bool metric) {
    return metric ? shown : shown / kMphPerKph;
}
// cm <-> in.
inline double depthToDisplay(double cm, bool metric) {
    return metric ? cm : cm * kInchesPerCentimetre;
}
inline double depthFromDisplay(double shown, bool metric) {
    return metric ? shown : shown / kInchesPerCentimetre;
}
// m <-> ft.
inline double distanceToDisplay(double m, bool metric) {
    return metric ? m : m * kFeetPerMetre;
}
inline double distanceFromDisplay(double shown, bool metric) {
    return metric ? shown : shown / kFeetPerMetre;
}
// Dry-matter quantity <-> as-fed quantity for a feed of dm % dry matter (as fed = DM qty / (dm / 100)).
// A feed without dry matter has no as-fed quantity: 0 is returned rather than a division by zero.
inline double quantityToDisplay(double dryMatter, double dmPercent, bool dryMatterBasis) {
    if (dryMatterBasis) return dryMatter;
    return dmPercent > 0 ? dryMatter / (dmPercent / 100.0) : 0.0;
}
inline double quantityFromDisplay(double shown, double dmPercent, bool dryMatterBasis) {
    return dryMatterBasis ? shown : shown * (dmPercent / 100.0);
}
// Milk price per kg <-> per hundredweight.
inline double milkPriceToDisplay(double perKg, bool metric) {
    return metric ? perKg : perKg / kMilkPriceCwtDivisor;
}
inline double milkPriceFromDisplay(double shown, bool metric) {
    return metric ? shown : shown * kMilkPriceCwtDivisor;
}

}  // namespace vesk::units
