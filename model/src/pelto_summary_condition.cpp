// Summary results after the balances: days to change condition, fibre requirement, diet concentrations,
// ruminal pH, protein and rumen values, manure, DCAB, and the maintenance intake and retained
// energy the next pass works with.
#include <cmath>
#include <string>

#include "basic/Format.h"
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {

using engine::appendWholeNumber;
using engine::sng;

void Pelto::SummaryConditionAndManure(AnimalGroupClass& Group, bool Silent) {
    const std::string& type = Group.AnimalType;
    const double meDiff0 = s.MEDiff_x[0];
    const double dmFed = Group.TotalDMFed;
    const bool levelTwo = !s.OptLevelOne;
    auto publish = [&](catalogue::KeyName first, catalogue::KeyName last) {
        if (!Silent) PublishRange(ResultPublisher::SummaryResults, first, last);
    };

    // Body condition.
    float reserveFactor = 0.6f;
    if (type == "Lactating Dairy Cow") reserveFactor = meDiff0 >= 0 ? 0.75f : sng(0.644 / 0.82);
    // Growing cattle and heifers balance their energy by construction, yet the balance lands a
    // few single-precision steps off zero; within 0.001 Mcal/d it is zero here, or the message
    // would print a day count in the millions.
    const double balance = std::fabs(meDiff0) <= 0.001 ? 0.0 : meDiff0;
    float daysToLose = 0;
    float daysToGain = 0;
    if (balance < 0)
        daysToLose = sng(s.Lose1CS / (std::fabs(balance) * reserveFactor));
    else if (balance > 0)
        daysToGain = sng(s.Gain1cs / (std::fabs(balance) * reserveFactor));
    const double cs9 = Group.CS9;
    const bool dairy = Group.BreedType == "Dairy";
    const char* message;
    float days;
    if (balance < 0) {
        const double limit = dairy ? 3 : 2;
        message = cs9 >= limit ? "Days to Lose 1 Condition Score :  " : "Days to Reach Condition Score 1 :  ";
        days = daysToLose;
    } else if (dairy) {
        message = cs9 > 7 ? "Days to Reach Condition Score 5 :  " : "Days to Gain 1 Condition Score :  ";
        days = daysToGain;
    } else {
        message = cs9 > 8 ? "Days to Reach Condition Score 9 :  " : "Days to Gain 1 Condition Score :  ";
        days = daysToGain;
    }
    s.CondScoreMsg.assign(message);
    appendWholeNumber(s.CondScoreMsg, days);
    const float csEnergy = sng(cs9 * 0.5381 + 3.2855);
    s.Reserves_WG = csEnergy > 0 ? sng(reserveFactor * meDiff0 / csEnergy) : 0.0f;
    publish("CondScoreMsg", "Reserves_WG");

    // Fibre and diet energy.
    s.eNDFReq = type == "Growing/Finishing" ? sng(dmFed * 0.1) : sng(dmFed * 0.23);
    if (type == "Lactating Dairy Cow" || type == "Lactating Beef Cow")
        s.NDFReq = sng(dmFed * 0.28);
    else if (type == "Dry Cow")
        s.NDFReq = sng(dmFed * 0.35);
    else if (type == "Replacement Heifer")
        s.NDFReq = sng(dmFed * 0.25);
    else if (s.TotalNDF > 0 && s.eNDFReq > 0)
        s.NDFReq = sng(static_cast<double>(s.TotaleNDF) / s.TotalNDF / s.eNDFReq);
    else
        s.NDFReq = 0;
    s.eNDFSupp = s.TotaleNDF;
    s.eNDFDiff = sng(static_cast<double>(s.TotaleNDF) - s.eNDFReq);
    s.NDFinRation = dmFed > 0 ? sng(s.TotalNDF / dmFed) : 0.0f;
    s.DietME = s.TotalMEConc;
    s.DietNEl = s.TotalNElConc;
    s.DietNEm = s.TotalNEmConc;
    s.DietNEg = s.TotalNEgConc;
    publish("eNDFReq", "DietNEg");

    // Rumen and protein.
    s.PredRuminalpH = 6.46f;
    if (dmFed > 0) {
        const double share = s.TotaleNDF / dmFed;
        if (0.245f > sng(share)) s.PredRuminalpH = sng(5.425 + 4.229 * share);
    }
    if (levelTwo) {
        s.MPFromBact = 0;
        s.MPFromUndigFeed = 0;
        for (int f = 1; f <= s.NumFeeds; ++f) {
            s.MPFromBact = sng(static_cast<double>(s.MPFromBact) + s.DIGBTP_x[f]);
            s.MPFromUndigFeed = sng(static_cast<double>(s.MPFromUndigFeed) + s.DIGFP_x[f]);
        }
    }
    s.DietCP = s.pTotalProtein;
    if (levelTwo)
        s.TotalDIP = s.TotalProtein > 0
                         ? sng((static_cast<double>(s.TotalRDPEP) + s.TotalRDPA) / s.TotalProtein)
                         : 0.0f;
    float sumPA = 0, sumPB1 = 0, sumCA = 0, sumCB1 = 0, sumFat = 0;
    for (int f = 1; f <= s.NumFeeds; ++f) {
        sumPA = sng(static_cast<double>(sumPA) + s.PA_x[f]);
        sumPB1 = sng(static_cast<double>(sumPB1) + s.PB1_x[f]);
        sumCA = sng(static_cast<double>(sumCA) + s.CA_x[f]);
        sumCB1 = sng(static_cast<double>(sumCB1) + s.CB1_x[f]);
        sumFat = sng(static_cast<double>(sumFat) + s.Fat_x[f]);
    }
    s.SolProtein = s.TotalProtein > 0 ? sng((static_cast<double>(sumPA) + sumPB1) / s.TotalProtein) : 0.0f;
    if (dmFed > 0) {
        s.TotalNFCinRation = sng((static_cast<double>(sumCA) + sumCB1) / (dmFed * 1000));
        s.TotalFatinRation = sng(sumFat / (dmFed * 1000));
    } else {
        s.TotalNFCinRation = 0;
        s.TotalFatinRation = 0;
    }
    if (levelTwo) {
        s.RuminalNBal = s.Total_Bact_N_Diff;
        s.perRuminalNBal = s.Total_Bact_N_Req > 0
                               ? sng(static_cast<double>(s.Total_Bact_N_Diff) / s.Total_Bact_N_Req + 1)
                               : 0.0f;
    }
    s.PeptideBal = s.NSC_Bact_Pep_n_Diff;
    s.perPeptideBal = s.NSC_Bact_Pep_N_Req > 0
                          ? sng(static_cast<double>(s.NSC_Bact_Pep_n_Diff) / s.NSC_Bact_Pep_N_Req + 1)
                          : 0.0f;
    s.UreaCost = s.UREA;
    s.DMIvsDMIMaint = s.Im > 0 ? sng(dmFed / s.Im) : 0.0f;
    s.perForageinRation = dmFed > 0 ? sng(s.ForageSum / dmFed) : 0.0f;
    s.PredictedPUN = s.Predicted_PUN;
    s.TotalNBalance = s.MPDiff_x[0] > 0 ? sng(s.MPDiff_x[0] / 6.25 + s.RumenNBal) : s.RumenNBal;
    publish("PredRuminalpH", "TotalNBalance");

    // Manure.
    double fecalMinerals = 0;
    for (int k = 0; k <= 5; ++k) fecalMinerals += s.MinVit[static_cast<size_t>(k)].Fecal;
    s.FecalMinerals = sng(fecalMinerals);
    s.FecalDryMatter =
        sng((static_cast<double>(s.Total_Fecal_N) + s.FecalMinerals + s.FFA_FecalOutput) / 1000);
    const double milk = Group.MilkProduction;
    s.FecalDMFraction = 45.4f > Group.MilkProduction ? sng((milk * -0.102 + 21.487) / 100) : 0.1685f;
    s.TotalFecalOutput = sng(static_cast<double>(s.FecalDryMatter) / s.FecalDMFraction);
    if (Group.SBW == 0) Group.SBW = 1;
    const double sbw = Group.SBW;
    s.DMIPerBW = sng(dmFed / sbw * 454);
    s.CPPerBW = sng(s.TotalCP / sbw * 454);
    s.MilkPerBW = sng(milk / sbw * 454);
    s.TotalUrineOutput =
        sng((sbw * 2.20462 / 454) * (s.DMIPerBW * 0.16 + 3.55 + s.CPPerBW * 6.73 - s.MilkPerBW * 0.35) *
            0.45359290943563974);
    s.TotalManure = sng(static_cast<double>(s.TotalUrineOutput) + s.TotalFecalOutput);
    publish("FecalDryMatter", "TotalManure");

    // Dietary cation-anion difference from the percentages of the diet.
    auto percent = [&](int k) { return sng(s.MinVit[static_cast<size_t>(k)].Intake / (dmFed * 1000) * 100); };
    const double ca = percent(0), p = percent(1), mg = percent(2), k = percent(3), na = percent(4),
                 cl = percent(5), su = percent(6);
    s.DCAB1 = sng((435 * na + 256 * k) - (624 * su + 282 * cl));
    s.DCAB2 = sng(0.15 * (823 * mg) + 0.15 * (500 * ca) + 435 * na + 256 * k -
                  (0.25 * (624 * su) + 282 * cl + 0.5 * (968 * p)));
    publish("DCAB1", "DCAB2");

    // Maintenance intake and retained energy for the next pass.
    s.Im =
        s.TotalNEmConc > 0
            ? sng(static_cast<double>(s.km) * s.MEm / (static_cast<double>(s.NEmAdditive) * s.TotalNEmConc))
            : 0.0f;
    s.RE = sng((dmFed - s.Im - s.Ip) * s.TotalNEgConc);
    if (s.RE > 1 && Group.DaysPregnant > 259) s.RE = sng(s.RE - 1.0);
    if (dairy && Group.DaysPregnant > 190)
        s.RE = sng(s.RE - s.MEPreg * 0.14);
    else
        s.RE = sng(s.RE - s.MEPreg * 0.13);
    publish("RE", "RE");
}

}  // namespace vesk
