// The middleware's alignment test.
#pragma once

#include <cstdint>

namespace qv {

// True for alignment 0 or 1; otherwise whether p is a multiple of the
// alignment (a power of two).
inline bool IsMemAligned(const void* p, unsigned long alignment)
{
    if (alignment <= 1) return true;
    return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
}

}  // namespace qv
