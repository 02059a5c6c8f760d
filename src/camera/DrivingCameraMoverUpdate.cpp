// The chase camera's frame: the smoothed car frame, the travel direction,
// the tuned eye and look point bent by the reaction behaviours, the easing,
// and the published look-at matrix with shake, vibration and gap keeping.
#include <cmath>

#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "camera/DCShared.h"
#include "camera/DrivingCameraMover.h"
#include "core/math/bAngle.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "render/eMath.h"

using namespace CameraGeometry;

namespace {

constexpr float kPi = 3.14159265f;
// The travel direction's pitch from straight up stays within 20 to 170 degrees.
constexpr float kMinPitch = 0.3490658f;
constexpr float kMaxPitch = 2.9670596f;

bVector3 Row(const bVector4& r) { return bVector3(r.x, r.y, r.z); }

float WorldSeconds() { return TimeManager::WorldTimer.GetSeconds(); }

void SnapAll(DC::Cubic3D* cubic)
{
    cubic->x.Snap();
    cubic->y.Snap();
    cubic->z.Snap();
}

}  // namespace

void DrivingCameraMover::Update(float dt)
{
    UpdateCarMatrix();
    UpdateNew(dt);
}

void DrivingCameraMover::UpdateCarMatrix()
{
    bVector3 forward;
    mForward->GetVal(&forward);
    const bVector3 row0 = Unit(forward);
    const bVector3 row1 = Cross(bVector3(0.0f, 0.0f, 1.0f), row0);
    const bVector3 row2 = Cross(row0, row1);
    mCarMat.v0 = bVector4(row0.x, row0.y, row0.z, 0.0f);
    mCarMat.v1 = bVector4(row1.x, row1.y, row1.z, 0.0f);
    mCarMat.v2 = bVector4(row2.x, row2.y, row2.z, 0.0f);
    bVector3 position = mAnchor != nullptr ? mAnchor->mGeomPos : bVector3(0.0f, 0.0f, 0.0f);
    if (mAnchor != nullptr && mAnchor->mStagingState == 0) {
        mCarPosSmooth.Record(position, WorldSeconds());
        const UMath::Vector3 smooth = mCarPosSmooth.GetValue();
        position = bVector3(smooth.x, smooth.y, smooth.z);
    }
    mCarMat.v3 = bVector4(position.x, position.y, position.z, 1.0f);
}

void DrivingCameraMover::SetNewForward()
{
    const CameraAnchor& anchor = *mAnchor;
    const bVector3 carForward = Row(anchor.mGeomRot.v0);
    const bool standing = mTimeStandingStill >= mCameraAttributes.StandStillTime();
    bVector3 target = anchor.mGeomPos;
    // A car left standing gets the camera swung round behind its nose.
    if (standing && !anchor.mIsBusted && !anchor.mIsVehicleTotaled)
        target = Add(target, Scale(carForward, mCameraAttributes.StandStillLookAhead()));

    bVector3 forward;
    mForward->GetVal(&forward);
    const bVector3 camForward = Unit(forward);
    mOldFwd = camForward;
    bVector3 velocity = anchor.mVelocity;
    if (std::fabs(anchor.mVelMag) > 0.001f) velocity = Scale(velocity, anchor.mVelMag);
    const bool backwards = Dot(velocity, camForward) < 0.0f;
    // Reversing: heading and pitch hold.
    if (backwards && Dot(velocity, carForward) < 0.0f) {
        mOldTargetPos = target;
        return;
    }

    const bVector3 q = Sub(mOldTargetPos, Scale(camForward, 2.0f));
    const bVector3 toTarget = Sub(target, q);
    const float heading = std::atan2(toTarget.y, toTarget.x);
    // Across +-pi the stored heading moves a turn first, so it takes the short way.
    if (std::fabs(mHeading.mValue - heading) > kPi) mHeading.mValue += mHeading.mValue > 0.0f ? -2.0f * kPi : 2.0f * kPi;
    mHeading.mSmoothTime = CalculateSpeedReaction("HorizontalDamping") / 60.0f;
    mHeading.SetDesiredValue(heading);
    if (!backwards) {
        const float distance = Length(toTarget);
        const float pitch = distance > 0.0f ? std::acos(DCShared::Clamp(toTarget.z / distance, -1.0f, 1.0f)) : kPi / 2;
        mPitch.mSmoothTime = CalculateSpeedReaction("VerticalDamping") / 60.0f;
        mPitch.SetDesiredValue(DCShared::Clamp(pitch, kMinPitch, kMaxPitch));
    }

    bVector3 direction(std::cos(mHeading.mValue) * std::sin(mPitch.mValue),
                       std::sin(mHeading.mValue) * std::sin(mPitch.mValue), std::cos(mPitch.mValue));
    if (anchor.mStagingState != 0 || anchor.mHasJustReset) direction = carForward;
    mForward->SetValDesired(&direction);
    SnapAll(mForward);
    mOldTargetPos = standing ? anchor.mGeomPos : target;
}

void DrivingCameraMover::UpdateNew(float dt)
{
    if (mAnchor == nullptr) return;
    CameraAnchor& anchor = *mAnchor;
    if (mTimeIgnoreMatrixEffects > 0.0f) mTimeIgnoreMatrixEffects -= dt;
    if (anchor.mIsCameraFrozen) {
        mTimeCameraFrozen += dt;
        if (pCamera != nullptr) pCamera->CurrentKey.SimTimeMultiplier = 0.14f;
        // Looking around still works; otherwise the camera holds still.
        if (mLookAngle == 0) return;
        mLookAngle = 0;
        mRealLookAngle = 0;
    }
    const int staging = anchor.mStagingState;
    mTimeStandingStill = staging == 0 && anchor.mVelMag < 0.001f ? mTimeStandingStill + dt : 0.0f;
    if (mLookAngle != mRealLookAngle) {
        mRealLookAngle = mLookAngle;
        mLookAngleChangeTimer = 0.25f;
    }
    if (anchor.mIsTouchingGround) mTimeLastGrounded = TimeManager::WorldTimer;
    UpdateAverages();

    // The tuned view in the car frame.
    unsigned short fov = DCDegreesToAngle(CalculateReactions("Fov"));
    bVector3 eye(-CalculateReactions("Position"), -mCameraAttributes.LateralOffset(), CalculateReactions("Height"));
    const unsigned short pitch = DCDegreesToAngle(CalculateReactions("Pitch"));
    const unsigned short side = DCDegreesToAngle(mCameraAttributes.LatAngle());
    bVector3 look(0.0f, eye.y - bSin(side) / bCos(side) * eye.x, eye.z + bSin(pitch) / bCos(pitch) * eye.x);
    const float c = bCos(mRealLookAngle), s = bSin(mRealLookAngle);
    eye = bVector3(eye.x * c - eye.y * s, eye.x * s + eye.y * c, eye.z);
    bVector3 up(0.0f, CalculateReactions("Tilt") / 45.0f, 1.0f);

    float extra = 0.0f;
    for (DCBehavior* b = mBehaviors.GetHead(); b != mBehaviors.EndOfList(); b = b->GetNext()) {
        b->Update(dt, true, mLookAngle, &mCameraAttributes, mAnchor, &mAvgAccel->Average, &fov, &up, &eye, &look,
                  &extra);
    }

    // The eye is averaged over a short window, except on the start line and
    // just after a look-direction change.
    if (staging == 0) {
        mEyeSmooth.Record(eye, WorldSeconds());
        if (mLookAngleChangeTimer > 0.0f) {
            mLookAngleChangeTimer = DCShared::Clamp(mLookAngleChangeTimer - dt, 0.0f, 10.0f);
        } else {
            const UMath::Vector3 smooth = mEyeSmooth.GetValue();
            eye = bVector3(smooth.x, smooth.y, smooth.z);
        }
    }

    mFov->mDuration = mCameraAttributes.FovDuration() + extra;
    mUp->SetDuration(mCameraAttributes.UpDuration() + extra);
    mEye->SetDuration(mCameraAttributes.EyeDuration() + extra);
    mLook->SetDuration(mCameraAttributes.LookDuration() + extra);
    mForward->SetDuration(CalculateSpeedReaction("DirectionDuration") + extra);
    mFov->SetValDesired(fov);
    const bVector3 unitUp = Unit(up);
    mUp->SetValDesired(&unitUp);
    mEye->SetValDesired(&eye);
    mLook->SetValDesired(&look);
    SetNewForward();
    if (mSnapNext) {
        mFov->Snap();
        for (DC::Cubic3D* cubic : {mForward, mUp, mEye, mLook}) SnapAll(cubic);
    }
    mFov->Update(dt);
    for (DC::Cubic3D* cubic : {mForward, mUp, mEye, mLook}) cubic->Update(dt);

    // Into the world: the frame captured when the countdown began holds while
    // it runs. A race that stages its cars straight into the countdown (0 to
    // 2, with no waiting on the line first) captures it too: else the view
    // would hang in the frame of no car at all, at the world's origin.
    if (staging == 2 && mLastStagingState != 2) {
        mStagingUpVector = Row(anchor.mGeomRot.v2);
        mStagingOrientation = anchor.mGeomRot.v0;
        mStagingCarMat = mCarMat;
    }
    const bMatrix4& frame = staging == 2 ? mStagingCarMat : mCarMat;
    bVector3 upWorld, eyeWorld, lookWorld;
    mUp->GetVal(&upWorld);
    mEye->GetVal(&eyeWorld);
    mLook->GetVal(&lookWorld);
    upWorld = Add(Add(Scale(Row(frame.v0), upWorld.x), Scale(Row(frame.v1), upWorld.y)), Scale(Row(frame.v2), upWorld.z));
    eyeWorld = TransformPoint(frame, eyeWorld);
    lookWorld = TransformPoint(frame, lookWorld);
    const bVector3 carForward = staging == 2 ? Row(mStagingOrientation) : Row(anchor.mGeomRot.v0);
    lookWorld = Add(lookWorld, Scale(Row(frame.v1), 1.6f * Dot(carForward, Row(frame.v1))));
    bMatrix4 m;
    eCreateLookAtMatrix(&m, eyeWorld, lookWorld, upWorld);

    if (mTimeIgnoreMatrixEffects <= 0.0f && staging == 0) {
        if (!TheGameFlowManager.IsPaused()) {
            if (Tweak_CameraShakeEnable) ApplyCameraShake(ViewID, &m);
            TerrainVelocityNoise(&m, &mCameraAttributes);
        }
        if (Tweak_DoMinGap) {
            const bVector3 carPosition = anchor.mGeomPos;
            const bVector3 meanVelocity = mAvgVelocity->Average;
            MinGapTopology(&m, &carPosition);
            // Without gains there is no gap keeping to tune.
            if (mCameraAttributes.MinGapPGain() != 0.0f || mCameraAttributes.MinGapIGain() != 0.0f)
                MinGapCars(&m, &carPosition, &meanVelocity, dt, mCameraAttributes.MinGapShapeA(),
                       mCameraAttributes.MinGapShapeB(), mCameraAttributes.MinGapPGain(),
                       mCameraAttributes.MinGapIGain(), anchor.mWorldID);
        }
    }
    if (!Camera::StopUpdating && pCamera != nullptr) {
        pCamera->CurrentKey.FieldOfView = static_cast<unsigned short>(static_cast<int>(mFov->mVal));
        pCamera->SetCameraMatrix(m, dt);
    }
    mSnapNext = false;
    anchor.mHasJustReset = false;
    mLastStagingState = staging;
}
