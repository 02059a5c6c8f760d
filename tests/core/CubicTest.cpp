// Tests of the seeking cubics and the animated point.
#include <gtest/gtest.h>

#include <cmath>

#include "core/cubic/cPoint.h"
#include "core/math/bVector.h"

TEST(tCubic, SeekFromZeroToTen)
{
    tCubic1D c(0, 1.0f);
    c.SetValDesired(0.0f);
    EXPECT_EQ(c.state, 0);  // the current value: nothing to do
    cPoint::SplineSeek(&c, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(c.Val, 0.0f);

    c.SetValDesired(10.0f);
    EXPECT_EQ(c.state, 2);
    cPoint::SplineSeek(&c, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(c.state, 1);
    EXPECT_EQ(c.Val, 5.0f);
    EXPECT_EQ(c.dVal, 15.0f);
    EXPECT_EQ(c.GetDerivative(0.5f), 15.0f);

    // Normalised time reaches exactly 1: the end of the curve, still seeking.
    cPoint::SplineSeek(&c, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(c.Val, 10.0f);
    EXPECT_EQ(c.state, 1);
    // The next step passes the end and snaps.
    cPoint::SplineSeek(&c, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(c.Val, 10.0f);
    EXPECT_EQ(c.dVal, 0.0f);
    EXPECT_EQ(c.state, 0);

    // At 60 steps a second the rounding of the steps takes time past 1 on the 60th.
    tCubic1D d(0, 1.0f);
    d.SetValDesired(10.0f);
    int steps = 0;
    while (d.state != 0 && steps < 100) {
        cPoint::SplineSeek(&d, 1.0f / 60.0f, 0.0f, 0.0f);
        ++steps;
    }
    EXPECT_LE(steps, 61);
    EXPECT_EQ(d.Val, 10.0f);

    d.SetVal(3.0f);
    EXPECT_EQ(d.state, 2);
    d.Snap();
    EXPECT_EQ(d.Val, 10.0f);
    EXPECT_EQ(d.state, 0);
}

TEST(tCubic, HermiteEnds)
{
    tCubic1D c(0, 2.0f);
    c.Val = 1.0f;
    c.dVal = 0.5f;
    c.ValDesired = 4.0f;
    c.dValDesired = -1.0f;
    c.MakeCoeffs();
    EXPECT_FLOAT_EQ(c.GetVal(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.GetVal(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(c.GetdVal(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(c.GetdVal(1.0f), -1.0f);
    EXPECT_FLOAT_EQ(c.GetDerivative(2.0f), -0.5f);  // per second over 2 s

    // End-rate limit: only the desired rate changes.
    c.ClampDerivative(0.25f);
    EXPECT_FLOAT_EQ(c.dValDesired, -0.5f);  // duration * sign * limit
    EXPECT_FLOAT_EQ(c.GetdVal(1.0f), -1.0f);

    // Acceleration limit at both ends.
    c.MakeCoeffs();
    c.ClampSecondDerivative(0.1f);
    EXPECT_FLOAT_EQ(std::fabs(c.GetSecondDerivative(0.0f)), 0.1f);
    EXPECT_FLOAT_EQ(std::fabs(c.GetSecondDerivative(2.0f)), 0.1f);
    EXPECT_EQ(c.Coeff[3], 1.0f);
    EXPECT_EQ(c.Coeff[2], 0.5f);
}

TEST(tCubic, RestartingSeekerNeverSettlesIntoSeeking)
{
    tCubic1D c(1, 1.0f);
    c.SetValDesired(10.0f);
    float last = 0.0f;
    for (int i = 0; i < 5; ++i) {
        cPoint::SplineSeek(&c, 0.1f, 0.0f, 0.0f);
        EXPECT_EQ(c.state, 2);
        EXPECT_GT(c.Val, last);
        last = c.Val;
    }
    // The step that passes the end snaps, then takes the value at the curve's
    // end, which is the target up to the rounding of the rebuilt coefficients.
    cPoint::SplineSeek(&c, 2.0f, 0.0f, 0.0f);
    EXPECT_EQ(c.state, 0);
    EXPECT_FLOAT_EQ(c.Val, 10.0f);
}

TEST(cPoint, TwoDimensionalSeekAndUpdate)
{
    tCubic2D c(0, 1.0f);
    bVector2 target(4.0f, -8.0f);
    c.SetValDesired(&target);
    cPoint::SplineSeek(&c, 0.5f);
    bVector2 v(0.0f, 0.0f);
    c.GetVal(&v);
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, -4.0f);

    cPoint p(0, 1.0f);
    p.Update(0.1f);  // no function: nothing
    p.mUpdateFunc = [](cPoint* self, float dt) { self->mZBias += dt; };
    p.Update(0.25f);
    EXPECT_EQ(p.mZBias, 0.25f);
    EXPECT_EQ(p.mPos.y.duration, 1.0f);
}
