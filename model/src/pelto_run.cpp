// One model run: the fixed order of stages and passes.
#include <cfenv>
#include <string>

#include "basic/VbError.h"
#include "model/Pelto.h"

namespace vesk {
namespace {

// The engine computes in IEEE arithmetic, which does not stop at a division by zero or an
// overflow; the floating-point status flags tell afterwards whether one happened, and the run
// is then refused as the arithmetic would have been.
void clearArithmeticFlags() {
    std::feclearexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
}

void checkArithmetic(const char* stage) {
    const int flags = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if (flags == 0) return;
    std::string where = std::string("Pelto.") + stage;
    if (flags & FE_DIVBYZERO) throw basic::VbError(basic::vberr::kDivisionByZero, where, "Division by zero");
    if (flags & FE_OVERFLOW) throw basic::VbError(basic::vberr::kOverflow, where, "Overflow");
    throw basic::VbError(basic::vberr::kOverflow, where,
                         "Invalid arithmetic (a result that is not a number)");
}

#define VESK_STAGE(name, ...)   \
    do {                        \
        name(__VA_ARGS__);      \
        checkArithmetic(#name); \
    } while (0)

}  // namespace

const ModelResults& Pelto::RunModel(AnimalGroupClass& Group, const FeedCollection& Feeds,
                                    const ModelEnvironment& Environment, const ModelOptions& Options,
                                    const ProgramSettings& Settings) {
    PrepareRun(Group, Feeds, Options, Settings);
    clearArithmeticFlags();
    RunStage1(Group, Feeds);
    RunStage2(Group, Feeds);
    RunStage3(Group, Feeds);
    RunStage4(Group, Feeds);
    RunStage5(Group, Feeds, Environment);
    // Later stages feed values back to earlier ones: a silent pass first, then the publishing one.
    for (bool silent : {true, false}) {
        RunStage6(Group, Feeds, silent);
        RunStage7(Group, Feeds, Environment, silent);
        RunStage8(Group, Feeds, silent);
    }
    return results_;
}

void Pelto::RunStage1(AnimalGroupClass& Group, const FeedCollection& Feeds) {
    VESK_STAGE(RationComposition, Group, Feeds);
    VESK_STAGE(PregnancyRequirements, Group);
    VESK_STAGE(LactationRequirements, Group);
    VESK_STAGE(TargetWeights, Group);
    VESK_STAGE(BodyReserves, Group);
}

void Pelto::RunStage2(AnimalGroupClass& Group, const FeedCollection& Feeds) {
    VESK_STAGE(RumenFermentation, Group, Feeds, true);
    VESK_STAGE(MineralRequirements, Group, Feeds);
}

void Pelto::RunStage3(AnimalGroupClass& Group, const FeedCollection& Feeds) {
    VESK_STAGE(FeedPhosphorusPotassium, Group, Feeds);
}

void Pelto::RunStage4(AnimalGroupClass& Group, const FeedCollection& Feeds) {
    VESK_STAGE(IntestinalDigestion, Group, Feeds);
}

void Pelto::RunStage5(AnimalGroupClass& Group, const FeedCollection& Feeds,
                      const ModelEnvironment& Environment) {
    VESK_STAGE(EnergyLevel2, Group, Feeds);
    if (s.OptLevelOne) {
        // Maintenance intake and Level 1 energy depend on each other: three rounds, starting
        // from a maintenance intake of 1.2 kg.
        s.Im = 1.2f;
        for (int i = 1; i <= 3; ++i) {
            VESK_STAGE(EnergyLevel1, Group, Feeds, true);
            VESK_STAGE(MaintenanceRequirements, Group, Feeds, Environment, i < 3);
        }
    } else {
        VESK_STAGE(MaintenanceRequirements, Group, Feeds, Environment, false);
    }
    VESK_STAGE(AminoAcidSupply, Group, Feeds);
    VESK_STAGE(FeedNitrogen, Group, Feeds);
}

void Pelto::RunStage6(AnimalGroupClass& Group, const FeedCollection& Feeds, bool Silent) {
    if (s.OptLevelOne) VESK_STAGE(EnergyLevel1, Group, Feeds, Silent);
    VESK_STAGE(GrowthRequirements, Group, Silent);
}

void Pelto::RunStage7(AnimalGroupClass& Group, const FeedCollection& Feeds,
                      const ModelEnvironment& Environment, bool Silent) {
    VESK_STAGE(MPAndRumenBalances, Group, Feeds, Environment, Silent);
    VESK_STAGE(PredictedDMI, Group, Environment, Silent);
    VESK_STAGE(NitrogenPartition, Group, Feeds, Silent);
    VESK_STAGE(AminoAcidRequirements, Group, Silent);
}

void Pelto::RunStage8(AnimalGroupClass& Group, const FeedCollection& Feeds, bool Silent) {
    VESK_STAGE(TotalNitrogenExcretion, Silent);
    VESK_STAGE(SummaryResults, Group, Feeds, Silent);
}

}  // namespace vesk
