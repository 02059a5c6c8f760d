// The steps of normal smoothing that a pass hands on to the platform.
#pragma once

#include "core/math/bVector.h"

class eSolid;
struct eSmoothVertex;
struct eSmoothVertexPlat;

enum { MAX_SMOOTHED_SOLIDS = 256 };

// The smoothed normal of platform vertex `p` from the merged records sorted
// by vertex hash; false when its hash is not among them.
bool eSmoothedNormal(const eSmoothVertexPlat& p, eSmoothVertex** table, int count, bVector3* normal);
// The loaded solids of the names, in their order, at most MAX_SMOOTHED_SOLIDS.
int eFindSolidsToSmooth(unsigned int* hashList, unsigned int numHashes, eSolid** found);
