// Cameras: what a published view matrix gives, the velocity key, the
// developer tool's override, blending and hand-held noise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "camera/Camera.h"
#include "core/math/bAngle.h"
#include "devlink/MoskInterface.h"
#include "render/eMath.h"
#include "support/ThrowingAsserts.h"

namespace {

// Publishes view matrices to a Camera and checks the keys it derives from them. SetCameraMatrix is
// the main path: it keeps the last key as PreviousKey, lets a connected tool or the blender
// replace the incoming matrix, works out eye, direction and target, and fills VelocityKey from the
// difference over the elapsed time. Other tests call single stages directly, such as
// PopulateVelocityKey, the override check and ApplyNoise. The camera is new for each test, but the
// stop flag, the tool's packet and the link flags are static, so the fixture restores them
// afterwards.
constexpr float kStep = 1.0f / 60.0f;

bMatrix4 LookAt(float ex, float ey, float ez, float lx, float ly, float lz)
{
    bMatrix4 m;
    eCreateLookAtMatrix(&m, bVector3(ex, ey, ez), bVector3(lx, ly, lz), bVector3(0.0f, 0.0f, 1.0f));
    return m;
}

// A tolerance of 0 asks for exact equality, which the checks for a zero velocity use.
void ExpectNear(const bVector3& v, float x, float y, float z, float tol = 1e-3f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These statics outlive mCamera; a stop flag or a tool override left on would change what
        // later tests publish.
        Camera::StopUpdating = false;
        Camera::QuibbenfarthResponse = QuibbenfarthResponsePacket();
        Mosk::MoskInterface::mLoopbackPeerConnected = false;
        Mosk::MoskInterface::DisableCommunication = false;
    }
    Camera mCamera;
};

TEST_F(CameraTest, StartsAboveTheWorldLookingDownWithMatchingKeys)
{
    EXPECT_EQ(mCamera.CurrentKey.FieldOfView, 14017);
    EXPECT_EQ(mCamera.CurrentKey.NearZ, 0.5f);
    EXPECT_EQ(mCamera.CurrentKey.FarZ, 10000.0f);
    EXPECT_EQ(mCamera.ElapsedTime, 1.0f);
    EXPECT_EQ(mCamera.LastUpdateTime, INT_MIN);
    ExpectNear(mCamera.CurrentKey.Position, 0.0f, 0.0f, 1200.0f);
    ExpectNear(mCamera.CurrentKey.Direction, 0.0f, 0.0f, -1.0f);
    // The target lies ten units from the eye along the direction: 1200 - 10 = 1190.
    ExpectNear(mCamera.CurrentKey.Target, 0.0f, 0.0f, 1190.0f);
    ExpectNear(mCamera.PreviousKey.Position, 0.0f, 0.0f, 1200.0f);
    ExpectNear(mCamera.VelocityKey.Position, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(CameraTest, APublishedMatrixGivesTheEyeDirectionAndTarget)
{
    mCamera.SetCameraMatrix(LookAt(10.0f, 20.0f, 5.0f, 10.0f, 30.0f, 5.0f), kStep);
    ExpectNear(mCamera.CurrentKey.Position, 10.0f, 20.0f, 5.0f);
    ExpectNear(mCamera.CurrentKey.Direction, 0.0f, 1.0f, 0.0f);
    ExpectNear(mCamera.CurrentKey.Target, 10.0f, 30.0f, 5.0f);
    EXPECT_EQ(mCamera.ElapsedTime, kStep);
}

TEST_F(CameraTest, TheVelocityKeyIsTheRateOfChangePerSecond)
{
    const bMatrix4 m = LookAt(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f);
    mCamera.SetCameraMatrix(m, kStep);
    // The first publish is measured against the starting key at height 1200. The second makes
    // previous and current equal, so the rates become exactly zero.
    mCamera.SetCameraMatrix(m, kStep);
    ExpectNear(mCamera.VelocityKey.Position, 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectNear(mCamera.VelocityKey.Target, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(mCamera.VelocityKey.FieldOfView, 0);

    // The eye moves 1 unit in 0.5 seconds, which is 2 per second.
    mCamera.SetCameraMatrix(LookAt(0.0f, 1.0f, 0.0f, 0.0f, 11.0f, 0.0f), 0.5f);
    ExpectNear(mCamera.VelocityKey.Position, 0.0f, 2.0f, 0.0f);

    // The flag works once: the next publish gives zero velocity and clears it. Without it, going
    // from 1 to 9 in a sixtieth of a second would read as 480 per second.
    mCamera.bClearVelocity = true;
    mCamera.SetCameraMatrix(LookAt(0.0f, 9.0f, 0.0f, 0.0f, 19.0f, 0.0f), kStep);
    ExpectNear(mCamera.VelocityKey.Position, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(mCamera.bClearVelocity);
}

TEST_F(CameraTest, ANarrowingFieldOfViewHasANegativeRate)
{
    struct Case {
        unsigned short from, to;
        float elapsed;
        short rate;
    };
    // Across the wrap the short way is taken.
    for (const Case c : {Case{14017, 13957, kStep, -3600}, Case{5, 65531, 1.0f, -10}, Case{65531, 5, 0.5f, 20}}) {
        // The keys are written directly so that only the rate calculation runs, without the shift
        // from current to previous that publishing does.
        mCamera.PreviousKey.FieldOfView = c.from;
        mCamera.CurrentKey.FieldOfView = c.to;
        mCamera.ElapsedTime = c.elapsed;
        mCamera.PopulateVelocityKey();
        // The field is unsigned, so a negative rate has to be read back as a signed short.
        EXPECT_EQ(static_cast<short>(mCamera.VelocityKey.FieldOfView), c.rate) << c.from << " to " << c.to;
    }
}

TEST_F(CameraTest, ANonPositiveElapsedTimeKeepsTheOldVelocityKey)
{
    mCamera.SetCameraMatrix(LookAt(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f), 1.0f);
    const bVector3 before = mCamera.VelocityKey.Position;
    // The eye moves 5 units in no time. Dividing by zero would give no finite rate, so the old one
    // has to stay.
    mCamera.SetCameraMatrix(LookAt(0.0f, 5.0f, 0.0f, 0.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(mCamera.VelocityKey.Position.y, before.y);
}

TEST_F(CameraTest, StopUpdatingFreezesTheKeysButNotTheFade)
{
    mCamera.SetCameraMatrix(LookAt(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f), kStep);
    // After a single publish the current and previous keys differ, so a key that moved during the
    // freeze would show up in the checks below.
    const CameraParams current = mCamera.CurrentKey;
    const CameraParams previous = mCamera.PreviousKey;
    Camera::StopUpdating = true;
    mCamera.SetCameraMatrix(LookAt(50.0f, 0.0f, 0.0f, 50.0f, 10.0f, 0.0f), kStep);
    mCamera.SetFocalDistance(3.0f);
    mCamera.SetDepthOfField(3.0f);
    mCamera.SetTargetDistance(3.0f);
    mCamera.SetFadeColor(0.1f, 0.2f, 0.3f, 0.4f);
    // Comparing the whole key shows that the frozen publish did not even copy the current key over
    // the previous one.
    EXPECT_EQ(std::memcmp(&mCamera.PreviousKey, &previous, sizeof(CameraParams)), 0);
    EXPECT_EQ(mCamera.CurrentKey.Position.x, current.Position.x);
    EXPECT_EQ(mCamera.CurrentKey.FocalDistance, current.FocalDistance);
    EXPECT_EQ(mCamera.CurrentKey.DepthOfField, current.DepthOfField);
    EXPECT_EQ(mCamera.CurrentKey.TargetDistance, current.TargetDistance);
    EXPECT_EQ(mCamera.CurrentKey.FadeColor.w, 0.4f);
}

bMatrix4 ToolMatrix()
{
    bMatrix4 m = LookAt(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    // Only the position row is replaced, so the rotation still looks along +x.
    m.v3 = bVector4(250.0f, -100.0f, 30.0f, 7.0f);  // centimetres, w to be mended
    return m;
}

TEST_F(CameraTest, ALoopbackToolReplacesTheMatrixInMetres)
{
    Camera::QuibbenfarthResponse.UseMatrix = 1;
    Camera::QuibbenfarthResponse.CamMatrix = ToolMatrix();
    Mosk::MoskInterface::mLoopbackPeerConnected = true;
    mCamera.SetCameraMatrix(LookAt(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f), kStep);
    const bMatrix4& m = mCamera.CurrentKey.Matrix;
    // Positions are divided by 100, so 250 becomes 2.5. The rotation rows keep their values and w
    // is set to 1.
    EXPECT_FLOAT_EQ(m.v3.x, 2.5f);
    EXPECT_FLOAT_EQ(m.v3.y, -1.0f);
    EXPECT_FLOAT_EQ(m.v3.z, 0.3f);
    EXPECT_EQ(m.v3.w, 1.0f);
    EXPECT_EQ(m.v0.z, ToolMatrix().v0.z);
    // The published matrix looked along +y. Getting +x shows that the direction is worked out
    // after the tool's matrix has replaced it.
    ExpectNear(mCamera.CurrentKey.Direction, 1.0f, 0.0f, 0.0f);
}

TEST_F(CameraTest, TheToolOverrideNeedsALoopbackLinkWithCommunicationOn)
{
    Camera::QuibbenfarthResponse.UseMatrix = 1;
    Camera::QuibbenfarthResponse.CamMatrix = ToolMatrix();
    struct Case {
        bool loopback;
        bool disabled;
        int useMatrix;
        bool overridden;
    };
    // Each of the first three cases breaks one condition: no loopback link, communication
    // disabled, or a packet that does not ask for its matrix. Only the last meets them all.
    for (const Case c : {Case{false, false, 1, false}, Case{true, true, 1, false}, Case{true, false, 0, false},
                         Case{true, false, 1, true}}) {
        Mosk::MoskInterface::mLoopbackPeerConnected = c.loopback;
        Mosk::MoskInterface::DisableCommunication = c.disabled;
        Camera::QuibbenfarthResponse.UseMatrix = c.useMatrix;
        // Takes back any matrix a former case left behind, so an x of 2.5 can come only from the
        // current one.
        mCamera.CurrentKey.Matrix = mCamera.PreviousKey.Matrix;
        EXPECT_EQ(mCamera.CheckQuibbenfarthCameraOverride(), c.overridden);
        EXPECT_EQ(mCamera.CurrentKey.Matrix.v3.x == 2.5f, c.overridden);
    }
}

TEST_F(CameraTest, TheBlenderEasesToTheMoverAndSwitchesItselfOff)
{
    const bMatrix4 start = LookAt(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f);
    mCamera.SetCameraMatrix(start, kStep);
    // Publishing the same view twice leaves the camera at rest before the blend starts.
    mCamera.SetCameraMatrix(start, kStep);
    mCamera.mEnableBlender = true;
    // A blend time of zero leaves the blender off even though it is enabled.
    mCamera.ResetCameraBlender(0.0f);
    EXPECT_FALSE(mCamera.mCameraBlender.mBlendingActive);

    mCamera.ResetCameraBlender(0.5f);
    EXPECT_TRUE(mCamera.mCameraBlender.mBlendingActive);
    const bMatrix4 moved = LookAt(10.0f, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    float lastX = 0.0f;
    int frames = 0;
    // The blender has to switch itself off; the limit of 2000 frames, about 33 seconds, ends the
    // loop if it never does.
    while (mCamera.mCameraBlender.mBlendingActive && frames < 2000) {
        mCamera.SetCameraMatrix(moved, kStep);
        const float x = mCamera.CurrentKey.Position.x;
        EXPECT_GE(x, lastX - 1e-4f);  // no jumps back
        EXPECT_LE(x, 10.0f + 1e-3f);
        lastX = x;
        ++frames;
    }
    // More than ten frames means the view eased across and did not jump.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 2000);
    // The last blended frame may still be a little short of the goal, hence the wider tolerance.
    // The next publish has to match exactly.
    EXPECT_NEAR(lastX, 10.0f, 0.05f);
    // Once off, the mover's key passes through unchanged.
    mCamera.SetCameraMatrix(moved, kStep);
    ExpectNear(mCamera.CurrentKey.Position, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(std::memcmp(&mCamera.CurrentKey.Matrix, &moved, sizeof(bMatrix4)), 0);
}

TEST_F(CameraTest, NoiseWithoutAmplitudeChangesNothing)
{
    bMatrix4 m = LookAt(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    const bMatrix4 before = m;
    bVector4 freq(3.0f, 4.0f, 5.0f, 6.0f);
    // A frequency alone must not move the view; the amplitudes are still zero.
    mCamera.SetNoiseFrequency(0, freq);
    mCamera.ApplyNoise(&m, 12.34f, 1.0f);
    EXPECT_EQ(std::memcmp(&m, &before, sizeof(bMatrix4)), 0);
    EXPECT_EQ(mCamera.NoiseIntensity, 0.0f);
}

TEST_F(CameraTest, NoiseMovesTheViewByTheScaledLayers)
{
    bVector4 amp(0.5f, 0.25f, 0.0f, 0.0f);
    mCamera.SetNoiseAmplitude(0, amp);
    EXPECT_EQ(mCamera.CurrentKey.PosNoise[0].amplitude.z, 0.0f);
    bMatrix4 m;
    eIdentity(&m);
    mCamera.ApplyNoise(&m, 0.3f, 2.0f);
    // The expected offset samples Noise at the time itself, so a layer's starting frequency has to
    // act as 1. Both axes use the same sample and differ only in amplitude; the 2 is the scale
    // passed in.
    const float nx = Noise(0.3f) * 0.5f * 2.0f;
    const float ny = Noise(0.3f) * 0.25f * 2.0f;
    EXPECT_FLOAT_EQ(m.v3.x, nx);
    EXPECT_FLOAT_EQ(m.v3.y, ny);
    // The intensity is the length of the offset, here with no z part because that amplitude is
    // zero.
    EXPECT_FLOAT_EQ(mCamera.NoiseIntensity, std::sqrt(nx * nx + ny * ny));
}

TEST_F(CameraTest, LayerTwoRunsThroughItsAverage)
{
    bVector4 amp(1.0f, 0.0f, 0.0f, 0.0f);
    mCamera.SetNoiseAmplitude(2, amp);
    bMatrix4 m;
    eIdentity(&m);
    mCamera.ApplyNoise(&m, 0.7f, 1.0f);
    // This layer's value is a running average that starts at zero and takes 5 % of each new
    // sample, so a single call leaves a twentieth of Noise2(0.7).
    EXPECT_FLOAT_EQ(mCamera.CurrentKey.PosNoise2Value.x, Noise2(0.7f) * (1.0f - 0.95f));
    EXPECT_FLOAT_EQ(m.v3.x, mCamera.CurrentKey.PosNoise2Value.x);
}

TEST(CameraNoise, NoiseStaysInRangeAndIsRepeatable)
{
    for (int n : {0, 1, 57, -3, 123456789}) {
        const float v = NoiseBase(n);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_EQ(v, NoiseBase(n));
    }
    // At whole numbers the interpolation returns the base value itself; halfway between two it
    // gives their mean.
    EXPECT_EQ(NoiseInterpolated(4.0f), NoiseBase(4));
    EXPECT_FLOAT_EQ(NoiseInterpolated(4.5f), 0.5f * (NoiseBase(4) + NoiseBase(5)));
}

TEST_F(CameraTest, FovRelativeAnglesScaleWithTheFieldOfView)
{
    const unsigned short a = bDegToAng(2.0f);
    // Sixty degrees is the reference field of view: the angle, about 364 units for 2 degrees,
    // comes back nearly unchanged. At 30 degrees it loses more than 100 units.
    mCamera.CurrentKey.FieldOfView = bDegToAng(60.0f);
    EXPECT_NEAR(mCamera.FovRelativeAngle(a), a, 4);
    mCamera.CurrentKey.FieldOfView = bDegToAng(30.0f);
    EXPECT_LT(mCamera.FovRelativeAngle(a), a - 100);
}

TEST_F(CameraTest, ANoiseLayerOutOfRangeStops)
{
    ThrowingAsserts asserts;
    bVector4 v(0.0f, 0.0f, 0.0f, 0.0f);
    WaveData3 w{};
    // Layers run from 0 to 2, so 3 is the first index past the end and -1 the first before the
    // start.
    EXPECT_THROW(mCamera.SetNoiseFrequency(3, v), AssertionThrown);
    EXPECT_THROW(mCamera.SetNoiseAmplitude(-1, v), AssertionThrown);
    EXPECT_THROW(mCamera.SetPosNoise(3, w), AssertionThrown);
    EXPECT_THROW(mCamera.SetRotNoise(3, w), AssertionThrown);
}

}  // namespace
