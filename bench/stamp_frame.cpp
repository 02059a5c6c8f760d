// One paint stamp as the customisation screens queue it: sixteen 512 x 512
// layers drawn on the software rasteriser, captured at 512 x 512 and
// compressed to DXT1 at quality 20 into the body paint. Reported in
// milliseconds, split into drawing, capture and compression, and for the
// whole stamp through the stamp queue.
#include <benchmark/benchmark.h>

#include "BenchGraphics.h"

#include <chrono>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "render/FrameSync.h"
#include "render/MousePointer.h"
#include "render/PaintTextureDXT.h"
#include "render/PaintTextures.h"
#include "render/RenderEngine.h"
#include "render/StampManager.h"
#include "render/TextureInfo.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"

namespace {

using namespace Rendering;
using Clock = std::chrono::steady_clock;

constexpr int kLayers = eStampDef::kNumChunks;

struct Scene {
    TextureInfo* layers[kLayers] = {};
    TextureInfo* paint = nullptr;  // the compressed body paint
};

Scene& StartGraphics()
{
    static Scene* scene = nullptr;
    if (scene != nullptr) return *scene;
    StartBenchGraphics();
    scene = new Scene;
    for (TextureInfo*& layer : scene->layers) layer = CreateCarPaintTexture("BENCH_LAYER", GX_TF_RGBA8);
    scene->paint = CreateCarPaintTexture("BENCH_PAINT", GX_TF_CMPR);
    return *scene;
}

// The stamping view's orthographic screen, as the frame sets it before stamps.
void StampingView()
{
    View* view = View::Get(EVIEW_CAR_STAMPING_MAP);
    eSetCurrentRenderTarget(view->GetRenderTarget());
    eSetOrthographicScreenQuadProjection(view->GetRenderTarget());
}

eStampDef SixteenLayers(Scene& scene)
{
    eStampDef stamp;
    for (int i = 0; i < kLayers; ++i) {
        eStampChunk& chunk = stamp.mStampChunkArray[i];
        chunk.mFlags = i == 0 ? 0x03 : 0x07;  // a base, then multiplied layers
        chunk.mColor = 0xFFFFFFFFu - u32(i) * 0x01010100u;
        chunk.mTextureInfo = scene.layers[i];
    }
    stamp.mOutputTexture = scene.paint;
    return stamp;
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void StartRaster()
{
    GXHostSetRecording(false);
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
}

void StopRaster()
{
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
}

// The three steps of a stamp timed one by one.
void BM_StampFrameSteps(benchmark::State& state)
{
    Scene& scene = StartGraphics();
    StartRaster();
    StampingView();
    const eStampDef stamp = SixteenLayers(scene);
    cCaptureBuffer& map = TheStampManager.StampingMap();
    double drawMs = 0, captureMs = 0, compressMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const eStampChunk& chunk : stamp.mStampChunkArray)
            StampTexture(chunk.mTextureInfo, chunk.mGradientMap, eStampChunkMode(chunk.mFlags), chunk.mColor);
        GXDrawDone();
        const auto t1 = Clock::now();
        map.SetEFBCaptureRegion(0, 0, 512, 512);
        map.CaptureEFB(1, 0, GX_TF_RGBA8);
        GXDrawDone();
        const auto t2 = Clock::now();
        CompressDXT(scene.paint, map.pCaptureTexture);
        const auto t3 = Clock::now();
        drawMs += Ms(t0, t1), captureMs += Ms(t1, t2), compressMs += Ms(t2, t3);
    }
    StopRaster();
    const double n = double(state.iterations());
    state.counters["draw_ms"] = drawMs / n;
    state.counters["capture_ms"] = captureMs / n;
    state.counters["compress_ms"] = compressMs / n;
}
BENCHMARK(BM_StampFrameSteps)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The same stamp through the queue, as the frame draws it.
void BM_StampFrameQueue(benchmark::State& state)
{
    Scene& scene = StartGraphics();
    StartRaster();
    StampingView();
    const eStampDef stamp = SixteenLayers(scene);
    for (auto _ : state) {
        eGetStampManager()->AddStamp(stamp);
        eRenderStamps();
    }
    StopRaster();
}
BENCHMARK(BM_StampFrameQueue)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
