// The force-feedback steering wheel library: wheel position and force
// effect records and the open, read and effect calls. No wheel is present
// unless a test attaches a simulated one through the host controls; without
// one, opening fails and every call on a handle reports it invalid.
#pragma once

#include "host/os/OSTypes.h"

constexpr s32 LGFF_ERR_NO_DEVICE = -1;
constexpr s32 LGFF_ERR_INVALID_HANDLE = -2;
constexpr s32 LGFF_POSITION_NOT_READ = -6;  // `err` of a position never read

// Property ids of LGFFGetDeviceProperty.
constexpr u32 LGFF_PROPERTY_CONNECTED = 3;

// Effect types.
constexpr u8 LGFF_EFFECT_CONSTANT = 0;
constexpr u8 LGFF_EFFECT_RAMP = 1;
constexpr u8 LGFF_EFFECT_SINE = 2;
constexpr u8 LGFF_EFFECT_SQUARE = 3;
constexpr u8 LGFF_EFFECT_TRIANGLE = 4;
constexpr u8 LGFF_EFFECT_SAW_UP = 5;
constexpr u8 LGFF_EFFECT_SAW_DOWN = 6;
constexpr u8 LGFF_EFFECT_SPRING = 7;
constexpr u8 LGFF_EFFECT_DAMPER = 8;

// Buttons use the remote's bit layout (WPAD_BUTTON_*).
struct LGFFPosition {
    u16 button;
    s16 wheel;        // rotation, about -511 to 511
    u8 accelerator;   // 0 to 255
    u8 brake;
    u8 combined;
    s8 err;
};

struct LGFFEnvelope {
    u32 attackTime;   // ms
    u32 fadeTime;     // ms
    u8 attackLevel;
    u8 fadeLevel;
};

struct LGFFConditionParams {
    s16 offset;
    u16 deadband;
    u8 saturation;
    u8 pad;
    s16 coefficientNeg;
    s16 coefficientPos;
};

struct LGFFConstantParams {
    s16 magnitude;
    u16 direction;
    LGFFEnvelope envelope;
};

struct LGFFPeriodicParams {
    u8 magnitude;
    u8 pad;
    u16 direction;
    u16 period;
    u16 phase;
    s16 offset;
    u16 pad2;
    LGFFEnvelope envelope;
};

struct LGFFForceEffect {
    u8 type;          // LGFF_EFFECT_*
    u8 pad[3];
    u32 duration;     // ms; 0xFFFFFFFF endless
    u32 startDelay;   // ms
    union {
        LGFFConditionParams condition;
        LGFFConstantParams constant;
        LGFFPeriodicParams periodic;
    } p;
};

s32 LGFFOpen(u32 channel, u32* handle);
s32 LGFFClose(u32 handle);
s32 LGFFGetDeviceProperty(u32 handle, u32 property, u32* value);
s32 LGFFRead(u32 handle, LGFFPosition* position);
s32 LGFFDownloadForceEffect(u32 handle, u32* effectId, const LGFFForceEffect* effect);
s32 LGFFUpdateForceEffect(u32 effectId, const LGFFForceEffect* effect);
s32 LGFFStartForceEffect(u32 effectId);
s32 LGFFStopForceEffect(u32 effectId);
s32 LGFFDestroyForceEffect(u32 effectId);

// Host controls: a simulated wheel per channel (0 to 3) for tests.
// Attaching lets LGFFOpen succeed on the channel (handle = channel + 1);
// detaching closes it and drops its effects.
void LGFFHostAttach(u32 channel, bool attached);
// The connection property (LGFF_PROPERTY_CONNECTED) the wheel reports.
void LGFFHostSetConnected(u32 channel, bool connected);
// The position the next LGFFRead of the channel returns.
void LGFFHostSetPosition(u32 channel, const LGFFPosition& position);
bool LGFFHostIsOpen(u32 channel);
// Effects by id: whether it exists, plays, and how often it was started.
bool LGFFHostHasEffect(u32 effectId);
bool LGFFHostIsEffectPlaying(u32 effectId);
int LGFFHostEffectStarts(u32 effectId);
// Calls of the library made since the last reset.
int LGFFHostCallCount();
// No wheels, no effects, no calls.
void LGFFHostReset();
