// The world takeover: its records, the wall wipes and posters that follow the
// race leader, the road colour, the front-end preview and the debug tweaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/RaceRecords.h"
#include "attrib/AttribSupport.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "support/DatabaseAside.h"
#include "cars/PresetCar.h"
#include "core/hash/bStringHash.h"
#include "main/SkipFEOverride.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSTime.h"
#include "lib/ChunkWriter.h"
#include "lib/TakeoverWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/RenderFrameServices.h"
#include "render/TextureInfo.h"
#include "render/Vantor.h"
#include "world/CTKManager.h"
#include "world/CustomWorld.h"
#include "world/ScenerySection.h"
#include "world/TrackChunkMemory.h"
#include "world/WorldUnitTables.h"

namespace {

constexpr float kLap = 1000.0f;

// A race of two racers over three laps of 1000 m with racer 0 leading, and
// takeover contexts made from records.
class TakeoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mWorld = CustomWorld::Instance();
        mWorld->FreeSceneryCustoms();
        mWorld->Restart();
        mRace.mRaceParms = mParms.get();
        mRecords.ShowOtherDatabase();
        mRace.mRacerCount = 2;
        mRace.mRacerInfo[0].mIndex = 0;
        mRace.mRacerInfo[1].mIndex = 1;
        SetLeader(0);
        mRace.mRaceMasterTimer.Start();
        GRaceStatus::fObj = &mRace;
        mSavedDistance = twkDistanceOffset;
        mSavedPoster = twkPosterOffset;
        twkDistanceOffset = 0.0f;
        twkPosterOffset = 0.0f;
        mWallTex.NameHash = defaultCTKHash;
        mLogoTex.NameHash = defaultLogoHash;
        eAddOtherVantorTexture(mWallTex.NameHash, &mWallTex);
        eAddOtherVantorTexture(mLogoTex.NameHash, &mLogoTex);
    }
    void TearDown() override
    {
        mWorld->FreeSceneryCustoms();
        mWorld->Restart();
        CTK::Manager::instance()->restart();
        GRaceStatus::fObj = nullptr;
        twkDistanceOffset = mSavedDistance;
        twkPosterOffset = mSavedPoster;
        eRemoveOtherVantorTexture(mWallTex.NameHash);
        eRemoveOtherVantorTexture(mLogoTex.NameHash);
    }

    CustomWorldContext& Add(unsigned int guid, float start, float end, unsigned int effect)
    {
        mWorld->mCTKHooDataMap[guid] = CTKHooData{start, end, 1.0f, 0u, effect};
        SceneryInstance& instance = mInstances[mNumInstances++];
        instance.SceneryGUID = guid;
        SceneryCustom* custom = mWorld->AllocSceneryCustom(&instance);
        EXPECT_NE(custom, nullptr);
        return custom->Context;
    }
    // Racer `leader` ranks first, the other second.
    void SetLeader(int leader)
    {
        mLeader = leader;
        for (int i = 0; i < 2; ++i) mRace.mRacerInfo[i].mRanking = i == leader ? 1 : 2;
    }
    // The leader at `metres` along the race.
    void DriveTo(float metres, float dt = 0.1f)
    {
        mRace.mRacerInfo[mLeader].mRaceDistanceCompleted = metres;
        mWorld->UpdateGame(dt);
    }

    CustomWorld* mWorld = nullptr;
    GRaceStatus mRace;
    int mLeader = 0;
    RaceRecords::Database mRecords{{RaceRecords::Race("race01", "1.1", "circuit",
                                                      [](VaultWriter::CollectionBuilder& c) {
                                                          RaceRecords::Int(c, "NumLaps", 3);
                                                          RaceRecords::Float(c, "CTKLapDistance", kLap);
                                                      })},
                                   false};
    std::unique_ptr<GRaceParameters> mParms =
        std::make_unique<GRaceParameters>(GameplayVault::Key("race01"), nullptr);
    SceneryInstance mInstances[8]{};
    int mNumInstances = 0;
    TextureInfo mWallTex{}, mLogoTex{};
    float mSavedDistance = 0.0f, mSavedPoster = 0.0f;
};

}  // namespace

TEST_F(TakeoverTest, AChunkHoldsWholeRecordsAndTheLaterOfOneKeyWins)
{
    TakeoverWriter takeover;
    takeover.records = {{0x10, {0.1f, 0.2f, 1.0f, 0u, 0u}}, {0x10, {0.5f, 0.6f, 2.0f, 7u, 1u}}};
    takeover.trailingBytes = 2;  // 50 bytes: two records and two stray bytes
    ChunkWriter writer;
    takeover.WriteChunk(writer);
    ASSERT_EQ(writer.GetSize(), 8u + 50u);
    TrackChunkMemory memory;
    memory.Load(writer);
    ASSERT_EQ(mWorld->mCTKHooDataMap.size(), 1u);
    const CTKHooData& hoo = mWorld->mCTKHooDataMap[0x10];
    EXPECT_EQ(hoo.trackPercentStart, 0.5f);
    EXPECT_EQ(hoo.animSpeedMult, 2.0f);
    EXPECT_EQ(hoo.maskTexHash, 7u);
    EXPECT_EQ(hoo.animEffect, 1u);

    // A poster record puts its instance in the poster list; an instance
    // without a record gets nothing.
    SceneryInstance poster{}, plain{};
    poster.SceneryGUID = 0x10;
    plain.SceneryGUID = 0x11;
    EXPECT_NE(mWorld->AllocSceneryCustom(&poster), nullptr);
    EXPECT_EQ(mWorld->AllocSceneryCustom(&plain), nullptr);
    EXPECT_EQ(mWorld->mPosterSceneryCustoms.size(), 1u);
    EXPECT_TRUE(mWorld->mSceneryCustoms.empty());
    memory.Unload();
    mWorld->FreeSceneryCustoms();
    EXPECT_TRUE(mWorld->mCTKHooDataMap.empty());
}

TEST_F(TakeoverTest, ALeaderCrossingAWholeStretchInOneUpdateFinishesThatWall)
{
    CustomWorldContext& wall = Add(1, 0.3f, 0.4f, 0);
    DriveTo(100.0f);  // sets the race up; the wall lies ahead
    EXPECT_EQ(wall.racerId, -1);
    EXPECT_FALSE(mWorld->mIsPainting);
    DriveTo(500.0f);  // past the whole stretch at once
    EXPECT_EQ(wall.racerId, 0);
    EXPECT_EQ(wall.progStart, 1.0f);
    EXPECT_EQ(wall.progEnd, 1.0f);
    EXPECT_EQ(wall.currDecal, &mWallTex);  // the leader's own texture
    EXPECT_EQ(wall.prevDecal, &mWallTex);
}

TEST_F(TakeoverTest, WallsAreWipedBehindTheLeaderAndTheSearchRestartsWhenItGoesBack)
{
    CustomWorldContext& a = Add(1, 0.3f, 0.4f, 0);
    CustomWorldContext& b = Add(2, 0.6f, 0.7f, 0);
    DriveTo(100.0f);
    DriveTo(350.0f);  // half way along wall a
    EXPECT_TRUE(mWorld->mIsPainting);
    EXPECT_EQ(a.racerId, 0);
    EXPECT_NEAR(a.progStart, 0.5f, 1e-4f);
    EXPECT_NEAR(a.progEnd, 0.56f, 1e-4f);  // the glowing edge runs 6 m ahead
    DriveTo(450.0f);
    DriveTo(550.0f);  // a is finished, b lies ahead: the search starts at b
    EXPECT_EQ(a.progStart, 1.0f);
    EXPECT_EQ(b.racerId, -1);
    EXPECT_EQ(mWorld->mFirstToCheck, 1);
    DriveTo(200.0f);  // backwards, below the last lap position
    EXPECT_EQ(mWorld->mFirstToCheck, 0);
}

TEST_F(TakeoverTest, LastLapPostersShowOnlyOnTheLastLap)
{
    Add(1, 0.9f, 0.95f, 0);  // a wall: posters are updated only with walls
    CustomWorldContext& everyLap = Add(2, 0.5f, 0.5f, 1);
    CustomWorldContext& lastLap = Add(3, 0.5f, 0.5f, 2);
    DriveTo(400.0f);
    DriveTo(600.0f);  // lap 0 passes the posters' start
    EXPECT_EQ(everyLap.racerId, 0);
    EXPECT_EQ(lastLap.racerId, -1);
    DriveTo(1400.0f);
    DriveTo(1600.0f);  // lap 1: still not the last
    EXPECT_EQ(lastLap.racerId, -1);
    DriveTo(2400.0f);
    DriveTo(2600.0f);  // lap 2 of 3
    EXPECT_EQ(lastLap.racerId, 0);
    EXPECT_EQ(lastLap.currDecal, &mLogoTex);
    // The reveal bounces and settles at 0.95 after 0.32 s at speed 1.
    for (int i = 0; i < 5; ++i) DriveTo(2600.0f + static_cast<float>(i), 0.1f);
    EXPECT_EQ(lastLap.progStart, PosterPos[4]);
    EXPECT_EQ(lastLap.progEnd, PosterPos[4]);
}

TEST_F(TakeoverTest, TheFirstLeaderTakesTheRoadColourOnlyAfterTheDelay)
{
    DatabaseAside aside;
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    db.AddClass("colortake");
    db.AddCollection("colortake", "default")->SetFloat("LeaderColorDelay", 2.0f);
    std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
    Attrib::Vault* vault = LoadAttributeVaultFromPack("TEST.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
    ASSERT_NE(vault, nullptr);
    mWorld->mAttrib = Attrib::Instance(Attrib::FindCollection(Attrib::StringHash32("colortake"),
                                                              Attrib::StringHash32("default")), 0);
    ASSERT_TRUE(mWorld->mAttrib.IsValid());

    CTK::RoadMark& mark = CTK::Manager::instance()->roadMark();
    DriveTo(10.0f, 1.5f);
    EXPECT_EQ(mWorld->mCurrentFirstRacer, -1);
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_Normal);
    DriveTo(20.0f, 1.0f);  // 2.5 s: past the delay
    EXPECT_EQ(mWorld->mCurrentFirstRacer, 0);
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_FadeOut);
    // A car without a palette colour paints the road 0xFFFF3232.
    EXPECT_EQ(mark.mCurrColor.r, 1.0f);
    EXPECT_NEAR(mark.mCurrColor.g, 0x32 / 255.0f, 1e-6f);
    EXPECT_EQ(mWorld->mRacerRoadColors[0], 0xFFFF3232u);

    SetLeader(1);  // a new leader waits the delay again
    DriveTo(30.0f, 1.0f);
    EXPECT_EQ(mWorld->mCurrentFirstRacer, 0);
    mWorld->mAttrib = Attrib::Instance(nullptr, 0);
    VaultTest::UnloadVault("db", vault, true);
}

TEST_F(TakeoverTest, FrontEndStepsAreAtMostAFortiethOfASecond)
{
    CustomWorldContext& wall = Add(1, 0.3f, 0.4f, 0);
    OSHostUseVirtualClock(true, 5000);
    mWorld->UpdateFrontEnd();  // takes the reference tick
    mWorld->SetFrontEndWallTex(0x1234, true);
    EXPECT_EQ(wall.racerId, 1);
    OSHostAdvanceClock(OSSecondsToTicks(1));
    mWorld->UpdateFrontEnd();
    EXPECT_EQ(wall.racerId, 0);
    EXPECT_NEAR(wall.progStart, 0.75f * 0.025f, 1e-6f);
    EXPECT_NEAR(wall.progEnd, 0.18f + 0.75f * 0.025f, 1e-6f);
    OSHostUseVirtualClock(false);
}

TEST_F(TakeoverTest, DebugTweaksStayInTheirRanges)
{
    const float glow = twkForcedGlowSize;
    twkForcedGlowSize = 30.0f;
    EXPECT_TRUE(Kybd_SpMax());
    EXPECT_EQ(twkForcedGlowSize, 30.0f);
    EXPECT_TRUE(Kybd_SpMin());
    EXPECT_EQ(twkForcedGlowSize, 29.0f);
    twkForcedGlowSize = glow;
    twkDistanceOffset = -20.0f;
    EXPECT_TRUE(Kybd_DlMin());
    EXPECT_EQ(twkDistanceOffset, -20.0f);
    EXPECT_TRUE(Kybd_ChangePattern());
    EXPECT_EQ(forceRacerId, 1);
    EXPECT_TRUE(Kybd_ChangePattern());
    EXPECT_EQ(forceRacerId, 0);
}

// The takeover tester's cars: presets with both takeover attachments, in
// list order; choosing one sets the direct start's car and preset ride.
TEST(TakeoverPresets, OnlyPresetsWithBothAttachmentsCountAndOneIsChosenByIndex)
{
    PresetCar cars[3]{};
    const char* names[3][2] = {{"carA", "PRESET_A"}, {"carB", "PRESET_B"}, {"carC", "PRESET_C_FILLS_ITS_FIELD_WHOLE__"}};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(cars[i].CarTypeName, names[i][0], std::strlen(names[i][0]));
        std::memcpy(cars[i].PresetName, names[i][1], std::min(std::strlen(names[i][1]), sizeof(cars[i].PresetName)));
        cars[i].PartNameHashes[CARSLOTID_ATTACHMENT0] = 1;
        cars[i].PartNameHashes[CARSLOTID_ATTACHMENT1] = 2;
        PresetCarList.AddTail(&cars[i]);
    }
    cars[1].PartNameHashes[CARSLOTID_ATTACHMENT1] = 0;  // no wall: not a takeover car
    CustomWorld* world = CustomWorld::Instance();
    const Util::PooledString car = SkipFEPlayerCar, ride = SkipFEPlayerPresetRide;
    EXPECT_EQ(world->GetPresetCarCount(), 2);
    EXPECT_STREQ(world->SetPresetCar(1), "PRESET_C_FILLS_ITS_FIELD_WHOLE__");
    EXPECT_STREQ(SkipFEPlayerCar.c_str(), "carC");
    EXPECT_STREQ(world->SetPresetCar(0), "PRESET_A");
    EXPECT_STREQ(SkipFEPlayerPresetRide.c_str(), "PRESET_A");
    EXPECT_EQ(world->SetPresetCar(2), nullptr) << "past the end";
    EXPECT_STREQ(SkipFEPlayerCar.c_str(), "carA") << "left as the last choice";
    for (PresetCar& c : cars) c.Remove();
    SkipFEPlayerCar = car;
    SkipFEPlayerPresetRide = ride;
}

TEST(TakeoverPalette, APaletteNameIsDataAndIsCutToFit)
{
    // No palette class: nothing found, and a name with format directives or
    // beyond the buffer is read safely.
    EXPECT_EQ(GetPaletteTakeoverColor(nullptr), 0u);
    EXPECT_EQ(GetPaletteTakeoverColor("%s%s%n%s"), 0u);
    EXPECT_EQ(GetPaletteTakeoverColor(std::string(500, 'x').c_str()), 0u);
}
