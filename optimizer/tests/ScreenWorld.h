#pragma once

// A simulation with a lactating dairy cow on twelve feeds, the program's context around it with
// scripted prompts, and the Optimizer screen's presenter, activated.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OptimizerFixtures.h"
#include "document/Output.h"
#include "optimizer/OptimizerPresenter.h"
#include "simulation/ErrorTrap.h"
#include "../../simulation/tests/support/RecordingShell.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::optimizer_ui::testing {

struct ScreenWorld {
    vesk::testing::EngineWorld w;
    ShellState shellState;
    RecordingShell shell;
    ui::ScriptedPrompts prompts;
    ErrorTrap trap{prompts, std::filesystem::temp_directory_path() / "vesk-optimizer-tests" / "Vesk.LOG",
                   kProgramVersion, [](int status) {
                       throw std::runtime_error("program ended, status " + std::to_string(status));
                   }};
    ProgramContext program{w.sim, w.settings, shellState, shell, prompts, trap};
    AnimalGroupClass* cow = nullptr;
    std::unique_ptr<OptimizerPresenter> f;

    explicit ScreenWorld(bool wideFactors = true, std::shared_ptr<const grid::TextMetrics> metrics = {}) {
        cow = &optimizer_testing::addDairyCowOnTwelveFeeds(w);
        w.sim.CurrentGroupName = cow->Name;
        w.sim.MetricUnits = true;
        w.sim.DryMatterBasis = true;
        w.settings.ShowIterativeOptimizer = true;
        if (wideFactors) {
            for (float* low : {&cow->Low_ME, &cow->Low_MP, &cow->Low_eNDF, &cow->Low_Ca, &cow->Low_P, &cow->Low_DMI,
                               &cow->Low_MET, &cow->Low_LYS})
                *low = 0.9f;
            for (float* up : {&cow->Up_ME, &cow->Up_MP, &cow->Up_eNDF, &cow->Up_Ca, &cow->Up_P, &cow->Up_DMI,
                              &cow->Up_MET, &cow->Up_LYS})
                *up = 1.5f;
            cow->Low_RNR = cow->Low_RPR = cow->Low_NDF = 0;
            cow->Up_RNR = cow->Up_RPR = cow->Up_NDF = 99.99f;
        }
        if (w.run(cow->Name, false) != "OK") throw std::runtime_error("no base run");
        f = std::make_unique<OptimizerPresenter>(program, w.engine, metrics ? metrics : std::make_shared<document::FixedMetrics>());
        f->searchThreads = 4;
        f->Form_Activate();
    }
    std::vector<float> ration() const {
        std::vector<float> r;
        for (int i = 1; i <= cow->QtyFed.count(); ++i) r.push_back(cow->QtyFed.item(i));
        return r;
    }
    static void runJob(std::optional<BackgroundJob> job) {
        ASSERT_TRUE(job.has_value());
        job->work();
        job->finish();
    }
};

}  // namespace vesk::optimizer_ui::testing
