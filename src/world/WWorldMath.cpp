// The collision world's small geometry (see WWorldMath.h).
#include "world/WWorldMath.h"

#include <cmath>

namespace {

// Works out sides, heights, crossings and nearest points for the collision world from plain
// coordinates, without shared state. The signed side value of PtDir4 underlies the triangle tests.
// The nearest-point helpers come in pairs: a PerSeg call prepares the direction and inverse
// squared length once, and its partner then serves many points against that segment. Most
// divisions are guarded by a test for zero, which decides what a degenerate segment or plane
// yields.
float Dot(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

UMath::Vector3 Sub3(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

UMath::Vector4 Cross4(const UMath::Vector4& a, const UMath::Vector4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// Unit length, or left alone at zero length.
void Unit(UMath::Vector4& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len == 0.0f) return;
    v.x /= len;
    v.y /= len;
    v.z /= len;
}

// A numerator is accepted between 0 and den, with 0.0001 of slack at the 0 end only.
bool WithinSegment(float value, float den)
{
    // den may have either sign, so the first half serves a positive den and the second a negative
    // one. With den -4, a value of -1 or 0.00005 is accepted and -4.1 is refused.
    return (value >= -0.0001f && value <= den) || (value >= den && value <= 0.0001f);
}

}  // namespace

float PtDir(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p)
{
    // Zero means p is on the line. For a at (0, 0) and b at (1, 0) in x-z, the point (0, 1) gives
    // -1 and (0, -1) gives 1.
    return (a.x - b.x) * (p.z - b.z) - (p.x - b.x) * (a.z - b.z);
}

float PtDir4(const UMath::Vector4& a, const UMath::Vector4& b, const UMath::Vector3& p)
{
    return (a.x - b.x) * (p.z - b.z) - (p.x - b.x) * (a.z - b.z);
}

bool InTri(const UMath::Vector3& p, const UMath::Vector4* tri)
{
    const float d0 = PtDir4(tri[0], tri[1], p);
    const float d1 = PtDir4(tri[1], tri[2], p);
    const float d2 = PtDir4(tri[2], tri[0], p);
    if (d0 <= 0.0f) return d1 <= 0.0f && d2 <= 0.0f;
    return d1 >= 0.0f && d2 >= 0.0f;
}

bool InTriL(const UMath::Vector3& p, const UMath::Vector4* tri)
{
    return PtDir4(tri[0], tri[1], p) >= 0.0f && PtDir4(tri[1], tri[2], p) >= 0.0f &&
           PtDir4(tri[2], tri[0], p) >= 0.0f;
}

bool InTriR(const UMath::Vector3& p, const UMath::Vector4* tri)
{
    // The corners (0, 0), (1, 0), (0, 1) in x-z have the winding accepted here: the point (0.2,
    // 0.2) gives -0.2, -0.6 and -0.2.
    return PtDir4(tri[0], tri[1], p) <= 0.0f && PtDir4(tri[1], tri[2], p) <= 0.0f &&
           PtDir4(tri[2], tri[0], p) <= 0.0f;
}

bool PtsEqual(const UMath::Vector3& a, const UMath::Vector3& b, float tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

bool InCircle(float px, float py, float cx, float cy, float r)
{
    return (cx - px) * (cx - px) + (cy - py) * (cy - py) < r * r;
}

void NearPtLinePerSeg(const UMath::Vector3& a, const UMath::Vector3& b, float& invLenSq, UMath::Vector3& d)
{
    d = Sub3(b, a);
    invLenSq = 1.0f / Dot(d, d);
}

void NearPtLine(const UMath::Vector3& p, const UMath::Vector3& a, float invLenSq, const UMath::Vector3& d,
                UMath::Vector3& out)
{
    // t is the fraction of the way from a to b. With a at x 0, b at x 4 and p at x 6, it is 24 /
    // 16 = 1.5, which the clamp turns into 1, so the result is b.
    float t = Dot(Sub3(p, a), d) * invLenSq;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    out = {a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
}

void NearPtLinePerSegXZ(const UMath::Vector3& a, const UMath::Vector3& b, float& invLenSq, UMath::Vector3& d)
{
    d = {b.x - a.x, 0.0f, b.z - a.z};
    const float lenSq = d.x * d.x + d.z * d.z;
    // An inverse of 0 makes t 0 in NearPtLineXZ, so a segment without horizontal length yields a.
    invLenSq = lenSq == 0.0f ? 0.0f : 1.0f / lenSq;
}

void NearPtLineXZ(const UMath::Vector3& p, const UMath::Vector3& a, float invLenSq, const UMath::Vector3& d,
                  UMath::Vector3& out)
{
    float t = ((p.x - a.x) * d.x + (p.z - a.z) * d.z) * invLenSq;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    out.x = a.x + t * d.x;
    out.z = a.z + t * d.z;
}

float XZDistSq(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

float DistanceSquared_XZ(const UMath::Vector3& a, const UMath::Vector3& b) { return XZDistSq(a, b); }

namespace WWorldMath {

float GetPlaneY(const UMath::Vector3& n, const UMath::Vector3& p0, const UMath::Vector3& q)
{
    if (n.y == 0.0f) return p0.y;
    // The normal need not have unit length, since dividing by n.y cancels its scale. With n (1, 1,
    // 0) through the origin, q.x = 2 gives a height of -2.
    return p0.y - (n.x * (q.x - p0.x) + n.z * (q.z - p0.z)) / n.y;
}

bool IntersectSegPlane(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p0,
                       const UMath::Vector3& n, UMath::Vector3& out, float& t)
{
    const UMath::Vector3 d = Sub3(b, a);
    const float den = Dot(n, d);
    if (den == 0.0f) return false;
    // The length of n cancels here too. For the plane y = 0, a at height 3 and b at height -1, t
    // is -3 / -4 = 0.75.
    t = Dot(n, Sub3(p0, a)) / den;
    out = {a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
    return t >= 0.0f && t <= 1.0f;
}

bool MakeSegSpaceMatrix(const UMath::Vector3& a, const UMath::Vector3& b, UMath::Matrix4& m)
{
    // Past this test the points differ in some coordinate, so the axis built from them has a
    // length to divide by.
    if (PtsEqual(a, b, 0.0001f)) return false;
    m.v1 = {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
    Unit(m.v1);
    // The helper axis must not be nearly parallel to v1, or the cross product would shrink towards
    // zero. A steep segment takes x, the others take y.
    m.v0 = std::fabs(m.v1.y) > 0.707f ? UMath::Vector4{1.0f, 0.0f, 0.0f, 0.0f} : UMath::Vector4{0.0f, 1.0f, 0.0f, 0.0f};
    m.v2 = Cross4(m.v0, m.v1);
    Unit(m.v2);
    // v0 is recomputed to be square to both other axes. They are perpendicular unit vectors, so it
    // needs no scaling. A segment pointing straight up gives v0 = x, v1 = y and v2 = z.
    m.v0 = Cross4(m.v1, m.v2);
    m.v3 = {a.x, a.y, a.z, 1.0f};
    return true;
}

bool SegmentIntersect(const UMath::Vector4* A, const UMath::Vector4* B, UMath::Vector4* out)
{
    const float dAx = A[1].x - A[0].x, dAz = A[1].z - A[0].z;
    const float dBx = B[1].x - B[0].x, dBz = B[1].z - B[0].z;
    const float den = dBz * dAx - dBx * dAz;
    // Parallel segments count as not crossing, even when they lie on top of each other.
    if (den == 0.0f) return false;
    const float ex = A[0].x - B[0].x, ez = A[0].z - B[0].z;
    // nA / den and nB / den are the fractions along A and B, tested before any division. For A
    // from (0, 0) to (4, 0) and B from (1, -1) to (1, 1) in x-z, den is 8, nA 2 and nB 4, so they
    // cross a quarter of the way along A.
    const float nA = dBx * ez - dBz * ex;
    const float nB = dAx * ez - dAz * ex;
    if (!WithinSegment(nA, den) || !WithinSegment(nB, den)) return false;
    if (out != nullptr) {
        const float t = nA / den;
        *out = {A[0].x + t * dAx, A[0].y + t * (A[1].y - A[0].y), A[0].z + t * dAz, 1.0f};
    }
    return true;
}

bool IntersectCircle(float x1, float y1, float x2, float y2, float cx, float cy, float r, float& t1, float& t2)
{
    // A segment wholly inside counts as meeting the circle, although neither root would lie
    // between 0 and 1.
    if (InCircle(x1, y1, cx, cy, r) && InCircle(x2, y2, cx, cy, r)) {
        t1 = t2 = 0.0f;
        return true;
    }
    const float dx = x2 - x1, dy = y2 - y1;
    const float a = dx * dx + dy * dy;
    if (a == 0.0f) {
        t1 = t2 = 0.0f;
        return true;
    }
    const float ox = x1 - cx, oy = y1 - cy;
    const float b = 2.0f * (ox * dx + oy * dy);
    const float k = ox * ox + oy * oy - r * r;
    const float disc = b * b - 4.0f * a * k;
    if (disc < 0.0f) return false;
    const float s = std::sqrt(disc);
    // From (-2, 0) to (2, 0) against a unit circle at the origin, a is 16, b -16 and k 3, which
    // gives 0.25 and 0.75. Both roots are written even when false follows, but a negative
    // discriminant leaves them untouched.
    t1 = (-b - s) / (2.0f * a);
    t2 = (-b + s) / (2.0f * a);
    if (t1 >= 0.0f && t1 <= 1.0f) return true;
    return t2 >= 0.0f && t2 <= 1.0f;
}

void NearestPointLine2D3(const UMath::Vector3& p, const UMath::Vector3& a, const UMath::Vector3& b,
                         UMath::Vector3& out)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lenSq = dx * dx + dz * dz;
    // t is not clamped, so the point may lie beyond a or b. Points closer than about 0.001
    // horizontally give a's position.
    const float t = lenSq > 1e-6f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / lenSq : 0.0f;
    out = {a.x + t * dx, 0.0f, a.z + t * dz};
}

}  // namespace WWorldMath

// The y members of the 2-D bounds hold world z.
AABB::AABB(const UMath::Vector3& pt, float r) : mMin(pt.x - r, pt.z - r), mMax(pt.x + r, pt.z + r) {}

AABB::AABB(const UMath::Vector3& p0, const UMath::Vector3& p1, const UMath::Vector3& p2)
    : mMin(std::fmin(p0.x, std::fmin(p1.x, p2.x)), std::fmin(p0.z, std::fmin(p1.z, p2.z))),
      mMax(std::fmax(p0.x, std::fmax(p1.x, p2.x)), std::fmax(p0.z, std::fmax(p1.z, p2.z)))
{
}

bool AABB::Overlap(const AABB& other) const
{
    if (other.mMin.x > mMax.x || other.mMin.y > mMax.y) return false;
    if (other.mMax.x < mMin.x || other.mMax.y < mMin.y) return false;
    return true;
}
