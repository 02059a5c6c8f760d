// The remote controller: its status record (with nunchuk, classic controller,
// MotionPlus, pointer and acceleration), the sampling calls and the motor,
// pointing and battery calls, filled by the input host (InputHost.h).
#pragma once

#include "host/os/OSTypes.h"

constexpr s32 WPAD_MAX_CONTROLLERS = 4;

// Results of the remote calls and the error code of a status sample.
constexpr s32 WPAD_ERR_NONE = 0;
constexpr s32 WPAD_ERR_NO_CONTROLLER = -1;  // nothing connected on the channel
constexpr s32 WPAD_ERR_BUSY = -2;           // the channel cannot take the request now
constexpr s32 WPAD_ERR_INVALID = -4;        // bad channel or argument

// Device types: what the remote reports as plugged into it (its extension).
constexpr u8 WPAD_DEV_CORE = 0;              // remote alone
constexpr u8 WPAD_DEV_FREESTYLE = 1;         // with nunchuk
constexpr u8 WPAD_DEV_CLASSIC = 2;           // with classic controller
constexpr u8 WPAD_DEV_BALANCE_BOARD = 3;     // a balance board, not a remote
constexpr u8 WPAD_DEV_MOTION_PLUS = 5;       // with MotionPlus
constexpr u8 WPAD_DEV_MPLS_FREESTYLE = 6;    // with MotionPlus and nunchuk
constexpr u8 WPAD_DEV_MPLS_CLASSIC = 7;      // with MotionPlus and classic controller
constexpr u8 WPAD_DEV_NOT_FOUND = 253;       // no device on the channel

// Remote buttons (KPADStatus::hold, trig, release). The nunchuk's Z and C
// share the remote's word.
constexpr u32 WPAD_BUTTON_LEFT = 0x0001;
constexpr u32 WPAD_BUTTON_RIGHT = 0x0002;
constexpr u32 WPAD_BUTTON_DOWN = 0x0004;
constexpr u32 WPAD_BUTTON_UP = 0x0008;
constexpr u32 WPAD_BUTTON_PLUS = 0x0010;
constexpr u32 WPAD_BUTTON_2 = 0x0100;
constexpr u32 WPAD_BUTTON_1 = 0x0200;
constexpr u32 WPAD_BUTTON_B = 0x0400;
constexpr u32 WPAD_BUTTON_A = 0x0800;
constexpr u32 WPAD_BUTTON_MINUS = 0x1000;
constexpr u32 WPAD_BUTTON_Z = 0x2000;
constexpr u32 WPAD_BUTTON_C = 0x4000;
constexpr u32 WPAD_BUTTON_HOME = 0x8000;

// Classic controller buttons (KPADEXStatus::cl.hold, trig, release).
constexpr u32 WPAD_CL_BUTTON_UP = 0x0001;
constexpr u32 WPAD_CL_BUTTON_LEFT = 0x0002;
constexpr u32 WPAD_CL_TRIGGER_ZR = 0x0004;
constexpr u32 WPAD_CL_BUTTON_X = 0x0008;
constexpr u32 WPAD_CL_BUTTON_A = 0x0010;
constexpr u32 WPAD_CL_BUTTON_Y = 0x0020;
constexpr u32 WPAD_CL_BUTTON_B = 0x0040;
constexpr u32 WPAD_CL_TRIGGER_ZL = 0x0080;
constexpr u32 WPAD_CL_TRIGGER_R = 0x0200;
constexpr u32 WPAD_CL_BUTTON_PLUS = 0x0400;
constexpr u32 WPAD_CL_BUTTON_HOME = 0x0800;
constexpr u32 WPAD_CL_BUTTON_MINUS = 0x1000;
constexpr u32 WPAD_CL_TRIGGER_L = 0x2000;
constexpr u32 WPAD_CL_BUTTON_DOWN = 0x4000;
constexpr u32 WPAD_CL_BUTTON_RIGHT = 0x8000;

struct KPADVec2D {
    f32 x, y;
};
struct KPADVec3D {
    f32 x, y, z;
};

// Nunchuk: stick in -1..1 (x right, y up), acceleration in g.
struct KPADFSStatus {
    KPADVec2D stick;
    KPADVec3D acc;
    f32 acc_value;  // length of acc
    f32 acc_speed;  // change of acc_value since the previous sample
};

// Classic controller: buttons, two sticks in -1..1, analogue triggers in 0..1.
struct KPADCLStatus {
    u32 hold, trig, release;
    KPADVec2D lstick;
    KPADVec2D rstick;
    f32 ltrigger;
    f32 rtrigger;
};

// The extension's part of a sample; which member is live follows dev_type.
union KPADEXStatus {
    KPADFSStatus fs;
    KPADCLStatus cl;
    u8 raw[48];
};
static_assert(sizeof(KPADEXStatus) == 48, "extension status is 48 bytes");

// MotionPlus: rotation rates (turns per second: x pitch, y yaw, z roll),
// accumulated angles (turns) and the attitude as three direction vectors
// (the remote's own axes X, Y and Z seen from the world).
struct KPADMPDir {
    KPADVec3D X, Y, Z;
};
struct KPADMPStatus {
    KPADVec3D mpls;
    KPADVec3D angle;
    KPADMPDir dir;
};
static_assert(sizeof(KPADMPStatus) == 60, "MotionPlus status is 60 bytes");

// One sample of a remote. The pointer (pos) runs from -1 to 1 on both axes,
// x to the right and y downwards; horizon is the unit vector of the remote's
// roll as the pointer sees it ((1, 0) held level); dist is the distance to
// the sensor bar in metres. Acceleration is in g: (0, -1, 0) lying flat.
struct KPADStatus {
    u32 hold;           // buttons held
    u32 trig;           // buttons pressed since the previous sample
    u32 release;        // buttons released since the previous sample
    KPADVec3D acc;
    f32 acc_value;
    f32 acc_speed;
    KPADVec2D pos;
    KPADVec2D vec;      // pos minus the previous pos
    f32 speed;          // length of vec
    KPADVec2D horizon;
    KPADVec2D hori_vec;
    f32 hori_speed;
    f32 dist;
    f32 dist_vec;
    f32 dist_speed;
    KPADVec2D acc_vertical;
    u8 dev_type;        // WPAD_DEV_*
    s8 wpad_err;        // WPAD_ERR_*
    s8 dpd_valid_fg;    // > 0 when pos, horizon and dist are valid (2: averaged)
    u8 data_format;
    KPADEXStatus ex_status;
    KPADMPStatus mpls;
    u8 reserved[36];
};
static_assert(sizeof(KPADStatus) == 240, "a remote sample is 240 bytes");
static_assert(__builtin_offsetof(KPADStatus, dev_type) == 92, "device type follows the motion fields");
static_assert(__builtin_offsetof(KPADStatus, ex_status) == 96, "extension status at 96");
static_assert(__builtin_offsetof(KPADStatus, mpls) == 144, "MotionPlus status at 144");

// Battery and attachment information of a remote (WPADGetInfoAsync).
struct WPADInfo {
    BOOL dpd;        // pointing on
    BOOL speaker;
    BOOL attach;     // an extension is plugged in
    BOOL lowBat;     // battery low
    BOOL nearempty;  // battery nearly empty
    u8 battery;      // level 0 to 4
    u8 led;
    u8 protocol;
    u8 firmware;
};
static_assert(sizeof(WPADInfo) == 24, "WPADInfo is 24 bytes");

typedef void (*WPADCallback)(s32 chan, s32 result);
typedef void* (*WPADAlloc)(u32 size);
typedef BOOL (*WPADFree)(void* block);

// Motor and pointing commands.
constexpr u32 WPAD_MOTOR_STOP = 0;
constexpr u32 WPAD_MOTOR_RUMBLE = 1;
constexpr u32 WPAD_DPD_OFF = 0;
constexpr u32 WPAD_DPD_STANDARD = 1;

// Registers the allocator the remote library uses for its own buffers.
void WPADRegisterAllocator(WPADAlloc alloc, WPADFree free);
void KPADInit();
// WPAD_ERR_NONE when a device is connected on `chan` (its type in *type,
// which may be null), WPAD_ERR_NO_CONTROLLER otherwise.
s32 WPADProbe(s32 chan, u32* type);
// Copies up to `length` samples, newest first, into `samples`; returns the
// number copied (0 when nothing is connected). The host keeps one sample
// per frame. The pointer reads as invalid while pointing is off.
s32 KPADRead(s32 chan, KPADStatus* samples, u32 length);
// Drops the remote on `chan` (it reads as absent until its input host
// state connects it again).
void WPADDisconnect(s32 chan);
void WPADControlMotor(s32 chan, u32 command);
// Pointing on or off; `callback` (may be null) runs with the result.
s32 WPADControlDpd(s32 chan, u32 command, WPADCallback callback);
void KPADEnableDPD(s32 chan);
void KPADDisableDPD(s32 chan);
// Starts a battery-information request; `callback` runs with the result at
// the next input frame (InputHostBeginFrame). WPAD_ERR_NO_CONTROLLER when
// nothing is connected, WPAD_ERR_BUSY while a request is pending.
s32 WPADGetInfoAsync(s32 chan, WPADInfo* info, WPADCallback callback);

// The remote's speaker. Commands complete through `callback` (may be null)
// at the next speaker call, with WPAD_ERR_NONE.
constexpr u32 WPAD_SPEAKER_OFF = 0;
constexpr u32 WPAD_SPEAKER_ON = 1;
constexpr u32 WPAD_SPEAKER_PLAY = 4;
s32 WPADControlSpeaker(s32 chan, u32 command, WPADCallback callback);
// TRUE when the speaker plays and can take a packet now.
BOOL WPADCanSendStreamData(s32 chan);
// One encoded packet (20 bytes: 40 samples).
s32 WPADSendStreamData(s32 chan, void* data, u32 length);

// The speaker's encoder: 4-bit adaptive differences, two samples a byte,
// high nibble first. Its state lives in 32 bytes the caller keeps.
struct WENCInfo {
    u8 data[32];
};
constexpr u32 WENC_FLAG_FIRST = 0;  // a new stream: the state starts afresh
constexpr u32 WENC_FLAG_CONT = 1;
// Encodes `samples` (an even count) into samples / 2 bytes; returns them.
s32 WENCGetEncodeData(WENCInfo* info, u32 flag, const s16* pcm, s32 samples, u8* out);
