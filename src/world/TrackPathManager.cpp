// Track paths (interim; see TrackPathManager.h).
#include "world/TrackPathManager.h"

TrackPathManager TheTrackPathManager;

TrackPathZone* TrackPathManager::FindZone(const bVector2*, eTrackPathZoneType, TrackPathZone*) { return nullptr; }

void TrackPathManager::EnableBarriers(const char* group, int)
{
    mLastBarrierGroup = group;
    ++mBarrierGroupsEnabled;
}
