// Car-model types that the simulation interfaces name: light bits (the
// per-zone damage record lives with the damage zones).
// Interim: the least of each until the car models declare them; only the
// enumerators other code already names are listed.
#pragma once

#include "vehicle/GearboxTypes.h"
#include "world/DamageZone.h"

namespace VehicleFX {

// Vehicle light bits.
enum ID : unsigned int {
    LIGHT_NONE = 0,
    LIGHT_HEADLIGHTS = 0x7,    // the headlights
    LIGHT_BRAKELIGHTS = 0x38,  // left, right and centre brake lights
    LIGHT_REVERSE = 0xc0,      // left and right reverse lights
};

}  // namespace VehicleFX
