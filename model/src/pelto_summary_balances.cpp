// Summary balances: ME and MP available, required and left over by function, the gain and milk
// they allow, forage eaten against forage the animal can eat, and the limiting amino acids.
#include <string>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::sng;

void Pelto::SummaryResults(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/, bool Silent) {
    const std::string& type = Group.AnimalType;

    // Energy and protein by function: 1 maintenance, 2 pregnancy, 3 lactation, 4 growth,
    // 5 what is left, 0 the whole animal.
    for (auto* a : {&s.MEAvail_x, &s.MEReq_x, &s.MEDiff_x, &s.MPAvail_x, &s.MPReq_x, &s.MPDiff_x})
        a->redim(0, 5);
    auto& meAvail = s.MEAvail_x;
    auto& meReq = s.MEReq_x;
    auto& meDiff = s.MEDiff_x;
    auto& mpAvail = s.MPAvail_x;
    auto& mpReq = s.MPReq_x;
    auto& mpDiff = s.MPDiff_x;
    meAvail[0] = s.MEI;
    meAvail[1] = meAvail[0];
    meReq[1] = s.MEm;
    meReq[2] = s.MEPreg;
    meReq[3] = s.MELact;
    meReq[4] = s.MEGrowth;
    mpAvail[0] = s.TotalDietMP;
    mpAvail[1] = mpAvail[0];
    mpReq[1] = s.MPMaint;
    mpReq[2] = s.MPPreg;
    mpReq[3] = s.MPLact;
    mpReq[4] = s.MPGrowth;
    for (int g = 1; g <= 4; ++g) {
        if (g == 1) {
            meAvail[1] = s.MEI;
            mpAvail[1] = s.TotalDietMP;
        } else {
            meAvail[g] = meDiff[g - 1];
            mpAvail[g] = mpDiff[g - 1];
        }
        // Growing animals put all energy that is left into gain.
        if (g == 4 && (type == "Replacement Heifer" || type == "Growing/Finishing")) meReq[4] = meAvail[4];
        meDiff[g] = sng(static_cast<double>(meAvail[g]) - meReq[g]);
        mpDiff[g] = sng(static_cast<double>(mpAvail[g]) - mpReq[g]);
    }
    if (meDiff[4] > 0) {
        meAvail[5] = meDiff[4];
        meReq[5] = 0;
    } else {
        meAvail[5] = 0;
        meReq[5] = -meDiff[4];
    }
    if (mpDiff[4] > 0) {
        mpAvail[5] = mpDiff[4];
        mpReq[5] = 0;
    } else {
        mpAvail[5] = 0;
        mpReq[5] = -mpDiff[4];
    }
    meDiff[5] = sng(static_cast<double>(meAvail[5]) - meReq[5]);
    mpDiff[5] = sng(static_cast<double>(mpAvail[5]) - mpReq[5]);
    meReq[0] = sng(static_cast<double>(meReq[2]) + meReq[1] + meReq[3] + meReq[4]);
    mpReq[0] = sng(static_cast<double>(mpReq[2]) + mpReq[1] + mpReq[3] + mpReq[4]);
    meDiff[0] = sng(static_cast<double>(meAvail[0]) - meReq[0]);
    mpDiff[0] = sng(static_cast<double>(mpAvail[0]) - mpReq[0]);
    s.perMEDiffTotal = meReq[0] > 0 ? sng(static_cast<double>(meAvail[0]) / meReq[0] * 100) : 0.0f;
    s.perMPDiffTotal = mpReq[0] > 0 ? sng(static_cast<double>(mpAvail[0]) / mpReq[0] * 100) : 0.0f;
    if (!Silent) PublishRange(ResultPublisher::SummaryResults, "MEAvail(x)", "perMPDiffTotal");

    // Intake, gain and milk.
    s.PredictedDMI = s.PredDMI;
    s.ActualDMI = Group.TotalDMFed;
    s.TargetADGwConceptus = sng(s.ADGPreg / 1000.0 + s.ADG);
    s.TargetADGwoConceptus = s.ADG;
    s.MEAllowableGain = sng((s.SWG * 1000.0 + s.ADGPreg) / 1000);
    if (s.ProteinInGain == 0)
        s.MPAllowableGain = sng(s.ADGPreg / 1000.0);
    else if (s.ProteinInGainToMPg > 0 && s.ProteinInGain > 0)
        s.MPAllowableGain = sng(((static_cast<double>(mpAvail[4]) - s.MPMammogenesis) / 1000) /
                                    ((s.ProteinInGain / 100.0) / s.ProteinInGainToMPg) +
                                s.ADGPreg / 1000.0);
    else
        s.MPAllowableGain = 0;
    const double milk = Group.MilkProduction;
    if (milk > 0 && s.MELact > 0)
        s.MEAllowableMilk = sng(meDiff[5] / (s.MELact / milk) + milk);
    else
        s.MEAllowableMilk = 0;
    s.MPAllowableMilk =
        mpReq[3] > 0 ? sng((static_cast<double>(mpDiff[4]) + mpReq[3]) / mpReq[3] * milk) : 0.0f;
    if (!Silent) PublishRange(ResultPublisher::SummaryResults, "PredictedDMI", "MPAllowableMilk");

    // Forage eaten against the forage the animal can eat (NDF intake limit 1.0 % of weight).
    const int n = s.NumFeeds;
    s.ForageSum = 0;
    s.ForageFed.redim(1, n);
    for (int f = 1; f <= n; ++f) {
        s.ForageFed[f] = sng(FeedAt(f).Forage / 100.0 * QtyAt(f));
        s.ForageSum = sng(static_cast<double>(s.ForageSum) + s.ForageFed[f]);
    }
    s.MaxForageSum = 0;
    s.ForageFraction.redim(1, n);
    s.MaxForageFed.redim(1, n);
    const double ndfLimit = 1.0;
    for (int f = 1; f <= n; ++f) {
        const FeedClass& feed = FeedAt(f);
        s.ForageFraction[f] = s.ForageSum > 0 ? sng(static_cast<double>(s.ForageFed[f]) / s.ForageSum) : 0.0f;
        if (s.ForageFed[f] > 0 && feed.NDF > 0)
            s.MaxForageFed[f] = sng((ndfLimit / 100 * s.ForageFraction[f] * Group.SBW) / (feed.NDF / 100.0));
        else
            s.MaxForageFed[f] = 0;
        s.MaxForageSum = sng(static_cast<double>(s.MaxForageSum) + s.MaxForageFed[f]);
    }
    s.ActualForageIntake = s.ForageSum;
    s.PredMaxForageIntake = s.MaxForageSum;
    if (!Silent) PublishRange(ResultPublisher::SummaryResults, "ForageSum", "PredMaxForageIntake");

    // Limiting amino acids (methionine and lysine) and the gain and milk they allow.
    for (auto* a :
         {&s.AAGainAllowed_x, &s.AALactAllowed_x, &s.AABalance, &s.AASupplyRatio, &s.AAGrowthEff,
          &s.AAGrowthReq, &s.AAGrowthAvail, &s.AALactEff, &s.AAMilkOutput, &s.AALactReq, &s.AALactAvail})
        a->redim(0, 9);
    s.AAAllowableGain = 1000000;
    s.AAAllowableMilk = 1000000;
    const double milkFactor = Settings().MPUtilMilkFactor;
    for (int i = 0; i <= 1; ++i) {
        s.AABalance[i] = sng(static_cast<double>(s.AAA_x[i]) - s.AAReq_x[i]);
        s.AASupplyRatio[i] = s.AAReq_x[i] > 0 ? sng(static_cast<double>(s.AAA_x[i]) / s.AAReq_x[i]) : 0.0f;
        if (i == 0) {
            s.FirstLimitAANum = 0;
            s.FirstLimitAA = s.perFirstLimitAA = s.AASupplyRatio[0];
            s.SecondLimitAA = s.perSecondLimitAA = 1000000;
        } else if (s.AASupplyRatio[1] < s.FirstLimitAA) {
            s.SecondLimitAA = s.FirstLimitAA;
            s.SecondLimitAANum = s.FirstLimitAANum;
            s.perSecondLimitAA = s.perFirstLimitAA;
            s.FirstLimitAA = s.perFirstLimitAA = s.AASupplyRatio[1];
            s.FirstLimitAANum = 1;
        } else if (s.AASupplyRatio[1] < s.SecondLimitAA) {
            s.SecondLimitAA = s.perSecondLimitAA = s.AASupplyRatio[1];
            s.SecondLimitAANum = 1;
        }

        s.AAGrowthEff[i] = s.ProteinInGainToMPg;
        s.AAGrowthReq[i] = s.GPAA_x[i];
        s.AAGrowthAvail[i] = sng(static_cast<double>(s.AAGrowthReq[i]) + s.AABalance[i]);
        if (s.ProteinInGain == 0)
            s.AAGainAllowed_x[i] = 0;
        else if (s.AATISS_x[i] > 0 && s.AAGrowthEff[i] > 0)
            s.AAGainAllowed_x[i] =
                sng(s.AAGrowthAvail[i] / ((static_cast<double>(s.AATISS_x[i]) / s.AAGrowthEff[i]) *
                                          (s.ProteinInGain / 100.0 * 10)) +
                    s.ADGPreg / 1000.0);
        else
            s.AAGainAllowed_x[i] = 0;
        if (s.AAGainAllowed_x[i] < s.AAAllowableGain) s.AAAllowableGain = s.AAGainAllowed_x[i];

        s.AALactEff[i] = s.EAAL_x[i];
        s.AAMilkOutput[i] = sng(milkFactor * s.MPLact * s.AALACT_x[i] * 0.01);
        s.AALactReq[i] =
            s.AALactEff[i] > 0 ? sng(static_cast<double>(s.AAMilkOutput[i]) / s.AALactEff[i]) : 0.0f;
        s.AALactAvail[i] = sng(static_cast<double>(s.AALactReq[i]) + s.AABalance[i]);
        if (Group.MilkProtein != 0 && s.AALACT_x[i] != 0 && s.AALactEff[i] != 0)
            s.AALactAllowed_x[i] = sng(
                s.AALactAvail[i] / ((s.AALACT_x[i] / 100.0 / s.AALactEff[i]) * (Group.MilkProtein * 10.0)));
        else
            s.AALactAllowed_x[i] = 0;
        if (s.AALactAllowed_x[i] < s.AAAllowableMilk) s.AAAllowableMilk = s.AALactAllowed_x[i];
    }
    s.FirstLimitAA = s.AABalance[s.FirstLimitAANum];
    s.SecondLimitAA = s.AABalance[s.SecondLimitAANum];
    if (!Silent) PublishRange(ResultPublisher::SummaryResults, "FirstLimitAANum", "AALactAllowed(x)");

    SummaryConditionAndManure(Group, Silent);
}

}  // namespace vesk
