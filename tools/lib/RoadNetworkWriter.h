// Builds the road network group "RNgp" of the world map (beside "CDat"):
// header "RNhd", profiles "RNpf", nodes "RNnd", segments "RNsg" and roads
// "RNrd", in the machine's byte order, and lists each segment in the grid
// cells its centre line crosses.
//
// Lane offsets are stored as non-negative distances of the lane centre from
// the centre line; the game negates them for the zones below the middle zone
// (the backward half), which therefore lie left of the segment's start-to-end
// direction.
#pragma once

#include <vector>

#include "world/WGrid.h"
#include "world/WRoadRecords.h"

class GridIslandWriter;
class TaggedGroupWriter;

class RoadNetworkWriter {
public:
    struct Lane {
        int type = 1;  // 1: traffic lane
        float width = 3.5f;
        float offset = 1.75f;
    };
    struct Profile {
        int middleZone = 0;
        std::vector<Lane> lanes;  // zone 0 first, at most 15
    };
    struct Node {
        UMath::Vector3 position{};
        int profile = -1;  // -1: none
    };
    struct Segment {
        int nodes[2] = {0, 0};
        unsigned int flags = 0;  // data bits only; kSegCurved is set when handles are given
        int road = -1;
        // Handles: start control points out of the start node, end control
        // back into the segment from the end node. Zero: a straight segment,
        // whose handle directions follow its chord.
        UMath::Vector3 startControl{};
        UMath::Vector3 endControl{};
        float length = -1.0f;  // negative: measured along the curve
        std::vector<int> laneMappings;
    };
    struct Road {
        unsigned short scale = 256;
        unsigned short length = 0;
        unsigned char minWidth = 0;
        unsigned short speechId = 0;
    };

    std::vector<Profile> profiles;
    std::vector<Node> nodes;
    std::vector<Segment> segments;  // attached to their nodes in this order
    std::vector<Road> roads;
    int intersections = 0;

    // The stored fields.
    static unsigned int LaneBits(int type, float width, float offset);
    static unsigned short HandleLength(float metres);
    static unsigned short SegmentLength(float metres);
    static signed char HandleDir(float unit);

    std::vector<WRoadProfile> BuildProfiles() const;
    std::vector<WRoadNode> BuildNodes() const;
    std::vector<WRoadSegment> BuildSegments() const;
    std::vector<WRoad> BuildRoads() const;
    // The point at t on a segment as the game will read it back.
    UMath::Vector3 PointOnSegment(const WRoadSegment& segment, float t) const;

    // Adds "RNgp" with its five records under the group.
    void AddTo(TaggedGroupWriter& tree, int group) const;
    // Enters every segment in the island's nodes of the cells its centre line
    // passes, sampling it about every 1.5 m; missing nodes are added.
    void ListSegments(GridIslandWriter& island, const WGridLayout& layout) const;
};
