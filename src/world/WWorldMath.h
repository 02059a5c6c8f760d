// The collision world's small geometry: point-in-triangle tests in the
// horizontal plane, plane heights, segment-plane and segment-segment
// crossings, the segment-space frame, nearest points, circles and
// horizontal boxes. y is up throughout; "horizontal" is the x-z plane.
#pragma once

#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"

// Side of p against the directed line a -> b in x-z:
// (a.x - b.x)(p.z - b.z) - (p.x - b.x)(a.z - b.z).
float PtDir(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p);
float PtDir4(const UMath::Vector4& a, const UMath::Vector4& b, const UMath::Vector3& p);

// p over the triangle of the three points tri[0..2] in x-z, edges included:
// either winding, or only the one winding each of the L and R forms accepts.
bool InTri(const UMath::Vector3& p, const UMath::Vector4* tri);
bool InTriL(const UMath::Vector3& p, const UMath::Vector4* tri);
bool InTriR(const UMath::Vector3& p, const UMath::Vector4* tri);

// All three coordinates closer than tolerance.
bool PtsEqual(const UMath::Vector3& a, const UMath::Vector3& b, float tolerance);
// The 2-D point strictly inside the circle.
bool InCircle(float px, float py, float cx, float cy, float r);

// Nearest point of the segment a-b to p in 3-D: the per-segment terms (d = b - a,
// 1 / |d|^2; a and b must differ), then the clamped point.
void NearPtLinePerSeg(const UMath::Vector3& a, const UMath::Vector3& b, float& invLenSq, UMath::Vector3& d);
void NearPtLine(const UMath::Vector3& p, const UMath::Vector3& a, float invLenSq, const UMath::Vector3& d,
                UMath::Vector3& out);
// The same in x-z (a zero-length segment gives invLenSq 0); out.y is not written.
void NearPtLinePerSegXZ(const UMath::Vector3& a, const UMath::Vector3& b, float& invLenSq, UMath::Vector3& d);
void NearPtLineXZ(const UMath::Vector3& p, const UMath::Vector3& a, float invLenSq, const UMath::Vector3& d,
                  UMath::Vector3& out);

// Squared horizontal distance.
float XZDistSq(const UMath::Vector3& a, const UMath::Vector3& b);
float DistanceSquared_XZ(const UMath::Vector3& a, const UMath::Vector3& b);

namespace WWorldMath {

// Height at q's x, z of the plane through p0 with normal n (p0.y for a vertical plane).
float GetPlaneY(const UMath::Vector3& n, const UMath::Vector3& p0, const UMath::Vector3& q);
// Where the segment a-b meets the plane through p0 with normal n: out and t
// are written whenever the segment is not parallel; true when 0 <= t <= 1.
bool IntersectSegPlane(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p0,
                       const UMath::Vector3& n, UMath::Vector3& out, float& t);
// A frame whose y axis runs from b towards a, with a as its origin; false
// (m untouched) for points closer than 0.0001 in every coordinate.
bool MakeSegSpaceMatrix(const UMath::Vector3& a, const UMath::Vector3& b, UMath::Matrix4& m);
// Crossing of the segments A[0]-A[1] and B[0]-B[1] in x-z; out (may be null)
// gets the point on A with A's height. Both starts allow 0.0001 of slack in
// numerator units; the ends allow none.
bool SegmentIntersect(const UMath::Vector4* A, const UMath::Vector4* B, UMath::Vector4* out);
// Where the 2-D segment (x1, y1)-(x2, y2) meets the circle: the two roots t1 <= t2.
bool IntersectCircle(float x1, float y1, float x2, float y2, float cx, float cy, float r, float& t1, float& t2);
// Nearest point of the infinite line a-b to p in x-z (y of out is 0).
void NearestPointLine2D3(const UMath::Vector3& p, const UMath::Vector3& a, const UMath::Vector3& b,
                         UMath::Vector3& out);

}  // namespace WWorldMath

// A horizontal box: (x, z) bounds.
class AABB {
public:
    AABB(const UMath::Vector3& pt, float r);
    AABB(const UMath::Vector3& p0, const UMath::Vector3& p1, const UMath::Vector3& p2);
    // Touching boxes overlap.
    bool Overlap(const AABB& other) const;

    bVector2 mMin;
    bVector2 mMax;
};
