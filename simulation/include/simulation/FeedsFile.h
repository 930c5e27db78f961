#pragma once

#include <filesystem>
#include <string>

#include "basic/LineFile.h"
#include "simulation/DataFiles.h"
#include "simulation/MixClass.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk {

// The feeds section: a header, the number of feeds, 94 lines per feed and an end line. It is a
// feeds collection file (.vskf, older .wbf) of its own and the feeds part of a simulation file.

inline constexpr const char* kFeedsHeader = "Vesk Feeds Collection Data File";
inline constexpr const char* kFeedsHeaderOld = "Pelto Feeds Collection Data File";
inline constexpr const char* kFeedsEnd = "End of Vesk Feeds Collection Data File";
inline constexpr const char* kFeedsEndOld = "End of Pelto Feeds Collection Data File";

inline constexpr int kFeedRecordLines = 94;
// A mix component stores the first 87 lines of the record (up to VitEBio).
inline constexpr int kComponentRecordLines = 87;

// One feed record: all 94 lines, or the 87 of a mix component.
void writeFeedRecord(basic::LineWriter& out, const FeedClass& feed, int lines = kFeedRecordLines);
// Reads into a new feed; fields the record lacks stay at their initial values. Raises VbError.
FeedClass readFeedRecord(basic::LineReader& in, int lines = kFeedRecordLines);

void writeFeedsSection(basic::LineWriter& out, const FeedCollection& feeds);
// Reads a whole section into feeds of its own, in file order. A count below 1 and names that
// differ only in letter case count as damage.
ReadError readFeedsSection(basic::LineReader& in, FeedCollection& feeds);

// Makes the feeds the simulation's feeds: every group's ration becomes 0 of each of them, in their
// order, and the first becomes the current feed.
void installFeeds(Simulation& sim, FeedCollection feeds);

// The message texts of a refused feeds section.
inline constexpr const char* kNotAFeedsFileText =
    "This is not a Vesk Feeds Collection Data File.  Load process aborted.";
inline constexpr const char* kIncorrectFormatTitle = "Incorrect File Format";
inline constexpr const char* kCorruptedDataText =
    "This data file has been corrupted.  Loading Default Data file.";
inline constexpr const char* kCorruptedDataTitle = "Error Loading Input File";

// The feeds collection file on its own ("Save Collection", "Load Collection" of the feeds screen).
class FeedsCollectionFile {
public:
    // Writes every feed of the simulation. False with errorString() when the file could not be
    // written; the previous file then stays as it was.
    bool save(const std::filesystem::path& path, const Simulation& sim);

    // Replaces the simulation's feeds with the file's. A refused file leaves the simulation as it
    // was; the refusal has been shown (except a value that does not convert, which only returns
    // false, for the feeds screen to report) and errorString() says why.
    // The mixes stay; their components become the loaded feeds of the same names, and a file that
    // lacks a component of a mix is refused, since the mix would lose its feed.
    bool load(const std::filesystem::path& path, Simulation& sim, ui::Prompts& prompts);

    const std::string& errorString() const { return error_; }
    const ReadError& readError() const { return readError_; }

private:
    std::string error_;
    ReadError readError_;
};

}  // namespace vesk
