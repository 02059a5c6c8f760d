// Tyre damage of racing cars and the totalling of drag cars.
#include "vehicle/DamageRacer.h"

#include <cmath>

#include "core/memory/MemoryOperators.h"
#include "core/umath/VU0.h"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/PhysicsInfo.h"
#include "sim/SimObject.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kMphToMps;

// Stands in for the real zones while the damage option is off. It has to outlive the call because
// GetZoneDamage returns a reference.
const DamageZone::Info kNoZoneDamage{};

}  // namespace

Behavior* DamageRacer::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DamageRacer", 0) DamageRacer(bp);
}

DamageRacer::DamageRacer(const BehaviorParams& bp)
    : DamageVehicle(bp, 1), ISpikeable(InterfaceHost(bp, this)), mSuspension(nullptr), mBlowOutTimes{}, mDamage{}
{
    // The suspension is only cached here and may be absent; OnBehaviorChange asks for it again
    // when a behaviour is swapped.
    if (ISimable* owner = GetIOwner()) owner->QueryInterface(&mSuspension);
}

void DamageRacer::OnBehaviorChange(const UCrc32& mechanic)
{
    DamageVehicle::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mSuspension);
}

bool DamageRacer::CanDamageVisuals() const
{
    // Starting from 0 means that damage stays hidden unless the database supplies a value other
    // than 0.
    int on = 0;
    DALManager::Get().GetInt(DamageDAL::kDamageOn, on);
    return on != 0;
}

bool DamageRacer::IsLightDamaged(VehicleFX::ID id) const
{
    // The option masks the stored light bits without clearing them, so lights broken earlier show
    // again once it is turned back on.
    return CanDamageVisuals() && DamageVehicle::IsLightDamaged(id);
}

const DamageZone::Info& DamageRacer::GetZoneDamage() const
{
    return CanDamageVisuals() ? mZoneDamage : kNoZoneDamage;
}

void DamageRacer::ResetDamage()
{
    // The base resets health, zones, lights and shock; the tyres are this class's own and are
    // cleared afterwards.
    DamageVehicle::ResetDamage();
    for (unsigned int i = 0; i < kNumTires; ++i) {
        mBlowOutTimes[i] = 0.0f;
        mDamage[i] = TIRE_DAMAGE_NONE;
    }
}

eTireDamage DamageRacer::GetTireDamage(unsigned int wheel) const
{
    return wheel < kNumTires ? static_cast<eTireDamage>(mDamage[wheel]) : TIRE_DAMAGE_NONE;
}

unsigned int DamageRacer::GetNumBlowouts() const
{
    unsigned int n = 0;
    for (unsigned char d : mDamage)
        if (d == TIRE_DAMAGE_BLOWN) ++n;
    return n;
}

void DamageRacer::Puncture(unsigned int wheel)
{
    // Only a whole tyre can be punctured, so a second spike neither restarts the countdown nor
    // posts another event.
    if (wheel >= kNumTires || mDamage[wheel] != TIRE_DAMAGE_NONE) return;
    mDamage[wheel] = TIRE_DAMAGE_PUNCTURED;
    const IVehicle* vehicle = GetVehicle();
    // With no vehicle to ask, the tyre is treated as an ordinary one and gets 0.15 s instead of
    // 180 s.
    const bool runflat = vehicle != nullptr && Physics::Info::HasRunflatTires(vehicle->GetVehicleAttributes());
    mBlowOutTimes[wheel] = runflat ? kRunflatBlowOutTime : kBlowOutTime;
    new (EventSys::Event::Allocate(sizeof(ETirePunctured), 0)) ETirePunctured(GetOwner()->GetInstanceHandle(), wheel);
}

void DamageRacer::OnTaskSimulate(float dt)
{
    // Without a suspension the countdowns stand still, but the shock still fades through the base
    // call at the end. With a dt of 0.04 an ordinary tyre goes from 0.15 to 0.11, 0.07 and 0.03,
    // then blows on the fourth step.
    if (mSuspension != nullptr) {
        for (unsigned int i = 0; i < kNumTires; ++i) {
            if (mDamage[i] != TIRE_DAMAGE_PUNCTURED || !(mBlowOutTimes[i] > 0.0f)) continue;
            mBlowOutTimes[i] -= dt;
            if (mBlowOutTimes[i] < 0.0f) {
                mDamage[i] = TIRE_DAMAGE_BLOWN;
                mBlowOutTimes[i] = 0.0f;
                new (EventSys::Event::Allocate(sizeof(ETireBlown), 0)) ETireBlown(GetOwner()->GetInstanceHandle(), i);
            }
        }
    }
    DamageVehicle::OnTaskSimulate(dt);
}

// ---- drag car -------------------------------------------------------------------------

Behavior* DamageDragster::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DamageDragster", 0) DamageDragster(bp);
}

DamageDragster::DamageDragster(const BehaviorParams& bp)
    : DamageRacer(bp), mDeathTimer(DeathCountDownTime), mTotalled(false)
{
}

void DamageDragster::ResetDamage()
{
    mTotalled = false;
    mDeathTimer = DeathCountDownTime;
}

// No tyre countdown and no shock recovery: a totalled car only counts down to its wreck.
void DamageDragster::OnTaskSimulate(float dt)
{
    if (!mTotalled) return;
    // Runs only between the totalling hit and the wreck, so the player sees the car for
    // DeathCountDownTime seconds before it is destroyed.
    mDeathTimer -= dt;
    if (mDeathTimer < 0.0f) {
        if (IVehicle* vehicle = GetVehicle()) vehicle->GetArcadeStatus().mVehicleDamage.Destroy();
        // Clearing the flag makes the wreck happen once per totalling, and the refilled timer is
        // ready for another.
        mTotalled = false;
        mDeathTimer = DeathCountDownTime;
    }
}

// Decides whether one hit totals the car, from its speed going in and the speed it lost. Ground
// contacts and cars under animation never count.
void DamageDragster::CheckTotaling(const Sim::Collision::Info& info)
{
    IVehicle* vehicle = GetVehicle();
    if (info.type == Sim::Collision::Info::GROUND || (vehicle != nullptr && vehicle->IsAnimating())) return;
    const HSIMABLE self = GetOwner()->GetInstanceHandle();
    HSIMABLE other = nullptr;
    float speed = 0.0f;
    // The car can be on either side of the collision, so its own velocity and the other object are
    // picked to match. If it is neither, speed stays 0 and the test below fails.
    if (info.objA == self) {
        if (info.objAImmobile) return;
        other = info.objB;
        speed = std::sqrt(VU0_v3lengthsquare(info.objAVel));
    } else if (info.objB == self) {
        if (info.objBImmobile) return;
        other = info.objA;
        speed = std::sqrt(VU0_v3lengthsquare(info.objBVel));
    }
    // Both limits must be passed. Against a wall, 130 mph falling to 60 loses 70 and totals the
    // car, while 130 falling to 80 loses only 50 and does not.
    float minSpeed = 120.0f * kMphToMps, minLoss = 60.0f * kMphToMps;
    ISimable* otherSimable = other != nullptr ? ISimable::FindInstance(other) : nullptr;
    IVehicle* otherVehicle = nullptr;
    if (otherSimable != nullptr && otherSimable->QueryInterface(&otherVehicle) &&
        otherVehicle->GetDriverClass() == DRIVER_TRAFFIC) {
        // Traffic totals a drag car far more easily: hitting it at 80 mph and coming out at 65 is
        // enough.
        minSpeed = 70.0f * kMphToMps;
        minLoss = 10.0f * kMphToMps;
    }
    ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    // The body's speed at this moment is what remains after the hit. Without a body it counts as
    // 0, so the whole entry speed is taken as lost.
    const float now = body != nullptr ? body->GetSpeed() : 0.0f;
    if (!(speed > 0.0f && speed > minSpeed && speed - now > minLoss)) return;
    if (vehicle != nullptr) vehicle->GetArcadeStatus().mVehicleDamage.ApplyFullDamage();
    new (EventSys::Event::Allocate(sizeof(EVehicleTotalled), 0)) EVehicleTotalled(self);
    // Starts the countdown in OnTaskSimulate. The timer is not refilled here, so another hit
    // during the countdown does not postpone the wreck.
    mTotalled = true;
}
