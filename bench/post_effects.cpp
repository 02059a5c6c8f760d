// One race frame's post effects on the software rasteriser at 640 x 480: the
// screen copy the render order makes before them, bloom, edge anti-aliasing
// or motion blur (three shifted copies and the speed streaks) of the one
// player view and its colour correction, drawn by 1, 2 and 8 workers.
// Milliseconds a frame; the frame's PostFX budget is 3.2 ms (reported as
// "budget_ms" beside it). The third argument 0 draws every pixel in quads
// (the rows of eight off), to set the two paths against each other.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchBudget.h"

#include "LayerBenchGraphics.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXRasterInternal.h"
#include "render/FrameSync.h"
#include "render/RenderEngine.h"
#include "core/hash/bStringHash.h"
#include "render/RenderTexture.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerMotionBlur.h"
#include "render/layers/LayerType.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersPostEffects.h"

namespace {

constexpr double kPostFxBudgetMs = 3.2;

// A 64 x 64 speed-streak texture, found by name through the look-up's cache.
alignas(32) u8 sStreakImage[64 * 64 * 4];
TextureInfo sStreaks = {};
TextureInfoPlatInfo sStreaksPlat;

void AddStreaks()
{
    for (size_t i = 0; i < sizeof(sStreakImage); ++i) sStreakImage[i] = u8(i * 37);
    sStreaks.Width = sStreaks.Height = 64;
    sStreaks.NumMipMapLevels = 1;
    sStreaks.ImageData = sStreakImage;
    sStreaks.ImageSize = sizeof(sStreakImage);
    sStreaks.NameHash = bStringHash("SFX_SPEED");
    sStreaksPlat.Format = GX_TF_RGBA8;
    sStreaks.SetPlatInfo(&sStreaksPlat);
    sStreaks.Init(false);
    TextureInfoCache[sStreaks.NameHash % 256] = &sStreaks;
    TextureInfoCacheSafety[sStreaks.NameHash % 256] = sStreaks.NameHash;
}

// The layers drawn by the rasteriser, without the call log (which is for tests).
void StartGraphics()
{
    if (!StartLayerGraphics()) return;
    GXHostSetRecording(false);
    GXHostSetBackEnd(GXHostRasteriser());
    AddStreaks();
}

void BM_PostEffectsFrame(benchmark::State& state)
{
    using namespace Rendering;
    StartGraphics();
    GXHostSetRasterWorkers(u32(state.range(0)));
    const bool blurred = state.range(1) != 0;
    const bool spans = state.range(2) != 0;
    GXRasterSetSpans(spans);
    state.SetLabel(std::string(blurred ? "motion blur" : "anti-aliasing") + (spans ? "" : ", quads only"));
    auto* bloom = LayerManager::get<LayerBloom>(LAYER_BLOOM);
    auto* aa = LayerManager::get<LayerAntiAliasing>(LAYER_ANTI_ALIASING);
    auto* blur = LayerManager::get<LayerMotionBlur>(LAYER_MOTION_BLUR);
    auto* cc = LayerManager::get<LayerColorCorrection>(LAYER_COLOR_CORRECTION);
    const BenchBudgetStart budgetStart = BenchBudgetClock();
    for (auto _ : state) {
        LayerManager::update();
        GXHostEfbFill({90, 120, 160, 255}, 0xFFFFFF);
        Engine::renderTexture(eRT_ScreenBlur).copyEFB();
        bloom->createPacket(0);
        if (blurred) {
            blur->mNumPass = 3;
            blur->mOffset = 4.0f;
            blur->mIntensity[0] = 0.8f;
            blur->createPacket(0)->playerId = 0;
        } else {
            aa->createPacket(0)->viewport = eViewport_Player1;
        }
        cc->createPacket(0);
        // In the race's order.
        bloom->render();
        blur->render();
        aa->render();
        cc->render();
        GXDrawDone();
        u32 pixel = 0;
        GXPeekARGB(320, 240, &pixel);  // waits for the workers
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["budget_ms"] = kPostFxBudgetMs;
    BenchReportBudget(state, budgetStart, kPostFxBudgetMs);
    GXHostSetRasterWorkers(0);
    GXRasterSetSpans(true);
}

}  // namespace

// (workers, 0 anti-aliasing or 1 motion blur, 0 quads only or 1 rows too)
BENCHMARK(BM_PostEffectsFrame)
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Args({8, 0, 1})
    ->Args({1, 1, 1})
    ->Args({2, 1, 1})
    ->Args({8, 1, 1})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({8, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({8, 1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
