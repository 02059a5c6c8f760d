// The camera's per-frame snapshot of the car it follows: transform, motion and
// the driving facts the camera movers react to. The owning action fills it.
#pragma once

#include "core/math/bVector.h"
#include "sim/SimSurface.h"

enum AnchorCarClass {
    kCarClass_Default = 0,
    kCarClass_Exotic = 1,
    kCarClass_Muscle = 2,
    kCarClass_Tuner = 3,
};

class CameraAnchor {
public:
    // The vertigo effect ends by itself after this many seconds.
    static constexpr float kVertigoSeconds = 4.0f;
    // A move faster than this (metres a second) is a teleport, not motion.
    static constexpr float kTeleportSpeed = 300.0f;

    CameraAnchor();

    // Takes a new car transform (its translation row is the car's reference
    // position); force takes everything even during a pause or a teleport.
    void Update(float dt, const bMatrix4& m, const bVector3& velocity, const bVector3& acceleration, bool force);
    void SetOrientPos(const bMatrix4& m);

    unsigned int mWorldID;
    AnchorCarClass mCarClass;
    bVector3 mDimension;  // simulation axis order
    bVector3 mGeomPos;
    bMatrix4 mGeomRot;    // translation row zero
    bVector3 mAccel;
    bVector3 mVelocity;
    float mVelMag;
    float mTopSpeed;
    float mRPM;
    int mNumWheels;
    bool mIsTouchingGround;
    SimSurface mSurface;
    float mForwardSlip;
    float mSlipAngle;
    float mDriftState;
    float mDrift;
    float mSteer;
    float mWorldCollision;
    float mGroundCollision;
    float mObjectCollision;
    float mNosPercentageLeft;
    float mVertigoCameraDirection;
    float mTimeDoingVertigoEffect;
    bool mIsNosEngaged;
    bool mIsDoubleNosEngaged;
    bool mIsBrakeEngaged;
    bool mIsHandBrakeEngaged;
    bool mIsDragRace;
    bool mIsDriftRace;
    bool mIsCanyonDriftRace;
    bool mIsOverRev;
    bool mIsVehicleDestroyed;
    bool mIsVehicleTotaled;
    bool mIsGearChanging;
    bool mIsUpGearChanging;
    bool mIsCloseToRoadBlock;
    bool mCanDoVertigoAgain;
    bool mIsDoingVertigoEffect;
    bool mIsCameraFrozen;
    int mDamageLevel;
    float mDragBoost;
    bool mIsDrafting;
    int mStagingState;
    bool mIsEndOfRace;
    bool mIsPowersliding;
    float mPowerslideAngle;
    float mPowerslideDeccel;
    bool mHasJustReset;
    bool mIsBusted;
};
