// cPoint: an animated point, and the step that advances a seeking cubic.
#include "core/cubic/cPoint.h"

cPoint::cPoint(short flags, float duration)
    : mPos(flags, duration), mRot(flags, duration), mScale(flags, duration), mYScale(flags, duration), mZBias(0.0f),
      mCallBackFunc(nullptr), mUpdateFunc(nullptr), mCBParam1(0), mCBParam2(0)
{
}

void cPoint::Update(float dt)
{
    if (mUpdateFunc) mUpdateFunc(this, dt);
}

void cPoint::SplineSeek(tCubic1D* c, float dt, float derivativeLimit, float secondDerivativeLimit)
{
    if (c->state == tCubic1D::kIdle) return;
    if (c->state == tCubic1D::kTargetChanged) {
        // A new segment from the current value and rate.
        c->time = 0.0f;
        // With non-zero flags the state stays kTargetChanged, so the next call restarts the
        // segment from the value and rate reached here.
        if (c->flags == 0) c->state = tCubic1D::kSeeking;
        // This reads the old coefficients and may change dValDesired, so it must precede
        // MakeCoeffs; the second limit edits the new coefficients, so it must follow.
        if (derivativeLimit > 0.0f) c->ClampDerivative(derivativeLimit);
        c->MakeCoeffs();
        if (secondDerivativeLimit > 0.0f) c->ClampSecondDerivative(secondDerivativeLimit);
    }
    c->time += dt / c->duration;
    // Landing on exactly 1 does not end the seek; only a step beyond it makes the cubic idle.
    if (c->time > 1.0f) {
        c->time = 1.0f;
        c->Snap();
    }
    c->Val = c->GetVal(c->time);
    c->dVal = c->GetdVal(c->time);
}

void cPoint::SplineSeek(tCubic2D* c, float dt)
{
    SplineSeek(&c->x, dt, 0.0f, 0.0f);
    SplineSeek(&c->y, dt, 0.0f, 0.0f);
}
