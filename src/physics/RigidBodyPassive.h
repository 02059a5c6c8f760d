// The passive contacts of a body: the five newest contacts of its passive
// primitives, newest first, kept across ticks for the scripts to read.
#pragma once

#include "core/Korb.hpp"
#include "core/com/UCOM.h"
#include "core/hash/UCrc32.h"
#include "physics/RigidBody.h"
#include "sim/interfaces/IVehicleCache.h"

struct RigidBody::PassiveCollisionInfo {
    UCrc32 geomName;                    // the passive primitive
    const RigidBody* otherObj = nullptr;  // the body it touched
    SimableType simType = SIMABLE_INVALID;
    UMath::Vector3 otherVel{};          // that body's linear velocity
};

// A vehicle cache, so that a vehicle about to be deleted leaves no entry behind.
class RigidBody::PassiveCollisionCache : public UCOM::Object, public IVehicleCache {
public:
    static constexpr int kEntries = 5;

    PassiveCollisionCache() : UCOM::Object(1), IVehicleCache(this) {}

    // Drops the oldest entry and puts this one first.
    void Record(const PassiveCollisionInfo& info);
    void Clear();

    const char* GetCacheName() const override { return "RigidBody::PassiveCollisionCache"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle*, const IVehicleCache*) const override
    {
        return VCR_DONTCARE;
    }
    void OnRemovedVehicleCache(IVehicle* vehicle) override;

    PassiveCollisionInfo mInfo[kEntries];
};

template <typename F>
void RigidBody::ForEachPassiveCollision(F&& functor) const
{
    bAssertMsg(mPassiveCollisions != nullptr, "mPassiveCollisions != 0");
    if (mPassiveCollisions == nullptr) return;
    for (const PassiveCollisionInfo& info : mPassiveCollisions->mInfo) {
        if (info.otherObj != nullptr) functor(info);
    }
}
