// A collider: a body's cache of the world around it (collision instances,
// barriers, ground triangles, world object boxes), shared by world id.
// Interim: until the collision world is built, every collider holds the
// ground plane y = 0 as its one instance, and barriers and world boxes are
// only those a caller adds; creation, sharing and reference counts are kept.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/WCollisionItems.h"

class WCollider {
public:
    enum eColliderShape { kColliderShape_Sphere = 0, kColliderShape_Cylinder = 1 };
    static constexpr int kMaxColliders = 160;

    // The collider registered under a non-zero world id (one more reference;
    // its type mask must match), or a new one with one reference.
    static WCollider* Create(unsigned int worldId, eColliderShape shape, unsigned int typeMask,
                             unsigned int exclusionFlags);
    // Drops one reference; the last unregisters and deletes the collider.
    static void Destroy(WCollider* collider);

    // Interim: clear every registered collider, or those whose region
    // touches the sphere (xyz centre, w radius).
    static void InvalidateAllCachedData();
    static void InvalidateIntersectingColliders(const UMath::Vector4& posRadius);

    // Brings the cached world data up to date around position.
    void Refresh(const UMath::Vector3& position, float radius, bool grow);
    bool IsEmpty() const { return fInstanceCacheList.empty() && fBarrierList.empty(); }
    // Empties the cached lists and marks the region as not initialised.
    void Clear();
    // The ground face of the cached instances under the point (over it in x
    // and z) whose plane lies at most reach above it; null when none.
    const WCollisionTri* FindGroundFace(const UMath::Vector3& point, float reach) const;

    WCollisionInstanceCacheList fInstanceCacheList;
    WCollisionBarrierList fBarrierList;
    WCollisionObjectList fObbList;
    unsigned int fExclusionFlags = 0;
    unsigned int fTypeMask = 0;
    unsigned int fWorldID = 0;
    eColliderShape fShape = kColliderShape_Cylinder;
    int fRefCount = 0;
    bool fRegionInitialized = false;
    UMath::Vector3 fRegionCentre = {0.0f, 0.0f, 0.0f};
    float fRegionRadius = 0.0f;
};
