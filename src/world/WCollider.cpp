// Colliders shared by world id (interim; see WCollider.h).
#include "world/WCollider.h"

#include "core/Korb.hpp"
#include "world/WCollisionItems.h"

namespace {
WCollider* sRegistered[WCollider::kMaxColliders] = {};

// Interim: the ground plane is the one instance every collider holds.
void HoldGround(WCollider& c)
{
    if (c.fInstanceCacheList.empty()) c.fInstanceCacheList.push_back(&WCollisionGroundInstance());
}

// The height of the face's plane over (x, z) and whether (x, z) lies within the face.
bool OverFace(const WCollisionTri& f, const UMath::Vector3& p, float& height)
{
    const float ax = f.fPt0.x, az = f.fPt0.z;
    const float bx = f.fPt1.x - ax, bz = f.fPt1.z - az;
    const float cx = f.fPt2.x - ax, cz = f.fPt2.z - az;
    const float px = p.x - ax, pz = p.z - az;
    const float det = bx * cz - bz * cx;
    if (det == 0.0f) return false;  // a wall seen from above has no ground
    const float u = (px * cz - pz * cx) / det;
    const float v = (bx * pz - bz * px) / det;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f) return false;
    height = f.fPt0.y + u * (f.fPt1.y - f.fPt0.y) + v * (f.fPt2.y - f.fPt0.y);
    return true;
}

WCollider* FindRegistered(unsigned int worldId)
{
    for (WCollider* c : sRegistered) {
        if (c != nullptr && c->fWorldID == worldId) return c;
    }
    return nullptr;
}
}  // namespace

WCollider* WCollider::Create(unsigned int worldId, eColliderShape shape, unsigned int typeMask,
                             unsigned int exclusionFlags)
{
    if (worldId != 0) {
        if (WCollider* shared = FindRegistered(worldId)) {
            bAssert(shared->fTypeMask == typeMask);
            ++shared->fRefCount;
            return shared;
        }
    }
    WCollider* c = new WCollider;
    c->fWorldID = worldId;
    c->fShape = shape;
    c->fTypeMask = typeMask;
    c->fExclusionFlags = exclusionFlags;
    c->fRefCount = 1;
    HoldGround(*c);
    if (worldId != 0) {
        for (WCollider*& slot : sRegistered) {
            if (slot == nullptr) {
                slot = c;
                break;
            }
        }
    }
    return c;
}

void WCollider::Destroy(WCollider* collider)
{
    if (collider == nullptr) return;
    if (--collider->fRefCount > 0) return;
    for (WCollider*& slot : sRegistered) {
        if (slot == collider) slot = nullptr;
    }
    delete collider;
}

void WCollider::Refresh(const UMath::Vector3& position, float radius, bool)
{
    // Interim: there is no collision world to cache from; the ground plane is
    // held and the region is noted.
    HoldGround(*this);
    fRegionCentre = position;
    fRegionRadius = radius;
    fRegionInitialized = true;
}

void WCollider::InvalidateAllCachedData()
{
    for (WCollider* c : sRegistered) {
        if (c == nullptr) continue;
        c->Clear();
        c->fRegionInitialized = false;
    }
}

void WCollider::InvalidateIntersectingColliders(const UMath::Vector4& posRadius)
{
    for (WCollider* c : sRegistered) {
        if (c == nullptr) continue;
        const float dx = c->fRegionCentre.x - posRadius.x, dy = c->fRegionCentre.y - posRadius.y,
                    dz = c->fRegionCentre.z - posRadius.z;
        const float reach = posRadius.w + c->fRegionRadius;
        if (dx * dx + dy * dy + dz * dz < reach * reach) c->Clear();
    }
}

void WCollider::Clear()
{
    fInstanceCacheList.clear();
    fBarrierList.clear();
    fObbList.clear();
    fRegionInitialized = false;
}

const WCollisionTri* WCollider::FindGroundFace(const UMath::Vector3& point, float reach) const
{
    for (unsigned int i = 0; i < fInstanceCacheList.size(); ++i) {
        const WCollisionTri& face = WCollisionGroundFace();
        float height = 0.0f;
        if (OverFace(face, point, height) && height - point.y <= reach) return &face;
    }
    return nullptr;
}
