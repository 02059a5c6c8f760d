// Cost of one step of the pick-ups that act on other cars at their worst:
// an EMP pulse travelling towards seven racers ahead of its user (a race has
// eight), a virus carried by all eight racers, and ten smoke clouds checking
// eight cars and twenty flying rockets. Nanoseconds per step and the
// gameplay and car allocations per step (none are expected). Measured beside
// the bare squared-distance tests of eight cars against eight in the same
// run: the ratio is the figure to compare across machines. There is no road
// network here, so the pulse's navigator does not move.
#include <benchmark/benchmark.h>

#include <memory>
#include <cstring>
#include <vector>

#include "BenchGameplayManager.h"
#include "DemoCarVault.h"
#include "core/memory/XAllocator.h"
#include "events/EventSys.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "lib/ChunkWriter.h"
#include "lib/SolidWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/Projectile.h"
#include "render/EmitterSystem.h"
#include "render/eModel.h"
#include "tests/sim/InterfaceStubs.h"
#include "tests/support/SimHost.h"

namespace {

constexpr int kRacers = 8;
constexpr int kClouds = 10;
constexpr int kRockets = 20;
constexpr float kDt = 1.0f / 60.0f;

struct BenchCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle, Stubs::StubRigidBody {
    explicit BenchCar(const UMath::Vector3& at)
        : UCOM::Object(3), StubSimable(this), StubVehicle(this), StubRigidBody(this), mAt(at),
          mArcade(this, Attrib::Gen::pvehicle())
    {
        AddToList(VEHICLE_ALL);
        AddToList(VEHICLE_RACERS);
    }
    const UMath::Vector3& GetPosition() const override { return mAt; }
    ISimable* GetSimable() override { return this; }
    IRigidBody* GetRigidBody() override { return this; }
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    UMath::Vector3 mAt;
    GArcadeStatus mArcade;
};

unsigned int Allocations()
{
    unsigned int count = 0;
    for (xcore::MemCategoryID category : {kMemCategory_Gameplay, kMemCategory_Car}) {
        const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(category);
        count += info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
    }
    return count;
}

bool LoadDemoData()
{
    static std::vector<uint8_t> pack = DemoCarVault::DemoPack();
    static const bool loaded =
        !pack.empty() &&
        LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size())) != nullptr;
    return loaded;
}

// Eight racers 3 m apart in a line, ranked front to back.
struct Scene {
    Scene()
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        BenchGameplayManager();
        GRaceStatus::Init();
        GRaceStatus::Get().fFirstLapLength = 1.0e9f;
        for (int i = 0; i < kRacers; ++i) {
            cars.push_back(std::make_unique<BenchCar>(UMath::Vector3{-3.0f * i, 0.0f, 0.0f}));
            GRaceStatus::Get().AddSimablePlayer(cars.back().get());
            GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(cars.back().get());
            racer->SetRanking(i + 1);
            racer->mDistanceDriven = 1.0e6f - 10.0f * i;
        }
        // The projectiles' solid: a box 2 m long and 0.5 m wide.
        SolidListWriter list;
        list.Solids.push_back(MakeBoxSolid("PROJECTILE", 1.0f, 0.25f, 0.25f, ""));
        ChunkWriter out;
        list.Write(out);
        solids.assign(out.GetBuffer().size() / 32 + 1, {});
        std::memcpy(solids.data(), out.GetBuffer().data(), out.GetBuffer().size());
        LoaderSolidList(reinterpret_cast<bChunk*>(solids.data()));
    }
    ~Scene()
    {
        UnloaderSolidList(reinterpret_cast<bChunk*>(solids.data()));
        manager.ReleaseAll();
        gEmitterSystem.KillEverything();
        GRaceStatus::Shutdown();
        cars.clear();
        SimHost::SetExists(false);
        EventSys::ClearQueues(-1);
    }
    template <class Kind>
    Kind& Make()
    {
        Kind* pickUp = new Kind(manager, spawner);
        manager.AddPickUp(pickUp);
        return *pickUp;
    }
    ISimable* Last() { return cars.back().get(); }

    std::vector<std::unique_ptr<BenchCar>> cars;
    struct alignas(32) SolidBlock {
        unsigned char bytes[32];
    };
    std::vector<SolidBlock> solids;  // the projectiles' solid list, loaded in place
    GFixedPickUpSpawner spawner;
    GPickUpManager manager;
};

template <class Step>
void Measure(benchmark::State& state, Step step)
{
    const unsigned int before = Allocations();
    for (auto _ : state) step();
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_EmpPulseSevenRacersAhead(benchmark::State& state)
{
    if (!LoadDemoData()) return state.SkipWithError("the demo data does not load");
    Scene scene;
    GPickUpEMP& emp = scene.Make<GPickUpEMP>();
    emp.mCarrier = scene.Last();
    emp.OnTriggerPress();
    if (emp.mNumVictims != kRacers - 1) return state.SkipWithError("the victims were not all taken");
    Measure(state, [&] { emp.OnTask(emp.mSimulateTask, kDt); });
}
BENCHMARK(BM_EmpPulseSevenRacersAhead)->Unit(benchmark::kNanosecond);

void BM_VirusEightCars(benchmark::State& state)
{
    if (!LoadDemoData()) return state.SkipWithError("the demo data does not load");
    Scene scene;
    GPickUpVirus& virus = scene.Make<GPickUpVirus>();
    virus.OnPickedUp(scene.Last());
    virus.OnTriggerPress();
    for (auto& car : scene.cars) car->mArcade.BecomeVirusVictim(1.0e9f);
    virus.mTimer = 1.0e9f;
    Measure(state, [&] { virus.OnTask(virus.mSimulateTask, kDt); });
}
BENCHMARK(BM_VirusEightCars)->Unit(benchmark::kNanosecond);

void BM_TenSmokeCloudsTwentyRockets(benchmark::State& state)
{
    if (!LoadDemoData()) return state.SkipWithError("the demo data does not load");
    Scene scene;
    std::vector<GPickUpSmokeVision*> clouds;
    for (int i = 0; i < kClouds; ++i) {
        GPickUpSmokeVision& smoke = scene.Make<GPickUpSmokeVision>();
        smoke.mSmokeState = GPickUpSmokeVision::STATE_ON_GROUND;
        smoke.mLifeTime = 1.0e9f;
        smoke.mPosition = {5.0f * i, 0.0f, 0.0f};
        clouds.push_back(&smoke);
    }
    for (int i = 0; i < kRockets / 2; ++i) {
        GPickUpRocket& rocket = scene.Make<GPickUpRocket>();
        rocket.mProjectile = new Projectile(scene.Last(), GPickUpRocket::mRocketModel, "rocket", nullptr);
        GPickUpLongRangeRocket& longRange = scene.Make<GPickUpLongRangeRocket>();
        longRange.mProjectile =
            new RoadNavProjectile(scene.Last(), GPickUpLongRangeRocket::mRocketModel, "longrange", nullptr, false, false);
    }
    Measure(state, [&] {
        for (GPickUpSmokeVision* smoke : clouds) smoke->OnTask(smoke->mSimulateTask, kDt);
    });
}
BENCHMARK(BM_TenSmokeCloudsTwentyRockets)->Unit(benchmark::kNanosecond);

// The squared distances of eight cars to eight.
void BM_DistanceTestsOnly(benchmark::State& state)
{
    std::vector<UMath::Vector3> cars;
    for (int i = 0; i < kRacers; ++i) cars.push_back({-3.0f * i, 0.0f, 0.0f});
    for (auto _ : state) {
        int near = 0;
        for (const UMath::Vector3& a : cars)
            for (const UMath::Vector3& b : cars) {
                const float x = a.x - b.x, z = a.z - b.z;
                near += x * x + z * z < 100.0f ? 1 : 0;
            }
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_DistanceTestsOnly)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
