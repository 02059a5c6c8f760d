// The base library's 16-bit angle functions: polynomial sine and cosine, table-driven arc functions.
#include "core/math/bAngle.h"

#include "core/ConsoleArith.h"
#include "core/math/bScalar.h"

// The angle as radians folded into [-pi/2, pi/2), with the sign the results take.
static float bFoldAngle(unsigned short angle, float* sign)
{
    // The factor is 2 pi / 65536, so x lies in [0, 2 pi); 0x4000 becomes about pi/2.
    float x = static_cast<float>(angle) * 9.58738e-05f;
    *sign = 1.0f;
    if (x >= 4.712389f) {
        x -= 6.2831855f;
    } else if (x >= 1.5707964f) {
        // Half a turn flips the sign of both sine and cosine, so one sign serves both. 0x6000 (135
        // degrees) folds to -0.785 with sign -1, giving a sine of 0.707 and a cosine of -0.707.
        x -= 3.1415927f;
        *sign = -1.0f;
    }
    return x;
}

static float bSinPoly(float x, float x2)
{
    // Taylor series up to x^9. It is good only near zero, hence the folding; at pi/2 the first
    // term left out is about 4e-6.
    const float x3 = x * x2;
    const float x5 = x3 * x2;
    const float x7 = x5 * x2;
    const float x9 = x7 * x2;
    return x - x3 * 0.16666667f + x5 * 0.008333334f - x7 * 1.984127e-4f + x9 * 2.7557319e-6f;
}

static float bCosPoly(float x2)
{
    const float x4 = x2 * x2;
    const float x6 = x4 * x2;
    const float x8 = x6 * x2;
    const float x10 = x8 * x2;
    return 1.0f - x2 * 0.5f + x4 * 0.041666668f - x6 * 0.0013888889f + x8 * 2.4801588e-5f - x10 * 2.755732e-7f;
}

float bSin(unsigned short angle)
{
    float sign;
    const float x = bFoldAngle(angle, &sign);
    return bSinPoly(x, x * x) * sign;
}

float bCos(unsigned short angle)
{
    // Cosine is sine a quarter turn ahead, and the cast wraps the sum: 0xC000 becomes 0. bSinCos
    // uses the cosine series instead, so the last digits may differ.
    return bSin(static_cast<unsigned short>(angle + 0x4000));
}

void bSinCos(float* sine, float* cosine, unsigned short angle)
{
    float sign;
    const float x = bFoldAngle(angle, &sign);
    const float x2 = x * x;
    *sine = bSinPoly(x, x2) * sign;
    *cosine = bCosPoly(x2) * sign;
}

float bSin(float radians)
{
    // The factor is 65536 / (2 pi). The cast keeps the low 16 bits, which wraps negative angles
    // and full turns: -1 radian gives -10430, that is 0xD742.
    return bSin(static_cast<unsigned short>(FloatToInt32Sat(radians * 10430.378f)));
}

unsigned short bDegToAng(float degrees)
{
    // Scaling comes before the integer division to keep precision: 90 degrees gives 5898240 / 360
    // = 0x4000, and -90 wraps to 0xC000.
    return static_cast<unsigned short>(FloatToInt32Sat(degrees * 65536.0f) / 360);
}

// Places an angle of the first octant-pair into the quadrant the signs of x and y gave.
static unsigned short bQuadrantAngle(int quadrant, unsigned short a)
{
    switch (quadrant) {
    case 1: return static_cast<unsigned short>(0x8000 - a);
    case 2: return static_cast<unsigned short>(a + 0x8000);
    case 3: return static_cast<unsigned short>(-a);
    default: return a;
    }
}

// atan of a ratio in [0, 1) scaled by 65536, interpolated in the table.
static unsigned short bATanRatio(float ratio)
{
    int i = FloatToInt32Sat(ratio * 65536.0f);
    // The clamp keeps k at 255 or less, so entry k + 1 stays inside the 257-entry table. With i =
    // 0x4080, k is 64 and f is 128, halfway between entries 64 and 65.
    if (i > 65535) i = 65535;
    if (i < 0) i = 0;
    const int k = i >> 8, f = i & 255;
    const int t0 = bFastATanTable[k], t1 = bFastATanTable[k + 1];
    return static_cast<unsigned short>(t0 + (((t1 - t0) * f) >> 8));
}

unsigned short bATan(float x, float y)
{
    int quadrant = 0;
    if (x < 0.0f) {
        x = -x;
        quadrant = 1;
    }
    if (y < 0.0f) {
        y = -y;
        // Turns 0 into 3 and 1 into 2, so 2 means both signs are negative and 3 only y.
        quadrant ^= 3;
    }
    unsigned short a;
    // Dividing the smaller by the larger keeps the ratio below 1. Above 45 degrees the angle is
    // measured back from the quarter turn. The point (-1, 1) takes the equal case, 0x2000, and
    // quadrant 1 makes it 0x6000.
    if (x > y) {
        a = bATanRatio(y / x);
    } else if (y > x) {
        a = static_cast<unsigned short>(0x4000 - bATanRatio(x / y));
    } else if (x == y && x != 0.0f) {
        a = 0x2000;
    } else {
        a = 0;  // the origin (and NaN)
    }
    return bQuadrantAngle(quadrant, a);
}

unsigned short bASin(float x)
{
    const bool negative = x < 0.0f;
    const float ax = negative ? -x : x;
    if (ax >= 1.0f) return negative ? 0xC000 : 0x4000;

    const int i = FloatToInt32Sat(ax * 65536.0f);
    // Segments halve in width towards 1, where the arcsine is steepest, and each has 16 entries.
    // For 0.8, i is about 52428: two steps give s = 2, start 0xC000, j = 6 and entry 38. At s = 11
    // the loop stops, and that last segment runs on to j = 31, entry 207.
    int step = 0x8000, bound = 0x8000, s = 0;
    while (i >= bound && s < 11) {
        step >>= 1;
        bound += step;
        ++s;
    }
    const int start = bound - step;
    const int j = (i - start) >> (11 - s);
    const bASinTableEntry& e = bASinTable[16 * s + j];
    const int x0 = start + j * (step >> 4);
    const float offset = (ax - static_cast<float>(x0) / 65536.0f) * e.slope * 65536.0f;
    const unsigned short a = static_cast<unsigned short>(e.angle + FloatToInt32Sat(offset));
    return negative ? static_cast<unsigned short>(-a) : a;
}

unsigned short bFixATan(int tangent)
{
    const bool negative = tangent < 0;
    // Negating as unsigned also works for the smallest int, whose positive value does not fit in
    // an int.
    const unsigned t = negative ? 0u - static_cast<unsigned>(tangent) : static_cast<unsigned>(tangent);
    int a0, a1;
    unsigned f;
    if (t < 0x40000u) {
        // Below 4.0 the table has a step of 1/32, and below 32.0 the other one has a step of 1/4.
        // In both, f is the position within the step scaled to 16 bits. Tangent 1.0 (0x10000)
        // gives k = 32 and f = 0.
        const unsigned k = t >> 11;
        f = (t & 0x7FFu) << 5;
        a0 = bFixATanTableLow[k];
        a1 = bFixATanTableLow[k + 1];
    } else if (t < 0x200000u) {
        const unsigned k = t >> 14;
        f = (t & 0x3FFFu) << 2;
        a0 = bFixATanTableHigh[k];
        a1 = bFixATanTableHigh[k + 1];
    } else if (t < 0x1000000u) {
        a0 = 0x3EBA;
        a1 = 0x3FD7;
        f = t >> 8;
    } else {
        // From 256.0 on, the result stays one unit short of a quarter turn.
        a0 = a1 = 0x3FFF;
        f = 0;
    }
    const unsigned short a = static_cast<unsigned short>(a0 + ((static_cast<int>(f) * (a1 - a0)) >> 16));
    return negative ? static_cast<unsigned short>(-a) : a;
}

unsigned short bFixATan(int x, int y)
{
    int quadrant = 0;
    unsigned ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
    if (x < 0) {
        ux = 0u - ux;
        quadrant = 1;
    }
    if (y < 0) {
        uy = 0u - uy;
        quadrant ^= 3;
    }
    unsigned short a = 0x4000;
    // Divides only when y/x is below 16384, so the 16.16 quotient fits in an int. With x = 0 the
    // test fails, which also avoids dividing by zero: (0, -5) gives 0xC000, and (0, 0) gives
    // 0x4000.
    if (ux > (uy >> 14)) a = bFixATan(bDiv(static_cast<int>(uy), static_cast<int>(ux)));
    return bQuadrantAngle(quadrant, a);
}
