// The player's suspension on the demo car: tyres and arms, brakes of the
// step (bias, burnout, blown tyres, staging), the drive split and the wheel
// answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "SuspensionFixture.h"
#include "devlink/GameLinkSupport.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLExtension.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "gameplay/GRaceStatus.h"
#include "platform/input/ISteeringWheel.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/ScreenPrintfLines.h"
#include "support/TestSound.h"
#include "vehicle/SuspensionRacer.h"
#include "world/WCollider.h"

namespace {

using namespace SuspensionFixture;

class TestRacer : public SuspensionRacer {
public:
    explicit TestRacer(const BehaviorParams& bp) : SuspensionRacer(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestRacer", 0) TestRacer(bp);
    }
    using SuspensionRacer::CalculateMaxSteering;
    using SuspensionRacer::ComputeState;
    using SuspensionRacer::DoDriveForces;
    using SuspensionRacer::DoHumanSteering;
    using SuspensionRacer::DoWheelForces;
    using SuspensionRacer::mSteering;
    using SuspensionRacer::ShowRoadSurfaces;
    using SuspensionRacer::mTires;
    using SuspensionRacer::mTractionScale;
    using SuspensionRacer::TuneWheelParams;
    using SuspensionRacer::UpdateStaging;
};

// A steering device of a settable type.
struct TestWheelDevice : UCOM::Object, ISteeringWheel {
    TestWheelDevice() : UCOM::Object(1), ISteeringWheel(this) {}
    void UpdateForces(IPlayer*) override {}
    void ReadInput(float*) override {}
    bool IsConnected() override { return mConnected; }
    int GetSteeringType() override { return mType; }
    bool HasGatedShifter() override { return false; }
    bool IsGatedShifterActive() override { return false; }
    bool HasClutch() override { return false; }
    bool mConnected = true;
    int mType = SuspensionRacer::kWheelSpeedInsensitive;
};
struct WheelPlayer : DrivingPlayer {
    ISteeringWheel* GetSteeringDevice() override { return &mDevice; }
    TestWheelDevice mDevice;
};
Behavior::Prototype gTestRacer(UCrc32("TestRacer"), TestRacer::Construct);

class RacerChassisTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mCar = Make("test_player_racer");
        ASSERT_NE(mCar, nullptr);
        mRacer = Find<TestRacer>(*mCar, BEHAVIOR_MECHANIC_SUSPENSION);
        ASSERT_NE(mRacer, nullptr);
        mEngine = Find<TestEngine>(*mCar, BEHAVIOR_MECHANIC_ENGINE);
        ASSERT_NE(mEngine, nullptr);
        for (SuspensionRacer::Tire* tire : mRacer->mTires) tire->BeginFrame(0.5f, 1.0f, 1.0f, 0.15f);
    }
    Suspension::State StateAt(float mps, float gas, float brake, float ebrake = 0.0f)
    {
        Suspension::State state{};
        state.local_vel.z = mps;
        state.gas_input = gas;
        state.brake_input = brake;
        state.ebrake_input = ebrake;
        state.shift_boost = 1.0f;
        return state;
    }

    PVehicle* mCar = nullptr;
    TestRacer* mRacer = nullptr;
    TestEngine* mEngine = nullptr;
};

TEST_F(RacerChassisTest, TyresSitAtTheCornersWithTheirRecords)
{
    EXPECT_EQ(mRacer->GetNumWheels(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        const SuspensionRacer::Tire& tire = *mRacer->mTires[i];
        EXPECT_EQ(tire.mWheelIndex, static_cast<int>(i));
        EXPECT_EQ(tire.mAxleIndex, static_cast<int>(i / 2));
        EXPECT_GE(tire.mRadius, 0.1f);
        EXPECT_EQ(tire.mLocalArm.x < 0.0f, i % 2 == 0) << i;
        EXPECT_FLOAT_EQ(tire.mLocalArm.z, i < 2 ? 1.3f : 1.3f - 2.6f) << i;
    }
    EXPECT_FLOAT_EQ(mRacer->GetMaxSteering(), 40.0f / 360.0f);
}

TEST_F(RacerChassisTest, BurnoutHoldsOnlyTheDrivenWheelsLightly)
{
    struct Case {
        float mps, gas, brake;
        float front, rear;
    } cases[] = {
        // 2 m/s is 4.474 mph: the rear-driven demo car's rear brakes drop to 0.2237.
        {2.0f, 0.9f, 1.0f, 1.0f, 2.0f * 2.23699f / 20.0f},
        {-2.0f, 0.9f, 0.6f, 0.6f, 2.0f * 2.23699f / 20.0f},
        // Not a burnout: too little gas or brake, or too fast.
        {2.0f, 0.8f, 1.0f, 1.0f, 1.0f},
        {2.0f, 0.9f, 0.5f, 0.5f, 0.5f},
        {5.0f, 0.9f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Suspension::State state = StateAt(c.mps, c.gas, c.brake, 0.7f);
        mRacer->TuneWheelParams(state);
        for (unsigned int i = 0; i < 4; ++i) {
            EXPECT_NEAR(mRacer->mTires[i]->mBrake, i < 2 ? c.front : c.rear, 1e-4f) << c.mps << " m/s, tyre " << i;
            EXPECT_EQ(mRacer->mTires[i]->mEBrake, i < 2 ? 0.0f : 0.7f);
        }
    }
}

TEST_F(RacerChassisTest, BlownTyreAndStagingGrip)
{
    Suspension::State state = StateAt(20.0f, 0.0f, 1.0f, 1.0f);
    state.blown_tires = 1 << 1 | 1 << 2;
    mRacer->TuneWheelParams(state);
    const float brake[4] = {1.0f, 0.15f, 0.15f, 1.0f};
    const float ebrake[4] = {0.0f, 0.02f, 0.02f, 1.0f};
    const float boost[4] = {1.0f, 0.5f, 0.5f, 1.0f};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(mRacer->mTires[i]->mBrake, brake[i]) << i;
        EXPECT_EQ(mRacer->mTires[i]->mEBrake, ebrake[i]) << i;
        EXPECT_EQ(mRacer->mTires[i]->mTractionBoost, boost[i]) << i;
    }

    for (SuspensionRacer::Tire* tire : mRacer->mTires) tire->BeginFrame(0.5f, 1.0f, 1.0f, 0.15f);
    Suspension::State staging = StateAt(0.0f, 1.0f, 0.0f);
    staging.flags = Suspension::State::IS_STAGING;
    mRacer->TuneWheelParams(staging);
    for (SuspensionRacer::Tire* tire : mRacer->mTires) EXPECT_EQ(tire->mTractionBoost, 0.25f);
}

TEST_F(RacerChassisTest, DriveGoesToTheRearWheelsOnTheGround)
{
    for (SuspensionRacer::Tire* tire : mRacer->mTires) tire->mCompression = 0.05f;
    mRacer->mTires[3]->mCompression = 0.0f;
    mEngine->mDriveTorque = 1000.0f;
    Suspension::State state = StateAt(10.0f, 1.0f, 0.0f);
    state.shift_boost = 1.5f;
    mRacer->DoDriveForces(state);
    const float drive[4] = {0.0f, 0.0f, 500.0f, 0.0f};
    const float boost[4] = {1.0f, 1.0f, 1.5f, 1.0f};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(mRacer->mTires[i]->mDriveTorque, drive[i]) << i;
        EXPECT_EQ(mRacer->mTires[i]->mTractionBoost, boost[i]) << i;
    }
}

TEST_F(RacerChassisTest, GrippingWheelTurnsWithTheRoad)
{
    SuspensionRacer::Tire& tire = *mRacer->mTires[2];
    tire.mCompression = 0.05f;
    tire.mRoadSpeed = 12.0f;
    tire.mAV = 7.0f;
    tire.mTraction = 1.0f;
    EXPECT_FLOAT_EQ(mRacer->GetWheelAngularVelocity(2), 12.0f / tire.mRadius);
    tire.mTraction = 0.6f;
    EXPECT_EQ(mRacer->GetWheelAngularVelocity(2), 7.0f);
    tire.mTraction = 1.0f;
    tire.mCompression = 0.0f;
    EXPECT_EQ(mRacer->GetWheelAngularVelocity(2), 7.0f);
    tire.mBrakeLocked = true;
    EXPECT_EQ(mRacer->GetWheelAngularVelocity(2), 0.0f);

    mRacer->MatchSpeed(20.0f);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mRacer->mTires[i]->mAV, 20.0f / mRacer->GetWheelRadius(i));
        EXPECT_FALSE(mRacer->mTires[i]->mBrakeLocked);
    }
}

TEST_F(RacerChassisTest, MissedLaunchBuildsGripUpOverItsPenaltyTime)
{
    // The demo tuning: a 1 s penalty, cut to its first 0.5 s by nitrous.
    for (const bool boosting : {false, true}) {
        mEngine->mMissedLaunch = true;
        mEngine->mNos = boosting ? 1.5f : 1.0f;
        mEngine->mPowerslideNos = 1.0f;
        Suspension::State state = StateAt(0.0f, 1.0f, 0.0f);
        state.time = 0.1f;
        state.flags = Suspension::State::IS_STAGING;
        mRacer->UpdateStaging(state);
        state.flags = 0;
        mRacer->UpdateStaging(state);
        EXPECT_FALSE(mRacer->GetPerfectLaunched());
        EXPECT_FLOAT_EQ(mRacer->GetStagingGameplayTime(), 1.0f);
        EXPECT_EQ(mRacer->mTractionScale, 0.0f);
        for (int step = 1; step <= 12; ++step) {
            mRacer->UpdateStaging(state);
            if (boosting && step == 5) continue;  // the boost's edge
            const float elapsed = std::min(0.1f * step, 1.0f);
            const float expected = boosting && elapsed >= 0.5f - 1e-4f ? 1.0f : elapsed;
            EXPECT_NEAR(mRacer->mTractionScale, expected, 1e-4f) << boosting << " step " << step;
        }
        mRacer->Reset();
    }
}

// Degrees of this step's steering for the input, speed and slip angle (turns).
float SteerDegrees(TestRacer& racer, Suspension::State& state, float input, float mps, float slip)
{
    state.steer_input = input;
    state.local_vel.z = mps;
    state.slipangle = slip;
    state.time = 1.0f / 60.0f;
    return 360.0f * racer.DoHumanSteering(state);
}

TEST_F(RacerChassisTest, GamepadCurveAndSpeedLimit)
{
    // The demo car: 40 degrees at most, a limit speed of 30 m/s.
    const float limit60 = 26.565051f;  // atan2(30, 60)
    struct Case {
        float input, mps, degrees;
    } cases[] = {
        {0.13f, 20.0f, 0.0f},  // 0.13^1.15 is below 0.1
        {1.0f, 60.0f, limit60},
        {-1.0f, 60.0f, -limit60},
        {0.5f, 60.0f, 0.45062f * limit60},
        {1.0f, 10.0f, 40.0f},  // atan2(30, 10) is beyond the end stop
        {1.0f, 0.05f, 40.0f},  // at walking pace: the end stop
    };
    for (const Case& c : cases) {
        mRacer->mSteering.Reset(40.0f);
        Suspension::State state = StateAt(0.0f, 0.0f, 0.0f);
        EXPECT_NEAR(SteerDegrees(*mRacer, state, c.input, c.mps, 0.0f), c.degrees, 1e-3f) << c.input << " at " << c.mps;
    }
}

TEST_F(RacerChassisTest, CounterSteerFollowsTheSlideUpToTheEndStop)
{
    // Sliding right at 60 m/s: the stick to the right walks a fifth of the
    // slide a step past the 26.6 degree limit, up to the slide or the end stop.
    for (const float slideDegrees : {36.0f, 50.0f}) {
        mRacer->mSteering.Reset(40.0f);
        Suspension::State state = StateAt(0.0f, 0.0f, 0.0f);
        state.angular_vel.y = -1.0f;  // yawing less than the stick asks
        const float end = std::min(slideDegrees, 40.0f);
        float angle = 0.0f;
        for (int step = 1; step <= 8; ++step) {
            angle = SteerDegrees(*mRacer, state, 1.0f, 60.0f, slideDegrees / 360.0f);
            EXPECT_NEAR(angle, std::min(0.2f * end * step, end), 1e-3f) << slideDegrees << " step " << step;
        }
        EXPECT_NEAR(angle, end, 1e-3f);
    }
}

TEST_F(RacerChassisTest, SteeringWheelsAndTheReductionAfterAHit)
{
    WheelPlayer player;
    mCar->Attach(static_cast<Sim::IEntity*>(&player));
    Suspension::State state = StateAt(0.0f, 0.0f, 0.0f);

    // Speed-insensitive: input x end stop, whatever the speed or a recent hit.
    mRacer->mSteering.CollisionTimer = 0.9f;
    EXPECT_NEAR(SteerDegrees(*mRacer, state, 0.5f, 60.0f, 0.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(SteerDegrees(*mRacer, state, -1.0f, 0.0f, 0.0f), -40.0f, 1e-4f);

    // Speed-sensitive at 80 m/s: the wheel's 7 degrees, widened for no gas
    // by 1 + 1.45 x 0.5 x 0.425.
    player.mDevice.mType = SuspensionRacer::kWheelSpeedSensitive;
    mRacer->mSteering.Reset(40.0f);
    EXPECT_NEAR(SteerDegrees(*mRacer, state, 0.5f, 80.0f, 0.0f), 0.5f * 7.0f * 1.308125f, 1e-3f);

    // After a hit the range shrinks by the graph at 53.2 m/s and above, not at rest.
    struct Case {
        float mps, timer, factor;
    } cases[] = {
        {60.0f, 0.9f, 0.35f},  // 0.1 s after: between 0.2 and 0.5
        {53.2f, 0.5f, 0.7f},
        {0.0f, 0.9f, 1.0f},
        {60.0f, 1.0f, 1.0f},  // the very step of the hit: not yet
        {60.0f, 0.2f, 1.0f},  // 0.8 s after: recovered
    };
    for (const Case& c : cases) {
        state.local_vel.z = c.mps;
        state.steer_input = 0.0f;
        mRacer->mSteering.Reset(40.0f);
        const float free = mRacer->CalculateMaxSteering(state, SuspensionRacer::kGamePad);
        mRacer->mSteering.CollisionTimer = c.timer;
        EXPECT_NEAR(mRacer->CalculateMaxSteering(state, SuspensionRacer::kGamePad), c.factor * free, 1e-4f)
            << c.mps << " m/s, timer " << c.timer;
    }
    mCar->Detach(static_cast<Sim::IEntity*>(&player));
}

// The car on a flat face at a given height of its body's bottom above it.
class RacerWheelForcesTest : public RacerChassisTest {
protected:
    void SetUp() override
    {
        RacerChassisTest::SetUp();
        mBody = mCar->GetRigidBody();
        ASSERT_TRUE(static_cast<ISimable*>(mCar)->QueryInterface(&mCollision));
        WCollider* collider = mBody->GetWCollider();
        ASSERT_NE(collider, nullptr);
        WCollisionTri face{};
        face.fPt0 = {-50.0f, 0.0f, -50.0f};
        face.fPt1 = {0.0f, 0.0f, 50.0f};
        face.fPt2 = {50.0f, 0.0f, -50.0f};
        collider->fTriList.add_tri(face);
    }
    // One wheel step with the body's bottom this high above the face.
    void StepAt(float clearance)
    {
        const float h = mBody->GetDimension().y;
        mBody->SetPosition(UMath::Vector3{0.0f, h + clearance, 0.0f});
        mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 0.0f});
        mBody->SetAngularVelocity(UMath::Vector3{0.0f, 0.0f, 0.0f});
        mCollision->SetForce(UMath::Vector3{0.0f, 0.0f, 0.0f});
        mCollision->SetTorque(UMath::Vector3{0.0f, 0.0f, 0.0f});
        mRacer->ComputeState(1.0f / 60.0f, mState);
        mRacer->DoWheelForces(mState);
    }

    IRigidBody* mBody = nullptr;
    ICollisionBody* mCollision = nullptr;
    Suspension::State mState{};
};

TEST_F(RacerWheelForcesTest, SpringsCarryTheCarAtTheStaticCompression)
{
    // 1400 kg on four 400 lb/in springs: m g / 4 / (400 x 12 x 14.5939) = 0.0490 m.
    const float rate = 400.0f * 12.0f * 14.5939f;
    const float sag = 1400.0f * 9.81f / 4.0f / rate;
    EXPECT_NEAR(sag, 0.0490f, 5e-5f);
    const float ride = 4.0f * 0.0254f;
    StepAt(ride - sag);
    StepAt(ride - sag);  // at rest: no damping
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mRacer->GetCompression(i), sag, 1e-4f) << i;
        EXPECT_TRUE(mRacer->IsWheelOnGround(i));
    }
    EXPECT_EQ(mRacer->GetNumWheelsOnGround(), 4);
    EXPECT_NEAR(mCollision->GetForce().y, 1400.0f * 9.81f, 20.0f);
}

TEST_F(RacerWheelForcesTest, BlownDamperAndBottomingOut)
{
    const float ride = 4.0f * 0.0254f;
    const float travel = 4.0f * 0.0254f;
    // From the air to 5 cm of compression in one step: 3 m/s into a damper of
    // 40 lb/in/s is 21 kN, below the blow-out of 3 g x 1400 kg = 41.2 kN.
    StepAt(1.0f);
    StepAt(ride - 0.05f);
    const float rate = 400.0f * 12.0f * 14.5939f;
    const float damperRate = 40.0f * 12.0f * 14.5939f;
    EXPECT_NEAR(mCollision->GetForce().y, 4.0f * (0.05f * rate + 3.0f * damperRate), 50.0f);

    // A stroke of 0.1 m in a step (6 m/s, 42 kN) blows the damper: the spring alone.
    StepAt(1.0f);
    const float deep = travel - 0.001f;
    StepAt(ride - deep);
    EXPECT_NEAR(mCollision->GetForce().y, 4.0f * deep * rate, 50.0f);

    // Beyond the travel the car is lifted by the excess.
    StepAt(ride - travel);
    StepAt(ride - travel - 0.03f);
    EXPECT_NEAR(mBody->GetPosition().y, mBody->GetDimension().y + ride - travel, 1e-4f);
    EXPECT_NEAR(mRacer->GetCompression(0), travel, 1e-5f);
}

// A local player that stands where the test puts it.
struct PlacedPlayer : DrivingPlayer {
    PlacedPlayer() { IPlayer::AddToList(PLAYER_LOCAL); }
    const UMath::Vector3& GetPosition() const override { return mAt; }
    UMath::Vector3 mAt{0.0f, 0.0f, 0.0f};
};

// While the developer link is connected, the player's wall hits and wheels on
// untagged ground are reported from the suspension; without it, nothing is.
TEST_F(RacerChassisTest, WallHitsAndUntaggedWheelsGoToAConnectedLink)
{
    PlacedPlayer player;
    mCar->Attach(static_cast<Sim::IEntity*>(&player));
    GRaceStatus::Init();
    GRaceStatus::fObj->mPlayMode = kPlayMode_Roaming;
    Mosk::TelemetryPlugin plugin;
    plugin.mEnabled = true;

    Sim::Collision::Info wall;
    wall.type = Sim::Collision::Info::WORLD;
    wall.force = 30000.0f;
    wall.normal = UMath::Vector3{1.0f, 0.0f, 0.0f};
    wall.objA = mCar->GetInstanceHandle();
    player.mAt = UMath::Vector3{0.0f, 40.0f, 40.0f};
    mRacer->OnCollision(wall);
    EXPECT_EQ(plugin.mEvents, 0) << "no link";

    Mosk::MoskInterface::mHostTelemetry = &plugin;
    player.mAt = UMath::Vector3{0.0f, 80.0f, 80.0f};
    mRacer->OnCollision(wall);
    EXPECT_EQ(plugin.mEvents, 1);
    EXPECT_STREQ(plugin.mLastEventCategory, "WORLD");
    EXPECT_STREQ(plugin.mLastEventName, "Free Roam");
    EXPECT_STREQ(plugin.mLastEventText1, "COLLISION_HUGE");

    // Every wheel on the surface the game calls unknown: one report, and
    // none again until the car has moved over 10 on some axis.
    const Attrib::Collection* unknownBefore = SimSurface::mUnknown;
    const SimSurface mud(Attrib::StringToKey("test_mud"));
    ASSERT_NE(mud.GetConstCollection(), nullptr);
    SimSurface::mUnknown = mud.GetConstCollection();
    for (SuspensionRacer::Tire* tire : mRacer->mTires) tire->mSurface = SimSurface(SimSurface::mUnknown);
    Mosk::ZYLWiiTelemetry::previousx = Mosk::ZYLWiiTelemetry::previousy = Mosk::ZYLWiiTelemetry::previousz = -100.0f;
    mRacer->ShowRoadSurfaces();
    EXPECT_EQ(plugin.mEvents, 2);
    EXPECT_STREQ(plugin.mLastEventCategory, "UntaggedSurface");
    EXPECT_STREQ(plugin.mLastEventName, "MissingTag");
    mRacer->ShowRoadSurfaces();
    EXPECT_EQ(plugin.mEvents, 2) << "the same place again";

    SimSurface::mUnknown = unknownBefore;
    Mosk::MoskInterface::mHostTelemetry = nullptr;
    GRaceStatus::Shutdown();
    mCar->Detach(static_cast<Sim::IEntity*>(&player));
}

// Over the real link, a wall hit of the player's car reaches the tool as two
// events: the damage its damage model took, then the world collision.
TEST_F(RacerChassisTest, AWallHitReachesTheLinksToolAsDamageThenAWorldCollision)
{
    ConnectedLink link;
    link.Connect();
    ASSERT_FALSE(HasFatalFailure());
    PVehicle* car = Make("test_wall_racer");
    ASSERT_NE(car, nullptr);
    TestRacer* racer = Find<TestRacer>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
    ASSERT_NE(racer, nullptr);
    PlacedPlayer player;
    car->Attach(static_cast<Sim::IEntity*>(&player));
    GRaceStatus::Init();
    GRaceStatus::fObj->mPlayMode = kPlayMode_Roaming;
    Mosk::ZYLWiiTelemetry::LastEventLoged = -10.0f;  // past the one-a-second throttle

    // Driving into a wall on its right: the whole 30000 / 60000 is damage.
    UMath::Vector3 f;
    car->GetRigidBody()->GetForwardVector(f);
    car->GetRigidBody()->SetLinearVelocity(UMath::Vector3{f.x * 20.0f, 0.0f, f.z * 20.0f});
    Sim::Collision::Info wall;
    wall.type = Sim::Collision::Info::WORLD;
    wall.force = 30000.0f;
    wall.normal = UMath::Vector3{f.z, 0.0f, -f.x};
    wall.objA = car->GetInstanceHandle();
    player.mAt = UMath::Vector3{3.0f, 150.0f, 170.0f};
    const UMath::Vector3 at = car->GetPosition();
    racer->OnCollision(wall);

    const struct {
        const char *category, *name;
        float time;
        int intResult;
        float floatResult;
        const char* text[4];
        float coord1[3], coord2[3];
    } expected[] = {
        // No race: no event id, race time 0, no racer index.
        {"Damage", "", 0.0f, -1, 0.5f, {"Environment", "Human", "", "_"}, {at.x, at.y, at.z}, {at.x, at.y, at.z}},
        // The player's position in the tool's axes: (z, -x, y).
        {"WORLD", "Free Roam", 30000.0f, 0, 0.0f, {"COLLISION_HUGE", "", "", "zyl_jw2"}, {170.0f, -3.0f, 150.0f}, {0, 0, 0}},
    };
    const std::vector<LinkMessage> sent = link.Sent(&link.owner->mTelemetryPlugin, 5);
    EXPECT_EQ(sent.size(), std::size(expected));
    for (size_t i = 0; i < std::min(sent.size(), std::size(expected)); ++i) {
        const TelemetryEvent e = TelemetryEvent::Read(sent[i]);
        SCOPED_TRACE(expected[i].category);
        EXPECT_TRUE(e.logged);
        EXPECT_EQ(e.category, expected[i].category);
        EXPECT_EQ(e.name, expected[i].name);
        EXPECT_FLOAT_EQ(e.time, expected[i].time);
        EXPECT_EQ(e.intResult, expected[i].intResult);
        EXPECT_FLOAT_EQ(e.floatResult, expected[i].floatResult);
        for (int t = 0; t < 4; ++t) EXPECT_EQ(e.text[t], expected[i].text[t]) << t;
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(e.coord1[c], expected[i].coord1[c]) << c;
            EXPECT_FLOAT_EQ(e.coord2[c], expected[i].coord2[c]) << c;
        }
    }

    GRaceStatus::Shutdown();
    car->Detach(static_cast<Sim::IEntity*>(&player));
    link.Disconnect();
}

// The wheels' surfaces are printed while the race's surface display or the
// spline tweak asks for them and exactly one local player drives.
TEST_F(RacerChassisTest, RoadSurfacesArePrintedForALonePlayerWhenAsked)
{
    GRaceStatus::Init();
    const Attrib::Collection* unknownBefore = SimSurface::mUnknown;
    const SimSurface mud(Attrib::StringToKey("test_mud"));
    const SimSurface ice(Attrib::StringToKey("test_ice"));
    ASSERT_NE(mud.GetConstCollection(), nullptr);
    SimSurface::mUnknown = mud.GetConstCollection();
    for (int i = 0; i < 4; ++i) mRacer->mTires[i]->mSurface = i == 2 ? mud : ice;
    char expected[96];
    std::snprintf(expected, sizeof expected, "Road surfaces: 0x%08x / 0x%08x / unknown / 0x%08x", ice.GetCollection(),
                  ice.GetCollection(), ice.GetCollection());

    const struct {
        bool raceDisplay, tweak;
        int players;
        bool shown;
    } cases[] = {
        {true, false, 1, true}, {false, true, 1, true}, {false, false, 1, false},
        {true, false, 2, false}, {true, false, 0, false},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<PlacedPlayer>> players;
        for (int i = 0; i < c.players; ++i) players.push_back(std::make_unique<PlacedPlayer>());
        GRaceStatus::fObj->PrintSurfaceInfo = c.raceDisplay;
        Tweak_ShowSplineInfo = c.tweak;
        ClearScreenPrintf();
        mRacer->ShowRoadSurfaces();
        const std::vector<ShownScreenLine> lines = ShownScreenLines();
        ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.raceDisplay << c.tweak << c.players;
        if (!c.shown) continue;
        EXPECT_EQ(lines[0].text, expected);
        EXPECT_EQ(lines[0].x, -300);
        EXPECT_EQ(lines[0].y, -165);
        EXPECT_EQ(lines[0].colour, 0xFFFFFFFFu);
    }
    Tweak_ShowSplineInfo = false;
    ClearScreenPrintf();
    SimSurface::mUnknown = unknownBefore;
    GRaceStatus::Shutdown();
}

// The sound system's road-noise display prints them too, with two local
// players and nothing else asking; its debug switches off, nothing is printed.
TEST_F(RacerChassisTest, TheSoundSystemsRoadNoiseDisplayPrintsTheRoadSurfaces)
{
    GRaceStatus::Init();
    GRaceStatus::fObj->PrintSurfaceInfo = false;
    PlacedPlayer first, second;
    TestSound sound;
    const struct {
        const char* debug;  // the sound system's debug switches
        bool shown;
    } cases[] = {{"test_road_noise_debug", true}, {"debug", false}};
    for (const auto& c : cases) {
        delete sound->mpDebugAttrib;
        sound->mpDebugAttrib =
            new (kMemCategory_Audio, "AudioDebugAttrib", 1) Attrib::Gen::audiosystem(Attrib::StringToKey(c.debug), 0);
        ASSERT_TRUE(sound->mpDebugAttrib->IsValid()) << c.debug;
        ClearScreenPrintf();
        mRacer->ShowRoadSurfaces();
        const std::vector<ShownScreenLine> lines = ShownScreenLines();
        ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.debug;
        if (c.shown) {
            EXPECT_EQ(lines[0].text.rfind("Road surfaces: ", 0), 0u) << lines[0].text;
        }
    }
    ClearScreenPrintf();
    GRaceStatus::Shutdown();
}

}  // namespace
