// The granular engine player: creation, play and stop, the rate it
// announces, reading and resampling, the jumps and their crossfades, the
// guards of a very high pitch and of the recording's end, the firing
// frequency it plays at a steady RPM, and the demo disc's sweep at top revs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "VoicePlugInTestSupport.h"
#include "audio/plugins/Resample.h"
#include "audio/slicko/SlickoPlayer.h"
#include "host/os/OSReport.h"
#include "lib/EngineSoundDiscWriter.h"
#include "lib/GranularEngineWriter.h"

namespace slicko_player_test {

using namespace qv::audio::core;
using audiotest::PointerParam;

// The default sweep (1000 to 10000 RPM over 200 cycles at 32000 Hz), made once.
const GranularData& DefaultSweep()
{
    static const GranularData g = WriteGranularEngine(GranularSweep{});
    return g;
}

std::string gPlayerReports;
void KeepPlayerReport(const char* text) { gPlayerReports += text; }

struct SlickoPlayerTest : audiotest::VoicePlugInTest {
    void SetUp() override
    {
        VoicePlugInTest::SetUp();
        gPlayerReports.clear();
        previousHook = OSHostSetReportHook(&KeepPlayerReport);
    }
    void TearDown() override
    {
        OSHostSetReportHook(previousHook);
        VoicePlugInTest::TearDown();
    }
    std::vector<uint8_t>& Keep(std::vector<uint8_t> bytes) { return data.emplace_back(std::move(bytes)); }
    SlickoPlayer* MakeOn(std::vector<uint8_t>& bytes)
    {
        Param ctor = PointerParam(bytes.data());
        return Make<SlickoPlayer>(1, &ctor);
    }
    SlickoPlayer* MakeDefault() { return MakeOn(Keep(DefaultSweep().bytes)); }
    void Post(SlickoPlayer* p, int event)
    {
        system->Lock();
        p->EventEvent(event, nullptr);
        system->Unlock();
        system->ExecuteCommands();
    }
    // One process call for n samples at the mixer's time, which then moves on.
    std::vector<float> Block(SlickoPlayer* p, int n = 256)
    {
        SlickoPlayer::PreProcess(p, mixer.get(), false, n);
        mixer->mSrcNumSamples = -1;
        status = SlickoPlayer::Process(p, mixer.get(), false);
        std::vector<float> out;
        if (status == BUFFERSTATUS_AVAILABLE && mixer->mSrcNumSamples > 0)
            out.assign(In(0), In(0) + mixer->mSrcNumSamples);
        mixer->mCurrentMixTime += n / 32000.0;
        return out;
    }
    // A player that never jumps, reading on from `pos`.
    SlickoPlayer* Reader(int pos, float rpm)
    {
        SlickoPlayer* p = MakeDefault();
        Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, rpm);
        Post(p, SlickoPlayer::EVENT_PLAY);
        p->mPlaybackPos = pos;
        p->mNextJumpTime = 1e9;
        return p;
    }
    bool Reported(const char* text) const { return gPlayerReports.find(text) != std::string::npos; }

    std::list<std::vector<uint8_t>> data;
    BufferStatus status = BUFFERSTATUS_UNAVAILABLE;
    OSHostReportHook previousHook = nullptr;
};

void PutWordAt(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(SlickoRandomTest, TheSpreadFollowsItsSeedFromTheCreationValue)
{
    struct Step {
        float value;
        uint32_t seed;
    };
    uint32_t seed = 0x12345678u;
    for (const Step& s : {Step{1.4222223f, 0x807D9BE9u}, {0.038332835f, 0x6CEFD585u}, {8.510692f, 0x938B47F6u},
                          {1.5268803f, 0x94706365u}}) {
        EXPECT_FLOAT_EQ(slickoRandom(10.0f, seed), s.value);
        EXPECT_EQ(seed, s.seed);
    }
    EXPECT_EQ(slickoRandom(0.0f, seed), 0.0f);
}

TEST_F(SlickoPlayerTest, CreationNeedsUsableDataAndPublishesTheirRange)
{
    struct Case {
        const char* name;
        int damage;  // 0 none, 1 magic, 2 version, 3 sample rate 0
        bool pointer, succeeds;
    };
    for (const Case& c : {Case{"good", 0, true, true}, {"no pointer", 0, false, false}, {"magic", 1, true, false},
                          {"version", 2, true, false}, {"rate 0", 3, true, false}}) {
        std::vector<uint8_t>& bytes = Keep(DefaultSweep().bytes);
        if (c.damage == 1) bytes[0] = 's';
        if (c.damage == 2) bytes[4] = '1';
        if (c.damage == 3) PutWordAt(bytes, 28, 0);
        Param ctor = PointerParam(c.pointer ? bytes.data() : nullptr);
        EXPECT_EQ(Make<SlickoPlayer>(1, &ctor) != nullptr, c.succeeds) << c.name;
    }
    EXPECT_EQ(Make<SlickoPlayer>(1, nullptr), nullptr);

    GranularSweep sweep;
    sweep.minRpm = 800.0f;
    sweep.maxRpm = 9500.0f;
    sweep.sampleRate = 24000;
    std::vector<uint8_t>& bytes = Keep(WriteGranularEngine(sweep).bytes);
    Param ctor = PointerParam(bytes.data());
    PlugInConfig1 config{&ctor, SlickoPlayer::GetPlugInDescRunTime(), 1};
    EXPECT_EQ(SlickoPlayer::GetSize(&config), SlickoPlayer::TableOffset() + 4 * (20 + 200 + 2));
    SlickoPlayer* p = MakeOn(bytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mAttribute[SlickoPlayer::ATTRIBUTE_GETSAMPLERATE].mSafeFloat.value, 24000.0f);
    EXPECT_EQ(p->mAttribute[SlickoPlayer::ATTRIBUTE_GETMINFREQUENCY].mSafeFloat.value, 800.0f);
    EXPECT_EQ(p->mAttribute[SlickoPlayer::ATTRIBUTE_GETMAXFREQUENCY].mSafeFloat.value, 9500.0f);
    EXPECT_EQ(p->mAttribute[SlickoPlayer::ATTRIBUTE_SETFREQUENCY].mSafeFloat.value, 1000.0f);
    EXPECT_EQ(p->mSampleRate, 24000.0f);
    EXPECT_EQ(p->mPrevSampleRate, 32000.0f);
    EXPECT_EQ(p->mOverlapSize, 12);
    EXPECT_EQ(p->mSynthData.mOldDataBlockIndex, -1);
    EXPECT_EQ(p->mSynthData.Cyc()[200], WriteGranularEngine(sweep).cyc[200]);
}

TEST_F(SlickoPlayerTest, PlayAndStopArriveAsCommandsAndPlayGoesOnWhereItStopped)
{
    SlickoPlayer* p = MakeDefault();
    EXPECT_TRUE(Block(p).empty());
    EXPECT_EQ(status, BUFFERSTATUS_UNAVAILABLE);
    Post(p, SlickoPlayer::EVENT_PLAY);
    EXPECT_EQ(Block(p).size(), 256u);
    const int pos = p->mPlaybackPos;
    EXPECT_GT(pos, 0);
    Post(p, SlickoPlayer::EVENT_STOP);
    EXPECT_TRUE(Block(p).empty());
    EXPECT_EQ(status, BUFFERSTATUS_UNAVAILABLE);
    EXPECT_EQ(p->mPlaybackPos, pos);
    Post(p, SlickoPlayer::EVENT_PLAY);
    p->mNextJumpTime = 1e9;
    Block(p);
    EXPECT_GT(p->mPlaybackPos, pos);
}

TEST_F(SlickoPlayerTest, ADifferentDataRateIsAnnouncedFirstAndAnEqualOneIsNot)
{
    for (int32_t rate : {32000, 24000}) {
        GranularSweep sweep;
        sweep.cycles = 20;
        sweep.sampleRate = rate;
        SlickoPlayer* p = MakeOn(Keep(WriteGranularEngine(sweep).bytes));
        Post(p, SlickoPlayer::EVENT_PLAY);
        const size_t first = Block(p).size();
        EXPECT_EQ(status, BUFFERSTATUS_AVAILABLE) << rate;
        EXPECT_EQ(mixer->mSrcSampleRate, float(rate)) << rate;
        EXPECT_EQ(mixer->mSrcNumChannels, 1) << rate;
        EXPECT_EQ(first, rate == 32000 ? 256u : 0u) << rate;
        EXPECT_EQ(Block(p).size(), 256u) << rate;
    }
}

TEST_F(SlickoPlayerTest, ReadingCopiesOrInterpolatesAndOutOfRangeGivesSilence)
{
    SlickoPlayer* p = MakeDefault();
    SlickoPlayer::SlickoSynthData& d = p->mSynthData;
    const std::vector<int16_t>& pcm = DefaultSweep().pcm;
    // The decoded recording, block by block, for the expectations.
    auto decoded = [&](int s) {
        float block[32];
        SlickoDecodeBlock(DefaultSweep().bytes.data() + 32 + 4 * 222 + 19 * (s / 32), block);
        return block[s % 32] / 32768.0f;
    };
    float dst[16], scratch[20];
    // Equal counts: straight copies across a block boundary, no history.
    std::fill(std::begin(scratch), std::end(scratch), 99.0f);
    ASSERT_TRUE(d.GetSamples(60, 10, 10, dst, scratch, false, system));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(dst[i], decoded(60 + i)) << i;
    for (float v : scratch) EXPECT_EQ(v, 99.0f);
    EXPECT_EQ(d.mLastInputSample, decoded(69));
    EXPECT_NEAR(dst[3] * 32768.0f, pcm[63], 0.04f * 32768.0f);

    // Twice as many out: halves between the history and each input; the last
    // output is the last input.
    d.mLastInputSample = 0.25f;
    ASSERT_TRUE(d.GetSamples(100, 4, 8, dst, scratch, false, system));
    const float x[4] = {decoded(100), decoded(101), decoded(102), decoded(103)};
    const float up[8] = {0.25f + 0.5f * (x[0] - 0.25f), x[0], x[0] + 0.5f * (x[1] - x[0]), x[1],
                         x[1] + 0.5f * (x[2] - x[1]), x[2], x[2] + 0.5f * (x[3] - x[2]), x[3]};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(dst[i], up[i]) << i;
    // Half as many: every second input.
    ASSERT_TRUE(d.GetSamples(200, 8, 4, dst, scratch, false, system));
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(dst[i], decoded(201 + 2 * i)) << i;
    ASSERT_TRUE(d.GetSamples(300, 0, 0, dst, scratch, false, system));
    EXPECT_EQ(d.mLastInputSample, 0.0f);

    // Past either end: the message, and zeros where the samples were to go.
    const int count = d.mSampleCount;
    for (int start : {count - 5, -1}) {
        std::fill(std::begin(dst), std::end(dst), 7.0f);
        gPlayerReports.clear();
        EXPECT_FALSE(d.GetSamples(start, 10, 12, dst, scratch, false, system));
        for (int i = 0; i < 12; ++i) EXPECT_EQ(dst[i], 0.0f) << start << ": " << i;
        EXPECT_EQ(dst[12], 7.0f);
        EXPECT_EQ(gPlayerReports, "SlickoSynthData::GetSamples FAILED! Startsample=" + std::to_string(start) +
                                      " numInputSamples=10 mSampleCount=" + std::to_string(count) + "\n");
    }
}

TEST_F(SlickoPlayerTest, PlayingPastTheRecordingGivesSilenceNotTheBuffersOldContents)
{
    SlickoPlayer* p = Reader(DefaultSweep().cyc[200] + 100, 5000.0f);
    float* next = mixer->mpSampleBuffer[1]->mpStorage;
    std::fill(next, next + 256, 5.0f);
    const std::vector<float> out = Block(p);
    ASSERT_EQ(out.size(), 256u);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(Reported("SlickoSynthData::GetSamples FAILED!"));
}

TEST_F(SlickoPlayerTest, TheFirstJumpMovesWithoutACrossfadeAndLaterOnesCrossfade)
{
    // From the start, the first jump lands on the target's cycle (two short
    // of the end at most) and plays from there as a plain read would.
    struct Case {
        float rpm;
        int cycle;  // -1: the target's own
    };
    SlickoPlayer* a = nullptr;
    for (const Case& c : {Case{10000.0f, 198}, {15000.0f, 198}, {5000.0f, -1}}) {
        a = MakeDefault();
        Set(a, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, c.rpm);
        Post(a, SlickoPlayer::EVENT_PLAY);
        const SlickoPlayer::SlickoSynthData& d = a->mSynthData;
        const float tc = d.SampleToCycle(d.FrequencyToSample(c.rpm));
        SlickoPlayer* plain = Reader(d.Cyc()[c.cycle < 0 ? int(tc) : c.cycle], c.rpm);
        EXPECT_EQ(Block(a), Block(plain)) << c.rpm;
        EXPECT_EQ(a->mPlaybackPos, plain->mPlaybackPos) << c.rpm;
    }
    // Then, on from 5000 RPM, a jump with blocks kept: the first 16 samples
    // fade from what was playing into the new place.
    const SlickoPlayer::SlickoSynthData& d = a->mSynthData;
    a->mNextJumpTime = 0.0;
    Set(a, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, 7000.0f);
    const float cur = d.SampleToCycle(a->mPlaybackPos);
    const float target = d.SampleToCycle(d.FrequencyToSample(7000.0f));
    const int next = d.CycleToSample(cur + float(int(target - cur)));
    SlickoPlayer* from = Reader(a->mPlaybackPos, 7000.0f);
    from->mSynthData.mLastInputSample = d.mLastInputSample;
    const std::vector<float> fadingOut = Block(from, 16);
    SlickoPlayer* to = Reader(next, 7000.0f);
    to->mSynthData.mLastInputSample = from->mSynthData.mLastInputSample;
    const std::vector<float> fadingIn = Block(to, 16);
    const std::vector<float> after = Block(to, 240);
    const std::vector<float> out = Block(a);
    ASSERT_EQ(out.size(), 256u);
    for (int i = 0; i < 16; ++i) {
        float want = fadingOut[i] * (1.0f - float(i) / 16.0f);
        want += fadingIn[i] * float(i) / 16.0f;
        EXPECT_FLOAT_EQ(out[i], want) << i;
    }
    EXPECT_EQ(std::vector<float>(out.begin() + 16, out.end()), after);
}

TEST_F(SlickoPlayerTest, OnlyATargetAWholeCycleAwayMakesAJump)
{
    SlickoPlayer* probe = MakeDefault();
    const SlickoPlayer::SlickoSynthData& d = probe->mSynthData;
    const float tc = d.SampleToCycle(d.FrequencyToSample(5000.0f));
    struct Case {
        float offset;  // where playback stands, in cycles from the target
        bool jumps;
    };
    for (const Case& c : {Case{-0.6f, false}, {-1.5f, true}, {0.6f, false}, {1.5f, true}}) {
        const int pos = d.CycleToSample(tc + c.offset);
        SlickoPlayer* p = MakeDefault();
        Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, 5000.0f);
        Post(p, SlickoPlayer::EVENT_PLAY);
        p->mPlaybackPos = pos;
        SlickoPlayer* plain = Reader(pos, 5000.0f);
        const std::vector<float> out = Block(p);
        EXPECT_EQ(out != Block(plain), c.jumps) << c.offset;
        EXPECT_EQ(p->mPlaybackPos != plain->mPlaybackPos, c.jumps) << c.offset;
        // A jump moves by whole cycles: the phase inside the cycle stays.
        const float moved = d.SampleToCycle(p->mPlaybackPos) - d.SampleToCycle(plain->mPlaybackPos);
        EXPECT_NEAR(moved, std::round(moved), 0.05f) << c.offset;
    }
}

TEST_F(SlickoPlayerTest, WithoutShuffleItStaysOnTheCycleOfTheRequestedRpm)
{
    // The sweep's cycle for the RPM, 200 (rpm - 1000) / 9000, within 0..198; the
    // frequency table's straight segments put the target within a quarter cycle of it.
    struct Case {
        float rpm, cycle;
    };
    for (const Case& c : {Case{500, 0}, {1500, 11.11f}, {4000, 66.67f}, {9000, 177.78f}, {15000, 198}}) {
        SlickoPlayer* p = MakeDefault();
        Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, c.rpm);
        Post(p, SlickoPlayer::EVENT_PLAY);
        // Between two jump decisions playback moves on by up to 2 blocks.
        const float ahead = 2.0f * 256.0f * c.rpm / (120.0f * 32000.0f);
        for (int block = 0; block < 40; ++block) {
            Block(p);
            const float at = p->mSynthData.SampleToCycle(p->mPlaybackPos);
            ASSERT_GE(at, c.cycle - 1.25f) << c.rpm << " block " << block;
            ASSERT_LE(at, c.cycle + 1.25f + ahead) << c.rpm << " block " << block;
        }
    }
}

TEST_F(SlickoPlayerTest, AShuffleWiderThanTheRecordingSpreadsOverItAndNoFurther)
{
    SlickoPlayer* p = MakeDefault();
    Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, 9500.0f);
    Set(p, SlickoPlayer::ATTRIBUTE_SETSHUFFLEWIDTH, 20000.0f);
    Post(p, SlickoPlayer::EVENT_PLAY);
    float lowest = 200.0f, highest = 0.0f;
    for (int block = 0; block < 125; ++block) {
        Block(p);
        const float at = p->mSynthData.SampleToCycle(p->mPlaybackPos);
        lowest = std::fmin(lowest, at);
        highest = std::fmax(highest, at);
    }
    EXPECT_LT(lowest, 50.0f);
    EXPECT_GT(highest, 150.0f);
    EXPECT_LT(highest, 200.0f);
    EXPECT_FALSE(Reported("FAILED")) << gPlayerReports;
}

TEST_F(SlickoPlayerTest, APitchAbove64StillFinishesEveryRequest)
{
    // Recorded at 150 to 250 RPM, asked for up to 20000: a ratio above 80.
    GranularSweep sweep;
    sweep.minRpm = 150.0f;
    sweep.maxRpm = 250.0f;
    sweep.cycles = 8;
    sweep.segments = 2;
    std::vector<uint8_t>& bytes = Keep(WriteGranularEngine(sweep).bytes);
    for (float rpm : {20000.0f, 1e9f, -50.0f, NAN}) {
        gPlayerReports.clear();
        SlickoPlayer* p = MakeOn(bytes);
        Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, rpm);
        Post(p, SlickoPlayer::EVENT_PLAY);
        for (int block = 0; block < 4; ++block) {
            const std::vector<float> out = Block(p);
            ASSERT_EQ(out.size(), 256u) << rpm;
            EXPECT_EQ(p->mOutputSamplesRequested, 0) << rpm;
            for (float v : out) ASSERT_TRUE(std::isfinite(v)) << rpm;
        }
        // No RPM (or none that makes sense) holds the last sample, reading nothing.
        if (!(rpm > 0.0f)) {
            EXPECT_FALSE(Reported("FAILED")) << rpm << ": " << gPlayerReports;
        }
    }
}

TEST_F(SlickoPlayerTest, AChunkTakesAtMost64InputsAndGivesAtLeastOneOutput)
{
    // Evenly long cycles at 8000 Hz: pitch 2.5 reads 10 chunks of 64 for 25
    // outputs each, then 15 for the last 6; pitch 83 reads 64 for each output.
    struct Case {
        int32_t cycle;
        float rpm;
        int advance;
    };
    for (const Case& c : {Case{200, 12000.0f, 655}, {4000, 20000.0f, 256 * 64}}) {
        std::vector<int32_t> cyc;
        for (int j = 0; j <= 10; ++j) cyc.push_back(c.cycle * j);
        std::vector<int16_t> pcm(size_t(cyc.back()));
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(8000.0 * std::sin(0.05 * double(i)));
        SlickoPlayer* p = MakeOn(Keep(WriteGranularImage(1000.0f, 2000.0f, 8000, {0, cyc.back()}, cyc, pcm)));
        ASSERT_NE(p, nullptr);
        Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, c.rpm);
        Post(p, SlickoPlayer::EVENT_PLAY);
        p->mNextJumpTime = 1e9;
        Block(p);  // announces 8000 Hz
        p->mPlaybackPos = 2 * c.cycle;
        EXPECT_EQ(Block(p).size(), 256u) << c.cycle;
        EXPECT_EQ(p->mPlaybackPos - 2 * c.cycle, c.advance) << c.cycle;
    }
}

TEST_F(SlickoPlayerTest, TheCrossfadeCopyStopsAtTheLastBlock)
{
    // 1000 samples: 31 full blocks and one of 8; the data end with that block.
    std::vector<int32_t> cyc;
    for (int j = 0; j <= 10; ++j) cyc.push_back(100 * j);
    std::vector<int16_t> pcm(1000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(8000.0 * std::sin(0.05 * double(i)));
    std::vector<uint8_t>& bytes = Keep(WriteGranularImage(1000.0f, 2000.0f, 32000, {0, 1000}, cyc, pcm));
    SlickoPlayer* p = MakeOn(bytes);
    ASSERT_NE(p, nullptr);
    SlickoPlayer::SlickoSynthData& d = p->mSynthData;
    d.StoreDataForCrossfades(990);
    EXPECT_EQ(d.mOldDataBlockIndex, 30);
    EXPECT_EQ(d.mOldDataBlockCount, 2);
    EXPECT_EQ(std::memcmp(d.mOldDataBlock, bytes.data() + bytes.size() - 38, 38), 0);
    // Reads from the copy match the recording, also where a read runs past it.
    float kept[300], plain[300];
    for (int start : {985, 0}) {
        const int n = start == 0 ? 300 : 15;
        d.StoreDataForCrossfades(start);
        d.mCurrentBlock = -1;
        ASSERT_TRUE(d.GetSamples(start, n, n, kept, nullptr, true, system));
        d.mCurrentBlock = -1;
        ASSERT_TRUE(d.GetSamples(start, n, n, plain, nullptr, false, system));
        EXPECT_EQ(std::memcmp(kept, plain, sizeof(float) * n), 0) << start;
    }
}

// Firing frequency from upward zero crossings (interpolated between samples),
// counted only after the signal has gone clearly below zero.
double FiringHz(const std::vector<float>& x, double rate)
{
    std::vector<double> at;
    bool armed = false;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i] < -0.05f) armed = true;
        if (armed && x[i - 1] < 0.0f && x[i] >= 0.0f) {
            at.push_back(double(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
            armed = false;
        }
    }
    if (at.size() < 2) return 0.0;
    return double(at.size() - 1) * rate / (at.back() - at.front());
}

TEST_F(SlickoPlayerTest, ASteadyRpmFiresAtEightTimesRpmOver120)
{
    for (float rpm : {1000.0f, 3000.0f, 8000.0f}) {
        SlickoPlayer* p = MakeDefault();
        Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, rpm);
        Set(p, SlickoPlayer::ATTRIBUTE_SETSHUFFLEWIDTH, 3.0f);
        Post(p, SlickoPlayer::EVENT_PLAY);
        Block(p);
        std::vector<float> quarter;
        while (quarter.size() < 8000) {
            const std::vector<float> out = Block(p);
            quarter.insert(quarter.end(), out.begin(), out.end());
        }
        quarter.resize(8000);
        const double want = 8.0 * rpm / 120.0;
        EXPECT_NEAR(FiringHz(quarter, 32000.0), want, 0.02 * want) << rpm;
    }
}

TEST_F(SlickoPlayerTest, InAVoiceItsOwnRateIsResampledToTheOutputs)
{
    // Recorded at 24000 Hz, mixed at 32000 behind the resampler: after the
    // announcing pass the firing frequency is still 8 x rpm / 120.
    GranularSweep sweep;
    sweep.sampleRate = 24000;
    std::vector<uint8_t>& bytes = Keep(WriteGranularEngine(sweep).bytes);
    Param file = PointerParam(bytes.data());
    audiotest::Recorder::Log log;
    Param record = PointerParam(&log);
    Voice* voice = audiotest::MakeActiveVoice(system, 1,
                                              {audiotest::Config(SlickoPlayer::GetPlugInDescRunTime(), 1, &file),
                                               audiotest::Config(Resample::GetPlugInDescRunTime(), 1),
                                               audiotest::Config(audiotest::Recorder::Desc(), 1, &record)});
    ASSERT_NE(voice, nullptr);
    PlugIn* player = voice->GetPlugIn(0);
    Set(player, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, 4000.0f);
    Set(player, SlickoPlayer::ATTRIBUTE_SETSHUFFLEWIDTH, 3.0f);
    Post(static_cast<SlickoPlayer*>(player), SlickoPlayer::EVENT_PLAY);
    double time = 1.0;
    for (int block = 0; block < 40; ++block, time += 256.0 / 32000.0) {
        MixerExecuteParams p{time, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels,
                             system->mNumActiveVoices, 0};
        mixer->Execute(&p);
    }
    ASSERT_EQ(log.blocks.size(), 40u);
    std::vector<float> quarter;
    for (size_t b = 8; b < 40; ++b) quarter.insert(quarter.end(), log.blocks[b].begin(), log.blocks[b].end());
    quarter.resize(8000);
    EXPECT_NEAR(FiringHz(quarter, 32000.0), 8.0 * 4000.0 / 120.0, 0.02 * 8.0 * 4000.0 / 120.0);
}

}  // namespace slicko_player_test

namespace slicko_player_test {

// The demo disc's exhaust sweep as its writer puts it on the disc: the
// granular image inside the crossfade table.
std::vector<uint8_t> DemoDiscSweep()
{
    char tmpl[] = "/tmp/zyl-slicko-XXXXXX";
    const std::filesystem::path disc = mkdtemp(tmpl);
    std::vector<uint8_t> image;
    if (EngineSoundDiscWriter::Build(ZYL_DEMO_DATA_DIR, disc.string())) {
        std::ifstream in(disc / "SOUND" / "Engine" / "SLK" / "demo_exhaust.tmx", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = bytes.find("Slck");
        if (at != std::string::npos) image.assign(bytes.begin() + long(at), bytes.end());
    }
    std::error_code ec;
    std::filesystem::remove_all(disc, ec);
    return image;
}

// Held at the top of the recording's range and past it, with either of the
// demo engine's shuffle widths, the player reads on from where it jumps and
// never off the recording's end: no sample of silence, nothing reported.
TEST_F(SlickoPlayerTest, AtTopRevsTheDemoSweepNeverRunsOut)
{
    const std::vector<uint8_t> sweep = DemoDiscSweep();
    ASSERT_FALSE(sweep.empty());
    for (float rpm : {10000.0f, 11000.0f})
        for (float shuffle : {4.0f, 12.0f}) {
            gPlayerReports.clear();
            SlickoPlayer* p = MakeOn(Keep(sweep));
            Set(p, SlickoPlayer::ATTRIBUTE_SETFREQUENCY, rpm);
            Set(p, SlickoPlayer::ATTRIBUTE_SETSHUFFLEWIDTH, shuffle);
            Post(p, SlickoPlayer::EVENT_PLAY);
            size_t silence = 0, longest = 0;
            for (int block = 0; block < 2000; ++block)
                for (float v : Block(p)) longest = std::max(longest, silence = v == 0.0f ? silence + 1 : 0);
            EXPECT_FALSE(Reported("FAILED")) << rpm << " RPM, shuffle " << shuffle << ": " << gPlayerReports;
            EXPECT_LT(longest, 4u) << rpm << " RPM, shuffle " << shuffle;
        }
}

}  // namespace slicko_player_test
