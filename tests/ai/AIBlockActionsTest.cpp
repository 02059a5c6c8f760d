// Blocking on small test cars: which car is blocked (range, line-up, way of
// travel, smoke, profile, a busted chase), the fading and the stopping block,
// the wait between blocks, the handbrake spin and the overtake block.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ai/ActionCar.h"
#include "ai/AIActionBlockOvertake.h"
#include "ai/AIBlockActions.h"
#include "ai/AIPursuit.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "support/RaceCar.h"
#include "vehicle/PowerslideInfo.h"

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kMph = 0.44703f;

// The action car with a velocity, a transform whose rows are its right, up
// and forward axes, a driver class, a racer profile, a chase and boosts.
struct BlockCar : ActionTest::Car {
    explicit BlockCar(const UMath::Vector3& at, DriverClass driver = DRIVER_HUMAN) : Car(at), mDriver(driver) {}

    // Heading along `forward` (level) at `speed`, moving that way.
    void Drive(const UMath::Vector3& forward, float speed)
    {
        // Heading, speed and velocity are set together so that they always agree; the position is
        // left alone. `forward` has to be of unit length, or the velocity would not match mSpeed.
        mForward = forward;
        mSpeed = speed;
        mVelocity = {forward.x * speed, forward.y * speed, forward.z * speed};
    }
    // The right axis is the level heading turned a quarter: heading (1, 0, 0) gives (0, 0, -1), so
    // a car driving along +x has -z on its right.
    UMath::Vector3 Right() const { return {mForward.z, 0.0f, -mForward.x}; }

    const UMath::Vector3& GetLinearVelocity() const override { return mVelocity; }
    void GetRightVector(UMath::Vector3& out) const override { out = Right(); }
    void GetMatrix4(UMath::Matrix4& out) const override
    {
        const UMath::Vector3 r = Right();
        // Starting from the identity leaves the up row at (0, 1, 0), which is square to the other
        // two only while the heading is level.
        out = UMath::Matrix4::kIdentity;
        out.v0 = {r.x, r.y, r.z, 0.0f};
        out.v2 = {mForward.x, mForward.y, mForward.z, 0.0f};
        out.v3 = {mPosition.x, mPosition.y, mPosition.z, 1.0f};
    }
    DriverClass GetDriverClass() const override { return mDriver; }
    GRace::AIRacerProfile GetAIProfile() override { return mProfile; }
    AIPursuit* GetPursuit() override { return mPursuit; }
    int GetNumberOfPowerslideNOSEngaged() const override { return mBoosts; }
    // The overtake-block skill has a field of its own, so a test can switch that block off with 0
    // without changing the answer for every other skill.
    float GetSkill(AISkill skill, bool) override { return skill == kAISkill_OvertakeBlockSkill ? mBlockSkill : mSkill; }
    // The test racer's tuning, which the racing line reads.
    const Attrib::Gen::pvehicle& GetVehicleAttributes() const override { return mTuning; }
    const Attrib::Gen::aivehicle& GetAttributes() const override { return mAITuning; }
    float GetTopSpeed() const override { return 60.0f; }

    UMath::Vector3 mVelocity{};
    DriverClass mDriver;
    GRace::AIRacerProfile mProfile = GRace::kAIRacerProfile_MediumNeutral;
    AIPursuit* mPursuit = nullptr;
    int mBoosts = 0;
    float mBlockSkill = 0.5f;
    Attrib::Gen::pvehicle mTuning{Attrib::StringToKey(RaceCar::kName), 0};
    // Built from the collection that mTuning names, so it must stay declared after mTuning:
    // members are initialised in declaration order.
    Attrib::Gen::aivehicle mAITuning{mTuning.aivehicle().GetCollectionKey(), 0};
};

// A racer at the origin heading +x at 30 m/s, a human 24 m straight behind at 35 m/s.
class BlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mVaults.Loaded());
        // The target is 5 m/s faster than the blocker and so closing in, but the gap stays at 24 m
        // because nothing moves the cars.
        mBlocker.Drive({1, 0, 0}, 30.0f);
        mTarget.Drive({1, 0, 0}, 35.0f);
    }
    // Attempts until the wait of 3 s is over; the answer of the last attempt.
    static bool AttemptAfterTheWait(AIAction& block)
    {
        // Six calls of 0.5 s use up the 3 s, and even the sixth must still answer false; only the
        // seventh call may accept a target. The action must therefore be new or just finished,
        // with its full wait ahead of it.
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(block.CanBeAttempted(0.5f)) << i;
        return block.CanBeAttempted(0.5f);
    }
    // Both cars back to the start of the test: any other car would be a closer target.
    void Reset(const UMath::Vector3& targetAt, const UMath::Vector3& targetHeading, float blockerSpeed = 30.0f,
               float targetSpeed = 35.0f)
    {
        // The blocker's position is not restored because no test moves it from the origin. Its
        // skills and its chase are not restored either, so a test that changes those has to set
        // them itself.
        mBlocker.Drive({1, 0, 0}, blockerSpeed);
        mBlocker.mArcade.mSmokeVisionTimer = 0.0f;
        mBlocker.mStaging = 0;
        mTarget.mPosition = targetAt;
        mTarget.Drive(targetHeading, targetSpeed);
        mTarget.mBoosts = 0;
        mTarget.mDriver = DRIVER_HUMAN;
        mTarget.mProfile = GRace::kAIRacerProfile_MediumNeutral;
        mTarget.mSliding = false;
    }

    // Declared before the cars so that it is constructed first and destroyed last: the cars look
    // up their tuning by its name while they are being constructed.
    RaceCar mVaults;
    BlockCar mBlocker{{0, 0, 0}, DRIVER_RACER};
    BlockCar mTarget{{-24, 0, 0}};
};

TEST_F(BlockTest, ACloseTargetLinedUpBehindAndTravellingTheSameWayIsBlocked)
{
    const auto behind = [](float metres, float degrees) {
        // Places the target on a circle round the blocker, the angle measured from straight
        // behind: 24 m at 20 degrees gives about (-22.6, 0, 8.2).
        return UMath::Vector3{-metres * std::cos(degrees * kDeg), 0.0f, metres * std::sin(degrees * kDeg)};
    };
    // The cases come in pairs on either side of a limit: 24 m passes and 26 m fails, 20 degrees
    // passes and 30 fails, one boost passes and two fail at just over 60 mph (about 26.83 m/s).
    const struct {
        const char* what;
        UMath::Vector3 at;
        UMath::Vector3 heading;
        std::function<void(BlockCar& blocker, BlockCar& target)> set;
        bool blocked;
    } cases[] = {
        {"24 m straight behind", behind(24, 0), {1, 0, 0}, [](BlockCar&, BlockCar&) {}, true},
        {"26 m straight behind", behind(26, 0), {1, 0, 0}, [](BlockCar&, BlockCar&) {}, false},
        {"24 m behind, 20 degrees off its line", behind(24, 20), {1, 0, 0}, [](BlockCar&, BlockCar&) {}, true},
        {"24 m behind, 30 degrees off its line", behind(24, 30), {1, 0, 0}, [](BlockCar&, BlockCar&) {}, false},
        {"24 m ahead", {24, 0, 0}, {1, 0, 0}, [](BlockCar&, BlockCar&) {}, false},
        {"coming the other way", {24, 0, 0}, {-1, 0, 0}, [](BlockCar&, BlockCar&) {}, false},
        {"behind, 45 degrees across our way", behind(24, 0), {0.7071f, 0, 0.7071f}, [](BlockCar&, BlockCar&) {},
         false},
        {"on two power-slide boosts at 60 mph", behind(24, 0), {1, 0, 0},
         [](BlockCar&, BlockCar& t) { t.mBoosts = 2, t.Drive({1, 0, 0}, 60.0f * kMph + 0.01f); }, false},
        {"on one power-slide boost at 60 mph", behind(24, 0), {1, 0, 0},
         [](BlockCar&, BlockCar& t) { t.mBoosts = 1, t.Drive({1, 0, 0}, 60.0f * kMph + 0.01f); }, true},
        {"blinded by smoke", behind(24, 0), {1, 0, 0},
         [](BlockCar& b, BlockCar&) { b.mArcade.mSmokeVisionTimer = 1.0f; }, false},
        {"staging", behind(24, 0), {1, 0, 0}, [](BlockCar& b, BlockCar&) { b.mStaging = 1; }, false},
        {"an AI racer of the same profile", behind(24, 0), {1, 0, 0},
         [](BlockCar&, BlockCar& t) { t.mDriver = DRIVER_RACER; }, true},
        {"an AI racer of a higher profile", behind(24, 0), {1, 0, 0},
         [](BlockCar&, BlockCar& t) {
             // The blocker keeps MediumNeutral, and MediumRival ranks above it, so the target is
             // let through; an equal profile is still blocked.
             t.mDriver = DRIVER_RACER, t.mProfile = GRace::kAIRacerProfile_MediumRival;
         },
         false},
        {"an AI racer of a lower profile", behind(24, 0), {1, 0, 0},
         [](BlockCar&, BlockCar& t) {
             // SlowRival ranks below MediumNeutral even though MediumRival ranks above it, so this
             // target is blocked.
             t.mDriver = DRIVER_RACER, t.mProfile = GRace::kAIRacerProfile_SlowRival;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset comes before the case's own change, so nothing a previous case set, such as smoke
        // or boosts, carries over.
        Reset(c.at, c.heading);
        c.set(mBlocker, mTarget);
        AIActionParams params{&mBlocker};
        AIActionBlockFront block(&params);
        EXPECT_EQ(AttemptAfterTheWait(block), c.blocked);
        // A refused attempt must leave no target behind, whatever the reason for the refusal.
        EXPECT_EQ(block.GetTargetVehicle(), c.blocked ? static_cast<IVehicle*>(&mTarget) : nullptr);
        if (!c.blocked) continue;
        EXPECT_FLOAT_EQ(block.GetInitialSpeed(), 30.0f);
        // This is the straight-line distance, not the distance along the heading: the case at 20
        // degrees is only about 22.6 m back along x but still has to give 24 m.
        EXPECT_NEAR(block.GetInitialDistance(), 24.0f, 1e-4f);
    }
}

TEST_F(BlockTest, TheFollowingBlockFadesToAStopOverTenSecondsTheNoFollowBlockStopsAtOnce)
{
    AIActionParams params{&mBlocker};
    AIActionBlockFront follow(&params);
    ASSERT_TRUE(AttemptAfterTheWait(follow));
    follow.BeginAction(0.0f);
    // k falls linearly from 1 to 0 over 10 s and stays at 0 afterwards. With both cars standing
    // still, the drive speed goes 30, 15, 0, 0 and the drive target's x goes 4, -8, -20, -20.
    const struct {
        float until;
        float k;
    } steps[] = {{0.0f, 1.0f}, {5.0f, 0.5f}, {10.0f, 0.0f}, {12.0f, 0.0f}};
    float t = 0.0f;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.until);
        // The small margin keeps rounding in t from adding an extra step once the wanted time is
        // reached.
        while (t < s.until - 1e-3f) {
            follow.Update(0.5f);
            t += 0.5f;
        }
        // The loop runs no update for time 0, so one of zero length is needed before there is a
        // drive speed and target to check.
        if (s.until == 0.0f) follow.Update(0.0f);
        EXPECT_NEAR(mBlocker.mDriveSpeed, 30.0f * s.k, 1e-3f);
        // Just ahead of the target on its path: 24 m × k + 4 m.
        EXPECT_NEAR(mBlocker.mDriveTarget.x, -24.0f + 24.0f * s.k + 4.0f, 1e-3f);
        EXPECT_NEAR(mBlocker.mDriveTarget.z, 0.0f, 1e-4f);
    }

    AIActionBlockFront_NoFollow stop(&params);
    ASSERT_TRUE(AttemptAfterTheWait(stop));
    stop.BeginAction(0.0f);
    // The fading block above left the drive speed at 0, so it is raised again; otherwise the check
    // for a stop would pass even if Update did nothing.
    mBlocker.mDriveSpeed = 30.0f;
    stop.Update(0.1f);
    EXPECT_EQ(mBlocker.mDriveSpeed, 0.0f);
    EXPECT_NEAR(stop.GetBlockInProgressTimer(), 0.1f, 1e-6f);
}

TEST_F(BlockTest, EachFinishedBlockWaitsThreeSecondsBeforeTheNextAttempt)
{
    AIActionParams params{&mBlocker};
    AIActionBlockFront block(&params);
    ASSERT_TRUE(AttemptAfterTheWait(block));
    block.BeginAction(0.1f);
    EXPECT_FALSE(block.IsFinished());
    // The target drops back out of range: the block is over.
    mTarget.mPosition = {-30, 0, 0};
    // No Update comes between the move and this check, so IsFinished has to judge by where the
    // cars are now.
    EXPECT_TRUE(block.IsFinished());
    block.FinishAction(0.1f);
    EXPECT_EQ(block.GetTargetVehicle(), nullptr);
    EXPECT_EQ(block.GetDelayTillNextAttempt(), 3.0f);
    EXPECT_EQ(block.GetBlockInProgressTimer(), 0.0f);
    mTarget.mPosition = {-24, 0, 0};
    // Being back in range is not enough: the helper checks that the finished block again refuses
    // for the full 3 s before it accepts.
    EXPECT_TRUE(AttemptAfterTheWait(block));
}

// A police car blocks the car its chase is after, and tells the police so.
TEST_F(BlockTest, APoliceCarBlocksItsChaseTargetUnlessTheChaseIsBusted)
{
    // The handler is a plain function pointer made from a lambda without captures, so it can pass
    // what it received to the test only through statics. The count is set back to 0 because
    // statics outlive a single run of the test.
    static int sCopActions = 0;
    static std::string sName;
    static HSIMABLE sPerp = nullptr, sCop = nullptr;
    sCopActions = 0;
    const Dudaza::HHANDLER handler = Dudaza::Handler::Create(
        +[](const MCopAction& m) {
            ++sCopActions;
            sName = m.fActionName;
            sPerp = m.fPerpetrator;
            sCop = m.fCop;
        },
        EventSys::Hash32("Gameplay"), 0);
    {
        // The fixture's racer stands at this same spot, so the target check below shows that the
        // chase, not nearness, decides whom a police car blocks.
        BlockCar cop({0, 0, 0}, DRIVER_COP);
        cop.Drive({1, 0, 0}, 30.0f);
        AIPursuit pursuit{Sim::Param()};
        pursuit.GetTarget()->Aquire(static_cast<ISimable*>(&mTarget));
        cop.mPursuit = &pursuit;
        AIActionParams params{&cop};
        AIActionBlockFront_NoFollow block(&params);
        ASSERT_TRUE(AttemptAfterTheWait(block));
        EXPECT_EQ(block.GetTargetVehicle(), static_cast<IVehicle*>(&mTarget));
        block.BeginAction(0.0f);
        // The message is delivered when the queue is flushed, so the count and the copied fields
        // are read only after this.
        EventSys::Flush(0);
        EXPECT_EQ(sCopActions, 1);
        EXPECT_EQ(sName, "AIActionBlockFront_NoFollow");
        EXPECT_EQ(sPerp, mTarget.GetInstanceHandle());
        EXPECT_EQ(sCop, cop.GetInstanceHandle());
        block.FinishAction(0.0f);

        pursuit.mPursuitStatus = PS_BUSTED;
        // Finishing the block started a new wait of 3 s. Forty calls of 0.1 s make 4 s, so the
        // last refusals can come only from the busted chase and not from the wait.
        for (int i = 0; i < 40; ++i) EXPECT_FALSE(block.CanBeAttempted(0.1f));
        // The pursuit is declared after the cop and so destroyed before it; clearing the pointer
        // keeps the cop from holding a dead pursuit in between.
        cop.mPursuit = nullptr;
    }
    // Messages still queued when the cop and its chase went are delivered while the handler
    // exists, before it is destroyed.
    EventSys::Flush(0);
    Dudaza::Handler::Destroy(handler);
}

// The handbrake block: the blocker 15 m ahead of the target at 20 degrees off
// its heading, on its left, both at speed on a straight.
class HandbrakeBlockTest : public BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        Reset(kTargetAt, {1, 0, 0}, 32.0f, 36.0f);
    }
    // About (-14.1, 0, 5.1). Seen from the target, the blocker at the origin is 14.1 m ahead and
    // 5.1 m towards -z, the side its right axis points to.
    const UMath::Vector3 kTargetAt{-15.0f * std::cos(20 * kDeg), 0.0f, 15.0f * std::sin(20 * kDeg)};
};

TEST_F(HandbrakeBlockTest, OnlyAFastBlockerJustAheadAndToTheSideOfAStraightRunningTargetSpins)
{
    // Each refused case changes one thing in the accepted first one: speed, sliding, angle or
    // distance. The angle has a lower limit as well as an upper one, since 0 and 40 degrees both
    // fail where 20 passes.
    const struct {
        const char* what;
        std::function<void(BlockCar& blocker, BlockCar& target)> set;
        bool blocked;
    } cases[] = {
        {"fast, 15 m ahead at 20 degrees", [](BlockCar&, BlockCar&) {}, true},
        {"slower than 30 m/s", [](BlockCar& b, BlockCar&) { b.Drive({1, 0, 0}, 29.0f); }, false},
        {"the target powersliding", [](BlockCar&, BlockCar& t) { t.mSliding = true; }, false},
        {"straight ahead of the target", [](BlockCar&, BlockCar& t) { t.mPosition = {-15, 0, 0}; }, false},
        {"40 degrees off its heading",
         [](BlockCar&, BlockCar& t) { t.mPosition = {-15.0f * std::cos(40 * kDeg), 0, 15.0f * std::sin(40 * kDeg)}; },
         false},
        {"22 m away", [](BlockCar&, BlockCar& t) { t.mPosition = {-22.0f * std::cos(20 * kDeg), 0, 22.0f * std::sin(20 * kDeg)}; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(kTargetAt, {1, 0, 0}, 32.0f, 36.0f);
        c.set(mBlocker, mTarget);
        AIActionParams params{&mBlocker};
        AIActionBlockFront_Handbrake block(&params);
        EXPECT_EQ(AttemptAfterTheWait(block), c.blocked);
    }
}

TEST_F(HandbrakeBlockTest, TheSpinStartsAfterAFifthOfASecondAndTheBlockEndsPastTheTarget)
{
    mBlocker.mPowerslideNosPresses = 0;
    AIActionParams params{&mBlocker};
    AIActionBlockFront_Handbrake block(&params);
    ASSERT_TRUE(AttemptAfterTheWait(block));
    // The target's right is -z, the side the blocker is on.
    EXPECT_TRUE(block.IsToHisRight());
    block.BeginAction(0.0f);
    block.Update(0.15f);
    EXPECT_FALSE(block.IsSpinoutStarted()) << "0.15 s";
    EXPECT_FALSE(mBlocker.mArcade.mIsDoingSpinOut);
    // This brings the time since the start to 0.25 s, past the 0.2 s after which the spin begins;
    // the first update stopped short of it at 0.15 s.
    block.Update(0.1f);
    ASSERT_TRUE(block.IsSpinoutStarted()) << "0.25 s";
    const GArcadeStatus::SpinOutSettings& spin = mBlocker.mArcade.mSpinoutSettings;
    EXPECT_TRUE(mBlocker.mArcade.mIsDoingSpinOut);
    EXPECT_EQ(spin.spinoutType, GRace::ePickupSpinoutTypeHandbrake);
    EXPECT_EQ(spin.numberSpins, 1);
    EXPECT_FLOAT_EQ(spin.spinDuration, 0.75f);
    // The spin settings take this speed in miles per hour: 32 m/s × 2.23699 is about 71.6.
    EXPECT_FLOAT_EQ(spin.slowDownInitSpeed, 32.0f * 2.23699f);
    EXPECT_FLOAT_EQ(spin.slowDownDuration, 2.0f);
    // Right (0, 0, -1) and the target's heading (1, 0, 0) are square: 90 degrees, the other way round.
    EXPECT_NEAR(spin.spinAngle, -90.0f * 0.017453f, 1e-4f);
    EXPECT_TRUE(mBlocker.mPowerslideNosDisengaged);
    EXPECT_FALSE(block.IsFinished());

    // Turned round past the target: over.
    mBlocker.Drive({-1, 0, 0}, 5.0f);
    block.Update(0.1f);
    EXPECT_TRUE(block.IsFinished());
    block.FinishAction(0.1f);
    // Finishing has to clear the car's own spin state as well as the block's flag, or the car
    // would go on spinning with no block in charge of it.
    EXPECT_FALSE(mBlocker.mArcade.mIsDoingSpinOut);
    EXPECT_FALSE(block.IsSpinoutStarted());
    EXPECT_EQ(block.GetDelayTillNextAttempt(), 3.0f);
    // A finished block that nothing replaced is still updated: without a target it only drives on.
    mBlocker.mDriveSpeed = 7.0f;
    block.Update(0.1f);
    // The 7 is a marker that no block would choose, so finding it unchanged shows that the update
    // left the drive speed alone.
    EXPECT_EQ(mBlocker.mDriveSpeed, 7.0f);
    EXPECT_EQ(block.GetBlockInProgressTimer(), 0.0f);

    // 36 m apart also ends it.
    Reset(kTargetAt, {1, 0, 0}, 32.0f, 36.0f);
    ASSERT_TRUE(AttemptAfterTheWait(block));
    block.BeginAction(0.0f);
    block.Update(0.1f);
    EXPECT_FALSE(block.IsFinished());
    // Only 0.1 s of the block has passed, so the distance ends it before the spin has begun.
    mTarget.mPosition = {-36, 0, 0};
    EXPECT_TRUE(block.IsFinished());
}

TEST_F(BlockTest, TheOvertakeBlockNeverBlocksWithoutSkillNorAnAIRacer)
{
    const struct {
        const char* what;
        float skill;
        DriverClass target;
        bool blocked;
    } cases[] = {
        {"a human overtaking", 0.5f, DRIVER_HUMAN, true},
        {"no overtake-block skill", 0.0f, DRIVER_HUMAN, false},
        {"an AI racer overtaking", 0.5f, DRIVER_RACER, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The skill is set before the block is made because the limiting angle is checked straight
        // after construction: 0.9 - 0.3 × 0.5 = 0.75 with skill, 0.9 without.
        mBlocker.mBlockSkill = c.skill;
        mTarget.mDriver = c.target;
        AIActionParams params{&mBlocker};
        AIActionBlockOvertake overtake(&params);
        EXPECT_FLOAT_EQ(overtake.GetBlockFront().GetLimitingAngle(), 0.9f - 0.3f * c.skill);
        EXPECT_FLOAT_EQ(overtake.GetScore(), 0.7f);
        bool attempted = false;
        // Stops at the first acceptance, so the action is not asked again once it has agreed. A
        // refused case is tried for the full 4 s, so a wait alone cannot explain the refusal.
        for (int i = 0; i < 8 && !attempted; ++i) attempted = overtake.CanBeAttempted(0.5f);
        EXPECT_EQ(attempted, c.blocked);
        if (!attempted) continue;
        // Blocking lasts the block duration (the blocker's skill, 0.5 s), then waits the interval.
        overtake.BeginAction(0.0f);
        mBlocker.mSkill = 0.5f;
        // Six updates of 0.1 s make 0.6 s, just past the 0.5 s that the block lasts.
        for (int i = 0; i < 6; ++i) overtake.Update(0.1f);
        EXPECT_TRUE(overtake.IsFinished());
        overtake.FinishAction(0.0f);
        EXPECT_FLOAT_EQ(overtake.GetTimeUntilNextBlock(), 0.5f);
        // Only 0.1 s of the 0.5 s interval has gone by, so the same target is refused for now.
        EXPECT_FALSE(overtake.CanBeAttempted(0.1f));
    }
}

}  // namespace
