// The splicer's random draws, fade curves and index randomisation. The
// splicer has a generator of its own (range 0..32767), seeded when the sound
// system starts, so its draws neither move nor are moved by other code's.
#pragma once

#include <cstdint>

namespace zyl { namespace Audio { namespace Splicer {

namespace Random {
constexpr int kRandMax = 32767;
void Seed(uint32_t seed);
int Rand();  // 0 .. 32767
// Uniform in [0, 1).
inline float Unit() { return float(Rand()) / 32768.0f; }
// A volume factor between lRND_Vol and 1 / lRND_Vol.
float GenerateRandomVolume(float lRND_Vol);
// An index below n by the rule `type`; `state` carries the rule's history.
uint8_t GenerateRandomIndex(int n, int type, uint32_t& state);
}  // namespace Random

namespace Curve {
// Fade curve `curve` at x (clamped to 0 .. 1).
float Get(int curve, float x);
}  // namespace Curve

// Keeps a stretch factor within what the voices can play.
inline float LimitTimeStretch(float f) { return f < 0.5f ? 0.5f : (f > 2.0f ? 2.0f : f); }

}}}  // namespace zyl::Audio::Splicer
