// Road network queries on the loop and on small junctions: points and
// tangents along segments, projections, sides, next segments, the race
// route onward, traffic lanes and the right-most traffic entrance, and the
// nearest point on a segment's cached spline.
#include <gtest/gtest.h>

#include <cmath>

#include "RoadWorld.h"

namespace {

using WRoadQueriesTest = RoadWorldTest;

float Distance(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST_F(WRoadQueriesTest, PointsAndTangentsAlongSegments)
{
    RoadWorld w;
    Start(w);
    ASSERT_TRUE(WRoadNetwork::fValid);
    UMath::Vector3 p, v;
    // t is clamped to the segment.
    WRoadNetwork::GetPointOnSegment(Seg(0), 1.5f, p);
    EXPECT_EQ(Distance(p, {80, 0, 20}), 0.0f);
    WRoadNetwork::GetPointOnSegment(Seg(0), -1.0f, p);
    EXPECT_EQ(Distance(p, {40, 0, 20}), 0.0f);
    WRoadNetwork::GetPointAndVecOnSegment(Seg(0), 0.25f, p, v);
    EXPECT_NEAR(p.x, 50.0f, 1e-4f);
    EXPECT_NEAR(v.x, 1.0f, 1e-6f);  // a straight segment's unit chord
    // The corner stays on its quarter circle round (80, 40); its tangent is
    // the curve's derivative, along +x at the start and +z at the end.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        WRoadNetwork::GetPointOnSegment(Seg(1), t, p);
        EXPECT_NEAR(Distance(p, {80, 0, 40}), 20.0f, 0.02f) << t;
    }
    WRoadNetwork::GetPointAndVecOnSegment(Seg(1), 0.0f, p, v);
    EXPECT_NEAR(v.x, 3.0f * RoadWorld::kHandle, 0.05f);
    WRoadNetwork::GetPointAndVecOnSegment(Seg(1), 1.0f, p, v);
    EXPECT_NEAR(v.z, 3.0f * RoadWorld::kHandle, 0.05f);
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    // From other end points, t is not clamped.
    WRoadNetwork::GetPointOnSegment({0, 0, 0}, {10, 0, 0}, Seg(0), 1.5f, p);
    EXPECT_FLOAT_EQ(p.x, 15.0f);
    UMath::Vector3 a, b;
    WRoadNetwork::GetSegmentEndPoints(Seg(2), a, b);
    EXPECT_EQ(Distance(a, {100, 0, 40}), 0.0f);
    EXPECT_EQ(WRoadNetwork::GetSegmentOppNode(2, 3), 2);
    EXPECT_EQ(WRoadNetwork::GetSegmentOppNode(2, 2), 3);
    WRoadNetwork::GetSegmentForwardVector(1, v);  // the chord, also when curved
    EXPECT_NEAR(v.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(v.z, std::sqrt(0.5f), 1e-5f);
}

TEST_F(WRoadQueriesTest, ProjectionsAndSides)
{
    struct Case {
        float x;
        bool clamp;
        float s, outX;
    };
    const Case cases[] = {
        {5.0f, false, 0.5f, 5.0f}, {15.0f, false, 1.5f, 15.0f}, {-5.0f, false, -0.5f, -5.0f},
        {15.0f, true, 1.0f, 10.0f}, {-5.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        UMath::Vector3 out;
        EXPECT_FLOAT_EQ(WRoadNetwork::GetLinePointIntersect({0, 0, 0}, {10, 0, 0}, {c.x, 0, 3}, out, c.clamp), c.s);
        EXPECT_FLOAT_EQ(out.x, c.outX);
        EXPECT_FLOAT_EQ(out.z, 0.0f);
    }
    RoadWorld w;
    Start(w);
    // Along +x the right is -z: a point below the line is right (positive).
    EXPECT_NEAR(WRoadNetwork::GetPointNearSegmentDist({60, 0, 18}, 0), 2.0f, 1e-4f);
    EXPECT_NEAR(WRoadNetwork::GetPointNearSegmentDist({60, 0, 23}, 0), -3.0f, 1e-4f);
    // On the corner, outside the circle is right.
    const float c = std::sqrt(0.5f);
    EXPECT_NEAR(WRoadNetwork::GetPointNearSegmentDist({80 + 22 * c, 0, 40 - 22 * c}, 1), 2.0f, 0.05f);
    UMath::Vector3 out;
    EXPECT_NEAR(WRoadNetwork::GetSegmentPointIntersect(Seg(2), {90, 0, 50}, out, true), 0.25f, 1e-5f);
}

TEST_F(WRoadQueriesTest, TheSplineCacheFindsTheNearestCurvePoint)
{
    RoadWorld w;
    Start(w);
    const WRoadSpline& corner = WRoadNetwork::fSplines[1];
    EXPECT_TRUE(corner.isPointInRange({80, 0, 20}, 0.1f));
    EXPECT_FALSE(corner.isPointInRange({60, 0, 60}, 20.0f));
    // 1 m outside the curve at 45 degrees: the middle of the corner.
    const float c = std::sqrt(0.5f);
    UMath::Vector3 point, vector;
    const float t = corner.getClostestPointAndVecOnSpline({80 + 21 * c, 0, 40 - 21 * c}, point, vector);
    EXPECT_NEAR(t, 0.5f, 0.01f);
    EXPECT_NEAR(Distance(point, {80 + 20 * c, 0, 40 - 20 * c}), 0.0f, 0.05f);
    EXPECT_NEAR(vector.x * vector.x + vector.z * vector.z, 1.0f, 1e-5f);
    EXPECT_GT(vector.z, 0.0f);
    // Beyond the start, the parameter holds at 0.
    EXPECT_EQ(WRoadNetwork::fSplines[0].getClostestPointAndVecOnSpline({30, 0, 20}, point, vector), 0.0f);
    EXPECT_EQ(Distance(point, {40, 0, 20}), 0.0f);
}

TEST_F(WRoadQueriesTest, TrafficLanesOfProfilesAndSegments)
{
    RoadWorld w;
    // Zones 0..4: backward traffic 3.5 m, backward parking, forward traffic
    // of no width, forward traffic, forward parking; middle zone 2.
    RoadNetworkWriter::Profile five;
    five.middleZone = 2;
    five.lanes = {{1, 3.5f, 5.25f}, {2, 3.0f, 2.0f}, {1, 0.0f, 0.0f}, {1, 3.5f, 3.5f}, {2, 3.0f, 6.0f}};
    w.roads.profiles.push_back(five);
    w.roads.nodes[2].profile = 1;
    Start(w);
    const WRoadProfile& p = WRoadNetwork::fProfiles[1];
    EXPECT_EQ(p.GetMiddleZone(true), 3);
    EXPECT_EQ(p.GetMiddleZone(false), 2);
    EXPECT_EQ(p.GetNthForwardLane(1), 3);
    EXPECT_EQ(p.GetNthForwardLane(9), 4);
    EXPECT_EQ(p.GetNthBackwardLane(5), 1);
    // The counts take as many zones as the direction has, from zone 0 up
    // (forward: zones 0, 1, 2) or from the last zone down (backward: 4, 3).
    EXPECT_EQ(p.GetNumTrafficLanes(true), 2);
    EXPECT_EQ(p.GetNumTrafficLanes(false), 1);
    EXPECT_EQ(p.GetNthTrafficLane(0, true), 3);   // zone 2 has no width
    EXPECT_EQ(p.GetNthTrafficLane(5, true), 3);   // the last one passed
    EXPECT_EQ(p.GetNthTrafficLane(0, false), 0);
    EXPECT_EQ(p.GetNthTrafficLaneFromCurb(0, true), 3);
    EXPECT_EQ(p.GetNthTrafficLaneFromCurb(1, true), 2);  // widths are not looked at
    EXPECT_EQ(WRoadNetwork::fInvalidProfile.GetNthTrafficLane(0, true), 0);
    // Segment 2 starts at node 2 (five zones) and ends at node 3 (two).
    EXPECT_EQ(WRoadNetwork::GetSegmentTrafficLaneInd(Seg(2), 1), 2);
    EXPECT_EQ(WRoadNetwork::GetSegmentTrafficLaneInd(Seg(2), 3), 0);
    EXPECT_EQ(WRoadNetwork::GetSegmentNumTrafficLanes(Seg(2)), 3);
    EXPECT_EQ(WRoadNetwork::GetSegmentNumTrafficLanes(Seg(0)), 2);
}

// A T junction at (60, 60): segment 0 comes up from the south, the others
// leave for the east and the west (in the given order); a decision segment
// may join too.
struct Junction {
    RoadWorld w;
    explicit Junction(bool westFirst)
    {
        w.SetNetwork({{60, 0, 40}, {60, 0, 60}, {80, 0, 60}, {40, 0, 60}},
                     {{0, 1, 0}, {1, westFirst ? 3 : 2, 0}, {1, westFirst ? 2 : 3, 0}});
    }
};

TEST_F(WRoadQueriesTest, TheRightMostTrafficEntrance)
{
    for (bool westFirst : {false, true}) {
        Junction j(westFirst);
        Start(j.w);
        ASSERT_TRUE(WRoadNetwork::fValid);
        const int east = westFirst ? 2 : 1;
        // Heading north, the east road is on the right.
        EXPECT_EQ(WRoadNetwork::GetRightMostTrafficEntrance(1, 0), east) << westFirst;
        // A node of two segments is no intersection.
        EXPECT_EQ(WRoadNetwork::GetRightMostTrafficEntrance(0, 0), -1);
    }
    // Without traffic lanes at the junction there is none.
    Junction j(false);
    j.w.roads.nodes[1].profile = -1;
    Start(j.w);
    EXPECT_EQ(WRoadNetwork::GetRightMostTrafficEntrance(1, 0), -1);
}

TEST_F(WRoadQueriesTest, NextSegmentsAndTheRaceRouteOnward)
{
    Junction j(false);
    j.w.roads.segments[1].flags = kSegDecision;
    Start(j.w);
    const WRoadNode& centre = WRoadNetwork::GetNode(1);
    const WRoadSegment* next[kRoadNodeMaxSegments];
    ASSERT_EQ(WRoadNetwork::GetNextSegments(centre, 0, next), 2);
    EXPECT_EQ(next[0], &Seg(1));
    EXPECT_EQ(next[1], &Seg(2));
    EXPECT_EQ(WRoadNetwork::GetNextDriveSegment(centre, -1), &Seg(0));
    EXPECT_EQ(WRoadNetwork::GetNextDriveSegment(centre, 0), &Seg(2));  // the decision one is skipped

    // Race north then west: segment 2 is entered at node 1.
    WRoadNetwork::FlagSegmentRaceDirection(0, 2);
    EXPECT_EQ(WRoadNetwork::GetNextRaceRouteSegment(Seg(0)), &Seg(2));
    EXPECT_EQ(WRoadNetwork::GetNextRaceRouteSegment(Seg(2)), nullptr);  // a dead end
    Seg(2).SetRaceRouteForward(false);  // the race comes the other way
    EXPECT_EQ(WRoadNetwork::GetNextRaceRouteSegment(Seg(0)), nullptr);
    Seg(0).fFlags |= kSegNoRaceDirection;
    EXPECT_EQ(WRoadNetwork::GetNextRaceRouteSegment(Seg(0)), nullptr);

    // Shortcut numbers need the flag and a road.
    EXPECT_EQ(WRoadNetwork::GetSegmentShortcutNumber(Seg(0)), 0xFF);
}

}  // namespace
