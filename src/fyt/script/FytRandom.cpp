/*
 * Draws walk through the state one tempered word at a time while s_RandLeft counts down, and a
 * refill rewrites the state in place when it runs out.
 */
#include "fyt/script/FytRandom.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpper = 0x80000000u;
constexpr uint32_t kLower = 0x7FFFFFFFu;

uint32_t s_RandState[kN + 1];
uint32_t* s_RandNext = s_RandState;
int32_t s_RandLeft = -1;  // -1: never seeded

uint32_t Temper(uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
}

uint32_t Twist(uint32_t u, uint32_t v, uint32_t m)
{
    const uint32_t y = (u & kUpper) | (v & kLower);
    return m ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

}  // namespace

void FytSeedRand(unsigned int seed)
{
    // Forcing the seed odd keeps every word odd and so nonzero; seeds 4 and 5 give the same
    // sequence.
    uint32_t x = seed | 1u;
    for (int i = 0; i < kN; ++i) {
        s_RandState[i] = x;
        x *= 69069u;
    }
    s_RandLeft = 0;
}

unsigned int _randReloadMersenneTwister()
{
    // FytRand decrements first, so never seeded arrives as -2, while a seeded or used-up state
    // arrives as -1.
    if (s_RandLeft < -1) FytSeedRand(4357u);
    // Word 0 is returned below, which leaves 623.
    s_RandLeft = kN - 1;
    s_RandNext = s_RandState + 1;
    for (int i = 0; i < kN; ++i)
        s_RandState[i] = Twist(s_RandState[i], s_RandState[(i + 1) % kN], s_RandState[(i + kM) % kN]);
    return Temper(s_RandState[0]);
}

unsigned int FytRand()
{
    if (--s_RandLeft < 0) return _randReloadMersenneTwister();
    return Temper(*s_RandNext++);
}

float FytRandUnit(unsigned int draw)
{
    const float r = static_cast<float>(draw) / 4294967296.0f;
    return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}
