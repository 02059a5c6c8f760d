// Sends and submixes, block by block: folding, summing, gain ramps, the
// declick of a send that leaves, and connection by name.
#include <list>
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SubMix.h"

namespace {

using namespace audiotest;

// Runs sends and submixes by calling their process functions directly, in the order a block needs:
// RunSend fills the shared sample buffer and passes it to the submix the send is connected to,
// then RunSubMix puts the sum into that same buffer and returns a copy of one channel. The copy is
// needed because the next RunSend writes over the buffer. Connections take effect through system
// commands, so Connect carries them out before it returns.
struct SendSubMixTest : MixingSystem {
    void SetUp() override
    {
        MixingSystem::SetUp();
        LayOutSampleBuffers();
    }
    SubMix* MakeSubMix(uint8_t channels, const char* name = nullptr)
    {
        Param p;
        p.mSafePString = {Param::TAG_PSTRING, name};
        Voice* v = MakeActiveVoice(system, 0, {Config(SubMix::GetPlugInDescRunTime(), channels, name ? &p : nullptr)});
        return v ? static_cast<SubMix*>(v->GetPlugIn(0)) : nullptr;
    }
    // A send taking `channels` channels, after a source of that many.
    Send* MakeSend(uint8_t channels)
    {
        Script* script = &scripts.emplace_back();
        script->channels = channels;
        Param p = PointerParam(script);
        Voice* v = MakeActiveVoice(system, 0, {Config(ScriptedSource::Desc(), channels, &p), Config(Send::GetPlugInDescRunTime(), channels)});
        return v ? static_cast<Send*>(v->GetPlugIn(1)) : nullptr;
    }
    // A null submix disconnects the send. The event is sent under the system's lock, and the
    // commands run after it is released.
    void Connect(Send* send, SubMix* subMix)
    {
        Param p = PointerParam(subMix);
        system->Lock();
        send->Event1(Send::EVENT_CONNECTBYPOINTER, &p);
        system->Unlock();
        system->ExecuteCommands();
    }
    // Runs a send's block on input channels filled with the given values.
    void RunSend(Send* send, std::vector<float> perChannel)
    {
        for (uint32_t c = 0; c < perChannel.size(); ++c)
            std::fill_n(mixer->mpSampleBuffer[0]->LockChannel(c), 256, perChannel[c]);
        Send::Process(send, mixer.get(), false);
    }
    std::vector<float> RunSubMix(SubMix* s, uint32_t channel = 0)
    {
        SubMix::Process(s, mixer.get(), false);
        const float* row = mixer->mpSampleBuffer[0]->LockChannel(channel);
        return std::vector<float>(row, row + 256);
    }

    // A list, because each source is handed a pointer to its script, and adding an element to a
    // list leaves the earlier ones where they are.
    std::list<Script> scripts;
};

TEST_F(SendSubMixTest, SendsFoldToTheSubMixAndSumWithTheirCountForOneBlock)
{
    SubMix* mono = MakeSubMix(1);
    SubMix* stereo = MakeSubMix(2);
    Send* down = MakeSend(2);
    Send* up = MakeSend(1);
    Send* second = MakeSend(1);
    ASSERT_TRUE(mono && stereo && down && up && second);
    Connect(down, mono);
    RunSend(down, {0.5f, 0.25f});
    const std::vector<float> folded = RunSubMix(mono);
    // The fold is held to a range: above the quieter channel, at most the plain sum 0.5 + 0.25.
    EXPECT_GT(folded[0], 0.25f);
    EXPECT_LE(folded[0], 0.75f);
    EXPECT_EQ(folded[255], folded[0]);

    Connect(up, stereo);
    Connect(second, stereo);
    RunSend(up, {0.5f});
    RunSend(second, {0.125f});
    EXPECT_EQ(stereo->mSubMixConnector.SendCount(), 2u);
    const std::vector<float> left = RunSubMix(stereo, 0);
    // Mono reaches both sides at the fold table's -3 dB.
    EXPECT_NEAR(left[17], 0.625f * 0.70710678f, 1e-3f);
    // One run of the submix wrote both channels, so the right one can still be read from the
    // buffer.
    EXPECT_EQ(mixer->mpSampleBuffer[0]->LockChannel(1)[17], left[17]);
    EXPECT_EQ(stereo->mSubMixConnector.SendCount(), 0u);
    // Nothing sent: no output at all.
    EXPECT_EQ(SubMix::Process(stereo, mixer.get(), false), BUFFERSTATUS_UNAVAILABLE);
}

TEST_F(SendSubMixTest, AGainChangeRampsOverOneBlockAndAnUnchangedOneDoesNot)
{
    SubMix* s = MakeSubMix(1);
    Send* send = MakeSend(1);
    Connect(send, s);
    RunSend(send, {1.0f});
    EXPECT_EQ(RunSubMix(s)[200], 1.0f);
    send->mAttribute[Send::ATTRIBUTE_SETGAIN].SetFloat(0.5f);
    RunSend(send, {1.0f});
    const std::vector<float> ramp = RunSubMix(s);
    // The ramp starts from the old gain: sample 64 is 0.875, sample 255 about 0.502, and 0.5
    // itself is first reached by the next block.
    for (int k : {0, 64, 128, 255}) EXPECT_FLOAT_EQ(ramp[size_t(k)], 1.0f - 0.5f * float(k) / 256.0f) << k;
    RunSend(send, {1.0f});
    const std::vector<float> flat = RunSubMix(s);
    EXPECT_EQ(flat[0], 0.5f);
    EXPECT_EQ(flat[255], 0.5f);
}

TEST_F(SendSubMixTest, ALoudSendThatLeavesIsFadedOutByTheSubMix)
{
    SubMix* s = MakeSubMix(1);
    Send* send = MakeSend(1);
    Connect(send, s);
    RunSend(send, {0.8f});
    // The submix must play the loud block first, because the fade below falls from that block's
    // level.
    RunSubMix(s);
    Connect(send, nullptr);
    EXPECT_EQ(send->mSubMixConnector.mNumSubMixChannels, 0);
    const std::vector<float> fade = RunSubMix(s);
    // Sixteen steps of 1/17 down from 0.8: sample 0 is about 0.753, sample 15 about 0.047, so
    // neither full level nor zero falls within the fade.
    for (uint32_t k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(fade[k], 0.8f * float(16 - k) / 17.0f) << k;
    EXPECT_EQ(fade[16], 0.0f);
    EXPECT_EQ(SubMix::Process(s, mixer.get(), false), BUFFERSTATUS_UNAVAILABLE);
}

TEST_F(SendSubMixTest, ConnectingByNameReachesTheFirstLiveSubMixOfThatName)
{
    Send* send = MakeSend(1);
    SubMix* master = MakeSubMix(2, "Master");
    ASSERT_TRUE(master && send);
    EXPECT_EQ(SubMix::FindByName("Master"), master);
    auto byName = [&](const char* name) {
        Param p;
        p.mSafePString = {Param::TAG_PSTRING, name};
        system->Lock();
        send->Event1(Send::EVENT_CONNECTBYNAME, &p);
        system->Unlock();
        system->ExecuteCommands();
        Param answer;
        send->Event1(Send::EVENT_GETSUBMIXCONNECTOR, &answer);
        return answer.mSafePointer.value;
    };
    EXPECT_EQ(byName("Master"), &master->mSubMixConnector);
    // A name that is not found drops the connection to Master made just before.
    EXPECT_EQ(byName("Nowhere"), nullptr);
    // Releasing the voice takes the submix away, so from here on only its name is used.
    master->mpVoice->ReleaseImmediate(false);
    EXPECT_EQ(SubMix::FindByName("Master"), nullptr);
    EXPECT_EQ(byName("Master"), nullptr);
}

}  // namespace
