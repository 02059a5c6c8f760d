// Seeking cubics.
#include "core/cubic/tCubic.h"

#include "core/math/bVector.h"

tCubic1D::tCubic1D(short f, float d)
    : Val(0.0f), dVal(0.0f), ValDesired(0.0f), dValDesired(0.0f), Coeff{0.0f, 0.0f, 0.0f, 0.0f}, time(0.0f),
      duration(d), state(kIdle), flags(f)
{
}

void tCubic1D::SetValDesired(float v)
{
    ValDesired = v;
    if (v != Val) state = kTargetChanged;
}

void tCubic1D::SetVal(float v)
{
    Val = v;
    if (v != ValDesired) state = kTargetChanged;
}

void tCubic1D::Snap()
{
    Val = ValDesired;
    dVal = dValDesired;
    state = kIdle;
}

void tCubic1D::MakeCoeffs() { MakeHermiteCoeffs(Coeff, Val, dVal, ValDesired, dValDesired); }

// Limits the end rate of the segment held now; the coefficients are left for
// the next rebuild.
void tCubic1D::ClampDerivative(float limit)
{
    float r = GetDerivative(duration);
    if (r > limit || r < -limit) dValDesired = duration * (r < 0.0f ? -1.0f : 1.0f) * limit;
}

// Limits the acceleration at both ends by reshaping the two highest terms.
void tCubic1D::ClampSecondDerivative(float limit)
{
    float a0 = GetSecondDerivative(0.0f);
    float a1 = GetSecondDerivative(duration);
    bool limited = false;
    if (a0 > limit || a0 < -limit) {
        a0 = (a0 < 0.0f ? -1.0f : 1.0f) * limit;
        limited = true;
    }
    if (a1 > limit || a1 < -limit) {
        a1 = (a1 < 0.0f ? -1.0f : 1.0f) * limit;
        limited = true;
    }
    if (limited) {
        float t2 = duration * duration;
        Coeff[1] = a0 * t2 / 2.0f;
        Coeff[0] = (a1 * t2 - a0 * t2) / 6.0f;
    }
}

void tCubic2D::SetValDesired(const bVector2* v)
{
    x.SetValDesired(v->x);
    y.SetValDesired(v->y);
}

void tCubic2D::GetVal(bVector2* v) const
{
    v->x = x.Val;
    v->y = y.Val;
}
