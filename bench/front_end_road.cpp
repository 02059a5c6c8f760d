// The front end's road to the demo race (the input script fe-to-race.txt on
// an empty save folder, on the virtual clock, headless but for the menu's
// frames): the wall time from power-on to the main menu's first idle frame;
// a frame of the main menu (the main loop's frame, in which the front-end
// manager's Update and Render run, and the rasteriser drawing it on 8
// workers) against the 16.7 ms of a 60 Hz frame; and the frames and wall time
// from "StartGame" to the race (GAMEFLOW_STATE_RACING) against the 2 s load goal.
// Usage: bench_front_end_road [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/flows/FEFytMainStateManager.h"
#include "host/gx/GX.h"
#include "host/gx/GXRaster.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Menu = FEFytMainStateManager;

constexpr long kMaxFrames = 4000;
// The menu's frames timed: the script's first press on the menu comes 39
// frames after it goes idle.
constexpr long kMenuFrames = 30;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kLoadGoalSeconds = 2.0;

// As in zyl: the game's reports wait for the options, which drop them.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

HostRunStats gStats;
long gGoToGameFrame = -1;
bool MenuIdle() { return Menu::spInstance != nullptr && Menu::spInstance->mCurState == Menu::MAIN_STATE_IDLE; }
bool GoingToGame() { return Menu::spInstance != nullptr && Menu::spInstance->mCurState == Menu::MAIN_STATE_GO_TO_GAME; }
bool Racing() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING; }

void NoteGoToGame(const FEStateManager& flow, int state)
{
    if (gGoToGameFrame < 0 && dynamic_cast<const Menu*>(&flow) != nullptr && state == Menu::MAIN_STATE_GO_TO_GAME)
        gGoToGameFrame = gStats.frames;
}

// A main-loop frame, finished: the rasteriser has drawn what it was given.
void DrawnFrame()
{
    MainRunFrame();
    GXDrawDone();
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string sources = argc > 1 ? argv[1] : ZYL_DEMO_DATA_DIR;
    const fs::path root = fs::temp_directory_path() / ("zyl_fe_road_" + std::to_string(getpid()));
    const fs::path disc = root / "disc", save = root / "save", out = root / "out";
    if (!BuildDemoDiscData(sources, disc.string())) {
        std::fprintf(stderr, "bench_front_end_road: cannot build a disc from '%s'\n", sources.c_str());
        return 1;
    }
    const std::string input = sources + "/input/fe-to-race.txt";
    const char* options[] = {"zyl",           "--disc",   disc.c_str(), "--save",          save.c_str(),
                             "--out",         out.c_str(), "--virtual-clock", "--headless", "--input",
                             input.c_str(),   "--raster-workers", "8"};
    HostOptions hostOptions;
    std::string error;
    if (!HostParseOptions(13, const_cast<char**>(options), "", &hostOptions, &error) ||
        !HostApplyOptions(hostOptions, &error)) {
        std::fprintf(stderr, "bench_front_end_road: %s\n", error.c_str());
        return 1;
    }
    FEStateManager::sStateChangeHook = NoteGoToGame;

    const auto boot = Clock::now();
    MainStartup(0, nullptr);
    HostRunFrames(MainRunFrame, MenuIdle, kMaxFrames, &gStats);
    const double bootSeconds = Seconds(boot);
    const long bootFrames = gStats.frames;
    if (!MenuIdle()) {
        std::fprintf(stderr, "bench_front_end_road: no main menu after %ld frames\n", gStats.frames);
        std::_Exit(1);
    }

    // The menu drawn every frame.
    GXHostSetHeadless(false);
    double totalMs = 0.0, worstMs = 0.0;
    for (long i = 0; i < kMenuFrames; ++i) {
        const auto start = Clock::now();
        HostRunFrames(DrawnFrame, [] { return false; }, 1, &gStats);
        const double ms = Seconds(start) * 1000.0;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    GXHostSetHeadless(true);

    HostRunFrames(MainRunFrame, GoingToGame, kMaxFrames, &gStats);
    const auto start = Clock::now();
    const long startFrame = gGoToGameFrame >= 0 ? gGoToGameFrame : gStats.frames;
    HostRunFrames(MainRunFrame, Racing, kMaxFrames, &gStats);
    const double loadSeconds = Seconds(start);
    if (!Racing()) {
        std::fprintf(stderr, "bench_front_end_road: the race did not start\n");
        std::_Exit(1);
    }
    std::printf("power-on to the main menu: %.2f s wall, %ld frames (the save's creation among them)\n", bootSeconds,
                bootFrames);
    std::printf("main-menu frame (8 raster workers): mean %.2f ms, worst %.2f ms over %ld frames, budget %.1f ms\n",
                totalMs / kMenuFrames, worstMs, kMenuFrames, kFrameBudgetMs);
    std::printf("StartGame to racing: %ld frames, %.2f s wall, goal %.1f s\n", gStats.frames - startFrame, loadSeconds,
                kLoadGoalSeconds);
    FEStateManager::sStateChangeHook = nullptr;
    fs::remove_all(root);
    std::fflush(stdout);
    // As zyl leaves: the game's threads are still at work.
    std::_Exit(0);
}
