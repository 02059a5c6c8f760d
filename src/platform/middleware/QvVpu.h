// Branch-free float minimum and maximum of the middleware's vector maths.
#pragma once

#include <cstring>
#include "core/CoreTypes.h"

namespace qv {
namespace math {
namespace vpu {

// Picks between a and b by the sign bit of a - b, without a branch.
inline float SelectBySign(float difference, float ifNegative, float otherwise)
{
    u32 d, n, o;
    std::memcpy(&d, &difference, 4);
    std::memcpy(&n, &ifNegative, 4);
    std::memcpy(&o, &otherwise, 4);
    const u32 mask = 0u - (d >> 31);
    const u32 r = (n & mask) | (o & ~mask);
    float result;
    std::memcpy(&result, &r, 4);
    return result;
}

// a when a - b is negative, otherwise b (equal values give b).
inline float Min(const float& a, const float& b) { return SelectBySign(a - b, a, b); }
// b when a - b is negative, otherwise a (equal values give a).
inline float Max(const float& a, const float& b) { return SelectBySign(a - b, b, a); }

}  // namespace vpu
}  // namespace math
}  // namespace qv
