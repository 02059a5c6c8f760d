// Places of a track's world that the race scripts put cars at: where a
// player's car is reset to, and the road nodes a car must not be warped to
// (tunnels, dead ends, roads off the drivable area). They are node indices
// and positions of one world's own data, so each track has its own.
#pragma once

#include "core/umath/UMathTypes.h"

struct TrackScriptPlaces {
    static constexpr int kMaxExcludedNodes = 32;

    int trackNumber;
    // Where Game.ResetPlayer puts the player's car (simulation axes).
    UMath::Vector3 resetPosition;
    // The nodes (`fIndex`) a warp to the nearest road node skips when the
    // car need not stay on the race route ...
    short excludedNodes[kMaxExcludedNodes];
    int numExcludedNodes;
    // ... and when it must.
    short excludedRouteNodes[kMaxExcludedNodes];
    int numExcludedRouteNodes;

    // Whether a warp skips the node.
    bool Excludes(int nodeIndex, bool onRaceRoute) const;

    // The track's places; null for a track without any.
    static const TrackScriptPlaces* ForTrack(int trackNumber);
    // Those of the loaded track: the world's own places when it brought
    // any, else the track's.
    static const TrackScriptPlaces* Loaded();
    // Places a world built elsewhere (a test's, say) brings; null for none.
    static inline const TrackScriptPlaces* mWorldPlaces = nullptr;
};
