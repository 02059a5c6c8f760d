// The AI car's suspension on the demo car's records over flat asphalt:
// centre of gravity, sleep, roadblock cops and remote cars, a wheel in a
// hole, damper blow-out, the head-on wall steer and a scripted drive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SuspensionFixture.h"
#include "physics/PhysicsInfo.h"
#include "physics/RigidBody.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/SuspensionSimple.h"
#include "world/FlatGround.h"
#include "world/WWorld.h"

namespace {

using namespace SuspensionFixture;

constexpr float kInch = 0.0254f;

class TestSimple : public SuspensionSimple {
public:
    explicit TestSimple(const BehaviorParams& bp) : SuspensionSimple(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestSimple", 0) TestSimple(bp);
    }
    using SuspensionSimple::ComputeState;
    using SuspensionSimple::DoWallSteer;
    using SuspensionSimple::mAgainstWall;
    using SuspensionSimple::mNumWheelsOnGround;
    using SuspensionSimple::mSleepTime;
    using SuspensionSimple::mTires;
};
Behavior::Prototype gTestSimple(UCrc32("TestSimple"), TestSimple::Construct);
// Remote cars ride a body of their own kind; the tests give them a plain one.
Behavior::Prototype gTestRemoteBody(UCrc32("RBRemote"), RigidBody::Construct);

class SimpleSuspensionTest : public FlatGroundTest {
protected:
    // An AI car of the demo records standing at the height given, heading +z.
    TestSimple* MakeAI(DriverClass driver = DRIVER_RACER, float y = -1.0f)
    {
        PVehicle* car = Make("test_ai", driver);
        EXPECT_NE(car, nullptr);
        if (car == nullptr) return nullptr;
        car->Activate();
        TestSimple* s = Find<TestSimple>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
        EXPECT_NE(s, nullptr);
        Place(*car, y < 0.0f ? RestHeight(*car) : y);
        return s;
    }
    static void Place(PVehicle& car, float y)
    {
        car.GetRigidBody()->PlaceObject(UMath::Matrix4::kIdentity, UMath::Vector3{0.0f, y, 0.0f});
    }
    // Where the springs hold the body up with the wheels just touching.
    static float RestHeight(const PVehicle& car) { return car.GetRigidBody()->GetDimension().y + 4.0f * kInch; }
    static void Step(SuspensionSimple& s, float dt = kDt)
    {
        s.OnTaskSimulate(dt);
        RigidBody::Update(dt);
    }
    static void Run(SuspensionSimple& s, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kDt) Step(s);
    }
    static TestRacerAI* Driver(const PVehicle& car) { return Find<TestRacerAI>(car, BEHAVIOR_MECHANIC_AI); }
    static float CogY(PVehicle& car)
    {
        return UCOM::QueryInterface<ICollisionBody>(static_cast<IVehicle*>(&car))->GetCenterOfGravity().y;
    }
};

PVehicle* CarOf(SuspensionSimple& s) { return dynamic_cast<PVehicle*>(s.GetOwner()); }

TEST_F(SimpleSuspensionTest, TheCentreOfGravityDropsTenInchesInTheAirAndRisesTwoOnTheGround)
{
    TestSimple* s = MakeAI(DRIVER_RACER, 30.0f);
    ASSERT_NE(s, nullptr);
    PVehicle& car = *CarOf(*s);
    const float dimY = car.GetRigidBody()->GetDimension().y;
    // CG_HEIGHT 8 in, ride height 4 in at both axles.
    const auto cogFor = [dimY](float extra) { return 8.0f * kInch - (dimY + (4.0f + extra) * kInch); };
    s->OnTaskSimulate(kDt);
    s->OnTaskSimulate(kDt);
    EXPECT_EQ(s->GetNumWheelsOnGround(), 0);
    EXPECT_NEAR(CogY(car), cogFor(-10.0f), 1e-4f);

    Place(car, RestHeight(car) - 0.02f);
    Run(*s, 0.5f);
    ASSERT_EQ(s->GetNumWheelsOnGround(), 4);
    s->OnTaskSimulate(kDt);
    EXPECT_NEAR(CogY(car), cogFor(2.0f), 1e-4f);
}

// A suspension rides on the car's body: a tuning that names none the game
// can make stops the program naming its vault.
TEST_F(SimpleSuspensionTest, ACarWithoutABodyIsADataError)
{
    EXPECT_EXIT(Make("test_bodiless", DRIVER_RACER), ::testing::ExitedWithCode(2), "names no rigid body the game can make");
}

TEST_F(SimpleSuspensionTest, AParkedCarSkipsItsWholeStepAfterThreeSecondsAsleep)
{
    TestSimple* s = MakeAI();
    ASSERT_NE(s, nullptr);
    TestRacerAI* driver = Driver(*CarOf(*s));
    ASSERT_NE(driver, nullptr);
    driver->mBrake = 1.0f;
    Run(*s, 4.0f);
    ASSERT_GT(s->mSleepTime, 3.0f);
    const float slept = s->mSleepTime;
    // A skipped step leaves even the tyres' step values alone.
    s->mTires[0]->mMaxSlip = 99.0f;
    Step(*s);
    EXPECT_EQ(s->GetToleratedSlip(0), 99.0f);
    EXPECT_EQ(s->mSleepTime, slept);
    // Touching the gas wakes it.
    driver->mBrake = 0.0f;
    driver->mGas = 0.5f;
    Step(*s);
    EXPECT_NE(s->GetToleratedSlip(0), 99.0f);
    EXPECT_EQ(s->mSleepTime, 0.0f);
}

TEST_F(SimpleSuspensionTest, RoadblockCopsGetUnitTyreFactorsAndRemoteCarsNoRearBoost)
{
    const struct {
        DriverClass driver;
        bool rearBoost;
        float maxSlip;
    } cases[] = {{DRIVER_RACER, true, 0.5f}, {DRIVER_REMOTE, false, 0.5f}, {DRIVER_ROADBLOCKCOP, false, 1.0f}};
    for (const auto& c : cases) {
        PVehicle* car = Make("test_ai", c.driver);
        ASSERT_NE(car, nullptr) << c.driver;
        car->Activate();
        SuspensionSimple* s = Find<SuspensionSimple>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
        ASSERT_NE(s, nullptr) << c.driver;
        Place(*car, RestHeight(*car) - 0.03f);
        Run(*s, 0.3f);
        // Sliding: 4 m/s forward and yawing at 2 rad/s.
        car->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 4.0f});
        car->GetRigidBody()->SetAngularVelocity(UMath::Vector3{0.0f, 2.0f, 0.0f});
        s->OnTaskSimulate(kDt);
        EXPECT_NEAR(s->GetToleratedSlip(2), c.maxSlip, 1e-4f) << c.driver;
        // Roadblock cops always run the real suspension.
        if (auto* t = dynamic_cast<TestSimple*>(s))
            EXPECT_EQ(t->mTires[2]->mTractionBoost > 1.01f, c.rearBoost) << c.driver;
        else
            EXPECT_EQ(c.driver, DRIVER_ROADBLOCKCOP);
        delete car;
    }
}

TEST_F(SimpleSuspensionTest, AWheelDeeperThanItsTravelLiftsTheBodyByTheExcess)
{
    // Ride height and travel are both 4 in: a body below its dimension's
    // height sinks the tyres past their travel by the difference.
    for (float excess : {0.1f, 0.03f, -0.02f}) {
        TestSimple* s = MakeAI();
        ASSERT_NE(s, nullptr);
        PVehicle& car = *CarOf(*s);
        const float y0 = car.GetRigidBody()->GetDimension().y - excess;
        Place(car, y0);
        s->OnTaskSimulate(kDt);
        EXPECT_NEAR(car.GetRigidBody()->GetPosition().y, y0 + std::fmax(excess, 0.0f), 1e-4f) << excess;
        for (unsigned int i = 0; i < 4; ++i) EXPECT_LE(s->GetCompression(i), 4.0f * kInch + 1e-6f);
        delete &car;
    }
}

TEST_F(SimpleSuspensionTest, ADamperForceBeyondTheBlowoutLimitAddsNothing)
{
    // 0.05 m of compression from none: 3 m/s of rise in a 1/60 s step,
    // 15 m/s in a 1/300 s step. The blow-out limit is 3 x the car's weight.
    const float spring = 400.0f * 12.0f * 14.5939f;
    const float damper = 40.0f * 12.0f * 14.5939f;
    for (float dt : {1.0f / 60.0f, 1.0f / 300.0f}) {
        TestSimple* s = MakeAI();
        ASSERT_NE(s, nullptr);
        PVehicle& car = *CarOf(*s);
        Place(car, RestHeight(car) - 0.05f);
        for (SuspensionSimple::Tire* tire : s->mTires) tire->mCompression = 0.0f;
        s->OnTaskSimulate(dt);
        const float rise = 0.05f / dt;
        const float damping = rise * damper > 3.0f * 1400.0f * 9.81f ? 0.0f : rise * damper;
        EXPECT_EQ(damping == 0.0f, dt < 0.01f);
        for (unsigned int i = 0; i < 4; ++i)
            EXPECT_NEAR(s->GetWheelLoad(i), 0.05f * spring + damping, 5.0f) << "dt " << dt << " tyre " << i;
        delete &car;
    }
}

TEST_F(SimpleSuspensionTest, AGentleHeadOnWallContactSteersAwayFromTheWall)
{
    TestSimple* s = MakeAI();
    ASSERT_NE(s, nullptr);
    PVehicle& car = *CarOf(*s);
    const float ahead = 0.75f * car.GetRigidBody()->GetDimension().z + 0.3f;
    const float n = std::sqrt(1.0f - 0.09f);
    const struct {
        UMath::Vector3 normal, contact;
        float closing, expected;
        const char* what;
    } cases[] = {
        {{0.3f, 0.0f, -n}, {0.5f, 0.5f, ahead}, 5.0f, 0.7f, "wall ahead, normal to the right"},
        {{-0.3f, 0.0f, -n}, {-0.5f, 0.5f, ahead}, 5.0f, -0.7f, "wall ahead, normal to the left"},
        {{0.3f, 0.0f, -n}, {0.5f, 0.5f, ahead}, 9.0f, 0.0f, "closing faster than 7.5 m/s"},
        {{0.3f, 0.0f, -n}, {0.5f, 0.5f, 0.5f * ahead}, 5.0f, 0.0f, "contact too far back"},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, ahead}, 5.0f, 0.0f, "normal along the heading"},
    };
    for (const auto& c : cases) {
        s->mAgainstWall = 0.0f;
        Sim::Collision::Info info;
        info.type = Sim::Collision::Info::WORLD;
        info.normal = c.normal;
        info.position = c.contact;
        info.closingVel = UMath::Vector3{0.0f, 0.0f, c.closing};
        info.objA = car.GetInstanceHandle();
        s->OnCollision(info);
        EXPECT_NEAR(s->mAgainstWall, c.expected, 1e-4f) << c.what;
    }
    // A floor contact, or a second wall contact in the same step, leaves the
    // wall state alone.
    for (const UMath::Vector3& normal : {UMath::Vector3{0.0f, 1.0f, 0.0f}, UMath::Vector3{-0.3f, 0.0f, -n}}) {
        s->mAgainstWall = 0.5f;
        Sim::Collision::Info other;
        other.type = Sim::Collision::Info::WORLD;
        other.normal = normal;
        other.position = UMath::Vector3{0.0f, 0.5f, ahead};
        other.closingVel = UMath::Vector3{0.0f, 0.0f, 2.0f};
        other.objA = car.GetInstanceHandle();
        s->OnCollision(other);
        EXPECT_EQ(s->mAgainstWall, 0.5f);
    }
    // Each step forgets the contact.
    s->mAgainstWall = 0.5f;
    s->OnTaskSimulate(kDt);
    EXPECT_EQ(s->mAgainstWall, 0.0f);

    // The yaw kick: 0.125 x steer x gas x |contact|, only steering away.
    TestRacerAI* driver = Driver(car);
    ASSERT_NE(driver, nullptr);
    for (float steer : {1.0f, -1.0f}) {
        car.GetRigidBody()->SetAngularVelocity(UMath::Vector3{0.0f, 0.0f, 0.0f});
        driver->mGas = 1.0f;
        driver->mSteering = steer;
        Suspension::State state{};
        s->ComputeState(kDt, state);
        s->mNumWheelsOnGround = 4;
        s->mAgainstWall = 0.7f;
        s->DoWallSteer(state);
        EXPECT_NEAR(car.GetRigidBody()->GetAngularVelocity().y, steer > 0.0f ? 0.125f * 0.7f : 0.0f, 1e-5f) << steer;
    }
}

TEST_F(SimpleSuspensionTest, AScriptedDriveAcceleratesTurnsAndBrakesToRest)
{
    TestSimple* s = MakeAI();
    ASSERT_NE(s, nullptr);
    PVehicle& car = *CarOf(*s);
    TestRacerAI* driver = Driver(car);
    TestEngine* engine = Find<TestEngine>(car, BEHAVIOR_MECHANIC_ENGINE);
    ASSERT_TRUE(driver != nullptr && engine != nullptr);
    IRigidBody& body = *car.GetRigidBody();
    Run(*s, 1.0f);
    EXPECT_EQ(s->GetNumWheelsOnGround(), 4);

    // Full throttle in third.
    driver->mGas = 1.0f;
    engine->mDriveTorque = 2000.0f;
    Run(*s, 4.0f);
    EXPECT_GT(body.GetLinearVelocity().z, 10.0f);
    EXPECT_LT(std::fabs(body.GetPosition().x), 0.5f);
    EXPECT_EQ(s->GetNumWheelsOnGround(), 4);

    // Steering right turns the heading towards +x.
    driver->mSteering = 0.5f;
    driver->mGas = 0.5f;
    engine->mDriveTorque = 500.0f;
    Run(*s, 1.5f);
    UMath::Vector3 forward;
    body.GetForwardVector(forward);
    EXPECT_GT(forward.x, 0.2f);
    UMath::Vector3 up;
    body.GetUpVector(up);
    EXPECT_GT(up.y, 0.95f);

    // Brakes on: the car comes to rest without rolling back.
    driver->mSteering = 0.0f;
    driver->mGas = 0.0f;
    driver->mBrake = 1.0f;
    engine->mDriveTorque = 0.0f;
    float slowest = 1e9f;
    for (float t = 0.0f; t < 8.0f; t += kDt) {
        Step(*s);
        UMath::Vector3 f;
        body.GetForwardVector(f);
        const UMath::Vector3& v = body.GetLinearVelocity();
        slowest = std::fmin(slowest, v.x * f.x + v.y * f.y + v.z * f.z);
    }
    EXPECT_GT(slowest, -0.3f);
    EXPECT_LT(body.GetSpeed(), 0.3f);
    for (unsigned int i = 0; i < 4; ++i) EXPECT_GE(s->GetWheelAngularVelocity(static_cast<int>(i)), -0.5f) << i;
}

}  // namespace
