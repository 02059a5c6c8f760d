// The base AI driver on the test car: the alternating control phase, base
// steering and speed control, NOS, profiles and skills, rivalries,
// respawning and goals.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AIGoal.h"
#include "ai/AIVehicle.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/RaceCar.h"

namespace {

class AIDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mCars.Loaded());
        InitASinLut();
    }
    void TearDown() override
    {
        RaceCar::DeleteCars();
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
    }

    // A car nobody drives carries the empty driver; it faces +x.
    AIVehicle* MakeDriver(DriverClass driver = DRIVER_NONE, const UMath::Vector3& at = {60, 0.5f, 18})
    {
        PVehicle* car = mCars.Make(at, {1, 0, 0}, driver);
        if (car == nullptr) return nullptr;
        car->Activate();
        mCar = car;
        return dynamic_cast<AIVehicle*>(car->GetAIVehiclePtr());
    }

    RaceCar mCars;
    PVehicle* mCar = nullptr;
};

TEST_F(AIDriverTest, EveryCarClassGetsItsDriverAndGhostsAreNotAvoided)
{
    AIVehicle* empty = MakeDriver(DRIVER_NONE);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(dynamic_cast<AIVehicleEmpty*>(empty), nullptr);
    EXPECT_TRUE(empty->IsAIAvoidable());
    EXPECT_EQ(static_cast<IInput*>(empty), UCOM::QueryInterface<IInput>(static_cast<IVehicle*>(mCar)))
        << "the driver is the car's input";
    AIVehicle* ghost = MakeDriver(DRIVER_GHOST, {60, 0.5f, 30});
    ASSERT_NE(dynamic_cast<AIVehicleGhost*>(ghost), nullptr);
    EXPECT_FALSE(ghost->IsAIAvoidable());
    EXPECT_EQ(empty->GetPriority(), -10);
}

TEST_F(AIDriverTest, ControlsAreWorkedOutOnAlternatePhasesAndOnlyWhenAskedFor)
{
    AIVehicle* a = MakeDriver();
    AIVehicle* b = MakeDriver(DRIVER_NONE, {60, 0.5f, 30});
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_EQ((a->GetControlPhase() + 1) % 4, b->GetControlPhase()) << "successive drivers alternate";

    // Without drive flags the controls stay what they were.
    a->SetControlGas(0.7f);
    for (int i = 0; i < 4; ++i) a->OnTaskSimulate(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a->GetControlGas(), 0.7f);

    // With gas/brake asked for and no speed wanted, the brake goes on only
    // on the steps whose phase becomes even.
    a->DoGasBrake();
    a->SetDriveSpeed(0.0f);
    for (int i = 0; i < 4; ++i) {
        a->SetControlBrake(0.0f);
        a->OnTaskSimulate(1.0f / 60.0f);
        EXPECT_EQ(a->GetControlBrake(), a->GetControlPhase() % 2 == 0 ? 1.0f : 0.0f) << a->GetControlPhase();
    }
}

TEST_F(AIDriverTest, TargetBehindGivesFullLockAndAHandbrakeTurn)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    ai->DoDriving(AIVehicle::kDriveSteer | AIVehicle::kDriveGasBrake);
    ai->SetDriveSpeed(20.0f);
    struct Case {
        float z;  // target a little to one side, 20 m behind
    } cases[] = {{19.0f}, {17.0f}};
    for (const Case& c : cases) {
        ai->SetDriveTarget({40.0f, 0.5f, c.z});
        ai->OnDriving(1.0f / 30.0f);
        // Full lock the way of (forward x target).y, the cross product's sign.
        const float cross = 0.0f * -20.0f - 1.0f * (c.z - 18.0f);
        EXPECT_EQ(ai->GetControlSteering(), cross < 0.0f ? -1.0f : 1.0f) << c.z;
        EXPECT_TRUE(ai->IsSteeringBehind());
        EXPECT_EQ(ai->GetControlGas(), 1.0f);
        EXPECT_EQ(ai->GetControlHandBrake(), 1.0f);
        EXPECT_EQ(ai->GetControlBrake(), 0.0f);
    }

    // A target ahead and a stop wanted: no lock, the brake.
    ai->SetDriveTarget({90.0f, 0.5f, 18.0f});
    ai->SetDriveSpeed(0.0f);
    mCar->SetSpeed(3.0f);
    ai->OnDriving(1.0f / 30.0f);
    EXPECT_FALSE(ai->IsSteeringBehind());
    EXPECT_NEAR(ai->GetControlSteering(), 0.0f, 1e-3f);
    EXPECT_EQ(ai->GetControlBrake(), 1.0f);
    EXPECT_EQ(ai->GetControlHandBrake(), 0.0f);
}

TEST_F(AIDriverTest, BaseSpeedControlTable)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    ai->DoGasBrake();
    ai->SetDriveTarget({90.0f, 0.5f, 18.0f});
    struct Case {
        float speed, desired, gas, brake;
    } cases[] = {
        {10.0f, 20.0f, 1, 0},  // too slow: gas
        {21.0f, 20.0f, 0, 0},  // a little fast: coast
        {23.0f, 20.0f, 0, 1},  // more than 2.5 m/s fast: brake
        {4.5f, 4.0f, 0, 1},    // near a stop: brake
        {5.0f, 0.4f, 0, 1},    // below 0.5 m/s wanted: brake
    };
    for (const Case& c : cases) {
        mCar->SetSpeed(c.speed);
        ai->SetDriveSpeed(c.desired);
        ai->OnGasBrake(1.0f / 30.0f);
        EXPECT_EQ(ai->GetControlGas(), c.gas) << c.speed << " " << c.desired;
        EXPECT_EQ(ai->GetControlBrake(), c.brake) << c.speed << " " << c.desired;
    }
}

TEST_F(AIDriverTest, NOSNeedsSpeedRoomAndHeading)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    struct Case {
        bool plain, force;
        float desired, speed, targetAngleDeg;
        bool want;
    } cases[] = {
        {false, false, 40.0f, 23.0f, 0.0f, true},
        {false, false, 33.3f, 10.0f, 0.0f, false},   // desired not above 33.333336
        {false, false, 40.0f, 22.0f, 0.0f, false},   // speed not above 22.222223
        {false, false, 38.0f, 23.0f, 0.0f, false},   // room 15 < 16.666668
        {false, false, 40.0f, 23.0f, 25.0f, false},  // more than about 18 degrees off
        {true, false, 26.0f, 14.0f, 0.0f, true},     // plain NOS on: the lower thresholds
        {true, false, 26.0f, 14.0f, 25.0f, true},    // ... and within about 37 degrees
        {true, false, 26.0f, 14.0f, 45.0f, false},
        {false, true, 0.0f, 5.0f, 10.0f, true},      // forced: only the heading counts
        {false, true, 0.0f, 5.0f, 30.0f, false},
    };
    for (const Case& c : cases) {
        ai->ClearInput();
        ai->SetControlNOS(c.plain);
        mCar->SetSpeed(c.speed);
        ai->SetDriveSpeed(c.desired);
        const float a = c.targetAngleDeg * 3.14159265f / 180.0f;
        ai->SetDriveTarget({60.0f + 50.0f * std::cos(a), 0.5f, 18.0f + 50.0f * std::sin(a)});
        ai->DoNOS(c.force);
        EXPECT_EQ(ai->GetControlPowerslideNOS(), c.want)
            << c.plain << c.force << " " << c.desired << " " << c.speed << " " << c.targetAngleDeg;
    }
}

TEST_F(AIDriverTest, ProfilesAndSkills)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    const unsigned int slow = Attrib::StringToKey("slowneutral");
    const unsigned int after = Attrib::StringToKey("afterrace");
    ai->SetAIProfile(static_cast<GRace::AIRacerProfile>(1));  // "SlowNeutral"
    ASSERT_NE(ai->GetAIProfileCollection(), nullptr);
    EXPECT_EQ(Attrib::Gen::aiprofile(slow, 0).GetConstCollection(), ai->GetAIProfileCollection());
    for (int outside : {69, -1, 1000}) {
        ai->SetAIProfile(static_cast<GRace::AIRacerProfile>(outside));
        EXPECT_EQ(Attrib::Gen::aiprofile(slow, 0).GetConstCollection(), ai->GetAIProfileCollection()) << outside;
    }

    struct Case {
        AISkill skill;
        bool raw;
        float want;
    } cases[] = {
        {kAISkill_SpeedSkill, true, 0.2f},
        {kAISkill_TrafficAvoidanceSkill, true, 0.2f},
        {kAISkill_AIBoostBonusForDrifting, true, 0.2f},
        {kAISkill_SimultaneousBoosts, true, 1.0f},  // an integer, as a float
        {kAISkill_Num, true, 0.0f},
        {kAISkill_SpeedSkill, false, 0.2f},  // no race: no catch-up
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ai->GetSkill(c.skill, c.raw), c.want) << c.skill;

    // In a race the distance-based catch-up scales the skill; a racer whose
    // profile has no catch-up settings keeps it as it is.
    GRaceStatus::Init();
    GRaceStatus::fObj->mRacerCount = 1;
    GRaceStatus::fObj->mRacerInfo[0].mIsimable = ai->GetSimable();
    EXPECT_FLOAT_EQ(ai->GetSkill(kAISkill_SpeedSkill, false), 0.2f);
    EXPECT_FLOAT_EQ(ai->GetSkill(kAISkill_SpeedSkill, true), 0.2f);

    // "AfterRace" is profile 24; in after-race mode the catch-up is off.
    ai->SetAIProfile(static_cast<GRace::AIRacerProfile>(24));
    EXPECT_EQ(Attrib::Gen::aiprofile(after, 0).GetConstCollection(), ai->GetAIProfileCollection());
    EXPECT_FLOAT_EQ(ai->GetSkill(kAISkill_SpeedSkill, false), 0.5f);

    // A player drafting the car makes it drive its best.
    AIVehicle* other = MakeDriver(DRIVER_NONE, {40, 0.5f, 18});
    ASSERT_NE(other, nullptr);
    IVehicle* human = other->GetVehicle();
    human->SetDriverClass(DRIVER_HUMAN);
    ai->GetVehicle()->SetBeingDraftedBy(human);
    EXPECT_FLOAT_EQ(ai->GetSkill(kAISkill_SpeedSkill, true), 1.0f);
}

TEST_F(AIDriverTest, RivalriesRunOutAndNegativeRacersAreNone)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    ai->SetAIProfile(static_cast<GRace::AIRacerProfile>(1));
    EXPECT_FALSE(ai->IsRivalsWith(-1));
    EXPECT_FALSE(ai->NumRivalriesWith(-1));
    EXPECT_FALSE(ai->IsRivalsWith(nullptr)) << "no race status";

    ai->AddRivalry(2);
    EXPECT_TRUE(ai->IsRivalsWith(2));
    EXPECT_FALSE(ai->IsRivalsWith(1));
    ai->UpdateRivalries(4.0f);
    EXPECT_TRUE(ai->IsRivalsWith(2));
    ai->UpdateRivalries(1.5f);  // 5 s in all
    EXPECT_FALSE(ai->IsRivalsWith(2));
    EXPECT_TRUE(ai->NumRivalriesWith(2)) << "the count remembers it";

    // A weak ram never starts one; a repeated rivalry's bonus makes a hard one certain.
    EXPECT_FALSE(ai->RivalryOnRamChance(2, 10.0f));
    ai->AddRivalry(2);
    ai->UpdateRivalries(6.0f);
    EXPECT_TRUE(ai->RivalryOnRamChance(2, 5000.0f));
    EXPECT_FALSE(ai->RivalryOnRamChance(2, 5000.0f)) << "already rivals";
    EXPECT_FALSE(ai->RivalryOnCopTipoffChance(2)) << "a running rivalry takes no tip-off";
}

TEST_F(AIDriverTest, RivalryChancesWeighTheDamageTakenAgainstTheDamageCaused)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    GVehicleDamage* damage = ai->GetVehicle()->GetArcadeStatus().GetVehicleDamage();
    const struct {
        float received;
        float caused;
        float ratio;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 1.0f}, {0.1f, 0.4f, 0.25f}, {0.6f, 0.3f, 1.0f}};
    for (const auto& c : cases) {
        damage->mTotalDamageRecieved = c.received;
        damage->mTotalDamageCaused = c.caused;
        EXPECT_FLOAT_EQ(ai->DamageTakenRatio(), c.ratio) << c.received << " taken, " << c.caused << " caused";
    }
}

TEST_F(AIDriverTest, RespawnWaitsLongerWhenForced)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    struct Case {
        bool force;
        float since;
        bool want;
    } cases[] = {
        {false, 9.0f, true}, {false, 7.0f, false}, {true, 9.0f, false}, {true, 10.5f, true},
    };
    for (const Case& c : cases) {
        ai->SetSpawned();
        ai->SetLastSpawnTime(c.since);
        EXPECT_EQ(ai->CanRespawn(c.force), c.want) << c.force << " " << c.since;
    }
}

TEST_F(AIDriverTest, UnknownGoalIsReportedAndTheCurrentOneKept)
{
    AIVehicle* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->GetGoal(), nullptr);
    EXPECT_EQ(ai->GetActionName(), UCrc32());
    EXPECT_EQ(ai->GetActionNameString(), nullptr);

    ai->SetGoal(UCrc32("AIGoalNone"));
    AIGoal* goal = ai->GetGoal();
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(ai->IsCurrentGoal(UCrc32("AIGoalNone")));
    EXPECT_FALSE(ai->IsCurrentAction(UCrc32("AIActionNone"))) << "the empty goal chooses nothing";

    for (const char* unknown : {"AIGoalHeadOnRam"}) {
        ai->SetGoal(UCrc32(unknown));
        EXPECT_EQ(ai->GetGoal(), goal) << unknown;
        EXPECT_EQ(ai->GetGoalName(), UCrc32("AIGoalNone")) << unknown;
    }
    ai->SetGoal(UCrc32("AIGoalNone"));
    EXPECT_EQ(ai->GetGoal(), goal) << "the same name changes nothing";

    ai->UnSpawn();
    EXPECT_EQ(ai->GetGoal(), nullptr);
    EXPECT_EQ(ai->GetGoalName(), UCrc32::kNull);
    EXPECT_FALSE(ai->GetVehicle()->IsActive());
}

// Racing drivers take their collision reactions from the goal they pursue.
TEST_F(AIDriverTest, CollisionReactionsFollowTheGoal)
{
    PVehicle* car = mCars.Make({60, 0.5f, 18}, {1, 0, 0}, DRIVER_RACER);
    ASSERT_NE(car, nullptr);
    // The vehicle body that takes reactions, and the plain driver.
    car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32()), UCrc32("RBVehicle"));
    car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("AIVehicle"));
    car->CommitBehaviorOverrides();
    AIVehicle* ai = dynamic_cast<AIVehicle*>(car->GetAIVehiclePtr());
    ASSERT_NE(ai, nullptr);
    IRBVehicle* body = UCOM::QueryInterface<IRBVehicle>(static_cast<IVehicle*>(car));
    ASSERT_NE(body, nullptr);
    const auto reactions = [body](DriverClass against) {
        return body->GetReactions(against).GetCollection();
    };
    ai->SetGoal(UCrc32("AIGoalNone"));
    EXPECT_EQ(reactions(DRIVER_HUMAN), Attrib::StringToKey("ai_nudge")) << "the goal's own, found past another goal's";
    EXPECT_EQ(reactions(DRIVER_RACER), Attrib::StringToKey("ai_nudge"));
    ai->ClearGoal();
    ai->ResetVehicleCollisionReactions();
    EXPECT_EQ(reactions(DRIVER_HUMAN), Attrib::StringToKey("ai_default")) << "no goal of its own: the default";
}

}  // namespace
