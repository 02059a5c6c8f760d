// Vehicle behaviours.
#include "physics/VehicleBehavior.h"

#include "sim/interfaces/IVehicle.h"

// Looks up the owner's vehicle interface once, at construction; without an owner the pointer stays
// null.
VehicleBehavior::VehicleBehavior(const BehaviorParams& bp, unsigned int num_interfaces)
    : Behavior(bp, num_interfaces), mVehicle(nullptr)
{
    if (ISimable* owner = GetIOwner()) owner->QueryInterface(&mVehicle);
}
