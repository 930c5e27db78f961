// Phosphorus, potassium and nitrogen eaten, the nitrogen of feces, the partition of nitrogen by
// function into retained and urinary nitrogen, and the total nitrogen excreted.
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::sng;

void Pelto::FeedPhosphorusPotassium(AnimalGroupClass& /*Group*/, const FeedCollection& /*Feeds*/) {
    const int n = s.NumFeeds;
    for (auto* a : {&s.P_Feed_x, &s.K_Feed_x, &s.Purchased_P_Feed_x, &s.Purchased_K_Feed_x}) a->redim(1, n);
    s.P_Feed_Total = s.K_Feed_Total = s.Purchased_P_Feed_Total = s.Purchased_K_Feed_Total = 0;
    for (int f = 1; f <= n; ++f) {
        const FeedClass& feed = FeedAt(f);
        const double q = QtyAt(f);
        s.P_Feed_x[f] = sng(feed.P / 100.0 * q);
        s.K_Feed_x[f] = sng(feed.K / 100.0 * q);
        if (feed.HomeGrown) {
            s.Purchased_P_Feed_x[f] = 0;
            s.Purchased_K_Feed_x[f] = 0;
        } else {
            s.Purchased_P_Feed_x[f] = s.P_Feed_x[f];
            s.Purchased_K_Feed_x[f] = s.K_Feed_x[f];
        }
        s.P_Feed_Total = sng(static_cast<double>(s.P_Feed_Total) + s.P_Feed_x[f]);
        s.K_Feed_Total = sng(static_cast<double>(s.K_Feed_Total) + s.K_Feed_x[f]);
        s.Purchased_P_Feed_Total =
            sng(static_cast<double>(s.Purchased_P_Feed_Total) + s.Purchased_P_Feed_x[f]);
        s.Purchased_K_Feed_Total =
            sng(static_cast<double>(s.Purchased_K_Feed_Total) + s.Purchased_K_Feed_x[f]);
    }
    Publish(ResultPublisher::FeedPhosphorusPotassium);
}

void Pelto::FeedNitrogen(AnimalGroupClass& /*Group*/, const FeedCollection& /*Feeds*/) {
    const int n = s.NumFeeds;
    for (auto* a : {&s.N_Feed_x, &s.N_Feed_Fecal_x, &s.N_Feed_Absorbed_x, &s.Purchased_N_Feed_x,
                    &s.Purchased_N_Feed_Fecal_x, &s.Purchased_N_Feed_Absorbed_x})
        a->redim(1, n);
    s.N_Feed_Total = s.N_Feed_Fecal_Total = s.N_Feed_Absorbed_Total = 0;
    s.Purchased_N_Feed_Total = s.Purchased_N_Feed_Fecal_Total = s.Purchased_N_Feed_Absorbed_Total = 0;
    s.Bact_N_Total = s.Total_Fecal_Bact_N = s.Total_Absorbed_Bact_N = 0;
    s.Endogenous_Fecal_N = s.Total_Fecal_N = s.Feces_N_Over_Total_N = 0;

    for (int f = 1; f <= n; ++f) {
        s.N_Feed_x[f] =
            sng((static_cast<double>(s.PB1_x[f]) + s.PA_x[f] + s.PB2_x[f] + s.PB3_x[f] + s.PC_x[f]) * 0.16);
        s.N_Feed_Fecal_x[f] = sng((static_cast<double>(s.FEPC_x[f]) + s.FEPB3_x[f]) * 0.16);
        s.N_Feed_Absorbed_x[f] = sng(static_cast<double>(s.N_Feed_x[f]) - s.N_Feed_Fecal_x[f]);
        s.N_Feed_Total = sng(static_cast<double>(s.N_Feed_Total) + s.N_Feed_x[f]);
        s.N_Feed_Fecal_Total = sng(static_cast<double>(s.N_Feed_Fecal_Total) + s.N_Feed_Fecal_x[f]);
        s.N_Feed_Absorbed_Total = sng(static_cast<double>(s.N_Feed_Absorbed_Total) + s.N_Feed_Absorbed_x[f]);
    }
    for (int f = 1; f <= n; ++f) {
        if (FeedAt(f).HomeGrown) {
            s.Purchased_N_Feed_x[f] = s.Purchased_N_Feed_Fecal_x[f] = s.Purchased_N_Feed_Absorbed_x[f] = 0;
        } else {
            s.Purchased_N_Feed_x[f] = s.N_Feed_x[f];
            s.Purchased_N_Feed_Fecal_x[f] = s.N_Feed_Fecal_x[f];
            s.Purchased_N_Feed_Absorbed_x[f] = s.N_Feed_Absorbed_x[f];
        }
        s.Purchased_N_Feed_Total =
            sng(static_cast<double>(s.Purchased_N_Feed_Total) + s.Purchased_N_Feed_x[f]);
        s.Purchased_N_Feed_Fecal_Total =
            sng(static_cast<double>(s.Purchased_N_Feed_Fecal_Total) + s.Purchased_N_Feed_Fecal_x[f]);
        s.Purchased_N_Feed_Absorbed_Total =
            sng(static_cast<double>(s.Purchased_N_Feed_Absorbed_Total) + s.Purchased_N_Feed_Absorbed_x[f]);
    }
    s.Bact_N_Total = sng((static_cast<double>(s.TotalREBTP) + s.TotalREBNA + s.TotalREBCW) * 0.16);
    s.Total_Fecal_Bact_N = sng(s.TotalFEBCP * 0.16);
    s.Total_Absorbed_Bact_N = sng(static_cast<double>(s.Bact_N_Total) - s.Total_Fecal_Bact_N);
    s.Endogenous_Fecal_N = sng(s.TotalIDM * 0.09 * 0.16);
    s.Total_Fecal_N =
        sng(static_cast<double>(s.Total_Fecal_Bact_N) + s.N_Feed_Fecal_Total + s.Endogenous_Fecal_N);
    s.Feces_N_Over_Total_N =
        s.N_Feed_Total > 0 ? sng(static_cast<double>(s.Total_Fecal_N) / s.N_Feed_Total) : 0.0f;
    Publish(ResultPublisher::FeedNitrogen);
}

void Pelto::NitrogenPartition(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/, bool Silent) {
    s.BNA_N_x.redim(1, s.NumFeeds);
    s.Total_BNA_N = sng(s.TotalREBNA * 0.16);
    s.Scurf_N = sng(s.SPA * 0.16);
    s.Tissue_N = sng(s.UPA * 0.16);
    s.MFN_N = sng(s.TotalIDM * 0.09 * 0.16);
    s.Maintenance_N = sng(static_cast<double>(s.Tissue_N) + s.Scurf_N + s.MFN_N);
    s.Pregnancy_N = sng(s.MPPreg * 0.16);
    s.MilkProtein_N = sng(s.MPLact / 6.38);
    s.Bact_N_Balance_Correction =
        s.SC_Rum_Diff_NH3 < 0 ? sng(-static_cast<double>(s.SC_Rum_Diff_NH3) * 6.25 * 0.375) : 0.0f;
    double digested = 0;
    for (int f = 1; f <= s.NumFeeds; ++f) digested += s.DIGFP_x[f];
    s.MPSupply_Corrected = sng(digested - s.Bact_N_Balance_Correction);
    s.Maint_NP = sng((static_cast<double>(s.UPA) + s.SPA) * 0.67);
    s.Growth_NP = sng(s.ProteinInGain / 100.0 * s.SWG);
    s.PregEff = Group.DaysPregnant > 190 ? 0.5f : 0.33f;
    s.Pregnancy_NP = sng(static_cast<double>(s.PregEff) * s.MPPreg);
    s.Lactation_NP = Group.MilkProduction > 0 ? sng(Group.MilkProtein / 100.0 * s.MPLact) : 0.0f;
    s.Total_NP = sng(static_cast<double>(s.Growth_NP) + s.Maint_NP + s.Pregnancy_NP + s.Lactation_NP);
    s.Predicted_PUN = sng((static_cast<double>(s.MPSupply_Corrected) - s.Total_NP) * 0.004442756 +
                          6.106961252 + s.SC_Rum_Diff_NH3 * 0.066671352);
    if (Group.MilkProduction > 0)
        s.Milk_NonProtein_N =
            sng((s.Predicted_PUN * 0.00124 + 0.0111 + Group.MilkProduction * 0.0018) * 1000 * 0.16);
    else
        s.Milk_NonProtein_N = 0;
    s.Lactation_N = s.MilkProtein_N;
    s.Growth_N = sng(s.MPGrowth * 0.16);
    s.Total_N = sng(static_cast<double>(s.Pregnancy_N) + s.Maintenance_N + s.MilkProtein_N + s.Growth_N);
    s.Maintenance_N_Retained = s.Maintenance_N;
    s.Pregnancy_N_Retained = sng(s.Pregnancy_N * 0.5);
    s.MilkProtein_N_Retained = sng(static_cast<double>(Settings().MPUtilMilkFactor) * s.MilkProtein_N);
    s.Lactation_N_Retained = s.MilkProtein_N_Retained;
    // The non-protein nitrogen of milk leaves the animal in the milk, none of it in urine; it is
    // reported on its own and stays out of the retained total.
    s.Milk_NonProtein_N_Retained = s.Milk_NonProtein_N;
    s.Growth_N_Retained = sng(s.Growth_N * (83.4 - 0.114 * s.EQSBW) / 100);
    s.Total_N_Retained = sng(static_cast<double>(s.Pregnancy_N_Retained) + s.Maintenance_N +
                             s.MilkProtein_N_Retained + s.Growth_N_Retained);
    s.Metabolic_Maintenance_Urinary_N = 0;
    s.Metabolic_Pregnancy_Urinary_N = sng(static_cast<double>(s.Pregnancy_N) - s.Pregnancy_N_Retained);
    s.Metabolic_Lactation_Urinary_N = sng(static_cast<double>(s.MilkProtein_N) - s.MilkProtein_N_Retained);
    s.Metabolic_Growth_Urinary_N = sng(static_cast<double>(s.Growth_N) - s.Growth_N_Retained);
    s.Metabolic_Total_Urinary_N =
        sng(static_cast<double>(s.Metabolic_Pregnancy_Urinary_N) + s.Metabolic_Maintenance_Urinary_N +
            s.Metabolic_Lactation_Urinary_N + s.Metabolic_Growth_Urinary_N);
    if (Settings().AdvancedUrinaryN) {
        // Urine is what is eaten less what leaves otherwise or stays: the conceptus and the gain
        // keep their retained nitrogen; the rest of the MP they took is broken down to urea.
        const double milkN = Group.MilkProtein / 100.0 / 0.93 * (Group.MilkProduction * 1000.0) / 6.25;
        s.Total_Urinary_N = sng(s.N_Feed_Total - (milkN + s.Scurf_N + s.Pregnancy_N_Retained + s.Growth_N_Retained +
                                                  s.N_Feed_Fecal_Total + s.MFN_N + s.Total_Fecal_Bact_N));
    } else {
        s.Total_Urinary_N = sng(static_cast<double>(s.Bact_Urinary_N_Excess) + s.Total_BNA_N +
                                s.Metabolic_Total_Urinary_N + s.Tissue_N + s.ExcessMP_N);
    }
    if (Silent) return;
    Publish(ResultPublisher::NitrogenPartition);
}

void Pelto::TotalNitrogenExcretion(bool Silent) {
    s.Total_N_Excretion = sng(static_cast<double>(s.Total_Urinary_N) + s.Total_Fecal_N);
    if (Silent) return;
    Publish(ResultPublisher::TotalNitrogenExcretion);
}

}  // namespace vesk
