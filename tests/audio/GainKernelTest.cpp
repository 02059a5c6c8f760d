// Gain, conversion, fade and re-channel kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/core/ChannelFold.h"
#include "audio/core/GainKernels.h"

namespace {

using namespace qv::audio::core;

// Runs the sample kernels on 16-byte aligned blocks and compares the results with values worked
// out by hand, or with the same kernel run on memory one float off that boundary. The channel
// folds work on planar buses whose channels hold distinct constants, so an output sample shows
// which sources went into it. Each test builds its own buffers, and nothing is carried from one to
// the next.
struct alignas(16) Block {
    float s[256];
};

TEST(GainKernels, ARampFromZeroReachesUnityAtSixtyFourAndStaysThere)
{
    Block src, dst, mix;
    for (float& v : src.s) v = 2.0f;
    for (float& v : mix.s) v = 1.0f;
    // The gain at sample i is i / 64 until it reaches 1: sample 63 gives 2 * 63 / 64 = 1.96875 and
    // sample 64 gives 2. These values are exact in a float, so no tolerance is needed.
    CopyWithGainRamp(dst.s, src.s, 0.0f, 1.0f / 64, 256);
    MixWithGainRamp(mix.s, src.s, 0.0f, 1.0f / 64, 256);
    EXPECT_EQ(dst.s[0], 0.0f);
    EXPECT_EQ(dst.s[63], 2.0f * 63 / 64);
    for (int i = 64; i < 256; ++i) ASSERT_EQ(dst.s[i], 2.0f) << i;
    EXPECT_EQ(mix.s[63], 1.0f + 2.0f * 63 / 64);
    EXPECT_EQ(mix.s[255], 3.0f);
    CopyWithGainRamp(dst.s, src.s, 0.5f, 0.0f, 256);  // no step: a plain scaled copy
    EXPECT_EQ(dst.s[0], 1.0f);
}

TEST(GainKernels, TheUnrolledFormsComputeWhatThePlainFormsCompute)
{
    Block a, b, c, d;
    // b and c start out equal: b is mixed into in place, while c keeps the starting contents for
    // the plain run.
    for (int i = 0; i < 256; ++i) a.s[i] = std::sin(i * 0.37f) * 1.3f, b.s[i] = c.s[i] = std::cos(i * 0.11f);
    std::vector<float> plainCopy(257), plainMix(257);
    // One float in: no 16-byte boundary, so the plain loops run.
    std::vector<float> off(257);
    std::memcpy(off.data() + 1, a.s, sizeof(a.s));
    CopyWithGain(d.s, a.s, 0.3f, 256);
    CopyWithGain(plainCopy.data() + 1, off.data() + 1, 0.3f, 256);
    MixWithGain(b.s, a.s, 0.7f, 256);
    // A mix reads its destination, so the plain run must begin from the same contents that b had.
    std::memcpy(plainMix.data() + 1, c.s, sizeof(c.s));
    MixWithGain(plainMix.data() + 1, off.data() + 1, 0.7f, 256);
    // Comparing bytes demands the same rounding from both forms, not merely close results.
    EXPECT_EQ(std::memcmp(d.s, plainCopy.data() + 1, sizeof(d.s)), 0);
    EXPECT_EQ(std::memcmp(b.s, plainMix.data() + 1, sizeof(b.s)), 0);
    // Scaling works in place, so it has to come after the copies and mixes that read the unscaled
    // samples.
    ScaleSamples(a.s, 0.25f, 256);
    ScaleSamples(off.data() + 1, 0.25f, 256);
    EXPECT_EQ(std::memcmp(a.s, off.data() + 1, sizeof(a.s)), 0);
    ScaleSamples(a.s, 0.0f, 0);  // nothing
    // Sample 1 is looked at because sample 0 is sin(0) and would be zero in either case.
    EXPECT_NE(a.s[1], 0.0f);
}

TEST(GainKernels, ConversionTo16BitsSaturatesInEveryFormAndAlignment)
{
    // The scale is 32767 and the fraction is dropped towards zero: 0.5 gives 16383.5 and so 16383,
    // and -0.5 gives -16383. Hence -1 ends at -32767, and -32768 is reached only beyond it or from
    // a NaN.
    struct Case {
        float in;
        int16_t out;
    } cases[] = {{1.5f, 32767},   {1.0f, 32767},   {-1.0f, -32767}, {-1.5f, -32768}, {0.5f, 16383},
                 {-0.5f, -16383}, {1e30f, 32767},  {-1e30f, -32768}, {NAN, -32768},  {0.0f, 0}};
    const size_t n = sizeof(cases) / sizeof(cases[0]);
    // The ten cases are padded with zeros to 16 samples, a count the aligned form takes; only the
    // first ten are checked.
    alignas(16) float in[16] = {};
    for (size_t i = 0; i < n; ++i) in[i] = cases[i].in;
    alignas(16) int16_t aligned16[16], plain16[16];
    alignas(16) int32_t aligned32[16], plain32[16];
    FloatsTo16Aligned(aligned16, in, 16);
    FloatsTo16Plain(plain16, in, 16);
    FloatsTo16Aligned(aligned32, in, 16);
    FloatsTo16Plain(plain32, in, 16);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].in);
        EXPECT_EQ(aligned16[i], cases[i].out);
        EXPECT_EQ(plain16[i], cases[i].out);
        EXPECT_EQ(aligned32[i], cases[i].out);
        EXPECT_EQ(plain32[i], cases[i].out);
    }
    int16_t odd[3];
    FloatsTo16(odd, in, 3);  // a count the fast form cannot take
    EXPECT_EQ(odd[0], 32767);
}

TEST(GainKernels, FadeCurvesHoldTheirEndsOutsideTheFade)
{
    float out[7];
    // Output k stands at fade position k - 1. Positions -1 and 0 hold the start value, position 1
    // gives 1 / 4 = 0.25, and positions 4 and 5 hold the end value.
    GainVectorLinearAmplitude(out, 7, 0.0f, 1.0f, -1, 4);
    EXPECT_EQ(std::vector<float>(out, out + 7), (std::vector<float>{0, 0, 0.25f, 0.5f, 0.75f, 1, 1}));
    GainVectorLinearPower(out, 7, 0.0f, 1.0f, -1, 4);
    EXPECT_FLOAT_EQ(out[2], 0.5f);  // sqrt(1) / sqrt(4)
    GainVectorLinearPower(out, 7, 1.0f, 0.0f, -1, 4);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    EXPECT_FLOAT_EQ(out[4], 0.5f);  // 0 + 1 * sqrt(4 - 3) / sqrt(4)
    GainVectorSine(out, 7, 0.0f, 2.0f, -1, 4);
    // Output 3 is position 2 of 4, half of the quarter sine: 2 * sin(pi / 4), about 1.414.
    EXPECT_FLOAT_EQ(out[3], 2.0f * std::sin(3.14159265f / 4));
    EXPECT_EQ(out[6], 2.0f);
}

TEST(GainKernels, LinearInterpolationStepsInSixteenSixteen)
{
    const float in[] = {0, 10, 20, 30, 40, 50};
    float out[4];
    uint32_t index = 0, fraction = 0x8000u << 16;  // half way
    // A step of 0x10000 is one whole input sample, while the running fraction sits in the upper 16
    // bits. Starting at 0.5, the outputs are 5, 15, 25 and 35, and the position ends at 4.5.
    LinearInterpolate(4, in, out, &index, &fraction, 0x10000);
    EXPECT_NEAR(out[0], 5.0f, 1e-3f);
    EXPECT_NEAR(out[3], 35.0f, 1e-3f);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(fraction, 0x8000u << 16);
    // Half a step from 4.5 carries the fraction over into the index, giving exactly 5.
    LinearInterpolate(1, in, out, &index, &fraction, 0x8000);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(fraction, 0u);
}

// Eight planar channels of 16 samples, channel c holding c + 1.
struct Bus {
    alignas(16) float s[8][16];
    float* p[8];
    Bus(bool filled = true)
    {
        for (int c = 0; c < 8; ++c) {
            for (float& v : s[c]) v = filled ? c + 1.0f : -99.0f;
            // The pointers lead into this object's own samples, so a copied Bus would still point
            // at the one it was copied from.
            p[c] = s[c];
        }
    }
};

TEST(ChannelFold, SixToTwoSendsTheCentreToBothSidesAndDropsTheLowFrequencies)
{
    Bus src, dst(false);
    // The sources are left 1, centre 2, right 3, left surround 4, right surround 5 and low
    // frequencies 6. Left becomes 1.414 + 1 + 4 = 6.414; a 6 leaking in would be plain to see.
    ReChannelGainWrite(dst.p, src.p, 1.0f, 2, 6, 16);
    // left = 0.707 C + L + LS, right = 0.707 C + R + RS; channel 5 nowhere.
    EXPECT_FLOAT_EQ(dst.s[0][0], 0.707f * 2 + 1 + 4);
    EXPECT_FLOAT_EQ(dst.s[1][0], 0.707f * 2 + 3 + 5);
    EXPECT_FLOAT_EQ(dst.s[1][15], 0.707f * 2 + 3 + 5);
}

TEST(ChannelFold, CountsWithoutATableCopyTheCommonChannelsAndZeroTheRest)
{
    struct Case {
        uint32_t sources, destinations;
        std::vector<float> expect;  // first sample of each destination
    } cases[] = {
        {3, 2, {1, 2}},
        {2, 3, {1, 2, 0}},
        {1, 6, {0, 1, 0, 0, 0, 0}},  // a table: mono to the centre
        {4, 2, {1 + 3, 2 + 4}},
        {2, 1, {1 + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sources << " > " << c.destinations);
        Bus src, dst(false);
        // The destination count goes before the source count, the reverse of the order in the
        // table.
        ReChannelGainWrite(dst.p, src.p, 1.0f, c.destinations, c.sources, 16);
        for (uint32_t d = 0; d < c.destinations; ++d) EXPECT_FLOAT_EQ(dst.s[d][0], c.expect[d]) << d;
        EXPECT_EQ(dst.s[c.destinations][0], -99.0f);  // nothing past the destinations
    }
}

TEST(ChannelFold, MixingAddsEveryMapAndRampsFromTheOldGain)
{
    Bus src, dst;
    ReChannelGainMix(dst.p, src.p, 2.0f, 2, 1, 16);  // mono to both sides at 0.707
    EXPECT_FLOAT_EQ(dst.s[0][0], 1 + 2 * 0.707f);
    EXPECT_FLOAT_EQ(dst.s[1][0], 2 + 2 * 0.707f);
    Bus unsupported, before;
    ReChannelGainMix(unsupported.p, src.p, 1.0f, 3, 2, 16);
    // Unlike the write, which copies the common channels, a mix from two to three channels leaves
    // the destination as it was.
    EXPECT_EQ(std::memcmp(unsupported.s, before.s, sizeof(before.s)), 0);

    alignas(16) float one[128], out[128] = {};
    for (float& v : one) v = 1.0f;
    const float* in[1] = {one};
    float* o[1] = {out};
    // The new gain comes before the old one. The ramp climbs by 1 / 64 per sample, so sample 32
    // has 0.5 and sample 100 has long reached 1.
    ReChannelGainMixRamp(o, in, 1.0f, 0.0f, 1, 1, 128);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[32], 0.5f);
    EXPECT_EQ(out[100], 1.0f);
}

}  // namespace
