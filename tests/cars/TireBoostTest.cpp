// A tyre's boost trail: the fixed pool of segments, ageing and fading, and
// the running texture coordinates.
#include <gtest/gtest.h>

#include "cars/TireBoost.h"

namespace {

const bVector3 kLeft(0.0f, 0.5f, 0.0f), kRight(0.0f, -0.5f, 0.0f);

TEST(TireBoost, TheFiftyFirstSegmentDropsTheOldest)
{
    TireBoost boost;
    for (int i = 0; i < TireBoost::kMaxSegments; ++i) boost.addSegment(kLeft, kRight, float(i), 0.0f);
    EXPECT_EQ(boost.NumSegments(), 50);
    EXPECT_EQ(boost.GetSegment(49).intensity, 0.0f) << "the oldest at the end";
    boost.addSegment(kLeft, kRight, 50.0f, 0.0f);
    EXPECT_EQ(boost.NumSegments(), 50);
    EXPECT_EQ(boost.GetSegment(0).intensity, 50.0f);
    EXPECT_EQ(boost.GetSegment(49).intensity, 1.0f);
    EXPECT_NEAR(boost.GetSegment(0).vMark, 51.0f * TireBoost::msVStepMark, 1e-3f);
    EXPECT_NEAR(boost.GetSegment(0).vSide2, 51.0f * TireBoost::msVStepSide2, 1e-3f);
}

TEST(TireBoost, SegmentsFadeAgeAndRestartTheTrail)
{
    TireBoost boost;
    boost.addSegment(kLeft, kRight, 1.0f, 0.2f);
    boost.update(TireBoost::msDeadTime * 0.5f);
    boost.addSegment(kLeft, kRight, 1.0f, 0.2f);
    boost.update(0.0f);
    ASSERT_EQ(boost.NumSegments(), 2);
    EXPECT_EQ(boost.GetSegment(0).alpha, 1.0f) << "a new segment is bright";
    EXPECT_NEAR(boost.GetSegment(1).alpha, 0.5f, 1e-5f) << "halfway through its life";
    EXPECT_GT(boost.Wobble(boost.GetSegment(1)), boost.Wobble(boost.GetSegment(0)));
    boost.update(TireBoost::msDeadTime * 0.6f);
    EXPECT_EQ(boost.NumSegments(), 1) << "the older one died";
    EXPECT_GT(boost.mCurrVMark, 0.0f);
    boost.update(TireBoost::msDeadTime);
    EXPECT_EQ(boost.NumSegments(), 0);
    EXPECT_EQ(boost.mCurrVMark, 0.0f);
    EXPECT_EQ(boost.mCurrVSide1, 0.0f);
    EXPECT_EQ(boost.mCurrVSide2, 0.0f);
    boost.addSegment(kLeft, kRight, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(boost.GetSegment(0).vMark, TireBoost::msVStepMark) << "the v coordinates start again";
}

TEST(TireBoost, RandomOffsetsStayInRange)
{
    for (int i = 0; i < 200; ++i) {
        const bVector3 v = TireBoost::randomVector();
        for (float c : {v.x, v.y, v.z}) {
            EXPECT_GE(c, -1.0f);
            EXPECT_LT(c, 1.0f);
        }
    }
}

}  // namespace
