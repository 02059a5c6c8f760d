// The mixer's level conversions, curves and tables, against their rules and
// figures.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/mixer/ZYLMixShape.h"

namespace {

// Pins the mixer's level, pitch and curve conversions twice over: fixed figures for chosen inputs,
// then the lookup tables against the formulas their entries follow. Levels are hundredths of a
// decibel, gains are Q15 with 32767 as full scale, and pitch is in cents. Further tests send
// levels to Q15 and back, sweep the shapes for range and direction, and work the azimuth blend out
// by hand. No fixture is needed, and no test depends on another.
TEST(MixShape, ConversionsAndCurvesGiveTheirFigures)
{
    struct Case {
        const char* what;
        int got;
        int want;
    };
    // Pitch goes in as a 16-bit pattern: 0xFB50 is 64336, or -1200 once read as signed, and an
    // octave down halves the Q12 unit of 4096 to 2048. Inputs outside the range still have an
    // answer: 40000 reads as 32767, and an unknown shape gives 0.
    const Case cases[] = {
        {"Q15 of 0 dB", ZYLMixShape::GetQ15FromHundredthsdB(0), 32767},
        {"Q15 of -6.02 dB", ZYLMixShape::GetQ15FromHundredthsdB(-602), 16365},
        {"Q15 of silence", ZYLMixShape::GetQ15FromHundredthsdB(-10000), 0},
        {"dB of full", ZYLMixShape::GetdBFromQ15(32767), -1},
        {"dB of half", ZYLMixShape::GetdBFromQ15(16384), -602},
        {"dB of 1", ZYLMixShape::GetdBFromQ15(1), -8429},
        {"dB of 0", ZYLMixShape::GetdBFromQ15(0), -10000},
        {"Q12 pitch of -1200 cents", ZYLMixShape::GetIntPitchMultFromCents(0xFB50), 2048},
        {"linear down at 1000", ZYLMixShape::GetCurveOutput(SHAPE_DWN_LINEAR, 1000), 31767},
        {"linear up at 1000", ZYLMixShape::GetCurveOutput(SHAPE_UP_LINEAR, 1000), 1000},
        {"equal power down at 0", ZYLMixShape::GetCurveOutput(SHAPE_DWN_EQPWR, 0), 32766},
        {"equal power down at full", ZYLMixShape::GetCurveOutput(SHAPE_DWN_EQPWR, 32767), 0},
        {"one minus equal power down at 0", ZYLMixShape::GetCurveOutput(SHAPE_DWN_ONE_MIN_EQPWR, 0), 32767},
        {"one minus equal power down at full", ZYLMixShape::GetCurveOutput(SHAPE_DWN_ONE_MIN_EQPWR, 32767), 0},
        {"equal power up is down backwards", ZYLMixShape::GetCurveOutput(SHAPE_UP_EQPWR, 32767), 32766},
        {"squared equal power at 0", ZYLMixShape::GetCurveOutput(SHAPE_DWN_EQPWR_SQ, 0), 32766 * 32766 >> 15},
        {"unknown shape", ZYLMixShape::GetCurveOutput(static_cast<eMIXTABLEID>(10), 500), 0},
        {"input beyond full reads full", ZYLMixShape::GetCurveOutput(SHAPE_UP_LINEAR, 40000), 32767},
        {"dB table entry 1", g_dBToQ15XForm[1], 16404},
        {"dB table entry 601", g_dBToQ15XForm[601], 32730},
        {"dB table entry 0", g_dBToQ15XForm[0], 16384},
        {"Q15 table entry 18", g_Q15todBXForm[18], 29},
        {"Q15 table entry 19", g_Q15todBXForm[19], 31},
        {"Q15 table entry 511", g_Q15todBXForm[511], 601},
        {"cosine entry 0", g_nArrayCosTable[0], 32767},
        {"cosine entry 510", g_nArrayCosTable[510], 100},
        {"cosine entry 511", g_nArrayCosTable[511], 0},
        {"cosine entry 512", g_nArrayCosTable[512], 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    const struct {
        int cents;
        float want;
    } pitches[] = {{1200, 2.0f}, {-1200, 0.5f}, {2400, 4.0f}, {0, 1.0f}, {-2400, 0.25f}};
    for (const auto& p : pitches) EXPECT_FLOAT_EQ(ZYLMixShape::GetPitchMultFromCents(p.cents), p.want) << p.cents;
    EXPECT_NEAR(ZYLMixShape::GetPitchMultFromCents(700), std::pow(2.0, 7.0 / 12.0), 1e-5);
    EXPECT_NEAR(ZYLMixShape::GetCentsFromPitchMult(2.0f), 1200, 5);
    EXPECT_NEAR(ZYLMixShape::GetCentsFromPitchMult(0.5f), -1200, 5);
}

TEST(MixShape, EveryTableEntryFollowsItsRule)
{
    // Long-double arithmetic, apart from the game's own.
    for (int i = 1; i < 602; ++i)
        ASSERT_EQ(g_dBToQ15XForm[i], static_cast<int>(32768.0L * std::pow(10.0L, (i - 602) / 2000.0L))) << "dB entry " << i;
    // Entry 0 stands outside the rule, which would give floor(-0.06) = -1. The 0.06 also decides
    // entry 18: 2000 * log10(1 + 18/512) is about 30.01, and taking it off gives the 29 pinned
    // above.
    EXPECT_EQ(g_Q15todBXForm[0], 0);
    for (int m = 1; m < 512; ++m)
        ASSERT_EQ(g_Q15todBXForm[m], static_cast<int>(std::floor(2000.0L * std::log10(1.0L + m / 512.0L) - 0.06L))) << "Q15 entry " << m;
    const long double pi = std::acos(-1.0L);
    // Stops before 511, where the angle is a quarter turn and a rounding error in the cosine could
    // send the floor to -1. The first test pins entries 511 and 512 at 0.
    for (int i = 0; i < 511; ++i)
        ASSERT_EQ(g_nArrayCosTable[i], static_cast<int>(std::floor(32767.0L * std::cos(i * pi / 1022.0L)))) << "cosine entry " << i;
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(g_fPitchSemitoneTable[k], static_cast<float>(std::pow(2.0L, k / 12.0L)));
    for (int k = 0; k < 100; ++k) EXPECT_FLOAT_EQ(g_fPitchCentTable[k], static_cast<float>(std::pow(2.0L, k / 1200.0L)));
}

TEST(MixShape, LevelsRoundTripAndCurvesStayInRange)
{
    // Every level survives Q15 and back within the tables' step, down to
    // where a gain step is more than 3 hundredths of a decibel.
    for (int d = -3000; d <= 0; d += 7) {
        // At -3000 the gain is about 1036, where one Q15 step is worth roughly 0.84 hundredths of
        // a decibel, inside the tolerance of 3.
        const int back = ZYLMixShape::GetdBFromQ15(ZYLMixShape::GetQ15FromHundredthsdB(d));
        ASSERT_NEAR(back, d, 3) << d;
    }
    for (int shape = 0; shape < MAX_SHAPE_TYPES; ++shape)
        for (int x = 0; x <= 32767; x += 97) {
            // The stride of 97 ends at 32689, so full scale itself is left to the fixed figures.
            const int v = ZYLMixShape::GetCurveOutput(static_cast<eMIXTABLEID>(shape), x);
            ASSERT_GE(v, 0) << shape << " at " << x;
            ASSERT_LE(v, 32767) << shape << " at " << x;
        }
    // Down curves fall, up curves rise.
    EXPECT_GT(ZYLMixShape::GetCurveOutput(SHAPE_DWN_ONE_MIN_EQPWR_SQ, 1000), ZYLMixShape::GetCurveOutput(SHAPE_DWN_ONE_MIN_EQPWR_SQ, 30000));
    EXPECT_LT(ZYLMixShape::GetCurveOutput(SHAPE_UP_EQPWR_SQ, 1000), ZYLMixShape::GetCurveOutput(SHAPE_UP_EQPWR_SQ, 30000));
}

TEST(MixShape, AzimuthBlendTakesTheFirstCurveOnItsBoundary)
{
    const int inputs[2] = {8000, 20000};
    const int a = ZYLMixShape::GetCurveOutput(SHAPE_DWN_EQPWR, inputs[0]);
    const int b = ZYLMixShape::GetCurveOutput(SHAPE_DWN_LINEAR, inputs[1]);
    // Exact equality matters: a blend with weight 32767 would give a * 32767 >> 15, one less than
    // a.
    EXPECT_EQ(ZYLMixShape::GetAzimShapeOutput(SHAPE_DWN_EQPWR, SHAPE_DWN_LINEAR, inputs, 0), a);
    // The second curve's weight is twice the azimuth: 0x2000 gives 0x4000, leaving 32767 - 16384 =
    // 16383 for the first. Each product is shifted down on its own; adding before the shift could
    // differ by one.
    EXPECT_EQ(ZYLMixShape::GetAzimShapeOutput(SHAPE_DWN_EQPWR, SHAPE_DWN_LINEAR, inputs, 0x2000),
              (a * (32767 - 0x4000) >> 15) + (b * 0x4000 >> 15));
    // By the same formula the weights are now 1 and 32766: the first curve's share shifts away to
    // 0 and the second loses a fraction, hence the tolerance.
    EXPECT_NEAR(ZYLMixShape::GetAzimShapeOutput(SHAPE_DWN_EQPWR, SHAPE_DWN_LINEAR, inputs, 0x3FFF), b, 2);
}

}  // namespace
