// The demo car loaded from a disc folder made by the disc maker's writers:
// the start-up headers once, then each round the preset car through the car
// loader over the real file layer and streaming packs, until it is loaded,
// and unloaded again. A race loads four such cars within its 2 s budget.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "cars/CarLoader.h"
#include "cars/RideInfo.h"
#include "frontend/feng/FEHash.h"
#include "lib/BundleWriter.h"
#include "lib/DemoCarFilesWriter.h"
#include "lib/VaultWriter.h"
#include "main/BlockingTask.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/bFile.h"
#include "tests/support/DiscFolder.h"

namespace {

// Services the loaders until `done` holds; the passes it took.
template <typename Done>
int Pump(Done done)
{
    int passes = 0;
    for (; passes < 200000 && !done(); ++passes) {
        ServiceResourceLoading();
        UpdateCoreLoopFromBlockingTask();
    }
    return passes;
}

// The disc with the car data loaded and the car headers read; the preset
// ride, or null when the disc could not be made.
RideInfo* DemoDiscRide()
{
    static RideInfo* ride = []() -> RideInfo* {
        char tmpl[] = "/tmp/zyl-bench-cardisc-XXXXXX";
        const std::filesystem::path dir = mkdtemp(tmpl);
        if (!BuildStartupBundles(ZYL_DEMO_DATA_DIR, dir.string().c_str()) ||
            !VaultWriter::BuildAttributeVaults(ZYL_DEMO_DATA_DIR, dir.string()) ||
            !DemoCarFiles::Build(ZYL_DEMO_DATA_DIR, dir.string()) || !MountDiscFolder(dir.c_str()))
            return nullptr;
        bInitFileSystem();
        ResourceFile* global = LoadResourceFile("GLOBAL\\GLOBALB.BUN", RESOURCE_FILE_GLOBAL, 0, _kCategoryIndex_Asset,
                                                128, 0, nullptr, nullptr);
        Pump([&] { return global->LoadingFinishedFlag != 0; });
        TheCarLoader.LoadStreamingHeaders();
        static RideInfo preset;
        preset.FillWithPreset(FEHashUpper("KESTREL_CUSTOM"));
        preset.SetCompositeNameHash(1, false);
        return preset.Type == CARTYPE_NONE ? nullptr : &preset;
    }();
    return ride;
}

void BM_CarLoaderDemoCarFromDisc(benchmark::State& state)
{
    RideInfo* ride = DemoDiscRide();
    if (ride == nullptr) {
        state.SkipWithError("the demo car's disc could not be made");
        return;
    }
    TheCarLoader.SetLoadingMode(CarLoader::MODE_IN_GAME, 0);
    int loaded = 0, passes = 0;
    for (auto _ : state) {
        const int id = TheCarLoader.Load(ride);
        bool done = false;
        TheCarLoader.BeginLoading([](void* flag) { *static_cast<bool*>(flag) = true; }, &done);
        passes += Pump([&] { return done; });
        loaded += TheCarLoader.IsLoaded(id) ? 1 : 0;
        TheCarLoader.Unload(id);
        TheCarLoader.UnloadUnallocatedRideInfos(0);
    }
    state.counters["loaded"] = benchmark::Counter(loaded, benchmark::Counter::kAvgIterations);
    state.counters["service_passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CarLoaderDemoCarFromDisc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
