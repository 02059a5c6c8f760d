// Avoidance: cutting cookies and their least widths, influences and their
// merging, the default tuning, the time to closest approach, and a traffic
// driver's corridor cut round a car ahead.
#include <gtest/gtest.h>

#include "AvoidDriver.h"

namespace {

using namespace AvoidDriver;

// Each row cuts one cookie whose edges start 3 m either side of the centre, then checks the edges,
// the line and the flags together. Negative offsets are left. The first three rows ask for a cut
// wider than the cookie, so they show the floor: 0.1 m for traffic, 1 m for direction navigators.
TEST(CookieCutter, NarrowsToTheLeastWidthOfItsNavigatorAndKeepsTheLine)
{
    struct Case {
        WRoadNav::ENavType type;
        V3 point;
        float radius;
        bool passLeft;
        bool cuts;
        float left, right, line;
    } cases[] = {
        // A wide cut leaves only the least width, on the side passed.
        {WRoadNav::kTypeTraffic, {0, 0, 0}, 10.0f, true, true, -3.0f, -2.9f, 1.0f},
        {WRoadNav::kTypeDirection, {0, 0, 0}, 10.0f, true, true, -3.0f, -2.0f, 1.0f},
        {WRoadNav::kTypeDirection, {0, 0, 0}, 10.0f, false, true, 2.0f, 3.0f, 0.0f},
        // A car 3 m right, 2 m round: the right edge comes in to 1 m and the
        // line (1.5 m left) keeps its place in the narrower cookie.
        {WRoadNav::kTypeDirection, {0, 0, -3}, 2.0f, true, true, -3.0f, 1.0f, 0.375f},
        // Out of reach: nothing changes.
        {WRoadNav::kTypeDirection, {0, 0, -8}, 2.0f, true, false, -3.0f, 3.0f, 0.25f},
    };
    for (const Case& c : cases) {
        WRoadNav nav;
        nav.SetNavType(c.type);
        NavCookie cookie;
        Straight(&cookie, 1, 0.0f);
        // LineParam is a fraction from the left edge to the right: -3 + 0.25 * 6 puts the line at
        // -1.5 m. Once the right edge is at 1 m, the same line is (-1.5 + 3) / 4 = 0.375. Where
        // the line falls outside what is left, the fraction stops at 0 or 1.
        cookie.LineParam = 0.25f;
        EXPECT_EQ(nav.CookieCutter(cookie, c.point, c.radius, c.passLeft, 2u), c.cuts);
        EXPECT_NEAR(cookie.LeftOffset, c.left, 1e-5f);
        EXPECT_NEAR(cookie.RightOffset, c.right, 1e-5f);
        EXPECT_NEAR(cookie.LineParam, c.line, 1e-5f);
        // A cut adds bit 1 to the flags passed in, so 2 reads back as 3; a miss adds neither.
        EXPECT_EQ(cookie.Flags, c.cuts ? 3u : 0u);
        // The edges lie at their offsets across the centre (right is -z).
        EXPECT_NEAR(cookie.Left.y, -cookie.LeftOffset, 1e-5f);
        EXPECT_NEAR(cookie.Right.y, -cookie.RightOffset, 1e-5f);
    }
}

// The cut leaves -3 to 1 m, whose middle is 1 m left of the old centre, hence z = 1. Offsets are
// then measured from the new centre and become -2 and 2, the same 4 m of width.
TEST(CookieCutter, ACutCookieIsRecentredOnWhatIsLeft)
{
    WRoadNav nav;
    NavCookie cookies[2];
    Straight(cookies, 2, 0.0f);
    nav.CookieCutter(cookies[1], {3, 0, -3}, 2.0f, true, 0u);
    WRoadNav::ClampCookieCentres(cookies, 2);
    EXPECT_FLOAT_EQ(cookies[0].Centre.z, 0.0f) << "uncut";
    EXPECT_FLOAT_EQ(cookies[1].Centre.z, 1.0f);
    EXPECT_FLOAT_EQ(cookies[1].LeftOffset, -2.0f);
    EXPECT_FLOAT_EQ(cookies[1].RightOffset, 2.0f);
}

TEST(WRoadNavInfluence, AnInfluencerStaysAndOtherBandsWiden)
{
    WRoadNavInfluence inf;
    EXPECT_TRUE(inf.SetInfluence(-1, 1, 10, true));
    // A refused call returns false and leaves the earlier band and distance as they were.
    EXPECT_FALSE(inf.SetInfluence(-5, 5, 50, true));
    EXPECT_EQ(inf.m_LeftOffset, -1.0f);
    EXPECT_EQ(inf.m_Distance, 10.0f);

    inf.Clear();
    EXPECT_TRUE(inf.m_IsLatched);
    EXPECT_FALSE(inf.m_IsValid);
    // Without the influencer mark, bands merge to their outermost edges: -1..2 with -3..1 gives
    // -3..2. The shorter distance of the second call does not replace the 10.
    EXPECT_TRUE(inf.SetInfluence(-1, 2, 10, false));
    EXPECT_TRUE(inf.SetInfluence(-3, 1, 5, false));
    EXPECT_EQ(inf.m_LeftOffset, -3.0f);
    EXPECT_EQ(inf.m_RightOffset, 2.0f);
    EXPECT_EQ(inf.m_Distance, 10.0f);
    EXPECT_FALSE(inf.m_IsInfluencer);
}

TEST(WRoadNavInfluence, DefaultTuningOnlyMarksTheInfluencedDriver)
{
    // The expectations below hold only for this pair of settings, so a changed default stops the
    // test here.
    ASSERT_TRUE(WRoadNav::Tweak_TrafficInfluenceByLane);
    ASSERT_FALSE(WRoadNav::Tweak_TrafficInfluenceByRegion);
    Driver by, on;
    WRoadNavWithCookies onNav;
    onNav.SetNavType(WRoadNav::kTypeTraffic);
    on.nav = &onNav;
    by.influence.SetInfluence(-1, 1, 20, true);
    WRoadNav nav;
    nav.CheckInfluences(&by, &on, 25.0f);
    EXPECT_FALSE(on.influence.m_IsValid) << "beyond the influencer's distance";
    nav.CheckInfluences(&by, &on, 5.0f);
    EXPECT_TRUE(on.influence.m_IsValid);
    EXPECT_EQ(on.influence.m_Distance, 0.0f);

    NavCookie cookies[4], before[4];
    Straight(cookies, 4, 0.0f);
    Straight(before, 4, 0.0f);
    // The mark alone must not narrow the corridor, so the offsets are compared exactly with an
    // identical untouched set.
    nav.HolePunchInfluences(&on, cookies, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cookies[i].LeftOffset, before[i].LeftOffset);
        EXPECT_EQ(cookies[i].RightOffset, before[i].RightOffset);
    }
}

// Equal velocities leave no relative motion to divide by, so a fixed 3 s comes back. Otherwise it
// is gap over closing speed: 100 m at 20 m/s gives 5 s.
TEST(TimeToClosestApproach, CarsKeepingTheirDistanceGiveThreeSeconds)
{
    float closing = -1.0f;
    EXPECT_EQ(TimeToClosestApproach({0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {10, 0, 0}, &closing), 3.0f);
    EXPECT_EQ(closing, 0.0f);
    EXPECT_FLOAT_EQ(TimeToClosestApproach({0, 0, 0}, {10, 0, 0}, {100, 0, 0}, {-10, 0, 0}, &closing), 5.0f);
    EXPECT_FLOAT_EQ(closing, 20.0f);
    EXPECT_FLOAT_EQ(TimeToClosestApproach({0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, &closing), -1.0f)
        << "moving apart: the closest was in the past";
}

class HolePunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        nav.SetNavType(WRoadNav::kTypeTraffic);
        nav.SetVehicle(&me);
        nav.fForwardVector = {1, 0, 0};
        me.body.position = {1, 0, 0};  // between the first two cookies
        me.body.velocity = {10, 0, 0};
        Straight(cookies, kCount, 0.0f);
    }
    static constexpr int kCount = 20;
    // Declared before nav, which is given its address, so it is destroyed after nav.
    Driver me;
    WRoadNav nav;
    NavCookie cookies[kCount];
};

TEST_F(HolePunch, ATrafficDriverIsCutRoundTheCarAheadAndRemembersIt)
{
    Other ahead({16, 0, 0});
    me.avoidables.push_back(&ahead.avoidable);
    nav.HolePunchAvoidables(cookies, kCount, 0.0f, 0.0f, false);
    EXPECT_TRUE(nav.bAvoidableAhead);
    EXPECT_EQ(nav.fAvoidableAheadPosition.x, 16.0f);
    EXPECT_FLOAT_EQ(nav.fAvoidableAheadExtent, 3.7f);
    EXPECT_FALSE(nav.bAvoidableAheadCrashed);
    int cut = 0;
    for (int i = 0; i < kCount; ++i) {
        if (!(cookies[i].Flags & 1u)) continue;
        ++cut;
        // Passed on the right: what is left lies right of the car (toward -z).
        EXPECT_LT(cookies[i].Left.y, -2.0f) << i;
        EXPECT_NEAR(cookies[i].Centre.z, 0.5f * (cookies[i].Left.y + cookies[i].Right.y), 1e-5f);
    }
    // Without this count, a pass that cut nothing would skip every check in the loop and still
    // succeed.
    EXPECT_GT(cut, 2);
    EXPECT_EQ(cookies[0].Flags, 0u) << "behind the car ahead";
    EXPECT_EQ(cookies[kCount - 1].Flags, 0u) << "beyond its tail";
}

TEST_F(HolePunch, ACarOnAnotherLevelIsIgnoredAndAnEmptyListChangesNothing)
{
    Other above({16, 6, 0});
    me.avoidables.push_back(&above.avoidable);
    // Set beforehand so that the false below proves the pass cleared it.
    nav.bAvoidableAhead = true;
    nav.HolePunchAvoidables(cookies, kCount, 0.0f, 0.0f, false);
    EXPECT_FALSE(nav.bAvoidableAhead) << "a pass with avoidables starts again";
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(cookies[i].Flags, 0u);

    me.avoidables.clear();
    nav.bAvoidableAhead = true;
    nav.HolePunchAvoidables(cookies, kCount, 0.0f, 0.0f, false);
    // With no avoidables the pass leaves even the old flag alone, unlike the pass above.
    EXPECT_TRUE(nav.bAvoidableAhead);
}

}  // namespace
