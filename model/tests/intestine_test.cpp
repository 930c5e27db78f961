#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::makeFeed;
using testing::StageBench;

// One feed fed at 5 kg and the rumen's values, set by hand.
struct Digestion {
    StageBench b{{makeFeed("F", {{"DM", 90},
                                 {"Protein_B1", 100},
                                 {"Protein_B2", 10},
                                 {"Protein_B3", 1},
                                 {"CHO_A", 200},
                                 {"CHO_B1", 20},
                                 {"CHO_B2", 5},
                                 {"ID_Protein_B1", 100},
                                 {"ID_Protein_B2", 90},
                                 {"ID_Protein_B3", 80},
                                 {"ID_CHO_A", 100},
                                 {"ID_CHO_B1", 75},
                                 {"ID_CHO_B2", 20},
                                 {"ID_Fat", 95},
                                 {"ID_Ash", 50}})}};

    PeltoState& setUp(bool adjPep = false, bool prtB3 = false, bool useCB2 = false, bool microbialAsh = false,
                      bool levelOne = false) {
        b.w.settings.AdjPepDegEscp = adjPep;
        b.w.settings.PrtB3Adjust = prtB3;
        b.w.settings.UseCB2ForPB3 = useCB2;
        b.w.settings.MicrobialAsh = microbialAsh;
        b.feed({5});
        b.group->AnimalType = "Growing/Finishing";
        auto& s = b.prepare(levelOne);
        const auto set = [](basic::BoundedArray<float>& a, float v) {
            a.redim(1, 1);
            a[1] = v;
        };
        set(s.Kp_x, 0.05f);
        set(s.PB1_x, 100), set(s.PB2_x, 200), set(s.PB3_x, 50), set(s.PC_x, 20);
        set(s.CA_x, 300), set(s.CB1_x, 1000), set(s.CB2_x, 800), set(s.CC_x, 100);
        set(s.Fat_x, 200), set(s.Ash_x, 150);
        set(s.Kd_Adj_x, 4);
        set(s.RDPB1_x, 60), set(s.RDPB2_x, 100), set(s.RDPB3_x, 10);
        set(s.PRT_B3_Undegraded_x, 5), set(s.FCRed_x, 20);
        set(s.REBTP_x, 375), set(s.REBCW_x, 156.25f), set(s.REBNA_x, 93.75f);
        set(s.REBCHO_x, 211), set(s.REBFAT_x, 120), set(s.REBASH_x, 44);
        s.TotalREBASH = 44;
        s.TotalRDPEP = 170;
        s.PepPassage = 34;
        s.TotalProtein = 1000, s.TotalCHO = 2000, s.TotalFat = 200;
        return s;
    }
    void run() { b.engine().IntestinalDigestion(*b.group, b.feeds()); }
};

TEST(IntestinalDigestion, WorkedExampleOfOneFeed) {
    Digestion d;
    auto& s = d.setUp();
    d.run();
    struct Value {
        const char* name;
        float actual, expected;
    } values[] = {
        {"REPB1", s.REPB1_x[1], 4.7619048f},
        {"REPB2", s.REPB2_x[1], 66.666667f},
        {"REPB3", s.REPB3_x[1], 41.666667f},
        {"REPC", s.REPC_x[1], 20},
        {"RECA", s.RECA_x[1], 7.3170732f},
        {"RECB1", s.RECB1_x[1], 200},
        {"RECB2", s.RECB2_x[1], 464.44444f},
        {"RECC", s.RECC_x[1], 100},
        {"DIGFP", s.DIGFP_x[1], 98.095238f},
        {"DIGBTP", s.DIGBTP_x[1], 375},
        {"DIGP", s.DIGP_x[1], 566.84524f},
        {"DIGBC", s.DIGBC_x[1], 200.45f},
        {"DIGFF", s.DIGFF_x[1], 190},
        {"DIGBF", s.DIGBF_x[1], 114},
        {"FECB1", s.FECB1_x[1], 50},
        {"FEFA", s.FEFA_x[1], 75},
        {"FEFF", s.FEFF_x[1], 10},
        {"FEBASH", s.FEBASH_x[1], 22},
        {"FEENGF", s.FEENGF_x[1], 59.5f},
        {"FEENGA", s.FEENGA_x[1], 85},
        {"IDM", s.IDM_x[1], 1070.5372f},
        {"TotalIDM", s.TotalIDM, 1070.5372f},
        {"FETOTAL", s.FETOTAL_x[1], 1070.5372f},
        {"FFA_FecalOutput", s.FFA_FecalOutput, 1070.5372f},
        {"MP", s.MP_x[1], 473.09524f},
        {"TotalDietMP", s.TotalDietMP, 473.09524f},
        {"TotalFEBCP", s.TotalFEBCP, 156.25f},
    };
    for (const auto& v : values)
        EXPECT_NEAR(v.actual, v.expected, 2e-6 * (1 + std::abs(v.expected))) << v.name;
    EXPECT_EQ(d.b.engine().Results().count(), 59);
    EXPECT_EQ(d.b.engine().Results().keyAt(59), "TotalDietMP");
}

TEST(IntestinalDigestion, EscapeOfProteinB3UnderTheOptions) {
    struct Case {
        bool adjPep, prtB3, useCB2;
        float repb3;
    } cases[] = {
        {false, false, false, 41.666667f},
        {true, false, false, 41.666667f + 2},
        {false, true, false, 41.666667f + 5},
        {true, true, false, 48.666667f},
        {false, false, true, 25},
        {true, true, true, 25 + 2 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.adjPep) + std::to_string(c.prtB3) + std::to_string(c.useCB2));
        Digestion d;
        auto& s = d.setUp(c.adjPep, c.prtB3, c.useCB2);
        d.run();
        EXPECT_NEAR(s.REPB3_x[1], c.repb3, 1e-4);
        EXPECT_NEAR(s.REPB1_x[1], 4.7619048f + (c.adjPep ? 12 : 0), 1e-4);
        // The digestibility of B3 stays the feed's own.
        EXPECT_FLOAT_EQ(s.FEPB3_x[1], static_cast<float>(0.2 * s.REPB3_x[1]));
    }
}

TEST(IntestinalDigestion, EscapingPeptidesNeedDegradedPeptides) {
    Digestion d;
    auto& s = d.setUp(true);
    s.TotalRDPEP = 0;
    d.run();
    EXPECT_NEAR(s.REPB1_x[1], 4.7619048f, 1e-5);
}

TEST(IntestinalDigestion, MicrobialAshSharesTheAsh) {
    Digestion d;
    auto& s = d.setUp(false, false, false, true);
    d.run();
    EXPECT_NEAR(s.TotalIDM, 1012.2955f, 1e-3);
    EXPECT_NE(s.TotalIDM, s.IDM_x[1]);
    EXPECT_NEAR(s.TotalAppTDN, 2619.7045f, 1e-3);
    EXPECT_NEAR(s.MEI, 9.4712273f, 1e-5);
}

TEST(IntestinalDigestion, LevelOneLeavesOutMetabolizableProtein) {
    Digestion d;
    auto& s = d.setUp(false, false, false, false, true);
    d.run();
    EXPECT_EQ(d.b.engine().Results().count(), 57);
    EXPECT_FALSE(d.b.engine().Results().contains("MP(x)"));
    EXPECT_NEAR(s.TotalDietMP, 473.09524f, 1e-3) << "computed all the same";
}

TEST(IntestinalDigestion, FeedNotFedHasNoEndogenousLosses) {
    Digestion d;
    auto& s = d.setUp();
    d.b.group->QtyFed.item(1) = 0;
    d.b.prepare();  // the quantities are taken when the run is set up
    s.Kp_x.redim(1, 1);
    s.Kp_x[1] = 0.05f;
    for (auto* a : {&s.PB1_x,    &s.PB2_x,   &s.PB3_x,   &s.PC_x,    &s.CA_x,
                    &s.CB1_x,    &s.CB2_x,   &s.CC_x,    &s.Fat_x,   &s.Ash_x,
                    &s.Kd_Adj_x, &s.RDPB1_x, &s.RDPB2_x, &s.RDPB3_x, &s.PRT_B3_Undegraded_x,
                    &s.FCRed_x,  &s.REBTP_x, &s.REBCW_x, &s.REBNA_x, &s.REBCHO_x,
                    &s.REBFAT_x, &s.REBASH_x})
        a->redim(1, 1);
    d.run();
    EXPECT_EQ(s.FEENGF_x[1], 0);
    EXPECT_EQ(s.FEENGA_x[1], 0);
    EXPECT_EQ(s.TotalIDM, 0);
}

// Of the shared feed-loop scratch this stage sets only the quantity fed (left at the last feed's);
// its loop index and feed record are its own.
TEST(IntestinalDigestion, SetsOnlyTheSharedQuantityFed) {
    Digestion d;
    auto& s = d.setUp();
    s.FeedIndex = 42;
    s.FeedRec = nullptr;
    d.run();
    EXPECT_EQ(s.FeedIndex, 42);
    EXPECT_EQ(s.FeedRec, nullptr);
    EXPECT_EQ(s.FeedQty, 5);
}

}  // namespace
}  // namespace vesk
