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
