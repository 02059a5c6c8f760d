// The player's driver in a drag race: the remote's twist read as lane
// changes, the queued shift and nitrous requests of the remote alone, and
// the lane a car settles in after a side contact.
#include <algorithm>
#include <cmath>

#include "ai/AIDragLanes.h"
#include "ai/AIVehicleHuman.h"
#include "database/DALManager.h"
#include "database/PlayerSettings.h"
#include "platform/input/InputDevice.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

// Every condition has to hold on the step in question: drag style, staging over, not rolling
// backwards, input not blocked, facing the right way, and no player in Chronovel. An owner without
// a player still qualifies.
bool AIVehicleHuman::IsDragSteering() const
{
    const IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || vehicle->IsStaging() != 0 || vehicle->GetDriverStyle() != STYLE_DRAG) return false;
    if (vehicle->GetSpeed() < 0.0f || mIOBlocked || IsFacingWrongWay()) return false;
    const ISimable* owner = GetIOwner();
    const IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    return player == nullptr || !player->InChronovel();
}

void AIVehicleHuman::ChangeDragLanes(bool left)
{
    // Checked again here because Update also calls this after a delay.
    if (!IsDragSteering()) return;
    if (InputDevice* device = GetPortDevice()) {
        const Attrib::Gen::pvehicle& attributes = GetVehicle()->GetVehicleAttributes();
        // The strength comes from the vehicle's attributes and is clamped to 0..1. The rumble is
        // given before the navigator is looked at, so it does not depend on a lane being free.
        device->Rumble(std::clamp(attributes.LaneChangeRumble(), 0.0f, 1.0f), attributes.LaneChangeRumbleTime());
    }
    WRoadNav* nav = mDriveToNav;
    if (nav == nullptr) return;
    // The scope object must live until the lane change below has been made.
    const AIDrag::DragNavScope drag(*nav);
    nav->ChangeDragLanes(left ? -1 : 1);
}

void AIVehicleHuman::RunDragAction(bool& powerslideNOS)
{
    const DragActionRequested request = RequestedAction;
    // Consumed before it is examined: a request is tried once and not kept for later, even if the
    // gear or staging refuses it.
    RequestedAction = eDragAction_None;
    if (request == eDragAction_ShiftUp) {
        if (mITransmission != nullptr && mITransmission->GetGear() != mITransmission->GetTopGear()) DoShifting(1);
    } else if (request == eDragAction_Nitro) {
        // Sets the caller's flag but does not clear it, so a value already true survives.
        if (!Staging() && NOSOptionSet()) powerslideNOS = true;
    }
}

void AIVehicleHuman::FollowWheelThresholds(float twist)
{
    const float step = gMinChangeLaneTwistAmountWheel;
    const float size = std::fabs(twist);
    // Rounds the twist down to a whole number of steps, at least one. With a step of 0.3, a twist
    // of 0.7 gives 0.6 and a twist of 0.1 gives 0.3.
    const float floor = std::max(std::floor(size / step) * step, step);
    // Outward past the next step, or back under the reset value inward:
    // both thresholds follow the step the twist is in.
    if ((size > std::fabs(mPreviousInput) && floor > mCurrentWheelSetValue) || size < mCurrentWheelResetValue) {
        mCurrentWheelSetValue = floor;
        // Keeps the reset just under the set value. At 0.7 the pair becomes 0.6 and 0.55; easing
        // back to 0.5 falls below 0.55 and moves it to 0.3 and 0.25.
        mCurrentWheelResetValue = floor - (gMinChangeLaneTwistAmountWheel - gMinChangeLaneResetAmountWheel);
    }
}

void AIVehicleHuman::UpdateDragLaneGestures()
{
    const float twist = mCurrentInput;
    float set = gMinChangeLaneTwistAmount;
    float reset = gMinChangeLaneResetAmount;
    const unsigned long config = ConfigOfPlayer();
    if (config == CC_CONFIG_WIIMOTE_WHEEL) {
        FollowWheelThresholds(twist);
        set = mCurrentWheelSetValue;
        reset = mCurrentWheelResetValue;
    }
    // Updated after FollowWheelThresholds, which compares the new twist with the previous one.
    mPreviousInput = twist;

    if (twist > set) {
        // A swing to the other side starts its count from zero instead of first working off the
        // old one.
        if (mLaneChangeDirection < 0.0f) mLaneChangeDirection = 0.0f;
        mLaneChangeDirection += 1.0f;
        // Positive twist is left, so it frees the latch for the right.
        mChangingLanesR = false;
    } else if (twist < -set) {
        if (mLaneChangeDirection > 0.0f) mLaneChangeDirection = 0.0f;
        mLaneChangeDirection -= 1.0f;
        mChangingLanesL = false;
    } else {
        // The steps must be consecutive: one step inside the limits loses the count. The latches
        // are kept until the twist passes the reset value.
        mLaneChangeDirection = 0.0f;
    }
    if (twist < reset) {
        mChangingLanesL = false;
        if (mLaneChangeDirection > 0.0f) mLaneChangeDirection = 0.0f;
    }
    if (twist > -reset) {
        mChangingLanesR = false;
        if (mLaneChangeDirection < 0.0f) mLaneChangeDirection = 0.0f;
    }

    if (std::fabs(twist) > MinGearChangeTwistAmount) {
        mNotChangingDirection = 0.0f;
    } else {
        // Well inside the limits both tests pass and the count rises by two; exactly on a limit
        // only one does.
        if (twist < MinGearChangeTwistAmount) mNotChangingDirection += 1.0f;
        if (twist > -MinGearChangeTwistAmount) mNotChangingDirection += 1.0f;
    }

    const bool remoteAlone = config == CC_CONFIG_WIIMOTE_1;
    const float needed = remoteAlone ? LaneChangeAmount : 1.0f;
    if (mTimeSinceLaneChange > MinTimeBetweenLaneTransitions) {
        // The latch allows one change per twist. Holding the remote over does nothing more until
        // the twist drops under the reset value.
        const bool left = mLaneChangeDirection > needed && !mChangingLanesL;
        const bool right = mLaneChangeDirection < -needed && !mChangingLanesR;
        if (left || right) {
            (left ? mChangingLanesL : mChangingLanesR) = true;
            mLaneChangeDirection = 0.0f;
            mTimeSinceAttemptedLaneChange = TimeToAverageWiiMotion;
            mTimeSinceLaneChange = 0.0f;
            // A twist is not a button: whatever the remote queued is dropped.
            RequestedAction = eDragAction_None;
            TimeToWaitBeforeAction = 0.0f;
            ChangeDragLanes(left);
        }
    }
    if (mNotChangingDirection > static_cast<float>(MinConsecutiveNonLaneChanging)) {
        // Hands held still long enough: the wait ends at once.
        TimeToWaitBeforeAction = -1.0f;
    } else if (std::fabs(mLaneChangeDirection) > static_cast<float>(MinConsecutiveNonLaneChanging)) {
        // A twist held this long is meant as steering, so a queued shift or nitrous request is
        // discarded.
        RequestedAction = eDragAction_None;
    }
}

void AIVehicleHuman::OnCollision(const Sim::Collision::Info& info)
{
    WRoadNav* nav = mDriveToNav;
    // Only side contacts move the lane: a unit normal with y up to 0.5 leans at most 30 degrees
    // above the horizontal. The base class is told of every collision in any case.
    if (IsDragSteering() && nav != nullptr && mCollisionBody != nullptr &&
        info.type != Sim::Collision::Info::GROUND && info.normal.y <= 0.5f)
        AIDrag::SettleAwayFromContact(*nav, mCollisionBody->GetPosition(), info.position);
    AIVehicleRacecar::OnCollision(info);
}
