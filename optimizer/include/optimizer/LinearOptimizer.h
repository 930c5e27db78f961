#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "calvix/Array.h"
#include "calvix/Orvel.h"
#include "optimizer/ModelRun.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::Optimization {

// The 22 bound factors in the optimizer's order: lower and upper of ME, MP, pef (the group's
// eNDF factors), NDF, Ca, P, RNR, RPR, DMI, MET and LYS.
using FactorArray = std::array<float, 22>;
enum Factor {
    LowME, UpME, LowMP, UpMP, LowPef, UpPef, LowNDF, UpNDF, LowCa, UpCa, LowP, UpP,
    LowRNR, UpRNR, LowRPR, UpRPR, LowDMI, UpDMI, LowMET, UpMET, LowLYS, UpLYS
};
FactorArray FactorsOf(const AnimalGroupClass& group);

// What the screen hands the linear optimizer. Feed limits are kg of dry matter per head per day,
// element i - 1 for feed i of the feed list.
struct LinearArguments {
    FactorArray Factors{};
    std::vector<float> FeedMin;
    std::vector<float> FeedMax;
    bool CurrentDMI = true;
    bool CurrentDiet = true;
    bool SingleRun = false;
    int Sensitivity = 5;  // per cent, 1..100
    // Whether the run writes its text (LPMatrixText) as it goes; only worth it when the text is
    // to be copied or shown.
    bool RunText = true;
};

// The requirement values of one optimization, from the model run of the base ration.
struct Requirements {
    float TargetDMI = 0, ReqME = 0, ReqMP = 0, ReqPef = 0, ReqNDF = 0, ReqCa = 0, ReqP = 0, ReqMET = 0,
          ReqLYS = 0;
};

// The per-feed coefficients (per kg of feed dry matter), element i - 1 for feed i.
struct FeedCoefficients {
    std::vector<float> FeedME, FeedMP, FeedPef, FeedNDF, FeedCa, FeedP, FeedMET, FeedLYS;
    std::vector<float> FeedYieldCA, FeedYieldCB1, FeedYieldCB2;
    std::vector<float> FeedDegCA, FeedDegCB1, FeedDegCB2, FeedDegPA, FeedDegPB1, FeedDegPB2, FeedDegPB3;
    std::vector<float> FeedRNReq, FeedRNSupply, FeedPepReq, FeedPepSupply;
    // The price of a kg of dry matter (0 for a feed that cannot be fed).
    std::vector<float> FeedCost;
    void resize(int n);
};

// Fills feed i's coefficients (1-based) from the group's last model run (a group alone: its
// fields): the run's per-feed results divided by the feed's amount a. divideWhenAbsent says
// whether the degraded fractions are divided by a even when it is not above 0 (the re-solves
// raise absent feeds instead).
void DeriveFeedCoefficients(const RunResults& run, const FeedClass& feed, int i, float a,
                            bool divideWhenAbsent, FeedCoefficients& c);
// The requirement values from the group's last model run.
Requirements DeriveRequirements(const RunResults& run, bool currentDMI);

// The least-cost programme in the solver's form: MD(1) "<=" rows, then the ">=" rows.
struct Programme {
    int n = 0;
    std::vector<int> MinFeedIndex;  // 1-based feed numbers whose FeedMin is above 0
    calvix::Array2<double> Coefficients;
    calvix::Array<double> RHS;
    calvix::Array<double> Objectives;
    calvix::Array<int32_t> MD;
    std::vector<std::string> Labels;  // one per row, as the run text shows it
    int rows() const { return static_cast<int>(Labels.size()); }
    int lessEqualRows() const { return n + 9; }
};
Programme BuildProgramme(const FeedCoefficients& c, const Requirements& r, const FactorArray& factors,
                         const std::vector<float>& feedMin, const std::vector<float>& feedMax);
// The programme as the run text holds it: two line breaks, the rows, two line breaks,
// "ObjFunc:  " and the costs (no line break after them).
std::string ProgrammeText(const Programme& p);
// A right-hand side that is negative or not a finite number makes the programme meaningless to
// the solver; the text says which, or is empty when every one is sound.
std::string CheckProgramme(const Programme& p);

// The caption of re-solve k (1..11): "Running 1st Iteration" ... "Running  4th Iteration".
std::string IterationCaption(int k);

enum class LinearOutcome { Found, Failed, Cancelled };

struct LinearResult {
    LinearOutcome outcome = LinearOutcome::Failed;
    // Found: the amounts of feeds 1..n (element i - 1), kg DM per head per day.
    std::vector<double> Solution;
    // Failed: the solver's text ("No feasible solution", "Unlimited solution", ...) or ours.
    std::string Msg;
    // The programmes, costs, solutions and captions of the run, for the clipboard option; empty
    // when the arguments asked for no run text.
    std::string LPMatrixText;
    // The intake the programme was built on, kg DM per head per day: the base ration's intake when
    // the arguments asked for the current intake, else its predicted intake.
    float TargetDMI = 0;
    // Re-solves made after the first solve.
    int Iterations = 0;
    // False when the last re-solve still moved a feed by more than the sensitivity: the run
    // ended on the re-solve limit with a ration the model does not agree with.
    bool Settled = true;
};

// Where a run reports its stage and learns of a stop request; both may be left empty. progress is
// called on the thread that runs the optimizer.
struct LinearHooks {
    std::function<void(const std::string& caption)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

// The least-cost ration formulator. It copies the group and the feed list when it is made and
// works only on that copy, so the user's ration and results change only when the caller applies a
// ration found. Run may be called on any thread, once or more.
class LinearOptimizer {
public:
    LinearOptimizer(const Simulation& simulation, const ProgramSettings& settings, std::string groupName,
                    ModelRun model = {});

    LinearResult Run(const LinearArguments& arguments, const LinearHooks& hooks = {});

    // The state of the last run, for tests.
    const Requirements& requirements() const { return req_; }
    const FeedCoefficients& coefficients() const { return coef_; }
    const Programme& lastProgramme() const { return programme_; }
    const Simulation& scratch() const { return scratch_; }
    // The rations (kg DM, feed order) at each model run of the last run.
    const std::vector<std::vector<float>>& modelRations() const { return modelRations_; }

private:
    bool runModel(LinearResult& result);
    bool cancelled(const LinearHooks& hooks) const;
    void setAmount(int i, float amount);
    float amount(int i) const;

    Simulation original_;
    Simulation scratch_;
    std::string groupName_;
    ModelRun model_;
    calvix::Orvel mathLib_;
    Requirements req_;
    FeedCoefficients coef_;
    Programme programme_;
    RunResults results_;  // of the last model run
    std::vector<std::vector<float>> modelRations_;
};

}  // namespace vesk::Optimization
