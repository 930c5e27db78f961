// The Options screen reached from the Groups screen, on the first visit after a start and on a
// later one: the time the program takes, and (counter "told") the events that go over the
// accessibility bus on the way, as a screen reader receives them. A screen reader works through each
// of them before it says where the keyboard is (Orca takes some 10 to 40 ms apiece), so the count,
// not the program's time, is what delays it. Qt tells assistive tools of nothing without their bus:
// it runs under scripts/a11y-exec (CTest's run does), for example
//     (cd shell && ../scripts/a11y-exec ../build/shell/qt/vesk_shell_qt_OptionsVisit_bench)
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QTest>

#include "AtspiClient.h"
#include "ShellTestSupport.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;
using ui::qt::testing::AtspiClient;

// The program on the real screens, on the Groups screen, with a listener on the bus.
struct Listened {
    Listened() {
        world.registry = ScreenRegistry();
        registerScreens(world.registry);
        world.registry.hooks = {};  // no splash, no network
        world.start();
        world.window->MoveTo("Groups");
        QApplication::processEvents();
    }
    void visit(const char* screen) {
        world.window->MoveTo(screen);
        QApplication::processEvents();
    }
    // Every event sent so far has come in once the program has answered a question asked now.
    long heard() {
        bus.answers(bus.application());
        return long(bus.events().size());
    }
    ShellWorld world;
    AtspiClient bus;
};

// False, with the benchmark skipped, without the assistive tools' bus.
bool toldToTools(benchmark::State& state) {
    testing::ensureApp();
    if (QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000)) return true;
    state.SkipWithError("no accessibility bus: run under scripts/a11y-exec");
    return false;
}

// The visit to Options timed, with the events it sends counted; the clock is stopped on entry and
// on return.
void timedVisit(benchmark::State& state, Listened& program) {
    program.heard();
    program.bus.clearEvents();
    state.ResumeTiming();
    program.visit("Options");
    state.PauseTiming();
    state.counters["told"] = benchmark::Counter(double(program.heard()));
}

void BM_OptionsFirstVisit(benchmark::State& state) {
    if (!toldToTools(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Listened program;
            timedVisit(state, program);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OptionsFirstVisit)->Unit(benchmark::kMillisecond);

void BM_OptionsLaterVisit(benchmark::State& state) {
    if (!toldToTools(state)) return;
    Listened program;
    program.visit("Options");
    for (auto _ : state) {
        state.PauseTiming();
        program.visit("Groups");
        timedVisit(state, program);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OptionsLaterVisit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::shell
