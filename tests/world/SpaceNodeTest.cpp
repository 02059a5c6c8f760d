// Space nodes (the transform hierarchy, its reference counts and the sweep)
// and world models (placement and which views and passes draw them).
#include <gtest/gtest.h>

#include "render/LightMaterial.h"
#include "render/TextureInfo.h"
#include "support/FakeSolid.h"
#include "render/View.h"
#include "render/eModel.h"
#include "world/SpaceNode.h"
#include "world/WorldModel.h"

namespace {

bMatrix4 Translation(float x, float y, float z)
{
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(x, y, z, 1.0f);
    return m;
}

// A quarter turn about z: x goes to y.
bMatrix4 QuarterTurn()
{
    bMatrix4 m = Translation(0.0f, 0.0f, 0.0f);
    m.v0 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v1 = bVector4(-1.0f, 0.0f, 0.0f, 0.0f);
    return m;
}

class SpaceNodeTest : public ::testing::Test {
protected:
    void TearDown() override { ServiceSpaceNodes(); }
};

TEST_F(SpaceNodeTest, MovingANodeMovesEveryDescendantOnTheirNextRead)
{
    SpaceNode* root = CreateSpaceNode(nullptr);
    SpaceNode* arm = CreateSpaceNode(root);
    SpaceNode* hand = CreateSpaceNode(arm);
    bMatrix4 m = Translation(0.0f, 0.0f, 2.0f);
    arm->SetLocalMatrix(&m);
    m = Translation(1.0f, 0.0f, 0.0f);
    hand->SetLocalMatrix(&m);
    hand->LocalVelocity = bVector3(3.0f, 0.0f, 0.0f);
    hand->ReallySetDirty();
    EXPECT_EQ(hand->GetWorldMatrix()->v3.x, 1.0f);
    EXPECT_EQ(hand->GetWorldMatrix()->v3.z, 2.0f);
    EXPECT_EQ(hand->Dirty, 0u);

    const bMatrix4 turn = QuarterTurn();
    root->SetLocalMatrix(&turn);
    EXPECT_NE(arm->Dirty, 0u);
    EXPECT_NE(hand->Dirty, 0u);
    // The hand's offset and velocity along x now point along y.
    EXPECT_NEAR(hand->GetWorldMatrix()->v3.x, 0.0f, 1e-6f);
    EXPECT_NEAR(hand->GetWorldMatrix()->v3.y, 1.0f, 1e-6f);
    EXPECT_NEAR(hand->GetWorldVelocity()->y, 3.0f, 1e-6f);
    EXPECT_NEAR(hand->GetWorldVelocity()->x, 0.0f, 1e-6f);

    DeleteSpaceNode(hand);
    DeleteSpaceNode(arm);
    DeleteSpaceNode(root);
}

TEST_F(SpaceNodeTest, ALastReferenceDropsTheParentsAndTheSweepDeletesWhatNothingHolds)
{
    SpaceNode* parent = CreateSpaceNode(nullptr);
    SpaceNode* child = CreateSpaceNode(parent);
    EXPECT_EQ(parent->ReferenceCount, 2);  // its creator and its child

    DeleteSpaceNode(child);
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_EQ(parent->ReferenceCount, 1);
    EXPECT_TRUE(parent->ChildrenList.IsEmpty());
    EXPECT_EQ(SpaceNodeTrashList.GetHead(), child);  // still valid until the sweep
    ServiceSpaceNodes();
    EXPECT_TRUE(SpaceNodeTrashList.IsEmpty());

    // Held elsewhere, the parent outlives the sweep.
    SpaceNode* kept = CreateSpaceNode(nullptr);
    SpaceNode* child2 = CreateSpaceNode(kept);
    DeleteSpaceNode(kept);
    ServiceSpaceNodes();
    EXPECT_EQ(kept->ReferenceCount, 1);
    DeleteSpaceNode(child2);  // the child's last reference takes the parent with it
    EXPECT_EQ(kept->ReferenceCount, 0);
    ServiceSpaceNodes();
    EXPECT_TRUE(SpaceNodeTrashList.IsEmpty());
    DeleteSpaceNode(parent);
}

class WorldModelTest : public SpaceNodeTest {
protected:
    // A model with loaded geometry (the renderer only tests that there is some).
    static WorldModel* Loaded(WorldModel* m)
    {
        static TextureInfo texture{};
        static FakeSolid fake({1}, &texture);
        m->pModel->Solid = &fake.solid;
        return m;
    }
    static int Drawn(int viewId, int exc_flag)
    {
        // A view that sees everything, every model large on screen.
        View* view = View::Get(viewId);
        const float savedH = view->H;
        bVector4 savedPlanes[6];
        for (int p = 0; p < 6; ++p) {
            savedPlanes[p] = view->PlatInfo->ClippingPlanes[p];
            view->PlatInfo->ClippingPlanes[p] = bVector4(0, 0, 0, 1);
        }
        view->H = 1000.0f;
        const int before = view->mRenders;
        RenderWorldModels(view, exc_flag);
        view->H = savedH;
        for (int p = 0; p < 6; ++p) view->PlatInfo->ClippingPlanes[p] = savedPlanes[p];
        return view->mRenders - before;
    }
};

TEST_F(WorldModelTest, ExcludeBitsKeepAModelOutOfViewsAndPasses)
{
    bMatrix4 at = Translation(1.0f, 2.0f, 3.0f);
    WorldModel* m = Loaded(new WorldModel(0x1234u, &at, false, false));
    EXPECT_EQ(m->GetPosition()->y, 2.0f);
    const struct {
        unsigned int exclude;
        int view;
        int pass;
        int drawn;
    } cases[] = {
        {0, View::PLAYER2, 0, 1},
        {1u << 25, View::PLAYER2, 0, 0},    // bit 25: not in player view 2
        {1u << 25, View::PLAYER1, 0, 1},
        {0x02, View::PLAYER1, 0x02, 0},     // a pass that asks for bit 1
        {0x08, View::PLAYER1, 0x08, 1},     // bit 3 plays no part
        {0, View::PLAYER1, 0x40, 0},        // bit 6 clear: not in a pass that asks for it
        {0x40, View::PLAYER1, 0x40, 1},
        {0, View::PLAYER1, 0x1000, 0},      // a reflection pass: no reflection model
    };
    for (const auto& c : cases) {
        m->SetExcludeFlags(c.exclude);
        EXPECT_EQ(Drawn(c.view, c.pass), c.drawn) << std::hex << c.exclude << " " << c.pass;
    }
    m->SetExcludeFlags(0);
    m->SetMatrix(nullptr);
    EXPECT_EQ(Drawn(View::PLAYER1, 0), 0) << "disabled";
    delete m;
    EXPECT_TRUE(WorldModelList.IsEmpty());
}

TEST_F(WorldModelTest, AModelOnASpaceNodeHoldsItAndIsPlacedThroughIt)
{
    SpaceNode* node = CreateSpaceNode(nullptr);
    unsigned int lods[4] = {0x55u, 0, 0, 0x66u};
    WorldModel* m = new WorldModel(node, lods, true, true);
    EXPECT_EQ(node->ReferenceCount, 2);
    EXPECT_EQ(m->GetNameHash(), 0x55u);
    ASSERT_NE(m->pReflectionModel, nullptr);
    bMatrix4 at = Translation(4.0f, 0.0f, 0.0f);
    m->SetMatrix(&at);
    EXPECT_EQ(node->GetWorldMatrix()->v3.x, 4.0f);
    DeleteSpaceNode(node);
    delete m;
    EXPECT_EQ(node->ReferenceCount, 0);
}

}  // namespace

namespace {

// What the world model hands the renderer: its geometry's box, the
// replacement textures of both models and the skin's light material.
TEST_F(WorldModelTest, BoundsTexturesAndLightMaterialReachTheModelsSolid)
{
    bMatrix4 at = Translation(0.0f, 0.0f, 0.0f);
    unsigned int lods[4] = {0x55u, 0, 0, 0x66u};
    SpaceNode* node = CreateSpaceNode(nullptr);
    WorldModel* m = new WorldModel(node, lods, false, true);
    bVector3 lo, hi;
    m->GetLocalBoundingBox(&lo, &hi);
    EXPECT_EQ(hi.x, 0.0f) << "no geometry: zero corners";

    TextureInfo texture{};
    FakeSolid fake({1}, &texture);
    fake.SetBox(-2.0f, 3.0f);
    const unsigned int skin = 0xD6D6080Au;
    eLightMaterial ownMaterial, swappedMaterial;
    eLightMaterial* own = &ownMaterial;
    eLightMaterial* swapped = &swappedMaterial;
    eLightMaterialEntry materials[2] = {{0x77u, own}, {skin, own}};
    fake.solid.NumLightMaterials = 2;
    fake.solid.LightMaterialTable = materials;
    m->pModel->Solid = &fake.solid;
    m->GetLocalBoundingBox(&lo, &hi);
    EXPECT_EQ(lo.y, -2.0f);
    EXPECT_EQ(hi.z, 3.0f);

    eReplacementTextureTable table[2];
    m->AttachReplacementTextureTable(table, 2);
    EXPECT_EQ(m->pModel->pReplacementTextureTable, table);
    EXPECT_EQ(m->pReflectionModel->pReplacementTextureTable, table);
    EXPECT_EQ(m->pReflectionModel->NumReplacementTextures, 2);

    // Drawn with blend data: the box follows blending matrix 1 only while it draws.
    bMatrix4 blend[2] = {at, Translation(10.0f, 0.0f, 0.0f)};
    node->BlendingMatrices = blend;
    m->mLightMaterial = swapped;
    m->mLightMaterialSkinHash = skin;
    m->SetMatrix(&at);
    EXPECT_EQ(Drawn(View::PLAYER1, 0), 1);
    EXPECT_EQ(materials[1].LightMaterial, swapped) << "the skin's material replaced";
    EXPECT_EQ(materials[0].LightMaterial, own);
    EXPECT_EQ(fake.solid.AABBMin[0], -2.0f) << "the box moved back";
    EXPECT_EQ(fake.solid.AABBMax[0], 3.0f);

    node->BlendingMatrices = nullptr;
    m->pModel->Solid = nullptr;
    fake.solid.LightMaterialTable = nullptr;
    fake.solid.NumLightMaterials = 0;
    m->AttachReplacementTextureTable(nullptr, 0);
    DeleteSpaceNode(node);
    delete m;
    ServiceSpaceNodes();
}

}  // namespace
