#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "basic/Format.h"
#include "basic/KeyedCollection.h"

using vesk::basic::KeyedCollection;

namespace {

std::vector<std::string> feedNames(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back("Corn Sil. 40% GR - Medium grnd (" + std::to_string(300 + i) + ")");
    return names;
}

// A model run looks every feed's quantity up by name.
void BM_RationLookupByKey(benchmark::State& state) {
    const auto names = feedNames(static_cast<int>(state.range(0)));
    KeyedCollection<float> ration;
    for (const auto& n : names) ration.add(1.0f, n);
    for (auto _ : state) {
        float total = 0;
        for (const auto& n : names) total += ration.item(n);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RationLookupByKey)->Arg(10)->Arg(100);

// Adding a feed in front of the mix components shifts every later position.
void BM_InsertBeforeFirst(benchmark::State& state) {
    const auto names = feedNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        KeyedCollection<float> c;
        c.add(0.0f, names[0]);
        for (size_t i = 1; i < names.size(); ++i) c.addBefore(0.0f, names[i], 1);
        benchmark::DoNotOptimize(c.count());
    }
}
BENCHMARK(BM_InsertBeforeFirst)->Arg(100);

// Reports format every number they print.
void BM_FormatPattern(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vesk::basic::format(v, "#,##0.00"));
        v += 0.001;
    }
}
BENCHMARK(BM_FormatPattern);

}  // namespace
