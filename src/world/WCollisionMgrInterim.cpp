// World collision queries (interim; see WCollisionMgrInterim.h).
#include "world/WCollisionMgrInterim.h"

#include <cmath>

// Answers a segment cast with the crossing of the plane y = 0. Both masks are stored but have no
// part in the result.
WCollisionMgr::WCollisionMgr(unsigned int surfaceExclusionMask, unsigned int primitiveMask)
    : fSurfaceExclusionMask(surfaceExclusionMask), fPrimitiveMask(primitiveMask)
{
}

unsigned int WCollisionMgr::CheckHitWorld(const UMath::Vector4* points, WorldCollisionInfo& info, unsigned int)
{
    info = WorldCollisionInfo{};
    // Interim: the segment against the ground plane y = 0.
    const float y0 = points[0].y;
    const float y1 = points[1].y;
    // A height of exactly 0 counts as below. Ends on one side miss, so the division that follows
    // never has a zero divisor.
    if ((y0 > 0.0f) == (y1 > 0.0f) || y0 == y1) return 0;
    // From y = 3 to y = -1 this gives 0.75 of the way.
    const float t = y0 / (y0 - y1);
    const float dx = points[1].x - points[0].x;
    const float dy = y1 - y0;
    const float dz = points[1].z - points[0].z;
    info.fCollidePt = UMath::Vector4{points[0].x + dx * t, 0.0f, points[0].z + dz * t, 1.0f};
    info.fNormal = UMath::Vector4{0.0f, y0 > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    info.fDist = std::sqrt(dx * dx + dy * dy + dz * dz) * t;
    return 1;
}
