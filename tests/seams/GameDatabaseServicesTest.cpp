// The game-database services the race flow calls: the world map's tracks
// and the binary save blocks of best scores and gameplay data.
#include <gtest/gtest.h>

#include <vector>

#include "database/BinarySavables.h"
#include "database/DALWorldMap.h"
#include "gameplay/GCareer.h"
#include "gameplay/RaceDatabase.h"

namespace {

TEST(GameDatabaseWorldMap, TracksWalkInOrderAndTheFilterSkipsUnowned)
{
    DALWorldMap::Reset();
    DALWorldMap::AddTrack(0xA1, true, false);
    DALWorldMap::AddTrack(0xB2, false, false);
    DALWorldMap::AddTrack(0xC3, true, true);
    for (const bool ownedOnly : {false, true}) {
        std::vector<int> hashes;
        DALWorldMapHandle h = -1;
        for (bool ok = DALWorldMap::GetFirstTrack(h, ownedOnly); ok; ok = DALWorldMap::GetNextTrack(h)) {
            int hash = 0;
            ASSERT_TRUE(DALWorldMap::GetInt(h, DALWorldMap::kTrackEventHash, hash, 0));
            hashes.push_back(hash);
        }
        EXPECT_EQ(hashes, ownedOnly ? (std::vector<int>{0xA1, 0xC3}) : (std::vector<int>{0xA1, 0xB2, 0xC3}));
    }
    EXPECT_TRUE(DALWorldMap::IsDominated(0xC3));
    EXPECT_FALSE(DALWorldMap::IsOwned(0xB2));
    EXPECT_FALSE(DALWorldMap::IsOwned(0xDD)) << "an unknown event is not owned";
    DALWorldMap::Reset();
    DALWorldMapHandle h = 0;
    EXPECT_FALSE(DALWorldMap::GetFirstTrack(h, false));
}

TEST(GameDatabaseSaves, BestScoresRoundTripAsCountAndSixteenByteRecords)
{
    GRaceDatabase& db = GRaceDatabase::Get();
    db.Reset();
    GRaceParameters race;
    ASSERT_TRUE(db.AddRace(race));
    ASSERT_TRUE(db.AddRace(race));
    db.mScores[0] = GRaceSaveInfo{0x111, 0x30, 4242, 5000, 3000};
    db.mScores[1] = GRaceSaveInfo{0x222, 0x10, 17, 100, 90};

    const RaceDataBinarySavableHelper helper;
    EXPECT_EQ(helper.GetSizeOfSaveData(), 4804u);
    unsigned char buffer[4804] = {};
    unsigned char* after = helper.SaveData(buffer, buffer + sizeof(buffer));
    EXPECT_EQ(after, buffer + 4 + 2 * 16);
    EXPECT_EQ(buffer[3], 2);

    db.mScores[0].mBestResult = 0;
    db.mScores[1].mFlags = 0;
    EXPECT_EQ(helper.LoadData(buffer, buffer + sizeof(buffer)), after);
    EXPECT_EQ(db.mScores[0].mBestResult, 4242u);
    EXPECT_EQ(db.mScores[1].mFlags, 0x10u);
    db.Reset();
}

TEST(GameDatabaseSaves, TheGameplayBlockCarriesTheCareer)
{
    GCareer& career = *GCareer::Get();
    career.ResetCareerData();
    career.mWonAttackRaces = 7;
    static unsigned char block[GameplayBinarySavableHelper::kSizeOfSaveData + 16];
    block[100] = 0xAB;
    const GameplayBinarySavableHelper helper;
    EXPECT_EQ(helper.SaveData(block, block + sizeof(block)), block + 65536);
    EXPECT_EQ(block[0], 189);
    EXPECT_EQ(block[100], 0) << "the block is cleared before writing";
    career.mWonAttackRaces = 0;
    EXPECT_EQ(helper.LoadData(block, block + sizeof(block)), block + 65536);
    EXPECT_EQ(career.mWonAttackRaces, 7u);
    career.ResetCareerData();
}

}  // namespace
