// Texture formats: decoding a 256 x 256 level of each layout the game reads
// most, and writing CMPR with the simple block encoder. BM_CopyRgba, a plain
// copy of the same image's RGBA bytes, is the yardstick: compare texels per
// second within one run (an emulated run is slower as a whole).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/gx/GXTexFormat.h"
#include "lib/GXTextureWriter.h"

namespace {

constexpr u32 kSize = 256;

const std::vector<GXColor>& Picture() {
    static const std::vector<GXColor> picture = [] {
        std::vector<GXColor> p(kSize * kSize);
        for (u32 y = 0; y < kSize; ++y)
            for (u32 x = 0; x < kSize; ++x) p[y * kSize + x] = {u8(x), u8(y), u8(x ^ y), u8(255 - x)};
        return p;
    }();
    return picture;
}

void BM_CopyRgba(benchmark::State& state) {
    std::vector<GXColor> out(kSize * kSize);
    for (auto _ : state) {
        std::memcpy(out.data(), Picture().data(), out.size() * sizeof(GXColor));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

void BM_Decode(benchmark::State& state, u32 format) {
    const u32 tlut = format == GX_TF_C8 ? GX_TL_IA8 : GX_TL_RGB5A3;
    const GXTextureData data = GXTextureWrite(Picture().data(), kSize, kSize, format, 1, tlut);
    const GXHostPalette palette = {data.palette.data(), u32(data.palette.size()), tlut};
    std::vector<GXColor> out(kSize * kSize);
    for (auto _ : state) {
        GXHostDecodeImage(data.image.data(), kSize, kSize, format, &palette, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

void BM_WriteCmpr(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GXTextureWrite(Picture().data(), kSize, kSize, GX_TF_CMPR));
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

}  // namespace

BENCHMARK(BM_CopyRgba);
BENCHMARK_CAPTURE(BM_Decode, RGBA8, u32(GX_TF_RGBA8));
BENCHMARK_CAPTURE(BM_Decode, RGB565, u32(GX_TF_RGB565));
BENCHMARK_CAPTURE(BM_Decode, I4, u32(GX_TF_I4));
BENCHMARK_CAPTURE(BM_Decode, C8, u32(GX_TF_C8));
BENCHMARK_CAPTURE(BM_Decode, CMPR, u32(GX_TF_CMPR));
BENCHMARK(BM_WriteCmpr);

BENCHMARK_MAIN();
