// The player's driver: what each queued action does to the buttons, sticks,
// gears and requests of one input fetch.
#include <algorithm>
#include <cmath>

#include "ai/AIVehicleHuman.h"
#include "camera/CameraAI.h"
#include "database/DALManager.h"
#include "database/PlayerSettings.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "platform/input/ActionQueue.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PickupEvent.h"
#include "vehicle/GearboxTypes.h"

namespace {

// The player's slow-motion option in the data access layer.
constexpr int kDataChronovelOption = 2046;

}  // namespace

void AIVehicleHuman::SteerHalf(float data, float steerScale, bool right)
{
    // In drag steering the stick does not steer the car; lanes are changed through ChangeDragLanes
    // instead.
    if (IsDragSteering()) return;
    if (data > 0.01f) {
        mIsSteering = true;
    } else {
        mIsSteering = false;
        // Letting go of either side restarts the steering modifier from zero.
        mSteerModifierTime = mSteerModifier = 0.0f;
    }
    // The up and down correction sees the unscaled stick value, and the drag scale is applied to
    // its result.
    float value = FetchInput_CompensateAnalogUpDownSteering(data) * steerScale;
    const Attrib::Gen::controller controller = mActionQ->GetControllerAttrib();
    if (controller.IsValid() && controller.UseSteeringCurve() && controller.Num_SteeringCurve() > 0) {
        // The curve's points spread evenly over 0..1, read by straight lines between them.
        const unsigned int n = controller.Num_SteeringCurve();
        // With 5 points, a value of 0.6 gives position 2.4, so the result lies 40 percent of the
        // way from point 2 to point 3. Clamping keeps values outside 0..1 on the curve's ends.
        const float at = std::clamp(value, 0.0f, 1.0f) * static_cast<float>(n - 1);
        const unsigned int i = std::min(static_cast<unsigned int>(at), n - 1);
        // At a value of 1 both indices are the last point, so the read stays within the curve. A
        // curve of one point gives that point for every value.
        const unsigned int j = std::min(i + 1, n - 1);
        value = controller.SteeringCurve(i) + (at - static_cast<float>(i)) * (controller.SteeringCurve(j) - controller.SteeringCurve(i));
    }
    (right ? mSteerRightInputValue : mSteerLeftInputValue) = value;
    (right ? mSteerRight : mSteerLeft) = value;
}

void AIVehicleHuman::HandleBrake(float data, const ActionContext& context)
{
    // While staging, the brake is only remembered for FetchInput to apply later. Returning here
    // also keeps it from starting a powerslide or changing gear.
    if (Staging()) {
        mStagingBrake = data;
        return;
    }
    if (context.motionPlus) {
        // The remote's handbrake gesture: brake with gas held and the stick to one side.
        if (data > 0.0f && mGasButton > 0.0f && context.stickSteered) {
            // mInitiatePowerslide is a request that ClearInitiatePowerslide takes back, while
            // mIsPowersliding lasts until the brake is released with gas held.
            mInitiatePowerslide = mIsPowersliding = true;
            const float d = mSteerRight - mSteerLeft;
            // The side is fixed from the stick at the moment of the gesture: 1 for right, -1 for
            // left and 0 when both sides are equal.
            mPowerslideDir = d > 0.0f ? 1.0f : d < 0.0f ? -1.0f : 0.0f;
        } else if (data == 0.0f && mGasButton > 0.0f) {
            mIsPowersliding = false;
        }
    } else if (context.stickSteered && data > 0.1f) {
        // Other controllers start a powerslide from stick and brake alone, without needing gas.
        mInitiatePowerslide = true;
    }
    // The wheel passes its pedal value unchanged. Elsewhere a light press is scaled and anything
    // above 0.25 is full braking: 0.2 becomes about 0.57, 0.25 about 0.71, and 0.26 gives 1.
    mBrakeButton = ConfigOfPlayer() == CC_CONFIG_WIIMOTE_WHEEL ? data : data > 0.25f ? 1.0f : data * kBrakeScale;
    CountFirstInput(data);
    // Hard braking without gas is taken as a wish to stop, so it ends both the slide and its
    // boost.
    if (data > 0.7f && mGasButton <= 0.0f) {
        SetControlPowerslideDisengageNOS(true);
        if (mIEngine != nullptr) mIEngine->DisengagePowerslideNOS();
        if (mISuspension != nullptr) mISuspension->StopPowerslide();
    }
    // The exact comparison works because the scaling above yields exactly 1 for presses over 0.25.
    // With the wheel only a fully pressed pedal gets there.
    SetControlPowerslideBrake(mBrakeButton == 1.0f);
    // Easing off the brake ends the recovery delay early.
    if (data < 0.25f) mPowerslideRecoverBrakeInputDelay = 0.0f;
    // In a drag race, braking at a standstill or while rolling backwards selects reverse. The gas
    // action in HandleAction brings first gear back.
    if (GRaceStatus::IsDragRace() && Speed() <= 0.01f) GoToGear(G_REVERSE);
}

// Press and release arrive as separate calls tied together by mIsReleasePickupAllowed. A release
// is passed on only if the last press found a pickup in the racer's hands.
void AIVehicleHuman::HandlePickUp(bool press, bool& warpSpeedNOS)
{
    ISimable* owner = GetIOwner();
    GManager* gameplay = dynamic_cast<GManager*>(GManagerBase::mObj);
    if (!press) {
        if (mIsReleasePickupAllowed && gameplay != nullptr) gameplay->mPickUpMan.OnTriggerPickUpRelease(owner);
        return;
    }
    GRacerInfo* racer = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(owner) : nullptr;
    const GPickUp* pickUp = racer != nullptr ? racer->GetPickUp() : nullptr;
    // Set at each press, so a press with empty hands also silences the release that follows it.
    mIsReleasePickupAllowed = pickUp != nullptr;
    if (pickUp == nullptr) return;
    // The type is read before the press is reported, because handling the press may use up the
    // pickup.
    const bool warpSpeed = pickUp->mType == ePickUpType_WarpSpeed;
    if (gameplay != nullptr) gameplay->mPickUpMan.OnTriggerPickUpPress(owner);
    if (warpSpeed) warpSpeedNOS = true;
}

// Runs once for each queued action. Held inputs go into members and last beyond this fetch; the
// reference parameters carry requests back to FetchInput, which acts on them after the queue is
// empty. If several actions ask for a shift, the last one wins.
void AIVehicleHuman::HandleAction(const ActionData& action, const ActionContext& context, int& shiftRequest,
                                  bool& powerslideNOS, bool& warpSpeedNOS)
{
    const float data = action.data;
    const bool drag = GRaceStatus::IsDragRace();
    ISimable* owner = GetIOwner();
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    switch (action.id) {
    case GAMEACTION_STEERLEFT: SteerHalf(data, context.steerScale, false); break;
    case GAMEACTION_STEERRIGHT: SteerHalf(data, context.steerScale, true); break;
    // Both directions share one value with left positive, the opposite sign of the steering
    // difference in FetchInput.
    case GAMEACTION_TURNLEFT: mCurrentInput = data; break;
    case GAMEACTION_TURNRIGHT: mCurrentInput = -data; break;
    case GAMEACTION_TURNLEFT_DIGITAL: ChangeDragLanes(true); break;
    case GAMEACTION_TURNRIGHT_DIGITAL: ChangeDragLanes(false); break;
    case GAMEACTION_OVERSTEER: mOverSteering = data > 0.0f; break;
    case GAMEACTION_OVERSTEERLEFT: mOverSteerLeft = data; break;
    case GAMEACTION_OVERSTEERRIGHT: mOverSteerRight = data; break;
    case GAMEACTION_GAS:
        mGasButton = data;
        CountFirstInput(data);
        // Full gas cancels the recovery delay after a powerslide brake.
        if (data == 1.0f) mPowerslideRecoverBrakeInputDelay = 0.0f;
        // Leaves the reverse gear that HandleBrake selects, but only once the car has practically
        // stopped rolling backwards.
        if (drag && mITransmission != nullptr && mITransmission->GetGear() == G_REVERSE && Speed() >= -0.01f)
            GoToGear(G_FIRST);
        // Letting go of the gas ends a running powerslide boost together with the slide.
        if (data < 0.01f && mIEngine != nullptr && mIEngine->IsPowerslideNOSEngaged()) {
            mIEngine->DisengagePowerslideNOS();
            if (mISuspension != nullptr) mISuspension->StopPowerslide();
        }
        break;
    case GAMEACTION_BRAKE: HandleBrake(data, context); break;
    case GAMEACTION_HANDBRAKE:
        // Negative values count as released, and the AI's handbrake is left alone while it drives.
        if (!bAiControl) SetControlHandBrake(data > 0.0f ? data : 0.0f);
        break;
    case GAMEACTION_CLUTCH:
        mClutchButton = data;
        SetControlClutch(data);
        break;
    case GAMEACTION_SHIFTUP:
    case GAMEACTION_SHIFTDOWN: {
        // Releasing the button also delivers an action; the threshold keeps it from shifting a
        // second time.
        if (data <= 0.01f || context.engineDead) break;
        const bool up = action.id == GAMEACTION_SHIFTUP;
        // With the remote alone in a drag race, shifts and nitro share one timer, so requests that
        // come too close together are dropped. An upshift is then delayed through RequestedAction,
        // while a downshift goes straight to shiftRequest.
        if (context.dragRemoteAlone) {
            if (mTimeSinceGearChange <= MinTimeBetweenGearAndLaneTransitions) break;
            mTimeSinceGearChange = 0.0f;
            if (up) {
                RequestedAction = eDragAction_ShiftUp;
                TimeToWaitBeforeAction = MinTimeBeforeAction;
                break;
            }
        }
        shiftRequest = up ? 1 : -1;
        break;
    }
    case GAMEACTION_SHIFTFIRST: GoToGear(G_FIRST); break;
    case GAMEACTION_SHIFTSECOND: GoToGear(G_SECOND); break;
    case GAMEACTION_SHIFTTHIRD: GoToGear(G_THIRD); break;
    case GAMEACTION_SHIFTFOURTH: GoToGear(G_FOURTH); break;
    case GAMEACTION_SHIFTFIFTH: GoToGear(G_FIFTH); break;
    case GAMEACTION_SHIFTSIXTH: GoToGear(G_SIXTH); break;
    case GAMEACTION_SHIFTREVERSE: GoToGear(G_REVERSE); break;
    case GAMEACTION_SHIFTNEUTRAL: GoToGear(G_NEUTRAL); break;
    case GAMEACTION_NOS:
        // In a drag race nitro is accepted only in top gear and with a working engine.
        if (drag && (context.engineDead || mITransmission == nullptr ||
                     mITransmission->GetGear() != mITransmission->GetTopGear()))
            break;
        if (context.dragRemoteAlone) {
            if (mTimeSinceGearChange <= MinTimeBetweenGearAndLaneTransitions) break;
            mTimeSinceGearChange = 0.0f;
            // There is room for one delayed request, so nitro replaces an upshift that is still
            // waiting, and the reverse.
            RequestedAction = eDragAction_Nitro;
            TimeToWaitBeforeAction = MinTimeBeforeAction;
            break;
        }
        // A nearly empty powerslide tank, below 0.04, refuses the boost without a sound.
        if (Staging() || mIEngine == nullptr || mIEngine->GetPowerslideNOSCapacity() < 0.04f) break;
        if (NOSOptionSet() && data > 0.1f) {
            powerslideNOS = true;
            // The sound depends on the main nitrous tank, not on the powerslide tank checked
            // above, and the request stands even when it plays.
            if (mIEngine->GetNOSCapacity() <= 0.0f)
                zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::Hash::audio_pickup::key_nitro_use_fail, owner);
        }
        break;
    case GAMEACTION_CHRONOVEL: {
        int on = 0;
        if (!bAiControl && context.cameraFree && player != nullptr &&
            DALManager::Get().GetInt(kDataChronovelOption, on, player->GetSettingsIndex()) && on != 0)
            player->ToggleChronovel();
        break;
    }
    case GAMEACTION_PRESSPICKUP: HandlePickUp(true, warpSpeedNOS); break;
    case GAMEACTION_RELEASEPICKUP: HandlePickUp(false, warpSpeedNOS); break;
    case GAMEACTION_RESET:
        // The car can be put back only by a player who is driving it, outside staging and
        // cinematics, and when it is nearly standing still.
        if (!bAiControl && !Staging() && context.cameraFree && Speed() <= kMaxResetSpeed) {
            if (IResetable* resetable = UCOM::QueryInterface<IResetable>(owner)) resetable->ResetVehicle(true, 0.0f);
            CameraAI::Reset();
        }
        break;
    case GAMEACTION_COPAITOHUMAN:
        if (data > 0.0f && GRaceStatus::fObj != nullptr && GRaceStatus::IsEliminationRace())
            GRaceStatus::fObj->SetCopPlayable(owner);
        break;
    case CAMERAACTION_CHANGE:
        if (player != nullptr && player->GetSettings() != nullptr) player->GetSettings()->ScrollDriveCam(1);
        break;
    case CAMERAACTION_LOOKBACK: mLookBackButton = data; break;
    // Works as a toggle: while the value is above 0, the next action clears it whatever its data;
    // otherwise it takes the data. Looking back simply follows the button.
    case CAMERAACTION_PULLBACK: mPullBackButton = mPullBackButton > 0.0f ? 0.0f : data; break;
    case CAMERAACTION_ANALOG_LOOK_LEFT: mAnalogLookLeft = data; break;
    case CAMERAACTION_ANALOG_LOOK_RIGHT: mAnalogLookRight = data; break;
    case CAMERAACTION_ANALOG_LOOK_FORWARD: mAnalogLookForward = data; break;
    case CAMERAACTION_ANALOG_LOOK_BACK: mAnalogLookBack = data; break;
    default: break;
    }
}
