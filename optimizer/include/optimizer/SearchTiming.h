#pragma once

#include <string>

#include "optimizer/ModelRun.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::Optimization {

// Milliseconds one thread takes for one evaluation of the group's present ration while `threads`
// threads evaluate at once, as a search with that many threads does. Measured so, the figure
// carries whatever the threads cost each other and whatever else the machine is doing; the
// search's length is then this times its evaluations, shared by the threads.
double TimeEvaluation(const Simulation& simulation, const ProgramSettings& settings, const std::string& groupName,
                      int threads, ModelFactory models = {});

}  // namespace vesk::Optimization
