// Level 2 energy: TDN, metabolizable and net energy of each feed and of the diet from the
// digestion results.
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::netEnergyGain;
using engine::netEnergyMaintenance;
using engine::redimFeeds;

void Pelto::EnergyLevel2(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/) {
    const int n = s.NumFeeds;
    const bool microbialAsh = Settings().MicrobialAsh;
    const bool lactating = Group.AnimalType == "Lactating Dairy Cow";
    const double dm = Group.TotalDMFed;

    // 1. Apparent and true TDN.
    for (auto* a : {&s.TDN_App_x, &s.Frac_TDN_App_x, &s.TDN_True_x, &s.Frac_TDN_True_x}) redimFeeds(*a, n);
    if (!microbialAsh) s.TotalAppTDN = 0;
    s.TotalFracAppTDN = s.TotalTrueTDN = s.TotalFracTrueTDN = 0;
    for (int i = 1; i <= n; ++i) {
        s.FeedIndex = static_cast<int16_t>(i);
        s.FeedRec = &FeedAt(i);
        const double q = s.FeedQty = QtyAt(i);
        if (q > 0) {
            const float proteinShare =
                static_cast<double>(s.pPB1_x[i]) + s.pPA_x[i] + s.pPB2_x[i] + s.pPB3_x[i] + s.pPC_x[i];
            // A feed that is all protein (a non-protein nitrogen source) supplies no TDN.
            if (proteinShare < 100) {
                s.TDN_App_x[i] = (static_cast<double>(s.CHO_x[i]) - s.FECHO_x[i]) +
                                 (static_cast<double>(s.Protein_x[i]) - s.FEPROT_x[i]) +
                                 (static_cast<double>(s.Fat_x[i]) - s.FEFAT_x[i]) * 2.25;
                s.Frac_TDN_App_x[i] = s.TDN_App_x[i] / (q * 1000.0);
                s.TDN_True_x[i] = (static_cast<double>(s.Protein_x[i]) - s.FEFP_x[i]) +
                                  (static_cast<double>(s.CHO_x[i]) - s.FEFC_x[i]) +
                                  (static_cast<double>(s.Fat_x[i]) - s.FEFF_x[i]) * 2.25;
                s.Frac_TDN_True_x[i] = s.TDN_True_x[i] / (q * 1000.0);
            } else {
                s.TDN_App_x[i] = s.Frac_TDN_App_x[i] = s.TDN_True_x[i] = s.Frac_TDN_True_x[i] = 0;
            }
            if (!microbialAsh) s.TotalAppTDN += s.TDN_App_x[i];
            s.TotalTrueTDN += s.TDN_True_x[i];
        }
        s.TotalFracAppTDN = s.TotalAppTDN / (dm * 1000.0);
        s.TotalFracTrueTDN = s.TotalTrueTDN / (dm * 1000.0);
    }
    s.FeedIndex = static_cast<int16_t>(n + 1);
    if (!s.OptLevelOne) PublishRange(ResultPublisher::EnergyLevel2, "TDN_App(x)", "TotalFracTrueTDN");

    // 2. Metabolizable energy.
    redimFeeds(s.MEng_x, n);
    redimFeeds(s.MEng_Conc_x, n);
    if (!microbialAsh) s.MEI = 0;
    for (int i = 1; i <= n; ++i) {
        s.FeedIndex = static_cast<int16_t>(i);
        s.FeedRec = &FeedAt(i);
        const double q = s.FeedQty = QtyAt(i);
        if (lactating)
            s.MEng_x[i] = (s.Frac_TDN_App_x[i] * 4.409 * 1.01 - 0.45) * q;
        else
            s.MEng_x[i] = s.TDN_App_x[i] / 1000.0 * 4.409 * 0.82;
        s.MEng_Conc_x[i] = q > 0 ? s.MEng_x[i] / q : 0.0;
        if (!microbialAsh) s.MEI += s.MEng_x[i];
    }
    s.FeedIndex = static_cast<int16_t>(n + 1);
    s.TotalMEConc = dm > 0 ? s.MEI / dm : 0.0;
    if (!s.OptLevelOne) PublishRange(ResultPublisher::EnergyLevel2, "MEng(x)", "TotalMEConc");

    // 3. Net energy for lactation, maintenance and gain.
    for (auto* a : {&s.NEl_Conc_x, &s.NEm_Conc_x, &s.NEg_Conc_x, &s.NEl_x, &s.NEg_x, &s.NEm_x})
        redimFeeds(*a, n);
    s.TotalNEmConc = s.TotalNEgConc = s.TotalNElConc = 0;
    for (int i = 1; i <= n; ++i) {
        s.FeedIndex = static_cast<int16_t>(i);
        s.FeedRec = &FeedAt(i);
        const double q = s.FeedQty = QtyAt(i);
        const double m = s.MEng_Conc_x[i];
        s.NEl_Conc_x[i] = m * 0.644;
        if (lactating) {
            s.NEm_Conc_x[i] = s.NEl_Conc_x[i];
        } else if (m == 0) {
            s.NEm_Conc_x[i] = 0;
        } else {
            s.NEm_Conc_x[i] = netEnergyMaintenance(m);
            s.NEg_Conc_x[i] = netEnergyGain(m);
        }
        s.NEl_x[i] = q * s.NEl_Conc_x[i];
        s.NEg_x[i] = q * s.NEg_Conc_x[i];
        s.NEm_x[i] = q * s.NEm_Conc_x[i];
    }
    s.FeedIndex = static_cast<int16_t>(n + 1);
    const double t = s.TotalMEConc;
    s.TotalNElConc = t * 0.644;
    s.TotalNEmConc = lactating ? static_cast<double>(s.TotalNElConc) : netEnergyMaintenance(t);
    s.TotalNEgConc = netEnergyGain(t);
    if (!s.OptLevelOne) PublishRange(ResultPublisher::EnergyLevel2, "NEl_Conc(x)", "TotalNElConc");
}

}  // namespace vesk
