// The script places of each track (see TrackScriptPlaces.h).
#include "world/TrackScriptPlaces.h"

#include "world/TrackInfo.h"

namespace {

// The demo track is one loop: its start line, 100 m along the first long
// straight, is where a reset puts the player; every node may be warped to.
constexpr TrackScriptPlaces kTracks[] = {
    {2011, {150.0f, 0.0f, 0.0f}, {}, 0, {}, 0},
};

}  // namespace

bool TrackScriptPlaces::Excludes(int nodeIndex, bool onRaceRoute) const
{
    const short* nodes = onRaceRoute ? excludedRouteNodes : excludedNodes;
    const int count = onRaceRoute ? numExcludedRouteNodes : numExcludedNodes;
    for (int i = 0; i < count && i < kMaxExcludedNodes; ++i)
        if (nodes[i] == nodeIndex) return true;
    return false;
}

const TrackScriptPlaces* TrackScriptPlaces::ForTrack(int trackNumber)
{
    for (const TrackScriptPlaces& places : kTracks)
        if (places.trackNumber == trackNumber) return &places;
    return nullptr;
}

const TrackScriptPlaces* TrackScriptPlaces::Loaded()
{
    return mWorldPlaces != nullptr ? mWorldPlaces : ForTrack(TrackInfo::GetLoadedTrackNumber());
}
