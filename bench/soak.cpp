// Soak: zyl's frame loop for 36,000 frames (ten minutes of play) on the
// virtual clock, on a demo disc made by the writers, with the peak memory of
// the process after each part. Three parts of 12,000 frames: the front end as
// zyl --headless runs it (call log off), the front end with the call log on,
// and the fatal disc-error screen with the call log on, where the game stays
// inside one frame of the main loop until the disc is back (there a frame is
// one iteration of the screen's loop).
// Usage: bench_soak [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "BenchChild.h"
#include "host/dvd/DVD.h"
#include "host/gx/GXHostLog.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"

namespace fs = std::filesystem;

namespace {

constexpr long kPartFrames = 12000;

// As in zyl: the game's reports, the memory manager's banner among them, wait
// for the options, which drop them.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

size_t gLogPeak = 0;  // most calls the log held at a retrace in the current part
bool GameAsksToExit() { return ExitTheGameFlag != 0; }
// Before each retrace the log holds the frame's calls.
void Retrace(u32) { gLogPeak = std::max(gLogPeak, GXHostCalls().size()); }

// The error screen draws in a loop of its own inside one frame of the main
// loop, waiting for no retrace, so on the virtual clock its time stands
// still. A watcher brings the disc back after `iterations` of its loop (each
// asks the drive for its status once).
std::atomic<bool> gDiscBack{false};
void BringTheDiscBackAfter(long iterations)
{
    const u32 start = DVDHostGetStatusPolls();
    while (DVDHostGetStatusPolls() - start < static_cast<u32>(iterations))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    DVDHostSetDriveStatus(DVD_STATE_END);
    gDiscBack = true;
}
bool DiscIsBack() { return gDiscBack; }

// Frames of the main loop until the disc, gone at once, is back.
void RunOnTheErrorScreen(long iterations, HostRunStats* stats)
{
    gDiscBack = false;
    DVDHostSetDriveStatus(DVD_STATE_FATAL_ERROR);
    std::thread watcher(BringTheDiscBackAfter, iterations);
    HostRunFrames(MainRunFrame, DiscIsBack, -1, stats);
    watcher.join();
}

// One line per part. The log peak is taken at retraces, which the error
// screen's loop never reaches; there the log's own bound holds it.
void Report(const char* part, long frames, double seconds, bool retraced = true)
{
    std::printf("%-34s %6ld frames %7.1f s wall  log peak %6s calls  peak RSS %6.1f MB  RSS %6.1f MB\n", part,
                frames, seconds, retraced ? std::to_string(gLogPeak).c_str() : "-", BenchStatusMB("VmHWM"),
                BenchStatusMB("VmRSS"));
    std::fflush(stdout);
    gLogPeak = 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string sources = argc > 1 ? argv[1] : "data/demo";
    const fs::path disc = fs::temp_directory_path() / ("zyl_soak_disc_" + std::to_string(getpid()));
    if (!BuildDemoDiscData(sources, disc.string())) {
        std::fprintf(stderr, "bench_soak: cannot build a disc from '%s'\n", sources.c_str());
        return 1;
    }
    const char* options[] = {"zyl", "--disc", disc.c_str(), "--headless"};
    HostOptions hostOptions;
    std::string error;
    if (!HostParseOptions(4, const_cast<char**>(options), "", &hostOptions, &error) ||
        !HostApplyOptions(hostOptions, &error)) {
        std::fprintf(stderr, "bench_soak: %s\n", error.c_str());
        return 1;
    }
    OSHostUseVirtualClock(true, OSSecondsToTicks(1000));
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto Seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    VISetPreRetraceCallback(Retrace);
    MainStartup(0, nullptr);
    Report("start-up", 0, Seconds());

    HostRunStats stats;
    start = Clock::now();
    HostRunFrames(MainRunFrame, GameAsksToExit, kPartFrames, &stats);
    Report("front end, call log off (zyl)", stats.frames, Seconds());

    GXHostSetRecording(true);  // bounded to one frame by the options
    start = Clock::now();
    HostRunFrames(MainRunFrame, GameAsksToExit, kPartFrames, &stats);
    Report("front end, call log on", stats.frames - kPartFrames, Seconds());

    // Two halves: a log that stays bounded leaves the peak where the first half put it.
    for (const char* part : {"fatal disc-error screen, 1st half", "fatal disc-error screen, 2nd half"}) {
        start = Clock::now();
        const long before = stats.frames;
        RunOnTheErrorScreen(kPartFrames / 2, &stats);
        Report(part, kPartFrames / 2, Seconds(), false);
        std::printf("  (its iterations ran inside %ld frames of the main loop)\n", stats.frames - before);
    }

    std::printf("game flow at the end: %s\n", GameFlowStateNames[TheGameFlowManager.GetState()]);
    fs::remove_all(disc);
    std::fflush(stdout);
    // As zyl leaves: the game's threads are still at work.
    std::_Exit(0);
}
