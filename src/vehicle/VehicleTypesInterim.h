// Car-model types that the simulation interfaces name: light bits and the
// per-zone damage record.
// Interim: the least of each until the car models declare them; only the
// enumerators other code already names are listed.
#pragma once

#include "vehicle/GearboxTypes.h"

namespace VehicleFX {

// Vehicle light bits.
enum ID : unsigned int {
    LIGHT_NONE = 0,
    LIGHT_BRAKELIGHTS = 0x38,  // left, right and centre brake lights
    LIGHT_REVERSE = 0xc0,      // left and right reverse lights
};

}  // namespace VehicleFX

namespace DamageZone {

// The damage levels of a car's ten zones, 3 bits each (zone i in bits 3i..3i+2).
// Interim: the least record the vehicle damage keeps until the car models own it.
struct Info {
    static constexpr unsigned int kNumZones = 10;
    unsigned int mValue = 0;

    void Set(unsigned int zone, unsigned int level)
    {
        if (zone >= kNumZones) return;
        const unsigned int shift = 3 * zone;
        mValue = (mValue & ~(7u << shift)) | ((level & 7u) << shift);
    }
    unsigned int Get(unsigned int zone) const { return zone < kNumZones ? (mValue >> (3 * zone)) & 7u : 0u; }
};

}  // namespace DamageZone
