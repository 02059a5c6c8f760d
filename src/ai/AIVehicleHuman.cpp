// The player's driver: construction, the input fetch and the handling of
// each action.
#include "ai/AIVehicleHuman.h"

#include <algorithm>
#include <cmath>

#include "core/memory/MemoryOperators.h"
#include "core/tune/AverageWindow.h"
#include "database/DALManager.h"
#include "camera/CameraAI.h"
#include "camera/CameraMover.h"
#include "database/PlayerSettings.h"
#include "devlink/ScreenPrintf.h"
#include "frontend/FrontendServices.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GRaceStatus.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "platform/input/GameDevice.h"
#include "platform/input/ISteeringWheel.h"
#include "platform/input/KeyboardManager.h"
#include "main/Startup.h"
#include "render/View.h"
#include "sim/interfaces/INIS.h"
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
// The fixed action configuration of a MotionPlus remote.
constexpr unsigned long kMotionPlusConfig = 0x820B5B;

// Callback for the keys registered in the constructor. It stores the scheme number it is
// registered with, and its result is true for every number, without a range check.
bool SetControlScheme(int scheme)
{
    Tweak_Menu_Control_Scheme = scheme;
    return true;
}

struct ControlSchemeKey {
    KeyboardManager::eKey key;
    const char* desc;
    int scheme;
};
// Each scheme is one less than the digit on its key, so key 4 passes 3 to SetControlScheme.
constexpr ControlSchemeKey kControlSchemeKeys[] = {
    {KeyboardManager::eKey_1, "Set Control Scheme to Wiimote 1", 0},
    {KeyboardManager::eKey_2, "Set Control Scheme to Wiimote 2", 1},
    {KeyboardManager::eKey_3, "Set Control Scheme to Wheel", 2},
    {KeyboardManager::eKey_4, "Set Control Scheme to Nunchuck", 3},
    {KeyboardManager::eKey_5, "Set Control Scheme to Classic Controller", 4},
    {KeyboardManager::eKey_6, "Set Control Scheme to Gamecube Controller", 5},
};

}  // namespace

AIVehicleHuman::AIVehicleHuman(const BehaviorParams& bp)
    : AIVehicleRacecar(bp), IHumanAI(InterfaceHost(bp, this)), IInputPlayer(InterfaceHost(bp, this))
{
    // The queue starts on port -1, which GetPortDevice treats as having no device. FetchInput
    // gives it the player's real port once the player's settings can be reached.
    mActionQ = new (kMemCategory_AI, "ActionQueue", 0) ActionQueue(-1, 0, "AIVehicleHuman", true);
    // The AI starts at the wheel only when the front end is skipped and the second switch is set
    // too.
    bAiControl = SkipFE != 0 && SkipFEAIControlPlayerCar;
    SetAvoidableRadius(10.0f);
    MakeAIAvoidable(true);
    for (const ControlSchemeKey& entry : kControlSchemeKeys)
        KeyboardManager::AddFunctionWith1Param(entry.key, entry.desc, SetControlScheme, entry.scheme,
                                               KeyboardManager::eKeyboardMode_Gameplay);
}

AIVehicleHuman::~AIVehicleHuman()
{
    // The driver owns the queue and both windows. A window is null while its smoothing time is 0,
    // and deleting null does nothing.
    delete mActionQ;
    delete mSteering;
    delete mPowerslideSteering;
}

// Positive values steer right. With a window the value joins the average under the current
// simulation time; without one it is stored raw, and GetSteering makes the same choice when
// reading.
void AIVehicleHuman::SetSteering(float value)
{
    if (mSteering != nullptr) mSteering->Record(value, Sim::GetTime());
    else mSteeringNoSmooth = value;
}

// Takes its sample from GetSteering, so powerslide steering is smoothed a second time on top of
// the normal average. SetSteering must therefore run first in a fetch, or this records the
// steering of the fetch before.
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
    // An exact comparison is enough because last is a copy of the time used before. An unchanged
    // time keeps the window and its collected samples.
    if (time == last) return;
    delete window;
    // The pointer is passed by reference, so this replaces the member itself. Null tells the
    // getters and setters to use the raw value.
    window = time > 0.0f ? new (kMemCategory_Input, "AverageWindow", 0) AverageWindow(time, 60.0f) : nullptr;
    // Clearing the raw value keeps an old steer from coming back when smoothing is switched off.
    raw = 0.0f;
    last = time;
}

}  // namespace

void AIVehicleHuman::UpdateSmoothing()
{
    const Attrib::Gen::controller controller = mActionQ->GetControllerAttrib();
    // Without valid attributes the present windows stay, so a queue that has no configuration for
    // a while does not lose the smoothing.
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
    SetControlPowerslideBrake(false);
    mTimeSinceAttemptedLaneChange = mTimeSinceLaneChange = mTimeSinceGearChange = 0.0f;
    mPowerslideRecoverBrakeInputDelay = 0.0f;
    // The wheel's twist thresholds move while driving, so a reset puts them back to their starting
    // values.
    mCurrentWheelResetValue = gMinChangeLaneResetAmountWheel;
    mCurrentWheelSetValue = gMinChangeLaneTwistAmountWheel;
    // The averaged and the raw stores are both reset, whichever is in use, so a steer from before
    // the reset cannot turn the car afterwards.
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
    // Actions still waiting would set the buttons again at the next fetch, so they are dropped
    // together with the button values.
    mActionQ->Flush();
    mIsWarpSpeedNosActivated = false;
}

void AIVehicleHuman::BlockInput(bool block)
{
    // Only a change of state does work. Blocking twice needs a single unblock, because calls are
    // not counted.
    if (block == mIOBlocked) return;
    mIOBlocked = block;
    if (!block) {
        mActionQ->Enable(true);
        return;
    }
    mGasButton = 0.0f;
    ClearInput();
    // While blocked, FetchInput returns before it matches the queue to the simulation's input
    // switch, so that step cannot enable the queue again.
    mActionQ->Enable(false);
}

InputDevice* AIVehicleHuman::GetPortDevice() const
{
    return mActionQ->GetPort() >= 0 ? GetIOModule()->GetDevice(mActionQ->GetPort()) : nullptr;
}

// Gives 0 without a vehicle, so speed checks treat a missing car as standing still. Callers allow
// for a negative speed: FetchInput takes the absolute value before scaling by it.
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

// Any missing link from owner to settings falls back to the plain remote, which makes HandleBrake
// use the pedal scaling for controllers without a wheel.
unsigned long AIVehicleHuman::ConfigOfPlayer() const
{
    const ISimable* owner = GetIOwner();
    const IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    const PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    return settings != nullptr ? settings->Config : CC_CONFIG_WIIMOTE_1;
}

// The option counts as set only if there is a player, the lookup succeeds and the stored number is
// not zero. A failed lookup reads as off.
bool AIVehicleHuman::NOSOptionSet() const
{
    const ISimable* owner = GetIOwner();
    const IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    int on = 0;
    return player != nullptr && DALManager::Get().GetInt(kDataNOSOption, on, player->GetSettingsIndex()) && on != 0;
}

bool AIVehicleHuman::ApplyControllerType(PlayerSettings& settings, InputDevice* device, int port)
{
    // Without a front end the settings keep the configuration they have.
    if (FEManager::mInstance == nullptr) return settings.Config == CC_CONFIG_WIIMOTE_1;
    const eControllerType kind = FEManager::mInstance->GetPlayerControllerConfig(port);
    settings.Config = PlayerSettings::ConfigOfControllerKind(kind);
    const bool wheel = kind == eFE_CC_RIZORIRERA_WIIMOTE_WHEEL;
    // The device is touched only when its mode differs from the one chosen in the front end.
    if (device != nullptr && device->IsWheelStyleActive() != wheel) device->SetWheelStyleActive(wheel);
    return kind == eFE_CC_RIZORIRERA_WIIMOTE;
}

// True only while the first player's view uses the normal driving camera and no cinematic moment
// runs. A missing view or mover gives false, but a missing director gives true. HandleAction needs
// this for slow motion and for putting the car back on the road.
bool AIVehicleHuman::CameraFree() const
{
    View* view = View::Get(View::PLAYER1);
    const CameraMover* mover = view != nullptr ? view->GetGameCameraMover() : nullptr;
    if (mover == nullptr || mover->GetType() != CM_DRIVE_CUBIC) return false;
    const CameraAI::Director* director = CameraAI::FindDirector(EVIEW_PLAYER1);
    return director == nullptr || !director->IsCinematicMomement();
}

// One input step. It settles port and configuration, drains the queue through HandleAction into
// the button members, and then turns those members into vehicle controls. Buttons keep their value
// from fetch to fetch until an action or a clear changes them, while shift and boost requests are
// collected in locals for this fetch.
void AIVehicleHuman::FetchInput()
{
    const Attrib::Gen::controller controller = mActionQ->GetControllerAttrib();
    // The threshold is divided by 90 to match the stick's range: a tuning value of 9 compares as
    // 0.1.
    const float threshold = (controller.IsValid() ? controller.SteeringThreshold() : 0.0f) / 90.0f;
    // Read before the queue is drained, so it tells whether the stick was held to a side when this
    // fetch began. HandleBrake uses it to recognise a powerslide.
    const bool stickSteered = mSteerLeft > threshold || mSteerRight > threshold;

    if (mIOBlocked) {
        mActionQ->Flush();
        return;
    }
    // A cinematic that takes the car away from the player.
    if (INIS* nis = INIS::mInstance; nis != nullptr && nis->IsPlaying() && !nis->IsWorldMomement()) {
        ClearInput();
        return;
    }
    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->GetForceStop() != 0) {
        ClearInput();
        // Set after ClearInput, so that the clearing cannot take the full brake away again.
        SetControlBrake(1.0f);
        return;
    }
    ISimable* owner = GetIOwner();
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    // Without settings the queue is detached from its port and given configuration 0. Storing 0 in
    // mQueueConfig avoids repeating that at each fetch and forces a rebuild once a real
    // configuration is found.
    if (settings == nullptr) {
        mActionQ->SetPort(-1);
        if (mQueueConfig != 0) mActionQ->SetConfig(0, "AIVehicleHuman");
        mQueueConfig = 0;
        return;
    }
    const int port = player->GetControllerPort();
    // The port has to be set first, because GetPortDevice reads it back from the queue.
    mActionQ->SetPort(port);
    InputDevice* device = GetPortDevice();
    // This writes settings->Config, so it must come before the wheel check and the configuration
    // lookup below.
    const bool remoteAlone = ApplyControllerType(*settings, device, port);
    const bool drag = GRaceStatus::IsDragRace();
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

    const bool dragRemoteAlone = drag && remoteAlone;
    // Fetched again because the new port or configuration may have brought other attributes than
    // those read at the top.
    const Attrib::Gen::controller tuning = mActionQ->GetControllerAttrib();
    if (device != nullptr && tuning.IsValid()) {
        device->mDoubleTabThreshold = tuning.DoubleTapThreshold();
        device->mInvertedMaxAngle = tuning.InvertedMaxAngle();
        device->mGCVibrationModifer = tuning.GCVibrationModifier();
    }
    const bool aiControlled = bAiControl;
    const bool cameraFree = CameraFree();
    // Both requests start from the control's present state, so a boost already running does not
    // look like a new one below.
    bool powerslideNOS = GetControlPowerslideNOS();
    bool warpSpeedNOS = GetControlWarpSpeedNOS();

    // Without a transmission the fetch ends here and the actions stay queued.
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
        // The action is copied before it is popped, since the pointer refers to the queue's own
        // entry.
        const ActionData copy = *action;
        mActionQ->PopAction();
        const ActionContext context{steerScale, stickSteered, engineDead, dragRemoteAlone, cameraFree, motionPlus};
        HandleAction(copy, context, shiftRequest, powerslideNOS, warpSpeedNOS);
    }

    // A brake held during staging was put aside by HandleBrake. It becomes the real brake on the
    // first fetch after staging ends.
    if (mStagingBrake != 0.0f && !Staging()) {
        mBrakeButton = mStagingBrake;
        mStagingBrake = 0.0f;
    }
    // A delayed drag-race request from HandleAction runs only once its waiting time has dropped
    // below zero.
    if (TimeToWaitBeforeAction < 0.0f && RequestedAction != eDragAction_None) RunDragAction(powerslideNOS);

    const bool powersliding = mISuspension != nullptr && mISuspension->IsPowersliding();
    // A full brake press keeps this control on. During the slide the brake is released so the car
    // can drift; outside a slide it is held at full. Below the speed limit, with no brake
    // powerslide going on, the control ends and the recovery delay starts.
    if (GetControlPowerslideBrake()) {
        if (powersliding) mBrakeButton = 0.0f;
        const bool brakePowerslide = mISuspension != nullptr && mISuspension->IsDoingBrakePowerslide();
        if (!brakePowerslide && Speed() < 2.23515f) {
            SetControlPowerslideBrake(false);
            mPowerslideRecoverBrakeInputDelay = kPowerslideRecoverDelay;
        } else if (!powersliding) {
            mBrakeButton = 1.0f;
        }
    }
    // InitiatePowerslideBoost sets this flag from outside; clearing it here makes each call count
    // for one fetch.
    if (mInitiatePowerslideBoost) {
        mInitiatePowerslideBoost = false;
        powerslideNOS = true;
    }
    // Oversteer grows from half strength at rest to full strength at a speed of 100: a speed of 50
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    mOverSteer = mOverSteering ? speedFactor + 0.5f * (1.0f - speedFactor) : 0.0f;
    // Under AI control the queue has still been drained and the buttons are up to date, but the
    // control writes below are skipped so they cannot overwrite the AI's driving.
    if (aiControlled) return;

    // The branches exclude each other, so one fetch changes at most one of these boosts. A
    // powerslide boost is switched on here and off again by the next branch at the following
    // fetch.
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
    // This boost runs until its tank is empty; the warp-speed boost below follows the same rule
    // with its own capacity.
    if (mIsNosActivated && mIEngine != nullptr && mIEngine->GetNOSCapacity() <= 0.0f) {
        mIsNosActivated = false;
        SetControlNOS(false);
    }
    if (mIsWarpSpeedNosActivated && mIEngine != nullptr) {
        ScreenPrintf(0, 0, "WarpSpeed NOS Capacity: %f", mIEngine->GetWarpSpeedNOSCapacity());
        if (mIEngine->GetWarpSpeedNOSCapacity() <= 0.0f) {
            mIsWarpSpeedNosActivated = false;
            SetControlWarpSpeedNOS(false);
        }
    }

    // Positive means right. The oversteer amount takes the sign of d, and a d of exactly 0 counts
    // as left.
    float d = mSteerRight - mSteerLeft;
    SetControlOverSteer(mOverSteerRight + (d > 0.0f ? mOverSteer : -mOverSteer) - mOverSteerLeft);
    // The controller corrections work on the raw difference and must come before SetSteering, so
    // that the average is built from corrected values.
    if (!IsDragSteering()) d = DoWheelInputVelocityTrick(d);
    if (motionPlus) d = DoMPLSHandbrakePowerslideInput(d);
    SetSteering(d);
    SetPowerslideSteering();

    float gas = mGasButton;
    float brake = mBrakeButton;
    // Only the local copies change, so the player's own pedal values apply again as soon as the
    // boost ends.
    if (GetControlWarpSpeedNOS()) {
        gas = 1.0f;
        brake = 0.0f;
    }
    // Comes after the warp-speed case, so a staging car gets no gas even during that boost.
    if (Staging()) gas = 0.0f;
    SetControlGas(gas);
    SetControlBrake(brake);
    SetControlManualBrake(brake > 0.0f);
    DoShifting(shiftRequest);

    ISteeringWheel* wheel = player->GetSteeringDevice();
    if (wheel != nullptr && wheel->IsConnected()) {
        DoAutoReverse(gas, brake);
        // The controls are read back because DoAutoReverse may have changed gas and brake.
        if (IsAutomaticShift()) DoAutoBraking(GetControlGas(), GetControlBrake());
    } else {
        DoAutoBraking(gas, brake);
    }
    SetControlSteering(powersliding ? GetPowerslideSteering() : GetSteering());
    // Kept last so that the handbrake also cuts gas set by the assists above.
    if (GetControlHandBrake() > 0.0f) SetControlGas(0.0f);
}

// Gas and brake both report here, and the first value above 0.01 ends the waiting for good. A
// first press after 12 seconds marks a head start, one after 8 seconds does not.
void AIVehicleHuman::CountFirstInput(float data)
{
    if (data <= 0.01f || mGasInputUsedSinceStart) return;
    mGasInputUsedSinceStart = true;
    mGaveHeadStart = mTimeSinceStartWithoutGasInput > 10.0f;
}

