// The local player's driver: once per input fetch it drains the player's
// action queue into steering, pedals, NOS kinds, gear requests and camera
// buttons, with the corrections each controller needs; on top of that it
// helps the player (automatic braking, reversing and shifting, drag-race
// lane changes, the navigator kept ahead of the car) and can hand the car
// to the AI and back.
#pragma once

#include "ai/AIVehicleRacecar.h"
#include "platform/input/ActionData.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sound/SoundConn.h"

class ActionQueue;
class AverageWindow;
class InputDevice;
struct PlayerSettings;

// Drag-race gesture and timing tuning.
extern float LaneChangeAmount;
extern float MinGearChangeTwistAmount;
extern float gMinChangeLaneTwistAmount;
extern float DragRacingScale;
extern float gMinChangeLaneResetAmount;
extern float gMinChangeLaneTwistAmountWheel;
extern float gMinChangeLaneResetAmountWheel;
extern float MinTimeBetweenLaneTransitions;
extern float MinTimeBetweenGearAndLaneTransitions;
extern float MinTimeBeforeAction;
extern int MinConsecutiveNonLaneChanging;
extern float TimeToAverageWiiMotion;
extern bool Tweak_ManualShift;
extern bool bToggleAiControl;

enum DragActionRequested { eDragAction_ShiftUp = 0, eDragAction_Nitro = 1, eDragAction_None = 2 };

class AIVehicleHuman : public AIVehicleRacecar, public IHumanAI, public IInputPlayer {
public:
    // The brake pedal's scale below full braking on controllers without a wheel.
    static constexpr float kBrakeScale = 2.857143f;
    // The brake stays off this long after a powerslide brake ends (s).
    static constexpr float kPowerslideRecoverDelay = 0.4f;
    // Cars slower than this may be put back on the road by the player (m/s).
    static constexpr float kMaxResetSpeed = 4.4703f;
    // A MotionPlus powerslide never steers more gently than this.
    static constexpr float kMinPowerslideSteer = 0.35f;

    explicit AIVehicleHuman(const BehaviorParams& bp);
    ~AIVehicleHuman() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- IInputPlayer
    void FetchInput() override;
    void ClearInput() override;
    void BlockInput(bool block) override;
    bool IsBlocked() const override { return mIOBlocked; }

    // ---- IInput
    bool IsAutomaticShift() const override;
    void SetForcedLookBack(bool on) override { mForceLookBack = on; }
    float GetAnalogLookForwardBack() const override { return mAnalogLookForward - mAnalogLookBack; }
    float GetAnalogLookLeftRight() const override { return mAnalogLookRight - mAnalogLookLeft; }
    bool IsPullBackButtonPressed() const override { return mPullBackButton > 0.0f; }
    bool IsLookBackButtonPressed() const override { return mLookBackButton > 0.0f || mForceLookBack; }

    // ---- IHumanAI
    bool IsPlayerSteering() const override { return !bAiControl && !IsDragSteering(); }
    bool IsPlayerInitiatingPowerslide() const override { return mInitiatePowerslide; }
    void ClearInitiatePowerslide() override { mInitiatePowerslide = false; }
    void InitiatePowerslideBoost() override { mInitiatePowerslideBoost = true; }
    bool GetAiControl() const override { return bAiControl; }
    void SetAiControl(bool on) override;
    void SetWorldMoment(const UMath::Vector3& position, float radius) override
    {
        vMomentPosition = position;
        fMomentRadius = radius;
    }
    const UMath::Vector3& GetWorldMomentPosition() override { return vMomentPosition; }
    float GetWorldMomentRadius() override { return fMomentRadius; }
    void ClearWorldMoment() override { fMomentRadius = 0.0f; }
    bool GetSirenState() const override { return mSirenState != SIREN_OFF; }

    // ---- racer
    float GetSkill() const override { return 1.0f; }
    float GetBaseSkill() const override { return 1.0f; }
    float GetCatchupCheat() const override { return 0.0f; }
    bool GaveHeadStart() const override { return mGaveHeadStart; }
    void StartRace(DriverStyle style) override;
    using AIVehicle::GetSkill;

    // ---- behaviour and driver steps
    void Reset() override;
    void OnTaskSimulate(float dt) override;
    void Update(float dt) override;
    // A drag racer pushed sideways settles in the lane on the far side of the contact.
    void OnCollision(const Sim::Collision::Info& info) override;

    // ---- assists
    bool GoToGear(int gear);
    // +1 up, -1 down, 0 nothing; neutral is skipped.
    void DoShifting(int request);
    void DoAutoBraking(float gas, float brake);
    void DoAutoReverse(float gas, float brake);
    bool IsDragSteering() const;
    void ChangeDragLanes(bool left);
    // The stick's horizontal value corrected for how far it is pushed up or
    // pulled down (pads, nunchuk and classic controller only).
    float FetchInput_CompensateAnalogUpDownSteering(float x);
    static float CompensateAnalogUpDown(float x, float y);
    // The wheel attachment's turning speed, then the dead zone for every controller.
    float DoWheelInputVelocityTrick(float d);
    // A MotionPlus powerslide steers by the remote's angle, firmly to one side.
    float DoMPLSHandbrakePowerslideInput(float d);
    // The steer of a MotionPlus powerslide to side `dir` from the remote's
    // angle (degrees) and the stick's share `mod`.
    static float MPLSPowerslideSteer(float dir, float angle, float mod);
    // The remote's twist read as lane-change gestures in a drag race.
    void UpdateDragLaneGestures();

    // ---- steering store: averaged over the controller's smoothing time, or raw
    void SetSteering(float value);
    void SetPowerslideSteering();
    float GetSteering() const;
    float GetPowerslideSteering() const;

    ActionQueue* GetActionQueue() const { return mActionQ; }
    float GetOverSteerAmount() const { return mOverSteer; }
    float GetBrakeButton() const { return mBrakeButton; }
    float GetGasButton() const { return mGasButton; }
    DragActionRequested GetRequestedAction() const { return RequestedAction; }
    bool IsPlayerPowersliding() const { return mIsPowersliding; }
    void SetCheatPickUp(int pickUp, float delay)
    {
        mCurrentCheatPickUp = pickUp;
        mCheatPickUpCounter = delay;
        mCheatPickUpUsed = false;
    }

protected:
    // The device of the player's controller port; null without one.
    virtual InputDevice* GetPortDevice() const;
    // What one input fetch knows before it handles the queued actions.
    struct ActionContext {
        float steerScale;
        bool stickSteered;
        bool engineDead;
        bool dragRemoteAlone;
        bool cameraFree;
        bool motionPlus;
    };
    void HandleAction(const ActionData& action, const ActionContext& context, int& shiftRequest,
                      bool& powerslideNOS, bool& warpSpeedNOS);
    void HandleBrake(float data, const ActionContext& context);
    void HandlePickUp(bool press, bool& warpSpeedNOS);
    void SteerHalf(float data, float steerScale, bool right);
    void CountFirstInput(float data);
    void RunDragAction(bool& powerslideNOS);
    bool NOSOptionSet() const;
    void KeepNavigatorAhead();
    void AddWrongWayStylePoints(float dt);
    void UpdateCheatPickUp(float dt);
    // The wheel attachment's twist thresholds follow the twist in steps.
    void FollowWheelThresholds(float twist);
    // The front end's controller kind sets the settings' configuration and
    // the device's wheel mode; true for the remote alone.
    bool ApplyControllerType(PlayerSettings& settings, InputDevice* device, int port);
    bool CameraFree() const;
    // Makes the smoothing windows follow the controller's smoothing times.
    void UpdateSmoothing();
    float Speed() const;
    bool Staging() const;
    bool ShiftingByHand() const { return !IsAutomaticShift(); }
    unsigned long ConfigOfPlayer() const;

    DragActionRequested RequestedAction = eDragAction_None;
    float TimeToWaitBeforeAction = 0.0f;
    bool bAiControl = false;
    UMath::Vector3 vMomentPosition{};
    float fMomentRadius = 0.0f;
    float mNotChangingDirection = 0.0f;
    float mLaneChangeDirection = 0.0f;
    float mTimeSinceAttemptedLaneChange = 0.0f;
    float mTimeSinceLaneChange = 0.0f;
    float mTimeSinceGearChange = 0.0f;
    float mCurrentWheelResetValue = 0.0f;
    float mCurrentWheelSetValue = 0.0f;
    ActionQueue* mActionQ = nullptr;
    float mCurrentInput = 0.0f;
    float mPreviousInput = 0.0f;
    float mSteerRight = 0.0f;
    float mSteerLeft = 0.0f;
    float mOverSteer = 0.0f;
    bool mOverSteering = false;
    float mOverSteerRight = 0.0f;
    float mOverSteerLeft = 0.0f;
    float mGasButton = 0.0f;
    float mBrakeButton = 0.0f;
    float mClutchButton = 0.0f;
    float mLookBackButton = 0.0f;
    float mPullBackButton = 0.0f;
    float mAnalogLookLeft = 0.0f;
    float mAnalogLookForward = 0.0f;
    float mAnalogLookRight = 0.0f;
    float mAnalogLookBack = 0.0f;
    float mLastDt = 0.0f;
    float mTimeSinceStartWithoutGasInput = 0.0f;
    bool mGasInputUsedSinceStart = false;
    bool mGaveHeadStart = false;
    bool mIOBlocked = false;
    bool mForceLookBack = false;
    AverageWindow* mSteering = nullptr;
    AverageWindow* mPowerslideSteering = nullptr;
    float mLastSteeringSmoothTime = 0.0f;
    float mLastPowerslideSteeringSmoothTime = 0.0f;
    float mSteeringNoSmooth = 0.0f;
    float mPowerslideSteeringNoSmooth = 0.0f;
    SirenState mSirenState = SIREN_OFF;
    bool mSirenInit = false;
    bool mIsNosActivated = false;
    bool mIsPowerslideNosActivated = false;
    bool mIsWarpSpeedNosActivated = false;
    bool mInitiatePowerslide = false;
    bool mInitiatePowerslideBoost = false;
    float mPowerslideRecoverBrakeInputDelay = 0.0f;
    int mCurrentCheatPickUp = -1;
    float mCheatPickUpCounter = 0.0f;
    bool mCheatPickUpUsed = false;
    bool mIsReleasePickupAllowed = false;
    float mStagingBrake = 0.0f;
    bool mChangingLanesR = false;
    bool mChangingLanesL = false;
    bool mIsSteering = false;
    float mSteerModifierTime = 0.0f;
    float mSteerModifier = 0.0f;
    float mSteerLeftInputValue = 0.0f;
    float mSteerRightInputValue = 0.0f;
    bool mIsPowersliding = false;
    float mLastValidSteerValue = 0.0f;
    float mPowerslideDir = 0.0f;
    float mLastZAcc = 0.0f;
    unsigned long mQueueConfig = ~0ul;
};
