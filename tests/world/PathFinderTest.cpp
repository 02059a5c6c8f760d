// The path finder over a grid of intersections: found ways expanded into
// connected segments, the trivial way, the request queue, the path length
// limit, quarter-metre costs, admissibility by path type, and replays that
// repeat a capture's steps whatever the clock says.
#include "world/PathFinder.h"

#include <gtest/gtest.h>

#include <vector>

#include "RoadGrid.h"
#include "RoadWorld.h"
#include "sim/Sim.h"
#include "support/JoylogScratch.h"
#include "world/WRoadNav.h"

namespace {

using V3 = UMath::Vector3;

// A clock that moves on by `step` ticks whenever it is read; a tick is 1/100 ms.
unsigned int gTicks = 0;
unsigned int gStep = 25;
// The clock moves before it answers, and FakeDifference reads it as well, so asking costs time.
// With a step of 25, repeated differences from one start give 0.25, 0.5, 0.75 and 1.0 ms. The
// ticks carry on from test to test, as only differences matter.
unsigned int FakeTicker() { return gTicks += gStep; }
float FakeDifference(unsigned int start) { return static_cast<float>(FakeTicker() - start) / 100.0f; }

class PathFinderTest : public RoadWorldTest {
protected:
    void SetUp() override
    {
        RoadWorldTest::SetUp();
        AStarSearch::sTicker = &FakeTicker;
        AStarSearch::sTickerDifference = &FakeDifference;
        // The replay test lowers the step, so it is set again for whichever test runs next.
        gStep = 25;
    }
    void TearDown() override
    {
        // The path finder and the simulation go first, while the fake clock and the road network
        // they were started with are still in place.
        Stop();
        AStarSearch::sTicker = &bGetTicker;
        // The cast picks the overload that takes just a start tick; without it the assignment
        // could not choose by name alone.
        AStarSearch::sTickerDifference = static_cast<float (*)(unsigned int)>(&bGetTickerDifference);
        RoadWorldTest::TearDown();
    }
    // Loads the network and makes the path finder by its registered name.
    PathFinder& Start(const RoadNetworkWriter& roads)
    {
        // Some tests start a new world for each case or run, so the simulation and path finder of
        // the previous one are taken down before the roads are replaced.
        Stop();
        mWorld.roads = roads;
        RoadWorldTest::Start(mWorld);
        Sim::Init(UCrc32("NoKernel"), Sim::USER_SINGLE);
        mSimUp = true;
        Sim::IActivity* made = Sim::IActivity::CreateInstance(UCrc32("PathFinder"), Sim::Param());
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(Sim::IActivity::CreateInstance(UCrc32("PathFinder"), Sim::Param()), made) << "a single instance";
        return *PathFinder::pInstance;
    }
    static void Place(WRoadNav& nav, const V3& pos, const V3& dir, WRoadNav::EPathType type = WRoadNav::kPathRacer)
    {
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetPathType(type);
        // A fatal assertion leaves this function only. The calling test goes on, and a failed
        // placing then shows up in its later checks too.
        ASSERT_TRUE(nav.InitAtPoint(pos, dir, false, 1.0f));
    }
    static std::vector<int> Path(const WRoadNav& nav)
    {
        std::vector<int> path;
        for (int i = 0; i < nav.nPathSegments; ++i) path.push_back(nav.GetPathSegment(i));
        return path;
    }
    // Consecutive segments share a node and the path never turns back on itself.
    static void ExpectConnected(const std::vector<int>& path)
    {
        // Either end may be the shared one, because a path can run along a segment against its
        // node order. A path of fewer than two segments has no pair to compare and passes.
        for (size_t i = 1; i < path.size(); ++i) {
            const WRoadSegment& a = WRoadNetwork::GetSegment(path[i - 1]);
            const WRoadSegment& b = WRoadNetwork::GetSegment(path[i]);
            const bool shared = a.fNodeIndex[0] == b.fNodeIndex[0] || a.fNodeIndex[0] == b.fNodeIndex[1] ||
                                a.fNodeIndex[1] == b.fNodeIndex[0] || a.fNodeIndex[1] == b.fNodeIndex[1];
            EXPECT_TRUE(shared) << "segments " << path[i - 1] << " and " << path[i];
            EXPECT_NE(path[i - 1], path[i]);
        }
    }

    // The flag makes a second call harmless, as when a test ends with Start's own Stop already
    // done. The path finder is deleted before the simulation it was created in shuts down.
    void Stop()
    {
        if (!mSimUp) return;
        delete PathFinder::pInstance;
        Sim::Shutdown();
        mSimUp = false;
    }

    RoadWorld mWorld;
    bool mSimUp = false;
};

// Finds the segment that joins two ends of one intersection, in whichever node order it was
// written. Its index in the writer's list is used as the segment number in the loaded network; -1
// means the two ends are not joined.
int Decision(const RoadGrid& g, int c, int r, RoadGrid::End a, RoadGrid::End b)
{
    const int from = g.EndNode(c, r, a), to = g.EndNode(c, r, b);
    for (size_t i = 0; i < g.roads.segments.size(); ++i) {
        const RoadNetworkWriter::Segment& s = g.roads.segments[i];
        if ((s.nodes[0] == from && s.nodes[1] == to) || (s.nodes[0] == to && s.nodes[1] == from))
            return static_cast<int>(i);
    }
    return -1;
}

TEST_F(PathFinderTest, FindsTheShortWayRoundACornerAsConnectedSegments)
{
    // Intersections stand 40 m apart from (20, 20), and each road loses 3 m at both ends, leaving
    // 34 m in two pieces of 17 m. A start at x 30 is therefore on the piece from 23 to 40, with 10
    // m to go.
    const RoadGrid grid(3, 3, 20, 20, 40, 2);
    PathFinder& finder = Start(grid.roads);
    WRoadNav nav;
    Place(nav, {30, 0, 20}, {1, 0, 0});
    const V3 goal = {60, 0, 70};
    // FindPath only queues the request, so the nav stays pending until Service has done the work.
    // Asking again meanwhile is no failure and also returns true.
    EXPECT_TRUE(nav.FindPath(&goal, nullptr, nullptr));
    EXPECT_TRUE(nav.FindingPath());
    EXPECT_TRUE(nav.FindPath(&goal, nullptr, nullptr)) << "already pending";
    while (nav.FindingPath()) finder.Service(1.0f);
    EXPECT_GT(finder.mSearch.nServices, 1) << "the fake clock spreads the search over ticks";
    EXPECT_EQ(nav.fNavType, WRoadNav::kTypePath);

    const std::vector<int> east = grid.eastRoad[grid.Intersection(0, 0)];
    const std::vector<int> north = grid.northRoad[grid.Intersection(1, 0)];
    const std::vector<int> beyond = grid.northRoad[grid.Intersection(1, 1)];
    const std::vector<int> expected = {east[0],
                                       east[1],
                                       Decision(grid, 1, 0, RoadGrid::kWest, RoadGrid::kNorth),
                                       north[0],
                                       north[1],
                                       Decision(grid, 1, 1, RoadGrid::kSouth, RoadGrid::kNorth),
                                       beyond[0]};
    EXPECT_EQ(Path(nav), expected);
    EXPECT_EQ(nav.nPathGoalSegment, beyond[0]);
    EXPECT_EQ(nav.FirstShortcutInPath(), 0xFF);
    EXPECT_TRUE(nav.IsSegmentInPath(north[1]));
    // 10 m left of the first piece, 17 m each of the others, 3 m corner and
    // decision chords, 7 m into the goal piece.
    EXPECT_NEAR(nav.GetPathDistanceRemaining(false), 10.0f + 17 + 4.24f + 34 + 6 + 7, 0.5f);
}

TEST_F(PathFinderTest, AGoalOnTheTrailAheadIsTrivialWithoutASearch)
{
    const RoadGrid grid(3, 3, 20, 20, 40, 2);
    PathFinder& finder = Start(grid.roads);
    WRoadNavWithCookies nav;
    Place(nav, {25, 0, 20}, {1, 0, 0});
    const V3 goal = {38, 0, 20};
    // The search is set up directly, past the request queue, so its state can be read before it is
    // serviced. The goal lies 13 m straight ahead of the start.
    finder.mSearch.Init(&nav, &goal, nullptr, nullptr, false, false);
    EXPECT_EQ(finder.mSearch.nState, ASTAR_TRIVIAL_WAY);
    finder.mSearch.Service(1.0f);
    EXPECT_EQ(finder.mSearch.nSteps, 0);
    EXPECT_EQ(nav.nPathSegments, 0);
}

TEST_F(PathFinderTest, ASixteenthRequestIsRefusedNotLost)
{
    const RoadGrid grid(2, 1, 20, 20, 40, 1);
    PathFinder& finder = Start(grid.roads);
    WRoadNav navs[PathFinder::kNumRequests + 1];
    const V3 goal = {60, 0, 20};
    // Nothing services the finder in this test, so the requests stay in their slots and the queue
    // is full after this loop.
    for (int i = 0; i < PathFinder::kNumRequests; ++i)
        EXPECT_TRUE(finder.Submit(&navs[i], &goal, nullptr, nullptr, false, false));
    WRoadNav& late = navs[PathFinder::kNumRequests];
    EXPECT_FALSE(finder.Submit(&late, &goal, nullptr, nullptr, false, false));
    EXPECT_FALSE(late.FindPath(&goal, nullptr, nullptr));
    // A refused nav must not believe it is pending, or a caller waiting on FindingPath would wait
    // for a search that is not queued.
    EXPECT_FALSE(late.FindingPath());
    // Cancelling frees a slot in the middle of the queue, and that one slot is enough for the late
    // request.
    navs[3].CancelPathFinding();
    EXPECT_FALSE(navs[3].FindingPath());
    EXPECT_TRUE(late.FindPath(&goal, nullptr, nullptr));
    EXPECT_TRUE(late.FindingPath());
}

TEST_F(PathFinderTest, ARequestQueuedInFrontOfARunningSearchWaitsItsTurn)
{
    const RoadGrid grid(3, 3, 20, 20, 40, 2);
    PathFinder& finder = Start(grid.roads);
    WRoadNavWithCookies quick;
    WRoadNav first, second;
    Place(quick, {25, 0, 20}, {1, 0, 0});
    Place(first, {30, 0, 20}, {1, 0, 0});
    Place(second, {30, 0, 20}, {1, 0, 0});
    const V3 near = {38, 0, 20}, far = {100, 0, 75}, other = {60, 0, 95};
    ASSERT_TRUE(quick.FindPath(&near, nullptr, nullptr));
    ASSERT_TRUE(first.FindPath(&far, nullptr, nullptr));
    finder.Service(1.0f);  // the first slot's goal is trivial; the second's search starts
    ASSERT_FALSE(quick.FindingPath());
    ASSERT_TRUE(first.FindingPath());
    ASSERT_TRUE(second.FindPath(&other, nullptr, nullptr));  // into the freed first slot
    finder.ServiceAll();
    // The new request sits in a lower slot than the running search. If the finder went by slot
    // order alone, it would switch requests halfway; each path ending on its own goal segment,
    // with the two goals different, shows that the results were not mixed.
    ASSERT_GT(first.nPathSegments, 0);
    ASSERT_GT(second.nPathSegments, 0);
    EXPECT_EQ(first.GetPathSegment(first.nPathSegments - 1), first.nPathGoalSegment);
    EXPECT_EQ(second.GetPathSegment(second.nPathSegments - 1), second.nPathGoalSegment);
    EXPECT_NE(first.nPathGoalSegment, second.nPathGoalSegment);
}

TEST_F(PathFinderTest, APathOfMoreThan510SegmentsFails)
{
    // One road of 1000 pieces along z = 20; goals beyond piece 510 cannot be held.
    RoadNetworkWriter chain;
    chain.profiles = RoadGrid(1, 1, 20, 20, 40, 1).roads.profiles;
    chain.roads = {RoadNetworkWriter::Road{}};
    // A chain of 1000 pieces needs 1001 nodes. At 0.11 m apart they run from x 5 to 115, so the
    // goal at 25 falls on piece 181 and the one at 114 on piece 990.
    for (int i = 0; i <= 1000; ++i) chain.nodes.push_back({{5.0f + 0.11f * i, 0, 20}, 0});
    for (int i = 0; i < 1000; ++i) {
        RoadNetworkWriter::Segment s;
        s.nodes[0] = i;
        s.nodes[1] = i + 1;
        s.road = 0;
        chain.segments.push_back(s);
    }
    Start(chain);
    struct Case {
        float goalX;
        bool found;
    } cases[] = {{25.0f, true}, {114.0f, false}};
    for (const Case& c : cases) {
        WRoadNav nav;
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetPathType(WRoadNav::kPathRacer);
        nav.InitAtSegment(0, 0.5f, {5.05f, 0, 20}, {1, 0, 0}, false);
        const V3 goal = {c.goalX, 0, 20};
        EXPECT_EQ(nav.FindPathNow(&goal, nullptr, nullptr), c.found) << c.goalX;
        // A failed search leaves the nav as it was placed, following its direction and holding no
        // part of a path.
        EXPECT_EQ(nav.fNavType, c.found ? WRoadNav::kTypePath : WRoadNav::kTypeDirection) << c.goalX;
        if (!c.found) {
            EXPECT_EQ(nav.nPathSegments, 0);
        }
    }
}

TEST(AStarRound, CostsAreQuarterMetres)
{
    // Costs go to the nearest quarter, with halves rounded up: 10.12 is 40.48 quarters and becomes
    // 40, 10.13 is 40.52 and becomes 41, and 0.125 is half a quarter and becomes one. The ceiling
    // of 16383.75 is 65535 quarters, the most that 16 bits hold.
    struct Case {
        float metres, rounded;
    } cases[] = {{10.0f, 10.0f}, {10.1f, 10.0f}, {10.12f, 10.0f}, {10.13f, 10.25f}, {0.125f, 0.25f},
                 {20000.0f, 16383.75f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AStarRound(c.metres), c.rounded) << c.metres;
}

TEST_F(PathFinderTest, AdmissibilityFollowsThePathType)
{
    // The straight way east through the middle intersection, flagged; the
    // detour runs round the upper row.
    struct Case {
        unsigned int flags;
        bool racerStraight, chopperStraight;
    } cases[] = {
        {kSegOneWay, false, true},
        {kSegCrossesBarrier, false, true},
        {kSegShortcut, false, true},
        {kSegChopperAvoid, true, false},
    };
    for (const Case& c : cases) {
        // The flags are written into the loaded network itself, so each case loads a new one;
        // otherwise the flag of the previous case would still close the way.
        RoadGrid grid(3, 2, 20, 20, 40, 1);
        const int straight = Decision(grid, 1, 0, RoadGrid::kEast, RoadGrid::kWest);
        Start(grid.roads);
        // It runs from the east end to the west end; barrier and shortcut
        // flags are the network's own, set after loading.
        WRoadNetwork::GetSegment(straight).fFlags |= c.flags;
        const char noShortcuts[WRoadNetwork::kMaxShortcuts] = {};
        for (WRoadNav::EPathType type : {WRoadNav::kPathRacer, WRoadNav::kPathChopper}) {
            WRoadNav nav;
            Place(nav, {30, 0, 20}, {1, 0, 0}, type);
            const V3 goal = {75, 0, 20};
            // The path has to be found even where the straight way is closed, since the upper row
            // still leads round. The flag decides the route, not the success.
            ASSERT_TRUE(nav.FindPathNow(&goal, nullptr, noShortcuts)) << c.flags;
            ExpectConnected(Path(nav));
            const bool expected = type == WRoadNav::kPathRacer ? c.racerStraight : c.chopperStraight;
            EXPECT_EQ(nav.IsSegmentInPath(straight), expected) << c.flags << " type " << type;
        }
    }
}

TEST_F(PathFinderTest, AReplayTakesTheCapturedStepsAndFindsTheSamePath)
{
    const RoadGrid grid(4, 4, 15, 15, 30, 2);
    JoylogScratch log;
    const V3 goal = {105, 0, 95};
    // The step count is noted after each service, so the two runs are compared tick by tick and
    // not just by their total.
    const auto run = [&](PathFinder& finder, std::vector<int>& steps) {
        WRoadNav nav;
        Place(nav, {22, 0, 15}, {1, 0, 0});
        EXPECT_TRUE(nav.FindPath(&goal, nullptr, nullptr));
        while (nav.FindingPath()) {
            finder.Service(1.0f);
            steps.push_back(finder.mSearch.nSteps);
        }
        return Path(nav);
    };
    std::vector<int> captured, replayed;
    // Capture begins before Start, and Replay is also called before its Start, so both runs go
    // through the log from the same point, simulation start included.
    log.Capture();
    const std::vector<int> first = run(Start(grid.roads), captured);
    // With more than two services the search really was split, so the comparison below covers
    // where each tick stopped.
    ASSERT_GT(captured.size(), 2u);
    ExpectConnected(first);

    ASSERT_TRUE(log.Replay());
    gStep = 5;  // a faster clock would take more steps per tick
    const std::vector<int> second = run(Start(grid.roads), replayed);
    EXPECT_EQ(replayed, captured);
    EXPECT_EQ(second, first);
}

}  // namespace
