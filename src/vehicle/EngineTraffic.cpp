// The traffic car's engine: its drivetrain step, gearbox and queries.
#include "vehicle/EngineTraffic.h"

#include <cmath>

#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsObject.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kTwoPi;

}  // namespace

// Runs a traffic car's drivetrain once per simulation step. OnTaskSimulate reads the throttle,
// lets the shared gearbox change gear, works out the engine speed the wheels impose through that
// gear, and moves the engine towards it. The results stay in mDriveTorque, mRPM and
// mAngularVelocity, and the next step starts from that angular velocity. Reset must have filled
// the shift tables before the first step, so the constructor calls it. MatchSpeed sets gear and
// engine speed directly when a car is given a speed.
Behavior* EngineTraffic::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EngineTraffic", 0) EngineTraffic(bp);
}

Behavior::Prototype gEngineTrafficPrototype VEHICLE_BEHAVIOR_ROW(24)(UCrc32("EngineTraffic"), EngineTraffic::Construct);

EngineTraffic::EngineTraffic(const BehaviorParams& bp)
    : EngineLight(bp, 2), mDriveTorque(0.0f), mClutchVelocity(0.0f), mPeakTorque(0.0f)
{
    Reset();
}

void EngineTraffic::Reset()
{
    mDriveTorque = 0.0f;
    // The engine starts at idle, not at zero: MinW is the same idle figure in rad/s that mRPM gets
    // below in rpm.
    mAngularVelocity = MinW();
    mRPM = mEngineInfo.IDLE();
    mClutchVelocity = 0.0f;
    mGearShiftTimer = 0.0f;
    mGear = G_FIRST;
    mThrottle = 0.0f;
    CalcShiftPoints();
}

// Hides the base method of the same name, which fills the shift tables. A positive mPeakTorque
// doubles as the mark that the work is done, so later resets skip it.
void EngineTraffic::CalcShiftPoints()
{
    // Traffic tuning never changes, so the figures are worked out once.
    if (mPeakTorque > 0.0f) return;
    const Attrib::Gen::induction none(0u, 0);
    EngineLight::CalcShiftPoints(none);
    mPeakTorque = Physics::Info::MaxInductedTorque(mEngineInfo, none, mPeakTorqueRPM, nullptr) * 1.3558f;
    if (const IVehicle* vehicle = GetVehicle())
        mMaxHP = Physics::Info::MaxInductedPower(vehicle->GetVehicleAttributes(), nullptr);
}

float EngineTraffic::GetTorquePoint(float rpm) const { return Physics::Info::Torque(mEngineInfo, rpm) * 1.3558f; }

float EngineTraffic::GetSpeedometer() const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? std::fabs(vehicle->GetLocalVelocity().z) : 0.0f;
}

float EngineTraffic::GetMaxSpeedometer() const
{
    return Physics::Info::Speedometer(mTranyInfo, mEngineInfo, mTireInfo, mEngineInfo.RED_LINE(), GetTopGear(),
                                      nullptr);
}

void EngineTraffic::DoShifting(float dt)
{
    // A change started here already loses one dt on the next line, because the timer runs down
    // after the shift decision. The timer also runs down in reverse, where no automatic shift
    // happens.
    if (mGear != G_REVERSE) AutoShift(false);
    mGearShiftTimer = std::fmax(0.0f, mGearShiftTimer - dt);
}

float EngineTraffic::GetDifferentialAngularVelocity() const
{
    // The share of torque that goes to the front axle: 1 reads the front wheels only, 0 the rear
    // only, and anything between compares both.
    const float split = mTranyInfo.TORQUE_SPLIT();
    float w = 0.0f;
    if (split > 0.0f)
        w = 0.5f * (mSuspension->GetWheelAngularVelocity(0) + mSuspension->GetWheelAngularVelocity(1));
    if (split < 1.0f) {
        const float rear = 0.5f * (mSuspension->GetWheelAngularVelocity(3) + mSuspension->GetWheelAngularVelocity(2));
        // Takes the axle that turns faster in the gear's direction. Front 50 and rear 60 give 60
        // in a forward gear; -50 and -60 give -60 in reverse.
        w = mGear == G_REVERSE ? std::fmin(w, rear) : std::fmax(w, rear);
    }
    return w;
}

bool EngineTraffic::IsUpsideDown() const
{
    const ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (body == nullptr) return false;
    UMath::Vector3 up;
    body->GetUpVector(up);
    // With a unit up vector, 0.3 is a tilt of about 72 degrees, so a car lying on its side counts
    // too and its engine revs freely.
    return up.y < 0.3f;
}

void EngineTraffic::OnTaskSimulate(float dt)
{
    // Wheels 0 to 3 are read by index below, hence the check for four. On this return the last
    // drive torque and rpm stay as they were.
    if (mIInput == nullptr || mSuspension == nullptr || mSuspension->GetNumWheels() != 4) return;
    mThrottle = mIInput->GetControlGas();
    DoShifting(dt);

    const float max_w = MaxW(), min_w = MinW();
    // The speed the throttle asks for: half throttle with a maximum of 600 rad/s gives 300. It
    // limits the engine in both branches below.
    const float throttle_w = max_w * mThrottle;
    const float inertia = Physics::Info::EngineInertia(mEngineInfo, true);
    const float diff_w = GetDifferentialAngularVelocity();
    // The clutch is open while a gear change runs, so the wheels get no torque until the timer
    // reaches zero.
    const float clutch = mGearShiftTimer > 0.0f ? 0.0f : 1.0f;
    const float rpm = mAngularVelocity * 60.0f / kTwoPi;
    float G = mGear >= 0 ? mTranyInfo.GEAR_RATIO(mGear) * mTranyInfo.FINAL_GEAR() : 0.0f;
    // The sign carries the direction: a negative ratio turns positive engine torque into backward
    // drive, and wheels rolling backwards into a positive engine speed.
    if (mGear == G_REVERSE) G = -std::fabs(G);
    const float converter = mTranyInfo.TORQUE_CONVERTER();
    if (converter > 0.0f)
        G *= 1.0f + mThrottle * converter * clutch * (1.0f - UMath::Ramp(rpm, mEngineInfo.IDLE(), mPeakTorqueRPM));

    mEngineBraking = false;
    const float torque = GetTorquePoint(rpm);
    float braking = GetBrakingTorque(torque, rpm);
    float drive = 0.0f;
    float applied = clutch;
    if (mGear == G_NEUTRAL || IsUpsideDown() || G == 0.0f) {
        // Free revving: nothing reaches the wheels.
        const float total = torque * mThrottle + braking * (1.0f - mThrottle);
        const float before = mAngularVelocity;
        // Without a load the engine changes speed four times as fast as its torque and inertia
        // alone would give. The throttle speed then bounds the move: a rise is capped there and a
        // fall stops there.
        mAngularVelocity += 4.0f * total / inertia * dt;
        if (mAngularVelocity > before)
            mAngularVelocity = std::fmin(mAngularVelocity, throttle_w);
        else
            mAngularVelocity = std::fmax(mAngularVelocity, throttle_w);
        applied = 0.0f;
        mClutchVelocity = min_w;
    } else {
        if (diff_w == 0.0f)
            braking = 0.0f;
        else if (diff_w * G < 0.0f)
            braking = -braking;
        drive = torque * mThrottle + braking * (1.0f - mThrottle);
        // The same mapping as CoupledW, but with the signed, converter-raised ratio: standing
        // wheels give idle speed rather than zero, so the engine does not stall.
        mClutchVelocity = min_w + diff_w * G * (max_w - min_w) / max_w;
        // The wheels drive the engine past its red line: it holds them back.
        if (mClutchVelocity > max_w) drive = braking * (1.0f - mThrottle) + braking * (mClutchVelocity / max_w - 1.0f);
        // The wheels turn the engine faster than the throttle asks. The engine may drop to the
        // clutch speed but is not pulled up to it.
        if (mClutchVelocity > throttle_w) {
            mAngularVelocity = std::fmin(mAngularVelocity, mClutchVelocity);
            mEngineBraking = true;
        } else if (mClutchVelocity == throttle_w) {
            drive = 0.0f;
        } else {
            const float step = dt * drive / inertia;
            // The engine closes in on the clutch speed, four times as fast from above as from
            // below, and snaps to it within one step. With a step of 2 and a clutch speed of 200,
            // an engine at 210 goes to 202, then to 200.
            if (mAngularVelocity - mClutchVelocity > step)
                mAngularVelocity -= 4.0f * step;
            else if (mClutchVelocity - mAngularVelocity > step)
                mAngularVelocity += step;
            else
                mAngularVelocity = mClutchVelocity;
            mAngularVelocity = std::fmin(mAngularVelocity, throttle_w);
        }
    }

    // At zero throttle throttle_w is 0, so this clamp is what keeps the engine at idle.
    mAngularVelocity = UMath::Clamp(mAngularVelocity, min_w, max_w);
    mDriveTorque = mGear >= 0 ? applied * drive * G * mTranyInfo.GEAR_EFFICIENCY(mGear) : 0.0f;
    mRPM = mAngularVelocity * 60.0f / kTwoPi;
}

void EngineTraffic::MatchSpeed(float speed)
{
    // The mean of both axles' radii; diameters of 0.64 and 0.68 give 0.33. The check below guards
    // the division by r.
    const float r = 0.5f * (0.5f * Physics::Info::WheelDiameter(mTireInfo, false) +
                            0.5f * Physics::Info::WheelDiameter(mTireInfo, true));
    if (r <= 0.0f) return;
    const float min_w = MinW();
    if (speed == 0.0f) {
        mGear = G_FIRST;
        mThrottle = 0.0f;
        mAngularVelocity = mClutchVelocity = min_w;
        return;
    }
    if (speed < 0.0f) {
        mGear = G_REVERSE;
        mThrottle = 0.0f;
        // For backward speeds only the gear and throttle are set; the next step works out the
        // engine speed.
        return;
    }
    mGear = GearForSpeed(speed, r);
    // A speed beyond top gear gives a value above the red line here, which the next step clamps.
    mAngularVelocity = mClutchVelocity = CoupledW(speed / r, mGear);
    mRPM = mAngularVelocity * 60.0f / kTwoPi;
}
