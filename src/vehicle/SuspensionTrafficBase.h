// The tyre the traffic and trailer suspensions share: its inputs, forces and
// wheel state, the start of a step and the tyre off the ground.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "physics/Wheel.h"

class LightTire : public Wheel {
public:
    LightTire(float radius, int index, const Attrib::Gen::tires* specs, const Attrib::Gen::brakes* brakes);

    void BeginFrame();
    // Off the ground: no load or slip, and any brake stops the wheel.
    void UpdateFree(float dT);

    float mRadius;
    float mBrake;
    float mEBrake;
    float mAV;
    float mLoad;
    float mLateralForce;
    float mLongitudeForce;
    float mAppliedTorque;
    float mSlip;
    float mLastTorque;
    int mWheelIndex;
    float mRoadSpeed;
    const Attrib::Gen::tires* mSpecs;
    const Attrib::Gen::brakes* mBrakes;
    int mAxleIndex;
    bool mSlipping;
    float mLateralSpeed;
};
