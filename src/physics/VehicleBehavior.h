// Base of every vehicle behaviour: a behaviour that knows its vehicle.
#pragma once

#include "physics/Behavior.h"

class IVehicle;

class VehicleBehavior : public Behavior {
public:
    VehicleBehavior(const BehaviorParams& bp, unsigned int num_interfaces);

    // Null when the owner is no vehicle.
    IVehicle* GetVehicle() const { return mVehicle; }

private:
    IVehicle* mVehicle;
};

// The vehicle behaviours register in the catalogue's table order whatever
// order their units link in: a prototype given its table row registers at
// that row's place in static initialisation.
#define VEHICLE_BEHAVIOR_ROW(row) __attribute__((init_priority(1000 + (row))))
