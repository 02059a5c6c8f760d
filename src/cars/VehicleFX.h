// Car light effects: light-effect ids by name and the car light table that
// places each light on the car model by a marker.
#pragma once

#include "core/hash/UCrc32.h"

namespace VehicleFX {
constexpr unsigned int kGlare_PoliceLights = 0x7000;
constexpr unsigned int kGlare_HeadLights = 7;
// The light-effect id of a name: no name selects a light (LIGHT_NONE).
unsigned int LookupID(UCrc32 name);

// One light of the car light table: its light bits and the name hash of the
// marker that places it on the car model (0 for none).
struct LightMap {
    unsigned int id;
    unsigned int reserved0;
    unsigned int reserved1;
    unsigned int marker;
};
// The car light table: one row per light and light group, ended by a row with id 0.
LightMap* GetMaps();
}  // namespace VehicleFX
