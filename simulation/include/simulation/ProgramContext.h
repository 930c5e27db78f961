#pragma once

#include "simulation/ProgramSettings.h"
#include "simulation/ShellServices.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk {

class ErrorTrap;

// What the data routines reach besides their arguments: the simulation, the settings, the
// shell's state and services, the prompts and the error trap. The program builds one in main;
// tests build their own.
struct ProgramContext {
    Simulation& simulation;
    ProgramSettings& settings;
    ShellState& shellState;
    ShellServices& shell;
    ui::Prompts& prompts;
    ErrorTrap& errorTrap;
};

}  // namespace vesk
