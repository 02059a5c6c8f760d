// Screen-effect lists (control rules, merging, the fixed update step) and
// the sky dome (loading once, staying out of loading frames).
#include "render/ScreenEffectDB.h"

#include <gtest/gtest.h>

#include "camera/Camera.h"
#include "main/GameFlowManager.h"
#include "render/DisplayFrame.h"
#include "render/SkyDome.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"

namespace {

TEST(ScreenEffectDBTest, FrameRequestsLastOneUpdateAndBooleanOnesCountTheirUpdates)
{
    ScreenEffectDB list;
    // A request made without SEC_BOOLEAN holds until the next Update: active is 1 right after the
    // add and 0 after one step. frameNum still records that one step.
    list.AddScreenEffect(SE_TINT, 0.5f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(list.SE_inf[SE_TINT].active, 1u);
    list.Update(1.0f / 30.0f);
    EXPECT_EQ(list.SE_inf[SE_TINT].active, 0u);
    EXPECT_EQ(list.SE_inf[SE_TINT].frameNum, 1u);

    ScreenEffectDef glare;
    glare.intensity = 0.8f;
    list.AddScreenEffect(SE_GLARE, &glare, 1, SEC_BOOLEAN);
    // Three updates leave the SEC_BOOLEAN effect on and raise its frameNum to 3. SE_time adds up
    // the steps of the whole list, so the earlier 1/30 and these 0.3 give about 0.3333.
    for (int i = 0; i < 3; ++i) list.Update(0.1f);
    EXPECT_EQ(list.SE_inf[SE_GLARE].active, 1u);
    EXPECT_EQ(list.SE_inf[SE_GLARE].frameNum, 3u);
    EXPECT_NEAR(list.SE_time, 1.0f / 30.0f + 0.3f, 1e-5f);

    // A motion blur of 0.005 is too weak to switch the effect on. The check comes before any
    // Update, so the 0 cannot come from a request that ran out.
    list.AddScreenEffect(SE_MOTION_BLUR, 0.005f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(list.SE_inf[SE_MOTION_BLUR].active, 0u);
    // A type outside the table is refused rather than written past it.
    list.AddScreenEffect(ScreenEffectType(7), 1.0f, 0.0f, 0.0f, 0.0f);
    // The lower bound is tried through removal. No expectation follows, so returning normally is
    // the whole check.
    list.RemoveScreenEffect(ScreenEffectType(-1));
}

TEST(ScreenEffectDBTest, MergedRequestsAfterARemovalWeighHalfThenAThird)
{
    ScreenEffectDB list;
    ScreenEffectDef first;
    first.r = 0.9f;
    first.intensity = 0.9f;
    list.AddScreenEffect(SE_TINT, &first, 1, SEC_BOOLEAN);
    // Removal does not wipe the stored values: the 0.9 still takes part in the next merge, which
    // gives (0.9 + 0.3) / 2 = 0.6. The merge after that gives 0.6 * 2/3 + 0.3 * 1/3 = 0.5.
    list.RemoveScreenEffect(SE_TINT);
    ScreenEffectDef add;
    add.r = 0.3f;
    add.intensity = 0.3f;
    list.AddScreenEffect(SE_TINT, &add, 0, SEC_BOOLEAN);
    EXPECT_NEAR(list.SE_data[SE_TINT].r, 0.6f, 1e-6f);  // 1/2 and 1/2
    list.AddScreenEffect(SE_TINT, &add, 0, SEC_BOOLEAN);
    EXPECT_NEAR(list.SE_data[SE_TINT].r, 0.5f, 1e-6f);  // 2/3 and 1/3
    EXPECT_NEAR(list.SE_data[SE_TINT].intensity, 0.5f, 1e-6f);
    // Three adds and one removal leave the count at 2.
    EXPECT_EQ(list.numType[SE_TINT], 2u);
}

TEST(ScreenEffectDBTest, PlayerViewsAgeByAFixedThirtiethOfASecond)
{
    View* view = View::Get(EVIEW_PLAYER1);
    ASSERT_NE(view->ScreenEffects, nullptr);
    EXPECT_EQ(view->ScreenEffects->MyView, view);
    // The player view is shared with other tests, so its Active value is put back at the end, and
    // the clock is compared with its earlier reading rather than with zero.
    const signed char active = view->Active;
    view->Active = 1;
    const float before = view->ScreenEffects->SE_time;
    UpdateAllScreenEFX();
    UpdateAllScreenEFX();
    EXPECT_NEAR(view->ScreenEffects->SE_time - before, 2.0f / 30.0f, 1e-6f);
    view->Active = active;
}

// Saves the shared state that sky rendering reads, namely the game-flow state and the view's
// platform info, and restores it after each test, so the tests can change both freely.
class SkyDomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rendering::LayerManager::init();
        mSavedState = TheGameFlowManager.CurrentGameFlowState;
        mView = View::Get(EVIEW_PLAYER1);
        mSavedPlatInfo = *mView->PlatInfo;
        // With the normal at zero and w at 1, a plane evaluates to 1 for any point. No position is
        // cut off, so a count of zero packets must come from the game state.
        for (bVector4& plane : mView->PlatInfo->ClippingPlanes) plane = bVector4(0, 0, 0, 1);
    }
    void TearDown() override
    {
        // A test may have pointed the model at a FakeSolid on its own stack, which is gone by now.
        // Clearing the pointer and the hash keeps the next test from meeting a dangling solid.
        SkydomeModel.Solid = nullptr;
        SkydomeModel.NameHash = 0;
        *mView->PlatInfo = mSavedPlatInfo;
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
        Rendering::LayerManager::purgeAll();
    }
    unsigned int SkyPackets()
    {
        return Rendering::LayerManager::get<Rendering::LayerSky>(Rendering::LAYER_SKY)->packetCount(0);
    }
    LayerScope mLayers;
    GameFlowState mSavedState = GAMEFLOW_STATE_NONE;
    View* mView = nullptr;
    eViewPlatInfo mSavedPlatInfo;
};

TEST_F(SkyDomeTest, WithoutItsSolidTheDomeStaysUnloadedAndALoadedDomeIsKept)
{
    NotifySkyLoader();  // no "SKYDOME" solid is loaded
    EXPECT_EQ(SkydomeModel.NameHash, 0u);
    // Once loaded, a second notification keeps the model as it is.
    SkydomeModel.NameHash = 0xBE43EDBBu;
    // With EnableSky at 1 a model that already has this hash reports success. With EnableSky at 0
    // the same call fails although the hash matches.
    EXPECT_TRUE(SkyInitModel(&SkydomeModel, 0xBE43EDBBu));
    NotifySkyLoader();
    EXPECT_EQ(SkydomeModel.NameHash, 0xBE43EDBBu);
    EnableSky = 0;
    EXPECT_FALSE(SkyInitModel(&SkydomeModel, 0xBE43EDBBu));
    EnableSky = 1;
}

TEST_F(SkyDomeTest, TheDomeIsSubmittedAroundTheCameraExceptWhileLoading)
{
    FakeSolid fake;
    SkydomeModel.NameHash = 0xBE43EDBBu;
    SkydomeModel.Solid = &fake.solid;
    // With an identity world view, the packet's matrix shows the dome's own translation and
    // nothing of the view.
    eIdentity(&mView->PlatInfo->WorldViewMatrix);
    const struct {
        GameFlowState state;
        unsigned int packets;
    } cases[] = {{GAMEFLOW_STATE_RACING, 1}, {GAMEFLOW_STATE_LOADING_TRACK, 0}, {GAMEFLOW_STATE_LOADING_REGION, 0}};
    for (const auto& c : cases) {
        // Packets pile up in the layer until it is purged. Without this, the racing case's packet
        // would still be counted in the loading cases.
        Rendering::LayerManager::purgeAll();
        TheGameFlowManager.CurrentGameFlowState = c.state;
        eRenderSky(mView);
        ASSERT_EQ(SkyPackets(), c.packets) << c.state;
    }
    Rendering::LayerManager::purgeAll();
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    mView->pCamera->CurrentKey.Position = bVector3(5.0f, 6.0f, 7.0f);
    eRenderSky(mView);
    ASSERT_EQ(SkyPackets(), 1u);
    const auto& packet = *Rendering::LayerManager::get<Rendering::LayerSky>(Rendering::LAYER_SKY)->packet(0, 0);
    // The fourth column holds the translation, so x = 5 and z = 7 show that the dome moved with
    // the camera.
    EXPECT_EQ(packet.modelViewMtx[0][3], 5.0f);
    EXPECT_EQ(packet.modelViewMtx[2][3], 7.0f);
}

}  // namespace
