// The special drivers on the racing line: where a police car finds its target
// along the route, the speed it holds against it and when it gives up; the
// speed of the car chasing the leader; and which way round the tutorial
// opponent reads the lap.
#include <gtest/gtest.h>

#include "ai/AIRaceVariantActions.h"
#include "ai/AITuningCurves.h"
#include "database/DALManager.h"

namespace {

TEST(PursuitRacer, TheSignedOffsetFollowsTheRouteAcrossTheLapLineAndIsPushedOutByTheFormation)
{
    struct Case {
        const char* what;
        float target, own, lap, formation, expected;
    } cases[] = {
        {"30 m behind in the same lap", 470.0f, 500.0f, 1000.0f, 0.0f, -30.0f},
        {"40 m ahead in the same lap", 540.0f, 500.0f, 1000.0f, 0.0f, 40.0f},
        // Behind across the line: the gap is counted back over the line, not forward round the lap.
        {"the cop past the lap line, the target just short of it", 990.0f, 10.0f, 1000.0f, 0.0f, -20.0f},
        {"the target past the lap line, the cop just short of it", 10.0f, 990.0f, 1000.0f, 0.0f, 20.0f},
        {"ahead, formation 25 m further", 540.0f, 500.0f, 1000.0f, 25.0f, 65.0f},
        {"behind, formation 25 m further back", 470.0f, 500.0f, 1000.0f, 25.0f, -55.0f},
        {"level: counted as behind", 500.0f, 500.0f, 1000.0f, 25.0f, -25.0f},
    };
    // From 10 to 990 the plain difference is 980, more than half the lap, so one lap is taken off:
    // 980 - 1000 = -20. The formation distance then follows the sign, giving 40 + 25 = 65 but -30
    // - 25 = -55. A difference of zero takes the minus sign.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AIActionPursuitRacer::SignedRouteOffset(c.target, c.own, c.lap, c.formation), c.expected)
            << c.what;
}

// A cop with no car of its own: only the speed rule runs.
struct Cop {
    explicit Cop(float offset, float spawnTimer = 2.0f) : action(&params)
    {
        // The action keeps the side and the squared distance apart: an offset of -30 becomes a
        // false flag and 900. Tests give one signed number and need not square it themselves.
        action.mTargetOffsetIsAhead = offset > 0.0f;
        action.mDistanceToTargetOffset = offset * offset;
        // The default of 2 s lies past the first second after spawning, in which a distant target
        // does not yet end the chase.
        action.mSpawnTimer = spawnTimer;
    }
    // Must be declared before the action, which is constructed with its address; members are built
    // in the order they are declared.
    AIActionParams params{nullptr};
    AIActionPursuitRacer action;
};

TEST(PursuitRacer, AMovingTargetBehindIsClosedOnMoreSlowlyTheNearerItIs)
{
    // The cop is ahead and drops below the target's speed to let it come up. At 30 m the share is
    // 900 / 2500 = 0.36, giving 20 * (1 - 0.18) = 16.4 m/s. Beyond 50 m the share stays at 1, so
    // the speed never falls below half the target's.
    struct Case {
        float offset, targetSpeed, expected;
    } cases[] = {
        {-30.0f, 20.0f, 20.0f * (1.0f - 0.5f * 900.0f / 2500.0f)},
        {-60.0f, 20.0f, 10.0f},  // far behind: half its speed at most
        {-0.5f, 20.0f, 20.0f * (1.0f - 0.5f * 0.25f / 2500.0f)},
    };
    for (const Case& c : cases) {
        Cop cop(c.offset);
        AIActionPursuitRacer::Chase chase;
        chase.targetSpeed = c.targetSpeed;
        chase.ownSpeed = 25.0f;
        float speed = 50.0f;
        EXPECT_FALSE(cop.action.RegulateSpeed(0.1f, chase, speed));
        EXPECT_FLOAT_EQ(speed, c.expected) << c.offset;
        EXPECT_TRUE(cop.action.mForbiddenToBoost) << "no NOS while easing onto a target behind";
    }
}

TEST(PursuitRacer, TheCupIsTheCareersAndTheFirstWhenTheGameDataHasNone)
{
    // The game data is global, so values left by an earlier test are cleared first, and the reset
    // at the end keeps cup 2 out of later tests.
    gTheDALManager.Reset();
    EXPECT_EQ(AIActionPursuitRacer::CareerCupIndex(), 0);
    gTheDALManager.SetInt(DALManager::kCareerCup, 2);
    EXPECT_EQ(AIActionPursuitRacer::CareerCupIndex(), 2);
    gTheDALManager.Reset();
}

TEST(PursuitRacer, AStoppedTargetBehindIsWaitedForFiveSecondsThenTheCupMinimumApplies)
{
    const int cups[] = {0, 1, 2};
    // The tiers run against the cup index: cup 0 uses tier 3 and cup 2 uses tier 1.
    const float least[] = {Tweak_CopMinimumSpeedTier3, Tweak_CopMinimumSpeedTier2, Tweak_CopMinimumSpeedTier1};
    for (int i = 0; i < 3; ++i) {
        Cop cop(-30.0f);
        AIActionPursuitRacer::Chase chase;
        // Half a metre per second still counts as stopped.
        chase.targetSpeed = 0.5f;
        chase.ownSpeed = 10.0f;
        chase.cupIndex = cups[i];
        float speed = 0.0f;
        for (int step = 0; step < 6; ++step) {
            // The speed is both input and result, so the skill speed has to be put back before
            // each call, or the next step would start from the zero of the last one.
            speed = 40.0f;
            cop.action.RegulateSpeed(0.5f, chase, speed);
        }
        EXPECT_EQ(speed, 0.0f) << "3 s stopped";
        // Four more half-second steps bring the total to 5 s. The stop timer lives in the action,
        // so the same cop must be used across both loops.
        for (int step = 0; step < 4; ++step) {
            speed = 40.0f;
            cop.action.RegulateSpeed(0.5f, chase, speed);
        }
        EXPECT_FLOAT_EQ(speed, least[i]) << "5 s stopped, cup " << cups[i];
        // Moving again: the stop timer starts over.
        chase.targetSpeed = 20.0f;
        cop.action.RegulateSpeed(0.5f, chase, speed);
        EXPECT_EQ(cop.action.mTargetIsStopTimer, 0.0f);
    }
    // A target without a car is not reasoned about: the skill speed stands.
    Cop cop(-30.0f);
    AIActionPursuitRacer::Chase chase;
    chase.hasTargetVehicle = false;
    chase.targetSpeed = 20.0f;
    float speed = 40.0f;
    cop.action.RegulateSpeed(0.5f, chase, speed);
    EXPECT_EQ(speed, 40.0f);
}

TEST(PursuitRacer, AheadTheCopEasesIntoItsFormationSlotOrOntoTheTarget)
{
    // In formation the cop takes the target's speed plus 0.9 of its own excess: 30 + 9 = 39.
    // Without one, the reach is 15 * 10 / 20 = 7.5 m: at 6 m the share is 36 / 56.25 = 0.64,
    // giving 26.4, while at 10 m the skill speed stands. Twice the excess doubles the reach to 15
    // m.
    struct Case {
        const char* what;
        float offset;
        bool formation;
        float formationDist, targetSpeed, ownSpeed, skillSpeed, expected;
        bool forbidden;
    } cases[] = {
        {"formation, inside its slot's ease", 20.0f, true, 40.0f, 30.0f, 40.0f, 60.0f, 30.0f + 0.9f * 10.0f, true},
        {"formation, short of its slot's ease", 30.0f, true, 40.0f, 30.0f, 40.0f, 60.0f, 60.0f, false},
        {"formation, never below the cup minimum", 20.0f, true, 40.0f, 5.0f, 6.0f, 60.0f,
         Tweak_CopMinimumSpeedTier3, true},
        {"no formation, faster: eased by the share of (15 dv / tv)^2", 6.0f, false, 0.0f, 20.0f, 30.0f, 60.0f,
         20.0f + (36.0f / 56.25f) * 10.0f, true},
        {"no formation, faster, beyond the reach: the skill speed", 10.0f, false, 0.0f, 20.0f, 30.0f, 60.0f, 60.0f,
         false},
        {"no formation, faster, well inside the reach", 5.0f, false, 0.0f, 20.0f, 40.0f, 60.0f,
         20.0f + (25.0f / 225.0f) * 20.0f, true},
        {"no formation, slower than the target: the skill speed", 5.0f, false, 0.0f, 20.0f, 10.0f, 60.0f, 60.0f,
         false},
    };
    for (const Case& c : cases) {
        Cop cop(c.offset);
        AIActionPursuitRacer::Chase chase;
        chase.targetSpeed = c.targetSpeed;
        chase.ownSpeed = c.ownSpeed;
        chase.inFormation = c.formation;
        chase.formationDist = c.formationDist;
        float speed = c.skillSpeed;
        EXPECT_FALSE(cop.action.RegulateSpeed(0.1f, chase, speed)) << c.what;
        EXPECT_NEAR(speed, c.expected, 1e-4f) << c.what;
        // Boost is forbidden exactly in the cases where the speed is eased, and allowed where the
        // skill speed stands.
        EXPECT_EQ(cop.action.mForbiddenToBoost, c.forbidden) << c.what;
    }
}

TEST(PursuitRacer, ATargetFarAheadEndsTheChaseAfterTheFirstSecondOutsideEliminationRaces)
{
    // The limit applies on both sides, as 250 m behind ends the chase too. The 199 m case stays
    // just inside it, and a fresh spawn or an elimination race holds off the end for a target
    // ahead.
    struct Case {
        const char* what;
        float offset, spawnTimer;
        bool elimination, ends;
    } cases[] = {
        {"250 m ahead", 250.0f, 2.0f, false, true},
        {"250 m ahead, just spawned", 250.0f, 0.5f, false, false},
        {"250 m ahead in an elimination race", 250.0f, 2.0f, true, false},
        {"250 m behind", -250.0f, 2.0f, false, true},
        {"199 m ahead", 199.0f, 2.0f, false, false},
    };
    for (const Case& c : cases) {
        Cop cop(c.offset, c.spawnTimer);
        AIActionPursuitRacer::Chase chase;
        chase.targetSpeed = 30.0f;
        // Slower than the target, so no easing applies ahead of the cop, and 55 comes back
        // unchanged wherever the chase goes on.
        chase.ownSpeed = 20.0f;
        chase.elimination = c.elimination;
        float speed = 55.0f;
        EXPECT_EQ(cop.action.RegulateSpeed(0.1f, chase, speed), c.ends) << c.what;
        EXPECT_FLOAT_EQ(speed, c.ends ? Tweak_EndPursuitSpeed : 55.0f) << c.what;
    }
}

TEST(BotherFirstRacer, TheChaseSpeedRidesTheLeaderAndLeavesTheSpeedAloneOutOfRange)
{
    // The factor turns km/h into m/s, so 200 km/h is about 55.6. That is below twice the leader's
    // 30 m/s, so here the speed falls from 60 towards the top as the distance grows; at 100 m it
    // is halfway, about 57.8.
    const float top = 200.0f * 0.27778f;
    struct Case {
        const char* what;
        float leaderSpeed, dist, maxKmh;
        bool inRange;
        float expected;
    } cases[] = {
        {"100 m ahead at 30 m/s", 30.0f, 100.0f, 200.0f, true, 60.0f + 0.5f * (top - 60.0f)},
        {"just ahead: twice the leader", 30.0f, 0.001f, 200.0f, true, 60.0f + 0.000005f * (top - 60.0f)},
        {"a crawl becomes the cop minimum", 0.0f, 100.0f, 1.0f, true, COP_MIN_SPEED},
        {"2 m behind the leader's line", 30.0f, -2.0f, 200.0f, true, 18.0f},
        {"5 m behind: stopped", 30.0f, -5.0f, 200.0f, true, 0.0f},
        {"200 m ahead: out of range", 30.0f, 200.0f, 200.0f, false, -1.0f},
        {"far ahead: out of range", 30.0f, 900.0f, 200.0f, false, -1.0f},
    };
    for (const Case& c : cases) {
        // No rule yields a negative speed, so finding -1 afterwards proves that an out-of-range
        // call did not write to it. Exactly 200 m is already out of range.
        float speed = -1.0f;
        EXPECT_EQ(AIActionBotherFirstRacer::ChaseSpeed(c.leaderSpeed, c.dist, c.maxKmh, speed), c.inRange) << c.what;
        EXPECT_NEAR(speed, c.expected, 1e-3f) << c.what;
    }
}

TEST(BotherFirstRacer, WithoutALeaderInRangeTheSpeedAndAccelerationAreDefined)
{
    AIActionParams params{nullptr};
    AIActionBotherFirstRacer action(&params);
    // Clears the spawn state, so the result comes from having no leader and not from a fresh
    // spawn.
    action.mJustSpawned = false;
    // Odd starting values show that both results are really written, not just left at zero.
    float speed = 123.0f, accel = 456.0f;
    action.GetDesiredSpeedAndAccel(0.1f, speed, accel);
    EXPECT_EQ(speed, 0.0f);
    EXPECT_EQ(accel, 0.0f);
}

TEST(TutorialRacer, TheTargetIsAheadByLapShareWithTheLapLineBetweenThemReadTheOtherWay)
{
    struct Case {
        float own, target;
        bool ahead;
    } cases[] = {
        {40.0f, 60.0f, true},  {60.0f, 40.0f, false}, {50.0f, 50.0f, true},
        {95.0f, 5.0f, true},   // the target crossed the line first
        {5.0f, 95.0f, false},  // the tutor crossed it first
        {0.0f, 50.0f, true},   // exactly half a lap: no wrap
    };
    // From 95 to 5 the difference is -90, more than half a lap, so it is read as 10 ahead. From 5
    // to 95 it becomes 10 behind. Exactly 50 is not wrapped, and equal shares count as ahead,
    // unlike the level case of the pursuit racer.
    for (const Case& c : cases)
        EXPECT_EQ(AIActionTutorialRacer::TargetIsAhead(c.own, c.target), c.ahead) << c.own << " vs " << c.target;
}

TEST(RaceVariantActions, EachIsMadeByNameWithItsPriority)
{
    for (const char* name : {"AIActionPursuitRacer", "AIActionBotherFirstRacer", "AIActionTutorialRacer"}) {
        // Declared inside the loop and before the action, so it outlives the action that was
        // created from its address.
        AIActionParams params{nullptr};
        AIAction* action = AIAction::CreateInstance(UCrc32(name), &params);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->GetScore(), 0.0f) << name;
        // CreateInstance passes ownership to the caller, so each action is deleted before its
        // parameters go out of scope.
        delete action;
    }
}

}  // namespace
