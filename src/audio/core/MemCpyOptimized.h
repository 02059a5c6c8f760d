// Copy that is safe for overlapping ranges, and float-to-integer conversions.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

void MemCpyOptimized(void* destination, const void* source, uint32_t bytes);

struct FToI {
    // Nearest integer, ties to even.
    static int32_t Round(float value);
    // Toward zero.
    static int32_t Trunc(float value) { return static_cast<int32_t>(value); }
};

}}}  // namespace qv::audio::core
