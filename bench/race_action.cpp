// Cost of racing on the racing line for a field of 8 AI racers on the road
// loop: one update of each racer's racing action (route, speed, target,
// neighbours, NOS) and one think step of each racer's driver (its monitors,
// its goal and the running racing action), in nanoseconds per racer per
// step. Compare the two figures of one run: the ratio carries across machines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AIBenchCars.h"
#include "RoadMap.h"
#include "ai/AIActionRace.h"
#include "ai/AIVehicleRacecar.h"
#include "core/memory/MemoryOperators.h"
#include "tests/support/RoadLoopNetwork.h"

namespace {

constexpr int kRacers = 8;
constexpr float kDt = 1.0f / 30.0f;

// The racers share the bottom straight, alternating lanes, all heading +x.
class Field {
public:
    Field()
    {
        if (!mCars.Loaded()) return;
        for (int i = 0; i < kRacers; ++i) {
            const UMath::Vector3 spot{42.0f + 4.5f * i, 0.5f, i % 2 == 0 ? 18.25f : 21.75f};
            PVehicle* car = mCars.Make(spot, {1.0f, 0.0f, 0.0f}, DRIVER_RACER);
            if (car == nullptr) return;
            car->SetSpeed(15.0f + i);
            auto* racer = dynamic_cast<AIVehicleRacecar*>(car->GetAIVehiclePtr());
            if (racer == nullptr) return;
            mParams.push_back(std::make_unique<AIActionParams>(AIActionParams{car->GetSimable()}));
            mActions.push_back(std::unique_ptr<AIAction>(AIActionRace::Construct(mParams.back().get())));
            mActions.back()->BeginAction(kDt);
            mRacers.push_back(racer);
        }
    }
    ~Field()
    {
        for (auto& a : mActions) a->FinishAction(kDt);
        mActions.clear();
    }
    bool Ready() const { return mRacers.size() == kRacers; }

private:
    // The map first: the cars' database replaces its surface database.
    RoadMap mMap{RoadLoopNetwork()};
    AIBenchCars mCars;
    std::vector<std::unique_ptr<AIActionParams>> mParams;

public:
    std::vector<AIVehicleRacecar*> mRacers;
    std::vector<std::unique_ptr<AIAction>> mActions;
};

Field& TheField()
{
    static Field field;
    return field;
}

void PerRacer(benchmark::State& state)
{
    state.counters["ns_per_racer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRacers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_RaceActionUpdate(benchmark::State& state)
{
    Field& field = TheField();
    if (!field.Ready()) {
        state.SkipWithError("the racers were not made");
        return;
    }
    for (auto _ : state) {
        for (auto& action : field.mActions) action->Update(kDt);
        benchmark::ClobberMemory();
    }
    PerRacer(state);
}

void BM_RacerThinkStep(benchmark::State& state)
{
    Field& field = TheField();
    if (!field.Ready()) {
        state.SkipWithError("the racers were not made");
        return;
    }
    for (auto _ : state) {
        for (AIVehicleRacecar* racer : field.mRacers) racer->Update(kDt);
        benchmark::ClobberMemory();
    }
    PerRacer(state);
}

BENCHMARK(BM_RaceActionUpdate);
BENCHMARK(BM_RacerThinkStep);

}  // namespace

BENCHMARK_MAIN();
