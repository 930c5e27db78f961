#pragma once

#include <functional>
#include <memory>
#include <string>

#include "simulation/FeedClass.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::Optimization {

// One model run of a group of a simulation: "OK", or "Error" with the reason in message. The
// optimizers run the model only through this, so tests can put a fake model in its place.
using ModelRun = std::function<std::string(Simulation& simulation, const std::string& groupName,
                                           std::string* message)>;
// Makes a fresh ModelRun: each thread of a search calls it once and keeps its own engine.
using ModelFactory = std::function<ModelRun()>;

// The nutrition model through the group output computation, with an engine of its own and the
// settings copied.
ModelRun EngineModelRun(const ProgramSettings& settings);
ModelFactory EngineModelFactory(const ProgramSettings& settings);

// A work copy of a simulation for one group: the same feed records (read only), a copy of the
// group under the same name as the only group, the current group name and the simulation flags.
// What the optimizers change there never reaches the user's records.
Simulation ScratchSimulation(const Simulation& simulation, const std::string& groupName);

// The price of one kilogram of a feed's dry matter, from its price per metric ton as fed:
// Cost / 1000 x 100 / DM. A DM of 0 or less has no such price (the caller refuses the feed).
float PricePerKgDM(const FeedClass& feed);

// The message for a feed that is to be fed but has no dry matter to price.
std::string NoDryMatterMessage(const FeedClass& feed);

// The group fields a model run reads from the record's earlier results or may write back;
// a search puts them back before every evaluation so that each evaluation starts alike.
struct RunStartFields {
    float SWG = 0, ProteinInGain = 0, CW = 0;
    bool BosIndicus = false;
    float SBW = 0, MilkProduction = 0, MilkFat = 0, MilkProtein = 0;
    static RunStartFields of(const AnimalGroupClass& group);
    void restore(AnimalGroupClass& group) const;
};

}  // namespace vesk::Optimization
