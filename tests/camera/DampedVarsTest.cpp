// The cubic eases and damped springs the cameras smooth with.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/DampedVars.h"

namespace {

// SetValDesired just marks the change and Update does the moving. Durations up to 0.001 skip the
// cubic and land exactly on the target, so a duration of 0 is never used as a divisor.
TEST(Cubic1D, ShortDurationsArriveInOneUpdate)
{
    for (float duration : {0.0f, 0.0005f, 0.001f}) {
        DC::Cubic1D c(0, duration);
        c.SetValDesired(5.0f);
        EXPECT_EQ(c.mState, DC::Cubic1D::kTargetChanged);
        c.Update(1.0f / 60.0f);
        EXPECT_EQ(c.mVal, 5.0f) << duration;
        EXPECT_EQ(c.mState, DC::Cubic1D::kIdle) << duration;
    }
}

// From rest to rest over one second the curve is 10 * (3t^2 - 2t^3). At t = 0.75 that is 10 *
// (1.6875 - 0.84375) = 8.4375. The last update stores the target itself and a zero rate, so those
// checks are exact.
TEST(Cubic1D, EasesAlongTheHermiteCubicAndSnapsAtTheEnd)
{
    DC::Cubic1D c(0, 1.0f);
    c.SetValDesired(10.0f);
    c.Update(0.5f);
    // Halfway along a rest-to-rest cubic from 0 to 10 is 5, moving at 1.5 * 10 per unit time.
    EXPECT_FLOAT_EQ(c.mVal, 5.0f);
    EXPECT_FLOAT_EQ(c.mDVal, 15.0f);
    EXPECT_EQ(c.mState, DC::Cubic1D::kEasing);
    c.Update(0.25f);
    EXPECT_FLOAT_EQ(c.mVal, 8.4375f);
    c.Update(0.25f);
    EXPECT_EQ(c.mVal, 10.0f);
    EXPECT_EQ(c.mDVal, 0.0f);
    EXPECT_EQ(c.mState, DC::Cubic1D::kIdle);
    c.Update(1.0f);  // idle: nothing moves
    EXPECT_EQ(c.mVal, 10.0f);
}

// Asking again for the same target is harmless in every frame. A new target takes effect at the
// next Update, which builds a new cubic.
TEST(Cubic1D, TheSameTargetDoesNotRestartButANewOneDoes)
{
    DC::Cubic1D c(0, 1.0f);
    c.SetValDesired(10.0f);
    c.Update(0.5f);
    c.SetValDesired(10.0f);
    EXPECT_EQ(c.mState, DC::Cubic1D::kEasing);
    EXPECT_FLOAT_EQ(c.mTime, 0.5f);
    c.SetValDesired(20.0f);
    EXPECT_EQ(c.mState, DC::Cubic1D::kTargetChanged);
    // A zero step builds the coefficients without moving along them. The last is the constant term
    // and the one before it the linear term, so they hold the value 5 and the rate 15 reached
    // halfway; keeping the rate avoids a jerk.
    c.Update(0.0f);
    // Restarted from the current value and rate.
    EXPECT_FLOAT_EQ(c.mCoeff[3], 5.0f);
    EXPECT_FLOAT_EQ(c.mCoeff[2], 15.0f);
    EXPECT_EQ(c.mTime, 0.0f);
}

// With flag 1 every Update leaves the target marked as changed, so the next one starts a new cubic
// from the current value and rate. The first step covers 10 * (0.03 - 0.002) = 0.28, and ten steps
// adding up to the whole duration still fall short of 10.
TEST(Cubic1D, ContinuousRetargetingNeverFinishes)
{
    DC::Cubic1D c(1, 1.0f);
    c.SetValDesired(10.0f);
    float last = 0.0f;
    for (int i = 0; i < 10; ++i) {
        c.Update(0.1f);
        EXPECT_EQ(c.mState, DC::Cubic1D::kTargetChanged);
        EXPECT_FLOAT_EQ(c.mTime, 0.1f);  // each update starts a new ease
        EXPECT_GT(c.mVal, last);
        last = c.mVal;
    }
    EXPECT_LT(c.mVal, 10.0f);
}

TEST(Cubic1D, ResetClearsEverythingAndSnapTakesTheTarget)
{
    DC::Cubic1D c(1, 2.0f);
    c.SetValDesired(3.0f);
    c.Snap();
    EXPECT_EQ(c.mVal, 3.0f);
    EXPECT_EQ(c.mState, DC::Cubic1D::kIdle);
    // Reset also clears the duration and the flags. An ease used again after it needs both set
    // anew, since a zero duration arrives in one update.
    c.Reset();
    EXPECT_EQ(c.mVal, 0.0f);
    EXPECT_EQ(c.mValDesired, 0.0f);
    EXPECT_EQ(c.mDuration, 0.0f);
    EXPECT_EQ(c.mFlags, 0);
}

// Each axis has its own start and target. One update of the whole duration ends the ease, so the
// results are exact.
TEST(Cubic3D, EasesEachAxis)
{
    DC::Cubic3D c(0, 0.0f);
    c.SetVal(1.0f, 2.0f, 3.0f);
    c.SetValDesired(4.0f, 5.0f, 6.0f);
    c.SetDuration(1.0f);
    c.Update(1.0f);
    bVector3 v;
    c.GetVal(&v);
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 5.0f);
    EXPECT_EQ(v.z, 6.0f);
}

TEST(DampedVar, StepsAsACriticallyDampedSpring)
{
    DC::cDampedVar<float> d;
    d.Init(0.0f, 0.0f, 0.5f);
    d.SetDesiredValue(1.0f);
    // omega 4, x 1/15: one fixed 1/60 s step.
    const float x = 4.0f / 60.0f;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float temp = (0.0f + 4.0f * -1.0f) / 60.0f;
    EXPECT_FLOAT_EQ(d.mValue, 1.0f + (-1.0f + temp) * k);
    EXPECT_FLOAT_EQ(d.mVel, (0.0f - 4.0f * temp) * k);
    for (int i = 0; i < 600; ++i) d.SetDesiredValue(1.0f);
    EXPECT_NEAR(d.mValue, 1.0f, 1e-4f);
}

// Omega is 2 over the smooth time, so zero needs its own path. The value jumps to the target and
// the velocity is left as it was, not cleared.
TEST(DampedVar, ZeroSmoothTimeCopiesTheTargetAndKeepsTheVelocity)
{
    DC::cDampedVar<bVector3> v;
    v.Init(bVector3(0.0f, 0.0f, 0.0f), bVector3(1.0f, 2.0f, 3.0f), 0.0f);
    v.SetDesiredValue(bVector3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(v.mValue.x, 7.0f);
    EXPECT_EQ(v.mValue.z, 9.0f);
    EXPECT_EQ(v.mVel.y, 2.0f);
    DC::cAngleDampedVar a;
    a.Init(1.0f, 5.0f, 0.0f);
    a.SetDesiredValue(2.0f);
    EXPECT_EQ(a.mValue, 2.0f);
    EXPECT_EQ(a.mVel, 5.0f);
}

TEST(DampedVar, VectorStepsEachComponentLikeTheFloatSpring)
{
    DC::cDampedVar<bVector3> v;
    v.Init(bVector3(0.0f, 1.0f, 2.0f), bVector3(0.0f, 0.0f, 0.0f), 0.3f);
    v.SetDesiredValue(bVector3(1.0f, 1.0f, -2.0f));
    // Damp updates the velocity it is given, so it needs a variable of its own to compare with the
    // vector's. The y axis starts at rest on its target and must not move at all.
    float vel = 0.0f;
    EXPECT_EQ(v.mValue.x, DC::Damp<float>(0.0f, 1.0f, vel, 0.3f));
    EXPECT_EQ(v.mVel.x, vel);
    EXPECT_EQ(v.mValue.y, 1.0f);
    EXPECT_LT(v.mValue.z, 2.0f);
}

// The plain difference is -6.2, but through pi it is just 2 * pi - 6.2, about 0.083. The value may
// go on past 3.1 in that direction instead of swinging back through zero.
TEST(AngleDamp, GoesTheShortWayRoundThroughPi)
{
    DC::cAngleDampedVar a;
    a.Init(3.1f, 0.0f, 0.2f);
    a.SetDesiredValue(-3.1f);
    EXPECT_GT(a.mValue, 3.1f);  // upwards, towards pi
    DC::cAngleDampedVar b;
    b.Init(-3.1f, 0.0f, 0.2f);
    b.SetDesiredValue(3.1f);
    EXPECT_LT(b.mValue, -3.1f);  // downwards, towards -pi
}

// The gap of 0.0005 is under the 0.001 limit, so the angle takes the target exactly and even a
// velocity of 3 is dropped.
TEST(AngleDamp, ArrivesWithinAThousandthAndStops)
{
    float vel = 3.0f;
    EXPECT_EQ(DC::AngleDamp(1.0f, 1.0005f, vel, 0.2f), 1.0005f);
    EXPECT_EQ(vel, 0.0f);
}

}  // namespace
