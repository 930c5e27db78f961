// Level 1 feed energy and protein: TDN from composition (or the Ostrel equations), discounted
// for intake above maintenance, DE, ME and NE, MP from TDN-driven microbial yield plus escaping
// feed protein, and a simple ruminal nitrogen balance.
#include <cmath>
#include <string>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::netEnergyGain;
using engine::netEnergyMaintenance;
using engine::sng;

namespace {

struct DiscountCoefficients {
    double a0, a1, a2, a3, a4;
};

DiscountCoefficients discountCoefficients(bool lactatingDairy, bool forage, float sbw) {
    if (lactatingDairy)
        return forage ? DiscountCoefficients{0.209, -20.37, 0.249, 0.398, -0.0036}
                      : DiscountCoefficients{0.1, -4.853, 0.06, 0.122, -0.0005};
    if (forage)
        return sbw > 250 ? DiscountCoefficients{0.118, -15.809, 0.195, 0.298, -0.0025}
                         : DiscountCoefficients{0.15, -17.371, 0.21, 0.341, -0.0031};
    return sbw > 250 ? DiscountCoefficients{0.086, -4.653, 0.055, 0.101, -0.0001}
                     : DiscountCoefficients{0.073, -4.051, 0.05, 0.093, -0.0002};
}

}  // namespace

void Pelto::EnergyLevel1(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/, bool Silent) {
    const int n = s.NumFeeds;
    for (auto* a : {&s.TDN_x, &s.DiscTDN_x, &s.DE_x, &s.MEng_x, &s.MEng_Conc_x, &s.NEl_Conc_x, &s.NEm_Conc_x,
                    &s.NEg_Conc_x, &s.NEl_x, &s.NEg_x, &s.NEm_x, &s.MP_x})
        a->redim(1, n);
    s.TotalTDN = s.TotalDiscTDN = s.TotalDE = 0;
    s.MEI = s.TotalNEmConc = s.TotalNEgConc = s.TotalNElConc = 0;
    s.TotalDietMP = s.DietUIP = s.MPFromBact = s.MPFromUndigFeed = 0;

    const std::string& type = Group.AnimalType;
    const bool lactatingDairy = type == "Lactating Dairy Cow";
    const bool dairyME = (type == "Dry Cow" || lactatingDairy) && Group.BreedType == "Dairy";
    const bool lactating = lactatingDairy || type == "Lactating Beef Cow";
    const bool ostrel = Settings().UseOstrelTDN;
    const double dmFed = Group.TotalDMFed;

    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        const double q = QtyAt(i);
        const double cp = f.CP;

        s.ADICP = sng(f.ADFIP / 100.0 * cp);
        s.NDICP = sng(f.NDFIP / 100.0 * cp);
        if (f.Forage > 50) {
            s.ADICPAdj = sng(0.7 * s.ADICP);
            s.CPDigCoef = sng(std::exp(-0.012 * f.ADFIP));
        } else {
            s.ADICPAdj = sng(0.4 * s.ADICP);
            s.CPDigCoef = sng(1 - 0.004 * f.ADFIP);
        }
        s.NDFn = sng(static_cast<double>(f.NDF) - s.NDICP + s.ADICPAdj);
        s.LigninDM = sng(f.Lignin / 100.0 * f.NDF);
        s.IntakeLevel = s.Im > 0 ? sng(dmFed / s.Im - 1) : 0.0f;

        const bool forageRows = f.Forage >= 50;
        const double b0 = forageRows ? 0 : -0.07, b1 = forageRows ? 0 : 0.01;
        const double b2 = forageRows ? 0 : 0.17, b3 = forageRows ? 0 : 0.09;
        const double uip = f.UIP1X;
        const double level = s.IntakeLevel;
        s.UIPAdj = sng((1 + b1) * uip + (b0 + 0.167) + (b2 + 4.3) * level + (b3 - 0.032) * uip * level);
        s.DietUIP = sng(static_cast<double>(s.DietUIP) + static_cast<double>(s.UIPAdj) * q);

        const double fat = f.Fat, ash = f.Ash;
        if (f.Category == "By-Product Feed" && s.NDFn <= 0) {
            s.TDN_x[i] = sng(2.7 * (fat - 1) + s.CPDigCoef * cp + 0.98 * (100 - cp - ash - fat) - 7);
        } else {
            if (s.NDFn <= 0) s.NDFn = 0.00001f;
            const double ndfn = s.NDFn, lig = s.LigninDM;
            s.TDN_x[i] = sng(0.75 * (ndfn - lig) * (1 - std::pow(lig / ndfn, 0.667)) +
                             0.98 * (100 - ndfn - cp - ash - fat + s.ADICPAdj) + s.CPDigCoef * cp +
                             2.7 * (fat - 1) - 7);
        }
        if (ostrel) {
            // A feed with no nitrogen-corrected NDF gets the same small positive NDF as above.
            if (s.NDFn <= 0) s.NDFn = 0.00001f;
            const double ndfn = s.NDFn, lig = s.LigninDM;
            const double tdFA = 0.8596 * fat - (lactating ? 0.21 : 0.18);
            const double tdCP = 0.7845 * cp - (lactating ? 0.97 : 1.61);
            const double tdNFC = 0.9507 * (100 - ndfn - cp - ash - fat) - (lactating ? 5.72 : 5.11);
            const double tdNDF = (lactating ? 0.67 : 0.835) * (ndfn - lig) * (1 - std::pow(lig / ndfn, 0.85));
            s.TDN_x[i] = sng(tdNFC + tdCP + tdNDF + 2.25 * tdFA);
        }
        if (s.TDN_x[i] < 0) s.TDN_x[i] = 0;
        const double tdn = s.TDN_x[i];

        if (ostrel) {
            s.TDNDisc = 0;
            s.DiscTDN_x[i] = s.TDN_x[i];
        } else {
            const DiscountCoefficients c = discountCoefficients(lactatingDairy, forageRows, Group.SBW);
            const double ndf = f.NDF;
            s.TDNDisc =
                tdn > 0 ? sng(c.a0 + level * (c.a1 + c.a2 * tdn + c.a3 * ndf + c.a4 * tdn * ndf)) : 0.0f;
            s.DiscTDN_x[i] = sng((1 - s.TDNDisc / 100.0) * tdn);
        }
        const double disc = s.DiscTDN_x[i];
        s.DE_x[i] = sng(disc / 100 * 4.409);
        s.TotalTDN = sng(s.TotalTDN + q * tdn);
        s.TotalDiscTDN = sng(s.TotalDiscTDN + q * disc);
        s.TotalDE = sng(s.TotalDE + q * s.DE_x[i]);

        const double de = s.DE_x[i];
        s.MEng_x[i] = dairyME ? sng((1.01 * de - 0.45) * q) : sng(0.82 * de * q);
        s.MEI = sng(static_cast<double>(s.MEI) + s.MEng_x[i]);
        if (q > 0) {
            s.MEng_Conc_x[i] = sng(s.MEng_x[i] / q);
            if (s.MEng_Conc_x[i] < 0) s.MEng_Conc_x[i] = 0;
        } else {
            s.MEng_Conc_x[i] = 0;
        }
        s.NEl_Conc_x[i] = sng(0.644 * s.MEng_Conc_x[i]);
        if (s.NEl_Conc_x[i] < 0) s.NEl_Conc_x[i] = 0;
        if (lactatingDairy && Group.BreedType == "Dairy") {
            s.NEm_Conc_x[i] = s.NEl_Conc_x[i];
        } else if (s.MEng_Conc_x[i] != 0) {
            const double m = s.MEng_Conc_x[i];
            s.NEm_Conc_x[i] = sng(netEnergyMaintenance(m));
            if (s.NEm_Conc_x[i] < 0) s.NEm_Conc_x[i] = 0;
            s.NEg_Conc_x[i] = sng(netEnergyGain(m));
            if (s.NEg_Conc_x[i] < 0) s.NEg_Conc_x[i] = 0;
        }
        s.NEl_x[i] = sng(q * s.NEl_Conc_x[i]);
        s.NEg_x[i] = sng(q * s.NEg_Conc_x[i]);
        s.NEm_x[i] = sng(q * s.NEm_Conc_x[i]);

        s.DieteNDF = dmFed > 0 ? sng(static_cast<double>(s.TotaleNDF) / dmFed * 100) : 0.0f;
        s.eNDFAdj = s.DieteNDF >= 20 ? 1.0f : sng(1 - 0.025 * (20.0 - s.DieteNDF));

        const double micro = static_cast<double>(s.eNDFAdj) * 0.64 * 0.13 * 1000 * q * disc / 100;
        const double escaping = 0.8 * 1000 * q * s.UIPAdj / 100 * cp / 100;
        s.MP_x[i] = sng(micro + escaping);
        s.MPFromBact = sng(s.MPFromBact + micro);
        s.MPFromUndigFeed = sng(s.MPFromUndigFeed + escaping);
        s.TotalDietMP = sng(static_cast<double>(s.TotalDietMP) + s.MP_x[i]);
    }

    if (dmFed > 0) {
        s.TotalTDN = sng(s.TotalTDN / dmFed);
        s.TotalDiscTDN = sng(s.TotalDiscTDN / dmFed);
        s.TotalDE = sng(s.TotalDE / dmFed);
        s.DietUIP = sng(s.DietUIP / dmFed);
        s.TotalDIP = sng((100.0 - s.DietUIP) / 100.0);
        s.TotalMEConc = sng(s.MEI / dmFed);
    } else {
        s.TotalTDN = s.TotalDiscTDN = s.TotalDE = s.DietUIP = s.TotalDIP = 0;
        s.TotalMEConc = 0;
    }
    s.TotalNElConc = sng(0.644 * s.TotalMEConc);
    if (lactatingDairy && Group.BreedType == "Dairy")
        s.TotalNEmConc = s.TotalNElConc;
    else
        s.TotalNEmConc = sng(netEnergyMaintenance(s.TotalMEConc));
    if (Group.Additive.find("Ionophore") != std::string::npos && !Group.AddedFat)
        s.TotalNEmConc = sng(s.TotalNEmConc * 1.12);
    s.TotalNEgConc = sng(netEnergyGain(s.TotalMEConc));

    s.BactN = sng(s.TotalDiscTDN / 100.0 * dmFed * 1000 * 0.13 * s.eNDFAdj * 0.16);
    s.RuminalNBal =
        sng((1 - s.DietUIP / 100.0) * dmFed * 1000 * s.pTotalProtein / 100 / 6.25 + s.RecycledN - s.BactN);
    // With no microbial N requirement at all (no fed feed has any TDN) the relative balance is 0.
    s.perRuminalNBal = s.BactN != 0 ? sng(static_cast<double>(s.RumenNBal) / s.BactN + 1) : 0.0f;

    if (!Silent && s.OptLevelOne) Publish(ResultPublisher::EnergyLevel1);
}

}  // namespace vesk
