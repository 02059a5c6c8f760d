// The demo race as a player sees it, timed: zyl's frame loop with zyl's own
// options (--skip-fe --virtual-clock --input with the demo input,
// --screenshot, --raster-workers N) from start-up to ten seconds of racing,
// every frame drawn, once with two rasteriser workers and once with eight
// (the goals: 30 and 60 frames a second).
// Each run is a child of this program, so that each starts the game afresh.
// It reports the frames drawn a second of wall time from the race's first
// frame to the end of the window, against the 60 a second of the display,
// and the race's load time, wall clock from the region's load to the race's
// first frame, against 2 s, and the time from the region's load to the frame
// on which the car loader has every racer's car loaded (`IsLoaded` of each
// car's render connection), against the same 2 s; and whether it ran native
// or emulated. The two
// runs must end alike (the player's car in the same place, the same
// screenshot): otherwise it stops with an error.
// Usage: bench_race_rendered [--quads] [DEMO_SOURCES] (default data/demo, as
// `make bench` runs it). --quads draws every pixel in quads, the rows of
// eight turned off, to set the two against each other in one build.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchChild.h"
#include "cars/CarLoader.h"
#include "cars/RideInfo.h"
#include "cars/VehicleRenderConn.h"
#include "gameplay/GRaceStatus.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRasterInternal.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/RaceSummary.h"
#include "main/Startup.h"

namespace fs = std::filesystem;

namespace {

// The window ends this many frames after the race clock starts.
constexpr long kRacingFrames = 10 * 60;
constexpr long kMaxFrames = 5000;
constexpr double kDisplayRate = 60.0;
constexpr double kLoadBudgetSeconds = 2.0;
constexpr unsigned int kWorkerCounts[] = {2, 8};
// Frames a second each run is to hold: half the display's with two workers.
constexpr double kGoals[] = {30.0, 60.0};

// As in zyl: the game's reports wait for the options, which drop them.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

using Clock = std::chrono::steady_clock;

// The child's watch over its frames.
struct Watch {
    long frames = 0;
    long regionFrame = -1, raceFrame = -1, startFrame = -1;  // the region's load, the race's first frame, the racing's
    long carsFrame = -1;                                     // every racer's car loaded
    Clock::time_point regionLoad, race, cars, end;
    bool regionLoadSeen = false;
};
Watch sWatch;

// Every racer has a car whose render connection's car the loader holds whole.
bool EveryCarLoaded()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() == 0) return false;
    int loaded = 0;
    for (int i = 0; i < VehicleRenderConn::kMaxConns; ++i) {
        VehicleRenderConn* conn = VehicleRenderConn::GetConn(i);
        if (conn == nullptr || conn->mRideInfo == nullptr) continue;
        if (!TheCarLoader.IsLoaded(conn->mRideInfo->mMyCarLoaderHandle)) return false;
        ++loaded;
    }
    return loaded >= race->GetNumRacers();
}

void Note(long frame)
{
    const int state = TheGameFlowManager.GetState();
    if (!sWatch.regionLoadSeen && state == GAMEFLOW_STATE_LOADING_REGION) {
        sWatch.regionLoadSeen = true;
        sWatch.regionFrame = frame;
        sWatch.regionLoad = Clock::now();
    }
    if (sWatch.raceFrame < 0 && state == GAMEFLOW_STATE_RACING) {
        sWatch.raceFrame = frame;
        sWatch.race = Clock::now();
    }
    if (sWatch.startFrame < 0 && GetRaceSummary().raceClockRunning) sWatch.startFrame = frame;
    if (sWatch.regionLoadSeen && sWatch.carsFrame < 0 && EveryCarLoaded()) {
        sWatch.carsFrame = frame;
        sWatch.cars = Clock::now();
    }
}

void WatchedFrame()
{
    MainRunFrame();
    Note(++sWatch.frames);
    sWatch.end = Clock::now();
}

bool WindowDone() { return sWatch.startFrame >= 0 && sWatch.frames >= sWatch.startFrame + kRacingFrames; }

// One run, in this process (a child): prints one line of figures and where
// the player's car ended.
int Run(const std::string& disc, const std::string& out, const std::string& input, const std::string& shot,
        const std::string& workers, bool quads)
{
    GXRasterSetSpans(!quads);
    const char* args[] = {"zyl",      "--disc",     disc.c_str(),   "--out",        out.c_str(),
                          "--skip-fe", "--virtual-clock", "--input", input.c_str(), "--screenshot",
                          shot.c_str(), "--raster-workers", workers.c_str()};
    HostOptions options;
    std::string error;
    if (!HostParseOptions(13, const_cast<char**>(args), "", &options, &error) || !HostApplyOptions(options, &error)) {
        std::fprintf(stderr, "bench_race_rendered: %s\n", error.c_str());
        return 1;
    }
    SkipFE = 1;
    MainStartup(0, nullptr);
    Note(0);  // the region may start loading inside start-up
    HostRunStats stats;
    if (!HostRunFrames(WatchedFrame, WindowDone, kMaxFrames, &stats) || !WindowDone() || !sWatch.regionLoadSeen ||
        sWatch.carsFrame < 0) {
        std::fprintf(stderr, "bench_race_rendered: the window was not run (%ld frames)\n", sWatch.frames);
        return 1;
    }
    const double load = std::chrono::duration<double>(sWatch.race - sWatch.regionLoad).count();
    const double cars = std::chrono::duration<double>(sWatch.cars - sWatch.regionLoad).count();
    const double window = std::chrono::duration<double>(sWatch.end - sWatch.race).count();
    const long drawn = sWatch.frames - sWatch.raceFrame;
    const RaceSummary car = GetRaceSummary();
    std::printf("figures %ld %.6f %.6f %ld %ld %ld %.6f %ld\n", drawn, window, load, sWatch.regionFrame, sWatch.raceFrame,
                sWatch.startFrame, cars, sWatch.carsFrame);
    std::printf("car (%.9g, %.9g, %.9g), speed %.9g\n", car.position.x, car.position.y, car.position.z, car.speed);
    return 0;
}

struct Figures {
    long drawn = 0, regionFrame = 0, raceFrame = 0, startFrame = 0, carsFrame = 0;
    double window = 0, load = 0, cars = 0;
    std::string car;  // the line of where the player's car ended
};

// The child run with `workers` raster workers, through build/run32 as make bench starts this program.
bool Child(const fs::path& root, const std::string& sources, unsigned int workers, bool quads, Figures* f)
{
    const std::string n = std::to_string(workers);
    const std::string command = BenchSelfCommand() + " --run " + (root / "disc").string() + " " +
                                (root / ("out" + n)).string() + " " + sources + "/input/demo-race.txt " +
                                (root / ("shot" + n + ".png")).string() + " " + n + (quads ? " quads" : "");
    std::string text;
    const bool ran = BenchRunChild(command, root / ("stdout" + n + ".txt"), &text);
    const size_t at = text.find("figures "), car = text.find("car (");
    if (!ran || at == std::string::npos || car == std::string::npos ||
        std::sscanf(text.c_str() + at, "figures %ld %lf %lf %ld %ld %ld %lf %ld", &f->drawn, &f->window, &f->load,
                    &f->regionFrame, &f->raceFrame, &f->startFrame, &f->cars, &f->carsFrame) != 8) {
        std::fprintf(stderr, "bench_race_rendered: the run with %u workers failed\n%s", workers, text.c_str());
        return false;
    }
    f->car = text.substr(car, text.find('\n', car) - car);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 7 || argc == 8) && std::strcmp(argv[1], "--run") == 0) {
        BenchLeaveChild(Run(argv[2], argv[3], argv[4], argv[5], argv[6], argc == 8));
    }
    OSHostSetReportMode(OS_HOST_REPORT_QUIET);
    const bool quads = argc > 1 && std::strcmp(argv[1], "--quads") == 0;
    if (quads) --argc, ++argv;
    std::string sources;
    fs::path root;
    if (!BenchStartDemo("bench_race_rendered", argc, argv, &sources, &root)) return 1;
    const std::string kindText = std::string(BenchRunKind()) + (quads ? ", quads only" : "");
    const char* kind = kindText.c_str();
    Figures figures[std::size(kWorkerCounts)];
    for (size_t i = 0; i < std::size(kWorkerCounts); ++i) {
        if (!Child(root, sources, kWorkerCounts[i], quads, &figures[i])) {
            fs::remove_all(root);
            return 1;
        }
        const Figures& f = figures[i];
        const double fps = f.drawn / f.window;
        std::printf("race_rendered (%s, %u raster worker%s): %ld frames drawn in %.2f s from the race's first frame "
                    "(frame %ld) to 10 s of racing: %.1f frames/s, %.0f %% of the goal of %.0f (the display's %.0f); race load (frames %ld "
                    "to %ld) %.3f s, %.0f %% of its %.0f s budget\n",
                    kind, kWorkerCounts[i], kWorkerCounts[i] == 1 ? "" : "s", f.drawn,
                    f.window, f.raceFrame, fps, 100.0 * fps / kGoals[i], kGoals[i], kDisplayRate, f.regionFrame, f.raceFrame, f.load,
                    100.0 * f.load / kLoadBudgetSeconds, kLoadBudgetSeconds);
        std::printf("race_rendered (%s, %u raster worker%s): every car loaded (frame %ld) %.3f s after the region's "
                    "load began, %.0f %% of the %.0f s budget\n",
                    kind, kWorkerCounts[i], kWorkerCounts[i] == 1 ? "" : "s", f.carsFrame,
                    f.cars, 100.0 * f.cars / kLoadBudgetSeconds, kLoadBudgetSeconds);
        std::fflush(stdout);
    }
    // The two runs end alike: same frames, the car in the same place, the same picture.
    std::vector<u8> shots[2];
    u32 width[2] = {}, height[2] = {};
    bool alike = figures[0].car == figures[1].car && figures[0].startFrame == figures[1].startFrame;
    for (int i = 0; i < 2; ++i) {
        const fs::path shot = root / ("shot" + std::to_string(kWorkerCounts[i]) + ".png");
        alike = GXHostReadPng(shot.c_str(), &shots[i], &width[i], &height[i]) && alike;
    }
    alike = alike && shots[0] == shots[1] && !shots[0].empty();
    fs::remove_all(root);
    if (!alike) {
        std::fprintf(stderr, "bench_race_rendered: the runs with 2 and 8 workers ended differently:\n  %s\n  %s\n",
                     figures[0].car.c_str(), figures[1].car.c_str());
        return 1;
    }
    std::printf("race_rendered: both runs ended alike: %s, the same %u x %u screenshot\n", figures[0].car.c_str(),
                width[0], height[0]);
    return 0;
}
