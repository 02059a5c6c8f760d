// The GameCube pad: its 12-byte status record and the read, clamp, reset
// and motor calls, filled by the input host (InputHost.h).
#pragma once

#include "host/os/OSTypes.h"

constexpr s32 PAD_MAX_CONTROLLERS = 4;

// Channel bits of a reset mask: channel c is 0x80000000 >> c.
constexpr u32 PAD_CHAN0_BIT = 0x80000000u;
constexpr u32 PAD_CHAN1_BIT = 0x40000000u;
constexpr u32 PAD_CHAN2_BIT = 0x20000000u;
constexpr u32 PAD_CHAN3_BIT = 0x10000000u;

// Error code of a status record.
constexpr s8 PAD_ERR_NONE = 0;
constexpr s8 PAD_ERR_NO_CONTROLLER = -1;
constexpr s8 PAD_ERR_NOT_READY = -2;
constexpr s8 PAD_ERR_TRANSFER = -3;

// Buttons (PADStatus::button).
constexpr u16 PAD_BUTTON_LEFT = 0x0001;
constexpr u16 PAD_BUTTON_RIGHT = 0x0002;
constexpr u16 PAD_BUTTON_DOWN = 0x0004;
constexpr u16 PAD_BUTTON_UP = 0x0008;
constexpr u16 PAD_TRIGGER_Z = 0x0010;
constexpr u16 PAD_TRIGGER_R = 0x0020;
constexpr u16 PAD_TRIGGER_L = 0x0040;
constexpr u16 PAD_BUTTON_A = 0x0100;
constexpr u16 PAD_BUTTON_B = 0x0200;
constexpr u16 PAD_BUTTON_X = 0x0400;
constexpr u16 PAD_BUTTON_Y = 0x0800;
constexpr u16 PAD_BUTTON_START = 0x1000;

// Motor commands.
constexpr u32 PAD_MOTOR_STOP = 0;
constexpr u32 PAD_MOTOR_RUMBLE = 1;
constexpr u32 PAD_MOTOR_STOP_HARD = 2;

// Clamp ranges of PADClamp: the main stick to +-72, the C stick to +-59 on
// each axis; the analogue triggers are kept as read (0 to 255).
constexpr s8 PAD_HOST_STICK_MAX = 72;
constexpr s8 PAD_HOST_SUBSTICK_MAX = 59;

struct PADStatus {
    u16 button;
    s8 stickX;      // main stick, right positive
    s8 stickY;      // main stick, up positive
    s8 substickX;   // C stick
    s8 substickY;
    u8 triggerLeft;
    u8 triggerRight;
    u8 analogA;
    u8 analogB;
    s8 err;         // PAD_ERR_*
};
static_assert(sizeof(PADStatus) == 12, "a pad status is 12 bytes");

BOOL PADInit();
// Fills the four records; returns a mask of the channels read (PAD_CHAN*_BIT).
// An absent pad has err PAD_ERR_NO_CONTROLLER and everything else zero.
u32 PADRead(PADStatus* status);
// Clamps the sticks of the four records to their ranges (records with an
// error are left alone).
void PADClamp(PADStatus* status);
// Resets the channels in `mask`: on the host the pads need nothing, so only
// the resets are counted (InputHostPadResetCount).
BOOL PADReset(u32 mask);
void PADControlMotor(s32 chan, u32 command);
// `commands` holds one command for each of the four channels.
void PADControlAllMotors(const u32* commands);
