// The options ids: settings of the profiles read, stored and stepped.
#include <gtest/gtest.h>

#include <string>

#include "database/DALManager.h"
#include "database/DALOptions.h"
#include "support/ScopedFEProfiles.h"
#include "support/ThrowingAsserts.h"

namespace {

// Reads, stores and steps profile settings through the numeric ids of the global data manager,
// then looks at the profile fields directly to see what really changed. The fixture supplies a set
// of profiles for each test and resets the manager before and after, since that object outlives
// the tests. Answers come in three kinds: true, false for an id or index that names nothing at the
// moment, and a failed assert for an operation the id does not support, whose text FailureOf
// returns.
class OptionsDataTest : public ::testing::Test {
protected:
    void SetUp() override { gTheDALManager.Reset(); }
    void TearDown() override { gTheDALManager.Reset(); }
    AudioSettings& Audio() { return mProfiles.Global().mOptionsSettings.TheAudioSettings; }
    PlayerSettings& Player(int p) { return mProfiles.User(p).mOptionsSettings; }
    ScopedFEProfiles mProfiles;
};

TEST_F(OptionsDataTest, MasteredVolumesAreTheVolumeTimesTheMasterAndCannotBeSet)
{
    Audio().MasterVol = 0.5f;
    Audio().SpeechVol = 0.8f;
    float v = 0.0f;
    // 5008 answers the product, 0.5 * 0.8 = 0.4, while 5007 below writes SpeechVol itself: 0.25 is
    // stored as given, with the master left out.
    ASSERT_TRUE(gTheDALManager.GetFloat(5008, v));
    EXPECT_FLOAT_EQ(v, 0.4f);
    EXPECT_TRUE(gTheDALManager.SetFloat(5007, 0.25f));
    EXPECT_EQ(Audio().SpeechVol, 0.25f);
    EXPECT_NE(FailureOf([] { gTheDALManager.SetFloat(5008, 1.0f); })
                  .find("DALOptions: Attempting to SetFloat on invalid valueType\n"),
              std::string::npos);
    EXPECT_FALSE(gTheDALManager.GetFloat(5004, v)) << "time of day";
}

TEST_F(OptionsDataTest, AnalogDrivingReadsZeroAndSettingItChangesNothing)
{
    Player(0).DriveWithAnalog = true;
    // Starts at 7 so that the 0 read back is known to have been written by GetInt.
    int v = 7;
    ASSERT_TRUE(gTheDALManager.GetInt(5030, v, 0));
    EXPECT_EQ(v, 0);
    Player(0).DriveWithAnalog = false;
    // The set answers true although the flag stays false, so a caller cannot tell from the answer
    // that nothing was stored.
    EXPECT_TRUE(gTheDALManager.SetInt(5030, 1, 0));
    EXPECT_FALSE(Player(0).DriveWithAnalog);
}

TEST_F(OptionsDataTest, ControllerConfigurationStepsWrapAndSetTheAnalogFlag)
{
    // The player's port holds configuration 9: one step on wraps to 0.
    FEManager& fe = mProfiles.mFE;
    fe.mPlayerJoyports[0] = 0;
    // The slot is looked up with GetPlayersJoystickPort rather than written as 0, so the test does
    // not depend on how a joyport number maps to a port.
    fe.mControllerConfig[static_cast<int>(fe.GetPlayersJoystickPort(0))] = static_cast<eControllerType>(9);
    Player(0).Config = CC_CONFIG_CLASSIC;
    Player(0).DriveWithAnalog = false;
    ASSERT_TRUE(gTheDALManager.IncrementInt(5033, 1, 0, 0));
    EXPECT_EQ(Player(0).Config, CC_CONFIG_WIIMOTE_1);
    EXPECT_FALSE(Player(0).DriveWithAnalog) << "the flip goes through the id that changes nothing";

    // Wheel only: configuration 1 wraps to 0; the analog flag is asked on,
    // through the same id, which keeps it as it was.
    fe.mControllerConfig[static_cast<int>(fe.GetPlayersJoystickPort(0))] = static_cast<eControllerType>(1);
    // Config starts on a value other than the expected one, so a step that did nothing would fail
    // the check.
    Player(0).Config = CC_CONFIG_NUNCHUCK;
    ASSERT_TRUE(gTheDALManager.IncrementInt(5033, 1, 0, 1));
    EXPECT_EQ(Player(0).Config, CC_CONFIG_WIIMOTE_1);
    EXPECT_FALSE(Player(0).DriveWithAnalog);
    // Not at the end: one step on, no wrap.
    ASSERT_TRUE(gTheDALManager.IncrementInt(5033, 1, 0, 0));
    EXPECT_EQ(Player(0).Config, CC_CONFIG_GAMECUBE);
}

TEST_F(OptionsDataTest, SplitScreenSkipsTheMiddleMiniMapMode)
{
    GameplaySettings& game = mProfiles.Global().mOptionsSettings.TheGameplaySettings;
    ASSERT_TRUE(gTheDALManager.IncrementInt(5047, 1));
    EXPECT_EQ(game.RacingMiniMapMode, 1);
    gTheDALManager.SetInt(3015, 1);
    ASSERT_TRUE(gTheDALManager.IncrementInt(5047, 1));
    EXPECT_EQ(game.RacingMiniMapMode, 2);
}

TEST_F(OptionsDataTest, SongKeyAndRetiredIdsAnswerAsTheyStand)
{
    // A missing song still writes the output: v goes from 5 to 0 although the answer is false.
    // Out-of-range players, tested further down, leave the output alone.
    int v = 5;
    EXPECT_FALSE(gTheDALManager.GetInt(5066, v)) << "no song";
    EXPECT_EQ(v, 0);
    // Keys use all 32 bits but travel as int, so -2 has to come back with the same bits,
    // 0xFFFFFFFE, and a negative value is no sign of failure.
    gTheDALManager.SetInt(5066, -2);
    EXPECT_TRUE(gTheDALManager.GetInt(5066, v));
    EXPECT_EQ(static_cast<unsigned int>(v), 0xFFFFFFFEu);
    for (const int id : {5079, 5080, 5082}) {
        // These ids answer true without writing, so v must still hold the 42 set here on each
        // round.
        v = 42;
        EXPECT_TRUE(gTheDALManager.GetInt(id, v, 0)) << id;
        EXPECT_EQ(v, 42) << id;
        EXPECT_TRUE(gTheDALManager.IncrementInt(id, 1, 0)) << id;
    }
    EXPECT_NE(FailureOf([&] { gTheDALManager.GetInt(5081, v); }).find("GetInt on invalid valueType"),
              std::string::npos);
}

// Movie scripts pass the player and event type: anything else names nothing.
TEST_F(OptionsDataTest, PlayersAndEventTypesOutsideTheirRangesAnswerFalseAndChangeNothing)
{
    RaceSettings& drag = mProfiles.Global().mQuickRaceSettings[DAL_EVENT_TYPE_DRAG];
    drag.NumLaps = 3;
    int v = -7;
    // Player 4 is refused by these ids even though the profiles have user slots beyond it.
    for (const int player : {-1, 4, 1000}) {
        EXPECT_FALSE(gTheDALManager.GetInt(5023, v, player)) << player;
        EXPECT_FALSE(gTheDALManager.SetInt(5035, 2, player)) << player;
        EXPECT_FALSE(gTheDALManager.IncrementInt(5032, 1, player)) << player;
    }
    // 10 and the largest int must be turned away before the type is used as an index into the
    // quick-race settings.
    for (const int type : {-1, 10, 0x7FFFFFFF}) {
        EXPECT_FALSE(gTheDALManager.SetInt(5068, 9, type)) << type;
        EXPECT_FALSE(gTheDALManager.IncrementInt(5068, 1, type)) << type;
    }
    EXPECT_EQ(v, -7);
    EXPECT_TRUE(gTheDALManager.IncrementInt(5068, 1, DAL_EVENT_TYPE_DRAG));
    EXPECT_EQ(drag.NumLaps, 4);
    EXPECT_TRUE(gTheDALManager.SetInt(5069, 5, DAL_EVENT_TYPE_DRAG));
    EXPECT_TRUE(drag.TrackDirection);
}

TEST_F(OptionsDataTest, FieldsAreReadStoredAndSteppedInTheirProfiles)
{
    EXPECT_TRUE(gTheDALManager.SetInt(5035, 2, 1));
    EXPECT_EQ(Player(1).OverallDifficulty, OVERALLDIFFICULTY_HARD);
    EXPECT_NE(Player(0).OverallDifficulty, OVERALLDIFFICULTY_HARD) << "each player has their own";
    Player(2).SensitivitySetting = SS_HIGH;
    // SS_HIGH is the last value: one step on wraps to SS_LOW, and one step back from there wraps
    // to SS_HIGH again.
    ASSERT_TRUE(gTheDALManager.IncrementInt(5032, 1, 2));
    EXPECT_EQ(Player(2).SensitivitySetting, SS_LOW);
    ASSERT_TRUE(gTheDALManager.IncrementInt(5032, -1, 2));
    EXPECT_EQ(Player(2).SensitivitySetting, SS_HIGH);
    EXPECT_TRUE(gTheDALManager.SetInt(5045, 1));
    int v = 0;
    EXPECT_TRUE(gTheDALManager.GetInt(5045, v));
    EXPECT_EQ(v, 1);
    // For 5050 the last argument is a mask of map items, not a player, so items can be joined with
    // a bitwise or.
    EXPECT_TRUE(gTheDALManager.SetInt(5050, 1, WMIT_COP_CAR));
    EXPECT_TRUE(gTheDALManager.GetInt(5050, v, WMIT_COP_CAR | WMIT_SHOP));
    EXPECT_EQ(v, 1);
}

TEST(OptionsDataNoProfile, WithoutAGlobalProfileOnlyIntegerDefaultsAnswer)
{
    // This test stays outside the fixture because ScopedFEProfiles would supply a manager. The
    // pointer is global, so it is put back at the end; the checks are EXPECTs, which carry on
    // after a failure and so still reach that line.
    FEManager* saved = FEManager::mInstance;
    FEManager::mInstance = nullptr;
    float f = 3.0f;
    EXPECT_FALSE(gTheDALManager.GetFloat(5006, f));
    EXPECT_FALSE(gTheDALManager.GetDefaultFloat(5006, f));
    // A refused float leaves the caller's value as it was.
    EXPECT_EQ(f, 3.0f);
    int v = 0;
    EXPECT_TRUE(gTheDALManager.GetDefaultInt(5052, v));
    EXPECT_EQ(v, 2);
    EXPECT_NE(FailureOf([&] { gTheDALManager.GetDefaultInt(5046, v); }).find("GetDefaultInt on invalid valueType"),
              std::string::npos)
        << "the current mini-map mode has no default";
    FEManager::mInstance = saved;
}

}  // namespace
