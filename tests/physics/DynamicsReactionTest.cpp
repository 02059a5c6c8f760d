// Inertia, friction and the iterative impulse exchange of the collision maths.
#include <gtest/gtest.h>

#include "physics/dynamics/DynamicsInertia.h"
#include "physics/dynamics/DynamicsMoment.h"

namespace {

using namespace Dynamics;
using namespace Dynamics::Collision;

Moment Ball(float mass, UMath::Vector3 position, UMath::Vector3 velocity)
{
    const Inertia::Tensor inertia(0.4f * mass, 0.4f * mass, 0.4f * mass);
    return Moment(UMath::Matrix4::kIdentity, mass, inertia, UMath::Vector3{0, 0, 0}, velocity, UMath::Vector3{0, 0, 0},
                  position);
}

// Contact at the origin; the normal points from B (at +x) towards A (at -x).
Plane HeadOnPlane(float us = 0.0f, float uk = 0.0f)
{
    Plane plane;
    plane.point = UVector3(0, 0, 0);
    plane.normal = UVector3(-1, 0, 0);
    plane.friction = Friction{uk, us};
    return plane;
}

TEST(DynamicsInertia, BoxAndParallelAxis)
{
    const Inertia::Tensor box = Inertia::Box(12.0f, 1.0f, 2.0f, 3.0f);
    EXPECT_NEAR(box.x, 13.0f, 1e-4f);  // (12/12)(4 + 9)
    EXPECT_NEAR(box.y, 10.0f, 1e-4f);  // 1 + 9
    EXPECT_NEAR(box.z, 5.0f, 1e-4f);   // 1 + 4
    const Inertia::Tensor offset = Inertia::ParallelAxis(2.0f, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(offset.x, 26.0f);
    EXPECT_FLOAT_EQ(offset.y, 20.0f);
    EXPECT_FLOAT_EQ(offset.z, 10.0f);
}

TEST(DynamicsInertia, InverseWorldTensorRotatesAndKeepsTinyMoments)
{
    // Body x along world z, body z along world -x.
    const UMath::Matrix4 r{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}};
    UMath::Matrix4 out;
    Inertia::Tensor(2.0f, 4.0f, 1e-7f).GetInverseWorldTensor(r, out);
    EXPECT_FLOAT_EQ(out.v2.z, 0.5f);   // world z is body x
    EXPECT_FLOAT_EQ(out.v1.y, 0.25f);
    EXPECT_FLOAT_EQ(out.v0.x, 1e-7f);  // not inverted
    EXPECT_FLOAT_EQ(out.v0.z, 0.0f);
}

TEST(DynamicsFriction, StaticWithinTheLimitDynamicBeyond)
{
    const Friction friction{0.6f, 0.8f};
    const UMath::Vector3 up{0, 1, 0};
    UMath::Vector3 out;
    // Normal momentum 100; tangential 70 % of it is cancelled whole.
    EXPECT_EQ(friction.GetForce(UMath::Vector3{70, -100, 0}, -100.0f, up, out), Static);
    EXPECT_NEAR(out.x, -70.0f, 1e-3f);
    EXPECT_NEAR(out.y, 0.0f, 1e-4f);
    // At 90 % it is reduced by 60 % of the normal momentum.
    EXPECT_EQ(friction.GetForce(UMath::Vector3{0, -100, 90}, -100.0f, up, out), Dynamic);
    EXPECT_NEAR(out.z, -60.0f, 1e-3f);
    // No sliding: static with nothing to cancel; separating: none.
    EXPECT_EQ(friction.GetForce(UMath::Vector3{0, -100, 0}, -100.0f, up, out), Static);
    EXPECT_EQ(friction.GetForce(UMath::Vector3{5, 10, 0}, 10.0f, up, out), None);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
}

TEST(DynamicsReaction, HeadOnSpheresMeetWithElasticityZeroAndSwapWithOne)
{
    struct Case {
        float elasticity;
        float expectA, expectB;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -10.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elasticity);
        Moment a = Ball(1000.0f, UMath::Vector3{-1, 0, 0}, UMath::Vector3{10, 0, 0});
        Moment b = Ball(1000.0f, UMath::Vector3{1, 0, 0}, UMath::Vector3{-10, 0, 0});
        a.mElasticity = b.mElasticity = c.elasticity;
        ASSERT_TRUE(a.React(b, HeadOnPlane(), 32));
        EXPECT_NEAR(a.mLinearVelocity.x, c.expectA, 1e-3f);
        EXPECT_NEAR(b.mLinearVelocity.x, c.expectB, 1e-3f);
        EXPECT_NEAR(a.mAngularVelocity.y, 0.0f, 1e-6f);
        // First-iteration record: closing at 20 m/s along the normal.
        EXPECT_FLOAT_EQ(a.mClosingVelocity.x, 20.0f);
        EXPECT_FLOAT_EQ(b.mClosingVelocity.x, -20.0f);
        // The normal impulse, along the normal for A and against it for B.
        EXPECT_NEAR(a.mForce.x, -10000.0f, 1.0f);
        EXPECT_NEAR(b.mForce.x, 10000.0f, 1.0f);
    }
}

TEST(DynamicsReaction, RestingOrSeparatingContactGivesNoReaction)
{
    const UMath::Vector3 velocities[] = {{0, 0, 0}, {-3, 0, 0}};
    for (const UMath::Vector3& v : velocities) {
        Moment a = Ball(1000.0f, UMath::Vector3{-1, 0, 0}, v);
        Moment b = Ball(1000.0f, UMath::Vector3{1, 0, 0}, UMath::Vector3{0, 0, 0});
        EXPECT_FALSE(a.React(b, HeadOnPlane(), 32));
        EXPECT_FLOAT_EQ(a.mLinearVelocity.x, v.x);
        EXPECT_FLOAT_EQ(a.mForce.x, 0.0f);
        EXPECT_FLOAT_EQ(b.mForce.x, 0.0f);
        EXPECT_EQ(a.mFrictionState, None);
    }
}

TEST(DynamicsReaction, ImmobileBodyIsNotMovedUntilItsBrakingForceIsExceeded)
{
    struct Case {
        float braking;
        bool freed;
    } cases[] = {{0.0f, false}, {1.0e6f, false}, {1000.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.braking);
        Moment a = Ball(1000.0f, UMath::Vector3{-1, 0, 0}, UMath::Vector3{10, 0, 0});
        Moment b = Ball(1000.0f, UMath::Vector3{1, 0, 0}, UMath::Vector3{0, 0, 0});
        b.mImmobile = true;
        b.mBrakingForce = c.braking;
        ASSERT_TRUE(a.React(b, HeadOnPlane(), 32));
        if (c.freed) {
            EXPECT_FALSE(b.mImmobile);
            EXPECT_NEAR(a.mLinearVelocity.x, 5.0f, 1e-3f);
            EXPECT_NEAR(b.mLinearVelocity.x, 5.0f, 1e-3f);
        } else {
            // A stops against a wall; the wall stays where it is.
            EXPECT_TRUE(b.mImmobile);
            EXPECT_NEAR(a.mLinearVelocity.x, 0.0f, 1e-3f);
            EXPECT_FLOAT_EQ(b.mLinearVelocity.x, 0.0f);
        }
    }
}

TEST(DynamicsReaction, FixedPlaneStopsTheBodyAndFrictionSpinsIt)
{
    // A box sliding and falling onto the ground: contact point below its centre.
    Moment a(UMath::Matrix4::kIdentity, 100.0f, Inertia::Box(100.0f, 2, 2, 2), UMath::Vector3{0, 0, 0},
             UMath::Vector3{4, -5, 0}, UMath::Vector3{0, 0, 0}, UMath::Vector3{0, 1, 0});
    Plane ground;
    ground.point = UVector3(0, 0, 0);
    ground.normal = UVector3(0, 1, 0);
    ground.friction = Friction{0.5f, 0.6f};
    ASSERT_TRUE(a.React(ground, 32));
    EXPECT_NEAR(a.mLinearVelocity.y, 0.0f, 0.05f);
    EXPECT_LT(a.mLinearVelocity.x, 4.0f);         // slowed by friction
    EXPECT_LT(a.mAngularVelocity.z, 0.0f);        // and tipped forward about z
    EXPECT_EQ(a.mFrictionState, Dynamic);         // 0.6 * 500 < 400
    EXPECT_GT(a.mForce.y, 0.0f);

    // A plane with no usable normal gives no reaction.
    Plane broken = ground;
    broken.normal = UVector3(0, 0, 0);
    EXPECT_FALSE(a.React(broken, 32));
}

TEST(DynamicsReaction, JointCancelsTheRelativePointVelocity)
{
    Moment a = Ball(1000.0f, UMath::Vector3{-1, 0, 0}, UMath::Vector3{0, 0, 3});
    Moment b = Ball(1000.0f, UMath::Vector3{1, 0, 0}, UMath::Vector3{0, 0, -3});
    Collision::Joint joint{UVector3(0, 0, 0)};
    ASSERT_TRUE(a.React(b, joint, 32));
    // Point velocities at the fulcrum agree afterwards.
    const float pointA = a.mLinearVelocity.z - a.mAngularVelocity.y * 1.0f;   // w x r, r = (1, 0, 0)
    const float pointB = b.mLinearVelocity.z - b.mAngularVelocity.y * -1.0f;  // r = (-1, 0, 0)
    EXPECT_NEAR(pointA, pointB, 1e-3f);

    Moment still = Ball(1.0f, UMath::Vector3{0, 0, 0}, UMath::Vector3{0, 0, 0});
    EXPECT_FALSE(still.React(joint, 32));
}

}  // namespace
