// The player's driver's help: shifting, automatic braking and reversing,
// steering corrections, drag-race lane changes, the navigator kept ahead of
// the car, the hand-over to the AI and the per-step bookkeeping.
#include <algorithm>
#include <cmath>

#include "ai/AIDragLanes.h"
#include "ai/AITuningCurves.h"
#include "ai/AIVehicleHuman.h"
#include "core/tune/AverageWindow.h"
#include "core/tune/Table.h"
#include "database/PlayerSettings.h"
#include "devlink/MoskInterface.h"
#include "devlink/ScreenPrintf.h"
#include "events/messages/Messages.h"
#include "gameplay/RUrTheZone.h"
#include "host/os/OSReport.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/InputDevice.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITiptronic.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/GearboxTypes.h"

// Counted in steps, not seconds: UpdateDragLaneGestures adds one per step of held twist and needs
// the count to exceed this value. With 3.0 the remote alone changes lanes on the fourth step in a
// row, while other controllers use 1.0 and change on the second.
float LaneChangeAmount = 3.0f;
// A twist past this amount clears the quiet count in UpdateDragLaneGestures; a smaller one raises
// it.
float MinGearChangeTwistAmount = 0.5f;
float gMinChangeLaneTwistAmount = 0.5f;
float DragRacingScale = 0.9f;
// Kept below gMinChangeLaneTwistAmount, so a twist trembling around 0.5 does not release the latch
// and change lanes again. It must fall under 0.4 first.
float gMinChangeLaneResetAmount = 0.4f;
float gMinChangeLaneTwistAmountWheel = 0.3f;
// The distance to gMinChangeLaneTwistAmountWheel, here 0.05, is also the gap FollowWheelThresholds
// keeps between the moving set and reset values.
float gMinChangeLaneResetAmountWheel = 0.25f;
float MinTimeBetweenLaneTransitions = 0.1f;
float MinTimeBetweenGearAndLaneTransitions = 1.0f;
float MinTimeBeforeAction = 0.4f;
// Compared with two counts that grow at different rates. The quiet count gains two per step well
// inside the limits, so it passes 5 on the third step (2, 4, 6); the twist count gains one and
// passes on the sixth.
int MinConsecutiveNonLaneChanging = 5;
// Loaded into the countdown that Update uses for a delayed lane change. At zero that countdown
// does not start from here, and only the immediate change takes place.
float TimeToAverageWiiMotion = 0.0f;
// Turns automatic shifting off whatever the player's settings say, but not while the AI drives,
// which is tested first.
bool Tweak_ManualShift = false;
// A one-shot request: Update clears it and flips the control once.
bool bToggleAiControl = false;

namespace {

constexpr float kPi = 3.14159265f;
// Below this speed (m/s) a coasting car is braked to a stop and the brake reverses.
constexpr float kAutoSpeed = 5.0f;

// Maps x linearly from a..b to 0..1 and holds the ends, so Ramp(2.5, 0, 5) is 0.5 and Ramp(9, 0,
// 5) is 1. The two bounds must differ, as their difference is the divisor.
float Ramp(float x, float a, float b) { return std::clamp((x - a) / (b - a), 0.0f, 1.0f); }

}  // namespace

// The order of the tests is the priority: AI control, then the tweak, then the player's setting,
// then the driver style. A car without owner, player or settings falls through to the style test,
// where drag style means manual and a missing vehicle means automatic.
bool AIVehicleHuman::IsAutomaticShift() const
{
    if (bAiControl) return true;
    if (Tweak_ManualShift) return false;
    const ISimable* owner = GetIOwner();
    const IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    const PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    if (settings != nullptr && settings->Transmission == 1) return false;
    const IVehicle* vehicle = GetVehicle();
    return vehicle == nullptr || vehicle->GetDriverStyle() != STYLE_DRAG;
}

bool AIVehicleHuman::GoToGear(int gear)
{
    if (mITransmission == nullptr) return false;
    // Sport shifting only moves between forward gears: reverse and neutral
    // are selected directly, or an automatic car could never back up.
    if (IsAutomaticShift() && gear >= G_FIRST) {
        // An owner without the tiptronic interface falls through to the plain shift below.
        if (ITiptronic* tiptronic = UCOM::QueryInterface<ITiptronic>(GetIOwner()))
            return tiptronic->SportShift(static_cast<GearID>(gear));
    }
    return mITransmission->Shift(static_cast<GearID>(gear));
}

void AIVehicleHuman::DoShifting(int request)
{
    if (request == 0 || mITransmission == nullptr) return;
    const int current = mITransmission->GetGear();
    const int top = mITransmission->GetTopGear();
    // Clamped so that a request past either end stays in the box; the comparison with the current
    // gear below then drops it.
    int target = std::clamp(current + request, 0, top);
    // Neutral is never the result of a step. The request is applied a second time, so one step
    // down from the gear just above neutral lands on the gear just below it.
    if (target == G_NEUTRAL) target = std::clamp(target + request, 0, top);
    // An automatic car leaves reverse through DoAutoReverse, which looks at the pedals; a shift
    // request must not pull it out.
    if (current == G_REVERSE && IsAutomaticShift()) return;
    // While staging, nothing above first gear can be selected.
    if (target == current || (Staging() && target > G_FIRST)) return;
    GoToGear(target);
}

void AIVehicleHuman::DoAutoBraking(float gas, float brake)
{
    // Cleared before the early return, so touching either pedal also drops the automatic brake
    // mark.
    SetControlAutoBrake(false);
    if (mITransmission == nullptr || gas > 0.0f || brake > 0.0f) return;
    const float speed = Speed();
    if (mITransmission->GetGear() == G_REVERSE) {
        // Speed is negative when rolling backwards, hence the sign change. The brake is full at
        // rest and eases to 0.25 at 5 m/s and beyond.
        SetControlBrake(1.0f - 0.75f * Ramp(-speed, 0.0f, kAutoSpeed));
        SetControlAutoBrake(true);
    } else if (mITransmission->GetGear() >= G_FIRST && speed < kAutoSpeed) {
        // The slower the car, the harder the brake: 0.25 just under 5 m/s, 0.625 at 2.5 m/s, 1.0
        // at rest. A car rolling backwards in a forward gear also gets full brake, because Ramp
        // stops at zero.
        SetControlBrake(1.0f - 0.75f * Ramp(speed, 0.0f, kAutoSpeed));
        SetControlAutoBrake(true);
    }
}

void AIVehicleHuman::DoAutoReverse(float gas, float brake)
{
    if (mITransmission == nullptr) return;
    const float speed = Speed();
    const int gear = mITransmission->GetGear();
    if (gear >= G_FIRST) {
        // Both pedals must agree: brake pressed and throttle fully released, below 5 m/s. At
        // higher speed the pedal remains an ordinary brake.
        if (speed < kAutoSpeed && brake > 0.0f && gas == 0.0f) GoToGear(G_REVERSE);
    } else if (gear == G_REVERSE && speed > -kAutoSpeed && brake == 0.0f) {
        // With the brake released the car returns to first by itself, ready to drive off. While
        // staging it stays in reverse until the throttle is pressed.
        if (gas > 0.0f || !Staging()) GoToGear(G_FIRST);
    }
    // In reverse the pedals swap: the brake pedal drives the car backwards.
    if (mITransmission->GetGear() == G_REVERSE) {
        // The gear is read again above because GoToGear may just have changed it or been refused.
        // Both controls are overwritten here, including a brake set earlier by DoAutoBraking.
        SetControlGas(brake);
        SetControlBrake(gas);
    }
}

void AIVehicleHuman::SetAiControl(bool on)
{
    // Repeating the current state must not clear the goal or post the event again.
    if (on == bAiControl) return;
    ClearGoal();
    // The same goal is set in both directions; what differs between player and AI is the path type
    // and the update branch chosen by bAiControl.
    SetGoal(UCrc32("AIGoalRacer"));
    // The driver takes the car from where it stands: the navigator is seated
    // afresh at the car. Held ahead of the player, partly as a drag
    // navigator, its trail kept the road's edges of a node left far behind,
    // and a racing line laid between those edges runs back down the road (the
    // car, handed over at a sprint's finish, turned off the road after it).
    if (on) ResetDriveToNav(SELECT_VALID_LANE);
    mDriveToNav->SetPathType(on ? WRoadNav::kPathRacer : WRoadNav::kPathPlayer);
    bAiControl = on;
    if (Mosk::MoskInterface::IsConnected())
        Mosk::MoskInterface::GetTelemetryPlugin()->SetState("AutoPilot", on ? "True" : "False");
    ISimable* owner = GetIOwner();
    RaceFlow::Post<EEnableAIPhysics>(owner->GetInstanceHandle(), Speed(), static_cast<unsigned long>(on));
}

void AIVehicleHuman::StartRace(DriverStyle style)
{
    AIVehicleRacecar::StartRace(style);
    mTimeSinceStartWithoutGasInput = 0.0f;
    // While this flag is false, Update adds up the time that has passed without throttle since the
    // start.
    mGasInputUsedSinceStart = mGaveHeadStart = false;
    mGasButton = 0.0f;
    // The queue reports only changes: a throttle held through the start would
    // stay cleared until released and pressed again. Flushed, every control
    // still held is reported afresh on the next update from the device.
    mActionQ->Flush();
    if (mIEngine != nullptr) {
        mIEngine->EmptyPowerslideNOS();
        mIEngine->ChargeNOS(0.0f);
        mIEngine->ChargePowerslideNOS(0.0f);
    }
}

// Turns the stick's sideways value into a steering amount that does not fade when the stick is
// also pushed up. The angle is measured from the horizontal, and the sign of x is put back at the
// end.
float AIVehicleHuman::CompensateAnalogUpDown(float x, float y)
{
    const float ax = std::fabs(x);
    // Close to the centre line the angle says little about the intended steering, so x passes
    // through unchanged.
    if (ax <= 0.1f) return x;
    const float angle = std::atan2(y, ax) * 180.0f / kPi;
    const float r = std::sqrt(x * x + y * y);
    // The full deflection is the starting value, and it stands for a stick pushed downwards, where
    // the angle is negative.
    float magnitude = r;
    if (angle >= 0.0f && angle <= 45.0f) {
        // This line runs from (1, 0) to about (0.707, 0.707), one edge of an octagon. A stick on
        // or beyond it counts as fully turned: at x 0.8 and y 0.5 the limit is 0.482, so the
        // result is 1.
        if (y >= 2.41f - 2.41f * ax) magnitude = 1.0f;
    } else if (angle > 45.0f) {
        // The neighbouring edge, from (0.707, 0.707) to (0, 1), with steering fading out towards
        // straight up. At x 0.4 and y 0.9 the stick is past the edge at about 66 degrees, which
        // gives roughly 0.53.
        magnitude = (y >= 1.0f - 0.4144f * ax ? 1.0f : r) * (1.0f - Ramp(angle, 45.0f, 90.0f));
    }
    return std::clamp(x < 0.0f ? -magnitude : magnitude, -1.0f, 1.0f);
}

float AIVehicleHuman::FetchInput_CompensateAnalogUpDownSteering(float x)
{
    const unsigned long config = ConfigOfPlayer();
    // These three are the configurations whose stick height is read below. Any other one, or a
    // missing device, leaves the steering untouched.
    if (config != CC_CONFIG_GAMECUBE && config != CC_CONFIG_NUNCHUCK && config != CC_CONFIG_CLASSIC) return x;
    InputDevice* device = GetPortDevice();
    if (device == nullptr) return x;
    const int port = mActionQ->GetPort();
    const float y = config == CC_CONFIG_GAMECUBE  ? device->GetNGCAbsStickY(port)
                    : config == CC_CONFIG_NUNCHUCK ? device->GetNunchuckAbsStickY(port)
                                                   : device->GetClassicAbsStickY(port);
    return CompensateAnalogUpDown(x, y);
}

float AIVehicleHuman::DoWheelInputVelocityTrick(float d)
{
    InputDevice* device = GetPortDevice();
    if (ConfigOfPlayer() == CC_CONFIG_WIIMOTE_WHEEL && device != nullptr) {
        const float z = std::clamp(device->GetWiimoteZAcc(mActionQ->GetPort()), -1.0f, 1.0f);
        const float delta = z - mLastZAcc;
        // Stored only after the difference is taken, or the change would always be zero.
        mLastZAcc = z;
        // Turning away from the centre steers ahead of the wheel's angle.
        if (z * delta >= 0.0f) d = std::clamp(d - 10.0f * delta, -1.0f, 1.0f);
    } else {
        // Forgets the last reading, so a later return to the wheel does not start from a stale
        // one.
        mLastZAcc = 0.0f;
    }
    // Applied to every configuration: up to 0.1 is dead, and the rest is stretched to the full
    // range, so 0.55 becomes 0.5.
    const float out = Ramp(std::fabs(d), 0.1f, 1.0f);
    return d < 0.0f ? -out : out;
}

float AIVehicleHuman::MPLSPowerslideSteer(float dir, float angle, float mod)
{
    const float a = std::min(std::fabs(angle + mod) / 90.0f, 1.0f);
    // Strength grows from 0.3 to 1.0 between 9 and 63 degrees. With dir 1, mod 0 and an angle of
    // 36 degrees, a is 0.4, the ramp gives 0.5 and the result is 0.65 before the minimum is
    // applied.
    const float out = std::clamp(dir * (0.3f + 0.7f * Ramp(a, 0.1f, 0.7f)) + mod, -1.0f, 1.0f);
    // Firmly to one side: a gentle powerslide steer would straighten the car.
    if (out >= 0.0f) return std::max(out, kMinPowerslideSteer);
    return std::min(out, -kMinPowerslideSteer);
}

float AIVehicleHuman::DoMPLSHandbrakePowerslideInput(float d)
{
    if (mISuspension == nullptr || !mISuspension->IsPowersliding()) return d;
    // Taken from the live input before the next line may replace it, so a released control adds no
    // correction.
    const float mod = 0.3f * d;
    if (d == 0.0f) d = mLastValidSteerValue;
    // The suspension reports a slide that this driver has not registered: steering is held
    // neutral.
    if (!mIsPowersliding) return 0.0f;
    InputDevice* device = GetPortDevice();
    const float angle = device != nullptr ? device->GetMPLSPowerslideAngle() : 0.0f;
    // If d is still zero, there is neither a present nor a remembered steer, and the side comes
    // from the suspension.
    const float dir = d == 0.0f ? mISuspension->GetPowerslideDir() : mPowerslideDir;
    const float out = MPLSPowerslideSteer(dir, angle, mod);
    mLastValidSteerValue = d;
    ScreenPrintf(0, 20, "angle : %8.3f - Mod %8.3f - Powerslide output : %8.3f", angle, mod, out);
    return out;
}

void AIVehicleHuman::AddWrongWayStylePoints(float dt)
{
    if (GRaceStatus::fObj == nullptr || mCollisionBody == nullptr) return;
    const float speed = Speed();
    const bool wrongWay = IsFacingWrongWay();
    // Both cases mean travelling against the race: nose the wrong way and rolling forward, or nose
    // the right way and reversing.
    if (!((wrongWay && speed > 0.0f) || (!wrongWay && speed < 0.0f))) return;
    RUrTheZone* zone = RUrTheZone::Get(GRaceStatus::fObj->GetRacerIndex(GetIOwner()));
    if (zone == nullptr) return;
    const float k = zone->mStyleAttribs.IsValid() ? zone->mStyleAttribs.WrongWay() : 0.0f;
    const UMath::Vector3& heading = mCollisionBody->GetForwardVector();
    const UMath::Vector3& velocity = mCollisionBody->GetLinearVelocity();
    const float along = heading.x * velocity.x + heading.y * velocity.y + heading.z * velocity.z;
    // Never positive, so it takes points away in proportion to distance covered. With dt 0.02, k 5
    // and 20 m/s along the heading, the step costs 2 points.
    zone->AddStylePoints(RUrTheZone::kStyleWrongWay, -std::fabs(dt * k * along));
}

void AIVehicleHuman::UpdateCheatPickUp(float dt)
{
    if (mCheatPickUpCounter <= 0.0f) return;
    mCheatPickUpCounter -= dt;
    // Passed only on the step in which the counter runs out; the test at the top stops later
    // steps.
    if (mCheatPickUpCounter > 0.0f) return;
    // Sent only for a pick-up that expired unused, and before the index it carries is reset to -1.
    if (!mCheatPickUpUsed)
        MNotifyPickUpUsed(GetIOwner()->GetInstanceHandle(), static_cast<ePickUpType>(mCurrentCheatPickUp))
            .Enqueue(EventSys::Hash32("Gameplay"), 0);
    mCurrentCheatPickUp = -1;
    mCheatPickUpUsed = false;
}

void AIVehicleHuman::OnTaskSimulate(float dt)
{
    AIVehicleRacecar::OnTaskSimulate(dt);
    mLastDt = dt;
    IVehicle* vehicle = GetVehicle();
    const char stop = vehicle != nullptr ? vehicle->GetForceStop() : 0;
    if (stop != 0) {
        // Done before the brake is set, so the forced brake is the last word on the controls.
        ClearInput();
        if ((stop & 0x10) != 0 || (stop & 0x01) != 0) SetControlBrake(1.0f);
        else if ((stop & 0x04) != 0) SetControlBrake(0.5f);
        // Independent of the brake choice above: 0x06 gives half brake and also zeroes the motion.
        if ((stop & 0x02) != 0) {
            if (IRigidBody* body = GetIOwner()->GetRigidBody()) {
                body->SetLinearVelocity({0.0f, 0.0f, 0.0f});
                body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
            }
        }
    }
    // Runs just below zero and then rests there; a negative value means no wait is pending.
    if (TimeToWaitBeforeAction >= 0.0f) TimeToWaitBeforeAction -= dt;
    if (IsDragSteering()) UpdateDragLaneGestures();
    UpdateSmoothing();
}

void AIVehicleHuman::KeepNavigatorAhead()
{
    IVehicle* vehicle = GetVehicle();
    WRoadNav* nav = mDriveToNav;
    if (vehicle == nullptr || nav == nullptr || mCollisionBody == nullptr) return;
    const bool drag = vehicle->GetDriverStyle() == STYLE_DRAG;
    const float speed = std::fabs(Speed());
    // Looked up by the size of the speed, so a reversing car gets the same distance as one driving
    // forward.
    const float lookAhead = drag ? HumanDragNavLookAheadTable.GetValue(speed) : HumanNavLookAheadTable.GetValue(speed);
    UMath::Vector3 forward = mCollisionBody->GetForwardVector();
    if (drag && nav->IsValid()) forward = nav->fForwardVector;
    const UMath::Vector3& at = mCollisionBody->GetPosition();
    bool reset = nav->fNavType == WRoadNav::kTypeNone;
    if (!reset) {
        const UMath::Vector3 d{nav->fPosition.x - at.x, nav->fPosition.y - at.y, nav->fPosition.z - at.z};
        // Distance of the navigator measured along the chosen direction. A sideways offset does
        // not count, and a navigator behind the car gives a negative value.
        const float ahead = d.x * forward.x + d.y * forward.y + d.z * forward.z;
        if (ahead < lookAhead) {
            {
                const AIDrag::DragNavScope dragStep(*nav);
                nav->IncNavPosition(lookAhead - ahead, forward, 0.0f, false);
            }
            nav->IncNavPosition(lookAhead - ahead, forward, 0.0f, false);
        } else if (ahead > 70.0f) {
            // Too far ahead to be worth keeping: the navigator is seated afresh at the car.
            reset = true;
        }
    }
    if (reset) {
        ResetDriveToNav(SELECT_VALID_LANE);
        nav->SetNavType(WRoadNav::kTypeDirection);
        // The reset puts the navigator at the car, so it is moved out by the whole look-ahead
        // distance.
        nav->IncNavPosition(lookAhead, forward, 0.0f, false);
        nav->UpdateOccludedPosition(false, false, nullptr);
    }
    if (drag) {
        nav->SetLaneType(WRoadNav::kLaneDrag);
        if (IsDragSteering()) {
            DoSteering();
            SetDriveTarget(nav->fPosition);
        } else {
            // Not steering by gestures: the car keeps the drag lane it is in.
            const AIDrag::DragNavScope dragStep(*nav);
            nav->ChangeDragLanes(0);
        }
    } else {
        nav->SetLaneType(WRoadNav::kLaneRacing);
    }
}

void AIVehicleHuman::Update(float dt)
{
    if (IsDragSteering()) {
        // During drag steering the twist selects lanes, so the ordinary left and right inputs are
        // blanked before they are copied below.
        mSteerLeftInputValue = mSteerRightInputValue = 0.0f;
        mTimeSinceLaneChange += dt;
        mTimeSinceGearChange += dt;
        if (mTimeSinceAttemptedLaneChange > 0.0f) {
            mTimeSinceAttemptedLaneChange -= dt;
            if (mTimeSinceAttemptedLaneChange < 0.0f) {
                mTimeSinceAttemptedLaneChange = 0.0f;
                OSReport("Lane Change %f\n", mLaneChangeDirection);
                ChangeDragLanes(mLaneChangeDirection > 0.0f);
            }
        }
    }
    mSteerLeft = mSteerLeftInputValue;
    mSteerRight = mSteerRightInputValue;
    // Placed before the AI branch, so a pick-up keeps expiring while the AI drives.
    UpdateCheatPickUp(dt);
    if (!mGasInputUsedSinceStart) mTimeSinceStartWithoutGasInput += dt;
    if (bToggleAiControl) {
        bToggleAiControl = false;
        SetAiControl(!bAiControl);
    }
    // The AI's update replaces the player's part completely: no navigator upkeep, style points or
    // delayed brake on such a step.
    if (bAiControl) {
        AIVehicleRacecar::Update(dt);
        return;
    }
    AIPerpVehicle::Update(dt);
    KeepNavigatorAhead();
    AddWrongWayStylePoints(dt);
    if (mPowerslideRecoverBrakeInputDelay > 0.0f) {
        mPowerslideRecoverBrakeInputDelay = std::max(0.0f, mPowerslideRecoverBrakeInputDelay - dt);
        // The exact comparison works because the countdown is clamped to zero. It presses the
        // brake once, when the delay ends.
        if (mPowerslideRecoverBrakeInputDelay == 0.0f) mBrakeButton = 1.0f;
    }
    IVehicle* vehicle = GetVehicle();
    // Last in the step, so a busted car loses any input set above, the delayed brake included.
    if (vehicle != nullptr && vehicle->GetArcadeStatus().mBusted) {
        mGasButton = mBrakeButton = 0.0f;
        if (mSteering != nullptr) mSteering->Reset(0.0f);
        mSteeringNoSmooth = 0.0f;
        SetControlGas(0.0f);
        SetControlBrake(0.0f);
        SetControlSteering(0.0f);
    }
}
