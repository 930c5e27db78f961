#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

// The run's options and the settings the three stages read.
struct Options {
    bool negRumBalAdj = true, prtB3Adjust = true, adjPepDegEscp = true;
    bool useCB2ForPB3 = false, pHYldAdjFC = false, microbialAsh = false;
};

// Three feeds (a forage and a grain fed, a hay not fed) with the ration composition's amounts set
// by hand, so the rumen, its nitrogen balance and the intestine run on known inputs.
struct Chain {
    StageBench b{{makeFeed("Silage", {{"DM", 35},
                                      {"Forage", 100},
                                      {"NDF", 45},
                                      {"eNDF", 70},
                                      {"CHO_A", 250},
                                      {"CHO_B1", 25},
                                      {"CHO_B2", 5.5f},
                                      {"Protein_A", 10000},
                                      {"Protein_B1", 140},
                                      {"Protein_B2", 9},
                                      {"Protein_B3", 0.12f},
                                      {"ID_Protein_B1", 100},
                                      {"ID_Protein_B2", 95},
                                      {"ID_Protein_B3", 70},
                                      {"ID_CHO_A", 100},
                                      {"ID_CHO_B1", 75},
                                      {"ID_CHO_B2", 20},
                                      {"ID_Fat", 95},
                                      {"ID_Ash", 50}}),
                  makeFeed("Grain", {{"DM", 88},
                                     {"Forage", 0},
                                     {"NDF", 10},
                                     {"eNDF", 35},
                                     {"CHO_A", 300},
                                     {"CHO_B1", 35},
                                     {"CHO_B2", 7},
                                     {"Protein_A", 10000},
                                     {"Protein_B1", 200},
                                     {"Protein_B2", 11},
                                     {"Protein_B3", 0.25f},
                                     {"ID_Protein_B1", 100},
                                     {"ID_Protein_B2", 100},
                                     {"ID_Protein_B3", 80},
                                     {"ID_CHO_A", 100},
                                     {"ID_CHO_B1", 90},
                                     {"ID_CHO_B2", 20},
                                     {"ID_Fat", 95},
                                     {"ID_Ash", 60}}),
                  makeFeed("Hay", {{"DM", 90},
                                   {"Forage", 100},
                                   {"NDF", 60},
                                   {"eNDF", 95},
                                   {"CHO_A", 0},
                                   {"CHO_B1", 20},
                                   {"CHO_B2", 4},
                                   {"Protein_A", 10000},
                                   {"Protein_B1", 130},
                                   {"Protein_B2", 8},
                                   {"Protein_B3", 0.1f},
                                   {"ID_Protein_B1", 100},
                                   {"ID_Protein_B2", 95},
                                   {"ID_Protein_B3", 70},
                                   {"ID_CHO_A", 100},
                                   {"ID_CHO_B1", 75},
                                   {"ID_CHO_B2", 20},
                                   {"ID_Fat", 95},
                                   {"ID_Ash", 50}})},
                 "Growing/Finishing"};

    // eNDF fed, kg/d, of the 20 kg of dry matter (18.5 %).
    float totaleNDF = 3.7f;
    float sbw = 600;

    // short of protein: the ration's protein is cut so that the bacteria lack nitrogen.
    PeltoState& run(bool shortOfProtein, Options o = Options{}, const char* additive = "Ionophore") {
        auto& w = b.w;
        w.settings.NegRumBalAdj = o.negRumBalAdj;
        w.settings.PrtB3Adjust = o.prtB3Adjust;
        w.settings.AdjPepDegEscp = o.adjPepDegEscp;
        w.settings.UseCB2ForPB3 = o.useCB2ForPB3;
        w.settings.pHYldAdjFC = o.pHYldAdjFC;
        w.settings.MicrobialAsh = o.microbialAsh;
        w.settings.YG_FC = w.settings.YG_NFC = 0.4f;
        b.feed({11, 9, 0});
        b.group->FBW = 625;
        b.group->SBW = sbw;
        b.group->Additive = additive;
        auto& s = b.prepare();
        const auto set = [](basic::BoundedArray<float>& a, float v1, float v2) {
            a.redim(1, 3);
            a[1] = v1, a[2] = v2;
        };
        if (!shortOfProtein) {
            set(s.PA_x, 550, 250), set(s.PB1_x, 110, 180), set(s.PB2_x, 500, 800);
            set(s.PB3_x, 260, 90), set(s.PC_x, 120, 40);
        } else {
            set(s.PA_x, 150, 80), set(s.PB1_x, 40, 60), set(s.PB2_x, 200, 300);
            set(s.PB3_x, 160, 50), set(s.PC_x, 100, 30);
        }
        set(s.Protein_x, 0, 0);
        for (int i = 1; i <= 2; ++i)
            s.Protein_x[i] = s.PA_x[i] + s.PB1_x[i] + s.PB2_x[i] + s.PB3_x[i] + s.PC_x[i];
        set(s.CA_x, 350, 600), set(s.CB1_x, 1400, 3800), set(s.CB2_x, 2900, 500), set(s.CC_x, 600, 100);
        set(s.Fat_x, 330, 360), set(s.Ash_x, 800, 200);
        s.TotalProtein = s.Protein_x[1] + s.Protein_x[2];
        s.pTotalProtein = s.TotalProtein / 20000 * 100;
        s.TotalCHO = 10250, s.TotalFat = 690;
        s.TotaleNDF = totaleNDF;
        s.ForageConc = 0.55f;
        b.engine().RumenFermentation(*b.group, b.feeds(), true);
        b.engine().IntestinalDigestion(*b.group, b.feeds());
        return s;
    }
};

struct Value {
    const char* name;
    float actual, expected;
};

void expectValues(std::initializer_list<Value> values) {
    for (const auto& v : values)
        EXPECT_NEAR(v.actual, v.expected, 1e-5 * (1 + std::abs(v.expected))) << v.name;
}

// Enough nitrogen: no cut in the bacteria; the peptides that escape uptake still lower the degraded
// protein and go to the intestine.
TEST(RumenChain, WorkedExampleWithEnoughNitrogen) {
    Chain c;
    auto& s = c.run(false);
    expectValues({
        {"pH", s.pH, 6.207365f},
        {"relY", s.relY, 0.95498908f},
        {"KpForage", s.KpForage, 0.045049999f},
        {"KpConc", s.KpConc, 0.061082497f},
        {"Kp(1)", s.Kp_x[1], 0.044384237f},
        {"Kp(2)", s.Kp_x[2], 0.065328874f},
        {"Kp(3)", s.Kp_x[3], 0.035472438f},
        {"Yld(1)", s.Yld_x[1], 0.25454545f},
        {"Kd_Adj(1)", s.Kd_Adj_x[1], 5.5f},
        {"Kd_Adj(2)", s.Kd_Adj_x[2], 7.0f},
        {"Kd_Adj(3)", s.Kd_Adj_x[3], 4.0f},
        {"YG_FC", s.YG_FC, 0.38500002f},
        {"YG_NFC", s.YG_NFC, 0.38500002f},
        {"RDPA(1)", s.RDPA_x[1], 549.75598f},
        {"RDPB2(2)", s.RDPB2_x[2], 487.33539f},
        {"RDPB3(1)", s.RDPB3_x[1], 6.6456671f},
        {"DIP(1)", s.DIP_x[1], 0.64810455f},
        {"DIP(2)", s.DIP_x[2], 0.68336344f},
        {"TotalRDPEP", s.TotalRDPEP, 1127.8624f},
        {"RDCA(2)", s.RDCA_x[2], 587.21271f},
        {"RDCB1(2)", s.RDCB1_x[2], 3202.2815f},
        {"RDCB2(1)", s.RDCB2_x[1], 1604.8823f},
        {"TotalRDCB2", s.TotalRDCB2, 1863.5115f},
        {"RATIO", s.RATIO, 0.17485768f},
        {"perIMP", s.perIMP, 22.15361f},
        {"Y_CA(2)", s.Y_CA_x[2], 0.46140927f},
        {"Y_CB1(3)", s.Y_CB1_x[3], 0.36492062f},
        {"Y_CB2(1)", s.Y_CB2_x[1], 0.28518519f},
        {"NFCBACT(2)", s.NFCBACT_x[2], 1563.6539f},
        {"NFCBACT_N(2)", s.NFCBACT_N_x[2], 156.36539f},
        {"FCBACT(1)", s.FCBACT_x[1], 457.68866f},
        {"BACT(1)", s.BACT_x[1], 1069.9839f},
        {"BACT_N(2)", s.BACT_N_x[2], 164.17497f},
        {"Total_BACT", s.Total_BACT, 2711.7336f},
        {"Total_NFCBACT", s.Total_NFCBACT, 2175.9492f},
        {"Total_NFCBACT_N", s.Total_NFCBACT_N, 217.59491f},
        {"PEPUP_N(2)", s.PEPUP_N_x[2], 108.726f},
        {"REBTP(1)", s.REBTP_x[1], 401.24396f},
        {"REBCHO(2)", s.REBCHO_x[2], 346.40918f},
        {"TotalREBNA", s.TotalREBNA, 254.22502f},
        {"TotalREBASH", s.TotalREBASH, 119.31628f},
        {"LiqPsg", s.LiqPsg, 0.10779667f},
        {"LiqGrowth", s.LiqGrowth, 1.1208208f},
        {"NSC_Rumen_Bact", s.NSC_Rumen_Bact, 2012.5317f},
        {"UptakeCoeff", s.UptakeCoeff, 4.6666665f},
        {"DisappTime", s.DisappTime, 0.48584089f},
        {"PepUptake", s.PepUptake, 1095.1027f},
        {"PepPassage", s.PepPassage, 32.759766f},
        {"NSC_Bact_Pep_n_Diff", s.NSC_Bact_Pep_n_Diff, 30.153152f},
        {"RecycledN", s.RecycledN, 72.248863f},
        {"NSC_Rum_Diff_NH3", s.NSC_Rum_Diff_NH3, 156.35458f},
        {"SC_Rum_Diff_NH3", s.SC_Rum_Diff_NH3, 102.77613f},
        {"Total_Bact_N_Avail", s.Total_Bact_N_Avail, 375.40015f},
        {"Total_Bact_N_Req", s.Total_Bact_N_Req, 272.62402f},
        {"Total_Bact_N_Diff", s.Total_Bact_N_Diff, 102.77612f},
        {"Bact_Urinary_N_Excess", s.Bact_Urinary_N_Excess, 30.52726f},
        {"TotalNAllowableBact", s.TotalNAllowableBact, 0.0f},
        {"EBACT_Ratio(1)", s.EBACT_Ratio_x[1], 0.0f},
        {"FCBactRed(1)", s.FCBactRed_x[1], 0.0f},
        {"FCRed(1)", s.FCRed_x[1], 0.0f},
        {"FCRed(2)", s.FCRed_x[2], 0.0f},
        {"PRT_B3_Undegraded(1)", s.PRT_B3_Undegraded_x[1], 0.0f},
        {"FC_RED_Ratio", s.FC_RED_Ratio, 0.0f},
        {"RDPB1(1)", s.RDPB1_x[1], 103.52296f},
        {"TotalRDPB1", s.TotalRDPB1, 272.76645f},
        {"TotalRDPB3", s.TotalRDPB3, 9.8664885f},
        {"REPB1(1)", s.REPB1_x[1], 6.3870873f},
        {"REPB2(2)", s.REPB2_x[2], 312.24118f},
        {"REPB3(1)", s.REPB3_x[1], 253.34856f},
        {"RECA(2)", s.RECA_x[2], 12.787314f},
        {"RECB2(1)", s.RECB2_x[1], 1295.1177f},
        {"TotalRECB2", s.TotalRECB2, 1536.4885f},
        {"DIGFP(2)", s.DIGFP_x[2], 392.27173f},
        {"DIGP(1)", s.DIGP_x[1], 851.14001f},
        {"DIGFC(1)", s.DIGFC_x[1], 423.43716f},
        {"DIGF(2)", s.DIGF_x[2], 529.15948f},
        {"FEFP(1)", s.FEFP_x[1], 196.00458f},
        {"FEFC(2)", s.FEFC_x[2], 352.86847f},
        {"FEBACT(1)", s.FEBACT_x[1], 208.43286f},
        {"FECHO(1)", s.FECHO_x[1], 1700.1519f},
        {"IDM(1)", s.IDM_x[1], 3107.3638f},
        {"IDM(2)", s.IDM_x[2], 1195.7545f},
        {"TotalIDM", s.TotalIDM, 4303.1182f},
        {"FEENGP(2)", s.FEENGP_x[2], 107.6179f},
        {"FETOTAL(1)", s.FETOTAL_x[1], 3107.3638f},
        {"FFA_FecalOutput", s.FFA_FecalOutput, 4303.1182f},
        {"MP(2)", s.MP_x[2], 1007.9279f},
        {"TotalDietMP", s.TotalDietMP, 1758.7568f},
    });
    EXPECT_EQ(c.b.group->SBW, 600);
}

// Short of nitrogen with every option: the bacteria, their fibre fermentation and the B3 degradation
// are cut, and the intestine receives what the rumen no longer ferments.
TEST(RumenChain, WorkedExampleShortOfNitrogen) {
    Chain c;
    auto& s = c.run(true);
    expectValues({
        {"pH", s.pH, 6.207365f},
        {"relY", s.relY, 0.95498908f},
        {"KpForage", s.KpForage, 0.045049999f},
        {"KpConc", s.KpConc, 0.061082497f},
        {"Kp(1)", s.Kp_x[1], 0.044384237f},
        {"Kp(2)", s.Kp_x[2], 0.065328874f},
        {"Kp(3)", s.Kp_x[3], 0.035472438f},
        {"Yld(1)", s.Yld_x[1], 0.25454545f},
        {"Kd_Adj(1)", s.Kd_Adj_x[1], 5.5f},
        {"Kd_Adj(2)", s.Kd_Adj_x[2], 7.0f},
        {"Kd_Adj(3)", s.Kd_Adj_x[3], 4.0f},
        {"YG_FC", s.YG_FC, 0.38500002f},
        {"YG_NFC", s.YG_NFC, 0.38500002f},
        {"RDPA(1)", s.RDPA_x[1], 149.93346f},
        {"RDPB2(2)", s.RDPB2_x[2], 185.99159f},
        {"RDPB3(1)", s.RDPB3_x[1], 0.73455268f},
        {"DIP(1)", s.DIP_x[1], 0.50286239f},
        {"DIP(2)", s.DIP_x[2], 0.63098168f},
        {"TotalRDPEP", s.TotalRDPEP, 425.08984f},
        {"RDCA(2)", s.RDCA_x[2], 587.21271f},
        {"RDCB1(2)", s.RDCB1_x[2], 3202.2815f},
        {"RDCB2(1)", s.RDCB2_x[1], 1366.4135f},
        {"TotalRDCB2", s.TotalRDCB2, 1586.613f},
        {"RATIO", s.RATIO, 0.073962092f},
        {"perIMP", s.perIMP, 15.648748f},
        {"Y_CA(2)", s.Y_CA_x[2], 0.43683854f},
        {"Y_CB1(3)", s.Y_CB1_x[3], 0.34548804f},
        {"Y_CB2(1)", s.Y_CB2_x[1], 0.28518519f},
        {"NFCBACT(2)", s.NFCBACT_x[2], 1260.417f},
        {"NFCBACT_N(2)", s.NFCBACT_N_x[2], 148.03871f},
        {"FCBACT(1)", s.FCBACT_x[1], 389.68088f},
        {"BACT(1)", s.BACT_x[1], 883.23456f},
        {"BACT_N(2)", s.BACT_N_x[2], 132.69087f},
        {"Total_BACT", s.Total_BACT, 2210.1433f},
        {"Total_NFCBACT", s.Total_NFCBACT, 1753.9707f},
        {"Total_NFCBACT_N", s.Total_NFCBACT_N, 206.00766f},
        {"PEPUP_N(2)", s.PEPUP_N_x[2], 39.706036f},
        {"REBTP(1)", s.REBTP_x[1], 331.21295f},
        {"REBCHO(2)", s.REBCHO_x[2], 279.97772f},
        {"TotalREBNA", s.TotalREBNA, 207.20093f},
        {"TotalREBASH", s.TotalREBASH, 97.246307f},
        {"LiqPsg", s.LiqPsg, 0.10779667f},
        {"LiqGrowth", s.LiqGrowth, 1.1208208f},
        {"NSC_Rumen_Bact", s.NSC_Rumen_Bact, 1905.3613f},
        {"UptakeCoeff", s.UptakeCoeff, 4.6666665f},
        {"DisappTime", s.DisappTime, 0.19684218f},
        {"PepUptake", s.PepUptake, 420.06213f},
        {"PepPassage", s.PepPassage, 5.02771f},
        {"NSC_Bact_Pep_n_Diff", s.NSC_Bact_Pep_n_Diff, -70.128502f},
        {"RecycledN", s.RecycledN, 117.02336f},
        {"NSC_Rum_Diff_NH3", s.NSC_Rum_Diff_NH3, 83.761742f},
        {"SC_Rum_Diff_NH3", s.SC_Rum_Diff_NH3, 30.183289f},
        {"Total_Bact_N_Avail", s.Total_Bact_N_Avail, 221.0143f},
        {"Total_Bact_N_Req", s.Total_Bact_N_Req, 260.9595f},
        {"Total_Bact_N_Diff", s.Total_Bact_N_Diff, -39.945206f},
        {"Bact_Urinary_N_Excess", s.Bact_Urinary_N_Excess, 0.0f},
        {"TotalNAllowableBact", s.TotalNAllowableBact, 2210.1431f},
        {"EBACT_Ratio(1)", s.EBACT_Ratio_x[1], 0.39962777f},
        {"FCBactRed(1)", s.FCBactRed_x[1], 68.007782f},
        {"FCRed(1)", s.FCRed_x[1], 238.46884f},
        {"FCRed(2)", s.FCRed_x[2], 38.429615f},
        {"PRT_B3_Undegraded(1)", s.PRT_B3_Undegraded_x[1], 3.4686377f},
        {"FC_RED_Ratio", s.FC_RED_Ratio, 14.858962f},
        {"RDPB1(1)", s.RDPB1_x[1], 38.31229f},
        {"TotalRDPB1", s.TotalRDPB1, 95.727219f},
        {"TotalRDPB3", s.TotalRDPB3, 2.3446565f},
        {"REPB1(1)", s.REPB1_x[1], 1.6822882f},
        {"REPB2(2)", s.REPB2_x[2], 113.98209f},
        {"REPB3(1)", s.REPB3_x[1], 159.26535f},
        {"RECA(2)", s.RECA_x[2], 12.787314f},
        {"RECB2(1)", s.RECB2_x[1], 1533.5865f},
        {"TotalRECB2", s.TotalRECB2, 1813.387f},
        {"DIGFP(2)", s.DIGFP_x[2], 155.27077f},
        {"DIGP(1)", s.DIGP_x[1], 591.42438f},
        {"DIGFC(1)", s.DIGFC_x[1], 471.13095f},
        {"DIGF(2)", s.DIGF_x[2], 493.26758f},
        {"FEFP(1)", s.FEFP_x[1], 147.7796f},
        {"FEFC(2)", s.FEFC_x[2], 383.61218f},
        {"FEBACT(1)", s.FEBACT_x[1], 172.05409f},
        {"FECHO(1)", s.FECHO_x[1], 1888.9568f},
        {"IDM(1)", s.IDM_x[1], 3224.0356f},
        {"IDM(2)", s.IDM_x[2], 1142.7164f},
        {"TotalIDM", s.TotalIDM, 4366.752f},
        {"FEENGP(2)", s.FEENGP_x[2], 102.84448f},
        {"FETOTAL(1)", s.FETOTAL_x[1], 3224.0356f},
        {"FFA_FecalOutput", s.FFA_FecalOutput, 4366.752f},
        {"MP(2)", s.MP_x[2], 652.86151f},
        {"TotalDietMP", s.TotalDietMP, 1161.4827f},
    });
    // The published NAllowableBact is the cut one; the bacteria leaving the rumen follow it.
    const auto allowed = c.b.engine().Results().array("NAllowableBact(x)");
    EXPECT_NEAR(allowed[1] + allowed[2], s.TotalNAllowableBact, 1e-2);
    EXPECT_FLOAT_EQ(s.NAllowableBact_x[1], s.BACT_x[1]);
    EXPECT_EQ(s.NAllowableBact_x[3], 0) << "a feed without bacteria is passed over";
}

// Short of nitrogen, the cut alone (no B3 or peptide options), with protein B3 degraded at the
// carbohydrate B2 rate and the fibre yield following the pH.
TEST(RumenChain, ShortOfNitrogenWithoutTheProteinOptions) {
    Chain c;
    Options o;
    o.prtB3Adjust = o.adjPepDegEscp = false;
    o.useCB2ForPB3 = o.pHYldAdjFC = true;
    auto& s = c.run(true, o, "None");
    expectValues({
        {"YG_FC", s.YG_FC, 0.36099386f},
        {"YG_NFC", s.YG_NFC, 0.38500002f},
        {"UptakeCoeff", s.UptakeCoeff, 7.0f},
        {"RDPB3(1)", s.RDPB3_x[1], 88.545227f},
        {"RDPB3(2)", s.RDPB3_x[2], 25.862921f},
        {"TotalRDPB3", s.TotalRDPB3, 114.40815f},
        {"TotalRDPB1", s.TotalRDPB1, 96.872971f},
        {"Total_Bact_N_Diff", s.Total_Bact_N_Diff, -22.569626f},
        {"FCRed(1)", s.FCRed_x[1], 130.98825f},
        {"FCRed(2)", s.FCRed_x[2], 21.108952f},
        {"PRT_B3_Undegraded(1)", s.PRT_B3_Undegraded_x[1], 0.0f},
        {"FC_RED_Ratio", s.FC_RED_Ratio, 8.1618605f},
        {"Y_CB2(1)", s.Y_CB2_x[1], 0.27179664f},
        {"REPB1(1)", s.REPB1_x[1], 1.2291532f},
        {"REPB3(1)", s.REPB3_x[1], 71.454773f},
        {"RECB2(1)", s.RECB2_x[1], 1426.106f},
        {"RECB2(2)", s.RECB2_x[2], 262.47974f},
        {"TotalDietMP", s.TotalDietMP, 1140.6852f},
    });
    EXPECT_EQ(s.PRT_B3_Undegraded_x[2], 0);
}

// With the microbial-ash accounting the ration's indigestible dry matter shares the ash between
// feed and bacteria, and the ME concentration follows the animal type.
TEST(RumenChain, MicrobialAshEnergyByAnimalType) {
    struct Case {
        const char* animalType;
        float mei;
    } cases[] = {{"Growing/Finishing", 35.160187f}, {"Lactating Dairy Cow", 34.30706f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.animalType);
        Chain c;
        c.b.group->AnimalType = k.animalType;
        Options o;
        o.microbialAsh = true;
        auto& s = c.run(true, o);
        EXPECT_NEAR(s.TotalIDM, 3892.7114f, 2e-3);
        EXPECT_NEAR(s.TotalAppTDN, 9725.1709f, 2e-3);
        EXPECT_NEAR(s.MEI, k.mei, 1e-4);
        EXPECT_NEAR(s.IDM_x[1] + s.IDM_x[2], 4366.752f, 2e-3) << "the per-feed values keep the plain sum";
    }
}

// A pH of exactly 5.7: the relative yield is 0, not 1, so the B2 rate is the one a zero yield gives,
// 100 x Km x Ym, for every feed whose own rate is higher.
TEST(RumenChain, PhOfExactlyFivePointSeven) {
    Chain c;
    c.totaleNDF = 1.30054379f;
    auto& s = c.run(false);
    ASSERT_EQ(s.pH, 5.7f);
    expectValues({
        {"relY", s.relY, 0},
        {"Yld(1)", s.Yld_x[1], 0.25454545f},
        {"Yld_Adj(1)", s.Yld_Adj_x[1], 0},
        {"Kd_Adj(1)", s.Kd_Adj_x[1], 2.0645616f},
        {"Kd_Adj(2)", s.Kd_Adj_x[2], 2.0645616f},
        {"Kd_Adj(3)", s.Kd_Adj_x[3], 2.0645616f},
        {"YG_FC", s.YG_FC, 0.2650272f},
        {"Y_CB2(1)", s.Y_CB2_x[1], 0.16142f},
        {"RDCB2(1)", s.RDCB2_x[1], 920.68927f},
        {"RDCB2(2)", s.RDCB2_x[2], 120.06827f},
    });
}

// A negative shrunk weight passes the rumen's own guard (which only mends 0) and is set to 1 by the
// nitrogen balance, whose liquid passage then uses it.
TEST(RumenChain, NegativeShrunkWeightBecomesOne) {
    Chain c;
    c.sbw = -5;
    auto& s = c.run(false);
    EXPECT_EQ(c.b.group->SBW, 1);
    EXPECT_NEAR(s.LiqPsg, (0.191 * 1000 * 20 / 1 + 4.413) / 100, 1e-4);
    EXPECT_EQ(s.DisappTime, 0) << "no growth of the liquid pool to wait for";
    EXPECT_EQ(s.PepUptake, 0);
}

}  // namespace
}  // namespace vesk
