/*
 * Pins down results for arithmetic that plain C++ leaves undefined, such as oversized shifts,
 * out-of-range conversions and division by zero.
 */
#include "core/ConsoleArith.h"
#include <gtest/gtest.h>
#include <cmath>

TEST(ConsoleArith, ShiftsPastTheWordGiveZero)
{
    EXPECT_EQ(ShiftLeft32(1, 31), 0x80000000u);
    EXPECT_EQ(ShiftLeft32(1, 32), 0u);
    EXPECT_EQ(ShiftLeft32(1, 63), 0u);
    EXPECT_EQ(ShiftRight32(0x80000000u, 32), 0u);
    // The sign bit fills the whole word, so a negative value ends at -1, not 0.
    EXPECT_EQ(ShiftRightArith32(-8, 40), -1);
}

TEST(ConsoleArith, FloatConversionSaturates)
{
    struct Case { float in; s32 out; } cases[] = {
        {1.9f, 1}, {-1.9f, -1}, {3e9f, INT32_MAX}, {-3e9f, INT32_MIN},
        {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN}, {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToInt32Sat(c.in), c.out) << c.in;
    EXPECT_EQ(FloatToUInt32Sat(-5.0f), 0u);
    EXPECT_EQ(FloatToUInt32Sat(5e9f), UINT32_MAX);
}

TEST(ConsoleArith, DivisionByZeroGivesZero)
{
    EXPECT_EQ(DivOrZero(7, 0), 0);
    EXPECT_EQ(DivOrZero(7, 2), 3);
    // The true quotient, 2147483648, does not fit in 32 bits; the result is 0.
    EXPECT_EQ(DivOrZero(INT32_MIN, -1), 0);
    EXPECT_EQ(DivOrZeroU(7u, 0u), 0u);
    EXPECT_EQ(ModOrZero(7, 0), 0);
}
