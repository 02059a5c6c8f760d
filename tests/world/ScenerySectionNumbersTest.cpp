// Section numbers: names, split-screen numbers and the drivable and LOD ranges.
#include <gtest/gtest.h>

#include <string>

#include "world/ScenerySectionNumbers.h"

TEST(ScenerySectionNumbers, Names)
{
    const struct {
        int number;
        const char* name;
    } cases[] = {{0, "--"}, {-5, "--"}, {107, "A7"}, {2600, "Z0"}, {3307, "MP-A7"}, {5219, "MP-T19"}};
    for (const auto& c : cases) EXPECT_STREQ(GetScenerySectionName(c.number), c.name) << c.number;

    // Four rotating buffers: four names in a row stay intact.
    const char* a = GetScenerySectionName(101);
    const char* b = GetScenerySectionName(202);
    const char* c = GetScenerySectionName(303);
    const char* d = GetScenerySectionName(404);
    EXPECT_EQ(std::string(a) + b + c + d, "A1B2C3D4");
}

TEST(ScenerySectionNumbers, SplitScreenNumbersAndBack)
{
    const struct {
        int one_player;
        int two_player;
    } cases[] = {{2500, 2300}, {2507, 2307}, {2400, 2100}, {107, 3307}, {2019, 5219}, {2105, 2105}, {0, 0}, {6000, 6000}};
    for (const auto& c : cases) {
        EXPECT_EQ(Get2PlayerSectionNumber(c.one_player), c.two_player) << c.one_player;
        EXPECT_EQ(Get2PlayerSectionNumber(c.one_player, "RIZORIRERA"), c.two_player) << c.one_player;
    }
    EXPECT_EQ(Get1PlayerSectionNumber(3307), 107);
    EXPECT_EQ(Get1PlayerSectionNumber(5219), 2019);
    // A number with no two-player form maps to itself, including numbers off the table.
    for (int n : {107, 2600, 0, -3, 7000}) EXPECT_EQ(Get1PlayerSectionNumber(n), n) << n;
    // The boundary of a split-screen LOD section is its one-player drivable section.
    EXPECT_EQ(GetBoundarySectionNumber(3317, "RIZORIRERA"), 107);
}

TEST(ScenerySectionNumbers, DrivableAndLODRanges)
{
    ASSERT_EQ(ScenerySectionLODOffset, 10);
    EXPECT_TRUE(IsScenerySectionDrivable(105));
    EXPECT_TRUE(IsScenerySectionDrivable(2009));
    for (int n = 110; n <= 119; ++n) {
        EXPECT_TRUE(IsLODScenerySectionNumber(n)) << n;
        EXPECT_FALSE(IsScenerySectionDrivable(n)) << n;
    }
    EXPECT_FALSE(IsScenerySectionDrivable(100));
    EXPECT_FALSE(IsLODScenerySectionNumber(100));
    EXPECT_FALSE(IsLODScenerySectionNumber(120));
    EXPECT_FALSE(IsScenerySectionDrivable(2105));  // 'U'
    EXPECT_TRUE(IsLODScenerySectionNumber(2115));  // any letter
    EXPECT_EQ(GetLODScenerySectionNumber(105), 115);
}
