// The player's suspension: its four tyres and the wheel answers.
#include "vehicle/SuspensionRacer.h"

#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"

#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/PhysicsInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IRaceEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/HandlingMath.h"

// Builds the player car's four tyres, answers questions about each wheel and prepares brakes and
// drive torque for a step. The constructor creates the tyres and then resets them; most methods
// work on mTires, ordered front left, front right, rear left, rear right, so i / 2 is the axle.
// TuneWheelParams sets the brakes and traction factors and passes on a drift request, while
// DoDriveForces spreads the gearbox torque over the tyres through the differentials. The switch
// below makes TuneWheelParams stop before its nitrous and drift part.
bool Tweak_DisablePowerslide = false;

namespace {

// Tyre smoke while staging: none at idle, thick from 40 % of the rev range.
const bVector2 kStagingSmokePoints[] = {bVector2(0.0f, 0.0f), bVector2(0.4f, 0.7f), bVector2(0.7f, 0.7f)};
const Graph kStagingSmoke(kStagingSmokePoints, 3);

}  // namespace

SuspensionRacer::SuspensionRacer(const BehaviorParams& bp)
    : Suspension(bp),
      mState{},
      mTireInfo(GetIOwner(), 0),
      mBrakeInfo(GetIOwner(), 0),
      mSuspensionInfo(GetIOwner(), 0),
      mTranyInfo(GetIOwner(), 0),
      mHumanAI(nullptr),
      mNumWheelsOnGround(0),
      mLastGroundCollision(0.0f),
      mLastObjectCollision(0.0f),
      mSteering(),
      mTrueSteer(0.0f),
      mTires{},
      mStagingGameplayStarted(false),
      mStagingGameplayTime(0.0f),
      mStagingFailed(false),
      mDidStaging(false)
{
    ISimable* owner = GetIOwner();
    if (owner != nullptr) owner->QueryInterface(&mHumanAI);
    // Cars built outside a running simulation hear no collisions.
    if (owner != nullptr && Sim::Internal::CDispatcher::Exists())
        Sim::Collision::AddListener(this, owner->GetInstanceHandle(), "SuspensionRacer");
    // Reset dereferences all four tyres, so they must exist first.
    CreateTires();
    Reset();
}

SuspensionRacer::~SuspensionRacer()
{
    // Listening ends before the tyres are freed, so no collision is reported to a half-destroyed
    // car.
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
    for (Tire*& tire : mTires) {
        delete tire;
        tire = nullptr;
    }
}

Behavior* SuspensionRacer::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SuspensionRacer", 0) SuspensionRacer(bp);
}

Behavior::Prototype gSuspensionRacerPrototype VEHICLE_BEHAVIOR_ROW(16)(UCrc32("SuspensionRacer"), SuspensionRacer::Construct);

// If execution goes on after the failed check, a bad index answers with tyre 0 instead of reading
// past the array. A negative int cast by a caller becomes a large unsigned value and ends up there
// too.
SuspensionRacer::Tire& SuspensionRacer::Tyre(unsigned int i) const
{
    if (!(i < MAX_TIRES)) bAssertFail("i < MAX_TIRES", KORB_FILE, __LINE__);
    return *mTires[i < MAX_TIRES ? i : 0];
}

void SuspensionRacer::CreateTires()
{
    const UMath::Vector3 dimension = mRB != nullptr ? mRB->GetDimension() : UMath::Vector3{0.0f, 0.0f, 0.0f};
    const float h = dimension.y;
    // Taking off one section width, scaled from millimetres, puts the wheel centres half a tyre
    // inside the track edges: a track of 1.6 and a section of 245 give 1.355, so x is 0.6775 to
    // either side.
    const float front = mSuspensionInfo.FRONT_TRACK_WIDTH() - 0.001f * mTireInfo.SECTION_WIDTH().Front;
    const float rear = mSuspensionInfo.REAR_TRACK_WIDTH() - 0.001f * mTireInfo.SECTION_WIDTH().Rear;
    const float frontZ = mSuspensionInfo.FRONT_AXLE();
    const float rearZ = frontZ - mSuspensionInfo.WHEEL_BASE();
    const UMath::Vector3 arms[MAX_TIRES] = {
        {-0.5f * front, -h, frontZ}, {0.5f * front, -h, frontZ}, {-0.5f * rear, -h, rearZ}, {0.5f * rear, -h, rearZ}};
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        // mTires starts out null, so the first call deletes nothing and a later one replaces the
        // old set.
        delete mTires[i];
        const float radius = 0.5f * Physics::Info::WheelDiameter(mTireInfo, i < 2);
        mTires[i] = new (kMemCategory_Physics, "Tire", 0)
            Tire(radius, static_cast<int>(i), &mTireInfo, &mBrakeInfo);
        mTires[i]->mTC = mTireInfo.TRACTION_CIRCLE_BLEND();
        mTires[i]->mRewardFactor = 1.0f;
        mTires[i]->mLocalArm = arms[i];
    }
}

void SuspensionRacer::Reset()
{
    Suspension::Reset();
    mNumWheelsOnGround = 0;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        tire.Reset();
        // Without a body or a valid ground face the tyre keeps the state from its own Reset and is
        // not counted as grounded.
        if (mRB == nullptr) continue;
        tire.InitPosition(*mRB, tire.mRadius);
        if (!tire.mWorldPos.FaceValid()) continue;
        UMath::Vector3 up;
        mRB->GetUpVector(up);
        const float upness = std::clamp(Handling::Dot(Handling::Row(tire.mNormal), up), 0.0f, 1.0f);
        // A road height of -0.1 and a ride height of 0.15 under a level car compress the spring by
        // 0.05. With upness 0.5 the sum is -0.025, which becomes 0 and leaves the wheel off the
        // ground.
        tire.mCompression = std::max(tire.mNormal.w + upness * GetRideHeight(i), 0.0f);
        if (tire.mCompression > 0.0f) ++mNumWheelsOnGround;
    }
    mDidStaging = false;
    mSteering.Reset(mTireInfo.MAX_STEERING());
    mStagingGameplayStarted = false;
    mStagingGameplayTime = 0.0f;
    mStagingFailed = false;
}

// Refreshes the cached interfaces for the mechanic that changed. They may be null, so code using
// them has to test first.
void SuspensionRacer::OnBehaviorChange(const UCrc32& mechanic)
{
    Suspension::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mRBComplex);
    QueryBehavior(mechanic, &mRB);
    QueryBehavior(mechanic, &mTransmission);
    QueryBehavior(mechanic, &mHumanAI);
}

UMath::Vector3 SuspensionRacer::GetWheelCenterPos(unsigned int i) const
{
    const UMath::Vector3& contact = Tyre(i).mPosition;
    if (mRBComplex == nullptr) return contact;
    return Handling::Sum(contact, Handling::Scaled(mRBComplex->GetUpVector(), GetWheelRadius(i)));
}

float SuspensionRacer::GetWheelAngularVelocity(int i) const
{
    const Tire& tire = Tyre(static_cast<unsigned int>(i));
    if (tire.mBrakeLocked) return 0.0f;
    // A gripping wheel turns with the road; the integrated spin only shows
    // in the air or while sliding.
    if (tire.mCompression <= 0.0f || tire.mTraction < 1.0f) return tire.mAV;
    return tire.mRoadSpeed / tire.mRadius;
}

void SuspensionRacer::MatchSpeed(float speed)
{
    for (Tire* tire : mTires) tire->MatchSpeed(speed);
}

float SuspensionRacer::GetWheelSlip(unsigned int i, bool useVisualSlip) const
{
    if (mEngine == nullptr) bAssertFail("mIEngine", KORB_FILE, __LINE__);
    const Tire& tire = Tyre(i);
    if (!useVisualSlip || mEngine == nullptr) return tire.mSlip;
    // The smoke the render side shows: the launch window's own density, then
    // the staging revs, then a burning launch.
    IRaceEngine* race = nullptr;
    if (GetIOwner() != nullptr) GetIOwner()->QueryInterface(&race);
    const float rpm = mEngine->GetRPM();
    float range = 0.0f;
    // A zero here, as for a car without a race engine, switches the launch window test off. With
    // low 5000 and range 500 the window runs from 5000 to 5500 rpm, both ends included, and takes
    // precedence over the staging revs.
    const float low = race != nullptr ? race->GetPerfectLaunchRange(range) : 0.0f;
    if (low > 0.0f && range > 0.0f && rpm >= low && rpm <= low + range)
        return mEngine->GetStagingGreenAreaSmokeDensity();
    if ((mState.flags & State::IS_STAGING) != 0)
        return kStagingSmoke.GetValue(UMath::Ramp(rpm, mEngine->GetMinRPM(), mEngine->GetMaxRPM()));
    if (mStagingGameplayTime > 0.0f && mEngine->IsPressingGas()) return kStagingSmoke.GetValue(1.0f);
    return tire.mSlip;
}

float SuspensionRacer::GetWheelSkid(unsigned int i, bool useVisualSkid) const
{
    if (mEngine == nullptr) bAssertFail("mIEngine", KORB_FILE, __LINE__);
    const Tire& tire = Tyre(i);
    if (!useVisualSkid) return tire.mLateralSpeed;
    if (mStagingGameplayTime > 0.0f && mEngine != nullptr && mEngine->IsPressingGas()) return 100.0f;
    // least and greatest slip angle, front multiplier
    const UMath::Vector3& skid =
        IsPowersliding() ? mVehicleAttribs.VisualSkidPowerslide() : mVehicleAttribs.VisualSkid();
    const float mult = i < 2 ? skid.z : 1.0f;
    // The skid grows from nothing at skid.x to the full road speed at skid.y: limits of 0.05 and
    // 0.15, an angle of 0.1 and a speed of 20 give 10 at a rear wheel.
    return mult * tire.mRoadSpeed * UMath::Ramp(std::fabs(tire.mSlipAngle), skid.x, skid.y);
}

const SimSurface& SuspensionRacer::GetWheelRoadSurface(unsigned int i, bool bypassGoldenTires) const
{
    Tire& tire = Tyre(i);
    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr) {
        const GArcadeStatus& status = vehicle->GetArcadeStatus();
        // The bypass ignores golden tyres only; a running warp speed timer still gives the default
        // surface.
        if ((!bypassGoldenTires && status.HasGoldenTires() != 0.0f) || status.mWarpSpeedTimer > 0.0f)
            return tire.GetDefaultSurface();
    }
    return tire.mSurface;
}

float SuspensionRacer::GetWheelSteer(unsigned int i) const
{
    if (!(i < MAX_TIRES)) bAssertFail("wheel < MAX_TIRES", KORB_FILE, __LINE__);
    // Converts radians to turns, the unit GetMaxSteering also returns; the rear wheels do not
    // steer.
    return i < 2 ? mSteering.Wheels[i] / 6.2831855f : 0.0f;
}

float SuspensionRacer::GetRideHeight(unsigned int i) const
{
    IVehicle* vehicle = GetVehicle();
    const Physics::Tunings* tunings = vehicle != nullptr ? vehicle->GetTunings() : nullptr;
    const float extra = tunings != nullptr ? tunings->Value[3] : 0.0f;
    // The tuning is added in inches before the conversion: 5 plus 1 gives 0.1524 metres.
    return RacerUnits::kMetresPerInch * (RacerUnits::Axle(mSuspensionInfo.RIDE_HEIGHT(), static_cast<int>(i / 2)) + extra);
}

float SuspensionRacer::GetMaxSteering() const { return mTireInfo.MAX_STEERING() / 360.0f; }

void SuspensionRacer::TuneWheelParams(Suspension::State& state)
{
    const float speed_mph = state.local_vel.z * Handling::kMphPerMps;
    float brake[2] = {state.brake_input, state.brake_input};
    IVehicle* vehicle = GetVehicle();
    const Physics::Tunings* tunings = vehicle != nullptr ? vehicle->GetTunings() : nullptr;
    if (tunings != nullptr) {
        // Shifts braking between the axles without changing their sum: input 0.8 and tuning 0.5
        // give 1.0 in front and 0.6 behind.
        brake[0] += 0.5f * state.brake_input * tunings->Value[2];
        brake[1] -= 0.5f * state.brake_input * tunings->Value[2];
    }
    const float split = mTranyInfo.TORQUE_SPLIT();
    const bool burnout = state.gas_input > 0.8f && state.brake_input > 0.5f && std::fabs(speed_mph) < 10.0f;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        // The split is the front axle's share, so 0 leaves the front undriven, 1 the rear, and
        // values between drive all four wheels.
        const bool driven = i < 2 ? split > 0.0f : split < 1.0f;
        // A burnout holds the driven wheels only lightly so that they spin.
        tire.mBrake = burnout && driven ? std::fabs(speed_mph) / 20.0f : brake[i / 2];
        tire.mEBrake = i >= 2 ? state.ebrake_input : 0.0f;
        // Comes after the normal assignments because it replaces them: a blown tyre drags by fixed
        // amounts whatever the pedals do. While staging its traction boost is cut twice, 0.5 *
        // 0.25 = 0.125.
        if ((state.blown_tires & (1 << i)) != 0) {
            tire.mEBrake = 0.02f;
            tire.mBrake = 0.15f;
            tire.mTractionBoost *= 0.5f;
        }
        if ((state.flags & State::IS_STAGING) != 0) tire.mTractionBoost *= 0.25f;
    }
    if (Tweak_DisablePowerslide) return;

    if (mEngine == nullptr) bAssertFail("mIEngine", KORB_FILE, __LINE__);
    if (mEngine != nullptr) {
        const int engaged = mEngine->GetNumberOfPowerslideNOSEngaged();
        const bool discharging = IsPowersliding() || mEngine->IsDrafting();
        mEngine->SetPowerslideNOSBoostDischarge(
            discharging ? mPowerslideInfo.attrib.DriftBoostNosDischargeMult(static_cast<unsigned int>(engaged)) : 1.0f);
    }
    bool hasTriggered = mHumanAI != nullptr && mHumanAI->IsPlayerInitiatingPowerslide();
    if (hasTriggered) {
        // The request is cleared before the threshold test, so a flick that is too small uses it
        // up and cannot start a drift in a later step.
        mHumanAI->ClearInitiatePowerslide();
        // A flick of the stick too small for the controller does not start a drift.
        if (mCurrentController.IsValid() &&
            std::fabs(state.raw_steer_input) < mCurrentController.DriftSteerStartThreshold())
            hasTriggered = false;
    }
    DoPowerslide(state, hasTriggered, false, mIsDoingSpinout, true, 0.0f);
}

void SuspensionRacer::DoDriveForces(Suspension::State& state)
{
    if (mTransmission == nullptr) return;
    const float torque = mTransmission->GetDriveTorque();
    if (torque == 0.0f) return;

    // A drift starts with all torque on the rear axle. Otherwise a torque of 400 at share 0.4
    // means 160 in front and 240 behind, before the centre differential has its say.
    const float share = IsPowersliding() ? 0.0f : mTranyInfo.TORQUE_SPLIT();
    float axleSplit[2] = {share, 1.0f - share};
    if (mTranyInfo.DIFFERENTIAL(2) > 0.0f) {
        // The axles are compared by the sum of their wheel speeds, and one grounded wheel is
        // enough for an axle to count as gripping.
        Differential centre{{mTires[0]->mAV + mTires[1]->mAV, mTires[2]->mAV + mTires[3]->mAV},
                            {mTires[0]->mCompression > 0.0f || mTires[1]->mCompression > 0.0f,
                             mTires[2]->mCompression > 0.0f || mTires[3]->mCompression > 0.0f},
                            share,
                            mTranyInfo.DIFFERENTIAL(2),
                            {0.0f, 0.0f}};
        centre.CalcSplit(false);
        axleSplit[0] = centre.torque_split[0];
        axleSplit[1] = centre.torque_split[1];
    }
    for (int axle = 0; axle < 2; ++axle) {
        const float axleTorque = torque * axleSplit[axle];
        if (!(std::fabs(axleTorque) > 1e-6f)) continue;
        Tire& left = *mTires[axle * 2];
        Tire& right = *mTires[axle * 2 + 1];
        Differential diff{{left.mAV, right.mAV},
                          {left.mCompression > 0.0f, right.mCompression > 0.0f},
                          0.5f,
                          mTranyInfo.DIFFERENTIAL(axle),
                          {0.0f, 0.0f}};
        diff.CalcSplit(true);
        for (int side = 0; side < 2; ++side) {
            Tire& tire = side == 0 ? left : right;
            // An airborne tyre takes no torque, and its share is not passed to the other side
            // here.
            if (tire.mCompression <= 0.0f) continue;
            tire.ApplyDriveTorque(axleTorque * diff.torque_split[side]);
            // Reached only by grounded tyres of an axle that receives torque, so the shift boost
            // leaves the traction of the others alone.
            tire.mTractionBoost *= state.shift_boost;
        }
    }
}
