// Collision primitives placed in the world for one tick (boxes and spheres,
// each possibly moving) and their intersection tests.
#pragma once

#include "core/umath/UVector3.h"

namespace Dynamics {
namespace Collision {

class Geometry {
public:
    enum Shape { UNKNOWN = 0, BOX = 1, SPHERE = 2 };

    Geometry();
    // A box takes the rows of R as its axes and dimension as its half
    // extents; a sphere takes identity axes and the largest dimension as its
    // radius. delta is the primitive's motion during this tick.
    void Set(const UMath::Matrix4& R, const UMath::Vector3& position, const UMath::Vector3& dimension, Shape shape,
             const UMath::Vector3& delta);
    // Moves the primitive and adds to its motion.
    void Move(const UMath::Vector3& d);

    // Tests a against b and writes the results into out (one of the two; the
    // normal points towards out's body). True on contact.
    static bool FindIntersection(const Geometry* a, const Geometry* b, Geometry* out);

    const UMath::Vector4& GetPosition() const { return mPosition; }
    const UVector3& GetCollisionPoint() const { return mCollision_point; }
    const UVector3& GetCollisionNormal() const { return mCollision_normal; }
    float GetOverlap() const { return mOverlap; }
    unsigned short PenetratesOther() const { return mPenetratesOther; }
    Shape GetShape() const { return mShape; }

    UMath::Vector4 mPosition;
    UVector3 mNormal[3];   // the axes
    UVector3 mExtent[3];   // the axes scaled by the half extents
    UVector3 mCollision_point;
    UVector3 mCollision_normal;
    UVector3 mDimension;   // half extents; a sphere's radius in all three
    Shape mShape;
    unsigned short mPenetratesOther;
    UMath::Vector3 mDelta;  // motion during this tick
    float mOverlap;         // negative when penetrating

private:
    void ResetResults();
    static bool BoxVsBox(const Geometry* a, const Geometry* b, Geometry* out);
    static bool BoxVsSphere(const Geometry* box, const Geometry* sphere, Geometry* out);
    static bool SphereVsBox(const Geometry* sphere, const Geometry* box, Geometry* out);
    static bool SphereVsSphere(const Geometry* a, const Geometry* b, Geometry* out);
};

// Where the segment p0 -> p1 crosses the plane through q with normal n;
// false when the segment runs parallel (|n . d| <= 1e-6) or misses.
bool PlaneIntersect(const UMath::Vector3& p0, const UMath::Vector3& p1, const UMath::Vector3& q,
                    const UMath::Vector3& n, UMath::Vector3& out);
// Distance along the unit direction from an origin inside the sphere to
// where the ray leaves it; 0 when the origin is not inside.
float RayExitSphere(const UMath::Vector3& origin, const UMath::Vector3& direction, const UMath::Vector3& centre,
                    float radius);

}  // namespace Collision
}  // namespace Dynamics
