// Growth requirements: reference and equivalent weights, the gain the retained energy supports,
// energy and protein for gain and for mammogenesis.
#include <cmath>
#include <string>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::sng;

void Pelto::GrowthRequirements(AnimalGroupClass& Group, bool Silent) {
    const std::string& type = Group.AnimalType;
    s.SRW = 478;
    if (type == "Growing/Finishing") {
        const std::string& g = Group.Grade;
        if (g == "27% Body Fat")
            s.SRW = 462;
        else if (g == "25% Body Fat")
            s.SRW = 435;
        else if (g == "22% Body Fat")
            s.SRW = 400;
    }
    s.FSBW = Group.MW;
    s.EQSBW = s.FSBW > 0 ? sng(static_cast<double>(s.SRW) / s.FSBW * Group.SBW) : Group.SBW;

    if (s.RE > 0 && s.EQSBW > 0)
        s.SWG = sng(13.91 * std::pow(static_cast<double>(s.RE), 0.9116) *
                    std::pow(static_cast<double>(s.EQSBW), -0.6837));
    else
        s.SWG = 0;
    if (type != "Replacement Heifer" && type != "Growing/Finishing") s.SWG = s.ADG;

    s.LWG = s.SWG;
    s.EBG = sng(s.SWG * 0.956);
    if (s.EBG < 0) s.EBG = 0;
    s.EQEBW = sng(s.EQSBW * 0.891);
    s.NEGrowth = s.EQEBW > 0 ? sng(0.0635 * std::pow(static_cast<double>(s.EQEBW), 0.75) *
                                   std::pow(static_cast<double>(s.EBG), 1.097))
                             : 0.0f;
    s.MEGrowth =
        s.TotalNEgConc > 0 ? sng(static_cast<double>(s.TotalMEConc) / s.TotalNEgConc * s.NEGrowth) : 0.0f;

    if (Group.BreedType == "Dairy" && (type == "Dry Cow" || type == "Replacement Heifer") &&
        Group.DaysPregnant > 259) {
        // No guard: a diet with no ME or NEg at all is an engine fault, and the run returns "Error".
        s.MEMammogenesis = sng(1 / (static_cast<double>(s.TotalNEgConc) / s.TotalMEConc));
        s.MPMammogenesis = sng(80 / 0.28908);
    } else {
        s.MEMammogenesis = 0;
        s.MPMammogenesis = 0;
    }
    s.MEGrowth = sng(static_cast<double>(s.MEMammogenesis) + s.MEGrowth);

    if (s.SWG != 0) {
        const double swg = s.SWG;
        s.ProteinInGain = sng(swg * (268 - 29.4 * s.NEGrowth / swg) / (swg * 1000) * 100);
    } else {
        s.ProteinInGain = 0;
    }
    if (s.ProteinInGain < 0) s.ProteinInGain = 0;

    s.ProteinInGainToMPg = s.EQSBW >= 478 ? 0.28908f : sng((83.4 - 0.114 * s.EQSBW) / 100);
    if (s.ProteinInGainToMPg < 0) s.ProteinInGainToMPg = 0;

    if (s.ProteinInGainToMPg > 0)
        s.MPGrowth = sng(s.ProteinInGain / 100.0 * (s.LWG * 1000.0) / s.ProteinInGainToMPg);
    else
        s.MPGrowth = 0;
    s.MPGrowth = sng(static_cast<double>(s.MPGrowth) + s.MPMammogenesis);
    if (Silent) return;
    Publish(ResultPublisher::GrowthRequirements);
}

}  // namespace vesk
