// Colliders shared by world id (interim; see WCollider.h).
#include "world/WCollider.h"

#include "core/Korb.hpp"

namespace {
WCollider* sRegistered[WCollider::kMaxColliders] = {};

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
    // Interim: no collision world, so nothing is cached; the region is noted.
    fRegionCentre = position;
    fRegionRadius = radius;
    fRegionInitialized = true;
}

void WCollider::Clear()
{
    fInstanceCacheList.clear();
    fBarrierList.clear();
    fObbList.clear();
    fRegionInitialized = false;
}
