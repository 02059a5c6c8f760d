// Road network writer: encodes the five road records and lists segments in the grid.
#include "RoadNetworkWriter.h"

#include <cmath>
#include <cstring>

#include "GridIslandWriter.h"
#include "TaggedGroupWriter.h"
#include "core/Korb.hpp"

namespace {

// Rounds to nearest, with halves going away from zero, so positive and negative values encode
// symmetrically.
int Round(float v) { return static_cast<int>(std::lround(v)); }

float Length(const UMath::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool IsZero(const UMath::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

// Packs type in bits 0 to 3, width in 4 to 17 and offset in 18 to 31, with 8191 standing for 100.
// A negative offset is kept as 14-bit two's complement. Type 1, width 4 and offset -2 give 1, 328
// and 16220, together 0xFD701481.
unsigned int RoadNetworkWriter::LaneBits(int type, float width, float offset)
{
    const unsigned int w = static_cast<unsigned int>(Round(width * 8191.0f / 100.0f)) & 0x3FFF;
    const unsigned int o = static_cast<unsigned int>(Round(offset * 8191.0f / 100.0f)) & 0x3FFF;
    return (static_cast<unsigned int>(type) & 0xF) | (w << 4) | (o << 18);
}

// The 16 bits span 0 to 500 metres, and the input must stay in that range: 10 metres become 1311.
unsigned short RoadNetworkWriter::HandleLength(float metres)
{
    return static_cast<unsigned short>(Round(metres * 65535.0f / 500.0f));
}

// The 16 bits span 1000 metres, and anything longer is held at 65535; 250 metres become 16384.
unsigned short RoadNetworkWriter::SegmentLength(float metres)
{
    const int v = Round(metres * 65535.0f / 1000.0f);
    return static_cast<unsigned short>(v > 0xFFFF ? 0xFFFF : v);
}

// Expects a component of a unit vector, from -1 to 1, which maps to -127 to 127; 0.5 becomes 64.
signed char RoadNetworkWriter::HandleDir(float unit) { return static_cast<signed char>(Round(unit * 127.0f)); }

std::vector<WRoadProfile> RoadNetworkWriter::BuildProfiles() const
{
    std::vector<WRoadProfile> out(profiles.size());
    for (size_t i = 0; i < profiles.size(); ++i) {
        const Profile& p = profiles[i];
        bAssertMsg(p.lanes.size() <= kRoadProfileMaxZones, "a profile holds at most 15 zones");
        WRoadProfile& r = out[i];
        // Zones beyond the profile's own lanes stay zero, so the written bytes don't depend on
        // earlier memory contents.
        std::memset(&r, 0, sizeof(r));
        r.fNumZones = static_cast<unsigned char>(p.lanes.size());
        r.fMiddleZone = static_cast<unsigned char>(p.middleZone);
        for (size_t z = 0; z < p.lanes.size(); ++z)
            r.mLanes[z].nBits = LaneBits(p.lanes[z].type, p.lanes[z].width, p.lanes[z].offset);
    }
    return out;
}

// A node's segment list is not part of the source; it is derived from the segments' ends and so
// comes out in ascending segment order. Node indices in the segments must be valid, as they index
// the array directly.
std::vector<WRoadNode> RoadNetworkWriter::BuildNodes() const
{
    std::vector<WRoadNode> out(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        WRoadNode& r = out[i];
        std::memset(&r, 0, sizeof(r));
        r.fPosition = nodes[i].position;
        r.fIndex = static_cast<short>(i);
        r.fProfileIndex = static_cast<short>(nodes[i].profile);
    }
    for (size_t s = 0; s < segments.size(); ++s) {
        for (int end = 0; end < 2; ++end) {
            WRoadNode& n = out[segments[s].nodes[end]];
            // A segment that starts and ends at the same node is listed there once, not twice.
            if (end == 1 && segments[s].nodes[0] == segments[s].nodes[1]) break;
            bAssertMsg(n.fNumSegments < kRoadNodeMaxSegments, "a node joins at most 7 segments");
            n.fSegmentIndex[n.fNumSegments++] = static_cast<unsigned short>(s);
        }
    }
    return out;
}

// Works on the encoded segment, so a curve follows the rounded handles that are written rather
// than the exact source controls. The node indices refer to this writer's own nodes. At t = 0 it
// gives the first node, at t = 1 the second.
UMath::Vector3 RoadNetworkWriter::PointOnSegment(const WRoadSegment& segment, float t) const
{
    const UMath::Vector3& a = nodes[segment.fNodeIndex[0]].position;
    const UMath::Vector3& d = nodes[segment.fNodeIndex[1]].position;
    if (!segment.IsCurved())
        return {a.x + (d.x - a.x) * t, a.y + (d.y - a.y) * t, a.z + (d.z - a.z) * t};
    const UMath::Vector3 s = segment.GetStartControl(), e = segment.GetEndControl();
    // Controls are offsets from their own end of the segment, so they are added to the node
    // positions to get the inner points of a cubic Bezier curve.
    const UMath::Vector3 b = {a.x + s.x, a.y + s.y, a.z + s.z};
    const UMath::Vector3 c = {d.x + e.x, d.y + e.y, d.z + e.z};
    const float u = 1.0f - t;
    // The Bezier weights always add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
    return {w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y,
            w0 * a.z + w1 * b.z + w2 * c.z + w3 * d.z};
}

// Flags, nodes and handles must be filled in before the length is measured, because PointOnSegment
// reads them back from the record.
std::vector<WRoadSegment> RoadNetworkWriter::BuildSegments() const
{
    std::vector<WRoadSegment> out(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        WRoadSegment& r = out[i];
        std::memset(&r, 0, sizeof(r));
        r.fNodeIndex[0] = static_cast<unsigned short>(s.nodes[0]);
        r.fNodeIndex[1] = static_cast<unsigned short>(s.nodes[1]);
        r.fRoadID = static_cast<short>(s.road);
        r.fIndex = static_cast<short>(i);
        // Run-time bits start clear.
        r.fFlags = s.flags & ~static_cast<unsigned int>(kSegRaceForward | kSegShortcut | kSegCrossesBarrier |
                                                         kSegCrossesPlayerBarrier | kSegInRace);
        // One control that isn't zero is enough to make the segment curved.
        const bool curved = !IsZero(s.startControl) || !IsZero(s.endControl);
        if (curved) r.fFlags |= kSegCurved;
        const UMath::Vector3* controls[2] = {&s.startControl, &s.endControl};
        signed char* dirs[2] = {r.vStartHandle, r.vEndHandle};
        unsigned short* lengths[2] = {&r.fStartHandleLength, &r.fEndHandleLength};
        // A handle of no length still carries its direction: along the chord.
        const UMath::Vector3& a = nodes[s.nodes[0]].position;
        const UMath::Vector3& b = nodes[s.nodes[1]].position;
        const UMath::Vector3 chord = {b.x - a.x, b.y - a.y, b.z - a.z};
        // The end handle points from the second node back towards the first, so its fallback is
        // the reversed chord.
        const UMath::Vector3 back = {-chord.x, -chord.y, -chord.z};
        const UMath::Vector3* fallback[2] = {&chord, &back};
        for (int h = 0; h < 2; ++h) {
            // The length stored is that of the control itself, so a handle that falls back to the
            // chord still has length 0.
            const float len = Length(*controls[h]);
            const UMath::Vector3& dir = len > 0.0f ? *controls[h] : *fallback[h];
            const float dirLen = Length(dir);
            *lengths[h] = HandleLength(len);
            // With no control and both nodes in one place there is no direction; the bytes stay
            // zero and the division below is avoided.
            if (dirLen <= 0.0f) continue;
            dirs[h][0] = HandleDir(dir.x / dirLen);
            dirs[h][1] = HandleDir(dir.y / dirLen);
            dirs[h][2] = HandleDir(dir.z / dirLen);
        }
        for (int z = 0; z < kRoadProfileMaxZones; ++z) {
            const bool mapped = z < static_cast<int>(s.laneMappings.size());
            // Lanes without a mapping map to themselves: a source list of 1, 0 is written as 1, 0,
            // 2, 3 and so on. The reverse table is the identity throughout.
            r.mLaneMappings[z] = static_cast<signed char>(mapped ? s.laneMappings[z] : z);
            r.mReverseLaneMappings[z] = static_cast<signed char>(z);
        }
        float length = s.length;
        // A negative source length asks for measurement, while zero or more is taken as given. The
        // sum of 256 chords is the distance between the nodes for a straight segment and comes
        // slightly short for a curve.
        if (length < 0.0f) {
            length = 0.0f;
            UMath::Vector3 prev = PointOnSegment(r, 0.0f);
            for (int k = 1; k <= 256; ++k) {
                const UMath::Vector3 p = PointOnSegment(r, static_cast<float>(k) / 256.0f);
                length += Length({p.x - prev.x, p.y - prev.y, p.z - prev.z});
                prev = p;
            }
        }
        r.nLength = SegmentLength(length);
    }
    return out;
}

std::vector<WRoad> RoadNetworkWriter::BuildRoads() const
{
    std::vector<WRoad> out(roads.size());
    for (size_t i = 0; i < roads.size(); ++i) {
        // The fields are filled by position, so this order must follow the declaration of WRoad.
        out[i] = WRoad{roads[i].scale, roads[i].length, 0xFF, roads[i].minWidth, roads[i].speechId};
    }
    return out;
}

// The header's counts are 16-bit and must match the arrays that follow it. Intersections are only
// counted here; no records are written for them.
void RoadNetworkWriter::AddTo(TaggedGroupWriter& tree, int group) const
{
    WRoadNetworkInfo info;
    std::memset(&info, 0, sizeof(info));
    info.fNumProfiles = static_cast<unsigned short>(profiles.size());
    info.fNumNodes = static_cast<unsigned short>(nodes.size());
    info.fNumSegments = static_cast<unsigned short>(segments.size());
    info.fNumIntersections = static_cast<unsigned short>(intersections);
    info.fNumRoads = static_cast<unsigned short>(roads.size());
    const int rn = tree.AddGroup(group, kRoadTag_RNgp);
    tree.AddData(rn, kRoadTag_RNhd, &info, sizeof(info), 1);
    const std::vector<WRoadProfile> p = BuildProfiles();
    const std::vector<WRoadNode> n = BuildNodes();
    const std::vector<WRoadSegment> s = BuildSegments();
    const std::vector<WRoad> r = BuildRoads();
    tree.AddData(rn, kRoadTag_RNpf, p.data(), p.size() * sizeof(WRoadProfile), static_cast<u32>(p.size()));
    tree.AddData(rn, kRoadTag_RNnd, n.data(), n.size() * sizeof(WRoadNode), static_cast<u32>(n.size()));
    tree.AddData(rn, kRoadTag_RNsg, s.data(), s.size() * sizeof(WRoadSegment), static_cast<u32>(s.size()));
    tree.AddData(rn, kRoadTag_RNrd, r.data(), r.size() * sizeof(WRoad), static_cast<u32>(r.size()));
}

// Walks along each segment and enters its index in every grid cell where a sample point falls. It
// uses freshly built segments, so the indices match the order that AddTo writes.
void RoadNetworkWriter::ListSegments(GridIslandWriter& island, const WGridLayout& layout) const
{
    const std::vector<WRoadSegment> built = BuildSegments();
    for (size_t i = 0; i < built.size(); ++i) {
        // The added 1 keeps the division below from being by zero for a segment of length 0. A
        // length of 10 gives 7 + 1 = 8 steps, so 9 points about 1.25 apart; on a curve they are
        // even in t, not in distance.
        const int steps = static_cast<int>(std::ceil(built[i].GetLength() / 1.5f)) + 1;
        for (int k = 0; k <= steps; ++k) {
            const UMath::Vector3 p = PointOnSegment(built[i], static_cast<float>(k) / static_cast<float>(steps));
            // Uses floor rather than a cast, which would cut towards zero: a point 0.3 cells
            // before the edge must give -1 and be skipped, not land in cell 0. Columns follow x,
            // rows follow z, and height plays no part.
            const float fc = std::floor((p.x - layout.fMin.x) / layout.fEdgeSize);
            const float fr = std::floor((p.z - layout.fMin.z) / layout.fEdgeSize);
            // Tested while still floating point, since converting a negative value to unsigned
            // would not be valid. Only this point is skipped; the rest of the segment is still
            // listed.
            if (fc < 0.0f || fr < 0.0f || fc >= static_cast<float>(layout.fNumCols) ||
                fr >= static_cast<float>(layout.fNumRows))
                continue;
            const unsigned int row = static_cast<unsigned int>(fr), col = static_cast<unsigned int>(fc);
            // Cells are numbered row by row: row 2, column 3 in a grid of 10 columns is cell 23.
            const unsigned short ind = static_cast<unsigned short>(row * layout.fNumCols + col);
            GridIslandWriter::Node* node = nullptr;
            // An existing node for the cell is reused, so the segments join any lists it already
            // holds.
            for (GridIslandWriter::Node& n : island.nodes)
                if (n.nodeInd == ind) node = &n;
            if (node == nullptr) node = &island.AddNode(row, col, layout.fNumCols);
            std::vector<unsigned int>& list = node->lists[WGrid_kRoadSegment];
            bool listed = false;
            // Neighbouring points often share a cell, so the index is added only if it isn't in
            // the list yet.
            for (unsigned int s : list) listed = listed || s == i;
            if (!listed) list.push_back(static_cast<unsigned int>(i));
        }
    }
}
