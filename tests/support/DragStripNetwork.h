// The drag strip of the AI tests: a straight one-way road east along z = 60
// from x = 10 to x = 110 in four 25 m segments, with one four-lane profile
// (lanes 3.5 m wide, centres 5.25 and 1.75 m left and right of the centre
// line), and every segment's lane mapping written out: each lane carries on
// in the lane of the same number. Nodes 0..4 run east; segment i joins
// nodes i and i + 1. Written two-way, lanes 0 and 1 run west.
#pragma once

#include "tools/lib/RoadNetworkWriter.h"

struct DragStripNetwork {
    static constexpr int kLanes = 4;
    static constexpr int kSegments = 4;
    static constexpr float kSegmentLength = 25.0f;
    static constexpr float kStartX = 10.0f;
    static constexpr float kZ = 60.0f;
    static constexpr float kLaneWidth = 3.5f;

    // Lane centres across the strip, in the zone order of the profile (m).
    static float LaneOffset(int lane) { return (static_cast<float>(lane) - 1.5f) * kLaneWidth; }

    static RoadNetworkWriter Write(bool oneWay = true)
    {
        RoadNetworkWriter roads;
        RoadNetworkWriter::Profile four;
        four.middleZone = 2;
        // Offsets are stored as distances from the centre line.
        four.lanes = {{1, kLaneWidth, 5.25f}, {1, kLaneWidth, 1.75f}, {1, kLaneWidth, 1.75f}, {1, kLaneWidth, 5.25f}};
        roads.profiles = {four};
        roads.roads = {RoadNetworkWriter::Road{}};
        for (int i = 0; i <= kSegments; ++i)
            roads.nodes.push_back({{kStartX + kSegmentLength * static_cast<float>(i), 0.0f, kZ}, 0});
        for (int i = 0; i < kSegments; ++i) {
            RoadNetworkWriter::Segment s;
            s.nodes[0] = i;
            s.nodes[1] = i + 1;
            s.flags = oneWay ? kSegOneWay : 0u;
            s.road = 0;
            s.laneMappings = {0, 1, 2, 3};
            roads.segments.push_back(s);
        }
        return roads;
    }
};
