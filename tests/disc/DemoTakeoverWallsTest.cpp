// A track's takeover walls and posters from the "takeover" block of its
// scenery source: what the block is refused for, what a wall becomes (its
// quad standing up from the ground beside the straight, its record keyed by
// its instance's key, with its stretch of the lap) and what a poster becomes.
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
        // Posters: each fault of one beside a good wall, and posters with no wall to update them.
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": [{"along": 5, "across": 9}]})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": [{"across": 9, "lap": 0.1}]})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": [{"along": 5, "lap": 0.1}]})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": [{"along": 5, "across": 9, "lap": 1.0}]})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": [{"along": 5, "across": 0.2, "lap": 0.1}]})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": [{"along": 5, "across": 9, "lap": 0.1, "lastLap": 1}]})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": [{"along": 5, "across": 9, "lap": 0.1, "faces": [1]}]})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posters": {"along": 5}})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posterSize": [0.1, 3], "posters": []})",
        R"({"walls": [{"along": [0, 100], "across": 9, "lap": [0.1, 0.2]}], "posterRaise": -1, "posters": []})",
        R"({"walls": [], "posters": [{"along": 5, "across": 9, "lap": 0.1}]})",
        R"({"prefix": "", "walls": []})",
        R"({"prefix": "A_NAME_TOO_LONG_TO_FIT", "walls": []})",
        R"({"colour": [1, 2, 3], "walls": []})",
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
    EXPECT_EQ(wall.Textures, std::vector<std::string>{takeover.WallTexture()});

    const TakeoverWriter records = DemoTakeoverWalls::Records(takeover);
    ASSERT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.records[1].key, DemoTakeoverWalls::Guid(takeover, 1));
    EXPECT_NE(DemoTakeoverWalls::Guid(takeover, 0), DemoTakeoverWalls::Guid(takeover, 1));
    EXPECT_FLOAT_EQ(records.records[1].data.trackPercentStart, 0.55f);
    EXPECT_FLOAT_EQ(records.records[1].data.trackPercentEnd, 0.6f);
    EXPECT_EQ(records.records[1].data.animEffect, 0u) << "a wall, not a poster";
    EXPECT_EQ(records.records[1].data.maskTexHash, 0u) << "the default mask";
}

// A poster stands before its hoarding, both upright and facing the line
// across = 0; its record pops the logo on at its place on the lap, on every
// lap or on the last one only; the hoarding is plain scenery, with no record.
TEST(DemoTakeoverWalls, EachPosterStandsBeforeItsHoardingWithItsRecord)
{
    DemoTakeover takeover;
    ASSERT_TRUE(DemoTakeoverWalls::Read("test",
                                        R"({"prefix": "T", "walls": [{"along": [300, 200], "across": 309, "lap": [0.5, 0.55]}],
                                            "posterSize": [6, 3], "posterRaise": 1.5,
                                            "posters": [{"along": 400, "across": -10, "lap": 0.1},
                                                        {"along": 700, "across": 10, "lap": 0.2, "lastLap": true}]})",
                                        takeover));
    takeover.straightStart = 50.0f;
    const std::vector<DemoTakeoverPiece> pieces = DemoTakeoverWalls::Pieces(takeover);
    ASSERT_EQ(pieces.size(), 5u) << "the wall, then each poster and its hoarding";
    EXPECT_EQ(pieces[0].guid, DemoTakeoverWalls::Guid(takeover, 0));
    for (int p = 0; p < 2; ++p) {
        const DemoTakeoverPiece& face = pieces[size_t(1 + 2 * p)];
        const DemoTakeoverPiece& board = pieces[size_t(2 + 2 * p)];
        EXPECT_EQ(face.guid, DemoTakeoverWalls::PosterGuid(takeover, p));
        EXPECT_EQ(board.guid, 0u);
        // 6 m wide, from 1.5 m to 4.5 m up; the hoarding from the ground to above it.
        EXPECT_FLOAT_EQ(face.solid.AABBMin[2], 1.5f);
        EXPECT_FLOAT_EQ(face.solid.AABBMax[2], 4.5f);
        EXPECT_NEAR(std::hypot(face.solid.AABBMax[0] - face.solid.AABBMin[0], face.solid.AABBMax[1] - face.solid.AABBMin[1]),
                    6.0f, 0.01f);
        EXPECT_FLOAT_EQ(board.solid.AABBMin[2], 0.0f);
        EXPECT_GT(board.solid.AABBMax[2], face.solid.AABBMax[2]);
        // The face is nearer the line it faces than its hoarding (render x is simulation z).
        EXPECT_LT(std::abs(face.centre.x), std::abs(board.centre.x));
        EXPECT_NEAR(std::abs(face.centre.x), 10.0f, 0.05f);
        EXPECT_NEAR(std::abs(face.centre.y), 50.0f + (p == 0 ? 400.0f : 700.0f), 0.05f);
    }

    const TakeoverWriter records = DemoTakeoverWalls::Records(takeover);
    ASSERT_EQ(records.records.size(), 3u);
    const unsigned int effects[2] = {1u, 2u};  // every lap; the last lap only
    const float laps[2] = {0.1f, 0.2f};
    for (int p = 0; p < 2; ++p) {
        const TakeoverWriter::Record& r = records.records[size_t(1 + p)];
        EXPECT_EQ(r.key, DemoTakeoverWalls::PosterGuid(takeover, p));
        EXPECT_EQ(r.data.animEffect, effects[p]);
        EXPECT_FLOAT_EQ(r.data.trackPercentStart, laps[p]);
        EXPECT_GT(r.data.animSpeedMult, 0.0f);
    }
    EXPECT_NE(DemoTakeoverWalls::PosterGuid(takeover, 0), DemoTakeoverWalls::Guid(takeover, 0));

    // The hoardings' texture joins the walls'; every name carries the prefix.
    std::vector<std::string> names;
    for (const TextureSource& t : DemoTakeoverWalls::Textures(takeover)) names.push_back(t.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"T_WALL", "TRANSITION", "PATTERN00", "T_BOARD"}));
}

}  // namespace
