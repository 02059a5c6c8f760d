// The in-race HUD's frame for four players on one screen: four quad HUDs on
// the demo disc's HUD package (written by the HUD package writer), their
// elements updated with every element switched on, and beside it the whole
// frame as a circuit race asks for it (the mask worked out, its elements
// updated, the input read). The race has four players' cars and four AI cars
// and the players' style scores.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "database/DALManager.h"
#include "gameplay/RUrTheZone.h"
#include "lib/HudPackageWriter.h"
#include "menus/hud/FEngHud.h"
#include "tests/support/DataIdRace.h"
#include "tests/support/EventQueues.h"
#include "tests/support/RaceKinds.h"
#include "tests/support/ScopedFEng.h"
#include "tests/support/TestGameplayManager.h"

namespace {

constexpr int kPlayers = 4;
constexpr float kDt = 1.0f / 60.0f;

bool AddQuadPackages()
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/hud/HUD_SingleRace.json");
    std::stringstream text;
    text << in.rdbuf();
    fng::Package package;
    std::string error;
    if (!HudPackageWriter::ParseHudPackage(text.str(), package, error)) return false;
    for (int p = 0; p < kPlayers; ++p) {
        package.name = "HUD_QUAD_Player" + std::to_string(p + 1);
        ScopedFEng::AddPackage(fng::WritePackage(package));
    }
    return true;
}

struct QuadHuds {
    QuadHuds()
    {
        if (!gTheDALManager.mInited) gTheDALManager.Init();
        EnsureEventQueues();
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, kPlayers);
        gTheDALManager.SetInt(DALManager::kSplitScreen, 1);
        ok = AddQuadPackages();
        InstallTestGameplayManager();
        circuit = std::make_unique<RaceKinds::Kind>("circuit");
        GRaceStatus::fObj->mRaceParms = circuit->Parms();
        RUrTheZone::Init();
        for (int p = 0; p < kPlayers; ++p) {
            race.CarOf(p).mSpeed = 30.0f + static_cast<float>(p);
            huds[p] = new FEngHud(static_cast<ePlayerHudType>(PHT_QUAD1 + p),
                                  TheHudResourceManager.GetHudFengName(static_cast<ePlayerHudType>(PHT_QUAD1 + p)),
                                  &race.PlayerOf(p), p);
        }
        TheHudResourceManager.LoadingCompleteCallback();
        TheHudResourceManager.LoadingMinimapCompleteCallback();
    }
    ~QuadHuds()
    {
        for (FEngHud* hud : huds) hud->Release();
        FEngHud::ClearHudElements();
        EventSys::ClearQueues(-1);
        RUrTheZone::Shutdown();
        GRaceStatus::fObj->mRaceParms = nullptr;
    }
    DataIdRace::Race race{kPlayers, 2 * kPlayers};
    std::unique_ptr<RaceKinds::Kind> circuit;
    ScopedFEng feng;
    FEngHud* huds[kPlayers] = {};
    bool ok = false;
};

void BM_FourQuadHudsEveryElement(benchmark::State& state)
{
    QuadHuds quad;
    if (!quad.ok) {
        state.SkipWithError("the demo HUD package cannot be read");
        return;
    }
    for (FEngHud* hud : quad.huds) hud->SetHudFeatures(0xFFFFFFFFull);
    for (auto _ : state)
        for (int p = 0; p < kPlayers; ++p) quad.huds[p]->UpdateElements(&quad.race.PlayerOf(p), kDt);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_FourQuadHudsEveryElement)->Unit(benchmark::kMicrosecond);

void BM_FourQuadHudsFrame(benchmark::State& state)
{
    QuadHuds quad;
    if (!quad.ok) {
        state.SkipWithError("the demo HUD package cannot be read");
        return;
    }
    for (auto _ : state)
        for (int p = 0; p < kPlayers; ++p) quad.huds[p]->Update(&quad.race.PlayerOf(p), kDt);
}
BENCHMARK(BM_FourQuadHudsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
