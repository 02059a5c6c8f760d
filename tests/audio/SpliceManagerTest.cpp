// The splice manager: bank loading and its refusals, splice lookup, and the
// arbitration of samples onto the voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "SplicerTestSupport.h"
#include "audio/splicer/SpliceRandom.h"

using namespace splicertest;

namespace {

struct SpliceManagerTest : ::testing::Test {
    SpliceManagerTest() { m.Initialize(); }
    // The splices go first, while the manager is still up. Leaving this to member destruction
    // would be too late, because members are destroyed after this body and so after Destroy().
    ~SpliceManagerTest() override
    {
        splices.clear();
        m.Destroy();
    }
    // Creates and plays a splice that the fixture owns. The returned pointer survives later Start
    // calls, since a growing vector moves the unique_ptrs and not the splices. The sample is at
    // most queued here; m.Update is what hands out voices.
    Splice* Start(signed char slot, int index, SpliceUpdateParams p = {})
    {
        splices.emplace_back(new Splice(slot, index));
        splices.back()->Play(p);
        return splices.back().get();
    }
    TestSpliceManager m;
    std::vector<std::unique_ptr<Splice>> splices;
};

TEST_F(SpliceManagerTest, LoadStopsOnAMisalignedBank)
{
    // The shift of 4 moves the image off its 32-byte boundary while its content stays valid, so
    // alignment is the one thing to object to.
    AlignedBank bank(WriteSpliceBank(BankOfPriorities({10})), 4);
    EXPECT_EQ(FailureOf([&] { m.LoadSpliceBank(bank.p, 0, bank.size); }),
              "Bank data not aligned right for this platform");
}

TEST_F(SpliceManagerTest, BadCountsAndOffsetsAreRefusedAndTheSlotStaysEmpty)
{
    const std::vector<uint8_t> good = WriteSpliceBank(BankOfPriorities({10, 12}));
    // Layout used by the offsets: 60 bytes of header, 36 per splice, then a 12-byte cluster and a
    // 72-byte reference for each splice. The first reference is therefore at 60 + 72 + 12 = 144,
    // and the metadata ends at 60 + 240 = 300 before rounding up.
    const size_t refAt = 60 + 2 * 36 + 12;  // the first splice's first reference
    const size_t tocAt = AlignUp32(uint32_t(60 + 2 * (36 + 12 + 72)));
    // Each case overwrites one field in a fresh copy of the good image, so a refusal can be traced
    // to that field.
    struct Case {
        size_t offset;
        int32_t value;
    } cases[] = {
        {0, 'X' | 'P' << 8 | 'L' << 16 | 'C' << 24},  // another tag
        {0, 'S' | 'P' << 8 | 'L' << 16 | 'X' << 24},
        {4, 2},                      // another version of the data
        {8, 100000},                 // metadata longer than the bank
        {12, 1000},                  // more splices than the metadata holds
        {12, -1},                    // negative count
        {24, 100000},                // table of contents past the end
        {refAt, 7},                  // a reference to a missing sample
        {tocAt, 1 << 20},            // sample outside the bank
        {60 + 2 * 36 + 8, 0x0000},   // an empty sample cluster
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = good;
        // The cluster case at offset 132 writes a single byte so that the fields beside it keep
        // their values. The others replace a full 32-bit field.
        std::memcpy(&image[c.offset], &c.value, c.offset == 60 + 2 * 36 + 8 ? 1 : 4);
        AlignedBank bank(image);
        EXPECT_FALSE(m.LoadSpliceBank(bank.p, 1, bank.size)) << c.offset;
        EXPECT_FALSE(m.mSplicesContainers[1].IsLoaded());
        EXPECT_EQ(m.FindSplice(1, 0), nullptr);
    }
    AlignedBank bank(good);
    // The same bytes are refused with a size 80 short and accepted with the full size, which also
    // shows that the earlier refusals did not block slot 1.
    EXPECT_FALSE(m.LoadSpliceBank(bank.p, 1, bank.size - 80));  // cut short
    EXPECT_TRUE(m.LoadSpliceBank(bank.p, 1, bank.size));
}

TEST_F(SpliceManagerTest, LoadFixesUpAndFindSpliceCoversClusters)
{
    // Three splices (S = 3) and one splice cluster (K = 1). Both entries of the cluster name
    // splice 1, so the lookup has one possible answer whichever entry it takes.
    SpliceBankSource src = BankOfPriorities({1, 2, 3});
    SPLICE_SpliceClusters cluster{};
    cluster.NumberOfSplices = 2;
    cluster.SpliceIndicies[0] = 1;
    cluster.SpliceIndicies[1] = 1;
    src.spliceClusters.push_back(cluster);
    AlignedBank bank(WriteSpliceBank(src));
    ASSERT_TRUE(m.LoadSpliceBank(bank.p, 2, bank.size));
    SpliceContainer& c = m.mSplicesContainers[2];
    for (int s = 0; s < 3; ++s) {
        SPLICE_Data* d = m.FindSplice(2, s);
        EXPECT_EQ(d, c.mpHeadSplice + s);
        // The load stamps the slot number, 2, on the splice and on its sample reference.
        EXPECT_EQ(d->eSpliceType, 2);
        // Splice s was written with priority s + 1, so reading it through both pointers proves
        // that each splice was linked to its own cluster and reference.
        EXPECT_EQ(d->mpFirstSampleCluster->pSampleRefList->Priority, s + 1);
        EXPECT_EQ(d->mpFirstSampleCluster->pSampleRefList->eSpliceType, 2);
    }
    EXPECT_EQ(m.FindSplice(2, 3), c.mpHeadSplice + 1);  // S + 0: the cluster
    EXPECT_EQ(m.FindSplice(2, 4), c.mpHeadSplice + 2);  // S + K: the last splice
    // Indices past the clusters do not give null in a loaded slot; they end at the last splice.
    // Null is what an empty slot returns.
    EXPECT_EQ(m.FindSplice(2, 99), c.mpHeadSplice + 2);
    EXPECT_EQ(c.GetSample(0), c.mpSampleData);
}

struct ArbitrationTest : SpliceManagerTest {
    // The splice at index i gets priorities[i], which is how the tests pick a priority through
    // Start. The image is kept in `banks`, so it lasts for the whole test body.
    void LoadPriorities(const std::vector<uint8_t>& priorities, signed char slot = 0)
    {
        banks.emplace_back(new AlignedBank(WriteSpliceBank(BankOfPriorities(priorities))));
        ASSERT_TRUE(m.LoadSpliceBank(banks.back()->p, slot, banks.back()->size));
    }
    std::vector<std::unique_ptr<AlignedBank>> banks;
};

TEST_F(ArbitrationTest, FullVoicesCullLowerAndReplaceTheLowestWithHigher)
{
    LoadPriorities({10, 5, 20});
    // Twenty samples of priority 10 take all the voices, so whatever starts next has to win one
    // from them.
    for (int i = 0; i < 20; ++i) Start(0, 0);
    m.Update(0.016f);
    ASSERT_EQ(m.miNumberOfActiveSamples, 20);
    Splice* low = Start(0, 1);
    m.Update(0.016f);
    EXPECT_EQ(low->mpSampleRefHead->GetState(), E_CULLED);
    EXPECT_EQ(m.miNumberOfQueuedSamples, 0);
    Splice* high = Start(0, 2);
    m.Update(0.016f);
    EXPECT_EQ(high->mpSampleRefHead->GetState(), E_PLAYING);
    // The winner takes over the last entry of the active list, and the count stays at 20 because
    // it replaces a sample rather than adding one.
    EXPECT_EQ(m.maActiveSamples[19].mpSplice, high);
    EXPECT_EQ(m.miNumberOfActiveSamples, 20);
    int culled = 0;
    for (auto& s : splices) culled += s->mpSampleRefHead->GetState() == E_CULLED;
    EXPECT_EQ(culled, 2);  // the low one and one of priority 10
}

TEST_F(ArbitrationTest, TheFortyFirstQueuedIsCulledAtOnceAndAPassReplacesNineteen)
{
    LoadPriorities({1, 9});
    for (int i = 0; i < 20; ++i) Start(0, 0);
    m.Update(0.016f);
    // Fills the queue to its limit of 40 with no Update in between, so nothing leaves it. The next
    // Start is refused inside Play itself, before any arbitration.
    for (int i = 0; i < 40; ++i) Start(0, 1);
    EXPECT_EQ(m.miNumberOfQueuedSamples, 40);
    Splice* extra = Start(0, 1);
    EXPECT_EQ(extra->mpSampleRefHead->GetState(), E_CULLED);
    EXPECT_EQ(m.miNumberOfQueuedSamples, 40);
    // Forty samples of priority 9 compete with twenty of priority 1. Nineteen get a voice and the
    // other 21 are dropped, so the queue is empty afterwards even though one low sample still
    // plays.
    m.Update(0.016f);
    int lowLeft = 0;
    for (auto& e : m.maActiveSamples) lowLeft += e.mPriority == 1;
    EXPECT_EQ(lowLeft, 1);  // the front entry is never replaced in one pass
    EXPECT_EQ(m.miNumberOfQueuedSamples, 0);
}

TEST_F(ArbitrationTest, RemovingFromTheQueueKeepsTheOrderBehind)
{
    LoadPriorities({3});
    Splice* a = Start(0, 0);
    Splice* b = Start(0, 0);
    Splice* c = Start(0, 0);
    Splice* d = Start(0, 0);
    // Takes out the entry at index 1. Those behind it move up by one with their order kept, and
    // the freed place at the end is marked with the empty priority.
    b->Destroy();
    ASSERT_EQ(m.miNumberOfQueuedSamples, 3);
    EXPECT_EQ(m.maQueuedSamples[0].mpSplice, a);
    EXPECT_EQ(m.maQueuedSamples[1].mpSplice, c);
    EXPECT_EQ(m.maQueuedSamples[2].mpSplice, d);
    EXPECT_EQ(m.maQueuedSamples[3].mPriority, KI_EMPTY_PRIORITY);
}

TEST_F(ArbitrationTest, UnloadingABankDestroysItsSplicesOnly)
{
    LoadPriorities({4}, 0);
    LoadPriorities({4}, 1);
    Splice* active0 = Start(0, 0);
    Splice* active1 = Start(1, 0);
    m.Update(0.016f);
    // Started after the last Update, so it is still queued when the bank goes. The unload has to
    // clear both the active and the queued list.
    Splice* queued0 = Start(0, 0);
    FakeVoice* voice0 = m.factory.voices[0];
    // The Splice objects outlive the unload because the fixture owns them, so their cleared mpData
    // can be read below.
    m.UnloadSpliceData(0);
    EXPECT_EQ(active0->mpData, nullptr);
    EXPECT_EQ(queued0->mpData, nullptr);
    EXPECT_FALSE(active0->IsPlaying());
    EXPECT_TRUE(voice0->released);
    EXPECT_TRUE(active1->IsPlaying());
    EXPECT_EQ(m.miNumberOfActiveSamples, 1);
    EXPECT_EQ(m.miNumberOfQueuedSamples, 0);
    EXPECT_EQ(m.FindSplice(0, 0), nullptr);
}

TEST(SpliceRandom, VolumeRangeAndShuffleHalves)
{
    for (int i = 0; i < 200; ++i) {
        // An argument of 0.5 allows volumes from 0.5 up to its reciprocal, 1 / 0.5 = 2.
        const float v = Random::GenerateRandomVolume(0.5f);
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 2.0f);
    }
    // The state carries the shuffle from call to call. Five indices are split into {0, 1} and {2,
    // 3, 4}, and each half is used up before the other begins. The order inside a half is random,
    // hence the sorting. An index thus cannot come twice in a row, even between passes.
    uint32_t state = ShuffleStartState(5);
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> first, second;
        for (int i = 0; i < 2; ++i) first.push_back(Random::GenerateRandomIndex(5, kRandomization_Shuffle, state));
        for (int i = 0; i < 3; ++i) second.push_back(Random::GenerateRandomIndex(5, kRandomization_Shuffle, state));
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        EXPECT_EQ(first, (std::vector<int>{0, 1}));
        EXPECT_EQ(second, (std::vector<int>{2, 3, 4}));
    }
    // In-turn mode steps before it answers, so a state of 0 gives 1 first, and index 0 comes when
    // the count wraps.
    uint32_t turn = 0;
    EXPECT_EQ(Random::GenerateRandomIndex(3, kRandomization_InTurn, turn), 1);
    EXPECT_EQ(Random::GenerateRandomIndex(3, kRandomization_InTurn, turn), 2);
    EXPECT_EQ(Random::GenerateRandomIndex(3, kRandomization_InTurn, turn), 0);
    EXPECT_FLOAT_EQ(Curve::Get(2, 0.25f), 0.25f);
    EXPECT_NEAR(Curve::Get(3, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Curve::Get(0, 2.0f), 1.0f, 1e-5f);  // clamped
}

}  // namespace
