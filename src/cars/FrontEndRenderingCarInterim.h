// Interim: the front end's display cars, each with its own car description.
// None is made until car drawing is built; the preset dump reads the list.
#pragma once

#include "cars/RideInfo.h"
#include "core/list/bList.hpp"
#include "core/math/bMatrix.h"
#include "core/math/bVector.h"

struct FrontEndRenderingCar : public bTNode<FrontEndRenderingCar> {
    RideInfo mRideInfo;

    // Interim: the garage's drawable car keeps its description and what the
    // garage places; its wheels are known only when given.
    FrontEndRenderingCar() = default;
    FrontEndRenderingCar(RideInfo* ride, int /*viewId*/) { ReInit(ride); }
    void ReInit(RideInfo* ride)
    {
        if (ride != nullptr) mRideInfo = *ride;
    }
    bool LookupWheelPosition(int wheel, bVector4& out) const
    {
        if (!mWheelsKnown || wheel < 0 || wheel > 3) return false;
        out = mWheelPosition[wheel];
        return true;
    }
    bool LookupWheelRadius(int wheel, float& out) const
    {
        if (!mWheelsKnown || wheel < 0 || wheel > 3) return false;
        out = mWheelRadius[wheel];
        return true;
    }
    void SetTireMatrices(const bMatrix4 matrices[4])
    {
        for (int i = 0; i < 4; ++i) mTireMatrices[i] = matrices[i];
    }
    void SetBrakeMatrices(const bMatrix4 matrices[4])
    {
        for (int i = 0; i < 4; ++i) mBrakeMatrices[i] = matrices[i];
    }
    bool Visible = false;
    int LightsOn = 0;
    int CopLightsOn = 0;
    bVector3 Position = bVector3(0.0f, 0.0f, 0.0f);
    bMatrix4 BodyMatrix{};
    bMatrix4 mTireMatrices[4]{};
    bMatrix4 mBrakeMatrices[4]{};
    bool mWheelsKnown = false;
    bVector4 mWheelPosition[4]{};
    float mWheelRadius[4] = {};
};

inline bTList<FrontEndRenderingCar> FrontEndRenderingCarList;
