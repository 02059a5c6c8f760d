// The garage camera: easing to a goal pose, the short way round, the user's
// orbit and zoom stops, and the pose it publishes on its view's camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera/CameraAI.h"
#include "camera/SelectCarCameraMover.h"
#include "core/math/bAngle.h"
#include "render/View.h"
#include "render/eMath.h"

namespace {

// One update at 60 Hz, the step for which an animation of one second covers 5 % of the remaining
// way.
constexpr float kStep = 1.0f / 60.0f;

class SelectCarCameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CameraAI::Init();
        mover = std::make_unique<SelectCarCameraMover>(View::PLAYER1);
    }
    void TearDown() override
    {
        // The mover goes first, because its destructor still writes to the view's camera.
        // StopUpdating is static and would carry over into the next test if a failed assertion
        // left it set.
        mover.reset();
        Camera::StopUpdating = false;
        CameraAI::Shutdown();
    }
    Camera& ViewCamera() { return *View::Get(View::PLAYER1)->pCamera; }
    // Puts the camera at a pose and asks for another (vertical, heading, radius).
    void Animate(bVector3 from, bVector3 to, float fov = 45.0f, float totalTime = 1.0f, float roll = 0.0f)
    {
        bVector3 look(0.0f, 0.0f, 1.0f);
        // The lens starts at 40 degrees, so it has a way to go as well with the default goal of
        // 45.
        mover->SetCurrentOrientation(from, 0.0f, 40.0f, look, 0.0f);
        mover->SetDesiredOrientation(to, roll, fov, look, totalTime, 7.0f, 1, 0.0f);
    }
    int UpdatesUntilHolding(int limit)
    {
        // The limit keeps a mover that never arrives from hanging the test; -1 then makes the
        // caller's check fail.
        for (int n = 1; n <= limit; ++n) {
            mover->Update(kStep);
            if (mover->ControlMode == SelectCarCameraMover::kHolding) return n;
        }
        return -1;
    }

    std::unique_ptr<SelectCarCameraMover> mover;
};

TEST_F(SelectCarCameraMoverTest, AGoalIsApproachedByAShareOfTheRemainingWayUntilItSnaps)
{
    EXPECT_EQ(mover->ControlMode, SelectCarCameraMover::kUserControl) << "starts in user control";
    Animate(bVector3(100.0f, 0.0f, 5.0f), bVector3(100.0f, 0.0f, 9.0f));
    EXPECT_EQ(mover->ControlMode, SelectCarCameraMover::kAnimating);
    mover->Update(kStep);
    EXPECT_NEAR(mover->CurrentCameraData.Radius, 5.2f, 1e-5f) << "5 % of the 4 m";
    mover->Update(kStep);
    EXPECT_NEAR(mover->CurrentCameraData.Radius, 5.39f, 1e-5f) << "5 % of the 3.8 m left";
    // 0.95^n falls below 0.0001 at n = 180.
    const int n = UpdatesUntilHolding(400) + 2;
    EXPECT_GE(n, 178);
    EXPECT_LE(n, 182);
    // A share of the remaining way never quite arrives. At the threshold 0.0004 m would be left,
    // more than this comparison allows, so the last update has to set the goal itself.
    EXPECT_FLOAT_EQ(mover->CurrentCameraData.Radius, 9.0f) << "snapped onto the goal";
    EXPECT_FLOAT_EQ(mover->CurrentCameraData.FOV, 45.0f);

    // A longer animation time slows the pace; a 30 Hz update makes up for its longer step.
    Animate(bVector3(100.0f, 0.0f, 5.0f), bVector3(100.0f, 0.0f, 9.0f), 45.0f, 2.0f);
    mover->Update(kStep);
    // Twice the time halves the share: 2.5 % of 4 m.
    EXPECT_NEAR(mover->CurrentCameraData.Radius, 5.1f, 1e-5f);
    Animate(bVector3(100.0f, 0.0f, 5.0f), bVector3(100.0f, 0.0f, 9.0f));
    // A double step takes a double share, 10 % of 4 m.
    mover->Update(2.0f * kStep);
    EXPECT_NEAR(mover->CurrentCameraData.Radius, 5.4f, 1e-5f) << "a fresh request restarts the progress";
}

TEST_F(SelectCarCameraMoverTest, AnglesAreAnimatedTheShortWayRound)
{
    struct Case {
        float from, to, best;
    } cases[] = {
        {10.0f, 350.0f, -10.0f}, {350.0f, 10.0f, 370.0f}, {10.0f, 20.0f, 20.0f},
        {0.0f, 180.0f, 180.0f},  // a tie keeps the goal as given
        {90.0f, -200.0f, 160.0f},
    };
    // The goal is shifted by whole turns until it lies within half a turn of the start: 350
    // becomes -10, which is 20 degrees from 10 and not 340, and -200 becomes 160, which is 70 from
    // 90.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SelectCarCameraMover::FindBestAngleGoal(c.from, c.to), c.best) << c.from << " to " << c.to;

    Animate(bVector3(100.0f, 10.0f, 6.0f), bVector3(100.0f, 350.0f, 6.0f), 45.0f, 1.0f, 350.0f);
    // The goal stays outside 0..360 on purpose; wrapped back to 350 it would send the animation
    // the long way round.
    EXPECT_FLOAT_EQ(mover->GoalAnimCameraData.OrbitHAngle, -10.0f);
    EXPECT_FLOAT_EQ(mover->GoalAnimCameraData.RollAngle, -10.0f);
    bool crossedZero = false;
    while (mover->ControlMode == SelectCarCameraMover::kAnimating) {
        mover->Update(kStep);
        const float h = mover->CurrentCameraData.OrbitHAngle;
        // From 10 down to -10 the wrapped heading can only be in 0..10 or 350..360.
        ASSERT_TRUE(h <= 10.0f || h >= 350.0f) << "never through 180: " << h;
        crossedZero = crossedZero || h > 180.0f;
    }
    EXPECT_TRUE(crossedZero) << "shown in 0..360";
    EXPECT_NEAR(mover->CurrentCameraData.OrbitHAngle, 350.0f, 1e-3f);
    EXPECT_NEAR(mover->CurrentCameraData.RollAngle, 350.0f, 1e-3f);
}

TEST_F(SelectCarCameraMoverTest, TheUserTurnsAndZoomsWithinFixedStops)
{
    mover->SetManualCamMinMax(-30.0f, 400.0f, 10.0f, 350.0f);
    EXPECT_FLOAT_EQ(mover->CurrentCameraData.OrbitHAngleMin, 330.0f);
    // Limits are wrapped one by one, so the minimum can be above the maximum when the range spans
    // zero: -30..400 becomes 330..40.
    EXPECT_FLOAT_EQ(mover->CurrentCameraData.OrbitHAngleMax, 40.0f);
    // Opens the full circle again before the heading is turned below.
    mover->SetManualCamMinMax(0.0f, 360.0f, 10.0f, 350.0f);

    bVector3 orbit(120.0f, 355.0f, 6.0f);
    bVector3 look(0.0f, 0.0f, 1.0f);
    mover->SetCurrentOrientation(orbit, 0.0f, 45.0f, look, 0.0f);
    mover->SetHRotateSpeed(10.0f, false);
    // The speed is in degrees per 60 Hz update: 355 + 10 = 365, shown as 5.
    mover->Update(kStep);
    EXPECT_NEAR(mover->CurrentCameraData.OrbitHAngle, 5.0f, 1e-4f) << "the heading wraps through 360";

    struct Case {
        float vSpeed, zoomSpeed, v, radius;
    } cases[] = {
        {5.0f, 10.0f, 180.0f, 11.0f},  // whatever the limits set says
        {-5.0f, -10.0f, 80.0f, 3.0f},
    };
    for (const Case& c : cases) {
        mover->SetVRotateSpeed(c.vSpeed, false);
        mover->SetZoomSpeed(c.zoomSpeed, false);
        // Many more updates than either way needs, so what remains is the stop itself. The second
        // case starts from the upper stops and crosses the whole range.
        for (int i = 0; i < 60; ++i) mover->Update(kStep);
        EXPECT_FLOAT_EQ(mover->CurrentCameraData.OrbitVAngle, c.v) << c.vSpeed;
        EXPECT_FLOAT_EQ(mover->CurrentCameraData.Radius, c.radius) << c.zoomSpeed;
    }

    struct Wrap {
        float angle, max, min, result;
    } wraps[] = {
        {370.0f, 360.0f, 0.0f, 10.0f}, {-5.0f, 360.0f, 0.0f, 355.0f}, {725.0f, 360.0f, 0.0f, 5.0f},
        {500.0f, 90.0f, 90.0f, 500.0f},  // an empty range
        {500.0f, 0.0f, 30.0f, 500.0f},   // no top to wrap by: not a NaN
    };
    for (const Wrap& w : wraps)
        EXPECT_FLOAT_EQ(ConstrainAngle(w.angle, 0.0f, w.max, w.min), w.result) << w.angle;
}

TEST_F(SelectCarCameraMoverTest, SpeedRequestsWaitForTheAnimationAndTakingOverEasesTheLens)
{
    Animate(bVector3(100.0f, 0.0f, 5.0f), bVector3(100.0f, 90.0f, 9.0f), 30.0f, 1.0f, 20.0f);
    mover->SetHRotateSpeed(4.0f, true);
    mover->SetVRotateSpeed(4.0f, true);
    mover->SetZoomSpeed(4.0f, true);
    EXPECT_EQ(mover->ControlMode, SelectCarCameraMover::kAnimating);
    // Requests made during an animation leave the speeds at zero, even with the take-over flag
    // set, and the running animation keeps its time.
    EXPECT_EQ(mover->OrbitHSpeed, 0.0f);
    EXPECT_EQ(mover->OrbitVSpeed, 0.0f);
    EXPECT_EQ(mover->RadiusSpeed, 0.0f);
    EXPECT_FLOAT_EQ(mover->TotalAnimationTime, 1.0f);

    ASSERT_GT(UpdatesUntilHolding(400), 0);
    // Set by hand to a roll whose short way to level leads upwards: 360 is 10 degrees off, 0 would
    // be 350.
    mover->CurrentCameraData.RollAngle = 350.0f;
    mover->SetHRotateSpeed(4.0f, true);
    EXPECT_EQ(mover->ControlMode, SelectCarCameraMover::kUserControl);
    EXPECT_EQ(mover->OrbitHSpeed, 4.0f);
    // The goal lens was 30 degrees; taking over eases it back to 45 over a time of its own.
    EXPECT_FLOAT_EQ(mover->GoalAnimCameraData.FOV, 45.0f);
    EXPECT_FLOAT_EQ(mover->GoalAnimCameraData.RollAngle, 360.0f) << "level again the short way";
    EXPECT_FLOAT_EQ(mover->TotalAnimationTime, 0.555f);

    // Already in user control: a further take-over changes nothing but the speed.
    mover->GoalAnimCameraData.FOV = 50.0f;
    mover->SetZoomSpeed(2.0f, true);
    EXPECT_EQ(mover->OrbitHSpeed, 4.0f);
    EXPECT_EQ(mover->RadiusSpeed, 2.0f);
    EXPECT_FLOAT_EQ(mover->GoalAnimCameraData.FOV, 50.0f);
}

TEST_F(SelectCarCameraMoverTest, NoAnimationTimeReachesTheGoalAtOnce)
{
    // The share per update grows as the time shrinks, so zero has no finite share and a negative
    // time would lead away from the goal. Both must land on it with the first update.
    for (float totalTime : {0.0f, -1.0f}) {
        Animate(bVector3(100.0f, 0.0f, 5.0f), bVector3(100.0f, 0.0f, 9.0f), 45.0f, totalTime);
        mover->Update(kStep);
        EXPECT_EQ(mover->ControlMode, SelectCarCameraMover::kHolding) << totalTime;
        EXPECT_FLOAT_EQ(mover->CurrentCameraData.Radius, 9.0f) << totalTime;
    }
}

TEST_F(SelectCarCameraMoverTest, ThePoseIsPublishedAsAnOrbitAboutTheCar)
{
    bVector3 car(10.0f, 20.0f, 0.0f);
    mover->SetCarPosition(car);
    bVector3 orbit(90.0f, 0.0f, 6.0f);
    bVector3 look(0.0f, 0.0f, 1.0f);
    mover->SetCurrentOrientation(orbit, 0.0f, 45.0f, look, 0.0f);
    mover->CurrentCameraData.FocalDistance = 4.0f;
    mover->CurrentCameraData.FocalDOF = 2.0f;
    mover->Update(kStep);

    // The reference goes to the view's camera and not to the mover, so it can still be read after
    // mover.reset() below.
    const CameraParams& key = ViewCamera().CurrentKey;
    // Angles are stored as 65536 to the full turn: 45 / 360 * 65536 = 8192, and 90 degrees are
    // 16384.
    EXPECT_EQ(key.FieldOfView, 8192) << "45 degrees";
    EXPECT_NEAR(key.TargetDistance, 6.0f, 1e-4f);
    // The car's position plus the look offset of (0, 0, 1).
    const bVector3 aim(10.0f, 20.0f, 1.0f);
    const float dx = key.Position.x - aim.x, dy = key.Position.y - aim.y, dz = key.Position.z - aim.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 6.0f, 1e-3f) << "the radius about the aim point";
    EXPECT_NEAR(dz, 0.0f, 1e-3f) << "a vertical orbit of 90 degrees is level with the aim point";
    // The dot product with the way to the aim point equals the distance of 6 only if the unit
    // direction points straight at it.
    EXPECT_NEAR(key.Direction.x * -dx + key.Direction.y * -dy + key.Direction.z * -dz, 6.0f, 1e-3f)
        << "looks at the aim point";
    EXPECT_FLOAT_EQ(key.FocalDistance, 4.0f);
    EXPECT_FLOAT_EQ(key.DepthOfField, 2.0f);
    EXPECT_FLOAT_EQ(key.DOFFalloff, 1.0f);
    EXPECT_FLOAT_EQ(key.DOFMaxIntensity, 3.0f);

    // While the developer tool holds the cameras the lens stays as it is.
    Camera::StopUpdating = true;
    mover->CurrentCameraData.FOV = 90.0f;
    mover->CurrentCameraData.FocalDistance = 0.0f;
    mover->Update(kStep);
    EXPECT_EQ(key.FieldOfView, 8192);
    EXPECT_FLOAT_EQ(key.DOFFalloff, 1.0f);
    Camera::StopUpdating = false;
    mover->Update(kStep);
    EXPECT_EQ(key.FieldOfView, 16384);
    EXPECT_EQ(key.DOFMaxIntensity, 0.0f) << "no focal distance, no depth of field";

    // Depth of field is switched on again first; after the case above the values would already be
    // zero and the clearing would prove nothing.
    mover->CurrentCameraData.FocalDistance = 4.0f;
    mover->Update(kStep);
    mover.reset();
    EXPECT_EQ(key.FocalDistance, 0.0f) << "leaving the garage clears the depth of field";
    EXPECT_EQ(key.DepthOfField, 0.0f);
    EXPECT_EQ(key.DOFFalloff, 0.0f);
    EXPECT_EQ(key.DOFMaxIntensity, 0.0f);
}

}  // namespace
