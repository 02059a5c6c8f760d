// Damage zones of a car body: each zone's damage level packed in one word, the
// zones' system names and the event-sequencer stimulus of each impact level.
#pragma once

#include "attrib/AttribHash.h"

namespace DamageZone {

enum ID : unsigned int {
    DZ_FRONT = 0,
    DZ_REAR = 1,
    DZ_LEFT = 2,
    DZ_RIGHT = 3,
    DZ_LFRONT = 4,
    DZ_RFRONT = 5,
    DZ_LREAR = 6,
    DZ_RREAR = 7,
    DZ_TOP = 8,
    DZ_BOTTOM = 9,
    DZ_MAX = 10,
};
// Impact stimuli exist for levels 0 to MaxLevel - 1.
constexpr unsigned int MaxLevel = 7;

// The damage level of every zone of a car, 3 bits a zone (zone n in bits
// 3n to 3n + 2); bits 30 and 31 stay clear, so ids past the last zone read 0
// and are never written.
struct Info {
    static constexpr unsigned int kNumZones = DZ_MAX;
    unsigned int Value = 0;

    unsigned int Get(unsigned int id) const { return id < kNumZones ? (Value >> (3 * id)) & 7u : 0u; }
    void Set(unsigned int id, unsigned int level)
    {
        if (id >= kNumZones) return;
        Value = (Value & ~(7u << (3 * id))) | ((level & 7u) << (3 * id));
    }
};

// The zone's system name (asserts id < DZ_MAX).
const Attrib::StringKey& GetSystemName(ID id);
// The stimulus hash of an impact level (asserts level < MaxLevel).
unsigned int GetImpactStimulus(unsigned int level);
}  // namespace DamageZone

extern const Attrib::StringKey DZSystemName[DamageZone::DZ_MAX];
extern const unsigned int DZImpactStimulus[DamageZone::MaxLevel];
extern const unsigned int DZDamageStimulus[DamageZone::MaxLevel];
