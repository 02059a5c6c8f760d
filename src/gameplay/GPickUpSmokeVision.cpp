// The smoke cloud: the cars it blinds and the rockets it throws off their
// target.
#include <new>

#include "core/memory/MemoryOperators.h"
#include "gameplay/GHazardAvoidable.h"
#include "gameplay/GPickUpHazards.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GPickUpRockets.h"
#include "physics/Projectile.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/IVehicle.h"

// Pressing the trigger lays a cloud near the carrier, and the pick-up's own task then runs it
// down. While the cloud lies on the ground, each step refreshes the blinding timer of the cars
// inside and makes the rockets within reach lose their target. Once its life is used up it only
// fades: cars and rockets are no longer checked, though timers already set run on. The end of the
// fade marks the pick-up for deletion.
float Tweak_SmokeFadeTime = 2.0f;

GPickUpSmokeVision::GPickUpSmokeVision(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GPickUp(manager, spawner, ePickUpType_SmokeVision, kTaskRate[ePickUpType_SmokeVision]),
      mLifeTime(mPickupsAttrib.SmokeVisionLifeTime()),
      mFadeTime(Tweak_SmokeFadeTime),
      mHitTime(mPickupsAttrib.SmokeVisionHitTime())
{
    mSmokeFumeEmitter = MakeEffect("pickup_smokevision", &GPickUpSmokeVision::NotifyAcidEffectDelete);
}

GPickUpSmokeVision::~GPickUpSmokeVision()
{
    DeleteEffect(mSmokeFumeEmitter);
    delete mSmokeAvoidable;
}

void GPickUpSmokeVision::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    // The owner pointer is read as a GPickUp first and only then as this class, so it must have
    // been handed over as a GPickUp. Clearing the member keeps the destructor from deleting an
    // effect that is already gone.
    GPickUpSmokeVision* smoke = static_cast<GPickUpSmokeVision*>(static_cast<GPickUp*>(owner));
    if (smoke != nullptr && smoke->mSmokeFumeEmitter == effect) smoke->mSmokeFumeEmitter = nullptr;
}

bool GPickUpSmokeVision::OnTriggerPress()
{
    if (mSmokeState == STATE_ON_GROUND) return false;
    // A failed placement leaves the state as it was, so a later press can try again.
    if (!HazardDrop::Place(mCarrier, mPosition)) return false;
    mSmokeState = STATE_ON_GROUND;
    PlaySound("oil", mCarrier);
    delete mSmokeAvoidable;
    mSmokeAvoidable =
        new (kMemCategory_Gameplay, "GSmoke", 0) GSmoke(mCarrier, mPosition, mPickupsAttrib.SmokeVisionRadius());
    HazardDrop::ShowEffect(mSmokeFumeEmitter, mSmokeFumeEmitterMatrix, mPosition);
    return true;
}

void GPickUpSmokeVision::CheckSmokeHit()
{
    const float radius = mPickupsAttrib.DetectionRadius();
    // Every step inside fills the timer again: it runs down only outside.
    for (IVehicle* car : IVehicle::GetList(VEHICLE_ALL)) {
        GArcadeStatus& status = car->GetArcadeStatus();
        // A car in warp speed passes through without being blinded.
        if (SquareDistance(car->GetPosition(), mPosition) < radius && !(status.mWarpSpeedTimer > 0.0f))
            status.SetSmokeVisionTimer(mHitTime);
    }
    // A long-range rocket is thrown off from further away than a rocket.
    for (int i = 0; i < mPickUpMan.GetCount(); ++i) {
        GPickUp* pickUp = mPickUpMan.Get(i);
        if (pickUp->mType != ePickUpType_Rocket && pickUp->mType != ePickUpType_LongRangeRocket) continue;
        Projectile* projectile = nullptr;
        float reach = radius;
        if (const GPickUpRocket* rocket = dynamic_cast<const GPickUpRocket*>(pickUp)) {
            projectile = rocket->GetProjectile();
        } else if (const GPickUpLongRangeRocket* longRange = dynamic_cast<const GPickUpLongRangeRocket*>(pickUp)) {
            projectile = longRange->GetProjectile();
            reach = 2.0f * radius;
        }
        // A rocket without a projectile has nothing to divert and is passed over.
        if (projectile != nullptr && SquareDistance(mPosition, projectile->GetPosition()) < reach)
            projectile->LoseTarget();
    }
}

bool GPickUpSmokeVision::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    if (mSmokeState == STATE_ON_GROUND) {
        CheckSmokeHit();
        // The hit check comes before the countdown, so the step that uses up the life still
        // blinds: with 0.1 s left and a step of 0.25 s, the cars are checked once more and fading
        // starts.
        mLifeTime -= dt;
        if (mLifeTime <= 0.0f) mSmokeState = STATE_FADDING;
    } else if (mSmokeState == STATE_FADDING) {
        mFadeTime -= dt;
        if (mFadeTime <= 0.0f) {
            mSmokeState = STATE_END_OF_LIFE;
            MarkForDeletion();
        }
    }
    return true;
}
