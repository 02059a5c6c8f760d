// Quick splines: Overhauser bases, phantom end points, evaluation and length measurement.
#include "core/spline/QuickSpline.h"

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/math/bScalar.h"

// Evaluates a cubic curve through control points and measures its length. MemoryImageLoad must run
// first, as it sets the point and basis pointers. GetPoint then rebuilds the phantom ends if they
// are marked dirty, clamps the parameter, splits it into a segment and a fraction, and has
// EvaluateSpline blend four neighbouring points using basis matrices shared by all splines.
// CalibrateLength walks the curve through GetPoint and stores the running distance in w, which is
// then blended like the other components.
bMatrix4 OverhauserBasisMatricies[3];
bool BasisMatrixInitDone = false;

static bVector4& Row(bMatrix4& m, int r) { return (&m.v0)[r]; }
static const bVector4& Row(const bMatrix4& m, int r) { return (&m.v0)[r]; }

static bVector4 Scaled(const bVector4& v, float s) { return bVector4(v.x * s, v.y * s, v.z * s, v.w * s); }

void QuickSpline::InitBasisMatricies()
{
    // Rows are the coefficients of 1, u, u^2 and u^3 over the four points.
    static const float kRows[3][4][4] = {
        {{0, 2, 0, 0}, {-1, 0, 1, 0}, {2, -5, 4, -1}, {-1, 3, -3, 1}},
        {{-1, 0, 1, 0}, {4, -10, 8, -2}, {-3, 9, -9, 3}, {0, 0, 0, 0}},
        {{4, -10, 8, -2}, {-6, 18, -18, 6}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // Each later matrix is the derivative of the one before. In the first, u = 0 gives the weights
    // 0, 1, 0, 0 and u = 1 gives 0, 0, 1, 0, so a segment runs from its second point to its third.
    for (int b = 0; b < 3; ++b) {
        for (int r = 0; r < 4; ++r) {
            const float* k = kRows[b][r];
            Row(OverhauserBasisMatricies[b], r) = bVector4(0.5f * k[0], 0.5f * k[1], 0.5f * k[2], 0.5f * k[3]);
        }
    }
    BasisMatrixInitDone = true;
}

void QuickSpline::MemoryImageLoad(bVector4* points)
{
    pControlPointBuffer = points;
    pControlPoints = points + 1;
    // The phantom points are taken as loaded; they are rebuilt only once something sets this flag.
    ControlPointsDirty = 0;
    if (!BasisMatrixInitDone) InitBasisMatricies();
    pBasisMatricies = BasisType == QUICKSPLINE_OVERHAUSER ? OverhauserBasisMatricies : nullptr;
}

void QuickSpline::EvaluateSpline(bVector4* out, float u, int basis, const bVector4* points) const
{
    bAssertMsg(pBasisMatricies != nullptr && basis >= 0 && basis < 3, "QuickSpline: no basis %d", basis);
    const bMatrix4& m = pBasisMatricies[basis];
    const float power[4] = {1.0f, u, u * u, u * u * u};
    float w[4] = {0, 0, 0, 0};
    for (int r = 0; r < 4; ++r) {
        const bVector4& row = Row(m, r);
        w[0] += power[r] * row.x;
        w[1] += power[r] * row.y;
        w[2] += power[r] * row.z;
        w[3] += power[r] * row.w;
    }
    bVector4 sum(0, 0, 0, 0);
    for (int j = 0; j < 4; ++j) sum = sum + Scaled(points[j], w[j]);
    *out = sum;
}

void QuickSpline::FixupEndpoints()
{
    const int n = NumControlPoints;
    if (n == 0) return;
    bVector4* P = pControlPoints;
    switch (EndPointType) {
    case QUICKSPLINE_LOOP:
        P[-1] = P[n - 1];
        P[n] = P[0];
        P[n + 1] = P[1];
        // Once measured, w must go on evenly across the seam: with a Length of 100 and a last
        // point at 90, P[-1] gets -10 and P[n] gets 100.
        if (Length != 0.0f) {
            P[-1].w = P[n - 1].w - Length;
            P[n].w = Length + P[0].w;
            P[n + 1].w = Length + P[1].w;
        }
        break;
    case QUICKSPLINE_LINE:
        P[-1] = P[0];
        P[n] = P[n - 1];
        if (Length != 0.0f) {
            P[-1].w = -P[1].w;
            P[n].w = 2.0f * Length - P[n - 1].w;
        }
        break;
    case QUICKSPLINE_EXTRAPOLATED:
        P[-1] = Scaled(P[0], 2.0f) - P[1];
        P[n] = Scaled(P[n - 1], 2.0f) - P[n - 2];
        break;
    }
}

void QuickSpline::GenerateExtrapolatedControlPoints(bVector4 out[4], int first) const
{
    const int n = NumControlPoints;
    const bVector4* P = pControlPoints;
    for (int k = 0; k < 4; ++k) {
        // Widened so that adding k cannot overflow for a segment near the integer limit.
        const s64 i = static_cast<s64>(first) + k;
        if (i < -1) {
            // Continues the straight line through the first two points: i = -3 gives P[0] plus
            // three times P[0] - P[1]. A factor of 1 would give the phantom point P[-1], so both
            // agree.
            out[k] = P[0] + Scaled(P[0] - P[1], static_cast<float>(-i));
        } else if (i > n) {
            out[k] = P[n - 1] + Scaled(P[n - 1] - P[n - 2], static_cast<float>(i - n + 1));
        } else {
            out[k] = P[i];
        }
    }
}

float QuickSpline::ClampParam(float t) const
{
    switch (EndPointType) {
    case QUICKSPLINE_LOOP:
        return bFMod(t, MaxParam);
    case QUICKSPLINE_LINE:
        return t < MinParam ? MinParam : (t > MaxParam - 1e-7f ? MaxParam - 1e-7f : t);
    default:
        return t;
    }
}

void QuickSpline::GetPoint(bVector4* out, float t, int basis)
{
    if (ControlPointsDirty) {
        FixupEndpoints();
        ControlPointsDirty = 0;
    }
    const int n = NumControlPoints;
    if (n == 0) {
        *out = bVector4(0, 0, 0, 0);
        return;
    }
    t = ClampParam(t);
    // Rounding down keeps the fraction from 0 up to 1 for negative parameters too: -0.25 gives
    // segment -1 and fraction 0.75.
    const float floor = bFloor(t);
    int seg = FloatToInt32Sat(floor);
    const float u = t - floor;
    // Segment n - 1 would need P[n + 1], which FixupEndpoints does not set for this end type, so
    // the points are computed instead.
    if (EndPointType == QUICKSPLINE_EXTRAPOLATED && (seg < 0 || seg >= n - 1)) {
        bVector4 points[4];
        GenerateExtrapolatedControlPoints(points, seg - 1);
        EvaluateSpline(out, u, basis, points);
        return;
    }
    // The four points P[seg-1] .. P[seg+2] lie in the buffer only for
    // segments 0 to n-1; a parameter range wider than the points, or a NaN,
    // stays on the end segments instead of reading past them.
    seg = seg < 0 ? 0 : (seg > n - 1 ? n - 1 : seg);
    EvaluateSpline(out, u, basis, pControlPoints + seg - 1);
}

void QuickSpline::GetPoint(bVector3* out, float t, int basis)
{
    bVector4 p;
    GetPoint(&p, t, basis);
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
}

void QuickSpline::CalibrateLength(int samples)
{
    bAssertMsg(samples > 0, "QuickSpline: %d length samples", samples);
    const int n = NumControlPoints;
    // Without wrapping, n points have n - 1 segments between them.
    const float bound = EndPointType == QUICKSPLINE_EXTRAPOLATED ? static_cast<float>(n - 1) : MaxParam;
    const float step = 1.0f / static_cast<float>(samples);
    float total = 0.0f;
    for (int i = 0; i < n; ++i) {
        // The distance up to this point, stored before its segment is added: segments of 10, 12
        // and 8 give w values of 0, 10, 22 and 30.
        pControlPoints[i].w = total;
        ControlPointsDirty = 1;
        if (static_cast<float>(i) < bound) {
            bVector3 previous, current;
            GetPoint(&previous, static_cast<float>(i), 0);
            for (int j = 1; j <= samples; ++j) {
                GetPoint(&current, static_cast<float>(i) + static_cast<float>(j) * step, 0);
                // Adds up straight chords, so more samples bring the total closer to the curve's
                // length.
                total += bDistBetween(&previous, &current);
                previous = current;
            }
        }
    }
    Length = total;
    // Must follow the new Length, from which the phantom w values of loops and lines are derived.
    FixupEndpoints();
    ControlPointsDirty = 0;
}
