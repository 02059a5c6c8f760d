// The track's oriented boxes, which the collision world turns into objects;
// kept in the chunk they came in.
#pragma once

#include <cstddef>

#include "core/math/bVector.h"

struct bChunk;

struct TrackOBB {
    unsigned int TypeNameHash;
    unsigned int Pad[3];
    bMatrix4 Matrix;
    bVector3 Dims;
};
static_assert(sizeof(TrackOBB) == 96);
static_assert(offsetof(TrackOBB, Matrix) == 16 && offsetof(TrackOBB, Dims) == 80);

// The track-box chunk: the boxes are kept, or forgotten.
int LoaderTrackOBB(bChunk* chunk);
int UnloaderTrackOBB(bChunk* chunk);
int GetNumTrackOBBs();
// The index-th box; the index is not checked.
TrackOBB* GetTrackOBB(int index);
