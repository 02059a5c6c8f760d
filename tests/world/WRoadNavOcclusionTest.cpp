// The per-update relation of the trail to the car: the cookie reached and
// the cookie at the car, the out-of-bounds look-ahead, best-line mode, the
// sight line on a clear corridor and past a car cut into it, and the
// look-ahead of the best-line curvature.
#include <gtest/gtest.h>

#include "AvoidDriver.h"

namespace {

using namespace AvoidDriver;

class Occlusion : public ::testing::Test {
protected:
    void SetUp() override
    {
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetCookieTrail(&trail);
        NavCookie cookies[kCount];
        Straight(cookies, kCount, 0.0f);
        for (const NavCookie& c : cookies) trail.AddNew(c);
        nav.fPosition = {3.0f * kCount, 0, 0};  // the navigator runs ahead of the newest cookie
        me.body.velocity = {10, 0, 0};
    }
    void TearDown() override { nav.SetCookieTrail(static_cast<WRoadNav::Trail*>(nullptr)); }

    static constexpr int kCount = 20;
    Driver me;
    WRoadNav::Trail trail;
    WRoadNav nav;
};

TEST_F(Occlusion, ACarAtACookieCentreMakesItCurrent)
{
    me.body.position = {6, 0, 0};
    nav.UpdateOccludedPosition(false, true, &me.body);
    EXPECT_EQ(nav.nCookieIndex, 2);
    const NavCookie& c = trail.NthOldest(2);
    const NavCookie& at = nav.mCurrentCookie;
    EXPECT_FLOAT_EQ(at.Centre.x, c.Centre.x);
    EXPECT_FLOAT_EQ(at.Left.y, c.Left.y);
    EXPECT_FLOAT_EQ(at.Right.x, c.Right.x);
    EXPECT_FLOAT_EQ(at.LeftOffset, c.LeftOffset);
    EXPECT_FLOAT_EQ(at.Forward.x, 1.0f);
    EXPECT_FLOAT_EQ(nav.mOutOfBounds, nav.fVehicleHalfWidth + 0.0f);

    me.body.position = {7.5f, 0, 0};  // half way to the next: only forward
    nav.UpdateOccludedPosition(false, true, &me.body);
    EXPECT_EQ(nav.nCookieIndex, 2);
    EXPECT_FLOAT_EQ(nav.mCurrentCookie.Centre.x, 7.5f);
}

TEST_F(Occlusion, OutOfBoundsLooksFurtherAheadInBestLineMode)
{
    struct Case {
        float z;
        int bestLineIndex;
        float outOfBounds;
    } cases[] = {
        {0.0f, 4, 1.0f},   // in the corridor: 2 m, the first cookie past it is at 9 m
        {-6.0f, 6, 4.0f},  // 3 m out on the right: 2 + 2 x 4 m, capped at 8 m
    };
    for (const Case& c : cases) {
        nav.nCookieIndex = 0;
        nav.fApexPosition = nav.fOccludedPosition = {-1, -1, -1};
        nav.nRoadOcclusion = 1;
        me.body.position = {6, 0, c.z};
        nav.UpdateOccludedPosition(false, true, &me.body);
        EXPECT_EQ(nav.nBestLineIndex, c.bestLineIndex) << c.z;
        EXPECT_FLOAT_EQ(nav.mOutOfBounds, c.outOfBounds) << c.z;
        EXPECT_EQ(nav.fApexPosition.x, nav.fPosition.x);
        EXPECT_EQ(nav.fOccludedPosition.x, nav.fPosition.x);
        EXPECT_EQ(nav.nRoadOcclusion, 0);
        EXPECT_EQ(nav.nAvoidableOcclusion, 0);
        EXPECT_EQ(nav.mBestLineCounter, c.z == 0.0f ? 1 : 2);
    }
}

TEST_F(Occlusion, AStraightCorridorHidesNothing)
{
    me.body.position = {1, 0, 0.5f};
    nav.UpdateOccludedPosition(false, false, &me.body);
    EXPECT_FALSE(nav.IsOccluded());
    EXPECT_EQ(nav.nRoadOcclusion, 0);
}

TEST_F(Occlusion, ACarCutIntoTheCorridorOccludesAsAnAvoidable)
{
    nav.SetVehicle(&me);
    nav.fForwardVector = {1, 0, 0};
    me.body.position = {1, 0, 0};
    Other ahead({16, 0, 0});
    me.avoidables.push_back(&ahead.avoidable);
    nav.UpdateOccludedPosition(true, false, nullptr);
    EXPECT_EQ(nav.nAvoidableOcclusion, -1) << "passed on the right, hidden on the left";
    EXPECT_EQ(nav.nRoadOcclusion, 0);
    EXPECT_TRUE(nav.IsOccluded());
    EXPECT_FALSE(nav.bOccludedFromBehind);
    EXPECT_LT(nav.fApexPosition.z, -1.5f) << "the apex is the cut edge";
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(trail.NthOldest(i).Flags, 0u) << "the trail itself is never cut";
}

TEST_F(Occlusion, TheBestLineCurvatureLooksAheadAQuarterOfTheSpeed)
{
    // A kink in the line 9 m ahead.
    trail.NthOldest(4).LineParam = 0.3f;
    nav.nBestLineIndex = 1;
    const V3 car = {0, 0, 0};
    const float slow = nav.BestLineCurvature(car, {4, 0, 0});
    EXPECT_NE(slow, 0.0f);
    EXPECT_FLOAT_EQ(nav.BestLineCurvature(car, {0.5f, 0, 0}), slow) << "never less than 1 m";
    const float fast = nav.BestLineCurvature(car, {40, 0, 0});
    EXPECT_GT(std::fabs(fast), 30.0f * std::fabs(slow)) << "10 m ahead the kink counts in full";
}

}  // namespace

#include "RoadWorld.h"

namespace {

using OcclusionOnRoads = RoadWorldTest;

TEST_F(OcclusionOnRoads, TheCookieAtTheCarChangesSegmentAtTheBreakPoint)
{
    // 2 m before the end of the first straight, then 1 m into the corner;
    // the break falls two thirds of the way between the cookies.
    RoadWorld w;
    Start(w);
    const float cornerLength = WRoadNetwork::GetSegment(1).GetLength();
    const float straightLength = WRoadNetwork::GetSegment(0).GetLength();
    const float t[4] = {0.9f, 1.0f - 2.0f / straightLength, 1.0f / cornerLength, 4.0f / cornerLength};
    WRoadNav::Trail trail;
    NavCookie cookies[4];
    AvoidDriver::Straight(cookies, 4, 0.0f);
    for (int i = 0; i < 4; ++i) {
        cookies[i].SegmentNumber = i < 2 ? 0 : 1;
        cookies[i].SetSegmentParameter(t[i]);
        trail.AddNew(cookies[i]);
    }
    WRoadNav nav;
    nav.SetCookieTrail(&trail);
    AvoidDriver::Driver me;
    struct Case {
        float x;
        int segment;
        float param;
    } cases[] = {
        {3.0f, 0, t[1]},                                   // at the cookie: its own place
        {4.5f, 0, 1.0f - 0.5f / straightLength},           // before the break: on the straight
        {5.7f, 1, (0.9f - 2.0f / 3.0f) * 3.0f / cornerLength},  // past it: into the corner
    };
    for (const Case& c : cases) {
        me.body.position = {c.x, 0, 0};
        nav.UpdateOccludedPosition(false, true, &me.body);
        EXPECT_EQ(nav.mCurrentCookie.SegmentNumber, c.segment) << c.x;
        EXPECT_NEAR(nav.mCurrentCookie.GetSegmentParameter(), c.param, 2e-4f) << c.x;
    }
    nav.SetCookieTrail(static_cast<WRoadNav::Trail*>(nullptr));
}

}  // namespace
