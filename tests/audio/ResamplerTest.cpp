// The resamplers: the ratio limit, the source samples they pull, the
// unconverted block after a rate change, the anti-alias cutoff and a tone
// that keeps its frequency through two conversions.
#include "VoicePlugInTestSupport.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/ResampleHQ.h"

namespace {

using namespace audiotest;

// Drives a resampler's module callbacks by hand, one block at a time. Ask runs the pre-process and
// returns how many source samples are wanted; Run then writes a sine into the mixer's buffer, runs
// the process function and returns how many samples came out. Both work on one shared mixer, so an
// output rate set by a test stays until it sets another. The caller owns the phase, which keeps
// the tone unbroken from block to block.
struct ResamplerTest : VoicePlugInTest {
    // Pre-processes for `requested` outputs and answers what it asked for.
    int32_t Ask(PlugIn* r, int32_t requested)
    {
        // The pre-process leaves the pitch it used here, so the result of an earlier call must not
        // carry over into this one.
        mixer->mTotalPitch = 1.0f;
        return r->mpPlugInDescRunTime->pPlugInModule->pPreProcessFn(r, mixer.get(), false, requested);
    }
    // Feeds n source samples at `rate` and runs the block.
    int32_t Run(PlugIn* r, uint32_t n, float rate, double* phase, float hz = 1000.0f)
    {
        const double step = 2.0 * 3.14159265358979 * hz / rate;
        Fill(1, int32_t(n), [&](uint32_t, int32_t i) { return float(std::sin(*phase + step * i)); });
        *phase += step * n;
        mixer->mSrcSampleRate = rate;
        r->mpPlugInDescRunTime->pPlugInModule->pProcessFn(r, mixer.get(), false);
        return mixer->mSrcNumSamples;
    }
};

TEST_F(ResamplerTest, RatiosAboveFourClampAndPitchZeroHoldsTheSample)
{
    auto* r = Make<Resample>(1);
    Set(r, Resample::ATTRIBUTE_SETPITCH, 5.0f);
    Ask(r, 256);
    // In 16.16 fixed point 0x40000 is 4 times 65536, so the requested 5 was cut to 4.
    EXPECT_EQ(r->mIncr16_16, 0x40000u);
    EXPECT_FLOAT_EQ(mixer->mTotalPitch, 4.0f);

    // The source rate counts in the ratio: 32 kHz at pitch 1 on a 4 kHz mix.
    params.outputSampleRate = 4000.0f;
    // 32000 / 4000 is 8 at pitch 1, which the same limit cuts to 4.
    Set(r, Resample::ATTRIBUTE_SETPITCH, 1.0f);
    Ask(r, 256);
    EXPECT_FLOAT_EQ(r->mActualResampleRatio, 4.0f);
    EXPECT_FLOAT_EQ(mixer->mTotalPitch, 4.0f);

    params.outputSampleRate = 32000.0f;
    Set(r, Resample::ATTRIBUTE_SETPITCH, 0.0f);
    Ask(r, 256);
    EXPECT_EQ(r->GetOutputSamples(2, 2), 8192);
}

TEST_F(ResamplerTest, AtUnitRatioItPullsTheRequestedCountPlusTheHistoryItLacks)
{
    auto* r = Make<Resample>(1);
    double phase = 0.0;
    EXPECT_EQ(Ask(r, 256), 258);  // first block: two history samples more
    EXPECT_EQ(Run(r, 258, 32000.0f, &phase), 256);
    // Two of the 258 samples stay behind as history, which is why the next request is for 256 and
    // nothing more.
    EXPECT_EQ(r->mCurrentHistorySamples, 2);
    EXPECT_EQ(Ask(r, 256), 256);
    EXPECT_EQ(Run(r, 256, 32000.0f, &phase), 256);
    EXPECT_EQ(Ask(r, 100), 100);
}

TEST_F(ResamplerTest, ASourceRateChangeGivesOneUnconvertedBlockAtTheOutputRate)
{
    for (bool hq : {false, true}) {
        PlugIn* r = hq ? static_cast<PlugIn*>(Make<ResampleHQ>(1)) : Make<Resample>(1);
        double phase = 0.0;
        // This request still assumes the rate before the change; the 16000 Hz only shows when the
        // block is processed.
        Ask(r, 256);
        EXPECT_EQ(Run(r, 200, 16000.0f, &phase), 200) << hq;  // passed on as it came
        EXPECT_EQ(mixer->mSrcSampleRate, 32000.0f) << hq;
        // 16000 / 32000 halves the step, so 256 outputs take 128 source samples, and the
        // unconverted block left no history, which adds 2.
        EXPECT_EQ(Ask(r, 256), 130) << hq;  // from now on at half speed
    }
}

TEST_F(ResamplerTest, ConstructorValuesBindInDescriptorOrder)
{
    Param ctor[2] = {FloatArg(float(ResampleHQ::RESAMPLEFILTER_IIR2)),
                     FloatArg(float(ResampleHQ::RESAMPLEMETHOD_LINEAR_INTERPOLATION))};
    auto* filtered = Make<ResampleHQ>(1, ctor);
    EXPECT_EQ(filtered->mResampleLPF, float(ResampleHQ::RESAMPLEFILTER_IIR2));
    EXPECT_EQ(filtered->mResampleMethod, float(ResampleHQ::RESAMPLEMETHOD_LINEAR_INTERPOLATION));
    EXPECT_EQ(filtered->mTargetHistorySamples, 2);

    Param cubicCtor[2] = {FloatArg(0.0f), FloatArg(float(ResampleHQ::RESAMPLEMETHOD_CUBIC_INTERPOLATION))};
    auto* cubic = Make<ResampleHQ>(1, cubicCtor);
    EXPECT_EQ(cubic->mNumSamplesLookBehind, 1u);
    // One look-behind sample counts as history from the start, so a new cubic resampler lacks 3 of
    // its 4.
    EXPECT_EQ(cubic->mCurrentHistorySamples, 1);
    EXPECT_EQ(cubic->mTargetHistorySamples, 4);
}

TEST_F(ResamplerTest, TheFilterCutoffStaysBetweenItsFloorAndTheAliasLimit)
{
    Param ctor[2] = {FloatArg(1.0f), FloatArg(1.0f)};
    auto* r = Make<ResampleHQ>(1, ctor);
    double phase = 0.0;
    // Downsampling at pitch 2: the limit is 32000 / 4 / 1.5 at the source rate.
    Set(r, ResampleHQ::ATTRIBUTE_SETPITCH, 2.0f);
    Ask(r, 128);
    Run(r, 260, 32000.0f, &phase);
    // Pitch 2 moves 8000 Hz in the source up to the output's 16000 Hz Nyquist limit; 8000 / 1.5 is
    // 5333 Hz, or pi / 3 per sample.
    EXPECT_NEAR(r->mLastNormalizedFrequency, 2.0 * 3.14159265 * (32000.0 / 4.0 / 1.5) / 32000.0, 1e-5);
    // A cutoff of 0 Hz stops at pi / 1000.
    Set(r, ResampleHQ::ATTRIBUTE_SETLPFCUTOFFFREQUENCY, 0.0f);
    Ask(r, 128);
    Run(r, 256, 32000.0f, &phase);
    EXPECT_FLOAT_EQ(r->mLastNormalizedFrequency, ResampleHQ::kMinNormalizedFrequency);
    // Upsampling at pitch 0.5: half the source rate over 1.5, at the output rate.
    Set(r, ResampleHQ::ATTRIBUTE_SETLPFCUTOFFFREQUENCY, 96000.0f);
    Set(r, ResampleHQ::ATTRIBUTE_SETPITCH, 0.5f);
    Ask(r, 256);
    Run(r, 128, 32000.0f, &phase);
    // The 96000 Hz cutoff lies far above the limit, so the limit alone decides: 10667 Hz, or 2 pi
    // / 3 per sample.
    EXPECT_NEAR(r->mLastNormalizedFrequency, 2.0 * 3.14159265 * (16000.0 / 1.5) / 32000.0, 1e-5);
}

// Zero crossings upward per second of output.
double ToneFrequency(const std::vector<float>& s, double rate)
{
    int first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            // The first crossing only starts the span and is not counted, so 33 crossings over
            // 1024 samples at 32000 Hz are 32 periods, 1000 Hz. At least two crossings are needed,
            // as the span is the divisor.
            if (first < 0) first = int(i);
            else ++crossings;
            last = int(i);
        }
    return crossings * rate / double(last - first);
}

TEST_F(ResamplerTest, AToneKeepsItsFrequencyThroughDownAndUpConversion)
{
    for (float method : {0.0f, 1.0f}) {
        Param ctor[2] = {FloatArg(1.0f), FloatArg(method)};
        auto* down = Make<ResampleHQ>(1, ctor);
        auto* up = Make<ResampleHQ>(1, ctor);
        // Telling each resampler its source rate beforehand avoids the unconverted block that a
        // rate change would give.
        down->mPreviousSampleRate = 32000.0f;
        up->mPreviousSampleRate = 22050.0f;
        double phase = 0.0;
        std::vector<float> middle, out;
        for (int block = 0; block < 40; ++block) {
            params.outputSampleRate = 22050.0f;
            const int32_t need = Ask(down, 256);
            Run(down, uint32_t(need), 32000.0f, &phase);
            const std::vector<float> got = Channel(0, uint32_t(mixer->mSrcNumSamples));
            middle.insert(middle.end(), got.begin(), got.end());
        }
        size_t used = 0;
        // An upward block takes about 256 * 22050 / 32000, or 177 samples, plus history, so a
        // margin of 300 keeps the reads inside middle.
        while (middle.size() - used > 300) {
            params.outputSampleRate = 32000.0f;
            const int32_t need = Ask(up, 256);
            Fill(1, need, [&](uint32_t, int32_t i) { return middle[used + size_t(i)]; });
            used += size_t(need);
            mixer->mSrcSampleRate = 22050.0f;
            up->mpPlugInDescRunTime->pPlugInModule->pProcessFn(up, mixer.get(), false);
            const std::vector<float> got = Channel(0, uint32_t(mixer->mSrcNumSamples));
            out.insert(out.end(), got.begin(), got.end());
        }
        EXPECT_NEAR(ToneFrequency(middle, 22050.0), 1000.0, 2.0) << method;
        EXPECT_NEAR(ToneFrequency(out, 32000.0), 1000.0, 2.0) << method;
        ASSERT_GT(out.size(), 5000u);
        float peak = 0.0f;
        // The first 2000 samples are left out so that the filters' settling cannot count as the
        // peak.
        for (size_t i = 2000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
        EXPECT_NEAR(peak, 1.0f, 0.05f) << method;
    }
}

}  // namespace
