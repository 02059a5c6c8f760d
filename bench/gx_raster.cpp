// The software rasteriser on the full scene: a 640 x 480 frame of four
// full-screen layers of 5,000 triangles each (50 indexed strips of 100),
// eight combiner stages reading four mipmapped bilinear 256 x 256 textures
// (RGBA8, CMPR, C8 with a palette, IA8), depth LEQUAL, the last two layers
// blended, fog on; drawn by 1, 2, 4 and 8 workers. Frames per second are the
// iterations per second; compare the worker counts within one run. Then the
// same scene ended as a game frame (display copy and clear), drawn and
// headless: their ratio is what headless saves on a busy frame nobody reads.
// "budget_pct" is each frame's share of the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include "BenchBudget.h"

#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXTexFormat.h"
#include "host/gx/MTX.h"
#include "tests/support/GXRasterScene.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

constexpr u32 kSize = 256, kLevels = 9, kRows = 50, kColumns = 50;
constexpr u32 kFormats[4] = {GX_TF_RGBA8, GX_TF_CMPR, GX_TF_C8, GX_TF_IA8};

alignas(32) u8 gTexture[4][kSize * kSize * 4 * 2];
alignas(32) u16 gPalette[256];
alignas(32) f32 gPositions[(kRows + 1) * (kColumns + 1)][3];
alignas(32) f32 gCoords[(kRows + 1) * (kColumns + 1)][2];

GXColor Texel(u32 x, u32 y, u32 level) { return {u8(x * 5), u8(y * 3), u8((x ^ y) << level), u8(128 + (x & 127))}; }

void MakeTextures() {
    for (u32 i = 0; i < 256; ++i) gPalette[i] = u16(GXHostPack(GX_TF_RGB565, GXColor{u8(i), u8(255 - i), u8(i * 7), 255}));
    for (u32 f = 0; f < 4; ++f) {
        u8* out = gTexture[f];
        for (u32 l = 0; l < kLevels; ++l) {
            const u32 n = kSize >> l;
            if (kFormats[f] == GX_TF_C8) {
                for (u32 y = 0; y < n; ++y)
                    for (u32 x = 0; x < n; ++x) GXHostWriteTexel(out, n, GX_TF_C8, x, y, (x ^ y) & 255);
            } else {
                Encode(out, n, n, kFormats[f], [l](u32 x, u32 y) { return Texel(x, y, l); });
            }
            out += GXHostLevelSize(n, n, kFormats[f]);
        }
    }
}

void SetUpScene() {
    GXHostReset();
    // As in the game: no call log, which is for tests.
    GXHostSetRecording(false);
    GXHostSetBackEnd(GXHostRasteriser());
    MakeTextures();
    GXTlutObj tlut;
    GXInitTlutObj(&tlut, gPalette, GX_TL_RGB565, 256);
    GXLoadTlut(&tlut, GX_TLUT0);
    for (u32 f = 0; f < 4; ++f) {
        GXTexObj obj;
        if (kFormats[f] == GX_TF_C8)
            GXInitTexObjCI(&obj, gTexture[f], kSize, kSize, GX_TF_C8, GX_REPEAT, GX_REPEAT, GX_TRUE, GX_TLUT0);
        else
            GXInitTexObj(&obj, gTexture[f], kSize, kSize, GXTexFmt(kFormats[f]), GX_REPEAT, GX_REPEAT, GX_TRUE);
        GXInitTexObjLOD(&obj, GX_LIN_MIP_LIN, GX_LINEAR, 0, f32(kLevels - 1), 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(&obj, GXTexMapID(f));
    }
    GXFullScreenView(640, 480);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    GXSetFog(GX_FOG_LIN, 0.2f, 0.9f, 0, 1, {90, 100, 120, 255});
    for (u32 r = 0; r <= kRows; ++r)
        for (u32 c = 0; c <= kColumns; ++c) {
            const u32 i = r * (kColumns + 1) + c;
            gPositions[i][0] = f32(c) * 640.0f / kColumns, gPositions[i][1] = f32(r) * 480.0f / kRows;
            gCoords[i][0] = gPositions[i][0] / 640, gCoords[i][1] = gPositions[i][1] / 480;
        }
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XY, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    GXSetArray(GX_VA_POS, gPositions, sizeof gPositions[0]);
    GXSetArray(GX_VA_TEX0, gCoords, sizeof gCoords[0]);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTevKColor(GX_KCOLOR0, {200, 180, 160, 255});
    GXSetNumTevStages(8);
    for (u32 i = 0; i < 8; ++i) {
        const GXTevStageID st = GXTevStageID(i);
        GXSetTevOrder(st, GX_TEXCOORD0, GXTexMapID(i % 4), GX_COLOR_NULL);
        GXSetTevKColorSel(st, GX_TEV_KCSEL_K0);
        if (i == 0) {
            GXSetTevColorIn(st, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO);
            GXSetTevAlphaIn(st, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        } else {
            GXSetTevColorIn(st, GX_CC_CPREV, GX_CC_TEXC, GX_CC_HALF, GX_CC_ZERO);
            GXSetTevAlphaIn(st, GX_CA_APREV, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO);
        }
        GXSetTevColorOp(st, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevAlphaOp(st, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    }
}

// One layer: the screen in strips, the texture repeated a few times across
// it (through the texture matrix), so the level of detail sits between 0 and 2.
void Layer(f32 z, f32 repeat) {
    Mtx m;
    PSMTXScale(m, repeat, repeat, 1);
    GXLoadTexMtxImm(m, GX_TEXMTX0, GX_MTX2x4);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
    Mtx t;
    PSMTXTrans(t, 0, 0, z);
    GXLoadPosMtxImm(t, GX_PNMTX0);
    for (u32 r = 0; r < kRows; ++r) {
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, u16(2 * (kColumns + 1)));
        for (u32 c = 0; c <= kColumns; ++c)
            for (u32 k = 0; k < 2; ++k) {
                const u16 i = u16((r + k) * (kColumns + 1) + c);
                GXPosition1x16(i);
                GXTexCoord1x16(i);
            }
        GXEnd();
    }
}

// The scene's four layers.
void Scene() {
    for (u32 layer = 0; layer < 4; ++layer) {
        // The last two layers blend over the first two.
        if (layer < 2) GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
        else GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        Layer(-0.9f + 0.2f * f32(layer), 3.1f + f32(layer));
    }
}

void BM_RasterFrame(benchmark::State& state) {
    SetUpScene();
    GXHostSetRasterWorkers(u32(state.range(0)));
    const BenchBudgetStart budgetStart = BenchBudgetClock();
    for (auto _ : state) {
        GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
        Scene();
        GXDrawDone();
        u32 pixel = 0;
        GXPeekARGB(320, 240, &pixel);  // waits for the workers
        benchmark::DoNotOptimize(pixel);
    }
    BenchReportBudget(state, budgetStart, kFrameBudgetMs);
    GXHostSetRasterWorkers(0);
    GXHostReset();
}

// The scene as a game frame ends: copied to an external frame buffer and
// cleared, drawn (0) or headless (1) with 8 workers; headless, nobody reads it.
alignas(32) u16 gXfb[640 * 480];
void BM_ShownFrame(benchmark::State& state) {
    SetUpScene();
    GXHostSetRasterWorkers(8);
    GXHostSetHeadless(state.range(0) != 0);
    GXSetDispCopySrc(0, 0, 640, 480);
    GXSetDispCopyDst(640, 480);
    GXSetCopyClear({0, 0, 0, 255}, 0xFFFFFF);
    GXSetScissor(0, 0, 640, 480);  // the game's: its render mode's frame buffer
    const auto frame = [] {
        Scene();
        GXCopyDisp(gXfb, GX_TRUE);
        GXDrawDone();
    };
    frame();  // untimed: the textures decoded and the workers started
    const BenchBudgetStart budgetStart = BenchBudgetClock();
    for (auto _ : state) frame();
    BenchReportBudget(state, budgetStart, kFrameBudgetMs);
    GXHostSetRasterWorkers(0);
    GXHostReset();
}

}  // namespace

BENCHMARK(BM_RasterFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShownFrame)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
