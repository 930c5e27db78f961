// Start-up to the first shown main window: the default simulation, and a simulation of 50 groups
// and 200 feeds named in the settings.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "ShellTestSupport.h"
#include "simulation/Defaults.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;
using testing::TempHome;

// A home whose settings name the simulation the first run leaves; fill shapes that simulation.
std::shared_ptr<TempHome> preparedHome(const std::function<void(ShellWorld&)>& fill) {
    ShellWorld world;
    world.start();
    fill(world);
    world.prompts.queueAnswer(ui::Answer::OK);
    world.window->close();
    return world.home;
}

void generated(ShellWorld& world, int groups, int feeds) {
    Simulation& sim = world.sim();
    for (int i = 1; i <= feeds; ++i) {
        auto feed = std::make_shared<FeedClass>();
        char name[32];
        std::snprintf(name, sizeof name, "Feed %03d", i);
        feed->FeedName = name;
        sim.addFeed(feed);
    }
    for (int i = 1; i <= groups; ++i) {
        auto group = General::DefaultAnimalGroup(sim);
        group->Name = "Group " + std::to_string(i);
        for (int k = 1; k <= 8; ++k) group->QtyFed.item(1 + (i * 7 + k * 13) % feeds) = float(k);
        sim.AnimalGroupsCollection.add(group, group->Name);
    }
    const auto file = world.home->root() / "generated.vsks";
    sim.SimulationFolder = world.home->root().string() + "/";
    sim.SimulationFileName = "generated.vsks";
    sim.SimulationName = sim.SimulationFileName;
    SimulationFileWriter().write(file, sim);
}

void runStartUps(benchmark::State& state, const TempHome& home, int groups, int feeds) {
    for (auto _ : state) {
        state.PauseTiming();
        home.activate();
        ShellWorld world(std::const_pointer_cast<TempHome>(std::shared_ptr<const TempHome>(&home, [](auto*) {})));
        world.registry = ScreenRegistry();
        registerScreens(world.registry);
        world.registry.hooks = {};  // no splash, no network
        state.ResumeTiming();
        MainWindow& w = world.start();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
        state.PauseTiming();
        if (world.sim().AnimalGroupsCollection.count() != groups || world.sim().FeedsCollection.count() != feeds) {
            state.SkipWithError("the prepared simulation was not loaded");
            break;
        }
        world.window.reset();
        state.ResumeTiming();
    }
}

void BM_StartUpDefaultSimulation(benchmark::State& state) {
    testing::ensureApp();
    static const auto home = preparedHome([](ShellWorld&) {});
    runStartUps(state, *home, 1, 1);
}
BENCHMARK(BM_StartUpDefaultSimulation)->Unit(benchmark::kMillisecond);

void BM_StartUp50Groups200Feeds(benchmark::State& state) {
    testing::ensureApp();
    static const auto home = preparedHome([](ShellWorld& world) { generated(world, 50, 200); });
    runStartUps(state, *home, 51, 201);
}
BENCHMARK(BM_StartUp50Groups200Feeds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::shell
