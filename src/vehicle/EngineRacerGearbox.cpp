// The racing engine's gearbox: shift points and advice, automatic and sport
// shifting, the gear change, the speedometer and placing a car at a speed.
#include <cmath>

#include "attrib/gen/AttribSupport.h"
#include "camera/CameraShake.h"
#include "core/Korb.hpp"
#include "core/math/bVector.h"
#include "core/umath/UMath.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsObject.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/EngineRacer.h"
#include "vehicle/VehicleCommon.h"

// FindShiftPotential advises a manual driver to shift up this many rpm below the redline, so a
// redline of 7000 gives 6400.
float Tweak_RPMBelowRedLineOfManualShiftUp = 600.0f;

namespace {

using VehicleCommon::kTwoPi;
using VehicleCommon::kRadToRPM;
constexpr unsigned int kGearChangeShake = 0x58a438c2;  // "gearchange"
// While this wait is above zero AutoShift does nothing, so the automatic cannot at once undo a
// change made by hand. DoShifting runs it down by dt * (2 - gas): 1.25 s at full throttle, 0.625 s
// with the pedal released.
constexpr float kSportShiftWait = 1.25f;

}  // namespace

// Fills the shift tables that the rest of this code indexes by the current gear; GuessGear and
// FindShiftPotential give useful results only after this has run.
void EngineRacer::CalcShiftPoints()
{
    const bool calced = Physics::Info::ShiftPoints(mTranyInfo, mEngineInfo, mInductionInfo, mShiftUpRPM,
                                                   mShiftDownRPM, G_MAX);
    if (!calced) bAssertFail("shift_points_calced==true", KORB_FILE, __LINE__);
    mPeakTorque = Physics::Info::MaxInductedTorque(VehicleAttributes(), mPeakTorqueRPM, nullptr) * 1.3558f;
    mMaxHP = Physics::Info::MaxInductedPower(VehicleAttributes(), nullptr);
}

GearID EngineRacer::GetTopGear() const
{
    // GearID indexes the ratio table directly, so the last entry is the top gear: eight ratios
    // give 7, and an empty table gives -1.
    return static_cast<GearID>(static_cast<int>(mTranyInfo.Num_GEAR_RATIO()) - 1);
}

// Only the gear being left picks the table entry; the target merely decides between up and down.
// Going from 3 to 5 therefore returns shiftUp[3], and equal gears return 0.
float Engine_ShiftPoint(const float* shiftUp, const float* shiftDown, GearID from, GearID to, GearID top)
{
    if (!(to <= top)) bAssertFail("to_gear<=GetTopGear()", KORB_FILE, __LINE__);
    if (!(from <= top)) bAssertFail("from_gear<=GetTopGear()", KORB_FILE, __LINE__);
    // Keeps the index inside the G_MAX entries, and answers 0 for leaving reverse or for a target
    // of neutral or below.
    if (from == G_REVERSE || to <= G_NEUTRAL || from < 0 || from >= G_MAX) return 0.0f;
    if (to > from) return shiftUp[from];
    if (to < from) return shiftDown[from];
    return 0.0f;
}

float EngineRacer::GetShiftPoint(GearID from, GearID to) const
{
    return Engine_ShiftPoint(mShiftUpRPM, mShiftDownRPM, from, to, GetTopGear());
}

float EngineRacer::GetPerfectShiftEnd() const
{
    if (mGear == G_REVERSE || mGear == G_NEUTRAL || mGear + 1 > GetTopGear()) return 0.0f;
    return mShiftUpRPM[mGear];
}

float EngineRacer::CalcSpeedometer(float rpm, int gear) const
{
    const IVehicle* vehicle = GetVehicle();
    return Physics::Info::Speedometer(mTranyInfo, mEngineInfo, mTireInfo, rpm, gear,
                                      vehicle != nullptr ? vehicle->GetTunings() : nullptr);
}

float EngineRacer::GetSpeedometer() const { return CalcSpeedometer(mTransmissionVelocity * kRadToRPM, mGear); }

float EngineRacer::GetMaxSpeedometer() const
{
    // With no ratios GetTopGear would be -1, which must not reach the gear lookup.
    if (mTranyInfo.Num_GEAR_RATIO() == 0) return 0.0f;
    float speed = CalcSpeedometer(mEngineInfo.RED_LINE(), GetTopGear());
    // The factor brings the limiter into the unit of the speed, so 100 becomes about 44.7. A
    // limiter of zero or less means no cap.
    const float limiter = mEngineInfo.SPEED_LIMITER(0) * 0.44703f;
    if (limiter > 0.0f) speed = std::fmin(speed, limiter);
    return speed;
}

// Divides the car's speed by the tyre circumference and multiplies by both gear ratios, so the
// result is in turns, not radians, and includes the gearing. A slippage of 0.1 raises it by a
// tenth.
float EngineRacer::GuessWheelAngularSpeed(float carSpeed, float slippage)
{
    const float circumference = kTwoPi * 0.5f * Physics::Info::WheelDiameter(mTireInfo, false);
    if (circumference <= 0.0f) return 0.0f;
    return (1.0f + slippage) * carSpeed * mTranyInfo.FINAL_GEAR() *
           mTranyInfo.GEAR_RATIO(static_cast<unsigned int>(mGear)) / circumference;
}

void EngineRacer::DoShifting(float dt)
{
    // The automatic runs before the timers are reduced, so a change started here already loses one
    // dt of its shift time in the same step.
    if (mIInput != nullptr && mIInput->IsAutomaticShift()) AutoShift();
    if (mGearShiftTimer > 0.0f) mGearShiftTimer = std::fmax(0.0f, mGearShiftTimer - dt);
    // The sport wait stands still while no shift is advised, and is dropped at once when there is
    // no input to read the throttle from.
    if (mSportShifting > 0.0f && mShiftPotential != SHIFT_POTENTIAL_NONE) {
        // The wait runs out twice as fast with the throttle released.
        if (mIInput != nullptr)
            mSportShifting = std::fmax(0.0f, mSportShifting - dt * (2.0f - mIInput->GetControlGas()));
        else
            mSportShifting = 0.0f;
    }
}

ShiftPotential EngineRacer::FindShiftPotential(GearID gear, float rpm) const
{
    if (gear == G_REVERSE || gear == G_NEUTRAL) return SHIFT_POTENTIAL_NONE;
    if (mSuspension != nullptr && mSuspension->IsPowersliding()) return SHIFT_POTENTIAL_NONE;
    const float up = mShiftUpRPM[gear];
    float down = mShiftDownRPM[gear];
    // Example for the cap: if the lower gear shifts up at 6500 with ratio 2.0 and this gear has
    // 1.5, the revs land at 4875, and the 200 rpm margin limits the down-shift point to 4675.
    if (gear > G_FIRST && mTranyInfo.GEAR_RATIO(gear - 1) > 0.0f) {
        // Never so low that the lower gear would at once shift up again.
        const float lower_gear_shift_up_rpm =
            mShiftUpRPM[gear - 1] * mTranyInfo.GEAR_RATIO(gear) / mTranyInfo.GEAR_RATIO(gear - 1) - 200.0f;
        const float idle = mEngineInfo.IDLE();
        // Lifting the throttle delays the down-shift. With idle 1000 and a table value of 4000 the
        // point is 2950 off the throttle, 3475 at half and 4000 at full.
        const float off_throttle_rpm = idle + 0.65f * (down - idle);
        down = std::fmin(off_throttle_rpm + mThrottle * (down - off_throttle_rpm), lower_gear_shift_up_rpm);
    }
    // The up-shift is tested first, so it wins if both limits are met.
    if (gear < GetTopGear()) {
        const bool automatic = mIInput != nullptr && mIInput->IsAutomaticShift();
        if (automatic ? rpm >= up : rpm >= GetRedline() - Tweak_RPMBelowRedLineOfManualShiftUp)
            return SHIFT_POTENTIAL_UP;
    }
    if (rpm <= down && gear > G_FIRST) return SHIFT_POTENTIAL_DOWN;
    return SHIFT_POTENTIAL_NONE;
}

// Multiplying the revs in gear b by this gives the revs in gear a: 4500 rpm with ratios 2.0 and
// 1.5 becomes 6000. A missing ratio gives 0 instead of a division by zero.
float EngineRacer::GetRatioChange(GearID a, GearID b) const
{
    const float ra = mTranyInfo.GEAR_RATIO(a), rb = mTranyInfo.GEAR_RATIO(b);
    return ra > 0.0f && rb > 1e-6f ? ra / rb : 0.0f;
}

void EngineRacer::AutoShift()
{
    const IVehicle* vehicle = GetVehicle();
    if (mGear == G_REVERSE || mGearShiftTimer > 0.0f || mSportShifting > 0.0f) return;
    if (vehicle != nullptr && vehicle->IsStaging()) return;
    // Neutral goes straight to first without DoGearChange, so no shift timer, clutch release or
    // event comes with it.
    if (mGear == G_NEUTRAL) {
        mGear = G_FIRST;
        return;
    }
    switch (mShiftPotential) {
    case SHIFT_POTENTIAL_DOWN: {
        const float rpm = mTransmissionVelocity * kRadToRPM;
        const GearID current = GetGear();
        // Skips several gears in one change: it keeps going down while the candidate, at the revs
        // it would have, would itself ask for a down-shift, and stops at first at the latest.
        GearID candidate = static_cast<GearID>(mGear - 1);
        while (candidate > G_FIRST &&
               FindShiftPotential(candidate, rpm * GetRatioChange(candidate, current)) == SHIFT_POTENTIAL_DOWN)
            candidate = static_cast<GearID>(candidate - 1);
        DoGearChange(candidate, true);
        break;
    }
    case SHIFT_POTENTIAL_UP:
    case SHIFT_POTENTIAL_PERFECT:
    case SHIFT_POTENTIAL_MISS: {
        // No up-shift with a wheel in the air or spinning.
        if (mSuspension == nullptr) return;
        for (unsigned int i = 0; i < 4; ++i)
            if (!mSuspension->IsWheelOnGround(i) || mSuspension->GetWheelSlip(i, false) >= 4.0f) return;
        DoGearChange(static_cast<GearID>(mGear + 1), true);
        break;
    }
    default:
        break;
    }
}

bool EngineRacer::SportShift(GearID gear)
{
    if (gear == mGear || gear < G_FIRST || IsGearChanging()) return false;
    // A request against the current advice is refused. The wait is set only after the change
    // succeeded, so a refused request does not hold up the automatic.
    if (gear > mGear && mShiftPotential == SHIFT_POTENTIAL_DOWN) return false;
    if (gear < mGear && mShiftPotential == SHIFT_POTENTIAL_UP) return false;
    if (!DoGearChange(gear, false)) return false;
    mSportShifting = kSportShiftWait;
    return true;
}

bool EngineRacer::DoGearChange(GearID gear, bool automatic)
{
    if (gear > GetTopGear() || gear < 0) return false;
    // Must be read before OnGearChange overwrites mGear, because the event reports both gears.
    const GearID previous = GetGear();
    const ShiftStatus status = OnGearChange(gear);
    if (status == SHIFT_STATUS_NONE) return false;
    mShiftStatus = status;
    // The advice belonged to the old gear; left in place, it could trigger another shift.
    mShiftPotential = SHIFT_POTENTIAL_NONE;

    ISimable* owner = GetIOwner();
    if (IsPlayerCar() && mRPM > 0.5f * GetMaxRPM())
        new (EventSys::Event::Allocate(sizeof(EPlayerShift), 0))
            EPlayerShift(GetOwner()->GetInstanceHandle(), status, automatic, previous, gear);

    const Attrib::Gen::camerashake shake(kGearChangeShake, 0);
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    if (player != nullptr) {
        const UMath::Vector3& v = shake.Shake();
        bVector3 reversed(v.z, v.y, v.x);
        ForceCameraShake(player->GetSettingsIndex(), &reversed, shake.Duration(), shake.Frequency(), 1.0f);
    }
    return true;
}

ShiftStatus EngineRacer::OnGearChange(GearID gear)
{
    // Choosing the current gear again is refused, so it neither restarts the timer nor opens the
    // clutch.
    if (gear >= static_cast<int>(mTranyInfo.Num_GEAR_RATIO()) || gear == mGear || gear < 0) return SHIFT_STATUS_NONE;
    const float ratio = mTranyInfo.GEAR_RATIO(gear);
    // The time scales with the ratio of the new gear, and a down-shift takes a quarter of it: with
    // SHIFT_SPEED 0.2 and ratio 3.0, 0.6 going up and 0.15 going down.
    mGearShiftTimer = mTranyInfo.SHIFT_SPEED() * ratio * (gear < mGear ? 0.25f : 1.0f);
    mGear = gear;
    mClutch.Disengage();
    return SHIFT_STATUS_NORMAL;
}

float EngineRacer::GuessRPM(float speed, GearID gear) const
{
    const float r = 0.5f * (0.5f * Physics::Info::WheelDiameter(mTireInfo, false) +
                            0.5f * Physics::Info::WheelDiameter(mTireInfo, true));
    const float idle = mEngineInfo.IDLE(), red = mEngineInfo.RED_LINE();
    if (r <= 0.0f) return idle;
    // The sign is dropped, so reversing gives the same revs as driving forward.
    const float w = std::fabs(speed) / r;
    const float max_w = red * kTwoPi / 60.0f;
    if (!(max_w > 0.0f)) bAssertFail("max_w>0.f", KORB_FILE, __LINE__);
    const float min_w = idle * kTwoPi / 60.0f;
    // Squeezes the geared speed into the span from idle to redline. With 1000 and 7000, a geared
    // 3500 rpm becomes 1000 + 3500 * 6000 / 7000 = 4000; standing still gives idle.
    const float av = min_w + w * mTranyInfo.GEAR_RATIO(gear) * mTranyInfo.FINAL_GEAR() * (max_w - min_w) / max_w;
    return UMath::Clamp(av * kRadToRPM, idle, red);
}

GearID EngineRacer::GuessGear(float speed) const
{
    if (speed < 0.0f) return G_REVERSE;
    GearID gear = G_FIRST;
    // Climbs from first while the guessed revs lie above that gear's up-shift point, ending at the
    // top gear at the latest.
    while (gear < GetTopGear() && GuessRPM(speed, gear) > GetShiftPoint(gear, static_cast<GearID>(gear + 1)))
        gear = static_cast<GearID>(gear + 1);
    return gear;
}

void EngineRacer::MatchSpeed(float speed)
{
    // Reset comes first so that it cannot wipe the values set below, and the gear is chosen before
    // the revs because GuessRPM needs it.
    Reset();
    mAngularAcceleration = mSportShifting = mGearShiftTimer = 0.0f;
    mGear = GuessGear(speed);
    mRPM = GuessRPM(speed, GetGear());
    // Engine and transmission get the same speed, 6000 rpm being about 628 rad/s, so the clutch
    // engages with no difference between them.
    mAngularVelocity = mTransmissionVelocity = mRPM * kTwoPi / 60.0f;
    mClutch.Engage(0.0f);
}
