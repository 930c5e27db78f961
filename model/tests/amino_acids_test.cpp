// Essential amino acids: supply from bacteria and escaping feed protein, and the requirements.
#include <string>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::keysOf;
using stage_test::near;

void setFlows(PeltoState& s) {
    struct Flow {
        basic::BoundedArray<float>* a;
        std::vector<float> v;
    } flows[] = {
        {&s.REBTP_x, {100, 150, 0}}, {&s.REBCW_x, {20, 30, 0}},  {&s.DIGBTP_x, {80, 120, 0}},
        {&s.REPB1_x, {10, 0, 0}},    {&s.REPB2_x, {20, 100, 0}}, {&s.REPB3_x, {30, 40, 0}},
        {&s.REPC_x, {5, 10, 0}},
    };
    for (auto& f : flows) {
        f.a->redim(1, 3);
        for (int i = 1; i <= 3; ++i) (*f.a)[i] = f.v[static_cast<size_t>(i - 1)];
    }
}

TEST(AminoAcidSupply, WorkedTwoFeedRation) {
    Bench b("stage_ration.txt", "Steer");
    Pelto& e = b.prepare();
    setFlows(b.s());
    e.AminoAcidSupply(b.group, b.fx.feeds);
    const PeltoState& s = b.s();
    struct Case {
        int i;
        double reb, digb, ref, digf;
    } cases[] = {
        // Methionine: silage 1.5 %, corn 2.1 % of CP.
        {0, 2.68 / 100 * 250 + 2.4 / 100 * 50, 2.68 / 100 * 200, 55 * 0.015 + 150 * 0.021,
         54 * 0.015 + 132 * 0.021},
        // Tryptophan: 1.63 in both bacterial tables.
        {9, 1.63 / 100 * 300, 1.63 / 100 * 200, 55 * 0.005 + 150 * 0.007, 54 * 0.005 + 132 * 0.007},
        // Lysine.
        {1, 8.2 / 100 * 250 + 5.6 / 100 * 50, 8.2 / 100 * 200, 55 * 0.025 + 150 * 0.028,
         54 * 0.025 + 132 * 0.028},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_TRUE(near(s.REBAA_x[c.i], c.reb, 1e-5));
        EXPECT_TRUE(near(s.DIGBAA_x[c.i], c.digb, 1e-5));
        EXPECT_TRUE(near(s.REFAA_x[c.i], c.ref, 1e-5));
        EXPECT_TRUE(near(s.DIGFAA_x[c.i], c.digf, 1e-5));
        EXPECT_TRUE(near(s.REAA_x[c.i], c.ref + c.reb, 1e-5));
        EXPECT_TRUE(near(s.AAA_x[c.i], c.digf + c.digb, 1e-5));
    }
    EXPECT_EQ(s.AABNCW_x[9], 1.63f);
    EXPECT_EQ(s.AABCW_x[9], 1.63f);
    EXPECT_EQ(s.AABNCW_x[0], 2.68f);
    EXPECT_EQ(s.AABCW_x[4], 5.9f);
}

// Every amino acid reads its own feed field and its own row of the bacterial tables: the feed
// holds 1 % of CP methionine, 2 % lysine, ... 10 % tryptophan.
TEST(AminoAcidSupply, EachAminoAcidTakesItsOwnFeedFieldAndBacterialComposition) {
    Bench b("stage_ration.txt", "Steer");
    FeedClass& f = *b.fx.feeds.item(1);
    float* fields[10] = {&f.Met, &f.Lys, &f.Arg, &f.Thr, &f.Leu, &f.Ile, &f.Valine, &f.His, &f.Phe, &f.Trp};
    for (int i = 0; i < 10; ++i) *fields[i] = static_cast<float>(i + 1);
    f.ID_Protein_B1 = 100;
    f.ID_Protein_B2 = 90;
    f.ID_Protein_B3 = 80;
    Pelto& e = b.prepare();
    PeltoState& s = b.s();
    struct Flow {
        basic::BoundedArray<float>* a;
        float v;
    } flows[] = {{&s.REBTP_x, 100}, {&s.REBCW_x, 10}, {&s.DIGBTP_x, 50}, {&s.REPB1_x, 10},
                 {&s.REPB2_x, 20},  {&s.REPB3_x, 30}, {&s.REPC_x, 5}};
    for (auto& fl : flows) {
        fl.a->redim(1, 3);
        (*fl.a)[1] = fl.v;  // the other two feeds pass nothing
    }
    e.AminoAcidSupply(b.group, b.fx.feeds);
    const double nonCellWall[10] = {2.68, 8.2, 6.96, 5.59, 7.51, 5.88, 6.16, 2.69, 5.16, 1.63};
    const double cellWall[10] = {2.4, 5.6, 3.82, 3.3, 5.9, 4, 4.7, 1.74, 4.2, 1.63};
    for (int i = 0; i <= 9; ++i) {
        SCOPED_TRACE(i);
        const double content = (i + 1) / 100.0;
        const double reb = nonCellWall[i] + cellWall[i] / 10;
        const double ref = (20 + 30 + 5) * content;                // B1 does not escape as amino acids
        const double digf = (10 + 0.9 * 20 + 0.8 * 30) * content;  // C is not digested
        EXPECT_EQ(s.AABNCW_x[i], static_cast<float>(nonCellWall[i]));
        EXPECT_EQ(s.AABCW_x[i], static_cast<float>(cellWall[i]));
        EXPECT_TRUE(near(s.REBAA_x[i], reb, 1e-5));
        EXPECT_TRUE(near(s.DIGBAA_x[i], nonCellWall[i] / 2, 1e-5));
        EXPECT_TRUE(near(s.REFAA_x[i], ref, 1e-5));
        EXPECT_TRUE(near(s.REAA_x[i], ref + reb, 1e-5));
        EXPECT_TRUE(near(s.DIGFAA_x[i], digf, 1e-5));
        EXPECT_TRUE(near(s.AAA_x[i], digf + nonCellWall[i] / 2, 1e-5));
    }
}

TEST(AminoAcidSupply, AFeedWithoutProteinFlowsChangesNothing) {
    Bench a("stage_ration.txt", "Steer");
    Bench b("stage_ration.txt", "Steer");
    FeedClass& hulls = *b.fx.feeds.item(3);
    hulls.Met = hulls.Lys = hulls.Trp = 50;
    for (Bench* x : {&a, &b}) {
        x->prepare();
        setFlows(x->s());
        x->engine.AminoAcidSupply(x->group, x->fx.feeds);
    }
    EXPECT_EQ(a.s().AAA_x.values(), b.s().AAA_x.values());
    EXPECT_EQ(a.s().REAA_x.values(), b.s().REAA_x.values());
}

TEST(AminoAcidSupply, PublishesEightAminoAcidArraysAtBothLevels) {
    const std::vector<std::string> expected{"AABNCW(x)", "AABCW(x)", "REBAA(x)",  "DIGBAA(x)",
                                            "REFAA(x)",  "REAA(x)",  "DIGFAA(x)", "AAA(x)"};
    for (bool levelOne : {false, true}) {
        Bench b("stage_ration.txt", "Steer");
        Pelto& e = b.prepare(levelOne);
        setFlows(b.s());
        e.AminoAcidSupply(b.group, b.fx.feeds);
        EXPECT_EQ(keysOf(e.Results()), expected);
        const ResultArrayView v = e.Results().array("AAA(x)");
        EXPECT_EQ(v.lbound, 0);
        EXPECT_EQ(v.ubound, 9);
    }
}

void setRequirements(PeltoState& s, float proteinInGain, float efficiency) {
    s.UPA = 80;
    s.SPA = 10;
    s.FPN = 200;
    s.MPPreg = 100;
    s.MPLact = 1000;
    s.ProteinInGain = proteinInGain;
    s.SWG = 1.2f;
    s.MPMammogenesis = 0;
    s.ProteinInGainToMPg = efficiency;
}

TEST(AminoAcidRequirements, RequirementsByFunction) {
    struct Case {
        const char* breedType;
        double pregShare;
    } cases[] = {{"Beef", 0.5}, {"Dairy", 0.33}, {"Beef x Dairy", 0.33}, {"beef", 0.33}};
    const double tissue[10] = {1.97, 6.37, 3.3, 3.9, 6.7, 2.84, 4.03, 2.47, 3.53, 0.49};
    const double milk[10] = {2.71, 7.62, 3.4, 3.72, 9.18, 5.79, 5.89, 2.74, 4.75, 1.51};
    const double maint[10] = {0.85, 0.85, 0.85, 0.85, 0.66, 0.66, 0.66, 0.85, 0.85, 0.85};
    const double preg[10] = {0.35, 0.53, 0.38, 0.57, 0.42, 0.32, 0.32, 0.32, 0.48, 0.85};
    const double lact[10] = {1.0, 0.82, 0.35, 0.78, 0.72, 0.66, 0.62, 0.96, 0.98, 0.85};
    for (const auto& c : cases) {
        Bench b("stage_ration.txt", "Dry Cow");
        b.group.BreedType = c.breedType;
        Pelto& e = b.prepare();
        setRequirements(b.s(), 15, 0.5f);
        e.AminoAcidRequirements(b.group, true);
        const PeltoState& s = b.s();
        for (int i = 0; i <= 9; ++i) {
            SCOPED_TRACE(std::string(c.breedType) + " amino acid " + std::to_string(i));
            const double mpaa = (90 * 0.67 / maint[i] + 200) * tissue[i] / 100;
            const double ppaa = 100 * c.pregShare * tissue[i] / 100 / preg[i];
            const double lpaa = milk[i] / 100 * 0.65 * 1000 / lact[i];
            const double gpaa = 15 * 1.2 * 10 * tissue[i] / 100 / 0.5;
            EXPECT_TRUE(near(s.MPAA_x[i], mpaa, 1e-5));
            EXPECT_TRUE(near(s.PPAA_x[i], ppaa, 1e-5));
            EXPECT_TRUE(near(s.LPAA_x[i], lpaa, 1e-5));
            EXPECT_TRUE(near(s.GPAA_x[i], gpaa, 1e-5));
            EXPECT_TRUE(near(s.AAReq_x[i], mpaa + ppaa + lpaa + gpaa, 1e-5));
            EXPECT_EQ(s.EAAG_x[i], 0.5f);
        }
    }
}

TEST(AminoAcidRequirements, MammogenesisProteinCountsForGrowth) {
    Bench b("stage_ration.txt", "Dry Cow");
    Pelto& e = b.prepare();
    setRequirements(b.s(), 0, 0.28908f);
    b.s().MPMammogenesis = static_cast<float>(80 / 0.28908);
    e.AminoAcidRequirements(b.group, true);
    EXPECT_TRUE(near(b.s().GPAA_x[1], 80 * 6.37 / 100 / 0.28908, 1e-5));
}

TEST(AminoAcidRequirements, AnAnimalThatDoesNotGrowNeedsNothingForGrowth) {
    for (float efficiency : {0.0f, -0.1f}) {
        Bench b("stage_ration.txt", "Dairy Cow");
        Pelto& e = b.prepare();
        setRequirements(b.s(), 15, efficiency);
        e.AminoAcidRequirements(b.group, true);
        for (int i = 0; i <= 9; ++i) {
            EXPECT_EQ(b.s().GPAA_x[i], 0.0f);
            EXPECT_EQ(b.s().EAAG_x[i], efficiency);
        }
    }
}

TEST(AminoAcidRequirements, PublishesElevenArraysAndSilentCallsLeaveTheSameValues) {
    const std::vector<std::string> expected{"AATISS(x)", "AALACT(x)", "EAAM(x)", "EAAP(x)",
                                            "EAAL(x)",   "EAAG(x)",   "MPAA(x)", "PPAA(x)",
                                            "LPAA(x)",   "GPAA(x)",   "AAReq(x)"};
    Bench silent("stage_ration.txt", "Beef Cow");
    Bench loud("stage_ration.txt", "Beef Cow");
    for (Bench* b : {&silent, &loud}) {
        b->prepare();
        setRequirements(b->s(), 14, 0.45f);
    }
    silent.engine.AminoAcidRequirements(silent.group, true);
    loud.engine.AminoAcidRequirements(loud.group, false);
    EXPECT_EQ(keysOf(loud.engine.Results()), expected);
    stage_test::expectSameAsPublished(silent.engine, loud.engine, ResultPublisher::AminoAcidRequirements);
}

}  // namespace
}  // namespace vesk
