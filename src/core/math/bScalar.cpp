// The base library's scalar helpers.
#include "core/math/bScalar.h"

#include <cmath>

#include "core/ConsoleArith.h"

// The reciprocal square-root estimate that the Newton-Raphson steps refine.
// Processors' estimate instructions differ from one maker to another, so the
// estimate is computed with IEEE operations instead: the same on every machine.
static float bRSqrtEstimate(float x)
{
    return 1.0f / std::sqrt(x);
}

float bSqrt(float x)
{
    if (x <= 5e-11f) return 0.0f;
    float y = bRSqrtEstimate(x);
    // x * y first: y * y alone would be subnormal for the largest x.
    y = y + (y * 0.5f) * (1.0f - (x * y) * y);
    y = y + (y * 0.5f) * (1.0f - (x * y) * y);
    return x * y;
}

float bFloor(float x)
{
    const float t = std::trunc(x);
    return t > x ? t - 1.0f : t;
}

float bCeil(float x)
{
    const float t = std::trunc(x);
    return t < x ? t + 1.0f : t;
}

float bFMod(float a, float b)
{
    const float m = b < 0.0f ? -b : b;
    const float q = a / m;
    return (q - bFloor(q)) * m;
}

int bAbs(int n)
{
    // Wraps for INT32_MIN as the processor does, without overflowing.
    return n < 0 ? static_cast<int>(0u - static_cast<unsigned>(n)) : n;
}

int bSignedMod(int a, int b)
{
    const int m = bAbs(b);
    // A zero modulus divides to 0 on the console rather than trapping.
    const unsigned r = static_cast<unsigned>(a) - static_cast<unsigned>(m) * static_cast<unsigned>(DivOrZero(a, m));
    int result = static_cast<int>(r);
    if (result < 0) result = static_cast<int>(r + static_cast<unsigned>(m));
    return result;
}

int bDiv(int a, int b)
{
    if (b == 0) {
        if (a == 0) return 0;
        return a > 0 ? 0x7FFFFFFF : static_cast<int>(0x80000000u);
    }
    const s64 k = 0x7FFFFFFF / b;
    const s64 product = static_cast<s64>(a) * k;
    const u32 mid = static_cast<u32>(static_cast<u64>(product) >> 16);
    return static_cast<int>(mid << 1);
}

int bMin(int a, int b) { return a < b ? a : b; }
int bMax(int a, int b) { return a > b ? a : b; }

unsigned int bMin(unsigned int a, int b)
{
    const unsigned ub = static_cast<unsigned>(b);
    return a < ub ? a : ub;
}

unsigned int bMin(int a, unsigned int b)
{
    const unsigned ua = static_cast<unsigned>(a);
    return ua < b ? ua : b;
}

unsigned int bMax(unsigned int a, unsigned int b) { return a > b ? a : b; }

// Selects on the sign of the difference, as the console's float select does.
float bMin(float a, float b) { return a - b >= 0.0f ? b : a; }
float bMax(float a, float b) { return a - b >= 0.0f ? a : b; }

float bClamp(float x, float lo, float hi) { return bMin(bMax(x, lo), hi); }
int bClamp(int x, int lo, int hi) { return bMin(bMax(x, lo), hi); }

int bGetTablePos(const short* table, int n, short key)
{
    for (int i = 0; i < n; ++i) {
        if (table[i] == key) return i;
    }
    return -1;
}

void bMathTimingTest() {}
