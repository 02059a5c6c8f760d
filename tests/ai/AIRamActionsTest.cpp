// Ramming: whom a racer may ram, the approach and chance tests of the side
// swipe, its back-off from a busted car, and the geometry of the NOS charge.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AIRamActions.h"
#include "ai/ActionCar.h"
#include "ai/ChaseTuning.h"
#include "support/RaceCar.h"
#include "sim/SimCollision.h"

namespace {

TEST(SideRam, ARacerRamsOnlyACarItOutAttacksAndOfTwoAIRacersOnlyTheHigherProfile)
{
    // The first three rows pin the scalar test: 1.0 against 1.0 passes, so a tie is enough and a
    // defence above the attack refuses. The fourth row has the better profile, 3 over 1, and is
    // still refused because 0.5 does not reach 1.0. The last row also has the better profile and
    // fails, since a racer target needs both cars to be AI driven.
    struct Case {
        const char* what;
        float attack, defence;
        bool racer, bothAI;
        // Profiles matter for racer targets and must be strictly higher: 2 against 2 is refused.
        // The non-racer rows leave both at 0.
        int own, target;
        bool rams;
    } cases[] = {
        {"out-attacks a non-racer", 1.0f, 0.5f, false, false, 0, 0, true},
        {"equal scalars", 1.0f, 1.0f, false, false, 0, 0, true},
        {"defence above attack", 0.5f, 1.0f, false, false, 0, 0, false},
        {"defence above attack, even a lower racer", 0.5f, 1.0f, true, true, 3, 1, false},
        {"AI racer of a lower profile", 1.0f, 0.5f, true, true, 3, 1, true},
        {"AI racer of the same profile", 1.0f, 0.5f, true, true, 2, 2, false},
        {"AI racer of a higher profile", 1.0f, 0.5f, true, true, 1, 3, false},
        {"a racer without an AI driver", 1.0f, 0.5f, true, false, 3, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIActionSideRam::MayRamRacer(c.attack, c.defence, c.racer, c.bothAI, c.own, c.target), c.rams)
            << c.what;
}

TEST(SideRam, ANonCopNeedsTheGapClosingAtLeastATenthOfAMetreASecondAndContactWithinThreeSeconds)
{
    // A negative closing speed means the gap is shrinking, and the time to contact is the gap over
    // that speed with the sign turned: 10 m at -5 m/s gives 2 s, while 10 m opening at 2 m/s gives
    // -5 s. Both limits are inclusive, as the rows at exactly 0.1 m/s and exactly 3 s pass.
    // Overlapping cars, with a gap below zero, may ram even while they move apart.
    struct Case {
        const char* what;
        bool cop;
        float gap, closing;
        bool allowed;
        // A closing speed of zero has no contact time; the row expects 0 rather than the result of
        // a division by zero.
        float timeToContact;
    } cases[] = {
        {"closing 5 m/s over 10 m", false, 10.0f, -5.0f, true, 2.0f},
        {"closing just too slowly", false, 0.01f, -0.05f, false, 0.2f},
        {"closing at exactly 0.1 m/s, 0.2 m off", false, 0.02f, -0.1f, true, 0.2f},
        {"contact in 4 s", false, 20.0f, -5.0f, false, 4.0f},
        {"contact in exactly 3 s", false, 15.0f, -5.0f, true, 3.0f},
        {"opening", false, 10.0f, 2.0f, false, -5.0f},
        {"not closing at all", false, 10.0f, 0.0f, false, 0.0f},
        {"already touching", false, -1.0f, 2.0f, true, 0.5f},
        {"a cop, opening", true, 10.0f, 2.0f, true, -5.0f},
        {"a cop, contact in 40 s", true, 40.0f, -1.0f, true, 40.0f},
    };
    for (const Case& c : cases) {
        // A value no row expects, so a call that returns without writing the time fails here.
        // Refusals and cops must report the time as well.
        float t = -99.0f;
        EXPECT_EQ(AIActionSideRam::ClosingAllows(c.cop, c.gap, c.closing, t), c.allowed) << c.what;
        EXPECT_NEAR(t, c.timeToContact, 1e-5f) << c.what;
    }
}

TEST(SideRam, AMissedRollWaitsTheRamDelayOverTheRamFactorAndRivalsNeverRoll)
{
    // The chance is the skill times the ram factor, and a draw equal to it still passes. With a
    // skill of 0.25 and a factor of 2 the chance is 0.5: a draw of 0.45 passes and 0.99 misses.
    // The miss then waits the delay skill over the factor, 6 / 2 = 3 s, so a high factor makes a
    // car both likelier to ram and quicker to try again.
    struct Case {
        const char* what;
        bool rivals;
        float draw, skill, factor, delaySkill;
        bool allowed;
        float delay;
    } cases[] = {
        {"within the skill", false, 0.3f, 0.5f, 1.0f, 6.0f, true, -1.0f},
        {"at the skill", false, 0.5f, 0.5f, 1.0f, 6.0f, true, -1.0f},
        {"missed", false, 0.6f, 0.5f, 1.0f, 6.0f, false, 6.0f},
        {"missed with a ram factor of 2", false, 0.99f, 0.25f, 2.0f, 6.0f, false, 3.0f},
        {"a factor of 2 doubles the chance", false, 0.45f, 0.25f, 2.0f, 6.0f, true, -1.0f},
        {"rivals, whatever the draw", true, 0.99f, 0.0f, 1.0f, 6.0f, true, -1.0f},
    };
    for (const Case& c : cases) {
        // Passing rolls expect this -1 back, which shows that the delay is written on a miss and
        // otherwise left alone.
        float delay = -1.0f;
        EXPECT_EQ(AIActionSideRam::RollAllows(c.rivals, c.draw, c.skill, c.factor, c.delaySkill, delay), c.allowed)
            << c.what;
        EXPECT_FLOAT_EQ(delay, c.delay) << c.what;
    }
}

TEST(SideRam, AfterABustTheRammerBacksOffFiveMetresAlongItsRoadForAtMostTwoSeconds)
{
    // The back-off works from the positions passed in, so the action can be built without a car.
    AIActionParams params{nullptr};
    AIActionSideRam ram(&params);
    // Five metres from z = 20 along -z puts the point at z = 15, with x unchanged.
    ram.StartBackOff({10.0f, 0.0f, 20.0f}, {0.0f, 0.0f, -1.0f});
    EXPECT_TRUE(ram.mBackOff);
    EXPECT_FLOAT_EQ(ram.mTargPos.x, 10.0f);
    EXPECT_FLOAT_EQ(ram.mTargPos.z, 15.0f);
    EXPECT_FALSE(ram.ShouldDoIt()) << "no target: nothing to back off from";

    // Never reaching the point: the back-off still ends after 2 s.
    int steps = 0;
    // The car is held at its start, 5 m from the point, so time alone can end the back-off. Eight
    // steps of 0.25 s make exactly 2 s, which is not yet past the limit; the ninth makes 2.25 s
    // and the tenth acts on it. That last step still returns true. The cap of 100 keeps a broken
    // timer from hanging the test.
    while (ram.mBackOff && steps < 100) {
        EXPECT_TRUE(ram.StepBackOff(0.25f, {10.0f, 0.0f, 20.0f}));
        ++steps;
    }
    EXPECT_FALSE(ram.mBackOff);
    EXPECT_EQ(steps, 10) << "the timer passes 2 s on the ninth step and is seen on the tenth";

    // Within sqrt 2 m of the point the car stops driving to it.
    ram.StartBackOff({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // The point is now (5, 0, 0). From (4, 0, 1) it is 1 m away on both axes, exactly sqrt 2 m,
    // and the limit itself counts as arrived. From (3, 0, 1) it is sqrt 5 m away, so the car
    // drives on again.
    EXPECT_FALSE(ram.StepBackOff(0.25f, {4.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(ram.StepBackOff(0.25f, {3.0f, 0.0f, 1.0f}));
}

// A car moving along +x with a driver class, rivals and a ram skill.
struct RamCar : ActionTest::Car {
    RamCar(const UMath::Vector3& at, DriverClass driver) : Car(at), mDriver(driver) {}
    void Drive(float speed)
    {
        mSpeed = speed;
        mVelocity = {speed, 0.0f, 0.0f};
    }
    const UMath::Vector3& GetLinearVelocity() const override { return mVelocity; }
    DriverClass GetDriverClass() const override { return mDriver; }
    bool IsRivalsWith(ISimable*) override { return false; }
    // With a skill of 1 and a factor of 1, a draw of up to 1 passes the roll, which keeps the
    // outcome of the tests from depending on chance.
    float GetSkill(AISkill, bool) override { return 1.0f; }
    // No ram factor: the skills stand as they are.
    const Attrib::Gen::pvehicle& GetVehicleAttributes() const override { return mTuning; }

    UMath::Vector3 mVelocity{};
    // Left without a record by default; the ram factor test puts a loaded one here.
    Attrib::Gen::pvehicle mTuning;
    DriverClass mDriver;
};

// The rammer at the origin, the target 8 m to its side, both heading +x.
class SideRamTest : public ::testing::Test {
protected:
    // The dispatcher exists before the test body builds its cars and goes after they are
    // destroyed, since the cars are locals of that body.
    void SetUp() override { Sim::Internal::CreateCollisionDispatcher(); }
    void TearDown() override { Sim::Internal::DestroyCollisionDispatcher(); }
};

TEST_F(SideRamTest, ASpinningCarIsLeftAloneAndOnlyACopRamsWhileTheGapBarelyCloses)
{
    // The target drives at 16 m/s, so the closing speed is the rammer's speed less 16: 20 gives 4
    // m/s and 16.05 gives 0.05 m/s, under the 0.1 m/s a non-cop needs. The last row shows that a
    // cop's exemption from the closing test does not extend to a spinning target.
    struct Case {
        const char* what;
        DriverClass driver;
        float ownSpeed;
        bool spinning, rams;
    } cases[] = {
        {"a racer closing at 4 m/s", DRIVER_RACER, 20.0f, false, true},
        {"a racer closing at 0.05 m/s", DRIVER_RACER, 16.05f, false, false},
        {"a cop closing at 0.05 m/s", DRIVER_COP, 16.05f, false, true},
        {"a racer at a spinning car", DRIVER_RACER, 20.0f, true, false},
        {"a cop at a spinning car", DRIVER_COP, 20.0f, true, false},
    };
    for (const Case& c : cases) {
        RamCar own({0.0f, 0.0f, 0.0f}, c.driver);
        RamCar target({0.0f, 0.0f, 8.0f}, DRIVER_HUMAN);
        own.Drive(c.ownSpeed);
        target.Drive(16.0f);
        target.mArcade.mIsDoingSpinOut = c.spinning;
        AIActionParams params{&own};
        AIActionSideRam ram(&params);
        // Set by hand because nothing in this test chooses a target, and the action declines
        // without one.
        ram.mTmpTargetVehicle = &target;
        EXPECT_EQ(ram.ShouldDoIt(), c.rams) << c.what;
        // Refused rows make no promise about the aim points, so these are checked for rams alone.
        if (!c.rams) continue;
        // Aimed 0.3 s ahead of the target, then on by the time to contact.
        const float contact = c.driver == DRIVER_RACER ? 1.0f : 4.0f / 0.05f;
        // For the racer this is 16 * 0.3 = 4.8 m, and the point below is 16 * 1.3 = 20.8 m. The
        // expected contact times put the gap at 4 m, though the cars' positions are 8 m apart. The
        // cop's contact is 80 s off, which magnifies the rounding in 16.05 - 16, hence the wider
        // tolerance on the second check.
        EXPECT_NEAR(ram.mTargetVehicleAimPosition.x, 16.0f * 0.3f, 1e-4f) << c.what;
        EXPECT_NEAR(ram.mWorldAimPosition.x, 16.0f * (0.3f + contact), 0.1f) << c.what;
    }
}

TEST(NosRam, TheChargeNeedsTheTargetNearAheadAndMetWithinASecondAtSpeed)
{
    // Each refused row breaks one limit while keeping clear of the others. At 31 m the cars close
    // at 45 m/s and would meet in 0.69 s, so distance alone refuses it; 25 m at 20 m/s is near
    // enough but takes 1.25 s. The target at (8, 0, 6) is 10 m off, so its dot with the nose is 6
    // / 10. The last row has a relative speed of 20 m/s, but away from the target, so the sign
    // counts.
    const UMath::Vector3 origin{0.0f, 0.0f, 0.0f}, nose{0.0f, 0.0f, 1.0f};
    struct Case {
        const char* what;
        UMath::Vector3 ownVel, targetPos, targetVel;
        bool allowed;
    } cases[] = {
        {"20 m ahead, closing at 25 m/s", {0, 0, 45}, {0, 0, 20}, {0, 0, 20}, true},
        {"31 m ahead", {0, 0, 65}, {0, 0, 31}, {0, 0, 20}, false},
        {"closing at 15 m/s", {0, 0, 30}, {0, 0, 10}, {0, 0, 15}, true},
        {"closing at 14 m/s", {0, 0, 29}, {0, 0, 10}, {0, 0, 15}, false},
        {"contact in 1.25 s", {0, 0, 40}, {0, 0, 25}, {0, 0, 20}, false},
        {"off to the side (dot 0.6)", {0, 0, 45}, {8, 0, 6}, {0, 0, 20}, false},
        {"ahead at dot 0.8", {0, 0, 45}, {6, 0, 8}, {0, 0, 20}, true},
        {"pulling away", {0, 0, 20}, {0, 0, 10}, {0, 0, 40}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIActionNosRam::GeometryAllows(origin, c.ownVel, nose, c.targetPos, c.targetVel), c.allowed)
            << c.what;
}

TEST(PullOverRam, TheSlotIsTurnedIntoTheTargetsHeadingOrItsFacingWhenAlmostStill)
{
    // The slot's x is to the target's right and its z along its heading. Turned to +x, the -3
    // along the heading becomes x = -3 and the 2 to the right becomes z = -2. In the first row the
    // car faces +x but moves along +z, and the movement wins; at 1 m/s the facing is used instead.
    struct Case {
        const char* what;
        UMath::Vector3 velocity, forward, expected;
    } cases[] = {
        {"moving along +z", {0, 0, 10}, {1, 0, 0}, {2, 0, -3}},
        {"moving along +x", {10, 0, 0}, {0, 0, 1}, {-3, 0, -2}},
        {"creeping along +x, facing +z", {1.0f, 0, 0}, {0, 0, 1}, {2, 0, -3}},
    };
    for (const Case& c : cases) {
        const UMath::Vector3 v = AIActionRam::OffsetInTargetFrame({2, 0, -3}, c.velocity, c.forward);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << c.what;
    }
}

TEST(PullOverRam, AWayToTheSlotThroughTheTargetIsTakenRoundItsSide)
{
    // Just ahead of the target, the slot behind it: straight there runs through it.
    const UMath::Vector3 around = AIActionRam::SeekAround({0, 0, -10}, {0, 0, -5});
    // The root is 14.5, so the expected vector is about (10.86, 0, -10.34): the direction of a
    // point 10.5 m beside the target, drawn out to a length of 15. The mirrored point at -10.5 is
    // just as good, which is why the tie has to be settled by a fixed rule.
    const float scale = 15.0f / std::sqrt(10.5f * 10.5f + 100.0f);
    EXPECT_NEAR(around.x, 10.5f * scale, 1e-4f) << "the tie goes to the left-hand candidate";
    EXPECT_NEAR(around.z, -10.0f * scale, 1e-4f);

    // On a straight way the offset comes back unchanged. The second row has the same relative
    // position as the detour above, so the 0.25 m offset is what makes the difference.
    struct Case {
        const char* what;
        UMath::Vector3 rel, offset;
    } straight[] = {
        {"behind, slot beside: the way misses the target", {0, 0, 10}, {3, 0, 0}},
        {"a slot too close to go round", {0, 0, -10}, {0, 0, -0.25f}},
    };
    for (const Case& c : straight) {
        const UMath::Vector3 v = AIActionRam::SeekAround(c.rel, c.offset);
        EXPECT_FLOAT_EQ(v.x, c.offset.x) << c.what;
        EXPECT_FLOAT_EQ(v.z, c.offset.z) << c.what;
    }
}

TEST(PullOverRam, TheCarStopsOnceItsSteeringIsWithinAFewCentimetresOfItsPoint)
{
    // The limit is 0.2 for a calm driver and is itself not a stop. It shrinks with aggressiveness:
    // at 0.5 it lies between 0.16 and 0.17, at 1 between 0.13 and 0.15, so an aggressive car has
    // to get closer before it stops.
    struct Case {
        float steering, aggressiveness;
        bool stops;
    } cases[] = {
        {0.19f, 0.0f, true},  {0.2f, 0.0f, false}, {0.15f, 1.0f, false},
        {0.13f, 1.0f, true},  {0.16f, 0.5f, true}, {0.17f, 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIActionRam::StopsBeside(c.steering, c.aggressiveness), c.stops)
            << c.steering << " at aggressiveness " << c.aggressiveness;
}

TEST(AttackRam, TheAttackWaitsThreeSecondsInRangeRamsForTwoSecondsFromContactThenWaitsAgain)
{
    AIActionParams params{nullptr};
    AIActionAttack attack(&params);
    // The steps share one action and carry its timers along, so their order matters. Contact at
    // 5.9 s does not extend the burst: two seconds from there would still cover 6.1 s, where the
    // attack is expected to be over.
    struct Step {
        float t, dist;
        bool attacks;
    } steps[] = {
        {0.0f, 40.0f, false},  // out of range: the wait starts over (until 3 s)
        {1.0f, 20.0f, false},  // in range, still waiting
        {3.5f, 20.0f, true},   // the wait is over
        {4.0f, 4.0f, true},    // contact: two more seconds (until 6 s)
        {5.9f, 4.0f, true},
        {6.1f, 4.0f, false},   // the burst is over: wait until 9.1 s
        {8.0f, 10.0f, false},
        {9.2f, 10.0f, true},
        {9.5f, 31.0f, false},  // gone out of range
    };
    for (const Step& s : steps)
        EXPECT_EQ(attack.Decide(s.t, s.dist * s.dist), s.attacks) << "at " << s.t << " s, " << s.dist << " m";

    AIActionAttack fresh(&params);
    // The second argument is a squared distance, so this is 2 m, well in range, and 10 s is longer
    // than a full wait. It is refused all the same, because a wait starts when the target is seen
    // out of range.
    EXPECT_FALSE(fresh.Decide(10.0f, 4.0f)) << "never out of range yet: no wait has started";
}

// The ram factor scales the car's ram skills; missing or unusable, it leaves them as they are.
TEST(RamActions, TheRamFactorAndTheLevelsAggressivenessComeFromTheCarsAndTheLevelsRecords)
{
    RaceCar racer;
    ChaseTuning tuning;
    const struct {
        const char* car;
        float factor;
    } cases[] = {{"rammer", ChaseTuning::kRamFactor}, {"unusable_rammer", 1.0f}, {"plain_car", 1.0f}};
    for (const auto& c : cases) {
        RamCar car({0.0f, 0.0f, 0.0f}, DRIVER_RACER);
        car.mTuning = Attrib::Gen::pvehicle(Attrib::StringToKey(c.car), 0);
        // A record that failed to load could also yield a factor of 1.0, and two of the rows would
        // then pass for the wrong reason.
        ASSERT_TRUE(car.mTuning.IsValid()) << c.car;
        EXPECT_FLOAT_EQ(AIActionSideRam::RamFactorOf(&car), c.factor) << c.car;
    }
    EXPECT_FLOAT_EQ(AIActionSideRam::RamFactorOf(nullptr), 1.0f);

    const Attrib::Gen::pursuitlevels level(Attrib::StringToKey("hard_level"), 0);
    EXPECT_FLOAT_EQ(level.RamAggressiveness(), ChaseTuning::kAggressiveness);
    // The chasing racer's NOS hold distance is stored under its fixed key.
    const float* hold = static_cast<const float*>(level.GetAttributePointer(0x2138b89e, 0));
    ASSERT_NE(hold, nullptr);
    EXPECT_FLOAT_EQ(*hold, ChaseTuning::kNOSHoldDistance);
}

// Other tests may stand in their own makers for these names, so the makers are called directly.
TEST(RamActions, EachIsMadeWithItsPriority)
{
    const struct {
        const char* name;
        AIAction* (*make)(AIActionParams*);
        float priority;
    } cases[] = {
        {"side", AIActionSideRam::Construct, 0.4f},     {"PIT", AIActionPitRam::Construct, 0.4f},
        {"NOS", AIActionNosRam::Construct, 0.3f},       {"pull-over", AIActionRam::Construct, 0.1f},
        {"head-on", AIActionHeadOnRam::Construct, 0.1f}, {"attack", AIActionAttack::Construct, 0.5f},
    };
    for (const auto& c : cases) {
        AIActionParams params{nullptr};
        // The caller owns what the maker returns, hence the delete below. Making the action and
        // reading its score both work without a car.
        AIAction* action = c.make(&params);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_FLOAT_EQ(action->GetScore(), c.priority) << c.name;
        delete action;
    }
}

}  // namespace
