// Ruminal nitrogen balance: nitrogen available to the rumen bacteria against what they need, and
// the cut in bacterial growth when it runs short.
#include <cmath>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::redimFeeds;

void Pelto::RuminalNitrogenBalance(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/) {
    const int n = s.NumFeeds;
    if (Group.SBW <= 0) Group.SBW = 1;

    // Liquid passage and the NFC bacteria held in the rumen.
    s.LiqPsg = (0.191 * 1000.0 * Group.TotalDMFed / Group.SBW + 4.413) / 100.0;
    s.LiqSurvival = 1.0 - s.LiqPsg;
    s.LiqGrowth = s.LiqPsg > 0 ? 1.0 / s.LiqSurvival : 0.0;
    s.NSC_Rumen_Bact = s.KpForage > 0 ? s.Total_NFCBACT / (24.0 * s.KpForage) : 0.0;

    // Peptide uptake by the NFC bacteria before the liquid carries the peptides away.
    const bool ionophore = Group.Additive == "Ionophore" || Group.Additive == "Implant + Ionophore";
    s.UptakeCoeff = ionophore ? 2.0 / 3.0 * 7.0 : 7.0;
    s.NSC_Bact_Peptide_Uptake = 0.01 * s.UptakeCoeff * s.NSC_Rumen_Bact;
    s.HourlyRDPEP = s.TotalRDPEP / 24.0;
    if (s.HourlyRDPEP > 0 && s.NSC_Bact_Peptide_Uptake > 0 && s.LiqGrowth > 1) {
        const double g = (s.LiqGrowth - 1.0) / 3600.0;
        const double u = s.NSC_Bact_Peptide_Uptake / 3600.0;
        s.DisappTime = std::log(1.0 + g * s.HourlyRDPEP / u) / std::log(1.0 + g) / 3600.0;
    } else {
        s.DisappTime = 0;
    }
    s.PepUptake = static_cast<double>(s.DisappTime) * s.NSC_Bact_Peptide_Uptake;
    if (s.PepUptake > s.HourlyRDPEP) s.PepUptake = s.HourlyRDPEP;
    s.PepPassage = engine::clampNegative(s.HourlyRDPEP - s.PepUptake);
    s.PepUptake = s.PepUptake * 24.0;
    s.PepPassage = s.PepPassage * 24.0;

    // Peptide nitrogen of the NFC bacteria; a surplus becomes ammonia.
    s.NSC_Bact_Pep_N_Avail = s.PepUptake / 6.25;
    s.NSC_Bact_Pep_N_Req = 2.0 / 3.0 * s.Total_NFCBACT * 0.625 / 6.25;
    s.NSC_Bact_Pep_n_Diff = s.NSC_Bact_Pep_N_Avail - s.NSC_Bact_Pep_N_Req;
    s.NSC_Bact_NH3 = s.NSC_Bact_Pep_n_Diff > 0 ? s.NSC_Bact_Pep_n_Diff : 0.0f;

    const double cp = s.pTotalProtein;
    s.RecycledN = (121.7 - 12.01 * cp + 0.3235 * std::pow(cp, 2)) / 100.0 * s.TotalProtein / 6.25;

    // Ammonia for the NFC and then the fibre bacteria.
    s.NSC_Diet_NH3 = s.TotalRDPA / 6.25;
    s.NSC_Rum_Avail_NH3 = static_cast<double>(s.NSC_Diet_NH3) + s.NSC_Bact_NH3 + s.RecycledN;
    s.NSC_Rum_Req_NH3 = 0.34 * s.Total_NFCBACT * 0.625 / 6.25;
    s.NSC_Rum_Diff_NH3 = s.NSC_Rum_Avail_NH3 - s.NSC_Rum_Req_NH3;
    s.SC_Rum_Avail_NH3 = s.NSC_Rum_Diff_NH3 > 0 ? s.NSC_Rum_Diff_NH3 : 0.0f;
    s.SC_Rum_Req_NH3 = s.Total_FCBACT * 0.625 / 6.25;
    s.SC_Rum_Diff_NH3 = s.SC_Rum_Avail_NH3 - s.SC_Rum_Req_NH3;

    s.Total_Bact_N_Avail = static_cast<double>(s.NSC_Diet_NH3) + s.NSC_Bact_Pep_N_Avail + s.RecycledN;
    s.Total_Bact_N_Req = static_cast<double>(s.NSC_Rum_Req_NH3) + s.NSC_Bact_Pep_N_Req + s.SC_Rum_Req_NH3;
    s.Total_Bact_N_Diff = s.Total_Bact_N_Avail - s.Total_Bact_N_Req;

    for (auto* a : {&s.EFCBACT_Ratio_x, &s.EBACT_Ratio_x, &s.BactRed_x, &s.FCBactRed_x, &s.FCRed_x,
                    &s.PRT_B3_Undegraded_x})
        redimFeeds(*a, n);
    s.FC_RED_Ratio = 0;

    // Short of nitrogen: each feed's bacteria shrink to its share of what the nitrogen allows.
    if (s.Total_Bact_N_Diff < 0 && s.OptNegRumBalAdj) {
        redimFeeds(s.NAllowableBact_x, n);
        s.TotalNAllowableBact = s.Total_Bact_N_Avail * 6.25 / 0.625;
        const float before = s.TotalRDCB2;
        float lost = 0;
        if (s.OptPrtB3Adjust) s.TotalRDPB3 = 0;
        s.TotalRDCB2 = 0;
        s.Total_NFCBACT = 0;
        for (int i = 1; i <= n; ++i) {
            const double q = QtyAt(i);
            if (!(s.BACT_x[i] > 0)) continue;
            s.EFCBACT_Ratio_x[i] = s.FCBACT_x[i] / static_cast<double>(s.BACT_x[i]);
            s.EBACT_Ratio_x[i] = s.BACT_x[i] / static_cast<double>(s.Total_BACT);
            s.NAllowableBact_x[i] = static_cast<double>(s.TotalNAllowableBact) * s.EBACT_Ratio_x[i];
            s.BactRed_x[i] = s.BACT_x[i] - s.NAllowableBact_x[i];
            s.FCBactRed_x[i] = static_cast<double>(s.EFCBACT_Ratio_x[i]) * s.BactRed_x[i];
            s.FCBACT_x[i] = s.FCBACT_x[i] - s.FCBactRed_x[i];
            s.NFCBACT_x[i] = s.NFCBACT_x[i] - (1.0 - s.EFCBACT_Ratio_x[i]) * s.BactRed_x[i];
            s.Total_NFCBACT += s.NFCBACT_x[i];
            s.FCRed_x[i] = s.Y_CB2_x[i] > 0 ? s.FCBactRed_x[i] / static_cast<double>(s.Y_CB2_x[i]) : 0.0;
            lost += s.FCRed_x[i];
            if (s.OptPrtB3Adjust)
                s.PRT_B3_Undegraded_x[i] = q > 0 ? s.PB3_x[i] / (1000.0 * q) * s.FCRed_x[i] : 0.0;
            s.RDCB2_x[i] = s.RDCB2_x[i] - s.FCRed_x[i];
            if (s.OptPrtB3Adjust) {
                const float left = s.RDPB3_x[i] - s.PRT_B3_Undegraded_x[i];
                s.RDPB3_x[i] = left > 0 ? left : 0.0f;
            }
            s.TotalRDCB2 += s.RDCB2_x[i];
            if (s.OptPrtB3Adjust) s.TotalRDPB3 += s.RDPB3_x[i];
        }
        s.FC_RED_Ratio = before > 0 ? 100.0 * lost / before : 0.0;
    }

    // Peptides that pass out of the rumen untaken escape degradation.
    if (s.OptAdjPepDegEscp) {
        basic::BoundedArray<float>* degradedArrays[3] = {&s.RDPB1_x, &s.RDPB2_x, &s.RDPB3_x};
        float* totals[3] = {&s.TotalRDPB1, &s.TotalRDPB2, &s.TotalRDPB3};
        const float before[3] = {s.TotalRDPB1, s.TotalRDPB2, s.TotalRDPB3};
        float sums[3] = {0, 0, 0};
        for (int i = 1; i <= n; ++i) {
            for (int k = 0; k < 3; ++k) {
                float& r = (*degradedArrays[k])[i];
                if (before[k] > 0) {
                    const float left = r - r / static_cast<double>(s.TotalRDPEP) * s.PepPassage;
                    r = left > 0 ? left : 0.0f;
                    sums[k] += r;
                } else {
                    r = 0;
                }
            }
        }
        for (int k = 0; k < 3; ++k) *totals[k] = sums[k];
    }

    s.Bact_Urinary_N_Excess = engine::clampNegative(static_cast<double>(s.Total_Bact_N_Diff) - s.RecycledN);
}

}  // namespace vesk
