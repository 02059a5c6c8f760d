// cPoint: an animated point whose position, rotation and scales seek their targets.
#pragma once

#include "core/cubic/tCubic.h"

class cPoint {
public:
    typedef void (*UpdateFunc)(cPoint* point, float dt);
    typedef void (*CallBackFunc)(cPoint* point, int param1, int param2);

    // Every seeker gets the same flags and duration.
    cPoint(short flags, float duration);
    virtual ~cPoint() {}
    // Runs the update function, when one is set.
    virtual void Update(float dt);

    // Advances one seeker by dt seconds; limits of 0 or less mean none.
    static void SplineSeek(tCubic1D* cubic, float dt, float derivativeLimit, float secondDerivativeLimit);
    static void SplineSeek(tCubic2D* cubic, float dt);

    tCubic3D mPos;
    tCubic3D mRot;
    tCubic1D mScale;
    tCubic1D mYScale;
    float mZBias;
    CallBackFunc mCallBackFunc;
    UpdateFunc mUpdateFunc;
    int mCBParam1;
    int mCBParam2;
};
