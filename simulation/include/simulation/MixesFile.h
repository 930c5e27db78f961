#pragma once

#include <filesystem>
#include <string>

#include "basic/LineFile.h"
#include "simulation/DataFiles.h"
#include "simulation/MixClass.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk {

// A mix block is the mix's name, its number of components and total (both in print form) and
// the first 87 lines of the feed record of each component. The mixes section (part of every
// simulation file) holds all mixes; a mix file (.vskx, older .wbm) holds one.

inline constexpr const char* kMixesHeader = "Vesk Mixes Collection Data File";
inline constexpr const char* kMixesHeaderOld = "Pelto Mixes Collection Data File";
inline constexpr const char* kMixesEnd = "End of Vesk Mixes Collection Data File";
inline constexpr const char* kMixesEndOld = "End of Pelto Mixes Collection Data File";
inline constexpr const char* kMixFileHeader = "Vesk Feeds-Mix Data File";
inline constexpr const char* kMixFileHeaderOld = "Pelto Feeds-Mix Data File";
inline constexpr const char* kMixFileEnd = "End of Vesk Feeds-Mix Data File";
inline constexpr const char* kMixFileEndOld = "End of Pelto Feeds-Mix Data File";

void writeMixBlock(basic::LineWriter& out, const MixClass& mix);
// Reads one block into a new mix with component records of its own. Raises VbError.
MixClass readMixBlock(basic::LineReader& in);

void writeMixesSection(basic::LineWriter& out, const MixCollection& mixes);
// Reads a whole section into mixes of their own, in file order; their components are separate
// records, not yet the simulation's feeds. A negative count counts as damage.
ReadError readMixesSection(basic::LineReader& in, MixCollection& mixes);

// The mix file on its own (the mixes screen's save and load).
class MixFile {
public:
    // Writes the mix of that name. False with errorString() when there is no such mix or the
    // file could not be written; the previous file then stays as it was.
    bool save(const std::filesystem::path& path, const Simulation& sim, const std::string& mixName);

    // Adds the file's mix to the simulation: the mix joins the mixes, its components join the
    // feeds at the end (the very records the mix holds) and every group feeds 0 of each. A mix or
    // component whose name the simulation already uses, in any letter case, is refused with a
    // message; a refused file leaves the simulation as it was. A file that is not a mix file is
    // refused without a message (the mixes screen says so).
    bool load(const std::filesystem::path& path, Simulation& sim, ui::Prompts& prompts);

    const std::string& errorString() const { return error_; }
    const ReadError& readError() const { return readError_; }

private:
    std::string error_;
    ReadError readError_;
};

}  // namespace vesk
