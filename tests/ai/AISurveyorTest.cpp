// The traffic surveyors on the race loop: markers near where a traffic
// centre will be, the road walk ahead of a centre, and the clearances a
// random place keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TrafficTestSupport.h"
#include "ai/AISurveyor.h"
#include "core/random/bRandom.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTrafficMarker.h"
#include "support/GameplayFakes.h"
#include "support/RaceLoop.h"
#include "support/SimHost.h"

namespace {

using V3 = UMath::Vector3;

class SurveyorTest : public RaceLoopTest {
protected:
    void SetUp() override
    {
        RaceLoopTest::SetUp();
        SimHost::SetExists(true);
        mWorld = std::make_unique<Traffic::World>();
        // Places are sought within 40 m either side of this distance, so 60 gives 20 m to 100 m,
        // which the small loop can offer. TearDown puts back 160, as the value is global.
        g_fSpawnDist = 60.0f;
    }
    void TearDown() override
    {
        g_fSpawnDist = 160.0f;
        // Taken down in the reverse of SetUp: the traffic world goes while the simulation still
        // counts as existing.
        mWorld.reset();
        SimHost::SetExists(false);
        RaceLoopTest::TearDown();
    }

    // A centre on the bottom straight heading along it (+x).
    static void OnBottomStraight(GameplayFakes::TrafficCenter& centre)
    {
        centre.mBasis.v0 = {0, 0, -1, 0};
        centre.mBasis.v2 = {1, 0, 0, 0};
        // v3 is the position and v2 the heading. The point lies on the road line z = 20, 5 m past
        // the start of the straight at x = 40.
        centre.mBasis.v3 = {45, 0, 20, 1};
    }
    static float Horizontal(const V3& a, const V3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::unique_ptr<Traffic::World> mWorld;
};

TEST_F(SurveyorTest, WithoutATrafficCentreEverySearchFails)
{
    GameplayFakes::TrafficCenter lost;
    lost.mFollowing = false;
    GTrafficMarker marker(0x505);
    marker.mTrafficPattern = Traffic::World::Key("near");
    GTrafficMarker* markers[] = {&marker};
    AugementedRandomSurveyor surveyor;
    // A usable marker is supplied, so the failure below can only come from the missing centre.
    surveyor.SetMarkers(markers, 1);
    surveyor.ForceFindLocation();
    EXPECT_FALSE(surveyor.IsValid()) << "a centre that follows nothing is no centre";
    RandomSurveyor random;
    EXPECT_FALSE(random.FindLocation());
    V3 where;
    EXPECT_FALSE(surveyor.GetLocation(where));
}

// Markers all stand at the origin (the tests' markers have no placement),
// so they score alike and the first counted wins.
TEST_F(SurveyorTest, MarkersDisabledForThePlayersAreNeverChosen)
{
    struct Case {
        const char* what;
        V3 centre;
        bool firstEnabled, secondEnabled;
        // The value is compared with GetSpawnerIndex as well. For no choice that is 2, the number
        // of markers given, so an index is usable only after IsValid.
        unsigned int chosen;  // 2: none
    } cases[] = {
        {"both enabled: the first", {10, 0, 0}, true, true, 0},
        {"the first disabled: the second", {10, 0, 0}, false, true, 1},
        {"both disabled: none", {10, 0, 0}, false, false, 2},
        {"out of spawn range, within the far range", {100, 0, -60}, false, true, 1},
    };
    // With the random search unable to succeed, a valid result below has to come from a marker.
    // The last case puts the centre hypot(100, 60), about 117 m, from the markers; the others put
    // it 10 m away.
    g_fSpawnDist = 160.0f;  // the loop is too small for a random place this far out
    for (const Case& c : cases) {
        GameplayFakes::TrafficCenter centre;
        centre.mBasis.v3 = {c.centre.x, c.centre.y, c.centre.z, 1};
        GTrafficMarker first(0x505), second(0x506);
        for (GTrafficMarker* m : {&first, &second}) m->mTrafficPattern = Traffic::World::Key("near");
        // The two markers are switched off with different arguments, 0 and 3, and either one must
        // be enough to rule a marker out.
        if (!c.firstEnabled) first.ToggleEnabled(0);
        if (!c.secondEnabled) second.ToggleEnabled(3);
        GTrafficMarker* markers[] = {&first, &second};
        AugementedRandomSurveyor surveyor;
        surveyor.SetMarkers(markers, 2);
        surveyor.ForceFindLocation();
        EXPECT_EQ(surveyor.IsValid(), c.chosen != 2) << c.what;
        EXPECT_EQ(surveyor.GetSpawnerIndex(), c.chosen) << c.what;
        if (c.chosen == 2) continue;
        EXPECT_EQ(surveyor.GetTrafficPattern(), Traffic::World::Key("near")) << c.what;
        // The chosen marker's clock is the spawn clock.
        GTrafficMarker& chosen = c.chosen == 0 ? first : second;
        // The time is advanced through the surveyor and read back from the marker, so the two must
        // share one clock.
        surveyor.UpdateSpawnTimes(1.5f);
        EXPECT_FLOAT_EQ(surveyor.GetSpawnTime(), chosen.GetTimeSinceSpawn()) << c.what;
        // Writing goes through to the marker as well, so the time since the last spawn stays with
        // the marker and not with the surveyor.
        surveyor.SetSpawnTime(0.0f);
        EXPECT_EQ(chosen.GetTimeSinceSpawn(), 0.0f) << c.what;
        // Reporting success uses up the location, and another search is needed before the surveyor
        // is valid again.
        surveyor.SetLocationSuccess(true);
        EXPECT_FALSE(surveyor.IsValid()) << "a place is used once";
    }
}

TEST_F(SurveyorTest, ARandomPlaceKeepsOutOfEveryCentresSight)
{
    struct Case {
        float spawnDist;
        bool found;
    } cases[] = {
        {160.0f, false},  // every place on the loop is within 120 m of the centre
        {60.0f, true},
    };
    for (const Case& c : cases) {
        GameplayFakes::TrafficCenter centre;
        OnBottomStraight(centre);
        g_fSpawnDist = c.spawnDist;
        RandomSurveyor surveyor;
        EXPECT_EQ(surveyor.FindLocation(), c.found) << c.spawnDist;
        // The limits are read after the search and follow the spawn distance: 160 gives 120 to
        // 200, and 60 gives 20 to 100.
        EXPECT_EQ(TrafficMinSpawnDistance, c.spawnDist - 40.0f);
        EXPECT_EQ(TrafficMaxSpawnDistance, c.spawnDist + 40.0f);
        V3 where;
        ASSERT_EQ(surveyor.GetLocation(where), c.found);
        if (c.found) {
            // Measured on the ground plane from the centre's position, so the height of the road
            // plays no part.
            EXPECT_GE(Horizontal(where, {45, 0, 20}), TrafficMinSpawnDistance);
            WRoadNav nav;
            // The navigator and the plain location must describe the same place, since a caller
            // may ask for either.
            ASSERT_TRUE(surveyor.GetLocationNav(nav));
            EXPECT_TRUE(nav.IsValid());
            EXPECT_FLOAT_EQ(nav.fPosition.x, where.x);
        }
    }
}

// The same draw each time gives the same place; a car stands beside it.
TEST_F(SurveyorTest, ARandomPlaceKeepsClearOfCarsAndMoreOfTrailers)
{
    // The distances bracket each limit: roaming, a car's lies between 45 m and 55 m and a
    // trailer's between 55 m and 65 m; racing, between 8 m and 12 m and between 18 m and 22 m. At
    // 55 m a car passes where a trailer does not.
    struct Case {
        const char* what;
        PlayMode mode;
        bool trailer;
        float distance;
        bool found;
    } cases[] = {
        {"roaming: car at 45 m", kPlayMode_Roaming, false, 45.0f, false},
        {"roaming: car at 55 m", kPlayMode_Roaming, false, 55.0f, true},
        {"roaming: trailer at 55 m", kPlayMode_Roaming, true, 55.0f, false},
        {"roaming: trailer at 65 m", kPlayMode_Roaming, true, 65.0f, true},
        {"racing: car at 8 m", kPlayMode_Racing, false, 8.0f, false},
        {"racing: car at 12 m", kPlayMode_Racing, false, 12.0f, true},
        {"racing: trailer at 18 m", kPlayMode_Racing, true, 18.0f, false},
        {"racing: trailer at 22 m", kPlayMode_Racing, true, 22.0f, true},
    };
    GameplayFakes::TrafficCenter centre;
    OnBottomStraight(centre);
    const unsigned int seed = 0x1234u;
    // The probe runs with no cars about and shows which place this seed leads to. The cases then
    // put their cars relative to that place.
    bDefaultSeed = seed;
    RandomSurveyor probe;
    ASSERT_TRUE(probe.FindLocation());
    V3 place;
    ASSERT_TRUE(probe.GetLocation(place));
    for (const Case& c : cases) {
        Traffic::RaceStatus status(c.mode);
        // Beside the place, towards the middle of the loop.
        const V3 at{place.x - c.distance * 0.6f, 0.0f, place.z - c.distance * 0.8f};
        // The offsets 0.6 and 0.8 form a unit vector, so the car is exactly the case's distance
        // away: 45 m becomes 27 m along x and 36 m along z.
        Traffic::Car car("boxcar", at, true, c.trailer ? VehicleClass::TRAILER : VehicleClass::CAR);
        Traffic::Car parked("boxcar", place, false);
        RandomSurveyor surveyor;
        // Set last, just before the search, so that random numbers drawn while the cars were made
        // cannot change the place.
        bDefaultSeed = seed;
        EXPECT_EQ(surveyor.FindLocation(), c.found) << c.what << " (an inactive car on the spot never counts)";
        V3 where;
        if (surveyor.GetLocation(where)) {
            // A place that passes must be the probe's own. Otherwise the search could have moved
            // elsewhere, and the clearance would have been tested against the wrong spot.
            EXPECT_FLOAT_EQ(Horizontal(where, place), 0.0f) << c.what;
        }
    }
}

TEST_F(SurveyorTest, TheWalkGoesOnPastRoadThatMayNotSpawnTraffic)
{
    EXPECT_FALSE(RandomSurveyor::CanSegmentSpawnTraffic(nullptr));
    // Checked before any flag is set, so the refusals below are due to the flags alone.
    for (int s = 0; s < RaceLoop::kNumSegments; ++s) EXPECT_TRUE(RandomSurveyor::CanSegmentSpawnTraffic(&Seg(s)));
    // Only the curve the walk would stop on, and the straight after it, bar traffic.
    Seg(3).fFlags |= kSegNoTraffic;
    // A different flag from the one on segment 3: either of them is enough to bar a segment.
    Seg(4).fFlags |= kSegDecision;
    EXPECT_FALSE(RandomSurveyor::CanSegmentSpawnTraffic(&Seg(3)));
    EXPECT_FALSE(RandomSurveyor::CanSegmentSpawnTraffic(&Seg(4)));
    GameplayFakes::TrafficCenter centre;
    OnBottomStraight(centre);
    // The place depends on a random draw, so several seeds are tried, and each must end on the
    // same segment.
    for (unsigned int seed : {1u, 2u, 3u}) {
        bDefaultSeed = seed;
        RandomSurveyor surveyor;
        ASSERT_TRUE(surveyor.FindLocation()) << seed;
        WRoadNav nav;
        ASSERT_TRUE(surveyor.GetLocationNav(nav));
        EXPECT_EQ(nav.fSegmentInd, 5) << "past the barred segments, onto the next that may spawn";
    }
}

}  // namespace
