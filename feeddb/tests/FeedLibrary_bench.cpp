// A save of one feed into a personal library of many, as the feeds screen makes it: open, look
// the name up, store, close.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "feeddb/FeedLibrary.h"
#include "feeddb/LibraryColumns.h"

using namespace vesk;
using namespace vesk::feeddb;

namespace {

FeedClass benchFeed(const std::string& name, float seed) {
    FeedClass f;
    f.FeedName = name;
    f.Category = "Grass Forage";
    f.IntRefNum = "1-02-345";
    for (const auto& col : libraryColumns())
        if (col.isNumber()) f.*std::get<float FeedClass::*>(col.field) = seed + 0.37f;
    return f;
}

struct BenchLibrary {
    std::filesystem::path folder, file;
    explicit BenchLibrary(int feeds) {
        // In memory where the system offers it: what is measured is the library's own work, not
        // the disk's syncs, which every save pays alike.
        std::error_code ec;
        const bool memory = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
        folder = (memory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
                 ("vesk_feeddb_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        file = folder / "Pelto User-Created Feeds Library.sqlite";
        std::vector<FeedClass> all;
        for (int k = 0; k < feeds; ++k) all.push_back(benchFeed("Library feed " + std::to_string(k), static_cast<float>(k)));
        FeedLibrary lib;
        lib.create(file);
        lib.insertFeeds(all);
    }
    ~BenchLibrary() { std::filesystem::remove_all(folder); }
};

// A new feed each round; the library grows by one record per round, which is nothing beside its size.
void BM_SaveNewFeed(benchmark::State& state) {
    BenchLibrary library(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        FeedLibrary lib;
        FeedClass feed = benchFeed("New feed " + std::to_string(n++), 1.5f);
        int64_t id = 0;
        if (!lib.open(library.file, FeedLibrary::Access::ReadWrite) || !lib.findRecord(feed.FeedName, id) || id != 0 ||
            !lib.WriteFeedRecord(feed)) {
            state.SkipWithError(lib.error().description.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveNewFeed)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same record replaced each round, after the user agreed.
void BM_ReplaceFeed(benchmark::State& state) {
    BenchLibrary library(static_cast<int>(state.range(0)));
    const std::string name = "Library feed " + std::to_string(state.range(0) / 2);
    for (auto _ : state) {
        FeedLibrary lib;
        FeedClass feed = benchFeed(name, 2.5f);
        int64_t id = 0;
        if (!lib.open(library.file, FeedLibrary::Access::ReadWrite) || !lib.findRecord(name, id) ||
            !lib.WriteFeedRecord(feed, id)) {
            state.SkipWithError(lib.error().description.c_str());
            break;
        }
    }
}
BENCHMARK(BM_ReplaceFeed)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
