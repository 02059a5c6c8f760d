// Drag navigation: a drag racer keeps its lane number from segment to
// segment, hands the lanes out over the exits of a fork from left to right,
// and may switch to a neighbouring branch of a fork while on it.
#include <cmath>

#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"
#include "world/WRoadNavLaneMath.h"
#include "world/WRoadNetwork.h"

namespace {

using namespace WRoadLaneMath;
using V3 = UMath::Vector3;

// Sizes the two local arrays and also bounds the loop that fills them, so at a larger node only
// the first ten segments are looked at.
constexpr int kMaxDragExits = 10;

// The (x, z) direction, of unit length (zero stays zero).
UMath::Vector2 Flat(const V3& v)
{
    const float l = std::sqrt(v.x * v.x + v.z * v.z);
    return l > 0.0f ? UMath::Vector2{v.x / l, v.z / l} : UMath::Vector2{0.0f, 0.0f};
}

const IRigidBody* OwnerBody(const IVehicleAI* vehicle)
{
    const ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    return simable != nullptr ? simable->GetRigidBody() : nullptr;
}

}  // namespace

// Picks the segment after the node ahead and the lane on it. A single way on translates the lane
// through that segment's mapping table, and a fork hands it to CalculateNextDragSegmentAndLane. At
// a dead end the segment stays the same and the heading turns round.
int WRoadNav::GetNextDrag(const V3&, int segment, int lane, int nodeInd, float& offset, signed char& nodeIndOut,
                          int& laneOut, bool& ok)
{
    const WRoadSegment& s = WRoadNetwork::GetSegment(segment);
    const int n = s.fNodeIndex[nodeInd];
    const WRoadNode& node = WRoadNetwork::GetNode(n);
    int next = segment;
    if (const WRoadSegment* onward = WRoadNetwork::GetNextDriveSegment(node, segment)) {
        next = onward->fIndex;
        // The test protects the table. A lane outside it passes through unchanged and is clamped
        // further down.
        if (lane >= 0 && lane < kRoadProfileMaxZones) lane = onward->mLaneMappings[lane];
    } else if (node.fNumSegments > 1) {
        CalculateNextDragSegmentAndLane(segment, nodeInd, next, lane);
    }
    const WRoadSegment& ns = WRoadNetwork::GetSegment(next);
    nodeIndOut = ns.fNodeIndex[0] == n ? 1 : 0;
    ok = true;
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(ns, nodeIndOut);
    // The upper limit comes first, so a profile without zones gives -1 and then 0.
    if (lane > p.fNumZones - 1) lane = p.fNumZones - 1;
    if (lane < 0) lane = 0;
    laneOut = lane;
    // Read with the new heading on the segment we are still on.
    const bool reversed = (nodeIndOut == 0) != InvertedAt(GetSegment(), nodeIndOut);
    offset = p.fNumZones > 0 ? SignedOffset(p, ZoneAt(p, lane, reversed)) : 0.0f;
    return next;
}

// Sorts the usable exits from left to right and counts the lane number off across them. With exits
// of 2 and 3 lanes, lane 3 becomes lane 1 of the second exit, and lane 7 ends in its last lane, 2.
// With no usable exit, next and lane keep the values they came in with.
void WRoadNav::CalculateNextDragSegmentAndLane(int segment, int nodeInd, int& next, int& lane) const
{
    const WRoadSegment& s = WRoadNetwork::GetSegment(segment);
    const int n = s.fNodeIndex[nodeInd];
    const WRoadNode& node = WRoadNetwork::GetNode(n);
    V3 f;
    WRoadNetwork::GetSegmentForwardVector(s, f);
    // For a segment running along +z this is -x. The sign below turns it over when we travel
    // against the segment's own direction.
    const V3 left = {-f.z, 0.0f, f.x};
    const float sign = AreWeGoingBackwardOrIsOurProfileInverted() ? -1.0f : 1.0f;
    int exits[kMaxDragExits];
    float sides[kMaxDragExits];
    int count = 0;
    for (int k = 0; k < node.fNumSegments && k < kMaxDragExits; ++k) {
        const WRoadSegment& e = WRoadNetwork::GetSegment(node.fSegmentIndex[k]);
        if (e.fIndex == segment || (e.fFlags & kSegNoRaceDirection)) continue;
        const V3 ef = e.GetEndForwardVec();
        if (ef.x * f.x + ef.y * f.y + ef.z * f.z < 0.2f) continue;
        const V3& far = WRoadNetwork::GetNode(WRoadNetwork::GetSegmentOppNode(e, n)).fPosition;
        // Measured to the exit's far node and not scaled to unit length, so of two exits at the
        // same angle the longer one ranks further out.
        const float side = sign * ((far.x - node.fPosition.x) * left.x + (far.z - node.fPosition.z) * left.z);
        // Leftmost first.
        int i = count++;
        // Insertion sort over both arrays together. Exits with equal sides keep the node's order.
        for (; i > 0 && sides[i - 1] < side; --i) {
            exits[i] = exits[i - 1];
            sides[i] = sides[i - 1];
        }
        exits[i] = e.fIndex;
        sides[i] = side;
    }
    for (int i = 0; i < count; ++i) {
        const WRoadSegment& e = WRoadNetwork::GetSegment(exits[i]);
        // Zones are counted at the exit's far end, the same profile GetNextDrag uses to clamp the
        // lane.
        const int zones = WRoadNetwork::GetSegmentProfile(e, e.fNodeIndex[0] == n ? 1 : 0).fNumZones;
        next = exits[i];
        if (lane < zones) return;
        // The last exit takes whatever lanes are left over. If it has no zones the lane becomes
        // -1, which GetNextDrag raises to 0.
        if (i + 1 == count) {
            lane = zones - 1;
            return;
        }
        lane -= zones;
    }
}

// Looks among the other decision segments at the node we came from for the best aligned one on the
// asked side, and moves the navigator onto it. When it returns false nothing has been changed.
bool WRoadNav::ChangeDragDecision(int side)
{
    if (!fValid || !GetSegment().IsDecision()) return false;
    const WRoadSegment& s = GetSegment();
    const V3 back = s.GetStartForwardVec();
    const UMath::Vector2 ref = Flat(fNodeInd == 1 ? s.GetEndForwardVec() : V3{-back.x, -back.y, -back.z});
    const int from = ComingFromNode();
    const WRoadNode& node = WRoadNetwork::GetNode(from);
    int best = -1;
    // About the cosine of 45 degrees: a branch that diverges more than that is not a neighbour to
    // switch to.
    float bestDot = 0.7f;
    for (int k = 0; k < node.fNumSegments; ++k) {
        const WRoadSegment& c = WRoadNetwork::GetSegment(node.fSegmentIndex[k]);
        if (c.fIndex == s.fIndex || !c.IsDecision() || (c.fFlags & kSegNoRaceDirection)) continue;
        const V3 end = c.GetEndForwardVec();
        const UMath::Vector2 d =
            Flat(c.fNodeIndex[0] == from ? c.GetStartForwardVec() : V3{-end.x, -end.y, -end.z});
        const float cross = ref.x * d.y - ref.y * d.x;
        // A positive cross product means the branch lies to the left, so a negative side asks for
        // left. With ref (0, 1) and d (-0.5, 0.87) the cross is 0.5 and side -1 keeps it. A branch
        // dead ahead passes for either side.
        if (cross * (side < 0 ? 1.0f : -1.0f) < 0.0f) continue;
        const float dot = ref.x * d.x + ref.y * d.y;
        if (dot > bestDot) {
            bestDot = dot;
            best = c.fIndex;
        }
    }
    if (best < 0) return false;
    const WRoadSegment& c = WRoadNetwork::GetSegment(best);
    const int heading = c.fNodeIndex[0] == from ? 1 : 0;
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(c, heading);
    const bool reversed = (heading == 1) != InvertedAt(c, heading);
    int zone = p.GetMiddleZone(reversed);
    // A move to the right searches from the first position, a move to the left from the last, and
    // the first drivable zone wins. If none is drivable the middle zone stands.
    for (int k = 0; k < p.fNumZones; ++k) {
        const int z = ZoneAt(p, side >= 0 ? k : p.fNumZones - 1 - k, reversed);
        if (IsDrivable(p.mLanes[z].GetType())) {
            zone = z;
            break;
        }
    }
    // Has to come before SetBoundPos, which is given fLaneOffset. The test covers a middle zone
    // that lies past the last one.
    SetLaneOffset(zone < p.fNumZones ? SignedOffset(p, zone) : 0.0f);
    fSegmentInd = static_cast<short>(best);
    fNodeInd = static_cast<signed char>(heading);
    SetBoundPos(c, fLaneOffset, false);
    SetControlPos(c, false);
    RebuildSplines();
    // fSegTime still belongs to the old branch. Searching the rebuilt spline for the point closest
    // to our position gives the matching time on the new one, and only then can the splines be
    // evaluated.
    V3 point = fPosition;
    float t = fSegTime;
    FindClosestOnSpline(fPosition, point, t, 0.1f, c);
    fSegTime = t;
    EvaluateSplines();
    return true;
}

// Returns a position in the lane order as seen by the navigator, or -1 when there is nothing left
// for the caller to do. It is more than a query: direction 0 may re-seat the navigator, and other
// directions may move it to another branch.
int WRoadNav::GetDesiredDragLane(int direction, const V3& position)
{
    if (!fValid) return -1;
    if (direction == 0 && OwnerBody(pAIVehicle) != nullptr) {
        // Re-seat on the road the car is on now.
        WRoadNav seat;
        seat.bRaceFilter = false;
        if (seat.InitAtPoint(position, fForwardVector, false, 1.0f, 0, 0, 32.0f)) {
            fNodeInd = seat.fNodeInd;
            fSegmentInd = seat.fSegmentInd;
            fLaneOffset = seat.fLaneOffset;
        }
    }
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(GetSegment(), fNodeInd);
    const bool reversed = AreWeGoingBackwardOrIsOurProfileInverted();
    const auto type = [&](int i) { return p.mLanes[ZoneAt(p, i, reversed)].GetType(); };
    int pos = p.GetMiddleZone(reversed);
    while (pos < p.fNumZones - 1 && !IsSelectable(type(pos))) ++pos;
    // The loop below starts from this fallback, which stands if no selectable lane has width. The
    // order of the two clamps turns an empty profile into 0.
    if (pos > p.fNumZones - 1) pos = p.fNumZones - 1;
    if (pos < 0) pos = 0;
    float best = 0.0f;
    bool found = false;
    for (int i = 0; i < p.fNumZones; ++i) {
        const int z = ZoneAt(p, i, reversed);
        if (!IsSelectable(p.mLanes[z].GetType()) || !p.mLanes[z].HasWidth()) continue;
        const float d = std::fabs(SignedOffset(p, z) - fLaneOffset);
        // On equal distances the later lane wins.
        if (found && d > best) continue;
        found = true;
        best = d;
        pos = i;
    }
    if (direction == 0) return pos;
    // Drivable zones that are not selectable are stepped over, but a zone that cannot be driven
    // ends the search, so a change does not jump across it. Direction cannot be 0 here, or the
    // loop would not advance.
    for (int i = pos + direction; i >= 0 && i < p.fNumZones; i += direction) {
        if (!IsDrivable(type(i))) break;
        if (IsSelectable(type(i))) return i;
    }
    // The navigator already sits in a lane of the new branch, and pos would refer to the old
    // profile, hence -1.
    if (ChangeDragDecision(direction)) return -1;
    return pos;
}

void WRoadNav::ChangeDragLanes(int direction)
{
    const IRigidBody* body = OwnerBody(pAIVehicle);
    if (body == nullptr || !fValid) return;
    // This may change the segment or heading, so the profile is fetched only afterwards.
    const int pos = GetDesiredDragLane(direction, body->GetPosition());
    if (pos < 0) return;
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(GetSegment(), fNodeInd);
    // An empty profile still yields position 0.
    if (pos >= p.fNumZones) return;
    ChangeLanes(SignedOffset(p, ZoneAt(p, pos, AreWeGoingBackwardOrIsOurProfileInverted())), 0.0f);
}
