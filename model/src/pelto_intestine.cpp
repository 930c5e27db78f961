// Intestinal digestion: what escapes the rumen, what the intestine digests, fecal output and
// metabolizable protein.
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::clampNegative;
using engine::redimFeeds;

void Pelto::IntestinalDigestion(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/) {
    const int n = s.NumFeeds;
    const ProgramSettings& settings = Settings();

    // 1. Ruminal escape of the feed fractions.
    for (auto* a :
         {&s.REPB1_x, &s.REPB2_x, &s.REPB3_x, &s.REPC_x, &s.RECA_x, &s.RECB1_x, &s.RECB2_x, &s.RECC_x})
        redimFeeds(*a, n);
    s.TotalREPB1 = s.TotalREPB2 = s.TotalREPB3 = s.TotalREPC = 0;
    s.TotalRECA = s.TotalRECB1 = s.TotalRECB2 = s.TotalRECC = 0;
    const auto escaped = [](double rate, double kp) { return kp / (rate / 100.0 + kp); };
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        const double kp = s.Kp_x[i];
        s.REPB1_x[i] = escaped(f.Protein_B1, kp) * s.PB1_x[i];
        s.REPB2_x[i] = escaped(f.Protein_B2, kp) * s.PB2_x[i];
        s.REPB3_x[i] = escaped(settings.UseCB2ForPB3 ? f.CHO_B2 : f.Protein_B3, kp) * s.PB3_x[i];
        if (s.OptAdjPepDegEscp && s.TotalRDPEP > 0) {
            const double passage = s.PepPassage, total = s.TotalRDPEP;
            s.REPB1_x[i] = s.REPB1_x[i] + s.RDPB1_x[i] / total * passage;
            s.REPB2_x[i] = s.REPB2_x[i] + s.RDPB2_x[i] / total * passage;
            s.REPB3_x[i] = s.REPB3_x[i] + s.RDPB3_x[i] / total * passage;
        }
        if (s.OptPrtB3Adjust) s.REPB3_x[i] += s.PRT_B3_Undegraded_x[i];
        s.REPC_x[i] = s.PC_x[i];
        s.RECA_x[i] = escaped(f.CHO_A, kp) * s.CA_x[i];
        s.RECB1_x[i] = escaped(f.CHO_B1, kp) * s.CB1_x[i];
        s.RECB2_x[i] = escaped(s.Kd_Adj_x[i], kp) * s.CB2_x[i] + s.FCRed_x[i];
        s.RECC_x[i] = s.CC_x[i];
        s.TotalREPB1 += s.REPB1_x[i];
        s.TotalREPB2 += s.REPB2_x[i];
        s.TotalREPB3 += s.REPB3_x[i];
        s.TotalREPC += s.REPC_x[i];
        s.TotalRECA += s.RECA_x[i];
        s.TotalRECB1 += s.RECB1_x[i];
        s.TotalRECB2 += s.RECB2_x[i];
        s.TotalRECC += s.RECC_x[i];
    }
    PublishRange(ResultPublisher::IntestinalDigestion, "REPB1(x)", "TotalRECC");

    // 2. Intestinal digestion of escaping feed and of bacteria.
    for (auto* a : {&s.DIGPB1_x, &s.DIGPB2_x, &s.DIGPB3_x, &s.DIGFP_x, &s.DIGBTP_x, &s.DIGBNA_x, &s.DIGP_x,
                    &s.DIGFC_x, &s.DIGBC_x, &s.DIGC_x, &s.REFAT_x, &s.DIGFF_x, &s.DIGBF_x, &s.DIGF_x})
        redimFeeds(*a, n);
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        s.DIGPB1_x[i] = f.ID_Protein_B1 / 100.0 * s.REPB1_x[i];
        s.DIGPB2_x[i] = f.ID_Protein_B2 / 100.0 * s.REPB2_x[i];
        s.DIGPB3_x[i] = f.ID_Protein_B3 / 100.0 * s.REPB3_x[i];
        s.DIGFP_x[i] = static_cast<double>(s.DIGPB1_x[i]) + s.DIGPB2_x[i] + s.DIGPB3_x[i];
        s.DIGBTP_x[i] = s.REBTP_x[i];
        s.DIGBNA_x[i] = s.REBNA_x[i];
        s.DIGP_x[i] = static_cast<double>(s.DIGFP_x[i]) + s.DIGBTP_x[i] + s.DIGBNA_x[i];
        s.DIGFC_x[i] = f.ID_CHO_A / 100.0 * s.RECA_x[i] + f.ID_CHO_B1 / 100.0 * s.RECB1_x[i] +
                       f.ID_CHO_B2 / 100.0 * s.RECB2_x[i];
        s.DIGBC_x[i] = 0.95 * s.REBCHO_x[i];
        s.DIGC_x[i] = s.DIGFC_x[i] + s.DIGBC_x[i];
        s.REFAT_x[i] = s.Fat_x[i];
        s.DIGFF_x[i] = f.ID_Fat / 100.0 * s.REFAT_x[i];
        s.DIGBF_x[i] = 0.95 * s.REBFAT_x[i];
        s.DIGF_x[i] = s.DIGFF_x[i] + s.DIGBF_x[i];
    }
    PublishRange(ResultPublisher::IntestinalDigestion, "DIGPB1(x)", "DIGF(x)");

    // 3. Fecal output of undigested feed.
    for (auto* a : {&s.FEPB3_x, &s.FEPC_x, &s.FEFP_x, &s.FECB1_x, &s.FECB2_x, &s.FECC_x, &s.FEFC_x, &s.FEFA_x,
                    &s.FEFF_x})
        redimFeeds(*a, n);
    float totalAsh = 0;
    for (int i = 1; i <= n; ++i) {
        const FeedClass& f = FeedAt(i);
        s.FEPB3_x[i] = (1.0 - f.ID_Protein_B3 / 100.0) * s.REPB3_x[i];
        s.FEPC_x[i] = s.REPC_x[i];
        s.FEFP_x[i] = s.FEPB3_x[i] + s.FEPC_x[i];
        s.FECB1_x[i] = (1.0 - f.ID_CHO_B1 / 100.0) * s.RECB1_x[i];
        s.FECB2_x[i] = (1.0 - f.ID_CHO_B2 / 100.0) * s.RECB2_x[i];
        s.FECC_x[i] = s.RECC_x[i];
        s.FEFC_x[i] = static_cast<double>(s.FECB1_x[i]) + s.FECB2_x[i] + s.FECC_x[i];
        s.FEFA_x[i] = (1.0 - f.ID_Ash / 100.0) * s.Ash_x[i];
        s.FEFF_x[i] = (1.0 - f.ID_Fat / 100.0) * s.REFAT_x[i];
        totalAsh += s.Ash_x[i];
    }
    PublishRange(ResultPublisher::IntestinalDigestion, "FEPB3(x)", "FEFF(x)");

    // 4. Fecal output of bacteria.
    for (auto* a : {&s.FEBCW_x, &s.FEBCP_x, &s.FEBC_x, &s.FEBF_x, &s.FEBASH_x, &s.FEBACT_x})
        redimFeeds(*a, n);
    s.TotalFEBCP = 0;
    for (int i = 1; i <= n; ++i) {
        s.FEBCW_x[i] = s.REBCW_x[i];
        s.FEBCP_x[i] = s.FEBCW_x[i];
        s.FEBC_x[i] = 0.05 * s.REBCHO_x[i];
        s.FEBF_x[i] = 0.05 * s.REBFAT_x[i];
        s.FEBASH_x[i] = 0.5 * s.REBASH_x[i];
        s.FEBACT_x[i] = static_cast<double>(s.FEBC_x[i]) + s.FEBCW_x[i] + s.FEBF_x[i] + s.FEBASH_x[i];
        s.TotalFEBCP += s.FEBCP_x[i];
    }
    PublishRange(ResultPublisher::IntestinalDigestion, "FEBCW(x)", "TotalFEBCP");

    // 5. Endogenous fat and ash, fecal carbohydrate and indigestible dry matter.
    for (auto* a : {&s.FEENGF_x, &s.FEENGA_x, &s.FECHO_x, &s.IDM_x}) redimFeeds(*a, n);
    s.TotalIDM = 0;
    float totalFEFP = 0, totalFECHO = 0, totalFEFF = 0, totalFEBF = 0, totalFEENGF = 0, totalFEENGA = 0;
    // Only the quantity fed is shared scratch here; the loop index and feed are this stage's own.
    for (int i = 1; i <= n; ++i) {
        const double q = s.FeedQty = QtyAt(i);
        s.FEENGF_x[i] = clampNegative(q * 0.0119 * 1000.0);
        s.FEENGA_x[i] = clampNegative(q * 0.017 * 1000.0);
        s.FECHO_x[i] = s.FEFC_x[i] + s.FEBC_x[i];
        s.IDM_x[i] = clampNegative((static_cast<double>(s.FEBCP_x[i]) + s.FEFP_x[i] + s.FECHO_x[i] +
                                    (static_cast<double>(s.FEBF_x[i]) + s.FEFF_x[i] + s.FEENGF_x[i]) +
                                    (static_cast<double>(s.FEBASH_x[i]) + s.FEFA_x[i] + s.FEENGA_x[i])) /
                                   0.91);
        s.TotalIDM += s.IDM_x[i];
        totalFEFP += s.FEFP_x[i];
        totalFECHO += s.FECHO_x[i];
        totalFEFF += s.FEFF_x[i];
        totalFEBF += s.FEBF_x[i];
        totalFEENGF += s.FEENGF_x[i];
        totalFEENGA += s.FEENGA_x[i];
    }

    // 6. Whole-ration values with the ash of feed and bacteria shared between them.
    if (settings.MicrobialAsh) {
        const float a = totalAsh - s.TotalREBASH;
        const float b = a * 0.5;
        const float c = a * 0.5;
        const float d = a - b;
        const float e = s.TotalREBASH - c;
        s.TotalIDM = (static_cast<double>(totalFEFP) + s.TotalFEBCP + totalFECHO + totalFEFF + totalFEBF +
                      totalFEENGF + totalFEENGA + d + e) /
                     0.91;
        s.TotalAppTDN = static_cast<double>(s.TotalProtein) -
                        (static_cast<double>(totalFEFP) + s.TotalFEBCP + s.TotalIDM * 0.09) + s.TotalCHO -
                        totalFECHO + (static_cast<double>(s.TotalFat) - totalFEFF) * 2.25;
        const float t = s.TotalAppTDN / (static_cast<double>(Group.TotalDMFed) * 1000.0);
        const float meConc =
            Group.AnimalType == "Lactating Dairy Cow" ? t * 4.409 * 1.01 - 0.45 : t * 4.409 * 0.82;
        s.MEI = static_cast<double>(meConc) * Group.TotalDMFed;
    }
    PublishRange(ResultPublisher::IntestinalDigestion, "FECHO(x)", "TotalIDM");

    // 7. Fecal output by nutrient.
    for (auto* a : {&s.FEENGP_x, &s.FEPROT_x, &s.FEFAT_x, &s.FEASH_x, &s.FETOTAL_x}) redimFeeds(*a, n);
    s.FFA_FecalOutput = 0;
    for (int i = 1; i <= n; ++i) {
        s.FeedQty = QtyAt(i);
        s.FEENGP_x[i] = clampNegative(s.IDM_x[i] * 0.09);
        s.FEPROT_x[i] = clampNegative(static_cast<double>(s.FEBCP_x[i]) + s.FEFP_x[i] + s.FEENGP_x[i]);
        s.FEFAT_x[i] = clampNegative(static_cast<double>(s.FEBF_x[i]) + s.FEFF_x[i] + s.FEENGF_x[i]);
        s.FEASH_x[i] = clampNegative(static_cast<double>(s.FEFA_x[i]) + s.FEBASH_x[i] + s.FEENGA_x[i]);
        s.FETOTAL_x[i] =
            clampNegative(static_cast<double>(s.FEPROT_x[i]) + s.FECHO_x[i] + s.FEFAT_x[i] + s.FEASH_x[i]);
        s.FFA_FecalOutput += s.FETOTAL_x[i];
    }
    PublishRange(ResultPublisher::IntestinalDigestion, "FEENGP(x)", "FFA_FecalOutput");

    // 8. Metabolizable protein: digested protein less nucleic acids.
    redimFeeds(s.MP_x, n);
    s.TotalDietMP = 0;
    for (int i = 1; i <= n; ++i) {
        s.MP_x[i] = s.DIGP_x[i] - s.DIGBNA_x[i];
        s.TotalDietMP += s.MP_x[i];
    }
    PublishRange(ResultPublisher::IntestinalDigestion, "MP(x)", "TotalDietMP");
}

}  // namespace vesk
