// The speed-trap panel, the event timer with its urgency and last-seconds
// sounds, and the police heat meter.
#include "menus/hud/HudRaceFixture.h"

#include "attrib/gen/AttribGen.h"
#include "menus/hud/FeCountdownTimer.h"
#include "menus/hud/FeHeatMeter.h"
#include "menus/hud/FeSpeedTrapInfo.h"
#include "menus/hud/HudHelpers.h"

namespace {

namespace pickup_keys = Attrib::Hash::audio_pickup;

std::string TimerText(float seconds)
{
    char text[16] = {};
    Timer(seconds).PrintToString(text, 4);
    return text;
}

using SpeedTrapInfoTest = HudRaceTest;

TEST_F(SpeedTrapInfoTest, TheGoldTargetInThePlayersUnitsAndTheRoundedTotal)
{
    StartRace("speedtrap", 1, 2, [](VaultWriter::CollectionBuilder& c) { RaceRecords::Float(c, "TargetGold", 100.7f); });
    FeSpeedTrapInfo info(kPackage, 0);
    info.Toggle(HUD_SPEED_TRAP_INFO);
    // The value reads 0 before the first update, so the panel does not start out blank.
    EXPECT_EQ(Text("SPEED_TRAP_VALUE"), "0");
    struct Case {
        int units;
        float total;
        const char* target;
        const char* shown;
    };
    // With units at 1 the target of 100.7 reads 160: the fraction goes first, and 100 miles are
    // 160.9 kilometres, cut to 160. Converting 100.7 directly would give 162. The total is rounded
    // instead, 1026.6 to 1027 and 0.49 to 0, and is not converted.
    const Case cases[] = {{1, 1026.6f, "160", "1027"}, {0, 1027.4f, "100", "1027"}, {1, 0.49f, "160", "0"}};
    for (const Case& c : cases) {
        // The same panel serves all cases, so a change of units has to be picked up by an update.
        ids.SetInt(DALManager::kMetricUnits, c.units);
        ids.SetFloat(HudUtil::kIdSpeedTrapTotal, c.total);
        info.Update(Player());
        EXPECT_EQ(Text("SPEED_TRAP_TARGET_VALUE"), c.target) << c.units;
        EXPECT_EQ(Text("SPEED_TRAP_TARGET_VALUE_SHADOW"), c.target);
        EXPECT_EQ(Text("SPEED_TRAP_VALUE"), c.shown) << c.total;
        EXPECT_EQ(Text("SPEED_TRAP_VALUE_SHADOW"), c.shown);
    }
    EXPECT_TRUE(ScriptIs("SPEED_TRAP_GROUP", "SHOW"));
    EXPECT_TRUE(ScriptIs("SPEED_TRAP_TARGET_GROUP", "SHOW"));
}

struct CountdownTimerTest : HudRaceTest {
    void Make()
    {
        timer = std::make_unique<FeCountdownTimer>(kPackage, 0);
        timer->Toggle(HUD_COUNTDOWN_TIMER);
        Play(0.01f);
    }
    // The id chooses which clock is fed: the race time by default, or the time left in the round
    // for an elimination.
    void At(float seconds, int id = HudUtil::kIdRaceTime)
    {
        ids.SetFloat(id, seconds);
        timer->Update(Player(), 1.0f / 60.0f);
    }
    std::unique_ptr<FeCountdownTimer> timer;
};

TEST_F(CountdownTimerTest, TheEliminationTimerWarnsThePlacesAboutToGoOut)
{
    StartRace("eliminationrace", 1, 5);
    Make();
    // With five racers left, last place is HIGH, the two places ahead of it are MODERATE and the
    // first two are LOW. The time stays at 25 seconds throughout, so the place alone changes the
    // urgency.
    ids.SetInt(HudUtil::kIdRacersLeft, 5);
    const struct {
        int position;
        const char* urgency;
    } cases[] = {{5, "HIGH"}, {4, "MODERATE"}, {3, "MODERATE"}, {2, "LOW"}, {1, "LOW"}};
    for (const auto& c : cases) {
        ids.SetInt(HudUtil::kIdPosition, c.position);
        At(25.0f, HudUtil::kIdRoundTimeLeft);
        EXPECT_TRUE(ScriptIs("COUNTDOWN_TIMER", c.urgency)) << c.position;
        EXPECT_TRUE(ScriptIs("COUNTDOWN_TIMER_GROUP", "SHOW"));
        EXPECT_EQ(Text("COUNTDOWN_TIMER"), TimerText(25.0f));
        EXPECT_EQ(Text("COUNTDOWN_TIMER_SHADOW"), TimerText(25.0f));
    }
    // A negative time hides the timer. The drop from 25 to below zero also passes all of the last
    // ten seconds, so the silence checked below is a real one.
    At(-0.5f, HudUtil::kIdRoundTimeLeft);
    EXPECT_TRUE(ScriptIs("COUNTDOWN_TIMER_GROUP", "HIDE")) << "between rounds";
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_general_countdown_0), 0) << "an elimination round counts down silently";
}

TEST_F(CountdownTimerTest, ADriftChallengeTurnsAmberAtHalfTimeRedAtAQuarterAndSoundsTheLastTenSeconds)
{
    StartRace("driftchallenge", 1, 2);
    Make();
    // The first time seen, 120, is taken as the full length, so half is 60 and a quarter is 30.
    // Both limits belong to the more urgent side: 60.1 is still LOW and 60.0 is MODERATE.
    const struct {
        float left;
        const char* urgency;
    } steps[] = {{120.0f, "LOW"}, {60.1f, "LOW"}, {60.0f, "MODERATE"}, {30.1f, "MODERATE"}, {30.0f, "HIGH"}};
    for (const auto& s : steps) {
        At(s.left);
        EXPECT_TRUE(ScriptIs("COUNTDOWN_TIMER", s.urgency)) << s.left;
    }
    EXPECT_FLOAT_EQ(timer->mInitialRaceTime, 120.0f);
    // Steps of 0.25 are exact in binary, so the loop lands on each whole second and ends at -1.0.
    // Four frames fall in each second, yet each sound below may play only once.
    for (float left = 12.0f; left >= -1.0f; left -= 0.25f) At(left);
    for (int n = 0; n <= 10; ++n) {
        // The place in the array is the second at which the key sounds, so keys[n] belongs to n
        // seconds left.
        const unsigned long keys[] = {
            pickup_keys::key_general_countdown_0, pickup_keys::key_general_countdown_1, pickup_keys::key_general_countdown_2,
            pickup_keys::key_general_countdown_3, pickup_keys::key_general_countdown_4, pickup_keys::key_general_countdown_5,
            pickup_keys::key_general_countdown_6, pickup_keys::key_general_countdown_7, pickup_keys::key_general_countdown_8,
            pickup_keys::key_general_countdown_9, pickup_keys::key_general_countdown_10};
        EXPECT_EQ(SoundsPlayed(keys[n]), 1) << n;
    }
}

TEST_F(CountdownTimerTest, AFrameThatJumpsPastTwoSecondsSoundsBoth)
{
    StartRace("speedtrap", 1, 2);
    Make();
    // This sets the previous time. The next frame goes from 10.5 to 8.5, past ten and nine but not
    // eight.
    At(10.5f);
    At(8.5f);
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_general_countdown_10), 1);
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_general_countdown_9), 1);
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_general_countdown_8), 0);
    EXPECT_EQ(mSounds.Newest(0).car, Car(0).GetSimable()) << "on the leader's car";
}

struct HeatMeterTest : HudRaceTest {
    HeatMeterTest()
    {
        StartRace("circuit", 1, 2);
        meter = std::make_unique<FeHeatMeter>(kPackage, 0);
        meter->Toggle(HUD_HEAT_METER);
        Play(0.01f);
    }
    // Heat goes onto the player's car and is followed by one update, so each call is one frame of
    // the meter.
    void Heat(float heat)
    {
        Car().mPolice.mHeat = heat;
        meter->Update(Player());
    }
    // The steps are numbered from 0 to 4. The joined name is a temporary that lives until ScriptIs
    // has returned.
    static bool Step(int i, const char* script) { return ScriptIs(("HEAT_METER_LVL_" + std::to_string(i)).c_str(), script); }
    std::unique_ptr<FeHeatMeter> meter;
};

TEST_F(HeatMeterTest, RisingToFullHeatShowsTheLastStepsWithOneBadge)
{
    ids.SetInt(DALManager::kIsCopsInRace, 1);
    // The values fit one step for each fifth of heat begun: 0.55 gives three, 0.85 and 0.9 give
    // five, and 0.3 gives two.
    Heat(0.55f);
    EXPECT_EQ(meter->mCurrentHeatLevel, 3);
    EXPECT_TRUE(ScriptIs("HEAT_INDICATOR_GROUP", "SHOW"));
    EXPECT_TRUE(ScriptIs("HEAT_INDICATOR_FLASHER", "HEAT_GAIN"));
    // Going from three steps to five adds two in one update. The badge count runs from the start
    // of the test, so both rises together may have made only one sound.
    Heat(0.85f);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Step(i, "SHOW")) << i;
    EXPECT_EQ(meter->mCurrentHeatLevel, 5);
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_add_police_badge), 1);
    EXPECT_TRUE(ScriptIs("HEAT_INDICATOR_FLASHER", "HEAT_MAX"));
    Heat(0.9f);
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_add_police_badge), 1) << "still the same five steps";

    // With two steps left, number 1 is the last one shown and number 2 the first one hidden.
    Heat(0.3f);
    EXPECT_TRUE(Step(1, "SHOW"));
    EXPECT_TRUE(Step(2, "HIDE"));
    EXPECT_TRUE(ScriptIs("HEAT_INDICATOR_FLASHER", "HEAT_LOSS"));
}

TEST_F(HeatMeterTest, ARaceWithoutPoliceNeverShowsTheMeter)
{
    // The heat below would light all five steps in a race with police, so the flag alone keeps the
    // level at 0.
    ids.SetInt(DALManager::kIsCopsInRace, 0);
    Heat(0.85f);
    EXPECT_TRUE(ScriptIs("HEAT_INDICATOR_GROUP", "HIDE"));
    EXPECT_EQ(meter->mCurrentHeatLevel, 0);
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_add_police_badge), 0);
}

}  // namespace
