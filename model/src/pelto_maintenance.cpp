// Maintenance requirements: protein, basal energy by breed and condition, acclimatisation,
// activity, cold and heat stress, and the intake for maintenance and pregnancy.
#include <cmath>
#include <string>
#include <string_view>

#include "basic/VbError.h"
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::sng;

namespace {

// Effective temperature index: T in °C, H relative humidity in %, W wind in m/s, S hours of sun.
double effectiveTemperatureIndex(double t, double h, double w, double sun) {
    return 27.88 - 0.456 * t + 0.010754 * std::pow(t, 2.0) - 0.4905 * h + 0.00088 * std::pow(h, 2.0) +
           1.1507 * w - 0.126447 * std::pow(w, 2.0) + 0.019876 * t * h - 0.046313 * t * w + 0.4167 * sun;
}

struct BreedCoefficients {
    float dry;
    float lact;
};

BreedCoefficients breedCoefficients(std::string_view b) {
    for (std::string_view n : {"Angus", "Charolais", "Chianina", "Galloway", "Hereford", "Limousin",
                               "Longhorn", "Maine Anjou", "Piedmontese", "Pinzgauer", "Polled Hereford",
                               "Red Poll", "Salers", "Shorthorn", "South Devon", "Tarentaise"})
        if (b == n) return {0.070f, 0.084f};
    for (std::string_view n : {"Ayrshire", "Brown Swiss", "Friesian", "Guernsey", "Holstein", "Jersey"})
        if (b == n) return {0.073f, 0.073f};
    for (std::string_view n : {"Braford", "Brangus", "S. Gertudis"})
        if (b == n) return {0.067f, 0.080f};
    for (std::string_view n : {"Brahman", "Canchin", "Gir", "Guzerat", "Nellore", "Sahiwal"})
        if (b == n) return {0.064f, 0.077f};
    for (std::string_view n : {"Braunvieh", "Simmental"})
        if (b == n) return {0.084f, 0.084f};
    if (b == "Gelbvieh") return {0.074f, 0.089f};
    return {0.0f, 0.0f};
}

bool isBosIndicus(std::string_view b) {
    for (std::string_view n :
         {"Braford", "Brahman", "Brangus", "Canchin", "Gir", "Guzerat", "Nellore", "Sahiwal", "S. Gertudis"})
        if (b == n) return true;
    return false;
}

// The age in days as a 16-bit integer, rounded to nearest with ties to even; an age whose day
// count does not fit 16 bits is an overflow, which ends the run as an engine fault.
int ageInDays(float ageMonths) {
    const double days = std::nearbyint(static_cast<double>(ageMonths) * 30.4);
    if (!(days >= -32768.0 && days <= 32767.0))
        throw basic::VbError(basic::vberr::kOverflow, "Pelto.MaintenanceRequirements",
                             "Overflow (age in days)");
    return static_cast<int>(days);
}

}  // namespace

float Pelto::BreedDryNEmMult(std::string_view BreedName) {
    return breedCoefficients(BreedName).dry;
}
float Pelto::BreedLactNEmMult(std::string_view BreedName) {
    return breedCoefficients(BreedName).lact;
}

void Pelto::MaintenanceRequirements(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/,
                                    const ModelEnvironment& Environment, bool Silent) {
    const double windSpeed = engine::keyedValue(Environment, 1, "WindSpeed");
    const double temp = engine::keyedValue(Environment, 3, "Temp");
    const double prevTemp = engine::keyedValue(Environment, 2, "PrevTemp");
    const double rh = engine::keyedValue(Environment, 5, "RH");
    const double prevRh = engine::keyedValue(Environment, 4, "PrevRH");
    const float ws = sng(windSpeed * 1000 / 3600);  // m/s

    // Protein for maintenance.
    const double sbwRead = Group.SBW;
    if (Settings().UseBeefNRC || (s.OptLevelOne && Group.BreedType != "Dairy")) {
        s.UPA = 0;
        s.SPA = 0;
        s.FPN = 0;
        s.MPMaint = sng(3.8 * std::pow(sbwRead, 0.75));
    } else {
        s.UPA = sng(std::pow(sbwRead, 0.5) / 0.67 * 2.75);
        s.SPA = sng(std::pow(sbwRead, 0.6) / 0.67 * 0.2);
        s.FPN = sng(static_cast<double>(s.TotalIDM) * 0.09);
        s.MPMaint = sng(static_cast<double>(s.SPA) + s.UPA + s.FPN);
    }
    if (!Silent) PublishRange(ResultPublisher::MaintenanceRequirements, "UPA", "MPMaint");

    // Breed coefficients.
    s.DryNEmMult = sng(engine::crossbredValue(Group, &Pelto::BreedDryNEmMult));
    s.LactNEmMult = sng(engine::crossbredValue(Group, &Pelto::BreedLactNEmMult));

    // Basal coefficient.
    const std::string& type = Group.AnimalType;
    if (type == "Lactating Dairy Cow" || type == "Lactating Beef Cow") {
        s.a1 = s.LactNEmMult;
    } else if (type == "Dry Cow") {
        s.a1 = s.DryNEmMult;
    } else {
        const double breedFactor = Group.BreedType == "Beef"           ? 1.0
                                   : Group.BreedType == "Beef x Dairy" ? 1.034
                                                                       : 1.068;
        s.a1 = sng(s.DryNEmMult * ((static_cast<double>(Group.CS9) - 1) * 0.05 + 0.8) * breedFactor);
    }
    s.L = 1;
    s.COMP = 1;

    // Acclimatisation to the previous month.
    if (prevTemp > 20)
        s.TpAdj = sng(effectiveTemperatureIndex(prevTemp, prevRh, ws, Group.HoursOfSunlight));
    else
        s.TpAdj = sng(prevTemp);
    const double tp = s.TpAdj;
    s.a2 = sng((88.426 - 0.785 * tp + 0.0116 * std::pow(tp, 2.0) - 77) / 1000);

    // Activity, kcal/d.
    const double fbw = Group.FBW;
    s.STAND = sng(Group.TimeStanding * 0.1 * fbw);
    s.PSCHANGE = sng(Group.BodyPositionChanges * 0.062 * fbw);
    s.FLATDISTANCE = sng(Group.FlatDistanceWalked / 1000.0 * 0.621 * fbw);
    s.SLOPEDDISTANCE = sng(Group.SlopedDistanceWalked / 1000.0 * 6.69 * fbw);
    s.ACT = sng((static_cast<double>(s.PSCHANGE) + s.STAND + s.FLATDISTANCE + s.SLOPEDDISTANCE) / 1000);

    s.NEm_NS = sng(std::pow(sbwRead, 0.75) * (static_cast<double>(s.L) * s.a1 * s.COMP + s.a2) + s.ACT);
    if (!Silent) PublishRange(ResultPublisher::MaintenanceRequirements, "DryNEmMult", "NEm_NS");

    const bool ionophore = Group.Additive == "Implant + Ionophore" || Group.Additive == "Ionophore";
    s.NEmAdditive = (ionophore && !Group.AddedFat) ? 1.12f : 1.0f;
    s.NEm_CS = 1;
    s.NEma = s.TotalNEmConc;
    s.Im_NS = s.NEma > 0 ? sng(static_cast<double>(s.NEm_NS) / (static_cast<double>(s.NEma) * s.NEmAdditive))
                         : 0.0f;
    s.NEga = s.TotalNEgConc;
    const double dmFed = Group.TotalDMFed;
    if (type == "Replacement Heifer" || type == "Growing/Finishing")
        s.NEFP = sng((dmFed - s.Im_NS) * s.NEga);
    else
        s.NEFP = sng((dmFed - s.Im_NS) * s.NEma);

    if (Group.SBW == 0) Group.SBW = 1;
    s.SA = sng(0.09 * std::pow(static_cast<double>(Group.SBW), 0.67));
    s.HE = s.SA > 0 ? sng((static_cast<double>(s.MEI) - s.NEFP) / s.SA) : 0.0f;

    // Cold stress.
    int mud = 0;
    if (Group.HairCoat == "No Mud")
        mud = 1;
    else if (Group.HairCoat == "Some Mud on Lower Body")
        mud = 2;
    else if (Group.HairCoat == "Mud on Lower Body and Sides")
        mud = 3;
    else if (Group.HairCoat == "Heavily Covered with Mud")
        mud = 4;
    s.MudAdj = mud <= 2 ? sng(1 - (mud - 1) * 0.2) : sng(0.8 - (mud - 2) * 0.3);
    if (Group.Hide == "Thin")
        s.HideAdj = 0.8f;
    else if (Group.Hide == "Average")
        s.HideAdj = 1.0f;
    else if (Group.Hide == "Thick")
        s.HideAdj = 1.2f;
    s.EI = sng((7.36 - 0.296 * windSpeed + 2.55 * Group.HairDepth) * s.MudAdj * s.HideAdj);
    const int days = ageInDays(Group.Age);
    const double cs9 = Group.CS9;
    if (days <= 30)
        s.TI = 2.5f;
    else if (days <= 183)
        s.TI = 6.5f;
    else if (days <= 363)
        s.TI = sng(5.1875 + 0.3125 * cs9);
    else
        s.TI = sng(5.25 + 0.75 * cs9);
    s.INSUL = sng(static_cast<double>(s.TI) + s.EI);
    s.LCT = sng(39 - 0.85 * s.HE * s.INSUL);
    if (temp < s.LCT && s.INSUL != 0)
        s.MEcs = sng((s.LCT - temp) * s.SA / s.INSUL);
    else
        s.MEcs = 0;
    s.km = s.TotalMEConc > 0 ? sng(static_cast<double>(s.TotalNEmConc) / s.TotalMEConc) : 0.0f;
    s.NEmcs = sng(static_cast<double>(s.km) * s.MEcs);

    // Heat stress.
    s.CETI = sng(effectiveTemperatureIndex(temp, rh, ws, Group.HoursOfSunlight));
    const std::string& system = Group.BreedingSystem;
    bool indicus = false;
    if (system == "Straightbred")
        indicus = isBosIndicus(Group.Breed);
    else if (system == "2-Way Cross")
        indicus = isBosIndicus(Group.DamBreed) || isBosIndicus(Group.SireBreed);
    else if (system == "3-Way Cross")
        indicus = isBosIndicus(Group.SireBreed) || isBosIndicus(Group.GranddamBreed) ||
                  isBosIndicus(Group.GrandsireBreed);
    s.BosIndicus = indicus;
    if (indicus) {
        if (Group.HeatStress == "None")
            s.NEmhs = 1.0f;
        else if (Group.HeatStress == "Rapid/Shallow")
            s.NEmhs = 1.07f;
        else if (Group.HeatStress == "Open Mouth")
            s.NEmhs = 1.18f;
    } else {
        const double ceti = s.CETI;
        s.NEmhs = Group.Temp > 20 ? sng(1.09857 - 0.01343 * ceti + 0.000457 * std::pow(ceti, 2.0)) : 1.0f;
    }
    if (Group.Temp < 20) s.NEmhs = 1;

    // Totals.
    s.NEMaint = sng((static_cast<double>(s.NEmcs) + s.NEm_NS) * s.NEmhs);
    s.Im = s.NEma > 0 ? sng(static_cast<double>(s.NEMaint) / (static_cast<double>(s.NEma) * s.NEmAdditive))
                      : 0.0f;
    s.Ip = s.TotalMEConc > 0 ? sng(static_cast<double>(s.MEPreg) / s.TotalMEConc) : 0.0f;
    if (s.Ip < 0) s.Ip = 0;
    s.RE = sng((dmFed - s.Im - s.Ip) * s.TotalNEgConc);
    if (Group.BreedType == "Dairy" && Group.DaysPregnant > 190)
        s.RE = sng(s.RE - s.MEPreg * 0.14);
    else
        s.RE = sng(s.RE - s.MEPreg * 0.13);
    s.MEm_WO_Urea = s.km > 0 ? sng(static_cast<double>(s.NEMaint) / s.km) : 0.0f;
    if (Silent) return;
    PublishRange(ResultPublisher::MaintenanceRequirements, "NEmAdditive", "MEm_WO_Urea");
}

}  // namespace vesk
