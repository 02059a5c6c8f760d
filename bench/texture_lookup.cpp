// Texture look-up: GetTextureInfo over 20 resident packs of 200 textures each,
// for cache hits, names nobody has loaded, and names whose cache slot another
// name holds (the walk over the packs); and loading then unloading one pack.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "lib/ChunkWriter.h"
#include "lib/TexturePackWriter.h"
#include "render/TexturePackLoader.h"

namespace {

constexpr int kPacks = 20;
constexpr int kTexturesPerPack = 200;

std::string TextureName(int pack, int i) { return "PACK" + std::to_string(pack) + "_TEX" + std::to_string(i); }

std::vector<unsigned char> PackBytes(int pack)
{
    TexturePackWriter writer("BENCH" + std::to_string(pack));
    for (int i = 0; i < kTexturesPerPack; ++i) {
        TextureSource t;
        t.Name = TextureName(pack, i);
        t.Width = t.Height = 4;
        t.Format = GX_TF_RGBA8;
        // A 4 x 4 RGBA8 image takes 4 bytes a texel, hence 64 bytes; the fill value differs from
        // texture to texture.
        t.Image.assign(64, static_cast<u8>(i));
        writer.Add(t);
    }
    ChunkWriter out;
    writer.Write(out, TextureDataPlace::Inside);
    return out.GetBuffer();
}

struct FreeBlock {
    // The memory comes from aligned_alloc, so it has to go back through free, not delete.
    void operator()(unsigned char* p) const { std::free(p); }
};
using Block = std::unique_ptr<unsigned char, FreeBlock>;

Block Aligned(const std::vector<unsigned char>& bytes)
{
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 300 bytes become 384.
    Block block(static_cast<unsigned char*>(std::aligned_alloc(128, (bytes.size() + 127) / 128 * 128)));
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

// The 20 packs, loaded once for the whole run.
struct LoadedPacks {
    LoadedPacks()
    {
        for (int p = 0; p < kPacks; ++p) {
            // The loader works on this very memory, so the block is kept here; growing the vector
            // moves the pointers, not the bytes.
            blocks.push_back(Aligned(PackBytes(p)));
            LoaderTexturePack(reinterpret_cast<bChunk*>(blocks.back().get()));
            // Texture i of pack p lands at index p * 200 + i, which the look-up benchmarks rely
            // on.
            for (int i = 0; i < kTexturesPerPack; ++i) names.push_back(bStringHash(TextureName(p, i).c_str()));
        }
    }
    std::vector<Block> blocks;
    std::vector<unsigned int> names;
};

LoadedPacks& Packs()
{
    // Built on the first call, so each benchmark calls this before its timed loop.
    static LoadedPacks packs;
    return packs;
}

void BM_LookupHit(benchmark::State& state)
{
    // Index 1234 is texture 34 of pack 6.
    const unsigned int name = Packs().names[1234];
    // An untimed look-up first, so that the timed ones find the name already cached.
    GetTextureInfo(name, 1, 0);
    for (auto _ : state) benchmark::DoNotOptimize(GetTextureInfo(name, 1, 0));
}

void BM_LookupMiss(benchmark::State& state)
{
    // Called only to have the packs resident, even when this benchmark is run alone.
    Packs();
    unsigned int name = 0x10000000u;
    for (auto _ : state) benchmark::DoNotOptimize(GetTextureInfo(name++ | 1u, 1, 0));
}

void BM_LookupWalk(benchmark::State& state)
{
    const std::vector<unsigned int>& names = Packs().names;
    size_t i = 0;
    for (auto _ : state) {
        // Emptying the slot makes every look-up walk the packs.
        const unsigned int name = names[i];
        TextureInfoCache[name % 256] = nullptr;
        benchmark::DoNotOptimize(GetTextureInfo(name, 1, 0));
        // 997 shares no factor with the 4000 names, so every name comes up once before any
        // repeats, and successive look-ups land about five packs apart.
        i = (i + 997) % names.size();
    }
}

void BM_LoadPack(benchmark::State& state)
{
    Packs();
    // Pack number 20 is one past the resident 0 to 19, so its texture names differ from theirs.
    const std::vector<unsigned char> bytes = PackBytes(kPacks);
    Block block = Aligned(bytes);
    for (auto _ : state) {
        state.PauseTiming();
        // Each load starts from the bytes as written, whatever the last round left in the block;
        // the copy is not timed.
        std::memcpy(block.get(), bytes.data(), bytes.size());
        state.ResumeTiming();
        LoaderTexturePack(reinterpret_cast<bChunk*>(block.get()));
        UnloaderTexturePack(reinterpret_cast<bChunk*>(block.get()));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTexturesPerPack);
}

}  // namespace

BENCHMARK(BM_LookupHit);
BENCHMARK(BM_LookupMiss);
BENCHMARK(BM_LookupWalk);
BENCHMARK(BM_LoadPack);
BENCHMARK_MAIN();
