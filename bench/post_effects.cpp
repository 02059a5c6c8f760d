// One race frame's post effects on the software rasteriser at 640 x 480: the
// screen copy the render order makes before them, bloom, edge anti-aliasing
// of the one player view and its colour correction, drawn by 1 and 8
// workers. Milliseconds a frame; the frame's PostFX budget is 3.2 ms
// (reported as "budget_ms" beside it).
#include <benchmark/benchmark.h>

#include "LayerBenchGraphics.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "render/FrameSync.h"
#include "render/RenderEngine.h"
#include "render/RenderTexture.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerType.h"
#include "render/layers/LayersInterim.h"

namespace {

constexpr double kPostFxBudgetMs = 3.2;

// The layers drawn by the rasteriser, without the call log (which is for tests).
void StartGraphics()
{
    if (!StartLayerGraphics()) return;
    GXHostSetRecording(false);
    GXHostSetBackEnd(GXHostRasteriser());
}

void BM_PostEffectsFrame(benchmark::State& state)
{
    using namespace Rendering;
    StartGraphics();
    GXHostSetRasterWorkers(u32(state.range(0)));
    auto* bloom = LayerManager::get<LayerBloom>(LAYER_BLOOM);
    auto* aa = LayerManager::get<LayerAntiAliasing>(LAYER_ANTI_ALIASING);
    auto* cc = LayerManager::get<LayerColorCorrection>(LAYER_COLOR_CORRECTION);
    for (auto _ : state) {
        LayerManager::update();
        GXHostEfbFill({90, 120, 160, 255}, 0xFFFFFF);
        Engine::renderTexture(eRT_ScreenBlur).copyEFB();
        bloom->createPacket(0);
        aa->createPacket(0)->viewport = eViewport_Player1;
        cc->createPacket(0);
        bloom->render();
        aa->render();
        cc->render();
        GXDrawDone();
        u32 pixel = 0;
        GXPeekARGB(320, 240, &pixel);  // waits for the workers
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["budget_ms"] = kPostFxBudgetMs;
    GXHostSetRasterWorkers(0);
}

}  // namespace

BENCHMARK(BM_PostEffectsFrame)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
