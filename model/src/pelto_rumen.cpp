// Rumen fermentation: pH, passage, ruminal degradation, microbial growth and the bacteria that
// leave the rumen.
#include <cmath>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::clampNegative;
using engine::redimFeeds;

namespace {

// Cell-wall protein share of bacterial dry matter.
constexpr double kMicroPC = 0.15625;

// The share of a fraction degraded at rate k (%/h) against passage kp (per hour).
inline double degraded(double k, double kp) {
    return k / (100.0 * kp + k);
}

}  // namespace

void Pelto::RumenFermentation(AnimalGroupClass& Group, const FeedCollection& Feeds, bool /*AllFractions*/) {
    const int n = s.NumFeeds;
    const double dm = Group.TotalDMFed;
    const ProgramSettings& settings = Settings();

    // 1. Ruminal pH from the effective fibre of the ration.
    const float e = s.TotaleNDF / dm;
    if (dm > 0 && e < 0.245)
        s.pH = 5.425 + 4.229 * s.TotaleNDF / dm;
    else
        s.pH = 6.46f;

    // 2-3. Relative yield of the fibre bacteria at that pH.
    redimFeeds(s.Yld_x, n);
    redimFeeds(s.Yld_Adj_x, n);
    redimFeeds(s.Kd_Adj_x, n);
    const bool acid = s.pH < 5.7f;
    if (acid)
        s.relY = 1.0f;
    else
        s.relY = (1.0 - std::exp(-5.624 * std::pow(static_cast<double>(s.pH) - 5.7f, 0.909))) / 0.9968;

    // 4. Maximum growth yields of the run.
    s.YG_FC = settings.YG_FC;
    if (!(s.YG_FC >= 0.3f && s.YG_FC <= 0.6f)) s.YG_FC = 0.4f;
    s.YG_NFC = settings.YG_NFC;
    if (!(s.YG_NFC >= 0.3f && s.YG_NFC <= 0.6f)) s.YG_NFC = 0.4f;

    // 5. Fibre-bacteria yield and the pH-adjusted B2 rate of each feed.
    float Ym = 0;
    bool ymComputed = false;
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        if (f.CHO_B2 > 0)
            s.Yld_x[i] = 1.0 / (0.05 / (f.CHO_B2 / 100.0 - 0.05 * s.YG_FC) + 1.0 / s.YG_FC);
        else
            s.Yld_x[i] = 0;
        s.Yld_Adj_x[i] = static_cast<double>(s.relY) * s.Yld_x[i];
        s.Yld_x[i] = clampNegative(s.Yld_x[i]);
        s.Yld_Adj_x[i] = clampNegative(s.Yld_Adj_x[i]);
        if (acid) {
            s.Kd_Adj_x[i] = 0;
        } else {
            const float Km = 0.1409 - 0.0135 * s.pH;
            Ym = 0.0752 * s.pH - 0.1058;
            ymComputed = true;
            const double y = s.Yld_Adj_x[i];
            s.Kd_Adj_x[i] = 100.0 * (Km * y * Ym / (Ym - y) + static_cast<double>(Km) * Ym);
        }
        if (s.Kd_Adj_x[i] > f.CHO_B2) s.Kd_Adj_x[i] = f.CHO_B2;
    }

    // 6. A group without a body weight is given one.
    if (Group.SBW == 0) Group.SBW = 1;

    // 7-8. Passage rates.
    s.KpForage = (0.38 + 0.022 * 1000.0 * dm / std::pow(static_cast<double>(Group.FBW), 0.75) +
                  2.0 * std::pow(static_cast<double>(s.ForageConc), 2)) /
                 100.0;
    s.KpConc = (1.45 * 100.0 * s.KpForage - 0.424) / 100.0;
    redimFeeds(s.Adj_Fact_x, n);
    redimFeeds(s.Kp_x, n);
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        const bool forage = f.Forage > 0;
        s.Adj_Fact_x[i] = 1.0 / ((f.NDF / 100.0) * (f.eNDF / 100.0) + (forage ? 0.7 : 0.9));
        s.Kp_x[i] = static_cast<double>(s.Adj_Fact_x[i]) * (forage ? s.KpForage : s.KpConc);
    }

    // 9. Protein degraded in the rumen.
    for (auto* a : {&s.RDPA_x, &s.RDPB1_x, &s.RDPB2_x, &s.RDPB3_x, &s.RDPEP_x, &s.DIP_x}) redimFeeds(*a, n);
    s.TotalRDPA = s.TotalRDPB1 = s.TotalRDPB2 = s.TotalRDPB3 = s.TotalRDPEP = 0;
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        const double kp = s.Kp_x[i];
        const double k3 = settings.UseCB2ForPB3 ? f.CHO_B2 : f.Protein_B3;
        s.RDPA_x[i] = clampNegative(degraded(f.Protein_A, kp) * s.PA_x[i]);
        s.RDPB1_x[i] = clampNegative(degraded(f.Protein_B1, kp) * s.PB1_x[i]);
        s.RDPB2_x[i] = clampNegative(degraded(f.Protein_B2, kp) * s.PB2_x[i]);
        s.RDPB3_x[i] = clampNegative(degraded(k3, kp) * s.PB3_x[i]);
        s.RDPEP_x[i] = clampNegative(static_cast<double>(s.RDPB1_x[i]) + s.RDPB2_x[i] + s.RDPB3_x[i]);
        s.DIP_x[i] =
            s.Protein_x[i] > 0 ? (static_cast<double>(s.RDPA_x[i]) + s.RDPEP_x[i]) / s.Protein_x[i] : 0.0;
        s.TotalRDPA += s.RDPA_x[i];
        s.TotalRDPB1 += s.RDPB1_x[i];
        s.TotalRDPB2 += s.RDPB2_x[i];
        s.TotalRDPB3 += s.RDPB3_x[i];
        s.TotalRDPEP += s.RDPEP_x[i];
    }

    // 10. Carbohydrate degraded in the rumen; B2 at the pH-adjusted rate.
    for (auto* a : {&s.RDCA_x, &s.RDCB1_x, &s.RDCB2_x}) redimFeeds(*a, n);
    s.TotalRDCA = s.TotalRDCB1 = s.TotalRDCB2 = 0;
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        const double kp = s.Kp_x[i];
        s.RDCA_x[i] = clampNegative(degraded(f.CHO_A, kp) * s.CA_x[i]);
        s.RDCB1_x[i] = clampNegative(degraded(f.CHO_B1, kp) * s.CB1_x[i]);
        s.RDCB2_x[i] = clampNegative(degraded(s.Kd_Adj_x[i], kp) * s.CB2_x[i]);
        s.TotalRDCA += s.RDCA_x[i];
        s.TotalRDCB1 += s.RDCB1_x[i];
        s.TotalRDCB2 += s.RDCB2_x[i];
    }

    // 11. Maximum yields lowered by a lack of effective fibre, and by pH when asked.
    for (auto* a : {&s.Y_CA_x, &s.Y_CB1_x, &s.Y_CB2_x}) redimFeeds(*a, n);
    if (dm > 0) {
        if (e < 0.2) {
            const double factor = 1.0 - (20.0 - 100.0 * s.TotaleNDF / dm) * 0.025;
            s.YG_FC = s.YG_FC * factor;
            s.YG_NFC = s.YG_NFC * factor;
        }
        if (settings.pHYldAdjFC) s.YG_FC = ymComputed ? Ym : 0.0f;
    } else {
        s.YG_FC = s.YG_NFC = 0;
    }
    s.YG_FC = clampNegative(s.YG_FC);
    s.YG_NFC = clampNegative(s.YG_NFC);

    // 12. Improvement of the NFC-bacteria yield by peptides.
    const float pool = static_cast<double>(s.TotalRDCB1) + s.TotalRDCA + s.TotalRDPEP;
    s.RATIO = pool > 0 ? s.TotalRDPEP / static_cast<double>(pool) : 0.0;
    if (s.RATIO > 0.18) s.RATIO = 0.18f;
    s.perIMP = s.RATIO > 0 ? std::exp(0.404 * std::log(100.0 * s.RATIO) + 1.942) : 0.0;

    // 13. Yields per feed.
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        s.Y_CA_x[i] =
            (f.CHO_A != 0 && s.YG_NFC != 0) ? 1.0 / (0.15 / (f.CHO_A / 100.0) + 1.0 / s.YG_NFC) : 0.0;
        s.Y_CB1_x[i] = f.CHO_B1 != 0 ? 1.0 / (0.15 / (f.CHO_B1 / 100.0) + 1.0 / s.YG_NFC) : 0.0;
        s.Y_CB2_x[i] = s.Kd_Adj_x[i] != 0 ? 1.0 / (0.05 / (s.Kd_Adj_x[i] / 100.0) + 1.0 / s.YG_FC) : 0.0;
        s.Y_CA_x[i] = s.Y_CA_x[i] * (1.0 + 0.01 * s.perIMP);
        s.Y_CB1_x[i] = s.Y_CB1_x[i] * (1.0 + 0.01 * s.perIMP);
    }

    // 14. Bacteria grown on each feed.
    for (auto* a : {&s.NFCBACT_x, &s.NFCBACT_N_x, &s.FCBACT_x, &s.FCBACT_N_x, &s.BACT_x, &s.BACT_N_x,
                    &s.NAllowableBact_x, &s.PEPUP_x, &s.PEPUP_N_x})
        redimFeeds(*a, n);
    s.Total_NFCBACT = s.Total_NFCBACT_N = s.Total_FCBACT = s.Total_FCBACT_N = s.Total_BACT = 0;
    s.Total_BACT_N = s.Total_PEPUP = s.Total_PEPUP_N = s.RationBactYd = 0;
    for (int i = 1; i <= n; ++i) {
        s.NFCBACT_x[i] =
            static_cast<double>(s.Y_CB1_x[i]) * s.RDCB1_x[i] + static_cast<double>(s.Y_CA_x[i]) * s.RDCA_x[i];
        s.NFCBACT_N_x[i] = 0.1 * s.NFCBACT_x[i];
        s.FCBACT_x[i] = static_cast<double>(s.RDCB2_x[i]) * s.Y_CB2_x[i];
        s.FCBACT_N_x[i] = 0.1 * s.FCBACT_x[i];
        s.BACT_x[i] = s.FCBACT_x[i] + s.NFCBACT_x[i];
        s.BACT_N_x[i] = 0.1 * s.BACT_x[i];
        s.NAllowableBact_x[i] = s.BACT_x[i];
        s.PEPUP_x[i] = s.RDPEP_x[i];
        s.PEPUP_N_x[i] = s.PEPUP_x[i] / 6.25;
        s.Total_NFCBACT += s.NFCBACT_x[i];
        s.Total_NFCBACT_N += s.NFCBACT_N_x[i];
        s.Total_FCBACT += s.FCBACT_x[i];
        s.Total_FCBACT_N += s.FCBACT_N_x[i];
        s.Total_BACT += s.BACT_x[i];
        s.Total_BACT_N += s.BACT_N_x[i];
        s.Total_PEPUP += s.PEPUP_x[i];
        s.Total_PEPUP_N += s.PEPUP_N_x[i];
        s.RationBactYd += s.BACT_x[i];
    }

    // 15. Composition of bacterial dry matter.
    for (auto* a : {&s.REBTP_x, &s.REBCW_x, &s.REBNA_x, &s.REBCHO_x, &s.REBFAT_x, &s.REBASH_x})
        redimFeeds(*a, n);
    s.TotalREBTP = s.TotalREBCW = s.TotalREBNA = s.TotalREBCHO = s.TotalREBFAT = s.TotalREBASH = 0;
    s.MicroPA = 0.09375f;
    s.MicroPB1 = 0.375f;
    s.MicroCA = 0.1688f;
    s.MicroCB1 = 0.0422f;
    s.MicroPB2 = s.MicroPB3 = s.MicroCB2 = s.MicroCC = 0;

    // 16. The nitrogen balance may cut bacterial growth and degradation.
    RuminalNitrogen(Group, Feeds);

    // 17. Bacteria totals from what the balance left.
    s.Total_FCBACT = s.Total_FCBACT_N = s.Total_BACT = s.Total_BACT_N = s.RationBactYd = 0;
    for (int i = 1; i <= n; ++i) {
        s.FCBACT_N_x[i] = 0.1 * s.FCBACT_x[i];
        s.BACT_x[i] = s.FCBACT_x[i] + s.NFCBACT_x[i];
        s.BACT_N_x[i] = 0.1 * s.BACT_x[i];
        s.NAllowableBact_x[i] = s.BACT_x[i];
        s.Total_FCBACT += s.FCBACT_x[i];
        s.Total_FCBACT_N += s.FCBACT_N_x[i];
        s.Total_BACT += s.BACT_x[i];
        s.Total_BACT_N += s.BACT_N_x[i];
        s.RationBactYd += s.BACT_x[i];
    }

    // 18. Bacteria leaving the rumen.
    for (int i = 1; i <= n; ++i) {
        const double b = s.NAllowableBact_x[i];
        s.REBTP_x[i] = s.MicroPB1 * b;
        s.REBCW_x[i] = kMicroPC * b;
        s.REBNA_x[i] = s.MicroPA * b;
        s.REBCHO_x[i] = s.MicroCB1 * b + s.MicroCA * b;
        s.REBFAT_x[i] = 0.12 * b;
        s.REBASH_x[i] = 0.044 * b;
        s.TotalREBTP += s.REBTP_x[i];
        s.TotalREBCW += s.REBCW_x[i];
        s.TotalREBNA += s.REBNA_x[i];
        s.TotalREBCHO += s.REBCHO_x[i];
        s.TotalREBFAT += s.REBFAT_x[i];
        s.TotalREBASH += s.REBASH_x[i];
    }

    PublishRumen();
}

void Pelto::PublishRumen() {
    Publish(ResultPublisher::PublishRumen);
}

}  // namespace vesk
