// Collision queries (interim; see WCollisionMgr.h).
#include "world/WCollisionMgr.h"

#include <cmath>

#include "world/WWorldPos.h"
#include "world/WorldFlow.h"

WCollisionMgr::WCollisionMgr(unsigned int surfaceExclusionMask, unsigned int primitiveMask)
    : fSurfaceExclusionMask(surfaceExclusionMask), fPrimitiveMask(primitiveMask)
{
}

WCollisionMgr::~WCollisionMgr() {}

bool WCollisionMgr::GetWorldHeightAtPoint(const UMath::Vector3& point, float& height, UMath::Vector3* normal)
{
    WWorldPos pos(0.025f);
    if (!pos.FindClosestFace(point, false) && !pos.FaceValid()) return false;
    UMath::Vector3 n;
    pos.UNormal(&n);
    height = pos.HeightAtPoint(point);
    if (normal != nullptr) *normal = n;
    return true;
}

bool WCollisionMgr::GetWorldHeightAtPointRigorous(const UMath::Vector3& point, float& height, UMath::Vector3* normal)
{
    if (WWorld::fgWorld == nullptr) return false;
    if (GetWorldHeightAtPoint(point, height, normal)) return true;
    // A longer probe from high above the point.
    UMath::Vector3 high = {point.x, point.y + 1000.0f, point.z};
    return GetWorldHeightAtPoint(high, height, normal);
}

unsigned int WCollisionMgr::CheckHitWorld(const UMath::Vector4* points, WorldCollisionInfo& info, unsigned int)
{
    info = WorldCollisionInfo{};
    if ((fPrimitiveMask & 1u) == 0) return 0;
    // Interim: the segment against the ground plane y = 0.
    const float y0 = points[0].y;
    const float y1 = points[1].y;
    if ((y0 > 0.0f) == (y1 > 0.0f) || y0 == y1) return 0;
    const float t = y0 / (y0 - y1);
    const float dx = points[1].x - points[0].x;
    const float dy = y1 - y0;
    const float dz = points[1].z - points[0].z;
    info.fType = 1;
    info.fCollidePt = {points[0].x + dx * t, 0.0f, points[0].z + dz * t, 1.0f};
    info.fNormal = {0.0f, y0 > 0.0f ? 1.0f : -1.0f, 0.0f, 1.0f};
    info.fDist = std::sqrt(dx * dx + dy * dy + dz * dz) * t;
    return 1;
}

void WCollisionMgr::BuildGeomFromWorldObb(const WCollisionObject&, float, Dynamics::Collision::Geometry&,
                                          UMath::Vector3& velocity)
{
    // Interim: the world has no objects to build from; the object's motion is none.
    velocity = UMath::Vector3{0.0f, 0.0f, 0.0f};
}

bool WCollisionMgr::Collide(Dynamics::Collision::Geometry*, const WCollisionBarrierList*, ICollisionHandler*, void*,
                            bool)
{
    // Interim: colliders cache no barriers yet, so nothing is touched.
    return false;
}

bool WCollisionMgr::Collide(Dynamics::Collision::Geometry*, const WCollisionInstanceCacheList*, ICollisionHandler*,
                            void*)
{
    return false;
}
