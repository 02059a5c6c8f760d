// Tests of the base library's seeded random numbers and the simulation's generator.
#include <gtest/gtest.h>

#include "core/random/SimRandom.h"
#include "core/random/bRandom.h"
#include "main/Joylog.h"

// Pins exact outputs for known seeds, since a replayed run depends on every generator giving the
// same sequence again. Most checks pass their own seed; those that touch the shared default seed
// save it first and put it back. The last test checks that a log that is off leaves values
// unchanged.
TEST(bRandom, ReturnsOldSeedModuloAndAdvances)
{
    unsigned int s = 0x12345678u;
    // The result comes from the seed before it advances: 0x12345678 mod 0x10000 is 0x5678.
    EXPECT_EQ(bRandom(0x10000, &s), 0x5678);
    EXPECT_EQ(s, 0x807D9BE9u);

    unsigned int before = s;
    // A range of 0 returns 0 without using up a draw, while a range of 1 also returns 0 but
    // advances the seed.
    EXPECT_EQ(bRandom(0, &s), 0);
    EXPECT_EQ(s, before);
    EXPECT_EQ(bRandom(1, &s), 0);
    EXPECT_NE(s, before);

    // n and the seed are both taken as unsigned.
    s = 0xFFFFFFFFu;
    // 0xFFFFFFFF is 2 * 0x7FFFFFFF + 1, so the remainder is 1; signed arithmetic would give -1.
    EXPECT_EQ(bRandom(0x7FFFFFFF, &s), 1);

    unsigned int a = 0, b = 0;
    // Seeding stores the value already advanced once, the same state as after one draw above.
    bSetRandomSeed(0x12345678u, &a);
    EXPECT_EQ(a, 0x807D9BE9u);
    bSetRandomSeed(0x12345678u, &b);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bRandom(1000, &a), bRandom(1000, &b));
}

TEST(bRandom, FloatStaysInsideRange)
{
    unsigned int s = 99;
    for (int i = 0; i < 1000; ++i) {
        float f = bRandom(5.0f, &s);
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 5.0f);
    }
    // The largest draw, 0x7FFFFFFE, rounds to 2^31 as a float: still below range.
    s = 0x7FFFFFFEu;
    EXPECT_LT(bRandom(5.0f, &s), 5.0f);
    s = 0x40000000u;
    // 0x40000000 is half of 2^31, so the draw is half the range.
    EXPECT_EQ(bRandom(5.0f, &s), 2.5f);

    unsigned int saved = bDefaultSeed;
    bDefaultSeed = 0x12345678u;
    EXPECT_EQ(bRandom(0x10000), 0x5678);
    EXPECT_EQ(bDefaultSeed, 0x807D9BE9u);
    bDefaultSeed = saved;
}

TEST(SimRandom, ResetGivesTheSameSequence)
{
    SimRandom r;
    EXPECT_EQ(r.randSeed, 123456789u);
    r.Reset();
    EXPECT_EQ(r.numRandCalls, 39u);  // 123456789 mod 50 thrown away
    EXPECT_EQ(r.SimRandom_Generate(), 23624u);
    EXPECT_EQ(r.SimRandom_Generate(), 23847u);
    // 39 discarded draws plus the two above.
    EXPECT_EQ(r.numRandCalls, 41u);
    EXPECT_EQ(r.fastRandom, r.randtemp & 0xFFFFu);

    r.Reset();
    EXPECT_EQ(r.SimRandom_Generate(), 23624u);

    for (int i = 0; i < 1000; ++i) {
        float f = r._SimRandom_FloatRange(1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

TEST(Joylog, OffLogPassesValuesThrough)
{
    EXPECT_EQ(Joylog::AddOrGetData(7u, 32, JOYLOG_CHANNEL_CONFIG), 7u);
    EXPECT_EQ(Joylog::AddOrGetData(0x807D9BE9u, 32, JOYLOG_CHANNEL_RANDOM), 0x807D9BE9u);
}
