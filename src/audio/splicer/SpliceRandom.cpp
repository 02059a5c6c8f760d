// The splicer's generator, fades and randomisation rules.
#include "audio/splicer/SpliceRandom.h"

#include <cmath>

#include "audio/splicer/SpliceManager.h"

namespace zyl { namespace Audio { namespace Splicer {

namespace {
// Supplies the splicer's random draws and fade curves. All draws advance this one state, so the
// seed and the order of calls together fix the sequence. GenerateRandomIndex keeps its history in
// the caller's state word instead, so each cluster has its own.
uint32_t sRandState = 1;

void Report(const char* text)
{
    if (SpliceManager::spSpliceManager) SpliceManager::spSpliceManager->Assert(text);
}

// Plays one half of the indices in random order, then the other, so an index cannot return until
// the whole other half has been drawn. For n = 5, indices 0 and 1 alternate as a group with 2, 3
// and 4.
uint8_t Shuffle(int n, uint32_t& state)
{
    const int half = n / 2;
    const bool second = (state & 1u) != 0;
    const int m = second ? n - half : half;
    uint32_t waiting = state >> 16;
    if (waiting == 0) {
        Report("lWaitingToPLay != 0");
        return 0;
    }
    // The start can equal m, which the modulo below wraps to 0. The scan then takes the first
    // waiting index from there.
    const int s = int(float(m + 1) * Random::Unit());
    int index = 0;
    for (int k = 0; k < m; ++k) {
        index = (s + k) % m;
        if (waiting & (1u << index)) break;
    }
    waiting &= ~(1u << index);
    const int result = index + (second ? half : 0);
    bool current = second;
    if (waiting == 0) {
        current = !second;
        waiting = (1u << (current ? n - half : half)) - 1u;
    }
    state = (waiting << 16) | (current ? 1u : 0u);
    return uint8_t(result);
}
}  // namespace

void Random::Seed(uint32_t seed) { sRandState = seed; }

int Random::Rand()
{
    // The classic linear congruential step, its upper bits as the draw.
    sRandState = sRandState * 1103515245u + 12345u;
    return int((sRandState >> 16) & 0x7FFFu);
}

float Random::GenerateRandomVolume(float lRND_Vol)
{
    if (lRND_Vol == 0.0f) {
        Report("lRND_Vol == 0.0f. Can't generate volume as this results in 'Infinity' volume");
        return 1.0f;
    }
    // u lies in [-1, 1). With lRND_Vol = 0.5, u = 0.5 gives 1.5 and u = -0.5 gives 0.75.
    const float u = 2.0f * float(Rand()) / 32768.0f - 1.0f;
    if (u > 0.0f) return 1.0f + u * (1.0f / lRND_Vol - 1.0f);
    return 1.0f + u * (1.0f - lRND_Vol);
}

uint8_t Random::GenerateRandomIndex(int n, int type, uint32_t& state)
{
    if (n <= 1) return 0;
    if (type == kRandomization_Random) return uint8_t(int(float(n) * Unit()));
    if (type == kRandomization_Shuffle) return Shuffle(n, state);
    // Any other type steps in turn, advancing before use: from state 0 with n = 3 the draws are 1,
    // 2, 0.
    state = (state + 1u) % uint32_t(n);
    return uint8_t(state);
}

float Curve::Get(int curve, float x)
{
    // Just under a quarter turn in radians, so the cosine curves run from 0 to almost exactly 1.
    constexpr float q = 1.570795f;
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    switch (curve) {
        case 0: return 1.0f - std::cos(q * x);
        case 1: {
            const float c = 1.0f - std::cos(q * x);
            return c * c;
        }
        case 2: return x;
        case 3: return std::cos(q * (1.0f - x));
        case 4: {
            const float c = std::cos(q * (1.0f - x));
            return c * c;
        }
        default: Report("failed to find curve"); return x;
    }
}

}}}  // namespace zyl::Audio::Splicer
