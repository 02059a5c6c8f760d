// Interim: the light flare record, as a car's flares are listed; the flare
// packs, pool and drawing come with the renderer's flare module.
#pragma once

#include "core/CoreTypes.h"
#include "core/list/bList.hpp"

struct eLightFlare : public bTNode<eLightFlare> {
    u32 NameHash = 0;
    u32 ColourTint = 0;
    float PositionX = 0.0f, PositionY = 0.0f, PositionZ = 0.0f;
    float ReflectPosZ = 999.0f;
    float DirectionX = 0.0f, DirectionY = 0.0f, DirectionZ = -1.0f;
    s8 Type = 0;
    s8 Flags = 0;  // 0x1 two-sided, 0x4 directional
    s16 ScenerySectionNumber = 0;
};
