// The demo car made drawable: the loader's whole chain of steps for one car
// (requests answered at once, so only the loader's own work is timed) and one
// CarRenderInfo built from its description. A race loads four such cars.
#include <benchmark/benchmark.h>

#include "LoadedChunks.h"
#include "cars/CarLoader.h"
#include "cars/CarRenderInfo.h"
#include "core/hash/bStringHash.h"
#include "tools/lib/CarDataWriter.h"

namespace {

// The demo cars' chunks, loaded once.
RideInfo& DemoRide()
{
    // The statics initialise in order on the first call and are then shared by both benchmarks:
    // the chunks are written before they are loaded, and loaded before the ride looks up its car
    // type and stock parts.
    static ChunkWriter cars;
    static const bool written = CarDataWriter::AddDemoCars(cars, ZYL_DEMO_DATA_DIR);
    static LoadedChunks loaded(cars);
    static RideInfo ride;
    static const bool made = [] {
        ride.Init(CarPartDB.GetCarType(bStringHash("mkestrel8")), CarRenderUsage_AIRacer, 0, 0, 0);
        ride.SetStockParts();
        return true;
    }();
    (void)written;
    (void)made;
    return ride;
}

// Every request completes as it is made.
const CarLoaderServices kInstantServices = {
    [](unsigned int*, int, void (*cb)(void*), void* p) { cb(p); },
    [](unsigned int*, int) {},
    [](unsigned int*, int, void (*cb)(void*), void* p, bool) { cb(p); },
    [](unsigned int*, int) {},
    [](const char*, void (*cb)(void*), void* p) { cb(p); },
    [](const char*) {},
    [](const char*) { return static_cast<eStreamingPack*>(nullptr); },
    [](unsigned int) { return true; },
    [](const char*) { return 1; },
    [](const char*, void (*cb)(void*), void* p) { cb(p); },
    [](const char*) {},
    [](const char*) { return static_cast<eStreamingPack*>(nullptr); },
    [](unsigned int, const char*) { return true; },
    [](const char*, void (*cb)(void*), void* p, int, int, const char*) -> ResourceFile* {
        // The callback runs before the null resource is returned, so the loader hears of
        // completion while still inside its own request.
        cb(p);
        return nullptr;
    },
    [](ResourceFile*) {},
    [] {},
    [](void (*cb)(void*), void* p) { cb(p); },
    [](unsigned int*, int, RideInfo*) {},
    [](unsigned int*, int) {},
    [](int) {},
};

void BM_CarLoaderDemoCarSteps(benchmark::State& state)
{
    RideInfo& ride = DemoRide();
    gCarLoaderServices = &kInstantServices;
    TheCarLoader.SetLoadingMode(CarLoader::MODE_IN_GAME, 0);
    int loaded = 0;
    for (auto _ : state) {
        const int id = TheCarLoader.Load(&ride);
        TheCarLoader.BeginLoading(nullptr, nullptr);
        loaded += TheCarLoader.IsLoaded(id) ? 1 : 0;
        // Unloading sits inside the timed loop, so the figure covers it as well as the load.
        TheCarLoader.Unload(id);
        TheCarLoader.UnloadUnallocatedRideInfos(0);
    }
    // The table pointer is global and outlives this function, so the game's services go back for
    // whatever loads next.
    gCarLoaderServices = &kGameCarLoaderServices;
    // Divided by the iteration count: 1 means every pass ended with the car loaded, 0.5 only half
    // of them.
    state.counters["loaded"] = benchmark::Counter(loaded, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CarLoaderDemoCarSteps)->Unit(benchmark::kMicrosecond);

void BM_CarRenderInfoConstruction(benchmark::State& state)
{
    RideInfo& ride = DemoRide();
    for (auto _ : state) {
        // The object dies at the end of each pass, so destruction is timed with construction;
        // reading one field keeps the work from being optimised away.
        CarRenderInfo info(&ride);
        benchmark::DoNotOptimize(info.MasterReplacementTextureTable[0].hNewNameHash);
    }
}
BENCHMARK(BM_CarRenderInfoConstruction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
