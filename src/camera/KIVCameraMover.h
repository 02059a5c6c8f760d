// The cinematic camera mover: each frame turns the playing take's values into
// the view's camera (eye and look point from their spaces, roll, lens, depth
// of field, shake, clearance, time scale, fade, letterbox, overlays and event
// tags).
#pragma once

#include "camera/CameraMover.h"
#include "camera/KIVTake.h"

class CameraAnchor;

extern bVector3 vKivAccelLagMin;
extern bVector3 vKivAccelLagMax;
extern bVector3 vKivAccelLagScale;

// The f-number of an aperture number (0..36, one sixth of a stop each).
float KIVApertureFNumber(float aperture);

class KIVCameraMover : public CameraMover {
public:
    static constexpr int kNumShakeTakes = 14;

    KIVCameraMover(int view, CameraAnchor* car, KIVTake* take, KIVGroup* shakeGroups);
    ~KIVCameraMover() override;

    void Update(float dt) override;
    void ResetState() override;

    void UpdateFrameBegin(float dt);
    void UpdateFrameEnd(float dt);
    void UpdateSimTime();
    void UpdateEventTag();
    void UpdateTransformationMatrix(float dt);
    bVector3 UpdateAccelOffset(float dt);
    void UpdateForwardVector(float dt);
    void TransfromToWorld(KIV::Vector3* v, int space, int avatar, bool lag, bool bungee, float t);
    void CreateLookAtMatrix(bMatrix4* out, const bVector3& eye, const bVector3& look, unsigned short roll,
                            bool lockToRenderCar) const;
    void UpdateLens();
    void UpdateFocus();
    void UpdateShake();
    void UpdateConstraints(float dt);
    void UpdateHardCuts();
    void UpdateFade();
    void UpdateLetterBox();
    void UpdateOverlay();
    void UpdateScreenshots() {}

    CameraAnchor* pCar;
    KIV::Cubic3D* mAccelOffset;
    KIV::Cubic3D* mForward;
    KIVTake* mTakePtr;
    KIVTake mShakeTakes[kNumShakeTakes];
    KIV::Matrix4 mWorldToCamera;
    KIV::Vector3 mBungeeCarPos;
    KIV::Vector3 mBungeeCarFwd;
    int mHardCutInterval;
    float mSimTime;
    unsigned short mOldTagInterval;
    unsigned int mOldTag;
    int mOldOverlay;
    bool mLockToRenderCar;

private:
    void SnapBungee();
};
