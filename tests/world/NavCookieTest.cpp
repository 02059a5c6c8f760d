// The navigator's cookie trail on the loop: the first cookie, spacing and
// the stepping pieces, clearing when moved back, the full ring, and points
// in and ahead of the trail.
#include <gtest/gtest.h>

#include <cmath>

#include "RoadWorld.h"
#include "world/WRoadNav.h"

namespace {

using NavCookieTest = RoadWorldTest;

// A direction navigator with a trail, placed on the bottom straight at x.
void Place(WRoadNav& nav, float x)
{
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.SetCookieTrail(true);
    ASSERT_TRUE(nav.InitAtPoint({x, 0, 19}, {1, 0, 0}, false, 1.0f));
}

TEST_F(NavCookieTest, TheFirstCookieAndTheSpacing)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    Place(nav, 45.0f);
    ASSERT_EQ(nav.pCookieTrail->Count(), 1);
    const NavCookie& first = nav.pCookieTrail->Newest();
    EXPECT_EQ(first.Length, 0.0f);
    EXPECT_EQ(first.SegmentNumber, 0);
    EXPECT_EQ(first.SegmentNodeInd, 1);
    EXPECT_NEAR(first.GetSegmentParameter(), 0.125f, 1e-4f);
    EXPECT_NEAR(first.Forward.x, 1.0f, 1e-5f);
    // The line passes through the navigator (held 0.1 m inside its band).
    EXPECT_NEAR(first.get_line_position().x, 45.0f, 1e-3f);
    EXPECT_NEAR(first.get_line_position().y, nav.fPosition.z, 1e-3f);
    EXPECT_NEAR(nav.fPosition.z, 19.1f, 1e-3f);
    EXPECT_LT(first.LeftOffset, 0.0f);
    EXPECT_GT(first.RightOffset, 0.0f);
    EXPECT_EQ(nav.mCurrentCookie.Centre.x, first.Centre.x);

    nav.IncNavPosition(2.9f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.pCookieTrail->Count(), 1);
    nav.IncNavPosition(0.2f, {0, 0, 0}, 0.0f, false);
    ASSERT_EQ(nav.pCookieTrail->Count(), 2);
    EXPECT_NEAR(nav.pCookieTrail->Newest().Length, 3.1f, 1e-3f);

    // 10 m go as 3.3 + 3.3 + 3.3 + 0.1, a cookie after each full piece.
    nav.IncNavPosition(10.0f, {0, 0, 0}, 0.0f, false);
    ASSERT_EQ(nav.pCookieTrail->Count(), 5);
    for (int i = 2; i < 5; ++i) EXPECT_NEAR(nav.pCookieTrail->NthOldest(i).Length, 3.3f, 1e-3f) << i;
}

TEST_F(NavCookieTest, MovingBackClearsTheTrail)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    Place(nav, 45.0f);
    nav.IncNavPosition(9.9f, {0, 0, 0}, 0.0f, false);
    ASSERT_EQ(nav.pCookieTrail->Count(), 4);
    const float current = nav.mCurrentCookie.Centre.x;
    nav.fPosition.x -= 4.0f;
    nav.UpdateCookieTrail(3.0f);
    ASSERT_EQ(nav.pCookieTrail->Count(), 1);
    EXPECT_NEAR(nav.pCookieTrail->Newest().Centre.x, 50.9f, 1e-3f);
    EXPECT_EQ(nav.mCurrentCookie.Centre.x, current);
}

TEST_F(NavCookieTest, AFullTrailDropsTheOldest)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    Place(nav, 45.0f);
    for (int i = 0; i < 67; ++i) nav.IncNavPosition(3.3f, {0, 0, 0}, 0.0f, false);
    ASSERT_EQ(nav.pCookieTrail->Count(), WRoadNav::MaxCookies);
    const float second = nav.pCookieTrail->NthOldest(1).Centre.x;
    nav.nCookieIndex = 1;
    nav.IncNavPosition(3.3f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.pCookieTrail->Count(), WRoadNav::MaxCookies);
    EXPECT_EQ(nav.pCookieTrail->NthOldest(0).Centre.x, second);
    EXPECT_EQ(nav.nCookieIndex, 0);
    nav.IncNavPosition(3.3f, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(nav.nCookieIndex, 0);
}

TEST_F(NavCookieTest, PointsInAndAheadOfTheTrail)
{
    RoadWorld w;
    Start(w);
    WRoadNav nav;
    Place(nav, 45.0f);
    nav.IncNavPosition(20.0f, {0, 0, 0}, 0.0f, false);
    const int count = nav.pCookieTrail->Count();
    ASSERT_GE(count, 6);
    EXPECT_EQ(nav.ClosestCookieAhead({40, 0, 19}, nullptr, 0, nullptr), 0);      // behind it all
    EXPECT_EQ(nav.ClosestCookieAhead({70, 0, 19}, nullptr, 0, nullptr), -1);     // beyond the newest
    EXPECT_EQ(nav.ClosestCookieAhead({47, 0, 19}, nullptr, 0, nullptr), 1);      // between 0 and 1
    // On a working copy of the trail.
    const NavCookie copy[2] = {nav.pCookieTrail->NthOldest(0), nav.pCookieTrail->NthOldest(1)};
    EXPECT_EQ(nav.ClosestCookieAhead({47, 0, 19}, copy, 2, nullptr), 1);
    EXPECT_EQ(nav.ClosestCookieAhead({47, 0, 19}, copy, 0, nullptr), -1);
    EXPECT_TRUE(nav.IsPointInCookieTrail({50, 0, 19}, 0.0f));
    EXPECT_FALSE(nav.IsPointInCookieTrail({50, 6, 19}, 0.0f));  // 6 m above the road
    EXPECT_FALSE(nav.IsPointInCookieTrail({50, 0, 30}, 0.5f));   // far to the left
    WRoadNav bare;
    EXPECT_FALSE(bare.IsPointInCookieTrail({50, 0, 19}, 0.0f));
}

}  // namespace
