// Tests of the bus's (port, kind) table: probing, removal that refills holes, and its limits.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MessageTestSupport.h"

namespace {

using EventSys::Internal::vechashmap64;

// Made-up addresses that the tests only compare and never follow. They start at 0x1000, so even
// Value(0) differs from the null that find returns for a miss.
Dudaza::PortMessage* Value(unsigned int n) { return reinterpret_cast<Dudaza::PortMessage*>(0x1000 + 16 * n); }

// Every probe run is unbroken and holds the entries of its home; the worst
// collision is the largest run.
void ExpectInvariant(const vechashmap64& map)
{
    unsigned int entries = 0, worst = 0;
    for (unsigned int slot = 0; slot < map.TableSize(); ++slot) {
        const vechashmap64::Node& node = map.NodeAt(slot);
        if (!node.IsEmpty()) {
            ++entries;
            const unsigned int home = map.HomeOf(node.mKey);
            // Adding the table size before the remainder handles runs that wrap: slot 0 with home
            // 383 in a table of 384 gives (0 + 384 - 383) % 384 = 1.
            const unsigned int distance = (slot + map.TableSize() - home) % map.TableSize();
            // mMax belongs to the home slot and says how far from it a search has to look. An
            // entry beyond that distance would be in the table but never found.
            EXPECT_LE(distance, map.NodeAt(home).mMax) << "slot " << slot;
        }
        if (node.mMax > worst) worst = node.mMax;
        // Slots with mMax 0 are left out because they may rightly be empty.
        for (unsigned int d = 0; d <= node.mMax && node.mMax > 0; ++d) {
            EXPECT_FALSE(map.NodeAt((slot + d) % map.TableSize()).IsEmpty()) << "run of " << slot;
        }
    }
    EXPECT_EQ(entries, map.size());
    EXPECT_EQ(worst, map.WorstCollision());
}

class MessageHashMap : public ::testing::Test {
protected:
    void SetUp() override { MessageTest::StartBus(); }
};

TEST_F(MessageHashMap, CollidingKeysProbeAndRemovalRefillsTheRun)
{
    // The arguments are the table size and the greatest distance allowed from a key's home. A
    // key's home is its remainder by the size, so 5, 389 and 773 all start at slot 5 and end up in
    // slots 5, 7 and 8, around key 6.
    vechashmap64 map(384, 32);
    // Three keys with home 5, one with home 6 in between.
    map.insert(5, Value(1));
    map.insert(6, Value(2));
    map.insert(5 + 384, Value(3));
    map.insert(5 + 768, Value(4));
    map.insert(5 + 384, Value(9));  // present: not inserted twice
    EXPECT_EQ(map.size(), 4u);
    EXPECT_EQ(map.NodeAt(5).mMax, 3u);
    EXPECT_EQ(map.WorstCollision(), 3u);
    // The second insert of this key did not replace the stored value either.
    EXPECT_EQ(map.find(5 + 384), Value(3));
    EXPECT_EQ(map.find(6), Value(2));
    EXPECT_EQ(map.find(7), nullptr);
    ExpectInvariant(map);

    map.erase(5);  // the home's own entry: its run shrinks
    EXPECT_EQ(map.find(5), nullptr);
    EXPECT_EQ(map.find(5 + 384), Value(3));
    EXPECT_EQ(map.find(5 + 768), Value(4));
    EXPECT_EQ(map.find(6), Value(2));
    EXPECT_EQ(map.WorstCollision(), 2u);
    ExpectInvariant(map);

    map.erase(6);  // an entry of another home inside the run
    EXPECT_EQ(map.find(5 + 768), Value(4));
    ExpectInvariant(map);
    map.erase(5 + 384);
    map.erase(5 + 768);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.WorstCollision(), 0u);
    ExpectInvariant(map);
}

TEST_F(MessageHashMap, RunsWrapAroundTheTableEnd)
{
    vechashmap64 map(384, 32);
    map.insert(383, Value(1));
    map.insert(383 + 384, Value(2));
    map.insert(0, Value(3));  // its home holds 383 + 384
    EXPECT_EQ(map.NodeAt(383).mMax, 1u);
    EXPECT_EQ(map.NodeAt(0).mMax, 1u);
    // Key 767 sits in slot 0 because its home, 383, was taken, and that pushed key 0 to slot 1.
    // Removing 383 opens a hole at the end of the table that has to be refilled across the wrap.
    map.erase(383);
    EXPECT_EQ(map.find(383 + 384), Value(2));
    EXPECT_EQ(map.find(0), Value(3));
    ExpectInvariant(map);
}

TEST_F(MessageHashMap, MixedInsertAndEraseAgreeWithAModel)
{
    vechashmap64 map(384, 32);
    std::map<unsigned long long, Dudaza::PortMessage*> model;
    // A fixed seed repeats the same steps in each run, so a failure can be reproduced.
    unsigned int state = 12345;
    // Returns the state without its low eight bits, since the low bits of such a generator repeat
    // after short periods.
    auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
    unsigned int peak = 0;
    for (int step = 0; step < 4000; ++step) {
        // Few homes, many keys each: long runs that overlap.
        const unsigned long long key = (next() % 100) * 3 + 384ull * (next() % 8) + 0x100000000ull * (next() % 2);
        // About two steps in three insert while there is room; the others erase, often a key that
        // is absent, which must change nothing. Both insert and emplace keep the first value of a
        // key, so the two stay comparable.
        if ((next() % 3) != 0 && model.size() < 120) {
            map.insert(key, Value(step));
            model.emplace(key, Value(step));
        } else {
            map.erase(key);
            model.erase(key);
        }
        if (map.WorstCollision() > peak) peak = map.WorstCollision();
        // The check walks the whole table, so it runs only every 250 steps.
        if (step % 250 == 0) ExpectInvariant(map);
        ASSERT_EQ(map.size(), model.size());
    }
    for (const auto& entry : model) EXPECT_EQ(map.find(entry.first), entry.second);
    ExpectInvariant(map);
    EXPECT_GE(peak, 4u) << "runs long enough to overlap their neighbours";
}

TEST_F(MessageHashMap, LimitsStop)
{
    vechashmap64 full(4, 32);
    // Each key takes its own home and fills the table, so the fifth finds no free slot.
    for (unsigned int i = 0; i < 4; ++i) full.insert(i, Value(i));
    EXPECT_NE(EventTest::AssertText([&] { full.insert(9, Value(9)); })
                  .find("(!\"too many dudaza port/message combinations, increase EVENTSYS_USER_MAX_PORTMESSAGE_MAPS.\")"),
              std::string::npos);

    vechashmap64 crowded(64, 2);
    // Keys 1, 65 and 129 share home 1 at distances 0, 1 and 2, the most this map allows. The next,
    // 193, would need distance 3.
    for (unsigned int i = 0; i < 3; ++i) crowded.insert(1 + 64 * i, Value(i));
    EXPECT_NE(EventTest::AssertText([&] { crowded.insert(1 + 64 * 3, Value(3)); })
                  .find("too many collisions in dudaza handler mappings"),
              std::string::npos);
}

TEST_F(MessageHashMap, ReserveGrowsUntilTheWorstCollisionFits)
{
    vechashmap64 map(8, 1);
    map.insert(0, Value(0));
    map.insert(8, Value(1));  // distance 1
    map.reserve(16);          // 0 and 8 now have their own homes
    EXPECT_EQ(map.TableSize(), 16u);
    EXPECT_EQ(map.WorstCollision(), 0u);
    // In 16 slots key 16 has home 0 again and goes to slot 1, just within the limit of 1.
    map.insert(16, Value(2));
    map.reserve(8);  // 0, 8, 16 share home 0 in 8 slots: grows to 9 (homes 0, 8, 7)
    EXPECT_EQ(map.TableSize(), 9u);
    EXPECT_LE(map.WorstCollision(), 1u);
    EXPECT_EQ(map.find(16), Value(2));
    ExpectInvariant(map);
}

}  // namespace
