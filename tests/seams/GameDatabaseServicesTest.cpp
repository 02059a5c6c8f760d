// The game-database services the race flow calls: the binary save blocks
// of best scores and gameplay data.
#include <gtest/gtest.h>

#include <vector>

#include "support/RaceRecords.h"
#include "database/BinarySavableHelpers.h"
#include "gameplay/GCareer.h"
#include "gameplay/RaceDatabase.h"

namespace {

TEST(GameDatabaseSaves, BestScoresRoundTripAsCountAndSixteenByteRecords)
{
    RaceRecords::Database records({RaceRecords::Race("r1", "1.1", "p2p"), RaceRecords::Race("r2", "1.2", "drag")});
    GRaceDatabase& db = records.Races();
    db.mRaceScoreInfo[0].mFlags = 0x30;
    db.mRaceScoreInfo[0].mHighScores.mBestPoints = 4242;
    db.mRaceScoreInfo[1].mFlags = 0x10;

    RaceDataBinarySavableHelper helper;
    // The size is fixed whatever the number of races: a 4-byte count plus room for 300 records of
    // 16 bytes, 4 + 4800.
    EXPECT_EQ(helper.GetSizeOfSaveData(), 4804u);
    char buffer[4804] = {};
    char* after = helper.SaveData(buffer, buffer + sizeof(buffer));
    EXPECT_EQ(after, buffer + 4 + 2 * 16);
    // The count is stored with its most significant byte first, so a count of 2 appears in the
    // fourth byte.
    EXPECT_EQ(buffer[3], 2);

    db.mRaceScoreInfo[0].mHighScores.mBestPoints = 0;
    db.mRaceScoreInfo[1].mFlags = 0;
    EXPECT_EQ(helper.LoadData(buffer, buffer + sizeof(buffer)), after);
    EXPECT_EQ(db.mRaceScoreInfo[0].mHighScores.mBestPoints, 4242u);
    EXPECT_EQ(db.mRaceScoreInfo[1].mFlags, 0x10u);
    // A count that runs past the buffer is refused and nothing is read.
    EXPECT_EQ(helper.LoadData(buffer, buffer + 20), buffer);
}

TEST(GameDatabaseSaves, TheGameplayBlockCarriesTheCareer)
{
    GCareer& career = *GCareer::Get();
    career.ResetCareerData();
    career.mWonAttackRaces = 7;
    alignas(16) static char block[GameplayBinarySavableHelper::kSizeOfSaveData + 16];
    block[100] = 0xAB;
    GameplayBinarySavableHelper helper;
    EXPECT_EQ(helper.SaveData(block, block + sizeof(block)), block + 65536);
    EXPECT_EQ(static_cast<unsigned char>(block[16]), 0x65) << "the gameplay block's magic";
    EXPECT_EQ(block[100], 0) << "the block is cleared before writing";
    // Zeroing the field first means the 7 can come back only from the block.
    career.mWonAttackRaces = 0;
    EXPECT_EQ(helper.LoadData(block, block + sizeof(block)), block + 65536);
    EXPECT_EQ(career.mWonAttackRaces, 7);
    // GCareer::Get hands out a shared object, so it is reset for later tests.
    career.ResetCareerData();
}

}  // namespace
