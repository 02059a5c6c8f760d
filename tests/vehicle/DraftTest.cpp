// Tests of drafting: the pull back to the leader's line, the gap spring
// between follower and leader, the conditions that give no draft, two
// leaders in one step and the drag race's own rules.
#include <gtest/gtest.h>

#include "RaceExtrasFixture.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/DraftEffect.h"

namespace {

using namespace RaceExtrasFixture;

// The tuning of "x_draft": drafts from 30 mph, 1 to 30 m behind, cone head
// 10 m ahead of the leader, gap spring inside 5 m.
class DraftTest : public RaceExtrasTest {
protected:
    // A car of "x_draft" at a place and a speed along z.
    PVehicle* Place(DriverClass driver, const UMath::Vector3& position, float speed, DriverStyle style = STYLE_RACING)
    {
        PVehicle* car = Make("x_draft", driver);
        if (car == nullptr) return nullptr;
        if (style != STYLE_RACING) car->SetDriverStyle(style);
        car->GetRigidBody()->SetPosition(position);
        car->SetSpeed(speed);
        return car;
    }
    static DraftEffect* DraftOf(PVehicle* car) { return Find<DraftEffect>(*car, BEHAVIOR_MECHANIC_DRAFT); }
    static DraftEngine* EngineOf(PVehicle* car) { return Find<DraftEngine>(*car, BEHAVIOR_MECHANIC_ENGINE); }
    // The force resolved on the car's body by f.
    template <typename F>
    static UMath::Vector3 ForceOn(PVehicle* car, F&& f)
    {
        ICollisionBody* body = nullptr;
        static_cast<ISimable*>(car)->QueryInterface(&body);
        const UMath::Vector3 before = body->GetForce();
        f();
        const UMath::Vector3& after = body->GetForce();
        return UMath::Vector3{after.x - before.x, after.y - before.y, after.z - before.z};
    }
};

// Offset by 1 m, a follower 10 m behind is pulled back by 30 m/s x 0.1 x 0.2,
// one 5 m behind twice as hard; exactly in line, not at all.
TEST_F(DraftTest, AnOffsetFollowerIsPulledBackHarderTheCloserItIs)
{
    PVehicle* leader = Place(DRIVER_RACER, {0.0f, 0.0f, 20.0f}, 30.0f);
    ASSERT_NE(leader, nullptr);
    struct Case {
        float x, behind, pull;
    };
    for (const Case& c : {Case{0.0f, 10.0f, 0.0f}, Case{1.0f, 10.0f, 0.6f}, Case{1.0f, 6.0f, 1.0f}}) {
        PVehicle* me = Place(DRIVER_HUMAN, {c.x, 0.0f, 20.0f - c.behind}, 30.0f);
        ASSERT_NE(me, nullptr);
        DraftEffect* draft = DraftOf(me);
        ASSERT_NE(draft, nullptr);
        const UMath::Vector3 force = ForceOn(me, [&] { draft->Invoke(*leader, 1.0f); });
        EXPECT_NEAR(force.x, -c.pull * 1400.0f, 1.0f) << c.x << " " << c.behind;
        EXPECT_NEAR(force.z, 0.0f, 1e-3f);
        EXPECT_TRUE(draft->IsInDraftZone());
        EXPECT_NEAR(draft->GetAccelerationBonus(), 30.0f * 0.01f, 1e-5f);
        delete me;
    }
}

// 3 m behind and closing at 2 m/s: 30 x (0.1 x (5 - 3) + 0.05 x 2) = 9 m/s2
// pushes the follower back and, outside drag races, the leader forward.
TEST_F(DraftTest, TheGapSpringPushesFollowerBackAndLeaderForwardExceptInDragRaces)
{
    for (const DriverStyle style : {STYLE_RACING, STYLE_DRAG}) {
        PVehicle* leader = Place(DRIVER_RACER, {0.0f, 0.0f, 20.0f}, 30.0f);
        PVehicle* me = Place(DRIVER_HUMAN, {0.0f, 0.0f, 17.0f}, 32.0f, style);
        ASSERT_NE(leader, nullptr);
        ASSERT_NE(me, nullptr);
        DraftEffect* draft = DraftOf(me);
        ASSERT_NE(draft, nullptr);
        UMath::Vector3 onLeader{};
        const UMath::Vector3 onMe =
            ForceOn(me, [&] { onLeader = ForceOn(leader, [&] { draft->Invoke(*leader, 1.0f); }); });
        EXPECT_NEAR(onMe.z, -9.0f * 1400.0f, 1.0f) << style;
        EXPECT_NEAR(onLeader.z, style == STYLE_DRAG ? 0.0f : 9.0f * 1400.0f, 1.0f) << style;
        delete me;
        delete leader;
    }
}

TEST_F(DraftTest, NoDraftFromSlowOrDriftingLeadersOrWhileDrifting)
{
    struct Case {
        const char* what;
        float leaderSpeed;
        bool leaderDrifts, iDrift, leaderInactive;
    };
    for (const Case& c : {Case{"drafting", 30.0f, false, false, false}, Case{"slow leader", 13.0f, false, false, false},
                          Case{"drifting leader", 30.0f, true, false, false},
                          Case{"drifting follower", 30.0f, false, true, false},
                          Case{"inactive leader", 30.0f, false, false, true}}) {
        PVehicle* leader = Place(DRIVER_RACER, {0.0f, 0.0f, 20.0f}, c.leaderSpeed);
        PVehicle* me = Place(DRIVER_HUMAN, {0.0f, 0.0f, 10.0f}, 30.0f);
        ASSERT_NE(leader, nullptr);
        ASSERT_NE(me, nullptr);
        Find<EngineTestSuspension>(*leader, BEHAVIOR_MECHANIC_SUSPENSION)->mSliding = c.leaderDrifts;
        Find<EngineTestSuspension>(*me, BEHAVIOR_MECHANIC_SUSPENSION)->mSliding = c.iDrift;
        if (c.leaderInactive) leader->Deactivate();
        DraftEffect* draft = DraftOf(me);
        ASSERT_NE(draft, nullptr);
        draft->OnTaskSimulate(0.1f);
        const bool drafts = std::string(c.what) == "drafting";
        EXPECT_EQ(draft->IsInDraftZone(), drafts) << c.what;
        EXPECT_NEAR(EngineOf(me)->mCharged, drafts ? 0.05f : 0.0f, 1e-6f) << c.what;
        delete me;
        delete leader;
    }
}

// Two leaders side by side ahead: both bonuses count, the nitrous fills once.
// In a drag race the drift nitrous never fills.
TEST_F(DraftTest, TwoLeadersAddTheirBonusesAndDragRacesChargeNoNitrous)
{
    for (const DriverStyle style : {STYLE_RACING, STYLE_DRAG}) {
        PVehicle* left = Place(DRIVER_RACER, {-0.5f, 0.0f, 20.0f}, 30.0f);
        PVehicle* right = Place(DRIVER_RACER, {0.5f, 0.0f, 20.0f}, 30.0f);
        PVehicle* me = Place(DRIVER_HUMAN, {0.0f, 0.0f, 10.0f}, 30.0f, style);
        ASSERT_NE(me, nullptr);
        DraftEffect* draft = DraftOf(me);
        ASSERT_NE(draft, nullptr);
        draft->OnTaskSimulate(0.1f);
        const float tangent = style == STYLE_DRAG ? 0.02f : 0.01f;
        EXPECT_NEAR(draft->GetAccelerationBonus(), 2.0f * 30.0f * tangent, 1e-5f) << style;
        EXPECT_NEAR(EngineOf(me)->mCharged, style == STYLE_DRAG ? 0.0f : 0.05f, 1e-6f) << style;
        delete me;
        delete left;
        delete right;
    }
}

}  // namespace
