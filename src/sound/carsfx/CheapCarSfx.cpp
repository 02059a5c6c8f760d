// The cheap car sounds' random draws: the sound system's own sequence, so
// that they never disturb the simulation's.
#include "sound/carsfx/CheapCarSfx.h"

#include "sound/ZubSound.h"

namespace cheapsfx {

float Random(float range) { return g_pZubSound != nullptr ? g_pZubSound->Random(range) : 0.0f; }
int Random(int n) { return g_pZubSound != nullptr ? g_pZubSound->Random(n) : 0; }

}  // namespace cheapsfx
