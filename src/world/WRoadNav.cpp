// The road navigator: placement, lane lines, stepping and the next segment
// for direction and path navigation.
#include "world/WRoadNav.h"

#include <cmath>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/PathFinder.h"
#include "world/RoadNavPlane.h"
#include "world/WGridMaker.h"
#include "world/WRoadNetwork.h"
#include "world/WRoadSpline.h"

const unsigned int WRoadNav::drivable_lanes[kLaneMax] = {0xFFFFDF77, 0x00000002, 0xFFFFDF7F, 0xFFFFDF7B,
                                                         0xFFFFDF7F, 0x00000402, 0xFFFFDF7F, 0xFFFFFFFF};
const unsigned int WRoadNav::selectable_lanes[kLaneMax] = {0x00000402, 0x00000002, 0xFFFFDF5B, 0x00000472,
                                                           0xFFFFDF7F, 0x00000402, 0x00000402, 0xFFFFFFFF};

namespace {

using V3 = UMath::Vector3;
V3 Add(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Scale(const V3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Len(const V3& a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back as it is, which avoids a division by zero and makes its dot products 0
// in the scoring.
V3 Unit(const V3& a)
{
    const float l = Len(a);
    return l > 0.0f ? Scale(a, 1.0f / l) : a;
}
V3 Lerp(const V3& a, const V3& b, float t) { return Add(a, Scale(Sub(b, a), t)); }
using RoadNavPlane::Clamp;
V3 ToV3(const UMath::Vector4& v) { return {v.x, v.y, v.z}; }
V3 Chord(const WRoadSegment& s)
{
    V3 v;
    WRoadNetwork::GetSegmentForwardVector(s, v);
    return v;
}

}  // namespace

WRoadNav::WRoadNav() { Reset(); }

WRoadNav::~WRoadNav()
{
    // The path finder is told first, while this navigator and its path buffer still exist.
    if (PathFinder::pInstance != nullptr) PathFinder::pInstance->Cancel(this);
    delete[] pPathSegments;
    if (mOwnsCookieTrail) delete pCookieTrail;
}

void WRoadNav::SetVehicle(IVehicleAI* vehicle)
{
    pAIVehicle = vehicle;
    UpdateVehicleHalfWidth();
}

void WRoadNav::UpdateVehicleHalfWidth()
{
    const ISimable* simable = pAIVehicle != nullptr ? pAIVehicle->GetSimable() : nullptr;
    const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    // SetBoundPos reads this width, so lane lines already built keep the old one until they are
    // built again.
    fVehicleHalfWidth = body != nullptr ? body->GetDimension().x : 1.0f;
}

// The vehicle is kept and its width read afresh. The path buffer also stays allocated; only its
// length goes to 0.
void WRoadNav::Reset()
{
    fValid = false;
    ClearCookieTrail();
    UpdateVehicleHalfWidth();
    fNavType = kTypeNone;
    fPathType = kPathNone;
    fLaneType = kLaneRacing;
    nPathSegments = 0;
    UTurnAtEndOfRace = true;
    fPosition = fLeftPosition = fRightPosition = fForwardVector = V3{};
    fStartPos = fEndPos = fStartControl = fEndControl = V3{};
    fLeftStartPos = fLeftEndPos = fLeftStartControl = fLeftEndControl = V3{};
    fRightStartPos = fRightEndPos = fRightStartControl = fRightEndControl = V3{};
    fNodeInd = 0;
    fSegmentInd = 0;
    fSegTime = 0.0f;
    fCurvature = 0.0f;
    fDeadEnd = 0;
    // -2 stands for no restriction; FindClosestSegmentInd stores a segment number here when the
    // current segment carries kSegRestrictNav.
    fRestrictNavToSegmentId = -2;
    fLaneInd = fFromLaneInd = fToLaneInd = 0;
    fLaneOffset = fFromLaneOffset = fToLaneOffset = 0.0f;
    fLaneChangeDist = fLaneChangeInc = 0.0f;
    mOutOfBounds = 0.0f;
    fBoundPosWidth = 0;
}

// The result tells the caller whether the width changed. The value is kept in a signed char, so n
// must lie within -128 to 127.
bool WRoadNav::SetBoundPosWidth(int n)
{
    if (fBoundPosWidth == n) return false;
    fBoundPosWidth = static_cast<signed char>(n);
    return true;
}

void WRoadNav::AllocatePathBuffer()
{
    if (pPathSegments == nullptr)
        pPathSegments = new (kMemCategory_AI, "WRoadNav Path Buffer", 0) unsigned short[kMaxPathSegments];
}

void WRoadNav::SetPath(const unsigned short* segments, int count)
{
    AllocatePathBuffer();
    // A longer path is cut at the end: its first kMaxPathSegments segments are kept.
    nPathSegments = count < kMaxPathSegments ? count : kMaxPathSegments;
    for (int i = 0; i < nPathSegments; ++i) pPathSegments[i] = segments[i];
}

const WRoadSegment& WRoadNav::GetSegment() const { return WRoadNetwork::GetSegment(fSegmentInd); }
// fNodeInd is the end of the segment, 0 or 1, that lies ahead, so 1 - fNodeInd is the end behind.
// Most of the placement code picks its nodes, profiles and right vectors this way.
int WRoadNav::HeadingNode() const { return GetSegment().fNodeIndex[fNodeInd]; }
int WRoadNav::ComingFromNode() const { return GetSegment().fNodeIndex[1 - fNodeInd]; }

// ---- closest segment and placement

int WRoadNav::FindClosestSegmentInd(const V3& pos, const V3& dir, float dirWeight, V3& point, float& t, float radius)
{
    // The grid nodes around pos supply candidate segments, the filters drop some, and the lowest
    // score among the rest wins. When the result is -1, point and t are left untouched.
    const WGrid* grid = WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr;
    if (grid == nullptr) return -1;
    // FindNodes appends to the list, so indices of an earlier query must go first.
    node_indices2.clear();
    grid->FindNodes(pos, radius, node_indices2);
    const unsigned int numSegments = WRoadNetwork::GetNumSegments();
    if (fSegmentInd < static_cast<int>(numSegments)) {
        const bool restrictHere = (GetSegment().fFlags & kSegRestrictNav) != 0;
        if (fRestrictNavToSegmentId == -2)
            fRestrictNavToSegmentId = restrictHere ? fSegmentInd : static_cast<short>(-2);
        else
            fRestrictNavToSegmentId = restrictHere ? fSegmentInd : static_cast<short>(-2);
    }
    // A segment is listed in each cell it touches, so repeats are dropped here. Only the first 100
    // different segments are considered, and indices that do not fit 16 bits are passed over.
    unsigned short candidates[100];
    int count = 0;
    for (unsigned int g : node_indices2) {
        const WGridNode* node = grid->fNodes[g];
        if (node == nullptr) continue;
        WGridNode::iterator it(node, WGrid_kRoadSegment);
        for (const unsigned int* ind = it.GetIndPtr(); ind != nullptr && count < 100; ind = it.GetIndPtr()) {
            bool seen = false;
            for (int k = 0; k < count && !seen; ++k) seen = candidates[k] == *ind;
            if (!seen && *ind < 0x10000) candidates[count++] = static_cast<unsigned short>(*ind);
        }
    }
    const V3 unitDir = Unit(dir);
    int best = -1;
    float bestScore = 0.0f;
    // The range widens by 5 until some candidate passes it: one that passes only from 33 on is
    // reached in the fourth round, at 35. A candidate counts as in range before the filters see
    // it, so a round whose candidates are all filtered out still ends the search.
    for (float inRange = 20.0f;; inRange += 5.0f) {
        bool anyInRange = false;
        for (int k = 0; k < count; ++k) {
            const int ind = candidates[k];
            if (ind >= static_cast<int>(numSegments)) continue;
            const WRoadSpline& spline = WRoadNetwork::fSplines[ind];
            if (!spline.isPointInRange(pos, inRange)) continue;
            anyInRange = true;
            const WRoadSegment& s = WRoadNetwork::GetSegment(ind);
            // Excluding shortcuts also drops a segment whose next one on the race route is a
            // shortcut, so that the navigator is not placed at its mouth.
            if (nExcludeFlags & kSegShortcut) {
                const WRoadSegment* next = WRoadNetwork::GetNextRaceRouteSegment(s);
                if (s.IsShortcut() || (next != nullptr && next->IsShortcut())) continue;
                if ((s.fFlags & kSegDecisionNeedsRoute) && s.IsDecision() && next == nullptr) continue;
            }
            if ((bDecisionFilter && s.IsDecision()) || (bRaceFilter && (s.fFlags & kSegNoRaceDirection)) ||
                (bTrafficFilter && (s.fFlags & kSegNoTraffic)) || (bCopFilter && !s.ShouldCopsConsider()))
                continue;
            // The include flags are no requirement: a segment with one of them is merely spared
            // the exclusion, and a segment with neither kind of flag passes.
            if (!(s.fFlags & nMustIncludeFlags) && (s.fFlags & nExcludeFlags)) continue;
            V3 p, v;
            const float param = spline.getClostestPointAndVecOnSpline(pos, p, v);
            // The score starts as the distance, and lower is better.
            float score = Len(Sub(pos, p));
            if (dirWeight > 0.0f) {
                // A road point lying behind dir costs extra, and a road running along dir earns a
                // discount. With dirWeight 2 and a multiplier of 5, a road exactly along dir
                // scores 10 lower; one running against it gets no discount, because the dot
                // product is clamped at 0.
                score += dirWeight * Tweak_ClosestSegmentHeuristic1ScoreMult *
                         Clamp(Dot(unitDir, Unit(Sub(pos, p))), 0.0f, 1.0f);
                score -= dirWeight * Tweak_ClosestSegmentHeuristic2ScoreMult * Clamp(Dot(unitDir, v), 0.0f, 1.0f);
            }
            // Equal scores keep the earlier candidate.
            if (best < 0 || score < bestScore) {
                best = ind;
                bestScore = score;
                point = p;
                t = param;
            }
        }
        // Without candidates no wider range could ever succeed, so the loop has to end here.
        if (anyInRange || count == 0) break;
    }
    node_indices2.clear();
    return best;
}

bool WRoadNav::InitAtPoint(const V3& pos, const V3& dir, bool forceCenterLane, float dirWeight,
                           unsigned int mustIncludeFlags, unsigned int excludeFlags, float searchRadius)
{
    // The search reads both flag sets from the members, so they are stored before it runs, and
    // they stay in force afterwards.
    nMustIncludeFlags = mustIncludeFlags;
    nExcludeFlags = excludeFlags;
    // With no network there is nothing to find: the navigator stays invalid.
    if (!WRoadNetwork::fValid) {
        fValid = false;
        return false;
    }
    V3 point;
    float t = 0.0f;
    const int segment = FindClosestSegmentInd(pos, dir, dirWeight, point, t, searchRadius);
    if (segment < 0) {
        fValid = false;
        if (fSlowInitAtPointUpdate) fRestrictNavToSegmentId = -2;
        return false;
    }
    InitAtSegment(segment, t, pos, dir, forceCenterLane);
    return fValid;
}

void WRoadNav::InitAtSegment(int segment, const V3& pos, const V3& dir, bool forceCenterLane)
{
    if (!WRoadNetwork::fValid) return;
    const WRoadSegment& s = WRoadNetwork::GetSegment(segment);
    V3 point;
    // This intersection gives the parameter directly on a straight segment; on a curve it is only
    // the first guess.
    float t = WRoadNetwork::GetSegmentPointIntersect(s, pos, point, true);
    if (s.IsCurved()) {
        WRoadNetwork::GetPointOnSegment(s, t, point);
        // The coarse walk gets near the closest point in steps of 1, and the second refines from
        // there in steps of 0.25. Both need point to lie on the curve already, hence the call
        // before them.
        FindClosestOnSpline(pos, point, t, 1.0f, s);
        FindClosestOnSpline(pos, point, t, 0.25f, s);
    }
    InitAtSegment(segment, t, pos, dir, forceCenterLane);
}

void WRoadNav::InitAtSegment(int segment, float t, const V3& pos, const V3& dir, bool forceCenterLane)
{
    if (!WRoadNetwork::fValid) return;
    bAssertMsg(segment >= 0, "segInd >=0");
    bAssertMsg(segment < static_cast<int>(WRoadNetwork::GetNumSegments()), "segInd < (signed)roadNetwork.GetNumSegments()");
    fValid = true;
    fDeadEnd = 0;
    fSegmentInd = static_cast<short>(segment);
    const WRoadSegment& s = GetSegment();
    const V3 chord = Chord(s);
    bool backward = Dot(dir, chord) < 0.0f;
    // Under the race filter the race direction decides the heading and dir no longer matters.
    if (bRaceFilter) backward = !s.IsRaceForward();
    fNodeInd = backward ? 0 : 1;
    fForwardVector = backward ? Scale(chord, -1.0f) : chord;
    // fSegTime runs in the direction of travel, while t runs from node 0 to node 1: t = 0.3
    // becomes 0.7 when heading to node 0.
    fSegTime = backward ? std::fabs(1.0f - t) : t;
    SetLaneOffset(0.0f);
    // The order from here is fixed: the end positions feed the controls, the controls feed the
    // splines, and evaluating those sets fPosition. InitLaneOffset then measures pos against that
    // centre line, so it cannot run earlier.
    SetStartEndPos(s, 0.0f, 0.0f);
    SetStartEndControls(s);
    RebuildSplines();
    EvaluateSplines();
    if (!forceCenterLane) InitLaneOffset(pos);
    ResetCookieTrail();
}

void WRoadNav::InitAtSegment(int segment, int lane, float t)
{
    if (!WRoadNetwork::fValid) return;
    bAssertMsg(segment >= 0, "segInd >=0");
    bAssertMsg(segment < static_cast<int>(WRoadNetwork::GetNumSegments()), "segInd < (signed)rn.GetNumSegments()");
    fValid = true;
    fDeadEnd = 0;
    fSegmentInd = static_cast<short>(segment);
    const WRoadSegment& s = GetSegment();
    const V3 chord = Chord(s);
    // On a two-way segment the lane decides the heading: lanes below the middle zone of the
    // profile at end 0 lead to node 0. On a one-way segment each lane leads to node 1.
    const bool backward = lane < WRoadNetwork::GetSegmentProfile(s, 0).fMiddleZone && !s.IsOneWay();
    fNodeInd = backward ? 0 : 1;
    fForwardVector = backward ? Scale(chord, -1.0f) : chord;
    fSegTime = backward ? std::fabs(1.0f - t) : t;
    fLaneInd = fToLaneInd = static_cast<signed char>(lane);
    const WRoadProfile& from = WRoadNetwork::GetSegmentProfile(s, 1 - fNodeInd);
    const WRoadProfile& to = WRoadNetwork::GetSegmentProfile(s, fNodeInd);
    // Offsets are stored as distances; lanes below the middle zone lie left.
    const auto laneOffset = [lane](const WRoadProfile& p) {
        // The two ends may have different numbers of zones; a lane missing at one end runs to the
        // centre line there.
        if (lane >= p.fNumZones) return 0.0f;
        const float o = p.mLanes[lane].GetOffset();
        return lane < p.fMiddleZone ? -o : o;
    };
    const float os = laneOffset(from), oe = laneOffset(to);
    // The current offset is interpolated between the ends: from 2 at the start to 6 at the end, it
    // is 3 at fSegTime 0.25.
    SetLaneOffset(os + fSegTime * (oe - os));
    SetStartEndPos(s, os, oe);
    SetStartEndControls(s);
    RebuildSplines();
    EvaluateSplines();
    ResetCookieTrail();
}

void WRoadNav::InitFromOtherNav(const WRoadNav& other, bool reverse)
{
    if (&other == this) return;
    fSegmentInd = other.fSegmentInd;
    fNodeInd = reverse ? static_cast<signed char>(1 - other.fNodeInd) : other.fNodeInd;
    // Turning round keeps the place on the road: 0.25 of the way to one node is 0.75 of the way
    // from the other.
    fSegTime = reverse ? 1.0f - other.fSegTime : other.fSegTime;
    fLaneInd = fToLaneInd = other.fLaneInd;
    // The offset keeps its sign even when reversed, because it is measured along the segment's
    // right vector and not along the heading.
    SetLaneOffset(other.fLaneOffset);
    fValid = other.fValid;
    if (!fValid) return;
    // The segment, heading and offset copied above must be in place before the lane line is
    // replaced and evaluated.
    ReplaceLaneLine();
    EvaluateSplines();
    ResetCookieTrail();
}

// The offsets of the lane lines run along the segment's own right vector, so
// a navigator heading to node 0 takes the measured side negated.
void WRoadNav::InitLaneOffset(const V3& pos)
{
    const V3 d = Sub(pos, fPosition);
    const V3 f = Unit(fForwardVector);
    // Heading along +z with pos 2 to the side in +x gives 2 * 1 - 0 = 2. When heading to node 0
    // the stored offset is then -2.
    const float right = d.x * f.z - f.x * d.z;  // right of the heading
    float off = fNodeInd == 0 ? -right : right;
    const WRoadSegment& s = GetSegment();
    SetStartEndPos(s, off, off);
    SetLaneOffset(off);
    // Traffic does not keep the measured offset but moves to the nearest traffic lane.
    if (fNavType == kTypeTraffic) {
        const int toEnd = fNodeInd, fromEnd = 1 - fNodeInd;
        // Tells which direction's lanes to ask the profile for. An inverted profile swaps the two,
        // so the flag of that end flips the answer.
        const auto dirAt = [&](int end) {
            const unsigned int inverted = end == 0 ? kSegProfileInvertedStart : kSegProfileInvertedEnd;
            return (fNodeInd == 1) != ((s.fFlags & inverted) != 0);
        };
        const WRoadProfile& to = WRoadNetwork::GetSegmentProfile(s, toEnd);
        const WRoadProfile& from = WRoadNetwork::GetSegmentProfile(s, fromEnd);
        const int nt = to.GetNumTrafficLanes(dirAt(toEnd)), nf = from.GetNumTrafficLanes(dirAt(fromEnd));
        // Lanes are paired by their number from the curb, so only as many can be used as both ends
        // have.
        const int lanes = nt < nf ? nt : nf;
        float bestA = 0.0f, bestB = 0.0f, bestDiff = 0.0f;
        for (int h = 0; h < lanes; ++h) {
            const int a = to.GetNthTrafficLaneFromCurb(h, dirAt(toEnd));
            const int b = from.GetNthTrafficLaneFromCurb(h, dirAt(fromEnd));
            const float oa = to.mLanes[a].GetOffset(), ob = from.mLanes[b].GetOffset();
            // A lane may shift sideways along the segment, so it is compared at the navigator's
            // place: from 3 to 5, halfway, it lies at 4, and a measured offset of 4.4 is 0.4 away.
            const float o = ob + fSegTime * (oa - ob);
            const float diff = std::fabs(off - o);
            if (h == 0 || diff < bestDiff) {
                bestDiff = diff;
                bestA = oa;
                bestB = ob;
                SetLaneOffset(o);
                fLaneInd = fToLaneInd = static_cast<signed char>(a);
            }
        }
        // Without a lane common to both ends, the measured offset set above stays in use.
        if (lanes > 0) SetStartEndPos(s, bestB, bestA);
    }
    // The end positions may have moved since the first build, so controls, splines and position
    // are all made anew.
    SetStartEndControls(s);
    RebuildSplines();
    EvaluateSplines();
}

// ---- lane lines

void WRoadNav::SetBoundPos(const WRoadSegment& s, float offset, bool isStart)
{
    // The start is the end behind the navigator, so which node it is depends on the heading. The
    // offsets still follow the segment's right vector at that node.
    const int end = isStart ? 1 - fNodeInd : fNodeInd;
    const V3& node = WRoadNetwork::GetNode(s.fNodeIndex[end]).fPosition;
    const V3 r = end == 0 ? s.GetStartRightVec() : s.GetEndRightVec();
    V3& centre = isStart ? fStartPos : fEndPos;
    // Without a cookie trail, and in drag navigation, only the centre line is set; the left and
    // right points keep their old values.
    if (!bCookieTrail || fNavType == kTypeDrag) {
        centre = Add(node, Scale(r, offset));
        return;
    }
    const float w = fVehicleHalfWidth;
    float left = offset - w / 2.0f, right = offset + w / 2.0f;
    const bool limited = fNavType == kTypeTraffic;
    // Only traffic has a lane limit, and 0 there means a corridor one fVehicleHalfWidth value wide
    // around the offset. The 1000 for the others just has to be nonzero, as their widening below
    // does not count lanes.
    const int n = limited ? fBoundPosWidth : 1000;
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(s, end);
    bool clamp = n != 0 && p.fNumZones != 0;
    if (n != 0) {
        // These bounds remain when the profile has no zones or none that is drivable.
        left = offset - 2.0f;
        right = offset + 2.0f;
    }
    if (clamp) {
        // Against the profile's direction the zones are counted from the other side, so that index
        // 0 is again the leftmost: of 4 zones, index 0 reads zone 3. zoneOffset then gives the
        // stored distance a minus sign below the middle.
        const bool reversed = AreWeGoingBackwardOrIsOurProfileInverted();
        const int count = p.fNumZones;
        const int middle = p.GetMiddleZone(!reversed);
        const auto zoneAt = [&](int i) { return reversed ? count - 1 - i : i; };
        const auto zoneOffset = [&](int i) {
            const float o = p.mLanes[zoneAt(i)].GetOffset();
            return i < middle ? -o : o;
        };
        const auto drivable = [&](int i) { return i >= 0 && i < count && IsDrivable(p.mLanes[zoneAt(i)].GetType()); };
        // The corridor grows from the drivable zone nearest to the wanted offset.
        int closest = -1;
        float bestDiff = 0.0f;
        for (int i = 0; i < count; ++i) {
            if (!drivable(i)) continue;
            const float diff = std::fabs(offset - zoneOffset(i));
            if (closest < 0 || diff < bestDiff) {
                closest = i;
                bestDiff = diff;
            }
        }
        if (closest >= 0) {
            int lo = closest, hi = closest;
            if (!limited) {
                while (drivable(lo - 1)) --lo;
                while (drivable(hi + 1)) ++hi;
            } else {
                // The lanes are spent outward first, then back toward the middle without crossing
                // it. With 6 drivable zones, the middle at 3, the closest at 4 and a budget of 2,
                // zone 5 takes one and zone 3 the other, so the corridor spans 3 to 5.
                int budget = n;
                if (closest < middle) {
                    while (budget > 0 && drivable(lo - 1)) --lo, --budget;
                    while (budget > 0 && hi + 1 < middle && drivable(hi + 1)) ++hi, --budget;
                } else {
                    while (budget > 0 && drivable(hi + 1)) ++hi, --budget;
                    while (budget > 0 && lo - 1 >= middle && drivable(lo - 1)) --lo, --budget;
                }
            }
            const float oL = zoneOffset(lo), oR = zoneOffset(hi);
            if (limited) {
                // The limited corridor ends just beyond the centres of its outermost lanes, by
                // half of w.
                left = oL - w / 2.0f;
                right = oR + w / 2.0f;
            } else {
                // The unlimited corridor starts from the outer edges of its outermost zones and is
                // drawn in by 3.5 + w on both sides.
                left = oL - p.mLanes[zoneAt(lo)].GetWidth() / 2.0f + (3.5f + w);
                right = oR + p.mLanes[zoneAt(hi)].GetWidth() / 2.0f - (3.5f + w);
                // Drawing in can make a narrow road too tight or even swap the sides, so at least
                // 2 * w is restored around the same centre: with w = 1, bounds 0 and 1 become -0.5
                // and 1.5.
                if (right - left < 2.0f * w) {
                    const float grow = (2.0f * w - (right - left)) / 2.0f;
                    left -= grow;
                    right += grow;
                }
            }
        }
        // The centre line is held 0.1 inside the bounds: with left at 1, an offset of 0.5 becomes
        // 1.1.
        if (offset < left + 0.1f) offset = left + 0.1f;
        if (offset > right - 0.1f) offset = right - 0.1f;
    }
    (isStart ? fLeftStartPos : fLeftEndPos) = Add(node, Scale(r, left));
    (isStart ? fRightStartPos : fRightEndPos) = Add(node, Scale(r, right));
    centre = Add(node, Scale(r, offset));
}

// Both ends are set together because SetControlPos measures the distance between them; controls
// computed before this call would be stale.
void WRoadNav::SetStartEndPos(const WRoadSegment& s, float startOffset, float endOffset)
{
    SetBoundPos(s, endOffset, false);
    SetBoundPos(s, startOffset, true);
}

void WRoadNav::SetControlPos(const WRoadSegment& s, bool isStart)
{
    if (!s.IsCurved()) return;
    const int end = isStart ? 1 - fNodeInd : fNodeInd;
    const V3 h = end == 0 ? s.GetStartControl() : s.GetEndControl();
    const V3& here = WRoadNetwork::GetNode(s.fNodeIndex[end]).fPosition;
    const V3& there = WRoadNetwork::GetNode(s.fNodeIndex[1 - end]).fPosition;
    // The floor of 0.01 keeps the division below defined when both nodes coincide.
    const float nodeLen = std::fmax(0.01f, Len(Sub(here, there)));
    const auto control = [&](const V3& start, const V3& endPos) {
        // A lane line's handle is scaled with the line's own length: between nodes 100 apart, a
        // line whose ends are 90 apart gets 0.9 of the handle, so that inner and outer lines bend
        // alike.
        const float ratio = std::fmax(0.01f, Len(Sub(start, endPos))) / nodeLen;
        return Add(isStart ? start : endPos, Scale(h, ratio));
    };
    (isStart ? fStartControl : fEndControl) = control(fStartPos, fEndPos);
    if (bCookieTrail) {
        (isStart ? fLeftStartControl : fLeftEndControl) = control(fLeftStartPos, fLeftEndPos);
        (isStart ? fRightStartControl : fRightEndControl) = control(fRightStartPos, fRightEndPos);
    }
}

void WRoadNav::SetStartEndControls(const WRoadSegment& s)
{
    SetControlPos(s, true);
    SetControlPos(s, false);
}

void WRoadNav::RebuildSplines()
{
    // A straight segment needs no spline, since EvaluateSplines interpolates between the end
    // positions instead.
    if (!GetSegment().IsCurved()) return;
    fRoadSpline.BuildSplineEx(fStartPos, fStartControl, fEndPos, fEndControl);
    if (bCookieTrail) {
        fLeftSpline.BuildSplineEx(fLeftStartPos, fLeftStartControl, fLeftEndPos, fLeftEndControl);
        fRightSpline.BuildSplineEx(fRightStartPos, fRightStartControl, fRightEndPos, fRightEndControl);
    }
}

void WRoadNav::EvaluateSplines()
{
    if (GetSegment().IsCurved()) {
        UMath::Vector4 p;
        fRoadSpline.EvaluateSpline(fSegTime, p);
        fPosition = ToV3(p);
        fRoadSpline.EvaluateDerivative(fSegTime, p);
        // The derivative is stored as it comes, not at unit length, which is why InitLaneOffset
        // normalises it before use.
        fForwardVector = ToV3(p);
        fCurvature = fRoadSpline.EvaluateCurvatureXZ(fSegTime);
        if (bCookieTrail) {
            fLeftSpline.EvaluateSpline(fSegTime, p);
            fLeftPosition = ToV3(p);
            fRightSpline.EvaluateSpline(fSegTime, p);
            fRightPosition = ToV3(p);
        }
        return;
    }
    fCurvature = 0.0f;
    // On a straight segment the forward vector is the whole line from start to end, so its length
    // is that of the segment's lane line.
    fForwardVector = Sub(fEndPos, fStartPos);
    fPosition = Lerp(fStartPos, fEndPos, fSegTime);
    fLeftPosition = Lerp(fLeftStartPos, fLeftEndPos, fSegTime);
    fRightPosition = Lerp(fRightStartPos, fRightEndPos, fSegTime);
}

float WRoadNav::FindClosestOnSpline(const V3& pos, V3& point, float& t, float step, const WRoadSegment& s) const
{
    // The step is turned into a parameter: 1 on a segment of length 50 is 0.02. Lengths below 1
    // count as 1, so the parameter step never exceeds step itself.
    float dt = step / std::fmax(1.0f, s.GetLength());
    // When the starting point lies ahead of pos along the chord, the walk goes back toward node 0.
    if (Dot(Sub(point, pos), Chord(s)) > 0.0f) dt = -dt;
    float best = Len(Sub(point, pos));
    for (float tt = t + dt; tt > 0.0f && tt < 1.0f; tt += dt) {
        V3 p;
        WRoadNetwork::GetPointOnSegment(s, tt, p);
        const float d = Len(Sub(p, pos));
        // The walk stops at the first point farther away than the best: distances 5, 4, 4.5 end
        // with 4. It therefore finds the nearest dip in its direction and relies on a good
        // starting point. The very ends, 0 and 1, are not tried.
        if (d > best) break;
        best = d;
        point = p;
        t = tt;
    }
    return best;
}
