// The data reads of one player's HUD frame, through the data-access layer,
// against a race of four racers: speed, rpm, gear, staging, powersliding,
// race time, lap time, best lap, place, lap, laps, racers, event type and
// speed units. Per call and per frame for four players (each player's ids
// read once a frame). The race has no race record, as in free roam; the
// profiles, race database and race status are in place.
#include <benchmark/benchmark.h>

#include "database/DALManager.h"
#include "tests/support/DataIdRace.h"

namespace {

struct Read {
    int id;
    bool isFloat;
};
constexpr Read kHudFrame[] = {{2000, true},  {2002, true},  {2026, false}, {2030, false}, {2054, false},
                              {1007, true},  {1016, true},  {1023, true},  {1038, false}, {1040, false},
                              {3005, false}, {3007, false}, {3010, false}, {5045, false}};
constexpr int kReadsPerPlayer = sizeof(kHudFrame) / sizeof(kHudFrame[0]);
constexpr int kPlayers = 4;

void ReadPlayer(int player)
{
    for (const Read& r : kHudFrame) {
        // Racer and vehicle ids take the player, the others their own first argument.
        const int p1 = r.id < 3000 ? player : -1;
        if (r.isFloat) {
            float f = 0.0f;
            benchmark::DoNotOptimize(gTheDALManager.GetFloat(r.id, f, p1));
            benchmark::DoNotOptimize(f);
        } else {
            int v = 0;
            benchmark::DoNotOptimize(gTheDALManager.GetInt(r.id, v, p1));
            benchmark::DoNotOptimize(v);
        }
    }
}

void Setup()
{
    if (!gTheDALManager.mInited) gTheDALManager.Init();
}

void BM_HudIdsPerCall(benchmark::State& state)
{
    Setup();
    DataIdRace::Race race(kPlayers, kPlayers);
    for (auto _ : state) ReadPlayer(0);
    state.SetItemsProcessed(state.iterations() * kReadsPerPlayer);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kReadsPerPlayer,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HudIdsPerCall)->Unit(benchmark::kNanosecond);

void BM_HudFrameFourPlayers(benchmark::State& state)
{
    Setup();
    DataIdRace::Race race(kPlayers, kPlayers);
    for (auto _ : state)
        for (int player = 0; player < kPlayers; ++player) ReadPlayer(player);
}
BENCHMARK(BM_HudFrameFourPlayers)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
