// The traffic driver on the race loop: its start on the road, the cruise
// speeds by lane count, speeds fixed by message, the gentle pull-away, the
// stop behind an obstacle, and the accidents it reacts to or ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "ai/AIActionTraffic.h"
#include "ai/AIGoal.h"
#include "ai/AITarget.h"
#include "ai/AIVehicleTraffic.h"
#include "core/random/bRandom.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "sim/SimInternal.h"
#include "sim/SimSystem.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/RaceCar.h"
#include "support/RaceLoop.h"
#include "support/ThrowingAsserts.h"

namespace {

constexpr float kDt = 0.1f;
constexpr float kLookAhead = 15.0f;
constexpr float kMph = 0.44703f;

// The bottom straight, in the lane heading +x, and the middle of the first bend.
constexpr UMath::Vector3 kStraight{50.0f, 0.5f, 18.0f};
constexpr UMath::Vector3 kEast{1.0f, 0.0f, 0.0f};
constexpr UMath::Vector3 kBend{92.7f, 0.5f, 27.3f};
constexpr UMath::Vector3 kNorthEast{0.7071f, 0.0f, 0.7071f};

// The traffic action as it runs for a police car on patrol.
struct CopTrafficAction : AIActionTraffic {
    explicit CopTrafficAction(AIActionParams* params) : AIActionTraffic(params) { mIsCop = true; }
};

class TrafficDriverTest : public RaceLoopTest {
protected:
    void SetUp() override
    {
        RaceLoopTest::SetUp();
        mCars = std::make_unique<RaceCar>();
        ASSERT_TRUE(mCars->Loaded());
        UseTheGameAction();
        SetCamera(kStraight);
    }
    void TearDown() override
    {
        RaceCar::DeleteCars();
        SetCamera({0.0f, 0.0f, 0.0f}, 0.0f);
        mCars.reset();
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
        RaceLoopTest::TearDown();
    }

    // Other tests of this program stand in for the traffic action; the
    // game's own is registered again, so it is the newest once more.
    static void UseTheGameAction()
    {
        for (auto* p = AIAction::Prototype::mHead(); p != nullptr; p = p->mTail) {
            if (p->mSignature != UCrc32("AIActionTraffic")) continue;
            if (p->mConstructor == AIActionTraffic::Construct) return;
            break;
        }
        new AIAction::Prototype(UCrc32("AIActionTraffic"), AIActionTraffic::Construct);  // lives for the run
    }

    // Every player camera at one place (w 0: no camera at all).
    static void SetCamera(const UMath::Vector3& at, float w = 1.0f)
    {
        SimSystem* sim = Sim::Internal::mSystem;
        ASSERT_NE(sim, nullptr);
        for (UMath::Vector4& camera : sim->mCameras) camera = {at.x, at.y, at.z, w};
    }

    // Loads the loop again with one profile of `zones` lanes, the first
    // `traffic` of them traffic lanes and the others of another kind.
    void LoadProfile(int zones, int traffic)
    {
        RaceCar::DeleteCars();
        RoadNetworkWriter::Profile profile;
        profile.middleZone = zones / 2;
        for (int z = 0; z < zones; ++z) profile.lanes.push_back({z < traffic ? 1 : 2, 3.5f, 1.75f});
        mLoop.roads.roads.profiles = {profile};
        WRoadNetwork::Shutdown();
        mMemory.Unload();
        mMemory.Load(mLoop.Write());
        WRoadNetwork::Init();
    }

    // A car placed on a traffic lane the way the traffic manager places it.
    PVehicle* MakeOnLane(const UMath::Vector3& at, const UMath::Vector3& heading, DriverClass driver)
    {
        PVehicle* car = mCars->Make(at, heading, driver);
        if (car == nullptr || car->GetAIVehiclePtr() == nullptr) return nullptr;
        car->Activate();
        WRoadNav spawn;
        spawn.SetNavType(WRoadNav::kTypeTraffic);
        spawn.SetLaneType(WRoadNav::kLaneTraffic);
        spawn.InitAtPoint(at, heading, false, 1.0f, 0, 0, 32.0f);
        EXPECT_TRUE(car->GetAIVehiclePtr()->ResetVehicleToRoadNav(&spawn));
        return car;
    }
    // A traffic car so placed, not started yet.
    AIVehicleTraffic* Place(const UMath::Vector3& at, const UMath::Vector3& heading)
    {
        PVehicle* car = MakeOnLane(at, heading, DRIVER_TRAFFIC);
        return car != nullptr ? dynamic_cast<AIVehicleTraffic*>(car->GetAIVehiclePtr()) : nullptr;
    }
    // The car placed and started at `speed`; its running traffic action.
    AIActionTraffic* Start(const UMath::Vector3& at, const UMath::Vector3& heading, float speed)
    {
        mDriver = Place(at, heading);
        if (mDriver == nullptr) return nullptr;
        mDriver->StartDriving(speed, kLookAhead);
        return RunningAction(*mDriver);
    }
    static AIActionTraffic* RunningAction(const AIVehicleTraffic& driver)
    {
        const AIGoal* goal = driver.GetGoal();
        return goal != nullptr ? dynamic_cast<AIActionTraffic*>(goal->GetCurrentAction()) : nullptr;
    }
    void Think(int steps, float dt = kDt)
    {
        for (int i = 0; i < steps; ++i) mDriver->Update(dt);
    }
    IRigidBody& Body() const { return *mDriver->GetSimable()->GetRigidBody(); }
    WRoadNav& Nav() const { return *mDriver->GetDriveToNav(); }

    void SendSpeeds(float streetMph, float highwayMph, unsigned int fix, unsigned int id)
    {
        MSetTrafficSpeed message(streetMph, highwayMph, fix);
        message.mID = id;
        message.Send(EventSys::Hash32("AIAction"));
    }
    void SendSpeeds(float streetMph, float highwayMph, unsigned int fix)
    {
        SendSpeeds(streetMph, highwayMph, fix, mDriver->GetSimable()->GetWorldID());
    }

    // An obstacle `gap` metres clear of the car's body, straight ahead.
    void ObstacleAhead(float gap, bool crashed)
    {
        WRoadNav& nav = Nav();
        const UMath::Vector3& at = Body().GetPosition();
        constexpr float kExtent = 2.0f;
        const float centre = gap + kExtent + Body().GetRadius();
        nav.bAvoidableAhead = true;
        nav.bAvoidableAheadCrashed = crashed;
        nav.fAvoidableAheadExtent = kExtent;
        nav.fAvoidableAheadPosition = {at.x + centre, at.y, at.z};
    }

    // A collision of this car with `other` at `where`.
    void Collide(AIActionTraffic& action, ISimable* other, const UMath::Vector3& where,
                 Sim::Collision::Info::CollisionType type = Sim::Collision::Info::OBJECT)
    {
        Sim::Collision::Info info;
        info.type = type;
        info.position = where;
        info.objA = mDriver->GetSimable()->GetInstanceHandle();
        info.objB = other != nullptr ? other->GetInstanceHandle() : nullptr;
        action.OnCollision(info);
    }

    std::unique_ptr<RaceCar> mCars;
    AIVehicleTraffic* mDriver = nullptr;
};

TEST_F(TrafficDriverTest, StartingPutsTheCarOnTheSimpleTrafficGoalWithItsSpeedAndAnAim)
{
    AIVehicleTraffic* driver = Place(kStraight, kEast);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->IsCurrentGoal(UCrc32("AIGoalNone"))) << "idle until placed";
    EXPECT_EQ(driver->GetSpawnerID(), 0u);
    driver->SetSpawnerID(7);
    EXPECT_EQ(driver->GetSpawnerID(), 7u);

    driver->SetControlBrake(1.0f);
    driver->StartDriving(12.0f, 22.0f);
    EXPECT_TRUE(driver->IsCurrentGoal(UCrc32("AIGoalTrafficSimple")));
    EXPECT_FLOAT_EQ(driver->GetLookAhead(), 22.0f);
    EXPECT_FLOAT_EQ(driver->GetDriveSpeed(), 12.0f);
    EXPECT_NEAR(driver->GetSimable()->GetRigidBody()->GetSpeed(), 12.0f, 1e-3f);
    EXPECT_EQ(driver->GetControlBrake(), 0.0f) << "the controls start clear";
    EXPECT_EQ(driver->GetDriveFlags(), 3u) << "steering, gas and brake";
    // No target: the aim is the drive-to navigator.
    EXPECT_NEAR(driver->GetDriveTarget().x, driver->GetDriveToNav()->fPosition.x, 1e-4f);
    EXPECT_NEAR(driver->GetDriveTarget().z, driver->GetDriveToNav()->fPosition.z, 1e-4f);

    // A valid target wins over the navigator; with neither, 10 m ahead.
    driver->GetTarget()->Aquire({70.0f, 0.5f, 30.0f}, kEast);
    driver->StartDriving(12.0f, 22.0f);
    EXPECT_NEAR(driver->GetDriveTarget().z, 30.0f, 1e-4f);
    driver->GetTarget()->Clear();

    // Far from every road the car has nothing to follow: no action runs, and
    // it aims 10 m ahead.
    PVehicle* lost = mCars->Make({60.0f, 0.5f, 200.0f}, kEast, DRIVER_TRAFFIC);
    ASSERT_NE(lost, nullptr);
    lost->Activate();
    auto* lostDriver = dynamic_cast<AIVehicleTraffic*>(lost->GetAIVehiclePtr());
    ASSERT_NE(lostDriver, nullptr);
    lostDriver->StartDriving(12.0f, 22.0f);
    EXPECT_EQ(RunningAction(*lostDriver), nullptr);
    const UMath::Vector3 at = lost->GetSimable()->GetRigidBody()->GetPosition();
    EXPECT_NEAR(lostDriver->GetDriveTarget().x, at.x + 10.0f, 0.05f);
    EXPECT_NEAR(lostDriver->GetDriveTarget().z, at.z, 0.05f);

    // Each think step turns the headlights on.
    IVehicle* vehicle = driver->GetVehicle();
    vehicle->GlareOff(VehicleFX::LIGHT_HEADLIGHTS);
    driver->Update(kDt);
    EXPECT_TRUE(vehicle->IsGlareOn(VehicleFX::LIGHT_HEADLIGHTS));
}

TEST_F(TrafficDriverTest, DriveToNavigatorFollowsTheTrafficLanesPastTheEndOfItsFirstSegment)
{
    AIActionTraffic* action = Start(kStraight, kEast, 10.0f);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(Nav().fNavType, WRoadNav::kTypeTraffic);
    EXPECT_EQ(Nav().fLaneType, WRoadNav::kLaneTraffic);
    EXPECT_TRUE(Nav().bTrafficFilter);
    // 5 m short of the bend, the navigator 15 m ahead is round the corner.
    const UMath::Vector3 at = Body().GetPosition();
    Body().SetPosition({75.0f, at.y, at.z});
    Think(1);
    EXPECT_EQ(Nav().fSegmentInd, 1);
    EXPECT_EQ(Nav().fDeadEnd, 0);
    EXPECT_GT(Nav().fPosition.x, 80.0f);
    EXPECT_NEAR(mDriver->GetDriveTarget().x, Nav().fPosition.x, 1e-4f);
    EXPECT_NEAR(mDriver->GetDriveTarget().z, Nav().fPosition.z, 1e-4f);

    // Leaving the goal turns the traffic filter off again.
    action->FinishAction(kDt);
    EXPECT_FALSE(Nav().bTrafficFilter);
}

TEST_F(TrafficDriverTest, StartingACarThatIsNotActiveIsAnAssertion)
{
    PVehicle* car = mCars->Make(kStraight, kEast, DRIVER_TRAFFIC);
    ASSERT_NE(car, nullptr);
    auto* driver = dynamic_cast<AIVehicleTraffic*>(car->GetAIVehiclePtr());
    ASSERT_NE(driver, nullptr);
    car->Deactivate();
    EXPECT_NE(FailureOf([&] { driver->StartDriving(10.0f, kLookAhead); }).find("GetVehicle()->IsActive()"),
              std::string::npos);
    EXPECT_TRUE(driver->IsCurrentGoal(UCrc32("AIGoalNone")));
}

TEST_F(TrafficDriverTest, SuccessiveDriversThinkOnStaggeredStepsWrappingAtOne)
{
    struct Case {
        float before, after;
    } cases[] = {{0.0f, 0.08f}, {0.84f, 0.92f}, {0.92f, 0.0f}, {0.96f, 0.0f}};
    for (const Case& c : cases) {
        AIVehicleTraffic::mStagger = c.before;
        ASSERT_NE(mCars->Make(kStraight, kEast, DRIVER_TRAFFIC), nullptr);
        EXPECT_NEAR(AIVehicleTraffic::mStagger, c.after, 1e-5f) << c.before;
        RaceCar::DeleteCars();
    }
    AIVehicleTraffic::mStagger = 0.0f;
}

TEST_F(TrafficDriverTest, FreshCarCruisesAtStreetOrHighwaySpeedByItsTrafficLanes)
{
    struct Case {
        const char* what;
        int zones, traffic;
        bool highway;
    } cases[] = {
        {"one lane each way", 2, 2, false},
        {"three traffic lanes", 3, 3, false},
        {"four zones, three for traffic", 4, 3, false},
        {"four traffic lanes", 4, 4, true},
        {"six traffic lanes", 6, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadProfile(c.zones, c.traffic);
        // Each car draws its own speeds: 35 mph less up to 1 m/s, 55 mph less up to 2 m/s.
        bDefaultSeed = 0x5eed0000u + static_cast<unsigned int>(c.zones * 8 + c.traffic);
        unsigned int seed = bDefaultSeed;
        const float street = 15.64605f - 2.0f * bRandom(0.5f, &seed);
        const float highway = 24.58665f - 2.0f * bRandom(1.0f, &seed);
        AIActionTraffic* action = Start(kStraight, kEast, 30.0f);
        ASSERT_NE(action, nullptr);
        EXPECT_FLOAT_EQ(action->GetTargetSpeedDefault(), street);
        EXPECT_FLOAT_EQ(action->GetTargetSpeedHighway(), highway);
        EXPECT_EQ(action->GetState(), TS_CRUISE);
        Think(1);
        EXPECT_EQ(action->GetState(), TS_CRUISE);
        EXPECT_FLOAT_EQ(action->GetDesiredSpeed(), c.highway ? highway : street);
        EXPECT_FLOAT_EQ(mDriver->GetDriveSpeed(), action->GetDesiredSpeed());
        EXPECT_EQ(mDriver->GetDriveFlags(), 3u);
    }
}

TEST_F(TrafficDriverTest, SpeedsFixedByMessageKeepTheCruiseInABendAndBehindAnObstacle)
{
    // In the bend the car corners, unless its speeds are fixed.
    AIActionTraffic* action = Start(kBend, kNorthEast, 30.0f);
    ASSERT_NE(action, nullptr);
    Body().SetMass(10000.0f);  // a loaded truck, to slow in this gentle bend
    Think(1);
    ASSERT_EQ(action->GetState(), TS_CORNER);
    EXPECT_LT(action->GetDesiredSpeed(), action->GetTargetSpeedDefault());
    SendSpeeds(20.0f, 40.0f, 1);
    EXPECT_TRUE(action->IsSpeedFixed());
    EXPECT_FLOAT_EQ(action->GetTargetSpeedDefault(), 20.0f * kMph);
    EXPECT_FLOAT_EQ(action->GetTargetSpeedHighway(), 40.0f * kMph);
    Think(3);
    EXPECT_EQ(action->GetState(), TS_CRUISE);
    EXPECT_FLOAT_EQ(action->GetDesiredSpeed(), 20.0f * kMph);

    // Another car's message passes by.
    SendSpeeds(5.0f, 5.0f, 0, mDriver->GetSimable()->GetWorldID() + 1);
    EXPECT_TRUE(action->IsSpeedFixed());
    EXPECT_FLOAT_EQ(action->GetTargetSpeedDefault(), 20.0f * kMph);

    // Speeds of 0, not fixed: the car stops and stays behind a close obstacle...
    RaceCar::DeleteCars();
    action = Start(kStraight, kEast, 30.0f);
    ASSERT_NE(action, nullptr);
    SendSpeeds(0.0f, 0.0f, 0);
    Think(2);
    ASSERT_EQ(action->GetState(), TS_STOP);
    ObstacleAhead(4.0f, false);
    SendSpeeds(35.0f, 55.0f, 0);
    Think(3);
    EXPECT_EQ(action->GetState(), TS_STOP);
    EXPECT_EQ(action->GetDesiredSpeed(), 0.0f);
    // ...but fixed speeds hold it to the cruise at once.
    SendSpeeds(35.0f, 55.0f, 1);
    Think(1);
    EXPECT_EQ(action->GetState(), TS_CRUISE);
    EXPECT_GT(action->GetDesiredSpeed(), 0.0f);
}

TEST_F(TrafficDriverTest, StoppedCarLeavesOnceTheGapReachesItsStopDistanceOrAfterFiveSecondsBehindAWreck)
{
    struct Case {
        const char* what;
        float gapAtStop;    // gap when the car stops
        float stoppedDist;  // kept from then on
        float gapLater;     // gap afterwards
        bool crashed, racing;
        float wait;         // seconds behind it
        bool leaves;
    } cases[] = {
        {"gap below the kept distance", 4.0f, 7.0f, 6.9f, false, false, 1.0f, false},
        {"gap reaching the kept distance", 4.0f, 7.0f, 7.1f, false, false, 1.0f, true},
        {"far obstacle: at most 15 m kept", 30.0f, 15.0f, 14.9f, false, false, 1.0f, false},
        {"behind a wreck up to 5 s", 4.0f, 7.0f, 4.0f, true, false, 4.8f, false},
        {"behind a wreck over 5 s", 4.0f, 7.0f, 4.0f, true, false, 5.4f, true},
        {"behind a wreck in a running race", 4.0f, 7.0f, 4.0f, true, true, 6.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceCar::DeleteCars();
        if (c.racing) {
            GRaceStatus::Init();
            GRaceStatus::Get().SetActivelyRacing(true);
        }
        AIActionTraffic* action = Start(kStraight, kEast, 0.0f);
        ASSERT_NE(action, nullptr);
        ObstacleAhead(c.gapAtStop, false);
        SendSpeeds(0.0f, 0.0f, 0);
        Think(2);
        ASSERT_EQ(action->GetState(), TS_STOP);
        EXPECT_NEAR(action->GetStoppedDist(), c.stoppedDist, 0.05f);
        SendSpeeds(35.0f, 55.0f, 0);
        ObstacleAhead(c.gapLater, c.crashed);
        const int steps = static_cast<int>(c.wait / kDt + 0.5f);
        bool left = false;
        for (int i = 0; i < steps && !left; ++i) {
            Think(1);
            if (i == 0) {
                EXPECT_TRUE(mDriver->GetVehicle()->GetCrashed()) << "a stopped car blocks spawning behind it";
            }
            left = action->GetState() != TS_STOP;
        }
        EXPECT_EQ(left, c.leaves);
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
    }
}

TEST_F(TrafficDriverTest, DesiredSpeedGrowsAtMostTwoMetresPerSecondEachSecondExceptForCops)
{
    // Cruising: at most 2 m/s per second above the body's own speed.
    struct Case {
        float bodySpeed;
        float expected;
    } cases[] = {{0.0f, 2.0f * kDt}, {10.0f, 10.0f + 2.0f * kDt}};
    for (const Case& c : cases) {
        RaceCar::DeleteCars();
        AIActionTraffic* action = Start(kStraight, kEast, c.bodySpeed);
        ASSERT_NE(action, nullptr);
        Think(5);
        EXPECT_NEAR(action->GetDesiredSpeed(), c.expected, 1e-4f) << c.bodySpeed;
    }

    // Pulling away from a stop: 2 m/s per second from the last desired speed,
    // whatever the body does, until that passes 3 m/s.
    RaceCar::DeleteCars();
    AIActionTraffic* action = Start(kStraight, kEast, 0.0f);
    ASSERT_NE(action, nullptr);
    SendSpeeds(0.0f, 0.0f, 0);
    Think(2);
    ASSERT_EQ(action->GetState(), TS_STOP);
    SendSpeeds(35.0f, 55.0f, 0);
    Body().SetLinearVelocity({12.0f, 0.0f, 0.0f});
    float previous = 0.0f;
    for (int i = 0; i < 20 && previous < 3.0f; ++i) {
        Think(1, 0.5f);
        EXPECT_NEAR(action->GetDesiredSpeed(), previous + 1.0f, 1e-4f) << i;
        previous = action->GetDesiredSpeed();
    }
    Think(1, 0.5f);
    EXPECT_NEAR(action->GetDesiredSpeed(), 13.0f, 1e-3f) << "launched: the body's speed leads again";

    // A car making room for another takes the limit at once.
    RaceCar::DeleteCars();
    action = Start(kStraight, kEast, 0.0f);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(mDriver->GetNavInfluence()->SetInfluence(-1.0f, 1.0f, 20.0f, false));
    action->Update(kDt);
    EXPECT_FLOAT_EQ(action->GetDesiredSpeed(), action->GetTargetSpeedDefault());
}

TEST_F(TrafficDriverTest, CornerSpeedComesFromGripThatFallsWithMassOrTheCopsFixedGrip)
{
    // Under a 100 mph limit: sqrt(9.8 grip / k), the traffic car's grip being
    // 0.7 / (0.0005 x mass), the cop's 1.6 whatever its mass.
    struct Case {
        bool cop;
        float mass, grip;
    } cases[] = {{false, 1400.0f, 1.0f}, {false, 2800.0f, 0.5f}, {true, 2800.0f, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cop ? "cop " : "traffic ") << c.mass);
        RaceCar::DeleteCars();
        AIActionTraffic* action = Start(kBend, kNorthEast, 30.0f);
        ASSERT_NE(action, nullptr);
        ISimable* car = mDriver->GetSimable();
        // The cop's way through the same bend: its own action on this car.
        AIActionParams params{car};
        std::optional<CopTrafficAction> copAction;
        if (c.cop) {
            action = &copAction.emplace(&params);
            action->BeginAction(kDt);
        }
        car->GetRigidBody()->SetMass(c.mass);
        SendSpeeds(100.0f, 100.0f, 0, car->GetWorldID());
        action->Update(kDt);
        ASSERT_EQ(action->GetState(), TS_CORNER);
        const float expected = std::sqrt(9.8f * c.grip / std::fabs(action->GetCurvature()));
        ASSERT_LT(expected, 100.0f * kMph);
        EXPECT_NEAR(action->GetCornerSpeed(), expected, 1e-3f);
        EXPECT_NEAR(action->GetDesiredSpeed(), expected, 1e-3f);
    }

    // A body without mass would have boundless grip: the limit alone holds it, never NaN.
    RaceCar::DeleteCars();
    AIActionTraffic* action = Start(kBend, kNorthEast, 30.0f);
    ASSERT_NE(action, nullptr);
    Body().SetMass(0.0f);
    Think(1);
    ASSERT_EQ(action->GetState(), TS_CORNER);
    EXPECT_FLOAT_EQ(action->GetCornerSpeed(), action->GetSpeedLimit());
}

TEST_F(TrafficDriverTest, CollisionsStartAnAccidentOnlyNearACameraWithRacersAndNotTooSoon)
{
    AIActionTraffic* action = Start(kStraight, kEast, 10.0f);
    ASSERT_NE(action, nullptr);
    PVehicle* racer = mCars->Make({30.0f, 0.5f, 18.0f}, kEast, DRIVER_RACER);
    PVehicle* nobody = mCars->Make({30.0f, 0.5f, 22.0f}, kEast, DRIVER_NONE);
    ASSERT_NE(racer, nullptr);
    ASSERT_NE(nobody, nullptr);
    const UMath::Vector3 here = Body().GetPosition();

    // Within 2 s of the start nothing counts.
    Collide(*action, racer->GetSimable(), here);
    EXPECT_NE(action->GetState(), TS_ACCIDENT);
    Think(5, 0.5f);

    struct Case {
        const char* what;
        ISimable* other;
        float cameraDistance;
        Sim::Collision::Info::CollisionType type;
    } ignored[] = {
        {"with itself alone", nullptr, 0.0f, Sim::Collision::Info::OBJECT},
        {"with a car nobody drives", nobody->GetSimable(), 0.0f, Sim::Collision::Info::OBJECT},
        {"with the world", racer->GetSimable(), 0.0f, Sim::Collision::Info::WORLD},
        {"80 m from the camera", racer->GetSimable(), 80.01f, Sim::Collision::Info::OBJECT},
    };
    for (const Case& c : ignored) {
        SetCamera({here.x, here.y + c.cameraDistance, here.z});
        Collide(*action, c.other, here, c.type);
        EXPECT_NE(action->GetState(), TS_ACCIDENT) << c.what;
        EXPECT_FALSE(mDriver->IsCrashed()) << c.what;
    }

    SetCamera({here.x, here.y + 79.9f, here.z});
    Collide(*action, racer->GetSimable(), here);
    ASSERT_EQ(action->GetState(), TS_ACCIDENT);
    EXPECT_TRUE(mDriver->IsCrashed());
    const float braking = action->GetAccidentDuration();
    EXPECT_GE(braking, 3.0f);
    EXPECT_LT(braking, 6.0f);

    // While it brakes, a second collision changes nothing.
    Think(1);
    EXPECT_EQ(mDriver->GetControlBrake(), 1.0f);
    EXPECT_EQ(mDriver->GetControlGas(), 0.0f);
    EXPECT_EQ(mDriver->GetDriveFlags(), 1u) << "the driver only steers";
    EXPECT_EQ(action->GetDesiredSpeed(), 0.0f);
    Collide(*action, racer->GetSimable(), here);
    EXPECT_NEAR(action->GetAccidentDuration(), braking - kDt, 1e-4f);

    // Braked to the end and facing along the road: back to the cruise,
    // brakes off; a collision within 2 s is still ignored, one later is not.
    Think(static_cast<int>(braking / kDt) + 2);
    EXPECT_NE(action->GetState(), TS_ACCIDENT);
    EXPECT_EQ(mDriver->GetControlBrake(), 0.0f);
    Think(10);
    ASSERT_NE(action->GetState(), TS_ACCIDENT);
    Collide(*action, racer->GetSimable(), here);
    EXPECT_NE(action->GetState(), TS_ACCIDENT) << "1 s after the accident";
    Think(12);
    Collide(*action, racer->GetSimable(), here);
    EXPECT_EQ(action->GetState(), TS_ACCIDENT) << "over 2 s after the accident";
}

TEST_F(TrafficDriverTest, CarThatCannotFaceAlongTheRoadAfterACrashStaysBraked)
{
    AIActionTraffic* action = Start(kStraight, kEast, 10.0f);
    ASSERT_NE(action, nullptr);
    PVehicle* racer = mCars->Make({30.0f, 0.5f, 18.0f}, kEast, DRIVER_RACER);
    ASSERT_NE(racer, nullptr);
    Think(5, 0.5f);
    Collide(*action, racer->GetSimable(), Body().GetPosition());
    ASSERT_EQ(action->GetState(), TS_ACCIDENT);
    // Spun round: the navigator ahead on the road now lies behind the car.
    UMath::Matrix4 turned = UMath::Matrix4::kIdentity;
    turned.v0 = {-1.0f, 0.0f, 0.0f, 0.0f};
    turned.v2 = {0.0f, 0.0f, -1.0f, 0.0f};
    Body().SetOrientation(turned);
    Think(80);
    EXPECT_EQ(action->GetState(), TS_ACCIDENT);
    EXPECT_EQ(mDriver->GetControlBrake(), 1.0f);
    EXPECT_EQ(action->GetDesiredSpeed(), 0.0f);
}

TEST_F(TrafficDriverTest, CopDrivenByTheTrafficActionTakesTheLimitAtOnceAndIgnoresCollisions)
{
    PVehicle* copCar = MakeOnLane(kStraight, kEast, DRIVER_COP);
    PVehicle* racer = mCars->Make({30.0f, 0.5f, 18.0f}, kEast, DRIVER_RACER);
    ASSERT_NE(copCar, nullptr);
    ASSERT_NE(racer, nullptr);
    AIActionParams params{copCar->GetSimable()};
    AIActionTraffic cop(&params);
    ASSERT_TRUE(cop.CanBeAttempted(kDt));
    cop.BeginAction(kDt);
    cop.Update(kDt);
    EXPECT_EQ(cop.GetState(), TS_CRUISE);
    EXPECT_FLOAT_EQ(cop.GetDesiredSpeed(), cop.GetTargetSpeedDefault()) << "standing, yet no gentle pull-away";

    for (int i = 0; i < 5; ++i) cop.Update(0.5f);
    Sim::Collision::Info info;
    info.type = Sim::Collision::Info::OBJECT;
    info.position = copCar->GetSimable()->GetRigidBody()->GetPosition();
    info.objA = copCar->GetSimable()->GetInstanceHandle();
    info.objB = racer->GetSimable()->GetInstanceHandle();
    cop.OnCollision(info);
    EXPECT_NE(cop.GetState(), TS_ACCIDENT);
}

}  // namespace
