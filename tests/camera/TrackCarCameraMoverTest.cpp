// The roadside cut-away camera: how far ahead it looks, how it weighs a cut,
// where it stands when there is no road, the building it keeps out of, and
// when it asks its director to end the cut.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraTestSupport.h"
#include "camera/TrackCarCameraMover.h"
#include "main/TimeManager.h"
#include "render/View.h"
#include "render/eMath.h"
#include "support/SimHost.h"

namespace {

constexpr float kTrackCarStep = 1.0f / 30.0f;

TEST(TrackCarLookAhead, FarLookAheadStopsAtAHundredAndFiftyMetres)
{
    struct Case {
        float speed, farTime, nearTime, roadAdvance;
    };
    const Case cases[] = {
        {0.0f, 5.0f, 1.5f, 50.0f},       // at rest the road is still followed 50 m
        {10.0f, 5.0f, 1.5f, 50.0f},
        {40.0f, 3.75f, 1.5f, 150.0f},    // the far point is capped, the near one is not
        {200.0f, 0.75f, 0.75f, 150.0f},  // both capped
    };
    // The caps come from 150 m divided by the speed: 150 / 40 = 3.75 s and 150 / 200 = 0.75 s. At
    // 40 m/s the near point is only 60 m away, so it keeps its 1.5 s. At 10 m/s five seconds give
    // exactly the 50 m minimum.
    for (const Case& c : cases) {
        const TrackCarLookAhead ahead = TrackCarLookAheadAt(c.speed);
        EXPECT_FLOAT_EQ(ahead.farTime, c.farTime) << c.speed;
        EXPECT_FLOAT_EQ(ahead.nearTime, c.nearTime) << c.speed;
        EXPECT_FLOAT_EQ(ahead.roadAdvance, c.roadAdvance) << c.speed;
    }
}

TEST(TrackCarCutBoost, CloseAndRepeatedViewsCountLess)
{
    const bVector3 car(100.0f, 0.0f, 0.0f);
    // A previous eye at the origin stands for no previous placement. That row's candidate is only
    // 1 m from the car, nearer than the one weighted 0.64, and still counts in full.
    const bVector3 none(0.0f, 0.0f, 0.0f);
    const bVector3 previous(1.0f, 50.0f, 5.0f);
    struct Case {
        const char* what;
        bVector3 previousEye, candidate;
        float weight;
    };
    const Case cases[] = {
        {"first placement", none, bVector3(101.0f, 0.0f, 0.0f), 1.0f},
        {"3 m from the car", previous, bVector3(100.0f, -3.0f, 0.0f), 0.64f},
        {"at the previous eye", previous, previous, 0.01f},
        {"far from both, seen across", previous, bVector3(100.0f, -40.0f, 0.0f), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetCameraCutBoost(&c.previousEye, &c.candidate, &car), c.weight, 1e-5f) << c.what;
}

TEST(TrackCarBuilding, OnlyEyesInsideTheBoxAreMoved)
{
    const bVector3 moved(4938.0f, 2612.0f, 230.0f);
    struct Case {
        bVector3 eye;
        bool inside;
    };
    const Case cases[] = {
        {bVector3(4980.0f, 2634.0f, 12.0f), true},
        {bVector3(4967.5f, 2646.5f, -3.0f), true},
        {bVector3(4967.0f, 2634.0f, 12.0f), false},  // the edges are outside
        {bVector3(4980.0f, 2647.0f, 12.0f), false},
        {bVector3(4994.5f, 2634.0f, 12.0f), false},
    };
    // The cases fix three edges, x 4967, x 4994.5 and y 2647, and an eye exactly on one of them
    // stays. Height plays no part: an eye at z -3 is moved up to 230 like the one at z 12.
    for (const Case& c : cases) {
        bVector3 eye = c.eye;
        KeepEyeOutOfBuilding(&eye);
        const bVector3 expected = c.inside ? moved : c.eye;
        // Exact comparison is right here, because an eye is either replaced by the fixed point or
        // left untouched.
        EXPECT_EQ(eye.x, expected.x) << c.eye.x << "," << c.eye.y;
        EXPECT_EQ(eye.y, expected.y) << c.eye.x << "," << c.eye.y;
        EXPECT_EQ(eye.z, expected.z) << c.eye.x << "," << c.eye.y;
    }
}

class TrackCarCameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CameraAI::Init();
        SimHost::SetExists(true);
        TimeManager::WorldTimer = Timer(100.0f);
        mCar.mWorldID = 7;
        mPlayer.mCar = &mCar;
        // The director is built once the player has a car. Car and anchor share world ID 7.
        mDirector = std::make_unique<CameraAI::Director>(EVIEW_PLAYER1);
        eIdentity(&mAnchor.mGeomRot);
        mAnchor.mWorldID = 7;
        mAnchor.mGeomPos = bVector3(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The mover goes first, while the director and the camera system it was made under still
        // exist.
        mMover.reset();
        mDirector.reset();
        SimHost::SetExists(false);
        CameraAI::Shutdown();
        TimeManager::WorldTimer = Timer();
    }
    // Sets the velocity and its magnitude together so that they agree. Call it before Make,
    // because the eye is placed as the mover is built.
    void Drive(float speed)
    {
        mAnchor.mVelocity = bVector3(speed, 0.0f, 0.0f);
        mAnchor.mVelMag = speed;
    }
    void Make() { mMover = std::make_unique<TrackCarCameraMover>(View::PLAYER1, &mAnchor, false); }
    // Runs the mover for seconds of world time; true once it has asked for the cut's end.
    bool RunFor(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kTrackCarStep) {
            // The world clock moves on before the update, by the same step the mover is given, so
            // the clock and the step agree.
            TimeManager::WorldTimer = Timer(TimeManager::WorldTimer.GetSeconds() + kTrackCarStep);
            mMover->Update(kTrackCarStep);
            // A negative mTrackCarTime is the mover's request to end the cut. A test must first
            // set it to a positive value, or the request could not be told from an old one.
            if (mDirector->mTrackCarTime < 0.0f) return true;
        }
        return false;
    }
    Camera& ViewCamera() { return *View::Get(View::PLAYER1)->pCamera; }

    CameraTestSupport::Car mCar;
    CameraTestSupport::Player mPlayer{EVIEW_PLAYER1};
    std::unique_ptr<CameraAI::Director> mDirector;
    CameraAnchor mAnchor;
    std::unique_ptr<TrackCarCameraMover> mMover;
};

TEST_F(TrackCarCameraMoverTest, WithoutARoadTheEyeStandsBesideTheNearLookAheadPoint)
{
    Drive(40.0f);
    Make();
    // 1.5 s ahead at 40 m/s, 5 m to the side, lifted by the eye height.
    EXPECT_NEAR(mMover->Eye.x, 60.0f, 1e-3f);
    // The side of the road is left open, so only the distance of 5 m is checked.
    EXPECT_NEAR(std::fabs(mMover->Eye.y), 5.0f, 1e-3f);
    EXPECT_NEAR(mMover->Eye.z, 0.5f, 1e-3f);
    EXPECT_EQ(mMover->PreviousEye.x, mMover->Eye.x);
    EXPECT_EQ(mMover->CameraType, 2);
    EXPECT_FLOAT_EQ(ViewCamera().CurrentKey.SimTimeMultiplier, 0.4f) << "the cut runs the game in slow motion";
}

TEST_F(TrackCarCameraMoverTest, ACarThatHasSettledEndsTheCutTwoSecondsLater)
{
    Drive(10.0f);
    mAnchor.mIsTouchingGround = true;
    Make();
    mDirector->mTrackCarTime = 2.0f;
    EXPECT_FALSE(RunFor(1.5f)) << "nothing ends in the first 1.5 s";
    EXPECT_GT(mMover->WaitTime, 1.5f);
    // This brings the total to 3.4 s and the next run to 3.7 s. The cut must therefore end between
    // the two, which fits 1.5 s of waiting plus two seconds.
    EXPECT_FALSE(RunFor(1.9f));
    EXPECT_TRUE(RunFor(0.3f));
}

TEST_F(TrackCarCameraMoverTest, ATotalledCarEndsTheCutOnlyWhileTheGameIsPaused)
{
    Drive(0.0f);
    mAnchor.mIsTouchingGround = true;
    mAnchor.mIsVehicleTotaled = true;
    Make();
    mDirector->mTrackCarTime = 2.0f;
    // Five seconds is well past the 3.7 s by which a settled car has ended its cut, so being
    // totalled must hold that ending back.
    EXPECT_FALSE(RunFor(5.0f));
    SimHost::SetState(Sim::STATE_IDLE);
    // The loop runs once for a duration of one step, so the very first update in the idle state
    // has to end the cut.
    EXPECT_TRUE(RunFor(kTrackCarStep));
}

TEST_F(TrackCarCameraMoverTest, LeavingRestoresTheGameSpeed)
{
    Drive(40.0f);
    Make();
    // Destroying the mover must put the multiplier back from 0.4 to 1. Otherwise the game would
    // stay in slow motion after the cut.
    mMover.reset();
    EXPECT_FLOAT_EQ(ViewCamera().CurrentKey.SimTimeMultiplier, 1.0f);
}

}  // namespace
