// The gameplay save block: its digest, header and sections, and how a
// damaged, foreign or forged block is refused without touching gameplay.
// Damaged blocks are made by editing the bytes of a written one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/crypto/MD5.h"
#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GSaveWords.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/RaceDatabase.h"
#include "support/GameplayVault.h"

namespace {

constexpr unsigned int kLength = 65536;

// A manager with its own state storage, eight timers and three speed traps.
class SaveBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GRaceDatabase::Shutdown();  // no bins: the career follows the speed traps
        mManager.InitializeInternalData();
        for (unsigned int i = 0; i < 3; ++i) mTraps[i].Init(GameplayVault::Key(kTrapNames[i]));
        mManager.mSpeedTraps = mTraps;
        mManager.mNumSpeedTraps = 3;
        GCareer::Get()->ResetCareerData();
    }
    void TearDown() override
    {
        mManager.mSpeedTraps = nullptr;  // the records are the test's own
        mManager.mNumSpeedTraps = 0;
        GCareer::Get()->ResetCareerData();
    }
    // Some gameplay data: a state block, a running timer, a triggered trap.
    void Fill(GManager& manager)
    {
        std::memcpy(manager.AllocObjectStateBlock(0x40, 5, true), "state", 5);
        ASSERT_TRUE(manager.SetTimer("wave", 2.0f));
        manager.UpdateTimers(0.5f);
        mTraps[1].mFlags = GSpeedTrap::kFlag_Triggered;
        mTraps[1].mRecordedValue = 33.0f;
        GCareer::Get()->mWonAttackRaces = 9;
    }
    bool Save(GManager& manager) { return manager.SerializeGameplayData(mBlock, kLength); }
    bool Load(GManager& manager) { return manager.DeserializeGameplayData(mBlock, kLength); }
    // Makes the digest match the edited bytes again (a forged block).
    void Reseal()
    {
        MD5 md5;
        md5.Reset();
        md5.Update(mBlock + 16, static_cast<int>(kLength - 16));
        std::memcpy(mBlock, md5.GetRaw(), 16);
    }
    // Whether the data Fill made is still there (and nothing loaded over it).
    bool Untouched(GManager& manager)
    {
        const unsigned char* state = manager.GetObjectStateBlock(0x40);
        return state != nullptr && std::memcmp(state, "state", 5) == 0 && manager.mTimers[0].mRunning &&
               manager.mTimers[0].mElapsed == 0.5f && mTraps[1].mRecordedValue == 33.0f;
    }

    static constexpr const char* kTrapNames[3] = {"trap_a", "trap_b", "trap_c"};
    GameplayVault::Loaded mTrapData{GameplayVault::Pack(
        [](VaultWriter::VaultBuilder& db) { GameplayVault::AddSpeedTraps(db, {"trap_a", "trap_b", "trap_c"}); })};
    GManager mManager;
    GSpeedTrap mTraps[3];
    alignas(16) static inline unsigned char mBlock[kLength + 64];
};

TEST_F(SaveBlockTest, TheHeaderAndSectionsLieWhereTheyShouldAndASecondWriteIsTheSame)
{
    Fill(mManager);
    ASSERT_TRUE(Save(mManager));
    const unsigned char header[24] = {0x65, 0x6D, 0x61, 0x47, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 3};
    EXPECT_EQ(std::memcmp(mBlock + 16, header, 20), 0) << "magic, version 12, one block, 8 timers, 3 traps";
    // The state block: key and size most significant byte first, then its data.
    EXPECT_EQ(GetSaveWord(mBlock + 128), 0x40u);
    EXPECT_EQ(GetSaveWord(mBlock + 132), 5u);
    EXPECT_EQ(std::memcmp(mBlock + 136, "state", 5), 0);
    // The timers follow at 144: {interval, running + 3 zero bytes, elapsed, name[20]}.
    const unsigned char timer[16] = {0x40, 0, 0, 0, 1, 0, 0, 0, 0x3F, 0, 0, 0, 'w', 'a', 'v', 'e'};
    EXPECT_EQ(std::memcmp(mBlock + 144, timer, 16), 0);
    EXPECT_EQ(mBlock[160], 0);
    // Three speed-trap records of 20 bytes at 144 + 256.
    EXPECT_EQ(GetSaveWord(mBlock + 400 + 20 + 4), mTraps[1].mSpeedTrapKey) << "the second trap's key";
    EXPECT_EQ(GetSaveWord(mBlock + 400 + 20 + 16), 0x42040000u) << "its recorded speed, 33.0";
    // No race database: an empty bins section, then the career at 464.
    EXPECT_EQ(mBlock[464], 189);

    std::vector<unsigned char> first(mBlock, mBlock + kLength);
    ASSERT_TRUE(Save(mManager));
    EXPECT_EQ(std::vector<unsigned char>(mBlock, mBlock + kLength), first);
}

TEST_F(SaveBlockTest, AnyChangedByteFailsTheDigestAndChangesNothing)
{
    Fill(mManager);
    ASSERT_TRUE(Save(mManager));
    for (unsigned int at : {0u, 15u, 16u, 20u, 130u, 150u, 464u, 30000u, kLength - 1}) {
        SCOPED_TRACE(at);
        mBlock[at] ^= 0x01;
        EXPECT_FALSE(Load(mManager));
        EXPECT_TRUE(Untouched(mManager));
        mBlock[at] ^= 0x01;
    }
    EXPECT_TRUE(Load(mManager));
}

TEST_F(SaveBlockTest, NewerVersionsLoadOlderOnesForeignOnesAndShortOnesAreRefused)
{
    Fill(mManager);
    ASSERT_TRUE(Save(mManager));
    struct Case {
        const char* what;
        unsigned int at, value;
        bool loads;
    };
    const Case cases[] = {
        {"version 13", 20, 13, true},
        {"version 11", 20, 11, false},
        {"another magic", 16, 0x656D6148, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Save(mManager));
        PutSaveWord(mBlock + c.at, c.value);
        Reseal();
        EXPECT_EQ(Load(mManager), c.loads);
        EXPECT_TRUE(Untouched(mManager)) << "refused, or loaded with the same data";
    }
    ASSERT_TRUE(Save(mManager));
    EXPECT_FALSE(mManager.DeserializeGameplayData(mBlock, 127));
    EXPECT_TRUE(Untouched(mManager));
}

// A forged block whose counts or sizes run past it is refused whole.
TEST_F(SaveBlockTest, CountsAndSizesThatRunPastTheBlockAreRefused)
{
    Fill(mManager);
    struct Case {
        const char* what;
        unsigned int at, value;
    };
    const Case cases[] = {
        {"state blocks", 24, 4000},
        {"a state block's size", 132, 0xFFFFFFF0u},
        {"timers", 28, 0x10000000u},
        {"speed-trap records", 32, 3300},
        {"bins bytes", 36, kLength},
        {"a bins count", 36, 4},  // four bytes that hold a count, not the bins it claims
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Save(mManager));
        PutSaveWord(mBlock + c.at, c.value);
        if (c.at == 36 && c.value == 4) PutSaveWord(mBlock + 464, 5);
        Reseal();
        EXPECT_FALSE(Load(mManager));
        EXPECT_TRUE(Untouched(mManager));
    }
}

TEST_F(SaveBlockTest, NamesAreCutAndAtMostEightTimersAreRestored)
{
    Fill(mManager);
    ASSERT_TRUE(Save(mManager));
    // Nine timer records still lie inside the block: the ninth is not applied.
    PutSaveWord(mBlock + 28, 9);
    std::memset(mBlock + 144 + 12, 'n', 20);  // a name that never ends
    Reseal();
    mManager.ResetTimers();
    ASSERT_TRUE(Load(mManager));
    EXPECT_STREQ(mManager.mTimers[0].mName, std::string(18, 'n').c_str());
    EXPECT_TRUE(mManager.mTimers[0].mRunning);
    EXPECT_FLOAT_EQ(mManager.mTimers[0].mElapsed, 0.5f);
}

// Traps are matched by key: a record of a trap that is gone is ignored and a
// trap without a record keeps its reset state.
TEST_F(SaveBlockTest, SpeedTrapRecordsFindTheirTrapsByKey)
{
    Fill(mManager);
    mTraps[2].mRecordedValue = 44.0f;
    ASSERT_TRUE(Save(mManager));
    PutSaveWord(mBlock + 400 + 4, 0x99);  // the first record's trap is gone
    PutSaveWord(mBlock + 400 + 40 + 4, mTraps[0].mSpeedTrapKey);  // the third now names the first trap
    Reseal();
    ASSERT_TRUE(Load(mManager));
    EXPECT_FLOAT_EQ(mTraps[0].mRecordedValue, 44.0f);
    EXPECT_FLOAT_EQ(mTraps[1].mRecordedValue, 33.0f);
    EXPECT_EQ(mTraps[1].mFlags, GSpeedTrap::kFlag_Triggered);
    EXPECT_FLOAT_EQ(mTraps[2].mRecordedValue, 0.0f) << "no record: its reset state";
}

// A block too short for its sections is not written past its length and
// not sealed; callers always pass 65536.
TEST_F(SaveBlockTest, AWriterThatRunsOutOfLengthStopsWithFalse)
{
    Fill(mManager);
    for (unsigned int length : {100u, 128u, 144u, 400u, 460u, 470u}) {
        SCOPED_TRACE(length);
        std::memset(mBlock, 0xEE, sizeof(mBlock));
        EXPECT_FALSE(mManager.SerializeGameplayData(mBlock, length));
        for (unsigned int i = length; i < length + 64; ++i) ASSERT_EQ(mBlock[i], 0xEE) << i;
        EXPECT_FALSE(mManager.DeserializeGameplayData(mBlock, length));
    }
    EXPECT_TRUE(mManager.SerializeGameplayData(mBlock, 496));
    EXPECT_TRUE(mManager.DeserializeGameplayData(mBlock, 496)) << "the smallest block that holds this data";
}

// A manager whose storage is crowded by a session block whenever gameplay
// data is reset: a saved block that does not fit is dropped on loading.
class CrowdedManager : public GManager {
public:
    void ResetAllGameplayData() override
    {
        GManager::ResetAllGameplayData();
        AllocObjectStateBlock(0x999, 12000, false);
    }
};

TEST_F(SaveBlockTest, ALoadThatCannotKeepEveryStateBlockSaysSoAndKeepsTheRest)
{
    std::memcpy(mManager.AllocObjectStateBlock(0x40, 1000, true), "small", 5);
    std::memcpy(mManager.AllocObjectStateBlock(0x50, 8000, true), "large", 5);
    ASSERT_TRUE(mManager.SetTimer("wave", 2.0f));
    ASSERT_TRUE(Save(mManager));

    CrowdedManager crowded;
    crowded.InitializeInternalData();
    EXPECT_FALSE(Load(crowded));
    ASSERT_NE(crowded.GetObjectStateBlock(0x40), nullptr);
    EXPECT_EQ(std::memcmp(crowded.GetObjectStateBlock(0x40), "small", 5), 0);
    EXPECT_EQ(crowded.GetObjectStateBlock(0x50), nullptr);
    EXPECT_STREQ(crowded.mTimers[0].mName, "wave") << "the rest of the block is loaded";
}

}  // namespace
