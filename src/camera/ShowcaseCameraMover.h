// The photo camera: a fixed framing of the player's car from its side, the
// side away from a racer running alongside.
#pragma once

#include "camera/CameraMover.h"

// Aim point offset in the car's level frame.
extern bVector3 gPhoto_CarPosBias;

// Whether the photo should be taken from the player car's right: only when
// exactly one other racer runs side by side with it, on its left.
bool IsRightSide();

class ShowcaseCameraMover : public CameraMover {
public:
    ShowcaseCameraMover(int view, CameraAnchor* car, bool rightSide);

    void SetFromTweakables();
    void BuildPhotoCameraMatrix();
    void ResetState() override;
    void Update(float dt) override;
    CameraAnchor* GetAnchor() const override { return pCar; }

    CameraAnchor* pCar;
    float mLatAng;  // degrees around the car; negative for its right
    float mUpAng;   // elevation in degrees, at least kMinUpAng
    float mDist;
    bVector3 mCarPosBias;
    float mFOV;  // degrees
    float mFd;
    float mDOF;
    bMatrix4 mCameraMatrix;

    // Lower elevations would put the eye on the road.
    static constexpr float kMinUpAng = 3.0f;
};

// The photo camera's degrees as a 16-bit angle: whole degrees only.
unsigned short ShowcaseAngle(float degrees);
