// Cost of one full road search from a point of a lattice of roads (about
// 100 segments within reach, at most 32 walks and 10 ends scored), and of
// one refresh of a driver's race-distance navigator with its distance.
#include <benchmark/benchmark.h>

#include "RoadMap.h"
#include "ai/AIRaceDistance.h"
#include "ai/AIRoadWalker.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

void BM_FullRoadSearch(benchmark::State& state)
{
    RoadMap map(RoadLattice());
    int walks = 0, ends = 0;
    for (auto _ : state) {
        road_walker walker(false);
        benchmark::DoNotOptimize(walker.walk_road({101.0f, 0, 99.0f}, {1, 0, 0.2f}, 20.0f, 90.0f, -1, 0));
        walks = walker.numwalkallpaths;
        ends = walker.numevaluates;
    }
    state.counters["walks"] = walks;
    state.counters["ends"] = ends;
}
BENCHMARK(BM_FullRoadSearch);

void BM_RaceDistanceRefresh(benchmark::State& state)
{
    RoadMap map(RoadLattice());
    WRoadNav nav;
    nav.bRaceFilter = true;
    nav.SetCookieTrail(true);
    float d = 0.0f;
    for (auto _ : state) {
        nav.fSlowInitAtPointUpdate = true;
        nav.InitAtPoint({101.0f, 0, 99.0f}, {1, 0, 0.2f}, false, 1.0f, 0, kSegNoRaceDirection, 32.0f);
        nav.fSlowInitAtPointUpdate = false;
        nav.UpdateOccludedPosition(true, true, nullptr);
        d = AI::RaceDistanceAlongSegment(900.0f, 20.0f, nav.fSegTime, 1000.0f);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_RaceDistanceRefresh);

}  // namespace

BENCHMARK_MAIN();
