#pragma once

#include <filesystem>
#include <string>

#include "basic/LineFile.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/DataFiles.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk {

// The animal group section: a group's inputs and batch settings (no ration, no results). Every
// group of a simulation file has one; an animal group file (.vskg, older .wbg) holds one alone.

inline constexpr const char* kGroupHeader = "Vesk Animal Group Data File";
inline constexpr const char* kGroupHeaderOld = "Pelto Animal Group Data File";
inline constexpr const char* kGroupEnd = "End of Vesk Animal Group Data File";
inline constexpr const char* kGroupEndOld = "End of Pelto Animal Group Data File";

void writeGroupSection(basic::LineWriter& out, const AnimalGroupClass& group);
// Reads one section into a group of its own; its QtyFed stays empty.
ReadError readGroupSection(basic::LineReader& in, AnimalGroupClass& group);

// The first of name, "name #2", "name #3", ... that no group bears, compared without regard to
// letter case as the collection compares its keys.
std::string uniqueGroupName(const AnimalGroupCollection& groups, const std::string& name);

inline constexpr const char* kNotAGroupFileText =
    "This is not a Vesk Animal Group Data File.  Load process aborted.";
inline constexpr const char* kDuplicateGroupText =
    "This Animal Group's name has been incremented to differentiate it from one\rthat has already been "
    "loaded.";
inline constexpr const char* kDuplicateGroupTitle = "Duplicate Animal Group Name";

// The animal group file on its own.
class AnimalGroupFile {
public:
    // Writes the group of that name. False with errorString() when there is no such group or the
    // file could not be written; the previous file then stays as it was.
    bool save(const std::filesystem::path& path, const Simulation& sim, const std::string& groupName);

    // Adds the file's group to the simulation (under "name #2" ... after a message when the name
    // is taken), feeding 0 of every feed, and makes it current. A refused file has been reported
    // and leaves the simulation as it was.
    bool load(const std::filesystem::path& path, Simulation& sim, ui::Prompts& prompts);

    const std::string& errorString() const { return error_; }
    const ReadError& readError() const { return readError_; }

private:
    std::string error_;
    ReadError readError_;
};

}  // namespace vesk
