// One frame of the in-race world map: the demo disc's map package (written by
// the screen package writer) with its screen, the player's car, four police
// cars and a helicopter on it, updated as the world-map flow updates it every
// frame: cursor and input, the streamer's easing and texture window, the
// items placed, scaled and drawn, the contour and the prompts. The map pans
// and zooms throughout (a zoom target that moves away as it is reached).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "database/DALManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "lib/InGameScreenWriter.h"
#include "main/TimeManager.h"
#include "menus/worldmap/MapItem.h"
#include "menus/worldmap/UITrackMapStreamer.h"
#include "menus/worldmap/WorldMap.h"
#include "tests/support/EventQueues.h"
#include "tests/support/ScopedFEng.h"

namespace {

bool AddWorldMapPackage()
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/ingame-screens/WorldMapMain.json");
    std::stringstream text;
    text << in.rdbuf();
    fng::Package package;
    std::string bundle, error;
    if (!InGameScreenWriter::ParseScreenPackage(text.str(), package, bundle, error)) return false;
    ScopedFEng::AddPackage(fng::WritePackage(package));
    return true;
}

void AddMapItem(WorldMap* map, MapItem* item) { map->TheMapItems.AddTail(item); }

void BM_WorldMapScreenUpdate(benchmark::State& state)
{
    if (!gTheDALManager.mInited) gTheDALManager.Init();
    EnsureEventQueues();
    ScopedFEng feng;
    if (!AddWorldMapPackage()) {
        state.SkipWithError("the demo map package cannot be read");
        return;
    }
    feng->QueuePackagePush("WorldMapMain.fng", 0);
    feng.Frame();
    WorldMap* map = WorldMap::sInstance;
    if (map == nullptr) {
        state.SkipWithError("no map screen");
        return;
    }
    const char* package = "WorldMapMain.fng";
    for (int i = 0; i < 4; ++i) {
        bVector2 at(100.0f + 40.0f * static_cast<float>(i), 200.0f + 10.0f * static_cast<float>(i));
        char name[32];
        std::snprintf(name, sizeof(name), "MMICON_COPCAR_%d", i);
        AddMapItem(map, new CopItem(FE::Object::FindObject(package, FEHashUpper(name)), at, 30.0f, 0, WMIT_COP_CAR));
    }
    bVector2 heliAt(260.0f, 180.0f), carAt(300.0f, 260.0f);
    AddMapItem(map, new HeliItem(static_cast<FEImage*>(FE::Object::FindObject(package, 0x21390E47u)),
                                 FE::Object::FindObject(package, FEHashUpper("HELICOPTER_ICON_GROUP")), heliAt, 0.0f, 0));
    AddMapItem(map, new MapItem(WMIT_PLAYER_CAR, FE::Object::FindObject(package, FEHashUpper("PLAYERCARINDICATOR")), carAt,
                                90.0f, 0, nullptr));
    map->mZoomOntoFirstItem = false;
    TimeManager::RealTimeElapsed = Timer(1.0f / 60.0f).mOSTime;
    int frame = 0;
    for (auto _ : state) {
        // Keep the zoom and the pan easing, as they do while the player zooms.
        if (++frame % 30 == 0) map->Zoom(map->CurrentZoom == WMZ_CITY ? WMZ_EVENT : WMZ_CITY);
        map->UpdateScreen();
    }
    TimeManager::RealTimeElapsed = 0;
    state.counters["us_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
    feng->QueuePackagePop(0);
    feng.Frame();
}
BENCHMARK(BM_WorldMapScreenUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
