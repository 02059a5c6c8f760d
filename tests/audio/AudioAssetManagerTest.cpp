// The audio asset manager: shared slots, signals, withdrawal, the burst
// policy, and unloading while the game still uses the data.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/assets/AudioAssetManager.h"
#include "core/qx/QxAllocator.h"
#include "support/FakeAudioAssets.h"
#include "support/ThrowingAsserts.h"

using namespace zyl::Audio;
using namespace zyl::Audio::AssetManagement;

namespace {

using namespace FakeAudioAssets;

// An audio object that counts how often the manager signals it through InitSFX. Its state is what
// IsDataLoaded is later asked about, and it may stay null.
struct Obj : AudioObject {
    void InitSFX() override { ++signals; }
    CSTATE_Base* GetStateBase() override { return state; }
    int signals = 0;
    CSTATE_Base* state = nullptr;
};

// Holds the fake game and a manager made by Make, which a test calls first. The destructor body
// destroys the manager before the members go, so the game it was created with is still alive at
// that point.
struct AudioAssetManagerTest : ::testing::Test {
    void Make(bool serialized = true)
    {
        // Set before Create, which picks the policy from it: true yields a BurstAssetMan, false a
        // SequentialAssetMan.
        game.loader.serialized = serialized;
        m = AudioAssetManager::Create(&game);
    }
    ~AudioAssetManagerTest() override { AudioAssetManager::Destroy(m); }
    // An index with no matching read throws, so a test cannot silently touch a read that was never
    // started.
    FakeOp& Op(size_t i) { return *game.loader.ops.at(i); }
    FakeGame game;
    AudioAssetManager* m = nullptr;
};

// A made-up address that serves purely as an identity. No CSTATE_Base lives there, so it must
// never be dereferenced.
CSTATE_Base* const kState = reinterpret_cast<CSTATE_Base*>(0x100);

TEST_F(AudioAssetManagerTest, TwoObjectsShareOneSlotAndOneReadAndLoadedFilesSignalOnTheNextUpdate)
{
    Make();
    EXPECT_NE(dynamic_cast<BurstAssetMan*>(m), nullptr);
    Obj a, b, c;
    a.state = kState;
    EXPECT_EQ(m->AsyncLoad(0, "x.bin", 1, 0, 0, &a, nullptr), 0);
    // The same file in the same bank returns slot 0 again and raises its count, so one read serves
    // both objects.
    EXPECT_EQ(m->AsyncLoad(0, "x.bin", 1, 0, 0, &b, nullptr), 0);
    EXPECT_EQ(m->AsyncLoad(0, "", 1, 0, 0, &b, nullptr), -1);
    m->Update();
    ASSERT_EQ(game.loader.ops.size(), 1u);
    EXPECT_FALSE(m->IsDataLoaded(kState));
    Op(0).status = kASyncLoadStatus_Complete;
    m->Update();
    EXPECT_EQ(a.signals, 1);
    EXPECT_EQ(b.signals, 1);
    EXPECT_TRUE(m->IsDataLoaded(kState));
    EXPECT_EQ(m->mAssetInfo[1][0].refCount, 2);
    EXPECT_EQ(m->mAssetInfo[1][0].assetStatus, eAssetStatus_Loaded);
    EXPECT_EQ(m->GetData("x.bin", 1), reinterpret_cast<unsigned char*>(Op(0).buffer));

    // The file is already in memory, so this adds a third reference without a new read, and the
    // signal waits for the next Update.
    EXPECT_EQ(m->AsyncLoad(0, "x.bin", 1, 0, 0, &c, nullptr), 0);
    EXPECT_EQ(c.signals, 0) << "not during the request";
    m->Update();
    EXPECT_EQ(c.signals, 1);
    EXPECT_EQ(m->mAssetInfo[1][0].refCount, 3);
    EXPECT_EQ(game.loader.ops.size(), 1u);
}

TEST_F(AudioAssetManagerTest, BurstFinishesOnePerUpdateAndAnObjectWaitsForBothRequests)
{
    Make();
    Obj both;
    both.state = kState;
    m->AsyncLoad(0, "a.bin", 0, 0, 0, &both, nullptr);
    m->AsyncLoad(0, "b.bin", 0, 0, 0, &both, nullptr);
    m->AsyncLoad(0, "c.bin", 0, 0, 0, nullptr, nullptr);
    m->Update();
    ASSERT_EQ(game.loader.ops.size(), 3u);
    // All three reads are complete together, yet one Update finishes just one of them, taking the
    // count from 3 to 2. The object waiting for a.bin and b.bin is therefore signalled on the
    // second Update, and once, not twice.
    Op(0).status = Op(1).status = Op(2).status = kASyncLoadStatus_Complete;
    m->Update();
    EXPECT_EQ(m->mNumCurrentAsync, 2);
    EXPECT_EQ(both.signals, 0);
    EXPECT_FALSE(m->IsDataLoaded(kState));
    m->Update();
    EXPECT_EQ(both.signals, 1);
    m->Update();
    EXPECT_TRUE(m->IsDataLoaded(kState));
    EXPECT_FALSE(m->isPendingLoadRequests(eBankTypeSelector_All));
}

TEST_F(AudioAssetManagerTest, WithdrawingTheOnlyObjectCancelsAndAFailedLoadTellsNobody)
{
    Make();
    Obj a, b;
    m->AsyncLoad(0, "x.bin", 1, 0, 0, &a, nullptr);
    m->AsyncLoad(0, "y.bin", 1, 0, 0, &b, nullptr);
    m->Update();
    // The read is already under way, so withdrawing its only object has to cancel and release the
    // operation as well as empty the slot.
    m->DeleteRefToLoadingAsset(&a);
    EXPECT_TRUE(Op(0).cancelled);
    EXPECT_TRUE(Op(0).released);
    EXPECT_EQ(m->mAssetInfo[1][0].assetStatus, eAssetStatus_Empty);
    EXPECT_EQ(m->mNumCurrentAsync, 1);
    // Of six operations two were in flight; the cancelled one is back, which leaves five. The
    // failed read below returns the sixth.
    EXPECT_EQ(m->mNumAvailableAsync, 5);
    Op(1).status = kASyncLoadStatus_Failed;
    m->Update();
    EXPECT_EQ(b.signals, 0);
    EXPECT_EQ(m->mAssetInfo[1][1].assetStatus, eAssetStatus_Empty);
    EXPECT_EQ(m->mNumAvailableAsync, 6);
}

TEST_F(AudioAssetManagerTest, DataStillInUseUnloadsLaterAndANewRequestTakesAnotherSlot)
{
    Make();
    // Makes the fake game report the data as still in use on the first poll, which keeps the slot
    // in the unloading state.
    game.freeAtOnce = false;
    Obj a;
    m->AsyncLoad(0, "x.bin", 0, 0, 0, &a, nullptr);
    m->Update();
    Op(0).status = kASyncLoadStatus_Complete;
    m->Update();
    m->UnLoad("x.bin", 0);
    EXPECT_EQ(m->mAssetInfo[0][0].assetStatus, eAssetStatus_Unloading);
    // Slot 0 holds the same name but is on its way out, so the request gets slot 1 and does not
    // revive it.
    EXPECT_EQ(m->AsyncLoad(0, "x.bin", 0, 0, 0, &a, nullptr), 1);
    m->Update();  // first poll: not yet free
    EXPECT_EQ(m->mAssetInfo[0][0].assetStatus, eAssetStatus_Unloading);
    m->Update();
    EXPECT_EQ(m->mAssetInfo[0][0].assetStatus, eAssetStatus_Empty);
    EXPECT_EQ(game.loader.releases, 1);
}

TEST_F(AudioAssetManagerTest, AFullBankRefusesAndTheSequentialPolicyLoadsOneAtATime)
{
    Make(false);
    EXPECT_NE(dynamic_cast<SequentialAssetMan*>(m), nullptr);
    const char* names[] = {"0", "1", "2", "3"};
    // The four names fill slots 0 to 3 of bank 1, so the next request finds no room and gets -1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m->AsyncLoad(0, names[i], 1, 0, 0, nullptr, nullptr), i);
    EXPECT_EQ(m->AsyncLoad(0, "5", 1, 0, 0, nullptr, nullptr), -1);
    m->Update();
    EXPECT_EQ(game.loader.ops.size(), 1u);
    Op(0).status = kASyncLoadStatus_Complete;
    m->Update();
    m->Update();
    EXPECT_EQ(game.loader.ops.size(), 2u);
    // Bank 3 is out of range. That is a caller's error and asserts, unlike a full bank, which just
    // returns -1.
    EXPECT_NE(FailureOf([&] { m->AsyncLoad(0, "z", 3, 0, 0, nullptr, nullptr); }).find("bankID < mTotalBanks"),
              std::string::npos);
    // At this point one file is loaded, one is being read and two are waiting. The two calls
    // together must clear all of them and give back all six operations.
    m->UnloadAllBankData(eBankTypeSelector_Volatile);
    m->ResetLoadingData(eBankTypeSelector_Volatile);
    EXPECT_EQ(m->GetNumAssets(eBankTypeSelector_All), 0);
    EXPECT_EQ(m->mNumAvailableAsync, 6);
}

}  // namespace
