// AI calls of the kernel, cameras and events: look-back, remote-car
// extrapolation and avoidables.
// Interim: each records what was asked of it until AI is built; the
// avoidable list is the least the road navigator reads.
#pragma once

#include "ai/AIAvoidable.h"
#include "ai/AIMath.h"
#include "core/com/UCOM.h"
#include "physics/PhysicsTypes.h"

// Interim: what an AI driver must steer round, in the order it lists them,
// until the AI builds its own list; entries that are bodies are avoided.
class AIAvoidableList {
public:
    static constexpr int kMaxAvoidables = 32;
    int size() const { return mCount; }
    UCOM::IUnknown* operator[](int i) const { return mItems[i]; }
    void push_back(UCOM::IUnknown* item)
    {
        if (mCount < kMaxAvoidables) mItems[mCount++] = item;
    }
    void clear() { mCount = 0; }

private:
    UCOM::IUnknown* mItems[kMaxAvoidables] = {};
    int mCount = 0;
};

// The extrapolation record of a remote car.
class ExtrapolatedCar {
public:
    ExtrapolatedCar(int carType, DriverClass driver) : mCarType(carType), mDriver(driver) {}
    int mCarType;
    DriverClass mDriver;
};
