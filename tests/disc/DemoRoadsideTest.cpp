// The demo track's kerbs, jumps and walls from the "roadside" block of its
// source: what the block is refused for, what each thing becomes in the
// collision pack (a raised strip, a ramp up and down, a wall solid from
// both sides) and the ground of a tile left open exactly under what a wheel
// rolls onto.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lib/DemoRoadside.h"
#include "world/WCollisionTri.h"

namespace {

TEST(DemoRoadside, ABlockIsRefusedForEachFaultOfItsThings)
{
    const char* refused[] = {
        R"([])",                                                                         // not an object
        R"({"kerbs": [{"from": [0, 0]}]})",                                              // no end
        R"({"kerbs": [{"from": [0, 0], "to": [0.2, 0]}]})",                              // too short
        R"({"kerbs": [{"from": [0, 0], "to": [300, 0]}]})",                              // too long
        R"({"kerbs": [{"from": [0, 0], "to": [10, 0], "height": 0.5}]})",                // a step, not a kerb
        R"({"jumps": [{"from": [0, 0], "to": [10, 0], "rise": 9}]})",                    // too high
        R"({"jumps": [{"from": [0, 0], "to": [10, 0], "fall": 0}]})",                    // no way down
        R"({"walls": [{"from": [0, 0], "to": [10, 0], "height": "high"}]})",             // not a number
        R"({"walls": [{"from": [0, "a"], "to": [10, 0]}]})",                             // not a point
    };
    for (const char* block : refused) {
        DemoRoadside roadside;
        EXPECT_FALSE(DemoRoadsideWriter::Read("test", block, roadside)) << block;
    }
}

DemoRoadside ReadBlock(const char* block)
{
    DemoRoadside roadside;
    EXPECT_TRUE(DemoRoadsideWriter::Read("test", block, roadside)) << block;
    return roadside;
}

TEST(DemoRoadside, EachThingIsAnArticleWhereItStands)
{
    const DemoRoadside roadside = ReadBlock(
        R"({"kerbs": [{"from": [100, 4], "to": [60, 4], "width": 1, "height": 0.05}],
            "jumps": [{"from": [50, 8], "to": [40, 8], "width": 4, "rise": 1.5, "fall": 3}],
            "walls": [{"from": [30, 7], "to": [10, 7], "height": 1.2}]})");
    const std::vector<DemoRoadsideWriter::Placed> placed = DemoRoadsideWriter::Collision(roadside, 7, "asphalt");
    ASSERT_EQ(placed.size(), 3u);
    const auto& kerb = placed[0];
    const auto& jump = placed[1];
    const auto& wall = placed[2];
    EXPECT_EQ(kerb.article.number, 7);
    EXPECT_EQ(wall.article.number, 9);
    EXPECT_EQ(kerb.article.surfaces, std::vector<std::string>{"kerb"});
    EXPECT_EQ(wall.article.surfaces, std::vector<std::string>{"asphalt"});

    // The kerb: one raised strip over its footprint, 60 to 100 along and 3.5 to 4.5 across.
    ASSERT_EQ(kerb.article.strips.size(), 1u);
    for (const auto& v : kerb.article.strips[0].verts) EXPECT_FLOAT_EQ(v.pos.y, 0.05f);
    EXPECT_TRUE(kerb.rolledOn);
    EXPECT_FLOAT_EQ(kerb.footprint[0], 60.0f);
    EXPECT_FLOAT_EQ(kerb.footprint[1], 3.5f);
    EXPECT_FLOAT_EQ(kerb.footprint[2], 100.0f);
    EXPECT_FLOAT_EQ(kerb.footprint[3], 4.5f);

    // The jump: up from the ground to its top at `to`, down again `fall` on.
    ASSERT_EQ(jump.article.strips.size(), 1u);
    const auto& ramp = jump.article.strips[0].verts;
    ASSERT_EQ(ramp.size(), 6u);
    EXPECT_FLOAT_EQ(ramp[0].pos.y, 0.0f);
    EXPECT_FLOAT_EQ(ramp[2].pos.y, 1.5f);
    EXPECT_FLOAT_EQ(ramp[3].pos.y, 1.5f);
    EXPECT_FLOAT_EQ(ramp[4].pos.y, 0.0f);
    EXPECT_FLOAT_EQ(jump.footprint[0], 37.0f);
    EXPECT_FLOAT_EQ(jump.footprint[2], 50.0f);

    // The wall: a barrier from the ground to its height, solid from either
    // side, and nothing a wheel rolls onto.
    ASSERT_EQ(wall.article.barriers.size(), 1u);
    EXPECT_TRUE(wall.article.strips.empty());
    EXPECT_FALSE(wall.rolledOn);
    const auto& b = wall.article.barriers[0];
    EXPECT_FLOAT_EQ(std::min(b.p0.y, b.p1.y), 0.0f);
    EXPECT_FLOAT_EQ(std::max(b.p0.y, b.p1.y), 1.2f);
    EXPECT_NE(b.flags & WCollisionTri::kSurface_TwoSided, 0);
    // The instance's box reaches past the wall's line on both sides, for the grid.
    EXPECT_LT(wall.box[1], 7.0f);
    EXPECT_GT(wall.box[3], 7.0f);
}

// The area of the strips' rectangles, and whether any of them reaches into the box.
struct Cover {
    float area = 0.0f;
    bool intoHole = false;
};

Cover CoverOf(const std::vector<CollisionPackWriter::Strip>& strips, float cx, float cz, const float hole[4])
{
    Cover c;
    for (const auto& s : strips) {
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (const auto& v : s.verts) {
            lo[0] = std::min(lo[0], v.pos.x + cx), hi[0] = std::max(hi[0], v.pos.x + cx);
            lo[1] = std::min(lo[1], v.pos.z + cz), hi[1] = std::max(hi[1], v.pos.z + cz);
            EXPECT_EQ(v.pos.y, 0.0f);
        }
        c.area += (hi[0] - lo[0]) * (hi[1] - lo[1]);
        c.intoHole = c.intoHole || (lo[0] < hole[2] && hi[0] > hole[0] && lo[1] < hole[3] && hi[1] > hole[1]);
    }
    return c;
}

TEST(DemoRoadside, AGroundTileIsOpenExactlyUnderWhatLiesOnIt)
{
    const DemoRoadside roadside = ReadBlock(R"({"kerbs": [{"from": [190, 50], "to": [230, 50], "width": 2}],
                                                "walls": [{"from": [0, 0], "to": [50, 0]}]})");
    const auto placed = DemoRoadsideWriter::Collision(roadside, 2, "asphalt");
    const float* hole = placed[0].footprint;  // 190 to 230 along, 49 to 51 across
    const struct {
        float x, z;
        float open;  // the hole's area within the tile
    } tiles[] = {
        {200.0f, 0.0f, 40.0f * 2.0f},   // the whole kerb on the tile
        {0.0f, 0.0f, 10.0f * 2.0f},     // its first 10 m on the tile beside (the wall makes no opening)
        {0.0f, 400.0f, 0.0f},           // far from it
    };
    for (const auto& t : tiles) {
        SCOPED_TRACE(std::to_string(t.x) + ", " + std::to_string(t.z));
        const auto strips = DemoRoadsideWriter::GroundAround(t.x, t.z, 200.0f, placed);
        if (t.open == 0.0f) {
            EXPECT_TRUE(strips.empty()) << "a tile nothing lies on keeps the shared square";
            continue;
        }
        const Cover c = CoverOf(strips, t.x, t.z, hole);
        EXPECT_NEAR(c.area, 400.0f * 400.0f - t.open, 0.01f);
        EXPECT_FALSE(c.intoHole);
    }
}

}  // namespace
