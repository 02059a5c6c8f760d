// The racing action: cornering limits, the point it aims at on the racing
// line, what it may use of its car, the speed it wants, and the data errors
// of a car it cannot race.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "ai/AIActionRace.h"
#include "ai/AITarget.h"
#include "ai/AIVehicleRacecar.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/PVehicle.h"
#include "sim/interfaces/ISimable.h"
#include "sim/InterfaceStubs.h"
#include "sim/interfaces/IEngine.h"
#include "support/CurveTags.h"
#include "support/RaceCar.h"
#include "support/RaceSetup.h"
#include "support/ThrowingAsserts.h"
#include "world/RoadWorld.h"

namespace {

constexpr float kRaceDt = 1.0f / 30.0f;

TEST(RaceSpeedLimit, CorneringLimitsAreTheRootOfTheGripCappedAtTopSpeed)
{
    struct Case {
        const char* what;
        float curvature, grip, slope, maxSpeed, expected;
    } cases[] = {
        {"straight, grip growing with speed", 0.0f, 1.0f, 0.01f, 60.0f, 60.0f},
        {"straight, grip constant: the cap, not 0/0", 0.0f, 1.0f, 0.0f, 60.0f, 60.0f},
        {"straight, grip falling with speed", 0.0f, 1.0f, -0.01f, 60.0f, 60.0f},
        {"straight, no top speed: the floor", 0.0f, 1.0f, 0.01f, 0.0f, 0.1f},
        {"bend, constant grip: sqrt(g grip / k)", 0.02f, 1.0f, 0.0f, 60.0f, 22.1359f},
        {"left-hand bend the same", -0.02f, 1.0f, 0.0f, 60.0f, 22.1359f},
        {"bend, grip growing: k v^2 = g (grip + slope v)", 0.02f, 1.0f, 0.01f, 60.0f, 24.7211f},
        {"gentle bend above top speed: the cap", 0.0001f, 1.0f, 0.0f, 60.0f, 60.0f},
    };
    for (const Case& c : cases) {
        const float v = GetSpeedLimit(c.curvature, c.grip, c.slope, c.maxSpeed);
        EXPECT_FALSE(std::isnan(v)) << c.what;
        EXPECT_NEAR(v, c.expected, 1e-3f) << c.what;
    }
    EXPECT_NEAR(GetSpeedLimitForCurvature(1.0f, 0.02f, 60.0f), 22.1359f, 1e-3f);
    EXPECT_NEAR(GetSpeedLimitForCurvature(1.0f, -0.0001f, 60.0f), 60.0f, 1e-3f);
}

// Three cookies 3 m apart along +x, rising 0.5 m each; the racing line runs
// a quarter of the way from the left edge (z 2) to the right (z -2).
struct LineTrail {
    LineTrail()
    {
        for (int i = 0; i < 3; ++i) {
            NavCookie c{};
            const float x = 3.0f * static_cast<float>(i + 1);
            c.Left = {x, 2.0f};
            c.Right = {x, -2.0f};
            c.LineParam = 0.25f;
            c.Centre = {x, 0.5f * static_cast<float>(i), 0.0f};
            nav.pCookieTrail->AddNew(c);
        }
    }
    WRoadNavWithCookies nav;
};

TEST(RaceLineTarget, TargetIsInterpolatedAlongTheRacingLineOrMissingWhenTheTrailRunsOut)
{
    struct Case {
        const char* what;
        int bestLine;
        float lookAhead;
        bool found;
        UMath::Vector3 expected;
    } cases[] = {
        {"within the first leg, from the car", 0, 2.0f, true, {2.0f, 0.0f, 1.0f}},
        {"into the second leg", 0, 4.0f, true, {4.0f, 1.0f / 6.0f, 1.0f}},
        {"from the best-line cookie on", 1, 4.0f, true, {4.0f, 1.0f / 3.0f, 1.0f}},
        {"past the last cookie", 0, 10.0f, false, {}},
    };
    for (const Case& c : cases) {
        LineTrail trail;
        trail.nav.nBestLineIndex = c.bestLine;
        UMath::Vector3 target{-1.0f, -1.0f, -1.0f};
        ASSERT_EQ(AIActionRaceBase::RacingLineTarget(trail.nav, {0.0f, 0.0f, 1.0f}, c.lookAhead, target), c.found)
            << c.what;
        if (!c.found) continue;
        EXPECT_NEAR(target.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(target.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(target.z, c.expected.z, 1e-4f) << c.what;
    }
}

// The racer's driver with a top speed the test may take away.
class TunableRacer : public AIVehicleRacecar {
public:
    using AIVehicleRacecar::AIVehicleRacecar;
    void SetTopSpeed(float v) { mTopSpeed = v; }
};
Behavior* MakeTunableRacer(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "TunableRacer", 0) TunableRacer(bp);
}
Behavior::Prototype gTunableRacer(UCrc32("TunableRacerUnderTest"), MakeTunableRacer);

// A racer off the world on its own: no race, no players.
class RaceActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mCars.Loaded());
        mCar = mCars.Make({60, 0.5f, 18}, {1, 0, 0}, DRIVER_RACER);
        ASSERT_NE(mCar, nullptr);
        mCar->Activate();
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("TunableRacerUnderTest"));
        mCar->CommitBehaviorOverrides();
        mRacer = dynamic_cast<TunableRacer*>(mCar->GetAIVehiclePtr());
        ASSERT_NE(mRacer, nullptr);
        mParams.mOwner = mCar->GetSimable();
    }
    void TearDown() override
    {
        RaceCar::DeleteCars();
        if (GRaceStatus::Exists()) {
            GRaceStatus::fObj->mRaceParms = nullptr;
            GRaceStatus::Shutdown();
        }
    }

    template <typename T>
    static T& Writable(const T& field)
    {
        return const_cast<T&>(field);
    }

    RaceCar mCars;
    PVehicle* mCar = nullptr;
    TunableRacer* mRacer = nullptr;
    AIActionParams mParams{nullptr};
};

TEST_F(RaceActionTest, WithoutARaceTheCarIsHeldToTheWeakestOfItsOwnAndThePlayersCars)
{
    AIActionRace action(&mParams);
    ASSERT_TRUE(action.CanBeAttempted(kRaceDt));
    const Attrib::Gen::tires tires(mCar->GetVehicleAttributes().tires(0).GetCollection(), 0);
    EXPECT_EQ(action.mPerformanceBias.TopSpeed, 0.0f);
    EXPECT_EQ(action.mPerformanceBias.Handling, 0.0f);
    EXPECT_FLOAT_EQ(action.mStartGrip, std::fmin(tires.GRIP_SCALE().Front, tires.GRIP_SCALE().Rear));
    EXPECT_GE(action.mEndGrip, action.mStartGrip) << "downforce adds grip at speed";
    EXPECT_FLOAT_EQ(action.mTopSpeed, mRacer->GetTopSpeed());
    EXPECT_FLOAT_EQ(action.mPhysicalEndGrip, action.mEndGrip - 0.1f * (action.mEndGrip - action.mStartGrip));
    EXPECT_FLOAT_EQ(action.mCurvatureModifier, 0.015f);
    EXPECT_FALSE(action.IsFinished());
}

// A player's car that reports only its rating; its tuning is the AI car's.
struct RatedPlayer : UCOM::Object, Stubs::StubVehicle {
    RatedPlayer(const Attrib::Gen::pvehicle& tuning, float rating)
        : UCOM::Object(1), StubVehicle(this), mTuning(tuning), mRating(rating, rating, rating)
    {
        AddToList(VEHICLE_PLAYERS);
    }
    const Attrib::Gen::pvehicle& GetVehicleAttributes() const override { return mTuning; }
    bool GetPerformance(Physics::Info::Performance& p) const override
    {
        p = mRating;
        return true;
    }
    const Attrib::Gen::pvehicle& mTuning;
    Physics::Info::Performance mRating;
};

// Career races (not tutorials) hold the car back towards the weakest car
// once the best player rating reaches 0.25; quick races let it use its own.
TEST_F(RaceActionTest, RaceContextAndTheBestPlayerRatingSetHowMuchOfItsCarTheAIUses)
{
    GRaceStatus::Init();
    GRaceParameters parms(0, nullptr);
    GRaceStatus::fObj->mRaceParms = &parms;
    struct Case {
        GRace::Context context;
        float rating, bias;
    } cases[] = {
        {GRace::kRaceContext_Career, 0.25f, 0.0f},
        {GRace::kRaceContext_Career, 0.1f, 0.15f / 0.9f},
        {GRace::kRaceContext_QuickRace, 0.5f, 1.0f},
        {GRace::kRaceContext_QuickRace, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        GRaceStatus::fObj->SetRaceContext(c.context);
        RatedPlayer player(mCar->GetVehicleAttributes(), c.rating);
        AIActionRace action(&mParams);
        EXPECT_NEAR(action.mPerformanceBias.TopSpeed, c.bias, 1e-5f) << c.context << " " << c.rating;
        EXPECT_NEAR(action.mPerformanceBias.Handling, c.bias, 1e-5f) << c.context << " " << c.rating;
        EXPECT_NEAR(action.mPerformanceBias.Acceleration, c.bias, 1e-5f) << c.context << " " << c.rating;
    }
}

// While racing to a valid target the route is searched again unless the
// route's flags forbid it (bit 0 or bit 3).
TEST_F(RaceActionTest, RouteFlagsZeroAndThreeStopThePathSearch)
{
    RaceSetup::Race race;
    race.mHasFinishLine = true;
    race.mFinishPosition = {200.0f, 0.0f, 18.0f};
    GRaceParameters* parms = race.Bind();
    ASSERT_NE(parms, nullptr);
    ASSERT_TRUE(parms->HasFinishLine());
    GRaceStatus::Init();
    GRaceStatus::fObj->mRaceParms = parms;
    const UMath::Vector3 goal{200.0f, 0.5f, 18.0f};
    mRacer->GetTarget()->Aquire(goal, UMath::Vector3{1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(mRacer->GetTarget()->IsValid());
    struct Case {
        unsigned int flags;
        bool searched;
    } cases[] = {{0u, true}, {1u << 0, false}, {1u << 3, false}, {1u << 1, true}};
    for (const Case& c : cases) {
        GRaceStatus::fObj->mRaceRouteFlags = c.flags;
        AIActionRace action(&mParams);
        action.BeginAction(kRaceDt);
        action.Update(kRaceDt);
        EXPECT_EQ(action.mLastFindPosition.x == goal.x, c.searched) << "flags " << c.flags;
        action.FinishAction(kRaceDt);
    }
}

// A pursuer whose navigator lost its road drops its route once it has been
// out more than 3 s since spawning: the navigator is set to drive on along
// the heading. Earlier, or racing rather than pursuing, it is left alone.
TEST_F(RaceActionTest, APursuerWithoutARoadDropsItsRouteAfterItsSpawnGrace)
{
    struct Case {
        bool pursuit;
        float sinceSpawn;
        bool dropped;
    } cases[] = {{true, 3.5f, true}, {true, 3.0f, false}, {false, 10.0f, false}};
    for (const Case& c : cases) {
        AIActionRace action(&mParams);
        action.mIsPursuit = c.pursuit;
        action.mSpawnTimer = c.sinceSpawn;
        WRoadNav* nav = mRacer->GetDriveToNav();
        ASSERT_NE(nav, nullptr);
        nav->fValid = false;
        nav->SetNavType(WRoadNav::kTypeNone);
        nav->mOutOfBounds = 0.0f;
        action.CheckOffPath(kRaceDt);
        EXPECT_EQ(mRacer->GetDriveToNav()->fNavType == WRoadNav::kTypeDirection, c.dropped)
            << "pursuit " << c.pursuit << ", " << c.sinceSpawn << " s since the spawn";
    }
}

// A racer on the test loop: the car on the first straight, heading along it.
class RaceActionOnRoadTest : public RoadWorldTest {
protected:
    void SetUp() override
    {
        RoadWorldTest::SetUp();
        Start(mLoop);
        mCars = std::make_unique<RaceCar>();
        ASSERT_TRUE(mCars->Loaded());
    }
    void TearDown() override
    {
        RaceCar::DeleteCars();
        mCars.reset();
        RoadWorldTest::TearDown();
    }
    TunableRacer* Place(const UMath::Vector3& at)
    {
        PVehicle* car = mCars->Make(at, {1, 0, 0}, DRIVER_RACER);
        if (car == nullptr) return nullptr;
        car->Activate();
        car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("TunableRacerUnderTest"));
        car->CommitBehaviorOverrides();
        return dynamic_cast<TunableRacer*>(car->GetAIVehiclePtr());
    }

    RoadWorld mLoop;
    std::unique_ptr<RaceCar> mCars;
};

// A navigator more than 2 m out of bounds makes the racer look for a road
// off its route from where the car is: when 30 m along that road the car
// would be less out of bounds, the route is dropped and the navigator drives
// on along the heading. A car no better off on the other road keeps it.
TEST_F(RaceActionOnRoadTest, ANavigatorOutOfBoundsIsDroppedForARoadThatKeepsTheCarIn)
{
    struct Case {
        float carZ, navOut;
        bool dropped;
    } cases[] = {{20.0f, 10.0f, true}, {20.0f, 1.9f, false}, {30.0f, 4.0f, false}};
    for (const Case& c : cases) {
        TunableRacer* racer = Place({60.0f, 0.5f, c.carZ});
        ASSERT_NE(racer, nullptr);
        AIActionParams params{racer->GetSimable()};
        AIActionRace action(&params);
        WRoadNav* nav = racer->GetDriveToNav();
        ASSERT_NE(nav, nullptr);
        nav->InitAtSegment(4, 0, 0.5f);
        ASSERT_TRUE(nav->fValid);
        nav->SetNavType(WRoadNav::kTypeNone);
        nav->mOutOfBounds = c.navOut;
        action.CheckOffPath(kRaceDt);
        EXPECT_EQ(racer->GetDriveToNav()->fNavType == WRoadNav::kTypeDirection, c.dropped)
            << "car at z " << c.carZ << ", navigator " << c.navOut << " m out";
        RaceCar::DeleteCars();
    }
}

// A pursuer going faster than 40 km/h whose motion points more than a
// little away from its aim (cosine below -0.3) turns round: it asks for no
// speed. Slower, or racing, it drives on. The car's speed reads forward while
// it moves at an angle to its aim ahead.
TEST_F(RaceActionTest, AFastPursuerMovingAwayFromItsAimStopsToTurnRound)
{
    struct Case {
        bool pursuit;
        float speed, cosine;
        bool stopped;
    } cases[] = {{true, 12.0f, -1.0f, true},  {true, 11.0f, -1.0f, false}, {false, 20.0f, -1.0f, false},
                 {true, 20.0f, -0.4f, true},  {true, 20.0f, -0.2f, false}};
    for (const Case& c : cases) {
        AIActionRace action(&mParams);
        action.bIsPursuitMode = c.pursuit;
        action.BeginAction(kRaceDt);
        mCar->SetSpeed(c.speed);
        ASSERT_FLOAT_EQ(mCar->GetSpeed(), c.speed);
        const float side = std::sqrt(1.0f - c.cosine * c.cosine);
        mCar->GetSimable()->GetRigidBody()->SetLinearVelocity({c.cosine * c.speed, 0.0f, side * c.speed});
        action.Update(kRaceDt);
        EXPECT_EQ(mRacer->GetDriveSpeed() == 0.0f, c.stopped)
            << (c.pursuit ? "pursuit" : "race") << " at " << c.speed << " m/s, cosine " << c.cosine;
        action.FinishAction(kRaceDt);
    }
}

// On a straight, aiming straight ahead: the limit is the top speed, scaled
// by skill and the multiplier except at skill 0.
TEST_F(RaceActionTest, SkillZeroKeepsTheUnscaledLimitOtherSkillsScaleIt)
{
    AIActionRace action(&mParams);
    mRacer->SetDriveTarget({100.0f, 0.5f, 18.0f});
    const float top = action.mTopSpeed;
    ASSERT_GT(top, 0.0f);
    struct Case {
        float skill, multiplier, expected;
    } cases[] = {
        {0.0f, 0.5f, top},
        {1.0f, 0.5f, 0.5f * top},
        {0.5f, 1.0f, 0.8f * top},
    };
    for (const Case& c : cases) {
        action.mTopSpeedMultiplierAttribute = c.multiplier;
        EXPECT_NEAR(action.GetPotentialSpeedForSkill(c.skill), c.expected, 1e-3f) << "skill " << c.skill;
    }
}

// The acceleration it may use is its car's, scaled by skill through the
// race table (0.5 to 1) or, in a drag race, the drag table (0.82 to 1).
TEST_F(RaceActionTest, SkillScalesTheAccelerationByTheRaceOrTheDragTable)
{
    AIActionRace action(&mParams);
    const float full = action.GetPotentialAccelForSkill(20.0f, 1.0f, false, false);
    ASSERT_GT(full, 0.0f);
    struct Case {
        float skill;
        bool drag;
        float share;
    } cases[] = {{0.0f, false, 0.5f}, {0.0f, true, 0.82f}, {0.5f, false, 0.75f}, {0.5f, true, 0.91f}, {1.0f, true, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(action.GetPotentialAccelForSkill(20.0f, c.skill, false, c.drag), c.share * full, 1e-4f * full)
            << "skill " << c.skill << (c.drag ? " drag" : " race");
}

TEST_F(RaceActionTest, StagingCarCreepsAtTwoAndAHalfToThreeMph)
{
    AIActionRace action(&mParams);
    action.BeginAction(kRaceDt);
    mCar->SetStaging(1);
    for (float skill : {0.0f, 1.0f}) {
        float speed = -1.0f, accel = -1.0f;
        action.GetSkillBasedDesiredSpeedAndAccel(skill, kRaceDt, speed, accel);
        EXPECT_NEAR(speed, 0.44703f * (2.5f + 0.5f * skill), 1e-5f) << "skill " << skill;
        EXPECT_GE(accel, 0.0f);
    }
    action.FinishAction(kRaceDt);
    EXPECT_EQ(action.mResetTask, nullptr);
}

// Entering a boost zone whose odds always say yes fires NOS only with the
// bottle at least as full as the racer's skill asks for; outside no zone it does not.
TEST_F(RaceActionTest, EnteringABoostZoneFiresNOSOnlyWithEnoughInTheBottle)
{
    GCurveTagManager tags;
    GCurveTagManager* kept = GCurveTagManager::fObj;
    GCurveTagManager::fObj = &tags;
    mRacer->SetAIProfile(GRace::kAIRacerProfile_SlowNeutral);
    IEngine* engine = UCOM::QueryInterface<IEngine>(mCar->GetSimable());
    ASSERT_NE(engine, nullptr);
    const float minimum = mRacer->GetSkill(kAISkill_MinimumCapacityToBoost, false);
    ASSERT_GT(minimum, 0.0f);
    for (bool full : {true, false}) {
        engine->EmptyPowerslideNOS();
        for (int i = 0; full && i < 8; ++i) engine->ChargePowerslideNOS(1.0f);
        ASSERT_EQ(engine->GetPowerslideNOSCapacity() >= minimum, full);
        AIActionRace action(&mParams);
        tags.ReleaseAll();
        EXPECT_FALSE(action.WantNOS(0.0f, 0.0f));
        CurveTag& start = CurveTags::Lay(tags, eCurveTagType_BoostStart, mCar->GetPosition(), {1, 0, 0});
        start.mAILowBoostSkill = start.mAIHighBoostSkill = 1.0f;
        EXPECT_EQ(action.WantNOS(0.0f, 0.0f), full) << (full ? "full bottle" : "empty bottle");
    }
    GCurveTagManager::fObj = kept;
}

// Near the finish a racer fires all its NOS; a race whose length is not
// known yet has no finish to be near.
TEST_F(RaceActionTest, FinalBoostNeedsTheFinishWithinTheRacersBoostDistance)
{
    mRacer->SetAIProfile(GRace::kAIRacerProfile_SlowNeutral);
    GRaceStatus::Init();
    GRacerInfo* info = GRaceStatus::Get().AddSimablePlayer(mCar);
    ASSERT_NE(info, nullptr);
    struct Case {
        float length, completed;
        bool boost;
    } cases[] = {{0.0f, 0.0f, false}, {1000.0f, 0.0f, false}, {1000.0f, 1000.5f, true}};
    for (const Case& c : cases) {
        GRaceStatus::fObj->fRaceLength = c.length;
        info->mRaceDistanceCompleted = c.completed;
        AIActionRace action(&mParams);
        EXPECT_EQ(action.WantNOS(0.0f, 0.0f), c.boost) << c.length << " " << c.completed;
    }
}

// A car the AI cannot race is a data error: no grip, grip lost at speed, no top speed.
TEST_F(RaceActionTest, CarWithoutGripOrTopSpeedIsADataError)
{
    EXPECT_EQ(FailureOf([&] { AIActionRace action(&mParams); }), "");

    const Attrib::Gen::pvehicle& car = mCar->GetVehicleAttributes();
    const Attrib::Gen::chassis chassis(car.chassis(0).GetCollection(), 0);
    float& lift = Writable(chassis.AERO_COEFFICIENT());
    const float aero = lift;
    lift = -100.0f;  // lift instead of downforce: the tyres unload at speed
    EXPECT_NE(FailureOf([&] { AIActionRace action(&mParams); }).find("mEndGrip>0.f"), std::string::npos);
    lift = aero;

    const Attrib::Gen::tires tires(car.tires(0).GetCollection(), 0);
    auto& grip = Writable(tires.GRIP_SCALE());
    const auto kept = grip;
    grip.Rear = 0.0f;
    EXPECT_NE(FailureOf([&] { AIActionRace action(&mParams); }).find("mStartGrip>0.f"), std::string::npos);
    grip = kept;

    mRacer->SetTopSpeed(0.0f);
    EXPECT_NE(FailureOf([&] { AIActionRace action(&mParams); }).find("mTopSpeed>0.f"), std::string::npos);
}

}  // namespace
