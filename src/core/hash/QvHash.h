// The middleware's FNV-1 style name hash (memory-category names).
#pragma once

#include "core/CoreTypes.h"

namespace qv {
// The 64-bit FNV offset basis; the memory manager starts 32-bit keys from its
// low word, 0x84222325.
constexpr u64 QVHASH64_INIT = 0xCBF29CE484222325ull;

// h = start; for each byte: h = h * 0x01000193, then h ^= byte.
unsigned int QvHash32String(const char* text, unsigned int start);
}  // namespace qv
