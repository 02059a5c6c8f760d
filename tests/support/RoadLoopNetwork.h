// The road loop of the world and AI tests and benches: four 40 m straights
// joined by 90-degree corners of radius 20 m (handles 0.5523 x R along the
// tangents), run counter-clockwise seen from above the x-z plane, with one
// two-zone profile (one lane each way). Nodes 0..7 run round the loop from
// (40, 0, 20); segment 0 is the straight along +x.
#pragma once

#include "tools/lib/RoadNetworkWriter.h"

inline RoadNetworkWriter RoadLoopNetwork()
{
    constexpr float kRadius = 20.0f;
    constexpr float kHandle = 0.5523f * kRadius;
    RoadNetworkWriter roads;
    RoadNetworkWriter::Profile two;
    two.middleZone = 1;
    two.lanes = {{1, 3.5f, 1.75f}, {1, 3.5f, 1.75f}};
    roads.profiles = {two};
    roads.roads = {RoadNetworkWriter::Road{}};
    const UMath::Vector3 corners[8] = {{40, 0, 20},  {80, 0, 20},  {100, 0, 40}, {100, 0, 80},
                                       {80, 0, 100}, {40, 0, 100}, {20, 0, 80},  {20, 0, 40}};
    for (const UMath::Vector3& p : corners) roads.nodes.push_back({p, 0});
    const UMath::Vector3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    for (int i = 0; i < 8; ++i) {
        RoadNetworkWriter::Segment s;
        s.nodes[0] = i;
        s.nodes[1] = (i + 1) % 8;
        s.road = 0;
        if (i % 2 == 1) {
            const UMath::Vector3 in = dirs[i / 2], out = dirs[(i / 2 + 1) % 4];
            s.startControl = {in.x * kHandle, 0, in.z * kHandle};
            s.endControl = {-out.x * kHandle, 0, -out.z * kHandle};
        }
        roads.segments.push_back(s);
    }
    return roads;
}
