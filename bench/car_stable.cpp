// The player's car stable on the demo disc's data: the build from the
// attributes, its version hash, and the save and load of its 277,680-byte
// image (checks included). All count toward the profile load's time.
#include <benchmark/benchmark.h>

#include <vector>

#include "DemoCarVault.h"
#include "LoadedChunks.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManagerServices.h"
#include "tools/lib/CarDataWriter.h"
#include "main/AttribVaultLoad.h"

namespace {

// The demo attributes and cars, loaded once; the global profile's stable over them.
FEPlayerCarDB& DemoStable()
{
    static std::vector<uint8_t> pack = DemoCarVault::DemoPack();
    static const bool vault =
        LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size())) != nullptr;
    static ChunkWriter cars;
    static const bool carsWritten = CarDataWriter::AddDemoCars(cars, ZYL_DEMO_DATA_DIR);
    static LoadedChunks loaded(cars);
    static FEManager fe;
    (void)vault;
    (void)carsWritten;
    FEManager::mInstance = &fe;
    static const bool profiles = (fe.InitUserProfiles(), true);
    (void)profiles;
    return *fe.GetGlobalProfile()->GetCarStable();
}

void BM_CarStableDefault(benchmark::State& state)
{
    FEPlayerCarDB& stable = DemoStable();
    for (auto _ : state) stable.Default();
    state.counters["cars"] = stable.GetNumCars(0x000F00BFu);
}
BENCHMARK(BM_CarStableDefault)->Unit(benchmark::kMicrosecond);

void BM_CarStableComputeVersion(benchmark::State& state)
{
    FEPlayerCarDB& stable = DemoStable();
    stable.Default();
    for (auto _ : state) benchmark::DoNotOptimize(stable.ComputeVersion());
}
BENCHMARK(BM_CarStableComputeVersion)->Unit(benchmark::kMicrosecond);

void BM_CarStableSaveAndLoad(benchmark::State& state)
{
    FEPlayerCarDB& stable = DemoStable();
    stable.Default();
    std::vector<char> image(FEPlayerCarDB::kSaveDataSize);
    char* const end = image.data() + image.size();
    for (auto _ : state) {
        stable.SaveData(image.data(), end);
        stable.LoadData(image.data(), end);
    }
    state.counters["refused"] = stable.GetLoadError() != nullptr ? 1 : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * FEPlayerCarDB::kSaveDataSize);
}
BENCHMARK(BM_CarStableSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
