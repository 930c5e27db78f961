#pragma once

// Shared set-up for the engine tests and benchmark: feeds read from tests/data, the default
// simulation and groups of each animal type.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/GroupOutput.h"
#include "model/Pelto.h"
#include "simulation/Defaults.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::testing {

inline std::filesystem::path dataFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

// Reads "[name]" blocks of "Field value" lines into feeds; bioavailabilities start at 1.
inline FeedCollection loadFeeds(const std::string& fileName = "feeds.txt") {
    std::ifstream in(dataFolder() / fileName);
    if (!in) throw std::runtime_error("missing fixture " + fileName);
    FeedCollection feeds;
    std::shared_ptr<FeedClass> feed;
    const auto table = feedFields();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            feed = std::make_shared<FeedClass>();
            feed->FeedName = line.substr(1, line.find(']') - 1);
            feed->CaBio = feed->PBio = feed->MgBio = feed->ClBio = feed->KBio = feed->NaBio = feed->SBio = 1;
            feed->CoBio = feed->CuBio = feed->IBio = feed->FeBio = feed->MnBio = feed->SeBio = feed->ZnBio =
                1;
            feed->VitABio = feed->VitDBio = feed->VitEBio = 1;
            feeds.add(feed, feed->FeedName);
            continue;
        }
        const auto space = line.find(' ');
        const std::string name = line.substr(0, space), value = line.substr(space + 1);
        const auto* field = findField(table, name);
        if (field == nullptr || !feed) throw std::runtime_error("bad fixture line: " + line);
        switch (field->kind()) {
            case FieldKind::Single:
                field->single(*feed) = std::stof(value);
                break;
            case FieldKind::Boolean:
                field->boolean(*feed) = value == "True";
                break;
            case FieldKind::String:
                field->text(*feed) = value;
                break;
            default:
                throw std::runtime_error("unexpected field kind: " + line);
        }
    }
    return feeds;
}

// A simulation, its settings and an engine, as the program holds them.
struct EngineWorld {
    Simulation sim;
    ProgramSettings settings;
    Pelto engine;

    EngineWorld() {
        applyStandardSettings(settings, "/nonexistent");
        settings.MPUtilMilkFactor = 0.65f;
    }

    // Makes the fixture feeds (all of them, or the named ones in that order) the simulation's.
    void useFeeds(std::initializer_list<const char*> names = {}) {
        FeedCollection all = loadFeeds();
        sim.FeedsCollection.clear();
        if (names.size() == 0) {
            for (auto it = all.begin(); it != all.end(); ++it) sim.FeedsCollection.add(*it, it.key());
        } else {
            for (const char* n : names) sim.FeedsCollection.add(all.item(n), n);
        }
    }

    // A group with the default inputs, or the typical ones of an animal type, fed nothing yet.
    AnimalGroupClass& addGroup(const std::string& name, const std::string& animalType = {}) {
        auto g = General::DefaultAnimalGroup(sim);
        g->Name = name;
        if (!animalType.empty()) General::SetDefaultsByAnimalType(*g, animalType);
        g->FBW = static_cast<float>(static_cast<double>(g->SBW) / 0.96);
        sim.AnimalGroupsCollection.add(g, name);
        return *g;
    }

    static void feed(AnimalGroupClass& g, std::initializer_list<std::pair<const char*, float>> ration) {
        for (auto& e : g.QtyFed) e = 0;
        for (const auto& [name, qty] : ration) g.QtyFed.item(name) = qty;
    }

    std::string run(const std::string& group, bool levelOne, std::string* message = nullptr) {
        sim.LevelOneSolution = levelOne;
        return General::GroupOutputComputations(sim, settings, engine, group, "test", message);
    }
};

// One or a few stages run on their own: the run is set up as RunModel sets it up, with the
// group's TotalDMFed as the group output computation leaves it, and no stage has run yet.
struct StageBench {
    EngineWorld w;
    AnimalGroupClass* group = nullptr;
    ModelOptions options;

    // Feeds given in code; the group starts from the defaults of an animal type.
    StageBench(std::initializer_list<FeedClass> feeds,
               const std::string& animalType = "Lactating Dairy Cow") {
        for (const auto& f : feeds) w.sim.FeedsCollection.add(std::make_shared<FeedClass>(f), f.FeedName);
        group = &w.addGroup("G", animalType);
    }
    void feed(std::initializer_list<float> quantities) {
        int i = 1;
        for (float q : quantities) group->QtyFed.item(i++) = q;
    }
    PeltoState& prepare(bool levelOne = false) {
        float total = 0;
        for (const auto& f : w.sim.FeedsCollection) total += group->QtyFed.item(f->FeedName);
        group->TotalDMFed = total;
        options = General::BuildModelOptions(w.settings, levelOne);
        w.engine.PrepareRun(*group, w.sim.FeedsCollection, options, w.settings);
        return w.engine.s;
    }
    PeltoState& s() { return w.engine.s; }
    Pelto& engine() { return w.engine; }
    const FeedCollection& feeds() { return w.sim.FeedsCollection; }
};

// A feed of a name with some fields set, in code.
inline FeedClass makeFeed(const std::string& name,
                          std::initializer_list<std::pair<const char*, float>> values) {
    FeedClass f;
    f.FeedName = name;
    for (const auto& [field, value] : values) {
        const auto* info = findField(feedFields(), field);
        if (info == nullptr || info->kind() != FieldKind::Single) throw std::runtime_error(field);
        info->single(f) = value;
    }
    return f;
}

// A lactating dairy cow on ten feeds.
inline AnimalGroupClass& addDairyCowOnTenFeeds(EngineWorld& w, const std::string& name = "Cow") {
    w.useFeeds();
    auto& g = w.addGroup(name, "Lactating Dairy Cow");
    EngineWorld::feed(g, {{"Corn Silage", 8},
                          {"Alfalfa Haylage", 4},
                          {"Grass Hay", 1.5f},
                          {"Ground Corn", 5},
                          {"Soybean Meal 48", 2.2f},
                          {"Whole Cottonseed", 1.5f},
                          {"Distillers Grains", 1},
                          {"Beet Pulp", 0.8f},
                          {"Limestone", 0.15f},
                          {"Mineral Premix", 0.1f}});
    return g;
}

}  // namespace vesk::testing
