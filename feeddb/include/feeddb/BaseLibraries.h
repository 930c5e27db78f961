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

// What the user is told of a library path that holds something other than a library file (a
// folder, a link to nothing), which a start leaves alone; empty when it holds a file or nothing.
std::string notAFileText(const std::filesystem::path& path);

// Receives a line for the program's log.
using LibraryLog = std::function<void(const std::string&)>;

// What a start that must mend the libraries is told while another program holds their folder.
struct FolderWait {
    std::string text;            // for the user: whom the start waits for, and where
    int descriptor = -1;         // becomes readable whenever the other program may have let go
    std::function<bool()> over;  // true once the folder is this start's (or it takes no lock)
};
// Shows such a wait and keeps the window alive meanwhile: true once over() says so, false when
// the user stops waiting.
using FolderWaiter = std::function<bool(const FolderWait&)>;

// Makes each base library file in the folder of the base rows that is missing or spoiled: the
// standard library with the given feeds as read-only records, the others empty, each built whole
// before it takes its name. A file that is not a feed library of the full layout, or a standard
// library that lacks one of the feeds, is first renamed aside under a dated name, with a line for
// the log and a text for the user (tell) naming the file it became and its folder; good files,
// and files in use, are left as they are. A library path that is a folder (or anything but a
// file) is left alone and told the same way. False with error at the first file that cannot be
// made. A start that finds the four whole changes nothing and waits for no one. Starts that must
// mend them take turns: one that finds another program holding the folder waits for it through
// wait (without one: 30 s at most), then uses what the other made; when the user stops waiting
// (or the 30 s pass) it fails with 3043, saying that another program holds the folder, and
// nothing is touched.
bool ensureBaseLibraries(const std::filesystem::path& folder, std::span<const FeedClass> standardFeeds,
                         LibraryError& error, const LibraryLog& log = {}, const LibraryLog& tell = {},
                         const FolderWaiter& wait = {});

}  // namespace vesk::feeddb
