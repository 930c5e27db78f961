#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "basic/LineFile.h"
#include "simulation/DataFiles.h"
#include "simulation/ProgramContext.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk {

// The simulation file (.vsks, older .wbs): version, header, name, the four flags, comments, the
// feeds section, the mixes section, the groups with their rations, and an end line.

inline constexpr const char* kSimulationHeader = "Vesk Simulation Data File";
inline constexpr const char* kSimulationHeaderOld = "Pelto Simulation Data File";
inline constexpr const char* kSimulationEnd = "End of Vesk Simulation Data File";
inline constexpr const char* kSimulationEndOld = "End of Pelto Simulation Data File";
inline constexpr const char* kEndOfComments = "** End of Comments **";
// The simulation's name while it is written as the default simulation file.
inline constexpr const char* kDefaultSimulationDataName = "Vesk Default Simulation Data";

// A simulation file read whole, before it replaces anything.
struct SimulationFileContent {
    std::string name;  // line 3; the loader names the simulation after its file instead
    bool MetricUnits = false;
    bool DryMatterBasis = false;
    bool CalorieUnits = false;
    bool LevelOneSolution = false;
    std::string comments;
    // The feeds of the feeds section, then any mix component the section lacked.
    FeedCollection feeds;
    // Each component is the member of feeds of the same name.
    MixCollection mixes;
    // Every ration has one entry per member of feeds, in their order.
    AnimalGroupCollection groups;
    // Groups whose name was taken by an earlier group of the file, under their new names.
    std::vector<std::string> renamedGroups;
};

class SimulationFileReader {
public:
    // Where reading stopped; each kind has its own message and fallback.
    enum class Failure {
        None,
        Open,         // the file could not be opened (errorNumber() says why)
        WrongHeader,  // line 2 is not the simulation header
        Section,      // the feeds or mixes section was refused, or the end line is wrong
        BadValue,     // a value that does not convert (error 13)
        Other,        // anything else: see headerAccepted()
    };

    // Reads the whole file. On failure content is unspecified and nothing else changed.
    bool read(const std::filesystem::path& path, SimulationFileContent& content);
    bool read(basic::LineReader& in, SimulationFileContent& content);

    Failure failure() const { return failure_; }
    int errorNumber() const { return number_; }
    const std::string& errorDescription() const { return description_; }
    // Whether line 2 had been accepted when reading failed.
    bool headerAccepted() const { return headerAccepted_; }
    // The message a section reader shows itself before the simulation's own (the section's end
    // line was wrong, or a group section's header), with its title; empty when there is none.
    const std::string& sectionMessage() const { return sectionMessage_; }
    const std::string& sectionTitle() const { return sectionTitle_; }
    ui::Icon sectionIcon() const { return sectionIcon_; }

private:
    void fail(Failure f, int number, std::string description = {});

    Failure failure_ = Failure::None;
    int number_ = 0;
    std::string description_;
    bool headerAccepted_ = false;
    std::string sectionMessage_;
    std::string sectionTitle_;
    ui::Icon sectionIcon_ = ui::Icon::None;
};

class SimulationFileWriter {
public:
    // Writes the whole simulation. False with errorNumber()/errorString() when the file could
    // not be written; the previous file then stays as it was.
    bool write(const std::filesystem::path& path, const Simulation& sim,
               ProgramVersion version = kProgramVersion);
    // The file's bytes, for a caller that stores them itself.
    static basic::LineWriter compose(const Simulation& sim, ProgramVersion version = kProgramVersion);

    int errorNumber() const { return number_; }
    const std::string& errorString() const { return error_; }

private:
    int number_ = 0;
    std::string error_;
};

// Replaces the simulation's flags, comments, feeds, mixes and groups with the content read, and
// makes the first feed and the first group current, no mix current, and the simulation's name
// its file name.
void installSimulation(Simulation& sim, SimulationFileContent content);

// Loading and saving simulations the way the program does it: with its messages, the retry
// prompts of a save, and the fallbacks of a load that leave a usable simulation behind (the
// default simulation file, or else a new default simulation).
namespace General {

// Replaces the simulation with the file's. The caller has set SimulationFolder and
// SimulationFileName to name the file. A file that cannot be read is reported and the fallback
// loaded; the not-found fallback changes path to the default file's.
void LoadSimulationDataFile(ProgramContext& context, std::filesystem::path& path);
// Loads the last simulation (SimulationFolder/SimulationFileName), or the default simulation file
// when the simulation file name is the default one.
void LoadDefaultSimulation(ProgramContext& context);
// Writes the simulation; a missing folder offers to try again. False when the file was not
// written (after Cancel, or another failure, which has been shown); the previous file then stays.
bool SaveSimulationDataFile(ProgramContext& context, const std::filesystem::path& path);
// Writes the simulation as the default simulation file, under the default simulation name, and
// keeps its own name.
bool SaveDefaultSimulation(ProgramContext& context);

}  // namespace General

}  // namespace vesk
