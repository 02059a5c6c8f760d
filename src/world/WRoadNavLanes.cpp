// The navigator's lanes: snapping an offset to a usable lane, lane changes,
// stepping to the next lane of a type, and where traffic may spawn.
//
// Lane offsets run along the segment's right vector: a zone's stored offset
// is a distance, negated for the zones below the middle zone.
#include <cmath>

#include "core/random/bRandom.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

float SignedOffset(const WRoadProfile& p, int zone)
{
    const float o = p.mLanes[zone].GetOffset();
    return zone < p.fMiddleZone ? -o : o;
}

bool InvertedAt(const WRoadSegment& s, int end)
{
    return (s.fFlags & (end == 0 ? kSegProfileInvertedStart : kSegProfileInvertedEnd)) != 0;
}

}  // namespace

float WRoadNav::SnapToLaneWithTest(float offset, int segment, int nodeInd, bool (WRoadNav::*test)(int) const) const
{
    if (segment < 0 || !WRoadNetwork::fValid) return offset;
    const WRoadSegment& s = WRoadNetwork::GetSegment(segment);
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, nodeInd);
    const bool ourSide = (nodeInd > 0) != InvertedAt(s, nodeInd);
    int winner = -1;
    float best = 1000.0f;
    const auto pass = [&](bool forward) {
        const int count = p.GetMiddleZone(forward);
        for (int i = 0; i < count; ++i) {
            const int zone = forward ? p.GetNthForwardLane(i) : p.GetNthBackwardLane(i);
            if (!(this->*test)(p.mLanes[zone].GetType())) continue;
            const float d = std::fabs(SignedOffset(p, zone) - offset);
            if (d <= best) {
                best = d;
                winner = zone;
            }
        }
    };
    pass(ourSide);
    const bool bothSides = fLaneType == kLaneCop || fLaneType == kLaneCopReckless ||
                           fLaneType == kLaneStartingGrid || fLaneType == kLaneRacing || fLaneType == kLaneDrag;
    if (bothSides || winner < 0) pass(!ourSide);
    if (winner < 0) return 0.0f;
    const float o = SignedOffset(p, winner);
    if (fLaneType != kLaneCop && fLaneType != kLaneCopReckless && fLaneType != kLaneRacing) return o;
    // Keep the deviation within the lane, and the car clear of the band's edges.
    const float half = p.mLanes[winner].GetWidth() / 2.0f;
    float dev = offset - o;
    dev = dev < -half ? -half : (dev > half ? half : dev);
    int lo = winner, hi = winner;
    while (lo > 0 && IsDrivable(p.mLanes[lo - 1].GetType())) --lo;
    while (hi + 1 < p.fNumZones && IsDrivable(p.mLanes[hi + 1].GetType())) ++hi;
    const float top = SignedOffset(p, hi) + p.mLanes[hi].GetWidth() / 2.0f;
    const float bottom = SignedOffset(p, lo) - p.mLanes[lo].GetWidth() / 2.0f;
    const float m = 3.5f + fVehicleHalfWidth;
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

void WRoadNav::ChangeLanes(float offset, float distance)
{
    if (distance > 0.0f) {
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
    if (!fValid) return;
    ReplaceLaneLine();
    EvaluateSplines();
}

bool WRoadNav::UpdateLaneChange(float distance)
{
    if (fLaneChangeDist <= 0.0f) return false;
    fLaneChangeInc += distance;
    const float f = fLaneChangeInc / fLaneChangeDist;
    if (f < 1.0f) {
        fLaneOffset = fFromLaneOffset + f * (fToLaneOffset - fFromLaneOffset);
    } else {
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
    int y = 0;
    for (int z = 0; z < p.fNumZones - 1; ++z)
        if (SignedOffset(p, z) + p.mLanes[z].GetWidth() / 2.0f < fLaneOffset) ++y;
    // Zones run left to right along the segment; right of a navigator heading
    // to node 0 is toward the lower zones.
    const int step = (direction >= 1) != (fNodeInd == 0) ? 1 : -1;
    for (int z = y + step; z >= 0 && z < p.fNumZones; z += step) {
        if (p.mLanes[z].GetType() == type) {
            y = z;
            break;
        }
    }
    if (std::fabs(SignedOffset(p, y) - fLaneOffset) < p.mLanes[y].GetWidth() / 2.0f) return false;
    ChangeLanes(SignedOffset(p, y), 0.0f);
    return true;
}

bool WRoadNav::CanTrafficSpawn()
{
    if (!fValid) return false;
    const WRoadSegment& s = GetSegment();
    if (s.IsDecision() || (s.fFlags & kSegNoTraffic) || (s.IsOneWay() && fNodeInd == 0)) return false;
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, fNodeInd);
    const bool d = (fNodeInd == 1) != InvertedAt(s, fNodeInd);
    const int nf = p.GetNumTrafficLanes(d), nb = p.GetNumTrafficLanes(!d);
    if (nf == 0 && nb == 0) return false;
    const int lane = p.GetNthTrafficLane(nf > 0 ? bRandom(nf) : 0, d);
    if (lane < p.fNumZones) ChangeLanes(SignedOffset(p, lane), 0.0f);
    fLaneInd = fToLaneInd = static_cast<signed char>(lane);
    return fValid;
}
