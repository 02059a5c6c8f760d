// Colliders: cached regions of the static world, shared by world id.
#include "world/WCollider.h"

#include <cmath>
#include <new>

#include "core/Korb.hpp"
#include "world/WCollisionMgr.h"
#include "world/WGridMaker.h"
#include "world/WWorld.h"

namespace {
// Keeps regions of collision data cached around moving things, so that static geometry is gathered
// again only when a thing leaves its region. Create and Destroy share colliders through fWuidMap
// and a reference count. Refresh asks GetUpdateMask what is out of date, empties those lists,
// places a new region if everything is renewed, and has PrepareRegion fill the lists through
// WCollisionMgr. The invalidate calls walk the class table and drop regions, which makes the next
// Refresh gather in full.
float DistSq(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

bool WorldReady()
{
    return WWorld::fgWorld != nullptr && WWorld::fgWorld->fRootWorldGroup != nullptr &&
           WGridMaker::fgGridMaker != nullptr && WGridMaker::fgGridMaker->fGrid != nullptr;
}

}  // namespace

WCollider::WCollider(eColliderShape shape, unsigned int typeMask, unsigned int exclusionFlags)
    : fColliderShape(shape), fTypeMask(typeMask), fExclusionFlags(exclusionFlags)
{
    ReserveLists(typeMask);
}

WCollider::~WCollider() { Clear(); }

WCollider* WCollider::Get(unsigned int worldID)
{
    if (worldID == 0 || fWuidMap == nullptr) return nullptr;
    const WuidMap::iterator it = fWuidMap->find(worldID);
    return it != fWuidMap->end() ? it->second : nullptr;
}

WCollider* WCollider::Create(unsigned int worldID, eColliderShape shape, unsigned int typeMask,
                             unsigned int exclusionFlags)
{
    // A caller that finds an existing collider shares it as first made; its own shape and
    // exclusionFlags arguments have no effect.
    if (WCollider* col = Get(worldID)) {
        bAssertMsg(typeMask == col->fTypeMask, "typeCheckMask == col->fTypeMask");
        ++col->fRefCount;
        return col;
    }
    // The class table holds every live collider; none is made past its room.
    if (_mTable.size() >= kMaxColliders) return nullptr;
    WCollider* col = new (kMemCategory_Physics, "WCollider", 0) WCollider(shape, typeMask, exclusionFlags);
    col->fWorldID = worldID;
    col->fRefCount = 1;
    // With id 0 the collider stays out of the map, so each such call makes a separate one that Get
    // cannot find.
    if (worldID != 0) {
        if (fWuidMap == nullptr) fWuidMap = new (kMemCategory_Physics, "WCollider", 0) WuidMap;
        (*fWuidMap)[worldID] = col;
    }
    return col;
}

void WCollider::Destroy(WCollider* col)
{
    if (col == nullptr) return;
    // Wraps past 16 when there was no reference to drop.
    --col->fRefCount;
    bAssertMsg(col->fRefCount < kMaxRefs, "col->fRefCount < 16");
    if (col->fRefCount != 0) return;
    if (fWuidMap != nullptr) {
        const WuidMap::iterator it = fWuidMap->find(col->fWorldID);
        // The entry is erased only if it points to this collider, so one with id 0 or an id now
        // held by another leaves the map alone.
        if (it != fWuidMap->end() && it->second == col) fWuidMap->erase(it);
    }
    delete col;
}

void WCollider::Refresh(const UMath::Vector3& position, float radius, bool useMotion)
{
    if (!WorldReady()) {
        EmptyLists(kGather_All);
        return;
    }
    const unsigned int mask = GetUpdateMask(position, radius);
    if (mask != 0) {
        EmptyLists(mask);
        ReserveLists(mask);
        // The region may move only when every type is gathered again, because the lists kept must
        // still match fPosition and fRadius. With a type mask of 0x1C, a thing inside its region
        // gets mask 0x10 and the region stays; once outside it gets 0x1C and the region is placed
        // anew.
        if (mask == fTypeMask) {
            fRequestedPosition = position;
            fRequestedRadius = radius;
            if (useMotion) {
                CalcNewRegionSizeFromRequested(fRegionInitialized, position, radius, fLastRequestedPosition,
                                               fLastRequestedRadius, fLastRefreshedPosition, fPosition, fRadius);
            } else {
                fPosition = position;
                fRadius = 1.1f * radius;
            }
        }
        PrepareRegion(mask);
    }
    // Stored after the region is computed, so the next call measures its motion from this one. It
    // is stored even when nothing was gathered, which keeps the predicted motion to the step of a
    // single call.
    if (useMotion) {
        fLastRefreshedPosition = position;
        fLastRequestedPosition = position;
        fLastRequestedRadius = radius;
    }
}

void WCollider::CalcNewRegionSizeFromRequested(bool initialised, const UMath::Vector3& requested, float r,
                                               const UMath::Vector3& lastRequested, float,
                                               const UMath::Vector3& lastRefreshed, UMath::Vector3& outPosition,
                                               float& outRadius)
{
    outPosition = requested;
    outRadius = 1.1f * r;
    // Without a region the last positions may be unset or out of date, so they are not used for a
    // prediction.
    if (!initialised) return;
    const float d = std::sqrt(DistSq(requested, lastRefreshed));
    if (d > 5.0f) return;  // a jump: nothing to predict from
    // For r = 2 and a step of 1 m this gives 2.2 + 3 = 5.2, with the centre 3 m ahead along the
    // motion.
    outRadius = 1.1f * r + 3.0f * d;
    outPosition = {requested.x + 3.0f * (requested.x - lastRequested.x),
                   requested.y + 3.0f * (requested.y - lastRequested.y),
                   requested.z + 3.0f * (requested.z - lastRequested.z)};
    // For r = 6 and a step of 5 m the sum is 6.6 + 15 = 21.6, so the radius falls back to 6.
    if (outRadius > 20.0f) outRadius = r;
}

unsigned int WCollider::GetUpdateMask(const UMath::Vector3& position, float radius) const
{
    unsigned int mask = fTypeMask & kGather_Objects;  // objects move: always gathered again
    if (!fRegionInitialized || !InRegion(position, radius)) mask |= fTypeMask & (kGather_Barriers | kGather_Tris);
    return mask;
}

bool WCollider::InRegion(const UMath::Vector3& position, float radius) const
{
    const float d = fRadius - radius;
    // A negative gap must be refused before squaring: a radius of 3 in a region of 2 gives -1,
    // whose square would accept nearby positions. With a region of 5.2 and a radius of 2, the
    // centre may be less than 3.2 from fPosition.
    if (d < 0.0f) return false;
    return DistSq(position, fPosition) < d * d;
}

void WCollider::PrepareRegion(unsigned int mask)
{
    WCollisionMgr mgr(fExclusionFlags, 3);
    if (mask & (kGather_Barriers | kGather_Tris)) {
        // Triangles and barriers are both drawn from the instance list, so it is filled first when
        // either is wanted.
        mgr.GetInstanceList(fInstanceCacheList, fPosition, fRadius, fColliderShape == kColliderShape_Cylinder);
        if (mask & kGather_Tris) mgr.GetTriList(fInstanceCacheList, fPosition, fRadius, fTriList);
    }
    if (mask & kGather_Barriers) {
        fBarrierList.reserve(21);
        mgr.GetBarrierList(fBarrierList, fInstanceCacheList, fPosition, fRadius);
    }
    if (mask & kGather_Objects) mgr.GetObjectList(fObbList, fPosition, fRadius);
    fRegionInitialized = true;
}

void WCollider::EmptyLists(unsigned int mask)
{
    if (mask & (kGather_Barriers | kGather_Tris)) fInstanceCacheList.clear();
    if (mask & kGather_Tris) fTriList.clear_all();
    if (mask & kGather_Barriers) fBarrierList.clear();
    if (mask & kGather_Objects) fObbList.clear();
}

void WCollider::ClearLists(unsigned int mask)
{
    // As EmptyLists, and the barrier and object lists give their room back.
    EmptyLists(mask);
    if (mask & kGather_Barriers) WCollisionBarrierList().swap(fBarrierList);
    if (mask & kGather_Objects) WCollisionObjectList().swap(fObbList);
}

void WCollider::ReserveLists(unsigned int mask)
{
    if (mask & kGather_Tris) fTriList.reserve(8);
    if (mask & kGather_Barriers) fBarrierList.reserve(25);
    if (mask & kGather_Objects) fObbList.reserve(25);
}

void WCollider::Clear()
{
    // Without a region nothing is released. Clearing the flag below is what makes GetUpdateMask
    // ask for barriers and triangles again; fPosition and fRadius keep their old values.
    if (!fRegionInitialized) return;
    ClearLists(kGather_All);
    fRegionInitialized = false;
}

void WCollider::InvalidateAllCachedData()
{
    for (WCollider* col : _mTable) {
        col->Clear();
        col->fRegionInitialized = false;
    }
}

void WCollider::InvalidateIntersectingColliders(const UMath::Vector4& s)
{
    for (WCollider* col : _mTable) {
        // Two spheres overlap when their centres are closer than the sum of the radii: a moving
        // sphere of 3 clears a region of 5 at any distance below 8.
        const float reach = s.w + col->fRadius;
        if (DistSq(col->fPosition, {s.x, s.y, s.z}) < reach * reach) col->Clear();
    }
}
