// Camera movers: taking over a view's camera, the mover list, the preculler
// switch, the per-frame update, and the geometry that keeps the eye out of
// walls, the ground and cars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "camera/CameraAI.h"
#include "camera/CameraMover.h"
#include "camera/CameraTestSupport.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "render/CinematicTuning.h"
#include "render/View.h"
#include "render/eMath.h"
#include "support/ThrowingAsserts.h"
#include "world/TrackStreamer.h"
#include "world/FlatGround.h"
#include "support/RunningRace.h"

namespace {

using CameraTestSupport::AvoidedBody;

// Builds movers directly on the views and checks what the base class does by itself: attaching to
// a view, sharing flags with its camera, choosing the view mode and being updated each frame. The
// later tests call the geometry helpers with hand-placed eyes, targets, walls, ground and cars
// whose answers can be worked out on paper. Movers attach when constructed and detach when
// destroyed, so inner scopes are part of what is tested. Avoided bodies are registered by pointer
// in a list that CameraAI::Init creates.
constexpr float kMoverStep = 1.0f / 60.0f;

// Records the calls the base leaves to the derived movers.
struct RecordingMover : CameraMover {
    using CameraMover::CameraMover;
    // Only records the step and leaves the camera alone, so any change a test finds there was not
    // made by this override.
    void Update(float dt) override { mUpdates.push_back(dt); }
    void ResetState() override { ++mResets; }
    std::vector<float> mUpdates;
    int mResets = 0;
};

// A view matrix takes the eye to the origin, so the translation row of its inverse is the eye's
// place in the world.
bVector3 EyeOf(const bMatrix4& m)
{
    bMatrix4 inverse;
    eInvertTransformationMatrix(&inverse, &m);
    return bVector3(inverse.v3.x, inverse.v3.y, inverse.v3.z);
}

// The w of 1 makes the matrix's translation count. In the result z is the depth along the line of
// sight, so x/z and y/z give the place on screen.
bVector3 InView(const bMatrix4& m, const bVector3& p)
{
    bVector4 v(p.x, p.y, p.z, 1.0f);
    bVector4 out;
    eMulVector(&out, &m, &v);
    return bVector3(out.x, out.y, out.z);
}

class CameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override { CameraAI::Init(); }
    void TearDown() override
    {
        CameraAI::Shutdown();
        // The movers are locals of the test bodies and are gone by now, so a mover still found on
        // a view was not detached by its destructor.
        for (int v = 0; v < View::kNumViews; ++v) EXPECT_EQ(View::Get(v)->GetGameCameraMover(), nullptr) << v;
        gTheDALManager.Reset();
    }
};

TEST_F(CameraMoverTest, TheNewestEnabledMoverOfAViewIsItsGameCameraMover)
{
    View* view = View::Get(View::PLAYER2);
    Camera& camera = *view->pCamera;
    // Both values are planted: the new mover has to read the dash flag of 1 from the camera, and
    // has to overwrite the far plane of 5 with its own default.
    camera.RenderDash = 1;
    camera.CurrentKey.FarZ = 5.0f;
    {
        RecordingMover earlier(View::PLAYER2, CM_STILL);
        EXPECT_TRUE(earlier.IsEnabled());
        EXPECT_EQ(earlier.GetCamera(), &camera);
        EXPECT_EQ(earlier.RenderDash, 1) << "takes the camera's dash flag";
        EXPECT_EQ(camera.CurrentKey.FarZ, 10000.0f);
        EXPECT_EQ(camera.CurrentKey.NearZ, 0.25f);
        RecordingMover later(View::PLAYER2, CM_SHOWCASE);
        EXPECT_EQ(view->GetGameCameraMover(), &later);

        // Enabling hands the mover's flag to the camera, unless the tool holds the cameras.
        later.Disable();
        later.RenderDash = 0;
        // The mover's flag is 0 and the camera's is 1, so the camera still showing 1 proves that
        // Enable did not write it. StopUpdating is static, shared by every camera, so it is
        // cleared again straight away.
        Camera::StopUpdating = true;
        later.Enable();
        Camera::StopUpdating = false;
        EXPECT_EQ(camera.RenderDash, 1);
        later.Disable();
        // The flag has to be set to 0 again, because the Disable just above copied the camera's 1
        // back into the mover.
        later.RenderDash = 0;
        later.Enable();
        EXPECT_EQ(camera.RenderDash, 0);

        camera.RenderDash = 1;
        later.Disable();
        EXPECT_EQ(later.RenderDash, 1) << "the disabled mover keeps the camera's flag";
        EXPECT_EQ(view->GetGameCameraMover(), &earlier);
        // Enabling again puts this mover back in front of the earlier one, which had taken over
        // while it was disabled.
        later.Enable();
        EXPECT_EQ(view->GetGameCameraMover(), &later);
    }
    EXPECT_EQ(view->GetGameCameraMover(), nullptr);

    // A mover without a view touches no view and no camera.
    RecordingMover loose(-1, CM_STILL);
    // View number -1 means no view, so there is nothing to attach to and the mover stays disabled.
    EXPECT_FALSE(loose.IsEnabled());
    EXPECT_EQ(loose.GetCamera(), nullptr);
    EXPECT_EQ(loose.GetTarget(), nullptr);
}

TEST_F(CameraMoverTest, ViewModeFollowsThePlayerViewsWithMovers)
{
    // The mode follows from how many player views have a mover: none, one, two and four are tried
    // here.
    EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_NONE);
    RecordingMover one(View::PLAYER1, CM_STILL);
    EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_ONE);
    {
        RecordingMover two(View::PLAYER2, CM_STILL);
        EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_TWOH);
        // GetCurrent changes as soon as a mover attaches, but a view's Active flag changes only
        // when this call applies the mode.
        MaybeChangeViewMode();  // the frame applies the mode
        EXPECT_TRUE(View::Get(View::PLAYER2)->Active);
        RecordingMover three(View::PLAYER3, CM_STILL);
        RecordingMover four(View::PLAYER4, CM_STILL);
        EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_FOURHV);
    }
    EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_ONE);
    MaybeChangeViewMode();
    EXPECT_FALSE(View::Get(View::PLAYER2)->Active);
}

TEST_F(CameraMoverTest, TrackCarAndDebugWorldMoversHoldThePrecullerOff)
{
    // The counter is shared and need not start at zero, so the test compares against its value on
    // entry. The inner scope makes the destructor run, which has to take back the one the
    // constructor added.
    const int before = DisablePrecullerCounter;
    for (CameraMoverTypes type : {CM_TRACK_CAR, CM_DEBUG_WORLD}) {
        {
            RecordingMover mover(View::PLAYER1, type);
            EXPECT_EQ(DisablePrecullerCounter, before + 1) << type;
        }
        EXPECT_EQ(DisablePrecullerCounter, before) << type;
    }
    RecordingMover drive(View::PLAYER1, CM_DRIVE_CUBIC);
    EXPECT_EQ(DisablePrecullerCounter, before);
}

TEST_F(CameraMoverTest, UnattachingAMoverOfAnotherViewLeavesBothListsWhole)
{
    RecordingMover one(View::PLAYER1, CM_STILL);
    RecordingMover two(View::PLAYER2, CM_STILL);
    // The mover handed over belongs to the other view. Had it been unlinked anyway, view 2 would
    // have lost its mover.
    View::Get(View::PLAYER1)->UnattachGameCameraMover(&two);
    EXPECT_EQ(View::Get(View::PLAYER1)->GetGameCameraMover(), &one);
    EXPECT_EQ(View::Get(View::PLAYER2)->GetGameCameraMover(), &two);
}

TEST_F(CameraMoverTest, EachFrameUpdatesEveryViewsMoverAndStreamsFromThePlayerCameras)
{
    RecordingMover one(View::PLAYER1, CM_DRIVE_CUBIC);
    RecordingMover two(View::PLAYER2, CM_STILL);
    RecordingMover preview(View::kNumViews - 1, CM_SELECT_CAR);
    MaybeChangeViewMode();  // the frame makes player 2's view active
    Player2Camera.CurrentKey.Position = bVector3(4.0f, 5.0f, 6.0f);
    // Clears what earlier frames left, so that an entry marked as set can only come from the
    // update that follows.
    TheTrackStreamer.ClearStreamingPositions();

    Camera::UpdateAll(kMoverStep);
    EXPECT_EQ(one.mUpdates, std::vector<float>{kMoverStep});
    EXPECT_EQ(two.mUpdates, std::vector<float>{kMoverStep});
    EXPECT_EQ(preview.mUpdates, std::vector<float>{kMoverStep});
    // Entry 1 belongs to player 2, counting from zero. Player 3 has no mover here, so entry 2 has
    // to stay unset.
    ASSERT_TRUE(TheTrackStreamer.StreamingPositionEntries[1].PositionSet);
    EXPECT_EQ(TheTrackStreamer.StreamingPositionEntries[1].Position.z, 6.0f);
    EXPECT_FALSE(TheTrackStreamer.StreamingPositionEntries[2].PositionSet);

    // While the race script waits for a load the streamer is left alone.
    GRaceStatus status;
    status.mScriptWaitingForLoad = true;
    // The global points at a local object, so it has to be null again before that object goes out
    // of scope. Meanwhile the movers still get their update and only the streaming positions are
    // skipped.
    GRaceStatus::fObj = &status;
    TheTrackStreamer.ClearStreamingPositions();
    UpdateCameraMovers(kMoverStep);
    GRaceStatus::fObj = nullptr;
    EXPECT_EQ(two.mUpdates.size(), 2u);
    EXPECT_FALSE(TheTrackStreamer.StreamingPositionEntries[1].PositionSet);

    CameraMoverRestartRace();
    EXPECT_EQ(one.mResets, 1);
    EXPECT_EQ(two.mResets, 1);
    EXPECT_EQ(preview.mResets, 0) << "only the player views restart";
}

TEST_F(CameraMoverTest, BankedUpTurnsWorldUpAboutTheLineOfSight)
{
    bVector3 up;
    bVector3 from(0.0f, 0.0f, 0.0f), to(10.0f, 0.0f, 0.0f);
    CameraMover::ComputeBankedUpVector(&up, &from, &to, 0);
    EXPECT_NEAR(up.z, 1.0f, 1e-4f);
    // Angles are 16-bit with 65536 to the full turn, so 0x4000 is 90 degrees. Looking along x,
    // this tips the up vector from z onto the y axis; the check accepts either sign.
    CameraMover::ComputeBankedUpVector(&up, &from, &to, 0x4000);  // a quarter turn
    EXPECT_NEAR(up.z, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(up.y), 1.0f, 1e-3f);
}

TEST_F(CameraMoverTest, WithNothingInTheWayTheWallCorrectionOnlyDecays)
{
    RecordingMover mover(View::PLAYER1, CM_DRIVE_CUBIC);
    const bVector3 target(10.0f, 0.0f, 1.0f), eye(4.0f, 0.0f, 2.0f);
    // Filled with 9 so that the zeros below show the correction is written even when the function
    // returns false.
    bVector4 correction(9.0f, 9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(mover.EnforceMinGapToWalls(mover.mCollider, &target, &eye, &correction));
    EXPECT_EQ(correction.x, 0.0f);
    EXPECT_EQ(correction.z, 0.0f);
    EXPECT_EQ(mover.fAccumulatedClearance, 0.0f);

    // A clearance left from an earlier wall halves each call and still pushes the eye.
    mover.fAccumulatedClearance = 0.8f;
    // The clearance goes 0.8, 0.4, 0.2, 0.1. The correction has exactly that length and points
    // from the eye at x = 4 to the target at x = 10, hence the positive x.
    for (float expected : {0.4f, 0.2f, 0.1f}) {
        mover.EnforceMinGapToWalls(mover.mCollider, &target, &eye, &correction);
        EXPECT_FLOAT_EQ(mover.fAccumulatedClearance, expected);
        const float len = std::sqrt(correction.x * correction.x + correction.y * correction.y + correction.z * correction.z);
        EXPECT_NEAR(len, expected, 1e-5f);
        EXPECT_GT(correction.x, 0.0f) << "towards the target";
        EXPECT_EQ(correction.w, 0.0f);
    }

    // Eye and target closer than a millimetre: the correction is left alone.
    bVector4 untouched(7.0f, 7.0f, 7.0f, 7.0f);
    // Passing the target as the eye leaves no direction to push along, so the function returns
    // before it writes the correction.
    EXPECT_FALSE(mover.EnforceMinGapToWalls(mover.mCollider, &target, &target, &untouched));
    EXPECT_EQ(untouched.x, 7.0f);
}

TEST_F(CameraMoverTest, AnEyeBehindAWallIsPulledTowardsItsTarget)
{
    // A wall across the view 3 m in front of the target (render x = 7).
    const FlatGround ground(std::vector<CollisionPackWriter::Barrier>{{{-10.0f, -5.0f, 7.0f}, {10.0f, 5.0f, 7.0f}}});
    RecordingMover mover(View::PLAYER1, CM_DRIVE_CUBIC);
    // The eye at x = 4 and the target at x = 10 lie on either side of the wall at 7. The eye is
    // also 3 m lower than the target, so the pull has to raise it, giving a positive z as well.
    const bVector3 target(10.0f, 0.0f, 1.0f), eye(4.0f, 0.0f, -2.0f);
    bVector4 correction(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(mover.EnforceMinGapToWalls(mover.mCollider, &target, &eye, &correction));
    EXPECT_GT(mover.fAccumulatedClearance, 0.0f);
    EXPECT_GT(correction.x, 0.0f);
    EXPECT_GT(correction.z, 0.0f);

    // Wider lenses spread the probes further, up to one and a half times at 105 degrees.
    auto clearanceAt = [&](float degrees) {
        // The camera stores its field of view in the 16-bit angle unit: 70 degrees become 12743.
        mover.pCamera->CurrentKey.FieldOfView = static_cast<unsigned short>(degrees * 65536.0f / 360.0f);
        // The clearance carries over between calls, so without this reset each lens would start
        // from what the previous one left.
        mover.fAccumulatedClearance = 0.0f;
        mover.EnforceMinGapToWalls(mover.mCollider, &target, &eye, &correction);
        return mover.fAccumulatedClearance;
    };
    // The camera belongs to the view and outlives this mover, so the lens is put back at the end
    // for the tests that follow.
    const unsigned short saved = mover.pCamera->CurrentKey.FieldOfView;
    EXPECT_EQ(clearanceAt(40.0f), clearanceAt(70.0f)) << "never less than the 70-degree spread";
    EXPECT_NE(clearanceAt(70.0f), clearanceAt(90.0f));
    EXPECT_EQ(clearanceAt(110.0f), clearanceAt(150.0f)) << "never more than 1.5 times";
    mover.pCamera->CurrentKey.FieldOfView = saved;
}

TEST_F(CameraMoverTest, TheEyeStaysAQuarterMetreAboveTheGround)
{
    const FlatGround ground;
    RecordingMover mover(View::PLAYER1, CM_DRIVE_CUBIC);
    const bVector3 target(10.0f, 0.0f, 1.0f);
    // The ground is at height 0, so an eye at 0.1 has to rise to 0.25 and keep its x. The one at
    // 3.0 already has its clearance and is not moved down.
    bVector3 low(4.0f, 0.0f, 0.1f);
    EXPECT_TRUE(mover.AdjustHeightAroundTopology(&low, &target));
    EXPECT_FLOAT_EQ(low.z, 0.25f);
    EXPECT_FLOAT_EQ(low.x, 4.0f);
    bVector3 high(4.0f, 0.0f, 3.0f);
    EXPECT_FALSE(mover.AdjustHeightAroundTopology(&high, &target));
    EXPECT_FLOAT_EQ(high.z, 3.0f);

    // On a view matrix the target keeps its place on screen (to first order).
    bMatrix4 m;
    // The camera looks at y = 1 while the target is at y = 0, so the target is off centre and the
    // check that it keeps its place on screen says something.
    eCreateLookAtMatrix(&m, bVector3(4.0f, 0.0f, 0.1f), bVector3(10.0f, 1.0f, 1.0f), bVector3(0.0f, 0.0f, 1.0f));
    const bVector3 before = InView(m, target);
    EXPECT_TRUE(mover.MinGapTopology(&m, &target));
    EXPECT_NEAR(EyeOf(m).z, 0.25f, 1e-4f);
    const bVector3 after = InView(m, target);
    EXPECT_NEAR(after.x / after.z, before.x / before.z, 1e-3f);
    EXPECT_NEAR(after.y / after.z, before.y / before.z, 1e-3f);

    // A target behind the camera leaves the matrix alone.
    bMatrix4 away;
    eCreateLookAtMatrix(&away, bVector3(4.0f, 0.0f, 0.1f), bVector3(-10.0f, 0.0f, 0.1f), bVector3(0.0f, 0.0f, 1.0f));
    const bMatrix4 copy = away;
    EXPECT_FALSE(mover.MinGapTopology(&away, &target));
    // Compared byte by byte: returning false has to mean that not even rounding has touched the
    // matrix.
    EXPECT_EQ(std::memcmp(&away, &copy, sizeof(copy)), 0);
}

TEST_F(CameraMoverTest, AnEyeInsideACarIsLiftedToItsSurface)
{
    RecordingMover mover(View::PLAYER1, CM_DRIVE_CUBIC);
    // Half width 1, half height 0.7, half length 2.3: render extents (2.3, 1, 0.7).
    AvoidedBody car(bVector3(0.0f, 0.0f, 0.0f), 1.0f, 0.7f, 2.3f);
    CameraAI::AddAvoidable(&car);
    const bVector3 still(0.0f, 0.0f, 0.0f), look(20.0f, 0.0f, 0.0f);
    // In the cases below the surface height is 0.7 x (1 - s)^(1/4), with s = (x/2.3)^4 + (y/1)^4.
    // For (1.5, 0.5), s is 0.181 + 0.0625 = 0.243 and the height 0.6528, so an eye at 0.3 needs
    // 0.3528 and one at 0.68 needs nothing. For (2.25, 0.95), s is about 1.73; above 1 the point
    // is outside the body.
    struct Case {
        bVector3 eye;
        float lift;
    } cases[] = {
        {bVector3(0.0f, 0.0f, 0.3f), 0.4f},                // centre: up to the roof
        {bVector3(1.5f, 0.5f, 0.3f), 0.6528f - 0.3f},      // the rounded shoulder, 0.7 x (1 - s)^(1/4)
        {bVector3(1.5f, 0.5f, 0.68f), 0.0f},               // over the footprint but above the surface
        {bVector3(2.25f, 0.95f, 0.0f), 0.0f},              // in the box's corner, outside the body
        {bVector3(0.0f, 0.0f, 1.5f), 0.0f},                // two heights above: ignored
    };
    for (const Case& c : cases)
        EXPECT_NEAR(mover.AdjustHeightAroundCar(&c.eye, &look, &still, 0.0f, 0.0f, 0), c.lift, 1e-3f)
            << c.eye.x << "," << c.eye.y << "," << c.eye.z;

    // The car-select camera keeps 0.85 m whatever it is given.
    RecordingMover select(-1, CM_SELECT_CAR);
    const bVector3 above(0.0f, 0.0f, 1.0f);
    // The roof at 0.7 plus the fixed 0.85 is 1.55, and the eye is at 1.0, which leaves a lift of
    // 0.55.
    EXPECT_NEAR(select.AdjustHeightAroundCar(&above, &look, &still, 0.0f, 0.0f, 0), 0.55f, 1e-3f);

    // A car racing past the camera, not towards it, is ignored.
    car.mVelocity = UMath::Vector3{-20.0f, 0.0f, 0.0f};  // simulation x is render -y: sideways
    const bVector3 centre(0.0f, 0.0f, 0.3f);
    // The same eye got a lift of 0.4 while the car stood still, so only the velocity makes the
    // difference.
    EXPECT_EQ(mover.AdjustHeightAroundCar(&centre, &look, &still, 0.0f, 0.0f, 0), 0.0f);
    // The list holds a pointer to a local body, so it has to be taken out before the body goes out
    // of scope.
    CameraAI::RemoveAvoidable(&car);
    EXPECT_EQ(mover.AdjustHeightAroundCar(&centre, &look, &still, 0.0f, 0.0f, 0), 0.0f);
}

TEST_F(CameraMoverTest, SplitScreenCamerasAvoidOnlyTheirOwnCarAmongRacers)
{
    // One object serves as both the body in the avoidable list and the vehicle that is asked for
    // its driver class. The body base comes first, so it is already built when the vehicle base
    // receives this.
    struct Racer : AvoidedBody, Stubs::StubVehicle {
        Racer() : AvoidedBody(bVector3(0.0f, 0.0f, 0.0f), 1.0f, 0.7f, 2.3f), Stubs::StubVehicle(this) {}
        DriverClass GetDriverClass() const override { return mDriver; }
        DriverClass mDriver = DRIVER_HUMAN;
    };
    RecordingMover mover(View::PLAYER1, CM_DRIVE_CUBIC);
    Racer other;
    other.mWorldID = 5;
    CameraAI::AddAvoidable(&other);
    const bVector3 eye(0.0f, 0.0f, 0.3f), look(20.0f, 0.0f, 0.0f), still(0.0f, 0.0f, 0.0f);
    // The last argument is the world id of the camera's own car. Here it is 9 and the body's is 5,
    // so this is someone else's car, and outside a race it is still avoided.
    EXPECT_NEAR(mover.AdjustHeightAroundCar(&eye, &look, &still, 0.0f, 0.0f, 9), 0.4f, 1e-4f);
    // The race lasts as long as this object, so the calls below run under it: car 5 is ignored for
    // a camera following car 9, but not for one following car 5.
    const RunningRace speedTrap("speedtrap");  // each player on one console races alone
    EXPECT_EQ(mover.AdjustHeightAroundCar(&eye, &look, &still, 0.0f, 0.0f, 9), 0.0f);
    EXPECT_NEAR(mover.AdjustHeightAroundCar(&eye, &look, &still, 0.0f, 0.0f, 5), 0.4f, 1e-4f) << "its own car";
    other.mDriver = DRIVER_ROADBLOCKCOP;
    EXPECT_NEAR(mover.AdjustHeightAroundCar(&eye, &look, &still, 0.0f, 0.0f, 9), 0.4f, 1e-4f) << "roadblocks count";
    CameraAI::RemoveAvoidable(&other);
}

TEST_F(CameraMoverTest, TheCarClearanceControllerSettlesOnTheRoof)
{
    RecordingMover mover(View::PLAYER1, CM_DRIVE_CUBIC);
    AvoidedBody car(bVector3(0.0f, 0.0f, 0.0f), 1.0f, 0.7f, 2.3f);
    CameraAI::AddAvoidable(&car);
    const bVector3 target(20.0f, 0.0f, 0.3f), still(0.0f, 0.0f, 0.0f);
    bMatrix4 wanted;
    eCreateLookAtMatrix(&wanted, bVector3(0.0f, 0.0f, 0.3f), target, bVector3(0.0f, 0.0f, 1.0f));
    // MinGapCars changes the matrix in place, so each frame starts from a copy of the unlifted
    // one. Otherwise the lift would be applied on top of the previous frame's.
    bMatrix4 m = wanted;
    EXPECT_TRUE(mover.MinGapCars(&m, &target, &still, kMoverStep, 0.0f, 0.0f, 0.5f, 0.0f, 0));
    EXPECT_NEAR(EyeOf(m).z, 0.5f, 1e-4f) << "half the 0.4 m gap in the first frame";
    // With a gain of 0.5 the missing lift halves each frame, 0.4, 0.2, 0.1 and so on, so after 30
    // more frames the eye is at 0.3 + 0.4 = 0.7, the roof.
    for (int frame = 0; frame < 30; ++frame) {
        m = wanted;
        mover.MinGapCars(&m, &target, &still, kMoverStep, 0.0f, 0.0f, 0.5f, 0.0f, 0);
    }
    EXPECT_NEAR(mover.mLastAdjust, 0.4f, 1e-4f);
    EXPECT_NEAR(EyeOf(m).z, 0.7f, 1e-3f);

    // The integral term: the lift still missing adds up from frame to frame.
    // The wanted lift is 0.4 m; frame 1 misses it all, frame 2 what frame 1 left.
    const struct {
        // With both gains at 0.25, frame 1 misses 0.4 and adds 0.25 x 0.4 + 0.25 x 0.4 = 0.2.
        // Frame 2 misses 0.2 with a running sum of 0.6, adding 0.05 + 0.15, which makes 0.4. With
        // the integral gain alone at 0.5, frame 2 adds 0.5 x 0.6 and goes past the roof to 0.5.
        float p, i, first, second;
    } gains[] = {{0.5f, 0.0f, 0.2f, 0.3f}, {0.25f, 0.25f, 0.2f, 0.4f}, {0.0f, 0.5f, 0.2f, 0.5f}};
    for (const auto& g : gains) {
        // The last lift and the running sum are kept in the mover, so each pair of gains needs a
        // new one to start from zero.
        RecordingMover fresh(View::PLAYER1, CM_DRIVE_CUBIC);
        for (const float expected : {g.first, g.second}) {
            m = wanted;
            fresh.MinGapCars(&m, &target, &still, kMoverStep, 0.0f, 0.0f, g.p, g.i, 0);
            EXPECT_NEAR(fresh.mLastAdjust, expected, 1e-4f) << g.p << " " << g.i;
        }
    }

    ThrowingAsserts asserts;
    m = wanted;
    try {
        // With both gains at zero the lift could never close the gap, so the function asserts on
        // this.
        mover.MinGapCars(&m, &target, &still, kMoverStep, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        ADD_FAILURE() << "zero gains must stop";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::strstr(failure.what(), "pGain != 0.0f || iGain != 0.0f"), nullptr) << failure.what();
    }
    CameraAI::RemoveAvoidable(&car);
}

}  // namespace
