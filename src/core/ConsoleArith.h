// Arithmetic the game relies on the console's processor for, made explicit
// so that x86 gives the same results instead of differing silently.
#pragma once

#include "core/CoreTypes.h"

// Shift counts from 32 to 63 give 0 on the console; x86 masks the count.
inline u32 ShiftLeft32(u32 value, u32 count) { return count >= 32 ? 0u : value << count; }
inline u32 ShiftRight32(u32 value, u32 count) { return count >= 32 ? 0u : value >> count; }

// An arithmetic right shift by 32 or more leaves only the sign.
inline s32 ShiftRightArith32(s32 value, u32 count) { return count >= 32 ? (value < 0 ? -1 : 0) : value >> count; }

// A float converted to a 32-bit integer saturates on the console; NaN gives 0
// there too. x86 gives 0x80000000 for both.
s32 FloatToInt32Sat(float value);
u32 FloatToUInt32Sat(float value);

// An integer division by zero does not trap on the console (it gives 0 here).
inline s32 DivOrZero(s32 a, s32 b) { return (b == 0 || (a == INT32_MIN && b == -1)) ? 0 : a / b; }
inline u32 DivOrZeroU(u32 a, u32 b) { return b == 0 ? 0u : a / b; }
inline s32 ModOrZero(s32 a, s32 b) { return (b == 0 || b == -1) ? 0 : a % b; }
