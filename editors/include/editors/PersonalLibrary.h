#pragma once

#include <filesystem>
#include <string>

#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// Stores the current feed in the personal library, adding a record or, after the user agreed,
// replacing the writable record of the same name. True when a record was replaced (the feeds
// screen then shows the feed again). A record another instance deletes while the user is asked
// about replacing it (perhaps saving another feed under its number, which is left whole) is offered
// to be saved as a new record. The caller has taken the grid's
// edits into the feed. A missing library is told with what a restart would do about it: make a
// new one, or say again why it cannot (a folder it may not write in, or a libraries folder it
// cannot lock, the lock kept below lockHome as a start keeps it; empty: the user's own home).
bool SaveFeedToPersonalLibrary(Simulation& sim, const ProgramSettings& settings, ::vesk::ui::Prompts& prompts,
                               const std::filesystem::path& lockHome = {});

// Deletes the current feed's record from the personal library after the user confirmed, then asks
// whether the feed should leave the simulation too. Returns the name of the feed to remove from
// the simulation (empty when none): the feed whose record was deleted, whatever the list shows. A
// record another instance deleted while the user was asked is not deleted again, nor is another
// feed that took its number: the user is told so. A missing library is told as Save does.
std::string RemoveFeedFromPersonalLibrary(Simulation& sim, const ProgramSettings& settings,
                                          ::vesk::ui::Prompts& prompts,
                                          const std::filesystem::path& lockHome = {});

}  // namespace vesk::editors
