// The console controller device: reading the remotes and pads, turning their
// state into the scalar table, controller registration, rumble, pointing,
// battery information and the collision rumble.
#include "platform/input/GameDevice.h"

#include <math.h>
#include <string.h>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/tune/Table.h"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "events/SimEventRecords.h"
#include "host/os/OSTime.h"
#include "gameplay/GRaceStatus.h"
#include "platform/MainServices.h"
#include "platform/input/GameDeviceScalars.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/SteeringWheelDevice.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiStrapScreen.h"
#include "sim/interfaces/IGameState.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IStateManager.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/Sim.h"

// Polls one controller channel per device into a table of scalars that run from 0 to 1. PollDevice
// drives it: the device with mUpdateControllers first refreshes the static mWiiStatus and
// mGCStatus, which the other devices read by channel; then the Fetch methods and the wheel fill
// fPS2CurrentValues, and SetConnected and UpdateInfo follow. The Rumble methods only store a
// request, which UpdateRumble, run from the poll, turns into motor switching. ReportCollision
// turns impacts into such requests. Initialize has to run before polling, since mNumScalars is 0
// until then.
bool bRumbleEnabled = true;

// At 5, FetchWiiValues returns before it reads the remote, and the scalars keep their last values.
int Tweak_Menu_Control_Scheme = 6;
// Makes IsConnected answer true for devices that read a remote. mConnected is not touched, so
// UpdateInfo still goes by the real connection.
bool ForceControllerConnected = false;

// The GDS_ numbers index this table and the value tables alike, so the row order must match them.
// The null name in the last row ends the loop in Initialize.
const GameDeviceInfo device_infos[GDS_COUNT + 1] = {
#define GAME_DEVICE_SCALAR_ROW(name, group, type, code) {group, type, #name, code},
    GAME_DEVICE_SCALARS(GAME_DEVICE_SCALAR_ROW)
#undef GAME_DEVICE_SCALAR_ROW
    {0, kJoyAxis, nullptr, 0},
};

GameDevice* GameDevice::mDeviceSlots[GameDevice::kNumSlots];
// Shared by the devices and indexed by channel. Only the device with mUpdateControllers refills
// the two status tables, so a device polled before it works on the state of the previous round.
KPADStatus GameDevice::mWiiStatus[WPAD_MAX_CONTROLLERS];
PADStatus GameDevice::mGCStatus[PAD_MAX_CONTROLLERS];
int GameDevice::mCount = 0;
bool GameDevice::WiiControllersInitialized = false;

class INIS;  // the running cinematic

namespace {

// The first scalars (the nunchuk's stick and tilts) are cleared while a
// connected wheel drives a race.
constexpr int kWheelSilencedScalars = 8;

// No state manager counts as not paused.
bool InputPaused()
{
    Sim::IStateManager* state = UCOM::QueryInterface<Sim::IStateManager>(UTL::Collections::Singleton<IGameState>::mInstance);
    return state != nullptr && state->ShouldPauseInput();
}

InputDevice::Prototype sGameDevicePrototype(UCrc32(stringhash32("GameDevice")), GameDevice::Construct);

constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kQuarterTurn = kPi / 2.0f;
constexpr float kRumbleInterval = 300.0f;        // ms
constexpr float kMaxContinuousRumble = 10000.0f;  // ms
constexpr float kRumbleLockout = 4000.0f;         // ms
constexpr float kTiltThreshold = 0.707f;
// A tilt counter grows by one per poll and counts as held above kTiltHeld, so it takes 101
// unbroken polls. The limit bounds how long a counter needs to turn round when the tilt flips
// straight to the other side.
constexpr float kTiltLimit = 150.0f;
constexpr float kTiltHeld = 100.0f;
// Remotes register under 0 to 3 and pads from 16 up, so both kinds fit in one table and share one
// count.
constexpr int kGCRegistrationBase = 16;
constexpr int kMaxRegisteredControllers = 4;
constexpr float kDivisor = 8.0f;
constexpr float kMultiplier = 40.0f;
constexpr int kNbTicksToNextMove = 15;
constexpr float kSimpleGestureAccelerationThreshold = 1.0f;

// The input is the progress of a fade: 0 at its start gives full strength 1.0, 1 at its end gives
// 0.0.
const float kRumbleFadeoutSpeed[7] = {1.0f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
const Table RumbleFadeoutSpeedTable(kRumbleFadeoutSpeed, 7, 0.0f, 1.0f);

// The device waiting for each remote channel's battery information: the
// completion carries only the channel, so it finds its requester here.
GameDevice* sInfoRequester[WPAD_MAX_CONTROLLERS];

float Clamp01(float x) { return UMath::Clamp(x, 0.0f, 1.0f); }
float ClampUnit(float x) { return UMath::Clamp(x, -1.0f, 1.0f); }
// Maps an angle of 0 to 90 degrees to 0..1, so 45 degrees gives 0.5; negative angles give 0.
// Calling it with an angle and with its negative splits one signed turn into two opposed scalars.
float Quarter(float radians) { return Clamp01(radians / kQuarterTurn); }
float Length(const KPADVec3D& v) { return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z); }
float Length(const UMath::Vector3& v) { return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z); }
UMath::Vector3 Difference(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool HasNunchuk(u8 type) { return type == WPAD_DEV_FREESTYLE || type == WPAD_DEV_MPLS_FREESTYLE; }
bool HasClassic(u8 type) { return type == WPAD_DEV_CLASSIC || type == WPAD_DEV_MPLS_CLASSIC; }
bool HasMotionPlus(u8 type)
{
    return type == WPAD_DEV_MOTION_PLUS || type == WPAD_DEV_MPLS_FREESTYLE || type == WPAD_DEV_MPLS_CLASSIC;
}

// WPAD_ERR_NONE is zero, so clearing the memory alone would leave a channel that looks connected.
// The error code and type must be set after the memset.
void MarkRemoteAbsent(KPADStatus& status)
{
    memset(&status, 0, sizeof(status));
    status.wpad_err = WPAD_ERR_NO_CONTROLLER;
    status.dev_type = WPAD_DEV_NOT_FOUND;
}

void MarkPadAbsent(PADStatus& status)
{
    memset(&status, 0, sizeof(status));
    status.err = PAD_ERR_NO_CONTROLLER;
}

// Release-time slot of a double-tap scalar; -1 for any other scalar.
int DoubleTapSlot(int index)
{
    // The three blocks share mReleaseTime: remote from 0, pad from 6, classic controller from 10.
    // The first pad scalar gets slot 6, the next 7. A block that grows past the next base would
    // mix up release times.
    if (index >= GDS_RC_DOUBLE_A && index <= GDS_RC_DOUBLE_C) return index - GDS_RC_DOUBLE_A;
    if (index >= GDS_WNGC_DOUBLE_A && index <= GDS_WNGC_DOUBLE_Y) return 6 + index - GDS_WNGC_DOUBLE_A;
    if (index >= GDS_NGC_DOUBLE_A && index <= GDS_NGC_DOUBLE_Y) return 10 + index - GDS_NGC_DOUBLE_A;
    return -1;
}

// The start-up warning screen while it is up and waiting for a press (not
// while a disc error is shown); null otherwise.
WiiStrapScreen* WaitingWarningScreen()
{
    WiiStrapScreen* screen = WiiStrapScreen::mObj;
    return screen != nullptr && screen->mInitialized && !g_discErrorOccured ? screen : nullptr;
}

// The pad's buttons that dismiss it: the D-pad, Z, A, B, X, Y and START, not L or R.
constexpr u16 kWarningScreenPadButtons = 0x1F1F;

// The arctangent covers only the right half of the stick, so the left half gets another 180
// degrees: right gives 135, up 45, left 315. Callers must pass a deflected stick, since 0/0 has no
// angle; both test for a sum of deflections above 0.9.
float CursorRollFromStick(float x, float y)
{
    float roll = 135.0f - atanf(y / x) * kRadToDeg;
    if (x < 0.0f) roll += 180.0f;
    return roll;
}

}  // namespace

// Goes to WPAD together with WPADFree_ZYL. The block comes from an array new of u8 and must be
// released with the matching array delete.
void* WPADAlloc_ZYL(u32 size)
{
    return new (kMemCategory_SystemMEM2, "WPAD", MEM_TEMP) u8[size];
}

BOOL WPADFree_ZYL(void* block)
{
    delete[] static_cast<u8*>(block);
    return TRUE;
}

// Each device constructor calls this, and the flag lets only the first call through. The allocator
// is registered before KPADInit because that starts WPAD, which takes its memory from it.
void WiiLowLevelControllerInit()
{
    if (GameDevice::WiiControllersInitialized) return;
    GameDevice::WiiControllersInitialized = true;
    WPADRegisterAllocator(WPADAlloc_ZYL, WPADFree_ZYL);
    PADInit();
    KPADInit();
}

// Slot 0 combines remote, pad and wheel on channel 0 and is the one slot that refreshes the shared
// status tables. Slots 1 and 2 are wheels on channels 0 and 1, 4 to 7 single remotes, 8 to 11
// single pads; slot 6, for example, reads the remote on channel 2. Other slots, 3 among them, give
// null.
InputDevice* GameDevice::Construct(int slot)
{
    int channel;
    bool wii = false, gc = false, wheel = false, update = false;
    if (slot == 0) {
        channel = 0;
        wii = gc = wheel = update = true;
    } else if (slot == 1 || slot == 2) {
        channel = slot - 1;
        wheel = true;
    } else if (slot >= 4 && slot <= 7) {
        channel = slot - 4;
        wii = true;
    } else if (slot >= 8 && slot <= 11) {
        channel = slot - 8;
        gc = true;
    } else {
        return nullptr;
    }
    return new (kMemCategory_Input, "GameDevice", MEM_PERM) GameDevice(channel, slot, wii, gc, wheel, update);
}

GameDevice::GameDevice(int deviceIndex, int slotIndex, bool bWiiController, bool bGCController, bool bWheel,
                       bool bUpdateControllers)
    : InputDevice(deviceIndex),
      IFeedback(this),
      mConnected(false),
      mTicker(0),
      mPrev_ncacc(),
      mPrev_rcacc(),
      mTilts(),
      mRumbleTime(0.0f),
      mRumbleFadeoutTime(0.0f),
      mContinuousRumbleTime(0.0f),
      mRumbleLockoutTime(0.0f),
      mRumble(false),
      mEffectsEnabled(true),
      mNeedInfo(true),
      mHaveInfo(false),
      mInfo(),
      mIsWheelStyleActivate(true),
      fPS2DeviceScalars(),
      fPS2PrevValues(),
      fPS2CurrentValues(),
      mNumScalars(0),
      mLastSteering(0.0f),
      mSteerBuzz(0.0f),
      mWiiController(bWiiController),
      mGCController(bGCController),
      mWheel(bWheel),
      mUpdateControllers(bUpdateControllers),
      mUpdateInfoTime(0),
      mWheelDevice(nullptr),
      iNextBufferIndex(0),
      fAccelerationX(),
      fAccelerationY(),
      fAccelerationZ(),
      values(),
      mDeviceState(kDeviceState_Idle),
      iTicksToNextMove(0),
      mDPDEnabled(false),
      mLastPointingValue(),
      mCurrentPointingValue(),
      mCurrentPointingRatio(70),
      mLastCursorRoll(0.0f),
      mCurrentCursorRoll(0.0f),
      mCurrentCursorRollRatio(99),
      mCurrentRumbleTime(0.0f),
      mShouldRumble(false),
      mRumbleStrength(0.0f),
      mMPLSPowerslideGesture(false),
      mMPLSYawAngle(0.0f),
      mMPLSPitchAngle(0.0f),
      mMPLSRollAngle(0.0f),
      mPointingMaxSamples(0),
      mAllowGCDPD(true),
      mAllowCCDPD(true),
      m_iNumActiveControllers(0),
      m_bConnectedControllers(),
      mDebugIdx(0),
      mSlotIndex(slotIndex)
{
    static int sDebugCounter = 0;
    mDebugIdx = sDebugCounter++;
    // A negative time means that no release is recorded; DoubleTap accepts only times from zero
    // up.
    for (float& t : mReleaseTime) t = -1.0f;
    // The base class gets pointers to this object's own tables, so what the Fetch methods write is
    // what it reads.
    fDeviceScalar = fPS2DeviceScalars;
    fPrevValues = fPS2PrevValues;
    fCurrentValues = fPS2CurrentValues;

    WiiLowLevelControllerInit();
    // The tables are static, so building a device also blanks the channels of devices built
    // earlier, until the next read fills them again.
    for (KPADStatus& s : mWiiStatus) MarkRemoteAbsent(s);
    for (PADStatus& s : mGCStatus) MarkPadAbsent(s);
    if (slotIndex >= 0 && slotIndex < kNumSlots) mDeviceSlots[slotIndex] = this;
    ++mCount;
    // Puts the pointer hardware in the state that mDPDEnabled == false stands for, so the first
    // EnableDPD really switches it on.
    KPADDisableDPD(deviceIndex);
    WPADControlDpd(deviceIndex, WPAD_DPD_OFF, nullptr);
    if (bWheel) {
        mWheelDevice = new (kMemCategory_Input, "GameDevice::SteeringWheelDevice", 0) SteeringWheelDevice(deviceIndex);
    }
}

GameDevice::~GameDevice()
{
    // Withdraws a pending battery request: WPadInfoCB then finds null for the channel instead of a
    // pointer to a destroyed device.
    for (GameDevice*& requester : sInfoRequester) {
        if (requester == this) requester = nullptr;
    }
    // A later device may have taken over the slot; its entry must stay.
    if (mSlotIndex >= 0 && mSlotIndex < kNumSlots && mDeviceSlots[mSlotIndex] == this) {
        mDeviceSlots[mSlotIndex] = nullptr;
    }
    --mCount;
    delete mWheelDevice;
}

bool GameDevice::IsConnected()
{
    if (ForceControllerConnected && mWiiController) return true;
    // Asks the wheel directly, so a wheel counts at once, without waiting for the next poll to
    // update mConnected.
    if (IsWheel()) return true;
    return mConnected;
}

bool GameDevice::IsWheel() { return mWheelDevice != nullptr && mWheelDevice->IsConnected(); }

ISteeringWheel* GameDevice::GetSecondaryDevice() { return mWheelDevice; }

// Gives each scalar the addresses of its previous and current value, so later writes to the tables
// reach it without another call. The loop ends at the null name or at kMaxScalars, whichever comes
// first.
void GameDevice::Initialize()
{
    int i = 0;
    for (; device_infos[i].name && i < kMaxScalars; ++i) {
        fPS2PrevValues[i] = fPS2CurrentValues[i] = 0.0f;
        fPS2DeviceScalars[i].InitializeDeviceScalar(device_infos[i].type, device_infos[i].name, &fPS2PrevValues[i],
                                                    &fPS2CurrentValues[i]);
    }
    mNumScalars = i;
    mDPDEnabled = false;
}

// ---- polling -------------------------------------------------------------

void GameDevice::PollDevice()
{
    const u32 tick = OSGetTick();
    // Milliseconds since the last poll. The first poll has no earlier tick and gives 0; the
    // unsigned subtraction stays right when the tick counter wraps.
    const float dt =
        mTicker ? static_cast<float>(tick - mTicker) / static_cast<float>(OS_TIMER_CLOCK / 1000) : 0.0f;
    mTicker = tick;
    // Has to happen before anything below overwrites the current values, or a change between two
    // polls would be lost.
    for (int i = 0; i < mNumScalars; ++i) fPS2PrevValues[i] = fPS2CurrentValues[i];

    if (mUpdateControllers) {
        ReadGCControllers();
        ReadWiiControllers();
        SteeringWheelDevice::PollWheels();
    }

    bool connected = false;
    const int channel = fDeviceIndex;
    if (mWiiController) {
        const KPADStatus& status = mWiiStatus[channel];
        if (status.wpad_err == WPAD_ERR_NONE) {
            FetchWiiValues(status, dt);
            connected = true;
            if (WiiStrapScreen* screen = WaitingWarningScreen()) {
                // ReportInput takes a pointer it could write through, so it gets a copy and the
                // shared status stays as read.
                KPADStatus seen = status;
                screen->ReportInput(channel, &seen);
            }
            if (HasClassic(status.dev_type)) {
                // The classic controller has no motor.
                mShouldRumble = false;
                // Dropping the request before UpdateRumble makes that call stop a motor that is
                // still marked as running.
                mRumbleTime = 0.0f;
                mRumbleFadeoutTime = 0.0f;
            }
            UpdateRumble(channel, dt);
        }
    }
    if (mGCController) {
        const PADStatus& status = mGCStatus[channel];
        if (status.err == PAD_ERR_NONE) {
            FetchGCValues(status, dt);
            connected = true;
            WiiStrapScreen* screen = WaitingWarningScreen();
            if (screen != nullptr && (status.button & kWarningScreenPadButtons) != 0) screen->mDismissed = true;
            UpdateRumble(channel, dt);
        }
    }
    if (mWheelDevice != nullptr && channel < 2) {
        if (mWheelDevice->IsConnected()) {
            connected = true;
            // While racing the wheel drives: the nunchuk stick and tilts of
            // this device are silenced.
            if (gMainServices.IsRacing() && !InputPaused()) {
                for (int i = 0; i < kWheelSilencedScalars && i < mNumScalars; ++i) fPS2CurrentValues[i] = 0.0f;
            }
        }
        // ReadInput fills a block of kNumWheelScalars values, so the table must reach that far. It
        // comes after FetchWiiValues, which may clear the whole table while the wheel drives.
        if (mNumScalars >= GDS_W_DLEFT + SteeringWheelDevice::kNumWheelScalars) {
            mWheelDevice->ReadInput(&fPS2CurrentValues[GDS_W_DLEFT]);
            // Any of the direction pad, A, B, 1, 2, plus or minus (not home).
            if (WiiStrapScreen* screen = WaitingWarningScreen()) {
                for (int i = GDS_W_DLEFT; i <= GDS_W_MINUS; ++i)
                    if (i != GDS_W_HOME && fPS2CurrentValues[i] > 0.0f) screen->mDismissed = true;
            }
        }
    }
    // A change of connection clears the values just read, so the first poll after plugging in
    // reports zeros, and a button already held shows up one poll later. UpdateInfo comes last
    // because it needs the new mConnected.
    SetConnected(connected);
    UpdateInfo();
}

// Remotes and pads count together. Outside loading and racing a fifth controller is refused;
// during them it is accepted, and the count may pass four. A controller that is already registered
// keeps its place.
bool GameDevice::RegisterController(int index)
{
    if (m_bConnectedControllers[index]) return true;
    if (!gMainServices.IsLoadingOrRacing() && m_iNumActiveControllers >= kMaxRegisteredControllers) return false;
    m_bConnectedControllers[index] = true;
    ++m_iNumActiveControllers;
    return true;
}

// The read methods call this on each poll for an empty channel; the early return keeps the count
// from falling more than once.
void GameDevice::DeregisterController(int index)
{
    if (!m_bConnectedControllers[index]) return;
    m_bConnectedControllers[index] = false;
    --m_iNumActiveControllers;
}

// Refreshes the pad table for the four ports. A pad that finds no place is marked absent although
// it is plugged in. Error codes other than the two tested leave the last status standing, so a
// short read failure does not look like an unplugged pad.
void GameDevice::ReadGCControllers()
{
    PADStatus pads[PAD_MAX_CONTROLLERS];
    PADRead(pads);
    PADClamp(pads);
    u32 resetMask = 0;
    for (int c = 0; c < PAD_MAX_CONTROLLERS; ++c) {
        if (pads[c].err == PAD_ERR_NONE) {
            if (RegisterController(kGCRegistrationBase + c)) {
                mGCStatus[c] = pads[c];
            } else {
                MarkPadAbsent(mGCStatus[c]);
            }
        } else if (pads[c].err == PAD_ERR_NO_CONTROLLER) {
            mGCStatus[c] = pads[c];
            DeregisterController(kGCRegistrationBase + c);
            // The bit of channel c is channel 0's bit shifted right by c. PADReset makes the
            // library look at the empty ports again; without it a pad plugged in later would not
            // be noticed.
            resetMask |= PAD_CHAN0_BIT >> c;
        }
    }
    if (resetMask) PADReset(resetMask);
}

void GameDevice::ReadWiiControllers()
{
    static KPADStatus samples[16];
    for (int c = 0; c < WPAD_MAX_CONTROLLERS; ++c) {
        u32 type = 0;
        // A missing remote clears its channel and gives up its registration. Other probe errors
        // fall through to the continue below and keep the last status and the registration.
        const s32 probe = WPADProbe(c, &type);
        if (probe == WPAD_ERR_NO_CONTROLLER) {
            MarkRemoteAbsent(mWiiStatus[c]);
            DeregisterController(c);
            continue;
        }
        if (probe != WPAD_ERR_NONE) continue;
        if (c == 3 && type == WPAD_DEV_BALANCE_BOARD) {
            WPADDisconnect(c);
            MarkRemoteAbsent(mWiiStatus[c]);
            DeregisterController(c);
            continue;
        }
        // A remote without a place is disconnected, not just ignored, and its channel reads as
        // absent.
        if (!RegisterController(c)) {
            WPADDisconnect(c);
            MarkRemoteAbsent(mWiiStatus[c]);
            continue;
        }
        // No new samples since the last read: the status from before stays valid.
        const s32 count = KPADRead(c, samples, 16);
        if (count <= 0) continue;
        // KPADRead puts the newest sample first, so this takes the newest one without an error. If
        // there is none, the old status stays.
        for (s32 i = 0; i < count; ++i) {
            if (samples[i].wpad_err == WPAD_ERR_NONE) {
                mWiiStatus[c] = samples[i];
                break;
            }
        }
        float sx = 0.0f, sy = 0.0f;
        int valid = 0;
        for (s32 i = 0; i < count; ++i) {
            if (samples[i].dpd_valid_fg > 0) {
                sx += samples[i].pos.x;
                sy += samples[i].pos.y;
                ++valid;
            }
        }
        // The pointer is the mean of the samples that saw it: x at 0.2 and 0.4 gives 0.3. The flag
        // is set to a positive value because the chosen sample itself may have lost the pointer,
        // and readers test for > 0.
        if (valid) {
            mWiiStatus[c].pos.x = sx / valid;
            mWiiStatus[c].pos.y = sy / valid;
            mWiiStatus[c].dpd_valid_fg = 2;
        }
    }
}

void GameDevice::UpdateDebugKeyboard()
{
    // Starts the keyboard once, at the first call made in the front end or a race, and updates it
    // on later calls whatever the mode.
    if (!KeyboardManager::mIsInitialized && gMainServices.IsInFrontEndOrRacing()) {
        KeyboardManager::Initialize();
    }
    if (KeyboardManager::mIsInitialized) KeyboardManager::Update(0.0f);
}

// A sawtooth from 0 to the pulse interval. UpdateRumble compares it with the strength to decide
// whether the motor is on in this part of the interval.
void GameDevice::AdvanceRumbleClock(float dt)
{
    mCurrentRumbleTime += dt;
    if (mCurrentRumbleTime >= GetRumbleMSPerInterval()) mCurrentRumbleTime = 0.0f;
}

// Weighs the previous raw sample twice against the new one and scales the sum to length 1, which
// leaves only direction. From (0,-1,0) to (1,-1,0) the sum is (1,-3,0) and the result about
// (0.32,-0.95,0). prev stores the raw sample, so the memory reaches back one poll. A sum of length
// zero gives zeros.
void GameDevice::SmoothAcceleration(const KPADVec3D& raw, float* prev, float* out)
{
    float v[3] = {2.0f * prev[0] + raw.x, 2.0f * prev[1] + raw.y, 2.0f * prev[2] + raw.z};
    const float len = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) out[i] = ClampUnit(len > 0.0f ? v[i] / len : 0.0f);
    prev[0] = raw.x;
    prev[1] = raw.y;
    prev[2] = raw.z;
}

// Counts polls spent tilted beyond 45 degrees on each axis; `magnitude` is
// the acceleration of the device the vector belongs to, so a remote on its
// own tilts as well as one with a nunchuk.
void GameDevice::UpdateTilt(int which, const float* smoothed, float magnitude)
{
    for (int axis = 0; axis < 3; ++axis) {
        float& counter = mTilts[which][axis];
        const float c = smoothed[axis];
        // The smoothed vector has unit length however weak the acceleration is, so the real
        // magnitude is tested as well. A single poll below the threshold starts the count over.
        if ((c > kTiltThreshold || c < -kTiltThreshold) && magnitude > kTiltThreshold) {
            counter = UMath::Clamp(counter + (c > 0.0f ? 1.0f : -1.0f), -kTiltLimit, kTiltLimit);
        } else {
            counter = 0.0f;
        }
    }
}

// Returns the roll in degrees; FetchWiiValues reports positive values as clockwise. Wheel style
// takes it from the z component, MotionPlus from the angle that ProcessMPLSData must have stored
// earlier in the same fetch, and a plain remote from x.
float GameDevice::RemoteRoll(const KPADStatus& status)
{
    const float len = Length(status.acc);
    const float nx = len > 0.0f ? status.acc.x / len : 0.0f;
    const float ny = len > 0.0f ? status.acc.y / len : 0.0f;
    const float nz = len > 0.0f ? status.acc.z / len : 0.0f;
    float roll;
    if (mIsWheelStyleActivate) {
        const float a = asinf(ClampUnit(nz)) * kRadToDeg;
        if (nz > 0.0f) {
            roll = nx < ny ? a - 180.0f : -a;
        } else {
            // The 360 is taken off again below: nz at -0.5 gives a = -30, then 390, then 30
            // degrees.
            roll = ny > nx ? a - 180.0f : 360.0f - a;
        }
        if (roll > 180.0f) roll -= 360.0f;
    } else if (HasMotionPlus(status.dev_type)) {
        roll = mMPLSRollAngle;
    } else {
        roll = -asinf(ClampUnit(nx)) * kRadToDeg;
        const float limit = 90.0f - mInvertedMaxAngle;
        // Past a quarter turn the arcsine falls back from 90 although the remote turns on. Near
        // the top the roll is therefore held at 90 or -90, until it has dropped mInvertedMaxAngle
        // below.
        if (ny > 0.0f) {
            if (roll > limit) roll = 90.0f;
            if (roll < -limit) roll = -90.0f;
        }
    }
    return roll;
}

// A held button gives 0.4; pressed again soon after its last release, 1.0
// for that one poll.
float GameDevice::DoubleTap(int index, int slot, bool held)
{
    // The scalar's own last output tells a new press from a held button, so this must run once per
    // poll, before the entry is overwritten. The interval is measured in simulation time; a clock
    // that was set back gives a negative difference, which does not count as a double tap.
    const float previous = fPS2CurrentValues[index];
    const float now = Sim::GetTime();
    if (held) {
        if (previous == 0.0f && mReleaseTime[slot] >= 0.0f) {
            const float since = now - mReleaseTime[slot];
            if (since > 0.0f && since < mDoubleTabThreshold) {
                mReleaseTime[slot] = -1.0f;
                return 1.0f;
            }
        }
        return 0.4f;
    }
    // Only the first poll after letting go stores the time; later idle polls see 0 as the previous
    // value and leave it.
    if (previous != 0.0f) mReleaseTime[slot] = now;
    return 0.0f;
}

void GameDevice::ListenToGesture(const KPADStatus& status, float)
{
    // This combination uses the rotation rate alone: above 1.25 is a downward move, anything else
    // idle.
    if (status.dev_type == WPAD_DEV_MPLS_FREESTYLE) {
        mDeviceState = status.mpls.mpls.x > 1.25f ? kDeviceState_MovingDown : kDeviceState_Idle;
        return;
    }
    // Taken before the new sample replaces the oldest of the two, so dz further down is the change
    // that this sample brings.
    const float prevZ = (fAccelerationZ[0] + fAccelerationZ[1]) / kDivisor;
    fAccelerationX[iNextBufferIndex] = status.acc.x;
    fAccelerationY[iNextBufferIndex] = status.acc.y;
    fAccelerationZ[iNextBufferIndex] = status.acc.z > 0.0f ? status.acc.z : 0.0f;
    iNextBufferIndex ^= 1;
    const float avgX = (fAccelerationX[0] + fAccelerationX[1]) / kDivisor;
    const float avgY = (fAccelerationY[0] + fAccelerationY[1]) / kDivisor;
    const float dz = (fAccelerationZ[0] + fAccelerationZ[1]) / kDivisor - prevZ;
    // A gesture needs sideways acceleration and a change along z together. With x at 2 in both
    // entries and z rising from 0 to 2, avgX is 0.5 and dz 0.25, so gx is 5 and clears the
    // threshold of 1.
    const float gx = kMultiplier * avgX * dz;
    const float gy = kMultiplier * avgY * dz;
    values[0] = gx;
    values[1] = gy;
    if (mDeviceState != kDeviceState_Idle) {
        ++iTicksToNextMove;
        // A gesture stays reported for at least 15 polls and until both products are quiet again,
        // so one swing is not taken for several.
        if (iTicksToNextMove >= kNbTicksToNextMove && fabsf(gx) < kSimpleGestureAccelerationThreshold &&
            fabsf(gy) < kSimpleGestureAccelerationThreshold) {
            mDeviceState = kDeviceState_Idle;
            iTicksToNextMove = 0;
        }
    } else if (fabsf(gx) >= kSimpleGestureAccelerationThreshold || fabsf(gy) >= kSimpleGestureAccelerationThreshold) {
        mDeviceState = gy > 0.0f ? kDeviceState_MovingDown : kDeviceState_MovingUp;
        // Tested last so that a sideways swing wins when both directions are strong enough.
        if (fabsf(gx) >= kSimpleGestureAccelerationThreshold) {
            mDeviceState = gx > 0.0f ? kDeviceState_MovingRight : kDeviceState_MovingLeft;
        }
        iTicksToNextMove = 0;
    }
}

void GameDevice::ProcessMPLSData(const KPADStatus& status)
{
    // Pitch and roll are linear in an axis component, not true angles: Y.y of 1 gives pitch 0, of
    // 0 gives 90, and X.y of 0.5 gives roll 45. Yaw is a real angle from -180 to 180.
    const KPADMPDir& d = status.mpls.dir;
    mMPLSPitchAngle = (1.0f - d.Y.y) * 90.0f;
    if (d.Y.z > 0.0f) mMPLSPitchAngle = -mMPLSPitchAngle;
    mMPLSRollAngle = 90.0f * d.X.y;
    mMPLSYawAngle = atan2f(d.Z.x, d.Z.z) * kRadToDeg;
}

void GameDevice::FetchWiiValues(const KPADStatus& status, float dt)
{
    UpdateDebugKeyboard();
    if (Tweak_Menu_Control_Scheme == 5) return;

    const u8 type = status.dev_type;
    const bool nunchuk = HasNunchuk(type);
    const bool classic = type == WPAD_DEV_CLASSIC;  // with MotionPlus the classic values stay 0

    ListenToGesture(status, dt);
    if (type == WPAD_DEV_MPLS_FREESTYLE) mMPLSPowerslideGesture = status.mpls.mpls.x < -1.5f;
    if (HasMotionPlus(type)) ProcessMPLSData(status);

    // Pointer.
    if (HasClassic(type) && status.dpd_valid_fg <= 0 && mAllowCCDPD) {
        // Without a pointer the sticks move the cursor. Full deflection adds 1/40 per poll, so
        // centre to edge takes 40 polls. Stick y is subtracted because positive pointer y means
        // down.
        const KPADCLStatus& cl = status.ex_status.cl;
        mCurrentPointingValue[0] = ClampUnit(mCurrentPointingValue[0] + cl.lstick.x / 40.0f);
        mCurrentPointingValue[1] = ClampUnit(mCurrentPointingValue[1] - cl.lstick.y / 40.0f);
        if (fabsf(cl.rstick.x) + fabsf(cl.rstick.y) > 0.9f) {
            mCurrentCursorRoll = CursorRollFromStick(cl.rstick.x, cl.rstick.y);
        }
    } else {
        // Blends old and new by percentage. At a ratio of 70 a jump from 0 to 1 reads 0.7 after
        // one poll and 0.91 after two.
        const float r = mCurrentPointingRatio / 100.0f;
        const float fresh[3] = {status.pos.x, status.pos.y, status.dist};
        for (int i = 0; i < 3; ++i) {
            mLastPointingValue[i] = mCurrentPointingValue[i];
            mCurrentPointingValue[i] = mLastPointingValue[i] * (1.0f - r) + fresh[i] * r;
        }
        const float target = 90.0f - atan2f(status.horizon.x, status.horizon.y) * kRadToDeg;
        mLastCursorRoll = mCurrentCursorRoll;
        // A jump of more than 100 degrees is mostly the angle wrapping round. Taking the target at
        // once keeps the cursor from sweeping back through the angles between.
        if (fabsf(mLastCursorRoll - target) > 100.0f) mLastCursorRoll = target;
        const float rr = mCurrentCursorRollRatio / 100.0f;
        mCurrentCursorRoll = target * rr + mLastCursorRoll * (1.0f - rr);
    }

    // Placed before the early return below, so the pulse clock keeps running for UpdateRumble
    // while the wheel drives.
    AdvanceRumbleClock(dt);

    // A race driven with the wheel on this channel: the remote is not read.
    if (mWheelDevice != nullptr && Sim::Exists() && Sim::GetState() == 3 &&
        UTL::Collections::Singleton<INIS>::mInstance == nullptr && SteeringWheelDevice::WheelConnected(fDeviceIndex)) {
        // Clears the wheel's entries too, but PollDevice fills those in again afterwards.
        for (int i = 0; i < mNumScalars; ++i) fPS2CurrentValues[i] = 0.0f;
        return;
    }

    // Smoothed acceleration and sustained tilt.
    float k[3] = {0.0f, 0.0f, 0.0f};
    float r[3];
    if (nunchuk) {
        SmoothAcceleration(status.ex_status.fs.acc, mPrev_ncacc, k);
        UpdateTilt(0, k, Length(status.ex_status.fs.acc));
    } else {
        mTilts[0][0] = mTilts[0][1] = mTilts[0][2] = 0.0f;
    }
    SmoothAcceleration(status.acc, mPrev_rcacc, r);
    UpdateTilt(1, r, Length(status.acc));

    const float roll = RemoteRoll(status);
    const KPADFSStatus& fs = status.ex_status.fs;
    // A working nunchuk at rest still measures gravity, so zeros throughout mean that no data
    // came. The axis rows then keep their last values instead of dropping to 0.
    const bool nunchukSilent = fs.stick.x == 0.0f && fs.stick.y == 0.0f && fs.acc.x == 0.0f && fs.acc.y == 0.0f &&
                               fs.acc.z == 0.0f;
    float* out = fPS2CurrentValues;

    for (int i = 0; i < mNumScalars; ++i) {
        const GameDeviceInfo& row = device_infos[i];
        // Rows from group 256 up are not this method's; they keep what the pad and wheel code
        // writes.
        if (row.group >= 256) continue;
        // The nunchuk and classic data overlay each other in ex_status, so rows of an extension
        // that is not attached must be zeroed before anything reads that memory.
        if ((row.group == 1 && !nunchuk) || (row.group == 2 && !classic)) {
            out[i] = 0.0f;
            continue;
        }
        if (row.group == 1 && row.type == kJoyAxis && nunchukSilent) continue;
        const u32 word = row.group == 2 ? status.ex_status.cl.hold : status.hold;
        // Has to come before the plain button test, because these rows carry a button code as
        // well.
        if (row.type == kDoubleTab) {
            out[i] = DoubleTap(i, DoubleTapSlot(i), (word & row.code) != 0);
            continue;
        }
        if (row.code) {
            out[i] = (word & row.code) ? 1.0f : 0.0f;
            continue;
        }
        const bool nc = row.group == 1;
        // Nunchuk and remote rows share the cases below; the row's group picks the vector and the
        // tilt counters.
        const float* v = nc ? k : r;
        const float (&tilt)[4] = mTilts[nc ? 0 : 1];
        // Angle of gravity in the y-z plane, 0 when y is -1. With z at 1 and y at 0 it is 90
        // degrees: dive reads 1 and dive reverse 0. At 45 degrees both read 0.5.
        const float dive = atan2f(v[2], -v[1]);
        switch (i) {
        // One signed stick axis feeds two scalars, of which at most one is above 0: x at -0.6
        // gives left 0.6 and right 0.
        case GDS_NC_L: out[i] = Clamp01(-fs.stick.x); break;
        case GDS_NC_R: out[i] = Clamp01(fs.stick.x); break;
        case GDS_NC_U: out[i] = Clamp01(fs.stick.y); break;
        case GDS_NC_D: out[i] = Clamp01(-fs.stick.y); break;
        case GDS_NC_DIVE: case GDS_RC_DIVE: out[i] = Quarter(dive); break;
        case GDS_NC_PITCH: case GDS_RC_PITCH: out[i] = Quarter(-dive); break;
        case GDS_NC_DIVE_REVERSE: case GDS_RC_DIVE_REVERSE: out[i] = Clamp01(1.0f - dive / kQuarterTurn); break;
        case GDS_NC_PITCH_REVERSE: case GDS_RC_PITCH_REVERSE: out[i] = Clamp01(1.0f + dive / kQuarterTurn); break;
        case GDS_NC_ROLL_R: case GDS_RC_ROLL_R: out[i] = Quarter(-atan2f(v[0], -v[1])); break;
        case GDS_NC_ROLL_L: case GDS_RC_ROLL_L: out[i] = Quarter(atan2f(v[0], -v[1])); break;
        // Adds both unit vectors first, so the angle lies between those of the two hands.
        case GDS_COMBINED_ROLL_R: out[i] = Quarter(-atan2f(k[0] + r[0], -k[1] - r[1])); break;
        case GDS_COMBINED_ROLL_L: out[i] = Quarter(atan2f(k[0] + r[0], -k[1] - r[1])); break;
        case GDS_NC_TILT_L: case GDS_RC_TILT_L: out[i] = tilt[0] > kTiltHeld ? 1.0f : 0.0f; break;
        case GDS_NC_TILT_R: case GDS_RC_TILT_R: out[i] = tilt[0] < -kTiltHeld ? 1.0f : 0.0f; break;
        case GDS_NC_TILT_F: case GDS_RC_TILT_F: out[i] = tilt[2] > kTiltHeld ? 1.0f : 0.0f; break;
        case GDS_NC_TILT_B: case GDS_RC_TILT_B: out[i] = tilt[2] < -kTiltHeld ? 1.0f : 0.0f; break;
        // The components were clamped to -1..1 by SmoothAcceleration, so the arcsine is defined.
        case GDS_NC_SENSOR_FB_F: case GDS_RC_SENSOR_FB_F: out[i] = Quarter(asinf(v[2])); break;
        case GDS_NC_SENSOR_FB_B: case GDS_RC_SENSOR_FB_B: out[i] = Quarter(-asinf(v[2])); break;
        case GDS_NC_SENSOR_LR_L: case GDS_RC_SENSOR_LR_L: out[i] = Quarter(asinf(v[0])); break;
        case GDS_NC_SENSOR_LR_R: case GDS_RC_SENSOR_LR_R: out[i] = Quarter(-asinf(v[0])); break;
        case GDS_NC_SENSOR_UD_U: case GDS_RC_SENSOR_UD_U: out[i] = Quarter(-asinf(v[1])); break;
        case GDS_NC_SENSOR_UD_D: case GDS_RC_SENSOR_UD_D: out[i] = Quarter(asinf(v[1])); break;
        case GDS_NC_GESTURE_DOWN: case GDS_RC_GESTURE_DOWN:
            out[i] = mDeviceState == kDeviceState_MovingDown ? 1.0f : 0.0f; break;
        case GDS_RC_GESTURE_UP: out[i] = mDeviceState == kDeviceState_MovingUp ? 1.0f : 0.0f; break;
        case GDS_RC_GESTURE_LEFT: out[i] = mDeviceState == kDeviceState_MovingLeft ? 1.0f : 0.0f; break;
        case GDS_RC_GESTURE_RIGHT: out[i] = mDeviceState == kDeviceState_MovingRight ? 1.0f : 0.0f; break;
        // Full output at 60 degrees: a roll of 30 gives 0.5, and turning further stays at 1.
        case GDS_RC_ROTATE_CLOCKWISE: out[i] = roll > 0.0f ? fminf(roll / 60.0f, 1.0f) : 0.0f; break;
        case GDS_RC_ROTATE_ANTICLOCKWISE: out[i] = roll < 0.0f ? fminf(-roll / 60.0f, 1.0f) : 0.0f; break;
        case GDS_RC_POINT_L: out[i] = Clamp01(-mCurrentPointingValue[0]); break;
        case GDS_RC_POINT_R: out[i] = Clamp01(mCurrentPointingValue[0]); break;
        case GDS_RC_POINT_U: out[i] = Clamp01(-mCurrentPointingValue[1]); break;
        case GDS_RC_POINT_D: out[i] = Clamp01(mCurrentPointingValue[1]); break;
        case GDS_NGC_R: out[i] = Clamp01(status.ex_status.cl.rtrigger); break;
        case GDS_NGC_L: out[i] = Clamp01(status.ex_status.cl.ltrigger); break;
        case GDS_NGC_LJOY_L: out[i] = Clamp01(-status.ex_status.cl.lstick.x); break;
        case GDS_NGC_LJOY_R: out[i] = Clamp01(status.ex_status.cl.lstick.x); break;
        case GDS_NGC_LJOY_U: out[i] = Clamp01(status.ex_status.cl.lstick.y); break;
        case GDS_NGC_LJOY_D: out[i] = Clamp01(-status.ex_status.cl.lstick.y); break;
        case GDS_NGC_RJOY_L: out[i] = Clamp01(-status.ex_status.cl.rstick.x); break;
        case GDS_NGC_RJOY_R: out[i] = Clamp01(status.ex_status.cl.rstick.x); break;
        case GDS_NGC_RJOY_U: out[i] = Clamp01(status.ex_status.cl.rstick.y); break;
        case GDS_NGC_RJOY_D: out[i] = Clamp01(-status.ex_status.cl.rstick.y); break;
        default: out[i] = 0.0f; break;  // the flip-lock angles are never computed
        }
    }
}

void GameDevice::FetchGCValues(const PADStatus& status, float dt)
{
    UpdateDebugKeyboard();
    // Deflections of 72 on the main stick and 59 on the second count as full, so 36 on the main
    // stick gives 0.5.
    const float x = ClampUnit(status.stickX / 72.0f);
    const float y = ClampUnit(status.stickY / 72.0f);
    const float rx = ClampUnit(status.substickX / 59.0f);
    const float ry = ClampUnit(status.substickY / 59.0f);
    if (mAllowGCDPD) {
        float px = x, py = y;
        // On a diagonal neither axis reaches its full value. Once both are past 0.5 they are
        // raised to 1, so the cursor does not slow down there.
        if (fabsf(px) > 0.5f && fabsf(py) > 0.5f) {
            px = px > 0.0f ? 1.0f : -1.0f;
            py = py > 0.0f ? 1.0f : -1.0f;
        }
        mCurrentPointingValue[0] = ClampUnit(mCurrentPointingValue[0] + px / 30.0f);
        mCurrentPointingValue[1] = ClampUnit(mCurrentPointingValue[1] - py / 30.0f);
        if (fabsf(rx) + fabsf(ry) > 0.9f) mCurrentCursorRoll = CursorRollFromStick(rx, ry);
    }
    AdvanceRumbleClock(dt);

    // Writes only the pad's own rows, so on a device that also reads a remote the values from
    // FetchWiiValues stay.
    float* out = fPS2CurrentValues;
    out[GDS_WNGC_LJOY_L] = Clamp01(-x);
    out[GDS_WNGC_LJOY_R] = Clamp01(x);
    out[GDS_WNGC_LJOY_U] = Clamp01(y);
    out[GDS_WNGC_LJOY_D] = Clamp01(-y);
    out[GDS_WNGC_RJOY_L] = Clamp01(-rx);
    out[GDS_WNGC_RJOY_R] = Clamp01(rx);
    out[GDS_WNGC_RJOY_U] = Clamp01(ry);
    out[GDS_WNGC_RJOY_D] = Clamp01(-ry);
    out[GDS_WNGC_L] = fminf(status.triggerLeft / 150.0f, 1.0f);
    out[GDS_WNGC_R] = fminf(status.triggerRight / 150.0f, 1.0f);
    // Needs the rows from Z to the last double tap to be contiguous and to carry the pad's button
    // bits as codes.
    for (int i = GDS_WNGC_Z; i <= GDS_WNGC_DOUBLE_Y; ++i) {
        const bool held = (status.button & device_infos[i].code) != 0;
        out[i] = device_infos[i].type == kDoubleTab ? DoubleTap(i, DoubleTapSlot(i), held) : (held ? 1.0f : 0.0f);
    }
}

// ---- rumble --------------------------------------------------------------

void GameDevice::StartVibration()
{
    StartVibration(500.0f);
}

void GameDevice::StartVibration(float duration)
{
    Rumble(1.0f, duration);
}

// A duration of 0 lasts for a single UpdateRumble pass, so a caller that wants a steady rumble has
// to repeat the call on each poll.
void GameDevice::Rumble(float strength)
{
    Rumble(strength, 0.0f);
}

// Replaces a running request, including its fade. Strength 0 is ignored and does not stop a
// rumble; StopVibration does that.
void GameDevice::Rumble(float strength, float duration)
{
    if (!IsConnected() || strength == 0.0f) return;
    mRumbleTime = duration;
    mShouldRumble = true;
    mRumbleStrength = strength;
    mRumbleFadeoutTime = 0.0f;
}

void GameDevice::RumbleFadeout(float strength, float duration, float fadeout)
{
    Rumble(strength, duration);
    // Set after the call because Rumble clears the fade.
    mRumbleFadeoutTime = fadeout;
}

void GameDevice::StopVibration()
{
    if (!IsConnected()) return;
    mShouldRumble = false;
    mRumbleStrength = 0.0f;
    mRumbleTime = 0.0f;
    mRumbleFadeoutTime = 0.0f;
    mContinuousRumbleTime = 0.0f;
    if (mRumble) StopRumbleMotor(fDeviceIndex);
}

static bool GCVibrationOn()
{
    int value = 0;
    // An option that cannot be read counts as off.
    return DALManager::Get().GetInt(DALManager::kGCVibrationOption, value, -1, -1, -1) && value == 1;
}

void GameDevice::StartRumbleMotor(int channel)
{
    if (mWiiController) WPADControlMotor(channel, WPAD_MOTOR_RUMBLE);
    if (mGCController && GCVibrationOn()) PADControlMotor(channel, PAD_MOTOR_RUMBLE);
    // Set even if the option left the pad motor still: the flag makes UpdateRumble send a command
    // only when the pulse switches, not on each poll.
    mRumble = true;
}

void GameDevice::StopRumbleMotor(int channel)
{
    if (mWiiController) WPADControlMotor(channel, WPAD_MOTOR_STOP);
    if (mGCController && GCVibrationOn()) PADControlMotor(channel, PAD_MOTOR_STOP);
    mRumble = false;
}

// Applies the modifier to devices that read a pad and no remote: a modifier of 2 shortens the
// interval to 150 ms. Zero is excluded because it divides.
float GameDevice::GetRumbleMSPerInterval()
{
    if (mGCController && !mWiiController && mGCVibrationModifer != 0.0f) {
        return kRumbleInterval / mGCVibrationModifer;
    }
    return kRumbleInterval;
}

void GameDevice::UpdateRumble(int channel, float dt)
{
    if (mShouldRumble) {
        float strength = mRumbleStrength;
        // The fade begins once the time left is no longer than the fade. At strength 1 with a fade
        // of 400 ms, 400 ms left looks up 0 and 100 ms left looks up 0.75.
        if (mRumbleFadeoutTime != 0.0f && mRumbleTime <= mRumbleFadeoutTime) {
            strength = RumbleFadeoutSpeedTable.GetValue(strength * (mRumbleFadeoutTime - mRumbleTime) /
                                                        mRumbleFadeoutTime);
        }
        // The motor only knows on and off, so strength becomes the share of the interval it runs:
        // 0.5 of 300 ms means 150 ms on, 150 ms off.
        const bool on = mCurrentRumbleTime / GetRumbleMSPerInterval() < strength;
        mRumbleTime -= dt;
        if (mRumbleTime <= 0.0f) {
            mRumbleTime = 0.0f;
            // The request ends here, but the motor may still be switched on in this pass; the next
            // pass finds no request and stops it.
            mShouldRumble = false;
            mRumbleFadeoutTime = 0.0f;
        }
        if (on && !mRumble) StartRumbleMotor(channel);
        if (!on && mRumble) StopRumbleMotor(channel);
    } else if (mRumble) {
        StopRumbleMotor(channel);
    }

    mRumbleLockoutTime = fmaxf(mRumbleLockoutTime - dt, 0.0f);
    // A pause between pulses resets the count, so the cut-off at 10 seconds is for a motor that
    // runs without a gap, as at strength 1.
    mContinuousRumbleTime = mRumble ? mContinuousRumbleTime + dt : 0.0f;
    if (mContinuousRumbleTime >= kMaxContinuousRumble) {
        StopVibration();
        mRumbleLockoutTime = kRumbleLockout;
    }
    if (mSteerBuzz > 0.0f) mSteerBuzz -= dt;
}

// ---- connection and battery ------------------------------------------------

void GameDevice::SetConnected(bool connected)
{
    // Whatever belongs to the previous controller goes: battery data, rumble state and values. The
    // motor is stopped directly because StopVibration returns early when IsConnected is false.
    if (connected == mConnected) return;
    mHaveInfo = false;
    mNeedInfo = true;
    // Setting the time to now lets UpdateInfo ask for battery data in the same poll.
    mUpdateInfoTime = OSGetTime();
    if (mRumble) StopRumbleMotor(fDeviceIndex);
    mShouldRumble = false;
    mRumbleStrength = 0.0f;
    mRumbleTime = 0.0f;
    mRumbleFadeoutTime = 0.0f;
    mContinuousRumbleTime = 0.0f;
    mCurrentRumbleTime = 0.0f;
    mConnected = connected;
    for (int i = 0; i < mNumScalars; ++i) fPS2CurrentValues[i] = 0.0f;
}

void GameDevice::UpdateInfo()
{
    const OSTime now = OSGetTime();
    if (now < mUpdateInfoTime || !mConnected || !mNeedInfo || !mWiiController) return;
    const int channel = fDeviceIndex;
    // Slots 0 and 4, for example, both use the remote on channel 0; the second has to wait until
    // the first request has completed.
    if (sInfoRequester[channel]) return;  // another device's request for the channel is pending
    // Entered before the call, because the completion may arrive before WPADGetInfoAsync returns
    // and would otherwise find nobody.
    sInfoRequester[channel] = this;
    if (WPADGetInfoAsync(channel, &mInfo, WPadInfoCB) == WPAD_ERR_NONE) {
        mNeedInfo = false;
        // The completion sets mNeedInfo again, and this time limit spaces the requests at least 10
        // seconds apart.
        mUpdateInfoTime = now + OSSecondsToTicks(10);
    } else if (sInfoRequester[channel] == this) {
        sInfoRequester[channel] = nullptr;
    }
}

// The completion reaches the device that asked, not the device whose slot
// number happens to equal the channel.
void GameDevice::WPadInfoCB(s32 chan, s32 result)
{
    if (chan < 0 || chan >= WPAD_MAX_CONTROLLERS) return;
    GameDevice* device = sInfoRequester[chan];
    sInfoRequester[chan] = nullptr;
    // Null when the requester was destroyed while the request was running.
    if (!device) return;
    // Set on failure too, so a later poll asks again. Data from an earlier success stays usable in
    // that case.
    device->mNeedInfo = true;
    if (result == WPAD_ERR_NONE) device->mHaveInfo = true;
}

// The raw level counts in quarters, so 3 gives 0.75. On false, level is left unwritten.
bool GameDevice::GetBatteryLife(float* level) const
{
    if (!mHaveInfo) return false;
    *level = mInfo.battery * 0.25f;
    return true;
}

bool GameDevice::IsBatteryLow() const
{
    // Reads as not low while no information has arrived.
    return mHaveInfo && mInfo.lowBat;
}

// ---- controller kind, pointing and raw reads -------------------------------

int GameDevice::GetControllerTypeMask()
{
    // An absent or unlisted type is answered as a plain remote, so this does not tell whether a
    // controller is connected.
    switch (mWiiStatus[fDeviceIndex & 3].dev_type) {
    case WPAD_DEV_FREESTYLE: return CTM_WII_NUNCHUCK;
    case WPAD_DEV_CLASSIC: return CTM_WII_CLASSIC;
    case WPAD_DEV_MOTION_PLUS: return CTM_WII_MPLS;
    case WPAD_DEV_MPLS_FREESTYLE: return CTM_WII_MPLS_NUNCHUCK;
    case WPAD_DEV_MPLS_CLASSIC: return CTM_WII_MPLS_CLASSIC;
    default: return CTM_WII_REMOTE;
    }
}

bool GameDevice::HasMPLSPlugged()
{
    const int mask = GetControllerTypeMask();
    return mask == CTM_WII_MPLS || mask == CTM_WII_MPLS_NUNCHUCK || mask == CTM_WII_MPLS_CLASSIC;
}

bool GameDevice::HasMPLSAndNunchuckPlugged()
{
    return GetControllerTypeMask() == CTM_WII_MPLS_NUNCHUCK;
}

void GameDevice::SetPointingRatio(int ratio)
{
    // Values of 100 and more are ignored and the old ratio stays, so the previous position keeps
    // at least 1 percent weight.
    if (ratio < 100) mCurrentPointingRatio = ratio;
}

void GameDevice::SetPointingRollRatio(int ratio)
{
    if (ratio < 100) mCurrentCursorRollRatio = ratio;
}

bool GameDevice::IsWiimotePointingPositionValid()
{
    return mWiiStatus[fDeviceIndex & 3].dpd_valid_fg > 0;
}

bool GameDevice::IsPointingPositionValid()
{
    if (!mWiiController) return mAllowGCDPD;
    const KPADStatus& status = mWiiStatus[fDeviceIndex & 3];
    // The same condition as in FetchWiiValues: when the sticks move the cursor, its position
    // counts as valid if that mode is allowed.
    if (HasClassic(status.dev_type) && status.dpd_valid_fg <= 0) return mAllowCCDPD;
    return status.dpd_valid_fg > 0;
}

float GameDevice::GetWiimoteZAcc(int controller)
{
    // The mask wraps the number into the four channels, so 5 reads channel 1. An absent remote
    // reads 0.
    return mWiiStatus[controller & 3].acc.z;
}

float GameDevice::GetNGCAbsStickY(int controller)
{
    return mGCStatus[controller & 3].stickY / 59.0f;
}

float GameDevice::GetNunchuckAbsStickY(int controller)
{
    return mWiiStatus[controller & 3].ex_status.fs.stick.y;
}

float GameDevice::GetClassicAbsStickY(int controller)
{
    return mWiiStatus[controller & 3].ex_status.cl.lstick.y;
}

void GameDevice::EnableDPD()
{
    if (mDPDEnabled) return;
    KPADEnableDPD(fDeviceIndex);
    mDPDEnabled = true;
}

void GameDevice::DisableDPD()
{
    if (!mDPDEnabled) return;
    KPADDisableDPD(fDeviceIndex);
    mDPDEnabled = false;
}

// ---- force feedback --------------------------------------------------------

void GameDevice::PauseEffects()
{
    // ReportCollision checks this flag; direct calls to Rumble do not.
    mEffectsEnabled = false;
    mLastSteering = 0.0f;
    StopVibration();
}

void GameDevice::ResetEffects()
{
    // Cleared here as well because StopVibration returns early when nothing is connected.
    // mEffectsEnabled is left as it is.
    mRumbleTime = 0.0f;
    mRumbleFadeoutTime = 0.0f;
    mLastSteering = 0.0f;
    StopVibration();
}

// Collision strength from the own object's speed v, its velocity change d and
// the other object's change e (Algorithms of the collision rumble).
float GameDevice::CollisionStrength(unsigned int type, float v, float d, float e, const UMath::Vector3& ownRec,
                                    const UMath::Vector3& otherRec, bool otherIsVehicle)
{
    switch (type) {
    // A velocity change of 2.5 gives 0.5 and 4 or more gives 1. Below 1 the result is negative,
    // which the caller drops with its test against 0.1.
    case 3: return fminf((d - 1.0f) / 3.0f, 1.0f);
    case 1: {
        // A change of 5 gives 0, 15 gives 0.5, and 25 or more gives 1.
        if (d >= 5.0f) return fminf((d - 5.0f) / 20.0f, 1.0f);
        const float ownSpeed = Length(ownRec);
        const float otherSpeed = Length(otherRec);
        if (otherIsVehicle && ownSpeed > 0.0f && otherSpeed > 0.0f &&
            (ownRec.x * otherRec.x + ownRec.y * otherRec.y + ownRec.z * otherRec.z) / (ownSpeed * otherSpeed) > 0.1f) {
            // Two vehicles moving roughly the same way change speed little when they touch, so
            // half the faster recorded speed stands in for the change: 30 becomes 15 and gives
            // 0.5.
            const float dd = 0.5f * fmaxf(ownSpeed, otherSpeed);
            return dd > 5.0f ? fminf((dd - 5.0f) / 20.0f, 1.0f) : 0.0f;
        }
        if (v > 2.0f && e > 2.0f) return UMath::Ramp(v, 20.0f, 50.0f);
        return 0.0f;
    }
    default: return 0.0f;  // world hits do not rumble
    }
}

// The strength is the collision's, and the rumble lasts at least as long as
// the one already running.
void GameDevice::CollisionRumble(float strength)
{
    if (strength <= 0.1f) return;
    // Strength 0.5 asks for 750 ms. A request with more time left keeps that time but takes the
    // new strength.
    Rumble(strength, fmaxf(mRumbleTime, 500.0f + 500.0f * strength));
}

void GameDevice::ReportCollision(const Sim::Collision::Info& info, bool isA)
{
    // IsConnected is also true for a wheel, so the wheel has to be excluded separately.
    if (!IsConnected() || IsWheel() || !mEffectsEnabled) return;
    ISimable* own = ISimable::FindInstance(isA ? info.objA : info.objB);
    if (own == nullptr) return;
    ISimable* other = ISimable::FindInstance(isA ? info.objB : info.objA);
    const UMath::Vector3& ownRec = isA ? info.objAVel : info.objBVel;
    const UMath::Vector3& otherRec = isA ? info.objBVel : info.objAVel;

    // Speed and the change of velocity the collision brought, for both objects.
    UMath::Vector3 velocity;
    own->GetLinearVelocity(velocity);
    const float v = Length(velocity);
    const float d = Length(Difference(velocity, ownRec));
    // Without another simulated object e stays 0, which rules out the last case of type 1 in
    // CollisionStrength.
    float e = 0.0f;
    bool otherIsVehicle = false;
    if (other != nullptr) {
        UMath::Vector3 otherVelocity;
        other->GetLinearVelocity(otherVelocity);
        e = Length(Difference(otherVelocity, otherRec));
        otherIsVehicle = UCOM::QueryInterface<IVehicle>(other) != nullptr;
    }
    // The collision type sits in the flags from bit 29 up: 0x20000000 gives type 1.
    const float strength = CollisionStrength(info.flags >> 29, v, d, e, ownRec, otherRec, otherIsVehicle);
    // Weak hits leave here, before the racer lookup.
    if (strength <= 0.1f) return;

    // A wrecked car does not shake the controller any more.
    if (GRaceStatus::fObj != nullptr) {
        const GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(own);
        // An object that is not a racer has no finish reason, so it still rumbles.
        if (racer != nullptr &&
            (racer->IsFinishReason(kFinishReason_Totaled) || racer->IsFinishReason(kFinishReason_EngineBlown))) {
            return;
        }
    }
    CollisionRumble(strength);
}
