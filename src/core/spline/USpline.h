// One cubic segment in Bezier or Catmull-Rom form: value, derivatives, tangent and horizontal curvature.
#pragma once

#include "core/umath/UMathTypes.h"

// The points a spline was built from; a single segment has at most four.
class SplinePointList {
public:
    enum { kCapacity = 4 };

    int size() const { return mCount; }
    void clear() { mCount = 0; }
    void push_back(const UMath::Vector4& point);

private:
    UMath::Vector4 mPoints[kCapacity];
    int mCount = 0;
};

class USpline {
public:
    enum SplineType {
        kSpline_Bezier = 0,
        kSpline_CatMulRom = 1,
        kSpline_Count = 2,
        kSpline_Invalid = 2,
    };

    // Bases for the power vector (t^3, t^2, t, 1); the Catmull-Rom ones are
    // twice the true basis and their results are halved.
    static const UMath::Matrix4 fBezierBasisMat;
    static const UMath::Matrix4 fBezierTanBasisMat;
    static const UMath::Matrix4 fBezier2ndBasisMat;
    static const UMath::Matrix4 fCatRomBasisMat;
    static const UMath::Matrix4 fCatRomTanBasisMat;
    static const UMath::Matrix4 fCatRom2ndBasisMat;

    UMath::Matrix4 fSplineMat;  // the four control points as rows
    UMath::Vector4 fLookAt[2];
    SplineType fSplineType;
    SplinePointList fSplinePtList;

    USpline();
    ~USpline();

    // A Bezier segment with control points p1, p2, p4, p3 in that order;
    // only while the point list holds at most one entry.
    void BuildSplineEx(const UMath::Vector3& p1, const UMath::Vector3& p2, const UMath::Vector3& p3,
                       const UMath::Vector3& p4);

    static const UMath::Matrix4& GetBasisMatrix(SplineType type);
    static const UMath::Matrix4& GetTangentBasisMatrix(SplineType type);
    static const UMath::Matrix4& Get2ndBasisMatrix(SplineType type);

    void EvaluateSpline(float t, UMath::Vector4& out) const;
    void EvaluateDerivative(float t, UMath::Vector4& out) const;
    void Evaluate2ndDerivative(float t, UMath::Vector4& out) const;
    // The unit first derivative (zero stays zero).
    void EvaluateTangent(float t, UMath::Vector4& out) const;
    // Signed curvature in the horizontal plane; 1000 where the derivative vanishes.
    float EvaluateCurvatureXZ(float t) const;

private:
    void Evaluate(const UMath::Matrix4& basis, float t, UMath::Vector4& out) const;
};

// The y component of the cross product of two horizontal vectors.
float CrossXZ(const UMath::Vector4& a, const UMath::Vector4& b);

// One Bezier segment given as a matrix of four control points.
class UBezierLite {
public:
    static void Evaluate(const UMath::Matrix4& points, float t, UMath::Vector4& out);
};
