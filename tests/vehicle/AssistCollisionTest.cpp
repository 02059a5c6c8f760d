// Tests of the driving assists and collision responses: the steering assist's
// weight, the speed limiter and surface top speeds, the wall assist and its
// scraping, a cop's ram ending a drift, drag and the start-line push.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "camera/CameraShake.h"
#include "database/PlayerSettings.h"
#include "platform/InputTestDevice.h"
#include "platform/input/IOModule.h"
#include "gameplay/GRaceStatus.h"
#include "support/RaceKinds.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"

namespace {

using namespace SuspensionFixture;

// A controller that keeps the rumble it is asked for.
class RumbleDevice : public InputTestDevice {
public:
    explicit RumbleDevice(int port) : InputTestDevice(port) {}
    void Rumble(float strength, float duration) override
    {
        mStrength = strength;
        mDuration = duration;
        ++mCalls;
    }
    float mStrength = 0.0f, mDuration = 0.0f;
    int mCalls = 0;
};

// A player with settings, on controller port 2.
struct RumblePlayer : DrivingPlayer {
    PlayerSettings* GetSettings() const override { return const_cast<PlayerSettings*>(&mSettings); }
    int GetControllerPort() const override { return 2; }
    PlayerSettings mSettings{};
};

class AssistTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        // A car whose driver faces the right way, so the assist may act.
        mCar = Make("test_coupe", DRIVER_SCRIPTEDCAR);
        ASSERT_NE(mCar, nullptr);
        mSusp = SuspensionOf(*mCar);
        mBody = mCar->GetRigidBody();
        ASSERT_TRUE(static_cast<ISimable*>(mCar)->QueryInterface(&mCollision));
        Tweak_DisableAssist = false;
    }
    void TearDown() override
    {
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
        SuspensionTest::TearDown();
    }
    Suspension::State Snap(TestSuspension* susp, float speed, float dt = 0.1f)
    {
        susp->GetOwner()->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, speed});
        Suspension::State s{};
        susp->ComputeState(dt, s);
        return s;
    }
    // Track-direction assist at weight 0.5 towards a road angle a.
    float Assisted(float speed, float a, float steering = 0.1f)
    {
        mSusp->mTrackCarDirAngle.Reset(0.0f);
        mSusp->mTrackCarDirAngle.Record(a, 0.0f);
        mSusp->mSurfaceTrackDirAssist.Reset(0.0f);
        mSusp->mSurfaceTrackDirAssist.Record(0.5f, 0.0f);
        float s = steering;
        mSusp->DoComputeAssist(Snap(mSusp, speed), s);
        return s;
    }
    void ClearForces() { mCollision->SetForce(UMath::Vector3{0.0f, 0.0f, 0.0f}); mCollision->SetTorque(UMath::Vector3{0.0f, 0.0f, 0.0f}); }

    PVehicle* mCar = nullptr;
    TestSuspension* mSusp = nullptr;
    IRigidBody* mBody = nullptr;
    ICollisionBody* mCollision = nullptr;
};

TEST_F(AssistTest, NormalAssistFadesInFromThirtyToSixtyMph)
{
    mSusp->mRightSideOfTrack = true;
    const float a = -0.4f;  // the car points left of the road while on its right: steer it back
    const struct {
        float mph, weight;
    } cases[] = {{20.0f, 0.0f}, {30.0f, 0.0f}, {45.0f, 0.25f}, {60.0f, 0.5f}, {90.0f, 0.5f}};
    for (const auto& c : cases) {
        const float w = c.weight;
        EXPECT_NEAR(Assisted(c.mph * 0.44703f, a), 0.1f * (1.0f - w) + w * a, 1e-3f) << c.mph << " mph";
    }
    // Already turned back towards the centre (angle >= 0 on the right side): no assist.
    EXPECT_NEAR(Assisted(30.0f, 0.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(Assisted(30.0f, 0.3f), 0.1f, 1e-6f);
    // Not in Normal mode: full weight at any speed.
    mSusp->SetTractionMode(eTractionModePowersliding, eTractionModeNone, 0.0f);
    EXPECT_NEAR(Assisted(2.0f, a), 0.05f + 0.5f * a, 1e-4f);
    EXPECT_EQ(mSusp->mSurfaceTrackDirAssistMult, 1.0f);
    // A drag race: never.
    GRaceStatus::Init();
    const RaceKinds::Kind drag("drag");
    GRaceStatus::fObj->mRaceParms = drag.Parms();
    EXPECT_NEAR(Assisted(30.0f, a), 0.1f, 1e-6f);
    // Switched off for debugging: the steering is untouched.
    GRaceStatus::Shutdown();
    Tweak_DisableAssist = true;
    EXPECT_EQ(Assisted(30.0f, a), 0.1f);
    Tweak_DisableAssist = false;
}

TEST_F(AssistTest, LimiterBuildsFromZeroAndSurfacesAboveTwoFiftyOrMissingDoNotLimit)
{
    // 40 m/s = 89.48 mph against a 80 mph limit.
    mSusp->DoLimitSpeed(Snap(mSusp, 40.0f), 80.0f);
    EXPECT_NEAR(mSusp->mLimitSpeedVelErrSum, 0.1f * (40.0f * 2.23699f - 80.0f), 1e-4f);
    ClearForces();
    mSusp->DoLimitSpeed(Snap(mSusp, 40.0f), 80.0f);
    EXPECT_NEAR(mCollision->GetForce().z, -10000.0f * 0.2f * (40.0f * 2.23699f - 80.0f), 1.0f);
    // At or below the limit the sum is dropped: the next excess starts from zero.
    mSusp->DoLimitSpeed(Snap(mSusp, 35.0f), 80.0f);
    EXPECT_EQ(mSusp->mLimitSpeedVelErrSum, 0.0f);
    mSusp->DoLimitSpeed(Snap(mSusp, 40.0f), 80.0f);
    EXPECT_NEAR(mSusp->mLimitSpeedVelErrSum, 0.1f * (40.0f * 2.23699f - 80.0f), 1e-4f);

    // Surfaces: the demo's asphalt tops out at 300 mph, the null surface has no top speed.
    const SimSurface asphalt(Attrib::StringToKey("asphalt"));
    const SimSurface& none = SimSurface::kNull;
    mSusp->mLimitSpeedVelErrSum = 0.0f;
    mSusp->DoGroundResistance(Snap(mSusp, 150.0f), asphalt, asphalt, asphalt, asphalt);
    EXPECT_EQ(mSusp->mLimitSpeedVelErrSum, 0.0f);
    mSusp->DoGroundResistance(Snap(mSusp, 150.0f), none, asphalt, asphalt, asphalt);
    EXPECT_EQ(mSusp->mLimitSpeedVelErrSum, 0.0f);
    // One wheel in the mud holds the car to the mud's top speed, the boosting one while on nitrous.
    const SimSurface mud(Attrib::StringToKey("test_mud"));
    Suspension::State s = Snap(mSusp, 30.0f);  // 67 mph
    s.nos_boost = s.powerslidenos_boost = 1.0f;
    mSusp->DoGroundResistance(s, asphalt, mud, asphalt, asphalt);
    EXPECT_NEAR(mSusp->mLimitSpeedVelErrSum, 0.1f * (30.0f * 2.23699f - 50.0f), 1e-3f);
    mSusp->mLimitSpeedVelErrSum = 0.0f;
    s.nos_boost = 1.5f;
    mSusp->DoGroundResistance(s, asphalt, mud, asphalt, asphalt);
    EXPECT_NEAR(mSusp->mLimitSpeedVelErrSum, 0.1f * (30.0f * 2.23699f - 60.0f), 1e-3f);
}

TEST_F(AssistTest, WallHitsTurnOnlyFromTheFrontAndScrapingFadesThePush)
{
    const UMath::Vector3 offset{1.0f, 0.0f, 1.0f};
    const Suspension::State s = Snap(mSusp, 20.0f);
    // A hit behind the centre only re-arms the scraping.
    mSusp->DoWallCollisionResponse(s, UMath::Vector3{0.0f, 0.0f, -1.0f}, offset, 5000.0f);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);
    EXPECT_FLOAT_EQ(mSusp->mWallCollisionScrapingTimer1, 0.8f);

    // A hit in front starts the wall assist, which turns the car back along the road.
    mSusp->mTrackDirection = UMath::Vector3{0.0f, 0.0f, 1.0f};
    mSusp->mTrackCarDirAngle.Reset(0.0f);
    mSusp->mTrackCarDirAngle.Record(0.5f, 0.0f);  // above the 10 degree threshold
    mSusp->DoWallCollisionResponse(s, UMath::Vector3{0.0f, 0.0f, 1.0f}, offset, 5000.0f);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeWallCollisionAssist);

    // Scraping along the wall re-arms the hit every step: full push for a
    // second, fading to nothing by 1.5 s.
    float pushes[20];
    for (float& push : pushes) {
        ClearForces();
        mSusp->UpdateWallCollisionResponse(Snap(mSusp, 20.0f, 0.1f));
        push = std::fabs(mCollision->GetTorque().y);
        mSusp->DoWallCollisionResponse(s, UMath::Vector3{0.0f, 0.0f, 1.0f}, offset, 5000.0f);
        mSusp->SetTractionMode(eTractionModeWallCollisionAssist, eTractionModeNormal, 10.0f);
    }
    EXPECT_GT(pushes[5], 0.0f);
    EXPECT_GT(pushes[5], pushes[12]);
    EXPECT_EQ(pushes[16], 0.0f) << "no turning push after 1.5 s of scraping";
}

TEST_F(AssistTest, CopRamEndsAPlayersDriftOnlyWhenNotFromBehind)
{
    PVehicle* player = Make("test_coupe", DRIVER_HUMAN);
    DrivingPlayer owner;
    player->Attach(static_cast<Sim::IEntity*>(&owner));
    TestSuspension* susp = SuspensionOf(*player);
    PVehicle* cop = Make("test_coupe", DRIVER_COP);
    ASSERT_NE(cop, nullptr);
    Find<TestRacerAI>(*cop, BEHAVIOR_MECHANIC_AI)->mTarget.mTargetSimable = player;

    Sim::Collision::Info hit;
    hit.objA = player->GetInstanceHandle();
    hit.objB = cop->GetInstanceHandle();
    hit.force = 2000.0f;
    const struct {
        float copZ, force;
        bool ends;
    } cases[] = {{-5.0f, 2000.0f, false}, {5.0f, 2000.0f, true}, {0.0f, 2000.0f, true}, {5.0f, 500.0f, false}};
    for (const auto& c : cases) {
        susp->SetTractionMode(eTractionModePowersliding, eTractionModeNone, 0.0f);
        susp->mPowerslideInfo.dir = 1.0f;
        cop->GetRigidBody()->SetPosition(UMath::Vector3{c.copZ == 0.0f ? 3.0f : 0.0f, 0.0f, c.copZ});
        hit.force = c.force;
        susp->DoCollisionDamage(hit);
        EXPECT_EQ(susp->GetTractionMode() == eTractionModeWallCollisionDumbDrift, c.ends)
            << "cop at z " << c.copZ << " with " << c.force;
        EXPECT_EQ(susp->IsPowersliding(), !c.ends);
    }
    player->Detach(static_cast<Sim::IEntity*>(&owner));
}

TEST_F(AssistTest, DragDoublesOffTheThrottleAndStartPushIsStrongNearStandstill)
{
    Suspension::State s = Snap(mSusp, 30.0f);
    const float coef = 0.35f;  // the demo chassis, no top-speed modifier
    for (float gas : {1.0f, 0.0f, 0.5f}) {
        s.gas_input = gas;
        ClearForces();
        mSusp->DoAerodynamics(s, 1.0f, 0.0f, 0.0f, 0.0f, nullptr);
        const float drag = coef * 30.0f * (1.0f + (2.0f - 1.0f) * (1.0f - gas));
        EXPECT_NEAR(mCollision->GetForce().z, -drag * 30.0f, 0.5f) << "gas " << gas;
    }

    // Within the first second of the race, flat out from walking pace: about
    // 10 degrees' worth of gravity times 200 — far more than the engine gives.
    GRaceStatus::Init();
    const RaceKinds::Kind circuit("circuit");
    GRaceStatus::fObj->mRaceParms = circuit.Parms();
    GRaceStatus::fObj->mRaceMasterTimer.SetTime(0.5f);
    s = Snap(mSusp, 0.1f);
    s.gas_input = 1.0f;
    ClearForces();
    mSusp->DoLowSpeedAndUphillBoost(s);
    const float fact = 1.0f - (0.1f - 0.044703f) / (8.9406f - 0.044703f);
    EXPECT_NEAR(mCollision->GetForce().z / s.mass, 2.0f * 0.087265f * 9.81f * 200.0f * fact, 1.0f);
    // After the first second, or without a race, nothing.
    GRaceStatus::fObj->mRaceMasterTimer.SetTime(1.5f);
    ClearForces();
    mSusp->DoLowSpeedAndUphillBoost(s);
    EXPECT_EQ(mCollision->GetForce().z, 0.0f);
    GRaceStatus::Shutdown();
    ClearForces();
    mSusp->DoLowSpeedAndUphillBoost(s);
    EXPECT_EQ(mCollision->GetForce().z, 0.0f);
}

TEST_F(AssistTest, LandingShakeWaitsForTheStrongestJolt)
{
    PVehicle* car = Make();
    DrivingPlayer owner;
    car->Attach(static_cast<Sim::IEntity*>(&owner));
    TestSuspension* susp = SuspensionOf(*car);
    const SimSurface& none = SimSurface::kNull;
    ResetCameraShakers();
    susp->mOnGround = 0;
    susp->DoJumpStabilizer(Snap(susp, 20.0f), none, none, none, none);
    EXPECT_GT(susp->GetAirTime(), 0.0f);

    // Touchdown: the g-force climbs, peaks at 3 and falls; the shake fires once it has passed the peak.
    susp->mOnGround = 4;
    const float jolts[] = {1.0f, 3.0f, 2.0f};
    const bool fired[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        susp->mGForces.y = jolts[i];
        susp->DoJumpStabilizer(Snap(susp, 20.0f), none, none, none, none);
        EXPECT_EQ(CameraShakers[0].pAmplitude != nullptr, fired[i]) << "step " << i;
    }
    EXPECT_EQ(susp->GetAirTime(), 0.0f);
    car->Detach(static_cast<Sim::IEntity*>(&owner));
}

TEST_F(AssistTest, RumbleAddsTheGroundToHitsAndReachesThePlayersController)
{
    PVehicle* car = Make();
    RumblePlayer owner;
    car->Attach(static_cast<Sim::IEntity*>(&owner));
    TestSuspension* susp = SuspensionOf(*car);
    RumbleDevice device(2);
    IOModule* io = IOModule::GetIOModule();
    InputDevice* before = io->fDevices[2];
    const int count = io->fNumDevices;
    io->fDevices[2] = &device;
    if (io->fNumDevices < 3) io->fNumDevices = 3;

    // Mud rumbles 0.4, scaled by the car's 0.5, in full from 50 mph.
    const SimSurface mud(Attrib::StringToKey("test_mud"));
    for (const SimSurface*& surface : susp->mSurface) surface = &mud;
    susp->UpdateRumble(Snap(susp, 25.0f, 0.1f));
    EXPECT_NEAR(device.mStrength, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(device.mDuration, 0.1f);
    EXPECT_EQ(susp->mInstantRumble, 0.0f);

    // A hit's rumble adds to it for its time, and the total stops at 1.
    susp->StartRumble(0.5f, 0.35f);
    susp->UpdateRumble(Snap(susp, 25.0f, 0.1f));
    EXPECT_NEAR(device.mStrength, 0.7f, 1e-5f);
    susp->StartRumble(0.5f, 0.1f);  // the same strength, no longer: ignored
    susp->UpdateRumble(Snap(susp, 25.0f, 0.1f));
    EXPECT_NEAR(device.mStrength, 0.7f, 1e-5f);
    susp->UpdateRumble(Snap(susp, 25.0f, 0.2f));  // the hit's time runs out
    EXPECT_NEAR(device.mStrength, 0.2f, 1e-5f);
    susp->StartRumble(0.95f, 1.0f);
    susp->UpdateRumble(Snap(susp, 25.0f, 0.1f));
    EXPECT_FLOAT_EQ(device.mStrength, 1.0f);

    // Standing still on asphalt: nothing to send.
    for (const SimSurface*& surface : susp->mSurface) surface = nullptr;
    susp->StartRumble(0.0f, 0.0f);
    const int calls = device.mCalls;
    susp->UpdateRumble(Snap(susp, 0.0f, 0.1f));
    EXPECT_EQ(device.mCalls, calls);

    io->fDevices[2] = before;
    io->fNumDevices = count;
    car->Detach(static_cast<Sim::IEntity*>(&owner));
}

}  // namespace
