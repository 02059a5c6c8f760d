// The chase camera of a player's view: each frame it reads the followed car
// through the anchor, works out the eye, look point, up vector, field of view
// and travel direction in the car's smoothed frame from its tuning tables,
// lets the reaction behaviours bend them, eases towards them, and publishes
// the look-at matrix with shake, vibration and gap keeping.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "camera/CameraMover.h"
#include "camera/DCBehaviour.h"
#include "camera/DampedVars.h"
#include "core/Timer.h"
#include "core/tune/Average.h"
#include "core/tune/AverageWindow.h"

class DrivingCameraMover : public CameraMover {
public:
    // The car-position and eye smoothing windows, seconds.
    static constexpr float Tweak_CamPositionSmoothTime = 0.02f;
    static constexpr float Tweak_EyeSmoothTime = 0.125f;

    DrivingCameraMover(int view, CameraAnchor* anchor, unsigned long modelHash, int povType, bool blendIn);
    ~DrivingCameraMover() override;

    void Update(float dt) override;
    CameraAnchor* GetAnchor() const override { return mAnchor; }
    void UpdateEyeLook() override;
    void SetLookDir(unsigned short dir) override { mLookAngle = dir; }
    void SetPovType(int pov) override;
    int GetPOVType() const override { return mPovType; }
    bool IsRenderCarPOV() const override { return true; }
    bool IsLookBackPOV() const override { return mLookAngle != 0; }
    void ResetState() override;

    void RegisterBehavior(DCBehavior* behavior);
    void ResetRace();
    void SetSnapNext() { mSnapNext = true; }
    void SetECar(unsigned long key);
    void ChangeModelOnTheFly(unsigned long key);
    void FillCarMatrix(bMatrix4* out) const { *out = mCarMat; }

    void TerrainVelocityNoise(bMatrix4* m, const Attrib::Gen::camera* attributes);
    void UpdateAverages();
    float CalculateReactions(const char* name);
    float CalculateSpeedReaction(const char* name);
    static float ReactionBlend(float x, float inMin, float inMax, float valMin, float valMax);
    void SetNewForward();
    void UpdateCarMatrix();
    void SetEyeLook(const bMatrix4* worldToCar);
    void FovCubicInit();
    void EyeCubicInit(const bMatrix4* worldToCar);
    void LookCubicInit(const bMatrix4* worldToCar);
    void UpdateNew(float dt);

    CameraAnchor* mAnchor;
    bVector3 mOldTargetPos;
    bVector3 mOldFwd;
    DC::cAngleDampedVar mPitch;
    DC::cAngleDampedVar mHeading;
    tAverage<bVector3>* mAvgAccel;
    tAverage<bVector3>* mAvgVelocity;
    float mAvgVelocityMagnitude;
    bTList<DCBehavior> mBehaviors;
    DC::Cubic1D* mFov;
    DC::Cubic3D* mForward;
    DC::Cubic3D* mUp;
    DC::Cubic3D* mEye;
    DC::Cubic3D* mLook;
    bool mSnapNext;
    unsigned short mLookAngle;
    unsigned short mRealLookAngle;
    float mLookAngleChangeTimer;
    int mFullSplitIndex;
    bool mPovTypeReset;
    int mPovType;
    float mTimeCameraFrozen;
    float mTimeIgnoreMatrixEffects;
    Timer mTimeLastGrounded;
    float mTimeStandingStill;
    unsigned int mModelHash;
    Attrib::Gen::ecar mModelAttributes;
    Attrib::Gen::camera mCameraAttributes;
    int mLastStagingState;
    bVector3 mStagingUpVector;
    bVector4 mStagingOrientation;
    bMatrix4 mStagingCarMat;
    bMatrix4 mCarMat;
    AverageWindowVector3 mCarPosSmooth;
    AverageWindowVector3 mEyeSmooth;

private:
    void BindCarCamera();
    void SeedFromCamera(DC::Cubic3D* cubic, const bVector3& point, const bVector3& velocity,
                        const bMatrix4* worldToCar);
    void InitDamping();
};

// Whether camera shake and the gap keeping run (both on).
extern bool Tweak_CameraShakeEnable;
extern bool Tweak_DoMinGap;
