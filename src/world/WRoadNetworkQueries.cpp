// Road network queries: segment ends and sides, next segments at a node, the
// race route onward, shortcuts and traffic lanes.
#include "core/Korb.hpp"
#include "world/WRoadNetwork.h"

// Answers questions about a segment, or about the segments meeting at a node, by following indices
// through the shared fNodes, fSegments and fRoads tables, which must be loaded first. Distances
// come from projecting on the chord and then evaluating the curve. Route queries depend on the
// race flags already set on the segments, and traffic queries on the lanes of the profiles at
// their ends.
void WRoadNetwork::GetSegmentEndPoints(const WRoadSegment& segment, UMath::Vector3& start, UMath::Vector3& end)
{
    start = fNodes[segment.fNodeIndex[0]].fPosition;
    end = fNodes[segment.fNodeIndex[1]].fPosition;
}

int WRoadNetwork::GetSegmentOppNode(const WRoadSegment& segment, int node)
{
    // A node that is not the end counts as the end: anything but the start node yields the start
    // node, so pass one of the segment's own nodes.
    return node == segment.fNodeIndex[0] ? segment.fNodeIndex[1] : segment.fNodeIndex[0];
}

void WRoadNetwork::GetSegmentForwardVector(const WRoadSegment& segment, UMath::Vector3& out)
{
    UMath::Vector3 a, b;
    GetSegmentEndPoints(segment, a, b);
    out = {b.x - a.x, b.y - a.y, b.z - a.z};
    Normalise(out);
}

float WRoadNetwork::GetSegmentPointIntersect(const WRoadSegment& segment, const UMath::Vector3& p,
                                             UMath::Vector3& out, bool clamp)
{
    UMath::Vector3 a, b;
    GetSegmentEndPoints(segment, a, b);
    // Curved segments are projected on their chord too, so the result is a chord parameter and not
    // the nearest point of the curve.
    return GetLinePointIntersect(a, b, p, out, clamp);
}

float WRoadNetwork::GetPointNearSegmentDist(const UMath::Vector3& p, int segmentIndex)
{
    const WRoadSegment& segment = fSegments[segmentIndex];
    UMath::Vector3 onChord, point, vector;
    // The chord parameter is reused as the curve's t, which makes the distance approximate on
    // curves. Clamping measures points beyond an end from that end.
    const float s = GetSegmentPointIntersect(segment, p, onChord, true);
    GetPointAndVecOnSegment(segment, s, point, vector);
    // A direction of (0, 0, 1) gives right = (1, 0, 0), so a point 2 units along +x yields 2. The
    // zero y leaves height out, and normalising is needed because a curve's vector is not of unit
    // length.
    UMath::Vector3 right = {vector.z, 0.0f, -vector.x};
    Normalise(right);
    return (p.x - point.x) * right.x + (p.y - point.y) * right.y + (p.z - point.z) * right.z;
}

int WRoadNetwork::GetNextSegments(const WRoadNode& node, int exclude, const WRoadSegment* out[kRoadNodeMaxSegments])
{
    int index = 0;
    for (int k = 0; k < node.fNumSegments; ++k) {
        if (node.fSegmentIndex[k] == exclude) continue;
        bAssertMsg(index < kRoadNodeMaxSegments, "index < kRoadNodeMaxSegments");
        out[index++] = &fSegments[node.fSegmentIndex[k]];
    }
    return index;
}

namespace {

// The node at which the race enters a segment.
int RaceEntryNode(const WRoadSegment& s) { return s.IsRaceForward() ? s.fNodeIndex[0] : s.fNodeIndex[1]; }

bool HasRaceDirection(const WRoadSegment& s) { return (s.fFlags & kSegNoRaceDirection) == 0; }

}  // namespace

const WRoadSegment* WRoadNetwork::GetNextRaceRouteSegment(const WRoadSegment& segment)
{
    if (!HasRaceDirection(segment)) return nullptr;
    // The mirror of RaceEntryNode: the node at which the race leaves the segment.
    const int exit = segment.IsRaceForward() ? segment.fNodeIndex[1] : segment.fNodeIndex[0];
    const WRoadNode& node = fNodes[exit];
    const WRoadSegment* d = GetNextDriveSegment(node, segment.fIndex);
    // A drive segment with a race direction settles the answer: it is returned if the race enters
    // it here, otherwise the route ends. Decision segments are tried only when there is no such
    // drive segment.
    if (d != nullptr && HasRaceDirection(*d)) return RaceEntryNode(*d) == exit ? d : nullptr;
    for (int k = 0; k < node.fNumSegments; ++k) {
        const WRoadSegment& t = fSegments[node.fSegmentIndex[k]];
        if (&t == &segment || !t.IsDecision()) continue;
        const int o = GetSegmentOppNode(t, exit);
        const WRoadSegment* after = GetNextDriveSegment(fNodes[o], -1);
        // Looks one segment beyond the decision segment, and accepts it only if the race goes on
        // from its far node. The decision segment itself is returned, not the one after it.
        if (after != nullptr && HasRaceDirection(*after) && RaceEntryNode(*after) == o) return &t;
    }
    return nullptr;
}

int WRoadNetwork::GetSegmentShortcutNumber(const WRoadSegment& segment)
{
    // 0xFF stands for no shortcut; the sign test also keeps a negative road ID from indexing
    // fRoads.
    if (!segment.IsShortcut() || segment.fRoadID < 0) return 0xFF;
    return fRoads[segment.fRoadID].nShortcut;
}

namespace {

int CountTrafficZones(const WRoadProfile& p)
{
    int count = 0;
    for (int z = 0; z < p.fNumZones; ++z) count += p.mLanes[z].GetType() == 1;
    return count;
}

}  // namespace

int WRoadNetwork::GetSegmentTrafficLaneInd(const WRoadSegment& segment, int n)
{
    const WRoadProfile& p = GetSegmentProfile(segment, 0);
    int seen = 0;
    for (int z = 0; z < p.fNumZones; ++z)
        if (p.mLanes[z].GetType() == 1 && seen++ == n) return z;
    return 0;
}

int WRoadNetwork::GetSegmentNumTrafficLanes(const WRoadSegment& segment)
{
    const int a = CountTrafficZones(GetSegmentProfile(segment, 0));
    const int b = CountTrafficZones(GetSegmentProfile(segment, 1));
    // The ends may differ, and the larger count wins: 2 and 3 give 3.
    return a > b ? a : b;
}

namespace {

float Cross(const UMath::Vector2& a, const UMath::Vector2& b) { return a.x * b.y - b.x * a.y; }

// Whether the profile at the segment's end `atStart` carries traffic in the
// direction, flipped by the segment's inverted-profile flag for that end.
bool HasTraffic(const WRoadSegment& s, bool atStart, bool direction)
{
    const unsigned int inverted = atStart ? kSegProfileInvertedStart : kSegProfileInvertedEnd;
    // The inequality works as an exclusive or: a set flag turns direction true into false and the
    // reverse.
    const bool forward = direction != ((s.fFlags & inverted) != 0);
    return WRoadNetwork::GetSegmentProfile(s, atStart ? 0 : 1).GetNumTrafficLanes(forward) > 0;
}

}  // namespace

int WRoadNetwork::GetRightMostTrafficEntrance(int nodeIndex, int fromIndex)
{
    const WRoadNode& node = fNodes[nodeIndex];
    // Two segments merely continue each other; an intersection needs at least three.
    if (node.fNumSegments < 3) return -1;
    const WRoadSegment& from = fSegments[fromIndex];
    const bool atFromStart = from.fNodeIndex[0] == nodeIndex;
    if (!HasTraffic(from, atFromStart, atFromStart)) return -1;
    UMath::Vector2 r = atFromStart ? from.GetStartForwardVec2() : from.GetEndForwardVec2();
    if (atFromStart) r = {-r.x, -r.y};
    int best = -1;
    float bestK = 0.0f;
    UMath::Vector2 bestD = {0.0f, 0.0f};
    for (int k = 0; k < node.fNumSegments; ++k) {
        const int index = node.fSegmentIndex[k];
        if (index == fromIndex) continue;
        const WRoadSegment& s = fSegments[index];
        const int o = GetSegmentOppNode(s, nodeIndex);
        const bool oIsStart = s.fNodeIndex[0] == o;
        // Read at the far end, with the direction that leads along s to this node.
        if (!HasTraffic(s, oIsStart, s.fNodeIndex[1] == nodeIndex)) continue;
        // Only signs of cross products are compared below, so d needs no normalising.
        const UMath::Vector2 d = {fNodes[o].fPosition.x - node.fPosition.x, fNodes[o].fPosition.z - node.fPosition.z};
        const float kk = Cross(d, r);
        bool better = best < 0;
        // Once the best has kk >= 0, a negative candidate cannot replace it, while a negative best
        // yields to any non-negative one. Within one side the cross product decides: with r = (0,
        // 1), both (1, 0) and (1, 1) have kk = 1, and (1, 1) wins as Cross((1, 0), (1, 1)) is 1.
        if (!better && bestK >= 0.0f) better = kk >= 0.0f && Cross(bestD, d) >= 0.0f;
        if (!better && bestK < 0.0f) better = kk >= 0.0f || Cross(bestD, d) >= 0.0f;
        if (better) {
            best = index;
            bestK = kk;
            bestD = d;
        }
    }
    // Still -1 when no other segment passed the traffic test.
    return best;
}
