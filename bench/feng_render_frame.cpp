// One frame of packaged-screen drawing: 100 image objects turned into FEng
// packets, replayed from their caches or rebuilt every frame. Figures in
// microseconds per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "frontend/cFEngRender.h"
#include "frontend/feng/FEImage.h"
#include "render/layers/LayerManager.h"
#include "render/TextureInfo.h"

namespace {

constexpr int kObjects = 100;

// Each image keeps a pointer to the texture member, so a Screen must stay where it was built.
struct Screen {
    Screen()
    {
        texture.Width = 100;
        texture.Height = 60;
        for (int i = 0; i < kObjects; ++i) {
            FEImage& image = images[i];
            image.SetDataSize(sizeof(FEImageData));
            // Fields not assigned below stay zero.
            std::memset(image.pData, 0, sizeof(FEImageData));
            FEImageData& d = *reinterpret_cast<FEImageData*>(image.pData);
            d.Col = FEColor(255, 255, 255, 255);
            // Ten columns 60 apart and ten rows 45 apart: i = 37 lands at x = 7 * 60 - 300 = 120,
            // y = 3 * 45 - 220 = -85.
            d.Pos = FEVector3(static_cast<float>(i % 10 * 60 - 300), static_cast<float>(i / 10 * 45 - 220), 1.0f);
            d.Size = FEVector3(50, 40, 1);
            // The two values are the sine and cosine of 22.5 degrees, half the 45 degree turn
            // about z.
            d.Rot = FEQuaternion(0.0f, 0.0f, 0.38268343f, 0.92387953f);  // an eighth of a turn
            d.LowerRight = FEVector2(1, 1);
            image.pTextureInfo = &texture;
        }
    }
    void Frame()
    {
        Rendering::LayerManager::update();
        for (FEImage& image : images) render->RenderObject(&image);
    }
    TextureInfo texture = {};
    FEImage images[kObjects];
    std::unique_ptr<cFEngRender> render = std::make_unique<cFEngRender>();
};

void Run(benchmark::State& state, bool cached)
{
    // Comes before Screen, whose construction also creates the renderer.
    Rendering::LayerManager::init();
    Screen screen;
    RenderFEngCached = cached;
    // One untimed frame after the flag is set, so the cached run times replays and not the first
    // building of the packets.
    screen.Frame();
    for (auto _ : state) screen.Frame();
    // The flag is global; putting it back keeps an uncached run from affecting whatever runs next.
    RenderFEngCached = true;
    Rendering::LayerManager::update();
}

void BM_FEngFrameCached(benchmark::State& state) { Run(state, true); }
void BM_FEngFrameUncached(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_FEngFrameCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FEngFrameUncached)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
