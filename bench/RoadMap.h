// Benchmark helper: loads a map of a road network over a 20 x 20 grid of
// 10 m cells and starts the network for the life of the object.
#pragma once

#include <memory>

#include "LoadedChunks.h"
#include "tests/support/SurfaceDatabase.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/GridIslandWriter.h"
#include "tools/lib/RoadNetworkWriter.h"
#include "tools/lib/TaggedGroupWriter.h"
#include "tools/lib/WorldMapWriter.h"
#include "world/WRoadNetwork.h"
#include "world/WWorld.h"

namespace {

// A lattice of 13 x 13 nodes 5 m apart round (100, 100), joined to their
// right and upper neighbours.
inline RoadNetworkWriter RoadLattice()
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

}  // namespace
