// The vehicle's physics step: on-screen and drafting timers, local speeds,
// the off-world test, wheels on the ground, the physics modes and the speed
// and heading calls.
#include <cmath>

#include "camera/CameraAI.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "events/generated/EventClasses.h"
#include "physics/PVehicle.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "world/WCollisionMgr.h"
#include "world/WWorldPos.h"

namespace {

// How fast the smoothed launch boost follows the boost, per second.
constexpr float kBoostSmoothingRate = 3.0f;

UCrc32 MechanicKey(const Attrib::StringKey& key) { return UCrc32(key.GetHash32()); }

}  // namespace

void PVehicle::OnTaskSimulate(float dt)
{
    // A true value also proves mRenderable is not null, which the InView calls below depend on.
    const bool renderable = mRenderable != nullptr && mRenderable->IsRenderable();
    // At most one of the two timers runs at a time and the other is held at zero, so each gives
    // the length of the current unbroken spell. A vehicle that is not being drawn has both at
    // zero.
    if (renderable && IsBehaviorActive(MechanicKey(BEHAVIOR_MECHANIC_DRAW))) {
        if (mRenderable->InView()) {
            mOnScreenTime += dt;
            mOffScreenTime = 0.0f;
        } else {
            mOffScreenTime += dt;
            mOnScreenTime = 0.0f;
        }
    } else {
        mOffScreenTime = mOnScreenTime = 0.0f;
    }
    if (mSuspension != nullptr && renderable) mSuspension->SetInView(mRenderable->InView());

    if (mVehicleDraftingUs != nullptr) {
        mTimeWeHaveBeenDrafted += dt;
        mTimeSinceDrafted = 0.0f;
    } else {
        mTimeSinceDrafted += dt;
        mTimeWeHaveBeenDrafted = 0.0f;
    }
    if (IsActive()) mActiveTimer += dt;

    CommitBehaviorOverrides();
    mArcadeStatus.Update(dt);
    if (mCollisionBody != nullptr) mIsModeling = mCollisionBody->IsModeling();
    // An inactive vehicle skips both calls and keeps its last local speeds and off-world flag. In
    // the other modes they run before the mode branches, because the speedometer may be taken from
    // mAbsSpeed.
    if (mPhysicsMode != PHYSICS_MODE_INACTIVE) {
        UpdateLocalVelocities();
        CheckOffWorld();
    }

    if (mPhysicsMode == PHYSICS_MODE_SIMULATED) {
        // The sleep state is passed on each step, so the suspension is paused while the body
        // sleeps and resumed when it wakes.
        if (mCollisionBody != nullptr)
            PauseBehavior(MechanicKey(BEHAVIOR_MECHANIC_SUSPENSION), mCollisionBody->IsSleeping());
        // During a gear change neither branch runs and the speedometer holds its last reading.
        if (mTranny == nullptr)
            mSpeedometer = mAbsSpeed;
        else if (!mTranny->IsGearChanging())
            mSpeedometer = mTranny->GetSpeedometer();
        if (mSuspension != nullptr) {
            const unsigned int onGround = static_cast<unsigned int>(mSuspension->GetNumWheelsOnGround());
            // Compares with the count of the previous step, so the event marks the moment the last
            // wheel leaves the ground. mWheelsOnGround must be overwritten only after this test.
            if (onGround == 0 && mWheelsOnGround != 0 && mDriverClass == DRIVER_HUMAN)
                new (EventSys::Event::Allocate(sizeof(EPlayerAirborne), 0)) EPlayerAirborne(GetInstanceHandle());
            mWheelsOnGround = onGround;
        }
        if (mSuspension == nullptr || mWheelsOnGround == 0)
            mTimeInAir += dt;
        else
            mTimeInAir = 0.0f;
        // Staging and launching exclude each other. The boost is updated before the timer ticks,
        // and a gear change holds the timer, except in drag style, where it ends the launch.
        if (IsStaging()) {
            DoStaging(dt);
        } else if (mBoostLaunch.Time > 0.0f && mTranny != nullptr) {
            UpdateBoostLaunch();
            if (!mTranny->IsGearChanging())
                mBoostLaunch.Tick(dt);
            else if (mDriverStyle == STYLE_DRAG)
                mBoostLaunch.Clear();
        }
    } else if (mPhysicsMode == PHYSICS_MODE_EMULATED) {
        mTimeInAir = 0.0f;
        // Emulated vehicles have no wheel contacts worked out here, so all their wheels are taken
        // to be on the ground.
        mWheelsOnGround = mSuspension != nullptr ? mSuspension->GetNumWheels() : 0;
        mSpeedometer = mAbsSpeed;
    } else {
        mTimeInAir = 0.0f;
        mWheelsOnGround = 0;
        mSpeedometer = 0.0f;
    }

    // Moves the smoothed boost towards its target by at most 3 per second without overshooting. At
    // a dt of 0.05 the step is 0.15, so a rise from 0 to 1 takes seven steps.
    const float target = GetBoostLaunch(false);
    const float step = kBoostSmoothingRate * dt;
    if (mSmoothedBoostFactor < target)
        mSmoothedBoostFactor = VU0_floatmin(mSmoothedBoostFactor + step, target);
    else
        mSmoothedBoostFactor = VU0_floatmax(mSmoothedBoostFactor - step, target);
}

void PVehicle::UpdateLocalVelocities()
{
    const IRigidBody* body = GetRigidBody();
    if (body == nullptr || mCollisionBody == nullptr) {
        mLocalVel = UMath::Vector3{0.0f, 0.0f, 0.0f};
        mSlipAngle = mSpeed = mAbsSpeed = 0.0f;
        return;
    }
    const UMath::Vector3& velocity = body->GetLinearVelocity();
    // A copy is needed because the conversion to local axes changes its argument, while the world
    // velocity is used again below.
    mLocalVel = velocity;
    body->ConvertWorldToLocal(mLocalVel, false);
    // The absolute z keeps the angle within a quarter turn either way and treats reversing like
    // driving forward: x = 1 with z = -1 gives 45 degrees, not 135.
    mSlipAngle = std::atan2(mLocalVel.x, std::fabs(mLocalVel.z));
    mSpeed = body->GetSpeed();
    // The body's speed carries no direction, so it is made negative when the velocity points
    // against the car's forward vector.
    if (VU0_v3dotprod(velocity, mCollisionBody->GetForwardVector()) < 0.0f) mSpeed = -mSpeed;
    mAbsSpeed = std::fabs(mSpeed);
}

// The part of the velocity along the car's nose. In a sideways slide this is near zero, while
// mSpeed keeps the full magnitude.
float PVehicle::ForwardSpeed() const
{
    const IRigidBody* body = GetRigidBody();
    if (body == nullptr || mCollisionBody == nullptr) return 0.0f;
    return VU0_v3dotprod(mCollisionBody->GetForwardVector(), body->GetLinearVelocity());
}

// Picks the test by what is available: world height at the position when the suspension mechanic
// is not active, otherwise the surface under the car, and last the surfaces under the wheels.
void PVehicle::CheckOffWorld()
{
    if (!IsBehaviorActive(MechanicKey(BEHAVIOR_MECHANIC_SUSPENSION))) {
        WCollisionMgr collisions(0, 3);
        float height = 0.0f;
        mOffWorld = !collisions.GetWorldHeightAtPointRigorous(GetPosition(), height, nullptr);
        return;
    }
    // A valid surface under the car settles it, whatever the wheels touch.
    if (SimSurface(GetWPos().fSurface) != SimSurface::kNull) {
        mOffWorld = false;
        return;
    }
    if (mSuspension == nullptr) {
        mOffWorld = true;
        return;
    }
    // One wheel over nothing is tolerated; from two on the car counts as off the world.
    unsigned int offRoad = 0;
    for (unsigned int i = 0; i < mSuspension->GetNumWheels(); ++i) {
        if (mSuspension->GetWheelRoadSurface(i, false) == SimSurface::kNull) ++offRoad;
    }
    mOffWorld = offRoad >= 2;
}

// ---- Physics modes -----------------------------------------------------------------------

void PVehicle::SetPhysicsMode(PhysicsMode mode)
{
    if (mode != mPhysicsMode) {
        const PhysicsMode old = mPhysicsMode;
        // The old mode is shut down before the new one is stored and started, so what OnEndMode
        // switches off cannot undo what OnBeginMode switches on.
        OnEndMode(old);
        mPhysicsMode = mode;
        // Leaving the inactive mode relists the car; the lists read the new
        // mode, or an activated car would stay listed as inactive.
        if (old == PHYSICS_MODE_INACTIVE) UpdateListing();
        OnBeginMode(mode);
    }
    // Done even when this vehicle's own mode is unchanged, which brings a trailer in a different
    // mode back into step.
    if (mArticulation != nullptr) {
        if (IVehicle* trailer = mArticulation->GetTrailer()) trailer->SetPhysicsMode(mode);
    }
}

// One list serves both directions, so what is paused on leaving the simulated mode is exactly what
// resumes on entering it.
void PVehicle::PauseModeBehaviors(bool pause)
{
    static const Attrib::StringKey* const kModeMechanics[] = {
        &BEHAVIOR_MECHANIC_DRAW,    &BEHAVIOR_MECHANIC_SUSPENSION, &BEHAVIOR_MECHANIC_ENGINE,
        &BEHAVIOR_MECHANIC_RIGIDBODY, &BEHAVIOR_MECHANIC_EFFECTS, &BEHAVIOR_MECHANIC_RESET,
        &BEHAVIOR_MECHANIC_AUDIO,   &BEHAVIOR_MECHANIC_DAMAGE,
    };
    for (const Attrib::StringKey* mechanic : kModeMechanics) PauseBehavior(MechanicKey(*mechanic), pause);
}

void PVehicle::OnBeginMode(PhysicsMode mode)
{
    if (mode == PHYSICS_MODE_INACTIVE) {
        // SetPhysicsMode has stored the new mode by now, so the lists see the vehicle as inactive.
        // It makes the matching call itself for the way out.
        UpdateListing();
        if (mCollisionBody != nullptr) mCollisionBody->DisableTriggering();
        Reset();
    } else if (mode == PHYSICS_MODE_SIMULATED) {
        if (mCollisionBody != nullptr) mCollisionBody->EnableModeling();
        if (CameraAI::TheAvoidables != nullptr) CameraAI::AddAvoidable(this);
        PauseModeBehaviors(false);
    }
}

// Mirrors OnBeginMode: triggering, modeling, the camera's avoidable list and the mechanics are
// each switched back. A new step in one needs its counterpart in the other.
void PVehicle::OnEndMode(PhysicsMode mode)
{
    if (mode == PHYSICS_MODE_INACTIVE) {
        if (mCollisionBody != nullptr) mCollisionBody->EnableTriggering();
    } else if (mode == PHYSICS_MODE_SIMULATED) {
        if (mCollisionBody != nullptr) mCollisionBody->DisableModeling();
        if (CameraAI::TheAvoidables != nullptr) CameraAI::RemoveAvoidable(this);
        PauseModeBehaviors(true);
    }
}

// ---- Speed and heading ----------------------------------------------------------------------

void PVehicle::SetSpeed(float speed)
{
    // This value lasts only without a collision body; otherwise UpdateLocalVelocities below
    // derives mSpeed again from the rigid body.
    mSpeed = speed;
    mBoostLaunch.Clear();
    if (mCollisionBody != nullptr) {
        const UMath::Vector3& forward = mCollisionBody->GetForwardVector();
        // Replaces the whole velocity, so sideways and vertical motion not along the nose is lost.
        // A negative speed sends the car backwards.
        if (IRigidBody* body = GetRigidBody())
            body->SetLinearVelocity(UMath::Vector3{forward.x * speed, forward.y * speed, forward.z * speed});
        // Suspension and engine are matched to the new speed too, so that they do not go on
        // working from the old one.
        if (mSuspension != nullptr) mSuspension->MatchSpeed(speed);
        if (mEngine != nullptr) mEngine->MatchSpeed(speed);
        // Brings the local speeds up to date at once, without waiting for the next simulation
        // step.
        UpdateLocalVelocities();
    }
    if (mArticulation != nullptr) {
        if (IVehicle* trailer = mArticulation->GetTrailer()) trailer->SetSpeed(speed);
    }
}

void PVehicle::ComputeHeading(UMath::Vector3* heading)
{
    const IRigidBody* body = GetRigidBody();
    if (body == nullptr || mCollisionBody == nullptr) {
        *heading = UMath::Vector3{0.0f, 0.0f, 1.0f};
        return;
    }
    const float speed = body->GetSpeed();
    // Blends from the car's nose at rest to its direction of travel at a speed of 1 and above. At
    // 0.25 the heading is three quarters nose and one quarter travel.
    const float t = UMath::Clamp(speed, 0.0f, 1.0f);
    UMath::Vector3 velocity = body->GetLinearVelocity();
    // Near standstill the velocity has hardly any direction, so it is not normalized; its weight t
    // is then at most 0.01.
    if (speed > 0.01f) UMath::Normalize(velocity);
    const UMath::Vector3& forward = mCollisionBody->GetForwardVector();
    UMath::Vector3 out{forward.x * (1.0f - t) + velocity.x * t, forward.y * (1.0f - t) + velocity.y * t,
                       forward.z * (1.0f - t) + velocity.z * t};
    // A mix of two directions is shorter than one unit, so the length is restored.
    UMath::Normalize(out);
    *heading = out;
}
