// Saturating float-to-integer conversions, as the console's processor does them.
#include "core/ConsoleArith.h"

s32 FloatToInt32Sat(float value)
{
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<s32>(value);
}

u32 FloatToUInt32Sat(float value)
{
    if (value != value || value <= 0.0f) return 0;
    if (value >= 4294967296.0f) return UINT32_MAX;
    return static_cast<u32>(value);
}
