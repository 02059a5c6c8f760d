// Saved car-stable records are written most significant byte first, one
// field at a time, so the save image does not depend on how the compiler
// lays out the records in memory.
#pragma once

#include <bit>
#include <cstring>

namespace CarStableBytes {

inline void PutU8(unsigned char* at, unsigned int value) { at[0] = static_cast<unsigned char>(value); }
inline void PutU16(unsigned char* at, unsigned int value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}
inline void PutU32(unsigned char* at, unsigned int value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}
inline void PutFloat(unsigned char* at, float value) { PutU32(at, std::bit_cast<unsigned int>(value)); }

inline unsigned int GetU16(const unsigned char* at) { return (static_cast<unsigned int>(at[0]) << 8) | at[1]; }
inline unsigned int GetU32(const unsigned char* at)
{
    return (static_cast<unsigned int>(at[0]) << 24) | (static_cast<unsigned int>(at[1]) << 16) |
           (static_cast<unsigned int>(at[2]) << 8) | at[3];
}
inline float GetFloat(const unsigned char* at) { return std::bit_cast<float>(GetU32(at)); }

}  // namespace CarStableBytes
