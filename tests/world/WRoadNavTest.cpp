// The road navigator on the loop and small junctions: lane masks, placement
// by score through the grid, direction and lanes, bound lines, stepping
// along straights and round corners, dead ends, paths, the intersection
// choice, shortcut decisions and the wrong way.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../sim/InterfaceStubs.h"
#include "RoadWorld.h"
#include "ai/AITarget.h"
#include "gameplay/GRaceStatus.h"
#include "world/WRoadNav.h"

namespace {

using WRoadNavTest = RoadWorldTest;
using V3 = UMath::Vector3;

float Dist(const V3& a, const V3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(WRoadNav, LaneMasksByLaneType)
{
    WRoadNav nav;
    EXPECT_EQ(WRoadNav::drivable_lanes[WRoadNav::kLaneRacing], 0xFFFFDF77u);
    EXPECT_EQ(WRoadNav::selectable_lanes[WRoadNav::kLaneRacing], 0x402u);
    EXPECT_TRUE(nav.IsDrivable(1));
    EXPECT_FALSE(nav.IsDrivable(3));
    EXPECT_TRUE(nav.IsSelectable(10));
    EXPECT_FALSE(nav.IsSelectable(2));
    nav.SetLaneType(WRoadNav::kLaneCop);
    EXPECT_FALSE(nav.IsDrivable(2));
    EXPECT_TRUE(nav.IsSelectable(6));
    EXPECT_TRUE(nav.SetBoundPosWidth(2));
    EXPECT_FALSE(nav.SetBoundPosWidth(2));
}

TEST_F(WRoadNavTest, WithoutANetworkThePlacementFailsAtOnce)
{
    RoadWorld w;
    Start(w, [](TaggedGroupWriter&, int) {});
    WRoadNav nav;
    EXPECT_FALSE(nav.InitAtPoint({60, 0, 20}, {1, 0, 0}, false, 1.0f));
    EXPECT_FALSE(nav.IsValid());
}

TEST_F(WRoadNavTest, PlacesOnTheSegmentAndSideOfThePoint)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    // 1 m right of the bottom straight (right of +x is -z), heading along it.
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 19}, {1, 0, 0}, false, 1.0f));
    EXPECT_EQ(nav.fSegmentInd, 0);
    EXPECT_EQ(nav.fNodeInd, 1);
    EXPECT_NEAR(nav.fLaneOffset, 1.0f, 1e-4f);
    EXPECT_NEAR(Dist(nav.fPosition, {60, 0, 19}), 0.0f, 1e-4f);
    // Heading the other way it heads to node 0 and stays where the car is.
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 19}, {-1, 0, 0}, false, 1.0f));
    EXPECT_EQ(nav.fNodeInd, 0);
    EXPECT_NEAR(nav.fSegTime, 0.5f, 1e-4f);
    EXPECT_NEAR(Dist(nav.fPosition, {60, 0, 19}), 0.0f, 1e-4f);
    // The centre lane when forced.
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 19}, {1, 0, 0}, true, 1.0f));
    EXPECT_NEAR(Dist(nav.fPosition, {60, 0, 20}), 0.0f, 1e-4f);
    // On a corner the parameter is refined along the curve.
    const float c = std::sqrt(0.5f);
    ASSERT_TRUE(nav.InitAtPoint({80 + 20 * c, 0, 40 - 20 * c}, {1, 0, 1}, true, 1.0f));
    EXPECT_EQ(nav.fSegmentInd, 1);
    EXPECT_NEAR(Dist(nav.fPosition, {80 + 20 * c, 0, 40 - 20 * c}), 0.0f, 0.1f);
}

// From the middle of the loop no road is within 20 m: the in-range radius
// widens to 40 m, where the bottom and the left straight tie on distance and
// the heading decides (5 x away from the road, -10 x along it).
TEST_F(WRoadNavTest, TheScoreWeighsDistanceAndHeading)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 60}, {1, 0, 0}, true, 1.0f));
    EXPECT_EQ(nav.fSegmentInd, 0);
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 60}, {0, 0, -1}, true, 1.0f));
    EXPECT_EQ(nav.fSegmentInd, 6);
    // Excluded by flag, the bottom straight is never taken.
    w.roads.segments[0].flags = kSegNoTraffic;
    Start(w);
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 60}, {1, 0, 0}, true, 1.0f, 0, kSegNoTraffic));
    EXPECT_EQ(nav.fSegmentInd, 6);
}

TEST_F(WRoadNavTest, LanesAndTheRaceDecideTheHeading)
{
    RoadWorld w;
    w.roads.segments[2].flags = kSegOneWay;
    Start(w);
    WRoadNav nav;
    // Lane 0 lies below the middle zone: backward, on the left of the
    // segment's direction (+x, so at larger z).
    nav.InitAtSegment(0, 0, 0.5f);
    EXPECT_EQ(nav.fNodeInd, 0);
    EXPECT_NEAR(nav.fPosition.z, 21.75f, 0.01f);
    nav.InitAtSegment(0, 1, 0.25f);
    EXPECT_EQ(nav.fNodeInd, 1);
    EXPECT_NEAR(nav.fPosition.z, 18.25f, 0.01f);
    EXPECT_NEAR(nav.fPosition.x, 50.0f, 0.01f);
    // A one-way segment heads to node 1 in any lane.
    nav.InitAtSegment(2, 0, 0.5f);
    EXPECT_EQ(nav.fNodeInd, 1);
    // With the race filter, the race direction wins over the given one.
    WRoadNetwork::FlagSegmentRaceDirection(4, 3);  // 4 runs backward
    nav.bRaceFilter = true;
    nav.InitAtSegment(4, 0.5f, {60, 0, 100}, {-1, 0, 0}, true);
    EXPECT_EQ(nav.fNodeInd, 0);
    EXPECT_FALSE(nav.IsWrongWay());
    nav.bRaceFilter = false;
    nav.InitAtSegment(4, 0.5f, {60, 0, 100}, {-1, 0, 0}, true);
    EXPECT_EQ(nav.fNodeInd, 1);
    nav.bRaceFilter = true;
    EXPECT_TRUE(nav.IsWrongWay());
}

TEST_F(WRoadNavTest, BoundLinesKeepTheOffsetInsideTheRoad)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    nav.SetCookieTrail(true);
    nav.SetNavType(WRoadNav::kTypeDirection);
    // Two 3.5 m lanes; a half width of 1 m leaves the band [-1, 1].
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 15}, {1, 0, 0}, false, 1.0f));
    EXPECT_NEAR(nav.fLaneOffset, 5.0f, 1e-3f);
    EXPECT_NEAR(nav.fPosition.z, 20.0f - 0.9f, 1e-3f);
    EXPECT_NEAR(nav.GetRightPosition().z, 19.0f, 1e-3f);
    EXPECT_NEAR(nav.GetLeftPosition().z, 21.0f, 1e-3f);
}

TEST_F(WRoadNavTest, SteppingFollowsStraightsAndCorners)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    ASSERT_TRUE(nav.InitAtPoint({45, 0, 20}, {1, 0, 0}, true, 1.0f));
    nav.IncNavPosition(20.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_NEAR(Dist(nav.fPosition, {65, 0, 20}), 0.0f, 1e-3f);
    // Past the node the rest carries onto the corner, which the steps follow.
    nav.IncNavPosition(20.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.fSegmentInd, 1);
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(Dist(nav.fPosition, {80, 0, 40}), 20.0f, 0.05f) << i;
        nav.IncNavPosition(1.0f, {0, 0, 0}, 0.0f, false);
        if (nav.fSegmentInd != 1) break;
    }
    EXPECT_EQ(nav.fSegmentInd, 2);
    EXPECT_EQ(nav.fDeadEnd, 0);
}

TEST_F(WRoadNavTest, DeadEndsTurnOrStay)
{
    RoadWorld w = RoadWorld::DeadEnd();
    Start(w);
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    ASSERT_TRUE(nav.InitAtPoint({70, 0, 20}, {1, 0, 0}, true, 1.0f));
    nav.IncNavPosition(15.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.fSegmentInd, 0);
    EXPECT_EQ(nav.fNodeInd, 0);  // turned round, 5 m back
    EXPECT_NEAR(nav.fPosition.x, 75.0f, 1e-3f);
    nav.UTurnAtEndOfRace = false;
    nav.IncNavPosition(50.0f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.fNodeInd, 0);
    EXPECT_EQ(nav.fDeadEnd, 1);
    EXPECT_NEAR(nav.fPosition.x, 40.0f, 1e-3f);
}

TEST_F(WRoadNavTest, PathsAndTheirEnd)
{
    RoadWorld w;
    Start(w);
    const unsigned short path[2] = {0, 1};
    for (WRoadNav::EPathType type : {WRoadNav::kPathGPS, WRoadNav::kPathRacer}) {
        WRoadNav nav;
        nav.SetNavType(WRoadNav::kTypePath);
        nav.SetPathType(type);
        nav.SetPath(path, 2);
        ASSERT_TRUE(nav.InitAtPoint({60, 0, 20}, {1, 0, 0}, true, 1.0f));
        nav.IncNavPosition(30.0f, {1, 0, 0}, 0.0f, false);
        EXPECT_EQ(nav.fSegmentInd, 1);
        nav.IncNavPosition(40.0f, {0, 0, 1}, 0.0f, false);
        if (type == WRoadNav::kPathGPS) {
            EXPECT_EQ(nav.fSegmentInd, 1);  // stays at the end of its path
            EXPECT_EQ(nav.fDeadEnd, 1);
            EXPECT_EQ(nav.fNavType, WRoadNav::kTypePath);
        } else {
            EXPECT_EQ(nav.fSegmentInd, 2);  // drives on by direction
            EXPECT_EQ(nav.fNavType, WRoadNav::kTypeDirection);
        }
    }
}

TEST_F(WRoadNavTest, TheIntersectionChoice)
{
    // A west exit pointing straight against the target would score 2, no
    // better than nothing: the target leans north so the west one can win.
    struct Case {
        const char* what;
        unsigned int eastFlags, beyondFlags;
        bool inward, raceFilter;
        int expected;
    };
    const Case cases[] = {
        {"the best aligned", 0, 0, false, false, 1},
        {"a barrier on it", kSegCrossesBarrier, 0, false, false, 2},
        {"one way against", 0, kSegOneWay, true, false, 2},
        {"one way along", 0, kSegOneWay, false, false, 1},
        {"no race direction", kSegNoRaceDirection, 0, false, true, 2},
    };
    {
        RoadWorld w = RoadWorld::Crossing(kSegCrossesBarrier, 0, false);
        Start(w);
        Seg(1).fFlags |= kSegCrossesBarrier;
        WRoadNav nav;
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetPathType(WRoadNav::kPathRacer);
        nav.InitAtSegment(0, 0.5f, {60, 0, 50}, {0, 0, 1}, true);
        nav.IncNavPosition(12.0f, {1, 0, 0}, 0.0f, false);  // only east would do: turn round
        EXPECT_EQ(nav.fSegmentInd, 0);
        EXPECT_EQ(nav.fNodeInd, 0);
    }
    for (const Case& c : cases) {
        RoadWorld w = RoadWorld::Crossing(c.eastFlags, c.beyondFlags, c.inward);
        Start(w);
        if (c.eastFlags & kSegCrossesBarrier) Seg(1).fFlags |= kSegCrossesBarrier;
        for (int i = 0; i < 5; ++i) Seg(i).SetRaceRouteForward(true);
        Seg(2).SetRaceRouteForward(true);
        WRoadNav nav;
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetPathType(WRoadNav::kPathRacer);
        nav.bRaceFilter = c.raceFilter;
        nav.InitAtSegment(0, 0.5f, {60, 0, 50}, {0, 0, 1}, true);
        ASSERT_TRUE(nav.IsValid()) << c.what;
        nav.IncNavPosition(12.0f, {1, 0, 1}, 0.0f, false);  // ahead and to the east
        EXPECT_EQ(nav.fSegmentInd, c.expected) << c.what;
    }
}

struct Cop : UCOM::Object, Stubs::StubVehicleAI {
    Cop() : UCOM::Object(1), StubVehicleAI(this) {}
    AITarget* GetPursuitTarget() const override { return target; }
    AITarget* target = nullptr;
};

// A car driven by the AI along its navigator's path; a perpetrator when asked.
template <bool perpetrator>
struct Chased : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicleAI {
    Chased() : UCOM::Object(3), StubSimable(this), StubVehicleAI(this)
    {
        if (perpetrator) perp = std::make_unique<Stubs::StubPerpetrator>(this);
    }
    WRoadNav* GetDriveToNav() override { return &nav; }
    WRoadNav nav;
    std::unique_ptr<Stubs::StubPerpetrator> perp;
};

TEST_F(WRoadNavTest, ShortcutDecisions)
{
    RoadWorld w;
    w.roads.roads.push_back({});
    w.roads.segments[1].road = 1;
    Start(w);
    WRoadNetwork::fRoads[1].nShortcut = 5;
    WRoadNetwork::MarkShortcuts();
    WRoadNav nav;
    ASSERT_TRUE(nav.InitAtPoint({60, 0, 20}, {1, 0, 0}, true, 1.0f));  // not on a shortcut
    const unsigned long long with5 = 1ull << 5, without5 = 1ull << 4;
    // No race: anything goes.
    nav.SetPathType(WRoadNav::kPathRacer);
    EXPECT_TRUE(nav.MakeShortcutDecision(5, Seg(1), &without5));
    GRaceStatus race;
    GRaceStatus::fObj = &race;
    struct Case {
        WRoadNav::EPathType type;
        int shortcut;
        const unsigned long long* mask;
        bool allowed;
    };
    const Case cases[] = {
        {WRoadNav::kPathRacer, 0xFF, &without5, true}, {WRoadNav::kPathRacer, 5, &with5, true},
        {WRoadNav::kPathRacer, 5, &without5, false},   {WRoadNav::kPathRacer, 5, nullptr, true},
        {WRoadNav::kPathPlayer, 5, nullptr, false},    {WRoadNav::kPathNone, 5, nullptr, true},
    };
    for (const Case& c : cases) {
        nav.SetPathType(c.type);
        EXPECT_EQ(nav.MakeShortcutDecision(c.shortcut, Seg(1), c.mask), c.allowed) << c.type << " " << c.shortcut;
    }
    // The player is allowed the shortcut it is on.
    ASSERT_TRUE(nav.InitAtPoint({90, 0, 25}, {1, 0, 1}, true, 1.0f));
    EXPECT_EQ(nav.GetShortcutNumber(), 5);
    nav.SetPathType(WRoadNav::kPathPlayer);
    EXPECT_TRUE(nav.MakeShortcutDecision(5, Seg(1), nullptr));
    // A cop cuts through only where the AI perpetrator it chases plans to.
    nav.SetPathType(WRoadNav::kPathCop);
    EXPECT_FALSE(nav.MakeShortcutDecision(5, Seg(1), nullptr));  // no driver
    Cop cop;
    AITarget target;
    cop.target = &target;
    nav.SetVehicle(&cop);
    Chased<true> perp;
    Chased<false> bystander;
    const unsigned short over[2] = {0, 1}, elsewhere[1] = {2};
    for (WRoadNav* n : {&perp.nav, &bystander.nav}) {
        n->SetNavType(WRoadNav::kTypePath);
        n->SetPath(over, 2);
    }
    target.mTargetSimable = &bystander;
    EXPECT_FALSE(nav.MakeShortcutDecision(5, Seg(1), nullptr));  // not a perpetrator
    target.mTargetSimable = &perp;
    EXPECT_TRUE(nav.MakeShortcutDecision(5, Seg(1), nullptr));
    perp.nav.SetPath(elsewhere, 1);
    EXPECT_FALSE(nav.MakeShortcutDecision(5, Seg(1), nullptr));
    GRaceStatus::fObj = nullptr;
}

}  // namespace
