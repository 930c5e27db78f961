#pragma once

#include "brenix/SystemFolder.h"
#include "lumet/event_pump.h"
#include "model/Pelto.h"
#include "simulation/ErrorTrap.h"
#include "simulation/ProgramContext.h"
#include "simulation/ProgramSettings.h"
#include "simulation/ShellServices.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::shell {

// The program's state, created once in main and handed by reference to the shell and to every
// screen. Tests build their own. Nothing here is global.
struct AppState {
    // Simulation, settings, screen flags and folders, shell services, prompts, error trap: what
    // the data routines of the simulation library take.
    ProgramContext& context;
    // The model engine used for every group run on the GUI thread.
    Pelto& engine;
    // Folder lookups and opening documents or web pages (never through a shell string).
    brenix::SystemFolder& systemFolder;
    // Socket notifications; the shell drives it from the Qt event loop, so a download never
    // blocks the window.
    lumet::EventPump& eventPump;

    Simulation& simulation() const { return context.simulation; }
    ProgramSettings& settings() const { return context.settings; }
    ShellState& shellState() const { return context.shellState; }
    ui::Prompts& prompts() const { return context.prompts; }
    ErrorTrap& errorTrap() const { return context.errorTrap; }
};

}  // namespace vesk::shell
