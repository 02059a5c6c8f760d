// The traffic car's suspension on the demo car's records over flat
// asphalt: the phases of neighbouring cars, the out-of-view gate, the
// handbrake, the slope's share of the load and which collisions it reports.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "core/umath/UMath.h"
#include "events/messages/Messages.h"
#include "physics/PhysicsInfo.h"
#include "physics/RigidBody.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/SuspensionTraffic.h"

namespace {

using namespace SuspensionFixture;

// Runs the traffic suspension one fixed step at a time and reads its results through a subclass
// that exposes protected tyre values. The fixture builds each car through the prototype registered
// under the subclass's name, and the tests then find its driver or engine stub to feed in
// handbrake or torque. Tests that need wheels on the road first alternate the suspension step with
// the rigid body update until the car has settled. The slope test needs no car, as it calls a
// static function.
class TestTraffic : public SuspensionTraffic {
public:
    explicit TestTraffic(const BehaviorParams& bp) : SuspensionTraffic(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestTraffic", 0) TestTraffic(bp);
    }
    float AirTime() const { return mTires[0]->mAirTime; }
    float AppliedTorque(int i) const { return mTires[i]->mAppliedTorque; }
};
// This name must match the one MakeTraffic asks for, since that is how the fixture gets this
// subclass.
Behavior::Prototype gTestTraffic(UCrc32("TestTraffic"), TestTraffic::Construct);

// At namespace scope because the handler is registered as a plain function without captured state.
int gCollisionMessages = 0;
void CountCollision(const MNotifyCollision&) { ++gCollisionMessages; }

class TrafficSuspensionTest : public FlatGroundTest {
protected:
    // A traffic car of the demo records at the height given (negative: at
    // rest on its springs), heading +z.
    TestTraffic* MakeTraffic(float y = -1.0f) { return MakeOn<TestTraffic>("TestTraffic", y); }
    static PVehicle& CarOf(SuspensionTraffic& s) { return *dynamic_cast<PVehicle*>(s.GetOwner()); }
};

// Air time grows by the force step's time, so it shows on which steps the
// forces ran and with what step time.
TEST_F(TrafficSuspensionTest, NeighboursAlternateAndOutOfViewTheForcesComeEveryFourthStep)
{
    // At this height the tyres stay off the road, so each force step adds to the air time.
    TestTraffic* a = MakeTraffic(30.0f);
    TestTraffic* b = MakeTraffic(30.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    int aSteps = 0, bSteps = 0;
    for (int step = 0; step < 8; ++step) {
        const float aBefore = a->AirTime(), bBefore = b->AirTime();
        a->OnTaskSimulate(kDt);
        b->OnTaskSimulate(kDt);
        const bool aRan = a->AirTime() != aBefore, bRan = b->AirTime() != bBefore;
        // Exactly one of the two cars runs on each step, so a shared phase fails here at once.
        EXPECT_NE(aRan, bRan) << "step " << step;
        if (aRan) {
            EXPECT_NEAR(a->AirTime() - aBefore, 2.0f * kDt, 1e-6f);
        }
        aSteps += aRan;
        bSteps += bRan;
    }
    EXPECT_EQ(aSteps, 4);
    EXPECT_EQ(bSteps, 4);

    a->SetInView(false);
    int last = -1;
    for (int step = 0; step < 16; ++step) {
        const float before = a->AirTime();
        a->OnTaskSimulate(kDt);
        if (a->AirTime() == before) continue;
        // Out of view the step time stays at two steps although four have passed, so air time
        // grows at half the real rate.
        EXPECT_NEAR(a->AirTime() - before, 2.0f * kDt, 1e-6f);
        if (last >= 0) {
            EXPECT_EQ(step - last, 4);
        }
        last = step;
    }
    // With runs four steps apart, the last of 16 steps' runs falls on step 12 to 15. This also
    // fails if the forces never ran and last is still -1.
    EXPECT_GE(last, 12);
}

TEST_F(TrafficSuspensionTest, AFullHandbrakeHoldsTheRearWheelsAndTakesTheirTraction)
{
    TestTraffic* s = MakeTraffic();
    ASSERT_NE(s, nullptr);
    PVehicle& car = CarOf(*s);
    TestRacerAI* driver = Find<TestRacerAI>(car, BEHAVIOR_MECHANIC_AI);
    ASSERT_NE(driver, nullptr);
    for (int i = 0; i < 30; ++i) {
        s->OnTaskSimulate(kDt);
        RigidBody::Update(kDt);
    }
    ASSERT_EQ(s->GetNumWheelsOnGround(), 4);
    car.GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 15.0f});
    driver->mHandBrake = 1.0f;
    // Forces run on every second step, so six steps give three force steps with the handbrake on.
    for (int i = 0; i < 6; ++i) {
        s->OnTaskSimulate(kDt);
        RigidBody::Update(kDt);
    }
    for (unsigned int i = 2; i < 4; ++i) {
        // A loaded wheel shows that the zero traction below comes from the handbrake and not from
        // a tyre in the air.
        EXPECT_GT(s->GetWheelLoad(i), 0.0f);
        EXPECT_EQ(s->GetWheelAngularVelocity(static_cast<int>(i)), 0.0f) << i;
        EXPECT_EQ(s->GetWheelTraction(i), 0.0f) << i;
        EXPECT_LT(s->GetWheelSlip(i, false), -1.0f) << "the locked tyre slides along the road";
    }
    for (unsigned int i = 0; i < 2; ++i) {
        EXPECT_EQ(s->GetWheelTraction(i), 1.0f) << i;
        // At 15 m/s a rolling wheel turns faster than 10 rad/s for any radius below 1.5 m.
        EXPECT_GT(s->GetWheelAngularVelocity(static_cast<int>(i)), 10.0f) << "the front wheels roll on";
    }
}

// The drivetrain's split is the front axle's share; the demo car has none.
TEST_F(TrafficSuspensionTest, TheDriveGoesToTheAxlesByTheFrontShare)
{
    TestTraffic* s = MakeTraffic();
    ASSERT_NE(s, nullptr);
    TestEngine* engine = Find<TestEngine>(CarOf(*s), BEHAVIOR_MECHANIC_ENGINE);
    ASSERT_NE(engine, nullptr);
    for (int i = 0; i < 30; ++i) {
        s->OnTaskSimulate(kDt);
        RigidBody::Update(kDt);
    }
    ASSERT_EQ(s->GetNumWheelsOnGround(), 4);
    engine->mDriveTorque = 400.0f;
    s->OnTaskSimulate(kDt);
    // The car's phase is not known here, but one of two consecutive steps runs the forces.
    s->OnTaskSimulate(kDt);
    EXPECT_EQ(s->AppliedTorque(0), 0.0f);
    EXPECT_EQ(s->AppliedTorque(1), 0.0f);
    // With a front share of 0 the rear axle gets all 400, halved between its two wheels.
    EXPECT_EQ(s->AppliedTorque(2), 200.0f);
    EXPECT_EQ(s->AppliedTorque(3), 200.0f);
}

TEST(TrafficSlopeTest, SteepSlopesGripWithThirtyPercentOfTheLoad)
{
    struct Case {
        float degrees;
        // The share is 0.879 at 10 degrees and 0.532 at 20; at 25 the formula gives 0.286 and at
        // 40 a negative value, so both are held at 0.3.
        float share;
    };
    // 4 cos^2 - 3, never below 0.3: 0.3 is reached near 24.7 degrees.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{10.0f, 4.0f * 0.9698463f - 3.0f}, Case{20.0f, 4.0f * 0.8830222f - 3.0f},
                          Case{25.0f, 0.3f}, Case{40.0f, 0.3f}}) {
        const float r = c.degrees * 3.14159265f / 180.0f;
        const UMath::Vector3 forward{0.0f, std::sin(r), std::cos(r)};  // climbing
        const UMath::Vector3 normal{0.0f, 1.0f, 0.0f};
        EXPECT_NEAR(SuspensionTraffic::SlopeLoadShare(forward, normal), c.share, 1e-4f) << c.degrees;
    }
}

TEST_F(TrafficSuspensionTest, OnlyCarOnCarHitsAreReported)
{
    TestTraffic* s = MakeTraffic();
    ASSERT_NE(s, nullptr);
    // The counter outlives a single test, so it starts from zero here.
    gCollisionMessages = 0;
    const Dudaza::HHANDLER handler = Dudaza::Handler::Create(&CountCollision, EventSys::Hash32("Gameplay"), 0);
    Sim::Collision::Info info;
    info.objA = CarOf(*s).GetInstanceHandle();
    for (auto type : {Sim::Collision::Info::WORLD, Sim::Collision::Info::GROUND}) {
        info.type = type;
        s->OnCollision(info);
    }
    // Checked before the car hit, so the single message counted later can only come from that hit.
    EXPECT_EQ(gCollisionMessages, 0);
    info.type = Sim::Collision::Info::OBJECT;
    s->OnCollision(info);
    EXPECT_EQ(gCollisionMessages, 1);
    // Removed so that collisions in later tests no longer reach the counter.
    Dudaza::Handler::Destroy(handler);
}

}  // namespace
