// A driver's road tracking on the race loop: the current, future and far
// roads, the race distance with its lap wrap and staggered refresh, and the
// world probes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/AIRaceDistance.h"
#include "ai/AIVehicle.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/IdleAIAction.h"
#include "support/RaceCar.h"
#include "support/RaceLoop.h"

namespace {

class RoadTrackingTest : public RaceLoopTest {
protected:
    void SetUp() override
    {
        RaceLoopTest::SetUp();
        mCars = std::make_unique<RaceCar>();
        ASSERT_TRUE(mCars->Loaded());
    }
    void TearDown() override
    {
        RaceCar::DeleteCars();
        mCars.reset();
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
        RaceLoopTest::TearDown();
    }
    AIVehicle* MakeDriver(const UMath::Vector3& at, const UMath::Vector3& heading, DriverClass driver = DRIVER_NONE)
    {
        mCar = mCars->Make(at, heading, driver);
        if (mCar == nullptr) return nullptr;
        mCar->Activate();
        return dynamic_cast<AIVehicle*>(mCar->GetAIVehiclePtr());
    }
    IRigidBody* Body() const { return mCar->GetSimable()->GetRigidBody(); }

    std::unique_ptr<RaceCar> mCars;
    PVehicle* mCar = nullptr;
};

TEST_F(RoadTrackingTest, StandingCarLooksTwoAndNinetyMetresAheadAlongItsNose)
{
    AIVehicle* ai = MakeDriver({60, 0.5f, 18}, {1, 0, 0});
    ASSERT_NE(ai, nullptr);
    Body()->SetLinearVelocity({0, 0, 0.5f});  // too slow to count: the nose decides
    const WRoadNav* current = ai->GetCurrentRoadNav();
    const WRoadNav* future = ai->GetFutureRoadNav();
    ASSERT_TRUE(current->IsValid());
    ASSERT_TRUE(future->IsValid());
    EXPECT_EQ(current->fSegmentInd, 0);
    EXPECT_NEAR(current->fPosition.x, 60.0f, 0.5f);
    EXPECT_EQ(future->fSegmentInd, 0);
    EXPECT_NEAR(future->fPosition.x, 62.0f, 0.5f);
    // 90 m along the road: round the first corner and up the right straight.
    const float up = 90.0f - 20.0f - Seg(1).GetLength();
    EXPECT_NEAR(ai->GetFarFuturePosition().z, 40.0f + up, 1.0f);
    EXPECT_NEAR(ai->GetFarFuturePosition().x, 100.0f, 2.0f);
    EXPECT_GT(ai->GetFarFutureDirection().z, 0.99f);
    EXPECT_EQ(ai->GetCurrentRoad(), &WRoadNetwork::fRoads[0]);

    // Away from every road the last roads stay as they were.
    const UMath::Vector3 far = ai->GetFarFuturePosition();
    Body()->SetPosition({60, 0.5f, 60});
    EXPECT_EQ(ai->GetCurrentRoadNav()->fSegmentInd, 0);
    EXPECT_NEAR(ai->GetFutureRoadNav()->fPosition.x, 62.0f, 0.5f);
    EXPECT_NEAR(ai->GetFarFuturePosition().z, far.z, 1e-4f);
}

TEST_F(RoadTrackingTest, RaceDistanceRunsUpToTheLapLengthOnTheStartLineSegmentAndOnFromZero)
{
    // Node distances measured from the start line in the middle of segment 0.
    for (int s = 0; s < RaceLoop::kNumSegments; ++s) Seg(s).fFlags |= kSegRaceForward;
    GRaceStatus::Init();
    GRaceStatus& race = GRaceStatus::Get();
    const float lap = LapLength();
    for (int node = 0; node < RaceLoop::kNumSegments; ++node)
        race.SetNodeRaceDistance(static_cast<unsigned short>(node), std::fmod(NodeRaceDistance(node) - 20.0f + lap, lap));
    // The first lap is 50 m longer (its grid stands short of the line): the
    // nodes count from the line on every lap, and so does the segment across it.
    race.fSubsequentLapLength = lap;
    race.fFirstLapLength = lap + 50.0f;
    race.mStartLineSegmentIndex = race.mFinishLineSegmentIndex = 0;

    struct Case {
        float x, expected;
    } cases[] = {{50.0f, lap - 10.0f}, {59.0f, lap - 1.0f}, {61.0f, 1.0f}, {70.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        AIVehicle* ai = MakeDriver({c.x, 0.5f, 18}, {1, 0, 0});
        ASSERT_NE(ai, nullptr);
        float d = -1.0f;
        EXPECT_FALSE(ai->GetVehicleRaceDistance(d, 0)) << "no distance before the first refresh";
        ai->UpdateRaceDistanceRoadNav(0.1f);
        for (int onLap = 0; onLap < 2; ++onLap) {
            ASSERT_TRUE(ai->GetVehicleRaceDistance(d, onLap));
            EXPECT_NEAR(d, c.expected, 0.3f) << "lap " << onLap;
        }
        RaceCar::DeleteCars();
    }
    // Further round the loop the distance grows with the nodes'.
    AIVehicle* ai = MakeDriver({102, 0.5f, 60}, {0, 0, 1});
    ASSERT_NE(ai, nullptr);
    ai->UpdateRaceDistanceRoadNav(0.1f);
    float d = 0.0f;
    ASSERT_TRUE(ai->GetVehicleRaceDistance(d, 1));
    EXPECT_NEAR(d, 20.0f + Seg(1).GetLength() + 20.0f, 0.5f);
}

// The road from the car to the navigator along the trail, in metres.
float TrailLength(const WRoadNav& nav, const UMath::Vector3& car)
{
    const WRoadNav::Trail& trail = *nav.pCookieTrail;
    float length = std::hypot(trail.NthOldest(0).Centre.x - car.x, trail.NthOldest(0).Centre.z - car.z);
    for (int i = 1; i < trail.Count(); ++i) length += trail.NthOldest(i).Length;
    return length;
}

TEST_F(RoadTrackingTest, DriveToNavigatorIsKeptSeventyMetresOfRoadAheadEitherWayRound)
{
    // With the race filter on a loop that is no race route, the navigator
    // heads to each segment's first node: round the loop the other way.
    struct Case {
        bool raceFilter;
        int segment;
        float x, z;  // where the navigator ends, 70 m of road from the car
    } cases[] = {
        {false, 2, 100.0f, 40.0f + 70.0f - 30.0f - 31.4f},
        {true, 6, 20.0f, 40.0f + 70.0f - 10.0f - 31.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raceFilter);
        AIVehicle* ai = MakeDriver({50, 0.5f, 18}, {1, 0, 0});
        ASSERT_NE(ai, nullptr);
        WRoadNav* nav = ai->GetDriveToNav();
        nav->SetCookieTrail(true);
        nav->bRaceFilter = c.raceFilter;
        ASSERT_TRUE(ai->ResetDriveToNav(SELECT_VALID_LANE));
        nav->SetNavType(WRoadNav::kTypeDirection);
        AIActionParams params{mCar->GetSimable()};
        IdleAIAction action(&params, 0.0f);
        action.UpdateNavPos(0);
        EXPECT_GT(nav->pCookieTrail->Count(), 20) << "a cookie every 3 m";
        EXPECT_EQ(nav->fSegmentInd, c.segment);
        EXPECT_NEAR(nav->fPosition.x, c.x, 1.0f);
        EXPECT_NEAR(nav->fPosition.z, c.z, 3.0f);
        EXPECT_NEAR(TrailLength(*nav, {50, 0.5f, 18}), 70.0f, 3.5f);
        // Asked again with the car where it was, the navigator stays.
        action.UpdateNavPos(0);
        EXPECT_NEAR(nav->fPosition.z, c.z, 3.0f);
        RaceCar::DeleteCars();
    }
}

TEST(RaceDistanceAlongSegment, CrossingTheStartLineWrapsAtTheLapLengthAndASegmentBackBehindItDoesNot)
{
    struct Case {
        float dA, dB, t, lap, expected;
    } cases[] = {
        {10.0f, 30.0f, 0.5f, 100.0f, 20.0f},   // an ordinary segment
        {90.0f, 10.0f, 0.25f, 100.0f, 95.0f},  // before the line: towards the lap length
        {90.0f, 10.0f, 0.5f, 100.0f, 0.0f},    // on the line
        {90.0f, 10.0f, 0.75f, 100.0f, 5.0f},   // after it: on from 0
        {80.0f, 0.0f, 1.0f, 100.0f, 0.0f},     // node B on the line
        {100.0f, 0.0f, 0.5f, 100.0f, 100.0f},  // a crossing of no length stays at its start
        // A sprint's start segment, from 100 m up the road back to a node
        // 100 m behind the line: no crossing, the car on it where it stands.
        {100.0f, -100.0f, 0.5f, 650.0f, 0.0f},
        {100.0f, -100.0f, 0.25f, 650.0f, 50.0f},
        {100.0f, -100.0f, 1.0f, 650.0f, -100.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AI::RaceDistanceAlongSegment(c.dA, c.dB, c.t, c.lap), c.expected, 1e-3f)
            << c.dA << " " << c.dB << " " << c.t;
}

TEST(RaceDistanceRefresh, RacersRefreshOnSuccessiveStepsAfterTheirInterval)
{
    constexpr int kRacers = 8;
    float timer[kRacers] = {};
    int counter[kRacers] = {};
    int refreshed[kRacers][2];
    int seen[kRacers] = {};
    for (int step = 0; step < 40; ++step)
        for (int i = 0; i < kRacers; ++i)
            if (AI::RaceDistanceRefreshDue(timer[i], counter[i], 0.1f, i, 0.25f) && seen[i] < 2)
                refreshed[i][seen[i]++] = step;
    for (int i = 0; i < kRacers; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(seen[i], 2);
        EXPECT_EQ(refreshed[i][0], i) << "one racer per step from the start";
        // Three steps to reach 0.25 s, then i steps more.
        EXPECT_EQ(refreshed[i][1] - refreshed[i][0], 3 + i + 1);
    }
    // A racer whose index dropped below its count is refreshed at once.
    float t = 0.0f;
    int c = 5;
    EXPECT_TRUE(AI::RaceDistanceRefreshDue(t, c, 0.1f, 2, 0.25f));
    EXPECT_EQ(c, -1);
}

TEST_F(RoadTrackingTest, WorldProbesBlockFarPointsAndSeeOverFlatGround)
{
    AIVehicle* ai = MakeDriver({60, 0.5f, 18}, {1, 0, 0});
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->WorldCollision({0, 1, 0}, {200.1f, 1, 0}, 0.5f, 0.5f)) << "more than 200 m apart";
    EXPECT_FALSE(ai->WorldCollision({10, 1, 10}, {110, 1, 110}, 0.5f, 0.5f)) << "open flat ground";
    EXPECT_FALSE(ai->HasWorldCollision({100, 0.5f, 60}));
    UMath::Vector3 left{1, 1, 1}, right{1, 1, 1};
    EXPECT_FALSE(ai->GetWorldAvoidanceInfo(0.0f, left, right));
    EXPECT_EQ(left.x, 0.0f);
    EXPECT_EQ(right.x, 0.0f);
    // A line through the ground is blocked unless the hit lies near its end.
    EXPECT_TRUE(ai->WorldCollision({60, 1, 18}, {60, -5, 30}, 0.0f, 0.5f));
    EXPECT_FALSE(ai->WorldCollision({60, 1, 18}, {60, -0.2f, 19.4f}, 0.0f, 9.0f));
}

}  // namespace
