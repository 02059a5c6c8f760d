// The pursuit cut-away camera: its curves, its zoom angles, the swing to the
// police car in two thirds of a second, and the simulation held meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "camera/CameraTestSupport.h"
#include "camera/TrackCopCameraMover.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "render/View.h"

namespace {

using namespace CameraGeometry;

constexpr float kTrackCopStep = 1.0f / 30.0f;

TEST(TrackCopCurves, TheLookIsHalfwayToThePoliceCarHalfwayAlongItsCurve)
{
    bMatrix4 points;
    const bVector3 to(10.0f, -4.0f, 2.0f);
    bVector4* rows = &points.v0;
    for (int i = 0; i < 4; ++i) {
        // The four rows are the control points, each a fraction of the way to the target. A cubic
        // curve is at (P0 + 3 P1 + 3 P2 + P3) / 8 halfway, so with ends at 0 and 1 the middle
        // fractions must add up to 1 to give 0.5.
        const float f = Tweak_SimpleTrackCopPoints[i];
        rows[i] = bVector4(to.x * f, to.y * f, to.z * f, 0.0f);
    }
    Bezier curve;
    curve.SetControlPoints(&points);
    struct Case {
        float t, fraction;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}}) {
        bVector3 p;
        curve.GetPoint(&p, c.t);
        EXPECT_NEAR(p.x, to.x * c.fraction, 1e-5f) << c.t;
        EXPECT_NEAR(p.y, to.y * c.fraction, 1e-5f) << c.t;
        EXPECT_NEAR(p.z, to.z * c.fraction, 1e-5f) << c.t;
    }
    Bezier empty;
    bVector3 untouched(1.0f, 2.0f, 3.0f);
    empty.GetPoint(&untouched, 0.5f);
    EXPECT_EQ(untouched.x, 1.0f) << "a curve without points writes nothing";
}

TEST(TrackCopCurves, FieldOfViewDegreesBecomeWholeDegreeAngles)
{
    struct Case {
        float degrees;
        unsigned short angle;
    };
    // The fraction of a degree is dropped before the conversion: 30.9 becomes 30, and 30 * 65536 /
    // 360 is 5461. Likewise 5.5 becomes 5 and gives 910.
    for (const Case& c : {Case{30.0f, 5461}, Case{30.9f, 5461}, Case{72.0f, 13107}, Case{5.5f, 910}})
        EXPECT_EQ(TrackCopFieldOfView(c.degrees), c.angle) << c.degrees;
}

// Any car the track-cop test switch lets the camera swing to.
struct OtherCar : CameraTestSupport::DriveCar {
    // Takes the place in render axes, as the checks use it, and converts it because the car keeps
    // its position in simulation axes. It also enters the list of all vehicles, so it must exist
    // before Make.
    explicit OtherCar(const bVector3& renderPosition) : DriveCar(9)
    {
        bVector3 sim;
        bConvertToVesk(sim, renderPosition);
        mPosition = UMath::Vector3{sim.x, sim.y, sim.z};
        AddToList(VEHICLE_ALL);
    }
    bool IsActive() const override { return true; }
};

class TrackCopCameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CameraAI::Init();
        mCar.mWorldID = 7;
        mPlayer.mCar = &mCar;
        mDirector = std::make_unique<CameraAI::Director>(EVIEW_PLAYER1);
        mAnchor.mWorldID = 7;
        mAnchor.mGeomPos = bVector3(0.0f, 0.0f, 0.0f);
        Camera& camera = *View::Get(View::PLAYER1)->pCamera;
        // A known start: the camera stands 8 m from the car along -x and 2 m up, looking at it.
        camera.CurrentKey.Position = bVector3(-8.0f, 0.0f, 2.0f);
        camera.CurrentKey.Target = bVector3(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        mMover.reset();
        mDirector.reset();
        CameraAI::Shutdown();
        // The test switch and the pause count are globals that outlive the fixture, so they are
        // cleared even when a test fails halfway.
        Tweak_TrackCopTest = false;
        DALPauseStates::mPauseRequest = 0;
    }
    void Make() { mMover = std::make_unique<TrackCopCameraMover>(View::PLAYER1, &mAnchor, false); }
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i) mMover->Update(kTrackCopStep);
    }

    CameraTestSupport::Car mCar;
    CameraTestSupport::Player mPlayer{EVIEW_PLAYER1};
    std::unique_ptr<CameraAI::Director> mDirector;
    CameraAnchor mAnchor;
    std::unique_ptr<TrackCopCameraMover> mMover;
};

TEST_F(TrackCopCameraMoverTest, TheSwingEndsBeyondThePoliceCarAfterTwoThirdsOfASecond)
{
    const bVector3 cop(20.0f, 0.0f, 0.0f);
    OtherCar other(cop);
    Tweak_TrackCopTest = true;
    // A start time of 1.5 that survives Make shows that the mover found a car to swing to; without
    // one it is set to -1.
    mDirector->mPursuitStartTime = 1.5f;
    Make();
    EXPECT_TRUE(TrackCopCameraMover_IdleSim) << "the game stands still while the camera exists";
    EXPECT_EQ(mDirector->mPursuitStartTime, 1.5f);

    DALPauseStates::RequestPause(true);
    // Thirty steps are a full second, longer than the whole swing, so a pause that failed to hold
    // it would show clearly.
    Run(30);
    EXPECT_EQ(mMover->EyeSplineParam, 0.0f) << "a paused game holds the swing";
    DALPauseStates::mPauseRequest = 0;

    // Nineteen steps of 1/30 s make 0.633 s, just short of two thirds, and the twentieth completes
    // it. The parameters must then equal 1 exactly, which calls for a clamp rather than a summed
    // value.
    Run(19);
    EXPECT_LT(mMover->LookSplineParam, 1.0f);
    Run(1);
    EXPECT_EQ(mMover->ZoomSplineParam, 1.0f);
    EXPECT_EQ(mMover->EyeSplineParam, 1.0f);
    EXPECT_EQ(mMover->LookSplineParam, 1.0f);

    // 15 m beyond the police car, 5 m up, looking at it.
    const Camera& camera = *mMover->GetCamera();
    // The line from the car at the origin through the police car at x 20 runs on for 15 m, giving
    // 35.
    EXPECT_NEAR(camera.CurrentKey.Position.x, 35.0f, 1e-3f);
    EXPECT_NEAR(camera.CurrentKey.Position.z, 5.0f, 1e-3f);
    const bVector3 toCop = Unit(Sub(cop, bVector3(35.0f, 0.0f, 5.0f)));
    EXPECT_NEAR(Dot(camera.CurrentKey.Direction, toCop), 1.0f, 1e-4f);
    // The end zoom frames 3 m at the eye's distance from the police car.
    const float degrees = 2.0f * bATan(Length(Sub(cop, bVector3(35.0f, 0.0f, 5.0f))), 3.0f) * 360.0f / 65536.0f;
    EXPECT_EQ(camera.CurrentKey.FieldOfView, TrackCopFieldOfView(degrees));

    mMover.reset();
    // The flag is tied to the mover's lifetime. If it stayed set, the simulation would remain held
    // after the cut.
    EXPECT_FALSE(TrackCopCameraMover_IdleSim);
}

TEST_F(TrackCopCameraMoverTest, WithoutAChasingPoliceCarTheCutEndsAtOnce)
{
    mDirector->mPursuitStartTime = 1.5f;
    Make();
    // No Update has run, so building the mover alone must turn 1.5 into -1.
    EXPECT_EQ(mDirector->mPursuitStartTime, -1.0f);
}

}  // namespace
