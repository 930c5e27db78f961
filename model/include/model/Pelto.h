#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "basic/KeyedCollection.h"
#include "model/ModelResults.h"
#include "model/PeltoState.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/FeedClass.h"
#include "simulation/MixClass.h"
#include "simulation/ProgramSettings.h"

namespace vesk {

// The run's weather values: "WindSpeed", "PrevTemp", "Temp", "PrevRH", "RH".
using ModelEnvironment = basic::KeyedCollection<float>;
// The run's options: "NegRumBalAdj", "PrtB3Adjust", "AdjPepDegEscp", "LevelOne".
using ModelOptions = basic::KeyedCollection<bool>;

// The nutrition model engine. One object runs one group at a time; objects share nothing, so two
// engines may run on two threads at once. Every run starts from a fresh state.
class Pelto {
public:
    Pelto();

    // One run of the model for a group fed a ration. The group is changed only as the model
    // requires (a body weight of 0 becomes 1; the milk values of non-dairy and dry cows). The
    // results stay valid until the next run. Arithmetic faults (a division by zero, an overflow,
    // a value that is not finite) are raised as basic::VbError with their error number.
    const ModelResults& RunModel(AnimalGroupClass& Group, const FeedCollection& Feeds,
                                 const ModelEnvironment& Environment, const ModelOptions& Options,
                                 const ProgramSettings& Settings);

    // Sets up a run without running any stage: fresh state, the options, NumFeeds, the feed
    // records and quantities, empty results. RunModel begins with it; stage tests use it directly.
    void PrepareRun(AnimalGroupClass& Group, const FeedCollection& Feeds, const ModelOptions& Options,
                    const ProgramSettings& Settings);

    const ModelResults& Results() const { return results_; }

    // Stage sequencers.
    void RunStage1(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void RunStage2(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void RunStage3(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void RunStage4(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void RunStage5(AnimalGroupClass& Group, const FeedCollection& Feeds, const ModelEnvironment& Environment);
    void RunStage6(AnimalGroupClass& Group, const FeedCollection& Feeds, bool Silent);
    void RunStage7(AnimalGroupClass& Group, const FeedCollection& Feeds, const ModelEnvironment& Environment,
                   bool Silent);
    void RunStage8(AnimalGroupClass& Group, const FeedCollection& Feeds, bool Silent);

    // Stage procedures, in run order.
    void RationComposition(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void PregnancyRequirements(AnimalGroupClass& Group);
    void LactationRequirements(AnimalGroupClass& Group);
    void TargetWeights(AnimalGroupClass& Group);
    void BodyReserves(AnimalGroupClass& Group);
    void RumenFermentation(AnimalGroupClass& Group, const FeedCollection& Feeds, bool AllFractions);
    void RuminalNitrogen(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void RuminalNitrogenBalance(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void PublishRumen();
    void MineralRequirements(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void FeedPhosphorusPotassium(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void IntestinalDigestion(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void EnergyLevel2(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void EnergyLevel1(AnimalGroupClass& Group, const FeedCollection& Feeds, bool Silent);
    void MaintenanceRequirements(AnimalGroupClass& Group, const FeedCollection& Feeds,
                                 const ModelEnvironment& Environment, bool Silent);
    void AminoAcidSupply(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void FeedNitrogen(AnimalGroupClass& Group, const FeedCollection& Feeds);
    void GrowthRequirements(AnimalGroupClass& Group, bool Silent);
    void MPAndRumenBalances(AnimalGroupClass& Group, const FeedCollection& Feeds,
                            const ModelEnvironment& Environment, bool Silent);
    void PredictedDMI(AnimalGroupClass& Group, const ModelEnvironment& Environment, bool Silent);
    void NitrogenPartition(AnimalGroupClass& Group, const FeedCollection& Feeds, bool Silent);
    void AminoAcidRequirements(AnimalGroupClass& Group, bool Silent);
    void TotalNitrogenExcretion(bool Silent);
    void SummaryResults(AnimalGroupClass& Group, const FeedCollection& Feeds, bool Silent);

    // Breed tables; a name not in a table (letter case and blanks count) gives 0.
    static float BreedPeakMilk(std::string_view BreedName);
    static float BreedMilkFat(std::string_view BreedName);
    static float BreedMilkProtein(std::string_view BreedName);
    static float BreedFirstBreedingFraction(std::string_view BreedName);
    // The breed's basal maintenance coefficient (Mcal/d per kg SBW^0.75) for non-lactating and
    // for lactating animals.
    static float BreedDryNEmMult(std::string_view BreedName);
    static float BreedLactNEmMult(std::string_view BreedName);

    // Publishing, for the stage procedures: each adds the current value of the engine variable
    // behind a key, skipping keys not published at the run's level.
    // Every key of a procedure, in catalogue order.
    void Publish(ResultPublisher publisher);
    // The keys of a procedure from firstKey to lastKey inclusive, in catalogue order.
    // The keys are named as published and looked up while compiling.
    void PublishRange(ResultPublisher publisher, catalogue::KeyName firstKey, catalogue::KeyName lastKey);
    // The mineral and vitamin keys from MinVit.
    void PublishMinerals();

    // The run's feeds by 1-based index, and the group's quantity fed of each (kg DM/d).
    const FeedClass& FeedAt(int index) const { return *feeds_[static_cast<size_t>(index)]; }
    float QtyAt(int index) const { return qty_[static_cast<size_t>(index)]; }
    const ProgramSettings& Settings() const { return *settings_; }

    // The engine values. Named by result key, so `s.TotalNDF` is what "TotalNDF" publishes.
    PeltoState s;

    // The environment and options the group output computation hands to RunModel, kept from one
    // of its runs to the next so that each run refills them instead of building new collections.
    ModelEnvironment GroupEnvironment;
    ModelOptions GroupOptions;

private:
    void publishSteps(size_t fromPublication, size_t toPublication);
    void publishOther(int keyId);
    // The summary values after the balances (condition, fibre, diet, rumen, manure, DCAB and the
    // recomputed maintenance intake and retained energy); SummaryResults ends with it.
    void SummaryConditionAndManure(AnimalGroupClass& Group, bool Silent);

    ModelResults results_;
    const ProgramSettings* settings_ = nullptr;
    std::vector<const FeedClass*> feeds_;  // 1-based; element 0 unused
    std::vector<float> qty_;               // 1-based; element 0 unused
};

}  // namespace vesk
