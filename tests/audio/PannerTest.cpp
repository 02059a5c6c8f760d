// The 2-D panner's normalisation, ramps and fresh starts, and the matrix
// panner's speaker order.
#include "VoicePlugInTestSupport.h"
#include "audio/plugins/MatrixPanner.h"
#include "audio/plugins/Pan2D1.h"

namespace {

using namespace audiotest;

using PannerTest = VoicePlugInTest;

TEST_F(PannerTest, NormalisationLeavesTheLfeInputOut)
{
    struct Case {
        uint8_t inputs;
        float mode, factor;
    };
    const Case cases[] = {
        {1, Pan2D1::NORMALIZATIONMODE_SQRT_NUM_INPUT_CHANNELS, 1.0f},
        {6, Pan2D1::NORMALIZATIONMODE_SQRT_NUM_INPUT_CHANNELS, 1.0f / std::sqrt(5.0f)},
        {4, Pan2D1::NORMALIZATIONMODE_NUM_INPUT_CHANNELS, 0.25f},
        {8, Pan2D1::NORMALIZATIONMODE_UNIT, 1.0f},
    };
    for (const Case& c : cases) {
        Param ctor[4] = {FloatArg(30.0f), FloatArg(110.0f), FloatArg(c.mode), FloatArg(150.0f)};
        auto* p = Make<Pan2D1>(6, ctor, c.inputs);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->mNormalizationFactor, c.factor) << int(c.inputs);
    }
}

TEST_F(PannerTest, AChangedLevelRampsWhileANewVoiceStartsAtItsLevels)
{
    auto* p = Make<Pan2D1>(6, nullptr, 6);
    auto ones = [](uint32_t, int32_t) { return 1.0f; };
    Fill(6, 256, ones);
    Pan2D1::Process(p, mixer.get(), true);  // a new voice: exact levels, no ramp
    const float lfe = p->mLevel[5][5];
    ASSERT_GT(lfe, 0.0f);
    EXPECT_FLOAT_EQ(In(5)[0], lfe);
    EXPECT_FLOAT_EQ(In(5)[255], lfe);

    // Only the LFE pass-through level changes: recomputed and ramped.
    Set(p, Pan2D1::ATTRIBUTE_SETLFEPASSTHROUGHLEVEL, 0.5f);
    Fill(6, 256, ones);
    Pan2D1::Process(p, mixer.get(), false);
    const float now = p->mLevel[5][5];
    EXPECT_NEAR(now, 0.5f * lfe, 1e-6f);
    EXPECT_FLOAT_EQ(In(5)[0], lfe);
    EXPECT_NEAR(In(5)[32], lfe + (now - lfe) * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(In(5)[200], now);

    Fill(6, 256, ones);  // nothing changed: steady levels
    Pan2D1::Process(p, mixer.get(), false);
    EXPECT_FLOAT_EQ(In(5)[0], now);

    // A level set before a voice's first block is taken at once too.
    Set(p, Pan2D1::ATTRIBUTE_SETLFEPASSTHROUGHLEVEL, 1.0f);
    Fill(6, 256, ones);
    Pan2D1::Process(p, mixer.get(), true);
    EXPECT_FLOAT_EQ(In(5)[0], lfe);
    EXPECT_FLOAT_EQ(In(5)[255], lfe);
}

TEST_F(PannerTest, MatrixPannerFollowsTheSpeakerOrderOfItsOutputCount)
{
    auto* p = Make<MatrixPanner>(8, nullptr, 1);
    const float gains[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    for (int a = 0; a < MatrixPanner::NUM_ATTRIBUTES; ++a) Set(p, a, gains[a]);
    Fill(1, 256, [](uint32_t, int32_t) { return 2.0f; });
    MatrixPanner::Process(p, mixer.get(), true);
    // Front left, centre, front right, rear left, rear right, side left, side right, LFE.
    const int order[8] = {MatrixPanner::ATTRIBUTE_SETGAIN_FRONTLEFT,   MatrixPanner::ATTRIBUTE_SETGAIN_CENTER,
                          MatrixPanner::ATTRIBUTE_SETGAIN_FRONTRIGHT,  MatrixPanner::ATTRIBUTE_SETGAIN_REARLEFT,
                          MatrixPanner::ATTRIBUTE_SETGAIN_REARRIGHT,   MatrixPanner::ATTRIBUTE_SETGAIN_FARREARLEFT,
                          MatrixPanner::ATTRIBUTE_SETGAIN_FARREARRIGHT, MatrixPanner::ATTRIBUTE_SETGAIN_LFE};
    for (uint32_t c = 0; c < 8; ++c) EXPECT_FLOAT_EQ(In(c)[0], 2.0f * gains[order[c]]) << c;

    // Without the discontinuity a new gain ramps from the last one.
    Set(p, MatrixPanner::ATTRIBUTE_SETGAIN_LFE, 0.0f);
    Fill(1, 256, [](uint32_t, int32_t) { return 2.0f; });
    MatrixPanner::Process(p, mixer.get(), false);
    EXPECT_FLOAT_EQ(In(7)[0], 2.0f * 0.6f);
    EXPECT_FLOAT_EQ(In(7)[100], 0.0f);
}

}  // namespace
