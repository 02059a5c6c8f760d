// One frame of the world layer on the graphics recorder: the manager's
// start-of-frame update, 2000 world packets spread over four player views
// with scattered sort keys, and the layer's draw, which sorts each view.
// Reported as nanoseconds a packet.
#include <benchmark/benchmark.h>

#include "LayerBenchGraphics.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "render/FrameSync.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "tests/support/FakeSolid.h"

namespace {

constexpr int kPackets = 2000;
constexpr unsigned int kViews = 4;

void BM_WorldLayerFrame(benchmark::State& state)
{
    StartLayerGraphics();
    auto* world = Rendering::LayerManager::get<Rendering::LayerWorld>(Rendering::LAYER_WORLD);
    // The packets sort by the view depth of their solid's centre, and draw it.
    static FakeSolid solid;
    u32 key = 12345;
    for (auto _ : state) {
        Rendering::LayerManager::update();
        for (int i = 0; i < kPackets; ++i) {
            key = key * 1664525u + 1013904223u;  // scattered depths, the same every run
            Rendering::PacketWorld* packet = world->createPacket(unsigned(i) % kViews);
            packet->solid = &solid.solid;
            packet->model = &solid.model;
            for (auto& row : packet->modelViewMtx)
                for (float& v : row) v = 0.0f;
            packet->modelViewMtx[0][0] = packet->modelViewMtx[1][1] = packet->modelViewMtx[2][2] = 1.0f;
            packet->modelViewMtx[2][3] = -float(key >> 16);
        }
        world->render();
        GXHostClearLog();
    }
    state.counters["per_packet"] = benchmark::Counter(double(state.iterations()) * kPackets,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldLayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
