// Test helper: a road network over the small collision world's grid, made by
// the writers. The default network is a loop of four 40 m straights joined
// by 90-degree corners of radius 20 m (handles 0.5523 x R along the
// tangents), run counter-clockwise seen from above the x-z plane, with one
// two-zone profile (one lane each way), on a 12 x 12 grid of 10 m cells.
#pragma once

#include <functional>
#include <vector>

#include "CollisionWorld.h"
#include "TrackChunkMemory.h"
#include "support/RoadLoopNetwork.h"
#include "tools/lib/RoadNetworkWriter.h"
#include "tools/lib/TaggedGroupWriter.h"
#include "world/TrackPathManager.h"
#include "world/WRoadNetwork.h"
#include "world/WRoadSpline.h"

struct RoadWorld {
    static constexpr float kRadius = 20.0f;
    static constexpr float kHandle = 0.5523f * kRadius;

    CollisionWorld world;
    RoadNetworkWriter roads;

    RoadWorld()
    {
        world.map.SetGrid(0.0f, 0.0f, 10.0f, 12, 12);
        world.map.islands = {WGridIsland{CollisionWorld::kIsland, 0, 0, 12, 12}};
        world.island.nodes.clear();
        roads = RoadLoopNetwork();
    }

    struct Link {
        int start, end;
        unsigned int flags;
    };
    // Replaces the loop by these nodes (all with the profile) and segments.
    void SetNetwork(const std::vector<UMath::Vector3>& positions, const std::vector<Link>& links)
    {
        roads.nodes.clear();
        for (const UMath::Vector3& p : positions) roads.nodes.push_back({p, 0});
        roads.segments.clear();
        for (const Link& l : links) {
            RoadNetworkWriter::Segment s;
            s.nodes[0] = l.start;
            s.nodes[1] = l.end;
            s.flags = l.flags;
            roads.segments.push_back(s);
        }
    }

    // One 40 m straight from (40, 0, 20) to (80, 0, 20), dead at both ends.
    static RoadWorld DeadEnd()
    {
        RoadWorld w;
        w.roads.nodes = {{{40, 0, 20}, 0}, {{80, 0, 20}, 0}};
        w.roads.segments.resize(1);
        w.roads.segments[0] = RoadNetworkWriter::Segment{};
        w.roads.segments[0].nodes[1] = 1;
        return w;
    }

    // A junction at (60, 60) reached from the south on segment 0: decision
    // segments 1 (east) and 2 (west) lead to segments 3 and 4 beyond.
    static RoadWorld Crossing(unsigned int eastFlags, unsigned int beyondEastFlags, bool beyondEastInward)
    {
        RoadWorld w;
        const RoadWorld::Link beyondEast =
            beyondEastInward ? RoadWorld::Link{4, 2, beyondEastFlags} : RoadWorld::Link{2, 4, beyondEastFlags};
        w.SetNetwork({{60, 0, 40}, {60, 0, 60}, {70, 0, 60}, {50, 0, 60}, {90, 0, 60}, {30, 0, 60}},
                     {{0, 1, 0}, {1, 2, kSegDecision | eastFlags}, {1, 3, kSegDecision}, beyondEast, {3, 5, 0}});
        return w;
    }

    // The map chunk (grid and roads, with `edit` applied to the road
    // records' tree), the pack and the island listing the segments.
    ChunkWriter Write(const std::function<void(TaggedGroupWriter&, int)>& addRoads = nullptr)
    {
        RoadNetworkWriter listed = roads;
        world.island.nodes.clear();
        listed.ListSegments(world.island, world.map.layout);
        TaggedGroupWriter tree(0);
        world.map.AddTo(tree, TaggedGroupWriter::kRoot);
        if (addRoads)
            addRoads(tree, TaggedGroupWriter::kRoot);
        else
            roads.AddTo(tree, TaggedGroupWriter::kRoot);
        ChunkWriter w;
        WorldMapWriter::WriteChunk(w, tree.Build());
        world.pack.WriteChunk(w);
        world.island.WriteChunk(w);
        return w;
    }
};

// Loads the world and starts the road network; shuts both down after each test.
class RoadWorldTest : public CollisionWorldTest {
protected:
    void TearDown() override
    {
        WRoadNetwork::Shutdown();
        mMemory.Unload();
        TheTrackPathManager.NumBarriers = 0;
        TheTrackPathManager.pBarriers = nullptr;
        CollisionWorldTest::TearDown();
    }
    void Start(RoadWorld& roads, const std::function<void(TaggedGroupWriter&, int)>& addRoads = nullptr)
    {
        WRoadNetwork::Shutdown();
        mMemory.Unload();
        mMemory.Load(roads.Write(addRoads));
        WRoadNetwork::Init();
    }
    static WRoadSegment& Seg(int i) { return WRoadNetwork::GetSegment(i); }

    TrackChunkMemory mMemory;
};
