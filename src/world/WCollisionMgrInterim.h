// World collision queries: segment casts against the static world.
// Interim: no collision world is built yet; the world's ground is the plane
// y = 0 and it has no barriers. Only the segment cast is offered.
#pragma once

#include "core/umath/UMathTypes.h"

class WCollisionMgr {
public:
    struct WorldCollisionInfo {
        UMath::Vector4 fCollidePt;  // contact point
        UMath::Vector4 fNormal;     // xyz contact normal, w penetration depth
        float fDist;                // distance along the cast segment
    };

    WCollisionMgr(unsigned int surfaceExclusionMask, unsigned int primitiveMask);

    // Segment points[0] to points[1] against the world; non-zero on a hit,
    // with the point, normal and distance in info.
    unsigned int CheckHitWorld(const UMath::Vector4* points, WorldCollisionInfo& info, unsigned int flags);

    unsigned int fSurfaceExclusionMask;
    unsigned int fPrimitiveMask;
};
