// The navigator's lanes on the loop: snapping to selectable and drivable
// lanes, gradual and immediate lane changes, the next lane of a type, and
// where traffic may spawn.
// Lane widths and offsets are stored in steps of 100/8191 m, so 1.75 m reads back
// as 1.746 m.
#include <gtest/gtest.h>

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

}  // namespace
