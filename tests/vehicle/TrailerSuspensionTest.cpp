// The trailer's suspension on the demo car's records over flat asphalt:
// the cornering curve, the tyre's handbrake and friction circle, and a
// trailer standing alone or towed.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "physics/Articulation.h"
#include "physics/RigidBody.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/SuspensionTrailer.h"

namespace {

using namespace SuspensionFixture;

constexpr float kPi = 3.14159265f;

class TestTrailer : public SuspensionTrailer {
public:
    explicit TestTrailer(const BehaviorParams& bp) : SuspensionTrailer(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestTrailer", 0) TestTrailer(bp);
    }
    // A loose tyre of this trailer's records.
    Tire MakeTire(int index) const { return Tire(0.3f, index, &mTireInfo, &mBrakeInfo); }
    const Attrib::Gen::tires& Tires() const { return mTireInfo; }
};
Behavior::Prototype gTestTrailer(UCrc32("TestTrailer"), TestTrailer::Construct);

class TrailerSuspensionTest : public FlatGroundTest {
protected:
    TestTrailer* MakeTrailer() { return MakeOn<TestTrailer>("TestTrailer"); }
    static PVehicle& CarOf(SuspensionTrailer& s) { return *dynamic_cast<PVehicle*>(s.GetOwner()); }
    static float Turns(float degrees) { return degrees / 360.0f; }
};

TEST(TrailerCorneringTest, TheForcePeaksAtTenDegreesAndFallsBackToOnePointSixFive)
{
    struct Case {
        float degrees, value;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{5.0f, 1.0f}, Case{10.0f, 1.75f}, Case{11.0f, 1.7f},
                          Case{12.0f, 1.65f}, Case{40.0f, 1.65f}})
        EXPECT_NEAR(TrailerCorneringForce.GetValue(c.degrees / 360.0f), c.value, 1e-4f) << c.degrees;
}

TEST_F(TrailerSuspensionTest, TheHandbrakeLocksTheWheelsAndTheRearLosesAQuarterOfItsGrip)
{
    TestTrailer* s = MakeTrailer();
    ASSERT_NE(s, nullptr);
    const float grip = s->Tires().GRIP_SCALE().Rear;
    // 2 degrees of slip: 0.4 of the load; a load this large keeps the
    // handbrake's pull well inside the friction circle.
    const float load = 1.0e6f;
    const float lat = -10.0f * std::tan(2.0f * kPi / 180.0f);
    for (const float ebrake : {0.0f, 0.6f}) {
        SuspensionTrailer::Tire rear = s->MakeTire(2);
        rear.mEBrake = ebrake;
        rear.mAV = 10.0f / 0.3f;
        rear.UpdateLoaded(lat, 10.0f, load, kDt);
        // Rolling, the rear tyre corners at 1.5 times the curve; held, at 0.75 times.
        const float factor = ebrake > 0.5f ? 0.75f : 1.5f;
        EXPECT_NEAR(rear.mLateralForce / (0.4f * load * grip * factor), 1.0f, 1e-3f) << ebrake;
        EXPECT_EQ(rear.mAV, ebrake > 0.0f ? 0.0f : 10.0f / 0.3f);
        EXPECT_EQ(rear.mSlipping, ebrake > 0.5f);
    }
}

TEST_F(TrailerSuspensionTest, AForceBeyondStaticGripIsCutToDynamicGrip)
{
    TestTrailer* s = MakeTrailer();
    ASSERT_NE(s, nullptr);
    const float load = 1000.0f;
    SuspensionTrailer::Tire front = s->MakeTire(0);
    // 10 degrees of slip at walking pace, where no slip correction applies.
    front.UpdateLoaded(-0.5f * std::tan(10.0f * kPi / 180.0f), 0.5f, load, kDt);
    const float full = 1.75f * load * s->Tires().GRIP_SCALE().Front;
    const float staticLimit = load * s->Tires().STATIC_GRIP().Front;
    const float dynamicLimit = load * s->Tires().DYNAMIC_GRIP().Front;
    const float lateralSpeed = 0.5f * std::tan(10.0f * kPi / 180.0f);
    const float expected = (full > staticLimit ? dynamicLimit : full) * lateralSpeed;
    EXPECT_NEAR(front.mLateralForce, expected, 0.5f);
    EXPECT_GT(full, staticLimit) << "the demo tyre must overreach its static grip here";
}

TEST_F(TrailerSuspensionTest, StandingAloneItIgnoresItsBrakesAndBalancesOnItsOrigin)
{
    TestTrailer* s = MakeTrailer();
    ASSERT_NE(s, nullptr);
    PVehicle& car = CarOf(*s);
    TestRacerAI* driver = Find<TestRacerAI>(car, BEHAVIOR_MECHANIC_AI);
    ASSERT_NE(driver, nullptr);
    driver->mHandBrake = 1.0f;
    driver->mBrake = 1.0f;
    ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(static_cast<IVehicle*>(&car));
    ASSERT_NE(body, nullptr);
    s->OnTaskSimulate(kDt);
    RigidBody::Update(kDt);
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(s->GetWheelTraction(i), 1.0f) << i;
    EXPECT_EQ(body->GetCenterOfGravity().y, 0.0f);
    EXPECT_EQ(s->GetWheelSteer(0), 0.0f);
    EXPECT_EQ(s->GetMaxSteering(), 0.0f);

    // Towed, the handbrake takes every tyre's traction and the centre of
    // gravity drops to its height above the road.
    TestTrailer* truck = MakeTrailer();
    ASSERT_NE(truck, nullptr);
    auto* a = dynamic_cast<RigidBody*>(car.GetRigidBody());
    auto* b = dynamic_cast<RigidBody*>(CarOf(*truck).GetRigidBody());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(Dynamics::Articulation::Create(a, UMath::Vector3{0.0f, 0.0f, 2.0f}, b,
                                             UMath::Vector3{0.0f, 0.0f, -2.0f}, 0),
              0u);
    driver->mHandBrake = 0.1f;
    s->OnTaskSimulate(kDt);
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(s->GetWheelTraction(i), 0.0f) << i;
    EXPECT_LT(body->GetCenterOfGravity().y, 0.0f);
    Dynamics::Articulation::Release(a);
}

}  // namespace
