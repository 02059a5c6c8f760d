// The screen flash's timing, range and packet; the sun kept while it fades
// out of view; the car shadow map left as it was without a car box.
#include "render/ScreenEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "cars/CarRenderInfo.h"
#include "support/DemoCarTypes.h"
#include "support/TestRenderConn.h"
#include "main/GameFlowManager.h"
#include "render/CarShadowMap.h"
#include "render/RenderEngine.h"
#include "render/SunSprite.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/EffectPackets.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersScreenTint.h"
#include "render/layers/WorldLayers.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"
#include "support/SimHost.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace Rendering;

// Steps the flash, sun and car shadow objects by hand and reads back their fields and the packets
// they queue. OnTask advances a flash in 1/60 s steps, and Render turns its current intensity into
// a layer packet. The sun test sets a visibility and counts what eRenderSun queues, while the
// shadow test looks up a car's box before updating the shadow view. Much of this state is global,
// so the fixtures set it up and put it back around their tests.
constexpr float kStep = 1.0f / 60.0f;

class FlashFXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimHost::SetExists(true);
        LayerManager::init();
        FlashFX::Init();
    }
    void TearDown() override
    {
        FlashFX::Shutdown();
        LayerManager::purgeAll();
        SimHost::SetExists(false);
    }
    LayerScope mLayers;
};

TEST_F(FlashFXTest, AFlashFadesInQuicklyAndOutSlowly)
{
    FlashFX* flash = FlashFX::Get(0);
    ASSERT_NE(flash, nullptr);
    flash->TriggerFlash();
    const float fadeIn[] = {0.222f, 0.444f, 0.667f, 0.889f};
    for (float expected : fadeIn) {
        flash->OnTask(nullptr, kStep);
        EXPECT_NEAR(flash->mIntensity, expected, 0.001f);
        EXPECT_EQ(flash->mMode, FlashFX::eMode_FadeIn);
    }
    // At 0.222 a step the rise would be complete after 4.5 steps, so the fifth lands past the
    // peak: it switches the mode and already shows the start of the fade-out.
    flash->OnTask(nullptr, kStep);
    EXPECT_EQ(flash->mMode, FlashFX::eMode_FadeOut);
    EXPECT_NEAR(flash->mIntensity, 0.945f, 0.001f);
    // Five steps have been taken by now. Ending at 23 puts the whole flash at about 23 / 60 = 0.38
    // s. The bound of 100 keeps a flash that fails to end from hanging the test.
    int step = 5;
    while (flash->mMode != FlashFX::eMode_Off && step < 100) {
        flash->OnTask(nullptr, kStep);
        ++step;
    }
    EXPECT_EQ(step, 23);
    EXPECT_LT(flash->mIntensity, 0.001f);
    EXPECT_GT(flash->mIntensity, 0.0f);  // the last value stays
}

TEST_F(FlashFXTest, ASecondTriggerRestartsFromNothingAtTheViewportsCentre)
{
    const Viewport& vp = Engine::viewport(eViewport_Player1 + 1);
    FlashFX* flash = FlashFX::Get(1);
    flash->TriggerFlash();
    // Eight steps are past the switch at the fifth and short of the end at the 23rd, so the second
    // trigger interrupts a fade-out.
    for (int i = 0; i < 8; ++i) flash->OnTask(nullptr, kStep);
    ASSERT_EQ(flash->mMode, FlashFX::eMode_FadeOut);
    flash->TriggerFlash();
    EXPECT_EQ(flash->mMode, FlashFX::eMode_FadeIn);
    EXPECT_EQ(flash->mActiveTime, 0.0f);
    EXPECT_EQ(flash->mScreenPos[0], vp.x + vp.w / 2.0f);
    EXPECT_EQ(flash->mScreenPos[1], vp.y + vp.h / 2.0f);
    flash->OnTask(nullptr, kStep);
    EXPECT_NEAR(flash->mIntensity, 0.222f, 0.001f);
}

TEST_F(FlashFXTest, OnlyTheFourPlayersHaveAFlash)
{
    for (unsigned int player : {0u, 3u}) EXPECT_NE(FlashFX::Get(player), nullptr) << player;
    // The scripts' hooks ask with a racer's number.
    for (unsigned int player : {4u, 7u, 0xFFFFFFFFu}) EXPECT_EQ(FlashFX::Get(player), nullptr) << player;
    // SetUp has already filled the instances, so another Init without a Shutdown between them
    // trips the assertion whose text is searched for here.
    EXPECT_NE(FailureOf([] { FlashFX::Init(); }).find("msInstance[i] == 0"), std::string::npos);
}

TEST_F(FlashFXTest, AShowingFlashSendsOnePacketForItsPlayer)
{
    FlashFX* flash = FlashFX::Get(2);
    auto* layer = LayerManager::get<LayerFlash>(LAYER_FLASH);
    flash->Render();
    EXPECT_EQ(layer->packetCount(2), 0u);  // off
    flash->TriggerFlash();
    // Triggering changes the mode but the intensity stays at zero until a step passes, so a render
    // in between queues nothing.
    flash->Render();
    EXPECT_EQ(layer->packetCount(2), 0u);  // no time yet
    flash->OnTask(nullptr, kStep);
    flash->Render();
    ASSERT_EQ(layer->packetCount(2), 1u);
    const PacketFlash* packet = layer->packet(2, 0);
    // Size and alpha follow one intensity. After a single step of about 0.222 the size is near
    // 1778 and the alpha 56, as the cast drops the fraction of 56.67.
    EXPECT_FLOAT_EQ(packet->size, 8000.0f * flash->mIntensity);
    EXPECT_EQ(packet->alpha, u8(255.0f * flash->mIntensity));
    EXPECT_EQ(packet->screenPos.x, flash->mScreenPos[0]);
}

class SunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LayerManager::init();
        mView = View::Get(EVIEW_PLAYER1);
        // The test overwrites this view's matrix, so the block is copied by value here and written
        // back through the pointer in TearDown.
        mSavedPlatInfo = *mView->PlatInfo;
        mSavedState = TheGameFlowManager.CurrentGameFlowState;
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    }
    void TearDown() override
    {
        *mView->PlatInfo = mSavedPlatInfo;
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
        SunVisibility[0] = 0.0f;
        LayerManager::purgeAll();
    }
    LayerScope mLayers;
    View* mView = nullptr;
    eViewPlatInfo mSavedPlatInfo;
    GameFlowState mSavedState = GAMEFLOW_STATE_NONE;
};

TEST_F(SunTest, ASunBehindTheCameraIsDrawnWhileItStillShows)
{
    // The look's sun sits at the origin; the view looks away from it.
    eIdentity(&mView->PlatInfo->WorldViewMatrix);
    // With no rotation the origin lands at z = -100 in view space, which the negative screen z
    // below confirms.
    mView->PlatInfo->WorldViewMatrix.v3 = bVector4(0.0f, 0.0f, -100.0f, 1.0f);
    auto* layer = LayerManager::get<LayerSun>(LAYER_SUN);
    // The limit is inclusive: 0.009 queues nothing and 0.01 already queues the sun.
    const struct {
        float visibility;
        unsigned int packets;
    } cases[] = {{0.009f, 0u}, {0.01f, 1u}, {0.5f, 1u}};
    for (const auto& c : cases) {
        LayerManager::purgeAll();
        SunVisibility[0] = c.visibility;
        eRenderSun(mView);
        EXPECT_EQ(layer->packetCount(0), c.packets) << c.visibility;
        EXPECT_LT(SunScreenPosition[0].z, 0.0f);
    }
}

TEST(CarShadowMapTest, WithoutACarBoxTheProjectionStaysAsItWas)
{
    LayerScope layers;
    // No connection for the id: nothing is written.
    bVector3 min(1, 2, 3), max(4, 5, 6);
    bMatrix4 render;
    eIdentity(&render);
    render.v3 = bVector4(7, 8, 9, 1);
    // A lookup that finds nothing leaves its output arguments alone, so they are given known
    // values first to show any write.
    VehicleRenderConn::GetCarBBox(0xDEAD, min, max, render);
    EXPECT_EQ(min.x, 1.0f);
    EXPECT_EQ(max.z, 6.0f);
    EXPECT_EQ(render.v3.x, 7.0f);
    // A connection not yet loaded answers nothing either; a loaded one, its
    // car's box and its render matrix.
    TestRenderConn conn(0xBEEF);
    VehicleRenderConn::GetCarBBox(0xBEEF, min, max, render);
    EXPECT_EQ(min.y, 2.0f);
    InstallDemoCarTypes();
    RideInfo ride(CarType(0), 0, 0, 0);
    CarRenderInfo info(&ride);
    info.AABBMin = bVector3(-2.0f, -2.0f, -2.0f);
    info.AABBMax = bVector3(3.0f, 3.0f, 3.0f);
    conn.mRenderInfo = &info;
    conn.mMatrix.v3 = bVector4(10, 11, 12, 1);
    VehicleRenderConn::GetCarBBox(0xBEEF, min, max, render);
    // info is declared after conn and so is destroyed first. Clearing the pointer keeps conn from
    // outliving the object it refers to, and leaves it without a box for the update below.
    conn.mRenderInfo = nullptr;
    EXPECT_EQ(min.y, -2.0f);
    EXPECT_EQ(max.z, 3.0f);
    EXPECT_EQ(render.v3.x, 10.0f);

    Projection& projection = Engine::projection(eProjection_ShadowMapP1);
    const Projection saved = projection;
    CarShadowMap::updateView(View::Get(EVIEW_CAR_SHADOW_MAP_P1));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(projection.matrix[r][c], saved.matrix[r][c]);
}

}  // namespace
