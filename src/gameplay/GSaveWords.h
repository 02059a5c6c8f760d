// Words of the save blocks, kept most significant byte first whatever the
// host's order, so a save reads the same on every machine.
#pragma once

#include <cstdint>

#include "core/Korb.hpp"

inline void PutSaveWord(unsigned char* at, unsigned int value)
{
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

inline unsigned int GetSaveWord(const unsigned char* at)
{
    return (static_cast<unsigned int>(at[0]) << 24) | (static_cast<unsigned int>(at[1]) << 16) |
           (static_cast<unsigned int>(at[2]) << 8) | at[3];
}

inline void PutSaveHalf(unsigned char* at, unsigned int value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

inline unsigned int GetSaveHalf(const unsigned char* at) { return (static_cast<unsigned int>(at[0]) << 8) | at[1]; }

// Rounds the pointer up to the boundary, a power of two.
inline void AlignPointer(unsigned char*& p, unsigned int boundary)
{
    bAssertMsg(boundary != 0 && (boundary & (boundary - 1)) == 0, "Alignment requires power-of-two boundary");
    const uintptr_t mask = static_cast<uintptr_t>(boundary) - 1;
    p = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) + mask) & ~mask);
}
