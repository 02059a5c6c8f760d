// The road walker's search: start candidates near the car, bounded
// depth-first walks along the road graph, and the scoring of path ends.
#include "ai/AIRoadWalker.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ai/AIMath.h"
#include "core/Korb.hpp"
#include "physics/dynamics/DynamicsVector.h"
#include "world/WGridMaker.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

namespace {

// Searches the road graph for the path that best agrees with a given position and travel
// direction, where a lower score is better. walk_road fills the direction and the straight-line
// future and target points, ranks the nearby segments, and starts walk_all_paths from each in
// turn. The walks leave futurespot in the object for evaluate_end, which adds penalties to
// startscore and copies the spots out when they beat bestscore. Since all this passes through
// members, one object can serve only one search at a time.
constexpr int kMaxStartNodes = 200;
constexpr unsigned int kWalkOnlyForward = kSegOneWay;                          // never left through node 0
constexpr unsigned int kRaceStartExcluded = kSegNoRaceDirection;               // no racer starts here
constexpr unsigned int kRaceWalkExcluded = kSegNoRaceDirection | kSegShortcut;  // no racer walks here

UMath::Vector3 Unit(const UMath::Vector3& v)
{
    const float l = Length(v);
    // A zero vector comes back unchanged, which avoids dividing by zero.
    return l > 0.0f ? Scale(v, 1.0f / l) : v;
}

UMath::Vector3 Lerp(const UMath::Vector3& a, const UMath::Vector3& b, float t) { return Add(a, Scale(Sub(b, a), t)); }

// The travel direction off a node onto a segment: towards its other end.
int NodeIndAwayFrom(const WRoadSegment& segment, int node) { return segment.fNodeIndex[0] == node ? 1 : 0; }

// Whether the segment's two traffic-rule bits disagree (the path is penalised).
bool Penalising(const WRoadSegment& segment)
{
    // Both bits set, or neither, costs nothing; exactly one of them marks the path.
    return ((segment.fFlags & kSegNoTraffic) != 0) != ((segment.fFlags & kSegCopRule) != 0);
}

// The candidate start segments: ascending and unique; a full set keeps the
// lowest indices and takes no more.
class StartSet {
public:
    void Insert(short segment)
    {
        short* at = std::lower_bound(mSegments.begin(), mSegments.begin() + mCount, segment);
        if (at != mSegments.begin() + mCount && *at == segment) return;
        if (mCount == road_walker::kMaxStartSegments) {
            // In a full set, an index above all the others lands at the end and is dropped; any
            // other new index pushes out the last one.
            if (at == mSegments.end()) return;
            --mCount;  // the highest index makes room for a lower one
        }
        std::copy_backward(at, mSegments.begin() + mCount, mSegments.begin() + mCount + 1);
        *at = segment;
        ++mCount;
    }
    int Size() const { return mCount; }
    short operator[](int i) const { return mSegments[i]; }

private:
    std::array<short, road_walker::kMaxStartSegments> mSegments{};
    int mCount = 0;
};

void PrepareProbe(WRoadNav& nav)
{
    nav.SetPathType(WRoadNav::kPathCop);
    nav.SetNavType(WRoadNav::kTypeDirection);
}

}  // namespace

// ---- path_spot ---------------------------------------------------------------------------

path_spot::path_spot(const WRoadNav& nav)
    : segmentindex(nav.fSegmentInd), nodeind(nav.fNodeInd), param(nav.fSegTime), laneoffset(nav.fLaneOffset)
{
}

// The parameter along the segment's own direction and the facing of a spot;
// the navigator is made a direction-following probe.
static float PrepareForSpot(const path_spot& spot, WRoadNav& nav, UMath::Vector3& facing)
{
    WRoadNetwork::GetSegmentForwardVector(spot.segmentindex, facing);
    float t = spot.param;
    // param counts along the travel direction, but the navigator wants it from node 0. Travelling
    // towards node 0 at param 0.25 gives t = 0.75 with the facing turned round.
    if (spot.nodeind == 0) {
        t = 1.0f - t;
        facing = Scale(facing, -1.0f);
    }
    PrepareProbe(nav);
    nav.mOutOfBounds = 0.0f;
    return t;
}

void path_spot::init_nav(WRoadNav& nav) const
{
    UMath::Vector3 f;
    const float t = PrepareForSpot(*this, nav, f);
    const WRoadSegment& s = WRoadNetwork::GetSegment(segmentindex);
    nav.InitAtSegment(segmentindex, t, WRoadNetwork::GetNode(s.fNodeIndex[0]).fPosition, f, true);
    nav.ChangeLanes(laneoffset, 0.0f);
}

void path_spot::init_nav(WRoadNav& nav, const UMath::Vector3& position) const
{
    UMath::Vector3 f;
    const float t = PrepareForSpot(*this, nav, f);
    nav.InitAtSegment(segmentindex, t, position, f, false);
    // The lane follows from the given position; the spot's own laneoffset is not used here.
    nav.ChangeLanes(nav.SnapToDrivableLane(nav.fLaneOffset), 0.0f);
}

// ---- road_walker -------------------------------------------------------------------------

bool road_walker::walk_road(const UMath::Vector3& start, const UMath::Vector3& dir, float futuredist,
                            float targetdist, short prevfuture, int prevnodeind)
{
    bAssertMsg(futuredist < kMaxFutureDist, "futuredist < 250.0f");
    bAssertMsg(targetdist < kMaxTargetDist, "targetdist < 500.0f");
    direction = Unit(dir);
    // The share of the target distance at which the future point lies: 50 m of 200 m gives 0.25.
    futurescale = futuredist / targetdist;
    bAssertMsg(futurescale < 1.0f, "futurescale < 1.0f");
    const int numSegments = static_cast<int>(WRoadNetwork::GetNumSegments());
    previousfutures[0] = prevfuture;
    previousfutures[1] = -1;
    // -1 means there is no previous future segment, and the range check keeps it from being looked
    // up.
    if (prevfuture >= 0 && prevfuture < numSegments) {
        const WRoadSegment& s = WRoadNetwork::GetSegment(prevfuture);
        const int node = s.fNodeIndex[prevnodeind != 0 ? 1 : 0];
        // The segment that follows the previous one is accepted too, so a car that has just moved
        // on to it is not penalised for the change.
        if (const WRoadSegment* next = WRoadNetwork::GetNextDriveSegment(WRoadNetwork::GetNode(node), prevfuture))
            previousfutures[1] = next->fIndex;
    }
    futurepoint = Add(start, Scale(direction, futuredist));
    targetpoint = Add(start, Scale(direction, targetdist));

    StartSet segments;
    const WGrid* grid = WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr;
    nodes1.clear();
    // Without a grid no nodes are found, so the search ends with no records and returns false.
    if (grid != nullptr) grid->FindNodes(start, kStartRadius, nodes1);
    for (unsigned int g : nodes1) {
        const WGridNode* node = grid->fNodes[g];
        if (node == nullptr) continue;
        WGridNode::iterator it(node, WGrid_kRoadSegment);
        for (const unsigned int* ind = it.GetIndPtr(); ind != nullptr; ind = it.GetIndPtr()) {
            if (static_cast<int>(*ind) >= numSegments) continue;
            if (Excluded(WRoadNetwork::GetSegment(*ind).fFlags, kRaceStartExcluded)) continue;
            segments.Insert(static_cast<short>(*ind));
        }
    }
    bAssertMsg(segments.Size() < kMaxStartNodes, "segments.size() < kMaxStartNodes");

    std::array<start_record, kMaxStartSegments> records;
    int numRecords = 0;
    for (int i = 0; i < segments.Size(); ++i) {
        const short segment = segments[i];
        const WRoadSegment& s = WRoadNetwork::GetSegment(segment);
        // This mask is wider than the one used for gathering: while racing, a shortcut may enter
        // the set but never becomes a start record.
        if (Excluded(s.fFlags, kRaceWalkExcluded)) continue;
        WRoadNav nav;
        nav.bRaceFilter = false;
        PrepareProbe(nav);
        nav.SetLaneType(WRoadNav::kLaneRacing);
        nav.InitAtSegment(segment, start, direction, false);
        // walk_all_paths gives up at once on such a segment when heading for node 0, so the start
        // is turned round first.
        if ((s.fFlags & kWalkOnlyForward) != 0 && nav.fNodeInd == 0) nav.Reverse();
        const float lane = nav.SnapToDrivableLane(nav.fLaneOffset);
        if (lane != nav.fLaneOffset) nav.ChangeLanes(lane, 0.0f);
        const UMath::Vector3 d = Sub(start, nav.fPosition);
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // The first 2 m of flat and of height offset are free. A point 5 m aside and 3 m above a
        // road that runs the same way scores 3 + 3 = 6; a road facing straight back adds 4.
        const float score = std::max(0.0f, flat - 2.0f) + 3.0f * std::max(0.0f, std::fabs(d.y) - 2.0f) +
                            2.0f * (1.0f - Dot(direction, AI::Math::FlatUnit(nav.fForwardVector)));
        records[numRecords++] = {score, path_spot(nav), nav.fPosition};
    }
    nodes1.clear();
    if (numRecords == 0) return false;

    // The records are in ascending segment order, and a stable sort keeps that order for equal
    // scores, so the result is repeatable.
    std::stable_sort(records.begin(), records.begin() + numRecords,
                     [](const start_record& a, const start_record& b) { return a.score < b.score; });
    bestscore = FLT_MAX;
    numwalkallpaths = numevaluates = 0;
    for (int i = 0; i < numRecords && MoreWalksAllowed(); ++i) {
        // Later penalties only add to the start score, so neither this record nor the higher ones
        // after it can win.
        if (records[i].score >= bestscore) break;
        startscore = records[i].score;
        startspot = records[i].spot;
        startpoint = records[i].point;
        walk_all_paths(startspot, futuredist, targetdist, false);
    }
    return bestscore < FLT_MAX;
}

// Loops along the road while one segment simply follows another, and calls itself for each branch
// at a junction. The spot, the distances left and the penalty are passed by value, so each branch
// starts from the same state. numwalkallpaths counts calls, not segments.
void road_walker::walk_all_paths(path_spot spot, float futuredist, float targetdist, bool penalised)
{
    ++numwalkallpaths;
    for (;;) {
        const WRoadSegment& s = WRoadNetwork::GetSegment(spot.segmentindex);
        if ((s.fFlags & kWalkOnlyForward) != 0 && spot.nodeind == 0) return;
        // Once set, the penalty stays for the rest of this path, however many such segments
        // follow.
        if (Penalising(s)) penalised = true;
        const float length = s.GetLength();
        const float p = spot.param;
        // A segment of no length is passed through at once.
        const float reach = length > 0.0f ? 1.0f / length : FLT_MAX;
        // The distance left turns negative after the segment holding the future spot, so later
        // segments don't overwrite it. On a 100 m segment at p = 0.2, 50 m more gives 0.7.
        if (futuredist > 0.0f && p + futuredist * reach <= 1.0f)
            futurespot = path_spot(spot.segmentindex, spot.nodeind, p + futuredist * reach, 0.0f);
        if (p + targetdist * reach <= 1.0f) {
            evaluate_end(path_spot(spot.segmentindex, spot.nodeind, p + targetdist * reach, 0.0f), penalised);
            return;
        }
        // From p = 0.2 on a 100 m segment, 80 m are used up, so a target 200 m away has 120 m left
        // at the next node.
        const float rest = length * (1.0f - p);
        futuredist -= rest;
        targetdist -= rest;
        const int node = s.fNodeIndex[spot.nodeind != 0 ? 1 : 0];
        const WRoadNode& n = WRoadNetwork::GetNode(node);
        if (const WRoadSegment* next = WRoadNetwork::GetNextDriveSegment(n, spot.segmentindex)) {
            // A barred segment ends the path unscored, as there is no other way on from here.
            if (Excluded(next->fFlags, kRaceWalkExcluded)) return;
            spot = path_spot(next->fIndex, NodeIndAwayFrom(*next, node), 0.0f, 0.0f);
            continue;
        }
        for (int k = 0; k < n.fNumSegments && MoreWalksAllowed(); ++k) {
            const int index = n.fSegmentIndex[k];
            // Turning back onto the segment just travelled is not a branch.
            if (index == spot.segmentindex) continue;
            const WRoadSegment& other = WRoadNetwork::GetSegment(index);
            if (other.CrossesBarrier(true) || Excluded(other.fFlags, kRaceWalkExcluded)) continue;
            walk_all_paths(path_spot(static_cast<short>(index), NodeIndAwayFrom(other, node), 0.0f, 0.0f),
                           futuredist, targetdist, penalised);
        }
        return;
    }
}

void road_walker::evaluate_end(const path_spot& endspot, bool penalised)
{
    ++numevaluates;
    float score = startscore + (penalised ? 5.0f : 0.0f);
    // The cheap checks come before each navigator is placed; penalties are never negative, so a
    // path that has already lost cannot recover.
    if (score >= bestscore) return;

    WRoadNav target;
    target.bRaceFilter = raceroutes;
    endspot.init_nav(target, targetpoint);
    // A path end straight ahead of the start costs nothing, one at right angles 16 and one
    // straight behind 32.
    score += 16.0f * (1.0f - Dot(direction, AI::Math::FlatUnit(Sub(target.fPosition, startpoint))));
    if (score >= bestscore) return;

    // Takes the point at futurescale along the line from start to path end, then moves from
    // futurepoint towards it by futurescale again. At 0.25 the result is three quarters
    // futurepoint, so a near future spot follows the travel direction more than the path.
    const UMath::Vector3 m = Lerp(futurepoint, Lerp(startpoint, target.fPosition, futurescale), futurescale);
    WRoadNav future;
    future.bRaceFilter = raceroutes;
    futurespot.init_nav(future, m);
    score += 24.0f * (1.0f - Dot(direction, AI::Math::FlatUnit(Sub(future.fPosition, startpoint)))) +
             2.0f * (1.0f - Dot(direction, AI::Math::FlatUnit(future.fForwardVector)));
    // Favours staying on the earlier future segment or its follower, so that nearly equal paths
    // don't alternate between calls.
    if (future.fSegmentInd != previousfutures[0] && future.fSegmentInd != previousfutures[1]) score += 2.0f;
    if (score < bestscore) {
        beststartspot = startspot;
        // The future and target spots are read back from the navigators, so they hold the places
        // nearest the wanted points with their drivable lanes, not the raw walk distances.
        bestfuturespot = path_spot(future);
        besttargetspot = path_spot(target);
        bestscore = score;
    }
}

// The outcome is stored in the functor, so it and its road walker must live until this has run.
void walk_road_callback(walk_road_functor* functor) { functor->doit(); }
