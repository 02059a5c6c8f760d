// Track position markers: named positions of the track (render axes).
// Interim: no markers are loaded yet, so none is found.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

struct TrackPositionMarker : public bTNode<TrackPositionMarker> {
    unsigned int NameHash;
    int Param;
    bVector3 Position;
    unsigned short Angle;  // 65536 per turn
    short Padding0;
    int TrackNumber;  // 0: any track
    int Padding2;
    int Padding3;
};
static_assert(sizeof(TrackPositionMarker) == 48);

// The index-th marker of that name on the loaded track, or null.
TrackPositionMarker* GetTrackPositionMarker(const char* name, int index);
