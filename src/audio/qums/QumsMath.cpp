// The runtime's own random numbers and sine: both deterministic, so a
// module's choices repeat from run to run.
#include "audio/qums/QumsMath.h"

#include <cmath>

namespace Snd9 {

namespace {

// Supplies random numbers from a 192-bit state that starts at zero, and sines from a quarter-wave
// table built on first use.
uint32_t sRandom[6];  // s0..s5, s5 least significant

struct SinTable {
    uint16_t t[257];
    SinTable()
    {
        for (int i = 0; i <= 256; ++i) {
            const double v = std::floor(65536.0 * std::sin(i * 3.14159265358979323846 / 512.0));
            // At i = 256 the product reaches 65536, which would wrap to 0 in 16 bits.
            t[i] = uint16_t(v > 65535.0 ? 65535.0 : v);
        }
    }
};

}  // namespace

const uint16_t* sndsintbl()
{
    static const SinTable table;
    return table.t;
}

int32_t iSNDrandom()
{
    // Each sum and its carry feed the next word, and the final increment moves the state off zero.
    // After a reset the first results are 0, 1 and 7.
    uint32_t* s = sRandom;
    const uint32_t t4 = s[4] + s[5];
    const uint32_t k4 = t4 < s[4];
    s[4] = t4;
    uint32_t add = t4 + k4;
    uint32_t t = s[3] + add;
    uint32_t k = t < s[3];
    s[3] = t;
    add = t + k;
    t = s[2] + add;
    k = t < s[2];
    s[2] = t;
    add = t + k;
    t = s[1] + add;
    k = t < s[1];
    s[1] = t;
    s[0] += t + k;
    for (int i = 5; i >= 0; --i)
        if (++s[i] != 0) break;
    return int32_t(s[0]);
}

void iSNDrandomReset()
{
    for (uint32_t& w : sRandom) w = 0;
}

int32_t iSNDsin(int32_t x)
{
    const uint16_t* T = sndsintbl();
    // Any x wraps into one cycle: -1 gives quadrant 3 and index 255, hence -T[1].
    const int32_t q = (x >> 8) & 3, i = x & 255;
    switch (q) {
        case 0: return T[i];
        case 1: return T[256 - i];
        case 2: return -int32_t(T[i]);
        default: return -int32_t(T[256 - i]);
    }
}

int32_t SNDI_clipint32(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace Snd9
