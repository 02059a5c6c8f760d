// A curve matrix with a 64-point map: construction clears the curve and the last index.
#include "core/spline/SplineMap.h"

SplineMap::SplineMap() : mLastIndex(0)
{
    mCurve.v0 = mCurve.v1 = mCurve.v2 = mCurve.v3 = bVector4(0, 0, 0, 0);
}
