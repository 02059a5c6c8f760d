// What the frame loop costs around the game's own work: an idle frame (the
// warning screen that a direct start on the virtual clock waits out during
// start-up, in the frames where nothing loads) against a racing frame of the
// demo race, measured in one run, with the waits in the OS that blocked (each
// a handoff of the processor between threads) per frame of each. The figure
// to compare across machines is the ratio of the two frame costs.
// Usage: bench_frame_overhead [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/startup/WiiStrapScreen.h"

namespace fs = std::filesystem;

namespace {

constexpr long kFrames = 600;
constexpr long kMaxLoadFrames = 5000;

// As in zyl: the game's reports wait for the options, which drop them.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

HostRunStats gStats;  // one count of frames for the whole run: the input script follows it
bool Never() { return false; }
bool Racing() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING; }

double gMeanUs[2] = {0.0, 0.0};  // idle, race

bool Loading() { return IsQueuedFileBusy() || NumResourcesBeingLoaded > 0; }

// The warning screen's frames, timed from one retrace wait to the next: a
// frame counts when nothing loaded at either end of it.
struct WarningFrames {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last;
    bool lastIdle = false;
    u32 lastWaits = 0;
    long frames = 0;
    double seconds = 0.0;
    u32 waits = 0;
} gWarning;

void AfterRetraceWait()
{
    WarningFrames& w = gWarning;
    const auto now = WarningFrames::Clock::now();
    const bool idle = WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized && !Loading();
    const u32 waits = OSHostBlockingWaits();
    if (idle && w.lastIdle) {
        ++w.frames;
        w.seconds += std::chrono::duration<double>(now - w.last).count();
        w.waits += waits - w.lastWaits;
    }
    w.last = now, w.lastIdle = idle, w.lastWaits = waits;
}

// Start-up with the warning screen: one iteration, timed by hand as the mean
// of its idle frames.
void BM_IdleFrame(benchmark::State& state)
{
    OSHostCountBlockingWaits(true);
    VIHostSetWaitHook(AfterRetraceWait);
    for (auto _ : state) {
        MainStartup(0, nullptr);
        state.SetIterationTime(gWarning.frames ? gWarning.seconds / gWarning.frames : 0.0);
    }
    VIHostSetWaitHook(nullptr);
    OSHostCountBlockingWaits(false);
    state.counters["handoffs_per_frame"] = gWarning.frames ? double(gWarning.waits) / gWarning.frames : 0.0;
    state.counters["idle_frames"] = static_cast<double>(gWarning.frames);
}

// Racing frames of the main loop, one an iteration.
void BM_RaceFrame(benchmark::State& state)
{
    long loading = 0;
    OSHostCountBlockingWaits(true);
    for (auto _ : state) {
        HostRunFrames(MainRunFrame, Never, 1, &gStats);
        if (Loading()) ++loading;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["handoffs_per_frame"] = OSHostBlockingWaits() / frames;
    state.counters["loading_frames"] = static_cast<double>(loading);
    OSHostCountBlockingWaits(false);
}

// Keeps each benchmark's mean time per frame for the ratio printed at the end.
class Keep : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const int which = run.benchmark_name().find("Idle") != std::string::npos ? 0 : 1;
            gMeanUs[which] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

bool RunOne(benchmark::internal::Benchmark* b, Keep& reporter)
{
    b->Unit(benchmark::kMicrosecond);
    const bool ran = benchmark::RunSpecifiedBenchmarks(&reporter) == 1;
    benchmark::ClearRegisteredBenchmarks();
    return ran;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string sources = argc > 1 ? argv[1] : ZYL_DEMO_DATA_DIR;
    const fs::path disc = fs::temp_directory_path() / ("zyl_overhead_disc_" + std::to_string(getpid()));
    if (!BuildDemoDiscData(sources, disc.string())) {
        std::fprintf(stderr, "bench_frame_overhead: cannot build a disc from '%s'\n", sources.c_str());
        return 1;
    }
    const std::string input = sources + "/input/demo-race.txt";
    const char* options[] = {"zyl", "--disc", disc.c_str(), "--skip-fe", "--virtual-clock", "--headless",
                             "--input", input.c_str()};
    HostOptions hostOptions;
    std::string error;
    if (!HostParseOptions(8, const_cast<char**>(options), "", &hostOptions, &error) ||
        !HostApplyOptions(hostOptions, &error)) {
        std::fprintf(stderr, "bench_frame_overhead: %s\n", error.c_str());
        return 1;
    }
    SkipFE = 1;  // as zyl sets a direct start going
    Keep reporter;
    bool ok = RunOne(benchmark::RegisterBenchmark("BM_IdleFrame/warning_screen", BM_IdleFrame)
                         ->Iterations(1)->UseManualTime(), reporter);
    HostRunFrames(MainRunFrame, Racing, kMaxLoadFrames, &gStats);
    ok = ok && Racing() &&
         RunOne(benchmark::RegisterBenchmark("BM_RaceFrame/demo_race", BM_RaceFrame)->Iterations(kFrames)->UseRealTime(),
                reporter);
    if (!ok) {
        std::fprintf(stderr, "bench_frame_overhead: the race did not start\n");
        std::_Exit(1);
    }
    std::printf("idle frame / race frame: %.3f (%.1f us / %.1f us)\n", gMeanUs[0] / gMeanUs[1], gMeanUs[0],
                gMeanUs[1]);
    fs::remove_all(disc);
    std::fflush(stdout);
    // As zyl leaves: the game's threads are still at work.
    std::_Exit(0);
}
