// The time stretch driven call by call as the mixer's input stage drives
// it: pass-through at 1.0, the window and its lags, the ratio in use, the
// long-run length, silence, and the drain back to pass-through.
#include <cmath>
#include <list>
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/plugins/TimeStretch.h"

namespace {

using namespace audiotest;

// Builds a scripted source feeding a time stretch in one voice, then drives the stretch by hand:
// Call fills the mixer's sample buffer, runs PreProcess and Process on it and reads it back. The
// stretch keeps leftover input and output between calls, so a test carries the same `read`
// position from one Call to the next.
struct TimeStretchTest : MixingSystem {
    void SetUp() override
    {
        MixingSystem::SetUp();
        LayOutSampleBuffers();
    }
    TimeStretch* Make(uint8_t channels, float mode = 0.0f)
    {
        // The source gets this address as a constructor parameter, and emplace_back on a list
        // never moves the elements already there, so it stays valid when a test makes several
        // stretches.
        Script* script = &scripts.emplace_back();
        script->channels = channels;
        Param source = PointerParam(script);
        Param ctor[3];
        // A window of 9.0 at 32,000 Hz comes to 288 samples; a mode of 0.0 treats stereo channels
        // independently and 1.0 combines them.
        ctor[0].SetFloat(9.0f), ctor[1].SetFloat(mode), ctor[2].SetFloat(16.0f);
        Voice* v = MakeActiveVoice(system, 0, {Config(ScriptedSource::Desc(), channels, &source), Config(TimeStretch::GetPlugInDescRunTime(), channels, ctor)});
        return v ? static_cast<TimeStretch*>(v->GetPlugIn(1)) : nullptr;
    }
    // One call asking for 256 samples: the input it asked for comes from
    // `signal` at `*read`; returns the output.
    std::vector<float> Call(TimeStretch* t, const std::vector<float>& signal, size_t* read, int32_t* asked = nullptr)
    {
        const int32_t need = TimeStretch::PreProcess(t, mixer.get(), false, 256);
        if (asked) *asked = need;
        // The request may exceed a block at ratios below 1.0, but one call hands over at most 256
        // samples.
        const int32_t n = need < 256 ? need : 256;
        for (uint32_t c = 0; c < t->mNumChannels; ++c)
            for (int32_t i = 0; i < n; ++i) mixer->mpSampleBuffer[0]->LockChannel(c)[i] = signal[(*read + size_t(i)) % signal.size()];
        *read += size_t(n);
        // The count goes in as the input length and is read again after Process as the output
        // length, so the two may differ.
        mixer->mSrcNumSamples = n;
        TimeStretch::Process(t, mixer.get(), false);
        const float* o = mixer->mpSampleBuffer[0]->LockChannel(0);
        return std::vector<float>(o, o + mixer->mSrcNumSamples);
    }
    std::vector<float> Voiced(size_t n)
    {
        std::vector<float> s(n);
        // Two sines with periods of about 203 and 56 samples: the longer lies within the 144 to
        // 272 lags the search can return for a 288-sample window.
        for (size_t i = 0; i < n; ++i) s[i] = float(0.5 * std::sin(i * 0.031) + 0.25 * std::sin(i * 0.113));
        return s;
    }

    std::list<Script> scripts;
};

TEST_F(TimeStretchTest, AtOnePointZeroSamplesPassThroughAndTheOutputCountIsAskedFor)
{
    TimeStretch* t = Make(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mWindowSizeSamples, 288u);
    EXPECT_EQ(TimeStretch::CalcWindowSizeInSamples(9.0f, 32000.0f), 288u);
    const std::vector<float> signal = Voiced(4096);
    size_t read = 0;
    int32_t asked = 0;
    const std::vector<float> out = Call(t, signal, &read, &asked);
    EXPECT_EQ(asked, 256);
    ASSERT_EQ(out.size(), 256u);
    for (size_t i = 0; i < 256; ++i) ASSERT_EQ(out[i], signal[i]) << i;
}

TEST_F(TimeStretchTest, TheSearchStaysOnItsCoarseGridAndNeverAboveIt)
{
    // A period of 200 samples sits between two coarse lags; 272 is the last.
    for (double period : {200.0, 150.0, 275.0, 287.0}) {
        // Two windows of 288, so that a window shifted by a lag of up to 288 still ends inside the
        // data.
        std::vector<float> x(576);
        for (size_t i = 0; i < x.size(); ++i) x[i] = float(std::sin(2.0 * 3.141592653589793 * double(i) / period));
        const uint32_t lag = TimeStretch::FindCorrPeak(x.data(), 288, 16);
        EXPECT_GE(lag, 144u) << period;
        EXPECT_LE(lag, 272u) << period;
        // Period 200 lies between the grid lags 192 and 208, so coming within 2 of it takes a
        // finer search than the grid; 275 and 287 lie past the last lag and are held to the bounds
        // alone.
        if (period < 272.0) {
            EXPECT_NEAR(double(lag), period, 2.0) << period;
        }
    }
    // Silence: every correlation is 0 and nothing divides by zero.
    const std::vector<float> silent(576, 0.0f);
    EXPECT_EQ(TimeStretch::FindCorrPeak(silent.data(), 288, 16), 144u);
    EXPECT_EQ(TimeStretch::CalcNormdCorr(0.0f, 0.0f), 0.0f);
}

TEST_F(TimeStretchTest, StereoIndependentClampsTheRatioAndMonoKeepsIt)
{
    TimeStretch* stereo = Make(2);
    TimeStretch* mono = Make(1);
    TimeStretch* combined = Make(2, 1.0f);
    ASSERT_TRUE(stereo && mono && combined);
    for (TimeStretch* t : {stereo, mono, combined}) {
        t->mAttribute[TimeStretch::ATTRIBUTE_STRETCHRATIO].SetFloat(2.0f);
        TimeStretch::PreProcess(t, mixer.get(), false, 256);
    }
    EXPECT_EQ(stereo->mStretchRatio, 1.5f);
    EXPECT_EQ(mono->mStretchRatio, 2.0f);
    EXPECT_EQ(combined->mStretchRatio, 2.0f);
}

TEST_F(TimeStretchTest, OverALongRunTheOutputIsTheInputTimesTheRatio)
{
    // Within the 0.75 to 1.5 the stretch is tuned for; at 2.0 and 0.5 a step's
    // one lag (below W) cannot keep up.
    for (float ratio : {1.5f, 0.75f, 1.25f}) {
        TimeStretch* t = Make(1);
        ASSERT_NE(t, nullptr);
        t->mAttribute[TimeStretch::ATTRIBUTE_STRETCHRATIO].SetFloat(ratio);
        const std::vector<float> signal = Voiced(100000);
        size_t read = 0, written = 0;
        for (int call = 0; call < 400; ++call) {
            const std::vector<float> out = Call(t, signal, &read, nullptr);
            for (float v : out) ASSERT_FALSE(std::isnan(v));
            written += out.size();
        }
        // Samples still waiting in the stretch were read but not used, and finished output may not
        // have been handed out yet. Counting both leaves one window of slack: at 1.5, 60,000
        // consumed samples must give 90,000, give or take 288.
        const double consumed = double(read) - double(t->mInputBufferSamples);
        const double produced = double(written) + double(t->Channels()[0].outputSamplesBuffered);
        EXPECT_NEAR(produced, consumed * ratio, double(t->mWindowSizeSamples)) << ratio;
    }
}

TEST_F(TimeStretchTest, SilenceStretchesWithoutNaNs)
{
    TimeStretch* t = Make(1);
    t->mAttribute[TimeStretch::ATTRIBUTE_STRETCHRATIO].SetFloat(1.5f);
    const std::vector<float> silent(4096, 0.0f);
    size_t read = 0;
    for (int call = 0; call < 20; ++call)
        for (float v : Call(t, silent, &read)) ASSERT_EQ(v, 0.0f);
}

TEST_F(TimeStretchTest, BackAtOnePointZeroItDrainsWithAShortJoinThenPassesThrough)
{
    TimeStretch* t = Make(1);
    t->mAttribute[TimeStretch::ATTRIBUTE_STRETCHRATIO].SetFloat(1.5f);
    // At most 81 calls of 256 samples follow, 20,736 in all, so Call never wraps round and
    // `signal` can be indexed with `read` directly.
    const std::vector<float> signal = Voiced(200000);
    size_t read = 0;
    std::vector<float> out;
    for (int call = 0; call < 30; ++call) {
        const std::vector<float> o = Call(t, signal, &read);
        out.insert(out.end(), o.begin(), o.end());
    }
    t->mAttribute[TimeStretch::ATTRIBUTE_STRETCHRATIO].SetFloat(1.0f);
    int calls = 0;
    // The limit of 50 ends the loop if the state never returns; the drain itself may take 4 calls.
    while (t->mTSState != TimeStretch::TSSTATE_NOTSTRETCHING && calls < 50) {
        const std::vector<float> o = Call(t, signal, &read);
        out.insert(out.end(), o.begin(), o.end());
        ++calls;
    }
    ASSERT_EQ(t->mTSState, TimeStretch::TSSTATE_NOTSTRETCHING);
    EXPECT_LE(calls, 4);
    EXPECT_EQ(t->mInputBufferSamples, 0u);
    EXPECT_EQ(t->Channels()[0].outputSamplesBuffered, 0u);
    // From here the input passes unchanged, continuing where the output left off.
    int32_t asked = 0;
    const size_t at = read;
    const std::vector<float> o = Call(t, signal, &read, &asked);
    EXPECT_EQ(asked, 256);
    for (size_t i = 0; i < 256; ++i) ASSERT_EQ(o[i], signal[at + i]) << i;
    // The samples before it were the input's own, save at most a 16-sample join.
    size_t same = 0;
    while (same < out.size() && out[out.size() - 1 - same] == signal[at - 1 - same]) ++same;
    // Counted back from the last output sample, at least 240 must equal the input exactly: a block
    // of 256 less the 16 of the join.
    EXPECT_GE(same + 16, 256u);
}

TEST_F(TimeStretchTest, TheFlushJoinsAChannelsExtraOutputToTheInputInSixteenSamples)
{
    TimeStretch* t = Make(2);
    ASSERT_NE(t, nullptr);
    // Channel 0 holds 10 output samples, channel 1 holds 40; 100 input samples wait.
    for (uint32_t c = 0; c < 2; ++c) {
        TimeStretch::TSChanData& d = t->Channels()[c];
        d.outputBufferStart = 0;
        d.outputSamplesBuffered = c == 0 ? 10 : 40;
        // Ones for stretched output and zeros for input make each joined sample show the weight of
        // the old output.
        std::fill_n(d.pOutBuffer, d.outputSamplesBuffered, 1.0f);
        std::fill_n(d.pInBuffer, 100, 0.0f);
    }
    t->mInputBufferSamples = 100;
    t->mMinOutputSamplesAvailable = 10;
    t->FlushUnsynced();
    EXPECT_EQ(t->mTSState, TimeStretch::TSSTATE_FLUSHING_SYNCD);
    const TimeStretch::TSChanData& longer = t->Channels()[1];
    // The 10 samples both channels hold plus the 100 of input: the 30 extra samples add no length,
    // and the first 16 of them fade into the start of the input. At i = 8 the sample is 0.5.
    EXPECT_EQ(longer.outputSamplesBuffered, 110u);
    EXPECT_EQ(longer.pOutBuffer[9], 1.0f);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(longer.pOutBuffer[10 + i], 1.0f - float(i) / 16.0f) << i;
    EXPECT_EQ(longer.pOutBuffer[26], 0.0f);
    EXPECT_EQ(t->Channels()[0].pOutBuffer[10], 0.0f);  // nothing beyond: the input follows directly
}

}  // namespace
