// Segment casts on small worlds made by the writers: the 40 m square of
// ground at y = 0 centred on (20, 0, 20), with walls standing on it.
#include <vector>

#include "TrackChunkMemory.h"
#include "CollisionWorld.h"
#include "ContactRecorder.h"
#include "physics/dynamics/DynamicsGeometry.h"
#include "world/WCollisionMgr.h"

namespace {

using Info = WCollisionMgr::WorldCollisionInfo;

UMath::Vector4 P4(float x, float y, float z) { return {x, y, z, 1.0f}; }

class WCollisionCastTest : public CollisionWorldTest {
protected:
    void TearDown() override
    {
        mMemory.Unload();
        CollisionWorldTest::TearDown();
    }
    // Walls in the instance's frame (its centre at the origin).
    // turned: the instance turned a quarter about the vertical (its x axis
    // along world -z); flags: its instance flags.
    void Load(const std::vector<CollisionPackWriter::Barrier>& walls, bool turned = false, unsigned short flags = 0)
    {
        CollisionWorld world;
        world.pack.articles[0].barriers = walls;
        if (turned) {
            UMath::Matrix4 m = UMath::Matrix4::kIdentity;
            m.v0 = {0.0f, 0.0f, -1.0f, 0.0f};
            m.v2 = {1.0f, 0.0f, 0.0f, 0.0f};
            m.v3 = {20.0f, 0.0f, 20.0f, 1.0f};
            world.pack.instances[0] = CollisionPackWriter::MakeInstance(3, m, {20.0f, 1.0f, 20.0f}, 29.0f);
        }
        world.pack.instances[0].fFlags |= flags;
        mMemory.Load(world.Write());
    }
    TrackChunkMemory mMemory;
};

// A wall across x = 20, from 1 m under the ground to 5 m over it.
const CollisionPackWriter::Barrier kWall{{0.0f, -1.0f, -10.0f}, {0.0f, 5.0f, 10.0f}};

// Down through the wall at y = 0.5 and on to the ground at x = 21: the wall
// is met first, its normal turned towards the start; faces alone find the ground.
TEST_F(WCollisionCastTest, AWallBeforeTheGroundIsTheHit)
{
    Load({kWall});
    WCollisionMgr mgr(0, 3);
    const UMath::Vector4 seg[2] = {P4(15.0f, 3.0f, 20.0f), P4(27.0f, -3.0f, 20.0f)};
    Info info;
    ASSERT_TRUE(mgr.CheckHitWorld(seg, info, 3));
    EXPECT_EQ(info.fType, 2);
    EXPECT_NEAR(info.fCollidePt.x, 20.0f, 1e-4f);
    EXPECT_NEAR(info.fCollidePt.y, 0.5f, 1e-4f);
    EXPECT_NEAR(info.fCollidePt.z, 20.0f, 1e-4f);
    EXPECT_NEAR(info.fNormal.x, -1.0f, 1e-5f);
    EXPECT_EQ(info.fNormal.w, 0.0f);
    EXPECT_NE(info.fCInst, nullptr);
    EXPECT_EQ(info.fAnimated, 0);
    EXPECT_FLOAT_EQ(info.fBle.fB.fPt0.x, 20.0f);
    EXPECT_FLOAT_EQ(info.fBle.fB.fPt1.z, 30.0f);
    EXPECT_NE(info.fBle.fSurfaceRef, nullptr);

    // From the other side the normal turns the other way.
    const UMath::Vector4 back[2] = {seg[1], seg[0]};
    ASSERT_TRUE(mgr.CheckHitWorld(back, info, 2));
    EXPECT_NEAR(info.fNormal.x, 1.0f, 1e-5f);

    ASSERT_TRUE(mgr.CheckHitWorld(seg, info, 1));
    EXPECT_EQ(info.fType, 1);
    EXPECT_NEAR(info.fCollidePt.x, 21.0f, 1e-4f);
    EXPECT_NEAR(info.fCollidePt.y, 0.0f, 1e-5f);
    EXPECT_GT(info.fNormal.y, 0.99f);
    EXPECT_EQ(info.fCInst, nullptr);
}

// A turned instance: its wall across x = 20 now runs along z = 20; the hit
// and the barrier come back in world space, marked animated when it is.
TEST_F(WCollisionCastTest, AWallOfATurnedInstanceIsHitInWorldSpace)
{
    for (unsigned short flags : {0, static_cast<int>(WCollisionInstance::kFlag_Animated)}) {
        SCOPED_TRACE(flags);
        Load({kWall}, true, flags);
        WCollisionMgr mgr(0, 3);
        const UMath::Vector4 seg[2] = {P4(22.0f, 0.5f, 15.0f), P4(22.0f, 0.5f, 25.0f)};
        Info info;
        ASSERT_TRUE(mgr.CheckHitWorld(seg, info, 2));
        EXPECT_EQ(info.fType, 2);
        EXPECT_NEAR(info.fCollidePt.x, 22.0f, 1e-4f);
        EXPECT_NEAR(info.fCollidePt.z, 20.0f, 1e-4f);
        EXPECT_NEAR(info.fNormal.z, -1.0f, 1e-5f);
        EXPECT_NEAR(info.fNormal.x, 0.0f, 1e-5f);
        EXPECT_NEAR(info.fBle.fB.fPt0.x, 10.0f, 1e-4f);
        EXPECT_NEAR(info.fBle.fB.fPt1.x, 30.0f, 1e-4f);
        EXPECT_NEAR(info.fBle.fB.fPt1.z, 20.0f, 1e-4f);
        EXPECT_EQ(info.fAnimated, flags != 0 ? 1 : 0);
        mMemory.Unload();
    }
}

// The wall's foot meets the ground at x = 20: a cast through that line
// finds both at one distance, and the barrier wins.
TEST_F(WCollisionCastTest, AtEqualDistanceTheBarrierWins)
{
    Load({kWall});
    WCollisionMgr mgr(0, 3);
    const UMath::Vector4 seg[2] = {P4(15.0f, 5.0f, 20.0f), P4(25.0f, -5.0f, 20.0f)};
    Info info;
    ASSERT_TRUE(mgr.CheckHitWorld(seg, info, 3));
    EXPECT_EQ(info.fType, 2);
    EXPECT_NEAR(info.fCollidePt.y, 0.0f, 1e-4f);

    Info face, bar, out;
    face.fType = 1;
    bar.fType = 2;
    face.fCollidePt = bar.fCollidePt = P4(20.0f, 0.0f, 20.0f);
    mgr.ClosestCollisionInfo(seg, face, bar, out);
    EXPECT_EQ(out.fType, 2);
    bar.fCollidePt = P4(21.0f, 0.0f, 20.0f);
    mgr.ClosestCollisionInfo(seg, face, bar, out);
    EXPECT_EQ(out.fType, 1);
    out.fType = 7;
    mgr.ClosestCollisionInfo(seg, Info{}, Info{}, out);
    EXPECT_EQ(out.fType, 7) << "left as it was when neither hit";
}

// Segments too short, walls that do not count, and a cast that stops short.
TEST_F(WCollisionCastTest, ShortSegmentsExcludedWallsAndMisses)
{
    Load({kWall, {{-5.0f, -1.0f, -10.0f}, {-5.0f, 5.0f, 10.0f}, 0, 0x20}, {{5.0f, 2.0f, -10.0f}, {5.0f, 5.0f, 10.0f}}});
    Info info;
    WCollisionMgr mgr(0, 3);
    const UMath::Vector4 still[2] = {P4(10.0f, 1.0f, 10.0f), P4(10.0f, 1.0f, 10.0f)};
    EXPECT_FALSE(mgr.CheckHitWorld(still, info, 3));
    // 2 mm down, lengthened to 1 cm, reaches the ground 5 mm below.
    const UMath::Vector4 tiny[2] = {P4(10.0f, 0.005f, 10.0f), P4(10.0f, 0.003f, 10.0f)};
    ASSERT_TRUE(mgr.CheckHitWorld(tiny, info, 1));
    EXPECT_NEAR(info.fCollidePt.y, 0.0f, 1e-5f);
    const UMath::Vector4 above[2] = {P4(10.0f, 1.0f, 10.0f), P4(10.0f, 0.5f, 10.0f)};
    EXPECT_FALSE(mgr.CheckHitWorld(above, info, 3));
    EXPECT_EQ(info.fType, 0);

    // Across x = 15 (excluded by 0x20), then x = 20; the wall at x = 25
    // stands above the cast's height of 0.5 m.
    const UMath::Vector4 across[2] = {P4(12.0f, 0.5f, 20.0f), P4(28.0f, 0.5f, 20.0f)};
    WCollisionMgr excluding(0x20, 3);
    ASSERT_TRUE(excluding.CheckHitWorld(across, info, 2));
    EXPECT_NEAR(info.fCollidePt.x, 20.0f, 1e-4f);
    ASSERT_TRUE(mgr.CheckHitWorld(across, info, 2));
    EXPECT_NEAR(info.fCollidePt.x, 15.0f, 1e-4f);
    const UMath::Vector4 beyond[2] = {P4(21.0f, 0.5f, 20.0f), P4(28.0f, 0.5f, 20.0f)};
    EXPECT_FALSE(mgr.CheckHitWorld(beyond, info, 2));
}

// World-space barrier lists: the nearest crossed entry, its normal towards
// the start; GetWorldNormal takes the nearer of it and the instances' face.
TEST_F(WCollisionCastTest, BarrierListsAndTheNearerOfFaceAndBarrier)
{
    Load({});
    WCollisionBarrierList walls;
    WCollisionBarrierListEntry e;
    e.fB = {{22.0f, -1.0f, 10.0f}, {}, 0, {22.0f, 4.0f, 30.0f}, 0.05f};
    walls.push_back(e);
    e.fB.fPt0.x = e.fB.fPt1.x = 18.0f;
    e.fB.fSurface.fFlags = 0x20;
    walls.push_back(e);
    WCollisionMgr mgr(0x20, 3);
    const UMath::Vector4 seg[2] = {P4(26.0f, 1.0f, 20.0f), P4(14.0f, 1.0f, 20.0f)};
    Info info;
    info.fCInst = reinterpret_cast<const WCollisionInstance*>(&walls);
    ASSERT_TRUE(mgr.GetBarrierNormal(walls, seg, info));
    EXPECT_EQ(info.fType, 2);
    EXPECT_NEAR(info.fCollidePt.x, 22.0f, 1e-5f);
    EXPECT_NEAR(info.fNormal.x, 1.0f, 1e-5f);
    EXPECT_EQ(info.fCInst, nullptr);
    EXPECT_FLOAT_EQ(info.fBle.fB.fPt0.x, 22.0f);

    // Down towards the wall: the ground at x = 21.5 comes before it, or the
    // wall at x = 22 before the ground when starting higher.
    struct Case {
        float y0, y1;
        int type;
        float x;
    } cases[] = {{0.5f, -3.5f, 1, 21.5f}, {3.0f, -3.0f, 2, 22.0f}};
    for (const Case& c : cases) {
        const UMath::Vector4 down[2] = {P4(21.0f, c.y0, 20.0f), P4(25.0f, c.y1, 20.0f)};
        WCollisionInstanceCacheList instances;
        mgr.GetInstanceList(instances, down);
        ASSERT_EQ(instances.size(), 1u);
        ASSERT_TRUE(mgr.GetWorldNormal(&instances, &walls, down, info));
        EXPECT_EQ(info.fType, c.type);
        EXPECT_NEAR(info.fCollidePt.x, c.x, 1e-4f);
        EXPECT_FALSE(mgr.GetWorldNormal(nullptr, nullptr, down, info));
    }
}

using Recorder = ContactRecorder;

// A 2 x 1 x 2 box sunk 5 cm into the ground: every body diagonal pierces
// it. A refusing handler hears all four at full depth; an accepting one
// hears the first at full depth, and the later diagonals start from the
// box pushed out, where they only touch.
TEST_F(WCollisionCastTest, ABoxOnAFaceMeetsItAlongItsDiagonals)
{
    Load({});
    WCollisionMgr mgr(0, 3);
    const UMath::Vector3 centre{20.0f, 0.45f, 20.0f};
    Dynamics::Collision::Geometry box;
    box.Set(UMath::Matrix4::kIdentity, centre, {1.0f, 0.5f, 1.0f}, Dynamics::Collision::Geometry::BOX,
            {0.0f, 0.0f, 0.0f});
    WCollisionInstanceCacheList instances;
    mgr.GetInstanceList(instances, centre, 3.0f, true);
    ASSERT_EQ(instances.size(), 1u);

    Recorder refuse;
    refuse.accept = false;
    ASSERT_TRUE(mgr.Collide(&box, &instances, &refuse, nullptr));
    ASSERT_EQ(refuse.got.size(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(refuse.got[i].fType, 1);
        EXPECT_NEAR(refuse.got[i].fNormal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(refuse.got[i].fNormal.w, 0.05f, 1e-4f);
        EXPECT_NEAR(refuse.points[i].y, -0.05f, 1e-4f);  // the sunk corner
    }
    EXPECT_FLOAT_EQ(box.mPosition.y, 0.45f);  // the box itself never moves

    Recorder accept;
    ASSERT_TRUE(mgr.Collide(&box, &instances, &accept, nullptr));
    ASSERT_GE(accept.got.size(), 1u);
    EXPECT_NEAR(accept.got[0].fNormal.w, 0.05f, 1e-4f);
    for (unsigned int i = 1; i < accept.got.size(); ++i) EXPECT_NEAR(accept.got[i].fNormal.w, 0.0f, 1e-4f);

    EXPECT_TRUE(mgr.Collide(&box, &instances, nullptr, nullptr));
    WCollisionInstanceCacheList none;
    EXPECT_FALSE(mgr.Collide(&box, &none, &refuse, nullptr));
    box.Set(UMath::Matrix4::kIdentity, {20.0f, 0.6f, 20.0f}, {1.0f, 0.5f, 1.0f}, Dynamics::Collision::Geometry::BOX,
            {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(mgr.Collide(&box, &instances, nullptr, nullptr));  // 10 cm clear of the ground
}

}  // namespace
