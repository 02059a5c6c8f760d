// The world's share of a race frame: the demo track seen from the start line
// during the countdown (the disc built from data/demo, the race started as
// zyl --skip-fe --virtual-clock starts it). Each iteration culls the scenery
// for the player's view, submits it and the sky dome, and draws the world,
// road and sky layers: on the recorder alone (the processor's side;
// argument 0) and on the rasteriser at 640 x 480 with 1, 2 and 8 workers. The
// budget of the world's layers is 5.5 ms a frame; the counter "budget_pct"
// gives the share of it taken. The second argument 0 draws every pixel in
// quads (the rows of eight off), to set the two paths against each other.
#include <benchmark/benchmark.h>

#include "BenchBudget.h"
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXRasterInternal.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "render/DisplayFrame.h"
#include "render/SkyDome.h"
#include "render/View.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "world/SceneryCulling.h"

namespace {

constexpr double kWorldBudgetMs = 5.5;
// A frame of the countdown: this many frames into the race (the track
// streamed in, the cars on the grid). The race's first frame comes after a
// load whose length is the loader's, so the count starts there.
constexpr long kCountdownFrames = 10;
constexpr long kMaxFrames = 2000;

long sFrames = 0, sRaceFrame = -1;
bool CountdownReached() { return sRaceFrame >= 0 && sFrames >= sRaceFrame + kCountdownFrames; }
void Frame()
{
    MainRunFrame();
    ++sFrames;
    if (sRaceFrame < 0 && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) sRaceFrame = sFrames;
}

// Once for the run: the disc, start-up and the race up to the countdown.
bool StartRace()
{
    static int started = -1;
    if (started >= 0) return started == 1;
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("bench_world_frame_" + std::to_string(getpid()));
    // The disc and the run's files go when the program ends.
    static const struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code error;
            fs::remove_all(path, error);
        }
    } folder{root};
    started = 0;
    if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string())) return false;
    HostOptions options;
    options.discDir = (root / "disc").string();
    options.outDir = (root / "out").string();
    options.inputScript = std::string(ZYL_DEMO_DATA_DIR) + "/input/demo-race.txt";
    options.headless = true;
    std::string error;
    if (!HostApplyOptions(options, &error)) return false;
    OSHostUseVirtualClock(true);
    SkipFE = 1;
    MainStartup(0, nullptr);
    HostRunStats stats;
    HostRunFrames(Frame, CountdownReached, kMaxFrames, &stats);
    started = CountdownReached() && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING ? 1 : 0;
    return started == 1;
}

// Submission and the three layers for the first player's view.
void WorldFrame(View* view)
{
    using namespace Rendering;
    LayerManager::update();
    GrandSceneryCullInfo cull;
    cull.SetupSceneryCullInfo(view, 0);
    cull.DoCulling();
    cull.StuffScenery(view, 0x20);
    eRenderSky(view);
    LayerManager::get(LAYER_WORLD)->render();
    LayerManager::get(LAYER_ROAD)->render();
    LayerManager::get(LAYER_SKY)->render();
    GXDrawDone();
    u32 pixel = 0;
    GXPeekARGB(320, 240, &pixel);  // waits for the workers
    benchmark::DoNotOptimize(pixel);
}

void BM_WorldFrame(benchmark::State& state)
{
    if (!StartRace()) {
        state.SkipWithError("the demo race did not reach its countdown");
        return;
    }
    const long workers = state.range(0);
    GXHostSetHeadless(false);
    GXHostBackEnd* before = GXHostSetBackEnd(workers == 0 ? nullptr : GXHostRasteriser());
    if (workers > 0) GXHostSetRasterWorkers(u32(workers));
    GXRasterSetSpans(state.range(1) != 0);
    if (state.range(1) == 0) state.SetLabel("quads only");
    View* view = View::Get(EVIEW_PLAYER1);
    WorldFrame(view);  // untimed: textures decoded, workers started
    const BenchBudgetStart budgetStart = BenchBudgetClock();
    for (auto _ : state) {
        WorldFrame(view);
        GXHostClearLog();
    }
    BenchReportBudget(state, budgetStart, kWorldBudgetMs);
    GXHostSetBackEnd(before);
    GXHostSetHeadless(true);
    GXRasterSetSpans(true);
    using namespace Rendering;
    state.counters["packets"] = double(LayerManager::get<LayerWorld>(LAYER_WORLD)->packetCount(0) +
                                       LayerManager::get<LayerRoad>(LAYER_ROAD)->packetCount(0) +
                                       LayerManager::get<LayerSky>(LAYER_SKY)->packetCount(0));
}
// (workers, 0 quads only or 1 rows too)
BENCHMARK(BM_WorldFrame)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({8, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({8, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
