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

float TrailerCorneringForceTable[7] = {0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 1.75f, 1.65f};
Table TrailerCorneringForce(TrailerCorneringForceTable, 7, 0.0f, 12.0f / 360.0f);

namespace {

constexpr float kGravity = 9.81f;
constexpr float kRollStopsThreshold = 0.2f;
constexpr float kMinTiltLoad = 0.3f;

}  // namespace

Behavior* SuspensionTrailer::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SuspensionTrailer", 0) SuspensionTrailer(bp);
}

Behavior::Prototype gSuspensionTrailerPrototype VEHICLE_BEHAVIOR_ROW(19)(UCrc32("SuspensionTrailer"),
                                                                         SuspensionTrailer::Construct);

SuspensionTrailer::SuspensionTrailer(const BehaviorParams& bp)
    : Suspension(bp),
      mTireInfo(GetIOwner(), 0),
      mBrakeInfo(GetIOwner(), 0),
      mSuspensionInfo(GetIOwner(), 0),
      mIDynamicsEntity(nullptr),
      mNumWheelsOnGround(0),
      mTimeInAir(0.0f),
      mTires{},
      mTrailerState{}
{
    // The body that the hitch's joint moves.
    if (auto* boundable = dynamic_cast<CollisionGeometry::IBoundable*>(mRB))
        mIDynamicsEntity = boundable->GetDynamicsEntity();
    for (unsigned int i = 0; i < MAX_TIRES; ++i)
        mTires[i] = new (kMemCategory_Physics, "Tire", 0) Tire(
            0.5f * Physics::Info::WheelDiameter(mTireInfo, i < 2), static_cast<int>(i), &mTireInfo, &mBrakeInfo);
    const float height = mRB != nullptr ? mRB->GetDimension().y : 0.0f;
    Wheel* const wheels[MAX_TIRES] = {mTires[0], mTires[1], mTires[2], mTires[3]};
    SuspensionSimple::PlaceTireArms(wheels, mSuspensionInfo, mTireInfo, height);
}

SuspensionTrailer::~SuspensionTrailer()
{
    for (Tire*& tire : mTires) {
        delete tire;
        tire = nullptr;
    }
}

SuspensionTrailer::Tire& SuspensionTrailer::GetWheel(unsigned int i) const
{
    if (!(i < MAX_TIRES)) bAssertFail("index < MAX_TIRES", KORB_FILE, __LINE__);
    return *mTires[i < MAX_TIRES ? i : 0];
}

UMath::Vector3 SuspensionTrailer::GetWheelCenterPos(unsigned int i) const
{
    const Tire& tire = GetWheel(i);
    if (mRBComplex == nullptr) return tire.mPosition;
    return Sum(tire.mPosition, Scaled(mRBComplex->GetUpVector(), tire.mRadius));
}

float SuspensionTrailer::GetWheelSlipAngle(unsigned int) const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? vehicle->GetSlipAngle() : 0.0f;
}

void SuspensionTrailer::MatchSpeed(float speed)
{
    for (Tire* tire : mTires) tire->mAV = speed / tire->mRadius;
}

void SuspensionTrailer::OnBehaviorChange(const UCrc32& mechanic)
{
    Suspension::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mRB);
    if (auto* boundable = dynamic_cast<CollisionGeometry::IBoundable*>(mRB))
        mIDynamicsEntity = boundable->GetDynamicsEntity();
}

void SuspensionTrailer::Reset()
{
    unsigned int onGround = 0;
    for (unsigned int i = 0; i < GetNumWheels(); ++i) {
        Tire& tire = *mTires[i];
        if (mRB == nullptr) continue;
        tire.InitPosition(*mRB, tire.mRadius);
        if (!tire.mWorldPos.FaceValid()) continue;
        const float newC = std::fmax(tire.mNormal.w + GetRideHeight(i), 0.0f);
        tire.mCompression = newC;
        if (newC > 0.0f) ++onGround;
    }
    mNumWheelsOnGround = onGround;
    mTimeInAir = 0.0f;
}

// Without a joint-capable body the trailer counts as towed.
bool SuspensionTrailer::IsHitched() const
{
    return mIDynamicsEntity == nullptr || Dynamics::Articulation::IsJoined(mIDynamicsEntity);
}

void SuspensionTrailer::ComputeState(float dT, State& state)
{
    Suspension::ComputeState(dT, state);
    if (!IsHitched()) {
        // A standing trailer has no brakes to work and balances on its origin.
        state.gas_input = state.brake_input = state.ebrake_input = 0.0f;
        state.cog = UMath::Vector3{0.0f, 0.0f, 0.0f};
    } else {
        const float ride = std::max(GetRideHeight(0), GetRideHeight(2));
        state.cog = UMath::Vector3{0.0f, 0.0254f * mSuspensionInfo.CG_HEIGHT() - (state.dimension.y + ride), 0.0f};
    }
    mRBComplex->SetCenterOfGravity(state.cog);
}

void SuspensionTrailer::OnTaskSimulate(float dT)
{
    if (mRB == nullptr || mRBComplex == nullptr) return;
    State& state = mTrailerState;
    ComputeState(dT, state);
    for (Tire* tire : mTires) tire->BeginFrame();
    DoSimpleAero(state);
    DoWheelForces(state);
    for (Tire* tire : mTires) tire->UpdateTime(dT);
    mTimeInAir = GetNumWheelsOnGround() > 0 ? 0.0f : mTimeInAir + dT;
    Suspension::OnTaskSimulate(dT);
}

void SuspensionTrailer::DoSimpleAero(State& state)
{
    mRB->ResolveForce(Scaled(state.linear_vel, -(state.speed * mSuspensionInfo.DRAG_COEFFICIENT())));
}

void SuspensionTrailer::DoWheelForces(State& state)
{
    for (Tire* tire : mTires) {
        tire->mBrake = state.brake_input;
        tire->mEBrake = state.ebrake_input;
    }
    const SuspensionSimple::AxleSprings springs = SuspensionSimple::ReadSprings(mSuspensionInfo);
    Wheel* const wheels[MAX_TIRES] = {mTires[0], mTires[1], mTires[2], mTires[3]};
    float sway_force[MAX_TIRES];
    SuspensionSimple::SwayForces(springs, wheels, sway_force);

    const UMath::Vector3 fwd = Row(state.matrix.v2);
    const UMath::Vector3 up = Row(state.matrix.v1);
    const UMath::Vector3 worldCog = ToWorld(state.matrix, state.cog, false);
    const float blowout = state.mass * kGravity * mSuspensionInfo.SHOCK_BLOWOUT();
    const float T = state.time;

    unsigned int loaded = 0;
    float maxDelta = 0.0f;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        const int a = static_cast<int>(i / 2);
        tire.UpdatePosition(state.angular_vel, state.linear_vel, state.matrix, worldCog, T, tire.mRadius, true,
                            state.collider, 2.0f * state.dimension.y);
        const UMath::Vector3 n{tire.mNormal.x, tire.mNormal.y, tire.mNormal.z};
        const UMath::Vector3 lateralNormal = Unit(Cross(n, fwd));
        const float upness = UMath::Clamp(Dot(up, n), 0.0f, 1.0f);
        const float newC = SuspensionSimple::Compress(tire, upness, springs.ride[a], springs.travel[a], maxDelta);

        if (newC > 0.0f && upness > kRollStopsThreshold) {
            ++loaded;
            const float rise = (newC - tire.mCompression) / T;
            const float springForce = newC * springs.spring[a] * (1.0f + newC * springs.progression[a]);
            float damper = rise * springs.shock[a];
            if (damper > blowout) damper = 0.0f;
            const float load = std::max(damper + springForce + sway_force[i], 0.0f);
            // A tilted trailer grips with less of its load.
            const float k = std::max(4.0f * upness - 3.0f, kMinTiltLoad);
            const float xspeed = Dot(tire.mVelocity, lateralNormal);
            const float zspeed = Dot(tire.mVelocity, fwd);
            tire.UpdateLoaded(xspeed, zspeed, k * load, T);
            const float limit = std::fabs(state.mass * 0.25f * xspeed / T);
            const float traction = UMath::Clamp(tire.mLateralForce, -limit, limit);
            const UMath::Vector3 along = Unit(Cross(lateralNormal, n));
            tire.mForce =
                Sum(Sum(Scaled(lateralNormal, traction), Scaled(along, tire.mLongitudeForce)), Scaled(up, load));
        } else {
            tire.mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
            tire.UpdateFree(T);
        }
        tire.mAirTime = newC == 0.0f ? tire.mAirTime + T : 0.0f;
        tire.mCompression = std::max(newC, 0.0f);
    }

    if (loaded > 0) {
        const UMath::Vector3 cg = ToWorld(state.matrix, state.cog, true);
        for (unsigned int i = 0; i < GetNumWheels(); ++i) {
            Tire& tire = *mTires[i];
            UMath::Vector3 arm = tire.mLocalArm;
            arm.y += tire.mCompression - springs.ride[i / 2];
            tire.mPosition = ToWorld(state.matrix, arm, true);
            const UMath::Vector3 r = Diff(tire.mPosition, cg);
            mRB->Resolve(tire.mForce, Cross(r, tire.mForce));
        }
    }
    if (maxDelta > 0.0f) {
        for (Tire* tire : mTires) tire->mPosition.y += maxDelta;
        mRB->ModifyYPos(maxDelta);
    }
    mNumWheelsOnGround = loaded;
}
