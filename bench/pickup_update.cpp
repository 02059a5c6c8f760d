// Cost of one pick-up manager update with 100 boxes on the road and eight
// racers out of reach, so that every box tests every racer: nanoseconds per
// update, and the gameplay-category allocations per update (none are
// expected). Measured beside the bare distance tests of the same boxes and
// racers in the same run: the ratio is the figure to compare across machines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchGameplayManager.h"
#include "DemoCarVault.h"
#include "core/memory/XAllocator.h"
#include "events/EventSys.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceStatus.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

constexpr int kBoxes = 100;
constexpr int kRacers = 8;

struct BenchCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle {
    explicit BenchCar(const UMath::Vector3& at) : UCOM::Object(2), StubSimable(this), StubVehicle(this), mAt(at) {}
    const UMath::Vector3& GetPosition() const override { return mAt; }
    UMath::Vector3 mAt;
};

unsigned int GameplayAllocations()
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Gameplay);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

// The demo disc's attribute source as the database, loaded once.
bool LoadDemoData()
{
    static std::vector<uint8_t> pack = DemoCarVault::DemoPack();
    static const bool loaded =
        !pack.empty() &&
        LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size())) != nullptr;
    return loaded;
}

// A race with eight racers 1 km above a 10 x 10 grid of boxes.
struct Scene {
    Scene()
    {
        if (!EventSys::Exists()) InitEventSystem();
        BenchGameplayManager();
        GRaceStatus::Init();
        for (int i = 0; i < kRacers; ++i) {
            cars.push_back(std::make_unique<BenchCar>(UMath::Vector3{10.0f * i, 1000.0f, 0.0f}));
            GRaceStatus::Get().AddSimablePlayer(cars.back().get());
        }
        spawner.SetBaseParameters(&manager, ePickUpType_Repair, 0);
        for (int i = 0; i < kBoxes; ++i)
            spawner.CreatePickUp(UMath::Vector3{5.0f * (i % 10), 0.0f, 5.0f * (i / 10)});
    }
    ~Scene()
    {
        manager.ReleaseAll();
        GRaceStatus::Shutdown();
        EventSys::ClearQueues(-1);
    }
    std::vector<std::unique_ptr<BenchCar>> cars;
    GFixedPickUpSpawner spawner;
    GPickUpManager manager;
};

void BM_PickUpManagerUpdate100Boxes8Racers(benchmark::State& state)
{
    if (!LoadDemoData()) {
        state.SkipWithError("the demo data does not load");
        return;
    }
    Scene scene;
    if (scene.manager.GetCount() != kBoxes) {
        state.SkipWithError("the boxes were not all made");
        return;
    }
    const unsigned int before = GameplayAllocations();
    for (auto _ : state) scene.manager.Update(1.0f / 60.0f);
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(GameplayAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PickUpManagerUpdate100Boxes8Racers)->Unit(benchmark::kNanosecond);

// The same distance tests alone.
void BM_DistanceTestsOnly(benchmark::State& state)
{
    std::vector<UMath::Vector3> boxes, racers;
    for (int i = 0; i < kBoxes; ++i) boxes.push_back({5.0f * (i % 10), 0.0f, 5.0f * (i / 10)});
    for (int i = 0; i < kRacers; ++i) racers.push_back({10.0f * i, 1000.0f, 0.0f});
    for (auto _ : state) {
        int near = 0;
        for (const UMath::Vector3& b : boxes)
            for (const UMath::Vector3& r : racers) {
                const float x = b.x - r.x, y = b.y - r.y, z = b.z - r.z;
                near += x * x + y * y + z * z < 9.0f ? 1 : 0;
            }
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_DistanceTestsOnly)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
