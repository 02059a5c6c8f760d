// The compressor and limiter with their kernel, the gain fader's schedule,
// the clipper, the frequency shifter and the pause plug-in.
#include "VoicePlugInTestSupport.h"
#include "audio/core/CompressorLimiter1.h"
#include "audio/plugins/Compressor1.h"
#include "audio/plugins/Pause.h"
#include "audio/plugins/SimpleEffects.h"

namespace {

using namespace audiotest;

using DynamicsTest = VoicePlugInTest;

// The kernel is driven directly here: first its gain smoothing alone, then whole blocks through
// Process with shared gain and with a side chain.
TEST_F(DynamicsTest, KernelAttackFollowsItsTimeAndGroupsShareTheReduction)
{
    CompressorLimiter1 k;
    k.Configure(0.1f, 0.095f, -0.5f, 100, 1000, false);
    float gains[256];
    std::fill(gains, gains + 256, 0.5f);
    // With exp(-2.2 / N) per sample, the distance to the target shrinks to exp(-2.2), about 0.11,
    // after N samples. From gain 1 towards 0.5, sample 99 is the 100th step and reads about 0.555.
    const float a = std::exp(-2.2f / 100.0f), r = std::exp(-2.2f / 1000.0f);
    k.FilterAttackRelease(gains, -a, 1.0f - a, -r, 1.0f - r, 0);
    EXPECT_NEAR(gains[99], 0.5f + 0.5f * std::exp(-2.2f), 1e-3f);

    // Grouped: a loud channel 0 lowers a quiet channel 1 by the same gain.
    CompressorLimiter1 group;
    // 10 samples instead of 100 and 1000 let the gain settle long before sample 255, the one that
    // is read.
    group.Configure(0.1f, 0.095f, -0.5f, 10, 10, true);
    Fill(2, 256, [](uint32_t c, int32_t) { return c == 0 ? 0.9f : 0.05f; });
    group.Process(mixer.get(), 2, nullptr, system);
    EXPECT_LT(In(0)[255] / 0.9f, 0.9f);
    // Dividing each output by its input gives the gain, which must be the same for both channels.
    EXPECT_FLOAT_EQ(In(0)[255] / 0.9f, In(1)[255] / 0.05f);

    // A side chain keys the gain and is cleared after use.
    CompressorLimiter1 keyed;
    keyed.Configure(0.1f, 0.095f, -0.5f, 10, 10, false);
    std::vector<float> side(256, 0.9f);
    Fill(1, 256, [](uint32_t, int32_t) { return 0.05f; });
    // The signal itself stays at 0.05, so a drop of more than a tenth can only come from the 0.9
    // in the side chain.
    keyed.Process(mixer.get(), 1, side.data(), system);
    EXPECT_LT(In(0)[255], 0.05f * 0.9f);
    EXPECT_EQ(side, std::vector<float>(256, 0.0f));
}

TEST_F(DynamicsTest, NoOpSettingsLeaveTheSignalAndASideChainKeysTheCompressor)
{
    struct Case {
        float threshold, ratio;
    };
    auto* c = Make<Compressor1>(1);
    Set(c, Compressor1::ATTRIBUTE_SETATTACKTIME, 0.001f);
    // Either setting alone must switch the compressor out: a threshold of 20 with a real ratio, or
    // a ratio of 1 with a very low threshold. The samples are compared exactly, so even a gain of
    // nearly 1 would fail.
    for (const Case& k : {Case{20.0f, 4.0f}, Case{-40.0f, 1.0f}}) {
        Set(c, Compressor1::ATTRIBUTE_SETTHRESHOLD, k.threshold);
        Set(c, Compressor1::ATTRIBUTE_SETRATIO, k.ratio);
        Fill(1, 256, [](uint32_t, int32_t i) { return i % 2 ? 0.9f : -0.9f; });
        Compressor1::Process(c, mixer.get(), false);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(In(0)[i], i % 2 ? 0.9f : -0.9f) << k.threshold << " " << k.ratio;
    }
    // The limiter's only no-op is its threshold at 20 dB.
    auto* l = Make<Limiter1>(1);
    for (float threshold : {20.0f, -20.0f}) {
        Set(l, Limiter1::ATTRIBUTE_SETTHRESHOLD, threshold);
        Fill(1, 256, [](uint32_t, int32_t i) { return i % 2 ? 0.9f : -0.9f; });
        Limiter1::Process(l, mixer.get(), false);
        // Comparing two truth values tests both directions: unchanged at 20 dB, and changed at -20
        // dB.
        EXPECT_EQ(std::fabs(In(0)[255]) == 0.9f, threshold == 20.0f) << threshold;
    }
    Set(c, Compressor1::ATTRIBUTE_SETTHRESHOLD, -20.0f);
    Set(c, Compressor1::ATTRIBUTE_SETRATIO, 4.0f);
    Fill(1, 256, [](uint32_t, int32_t i) { return i % 2 ? 0.9f : -0.9f; });
    Compressor1::Process(c, mixer.get(), false);
    // -20 dB is 0.1, and 0.9 lies about 19 dB above it. At 4:1 some 4.8 dB of that remain, a level
    // near 0.17, so 0.5 leaves ample room.
    EXPECT_LT(std::fabs(In(0)[255]), 0.5f);
    EXPECT_EQ(c->mState, STATE_ON);

    // The connector answers at once; with a sender connected its buffer keys.
    Param answer[1];
    // No lock or command run is needed, since the pointer is in the answer when Event1 returns.
    c->Event1(Compressor1::EVENT_GETSUBMIXCONNECTOR, answer);
    auto* connector = static_cast<SubMixConnector*>(answer[0].mSafePointer.value);
    ASSERT_EQ(connector, &c->mSubMixConnector);
    SubMixConnectorLocal sender;
    sender.Connect(nullptr, connector);
    std::fill(connector->mpSubMixBuffer, connector->mpSubMixBuffer + 256, 0.9f);
    Fill(1, 256, [](uint32_t, int32_t) { return 0.01f; });
    Compressor1::Process(c, mixer.get(), false);
    // 0.01 is -40 dB, below the threshold of -20 dB, so the signal alone would not be reduced. The
    // halving shows that the connector's buffer is the key.
    EXPECT_LT(In(0)[255], 0.01f * 0.5f);
    EXPECT_EQ(connector->mpSubMixBuffer[10], 0.0f);
    // The sender is a local, so it is unhooked before it goes out of scope while the compressor
    // lives on.
    sender.Disconnect(nullptr);
}

TEST_F(DynamicsTest, FadesJumpStartLateOrAreDroppedByTheirSchedule)
{
    auto* f = Make<GainFader>(1);
    auto fade = [&](double start, float seconds, float end) {
        // The start time travels as a double and the other values as floats, hence the empty first
        // parameter that is filled in separately.
        Param p[4] = {{}, FloatArg(seconds), FloatArg(end), FloatArg(0.0f)};
        p[0].mDouble = start;
        system->Lock();
        f->Event1(GainFader::EVENT_STARTFADE, p);
        system->Unlock();
        system->ExecuteCommands();
    };
    // The mix clock is set by hand, so a block can lie anywhere relative to a fade. The input is
    // all ones, which makes every output sample the gain itself.
    auto block = [&](double now) {
        mixer->mCurrentMixTime = now;
        Fill(1, 256, [](uint32_t, int32_t) { return 1.0f; });
        GainFader::Process(f, mixer.get(), false);
    };
    // The -3 is a marker: had the fader worked out a gain vector in this spare buffer, it would be
    // overwritten.
    float* spare = mixer->mpSampleBuffer[2]->LockChannel(0);
    spare[0] = -3.0f;
    block(0.0);  // resting at 1: nothing done, not even the gain vector
    EXPECT_EQ(spare[0], -3.0f);
    EXPECT_EQ(f->mpAttribute[GainFader::ATTRIBUTE_GETCURRENTGAIN].mSafeFloat.value, 1.0f);

    fade(0.0, 0.0f, 0.25f);  // 0 s now: jumps
    block(0.0);
    EXPECT_EQ(In(0)[0], 0.25f);

    // 1.0 + 0.1 is well before 2.0. The dropped fade does not even apply its end level of 1, and
    // the gain stays at 0.25.
    fade(1.0, 0.1f, 1.0f);  // ended 0.9 s ago: dropped
    block(2.0);
    EXPECT_EQ(f->mFadeState, GainFader::FADESTATE_IDLE);
    EXPECT_EQ(In(0)[200], 0.25f);

    fade(1.0, 1.0f, 1.0f);  // began 0.5 s ago: starts from its beginning now
    block(1.5);
    EXPECT_EQ(f->mFadeState, GainFader::FADESTATE_FADING);
    // Joined halfway, a straight fade from 0.25 to 1 would begin near 0.625; starting at 0.25
    // shows that it runs its full length from now.
    EXPECT_NEAR(In(0)[0], 0.25f, 1e-3f);
    EXPECT_GT(In(0)[255], In(0)[0]);

    fade(10.0 + 100.0 / 32000.0, 0.5f, 0.0f);  // starts 100 samples into the block
    block(10.0);
    // Samples 0 to 99 lie before the start and keep one level; the fall may only show after them.
    EXPECT_EQ(In(0)[99], In(0)[0]);
    EXPECT_LT(In(0)[255], In(0)[99]);
}

TEST_F(DynamicsTest, ClipperAndFrequencyShifter)
{
    auto* clip = Make<DistortionClip>(1);
    double phase = 0.0;
    Set(clip, DistortionClip::ATTRIBUTE_SETCLIPLEVEL, 0.5f);
    // At 32 kHz a 440 Hz period is about 73 samples, so the block holds full peaks of both signs
    // for the clipper to cut.
    Sine(1, 1.0f, 440.0f, &phase);
    DistortionClip::Process(clip, mixer.get(), false);
    EXPECT_EQ(*std::max_element(In(0), In(0) + 256), 0.5f);
    EXPECT_EQ(*std::min_element(In(0), In(0) + 256), -0.5f);
    Set(clip, DistortionClip::ATTRIBUTE_SETCLIPLEVEL, 100.0f);
    SampleBuffer* before = mixer->mpSampleBuffer[0];
    DistortionClip::Process(clip, mixer.get(), false);
    // The unchanged pointer shows that no other buffer was put in slot 0 when the level is out of
    // reach.
    EXPECT_EQ(mixer->mpSampleBuffer[0], before);

    // 0 Hz: the tone comes back at its level, phase-shifted; the shifter's
    // all-pass chains need a few blocks to settle.
    Param noFir = FloatArg(0.0f);
    auto* shift = Make<FrequencyShiftSsb>(1, &noFir);
    double energyIn = 0.0, energyOut = 0.0, differ = 0.0;
    phase = 0.0;
    for (int b = 0; b < 20; ++b) {
        // The phase carries over from block to block, so the tone has no jumps that would disturb
        // the all-pass chains again.
        Sine(1, 1.0f, 1000.0f, &phase);
        // Copied first, because Process replaces what channel 0 holds.
        const std::vector<float> in = Channel(0);
        FrequencyShiftSsb::Process(shift, mixer.get(), false);
        if (b < 10) continue;
        for (int i = 0; i < 256; ++i) {
            energyIn += in[i] * in[i];
            energyOut += In(0)[i] * In(0)[i];
            differ += std::fabs(in[i] - In(0)[i]);
        }
    }
    EXPECT_NEAR(energyOut / energyIn, 1.0, 0.05);
    // Equal energy alone would also fit an untouched signal. Over the 2560 measured samples this
    // asks for a mean difference above 0.039, which a plain copy fails.
    EXPECT_GT(differ, 100.0);
}

TEST_F(DynamicsTest, PausingTwiceQuicklyPausesTheVoiceInTwoTicks)
{
    Script script;
    script.frames.assign(4, 256);
    Param s = PointerParam(&script);
    Voice* voice = MakeActiveVoice(system, 1, {Config(ScriptedSource::Desc(), 1, &s), Config(Pause::GetPlugInDescRunTime(), 1)});
    ASSERT_NE(voice, nullptr);
    auto* pause = static_cast<Pause*>(voice->GetPlugIn(1));
    auto tick = [&] { system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFORECOMMANDS); };
    tick();  // at rest: the timer goes to sleep
    EXPECT_EQ(voice->mPauseState, PAUSESTATE_RUNNING);
    // Both in one batch of commands; the batch runs the sleeping timer first.
    system->Lock();
    pause->SetAttribute(Pause::ATTRIBUTE_SETPAUSECONTROL, 1.0f);
    pause->SetAttribute(Pause::ATTRIBUTE_SETPAUSECONTROL, 1.0f);
    system->Unlock();
    system->ExecuteCommands();
    // The timer ran before the two attribute changes took effect, so the voice has not been asked
    // to pause yet. The next tick requests it, and the one after finds it paused.
    EXPECT_EQ(voice->mPauseState, PAUSESTATE_RUNNING);
    tick();
    EXPECT_EQ(voice->mPauseState, PAUSESTATE_PAUSEREQUESTED);
    tick();
    EXPECT_EQ(voice->mPauseState, PAUSESTATE_PAUSED);
    // One more tick shows that the second request neither resumes the voice nor starts another
    // pause.
    tick();
    EXPECT_EQ(voice->mPauseState, PAUSESTATE_PAUSED);
}

}  // namespace
