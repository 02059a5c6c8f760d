// The whole sound check (every codec through the mastering voice, then the
// hardware voice), mixed on the host's deterministic frames into a WAV
// file, against the time the mix plays for: "realtime_ratio" is seconds of
// sound mixed a second of wall time, native or under emulation.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "lib/SoundCheckRun.h"
#include "lib/SoundCheckWriter.h"

namespace {

void BM_SoundCheckAgainstRealTime(benchmark::State& state)
{
    char folder[] = "/tmp/zyl-bench-soundcheck-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string disc = std::string(folder) + "/disc";
    if (!BuildSoundCheckFiles(ZYL_DEMO_DATA_DIR, disc)) {
        state.SkipWithError("the sound check's files cannot be written");
        return;
    }
    double soundSeconds = 0;
    for (auto _ : state) {
        std::string error;
        SoundCheckStats stats;
        if (!RunSoundCheck(disc, std::string(folder) + "/check.wav", &error, &stats)) {
            state.SkipWithError(error.c_str());
            break;
        }
        soundSeconds += double(stats.frames) * 96.0 / 32000.0;
    }
    state.counters["realtime_ratio"] = benchmark::Counter(soundSeconds, benchmark::Counter::kIsRate);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// The mixing runs on the audio thread: measured by the wall clock.
BENCHMARK(BM_SoundCheckAgainstRealTime)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
