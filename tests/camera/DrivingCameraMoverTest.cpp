// The chase camera: where it looks when the car stands, reverses or turns
// round, how it holds when frozen, the look-around and the start line, and
// which column of the tuning tables a split screen reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ChaseCameraTestSupport.h"
#include "camera/CameraAI.h"
#include "camera/DrivingCameraMover.h"
#include "database/DALManager.h"
#include "render/View.h"
#include "render/eMath.h"

namespace {

// Steps a chase camera mover in sixtieths of a second against a hand-filled anchor and compares
// the view with worked numbers. A test makes a mover on the tuning set up by the fixture's base,
// changes the anchor's motion, staging or flags, then runs whole frames with Step or calls one
// calculation directly. Results are read from the mover's own fields or from
// Player1Camera.CurrentKey. The mover works from the fixture's anchor, so a change to the anchor
// shows at the next call. Movers are deleted by hand at the end of a test, before TearDown shuts
// CameraAI down.
constexpr float kDrivingStep = 1.0f / 60.0f;
// Metres per second in one mile per hour, so 50 mph is 22.352. Needed where a test writes
// mAvgVelocityMagnitude itself.
constexpr float kDrivingMph = 0.44704f;

class DrivingCameraMoverTest : public ChaseCameraTest::TuningFixture {
protected:
    void SetUp() override
    {
        TuningFixture::SetUp();
        CameraAI::Init();
    }
    // Runs SetUp's order backwards. The split-screen test puts its racer count in the global
    // gTheDALManager, and without the Reset a later test would read another column of the tuning
    // tables.
    void TearDown() override
    {
        CameraAI::Shutdown();
        gTheDALManager.Reset();
        TuningFixture::TearDown();
    }
    // A car standing at the origin facing along x.
    DrivingCameraMover* Make(int view = 1)
    {
        // The caller owns the mover and must delete it. It gets the anchor's address, not a copy,
        // so the fixture's anchor has to outlive it.
        return new DrivingCameraMover(view, &mAnchor, 0, POV_OUTSIDE_CLOSE, false);
    }
    // Sets the forward row and, as its quarter turn to the left, the side row: (0, 1, 0) gives a
    // side row of (-1, 0, 0). Pass a flat unit vector, since the side row drops f.z and the third
    // row is left as it was.
    void Face(const bVector3& f)
    {
        mAnchor.mGeomRot.v0 = bVector4(f.x, f.y, f.z, 0.0f);
        mAnchor.mGeomRot.v1 = bVector4(-f.y, f.x, 0.0f, 0.0f);
    }
    void Step(DrivingCameraMover& mover, int frames = 1)
    {
        // The world clock moves first and by the same step that Update is given, so code that
        // reads either one sees the same time pass.
        for (int i = 0; i < frames; ++i) {
            TimeManager::WorldTimer = Timer(TimeManager::WorldTimer.GetSeconds() + kDrivingStep);
            mover.Update(kDrivingStep);
        }
    }
    static bVector3 Forward(const DrivingCameraMover& mover)
    {
        bVector3 f;
        mover.mForward->GetVal(&f);
        return f;
    }
};

TEST_F(DrivingCameraMoverTest, AStandingCarGetsTheCameraBehindItsNoseUnlessBustedOrTotalled)
{
    for (const int which : {0, 1, 2}) {
        SCOPED_TRACE(which);
        // A fresh anchor clears the flags and the heading of the previous pass. That pass has
        // already deleted its mover, so none is watching while the anchor is overwritten.
        mAnchor = CameraAnchor();
        DrivingCameraMover* mover = Make();
        mAnchor.mIsBusted = which == 1;
        mAnchor.mIsVehicleTotaled = which == 2;
        Face(bVector3(0.0f, 1.0f, 0.0f));  // turned while the camera still looks along x
        // 30 frames are half a second and the 60 below bring the total to 1.5 seconds. The
        // stand-still time has to run out between the two checks, with enough left over for the
        // swing to get past 0.9.
        Step(*mover, 30);
        EXPECT_NEAR(Forward(*mover).y, 0.0f, 1e-3f) << "not before the stand-still time";
        Step(*mover, 60);
        if (which == 0) {
            EXPECT_GT(Forward(*mover).y, 0.9f) << "swung round to the nose";
        } else {
            EXPECT_NEAR(Forward(*mover).y, 0.0f, 1e-3f);
        }
        delete mover;
    }
}

TEST_F(DrivingCameraMoverTest, ReversingHoldsHeadingAndPitch)
{
    DrivingCameraMover* mover = Make();
    Step(*mover, 40);
    const float heading = mover->mHeading.mValue, pitch = mover->mPitch.mValue;
    // Backwards against a nose along x: the velocity's forward part is -5. mVelMag is a separate
    // field and has to be kept in step by hand, here as the root of 25 + 4.
    mAnchor.mVelocity = bVector3(-5.0f, -2.0f, 0.0f);
    mAnchor.mVelMag = std::sqrt(29.0f);
    for (int i = 0; i < 30; ++i) {
        // The path also drifts sideways and climbs, ending at (-2.9, -8.7, 5.8). A heading or
        // pitch worked out from these moves would differ from the saved ones, so equality shows
        // that both are held.
        mAnchor.mGeomPos = bVector3(-0.1f * i, -0.3f * i, 0.2f * i);
        Step(*mover);
    }
    EXPECT_FLOAT_EQ(mover->mHeading.mValue, heading);
    EXPECT_FLOAT_EQ(mover->mPitch.mValue, pitch);
    EXPECT_FLOAT_EQ(mover->mOldTargetPos.y, mAnchor.mGeomPos.y) << "the target still follows";
    delete mover;
}

TEST_F(DrivingCameraMoverTest, HeadingGoesTheShortWayRoundAndPitchStaysInRange)
{
    DrivingCameraMover* mover = Make();
    // Cleared by hand because no frames run here to count it down.
    mover->mTimeIgnoreMatrixEffects = 0.0f;
    mover->mHeading.mValue = 3.1f;
    // The stored heading and the forward vector describe one direction and are set together, both
    // to 3.1 radians.
    mover->mForward->SetVal(std::cos(3.1f), std::sin(3.1f), 0.0f);
    mover->mOldTargetPos = bVector3(0.0f, 0.0f, 0.0f);
    // The move from the old target to here points at atan2(-0.4, -10), about -3.102. A heading of
    // 3.1 less a full turn is about -3.183, so easing covers 0.08 radians; without that shift it
    // would swing through 6.2 the other way.
    mAnchor.mGeomPos = bVector3(-10.0f, -0.4f, 0.0f);  // heading about -3.1 from there
    mover->SetNewForward();
    EXPECT_LT(mover->mHeading.mValue, -3.1f) << "moved a turn down, then eased the short way";
    EXPECT_GT(mover->mHeading.mValue, -3.3f);

    mover->mForward->SetVal(1.0f, 0.0f, 0.0f);
    // SetNewForward takes its direction from mOldTargetPos to the anchor, so the start is put back
    // to the origin before another move is tried.
    mover->mOldTargetPos = bVector3(0.0f, 0.0f, 0.0f);
    mAnchor.mGeomPos = bVector3(-2.0f, 0.0f, 50.0f);  // straight above
    mover->SetNewForward();
    // The limits are 20 and 170 degrees in radians. Going up gives the small angle and going down
    // the large one, and both moves are steep enough (50 against 2) to end exactly on a limit
    // after one call.
    EXPECT_FLOAT_EQ(mover->mPitch.mValue, 0.3490658f);
    mover->mOldTargetPos = bVector3(0.0f, 0.0f, 0.0f);
    mAnchor.mGeomPos = bVector3(-2.0f, 0.0f, -50.0f);  // straight below
    mover->SetNewForward();
    EXPECT_FLOAT_EQ(mover->mPitch.mValue, 2.9670596f);
    delete mover;
}

TEST_F(DrivingCameraMoverTest, AFrozenCameraHoldsItsMatrixAndSlowsTheGame)
{
    DrivingCameraMover* mover = Make();
    Step(*mover, 5);
    // A copy, not a reference, since the comparisons below need the matrix as it was before the
    // freeze.
    const bMatrix4 held = Player1Camera.CurrentKey.Matrix;
    mAnchor.mIsCameraFrozen = true;
    mAnchor.mGeomPos = bVector3(30.0f, 5.0f, 0.0f);
    Step(*mover, 5);
    // Bit for bit: the car is now 30 m further on, so even slight easing towards it would show.
    EXPECT_EQ(0, std::memcmp(&held, &Player1Camera.CurrentKey.Matrix, sizeof(held)));
    EXPECT_FLOAT_EQ(Player1Camera.CurrentKey.SimTimeMultiplier, 0.14f);
    EXPECT_NEAR(mover->mTimeCameraFrozen, 5 * kDrivingStep, 1e-5f);
    // Look directions are 16-bit angles with 65536 to the full turn, so 0x4000 is a quarter turn
    // and the 0x8000 used in the next test is a half turn.
    mover->SetLookDir(0x4000);
    Step(*mover);
    EXPECT_EQ(mover->mLookAngle, 0) << "a look direction lets it move, looking ahead again";
    EXPECT_NE(0, std::memcmp(&held, &Player1Camera.CurrentKey.Matrix, sizeof(held)));
    delete mover;
}

TEST_F(DrivingCameraMoverTest, ALookChangeSkipsTheEyeAveragingForAQuarterSecond)
{
    DrivingCameraMover* mover = Make();
    Step(*mover, 30);
    mover->SetLookDir(0x8000);
    Step(*mover);
    bVector3 eye;
    mover->mEye->GetValDesired(&eye);
    EXPECT_NEAR(eye.x, 6.0f, 1e-3f) << "the looking-back eye at once, not the average";
    // The look change sets the timer to 0.25 and the one frame already run takes off a sixtieth,
    // leaving about 0.233.
    EXPECT_FLOAT_EQ(mover->mLookAngleChangeTimer, 0.25f - kDrivingStep);
    EXPECT_TRUE(mover->IsLookBackPOV());
    // With the first frame this makes 16 sixtieths, or 0.267 seconds. That is more than the timer
    // held, so it has to stop at zero instead of going to -0.017.
    Step(*mover, 15);
    EXPECT_FLOAT_EQ(mover->mLookAngleChangeTimer, 0.0f);
    delete mover;
}

TEST_F(DrivingCameraMoverTest, OnTheStartLineOnlySteeringMovesTheViewAndTheCountdownFrameHolds)
{
    DrivingCameraMover* mover = Make();
    // CalculateReactions is called without running a frame, so the averaged speed is written
    // straight into the mover. 50 mph is what lifts the field of view from 60 to 70.
    mover->mAvgVelocityMagnitude = 50.0f * kDrivingMph;
    mAnchor.mSteer = 0.5f;
    EXPECT_FLOAT_EQ(mover->CalculateReactions("Fov"), 70.0f);
    EXPECT_FLOAT_EQ(mover->CalculateReactions("Height"), 2.5f);
    mAnchor.mStagingState = 1;
    EXPECT_FLOAT_EQ(mover->CalculateReactions("Fov"), 60.0f) << "speed reads as zero";
    EXPECT_FLOAT_EQ(mover->CalculateReactions("Height"), 2.5f) << "steering still counts";

    Step(*mover, 40);  // the start-line view has blended in
    mAnchor.mStagingState = 2;
    // One frame has to run in state 2 before the car moves, because the change from 1 to 2 is what
    // captures the view that is then held.
    Step(*mover);
    const bVector3 eye = Player1Camera.CurrentKey.Position;
    mAnchor.mGeomPos = bVector3(20.0f, 0.0f, 0.0f);  // the car creeps while the countdown runs
    Step(*mover, 10);
    EXPECT_NEAR(Player1Camera.CurrentKey.Position.x, eye.x, 1e-3f) << "the frame of the 1 to 2 change";
    mAnchor.mStagingState = 0;
    Step(*mover, 60);
    EXPECT_GT(Player1Camera.CurrentKey.Position.x, eye.x + 10.0f) << "follows the car again";
    delete mover;
}

// A car staged straight into the countdown, with no wait on the line
// first, has the frame of where it stands captured all the same.
TEST_F(DrivingCameraMoverTest, ACarStagedStraightIntoTheCountdownKeepsTheViewOnIt)
{
    // Far from the origin on purpose: a captured frame left at its starting value would put the
    // eye some 150 m away, well outside the 1 m allowed below.
    mAnchor.mGeomPos = bVector3(150.0f, 2.0f, 0.0f);
    DrivingCameraMover* mover = Make();
    Step(*mover, 40);
    const bVector3 eye = Player1Camera.CurrentKey.Position;
    mAnchor.mStagingState = 2;
    Step(*mover, 10);
    const bVector3& now = Player1Camera.CurrentKey.Position;
    EXPECT_NEAR(now.x, eye.x, 1.0f);
    EXPECT_NEAR(now.y, eye.y, 1.0f);
    delete mover;
}

// The look point moves along the frame's side row by 1.6 times the car's
// forward along that row, so a car turned against the camera's heading
// draws the view its way. Checked on the frame held through the countdown,
// where only the captured car forward changes.
TEST_F(DrivingCameraMoverTest, TheLookPointLeadsTheCarsTurnBySixTenthsOfItsSideways)
{
    DrivingCameraMover* mover = Make();
    mAnchor.mStagingState = 1;
    Step(*mover, 40);
    mAnchor.mStagingState = 2;
    // Two seconds for the eye and look point to finish easing, so that in the loop the captured
    // car forward is the one thing that changes.
    Step(*mover, 120);
    for (float side : {0.0f, 0.6f, -0.28f}) {
        // Keeps the forward at unit length: a sideways part of 0.6 goes with 0.8 ahead, and -0.28
        // with 0.96.
        mover->mStagingOrientation = bVector4(std::sqrt(1.0f - side * side), side, 0.0f, 0.0f);
        Step(*mover);
        bVector3 eye, look;
        mover->mEye->GetVal(&eye);
        mover->mLook->GetVal(&look);
        const bMatrix4& f = mover->mStagingCarMat;
        // Takes a point from the held frame's space to the world: its rows weighted by the point's
        // parts, plus the row v3 as origin, then a shift along the side row v1.
        auto world = [&f](const bVector3& p, float shift) {
            return bVector3(p.x * f.v0.x + p.y * f.v1.x + p.z * f.v2.x + f.v3.x + shift * f.v1.x,
                            p.x * f.v0.y + p.y * f.v1.y + p.z * f.v2.y + f.v3.y + shift * f.v1.y,
                            p.x * f.v0.z + p.y * f.v1.z + p.z * f.v2.z + f.v3.z + shift * f.v1.z);
        };
        // The dot product of the car's forward with the side row, so the sign comes out right
        // whichever way that row points. With the row along +y, 0.6 sideways shifts the look point
        // by 0.96.
        const float along = mover->mStagingOrientation.x * f.v1.x + side * f.v1.y;
        ASSERT_GT(std::fabs(f.v1.y), 0.99f) << "the frame's side row is the world's y";
        // The eye gets no shift. Moving both points would cancel out and leave the direction as it
        // was.
        const bVector3 from = world(eye, 0.0f), to = world(look, 1.6f * along);
        bVector3 expected(to.x - from.x, to.y - from.y, to.z - from.z);
        const float length = std::sqrt(expected.x * expected.x + expected.y * expected.y + expected.z * expected.z);
        const bVector3& got = Player1Camera.CurrentKey.Direction;
        EXPECT_NEAR(got.x, expected.x / length, 1e-4f) << "sideways " << side;
        EXPECT_NEAR(got.y, expected.y / length, 1e-4f) << "sideways " << side;
        EXPECT_NEAR(got.z, expected.z / length, 1e-4f) << "sideways " << side;
    }
    delete mover;
}

TEST_F(DrivingCameraMoverTest, SpeedVibrationFollowsItsCurvesThenNitrousThenBrakes)
{
    DrivingCameraMover* mover = Make();
    const Attrib::Gen::camera shaky(Attrib::StringHash32("reactions"), 0);
    Face(bVector3(1.0f, 0.0f, 0.0f));
    // At 25 mph the amplitude curve (a straight line of two knots from 0 to 1
    // over 0..100 mph) reads 0.25; the overall scale doubles it.
    struct Case {
        const char* what;
        float mph, forwardAccel;
        bool drag, overRev, nos, brake, handBrake;
        // The strength and rate of the whole speed layer, before the factors of the single
        // channels are applied.
        float amplitude, frequency;
    } cases[] = {
        {"cruising", 25.0f, 0.0f, false, false, false, false, false, 0.5f, 2.0f},
        {"walking pace", 4.0f, 0.0f, false, false, false, false, false, 0.0f, 0.0f},
        {"drag race", 25.0f, 0.0f, true, false, false, false, false, 0.25f, 2.0f},
        {"full throttle", 25.0f, 20.0f, false, false, false, false, false, 1.1f, 4.0f},
        {"half throttle", 25.0f, 10.0f, false, false, false, false, false, 0.8f, 3.0f},
        {"over-revving", 25.0f, 0.0f, false, true, false, false, false, 1.0f, 6.0f},
        {"nitrous", 25.0f, 20.0f, false, true, true, false, false, 1.4f, 5.0f},
        {"braking beats nitrous", 25.0f, 0.0f, false, false, true, true, false, 0.8f, 6.0f},
        {"hand brake", 25.0f, 0.0f, false, false, false, false, true, 0.8f, 6.0f},
    };
    // From cruising at 0.5 and 2, a forward acceleration of 20 adds 0.6 and 2, and 10 adds half of
    // that. A drag race halves the amplitude. One mover serves all the rows and the fields are set
    // afresh each time, so nothing may carry over: walking pace must read 0 right after cruising.
    for (const Case& c : cases) {
        mAnchor.mVelMag = c.mph / 2.236936f;
        mAnchor.mAccel = bVector3(c.forwardAccel, 0.0f, 0.0f);
        mAnchor.mIsDragRace = c.drag;
        mAnchor.mIsOverRev = c.overRev;
        mAnchor.mIsNosEngaged = c.nos;
        mAnchor.mIsBrakeEngaged = c.brake;
        mAnchor.mIsHandBrakeEngaged = c.handBrake;
        bMatrix4 m;
        eIdentity(&m);
        mover->TerrainVelocityNoise(&m, &shaky);
        const WaveData3& speed = Player1Camera.CurrentKey.PosNoise[0];
        // Divides out the factors of this layer's y channel, 0.075 for position amplitude and 2
        // for frequency. Cruising is stored as 0.0375 and 4 and so reads 0.5 and 2.
        EXPECT_NEAR(speed.amplitude.y / 0.075f, c.amplitude, 1e-4f) << c.what;
        EXPECT_NEAR(speed.frequency.y / 2.0f, c.frequency, 1e-4f) << c.what;
    }
    delete mover;
}

// Cruising at 25 mph on gravel: the speed layer (amplitude 0.5, frequency 2),
// the ground layer (the gravel doubles the amplitude and halves the
// frequency) and the slow wander layer, each channel's components by its
// own factor.
TEST_F(DrivingCameraMoverTest, EachNoiseLayerSpreadsOverEveryChannelByItsFactors)
{
    DrivingCameraMover* mover = Make();
    const Attrib::Gen::camera shaky(Attrib::StringHash32("reactions"), 0);
    Face(bVector3(1.0f, 0.0f, 0.0f));
    mAnchor.mVelMag = 25.0f / 2.236936f;
    mAnchor.mAccel = bVector3(0.0f, 0.0f, 0.0f);
    mAnchor.mSurface = SimSurface(Attrib::FindCollection(SimSurface::ClassKey(), Attrib::StringHash32("gravel")));
    bMatrix4 m;
    eIdentity(&m);
    mover->TerrainVelocityNoise(&m, &shaky);
    const CameraParams& key = Player1Camera.CurrentKey;
    // The values are copied when the table is built, so it has to come after TerrainVelocityNoise.
    // Speed-layer rows follow from 0.5 and 2: 0.5 * 0.03 is 0.015 and 2 * 1.8 is 3.6. The speed
    // and ground layers have zero amplitude in z, so their z frequency moves nothing.
    const struct {
        const char* what;
        bVector3 value, expected;
    } cases[] = {
        {"speed, position frequency", key.PosNoise[0].frequency, bVector3(3.6f, 4.0f, 1.0f)},
        {"speed, rotation frequency", key.RotNoise[0].frequency, bVector3(4.25f, 4.0f, 1.0f)},
        {"speed, position amplitude", key.PosNoise[0].amplitude, bVector3(0.015f, 0.0375f, 0.0f)},
        {"speed, rotation amplitude", key.RotNoise[0].amplitude, bVector3(0.4f, 0.2f, 0.0f)},
        {"ground, position frequency", key.PosNoise[1].frequency, bVector3(4.5f, 7.5f, 1.0f)},
        {"ground, rotation frequency", key.RotNoise[1].frequency, bVector3(10.5f, 8.25f, 1.0f)},
        {"ground, position amplitude", key.PosNoise[1].amplitude, bVector3(0.028f, 0.04f, 0.0f)},
        {"ground, rotation amplitude", key.RotNoise[1].amplitude, bVector3(1.2f, 1.6f, 0.0f)},
        {"wander, position frequency", key.PosNoise[2].frequency, bVector3(3.1f, 3.5f, 3.3f)},
        {"wander, rotation frequency", key.RotNoise[2].frequency, bVector3(2.11f, 3.13f, 3.7f)},
        {"wander, position amplitude", key.PosNoise[2].amplitude, bVector3(0.1f, 0.1f, 0.1f)},
        {"wander, rotation amplitude", key.RotNoise[2].amplitude, bVector3(1.0f, 1.0f, 1.0f)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.value.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(c.value.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(c.value.z, c.expected.z, 1e-5f) << c.what;
    }
    mAnchor.mSurface = SimSurface();  // lets the vault go
    delete mover;
}

// The "reacting" camera's field of view: 60 at its base, plus the forward
// acceleration (0 to 10 m/s² gives 0 to 10) and half the sideways one (-10 to
// 10 gives -5 to 5), the two trimmed from 100 % standing to 50 % at 100 mph.
TEST_F(DrivingCameraMoverTest, AccelerationReactionsReadTheirOwnAxisAndTheSpeedTrimsThem)
{
    DrivingCameraMover* mover = Make();
    Face(bVector3(1.0f, 0.0f, 0.0f));
    Step(*mover);
    mover->mCameraAttributes = Attrib::Gen::camera(Attrib::StringHash32("reacting"), 0);
    bVector3 forward;
    mover->mForward->GetVal(&forward);
    // The table below takes x as forward and y as sideways, which holds only while the camera
    // looks along x.
    ASSERT_NEAR(forward.x, 1.0f, 1e-4f);
    const struct {
        bVector3 accel;
        float mph, fov;
    } cases[] = {
        {bVector3(0.0f, 0.0f, 0.0f), 0.0f, 60.0f},  {bVector3(3.0f, 0.0f, 0.0f), 0.0f, 63.0f},
        {bVector3(0.0f, 4.0f, 0.0f), 0.0f, 62.0f},  {bVector3(0.0f, -4.0f, 0.0f), 0.0f, 58.0f},
        {bVector3(3.0f, 4.0f, 0.0f), 50.0f, 63.75f}, {bVector3(3.0f, 4.0f, 0.0f), 100.0f, 62.5f},
    };
    // The last two rows add both axes, 3 + 4 / 2 = 5, and then trim: 75 % at 50 mph gives 3.75, 50
    // % at 100 mph gives 2.5. The averages are written directly, so no frames are needed to build
    // them up.
    for (const auto& c : cases) {
        mover->mAvgAccel->Average = c.accel;
        mover->mAvgVelocityMagnitude = c.mph * kDrivingMph;
        EXPECT_NEAR(mover->CalculateReactions("Fov"), c.fov, 1e-4f) << c.accel.x << "," << c.accel.y << " " << c.mph;
    }
    delete mover;
}

TEST_F(DrivingCameraMoverTest, SplitScreensReadTheirColumnOfTheTables)
{
    struct Case {
        int racers;
        int view;
        int column;
    };
    // Two racers share column 1. With three, view 1 reads column 1 and the other two read column
    // 2, as a view does with four racers.
    for (const Case c : {Case{1, 1, 0}, Case{2, 2, 1}, Case{3, 1, 1}, Case{3, 2, 2}, Case{3, 3, 2}, Case{4, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.racers << " racers, view " << c.view);
        // Has to be set before Make, since the column is checked on a mover that has not run a
        // frame.
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, c.racers);
        DrivingCameraMover* mover = Make(c.view);
        EXPECT_EQ(mover->mFullSplitIndex, c.column);
        // The Position table holds 6, 5 and 4 in its three columns, so the value read shows which
        // column was used.
        EXPECT_FLOAT_EQ(mover->CalculateReactions("Position"), 6.0f - c.column);
        delete mover;
    }
}

TEST_F(DrivingCameraMoverTest, ARaceRestartResetsTheChaseCamera)
{
    DrivingCameraMover* mover = Make();
    Step(*mover, 60);
    ASSERT_LE(mover->mTimeIgnoreMatrixEffects, 0.0f);
    // The restart call below is given no mover. This makes sure that the view holds the one under
    // test.
    ASSERT_EQ(View::Get(View::PLAYER1)->GetGameCameraMover(), mover);
    CameraMoverRestartRace();
    EXPECT_FLOAT_EQ(mover->mTimeIgnoreMatrixEffects, 0.5f);
    EXPECT_TRUE(mAnchor.mHasJustReset);
    mover->ChangeModelOnTheFly(Attrib::StringHash32("other_car"));
    EXPECT_FLOAT_EQ(mover->mCameraAttributes.EyeDuration(), 0.5f) << "the other car's camera";
    delete mover;
}

}  // namespace
