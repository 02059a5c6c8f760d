// The navigator's lanes: snapping an offset to a usable lane, lane changes,
// stepping to the next lane of a type, where traffic may spawn, and the
// traffic navigator's way on at nodes.
#include <cmath>

#include "core/random/bRandom.h"
#include "world/WRoadNav.h"
#include "world/WRoadNavLaneMath.h"
#include "world/WRoadNetwork.h"

namespace {

using namespace WRoadLaneMath;

constexpr int kTrafficLane = 1;

}  // namespace

// Finds the lane nearest to the offset whose type passes the test, trying our side of the road
// first. Without a usable segment the offset comes back as given, and 0 is returned when no lane
// passes.
float WRoadNav::SnapToLaneWithTest(float offset, int segment, int nodeInd, bool (WRoadNav::*test)(int) const) const
{
    if (segment < 0 || !WRoadNetwork::fValid) return offset;
    const WRoadSegment& s = WRoadNetwork::GetSegment(segment);
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, nodeInd);
    // Heading to node 0 and an inverted profile each swap the sides, so the two together cancel
    // out.
    const bool ourSide = (nodeInd > 0) != InvertedAt(s, nodeInd);
    int winner = -1;
    float best = 1000.0f;
    const auto pass = [&](bool forward) {
        const int count = p.GetMiddleZone(forward);
        for (int i = 0; i < count; ++i) {
            const int zone = forward ? p.GetNthForwardLane(i) : p.GetNthBackwardLane(i);
            if (!(this->*test)(p.mLanes[zone].GetType())) continue;
            const float d = std::fabs(SignedOffset(p, zone) - offset);
            // Best and winner are shared by both passes, so a lane on the other side wins when it
            // is as close as ours.
            if (d <= best) {
                best = d;
                winner = zone;
            }
        }
    };
    pass(ourSide);
    const bool bothSides = fLaneType == kLaneCop || fLaneType == kLaneCopReckless ||
                           fLaneType == kLaneStartingGrid || fLaneType == kLaneRacing || fLaneType == kLaneDrag;
    // The lane types listed above may use the whole road. Others cross to the far side only when
    // their own has no lane that passes.
    if (bothSides || winner < 0) pass(!ourSide);
    if (winner < 0) return 0.0f;
    const float o = SignedOffset(p, winner);
    // All other lane types drive on the centre of the lane found.
    if (fLaneType != kLaneCop && fLaneType != kLaneCopReckless && fLaneType != kLaneRacing) return o;
    // Keep the deviation within the lane, and the car clear of the band's edges.
    const float half = p.mLanes[winner].GetWidth() / 2.0f;
    float dev = offset - o;
    // With a lane centred on 6 and 4 wide, an offset of 9 deviates by 3, is cut to 2 and gives 8.
    dev = dev < -half ? -half : (dev > half ? half : dev);
    // The band grows outward from the winner over touching drivable zones, so its edges are those
    // of the whole drivable surface and not of one lane.
    int lo = winner, hi = winner;
    while (lo > 0 && IsDrivable(p.mLanes[lo - 1].GetType())) --lo;
    while (hi + 1 < p.fNumZones && IsDrivable(p.mLanes[hi + 1].GetType())) ++hi;
    const float top = SignedOffset(p, hi) + p.mLanes[hi].GetWidth() / 2.0f;
    const float bottom = SignedOffset(p, lo) - p.mLanes[lo].GetWidth() / 2.0f;
    // With a band from -8 to 8 and a half width of 1 the margin is 4.5, so the 8 from above ends
    // up at 3.5.
    const float m = 3.5f + fVehicleHalfWidth;
    // A band narrower than both margins keeps the car in its middle, not
    // against one side.
    if (bottom + m > top - m) return (bottom + top) / 2.0f;
    return std::fmin(top - m, std::fmax(o + dev, bottom + m));
}

float WRoadNav::SnapToSelectableLane(float offset, int segment, int nodeInd) const
{
    return SnapToLaneWithTest(offset, segment, nodeInd, &WRoadNav::IsSelectable);
}

float WRoadNav::SnapToDrivableLane(float offset, int segment, int nodeInd) const
{
    return SnapToLaneWithTest(offset, segment, nodeInd, &WRoadNav::IsDrivable);
}

float WRoadNav::SnapToSelectableLane(float offset) const
{
    return fValid ? SnapToSelectableLane(offset, fSegmentInd, fNodeInd) : offset;
}

float WRoadNav::SnapToDrivableLane(float offset) const
{
    return fValid ? SnapToDrivableLane(offset, fSegmentInd, fNodeInd) : offset;
}

void WRoadNav::SnapToSelectableLane()
{
    if (fValid) ChangeLanes(SnapToSelectableLane(fLaneOffset), 0.0f);
}

// A positive distance only records a gradual change, which UpdateLaneChange then carries out.
// Otherwise the change happens at once and the lane line is replaced.
void WRoadNav::ChangeLanes(float offset, float distance)
{
    if (distance > 0.0f) {
        // A new gradual change starts from the target of the last one, not from a point halfway to
        // it.
        SetLaneOffset(fToLaneOffset);
        fFromLaneOffset = fLaneOffset;
        fToLaneOffset = offset;
        fLaneChangeDist = distance;
        fLaneChangeInc = 0.0f;
        return;
    }
    if (offset == fLaneOffset) return;
    SetLaneOffset(offset);
    fLaneChangeDist = 0.0f;
    // An invalid navigator keeps the new offset but has no line to rebuild.
    if (!fValid) return;
    // The line must be replaced before evaluating, or the splines would still give the old lane.
    ReplaceLaneLine();
    EvaluateSplines();
}

// Moves the offset in proportion to the distance covered: from 2 to 6 over 20, the first 5 give 3.
// Returns true while a change is running, including the call that completes it.
bool WRoadNav::UpdateLaneChange(float distance)
{
    // Also keeps the division below from dividing by zero.
    if (fLaneChangeDist <= 0.0f) return false;
    fLaneChangeInc += distance;
    const float f = fLaneChangeInc / fLaneChangeDist;
    if (f < 1.0f) {
        fLaneOffset = fFromLaneOffset + f * (fToLaneOffset - fFromLaneOffset);
    } else {
        // Lands exactly on the target however far the last step overshot, and clearing the
        // distance marks the change as finished.
        SetLaneOffset(fToLaneOffset);
        fLaneChangeDist = fLaneChangeInc = 0.0f;
    }
    return true;
}

bool WRoadNav::IncLane(int direction, int type)
{
    if (!fValid) return false;
    const WRoadSegment& s = GetSegment();
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, fNodeInd);
    if (p.fNumZones == 0) return false;
    // Counts the zones whose right edge lies left of us. With 4 wide zones centred on -6, -2, 2
    // and 6, an offset of 3 has passed the edges at -4 and 0, so y is 2. The last zone is left out
    // of the count, which keeps y a valid index.
    int y = 0;
    for (int z = 0; z < p.fNumZones - 1; ++z)
        if (SignedOffset(p, z) + p.mLanes[z].GetWidth() / 2.0f < fLaneOffset) ++y;
    // Zones run left to right along the segment; right of a navigator heading
    // to node 0, or on a profile laid the other way, is toward the lower zones.
    const int step = (direction >= 1) != AreWeGoingBackwardOrIsOurProfileInverted() ? 1 : -1;
    for (int z = y + step; z >= 0 && z < p.fNumZones; z += step) {
        if (p.mLanes[z].GetType() == type) {
            y = z;
            break;
        }
    }
    // If no zone of the type was found, y is still our own zone, and being inside it means there
    // is nothing to change.
    if (std::fabs(SignedOffset(p, y) - fLaneOffset) < p.mLanes[y].GetWidth() / 2.0f) return false;
    ChangeLanes(SignedOffset(p, y), 0.0f);
    return true;
}

// Besides answering, this moves the navigator to a randomly picked traffic lane, so it must not be
// called as a plain test.
bool WRoadNav::CanTrafficSpawn()
{
    if (!fValid) return false;
    const WRoadSegment& s = GetSegment();
    // Heading to node 0 on a one-way segment would be driving against it.
    if (s.IsDecision() || (s.fFlags & kSegNoTraffic) || (s.IsOneWay() && fNodeInd == 0)) return false;
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, fNodeInd);
    const bool d = (fNodeInd == 1) != InvertedAt(s, fNodeInd);
    const int nf = p.GetNumTrafficLanes(d), nb = p.GetNumTrafficLanes(!d);
    if (nf == 0 && nb == 0) return false;
    const int lane = p.GetNthTrafficLane(nf > 0 ? bRandom(nf) : 0, d);
    if (lane < p.fNumZones) ChangeLanes(SignedOffset(p, lane), 0.0f);
    // GetNextTraffic finds our place among the lanes by comparing this zone index, so it has to
    // follow the offset.
    fLaneInd = fToLaneInd = static_cast<signed char>(lane);
    return fValid;
}

// Pairs the lanes of the two ends by their position in the zone order, and settles on the pair
// whose line passes closest to the held offset at our place on the segment.
void WRoadNav::SnapToClosestLane()
{
    if (!fValid) return;
    const WRoadSegment& s = GetSegment();
    const WRoadProfile& to = WRoadNetwork::GetSegmentProfile(s, fNodeInd);
    const WRoadProfile& from = WRoadNetwork::GetSegmentProfile(s, 1 - fNodeInd);
    // Without zones at both ends there are no lanes to pair, so only the curve is rebuilt.
    if (to.fNumZones == 0 || from.fNumZones == 0) {
        SetStartEndControls(s);
        RebuildSplines();
        EvaluateSplines();
        return;
    }
    const bool toReversed = InvertedAt(s, fNodeInd), fromReversed = InvertedAt(s, 1 - fNodeInd);
    // The loop overwrites fLaneOffset, so distances are taken from this copy.
    const float held = fLaneOffset;
    float best = 0.0f, oa = 0.0f, ob = 0.0f;
    // Positions that exist at only one end have no partner and are left out.
    const int count = to.fNumZones < from.fNumZones ? to.fNumZones : from.fNumZones;
    for (int j = 0; j < count; ++j) {
        const int a = ZoneAt(to, j, toReversed), b = ZoneAt(from, j, fromReversed);
        const float ea = SignedOffset(to, a), eb = SignedOffset(from, b);
        // Blends from the end behind to the end ahead: 2 and 6 at time 0.25 give 3.
        const float o = eb + fSegTime * (ea - eb);
        // The first pair is always taken, so oa and ob are set before use. On a tie the earlier
        // pair stays.
        if (j > 0 && std::fabs(o - held) >= best) continue;
        best = std::fabs(o - held);
        oa = ea;
        ob = eb;
        fLaneOffset = o;
        fLaneInd = fToLaneInd = static_cast<signed char>(a);
    }
    // Each end gets its own offset, so the path follows the lane where the two profiles differ.
    // The controls and splines are built from these positions and must come after.
    SetStartEndPos(s, ob, oa);
    SetStartEndControls(s);
    RebuildSplines();
    EvaluateSplines();
}

// Gives the position whose offset is within 0.25 of ours. A result of 0 can also mean that no lane
// matched or that the navigator is invalid.
int WRoadNav::CalculateLaneNumberFromLaneOffset(bool reversed) const
{
    if (!fValid) return 0;
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(GetSegment(), fNodeInd);
    for (int i = 0; i < p.fNumZones; ++i)
        if (std::fabs(SignedOffset(p, ZoneAt(p, i, reversed)) - fLaneOffset) <= 0.25f) return i;
    return 0;
}

// Chooses the traffic car's next segment and lane. On success it sets offset, nodeInd, ok and the
// lane index together. When there is no way on it returns the current segment and leaves all of
// them alone, so the caller has to look at ok.
int WRoadNav::GetNextTraffic(const UMath::Vector3& target, float& offset, signed char& nodeInd, bool& ok)
{
    const int current = fSegmentInd;
    const WRoadSegment& cur = GetSegment();
    const int n = HeadingNode();
    // Our place among the traffic lanes at the node: r of k.
    const WRoadProfile& here = WRoadNetwork::GetSegmentProfile(cur, fNodeInd);
    const bool forward = (fNodeInd == 1) != InvertedAt(cur, fNodeInd);
    int k = 0, r = 0;
    for (int i = 0; i < here.GetMiddleZone(forward); ++i) {
        const int zone = forward ? here.GetNthForwardLane(i) : here.GetNthBackwardLane(i);
        if (here.mLanes[zone].GetType() != kTrafficLane) continue;
        // If our zone is not among these traffic lanes, r stays 0 and we count as being in the
        // first.
        if (zone == fLaneInd) r = k;
        ++k;
    }
    const WRoadNode& node = WRoadNetwork::GetNode(n);
    if (node.fNumSegments <= 1) return current;
    int next = -1, lane = -1;
    const auto laneAtFarEnd = [&](const WRoadSegment& s, bool fromCurb) {
        const int end = s.fNodeIndex[0] == n ? 1 : 0;
        const bool dir = (end == 1) != InvertedAt(s, end);
        const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, end);
        // Read at the end we will head for, because the next call looks our lane up in that
        // profile. Counted from the curb, place 2 of 3 lanes becomes 0, so a car in the last lane
        // stays at the curb even if the new road has a different number of lanes.
        return fromCurb ? p.GetNthTrafficLaneFromCurb(k - r - 1, dir) : p.GetNthTrafficLane(r, dir);
    };
    if (const WRoadSegment* onward = WRoadNetwork::GetNextDriveSegment(node, current)) {
        next = onward->fIndex;
        lane = laneAtFarEnd(*onward, false);
    } else {
        // An intersection: the exit whose road beyond heads most toward the target.
        float best = -1.0f;
        // Remembers the road beyond the chosen exit for the entrance test after the loop.
        const WRoadSegment* follower = nullptr;
        for (int j = 0; j < node.fNumSegments; ++j) {
            const WRoadSegment& s = WRoadNetwork::GetSegment(node.fSegmentIndex[j]);
            if (s.fIndex == current || (s.fFlags & kSegNoTraffic)) continue;
            const int far = WRoadNetwork::GetSegmentOppNode(s, n);
            // Exits are judged by the road they lead to, as the piece inside the intersection says
            // little about the final direction. An exit with no road beyond is skipped.
            const WRoadSegment* d = WRoadNetwork::GetNextDriveSegment(WRoadNetwork::GetNode(far), s.fIndex);
            if (d == nullptr || (d->fFlags & kSegNoTraffic)) continue;
            UMath::Vector3 u;
            WRoadNetwork::GetSegmentForwardVector(*d, u);
            // Turns the road's stored direction so that it points away from the intersection.
            const float sign = d->fNodeIndex[0] == far ? 1.0f : -1.0f;
            const float score = sign * (u.x * target.x + u.y * target.y + u.z * target.z);
            if (score >= best) {
                best = score;
                next = s.fIndex;
                follower = d;
            }
        }
        if (next < 0) return current;
        const WRoadSegment& s = WRoadNetwork::GetSegment(next);
        const int far = WRoadNetwork::GetSegmentOppNode(s, n);
        // An exit that is the rightmost traffic entrance of the road beyond keeps its place from
        // the curb; other exits keep their place from the first lane.
        lane = laneAtFarEnd(s, WRoadNetwork::GetRightMostTrafficEntrance(far, follower->fIndex) == next);
    }
    const WRoadSegment& s = WRoadNetwork::GetSegment(next);
    nodeInd = s.fNodeIndex[0] == n ? 1 : 0;
    // A failed lane lookup falls back to zone 0 before the index is stored and used to read the
    // profile.
    if (lane < 0) lane = 0;
    fLaneInd = fToLaneInd = static_cast<signed char>(lane);
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, nodeInd);
    offset = lane < p.fNumZones ? SignedOffset(p, lane) : 0.0f;
    ok = true;
    return next;
}
