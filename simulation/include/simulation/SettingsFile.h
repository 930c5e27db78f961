#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "simulation/DataFiles.h"
#include "simulation/ProgramContext.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk {

inline constexpr const char* kSettingsHeaderStart = "Vesk Default Settings File - Version ";
inline constexpr const char* kSettingsEnd = "End of Vesk Default Settings File";

inline constexpr const char* kSettingsCorruptedText =
    "Your Default Settings file is either corrupted or invalid.\r\nTherefore, standard settings will be "
    "used, "
    "instead, and a new Default Settings File will be created.";
inline constexpr const char* kSettingsCorruptedTitle = "Cannot Load Default Settings Data File";

// The settings file kept from one run to the next: the options, the feed-library list, report
// choices, the last simulation's place and the main window's placement. The last simulation's
// folder and file name are the simulation's own fields.
class SettingsFile {
public:
    // Reads the whole file into the settings. A missing file gives the standard settings without
    // a message; a damaged one shows the corrupted-file message first. Both return false, and then
    // nothing read from the file is kept. After a read the current screen is "Parameters".
    // standard is what a failed read applies (the standard settings).
    bool load(const std::filesystem::path& path, ProgramSettings& settings, Simulation& sim,
              ui::Prompts& prompts, const std::function<void()>& standard);

    // Writes the whole file. False with errorString() when it could not be written; the previous
    // file then stays as it was.
    // The window values come from placement when one is given (written as the window system
    // reports them, read back rounded), else from the settings.
    bool save(const std::filesystem::path& path, const ProgramSettings& settings, const Simulation& sim,
              const WindowPlacement* placement = nullptr, ProgramVersion version = kProgramVersion);

    const std::string& errorString() const { return error_; }

private:
    std::string error_;
};

namespace General {

// Reads the settings file of the application-data folder; when it is missing or damaged the
// standard settings apply (after a message for a damaged file) and the result is false. A read
// file makes the Parameters screen current and sets the auto-save check mark.
bool LoadDefaultDataFile(ProgramContext& context);
// Writes the settings file with the current screen and the main window's placement. False when
// it could not be written; the previous file then stays as it was.
bool SaveDefaultDataFile(ProgramContext& context);

}  // namespace General

}  // namespace vesk
