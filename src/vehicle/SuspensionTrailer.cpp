// The trailer's suspension: its tyres, the hitch's centre of gravity, the
// air drag and the springs and tyres under each wheel.
#include "vehicle/SuspensionTrailer.h"

#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "physics/Articulation.h"
#include "physics/IBoundable.h"
#include "physics/PhysicsInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionSimple.h"

using namespace Handling;

// Steps the trailer: it reads the body's state, adds air drag, finds the force at each tyre and
// applies it to the body. The hitch decides the inputs and the balance: ComputeState drops the
// brakes and centres the weight when the trailer stands alone. The tyres are cleared before the
// forces are built, and the air time is counted after them because it needs the new number of
// loaded tyres.
float TrailerCorneringForceTable[7] = {0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 1.75f, 1.65f};
Table TrailerCorneringForce(TrailerCorneringForceTable, 7, 0.0f, 12.0f / 360.0f);

namespace {

// The grip share meets this floor once the cosine of the tilt falls to 0.825, as 4 * 0.825 - 3 is
// 0.3.
constexpr float kMinTiltLoad = 0.3f;

}  // namespace

Behavior* SuspensionTrailer::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SuspensionTrailer", 0) SuspensionTrailer(bp);
}

Behavior::Prototype gSuspensionTrailerPrototype VEHICLE_BEHAVIOR_ROW(19)(UCrc32("SuspensionTrailer"),
                                                                         SuspensionTrailer::Construct);

SuspensionTrailer::SuspensionTrailer(const BehaviorParams& bp)
    : LightSuspension(bp, "index < MAX_TIRES"),
      mBrakeInfo(GetIOwner(), 0),
      mIDynamicsEntity(nullptr),
      mTimeInAir(0.0f),
      mTrailerState{}
{
    // The body that the hitch's joint moves.
    if (auto* boundable = dynamic_cast<CollisionGeometry::IBoundable*>(mRB))
        mIDynamicsEntity = boundable->GetDynamicsEntity();
    // The tyres take pointers to the brake specs, so this waits until mBrakeInfo is built.
    CreateTires(&mTireInfo, &mBrakeInfo);
}

SuspensionTrailer::~SuspensionTrailer() = default;

float SuspensionTrailer::GetWheelSlipAngle(unsigned int) const
{
    // Every wheel answers with the whole vehicle's slip angle, or 0 when there is no vehicle.
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? vehicle->GetSlipAngle() : 0.0f;
}

void SuspensionTrailer::OnBehaviorChange(const UCrc32& mechanic)
{
    Suspension::OnBehaviorChange(mechanic);
    // The body is fetched before the cast below, which reads the joint's entity from it. A null
    // body makes the cast give null and the entity is left alone.
    QueryBehavior(mechanic, &mRB);
    if (auto* boundable = dynamic_cast<CollisionGeometry::IBoundable*>(mRB))
        mIDynamicsEntity = boundable->GetDynamicsEntity();
}

void SuspensionTrailer::Reset()
{
    SeatTires(false);
    mTimeInAir = 0.0f;
}

// Without a joint-capable body the trailer counts as towed.
bool SuspensionTrailer::IsHitched() const
{
    return mIDynamicsEntity == nullptr || Dynamics::Articulation::IsJoined(mIDynamicsEntity);
}

void SuspensionTrailer::ComputeState(float dT, State& state)
{
    // The base fills the whole state first, since the lines below replace its inputs and centre of
    // gravity.
    Suspension::ComputeState(dT, state);
    if (!IsHitched()) {
        // A standing trailer has no brakes to work and balances on its origin.
        state.gas_input = state.brake_input = state.ebrake_input = 0.0f;
        state.cog = UMath::Vector3{0.0f, 0.0f, 0.0f};
    } else {
        // Wheels 0 and 2 stand for their axles, and the higher ride height counts.
        const float ride = std::max(GetRideHeight(0), GetRideHeight(2));
        // The height is converted from inches and measured down from the body's origin. A
        // CG_HEIGHT of 40 is 1.016 m; with a dimension.y of 1.2 and a ride of 0.3 the centre lies
        // 0.484 m below the origin.
        state.cog = UMath::Vector3{0.0f, 0.0254f * mSuspensionInfo.CG_HEIGHT() - (state.dimension.y + ride), 0.0f};
    }
    // These follow both branches so that the tyres and the body use the same centre of gravity.
    state.world_cog = ToWorld(state.matrix, state.cog, false);
    mRBComplex->SetCenterOfGravity(state.cog);
}

void SuspensionTrailer::OnTaskSimulate(float dT)
{
    // ComputeState and the force methods use both pointers without testing them again.
    if (mRB == nullptr || mRBComplex == nullptr) return;
    State& state = mTrailerState;
    ComputeState(dT, state);
    for (Tire* tire : mTires) tire->BeginFrame();
    DoSimpleAero(state);
    DoWheelForces(state);
    for (Tire* tire : mTires) tire->UpdateTime(dT);
    // DoWheelForces has just renewed the count, so one loaded tyre is enough to restart the air
    // time.
    mTimeInAir = GetNumWheelsOnGround() > 0 ? 0.0f : mTimeInAir + dT;
    Suspension::OnTaskSimulate(dT);
}

void SuspensionTrailer::DoSimpleAero(State& state)
{
    // Velocity times speed makes the drag grow with the square of the speed: twice as fast meets
    // four times the force.
    mRB->ResolveForce(Scaled(state.linear_vel, -(state.speed * mSuspensionInfo.DRAG_COEFFICIENT())));
}

void SuspensionTrailer::DoWheelForces(State& state)
{
    // All four wheels take both brakes; for an unhitched trailer ComputeState has set these inputs
    // to zero.
    for (Tire* tire : mTires) {
        tire->mBrake = state.brake_input;
        tire->mEBrake = state.ebrake_input;
    }
    const Springing springing = ReadSpringing(state, false);
    const UMath::Vector3 fwd = Row(state.matrix.v2);
    const UMath::Vector3 up = Row(state.matrix.v1);
    const float T = state.time;

    unsigned int loaded = 0;
    float maxDelta = 0.0f;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        // No wheel steers, so each contact is measured along the body's forward axis.
        const Contact c = Touch(i, state, fwd, springing, maxDelta);
        const UMath::Vector3& lateralNormal = c.lateralNormal;
        const float load = c.load, xspeed = c.xspeed;

        if (c.loaded) {
            ++loaded;
            // A tilted trailer grips with less of its load.
            const float k = std::max(4.0f * c.upness - 3.0f, kMinTiltLoad);
            // Only the grip uses the reduced load: a tilt cosine of 0.95 leaves 0.8 of it, while
            // the full load still supports the body.
            tire.UpdateLoaded(xspeed, c.zspeed, k * load, T);
            // The cap keeps a tyre from reversing the sideways motion within one step. A mass of
            // 8000 at 0.2 m/s over 1/60 s gives 24000.
            const float limit = std::fabs(state.mass * 0.25f * xspeed / T);
            const float traction = UMath::Clamp(tire.mLateralForce, -limit, limit);
            const UMath::Vector3 along = Unit(Cross(lateralNormal, c.n));
            tire.mForce =
                Sum(Sum(Scaled(lateralNormal, traction), Scaled(along, tire.mLongitudeForce)), Scaled(up, load));
        } else {
            tire.mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
            tire.UpdateFree(T);
        }
        // The old compression has served the damper in Touch, so it can now be replaced.
        Settle(i, c.newC, T);
    }

    // Forces are applied once all four are known, and not at all when no tyre carries load.
    if (loaded > 0) {
        const UMath::Vector3 cg = ToWorld(state.matrix, state.cog, true);
        for (unsigned int i = 0; i < GetNumWheels(); ++i) {
            Tire& tire = *mTires[i];
            UMath::Vector3 arm = tire.mLocalArm;
            arm.y += tire.mCompression - springing.springs.ride[i / 2];
            tire.mPosition = ToWorld(state.matrix, arm, true);
            // The lever keeps its full height, so sideways forces roll the trailer about its
            // centre of gravity.
            const UMath::Vector3 r = Diff(tire.mPosition, cg);
            mRB->Resolve(tire.mForce, Cross(r, tire.mForce));
        }
    }
    // The lift comes last, so the levers above are taken from the body's position at the start of
    // the step.
    Lift(maxDelta);
    mNumWheelsOnGround = loaded;
}
