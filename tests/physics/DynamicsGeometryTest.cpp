// Intersection tests of the collision primitives and the plane and ray helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/dynamics/DynamicsGeometry.h"

namespace {

using Dynamics::Collision::Geometry;
using UMath::Matrix4;
using UMath::Vector3;

// The position is where the shape is at the end of the tick and delta is how it got there, so it
// started at position - delta. The default delta of zero describes a shape at rest.
Geometry Make(Geometry::Shape shape, Vector3 position, Vector3 dimension, Vector3 delta = {0, 0, 0},
              const Matrix4& r = Matrix4::kIdentity)
{
    Geometry g;
    g.Set(r, position, dimension, shape, delta);
    return g;
}

void ExpectVec(const Vector3& v, float x, float y, float z, float tol = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(DynamicsGeometry, SetTakesBoxAxesAndSphereRadius)
{
    // Rows are the box's axes in world space: row 0 gives mNormal[0] = (0, 1, 0), and row 1 times
    // the half dimension 2 gives mExtent[1] = (-2, 0, 0).
    const Matrix4 r{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Geometry box = Make(Geometry::BOX, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, r);
    ExpectVec(box.mNormal[0], 0, 1, 0);
    ExpectVec(box.mExtent[1], -2, 0, 0);
    // The value before any test has run; overlaps are negative when shapes penetrate, so this one
    // is no measured depth.
    EXPECT_FLOAT_EQ(box.mOverlap, -100000.0f);
    Geometry ball = Make(Geometry::SPHERE, {0, 0, 0}, {0.5f, 2.0f, 1.0f}, {0, 0, 0}, r);
    // A sphere has one radius, here 2, written to all three components, and its axes ignore the
    // rotation passed in.
    ExpectVec(ball.mDimension, 2, 2, 2);
    ExpectVec(ball.mNormal[0], 1, 0, 0);
    // A shape value outside the known ones is stored as UNKNOWN, and an intersection test with it
    // gives false.
    Geometry odd = Make(static_cast<Geometry::Shape>(7), {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(odd.GetShape(), Geometry::UNKNOWN);
    EXPECT_FALSE(Geometry::FindIntersection(&odd, &ball, &odd));
    ball.Move({1, 0, 0});
    // Moves add up in both position and delta, so after two calls delta holds the whole path (1,
    // 1, 0) and not just the last step.
    ball.Move({0, 1, 0});
    EXPECT_FLOAT_EQ(ball.mPosition.x, 1.0f);
    ExpectVec(ball.mDelta, 1, 1, 0);
}

TEST(DynamicsGeometry, SpheresOverlapApartAndCoincident)
{
    Geometry a = Make(Geometry::SPHERE, {0, 0, 0}, {1, 1, 1});
    Geometry b = Make(Geometry::SPHERE, {1.5f, 0, 0}, {1, 1, 1});
    // The third argument receives the results and may be one of the pair. It also sets the
    // direction of the normal, which points towards whichever shape is given there.
    ASSERT_TRUE(Geometry::FindIntersection(&a, &b, &a));
    ExpectVec(a.mCollision_normal, -1, 0, 0);  // towards a
    // Distance 1.5 minus the radii 1 + 1 gives -0.5.
    EXPECT_NEAR(a.mOverlap, -0.5f, 1e-5f);
    EXPECT_EQ(a.mPenetratesOther, 1);
    ASSERT_TRUE(Geometry::FindIntersection(&a, &b, &b));
    ExpectVec(b.mCollision_normal, 1, 0, 0);  // towards b
    EXPECT_EQ(b.mPenetratesOther, 0);

    Geometry far = Make(Geometry::SPHERE, {2.5f, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(Geometry::FindIntersection(&a, &far, &a));

    // With equal centres no direction can be taken from the positions, so a fixed downward normal
    // is used. The depth is then the first sphere's radius, 1, and not the sum of the radii, 1.5.
    Geometry same = Make(Geometry::SPHERE, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(Geometry::FindIntersection(&a, &same, &a));
    ExpectVec(a.mCollision_normal, 0, -1, 0);
    ExpectVec(a.mCollision_point, 0, 1, 0);  // top of the first sphere
    EXPECT_FLOAT_EQ(a.mOverlap, -1.0f);
}

TEST(DynamicsGeometry, RestingSphereOnABoxFace)
{
    Geometry box = Make(Geometry::BOX, {0, 0, 0}, {2, 1, 2});
    Geometry ball = Make(Geometry::SPHERE, {0.5f, 1.4f, 0}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(Geometry::FindIntersection(&ball, &box, &ball));
    ExpectVec(ball.mCollision_normal, 0, 1, 0);
    ExpectVec(ball.mCollision_point, 0.5f, 1.0f, 0);
    // The ball's lowest point is 1.4 - 0.5 = 0.9, which is 0.1 below the face at y = 1; the
    // contact point lies on the face, not on the ball.
    EXPECT_NEAR(ball.mOverlap, -0.1f, 1e-5f);
    EXPECT_EQ(ball.mPenetratesOther, 0);
    // The same pair with the box first, results in the box.
    ASSERT_TRUE(Geometry::FindIntersection(&box, &ball, &box));
    ExpectVec(box.mCollision_normal, 0, -1, 0);
    EXPECT_EQ(box.mPenetratesOther, 1);
    Geometry above = Make(Geometry::SPHERE, {0, 1.6f, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(Geometry::FindIntersection(&above, &box, &above));
}

TEST(DynamicsGeometry, FastSphereThroughAThinBoxIsCaughtOnTheFaceItCrossed)
{
    Geometry plate = Make(Geometry::BOX, {0, 0, 0}, {5, 0.1f, 5});
    // At all three ends the ball still touches the plate, but its centre is at or below the
    // middle; for -0.3 and -0.55 it is already out on the far side. Judged by end position alone,
    // the ball would be pushed out downwards.
    const float ends[] = {-0.05f, -0.3f, -0.55f};
    for (float y : ends) {
        SCOPED_TRACE(y);
        // Came down from y = 2 this tick.
        Geometry ball = Make(Geometry::SPHERE, {0.2f, y, 0.3f}, {0.5f, 0.5f, 0.5f}, {0, y - 2.0f, 0});
        ASSERT_TRUE(Geometry::FindIntersection(&ball, &plate, &ball));
        ExpectVec(ball.mCollision_normal, 0, 1, 0);
        // The depth is measured from the top face, where the ball came in: for y = -0.3 it is 0.1
        // + 0.3 + 0.5 = 0.9, enough to bring it back above the plate.
        EXPECT_NEAR(ball.mOverlap, -(0.1f - y + 0.5f), 1e-5f);
        ExpectVec(ball.mCollision_point, 0.2f, 0.1f, 0.3f);
    }
}

TEST(DynamicsGeometry, MovingSphereIsBackedUpItsPathAtAnEdge)
{
    // A sphere crossing the top edge of a box, corner-first, during the tick.
    Geometry box = Make(Geometry::BOX, {0, 0, 0}, {1, 1, 1});
    // The centre goes from x = 2.2 to 1.2 at y = 1.2, and ends about 0.28 from the edge at (1, 1),
    // well within the radius 0.5.
    Geometry ball = Make(Geometry::SPHERE, {1.2f, 1.2f, 0}, {0.5f, 0.5f, 0.5f}, {-1.0f, 0, 0});
    ASSERT_TRUE(Geometry::FindIntersection(&ball, &box, &ball));
    EXPECT_LT(ball.mOverlap, 0.0f);
    EXPECT_NEAR(std::sqrt(ball.mCollision_normal.x * ball.mCollision_normal.x +
                          ball.mCollision_normal.y * ball.mCollision_normal.y +
                          ball.mCollision_normal.z * ball.mCollision_normal.z),
                1.0f, 1e-4f);
    EXPECT_GT(ball.mCollision_normal.x, 0.0f);  // towards the sphere, which came from +x
}

TEST(DynamicsGeometry, BoxOnBoxFaceContact)
{
    Geometry ground = Make(Geometry::BOX, {0, 0, 0}, {2, 1, 2});
    Geometry crate = Make(Geometry::BOX, {0, 1.4f, 0}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(Geometry::FindIntersection(&ground, &crate, &ground));
    ExpectVec(ground.mCollision_normal, 0, -1, 0);  // towards the ground box
    EXPECT_NEAR(ground.mOverlap, -0.1f, 1e-5f);
    // For two boxes the contact is the penetrating vertex, at the crate's underside 1.4 - 0.5 =
    // 0.9, and not a point on the ground's face at 1.
    EXPECT_NEAR(ground.mCollision_point.y, 0.9f, 1e-5f);
    EXPECT_EQ(ground.mPenetratesOther, 0);
    ASSERT_TRUE(Geometry::FindIntersection(&ground, &crate, &crate));
    ExpectVec(crate.mCollision_normal, 0, 1, 0);
    EXPECT_EQ(crate.mPenetratesOther, 1);

    Geometry apart = Make(Geometry::BOX, {0, 1.6f, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(Geometry::FindIntersection(&ground, &apart, &ground));
}

TEST(DynamicsGeometry, BoxVertexOffTheFaceIsClippedToIt)
{
    // A crate overhanging the ground box's +x edge: its deepest vertex lies
    // off the top face, so the contact moves along its edge onto the face.
    Geometry ground = Make(Geometry::BOX, {0, 0, 0}, {1, 1, 1});
    Geometry crate = Make(Geometry::BOX, {1.3f, 1.4f, 0}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(Geometry::FindIntersection(&ground, &crate, &ground));
    ExpectVec(ground.mCollision_normal, 0, -1, 0);
    // The crate reaches from x = 0.8 to 1.8, so its vertex at 1.8 is pulled back to the ground's
    // edge at x = 1, while y stays at the vertex's depth of 0.9.
    ExpectVec(ground.mCollision_point, 1.0f, 0.9f, 0.5f);
    EXPECT_NEAR(ground.mOverlap, -0.1f, 1e-5f);
}

TEST(DynamicsGeometry, PlaneIntersectAndRayExitSphere)
{
    Vector3 out{};
    const Vector3 up{0, 1, 0};
    ASSERT_TRUE(Dynamics::Collision::PlaneIntersect({0, -1, 0}, {0, 3, 0}, {0, 0.5f, 0}, up, out));
    ExpectVec(out, 0, 0.5f, 0);
    // Parallel (|n.d| <= 1e-6) and short segments give false.
    EXPECT_FALSE(Dynamics::Collision::PlaneIntersect({0, 0, 0}, {5, 0.0000005f, 0}, {0, 0, 0}, up, out));
    // The segment starts at y = 1 and runs upwards, away from the plane at 0.5, so it never meets
    // it.
    EXPECT_FALSE(Dynamics::Collision::PlaneIntersect({0, 1, 0}, {0, 2, 0}, {0, 0.5f, 0}, up, out));

    EXPECT_FLOAT_EQ(Dynamics::Collision::RayExitSphere({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2.0f), 2.0f);
    // From x = -1 the ray leaves the sphere at x = 2, a distance of 3.
    EXPECT_FLOAT_EQ(Dynamics::Collision::RayExitSphere({-1, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2.0f), 3.0f);
    // A start outside the sphere gives 0, even though this ray would enter it and leave at
    // distance 7.
    EXPECT_FLOAT_EQ(Dynamics::Collision::RayExitSphere({5, 0, 0}, {-1, 0, 0}, {0, 0, 0}, 2.0f), 0.0f);
}

}  // namespace
