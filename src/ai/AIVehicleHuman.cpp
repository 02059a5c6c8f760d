// The player's driver: construction, the input fetch and the handling of
// each action.
#include "ai/AIVehicleHuman.h"

#include <algorithm>
#include <cmath>

#include "core/memory/MemoryOperators.h"
#include "core/tune/AverageWindow.h"
#include "database/DALManager.h"
#include "database/PlayerSettings.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GRaceStatus.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "platform/input/ISteeringWheel.h"
#include "sim/Sim.h"
#include "sim/interfaces/IDamageable.h"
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

// Player options in the data access layer.
constexpr int kDataNOSOption = 2045;
constexpr int kDataChronovelOption = 2046;
// The fixed action configuration of a MotionPlus remote.
constexpr unsigned long kMotionPlusConfig = 0x820B5B;

}  // namespace

AIVehicleHuman::AIVehicleHuman(const BehaviorParams& bp)
    : AIVehicleRacecar(bp), IHumanAI(InterfaceHost(bp, this)), IInputPlayer(InterfaceHost(bp, this))
{
    mActionQ = new (kMemCategory_AI, "ActionQueue", 0) ActionQueue(-1, 0, "AIVehicleHuman", true);
    SetAvoidableRadius(10.0f);
    MakeAIAvoidable(true);
}

AIVehicleHuman::~AIVehicleHuman()
{
    delete mActionQ;
    delete mSteering;
    delete mPowerslideSteering;
}

void AIVehicleHuman::SetSteering(float value)
{
    if (mSteering != nullptr) mSteering->Record(value, Sim::GetTime());
    else mSteeringNoSmooth = value;
}

void AIVehicleHuman::SetPowerslideSteering()
{
    if (mPowerslideSteering != nullptr) mPowerslideSteering->Record(GetSteering(), Sim::GetTime());
    else mPowerslideSteeringNoSmooth = GetSteering();
}

float AIVehicleHuman::GetSteering() const { return mSteering != nullptr ? mSteering->fAverage : mSteeringNoSmooth; }

float AIVehicleHuman::GetPowerslideSteering() const
{
    return mPowerslideSteering != nullptr ? mPowerslideSteering->fAverage : mPowerslideSteeringNoSmooth;
}

namespace {

// A new window when the smoothing time changed; none for a time of 0.
void FollowSmoothTime(AverageWindow*& window, float& last, float& raw, float time)
{
    if (time == last) return;
    delete window;
    window = time > 0.0f ? new (kMemCategory_Input, "AverageWindow", 0) AverageWindow(time, 60.0f) : nullptr;
    raw = 0.0f;
    last = time;
}

}  // namespace

void AIVehicleHuman::UpdateSmoothing()
{
    const Attrib::Gen::controller controller = mActionQ->GetControllerAttrib();
    if (!controller.IsValid()) return;
    FollowSmoothTime(mSteering, mLastSteeringSmoothTime, mSteeringNoSmooth, controller.SteeringSmoothTime());
    FollowSmoothTime(mPowerslideSteering, mLastPowerslideSteeringSmoothTime, mPowerslideSteeringNoSmooth,
                     controller.PowerslideSteeringSmoothTime());
}

Behavior* AIVehicleHuman::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleHuman", 0) AIVehicleHuman(bp);
}

void AIVehicleHuman::Reset()
{
    AIVehicleRacecar::Reset();
    mSirenState = SIREN_OFF;
    mSirenInit = false;
    if (IDamageable* damageable = UCOM::QueryInterface<IDamageable>(GetIOwner())) damageable->ResetDamage();
    mInitiatePowerslide = mInitiatePowerslideBoost = mIsPowersliding = false;
    mPowerslideBrakeOn = false;
    mTimeSinceAttemptedLaneChange = mTimeSinceLaneChange = mTimeSinceGearChange = 0.0f;
    mPowerslideRecoverBrakeInputDelay = 0.0f;
    mCurrentWheelResetValue = gMinChangeLaneResetAmountWheel;
    mCurrentWheelSetValue = gMinChangeLaneTwistAmountWheel;
    if (mSteering != nullptr) mSteering->Reset(0.0f);
    if (mPowerslideSteering != nullptr) mPowerslideSteering->Reset(0.0f);
    mSteeringNoSmooth = mPowerslideSteeringNoSmooth = 0.0f;
}

void AIVehicleHuman::ClearInput()
{
    AIVehicleRacecar::ClearInput();
    mBrakeButton = mGasButton = 0.0f;
    mClutchButton = mLookBackButton = mPullBackButton = 0.0f;
    mAnalogLookLeft = mAnalogLookForward = mAnalogLookRight = mAnalogLookBack = 0.0f;
    mSteerLeft = mSteerRight = 0.0f;
    mOverSteer = 0.0f;
    mOverSteering = false;
    mOverSteerLeft = mOverSteerRight = 0.0f;
    mStagingBrake = 0.0f;
    mActionQ->Flush();
    mIsWarpSpeedNosActivated = false;
}

void AIVehicleHuman::BlockInput(bool block)
{
    if (block == mIOBlocked) return;
    mIOBlocked = block;
    if (!block) {
        mActionQ->Enable(true);
        return;
    }
    mGasButton = 0.0f;
    ClearInput();
    mActionQ->Enable(false);
}

InputDevice* AIVehicleHuman::GetPortDevice() const
{
    return mActionQ->GetPort() >= 0 ? GetIOModule()->GetDevice(mActionQ->GetPort()) : nullptr;
}

float AIVehicleHuman::Speed() const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? vehicle->GetSpeed() : 0.0f;
}

bool AIVehicleHuman::Staging() const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->IsStaging() != 0;
}

unsigned long AIVehicleHuman::ConfigOfPlayer() const
{
    const ISimable* owner = GetIOwner();
    const IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    const PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    return settings != nullptr ? settings->Config : static_cast<unsigned long>(CC_CONFIG_WIIMOTE_1);
}

bool AIVehicleHuman::NOSOptionSet() const
{
    const ISimable* owner = GetIOwner();
    const IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    int on = 0;
    return player != nullptr && DALManager::Get().GetInt(kDataNOSOption, on, player->GetSettingsIndex()) && on != 0;
}

void AIVehicleHuman::FetchInput()
{
    const Attrib::Gen::controller controller = mActionQ->GetControllerAttrib();
    const float threshold = (controller.IsValid() ? controller.SteeringThreshold() : 0.0f) / 90.0f;
    const bool stickSteered = mSteerLeft > threshold || mSteerRight > threshold;

    if (mIOBlocked) {
        mActionQ->Flush();
        return;
    }
    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->GetForceStop() != 0) {
        ClearInput();
        SetControlBrake(1.0f);
        return;
    }
    ISimable* owner = GetIOwner();
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    if (settings == nullptr) {
        mActionQ->SetPort(-1);
        if (mQueueConfig != 0) mActionQ->SetConfig(0, "AIVehicleHuman");
        mQueueConfig = 0;
        return;
    }
    mActionQ->SetPort(player->GetControllerPort());
    const bool drag = GRaceStatus::IsDragRace();
    InputDevice* device = GetPortDevice();
    const bool motionPlus = device != nullptr && device->HasMPLSAndNunchuckPlugged();
    const bool wheelAttached = settings->Config == CC_CONFIG_WIIMOTE_WHEEL;
    const unsigned long config =
        motionPlus ? kMotionPlusConfig : settings->GetControllerAttribs(drag ? CA_DRAG : CA_DRIVING, wheelAttached);
    // A new configuration rebuilds the queue's mappings: only on a change.
    if (config != mQueueConfig) {
        mActionQ->SetConfig(config, "AIVehicleHuman");
        mQueueConfig = config;
    }
    if (mActionQ->IsEnabled() != Sim::IsInputEnabled()) mActionQ->Enable(Sim::IsInputEnabled());

    const bool dragRemoteAlone = drag && settings->Config == CC_CONFIG_WIIMOTE_1;
    const bool aiControlled = bAiControl;
    const bool cameraFree = true;
    bool powerslideNOS = GetControlPowerslideNOS();
    bool warpSpeedNOS = GetControlWarpSpeedNOS();

    if (mITransmission == nullptr) return;
    const GRacerInfo* racer = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(owner) : nullptr;
    const bool engineDead = racer != nullptr && (racer->IsFinishReason(kFinishReason_EngineBlown) ||
                                                 racer->IsFinishReason(kFinishReason_Totaled));
    if (engineDead) {
        mGasButton = mBrakeButton = 0.0f;
        if (mIEngine != nullptr) mIEngine->DisengagePowerslideNOS();
    }
    if (racer != nullptr && racer->IsFinishReason(kFinishReason_CrossedFinish)) mBrakeButton = 1.0f;

    const float speedFactor = std::min(std::fabs(Speed()) / 100.0f, 1.0f);
    const float steerScale = drag ? DragRacingScale : 1.0f;
    int shiftRequest = 0;
    while (ActionData* action = mActionQ->GetAction()) {
        const ActionData copy = *action;
        mActionQ->PopAction();
        HandleAction(copy, steerScale, stickSteered, engineDead, dragRemoteAlone, cameraFree, shiftRequest,
                     powerslideNOS, warpSpeedNOS);
    }

    if (mStagingBrake != 0.0f && !Staging()) {
        mBrakeButton = mStagingBrake;
        mStagingBrake = 0.0f;
    }
    if (TimeToWaitBeforeAction < 0.0f && RequestedAction != eDragAction_None) RunDragAction(powerslideNOS);

    const bool powersliding = mISuspension != nullptr && mISuspension->IsPowersliding();
    if (mPowerslideBrakeOn) {
        if (powersliding) mBrakeButton = 0.0f;
        if (!powersliding && std::fabs(Speed()) < 2.23515f) {
            mPowerslideBrakeOn = false;
            mPowerslideRecoverBrakeInputDelay = kPowerslideRecoverDelay;
        } else if (!powersliding) {
            mBrakeButton = 1.0f;
        }
    }
    if (mInitiatePowerslideBoost) {
        mInitiatePowerslideBoost = false;
        powerslideNOS = true;
    }
    mOverSteer = mOverSteering ? speedFactor + 0.5f * (1.0f - speedFactor) : 0.0f;
    if (aiControlled) return;

    if (!GetControlPowerslideNOS() && powerslideNOS && !mIsPowerslideNosActivated) {
        mIsPowerslideNosActivated = true;
        RaceFlow::Post<EPlayerTriggeredNOS>(owner->GetInstanceHandle());
        SetControlPowerslideNOS(true);
    } else if (mIsPowerslideNosActivated) {
        // A boost request lasts one fetch.
        mIsPowerslideNosActivated = false;
        SetControlPowerslideNOS(false);
    } else if (!GetControlWarpSpeedNOS() && warpSpeedNOS) {
        mIsWarpSpeedNosActivated = true;
        RaceFlow::Post<EPlayerTriggeredNOS>(owner->GetInstanceHandle());
        SetControlWarpSpeedNOS(true);
    }
    if (mIsNosActivated && mIEngine != nullptr && mIEngine->GetNOSCapacity() <= 0.0f) {
        mIsNosActivated = false;
        SetControlNOS(false);
    }
    if (mIsWarpSpeedNosActivated && mIEngine != nullptr && mIEngine->GetWarpSpeedNOSCapacity() <= 0.0f) {
        mIsWarpSpeedNosActivated = false;
        SetControlWarpSpeedNOS(false);
    }

    float d = mSteerRight - mSteerLeft;
    SetControlOverSteer(mOverSteerRight + (d > 0.0f ? mOverSteer : -mOverSteer) - mOverSteerLeft);
    if (!IsDragSteering()) d = DoWheelInputVelocityTrick(d);
    SetSteering(d);
    SetPowerslideSteering();

    float gas = mGasButton;
    float brake = mBrakeButton;
    if (GetControlWarpSpeedNOS()) {
        gas = 1.0f;
        brake = 0.0f;
    }
    if (Staging()) gas = 0.0f;
    SetControlGas(gas);
    SetControlBrake(brake);
    SetControlManualBrake(brake > 0.0f);
    DoShifting(shiftRequest);

    ISteeringWheel* wheel = player->GetSteeringDevice();
    if (wheel != nullptr && wheel->IsConnected()) {
        DoAutoReverse(gas, brake);
        if (IsAutomaticShift()) DoAutoBraking(GetControlGas(), GetControlBrake());
    } else {
        DoAutoBraking(gas, brake);
    }
    SetControlSteering(powersliding ? GetPowerslideSteering() : GetSteering());
    if (GetControlHandBrake() > 0.0f) SetControlGas(0.0f);
}

void AIVehicleHuman::CountFirstInput(float data)
{
    if (data <= 0.01f || mGasInputUsedSinceStart) return;
    mGasInputUsedSinceStart = true;
    mGaveHeadStart = mTimeSinceStartWithoutGasInput > 10.0f;
}

void AIVehicleHuman::SteerHalf(float data, float steerScale, bool right)
{
    if (IsDragSteering()) return;
    if (data > 0.01f) {
        mIsSteering = true;
    } else {
        mIsSteering = false;
        mSteerModifierTime = mSteerModifier = 0.0f;
    }
    float value = FetchInput_CompensateAnalogUpDownSteering(data) * steerScale;
    const Attrib::Gen::controller controller = mActionQ->GetControllerAttrib();
    if (controller.IsValid() && controller.UseSteeringCurve() && controller.Num_SteeringCurve() > 0) {
        // The curve's points spread evenly over 0..1, read by straight lines between them.
        const unsigned int n = controller.Num_SteeringCurve();
        const float at = std::clamp(value, 0.0f, 1.0f) * static_cast<float>(n - 1);
        const unsigned int i = std::min(static_cast<unsigned int>(at), n - 1);
        const unsigned int j = std::min(i + 1, n - 1);
        value = controller.SteeringCurve(i) + (at - static_cast<float>(i)) * (controller.SteeringCurve(j) - controller.SteeringCurve(i));
    }
    (right ? mSteerRightInputValue : mSteerLeftInputValue) = value;
    (right ? mSteerRight : mSteerLeft) = value;
}

void AIVehicleHuman::HandleAction(const ActionData& action, float steerScale, bool stickSteered, bool engineDead,
                                  bool dragRemoteAlone, bool cameraFree, int& shiftRequest, bool& powerslideNOS,
                                  bool& warpSpeedNOS)
{
    const float data = action.data;
    const bool drag = GRaceStatus::IsDragRace();
    ISimable* owner = GetIOwner();
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    (void)warpSpeedNOS;
    switch (action.id) {
    case GAMEACTION_STEERLEFT: SteerHalf(data, steerScale, false); break;
    case GAMEACTION_STEERRIGHT: SteerHalf(data, steerScale, true); break;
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
        if (data == 1.0f) mPowerslideRecoverBrakeInputDelay = 0.0f;
        if (drag && mITransmission != nullptr && mITransmission->GetGear() == G_REVERSE && Speed() >= -0.01f)
            GoToGear(G_FIRST);
        if (data < 0.01f && mIEngine != nullptr && mIEngine->IsPowerslideNOSEngaged()) {
            mIEngine->DisengagePowerslideNOS();
            if (mISuspension != nullptr) mISuspension->StopPowerslide();
        }
        break;
    case GAMEACTION_BRAKE:
        if (Staging()) {
            mStagingBrake = data;
            break;
        }
        if (stickSteered && data > 0.1f) mInitiatePowerslide = true;
        mBrakeButton = ConfigOfPlayer() == CC_CONFIG_WIIMOTE_WHEEL ? data : data > 0.25f ? 1.0f : data * kBrakeScale;
        CountFirstInput(data);
        if (data > 0.7f && mGasButton <= 0.0f) {
            SetControlPowerslideDisengageNOS(true);
            if (mIEngine != nullptr) mIEngine->DisengagePowerslideNOS();
            if (mISuspension != nullptr) mISuspension->StopPowerslide();
        }
        mPowerslideBrakeOn = mBrakeButton == 1.0f;
        SetControlPowerslideBrake(mPowerslideBrakeOn);
        if (data < 0.25f) mPowerslideRecoverBrakeInputDelay = 0.0f;
        if (drag && Speed() <= 0.01f) GoToGear(G_REVERSE);
        break;
    case GAMEACTION_HANDBRAKE:
        if (!bAiControl) SetControlHandBrake(data > 0.0f ? data : 0.0f);
        break;
    case GAMEACTION_CLUTCH:
        mClutchButton = data;
        SetControlClutch(data);
        break;
    case GAMEACTION_SHIFTUP:
    case GAMEACTION_SHIFTDOWN: {
        if (data <= 0.01f || engineDead) break;
        const bool up = action.id == GAMEACTION_SHIFTUP;
        if (dragRemoteAlone) {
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
        if (drag && (engineDead || mITransmission == nullptr ||
                     mITransmission->GetGear() != mITransmission->GetTopGear()))
            break;
        if (dragRemoteAlone) {
            if (mTimeSinceGearChange <= MinTimeBetweenGearAndLaneTransitions) break;
            mTimeSinceGearChange = 0.0f;
            RequestedAction = eDragAction_Nitro;
            TimeToWaitBeforeAction = MinTimeBeforeAction;
            break;
        }
        if (Staging() || mIEngine == nullptr || mIEngine->GetPowerslideNOSCapacity() < 0.04f) break;
        if (NOSOptionSet() && data > 0.1f) {
            powerslideNOS = true;
            if (mIEngine->GetNOSCapacity() <= 0.0f)
                zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::Hash::audio_pickup::key_nitro_use_fail, owner);
        }
        break;
    case GAMEACTION_CHRONOVEL: {
        int on = 0;
        if (!bAiControl && cameraFree && player != nullptr &&
            DALManager::Get().GetInt(kDataChronovelOption, on, player->GetSettingsIndex()) && on != 0)
            player->ToggleChronovel();
        break;
    }
    case GAMEACTION_RESET:
        if (!bAiControl && !Staging() && cameraFree && Speed() <= kMaxResetSpeed) {
            if (IResetable* resetable = UCOM::QueryInterface<IResetable>(owner)) resetable->ResetVehicle(true, 0.0f);
        }
        break;
    case CAMERAACTION_CHANGE:
        if (player != nullptr && player->GetSettings() != nullptr) player->GetSettings()->ScrollDriveCam(1);
        break;
    case CAMERAACTION_LOOKBACK: mLookBackButton = data; break;
    case CAMERAACTION_PULLBACK: mPullBackButton = mPullBackButton > 0.0f ? 0.0f : data; break;
    case CAMERAACTION_ANALOG_LOOK_LEFT: mAnalogLookLeft = data; break;
    case CAMERAACTION_ANALOG_LOOK_RIGHT: mAnalogLookRight = data; break;
    case CAMERAACTION_ANALOG_LOOK_FORWARD: mAnalogLookForward = data; break;
    case CAMERAACTION_ANALOG_LOOK_BACK: mAnalogLookBack = data; break;
    default: break;
    }
}
