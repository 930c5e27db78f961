// A start beside base libraries that another program holds, through the start's own calls: it
// reads each library without waiting, takes the folder's lock, and waits once for every library
// held, a couple of seconds at most, before it leaves them as they are.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "feeddb/BaseLibraries.h"

using namespace vesk;
using namespace vesk::feeddb;

namespace {

struct Libraries {
    std::filesystem::path root, folder, home;
    std::vector<FeedClass> feeds;
    Libraries() {
        std::error_code ec;
        const bool memory = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
        root = (memory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
               ("vesk_feeddb_start_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        folder = root / "Feed Libraries";
        home = root / "home";
        std::filesystem::create_directories(home);
        std::filesystem::permissions(home, std::filesystem::perms::owner_all);
        for (const char* name : {"Corn silage", "Grass hay", "Soybean meal", "Limestone"}) {
            FeedClass f;
            f.FeedName = name;
            f.Category = "Grass Forage";
            feeds.push_back(f);
        }
        LibraryError error;
        ensureBaseLibraries(folder, feeds, error, {}, {}, {}, home);
    }
    ~Libraries() { std::filesystem::remove_all(root); }
};

// Arg: how many libraries another program holds, each in a write it keeps open.
void BM_StartBesideLibrariesInUse(benchmark::State& state) {
    Libraries libraries;
    const char* held[] = {kPersonalLibraryFile, "Pelto Tropical Feed Library.sqlite"};
    std::vector<sqlite3*> writers;
    for (int k = 0; k < state.range(0); ++k) {
        sqlite3* writer = nullptr;
        if (sqlite3_open((libraries.folder / held[k]).c_str(), &writer) != SQLITE_OK ||
            sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("the library could not be held");
            sqlite3_close(writer);
            break;
        }
        writers.push_back(writer);
    }
    for (auto _ : state) {
        LibraryError error;
        if (!ensureBaseLibraries(libraries.folder, libraries.feeds, error, {}, {}, {}, libraries.home)) {
            state.SkipWithError(error.description.c_str());
            break;
        }
    }
    for (sqlite3* writer : writers) sqlite3_close(writer);
}
BENCHMARK(BM_StartBesideLibrariesInUse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
