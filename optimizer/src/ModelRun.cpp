#include "optimizer/ModelRun.h"

#include <memory>

#include "basic/Format.h"
#include "model/GroupOutput.h"
#include "model/Pelto.h"

namespace vesk::Optimization {

ModelRun EngineModelRun(const ProgramSettings& settings) {
    auto engine = std::make_shared<Pelto>();
    auto kept = std::make_shared<ProgramSettings>(settings);
    return [engine, kept](Simulation& simulation, const std::string& groupName, std::string* message) {
        return General::GroupOutputComputations(simulation, *kept, *engine, groupName, "", message);
    };
}

ModelFactory EngineModelFactory(const ProgramSettings& settings) {
    auto kept = std::make_shared<ProgramSettings>(settings);
    return [kept] { return EngineModelRun(*kept); };
}

Simulation ScratchSimulation(const Simulation& simulation, const std::string& groupName) {
    Simulation s;
    s.FeedsCollection = simulation.FeedsCollection;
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

float PricePerKgDM(const FeedClass& feed) {
    if (!(feed.DM > 0)) return 0;
    return static_cast<float>(static_cast<double>(feed.Cost) / 1000.0 * 100.0 / feed.DM);
}

std::string NoDryMatterMessage(const FeedClass& feed) {
    return "The feed \"" + feed.FeedName + "\" has a dry matter of " + basic::format(feed.DM, "0.##") +
           "%, so the price of its dry matter cannot be worked out. Enter its dry matter on the feeds "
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
