// The pre-race launch: staging in the perfect rev window charges the
// powerslide NOS, and the launch boost that follows the start.
#include "camera/Camera.h"
#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraMover.h"
#include "core/random/bRandom.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PVehicle.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRaceEngine.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// How long the launch boost lasts.
constexpr float kLaunchTime = 0.9f;

// The player driving the car's owner, or null.
IPlayer* OwnerPlayer(const PhysicsObject& object)
{
    const ISimable* owner = object.GetOwner();
    return owner != nullptr ? owner->GetPlayer() : nullptr;
}

InputDevice* ControllerOf(const IPlayer* player)
{
    return player != nullptr ? IOModule::GetIOModule()->GetDevice(player->GetControllerPort()) : nullptr;
}

}  // namespace

// Counts the launch down and clears it once the time is used up. OnTaskSimulate withholds this
// call during gear changes, so a shift does not eat into the boost time.
void PVehicle::LaunchState::Tick(float dt)
{
    Time -= dt;
    if (Time <= 0.0f) Clear();
}

// Setting the state it already has does nothing, so the stop and the camera update happen once per
// change. State 0 is only stored, which leaves the speed and any running launch alone.
void PVehicle::SetStaging(int staging)
{
    if (staging == mStaging) return;
    mStaging = staging;
    if (staging == 0) return;
    // SetSpeed also clears mBoostLaunch, so a launch left from before does not carry over into
    // staging.
    SetSpeed(0.0f);
    mVehicleTargeted = 0;
    if (const IPlayer* player = OwnerPlayer(*this)) {
        if (CameraMover* mover = CameraAI::GetMover(static_cast<EVIEW_ID>(player->GetRenderPort()))) {
            if (CameraAnchor* anchor = mover->GetAnchor()) anchor->mStagingState = staging;
        }
    }
}

// Only state 2 works the rev window, and a launch still running blocks it. Amount is zeroed ahead
// of the racer check because UpdateBoostLaunch takes a zero Amount to mean that a racer has not
// had its draw yet.
void PVehicle::DoStaging(float dt)
{
    if (mStaging != 2) return;
    if (mBoostLaunch.Time > 0.0f) return;
    mBoostLaunch.Amount = 0.0f;
    if (mDriverClass == DRIVER_RACER && mAI != nullptr) return;
    if (mEngine == nullptr) return;
    IRaceEngine* raceEngine = UCOM::QueryInterface<IRaceEngine>(mEngine);
    if (raceEngine == nullptr) return;

    // Cleared on each staging step so that UpdateBoostLaunch can award the perfect launch again
    // after the next start.
    mPerfectLaunched = mStalled = false;
    float width = 0.0f;
    const float start = raceEngine->GetPerfectLaunchRange(width);
    if (start <= 0.0f || width <= 0.0f) return;
    const float rpm = mEngine->GetRPM();
    const float top = start + width;
    if (rpm >= start && rpm <= top) {
        const float fill = mEngine->GetStagingNitroFillRate() * dt;
        // The capacity is tested before the charge, so the last step may ask for slightly more
        // than the maximum. UpdateBoostLaunch caps the resulting ratio at 1.
        if (mEngine->GetPowerslideNOSCapacity() < mEngine->GetStagingMaxNitro()) {
            mEngine->ChargePowerslideNOS(fill);
            mHaveBeenInZoneOnce = true;
        }
        mIsInStagingGoodZone = true;
        // Reports the place in the window as 1 at its lower edge and 0 at its top. With start
        // 6000, width 500 and 6125 rpm this gives (6500 - 6125) / 500 = 0.75.
        mEngine->SetStagingRPMRange((top - rpm) / (top - start));
    } else {
        // Draining waits until the window has been reached once, so revving up to it for the first
        // time costs no nitrous.
        if (mHaveBeenInZoneOnce && mEngine->GetPowerslideNOSCapacity() >= 0.0f)
            mEngine->ChargePowerslideNOS(-mEngine->GetStagingNitroEmptyRate() * dt);
        mIsInStagingGoodZone = false;
        mEngine->SetStagingRPMRange(0.0f);
    }
    if (rpm > top) {
        // The rumble grows with the overshoot: 250 rpm past the top at a strength of 0.002 gives
        // 0.5, and the clamp holds it at 1.
        if (InputDevice* device = ControllerOf(OwnerPlayer(*this)))
            device->Rumble(UMath::Clamp((rpm - top) * mEngine->OverRevStagingRumbleStrength(), 0.0f, 1.0f));
    }
}

// Only starts the timer; UpdateBoostLaunch fills in the amount on later steps. A running launch is
// not restarted, and driver classes other than human and racer get none.
void PVehicle::Launch()
{
    if (mEngine == nullptr || mBoostLaunch.Time > 0.0f) return;
    if (mDriverClass == DRIVER_HUMAN || mDriverClass == DRIVER_RACER) mBoostLaunch.Time = kLaunchTime;
}

void PVehicle::UpdateBoostLaunch()
{
    if (const IPlayer* player = OwnerPlayer(*this)) {
        if (ControllerOf(player) == nullptr || mInput == nullptr) return;
        // Returning here keeps the previous Amount while the timer goes on running, so a late
        // press of the nitrous control gets a shorter boost.
        if (mInput->GetControlGas() == 0.0f || !mInput->GetControlPowerslideNOS()) return;
        if (mTranny != nullptr && mTranny->IsReversing()) return;
        // Worked out anew on each step from the charge that is left: a capacity of 0.6 against a
        // maximum of 0.8 gives 0.75.
        mBoostLaunch.Amount =
            mEngine != nullptr
                ? VU0_floatmin(mEngine->GetPowerslideNOSCapacity() / mEngine->GetStagingMaxNitro(), 1.0f)
                : 0.0f;
        // mPerfectLaunched acts as a latch, so the extra charge and the event come once per start
        // although this runs on every launch step.
        if (mSuspension != nullptr && mSuspension->GetPerfectLaunched() && mBoostLaunch.Amount >= 1.0f &&
            !mPerfectLaunched) {
            mPerfectLaunched = true;
            if (mEngine != nullptr) {
                mEngine->ChargePowerslideNOS(1.0f);
                mEngine->SetPowerslideNOSLockBarsDelay(1.0f);
            }
            new (EventSys::Event::Allocate(sizeof(EPerfectLaunch), 0))
                EPerfectLaunch(GetInstanceHandle(), mBoostLaunch.Amount);
        }
        return;
    }
    // Reached only without a player. An Amount above zero means the draw for this launch is done,
    // which keeps it to one draw per launch.
    if (mDriverClass != DRIVER_RACER || mBoostLaunch.Amount > 0.0f) return;
    const float draw = bRandom(1.0f);
    mBoostLaunch.Amount = 1.0f;
    if (mInput != nullptr && !GRaceStatus::IsDragRace()) mInput->SetControlPowerslideNOS(true);
    if (mAI == nullptr) return;
    const float skill = mAI->GetSkill(kAISkill_StartUpBoostSkill, false);
    if (skill > draw) {
        mBoostLaunch.Amount = skill;
        new (EventSys::Event::Allocate(sizeof(EPerfectLaunch), 0)) EPerfectLaunch(GetInstanceHandle(), skill);
    }
}

// The smoothed value skips the checks below, because OnTaskSimulate already moves it towards the
// unsmoothed result and lets it fade when that drops to zero.
float PVehicle::GetBoostLaunch(bool smoothed) const
{
    if (smoothed) return mSmoothedBoostFactor;
    if (IsStaging() || mBoostLaunch.Time <= 0.0f) return 0.0f;
    if (mTranny != nullptr && mTranny->IsReversing()) return 0.0f;
    if (mArcadeStatus.mIsDoingSpinOut) return 0.0f;
    float gas = 1.0f;
    // Racers count as full throttle. For others the boost scales with the pedal: an Amount of 0.8
    // at half gas returns 0.4.
    if (mDriverClass != DRIVER_RACER) gas = mInput != nullptr ? UMath::Clamp(mInput->GetControlGas(), 0.0f, 1.0f) : 0.0f;
    return mBoostLaunch.Amount * gas;
}
