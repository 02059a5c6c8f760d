// One-dimensional Bezier evaluations: a scalar curve from four control values.
#pragma once

#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"

namespace UMath {

// Bernstein blend of the y values of the four rows.
float GetValueFromSpline(float t, const bMatrix4& m);
// The rows' (x, y) as points: y0 up to x0, y3 beyond x3, else the blend at
// t = (x - x0) / |x3 - x0| (linear in x; the curve is not inverted).
float GetValueFromSplineClamped(float x, const bMatrix4& m);
// lo + s (hi - lo) with s the blend at t, both kept to [0, 1].
float SplineLerp(float t, const bMatrix4& m, float lo, float hi);
float SplineLerp(float t, const Matrix4& m, float lo, float hi);
// Bernstein blend of k.x, k.y, k.z and k.w.
float EvaluateSpline1D(float t, const Vector4& k);

}  // namespace UMath
