// One segment's centre line, cached: its Bezier curve and points along it
// about every 20 m, which the navigator's nearest-segment search walks
// instead of the curve.
#pragma once

#include "core/spline/USpline.h"
#include "core/umath/UMathTypes.h"

struct WRoadSegment;

class WRoadSpline {
public:
    WRoadSpline() = default;
    ~WRoadSpline();
    WRoadSpline(const WRoadSpline&) = delete;
    WRoadSpline& operator=(const WRoadSpline&) = delete;

    void setSegment(const WRoadSegment* segment);
    const WRoadSegment* getSegment() const { return mSegment; }
    // True when a cached point lies within `radius` of p.
    bool isPointInRange(const UMath::Vector3& p, float radius) const;
    // The curve parameter nearest p, found on the cached points; `point` is
    // the curve at it, `vector` the direction of the cached piece.
    float getClostestPointAndVecOnSpline(const UMath::Vector3& p, UMath::Vector3& point,
                                         UMath::Vector3& vector) const;

    const WRoadSegment* mSegment = nullptr;
    USpline mRoadSpline;
    UMath::Vector3* mTessellatedSpline = nullptr;
    float mStepSize = 0.0f;
    int mTessellatedSplinePointNb = 0;
};
