// The output plug-in: its events, the audio thread and the ring the aux-B
// callback reads, the encoder's levels, the effect-bus feed, release, and
// a tone through the host's WAV sink.
#include <cmath>
#include <fstream>
#include <iterator>

#include "PlugInTestSupport.h"
#include "support/ScratchFolder.h"
#include "audio/core/System.h"
#include "audio/output/Dac.h"
#include "host/ax/AX.h"
#include "host/os/OSInterrupt.h"

namespace {

using namespace audiotest;

Param Floats(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

struct DacOutput : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->GetPlugInRegistry()->RegisterPlugInRunTime(Dac::GetPlugInDescRunTime());
        Dac::GetPlugInDescToolSide();
        liveBefore = allocator.live.size();
    }
    void TearDown() override
    {
        if (voice) voice->ReleaseImmediate(false);
        AudioSystem::TearDown();
    }
    // A voice [tone on channels `mask` -> (recorder) -> Dac].
    void Make(uint32_t mask = 0, bool record = false)
    {
        sine[0] = Floats(1000.0f), sine[1] = Floats(0.5f), sine[2] = Floats(static_cast<float>(mask));
        rec = PointerParam(&log);
        std::vector<PlugInConfig1> configs;
        if (mask) configs.push_back(Config(SineSource::Desc(), 4, sine));
        if (record) configs.push_back(Config(Recorder::Desc(), 4, &rec));
        configs.push_back(Config(Dac::GetPlugInDescRunTime(), 0));
        voice = Voice::CreateInstance(system, 0, static_cast<uint32_t>(configs.size()), configs.data());
        ASSERT_NE(voice, nullptr);
        dac = static_cast<Dac*>(voice->GetPlugIn(voice->mNumPlugIns - 1u));
    }
    void Event(int32_t event, float value = 0.0f)
    {
        Param p[3];
        InitEventParams(system, Dac::GetPlugInDescRunTime(), event, p);
        p[0].SetFloat(value);
        dac->Event1(event, p);
    }
    uint32_t Mixed() const
    {
        const BOOL level = OSDisableInterrupts();
        const uint32_t n = dac->mWiiDacInfo->numSamplesMixed;
        OSRestoreInterrupts(level);
        return n;
    }
    float Attribute(int32_t index) const
    {
        float f = 0.0f;
        dac->GetAttribute(index, &f);
        return f;
    }
    bool LastFrameSilent() const
    {
        const s16* f = AXHostLastFrame();
        for (u32 i = 0; i < 2 * AX_FRAME_SAMPLES; ++i)
            if (f[i]) return false;
        return true;
    }

    Param sine[3], rec;
    Recorder::Log log;
    Voice* voice = nullptr;
    Dac* dac = nullptr;
    size_t liveBefore = 0;
};

TEST_F(DacOutput, ModesAndRatesAreTheConsolesOnly)
{
    Make();
    struct Case {
        float mode;
        float supported;
        const char* name;
    } cases[] = {{5, 1.0f, "Dolby Pro Logic II"}, {1, 0.0f, "Stereo"}, {3, 0.0f, "5.1"}, {9, 0.0f, ""}, {-1, 0.0f, ""}};
    for (const Case& c : cases) {
        Param p[3];
        InitEventParams(system, Dac::GetPlugInDescRunTime(), Dac::EVENT_ENUMERATEMODE, p);
        p[Dac::ENUMERATEMODEPARAM_MODE].SetFloat(c.mode);
        dac->Event1(Dac::EVENT_ENUMERATEMODE, p);
        EXPECT_EQ(p[Dac::ENUMERATEMODEPARAM_ISSUPPORTED].mSafeFloat.value, c.supported) << c.mode;
        EXPECT_STREQ(p[Dac::ENUMERATEMODEPARAM_MODENAME].mSafePString.value, c.name) << c.mode;
    }
    EXPECT_EQ(Attribute(Dac::ATTRIBUTE_GETMODE), 5.0f);
    EXPECT_EQ(Attribute(Dac::ATTRIBUTE_GETSAMPLERATE), 32000.0f);
    EXPECT_EQ(Attribute(Dac::ATTRIBUTE_GETLATENCY), 0.0f);

    for (float rate : {22050.0f, 48000.0f, 32000.0f, 192000.0f}) {
        const uint32_t before = system->mCommandIndex;
        Event(Dac::EVENT_SETSAMPLERATE, rate);
        EXPECT_EQ(system->mCommandIndex - before, 16u);
        AXHostRunFrames(1);  // the audio thread runs the command
        EXPECT_EQ(Attribute(Dac::ATTRIBUTE_GETSAMPLERATE), 32000.0f) << rate;
        EXPECT_EQ(system->mSampleRate, 32000.0f);
        EXPECT_FLOAT_EQ(system->mSystemTimerPeriod, 256.0f / 32000.0f);
    }
    Event(Dac::EVENT_SETMODE, 1.0f);
    Event(Dac::EVENT_UNUSED);
    Event(42);
    AXHostRunFrames(1);
    EXPECT_EQ(Attribute(Dac::ATTRIBUTE_GETMODE), 5.0f);
    EXPECT_EQ(system->mCommandIndex, 0u);
}

TEST_F(DacOutput, StartingWhileStartedAndStoppingWhileStoppedChangeNothing)
{
    Make(1);
    Event(Dac::EVENT_STOP);
    AXHostRunFrames(1);
    EXPECT_EQ(Dac::sProcessingMode, Dac::PROCESSING_STOPPED);
    Event(Dac::EVENT_START2, Dac::STARTMODE_REALTIME);
    AXHostRunFrames(3);  // runs the start; mixes; consumes
    EXPECT_EQ(Dac::sProcessingMode, Dac::PROCESSING_REALTIME);
    EXPECT_EQ(dac->mWiiDownMixBufReadIndex, 96);
    EXPECT_EQ(Mixed(), 416u);
    // A start that restarted would empty the ring; the command runs at the
    // second frame, the first that finds fewer than 256 samples left.
    Event(Dac::EVENT_START2, Dac::STARTMODE_OFFLINE);
    AXHostRunFrames(2);
    EXPECT_EQ(Dac::sProcessingMode, Dac::PROCESSING_REALTIME);
    EXPECT_EQ(dac->mWiiDownMixBufReadIndex, 288);
    EXPECT_EQ(Mixed(), 480u);
    Event(Dac::EVENT_STOP);
    AXHostRunFrames(3);  // 480 -> 384 -> 288 -> 192: the third frame wakes the thread
    EXPECT_EQ(Dac::sProcessingMode, Dac::PROCESSING_STOPPED);
    EXPECT_EQ(Mixed(), 0u);
    Event(Dac::EVENT_STOP);
    AXHostRunFrames(1);
    EXPECT_EQ(Dac::sProcessingMode, Dac::PROCESSING_STOPPED);
}

TEST_F(DacOutput, TheRingIsFedABlockAtATimeAndReadNinetySixSamplesAFrame)
{
    Make(1);
    Event(Dac::EVENT_START2, Dac::STARTMODE_REALTIME);
    AXHostRunFrames(2);  // starts, then mixes the first block
    EXPECT_TRUE(LastFrameSilent());
    EXPECT_EQ(Mixed(), 256u);
    EXPECT_EQ(dac->mWiiDownMixBufWriteIndex, 256);
    bool wrapped = false;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        const uint16_t read = dac->mWiiDownMixBufReadIndex;
        const uint32_t before = Mixed();
        AXHostRunFrames(1);
        EXPECT_FALSE(LastFrameSilent());
        EXPECT_EQ(dac->mWiiDownMixBufReadIndex, (read + 96) % 512);
        // 96 consumed, and a block mixed when fewer than 256 were left.
        EXPECT_EQ(Mixed(), before - 96 + (before - 96 < 256 ? 256 : 0));
        EXPECT_LE(Mixed(), 511u);
        EXPECT_TRUE(dac->mWiiDownMixBufWriteIndex == 0 || dac->mWiiDownMixBufWriteIndex == 256);
        wrapped |= read == 416;  // a read ending at 512 leaves the index at 0
    }
    EXPECT_TRUE(wrapped);

    // An underrun: one silent frame, the read index kept, and the stream goes on.
    const uint16_t read = dac->mWiiDownMixBufReadIndex;
    BOOL level = OSDisableInterrupts();
    dac->mWiiDacInfo->numSamplesMixed = 50;
    OSRestoreInterrupts(level);
    AXHostRunFrames(1);
    EXPECT_TRUE(LastFrameSilent());
    EXPECT_EQ(dac->mWiiDownMixBufReadIndex, read);
    EXPECT_EQ(Mixed(), 50u + 256u);  // the woken thread mixed a block
    AXHostRunFrames(1);
    EXPECT_FALSE(LastFrameSilent());
    EXPECT_EQ(dac->mWiiDownMixBufReadIndex, (read + 96) % 512);
}

// A voice whose source ran dry no longer reaches the output plug-in: each
// block it misses puts silence in the ring, never the samples the ring
// held, and the hardware plug-ins still get their turn every other block.
TEST_F(DacOutput, BlocksTheVoiceNoLongerReachesAreSilentAndKeepTheHardwareTurn)
{
    Script script;
    script.channels = 4;
    script.frames = {256, 256, 256, 256};  // then nothing
    Param source = PointerParam(&script);
    PlugInConfig1 configs[] = {Config(ScriptedSource::Desc(), 4, &source), Config(Dac::GetPlugInDescRunTime(), 0)};
    voice = Voice::CreateInstance(system, 0, 2, configs);
    ASSERT_NE(voice, nullptr);
    dac = static_cast<Dac*>(voice->GetPlugIn(1));
    Event(Dac::EVENT_START2, Dac::STARTMODE_REALTIME);
    bool loud = false;
    for (int frame = 0; frame < 12; ++frame) {
        AXHostRunFrames(1);
        loud |= !LastFrameSilent();
    }
    EXPECT_TRUE(loud);
    AXHostRunFrames(60);  // the voice's decay runs out
    const uint32_t turn = WiiHal::spInstance->mProcessHwPlugIns;
    for (int frame = 0; frame < 16; ++frame) {
        AXHostRunFrames(1);
        EXPECT_TRUE(LastFrameSilent()) << frame;
    }
    // 16 frames of 96 samples are six blocks of 256, give or take the one in hand.
    EXPECT_GE(WiiHal::spInstance->mProcessHwPlugIns - turn, 5u);
    EXPECT_LE(WiiHal::spInstance->mProcessHwPlugIns - turn, 7u);
}

TEST(ProLogic2Encoding, ASteadyToneComesOutAtTheEncodersLevels)
{
    struct Case {
        int input;
        float left, right;  // signed amplitudes relative to the input
    } cases[] = {{0, 0.707f, 0.0f}, {1, 0.0f, 0.707f}, {2, -0.616504f, 0.34643f}, {3, -0.34643f, 0.616504f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ProLogic2Encoder encoder;
        alignas(16) float in[4][256], out[2][256];
        float* const ins[4] = {in[0], in[1], in[2], in[3]};
        float* const outs[2] = {out[0], out[1]};
        double phase = 0.0;
        float peak[2] = {0, 0};
        double correlation = 0.0;
        for (int block = 0; block < 60; ++block) {
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < 256; ++i) in[ch][i] = ch == c.input ? std::sin(phase + i * 0.19634954) : 0.0f;
            phase += 256 * 0.19634954;  // 1 kHz at 32 kHz
            encoder.Encode(outs, ins);
            if (block < 50) continue;  // past the sections' start
            for (int i = 0; i < 256; ++i) {
                peak[0] = std::max(peak[0], std::fabs(out[0][i]));
                peak[1] = std::max(peak[1], std::fabs(out[1][i]));
                correlation += out[0][i] * out[1][i];
            }
        }
        EXPECT_NEAR(peak[0], std::fabs(c.left), 0.005f);
        EXPECT_NEAR(peak[1], std::fabs(c.right), 0.005f);
        // Opposite signs put the surround out of phase between the sides.
        if (c.left != 0.0f && c.right != 0.0f) {
            EXPECT_EQ(correlation < 0, (c.left < 0) != (c.right < 0));
        }
    }
}

TEST_F(DacOutput, AForeignAuxACallbackStopsTheEffectFeedAndOutlivesTheRelease)
{
    Make();
    WiiFxBuffer* fx = WiiHal::spInstance->mpWiiFxBuffer;
    AXHostRunFrames(1);
    EXPECT_EQ(fx->mWriteIndex, 96u);
    struct Foreign {
        static void Callback(void*, void*) {}
    };
    int context = 0;
    AXRegisterAuxACallback(Foreign::Callback, &context);
    AXHostRunFrames(1);
    EXPECT_EQ(fx->mWriteIndex, 96u);
    // The release's first step: only the Dac's own callbacks go. (Shutting
    // the audio library down afterwards clears the rest.)
    dac->UnregisterOwnAuxCallbacks();
    AXAuxCallback callback = nullptr;
    void* registered = nullptr;
    AXGetAuxACallback(&callback, &registered);
    EXPECT_EQ(callback, Foreign::Callback);
    EXPECT_EQ(registered, &context);
    AXGetAuxBCallback(&callback, &registered);
    EXPECT_EQ(callback, nullptr);
}

TEST_F(DacOutput, ReleaseEndsTheAudioThreadBeforeFreeingWhatItUses)
{
    for (int started : {-1, int(Dac::STARTMODE_REALTIME), int(Dac::STARTMODE_OFFLINE)}) {
        SCOPED_TRACE(started);
        Make(1);
        EXPECT_GT(allocator.live.size(), liveBefore);
        AXHostRunFrames(1);  // the voice's create command runs before it is released
        if (started >= 0) {
            Event(Dac::EVENT_START2, static_cast<float>(started));
            AXHostRunFrames(3);
        }
        voice->ReleaseImmediate(false);
        voice = nullptr;
        // The thread's stack comes from the system's allocator: it is only
        // given back once the thread has ended.
        EXPECT_EQ(allocator.live.size(), liveBefore);
        EXPECT_FALSE(Dac::gWiiThreadActive);
        EXPECT_EQ(*system->mpQvAudioCoreThreadId, 0u);
        EXPECT_FALSE(AXIsInit());
        AXInit();
    }
}

TEST_F(DacOutput, WithoutMemoryForTheMixerOrTheRingNoDacIsMade)
{
    // The voice block, then the mixer, its mix buffers and the ring block.
    for (int refused = 1; refused <= 3; ++refused) {
        SCOPED_TRACE(refused);
        allocator.failAt = allocator.count + refused;
        PlugInConfig1 config = Config(Dac::GetPlugInDescRunTime(), 0);
        EXPECT_EQ(Voice::CreateInstance(system, 0, 1, &config), nullptr);
        EXPECT_EQ(allocator.live.size(), liveBefore);
        EXPECT_FALSE(Dac::gWiiThreadActive);
        EXPECT_EQ(system->mCommandIndex, 0u);
    }
    AXAuxCallback callback = nullptr;
    void* context = nullptr;
    AXGetAuxBCallback(&callback, &context);
    EXPECT_EQ(callback, nullptr);
}

TEST_F(DacOutput, OfflineFramesMixOnTheCallerAndNeverReachTheHardware)
{
    Make(1, true);
    Event(Dac::EVENT_START2, Dac::STARTMODE_OFFLINE);
    AXHostRunFrames(1);  // the thread starts offline and lets go of the command lock
    EXPECT_EQ(Dac::sProcessingMode, Dac::PROCESSING_OFFLINE);
    const double time = system->mSystemTime;
    for (int i = 0; i < 3; ++i) Event(Dac::EVENT_OFFLINEMIXFRAME);
    EXPECT_EQ(log.blocks.size(), 3u);
    EXPECT_DOUBLE_EQ(system->mSystemTime, time + 3.0 * system->mSystemTimerPeriod);
    EXPECT_FLOAT_EQ(system->mSystemTimerPeriod, 256.0f / 32000.0f);
    EXPECT_EQ(Mixed(), 0u);
    AXHostRunFrames(2);
    EXPECT_TRUE(LastFrameSilent());
    EXPECT_EQ(log.blocks.size(), 3u);  // the thread mixes nothing offline

    // A release queued as a command runs inside the next offline frame.
    voice->Release();
    Event(Dac::EVENT_OFFLINEMIXFRAME);
    voice = nullptr;
    EXPECT_FALSE(Dac::gWiiThreadActive);
    EXPECT_EQ(allocator.live.size(), liveBefore);
}

// One run: a 1 kHz tone at half scale on both front inputs, through the
// host's mixer into a WAV file, on the deterministic clock.
std::string RunToWav(const std::string& path)
{
    AXHostReset();
    AXInit();
    AudioTestAllocator allocator;
    System* system = System::CreateInstance(&allocator, 65536);
    system->GetPlugInRegistry()->RegisterPlugInRunTime(Dac::GetPlugInDescRunTime());
    Param sine[3] = {Floats(1000.0f), Floats(0.5f), Floats(3.0f)};
    PlugInConfig1 configs[] = {Config(SineSource::Desc(), 4, sine), Config(Dac::GetPlugInDescRunTime(), 0)};
    Voice* voice = Voice::CreateInstance(system, 0, 2, configs);
    Param start[1];
    start[0].SetFloat(Dac::STARTMODE_REALTIME);
    voice->GetPlugIn(1)->Event1(Dac::EVENT_START2, start);
    std::string error;
    EXPECT_TRUE(AXHostOpenWav(path, &error)) << error;
    AXHostRunFrames(300);
    AXHostCloseSink();
    voice->ReleaseImmediate(false);
    System::DestroyInstance();
    AXHostReset();
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(DacThroughTheHost, AToneVoiceWritesTheSameWavTwiceAtTheEncodersLevel)
{
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Ok());
    const std::string a = RunToWav(scratch.File("dac_tone_a.wav"));
    const std::string b = RunToWav(scratch.File("dac_tone_b.wav"));
    ASSERT_EQ(a.size(), 44u + 300u * AX_HOST_FRAME_BYTES);
    EXPECT_TRUE(a == b);
    // The last 100 frames: both sides at 0.5 x 0.707 of full scale.
    int peak[2] = {0, 0};
    const int16_t* samples = reinterpret_cast<const int16_t*>(a.data() + 44);
    for (size_t i = 200 * 96; i < 300 * 96; ++i)
        for (int side = 0; side < 2; ++side) peak[side] = std::max(peak[side], std::abs(int(samples[2 * i + side])));
    for (int side = 0; side < 2; ++side) EXPECT_NEAR(peak[side], 0.5 * 0.707 * 32767, 0.01 * 32767) << side;
}

}  // namespace
