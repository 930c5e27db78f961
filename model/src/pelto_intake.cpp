// Predicted dry matter intake by animal type, with its body fat, breed, additive, mud,
// temperature and lactation factors.
#include <cmath>
#include <string>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::sng;

void Pelto::PredictedDMI(AnimalGroupClass& Group, const ModelEnvironment& Environment, bool Silent) {
    const double temp = engine::keyedValue(Environment, 3, "Temp");
    const std::string& type = Group.AnimalType;
    const bool growing = type == "Growing/Finishing";

    s.BFAF = 1;
    if (growing && s.EQSBW > 350) {
        if (s.EQSBW <= 399)
            s.BFAF = 0.97f;
        else if (s.EQSBW <= 449)
            s.BFAF = 0.90f;
        else if (s.EQSBW <= 499)
            s.BFAF = 0.82f;
        else
            s.BFAF = 0.73f;
    }
    s.BI = (Group.Breed == "Holstein" && Group.BreedingSystem == "Straightbred" && growing) ? 1.08f : 1.0f;
    const bool ionophore = Group.Additive == "Implant + Ionophore" || Group.Additive == "Ionophore";
    const float ionophoreAdj = ionophore ? 0.96f : 1.0f;
    if (growing)
        s.ADTV = Group.Additive.find("Implant") != std::string::npos ? 1.0f : 0.94f;
    else
        s.ADTV = 1;
    s.MUD = sng(1 - 0.01 * Group.MudDepth);

    if (Group.StormExposure && temp < 13) {
        s.TEMP1 = 1;
    } else if (temp > 20) {
        const double x = (-0.9708 * s.CETI + 119.62) / 100;
        s.TEMP1 = Group.NightCooling == "None" ? sng(x) : sng((1 - x) * 0.75 + x);
    } else if (temp < -20) {
        s.TEMP1 = 1.16f;
    } else {
        s.TEMP1 = sng(1.0433 - 0.0044 * temp + 0.0001 * std::pow(temp, 2.0));
    }
    s.lag = sng(1 - std::exp(-0.316 * (Group.DaysSinceCalving / 7.0 + 2.36)));
    s.NEm_F = s.TotalNEmConc;
    s.NEm_F_D = s.TotalNEmConc <= 1 ? 0.95f : s.TotalNEmConc;

    const double nem = s.NEm_F;
    if (type == "Lactating Dairy Cow" && (Settings().UseHarwin || Group.BosIndicus)) {
        const double m = Group.MilkProduction > 15 ? 1.7 : 0.0;
        s.PredDMI = sng(std::pow(static_cast<double>(Group.FBW), 0.75) *
                            (0.1462 * nem - 0.0517 * std::pow(nem, 2.0) - 0.0074) +
                        (0.15 * Group.MilkFat + 0.4) * 0.305 * s.MilkYield + m);
    } else if (type == "Lactating Beef Cow") {
        const double late = Group.DaysPregnant < 259 ? 0.0384 : 0.04631;
        const double b =
            std::pow(static_cast<double>(Group.SBW), 0.75) * (0.04997 * std::pow(nem, 2.0) + late);
        s.PredDMI = sng(b / s.NEm_F_D * s.TEMP1 * s.MUD + s.MilkYield * 0.2);
    } else if (growing || type == "Replacement Heifer") {
        const double c = Group.Age > 12 ? 0.2435 * nem - 0.0466 * std::pow(nem, 2.0) - 0.0869
                                        : 0.2435 * nem - 0.0466 * std::pow(nem, 2.0) - 0.1128;
        // A conceptus heavier than the animal leaves no real power: the run fails as arithmetic.
        s.PredDMI = sng(std::pow(static_cast<double>(Group.SBW) - Group.CW, 0.75) * c / s.NEm_F_D * s.BFAF *
                        s.BI * s.ADTV * s.TEMP1 * s.MUD);
        if (Group.DaysPregnant > 259) s.PredDMI = sng(s.PredDMI * 0.8);
    } else if (type == "Lactating Dairy Cow") {
        s.PredDMI = sng(((0.15 * Group.MilkFat + 0.4) * 0.305 * s.MilkYield + Group.FBW * 0.0185) * s.TEMP1 *
                        s.MUD * s.lag);
    } else if (type == "Dry Cow") {
        const double p = Group.DaysPregnant > 259 ? 0.8 : 1.0;
        s.PredDMI = sng(Group.SBW * 0.02 * s.TEMP1 * s.MUD * p);
    }
    s.PredDMI = sng(static_cast<double>(s.PredDMI) * ionophoreAdj);
    if (Silent) return;
    Publish(ResultPublisher::PredictedDMI);
}

}  // namespace vesk
