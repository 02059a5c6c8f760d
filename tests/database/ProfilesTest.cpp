// The global and user profiles: quick-race defaults, releasing a slot's cars,
// registration for saving, and their saved records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/hash/bStringHash.h"
#include "core/script/VeldScript.h"
#include "database/FEBitField.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/memcard/MemcardManager.h"
#include "database/UserProfile.h"
#include "gameplay/GRaceStatus.h"
#include "sound/music/MusicTracksManager.h"
#include "support/ScopedFEProfiles.h"

namespace {

// Saves the record, runs `between`, then reads the record back into `loaded`
// the way a save file is read; answers the line written.
template <typename Saved, typename Loaded>
std::string RoundTrip(Saved& saved, Loaded& loaded, unsigned int room, const std::function<void()>& between = {})
{
    // `room` must cover the whole record including its key, since the end of the buffer is the
    // limit given to SaveToBuffer.
    std::string buffer(room, '\0');
    char* end = saved.SaveToBuffer(buffer.data(), buffer.data() + buffer.size());
    // Cuts off the unused room. The string keeps a terminating zero behind its last character, so
    // the script meets the end of the text there.
    buffer.resize(static_cast<size_t>(end - buffer.data()));
    // Copied before the script gets the writable buffer, so the caller receives the line as saved
    // whatever the parsing does to it.
    std::string text = buffer;
    // Lets a caller overwrite state that lives outside the two objects, so that the load has to
    // restore it from the text.
    if (between) between();
    VeldScript script("save", buffer.data(), 0);
    EXPECT_NE(script.GetNextCommand(), nullptr);
    loaded.LoadData(&script);
    return text;
}

TEST(GlobalProfile, QuickRaceDefaultsByEventType)
{
    // The tweak is a global that affects the traffic defaults, so it is fixed at false for the
    // call and put back straight after.
    const bool allow = Tweak_TrafficAllowInRace;
    Tweak_TrafficAllowInRace = false;
    auto profile = std::make_unique<GlobalProfile>();
    // A density of 3 beforehand makes the expected 0 proof that the defaults removed the traffic,
    // not that it was never there.
    for (RaceSettings& s : profile->mQuickRaceSettings) s.TrafficDensity = 3;
    profile->DefaultQuickRaceSettings();
    Tweak_TrafficAllowInRace = allow;

    const struct {
        DAL_EVENT_TYPE type;
        int laps, racers, traffic;
    } cases[] = {
        {DAL_EVENT_TYPE_POINT_TO_POINT, 3, 8, 0}, {DAL_EVENT_TYPE_CIRCUIT, 3, 8, 0},
        {DAL_EVENT_TYPE_DRAG, 1, 4, 0},           {DAL_EVENT_TYPE_SPEED_TRAP, 1, 8, 0},
        {DAL_EVENT_TYPE_TIMED_CIRCUIT, 10, 8, 0}, {DAL_EVENT_TYPE_ELIMINATION, 9, 8, 0},
        {DAL_EVENT_TYPE_TEAM_RACE, 3, 8, 0},
    };
    for (const auto& c : cases) {
        const RaceSettings& s = profile->mQuickRaceSettings[c.type];
        EXPECT_EQ(s.NumLaps, c.laps) << c.type;
        EXPECT_EQ(s.NumRacers, c.racers) << c.type;
        EXPECT_EQ(s.TrafficDensity, c.traffic) << c.type;
        for (unsigned int car : s.SelectedCar) EXPECT_EQ(car, 0u) << c.type;
        EXPECT_TRUE(s.CopsOn && s.CatchUp) << "the rest as Default set it";
    }
    const RaceSettings& team = profile->mQuickRaceSettings[DAL_EVENT_TYPE_TEAM_RACE];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(team.PlayerTeams[i], i % 2) << "teams alternate";
}

TEST(UserProfile, QuickRaceDefaultsKeepTheLastTwoCarsUnset)
{
    auto profile = std::make_unique<UserProfile>(2);
    // 7 is neither the old default nor the new one: the user profile must end with 3 laps of
    // elimination, where the global profile gets 9.
    profile->mQuickRaceSettings[DAL_EVENT_TYPE_ELIMINATION].NumLaps = 7;
    profile->DefaultQuickRaceSettings();
    const RaceSettings& drag = profile->mQuickRaceSettings[DAL_EVENT_TYPE_DRAG];
    EXPECT_EQ(drag.SelectedCar[0], 0u);
    EXPECT_EQ(drag.SelectedCar[1], 0u);
    // Two values stand apart here: 0 in the first two places, as in the global profile, and
    // 0xFFFFFFFF for a car that is unset.
    EXPECT_EQ(drag.SelectedCar[2], 0xFFFFFFFFu);
    EXPECT_EQ(drag.SelectedCar[3], 0xFFFFFFFFu);
    EXPECT_EQ(drag.NumLaps, 1);
    EXPECT_EQ(drag.NumRacers, 8) << "only the global drag settings take four racers";
    EXPECT_EQ(profile->mQuickRaceSettings[DAL_EVENT_TYPE_SPEED_TRAP].NumLaps, 1);
    EXPECT_EQ(profile->mQuickRaceSettings[DAL_EVENT_TYPE_TIMED_CIRCUIT].NumLaps, 10);
    EXPECT_EQ(profile->mQuickRaceSettings[DAL_EVENT_TYPE_ELIMINATION].NumLaps, 3);
}

TEST(UserProfile, DefaultReleasesOnlyItsOwnSlotsCars)
{
    ScopedFEProfiles fe;
    FEPlayerCarDB& stable = *fe.Global().GetCarStable();
    // A slot's owner bit in FilterBits is bit 26 plus the slot number: 29 for slot 3 and 30 for
    // slot 4.
    const unsigned int slot3 = 1u << 29, slot4 = 1u << 30;
    // In the first row 0x20000001 becomes 1: the owner bit goes and bit 0 stays. The second row
    // has only the owner bit, so it ends at 0 and its customization is not touched. Bit 0 is thus
    // what separates a car whose customization is reset.
    const struct {
        unsigned int handle, bits;
        unsigned char custom;
        unsigned int bitsAfter;
        bool customReset;
    } cars[] = {
        {1, 1u | slot3, 1, 1u, true},                    // customised by slot 3: released
        {2, slot3, 2, 0u, false},                        // owned, never customised
        {3, 1u | slot4, 3, 1u | slot4, false},           // another slot's car
        {0xFFFFFFFFu, 1u | slot3, 4, 1u | slot3, false},  // an empty record is left alone
    };
    for (int i = 0; i < 4; ++i) {
        FECarRecord& car = stable.CarTable[i];
        car.Handle = cars[i].handle;
        car.FilterBits = cars[i].bits;
        car.Customization = cars[i].custom;
        // 99 marks a customization as untouched; a reset one reads 0 afterwards. Each car points
        // at a different entry, so a reset of the wrong one shows.
        stable.Customizations[cars[i].custom].Preset = 99;
    }
    // The paint tables hold eight global entries, then eight for each slot, so slot 3 starts at 8
    // + 24 = 32 and slot 4 at 40.
    const int mine = 8 + 8 * 3, theirs = 8 + 8 * 4;
    // Gives the pictures image data first, since a null pointer after the reset would otherwise
    // prove nothing.
    stable.CarPaintTable[mine].ValidateBuffers();
    stable.LogoPaintTable[mine].ValidateBuffers();
    stable.CarPaintTable[theirs].ValidateBuffers();
    fe.User(3).Default();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stable.CarTable[i].FilterBits, cars[i].bitsAfter) << i;
        EXPECT_EQ(stable.Customizations[cars[i].custom].Preset, cars[i].customReset ? 0 : 99) << i;
    }
    EXPECT_EQ(stable.CarPaintTable[mine].ImageData, nullptr) << "slot 3's pictures are reset";
    EXPECT_EQ(stable.LogoPaintTable[mine].ImageData, nullptr);
    EXPECT_NE(stable.CarPaintTable[theirs].ImageData, nullptr);
    // Slot 4's picture was rightly left alone by slot 3's reset, so the test has to reset it
    // itself.
    stable.CarPaintTable[theirs].Default();
    stable.DeleteAllCars();
    stable.DeleteAllCustomizations();
}

TEST(UserProfile, StartUpRegistersNineteenProfileSavablesOnce)
{
    // The save lists are shared by the whole program and may hold entries from earlier tests,
    // which would upset the exact counts below.
    MemcardManager::ClearSavables();
    ScopedFEProfiles fe;
    FEManager::mInstance->InitUserProfiles();  // a second start leaves the list as it is
    const auto& list = MemcardManager::GetSavables(SAVETYPE_PROFILES, 0);
    // One global profile and three entries for each of six users: 1 + 6 * 3 = 19. User n starts at
    // 1 + 3n, which puts user 5 at 16, followed by that user's options and career.
    ASSERT_EQ(list.mCount, 19);
    EXPECT_EQ(list.mItems[0], &fe.Global());
    EXPECT_EQ(fe.Global().mNameHash, bStringHash("GlobalProfile"));
    EXPECT_EQ(list.mItems[16], &fe.User(5));
    EXPECT_EQ(list.mItems[17], &fe.User(5).mOptionsSettings);
    EXPECT_EQ(list.mItems[18], &fe.User(5).mCareerSettings);
    EXPECT_EQ(fe.User(5).mNameHash, bStringHash("UserProfile5"));
    EXPECT_EQ(fe.User(5).mOptionsSettings.mNameHash, bStringHash("Options5"));
    EXPECT_EQ(fe.User(5).mCareerSettings.mNameHash, bStringHash("Career5"));
    EXPECT_EQ(fe.User(0).mCareerSettings.CurrentCash, 10000) << "every career reset";

    // The car stable and its vinyl pool are the profiles' binary records;
    // its pictures fill the paint and preview entries, global and per slot.
    FEPlayerCarDB& stable = *fe.Global().GetCarStable();
    const auto& binary = MemcardManager::GetBinarySavables(SAVETYPE_PROFILES, 0);
    ASSERT_EQ(binary.mCount, 2);
    EXPECT_EQ(binary.mItems[0], &stable);
    EXPECT_EQ(stable.mNameHash, bStringHash("FEPlayerCarDB"));
    EXPECT_EQ(binary.mItems[1], &stable.mVinylSavable);
    const auto& globalPaint = MemcardManager::GetBinarySavables(SAVETYPE_PAINTGLOBAL, 0);
    ASSERT_EQ(globalPaint.mCount, 16);
    // Item 1 is already a logo, so the logos do not wait behind the eight car pictures.
    EXPECT_EQ(globalPaint.mItems[1], &stable.LogoPaintTable[0]);
    EXPECT_EQ(stable.LogoPaintTable[7].mNameHash, bStringHash("GLogoPaint7"));
    const auto& previews = MemcardManager::GetBinarySavables(SAVETYPE_PREVIEW, 5);
    ASSERT_EQ(previews.mCount, 8);
    // Previews follow the same layout as the paint tables: entry 7 of slot 5 is 8 + 8 * 5 + 7 =
    // 55, and its name carries the slot and the entry, not the 55. Slot 2's paint below starts at
    // 8 + 8 * 2 = 24.
    EXPECT_EQ(previews.mItems[7], &stable.CarPreviewTable[55]);
    EXPECT_EQ(stable.CarPreviewTable[55].mNameHash, bStringHash("CarPreview5_7"));
    EXPECT_EQ(stable.CarPreviewTable[55].Index, 55);
    EXPECT_EQ(MemcardManager::GetBinarySavables(SAVETYPE_PAINT, 2).mItems[0], &stable.CarPaintTable[24]);
    EXPECT_STREQ(stable.GetCarAndLogoFileNameForPlayer(4), "User4CarAndLogo");
    EXPECT_STREQ(stable.GetGlobalPreviewFileName(), "GlobalPreview");
    MemcardManager::ClearSavables();
}

// A manager that goes takes its profiles out of the save lists, and only its own.
TEST(UserProfile, AManagerGoneLeavesNoneOfItsProfilesInTheSaveLists)
{
    MemcardManager::ClearSavables();
    // The list belongs to MemcardManager and not to the profiles, so this reference can still be
    // read after the scope below has ended.
    const auto& list = MemcardManager::GetSavables(SAVETYPE_PROFILES, 0);
    {
        ScopedFEProfiles fe;
        { FEManager unregistered; }
        EXPECT_EQ(list.mCount, 19) << "another manager's end leaves the registered profiles";
    }
    EXPECT_EQ(list.mCount, 0);
    EXPECT_EQ(MemcardManager::GetBinarySavables(SAVETYPE_PROFILES, 0).mCount, 0);
}

TEST(UserProfile, TheRecordRoundTripsAndCleansTheName)
{
    auto saved = std::make_unique<UserProfile>(1);
    saved->mCareerSettings.Reset();
    // Typed on the all-keys keyboard: a quote would end the field early.
    std::strcpy(saved->mName, "Ann \"Quick\"\tLee");
    // The top bit is set, so a trip through a signed field that clipped it would show. The
    // creation date below likewise needs more than 32 bits.
    saved->mEasterEggs = 0x80000005u;
    saved->mCreationDate = 1234567890123LL;
    saved->mCareerSettings.CurrentCash = 4321;
    saved->mCareerSettings.mPlayedDriftTutorial = true;
    saved->mCareerSettings.mCareerInformation[1].cities[4].events[7].bestObtainedRank = 2;
    saved->mCareerSettings.mStats.IncStat(eCAREER_STATS_EVT_WON, 9);
    // Without registration the profile has no name hash, so one is set here for the record's key.
    saved->SetNameHash("UserProfile1");

    auto loaded = std::make_unique<UserProfile>(1);
    loaded->mCareerSettings.Reset();
    const std::string text = RoundTrip(*saved, *loaded, UserProfile::kSizeOfSaveData + 64);
    EXPECT_LE(text.size(), UserProfile::kSizeOfSaveData + 16) << "within the budget, less the line's key";
    // Both quotes and the tab are dropped and the space stays, so "Quick" and "Lee" run together.
    // A tab separates fields, so it could not stay in the name either.
    EXPECT_STREQ(loaded->mName, "Ann QuickLee");
    EXPECT_EQ(loaded->mEasterEggs, 0x80000005u);
    EXPECT_EQ(loaded->mCreationDate, 1234567890123LL);
    const CareerSettings& career = loaded->mCareerSettings;
    EXPECT_EQ(career.CurrentCash, 4321);
    EXPECT_TRUE(career.mPlayedDriftTutorial);
    EXPECT_EQ(career.mCareerInformation[1].cities[4].events[7].bestObtainedRank, 2);
    EXPECT_EQ(career.mStats.GetStat(eCAREER_STATS_EVT_WON), 9u);
}

TEST(UserProfile, ShortRecordsKeepTheRestAndLongNamesAreCut)
{
    auto profile = std::make_unique<UserProfile>(0);
    profile->mCareerSettings.Reset();
    profile->mEasterEggs = 7;
    profile->mCreationDate = 99;
    const std::string name40(40, 'n');
    // The record ends after the second field: a quoted name of 40 characters and easter eggs of 3,
    // with no creation date or career behind them.
    std::string line = "\n1:\t\"" + name40 + "\"\t3";
    VeldScript script("save", line.data(), 0);
    ASSERT_NE(script.GetNextCommand(), nullptr);
    profile->LoadData(&script);
    // The name is cut to 31 characters, but the whole quoted field is consumed: the 3 behind it is
    // still read correctly as the next field.
    EXPECT_EQ(std::string(profile->mName), std::string(31, 'n'));
    EXPECT_EQ(profile->mEasterEggs, 3u);
    EXPECT_EQ(profile->mCreationDate, 99) << "missing fields keep their values";
    EXPECT_EQ(profile->mCareerSettings.CurrentCash, 10000);
}

TEST(GlobalProfile, TheRecordRoundTripsTrackBestsOptionsAndPlaylist)
{
    MusicTracksManager& music = MusicTracksManager::Get();
    // The music manager is shared by the whole program, so its track count is kept here and put
    // back in the last line.
    const int tracks = music.mNumTracks;
    music.mNumTracks = 3;
    // Tracks 0 and 2 are on and 1 is off, a pattern that neither all-on nor all-off could be
    // mistaken for.
    for (int i = 0; i < 3; ++i) music.mTracks[i].IsEnable = i != 1;

    auto saved = std::make_unique<GlobalProfile>();
    saved->SetNameHash("GlobalProfile");
    saved->mEasterEggs = 12;
    TrackBestPerformance best = {};
    std::strcpy(best.profileName, "Zoe");
    best.performance.recordValue = 61.5f;
    saved->mTrackStats.SetTrackBestPerformance(eCAREER_TRACK_BEST_FASTEST_LAP, 2021, best);
    saved->mOptionsSettings.TheGameplaySettings.SpeedoUnits = 1;
    saved->mOptionsSettings.TheAudioSettings.IGMusicVol = 0.25f;
    // The playlist's size is asked while mNumTracks is 3.
    EXPECT_EQ(saved->mPlaylist.GetSizeOfSaveData(), 18u);

    auto loaded = std::make_unique<GlobalProfile>();
    const std::string text = RoundTrip(*saved, *loaded, saved->GetSizeOfSaveData() + 64, [&] {
        // Turns all three tracks on between save and load. Track 1 can then only be off again
        // because the record said so.
        for (int i = 0; i < 3; ++i) music.mTracks[i].IsEnable = true;
    });
    EXPECT_LE(text.size(), saved->GetSizeOfSaveData() + 16);
    EXPECT_EQ(loaded->mEasterEggs, 12u);
    // The best time was stored under 2021 but is looked up by position here: that number lands at
    // [4][3] in the table.
    EXPECT_STREQ(loaded->mTrackStats.mTrackBests[4][3][eCAREER_TRACK_BEST_FASTEST_LAP].profileName, "Zoe");
    EXPECT_EQ(loaded->mOptionsSettings.TheGameplaySettings.SpeedoUnits, 1);
    EXPECT_FLOAT_EQ(loaded->mOptionsSettings.TheAudioSettings.IGMusicVol, 0.25f);
    EXPECT_TRUE(music.mTracks[0].IsEnable);
    EXPECT_FALSE(music.mTracks[1].IsEnable) << "the playlist comes back";
    EXPECT_TRUE(music.mTracks[2].IsEnable);
    music.mNumTracks = tracks;
}

TEST(FEBitField, KeepsItsBitsEightToAByteAllClear)
{
    FEBitField<32> bits;
    // The chunk count rounds up: 32 bits fill exactly 4 bytes, while 12 bits need 2, the second
    // only half used.
    EXPECT_EQ(FEBitField<32>::GetNumBitChunks(), 4);
    EXPECT_EQ(FEBitField<12>::GetNumBitChunks(), 2);
    EXPECT_EQ(sizeof bits.mBitChunks, 4u);
    // One byte in the middle is filled, so the clear has to reach past the first chunk.
    bits.mBitChunks[2] = 0xff;
    bits.ClearAll();
    EXPECT_EQ(bits.mBitChunks[2], 0);
}

}  // namespace
