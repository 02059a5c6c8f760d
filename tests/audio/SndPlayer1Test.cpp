// The sample player on the offline mixer: handles, dropped requests, start
// times, stitching, loops, seeks, the stop fade and damaged data.
#include <algorithm>
#include <cmath>
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/codec/DecoderRegistry.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "lib/SampleFileWriter.h"

namespace {

using namespace audiotest;

// Drives a player through its events on an offline mixer and compares the recorded blocks with the
// samples that were written. Ramp builds a sample in memory, Play queues it and returns the
// request's handle, Blocks mixes and collects the output, and Done asks whether a handle has
// finished. Requests take effect when the system's commands run, so a test mixes or runs the
// commands before it expects a result. The sample data is read while it plays, so each test keeps
// its sample file alive for that long.
Param SndFloat(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

// A mono PCM sample whose sample i is (i % 200 + 1) / 256.
SampleFile Ramp(int32_t count, int32_t loopStart = -1, int32_t rate = 32000, uint8_t version = 0)
{
    // With 100 samples a chunk, a mono 16-bit chunk takes 8 bytes of header and 200 of data, the
    // 208 that the damaged-data test builds on.
    SampleFileSource s;
    s.version = version;
    s.sampleRate = rate;
    s.loopStart = loopStart;
    s.samplesPerChunk = 100;
    for (int32_t i = 0; i < count; ++i) s.samples.push_back(float(i % 200 + 1) / 256.0f);
    return WriteSampleFile(s);
}
// What a ramp sample becomes after 16-bit storage: sample 0 is 1/256, stored as 128 and read as
// 128/32768. Comparing with the stored value allows exact equality.
float RampValue(int32_t i) { return float(int16_t(float(i % 200 + 1) / 256.0f * 32767.0f + 0.5f)) / 32768.0f; }

struct SndPlayer1Test : MixingSystem {
    void SetUp() override
    {
        MixingSystem::SetUp();
        system->GetDecoderRegistry()->RegisterAllDecoders();
        Param r = PointerParam(&log);
        // Four requests fit in the queue; the dropped-request test fills it and sends one more.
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
    float Play(const void* ram, double startTime = 0.0, double seekTime = 0.0, const void* seekTable = nullptr)
    {
        Param p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE + 1] = {};
        p[SndPlayer1::PLAY1PARAM_STARTTIME].mDouble = startTime;
        p[SndPlayer1::PLAY1PARAM_SEEKTIME].mDouble = seekTime;
        // A tagged null path makes this a play from RAM.
        p[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString = {Param::TAG_PSTRING, nullptr};
        p[SndPlayer1::PLAY1PARAM_RAMDATA] = PointerParam(const_cast<void*>(ram));
        p[SndPlayer1::PLAY1PARAM_SEEKTABLE] = PointerParam(const_cast<void*>(seekTable));
        p[SndPlayer1::PLAY1PARAM_EXPELMODE] = SndFloat(0.0f);
        Event(SndPlayer1::EVENT_PLAY1, p);
        // The player writes the handle back into the parameter array, so it is read after the
        // event has returned.
        return p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE].mSafeFloat.value;
    }
    bool Done(float handle)
    {
        // The first parameter carries the handle in, the second brings the answer out.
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
            // Stands in for a frame in which the recorder got nothing, so every frame adds exactly
            // 256 samples.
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
    // Four blocks are 1024 samples: 700 of sound and 324 that have to be silent.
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

    // One second is sample 32000 at this rate.
    const float pastEnd = Play(good.ram.data(), 0.0, 1.0);  // a seek beyond its 300 samples
    const float codec = Play(noDecoder.ram.data());
    const float played = Play(good.ram.data());
    // Both are still waiting in the command queue here, so neither can be reported as done yet.
    EXPECT_FALSE(Done(pastEnd));
    EXPECT_FALSE(Done(codec));
    // The last samples play in the second block; the third block's tick sees it ended.
    const std::vector<float> out = Blocks(3);
    EXPECT_TRUE(Done(pastEnd));
    EXPECT_TRUE(Done(codec));
    // The good sample starts at index 0, so the two dropped requests ahead of it cost no time at
    // all.
    for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(out[size_t(i)], RampValue(i)) << i;
    EXPECT_TRUE(Done(played));

    // A full queue drops the fifth.
    float handles[5];
    for (float& h : handles) h = Play(good.ram.data());
    system->ExecuteCommands();
    EXPECT_FALSE(Done(handles[3]));
    EXPECT_FALSE(Done(handles[4]));  // reported once nothing plays
    // Four samples of 300 make 1200, which end in the fifth block; the sixth block's tick sees the
    // last one finished.
    Blocks(6);
    EXPECT_TRUE(Done(handles[4]));
    EXPECT_TRUE(Done(handles[3]));
}

TEST_F(SndPlayer1Test, AStartHalfABlockAheadGivesExactlyThatMuchSilence)
{
    const SampleFile f = Ramp(300);
    // 128 samples at 32000 are 0.004 seconds, counted from the time of the next block to be mixed.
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
    // 300 and 200 samples fit into two blocks of 256, with the join at index 300, inside the
    // second block.
    std::vector<float> out = Blocks(2);
    for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(out[size_t(i)], RampValue(i)) << i;
    for (int32_t i = 0; i < 200; ++i) ASSERT_EQ(out[size_t(300 + i)], RampValue(i)) << i;

    Play(c.ram.data());
    // Does by hand what comes before the mixer in a frame, so that Process can be called directly
    // and its single calls examined.
    system->ExecuteCommands();
    system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
    player->mSamplesRequested = 64;
    // The first call delivers no samples but still reports data available and announces the new
    // rate; the samples follow in the next call. A caller must therefore not take an empty result
    // for the end.
    EXPECT_EQ(SndPlayer1::Process(player, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(mixer->mSrcNumSamples, 0);
    EXPECT_EQ(mixer->mSrcSampleRate, 16000.0f);
    EXPECT_EQ(SndPlayer1::Process(player, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(mixer->mSrcNumSamples, 64);
}

TEST_F(SndPlayer1Test, ALoopRepeatsItsSectionSampleExactlyAndASeekOnItStartsAtTheStart)
{
    for (uint8_t version : {0, 1}) {
        for (int32_t loop : {150, 0}) {
            const SampleFile f = Ramp(500, loop, 32000, version);
            // 0.004 seconds would be sample 128, yet the comparison below starts at sample 0.
            Play(f.ram.data(), 0.0, 0.004);  // a seek is ignored on a looped sample
            const std::vector<float> out = Blocks(6);
            for (int32_t i = 0; i < loop + 3 * (500 - loop); ++i) {
                // For a loop at 150, i = 499 is the last of the first pass and i = 500 maps back
                // to 150. The ramp's value there is 151/256, whereas running on would give
                // 101/256.
                const int32_t at = i < 500 ? i : loop + (i - loop) % (500 - loop);
                ASSERT_EQ(out[size_t(i)], RampValue(at)) << "format " << int(version) << " loop " << loop << " sample " << i;
            }
            // A looped sample never ends by itself, so it has to be stopped before the next case
            // plays.
            Event(SndPlayer1::EVENT_STOP, nullptr);
            Blocks(1);
        }
    }
}

TEST_F(SndPlayer1Test, AStopFallsLinearlyToZeroInSixteenSamples)
{
    const SampleFile f = Ramp(5000);
    Play(f.ram.data());
    Blocks(1);
    // One block has played, so sample 255 was the last one heard and the fade starts from its
    // level.
    const float last = RampValue(255);
    Event(SndPlayer1::EVENT_STOP, nullptr);
    const std::vector<float> out = Blocks(1);
    // The first faded sample is already down to 15/16 of the last level, and the sixteenth is
    // exactly zero.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(out[size_t(i)], last * float(15 - i) / 16.0f, 1e-6f) << i;
    for (int i = 16; i < 256; ++i) ASSERT_EQ(out[size_t(i)], 0.0f) << i;
}

TEST_F(SndPlayer1Test, DamagedChunksEndTheirRequestAndTheNextPlays)
{
    struct Case {
        const char* name;
        uint32_t word0, word1;  // the second chunk's header
    };
    // The first chunk stays intact in each case and the second has 200 samples still to deliver. A
    // size of 4 is less than the 8-byte header, 5000 exceeds the 200 remaining, and 200 samples
    // would need 400 bytes where the block has 200.
    const Case cases[] = {
        {"size below its header", 4, 100},
        {"more samples than remain", 208, 5000},
        {"samples beyond the block", 208, 200},  // the rest of the sample from half its bytes
    };
    for (const Case& c : cases) {
        SampleFile bad = Ramp(300);
        // Skips the 8 bytes before the chunks and the first chunk of 208, which leads to the
        // second chunk's size word; its sample count follows 4 bytes later.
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

TEST_F(SndPlayer1Test, ALoopedSpeexSampleFromTheWriterPlaysOnPastItsEnd)
{
    SampleFileSource s;
    s.codec = SNDPLAYER_CODEC_QXSPEEX;
    s.loopStart = 3000;  // written at the frame start 2691: a chunk starts there
    for (int32_t i = 0; i < 6000; ++i) s.samples.push_back(float(0.5 * std::sin(6.283185307179586 * 500.0 * i / 32000.0)));
    const SampleFile f = WriteSampleFile(s);
    const float h = Play(f.ram.data());
    // Past three passes of the loop it still plays, and its last pass is heard.
    const std::vector<float> out = Blocks(80);
    EXPECT_FALSE(Done(h));
    float peak = 0.0f;
    for (size_t i = out.size() - 3000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
    // Speex is lossy, so the level is tested rather than the samples: a 0.5 sine has to leave a
    // clear peak.
    EXPECT_GT(peak, 0.1f);
}

// Three tones no short period repeats, so only the right lag lines them up.
float SpeexSeekSignal(int32_t i)
{
    // The amplitudes add up to 0.6, so the sum cannot clip.
    const double t = i / 32000.0;
    return float(0.25 * std::sin(6.283185307179586 * 523.0 * t) + 0.2 * std::sin(6.283185307179586 * 1187.0 * t) +
                 0.15 * std::sin(6.283185307179586 * 2311.0 * t));
}

TEST_F(SndPlayer1Test, ASpeexSeekPlaysFromItsSampleInTheFirstChunkAndBeyondIt)
{
    // Chunks of 4611, 5120, 5120 and 1149 samples.
    SampleFileSource s;
    s.codec = SNDPLAYER_CODEC_QXSPEEX;
    for (int32_t i = 0; i < 16000; ++i) s.samples.push_back(SpeexSeekSignal(i));
    const SampleFile f = WriteSampleFile(s);
    const std::vector<uint8_t> table = WriteSampleSeekTable(f, kSpeexSeekLatency);
    auto playFrom = [&](int32_t position) {
        Play(f.ram.data(), 0.0, position / 32000.0, position ? table.data() : nullptr);
        // 66 blocks are 16896 samples, enough for all 16000 and any silence before them.
        std::vector<float> out = Blocks(66);
        Event(SndPlayer1::EVENT_STOP, nullptr);
        Blocks(1);
        size_t first = 0, end = out.size();
        while (first < end && out[first] == 0.0f) ++first;
        while (end > first && out[end - 1] == 0.0f) --end;
        return std::vector<float>(out.begin() + long(first), out.begin() + long(end));
    };
    const std::vector<float> whole = playFrom(0);
    ASSERT_EQ(whole.size(), 16000u);
    // Reading from the first chunk (5000 reads from 3720) decodes exactly as
    // from the start.
    for (const int32_t position : {1000, 5000}) {
        const std::vector<float> seek = playFrom(position);
        ASSERT_EQ(seek.size(), size_t(16000 - position)) << position;
        for (size_t i = 0; i < seek.size(); ++i) ASSERT_EQ(seek[i], whole[size_t(position) + i]) << position << " " << i;
    }
    // Past it a fresh decoder enters the coded stream part-way: the samples
    // line up with the whole sample's (lag 0) once its states have settled.
    for (const int32_t position : {7000, 12345}) {
        const std::vector<float> seek = playFrom(position);
        ASSERT_EQ(seek.size(), size_t(16000 - position)) << position;
        int best = 0;
        double bestCorrelation = -1.0;
        for (int lag = -600; lag <= 600; ++lag) {
            double c = 0.0, a = 0.0, b = 0.0;
            // The window starts 655 samples after the later seek, giving the decoder time to
            // settle, and ends early enough that a lag of 600 stays inside the 16000 samples.
            for (int32_t i = 13000; i < 15000; ++i) {
                // Index i - position in the seek is sample i of the whole, so a correct seek
                // correlates best at lag 0, and a seek that lands late or early moves the peak.
                const double x = seek[size_t(i - position)], y = whole[size_t(i + lag)];
                c += x * y, a += x * x, b += y * y;
            }
            // Normalising makes the correlation independent of level, and the small term avoids
            // dividing by zero when one side is silent.
            c /= std::sqrt(a * b) + 1e-12;
            if (c > bestCorrelation) bestCorrelation = c, best = lag;
        }
        EXPECT_EQ(best, 0) << position;
        EXPECT_GT(bestCorrelation, 0.9) << position;
    }
}

// A player made without a queue length holds one request: once that has
// played, a player that dies with its sound lets its voice go.
TEST_F(SndPlayer1Test, AOneRequestPlayerThatDiesWithItsSoundIsExpelledOnceItHasPlayed)
{
    Param r = PointerParam(&log);
    Voice* single = MakeActiveVoice(system, 0, {Config(SndPlayer1::GetPlugInDescRunTime(), 2), Config(Recorder::Desc(), 1, &r)});
    ASSERT_NE(single, nullptr);
    const SampleFile f = Ramp(300);
    Param p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE + 1] = {};
    p[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString = {Param::TAG_PSTRING, nullptr};
    p[SndPlayer1::PLAY1PARAM_RAMDATA] = PointerParam(const_cast<uint8_t*>(f.ram.data()));
    // This mode ties the voice's life to the playback; the fixture's Play passes 0 instead and its
    // voice stays.
    p[SndPlayer1::PLAY1PARAM_EXPELMODE] = SndFloat(float(SndPlayer1::EXPELMODE_DIE));
    system->Lock();
    single->GetPlugIn(0)->Event1(SndPlayer1::EVENT_PLAY1, p);
    system->Unlock();
    // The sample ends in the second block. The limit of 12 frames makes a voice that is never
    // expelled fail the check below instead of looping forever.
    for (int i = 0; i < 12 && single->mExpelReason == EXPELREASON_NOTEXPELLED; ++i) Frame();
    EXPECT_EQ(single->mExpelReason, EXPELREASON_PLAYBACKOVER);
    single->ReleaseImmediate(false);  // off the active list, the fixture would not
}

}  // namespace
