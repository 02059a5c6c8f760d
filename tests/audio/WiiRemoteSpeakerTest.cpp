// The remote speaker: the remotes a selector serves, the 6000 Hz rate, the
// packets and their silence rule, and switching the speakers on and off.
#include <cmath>
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/hal/WiiHal.h"
#include "audio/plugins/WiiRemoteSpeaker.h"
#include "host/input/InputHost.h"
#include "host/input/WPADSpeaker.h"

namespace {

using namespace audiotest;

// Drives the remote speaker plug-in by hand, calling its block function and its two timer clients
// directly. Process turns a 32000 Hz block into 6000 Hz samples in a ring, the audio timer client
// acts on the on/off attribute, and the hardware timer client sends packets from the ring.
// SwitchOn has to come before any test that expects samples or packets. The simulated remotes and
// speakers are shared by the whole process, so they are reset before and after each test.
struct WiiRemoteSpeakerTest : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        InputHostReset();
        WPADSpeakerHostReset();
        for (s32 chan = 0; chan < 4; ++chan) {
            KPADStatus status;
            InputHostNeutralRemote(&status, 0);
            InputHostSetRemote(chan, &status);
        }
        system->SetSampleRate(32000.0f);
        mixer = std::make_unique<Mixer>(system);
        ASSERT_TRUE(mixer->IsValid());
        mixer->Execute(&params);
    }
    void TearDown() override
    {
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        mixer.reset();
        AudioSystem::TearDown();
        WPADSpeakerHostReset();
        InputHostReset();
    }
    WiiRemoteSpeaker* Make(float selector)
    {
        Param p;
        p.SetFloat(selector);
        Voice* v = MakeActiveVoice(system, 0, {Config(WiiRemoteSpeaker::GetPlugInDescRunTime(), 1, &p)});
        return v ? static_cast<WiiRemoteSpeaker*>(v->GetPlugIn(0)) : nullptr;
    }
    // A block of the voice's signal, then the audio timer and four hardware timer runs.
    void Block(WiiRemoteSpeaker* s, float value)
    {
        std::fill_n(mixer->mpSampleBuffer[0]->LockChannel(0), 256, value);
        WiiRemoteSpeaker::Process(s, mixer.get(), false);
        WiiRemoteSpeaker::QvacTimerClient(s, 0.008f);
        // Both timers cover the block's own length: 256 samples at 32000 Hz last 8 ms, which is
        // one audio timer run or four hardware runs of 2 ms.
        for (int i = 0; i < 4; ++i) WiiRemoteSpeaker::HwTimerClient(s, 0.002f);
    }
    void SwitchOn(WiiRemoteSpeaker* s)
    {
        // Setting the attribute does nothing by itself; the audio timer client reads it and starts
        // the switch.
        s->mAttribute[WiiRemoteSpeaker::ATTRIBUTE_SETONCONTROL].SetFloat(1.0f);
        WiiRemoteSpeaker::QvacTimerClient(s, 0.008f);
        // Speaker on completes, then play, then the remote starts.
        WPADCanSendStreamData(0);
        WPADCanSendStreamData(0);
    }

    MixerExecuteParams params{1.0, nullptr, 32000.0f, 8, 0, 0};
    std::unique_ptr<Mixer> mixer;
};

TEST_F(WiiRemoteSpeakerTest, TheSelectorNamesTheRemotesServed)
{
    // The selector is a bit mask: 5 is binary 101, which names remotes 0 and 2.
    WiiRemoteSpeaker* both = Make(5.0f);
    ASSERT_NE(both, nullptr);
    ASSERT_EQ(both->mNumRemotes, 2);
    EXPECT_EQ(both->mpRemote[0], 0);
    EXPECT_EQ(both->mpRemote[1], 2);
    WiiRemoteSpeaker* none = Make(0.0f);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->mNumRemotes, 0);
    // Each remote has one speaker plug-in: a second claim on remote 0 leaves it with none.
    WiiRemoteSpeaker* again = Make(3.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mNumRemotes, 0);
    // Selector 3 names remotes 0 and 1. Remote 0 is taken, and the refusal covers the whole claim,
    // so remote 1 is left untouched.
    EXPECT_EQ(WiiHal::spInstance->mRemoteState[1], 0);
}

TEST_F(WiiRemoteSpeakerTest, ABlockAt32kHzYieldsItsShareOfSixThousandSamples)
{
    WiiRemoteSpeaker* s = Make(1.0f);
    SwitchOn(s);
    EXPECT_EQ(s->mIncr16_16, 0u);
    int total = 0;
    // 125 blocks of 256 are 32000 samples, one second of input, so the total should be the output
    // rate itself: 48 samples a block on average.
    for (int block = 0; block < 125; ++block) {
        const int before = s->mpWiiRemoteInfo->numBufferedSamples;
        std::fill_n(mixer->mpSampleBuffer[0]->LockChannel(0), 256, 0.5f);
        WiiRemoteSpeaker::Process(s, mixer.get(), false);
        if (block == 0) {
            // The step through the input in 16.16 fixed point: 32000 / 6000 * 65536 = 349525.33,
            // cut to a whole number. It stays 0 until the first block gives the rate.
            EXPECT_EQ(s->mIncr16_16, 349525u);
        }
        total += s->mpWiiRemoteInfo->numBufferedSamples - before;
        // No hardware timer runs here to drain the ring, so the count is cleared by hand to keep
        // it from filling up.
        s->mpWiiRemoteInfo->numBufferedSamples = 0;  // as if sent
    }
    EXPECT_NEAR(total, 6000, 1);
}

TEST_F(WiiRemoteSpeakerTest, PacketsAreFortySamplesInTwentyBytesAndLongSilenceIsNotSent)
{
    WiiRemoteSpeaker* s = Make(1.0f);
    SwitchOn(s);
    const WPADSpeakerHost& host = WPADSpeakerHostState();
    ASSERT_EQ(host.commands.size(), 2u);
    EXPECT_EQ(host.commands[0].command, WPAD_SPEAKER_ON);
    EXPECT_EQ(host.commands[1].command, WPAD_SPEAKER_PLAY);
    Block(s, 0.25f);
    EXPECT_EQ(WiiHal::spInstance->mRemoteState[0], 3);  // the first packet went out as such
    ASSERT_FALSE(host.packets.empty());
    for (const WPADSpeakerPacket& p : host.packets) EXPECT_EQ(p.bytes.size(), 20u);
    // Silence: ten silent packets still go, then nothing until sound returns.
    for (int i = 0; i < 40; ++i) Block(s, 0.0f);
    size_t sent = host.packets.size();
    for (int i = 0; i < 10; ++i) Block(s, 0.0f);
    EXPECT_EQ(host.packets.size(), sent);
    EXPECT_EQ(s->mSilenceCounter, WiiRemoteSpeaker::kSilentPackets);
    // One block adds about 48 samples, more than the 40 of a packet, so sound goes out at once and
    // clears the silence count.
    Block(s, 0.5f);
    EXPECT_GT(host.packets.size(), sent);
    EXPECT_EQ(s->mSilenceCounter, 0u);
}

TEST_F(WiiRemoteSpeakerTest, SwitchingOffEmptiesTheRingAtOnce)
{
    WiiRemoteSpeaker* s = Make(1.0f);
    SwitchOn(s);
    std::fill_n(mixer->mpSampleBuffer[0]->LockChannel(0), 256, 0.5f);
    WiiRemoteSpeaker::Process(s, mixer.get(), false);
    // Only Process has run since the switch, so the block is still waiting in the ring.
    EXPECT_GT(s->mpWiiRemoteInfo->numBufferedSamples, 0);
    s->mAttribute[WiiRemoteSpeaker::ATTRIBUTE_SETONCONTROL].SetFloat(0.0f);
    // The audio timer alone empties the ring and sends the off command; no hardware timer run is
    // needed.
    WiiRemoteSpeaker::QvacTimerClient(s, 0.008f);
    EXPECT_EQ(s->mpWiiRemoteInfo->numBufferedSamples, 0);
    EXPECT_EQ(s->mBufferReadIndex, 0u);
    EXPECT_EQ(s->mBufferWriteIndex, 0u);
    EXPECT_EQ(WPADSpeakerHostState().commands.back().command, WPAD_SPEAKER_OFF);
}

}  // namespace
