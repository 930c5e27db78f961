// Loading and saving a large simulation: 200 feeds (160 ordinary, 40 mix components), 20 mixes
// and 50 groups feeding every feed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>

#include "basic/LineFile.h"
#include "simulation/SimulationFile.h"

using namespace vesk;
namespace fs = std::filesystem;

namespace {

template <class Record>
void fill(Record& r, std::span<const FieldInfo<Record>> table, std::mt19937& gen) {
    std::uniform_real_distribution<float> value(0.0f, 1000.0f);
    for (const auto& f : table) {
        switch (f.kind()) {
            case FieldKind::Single:
                f.single(r) = value(gen);
                break;
            case FieldKind::Integer:
                f.integer(r) = static_cast<int16_t>(gen() % 1000);
                break;
            case FieldKind::Long:
                f.longValue(r) = static_cast<int32_t>(gen() % 100000);
                break;
            case FieldKind::Boolean:
                f.boolean(r) = gen() % 2 == 0;
                break;
            case FieldKind::String:
                f.text(r) = "Text " + std::to_string(gen() % 1000);
                break;
        }
    }
}

Simulation makeSimulation() {
    std::mt19937 gen(2024);
    Simulation sim;
    sim.SimulationName = "Benchmark herd";
    sim.SimulationComments = "Generated for timing";
    auto addFeed = [&](const std::string& name, const std::string& mix) {
        auto f = std::make_shared<FeedClass>();
        fill(*f, feedFields(), gen);
        f->FeedName = name;
        f->MixFeed = !mix.empty();
        f->MixName = mix;
        sim.FeedsCollection.add(f, name);
        return f;
    };
    for (int k = 1; k <= 160; ++k) addFeed("Feed " + std::to_string(k), "");
    for (int m = 1; m <= 20; ++m) {
        auto mix = std::make_shared<MixClass>();
        mix->MixName = "Mix " + std::to_string(m);
        mix->MixTotal = 100;
        for (int c = 1; c <= 2; ++c) {
            const std::string name = mix->MixName + " part " + std::to_string(c) + " (M)";
            mix->MixFeeds.add(addFeed(name, mix->MixName), name);
        }
        mix->NumMixFds = 2;
        sim.MixesCollection.add(mix, mix->MixName);
    }
    sim.NumMixes = 20;
    for (int g = 1; g <= 50; ++g) {
        auto group = std::make_shared<AnimalGroupClass>();
        fill(*group, animalGroupInputFields(), gen);
        fill(*group, animalGroupBatchFields(), gen);
        group->Name = "Group " + std::to_string(g);
        group->Bat_NumFeeds = 0;
        for (const auto& f : sim.FeedsCollection)
            group->QtyFed.add(static_cast<float>(gen() % 50) / 7.0f, f->FeedName);
        sim.AnimalGroupsCollection.add(group, group->Name);
    }
    sim.NumAnimalGroups = 50;
    return sim;
}

const Simulation& benchSimulation() {
    static const Simulation sim = makeSimulation();
    return sim;
}

// A scratch folder removed when the program ends.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("vesk_files_bench_" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& benchFolder() {
    static const BenchFolder folder;
    return folder.path;
}

void BM_ComposeSimulation(benchmark::State& state) {
    const Simulation& sim = benchSimulation();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = SimulationFileWriter::compose(sim);
        bytes = out.bytes().size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ComposeSimulation)->Unit(benchmark::kMillisecond);

void BM_SaveSimulation(benchmark::State& state) {
    const Simulation& sim = benchSimulation();
    const auto path = benchFolder() / "save.vsks";
    SimulationFileWriter writer;
    for (auto _ : state) {
        if (!writer.write(path, sim)) state.SkipWithError(writer.errorString().c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_SaveSimulation)->Unit(benchmark::kMillisecond);

void BM_ParseSimulation(benchmark::State& state) {
    const std::string bytes = SimulationFileWriter::compose(benchSimulation()).bytes();
    for (auto _ : state) {
        auto in = basic::LineReader::fromBytes(bytes);
        SimulationFileReader reader;
        SimulationFileContent content;
        if (!reader.read(in, content)) state.SkipWithError(reader.errorDescription().c_str());
        if (content.groups.count() != 50) state.SkipWithError("incomplete");
        benchmark::DoNotOptimize(content);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseSimulation)->Unit(benchmark::kMillisecond);

void BM_LoadSimulation(benchmark::State& state) {
    const auto path = benchFolder() / "load.vsks";
    SimulationFileWriter().write(path, benchSimulation());
    Simulation sim;
    for (auto _ : state) {
        SimulationFileReader reader;
        SimulationFileContent content;
        if (!reader.read(path, content)) state.SkipWithError(reader.errorDescription().c_str());
        installSimulation(sim, std::move(content));
    }
    if (sim.AnimalGroupsCollection.count() != 50 || sim.FeedsCollection.count() != 200)
        state.SkipWithError("the simulation read back is incomplete");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_LoadSimulation)->Unit(benchmark::kMillisecond);

}  // namespace
