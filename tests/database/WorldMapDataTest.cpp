// The world map's walk over the career's tracks and its values of a track or
// race: type keys, laps, cash, record texts, ids and the lock rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/DALWorldMap.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "frontend/flows/FEStateManager.h"
#include "gameplay/GCareer.h"
#include "main/Startup.h"
#include "support/RaceRecords.h"
#include "support/RunningRace.h"
#include "support/ScopedFEProfiles.h"
#include "support/ThrowingAsserts.h"

namespace {

using RaceRecords::Record;

// Builds a small career of four tracks and five races and asks DALWorldMap for the values the
// world map shows. A DALWorldMapHandle picks the track, and the last argument of the handle
// getters picks a race by the hash of its event id, with 0 for the race of the handle's own track.
// Ids in the 9000s name the value, and a getter asserts when it is given an id of another type.
// The tests steer the answers through race and track flags, the front-end mode, UnlockAllThings
// and the language strings, and TearDown resets the global ones.
Record WorldMapTrack(const std::string& name, const std::string& race)
{
    return {name, "", [=](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "RaceActivity", race); }};
}

// Stores x and y as the raw bytes of two floats. A race without this attribute has no place on the
// map, which the lock rules depend on.
void WorldMapAt(VaultWriter::CollectionBuilder& c, float x, float y)
{
    const float position[2] = {x, y};
    EXPECT_TRUE(c.Set("TrackPosition", 0, RaceRecords::Raw(position)));
}

// The first text of a race is its collection name, used for vault keys; the second is the event id
// that Hash takes. The drag and timed races have no position, and no track points at the drag
// race, so it can be reached by hash only.
std::vector<Record> WorldMapCareerRaces()
{
    using VaultWriter::CollectionBuilder;
    return {RaceRecords::Race("r_sprint", "1.2.3", "p2p", [](CollectionBuilder& c) { WorldMapAt(c, 10.0f, 20.0f); }),
            RaceRecords::Race("r_circuit", "circ", "circuit",
                              [](CollectionBuilder& c) {
                                  RaceRecords::Int(c, "NumLaps", 3);
                                  RaceRecords::Float(c, "CashValue", 1000.0f);
                                  RaceRecords::Float(c, "RaceLength", 2500.0f);
                                  RaceRecords::Int(c, "LocalizationTag", 7);
                                  WorldMapAt(c, 5.0f, 5.0f);
                              }),
            RaceRecords::Race("r_drag", "drag", "drag"),
            RaceRecords::Race("r_timed", "timed", "timedcircuit"),
            RaceRecords::Race("r_never", "never", "circuit",
                              [](CollectionBuilder& c) {
                                  RaceRecords::Bool(c, "NeverInQuickRace");
                                  // The race gets a position so that its missing place on the map
                                  // cannot be what locks it in a quick race.
                                  WorldMapAt(c, 1.0f, 1.0f);
                              }),
            WorldMapTrack("trk_c", "r_circuit"), WorldMapTrack("trk_a", "r_sprint"), WorldMapTrack("trk_b", "r_timed"), WorldMapTrack("trk_d", "r_never")};
}

// A front-end flow in one game mode.
struct WorldMapModeFlow : FEStateManager {
    // The tests hook the flow in by setting mChildManager on the parent. The flow is a local
    // there, so that pointer must not be used after the test's scope ends.
    WorldMapModeFlow(FEStateManager* parent, int mode) : FEStateManager(parent), mMode(mode) {}
    void Start() override {}
    int HandleIsGameMode(int mode) override { return mode == mMode ? 1 : 0; }
    int mMode;
};

class WorldMapDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTheDALManager.Reset();
        // The career is a singleton that stays alive between tests. It is made once, and TearDown
        // empties only its track list, so the adds below start from an empty list each time.
        if (GCareer::Get() == nullptr) GCareer::Init();
        for (const char* name : {"trk_c", "trk_a", "trk_b", "trk_d"})
            ASSERT_NE(GCareer::Get()->mTracks.Add(GameplayVault::Key(name)), nullptr);
    }
    void TearDown() override
    {
        GCareer::Get()->mTracks.Clear();
        ClearLanguageStrings();
        // The lock test leaves the switch at 1, which would unlock things in every later test.
        UnlockAllThings = 0;
        mProfiles.mFE.mChildManager = nullptr;
    }
    static DALWorldMap& Map() { return *DALWorldMap::Get(); }
    // The getters take the race as an int, so the unsigned hash is cast; values above 0x7FFFFFFF
    // become negative but keep their bits.
    int Hash(const char* eventId) const { return static_cast<int>(Attrib::StringHash32(eventId)); }
    // Returns a reference to the stored flags, so a change made through it is what the map reads
    // next. The event id must be one of the races above, as the entry is used without a null test.
    unsigned int& Flags(const char* eventId)
    {
        return mRecords.Races().GetScoreInfo(static_cast<unsigned int>(Hash(eventId)))->mFlags;
    }
    // The handle on the track of that name.
    DALWorldMapHandle On(const char* track)
    {
        DALWorldMapHandle handle;
        EXPECT_TRUE(Map().GetTrack(handle, GameplayVault::Key(track))) << track;
        return handle;
    }
    // The value has to be answered for any race asked, so even an unknown event id must come back
    // as locked and not as a refusal.
    bool Locked(DALWorldMapHandle& handle, int race)
    {
        bool locked = false;
        EXPECT_TRUE(Map().GetBool(handle, 9000, locked, race));
        return locked;
    }

    // Built before SetUp and destroyed after TearDown, so the tracks are added while the database
    // exists and are cleared before it goes.
    RaceRecords::Database mRecords{WorldMapCareerRaces()};
    ScopedFEProfiles mProfiles;
};

TEST_F(WorldMapDataTest, AWalkVisitsEveryTrackOnceInKeyOrder)
{
    std::vector<unsigned int> keys;
    DALWorldMapHandle handle;
    EXPECT_EQ(handle.mPtrTrack, nullptr);
    for (bool more = Map().GetFirstTrack(handle, false); more; more = Map().GetNextTrack(handle))
        keys.push_back(handle.mPtrTrack->GetCollection());
    std::vector<unsigned int> expected;
    for (const char* name : {"trk_a", "trk_b", "trk_c", "trk_d"}) expected.push_back(GameplayVault::Key(name));
    // The walk goes by the numeric value of the keys, not by track name or by the order of adding,
    // so the expected keys are sorted too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    // The step past the last track returns false and clears the handle; a further step from there
    // asserts.
    EXPECT_EQ(handle.mPtrTrack, nullptr);
    {
        ThrowingAsserts asserts;
        EXPECT_THROW(Map().GetNextTrack(handle), AssertionThrown) << "the walk has ended";
    }
    EXPECT_TRUE(Map().GetTrackFromGRaceParameterKey(handle, GameplayVault::Key("r_timed")));
    EXPECT_EQ(handle.mPtrTrack->GetCollection(), GameplayVault::Key("trk_b"));
    EXPECT_TRUE(Map().GetTrackFromKey(handle, GameplayVault::Key("trk_d")));
    // r_sprint is a race key, not a track key. The failed look-up also clears the handle, which
    // therefore has to be set again below.
    EXPECT_FALSE(Map().GetTrack(handle, GameplayVault::Key("r_sprint")));
    EXPECT_EQ(handle.mPtrTrack, nullptr);
    handle = On("trk_a");
    bool flag = true;
    EXPECT_TRUE(Map().GetBool(handle, 9006, flag, 0));
    EXPECT_FALSE(flag);
    // The new mark is a bit in the track's own flags, while completion is read from the score
    // flags of the race.
    handle.mPtrTrack->mFlags |= 0x20;
    EXPECT_TRUE(Map().GetBool(handle, 9006, flag, 0));
    EXPECT_TRUE(flag) << "a new track";
    EXPECT_TRUE(Map().GetBool(handle, 9008, flag, 0));
    EXPECT_FALSE(flag) << "not completed yet";
    // Set to true first, to show that a refused GetBool still writes false.
    flag = true;
    EXPECT_FALSE(Map().GetBool(handle, 9008, flag, Hash("nowhere"))) << "no score information";
    EXPECT_FALSE(flag);
    // This is the event id of r_sprint, the race trk_a points at, so asking with race 0 reads
    // these flags.
    Flags("1.2.3") |= GRaceDatabase::kCompleted_ContextQuickRace;
    EXPECT_TRUE(Map().GetBool(handle, 9008, flag, 0));
    EXPECT_TRUE(flag);
    int count = 0;
    EXPECT_TRUE(Map().GetInt(handle, 9011, count, 0));
    EXPECT_EQ(count, 4);
}

TEST_F(WorldMapDataTest, TheRaceTypeTableGivesKeysIconsAndIndexes)
{
    // One handle serves all the cases, because a race hash takes precedence over the race of the
    // handle's track.
    DALWorldMapHandle handle = On("trk_a");
    int v = -1;
    const struct {
        const char* race;
        int id, answer;
        bool ok;
    } cases[] = {{"timed", 9018, 5, true},         {"timed", 9019, 5, true},
                 {"drag", 9012, 0, true},          {"circ", 9012, 0x3CA2DDB6, true},
                 {"circ", 9013, static_cast<int>(0xE9638D3Eu), true}, {"drag", 9014, 0x1000, true},
                 {"circ", 9020, 3, true},          {"1.2.3", 9015, 0, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Map().GetInt(handle, c.id, v, Hash(c.race)), c.ok) << c.race << " " << c.id;
        EXPECT_EQ(v, c.answer) << c.race << " " << c.id;
    }
    // Unlike the refused GetBool above, a refused GetInt leaves its output alone here, so -1 has
    // to survive.
    v = -1;
    EXPECT_FALSE(Map().GetInt(handle, 9020, v, Hash("1.2.3"))) << "a sprint has no laps";
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(Map().GetInt(handle, 9015, v, Hash("nowhere")));
    EXPECT_TRUE(Map().GetInt(handle, 9016, v, 0));
    EXPECT_EQ(v, Hash("1.2.3"));
    // This id and the next take an index and no handle, so they are asked through the manager.
    EXPECT_TRUE(gTheDALManager.GetInt(9022, v, 3));
    EXPECT_EQ(v, static_cast<int>(0xB9544C5Cu));
    EXPECT_TRUE(gTheDALManager.GetInt(9023, v, 2));
    EXPECT_EQ(v, static_cast<int>(0xAAAB31E9u));
    EXPECT_FALSE(gTheDALManager.GetInt(9022, v, 10));
    char art[32];
    EXPECT_TRUE(Map().GetString(handle, 9026, art, sizeof art, Hash("timed")));
    EXPECT_STREQ(art, "MMICON_TIMED_CIRCUIT_%d") << "the pattern keeps its %d";
    // Four bytes hold three characters and the terminator, so 1_2_3 is cut to 1_2 and the call
    // still succeeds.
    char id[4];
    EXPECT_TRUE(Map().GetString(handle, 9027, id, sizeof id, 0));
    EXPECT_STREQ(id, "1_2") << "dots become underscores, within the buffer";
    char full[16];
    EXPECT_TRUE(Map().GetString(handle, 9027, full, sizeof full, 0));
    EXPECT_STREQ(full, "1_2_3");
}

TEST_F(WorldMapDataTest, CashAtAFifthAndRecordTexts)
{
    DALWorldMapHandle handle = On("trk_c");
    float cash = 0.0f;
    EXPECT_TRUE(Map().GetFloat(handle, 9024, cash, 0));
    EXPECT_FLOAT_EQ(cash, 1000.0f);
    // With this bit set on the track the cash falls to a fifth: 1000 / 5 = 200.
    handle.mPtrTrack->mFlags |= 0x02;
    EXPECT_TRUE(Map().GetFloat(handle, 9024, cash, 0));
    EXPECT_FLOAT_EQ(cash, 200.0f);

    // The record texts are put together from language strings under these keys, so they have to be
    // added before the first request.
    AddLanguageString(0xB33CC978u, "No record");
    AddLanguageString(0x0AB39F12u, "ft");
    AddLanguageString(0xA33BBF05u, "m");
    char text[32];
    EXPECT_TRUE(Map().GetString(handle, 9028, text, sizeof text, 0));
    EXPECT_STREQ(text, "No record") << "a circuit without a best time";
    GRaceSaveInfo* timed = mRecords.Races().GetScoreInfo(static_cast<unsigned int>(Hash("timed")));
    timed->mFlags |= GRaceDatabase::kCompleted_ContextQuickRace;
    // The record of the timed race is a distance kept in metres. With units 0 it is shown in feet:
    // 1000 * 3.28084 = 3280.84, rounded to 3281 and grouped as 3,281. With units 1 it stays 1,000.
    timed->mHighScores.mBestDistance = 1000.0f;
    mProfiles.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = 0;
    EXPECT_TRUE(Map().GetString(handle, 9028, text, sizeof text, Hash("timed")));
    EXPECT_STREQ(text, "3,281ft") << "feet, no decimals, digits grouped";
    mProfiles.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = 1;
    EXPECT_TRUE(Map().GetString(handle, 9028, text, sizeof text, Hash("timed")));
    EXPECT_STREQ(text, "1,000m");
    text[0] = 'x';
    EXPECT_FALSE(Map().GetString(handle, 9028, text, sizeof text, Hash("nowhere")));
}

TEST_F(WorldMapDataTest, TheMapShowsOutsideQuickRaces)
{
    bool shown = false;
    EXPECT_TRUE(Map().GetBool(9010, shown));
    EXPECT_TRUE(shown) << "free roam";
    {
        // The race lives only in this block, so the checks after it run in free roam again.
        RunningRace race("circuit");
        race.SetContext(GRace::kRaceContext_QuickRace);
        EXPECT_TRUE(Map().GetBool(9010, shown));
        EXPECT_FALSE(shown);
        race.SetContext(GRace::kRaceContext_Career);
        EXPECT_TRUE(Map().GetBool(9010, shown));
        EXPECT_TRUE(shown);
    }
    DALWorldMapHandle handle = On("trk_a");
    // A start value other than 0 shows that the refused call below clears the key.
    unsigned long key = 7;
    EXPECT_FALSE(Map().GetBool(handle, 9002, shown, 0)) << "no HUD offers a menu zone";
    EXPECT_FALSE(shown);
    EXPECT_FALSE(Map().GetAttribKey(handle, 9031, key, 0));
    EXPECT_EQ(key, 0u);
    // With race 0 the id gives the key of the track itself; with a race hash it gives the key of
    // that race's collection.
    EXPECT_TRUE(Map().GetAttribKey(handle, 9030, key, 0));
    EXPECT_EQ(key, GameplayVault::Key("trk_a"));
    EXPECT_TRUE(Map().GetAttribKey(handle, 9030, key, Hash("circ")));
    EXPECT_EQ(key, GameplayVault::Key("r_circuit"));
}

TEST_F(WorldMapDataTest, LocksFollowTheModeAndTheUnlocks)
{
    DALWorldMapHandle sprint = On("trk_a");
    // The circuit is asked for, but the answer comes from the sprint behind trk_a, which has no
    // unlock flag yet.
    EXPECT_TRUE(Locked(sprint, Hash("circ"))) << "outside quick races the handle's track decides";
    Flags("1.2.3") |= GRaceDatabase::kUnlocked_Career;
    EXPECT_FALSE(Locked(sprint, 0));

    // Mode 3 is the quick race mode. From here on the race hash counts and stricter rules apply
    // than in the career.
    WorldMapModeFlow quickRace(&mProfiles.mFE, 3);
    mProfiles.mFE.mChildManager = &quickRace;
    // The reasons differ: no such race, barred from quick races, no position on the map, and for
    // the circuit only the missing unlock flag.
    const struct {
        const char* race;
        bool locked;
    } byHash[] = {{"nowhere", true}, {"never", true}, {"drag", true}, {"circ", true}};
    for (const auto& c : byHash) EXPECT_EQ(Locked(sprint, Hash(c.race)), c.locked) << c.race;
    // A race asked by hash opens with this flag. Asked with 0, the track's race must also be owned
    // in the career, so the sprint unlocked above stays locked until the owned flag is set.
    Flags("circ") |= GRaceDatabase::kUnlocked_QuickRace;
    EXPECT_FALSE(Locked(sprint, Hash("circ")));
    EXPECT_TRUE(Locked(sprint, 0)) << "available but not yet owned";
    Flags("1.2.3") |= GRaceDatabase::kCompleted_ContextCareer_Owned;
    EXPECT_FALSE(Locked(sprint, 0));
    DALWorldMapHandle never = On("trk_d");
    // Both career flags are set so that only the bar on quick races can be what keeps this track
    // locked.
    Flags("never") |= GRaceDatabase::kUnlocked_Career | GRaceDatabase::kCompleted_ContextCareer_Dominated;
    EXPECT_TRUE(Locked(never, 0)) << "never a quick race";

    UnlockAllThings = 1;
    // The flags that opened these races are removed first, so whatever is open below is open
    // through the switch alone.
    Flags("circ") &= ~GRaceDatabase::kUnlocked_QuickRace;
    Flags("1.2.3") = 0;
    EXPECT_FALSE(Locked(sprint, Hash("circ")));
    EXPECT_TRUE(Locked(sprint, Hash("drag"))) << "the switch still wants a place on the map";
    EXPECT_TRUE(Locked(sprint, Hash("nowhere")));
    EXPECT_FALSE(Locked(sprint, 0));
    EXPECT_TRUE(Locked(never, 0));
    mProfiles.mFE.mChildManager = nullptr;
    EXPECT_FALSE(Locked(never, 0)) << "outside quick races the switch unlocks everything";
}

TEST_F(WorldMapDataTest, FixedFlagsOldAndDiscoveredTracksNamesAndLength)
{
    DALWorldMapHandle handle = On("trk_c");
    bool flag = true;
    for (int id : {9001, 9003, 9004, 9005}) {
        // Set back to true for each id, so a call that wrote nothing would fail the check.
        flag = true;
        EXPECT_TRUE(Map().GetBool(handle, id, flag, 0)) << id;
        EXPECT_FALSE(flag) << id;
    }
    int v = -1;
    EXPECT_TRUE(Map().GetInt(handle, 9021, v, 0));
    EXPECT_EQ(v, 0) << "every track is of difficulty 0";

    EXPECT_TRUE(Map().GetBool(handle, 9007, flag, Hash("circ")));
    EXPECT_FALSE(flag);
    // The old mark sits in the race's score flags, unlike the new mark, which is a bit of the
    // track.
    Flags("circ") |= GRaceDatabase::kOld;
    EXPECT_TRUE(Map().GetBool(handle, 9007, flag, Hash("circ")));
    EXPECT_TRUE(flag) << "the score flag of an old track";

    // Outside game mode 3 the call succeeds but leaves the flag as it was, so the caller has to
    // give it a start value.
    flag = false;
    EXPECT_TRUE(Map().GetBool(handle, 9009, flag, 0));
    EXPECT_FALSE(flag) << "left outside game mode 3";
    WorldMapModeFlow mode3(&mProfiles.mFE, 3);
    mProfiles.mFE.mChildManager = &mode3;
    EXPECT_TRUE(Map().GetBool(handle, 9009, flag, 0));
    EXPECT_TRUE(flag) << "discovered in game mode 3";
    mProfiles.mFE.mChildManager = nullptr;

    // The circuit's tag 7 is padded to 007 and the hash of the whole name is the answer. The text
    // asked for below is found under the same hash.
    const unsigned int name = bStringHash("TRACK_NAME_007");
    EXPECT_TRUE(Map().GetInt(handle, 9017, v, Hash("circ")));
    EXPECT_EQ(v, static_cast<int>(name)) << "the race's localisation tag in three digits";
    AddLanguageString(name, "Harbour Loop");
    // Eight bytes hold the seven letters of Harbour and the terminator; the rest of the name is
    // dropped and the call still succeeds.
    char text[8];
    EXPECT_TRUE(Map().GetString(handle, 9029, text, sizeof text, Hash("circ")));
    EXPECT_STREQ(text, "Harbour") << "cut to the buffer";
    float length = 0.0f;
    EXPECT_TRUE(Map().GetFloat(handle, 9025, length, Hash("circ")));
    EXPECT_FLOAT_EQ(length, 2500.0f);
    EXPECT_FALSE(Map().GetFloat(handle, 9025, length, Hash("nowhere")));
}

TEST_F(WorldMapDataTest, OtherIdsAndTheLayersOwnCallsAreRefused)
{
    DALWorldMapHandle handle = On("trk_a");
    ThrowingAsserts asserts;
    bool b = false;
    int v = 0;
    float f = 0.0f;
    // 9011 is an int, 9024 a float and 9000 a bool, so each of these three calls uses the wrong
    // getter and asserts.
    EXPECT_THROW(Map().GetBool(handle, 9011, b, 0), AssertionThrown);
    EXPECT_THROW(Map().GetInt(handle, 9024, v, 0), AssertionThrown);
    EXPECT_THROW(Map().GetFloat(handle, 9000, f, 0), AssertionThrown);
    // This id needs a handle, which the manager's call cannot pass on. For an int that asserts,
    // while the float and the write below just return false.
    EXPECT_THROW(gTheDALManager.GetInt(9016, v), AssertionThrown);
    EXPECT_FALSE(gTheDALManager.GetFloat(9024, f));
    EXPECT_FALSE(gTheDALManager.SetInt(9000, 1));
    // A new handle points at no track, so race 0 has nothing to refer to.
    DALWorldMapHandle none;
    EXPECT_THROW(Map().GetInt(none, 9016, v, 0), AssertionThrown) << "needs a track";
}

}  // namespace
