// Collision primitives, the dispatch of their tests, sphere against sphere
// and the plane and ray helpers.
#include "physics/dynamics/DynamicsGeometry.h"

#include <cmath>

#include "core/Korb.hpp"
#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Collision {

// Places primitives for a tick and tests them in pairs. Set fills in the pose, size and motion and
// clears old results, Move shifts the primitive afterwards, and FindIntersection picks a test by
// the two shapes. The result goes into out, which is also one of the inputs, so the sphere test
// writes only result fields and leaves the pose alone. PlaneIntersect and RayExitSphere stand
// apart and keep no state.
Geometry::Geometry()
    : mPosition{0.0f, 0.0f, 0.0f, 1.0f},
      mNormal{},
      mExtent{},
      mCollision_point(0.0f, 0.0f, 0.0f),
      mCollision_normal(0.0f, 0.0f, 0.0f),
      mDimension(0.0f, 0.0f, 0.0f),
      mShape(UNKNOWN),
      mPenetratesOther(0),
      mDelta{0.0f, 0.0f, 0.0f},
      mOverlap(-100000.0f)
{
}

void Geometry::ResetResults()
{
    // The point and normal are not cleared, so they mean something only after a test has returned
    // true.
    mOverlap = -100000.0f;
    mPenetratesOther = 0;
}

void Geometry::Set(const UMath::Matrix4& R, const UMath::Vector3& position, const UMath::Vector3& dimension,
                   Shape shape, const UMath::Vector3& delta)
{
    mPosition = UMath::Vector4{position.x, position.y, position.z, 1.0f};
    mDelta = delta;
    if (shape == BOX) {
        mShape = BOX;
        mDimension = dimension;
        for (int k = 0; k < 3; ++k) {
            mNormal[k] = Vec::Row(R, k);
            mExtent[k] = Vec::Scale(mNormal[k], Vec::Elem(dimension, k));
        }
    } else if (shape == SPHERE) {
        mShape = SPHERE;
        const float radius = std::fmax(dimension.x, std::fmax(dimension.y, dimension.z));
        mDimension = UVector3(radius, radius, radius);
        for (int k = 0; k < 3; ++k) {
            mNormal[k] = Vec::Row(UMath::Matrix4::kIdentity, k);
            mExtent[k] = Vec::Scale(mNormal[k], radius);
        }
    } else {
        // The axes and extents keep their earlier values here; FindIntersection has no test for
        // this shape and returns false.
        mShape = UNKNOWN;
        mDimension = dimension;
    }
    ResetResults();
}

void Geometry::Move(const UMath::Vector3& d)
{
    mPosition.x += d.x;
    mPosition.y += d.y;
    mPosition.z += d.z;
    // Keeps position minus mDelta at the start of the tick, which BoxVsBox relies on: x 10 with
    // delta 2, moved by 1, gives 11 - 3 = 8 as before.
    mDelta = Vec::Add(mDelta, d);
}

bool Geometry::FindIntersection(const Geometry* a, const Geometry* b, Geometry* out)
{
    // A miss can still leave a negative overlap, so contact must be read from the returned bool.
    out->ResetResults();
    if (a->mShape == BOX && b->mShape == BOX) return BoxVsBox(a, b, out);
    if (a->mShape == BOX && b->mShape == SPHERE) return BoxVsSphere(a, b, out);
    if (a->mShape == SPHERE && b->mShape == BOX) return SphereVsBox(a, b, out);
    if (a->mShape == SPHERE && b->mShape == SPHERE) return SphereVsSphere(a, b, out);
    return false;
}

bool Geometry::BoxVsSphere(const Geometry* box, const Geometry* sphere, Geometry* out)
{
    return SphereVsBox(sphere, box, out);
}

bool Geometry::SphereVsSphere(const Geometry* a, const Geometry* b, Geometry* out)
{
    const UMath::Vector3 ca = Vec::XYZ(a->mPosition);
    const UMath::Vector3 cb = Vec::XYZ(b->mPosition);
    const float ra = a->mDimension.x;
    const float rb = b->mDimension.x;
    const UMath::Vector3 d = Vec::Sub(ca, cb);
    const float dist = Vec::Length(d);

    if (dist == 0.0f) {
        // Coincident centres give no direction: push along the vertical.
        out->mCollision_normal = UVector3(0.0f, -1.0f, 0.0f);
        out->mCollision_point = UVector3(ca.x, ca.y + ra, ca.z);
        out->mOverlap = -ra;
    } else if (dist < ra + rb) {
        const UMath::Vector3 normal = Vec::Scale(d, 1.0f / dist);
        out->mOverlap = dist - (ra + rb);
        out->mCollision_normal = normal;
        // This is a's deepest point inside b: radii 1 and 2 at distance 2.5 overlap by -0.5, which
        // puts it 1.5 from cb and 1 from ca.
        out->mCollision_point = Vec::Add(cb, Vec::Scale(normal, rb + out->mOverlap));
    } else {
        return false;
    }
    // The normal so far points towards a, so it is turned round when the result belongs to b.
    if (out == a) {
        out->mPenetratesOther = 1;
    } else {
        out->mCollision_normal = Vec::Neg(out->mCollision_normal);
        out->mPenetratesOther = 0;
    }
    return true;
}

bool PlaneIntersect(const UMath::Vector3& p0, const UMath::Vector3& p1, const UMath::Vector3& q,
                    const UMath::Vector3& n, UMath::Vector3& out)
{
    const UMath::Vector3 d = Vec::Sub(p1, p0);
    const float nd = Vec::Dot(n, d);
    if (std::fabs(nd) <= 1e-6f) return false;
    // The length of n cancels out. From y 3 to y -1 against the plane y 0, t is -3 / -4 = 0.75.
    const float t = Vec::Dot(n, Vec::Sub(q, p0)) / nd;
    if (t < 0.0f || t > 1.0f) return false;
    out = Vec::Add(p0, Vec::Scale(d, t));
    return true;
}

float RayExitSphere(const UMath::Vector3& origin, const UMath::Vector3& direction, const UMath::Vector3& centre,
                    float radius)
{
    const UMath::Vector3 m = Vec::Sub(origin, centre);
    const float b = 2.0f * Vec::Dot(m, direction);
    const float k = Vec::Dot(m, m) - radius * radius;
    if (k >= 0.0f) return 0.0f;
    const float disc = b * b - 4.0f * k;
    if (disc < 0.0f) return 0.0f;
    // Inside the sphere k is negative, so the roots differ in sign and the larger one lies ahead.
    // Radius 2, starting 1 from the centre and heading outwards, gives b 2, k -3 and t 1.
    const float t = 0.5f * (-b + std::sqrt(disc));
    // No chord is longer than the diameter; the negated test also catches NaN.
    if (!(t <= 2.0f * radius)) bWarningFail("x<=2*r", KORB_FILE, __LINE__);
    return t;
}

}  // namespace Collision
}  // namespace Dynamics
