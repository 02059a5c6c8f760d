// The ground position cache and the height queries on small worlds made by
// the writers: a road (y = 0) and a bridge over it (y = 3), 40 m across.
#include <cmath>

#include "TrackChunkMemory.h"
#include "CollisionWorld.h"
#include "sim/SimSurface.h"
#include "world/WCollider.h"
#include "world/WCollisionMgr.h"
#include "world/WWorldPos.h"

namespace {

constexpr float kBridgeY = 3.0f;

class WWorldPosTest : public CollisionWorldTest {
protected:
    void TearDown() override
    {
        if (mCol != nullptr) WCollider::Destroy(mCol);
        mMemory.Unload();
        CollisionWorldTest::TearDown();
    }
    // Road (instance 0, article 3) and, when asked, the bridge (instance 1,
    // article 4); each cell lists them in the order given. layeredRoad marks
    // the road's faces layered.
    void Load(bool bridge, bool bridgeFirst = false, bool layeredRoad = false)
    {
        CollisionWorld world;
        if (layeredRoad)
            for (auto& v : world.pack.articles[0].strips[0].verts) v.flags = WCollisionTri::kSurface_Layered;
        if (bridge) {
            CollisionPackWriter::Article deck = world.pack.articles[0];
            deck.number = 4;
            deck.strips = {CollisionPackWriter::FlatSquare(20.0f)};
            world.pack.articles.push_back(deck);
            UMath::Matrix4 m = UMath::Matrix4::kIdentity;
            m.v3 = {20.0f, kBridgeY, 20.0f, 1.0f};
            world.pack.instances.push_back(CollisionPackWriter::MakeInstance(4, m, {20.0f, 1.0f, 20.0f}, 29.0f));
            const unsigned int road = CollisionWorld::kInstance, deckHandle = CollisionWorld::kInstance | 1;
            for (auto& node : world.island.nodes)
                node.lists[WGrid_kInstance] = bridgeFirst ? std::vector<unsigned int>{deckHandle, road}
                                                          : std::vector<unsigned int>{road, deckHandle};
        }
        mMemory.Load(world.Write());
    }
    WCollider* Collider(const UMath::Vector3& at)
    {
        mCol = WCollider::Create(0, WCollider::kColliderShape_Cylinder, WCollider::kGather_All, 0);
        mCol->Refresh(at, 3.0f, false);
        return mCol;
    }

    TrackChunkMemory mMemory;
    WCollider* mCol = nullptr;
};

// Stacked faces: the instance search takes the nearest face below the point;
// the collider's walk takes the first face found up to a metre above it,
// unless that face is layered and a nearer one follows.
TEST_F(WWorldPosTest, StackedFacesInstanceAndColliderSearches)
{
    struct Case {
        const char* what;
        bool bridgeFirst, layeredRoad;
        float y, instanceFace, colliderFace;
    } cases[] = {
        {"over both: nearest below", false, false, 3.5f, kBridgeY, 0.0f},
        {"0.5 m under the bridge", true, false, 2.5f, 0.0f, kBridgeY},
        {"a layered road gives way to the bridge", false, true, 3.5f, kBridgeY, kBridgeY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(true, c.bridgeFirst, c.layeredRoad);
        const UMath::Vector3 pt{12.0f, c.y, 25.0f};
        WWorldPos byInstances(0.025f);
        EXPECT_TRUE(byInstances.FindClosestFace(pt, false));
        ASSERT_TRUE(byInstances.FaceValid());
        EXPECT_NEAR(byInstances.HeightAtPoint(pt), c.instanceFace, 1e-4f);
        EXPECT_EQ(byInstances.fSurface, Assets().Instance(CollisionWorld::kInstance)->fCollisionArticle->GetSurface(0));
        EXPECT_NE(byInstances.fSurface, nullptr);

        WWorldPos byCollider(0.025f);
        EXPECT_TRUE(byCollider.FindClosestFace(Collider(pt), pt, false));
        ASSERT_TRUE(byCollider.FaceValid());
        EXPECT_NEAR(byCollider.HeightAtPoint(pt), c.colliderFace, 1e-4f);
        EXPECT_EQ(byCollider.fUsageCount, 1u);
        WCollider::Destroy(mCol);
        mCol = nullptr;
        mMemory.Unload();
    }
}

// Over the same face keepIfInside searches nothing: face, surface and the
// plane's normal stay, and Update refreshes only the distance.
TEST_F(WWorldPosTest, KeepIfInsideLeavesTheFaceAndRefreshesOnlyTheDistance)
{
    Load(false);
    WCollider* col = Collider({10.0f, 0.0f, 10.0f});
    WWorldPos pos(0.3f);
    UMath::Vector4 plane{};
    ASSERT_TRUE(pos.Update({10.0f, 0.4f, 10.0f}, plane, true, col, true));
    EXPECT_NEAR(plane.y, 0.9999f, 1e-6f);  // a face's normal keeps y below 1
    EXPECT_NEAR(plane.w, -0.4f * plane.y, 1e-6f);
    const WCollisionTri face = pos.fFace;
    const Attrib::Collection* surface = pos.fSurface;

    EXPECT_FALSE(pos.FindClosestFace(col, {10.5f, 0.2f, 10.0f}, true));
    EXPECT_EQ(pos.fFace.fPt2.x, face.fPt2.x);
    EXPECT_EQ(pos.fSurface, surface);
    plane.x = 0.25f;  // a normal the caller holds: only w is written
    ASSERT_TRUE(pos.Update({10.5f, -0.1f, 10.0f}, plane, true, col, true));
    EXPECT_EQ(plane.x, 0.25f);
    EXPECT_NEAR(plane.w, 0.25f * (face.fPt0.x - 10.5f) + plane.y * 0.1f + plane.z * (face.fPt0.z - 10.0f), 1e-5f);
    EXPECT_EQ(pos.fUsageCount, 3u);
}

// Off the triangles a sticky update keeps the face on the null surface; a
// plain one loses it.
TEST_F(WWorldPosTest, StickyUpdateOffTheTrianglesKeepsTheFace)
{
    Load(false);
    WCollider* col = Collider({10.0f, 0.0f, 10.0f});
    for (const bool sticky : {true, false}) {
        SCOPED_TRACE(sticky);
        WWorldPos pos(0.3f);
        UMath::Vector4 plane{};
        ASSERT_TRUE(pos.Update({10.0f, 0.5f, 10.0f}, plane, true, col, sticky));
        EXPECT_EQ(pos.Update({90.0f, 0.5f, 10.0f}, plane, true, col, sticky), sticky);
        EXPECT_EQ(pos.FaceValid(), sticky);
        EXPECT_EQ(pos.fSurface, SimSurface::kNull.GetConstCollection());
        if (sticky)
            EXPECT_NEAR(plane.w, -0.5f * plane.y, 1e-5f);
        else
            EXPECT_EQ(plane.w, -1.0f);
    }
    WWorldPos none(0.3f);
    UMath::Vector3 n;
    none.UNormal(&n);
    EXPECT_EQ(n.y, 1.0f);
    EXPECT_EQ(none.HeightAtPoint({1.0f, 2.0f, 3.0f}), 0.0f);
}

// Which faces of a strip the vertical search takes: not-ground faces and
// excluded ones never; a strip's faces only in its winding unless mixed.
TEST_F(WWorldPosTest, TheVerticalSearchSkipsWallsExcludedFacesAndTheWrongWinding)
{
    struct Case {
        const char* what;
        unsigned char faceFlags;
        unsigned short stripFlags;
        unsigned int exclusion;
        bool found;
    } cases[] = {
        {"plain", 0, 0, 0, true},
        {"not ground", WCollisionTri::kSurface_NotGround, 0, 0, false},
        {"excluded face", 0x40, 0, 0x40, false},
        {"excluded bit not asked for", 0x40, 0, 0x80, true},
        {"winding turned", 0, WCollisionStrip::kStrip_Winding, 0, false},
        {"mixed winding", 0, WCollisionStrip::kStrip_Winding | WCollisionStrip::kStrip_MixedWinding, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionWorld world;
        CollisionPackWriter::Strip& strip = world.pack.articles[0].strips[0];
        for (auto& v : strip.verts) v.flags = c.faceFlags;
        strip.flags = c.stripFlags;
        mMemory.Load(world.Write());
        WCollisionMgr mgr(c.exclusion, 3);
        WCollisionTri face;
        float d = 0.0f;
        for (const UMath::Vector3& pt : {UMath::Vector3{12.0f, 2.0f, 25.0f}, UMath::Vector3{30.0f, 2.0f, 11.0f}}) {
            EXPECT_EQ(mgr.FindFaceInCInst(pt, *Assets().Instance(CollisionWorld::kInstance), face, d), c.found);
            if (c.found) {
                EXPECT_NEAR(d, 2.0f, 1e-5f);
            }
        }
        mMemory.Unload();
    }
}

// A road tilted 10 degrees about x (a fully rotated instance) is found by
// the cast from above the point down 750 m.
TEST_F(WWorldPosTest, ARotatedInstanceIsFoundByTheDownwardCast)
{
    CollisionWorld world;
    const float a = 10.0f * 3.14159265f / 180.0f;
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v1 = {0.0f, std::cos(a), std::sin(a), 0.0f};
    m.v2 = {0.0f, -std::sin(a), std::cos(a), 0.0f};
    m.v3 = {20.0f, 0.0f, 20.0f, 1.0f};
    world.pack.instances = {CollisionPackWriter::MakeInstance(3, m, {20.0f, 1.0f, 20.0f}, 29.0f)};
    mMemory.Load(world.Write());
    ASSERT_TRUE(Assets().Instance(CollisionWorld::kInstance)->IsFullyRotated());

    WWorldPos pos(0.025f);
    const UMath::Vector3 pt{15.0f, 5.0f, 25.0f};
    EXPECT_TRUE(pos.FindClosestFace(pt, false));
    ASSERT_TRUE(pos.FaceValid());
    EXPECT_NEAR(pos.HeightAtPoint(pt), -5.0f * std::tan(a), 1e-3f);
    UMath::Vector3 n;
    pos.UNormal(&n);
    EXPECT_NEAR(n.z, std::sin(a), 1e-4f);
    // The same face along a segment; a segment of no length finds none.
    WCollisionInstanceCacheList list;
    list.push_back(Assets().Instance(CollisionWorld::kInstance));
    WWorldPos cast(0.0f);
    EXPECT_FALSE(cast.FindClosestFace(list, pt, {15.0f, -5.0f, 25.0f}));
    EXPECT_TRUE(cast.FaceValid());
    EXPECT_FALSE(cast.FindClosestFace(list, pt, pt));
    EXPECT_FALSE(cast.FaceValid());
}

// Height queries: the plain one needs a face below the point; the rigorous
// one casts up and finds the road 1 m above; without a grid both fail.
TEST_F(WWorldPosTest, HeightQueriesAboveAndBelowTheRoad)
{
    WCollisionMgr mgr(0, 3);
    float h = 7.0f;
    EXPECT_FALSE(mgr.GetWorldHeightAtPoint({10.0f, 1.0f, 10.0f}, h, nullptr));
    EXPECT_FALSE(mgr.GetWorldHeightAtPointRigorous({10.0f, 1.0f, 10.0f}, h, nullptr));
    Load(true);
    UMath::Vector3 n{};
    ASSERT_TRUE(mgr.GetWorldHeightAtPoint({10.0f, 4.0f, 10.0f}, h, &n));
    EXPECT_NEAR(h, kBridgeY, 1e-5f);
    EXPECT_NEAR(n.y, 0.9999f, 1e-6f);
    ASSERT_TRUE(mgr.GetWorldHeightAtPoint({10.0f, 2.0f, 10.0f}, h, nullptr));
    EXPECT_NEAR(h, 0.0f, 1e-5f);
    EXPECT_FALSE(mgr.GetWorldHeightAtPoint({10.0f, -1.0f, 10.0f}, h, nullptr));
    ASSERT_TRUE(mgr.GetWorldHeightAtPointRigorous({10.0f, -1.0f, 10.0f}, h, &n));
    EXPECT_NEAR(h, 0.0f, 1e-5f);
    EXPECT_FALSE(mgr.GetWorldHeightAtPoint({100.0f, 1.0f, 10.0f}, h, nullptr));  // off the grid
}

}  // namespace
