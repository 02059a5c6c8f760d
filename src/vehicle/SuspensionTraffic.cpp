// The traffic car's suspension: its phases, tyres, wheel answers,
// collisions and reset.
#include "vehicle/SuspensionTraffic.h"

#include <cmath>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "physics/PhysicsInfo.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/VehicleCommon.h"

using namespace Handling;

// Creates the traffic car's suspension, gives it its starting phases, and handles its collisions
// and reset. The constructor reads two file-level counters and advances both, so the first car
// starts with phases 0 and 0 and the second with 1 and 1. It also registers for the owner's
// collisions, which OnCollision turns into a message and damage until the destructor unregisters.
int gUpdateToggle = 0;

namespace {

using VehicleCommon::kGameplayPort;
// The second phase, handed out in turn by the constructors.
unsigned int gNextUpdateNumber = 0;

}  // namespace

Behavior* SuspensionTraffic::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SuspensionTraffic", 0) SuspensionTraffic(bp);
}

Behavior::Prototype gSuspensionTrafficPrototype VEHICLE_BEHAVIOR_ROW(17)(UCrc32("SuspensionTraffic"),
                                                                         SuspensionTraffic::Construct);

SuspensionTraffic::SuspensionTraffic(const BehaviorParams& bp)
    : LightSuspension(bp, "i < MAX_TIRES"),
      mBrakeInfo(GetIOwner(), 0),
      mDrivetrainInfo(GetIOwner(), 0),
      mUpdateNumber(0),
      mLastSteer(0.0f),
      mMaxSteering(45.0f),
      mUpdateToggle(0),
      mTrafficState{}
{
    // Consecutive cars start on opposite phases.
    mUpdateToggle = gUpdateToggle;
    gUpdateToggle = 1 - gUpdateToggle;
    mUpdateNumber = gNextUpdateNumber;
    gNextUpdateNumber = (gNextUpdateNumber + 1) % 2;

    // The tyres keep pointers to the tyre and brake specs, so both must be built before this call.
    CreateTires(&mTireInfo, &mBrakeInfo);
    Sim::Collision::AddListener(this, static_cast<UCOM::IUnknown*>(GetIOwner()), "SuspensionTraffic");
    SetCOG(0.0f, 0.0f);
}

SuspensionTraffic::~SuspensionTraffic()
{
    // This must match the registration in the constructor, or the collision system would keep a
    // listener that no longer exists.
    Sim::Collision::RemoveListener(this, static_cast<UCOM::IUnknown*>(GetIOwner()));
}

void SuspensionTraffic::OnBehaviorChange(const UCrc32& mechanic)
{
    Suspension::OnBehaviorChange(mechanic);
    // The step uses the cached mRB directly, so it is fetched again when a mechanic changes.
    QueryBehavior(mechanic, &mRB);
}

void SuspensionTraffic::Reset() { SeatTires(false); }

// Traffic reports only car-on-car hits; walls and ground cost it nothing.
void SuspensionTraffic::OnCollision(const Sim::Collision::Info& info)
{
    if (info.type != Sim::Collision::Info::OBJECT) return;
    MNotifyCollision(static_cast<int>(info.type), info.objA, info.objB).Send(kGameplayPort);
    DoCollisionDamage(info);
}
