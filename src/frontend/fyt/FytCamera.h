// The front-end view's camera for the vector UI: where it looks from, and its
// lens, written into the camera of view 0 whenever either changes.
#pragma once

#include "core/math/bVector.h"

class FytCamera {
public:
    FytCamera();
    virtual ~FytCamera() = default;

    void LookAt(bVector3 eye, bVector3 lookAt, bVector3 up);
    // Degrees, and the clip distances.
    void SetPerspective(float fov, float nearZ, float farZ);
    void UpdateCamera();

    bVector3 mEye;
    bVector3 mLookAt;
    bVector3 mUp;
    float mNearZ;
    float mFarZ;
    float mFOV;
};
