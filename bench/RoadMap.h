// Benchmark helper: loads a map of a road network over a 20 x 20 grid of
// 10 m cells and starts the network for the life of the object.
#pragma once

#include <cstring>
#include <vector>

#include "main/ChunkLoaders.h"
#include "tests/support/SurfaceDatabase.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/GridIslandWriter.h"
#include "tools/lib/RoadNetworkWriter.h"
#include "tools/lib/TaggedGroupWriter.h"
#include "tools/lib/WorldMapWriter.h"
#include "world/WRoadNetwork.h"
#include "world/WWorld.h"

namespace {

struct alignas(16) Block {
    unsigned char bytes[16];
};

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
        const std::vector<unsigned char>& bytes = w.GetBuffer();
        mMemory.assign((bytes.size() + 15) / 16, Block{});
        std::memcpy(mMemory.data(), bytes.data(), bytes.size());
        mSize = bytes.size();
        SurfaceDatabase::Get();
        WWorld::Init();
        ForEach(&CallChunkLoader);
        WRoadNetwork::Init();
    }
    ~RoadMap()
    {
        WRoadNetwork::Shutdown();
        ForEach(&CallChunkUnloader);
        WWorld::Close();
    }

private:
    template <typename F>
    void ForEach(F f)
    {
        unsigned char* p = reinterpret_cast<unsigned char*>(mMemory.data());
        for (size_t at = 0; at + 8 <= mSize;) {
            bChunk* c = reinterpret_cast<bChunk*>(p + at);
            f(c);
            at += 8 + c->Size;
        }
    }
    std::vector<Block> mMemory;
    size_t mSize = 0;
};

}  // namespace
