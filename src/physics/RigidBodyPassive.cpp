// Passive contacts: a passive primitive's contacts are only recorded, five
// at most, newest first; the scripts read and clear them.
#include "physics/RigidBodyPassive.h"

#include "core/Korb.hpp"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

void RigidBody::PassiveCollisionCache::Record(const PassiveCollisionInfo& info)
{
    // Copies from the back, or the newest entry would be repeated through the whole array.
    for (int i = kEntries - 1; i > 0; --i) mInfo[i] = mInfo[i - 1];
    mInfo[0] = info;
}

void RigidBody::PassiveCollisionCache::Clear()
{
    // An empty entry has a null otherObj, which ForEachPassiveCollision skips.
    for (PassiveCollisionInfo& info : mInfo) info = PassiveCollisionInfo{};
}

void RigidBody::PassiveCollisionCache::OnRemovedVehicleCache(IVehicle* vehicle)
{
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    bAssertMsg(simable != nullptr, "simable != 0");
    if (simable == nullptr) return;
    const IRigidBody* body = simable->GetRigidBody();
    if (body == nullptr) return;
    for (PassiveCollisionInfo& info : mInfo) {
        // The cast brings both pointers to the same base class before they are compared. The loop
        // runs on after a match, as one vehicle may fill several entries.
        if (info.otherObj != nullptr && static_cast<const IRigidBody*>(info.otherObj) == body)
            info = PassiveCollisionInfo{};
    }
}

void RigidBody::SetPassiveCollision(const RigidBody& other, const Primitive& primitive)
{
    // Without a cache the status flag stays off too, so the flag implies a recorded contact.
    if (mPassiveCollisions == nullptr) return;
    SetStatus(kPassiveCollision, true);
    mPassiveCollisions->Record({primitive.mName, &other, other.GetSimableType(), other.GetLinearVelocity()});
}

void RigidBody::ClearPassiveCollisions()
{
    if (mPassiveCollisions != nullptr) mPassiveCollisions->Clear();
}
