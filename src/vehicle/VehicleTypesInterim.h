// Vehicle-behaviour enums that the simulation interfaces name.
// Interim: the least of each until the vehicle behaviours declare them; only
// the enumerators other code already names are listed.
#pragma once

#include "vehicle/GearboxTypes.h"

enum eTireDamage {
    TIRE_DAMAGE_NONE = 0,
    TIRE_DAMAGE_PUNCTURED = 1,
    TIRE_DAMAGE_BLOWN = 2,
};

namespace VehicleFX {

// Vehicle light bits.
enum ID : unsigned int {
    LIGHT_NONE = 0,
    LIGHT_BRAKELIGHTS = 0x38,  // left, right and centre brake lights
    LIGHT_REVERSE = 0xc0,      // left and right reverse lights
};

}  // namespace VehicleFX

namespace DamageZone {
struct Info;
}  // namespace DamageZone
