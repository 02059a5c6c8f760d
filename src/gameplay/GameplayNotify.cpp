// Zone and marker change notices (see GameplayNotify.h).
#include "gameplay/GameplayNotify.h"

#include "gameplay/GManager.h"

void NotifyGameZonesChanged()
{
    if (GManagerBase::mObj != nullptr) GManager::Get().RefreshZoneIcons();
}

void NotifyTrackMarkersChanged()
{
    if (GManagerBase::mObj != nullptr) GManager::Get().RefreshTrackMarkerIcons();
}
