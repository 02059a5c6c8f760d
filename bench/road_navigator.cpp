// Cost of placing a road navigator among about 100 nearby segments, and of
// trail steps of 3.3 m (one cookie each) round a curved loop.
#include <benchmark/benchmark.h>

#include "RoadMap.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"
#include "world/WWorld.h"

namespace {

// A loop of 40 m straights and corners of radius 20 m.
RoadNetworkWriter Loop()
{
    RoadNetworkWriter roads;
    roads.profiles = RoadLattice().profiles;
    // Listed in travel order: segment i runs from node i to i + 1, and the last returns to node 0.
    // Even segments are the straights, odd ones the corners.
    const UMath::Vector3 corners[8] = {{40, 0, 20},  {80, 0, 20},  {100, 0, 40}, {100, 0, 80},
                                       {80, 0, 100}, {40, 0, 100}, {20, 0, 80},  {20, 0, 40}};
    for (const UMath::Vector3& p : corners) roads.nodes.push_back({p, 0});
    const UMath::Vector3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    const float h = 0.5523f * 20.0f;
    for (int i = 0; i < 8; ++i) {
        RoadNetworkWriter::Segment s;
        s.nodes[0] = i;
        s.nodes[1] = (i + 1) % 8;
        if (i % 2 == 1) {
            // Controls are offsets, with no node position added. For i = 1, from (80, 20) to (100,
            // 40), the road enters along +x and leaves along +z: h is about 11.05, so the start
            // control is (11.05, 0, 0) and the end control (0, 0, -11.05), pointing back.
            const UMath::Vector3 in = dirs[i / 2], out = dirs[(i / 2 + 1) % 4];
            s.startControl = {in.x * h, 0, in.z * h};
            s.endControl = {-out.x * h, 0, -out.z * h};
        }
        roads.segments.push_back(s);
    }
    return roads;
}

void BM_InitAtPoint(benchmark::State& state)
{
    RoadMap map(RoadLattice());
    WRoadNav nav;
    for (auto _ : state) {
        nav.InitAtPoint({101.0f, 0, 99.0f}, {1, 0, 0.2f}, false, 1.0f);
        benchmark::DoNotOptimize(nav.fSegmentInd);
    }
    state.counters["segments"] = static_cast<double>(WRoadNetwork::GetNumSegments());
}
BENCHMARK(BM_InitAtPoint);

void BM_TrailStep(benchmark::State& state)
{
    RoadMap map(Loop());
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.SetCookieTrail(true);
    nav.InitAtPoint({60, 0, 19}, {1, 0, 0}, false, 1.0f);
    // The navigator is not put back between steps. A lap is about 286 m, or some 87 steps, so a
    // long run averages straights and corners.
    for (auto _ : state) {
        nav.IncNavPosition(3.3f, {0, 0, 0}, 0.0f, false);
        benchmark::DoNotOptimize(nav.fPosition);
    }
}
BENCHMARK(BM_TrailStep);

}  // namespace

BENCHMARK_MAIN();
