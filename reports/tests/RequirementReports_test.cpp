// The requirement reports of one group, read back from the document journal: a group of each
// animal type run at Level 1 and Level 2 through every report, then hand-set groups for the
// conversions, guards and layouts the reports choose by type.

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "reports/Report.h"
#include "reports/RequirementReports.h"

namespace vesk::reports {
namespace {

using Texts = std::vector<std::vector<std::string>>;
using testing::kAnimalTypes;
using testing::values;

struct RequirementWorld : testing::ReportWorld {
    RequirementWorld() {
        settings.BodyFontName = "Arial";
        settings.BodyFontSize = 10;
        setUnits(true, true);
    }
    Texts texts(size_t k) const { return journal().tableTexts(k); }
    std::vector<std::string> paragraphs() const { return journal().paragraphTexts(); }
    bool has(const std::string& text) const {
        for (const auto& p : paragraphs())
            if (p == text) return true;
        return false;
    }
    bool startsWith(const std::string& prefix) const {
        for (const auto& p : paragraphs())
            if (p.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

using Procedure = void (*)(ReportContext&, const AnimalGroupClass&, document::ReportDocument&);

// ------------------------------------------------------------ every type at both levels

TEST(RequirementReports, EveryAnimalTypeAtBothLevels) {
    for (bool levelOne : {true, false}) {
        RequirementWorld w;
        w.addGroupOfEachType();
        w.runAll(levelOne);
        for (const char* type : kAnimalTypes) {
            const AnimalGroupClass& g = w.group(type);
            const bool growing = isGrowing(g.AnimalType);
            const bool dairy = g.BreedType == "Dairy";
            const struct Case {
                const char* title;
                Procedure procedure;
                size_t tables;  // tables written
                std::function<void(const RequirementWorld&)> check;
            } cases[] = {
                {"Lactation Requirements", Report::LactationReport, 1,
                 [&](const RequirementWorld& r) {
                     const Texts t = r.texts(0);
                     EXPECT_EQ(t[0][0],
                               "ME Requirement for Lactation :  " + r.fmt(g.MELact, "0.00") + " Mcal/d");
                     EXPECT_EQ(t[1][0], "MP Requirement for Lactation :  " + r.fmt(g.MPLact, "0") + " g/d");
                     EXPECT_EQ(t[2][0], "Milk Yield :  " + r.fmt(g.MilkYield, "0.0") + "  kg/d");
                 }},
                {"Maintenance Requirements", Report::MaintenanceReport, 2,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.texts(1)[2][4], r.fmt(g.MPTotal, "0"));
                     EXPECT_TRUE(r.has("Net Energy Required for Maintenance (With Stress) :  " +
                                       r.fmt(g.NEMaint, "0.00") + " (Mcal/d)\r\n"));
                 }},
                {"Pregnancy Requirements", Report::PregnancyReport, 1,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.texts(0)[1][1],
                               "MP Requirement for Pregnancy :  " + r.fmt(g.MPPreg, "0") + " g/d");
                 }},
                {"Target Weights and Target Average Daily Gain", Report::TargetWeightsReport,
                 g.AnimalType == "Growing/Finishing" ? 1u : 3u,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.has("Target Weights output not applicable for Growing/Finishing animals."),
                               g.AnimalType == "Growing/Finishing");
                 }},
                {"Growth Requirements", Report::GrowthReport, 1,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.startsWith("EQEBW : "), !growing);
                     EXPECT_EQ(r.startsWith("EBG :  "), !growing);
                     EXPECT_TRUE(r.has("(Maintenance + Growth) MP Requirement  :  " +
                                       r.fmt(g.MPMaint + g.MPGrowth, "0") + " (g/d)"));
                 }},
                {"Body Reserves", Report::BodyReservesReport, 2,
                 [&](const RequirementWorld& r) {
                     const Texts t = r.texts(0);
                     EXPECT_EQ(t[9][0], dairy ? "5.0" : "9.0");
                     EXPECT_EQ(t[5][1], "1.000");
                 }},
                {"Amino Acid Supply and Requirements", Report::AminoAcidsReport, 3,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.table(0).rows, 12);
                     EXPECT_EQ(r.table(2).cols, 5);
                     EXPECT_EQ(r.texts(2)[1][0], "Methionine");
                 }},
                {"Mineral Requirements", Report::MineralsReport, 3,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.table(0).rows, dairy && g.AnimalType != "Growing/Finishing" ? 4 : 3);
                     EXPECT_EQ(r.table(2).rows, dairy ? 9 : 8);
                     EXPECT_EQ(r.table(0).cols, 18);
                 }},
                {"Mineral Balances Report", Report::MineralBalancesReport, 2,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.texts(0)[2][0], r.fmt(g.MinExcess_x[0], "0"));
                 }},
                {"Predicted Dry Matter Intake", Report::PredictedDMIReport, 1,
                 [&](const RequirementWorld& r) {
                     EXPECT_EQ(r.texts(0)[4][0],
                               "Predicted Dry Matter Intake :  " + r.fmt(g.PredDMI, "0.0") + " (kg/d)");
                 }},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(type) + " / " + c.title + (levelOne ? " / Level 1" : " / Level 2"));
                RequirementWorld r;
                r.setUpDoc();
                ASSERT_NO_THROW(c.procedure(r.ctx, g, r.vp));
                EXPECT_EQ(r.paragraphs().front(), std::string(c.title) + "\r\n\r\n");
                EXPECT_EQ(r.journal().tables().size(), c.tables);
                c.check(r);
            }
        }
    }
}

// ------------------------------------------------------------ a group never run

TEST(RequirementReports, GroupWithoutResultsPrintsZerosAndNoFailure) {
    for (Procedure p : {Report::LactationReport, Report::MaintenanceReport, Report::PregnancyReport,
                        Report::TargetWeightsReport, Report::GrowthReport, Report::BodyReservesReport,
                        Report::AminoAcidsReport, Report::MineralsReport, Report::MineralBalancesReport,
                        Report::PredictedDMIReport}) {
        RequirementWorld w;
        w.setUpDoc();
        AnimalGroupClass empty;
        empty.AnimalType = "Dry Cow";
        EXPECT_NO_THROW(p(w.ctx, empty, w.vp));
    }
}

// ------------------------------------------------------------ units and written examples

TEST(LactationReport, EnglishUnitsAndMegajoules) {
    RequirementWorld w;
    w.setUnits(false, false);
    w.setUpDoc();
    AnimalGroupClass g;
    g.PKYD = 40;
    g.MELact = 10;
    g.MilkProduction = 30;
    Report::LactationReport(w.ctx, g, w.vp);
    const Texts t = w.texts(0);
    EXPECT_EQ(t[0][0], "ME Requirement for Lactation :  41.9 MJ/d");
    EXPECT_EQ(t[0][1], "Peak Milk Yield :  88.2 lb/d");
    EXPECT_EQ(t[2][0], "Milk Yield :  0.0  lb/d");
    EXPECT_TRUE(w.has("Milk Production :  66.1 (lb)\r\n"));
}

TEST(MaintenanceReport, RecycledNitrogenShareAndEnglishArea) {
    RequirementWorld w;
    w.setUnits(false, true);
    w.setUpDoc();
    AnimalGroupClass g;
    g.RecycledN = 50;
    g.N_Feed_Total = 400;
    g.SA = 5;
    g.NEma = 1.6f;
    Report::MaintenanceReport(w.ctx, g, w.vp);
    EXPECT_TRUE(w.has("Recycled Urea Nitrogen :  50.0 g/d (12.5% of N intake)\r\n"));
    // 5 m^2 x 10.763905 = 53.82 ft^2; 1.6 Mcal/kg / 2.20462 = 0.73 Mcal/lb.
    EXPECT_TRUE(w.has("     Surface Area :  53.82 (ft^2)\r\n"));
    EXPECT_TRUE(w.has("     Net Energy Value of Diet for Maintenance :  0.73 (Mcal/lb)\r\n"));

    // A ration without nitrogen has no share: N/A, not a failure.
    RequirementWorld z;
    z.setUpDoc();
    g.N_Feed_Total = 0;
    Report::MaintenanceReport(z.ctx, g, z.vp);
    EXPECT_TRUE(z.has("Recycled Urea Nitrogen :  50.0 g/d (N/A of N intake)\r\n"));
}

TEST(GrowthReport, PlainAgeText) {
    const struct {
        float age;
        const char* text;
    } cases[] = {
        {14, "Age :   14 (months)"}, {14.5f, "Age :   14.5 (months)"}, {0.5f, "Age :   .5 (months)"}};
    for (const auto& c : cases) {
        RequirementWorld w;
        w.setUpDoc();
        AnimalGroupClass g;
        g.Age = c.age;
        Report::GrowthReport(w.ctx, g, w.vp);
        EXPECT_EQ(w.texts(0)[1][0], c.text);
    }
}

TEST(AminoAcidsReport, BalancePercentAndMissingRequirement) {
    RequirementWorld w;
    w.setUpDoc();
    AnimalGroupClass g;
    g.AAA_x = values({50, 40, 30}, 9);
    g.AAReq_x = values({50, 80, 0}, 9);
    Report::AminoAcidsReport(w.ctx, g, w.vp);
    const Texts t = w.texts(2);
    EXPECT_EQ(t[1], (std::vector<std::string>{"Methionine", "50", "50", "0", "100%"}));
    EXPECT_EQ(t[2], (std::vector<std::string>{"Lysine", "40", "80", "-40", "50%"}));
    EXPECT_EQ(t[3], (std::vector<std::string>{"Arginine", "30", "0", "30", "N/A"}));
}

AnimalGroupClass mineralGroup(const char* breedType, const char* animalType) {
    AnimalGroupClass g;
    g.BreedType = breedType;
    g.AnimalType = animalType;
    g.MinDietConc_x = values({0.7f, 0.4f}, 16);
    g.MinDietConc_x[14] = 10;
    g.MinDietConc_x[16] = 50;
    g.MinExcess_x = values({-5, 0, 3}, 16);
    g.MinMaint_x = values({20, 15, 7}, 16);
    g.MinFecal_x = values({30, 20, 5, 40, 8, 9, 2}, 16);
    return g;
}

TEST(MineralsReport, LayoutsByBreedAndType) {
    const struct {
        const char* breed;
        const char* type;
        int intakeRows, requirementRows;
        const char* lastRow;
    } cases[] = {{"Beef", "Lactating Beef Cow", 3, 8, "Balance"},
                 {"Dairy", "Lactating Dairy Cow", 4, 9, "Absorbed Balance"},
                 {"Dairy", "Growing/Finishing", 3, 9, "Balance"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.breed) + " " + c.type);
        RequirementWorld w;
        w.setUpDoc();
        Report::MineralsReport(w.ctx, mineralGroup(c.breed, c.type), w.vp);
        EXPECT_EQ(w.table(0).rows, c.intakeRows);
        EXPECT_EQ(w.table(2).rows, c.requirementRows);
        const Texts req = w.texts(2);
        EXPECT_EQ(req.back()[0], c.lastRow);
        // A three-row intake table has no absorbed-intake row, and nothing is written past it.
        EXPECT_EQ(w.journal().pageOf("Absorbed Intake") != 0, c.intakeRows == 4);
        if (std::string(c.breed) == "Beef") {
            EXPECT_EQ(req[2][1], "20");   // Ca maintenance
            EXPECT_EQ(req[2][3], "N/A");  // Mg has no beef maintenance figure
        } else {
            EXPECT_EQ(req[2][4], "40");   // K fecal
            EXPECT_EQ(req[2][7], "N/A");  // S fecal
        }
        // Landscape, and the next report turns back.
        EXPECT_GT(w.vp.PageWidth(), w.vp.PageHeight());
        EXPECT_TRUE(w.ctx.OrientationChanged);
        // One line break after each section heading.
        const auto sig = testing::signature(w.journal());
        for (const char* heading : {"P Dietary Concentration", "P Requirements"}) {
            const auto at = std::find(sig.begin(), sig.end(), heading);
            ASSERT_NE(at, sig.end()) << heading;
            ASSERT_NE(at + 1, sig.end());
            EXPECT_EQ(*(at + 1), "P |") << heading;
        }
    }
}

TEST(MineralsReport, EnglishUnitsChangeOnlyVitaminConcentrations) {
    RequirementWorld w;
    w.setMetric(false);
    w.setUpDoc();
    Report::MineralsReport(w.ctx, mineralGroup("Beef", "Growing/Finishing"), w.vp);
    const Texts conc = w.texts(1);
    EXPECT_EQ(conc[1][15], "(1000 IU/lb)");
    EXPECT_EQ(conc[1][17], "(IU/lb)");
    EXPECT_EQ(conc[2][1], "0.70");
    EXPECT_EQ(conc[2][15], "4.54");   // 10 / 2.20462
    EXPECT_EQ(conc[2][17], "22.68");  // 50 / 2.20462
}

TEST(MineralBalancesReport, DeficitsInRed) {
    RequirementWorld w;
    w.setUpDoc();
    Report::MineralBalancesReport(w.ctx, mineralGroup("Beef", "Dry Cow"), w.vp);
    const auto& t = w.table(0);
    EXPECT_EQ(t.cell(3, 1).text, "-5");
    EXPECT_EQ(t.cell(3, 1).color, 255u);
    EXPECT_EQ(t.cell(3, 2).color, 0u);
    EXPECT_EQ(t.cell(3, 3).color, 0u);
    EXPECT_EQ(t.cell(2, 1).colSpan, 7);
}

TEST(LandscapeReports, OneAfterAnotherLeaveNoEmptyPortraitPage) {
    RequirementWorld w;
    w.setUpDoc();
    w.ctx.SavedOrientation = 0;
    const auto g = mineralGroup("Dairy", "Dry Cow");
    Report::MineralsReport(w.ctx, g, w.vp);
    Report::MineralBalancesReport(w.ctx, g, w.vp);
    Report::PredictedDMIReport(w.ctx, g, w.vp);
    const auto& j = w.finish();
    for (const auto& page : j.pages()) {
        bool used = false;
        for (const auto& p : j.paragraphs())
            if (p.page == page.number) used = true;
        for (const auto& t : j.tables())
            if (t.page == page.number) used = true;
        EXPECT_TRUE(used) << "page " << page.number << " is empty";
    }
    EXPECT_EQ(j.page(j.pageOf("Predicted Dry Matter Intake\r\n\r\n")).orientation, 0);
}

TEST(BodyReservesReport, ScoresByBreedType) {
    const struct {
        const char* breed;
        const char* scoreLine;
        const char* firstLabel;
        const char* secondLabel;
    } cases[] = {{"Beef", "Condition Score :  5.0\r\n", "1.0", "2.0"},
                 {"Beef x Dairy", "Condition Score :  3.0\r\n", "1.0", "2.0"},
                 {"Dairy", "Condition Score :  3.0\r\n", "1.0", "1.5"}};
    for (const auto& c : cases) {
        RequirementWorld w;
        w.setUpDoc();
        AnimalGroupClass g;
        g.BreedType = c.breed;
        g.CS9 = 5;
        g.CS5 = 3;
        Report::BodyReservesReport(w.ctx, g, w.vp);
        EXPECT_TRUE(w.has(c.scoreLine)) << c.breed;
        EXPECT_EQ(w.texts(0)[1][0], c.firstLabel);
        EXPECT_EQ(w.texts(0)[2][0], c.secondLabel);
    }
}

}  // namespace
}  // namespace vesk::reports
