// Tests of the circular queue, the bit array and the cookie trail.
#include "core/containers/CookieTrail.h"
#include "core/containers/UCircularQueue.h"
#include "core/containers/UTLBitArray.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Checks the containers through their raw indices and storage as well as their accessors, because
// the wrap-around rules show only there. The queue and the trail both overwrite their oldest entry
// when full, but the queue indexes back from the newest and the trail forward from the oldest. The
// fixture swaps the global assertion handler for one that throws, so misuse of an empty trail can
// be caught.
struct ActionData {
    int id = 0, slot = 0, data = 0;
};

struct CookieTrailChecks : ::testing::Test {
    // Taken when the fixture is constructed, which is before SetUp replaces the handler.
    bAssertFailFunctionType saved = bAssertFailFunction;
    // Throwing leaves the failed accessor at once, so it cannot go on to read an empty trail.
    static void Throw(const char* text) { throw std::runtime_error(text); }
    void SetUp() override { bAssertFailFunction = Throw; }
    void TearDown() override { bAssertFailFunction = saved; }
};

}  // namespace

TEST(UCircularQueue, AFullQueueDropsItsOldest)
{
    UCircularQueue<ActionData, 30> q;
    EXPECT_EQ(q.Size, 0);
    // With Head at -1 the first enqueue moves it to slot 0, where Tail already points.
    EXPECT_EQ(q.Head, -1);
    EXPECT_EQ(q.Tail, 0);
    EXPECT_EQ(q.MaxSize, 30);
    for (int i = 1; i <= 31; ++i) q.enqueue(ActionData{i, 0, 0});
    EXPECT_EQ(q.Size, 30);
    // The 31st entry wraps to slot 0 and overwrites id 1, so Tail moves on to slot 1, which holds
    // id 2.
    EXPECT_EQ(q.Elements[q.Tail].id, 2);
    EXPECT_EQ(q[0].id, 31);
    EXPECT_EQ(q[29].id, 2);
    EXPECT_EQ(q.Head, 0);
    EXPECT_EQ(q[1].id, 30);  // Head 0: index 1 wraps to MaxSize - 1
    EXPECT_EQ(&q[1], &q.Elements[29]);

    q.reset();
    q.enqueue(ActionData{7, 0, 0});
    EXPECT_EQ(q.Size, 1);
    EXPECT_EQ(q.Head, 0);
    EXPECT_EQ(q.Tail, 0);
    EXPECT_EQ(q.Elements[0].id, 7);
}

TEST(UCircularQueue, DequeueAdvancesTheTail)
{
    UCircularQueue<int, 4> q;
    q.enqueue(1);
    q.dequeue();
    EXPECT_EQ(q.Size, 0);
    // Dequeuing moves only Tail; the next entry still follows Head into slot 1.
    EXPECT_EQ(q.Tail, 1);
    q.enqueue(2);
    EXPECT_EQ(q.Elements[1], 2);
    EXPECT_EQ(q.Oldest(), 2);
    // 3, 4 and 5 fill slots 2, 3 and 0; 6 then overwrites the 2 in slot 1 and pushes Tail to slot
    // 2.
    for (int i = 3; i <= 6; ++i) q.enqueue(i);  // wraps both ends
    EXPECT_EQ(q.Size, 4);
    EXPECT_EQ(q.Oldest(), 3);
    EXPECT_EQ(q[0], 6);
}

TEST(BitArray, BitsLiveInWordsFromTheLowEnd)
{
    UTL::Collections::BitArray<unsigned int, 93> a;
    static_assert(sizeof(a) == 12, "three words for 93 bits");
    static_assert(sizeof(UTL::Collections::BitArray<unsigned int, 256>) == 32, "eight words for 256 bits");
    a.SetBit(92);
    // 92 is 2 * 32 + 28, hence bit 28 of the third word.
    EXPECT_EQ(a.Words[2], 1u << 28);
    // Bit 93 would still fit in the third word, so the limit is the bit count and not the storage.
    a.SetBit(93);  // past the end: ignored
    EXPECT_EQ(a.Words[2], 1u << 28);
    EXPECT_FALSE(a.TestBit(93));
    a.SetBit(0);
    a.SetBit(33);
    EXPECT_EQ(a.Words[0], 1u);
    EXPECT_EQ(a.Words[1], 2u);

    UTL::Collections::BitArray<unsigned int, 93> b(a);
    EXPECT_FALSE(b != a);
    b.ClearBit(33);
    EXPECT_TRUE(b != a);
    EXPECT_FALSE(b.TestBit(33));
    b = a;
    EXPECT_FALSE(b != a);
    b.Clear();
    EXPECT_EQ(b.Words[0] | b.Words[1] | b.Words[2], 0u);
}

TEST(CookieTrail, OldestAndNthOldestBeforeAndAfterWrapping)
{
    CookieTrail<int, 4> t;
    EXPECT_EQ(t.mCount, 0);
    EXPECT_EQ(t.mLast, -1);
    EXPECT_EQ(t.mCapacity, 4);
    for (int i = 1; i <= 3; ++i) t.AddNew(i);
    EXPECT_EQ(t.Oldest(), 1);
    // The index is reduced modulo the number of entries held, not the capacity.
    EXPECT_EQ(&t.NthOldest(3), &t.mData[0]);  // 3 mod 3
    EXPECT_EQ(t.Newest(), 3);

    t.AddNew(4);
    t.AddNew(5);
    // The fifth entry wraps to slot 0 over the 1, leaving slot 1 as the oldest.
    EXPECT_EQ(t.mLast, 0);
    EXPECT_EQ(t.mCount, 4);
    EXPECT_EQ(&t.Oldest(), &t.mData[1]);
    EXPECT_EQ(t.Oldest(), 2);
    EXPECT_EQ(t.NthOldest(0), 2);
    // Counting starts at the oldest slot: (1 + 3) mod 4 is 0, where the 5 went.
    EXPECT_EQ(&t.NthOldest(3), &t.mData[0]);
    EXPECT_EQ(t.NthOldest(3), 5);
    const CookieTrail<int, 4>& ct = t;
    EXPECT_EQ(ct.Newest(), 5);
}

TEST_F(CookieTrailChecks, AnEmptyTrailHasNoCookies)
{
    CookieTrail<int, 4> t;
    EXPECT_TRUE(t.IsEmpty());
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one list.
    for (auto read : {+[](CookieTrail<int, 4>& x) { x.Newest(); }, +[](CookieTrail<int, 4>& x) { x.Oldest(); },
                      +[](CookieTrail<int, 4>& x) { x.NthOldest(0); }}) {
        try {
            read(t);
            // Reached only if the accessor returned normally.
            ADD_FAILURE() << "no assertion";
        } catch (const std::runtime_error& e) {
            // Matching the condition's text keeps an unrelated runtime_error from passing.
            EXPECT_NE(std::string(e.what()).find("mCount>0"), std::string::npos) << e.what();
        }
    }
    t.AddNew(1);
    t.Empty();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.mLast, -1);
}
