// The camera blender: damped steps from the previous camera to the new one.
#include "camera/CameraBlender.h"

#include "render/eMath.h"

// Smooths a camera change by chasing the new camera with damped values whose own smoothing time
// shrinks towards zero. Reset seeds them with the old camera and its velocity, then Update moves
// them on and writes the result to mBlendKey.
static const bVector3 kZero(0.0f, 0.0f, 0.0f);

CameraBlender::CameraBlender() : mBlendingActive(false)
{
    mSmoothTime.Init(0.0f, 0.0f, 0.0f);
    mPosition.Init(kZero, kZero, 0.0f);
    mTarget.Init(kZero, kZero, 0.0f);
    mFOV.Init(0.0f, 0.0f, 0.0f);
}

void CameraBlender::Reset(CameraParams& current, CameraParams& velocity, float smoothTime)
{
    mBlendKey = current;
    // Zero means a cut: no blend runs and Update passes its params straight through.
    if (smoothTime == 0.0f) {
        mBlendingActive = false;
        return;
    }
    mSmoothTime.Init(smoothTime, 0.0f, smoothTime);
    mPosition.Init(current.Position, velocity.Position, smoothTime);
    mTarget.Init(current.Target, velocity.Target, smoothTime);
    // The velocity's field of view is a signed change held in an unsigned field; 65436 has to be
    // read as -100.
    mFOV.Init(static_cast<float>(current.FieldOfView), static_cast<float>(static_cast<short>(velocity.FieldOfView)),
              smoothTime);
    mBlendingActive = true;
}

void CameraBlender::Update(CameraParams& params, bVector3* up, float)
{
    mBlendKey = params;
    if (!mBlendingActive) return;
    mSmoothTime.SetDesiredValue(0.0f);
    const float s = mSmoothTime.mValue;
    mPosition.mSmoothTime = s;
    mTarget.mSmoothTime = s;
    mFOV.mSmoothTime = s;
    mPosition.SetDesiredValue(params.Position);
    mTarget.SetDesiredValue(params.Target);
    mFOV.SetDesiredValue(static_cast<float>(params.FieldOfView));

    mBlendKey.Position = mPosition.mValue;
    mBlendKey.Target = mTarget.mValue;
    mBlendKey.FieldOfView = static_cast<unsigned short>(static_cast<int>(mFOV.mValue));
    eCreateLookAtMatrix(&mBlendKey.Matrix, mPosition.mValue, mTarget.mValue, *up);
    // Below a millisecond the blend ends, and the next Update returns the new camera unchanged.
    if (s < 0.001f) mBlendingActive = false;
}
