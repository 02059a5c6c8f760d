// The 32-bit input word: a button or key (low bits 1) carries type, state and
// controller; a pointer position (low bits 0) carries x as 11 signed bits,
// y as 11 bits and the pointer's controller.
#pragma once

#include <cstdint>

#include "fyt/scene/FytAnimationTarget.h"

inline uint32_t FytButtonWord(long type, long state, long controller)
{
    return static_cast<uint32_t>(type) << 17 | (static_cast<uint32_t>(state) & 0x7Fu) << 10 |
           (static_cast<uint32_t>(controller) & 0xFFu) << 2 | 1u;
}
inline uint32_t FytPointerWord(int x, int y, unsigned char pointer)
{
    return (static_cast<uint32_t>(x) & 0x7FFu) << 21 | (static_cast<uint32_t>(y) & 0x7FFu) << 10 |
           ((pointer + kFytPointerController0) & 0xFFu) << 2;
}
inline bool FytIsButtonWord(uint32_t w) { return (w & 3u) == 1u; }
inline long FytWordType(uint32_t w) { return static_cast<long>(w >> 17); }
inline long FytWordState(uint32_t w) { return static_cast<long>((w >> 10) & 0x7Fu); }
inline long FytWordController(uint32_t w) { return static_cast<long>((w >> 2) & 0xFFu); }
inline int FytPointerWordX(uint32_t w) { return static_cast<int32_t>(w) >> 21; }
inline int FytPointerWordY(uint32_t w) { return static_cast<int>((w >> 10) & 0x7FFu); }
// The pointer number of a controller, or -1 for any other controller.
inline int FytPointerOf(long controller)
{
    const long p = controller - static_cast<long>(kFytPointerController0);
    return p >= 0 && p < kFytPointers ? static_cast<int>(p) : -1;
}
