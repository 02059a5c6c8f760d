// The race-start ready prompt: tutorial texts of career races, the player's
// colour and the button picture of the player's controller.
#include <gtest/gtest.h>

#include <memory>

#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/UserProfile.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEImage.h"
#include "gameplay/GRaceStatus.h"
#include "menus/MenuFixtures.h"
#include "menus/hud/FeHudReady.h"
#include "support/DataIdRace.h"
#include "support/RaceKinds.h"
#include "support/ThrowingAsserts.h"

namespace {

// The hashes are read straight after construction, with no Update between, so the choice of
// tutorial and picture has to be made in the FeHudReady constructor. The null package name is
// enough, as no object on screen is looked at.
TEST(FeHudReadyTutorial, CareerRacesShowTheirTutorialOnceAndOtherTypesKeepThePlainPrompt)
{
    struct Case {
        const char* raceType;
        bool played;
        unsigned int stringId;
        const char* icon;
    };
    // "circuit" keeps the same string hash in both rows and only the picture changes from
    // CONFIRM_TUTORIAL to CONFIRM once it was played. A non-zero string hash alone therefore does
    // not mean that the tutorial is still due.
    const Case cases[] = {
        {"circuit", false, 0xDFDC5E0Bu, "CONFIRM_TUTORIAL"},
        {"circuit", true, 0xDFDC5E0Bu, "CONFIRM"},
        {"timeattack", false, 0x77D37664u, "CONFIRM_TUTORIAL"},
        // No tutorial for these: the plain prompt, and the race start goes on.
        {"p2p", false, 0u, "CONFIRM"},
        {"timedcircuit", false, 0u, "CONFIRM"},
        {"teamrace", false, 0u, "CONFIRM"},
    };
    ThrowingAsserts asserts;
    gTheDALManager.Reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raceType) + (c.played ? " played" : ""));
        DataIdRace::Race race(1, 1);
        const RaceKinds::Kind kind(c.raceType);
        // Race parameters, context and the played flag all have to be set before the prompt is
        // built below.
        GRaceStatus::fObj->mRaceParms = kind.Parms();
        GRaceStatus::fObj->SetRaceContext(GRace::kRaceContext_Career);
        FEManager::mInstance->GetUserProfile(0)->mCareerSettings.mPlayedCircuitTutorial = c.played;
        FeHudReady ready(nullptr, 0, 1);
        EXPECT_EQ(ready.mTutorialStrHash, c.stringId);
        EXPECT_EQ(ready.mIconHash, bStringHashUpper(c.icon));
        // Outside the career there is no tutorial at all.
        GRaceStatus::fObj->SetRaceContext(GRace::kRaceContext_QuickRace);
        FeHudReady quick(nullptr, 0, 1);
        EXPECT_EQ(quick.mTutorialStrHash, 0u);
        // Locals are destroyed in reverse order, `kind` before `race`, so the race status lets go
        // of the parameters while both still exist.
        GRaceStatus::fObj->mRaceParms = nullptr;
    }
}

// Both images name guid 50 as their parent, which makes them the leaves of the CONFIRM group. They
// are the two objects the prompt is expected to register.
struct FeHudReadyTest : menutest::PackageFixture {
    FeHudReadyTest()
    {
        gTheDALManager.Reset();
        using menutest::Obj;
        fng::Object group = Obj("CONFIRM", FE_Group, 0, 0, 1, 1);
        group.guid = 50;
        fng::Object bkg = Obj("HELP_BOX_BKG", FE_Image, 0, 0, 1, 1);
        bkg.parent = 50;
        fng::Object button = Obj("BUTTON_A", FE_Image, 0, 0, 1, 1);
        button.parent = 50;
        Push("HUD_Ready", {group, bkg, button});
    }
    unsigned int Button() const
    {
        // The result of the lookup is used without a null check, so the package has to contain
        // BUTTON_A.
        return FE::Image::FindImage("HUD_Ready.fng", static_cast<int>(bStringHashUpper("BUTTON_A")))->Handle;
    }
};

TEST_F(FeHudReadyTest, PromptInThePlayersColourWithTheControllersButton)
{
    const unsigned int colours[] = {0xFF5789A6u, 0xFFE1601Du, 0xFFAEB747u, 0xFFDEBA20u};
    for (int player = 0; player < 4; ++player) {
        FeHudReady ready("HUD_Ready.fng", player, 4);
        const FEColor c = FE::Object::GetObjectColor(FE::Object::FindObject("HUD_Ready.fng", bStringHashUpper("HELP_BOX_BKG")));
        EXPECT_EQ(static_cast<unsigned long>(c), colours[player]);
        EXPECT_EQ(ready.GetNumObjects(), 2);
    }
    EXPECT_EQ(FeHudReady::GetPlayerColour(4), 0u);

    FeHudReady ready("HUD_Ready.fng", 1, 2);
    // Player 1 is put on port 2, which is why the loop below changes entry 2 of the controller
    // table and not entry 1.
    FEManager::mInstance->SetPlayersJoystickPort(1, 2);
    const struct {
        int controller;
        const char* texture;
    } steps[] = {{3, "CLASSIC_A"}, {4, "CLASSIC_A"}, {5, "GC_A"}, {0, "CROSS"}, {4, "CROSS"}, {2, "CROSS"}};
    // The order of the steps matters: controller 4 leaves the picture as it was, so it shows
    // CLASSIC_A after 3 but CROSS after 0. The controller is recorded all the same.
    for (const auto& s : steps) {
        FEManager::mInstance->mControllerConfig[2] = static_cast<eControllerType>(s.controller);
        ready.Update(nullptr);
        EXPECT_EQ(Button(), bStringHashUpper(s.texture)) << s.controller;
        EXPECT_EQ(ready.mCurrentController, s.controller);
    }
}

TEST_F(FeHudReadyTest, WaitingAndConfirming)
{
    FeHudReady ready("HUD_Ready.fng", 0, 1);
    EXPECT_TRUE(ready.IsPlayerReady());
    ready.SetPlayerReady(false);
    EXPECT_FALSE(ready.IsPlayerReady());
    ready.SetPlayerReady(true);
    EXPECT_TRUE(ready.IsPlayerReady());
    // A recorded controller is planted and the player made unready, so that StartNewMode has both
    // to put back: ready again, and -1 for no controller.
    ready.mCurrentController = 3;
    ready.SetPlayerReady(false);
    ready.StartNewMode(nullptr, 1);
    EXPECT_TRUE(ready.IsPlayerReady());
    EXPECT_EQ(ready.mCurrentController, -1);
}

}  // namespace
