// The whole game as a player meets it, timed stage by stage on 2 and on 8
// rasteriser workers, every frame drawn on the virtual clock:
//   front end: power-on through the warning and title screens, the save
//     question, the main menu and the quick-race screens (fe-to-race.txt)
//     to the frame the game flow leaves the front end;
//   race: the direct start's demo race (demo-race.txt) from the race's
//     first frame to its post-race flow;
//   results: the post-race flow's first 300 frames.
// Per stage, frames a second of wall time and the ratio of game time (1/60 s
// a frame) to wall time; per run, the process's peak resident size (goal:
// within 160 MiB) and the game's heaps (their high-water marks, against the
// console's 88 MiB); and the time from the program's start to the title
// screen (goal: 1 s) and from the front end's hand-over at the event's choice
// to the race's first frame (goal: 2 s). Native or emulated is said with the
// figures. Each run is a child of this program, so that each starts afresh.
// Usage: bench_whole_game [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchChild.h"
#include "core/memory/XAllocator.h"
#include "frontend/flows/FEBootFlowStateManager.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSArena.h"
#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/RaceResult.h"
#include "main/Startup.h"

namespace fs = std::filesystem;

namespace {

constexpr long kMaxFrames = 20000;
constexpr long kResultsFrames = 300;
constexpr double kDisplayRate = 60.0;
constexpr unsigned int kWorkerCounts[] = {2, 8};
constexpr double kTitleGoal = 1.0, kRaceLoadGoal = 2.0, kProcessGoalMiB = 160.0;
constexpr double kConsoleMiB = (OS_MEM1_SIZE + OS_MEM2_SIZE) / (1024.0 * 1024.0);

// As in zyl: the game's reports wait for the options, which drop them.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// The child's watch over its frames: a stage is its frames and its wall time.
struct Stage {
    long first = -1, last = -1;
    Clock::time_point start, end;
    void Enter(long frame) { first = frame, start = Clock::now(); }
    void Leave(long frame) { last = frame, end = Clock::now(); }
    bool Open() const { return first >= 0 && last < 0; }
};
struct Watch {
    bool frontEndRun = false;
    long frames = 0;
    Clock::time_point begin;
    Stage stage;          // the front end's, or the race's
    Stage results;
    long titleFrame = -1, raceFrame = -1;
    Clock::time_point title, handOver, race;
};
Watch sWatch;

void NoteBootState(const FEStateManager& flow, int state)
{
    using Boot = FEBootFlowStateManager;
    if (sWatch.titleFrame < 0 && dynamic_cast<const Boot*>(&flow) != nullptr && state == Boot::BOOT_STATE_TITLE_SHOWN) {
        sWatch.titleFrame = sWatch.frames;
        sWatch.title = Clock::now();
    }
}

void WatchedFrame()
{
    MainRunFrame();
    const long frame = ++sWatch.frames;
    const int state = TheGameFlowManager.GetState();
    if (sWatch.frontEndRun) {
        if (sWatch.stage.Open() && state != GAMEFLOW_STATE_IN_FRONTEND && state != GAMEFLOW_STATE_LOADING_FRONTEND) {
            sWatch.stage.Leave(frame);
            sWatch.handOver = sWatch.stage.end;
        }
    } else if (sWatch.stage.first < 0 && state == GAMEFLOW_STATE_RACING) {
        sWatch.stage.Enter(frame);
    } else if (sWatch.stage.Open() && RaceResultPostRaceFlowEntered()) {
        sWatch.stage.Leave(frame);
        sWatch.results.Enter(frame);
    } else if (sWatch.results.Open() && frame >= sWatch.results.first + kResultsFrames) {
        sWatch.results.Leave(frame);
    }
    if (sWatch.raceFrame < 0 && state == GAMEFLOW_STATE_RACING && sWatch.frontEndRun) {
        sWatch.raceFrame = frame;
        sWatch.race = Clock::now();
    }
}

bool RunDone()
{
    return sWatch.frontEndRun ? sWatch.raceFrame >= 0 : sWatch.results.last >= 0;
}

// The game's heaps: their count, sizes and high-water marks added up, in MiB.
void HeapFigures(unsigned* count, double* size, double* highWater)
{
    const xcore::XAllocator& memory = xcore::XAllocator::Get();
    *count = memory.GetNumHeaps();
    *size = *highWater = 0;
    for (u32 i = 0; i < *count; ++i) {
        *size += memory.GetHeapSize(i) / (1024.0 * 1024.0);
        *highWater += memory.GetHeapHighWaterSize(i) / (1024.0 * 1024.0);
    }
}

// One run, in this process (a child): "fe" walks the front end, "race" the
// direct start's race and its results. Prints one line of figures.
int Run(const std::string& mode, const std::string& disc, const std::string& dir, const std::string& input,
        const std::string& workers)
{
    sWatch.begin = Clock::now();
    sWatch.frontEndRun = mode == "fe";
    const std::string save = dir + "/save", out = dir + "/out";
    std::vector<const char*> args = {"zyl",    "--disc",          disc.c_str(), "--save",  save.c_str(),
                                     "--out",  out.c_str(),       "--virtual-clock", "--input", input.c_str(),
                                     "--raster-workers", workers.c_str()};
    if (!sWatch.frontEndRun) args.push_back("--skip-fe");
    HostOptions options;
    std::string error;
    if (!HostParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), "", &options, &error) ||
        !HostApplyOptions(options, &error)) {
        std::fprintf(stderr, "bench_whole_game: %s\n", error.c_str());
        return 1;
    }
    SkipFE = sWatch.frontEndRun ? 0 : 1;
    if (sWatch.frontEndRun) {
        FEStateManager::sStateChangeHook = NoteBootState;
        sWatch.stage.Enter(0);
    }
    MainStartup(0, nullptr);
    if (!sWatch.frontEndRun) RaceResultListen();
    HostRunStats stats;
    HostRunFrames(WatchedFrame, RunDone, kMaxFrames, &stats);
    if (!RunDone() || (sWatch.frontEndRun && (sWatch.titleFrame < 0 || sWatch.stage.last < 0))) {
        std::fprintf(stderr, "bench_whole_game: the %s run did not get through (%ld frames)\n", mode.c_str(),
                     sWatch.frames);
        return 1;
    }
    unsigned heaps = 0;
    double heapSize = 0, heapHigh = 0;
    HeapFigures(&heaps, &heapSize, &heapHigh);
    const Stage& s = sWatch.stage;
    const Stage& r = sWatch.results;
    std::printf("figures %ld %.6f %ld %.6f %.6f %.6f %.3f %u %.3f %.3f\n", s.last - s.first, Seconds(s.start, s.end),
                sWatch.frontEndRun ? 0 : r.last - r.first, sWatch.frontEndRun ? 0.0 : Seconds(r.start, r.end),
                sWatch.frontEndRun ? Seconds(sWatch.begin, sWatch.title) : 0.0,
                sWatch.frontEndRun ? Seconds(sWatch.handOver, sWatch.race) : 0.0, BenchStatusMB("VmHWM"), heaps,
                heapSize, heapHigh);
    return 0;
}

struct Figures {
    long frames = 0, resultsFrames = 0;
    double wall = 0, resultsWall = 0, title = 0, raceLoad = 0, peak = 0, heapSize = 0, heapHigh = 0;
    unsigned heaps = 0;
};

bool Child(const fs::path& root, const std::string& sources, const char* mode, unsigned workers, Figures* f)
{
    const std::string n = std::to_string(workers);
    const fs::path dir = root / (std::string(mode) + n);
    fs::create_directories(dir);
    const std::string input = sources + (std::strcmp(mode, "fe") == 0 ? "/input/fe-to-race.txt" : "/input/demo-race.txt");
    const std::string command =
        BenchSelfCommand() + " --run " + mode + " " + (root / "disc").string() + " " + dir.string() + " " + input + " " + n;
    std::string text;
    const bool ran = BenchRunChild(command, dir / "stdout.txt", &text);
    const size_t at = text.find("figures ");
    if (!ran || at == std::string::npos ||
        std::sscanf(text.c_str() + at, "figures %ld %lf %ld %lf %lf %lf %lf %u %lf %lf", &f->frames, &f->wall,
                    &f->resultsFrames, &f->resultsWall, &f->title, &f->raceLoad, &f->peak, &f->heaps, &f->heapSize,
                    &f->heapHigh) != 10) {
        std::fprintf(stderr, "bench_whole_game: the %s run with %u workers failed\n%s", mode, workers, text.c_str());
        return false;
    }
    return true;
}

void PrintStage(const char* kind, unsigned workers, const char* stage, long frames, double wall)
{
    const double fps = frames / wall;
    std::printf("whole_game (%s, %u raster worker%s): %-9s %5ld frames in %6.2f s: %5.1f frames/s, %.2f x real time\n",
                kind, workers, workers == 1 ? "" : "s", stage, frames, wall, fps, fps / kDisplayRate);
}

void PrintMemory(const char* kind, unsigned workers, const char* run, const Figures& f)
{
    std::printf("whole_game (%s, %u raster worker%s): %s run: peak resident %.1f MiB (goal %.0f); %u heaps of %.1f MiB, "
                "high-water marks %.1f MiB of the console's %.0f\n",
                kind, workers, workers == 1 ? "" : "s", run, f.peak, kProcessGoalMiB, f.heaps, f.heapSize, f.heapHigh,
                kConsoleMiB);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--run") == 0) {
        BenchLeaveChild(Run(argv[2], argv[3], argv[4], argv[5], argv[6]));
    }
    OSHostSetReportMode(OS_HOST_REPORT_QUIET);
    std::string sources;
    fs::path root;
    if (!BenchStartDemo("bench_whole_game", argc, argv, &sources, &root)) return 1;
    const char* kind = BenchRunKind();
    for (unsigned workers : kWorkerCounts) {
        Figures fe, race;
        if (!Child(root, sources, "fe", workers, &fe) || !Child(root, sources, "race", workers, &race)) {
            fs::remove_all(root);
            return 1;
        }
        PrintStage(kind, workers, "front end", fe.frames, fe.wall);
        PrintStage(kind, workers, "race", race.frames, race.wall);
        PrintStage(kind, workers, "results", race.resultsFrames, race.resultsWall);
        std::printf("whole_game (%s, %u raster worker%s): start to the title screen %.3f s (goal %.0f s); the event's "
                    "choice to the race's first frame %.3f s (goal %.0f s)\n",
                    kind, workers, workers == 1 ? "" : "s", fe.title, kTitleGoal, fe.raceLoad, kRaceLoadGoal);
        PrintMemory(kind, workers, "front end", fe);
        PrintMemory(kind, workers, "race", race);
        std::fflush(stdout);
    }
    fs::remove_all(root);
    return 0;
}
