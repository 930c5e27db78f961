#include "optimizer/SearchTiming.h"

#include <algorithm>
#include <exception>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "optimizer/StepSearch.h"

namespace vesk::Optimization {

double TimeEvaluation(const Simulation& simulation, const ProgramSettings& settings, const std::string& groupName,
                      int threads, ModelFactory models) {
    const AnimalGroupClass* group = simulation.findGroup(groupName);
    if (group == nullptr) return 0;
    const FeedCollection& feeds = simulation.FeedsCollection;
    std::vector<BFFeedRange> ranges;
    for (int i = 1; i <= feeds.count() && i <= group->QtyFed.count(); ++i)
        ranges.push_back({feeds.item(i)->FeedName, group->QtyFed.item(i), group->QtyFed.item(i), 0, 0});
    threads = std::max(1, threads);
    std::vector<std::unique_ptr<StepSearch>> searches;
    for (int t = 0; t < threads; ++t)
        searches.push_back(std::make_unique<StepSearch>(simulation, settings, groupName, ranges,
                                                        std::vector<BFConstraint>{}, models));
    std::vector<double> ms(static_cast<size_t>(threads), 0.0);
    // All start together; the slowest thread sets the pace of the search.
    std::latch start(threads);
    std::vector<std::exception_ptr> errors(static_cast<size_t>(threads));
    const auto time = [&](int t) {
        start.arrive_and_wait();
        try {
            ms[static_cast<size_t>(t)] = searches[static_cast<size_t>(t)]->BenchMark();
        } catch (...) {
            errors[static_cast<size_t>(t)] = std::current_exception();
        }
    };
    std::vector<std::jthread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(time, t);
    time(0);
    pool.clear();
    for (const auto& e : errors)
        if (e) std::rethrow_exception(e);
    return *std::max_element(ms.begin(), ms.end());
}

}  // namespace vesk::Optimization
