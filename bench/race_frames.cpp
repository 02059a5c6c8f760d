// Frames of the demo race: zyl's frame loop on the virtual clock, started
// directly into the race on a demo disc made by the writers. Milliseconds per
// frame, mean and worst over 1,000 racing frames, and the same over 1,000
// frames of the front end the race leaves for, measured in the same run (the
// ratio is the figure to compare across machines).
// Usage: bench_race_frames [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "host/dvd/DVD.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/RaceSummary.h"
#include "main/Startup.h"

namespace fs = std::filesystem;

namespace {

constexpr long kFrames = 1000;
constexpr long kMaxLoadFrames = 5000;

// As in zyl: the game's reports wait for the options, which drop them.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

int gWanted = GAMEFLOW_STATE_RACING;
bool Reached() { return TheGameFlowManager.GetState() == gWanted; }

bool RunUntil(int state)
{
    gWanted = state;
    HostRunStats stats;
    HostRunFrames(MainRunFrame, Reached, kMaxLoadFrames, &stats);
    return Reached();
}

// Wall time per frame: the virtual clock would give every frame one retrace.
struct Figures {
    double meanMs = 0.0, worstMs = 0.0;
};

Figures Measure(const char* part)
{
    using Clock = std::chrono::steady_clock;
    Figures f;
    double total = 0.0;
    for (long i = 0; i < kFrames; ++i) {
        const Clock::time_point start = Clock::now();
        MainRunFrame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        f.worstMs = std::max(f.worstMs, ms);
    }
    f.meanMs = total / kFrames;
    std::printf("%-10s %5ld frames  mean %7.3f ms  worst %7.3f ms\n", part, kFrames, f.meanMs, f.worstMs);
    std::fflush(stdout);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string sources = argc > 1 ? argv[1] : "data/demo";
    const fs::path disc = fs::temp_directory_path() / ("zyl_race_disc_" + std::to_string(getpid()));
    if (!BuildDemoDiscData(sources, disc.string())) {
        std::fprintf(stderr, "bench_race_frames: cannot build a disc from '%s'\n", sources.c_str());
        return 1;
    }
    const char* options[] = {"zyl", "--disc", disc.c_str(), "--skip-fe", "--headless"};
    HostOptions hostOptions;
    std::string error;
    if (!HostParseOptions(5, const_cast<char**>(options), "", &hostOptions, &error) ||
        !HostApplyOptions(hostOptions, &error)) {
        std::fprintf(stderr, "bench_race_frames: %s\n", error.c_str());
        return 1;
    }
    OSHostUseVirtualClock(true, OSSecondsToTicks(1000));
    SkipFE = 1;
    MainStartup(0, nullptr);
    if (!RunUntil(GAMEFLOW_STATE_RACING)) {
        std::fprintf(stderr, "bench_race_frames: the race did not start\n");
        std::_Exit(1);
    }
    const Figures race = Measure("race");
    const RaceSummary car = GetRaceSummary();
    std::printf("           car at (%.3f, %.3f, %.3f), %s\n", car.position.x, car.position.y, car.position.z,
                car.sleeping ? "asleep" : "awake");

    // The race leaves for the front end; its race status holds the race's parameters meanwhile.
    static GRaceParameters parameters(0, nullptr);
    if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->mRaceParms = &parameters;
    TheGameFlowManager.UnloadTrack();
    if (!RunUntil(GAMEFLOW_STATE_IN_FRONTEND)) {
        std::fprintf(stderr, "bench_race_frames: the front end did not come up\n");
        std::_Exit(1);
    }
    const Figures frontEnd = Measure("front end");
    if (frontEnd.meanMs > 0.0)
        std::printf("race frame / front-end frame: mean %.2f, worst %.2f\n", race.meanMs / frontEnd.meanMs,
                    race.worstMs / frontEnd.worstMs);
    fs::remove_all(disc);
    std::fflush(stdout);
    // As zyl leaves: the game's threads are still at work.
    std::_Exit(0);
}
