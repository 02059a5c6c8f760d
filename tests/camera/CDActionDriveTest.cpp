// The drive action: when it is made, the zoom and cinematic slow motion it
// drives, the collision intensities and shakes of hits, and a view handed
// another car by an elimination race.
#include <gtest/gtest.h>

#include "support/RaceRecords.h"
#include "DriveActionTestSupport.h"
#include "camera/CameraShake.h"
#include "camera/DebugCameraMovers.h"
#include "camera/DrivingCameraMover.h"

namespace {

using CameraTestSupport::DriveCar;

// Steps the drive action by hand against one test car and reads back its zoom, timers, anchor and
// shakes. Make builds the action and mAction owns it, so resetting mAction ends it. Speeds are set
// on the car and hits are handed straight to OnCollision, but zoom, fading and cool-down move on
// only when Update runs. The camera shakers, the current race and the retarget slot are globals,
// so tests that touch them clear them around the checks.
class CDActionDriveTest : public DriveActionTest::Fixture {
protected:
    // The closing velocity lies on one axis, so closing is the whole impact speed. The player's
    // car is always objA, and a null other stands for a hit with no second car.
    Sim::Collision::Info Hit(Sim::Collision::Info::CollisionType type, float closing, HSIMABLE other)
    {
        Sim::Collision::Info info;
        info.type = type;
        info.closingVel = UMath::Vector3{closing, 0.0f, 0.0f};
        info.force = 50.0f;
        info.position = UMath::Vector3{0.0f, 0.0f, 2.0f};
        info.objA = mCar.GetInstanceHandle();
        info.objB = other;
        return info;
    }
};

TEST_F(CDActionDriveTest, IsMadeForAPlayerWithACarInTheWorld)
{
    // A world ID of 0 means the car is not in the world yet, so no action is made. The ID is set
    // back to 7 before the second try.
    mCar.mWorldID = 0;
    EXPECT_EQ(Make(), nullptr);
    mCar.mWorldID = 7;
    CDActionDrive* action = Make();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetName(), Attrib::StringKey("CDActionDrive"));
    EXPECT_TRUE(action->GetNext().IsEmpty());
    ASSERT_NE(action->GetMover(), nullptr);
    EXPECT_EQ(action->GetMover()->GetType(), CM_DRIVE_CUBIC);
    EXPECT_EQ(action->mAnchor->mWorldID, 7u);
    EXPECT_EQ(action->mVehicle, static_cast<IVehicle*>(&mCar));
    EXPECT_EQ(DebugCarCameraMover::mVehicle, static_cast<IVehicle*>(&mCar));
    UMath::Matrix4 basis;
    UMath::Vector3 velocity;
    EXPECT_TRUE(action->GetTrafficBasis(basis, velocity));
    mAction.reset();
    EXPECT_EQ(DebugCarCameraMover::mVehicle, nullptr) << "no stale car for the debug camera";
}

TEST_F(CDActionDriveTest, ZoomFollowsSpeedInSteps)
{
    CDActionDrive* action = Make();
    ASSERT_NE(action, nullptr);
    SetSpeed(100.0f);
    action->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(action->mActualZoom, 0.05f);
    // The zoom moves 0.05 per update whatever the time step. From 0.05 the cap of 1.35 is 26 steps
    // away, so the last 14 updates show that it holds.
    for (int i = 0; i < 40; ++i) action->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(action->mActualZoom, 1.35f) << "capped";
    EXPECT_FLOAT_EQ(action->GetMover()->mZoom, 1.35f);
    SetSpeed(0.0f);
    action->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(action->mActualZoom, 1.30f);
    // Two steps, 1.25 and 1.20, reach the resting zoom; the other three must not go below it.
    for (int i = 0; i < 5; ++i) action->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(action->mActualZoom, 1.2f);
}

TEST_F(CDActionDriveTest, ACinematicMomentRisesInHalfASecondAndFadesOverTwo)
{
    CDActionDrive* action = Make();
    ASSERT_NE(action, nullptr);
    action->SetSpecial(2.0f);
    // Nine steps make 0.45 s, just short of the half second; the tenth completes the rise.
    for (int i = 0; i < 9; ++i) action->Update(0.05f);
    EXPECT_LT(action->mCinematicMomementTimer, 1.0f);
    action->Update(0.05f);
    EXPECT_FLOAT_EQ(action->mCinematicMomementTimer, 1.0f);
    EXPECT_FLOAT_EQ(Player1Camera.CurrentKey.SimTimeMultiplier, 0.25f);
    EXPECT_TRUE(CDActionDrive::gCinematicMomementCamera);
    EXPECT_NEAR(action->mActualZoom, 0.5f, 1e-5f) << "stepping towards 0.6";
    // 39 steps make 1.95 s of the two-second fade, so the moment must still be running; the
    // fortieth ends it.
    for (int i = 0; i < 39; ++i) action->Update(0.05f);
    EXPECT_GT(action->mCinematicMomementTimer, 0.0f);
    action->Update(0.05f);
    EXPECT_NEAR(action->mCinematicMomementTimer, 0.0f, 1e-5f);
    EXPECT_FALSE(CDActionDrive::gCinematicMomementCamera);
}

TEST_F(CDActionDriveTest, HitsSetTheCollisionIntensities)
{
    CDActionDrive* action = Make();
    ASSERT_NE(action, nullptr);
    using Info = Sim::Collision::Info;
    action->OnCollision(Hit(Info::WORLD, 2.0f, nullptr));
    EXPECT_FLOAT_EQ(action->mWorldCollisionTime, 0.0f);
    action->OnCollision(Hit(Info::WORLD, 20.0f, nullptr));
    EXPECT_FLOAT_EQ(action->mWorldCollisionTime, 1.0f);
    // Each collision type has its own scale and its own timer: half intensity takes 11.5 against
    // the ground but 60 against an object.
    action->OnCollision(Hit(Info::GROUND, 11.5f, nullptr));
    EXPECT_FLOAT_EQ(action->mGroundCollisionTime, 0.5f);
    action->OnCollision(Hit(Info::OBJECT, 60.0f, nullptr));
    EXPECT_FLOAT_EQ(action->mObjectCollisionTime, 0.5f);
    // The world intensity was 1.0 and loses one unit per second, so a quarter second leaves 0.75
    // on the anchor.
    action->Update(0.25f);
    EXPECT_FLOAT_EQ(action->mAnchor->mWorldCollision, 0.75f) << "the intensities fade by the second";
}

TEST_F(CDActionDriveTest, ASecondCarHitWithinTheCoolDownMakesNoNewShake)
{
    CDActionDrive* action = Make();
    ASSERT_NE(action, nullptr);
    DriveCar other(8);
    using Info = Sim::Collision::Info;
    // An empty table makes slot 0 show whether the next hit started a shake.
    ResetCameraShakers();
    action->OnCollision(Hit(Info::OBJECT, 30.0f, other.GetInstanceHandle()));
    EXPECT_NE(CameraShakers[0].pAmplitude, nullptr);
    EXPECT_FLOAT_EQ(CameraShakers[0].fDuration, 0.5f) << "the car-hit shake";
    EXPECT_FLOAT_EQ(action->mMinTimeBeforeNextCarShake, 0.5f);
    // Emptying the shakers leaves the action's own 0.5 s cool-down running, so the null slot below
    // comes from the cool-down alone.
    ResetCameraShakers();
    action->OnCollision(Hit(Info::OBJECT, 30.0f, other.GetInstanceHandle()));
    EXPECT_EQ(CameraShakers[0].pAmplitude, nullptr) << "cooling down";
    // 0.6 s outlasts the 0.5 s cool-down, so the same hit shakes again.
    action->Update(0.6f);
    action->OnCollision(Hit(Info::OBJECT, 30.0f, other.GetInstanceHandle()));
    EXPECT_NE(CameraShakers[0].pAmplitude, nullptr);
    ResetCameraShakers();
}

TEST_F(CDActionDriveTest, AnEliminationRaceRetargetReloadsTheTuning)
{
    CDActionDrive* action = Make();
    ASSERT_NE(action, nullptr);
    auto* mover = static_cast<DrivingCameraMover*>(action->GetMover());
    EXPECT_FLOAT_EQ(mover->mCameraAttributes.EyeDuration(), 0.0f) << "the own car's camera";
    RaceRecords::Database records({RaceRecords::Race("race01", "1.1", "eliminationrace")}, false);
    GRaceParameters parameters(GameplayVault::Key("race01"), nullptr);
    records.ShowOtherDatabase();
    GRaceStatus race;
    race.mRaceParms = &parameters;
    GRaceStatus::fObj = &race;
    DriveCar other(8);
    // The other car needs a different model key, or the reloaded tuning could not be told from the
    // old one.
    other.mAttributes = Attrib::Gen::pvehicle(Attrib::StringHash32("other"), 0);
    // Update takes the car from this slot and empties it, so one request causes one switch.
    GManager::Get().mTargetVehicleCar[0] = &other;
    action->Update(1.0f / 60.0f);
    EXPECT_EQ(action->mVehicle, static_cast<IVehicle*>(&other));
    EXPECT_EQ(action->mAnchor->mWorldID, 8u);
    EXPECT_FALSE(action->mCarChanged);
    EXPECT_FLOAT_EQ(mover->mCameraAttributes.EyeDuration(), 0.5f) << "the tuning of the new car's model";
    EXPECT_EQ(GManager::Get().mTargetVehicleCar[0], nullptr);
    action->Update(1.0f / 60.0f);
    EXPECT_EQ(action->mVehicle, static_cast<IVehicle*>(&other)) << "the own car is not taken back";
    mAction.reset();  // before the car it follows goes
    // The race is a local of this test, so the global pointer is cleared before it goes.
    GRaceStatus::fObj = nullptr;
}

}  // namespace
