// Colliders: sharing, the regions they gather and when they gather again.
#include <vector>

#include "world/FlatGround.h"
#include "world/WCollider.h"

namespace {

constexpr unsigned int kAll = WCollider::kGather_All;

// Create returns the live collider for a non-zero id and adds a reference, while id 0 makes a new
// collider on each call. Every Create here is therefore paired with one Destroy, and only the last
// Destroy for id 77 removes it from lookup.
TEST(WCollider, SharedByNonZeroIdAndCountedByReference)
{
    WCollider* a = WCollider::Create(77, WCollider::kColliderShape_Cylinder, kAll, 0);
    WCollider* b = WCollider::Create(77, WCollider::kColliderShape_Cylinder, kAll, 0);
    WCollider* c = WCollider::Create(0, WCollider::kColliderShape_Sphere, kAll, 0x80);
    WCollider* d = WCollider::Create(0, WCollider::kColliderShape_Sphere, kAll, 0x80);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->fRefCount, 2u);
    EXPECT_NE(c, d);  // world id 0 is never shared
    EXPECT_EQ(WCollider::Get(77), a);
    EXPECT_EQ(WCollider::Get(0), nullptr);
    EXPECT_EQ(c->fExclusionFlags, 0x80u);
    // Nothing has been gathered for it yet, so it holds no valid region.
    EXPECT_FALSE(c->Validate());
    // A repeated id must ask for the same type mask as the live collider. The death test runs in a
    // child process, so the count of 77 stays at 2 here and the two destroys below still balance.
    EXPECT_DEATH(WCollider::Create(77, WCollider::kColliderShape_Cylinder, WCollider::kGather_Objects, 0),
                 "typeCheckMask == col->fTypeMask");
    WCollider::Destroy(b);
    EXPECT_EQ(WCollider::Get(77), a);  // the first destroy keeps it
    WCollider::Destroy(a);
    EXPECT_EQ(WCollider::Get(77), nullptr);
    WCollider::Destroy(c);
    WCollider::Destroy(d);
    // A destroy without a reference to drop.
    EXPECT_DEATH(
        {
            WCollider* e = WCollider::Create(0, WCollider::kColliderShape_Cylinder, kAll, 0);
            e->fRefCount = 0;
            WCollider::Destroy(e);
        },
        "fRefCount < 16");
}

TEST(WCollider, NoneIsMadeWhileOneHundredLive)
{
    // Id 0 is what lets this loop end: each call adds a table entry, whereas a repeated non-zero
    // id would share one and the size would stop growing.
    std::vector<WCollider*> made;
    while (WCollider::_mTable.size() < WCollider::kMaxColliders)
        made.push_back(WCollider::Create(0, WCollider::kColliderShape_Cylinder, kAll, 0));
    EXPECT_EQ(WCollider::Create(0, WCollider::kColliderShape_Cylinder, kAll, 0), nullptr);
    // A non-zero id is refused as well, because no live collider has id 9 to share, and the failed
    // call leaves no entry behind.
    EXPECT_EQ(WCollider::Create(9, WCollider::kColliderShape_Cylinder, kAll, 0), nullptr);
    EXPECT_EQ(WCollider::Get(9), nullptr);
    // The table outlives the test, so the places must be given back or later tests would get null
    // from Create.
    for (WCollider* c : made) WCollider::Destroy(c);
}

// Gives each test its own unshared collider holding one reference. A FlatGround local to a test
// body is gone before TearDown destroys the collider.
class WColliderWorldTest : public ::testing::Test {
protected:
    void SetUp() override { mCol = WCollider::Create(0, WCollider::kColliderShape_Cylinder, kAll, 0); }
    void TearDown() override { WCollider::Destroy(mCol); }
    WCollider* mCol = nullptr;
};

TEST_F(WColliderWorldTest, WithoutAWorldNothingIsGathered)
{
    mCol->Refresh({0.0f, 0.0f, 0.0f}, 5.0f, true);
    EXPECT_TRUE(mCol->IsEmpty());
    EXPECT_FALSE(mCol->Validate());
}

TEST_F(WColliderWorldTest, InsideItsRegionOnlyObjectsAreGatheredAgain)
{
    // Refresh gathers nothing without a world, so the ground must exist before the first call.
    const FlatGround ground;
    mCol->Refresh({1.0f, 0.0f, 1.0f}, 5.0f, false);
    ASSERT_TRUE(mCol->Validate());
    EXPECT_FALSE(mCol->IsEmpty());
    // Without prediction the region is the requested radius times 1.1: 5 x 1.1 = 5.5.
    EXPECT_FLOAT_EQ(mCol->fRadius, 5.5f);
    ASSERT_FALSE(mCol->fTriList.empty());
    const WCollisionTriBlock* block = mCol->fTriList[0];

    EXPECT_EQ(mCol->GetUpdateMask({1.0f, 0.0f, 1.0f}, 5.0f), WCollider::kGather_Objects);
    mCol->Refresh({1.0f, 0.0f, 1.0f}, 5.0f, false);
    EXPECT_EQ(mCol->fTriList[0], block);  // the triangles were kept
    EXPECT_EQ(mCol->fInstanceCacheList.size(), 1u);

    // A larger radius, or a point past the margin, gathers everything.
    EXPECT_EQ(mCol->GetUpdateMask({1.0f, 0.0f, 1.0f}, 6.0f), kAll);
    // The point is 0.4 m from the centre and 0.4 + 5 = 5.4 lies within 5.5. At 0.5 m the sum
    // equals 5.5, which already counts as outside.
    EXPECT_EQ(mCol->GetUpdateMask({1.4f, 0.0f, 1.0f}, 5.0f), WCollider::kGather_Objects);
    EXPECT_EQ(mCol->GetUpdateMask({1.5f, 0.0f, 1.0f}, 5.0f), kAll);  // exactly on the margin
    mCol->Refresh({1.0f, 0.0f, 1.0f}, 6.0f, false);
    EXPECT_FLOAT_EQ(mCol->fRadius, 6.6f);
    EXPECT_FLOAT_EQ(mCol->fRequestedRadius, 6.0f);

    mCol->Clear();
    EXPECT_TRUE(mCol->IsEmpty());
    EXPECT_FALSE(mCol->Validate());
}

TEST_F(WColliderWorldTest, MotionPredictsTheRegionUnlessItJumpsOrRunsTooFast)
{
    const FlatGround ground;
    mCol->Refresh({0.0f, 0.0f, 0.0f}, 4.0f, true);  // the first: no prediction
    EXPECT_FLOAT_EQ(mCol->fRadius, 4.4f);

    // One metre a step: a region three steps ahead, three metres larger.
    mCol->Refresh({1.0f, 0.0f, 0.0f}, 4.0f, true);
    // The step is 1 m, so the centre is 1 + 3 x 1 = 4 and the radius 4.4 + 3 x 1 = 7.4. The next
    // point, x = 2, is 2 m from that centre, and 2 + 4 = 6 still fits.
    EXPECT_FLOAT_EQ(mCol->fPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(mCol->fRadius, 7.4f);
    EXPECT_EQ(mCol->GetUpdateMask({2.0f, 0.0f, 0.0f}, 4.0f), WCollider::kGather_Objects);

    // A jump of more than 5 m: 1.1 r at the new place.
    mCol->Refresh({20.0f, 0.0f, 0.0f}, 4.0f, true);
    EXPECT_FLOAT_EQ(mCol->fPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(mCol->fRadius, 4.4f);

    // Predicted past 20 m: exactly r, which never holds, so every call gathers again.
    mCol->Refresh({24.8f, 0.0f, 0.0f}, 6.0f, true);  // 6.6 + 3 x 4.8 = 21
    // The 4.8 m step is under the jump limit, so prediction applies and its 21 m exceeds the cap.
    // With radius 6 even the region's own centre fails, since 0 + 6 is not less than 6.
    EXPECT_FLOAT_EQ(mCol->fRadius, 6.0f);
    EXPECT_EQ(mCol->GetUpdateMask({24.8f, 0.0f, 0.0f}, 6.0f), kAll);

    UMath::Vector3 pos;
    float r = 0.0f;
    WCollider::CalcNewRegionSizeFromRequested(false, {1, 2, 3}, 10.0f, {0, 0, 0}, 0.0f, {0, 0, 0}, pos, r);
    EXPECT_FLOAT_EQ(r, 11.0f);
    EXPECT_FLOAT_EQ(pos.z, 3.0f);
}

TEST_F(WColliderWorldTest, AMovingObjectWithinReachClearsTheRegion)
{
    const FlatGround ground;
    WCollider* other = WCollider::Create(0, WCollider::kColliderShape_Cylinder, kAll, 0);
    mCol->Refresh({0.0f, 0.0f, 0.0f}, 5.0f, false);   // region 5.5 around the origin
    other->Refresh({50.0f, 0.0f, 0.0f}, 5.0f, false);
    // The fourth component is the object's radius: 4.6 + 5.5 = 10.1 exceeds the 10 m to the first
    // collider, while the other is 40 m away and keeps its region.
    WCollider::InvalidateIntersectingColliders({10.0f, 0.0f, 0.0f, 4.6f});  // 10.1 reach
    EXPECT_FALSE(mCol->Validate());
    EXPECT_TRUE(mCol->IsEmpty());
    EXPECT_TRUE(other->Validate());
    WCollider::InvalidateAllCachedData();
    EXPECT_FALSE(other->Validate());
    WCollider::Destroy(other);
}

}  // namespace
