#pragma once

// Shared set-up for the optimizer tests and benchmarks: the engine tests' feeds and groups, two
// more feeds for a twelve-feed ration, and fake models whose results are linear in the ration.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../model/tests/EngineFixtures.h"
#include "optimizer/ModelRun.h"
#include "simulation/Simulation.h"

namespace vesk::optimizer_testing {

using vesk::testing::EngineWorld;

// The engine fixture feeds plus "Barley Grain" and "Canola Meal", with default bound factors.
inline AnimalGroupClass& addDairyCowOnTwelveFeeds(EngineWorld& w) {
    auto& g = vesk::testing::addDairyCowOnTenFeeds(w);
    auto barley = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item("Ground Corn"));
    barley->FeedName = "Barley Grain";
    barley->Cost = 190, barley->DM = 88, barley->CP = 12.4f, barley->Starch = 58, barley->NDF = 19;
    barley->CHO_B1 = 20, barley->Protein_B2 = 9;
    auto canola = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item("Soybean Meal 48"));
    canola->FeedName = "Canola Meal";
    canola->Cost = 330, canola->DM = 90, canola->CP = 40, canola->NDF = 28, canola->Fat = 3.5f;
    canola->Protein_B1 = 110, canola->Protein_B2 = 7;
    w.sim.addFeed(barley);
    w.sim.addFeed(canola);
    g.QtyFed.item("Barley Grain") = 1.0f;
    g.QtyFed.item("Canola Meal") = 0.5f;
    return g;
}

// A model whose every per-feed result is a fixed value per kg of the feed times its amount, so
// the optimizer's coefficients come back as those values. perKg(feed index 1..n, group) gives
// the feed's values; the requirement fields are set from `need`.
struct LinearFeedValues {
    float ME = 2.5f, MP = 80, eNDF = 0.3f, NDF = 0.4f, MET = 1.5f, LYS = 5;
};
struct FakeNeeds {
    float MEReq = 25, MPReq = 1500, PredDMI = 10, MET = 15, LYS = 50, P = 40, TotalNDF = 4, TotaleNDF = 3;
};

// Makes a fake ModelRun. values is asked for feed i's per-kg values given the group as it is at
// the run (so a test can make them depend on the ration or the run count).
inline Optimization::ModelRun fakeLinearModel(
    std::function<LinearFeedValues(int feed, const AnimalGroupClass& group, int run)> values,
    FakeNeeds needs = {}, std::shared_ptr<int> runs = std::make_shared<int>(0)) {
    return [values, needs, runs](Simulation& sim, const std::string& groupName, std::string* message) -> std::string {
        AnimalGroupClass& g = *sim.findGroup(groupName);
        const int n = sim.FeedsCollection.count();
        float total = 0;
        for (int i = 1; i <= n; ++i) total += g.QtyFed.item(i);
        g.TotalDMFed = total;
        if (total == 0) {
            if (message) *message = "empty ration";
            return "Error";
        }
        ++*runs;
        for (auto* a : {&g.MEng_Conc_x, &g.MP_x, &g.eNDF_x, &g.NDF_x, &g.Y_CA_x, &g.Y_CB1_x, &g.Y_CB2_x, &g.Kp_x,
                        &g.CA_x, &g.CB1_x, &g.CB2_x, &g.PA_x, &g.PB1_x, &g.PB2_x, &g.PB3_x, &g.REPB1_x, &g.REPB2_x,
                        &g.REPB3_x, &g.DIGBTP_x})
            a->redim(1, n);
        for (int i = 1; i <= n; ++i) {
            const float a = g.QtyFed.item(i);
            const LinearFeedValues v = values(i, g, *runs);
            g.MEng_Conc_x[i] = v.ME;
            g.MP_x[i] = v.MP * a;
            g.eNDF_x[i] = v.eNDF * a;
            g.NDF_x[i] = v.NDF * a;
            // Methionine and lysine through escaped protein B1 only (Met and Lys of the feed at 100 %).
            g.REPB1_x[i] = a;
            g.Y_CA_x[i] = g.Y_CB1_x[i] = g.Y_CB2_x[i] = 0.3f;
            g.Kp_x[i] = 0.05f;
            g.CA_x[i] = 100 * a, g.CB1_x[i] = 200 * a, g.CB2_x[i] = 100 * a;
            g.PA_x[i] = 30 * a, g.PB1_x[i] = 40 * a, g.PB2_x[i] = 30 * a, g.PB3_x[i] = 5 * a;
        }
        g.MEReq_x.redim(0, 5);
        g.MEReq_x[0] = needs.MEReq;
        g.MPReq_x.redim(0, 5);
        g.MPReq_x[0] = needs.MPReq;
        g.AAA_x.redim(0, 9);
        g.AAA_x[0] = needs.MET;
        g.AAA_x[1] = needs.LYS;
        g.MinRequired_x.redim(0, 16);
        g.MinRequired_x[1] = needs.P;
        g.PredDMI = needs.PredDMI;
        g.TotalNDF = needs.TotalNDF;
        g.TotaleNDF = needs.TotaleNDF;
        return "OK";
    };
}

// A plain feed for the fake models: price per tonne as fed, DM, Ca and P, methionine and lysine.
inline std::shared_ptr<FeedClass> plainFeed(const std::string& name, float cost, float dm = 100) {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    f->Cost = cost;
    f->DM = dm;
    f->Ca = 0.5f;
    f->P = 0.4f;
    f->Met = 1.5f;
    f->Lys = 5;
    f->CHO_A = 300, f->CHO_B1 = 20, f->CHO_B2 = 5;
    f->Protein_B1 = 100, f->Protein_B2 = 10, f->Protein_B3 = 1;
    return f;
}

// A simulation of plain feeds and one group "G" eating the given amounts, with factors that
// leave every constraint out of use but DMI and ME (so a fake model's ME decides the ration).
inline Simulation plainSimulation(const std::vector<std::pair<std::string, float>>& feeds,
                                  const std::vector<float>& ration) {
    Simulation sim;
    for (const auto& [name, cost] : feeds) sim.FeedsCollection.add(plainFeed(name, cost), name);
    auto g = std::make_shared<AnimalGroupClass>();
    g->Name = "G";
    g->AnimalType = "Lactating Dairy Cow";
    g->SBW = 600;
    for (size_t i = 0; i < ration.size(); ++i) g->QtyFed.add(ration[i], feeds[i].first);
    for (float* low : {&g->Low_MP, &g->Low_eNDF, &g->Low_NDF, &g->Low_Ca, &g->Low_P, &g->Low_RNR, &g->Low_RPR,
                       &g->Low_MET, &g->Low_LYS})
        *low = 0;
    for (float* up : {&g->Up_MP, &g->Up_eNDF, &g->Up_NDF, &g->Up_Ca, &g->Up_P, &g->Up_RNR, &g->Up_RPR,
                      &g->Up_MET, &g->Up_LYS})
        *up = 99.99f;
    g->Low_ME = 1, g->Up_ME = 99.99f;
    g->Low_DMI = 0, g->Up_DMI = 99.99f;
    sim.AnimalGroupsCollection.add(g, "G");
    sim.CurrentGroupName = "G";
    return sim;
}

// A simulation of feeds priced per kg of dry matter (DM 100 %), one group "G" fed 1 kg of each.
inline Simulation pricedFeeds(const std::vector<float>& pricePerKg) {
    Simulation sim;
    auto g = std::make_shared<AnimalGroupClass>();
    g->Name = "G";
    for (size_t i = 0; i < pricePerKg.size(); ++i) {
        const std::string name = "F" + std::to_string(i + 1);
        sim.FeedsCollection.add(plainFeed(name, pricePerKg[i] * 1000), name);
        g->QtyFed.add(1.0f, name);
    }
    g->SWG = 0.7f;
    sim.AnimalGroupsCollection.add(g, "G");
    sim.CurrentGroupName = "G";
    return sim;
}

// A stand-in for the model in step-search tests: ADG = sum of weight x amount over every feed (so
// the amounts a sweep carries count), plus a trace of the group's previous SWG, which it then
// overwrites, as the engine reads a result of the record's last run; nothing fed is an error.
// beforeRun, when given, sees each group as it is about to be run.
inline Optimization::ModelFactory weightedGainModel(std::vector<float> weights,
                                                     std::function<void(const AnimalGroupClass&)> beforeRun = {}) {
    return [weights, beforeRun] {
        return Optimization::ModelRun([weights, beforeRun](Simulation& sim, const std::string& name, std::string* m) {
            AnimalGroupClass& g = *sim.findGroup(name);
            if (beforeRun) beforeRun(g);
            float total = 0, adg = 0;
            for (int i = 1; i <= g.QtyFed.count(); ++i) {
                total += g.QtyFed.item(i);
                adg += weights[static_cast<size_t>(i - 1)] * g.QtyFed.item(i);
            }
            g.TotalDMFed = total;
            if (total == 0) {
                if (m) *m = "empty";
                return std::string("Error");
            }
            g.ADG = adg + 0.001f * g.SWG;
            g.SWG = g.ADG;
            g.PredDMI = total;
            return std::string("OK");
        });
    };
}

}  // namespace vesk::optimizer_testing
