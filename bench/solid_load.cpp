// Solid lists: loading, fixing up and unloading a list of 500 boxes (the
// bytes copied back each time, as a bundle arrives afresh), and eFindSolid
// of loaded names and of names nobody has loaded.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "lib/ChunkWriter.h"
#include "lib/SolidWriter.h"
#include "render/eSolid.h"

namespace {

constexpr int kSolids = 500;

struct alignas(32) SolidBlock {
    unsigned char bytes[32];
};

std::string SolidName(int i) { return "BENCH_SOLID" + std::to_string(i); }

std::vector<unsigned char> ListBytes()
{
    SolidListWriter list;
    for (int i = 0; i < kSolids; ++i) {
        SolidSource s = MakeBoxSolid(SolidName(i), 1.0f, 2.0f, 3.0f, "BENCH_TEXTURE");
        s.Plat.Strips[0].Flags = 1;  // with an optimised list buffer, as world scenery has
        list.Solids.push_back(s);
    }
    ChunkWriter out;
    list.Write(out);
    return out.GetBuffer();
}

void BM_LoadFixUnloadList(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = ListBytes();
    std::vector<SolidBlock> memory(bytes.size() / sizeof(SolidBlock) + 1);
    bChunk* chunk = reinterpret_cast<bChunk*>(memory.data());
    for (auto _ : state) {
        std::memcpy(memory.data(), bytes.data(), bytes.size());
        LoaderSolidList(chunk);
        UnloaderSolidList(chunk);
    }
    state.counters["list_bytes"] = static_cast<double>(bytes.size());
    state.SetItemsProcessed(state.iterations() * kSolids);
}
BENCHMARK(BM_LoadFixUnloadList)->Unit(benchmark::kMillisecond);

void BM_FindSolid(benchmark::State& state)
{
    const bool hits = state.range(0) != 0;
    const std::vector<unsigned char> bytes = ListBytes();
    std::vector<SolidBlock> memory(bytes.size() / sizeof(SolidBlock) + 1);
    std::memcpy(memory.data(), bytes.data(), bytes.size());
    bChunk* chunk = reinterpret_cast<bChunk*>(memory.data());
    LoaderSolidList(chunk);
    std::vector<unsigned int> names;
    for (int i = 0; i < kSolids; ++i) names.push_back(bStringHash((hits ? SolidName(i) : "ABSENT" + std::to_string(i)).c_str()));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(eFindSolid(names[i]));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    UnloaderSolidList(chunk);
}
BENCHMARK(BM_FindSolid)->Arg(1)->Arg(0)->ArgName("hit");

}  // namespace

BENCHMARK_MAIN();
