// Cubic segments: the constant bases and evaluation through the power vector.
#include "core/spline/USpline.h"

#include "core/Korb.hpp"
#include "core/umath/VU0.h"

// Evaluates a cubic segment by weighting the four rows of fSplineMat with a power vector times a
// basis matrix. BuildSplineEx fills the rows and sets the type; the type then picks the value,
// first or second derivative basis, and USpline::Evaluate runs PowerBlend with it. Tangent and
// curvature are built on those derivatives. Before a build the type is invalid, and the basis
// getters then fall back to Bezier over an identity matrix.
void SplinePointList::push_back(const UMath::Vector4& point)
{
    bAssertMsg(mCount < kCapacity, "a spline segment holds at most %d points", kCapacity);
    mPoints[mCount++] = point;
}

// At t = 0 only the last row counts, giving the first point; at t = 1 the columns sum to 0, 0, 0,
// 1, giving the fourth.
const UMath::Matrix4 USpline::fBezierBasisMat = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
// Each derivative basis is the one before it differentiated: the t^3 row times 3 moves to the t^2
// row, the t^2 row times 2 to the t row, and so on. A change to one basis must be carried through
// the others.
const UMath::Matrix4 USpline::fBezierTanBasisMat = {{0, 0, 0, 0}, {-3, 9, -9, 3}, {6, -12, 6, 0}, {-3, 3, 0, 0}};
const UMath::Matrix4 USpline::fBezier2ndBasisMat = {{0, 0, 0, 0}, {0, 0, 0, 0}, {-6, 18, -18, 6}, {6, -12, 6, 0}};
// At t = 0 the weights are 0, 2, 0, 0, which the halving in Evaluate turns into the second point.
const UMath::Matrix4 USpline::fCatRomBasisMat = {{-1, 3, -3, 1}, {2, -5, 4, -1}, {-1, 0, 1, 0}, {0, 2, 0, 0}};
const UMath::Matrix4 USpline::fCatRomTanBasisMat = {{0, 0, 0, 0}, {-3, 9, -9, 3}, {4, -10, 8, -2}, {-1, 0, 1, 0}};
const UMath::Matrix4 USpline::fCatRom2ndBasisMat = {{0, 0, 0, 0}, {0, 0, 0, 0}, {-6, 18, -18, 6}, {4, -10, 8, -2}};

// Relies on v0 to v3 lying one after another in memory.
static const UMath::Vector4& Row(const UMath::Matrix4& m, int r) { return (&m.v0)[r]; }

// (t^3, t^2, t, 1) . (basis x points), all four components.
static void PowerBlend(const UMath::Matrix4& basis, const UMath::Matrix4& points, float t, UMath::Vector4& out)
{
    const float power[4] = {t * t * t, t * t, t, 1.0f};
    float w[4] = {0, 0, 0, 0};
    for (int r = 0; r < 4; ++r) {
        const UMath::Vector4& row = Row(basis, r);
        w[0] += power[r] * row.x;
        w[1] += power[r] * row.y;
        w[2] += power[r] * row.z;
        w[3] += power[r] * row.w;
    }
    UMath::Vector4 sum = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const UMath::Vector4& p = Row(points, k);
        sum.x += w[k] * p.x;
        sum.y += w[k] * p.y;
        sum.z += w[k] * p.z;
        sum.w += w[k] * p.w;
    }
    // Written only after the last read of points, so out may be one of its rows.
    out = sum;
}

USpline::USpline() : fSplineMat(UMath::Matrix4::kIdentity), fSplineType(kSpline_Invalid)
{
    fLookAt[0] = fLookAt[1] = UMath::Vector4{0, 0, 0, 1};
}

USpline::~USpline() { fSplinePtList.clear(); }

void USpline::BuildSplineEx(const UMath::Vector3& p1, const UMath::Vector3& p2, const UMath::Vector3& p3,
                            const UMath::Vector3& p4)
{
    if (fSplinePtList.size() > 1) return;
    fSplineType = kSpline_Bezier;
    fSplineMat.v0 = {p1.x, p1.y, p1.z, 0};
    fSplineMat.v1 = {p2.x, p2.y, p2.z, 0};
    fSplineMat.v2 = {p4.x, p4.y, p4.z, 0};
    // p3 goes in the last row, so the curve ends there and p4 acts as the third control point.
    fSplineMat.v3 = {p3.x, p3.y, p3.z, 0};
}

const UMath::Matrix4& USpline::GetBasisMatrix(SplineType type)
{
    return type == kSpline_CatMulRom ? fCatRomBasisMat : fBezierBasisMat;
}

const UMath::Matrix4& USpline::GetTangentBasisMatrix(SplineType type)
{
    return type == kSpline_CatMulRom ? fCatRomTanBasisMat : fBezierTanBasisMat;
}

const UMath::Matrix4& USpline::Get2ndBasisMatrix(SplineType type)
{
    return type == kSpline_CatMulRom ? fCatRom2ndBasisMat : fBezier2ndBasisMat;
}

void USpline::Evaluate(const UMath::Matrix4& basis, float t, UMath::Vector4& out) const
{
    PowerBlend(basis, fSplineMat, t, out);
    if (fSplineType == kSpline_CatMulRom) {
        out.x *= 0.5f;
        out.y *= 0.5f;
        out.z *= 0.5f;
    }
    // w is set to 1 for derivatives as well, so lengths must be taken from x, y and z alone.
    out.w = 1.0f;
}

void USpline::EvaluateSpline(float t, UMath::Vector4& out) const { Evaluate(GetBasisMatrix(fSplineType), t, out); }

void USpline::EvaluateDerivative(float t, UMath::Vector4& out) const
{
    Evaluate(GetTangentBasisMatrix(fSplineType), t, out);
}

void USpline::Evaluate2ndDerivative(float t, UMath::Vector4& out) const
{
    Evaluate(Get2ndBasisMatrix(fSplineType), t, out);
}

void USpline::EvaluateTangent(float t, UMath::Vector4& out) const
{
    EvaluateDerivative(t, out);
    const float scale = VU0_rsqrt(out.x * out.x + out.y * out.y + out.z * out.z);
    out.x *= scale;
    out.y *= scale;
    out.z *= scale;
}

float USpline::EvaluateCurvatureXZ(float t) const
{
    UMath::Vector4 d1, d2;
    EvaluateDerivative(t, d1);
    Evaluate2ndDerivative(t, d2);
    const float length = VU0_v4lengthxz(d1);
    const float cube = length * length * length;
    // The cutoff is on the cubed length, so it applies below a length of about 0.046. With d1 =
    // (2, 0) and d2 = (0, 4) in x and z, the result is 8 / 8 = 1.
    if (VU0_fabs(cube) <= 0.0001f) return 1000.0f;
    return CrossXZ(d1, d2) / cube;
}

float CrossXZ(const UMath::Vector4& a, const UMath::Vector4& b) { return a.x * b.z - b.x * a.z; }

void UBezierLite::Evaluate(const UMath::Matrix4& points, float t, UMath::Vector4& out)
{
    PowerBlend(USpline::fBezierBasisMat, points, t, out);
    out.w = 1.0f;
}
