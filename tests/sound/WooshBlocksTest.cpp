// The whoosh blocks: each drive-by type's block, the level and variation an
// intensity and the shared counter pick, and the clamp to the block.
#include <gtest/gtest.h>

#include <vector>

#include "sound/carsfx/WooshBlocks.h"

namespace {

TEST(WooshBlocks, EachDriveByTypeHasItsBlockAndAnyOtherPlaysTheBridge)
{
    const struct {
        eDRIVE_BY_TYPE type;
        float intensity;
        int first, b, V;
    } cases[] = {
        {DRIVE_BY_TREE, 0.0f, 66, 3, 6},        {DRIVE_BY_LAMPPOST, 0.0f, 12, 3, 6},
        {DRIVE_BY_SMOKABLE, 0.0f, 72, 2, 6},    {DRIVE_BY_TUNNEL_IN, 0.0f, 51, 3, 3},
        {DRIVE_BY_TUNNEL_OUT, 0.0f, 54, 2, 3},  {DRIVE_BY_OVERPASS_OUT, 0.0f, 54, 2, 3},
        {DRIVE_BY_AI_CAR, 63.5f, 84, 2, 6},     {DRIVE_BY_AI_CAR, 63.6f, 78, 2, 6},
        {DRIVE_BY_TRAFFIC, 100.0f, 78, 2, 6},   {DRIVE_BY_TRAFFIC, 10.0f, 84, 2, 6},
        {DRIVE_BY_PRE_COL, 0.0f, 63, 2, 3},     {DRIVE_BY_CAMERA_BY, 0.0f, 0, 1, 6},
        {DRIVE_BY_UNKNOWN, 0.0f, 42, 3, 3},     {DRIVE_BY_OVERPASS_IN, 0.0f, 42, 3, 3},
        {DRIVE_BY_BRIDGE, 0.0f, 42, 3, 3},      {DRIVE_BY_NONE, 0.0f, 42, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.intensity);
        STICH_WHOOSH_TYPE first = WHSH_Post_Fast_01;
        int b = -1, V = -1;
        GetWooshBlockSizeParams(c.type, c.intensity, first, b, V);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(V, c.V);
    }
}

// The indices of `n` whooshes in a row at one intensity, from a fresh counter.
std::vector<int> Indices(eDRIVE_BY_TYPE type, float intensity, int n)
{
    int counter = 0;
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(GetWooshSpliceIndex(type, intensity, counter));
    return out;
}

TEST(WooshBlocks, TheVariationsTakeTurnsAndTheIndexStaysWithinTheBlock)
{
    // The pre-collision block: the low level cycles through three, every
    // higher one is cut to the block's last.
    EXPECT_EQ(Indices(DRIVE_BY_PRE_COL, 63.9f, 4), (std::vector<int>{63, 64, 65, 63}));
    EXPECT_EQ(Indices(DRIVE_BY_PRE_COL, 64.0f, 3), (std::vector<int>{65, 65, 65}));
    EXPECT_EQ(Indices(DRIVE_BY_PRE_COL, 125.73f, 2), (std::vector<int>{65, 65}));
    // Traffic: six variations, but never past the block's first + 2.
    EXPECT_EQ(Indices(DRIVE_BY_TRAFFIC, 0.0f, 7), (std::vector<int>{84, 85, 86, 86, 86, 86, 84}));
    EXPECT_EQ(Indices(DRIVE_BY_TRAFFIC, 125.7f, 2), (std::vector<int>{80, 80}));
    // A tree at the middle level starts its second level, first + 6, cut to first + 3.
    EXPECT_EQ(Indices(DRIVE_BY_TREE, 50.0f, 1), (std::vector<int>{69}));
}

}  // namespace
