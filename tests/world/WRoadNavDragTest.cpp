// Drag navigation on a strip north that forks into two narrow branches:
// lanes handed out over the exits from the left, lane numbers carried
// through lane mappings, switching branch, and the wanted drag lane.
#include <gtest/gtest.h>

#include "NavDriver.h"
#include "RoadWorld.h"
#include "world/WRoadNav.h"

namespace {

using WRoadNavDragTest = RoadWorldTest;

// Segment 0 runs north from (60, 20) to the fork at (60, 40); segment 1 to
// (55, 80) and segment 2 to (65, 80) leave it, both decision segments
// unless `plain`; segment 3 carries on from segment 2's end.
RoadWorld Fork(bool plain = false)
{
    RoadWorld w;
    const unsigned int branch = plain ? 0u : kSegDecision;
    w.SetNetwork({{60, 0, 20}, {60, 0, 40}, {55, 0, 80}, {65, 0, 80}, {65, 0, 100}},
                 {{0, 1, 0}, {1, 2, branch}, {1, 3, branch}, {3, 4, 0}});
    return w;
}

TEST_F(WRoadNavDragTest, TheForkHandsOutLanesFromTheLeft)
{
    RoadWorld w = Fork();
    Start(w);
    WRoadNav nav;
    nav.InitAtSegment(0, 1, 0.5f);
    // Left of north is toward -x: segment 1 takes lanes 0 and 1.
    const struct {
        int lane, next, nextLane;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 2, 0}, {3, 2, 1}, {5, 2, 1}};
    for (const auto& c : cases) {
        int next = -1, lane = c.lane;
        nav.CalculateNextDragSegmentAndLane(0, 1, next, lane);
        EXPECT_EQ(next, c.next) << c.lane;
        EXPECT_EQ(lane, c.nextLane) << c.lane;
    }
}

TEST_F(WRoadNavDragTest, DragNavigatorsKeepTheirLaneNumberOnward)
{
    RoadWorld w = Fork();
    w.roads.segments[3].laneMappings = {1, 0};
    Start(w);
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDrag);
    nav.InitAtSegment(0, 1, 0.5f);
    nav.fLaneInd = 2;
    nav.IncNavPosition(15.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.fSegmentInd, 2);
    EXPECT_EQ(nav.fNodeInd, 1);
    EXPECT_EQ(nav.fLaneInd, 0);
    nav.IncNavPosition(41.0f, {0, 0, 0}, 0.0f, false);  // through the mapping
    EXPECT_EQ(nav.fSegmentInd, 3);
    EXPECT_EQ(nav.fLaneInd, 1);
    EXPECT_NEAR(std::fabs(nav.fLaneOffset), 1.75f, 0.01f);
}

TEST_F(WRoadNavDragTest, SwitchingToTheNeighbouringBranch)
{
    RoadWorld w = Fork();
    Start(w);
    WRoadNav nav;
    nav.InitAtSegment(1, 1, 0.5f);
    EXPECT_FALSE(nav.ChangeDragDecision(-1));  // nothing further left
    EXPECT_EQ(nav.fSegmentInd, 1);
    EXPECT_TRUE(nav.ChangeDragDecision(1));
    EXPECT_EQ(nav.fSegmentInd, 2);
    EXPECT_EQ(nav.fNodeInd, 1);
    EXPECT_GT(nav.fPosition.x, 60.0f);
    EXPECT_NEAR(std::fabs(nav.fLaneOffset), 1.75f, 0.01f);
    RoadWorld plain = Fork(true);
    Start(plain);
    nav.InitAtSegment(1, 1, 0.5f);
    EXPECT_FALSE(nav.ChangeDragDecision(1));  // not on a decision segment
}

TEST_F(WRoadNavDragTest, TheWantedDragLane)
{
    RoadWorld w = Fork();
    Start(w);
    WRoadNav nav;
    nav.InitAtSegment(0, 1, 0.5f);  // 1.75 m right
    EXPECT_EQ(nav.GetDesiredDragLane(0, {}), 1);
    EXPECT_EQ(nav.GetDesiredDragLane(-1, {}), 0);
    EXPECT_EQ(nav.GetDesiredDragLane(1, {}), 1);  // the edge, and no branch to switch to
    // Only a driver with a car changes lanes.
    nav.ChangeDragLanes(-1);
    EXPECT_NEAR(nav.fLaneOffset, 1.75f, 0.01f);
    NavDriver::Driver driver;
    driver.car.body = &driver.body;
    nav.SetVehicle(&driver);
    nav.ChangeDragLanes(-1);
    EXPECT_NEAR(nav.fLaneOffset, -1.75f, 0.01f);
    // Re-seated where the car stands: 1.5 m right of the strip.
    driver.body.position = {61.5f, 0, 30};
    EXPECT_EQ(nav.GetDesiredDragLane(0, driver.body.position), 1);
}

}  // namespace
