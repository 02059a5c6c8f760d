// The record a race fills while it chooses each player's car: the car's
// attribute key, its creation flags, customisation and matched performance.
#pragma once

#include "cars/VehicleCustomizations.h"
#include "physics/PhysicsInfo.h"

class CarBuilder {
public:
    CarBuilder();

    // Matches the car to a performance of p on every axis (p clamped to 0..1); nothing for p <= 0.
    void Match(float p);
    // Asks the upgrades to match the car to the performance; Performance is null when they cannot.
    void Match(const Physics::Info::Performance& performance);

    unsigned int Key;  // the car's pvehicle key; 0 while none is chosen
    unsigned int Flags;
    VehicleCustomizations* Customization;
    const Physics::Info::Performance* Performance;
    VehicleCustomizations mCustomization;
    Physics::Info::Performance mPerformance;
};
