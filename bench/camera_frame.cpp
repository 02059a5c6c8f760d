// Cost of the camera work of one frame for four player views: each view's
// camera publishes a matrix with hand-held noise and shake, then the four
// shakers advance. Counts the camera-category allocations it makes (none
// are expected per frame).
#include <benchmark/benchmark.h>

#include <array>

#include "camera/Camera.h"
#include "core/memory/XAllocator.h"
#include "render/eMath.h"

namespace {

unsigned int CameraAllocations()
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Camera);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

void BM_CameraFrameFourViews(benchmark::State& state)
{
    std::array<Camera, MAX_NUM_PLAYERS> cameras;
    for (Camera& camera : cameras) {
        bVector4 freq(1.3f, 0.7f, 0.9f, 1.1f);
        bVector4 amp(0.05f, 0.03f, 0.4f, 0.2f);
        for (int layer = 0; layer < MAX_CAMERA_NOISE_NUM; ++layer) {
            camera.SetNoiseFrequency(layer, freq);
            camera.SetNoiseAmplitude(layer, amp);
        }
        camera.mEnableBlender = true;
        camera.ResetCameraBlender(0.5f);
    }
    for (int p = 0; p < MAX_NUM_PLAYERS; ++p) {
        bVector3 hit(0.0f, 0.3f, 1.0f);
        ForceCameraShake(p, &hit, 1000.0f, 0.0f, 1.0f);  // long enough to stay on for the whole run
    }

    const unsigned int allocsBefore = CameraAllocations();
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        for (int p = 0; p < MAX_NUM_PLAYERS; ++p) {
            bMatrix4 m;
            eCreateLookAtMatrix(&m, bVector3(time, 2.0f * p, 1.5f), bVector3(time + 10.0f, 2.0f * p, 1.0f),
                                bVector3(0.0f, 0.0f, 1.0f));
            cameras[p].ApplyNoise(&m, time, 1.0f);
            ApplyCameraShake(p + 1, &m);
            cameras[p].SetCameraMatrix(m, 1.0f / 60.0f);
        }
        UpdateCameraShakers(1.0f / 60.0f);
        benchmark::DoNotOptimize(cameras[0].CurrentKey.Position);
    }
    state.counters["camera_allocs_per_frame"] =
        static_cast<double>(CameraAllocations() - allocsBefore) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_CameraFrameFourViews)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
