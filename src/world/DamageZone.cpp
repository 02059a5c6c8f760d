// Damage-zone names and impact stimuli.
#include "world/DamageZone.h"

#include "core/Korb.hpp"

// Maps a damage zone to its name and an impact level to its stimulus hash through fixed tables
// indexed by the zone or level, with a fallback for an index out of range.
const Attrib::StringKey DZSystemName[DamageZone::DZ_MAX] = {
    "DZ_FRONT", "DZ_REAR", "DZ_LEFT", "DZ_RIGHT", "DZ_LFRONT", "DZ_RFRONT", "DZ_LREAR", "DZ_RREAR", "DZ_TOP", "DZ_BOTTOM",
};

const unsigned int DZImpactStimulus[DamageZone::MaxLevel] = {
    0x4867478bu, 0xc6c065c5u, 0x5b5eef00u, 0xa0021482u, 0x8f96f68bu, 0x5bd74b1bu, 0x89b3fb50u,
};
// Damage reports use the impact levels' stimuli.
const unsigned int DZDamageStimulus[DamageZone::MaxLevel] = {
    0x4867478bu, 0xc6c065c5u, 0x5b5eef00u, 0xa0021482u, 0x8f96f68bu, 0x5bd74b1bu, 0x89b3fb50u,
};

const Attrib::StringKey& DamageZone::GetSystemName(ID id)
{
    bAssertMsg(id < DamageZone::DZ_MAX, "id < DamageZone::DZ_MAX");
    // Past the assert, an id of DZ_MAX or more still yields a valid reference, to the DZ_FRONT
    // entry.
    return DZSystemName[id < DZ_MAX ? id : DZ_FRONT];
}

unsigned int DamageZone::GetImpactStimulus(unsigned int level)
{
    bAssertMsg(level < DamageZone::MaxLevel, "level < DamageZone::MaxLevel");
    if (level >= MaxLevel) return 0;
    return DZImpactStimulus[level];
}
