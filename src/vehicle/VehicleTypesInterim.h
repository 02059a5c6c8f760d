// Vehicle-behaviour enums that the simulation interfaces name.
// Interim: the least of each until the vehicle behaviours declare them; only
// the enumerators other code already names are listed.
#pragma once

// Gearbox positions; per-gear arrays are indexed by them.
enum GearID {
    G_REVERSE = 0,
    G_NEUTRAL = 1,
    G_FIRST = 2,
    G_SECOND,
    G_THIRD,
    G_FOURTH,
    G_FIFTH,
    G_SIXTH,
    G_SEVENTH,
    G_EIGHTH,
    G_MAX,
};

enum ShiftStatus {
    SHIFT_STATUS_NONE = 0,
    SHIFT_STATUS_NORMAL = 1,
    SHIFT_STATUS_GOOD = 2,
    SHIFT_STATUS_PERFECT = 3,
    SHIFT_STATUS_MISSED = 4,
};

enum ShiftPotential : int {
    SHIFT_POTENTIAL_NONE = 0,
    SHIFT_POTENTIAL_DOWN = 1,
    SHIFT_POTENTIAL_UP = 2,
    SHIFT_POTENTIAL_GOOD = 3,
    SHIFT_POTENTIAL_PERFECT = 4,
    SHIFT_POTENTIAL_MISS = 5,
};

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
