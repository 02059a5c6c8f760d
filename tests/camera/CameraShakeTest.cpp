// Camera shakes: the envelope, starting shakes from accelerations, the square
// wave and applying a shake to a view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "camera/CameraShake.h"
#include "render/eMath.h"
#include "support/SimHost.h"
#include "support/ThrowingAsserts.h"

namespace {

// Drives the global CameraShakers array through its whole cycle: MaybeCameraShake or
// ForceCameraShake fills a player's entry, UpdateCameraShakers moves its time on, and GetShake or
// ApplyCameraShake turns the entry into an offset or a rotated view. A null pAmplitude marks an
// idle shaker, which is how the tests tell whether a shake started or ended. Since the array and
// the simulation state are global, the fixture resets the shakers before and after each test.
class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCameraShakers(); }
    void TearDown() override
    {
        // Both globals a test may have changed are put back here, the shakers and the simulation
        // that RunAtSpeed brings into existence.
        ResetCameraShakers();
        SimHost::SetExists(false);
    }
    static void RunAtSpeed(float speed)
    {
        // The next line writes through the global mSystem pointer, so the simulation is made to
        // exist first.
        SimHost::SetExists(true);
        Sim::Internal::mSystem->mSpeed = speed;
    }
};

TEST_F(CameraShakeTest, TheEnvelopeFallsThroughItsPoints)
{
    const tEnvelope& e = ShakeAmplitudeEnvelope;
    struct Case {
        float t;
        float value;
    };
    // Values between points are interpolated linearly: 0.05 lies halfway between 1.0 and 0.7,
    // giving 0.85, and 0.75 halfway between 0.4 and 0.0, giving 0.2. Times outside 0 to 1 give 0
    // and are not held at the nearest end.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.05f, 0.85f}, Case{0.1f, 0.7f}, Case{0.3f, 0.5f}, Case{0.5f, 0.4f},
                         Case{0.75f, 0.2f}, Case{1.0f, 0.0f}, Case{-0.1f, 0.0f}, Case{1.5f, 0.0f}}) {
        EXPECT_NEAR(e.GetValue(c.t), c.value, 1e-5f) << c.t;
    }
    EXPECT_EQ(e.GetIndex(-1.0f), 0);
    EXPECT_EQ(e.GetIndex(0.3f), 2);
    EXPECT_EQ(e.GetSlope(-1), 0.0f);
    EXPECT_EQ(e.GetSlope(4), 0.0f);
    // The range is half open: 0 is inside it, while 1 already counts as past the end.
    EXPECT_TRUE(e.OutOfRange(1.0f));
    EXPECT_FALSE(e.OutOfRange(0.0f));
}

TEST_F(CameraShakeTest, AccelerationsStartShakesByStrength)
{
    struct Case {
        float accel;  // vertical, so the bias leaves it as it is
        bool shakes;
        float amplitude;
        float duration;
    };
    // Shakes start at 90 and stop growing at 600. The middle case shows the straight line between
    // them: 345 is halfway, so the amplitude is halfway from 0.04 to 0.1, which is 0.07, and the
    // duration halfway from 0.3 to 0.7, which is 0.5.
    for (const Case c :
         {Case{89.0f, false, 0.0f, 0.0f}, Case{90.0f, true, 0.04f, 0.3f}, Case{345.0f, true, 0.07f, 0.5f},
          Case{600.0f, true, 0.1f, 0.7f}, Case{5000.0f, true, 0.1f, 0.7f}}) {
        ResetCameraShakers();
        bVector3 a(0.0f, 0.0f, c.accel);
        MaybeCameraShake(1, &a, 0.0f);
        const tShaker& s = CameraShakers[1];
        EXPECT_EQ(s.pAmplitude != nullptr, c.shakes) << c.accel;
        if (!c.shakes) continue;
        // A new shake is at time 0, where the envelope stands at 1.
        EXPECT_NEAR(s.GetAmplitude(), 1.0f, 1e-6f);
        EXPECT_NEAR(s.fDuration, c.duration, 1e-5f) << c.accel;
        // The start vector is the biased acceleration scaled to the amplitude, negated.
        EXPECT_NEAR(s.vShake.z, -c.amplitude, 1e-5f) << c.accel;
        EXPECT_EQ(s.fFrequency, kDefaultShakeFrequency);
        EXPECT_FALSE(s.fDoSmoothing);
    }
}

TEST_F(CameraShakeTest, TheBiasWeakensSidewaysAccelerations)
{
    // Unbiased, 120 would pass the 90 that starts a shake. The sideways factor of 0.7 takes it
    // below.
    bVector3 sideways(120.0f, 0.0f, 0.0f);  // 84 after the bias
    MaybeCameraShake(0, &sideways, 0.0f);
    EXPECT_EQ(CameraShakers[0].pAmplitude, nullptr);
}

TEST_F(CameraShakeTest, ANotANumberAccelerationIsReportedAndStartsNothing)
{
    // The vertical 700 alone would start a shake at full strength, so only the bad x component can
    // keep the shaker idle.
    bVector3 bad(std::nanf(""), 0.0f, 700.0f);
    MaybeCameraShake(3, &bad, 0.0f);  // a report, not a stop
    EXPECT_EQ(CameraShakers[3].pAmplitude, nullptr);
}

TEST_F(CameraShakeTest, AWeakerShakeDoesNotInterruptAStrongerOne)
{
    bVector3 strong(0.0f, 0.0f, 600.0f);
    MaybeCameraShake(0, &strong, 0.0f);
    // What is left of the strong shake is 0.1 * 0.7 = 0.07, still above the amplitude of about
    // 0.041 that an acceleration of 100 gives.
    UpdateCameraShakers(0.07f);  // 10 % through: the envelope stands at 0.7
    bVector3 weak(0.0f, 0.0f, 100.0f);
    MaybeCameraShake(0, &weak, 0.0f);
    // A restart would have shortened the duration to about 0.31 and put the time back to 0.
    EXPECT_NEAR(CameraShakers[0].fDuration, 0.7f, 1e-5f);
    EXPECT_GT(CameraShakers[0].fTime, 0.0f);

    bVector3 forced(1.0f, 0.0f, 0.0f);
    // A forced shake replaces the running one whatever their strengths, and restarts the time.
    ForceCameraShake(0, &forced);
    EXPECT_EQ(CameraShakers[0].fTime, 0.0f);
    EXPECT_EQ(CameraShakers[0].fDuration, 0.6f);
    EXPECT_EQ(CameraShakers[0].vShake.x, -1.0f);
    // The zero among these arguments leaves the default frequency in force, and this call also
    // turns smoothing on.
    ForceCameraShake(0, &forced, 2.0f, 0.0f, 1.0f);
    EXPECT_EQ(CameraShakers[0].fFrequency, kDefaultShakeFrequency);
    EXPECT_TRUE(CameraShakers[0].fDoSmoothing);
}

TEST_F(CameraShakeTest, TheShakeIsASquareWaveUnderTheEnvelope)
{
    // The start vector is negated when stored, so -1 here makes the expected y equal to the
    // envelope itself.
    bVector3 v(0.0f, -1.0f, 0.0f);
    ForceCameraShake(2, &v);
    const float dt = 0.6f / 600.0f;
    int toggles = 0;
    bool wasOn = true;
    for (int i = 0; i < 600 && CameraShakers[2].pAmplitude != nullptr; ++i) {
        bVector3 out;
        GetShake(2, &out);
        // fTime is the fraction of the duration that has passed, not seconds, so it can go
        // straight into the envelope.
        const float t = CameraShakers[2].fTime;
        // The wave is on while the whole part of time times frequency is even: a product of 0.9 is
        // on, 1.5 is off.
        const bool on = static_cast<int>(t * kDefaultShakeFrequency) % 2 == 0;
        EXPECT_NEAR(out.y, on ? ShakeAmplitudeEnvelope.GetValue(t) : 0.0f, 1e-5f) << t;
        if (on != wasOn) ++toggles;
        wasOn = on;
        UpdateCameraShakers(dt);
    }
    UpdateCameraShakers(dt);  // past the end, whatever the rounding of the steps
    EXPECT_EQ(CameraShakers[2].pAmplitude, nullptr);
    EXPECT_GE(toggles, 10);
    EXPECT_LE(toggles, 12);
    bVector3 out;
    // An idle shaker can still be asked for its shake and gives zero.
    GetShake(2, &out);
    EXPECT_EQ(out.y, 0.0f);
}

TEST_F(CameraShakeTest, ShakesTurnTheViewOnlyAtFullSpeedAndForPlayerViews)
{
    bVector3 v(0.0f, 0.0f, 1.0f);
    bMatrix4 base;
    eIdentity(&base);

    ForceCameraShake(0, &v);
    RunAtSpeed(0.5f);  // slow motion: the view stays still, the shaker runs on
    bMatrix4 m = base;
    ApplyCameraShake(1, &m);
    EXPECT_EQ(std::memcmp(&m, &base, sizeof(bMatrix4)), 0);
    UpdateCameraShakers(0.1f);
    EXPECT_GT(CameraShakers[0].fTime, 0.0f);

    RunAtSpeed(1.0f);
    // View 1 shows player 0's shaker; these views must leave the matrix identical to the last bit.
    for (int view : {0, 5, 10, -1}) {
        m = base;
        ApplyCameraShake(view, &m);
        EXPECT_EQ(std::memcmp(&m, &base, sizeof(bMatrix4)), 0) << view;
    }

    // Starting again puts the shaker back at time 0, where the wave is on and the envelope is 1;
    // the update above had moved it on.
    ForceCameraShake(0, &v);
    m = base;
    ApplyCameraShake(1, &m);
    // (0, 0, -1) in view space turns about x by -1200 * -1 angle units.
    bMatrix4 expected;
    eRotateX(&expected, &base, 1200);
    EXPECT_NEAR(m.v1.z, expected.v1.z, 1e-5f);
    EXPECT_NEAR(m.v2.y, expected.v2.y, 1e-5f);
    // With 65536 units to a turn, 1200 is about 6.6 degrees, whose sine is about 0.115. This keeps
    // the comparison from passing on two unturned matrices.
    EXPECT_GT(std::fabs(m.v1.z), 0.1f);
}

TEST_F(CameraShakeTest, ResetStopsEveryShaker)
{
    bVector3 v(1.0f, 1.0f, 1.0f);
    for (int p = 0; p < MAX_NUM_PLAYERS; ++p) ForceCameraShake(p, &v);
    ResetCameraShakers();
    for (const tShaker& s : CameraShakers) {
        EXPECT_EQ(s.pAmplitude, nullptr);
        // An idle shaker rests with a duration of 1, not 0.
        EXPECT_EQ(s.fDuration, 1.0f);
        EXPECT_EQ(s.vShake.x, 0.0f);
    }
}

TEST_F(CameraShakeTest, PlayersOutOfRangeStop)
{
    // While this object lives, a failed assertion throws AssertionThrown, which lets the test see
    // the stop and carry on.
    ThrowingAsserts asserts;
    bVector3 v(1.0f, 0.0f, 0.0f);
    EXPECT_THROW(ForceCameraShake(4, &v), AssertionThrown);
    EXPECT_THROW(ForceCameraShake(-1, &v), AssertionThrown);
    EXPECT_THROW(GetShake(4, &v), AssertionThrown);
}

}  // namespace
