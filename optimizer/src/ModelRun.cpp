#include "optimizer/ModelRun.h"

#include <memory>

#include "basic/Format.h"
#include "model/GroupOutput.h"
#include "model/Pelto.h"
#include "simulation/RecordCopies.h"

namespace vesk::Optimization {

struct ModelRun::Engine {
    Pelto engine;
    ProgramSettings settings;
};

std::string ModelRun::operator()(Simulation& simulation, const std::string& groupName,
                                 std::string* message) const {
    if (engine_)
        return General::GroupOutputComputations(simulation, engine_->settings, engine_->engine, groupName, "",
                                                message);
    return function_(simulation, groupName, message);
}

std::string ModelRun::evaluate(Simulation& simulation, AnimalGroupClass& group, std::string* message,
                               RunResults& results) const {
    if (!engine_) {
        results = RunResults(group);
        return function_(simulation, group.Name, message);
    }
    Pelto& engine = engine_->engine;
    const std::string status = General::RunGroupModel(simulation.FeedsCollection, simulation.LevelOneSolution,
                                                      engine_->settings, engine, group, message);
    if (status == "OK") General::CopyRunReadResults(engine.Results(), group);
    results = RunResults(group, &engine.Results());
    return status;
}

ModelRun EngineModelRun(const ProgramSettings& settings) {
    ModelRun run;
    run.engine_ = std::make_shared<ModelRun::Engine>();
    run.engine_->settings = settings;
    return run;
}

ModelFactory EngineModelFactory(const ProgramSettings& settings) {
    auto kept = std::make_shared<ProgramSettings>(settings);
    return [kept] { return EngineModelRun(*kept); };
}

float RunResults::single(catalogue::KeyName key) const {
    if (block_) return block_->singleById(key.id);
    const auto& field = General::groupResultField(key.id);
    return group_->*field.single;
}

float RunResults::element(catalogue::KeyName key, int i) const {
    if (block_) {
        const ResultArrayView v = block_->arrayById(key.id);
        return i >= v.lbound && i <= v.ubound ? v.data[i - v.lbound] : 0.0f;
    }
    const basic::BoundedArray<float>& a = group_->*General::groupResultField(key.id).array;
    return a.inBounds(i) ? a[i] : 0.0f;
}

float RunResults::mineral(int nutrient, int item) const {
    if (block_) return block_->singleById(catalogue::mineralKeyId(nutrient, item));
    const basic::BoundedArray<float>& a = group_->*General::mineralResultField(item);
    return a.inBounds(nutrient) ? a[nutrient] : 0.0f;
}

Simulation ScratchSimulation(const Simulation& simulation, const std::string& groupName) {
    Simulation s;
    s.FeedsCollection = copyFeeds(simulation.FeedsCollection);
    s.MixesCollection = copyMixes(simulation.MixesCollection, s.FeedsCollection);
    s.NumMixes = simulation.NumMixes;
    if (const AnimalGroupClass* group = simulation.findGroup(groupName)) {
        auto copy = std::make_shared<AnimalGroupClass>(*group);
        s.AnimalGroupsCollection.add(copy, copy->Name);
        s.CurrentGroupName = copy->Name;
        s.NumAnimalGroups = 1;
    }
    s.MetricUnits = simulation.MetricUnits;
    s.DryMatterBasis = simulation.DryMatterBasis;
    s.CalorieUnits = simulation.CalorieUnits;
    s.LevelOneSolution = simulation.LevelOneSolution;
    return s;
}

std::vector<std::string> ChangedRecords(const Simulation& copy, const Simulation& simulation,
                                        const std::string& groupName) {
    std::vector<std::string> changed;
    const auto quoted = [](const char* kind, const std::string& name) {
        return std::string("the ") + kind + " \"" + name + "\"";
    };
    const AnimalGroupClass* before = copy.findGroup(groupName);
    const AnimalGroupClass* now = simulation.findGroup(groupName);
    if (before != nullptr && (now == nullptr || !sameInputs(*before, *now)))
        changed.push_back(quoted("group", before->Name));
    // Records of either side that the other lacks or holds otherwise, in the copy's order first.
    const auto compare = [&](const auto& was, const auto& is, const char* kind, auto same) {
        for (auto it = was.begin(); it != was.end(); ++it) {
            const auto* other = is.find(it.key());
            if (other == nullptr || !same(**it, **other)) changed.push_back(quoted(kind, it.key()));
        }
        for (auto it = is.begin(); it != is.end(); ++it)
            if (!was.contains(it.key())) changed.push_back(quoted(kind, it.key()));
    };
    compare(copy.FeedsCollection, simulation.FeedsCollection, "feed",
            [](const FeedClass& a, const FeedClass& b) { return sameFields(feedFields(), a, b); });
    compare(copy.MixesCollection, simulation.MixesCollection, "mix", sameMix);
    return changed;
}

float PricePerKgDM(const FeedClass& feed) {
    if (!(feed.DM > 0)) return 0;
    return static_cast<float>(static_cast<double>(feed.Cost) / 1000.0 * 100.0 / feed.DM);
}

std::string NoDryMatterMessage(const FeedClass& feed) {
    return "The feed \"" + feed.FeedName + "\" has a dry matter of " + General::DryMatterText(feed.DM) +
           ", so the price of its dry matter cannot be worked out. Enter its dry matter on the feeds "
           "screen, or keep it out of the ration.";
}

RunStartFields RunStartFields::of(const AnimalGroupClass& g) {
    RunStartFields f;
    f.SWG = g.SWG;
    f.ProteinInGain = g.ProteinInGain;
    f.CW = g.CW;
    f.BosIndicus = g.BosIndicus;
    f.SBW = g.SBW;
    f.MilkProduction = g.MilkProduction;
    f.MilkFat = g.MilkFat;
    f.MilkProtein = g.MilkProtein;
    return f;
}

void RunStartFields::restore(AnimalGroupClass& g) const {
    g.SWG = SWG;
    g.ProteinInGain = ProteinInGain;
    g.CW = CW;
    g.BosIndicus = BosIndicus;
    g.SBW = SBW;
    g.MilkProduction = MilkProduction;
    g.MilkFat = MilkFat;
    g.MilkProtein = MilkProtein;
}

}  // namespace vesk::Optimization
