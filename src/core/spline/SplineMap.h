// A curve matrix with a 64-point map sampled from it.
#pragma once

#include "core/math/bVector.h"

class SplineMap {
public:
    enum { kMapPoints = 64 };

    bMatrix4 mCurve;
    bVector2 mMap[kMapPoints];
    int mLastIndex;

    SplineMap();
};
