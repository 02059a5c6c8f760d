// Joints: making, replacing and releasing them, the fulcrum shared by mass,
// the velocity match at the joint, the turn limits of each constraint type,
// and joints made from collision bounds between full bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/umath/VU0.h"
#include "physics/Articulation.h"
#include "physics/ArticulationMath.h"
#include "physics/CollisionGeometry.h"
#include "physics/dynamics/DynamicsVector.h"
#include "support/DynamicsBody.h"
#include "support/RigidBodySetup.h"

namespace {

using namespace Dynamics::Articulation;
using namespace Dynamics::Vec;

using Body = DynamicsBody;

int CountJoints()
{
    int n = 0;
    for (Joint* j = JoinList.GetHead(); j != JoinList.EndOfList(); j = j->GetNext()) ++n;
    return n;
}

int CountConstraints(Joint& joint)
{
    int n = 0;
    for (Constraint* c = joint.mConstraints.GetHead(); c != joint.mConstraints.EndOfList(); c = c->GetNext()) ++n;
    return n;
}

UMath::Vector3 World(const Body& b, const UMath::Vector3& arm) { return Add(ToWorld(arm, b.GetRotation()), b.mPosition); }

void ExpectNear(const UMath::Vector3& a, const UMath::Vector3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ArticulationTest : public ::testing::Test {
protected:
    void TearDown() override { JoinList.DeleteAllElements(); }
};

TEST_F(ArticulationTest, NewJointForABodyReplacesItsOldOneAndReleaseRemovesIt)
{
    Body a(1.0f), b(1.0f), c(1.0f), d(1.0f);
    const HJOINT first = Create(&a, {0.0f, 0.0f, 0.0f}, &b, {0.0f, 0.0f, 0.0f}, 0);
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(IsJoined(&a, &b));
    const HJOINT second = Create(&c, {0.0f, 0.0f, 0.0f}, &a, {0.0f, 0.0f, 0.0f}, 0);
    EXPECT_EQ(second, first + 4);
    EXPECT_FALSE(IsJoined(&b));
    EXPECT_TRUE(IsJoined(&a, &c));
    EXPECT_EQ(CountJoints(), 1);
    Create(&b, {0.0f, 0.0f, 0.0f}, &d, {0.0f, 0.0f, 0.0f}, 0);
    EXPECT_EQ(CountJoints(), 2);

    // Constraints go with their joint; an unknown handle takes none.
    Constrain(second, &a, UMath::Matrix4::kIdentity, 10.0f, 10.0f, {0.0f, 0.0f, 1.0f}, PRISMATIC);
    Constrain(second + 100, &a, UMath::Matrix4::kIdentity, 10.0f, 10.0f, {0.0f, 0.0f, 1.0f}, PRISMATIC);
    Joint* joint = JoinList.GetHead();
    ASSERT_EQ(joint->mHandle, second);
    EXPECT_EQ(CountConstraints(*joint), 1);
    EXPECT_EQ(CountConstraints(*joint->GetNext()), 0);
    // a is the male of this joint, so its constraint has the levers the other way round.
    EXPECT_EQ(joint->mConstraints.GetHead()->mFemale.mEntity, &a);
    EXPECT_EQ(&joint->mConstraints.GetHead()->mMale, &joint->mFemale);

    Release(&a);
    EXPECT_FALSE(IsJoined(&c));
    EXPECT_TRUE(IsJoined(&b, &d));
    Release(&d);
    EXPECT_EQ(CountJoints(), 0);
}

TEST_F(ArticulationTest, FulcrumSitsByMassAndBothLeverPointsMeetThere)
{
    // Tractor (female) at the origin with its fifth wheel 2 m behind; trailer
    // (male) with its kingpin 5 m ahead, 1 m behind and 0.5 m beside the wheel.
    const UMath::Vector3 wheel{0.0f, 0.0f, -2.0f}, kingpin{0.0f, 0.0f, 5.0f};
    struct Case {
        unsigned int flags;
        float share;  // of the way from the tractor's point to the trailer's
    } cases[] = {{0u, 0.75f}, {0x1u, 1.0f}, {0x2u, 0.0f}, {0x3u, -1.0f}};
    for (const Case& c : cases) {
        Body tractor(2000.0f), trailer(6000.0f, {0.5f, 0.0f, -8.0f});
        const UMath::Vector3 pf = World(tractor, wheel), pm = World(trailer, kingpin);
        Create(&tractor, wheel, &trailer, kingpin, c.flags);
        Resolve();
        if (c.share < 0.0f) {
            // Both held: nothing moves.
            ExpectNear(tractor.mPosition, {0.0f, 0.0f, 0.0f}, 0.0f);
            ExpectNear(trailer.mPosition, {0.5f, 0.0f, -8.0f}, 0.0f);
            continue;
        }
        const UMath::Vector3 f = Add(pf, Scale(Sub(pm, pf), c.share));
        ExpectNear(World(tractor, wheel), f, 1e-4f);
        ExpectNear(World(trailer, kingpin), f, 1e-4f);
        // A free side turns to point its arm at the fulcrum; a held one keeps its pose.
        if (c.flags & 0x2) {
            EXPECT_EQ(tractor.mOrientation.w, 1.0f);
        }
        if (c.flags & 0x1) {
            EXPECT_EQ(trailer.mOrientation.w, 1.0f);
        }
        if (c.flags == 0) {
            EXPECT_LT(trailer.mOrientation.w, 1.0f);
        }
    }
}

TEST_F(ArticulationTest, JointMatchesTheVelocitiesOfBothPointsAndKeepsMomentum)
{
    Body tractor(2000.0f), trailer(6000.0f);
    trailer.mLinearVel = {0.0f, 0.0f, 4.0f};
    Create(&tractor, {0.0f, 0.0f, 0.0f}, &trailer, {0.0f, 0.0f, 0.0f}, 0);
    Resolve();
    EXPECT_NEAR(tractor.mLinearVel.z, trailer.mLinearVel.z, 1e-3f);
    EXPECT_NEAR(2000.0f * tractor.mLinearVel.z + 6000.0f * trailer.mLinearVel.z, 6000.0f * 4.0f, 1.0f);

    // Held at the joint, the free side alone is stopped there.
    Body post(1.0f), swinging(100.0f);
    swinging.mLinearVel = {3.0f, 0.0f, 0.0f};
    Create(&post, {0.0f, 0.0f, 0.0f}, &swinging, {0.0f, 0.0f, 0.0f}, 0x2);
    Resolve();
    EXPECT_NEAR(swinging.mLinearVel.x, 0.0f, 1e-3f);
    EXPECT_EQ(post.mLinearVel.x, 0.0f);
}

// The male's post swings about the female frame's y axis; the female is held.
float PostYaw(const Body& male, const UMath::Vector3& post)
{
    const UMath::Vector3 d = ToWorld(post, male.GetRotation());
    return VU0_Atan2(d.x, d.z);
}

TEST_F(ArticulationTest, YawAtALimitStaysAndBeyondItIsTurnedBack)
{
    struct Case {
        UMath::Vector3 post;
        float yaw;  // turns, after the step
    } cases[] = {
        {{1.0f, 0.0f, 1.0f}, 0.125f},     // exactly at the inner limit
        {{2.0f, 0.0f, 1.0f}, 0.125f},     // beyond it
        {{-1.0f, 0.0f, 1.0f}, -0.125f},   // exactly at the outer limit
        {{-3.0f, 0.0f, 1.0f}, -0.125f},   // beyond it
        {{0.3f, 0.0f, 1.0f}, -1.0f},      // inside: unchanged
    };
    for (const Case& c : cases) {
        Body tractor(2000.0f), trailer(6000.0f);
        trailer.mAngularVel = {0.0f, 1.0f, 0.0f};
        const HJOINT h = Create(&tractor, {0.0f, 0.0f, 0.0f}, &trailer, {0.0f, 0.0f, 0.0f}, 0x2);
        Constrain(h, &tractor, UMath::Matrix4::kIdentity, 45.0f, 45.0f, c.post, PRISMATIC);
        const float before = PostYaw(trailer, c.post);
        Resolve();
        if (c.post.x == 1.0f || c.post.x == -1.0f) {
            EXPECT_EQ(before, c.yaw) << c.post.x;
        }
        if (c.yaw == -1.0f || before == c.yaw) {
            EXPECT_EQ(trailer.mOrientation.w, 1.0f) << c.post.x;
            EXPECT_EQ(trailer.mAngularVel.y, 1.0f) << c.post.x;
        } else {
            EXPECT_NEAR(PostYaw(trailer, c.post), c.yaw, 2.0f / 65536.0f) << c.post.x;
            // Spin that would carry it further out is stopped; spin back in is kept.
            EXPECT_EQ(trailer.mAngularVel.y, c.yaw > 0.0f ? 0.0f : 1.0f) << c.post.x;
        }
        JoinList.DeleteAllElements();
    }
}

TEST_F(ArticulationTest, FreeBodiesShareTheTurnBackByMass)
{
    Body tractor(2000.0f), trailer(6000.0f);
    const UMath::Vector3 post{2.0f, 0.0f, 1.0f};
    const HJOINT h = Create(&tractor, {0.0f, 0.0f, 0.0f}, &trailer, {0.0f, 0.0f, 0.0f}, 0);
    Constrain(h, &tractor, UMath::Matrix4::kIdentity, 45.0f, 45.0f, post, PRISMATIC);
    const float excess = PostYaw(trailer, post) - 0.125f;
    Resolve();
    // The tractor, a quarter of the mass, turns three quarters of the way.
    UMath::Vector3 forward;
    VU0_ExtractZAxis3FromQuat(tractor.mOrientation, forward);
    EXPECT_NEAR(VU0_Atan2(forward.x, forward.z), 0.75f * excess, 2.0f / 65536.0f);
    VU0_ExtractZAxis3FromQuat(trailer.mOrientation, forward);
    EXPECT_NEAR(VU0_Atan2(forward.x, forward.z), -0.25f * excess, 2.0f / 65536.0f);
}

TEST_F(ArticulationTest, ConstraintTypesFollowThePostDifferentlyBeforeMeasuring)
{
    // The post leans 45 degrees up; its yaw is 26.6 degrees in the plain
    // frame, 19.5 once the frame follows it about x, and more once it also
    // follows about z. The limit is 22.5 degrees.
    const UMath::Vector3 post{0.5f, 1.0f, 1.0f};
    struct Case {
        eConstraint type;
        bool corrected;
    } cases[] = {{PRISMATIC, true}, {HYPERBOLIC, false}, {CONICAL, true}};
    for (const Case& c : cases) {
        Body tractor(2000.0f), trailer(6000.0f);
        const HJOINT h = Create(&tractor, {0.0f, 0.0f, 0.0f}, &trailer, {0.0f, 0.0f, 0.0f}, 0x2);
        Constrain(h, &tractor, UMath::Matrix4::kIdentity, 22.5f, 22.5f, post, c.type);
        Resolve();
        EXPECT_EQ(trailer.mOrientation.w != 1.0f, c.corrected) << c.type;
        JoinList.DeleteAllElements();
    }
}

TEST_F(ArticulationTest, DisabledConstraintDoesNothing)
{
    Body tractor(2000.0f), trailer(6000.0f);
    const HJOINT h = Create(&tractor, {0.0f, 0.0f, 0.0f}, &trailer, {0.0f, 0.0f, 0.0f}, 0x2);
    Constrain(h, &tractor, UMath::Matrix4::kIdentity, 10.0f, 10.0f, {1.0f, 0.0f, 0.0f}, PRISMATIC);
    JoinList.GetHead()->mConstraints.GetHead()->mEnabled = false;
    Resolve();
    EXPECT_EQ(trailer.mOrientation.w, 1.0f);
}

// Full bodies joined through their bounds.
class ArticulationBodiesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mScene.Loaded()); }
    void TearDown() override
    {
        for (RigidBody* b : mBodies) Behavior::Destroy(b);
        mBodies.clear();
        EXPECT_TRUE(JoinList.IsEmpty());
    }
    RigidBody* Make(const RigidBodyScene::Bounds& bounds, const UMath::Vector3& pos)
    {
        RigidBodyScene::Box box;
        box.pos = pos;
        box.geoms = bounds.Root();
        RigidBody* b = box.Make();
        if (b != nullptr) mBodies.push_back(b);
        return b;
    }
    RigidBodyScene::Setup mScene;
    std::vector<RigidBody*> mBodies;
};

TEST_F(ArticulationBodiesTest, BoundsGiveTheJointPointsAndALimitAndDestructionReleases)
{
    using namespace CollisionGeometry;
    const RigidBodyScene::Bounds tractorBounds(
        RigidBodyScene::Hitch("tractor", kBounds_JointFirstBody, {0.0f, 0.5f, -2.0f}, kBounds_JointConical, {0.5f, 0.5f, 0.1f}));
    const RigidBodyScene::Bounds trailerBounds(
        RigidBodyScene::Hitch("trailer", kBounds_JointSecondBody, {0.0f, 0.4f, 4.0f}, kBounds_JointPartner, {0.1f, 1.0f, 0.1f}));
    const RigidBodyScene::Bounds wrongBounds(
        RigidBodyScene::Hitch("wrong", kBounds_JointSecondBody, {0.0f, 0.4f, 4.0f}, kBounds_JointPartner, {0.1f, 1.0f, 0.1f}));
    ASSERT_NE(tractorBounds.Root(), nullptr);
    RigidBody* tractor = Make(tractorBounds, {0.0f, RigidBodyScene::kHeight, 0.0f});
    RigidBody* trailer = Make(trailerBounds, {0.0f, RigidBodyScene::kHeight, -6.0f});
    RigidBody* wrong = Make(wrongBounds, {20.0f, RigidBodyScene::kHeight, 0.0f});

    // The tractor's node must be a first-body node, the trailer's a second-body one.
    EXPECT_EQ(CreateJoint(wrong, UCrc32("5THWHEEL"), tractor, UCrc32("5THWHEEL"), nullptr, nullptr, 0), 0u);
    EXPECT_EQ(CreateJoint(tractor, UCrc32("KINGPIN"), trailer, UCrc32("5THWHEEL"), nullptr, nullptr, 0), 0u);
    EXPECT_TRUE(JoinList.IsEmpty());

    UMath::Vector3 pa, pb;
    const unsigned int h = CreateJoint(tractor, UCrc32("5THWHEEL"), trailer, UCrc32("5THWHEEL"), &pa, &pb, 0);
    ASSERT_NE(h, 0u);
    ExpectNear(pa, {0.0f, 0.5f, -2.0f}, 1e-3f);
    ExpectNear(pb, {0.0f, 0.4f, 4.0f}, 1e-3f);
    Joint* joint = JoinList.GetHead();
    ASSERT_EQ(CountConstraints(*joint), 1);
    const Constraint& limit = *joint->mConstraints.GetHead();
    EXPECT_EQ(limit.mType, CONICAL);
    // atan2(0.5, 2 x 0.5) of a turn, and the post twice the partner's y half extent up its y axis.
    EXPECT_NEAR(limit.mInnerA * 360.0f, 26.565f, 0.01f);
    EXPECT_FLOAT_EQ(limit.mOuterA, limit.mInnerA);
    ExpectNear(limit.mPost, {0.0f, 2.0f, 0.0f}, 1e-3f);
    EXPECT_EQ(limit.mFemale.mEntity, static_cast<Dynamics::IEntity*>(tractor));

    // The rigid-body step ends by resolving the joint: the two points meet.
    RigidBody::Update(1.0f / 60.0f);
    UMath::Vector3 wa = pa, wb = pb;
    tractor->ConvertLocalToWorld(wa, true);
    trailer->ConvertLocalToWorld(wb, true);
    ExpectNear(wa, wb, 1e-3f);

    Behavior::Destroy(trailer);
    mBodies.erase(mBodies.begin() + 1);
    EXPECT_TRUE(JoinList.IsEmpty());
}

}  // namespace
