// The road walker on the race loop and on a crowded fan of roads: start
// candidates, bounded walks, race-route exclusions and the scored spots.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/AIRoadWalker.h"
#include "support/RaceLoop.h"
#include "support/ThrowingAsserts.h"
#include "world/WRoadNav.h"

namespace {

using RoadWalkerTest = RaceLoopTest;

TEST_F(RoadWalkerTest, WalksAheadAlongTheLoopFromTheRoadBesideTheCar)
{
    road_walker walker(false);
    // The 2 m and 90 m arguments set how far past the start the future and target spots lie.
    // Segment 0 is 40 m long and the car is level with its middle, so the start param is 0.5 and
    // the future param is 0.5 + 2 / 40 = 0.55.
    ASSERT_TRUE(walker.walk_road({60, 0, 18}, {1, 0, 0}, 2.0f, 90.0f, -1, 0));
    EXPECT_EQ(walker.beststartspot.segmentindex, 0);
    // nodeind names the end the walk leaves by: 1 here, and 0 for the car facing back along the
    // same segment.
    EXPECT_EQ(walker.beststartspot.nodeind, 1);
    EXPECT_NEAR(walker.beststartspot.param, 0.5f, 0.02f);
    EXPECT_EQ(walker.bestfuturespot.segmentindex, 0);
    EXPECT_NEAR(walker.bestfuturespot.param, 0.55f, 0.02f);
    // 20 m to the corner, the quarter circle, then up the right straight.
    const float onRight = 90.0f - 20.0f - Seg(1).GetLength();
    // With an exact quarter circle of radius 20 m the corner is about 31.4 m long, which leaves 90
    // - 20 - 31.4 = 38.6 m on segment 2.
    EXPECT_EQ(walker.besttargetspot.segmentindex, 2);
    EXPECT_NEAR(walker.besttargetspot.param, onRight / Seg(2).GetLength(), 0.02f);
    EXPECT_LE(walker.numwalkallpaths, road_walker::kMaxWalks);
    EXPECT_LE(walker.numevaluates, road_walker::kMaxEvaluates);
    EXPECT_TRUE(walker.nodes1.empty()) << "the grid node list is emptied";

    // The placed navigators stand where the spots say.
    WRoadNav far;
    walker.besttargetspot.init_nav(far);
    EXPECT_NEAR(far.fPosition.z, 40.0f + onRight, 0.5f);
    EXPECT_NEAR(std::fabs(far.fPosition.x - 100.0f), 0.0f, 2.0f);
    EXPECT_GT(far.fForwardVector.z, 0.99f);

    // Facing the other way round the loop, the walk goes the other way.
    road_walker back(false);
    ASSERT_TRUE(back.walk_road({60, 0, 18}, {-1, 0, 0}, 2.0f, 90.0f, -1, 0));
    EXPECT_EQ(back.beststartspot.segmentindex, 0);
    EXPECT_EQ(back.beststartspot.nodeind, 0);
    EXPECT_EQ(back.besttargetspot.segmentindex, 6);
}

TEST_F(RoadWalkerTest, NoRoadWithinReachFindsNothingAndKeepsTheLastResult)
{
    road_walker walker(false);
    ASSERT_TRUE(walker.walk_road({60, 0, 18}, {1, 0, 0}, 2.0f, 90.0f, -1, 0));
    const path_spot start = walker.beststartspot;
    // The middle of the loop is 40 m from every road.
    EXPECT_FALSE(walker.walk_road({60, 0, 60}, {1, 0, 0}, 2.0f, 90.0f, -1, 0));
    // A failed walk leaves the earlier spots in place, so a caller has to go by the return value
    // and not by what the spots hold.
    EXPECT_EQ(walker.beststartspot.segmentindex, start.segmentindex);
    EXPECT_EQ(walker.beststartspot.param, start.param);
}

TEST_F(RoadWalkerTest, RacingSearchesNeitherStartOnNorWalkIntoExcludedSegments)
{
    // The unfiltered walk starts on segment 0 and ends on segment 2, so each flag is tried once on
    // a start candidate and once on a road further along the walk.
    struct Case {
        int segment;
        unsigned int flag;
    } cases[] = {{0, kSegNoRaceDirection}, {0, kSegShortcut}, {2, kSegNoRaceDirection}, {2, kSegShortcut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "segment " << c.segment << " flag 0x" << std::hex << c.flag);
        const unsigned int saved = Seg(c.segment).fFlags;
        Seg(c.segment).fFlags |= c.flag;
        road_walker free(false);
        ASSERT_TRUE(free.walk_road({60, 0, 18}, {1, 0, 0}, 2.0f, 90.0f, -1, 0));
        road_walker racing(true);
        // The racing walk may fail outright when the flag leaves it no way on. That is accepted,
        // and its spots are looked at only after a success.
        if (racing.walk_road({60, 0, 18}, {1, 0, 0}, 2.0f, 90.0f, -1, 0)) {
            for (const path_spot& s : {racing.beststartspot, racing.bestfuturespot, racing.besttargetspot})
                EXPECT_NE(s.segmentindex, c.segment);
        }
        // If the unfiltered walk missed the flagged segment too, the checks above would pass
        // without showing anything.
        EXPECT_TRUE(free.beststartspot.segmentindex == c.segment || free.besttargetspot.segmentindex == c.segment)
            << "without the race filter the flagged segment is used";
        // The cases share one loop, so each puts the flags back before the next one starts.
        Seg(c.segment).fFlags = saved;
    }
}

TEST_F(RoadWalkerTest, OneWaySegmentIsNeverLeftThroughItsFirstNode)
{
    Seg(0).fFlags |= kSegOneWay;
    road_walker walker(false);
    // Facing -x would leave segment 0 through node 0, as in the first test. Only that pair is
    // ruled out: the walk must still succeed from some other start.
    ASSERT_TRUE(walker.walk_road({60, 0, 18}, {-1, 0, 0}, 2.0f, 90.0f, -1, 0));
    EXPECT_FALSE(walker.beststartspot.segmentindex == 0 && walker.beststartspot.nodeind == 0);
}

// More than 100 short roads fanned round one point, each 15 m to 18 m out.
class CrowdedRoadsTest : public RoadWorldTest {
protected:
    static constexpr int kRoads = 130;
    void SetUp() override
    {
        RoadWorldTest::SetUp();
        std::vector<UMath::Vector3> nodes;
        std::vector<RoadWorld::Link> links;
        for (int i = 0; i < kRoads; ++i) {
            const float a = Angle(i);
            nodes.push_back({kCentre.x + 15.0f * std::cos(a), 0.0f, kCentre.z + 15.0f * std::sin(a)});
            nodes.push_back({kCentre.x + 18.0f * std::cos(a), 0.0f, kCentre.z + 18.0f * std::sin(a)});
            // Link i joins the two nodes just pushed, 2i and 2i + 1. Each road therefore stands
            // alone, with no other road to walk on to.
            links.push_back({2 * i, 2 * i + 1, 0u});
        }
        mWorld.SetNetwork(nodes, links);
        Start(mWorld);
    }
    static float Angle(int i) { return 2.0f * 3.14159265f * static_cast<float>(i) / kRoads; }
    static constexpr UMath::Vector3 kCentre{60.0f, 0.0f, 60.0f};
    RoadWorld mWorld;
};

TEST_F(CrowdedRoadsTest, FullStartSetKeepsTheLowestSegmentsAndTheSearchGoesOn)
{
    // The checks below use an aim as a segment index, which needs one segment for each link.
    ASSERT_EQ(static_cast<int>(WRoadNetwork::fNumSegments), kRoads);
    ThrowingAsserts asserts;
    for (int aim : {0, 40, 115}) {
        SCOPED_TRACE(aim);
        const UMath::Vector3 dir{std::cos(Angle(aim)), 0.0f, std::sin(Angle(aim))};
        road_walker walker(false);
        // The roads run from 15 m to 18 m out, so the 2 m target distance still fits on a 3 m
        // road.
        ASSERT_TRUE(walker.walk_road(kCentre, dir, 1.0f, 2.0f, -1, 0));
        EXPECT_LT(walker.beststartspot.segmentindex, road_walker::kMaxStartSegments);
        // Only an aim below the limit has its own road in the full start set and must be matched
        // exactly. A higher aim has to make do with one of the segments kept.
        if (aim < road_walker::kMaxStartSegments) {
            EXPECT_EQ(walker.beststartspot.segmentindex, aim);
        }
        EXPECT_LE(walker.numwalkallpaths, road_walker::kMaxWalks);
        EXPECT_LE(walker.numevaluates, road_walker::kMaxEvaluates);
    }
}

}  // namespace
