// The gearbox and queries the traffic and the scripted-car engines share.
#include "vehicle/EngineTrafficBase.h"

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "physics/PhysicsInfo.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "vehicle/EngineRacer.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kTwoPi;
// The traffic engine's own conversion, taken from the circle constant.
constexpr float kTrafficRadToRPM = 60.0f / kTwoPi;

}  // namespace

// Holds the automatic gearbox and the speed conversions that the derived engines build on. A
// derived engine fills the shift tables through CalcShiftPoints, then calls AutoShift in its step
// and runs down mGearShiftTimer itself, since nothing here does. AutoShift judges by
// mAngularVelocity, so it sees the engine speed the derived class last stored. CoupledW and
// GearForSpeed turn wheel or road speed into engine speed and gear.
EngineLight::EngineLight(const BehaviorParams& bp, unsigned int numInterfaces)
    : VehicleBehavior(bp, numInterfaces),
      ITransmission(InterfaceHost(bp, this)),
      IEngine(InterfaceHost(bp, this)),
      mGear(G_NEUTRAL),
      mGearShiftTimer(0.0f),
      mThrottle(0.0f),
      mShiftUpRPM{},
      mShiftDownRPM{},
      mAngularVelocity(0.0f),
      mEngineBraking(false),
      mIInput(nullptr),
      mSuspension(nullptr),
      mEngineInfo(GetIOwner(), 0),
      mTranyInfo(GetIOwner(), 0),
      mTireInfo(GetIOwner(), 0),
      mRPM(0.0f),
      mPeakTorqueRPM(0.0f),
      mMaxHP(0.0f),
      mNoNOS(0u, 0)
{
    if (ISimable* owner = GetIOwner()) {
        owner->QueryInterface(&mIInput);
        owner->QueryInterface(&mSuspension);
    }
}

void EngineLight::OnBehaviorChange(const UCrc32& mechanic)
{
    // The input and suspension pointers are cached and used without a new query, so both are
    // looked up again when a behavior changes.
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mSuspension);
}

GearID EngineLight::GetTopGear() const
{
    // The ratio table also counts reverse and neutral: seven entries give 6, which is G_FIFTH.
    return static_cast<GearID>(static_cast<int>(mTranyInfo.Num_GEAR_RATIO()) - 1);
}

bool EngineLight::Shift(GearID gear)
{
    // Reverse and neutral are accepted; a change to the current gear is refused and does not
    // restart the timer.
    if (gear >= static_cast<int>(mTranyInfo.Num_GEAR_RATIO()) || gear == mGear || gear < 0) return false;
    // Lower gears with their larger ratios take longer, and a downshift takes a quarter of the
    // time. A shift speed of 0.2 and a ratio of 2 give 0.4 s going up and 0.1 s going down.
    mGearShiftTimer = mTranyInfo.SHIFT_SPEED() * mTranyInfo.GEAR_RATIO(gear) * (gear < mGear ? 0.25f : 1.0f);
    mGear = gear;
    return true;
}

float EngineLight::GetShiftPoint(GearID from, GearID to) const
{
    return Engine_ShiftPoint(mShiftUpRPM, mShiftDownRPM, from, to, GetTopGear());
}

float EngineLight::GetMinHorsePower() const
{
    return Physics::Info::Torque(mEngineInfo, mEngineInfo.IDLE()) * mEngineInfo.IDLE() / 5252.0f;
}

// GetTorquePoint answers in N m, so 0.7376 takes it back to the unit the 5252 formula needs;
// GetMinHorsePower reads the raw torque and needs no such factor.
float EngineLight::GetHorsePower() const { return GetTorquePoint(mRPM) * mThrottle * 0.7376f * mRPM / 5252.0f; }

// Must run before the first AutoShift: the tables start at zero, and an up point of 0 would change
// up at any rpm.
void EngineLight::CalcShiftPoints(const Attrib::Gen::induction& induction)
{
    const bool calced =
        Physics::Info::ShiftPoints(mTranyInfo, mEngineInfo, induction, mShiftUpRPM, mShiftDownRPM, G_MAX);
    if (!calced) bAssertFail("shift_points_calced==true", KORB_FILE, __LINE__);
}

void EngineLight::AutoShift(bool checkWheels)
{
    if (mGear == G_REVERSE || mGearShiftTimer > 0.0f) return;
    if (mGear == G_NEUTRAL) {
        // Neutral goes to first directly, without starting the shift timer.
        mGear = G_FIRST;
        return;
    }
    if (mGear < 0 || mGear >= G_MAX) return;
    const float rpm = mAngularVelocity * kTrafficRadToRPM;
    const float up = mShiftUpRPM[mGear];
    float down = mShiftDownRPM[mGear];
    if (mGear == G_FIRST) down = mThrottle < 0.2f ? mEngineInfo.IDLE() + 100.0f : 0.0f;
    // First never shifts down, not even from a standing engine.
    float lowerUp = 0.0f;
    if (mGear > G_FIRST && mTranyInfo.GEAR_RATIO(mGear - 1) > 0.0f)
        lowerUp = mShiftUpRPM[mGear - 1] * mTranyInfo.GEAR_RATIO(mGear) / mTranyInfo.GEAR_RATIO(mGear - 1) - 200.0f;
    if (rpm >= up && mGear < GetTopGear()) {
        // The scripted car keeps its gear with a wheel in the air or spinning.
        if (checkWheels) {
            if (mSuspension == nullptr) return;
            for (unsigned int i = 0; i < 4; ++i)
                if (!mSuspension->IsWheelOnGround(i) || mSuspension->GetWheelSlip(i, false) >= 4.0f) return;
        }
        Shift(static_cast<GearID>(mGear + 1));
    } else if (rpm <= down && mGear > G_FIRST && rpm <= lowerUp) {
        Shift(static_cast<GearID>(mGear - 1));
    }
}

float EngineLight::GetBrakingTorque(float torque, float rpm) const
{
    return Engine_BrakingTorque(mEngineInfo, torque, rpm);
}

// Rpm to rad/s: 6000 rpm is about 628.
float EngineLight::MinW() const { return mEngineInfo.IDLE() * kTwoPi / 60.0f; }
float EngineLight::MaxW() const { return mEngineInfo.RED_LINE() * kTwoPi / 60.0f; }

float EngineLight::CoupledW(float wheelW, int gear) const
{
    const float max_w = MaxW(), min_w = MinW();
    // Written as a negated test so that a NaN is caught along with zero, before the division by
    // max_w.
    if (!(max_w > 0.0f) || gear < 0) return min_w;
    // Maps standing wheels to idle and a wheel-driven red line to the red line. With idle at 100
    // and red line at 600, wheels asking for 300 give 100 + 5/6 * 300 = 350.
    return min_w + (max_w - min_w) / max_w * wheelW * mTranyInfo.GEAR_RATIO(gear) * mTranyInfo.FINAL_GEAR();
}

GearID EngineLight::GearForSpeed(float speed, float radius) const
{
    const float max_w = MaxW();
    GearID best = G_FIRST;
    for (int g = G_FIRST; g <= GetTopGear(); ++g) {
        const float ratio = mTranyInfo.GEAR_RATIO(g) * mTranyInfo.FINAL_GEAR();
        // Skipping gears without a ratio avoids a division by zero and keeps the last usable gear
        // as the answer.
        if (ratio <= 0.0f) continue;
        best = static_cast<GearID>(g);
        // With a radius of 0.33 and a maximum of 700 rad/s, a total ratio of 12 reaches 19 m/s and
        // one of 8 reaches 29, so 25 m/s takes the second of them.
        if (radius * max_w / ratio >= speed) break;
    }
    return best;
}
