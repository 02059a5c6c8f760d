// Car light effects: the light bits, light-effect ids by name and the car light table that
// places each light on the car model by a marker.
#pragma once

#include "core/hash/UCrc32.h"

namespace VehicleFX {
// Car lights as bits, and the groups the game switches together.
enum ID : unsigned int {
    LIGHT_NONE = 0,
    LIGHT_LHEAD = 0x1,
    LIGHT_RHEAD = 0x2,
    LIGHT_CHEAD = 0x4,
    LIGHT_LBRAKE = 0x8,
    LIGHT_RBRAKE = 0x10,
    LIGHT_CBRAKE = 0x20,
    LIGHT_LREVERSE = 0x40,
    LIGHT_RREVERSE = 0x80,
    LIGHT_LRSIGNAL = 0x100,
    LIGHT_RRSIGNAL = 0x200,
    LIGHT_LFSIGNAL = 0x400,
    LIGHT_RFSIGNAL = 0x800,
    LIGHT_COPRED = 0x1000,
    LIGHT_COPBLUE = 0x2000,
    LIGHT_COPWHITE = 0x4000,
    LIGHT_HEADLIGHTS = 0x7,
    LIGHT_BRAKELIGHTS = 0x38,
    LIGHT_REVERSE = 0xC0,
    LIGHT_LSIGNAL = 0x500,
    LIGHT_RSIGNAL = 0xA00,
    LIGHT_COPS = 0x7000,
};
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
