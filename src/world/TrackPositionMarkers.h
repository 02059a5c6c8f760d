// Track position markers: named positions of the track (render axes), such
// as the start positions and scene markers, kept in the chunks they came in.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

struct bChunk;

struct TrackPositionMarker : public bTNode<TrackPositionMarker> {
    unsigned int NameHash;  // bStringHash of the marker's name
    int Param;
    bVector3 Position;      // render axes; 16-byte aligned in memory
    unsigned short Angle;  // 65536 per turn
    short Padding0;
    int TrackNumber;  // 0: any track
    int Padding2;
    int Padding3;
};
static_assert(sizeof(TrackPositionMarker) == 48);

extern bTBorrowedList<TrackPositionMarker> TrackPositionMarkerList;

// The marker chunk (0x00034146): its markers join the list, or leave it.
int LoaderTrackPositionMarkers(bChunk* chunk);
int UnloaderTrackPositionMarkers(bChunk* chunk);

// Markers of that name on that track; with track 0, of every track.
int GetNumTrackPositionMarkers(int track, unsigned int name_hash);
// The index-th (from 0) marker of that name whose track is 0 or `track`, or null.
TrackPositionMarker* GetTrackPositionMarker(int track, unsigned int name_hash, int index);
// The same for a marker name on the loaded track.
TrackPositionMarker* GetTrackPositionMarker(const char* name, int index);
