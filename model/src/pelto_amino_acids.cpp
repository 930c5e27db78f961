// Essential amino acids: the supply absorbed from bacteria and escaping feed protein, and the
// requirements for maintenance, pregnancy, lactation and growth.
#include <array>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::sng;

namespace {

// Met, Lys, Arg, Thr, Leu, Ile, Val, His, Phe, Trp; g per 100 g of protein.
constexpr std::array<float, 10> kBacterialNonCellWall{2.68f, 8.2f,  6.96f, 5.59f, 7.51f,
                                                      5.88f, 6.16f, 2.69f, 5.16f, 1.63f};
constexpr std::array<float, 10> kBacterialCellWall{2.4f, 5.6f, 3.82f, 3.3f, 5.9f,
                                                   4.0f, 4.7f, 1.74f, 4.2f, 1.63f};
constexpr std::array<float, 10> kTissue{1.97f, 6.37f, 3.3f, 3.9f, 6.7f, 2.84f, 4.03f, 2.47f, 3.53f, 0.49f};
constexpr std::array<float, 10> kMilk{2.71f, 7.62f, 3.4f, 3.72f, 9.18f, 5.79f, 5.89f, 2.74f, 4.75f, 1.51f};
// Efficiencies of use for maintenance, pregnancy and lactation.
constexpr std::array<float, 10> kMaintenanceEff{0.85f, 0.85f, 0.85f, 0.85f, 0.66f,
                                                0.66f, 0.66f, 0.85f, 0.85f, 0.85f};
constexpr std::array<float, 10> kPregnancyEff{0.35f, 0.53f, 0.38f, 0.57f, 0.42f,
                                              0.32f, 0.32f, 0.32f, 0.48f, 0.85f};
constexpr std::array<float, 10> kLactationEff{1.0f,  0.82f, 0.35f, 0.78f, 0.72f,
                                              0.66f, 0.62f, 0.96f, 0.98f, 0.85f};

float aminoAcidOf(const FeedClass& f, int i) {
    switch (i) {
        case 0:
            return f.Met;
        case 1:
            return f.Lys;
        case 2:
            return f.Arg;
        case 3:
            return f.Thr;
        case 4:
            return f.Leu;
        case 5:
            return f.Ile;
        case 6:
            return f.Valine;
        case 7:
            return f.His;
        case 8:
            return f.Phe;
        default:
            return f.Trp;
    }
}

void dimensionAminoAcid(basic::BoundedArray<float>& a) {
    if (!a.dimensioned() || a.lbound() != 0 || a.ubound() != 9) a.redim(0, 9);
}

}  // namespace

void Pelto::AminoAcidSupply(AnimalGroupClass& /*Group*/, const FeedCollection& /*Feeds*/) {
    for (auto* a :
         {&s.AABNCW_x, &s.AABCW_x, &s.REBAA_x, &s.DIGBAA_x, &s.REFAA_x, &s.REAA_x, &s.DIGFAA_x, &s.AAA_x})
        dimensionAminoAcid(*a);
    for (int i = 0; i <= 9; ++i) {
        s.AABNCW_x[i] = kBacterialNonCellWall[static_cast<size_t>(i)];
        s.AABCW_x[i] = kBacterialCellWall[static_cast<size_t>(i)];
    }
    // Each amino acid's sums run over the feeds in feed order, as one sum after the other would;
    // taking the feeds in the outer loop reads each feed's values once.
    std::array<double, 10> ncw100{}, cw100{};
    for (size_t i = 0; i < 10; ++i) {
        ncw100[i] = static_cast<double>(s.AABNCW_x[static_cast<int>(i)]) / 100;
        cw100[i] = static_cast<double>(s.AABCW_x[static_cast<int>(i)]) / 100;
    }
    std::array<float, 10> rebaa{}, digbaa{}, refaa{}, reaa{}, digfaa{}, aaa{};
    for (int f = 1; f <= s.NumFeeds; ++f) {
        const FeedClass& feed = FeedAt(f);
        const double rebtp = s.REBTP_x[f], rebcw = s.REBCW_x[f], digbtp = s.DIGBTP_x[f];
        const double escaped = static_cast<double>(s.REPB2_x[f]) + s.REPB3_x[f] + s.REPC_x[f];
        const double digestible = feed.ID_Protein_B1 / 100.0 * s.REPB1_x[f] +
                                  feed.ID_Protein_B2 / 100.0 * s.REPB2_x[f] +
                                  feed.ID_Protein_B3 / 100.0 * s.REPB3_x[f];
        for (size_t i = 0; i < 10; ++i) {
            const double a = aminoAcidOf(feed, static_cast<int>(i));
            rebaa[i] = sng(rebaa[i] + ncw100[i] * rebtp + cw100[i] * rebcw);
            digbaa[i] = sng(digbaa[i] + ncw100[i] * digbtp);
            refaa[i] = sng(refaa[i] + escaped * a / 100);
            reaa[i] = sng(static_cast<double>(refaa[i]) + rebaa[i]);
            digfaa[i] = sng(digfaa[i] + digestible * a / 100);
            aaa[i] = sng(static_cast<double>(digfaa[i]) + digbaa[i]);
        }
    }
    for (int i = 0; i <= 9; ++i) {
        const size_t k = static_cast<size_t>(i);
        s.REBAA_x[i] = rebaa[k];
        s.DIGBAA_x[i] = digbaa[k];
        s.REFAA_x[i] = refaa[k];
        s.REAA_x[i] = reaa[k];
        s.DIGFAA_x[i] = digfaa[k];
        s.AAA_x[i] = aaa[k];
    }
    Publish(ResultPublisher::AminoAcidSupply);
}

void Pelto::AminoAcidRequirements(AnimalGroupClass& Group, bool Silent) {
    for (auto* a : {&s.AATISS_x, &s.AALACT_x, &s.EAAM_x, &s.EAAP_x, &s.EAAL_x, &s.EAAG_x, &s.MPAA_x,
                    &s.PPAA_x, &s.LPAA_x, &s.GPAA_x, &s.AAReq_x})
        dimensionAminoAcid(*a);
    const double pregShare = Group.BreedType == "Beef" ? 0.5 : 0.33;
    const double milkFactor = Settings().MPUtilMilkFactor;
    for (int i = 0; i <= 9; ++i) {
        const size_t k = static_cast<size_t>(i);
        s.AATISS_x[i] = kTissue[k];
        s.AALACT_x[i] = kMilk[k];
        s.EAAM_x[i] = kMaintenanceEff[k];
        s.EAAP_x[i] = kPregnancyEff[k];
        s.EAAL_x[i] = kLactationEff[k];
        s.EAAG_x[i] = s.ProteinInGainToMPg;
        const double tiss = s.AATISS_x[i];
        s.MPAA_x[i] = sng(((static_cast<double>(s.UPA) + s.SPA) * 0.67 / s.EAAM_x[i] + s.FPN) * tiss / 100);
        s.PPAA_x[i] = sng(s.MPPreg * pregShare * tiss / 100 / s.EAAP_x[i]);
        s.LPAA_x[i] = sng(s.AALACT_x[i] / 100.0 * milkFactor * s.MPLact / s.EAAL_x[i]);
        if (s.EAAG_x[i] > 0)
            s.GPAA_x[i] =
                sng((static_cast<double>(s.ProteinInGain) * s.SWG * 10 + s.MPMammogenesis * 0.28908) * tiss /
                    100 / s.EAAG_x[i]);
        else
            s.GPAA_x[i] = 0;
        s.AAReq_x[i] = sng(static_cast<double>(s.PPAA_x[i]) + s.MPAA_x[i] + s.LPAA_x[i] + s.GPAA_x[i]);
    }
    if (Silent) return;
    Publish(ResultPublisher::AminoAcidRequirements);
}

}  // namespace vesk
