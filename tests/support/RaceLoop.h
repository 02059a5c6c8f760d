// The race loop of the AI and gameplay tests: the road loop of the world
// tests (four 40 m straights joined by quarter circles of radius 20 m,
// counter-clockwise seen from above, eight segments, one lane each way) over
// flat asphalt that covers the whole 120 m grid, with box triggers across
// the road at the finish line and at two checkpoints. Nodes 0..7 run round
// the loop; the finish line is in the middle of segment 0.
#pragma once

#include <vector>

#include "core/memory/MemoryOperators.h"
#include "events/EventSys.h"
#include "main/Startup.h"
#include "world/RoadWorld.h"
#include "world/WRoadNetwork.h"
#include "world/WTrigger.h"

struct RaceLoop {
    static constexpr int kNumSegments = 8;
    static constexpr float kGround = 40.0f;  // edge of one flat square
    static constexpr int kSquares = 3;       // 3 x 3 squares cover the grid

    // Where the triggers stand: the finish on the bottom straight, the first
    // checkpoint on the right straight and the second on the top one.
    static constexpr UMath::Vector3 kFinish = {60.0f, 0.0f, 20.0f};
    static constexpr UMath::Vector3 kCheckpoints[2] = {{100.0f, 0.0f, 60.0f}, {60.0f, 0.0f, 100.0f}};

    RoadWorld roads;

    RaceLoop()
    {
        roads.world.pack.instances.clear();
        for (int row = 0; row < kSquares; ++row)
            for (int col = 0; col < kSquares; ++col)
                roads.world.pack.instances.push_back(
                    CollisionWorld::Placed(3, kGround * (col + 0.5f), kGround * (row + 0.5f)));
    }

    // The map, pack and island chunks; each grid cell lists the square under it.
    ChunkWriter Write()
    {
        RoadNetworkWriter listed = roads.roads;
        GridIslandWriter& island = roads.world.island;
        island.nodes.clear();
        listed.ListSegments(island, roads.world.map.layout);
        const WGridLayout& layout = roads.world.map.layout;
        for (unsigned int row = 0; row < layout.fNumRows; ++row) {
            for (unsigned int col = 0; col < layout.fNumCols; ++col) {
                const unsigned short ind = static_cast<unsigned short>(row * layout.fNumCols + col);
                GridIslandWriter::Node* node = nullptr;
                for (GridIslandWriter::Node& n : island.nodes)
                    if (n.nodeInd == ind) node = &n;
                if (node == nullptr) node = &island.AddNode(row, col, layout.fNumCols);
                const unsigned int square = static_cast<unsigned int>(
                    (row * layout.fEdgeSize / kGround)) * kSquares + static_cast<unsigned int>(col * layout.fEdgeSize / kGround);
                node->lists[WGrid_kInstance] = {(CollisionWorld::kSection << 16) | square};
            }
        }
        TaggedGroupWriter tree(0);
        roads.world.map.AddTo(tree, TaggedGroupWriter::kRoot);
        roads.roads.AddTo(tree, TaggedGroupWriter::kRoot);
        ChunkWriter w;
        WorldMapWriter::WriteChunk(w, tree.Build());
        roads.world.pack.WriteChunk(w);
        island.WriteChunk(w);
        return w;
    }
};

// Loads the race loop and starts its road network; the triggers (finish
// first, then the checkpoints) are registered with the world while a test
// runs and taken out after it.
class RaceLoopTest : public RoadWorldTest {
protected:
    static constexpr float kTriggerHalfWidth = 6.0f;  // across the road, both lanes
    static constexpr float kTriggerHalfDepth = 1.0f;  // along the road

    void SetUp() override
    {
        RoadWorldTest::SetUp();
        if (!EventSys::Exists()) InitEventSystem();
        WRoadNetwork::Shutdown();
        mMemory.Unload();
        mMemory.Load(mLoop.Write());
        WRoadNetwork::Init();
        AddTrigger(RaceLoop::kFinish, false);
        for (const UMath::Vector3& c : RaceLoop::kCheckpoints) AddTrigger(c, c.x == 100.0f);
    }
    void TearDown() override
    {
        for (WTrigger* t : mTriggers) Assets().RemoveTrigger(t);  // deletes it
        mTriggers.clear();
        EventSys::ClearQueues(-1);
        RoadWorldTest::TearDown();
    }

    // The distance along the loop from node 0 to node i, and round the whole loop.
    static float NodeRaceDistance(int node)
    {
        float d = 0.0f;
        for (int s = 0; s < node; ++s) d += Seg(s).GetLength();
        return d;
    }
    static float LapLength() { return NodeRaceDistance(RaceLoop::kNumSegments); }

    RaceLoop mLoop;
    std::vector<WTrigger*> mTriggers;

private:
    // A box across the road; on a straight along z it is turned a quarter.
    void AddTrigger(const UMath::Vector3& at, bool alongZ)
    {
        UMath::Matrix4 m = UMath::Matrix4::kIdentity;
        if (alongZ) {
            m.v0 = {0.0f, 0.0f, -1.0f, 0.0f};
            m.v2 = {1.0f, 0.0f, 0.0f, 0.0f};
        }
        m.v3 = {at.x, 1.0f, at.z, 1.0f};
        auto* t = new (kMemCategory_Physics, "WTrigger", 0)
            WTrigger(m, {kTriggerHalfDepth, 1.0f, kTriggerHalfWidth}, nullptr, WTrigger::kEnabled);
        Assets().AddTrigger(t);
        mTriggers.push_back(t);
    }
};
