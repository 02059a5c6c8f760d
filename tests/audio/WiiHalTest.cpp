// The hardware voice layer on the host's voices: pause, gain products, wet
// buses, ramps, starts on acting passes, samples played, the effect buffer,
// the hardware timers and the remote speakers.
#include "audio/hal/WiiHal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"

using namespace qv::audio::core;

namespace {

// The output plug-in ticks the hardware timers from the aux-B callback.
void TickHardwareTimers(void*, void*) { WiiHal::spInstance->ExecuteTimers(); }

struct HalVoices : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        hal = WiiHal::spInstance;
        AXRegisterAuxBCallback(TickHardwareTimers, nullptr);
    }
    // A voice at `pitch` with the four main levels and the eight wet levels.
    int Add(float pitch = 1.0f, bool paused = false, float dry = 1.0f)
    {
        AXVPB* v = AXAcquireVoice(15, nullptr, nullptr);
        const float pan[4] = {1.0f, 0.5f, 0.0f, 0.25f};
        const float wet[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
        return hal->AddVoice(v, pan, dry, wet, pitch, paused);
    }
    AXVPB* Voice(int slot) { return hal->mpWiiUpdateMixes[slot].pAxvpb; }
    // Two mix passes: the second acts (starts the queued voices).
    void ActingPass()
    {
        if (!hal->ProcessHwPlugIns()) hal->UpdateProcessHwPlugIns();
        hal->UpdateProcessHwPlugIns();
    }
    WiiHal* hal = nullptr;
};

TEST_F(HalVoices, APausedVoiceHasNoGainNorPitchUntilUnpaused)
{
    const int slot = Add(1.5f, true);
    ASSERT_EQ(slot, 0);
    WiiHalMix& m = hal->mpWiiHalMixes[slot];
    EXPECT_EQ(m.gain, 0);
    EXPECT_EQ(m.pitch, 0u);
    EXPECT_EQ(m.mode, WIIHAL_REQ_PAUSED);
    hal->SetGain(slot, 0.5f);
    hal->SetPitch(slot, 2.0f);
    EXPECT_EQ(m.pitch, 0u);
    EXPECT_FLOAT_EQ(m.scaledGain, 1.0f);
    EXPECT_EQ(m.mode, WIIHAL_REQ_PAUSED);
    hal->SetPause(slot, 0.5f, 1.25f, false);
    EXPECT_EQ(m.pitch, 0x14000u);
    EXPECT_FLOAT_EQ(m.scaledGain, 0.5f);
    EXPECT_EQ(m.mode, WIIHAL_REQ_PITCH | WIIHAL_REQ_GAIN);
    hal->SetPause(slot, 1.0f, 1.0f, true);
    EXPECT_EQ(m.pitch, 0u);
    EXPECT_FLOAT_EQ(m.scaledGain, 0.0f);
    EXPECT_TRUE(m.mode & WIIHAL_REQ_PAUSED);

    const int running = Add(1.5f);
    EXPECT_EQ(hal->mpWiiHalMixes[running].gain, 0x7FFF);
    EXPECT_EQ(hal->mpWiiHalMixes[running].pitch, 0x18000u);
}

TEST_F(HalVoices, GainsOfOnePassMultiplyAndClampAtTwo)
{
    struct Case {
        std::vector<float> gains;
        uint16_t volume;
    } cases[] = {{{0.5f, 0.5f}, 8191}, {{1.5f, 1.5f}, 65534}, {{4.0f}, 65534}, {{-1.0f}, 0}, {{1.0f}, 32767}};
    const int slot = Add();
    hal->StartVoice(slot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        for (float g : c.gains) hal->SetGain(slot, g);
        ActingPass();
        EXPECT_EQ(hal->mpWiiHalMixes[slot].gain, c.volume);
        EXPECT_FLOAT_EQ(hal->mpWiiHalMixes[slot].scaledGain, 1.0f);
        AXHostRunFrames(2);  // the layer's timer pushes it to the voice
        EXPECT_EQ(Voice(slot)->pb.ve.currentVolume, c.volume);
        hal->UpdateVoice(slot);
        EXPECT_FALSE(hal->mpWiiHalMixes[slot].mode & WIIHAL_REQ_GAIN);
    }
}

TEST_F(HalVoices, WetBusesAreTheAuxChannelsInOrder)
{
    const int slot = Add();
    WiiHalMix& m = hal->mpWiiHalMixes[slot];
    EXPECT_EQ(m.levels.vAL1, 3276);
    EXPECT_EQ(m.levels.vCS1, 26213);
    m.mode = 0;
    const WiiHalLevels before = m.levels;
    hal->SetWet(slot, 1.0f, 8);
    hal->SetWet(slot, 1.0f, -1);
    EXPECT_EQ(std::memcmp(&before, &m.levels, sizeof(before)), 0);
    EXPECT_EQ(m.mode, 0);
    hal->SetWet(slot, 0.4f, 3);  // unchanged: no request
    EXPECT_EQ(m.mode, 0);
    hal->SetWet(slot, 1.0f, 3);
    EXPECT_EQ(m.levels.vCR1, 32767);  // aux A's right surround
    EXPECT_EQ(m.mode, WIIHAL_REQ_WET);
    hal->SetWet(slot, 0.0f, 4);
    EXPECT_EQ(m.levels.vBL1, 0);
    // Out of range, a level holds at the ends instead of wrapping round.
    hal->SetWet(slot, 3.0f, 0);
    EXPECT_EQ(m.levels.vAL1, 0xFFFF);
    const float pan[4] = {2.5f, -1.0f, 2.0f, 0.0f};
    hal->SetPan(slot, pan);
    EXPECT_EQ(m.levels.vL1, 0xFFFF);
    EXPECT_EQ(m.levels.vR1, 0);
    EXPECT_EQ(m.levels.vS1, 65534);
    hal->SetPitch(slot, -2.0f);
    EXPECT_EQ(m.pitch, 0u);
}

TEST_F(HalVoices, VoicesStartOnEverySecondPassWithTheirLevels)
{
    const int slot = Add(1.0f, false, 0.5f);
    hal->StartVoice(slot);
    hal->StartVoice(slot);  // queued once
    hal->StartVoice(95);    // no voice there
    EXPECT_EQ(hal->mNumStartVoices, 1);
    hal->UpdateProcessHwPlugIns();  // pass 1 does not act
    EXPECT_EQ(Voice(slot)->pb.state, AX_PB_STATE_STOP);
    EXPECT_TRUE(hal->ProcessHwPlugIns());
    hal->UpdateProcessHwPlugIns();
    AXVPB* v = Voice(slot);
    EXPECT_EQ(v->pb.state, AX_PB_STATE_RUN);
    EXPECT_EQ(hal->mNumStartVoices, 0);
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_L], 16383);  // main levels carry the dry level
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_S], 0);
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_AL], 3276);  // aux levels do not
    EXPECT_EQ(v->pb.ve.currentVolume, 0x7FFF);
    EXPECT_EQ(v->pb.src.ratioHi, 1);
    // Every level but S is set: its bit (0x8) is the one missing.
    EXPECT_EQ(v->pb.mixerCtrl, 0x80000000u | 0x1 | 0x2 | 0x10000 | 0x20000 | 0x80000 | 0x200000 | 0x400000 |
                                   0x1000000 | 0x4000000 | 0x8000000 | 0x20000000);
    EXPECT_EQ(v->sync & 0x10112u, 0x10112u);
}

TEST_F(HalVoices, ALevelChangeRampsOver192SamplesThenSnapsExactly)
{
    const int slot = Add();
    hal->StartVoice(slot);
    ActingPass();
    AXVPB* v = Voice(slot);
    AXHostRunFrames(2);  // the timer runs in the second frame: nothing to push yet
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_L], 32767);
    const float pan[4] = {0.0f, 1.0f, 0.5f, 0.25f};
    hal->SetPan(slot, pan);
    hal->SetWet(slot, 0.9f, 0);
    AXHostRunFrames(2);  // the timer starts the ramps at the end of this frame pair
    EXPECT_EQ(v->pb.mix.delta[AX_MIX_L], -170);  // -32767 / 192
    EXPECT_EQ(v->pb.mix.delta[AX_MIX_R], 85);     // (32767 - 16383) / 192
    EXPECT_EQ(v->pb.mix.delta[AX_MIX_S], 85);
    EXPECT_EQ(v->pb.mix.delta[AX_MIX_CL], 0);
    EXPECT_EQ(v->pb.mix.delta[AX_MIX_AL], (29490 - 3276) / 192);
    EXPECT_TRUE(v->pb.mixerCtrl & 0x4);
    EXPECT_TRUE(v->pb.mixerCtrl & 0x40000);
    const uint16_t startL = v->pb.mix.vol[AX_MIX_L];
    AXHostRunFrames(1);  // 96 samples into the ramp: linear
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_L], startL - 96 * 170);
    hal->UpdateVoice(slot);  // the requests were pushed
    EXPECT_EQ(hal->mpWiiHalMixes[slot].mode & (WIIHAL_REQ_DRY | WIIHAL_REQ_WET), 0);
    AXHostRunFrames(1);  // 192 samples: the next timer call makes the levels exact
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_L], 0);
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_R], 32767);
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_S], 16383);
    EXPECT_EQ(v->pb.mix.vol[AX_MIX_AL], 29490);
    EXPECT_EQ(v->pb.mix.delta[AX_MIX_L], 0);
    EXPECT_EQ(v->pb.mixerCtrl & 0x4, 0u);
}

TEST_F(HalVoices, SamplesPlayedCountsFourteenOfEverySixteenNibbles)
{
    const int slot = Add();
    AXVPB* v = Voice(slot);
    hal->SetSampleStartAddr(slot, 0x1000);
    v->pb.addr.endAddress = 0x1000 + 16 * 10 + 15;
    v->pb.addr.currentAddress = 0x1000 + 16 * 3 + 2;
    bool done = true;
    v->pb.state = AX_PB_STATE_RUN;
    EXPECT_EQ(hal->SamplesPlayed(slot, &done), (16 * 3 + 2) * 7 / 8);
    EXPECT_FALSE(done);
    v->pb.state = AX_PB_STATE_STOP;
    EXPECT_EQ(hal->SamplesPlayed(slot, &done), (16 * 10 + 15) * 7 / 8);
    EXPECT_TRUE(done);
    EXPECT_EQ(hal->SamplesPlayed(96, &done), 0);
    EXPECT_FALSE(done);
}

TEST_F(HalVoices, SlotsAreTheVoicesOwnAndFreeSlotsIgnoreEverything)
{
    const int slot = Add();
    AXVPB* v = Voice(slot);
    const float pan[4] = {};
    const float wet[8] = {};
    EXPECT_EQ(hal->AddVoice(v, pan, 1.0f, wet, 1.0f, false), -1);  // taken
    EXPECT_EQ(hal->AddVoice(nullptr, pan, 1.0f, wet, 1.0f, false), -1);
    hal->RemoveVoice(slot);
    EXPECT_EQ(hal->mpWiiUpdateMixes[slot].pAxvpb, nullptr);
    hal->SetGain(slot, 0.5f);
    hal->SetPan(slot, pan);
    EXPECT_EQ(hal->mpWiiHalMixes[slot].mode, 0);
    EXPECT_FLOAT_EQ(hal->mpWiiHalMixes[slot].scaledGain, 0.0f);
    EXPECT_EQ(hal->AddVoice(v, pan, 1.0f, wet, 1.0f, false), slot);
}

TEST_F(HalVoices, TheEffectBufferKeepsAtMost768AndReadsWhole256s)
{
    WiiFxBuffer* fx = hal->mpWiiFxBuffer;
    int32_t frame[96];
    float out[256];
    for (int k = 0; k < 9; ++k) {
        for (int32_t& s : frame) s = 32767 * (k + 1) / 10;
        fx->Write(frame, 5);
        fx->UpdateWrite();
        const uint32_t buffered = (k + 1) * 96 <= 768 ? (k + 1) * 96 : 608;
        EXPECT_EQ(fx->mNumSamplesBuffered, buffered) << k;
        EXPECT_EQ(fx->Read(out, 5, 256), buffered >= 256 ? 256u : 0u) << k;
    }
    // The oldest 256 went: the read starts in the third frame.
    EXPECT_EQ(fx->mReadIndex, 256u);
    ASSERT_EQ(fx->Read(out, 5, 1), 1u);
    EXPECT_FLOAT_EQ(out[0], (32767 * 3 / 10) * 3.0518509e-05f);
    fx->UpdateRead();
    EXPECT_EQ(fx->mNumSamplesBuffered, 352u);
    // Past the ring's end the read continues at its start.
    fx->UpdateRead();
    EXPECT_EQ(fx->mReadIndex, 0u);
    fx->UpdateRead();  // fewer than 256 left: nothing moves
    EXPECT_EQ(fx->mNumSamplesBuffered, 96u);
}

std::string gHwLog;
struct HwLogged {
    char tag;
    HwTimerHandle handle;
    bool removeSelf;
};
void LogHw(void* context, float)
{
    HwLogged* t = static_cast<HwLogged*>(context);
    gHwLog += t->tag;
    if (t->removeSelf) WiiHal::spInstance->RemoveTimer(&t->handle);
}

TEST_F(HalVoices, HardwareTimersRunEveryNthFrameAndMayRemoveThemselves)
{
    HwLogged every{'e', {}, false}, third{'t', {}, false}, once{'o', {}, true};
    ASSERT_EQ(hal->AddTimer(&every.handle, LogHw, &every, "every", 1), 0);
    ASSERT_EQ(hal->AddTimer(&third.handle, LogHw, &third, "third", 3), 0);
    ASSERT_EQ(hal->AddTimer(&once.handle, LogHw, &once, "once", 2), 0);
    const uint32_t size = hal->mHwTimerManager.mTimerCollection.mSize;
    gHwLog.clear();
    AXHostRunFrames(6);
    EXPECT_EQ(gHwLog, "eoeteeete");  // newest first: once, third, every
    EXPECT_EQ(hal->mHwTimerManager.mTimerCollection.mSize, size - 1);
    hal->RemoveTimer(&every.handle);
    hal->RemoveTimer(&third.handle);
}

TEST_F(HalVoices, CreationNeedsTheSystemAndHappensOnce)
{
    EXPECT_EQ(WiiHal::CreateInstance(), hal);
    EXPECT_EQ(hal->mHwTimerManager.mTimerPeriod, 0.0f);
    EXPECT_TRUE(hal->mHwTimerAdded);
    EXPECT_EQ(hal->mHwTimerHandle.mPeriods, 2u);
    EXPECT_STREQ(hal->mHwTimerHandle.mpName, "WiiHal");
}

TEST(WiiHalAlone, NoSystemNoLayer)
{
    ASSERT_EQ(System::spInstance, nullptr);
    EXPECT_EQ(WiiHal::CreateInstance(), nullptr);
}

TEST_F(HalVoices, RemoteSpeakersStepThroughTheirStates)
{
    EXPECT_TRUE(hal->InitRemoteSpeaker(1));
    EXPECT_FALSE(hal->InitRemoteSpeaker(1));
    EXPECT_FALSE(hal->InitRemoteSpeaker(4));
    hal->UpdateRemoteSpeaker(1);  // not started: no change
    EXPECT_EQ(hal->mRemoteState[1], 1);
    hal->StartRemoteSpeaker(1);
    EXPECT_EQ(hal->mRemoteState[1], 2);
    hal->UpdateRemoteSpeaker(1);
    EXPECT_EQ(hal->mRemoteState[1], 3);
    hal->StopRemoteSpeaker(1);
    EXPECT_EQ(hal->mRemoteState[1], 1);
    hal->ResetRemoteSpeaker(1);
    EXPECT_EQ(hal->mRemoteState[1], 0);
    hal->StopRemoteSpeaker(1);
    EXPECT_EQ(hal->mRemoteState[1], 0);
}

}  // namespace
