// Collision queries: ground heights, barrier contacts (interim; see WCollisionMgr.h) and boxes of world objects.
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

using namespace Dynamics::Vec;

namespace {
bool HasGrid() { return WGridMaker::fgGridMaker != nullptr && WGridMaker::fgGridMaker->fGrid != nullptr; }

const UMath::Vector3 kZero{0.0f, 0.0f, 0.0f};

// How deep the shape's deepest point lies behind the plane through q with
// unit normal n (positive when behind), and that point.
float DepthBelowPlane(const Dynamics::Collision::Geometry& g, const UMath::Vector3& n, const UMath::Vector3& q,
                      UMath::Vector3& deepest)
{
    deepest = XYZ(g.GetPosition());
    if (g.GetShape() == Dynamics::Collision::Geometry::SPHERE) {
        deepest = Sub(deepest, Scale(n, g.mDimension.x));
    } else {
        for (int k = 0; k < 3; ++k) {
            const UMath::Vector3& e = g.mExtent[k];
            deepest = Dot(e, n) > 0.0f ? Sub(deepest, e) : Add(deepest, e);
        }
    }
    return Dot(n, Sub(q, deepest));
}

// Hands one contact to the handler, when there is one, and moves the shape out of it.
void Report(Dynamics::Collision::Geometry& g, int type, const WCollisionBarrierListEntry* barrier,
            const WCollisionInstance* instance, const UMath::Vector3& n, float depth, const UMath::Vector3& point,
            WCollisionMgr::ICollisionHandler* handler, void* userData)
{
    WCollisionMgr::WorldCollisionInfo info{};
    info.fType = static_cast<unsigned char>(type);
    if (barrier != nullptr) info.fBle = *barrier;
    info.fCInst = instance;
    info.fCollidePt = {point.x, point.y, point.z, 1.0f};
    info.fNormal = {n.x, n.y, n.z, depth};
    if (handler != nullptr) handler->OnWCollide(info, point, userData);
    g.Move(Scale(n, depth));
}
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
    // The box stands on its foot (fPosRadius: centre x and z, bottom y): its
    // centre is half its height up its own axis.
    const UMath::Vector3 up = Row(object.fMat, 1);
    const UMath::Vector3 foot{object.fPosRadius.x, object.fPosRadius.y, object.fPosRadius.z};
    const UMath::Vector3 centre = Add(foot, Scale(up, object.fDimensions.y));
    const UMath::Vector3 halfDims{object.fDimensions.x, object.fDimensions.y, object.fDimensions.z};
    geometry.Set(object.fMat, centre, halfDims, Dynamics::Collision::Geometry::BOX, kZero);
    // Interim: world objects stand still.
    velocity = kZero;
}

bool WCollisionMgr::Collide(Dynamics::Collision::Geometry* geometry, const WCollisionBarrierList* barriers,
                            ICollisionHandler* handler, void* userData, bool)
{
    if (geometry == nullptr || barriers == nullptr) return false;
    bool touched = false;
    for (const WCollisionBarrierListEntry& entry : *barriers) {
        const WCollisionBarrier& b = entry.fB;
        // Interim: the wall as a thin slab across its foot line, facing the
        // side the shape's centre is on.
        const UMath::Vector3 run{b.fPt1.x - b.fPt0.x, 0.0f, b.fPt1.z - b.fPt0.z};
        const float length = Length(run);
        if (length <= 0.0f) continue;
        const UMath::Vector3 along = Scale(run, 1.0f / length);
        UMath::Vector3 n{-along.z, 0.0f, along.x};
        if (Dot(Sub(XYZ(geometry->GetPosition()), b.fPt0), n) < 0.0f) n = Neg(n);
        UMath::Vector3 point;
        const float depth = DepthBelowPlane(*geometry, n, b.fPt0, point);
        const float s = Dot(Sub(point, b.fPt0), along);
        if (depth <= 0.0f || s < 0.0f || s > length || point.y < b.YBot() || point.y > b.YTop())
            continue;
        touched = true;
        Report(*geometry, 2, &entry, nullptr, n, depth, point, handler, userData);
    }
    return touched;
}
