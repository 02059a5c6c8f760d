// Damage-zone impact stimuli.
#include "world/DamageZone.h"

#include "core/Korb.hpp"

const unsigned int DZImpactStimulus[DamageZone::MaxLevel] = {
    0x4867478bu, 0xc6c065c5u, 0x5b5eef00u, 0xa0021482u, 0x8f96f68bu, 0x5bd74b1bu, 0x89b3fb50u,
};

unsigned int DamageZone::GetImpactStimulus(unsigned int level)
{
    bAssertMsg(level < DamageZone::MaxLevel, "level < DamageZone::MaxLevel");
    if (level >= MaxLevel) return 0;
    return DZImpactStimulus[level];
}
