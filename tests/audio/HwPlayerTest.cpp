// The hardware voice player on the host's voices: handles and the request
// ring, channel layouts and priorities, loops, filter and pause, stolen
// voices, sample files that point outside the arenas, and the hardware
// pan, gain and effect-return plug-ins.
#include <cstring>
#include <functional>

#include "VoicePlugInTestSupport.h"
#include "audio/hal/WiiHal.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "tools/lib/HwSampleFileWriter.h"
#include "support/HeapBlocks.h"

namespace {

using namespace audiotest;

// Builds a voice with a HwPlayer at its head, feeds it tone files made in memory and drives the
// player and the host's hardware layer by hand. A test goes through Player, File and Play, then
// calls Pass to let the request reach the hardware voices, and reads the results from the player,
// the AX voices or the layer's mix slots. Settings changed between passes show up after the next
// Pass. The next Player or File call overwrites the voice and layout members, so a test reads what
// it needs first.
struct HwPlayerTest : VoicePlugInTest {
    void SetUp() override
    {
        VoicePlugInTest::SetUp();
        hal = WiiHal::spInstance;
    }
    // A voice of the player (and any hardware plug-ins after it).
    HwPlayer* Player(uint8_t outputs, float ringSize = 1.0f, float priority = 100.0f,
                     std::vector<PlugInConfig1> after = {})
    {
        ctor = FloatArg(ringSize);
        std::vector<PlugInConfig1> configs{Config(HwPlayer::GetPlugInDescRunTime(), outputs, &ctor)};
        configs.insert(configs.end(), after.begin(), after.end());
        voice = MakeActiveVoice(system, Voice::kNoInputStage, configs);
        EXPECT_NE(voice, nullptr);
        voice->mPriority = priority;
        return static_cast<HwPlayer*>(voice->GetPlugIn(0));
    }
    // A file of `channels` channels of a 1 kHz tone, copied into MEM1.
    const uint8_t* File(uint32_t channels, uint32_t samples = 1400, long loop = -1)
    {
        std::vector<s16> pcm(samples);
        for (uint32_t i = 0; i < samples; ++i) pcm[i] = s16(12000.0 * std::sin(2.0 * 3.14159265 * 1000.0 * i / 32000.0));
        // The tone is encoded once and the result copied per channel, so the channels carry
        // identical sound. The default of 1400 samples fills exactly 100 ADPCM frames of 14; a
        // loop of -1 means no loop.
        std::vector<DspAdpcmSample> encoded(channels, DspAdpcmEncode(pcm.data(), pcm.size(), loop));
        const std::vector<u8> bytes = WriteHwSampleFile(encoded, 32000, samples, loop, &layout);
        return blocks.Copy(bytes);
    }
    float Play(HwPlayer* h, const void* data, float expel = 0.0f)
    {
        Param p[3] = {PointerParam(const_cast<void*>(data)), FloatArg(expel), FloatArg(0.0f)};
        system->Lock();
        h->Event1(HwPlayer::EVENT_PLAY, p);
        system->Unlock();
        system->ExecuteCommands();
        return p[HwPlayer::PLAYPARAM_REQUESTHANDLE].mSafeFloat.value;
    }
    bool Done(HwPlayer* h, float handle)
    {
        Param p[2] = {FloatArg(handle), FloatArg(0.0f)};
        h->Event1(HwPlayer::EVENT_ISREQUESTDONE, p);
        return p[HwPlayer::ISREQUESTDONEPARAM_ISREQUESTDONE].mSafeFloat.value != 0.0f;
    }
    // One acting pass: the timer, then the voice's plug-ins, then the
    // layer starts the queued voices.
    void Pass()
    {
        // When the layer says the hardware plug-ins are not due, one update moves it on, so that
        // the pass acts instead of being skipped.
        if (!hal->ProcessHwPlugIns()) hal->UpdateProcessHwPlugIns();
        system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
        // The home list is looked at before each plug-in, because a player that lost its hardware
        // voice expels the whole voice during the pass, and the plug-ins after it are then left
        // out.
        for (uint32_t k = 0; voice && k < voice->mNumPlugIns && voice->mCurrentHomeList != VOICEHOME_EXPELLED; ++k)
            voice->mpPlugInLocationDescs[k].pPlugInModule->pProcessFn(voice->GetPlugIn(k), mixer.get(), false);
        hal->UpdateProcessHwPlugIns();
    }
    int Acquired(const HwPlayer* h) const
    {
        int n = 0;
        for (AXVPB* v : h->mpHwVoices) n += v != nullptr;
        return n;
    }

    WiiHal* hal = nullptr;
    Voice* voice = nullptr;
    Param ctor{};
    HwSampleFileLayout layout{};
    HeapBlocks blocks;  // the files' memory
};

TEST_F(HwPlayerTest, HandlesWrapAndTheRingReportsWhatIsDone)
{
    HwPlayer* h = Player(1);
    // Handles are whole numbers in a float. From 4194303 the next is 4194304, which is 2^22, and
    // the one after it wraps to 1, leaving out 0. The dropped request below still uses up a
    // handle.
    h->mRequestHandle = 4194303.0f;
    EXPECT_EQ(Play(h, File(1)), 4194304.0f);
    Pass();  // set up and started
    EXPECT_EQ(Play(h, File(1)), 1.0f);  // the ring of one is full: dropped
    Pass();
    EXPECT_EQ(h->AttributeValue(HwPlayer::ATTRIBUTE_GETCURRENTREQUEST), 4194304.0f);
    EXPECT_FALSE(Done(h, 4194304.0f));  // playing: it has a length
    EXPECT_TRUE(Done(h, 4194000.0f));   // older than the current one

    HwPlayer* g = Player(1, 1.0f);
    const float first = Play(g, File(1, 140));
    Pass();
    const float dropped = Play(g, File(1));
    Pass();
    EXPECT_FALSE(Done(g, first));
    EXPECT_FALSE(Done(g, dropped));  // not done while something plays
    // The bound turns a request that would not end into failed checks instead of a hang. 40 rounds
    // of two 3 ms frames give 240 ms, against the 4.4 ms that 140 samples last.
    for (int i = 0; i < 40 && g->Current()->state != HwPlayer::REQUEST_FREE; ++i) {
        AXHostRunFrames(2);
        Pass();
    }
    Pass();
    EXPECT_TRUE(Done(g, first));
    EXPECT_TRUE(Done(g, dropped));
}

TEST_F(HwPlayerTest, ChannelLayoutsAndPriorities)
{
    struct Case {
        uint8_t outputs;
        uint32_t channels;
        float priority;
        int voices;
        u32 axPriority;
    };
    // Priorities 0, 50 and 100 come out as 1, 15 and 31, and 250 is held at 31, the top of the AX
    // range. AX uses 0 for a free voice, so the lowest priority has to come out as 1.
    const Case cases[] = {
        {6, 6, 100.0f, 5, 31},  // 5.1 plays as five channels
        {2, 4, 0.0f, 2, 1},     // cut to the outputs
        {4, 4, 50.0f, 4, 15},
        {1, 1, 250.0f, 1, 31},
    };
    for (const Case& c : cases) {
        HwPlayer* h = Player(c.outputs, 1.0f, c.priority);
        Play(h, File(c.channels));
        Pass();
        EXPECT_EQ(Acquired(h), c.voices) << int(c.outputs) << " " << c.channels;
        ASSERT_NE(h->mpHwVoices[0], nullptr);
        EXPECT_EQ(h->mpHwVoices[0]->priority, c.axPriority) << c.priority;
        voice->Release();
        system->ExecuteCommands();
    }
}

TEST_F(HwPlayerTest, LoopsAddressTheirStartAndKeepPlaying)
{
    HwPlayer* unlooped = Player(1);
    const uint8_t* plain = File(1);
    Play(unlooped, plain);
    Pass();
    // AX counts ADPCM addresses in nibbles, hence the byte address times two. A 16-nibble frame
    // opens with two header nibbles, so the first sample sits at start + 2.
    const u32 start = OSCachedToPhysical(plain + layout.dataOffset) * 2;
    const AXPBADDR& a = unlooped->mpHwVoices[0]->pb.addr;
    EXPECT_EQ(a.loopFlag, 0);
    EXPECT_EQ(a.loopAddress, start + 2);
    EXPECT_EQ(a.currentAddress, start + 2);

    HwPlayer* looped = Player(1);
    const uint8_t* file = File(1, 700, 300);
    Play(looped, file);
    Pass();
    const u32 loopStart = OSCachedToPhysical(file + layout.dataOffset) * 2;
    AXVPB* v = looped->mpHwVoices[0];
    EXPECT_EQ(v->pb.addr.loopFlag, 1);
    // Sample 300 is the seventh of frame 21, which begins at sample 294: 21 * 16 + 2 + 6 gives
    // nibble 344.
    EXPECT_EQ(v->pb.addr.loopAddress, loopStart + DspAdpcmNibble(300));
    // Far past its 700 samples it still sounds.
    for (int i = 0; i < 40; ++i) {
        AXHostRunFrames(2);
        Pass();
    }
    EXPECT_EQ(looped->Current()->state, HwPlayer::REQUEST_PLAYING);
    EXPECT_EQ(v->pb.state, AX_PB_STATE_RUN);
    int loud = 0;
    for (int i = 0; i < 2 * 96; ++i) loud += std::abs(AXHostLastFrame()[i]) > 1000;
    EXPECT_GT(loud, 20);
}

TEST_F(HwPlayerTest, FilterPauseAndAStolenVoice)
{
    HwPlayer* h = Player(1);
    Play(h, File(1, 14000));
    Pass();
    Pass();
    const int slot = h->mHwId[0];
    ASSERT_GE(slot, 0);
    // A band-pass at a quarter of the rate: on, then off once wider than half the rate.
    Set(h, HwPlayer::ATTRIBUTE_SETFILTERTYPE, float(HwPlayer::FILTERTYPE_BANDPASS));
    Set(h, HwPlayer::ATTRIBUTE_SETFILTERFREQUENCY, 8000.0f);
    Set(h, HwPlayer::ATTRIBUTE_SETFILTERBANDWIDTH, 15000.0f);
    Pass();
    EXPECT_TRUE(hal->mpWiiHalMixes[slot].mode & WIIHAL_REQ_FILTER_ON);
    Set(h, HwPlayer::ATTRIBUTE_SETFILTERBANDWIDTH, 17000.0f);
    Pass();
    EXPECT_TRUE(hal->mpWiiHalMixes[slot].mode & WIIHAL_REQ_FILTER_OFF);

    Set(h, HwPlayer::ATTRIBUTE_SETPITCH, 1.5f);
    Set(h, HwPlayer::ATTRIBUTE_SETPAUSECONTROL, 1.0f);
    Pass();
    EXPECT_EQ(hal->mpWiiHalMixes[slot].gain, 0);
    EXPECT_EQ(hal->mpWiiHalMixes[slot].pitch, 0u);
    // The pitch set while pausing comes back on resume, in 16.16 fixed point: 1.5 * 65536 is
    // 0x18000. The gain returns to full, 32767.
    Set(h, HwPlayer::ATTRIBUTE_SETPAUSECONTROL, 0.0f);
    Pass();
    EXPECT_EQ(hal->mpWiiHalMixes[slot].gain, 32767);
    EXPECT_EQ(hal->mpWiiHalMixes[slot].pitch, 0x18000u);

    // The hardware takes the voice: the owning voice is expelled.
    AXVPB* stolen = h->mpHwVoices[0];
    // The callback gets nothing but the AX voice and must find the player from it. It clears the
    // player's pointer at once, while the expulsion waits for the next pass.
    HwPlayer::WiiDropVoiceCallback(stolen);
    EXPECT_EQ(h->mpHwVoices[0], nullptr);
    Pass();
    EXPECT_EQ(voice->mCurrentHomeList, VOICEHOME_EXPELLED);
    EXPECT_EQ(voice->mExpelReason, EXPELREASON_HWVOICEDROPPED);
    voice->Release();
    system->ExecuteCommands();
}

TEST_F(HwPlayerTest, SampleFilesReachingOutsideTheArenasFinishWithoutSound)
{
    struct Case {
        const char* what;
        std::function<const uint8_t*(HwPlayerTest*)> make;
    };
    // Static, so the bytes outlive the lambda that fills them and the lambda can name the vector
    // without a capture.
    static std::vector<uint8_t> heap;
    const Case cases[] = {
        {"data outside the arenas", [](HwPlayerTest* t) {
             const uint8_t* f = t->File(1);
             heap.assign(f, f + t->layout.dataOffset + t->layout.stride);
             return static_cast<const uint8_t*>(heap.data());
         }},
        {"a stride past the arena", [](HwPlayerTest* t) {
             auto* f = const_cast<uint8_t*>(t->File(2));
             // The first channel still lies within its arena; the bad stride moves the second one
             // out. The whole request must be refused, with not even the good channel acquiring a
             // voice.
             const u32 stride = 0x7FFF0000u;
             std::memcpy(f + t->layout.blockOffset + 12, &stride, 4);
             return static_cast<const uint8_t*>(f);
         }},
        {"an end nibble past the arena", [](HwPlayerTest* t) {
             auto* f = const_cast<uint8_t*>(t->File(1));
             const u32 end = 0xFFFFFFF0u;
             std::memcpy(f + t->layout.blockOffset + 8, &end, 4);
             return static_cast<const uint8_t*>(f);
         }},
        {"a channel in the other arena", [](HwPlayerTest* t) {
             auto* f = const_cast<uint8_t*>(t->File(2));
             const auto* other = t->blocks.Take(t->layout.stride, true);
             // The distance between the two blocks, cut to 32 bits, makes the second channel land
             // exactly on the other block. Both addresses are in arena memory, just not in the
             // same arena.
             const u32 stride = u32(uintptr_t(other) - uintptr_t(f + t->layout.dataOffset));
             std::memcpy(f + t->layout.blockOffset + 12, &stride, 4);
             return static_cast<const uint8_t*>(f);
         }},
        {"no data", [](HwPlayerTest*) { return static_cast<const uint8_t*>(nullptr); }},
    };
    for (const Case& c : cases) {
        HwPlayer* h = Player(2);
        const float handle = Play(h, c.make(this));
        Pass();
        EXPECT_EQ(Acquired(h), 0) << c.what;
        Pass();
        EXPECT_TRUE(Done(h, handle)) << c.what;
        voice->Release();
        system->ExecuteCommands();
    }
}

TEST_F(HwPlayerTest, HardwarePanGainAndEffectReturn)
{
    ctor = FloatArg(1.0f);
    HwPlayer* h = Player(6, 1.0f, 100.0f,
                         {Config(HwPan2D::GetPlugInDescRunTime(), 4), Config(HwGain::GetPlugInDescRunTime(), 4)});
    auto* pan = static_cast<HwPan2D*>(voice->GetPlugIn(1));
    auto* gain = static_cast<HwGain*>(voice->GetPlugIn(2));
    Set(gain, HwGain::ATTRIBUTE_SETGAIN, 0.5f);
    Set(pan, HwPan2D::ATTRIBUTE_SETPANANGLE, 200.0f);
    Play(h, File(6));
    Pass();
    Pass();
    EXPECT_EQ(pan->mPreviousNumEmitters, 5);
    // Five channels pan as six emitters; the back-left row spreads over both surrounds.
    Pan2DKernel kernel;
    kernel.SpeakerConfig(4, 45.0f, 135.0f, 0.0f);
    Pan2DKernel::Emitter e[8];
    Pan2DKernel::Levels raw{};
    kernel.EmitterConfig(e, 6, 200.0f, 1.0f, 1.0f, 0.0f, 45.0f, 135.0f, 0.0f);
    kernel.ComputeLevels(e, 6, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f / std::sqrt(6.0f), raw);
    // With a level of zero the scaled comparisons below would hold for any factor.
    ASSERT_GT(raw[3][2], 0.0f);
    // A raw level of 0.5 becomes 0.435 on one surround and 0.246 on the other. The squares of 0.87
    // and 0.492 add up to 0.999, so the row keeps its power.
    EXPECT_FLOAT_EQ(pan->mLevel[3][2], 0.87f * raw[3][2]);
    EXPECT_FLOAT_EQ(pan->mLevel[3][3], 0.492f * raw[3][2]);
    EXPECT_FLOAT_EQ(pan->mLevel[4][3], 0.87f * raw[4][3]);
    // Gain 0.5 on a player at gain 1: volume 16383.
    EXPECT_EQ(hal->mpWiiHalMixes[h->mHwId[0]].gain, 16383);
    EXPECT_EQ(hal->mpWiiHalMixes[h->mHwId[4]].gain, 16383);

    auto* ret = Make<HwFxReturn>(1);
    // The channel starts full of 7s, so that zeros afterwards prove the plug-in overwrites it
    // rather than leaving it alone or mixing into it.
    Fill(1, 256, [](uint32_t, int32_t) { return 7.0f; });
    HwFxReturn::Process(ret, mixer.get(), false);
    EXPECT_EQ(Channel(0), std::vector<float>(256, 0.0f));  // nothing buffered yet
}

}  // namespace
