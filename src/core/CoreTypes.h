// Fixed-size integer names and the build's basic guarantees.
#pragma once

#include <cstddef>
#include <cstdint>

// Records and data images keep pointers in 32-bit words and are used in place.
static_assert(sizeof(void*) == 4, "the game is a 32-bit program (-m32)");
static_assert(sizeof(long) == 4, "the game is a 32-bit program (-m32)");
static_assert(static_cast<char>(-1) > 0, "char is unsigned (-funsigned-char)");

typedef int8_t   s8;
typedef int16_t  s16;
typedef int32_t  s32;
typedef int64_t  s64;
typedef uint8_t  u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef float    f32;
typedef double   f64;
