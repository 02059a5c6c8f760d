// Behaviour of the animation player, HUD, front-end and screen-text stand-ins the kernel and events rely on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "anim/AnimChooserInterim.h"
#include "anim/AnimPlayer.h"
#include "events/EventSys.h"
#include "frontend/FELocalization.h"
#include "frontend/FEngHud.h"
#include "frontend/FrontendServices.h"

TEST(AnimPlayerStandIn, ScenesPlayOnlyWhenLoadedAndHandlesDieWithStop)
{
    CAnimPlayer player;
    EXPECT_EQ(player.CreateAndPlayAnim(0x1234u, 0), 0) << "a scene that is not loaded cannot play";
    player.Load(0x1234u, 0, true);
    ASSERT_TRUE(player.IsLoaded(0x1234u));
    const int handle = player.CreateAndPlayAnim(0x1234u, 1);
    ASSERT_NE(handle, 0);
    CAnimScene* scene = player.FindAnimScene(handle);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsPlaying());
    scene->mTotalLength = 2.0f;
    scene->UpdateTime(0.5f);
    scene->Pause();
    scene->UpdateTime(0.5f);
    EXPECT_FLOAT_EQ(scene->GetTimeElapsed(), 0.5f) << "a paused scene keeps its time";
    scene->UnPause();
    scene->UpdateTime(5.0f);
    EXPECT_FLOAT_EQ(scene->GetTimeElapsed(), 2.0f) << "time stops at the scene's end";
    player.SetGlobalAnim(scene);
    player.Stop(handle, true);
    EXPECT_EQ(player.FindAnimScene(handle), nullptr);
    EXPECT_EQ(player.mGlobalAnim, nullptr) << "a stopped scene is no longer kept playing";
    EXPECT_EQ(player.FindAnimScene(0), nullptr);
    player.Unload(0x1234u);
    EXPECT_FALSE(player.IsLoaded(0x1234u));
}

TEST(AnimPlayerStandIn, ScenePoolIsBounded)
{
    CAnimPlayer player;
    player.Load(7u, 0, true);
    for (int i = 0; i < CAnimPlayer::kMaxScenes; ++i) EXPECT_NE(player.CreateAndPlayAnim(7u, 0), 0);
    EXPECT_EQ(player.CreateAndPlayAnim(7u, 0), 0) << "no free scene";
}

TEST(AnimChooserStandIn, SceneTypeNames)
{
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("Intro"), CAnimChooser::Intro);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("momentdynamic"), CAnimChooser::MomentDynamic);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("FinishCam"), CAnimChooser::FinishCam);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("Bogus"), CAnimChooser::Unknown);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum(nullptr), CAnimChooser::Unknown);
}

TEST(HudStandIn, PackagesPerLayoutAndHudWideResets)
{
    EXPECT_STREQ(TheHudResourceManager.GetHudFengName(PHT_STANDARD), "HUD_SingleRace.fng");
    EXPECT_STREQ(TheHudResourceManager.GetHudFengName(PHT_SPLIT2), "HUD_Player2.fng");
    EXPECT_STREQ(TheHudResourceManager.GetHudFengName(PHT_QUAD3), "HUD_QUAD_Player3.fng");

    FEngHud* a = new FEngHud(PHT_SPLIT1, "HUD_Player1.fng", nullptr, 0);
    FEngHud* b = new FEngHud(PHT_SPLIT2, "HUD_Player2.fng", nullptr, 1);
    EXPECT_EQ(IHud::_mTable.size(), 2u);
    FEngHud::ClearHudElements();
    EXPECT_FALSE(a->mHasCountdown);
    EXPECT_FALSE(b->mHasReadyElement);
    a->FadeAll(true);
    FEngHud::ResetHudElements();
    EXPECT_FALSE(a->mFaded);
    a->Release();
    b->Release();
    EXPECT_EQ(IHud::_mTable.size(), 0u) << "a released HUD leaves the list";
}

