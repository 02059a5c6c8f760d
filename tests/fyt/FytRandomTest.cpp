// The scripts' generator against a reference written from the recurrence.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fyt/script/FytRandom.h"

namespace {

// The twister written out plainly: a fresh table per block of 624 outputs.
std::vector<uint32_t> Reference(uint32_t seed, int count)
{
    uint32_t mt[624];
    uint32_t x = seed | 1u;
    for (uint32_t& w : mt) {
        w = x;
        x *= 69069u;
    }
    std::vector<uint32_t> out;
    while (static_cast<int>(out.size()) < count) {
        for (int i = 0; i < 624; ++i) {
            const uint32_t y = (mt[i] & 0x80000000u) | (mt[(i + 1) % 624] & 0x7FFFFFFFu);
            mt[i] = mt[(i + 397) % 624] ^ (y >> 1) ^ (y & 1u ? 0x9908B0DFu : 0u);
        }
        for (int i = 0; i < 624 && static_cast<int>(out.size()) < count; ++i) {
            uint32_t y = mt[i];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9D2C5680u;
            y ^= (y << 15) & 0xEFC60000u;
            y ^= y >> 18;
            out.push_back(y);
        }
    }
    return out;
}

std::vector<uint32_t> Draw(int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(FytRand());
    return out;
}

}  // namespace

// The check runs in a child of this program. Suites named *DeathTest run
// before any other, so nothing has drawn from the generator yet.
TEST(FytRandomDeathTest, AFreshGeneratorStartsWithSeed4357)
{
    EXPECT_EXIT(std::exit(Draw(1300) == Reference(4357u, 1300) ? 0 : 1),  // two refills past the first block
                ::testing::ExitedWithCode(0), "");
}

TEST(FytRandom, SeedsAreForcedOdd)
{
    FytSeedRand(4);
    const std::vector<uint32_t> even = Draw(700);
    FytSeedRand(5);
    EXPECT_EQ(even, Draw(700));
    EXPECT_EQ(even, Reference(5u, 700));
    FytSeedRand(6);
    EXPECT_NE(Draw(3), Reference(5u, 3));
}

TEST(FytRandom, UnitDrawsStayBelowOne)
{
    EXPECT_EQ(FytRandUnit(0u), 0.0f);
    EXPECT_EQ(FytRandUnit(0x80000000u), 0.5f);
    EXPECT_LT(FytRandUnit(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(FytRandUnit(0xFFFFFF80u), 1.0f);
    EXPECT_GT(FytRandUnit(0xFFFFFFFFu), 0.99999f);
}
