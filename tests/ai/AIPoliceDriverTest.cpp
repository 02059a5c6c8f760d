// The police car driver on the test car: goal switches and the pursuit's
// formation, the sight timer and the line of sight, roadblock braking, the
// spawn shield, the siren and light bar, the bust and the stop.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "ai/AIPerpVehicle.h"
#include "ai/AIPoliceActions.h"
#include "ai/AIPursuit.h"
#include "ai/AIRoadBlock.h"
#include "ai/AITarget.h"
#include "ai/AITuningCurves.h"
#include "ai/AIVehicleCopCar.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/ScreenPrintf.h"
#include "support/KeyboardBindings.h"
#include "support/ScreenPrintfLines.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "platform/input/KeyboardManager.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/IdleAIAction.h"
#include "support/RaceCar.h"

namespace {

// Stand-ins for the chasing, patrol and unsticking actions the police goals hold.
// Registered for a test, after the game's own actions, so that the stand-ins
// are the newest and win while they live; the game's win again once they go.
struct StandIns {
    AIAction::Prototype prototypes[9] = {
        {UCrc32("AIActionPursuitRacer"), IdleAIAction::Construct},
        {UCrc32("AIActionGetUnstuck"), IdleAIAction::Construct},
        {UCrc32("AIActionAirborne"), IdleAIAction::Construct},
        {UCrc32("AIActionBotherFirstRacer"), IdleAIAction::Construct},
        {UCrc32("AIActionSideRam"), IdleAIAction::Construct},
        {UCrc32("AIActionNosRam"), IdleAIAction::Construct},
        {UCrc32("AIActionTraffic"), IdleAIAction::Construct},
        {UCrc32("AIActionTooDamaged"), IdleAIAction::Construct},
        {UCrc32("AIActionStaticRoadBlock"), IdleAIAction::Construct},
    };
};

// A cop whose sight answer the test sets, counting the looks.
class WatchedCop : public AIVehicleCopCar {
public:
    using AIVehicleCopCar::AIVehicleCopCar;
    // The target is ignored and no geometry is worked out, so a test using this driver measures
    // how often Update looks and what it does with the answer, not the sight rule itself.
    bool CanSeeTarget(AITarget*) override
    {
        ++mLooks;
        return mSees;
    }
    // Counts from construction and is never reset here, so tests compare it with a running total.
    int mLooks = 0;
    bool mSees = false;
};
Behavior* MakeWatchedCop(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleCopCar", 0) WatchedCop(bp);
}
// Registered under a name of its own, so ordinary cops keep the game's driver. MakeCop picks this
// one by the hash when `watched` is set.
Behavior::Prototype gWatchedCop(UCrc32("AIVehicleCopCarUnderTest"), MakeWatchedCop);

// A pursued racer that hides from police cars when told.
class HidingPerp : public AIPerpVehicle {
public:
    using AIPerpVehicle::AIPerpVehicle;
    // Writes the inherited flag directly, so the hiding state is exactly what the test last set.
    void Hide(bool hidden) { mHiddenFromCars = hidden; }
};
Behavior* MakeHidingPerp(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIPerpVehicle", 0) HidingPerp(bp);
}
Behavior::Prototype gHidingPerp(UCrc32("AIPerpVehicleHiding"), MakeHidingPerp);

// A sixteenth of a second: four steps make one sight-test interval exactly.
constexpr float kDt = 0.0625f;

// Builds cars for the driver tests and controls how long the things they depend on live. Tests
// call the drivers directly, and a test that needs a car elsewhere sets its position on the rigid
// body.
class AIPoliceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mStandIns.emplace();
        // A failure here returns from SetUp and skips the test body, but TearDown still runs and
        // must cope with a half-prepared fixture.
        ASSERT_TRUE(mCars.Loaded());
        InitASinLut();
    }
    void TearDown() override
    {
        // Cars go first, while the race status and the registered actions they may still refer to
        // exist. Car and driver pointers held by the test are dead after this.
        RaceCar::DeleteCars();
        // A race status exists only where the test called Init, hence the check before shutting it
        // down.
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
        mStandIns.reset();
    }

    // A police car at `at` facing `heading`, freshly placed.
    AIVehicleCopCar* MakeCop(const UMath::Vector3& at, const UMath::Vector3& heading = {1, 0, 0},
                             DriverClass driver = DRIVER_COP, bool watched = false)
    {
        // Returns null when no car could be made or its driver is not a police driver, so callers
        // assert on the result before using it. Each successful car also replaces mCop.
        PVehicle* car = mCars.Make(at, heading, driver);
        if (car == nullptr) return nullptr;
        car->Activate();
        if (watched) {
            // The override is merely named here; the commit puts it in force. The driver pointer
            // is therefore fetched afterwards, since one taken earlier would belong to the
            // replaced driver.
            car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("AIVehicleCopCarUnderTest"));
            car->CommitBehaviorOverrides();
        }
        auto* cop = dynamic_cast<AIVehicleCopCar*>(car->GetAIVehiclePtr());
        if (cop != nullptr) cop->SetSpawned();
        mCop = car;
        return cop;
    }
    // A racer at `at` facing +x, moving at `speed` along it.
    PVehicle* MakeRacer(const UMath::Vector3& at, float speed = 0.0f)
    {
        // Leaves mCop alone, so racers and cops can be made in either order. The velocity is set
        // after activation and stays the test's to change through the rigid body.
        PVehicle* car = mCars.Make(at, {1, 0, 0}, DRIVER_RACER);
        if (car == nullptr) return nullptr;
        car->Activate();
        car->GetRigidBody()->SetLinearVelocity({speed, 0, 0});
        return car;
    }
    // Advances the driver by steps * dt seconds. The simulation itself is not stepped, so
    // distances between cars stay as the test placed them.
    static void Step(AIVehicleCopCar* cop, int steps, float dt = kDt)
    {
        for (int i = 0; i < steps; ++i) cop->Update(dt);
    }

    // Optional, so that registration begins in SetUp and ends in TearDown after the cars are gone,
    // instead of following the fixture's own construction and destruction.
    std::optional<StandIns> mStandIns;
    RaceCar mCars;
    // The car of the latest MakeCop call. It is not owned through this pointer; TearDown deletes
    // it with the other cars.
    PVehicle* mCop = nullptr;
};

TEST_F(AIPoliceTest, NewCopIsOutOfPursuitWithFullSkillAndStaggeredThinking)
{
    // The stagger is static and carries over from cops made earlier, so it is read before this cop
    // is made. Each new cop moves it on by 0.125 and it wraps at 1: 0.75 gives 0.875, and 0.875
    // gives 0.
    const float stagger = AIVehiclePursuit::mStagger;
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_NE(cop, nullptr);
    const float next = stagger + 0.125f >= 1.0f ? 0.0f : stagger + 0.125f;
    EXPECT_FLOAT_EQ(AIVehiclePursuit::mStagger, next);
    EXPECT_FALSE(cop->GetInPursuit());
    EXPECT_EQ(cop->GetSirenState(), SIREN_OFF);
    EXPECT_EQ(cop->GetLapSpawned(), -1);
    EXPECT_FLOAT_EQ(cop->GetTimeSinceTargetSeen(), 99.0f);
    EXPECT_FLOAT_EQ(cop->GetSkill(), 1.0f);
    EXPECT_EQ(UCOM::QueryInterface<IPursuitAI>(static_cast<IVehicle*>(mCop)), static_cast<IPursuitAI*>(cop));

    // The old target's countdown runs only while one is set.
    cop->SetOldTarget(mCop);
    // Ten steps of 0.1 s take the 20 s countdown to 19. The tolerance absorbs the rounding of
    // repeated 0.1 s steps.
    Step(cop, 10, 0.1f);
    EXPECT_NEAR(cop->GetTimerBeforeReturning(), 19.0f, 1e-4f);
    cop->SetOldTarget(nullptr);
    Step(cop, 10, 0.1f);
    // Clearing the old target brings back the full 20 s; the countdown does not merely pause at
    // 19.
    EXPECT_FLOAT_EQ(cop->GetTimerBeforeReturning(), 20.0f);
}

TEST_F(AIPoliceTest, GoalSwitchesAndTheFormationOfThePursuit)
{
    // The status must exist before the racer can be entered in it. The two completed laps set on
    // its record are what the cop later reports as the lap it was spawned in.
    GRaceStatus::Init();
    PVehicle* racer = MakeRacer({100, 0.5f, 18});
    ASSERT_NE(racer, nullptr);
    GRacerInfo* record = GRaceStatus::fObj->AddSimablePlayer(racer);
    ASSERT_NE(record, nullptr);
    record->mLapsCompleted = 2;
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_NE(cop, nullptr);
    AIPursuit pursuit{Sim::Param()};
    cop->AttachPursuit(&pursuit);
    const FormationType own = pursuit.GetFormationType();
    // Makes sure that the later switch to FORMATION_RAMPIT is a real change; otherwise that check
    // would pass without any switch.
    ASSERT_NE(own, FORMATION_RAMPIT);

    // Without a formation the pursuit keeps its own.
    cop->StartPursuit(nullptr, racer, FORMATION_INVALID);
    EXPECT_EQ(pursuit.GetFormationType(), own);
    EXPECT_TRUE(cop->GetInPursuit());
    EXPECT_TRUE(cop->IsCurrentGoal(UCrc32("AIGoalPursuit")));
    EXPECT_EQ(cop->GetLapSpawned(), 2);
    ASSERT_NE(cop->GetPursuitTarget(), nullptr);
    EXPECT_EQ(cop->GetPursuitTarget()->mTargetSimable, static_cast<ISimable*>(racer));
    EXPECT_EQ(cop->PursuitRequest(), false) << "a chasing car asks for no pursuit";
    EXPECT_TRUE(cop->GetNavInfluence()->m_IsValid);

    // A formation given with the chase switches the pursuit to it at once.
    cop->StartPursuit(nullptr, racer, FORMATION_RAMPIT);
    EXPECT_EQ(pursuit.GetFormationType(), FORMATION_RAMPIT);

    // A bother pursuit bothers instead of chasing.
    pursuit.mIsBotherPursuit = true;
    // The call is the same as the first one, so the pursuit's bother flag alone accounts for the
    // different goal.
    cop->StartPursuit(nullptr, racer, FORMATION_INVALID);
    EXPECT_TRUE(cop->IsCurrentGoal(UCrc32("AIGoalBotherFirstRacer")));

    cop->StartRoadBlock();
    EXPECT_TRUE(cop->IsCurrentGoal(UCrc32("AIGoalStaticRoadBlock")));
    // Going over to a roadblock also drops the racer as target, although the pursuit is still
    // attached.
    EXPECT_EQ(cop->GetPursuitTarget(), nullptr);

    cop->StartPatrol();
    EXPECT_FALSE(cop->GetInPursuit());
    EXPECT_TRUE(cop->IsCurrentGoal(UCrc32("AIGoalPatrol")));
    EXPECT_FALSE(cop->GetNavInfluence()->m_IsValid);

    // A support goal runs only when one is set.
    EXPECT_FALSE(cop->StartSupportGoal());
    cop->SetSupportGoal(UCrc32("AIGoalStopShort"));
    EXPECT_TRUE(cop->StartSupportGoal());
    EXPECT_TRUE(cop->IsCurrentGoal(UCrc32("AIGoalStopShort")));
    // The pursuit is a local that dies before TearDown deletes the cop. It was attached by hand,
    // not through AddVehicle, so it is detached by hand too.
    cop->AttachPursuit(nullptr);
}

TEST_F(AIPoliceTest, TargetUnseenTimeGrowsAndSightIsTestedFourTimesASecond)
{
    PVehicle* racer = MakeRacer({100, 0.5f, 18});
    auto* cop = static_cast<WatchedCop*>(MakeCop({60, 0.5f, 18}, {1, 0, 0}, DRIVER_COP, true));
    ASSERT_TRUE(racer != nullptr && cop != nullptr);
    // The static_cast above checks nothing. This stops the test before mLooks is touched if the
    // override did not put a WatchedCop on the car.
    ASSERT_NE(dynamic_cast<WatchedCop*>(static_cast<AIVehicleCopCar*>(cop)), nullptr);

    // Out of pursuit nothing is looked at.
    Step(cop, 4);
    EXPECT_EQ(cop->mLooks, 0);
    // Four steps of 0.0625 s, so the unseen time also runs outside a pursuit.
    EXPECT_FLOAT_EQ(cop->GetTimeSinceTargetSeen(), 0.25f);

    // The first step of a chase looks at once; then once every 0.25 s.
    cop->StartPursuit(nullptr, racer, FORMATION_INVALID);
    Step(cop, 1);
    EXPECT_EQ(cop->mLooks, 1);
    Step(cop, 32);  // 2 s
    // 32 steps are 2 s, which holds eight intervals of 0.25 s; the 1 is the immediate look at the
    // start.
    EXPECT_EQ(cop->mLooks, 1 + 8);
    // Neither starting the chase nor nine failed looks resets the time: 0.25 + 33 * 0.0625 =
    // 2.3125 s.
    EXPECT_FLOAT_EQ(cop->GetTimeSinceTargetSeen(), 0.25f + 33 * kDt);

    // A sighting puts the timer a test interval below zero.
    cop->mSees = true;
    // Stops on the very step that makes the tenth look, since a further step would move the timer
    // off -0.25. The limit of four steps is one full interval, so a missing look fails the test
    // instead of looping forever.
    for (int i = 0; i < 4 && cop->mLooks == 9; ++i) cop->Update(kDt);
    EXPECT_EQ(cop->mLooks, 10);
    EXPECT_FLOAT_EQ(cop->GetTimeSinceTargetSeen(), -0.25f);
    cop->mSees = false;
    Step(cop, 1);
    // Counting resumes from the negative value: -0.25 + 0.0625 = -0.1875 s.
    EXPECT_FLOAT_EQ(cop->GetTimeSinceTargetSeen(), -0.25f + kDt);
}

TEST_F(AIPoliceTest, LineOfSightFarAheadNearAllRound)
{
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_NE(cop, nullptr);
    // The x values are world positions and the cop is at 60, so the distance is |x - 60|. The far
    // range is exclusive: 209 is 149 m away and seen, 210 is exactly 150 m away and not.
    const struct {
        float x;
        bool seen;
    } cases[] = {
        {20.0f, true},    // 40 m straight behind: inside the near range
        {-40.0f, false},  // 100 m behind: outside the forward cone
        {160.0f, true},   // 100 m ahead
        {209.0f, true},   // 149 m ahead
        {210.0f, false},  // the far range
    };
    for (const auto& c : cases) {
        // A fresh target for each row, so no row depends on what was seen in the one before.
        AITarget target;
        target.Aquire(UMath::Vector3{c.x, 0.5f, 18.0f}, UMath::Vector3{1, 0, 0});
        EXPECT_EQ(cop->CanSeeTarget(&target), c.seen) << c.x;
    }
    AITarget none;
    // A target that was never acquired is not seen, and neither is a null pointer.
    EXPECT_FALSE(cop->CanSeeTarget(&none));
    EXPECT_FALSE(cop->CanSeeTarget(nullptr));
}

TEST_F(AIPoliceTest, HiddenTargetOnceLostStaysLostUntilSeenUnhidden)
{
    PVehicle* racer = MakeRacer({-40, 0.5f, 18});
    ASSERT_NE(racer, nullptr);
    racer->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("AIPerpVehicleHiding"));
    racer->CommitBehaviorOverrides();
    auto* perp = dynamic_cast<HidingPerp*>(racer->GetAIVehiclePtr());
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_TRUE(perp != nullptr && cop != nullptr);
    // One target serves all the looks below. CanSeeTarget remembers the outcome of the previous
    // look, so the order of these calls matters.
    AITarget target;
    target.Aquire(racer);

    perp->Hide(true);
    EXPECT_FALSE(cop->CanSeeTarget(&target)) << "100 m behind";
    // 40 m behind is inside the near range, where an ordinary target is seen. The refusal comes
    // from the earlier loss, not from the distance.
    racer->GetRigidBody()->SetPosition({20, 0.5f, 18});
    EXPECT_FALSE(cop->CanSeeTarget(&target)) << "lost while hidden: not looked at again";
    perp->Hide(false);
    EXPECT_TRUE(cop->CanSeeTarget(&target));
    perp->Hide(true);
    // The last look succeeded, so hiding again does not break the sight: hiding matters only once
    // the target has been lost.
    EXPECT_TRUE(cop->CanSeeTarget(&target)) << "hidden but in plain sight";
}

TEST_F(AIPoliceTest, RoadblockCopAlwaysBrakesAndYelps)
{
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18}, {1, 0, 0}, DRIVER_ROADBLOCKCOP);
    ASSERT_NE(cop, nullptr);
    // The siren already yelps once the car is placed, before any roadblock goal starts.
    EXPECT_EQ(cop->GetSirenState(), SIREN_YELP);
    cop->StartRoadBlock();
    for (int i = 0; i < 3; ++i) {
        // Gas and brake are set the wrong way round before each update, so a pass shows that the
        // driver sets them every time rather than leaving old values in place.
        cop->SetControlGas(1.0f);
        cop->SetControlBrake(0.0f);
        cop->Update(kDt);
        EXPECT_EQ(cop->GetControlBrake(), 1.0f);
        EXPECT_EQ(cop->GetControlGas(), 0.0f);
    }
}

TEST_F(AIPoliceTest, SpawnShieldHoldsForTheFirstThreeSeconds)
{
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_NE(cop, nullptr);
    IRigidBody* body = mCop->GetRigidBody();
    ASSERT_NE(body, nullptr);
    const auto shielded = [&] { return (body->GetExclusionMask() & AIVehicleCopCar::kSpawnShieldBit) != 0; };
    // The bit is cleared first, so finding it set afterwards shows that Update put it there.
    body->SetExclusionMask(body->GetExclusionMask() & ~AIVehicleCopCar::kSpawnShieldBit);
    cop->Update(0.5f);
    EXPECT_TRUE(shielded());
    // Moves the time since placement close to the limit: 2.9 + 0.05 = 2.95 s is still shielded,
    // and another 0.1 s makes 3.05 s, which is not.
    cop->SetLastSpawnTime(2.9f);
    cop->Update(0.05f);
    EXPECT_TRUE(shielded());
    cop->Update(0.1f);
    EXPECT_FALSE(shielded());
    // Placed again: shielded again.
    cop->SetSpawned();
    cop->Update(0.1f);
    EXPECT_TRUE(shielded());
}

TEST_F(AIPoliceTest, EndPursuitSilencesTheSirenAndDarkensTheLightBar)
{
    PVehicle* racer = MakeRacer({100, 0.5f, 18});
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_TRUE(racer != nullptr && cop != nullptr);
    // Out of a pursuit the light bar is on.
    cop->Update(kDt);
    EXPECT_TRUE(mCop->IsGlareOn(AIVehiclePursuit::kLightBar));

    AIPursuit pursuit{Sim::Param()};
    // Set beforehand, so that the check at the end shows EndPursuit releasing the lock.
    pursuit.mPursuitLocked = true;
    cop->AttachPursuit(&pursuit);
    // Gets the siren going, so that the later silence is a change and not the starting state.
    cop->StartBothering1stRacer();
    EXPECT_EQ(cop->GetSirenState(), SIREN_YELP);
    cop->StartPursuit(nullptr, racer, FORMATION_INVALID);
    cop->EndPursuit();
    // Read as the car's audio reads it: off is not a siren state of its own.
    EXPECT_EQ(static_cast<IPursuitAI*>(cop)->GetSirenState(), SIREN_OFF);
    EXPECT_FALSE(mCop->IsGlareOn(AIVehiclePursuit::kLightBar));
    EXPECT_FALSE(cop->GetInPursuit());
    EXPECT_FALSE(pursuit.mPursuitLocked);
    cop->AttachPursuit(nullptr);
}

TEST_F(AIPoliceTest, TetheredOnlyFastWithTheTargetCloseBehind)
{
    PVehicle* racer = MakeRacer({30, 0.5f, 18});
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_TRUE(racer != nullptr && cop != nullptr);
    cop->StartPursuit(nullptr, racer, FORMATION_INVALID);
    IRigidBody* body = mCop->GetRigidBody();
    // 50 mph is about 22.35 m/s, so 23 is just above the limit and 22 just below. The racer is 30
    // m behind for both.
    body->SetLinearVelocity({23.0f, 0, 0});
    EXPECT_TRUE(cop->IsTetheredToTarget(nullptr));
    EXPECT_FALSE(cop->IsTetheredToTarget(static_cast<ISimable*>(racer))) << "not to its own target";
    body->SetLinearVelocity({22.0f, 0, 0});
    EXPECT_FALSE(cop->IsTetheredToTarget(nullptr)) << "below 50 mph";
    body->SetLinearVelocity({23.0f, 0, 0});
    // Puts the racer 55 m behind with the cop fast again, so the distance alone makes the answer
    // false.
    racer->GetRigidBody()->SetPosition({5, 0.5f, 18});
    EXPECT_FALSE(cop->IsTetheredToTarget(nullptr)) << "beyond 50 m";
}

// Runs the bust action by hand, without a goal around it. Each test calls Setup itself to choose
// the racer's speed and the cop's place.
class AIBustTest : public AIPoliceTest {
protected:
    // A racer at x = 60 facing +x crawling at `speed`, and a chasing cop at `copX`.
    AIActionBustRacer* Setup(float speed, float copX)
    {
        mRacer = MakeRacer({60, 0.5f, 18}, speed);
        AIVehicleCopCar* cop = MakeCop({copX, 0.5f, 18}, {-1, 0, 0});
        if (mRacer == nullptr || cop == nullptr) return nullptr;
        // Target and pursuit flag are set directly instead of through StartPursuit, so no chase
        // goal is started and the test alone drives the action.
        cop->GetTarget()->Aquire(mRacer);
        cop->SetInPursuit(true);
        AIActionParams params{mCop};
        mBust.reset(new AIActionBustRacer(&params));
        return mBust.get();
    }
    void TearDown() override
    {
        // The action was built for mCop, so it goes before the base TearDown deletes that car.
        mBust.reset();
        AIPoliceTest::TearDown();
    }
    PVehicle* mRacer = nullptr;
    std::unique_ptr<AIActionBustRacer> mBust;
};

TEST_F(AIBustTest, CrawlingTargetAheadOfTheCopIsBustedAtTheBlockPoint)
{
    AIActionBustRacer* bust = Setup(3.3f, 80.0f);
    ASSERT_NE(bust, nullptr);
    // Each call adds its time to the sitting timer: 0.5 s is too short, and the second call
    // reaches the 1 s needed. The racer's 3.3 m/s is just under 7.5 mph, about 3.35 m/s.
    EXPECT_FALSE(bust->CanBeAttempted(0.5f));
    EXPECT_TRUE(bust->CanBeAttempted(0.5f)) << "slow for 1 s within 50 m";

    // A little faster than 7.5 mph and the wait starts again.
    mRacer->GetRigidBody()->SetLinearVelocity({3.4f, 0, 0});
    EXPECT_FALSE(bust->CanBeAttempted(0.5f));
    EXPECT_EQ(bust->GetSittingTimer(), 0.0f);

    // Within 2.5 m of the block point, 4 m ahead of a target lined up with
    // its road, the arrest is made.
    mRacer->GetRigidBody()->SetLinearVelocity({3.3f, 0, 0});
    bust->BeginAction(0.0f);
    // The racer is at 60, so the block point is at 64 and the cop is now 2.4 m from it, just
    // within reach.
    mCop->GetRigidBody()->SetPosition({66.4f, 0.5f, 18});
    bust->Update(kDt);
    EXPECT_TRUE(bust->IsBusted());
    EXPECT_TRUE(mRacer->GetArcadeStatus().mBusted);
    EXPECT_EQ(mRacer->GetArcadeStatus().mBustedCopCar, static_cast<IVehicle*>(mCop));
    // The action carries on after the arrest instead of ending with it.
    EXPECT_FALSE(bust->IsFinished());
    EXPECT_FALSE(bust->CanBeAttempted(kDt)) << "a busted car is not busted twice";
}

TEST_F(AIBustTest, CopStillApproachingDrivesToTheBlockPoint)
{
    AIActionBustRacer* bust = Setup(3.3f, 80.0f);
    ASSERT_NE(bust, nullptr);
    bust->BeginAction(0.0f);
    bust->Update(kDt);
    EXPECT_FALSE(bust->IsBusted());
    EXPECT_FALSE(bust->IsFinished());
    auto* ai = static_cast<IVehicleAI*>(static_cast<AIVehicleCopCar*>(mCop->GetAIVehiclePtr()));
    // 4 m ahead of the racer at 60. The cop at 80 is still 16 m from that point, so it drives
    // there and makes no arrest yet.
    EXPECT_NEAR(ai->GetDriveTarget().x, 64.0f, 1e-3f);
    EXPECT_EQ(ai->GetDriveFlags(), 7u);
    EXPECT_EQ(ai->GetReverseOverride(), 0.0f) << "facing the block point";

    // Too fast a target: the bust is given up.
    mRacer->GetRigidBody()->SetLinearVelocity({5.0f, 0, 0});
    bust->Update(kDt);
    EXPECT_TRUE(bust->IsFinished());
}

TEST_F(AIBustTest, CopDirectlyBehindNeverStartsABust)
{
    AIActionBustRacer* bust = Setup(0.0f, 40.0f);
    ASSERT_NE(bust, nullptr);
    // Four seconds of waiting, far beyond the 1 s needed. With the timer check below, this shows
    // that the cop's place behind the racer causes the refusal, not too short a wait.
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(bust->CanBeAttempted(0.1f)) << i;
    EXPECT_GE(bust->GetSittingTimer(), 1.0f);
}

TEST_F(AIPoliceTest, StopShortHoldsACopOnlyWhileItIsTheBreaker)
{
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_NE(cop, nullptr);
    AIActionParams params{mCop};
    AIActionStopShort stop(&params);
    // The stop can be attempted even by a cop that is not the breaker, but then counts as finished
    // at once. The breaker flag is what keeps it running.
    EXPECT_TRUE(stop.CanBeAttempted(0.0f));
    EXPECT_TRUE(stop.IsFinished());
    cop->SetBreaker(true);
    EXPECT_FALSE(stop.IsFinished());
    // Gas and NOS are switched on first, so that Update is seen to take them away as well as apply
    // both brakes.
    cop->SetControlGas(1.0f);
    cop->SetControlNOS(true);
    stop.Update(kDt);
    EXPECT_EQ(cop->GetControlBrake(), 1.0f);
    EXPECT_EQ(cop->GetControlHandBrake(), 1.0f);
    EXPECT_EQ(cop->GetControlGas(), 0.0f);
    EXPECT_FALSE(cop->GetControlNOS());

    // Declared outside the block, so the same message can be sent once more after the action that
    // listens for it has been destroyed.
    MJackKnife message;
    {
        AIActionJackKnife jackKnife(&params);
        EXPECT_FALSE(jackKnife.CanBeAttempted(1.0f));
        EXPECT_FALSE(jackKnife.IsFinished());
        // It hears only the jack-knife addressed to its own vehicle.
        message.mID = mCop->GetWorldID() + 1;
        message.Send(EventSys::Hash32("AIAction"));
        EXPECT_FALSE(jackKnife.IsJackKnifeForced());
        message.mID = mCop->GetWorldID();
        message.Send(EventSys::Hash32("AIAction"));
        EXPECT_TRUE(jackKnife.IsJackKnifeForced());
    }
    // Still carries the cop's own ID, so a handler left registered by the destroyed action would
    // be called on a dead object.
    message.Send(EventSys::Hash32("AIAction"));  // nobody listens any more
}

TEST_F(AIPoliceTest, SirenLightBarAndSightFollowThePursuedCarsLevel)
{
    PVehicle* racer = MakeRacer({100, 0.5f, 18});
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_TRUE(racer != nullptr && cop != nullptr);
    IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(static_cast<IVehicle*>(racer));
    ASSERT_NE(perp, nullptr);
    AIPursuit pursuit{Sim::Param()};
    // The siren takes its level through the pursuit's target. The separate target below is the one
    // the sight checks look at.
    pursuit.GetTarget()->Aquire(racer);
    cop->AttachPursuit(&pursuit);
    AITarget target;
    target.Aquire(racer);

    // The level records are the AI tuning's: level 0 gives a negative far
    // range (the usual 150 m and 50 m), level 1 120 m and 30 m, level 2 200 m and 60 m.
    const struct {
        // Each pair of rows lies 5 m either side of a limit. For level 1 the far limit is 60 + 120
        // = 180, tried at 175 and 185, and the near one is 60 - 30 = 30, tried at 35 and 25.
        int level;
        float x;  // the racer's place; the cop is at 60 facing +x
        bool seen;
    } cases[] = {
        {0, 205.0f, true}, {0, 215.0f, false}, {0, 15.0f, true},  {0, 5.0f, false},
        {1, 175.0f, true}, {1, 185.0f, false}, {1, 35.0f, true},  {1, 25.0f, false},
        {2, 255.0f, true}, {2, 265.0f, false}, {2, 5.0f, true},   {2, -5.0f, false},
    };
    for (const auto& c : cases) {
        perp->SetPursuitLevel(c.level);
        cop->UpdateSiren(kDt);
        EXPECT_EQ(static_cast<int>(cop->GetSirenState()), AITuning::kSirenState[c.level]) << c.level;
        EXPECT_EQ(mCop->IsGlareOn(AIVehiclePursuit::kLightBar), AITuning::kLightsOn[c.level]) << c.level;
        racer->GetRigidBody()->SetPosition({c.x, 0.5f, 18});
        EXPECT_EQ(cop->CanSeeTarget(&target), c.seen) << "level " << c.level << " at " << c.x;
    }

    // Without a level the siren and light bar stay as they are.
    pursuit.GetTarget()->Clear();
    cop->UpdateSiren(kDt);
    // The state left by the last row, which was level 2.
    EXPECT_EQ(static_cast<int>(cop->GetSirenState()), AITuning::kSirenState[2]);
    cop->AttachPursuit(nullptr);
}

TEST_F(AIPoliceTest, PoliceCarModelsComeFromTheLeadingPursuedCarsLevel)
{
    EXPECT_FALSE(IsValidPursuitCarName("copmidsize")) << "nobody pursued, no level";
    EXPECT_EQ(GetRandomValidCopCar(), nullptr);

    PVehicle* first = MakeRacer({100, 0.5f, 18});
    PVehicle* chased = MakeRacer({100, 0.5f, 30});
    ASSERT_TRUE(first != nullptr && chased != nullptr);
    IPerpetrator* firstPerp = UCOM::QueryInterface<IPerpetrator>(static_cast<IVehicle*>(first));
    IPerpetrator* chasedPerp = UCOM::QueryInterface<IPerpetrator>(static_cast<IVehicle*>(chased));
    ASSERT_TRUE(firstPerp != nullptr && chasedPerp != nullptr);
    // The two levels allow different models, so the names accepted below reveal which car's level
    // is in use.
    firstPerp->SetPursuitLevel(0);
    chasedPerp->SetPursuitLevel(2);
    EXPECT_TRUE(IsValidPursuitCarName("copmidsize")) << "the first pursuable car leads";
    EXPECT_FALSE(IsValidPursuitCarName("mcoprally"));

    // A car in a pursuit leads over one that is not.
    AIPursuit pursuit{Sim::Param()};
    chased->GetAIVehiclePtr()->AttachPursuit(&pursuit);
    for (const char* name : {"mcopstallion2010", "mcoprally", "copheli"}) EXPECT_TRUE(IsValidPursuitCarName(name));
    // The ordinary model is refused now that the level 2 car leads. Empty and null names are
    // refused too.
    for (const char* name : {"copmidsize", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(IsValidPursuitCarName(name));

    // Two stallions and a rally car are drawn from; the helicopter never is.
    const Attrib::Gen::pursuitlevels& level = chasedPerp->GetPursuitLevelAttrib();
    // A draw counts through the copies of each model: the two stallions take 0 and 1 and the rally
    // car takes 2. A draw past the last copy gives null rather than wrapping round.
    const struct {
        unsigned long long draw;
        const char* model;
    } picks[] = {{0, "mcopstallion2010"}, {1, "mcopstallion2010"}, {2, "mcoprally"}, {3, nullptr}};
    for (const auto& p : picks) {
        const char* model = PickCopCar(level, p.draw);
        EXPECT_STREQ(model, p.model) << p.draw;
    }
    bool drawn[2] = {};
    // With even draws of one in three, missing the rally car 40 times has a chance of about one in
    // ten million, so both models are expected to turn up.
    for (int i = 0; i < 40; ++i) {
        const char* model = GetRandomValidCopCar();
        ASSERT_NE(model, nullptr);
        const bool rally = std::strcmp(model, "mcoprally") == 0;
        EXPECT_TRUE(rally || std::strcmp(model, "mcopstallion2010") == 0) << model;
        drawn[rally] = true;
    }
    EXPECT_TRUE(drawn[0] && drawn[1]);
    chased->GetAIVehiclePtr()->AttachPursuit(nullptr);
}

TEST_F(AIPoliceTest, ACopForgetsItsPursuitAndRoadblockWhenTheyGo)
{
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_NE(cop, nullptr);
    {
        auto pursuit = std::make_unique<AIPursuit>(Sim::Param());
        // AddVehicle also gives the cop its pointer to the pursuit. Destroying the pursuit while
        // the cop lives must clear it, or the driver would keep a dangling pointer.
        ASSERT_TRUE(pursuit->AddVehicle(static_cast<IVehicle*>(mCop)));
        EXPECT_EQ(cop->GetPursuit(), pursuit.get());
        pursuit.reset();
        EXPECT_EQ(cop->GetPursuit(), nullptr);
    }
    auto roadBlock = std::make_unique<AIRoadBlock>(Sim::Param());
    ASSERT_TRUE(roadBlock->AddVehicle(static_cast<IVehicle*>(mCop)));
    EXPECT_EQ(cop->GetRoadBlock(), roadBlock.get());
    roadBlock.reset();
    EXPECT_EQ(cop->GetRoadBlock(), nullptr);
}

TEST_F(AIPoliceTest, TheDebugKeyShowsWhatEveryChasingCopDoes)
{
    PVehicle* racer = MakeRacer({100, 0.5f, 18});
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_TRUE(racer != nullptr && cop != nullptr);
    const sKeyboardMapping* binding = KeyboardBinding(KeyboardManager::eKeyboardMode_Cops, KeyboardManager::eKey_P);
    ASSERT_NE(binding, nullptr);
    EXPECT_STREQ(binding->desc, "Enable/Disable Print Cop Action");

    // Clears the screen lines, runs one update and looks for a line starting with "COP ", so text
    // from earlier updates cannot count.
    const auto printed = [&] {
        ClearScreenPrintf();
        cop->Update(kDt);
        for (int i = 0; i < ShownScreenLineCount(); ++i)
            if (std::strncmp(ShownScreenLineAt(i).text.c_str(), "COP ", 4) == 0) return true;
        return false;
    };
    cop->StartPursuit(nullptr, racer, FORMATION_INVALID);
    // The switch is static and outlives the test, so it is saved here and put back at the end. It
    // starts from false because the key's function toggles it and returns the new state.
    const bool was = AIVehiclePursuit::mPrintCopAction;
    AIVehiclePursuit::mPrintCopAction = false;
    EXPECT_FALSE(printed());
    EXPECT_TRUE(binding->func());
    EXPECT_TRUE(printed());
    cop->EndPursuit();
    EXPECT_FALSE(printed()) << "only chasing cops";
    EXPECT_FALSE(binding->func());
    AIVehiclePursuit::mPrintCopAction = was;
}

// Heavy support asks ramming cars for a head-on ram goal that no factory
// makes: starting it is reported and the cop drives on with its goal.
TEST_F(AIPoliceTest, AnUnknownSupportGoalIsReportedAndTheCopKeepsItsGoal)
{
    AIVehicleCopCar* cop = MakeCop({60, 0.5f, 18});
    ASSERT_NE(cop, nullptr);
    cop->StartPatrol();
    // Static because the hook is a plain function pointer: its lambda can capture nothing and so
    // cannot reach a local. It is cleared because it would keep its text if the test ran again.
    static std::string reports;
    reports.clear();
    const OSHostReportHook saved = OSHostSetReportHook([](const char* text) { reports += text; });
    cop->SetSupportGoal(UCrc32("AIGoalHeadOnRam"));
    cop->StartSupportGoal();
    // Put back before the checks, so reports made after this go to the previous hook again.
    OSHostSetReportHook(saved);
    EXPECT_TRUE(cop->IsCurrentGoal(UCrc32("AIGoalPatrol")));
    EXPECT_NE(reports.find("WARNING: AI goal"), std::string::npos) << reports;
}

}  // namespace
