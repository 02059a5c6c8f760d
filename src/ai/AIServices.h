// AI calls of the kernel, cameras and events: look-back, remote-car
// extrapolation, spike strips and avoidables.
// Interim: each records what was asked of it until AI is built.
#pragma once

#include "physics/PhysicsTypes.h"

class IVehicleAI;

class AIVehicleHuman {
public:
    // Forces the local player's look-back camera on or off.
    static void SetForcedLookBack(bool on) { sForcedLookBack = on; }
    static inline bool sForcedLookBack = false;
};

// The extrapolation record of a remote car.
class ExtrapolatedCar {
public:
    ExtrapolatedCar(int carType, DriverClass driver) : mCarType(carType), mDriver(driver) {}
    int mCarType;
    DriverClass mDriver;
};

class AIPursuit {
public:
    // This car hit a spike strip.
    void SpikesHit(IVehicleAI* car) { mLastSpiked = car; ++mSpikeHits; }
    IVehicleAI* mLastSpiked = nullptr;
    int mSpikeHits = 0;
};

namespace AI {
class IAvoidable {
public:
    virtual ~IAvoidable() {}
    void MakeAIAvoidable(bool avoidable) { mAvoidable = avoidable; }
    bool mAvoidable = false;
};
}  // namespace AI

// Builds the AI's 256-entry arc-sine lookup table (defined with the gameplay start-up).
void InitASinLut();
