// Tests of the base library's scalar helpers.
#include "core/math/bScalar.h"

#include <gtest/gtest.h>

#include <cmath>

// Pins down the edge behaviour of the scalar helpers: the square root's cutoff, rounding and
// modulo of negative values, saturating 16.16 division, and comparison of mixed signedness.
// Results are compared exactly where the helper's rule fixes them and within a tolerance where it
// approximates. The tests share no state.
TEST(bScalar, SqrtIsZeroAtOrBelowThreshold)
{
    EXPECT_EQ(bSqrt(1e-11f), 0.0f);
    EXPECT_EQ(bSqrt(5e-11f), 0.0f);
    EXPECT_EQ(bSqrt(0.0f), 0.0f);
    // A negative input gives zero, not NaN.
    EXPECT_EQ(bSqrt(-4.0f), 0.0f);
    EXPECT_GT(bSqrt(6e-11f), 0.0f);
}

TEST(bScalar, SqrtMatchesTheCorrectlyRoundedRoot)
{
    EXPECT_EQ(bSqrt(4.0f), 2.0f);
    EXPECT_EQ(bSqrt(1e10f), 1e5f);
    // Growing by a factor covers the float range evenly by magnitude, in about 355 steps.
    for (float x = 1e-10f; x < 3e38f; x *= 1.37f) {
        const float want = std::sqrt(x);
        // The tolerance is relative, about two float epsilons.
        EXPECT_NEAR(bSqrt(x), want, want * 2.5e-7f) << x;
    }
}

TEST(bScalar, FloorAndCeil)
{
    struct Case { float in, floor, ceil; } cases[] = {
        {2.5f, 2.0f, 3.0f}, {-2.5f, -3.0f, -2.0f}, {3.0f, 3.0f, 3.0f},
        {-3.0f, -3.0f, -3.0f}, {0.25f, 0.0f, 1.0f}, {-0.25f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bFloor(c.in), c.floor) << c.in;
        EXPECT_EQ(bCeil(c.in), c.ceil) << c.in;
    }
}

TEST(bScalar, ModuloResultsLieInZeroToModulus)
{
    // C's fmod would give -1 here; the result is lifted by the modulus to 3. The modulus's sign is
    // ignored.
    EXPECT_EQ(bFMod(-1.0f, 4.0f), 3.0f);
    EXPECT_FLOAT_EQ(bFMod(5.0f, -3.0f), 2.0f);
    EXPECT_FLOAT_EQ(bFMod(-5.0f, -3.0f), 1.0f);
    EXPECT_EQ(bFMod(8.0f, 4.0f), 0.0f);

    // The row with -109 checks that a zero remainder stays 0 and is not lifted to 109.
    struct Case { int a, b, r; } cases[] = {
        {-1, 109, 108}, {-109, 109, 0}, {5, -3, 2}, {-5, 3, 1}, {7, 7, 0}, {110, 109, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(bSignedMod(c.a, c.b), c.r) << c.a << " mod " << c.b;
    // A zero modulus does not trap.
    EXPECT_EQ(bSignedMod(7, 0), 7);
}

TEST(bScalar, FixedPointDivision)
{
    // A zero divisor saturates by the numerator's sign, and 0 / 0 gives 0.
    EXPECT_EQ(bDiv(0, 0), 0);
    EXPECT_EQ(bDiv(5, 0), 0x7FFFFFFF);
    EXPECT_EQ(bDiv(-5, 0), static_cast<int>(0x80000000u));
    // One half is 0x8000; the truncated reciprocal loses the difference.
    EXPECT_EQ(bDiv(1 << 16, 2 << 16), 0x7FFE);
    EXPECT_EQ(bDiv(-(1 << 16), 2 << 16), -0x7FFE);
    // Equal operands give two units less than 0x10000, so a quotient must not be tested for
    // exactly one.
    EXPECT_EQ(bDiv(5, 5), 0xFFFE);
    // Quotients within the 16.16 range keep about the divisor's reciprocal precision.
    for (int a : {1, 3, 1000, -77, 20000}) {
        for (int b : {1, 7, 300, -2}) {
            // Shifting both operands keeps the quotient and gives the divisor more significant
            // bits.
            const int r = bDiv(a << 8, b << 8);
            const double want = static_cast<double>(a) / b;
            EXPECT_EQ(r & 1, 0);
            // The absolute part matters for small quotients: at 1 / 300 the relative part is far
            // below one unit.
            EXPECT_NEAR(r / 65536.0, want, 1e-4 * std::fabs(want) + 2.0 / 65536.0) << a << " / " << b;
        }
    }
}

TEST(bScalar, MinMaxClampAndTables)
{
    EXPECT_EQ(bAbs(-5), 5);
    EXPECT_EQ(bMin(-1, 2), -1);
    EXPECT_EQ(bMax(-1, 2), 2);
    // Mixed signedness compares as unsigned: -1 is the largest value.
    EXPECT_EQ(bMin(1u, -1), 1u);
    EXPECT_EQ(bMin(-1, 1u), 1u);
    EXPECT_EQ(bMax(0xFFFFFFFFu, 1u), 0xFFFFFFFFu);
    EXPECT_EQ(bMin(1.5f, -2.0f), -2.0f);
    EXPECT_EQ(bMax(1.5f, -2.0f), 1.5f);
    EXPECT_EQ(bClamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(bClamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(bClamp(0.5f, 10.0f, 0.0f), 0.0f);  // lo > hi gives hi
    EXPECT_EQ(bClamp(3, 10, 0), 0);

    // -2 appears twice to show that the first index is returned.
    const short table[] = {4, -2, 9, -2};
    EXPECT_EQ(bGetTablePos(table, 4, -2), 1);
    EXPECT_EQ(bGetTablePos(table, 4, 5), -1);
    // A zero or negative count finds nothing, though 4 is the first entry.
    EXPECT_EQ(bGetTablePos(table, 0, 4), -1);
    EXPECT_EQ(bGetTablePos(table, -3, 4), -1);
}
