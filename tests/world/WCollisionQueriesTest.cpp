// Gathering instances, objects, triangles and barriers from writer-made worlds.
#include <algorithm>
#include <vector>

#include "TrackChunkMemory.h"
#include "CollisionWorld.h"
#include "world/SceneryGroup.h"
#include "world/WCollisionMgr.h"

namespace {

class WCollisionQueriesTest : public CollisionWorldTest {
protected:
    // Every cell lists each instance and object of section 1.
    static void ListEverywhere(CollisionWorld& world, unsigned int instances, unsigned int objects)
    {
        for (auto& node : world.island.nodes) {
            node.lists[WGrid_kInstance].clear();
            for (unsigned int i = 0; i < instances; ++i) node.lists[WGrid_kInstance].push_back((1u << 16) | i);
            for (unsigned int i = 0; i < objects; ++i) node.lists[WGrid_kObject].push_back((1u << 16) | i);
        }
    }
    void Load(const CollisionWorld& world) { mMemory.Load(world.Write()); }

    static std::vector<const WCollisionInstance*> Items(const WCollisionInstanceCacheList& list)
    {
        return std::vector<const WCollisionInstance*>(list.begin(), list.end());
    }
    static const WCollisionInstance* Inst(unsigned int i) { return Assets().Instance((1u << 16) | i); }

    TrackChunkMemory mMemory;
};

UMath::Vector4 P4(float x, float y, float z) { return {x, y, z, 1.0f}; }

TEST_F(WCollisionQueriesTest, AnInstanceIsListedOnceAnObjectOncePerNode)
{
    CollisionWorld world;
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {20.0f, 0.0f, 20.0f, 1.0f};
    world.pack.objects = {CollisionPackWriter::MakeObject({1, 1, 1}, m)};
    ListEverywhere(world, 1, 1);
    Load(world);

    // The point sits on the corner of four cells.
    WCollisionMgr::NodeIndList nodes;
    Grid()->FindNodes(UMath::Vector3{20.0f, 0.0f, 20.0f}, 1.0f, nodes);
    ASSERT_EQ(nodes.size(), 4u);

    WCollisionMgr mgr(0, 3);
    WCollisionInstanceCacheList insts;
    mgr.GetInstanceList(insts, {20.0f, 0.0f, 20.0f}, 1.0f, true);
    EXPECT_EQ(Items(insts), std::vector<const WCollisionInstance*>{Inst(0)});
    WCollisionObjectList objs;
    mgr.GetObjectList(objs, {20.0f, 0.0f, 20.0f}, 1.0f);
    EXPECT_EQ(objs.size(), 4u);
    const WCollisionObject* box = Assets().Object(1u << 16);
    EXPECT_TRUE(std::all_of(objs.begin(), objs.end(), [&](const WCollisionObject* o) { return o == box; }));
    EXPECT_EQ(mgr.nodeInds1.size(), 0u);
    EXPECT_EQ(mgr.nodeInds4.size(), 0u);

    // A prop of a disabled scene (0x20) no longer collides.
    Assets().Object(1u << 16)->fFlags |= 0x20;
    objs.clear();
    mgr.GetObjectList(objs, {20.0f, 0.0f, 20.0f}, 1.0f);
    EXPECT_TRUE(objs.empty());
}

TEST_F(WCollisionQueriesTest, DisabledArticleLessAndExcludedInstancesAreNeverListed)
{
    CollisionWorld world;
    world.pack.instances = {
        CollisionWorld::Placed(3, 20.0f, 20.0f),     // listed
        CollisionWorld::Placed(3, 20.0f, 20.0f, 5),  // its group is disabled
        CollisionWorld::Placed(9, 20.0f, 20.0f),     // no such article
        CollisionWorld::Placed(3, 20.0f, 20.0f),     // excluded by its flags
        CollisionWorld::Placed(3, 20.0f, 20.0f, 6),  // its group is enabled
    };
    world.pack.instances[3].fFlags |= 0x80;
    ListEverywhere(world, 5, 0);
    Load(world);
    const unsigned char saved[2] = {SceneryGroupEnabledTable[5], SceneryGroupEnabledTable[6]};
    SceneryGroupEnabledTable[5] = 0;
    SceneryGroupEnabledTable[6] = 1;

    WCollisionMgr mgr(0x80, 3);
    WCollisionInstanceCacheList insts;
    mgr.GetInstanceList(insts, {20.0f, 0.0f, 20.0f}, 1.0f, false);
    EXPECT_EQ(Items(insts), (std::vector<const WCollisionInstance*>{Inst(0), Inst(4)}));
    insts.clear();
    const UMath::Vector4 seg[2] = {P4(0.0f, 0.0f, 20.0f), P4(40.0f, 0.0f, 20.0f)};
    mgr.GetInstanceList(insts, seg);
    EXPECT_EQ(Items(insts), (std::vector<const WCollisionInstance*>{Inst(0), Inst(4)}));
    SceneryGroupEnabledTable[5] = saved[0];
    SceneryGroupEnabledTable[6] = saved[1];
}

// Ninety instances near one point fill the list of 80 and no further.
TEST_F(WCollisionQueriesTest, InstanceListsStopWhenFull)
{
    CollisionWorld world;
    world.pack.instances.assign(90, CollisionWorld::Placed(3, 20.0f, 20.0f));
    ListEverywhere(world, 90, 0);
    Load(world);
    WCollisionMgr mgr(0, 3);
    WCollisionInstanceCacheList insts;
    mgr.GetInstanceList(insts, {20.0f, 0.0f, 20.0f}, 1.0f, false);
    EXPECT_EQ(insts.size(), 80u);
}

TEST_F(WCollisionQueriesTest, SegmentsMeetUprightInstancesOnlyWithinTheirSlab)
{
    CollisionWorld world;
    UMath::Matrix4 tipped = UMath::Matrix4::kIdentity;  // lying on its side: up is the world's z
    tipped.v1 = {0.0f, 0.0f, 1.0f, 0.0f};
    tipped.v2 = {0.0f, -1.0f, 0.0f, 0.0f};
    tipped.v3 = {20.0f, 0.0f, 20.0f, 1.0f};
    world.pack.instances = {CollisionWorld::Placed(3, 20.0f, 20.0f),
                            CollisionPackWriter::MakeInstance(3, tipped, {20.0f, 1.0f, 20.0f}, 29.0f)};
    ListEverywhere(world, 2, 0);
    Load(world);
    ASSERT_FALSE(Inst(0)->IsFullyRotated());
    ASSERT_TRUE(Inst(1)->IsFullyRotated());
    ASSERT_FLOAT_EQ(Inst(0)->fHeight, 1.0f);

    struct Case {
        float y0, y1;
        bool upright;
    } cases[] = {
        {0.5f, 0.5f, true},   // inside the slab
        {2.0f, 3.0f, false},  // above it
        {-5.0f, 5.0f, true},  // through it
        {-3.0f, -1.0f, false},  // touching its bottom only
        {0.99f, 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y0);
        WCollisionMgr mgr(0, 3);
        WCollisionInstanceCacheList insts;
        const UMath::Vector4 seg[2] = {P4(1.0f, c.y0, 20.0f), P4(39.0f, c.y1, 20.0f)};
        mgr.GetInstanceList(insts, seg);
        std::vector<const WCollisionInstance*> want;
        if (c.upright) want.push_back(Inst(0));
        want.push_back(Inst(1));
        EXPECT_EQ(Items(insts), want);
    }
}

// Barriers 3 m either side of the instance's centre and one 1 m to the right.
TEST_F(WCollisionQueriesTest, BarriersComeNearestFirstAndStopShortOfTheRadius)
{
    CollisionWorld world;
    world.pack.articles[0].barriers = {
        {{3.0f, 0.0f, -5.0f}, {3.0f, 2.0f, 5.0f}},
        {{-3.0f, 0.0f, -5.0f}, {-3.0f, 2.0f, 5.0f}},
        {{1.0f, 0.0f, -5.0f}, {1.0f, 2.0f, 5.0f}},
        {{0.0f, 5.0f, -5.0f}, {0.5f, 9.0f, 5.0f}},  // overhead, out of reach in height
    };
    Load(world);
    const UMath::Vector3 pt{20.0f, 1.0f, 20.0f};
    WCollisionMgr mgr(0, 3);
    WCollisionInstanceCacheList insts;
    mgr.GetInstanceList(insts, pt, 3.0f, true);
    ASSERT_EQ(insts.size(), 1u);

    WCollisionBarrierList exact;
    mgr.GetBarrierList(exact, insts, pt, 3.0f);
    ASSERT_EQ(exact.size(), 1u);  // the walls exactly 3 m away are dropped
    EXPECT_FLOAT_EQ(exact[0].fDistanceToSq, 1.0f);

    WCollisionBarrierList list;
    mgr.GetBarrierList(list, insts, pt, 3.5f);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0].fB.fPt0.x, 21.0f);
    // Equal distances keep the order they were gathered in.
    EXPECT_FLOAT_EQ(list[1].fB.fPt0.x, 23.0f);
    EXPECT_FLOAT_EQ(list[2].fB.fPt0.x, 17.0f);
    EXPECT_FLOAT_EQ(list[2].fB.fPt1.z, 25.0f);
    EXPECT_FLOAT_EQ(list[2].fDistanceToSq, 9.0f);
    EXPECT_NE(list[0].fSurfaceRef, nullptr);
}

// A narrow triangle: its points in article space.
CollisionPackWriter::Strip Sliver()
{
    CollisionPackWriter::Strip s;
    s.verts = {{{0.0f, 0.0f, 0.0f}}, {{10.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 1.0f}}};
    return s;
}

TEST_F(WCollisionQueriesTest, TrianglesWithinReachAreGatheredInWorldSpace)
{
    CollisionWorld world;
    Load(world);
    WCollisionMgr mgr(0, 3);
    WCollisionInstanceCacheList insts;
    mgr.GetInstanceList(insts, {20.0f, 0.0f, 20.0f}, 25.0f, true);
    ASSERT_EQ(insts.size(), 1u);

    // The square spans x and z from 0 to 40; a point past its x = 40 edge.
    struct Case {
        float x, z;
        unsigned int faces;
    } cases[] = {
        {20.0f, 20.0f, 2u},  // at the centre, on the diagonal: both faces
        {40.5f, 10.0f, 1u},  // within reach of the edge: the face along it
        {41.0f, 10.0f, 0u},  // beyond the edge by exactly r
        {45.0f, 10.0f, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        WCollisionTriList tris;
        mgr.GetTriList(insts, {c.x, 0.0f, c.z}, 1.0f, tris);
        EXPECT_EQ(tris.NumTris(), c.faces);
        for (const WCollisionTriBlock* block : tris)
            for (const WCollisionTri& t : *block) EXPECT_NE(t.fSurfaceRef, nullptr);
    }
}

// An instance turned a quarter about the vertical carries its triangle where it stands.
TEST_F(WCollisionQueriesTest, TurnedInstancesCarryTheirTrianglesTurned)
{
    CollisionWorld world;
    world.pack.articles[0].strips = {Sliver()};
    UMath::Matrix4 turned = UMath::Matrix4::kIdentity;  // local x runs along the world's -z
    turned.v0 = {0.0f, 0.0f, -1.0f, 0.0f};
    turned.v2 = {1.0f, 0.0f, 0.0f, 0.0f};
    turned.v3 = {20.0f, 0.0f, 20.0f, 1.0f};
    world.pack.instances = {CollisionPackWriter::MakeInstance(3, turned, {10.0f, 1.0f, 10.0f}, 11.0f)};
    Load(world);
    ASSERT_FALSE(Inst(0)->IsFullyRotated());

    WCollisionMgr mgr(0, 3);
    WCollisionInstanceCacheList insts;
    const UMath::Vector3 pt{20.2f, 0.0f, 15.0f};
    mgr.GetInstanceList(insts, pt, 1.0f, true);
    ASSERT_EQ(insts.size(), 1u);
    WCollisionTriList tris;
    mgr.GetTriList(insts, pt, 1.0f, tris);
    ASSERT_EQ(tris.NumTris(), 1u);
    const WCollisionTri& t = (*tris[0])[0];
    const UMath::Vector3 want[3] = {{20.0f, 0.0f, 20.0f}, {20.0f, 0.0f, 10.0f}, {21.0f, 0.0f, 20.0f}};
    const UMath::Vector3 got[3] = {t.fPt0, t.fPt1, t.fPt2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 0.01f);
        EXPECT_NEAR(got[i].y, want[i].y, 0.01f);
        EXPECT_NEAR(got[i].z, want[i].z, 0.01f);
    }
}

// Triangles go into blocks of 21 that never move.
TEST(WCollisionTriList, FillsBlocksOf21)
{
    WCollisionTriList tris;
    WCollisionTri t{};
    for (int i = 0; i < 43; ++i) {
        t.fPt0.x = static_cast<float>(i);
        tris.add_tri(t);
    }
    ASSERT_EQ(tris.size(), 3u);
    EXPECT_EQ(tris[0]->size(), 21u);
    EXPECT_EQ(tris[2]->size(), 1u);
    EXPECT_EQ(tris.NumTris(), 43u);
    EXPECT_FLOAT_EQ((*tris[1])[0].fPt0.x, 21.0f);
    tris.clear_all();
    EXPECT_TRUE(tris.empty());
    EXPECT_EQ(tris.mCurrBlock, nullptr);
}

}  // namespace
