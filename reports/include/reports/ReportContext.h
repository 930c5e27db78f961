#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/DataFiles.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::reports {

namespace Herd {
struct WholeHerdResults;
}

// What every report procedure reads besides its group and document; the report module's
// shared values live here (no globals).
struct ReportContext {
    Simulation& simulation;           // feeds, mixes, name, unit choices, solution level
    const ProgramSettings& settings;  // fonts, header and footer choices, decimal comma
    ProgramVersion version = kProgramVersion;
    // The time printed by the header date items; empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> clock{};
    // Lets the screen process pending events while a long report is built; may be empty.
    std::function<void()> pumpEvents{};

    // Number format of every energy value, set at each document set-up.
    std::string EnergyFormat = "0.00";
    // The document's orientation when the render began (0 portrait, 1 landscape), and whether
    // a landscape report left the document turned away from it.
    int16_t SavedOrientation = 0;
    bool OrientationChanged = false;
    // The whole-herd results of the last rendering, and the groups they were computed over.
    std::shared_ptr<const Herd::WholeHerdResults> wholeHerd{};
    std::vector<const AnimalGroupClass*> wholeHerdGroups{};

    std::chrono::system_clock::time_point now() const {
        return clock ? clock() : std::chrono::system_clock::now();
    }
};

}  // namespace vesk::reports
