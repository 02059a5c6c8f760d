// Damage zones of a car: the event-sequencer stimulus of each impact level.
#pragma once

namespace DamageZone {
constexpr unsigned int MaxLevel = 7;
// The stimulus hash of an impact level (asserts level < MaxLevel).
unsigned int GetImpactStimulus(unsigned int level);
}  // namespace DamageZone

extern const unsigned int DZImpactStimulus[DamageZone::MaxLevel];
