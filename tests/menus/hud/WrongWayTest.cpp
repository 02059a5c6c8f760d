// The wrong-way warning against the world clock: its delay, dimming and
// closing, the reset prompt's button by speed and controller, and the
// players who never see it.
#include "menus/hud/HudRaceFixture.h"

#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/WrongWIndi.h"

namespace {

struct WrongWayTest : HudRaceTest {
    WrongWayTest()
    {
        StartRace("circuit", 1, 2);
        indicator.Toggle(HUD_WRONG_WAY);
        indicator.StartNewMode(Player(), GRace::kRaceType_Circuit);
    }
    // One frame at world time `seconds`, facing the wrong way or not.
    void At(double seconds, bool wrongWay)
    {
        SetWorldSeconds(seconds);
        Car().mWrongWay = wrongWay;
        indicator.Update(Player());
    }
    static bool Warning(const char* script) { return ScriptIs("WRONGWAY_CONTROLLER", script); }
    static bool Prompt(const char* script) { return ScriptIs("RESET_CAR_BUTTON", script); }

    WrongWIndi indicator{kPackage, 0};
};

TEST_F(WrongWayTest, TurningBackWithinTheDelayShowsNothing)
{
    At(10.0, true);
    At(10.5, true);
    At(10.74, true);
    At(10.8, false);
    At(12.0, false);
    EXPECT_TRUE(Warning("HIDE"));
}

TEST_F(WrongWayTest, TheWarningShowsAfterTheDelayDimsLaterAndGoesAtOnce)
{
    struct Step {
        double at;
        bool wrongWay;
        const char* warning;
    };
    const Step steps[] = {
        {10.0, true, "HIDE"},  {10.74, true, "HIDE"}, {10.75, true, "SHOW"}, {13.74, true, "SHOW"},
        {13.75, true, "DIM"},  {20.0, true, "DIM"},   {20.02, false, "HIDE"},
    };
    for (const Step& s : steps) {
        At(s.at, s.wrongWay);
        EXPECT_TRUE(Warning(s.warning)) << s.at;
    }
    EXPECT_TRUE(Prompt("HIDE")) << "the prompt goes with it";
}

TEST_F(WrongWayTest, TheResetPromptAsksForTheButtonOnlyBelowTenMetresASecond)
{
    struct Step {
        float speed;
        int controller;
        const char* picture;
        const char* script;
    };
    const Step steps[] = {
        {10.0f, eFE_CC_RIZORIRERA_CLASSIC, "NOBUTTON", "SHOW"},   // too fast for a reset
        {9.9f, eFE_CC_RIZORIRERA_CLASSIC, "CLASSIC_MINUS", "FLASHER"},
        {9.9f, eFE_CC_RIZORIRERA_WHEEL, "CLASSIC_MINUS", "FLASHER"},  // a wheel keeps the picture
        {5.0f, eFE_CC_GAMECUBE, "GC_X", "FLASHER"},
        {5.0f, eFE_CC_RIZORIRERA_NUNCHUCK, "R2", "FLASHER"},
        {12.0f, eFE_CC_RIZORIRERA_NUNCHUCK, "NOBUTTON", "SHOW"},
        {5.0f, eFE_CC_RIZORIRERA_NUNCHUCK, "R2", "FLASHER"},  // the type is read again after the fast spell
    };
    At(10.0, true);
    At(11.0, true);  // the warning is up
    for (const Step& s : steps) {
        Car().mSpeed = s.speed;
        ids.SetInt(HudUtil::kIdControllerType, s.controller);
        At(11.5, true);
        EXPECT_EQ(Texture("RESET_CAR_BUTTON"), bStringHashUpper(s.picture)) << s.speed << " " << s.controller;
        EXPECT_TRUE(Prompt(s.script)) << s.speed << " " << s.controller;
    }
}

TEST_F(WrongWayTest, BustedPlayersAndFinishedRacersNeverSeeIt)
{
    Car().mArcade.mBusted = true;
    At(10.0, true);
    At(12.0, true);
    EXPECT_TRUE(Warning("HIDE"));
    EXPECT_EQ(indicator.mIsWrongWay, 0);

    Car().mArcade.mBusted = false;
    Racer().SetFinishReason(kFinishReason_Completed);
    At(14.0, true);
    At(16.0, true);
    EXPECT_TRUE(Warning("HIDE"));
}

}  // namespace
