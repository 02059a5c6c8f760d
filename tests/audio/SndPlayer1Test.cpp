// The sample player on the offline mixer: handles, dropped requests, start
// times, stitching, loops, seeks, the stop fade and damaged data.
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/codec/DecoderRegistry.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "lib/SampleFileWriter.h"

namespace {

using namespace audiotest;

Param SndFloat(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

// A mono PCM sample whose sample i is (i % 200 + 1) / 256.
SampleFile Ramp(int32_t count, int32_t loopStart = -1, int32_t rate = 32000, uint8_t version = 0)
{
    SampleFileSource s;
    s.version = version;
    s.sampleRate = rate;
    s.loopStart = loopStart;
    s.samplesPerChunk = 100;
    for (int32_t i = 0; i < count; ++i) s.samples.push_back(float(i % 200 + 1) / 256.0f);
    return WriteSampleFile(s);
}
float RampValue(int32_t i) { return float(int16_t(float(i % 200 + 1) / 256.0f * 32767.0f + 0.5f)) / 32768.0f; }

struct SndPlayer1Test : MixingSystem {
    void SetUp() override
    {
        MixingSystem::SetUp();
        system->GetDecoderRegistry()->RegisterAllDecoders();
        Param r = PointerParam(&log);
        Param queue = SndFloat(4.0f);
        voice = MakeActiveVoice(system, 0, {Config(SndPlayer1::GetPlugInDescRunTime(), 2, &queue), Config(Recorder::Desc(), 1, &r)});
        ASSERT_NE(voice, nullptr);
        player = static_cast<SndPlayer1*>(voice->GetPlugIn(0));
    }
    void Event(int32_t event, Param* params)
    {
        system->Lock();
        player->Event1(event, params);
        system->Unlock();
    }
    float Play(const void* ram, double startTime = 0.0, double seekTime = 0.0)
    {
        Param p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE + 1] = {};
        p[SndPlayer1::PLAY1PARAM_STARTTIME].mDouble = startTime;
        p[SndPlayer1::PLAY1PARAM_SEEKTIME].mDouble = seekTime;
        p[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString = {Param::TAG_PSTRING, nullptr};
        p[SndPlayer1::PLAY1PARAM_RAMDATA] = PointerParam(const_cast<void*>(ram));
        p[SndPlayer1::PLAY1PARAM_SEEKTABLE] = PointerParam(nullptr);
        p[SndPlayer1::PLAY1PARAM_EXPELMODE] = SndFloat(0.0f);
        Event(SndPlayer1::EVENT_PLAY1, p);
        return p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE].mSafeFloat.value;
    }
    bool Done(float handle)
    {
        Param p[2] = {SndFloat(handle), SndFloat(0.0f)};
        Event(SndPlayer1::EVENT_ISREQUESTDONE, p);
        return p[1].mSafeFloat.value == float(SndPlayer1::BOOLEAN_TRUE);
    }
    // Channel 0 of n blocks, in one run.
    std::vector<float> Blocks(int n)
    {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            log.blocks.clear();
            Frame();
            if (log.blocks.empty()) log.blocks.emplace_back(256, 0.0f);
            out.insert(out.end(), log.blocks.back().begin(), log.blocks.back().end());
        }
        return out;
    }

    Recorder::Log log;
    Voice* voice = nullptr;
    SndPlayer1* player = nullptr;
};

TEST_F(SndPlayer1Test, HandlesCountFromOneAndStartAgainAfterTheLast)
{
    const SampleFile f = Ramp(300);
    EXPECT_EQ(Play(f.ram.data()), 1.0f);
    *player->mpRequestHandle = 4194303.0f;
    EXPECT_EQ(Play(f.ram.data()), 4194304.0f);
    EXPECT_EQ(Play(f.ram.data()), 1.0f);
}

TEST_F(SndPlayer1Test, ARamSamplePlaysEverySampleThenReportsDone)
{
    const SampleFile f = Ramp(700);
    const float h = Play(f.ram.data());
    const std::vector<float> out = Blocks(4);
    for (int32_t i = 0; i < 700; ++i) ASSERT_EQ(out[size_t(i)], RampValue(i)) << i;
    for (int32_t i = 700; i < 1024; ++i) ASSERT_EQ(out[size_t(i)], 0.0f) << i;
    EXPECT_TRUE(Done(h));
}

TEST_F(SndPlayer1Test, DroppedRequestsAreDoneOnceTheirCommandRanAndHoldNothingUp)
{
    const SampleFile good = Ramp(300);
    SampleFileSource adpcm;
    adpcm.codec = SNDPLAYER_CODEC_GCADPCM;
    adpcm.samples.assign(280, 0.25f);
    const SampleFile noDecoder = WriteSampleFile(adpcm);

    const float pastEnd = Play(good.ram.data(), 0.0, 1.0);  // a seek beyond its 300 samples
    const float codec = Play(noDecoder.ram.data());
    const float played = Play(good.ram.data());
    EXPECT_FALSE(Done(pastEnd));
    EXPECT_FALSE(Done(codec));
    // The last samples play in the second block; the third block's tick sees it ended.
    const std::vector<float> out = Blocks(3);
    EXPECT_TRUE(Done(pastEnd));
    EXPECT_TRUE(Done(codec));
    for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(out[size_t(i)], RampValue(i)) << i;
    EXPECT_TRUE(Done(played));

    // A full queue drops the fifth.
    float handles[5];
    for (float& h : handles) h = Play(good.ram.data());
    system->ExecuteCommands();
    EXPECT_FALSE(Done(handles[3]));
    EXPECT_FALSE(Done(handles[4]));  // reported once nothing plays
    Blocks(6);
    EXPECT_TRUE(Done(handles[4]));
    EXPECT_TRUE(Done(handles[3]));
}

TEST_F(SndPlayer1Test, AStartHalfABlockAheadGivesExactlyThatMuchSilence)
{
    const SampleFile f = Ramp(300);
    Play(f.ram.data(), time + 128.0 / 32000.0);
    const std::vector<float> out = Blocks(2);
    for (int32_t i = 0; i < 128; ++i) ASSERT_EQ(out[size_t(i)], 0.0f) << i;
    for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(out[size_t(128 + i)], RampValue(i)) << i;
}

TEST_F(SndPlayer1Test, RequestsOfOneRateStitchAndANewRateCostsOneEmptyCall)
{
    const SampleFile a = Ramp(300), b = Ramp(200), c = Ramp(100, -1, 16000);
    Play(a.ram.data());
    Play(b.ram.data());
    std::vector<float> out = Blocks(2);
    for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(out[size_t(i)], RampValue(i)) << i;
    for (int32_t i = 0; i < 200; ++i) ASSERT_EQ(out[size_t(300 + i)], RampValue(i)) << i;

    Play(c.ram.data());
    system->ExecuteCommands();
    system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
    player->mSamplesRequested = 64;
    EXPECT_EQ(SndPlayer1::Process(player, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(mixer->mSrcNumSamples, 0);
    EXPECT_EQ(mixer->mSrcSampleRate, 16000.0f);
    EXPECT_EQ(SndPlayer1::Process(player, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(mixer->mSrcNumSamples, 64);
}

TEST_F(SndPlayer1Test, ALoopRepeatsItsSectionSampleExactlyAndASeekOnItStartsAtTheStart)
{
    for (uint8_t version : {0, 1}) {
        const SampleFile f = Ramp(500, 150, 32000, version);
        Play(f.ram.data(), 0.0, 0.004);  // a seek is ignored on a looped sample
        const std::vector<float> out = Blocks(6);
        for (int32_t i = 0; i < 150 + 3 * 350; ++i) {
            const int32_t at = i < 500 ? i : 150 + (i - 150) % 350;
            ASSERT_EQ(out[size_t(i)], RampValue(at)) << "format " << int(version) << " sample " << i;
        }
        Event(SndPlayer1::EVENT_STOP, nullptr);
        Blocks(1);
    }
}

TEST_F(SndPlayer1Test, AStopFallsLinearlyToZeroInSixteenSamples)
{
    const SampleFile f = Ramp(5000);
    Play(f.ram.data());
    Blocks(1);
    const float last = RampValue(255);
    Event(SndPlayer1::EVENT_STOP, nullptr);
    const std::vector<float> out = Blocks(1);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(out[size_t(i)], last * float(15 - i) / 16.0f, 1e-6f) << i;
    for (int i = 16; i < 256; ++i) ASSERT_EQ(out[size_t(i)], 0.0f) << i;
}

TEST_F(SndPlayer1Test, DamagedChunksEndTheirRequestAndTheNextPlays)
{
    struct Case {
        const char* name;
        uint32_t word0, word1;  // the second chunk's header
    };
    const Case cases[] = {
        {"size below its header", 4, 100},
        {"more samples than remain", 208, 5000},
        {"samples beyond the block", 208, 200},  // the rest of the sample from half its bytes
    };
    for (const Case& c : cases) {
        SampleFile bad = Ramp(300);
        WriteBig32(bad.ram.data() + 8 + 208, c.word0);
        WriteBig32(bad.ram.data() + 8 + 212, c.word1);
        const SampleFile good = Ramp(100);
        const float h = Play(bad.ram.data());
        Play(good.ram.data());
        const std::vector<float> out = Blocks(2);
        EXPECT_TRUE(Done(h)) << c.name;
        // Nothing of the damaged sample is heard; the good one plays at once.
        for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(out[size_t(i)], RampValue(i)) << c.name << " " << i;
        Event(SndPlayer1::EVENT_STOP, nullptr);
        Blocks(1);
    }
}

}  // namespace
