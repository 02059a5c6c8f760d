// Test and benchmark helper: a grid of four-way intersections for path
// finding. Every intersection has four road ends 3 m from its centre, each
// joined to the other three by decision segments; the roads between
// neighbouring intersections run from the west or south end to the east or
// north end in `pieces` straight segments of one road; the outer ends carry
// 4 m dead-end stubs, so every road end is an intersection node.
#pragma once

#include <vector>

#include "tools/lib/RoadNetworkWriter.h"

struct RoadGrid {
    enum End { kEast = 0, kNorth = 1, kWest = 2, kSouth = 3 };

    RoadNetworkWriter roads;
    int columns = 0, rows = 0;
    // Segments of the road leaving each intersection eastward and northward (-1: none).
    std::vector<std::vector<int>> eastRoad, northRoad;

    int Intersection(int c, int r) const { return r * columns + c; }
    int EndNode(int c, int r, End e) const { return 4 * Intersection(c, r) + e; }

    RoadGrid(int cols, int rws, float x0, float z0, float spacing, int pieces)
        : columns(cols), rows(rws), eastRoad(cols * rws), northRoad(cols * rws)
    {
        RoadNetworkWriter::Profile two;
        two.middleZone = 1;
        two.lanes = {{1, 3.5f, 1.75f}, {1, 3.5f, 1.75f}};
        roads.profiles = {two};
        const float dx[4] = {3, 0, -3, 0}, dz[4] = {0, 3, 0, -3};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                for (int e = 0; e < 4; ++e)
                    roads.nodes.push_back({{x0 + spacing * c + dx[e], 0, z0 + spacing * r + dz[e]}, 0});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b) Add(EndNode(c, r, End(a)), EndNode(c, r, End(b)), kSegDecision, -1);
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                if (c + 1 < columns)
                    eastRoad[Intersection(c, r)] = AddRoad(EndNode(c, r, kEast), EndNode(c + 1, r, kWest), pieces);
                else
                    AddStub(EndNode(c, r, kEast), 4, 0);
                if (r + 1 < rows)
                    northRoad[Intersection(c, r)] = AddRoad(EndNode(c, r, kNorth), EndNode(c, r + 1, kSouth), pieces);
                else
                    AddStub(EndNode(c, r, kNorth), 0, 4);
                if (c == 0) AddStub(EndNode(c, r, kWest), -4, 0);
                if (r == 0) AddStub(EndNode(c, r, kSouth), 0, -4);
            }
    }

    int Add(int from, int to, unsigned int flags, int road)
    {
        RoadNetworkWriter::Segment s;
        s.nodes[0] = from;
        s.nodes[1] = to;
        s.flags = flags;
        s.road = road;
        roads.segments.push_back(s);
        return static_cast<int>(roads.segments.size()) - 1;
    }
    // A road of `pieces` straight segments; returns its segments in order.
    std::vector<int> AddRoad(int from, int to, int pieces)
    {
        const int road = static_cast<int>(roads.roads.size());
        roads.roads.push_back(RoadNetworkWriter::Road{});
        const UMath::Vector3 a = roads.nodes[from].position, b = roads.nodes[to].position;
        std::vector<int> segs;
        int at = from;
        for (int i = 1; i <= pieces; ++i) {
            int next = to;
            if (i < pieces) {
                const float t = static_cast<float>(i) / static_cast<float>(pieces);
                roads.nodes.push_back({{a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t}, 0});
                next = static_cast<int>(roads.nodes.size()) - 1;
            }
            segs.push_back(Add(at, next, 0, road));
            at = next;
        }
        return segs;
    }
    void AddStub(int from, float x, float z)
    {
        const UMath::Vector3 p = roads.nodes[from].position;
        roads.nodes.push_back({{p.x + x, 0, p.z + z}, 0});
        AddRoad(from, static_cast<int>(roads.nodes.size()) - 1, 1);
    }
};
