#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "feeddb/LibraryError.h"
#include "simulation/FeedClass.h"
#include "simulation/ProgramSettings.h"

namespace vesk::feeddb {

inline constexpr const char* kPersonalLibraryName = "User-Created Feeds Library";
inline constexpr const char* kPersonalLibraryFile = "Pelto User-Created Feeds Library.sqlite";
inline constexpr const char* kStandardLibraryFile = "Pelto Feed Library.sqlite";

// The file of a library row: its folder joined with its file name.
std::filesystem::path libraryPath(const FeedLibraryEntry& row);

// The personal library's row, found by its name and file name wherever it stands; nullptr when
// the list has lost it.
const FeedLibraryEntry* personalLibrary(const ProgramSettings& settings);

// Receives a line for the program's log.
using LibraryLog = std::function<void(const std::string&)>;

// Makes each base library file in the folder of the base rows that is missing or spoiled: the
// standard library with the given feeds as read-only records, the others empty, each built whole
// before it takes its name. A file that is not a feed library of the full layout, or a standard
// library that lacks one of the feeds, is first renamed aside under a dated name, with a line for
// the log and a text for the user (tell) naming the file it became and its folder; good files,
// and files in use, are left as they are. A library path that is a folder (or anything but a
// file) is left alone and told the same way. False with error at the first file that cannot be
// made. Starts at the same moment take turns: one that finds another at work waits for it (30 s at
// most, then fails with 3043 and nothing touched) and uses the libraries it made.
bool ensureBaseLibraries(const std::filesystem::path& folder, std::span<const FeedClass> standardFeeds,
                         LibraryError& error, const LibraryLog& log = {}, const LibraryLog& tell = {});

}  // namespace vesk::feeddb
