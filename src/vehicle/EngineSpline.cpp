// The scripted car's engine: gear and rpm from the wheels, the neutral rev
// of scenes and the nitrous look.
#include "vehicle/EngineSpline.h"

#include <cmath>

#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsObject.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/EngineRacer.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kTwoPi;
using VehicleCommon::kPi;

}  // namespace

Behavior* EngineSpline::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EngineSpline", 0) EngineSpline(bp);
}

Behavior::Prototype gEngineSplinePrototype VEHICLE_BEHAVIOR_ROW(23)(UCrc32("EngineSpline"), EngineSpline::Construct);

EngineSpline::EngineSpline(const BehaviorParams& bp)
    : EngineLight(bp, 3),
      INISCarEngine(InterfaceHost(bp, this)),
      mDesiredGear(G_NEUTRAL),
      mInductionInfo(GetIOwner(), 0),
      mNOSInfo(GetIOwner(), 0),
      mNeutralRev(false),
      mNeutralRevRPM(0.0f),
      mNeutralRevSpeed(0.0f),
      mNitro(false),
      mNOSCapacity(0.0f),
      mMaxTorque(0.0f),
      mMaxTorqueRPM(0.0f)
{
    // Computes shift points from mInductionInfo, so it can only run once the members are built.
    Reset();
    if (const IVehicle* vehicle = GetVehicle()) {
        const Attrib::Gen::pvehicle& attributes = vehicle->GetVehicleAttributes();
        mMaxTorque = Physics::Info::MaxInductedTorque(attributes, mMaxTorqueRPM, nullptr) * 1.3558f;
        mMaxHP = Physics::Info::MaxInductedPower(attributes, nullptr);
    }
    // MaxInductedTorque fills in mMaxTorqueRPM, so this copy must follow it. Without a vehicle
    // both stay 0.
    mPeakTorqueRPM = mMaxTorqueRPM;
}

void EngineSpline::Reset()
{
    mAngularVelocity = 0.0f;
    mDesiredGear = G_FIRST;
    mGearShiftTimer = 0.0f;
    mThrottle = 0.0f;
    mGear = G_FIRST;
    CalcShiftPoints(mInductionInfo);
}

// Assumes a full spool of 1, as this engine doesn't simulate the induction building up.
float EngineSpline::GetTorquePoint(float rpm) const
{
    const float boost = Physics::Info::InductionBoost(mEngineInfo, mInductionInfo, rpm, 1.0f, nullptr, nullptr);
    return Physics::Info::Torque(mEngineInfo, rpm) * (1.0f + boost) * 1.3558f;
}

float EngineSpline::GetSpeedometer() const
{
    return Physics::Info::Speedometer(mTranyInfo, mEngineInfo, mTireInfo, mRPM, mGear, nullptr);
}

// The speed at the red line in top gear, lowered to the limiter if one is set. The limiter is in
// mph and is converted to m/s; without gears the result is 0.
float EngineSpline::GetMaxSpeedometer() const
{
    if (mTranyInfo.Num_GEAR_RATIO() == 0) return 0.0f;
    float speed = Physics::Info::Speedometer(mTranyInfo, mEngineInfo, mTireInfo, mEngineInfo.RED_LINE(),
                                             GetTopGear(), nullptr);
    const float limiter = mEngineInfo.SPEED_LIMITER(0) * 0.44703f;
    if (limiter > 0.0f) speed = std::fmin(speed, limiter);
    return speed;
}

// The capacity is a fraction of a full tank; a negative amount drains it, down to empty.
void EngineSpline::ChargeNOS(float amount) { mNOSCapacity = UMath::Clamp(mNOSCapacity + amount, 0.0f, 1.0f); }

// The fraction runs from idle to red line: 0.5 with 1000 and 7000 aims at 4000 rpm. The speed is
// in such ranges per second.
void EngineSpline::SetNeutralRev(bool on, float fraction, float speed)
{
    mNeutralRev = on;
    mNeutralRevRPM = mEngineInfo.IDLE() + fraction * (mEngineInfo.RED_LINE() - mEngineInfo.IDLE());
    mNeutralRevSpeed = speed;
}

// Ends a scene's rev and puts the engine at idle. The gear is left alone; the next step chooses it
// from the wheels.
void EngineSpline::RestoreState()
{
    mNeutralRev = false;
    mNeutralRevRPM = mNeutralRevSpeed = 0.0f;
    mNitro = false;
    mRPM = mEngineInfo.IDLE();
    mAngularVelocity = MinW();
    mThrottle = 0.0f;
}

// With both axles driven this takes their mean, unlike the racing engine, which picks one axle. It
// needs a suspension, which OnTaskSimulate checks first.
float EngineSpline::GetDifferentialAngularVelocity() const
{
    const float split = mTranyInfo.TORQUE_SPLIT();
    const float rear = 0.5f * (mSuspension->GetWheelAngularVelocity(3) + mSuspension->GetWheelAngularVelocity(2));
    const float front = 0.5f * (mSuspension->GetWheelAngularVelocity(1) + mSuspension->GetWheelAngularVelocity(0));
    if (split > 0.0f && split < 1.0f) return 0.5f * (rear + front);
    return split > 0.0f ? front : rear;
}

// Works backwards from the racing engine: no torque is computed, and the wheels' speed gives gear,
// revs and finally throttle. A neutral rev ignores the wheels.
void EngineSpline::OnTaskSimulate(float dt)
{
    if (mIInput == nullptr || mSuspension == nullptr) return;
    const float idle = mEngineInfo.IDLE(), red = mEngineInfo.RED_LINE();
    if (mNeutralRev) {
        // At speed 0.5, a range of 6000 rpm and dt 0.02 the needle moves 60 rpm. A speed of
        // practically zero jumps straight to the target.
        const float step = dt * mNeutralRevSpeed * (red - idle);
        if (mNeutralRevSpeed <= 1e-6f)
            mRPM = mNeutralRevRPM;
        else if (mRPM < mNeutralRevRPM)
            mRPM = std::fmin(mRPM + step, mNeutralRevRPM);
        else
            mRPM = std::fmax(mRPM - step, mNeutralRevRPM);
        mGear = G_NEUTRAL;
        mAngularVelocity = mRPM * kTwoPi / 60.0f;
        mThrottle = UMath::Ramp(mRPM, idle, red);
    } else {
        const float w = GetDifferentialAngularVelocity();
        // Half a wheel turn per second either way is a dead band, so a car that barely moves
        // doesn't flip between first and reverse.
        if (w < -kPi && mGear != G_REVERSE)
            Shift(G_REVERSE);
        else if (w > kPi && (mGear == G_NEUTRAL || mGear == G_REVERSE))
            Shift(G_FIRST);
        else
            AutoShift(true);
        mGearShiftTimer = std::fmax(0.0f, mGearShiftTimer - dt);
        const float inertia = Physics::Info::EngineInertia(mEngineInfo, mGear != G_NEUTRAL);
        const float min_w = MinW(), max_w = MaxW();
        const float av = CoupledW(std::fabs(w), mGear);
        // Compares with the previous step's speed, so it must come before the next line overwrites
        // it.
        mEngineBraking = av < mAngularVelocity;
        mAngularVelocity = UMath::Clamp(av, min_w, max_w);
        mRPM = Engine_SmoothRPM(IsShiftingGear(), false, GetGear(), dt, mRPM, mAngularVelocity * 60.0f / kTwoPi,
                                inertia);
        // The position within the rev range: with limits of 100 and 800, an engine at 450 shows
        // half throttle.
        mThrottle = max_w > min_w ? UMath::Clamp((mAngularVelocity - min_w) / (max_w - min_w), 0.0f, 1.0f) : 0.0f;
    }
    // The scripted car's sound and effects follow the derived throttle.
    mIInput->SetControlGas(mThrottle);
}

// A result of 0 means there are no wheels to measure; the callers then skip the division by it.
float EngineSpline::MeanWheelRadius() const
{
    if (mSuspension == nullptr || mSuspension->GetNumWheels() == 0) return 0.0f;
    float sum = 0.0f;
    for (unsigned int i = 0; i < mSuspension->GetNumWheels(); ++i) sum += mSuspension->GetWheelRadius(i);
    return sum / static_cast<float>(mSuspension->GetNumWheels());
}

// Sets the gear and engine speed for a given road speed without simulating. mRPM isn't written
// here; it follows in the next step through the smoothing.
void EngineSpline::MatchSpeed(float speed)
{
    const float r = MeanWheelRadius();
    if (r <= 0.0f) return;
    if (speed == 0.0f) {
        mGear = G_FIRST;
        mThrottle = 0.0f;
        mAngularVelocity = MinW();
        return;
    }
    // Reverse keeps the old engine speed until the next step derives it from the wheels.
    if (speed < 0.0f) {
        mGear = G_REVERSE;
        mThrottle = 0.0f;
        return;
    }
    mGear = GearForSpeed(speed, r);
    mAngularVelocity = CoupledW(speed / r, mGear);
}

// Answers for a supposed speed and gear without changing the engine. The result stays between idle
// and red line, even for a gear far too low or high.
float EngineSpline::GuessRPM(float speed, GearID gear) const
{
    const float r = MeanWheelRadius();
    if (r <= 0.0f) return mEngineInfo.IDLE();
    return UMath::Clamp(CoupledW(std::fabs(speed) / r, gear) * 60.0f / kTwoPi, mEngineInfo.IDLE(),
                        mEngineInfo.RED_LINE());
}
