// The camera anchor's update: takes the followed car's transform and motion,
// ignoring the motion of teleports, and times the vertigo effect.
#include "camera/CameraAnchor.h"

#include <cmath>

#include "camera/CameraGeometry.h"
#include "core/Korb.hpp"
#include "main/GameFlowManager.h"

using CameraGeometry::Length;

// Keeps the followed car's last accepted transform and motion, which Update refreshes and
// SetOrientPos can move without touching the velocity. It starts at the origin with no motion and
// an identity rotation. A first unforced Update for a distant car therefore looks like a teleport
// and leaves the velocity at zero.
CameraAnchor::CameraAnchor()
    : mWorldID(0), mCarClass(kCarClass_Default), mDimension(0.0f, 0.0f, 0.0f), mGeomPos(0.0f, 0.0f, 0.0f),
      mAccel(0.0f, 0.0f, 0.0f), mVelocity(0.0f, 0.0f, 0.0f), mVelMag(0.0f), mTopSpeed(0.0f), mRPM(0.0f),
      mNumWheels(0), mIsTouchingGround(false), mSurface(SimSurface::kNull), mForwardSlip(0.0f), mSlipAngle(0.0f),
      mDriftState(0.0f), mDrift(0.0f), mSteer(0.0f), mWorldCollision(0.0f), mGroundCollision(0.0f),
      mObjectCollision(0.0f), mNosPercentageLeft(0.0f), mVertigoCameraDirection(0.0f), mTimeDoingVertigoEffect(0.0f),
      mIsNosEngaged(false), mIsDoubleNosEngaged(false), mIsBrakeEngaged(false), mIsHandBrakeEngaged(false),
      mIsDragRace(false), mIsDriftRace(false), mIsCanyonDriftRace(false), mIsOverRev(false),
      mIsVehicleDestroyed(false), mIsVehicleTotaled(false), mIsGearChanging(false), mIsUpGearChanging(false),
      mIsCloseToRoadBlock(false), mCanDoVertigoAgain(true), mIsDoingVertigoEffect(false), mIsCameraFrozen(false),
      mDamageLevel(0), mDragBoost(0.0f), mIsDrafting(false), mStagingState(0), mIsEndOfRace(false),
      mIsPowersliding(false), mPowerslideAngle(0.0f), mPowerslideDeccel(0.0f), mHasJustReset(false),
      mIsBusted(false)
{
    mGeomRot.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    mGeomRot.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    mGeomRot.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    mGeomRot.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

static void TakeRotation(bMatrix4* out, const bMatrix4& m)
{
    *out = m;
    // The position is kept apart in mGeomPos, so the translation is cleared and the matrix only
    // rotates.
    out->v3 = bVector4(0.0f, 0.0f, 0.0f, m.v3.w);
}

void CameraAnchor::SetOrientPos(const bMatrix4& m)
{
    TakeRotation(&mGeomRot, m);
    mGeomPos = bVector3(m.v3.x, m.v3.y, m.v3.z);
}

void CameraAnchor::Update(float dt, const bMatrix4& m, const bVector3& velocity, const bVector3& acceleration,
                          bool force)
{
    // A NaN fails every comparison, so "not >= 0" catches it in a square.
    bAssertMsg(velocity.x * velocity.x >= 0.0f, "CameraAnchor::Update: BAD velocity!");
    bAssertMsg(m.v0.x * m.v0.x >= 0.0f, "CameraAnchor::Update: BAD matrix (NAN)!");

    // A pause freezes the whole snapshot, vertigo timer included, except for a totalled car or a
    // forced update.
    if (TheGameFlowManager.IsPaused() && !mIsVehicleTotaled && !force) return;

    const bVector3 position(m.v3.x, m.v3.y, m.v3.z);
    // Must be measured before mGeomPos is overwritten below, or the distance would always be zero.
    const float d = bDistBetween(&mGeomPos, &position);
    TakeRotation(&mGeomRot, m);
    // In a 1/60 s frame, a 1 m move is 60 m/s and is accepted, while 10 m is 600 m/s and keeps the
    // previous velocity and acceleration. Testing dt first avoids dividing by zero.
    if (force || (dt > 0.0f && d / dt < kTeleportSpeed)) {
        mVelocity = velocity;
        mAccel = acceleration;
    }
    mGeomPos = position;
    // Taken from the stored velocity, so after a teleport it still matches the motion that was
    // kept.
    mVelMag = Length(mVelocity);

    if (mIsDoingVertigoEffect) {
        mTimeDoingVertigoEffect += dt;
        if (mTimeDoingVertigoEffect > kVertigoSeconds) {
            mIsDoingVertigoEffect = false;
            mTimeDoingVertigoEffect = 0.0f;
        }
    }
}
