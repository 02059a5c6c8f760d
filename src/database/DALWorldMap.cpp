// World-map tracks (interim; see DALWorldMap.h).
#include "database/DALWorldMap.h"

int DALWorldMap::Next(int from)
{
    for (int i = from; i < sCount; ++i)
        if (!sOwnedOnly || sTracks[i].owned) return i;
    return -1;
}

bool DALWorldMap::GetFirstTrack(DALWorldMapHandle& handle, bool ownedOnly)
{
    sOwnedOnly = ownedOnly;
    handle = Next(0);
    return handle >= 0;
}

bool DALWorldMap::GetNextTrack(DALWorldMapHandle& handle)
{
    if (handle < 0) return false;
    handle = Next(handle + 1);
    return handle >= 0;
}

bool DALWorldMap::GetInt(DALWorldMapHandle handle, int id, int& value, int param)
{
    (void)param;
    if (handle < 0 || handle >= sCount || id != kTrackEventHash) return false;
    value = static_cast<int>(sTracks[handle].eventHash);
    return true;
}

bool DALWorldMap::IsOwned(unsigned int eventHash)
{
    for (int i = 0; i < sCount; ++i)
        if (sTracks[i].eventHash == eventHash) return sTracks[i].owned;
    return false;
}

bool DALWorldMap::IsDominated(unsigned int eventHash)
{
    for (int i = 0; i < sCount; ++i)
        if (sTracks[i].eventHash == eventHash) return sTracks[i].dominated;
    return false;
}

bool DALWorldMap::AddTrack(unsigned int eventHash, bool owned, bool dominated)
{
    if (sCount == kMaxTracks) return false;
    sTracks[sCount++] = Track{eventHash, owned, dominated};
    return true;
}

void DALWorldMap::Reset()
{
    sCount = 0;
    sOwnedOnly = false;
}
