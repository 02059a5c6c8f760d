// Damage zones of a car: the event-sequencer stimulus of each impact level.
#pragma once

namespace DamageZone {
constexpr unsigned int MaxLevel = 7;

// The damage level of every zone of a car, 3 bits a zone (zone n in bits
// 3n to 3n + 2); zones past the tenth read 0 and are never written.
struct Info {
    static constexpr unsigned int kNumZones = 10;
    unsigned int Value = 0;

    unsigned int Get(unsigned int zone) const { return zone < kNumZones ? (Value >> (3 * zone)) & 7u : 0u; }
    void Set(unsigned int zone, unsigned int level)
    {
        if (zone >= kNumZones) return;
        Value = (Value & ~(7u << (3 * zone))) | ((level & 7u) << (3 * zone));
    }
};
// The stimulus hash of an impact level (asserts level < MaxLevel).
unsigned int GetImpactStimulus(unsigned int level);
}  // namespace DamageZone

extern const unsigned int DZImpactStimulus[DamageZone::MaxLevel];
