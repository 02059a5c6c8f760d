// The navigator's lanes on the loop: snapping to selectable and drivable
// lanes, gradual and immediate lane changes, the next lane of a type, where
// traffic may spawn, traffic navigation at nodes, turning round and pulling
// over.
// Lane widths and offsets are stored in steps of 100/8191 m, so 1.75 m reads back
// as 1.746 m.
#include <gtest/gtest.h>

#include "NavDriver.h"
#include "RoadWorld.h"
#include "world/WRoadNav.h"

namespace {

using WRoadNavLanesTest = RoadWorldTest;

// The loop with node 1's profile replaced (segment 0 heads to node 1).
RoadWorld WithProfile(int middle, std::vector<RoadNetworkWriter::Lane> lanes)
{
    RoadWorld w;
    RoadNetworkWriter::Profile p;
    p.middleZone = middle;
    p.lanes = std::move(lanes);
    w.roads.profiles.push_back(p);
    w.roads.nodes[1].profile = 1;
    return w;
}

TEST_F(WRoadNavLanesTest, SnappingFindsAUsableLane)
{
    WRoadNav nav;
    nav.SetLaneType(WRoadNav::kLaneTraffic);
    {
        // Only the backward zone carries traffic: a forward navigator falls
        // back to it, on the left.
        RoadWorld w = WithProfile(1, {{1, 3.5f, 1.75f}, {2, 3.5f, 1.75f}});
        Start(w);
        EXPECT_NEAR(nav.SnapToSelectableLane(1.0f, 0, 1), -1.75f, 0.01f);
        EXPECT_NEAR(nav.SnapToDrivableLane(1.0f, 0, 1), -1.75f, 0.01f);
        // Nothing to snap with: the offset stays.
        EXPECT_EQ(nav.SnapToSelectableLane(1.0f, -1, 1), 1.0f);
        EXPECT_EQ(nav.SnapToSelectableLane(1.0f), 1.0f);
    }
    {
        RoadWorld w = WithProfile(1, {{2, 3.5f, 1.75f}, {2, 3.5f, 1.75f}});
        Start(w);
        EXPECT_EQ(nav.SnapToSelectableLane(1.0f, 0, 1), 0.0f);  // no lane at all
    }
    {
        // Four 4 m racing lanes: a racer keeps its 0.3 m off the lane centre
        // unless the 3.5 m + half width margin from the edge forbids it.
        RoadWorld w = WithProfile(2, {{1, 4, 6}, {1, 4, 2}, {1, 4, 2}, {1, 4, 6}});
        Start(w);
        nav.SetLaneType(WRoadNav::kLaneRacing);
        EXPECT_NEAR(nav.SnapToDrivableLane(2.3f, 0, 1), 2.3f, 1e-3f);
        EXPECT_NEAR(nav.SnapToDrivableLane(-2.3f, 0, 1), -2.3f, 1e-3f);
        EXPECT_NEAR(nav.SnapToDrivableLane(6.3f, 0, 1), 8.0f - 4.5f, 0.01f);
    }
}

TEST_F(WRoadNavLanesTest, LaneChanges)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    ASSERT_TRUE(nav.InitAtPoint({45, 0, 20}, {1, 0, 0}, true, 1.0f));
    nav.ChangeLanes(1.75f, 10.0f);
    nav.IncNavPosition(5.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_NEAR(nav.fLaneOffset, 0.875f, 1e-3f);
    EXPECT_NEAR(nav.fPosition.z, 20.0f - 0.875f, 1e-3f);
    nav.IncNavPosition(5.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_NEAR(nav.fLaneOffset, 1.75f, 1e-4f);
    EXPECT_NEAR(nav.fPosition.z, 18.25f, 1e-3f);
    EXPECT_FALSE(nav.UpdateLaneChange(1.0f));
    // At once; the same offset again changes nothing.
    nav.ChangeLanes(-1.75f, 0.0f);
    EXPECT_NEAR(nav.fPosition.z, 21.75f, 0.01f);
    nav.fPosition.z = 0.0f;
    nav.ChangeLanes(-1.75f, 0.0f);
    EXPECT_EQ(nav.fPosition.z, 0.0f);
}

TEST_F(WRoadNavLanesTest, TheNextLaneOfAType)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    nav.InitAtSegment(0, 1, 0.5f);  // the forward lane, 1.75 m right
    EXPECT_FALSE(nav.IncLane(1, 1));  // no traffic lane further right
    EXPECT_NEAR(nav.fLaneOffset, 1.75f, 0.01f);
    EXPECT_TRUE(nav.IncLane(-1, 1));
    EXPECT_NEAR(nav.fLaneOffset, -1.75f, 0.01f);
    EXPECT_FALSE(nav.IncLane(-1, 1));
    // A profile laid the other way at the heading end turns right round.
    Seg(0).fFlags |= kSegProfileInvertedEnd;
    nav.InitAtSegment(0, 1, 0.5f);
    EXPECT_TRUE(nav.IncLane(1, 1));
    EXPECT_NEAR(nav.fLaneOffset, -1.75f, 0.01f);
}

TEST_F(WRoadNavLanesTest, TheClosestLaneAndItsNumber)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    nav.InitAtSegment(0, 0.5f, {60, 0, 20}, {1, 0, 0}, true);
    nav.SetLaneOffset(1.2f);
    nav.SnapToClosestLane();
    EXPECT_NEAR(nav.fLaneOffset, 1.75f, 0.01f);
    EXPECT_EQ(nav.fLaneInd, 1);
    EXPECT_NEAR(nav.fPosition.z, 18.25f, 0.01f);
    EXPECT_EQ(nav.CalculateLaneNumberFromLaneOffset(false), 1);
    EXPECT_EQ(nav.CalculateLaneNumberFromLaneOffset(true), 0);
    nav.ChangeLanes(1.2f, 0.0f);
    EXPECT_EQ(nav.CalculateLaneNumberFromLaneOffset(true), 0);  // none within 0.25 m
    // One end laid the other way pairs the right lane there with the left
    // one here: halfway along, both pairs meet in the middle.
    Seg(0).fFlags |= kSegProfileInvertedEnd;
    nav.SnapToClosestLane();
    EXPECT_NEAR(nav.fLaneOffset, 0.0f, 0.01f);
    EXPECT_NEAR(nav.fPosition.z, 20.0f, 0.01f);
}

TEST_F(WRoadNavLanesTest, LanesSnapAtNodes)
{
    // The corner's far end has its forward lane 3 m right.
    RoadWorld w;
    RoadNetworkWriter::Profile p;
    p.middleZone = 1;
    p.lanes = {{1, 3.5f, 1.75f}, {1, 3.5f, 3.0f}};
    w.roads.profiles.push_back(p);
    w.roads.nodes[2].profile = 1;
    Start(w);
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.SetLaneType(WRoadNav::kLaneTraffic);
    nav.InitAtSegment(0, 1, 0.5f);
    nav.IncNavPosition(25.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.fSegmentInd, 1);
    EXPECT_NEAR(nav.fLaneOffset, 3.0f, 0.01f);
    // Racing on a road narrower than both edge margins keeps to its middle.
    nav.SetLaneType(WRoadNav::kLaneRacing);
    EXPECT_NEAR(nav.SnapToSelectableLane(1.75f, 0, 1), 0.0f, 1e-3f);
}

// A straight of two 40 m segments along +x: a car driving on from the first
// to the second keeps to its lane, 1.75 m right (-z) or left of the middle,
// whether the second segment runs the same way or was laid the other way
// round (a grid lane may be on either side).
TEST_F(WRoadNavLanesTest, ALaneKeepsItsSideAcrossAReversedJoint)
{
    struct Case {
        const char* what;
        int secondFrom, secondTo;
        float z;
    };
    const Case cases[] = {{"same way, right", 1, 2, 18.25f},
                          {"reversed, right", 2, 1, 18.25f},
                          {"reversed, left", 2, 1, 21.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWorld w;
        w.SetNetwork({{40, 0, 20}, {80, 0, 20}, {120, 0, 20}}, {{0, 1, 0}, {c.secondFrom, c.secondTo, 0}});
        Start(w);
        WRoadNav nav;
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetLaneType(WRoadNav::kLaneStartingGrid);
        ASSERT_TRUE(nav.InitAtPoint({60, 0, c.z}, {1, 0, 0}, false, 1.0f));
        nav.IncNavPosition(40.0f, {0, 0, 0}, 0.0f, false);
        ASSERT_EQ(nav.fSegmentInd, 1);
        EXPECT_NEAR(nav.fPosition.x, 100.0f, 0.01f);
        EXPECT_NEAR(nav.fPosition.z, c.z, 0.01f);
    }
}

TEST_F(WRoadNavLanesTest, TrafficDrivesOnAndStopsAtADeadEnd)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeTraffic);
    nav.SetLaneType(WRoadNav::kLaneTraffic);
    nav.InitAtSegment(0, 1, 0.5f);
    nav.IncNavPosition(30.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.fSegmentInd, 1);
    EXPECT_EQ(nav.fLaneInd, 1);
    EXPECT_NEAR(nav.fLaneOffset, 1.75f, 0.01f);
    EXPECT_EQ(nav.fDeadEnd, 0);

    RoadWorld end = RoadWorld::DeadEnd();
    Start(end);
    nav.InitAtSegment(0, 1, 0.5f);
    nav.IncNavPosition(30.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.fNodeInd, 1);
    EXPECT_EQ(nav.fDeadEnd, 1);
    EXPECT_NEAR(nav.fPosition.x, 80.0f, 1e-3f);
}

TEST_F(WRoadNavLanesTest, TrafficTakesTheExitTowardTheTarget)
{
    struct Case {
        const char* what;
        unsigned int eastFlags;
        UMath::Vector3 target;
        int expected;
    };
    const Case cases[] = {
        {"east", 0, {1, 0, 0}, 1},
        {"west", 0, {-1, 0, 0}, 2},
        {"east without traffic", kSegNoTraffic, {1, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        RoadWorld w = RoadWorld::Crossing(c.eastFlags, 0, false);
        Start(w);
        WRoadNav nav;
        nav.SetNavType(WRoadNav::kTypeTraffic);
        nav.SetLaneType(WRoadNav::kLaneTraffic);
        nav.InitAtSegment(0, 1, 0.5f);
        nav.IncNavPosition(12.0f, c.target, 0.0f, false);
        EXPECT_EQ(nav.fSegmentInd, c.expected) << c.what;
        EXPECT_EQ(nav.fNodeInd, 1) << c.what;
        EXPECT_EQ(nav.fLaneInd, 1) << c.what;
        EXPECT_NEAR(nav.fLaneOffset, 1.75f, 0.01f) << c.what;
    }
}

TEST_F(WRoadNavLanesTest, TurningRoundAndPullingOver)
{
    RoadWorld w;
    Start(w);
    WRoadNavWithCookies nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.InitAtSegment(0, 1, 0.25f);
    nav.SetCookieTrail(true);
    nav.IncNavPosition(4.0f, {0, 0, 0}, 0.0f, false);
    const UMath::Vector3 at = nav.fPosition;
    nav.Reverse();
    EXPECT_EQ(nav.fNodeInd, 0);
    EXPECT_NEAR(nav.fSegTime, 0.65f, 1e-4f);
    EXPECT_TRUE(nav.bWasReversed);
    EXPECT_NEAR(nav.fPosition.x, at.x, 1e-3f);  // in place, on the same line
    EXPECT_NEAR(nav.fPosition.z, at.z, 1e-3f);
    EXPECT_EQ(nav.pCookieTrail->Count(), 1);  // cleared, then the first cookie
    nav.IncNavPosition(4.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_NEAR(nav.fPosition.x, at.x - 4.0f, 1e-3f);
    // A racer on its race's way does not turn.
    for (int i = 0; i < 8; ++i) Seg(i).SetRaceRouteForward(true);
    nav.SetPathType(WRoadNav::kPathRacer);
    nav.bRaceFilter = true;
    nav.InitAtSegment(0, 1, 0.5f);
    nav.Reverse();
    EXPECT_EQ(nav.fNodeInd, 1);
    const float z = nav.fPosition.z;
    nav.PullOver({0, 0, 2});
    EXPECT_NEAR(nav.fPosition.z, z + 2.0f, 1e-3f);
    EXPECT_EQ(nav.pCookieTrail->Count(), 0);
}

TEST_F(WRoadNavLanesTest, WhereTrafficMaySpawn)
{
    RoadWorld w;
    w.roads.segments[2].flags = kSegOneWay;
    w.roads.segments[4].flags = kSegDecision;
    Start(w);
    WRoadNav nav;
    EXPECT_FALSE(nav.CanTrafficSpawn());  // not placed
    nav.InitAtSegment(2, 0.5f, {100, 0, 60}, {0, 0, -1}, true);  // one way, heading to node 0
    EXPECT_EQ(nav.fNodeInd, 0);
    EXPECT_FALSE(nav.CanTrafficSpawn());
    nav.InitAtSegment(4, 0.5f, {60, 0, 100}, {-1, 0, 0}, true);
    EXPECT_FALSE(nav.CanTrafficSpawn());
    nav.InitAtSegment(0, 0.5f, {60, 0, 20}, {1, 0, 0}, true);
    EXPECT_TRUE(nav.CanTrafficSpawn());
    EXPECT_EQ(nav.fLaneInd, 1);  // the one forward traffic lane
    EXPECT_NEAR(nav.fLaneOffset, 1.75f, 0.01f);
}

TEST(WRoadNavVehicle, TheLaneLinesKeepTheOwnersHalfWidth)
{
    WRoadNav nav;
    NavDriver::Driver driver;
    nav.SetVehicle(&driver);
    EXPECT_EQ(nav.fVehicleHalfWidth, 1.0f);  // no body yet
    driver.car.body = &driver.body;
    nav.SetVehicle(&driver);
    EXPECT_EQ(nav.fVehicleHalfWidth, 0.8f);
    nav.Reset();
    EXPECT_EQ(nav.fVehicleHalfWidth, 0.8f);
    nav.SetVehicle(nullptr);
    EXPECT_EQ(nav.fVehicleHalfWidth, 1.0f);
}

}  // namespace
