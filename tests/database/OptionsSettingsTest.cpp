// Player and console settings: factory defaults, the controller tables, the
// camera choice and the saved records.
#include <gtest/gtest.h>

#include <string>

#include "attrib/AttribHash.h"
#include "camera/Camera.h"
#include "core/script/VeldScript.h"
#include "database/OptionsSettings.h"
#include "database/PlayerSettings.h"
#include "frontend/localization/Languages.h"
#include "render/CinematicTuning.h"

namespace {

// Checks what the player, gameplay, video and audio settings hold after Default, how a controller
// configuration and the analog flag choose a HUD key, and how settings are written as
// tab-separated text and read back. Reading depends on order: the script must first be moved onto
// a record with GetNextCommand, and the loaders then take fields from it in the order the savers
// wrote them. Language and camera flags are globals, so the tests that change them set them back.
TEST(OptionsSettings, SpeedoUnitsDefaultFollowsTheLanguage)
{
    const eLanguages saved = GetCurrentLanguage();
    const struct { eLanguages language; int units; } cases[] = {
        {eLANGUAGE_ENGLISH, 0}, {eLANGUAGE_ENGLISH_EUROPE, 0}, {eLANGUAGE_FRENCH, 1}, {eLANGUAGE_FRENCH_EUROPE, 1}};
    for (const auto& c : cases) {
        // The language has to be set before Default runs, because that is when the units are
        // chosen.
        LocalizationHostSetLanguage(c.language);
        OptionsSettings options;
        options.Default();
        EXPECT_EQ(options.TheGameplaySettings.SpeedoUnits, c.units) << c.language;
    }
    LocalizationHostSetLanguage(saved);
}

TEST(OptionsSettings, DefaultsFillEveryRecord)
{
    OptionsSettings options;
    options.Default();
    const GameplaySettings& g = options.TheGameplaySettings;
    EXPECT_FALSE(g.AutosaveOn);
    EXPECT_TRUE(g.RubberBandAssist && g.GCRumbleOn && g.JumpCam);
    EXPECT_EQ(g.MapItems, 0xFFFFFFFFu);
    EXPECT_EQ(g.LastPursuitMapZoom, 2);
    EXPECT_FLOAT_EQ(g.HighlightCam, 127.5f);
    EXPECT_FLOAT_EQ(options.TheVideoSettings.FEScale, 1.0f);
    EXPECT_TRUE(options.TheVideoSettings.WideScreen);
    EXPECT_FLOAT_EQ(options.TheAudioSettings.SpeedVol, 1.0f);
    EXPECT_EQ(options.TheAudioSettings.AudioMode, 2);

    PlayerSettings player;
    // Set before Default to show that the reset passes over the index.
    player.Player = 3;
    player.Default();
    EXPECT_TRUE(player.GaugesOn && player.DriveWithAnalog && player.DriveWithAssist);
    EXPECT_EQ(player.OverallDifficulty, OVERALLDIFFICULTY_MEDIUM);
    EXPECT_EQ(player.Handling, 1);
    EXPECT_EQ(player.Player, 3) << "the player index is kept";

    GameplaySettings map;
    // Default turns all 32 bits on, so the mask is emptied first. The two calls then leave bits 19
    // and 21 (0x80000 + 0x200000 = 0x280000): clearing the one item does not take the rest of the
    // group with it.
    map.MapItems = 0;
    map.SetMapItem(WMIT_CASH_GRAB_ALL, true);
    map.SetMapItem(WMIT_CASH_GRAB_MED, false);
    EXPECT_EQ(map.MapItems, 0x280000u);
}

TEST(OptionsSettings, HudKeysTakeTheAnalogColumnWhenTheProfileDrivesAnalog)
{
    // CC_CONFIG_WIIMOTE_1 appears with the flag both ways, off giving "hud_analog" and on giving
    // "hud", so the configuration alone does not settle the key.
    const struct { eControllerConfig config; bool driveWithAnalog; const char* name; } cases[] = {
        {CC_CONFIG_GAMECUBE, false, "hud3"}, {CC_CONFIG_WIIMOTE_1, false, "hud_analog"},
        {CC_CONFIG_WIIMOTE_1, true, "hud"},  {CC_CONFIG_NUNCHUCK, true, "hud2"}};
    for (const auto& c : cases) {
        PlayerSettings settings;
        settings.Config = c.config;
        settings.DriveWithAnalog = c.driveWithAnalog;
        EXPECT_EQ(settings.GetControllerAttribs(CA_HUD, false), Attrib::StringHash32(c.name)) << c.name;
    }
}

TEST(OptionsSettings, ScrollingTheOnlyCameraKeepsItAndRaisesBothFlags)
{
    for (const int direction : {1, -1, 0}) {
        PlayerSettings settings;
        // Both flags are lowered on each round, or the first scroll would make the later rounds
        // pass. Direction 0 has to raise them too.
        gCameraChangedAfterDefaultCameraOverride = false;
        gResetLightingCache = false;
        settings.ScrollDriveCam(direction);
        EXPECT_EQ(settings.CurCam, PSC_CLOSE) << direction;
        EXPECT_TRUE(gCameraChangedAfterDefaultCameraOverride) << direction;
        EXPECT_TRUE(gResetLightingCache) << direction;
    }
    gCameraChangedAfterDefaultCameraOverride = false;
    gResetLightingCache = false;
}

TEST(OptionsSettings, PlayerRecordsRoundTripAndShortRecordsSetOnlyWhatTheyHold)
{
    PlayerSettings saved;
    saved.Default();
    saved.Rumble = false;
    saved.Config = CC_CONFIG_CLASSIC;
    saved.Transmission = 1;
    saved.SensitivitySetting = SS_HIGH;
    // The zero fill puts a terminator after the record as long as the text does not fill the whole
    // buffer.
    char buffer[PlayerSettings::kSizeOfSaveData + 16] = {};
    char* end = saved.SaveToBuffer(buffer, buffer + sizeof buffer);
    EXPECT_LE(end - buffer, static_cast<long>(PlayerSettings::kSizeOfSaveData) + 12) << "within the budget";

    PlayerSettings loaded;
    // This object was never registered under a name, so it borrows the saver's hash before
    // CanLoadData is asked about the record's key.
    loaded.mNameHash = saved.mNameHash;
    {
        VeldScript script("save", buffer, 0);
        ASSERT_TRUE(loaded.CanLoadData(script.GetNextCommand()));
        loaded.LoadData(&script);
    }
    EXPECT_FALSE(loaded.Rumble);
    EXPECT_TRUE(loaded.LeaderboardOn);
    EXPECT_EQ(loaded.Config, CC_CONFIG_CLASSIC);
    EXPECT_EQ(loaded.Transmission, 1);
    EXPECT_EQ(loaded.SensitivitySetting, SS_HIGH);

    PlayerSettings partial;
    partial.Config = CC_CONFIG_GAMECUBE;
    partial.ScoreOn = true;
    // A record of only three fields after its key. They fill GaugesOn, PositionOn and LapInfoOn as
    // 1, 0, 1, and the fields after them keep the values set above. The key 7 is not checked, as
    // CanLoadData is not called here.
    VeldScript script("save", "\n7:\t1\t0\t1", 0);
    script.GetNextCommand();
    partial.LoadData(&script);
    EXPECT_TRUE(partial.GaugesOn);
    EXPECT_FALSE(partial.PositionOn);
    EXPECT_TRUE(partial.LapInfoOn);
    EXPECT_TRUE(partial.ScoreOn) << "left as it was";
    EXPECT_EQ(partial.Config, CC_CONFIG_GAMECUBE);
}

TEST(OptionsSettings, GlobalRecordsCarryAssistRumbleUnitsAndTwoVolumes)
{
    OptionsSettings saved;
    saved.Default();
    saved.TheGameplaySettings.SpeedoUnits = 1;
    saved.TheGameplaySettings.GCRumbleOn = false;
    saved.TheAudioSettings.IGMusicVol = 0.25f;
    char buffer[64] = {};
    char* p = buffer;
    // Each SaveData returns the position after its last character, and the next one goes on from
    // there, so both sets of settings share one line.
    p = saved.TheGameplaySettings.SaveData(p, buffer + sizeof buffer);
    p = saved.TheAudioSettings.SaveData(p, buffer + sizeof buffer);
    EXPECT_EQ(std::string(buffer, p), "\t1\t0\t1\t0.250000\t1.000000");

    OptionsSettings loaded;
    loaded.Default();
    // AudioMode is not among the five saved fields, so the 2 expected at the end cannot have come
    // from the record.
    loaded.TheAudioSettings.AudioMode = 0;
    // SaveData writes fields only, so the line start and key are put in front here to make a
    // record the script can step onto.
    VeldScript script("save", (std::string("\n1:") + buffer).c_str(), 0);
    script.GetNextCommand();
    // Gameplay must load before audio: both read from the same script, and the first three fields
    // belong to gameplay.
    loaded.TheGameplaySettings.LoadData(&script);
    loaded.TheAudioSettings.LoadData(&script);
    EXPECT_EQ(loaded.TheGameplaySettings.SpeedoUnits, 1);
    EXPECT_FALSE(loaded.TheGameplaySettings.GCRumbleOn);
    EXPECT_FLOAT_EQ(loaded.TheAudioSettings.IGMusicVol, 0.25f);
    EXPECT_EQ(loaded.TheAudioSettings.AudioMode, 2) << "the sound system picks the mode after a load";
}

}  // namespace
