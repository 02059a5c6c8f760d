// Contacts of a box with walls made by the writers, gathered around the box
// as a collider gathers them: the 40 m square of ground centred on
// (20, 0, 20) with walls standing on it. And the boxes of world objects.
#include <vector>

#include "TrackChunkMemory.h"
#include "CollisionWorld.h"
#include "ContactRecorder.h"
#include "physics/dynamics/DynamicsGeometry.h"
#include "world/WCollisionMgr.h"

namespace {

using Info = WCollisionMgr::WorldCollisionInfo;
using Dynamics::Collision::Geometry;

using Recorder = ContactRecorder;

// In the instance's frame (centre at the origin): a wall across x = 20
// facing +x, and one across z = 25 facing -z, both 1 m under the ground to
// 5 m over it.
CollisionPackWriter::Barrier AcrossX(unsigned char flags = 0)
{
    return {{0.0f, -1.0f, -10.0f}, {0.0f, 5.0f, 10.0f}, 0, flags};
}
const CollisionPackWriter::Barrier kAcrossZ{{-10.0f, -1.0f, 5.0f}, {10.0f, 5.0f, 5.0f}};

class WCollisionWallContactTest : public CollisionWorldTest {
protected:
    void TearDown() override
    {
        mMemory.Unload();
        CollisionWorldTest::TearDown();
    }
    // Loads the walls and gathers them around a 2 x 1 x 2 box at centre.
    void Load(const std::vector<CollisionPackWriter::Barrier>& walls, const UMath::Vector3& centre)
    {
        CollisionWorld world;
        world.pack.articles[0].barriers = walls;
        mMemory.Load(world.Write());
        WCollisionMgr mgr(0, 3);
        WCollisionInstanceCacheList instances;
        mgr.GetInstanceList(instances, centre, 3.0f, true);
        mWalls.clear();
        mgr.GetBarrierList(mWalls, instances, centre, 3.0f);
        mBox.Set(UMath::Matrix4::kIdentity, centre, {1.0f, 0.5f, 1.0f}, Geometry::BOX, {0.0f, 0.0f, 0.0f});
    }
    TrackChunkMemory mMemory;
    WCollisionBarrierList mWalls;
    Geometry mBox;
};

// A box 5 cm into a wall from its front: one contact, out along the wall's
// normal by the depth, at the box's deepest corner moved out to the wall's
// face. From behind a one-sided wall is not met; a two-sided one is, unless
// facing is forced. Excluded walls and walls with no usable inverse length
// are passed over.
TEST_F(WCollisionWallContactTest, OneSidedWallsAreMetFromTheFrontOnly)
{
    struct Case {
        const char* name;
        float x;  // the box's centre
        unsigned char flags;
        bool forceFacing;
        unsigned int mask;
        float normalX;  // 0: no contact
    } cases[] = {
        {"front", 20.95f, 0, true, 0, 1.0f},
        {"front, two-sided", 20.95f, 0x10, false, 0, 1.0f},
        {"behind", 19.05f, 0, false, 0, 0.0f},
        {"behind, two-sided", 19.05f, 0x10, false, 0, -1.0f},
        {"behind, two-sided, facing forced", 19.05f, 0x10, true, 0, 0.0f},
        {"excluded", 20.95f, 0x40, true, 0x40, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({AcrossX(c.flags)}, {c.x, 2.0f, 20.0f});
        ASSERT_EQ(mWalls.size(), 1u);
        WCollisionMgr mgr(c.mask, 3);
        Recorder refuse;
        refuse.accept = false;
        EXPECT_EQ(mgr.Collide(&mBox, &mWalls, &refuse, nullptr, c.forceFacing), c.normalX != 0.0f);
        ASSERT_EQ(refuse.got.size(), c.normalX != 0.0f ? 1u : 0u);
        if (c.normalX != 0.0f) {
            const Info& info = refuse.got[0];
            EXPECT_EQ(info.fType, 2);
            EXPECT_EQ(info.fCInst, nullptr);
            EXPECT_FLOAT_EQ(info.fBle.fB.fPt0.x, 20.0f);  // the wall, in world space
            EXPECT_NEAR(info.fNormal.x, c.normalX, 1e-5f);
            EXPECT_NEAR(info.fNormal.w, 0.05f, 1e-4f);
            EXPECT_NEAR(info.fCollidePt.w, 0.05f, 1e-4f);
            // The corner the box has in the wall, moved out to its face.
            EXPECT_NEAR(refuse.points[0].x, 20.0f, 1e-4f);
            EXPECT_NEAR(refuse.points[0].y, 2.5f, 1e-4f);
            EXPECT_NEAR(refuse.points[0].z, 21.0f, 1e-4f);
        }
        mMemory.Unload();
    }

    // A wall too long for its inverse length is passed over.
    Load({AcrossX()}, {20.95f, 2.0f, 20.0f});
    ASSERT_EQ(mWalls.size(), 1u);
    WCollisionMgr mgr(0, 3);
    EXPECT_TRUE(mgr.Collide(&mBox, &mWalls, nullptr, nullptr, true));
    mWalls[0].fB.fInvLength = 1e-6f;
    EXPECT_FALSE(mgr.Collide(&mBox, &mWalls, nullptr, nullptr, true));
    WCollisionBarrierList none;
    EXPECT_FALSE(mgr.Collide(&mBox, &none, nullptr, nullptr, true));
    EXPECT_FALSE(mgr.Collide(&mBox, nullptr, nullptr, nullptr, true));
}

// A box in a corner, 4 cm into one wall and 5 cm into the other. A refusing
// handler hears both and the box stays; an accepting one moves it out of
// each; without a handler the first contact answers and nothing moves.
TEST_F(WCollisionWallContactTest, AcceptedContactsMoveTheBoxOutOfEachWall)
{
    const UMath::Vector3 centre{20.96f, 2.0f, 24.05f};
    Load({AcrossX(), kAcrossZ}, centre);
    ASSERT_EQ(mWalls.size(), 2u);
    WCollisionMgr mgr(0, 3);

    Recorder refuse;
    refuse.accept = false;
    ASSERT_TRUE(mgr.Collide(&mBox, &mWalls, &refuse, nullptr, true));
    ASSERT_EQ(refuse.got.size(), 2u);
    EXPECT_FLOAT_EQ(mBox.mPosition.x, centre.x);
    EXPECT_FLOAT_EQ(mBox.mPosition.z, centre.z);

    EXPECT_TRUE(mgr.Collide(&mBox, &mWalls, nullptr, nullptr, true));
    EXPECT_FLOAT_EQ(mBox.mPosition.x, centre.x);

    Recorder accept;
    ASSERT_TRUE(mgr.Collide(&mBox, &mWalls, &accept, nullptr, true));
    ASSERT_EQ(accept.got.size(), 2u);
    EXPECT_NEAR(mBox.mPosition.x, 21.0f, 1e-4f);
    EXPECT_NEAR(mBox.mPosition.z, 24.0f, 1e-4f);
    EXPECT_NEAR(mBox.mPosition.y, 2.0f, 1e-5f);
    // Out of both now: they are only touched.
    Recorder after;
    mgr.Collide(&mBox, &mWalls, &after, nullptr, true);
    for (const Info& info : after.got) EXPECT_NEAR(info.fNormal.w, 0.0f, 1e-4f);
}

// A world box turned a quarter about the vertical, standing on (5, 1, 7):
// its axes are its matrix's rows, its centre half its height up, and it
// does not move.
TEST(WCollisionMgrObjects, AWorldBoxIsCentredHalfItsHeightAboveItsFoot)
{
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v0 = {0.0f, 0.0f, -1.0f, 0.0f};
    m.v2 = {1.0f, 0.0f, 0.0f, 0.0f};
    m.v3 = {5.0f, 3.0f, 7.0f, 1.0f};
    const WCollisionObject crate = CollisionPackWriter::MakeObject({1.0f, 2.0f, 3.0f}, m);
    EXPECT_FLOAT_EQ(crate.fPosRadius.y, 1.0f);
    Geometry box;
    UMath::Vector3 velocity{1.0f, 1.0f, 1.0f};
    WCollisionMgr(0, 3).BuildGeomFromWorldObb(crate, 0.5f, box, velocity);
    EXPECT_EQ(box.GetShape(), Geometry::BOX);
    EXPECT_FLOAT_EQ(box.mPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(box.mPosition.y, 3.0f);
    EXPECT_FLOAT_EQ(box.mPosition.z, 7.0f);
    EXPECT_FLOAT_EQ(box.mNormal[0].z, -1.0f);
    EXPECT_FLOAT_EQ(box.mNormal[2].x, 1.0f);
    EXPECT_FLOAT_EQ(box.mDimension.x, 1.0f);
    EXPECT_FLOAT_EQ(box.mDimension.y, 2.0f);
    EXPECT_FLOAT_EQ(box.mDimension.z, 3.0f);
    for (float v : {velocity.x, velocity.y, velocity.z, box.mDelta.x, box.mDelta.y, box.mDelta.z})
        EXPECT_EQ(v, 0.0f);
}

// A written box tilted about z comes back centred where it was placed.
TEST(WCollisionMgrObjects, ATiltedWrittenBoxKeepsItsCentre)
{
    const float c = 0.6f, sn = 0.8f;
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v0 = {c, sn, 0.0f, 0.0f};
    m.v1 = {-sn, c, 0.0f, 0.0f};
    m.v3 = {5.0f, 3.0f, 7.0f, 1.0f};
    const WCollisionObject crate = CollisionPackWriter::MakeObject({1.0f, 2.0f, 3.0f}, m);
    Geometry box;
    UMath::Vector3 velocity;
    WCollisionMgr(0, 3).BuildGeomFromWorldObb(crate, 0.5f, box, velocity);
    EXPECT_NEAR(box.mPosition.x, 5.0f, 1e-5f);
    EXPECT_NEAR(box.mPosition.y, 3.0f, 1e-5f);
    EXPECT_NEAR(box.mPosition.z, 7.0f, 1e-5f);
}

}  // namespace
