// Ration composition: fibre, protein and carbohydrate fractions and feed costs of the ration.
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::clampNegative;
using engine::redimFeeds;

void Pelto::RationComposition(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/) {
    const int n = s.NumFeeds;
    const double dmFed = Group.TotalDMFed;

    // First pass: amounts in kg/d.
    for (auto* a : {&s.NDF_x, &s.eNDF_x, &s.Forage_x, &s.CP_x, &s.StarchDM_x, &s.Sugar_x, &s.Lactic_x,
                    &s.Acetic_x, &s.Propionic_x, &s.Butyric_x, &s.IsoButyric_x})
        redimFeeds(*a, n);
    s.TotalNDF = s.TotaleNDF = s.TotalForage = s.TotalCP = 0;
    s.TotalLigninDM = s.TotalLigninNDF = s.TotalForageNDF_BW = 0;
    s.TotalStarchDM = s.TotalSugar = s.TotalLactic = s.TotalAcetic = s.TotalPropionic = 0;
    s.TotalButyric = s.TotalIsoButyric = 0;
    for (int i = 1; i <= n; ++i) {
        s.FeedIndex = static_cast<int16_t>(i);
        const FeedClass& f = FeedAt(i);
        s.FeedRec = &f;
        const double q = s.FeedQty = QtyAt(i);
        s.NDF_x[i] = f.NDF / 100.0 * q;
        s.eNDF_x[i] = f.eNDF / 100.0 * s.NDF_x[i];
        s.Forage_x[i] = f.Forage / 100.0 * q;
        s.CP_x[i] = f.CP / 100.0 * q;
        s.StarchDM_x[i] = f.Starch_DM / 100.0 * q;
        s.Sugar_x[i] = f.Sugar / 100.0 * q;
        s.Lactic_x[i] = f.Lactic / 100.0 * q;
        s.Acetic_x[i] = f.Acetic / 100.0 * q;
        s.Propionic_x[i] = f.Propionic / 100.0 * q;
        s.Butyric_x[i] = f.Butyric / 100.0 * q;
        s.IsoButyric_x[i] = f.IsoButyric / 100.0 * q;
        s.TotalNDF += s.NDF_x[i];
        s.TotaleNDF += s.eNDF_x[i];
        s.TotalForage += s.Forage_x[i];
        s.TotalCP += s.CP_x[i];
        const double lignin = f.Lignin / 100.0 * q * (f.NDF / 100.0);
        s.TotalLigninDM = s.TotalLigninDM + lignin;
        s.TotalLigninNDF = s.TotalLigninNDF + lignin;
        if (s.Forage_x[i] > 0) s.TotalForageNDF_BW = s.TotalForageNDF_BW + f.NDF / 100.0 * q;
        s.TotalStarchDM += s.StarchDM_x[i];
        s.TotalSugar += s.Sugar_x[i];
        s.TotalLactic += s.Lactic_x[i];
        s.TotalAcetic += s.Acetic_x[i];
        s.TotalPropionic += s.Propionic_x[i];
        s.TotalButyric += s.Butyric_x[i];
        s.TotalIsoButyric += s.IsoButyric_x[i];
    }
    s.FeedIndex = static_cast<int16_t>(n + 1);
    s.TotalLigninDM = dmFed > 0 ? s.TotalLigninDM / dmFed * 100.0 : 0.0;
    s.TotalLigninNDF = s.TotalNDF > 0 ? s.TotalLigninNDF / static_cast<double>(s.TotalNDF) * 100.0 : 0.0;
    s.TotalForageNDF_BW = Group.SBW > 0 ? s.TotalForageNDF_BW / static_cast<double>(Group.SBW) * 100.0 : 0.0;
    if (dmFed > 0) {
        s.ForageConc = s.TotalForage / dmFed;
        s.NDFConc = s.TotalNDF / dmFed;
        s.eNDFConc = s.TotaleNDF / dmFed;
    } else {
        s.ForageConc = s.NDFConc = s.eNDFConc = 0;
    }
    s.eNDF_to_NDF_Conc = s.TotalNDF > 0 ? static_cast<double>(s.TotaleNDF) / s.TotalNDF : 0.0;
    PublishRange(ResultPublisher::RationComposition, "NDF(x)", "eNDF_to_NDF_Conc");

    // Second pass: fractions in % of the feed's DM and amounts in g/d.
    for (auto* a : {&s.pCHO_x, &s.pCA_x,  &s.pCB1_x,    &s.pCB2_x,     &s.pCC_x, &s.pNFC_x, &s.CHO_x,
                    &s.CA_x,   &s.CB1_x,  &s.CB2_x,     &s.CC_x,       &s.NFC_x, &s.pPA_x,  &s.pPB1_x,
                    &s.pPB2_x, &s.pPB3_x, &s.pPC_x,     &s.pProtein_x, &s.PA_x,  &s.PB1_x,  &s.PB2_x,
                    &s.PB3_x,  &s.PC_x,   &s.Protein_x, &s.Fat_x,      &s.Ash_x})
        redimFeeds(*a, n);
    s.TotalProtein = s.TotalCHO = s.TotalFat = 0;
    const auto gramsClamped = [](float percent, double q) {
        return clampNegative(percent / 100.0 * q * 1000.0);
    };
    for (int i = 1; i <= n; ++i) {
        s.FeedIndex = static_cast<int16_t>(i);
        const FeedClass& f = FeedAt(i);
        s.FeedRec = &f;
        const double q = s.FeedQty = QtyAt(i);
        s.pCHO_x[i] = clampNegative(100.0 - f.CP - f.Fat - f.Ash);
        s.pCC_x[i] = clampNegative(f.NDF * 0.01 * f.Lignin * 2.4);
        s.pCB2_x[i] = clampNegative(f.NDF - f.NDFIP * 0.01 * f.CP - s.pCC_x[i]);
        s.pNFC_x[i] = clampNegative(static_cast<double>(s.pCHO_x[i]) - s.pCB2_x[i] - s.pCC_x[i]);
        s.pCB1_x[i] = clampNegative(s.pNFC_x[i] / 100.0 * f.Starch);
        s.pCA_x[i] = clampNegative(static_cast<double>(s.pNFC_x[i]) - s.pCB1_x[i]);
        s.CHO_x[i] = s.pCHO_x[i] / 100.0 * q * 1000.0;
        s.CA_x[i] = s.pCA_x[i] / 100.0 * q * 1000.0;
        s.CB1_x[i] = s.pCB1_x[i] / 100.0 * q * 1000.0;
        s.CB2_x[i] = s.pCB2_x[i] / 100.0 * q * 1000.0;
        s.NFC_x[i] = s.pNFC_x[i] / 100.0 * q * 1000.0;
        s.CC_x[i] = s.pCC_x[i] / 100.0 * q * 1000.0;
        s.pPA_x[i] = f.NPN / 100.0 * f.SolP / 100.0 * f.CP;
        s.pPB1_x[i] = clampNegative(f.SolP / 100.0 * f.CP - s.pPA_x[i]);
        s.pPC_x[i] = clampNegative(static_cast<double>(f.CP) * f.ADFIP * 0.01);
        s.pPB3_x[i] = clampNegative((static_cast<double>(f.NDFIP) - f.ADFIP) * f.CP * 0.01);
        s.pPB2_x[i] =
            clampNegative(static_cast<double>(f.CP) - s.pPA_x[i] - s.pPB1_x[i] - s.pPB3_x[i] - s.pPC_x[i]);
        s.pProtein_x[i] = clampNegative(static_cast<double>(s.pPB1_x[i]) + s.pPA_x[i] + s.pPB2_x[i] +
                                        s.pPB3_x[i] + s.pPC_x[i]);
        s.PA_x[i] = gramsClamped(s.pPA_x[i], q);
        s.PB1_x[i] = gramsClamped(s.pPB1_x[i], q);
        s.PB2_x[i] = gramsClamped(s.pPB2_x[i], q);
        s.PB3_x[i] = gramsClamped(s.pPB3_x[i], q);
        s.PC_x[i] = gramsClamped(s.pPC_x[i], q);
        s.Protein_x[i] = gramsClamped(s.pProtein_x[i], q);
        s.Fat_x[i] = gramsClamped(f.Fat, q);
        s.Ash_x[i] = gramsClamped(f.Ash, q);
        s.TotalProtein = clampNegative(s.TotalProtein + s.Protein_x[i]);
        s.TotalCHO += s.CHO_x[i];
        s.TotalFat += s.Fat_x[i];
    }
    s.FeedIndex = static_cast<int16_t>(n + 1);
    s.pTotalProtein = dmFed > 0 ? s.TotalProtein / 1000.0 / dmFed * 100.0 : 0.0;
    PublishRange(ResultPublisher::RationComposition, "pCHO(x)", "pTotalProtein");

    // Third pass: costs per head and per group.
    redimFeeds(s.IndFeedCost_x, n);
    redimFeeds(s.GrpFeedCost_x, n);
    s.TotalIndFeedCost = s.TotalFeedCostPerTon = s.TotalGrpFeedCost = 0;
    s.TotalGroupPurchasedFeed = s.TotalGroupHomeGrownFeed = s.TotalGroupDMFed = s.TotalRationCost = 0;
    const double head = Group.NumberInGroup;
    for (int i = 1; i <= n; ++i) {
        s.FeedIndex = static_cast<int16_t>(i);
        const FeedClass& f = FeedAt(i);
        s.FeedRec = &f;
        const double q = s.FeedQty = QtyAt(i);
        // A feed the group does not eat costs nothing, whatever its dry matter: a feed still
        // without one must not stop the ration of every group.
        if (q == 0) continue;
        if (f.HomeGrown)
            s.TotalGroupHomeGrownFeed = s.TotalGroupHomeGrownFeed + head * q;
        else
            s.TotalGroupPurchasedFeed = s.TotalGroupPurchasedFeed + head * q;
        s.TotalGroupDMFed = s.TotalGroupDMFed + head * q;
        s.IndFeedCost_x[i] = q / (f.DM / 100.0) * (f.Cost / 1000.0);
        const float costPerTon = f.Cost / (f.DM / 100.0 * 1000.0) * (q / dmFed) * 1000.0;
        s.TotalRationCost = s.TotalRationCost + q / (f.DM / 100.0) * head * (f.Cost / 1000.0);
        s.GrpFeedCost_x[i] = head * s.IndFeedCost_x[i];
        s.TotalIndFeedCost += s.IndFeedCost_x[i];
        s.TotalFeedCostPerTon += costPerTon;
        s.TotalGrpFeedCost += s.GrpFeedCost_x[i];
    }
    s.FeedIndex = static_cast<int16_t>(n + 1);
    s.GroupRationCost = s.TotalRationCost;
    PublishRange(ResultPublisher::RationComposition, "IndFeedCost(x)", "GroupRationCost");
}

}  // namespace vesk
