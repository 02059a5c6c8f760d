// Blends from the previous camera towards the new one with damped position,
// target and field of view until the blend time has run down.
#pragma once

#include "camera/CameraParams.h"
#include "camera/DampedVars.h"

class CameraBlender {
public:
    CameraBlender();

    void Reset(CameraParams& current, CameraParams& velocity, float smoothTime);
    // One 1/60 s blend step towards params; up is the view's up axis.
    void Update(CameraParams& params, bVector3* up, float elapsed);

    CameraParams mBlendKey;
    bool mBlendingActive;
    DC::cDampedVar<float> mSmoothTime;
    DC::cDampedVar<bVector3> mPosition;
    DC::cDampedVar<bVector3> mTarget;
    DC::cDampedVar<float> mFOV;
};
