// Car light effects: light-effect ids by name and the glare masks.
// Interim: no light effects are loaded, so every name gives 0.
#pragma once

#include "core/hash/UCrc32.h"

namespace VehicleFX {
constexpr unsigned int kGlare_PoliceLights = 0x7000;
constexpr unsigned int kGlare_HeadLights = 7;
// The light-effect id of a name, 0 for none.
unsigned int LookupID(UCrc32 name);
}  // namespace VehicleFX
