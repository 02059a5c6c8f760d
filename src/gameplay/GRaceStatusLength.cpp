// Measuring the race along the road network at its start: the legs between
// start, checkpoints and finish, the lap and race lengths, the race distance
// at each road node on the route, and the per-race shortcut tables.
#include <cmath>

#include "core/Korb.hpp"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

constexpr float kSearchRadius = 32.0f;
// Steps of 1 m marked as race route from the start.
constexpr int kRouteMarkSteps = 100;
// A speed trap of the free world, not of a race.
constexpr unsigned int kFreeWorldSpeedTrapKey = 0x1bb16f14u;

// A segment's length, a shortcut road's length scale applied.
float ScaledLength(const WRoadSegment& s)
{
    const float scale = s.fRoadID >= 0 ? static_cast<float>(WRoadNetwork::fRoads[s.fRoadID].nScale) / 256.0f : 1.0f;
    return s.GetLength() * scale;
}

float Wrap(float d, float lapLength)
{
    if (lapLength <= 0.0f) return d;
    d = std::fmod(d, lapLength);
    return d < 0.0f ? d + lapLength : d;
}

bool PlaceRouteNav(WRoadNav& nav, const UMath::Vector3& position, const UMath::Vector3& direction)
{
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.SetPathType(WRoadNav::kPathRaceRoute);
    return nav.InitAtPoint(position, direction, false, 1.0f, 0, 0, kSearchRadius);
}

}  // namespace

void GRaceStatus::ResetRuntimeShortcutData()
{
    for (unsigned int i = 0; i < kMaxShortcuts; ++i) {
        mRevealedShortcuts[i] = 1;
        mSideRoutes[i] = -1;
        mSlowcuts[i] = 0;
        mShortcutPairs[i] = 255;
        mShortcutsExitSegmentReachedByActivatedPathy[i] = 0;
        mShortcutsExittedByActivatedPathy[i] = 0;
    }
    mIndexOfLastShortcutInRace = 255;
}

bool GRaceStatus::GetNodeRaceDistance(unsigned short node, float* distance) const
{
    const auto found = mRaceDistanceMap.find(node);
    const bool on = found != mRaceDistanceMap.end();
    if (distance != nullptr) *distance = on ? found->second : 0.0f;
    return on;
}

void GRaceStatus::DetermineRaceLength()
{
    mFinishLineSegmentIndex = mStartLineSegmentIndex = -1;
    mNumRaceSegments = 0;
    mRaceRouteFlags = 0;
    fRaceLength = fFirstLapLength = fSubsequentLapLength = 0.0f;
    for (float& s : mSegmentLengths) s = 0.0f;
    ResetRuntimeShortcutData();
    mRaceDistanceMap.clear();
    WRoadNetwork::ResolveShortcuts();
    if (mRaceParms == nullptr || !mRaceParms->HasFinishLine()) return;

    WRoadNetwork::fValidRaceFilter = true;
    const int n = static_cast<int>(mRaceParms->GetNumCheckpoints());
    if (n < 0 || n + 2 > kMaxRaceSegments) return;
    UMath::Vector3 points[kMaxRaceSegments], dirs[kMaxRaceSegments];
    mRaceParms->GetStartPosition(points[0]);
    mRaceParms->GetStartDirection(dirs[0]);
    for (int i = 0; i < n; ++i) {
        mRaceParms->GetCheckpointPosition(static_cast<unsigned int>(i), points[i + 1]);
        mRaceParms->GetCheckpointDirection(static_cast<unsigned int>(i), dirs[i + 1]);
    }
    mRaceParms->GetFinishPosition(points[n + 1]);
    mRaceParms->GetFinishDirection(dirs[n + 1]);

    WRoadNav nav;
    if (PlaceRouteNav(nav, points[n + 1], dirs[n + 1])) mFinishLineSegmentIndex = nav.fSegmentInd;
    if (PlaceRouteNav(nav, points[0], dirs[0])) mStartLineSegmentIndex = nav.fSegmentInd;

    float total = 0.0f;
    if (!mRaceParms->GetIsLoopingRace()) {
        for (int i = 0; i <= n; ++i) {
            mSegmentLengths[i] = DetermineRaceSegmentLength(points, dirs, i, i + 1, total, 0.0f);
            total += mSegmentLengths[i];
        }
        mNumRaceSegments = n + 1;
        fRaceLength = fFirstLapLength = fSubsequentLapLength = total;
    } else {
        // The later laps start at the finish line, the first at the start.
        mSegmentLengths[n + 1] = DetermineRaceSegmentLength(points, dirs, n + 1, 1, 0.0f, 0.0f);
        total += mSegmentLengths[n + 1];
        for (int i = 1; i <= n; ++i) {
            mSegmentLengths[i] = DetermineRaceSegmentLength(points, dirs, i, i + 1, total, 0.0f);
            total += mSegmentLengths[i];
        }
        mSegmentLengths[0] = DetermineRaceSegmentLength(points, dirs, 0, 1, total, total);
        total += mSegmentLengths[0];
        mNumRaceSegments = n + 2;
        fSubsequentLapLength = total - mSegmentLengths[0];
        fFirstLapLength = total - mSegmentLengths[n + 1];
        const int laps = mRaceParms->GetNumLaps();
        fRaceLength = fSubsequentLapLength * static_cast<float>(laps - 1) + fFirstLapLength;
    }

    MarkRaceRoute(points[0], dirs[0]);
    FindSpeedTraps();
    WRoadNetwork::AddMissingDecisionSegmentsToRace();
    ResolveRuntimeShortcutData();
    LinkSideRoutes();
    if (WRoadNetwork::FindNonRaceShortcutSegment() >= 0) mRaceRouteFlags |= 0x8;
}

// The first stretch from the start is marked as race route, with the
// direction the race runs along each segment.
void GRaceStatus::MarkRaceRoute(const UMath::Vector3& start, const UMath::Vector3& direction)
{
    WRoadNav nav;
    // A drag strip ends in a dead end: the marking stops there rather than
    // turning back down the strip.
    if (IsDragRace()) nav.UTurnAtEndOfRace = false;
    if (!PlaceRouteNav(nav, start, direction)) return;
    const UMath::Vector3 noTarget = {0.0f, 0.0f, 0.0f};
    for (int step = 0; step < kRouteMarkSteps; ++step) {
        nav.IncNavPosition(1.0f, noTarget, 0.0f, false);
        if (nav.fSegmentInd < 0 || static_cast<unsigned int>(nav.fSegmentInd) >= WRoadNetwork::GetNumSegments()) break;
        WRoadSegment& segment = WRoadNetwork::GetSegment(nav.fSegmentInd);
        segment.fFlags |= kSegInRace;
        segment.SetRaceRouteForward(nav.fNodeInd == 1);
    }
}

// Every speed-trap trigger of the race (not those of the free world).
void GRaceStatus::FindSpeedTraps()
{
    nSpeedTraps = 0;
    GRuntimeInstance* head = GRuntimeInstance::sRingListHead[kGameplayObjType_Trigger];
    if (head == nullptr) return;
    GRuntimeInstance* i = head;
    do {
        const void* freeWorld = i->GetAttributePointer(kFreeWorldSpeedTrapKey, 0);
        const bool disabled = freeWorld != nullptr && *static_cast<const bool*>(freeWorld);
        if ((i->mFlags & GRuntimeInstance::kFlag_TriggerSpeedTrap) != 0 && !disabled) {
            bAssertMsg(nSpeedTraps < kMaxSpeedTraps, "num_speed_traps < kMaxSpeedTraps");
            if (nSpeedTraps < kMaxSpeedTraps) aSpeedTraps[nSpeedTraps++] = static_cast<GTrigger*>(i);
        }
        i = i->mNext;
    } while (i != head);
}

void GRaceStatus::ResolveRuntimeShortcutData()
{
    mIndexOfLastShortcutInRace = 255;
    if (mRaceParms == nullptr) return;
    float furthest = -1.0f;
    for (unsigned int s = 0; s < WRoadNetwork::GetNumSegments(); ++s) {
        const WRoadSegment& segment = WRoadNetwork::GetSegment(static_cast<int>(s));
        const unsigned int wanted = kSegShortcut | kSegRaceEntry;
        if ((segment.fFlags & wanted) != wanted || (segment.fFlags & kSegNoRaceDirection) != 0) continue;
        if (segment.fRoadID < 0) continue;
        const unsigned int shortcut = WRoadNetwork::fRoads[segment.fRoadID].nShortcut;
        if (shortcut >= kMaxShortcuts || mSideRoutes[shortcut] == -1) continue;
        // The decision node is the end where three or more segments meet.
        const unsigned short node = segment.fNodeIndex[(segment.fFlags & kSegRaceForward) != 0 ? 1 : 0];
        float distance = 0.0f;
        if (!GetNodeRaceDistance(node, &distance) || distance <= furthest) continue;
        furthest = distance;
        mIndexOfLastShortcutInRace = static_cast<int>(shortcut);
    }
}

// The road network is asked ahead of each human racer at a decision; the
// race keeps nothing of the answer.
void GRaceStatus::UpdateRevealedShortcuts() {}

void GRaceStatus::SetPathDistanceAtNodes(const RaceLeg* leg, float startDistance, float lapLength)
{
    if (leg == nullptr || leg->NumSegments <= 0) return;
    const WRoadSegment& s0 = WRoadNetwork::GetSegment(leg->Segments[0]);
    unsigned short node = s0.fNodeIndex[leg->WhichNode];
    float d = Wrap(startDistance - leg->SegParam * ScaledLength(s0), lapLength);
    SetNodeRaceDistance(node, d);
    for (int i = 0; i < leg->NumSegments; ++i) {
        const WRoadSegment& s = WRoadNetwork::GetSegment(leg->Segments[i]);
        node = s.fNodeIndex[0] == node ? s.fNodeIndex[1] : s.fNodeIndex[0];
        d = Wrap(d + ScaledLength(s), lapLength);
        SetNodeRaceDistance(node, d);
    }
}

float GRaceStatus::DetermineRaceSegmentLength(const UMath::Vector3* points, const UMath::Vector3* dirs, int from, int to,
                                              float soFar, float lapLength)
{
    WRoadNav nav;
    if (!PlaceRouteNav(nav, points[from], dirs[from])) return 0.0f;
    // The race may take any shortcut still revealed.
    if (!nav.FindPathNow(&points[to], &dirs[to], reinterpret_cast<const char*>(mRevealedShortcuts))) return 0.0f;
    WRoadNetwork::AddRaceSegments(&nav);
    const float length = nav.GetPathDistanceRemaining(true);
    const bool first_leg = from == 0;
    const bool shortcut_free = nav.FirstShortcutInPath() == 0xFF;
    bWarning(!first_leg || shortcut_free);

    // The first lap's first leg is measured last: its start lies that much
    // further back than the later laps' first leg, measured from the finish.
    float start = soFar;
    if (lapLength > 0.0f) start = soFar + (mSegmentLengths[GetCheckpointCount() + 1] - length);
    int first = 0;
    while (first < nav.nPathSegments && nav.GetPathSegment(first) != nav.fSegmentInd) ++first;
    if (first == nav.nPathSegments) return length;

    // The path in legs: the stretches of main road and each shortcut on
    // its own, every one measured on from where the one before ended.
    RaceLeg leg;
    leg.WhichNode = nav.fNodeInd == 0 ? 1 : 0;
    leg.SegParam = nav.fSegTime;
    unsigned short node = WRoadNetwork::GetSegment(nav.GetPathSegment(first)).fNodeIndex[leg.WhichNode];
    for (int i = first; i < nav.nPathSegments; ++i) {
        const int index = nav.GetPathSegment(i);
        const WRoadSegment& s = WRoadNetwork::GetSegment(index);
        const unsigned char shortcut = static_cast<unsigned char>(WRoadNetwork::GetSegmentShortcutNumber(s));
        if (leg.NumSegments > 0 && (shortcut != leg.ShortcutNumber || leg.NumSegments == RaceLeg::kMaxSegments)) {
            SetPathDistanceAtNodes(&leg, start, lapLength);
            start += leg.Length;
            leg = RaceLeg();
            leg.WhichNode = s.fNodeIndex[0] == node ? 0 : 1;
        }
        if (leg.NumSegments == 0) {
            leg.ShortcutNumber = shortcut;
            leg.Length = -leg.SegParam * ScaledLength(s);
        }
        leg.Segments[leg.NumSegments++] = static_cast<short>(index);
        if (s.fRoadID >= 0) leg.UseRoad(s.fRoadID);
        leg.Length += ScaledLength(s);
        node = s.fNodeIndex[0] == node ? s.fNodeIndex[1] : s.fNodeIndex[0];
    }
    SetPathDistanceAtNodes(&leg, start, lapLength);
    return length;
}
