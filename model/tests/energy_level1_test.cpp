// Level 1 feed energy and protein: TDN from composition, the intake discount, ME and NE, MP, the
// diet totals and the simple ruminal nitrogen balance.
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;

// The rumen and ration values Level 1 energy reads from earlier stages.
void setRation(PeltoState& s, float im, float eNDF, float protein, float recycled, float rumenBal) {
    s.Im = im;
    s.TotaleNDF = eNDF;
    s.pTotalProtein = protein;
    s.RecycledN = recycled;
    s.RumenNBal = rumenBal;
}

void expectArray(const basic::BoundedArray<float>& a, const std::vector<double>& expected, const char* what,
                 double rel = 1e-5) {
    ASSERT_EQ(a.lbound(), 1) << what;
    ASSERT_EQ(a.ubound(), static_cast<int>(expected.size())) << what;
    for (int i = 1; i <= a.ubound(); ++i)
        EXPECT_TRUE(near(a[i], expected[static_cast<size_t>(i - 1)], rel)) << what << i;
}

TEST(EnergyLevel1, WorkedSteerOnSilageAndCorn) {
    Bench b("stage_ration.txt", "Steer");  // 4 kg silage, 4 kg corn, no hulls; implant + ionophore
    Pelto& e = b.prepare(true);
    setRation(b.s(), 1.2f, 1.6f, 8.95f, 20, 5);
    e.EnergyLevel1(b.group, b.fx.feeds, false);
    const PeltoState& s = b.s();
    expectArray(s.TDN_x, {71.88366376352751, 91.55930324812188, 66.81439169679706}, "TDN");
    expectArray(s.DiscTDN_x, {57.41400018689569, 84.96771529010151, 46.89170277497565}, "DiscTDN");
    expectArray(s.DE_x, {2.531383268240231, 3.7462265671405754, 2.0674551753486763}, "DE");
    // The hulls are not fed: TDN, discount and DE only.
    expectArray(s.MEng_x, {8.302937119827957, 12.287623140221086, 0}, "MEng");
    expectArray(s.MEng_Conc_x, {2.0757342799569893, 3.0719057850552716, 0}, "MEng_Conc");
    expectArray(s.NEl_Conc_x, {1.3367728762923012, 1.978307325575595, 0}, "NEl_Conc");
    expectArray(s.NEm_Conc_x, {1.2230675452630217, 2.090637215078614, 0}, "NEm_Conc");
    expectArray(s.NEg_Conc_x, {0.6569462601433047, 1.4237949341796066, 0}, "NEg_Conc");
    expectArray(s.NEm_x, {4 * 1.2230675452630217, 4 * 2.090637215078614, 0}, "NEm");
    expectArray(s.NEl_x, {4 * 1.3367728762923012, 4 * 1.978307325575595, 0}, "NEl");
    expectArray(s.NEg_x, {4 * 0.6569462601433047, 4 * 1.4237949341796066, 0}, "NEg");
    expectArray(s.MP_x, {313.4746992886556, 580.7259858187913, 0}, "MP");
    EXPECT_TRUE(near(s.TotalTDN, 81.7214835058247, 1e-5));
    EXPECT_TRUE(near(s.TotalDiscTDN, 71.19085773849861, 1e-5));
    EXPECT_TRUE(near(s.TotalDE, 3.138804917690403, 1e-5));
    EXPECT_TRUE(near(s.MEI, 20.590560260049045, 1e-5));
    EXPECT_TRUE(near(s.TotalMEConc, 2.5738200325061307, 1e-5));
    EXPECT_TRUE(near(s.TotalNElConc, 1.657540100933948, 1e-5));
    EXPECT_TRUE(near(s.TotalNEmConc, 1.8714917626763494, 1e-5));  // × 1.12 for the ionophore
    EXPECT_TRUE(near(s.TotalNEgConc, 1.0601676827962905, 1e-5));
    EXPECT_TRUE(near(s.TotalDietMP, 894.2006851074468, 1e-5));
    EXPECT_TRUE(near(s.MPFromBact, 473.84634910744677, 1e-5));
    EXPECT_TRUE(near(s.MPFromUndigFeed, 420.35433600000005, 1e-5));
    EXPECT_TRUE(near(s.TotalDIP, 0.27973, 1e-5));
    EXPECT_TRUE(near(s.RuminalNBal, -66.41571847686168, 1e-5));
    EXPECT_TRUE(near(s.perRuminalNBal, 1.0422077748149219, 1e-5));  // from the balance of stage 7
    EXPECT_EQ(s.eNDFAdj, 1.0f);                                     // 1.6 kg of eNDF in 8 kg: exactly 20 %
    EXPECT_TRUE(near(e.Results().single("TotalDietMP"), 894.2006851074468, 1e-5));
}

TEST(EnergyLevel1, WorkedLactatingDairyCowUsesTheDairyEnergyEquations) {
    Bench b("stage_ration.txt", "Dairy Cow");  // 10, 8 and 2 kg
    Pelto& e = b.prepare(true);
    setRation(b.s(), 8.0f, 5.0f, 9.3f, 60, -10);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    const PeltoState& s = b.s();
    expectArray(s.DiscTDN_x, {67.64265834266733, 89.59354583100261, 61.73350272971518}, "DiscTDN");
    expectArray(s.MEng_x, {25.621884543914845, 28.317449840366354, 4.598096873413346}, "MEng");
    expectArray(s.NEm_Conc_x, {1.650049364628116, 2.2795547121494915, 1.4805871932390975}, "NEm_Conc");
    EXPECT_EQ(s.NEm_Conc_x.values(), s.NEl_Conc_x.values());
    expectArray(s.NEg_Conc_x, {0, 0, 0}, "NEg_Conc");
    expectArray(s.MP_x, {769.6225174109924, 1000.2308330511535, 178.97158854224608}, "MP");
    EXPECT_TRUE(near(s.MEI, 58.53743125769454, 1e-5));
    EXPECT_EQ(s.TotalNEmConc, s.TotalNElConc);
    EXPECT_TRUE(near(s.TotalNEgConc, 1.3214671026310136, 1e-5));
    EXPECT_TRUE(near(s.TotalDIP, 0.539655, 1e-5));
    EXPECT_TRUE(near(s.RuminalNBal, -94.86019875109793, 1e-5));
    EXPECT_TRUE(near(s.perRuminalNBal, 0.968300413356301, 1e-5));
    EXPECT_EQ(e.Results().count(), 0);
}

TEST(EnergyLevel1, OstrelEquationsReplaceTheTDNAndSkipTheDiscount) {
    Bench b("stage_ration.txt", "Steer");
    b.settings.UseOstrelTDN = true;
    Pelto& e = b.prepare(true);
    setRation(b.s(), 1.2f, 1.6f, 8.95f, 20, 5);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    const PeltoState& s = b.s();
    expectArray(s.TDN_x, {74.42503224833233, 87.61118100948528, 71.77174806661291}, "TDN");
    EXPECT_EQ(s.DiscTDN_x.values(), s.TDN_x.values());
    EXPECT_EQ(s.TotalDiscTDN, s.TotalTDN);
    EXPECT_TRUE(near(s.TotalNEmConc, 2.20949117278159, 1e-5));

    // A lactating animal takes the lactating coefficients.
    b.group.AnimalType = "Lactating Beef Cow";
    b.prepare(true);
    setRation(b.s(), 1.2f, 1.6f, 8.95f, 20, 5);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    const double ndfn = 45 - 0.15 * 8.5 + 0.7 * 0.07 * 8.5, lig = 0.065 * 45;
    const double tdn = 0.9507 * (100 - ndfn - 8.5 - 4.5 - 3.2) - 5.72 + 0.7845 * 8.5 - 0.97 +
                       0.67 * (ndfn - lig) * (1 - std::pow(lig / ndfn, 0.85)) + 2.25 * (0.8596 * 3.2 - 0.21);
    EXPECT_TRUE(near(b.s().TDN_x[1], tdn, 1e-5));
}

// One feed fed alone; the table checks the branch each boundary takes.
TEST(EnergyLevel1, ForageAndWeightBoundaries) {
    struct Case {
        float forage;
        float sbw;
        bool forageDigestibility;  // the > 50 branch of ADICPAdj and CPDigCoef
        bool forageRows;           // the >= 50 rows of UIPAdj and of the discount
        bool heavy;                // the SBW > 250 discount rows
    } cases[] = {
        {50, 250, false, true, false},
        {50.5f, 251, true, true, true},
        {49.9f, 300, false, false, true},
        {100, 200, true, true, false},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Bull");  // 5 kg silage, 2 kg corn
        FeedClass& silage = *b.fx.feeds.item(1);
        silage.Forage = c.forage;
        b.group.SBW = c.sbw;
        Pelto& e = b.prepare(true);
        setRation(b.s(), 3.5f, 2.0f, 9, 10, 0);  // intake level 7 / 3.5 - 1 = 1
        b.s().NumFeeds = 1;                      // the silage alone, as the last feed the loop sees
        e.EnergyLevel1(b.group, b.fx.feeds, true);
        const PeltoState& s = b.s();
        SCOPED_TRACE("forage " + std::to_string(c.forage) + ", SBW " + std::to_string(c.sbw));
        const double adicp = 0.07 * 8.5;
        EXPECT_TRUE(near(s.ADICPAdj, (c.forageDigestibility ? 0.7 : 0.4) * adicp));
        EXPECT_TRUE(near(s.CPDigCoef, c.forageDigestibility ? std::exp(-0.012 * 7) : 1 - 0.004 * 7));
        const double uip =
            c.forageRows ? 25 + 0.167 + 4.3 - 0.032 * 25 : 1.01 * 25 + 0.097 + 4.47 + 0.058 * 25;
        EXPECT_TRUE(near(s.UIPAdj, uip, 1e-5));
        const double a[4][5] = {{0.118, -15.809, 0.195, 0.298, -0.0025},
                                {0.15, -17.371, 0.21, 0.341, -0.0031},
                                {0.086, -4.653, 0.055, 0.101, -0.0001},
                                {0.073, -4.051, 0.05, 0.093, -0.0002}};
        const double* k = a[(c.forageRows ? 0 : 2) + (c.heavy ? 0 : 1)];
        const double tdn = s.TDN_x[1];
        EXPECT_TRUE(near(s.TDNDisc, k[0] + (k[1] + k[2] * tdn + k[3] * 45 + k[4] * tdn * 45), 1e-5));
    }
}

// The ME equation follows animal and breed type together, the NE method the lactating dairy
// cow of a dairy breed only, and the discount rows the animal type only.
TEST(EnergyLevel1, EnergyEquationsByAnimalAndBreedType) {
    struct Case {
        const char* group;
        const char* breedType;
        double discTDN[3];
        double meng[3];
        double nemConc1, negConc1;
        double mei, dietNEm, dietNEg;
    } cases[] = {
        // Lactating dairy discount rows, but the 0.82 ME factor and the NE polynomials.
        {"Dairy Cow",
         "Beef x Dairy",
         {67.64265834266733, 89.59354583100261, 61.73350272971518},
         {24.45539141189126, 25.913177098119217, 4.463801421979152},
         1.5586297037444967,
         0.9604669417595861,
         54.83236993198963,
         1.8151208424035579,
         1.1866411835616568},
        // A dairy dry cow: the dairy ME equation, the other discount rows, the NE polynomials.
        {"Dry Cow",
         "Dairy",
         {67.99108904968308, 89.75657334688606, 61.498488469800776},
         {25.777043873625324, 28.375527936422785, 4.577166080399702},
         1.674346711195918,
         1.0631448829419927,
         58.72973789044781,
         1.9788917659769165,
         1.328335752362281},
        {"Dry Cow",
         "Beef",
         {67.99108904968308, 89.75657334688606, 61.498488469800776},
         {24.58136235284432, 25.96032961174919, 4.446808104878966},
         1.5697486008798855,
         0.9703781107006457,
         54.98850006947248,
         1.8217538726809663,
         1.192421475503874},
        {"Beef Cow",
         "Beef",
         {67.99108904968308, 89.75657334688606, 61.498488469800776},
         {24.58136235284432, 25.96032961174919, 4.446808104878966},
         1.5697486008798855,
         0.9703781107006457,
         54.98850006947248,
         1.8217538726809663,
         1.192421475503874},
    };
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", c.group);  // SBW 600, 650 and 500: all above 250 kg
        b.group.BreedType = c.breedType;
        const float ration[3] = {10, 8, 2};
        for (int i = 1; i <= 3; ++i) b.group.QtyFed.item(i) = ration[i - 1];
        b.group.TotalDMFed = 20;
        Pelto& e = b.prepare(true);
        setRation(b.s(), 8.0f, 5.0f, 9.3f, 60, -10);
        e.EnergyLevel1(b.group, b.fx.feeds, true);
        const PeltoState& s = b.s();
        SCOPED_TRACE(std::string(c.group) + " / " + c.breedType);
        expectArray(s.DiscTDN_x, {c.discTDN[0], c.discTDN[1], c.discTDN[2]}, "DiscTDN");
        expectArray(s.MEng_x, {c.meng[0], c.meng[1], c.meng[2]}, "MEng");
        EXPECT_TRUE(near(s.NEm_Conc_x[1], c.nemConc1, 1e-5));
        EXPECT_TRUE(near(s.NEg_Conc_x[1], c.negConc1, 1e-5));
        EXPECT_TRUE(near(s.MEI, c.mei, 1e-5));
        EXPECT_TRUE(near(s.TotalNEmConc, c.dietNEm, 1e-5));
        EXPECT_TRUE(near(s.TotalNEgConc, c.dietNEg, 1e-5));
    }
}

TEST(EnergyLevel1, FeedWithoutEnergyCostsADairyCowMetabolizableEnergy) {
    Bench b("stage_ration.txt", "Dry Cow");
    FeedClass& ash = *b.fx.feeds.item(3);  // nearly all ash: its TDN ends at 0
    ash = FeedClass{};
    ash.FeedName = b.fx.feeds.keyAt(3);
    ash.Category = "Mineral";
    ash.Ash = 95;
    ash.CP = 1;
    ash.Fat = 1;
    ash.NDF = 3;
    const float ration[3] = {10, 8, 2};
    for (int i = 1; i <= 3; ++i) b.group.QtyFed.item(i) = ration[i - 1];
    b.group.TotalDMFed = 20;
    Pelto& e = b.prepare(true);
    setRation(b.s(), 8.0f, 5.0f, 9.3f, 60, -10);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    const PeltoState& s = b.s();
    EXPECT_EQ(s.TDN_x[3], 0.0f);
    EXPECT_EQ(s.DE_x[3], 0.0f);
    EXPECT_TRUE(near(s.MEng_x[3], -0.45 * 2));
    EXPECT_EQ(s.MEng_Conc_x[3], 0.0f);
    EXPECT_EQ(s.NEl_Conc_x[3], 0.0f);
    EXPECT_EQ(s.NEm_Conc_x[3], 0.0f);
    EXPECT_EQ(s.NEg_x[3], 0.0f);
    EXPECT_TRUE(near(s.MEI, 25.777043873625324 + 28.375527936422785 - 0.9, 1e-5));
}

TEST(EnergyLevel1, IntakeAtMaintenanceDiscountsByTheConstantOnly) {
    Bench b("stage_ration.txt", "Dairy Cow");
    Pelto& e = b.prepare(true);
    setRation(b.s(), 20, 5, 9.3f, 60, 0);  // fed exactly the maintenance intake
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    const PeltoState& s = b.s();
    EXPECT_EQ(s.IntakeLevel, 0.0f);
    EXPECT_TRUE(near(s.DiscTDN_x[2], (1 - 0.1 / 100) * s.TDN_x[2]));  // concentrate row of a dairy cow
    EXPECT_TRUE(near(s.DiscTDN_x[1], (1 - 0.209 / 100) * s.TDN_x[1]));

    // Below maintenance the discount turns negative and raises TDN.
    b.prepare(true);
    setRation(b.s(), 40, 5, 9.3f, 60, 0);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    EXPECT_GT(b.s().DiscTDN_x[1], b.s().TDN_x[1]);
}

TEST(EnergyLevel1, EffectiveFibreFactorOfMicrobialYield) {
    struct Case {
        float eNDF;
        float factor;
    } cases[] = {{1.6f, 1.0f}, {2.4f, 1.0f}, {0.8f, 0.75f}, {0, 0.5f}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        Pelto& e = b.prepare(true);
        setRation(b.s(), 1.2f, c.eNDF, 8.95f, 20, 5);
        e.EnergyLevel1(b.group, b.fx.feeds, true);
        EXPECT_TRUE(near(b.s().eNDFAdj, c.factor)) << c.eNDF;
        EXPECT_TRUE(near(b.s().MPFromBact, 473.84634910744677 * c.factor, 1e-5)) << c.eNDF;
    }
}

// The formulas run in double: 20 - DieteNDF and 100 - DietUIP must not be rounded to single on the
// way. 0.0182 kg of eNDF in 8 kg is 0.2275 % (0.22750000655651093 as a single); 1 - 0.025 ×
// (20 - that) is 0.50568750016, whose nearest single is 0.5056874752044678 (rounding 20 - DieteNDF
// first gives the next single up).
TEST(EnergyLevel1, FormulasRunInDoubleBetweenTheirStoredValues) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare(true);
    setRation(b.s(), 1.2f, 0.0182f, 8.95f, 20, 5);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    EXPECT_EQ(b.s().DieteNDF, 0.22750000655651093f);
    EXPECT_EQ(b.s().eNDFAdj, 0.5056874752044678f);
    // TotalDIP from the stored DietUIP: (100 - DietUIP) / 100 in double, then stored. Below 50 %
    // the difference 100 - DietUIP needs more bits than a single holds, so rounding it on the way
    // changes TotalDIP for some rations.
    int differing = 0;
    for (int k = 1; k <= 40; ++k) {
        Bench c("stage_ration.txt", "Steer");
        for (auto& f : c.fx.feeds) f->UIP1X = 0.9f * static_cast<float>(k);
        Pelto& ce = c.prepare(true);
        setRation(c.s(), 8, 1.6f, 8.95f, 20, 5);  // fed at maintenance: DietUIP follows UIP1X
        ce.EnergyLevel1(c.group, c.fx.feeds, true);
        const double uip = c.s().DietUIP;
        const float inDouble = static_cast<float>((100.0 - uip) / 100.0);
        const float inSingle = static_cast<float>(static_cast<float>(100 - c.s().DietUIP) / 100.0);
        differing += inDouble != inSingle;
        EXPECT_EQ(c.s().TotalDIP, inDouble) << uip;
    }
    EXPECT_GT(differing, 0) << "some rations must tell the two apart";
}

TEST(EnergyLevel1, FeedsWithoutNitrogenCorrectedFibre) {
    Bench b("stage_ration.txt", "Steer");
    for (int i = 2; i <= 3; ++i) {
        FeedClass& f = *b.fx.feeds.item(i);  // corn and hulls: almost no NDF, much of it protein
        f.NDF = 1;
        f.NDFIP = 50;
        f.Lignin = 3;
    }
    b.group.QtyFed.item(3) = 1;
    Pelto& e = b.prepare(true);
    setRation(b.s(), 1.2f, 1.6f, 8.95f, 20, 5);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    const PeltoState& s = b.s();
    // The by-product feed uses the equation without fibre.
    const double hulls = 2.7 * (2.1 - 1) + (1 - 0.004 * 8) * 12 + 0.98 * (100 - 12 - 4.8 - 2.1) - 7;
    EXPECT_TRUE(near(s.TDN_x[3], hulls, 1e-5));
    // Any other feed takes a tiny positive NDF in the fibre equation.
    const double ndfn = 0.00001, lig = 0.03 * 1, adj = 0.4 * 0.03 * 9.4;
    const double corn = 0.75 * (ndfn - lig) * (1 - std::pow(lig / ndfn, 0.667)) +
                        0.98 * (100 - ndfn - 9.4 - 1.5 - 4.2 + adj) + (1 - 0.004 * 3) * 9.4 +
                        2.7 * (4.2 - 1) - 7;
    EXPECT_TRUE(near(s.TDN_x[2], corn, 1e-5));

    // With the Ostrel equations the by-product feed gets the same tiny NDF, not a fault.
    b.settings.UseOstrelTDN = true;
    b.prepare(true);
    setRation(b.s(), 1.2f, 1.6f, 8.95f, 20, 5);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    EXPECT_TRUE(std::isfinite(b.s().TDN_x[3]));
    EXPECT_GE(b.s().TDN_x[3], 0.0f);
}

TEST(EnergyLevel1, IonophoreRaisesDietNEmOnlyWithoutAddedFat) {
    struct Case {
        const char* additive;
        bool addedFat;
        double factor;
    } cases[] = {{"Ionophore", false, 1.12},
                 {"Implant + Ionophore", false, 1.12},
                 {"Ionophore", true, 1.0},
                 {"Implant", false, 1.0},
                 {"ionophore", false, 1.0}};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Steer");
        b.group.Additive = c.additive;
        b.group.AddedFat = c.addedFat;
        Pelto& e = b.prepare(true);
        setRation(b.s(), 1.2f, 1.6f, 8.95f, 20, 5);
        e.EnergyLevel1(b.group, b.fx.feeds, true);
        EXPECT_TRUE(near(b.s().TotalNEmConc, 1.8714917626763494 / 1.12 * c.factor, 1e-5)) << c.additive;
        EXPECT_TRUE(near(b.s().NEm_Conc_x[1], 1.2230675452630217, 1e-5)) << "feed values are never adjusted";
    }
}

TEST(EnergyLevel1, RationWithoutAnyTDNLeavesTheRelativeBalanceAtZero) {
    Bench b("stage_ration.txt", "Steer");
    for (int i = 1; i <= 3; ++i) {
        FeedClass& f = *b.fx.feeds.item(i);  // pure mineral: all ash
        f = FeedClass{};
        f.FeedName = b.fx.feeds.keyAt(i);
        f.Ash = 100;
    }
    Pelto& e = b.prepare(true);
    setRation(b.s(), 1.2f, 0, 0, 20, 5);
    e.EnergyLevel1(b.group, b.fx.feeds, true);
    EXPECT_EQ(b.s().TotalDiscTDN, 0.0f);
    EXPECT_EQ(b.s().perRuminalNBal, 0.0f);
    EXPECT_EQ(b.s().RuminalNBal, 20.0f);
}

TEST(EnergyLevel1, PublishesOnlyInLevelOneRunsAndSilentCallsLeaveTheSameValues) {
    const std::vector<std::string> expected{
        "TDN(x)",       "DiscTDN(x)",  "DE(x)",        "MEng(x)",     "MEng_Conc(x)",   "MEI",
        "TotalMEConc",  "NEl_Conc(x)", "NEm_Conc(x)",  "NEg_Conc(x)", "NEl(x)",         "NEg(x)",
        "NEm(x)",       "TotalTDN",    "TotalDiscTDN", "TotalDE",     "TotalNEmConc",   "TotalNEgConc",
        "TotalNElConc", "MP(x)",       "TotalDietMP",  "RuminalNBal", "perRuminalNBal", "TotalDIP"};
    for (const char* name : {"Steer", "Dairy Cow", "Dry Cow", "Beef Cow"}) {
        Bench silent("stage_ration.txt", name);
        Bench loud("stage_ration.txt", name);
        for (Bench* b : {&silent, &loud}) {
            b->prepare(true);
            setRation(b->s(), 6, 3, 9, 30, -4);
        }
        silent.engine.EnergyLevel1(silent.group, silent.fx.feeds, true);
        loud.engine.EnergyLevel1(loud.group, loud.fx.feeds, false);
        SCOPED_TRACE(name);
        EXPECT_EQ(keysOf(loud.engine.Results()), expected);
        EXPECT_EQ(loud.engine.Results().array("TDN(x)").size(), 3);
        stage_test::expectSameAsPublished(silent.engine, loud.engine, ResultPublisher::EnergyLevel1);
    }
    Bench levelTwo("stage_ration.txt", "Steer");
    levelTwo.prepare(false);
    setRation(levelTwo.s(), 6, 3, 9, 30, -4);
    levelTwo.engine.EnergyLevel1(levelTwo.group, levelTwo.fx.feeds, false);
    EXPECT_EQ(levelTwo.engine.Results().count(), 0);
}

// In a Level 1 run the published energy rests on the maintenance intake that the summary's silent
// call recomputed, and the relative ruminal N balance on the balance of the silent pass.
TEST(EnergyLevel1, PublishedValuesComeFromTheSilentPassBefore) {
    vesk::testing::EngineWorld w;
    w.useFeeds({"Corn Silage", "Ground Corn", "Soybean Meal 48"});
    AnimalGroupClass& g = w.addGroup("G", "Growing/Finishing");
    vesk::testing::EngineWorld::feed(g, {{"Corn Silage", 4}, {"Ground Corn", 3}, {"Soybean Meal 48", 0.8f}});
    ASSERT_EQ(w.run("G", true), "OK");
    const ModelResults& r = w.engine.Results();
    const std::vector<float> publishedDisc = stage_test::arrayOf(r, "DiscTDN(x)");
    const float publishedIm = r.single("Im");
    const float publishedMP = r.single("TotalDietMP");
    const float publishedBal = r.single("RuminalNBal");
    const float publishedPer = r.single("perRuminalNBal");

    Pelto hand;
    const ModelOptions options = General::BuildModelOptions(w.settings, true);
    const ModelEnvironment env = General::BuildModelEnvironment(g);
    AnimalGroupClass copy = g;
    const FeedCollection& feeds = w.sim.FeedsCollection;
    hand.PrepareRun(copy, feeds, options, w.settings);
    hand.RunStage1(copy, feeds);
    hand.RunStage2(copy, feeds);
    hand.RunStage3(copy, feeds);
    hand.RunStage4(copy, feeds);
    hand.RunStage5(copy, feeds, env);
    hand.RunStage6(copy, feeds, true);
    hand.RunStage7(copy, feeds, env, true);
    const float silentBalance = hand.s.RuminalNBal;
    hand.RunStage8(copy, feeds, true);
    // The test only tells the passes apart when the summary's intake differs from maintenance's.
    ASSERT_NE(hand.s.Im, publishedIm);
    EXPECT_EQ(hand.s.RumenNBal, silentBalance);

    hand.EnergyLevel1(copy, feeds, true);
    EXPECT_EQ(hand.s.DiscTDN_x.values(), publishedDisc);
    EXPECT_EQ(hand.s.TotalDietMP, publishedMP);
    EXPECT_EQ(hand.s.RuminalNBal, publishedBal);
    EXPECT_NE(publishedBal, silentBalance);
    EXPECT_EQ(hand.s.perRuminalNBal, publishedPer);
    EXPECT_EQ(publishedPer, static_cast<float>(static_cast<double>(silentBalance) / hand.s.BactN + 1));
}

}  // namespace
}  // namespace vesk
