// A collider: a moving thing's cached region of the static world (the
// collision instances, triangles, barriers and world object boxes within a
// sphere around it), gathered once and reused while the thing stays inside.
// Colliders are shared by world id and counted by reference.
#pragma once

#include "core/containers/XMap.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "world/WCollisionItems.h"

class WCollider : public UTL::Collections::Listable<WCollider, 100> {
public:
    enum eColliderShape { kColliderShape_Sphere = 0, kColliderShape_Cylinder = 1 };
    // What a collider gathers.
    enum : unsigned int {
        kGather_Barriers = 0x04,
        kGather_Tris = 0x08,
        kGather_Objects = 0x10,
        kGather_All = 0x1C,
    };
    static constexpr unsigned int kMaxColliders = 100;
    static constexpr unsigned int kMaxRefs = 16;

    typedef xcore::xmap<unsigned int, WCollider*, _kCategoryIndex_Physics, 0> WuidMap;
    static inline WuidMap* fWuidMap = nullptr;  // made with the first shared collider

    // The collider registered under a non-zero world id (one more reference;
    // the type mask must match), or a new one with one reference; null when
    // 100 colliders exist already.
    static WCollider* Create(unsigned int worldID, eColliderShape shape, unsigned int typeMask,
                             unsigned int exclusionFlags);
    // Drops one reference; the last unregisters and deletes the collider.
    static void Destroy(WCollider* col);
    // The collider registered under worldID; null for 0.
    static WCollider* Get(unsigned int worldID);

    // Clears every collider (after scenery groups change), or those whose
    // region touches the sphere (xyz centre, w radius) of a moving object.
    static void InvalidateAllCachedData();
    static void InvalidateIntersectingColliders(const UMath::Vector4& posRadius);

    // The region a moving thing needs: with no region yet or after a jump of
    // more than 5 m, 1.1 r around it; else inflated by three steps of motion
    // and centred three steps ahead, or exactly r once that passes 20 m (a
    // region that never holds, so a fast thing gathers on every call).
    static void CalcNewRegionSizeFromRequested(bool initialised, const UMath::Vector3& requested, float r,
                                               const UMath::Vector3& lastRequested, float lastRequestedRadius,
                                               const UMath::Vector3& lastRefreshed, UMath::Vector3& outPosition,
                                               float& outRadius);

    WCollider(eColliderShape shape, unsigned int typeMask, unsigned int exclusionFlags);
    ~WCollider();
    WCollider(const WCollider&) = delete;
    WCollider& operator=(const WCollider&) = delete;

    // Brings the cached lists up to date for a thing at position with the given radius.
    void Refresh(const UMath::Vector3& position, float radius, bool useMotion);
    bool IsEmpty() const { return fInstanceCacheList.empty() && fBarrierList.empty(); }
    void Clear();
    void ClearLists(unsigned int mask);
    void EmptyLists(unsigned int mask);
    void ReserveLists(unsigned int mask);
    // What a refresh at position must gather: objects always, the rest when
    // the thing has left the region or there is none.
    unsigned int GetUpdateMask(const UMath::Vector3& position, float radius) const;
    // The sphere lies strictly inside the region.
    bool InRegion(const UMath::Vector3& position, float radius) const;
    bool Validate() const { return fRegionInitialized; }
    void PrepareRegion(unsigned int mask);

    UMath::Vector3 fRequestedPosition = {0.0f, 0.0f, 0.0f};
    float fRequestedRadius = 0.0f;
    UMath::Vector3 fLastRequestedPosition = {0.0f, 0.0f, 0.0f};
    float fLastRequestedRadius = 0.0f;
    UMath::Vector3 fPosition = {0.0f, 0.0f, 0.0f};
    float fRadius = 0.0f;
    UMath::Vector3 fLastRefreshedPosition = {0.0f, 0.0f, 0.0f};
    WCollisionInstanceCacheList fInstanceCacheList;
    WCollisionBarrierList fBarrierList;
    WCollisionTriList fTriList;
    WCollisionObjectList fObbList;
    bool fRegionInitialized = false;
    eColliderShape fColliderShape;
    unsigned int fTypeMask;
    unsigned int fRefCount = 0;
    unsigned int fWorldID = 0;
    unsigned int fExclusionFlags;
};
