// Cost of placing a road navigator among about 100 nearby segments, and of
// trail steps of 3.3 m (one cookie each) round a curved loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "LoadedChunks.h"
#include "tests/support/SurfaceDatabase.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/GridIslandWriter.h"
#include "tools/lib/RoadNetworkWriter.h"
#include "tools/lib/TaggedGroupWriter.h"
#include "tools/lib/WorldMapWriter.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"
#include "world/WWorld.h"

namespace {

// Loads a map of the network over a 20 x 20 grid of 10 m cells and starts the network.
class RoadMap {
public:
    explicit RoadMap(const RoadNetworkWriter& roads)
    {
        WorldMapWriter map;
        map.SetGrid(0.0f, 0.0f, 10.0f, 20, 20);
        map.islands = {WGridIsland{7, 0, 0, 20, 20}};
        GridIslandWriter island;
        island.section = 7;
        roads.ListSegments(island, map.layout);
        TaggedGroupWriter tree(0);
        map.AddTo(tree, TaggedGroupWriter::kRoot);
        roads.AddTo(tree, TaggedGroupWriter::kRoot);
        ChunkWriter w;
        WorldMapWriter::WriteChunk(w, tree.Build());
        island.WriteChunk(w);
        SurfaceDatabase::Get();
        WWorld::Init();
        mChunks = std::make_unique<LoadedChunks>(w);
        WRoadNetwork::Init();
    }
    ~RoadMap()
    {
        WRoadNetwork::Shutdown();
        mChunks.reset();
        WWorld::Close();
    }

private:
    std::unique_ptr<LoadedChunks> mChunks;
};

// A lattice of 13 x 13 nodes 5 m apart round (100, 100), joined to their
// right and upper neighbours.
RoadNetworkWriter Lattice()
{
    RoadNetworkWriter roads;
    RoadNetworkWriter::Profile two;
    two.middleZone = 1;
    two.lanes = {{1, 3.5f, 1.75f}, {1, 3.5f, 1.75f}};
    roads.profiles = {two};
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c) roads.nodes.push_back({{70.0f + 5.0f * c, 0, 70.0f + 5.0f * r}, 0});
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c) {
            RoadNetworkWriter::Segment s;
            s.nodes[0] = r * 13 + c;
            if (c + 1 < 13) {
                s.nodes[1] = r * 13 + c + 1;
                roads.segments.push_back(s);
            }
            if (r + 1 < 13 && (c % 2 == 0)) {
                s.nodes[1] = (r + 1) * 13 + c;
                roads.segments.push_back(s);
            }
        }
    return roads;
}

// A loop of 40 m straights and corners of radius 20 m.
RoadNetworkWriter Loop()
{
    RoadNetworkWriter roads;
    roads.profiles = Lattice().profiles;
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
    RoadMap map(Lattice());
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
    for (auto _ : state) {
        nav.IncNavPosition(3.3f, {0, 0, 0}, 0.0f, false);
        benchmark::DoNotOptimize(nav.fPosition);
    }
}
BENCHMARK(BM_TrailStep);

}  // namespace

BENCHMARK_MAIN();
