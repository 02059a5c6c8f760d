// Tests of instance handles and of the deferred-deletion collectors.
#include <gtest/gtest.h>

#include <vector>

#include "core/utl/UCollections.h"

using namespace UTL::Collections;

namespace {

// Checks numbered instance handles, a binary search over keyed nodes, and a collector that
// postpones deletion. A Thing gets its handle when built and can be found by it until destroyed. A
// Prop joins its collector when built, ReleaseGC moves it to the _mDirty queue, Collect deletes
// what is queued, and Shutdown deletes the unreleased ones as well. The collector and the deletion
// log are shared by all Props, so the fixture clears the log before a test and drains the
// collector after it.
struct HTHING__;
typedef HTHING__* HTHING;

struct Thing : Instanceable<HTHING, Thing, 8> {};

// Makes a handle from a plain number. The result is only compared or looked up, not dereferenced.
HTHING H(uintptr_t value) { return reinterpret_cast<HTHING>(value); }

TEST(UInstanceable, HandlesCountUpAndStaleOnesStopResolving)
{
    Thing* a = new Thing;
    Thing* b = new Thing;
    Thing* c = new Thing;
    // The exact values require that no Thing was built earlier in the process.
    EXPECT_EQ(a->GetInstanceHandle(), H(1));
    EXPECT_EQ(b->GetInstanceHandle(), H(2));
    EXPECT_EQ(c->GetInstanceHandle(), H(3));
    delete b;
    EXPECT_EQ(Thing::FindInstance(H(2)), nullptr);
    EXPECT_EQ(Thing::FindInstance(H(1)), a);
    EXPECT_EQ(Thing::FindInstance(H(3)), c);
    EXPECT_EQ(Thing::FindInstance(nullptr), nullptr);
    EXPECT_EQ(Thing::FindInstance(H(99)), nullptr);
    Thing* d = new Thing;
    EXPECT_EQ(d->GetInstanceHandle(), H(4));  // never reused
    EXPECT_EQ(Thing::FindInstance(H(4)), d);
    delete a;
    delete c;
    delete d;
    EXPECT_EQ(Thing::_mList.size(), 0u);
}

TEST(UKeyedNode, SearchBisectsASortedRange)
{
    auto key = [](uintptr_t v) { return reinterpret_cast<void*>(v); };
    // The keys must ascend for bisection to work. Read as a signed 32-bit number, 0x80000000 would
    // be negative and belong before 2.
    _KeyedNode nodes[] = {{key(2), nullptr}, {key(5), nullptr}, {key(9), nullptr}, {key(0x80000000u), nullptr}};
    _KeyedNode* end = nodes + 4;
    EXPECT_EQ(_KeyedNode::Search(nodes, end, key(2)), &nodes[0]);
    EXPECT_EQ(_KeyedNode::Search(nodes, end, key(9)), &nodes[2]);
    EXPECT_EQ(_KeyedNode::Search(nodes, end, key(0x80000000u)), &nodes[3]);  // unsigned order
    EXPECT_EQ(_KeyedNode::Search(nodes, end, key(1)), nullptr);
    // 6 falls in the gap between 5 and 9, while the keys 1 and 0x90000000 lie outside either end.
    EXPECT_EQ(_KeyedNode::Search(nodes, end, key(6)), nullptr);
    EXPECT_EQ(_KeyedNode::Search(nodes, end, key(0x90000000u)), nullptr);
    // Begin equal to end is an empty range, so nothing may be read, even though nodes[0] holds
    // this key.
    EXPECT_EQ(_KeyedNode::Search(nodes, nodes, key(2)), nullptr);
}

// A collected object that records its deletion and may release another on its way out.
struct Prop : GarbageNode<Prop, 8> {
    // Stores ids rather than pointers because the objects are gone by the time a test reads the
    // log.
    static inline std::vector<int> deleted;
    int id;
    Prop* releaseOnDeath = nullptr;
    explicit Prop(int i) : id(i) {}
    virtual ~Prop()
    {
        deleted.push_back(id);
        if (releaseOnDeath) releaseOnDeath->ReleaseGC();
    }
};

class UGarbageNode : public ::testing::Test {
protected:
    void SetUp() override { Prop::deleted.clear(); }
    void TearDown() override
    {
        // The collector must remain usable after this, since the next test registers its objects
        // in the same one.
        Prop::_mCollector.Shutdown();
        EXPECT_EQ(Prop::_mCollector._mCount, 0u);
    }
    Prop::Collector& gc = Prop::_mCollector;
};

TEST_F(UGarbageNode, ReleaseTwiceQueuesOnceAndCollectDeletesOnce)
{
    Prop* a = new Prop(1);
    EXPECT_TRUE(a->ReleaseGC());
    EXPECT_FALSE(a->ReleaseGC());
    EXPECT_EQ(gc._mDirty.size(), 1u);
    // A released object still counts as live until Collect deletes it.
    EXPECT_EQ(gc._mCount, 1u);
    gc.Collect();
    EXPECT_EQ(Prop::deleted, (std::vector<int>{1}));
    EXPECT_EQ(gc._mCount, 0u);
    EXPECT_TRUE(gc._mClean.empty());
    EXPECT_TRUE(gc._mDirty.empty());
}

TEST_F(UGarbageNode, UnregisteredObjectIsNotReleased)
{
    Prop a(1);
    // The object is on the stack, so queueing it would make a later Collect delete memory that did
    // not come from new.
    gc._Remove(&a);  // as if it had never registered
    EXPECT_FALSE(gc._Release(&a));
    EXPECT_TRUE(gc._mDirty.empty());
    // Registers it again so that its destructor, which runs before TearDown, finds the entry it
    // removes.
    gc._Add(&a);
}

TEST_F(UGarbageNode, CollectDeletesInReleaseOrderIncludingReleasesFromDestructors)
{
    Prop* a = new Prop(1);
    Prop* b = new Prop(2);
    Prop* c = new Prop(3);
    Prop* d = new Prop(4);
    b->releaseOnDeath = d;  // released while Collect runs
    c->ReleaseGC();
    b->ReleaseGC();
    gc.Collect();
    // The queue starts as 3, 2. Deleting 2 appends 4, which the same Collect still reaches, while
    // 1 was not released and stays.
    EXPECT_EQ(Prop::deleted, (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(gc._mCount, 1u);
    ASSERT_EQ(gc._mClean.size(), 1u);  // no dead nodes left behind
    EXPECT_EQ(gc._mClean[0].myptr, a);
    delete a;
}

TEST_F(UGarbageNode, DirectlyDestroyedAfterReleaseIsNotDeletedAgain)
{
    Prop* a = new Prop(1);
    Prop* b = new Prop(2);
    a->ReleaseGC();
    b->ReleaseGC();
    // Destruction also takes the object out of the queue, leaving only b for Collect.
    delete a;
    EXPECT_EQ(gc._mDirty.size(), 1u);
    gc.Collect();
    EXPECT_EQ(Prop::deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(gc._mCount, 0u);
}

TEST_F(UGarbageNode, ShutdownDeletesReleasedThenOldestFirst)
{
    // The pointer can be dropped because the collector keeps track of the object and Shutdown
    // deletes it.
    new Prop(1);
    new Prop(2);
    Prop* c = new Prop(3);
    new Prop(4);
    c->ReleaseGC();
    gc.Shutdown();
    // 3 goes first as the only released one, then 1, 2 and 4 follow in construction order.
    EXPECT_EQ(Prop::deleted, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(gc._mCount, 0u);
    EXPECT_TRUE(gc._mClean.empty());
    EXPECT_TRUE(gc._mDirty.empty());
}

}  // namespace
