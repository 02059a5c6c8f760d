// The world services around a race load (interim; see WorldFlow.h).
#include "world/WorldFlow.h"

#include <cstring>

#include "core/CallLog.h"

namespace {
WWorld sWorld;
TrackInfo sTracks[TrackInfo::kMaxTracks];
int sNumTracks = 0;
}  // namespace

void WWorld::Init()
{
    CallLog::Record("WWorld::Init");
    if (fgWorld == nullptr) fgWorld = &sWorld;
}

void WWorld::Close() { CallLog::Record("WWorld::Close"); }

TrackInfo* TrackInfo::GetTrackInfo(int trackNumber)
{
    for (int i = 0; i < sNumTracks; ++i) {
        if (sTracks[i].TrackNumber == trackNumber) return &sTracks[i];
    }
    return nullptr;
}

bool TrackInfo::AddTrackInfo(int trackNumber, const char* regionName)
{
    TrackInfo* info = GetTrackInfo(trackNumber);
    if (info == nullptr) {
        if (sNumTracks == kMaxTracks) return false;
        info = &sTracks[sNumTracks++];
    }
    info->TrackNumber = trackNumber;
    std::strncpy(info->RegionName, regionName, sizeof(info->RegionName) - 1);
    info->RegionName[sizeof(info->RegionName) - 1] = '\0';
    return true;
}

void TrackInfo::ClearTrackInfos()
{
    sNumTracks = 0;
    LoadedTrackInfo = nullptr;
}

void LoadPrecullerBooBooScripts() {}
void EstablishRemoteMurvaneConnection() {}
void ServiceSpaceNodes() {}
