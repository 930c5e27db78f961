#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/ModelResults.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/FeedClass.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::Optimization {

// Where the optimizers read the results of a run: straight from the run's block when the model
// keeps one (the engine), else from the group's result fields (a model that only writes those).
// A group alone converts to it, reading its fields. Input fields are always the group's.
class RunResults {
public:
    RunResults() = default;  // reads nothing until a run sets it
    RunResults(const AnimalGroupClass& group, const ModelResults* block = nullptr)
        : group_(&group), block_(block) {}

    const AnimalGroupClass& group() const { return *group_; }
    // A Single result, named as published.
    float single(catalogue::KeyName key) const;
    // Element i of an array result; 0 when the run gave that array no such element.
    float element(catalogue::KeyName key, int i) const;
    // A mineral or vitamin result (nutrient 0..16, item 1..17 as the catalogue numbers them); 0 when
    // the group has none yet.
    float mineral(int nutrient, int item) const;

private:
    const AnimalGroupClass* group_ = nullptr;
    const ModelResults* block_ = nullptr;
};

// One model run of a group of a simulation: "OK", or "Error" with the reason in message. The
// optimizers run the model only through this, so tests can put a fake model in its place: any
// function of that form, which leaves its results in the group's fields.
class ModelRun {
public:
    using Function = std::function<std::string(Simulation& simulation, const std::string& groupName,
                                               std::string* message)>;

    ModelRun() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ModelRun> &&
             std::is_invocable_r_v<std::string, F&, Simulation&, const std::string&, std::string*>)
        ModelRun(F function)
        : function_(std::move(function)) {}

    explicit operator bool() const { return engine_ != nullptr || static_cast<bool>(function_); }

    // A run whose results land in the group's result fields.
    std::string operator()(Simulation& simulation, const std::string& groupName, std::string* message) const;

    // A run for an optimizer that reads a few results: with the engine the results stay in the
    // run's block (valid until this model's next run) and only the results a later run reads back
    // from the record (SWG, ProteinInGain, BosIndicus, CW) are copied into the group; a fake
    // model leaves them all in the group. Either way `results` reads them.
    std::string evaluate(Simulation& simulation, AnimalGroupClass& group, std::string* message,
                         RunResults& results) const;

private:
    struct Engine;
    friend ModelRun EngineModelRun(const ProgramSettings& settings);

    Function function_;
    std::shared_ptr<Engine> engine_;
};

// Makes a fresh ModelRun: each thread of a search calls it once and keeps its own engine.
using ModelFactory = std::function<ModelRun()>;

// The nutrition model through the group output computation, with an engine of its own and the
// settings copied.
ModelRun EngineModelRun(const ProgramSettings& settings);
ModelFactory EngineModelFactory(const ProgramSettings& settings);

// A work copy of a simulation for one group: copies of the feeds and mixes (the mixes made of
// the copied feeds), a copy of the group under the same name as the only group, the current group
// name and the simulation flags. It shares no record with the simulation, so a run on another
// thread reads nothing the program may edit meanwhile, and what the optimizers change there never
// reaches the user's records.
Simulation ScratchSimulation(const Simulation& simulation, const std::string& groupName);

// The records of a run's work copy (taken by ScratchSimulation) that the simulation no longer
// holds as they were, by value: the group's inputs, each feed, each mix. Each is named as a
// refusal names it ("the group "Cow"", "the feed "Corn Silage"", "the mix "TMR""), group first,
// then feeds and mixes in their order; empty when every record still holds what the copy holds.
std::vector<std::string> ChangedRecords(const Simulation& copy, const Simulation& simulation,
                                        const std::string& groupName);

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
