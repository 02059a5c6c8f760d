// The software rasteriser: a 640 x 480 frame of four full-screen layers of
// 5,000 triangles each (50 strips of 100), one bilinear mipmapped 256 x 256
// texture, drawn by 1, 2, 4 and 8 workers. Frames per second are the
// iterations per second; compare the worker counts within one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXTexFormat.h"
#include "host/gx/MTX.h"

namespace {

constexpr u32 kSize = 256, kLevels = 9, kRows = 50, kColumns = 50;

alignas(32) u8 gTexture[kSize * kSize * 4 * 2];

void SetUpScene() {
    GXHostReset();
    GXHostSetBackEnd(GXHostRasteriser());
    u8* out = gTexture;
    for (u32 l = 0; l < kLevels; ++l) {
        const u32 n = kSize >> l;
        std::vector<GXColor> texels(n * n);
        for (u32 y = 0; y < n; ++y)
            for (u32 x = 0; x < n; ++x) texels[y * n + x] = {u8(x * 5), u8(y * 3), u8((x ^ y) << l), 255};
        GXHostEncodeImage(texels.data(), n, n, GX_TF_RGBA8, out);
        out += GXHostLevelSize(n, n, GX_TF_RGBA8);
    }
    GXTexObj obj;
    GXInitTexObj(&obj, gTexture, kSize, kSize, GX_TF_RGBA8, GX_REPEAT, GX_REPEAT, GX_TRUE);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    Mtx44 p;
    C_MTXOrtho(p, 0, 480, 0, 640, 0, 1);
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetViewport(0, 0, 640, 480, 0, 1);
    GXSetScissor(0, 0, 640, 480);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
}

// One layer: the screen in strips, the texture repeated a few times across
// it, so the level of detail sits between 0 and 2.
void Layer(f32 z, f32 repeat) {
    const f32 w = 640.0f / kColumns, h = 480.0f / kRows;
    for (u32 r = 0; r < kRows; ++r) {
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, u16(2 * (kColumns + 1)));
        for (u32 c = 0; c <= kColumns; ++c)
            for (u32 k = 0; k < 2; ++k) {
                const f32 x = f32(c) * w, y = f32(r + k) * h;
                GXPosition3f32(x, y, z);
                GXTexCoord2f32(x / 640 * repeat, y / 480 * repeat);
            }
        GXEnd();
    }
}

void BM_RasterFrame(benchmark::State& state) {
    SetUpScene();
    GXHostSetRasterWorkers(u32(state.range(0)));
    for (auto _ : state) {
        GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
        for (u32 layer = 0; layer < 4; ++layer) Layer(-0.9f + 0.2f * f32(layer), 3.1f + f32(layer));
        GXDrawDone();
        u32 pixel = 0;
        GXPeekARGB(320, 240, &pixel);  // waits for the workers
        benchmark::DoNotOptimize(pixel);
    }
    GXHostSetRasterWorkers(0);
    GXHostReset();
}

}  // namespace

BENCHMARK(BM_RasterFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
