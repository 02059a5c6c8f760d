// Traffic lanes of a road profile.
#include "world/WRoadRecords.h"

namespace {

// Counts a profile's type 1 zones and turns a lane number into a zone index. The two lookups step
// through one direction with GetNthForwardLane or GetNthBackwardLane, one in rising and the other
// in falling step order.
constexpr int kTrafficLane = 1;

}  // namespace

int WRoadProfile::GetNumTrafficLanes(bool forward) const
{
    int count = 0;
    if (forward) {
        for (int z = 0; z < fNumZones - fMiddleZone; ++z) count += mLanes[z].GetType() == kTrafficLane;
    } else {
        for (int k = 0; k < fMiddleZone; ++k) count += mLanes[fNumZones - 1 - k].GetType() == kTrafficLane;
    }
    return count;
}

int WRoadProfile::GetNthTrafficLane(int n, bool forward) const
{
    const int steps = GetMiddleZone(forward);
    int found = -1, seen = 0;
    for (int i = 0; i < steps; ++i) {
        const int zone = forward ? GetNthForwardLane(i) : GetNthBackwardLane(i);
        if (mLanes[zone].GetType() != kTrafficLane || !mLanes[zone].HasWidth()) continue;
        found = zone;
        // The old value of seen is compared, so n = 0 returns the first match. With two matches
        // and n = 5 the loop runs out and found holds the second.
        if (seen++ == n) return zone;
    }
    return found >= 0 ? found : GetMiddleZone(!forward);
}

int WRoadProfile::GetNthTrafficLaneFromCurb(int n, bool forward) const
{
    int found = -1, seen = 0;
    for (int i = GetMiddleZone(forward) - 1; i >= 0; --i) {
        const int zone = forward ? GetNthForwardLane(i) : GetNthBackwardLane(i);
        if (mLanes[zone].GetType() != kTrafficLane) continue;
        found = zone;
        if (seen++ == n) return zone;
    }
    // Reached with found still -1 when the direction has no type 1 zone.
    return found >= 0 ? found : GetMiddleZone(!forward);
}
