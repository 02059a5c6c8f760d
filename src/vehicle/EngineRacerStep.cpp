// The racing engine's drivetrain step: throttle, limiter, torque and engine
// braking, clutch, torque converter, the coupling of engine and wheels, rpm
// smoothing and sabotage.
#include <cmath>

#include "core/tune/Graph.h"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GArcadeStatus.h"
#include "main/TimeManager.h"
#include "physics/PhysicsInfo.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/EngineRacer.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kTwoPi;
using VehicleCommon::kRadToRPM;
// Torque per rad/s of slip. With slip held to ClutchLimiter, an engaging clutch passes at most 20
// * 300 = 6000, before clutch_ratio scales it down.
constexpr float ClutchStiffness = 20.0f;
constexpr float ClutchLimiter = 300.0f;  // rad/s
// Steepest rpm fall in thousands per second at an inertia of 1: in gear, then shifting or neutral,
// then staging. Engine_SmoothRPM picks the entry by index, so the order matters.
constexpr float SmoothRPMDecel[3] = {2.5f, 15.0f, 1.3f};
constexpr GraphEntry<float> ClutchPlayData[] = {
    {-10.0f, 1.0f}, {-7.5f, 0.96f}, {-3.5f, 0.925f}, {-0.3f, 0.875f}, {-0.05f, 0.0f},
};
const tGraph<float> ClutchPlayTable(ClutchPlayData, 5);

// Seconds the drag race's first-gear help takes to hand the rpm back.
constexpr float kDragFirstGearHelpTime = 4.0f;

}  // namespace

// ---- clutch ---------------------------------------------------------------------------

void Clutch::Engage(float t)
{
    // OnTaskSimulate calls this on each step in gear, so a clutch already engaging must keep its
    // running timer. Without this test mTime would restart and the clutch would never close.
    if (mState != DISENGAGED) return;
    mState = t > 0.0f ? ENGAGING : ENGAGED;
    mTime = mEngageTime = t;
}

// With the pedal up, the timer started by Engage drives the state. A pressed pedal overrides it
// and sets the state from its travel alone.
float Clutch::Update(float pedal, float dt)
{
    if (mTime > 0.0f) mTime -= dt;
    if (pedal < 1e-6f) {
        if (mState == ENGAGING && mTime <= 0.0f) mState = ENGAGED;
        if (mState == DISENGAGED) return 0.25f;
        // Starts at the 0.25 a disengaged clutch returns, so the ratio doesn't jump, and reaches 1
        // when time runs out. With 0.125 s left of 0.25 s it is 1 - 0.75 * 0.5 = 0.625.
        if (mState == ENGAGING) return 1.0f - 0.75f * UMath::Ramp(mTime, 0.0f, mEngageTime);
        return 1.0f;
    }
    mState = pedal < 0.1f ? ENGAGED : (pedal > 0.75f ? DISENGAGED : ENGAGING);
    const float ratio = 1.0f - pedal;
    ScreenPrintf(0, 60, "ClutchRatio : %f", static_cast<double>(ratio));
    return ratio;
}

// Limits how fast the rpm may fall, then blends old and new; a rise is only blended. In gear with
// inertia 1 and dt 0.02, a drop from 6000 to 3000 is first held to 5950, then blended to 5972.5.
// EngineSpline uses it too.
float Engine_SmoothRPM(bool shifting, bool staging, GearID gear, float dt, float oldRPM, float newRPM, float inertia)
{
    int k = 0;
    if (staging) k = 2;
    else if ((shifting && gear > G_FIRST) || gear == G_NEUTRAL) k = 1;
    const float limit = -SmoothRPMDecel[k] * 1000.0f / inertia;
    if (dt > 0.0f && (newRPM - oldRPM) / dt < limit) {
        const float floor = oldRPM + limit * dt;
        if (floor >= newRPM) newRPM = floor;
    }
    return 0.45f * oldRPM + 0.55f * newRPM;
}

// ---- torque ---------------------------------------------------------------------------

float EngineRacer::GetEngineTorque(float rpm) const
{
    float torque = Physics::Info::Torque(mEngineInfo, rpm) * 1.3558f * (1.0f + mInductionBoost);
    float boost = 1.0f;
    // The nitrous boosts don't stack: the largest counts, and none does in a powerslide. Drafting
    // helps only while no boost is above 1.
    if (mSuspension == nullptr || !mSuspension->IsPowersliding())
        boost = std::fmax(std::fmax(mNOSBoost, mPowerslideNOSBoost), mInvisiblePowerslideNOSBoost);
    const IVehicle* vehicle = GetVehicle();
    if (!IsDragStyle() && boost <= 1.0f) torque *= 1.0f + mDraftingBonus;
    if (vehicle == nullptr || vehicle->GetDriverClass() != DRIVER_REMOTE) torque *= boost;
    return torque;
}

// Returns a negative share of the given torque. The table's rows are spread evenly from idle to
// MAX_RPM: with three rows, idle 1000 and top 7000, a row covers 3000 rpm, so 5500 rpm gives
// position 1.5, halfway between rows 1 and 2.
float Engine_BrakingTorque(const Attrib::Gen::engine& info, float torque, float rpm)
{
    const unsigned int n = info.Num_ENGINE_BRAKING();
    if (n <= 1) return -torque * info.ENGINE_BRAKING(0);
    const float idle = info.IDLE(), top = info.MAX_RPM();
    rpm = UMath::Clamp(rpm, idle, info.RED_LINE());
    const float step = (top - idle) / static_cast<float>(n - 1);
    float position = step > 0.0f ? (rpm - idle) / step : 0.0f;
    unsigned int lower = static_cast<unsigned int>(std::fmax(position, 0.0f));
    // Keeps both row indices inside the table when rpm reaches the last row; upper then equals
    // lower.
    if (lower > n - 1) lower = n - 1;
    const unsigned int upper = lower + 1 > n - 1 ? n - 1 : lower + 1;
    const float t = position - static_cast<float>(lower);
    const float value = UMath::Lerp(info.ENGINE_BRAKING(lower), info.ENGINE_BRAKING(upper), t);
    return -torque * UMath::Clamp(value, 0.0f, 1.0f);
}

float EngineRacer::GetBrakingTorque(float torque, float rpm) const
{
    return Engine_BrakingTorque(mEngineInfo, torque, rpm);
}

// A blown engine or a missing input gives no gas. While staging, a minimum gas chosen by the
// current rpm keeps the engine turning even with the pedal released.
float EngineRacer::DoThrottle()
{
    if (mBlown || mIInput == nullptr) return 0.0f;
    const IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->IsStaging()) {
        const float perc = UMath::Ramp(GetRPM(), GetMinRPM(), GetMaxRPM());
        const float floor = perc < mEngineInfo.STAGING_THROTTLE_CUT_RPM() ? mEngineInfo.STAGING_MIN_GAS_BELOW_CUT()
                                                                          : mEngineInfo.STAGING_MIN_GAS_ABOVE_CUT();
        return std::fmax(floor, std::fmin(mIInput->GetControlGas(), 1.0f));
    }
    return mIInput->GetControlGas();
}

// The limiter works on the road speed itself: the speedometer is capped at the
// limiter's start and would never pass it.
void EngineRacer::DoECU()
{
    // Neutral and gears ordered below it are not limited.
    if (mGear <= G_NEUTRAL) return;
    // The entries are in mph: the first is where the cut begins, the second how wide it is. With
    // 150 and 10, a car at 155 mph keeps half its throttle, and from 160 mph it has none.
    const float start = mEngineInfo.SPEED_LIMITER(0) * 0.44703f;
    const float range = mEngineInfo.SPEED_LIMITER(1) * 0.44703f;
    if (start <= 0.0f || range <= 0.0f) return;
    const float speed = Physics::Info::RoadSpeed(mTranyInfo, mEngineInfo, mTireInfo, mTransmissionVelocity * kRadToRPM, mGear);
    if (speed > start) mThrottle *= 1.0f - UMath::Clamp((speed - start) / range, 0.0f, 1.0f);
}

// Decides the top of the engine's range in OnTaskSimulate: RED_LINE with automatic shifting or no
// input, MAX_RPM with manual shifting.
bool EngineRacer::UseRevLimiter() const { return mIInput == nullptr || mIInput->IsAutomaticShift(); }

// ---- wheels ---------------------------------------------------------------------------

float EngineRacer::GetTorqueSplit() const
{
    // The split is the share of wheels 0 and 1, so a powerslide drives wheels 2 and 3 alone. The
    // functions below ask here rather than reading the attribute, so they all agree on the driven
    // axles.
    if (mSuspension != nullptr && mSuspension->IsPowersliding()) return 0.0f;
    return mTranyInfo.TORQUE_SPLIT();
}

bool EngineRacer::IsDrivenWheel(int wheel) const
{
    const float split = GetTorqueSplit();
    return wheel < 2 ? split > 0.0f : split < 1.0f;
}

// Unlocked, the driven axle with the greater magnitude wins, whatever its direction; locked, the
// one fastest in the gear's direction. With axles at 40 and -50 in a forward gear, unlocked gives
// -50 and locked gives 40.
float EngineRacer::GetDifferentialAngularVelocity(bool locked) const
{
    const float split = GetTorqueSplit();
    float result = 0.0f;
    bool first = true;
    auto axle = [&](int w) {
        const float speed =
            0.5f * (mSuspension->GetWheelAngularVelocity(w) + mSuspension->GetWheelAngularVelocity(w + 1));
        if (!locked) {
            if (std::fabs(speed) > std::fabs(result)) result = speed;
        } else if (first) {
            // The first axle is taken as it is. Comparing it with the initial 0 would hide a car
            // rolling backwards in a forward gear.
            result = speed;
        } else {
            result = GetGear() == G_REVERSE ? std::fmin(result, speed) : std::fmax(result, speed);
        }
        first = false;
    };
    if (split > 0.0f) axle(0);
    if (split < 1.0f) axle(2);
    return result;
}

// Adds one delta to the driven wheels, so the difference between axles survives: axles at 50 and
// 40 set to 45 become 45 and 35. Averaging a pair first leaves its axle speed as it was, so the
// delta stays valid.
void EngineRacer::SetDifferentialAngularVelocity(float w)
{
    const float delta = w - GetDifferentialAngularVelocity(false);
    const IVehicle* vehicle = GetVehicle();
    // Below 40 mph the two wheels of an axle are made to turn alike, as they are on an axle that
    // is wholly in the air.
    const bool average = vehicle != nullptr && vehicle->GetAbsoluteSpeed() * 2.23699f < 40.0f;
    const float split = GetTorqueSplit();
    auto axle = [&](int w0) {
        const bool airborne = !mSuspension->IsWheelOnGround(w0) && !mSuspension->IsWheelOnGround(w0 + 1);
        if (average || airborne) {
            const float mean =
                0.5f * (mSuspension->GetWheelAngularVelocity(w0) + mSuspension->GetWheelAngularVelocity(w0 + 1));
            mSuspension->SetWheelAngularVelocity(w0, mean);
            mSuspension->SetWheelAngularVelocity(w0 + 1, mean);
        }
        for (int i = w0; i < w0 + 2; ++i)
            mSuspension->SetWheelAngularVelocity(i, mSuspension->GetWheelAngularVelocity(i) + delta);
    };
    if (split < 1.0f) axle(2);
    if (split > 0.0f) axle(0);
}

// Keeps driven wheels off the ground within what the engine can turn. The limit carries the sign
// of the gearing: at -30, a wheel at -50 is held to -30 and one at 5 is stopped.
void EngineRacer::LimitFreeWheels(float limit)
{
    for (int i = 0; i < 4; ++i) {
        if (!IsDrivenWheel(i) || mSuspension->IsWheelOnGround(static_cast<unsigned int>(i))) continue;
        float w = mSuspension->GetWheelAngularVelocity(i);
        if (w * limit < 0.0f) w = 0.0f;
        else if (w > 0.0f) w = std::fmin(w, limit);
        else if (w < 0.0f) w = std::fmax(w, limit);
        mSuspension->SetWheelAngularVelocity(i, w);
    }
}

float EngineRacer::GetDriveWheelSlippage() const
{
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (!IsDrivenWheel(i)) continue;
        sum += mSuspension->GetWheelSlip(static_cast<unsigned int>(i), false);
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// For players only. The launch flag is refreshed while staging; once staging ends a 0 turns into
// -1, while another value is kept until the next staging.
void EngineRacer::UpdateLaunchWindow(int staging)
{
    ISimable* owner = GetIOwner();
    IPlayer* player = owner != nullptr && owner->IsPlayer() ? owner->GetPlayer() : nullptr;
    if (player == nullptr) return;
    if (staging > 0) {
        int inRange = 0;
        DALManager::Get().GetInt(EngineDAL::kInPerfectLaunchRange, inRange, player->GetSettingsIndex());
        mWasInPerfectLaunchRange = inRange;
    } else if (mWasInPerfectLaunchRange == 0) {
        mWasInPerfectLaunchRange = -1;
    }
}

// ---- the step -------------------------------------------------------------------------

void EngineRacer::OnTaskSimulate(float dt)
{
    // The wheel code here indexes wheels 0 to 3 directly, hence the exact count.
    if (mIInput == nullptr || mSuspension == nullptr || mSuspension->GetNumWheels() != 4) return;
    IVehicle* vehicle = GetVehicle();

    // Must come before the engage test below: clearing the control here is what holds back a
    // second powerslide nitrous during the delay.
    if (mPowerslideNOSLockBarsDelay > 0.0f) {
        mPowerslideNOSLockBarsDelay = std::fmax(0.0f, mPowerslideNOSLockBarsDelay - dt);
        if (GetNumberOfPowerslideNOSEngaged() == 1) mIInput->SetControlPowerslideNOS(false);
    }
    const int staging = vehicle != nullptr && vehicle->IsStaging() ? 1 : 0;
    mThrottle = DoThrottle();

    const bool nosRequested = mIInput->GetControlNOS() && mGear >= G_NEUTRAL &&
                              (mIInput->GetControlBrake() == 0.0f || !mIInput->GetControlManualBrake());
    mNOSBoost = DoNos(mNOSWeight, dt, nosRequested);

    if (mIInput->GetControlPowerslideNOS() && GetPowerslideNOSCapacity() > 0.0f && !IsWarpSpeedNOSEngaged())
        EngagePowerslideNos();
    // Handled after engaging, so it wins when both are asked for in one step. Clearing the control
    // makes the request act once.
    if (mIInput->GetControlPowerslideDisengageNOS()) {
        DisengagePowerslideNOS();
        mIInput->SetControlPowerslideDisengageNOS(false);
    }
    mPowerslideNOSBoost = DoPowerslideNos(mPowerslideNOSWeight, dt);
    CompactPowerslideNos();
    if (!IsDragStyle()) mWarpSpeedNOSBoost = DoWarpSpeedNos(mWarpSpeedNOSWeight, dt, mIInput->GetControlWarpSpeedNOS());

    // Needs the throttle from DoThrottle, and comes before DoInduction so that the limiter's cut
    // also lets the boost fall.
    DoECU();
    DoInduction(nullptr, dt);
    DoShifting(dt);

    const float max_rpm = UseRevLimiter() ? mEngineInfo.RED_LINE() : mEngineInfo.MAX_RPM();
    const float max_w = max_rpm * kTwoPi / 60.0f;
    const float min_w = mEngineInfo.IDLE() * kTwoPi / 60.0f;
    const float inertia = Physics::Info::EngineInertia(mEngineInfo, mGear != G_NEUTRAL);

    const float axle_w = GetDifferentialAngularVelocity(false);
    const float differential_w = GetDifferentialAngularVelocity(true);
    const int n_ground = mSuspension->GetNumWheelsOnGround();
    // Four wheels on the ground give 1, two give 0.5. The lower bound keeps some load on the
    // engine in the air.
    const float wheel_ratio = std::fmax(static_cast<float>(n_ground) / 4.0f, 0.25f);
    // Read before the gear logic below changes the clutch state, so on the step a disengaged
    // clutch starts engaging, the ratio is still 0.25.
    const float clutch_ratio = mClutch.Update(mIInput->GetControlClutch(), dt);
    const float direction = mGear == G_REVERSE ? -1.0f : 1.0f;
    float G = mTranyInfo.GEAR_RATIO(static_cast<unsigned int>(mGear)) * mTranyInfo.FINAL_GEAR() * direction;
    const float rpm = mAngularVelocity * kRadToRPM;

    // Multiplies the gearing most at idle and not at all from the peak torque rpm on. A converter
    // of 0.5 at full throttle gives 1.5 * G at idle. G also enters the gearbox speed below, so
    // that rises with it.
    if (mTranyInfo.TORQUE_CONVERTER() > 0.0f) {
        float conv = mTranyInfo.TORQUE_CONVERTER() * mThrottle *
                     (1.0f - UMath::Ramp(rpm, mEngineInfo.IDLE(), mPeakTorqueRPM));
        if (IsGearChanging()) conv *= clutch_ratio;
        G *= 1.0f + conv;
    }
    // In gear, G is a divisor further down. Leaving here also skips the rpm and audio updates for
    // this step.
    if (G == 0.0f && mGear != G_NEUTRAL) return;

    // Clutch engagement: a car creeping at idle in first or reverse lets it slip.
    if (mGear == G_REVERSE || mGear == G_FIRST) {
        // With an idle of 1000 rpm the clutch lets go at or below 1800 in first and 3400 in
        // reverse, provided that engine and gearbox are both that slow.
        const float idle_w = min_w + (mGear == G_REVERSE ? 2400.0f : 800.0f) * kTwoPi / 60.0f;
        if (mAngularVelocity <= idle_w && mTransmissionVelocity <= idle_w && mThrottle < 0.1f)
            mClutch.Disengage();
        else
            mClutch.Engage(0.05f);
    } else if (mGear == G_NEUTRAL) {
        mClutch.Disengage();
    } else {
        mClutch.Engage(0.25f);
    }

    float engine_torque = GetEngineTorque(rpm);
    if (mGear == G_REVERSE) engine_torque *= 1.1f;
    float braking = GetBrakingTorque(engine_torque, rpm);

    UpdateLaunchWindow(staging);

    // Replaces the torque, braking and throttle computed above, so it has to come before total is
    // formed.
    if (vehicle != nullptr && vehicle->GetBoostLaunch(false) > 0.0f && mThrottle > 0.0f &&
        !vehicle->GetArcadeStatus().mIsDoingSpinOut && mEngineInfo.WHEELIE()) {
        engine_torque = 2.0f * mPeakTorque;
        braking = 0.0f;
        mThrottle = 1.0f;
    }

    const float old_trans = mTransmissionVelocity;
    // Maps standing wheels to idle and the limit to itself. With min_w 100, max_w 800 and geared
    // wheels at 400, the gearbox turns at 100 + 400 * 700 / 800 = 450.
    mTransmissionVelocity = min_w + differential_w * G * (max_w - min_w) / max_w;
    const float trans_acc = dt > 0.0f ? (mTransmissionVelocity - old_trans) / dt : 0.0f;

    const bool inGear = mGear != G_NEUTRAL;
    const bool engaged = mClutch.GetState() == Clutch::ENGAGED;
    float reaction = 0.0f;
    // Braking is normally negative. When the car rolls against its gear the product is positive,
    // and the flipped sign makes braking oppose the roll instead of feeding it.
    if (inGear && engaged && braking * axle_w * direction > 0.0f) braking = -braking;

    float total = engine_torque * mThrottle;
    if (mThrottle < 1e-6f) total += braking;
    float drive = 0.0f;
    mEngineBraking = total < 0.0f;

    if (inGear) {
        switch (mClutch.GetState()) {
        case Clutch::ENGAGED:
            mClutchRPMDiff = 0.0f;
            drive = total;
            // With four wheels down the reaction cancels the whole torque, which all goes to the
            // car; with two, half is left to spin up the engine.
            reaction = -total * wheel_ratio;
            break;
        case Clutch::ENGAGING: {
            const float slip = UMath::Clamp(mAngularVelocity - mTransmissionVelocity, -ClutchLimiter, ClutchLimiter);
            float stiffness = ClutchStiffness;
            const float rpmdiff = (mTransmissionVelocity - mAngularVelocity) * kRadToRPM;
            // A difference that swings from one side to the other by over 2000 rpm each way means
            // that the clutch overshoots, so it is softened for this step.
            if (mClutchRPMDiff != 0.0f && rpmdiff * mClutchRPMDiff < 0.0f && std::fabs(rpmdiff) > 2000.0f &&
                std::fabs(mClutchRPMDiff) > 2000.0f)
                stiffness *= 0.5f;
            mClutchRPMDiff = rpmdiff;
            const float clutching = clutch_ratio * slip * stiffness;
            drive += clutching;
            reaction -= clutching * wheel_ratio;
            break;
        }
        case Clutch::DISENGAGED:
            mClutchRPMDiff = 0.0f;
            break;
        }
    }

    // The engine locked to the wheels follows the gearbox.
    if (inGear && engaged) {
        // Finds the torque that closes the gap between engine and gearbox acceleration. With
        // inertia 0.5, G 10 and rear drive, response is 2 + 5 = 7, so d = 70 gives a delta of 10.
        // Only a negative delta reaches the drive, so the coupling never adds push.
        const float d = (total + reaction) / inertia - trans_acc;
        const float split = GetTorqueSplit();
        float response = 1.0f / inertia;
        if (split > 0.0f) response += 0.5f * G * G * (split * 0.1f);
        if (split < 1.0f) response += 0.5f * G * G * ((1.0f - split) * 0.1f);
        const float delta = d / response;
        drive += std::fmin(delta, 0.0f);
        reaction -= delta * wheel_ratio;
    }

    if (inGear) {
        if (engaged && n_ground > 0) {
            const float slip = GetDriveWheelSlippage();
            const float gap = mTransmissionVelocity - mAngularVelocity;
            // Wheels spinning under power in a low gear are brought to the engine's speed, instead
            // of the engine being dragged down to theirs.
            if (mThrottle > 0.2f && slip * direction > 0.1f && mGear <= G_FIRST && gap < 0.0f) {
                mTransmissionVelocity = mAngularVelocity;
                SetDifferentialAngularVelocity(mAngularVelocity / G);
            } else {
                // The pull towards the gearbox speed can't exceed the engine's own torque: a gap
                // of 10 asks for 200, but a total of 150 allows 150.
                reaction += UMath::Clamp(gap * ClutchStiffness, -std::fabs(total), std::fabs(total));
            }
        }
        if (mGear == G_FIRST || mGear == G_REVERSE) {
            const float sum = total + reaction;
            if (reaction < total && sum < 0.0f) {
                float play = 0.0f;
                ClutchPlayTable.GetValue(&play, 1000.0f * sum);
                reaction += play * sum * mTranyInfo.CLUTCH_SLIP();
            }
        }
    }

    // At full gas nothing holds the engine back, so it revs freely on the line.
    if (staging != 0) reaction *= 1.0f - mThrottle;
    if (staging == 0 && !mDragFirstGearHelpTimer.IsSet()) mDragFirstGearHelpTimer = TimeManager::WorldTimer;
    Timer since;
    since.mOSTime = TimeManager::WorldTimer.mOSTime - mDragFirstGearHelpTimer.mOSTime;
    const float pct = UMath::Clamp(since.GetSeconds() / kDragFirstGearHelpTime, 0.0f, 1.0f);
    const bool dragPlayer = IsDragStyle() && IsPlayerCar();
    // At full throttle the load returns over the four seconds: a quarter of it after one second,
    // all of it at the end.
    if (mGear == G_FIRST && dragPlayer) reaction *= 1.0f - mThrottle * (1.0f - pct);

    if (mSabotage > 0.0f) {
        // mSabotage holds the simulation time at which the engine blows, with 0 for none. Until
        // then the speed shakes 12 times a second by up to half its value; the clamp below keeps
        // it in range.
        const float left = mSabotage - Sim::GetTime();
        if (left <= 0.0f) {
            mSabotage = 0.0f;
            Blow();
        } else {
            mAngularVelocity += mAngularVelocity * 0.5f * std::sin(kTwoPi * 12.0f * left);
        }
    }

    // Slipping the clutch eases the load at launch. With CLUTCH_SLIP 0.5 and full throttle at
    // idle, a quarter of the reaction stays; at the peak torque rpm it is back in full.
    if (inGear && mThrottle > 0.0f && mGear <= G_FIRST && engaged && reaction * total < 0.0f) {
        const float cs = mThrottle * mTranyInfo.CLUTCH_SLIP() *
                         (1.0f - mThrottle * UMath::Ramp(rpm, mEngineInfo.IDLE(), mPeakTorqueRPM));
        reaction *= (1.0f - cs) * (1.0f - cs);
    }

    mAngularAcceleration = (total + reaction) / inertia;
    mAngularVelocity = UMath::Clamp(mAngularVelocity + mAngularAcceleration * dt, min_w, max_w);

    if (G != 0.0f) {
        LimitFreeWheels(max_w / G);
        // The gearbox outruns the engine's limit: torque that is positive after gearing is dropped
        // and the wheels are slowed to match.
        if (mTransmissionVelocity > max_w) {
            if (drive * G > 0.0f) drive = 0.0f;
            mTransmissionVelocity = max_w;
            SetDifferentialAngularVelocity(max_w / G);
        }
    }
    // Only positive drive is scaled, so catching up doesn't strengthen engine braking. A cheat of
    // 1 gives 1.75 times the torque.
    if (drive > 0.0f && mCheater != nullptr) drive *= 1.0f + 0.75f * mCheater->GetCatchupCheat();
    mDriveTorque = drive * G * mTranyInfo.GEAR_EFFICIENCY(static_cast<unsigned int>(mGear));

    mRPM = Engine_SmoothRPM(IsShiftingGear() || mClutch.GetState() == Clutch::DISENGAGED, staging != 0, GetGear(),
                            dt, mRPM, mAngularVelocity * kRadToRPM, inertia);
    if (dragPlayer && GetGear() == G_FIRST && mDragFirstGearHelpTimer.IsSet())
        mRPM = UMath::Clamp(GetRPM(), 0.0f,
                            UMath::Lerp(GetPerfectShiftEnd() - GetPerfectShiftRange(), GetMaxRPM(), pct));
    // The smoothed rpm falls more slowly than the engine; raising the engine to it keeps the two
    // together for the launch.
    if (staging != 0) mAngularVelocity = std::fmax(mRPM * kTwoPi / 60.0f, mAngularVelocity);

    if (mClutch.GetState() != Clutch::ENGAGED || staging != 0)
        mShiftPotential = SHIFT_POTENTIAL_NONE;
    else
        mShiftPotential = UpdateShiftPotential(GetGear(), mTransmissionVelocity * kRadToRPM);
    // Comes last because the sound is shaped from this step's mRPM.
    UpdateAudioSignals(dt);
}
