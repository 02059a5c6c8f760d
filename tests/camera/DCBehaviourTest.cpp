// The chase camera's reaction behaviours: when each engages and lets go,
// how their blends carry on when interrupted, what pausing stops, and the
// orbits of the wreck and the end of the race.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "CameraTestSupport.h"
#include "ChaseCameraTestSupport.h"
#include "camera/CameraAI.h"
#include "camera/DCBehaviour.h"
#include "core/math/bAngle.h"
#include "menus/hud/Countdown.h"
#include "menus/hud/FEngHud.h"
#include "render/ScreenEffects.h"

namespace {

using ChaseCameraTest::TuningFixture;
using DCBehaviourTest = TuningFixture;

// Metres per second in one mile per hour. The anchor's speeds are in m/s, while the tuned
// thresholds tested here are round numbers of mph.
constexpr float kMph = 0.44703f;

// Both behaviours see exactly 50 mph first, which is enough for nitrous but not for double
// nitrous. A step of 0.01 mph then tips the second one over, so the two comparisons differ in
// whether the limit itself counts.
TEST_F(DCBehaviourTest, NitrousEngagesAtItsMinimumSpeedDoubleNitrousOnlyAboveIt)
{
    DCNos nos;
    DCDoubleNos doubleNos;
    mAnchor.mIsNosEngaged = mAnchor.mIsDoubleNosEngaged = true;
    mAnchor.mVelMag = kMph * 50.0f;
    // A zero time step lets a behaviour engage without running its timer down, so the full 0.5 s
    // blend-in is still there to be read.
    Run(nos, 0.0f);
    Run(doubleNos, 0.0f);
    EXPECT_TRUE(nos.mWasEngaged);
    EXPECT_FLOAT_EQ(nos.mTimer, 0.5f) << "the blend-in starts";
    EXPECT_FALSE(doubleNos.mWasEngaged);

    mAnchor.mVelMag = kMph * 50.01f;
    // The engaging frame starts the 0.5 s timer and takes 0.25 s off it, but its own view still
    // has weight 0. The next run, with no time step, shows weight 1 - 0.25 / 0.5 = 0.5.
    Run(doubleNos, 0.25f);
    EXPECT_TRUE(doubleNos.mWasEngaged);
    Run(doubleNos, 0.0f);
    EXPECT_NEAR(mEye.x, -6.0f - 0.5f * 2.0f, 1e-5f) << "half way in: half the pull-back";
    EXPECT_EQ(mFov, DCDegreesToAngle(5.0f));
}

// The timer counts down in both directions, but weight is 1 - timer / duration going in and timer
// / duration coming out. Changing direction must therefore convert the timer, or the eye would
// jump. Here 0.5 s left of a 1 s blend-out is weight 0.5, which is 0.25 s left of the 0.5 s
// blend-in.
TEST_F(DCBehaviourTest, ABlendInThatInterruptsABlendOutStartsFromTheSameWeight)
{
    DCNos nos;
    nos.mTimer = 0.5f;  // half way through the 1 s blend-out
    nos.mWasEngaged = false;
    mAnchor.mIsNosEngaged = true;
    mAnchor.mVelMag = 30.0f;
    Run(nos, 0.0f);
    EXPECT_FLOAT_EQ(nos.mTimer, 0.25f);
    EXPECT_NEAR(mEye.x, -6.5f, 1e-5f) << "weight 0.5, as before the interruption";

    // The same conversion the other way, on the ramp alone: 1 - 0.2 / 0.5 gives weight 0.6, and
    // 0.6 of the 1 s blend-out is a timer of 0.6.
    float timer = 0.2f;  // blend-in of 0.5 s interrupted at 0.6
    bool engaged = true;
    const float b = DCRamp(&timer, &engaged, false, 0.5f, 1.0f, 0.0f, false, false);
    EXPECT_FLOAT_EQ(timer, 0.6f);
    EXPECT_FLOAT_EQ(b, 0.6f);
}

// Nitrous stands for the behaviours that freeze. It may engage under pause but neither runs down
// nor lets go, while the staging and end-of-race timers keep moving through the same paused
// frames.
TEST_F(DCBehaviourTest, PausingStopsTheTimersButTheStartLineAndEndOfRaceClocks)
{
    DCNos nos;
    DCStaging staging;
    DCEndOfRace tour(0, 0);
    mAnchor.mVelMag = 30.0f;
    mAnchor.mIsNosEngaged = true;
    mAnchor.mStagingState = 1;
    mAnchor.mIsEndOfRace = true;
    Pause(true);
    Run(nos, 0.1f);
    EXPECT_TRUE(nos.mWasEngaged) << "engages while paused";
    EXPECT_FLOAT_EQ(nos.mTimer, 0.5f) << "but does not run down";
    mAnchor.mIsNosEngaged = false;
    Run(nos, 0.1f);
    EXPECT_TRUE(nos.mWasEngaged) << "never lets go while paused";

    Run(staging, 0.1f);
    EXPECT_FLOAT_EQ(staging.mTimer, 0.4f);
    Run(tour, 0.1f);
    // This clock counts up, and the frame that engages the tour adds nothing to it. Two runs of
    // 0.1 s therefore leave 0.1, not 0.2.
    Run(tour, 0.1f);
    EXPECT_FLOAT_EQ(tour.mTimer, 0.1f);
    Pause(false);
    // The timer still holds its full 0.5 s, so the weight is 0 at release and converts to a
    // blend-out timer of 0.
    Run(nos, 0.1f);
    EXPECT_FALSE(nos.mWasEngaged);
    EXPECT_FLOAT_EQ(nos.mTimer, 0.0f) << "it never blended in, so there is nothing to blend out";
}

// Drafting stays set throughout and nitrous alone changes. The 90 frames of the first loop are as
// many as the second needs to reach the full offset of 0.4 back and 0.1 up, so an unmoved eye
// there means drafting was held off, not that it was still blending in.
TEST_F(DCBehaviourTest, DraftingGivesWayToNitrous)
{
    DCDraft draft;
    mAnchor.mIsDrafting = true;
    mAnchor.mIsNosEngaged = true;
    for (int i = 0; i < 90; ++i) Run(draft);
    EXPECT_FALSE(draft.mCamDraftOn);
    EXPECT_FLOAT_EQ(mEye.x, -6.0f);
    mAnchor.mIsNosEngaged = false;
    for (int i = 0; i < 90; ++i) Run(draft);
    EXPECT_NEAR(mEye.x, -6.4f, 1e-5f);
    EXPECT_NEAR(mEye.z, 2.1f, 1e-5f);
}

// The brake, speed and deceleration conditions are met from the start, so the look angle alone
// holds the first frame back and the collision alone ends the view. There is no blend: the offsets
// appear whole in the frame that engages and are gone in the frame after the release.
TEST_F(DCBehaviourTest, BrakingWaitsForAStraightLookAndStopsAfterAWallHit)
{
    DCBraking braking;
    mAnchor.mIsBrakeEngaged = true;
    mAnchor.mVelMag = 20.0f;
    mAccel = bVector3(-0.5f, 0.0f, 0.0f);
    // Angles are 16-bit with 0x10000 to the full turn, so 0x8000 is half a turn.
    Run(braking, 1.0f / 60.0f, 0x8000);
    EXPECT_FALSE(braking.mCamBrakeOn) << "looking back";
    Run(braking);
    EXPECT_TRUE(braking.mCamBrakeOn);
    EXPECT_FLOAT_EQ(mLook.z, 2.0f - 0.3f);

    // Even a tiny collision value counts. It is tested after the view has been applied, so the
    // frame of the hit still shows the raised eye. The value stays set, which keeps the held brake
    // from engaging the view again in the next frame.
    mAnchor.mWorldCollision = 0.01f;
    Run(braking);
    EXPECT_FLOAT_EQ(mEye.z, 2.2f) << "still applied in the frame of the hit";
    EXPECT_FALSE(braking.mCamBrakeOn);
    Run(braking);
    EXPECT_FLOAT_EQ(mEye.z, 2.0f);
}

// One frame of the up-change flag is enough to start the pulse, which then runs up and back down
// by itself. The eye moves towards the car, by 1 m normally and by 3 m in a drag race.
TEST_F(DCBehaviourTest, GearChangePulsesWithTheDragTuningOnlyInDragRaces)
{
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag);
        DCGearChange gear;
        mAnchor.mIsDragRace = drag;
        mAnchor.mIsUpGearChanging = true;
        Run(gear, 0.1f);
        mAnchor.mIsUpGearChanging = false;
        Run(gear, 0.1f);
        const float pullBack = drag ? 3.0f : 1.0f;
        EXPECT_NEAR(mEye.x, -6.0f + 0.5f * pullBack, 1e-4f) << "half way up";
        // The peak is gathered over the remaining frames, so the test does not depend on which
        // frame reaches it. Ten frames also leave time for the return to exactly -6.
        float peak = 0.0f;
        for (int i = 0; i < 10; ++i) {
            Run(gear, 0.1f);
            peak = std::fmax(peak, mEye.x + 6.0f);
        }
        EXPECT_NEAR(peak, pullBack, 1e-4f);
        EXPECT_FLOAT_EQ(mEye.x, -6.0f) << "and back";
    }
}

// The strength is the size of the acceleration over 30: 15 gives 0.5, 9 would give 0.3 and 24
// gives 0.8. A hit replaces the running jolt if its strength is greater, whichever axis or sign it
// has, as the sideways -24 shows.
TEST_F(DCBehaviourTest, OnlyAHarderHitRestartsTheImpactJolt)
{
    DCImpact impact;
    mAnchor.mVelMag = 20.0f;
    mAnchor.mWorldCollision = 1.0f;
    mAnchor.mAccel = bVector3(15.0f, 0.0f, 0.0f);  // strength 0.5
    Run(impact, 0.1f);
    EXPECT_FLOAT_EQ(impact.mCameraImpactX, 0.5f);
    EXPECT_NEAR(mEye.x, -5.5f, 1e-5f);
    mAnchor.mAccel = bVector3(9.0f, 0.0f, 0.0f);  // weaker
    // The 0.5 s timer has lost 0.1 s in each of two frames and stands at 0.3. Had the weaker hit
    // restarted it, it would read 0.4, as it does after the harder one below.
    Run(impact, 0.1f);
    EXPECT_FLOAT_EQ(impact.mCameraImpactX, 0.5f);
    EXPECT_NEAR(impact.mCameraImpactTimerX, 0.3f, 1e-5f) << "not restarted";
    mAnchor.mAccel = bVector3(0.0f, -24.0f, 0.0f);  // harder
    Run(impact, 0.1f);
    EXPECT_FLOAT_EQ(impact.mCameraImpactX, 0.8f);
    EXPECT_NEAR(impact.mCameraImpactTimerX, 0.4f, 1e-5f) << "restarted";

    mAnchor.mWorldCollision = 0.0f;
    // The collision is cleared first so that no new jolt can start. The loop then runs until the
    // strength drops to 0, with a cap of ten frames so that a jolt that never ended would fail the
    // test instead of hanging it.
    for (int i = 0; i < 10 && impact.mCameraImpactX > 0.0f; ++i) Run(impact, 0.1f);
    EXPECT_FLOAT_EQ(impact.mCameraImpactX, 0.0f);
    Run(impact, 0.1f);
    EXPECT_FLOAT_EQ(mExtra, 0.25f) << "eases back slowly afterwards";
}

// The collision and its strength stay the same over the four sampled frames, so this also shows
// that an equal hit does not restart the curve.
TEST_F(DCBehaviourTest, TheImpactJoltFollowsItsCurveOverTheTimeSinceTheHit)
{
    mCamera = Attrib::Gen::camera(Attrib::StringHash32("reactions"), 0);
    DCImpact impact;
    mAnchor.mVelMag = 20.0f;
    mAnchor.mWorldCollision = 1.0f;
    mAnchor.mAccel = bVector3(15.0f, 0.0f, 0.0f);  // strength 0.5
    // Every 1/8 s of the 1/2 s curve: up and down through the natural spline of
    // the knots 0, 1, 0, on a 0..2 range.
    for (const float push : {0.0f, 1.375f, 2.0f, 1.375f}) {
        // The first sample is taken at time 0 and pushes nothing. Halfway up, the spline is 1.5 *
        // 0.5 - 0.5 * 0.125 = 0.6875, which is 1.375 on the 0..2 range. At strength 0.5 that puts
        // the eye at -6 + 0.6875 = -5.3125.
        Run(impact, 0.125f);
        EXPECT_NEAR(mEye.x, -6.0f + 0.5f * push, 1e-4f) << push;
    }
    // Four frames of 0.125 s have used up the 0.5 s curve. Clearing the collision keeps a fresh
    // jolt from starting in its place.
    mAnchor.mWorldCollision = 0.0f;
    Run(impact, 0.125f);
    EXPECT_FLOAT_EQ(mEye.x, -6.0f) << "over";
}

// The dip on landing is scaled by the height reached. The eye goes from 2.5 down to 1.75, passes
// the midpoint 2.125 on the way, and climbs back to 2.
TEST_F(DCBehaviourTest, AJumpRisesWithAirTimeAndAShortOneDipsLessOnLanding)
{
    mCamera = Attrib::Gen::camera(Attrib::StringHash32("reactions"), 0);
    DCJumping jump;
    mAnchor.mIsTouchingGround = true;
    Run(jump, 0.1f);
    EXPECT_FLOAT_EQ(mEye.z, 2.0f);
    mAnchor.mIsTouchingGround = false;
    // This frame notes the take-off time. The clock is moved on after it, because air time is
    // measured on the world clock and not by adding up time steps: the expected height is that of
    // 0.5 s in the air, though the frames run add up to less.
    Run(jump, 0.1f);
    TimeManager::WorldTimer = Timer(100.5f);
    Run(jump, 0.1f);
    EXPECT_NEAR(mEye.z, 2.5f, 1e-3f) << "half the air time to the full rise";
    EXPECT_NEAR(mLook.z, 2.5f, 1e-3f);

    mAnchor.mIsTouchingGround = true;
    Run(jump, 0.1f);
    // The rise was 0.5 of a possible 1, so the landing dip is 0.25 and the lowest eye height is 2
    // - 0.25 = 1.75.
    EXPECT_NEAR(jump.mProportionalDropHeight, 0.25f, 1e-3f) << "half the height: half the landing dip";
    EXPECT_NEAR(mEye.z, 2.125f, 1e-3f) << "halfway down";
    Run(jump, 0.1f);
    EXPECT_NEAR(mEye.z, 1.75f, 1e-3f) << "below the normal height";
    Run(jump, 0.1f);
    EXPECT_NEAR(mEye.z, 1.8f, 1e-3f) << "recovering";
    for (int i = 0; i < 5; ++i) {
        Run(jump, 0.1f);
        EXPECT_LE(mEye.z, 2.0f) << "settles without bouncing above the normal height";
    }
    EXPECT_NEAR(mEye.z, 2.0f, 1e-4f);
    EXPECT_FALSE(jump.mWasEngaged);
}

// Each case puts a single car on the avoidable list and reads the lean from the up vector. The
// lean is the closing speed over 100 mph, plus 1 for a car heading straight at us, times a
// distance factor. That factor is (10 / 20) squared = 0.25 at 20 m and is held at 1 inside 10 m.
TEST_F(DCBehaviourTest, TheCameraLeansAwayOnlyFromCarsComingTheOtherWayAhead)
{
    // The list of avoidable bodies belongs to the camera AI, so it has to be set up before a car
    // is added and shut down after the last one is removed.
    CameraAI::Init();
    DCDodgeCars dodge;
    mAnchor.mVelocity = bVector3(20.0f, 0.0f, 0.0f);
    mAnchor.mVelMag = 20.0f;
    // Oncoming at 20 m/s from 20 m ahead: closing 40 m/s of a 0..100 mph lean
    // ramp, a quarter of the influence at twice its distance, turned fully against us.
    const float oncoming = 0.25f * (40.0f / (100.0f * kMph) + 1.0f);
    struct Case {
        const char* what;
        bVector3 position, velocity;
        float lean;
    } cases[] = {
        {"oncoming ahead", bVector3(20.0f, 0.0f, 0.0f), bVector3(-20.0f, 0.0f, 0.0f), oncoming},
        {"oncoming within the influence distance", bVector3(8.0f, 0.0f, 0.0f), bVector3(-20.0f, 0.0f, 0.0f),
         40.0f / (100.0f * kMph) + 1.0f},
        {"going our way", bVector3(20.0f, 0.0f, 0.0f), bVector3(10.0f, 0.0f, 0.0f), 0.0f},
        {"parked", bVector3(20.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), 0.0f},
        {"behind", bVector3(-20.0f, 0.0f, 0.0f), bVector3(-20.0f, 0.0f, 0.0f), 0.0f},
        {"off to the side", bVector3(10.0f, 20.0f, 0.0f), bVector3(-20.0f, 0.0f, 0.0f), 0.0f},
        {"too close", bVector3(4.0f, 0.0f, 0.0f), bVector3(-20.0f, 0.0f, 0.0f), 0.0f},
        {"too far", bVector3(61.0f, 0.0f, 0.0f), bVector3(-20.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        CameraTestSupport::AvoidedBody car(c.position, 1.0f, 0.7f, 2.3f);
        bVector3 sim;
        // The cases are written in the camera's axes, but the body keeps its velocity in the
        // simulation's axes.
        bConvertToVesk(sim, c.velocity);
        car.mVelocity = UMath::Vector3{sim.x, sim.y, sim.z};
        CameraAI::AddAvoidable(&car);
        Run(dodge);
        EXPECT_NEAR(mUp.x, c.lean, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(mUp.z, 1.0f) << c.what;
        // The same car is tried again at low speed, which must cancel the lean whatever the car
        // does. The speed goes back to 20 before the next case.
        mAnchor.mVelMag = 5.0f;
        Run(dodge);
        EXPECT_FLOAT_EQ(mUp.x, 0.0f) << c.what << ": no lean at 5 m/s or less";
        mAnchor.mVelMag = 20.0f;
        // The list holds a pointer to a car that dies at the end of this pass. Left in, it would
        // dangle and the next case would see two cars.
        CameraAI::RemoveAvoidable(&car);
    }
    CameraAI::Shutdown();
}

// The view engages in staging state 1, and state 2 starts the countdown that will release it. Once
// released it stays off, even if state 1 returns, until Reset clears the latch.
TEST_F(DCBehaviourTest, TheStagingViewIsReleasedBeforeTheCountdownEndsForGood)
{
    DCStaging staging;
    mAnchor.mStagingState = 1;
    Run(staging, 0.5f);
    Run(staging, 0.0f);
    EXPECT_FLOAT_EQ(mEye.x, -5.0f) << "fully in";
    mAnchor.mStagingState = 2;
    // The first frame in state 2 records the countdown's start on the world clock, here 100 s. The
    // later checks move that clock and pass no time step.
    Run(staging, 0.0f);
    ASSERT_TRUE(staging.mTimeSet);
    // 3 numbers of 1 s after 2.5 s of instructions, released 1.5 s early.
    const float release = 3.0f * TWK_CountdownTimeToShowNumbers + TWK_CountdownTimeToShowIntructions - 1.5f;
    // With the times given above, the release falls 3 + 2.5 - 1.5 = 4 s after the start. The clock
    // is put 0.05 s to either side of it.
    TimeManager::WorldTimer = Timer(100.0f + release - 0.05f);
    Run(staging, 0.0f);
    EXPECT_TRUE(staging.mCamStagingOn);
    TimeManager::WorldTimer = Timer(100.0f + release + 0.05f);
    Run(staging, 0.0f);
    EXPECT_FALSE(staging.mCamStagingOn);
    EXPECT_TRUE(staging.mAlmostFinishedStaging);
    mAnchor.mStagingState = 1;
    // Forty frames are enough for the view to blend out fully, so the eye can be compared with its
    // normal place.
    for (int i = 0; i < 40; ++i) Run(staging);
    EXPECT_FALSE(staging.mCamStagingOn) << "not again this race";
    EXPECT_FLOAT_EQ(mEye.x, -6.0f);
    staging.Reset();
    Run(staging);
    EXPECT_TRUE(staging.mCamStagingOn);
}

TEST_F(DCBehaviourTest, EndOfRaceOrbitTurnsOnceAPeriodWithoutKeyPositions)
{
    DCEndOfRace tour(0, 0);
    mAnchor.mIsEndOfRace = true;
    // This engages the tour before its timer is written below. The engaging frame sets up the
    // clock itself, so the orbit has to be running first.
    Run(tour, 0.0f);
    EXPECT_NEAR(mEye.x, -6.0f, 1e-4f) << "the normal eye, from the first frame";
    for (const float t : {1.0f, 2.0f}) {  // a quarter and a half of the 4 s period
        // The time step is added before the eye is placed, so the timer is set half a second
        // early. At 1 s the eye should be at (0, -6) and at 2 s at (6, 0).
        tour.mTimer = t - 0.5f;
        Run(tour, 0.5f);
        const float turn = t / 4.0f * 6.2831853f;
        EXPECT_NEAR(mEye.x, -6.0f * std::cos(turn), 1e-2f) << t;
        EXPECT_NEAR(mEye.y, -6.0f * std::sin(turn), 1e-2f) << t;
    }
    mAnchor.mIsVehicleTotaled = true;
    Run(tour, 0.5f);
    EXPECT_FALSE(tour.mCamEndOfRaceOn) << "a wreck gets its own view";
}

// The full tilt is the speed share times the steering share, with steering capped at 1 and its
// sign kept. At half speed share, half steering gives 0.5 * 0.5 = 0.25 and full steering gives
// 0.5.
TEST_F(DCBehaviourTest, APowerslideTiltsTheViewByItsSpeedAndSteeringPastTheirStarts)
{
    mCamera = Attrib::Gen::camera(Attrib::StringHash32("slide"), 0);
    mAnchor.mIsPowersliding = true;
    mAnchor.mVelMag = 40.0f * kMph;  // halfway from the start speed to the full one
    struct Case {
        float steer, tiltHalfIn, tiltFullIn;
    } cases[] = {
        {0.4f, 0.125f, 0.25f},     // halfway to full steering to the right
        {-0.4f, -0.125f, -0.25f},  // the same to the left tilts the other way
        {1.0f, 0.25f, 0.5f},       // past full steering counts as full
        {0.1f, 0.0f, 0.0f},        // below the steering start: no slide view
    };
    for (const Case& c : cases) {
        // A fresh slide for each case starts its blend at 0. The first frame shows weight 0, the
        // second 0.5 and the third 1, so two runs come before the first check.
        DCPowerslide slide;
        mAnchor.mSteer = c.steer;
        Run(slide, 0.25f);
        Run(slide, 0.25f);
        EXPECT_NEAR(-mUp.y, c.tiltHalfIn, 1e-4f) << c.steer;
        Run(slide, 0.25f);
        EXPECT_NEAR(-mUp.y, c.tiltFullIn, 1e-4f) << c.steer;
    }
}

// The widening follows the deceleration directly, up to 10 degrees, and needs the slide view to be
// active but not its weight. Even the engaging frame, at weight 0, shows the whole 5 degrees.
TEST_F(DCBehaviourTest, APowerslideWidensTheViewByItsDecelerationUnblended)
{
    mCamera = Attrib::Gen::camera(Attrib::StringHash32("slide"), 0);
    DCPowerslide slide;
    mAnchor.mIsPowersliding = true;
    mAnchor.mVelMag = 40.0f * kMph;
    mAnchor.mSteer = 0.4f;
    mAnchor.mPowerslideDeccel = 0.5f;  // half way along the spline: half the widening
    Run(slide, 0.25f);
    EXPECT_EQ(mFov, DCDegreesToAngle(5.0f)) << "from the first frame, not scaled by the blend";
    mAnchor.mPowerslideDeccel = 1.0f;
    Pause(true);
    Run(slide, 0.25f);
    EXPECT_EQ(mFov, DCDegreesToAngle(5.0f)) << "paused: the deceleration seen last";
    Pause(false);
    Run(slide, 0.25f);
    EXPECT_EQ(mFov, DCDegreesToAngle(10.0f));
    // The deceleration is left at 1, so the return to no widening comes from the end of the
    // blend-out and not from the input.
    mAnchor.mIsPowersliding = false;
    Run(slide, 0.25f);
    EXPECT_EQ(mFov, DCDegreesToAngle(10.0f)) << "while the slide view blends out";
    for (int i = 0; i < 3; ++i) Run(slide, 0.25f);
    EXPECT_EQ(mFov, 0) << "and none once it is out";
}

TEST_F(DCBehaviourTest, AWreckIsOrbitedOnceAPeriodFromItsInitialTurn)
{
    mCamera = Attrib::Gen::camera(Attrib::StringHash32("wreck"), 0);
    DCTotaled wreck;
    mAnchor.mIsBusted = true;  // a bust orbits the car as a wreck does
    Run(wreck, 0.25f);
    EXPECT_NEAR(mEye.x, -6.0f, 1e-4f) << "the blend starts at nothing";
    // Each frame: the blend b, the seconds of orbit run, and the eye then.
    const auto expect = [this](float b, float seconds, const char* what) {
        const float degrees = 360.0f * seconds / 4.0f + 90.0f * std::sin(1.5707964f * b);
        const float a = degrees * 3.14159265f / 180.0f, x = -6.0f + 2.0f * b;
        EXPECT_NEAR(mEye.x, x * std::cos(a), 2e-2f) << what;
        EXPECT_NEAR(mEye.y, x * std::sin(a), 2e-2f) << what;
        EXPECT_NEAR(mEye.z, 2.0f + b, 1e-4f) << what;
    };
    // The orbit's clock already ran in the first frame, whose weight of 0 hid the turn. The second
    // frame is therefore at 0.5 s, not 0.25 s.
    Run(wreck, 0.25f);
    expect(0.5f, 0.5f, "halfway in");
    Run(wreck, 0.25f);
    expect(1.0f, 0.75f, "fully in");
    // Sixteen frames of 0.25 s make the 4 s period, so the angle comes round to the same 157.5
    // degrees.
    for (int i = 0; i < 16; ++i) Run(wreck, 0.25f);
    expect(1.0f, 0.75f, "one whole turn later");
    mAnchor.mIsBusted = false;
    // On release the orbit's clock runs backwards, from 0.75 s to 0.5 s, while the blend still
    // shows its full weight in this frame.
    Run(wreck, 0.25f);
    expect(1.0f, 0.5f, "letting go turns back");
}

// Without any tuning collections every reaction stays off.
class DCBehaviourNoTuningTest : public TuningFixture {
protected:
    // Replaces the fixture's own setup without calling it, so no tuning is loaded. The world clock
    // is still set because behaviours read it.
    void SetUp() override { TimeManager::WorldTimer = Timer(100.0f); }
};

TEST_F(DCBehaviourNoTuningTest, EveryBehaviourStaysOff)
{
    DCNos nos;
    DCDoubleNos doubleNos;
    DCPowerslide slide;
    DCBraking braking;
    DCGearChange gear;
    DCDodgeCars dodge;
    DCLookAhead lookAhead;
    DCImpact impact;
    DCDraft draft;
    DCJumping jumping;
    DCStaging staging;
    DCTotaled totaled;
    DCEndOfRace tour(0, 0);
    // The triggers are switched on together, with high speed, a hard hit and strong braking, so
    // that the missing tuning is what keeps the behaviours off and not a lack of cause.
    mAnchor.mIsNosEngaged = mAnchor.mIsDoubleNosEngaged = mAnchor.mIsBrakeEngaged = true;
    mAnchor.mIsPowersliding = mAnchor.mIsUpGearChanging = mAnchor.mIsDrafting = true;
    mAnchor.mIsVehicleTotaled = mAnchor.mIsEndOfRace = true;
    mAnchor.mVelMag = 60.0f;
    mAnchor.mStagingState = 1;
    mAnchor.mWorldCollision = 1.0f;
    mAnchor.mAccel = bVector3(30.0f, 0.0f, 0.0f);
    mAccel = bVector3(-1.0f, 0.0f, 0.0f);
    for (DCBehavior* b : std::initializer_list<DCBehavior*>{&nos, &doubleNos, &slide, &braking, &gear, &dodge,
                                                             &lookAhead, &impact, &draft, &jumping, &staging,
                                                             &totaled, &tour}) {
        Run(*b);
        EXPECT_EQ(mFov, 0);
        EXPECT_FLOAT_EQ(mEye.x, -6.0f);
        EXPECT_FLOAT_EQ(mEye.z, 2.0f);
        EXPECT_FLOAT_EQ(mLook.x, 0.0f);
        EXPECT_FLOAT_EQ(mLook.z, 2.0f);
        EXPECT_FLOAT_EQ(mUp.y, 0.0f);
        EXPECT_FLOAT_EQ(mExtra, 0.0f);
    }
    // A blend starts at weight 0, so the view of a single frame would look the same if nitrous or
    // staging had engaged. Their flags tell the two apart.
    EXPECT_FALSE(nos.mWasEngaged);
    EXPECT_FALSE(staging.mCamStagingOn);
}

}  // namespace
