// The speedometer: digits and units, the powerslide tint, the launch
// tachometer's sweet spot and the drag rev counter.
#include "menus/hud/HudElementFixture.h"

#include "core/hash/bStringHash.h"
#include "frontend/feng/FEImage.h"
#include "menus/hud/Tachometer.h"
#include "support/LanguageStrings.h"
#include "support/RaceKinds.h"
#include "vehicle/GearboxTypes.h"

namespace {

// The constructor body runs after the members are built, so race exists before tacho and outlives
// it. Toggling HUD_TACHOMETER here lets each test go straight to setting fields on the car and
// calling Update.
struct TachometerTest : HudElementTest {
    TachometerTest()
    {
        // The tests compare shown text with these four strings, so they have to be in the table
        // before the first Update.
        AddLanguageString(0xBC911361u, "KM/H");
        AddLanguageString(0xBC911BE3u, "MPH");
        AddLanguageString(0xDACAA42Bu, "R");
        AddLanguageString(0xA6D7D00Au, "N");
        tacho.Toggle(HUD_TACHOMETER);
    }
    void Units(int option) { race.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = static_cast<unsigned char>(option); }
    DataIdRace::Car& car() { return race.CarOf(0); }
    static FEColor Colour(const char* name) { return FE::Object::GetObjectColor(Object(name)); }

    DataIdRace::Race race{1, 1};
    Tachometer tacho{kPackage, 0};
};

TEST_F(TachometerTest, ReversingShowsTheSpeedWithoutItsSignInTheChosenUnits)
{
    struct Case {
        int option;
        const char* digits;
        const char* units;
    };
    // -12.7 m/s is -45.72 km/h and -28.41 mph.
    const Case cases[] = {{1, "45", "KM/H"}, {0, "28", "MPH"}, {1, "45", "KM/H"}};
    // Both results tell cutting from rounding or flooring: 45.72 must show 45, not 46, and the
    // sign must be gone. The third case goes back to km/h to prove that the label follows a change
    // in either direction.
    car().mSpeed = -12.7f;
    for (const Case& c : cases) {
        Units(c.option);
        tacho.Update(&race.PlayerOf(0));
        EXPECT_EQ(Text("ZYL09_SPEED"), c.digits) << c.option;
        EXPECT_EQ(Text("ZYL09_SPEED_SHADOW"), c.digits);
        // The label follows the option in the same frame.
        EXPECT_EQ(Text("ZYL09_KMH"), c.units) << c.option;
    }
}

TEST_F(TachometerTest, PowerslidingTintsTheDigitsFromYellowToRedAndWhiteAfterwards)
{
    struct Case {
        float rate;
        long r, g, b;
    };
    // The values fit two straight ramps: white to (255, 255, 100) at 0.33, then on to (255, 50,
    // 50) at 1. At 0.165, half way up the first, blue is 255 - 155 / 2 = 177.5, cut to 177.
    const Case cases[] = {{0.0f, 255, 255, 255}, {0.165f, 255, 255, 177}, {0.66f, 255, 154, 75}, {1.0f, 255, 50, 50}};
    car().mPowersliding = true;
    for (const Case& c : cases) {
        car().mPowerslideDeccel = c.rate;
        tacho.Update(&race.PlayerOf(0));
        const FEColor colour = Colour("ZYL09_SPEED");
        EXPECT_EQ(colour, FEColor(c.r, c.g, c.b, 255)) << c.rate << ": " << colour.r << " " << colour.g << " " << colour.b;
    }
    // The rate is still 1.0 from the last case, so the white digits can only come from the cleared
    // flag.
    car().mPowersliding = false;
    tacho.Update(&race.PlayerOf(0));
    EXPECT_EQ(Colour("ZYL09_SPEED"), FEColor(255, 255, 255, 255));
    EXPECT_FALSE(tacho.mWasDrifting);
}

TEST_F(TachometerTest, DraftingFlashesTheDigits)
{
    car().mDrafting = true;
    tacho.Update(&race.PlayerOf(0));
    EXPECT_TRUE(ScriptIs("ZYL09_SPEED_FLASHER", "FLASH"));
    // The same object carries over from the drafting frame, so this checks the way back as well as
    // the start.
    car().mDrafting = false;
    tacho.Update(&race.PlayerOf(0));
    EXPECT_TRUE(ScriptIs("ZYL09_SPEED_FLASHER", "SHOW"));
}

TEST_F(TachometerTest, TheLaunchWindowLightsOnlyInsideItsEnds)
{
    car().GiveRaceEngine(3000.0f, 1000.0f);  // the window is 3000 to 4000 rpm of 8000
    car().mStaging = 1;
    struct Case {
        float rpm;
        bool lit;
        // The expected angles follow (rpm - 4000) * 0.0225 degrees: 3500 gives -11.25, and 12000
        // gives 180.
        float needle;
    };
    // The launch needle is not clamped: past the top of the scale it turns on.
    const Case cases[] = {{3000.0f, false, -22.5f}, {3500.0f, true, -11.25f}, {4000.0f, false, 0.0f},
                          {2000.0f, false, -45.0f}, {12000.0f, false, 180.0f}};
    // Both ends of the window count as outside: 3000 and 4000 stay unlit while 3500 lights the
    // dial and the needle together.
    for (const Case& c : cases) {
        car().mRpm = c.rpm;
        tacho.Update(&race.PlayerOf(0));
        EXPECT_EQ(Texture("RPM_SWEETSPOT"), bStringHashUpper(c.lit ? "SWEETSPOT_ON" : "SWEETSPOT")) << c.rpm;
        EXPECT_EQ(Texture("ZYL09_RPM_NEEDLE"), bStringHashUpper(c.lit ? "TACHOMETER_NEEDLE_ON" : "TACHOMETER_NEEDLE"));
        const float angle = RotationZ("ZYL09_RPM_NEEDLE");
        // std::remainder takes the difference to the nearest whole turn, so an angle stored as
        // 337.5 matches an expected -22.5.
        EXPECT_NEAR(std::remainder(angle - (c.needle * 1.0f), 360.0f), 0.0f, 0.01f) << c.rpm << ": " << angle;
    }
    // The window starts 4000 rpm below the top: a quarter turn of the half-circle dial.
    EXPECT_NEAR(RotationZ("RPM_SWEETSPOT"), -90.0f, 0.01f);
    EXPECT_TRUE(tacho.mWasStaging);

    // One update after staging ends must play the outro, bring the speed group back and clear the
    // remembered state.
    car().mStaging = 0;
    tacho.Update(&race.PlayerOf(0));
    EXPECT_TRUE(ScriptIs("ZYL09_SPEEDO_GROUP", "OUTRO"));
    EXPECT_TRUE(ScriptIs("ZYL09_SPEED_GROUP", "SHOW"));
    EXPECT_FALSE(tacho.mWasStaging);
}

TEST_F(TachometerTest, TheDragNeedleRestsAtItsEndAboveTheMaximumRpm)
{
    RaceKinds::Kind drag("drag");
    GRaceStatus::fObj->mRaceParms = drag.Parms();
    car().mGear = G_THIRD;
    // The scale runs from 30 degrees at rest to -90 at 8000 rpm. Without the clamp, 16000 would
    // turn the needle to 30 - 240 = -210.
    for (const float rpm : {8000.0f, 9000.0f, 16000.0f}) {
        car().mRpm = rpm;
        tacho.Update(&race.PlayerOf(0));
        EXPECT_NEAR(RotationZ("RPM_NEEDLE"), -90.0f, 0.01f) << rpm;
    }
    car().mRpm = 4000.0f;
    tacho.Update(&race.PlayerOf(0));
    EXPECT_NEAR(RotationZ("RPM_NEEDLE"), -30.0f, 0.01f) << "half way from 30 to -90";
    EXPECT_EQ(Text("RPM_GEAR_NUMBER"), "3");
    EXPECT_TRUE(ScriptIs("RPM_GROUP", "SHOW"));
    // The global status points into the local drag object, so the pointer is cleared before that
    // object is destroyed at the end of the test.
    GRaceStatus::fObj->mRaceParms = nullptr;
}

TEST_F(TachometerTest, GearLetters)
{
    const struct {
        int gear;
        const char* text;
    } cases[] = {{G_REVERSE, "R"}, {G_NEUTRAL, "N"}, {G_FIRST, "1"}, {G_FOURTH, "4"}, {G_EIGHTH, "8"}, {G_MAX, "N"}};
    // G_MAX lies past the real gears and must read as neutral. EXPECT_STREQ compares the
    // characters, not the pointers.
    for (const auto& c : cases) EXPECT_STREQ(Tachometer::GetLetterForGear(c.gear), c.text) << c.gear;
}

}  // namespace
