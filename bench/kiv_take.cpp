// Cost of evaluating a playing cinematic camera take each frame: 12 channels
// of 40 intervals over 30 seconds, advanced by 1/60 s a frame (the interval
// search every frame, the cubics rebuilt when a channel changes interval),
// against the worst case of a forced rebuild of every channel each frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "camera/KIVTake.h"
#include "tools/lib/KIVTakeWriter.h"

namespace {

constexpr int kIntervals = 40;
constexpr float kLength = 30.0f;

std::vector<unsigned int> BuildTake()
{
    KIVTakeWriter w(kLength);
    std::vector<float> boundaries;
    for (int i = 1; i < kIntervals; ++i) boundaries.push_back(static_cast<float>(i) / kIntervals);
    std::vector<unsigned short> keys;
    for (int i = 1; i + 1 < kIntervals; ++i) keys.push_back(static_cast<unsigned short>(i));
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) w.SetChannel(c, kIntervals + 1, boundaries, keys);
    for (int k = 0; k <= kIntervals; ++k) {
        for (int e = eKIV_EYE_X; e <= eKIV_LOOK_Z; ++e) w.SetFloat(e, k, static_cast<float>((k * 7 + e) % 13));
    }
    const std::vector<unsigned char> bytes = w.Build();
    std::vector<unsigned int> words((bytes.size() + 3) / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

void Run(benchmark::State& state, bool force)
{
    std::vector<unsigned int> stored = BuildTake();
    KIVTake take;
    take.SetData(reinterpret_cast<KIVTakeData*>(stored.data()), 0.0f);
    const float step = 1.0f / 60.0f / kLength;
    float t = 0.0f;
    for (auto _ : state) {
        t += step;
        if (t > 1.0f) t = 0.0f;
        take.SetParameter(t, force, false);
        benchmark::DoNotOptimize(take.Values[eKIV_EYE_X]);
    }
}

void BM_KIVTakeFramePlaying(benchmark::State& state) { Run(state, false); }
void BM_KIVTakeFrameForcedRebuild(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_KIVTakeFramePlaying);
BENCHMARK(BM_KIVTakeFrameForcedRebuild);

}  // namespace

BENCHMARK_MAIN();
