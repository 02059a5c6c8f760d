// Car light effects: light-effect ids by name and the glare masks.
// Interim: no light effects are loaded, so every name gives 0.
#pragma once

#include "core/hash/UCrc32.h"

namespace VehicleFX {
constexpr unsigned int kGlare_PoliceLights = 0x7000;
constexpr unsigned int kGlare_HeadLights = 7;
// The light-effect id of a name, 0 for none.
unsigned int LookupID(UCrc32 name);

// One light of the car light table: its light bits, its name and the marker
// that places it on the car model (0 for none).
struct LightMap {
    unsigned int id;
    UCrc32 name;
    unsigned int marker;
};
// The car light table, ended by an entry with id 0.
// Interim: no car model loads, so no light has a marker until one is given.
LightMap* GetMaps();
}  // namespace VehicleFX
