// A driver whose controls a test or benchmark sets: gas, brake, handbrake,
// steering and over-steer.
#pragma once

#include "../sim/InterfaceStubs.h"
#include "core/memory/MemoryOperators.h"
#include "physics/VehicleBehavior.h"

// Answers each control query straight from a public float that the test writes, so a new value
// shows at the next read, with no update step and no clamping. Construct makes one from the
// behavior parameters alone.
class ScriptedDriver : public VehicleBehavior, public Stubs::StubInput {
public:
    explicit ScriptedDriver(const BehaviorParams& bp)
        : VehicleBehavior(bp, 1), Stubs::StubInput(InterfaceHost(bp, this))
    {
    }
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "ScriptedDriver", 0) ScriptedDriver(bp);
    }
    // Leaves the controls as they are, so values set before a reset still hold after it.
    void Reset() override {}
    float GetControlGas() const override { return mGas; }
    float GetControlBrake() const override { return mBrake; }
    float GetControlHandBrake() const override { return mHandBrake; }
    float GetControlSteering() const override { return mSteering; }
    float GetControlOverSteer() const override { return mOverSteer; }
    float mGas = 0.0f, mBrake = 0.0f, mHandBrake = 0.0f, mSteering = 0.0f, mOverSteer = 0.0f;
};
