// The level meter's window and speaker map, the sine source's start and
// step, and the capture tap's 16-bit frames.
#include <cmath>
#include <list>
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/plugins/SampleCapture.h"
#include "audio/plugins/SinePlayer.h"
#include "audio/plugins/VuMeter.h"

namespace {

using namespace audiotest;

Param MeterFloat(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

// Drives plug-ins by hand: a test fills the mixer's first sample buffer, calls a plug-in's static
// Process on it and reads the result back. At 32000 Hz a block of 256 samples lasts 8 ms, which
// the timings in the tests build on.
struct MeterSineTest : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->SetSampleRate(32000.0f);
        mixer = std::make_unique<Mixer>(system);
        ASSERT_TRUE(mixer->IsValid());
        // An empty block lays out the mixer's sample buffers.
        mixer->Execute(&params);
        // Set again after the Execute, because the tests call Process outside any Execute of the
        // mixer.
        mixer->mpMixerExecuteParams = &params;
    }
    void TearDown() override
    {
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        // The mixer was built on the system, so it goes after the voices and before the system is
        // torn down.
        mixer.reset();
        AudioSystem::TearDown();
    }
    // Builds a voice of two plug-ins, a scripted source and then the meter, which is why the meter
    // is fetched at index 1. Null when no voice could be made, so callers assert on it first.
    VuMeter* MakeMeter(float efficiency, uint8_t channels)
    {
        // The source is handed this address. A list leaves its elements in place as it grows, so a
        // second meter does not invalidate the first one's script.
        Script* script = &scripts.emplace_back();
        script->channels = channels;
        Param source = PointerParam(script);
        Param ctor[2] = {MeterFloat(efficiency), MeterFloat(30.0f)};
        Voice* v = MakeActiveVoice(system, 0, {Config(ScriptedSource::Desc(), channels, &source), Config(VuMeter::GetPlugInDescRunTime(), channels, ctor)});
        return v ? static_cast<VuMeter*>(v->GetPlugIn(1)) : nullptr;
    }
    // A full-scale square wave on channel c (others silent), one block.
    void Square(VuMeter* m, uint32_t channels, uint32_t loud)
    {
        for (uint32_t c = 0; c < channels; ++c)
            for (uint32_t i = 0; i < 256; ++i) mixer->mpSampleBuffer[0]->LockChannel(c)[i] = c == loud ? (i & 1 ? -1.0f : 1.0f) : 0.0f;
        VuMeter::Process(m, mixer.get(), false);
    }
    float Out(VuMeter* m, int i) const { return m->mAttribute[i].mSafeFloat.value; }

    MixerExecuteParams params{1.0, nullptr, 32000.0f, 8, 0, 0};
    std::unique_ptr<Mixer> mixer;
    std::list<Script> scripts;
};

TEST_F(MeterSineTest, TheMeterAnalysesEveryNthBlockAndReadsASquareAsFullScale)
{
    VuMeter* every4 = MakeMeter(4.0f, 1);
    VuMeter* never = MakeMeter(100.0f, 1);
    ASSERT_TRUE(every4 && never);
    // 30 ms are 960 samples, or 3.75 blocks of 256, rounded up to 4.
    EXPECT_EQ(every4->mHistorySize, 4u);  // 30 ms at 32000 Hz
    // Block b carries the level b / 16: the peak shows the last analysed block.
    for (int block = 1; block <= 12; ++block) {
        // Both meters look at the same buffer, so it is refilled before each of them.
        for (VuMeter* m : {every4, never}) {
            std::fill_n(mixer->mpSampleBuffer[0]->LockChannel(0), 256, float(block) / 16.0f);
            VuMeter::Process(m, mixer.get(), false);
        }
        // The integer division rounds down to the last multiple of 4: block 7 still shows block
        // 4's 0.25, and blocks 1 to 3 show 0.
        EXPECT_EQ(Out(every4, VuMeter::ATTRIBUTE_GETPEAK_CENTER), float(block / 4 * 4) / 16.0f) << block;
        EXPECT_EQ(Out(never, VuMeter::ATTRIBUTE_GETPEAK_CENTER), 0.0f) << block;
    }
    // Four analysed blocks fill the window: RMS 1.0 exactly.
    for (int block = 13; block <= 28; ++block) Square(every4, 1, 0);
    // Blocks 16, 20, 24 and 28 are the analysed ones. Every sample of the square is 1 or -1, so
    // its square is 1 and the mean stays 1.
    EXPECT_FLOAT_EQ(Out(every4, VuMeter::ATTRIBUTE_GETRMS_CENTER), 1.0f);
    EXPECT_EQ(Out(every4, VuMeter::ATTRIBUTE_GETPEAK_CENTER), 1.0f);
    EXPECT_EQ(Out(every4, VuMeter::ATTRIBUTE_GETLARGESTPEAK_CENTER), 1.0f);

    // The event is sent under the system lock, and the commands are executed before any output is
    // read.
    system->Lock();
    every4->Event1(VuMeter::EVENT_RESET, nullptr);
    system->Unlock();
    system->ExecuteCommands();
    for (int i = 0; i < VuMeter::NUM_ATTRIBUTES; ++i) EXPECT_EQ(Out(every4, i), 0.0f) << i;
    // Blocks 29 to 31 fall between two analyses, so the outputs stay at their reset values until
    // block 32.
    for (int block = 29; block <= 31; ++block) Square(every4, 1, 0);
    EXPECT_EQ(Out(every4, VuMeter::ATTRIBUTE_GETPEAK_CENTER), 0.0f);
    Square(every4, 1, 0);
    EXPECT_EQ(Out(every4, VuMeter::ATTRIBUTE_GETPEAK_CENTER), 1.0f);
    // One of the four window entries holds 1 and the reset ones hold 0: the root of 1/4 is 0.5.
    EXPECT_FLOAT_EQ(Out(every4, VuMeter::ATTRIBUTE_GETRMS_CENTER), 0.5f);  // a quarter of the window
}

TEST_F(MeterSineTest, ThreeChannelsChangeNoOutputAndSevenMapAsEight)
{
    VuMeter* three = MakeMeter(1.0f, 3);
    VuMeter* seven = MakeMeter(1.0f, 7);
    ASSERT_TRUE(three && seven);
    Square(three, 3, 0);
    for (int i = 0; i < VuMeter::NUM_ATTRIBUTES; ++i) EXPECT_EQ(Out(three, i), 0.0f) << i;
    struct Case {
        uint32_t channel;
        int peak;
    };
    // An efficiency of 1 analyses each block, so one meter serves all three cases in turn. Channel
    // 5 must land on far rear left and leave the LFE output at 0.
    for (Case c : {Case{5, VuMeter::ATTRIBUTE_GETPEAK_FARREARLEFT}, Case{6, VuMeter::ATTRIBUTE_GETPEAK_FARREARRIGHT},
                   Case{2, VuMeter::ATTRIBUTE_GETPEAK_FRONTRIGHT}}) {
        Square(seven, 7, c.channel);
        EXPECT_EQ(Out(seven, c.peak), 1.0f) << c.channel;
        EXPECT_EQ(Out(seven, VuMeter::ATTRIBUTE_GETPEAK_LFE), 0.0f) << c.channel;
    }
}

TEST_F(MeterSineTest, TheSineIsSilentBeforeItsStartAndStepsByItsFrequency)
{
    Voice* v = MakeActiveVoice(system, 0, {Config(SinePlayer::GetPlugInDescRunTime(), 1)});
    ASSERT_NE(v, nullptr);
    auto* sine = static_cast<SinePlayer*>(v->GetPlugIn(0));
    Param start;
    // The block begins at time 1.0, so the start falls 128 samples into it, in the middle.
    start.mDouble = 1.0 + 128.0 / 32000.0;
    system->Lock();
    sine->Event1(SinePlayer::EVENT_PLAY, &start);
    system->Unlock();
    system->ExecuteCommands();
    // Process is called directly, so the time, pitch and sample count it works from are set by
    // hand here.
    mixer->mCurrentMixTime = 1.0;
    mixer->mTotalPitch = 1.0f;
    sine->mOutputSamplesRequested = 256;
    EXPECT_EQ(SinePlayer::Process(sine, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
    const float* out = mixer->mpSampleBuffer[0]->LockChannel(0);
    const double step = 2.0 * 3.141592653589793 * 440.0 / 32000.0;
    EXPECT_NEAR(step, 0.0864, 0.0001);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    // The phase counts from the start of the block, not from the first audible sample: sample 128
    // is sin(128 * step), not sin(0).
    for (int i = 128; i < 256; ++i) ASSERT_NEAR(out[i], std::sin(step * i), 1e-5) << i;
    // The angle is kept within one turn: 256 steps are 3.52 turns, which leaves 0.52 of a turn,
    // about 3.267.
    EXPECT_NEAR(sine->mAngle, std::fmod(256 * step, 2.0 * 3.141592653589793), 1e-9);
}

struct CaptureLog {
    std::vector<uint8_t> bytes;
    int calls = 0;
};
// Each delivery replaces the bytes of the one before, while the call count keeps adding up.
void CaptureInto(void* data, uint32_t bytes, void* user)
{
    auto* log = static_cast<CaptureLog*>(user);
    log->bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    ++log->calls;
}

TEST_F(MeterSineTest, CaptureAtTheOutputRateWritesABlockOfClampedLittleEndianFrames)
{
    Script* script = &scripts.emplace_back();
    script->channels = 2;
    Param source = PointerParam(script);
    Voice* v = MakeActiveVoice(system, 0, {Config(ScriptedSource::Desc(), 2, &source), Config(SampleCapture::GetPlugInDescRunTime(), 2)});
    ASSERT_NE(v, nullptr);
    auto* capture = static_cast<SampleCapture*>(v->GetPlugIn(1));
    CaptureLog log;
    Param start[5] = {MeterFloat(32000.0f), MeterFloat(2.0f), MeterFloat(0.0f), PointerParam(reinterpret_cast<void*>(&CaptureInto)),
                      PointerParam(&log)};
    system->Lock();
    capture->Event1(SampleCapture::EVENT_START, start);
    system->Unlock();
    system->ExecuteCommands();
    EXPECT_EQ(capture->mAttribute[SampleCapture::ATTRIBUTE_ISRECORDING].mSafeFloat.value, 1.0f);
    float* left = mixer->mpSampleBuffer[0]->LockChannel(0);
    float* right = mixer->mpSampleBuffer[0]->LockChannel(1);
    // 2.0 and the -3.0 below lie outside full scale and must be clamped; -0.5 passes through
    // scaled.
    for (int i = 0; i < 256; ++i) left[i] = 2.0f, right[i] = -0.5f;
    left[1] = -3.0f;
    const int before = log.calls;  // frames without a block deliver silence
    SampleCapture::Process(capture, mixer.get(), false);
    EXPECT_EQ(left[1], -3.0f);  // the voice's own signal is untouched
    // 0.008 s at 32000 Hz are 256 frames, exactly the block just processed, so one more delivery
    // is due.
    SampleCapture::QvacTimerClient(capture, 0.008f);
    ASSERT_EQ(log.calls, before + 1);
    ASSERT_EQ(log.bytes.size(), 256u * 2 * 2);
    // Two bytes per sample, low byte first, channels interleaved: frame 255, channel 1 starts at
    // byte 1022, the last pair of the 1024.
    auto at = [&](size_t frame, size_t channel) {
        const size_t k = (frame * 2 + channel) * 2;
        return int16_t(uint16_t(log.bytes[k] | log.bytes[k + 1] << 8));
    };
    EXPECT_EQ(at(0, 0), 32767);
    // The clamp is to -1.0 before scaling by 32767, so the lowest value is -32767 and not -32768.
    EXPECT_EQ(at(1, 0), -32767);
    // The cast drops the fraction: -16383.5 becomes -16383.
    EXPECT_EQ(at(255, 1), int16_t(-0.5f * 32767.0f));
}

}  // namespace
