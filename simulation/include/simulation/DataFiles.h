#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace vesk {

// The program's version as the data files record it.
struct ProgramVersion {
    int major = 1;
    int minor = 0;
    int revision = 0;
};
inline constexpr ProgramVersion kProgramVersion{1, 0, 0};

// How reading one section of a data file ended. A section is read into records of its own; the
// simulation is changed only by the caller, and only after the section was read whole.
enum class ReadStatus {
    Ok,
    WrongHeader,   // the first line is not the section's header
    WrongEndLine,  // the lines ran out of step: the end line is not where it belongs
    BadValue,      // a number or flag that does not convert (error 13)
    Damaged,       // anything else: the file ends early, a number too large, names that clash
};

struct ReadError {
    ReadStatus status = ReadStatus::Ok;
    int number = 0;           // the run-time error number, where there is one
    std::string description;  // its description

    bool ok() const { return status == ReadStatus::Ok; }
};

// Folders and files of the program's own data, under the application-data folder.
// <appData>/Kelmor/Vesk Files
std::filesystem::path veskFilesFolder(const std::filesystem::path& appDataFolder);
std::filesystem::path settingsFilePath(const std::filesystem::path& appDataFolder);
std::filesystem::path defaultSimulationFilePath(const std::filesystem::path& appDataFolder);
std::filesystem::path logFilePath(const std::filesystem::path& appDataFolder);

// Makes folder and each missing folder above it 0700 whatever the umask, as the program's own data
// folders are (the XDG base directories, and ~/.local, where the feed libraries' lock is kept,
// among them). ec says why one could not be made.
void makePrivateFolders(const std::filesystem::path& folder, std::error_code& ec);

inline constexpr const char* kDefaultSimulationFileName = "Vesk Default Simulation Data File.vsks";
inline constexpr const char* kSettingsFileName = "Vesk Default Settings File.def";
inline constexpr const char* kLogFileName = "Vesk.LOG";

}  // namespace vesk
