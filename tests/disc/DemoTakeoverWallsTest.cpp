// The demo track's takeover walls from the "takeover" block of its scenery
// source: what the block is refused for, and what a wall becomes (its quad
// standing up from the ground beside the straight, its record keyed by its
// instance's key, with its stretch of the lap).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/DemoTakeoverWalls.h"

namespace {

TEST(DemoTakeoverWalls, ABlockIsRefusedForEachFaultOfItsWalls)
{
    const char* refused[] = {
        R"({})",                                                                     // no walls
        R"({"walls": [{"along": [0, 100], "across": 9}]})",                          // no stretch of the lap
        R"({"walls": [{"along": [0, 100], "lap": [0.1, 0.2]}]})",                    // no side
        R"({"walls": [{"along": [0, 0.5], "across": 9, "lap": [0.1, 0.2]}]})",       // too short
        R"({"walls": [{"along": [0, 300], "across": 9, "lap": [0.1, 0.2]}]})",       // too long for its positions
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.2, 0.1]}]})",       // a stretch running back
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.5, 1.2]}]})",       // past the lap's end
        R"({"height": 0.1, "walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}]})",
    };
    for (const char* block : refused) {
        DemoTakeover takeover;
        EXPECT_FALSE(DemoTakeoverWalls::Read("test", block, takeover)) << block;
    }
}

TEST(DemoTakeoverWalls, EachWallStandsBesideTheStraightWithItsRecord)
{
    DemoTakeover takeover;
    ASSERT_TRUE(DemoTakeoverWalls::Read("test",
                                        R"({"height": 3, "walls": [{"along": [300, 200], "across": 309, "lap": [0.5, 0.55]},
                                                                   {"along": [200, 100], "across": 309, "lap": [0.55, 0.6]}]})",
                                        takeover));
    takeover.straightStart = 50.0f;
    ASSERT_EQ(takeover.walls.size(), 2u);

    bVector3 centre;
    float radius = 0.0f;
    const SolidSource wall = DemoTakeoverWalls::Solid(takeover, 0, &centre, &radius);
    // Its middle half way along, on the ground; 100 m long, 3 m high.
    EXPECT_NEAR(std::abs(centre.x) + std::abs(centre.y), 300.0f + 309.0f, 1.0f) << centre.x << " " << centre.y;
    EXPECT_EQ(centre.z, 0.0f);
    EXPECT_GE(radius, 50.0f);
    EXPECT_FLOAT_EQ(wall.AABBMin[2], 0.0f);
    EXPECT_FLOAT_EQ(wall.AABBMax[2], 3.0f);
    ASSERT_EQ(wall.Plat.Strips.size(), 1u);
    EXPECT_EQ(wall.Plat.Strips[0].NumVerts, 4);
    EXPECT_EQ(wall.Textures, std::vector<std::string>{takeover.texture});

    const TakeoverWriter records = DemoTakeoverWalls::Records(takeover);
    ASSERT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.records[1].key, DemoTakeoverWalls::Guid(1));
    EXPECT_NE(DemoTakeoverWalls::Guid(0), DemoTakeoverWalls::Guid(1));
    EXPECT_FLOAT_EQ(records.records[1].data.trackPercentStart, 0.55f);
    EXPECT_FLOAT_EQ(records.records[1].data.trackPercentEnd, 0.6f);
    EXPECT_EQ(records.records[1].data.animEffect, 0u) << "a wall, not a poster";
    EXPECT_EQ(records.records[1].data.maskTexHash, 0u) << "the default mask";
}

}  // namespace
