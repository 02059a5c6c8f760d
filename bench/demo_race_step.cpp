// Cost of one simulation step of the demo disc's circuit race with its four
// AI racers (the race built from data/demo: track, gameplay pack, cars):
// every racer's think and controls, the cars' physics and rigid bodies, the
// race's triggers and the race status with its rankings, in nanoseconds per
// step and per racer. The race is measured over its first 30 s after the
// start, then set up afresh (untimed). Beside it, in the same run, the rigid
// bodies' own step of the same four cars: the ratio of the two is the figure
// to compare across machines.
#include <benchmark/benchmark.h>

#include <memory>

#include "physics/RigidBody.h"
#include "tests/gameplay/DemoRace.h"
#include "tests/support/DemoCarTypes.h"

namespace {

constexpr int kRaceSteps = 30 * 60;

// The race's whole step, or only its cars' rigid bodies.
enum class Part { kWholeStep, kRigidBodies };

template <Part part>
void BM_DemoRaceStep(benchmark::State& state)
{
    std::unique_ptr<DemoRace::Race> race;
    int steps = kRaceSteps;
    for (auto _ : state) {
        if (steps == kRaceSteps) {
            state.PauseTiming();
            race.reset();
            InstallDemoCarTypes();  // as every test's start does: the race loads no global bundle
            race = std::make_unique<DemoRace::Race>();
            if (!race->Ready()) {
                state.SkipWithError("the demo race did not set up");
                break;
            }
            race->Start();
            steps = 0;
            state.ResumeTiming();
        }
        if (part == Part::kWholeStep) {
            race->Step();
        } else {
            RigidBody::PushSP(nullptr);
            RigidBody::Update(DemoRace::kDt);
            RigidBody::PopSP();
            EventSys::ClearQueues(-1);
        }
        ++steps;
    }
    state.counters["racers"] = DemoRace::kRacers;
    state.counters["ns_per_racer"] = benchmark::Counter(static_cast<double>(state.iterations()) * DemoRace::kRacers,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    race.reset();
}
BENCHMARK(BM_DemoRaceStep<Part::kWholeStep>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoRaceStep<Part::kRigidBodies>)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
