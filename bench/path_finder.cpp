// Path finding over a 10 x 10 grid of intersections (220 roads, about 1000
// segments): the search steps one 1 ms budget allows, and a whole search
// from one corner to the other; and one best-line update of a full trail of
// 68 cookies round a bend, the sweep alone and the sweep with the solve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "RoadMap.h"
#include "tests/world/RoadGrid.h"
#include "world/BestLine.h"
#include "world/PathFinder.h"
#include "world/WRoadNav.h"

namespace {

// The grid with a search over it and a navigator at its south-west corner.
struct GridSearch {
    GridSearch()
        : grid(10, 10, 10, 10, 20, 2), map(grid.roads), nodes(2 * WRoadNetwork::fNumRoads + 4),
          open((nodes.size() + 7) / 8), closed((nodes.size() + 7) / 8)
    {
        search.Setup(nodes.data(), static_cast<int>(nodes.size()), open.data(), closed.data());
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetPathType(WRoadNav::kPathRacer);
        nav.InitAtPoint({20, 0, 10}, {1, 0, 0}, false, 1.0f);
    }
    void Start() { search.Init(&nav, &goal, nullptr, nullptr, false, false); }

    RoadGrid grid;
    RoadMap map;
    std::vector<AStarNode> nodes;
    std::vector<unsigned char> open, closed;
    AStarSearch search;
    WRoadNav nav;
    UMath::Vector3 goal{190, 0, 180};
};

void BM_PathStepsInOneMillisecond(benchmark::State& state)
{
    GridSearch g;
    double steps = 0.0, services = 0.0;
    for (auto _ : state) {
        g.Start();
        g.search.Service(1.0f);
        steps += g.search.nSteps;
        services += 1.0;
    }
    state.counters["steps_per_ms"] = steps / services;
    state.counters["roads"] = static_cast<double>(WRoadNetwork::fNumRoads);
    state.counters["segments"] = static_cast<double>(WRoadNetwork::GetNumSegments());
}
BENCHMARK(BM_PathStepsInOneMillisecond)->Unit(benchmark::kMillisecond);

void BM_PathFullSearch(benchmark::State& state)
{
    GridSearch g;
    for (auto _ : state) {
        g.Start();
        while (!g.search.IsFinished()) g.search.Service(1.0e6f);
        benchmark::DoNotOptimize(g.nav.nPathSegments);
    }
    state.counters["steps"] = g.search.nSteps;
    state.counters["path_segments"] = g.nav.nPathSegments;
}
BENCHMARK(BM_PathFullSearch)->Unit(benchmark::kMicrosecond);

// 68 cookies 3 m apart round a bend of radius 60 m, 8 m wide, the line on the centres.
void Bend(NavCookie* cookies)
{
    for (int i = 0; i < WRoadNav::MaxCookies; ++i) {
        const float a = 3.0f * i / 60.0f;
        NavCookie c{};
        c.Forward = {std::cos(a), std::sin(a)};
        const float cx = 60.0f * std::sin(a), cz = 60.0f - 60.0f * std::cos(a);
        c.Centre = {cx, 0, cz};
        c.Left = {cx - 4.0f * c.Forward.y, cz + 4.0f * c.Forward.x};
        c.Right = {cx + 4.0f * c.Forward.y, cz - 4.0f * c.Forward.x};
        c.LeftOffset = -4.0f;
        c.RightOffset = 4.0f;
        c.LineParam = 0.5f;
        cookies[i] = c;
    }
}

void BM_BestLineUpdate(benchmark::State& state)
{
    NavCookie bend[WRoadNav::MaxCookies], cookies[WRoadNav::MaxCookies];
    Bend(bend);
    const bVector2 start(-3.0f, 0.0f), dir(1.0f, 0.0f);
    const int count = static_cast<int>(state.range(0));  // 0: sweep, 1: sweep and solve
    for (auto _ : state) {
        for (int i = 0; i < WRoadNav::MaxCookies; ++i) cookies[i] = bend[i];
        bestline::line_optimizer optimizer(cookies, WRoadNav::MaxCookies, start, dir, count);
        bestline::optimize_line(optimizer);
        benchmark::DoNotOptimize(cookies[WRoadNav::MaxCookies / 2].LineParam);
    }
}
BENCHMARK(BM_BestLineUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
