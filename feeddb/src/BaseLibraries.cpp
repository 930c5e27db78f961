#include "feeddb/BaseLibraries.h"

#include <vector>

#include "feeddb/FeedLibrary.h"

namespace vesk::feeddb {

std::filesystem::path libraryPath(const FeedLibraryEntry& row) {
    return std::filesystem::path(row.LibraryFilePath) / row.LibraryFileName;
}

const FeedLibraryEntry* personalLibrary(const ProgramSettings& settings) {
    for (const auto& row : settings.FeedLibraries)
        if (row.LibraryName == kPersonalLibraryName && row.LibraryFileName == kPersonalLibraryFile) return &row;
    return nullptr;
}

bool ensureBaseLibraries(const std::filesystem::path& folder, std::span<const FeedClass> standardFeeds,
                         LibraryError& error) {
    error.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Only the file names of the base rows matter here; their folder is the one given.
    for (const auto& row : standardFeedLibraries(std::string())) {
        const auto path = folder / row.LibraryFileName;
        if (std::filesystem::exists(path, ec)) continue;
        FeedLibrary library;
        bool ok = library.create(path);
        if (ok && row.LibraryFileName == kStandardLibraryFile) {
            std::vector<FeedClass> feeds(standardFeeds.begin(), standardFeeds.end());
            for (auto& f : feeds) f.ReadOnly = true;
            ok = library.insertFeeds(feeds);
        }
        if (!ok) {
            error = library.error();
            library.close();
            std::filesystem::remove(path, ec);
            return false;
        }
    }
    return true;
}

}  // namespace vesk::feeddb
