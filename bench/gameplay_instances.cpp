// Cost of finding a gameplay instance by key among 4,000 registered ones,
// and of allocating an object state block in a full storage that has to
// compact first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "attrib/AttribHash.h"
#include "BenchGameplayManager.h"
#include "gameplay/GManager.h"
#include "gameplay/GRuntimeInstance.h"

namespace {

constexpr unsigned int kInstances = 4000;

GManagerBase* Manager() { return BenchGameplayManager(); }

void BM_FindInstance(benchmark::State& state)
{
    GManagerBase& manager = *Manager();
    manager.ReleaseInstanceMap();
    manager.mMaxObjects = kInstances;
    manager.AllocateInstanceMap();
    std::vector<std::unique_ptr<GCharacter>> instances;
    std::vector<unsigned int> keys;
    for (unsigned int i = 0; i < kInstances; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "instance%u", i);
        keys.push_back(Attrib::StringToKey(name));
        instances.push_back(std::make_unique<GCharacter>(keys.back()));
    }
    unsigned int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.FindInstance(keys[i]));
        i = i + 1 < kInstances ? i + 1 : 0;
    }
    state.counters["worst_probe"] = manager.mWorstHashCollision;
    instances.clear();
    manager.ReleaseInstanceMap();
    manager.mMaxObjects = 0;
    manager.AllocateInstanceMap();
}
BENCHMARK(BM_FindInstance)->Unit(benchmark::kNanosecond);

// Sixteen 1000-byte blocks fill the storage; each round clears one block
// and allocates it again, which compacts the whole buffer.
void BM_AllocObjectStateBlockCompacting(benchmark::State& state)
{
    GManagerBase& manager = *Manager();
    manager.ResetObjectStateStorage();
    for (unsigned int key = 1; key <= 16; ++key) manager.AllocObjectStateBlock(key, 1000, key % 2 == 0);
    unsigned int key = 1;
    for (auto _ : state) {
        manager.ClearObjectStateBlock(key);
        benchmark::DoNotOptimize(manager.AllocObjectStateBlock(key, 1000, key % 2 == 0));
        key = key < 16 ? key + 1 : 1;
    }
    manager.ResetObjectStateStorage();
}
BENCHMARK(BM_AllocObjectStateBlockCompacting)->Unit(benchmark::kNanosecond);

// The same allocation in storage with room: the bump alone, for the ratio.
void BM_AllocObjectStateBlockWithRoom(benchmark::State& state)
{
    GManagerBase& manager = *Manager();
    manager.ResetObjectStateStorage();
    for (auto _ : state) {
        manager.ResetObjectStateStorage();
        benchmark::DoNotOptimize(manager.AllocObjectStateBlock(1, 1000, false));
    }
    manager.ResetObjectStateStorage();
}
BENCHMARK(BM_AllocObjectStateBlockWithRoom)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
