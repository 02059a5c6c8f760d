// Track paths (interim; see TrackPathManager.h).
#include "world/TrackPathManager.h"

#include "core/CallLog.h"

TrackPathManager TheTrackPathManager;

TrackPathZone* TrackPathManager::FindZone(const bVector2*, eTrackPathZoneType, TrackPathZone*) { return nullptr; }

void TrackPathManager::DisableAllBarriers()
{
    CallLog::Record("TrackPathManager::DisableAllBarriers");
    mBarrierGroupsEnabled = 0;
}

void TrackPathManager::EnableBarriers(const char* group, int arg)
{
    CallLog::Record("TrackPathManager::EnableBarriers(%s,%d)", group != nullptr ? group : "", arg);
    mLastBarrierGroup = group;
    ++mBarrierGroupsEnabled;
}

void TrackPathManager::ResetZoneVisitInfos() { CallLog::Record("TrackPathManager::ResetZoneVisitInfos"); }

void TrackPathInitRemoteMurvaneConnection() {}
