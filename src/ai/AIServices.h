// AI calls of the kernel, cameras and events: look-back, remote-car
// extrapolation and avoidables.
#pragma once

#include "ai/AIAvoidable.h"
#include "ai/AIMath.h"
#include "core/com/UCOM.h"
#include "physics/PhysicsTypes.h"

// The extrapolation record of a remote car.
class ExtrapolatedCar {
public:
    ExtrapolatedCar(int carType, DriverClass driver) : mCarType(carType), mDriver(driver) {}
    int mCarType;
    DriverClass mDriver;
};
