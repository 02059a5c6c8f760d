// Start-up rating of 100 generated cars (Physics::Info::Init: every stock car
// raced, fully upgraded and raced again), and one rating drag race.
#include <benchmark/benchmark.h>

#include <string>

#include "physics/PhysicsInfo.h"
#include "tests/support/PhysicsCars.h"

namespace {

constexpr int kCars = 100;

// 100 cars of varied torque and mass, each with two engine upgrade levels.
VaultWriter::VaultBuilder GeneratedCars()
{
    VaultWriter::VaultBuilder vault("cars");
    PhysicsCars::AddClasses(vault);
    for (int i = 0; i < kCars; ++i) {
        const std::string name = "car" + std::to_string(i);
        // Torque climbs by 3 a car, from 180 for car 0 to 477 for car 99, while the mass repeats
        // every 40 cars: car 99 has 99 % 40 = 19, so 1390.
        const float t = 180.0f + 3.0f * static_cast<float>(i);
        VaultWriter::CollectionBuilder* car =
            PhysicsCars::AddCar(vault, name, {t, t * 1.2f, t * 1.4f, t * 1.3f, t * 1.1f},
                                1200.0f + 10.0f * static_cast<float>(i % 40));
        // These references name the engine collections that the loop below adds, so the "_l1" and
        // "_l2" suffixes must match in both places.
        car->SetRefSpec("engine", "engine", name + "_l1", 1);
        car->SetRefSpec("engine", "engine", name + "_l2", 2);
        car->SetInt("engine_upgrades", 2);
        for (int level = 1; level <= 2; ++level) {
            // Each level adds 15% of the stock torque, not compounded: car 0 goes from 180 to 207,
            // then 234.
            const float u = t * (1.0f + 0.15f * static_cast<float>(level));
            PhysicsCars::AddEngine(vault, name + "_l" + std::to_string(level), {u, u * 1.2f, u * 1.4f, u * 1.3f, u * 1.1f});
        }
    }
    return vault;
}

void BM_InfoInit(benchmark::State& state)
{
    const VaultWriter::VaultBuilder vault = GeneratedCars();
    PhysicsCars::LoadedCars cars(vault);
    double rated = 0.0;
    for (auto _ : state) {
        Physics::Info::Init();
        state.PauseTiming();
        // The count is read before the clear, which would make it 0. Emptying the list and
        // resetting the flag, off the clock, gives the next Init the same start and leaves no
        // rated cars behind after the last pass.
        rated = static_cast<double>(Physics::Info::TheStockCars.size());
        Physics::Info::TheStockCars.clear();
        Physics::Info::Physics_Info_initialized = false;
        state.ResumeTiming();
    }
    state.counters["rated"] = rated;
}
BENCHMARK(BM_InfoInit)->Unit(benchmark::kMillisecond);

void BM_PerfStatsFetch(benchmark::State& state)
{
    const VaultWriter::VaultBuilder vault = PhysicsCars::MakeVault();
    PhysicsCars::LoadedCars cars(vault);
    const Attrib::Gen::pvehicle coupe = PhysicsCars::Car("coupe");
    for (auto _ : state) {
        // A new object each pass keeps earlier results out of the fetch; its construction is part
        // of the measured time.
        Physics::Info::PerfStats stats;
        benchmark::DoNotOptimize(stats.Fetch(coupe, nullptr, nullptr));
    }
}
BENCHMARK(BM_PerfStatsFetch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
