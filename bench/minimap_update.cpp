// One minimap frame of a race with 4 racers (the local player and three AI
// racers) and 8 police cars, on the demo disc's HUD package: each car's icon
// placed through the track's calibration, the siren coloured, the unused
// clones hidden. Reported in microseconds per update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/DALManager.h"
#include "menus/hud/Minimap.h"
#include "tests/sim/InterfaceStubs.h"
#include "tests/support/HudTestPackage.h"
#include "tests/support/ScopedFEng.h"
#include "world/TrackInfo.h"

namespace {

constexpr const char* kPackage = "HUD_SingleRace.fng";
constexpr int kAiRacers = 3;
constexpr int kCops = 8;

struct BenchCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle {
    BenchCar(eVehicleList list, const UMath::Vector3& at) : UCOM::Object(4), StubSimable(this), StubVehicle(this), mAt(at)
    {
        if (list != VEHICLE_MAX) AddToList(list);
    }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    const UMath::Vector3& GetPosition() const override { return mAt; }
    bool IsActive() const override { return true; }
    UMath::Vector3 mAt;
};

struct BenchPlayer : UCOM::Object, Stubs::StubPlayer {
    explicit BenchPlayer(BenchCar& car) : UCOM::Object(1), StubPlayer(this), mCar(&car)
    {
        AddToList(PLAYER_ALL);
        AddToList(PLAYER_LOCAL);
    }
    ISimable* GetSimable() const override { return mCar; }
    bool IsLocal() const override { return true; }
    BenchCar* mCar;
};

void BM_MinimapUpdate(benchmark::State& state)
{
    if (!gTheDALManager.mInited) gTheDALManager.Init();
    ScopedFEng feng;
    HudTestPackage::AddDemoHud(kPackage);
    if (ScopedFEng::Chunks().empty()) {
        state.SkipWithError("the demo HUD package cannot be read");
        return;
    }
    feng->PushNoControlPackage(kPackage, 102);
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
    // The demo track's calibration, and the cars spread along its loop.
    TrackInfo track{};
    track.TrackMapCalibrationUpperLeft = bVector2(-750.0f, -100.0f);
    track.TrackMapCalibrationMapWidthMetres = 1800.0f;
    std::vector<std::unique_ptr<BenchCar>> cars;
    cars.push_back(std::make_unique<BenchCar>(VEHICLE_MAX, UMath::Vector3{150.0f, 0.0f, 0.0f}));
    BenchPlayer player(*cars.back());
    for (int i = 0; i < kAiRacers; ++i)
        cars.push_back(std::make_unique<BenchCar>(VEHICLE_AIRACERS, UMath::Vector3{200.0f + 40.0f * i, 0.0f, 3.0f}));
    for (int i = 0; i < kCops; ++i)
        cars.push_back(std::make_unique<BenchCar>(VEHICLE_AICOPS, UMath::Vector3{300.0f + 90.0f * i, 0.0f, 300.0f}));
    Minimap minimap(kPackage, 0);
    minimap.pTrackInfo = &track;
    minimap.mInitialMapSetup = false;  // the map texture is on: a racing frame
    minimap.Toggle(HUD_MINIMAP);
    for (auto _ : state) minimap.Update(&player, 1.0f, 1.0f / 60.0f);
    state.counters["us_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_MinimapUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
