// Reading a profile's zones for the navigator's lanes.
//
// Lane offsets run along the segment's right vector: a zone's stored offset
// is a distance, negated for the zones below the middle zone.
#pragma once

#include "world/WRoadRecords.h"

namespace WRoadLaneMath {

inline float SignedOffset(const WRoadProfile& p, int zone)
{
    const float o = p.mLanes[zone].GetOffset();
    return zone < p.fMiddleZone ? -o : o;
}

inline bool InvertedAt(const WRoadSegment& s, int end)
{
    return (s.fFlags & (end == 0 ? kSegProfileInvertedStart : kSegProfileInvertedEnd)) != 0;
}

// The zone at a position of the zone order, read backward when asked.
inline int ZoneAt(const WRoadProfile& p, int position, bool reversed)
{
    return reversed ? p.fNumZones - 1 - position : position;
}

}  // namespace WRoadLaneMath
