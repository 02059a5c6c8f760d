// Behaviour of the animation chooser's type names, the HUD, front-end and screen-text stand-ins the kernel and events rely on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "anim/AnimChooser.h"
#include "events/EventSys.h"
#include "frontend/localization/Localization.h"
#include "menus/hud/FEngHud.h"
#include "support/EventQueues.h"
#include "frontend/FrontendServices.h"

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

    // Without a package engine the HUDs have no objects to drive; their
    // elements are made all the same (those that follow pick-ups listen on
    // the message bus).
    EnsureEventQueues();
    FEngHud* a = new FEngHud(PHT_SPLIT1, "HUD_Player1.fng", nullptr, 0);
    FEngHud* b = new FEngHud(PHT_SPLIT2, "HUD_Player2.fng", nullptr, 1);
    EXPECT_EQ(IHud::_mTable.size(), 2u);
    EXPECT_NE(FEngHud::p321Go[0], nullptr);
    EXPECT_NE(FEngHud::pReady[1], nullptr);
    a->FadeAll(true);
    a->BeginCountdown(1);
    EXPECT_TRUE(a->IsActive());
    FEngHud::ResetHudElements();
    EXPECT_FALSE(a->IsActive()) << "the countdown is back at idle";
    a->Release();
    b->Release();
    EXPECT_EQ(IHud::_mTable.size(), 0u) << "a released HUD leaves the list";
    EXPECT_NE(FEngHud::p321Go[0], nullptr) << "the race-start elements outlive their HUDs";
    FEngHud::ClearHudElements();
    EXPECT_EQ(FEngHud::p321Go[0], nullptr);
    EXPECT_EQ(FEngHud::pReady[1], nullptr);
}

