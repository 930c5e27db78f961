// The step search's time estimate: an evaluation timed with the threads the search will use, so
// threads that cannot all run at once make each evaluation take longer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "OptimizerFixtures.h"
#include "optimizer/SearchTiming.h"

namespace vesk::Optimization {
namespace {

using namespace std::chrono_literals;

// A model that needs the one core the machine has free: its runs take turns.
ModelFactory oneFreeCore(std::chrono::milliseconds each) {
    auto core = std::make_shared<std::mutex>();
    return [core, each] {
        return ModelRun([core, each](Simulation& sim, const std::string& name, std::string*) {
            std::lock_guard<std::mutex> lock(*core);
            std::this_thread::sleep_for(each);
            sim.findGroup(name)->TotalDMFed = 1;
            return std::string("OK");
        });
    };
}

Simulation oneFeed() {
    Simulation sim;
    sim.FeedsCollection.add(optimizer_testing::plainFeed("Hay", 100), "Hay");
    auto g = std::make_shared<AnimalGroupClass>();
    g->Name = "G";
    g->QtyFed.add(5.0f, "Hay");
    sim.AnimalGroupsCollection.add(g, "G");
    sim.CurrentGroupName = "G";
    return sim;
}

TEST(SearchTiming, ThreadsThatTakeTurnsGiveNoSpeedUp) {
    const Simulation sim = oneFeed();
    ProgramSettings settings;
    constexpr auto kEach = 4ms;
    const double single = TimeEvaluation(sim, settings, "G", 1, oneFreeCore(kEach));
    EXPECT_GE(single, 0.9 * 4);
    // Four threads sharing one core: a search of N evaluations takes N x 4 ms whatever the
    // threads, so the estimate, N x (time per evaluation) / 4, must not come out below that.
    // A thread the system starts late can find the core free and time one run alone, so the best
    // of three timings is taken; an estimate divided by the thread count never reaches the bound.
    for (int threads : {2, 4}) {
        double each = 0;
        for (int attempt = 0; attempt < 3 && each / threads < 0.9 * 4; ++attempt)
            each = std::max(each, TimeEvaluation(sim, settings, "G", threads, oneFreeCore(kEach)));
        EXPECT_GE(each / threads, 0.9 * 4) << threads << " threads";
    }
}

TEST(SearchTiming, AGroupThatIsNotThereTakesNoTime) {
    EXPECT_EQ(TimeEvaluation(oneFeed(), ProgramSettings{}, "Nobody", 2, oneFreeCore(1ms)), 0);
}

}  // namespace
}  // namespace vesk::Optimization
