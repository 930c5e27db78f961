#pragma once

// Set-up shared by the tests of the diet, feed and mix reports: the report world in a 10-point
// body font, hand-made feeds, mixes and groups whose results the tests set themselves, and the
// unit cases every report is rendered in.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "reports/DietReports.h"
#include "simulation/FeedClass.h"
#include "simulation/MixClass.h"

namespace vesk::reports::testing {

struct UnitCase {
    bool metric;
    bool calories;
    bool comma;
    std::string name() const {
        return std::string(metric ? "metric" : "English") + (calories ? "/Mcal" : "/MJ") + (comma ? "/comma" : "");
    }
};

inline const std::vector<UnitCase> kUnitCases = {{true, true, false},  {false, true, false}, {true, false, false},
                                                 {false, false, false}, {true, true, true},  {false, false, true}};

// A number with a fixed count of decimals and the chosen separator.
inline std::string fixed(double v, int decimals, bool comma = false) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (comma)
        for (auto& c : s)
            if (c == '.') c = ',';
    return s;
}

using ReportProcedure = void (*)(ReportContext&, const AnimalGroupClass&, document::ReportDocument&);

struct NamedReport {
    const char* caption;
    ReportProcedure procedure;
};

inline const NamedReport kDietReports[] = {
    {"Diet Evaluation", &Report::DietEvaluationReport}, {"Diet Summary", &Report::DietSummaryReport},
    {"Feeds Summary", &Report::FeedsSummaryReport},     {"Mix Feeds Report", &Report::MixReport},
    {"Min/Vit Feed Report", &Report::MinVitFeedReport},
};

struct DietReportWorld : ReportWorld {
    DietReportWorld() {
        settings.BodyFontName = "Arial";
        settings.BodyFontSize = 10;
    }
    void units(const UnitCase& u) { setUnits(u.metric, u.calories, u.comma); }

    // The first hand-made feed replaces the world's feeds, so a test sees only its own.
    FeedClass& addFeed(const std::string& name, float dm, bool mixFeed = false, float mixPercent = 0) {
        if (!handMadeFeeds_) removeAllFeeds();
        handMadeFeeds_ = true;
        auto f = std::make_shared<FeedClass>();
        f->FeedName = name;
        f->DM = dm;
        f->MixFeed = mixFeed;
        f->MixPercent = mixPercent;
        sim.addFeed(f);
        return *f;
    }
    MixClass& addMix(const std::string& name, const std::vector<std::string>& components) {
        auto m = std::make_shared<MixClass>();
        m->MixName = name;
        for (const auto& c : components) m->MixFeeds.add(sim.FeedsCollection.item(c), c);
        m->NumMixFds = static_cast<int16_t>(components.size());
        sim.MixesCollection.add(m, name);
        return *m;
    }
    // A group with no results until the test sets them: its arrays are sized for the feeds.
    AnimalGroupClass& handGroup(const std::string& name = "Hand", const std::string& type = "Dry Cow") {
        auto g = std::make_shared<AnimalGroupClass>();
        g->Name = name;
        g->AnimalType = type;
        g->BreedType = "Dairy";
        g->NumberInGroup = 1;
        sim.AnimalGroupsCollection.add(g, name);
        sim.alignRation(*g);
        const int feeds = sim.FeedsCollection.count();
        for (auto* a : {&g->IndFeedCost_x, &g->GrpFeedCost_x, &g->DIP_x, &g->MEng_Conc_x, &g->NEl_Conc_x,
                        &g->NEm_Conc_x, &g->NEg_Conc_x, &g->NFC_x, &g->DiscTDN_x, &g->Frac_TDN_App_x,
                        &g->TDN_True_x})
            a->redim(1, feeds < 1 ? 1 : feeds);
        for (auto* a : {&g->MEAvail_x, &g->MEReq_x, &g->MEDiff_x, &g->MPAvail_x, &g->MPReq_x, &g->MPDiff_x})
            a->redim(0, 5);
        for (auto* a : {&g->AAA_x, &g->AAReq_x, &g->AAGainAllowed_x, &g->AALactAllowed_x}) a->redim(0, 9);
        for (auto* a : {&g->MinDietConc_x, &g->MinIntake_x, &g->MinFecal_x, &g->MinFeedFecal_x, &g->MinUrinary_x,
                        &g->MinExcessUrinary_x})
            a->redim(0, 16);
        return *g;
    }
    // Sums the ration into TotalDMFed, as a model run would.
    static void total(AnimalGroupClass& g) {
        float s = 0;
        for (float q : g.QtyFed) s += q;
        g.TotalDMFed = s;
    }
    // One report of a group in a fresh document, in the units and at the level given.
    const document::Journal& render(ReportProcedure report, const AnimalGroupClass& g, const UnitCase& u,
                                    bool levelOne = false) {
        units(u);
        begin(levelOne);
        report(ctx, g, vp);
        return finish();
    }
    // A document set up as the render leaves it before a group's first report.
    void begin(bool levelOne = false, int orientation = 0) {
        vp.setOrientation(orientation);
        start(levelOne);
        ctx.SavedOrientation = static_cast<int16_t>(orientation);
        ctx.OrientationChanged = false;
    }

private:
    bool handMadeFeeds_ = false;
};

}  // namespace vesk::reports::testing
