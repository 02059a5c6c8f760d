// The panning level matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/core/Pan2DKernel.h"

namespace {

using namespace qv::audio::core;

struct Panning : ::testing::Test {
    Pan2DKernel::Levels levels;
    Pan2DKernel kernel;
    Pan2DKernel::Emitter e[8];
    // Sums the squares of one input's levels over the given outputs. Two speakers at 0.7071 each
    // give 1.0, the equal-power rule the tests check.
    float Power(int row, std::initializer_list<int> columns) const
    {
        float p = 0;
        for (int c : columns) p += levels[row][c] * levels[row][c];
        return p;
    }
};

TEST_F(Panning, StraightAheadOnTheCircleGoesAllToTheCentre)
{
    kernel.SpeakerConfig(6, 30, 110, 150);
    kernel.EmitterConfig(e, 1, 0.0f, 1.0f, 0.0f, 0.0f, 30, 110, 150);
    kernel.ComputeLevels(e, 1, 0.8f, 1.0f, 0.0f, 0.0f, 1.0f, levels);
    // The whole gain of 0.8 lands in column 1, the centre. Column 5 is the LFE and stays empty
    // because its levels are passed as zero.
    EXPECT_NEAR(levels[0][1], 0.8f, 1e-5f);
    for (int c : {0, 2, 3, 4, 5}) EXPECT_NEAR(levels[0][c], 0.0f, 1e-5f) << c;
}

TEST_F(Panning, TheCentrePointSpreadsFrontAndBackAtEqualPower)
{
    for (int speakers : {4, 6, 8}) {
        SCOPED_TRACE(speakers);
        kernel.SpeakerConfig(speakers, 30, 110, 150);
        // At radius 0 the angle must not matter, so 45 degrees still has to give equal left and
        // right levels.
        kernel.SingleEmitterConfig(&e[0], 45.0f, 0.0f);
        kernel.ComputeLevels(e, 1, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, levels);
        // Four speakers have no centre, so the front is columns 0 and 1. With six or eight it is 0
        // to 2, and the rear columns start at 3.
        const float front = speakers == 4 ? Power(0, {0, 1}) : Power(0, {0, 1, 2});
        const float back = speakers == 4 ? Power(0, {2, 3}) : speakers == 6 ? Power(0, {3, 4}) : Power(0, {3, 4, 5, 6});
        EXPECT_NEAR(front, 0.5f, 1e-5f);
        EXPECT_NEAR(back, 0.5f, 1e-5f);
        EXPECT_NEAR(levels[0][0], levels[0][speakers == 4 ? 1 : 2], 1e-6f);  // left and right alike
    }
}

TEST_F(Panning, PairsOnTheCircleKeepUnitPowerAndFavourTheNearSide)
{
    kernel.SpeakerConfig(4, 30, 110, 150);
    for (float angle : {-90.0f, -20.0f, 60.0f, 135.0f, 180.0f}) {
        SCOPED_TRACE(angle);
        kernel.SingleEmitterConfig(&e[0], angle, 1.0f);
        kernel.ComputeLevels(e, 1, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, levels);
        EXPECT_NEAR(Power(0, {0, 1, 2, 3}), 1.0f, 1e-4f);
        // A positive angle turns to the right (y to the left is negative angle).
        if (angle > 0 && angle < 180) {
            // Columns 1 and 3 are the right-hand speakers of the four, 0 and 2 the left-hand ones.
            EXPECT_GT(levels[0][1] + levels[0][3], levels[0][0] + levels[0][2]);
        }
    }
    kernel.SpeakerConfig(2, 30, 110, 150);
    kernel.SingleEmitterConfig(&e[0], -90.0f, 1.0f);  // hard left
    kernel.ComputeLevels(e, 1, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, levels);
    EXPECT_NEAR(levels[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(levels[0][1], 0.0f, 1e-5f);
}

TEST_F(Panning, TheLowFrequencyInputGoesOnlyToItsColumn)
{
    kernel.SpeakerConfig(6, 30, 110, 150);
    kernel.EmitterConfig(e, 6, 0.0f, 0.0f, 1.0f, 0.0f, 30, 110, 150);
    kernel.ComputeLevels(e, 6, 1.0f, 1.0f, 0.5f, 0.7f, 2.0f, levels);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(levels[5][c], 0.0f);
    // The LFE input takes its 0.7 as given, without the final factor of 2. For the other inputs
    // 0.5 enters squared: 0.5 * 0.5 * 2 = 0.5.
    EXPECT_EQ(levels[5][5], 0.7f);
    for (int row = 0; row < 5; ++row) EXPECT_FLOAT_EQ(levels[row][5], 0.5f * 0.5f * 2.0f);
    EXPECT_EQ(levels[6][5], 0.0f);  // rows beyond the inputs stay empty
    Pan2DKernel none;
    none.SpeakerConfig(3, 30, 110, 150);  // no such layout: no levels
    // The matrix still holds the six-speaker result, so this call has to clear it.
    none.ComputeLevels(e, 6, 1.0f, 1.0f, 0.5f, 0.7f, 2.0f, levels);
    EXPECT_EQ(levels[0][0], 0.0f);
}

}  // namespace
