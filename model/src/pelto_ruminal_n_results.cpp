// Ruminal nitrogen results and the MP, ruminal N, peptide and bacterial N balances with the
// energy cost of excreting surplus nitrogen as urea.
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::sng;

void Pelto::RuminalNitrogen(AnimalGroupClass& Group, const FeedCollection& Feeds) {
    RuminalNitrogenBalance(Group, Feeds);
    Publish(ResultPublisher::RuminalNitrogen);
}

void Pelto::MPAndRumenBalances(AnimalGroupClass& /*Group*/, const FeedCollection& /*Feeds*/,
                               const ModelEnvironment& /*Environment*/, bool Silent) {
    s.MPTotal = sng(static_cast<double>(s.MPLact) + s.MPPreg + s.MPMaint + s.MPGrowth);
    s.MPTotalDiff = sng(static_cast<double>(s.TotalDietMP) - s.MPTotal);
    s.ExcessMP_N = s.MPTotalDiff > 0 ? sng(s.MPTotalDiff / 6.25) : 0.0f;
    s.RumenNBal = s.OptLevelOne ? s.RuminalNBal : s.Total_Bact_N_Diff;
    s.PEPBAL = sng(s.PepUptake / 6.25 - 2.0 / 3.0 * s.Total_NFCBACT_N);
    s.BACTBAL_N = sng((static_cast<double>(s.TotalRDPA) + s.PepUptake) / 6.25 + s.RecycledN - s.Total_BACT_N);
    const float d = sng(static_cast<double>(s.RumenNBal) - s.RecycledN);
    if (d > 0)
        s.UREA = s.ExcessMP_N > 0 ? sng(0.0073 * d + 0.0073 * s.ExcessMP_N) : sng(0.0073 * d);
    else
        s.UREA = s.ExcessMP_N > 0 ? sng(0.0073 * s.ExcessMP_N) : 0.0f;
    s.MEm = sng(static_cast<double>(s.MEm_WO_Urea) + s.UREA);
    if (Silent) return;
    Publish(ResultPublisher::MPAndRumenBalances);
}

}  // namespace vesk
