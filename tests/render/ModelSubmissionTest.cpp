// Model submission: culling, the routing of world solids to their layers,
// roads in and out of the car's shadow, takeover contexts, car polygon
// groups, alpha masks, culling modes, the mirror and the lost-flag report.
#include "render/ModelSubmission.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "render/DisplayFrame.h"
#include "render/LightMaterial.h"
#include "render/TextureInfo.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "render/layers/ColortakeLayers.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/WorldLayers.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"
#include "support/ThrowingAsserts.h"
#include "world/CustomWorld.h"
#include "world/SceneryCulling.h"

namespace {

using namespace Rendering;

// The view, the game state and the bIn... flags are globals shared with other tests, so the
// fixture saves or resets them. By default a test runs in a race, with everything in view and an
// identity placement.
class ModelSubmissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LayerManager::init();
        mView = View::Get(EVIEW_PLAYER1);
        // Saved as a full copy, because the tests overwrite both the matrix and the clipping
        // planes; TearDown writes it back.
        mSavedPlatInfo = *mView->PlatInfo;
        eIdentity(&mView->PlatInfo->WorldViewMatrix);
        InView(true);
        eIdentity(&mPlace);
        mSavedState = TheGameFlowManager.CurrentGameFlowState;
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    }
    void TearDown() override
    {
        *mView->PlatInfo = mSavedPlatInfo;
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
        LayerManager::purgeAll();
        // These flags tell submission what is being drawn, and so which layer it goes to. A test
        // that stops early at a failed ASSERT may leave one set, hence the reset here.
        bInStuffScenery = bInStuffSmackable = bInStuffSky = bInStuffPickUps = bInStuffIndicator = false;
        bInLayerCar = bInLayerCarMirror = bInLayerCarPicking = false;
    }
    // Every plane lets everything in, or nothing.
    void InView(bool in)
    {
        // With a zero normal a plane gives the same distance, its w, for any point: 1 puts
        // everything inside and -1 everything outside, wherever the model stands.
        for (bVector4& plane : mView->PlatInfo->ClippingPlanes) plane = bVector4(0, 0, 0, in ? 1.0f : -1.0f);
    }
    // The class L has to be the one the manager holds under this type, since the caller names both
    // and nothing here compares them.
    template <typename L>
    unsigned int Count(LayerType type, unsigned int view = 0)
    {
        return LayerManager::get<L>(type)->packetCount(view);
    }

    LayerScope mLayers;
    View* mView = nullptr;
    eViewPlatInfo mSavedPlatInfo;
    bMatrix4 mPlace;
    GameFlowState mSavedState = GAMEFLOW_STATE_NONE;
};

TEST_F(ModelSubmissionTest, AModelOutsideTheViewMakesNoPacketUnlessTheFlagSkipsTheTest)
{
    FakeSolid fake;
    InView(false);
    // Marks the draw as scenery, which routes it to the world layers counted below.
    bInStuffScenery = true;
    mView->Render(&fake.model, &mPlace, 0, nullptr);
    EXPECT_EQ(Count<LayerWorld>(LAYER_WORLD), 0u);
    // The planes still shut everything out, so the one packet can only come from flag 0x4 skipping
    // the test. Tests below pass it when culling is not their subject.
    mView->Render(&fake.model, &mPlace, 0x4, nullptr);
    ASSERT_EQ(Count<LayerWorld>(LAYER_WORLD), 1u);
    const PacketWorld& p = *LayerManager::get<LayerWorld>(LAYER_WORLD)->packet(0, 0);
    EXPECT_EQ(p.solid, &fake.solid);
    EXPECT_EQ(p.model, &fake.model);
}

TEST_F(ModelSubmissionTest, SceneryGoesToTheFirstLayerItsFlagsName)
{
    const struct {
        // The first value goes on the solid's platform record and the second on its first strip;
        // routing looks at both.
        unsigned int stripFlags, firstStripFlags;
        LayerType layer;
    } cases[] = {
        {0x200, 0x100, LAYER_WORLD_REFLECTION},  // reflection is tested before water
        {0x200, 0, LAYER_WORLD_WATER},
        {0, 0x8, LAYER_WORLD_ALPHA},
        {0, 0, LAYER_WORLD},
        {0x10 | 0x40, 0x100, LAYER_ROAD},  // a road before anything else
    };
    bInStuffScenery = true;
    for (const auto& c : cases) {
        // The counts add up over draws, so each case starts from empty layers.
        LayerManager::purgeAll();
        FakeSolid fake;
        fake.mPlat.StripFlags = u16(c.stripFlags);
        fake.mStrips[0].Flags = u16(c.firstStripFlags);
        mView->Render(&fake.model, &mPlace, 0, nullptr);
        // The sum over the five layers catches a solid submitted twice or to a wrong layer, which
        // a look at the expected layer alone would miss.
        unsigned int total = 0;
        // Exactly one packet, in the expected layer.
        total += Count<LayerWorld>(LAYER_WORLD) + Count<LayerWorldAlpha>(LAYER_WORLD_ALPHA) +
                 Count<LayerWorldReflection>(LAYER_WORLD_REFLECTION) + Count<LayerWorldWater>(LAYER_WORLD_WATER) +
                 Count<LayerRoad>(LAYER_ROAD);
        EXPECT_EQ(total, 1u) << c.layer;
        unsigned int inLayer = 0;
        // Count needs the layer's class at compile time while the case holds only its type, so the
        // switch pairs the two.
        switch (c.layer) {
        case LAYER_WORLD: inLayer = Count<LayerWorld>(c.layer); break;
        case LAYER_WORLD_ALPHA: inLayer = Count<LayerWorldAlpha>(c.layer); break;
        case LAYER_WORLD_REFLECTION: inLayer = Count<LayerWorldReflection>(c.layer); break;
        case LAYER_WORLD_WATER: inLayer = Count<LayerWorldWater>(c.layer); break;
        default: inLayer = Count<LayerRoad>(c.layer); break;
        }
        EXPECT_EQ(inLayer, 1u) << c.layer;
    }
}

TEST_F(ModelSubmissionTest, RoadsOutsideTheCarsShadowMarginHaveNoShadowAndARoadNeedsItsSpecularFlag)
{
    // No race: the origin stands for the car. The box is 1 unit round its
    // placement; 8 units of margin reach the origin up to 9 units away.
    bInStuffScenery = true;
    // At 8.5 the box reaches from 7.5 to 9.5, and its near side is within the margin of 8. At 9.5
    // the near side is at 8.5, just outside. -20 shows that the distance counts on both sides.
    const struct {
        float x;
        bool shadowed;
    } cases[] = {{0.0f, true}, {8.5f, true}, {9.5f, false}, {-20.0f, false}};
    for (const auto& c : cases) {
        LayerManager::purgeAll();
        FakeSolid fake;
        fake.mPlat.StripFlags = 0x10 | 0x40;
        mPlace.v3 = bVector4(c.x, 0.0f, 0.0f, 1.0f);
        mView->Render(&fake.model, &mPlace, 0x4, nullptr);
        ASSERT_EQ(Count<LayerRoad>(LAYER_ROAD), 1u);
        EXPECT_EQ(LayerManager::get<LayerRoad>(LAYER_ROAD)->packet(0, 0)->isInShadow, c.shadowed) << c.x;
        // The sort key follows the shadow flag, 1 or 0, so roads with and without shadow sort into
        // separate groups.
        EXPECT_EQ(LayerManager::get<LayerRoad>(LAYER_ROAD)->packet(0, 0)->sortKey(), c.shadowed ? 1u : 0u);
    }
    FakeSolid bare;
    // Marked as a road but without 0x40, which the roads above carry. Submission fails with a
    // message instead of drawing the road without specular.
    bare.mPlat.StripFlags = 0x10;
    EXPECT_NE(FailureOf([&] { mView->Render(&bare.model, &mPlace, 0x4, nullptr); })
                  .find("solid->GetPlatInfo()->StripFlags & ESTRIP_ROAD_SPECULAR"),
              std::string::npos);
}

TEST_F(ModelSubmissionTest, TakeoverContextsPickTheWallOrPosterLayerAndAPosterWithoutProgressIsDropped)
{
    FakeSolid fake;
    bInStuffScenery = true;
    // The two differ only in the last value, 0 or 1, and that alone picks the wall layer or the
    // poster layer.
    CTKHooData wall{0.1f, 0.2f, 1.0f, 0, 0}, poster{0.1f, 0.2f, 1.0f, 0, 1};
    CustomWorldContext context{};
    context.ctkData = &wall;
    context.progStart = 0.25f;
    context.progEnd = 0.5f;
    // Called directly, and not through View::Render, to hand over the takeover context. The result
    // is 1 when a packet was made and 0 when the solid was dropped.
    EXPECT_EQ(epRenderStrips(mView, &fake.model, &fake.solid, &mPlace, 0, nullptr, nullptr, &context, 0, 1.0f,
                             nullptr, nullptr),
              1);
    ASSERT_EQ(LayerManager::get<LayerColortake>(LAYER_COLORTAKE)->packetCount(0), 1u);
    EXPECT_EQ(LayerManager::get<LayerColortake>(LAYER_COLORTAKE)->packet(0, 0)->progEnd, 0.5f);
    context.ctkData = &poster;
    EXPECT_EQ(epRenderStrips(mView, &fake.model, &fake.solid, &mPlace, 0, nullptr, nullptr, &context, 0, 1.0f,
                             nullptr, nullptr),
              1);
    ASSERT_EQ(LayerManager::get<LayerColortakePoster>(LAYER_COLORTAKE_POSTER)->packetCount(0), 1u);
    // The poster's progression is the context's start, 0.25, whereas the wall packet above carries
    // the end, 0.5.
    EXPECT_EQ(LayerManager::get<LayerColortakePoster>(LAYER_COLORTAKE_POSTER)->packet(0, 0)->progression, 0.25f);
    // Only the start is set to 0; the end is still 0.5. The poster is dropped all the same, so its
    // start decides, and the count stays at the one packet made before.
    context.progStart = 0.0f;
    EXPECT_EQ(epRenderStrips(mView, &fake.model, &fake.solid, &mPlace, 0, nullptr, nullptr, &context, 0, 1.0f,
                             nullptr, nullptr),
              0);
    EXPECT_EQ(LayerManager::get<LayerColortakePoster>(LAYER_COLORTAKE_POSTER)->packetCount(0), 1u);
}

TEST_F(ModelSubmissionTest, ACarSolidMakesOnePacketPerPolygonGroupAndFlag20KeepsOnlyTheSkin)
{
    TextureInfo diffuse{};
    diffuse.NameHash = 0xABCD;
    // Each number is the count of strips in one polygon group, so there are seven strips in four
    // groups. The diffuse texture is shared by them all.
    FakeSolid fake({2, 1, 3, 1}, &diffuse);
    eLightMaterial skin, other;
    // A strip's material index picks an entry of this table: 0 is the skin, known by its hash, and
    // 1 is any other material.
    eLightMaterialEntry materials[2] = {{0xD6D6080Au, &skin}, {0x1234u, &other}};
    fake.solid.LightMaterialTable = materials;
    fake.solid.NumLightMaterials = 2;
    skin.NameHash = 0xD6D6080Au;
    other.NameHash = 0x1234u;
    // Groups start at strips 0, 2, 3 and 6; the second and fourth are skin.
    for (eStripEntry& s : fake.mStrips) s.LightMaterialIndex = 1;
    fake.mStrips[2].LightMaterialIndex = 0;
    fake.mStrips[6].LightMaterialIndex = 0;
    bInLayerCar = true;
    mView->Render(&fake.model, &mPlace, 0x4, nullptr);
    // Purging removes the packets but not the layer, so this pointer stays good for the second
    // draw.
    auto* car = LayerManager::get<LayerCar>(LAYER_CAR);
    ASSERT_EQ(car->packetCount(0), 4u);
    EXPECT_EQ(car->packet(0, 1)->stripEntry, &fake.mStrips[2]);
    EXPECT_EQ(car->packet(0, 2)->stripCount, 3);
    EXPECT_EQ(car->packet(0, 0)->cullMode, GX_CULL_FRONT);
    EXPECT_EQ(car->packet(0, 0)->diffuseMap, &diffuse);
    LayerManager::purgeAll();
    // Flag 0x20 leaves groups two and four, which start at strips 2 and 6 and now become packets 0
    // and 1. Flag 0x40000 turns the culling from front to back.
    mView->Render(&fake.model, &mPlace, 0x4 | 0x20 | 0x40000, nullptr);
    ASSERT_EQ(car->packetCount(0), 2u);
    EXPECT_EQ(car->packet(0, 0)->stripEntry, &fake.mStrips[2]);
    EXPECT_EQ(car->packet(0, 1)->stripEntry, &fake.mStrips[6]);
    EXPECT_EQ(car->packet(0, 0)->lightMaterialNameHash, 0xD6D6080Au);
    EXPECT_EQ(car->packet(0, 0)->cullMode, GX_CULL_BACK);
}

TEST_F(ModelSubmissionTest, AlphaMasksComeFromTheNameInTheFrontEndAndFromTheCacheInARace)
{
    TextureInfo diffuse{}, cached{};
    diffuse.NameHash = bStringHash("BODY");
    FakeSolid fake({1}, &diffuse);
    // The cache has one entry for each polygon group, and this solid has a single group.
    TextureInfo* cache[1] = {&cached};
    fake.model.pCachedAMask = cache;
    fake.model.NumCachedAMask = 1;
    bInLayerCar = true;
    mView->Render(&fake.model, &mPlace, 0x4, nullptr);
    EXPECT_EQ(LayerManager::get<LayerCar>(LAYER_CAR)->packet(0, 0)->alphaMap, &cached);
    LayerManager::purgeAll();
    // In the front end the mask is looked up by name: no such texture is loaded.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    mView->Render(&fake.model, &mPlace, 0x4, nullptr);
    // The cache is still attached here, so a null mask shows that the front end does not look at
    // it, not even when the lookup by name finds nothing.
    EXPECT_EQ(LayerManager::get<LayerCar>(LAYER_CAR)->packet(0, 0)->alphaMap, nullptr);
    // The cache array is declared after the model's holder and so is destroyed first; the model
    // must not be left pointing at it.
    fake.model.pCachedAMask = nullptr;
    fake.model.NumCachedAMask = 0;
}

TEST_F(ModelSubmissionTest, WheelsMirrorAndTheLostFlagReport)
{
    TextureInfo diffuse{};
    FakeSolid fake({1, 1}, &diffuse);
    CarRenderParams wheel;
    wheel.isWheel = true;
    // Axis and position get different values in y and z, so the mirror check below can tell which
    // component changed sign.
    mPlace.v2 = bVector4(0.0f, 1.0f, 2.0f, 0.0f);
    mPlace.v3 = bVector4(1.0f, 2.0f, 3.0f, 1.0f);
    bInLayerCar = true;
    mView->Render(&fake.model, &mPlace, 0x4, nullptr, nullptr, nullptr, nullptr, 0, 1.0f, &wheel);
    // A wheel is drawn from both sides, while other car parts cull one. Its parameters travel with
    // the packet, as the next check shows.
    EXPECT_EQ(LayerManager::get<LayerCar>(LAYER_CAR)->packet(0, 0)->cullMode, GX_CULL_NONE);
    EXPECT_TRUE(LayerManager::get<LayerCar>(LAYER_CAR)->packet(0, 0)->carRenderParams.isWheel);
    // Cleared so that the next draw is routed by the picking flag and not sent to the car layer
    // again.
    bInLayerCar = false;

    // The paint texture is set to the one both polygon groups use, and both make a picking packet.
    // The same wheel now culls front faces, so picking does not follow the wheel rule.
    PaintTexture = &diffuse;
    bInLayerCarPicking = true;
    mView->Render(&fake.model, &mPlace, 0x4 | 0x40, nullptr, nullptr, nullptr, nullptr, 0, 1.0f, &wheel);
    bInLayerCarPicking = false;
    PaintTexture = nullptr;
    ASSERT_EQ(LayerManager::get<LayerCarPicking>(LAYER_CAR_PICKING)->packetCount(0), 2u);
    EXPECT_EQ(LayerManager::get<LayerCarPicking>(LAYER_CAR_PICKING)->packet(0, 0)->cullMode, GX_CULL_FRONT);

    bInLayerCarMirror = true;
    mView->Render(&fake.model, &mPlace, 0x4, nullptr);
    bInLayerCarMirror = false;
    // The mirror negates z in the axis and in the position, 2 to -2 and 3 to -3, and leaves x and
    // y alone. Such a flip reverses the winding of the polygons, and the packet culls neither
    // side.
    const PacketCarPart& mirrored = *LayerManager::get<LayerCarMirror>(LAYER_CAR_MIRROR)->packet(0, 0);
    EXPECT_EQ(mirrored.localToWorld.v2.z, -2.0f);
    EXPECT_EQ(mirrored.localToWorld.v2.y, 1.0f);
    EXPECT_EQ(mirrored.localToWorld.v3.z, -3.0f);
    EXPECT_EQ(mirrored.localToWorld.v3.x, 1.0f);
    EXPECT_EQ(mirrored.cullMode, GX_CULL_NONE);

    // Static because the hook below captures nothing and could not reach a local; set to 0 apart
    // from its definition so that a repeated run starts afresh.
    static size_t reports;
    reports = 0;
    const OSHostReportHook saved = OSHostSetReportHook([](const char* text) {
        if (std::string(text) == "\"Oh No ! eSubmitMesh is dead ... sorry.\"\n") ++reports;
    });
    // No bIn... flag is set any more, so the solid has no layer to go to. Each of its two polygon
    // groups is reported, which gives two messages.
    mView->Render(&fake.model, &mPlace, 0x4, nullptr);
    OSHostSetReportHook(saved);
    EXPECT_EQ(reports, 2u);
}

}  // namespace
