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
