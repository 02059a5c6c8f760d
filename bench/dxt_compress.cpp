// DXT compression of car paint as the customisation screens do it: a
// 512 x 512 paint-like picture in the console's tiled RGBA8 layout to tiled
// DXT1, at quality 20 (what the game uses) and at quality 0 (no endpoint
// search). Reports milliseconds per image (the time column) and the
// keep-alive calls the codec makes per image.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "render/qxdxt/qxdxt.h"

namespace {

constexpr int kSize = 512;

// Smooth paint shading with a few sharp-edged decals, in RGBA8 tiles.
const std::vector<uint8_t>& PaintTiles()
{
    static const std::vector<uint8_t> tiles = [] {
        std::vector<uint8_t> t(size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float shade = 0.55f + 0.45f * std::sin(float(x) * 0.013f) * std::cos(float(y) * 0.009f);
                const bool decal = ((x / 64) + (y / 48)) % 5 == 0 && (x % 64) > 10 && (y % 48) > 8;
                const uint8_t r = decal ? 250 : uint8_t(180 * shade + 20);
                const uint8_t g = decal ? 230 : uint8_t(40 * shade + 10);
                const uint8_t b = decal ? 20 : uint8_t(60 * shade + 30);
                uint8_t* tile = &t[size_t((y / 4) * (kSize / 4) + x / 4) * 64];
                const int k = (y % 4) * 4 + x % 4;
                tile[2 * k] = 255, tile[2 * k + 1] = r, tile[32 + 2 * k] = g, tile[33 + 2 * k] = b;
            }
        return t;
    }();
    return tiles;
}

long gKeepAlive = 0;
void KeepAlive() { ++gKeepAlive; }

void BM_CompressPaint(benchmark::State& state)
{
    const int quality = int(state.range(0));
    std::vector<uint8_t> out(size_t(kSize) * kSize / 2);
    gKeepAlive = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qxdxt(out.data(), PaintTiles().data(), kSize * 4, (kSize / 4) * (kSize / 4),
                                       QXDXT_DXT1 | QXDXT_WII, quality, KeepAlive));
        benchmark::ClobberMemory();
    }
    state.counters["keepalive_per_image"] = double(gKeepAlive) / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_CompressPaint)->Arg(20)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
