// The base library's shift-and-XOR random numbers.
#include "core/random/bRandom.h"

#include <cmath>

unsigned int bDefaultSeed = 0x12345678u;

static unsigned int bAdvanceSeed(unsigned int s)
{
    unsigned int t = s ^ 0x1D872B41u;
    unsigned int u = t ^ (t >> 5);
    return (t >> 5) ^ (u << 27);
}

int bRandom(int n, unsigned int* seed)
{
    if (n == 0) return 0;
    unsigned int s = *seed;
    *seed = bAdvanceSeed(s);
    return static_cast<int>(s % static_cast<unsigned int>(n));
}

float bRandom(float range, unsigned int* seed)
{
    unsigned int r = static_cast<unsigned int>(bRandom(0x7FFFFFFF, seed));
    float value = range * (1.0f / 2147483648.0f) * static_cast<float>(r);
    // The top 64 draws round up to 2^31 as floats, which would give range
    // itself; keep the result inside [0, range).
    if (value >= range && range > 0.0f) value = std::nextafter(range, 0.0f);
    return value;
}

int bRandom(int n) { return bRandom(n, &bDefaultSeed); }

float bRandom(float range) { return bRandom(range, &bDefaultSeed); }

void bSetRandomSeed(unsigned int value, unsigned int* seed)
{
    *seed = value;
    bRandom(1, seed);
}
