// Collision queries: ground heights, barrier contacts of a box and boxes of world objects.
#include "world/WCollisionMgr.h"

#include <cmath>

#include "physics/dynamics/DynamicsGeometry.h"
#include "physics/dynamics/DynamicsVector.h"
#include "world/WCollisionItems.h"
#include "world/WWorldPos.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "world/WGridMaker.h"
#include "world/WWorldMath.h"

namespace {
bool HasGrid() { return WGridMaker::fgGridMaker != nullptr && WGridMaker::fgGridMaker->fGrid != nullptr; }

const UMath::Vector3 kZero{0.0f, 0.0f, 0.0f};

}  // namespace

WCollisionMgr::WCollisionMgr(unsigned int surfaceExclusionMask, unsigned int primitiveMask)
    : fSurfaceExclusionMask(surfaceExclusionMask), fPrimitiveMask(primitiveMask)
{
}

WCollisionMgr::~WCollisionMgr() {}

bool WCollisionMgr::GetWorldHeightAtPoint(const UMath::Vector3& point, float& height, UMath::Vector3* normal)
{
    bAssertMsg(!UMath::IsNaN(point), "!UMath::IsNaN(pt)");
    if (!HasGrid()) return false;
    WWorldPos pos(0.025f);
    pos.FindClosestFace(point, true);
    if (!pos.FaceValid()) return false;
    UMath::Vector3 n;
    pos.UNormal(&n);
    height = WWorldMath::GetPlaneY(n, pos.fFace.fPt0, point);
    if (normal != nullptr) *normal = n;
    return true;
}

bool WCollisionMgr::GetWorldHeightAtPointRigorous(const UMath::Vector3& point, float& height, UMath::Vector3* normal)
{
    bAssertMsg(!UMath::IsNaN(point), "!UMath::IsNaN(pt)");
    if (!HasGrid()) return false;
    if (GetWorldHeightAtPoint(point, height, normal)) return true;
    // A car fallen through the ground: cast up from just below it for the surface above.
    const UMath::Vector4 cast[2] = {{point.x, point.y - 2.0f, point.z, 1.0f},
                                    {point.x, point.y + 1000.0f, point.z, 1.0f}};
    WCollisionMgr faces(0, 3);
    WorldCollisionInfo info;
    if (!faces.CheckHitWorld(cast, info, 1) || info.fType != 1) return false;
    height = info.fCollidePt.y;
    if (normal != nullptr) *normal = {info.fNormal.x, info.fNormal.y, info.fNormal.z};
    return true;
}

void WCollisionMgr::BuildGeomFromWorldObb(const WCollisionObject& object, float, Dynamics::Collision::Geometry& geometry,
                                          UMath::Vector3& velocity)
{
    using namespace Dynamics::Vec;
    // The box stands on its foot (fPosRadius: centre x and z, bottom y): its
    // centre is half its height up its own axis. World boxes do not move.
    UMath::Matrix4 m;
    object.MakeMatrix(m, false);
    const UMath::Vector3 foot{object.fPosRadius.x, object.fPosRadius.y, object.fPosRadius.z};
    const UMath::Vector3 centre = Add(foot, Scale(Row(m, 1), object.fDimensions.y));
    const UMath::Vector3 halfDims{object.fDimensions.x, object.fDimensions.y, object.fDimensions.z};
    geometry.Set(m, centre, halfDims, Dynamics::Collision::Geometry::BOX, kZero);
    velocity = kZero;
}

bool WCollisionMgr::Collide(Dynamics::Collision::Geometry* geometry, const WCollisionBarrierList* barriers,
                            ICollisionHandler* handler, void* userData, bool forceFacing)
{
    using namespace Dynamics::Vec;
    using Dynamics::Collision::Geometry;
    if (geometry == nullptr || barriers == nullptr || barriers->empty()) return false;
    bool result = false;
    for (const WCollisionBarrierListEntry& entry : *barriers) {
        const WCollisionBarrier& b = entry.fB;
        // Walls too long for a usable inverse length have no normal.
        if ((b.fSurface.fFlags & fSurfaceExclusionMask) != 0 || b.fInvLength <= 1e-6f) continue;
        // The wall as a box of no thickness, its front along the normal.
        UMath::Vector3 n, centre;
        b.GetNormal(n);
        b.GetCenter(centre);
        const UMath::Vector3 up{0.0f, 1.0f, 0.0f};
        UMath::Matrix4 axes = UMath::Matrix4::kIdentity;
        axes.v0 = UMath::Vector4Make(Cross(up, n), 0.0f);
        axes.v1 = UMath::Vector4Make(up, 0.0f);
        axes.v2 = UMath::Vector4Make(n, 0.0f);
        const UMath::Vector3 half{0.5f * b.GetWidth(), 0.5f * std::fabs(b.fPt0.y - b.fPt1.y), 0.0f};
        Geometry wall;
        wall.Set(axes, centre, half, Geometry::BOX, kZero);
        // The wall goes first so that, when the shape's face and the wall lie
        // square to each other, the wall is the face hit and the shape's
        // deepest corner the contact: the other way round a corner of the
        // wall, metres off the shape, would be taken as the contact point.
        if (!Geometry::FindIntersection(&wall, geometry, geometry)) continue;
        // A two-sided wall is met from either side unless facing is forced.
        const UMath::Vector3 pushDir = geometry->GetCollisionNormal();
        const bool oneSided = forceFacing || (b.fSurface.fFlags & WCollisionTri::kSurface_TwoSided) == 0;
        if (oneSided && !(Dot(n, pushDir) > 0.0f)) continue;
        result = true;
        if (handler == nullptr) return true;
        const float depth = -geometry->GetOverlap();
        WorldCollisionInfo info;
        info.fType = 2;
        info.fCInst = nullptr;
        info.fBle = entry;
        const UMath::Vector3 point = geometry->GetCollisionPoint();
        info.fNormal = {pushDir.x, pushDir.y, pushDir.z, depth};
        info.fCollidePt = {point.x, point.y, point.z, depth};
        const UMath::Vector3 push = Scale(pushDir, depth);
        const UMath::Vector3 pt = geometry->PenetratesOther() != 0 ? Add(point, push) : point;
        if (handler->OnWCollide(info, pt, userData)) geometry->Move(push);
    }
    return result;
}
