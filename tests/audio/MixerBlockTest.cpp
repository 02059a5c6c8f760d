// The block mixer: assembling the input stage into whole blocks, tails of
// voices whose source ran dry, the discontinuity flag, and no voice hearing
// what another left in the buffers.
#include "PlugInTestSupport.h"
#include "audio/core/System.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/SimpleEffects.h"

namespace {

using namespace audiotest;

struct Mixing : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->SetSampleRate(32000.0f);
        mixer = new Mixer(system);
        ASSERT_TRUE(mixer->IsValid());
    }
    void TearDown() override
    {
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        delete mixer;
        AudioSystem::TearDown();
    }
    Voice* Sourced(std::vector<int> frames, float decay = 0.0f)
    {
        script.frames = std::move(frames);
        Param s = PointerParam(&script), r = PointerParam(&log);
        Voice* v = MakeActiveVoice(system, 0, {Config(ScriptedSource::Desc(), 1, &s), Config(Recorder::Desc(), 1, &r)});
        if (v) v->GetPlugIn(0)->SetDecay(decay);
        return v;
    }
    BufferStatus Block()
    {
        MixerExecuteParams p{time, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, system->mNumActiveVoices, 0};
        return mixer->Execute(&p);
    }
    Mixer* mixer = nullptr;
    Script script;
    Recorder::Log log;
    double time = 1.0;
};

TEST_F(Mixing, PassesOfOneHundredOneHundredAndFiftySixMakeOneBlockInOrder)
{
    Sourced({100, 100, 56});
    EXPECT_EQ(Block(), BUFFERSTATUS_AVAILABLE);
    ASSERT_EQ(log.blocks.size(), 1u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(log.blocks[0][i], i + 1) << i;
    ASSERT_EQ(script.mixTimes.size(), 3u);
    EXPECT_DOUBLE_EQ(script.mixTimes[0], 1.0);
    EXPECT_DOUBLE_EQ(script.mixTimes[1], 1.0 + 100 / 32000.0f);  // frames over the float rate
    EXPECT_DOUBLE_EQ(script.mixTimes[2], 1.0 + 100 / 32000.0f + 100 / 32000.0f);
    EXPECT_EQ(mixer->mSrcNumSamples, 256);
}

TEST_F(Mixing, AWholeBlockInOnePassIsNotCopied)
{
    Sourced({256});
    float* const first = mixer->mpMixBuffer[0];
    float* const collect = mixer->mpMixBuffer[2];
    collect[0] = -7.0f;
    Block();
    EXPECT_EQ(mixer->mpSampleBuffer[0]->mpStorage, first);  // no swap
    EXPECT_EQ(collect[0], -7.0f);  // the collecting buffer was not touched
    EXPECT_EQ(log.blocks[0][255], 256.0f);
}

TEST_F(Mixing, ASourceStoppingEarlyIsPaddedWithSilenceAndTheBlockCounts)
{
    Sourced({200, -1});
    mixer->mpMixBuffer[2][230] = 5.0f;  // stale data from before
    EXPECT_EQ(Block(), BUFFERSTATUS_AVAILABLE);
    ASSERT_EQ(log.blocks.size(), 1u);
    EXPECT_EQ(log.blocks[0][199], 200.0f);
    for (int i = 200; i < 256; ++i) ASSERT_EQ(log.blocks[0][i], 0.0f) << i;
}

TEST_F(Mixing, ADecayOfOneThousandGivesFourSilentBlocksThenNone)
{
    Voice* v = Sourced({256, -1, -1, -1, -1, -1, -1}, 1000.0f);
    EXPECT_FLOAT_EQ(v->mDecaySamples, 1000.0f);
    EXPECT_EQ(Block(), BUFFERSTATUS_AVAILABLE);
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        log.blocks.clear();
        EXPECT_EQ(Block(), BUFFERSTATUS_AVAILABLE);
        ASSERT_EQ(log.blocks.size(), 1u);
        EXPECT_EQ(log.blocks[0], std::vector<float>(256, 0.0f));
    }
    EXPECT_FLOAT_EQ(v->mDecayEatenSamples, 1024.0f);
    log.blocks.clear();
    EXPECT_EQ(Block(), BUFFERSTATUS_UNAVAILABLE);
    EXPECT_TRUE(log.blocks.empty());
    EXPECT_EQ(Block(), BUFFERSTATUS_UNAVAILABLE);
}

TEST_F(Mixing, AFilterAfterADrySourceIsFlaggedInThatBlockOnly)
{
    // A new voice's first block counts as a break too; the third block's
    // source runs dry after 200 frames.
    Sourced({256, 256, 200, -1, 256});
    for (int b = 0; b < 4; ++b) EXPECT_EQ(Block(), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(log.flags, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Mixing, AStageGivingTooMuchOrNothingCannotOverrunOrHoldTheBlock)
{
    Sourced({100, 200});  // 156 were asked for in the second pass
    float* nextRow = mixer->mpMixBuffer[2] + 256;  // channel 1 of the collecting buffer
    *nextRow = -3.0f;
    EXPECT_EQ(Block(), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(log.blocks[0][255], 256.0f);
    EXPECT_EQ(*nextRow, -3.0f);  // the collecting buffer's next channel is untouched

    log.blocks.clear();
    script.frames = std::vector<int>(1000, 0);  // nothing, pass after pass
    script.next = 0;
    EXPECT_EQ(Block(), BUFFERSTATUS_UNAVAILABLE);
    EXPECT_LE(script.next, 256u);
    EXPECT_TRUE(log.blocks.empty());
}

// A mono source in a stereo chain (the music voice's stream resampled to two
// channels, or a source announcing fewer channels than it is built with),
// mixed after a four-channel tone whose voice may be muted: the chain's
// second channel is silence, never the tone left in the mix buffers.
TEST_F(Mixing, AChannelTheSourceLeavesUnfilledIsSilentNotAnotherVoicesLeftovers)
{
    struct Case {
        const char* what;
        float toneGain;
        std::vector<int> frames;
        bool resampled;
    };
    const Case cases[] = {
        {"a muted tone, the block gathered in passes", 0.0f, {100, 156}, false},
        {"a heard tone, a whole block in one pass", 1.0f, {256}, false},
        {"a heard tone, a dry source's tail resampled to stereo", 1.0f, {-1}, true},
        {"a muted tone, a source resampled to stereo", 0.0f, {120, 140, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        script = Script{};
        script.frames = c.frames;
        log = Recorder::Log{};
        log.channel = 1;
        Param s = PointerParam(&script), r = PointerParam(&log);
        std::vector<PlugInConfig1> chain = {Config(ScriptedSource::Desc(), c.resampled ? 1 : 2, &s)};
        if (c.resampled) chain.push_back(Config(Resample::GetPlugInDescRunTime(), 2));
        chain.push_back(Config(Recorder::Desc(), 2, &r));
        Voice* mono = MakeActiveVoice(system, 0, chain);
        ASSERT_NE(mono, nullptr);
        mono->GetPlugIn(0)->SetDecay(1000.0f);
        // Made last, so mixed first.
        Param tone[3];
        tone[0].SetFloat(1000.0f), tone[1].SetFloat(0.5f), tone[2].SetFloat(15.0f);
        Voice* before = MakeActiveVoice(system, 0, {Config(SineSource::Desc(), 4, tone), Config(Gain::GetPlugInDescRunTime(), 4)});
        ASSERT_NE(before, nullptr);
        before->GetPlugIn(1)->SetAttribute(Gain::ATTRIBUTE_SETGAIN, c.toneGain);
        system->ExecuteCommands();
        ASSERT_EQ(system->mpVoiceListNodes[0].pVoice, before);

        EXPECT_EQ(Block(), BUFFERSTATUS_AVAILABLE);
        ASSERT_EQ(log.blocks.size(), 1u);
        EXPECT_EQ(log.blocks[0], std::vector<float>(256, 0.0f));
    }
}

TEST_F(Mixing, ABypassedPlugInIsSkipped)
{
    Voice* v = Sourced({256, 256});
    v->GetPlugIn(1)->mBypass = 1;
    Block();
    EXPECT_TRUE(log.blocks.empty());
}

}  // namespace
