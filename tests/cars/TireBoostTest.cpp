// A tyre's boost trail: the fixed pool of segments, ageing and fading by the
// nitrous look's curves, and the running texture coordinates and widths the
// look gives.
#include <gtest/gtest.h>

#include "NosLookFixture.h"
#include "cars/TireBoost.h"

namespace {

// The tests push segments into a TireBoost, age them with update, and compare alpha, wobble,
// widths and v coordinates with constants of the look that the fixture loads. Index 0 is the
// newest segment. The v counters run on while a segment lives and restart once the trail is empty.
const bVector3 kBoostLeft(0.0f, 0.5f, 0.0f), kBoostRight(0.0f, -0.5f, 0.0f);

class TireBoostTest : public ::testing::Test {
protected:
    CarFixture::NosLookVault look;
};

TEST_F(TireBoostTest, TheFiftyFirstSegmentDropsTheOldest)
{
    TireBoost boost;
    // The loop index serves as the intensity, so a segment can be recognised later: after a 51st
    // with 50, index 49 holds 1 and the segment with 0 is gone.
    for (int i = 0; i < TireBoost::kMaxSegments; ++i) boost.addSegment(kBoostLeft, kBoostRight, float(i), 0.0f);
    EXPECT_EQ(boost.NumSegments(), 50);
    EXPECT_EQ(boost.GetSegment(49).intensity, 0.0f) << "the oldest at the end";
    boost.addSegment(kBoostLeft, kBoostRight, 50.0f, 0.0f);
    EXPECT_EQ(boost.NumSegments(), 50);
    EXPECT_EQ(boost.GetSegment(0).intensity, 50.0f);
    EXPECT_EQ(boost.GetSegment(49).intensity, 1.0f);
    // Each ribbon's v advances by its own step of the look.
    EXPECT_NEAR(boost.GetSegment(0).vMark, 51.0f * CarFixture::kLookMarkStep, 1e-3f);
    // The factor is 51 and not 50, because the counter runs on past the segment that was dropped.
    EXPECT_NEAR(boost.GetSegment(0).vSide1, 51.0f * CarFixture::kLookSide1Step, 1e-3f);
    EXPECT_NEAR(boost.GetSegment(0).vSide2, 51.0f * CarFixture::kLookSide2Step, 1e-3f);
}

TEST_F(TireBoostTest, SegmentsFadeByTheLooksCurvesAndTheTrailRestarts)
{
    TireBoost boost;
    boost.addSegment(kBoostLeft, kBoostRight, 1.0f, 0.2f);
    boost.update(CarFixture::kLookLife * 0.5f);
    EXPECT_FLOAT_EQ(TireBoost::msDeadTime, CarFixture::kLookLife) << "the life is the look's";
    boost.addSegment(kBoostLeft, kBoostRight, 1.0f, 0.2f);
    // A zero time step works out the new segment's alpha without ageing either one.
    boost.update(0.0f);
    ASSERT_EQ(boost.NumSegments(), 2);
    EXPECT_EQ(boost.GetSegment(0).alpha, 1.0f) << "a new segment is bright (twice full, clamped)";
    EXPECT_NEAR(boost.GetSegment(1).alpha, CarFixture::kLookAlphaScale * 0.25f, 1e-4f) << "the curve's quarter at half life";
    EXPECT_NEAR(boost.Wobble(boost.GetSegment(1)), 0.5f * CarFixture::kLookWobbleScale, 1e-4f);
    EXPECT_EQ(boost.Wobble(boost.GetSegment(0)), 0.0f);
    // The ages are now 1.1 lives for the older segment and 0.6 for the younger, so one dies and
    // the v counter keeps its value.
    boost.update(CarFixture::kLookLife * 0.6f);
    EXPECT_EQ(boost.NumSegments(), 1) << "the older one died";
    EXPECT_GT(boost.mCurrVMark, 0.0f);
    boost.update(CarFixture::kLookLife);
    EXPECT_EQ(boost.NumSegments(), 0);
    EXPECT_EQ(boost.mCurrVMark, 0.0f);
    EXPECT_EQ(boost.mCurrVSide1, 0.0f);
    EXPECT_EQ(boost.mCurrVSide2, 0.0f);
    boost.addSegment(kBoostLeft, kBoostRight, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(boost.GetSegment(0).vMark, CarFixture::kLookMarkStep) << "the v coordinates start again";
}

TEST_F(TireBoostTest, RandomOffsetsAndWidthsStayInTheirRanges)
{
    TireBoost boost;
    float narrowest = 1.0f, widest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const bVector3 v = TireBoost::randomVector();
        for (float c : {v.x, v.y, v.z}) {
            EXPECT_GE(c, -1.0f);
            EXPECT_LT(c, 1.0f);
        }
        const float w = boost.randomWidth();
        narrowest = w < narrowest ? w : narrowest;
        widest = w > widest ? w : widest;
    }
    EXPECT_GE(narrowest, CarFixture::kLookBaseWidth);
    EXPECT_LT(widest, CarFixture::kLookBaseWidth + CarFixture::kLookWidthVariation);
    // At least half of the variation must show up within the 200 samples, so a constant width
    // would fail.
    EXPECT_GT(widest - narrowest, 0.5f * CarFixture::kLookWidthVariation) << "the variation is used";
}

}  // namespace
