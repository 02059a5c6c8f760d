// The navigator's side of path finding: asking for a path, polling it, and
// reading the path it was given.
#include "core/Korb.hpp"
#include "world/PathFinder.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

// True means that a request is queued, not that a path exists. While one is pending for this
// navigator, a call with a new goal returns true and the new goal is dropped.
bool WRoadNav::FindPath(const UMath::Vector3* goalPos, const UMath::Vector3* goalDir, const char* shortcutAllowed)
{
    PathFinder* finder = PathFinder::pInstance;
    if (finder == nullptr) return false;
    AllocatePathBuffer();
    if (finder->Pending(this)) return true;
    return finder->Submit(this, goalPos, goalDir, shortcutAllowed, false, false);
}

// Waits by having the finder service its requests on the spot; FindPath returning true guarantees
// that the instance exists.
bool WRoadNav::FindPathNow(const UMath::Vector3* goalPos, const UMath::Vector3* goalDir, const char* shortcutAllowed)
{
    if (!FindPath(goalPos, goalDir, shortcutAllowed)) return false;
    PathFinder::pInstance->ServiceAll();
    return nPathSegments > 0;
}

bool WRoadNav::FindingPath() const { return PathFinder::pInstance != nullptr && PathFinder::pInstance->Pending(this); }

// A navigator already following a path also gives it up and steers by direction from here on.
void WRoadNav::CancelPathFinding()
{
    if (PathFinder::pInstance != nullptr) PathFinder::pInstance->Cancel(this);
    if (fNavType == kTypePath) fNavType = kTypeDirection;
}

int WRoadNav::GetPathSegment(int i) const
{
    bAssertMsg(pPathSegments != nullptr, "NULL != pPathSegments");
    return pPathSegments[i];
}

int WRoadNav::FirstShortcutInPath() const
{
    if (fNavType != kTypePath || pPathSegments == nullptr) return 0xFF;
    for (int i = 0; i < nPathSegments; ++i) {
        const WRoadSegment& s = WRoadNetwork::GetSegment(pPathSegments[i]);
        if (s.IsShortcut()) return WRoadNetwork::GetSegmentShortcutNumber(s);
    }
    return 0xFF;
}

bool WRoadNav::IsSegmentInCookieTrail(int segment, bool fromOldest) const
{
    if (pCookieTrail == nullptr) return false;
    for (int i = fromOldest ? 0 : nCookieIndex; i < pCookieTrail->Count(); ++i)
        if (pCookieTrail->NthOldest(i).SegmentNumber == segment) return true;
    return false;
}

// The current segment counts from fSegTime and the goal segment up to fPathGoalParam: a quarter
// along 100 m, with the goal halfway along the next 200 m, gives 75 + 100 = 175. Off the path the
// result is 0.
float WRoadNav::GetPathDistanceRemaining(bool scale) const
{
    if (fNavType != kTypePath || pPathSegments == nullptr) return 0.0f;
    int i = 0;
    while (i < nPathSegments && pPathSegments[i] != fSegmentInd) ++i;
    float total = 0.0f;
    for (int j = i; j < nPathSegments; ++j) {
        const WRoadSegment& s = WRoadNetwork::GetSegment(pPathSegments[j]);
        const float from = j == i ? fSegTime : 0.0f;
        const bool goal = pPathSegments[j] == nPathGoalSegment;
        const float to = goal ? fPathGoalParam : 1.0f;
        float part = (to - from) * s.GetLength();
        // A goal already passed on the current segment would otherwise subtract distance.
        if (part < 0.0f) part = 0.0f;
        // nScale is in 256ths, so 128 makes a shortcut count for half its length.
        if (scale && s.IsShortcut() && s.fRoadID >= 0)
            part *= static_cast<float>(WRoadNetwork::fRoads[s.fRoadID].nScale) / 256.0f;
        total += part;
        if (goal) break;
    }
    return total;
}
