// The console controller device: one class for the remote (with nunchuk,
// classic controller and MotionPlus), the GameCube pad and the wheel slots,
// filling one table of 137 named scalars; it also drives the rumble motor
// and implements the force-feedback interface.
#pragma once

#include "core/umath/UMathTypes.h"
#include "host/input/PAD.h"
#include "host/input/WPAD.h"
#include "platform/input/IFeedback.h"
#include "platform/input/InputDevice.h"

// Samples of the remotes and GameCube pads are held once for the whole class, and each device
// object turns the ones it is handed into its own array of floats, with the previous values beside
// the current ones. The private fetch methods take a raw sample and a time step; smoothing, tilt,
// double taps, gestures and MotionPlus are separate steps working on member state. Rumble
// requests, collision reports and the per-channel motor calls meet in the same object, so polling
// and force feedback share its timers and flags.
class SteeringWheelDevice;

// Rumble is allowed at all (the players' force feedback reads it).
extern bool bRumbleEnabled;

// Controller kinds by what is plugged into the remote.
enum eControllerTypeMask {
    // These are codes to compare whole, although they look like bit sets: 7 contains all the bits
    // of 3 and of 5, and 11 contains those of 3, so a test such as (mask & 3) == 3 would also
    // accept MotionPlus kinds without a nunchuk.
    CTM_WII_REMOTE = 1,
    CTM_WII_NUNCHUCK = 3,
    CTM_WII_CLASSIC = 5,
    CTM_WII_MPLS = 7,
    CTM_WII_MPLS_NUNCHUCK = 9,
    CTM_WII_MPLS_CLASSIC = 11,
};

// Debug settings read by the controller device.
extern int Tweak_Menu_Control_Scheme;   // 5: GameCube scheme, remotes are not read (default 6)
extern bool ForceControllerConnected;   // remote devices always report connected

// Registers the remote library's allocator and starts the pad and remote libraries (once).
void WiiLowLevelControllerInit();
// This pair has the shape of the remote library's allocator callbacks, so both signatures must
// stay as they are, and a block from the first goes back through the second.
void* WPADAlloc_ZYL(u32 size);
BOOL WPADFree_ZYL(void* block);

class GameDevice : public InputDevice, public IFeedback {
public:
    // Sizes mDeviceSlots, so its indexes run from 0 to 11.
    static constexpr int kNumSlots = 12;
    // One more than the 137 table rows, the same size as device_infos with its end row. The three
    // per-scalar arrays use it, so it must grow along with the table.
    static constexpr int kMaxScalars = 138;
    // One for each kDoubleTab row of the scalar table: six on the remote, four on the classic
    // controller and four on the GameCube pad.
    static constexpr int kNumDoubleTaps = 14;

    enum eDeviceState {
        kDeviceState_Idle = 0,
        kDeviceState_MovingLeft = 1,
        kDeviceState_MovingRight = 2,
        kDeviceState_MovingUp = 3,
        kDeviceState_MovingDown = 4,
    };

    // The factory's constructor: the device of a slot, null for slot 3 and 12 on.
    static InputDevice* Construct(int slot);

    // The four flags are all bool and the two indexes both int, so swapped arguments still
    // compile; check the order at each call.
    GameDevice(int deviceIndex, int slotIndex, bool bWiiController, bool bGCController, bool bWheel,
               bool bUpdateControllers);
    ~GameDevice() override;

    bool IsConnected() override;
    bool IsWheel() override;
    void Initialize() override;
    void PollDevice() override;
    // Loops over the scalars must stop at this count, not at kMaxScalars, which is only the
    // capacity.
    int GetNumDeviceScalar() override { return mNumScalars; }
    bool IsWheelStyleActive() override { return mIsWheelStyleActivate; }
    void SetWheelStyleActive(bool active) override { mIsWheelStyleActivate = active; }
    void StartVibration() override;
    void StartVibration(float duration) override;
    void Rumble(float strength) override;
    void Rumble(float strength, float duration) override;
    void RumbleFadeout(float strength, float duration, float fadeout) override;
    void StopVibration() override;
    void StartRumbleMotor(int channel) override;
    void StopRumbleMotor(int channel) override;
    // Reports mShouldRumble, not the separate mRumble flag.
    bool IsRumbling() override { return mShouldRumble; }
    float GetRumbleMSPerInterval() override;
    // The conversion to IFeedback* may move the pointer to that base's part of the object, so
    // going back to GameDevice needs a static_cast, never a reinterpret_cast.
    IFeedback* GetInterfaces() override { return this; }
    ISteeringWheel* GetSecondaryDevice() override;
    bool GetBatteryLife(float* level) const override;
    bool IsBatteryLow() const override;
    int GetControllerTypeMask() override;
    void SetPointingRatio(int ratio) override;
    int GetPointingDefaultRatio() override { return 70; }
    int GetPointingCurrentRatio() override { return mCurrentPointingRatio; }
    void SetPointingRollRatio(int ratio) override;
    int GetPointingRollDefaultRatio() override { return 99; }
    int GetPointingRollCurrentRatio() override { return mCurrentCursorRollRatio; }
    bool IsPointingPositionValid() override;
    bool IsWiimotePointingPositionValid() override;
    // This and the next three getters return the stored values without any check; validity is a
    // separate question, put to IsPointingPositionValid.
    float GetPointingPositionX() override { return mCurrentPointingValue[0]; }
    float GetPointingPositionY() override { return mCurrentPointingValue[1]; }
    float GetPointingDistance() override { return mCurrentPointingValue[2]; }
    float GetPointingRoll() override { return mCurrentCursorRoll; }
    float GetWiimoteZAcc(int controller) override;
    float GetNGCAbsStickY(int controller) override;
    float GetNunchuckAbsStickY(int controller) override;
    float GetClassicAbsStickY(int controller) override;
    void EnableDPD() override;
    void DisableDPD() override;
    bool IsDPDEnable() override { return mDPDEnabled; }
    bool HasMPLSPlugged() override;
    bool HasMPLSAndNunchuckPlugged() override;
    bool GetMPLSPowerslideGesture() override { return mMPLSPowerslideGesture; }
    // The powerslide angle is the pitch; yaw and roll are kept beside it but not returned here.
    float GetMPLSPowerslideAngle() override { return mMPLSPitchAngle; }
    void EnableGCDPD() override { mAllowGCDPD = true; }
    void DisableGCDPD() override { mAllowGCDPD = false; }
    void EnableCCDPD() override { mAllowCCDPD = true; }
    void DisableCCDPD() override { mAllowCCDPD = false; }

    // Force feedback: the remote uses the collision rumble only.
    void PauseEffects() override;
    // Only lifts the flag; it starts no motor and brings back no earlier rumble.
    void ResumeEffects() override { mEffectsEnabled = true; }
    void ResetEffects() override;
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void UpdateRoadNoise(bool, const SimSurface&, float) override {}
    void UpdateTireSkid(bool, const SimSurface&, float) override {}
    void UpdateTireSlip(bool, const SimSurface&, float) override {}
    void UpdateRPM(float, float, float) override {}
    void UpdateShiftPotential(ShiftPotential) override {}
    void UpdateNOS(bool, float) override {}
    void UpdateEngineBlown(bool) override {}
    void UpdateShifting(bool) override {}
    void UpdateSteering(float steering) override { mLastSteering = steering; }
    void UpdateDrifting(float) {}
    void ReportCollision(const Sim::Collision::Info& info, bool isA) override;
    // Static, so it sees neither mEffectsEnabled nor the rumble timers; any check on those has to
    // be made by an instance method.
    static float CollisionStrength(unsigned int type, float v, float d, float e, const UMath::Vector3& ownRec,
                                   const UMath::Vector3& otherRec, bool otherIsVehicle);
    void CollisionRumble(float strength);

    // Class-wide state.
    static GameDevice* mDeviceSlots[kNumSlots];
    // Shared by all devices and indexed by channel, so a new read replaces the sample for every
    // object that looks at that channel.
    static KPADStatus mWiiStatus[WPAD_MAX_CONTROLLERS];
    static PADStatus mGCStatus[PAD_MAX_CONTROLLERS];
    static int mCount;
    static bool WiiControllersInitialized;

    bool mConnected;
    u32 mTicker;
    float mPrev_ncacc[3];
    float mPrev_rcacc[3];
    // Two sources by four directions, matching the left, right, front and back tilt rows that the
    // table has for both the nunchuk and the remote.
    float mTilts[2][4];
    float mRumbleTime;
    float mRumbleFadeoutTime;
    float mContinuousRumbleTime;
    float mRumbleLockoutTime;
    bool mRumble;
    bool mEffectsEnabled;
    bool mNeedInfo;
    bool mHaveInfo;
    WPADInfo mInfo;
    bool mIsWheelStyleActivate;
    // This array and the two after it run in parallel: one index means the same scalar in all
    // three.
    DeviceScalar fPS2DeviceScalars[kMaxScalars];
    float fPS2PrevValues[kMaxScalars];
    float fPS2CurrentValues[kMaxScalars];
    int mNumScalars;
    float mLastSteering;
    float mSteerBuzz;
    bool mWiiController;
    bool mGCController;
    bool mWheel;
    bool mUpdateControllers;
    s64 mUpdateInfoTime;
    SteeringWheelDevice* mWheelDevice;
    int iNextBufferIndex;
    // Two samples per axis, so an index into these arrays may only be 0 or 1.
    float fAccelerationX[2];
    float fAccelerationY[2];
    float fAccelerationZ[2];
    float values[2];
    eDeviceState mDeviceState;
    int iTicksToNextMove;
    bool mDPDEnabled;
    // Same layout as mCurrentPointingValue: x, y, then distance.
    float mLastPointingValue[3];
    float mCurrentPointingValue[3];
    int mCurrentPointingRatio;
    float mLastCursorRoll;
    float mCurrentCursorRoll;
    int mCurrentCursorRollRatio;
    // Indexed by double-tap number, 0 to 13, not by scalar index: GDS_RC_DOUBLE_A is 65 and would
    // land far outside.
    float mReleaseTime[kNumDoubleTaps];
    float mCurrentRumbleTime;
    bool mShouldRumble;
    float mRumbleStrength;
    bool mMPLSPowerslideGesture;
    float mMPLSYawAngle;
    float mMPLSPitchAngle;
    float mMPLSRollAngle;
    int mPointingMaxSamples;
    bool mAllowGCDPD;
    bool mAllowCCDPD;
    int m_iNumActiveControllers;
    bool m_bConnectedControllers[20];
    int mDebugIdx;
    int mSlotIndex;

private:
    void ReadGCControllers();
    void ReadWiiControllers();
    bool RegisterController(int index);
    void DeregisterController(int index);
    void FetchWiiValues(const KPADStatus& status, float dt);
    void FetchGCValues(const PADStatus& status, float dt);
    void UpdateDebugKeyboard();
    void AdvanceRumbleClock(float dt);
    void SmoothAcceleration(const KPADVec3D& raw, float* prev, float* out);
    // Takes the smoothed vector, so SmoothAcceleration has to run first for the same sample.
    void UpdateTilt(int which, const float* smoothed, float magnitude);
    float RemoteRoll(const KPADStatus& status);
    float DoubleTap(int index, int slot, bool held);
    void ListenToGesture(const KPADStatus& status, float dt);
    void ProcessMPLSData(const KPADStatus& status);
    void UpdateRumble(int channel, float dt);
    void SetConnected(bool connected);
    void UpdateInfo();
    // The callback gets a channel and a result but no object pointer, so it can reach a device
    // only through class-wide state such as mDeviceSlots.
    static void WPadInfoCB(s32 chan, s32 result);
};
